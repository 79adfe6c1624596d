// Test facilities: the 40G remote loopback with its transmit phase
// interpolator settings, and the side pattern control words.
#include "bcm84324.h"

namespace bcm84324 {

namespace {

constexpr Reg kPhaseCtrl0{1, 0xD070, "TX_PHASE_INT_CNTRL0"};
constexpr Reg kPhaseCtrl5{1, 0xD075, "TX_PHASE_INT_CNTRL5"};
constexpr Reg kRemoteLoopback{1, 0xD0E2, "RMT_LOOPBACK_CNTRL"};
constexpr Reg kGpReg0{1, 0xCA18, "GP_REG_0"};
constexpr Reg kPatternFirst{1, 0xC06B, "0xC06B"};
constexpr Reg kPatternSecond{1, 0xC0B6, "0xC0B6"};

constexpr u16 kGpLoopback = 0x0080;
constexpr u16 kPhaseBits = 0x0003;
constexpr u16 kPhaseBit2 = 0x0004;

// Control word bits 3:2 by mode (the words of an enabled pattern add 0x60,
// bit 4 from the mode's low bit and bit 0 for the second register).
struct PatternRow {
  u32 first_mode;
  u16 bits;
};
constexpr PatternRow kPatternRows[] = {{0, 0x00}, {2, 0x08}, {8, 0x10}, {10, 0x04}};
constexpr u16 kOtherModes = 0x0C;

u16 pattern_bits(u32 mode) {
  for (const PatternRow& r : kPatternRows) {
    if ((mode & ~1u) == r.first_mode) return r.bits;
  }
  return kOtherModes;
}

}  // namespace

u16 pattern_word(u32 mode, u32 enable, bool second) {
  const u16 bits = pattern_bits(mode);
  if (!enable) return bits;
  return static_cast<u16>(0x60 | bits | ((mode & 1) << 4) | (second ? 1 : 0));
}

void pattern_ctrl_word(dev_ephy_obj* obj, u32 mode, u32 enable, bool second) {
  // A failed control word is traced by the access and the sequence goes on.
  write(obj, second ? kPatternSecond : kPatternFirst, pattern_word(mode, enable, second));
}

void set_side_pattern(dev_ephy_obj* obj, u32 enable, u32 mode) {
  pattern_ctrl_word(obj, mode, enable, false);
  if (set_bits(obj, regs::kRxAlarm, 0x0007) != EPHY_OK) return;
  pattern_ctrl_word(obj, mode, enable, true);
  if (set_bits(obj, regs::kRxAlarm, 0x0007) != EPHY_OK) return;
  u16 v = 0;
  if (read(obj, regs::kRxStatus, &v) != EPHY_OK) return;
  read(obj, regs::kRxStatus, &v);
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

dev_ephy_status dev_ephy_set_40g_loopback(dev_ephy_obj* obj, u32 on) {
  if (on) {
    bool ok = select_side(obj, kLineSide) == EPHY_OK && set_bits(obj, kGpReg0, kGpLoopback) == EPHY_OK &&
              select_side(obj, kSystemSide) == EPHY_OK && set_bits(obj, kGpReg0, kGpLoopback) == EPHY_OK &&
              set_bits(obj, kPhaseCtrl0, kPhaseBits) == EPHY_OK &&
              set_bits(obj, kRemoteLoopback, 0x0001) == EPHY_OK;
    if (!ok) return EPHY_FAIL;
    dev_delay(100);
    ok = clear_bits(obj, kPhaseCtrl5, kPhaseBit2) == EPHY_OK &&
         set_bits(obj, kPhaseCtrl0, kPhaseBit2) == EPHY_OK;
    if (!ok) return EPHY_FAIL;
  } else {
    bool ok = select_side(obj, kLineSide) == EPHY_OK && clear_bits(obj, kGpReg0, kGpLoopback) == EPHY_OK &&
              select_side(obj, kSystemSide) == EPHY_OK && set_bits(obj, kPhaseCtrl0, kPhaseBits) == EPHY_OK &&
              clear_bits(obj, kRemoteLoopback, 0x0001) == EPHY_OK;
    if (!ok) return EPHY_FAIL;
    dev_delay(100);
    ok = clear_bits(obj, kPhaseCtrl0, kPhaseBit2) == EPHY_OK &&
         set_bits(obj, kPhaseCtrl5, kPhaseBit2) == EPHY_OK &&
         clear_bits(obj, kGpReg0, kGpLoopback) == EPHY_OK;
    if (!ok) return EPHY_FAIL;
  }
  return select_side(obj, kLineSide);
}

}  // extern "C"

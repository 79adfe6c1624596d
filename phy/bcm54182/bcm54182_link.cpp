// BCM54182 link callins: autoneg, advertisement, forced speed and duplex,
// pause, link state, power-down, loopback, automatic MDI crossover, the PHY
// identifier and the soft reset with its register save and restore.
#include <initializer_list>

#include "bcm54182.h"

// Each X entry pairs a message id used by this file's note with its format text; the arguments at
// each call must match the fields of the text.
#define BCM54182_LINK_MSGS(X)                                                                            \
  X(MSG_GET_AUTONEG_FAILED, "get autoneg failed")                                                        \
  X(MSG_GET_PHY_ID_FAILED, "get phy id failed")                                                          \
  X(MSG_GET_SPEED_FAILED, "get speed failed")                                                            \
  X(MSG_GET_DUPLEX_FAILED, "get duplex failed")                                                          \
  X(MSG_GET_FLOWCONTROL_FAILED, "get flowcontrol failed")                                                \
  X(MSG_GET_POWER_FAILED, "get phy power status failed")                                                 \
  X(MSG_ENABLE, "54182: Enable:%d")                                                                      \
  X(MSG_PHY_ID, "54182: PHY ID:0x%08X")                                                                  \
  X(MSG_LOOPBACK, "54182: Set loopback lpn %d enable %d")                                                \
  X(MSG_10M, "54182: 10 M")                                                                              \
  X(MSG_100M, "54182: 100 M")                                                                            \
  X(MSG_1000M, "54182: 1000 M")                                                                          \
  X(MSG_UNKNOWN_SPEED, "Unknown Speed read")                                                             \
  X(MSG_SPEED, "54182: Speed:%d")                                                                        \
  X(MSG_WRONG_SPEED, "54182: Wrong Speed Selected")                                                      \
  X(MSG_SET_AUTONEG_FAILED, "54182: Set autoneg failed")                                                 \
  X(MSG_RESTART_FAILED, "54182: Re-start autoneg failed")                                                \
  X(MSG_FULL, "54182: Full Duplex")                                                                      \
  X(MSG_HALF, "54182: Half Duplex")                                                                      \
  X(MSG_DUPLEX, "54182: Duplex:%d")                                                                      \
  X(MSG_DUPLEX_SAME,                                                                                     \
    "Duplex to be configured is the same as the existing duplex confiugration. No need to configure it " \
    "again.")                                                                                            \
  X(MSG_DUPLEX_SPEED_FAILED, "54182: Failed to get link speed")                                          \
  X(MSG_DUPLEX_DISABLE, "100 MB link. Duplex change. Disable link now")                                  \
  X(MSG_DISABLE_FAILED, "54182: Failed to disable link")                                                 \
  X(MSG_WRONG_DUPLEX, "54182: Wrong Duplex Selected")                                                    \
  X(MSG_DUPLEX_ENABLE, "100 MB link. Duplex change. Enable link now")                                    \
  X(MSG_ENABLE_FAILED, "54182: Failed to enable link")                                                   \
  X(MSG_MDIX, "54182: set auto mdix lpn %d enable %d")
VTLOG_MESSAGES(bcm54182_link_msgs, BCM54182_LINK_MSGS)

namespace bcm54182 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm54182_link_msgs, msg, level, args...);
}

// True when out is null; every getter that calls it returns EPHY_FAIL at once, before any register
// access.
bool refused(const void* out, unsigned msg) { return null_output(out, bcm54182_link_msgs, msg); }

// Bits of MII control register 0; the speed is chosen by bits 13 and 6 together: neither for 10M,
// bit 13 for 100M, bit 6 for 1000M.
constexpr u16 kReset = 1u << 15;
constexpr u16 kLoopback = 1u << 14;
constexpr u16 kSpeedLsb = 1u << 13;
constexpr u16 kAutoneg = 1u << 12;
constexpr u16 kPowerDown = 1u << 11;
constexpr u16 kRestart = 1u << 9;
constexpr u16 kFullDuplex = 1u << 8;
constexpr u16 kSpeedMsb = 1u << 6;
constexpr u16 kCopperPowerDown = 1u << 5;  // RDB 0x02A
// Wait after a power-down change and after the MDIX and soft-reset register writes.
constexpr u32 kLinkSettleUs = 10000;
// Wait of 1.5 s between the duplex change and power-up of a 100M link in set_duplex.
constexpr u32 kDuplexSettleUs = 1500000;

// Resolved speed and duplex of register 0x19 bits 10 to 8.
u32 resolution(u16 aux_status) { return (aux_status >> 8) & 7; }

// Power-down of register 0 and of the copper side (RDB 0x02A bit 5), then 10 ms.
dev_ephy_status copper_power(dev_ephy_obj* obj, bool down) {
  if (set_bits(obj, regs::kMiiControl, kPowerDown, down) != EPHY_OK) return EPHY_FAIL;
  if (set_bits(obj, regs::kPowerMiiControl, kCopperPowerDown, down) != EPHY_OK) return EPHY_FAIL;
  dev_delay(kLinkSettleUs);
  return EPHY_OK;
}

// Sets autoneg enable, then the restart bit; each step logs its own message on failure and the
// restart is skipped if the enable fails.
dev_ephy_status autoneg_then_restart(dev_ephy_obj* obj) {
  if (set_autoneg(obj, 1) != EPHY_OK) {
    note(MSG_SET_AUTONEG_FAILED, kError);
    return EPHY_FAIL;
  }
  if (bcm54182_dev_ephy_restart_autoneg(obj) != EPHY_OK) {
    note(MSG_RESTART_FAILED, kError);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // namespace

// read_flag fills out from bit 5 of the MII status register.
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* out) {
  if (refused(out, MSG_GET_AUTONEG_FAILED)) return EPHY_FAIL;
  return read_flag(obj, regs::kMiiStatus, 1u << 5, out);
}

// Any nonzero enable sets bit 12; only that bit changes.
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable) {
  note(MSG_ENABLE, kDebug, enable);
  return set_bits(obj, regs::kMiiControl, kAutoneg, enable != 0);
}

// The id is zeroed first, so a failed read leaves 0; e.g. MSB 0x1234 and LSB 0xABCD give
// 0x1234ABCD.
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  if (refused(id, MSG_GET_PHY_ID_FAILED)) return EPHY_FAIL;
  *id = 0;
  u16 msb = 0, lsb = 0;
  if (read(obj, regs::kPhyIdMsb, &msb) != EPHY_OK || read(obj, regs::kPhyIdLsb, &lsb) != EPHY_OK)
    return EPHY_FAIL;
  *id = (u32{msb} << 16) | lsb;
  note(MSG_PHY_ID, kDebug, *id);
  return EPHY_OK;
}

dev_ephy_status enable_link(dev_ephy_obj* obj) { return copper_power(obj, false); }
dev_ephy_status disable_link(dev_ephy_obj* obj) { return copper_power(obj, true); }

dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* powered) {
  if (refused(powered, MSG_GET_POWER_FAILED)) return EPHY_FAIL;
  // Reads the same register-0 power-down bit that copper_power drives; the copper-side RDB bit is
  // not consulted.
  return read_flag(obj, regs::kMiiControl, kPowerDown, powered, false);
}

dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 enable) {
  u16 v = 0;
  if (read(obj, regs::kMiiControl, &v) != EPHY_OK) return EPHY_FAIL;
  // The request is kept before the write: set_auto_MDIX restores it.
  ctx(obj)->loopback = enable ? 1 : 0;
  // Only bit 14 changes; the read value supplies every other bit.
  v = static_cast<u16>(enable ? v | kLoopback : v & ~kLoopback);
  if (write(obj, regs::kMiiControl, v) != EPHY_OK) return EPHY_FAIL;
  note(MSG_LOOPBACK, kDebug, u32{ctx(obj)->lpn}, enable);
  return EPHY_OK;
}

// Both speed bits are cleared before the new choice is set, so a previous 100M or 1000M selection
// never lingers; an unknown speed fails after the read but before any write.
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed) {
  note(MSG_SPEED, kDebug, speed);
  u16 v = 0;
  if (read(obj, regs::kMiiControl, &v) != EPHY_OK) return EPHY_FAIL;
  v = static_cast<u16>(v & ~(kSpeedLsb | kSpeedMsb));
  switch (speed) {
    case EPHY_SPEED_10M:
      break;
    case EPHY_SPEED_100M:
      v |= kSpeedLsb;
      break;
    case EPHY_SPEED_1000M:
      v |= kSpeedMsb;
      break;
    default:
      note(MSG_WRONG_SPEED, kError);
      return EPHY_FAIL;
  }
  if (write(obj, regs::kMiiControl, v) != EPHY_OK) return EPHY_FAIL;
  u16 now = 0;
  // If this re-read fails, the port is treated as autonegotiating and only a restart follows.
  if (read(obj, regs::kMiiControl, &now) == EPHY_OK && !(now & kAutoneg)) {
    // A forced port takes the new speed through one autoneg round.
    if (autoneg_then_restart(obj) != EPHY_OK) return EPHY_FAIL;
    if (set_autoneg(obj, 0) != EPHY_OK) {
      note(MSG_SET_AUTONEG_FAILED, kError);
      return EPHY_FAIL;
    }
    return EPHY_OK;
  }
  if (bcm54182_dev_ephy_restart_autoneg(obj) != EPHY_OK) {
    note(MSG_RESTART_FAILED, kError);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Example: mask 0x08 sets register bits 8 and 7 and clears the rest of bits 9 to 5; mask 0x10 sets
// bit 9 there and bit 8 of the 1000 control register; mask 0x20 leaves bits 9 to 5 clear and sets
// bit 9 of the 1000 control register; then autoneg is enabled and restarted.
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 mask) {
  u16 v = 0;
  if (read(obj, regs::kAnar, &v) != EPHY_OK) return EPHY_FAIL;
  // A full-duplex ability also advertises the half-duplex one of its speed;
  // mask bit 4 (1000 half) lands on bit 9 as the host has it.
  v = static_cast<u16>((v & 0xFC1F) | ((mask << 5) & 0x3E0) | ((mask & 8) << 4) | ((mask & 2) << 4));
  if (write(obj, regs::kAnar, v) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::k1000Control, &v) != EPHY_OK) return EPHY_FAIL;
  // Mask bits 4 and 5 go to bits 8 and 9 of the 1000BASE-T control register; bits 8 and 9 are
  // always rewritten, so a mask without them clears both.
  v = static_cast<u16>((v & ~0x0300) | ((mask & 0x30) << 4));
  if (write(obj, regs::k1000Control, v) != EPHY_OK) return EPHY_FAIL;
  return autoneg_then_restart(obj);
}

dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex) {
  if (refused(duplex, MSG_GET_DUPLEX_FAILED)) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kAuxStatus, &v) != EPHY_OK) return EPHY_FAIL;
  const u32 r = resolution(v);
  // Only the resolved codes 2, 5 and 7 are full duplex; every other code, 0 included, reports
  // half.
  const bool full = r == 2 || r == 5 || r == 7;
  note(full ? MSG_FULL : MSG_HALF, kDebug);
  *duplex = full ? EPHY_DUPLEX_FULL : EPHY_DUPLEX_HALF;
  return EPHY_OK;
}

// The request is compared with bit 8 of register 0, the configured duplex, not with the resolved
// one; an equal request returns EPHY_OK with no write and no autoneg restart.
dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex) {
  note(MSG_DUPLEX, kDebug, duplex);
  u16 v = 0;
  if (read(obj, regs::kMiiControl, &v) != EPHY_OK) return EPHY_FAIL;
  const u32 current = (v & kFullDuplex) ? EPHY_DUPLEX_FULL : EPHY_DUPLEX_HALF;
  if (current == duplex) {
    note(MSG_DUPLEX_SAME, kDebug);
    return EPHY_OK;
  }
  // A bad code is refused before the link is touched: a 100M link is never
  // left disabled by it.
  if (duplex != EPHY_DUPLEX_HALF && duplex != EPHY_DUPLEX_FULL) {
    note(MSG_WRONG_DUPLEX, kError);
    return EPHY_FAIL;
  }
  u32 speed = 0;
  // A failed speed read fails the call before any write.
  if (bcm54182_dev_ephy_get_speed(obj, &speed) != EPHY_OK) {
    note(MSG_DUPLEX_SPEED_FAILED, kError);
    return EPHY_FAIL;
  }
  const bool at_100m = speed == EPHY_SPEED_100M;
  // On a 100M link the copper side is powered down around the duplex change: down with 10 ms, bit
  // 8 set or cleared, 1.5 s, up with 10 ms, then restart. At other speeds only the bit and the
  // restart happen.
  if (at_100m) {
    note(MSG_DUPLEX_DISABLE, kDebug);
    if (disable_link(obj) != EPHY_OK) {
      note(MSG_DISABLE_FAILED, kError);
      return EPHY_FAIL;
    }
  }
  if (set_bits(obj, regs::kMiiControl, kFullDuplex, duplex == EPHY_DUPLEX_FULL) != EPHY_OK) return EPHY_FAIL;
  if (at_100m) {
    dev_delay(kDuplexSettleUs);
    note(MSG_DUPLEX_ENABLE, kDebug);
    if (enable_link(obj) != EPHY_OK) {
      note(MSG_ENABLE_FAILED, kError);
      return EPHY_FAIL;
    }
  }
  if (bcm54182_dev_ephy_restart_autoneg(obj) != EPHY_OK) {
    note(MSG_RESTART_FAILED, kError);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status get_flowcontrol(dev_ephy_obj* obj, u8* pause) {
  if (refused(pause, MSG_GET_FLOWCONTROL_FAILED)) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kAuxStatusFc, &v) != EPHY_OK) return EPHY_FAIL;
  *pause = static_cast<u8>(v & 3);
  return EPHY_OK;
}

// Changes only bit 10 of the advertisement register and does not restart autoneg.
dev_ephy_status set_flowcontrol(dev_ephy_obj* obj, u32 enable) {
  return set_bits(obj, regs::kAnar, 1u << 10, enable != 0);
}

// Nothing is written unless all three reads succeed. Enabling clears bit 14 of register 0x10 and
// bit 7 of register 0x1E and sets bit 9 of the misc register; disabling does the opposite. The
// three are written while register 0 is powered down.
dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 enable) {
  u16 ext = 0, test1 = 0, misc = 0;
  if (read(obj, regs::kExtControl, &ext) != EPHY_OK || read(obj, regs::kTest1, &test1) != EPHY_OK ||
      read(obj, regs::kMiscControl, &misc) != EPHY_OK) {
    return EPHY_FAIL;
  }
  constexpr u16 kMdixDisabled = 1u << 14;  // register 0x10
  constexpr u16 kManualSwap = 1u << 7;     // register 0x1E
  constexpr u16 kForceMdix = 1u << 9;      // shadow-0x18 register 7
  const bool on = enable != 0;
  ext = static_cast<u16>(on ? ext & ~kMdixDisabled : ext | kMdixDisabled);
  test1 = static_cast<u16>(on ? test1 & ~kManualSwap : test1 | kManualSwap);
  misc = static_cast<u16>(on ? misc | kForceMdix : misc & ~kForceMdix);
  if (set_bits(obj, regs::kMiiControl, kPowerDown, true) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, regs::kExtControl, ext) != EPHY_OK || write(obj, regs::kMiscControl, misc) != EPHY_OK ||
      write(obj, regs::kTest1, test1) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(kLinkSettleUs);
  // Power back up; the loopback of set_loopback survives.
  const u16 keep = ctx(obj)->loopback == 1 ? kLoopback : 0;
  // Clears power-down and rewrites loopback from the context: with loopback 1 bit 14 is set,
  // otherwise cleared, whatever the register held.
  if (modify(obj, regs::kMiiControl, kLoopback | kPowerDown, keep) != EPHY_OK) return EPHY_FAIL;
  note(MSG_MDIX, kDebug, u32{ctx(obj)->lpn}, enable);
  return EPHY_OK;
}

// All nine registers are read before the reset, and a failed read returns with nothing written.
// The saved register-0 value feeds only the reset write; register 0 is later rebuilt from its
// post-reset read.
dev_ephy_status soft_reset(dev_ephy_obj* obj) {
  // Saved in this order; written back in two groups around the reset.
  struct saved {
    const Reg* reg;
    u16 value;
  };
  saved intr{&regs::kIntrMaskSaved, 0}, led_sel{&regs::kLedSelector1, 0},
      multicolor{&regs::kMulticolorLed, 0}, flash{&regs::kLedFlashRate, 0}, test1{&regs::kTest1, 0},
      misc{&regs::kMiscControl, 0}, ext{&regs::kExtControl, 0}, control{&regs::kMiiControl, 0},
      gig{&regs::k1000Control, 0};
  for (saved* s : {&intr, &led_sel, &multicolor, &flash, &test1, &misc, &ext, &control, &gig}) {
    if (read(obj, *s->reg, &s->value) != EPHY_OK) return EPHY_FAIL;
  }
  // After the reset write, register 0 is read again; power-down is set on that value while the
  // test, misc, extended and 1000 control values are restored.
  if (write(obj, regs::kMiiControl, static_cast<u16>(control.value | kReset)) != EPHY_OK) return EPHY_FAIL;
  u16 after = 0;
  if (read(obj, regs::kMiiControl, &after) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, regs::kMiiControl, static_cast<u16>(after | kPowerDown)) != EPHY_OK) return EPHY_FAIL;
  for (saved* s : {&test1, &misc, &ext, &gig}) {
    if (write(obj, *s->reg, s->value) != EPHY_OK) return EPHY_FAIL;
  }
  dev_delay(kLinkSettleUs);
  // Power-up clears bit 11 of the post-reset value, then the interrupt mask and the three LED
  // registers are restored last.
  if (write(obj, regs::kMiiControl, static_cast<u16>(after & ~kPowerDown)) != EPHY_OK) return EPHY_FAIL;
  for (saved* s : {&intr, &led_sel, &multicolor, &flash}) {
    if (write(obj, *s->reg, s->value) != EPHY_OK) return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // namespace bcm54182

using namespace bcm54182;

extern "C" {

dev_ephy_status bcm54182_dev_ephy_restart_autoneg(dev_ephy_obj* obj) {
  // Sets bit 9 of register 0 and keeps the other bits.
  return set_bits(obj, regs::kMiiControl, kRestart, true);
}

dev_ephy_status bcm54182_dev_ephy_get_speed(dev_ephy_obj* obj, u32* speed) {
  if (refused(speed, MSG_GET_SPEED_FAILED)) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kAuxStatus, &v) != EPHY_OK) return EPHY_FAIL;
  // Codes 1 and 2 map to 10M, 3 to 5 to 100M, 6 and 7 to 1000M; code 0 reports unconfigured and
  // still returns EPHY_OK.
  switch (resolution(v)) {
    case 1:
    case 2:
      note(MSG_10M, kDebug);
      *speed = EPHY_SPEED_10M;
      break;
    case 3:
    case 4:
    case 5:
      note(MSG_100M, kDebug);
      *speed = EPHY_SPEED_100M;
      break;
    case 6:
    case 7:
      note(MSG_1000M, kDebug);
      *speed = EPHY_SPEED_1000M;
      break;
    default:
      note(MSG_UNKNOWN_SPEED, kDebug);
      *speed = static_cast<u32>(EPHY_SPEED_UNCONFIGURED);
      break;
  }
  return EPHY_OK;
}

// *up is 1 after the link bit is seen; a later failed read returns EPHY_FAIL with *up still 1.
dev_ephy_status bcm54182_dev_ephy_get_link_status(dev_ephy_obj* obj, u32* up) {
  if (!obj || !up) return EPHY_FAIL;
  *up = 0;
  u16 status = 0;
  // The link bit latches low: the second read gives the state now.
  if (read(obj, regs::kMiiStatus, &status) != EPHY_OK || read(obj, regs::kMiiStatus, &status) != EPHY_OK) {
    return EPHY_FAIL;
  }
  if (!(status & (1u << 2))) return EPHY_OK;
  *up = 1;
  u16 eee = 0;
  if (read(obj, regs::kEeeAdvert, &eee) != EPHY_OK) return EPHY_FAIL;
  // If either bit 1 or bit 2 of the EEE advertisement is set, the link bit alone decides and no
  // speed check follows.
  if (eee & 0x0006) return EPHY_OK;
  u32 speed = 0;
  if (bcm54182_dev_ephy_get_speed(obj, &speed) != EPHY_OK) return EPHY_FAIL;
  if (speed != EPHY_SPEED_1000M) return EPHY_OK;
  // Without EEE a 1000M link counts once both receivers and the descrambler are good.
  u16 ext = 0;
  if (read(obj, regs::kExtendedStatus, &ext) != EPHY_OK ||
      read(obj, regs::kExtendedStatus, &ext) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // Bits 11 to 9 must all be set; e.g. 0x0C00 lacks bit 9, so *up drops back to 0.
  if ((ext & 0x0E00) != 0x0E00) *up = 0;
  return EPHY_OK;
}

}  // extern "C"

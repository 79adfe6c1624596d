// Link, speed, duplex and autoneg callins of the 88E1780, with the PHY
// identifier, interrupts and pause. Page 0 unless a register says otherwise;
// the MII control register is changed only under the port lock.
#include "mrvl1780.h"
#include "ztime.h"

// X-macro list of this file's messages; t() traces them at the given level.
#define MRVL1780_LINK_MSGS(X)                                                          \
  X(MSG_WRONG_SPEED, "Wrong Speed Selected")                                           \
  X(MSG_WRONG_SPEED_AN, "wrong speed in autoneg workaround!")                          \
  X(MSG_WRONG_DUPLEX, "Wrong Duplex Selected")                                         \
  X(MSG_SPEED_UNRESOLVED, "SPD_DPLX_RSLV_BIT not set")                                 \
  X(MSG_UNKNOWN_SPEED, "Unknown Speed read")                                           \
  X(MSG_DUPLEX_UNRESOLVED, "SPD_DPX_RSLV_BIT not set")                                 \
  X(MSG_STATUS_REG, "MRVL1780-%s:Status Reg[1] = 0x%04x")                              \
  X(MSG_MII_READ_ERROR, " Encountered MII CNTRL Read Error for port:%d, value:0x%x")   \
  X(MSG_MII_WRITE_ERROR, " Encountered MII CNTRL Write Error for port:%d, value:0x%x") \
  X(MSG_NO_INFO_SPACE, "get phy info : no space for phy_info")
VTLOG_MESSAGES(mrvl1780_link_msgs, MRVL1780_LINK_MSGS)

namespace mrvl1780 {

namespace {

// Forwards to trace_xcvr with this file's message table.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(mrvl1780_link_msgs, msg, level, args...);
}

// Register 0 (MII control) bits. The speed is kSpeedLow and kSpeedHigh taken together: neither
// means 10M, kSpeedLow alone 100M and kSpeedHigh alone 1000M, as kSpeeds in set_speed writes them.
constexpr u16 kReset = 0x8000;
constexpr u16 kLoopback = 0x4000;
constexpr u16 kSpeedLow = 0x2000;
constexpr u16 kAnEnable = 0x1000;
constexpr u16 kPowerDown = 0x0800;
constexpr u16 kAnRestart = 0x0200;
constexpr u16 kFullDuplex = 0x0100;
constexpr u16 kSpeedHigh = 0x0040;
// Register 17 bit 11; get_speed and get_duplex decode the other fields only while it is set.
constexpr u16 kResolved = 0x0800;   // register 17: speed and duplex resolved
// Register 4 bits 5 to 9 hold the 10/100 abilities; k1000Abilities covers bits 8 and 9 of the
// 1000BASE-T control register.
constexpr u16 kAbilities = 0x03E0;  // register 4 bits 5 to 9
constexpr u16 k1000Abilities = 0x0300;
// 200 ms, used as the dev_delay after a loopback change and as the zt_usleep in enable_link.
constexpr u32 kSettleUs = 200000;

// Most callins answer EPHY_FAIL when this check fails; set_downshift answers EPHY_OK regardless,
// and get_phy_info does not check at all.
bool usable(const dev_ephy_obj* obj) { return obj && ctx(obj); }

// Host interrupt bits <-> registers 18 and 19.
struct IntrBit {
  u32 host;
  u16 reg;
};
// Maps host bits to register bits, with the same positions used in both the enable and the status
// register; host mask 0x5 becomes 0x0400 | 0x4000 = 0x4400.
constexpr IntrBit kIntrBits[] = {{0x1, 0x0400}, {0x2, 0x0004}, {0x4, 0x4000}, {0x8, 0x2000}};
// Host bits other than 0x1, 0x2, 0x4 and 0x8 are ignored; mask 0 gives 0, so enable and disable
// then change nothing.
u16 intr_register_bits(u32 mask) {
  u16 bits = 0;
  for (const IntrBit& b : kIntrBits) {
    if (mask & b.host) bits |= b.reg;
  }
  return bits;
}

// Reads the MII control register under the port lock.
dev_ephy_status mii_read(dev_ephy_obj* obj, u16* value) {
  // The lock is held only for this read; if it cannot be taken, the function answers EPHY_FAIL
  // without touching the bus.
  MiiLock lock(obj);
  if (!lock.ok()) return EPHY_FAIL;
  return read(obj, regs::kMiiControl, value);
}

// Register 0 with one bit of it set or cleared, under the port lock.
dev_ephy_status mii_bit(dev_ephy_obj* obj, u16 bit, bool on) { return mii_modify(obj, bit, on ? bit : 0); }

}  // namespace

// MII status bit 5 (autoneg complete) is given out as 0 or 1.
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* complete) {
  if (!usable(obj) || !complete) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kMiiStatus, &v) != EPHY_OK) return EPHY_FAIL;
  *complete = (v >> 5) & 1;
  return EPHY_OK;
}

dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable) {
  if (!usable(obj)) return EPHY_FAIL;
  // Only enable 1 sets the bit; any other value, such as 2, clears it.
  return mii_bit(obj, kAnEnable, enable == 1);
}

dev_ephy_status restart_autoneg(dev_ephy_obj* obj) {
  if (!usable(obj)) return EPHY_FAIL;
  return mii_bit(obj, kAnRestart, true);
}

// Sets register 0 bit 15; init, set_auto_speed_duplex and enable_link do not check the result.
dev_ephy_status soft_reset(dev_ephy_obj* obj) {
  if (!usable(obj)) return EPHY_FAIL;
  return mii_bit(obj, kReset, true);
}

dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 mode) {
  if (!usable(obj)) return EPHY_FAIL;
  // Mode 1 sets loopback and any other mode clears it; either way the 200 ms wait follows only a
  // successful change.
  if (mii_bit(obj, kLoopback, mode == 1) != EPHY_OK) return EPHY_FAIL;
  dev_delay(kSettleUs);
  return EPHY_OK;
}

// Register 0 gets the new speed bits under the lock, then page 2 register 21 bits 2..0 get the
// row's MAC value outside it. An unknown code is traced and fails after the lock and the read,
// with register 0 unchanged. For 1000M the row's mac is 0, so register 0 is written, register 21
// is only read, and the call traces MSG_WRONG_SPEED_AN and answers EPHY_FAIL.
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed) {
  if (!usable(obj)) return EPHY_FAIL;
  struct SpeedBits {
    u32 code;
    u16 control;  // register 0 speed select
    u16 mac;      // page 2 register 21 bits 2..0; 0: no MAC-side speed for it
  };
  static constexpr SpeedBits kSpeeds[] = {
      {EPHY_SPEED_10M, 0, 4}, {EPHY_SPEED_100M, kSpeedLow, 5}, {EPHY_SPEED_1000M, kSpeedHigh, 0}};
  const SpeedBits* row = nullptr;
  for (const SpeedBits& s : kSpeeds) {
    if (s.code == speed) row = &s;
  }
  {
    MiiLock lock(obj);
    if (!lock.ok()) return EPHY_FAIL;
    u16 v = 0;
    if (read(obj, regs::kMiiControl, &v) != EPHY_OK) return EPHY_FAIL;
    if (!row) {
      t(MSG_WRONG_SPEED, kError);
      return EPHY_FAIL;
    }
    // Both speed bits are cleared before the row's are set: 0x1140 set to 100M becomes 0x1100 |
    // 0x2000 = 0x3100.
    v = static_cast<u16>((v & ~(kSpeedLow | kSpeedHigh)) | row->control);
    if (write(obj, regs::kMiiControl, v) != EPHY_OK) return EPHY_FAIL;
  }
  u16 mac = 0;
  if (read(obj, regs::kMacControl2, &mac) != EPHY_OK) return EPHY_FAIL;
  // row cannot be null here, because that case already returned inside the locked block.
  if (!row->mac) {
    t(MSG_WRONG_SPEED_AN, kError);
    return EPHY_FAIL;
  }
  // (mac & ~7) keeps every bit except 2..0: mac 0x0068 set to 10M becomes 0x006C.
  return write(obj, regs::kMacControl2, static_cast<u16>((mac & ~7) | row->mac));
}

// Checks duplex only after the locked read, then writes register 0 bit 8. The speed bits just read
// then choose the single ability to advertise.
dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex) {
  if (!usable(obj)) return EPHY_FAIL;
  u16 control = 0;
  {
    MiiLock lock(obj);
    if (!lock.ok()) return EPHY_FAIL;
    if (read(obj, regs::kMiiControl, &control) != EPHY_OK) return EPHY_FAIL;
    if (duplex != EPHY_DUPLEX_HALF && duplex != EPHY_DUPLEX_FULL) {
      t(MSG_WRONG_DUPLEX, kError);
      return EPHY_FAIL;
    }
    control = static_cast<u16>(duplex == EPHY_DUPLEX_FULL ? control | kFullDuplex : control & ~kFullDuplex);
    if (write(obj, regs::kMiiControl, control) != EPHY_OK) return EPHY_FAIL;
  }
  // Advertise only the ability the forced speed and duplex name.
  u16 anar = 0, gig = 0;
  // All 10/100 abilities and both 1000 abilities are cleared before one is set, so with 1000M
  // forced register 4 advertises nothing, and otherwise the 1000 register advertises nothing.
  if (read(obj, regs::kAnar, &anar) != EPHY_OK) return EPHY_FAIL;
  anar &= static_cast<u16>(~kAbilities);
  if (write(obj, regs::kAnar, anar) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::k1000Control, &gig) != EPHY_OK) return EPHY_FAIL;
  gig &= static_cast<u16>(~k1000Abilities);
  if (write(obj, regs::k1000Control, gig) != EPHY_OK) return EPHY_FAIL;
  const bool full = duplex == EPHY_DUPLEX_FULL;
  if (control & kSpeedHigh)
    return write(obj, regs::k1000Control, static_cast<u16>(gig | (full ? 0x0200 : 0x0100)));
  // At 10/100, full duplex also keeps the half-duplex bit: 100M full gives 0x0180, 100M half
  // 0x0080, 10M full 0x0060 and 10M half 0x0020.
  const u16 ability = (control & kSpeedLow) ? (full ? 0x0180 : 0x0080) : (full ? 0x0060 : 0x0020);
  return write(obj, regs::kAnar, static_cast<u16>(anar | ability));
}

// Rewrites the 10/100 bits of register 4 and the two 1000 bits, enables autoneg and resets,
// without checking the reset's status. For example, mask 0x0A gives 0x0140, plus 0x0020 and
// 0x0080, so 0x01E0; mask 0x20 sets only bit 9 of the 1000 register. Mask bits above bit 5 are
// ignored.
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 mask) {
  if (!usable(obj)) return EPHY_FAIL;
  // Mask bits 0..4 become register 4 bits 5..9; a full-duplex 10/100 ability
  // also advertises its half-duplex one.
  u16 abilities = static_cast<u16>((mask & 0x1F) << 5);
  if (mask & 0x2) abilities |= 0x0020;
  if (mask & 0x8) abilities |= 0x0080;
  if (modify(obj, regs::kAnar, kAbilities, abilities) != EPHY_OK) return EPHY_FAIL;
  // Mask bits 4 and 5 become bits 8 and 9.
  const u16 gig = static_cast<u16>(((mask >> 4) & 0x3) << 8);
  if (modify(obj, regs::k1000Control, k1000Abilities, gig) != EPHY_OK) return EPHY_FAIL;
  if (mii_bit(obj, kAnEnable, true) != EPHY_OK) return EPHY_FAIL;
  soft_reset(obj);
  return EPHY_OK;
}

dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed) {
  if (!usable(obj) || !speed) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kCuStatus1, &v) != EPHY_OK) return EPHY_FAIL;
  *speed = static_cast<u32>(EPHY_SPEED_UNCONFIGURED);
  if (!(v & kResolved)) {
    t(MSG_SPEED_UNRESOLVED, kError);
    return EPHY_FAIL;
  }
  static constexpr s32 kCodes[] = {EPHY_SPEED_10M, EPHY_SPEED_100M, EPHY_SPEED_1000M,
                                   EPHY_SPEED_UNCONFIGURED};
  const s32 code = kCodes[(v >> 14) & 3];
  if (code == EPHY_SPEED_UNCONFIGURED) {
    t(MSG_UNKNOWN_SPEED, kError);
    return EPHY_FAIL;
  }
  *speed = static_cast<u32>(code);
  return EPHY_OK;
}

// Once resolved, bit 13 of register 17 gives the duplex. An unresolved state sets *duplex to 0 and
// fails, while a failed read leaves *duplex untouched.
dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex) {
  if (!usable(obj) || !duplex) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kCuStatus1, &v) != EPHY_OK) return EPHY_FAIL;
  if (!(v & kResolved)) {
    t(MSG_DUPLEX_UNRESOLVED, kError);
    *duplex = 0;
    return EPHY_FAIL;
  }
  *duplex = (v & 0x2000) ? EPHY_DUPLEX_FULL : EPHY_DUPLEX_HALF;
  return EPHY_OK;
}

// MII status bit 2 is the link. When port_attr bit 0x20 is set and the access ops offer the
// switch-side hook, an up link is reported up only if the hook gives 0; the hook's own status is
// ignored, and a down link never asks the hook.
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* up) {
  if (!usable(obj) || !up) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kMiiStatus, &v) != EPHY_OK) return EPHY_FAIL;
  t(MSG_STATUS_REG, kDebug, kChip, u32{v});
  u32 link = (v >> 2) & 1;
  if (link && (ctx(obj)->port_attr & 0x20) && obj->access_ops &&
      obj->access_ops->ephy_hw_get_switchside_rx_config) {
    // The host may hold the link down from the switch side.
    u32 down = 0;
    obj->access_ops->ephy_hw_get_switchside_rx_config(obj, &down);
    link = down == 0;
  }
  *up = link;
  return EPHY_OK;
}

// Clears power-down in register 0, then bits 0x000C of copper control 1 (disable_link sets 0x0004
// there), then bit 0 of kPchControl, and finally energy detection. The first read and the
// write-back take the lock separately, so register 0 may change between them.
dev_ephy_status enable_link(dev_ephy_obj* obj) {
  if (!usable(obj)) return EPHY_FAIL;
  const u32 lpn = ctx(obj)->lpn;
  u16 v = 0;
  if (mii_read(obj, &v) != EPHY_OK) return EPHY_FAIL;
  if (v == 0) {
    // A zero read is taken for a failed one: wait and read once more.
    zt_usleep(kSettleUs);
    // The trace reports the first read's value, 0; a second zero read is accepted and written back
    // with power-down clear.
    t(MSG_MII_READ_ERROR, kError, lpn, 0u);
    if (mii_read(obj, &v) != EPHY_OK) return EPHY_FAIL;
  }
  u16 back = 0;
  {
    MiiLock lock(obj);
    if (!lock.ok()) return EPHY_FAIL;
    if (write(obj, regs::kMiiControl, static_cast<u16>(v & ~kPowerDown)) != EPHY_OK) return EPHY_FAIL;
    if (read(obj, regs::kMiiControl, &back) != EPHY_OK) return EPHY_FAIL;
  }
  // A read-back still in power-down is traced and written once more, with no second check, and
  // then the 200 ms wait follows.
  if (back & kPowerDown) {
    t(MSG_MII_WRITE_ERROR, kError, lpn, u32{back});
    {
      MiiLock lock(obj);
      if (!lock.ok()) return EPHY_FAIL;
      if (write(obj, regs::kMiiControl, static_cast<u16>(back & ~kPowerDown)) != EPHY_OK) return EPHY_FAIL;
    }
    zt_usleep(kSettleUs);
  }
  if (modify(obj, regs::kCuControl1, 0x000C, 0) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, regs::kPchControl, 0x0001, 0) != EPHY_OK) return EPHY_FAIL;
  u16 specific = 0;
  if (read(obj, regs::kPhySpecific, &specific) != EPHY_OK) return EPHY_FAIL;
  // If energy detection is already off, the function returns without a reset.
  if (!(specific & 0x0300)) return EPHY_OK;
  // Energy detection keeps the link from coming up: off, then a reset.
  if (write(obj, regs::kPhySpecific, static_cast<u16>(specific & ~0x0300)) != EPHY_OK) return EPHY_FAIL;
  // The reset's status is dropped; the call answers EPHY_OK once the write succeeded.
  soft_reset(obj);
  return EPHY_OK;
}

// Sets power-down in register 0, then bit 2 of copper control 1, which enable_link clears again.
dev_ephy_status disable_link(dev_ephy_obj* obj) {
  if (!usable(obj)) return EPHY_FAIL;
  if (mii_bit(obj, kPowerDown, true) != EPHY_OK) return EPHY_FAIL;
  return modify(obj, regs::kCuControl1, 0, 0x0004);
}

dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 mode) {
  if (!usable(obj)) return EPHY_FAIL;
  // Writes bits 6..5 of copper control 1: 0x0060 for mode 1 and 0x0020 for any other mode.
  return modify(obj, regs::kCuControl1, 0x0060, mode == 1 ? 0x0060 : 0x0020);
}

// Bits 14..11 of the PHY-specific register are set together or cleared together.
dev_ephy_status set_downshift(dev_ephy_obj* obj, u32 enable) {
  // Answers 0 in every case; a failure is only printed and traced.
  if (usable(obj)) modify(obj, regs::kPhySpecific, 0x7800, enable ? 0x7800 : 0);
  return EPHY_OK;
}

// *id is zeroed first, so it holds 0 after any failed read; high 0x1234 and low 0x0AD8 give
// 0x12340AD8, whose low half init compares.
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  if (!usable(obj) || !id) return EPHY_FAIL;
  *id = 0;
  u16 high = 0, low = 0;
  if (read(obj, regs::kPhyIdHigh, &high) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::kPhyIdLow, &low) != EPHY_OK) return EPHY_FAIL;
  *id = (u32{high} << 16) | low;
  return EPHY_OK;
}

// Needs no object, so none is checked. "1780" is copied with its terminating zero, so text must
// hold at least 13 bytes.
dev_ephy_status get_phy_info(dev_ephy_obj*, ephy_phy_info* info) {
  if (!info) {
    t(MSG_NO_INFO_SPACE, kError);
    return EPHY_FAIL;
  }
  info->one_a = 1;
  info->one_b = 1;
  // "MRVL88E" unterminated: the caller's eighth character stays between it and "1780".
  dev_memcpy(info->text, "MRVL88E", 7);
  dev_memcpy(info->text + 8, "1780", 5);
  return EPHY_OK;
}

dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 mask) {
  if (!usable(obj)) return EPHY_FAIL;
  // Sets only the mapped bits and leaves the other enables as they are; disable_interrupt clears
  // the mapped bits the same way.
  return modify(obj, regs::kIntrEnable, 0, intr_register_bits(mask));
}

dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 mask) {
  if (!usable(obj)) return EPHY_FAIL;
  return modify(obj, regs::kIntrEnable, intr_register_bits(mask), 0);
}

dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* status) {
  if (!usable(obj) || !status) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kIntrStatus, &v) != EPHY_OK) return EPHY_FAIL;
  // ORed into the caller's word, which is not cleared first.
  for (const IntrBit& b : kIntrBits) {
    // For example, a register value of 0x6000 adds host bits 0x4 and 0x8.
    if (v & b.reg) *status |= b.host;
  }
  return EPHY_OK;
}

dev_ephy_status set_flowcontrol(dev_ephy_obj* obj, u32 enable) {
  if (!usable(obj)) return EPHY_FAIL;
  // Bits 11 and 10 of register 4 (pause and asymmetric pause) are set together or cleared
  // together.
  return modify(obj, regs::kAnar, 0x0C00, enable ? 0x0C00 : 0);
}

dev_ephy_status get_flowcontrol(dev_ephy_obj* obj, u8* value) {
  if (!usable(obj) || !value) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kCuStatus1, &v) != EPHY_OK) return EPHY_FAIL;
  // Bits 9..8 of register 17 are mapped with their order swapped, so 1 gives 2 and 2 gives 1; they
  // are read whether or not speed and duplex are resolved.
  static constexpr u8 kPause[] = {0, 2, 1, 3};  // by bits 9..8
  *value = kPause[(v >> 8) & 3];
  return EPHY_OK;
}

}  // namespace mrvl1780

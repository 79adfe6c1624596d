// Link callins of the BCM84888 driver: autoneg, speed by advertisement, the
// auto-speed mask, duplex, jumbo frames, loopback, MDI crossover, speed and
// link status. The chip always links by autoneg: a fixed speed is one speed
// advertised alone.
#include "bcm84888.h"

// Implements the link callins on top of shared register helpers and the per-port context. Most
// callins first pass through enter (object check, trace, firmware check), then rewrite the
// advertisement registers and call autoneg to set the enable and restart bits. Speeds move between
// an auto-speed mask and the three advertisement registers through kAdvertBits and kAdvertBack,
// and between speed codes and single-bit masks through kSpeedMasks. The context fields loopback,
// advt_speed and poe_saved tie set_loopback to set_auto_speed_duplex: while loopback is on, a new
// mask is only stored, and it is applied when loopback is switched off. get_link_status caches
// link_up and reprograms the 1588 block when the link changes.
#define BCM84888_LINK_MSGS(X)                                                                        \
  X(MSG_AUTONEG, "BCM84888: %s autoneg")                                                             \
  X(MSG_AUTONEG_FAIL, "BCM84888: %s autoneg fail")                                                   \
  X(MSG_AUTO_CONFIG, "BCM84888: %s set_auto_config 0x%08x")                                          \
  X(MSG_AUTO_CONFIG_REGS, "BCM84888: %s set_auto_config ana 0x%04x, ctrl 0x%04x, ext_ctrl 0x%04x")   \
  X(MSG_AUTO_CONFIG_FAIL, "BCM84888: %s set_auto_config 0x%08x fail")                                \
  X(MSG_GET_AUTONEG, "BCM84888: %s get_autoneg")                                                     \
  X(MSG_SET_AUTONEG, "BCM84888: %s set_autoneg %s")                                                  \
  X(MSG_SET_JUMBO, "BCM84888: %s set_jumbo %s")                                                      \
  X(MSG_SET_JUMBO_FAIL, "BCM84888: %s set_jumbo %s fail")                                            \
  X(MSG_ENABLE_LINK, "BCM84888: %s enable_link")                                                     \
  X(MSG_ENABLE_LINK_FAIL, "BCM84888: %s enable_link fail")                                           \
  X(MSG_DISABLE_LINK, "BCM84888: %s disable_link")                                                   \
  X(MSG_DISABLE_LINK_FAIL, "BCM84888: %s disable_link fail")                                         \
  X(MSG_SET_SPEED, "BCM84888: %s set_speed 0x%08x")                                                  \
  X(MSG_SET_SPEED_INVALID, "BCM84888: %s set_speed invalid 0x%08x")                                  \
  X(MSG_SET_SPEED_REGS, "BCM84888: %s set_speed ana 0x%04x, ctrl 0x%04x, ext_ctrl 0x%04x")           \
  X(MSG_SET_SPEED_FAIL, "BCM84888: %s set_speed 0x%08x fail")                                        \
  X(MSG_AUTO_SPEED, "BCM84888: %s set_auto_speed_duplex 0x%08x")                                     \
  X(MSG_AUTO_SPEED_POSTPONED, "BCM84888: %s set_auto_speed_duplex postponed in loopback for lpn %d") \
  X(MSG_AUTO_SPEED_FAIL, "BCM84888: %s set_auto_speed_duplex 0x%08x fail")                           \
  X(MSG_SET_DUPLEX, "BCM84888: %s set_duplex")                                                       \
  X(MSG_SET_DUPLEX_HALF, "BCM84888: %s set_duplex HALF failed")                                      \
  X(MSG_GET_SPEED, "BCM84888: %s get_speed")                                                         \
  X(MSG_GET_SPEED_IS, "BCM84888: %s get_speed %s")                                                   \
  X(MSG_SET_LOOPBACK, "BCM84888: %s set_loopback %s")                                                \
  X(MSG_LOOPBACK_SPEED_FAIL, "BCM84888: %s set_loopback get speed failed")                           \
  X(MSG_LOOPBACK_POE_OFF_FAIL, "BCM84888: %s LPBK_DIS: Failed to set poe for lpn %d")                \
  X(MSG_LOOPBACK_AUTO_CONFIG_FAIL, "BCM84888: %s set_loopback Failed to set auto config for lpn %d") \
  X(MSG_LOOPBACK_ADVT_FAIL, "BCM84888: %s set_loopback get advt speed failed for lpn %d")            \
  X(MSG_ADVT_SPD, "BCM84888: %s get_advt_spd spd_sup: 0x%x")                                         \
  X(MSG_LOOPBACK_RESTART_FAIL, "BCM84888: %s set_loopback failed to restart autoneg")                \
  X(MSG_LOOPBACK_POE_ON_FAIL, "BCM84888: %s 84888: LPBK_EN: Failed to set poe for lpn %d")           \
  X(MSG_LOOPBACK_USXGMII, "BCM84888: %s Updating USXGMII to true while setting loopback")            \
  X(MSG_LOOPBACK_USXGMII_FAIL, "BCM84888: %s USXGMII updating serdes mode failed in loopback")       \
  X(MSG_SET_MDIX, "BCM84888: %s set_auto_MDIX %s")                                                   \
  X(MSG_SET_MDIX_FAIL, "BCM84888: %s set_auto_MDIX %s fail")                                         \
  X(MSG_GET_LINK, "BCM84888: %s get_link_status")                                                    \
  X(MSG_LINK_IS, "BCM84888: %s get_link_status %s")                                                  \
  X(MSG_LINK_PCH_FAIL, "BCM84888: %s get_link_status %s PCH fail")                                   \
  X(MSG_ENABLE_PCH, "BCM84888: %s enable_pch %s")                                                    \
  X(MSG_PCH_SELECT_MAC_FAIL, "BCM84888: %s enable_pch select MAC fail")                              \
  X(MSG_PCH_SELECT_LINE_FAIL, "BCM84888: %s enable_pch select LINE fail")                            \
  X(MSG_PCH_RESET_FAIL, "BCM84888: %s enable_pch reset 1588 fail")                                   \
  X(MSG_PCH_SLICE_FAIL, "BCM84888: %s enable_pch set 1588 slice fail")                               \
  X(MSG_PCH_PIM_FAIL, "BCM84888: %s enable_pch set 1588 PIM fail")                                   \
  X(MSG_RESTART_AUTONEG, "BCM84888: %s restart_autoneg")                                             \
  X(MSG_RESTART_AUTONEG_FAIL, "BCM84888: %s restart_autoneg fail")
VTLOG_MESSAGES(bcm84888_link_msgs, BCM84888_LINK_MSGS)

namespace bcm84888 {

namespace {

// Traces through this file's message table.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_link_msgs, msg, level, args...);
}

// The callin pattern of a callin without output: object check, entry trace
// (the callin's message with its arguments after the device name), firmware
// check; false with the answer in *status.
template <typename... A>
bool enter(dev_ephy_obj* obj, const char* callin, dev_ephy_status* status, unsigned msg, A... args) {
  *status = EPHY_BAD_ARG;
  // *status is preset to EPHY_BAD_ARG, so a failed object check makes enter return false with that
  // status.
  if (bad_object(obj, callin)) return false;
  t(msg, kDebug, name(obj).text, args...);
  // When firmware_down stops the callin, it leaves its own answer in *status. On success *status
  // still holds EPHY_BAD_ARG, so callers must set status before returning it.
  return !firmware_down(obj, callin, status);
}

constexpr Reg kPhyTest1{7, 0xFFFE, "PHY_TEST1"};
constexpr Reg kLinkStatus{kDevVendor, 0x4014, "LINK_STATUS"};
constexpr Reg kGlobalStatusReg{kDevVendor, kRegGlobalStatus, "GLOBAL_STATUS"};
// The 1588 register constants are used only on revisions after A0. A0 reaches the same block
// through firmware command 0xC020.
constexpr Reg kSliceEnable{1, 0xC600, "P1588M SLICE ENABLE"};
constexpr Reg kPimEnable{1, 0xC6E2, "P1588M PIM ENABLE"};

constexpr u16 kAnEnable = 0x1000;
constexpr u16 kAnRestart = 0x0200;
constexpr u16 kLoopbackBit = 0x4000;
constexpr u16 kLinkBit = 0x0020;
// Passed to poll_bit as the limit while waiting on the autoneg restart bit.
constexpr u32 kAutonegWaitUs = 50000;
// Each loopback change waits this long, through dev_msec_delay, after rewriting the advertisement
// and after setting the loopback bit.
constexpr u32 kLoopbackWaitMs = 50;

// Which advertisement register a mask bit lives in.
enum AdvReg : u8 { kAna, kCtrl, kExt };
// Returns a reference so callers can OR bits into the chosen register in place. Any value other
// than kAna or kCtrl selects ext.
u16& reg_of(Advert& a, AdvReg r) { return r == kAna ? a.ana : r == kCtrl ? a.ctrl : a.ext; }

// Auto-speed mask bit -> the bits it advertises.
struct AdvertBit {
  u16 mask_bit;
  AdvReg reg;
  u16 bits;
};
// Example: mask 0x0028 sets 0x0180 in ana and 0x0200 in ctrl. Mask bits that have no row here,
// such as 0x0004, advertise nothing.
constexpr AdvertBit kAdvertBits[] = {
    {0x0008, kAna, 0x0180}, {0x0020, kCtrl, 0x0200}, {0x0040, kExt, 0x1000},
    {0x0100, kExt, 0x0100}, {0x0400, kExt, 0x0080},
};
// Advertised bit -> the mask bit it reads back as.
constexpr AdvertBit kAdvertBack[] = {
    {0x0008, kAna, 0x0100}, {0x0004, kAna, 0x0080}, {0x0020, kCtrl, 0x0200},
    {0x0400, kExt, 0x0080}, {0x0100, kExt, 0x0100}, {0x0040, kExt, 0x1000},
};
// Every speed bit of each register (1000M half is always cleared too).
constexpr Advert kSpeedBits{0x0180, 0x0300, 0x1180};

// Clears every speed bit first and then sets only those for the mask, keeping all other bits of
// the three registers. A mask of 0 leaves no speed advertised, which set_loopback relies on.
// Example: mask 0x0500 turns ext 0x1180 into 0x0180.
Advert advertise(Advert a, u32 mask) {
  a.ana &= static_cast<u16>(~kSpeedBits.ana);
  a.ctrl &= static_cast<u16>(~kSpeedBits.ctrl);
  a.ext &= static_cast<u16>(~kSpeedBits.ext);
  for (const AdvertBit& b : kAdvertBits) {
    if (mask & b.mask_bit) reg_of(a, b.reg) |= b.bits;
  }
  return a;
}

// Inverse of advertise, used to save the current advertisement before loopback. The saved mask can
// contain 0x0004, which advertise ignores, so the round trip still restores the same register
// bits.
u16 advertised_mask(Advert a) {
  u16 mask = 0;
  for (const AdvertBit& b : kAdvertBack) {
    if (reg_of(a, b.reg) & b.bits) mask |= b.mask_bit;
  }
  return mask;
}

// Writes ana, ctrl and then ext, stopping at the first failure; registers already written keep
// their new values.
dev_ephy_status write_advert(dev_ephy_obj* obj, const Advert& a) {
  if (write(obj, regs::kAdvert, a.ana) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, regs::kAdvertControl, a.ctrl) != EPHY_OK) return EPHY_FAIL;
  return write(obj, regs::kAdvertExt, a.ext);
}

// Speed code -> the auto-speed mask that advertises it alone.
struct SpeedMask {
  u32 code;
  u16 mask;
};
// Each speed maps to a mask with a single bit, so set_speed leaves exactly one speed advertised.
// Any speed code not listed here is rejected.
constexpr SpeedMask kSpeedMasks[] = {
    {EPHY_SPEED_100M, 0x0008},  {EPHY_SPEED_1000M, 0x0020}, {EPHY_SPEED_10000M, 0x0040},
    {EPHY_SPEED_2500M, 0x0400}, {EPHY_SPEED_5000M, 0x0100},
};

// Speed field (bits 4..2 of the link register) -> speed code and its trace text.
struct SpeedField {
  s32 code;
  const char* text;
};
// Index is bits 4..2 of the link register. Example: 0x0018 gives (0x18 >> 2) & 7 = 6, which is
// 10G. Codes 0, 5 and 7 read as unconfigured.
constexpr SpeedField kSpeedFields[8] = {
    {EPHY_SPEED_UNCONFIGURED, "UNCONFIG"},
    {EPHY_SPEED_2500M, "2.5G"},
    {EPHY_SPEED_100M, "100M"},
    {EPHY_SPEED_5000M, "5G"},
    {EPHY_SPEED_1000M, "1G"},
    {EPHY_SPEED_UNCONFIGURED, "UNCONFIG"},
    {EPHY_SPEED_10000M, "10G"},
    {EPHY_SPEED_UNCONFIGURED, "UNCONFIG"},
};

// Link state and speed live in LINK_STATUS, on A0 in GLOBAL_STATUS.
const Reg& link_register(const dev_ephy_obj* obj) {
  // Revision 0 reports link and speed in GLOBAL_STATUS; later revisions use LINK_STATUS. Both
  // get_speed and get_link_status use the same bit layout for either register.
  return revision(ctx(obj)) == 0 ? kGlobalStatusReg : kLinkStatus;
}

// One write of the 1588 block: on A0 through firmware command 0xC020 into the
// PHY's internal address space, on later revisions as a register write.
struct PchWrite {
  // A reference, so a PchWrite must not outlive the Reg it names; enable_pch points it only at
  // namespace-scope constants.
  const Reg& reg;
  u16 address_low;  // internal address 0xD203xxxx
  // Traced only when the A0 command fails; later revisions return write's status without this
  // trace.
  unsigned a0_fail_msg;
};

dev_ephy_status pch_write(dev_ephy_obj* obj, const PchWrite& w, u16 value) {
  if (revision(ctx(obj)) != 0) return write(obj, w.reg, value);
  // Data words for command 0xC020: the high address half, the low half from the table, a zero
  // word, then the value.
  const u16 data[] = {0xD203, w.address_low, 0x0000, value};
  dev_ephy_status status = execute_cmd(obj, 4, 0xC020, data);
  if (status != EPHY_OK) t(w.a0_fail_msg, kError, name(obj).text);
  return status;
}

// Re-programs the 1588 slice and PIM for a link going up or down.
dev_ephy_status enable_pch(dev_ephy_obj* obj, bool up) {
  t(MSG_ENABLE_PCH, kDebug, name(obj).text, on_off(up));
  const bool a0 = revision(ctx(obj)) == 0;
  dev_ephy_status status;
  // On later revisions the writes are bracketed by select(obj, true) before and select(obj, false)
  // after. A0 needs neither, because its writes go through firmware.
  if (!a0 && (status = select(obj, true)) != EPHY_OK) {
    t(MSG_PCH_SELECT_MAC_FAIL, kError, name(obj).text);
    return status;
  }
  // reset and slice target the same register and address and differ only in their failure trace. A
  // link going up writes 0xE004 and then 0x0807; a link going down writes only 0x0804.
  const PchWrite reset{kSliceEnable, 0x8C00, MSG_PCH_RESET_FAIL};
  const PchWrite slice{kSliceEnable, 0x8C00, MSG_PCH_SLICE_FAIL};
  const PchWrite pim{kPimEnable, 0x8DC4, MSG_PCH_PIM_FAIL};
  if (up && (status = pch_write(obj, reset, 0xE004)) != EPHY_OK) return status;
  if ((status = pch_write(obj, slice, up ? 0x0807 : 0x0804)) != EPHY_OK) return status;
  if ((status = pch_write(obj, pim, up ? 0x000C : 0x0000)) != EPHY_OK) return status;
  if (!a0 && (status = select(obj, false)) != EPHY_OK) {
    t(MSG_PCH_SELECT_LINE_FAIL, kError, name(obj).text);
    return status;
  }
  return EPHY_OK;
}

}  // namespace

// Reads ana, ctrl and ext in that order and stops at the first failure, so *a may be only partly
// filled.
dev_ephy_status read_advert(dev_ephy_obj* obj, Advert* a) {
  if (read(obj, regs::kAdvert, &a->ana) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::kAdvertControl, &a->ctrl) != EPHY_OK) return EPHY_FAIL;
  return read(obj, regs::kAdvertExt, &a->ext);
}

dev_ephy_status autoneg(dev_ephy_obj* obj) {
  t(MSG_AUTONEG, kDebug, name(obj).text);
  // Enable and restart are set in one write, so autoneg is always on when negotiation restarts.
  if (modify(obj, regs::kAnControl, kAnEnable | kAnRestart, kAnEnable | kAnRestart) != EPHY_OK)
    return EPHY_FAIL;
  if (poll_bit(obj, regs::kAnControl.devad, regs::kAnControl.reg, kAnRestart, kAnRestart, kAutonegWaitUs) !=
      EPHY_OK) {
    t(MSG_AUTONEG_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Shared by set_auto_speed_duplex and set_loopback; it does no object or firmware check itself. It
// is a read-modify-write of the three advertisement registers followed by an autoneg restart.
dev_ephy_status set_auto_config(dev_ephy_obj* obj, u32 mask) {
  t(MSG_AUTO_CONFIG, kDebug, name(obj).text, mask);
  Advert a{};
  if (read_advert(obj, &a) != EPHY_OK) return EPHY_FAIL;
  a = advertise(a, mask);
  t(MSG_AUTO_CONFIG_REGS, kDebug, name(obj).text, a.ana, a.ctrl, a.ext);
  if (write_advert(obj, a) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status status = autoneg(obj);
  if (status != EPHY_OK) t(MSG_AUTO_CONFIG_FAIL, kError, name(obj).text, mask);
  return status;
}

dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* enabled) {
  dev_ephy_status status;
  if (!enter(obj, "get_autoneg", &status, MSG_GET_AUTONEG)) return status;
  // The output pointer is checked only after the firmware check in enter.
  if (bad_output(obj, enabled, "get_autoneg")) return EPHY_BAD_ARG;
  u16 v = 0;
  if (read(obj, regs::kAnControl, &v) != EPHY_OK) return EPHY_FAIL;
  *enabled = (v & kAnEnable) ? 1 : 0;
  return EPHY_OK;
}

dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 on) {
  dev_ephy_status status;
  if (!enter(obj, "set_autoneg", &status, MSG_SET_AUTONEG, on_off(on))) return status;
  u16 v = 0;
  if (read(obj, regs::kAnControl, &v) != EPHY_OK) return EPHY_FAIL;
  // Autoneg cannot be switched off: only enabling it writes anything.
  if (!(on & 1) || (v & kAnEnable)) return EPHY_OK;
  return write(obj, regs::kAnControl, static_cast<u16>(v | kAnEnable));
}

dev_ephy_status set_jumbo(dev_ephy_obj* obj, u32 on) {
  dev_ephy_status status;
  if (!enter(obj, "set_jumbo", &status, MSG_SET_JUMBO, on_off(on))) return status;
  // Any nonzero on is sent to the firmware as 1.
  const u16 data[] = {static_cast<u16>(on ? 1 : 0)};
  status = execute_cmd(obj, 1, 0x801D, data);
  if (status != EPHY_OK) t(MSG_SET_JUMBO_FAIL, kError, name(obj).text, on_off(on));
  return status;
}

namespace {
// Common body of enable_link and disable_link: enter, then super_isolate with the given direction.
dev_ephy_status isolate_callin(dev_ephy_obj* obj, bool isolate, const char* callin, unsigned msg,
                               unsigned fail_msg) {
  dev_ephy_status status;
  if (!enter(obj, callin, &status, msg)) return status;
  status = super_isolate(obj, isolate);
  if (status != EPHY_OK) t(fail_msg, kError, name(obj).text);
  return status;
}
}  // namespace

dev_ephy_status enable_link(dev_ephy_obj* obj) {
  // Lifts the super-isolation that init leaves in place.
  return isolate_callin(obj, false, "enable_link", MSG_ENABLE_LINK, MSG_ENABLE_LINK_FAIL);
}

dev_ephy_status disable_link(dev_ephy_obj* obj) {
  return isolate_callin(obj, true, "disable_link", MSG_DISABLE_LINK, MSG_DISABLE_LINK_FAIL);
}

dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed) {
  dev_ephy_status status;
  if (!enter(obj, "set_speed", &status, MSG_SET_SPEED, speed)) return status;
  Advert a{};
  // The advertisement is read before the speed is validated, so an unreadable register fails even
  // for a valid speed.
  if (read_advert(obj, &a) != EPHY_OK) return EPHY_FAIL;
  const SpeedMask* row = nullptr;
  for (const SpeedMask& m : kSpeedMasks) {
    if (m.code == speed) row = &m;
  }
  if (!row) {
    t(MSG_SET_SPEED_INVALID, kError, name(obj).text, speed);
    return EPHY_FAIL;
  }
  // Example: EPHY_SPEED_2500M gives mask 0x0400, so only ext bit 0x0080 stays advertised.
  a = advertise(a, row->mask);
  t(MSG_SET_SPEED_REGS, kDebug, name(obj).text, a.ana, a.ctrl, a.ext);
  if (write_advert(obj, a) != EPHY_OK) return EPHY_FAIL;
  status = autoneg(obj);
  if (status != EPHY_OK) t(MSG_SET_SPEED_FAIL, kError, name(obj).text, speed);
  return status;
}

dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 mask) {
  dev_ephy_status status;
  if (!enter(obj, "set_auto_speed_duplex", &status, MSG_AUTO_SPEED, mask)) return status;
  bcm84888_context* c = ctx(obj);
  // While loopback is on, set_loopback has cleared the advertisement. Writing the mask now would
  // undo that, so the mask is only saved, and switching loopback off passes it to set_auto_config.
  if (c->loopback) {
    // Applied when loopback is switched off.
    t(MSG_AUTO_SPEED_POSTPONED, kDebug, name(obj).text, u32{c->lpn});
    c->advt_speed = static_cast<u16>(mask);
    return EPHY_OK;
  }
  status = set_auto_config(obj, mask);
  if (status != EPHY_OK) t(MSG_AUTO_SPEED_FAIL, kError, name(obj).text, mask);
  // The mask is saved even when applying it failed. Only the low 16 bits are kept.
  c->advt_speed = static_cast<u16>(mask);
  return status;
}

dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex) {
  dev_ephy_status status;
  if (!enter(obj, "set_duplex", &status, MSG_SET_DUPLEX)) return status;
  if (duplex != EPHY_DUPLEX_FULL) {
    t(MSG_SET_DUPLEX_HALF, kError, name(obj).text);
    return EPHY_FAIL;
  }
  u16 v = 0;
  return read(obj, 7, 0xFFE4, "100BASE-TX Advertisement", &v);
}

dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed) {
  // This callin does not use enter: *speed must be set to unconfigured before the firmware check,
  // so a caller always gets a defined value.
  if (bad_object(obj, "get_speed")) return EPHY_BAD_ARG;
  t(MSG_GET_SPEED, kRegDebug, name(obj).text);
  if (bad_output(obj, speed, "get_speed")) return EPHY_BAD_ARG;
  *speed = static_cast<u32>(EPHY_SPEED_UNCONFIGURED);
  dev_ephy_status status;
  if (firmware_down(obj, "get_speed", &status)) return status;
  u16 v = 0;
  if (read(obj, link_register(obj), &v) != EPHY_OK) return EPHY_FAIL;
  // If the read fails, *speed stays unconfigured.
  const SpeedField& f = kSpeedFields[(v >> 2) & 0x7];
  t(MSG_GET_SPEED_IS, kDebug, name(obj).text, f.text);
  *speed = static_cast<u32>(f.code);
  return EPHY_OK;
}

dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 on) {
  dev_ephy_status status;
  if (!enter(obj, "set_loopback", &status, MSG_SET_LOOPBACK, on_off(on))) return status;
  bcm84888_context* c = ctx(obj);
  const u32 lpn = c->lpn;
  u32 speed = static_cast<u32>(EPHY_SPEED_UNCONFIGURED);
  // The speed is taken before the advertisement changes; it decides which register gets the
  // loopback bit.
  if (get_speed(obj, &speed) != EPHY_OK) {
    t(MSG_LOOPBACK_SPEED_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  if (!on) {
    // Back to the PoE state and the advertisement the port had before.
    if ((status = set_poe(obj, c->poe_saved)) != EPHY_OK) {
      t(MSG_LOOPBACK_POE_OFF_FAIL, kError, name(obj).text, lpn);
      return status;
    }
    if ((status = set_auto_config(obj, c->advt_speed)) != EPHY_OK) {
      t(MSG_LOOPBACK_AUTO_CONFIG_FAIL, kError, name(obj).text, lpn);
      return status;
    }
    dev_msec_delay(kLoopbackWaitMs);
  } else {
    // Cleared first, so a failed read leaves 0 rather than a stale mask.
    c->advt_speed = 0;
    Advert a{};
    if (read_advert(obj, &a) != EPHY_OK) {
      t(MSG_LOOPBACK_ADVT_FAIL, kError, name(obj).text, lpn);
      return EPHY_FAIL;
    }
    // Example: ana 0x0180 with ext 0x0080 saves 0x040C, which set_loopback later passes back to
    // set_auto_config.
    c->advt_speed = advertised_mask(a);
    t(MSG_ADVT_SPD, kDebug, name(obj).text, u32{c->advt_speed});
    // Mask 0 clears every advertised speed before the loopback bit is set.
    if ((status = set_auto_config(obj, 0)) != EPHY_OK) {
      t(MSG_LOOPBACK_RESTART_FAIL, kError, name(obj).text);
      return status;
    }
    dev_msec_delay(kLoopbackWaitMs);
    // The PoE state is saved before update_poe(0) changes it, so the off path can restore it.
    c->poe_saved = c->poe_state;
    if ((status = update_poe(obj, 0)) != EPHY_OK) {
      t(MSG_LOOPBACK_POE_ON_FAIL, kError, name(obj).text, lpn);
      return status;
    }
  }
  // 1000M loops back in the copper control register, every other speed in the PCS.
  u16 pcs = 0, control = 0;
  if (read(obj, regs::kPcsControl, &pcs) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::kControl, &control) != EPHY_OK) return EPHY_FAIL;
  // target aliases one of the two locals, so both registers are written back, but only one has
  // changed.
  u16& target = speed == EPHY_SPEED_1000M ? control : pcs;
  target = static_cast<u16>(on ? target | kLoopbackBit : target & ~kLoopbackBit);
  if (write(obj, regs::kPcsControl, pcs) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, regs::kControl, control) != EPHY_OK) return EPHY_FAIL;
  // The flag changes only after both register writes succeed. It is already updated if the USXGMII
  // step below fails.
  c->loopback = on;
  dev_msec_delay(kLoopbackWaitMs);
  t(MSG_LOOPBACK_USXGMII, kDebug, name(obj).text);
  // USXGMII is enabled again whether loopback is being switched on or off.
  if ((status = enable_usxgmii(obj, true)) != EPHY_OK) {
    t(MSG_LOOPBACK_USXGMII_FAIL, kError, name(obj).text);
    return status;
  }
  return EPHY_OK;
}

dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 on) {
  dev_ephy_status status;
  if (!enter(obj, "set_auto_MDIX", &status, MSG_SET_MDIX, on_off(on))) return status;
  u16 ext = 0, test1 = 0;
  if (read(obj, regs::kPhyExtControl, &ext) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, kPhyTest1, &test1) != EPHY_OK) return EPHY_FAIL;
  // Auto-MDIX on clears bit 0x4000 of the extended control register and bit 0x0080 of PHY_TEST1;
  // off sets both bits.
  ext = static_cast<u16>(on ? ext & ~0x4000 : ext | 0x4000);
  test1 = static_cast<u16>(on ? test1 & ~0x0080 : test1 | 0x0080);
  if (write(obj, regs::kPhyExtControl, ext) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, kPhyTest1, test1) != EPHY_OK) return EPHY_FAIL;
  status = autoneg(obj);
  if (status != EPHY_OK) t(MSG_SET_MDIX_FAIL, kError, name(obj).text, on_off(on));
  return status;
}

dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* up) {
  if (bad_object(obj, "get_link_status")) return EPHY_BAD_ARG;
  t(MSG_GET_LINK, kRegDebug, name(obj).text);
  if (bad_output(obj, up, "get_link_status")) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "get_link_status", &status)) return status;
  bcm84888_context* c = ctx(obj);
  *up = c->link_up;
  u16 v = 0;
  if (read(obj, link_register(obj), &v) != EPHY_OK) return EPHY_FAIL;
  const u32 now = (v & kLinkBit) ? 1 : 0;
  *up = now;
  // The 1588 block is reprogrammed only on a change of state, not on every poll.
  if (now == c->link_up) return EPHY_OK;
  // After warm init, link changes update link_up without touching the 1588 block.
  if (!obj->warm_init_done && (status = enable_pch(obj, now)) != EPHY_OK) {
    // link_up stays as it was, so the next poll tries again.
    t(MSG_LINK_PCH_FAIL, kError, name(obj).text, now ? "set" : "clear");
    return status;
  }
  c->link_up = now;
  t(MSG_LINK_IS, kDebug, name(obj).text, now ? "UP" : "DOWN");
  return EPHY_OK;
}

dev_ephy_status restart_autoneg(dev_ephy_obj* obj) {
  dev_ephy_status status;
  if (!enter(obj, "restart_autoneg", &status, MSG_RESTART_AUTONEG)) return status;
  // After warm init this callin returns EPHY_OK without restarting autoneg.
  if (obj->warm_init_done) return EPHY_OK;
  status = autoneg(obj);
  if (status != EPHY_OK) t(MSG_RESTART_AUTONEG_FAIL, kError, name(obj).text);
  return status;
}

}  // namespace bcm84888

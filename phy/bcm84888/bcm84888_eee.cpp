// EEE callins of the BCM84888 driver: status and abilities from the standard
// clause-45 EEE registers, the setting as one firmware command followed by a
// renegotiation (link up) or a super-isolate pulse (link down).
#include "bcm84888.h"

// The *_INVALID formats take no arguments because refused traces them when obj may be null.
#define BCM84888_EEE_MSGS(X)                                                                      \
  X(MSG_STATUS_INVALID, "BCM84888: get_eee_status invalid arg")                                   \
  X(MSG_COUNTER_INVALID, "BCM84888: get_eee_counter invalid args")                                \
  X(MSG_CAPABILITY_INVALID, "BCM84888: get_eee_capability invalid arg")                           \
  X(MSG_SETTINGS_INVALID, "BCM84888: set_eee_settings invalid arg")                               \
  X(MSG_SPEED_FAIL, "BCM84888: %s Link Speed get failed in EEE status")                           \
  X(MSG_STATUS, "BCM84888: %s eee get status = 0x%04x for LPN[%d]")                               \
  X(MSG_COUNTER, "BCM84888: %s eee wake error count = %d for LPN[%d]")                            \
  X(MSG_CAPABILITY,                                                                               \
    "BCM84888: %s get_eee_capbility, lpn[%d] - pcs_cap[0x%x], lnk_prtnr1[0x%x], eeeAdvrt1[0x%x]") \
  X(MSG_SETTINGS, "BCM84888: %s set_eee_settings eee_setting = 0x%x")                             \
  X(MSG_SETTINGS_FAIL, "BCM84888: %s set_eee_settings 0x%x failed for LPN[%d]")                   \
  X(MSG_LINK_FAIL, "BCM84888: %s Link Status get failed in eee set")                              \
  X(MSG_AUTONEG_FAIL, "BCM84888: %s set_eee_settings 0x%x autoneg failed")                        \
  X(MSG_ISOLATE_READ_FAIL, "BCM84888: %s get super isolate failed in eee set")                    \
  X(MSG_ISOLATE_ON_FAIL, "BCM84888: %s eee super_isolate ON fail")                                \
  X(MSG_ISOLATE_OFF_FAIL, "BCM84888: %s eee super_isolate OFF fail")                              \
  X(MSG_ISOLATE_RESTORE_FAIL, "BCM84888: %s eee super_isolate ON restore fail")
VTLOG_MESSAGES(bcm84888_eee_msgs, BCM84888_EEE_MSGS)

namespace bcm84888 {

namespace {

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_eee_msgs, msg, level, args...);
}

// Vendor-device register whose value decides what device 3 reaches; get_eee_status saves,
// overrides and restores it.
constexpr u16 kMdioControl1 = 0x4111;
constexpr u16 kPcs1g = 0x1002;  // MDIO control 1: device 3 reaches the 1G PCS
constexpr Reg kPcsStatus{3, 0x0001, "Read EEE Status"};
constexpr Reg kWakeErrors{3, 0x0016, "Read EEE WAKE ERROR COUNT"};
constexpr Reg kCapability{3, 0x0014, "Read EEE CAPABILITY"};
constexpr Reg kAdvert1{7, 0x003C, "Read EEE ADVERTISEMENT CAPABILITY"};
constexpr Reg kAdvert2{7, 0x003E, "Read EEE ADVERTISEMENT CAPABILITY"};
constexpr Reg kPartner1{7, 0x003D, "Read LINK PARTNER EEE CAPABILITY"};
constexpr Reg kPartner2{7, 0x003F, "Read LINK PARTNER EEE CAPABILITY"};

// Host EEE mask bit -> the firmware's EEE mask bits.
struct EeeBit {
  u32 host;
  u16 firmware;
};
// Each host bit has its own firmware bits; host 0x02 sets two firmware bits at once.
constexpr EeeBit kEeeBits[] = {{0x02, 0x0808}, {0x04, 0x0002}, {0x40, 0x0020}, {0x80, 0x0080}};

// Example: host 0x06 gives 0x0808 | 0x0002 = 0x080A. Host bits outside the table, such as 0x01 or
// 0x08, are dropped.
u16 firmware_mask(u32 host) {
  u16 mask = 0;
  for (const EeeBit& b : kEeeBits) {
    if (host & b.host) mask |= b.firmware;
  }
  return mask;
}

// Slots 26 to 28 check object, output and context in one step.
bool refused(const dev_ephy_obj* obj, const void* out, unsigned msg) {
  // The trace carries no device name because obj itself may be null here.
  if (obj && out && obj->drv_context) return false;
  t(msg, kError);
  return true;
}

}  // namespace

// Packs the PCS EEE status register into the host's status word, pointing device 3 at the 1G PCS
// around the read when the link runs at 1000M.
dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* out) {
  if (refused(obj, out, MSG_STATUS_INVALID)) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "get_eee_status", &status)) return status;
  u32 speed = static_cast<u32>(EPHY_SPEED_UNCONFIGURED);
  if (get_speed(obj, &speed) != EPHY_OK) {
    t(MSG_SPEED_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // At 1000M device 3 must be pointed at the 1G PCS for the status read.
  const bool gig = speed == EPHY_SPEED_1000M;
  // saved holds the MDIO control value only at 1000M; at other speeds device 3 is left as it is.
  u16 saved = 0;
  if (gig) {
    if (read(obj, kDevVendor, kMdioControl1, "Read MDIO_CONTROL_1 in EEE Status", &saved) != EPHY_OK)
      return EPHY_FAIL;
    if (write(obj, kDevVendor, kMdioControl1, "Wr MDIO_CONTROL_1 to 1G PCS Status", kPcs1g) != EPHY_OK) {
      return EPHY_FAIL;
    }
  }
  u16 v = 0;
  // Example: v = 0x0306 puts bits 2..1 (3) in out bits 1..0 and bits 11..8 (3) in out bits 5..2,
  // so *out = 0xF.
  if (read(obj, kPcsStatus, &v) != EPHY_OK) return EPHY_FAIL;
  *out = ((v >> 1) & 0x3) | (((v >> 8) & 0xF) << 2);
  // Writing back the saved value makes later device-3 accesses reach what they reached before this
  // call.
  if (gig && write(obj, kDevVendor, kMdioControl1, "Wr MDIO_CONTROL_1 in EEE Status", saved) != EPHY_OK) {
    return EPHY_FAIL;
  }
  t(MSG_STATUS, kDebug, name(obj).text, *out, u32{ctx(obj)->lpn});
  return EPHY_OK;
}

// Returns the raw wake error count; *count is written only after the read succeeds.
dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count) {
  if (refused(obj, count, MSG_COUNTER_INVALID)) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "get_eee_counter", &status)) return status;
  u16 v = 0;
  if (read(obj, kWakeErrors, &v) != EPHY_OK) return EPHY_FAIL;
  t(MSG_COUNTER, kDebug, name(obj).text, u32{v}, u32{ctx(obj)->lpn});
  *count = v;
  return EPHY_OK;
}

// Builds the capability and the two advertisement masks from five reads. Fields are set as values
// arrive, so a failure in the last two reads leaves the first-register values in place.
dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap) {
  if (refused(obj, cap, MSG_CAPABILITY_INVALID)) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "get_eee_capability", &status)) return status;
  u16 capability = 0, partner1 = 0, advert1 = 0, partner2 = 0, advert2 = 0;
  if (read(obj, kCapability, &capability) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, kPartner1, &partner1) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, kAdvert1, &advert1) != EPHY_OK) return EPHY_FAIL;
  // Bits 1..6 of the standard registers shift down to bits 0..5 of the masks.
  cap->capability = capability >> 1;
  cap->local_advert = advert1 >> 1;
  cap->partner_advert = partner1 >> 1;
  if (read(obj, kPartner2, &partner2) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, kAdvert2, &advert2) != EPHY_OK) return EPHY_FAIL;
  // 2.5GBASE-T and 5GBASE-T (bits 0 and 1 of the second registers) become bits 6 and 7.
  cap->local_advert |= u32{advert2} << 6;
  cap->partner_advert |= u32{partner2} << 6;
  t(MSG_CAPABILITY, kDebug, name(obj).text, u32{ctx(obj)->lpn}, u32{capability}, u32{partner2}, u32{advert2});
  return EPHY_OK;
}

// Sends the translated mask to the firmware in one command, then makes the PHY take it: by
// renegotiation when the link is up, or by an isolate pulse when it is down.
dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings) {
  if (refused(obj, settings, MSG_SETTINGS_INVALID)) return EPHY_BAD_ARG;
  const u32 host = settings->eee_mask;
  t(MSG_SETTINGS, kDebug, name(obj).text, host);
  dev_ephy_status status;
  if (firmware_down(obj, "set_eee_settings", &status)) return status;
  const u32 lpn = ctx(obj)->lpn;
  // The first word carries the translated mask, and execute_cmd is given 5 to match the five data
  // words.
  const u16 data[] = {firmware_mask(host), 0, 0x7A12, 0x047E, 0};
  if ((status = execute_cmd(obj, 5, 0x8009, data)) != EPHY_OK) {
    t(MSG_SETTINGS_FAIL, kError, name(obj).text, host, lpn);
    return status;
  }
  u32 up = 0;
  if (get_link_status(obj, &up) != EPHY_OK) {
    t(MSG_LINK_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  if (up) {
    // The renegotiation's status is returned whether or not it failed.
    if ((status = autoneg(obj)) != EPHY_OK) t(MSG_AUTONEG_FAIL, kError, name(obj).text, host);
    return status;
  }
  // Link down: one isolate pulse makes the PHY take the setting; the port
  // ends isolated only when it was before.
  u16 config = 0;
  if (read(obj, regs::kGlobalConfig, &config) != EPHY_OK) {
    t(MSG_ISOLATE_READ_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  struct Step {
    bool on;
    unsigned fail_msg;
  };
  const Step steps[] = {
      {true, MSG_ISOLATE_ON_FAIL}, {false, MSG_ISOLATE_OFF_FAIL}, {true, MSG_ISOLATE_RESTORE_FAIL}};
  // Example: config 0x8000 runs on, off, on and leaves the port isolated, while config 0 runs on,
  // off and leaves it out of isolation. The first failing step stops the sequence with its own
  // trace.
  const size_t count = (config & 0x8000) ? 3 : 2;
  for (size_t i = 0; i < count; ++i) {
    if ((status = super_isolate(obj, steps[i].on)) != EPHY_OK) {
      t(steps[i].fail_msg, kError, name(obj).text);
      return status;
    }
  }
  return EPHY_OK;
}

}  // namespace bcm84888

// PoE callins of the BCM84888 driver. The PHY firmware switches its PoE mode
// (0x8037) and detects a powered device (0x8036). Nothing sleeps here: a
// switch-off waits out ten status polls, a switch-on a settling time measured
// on the framework's clock, both kept in the port's context; nothing is
// switched while the port is in loopback.
#include "bcm84888.h"

#define BCM84888_POE_MSGS(X)                                                  \
  X(MSG_UPDATE_POSTPONED, "BCM84888: %s update_poe %s postponed in loopback") \
  X(MSG_UPDATE, "BCM84888: %s update_poe %s")                                 \
  X(MSG_UPDATE_FAIL, "BCM84888: %s update_poe %s fail")                       \
  X(MSG_SET_POE, "BCM84888: %s set_poe %s")                                   \
  X(MSG_SET_POE_SKIPPED, "BCM84888: %s set_poe %s skipped")                   \
  X(MSG_SET_POE_DELAYED, "BCM84888: %s set_poe %s delayed")                   \
  X(MSG_SET_POE_FAIL, "BCM84888: %s set_poe %s fail")                         \
  X(MSG_GET_POE, "BCM84888: %s get_poe_status")                               \
  X(MSG_GET_POE_UPDATE, "BCM84888: %s get_poe_status update %s %s")           \
  X(MSG_GET_POE_WAITING, "BCM84888: %s get_poe_status PoE waiting...")        \
  X(MSG_GET_POE_WAIT_ENDED, "BCM84888: %s get_poe_status PoE wait ended")     \
  X(MSG_DETECT_FAIL, "BCM84888: %s get_poe_status detect fail")               \
  X(MSG_RETRY_FAIL, "BCM84888: %s get_poe_status retry fail")                 \
  X(MSG_THRESH_FAIL, "BCM84888: %s get_poe_status 10BT thresh fail")          \
  X(MSG_DETECTED, "BCM84888: %s get_poe_status %s")                           \
  X(MSG_FIX, "BCM84888: %s fix_10bt_thresh")                                  \
  X(MSG_FIX_READ_FAIL, "BCM84888: %s fix_10bt_thesh read fail")               \
  X(MSG_FIX_WRITE_FAIL, "BCM84888: %s fix_10bt_thesh write fail")             \
  X(MSG_FIX_SET, "BCM84888: %s fix_10bt_thresh set")                          \
  X(MSG_FIX_SIG_SET, "BCM84888: %s fix_10bt_thresh sig set")                  \
  X(MSG_FIX_MDIX_SIG_SET, "BCM84888: %s fix_10bt_thresh mdix sig set")        \
  X(MSG_HYSTERESIS, "BCM84888: %s set_poe_status_drop_hysterisis ignore")
VTLOG_MESSAGES(bcm84888_poe_msgs, BCM84888_POE_MSGS)

namespace bcm84888 {

namespace {

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_poe_msgs, msg, level, args...);
}

constexpr u16 kPolls = 10;           // status polls before a switch-off is applied
constexpr u64 kSettlingTime = 1000;  // dev_elapsed_time64 units after a switch-on
constexpr u32 kDetectAttempts = 10;
constexpr u16 kNoAnswer = 0xFFFF;

constexpr Reg kCmdData1{kDevVendor, 0x4038, "CMD_DATA1"};
constexpr Reg kCmdData2{kDevVendor, 0x4039, "CMD_DATA2"};
constexpr Reg kCmdData3{kDevVendor, 0x403A, "CMD_DATA3"};
constexpr Reg kCmdData4{kDevVendor, 0x403B, "CMD_DATA4"};
constexpr Reg kCmdData5{kDevVendor, 0x403C, "CMD_DATA5"};
constexpr Reg kSigDet{1, 0xE14B, "SIG_DET_REG"};
constexpr Reg kSigDetMdix{1, 0xE54B, "SIG_DET_MDIX_REG"};

// Sets bits 1..0 of a signal-detect register unless both are set; false on a failed access.
bool set_sig_det(dev_ephy_obj* obj, const Reg& reg, unsigned msg) {
  u16 v = 0;
  if (read(obj, reg, &v) != EPHY_OK) return false;
  if ((v & 3) == 3) return true;
  if (write(obj, reg, static_cast<u16>(v | 3)) != EPHY_OK) return false;
  t(msg, kDebug, name(obj).text);
  return true;
}

// The 10BASE-T threshold parameter loses bit 7, both signal-detect registers
// gain bits 1..0; false when a step failed (the rest is then skipped).
bool fix_steps(dev_ephy_obj* obj) {
  const u16 param[] = {0x0018, 0x0001, 0xFFFF, 0x0000};
  if (execute_cmd(obj, 4, 0x8014, param) != EPHY_OK) {
    t(MSG_FIX_READ_FAIL, kError, name(obj).text);
    return false;
  }
  u16 value = 0;
  if (read(obj, kCmdData5, &value) != EPHY_OK) return false;
  if (value & 0x0080) {
    const u16 data[] = {0x0018, 0x0001, 0xFFFF, 0x0000, static_cast<u16>(value & ~0x0080)};
    if (execute_cmd(obj, 5, 0x8015, data) != EPHY_OK) {
      t(MSG_FIX_WRITE_FAIL, kError, name(obj).text);
      return false;
    }
    t(MSG_FIX_SET, kDebug, name(obj).text);
  }
  return set_sig_det(obj, kSigDet, MSG_FIX_SIG_SET) && set_sig_det(obj, kSigDetMdix, MSG_FIX_MDIX_SIG_SET);
}

void fix_10bt_thresh(dev_ephy_obj* obj) {
  t(MSG_FIX, kRegDebug, name(obj).text);
  if (!fix_steps(obj)) t(MSG_THRESH_FAIL, kError, name(obj).text);
}

// What a detection found.
enum class Detect { kReport, kDone, kFailed };

// Runs the detection; kReport leaves the answer in *found, kDone means the
// callin answers 0 now, kFailed that it answers *status.
Detect detect(dev_ephy_obj* obj, u32* found, dev_ephy_status* status) {
  bcm84888_context* c = ctx(obj);
  for (u32 attempt = 0; attempt < kDetectAttempts; ++attempt) {
    if ((*status = execute_cmd(obj, 0, 0x8036, nullptr)) != EPHY_OK) {
      t(MSG_DETECT_FAIL, kError, name(obj).text);
      return Detect::kFailed;
    }
    u16 v = 0;
    *status = EPHY_FAIL;
    if (attempt == 0) {
      if (read(obj, kCmdData1, &v) != EPHY_OK) return Detect::kFailed;
      if (v != 1) {
        if (c->poe_detected) {
          c->poe_detected = 0;
          t(MSG_DETECTED, kNotice, name(obj).text, "non-PoE");
        }
        return Detect::kDone;
      }
    }
    if (read(obj, kCmdData2, &v) != EPHY_OK) return Detect::kFailed;
    if (v == kNoAnswer) continue;
    *found = 0;
    if (v != 1) return Detect::kReport;
    if (read(obj, kCmdData3, &v) != EPHY_OK) return Detect::kFailed;
    if (v == 1) {
      fix_10bt_thresh(obj);
      return Detect::kReport;
    }
    if (read(obj, kCmdData4, &v) != EPHY_OK) return Detect::kFailed;
    *found = v == 1 ? 1 : 0;
    return Detect::kReport;
  }
  t(MSG_RETRY_FAIL, kError, name(obj).text);
  *status = EPHY_FAIL;
  return Detect::kFailed;
}

}  // namespace

dev_ephy_status update_poe(dev_ephy_obj* obj, u32 on) {
  bcm84888_context* c = ctx(obj);
  if (c->loopback) {
    // Retried every ten polls until loopback ends.
    t(MSG_UPDATE_POSTPONED, kNotice, name(obj).text, on_off(on));
    c->poe_delay = kPolls;
    return EPHY_OK;
  }
  t(MSG_UPDATE, kDebug, name(obj).text, on_off(on));
  static const u16 kOn[] = {1, 1, 1, 0};
  static const u16 kOff[] = {0};
  dev_ephy_status result = on ? execute_cmd(obj, 4, 0x8037, kOn) : execute_cmd(obj, 1, 0x8037, kOff);
  if (result != EPHY_OK) {
    t(MSG_UPDATE_FAIL, kError, name(obj).text, on_off(on));
  } else {
    c->poe_state = on;
    // A zero time stamp means "no settling wait": a switch-on at time 0 still gets one.
    if (on) {
      const u64 now = dev_get_timestamp();
      c->poe_on_time = now ? now : 1;
    }
  }
  // Autoneg restarts whatever the command did.
  if (modify(obj, regs::kControl, 0x0200, 0x0200) != EPHY_OK) return EPHY_FAIL;
  return result;
}

dev_ephy_status set_poe(dev_ephy_obj* obj, u32 on) {
  if (bad_object(obj, "set_poe")) return EPHY_BAD_ARG;
  t(MSG_SET_POE, kDebug, name(obj).text, on_off(on));
  dev_ephy_status status;
  if (firmware_down(obj, "set_poe", &status)) return status;
  bcm84888_context* c = ctx(obj);
  c->poe_request = on;
  if (on == c->poe_state) {
    t(MSG_SET_POE_SKIPPED, kDebug, name(obj).text, on_off(on));
    c->poe_delay = 0;
    return EPHY_OK;
  }
  if (!on) {
    // Applied by the tenth status poll from now.
    t(MSG_SET_POE_DELAYED, kDebug, name(obj).text, on_off(on));
    c->poe_delay = kPolls;
    return EPHY_OK;
  }
  status = update_poe(obj, on);
  if (status != EPHY_OK) t(MSG_SET_POE_FAIL, kError, name(obj).text, on_off(on));
  return status;
}

dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* detected) {
  if (bad_object(obj, "get_poe_status")) return EPHY_BAD_ARG;
  t(MSG_GET_POE, kRegDebug, name(obj).text);
  if (bad_output(obj, detected, "get_poe_status")) return EPHY_BAD_ARG;
  *detected = 0;
  dev_ephy_status status;
  if (firmware_down(obj, "get_poe_status", &status)) return status;
  bcm84888_context* c = ctx(obj);
  if (c->poe_delay) --c->poe_delay;
  if (c->poe_state != c->poe_request && c->poe_delay == 0) {
    status = update_poe(obj, c->poe_request);
    t(MSG_GET_POE_UPDATE, kDebug, name(obj).text, on_off(c->poe_request), status == EPHY_OK ? "ok" : "fail");
  }
  if (c->poe_on_time) {
    if (dev_elapsed_time64(c->poe_on_time) <= kSettlingTime) {
      t(MSG_GET_POE_WAITING, kDebug, name(obj).text);
      return EPHY_OK;
    }
    t(MSG_GET_POE_WAIT_ENDED, kDebug, name(obj).text);
    c->poe_on_time = 0;
  }
  u32 found = 0;
  if (c->poe_delay) {
    found = c->poe_detected;
  } else if (c->poe_state) {
    switch (detect(obj, &found, &status)) {
      case Detect::kReport:
        break;
      case Detect::kDone:
        return EPHY_OK;
      case Detect::kFailed:
        return status;
    }
  }
  *detected = found;
  if (found != c->poe_detected) {
    c->poe_detected = found;
    t(MSG_DETECTED, kNotice, name(obj).text, found ? "PoE" : "non-PoE");
  }
  return EPHY_OK;
}

dev_ephy_status set_poe_status_drop_hysterisis(dev_ephy_obj* obj, u32) {
  if (bad_object(obj, "set_poe_status_drop_hysterisis")) return EPHY_BAD_ARG;
  t(MSG_HYSTERESIS, kDebug, name(obj).text);
  return EPHY_OK;
}

}  // namespace bcm84888

// The 88E1780 feature dispatch: both id tables, the capability answers, the
// page-3 debug read, PRBS, the show text and the small set features.
#include <atomic>

#include "mrvl1780.h"
#include "ztime.h"

#define MRVL1780_FEATURE_MSGS(X)                                       \
  X(MSG_NOT_SUPPORTED, "%s: Feature not supported %d")                 \
  X(MSG_DEBUG_LOG, "%s:lpn = %d Reg val=0x%04X(%d)")                   \
  X(MSG_PRBS_SET, "in %s() prbs_set")                                  \
  X(MSG_PRBS_CHECK, "in %s() prbs_check")                              \
  X(MSG_PRBS_PATTERN, "***ERR:%s, pattern 0x%x is not support.\n")     \
  X(MSG_RX_SDT, "WRITE RX SDT value 0x%x")                             \
  X(MSG_XTALK_NO_CONTEXT, "SET_XTALK_WA: dev_ephy->drv_context NULL.") \
  X(MSG_XTALK, "SET_XTALK_WA: NRVN PD XTALK Disable %d\n")
VTLOG_MESSAGES(mrvl1780_feature_msgs, MRVL1780_FEATURE_MSGS)

namespace mrvl1780 {

namespace {

// Sends a message code, a level and arguments to trace_xcvr with this file's message table.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(mrvl1780_feature_msgs, msg, level, args...);
}

// The function name printed by the %s in the PRBS traces.
constexpr const char* kPrbsFn = "mrvl1780_prbs";

constexpr Reg kPageAddr{3, 16, "MARVELL88E1780_PAGE_ADDR_REG"};
constexpr Reg kPrbsControl{30, 23, "MRVL1780_PRBS_CTRL_REG"};
// Same page and register as kPrbsControl under a different name; prbs reads through kPrbsControl
// and writes through this one.
constexpr Reg kPrbsControlWrite{30, 23, "Reg 23 page 30"};
constexpr Reg kPrbsErrLow{30, 24, "MRVL1780_PRBS_ERR_CNT_LSB_REG"};
constexpr Reg kPrbsErrHigh{30, 25, "MRVL1780_PRBS_ERR_CNT_MSB_REG"};
constexpr Reg kCuControl3{0, 26, "MRVL1780_CU_SPEC_CNTRL_REGISTER_3"};
// eee_ctrl ORs bit 0 of this register.
constexpr Reg kEeeControl1{18, 0, "MRVL1780_EEE_CNTRL_1_REG"};
// set_rx_sdt writes the whole register with one of two values.
constexpr Reg kSdtGain{252, 1, "SDT GAIN Reg 1"};

// Successful reads of the debug-log feature, one count for the whole driver.
std::atomic<u16> g_debug_reads{0};

// A null object or a missing driver context makes the dispatch fail at once.
bool usable(const dev_ephy_obj* obj) { return obj && ctx(obj); }

// Any id without a case ends here and is traced at debug level.
dev_ephy_status not_supported(u32 id) {
  t(MSG_NOT_SUPPORTED, kDebug, kChip, id);
  return EPHY_NOT_SUPPORTED;
}

dev_ephy_status debug_log(dev_ephy_obj* obj) {
  u16 v = 0;
  if (read(obj, kPageAddr, &v) != EPHY_OK) return EPHY_FAIL;
  // fetch_add returns the earlier value, so +1 counts this read. The u16 count wraps to 0 after
  // 65535.
  const u16 count = static_cast<u16>(g_debug_reads.fetch_add(1) + 1);
  // The register value is passed twice and printed in both hex and decimal.
  t(MSG_DEBUG_LOG, kDebug, kChip, u32{count}, u32{v}, u32{v});
  return EPHY_OK;
}

// PRBS on page 30: the checker read first when asked, then the generator and
// checker enables and the pattern. A failed access ends it with 0.
constexpr u16 kPrbsGenerator = 0x0001;
constexpr u16 kPrbsChecker = 0x0002;
constexpr u16 kPrbsPatternField = 0x000C;
constexpr u16 kPrbsCounterReset = 0x0010;
constexpr u16 kPrbsInvert = 0x0040;  // set for even pattern codes
// Bit 8 of the PRBS control register, read as the checker's lock state.
constexpr u16 kPrbsLocked = 0x0100;
// A 100 ms wait after the pattern write, before the checker's counters are reset.
constexpr u32 kPrbsSettleUs = 100000;

void prbs_check(dev_ephy_obj* obj, u32* result) {
  t(MSG_PRBS_CHECK, kNotice, kPrbsFn);
  u16 control = 0;
  if (read(obj, kPrbsControl, &control) != EPHY_OK) return;
  // The answer is 1 when unlocked, 0 when locked with both error words zero, and 2 when locked
  // with any errors. A failed read returns before the host's word is written.
  u32 answer = 1;  // checker not locked
  if (control & kPrbsLocked) {
    u16 low = 0, high = 0;
    if (read(obj, kPrbsErrLow, &low) != EPHY_OK || read(obj, kPrbsErrHigh, &high) != EPHY_OK) return;
    answer = (low || high) ? 2 : 0;
  }
  // The host's result word; a request without one is configured all the same.
  if (result) *result = answer;
}

dev_ephy_status prbs(dev_ephy_obj* obj, const ephy_prbs_req* req) {
  t(MSG_PRBS_SET, kNotice, kPrbsFn);
  // The check reads the checker state left by earlier requests, before this request reconfigures
  // it.
  if (req->check) prbs_check(obj, req->result);
  u16 v = 0;
  if (read(obj, kPrbsControl, &v) != EPHY_OK) return EPHY_OK;
  // Mode 0 is generator only, 1 is checker only and 2 is both. Any other mode changes neither the
  // enables nor the invert bit.
  const bool generator = req->mode == 0 || req->mode == 2;
  const bool checker = req->mode == 1 || req->mode == 2;
  auto set_bit = [&v](u16 bit, bool on) { v = static_cast<u16>(on ? v | bit : v & ~bit); };
  if (generator) set_bit(kPrbsGenerator, req->enable != 0);
  if (checker) set_bit(kPrbsChecker, req->enable != 0);
  // Pattern 2 sets the invert bit and pattern 3 clears it.
  if (generator || checker) set_bit(kPrbsInvert, !(req->pattern & 1));
  // A pattern above 3 stops after the trace without writing, so the enable changes computed above
  // are dropped too.
  if (req->pattern > 3) {
    t(MSG_PRBS_PATTERN, kNotice, kPrbsFn, req->pattern);
    return EPHY_OK;
  }
  // The pattern goes into bits 2 and 3; for example, pattern 3 gives 0x000C.
  const u16 field = static_cast<u16>(req->pattern << 2);
  if (write(obj, kPrbsControlWrite, static_cast<u16>((v & ~kPrbsPatternField) | field)) != EPHY_OK)
    return EPHY_OK;
  zt_usleep(kPrbsSettleUs);
  if (checker) {
    if (read(obj, kPrbsControl, &v) != EPHY_OK) return EPHY_OK;
    // The register is read again after the wait, so the counter-reset bit is ORed onto its current
    // value.
    write(obj, kPrbsControlWrite, static_cast<u16>(v | kPrbsCounterReset));
  }
  return EPHY_OK;
}

// The configuration and status text through the host's print callback.
dev_ephy_status show(dev_ephy_obj* obj, ephy_show_req* req) {
  // Without a print callback, the call fails before any register read.
  if (!req->print) return EPHY_FAIL;
  auto line = [req](const char* label, const char* value) { ephy::show_line(req, label, value); };
  req->print(req, "\n\nPhy Configuration :\n");
  req->print(req, "------------------\n");
  u16 control = 0, status = 0;
  if (read(obj, regs::kMiiControl, &control) != EPHY_OK || read(obj, regs::kCuStatus1, &status) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // From the control register: bit 11 power-down, bit 12 autonegotiation, bit 14 loopback, bit 9
  // restart.
  line("Power-Down      : ", (control & 0x0800) ? "Yes" : "No");
  line("AutoNeg         : ", (control & 0x1000) ? "Enabled" : "Disabled");
  // Duplex prints only when status bit 11 is set; bit 13 then selects Full.
  if (status & 0x0800) line("Duplex          : ", (status & 0x2000) ? "Full" : "Half");
  line("Loopback        : ", (control & 0x4000) ? "Enabled" : "Disabled");
  line("Autoneg Restart : ", (control & 0x0200) ? "In progress" : "Complete");
  if (read(obj, regs::kMiiControl, &control) != EPHY_OK) return EPHY_FAIL;
  static const char* const kSpeedSelect[] = {"10BASE-T", "100BASE-TX", "1000BASE-T", "Reserved"};
  // Control bit 6 gives index bit 1 and bit 13 gives index bit 0. For example, 0x0040 prints
  // 1000BASE-T and 0x2040 prints Reserved.
  req->print(req, "\nSpeed      : %s", kSpeedSelect[((control >> 5) & 2) | ((control >> 13) & 1)]);
  line("Advt 1000BASE-T-EEE : ", "No");
  line("Advt 100BASE-TX-EEE : ", "No");
  // Passes the link, autonegotiation and speed getters and the speed formatter for the shared
  // status lines.
  ephy::show_status(obj, req, {get_link_status, get_autoneg, get_speed, dev_ephy_speed_to_str});
  u16 specific = 0;
  if (read(obj, regs::kCuControl1, &specific) != EPHY_OK) return EPHY_FAIL;
  // Bit 6 of copper control 1 shows the MDIX state.
  line("MDIX status        : ", (specific & 0x0040) ? "ON" : "OFF");
  return EPHY_OK;
}

dev_ephy_status cu_ctrl3_delay(dev_ephy_obj* obj, u32 code) {
  constexpr u16 kField = 0x0E00;
  u16 v = 0;
  if (read(obj, kCuControl3, &v) != EPHY_OK) return EPHY_FAIL;
  // Code 4 clears only bit 9 and code 3 sets bits 9 to 11. Code 2 writes 0x0A00 into the field,
  // code 1 writes 0x0600, and any other code writes 0x0200.
  if (code == 4) {
    v &= static_cast<u16>(~0x0200);
  } else if (code == 3) {
    v |= kField;
  } else {
    v &= static_cast<u16>(~kField);
    v |= code == 2 ? 0x0A00 : code == 1 ? 0x0600 : 0x0200;
  }
  return write(obj, kCuControl3, v);
}

dev_ephy_status eee_ctrl(dev_ephy_obj* obj, u32 on) {
  // Switched on only: a zero writes the register back as it was.
  return modify(obj, kEeeControl1, 0, on ? 0x0001 : 0);
}

dev_ephy_status xtalk_wa(dev_ephy_obj* obj, u32 disable) {
  if (!ctx(obj)) {
    t(MSG_XTALK_NO_CONTEXT, kError);
    return EPHY_FAIL;
  }
  // The flag is stored in the context before the trace.
  ctx(obj)->xtalk_wa_disable = disable;
  t(MSG_XTALK, kDebug, disable);
  // A nonzero value also writes the SDT gain register with its 0x20B0 value; that write's result
  // isn't returned.
  if (disable) set_rx_sdt(obj, 0);
  return EPHY_OK;
}

dev_ephy_status mac_an(dev_ephy_obj* obj, u32 value) {
  // set_feature has already checked the context before this line runs.
  ctx(obj)->mac_autoneg = value;
  dev_printf("MRVL1780: set mac autoneg: %d", value);
  return EPHY_OK;
}

// Copies the first four bytes of data, so the argument needn't be aligned. Every set feature with
// an argument reads it this way.
u32 word(const void* data) {
  u32 v;
  __builtin_memcpy(&v, data, sizeof(v));
  return v;
}

}  // namespace

dev_ephy_status set_rx_sdt(dev_ephy_obj* obj, u32 on) {
  if (!usable(obj)) return EPHY_FAIL;
  // A nonzero on writes 0x2030 and zero writes 0x20B0; the trace follows a successful write only.
  const u16 value = on ? 0x2030 : 0x20B0;
  if (write(obj, kSdtGain, value) != EPHY_OK) return EPHY_FAIL;
  t(MSG_RX_SDT, kDebug, u32{value});
  return EPHY_OK;
}

dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  if (!usable(obj)) return EPHY_FAIL;
  // The eye plot is the only get feature that accepts a null data pointer.
  if (!data && id != getf_eye_plot) return EPHY_FAIL;
  switch (id) {
    case getf_is_tdr_supported:
    case getf_mii_sw_reset_needed:
    case getf_mii_lnk_dwn_notify_needed:
    case getf_reserved_15:
      // These ids answer 1 through ephy::answer, and reserved 39 answers 0.
      return ephy::answer(data, u32{1});
    case getf_reserved_39:
      return ephy::answer(data, u32{0});
    case getf_tdr_result:
      return tdr_result(obj, static_cast<ephy_tdr_result*>(data));
    case getf_get_debug_logs:
      return debug_log(obj);
    case getf_prbs:
      return prbs(obj, static_cast<const ephy_prbs_req*>(data));
    case getf_show_phy:
      return show(obj, static_cast<ephy_show_req*>(data));
    case getf_eye_plot:
      return eye_plot(obj);
    case getf_tap_setting:
      return tap_setting(static_cast<ephy_tap_req*>(data));
    default:
      return not_supported(id);
  }
}

dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  // Every set feature needs data, including the cable test, which doesn't read it.
  if (!usable(obj) || !data) return EPHY_FAIL;
  switch (id) {
    case setf_tdr_test:
      return tdr_test(obj);
    case setf_cu_ctrl3_delay:
      return cu_ctrl3_delay(obj, word(data));
    case setf_eee_ctrl:
      return eee_ctrl(obj, word(data));
    case setf_rx_sdt:
      return set_rx_sdt(obj, word(data));
    case setf_xtalk_wa:
      return xtalk_wa(obj, word(data));
    case setf_mac_an:
      return mac_an(obj, word(data));
    default:
      return not_supported(id);
  }
}

}  // namespace mrvl1780

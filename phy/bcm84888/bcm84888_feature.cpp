// Feature callins of the BCM84888 driver: the two dispatchers with the ids
// this driver serves, the fixed capability answers, system-side loopback, the
// pair polarity workaround, USXGMII and the printed configuration.
#include "bcm84888.h"

#define BCM84888_FEATURE_MSGS(X)                                              \
  X(MSG_GET_FEATURE_INVALID, "BCM84888: get_feature invalid arg")             \
  X(MSG_SET_FEATURE_INVALID, "BCM84888: set_feature invalid arg")             \
  X(MSG_GET_FEATURE, "BCM84888: %s get_feature %d")                           \
  X(MSG_SET_FEATURE, "BCM84888: %s set_feature %d")                           \
  X(MSG_GET_UNSUPPORTED, "BCM84888: %s get_feature %d unsupported")           \
  X(MSG_SET_UNSUPPORTED, "BCM84888: %s set_feature %d unsupported")           \
  X(MSG_GET_FAILED, "BCM84888: %s get_feature %d failed %d")                  \
  X(MSG_SET_FAILED, "BCM84888: %s set_feature %d failed %d")                  \
  X(MSG_FEATURE, "BCM84888: %s %s")                                           \
  X(MSG_FEATURE_ON_OFF, "BCM84888: %s %s %s")                                 \
  X(MSG_NOT_IMPLEMENT, "BCM84888: %s %s not implement")                       \
  X(MSG_IGNORE, "BCM84888: %s %s ignore")                                     \
  X(MSG_SELECT_MAC_FAIL, "BCM84888: %s setf_line_loopback select MAC fail")   \
  X(MSG_SELECT_LINE_FAIL, "BCM84888: %s setf_line_loopback select LINE fail") \
  X(MSG_POLARITY_FAIL, "BCM84888: %s setf_polarity_workaround %s fail")
VTLOG_MESSAGES(bcm84888_feature_msgs, BCM84888_FEATURE_MSGS)

namespace bcm84888 {

namespace {

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_feature_msgs, msg, level, args...);
}

// Ids that answer a fixed word without touching the chip.
dev_ephy_status fixed_answer(dev_ephy_obj* obj, const char* feature, u32 answer, dev_ephy_status result,
                             void* arg) {
  // Traces before the argument check so every call is logged. A NOT_SUPPORTED id still stores its
  // word, so getf_get_debug_logs writes 0 and then returns EPHY_NOT_SUPPORTED.
  t(MSG_FEATURE, kDebug, name(obj).text, feature);
  if (bad_output(obj, arg, feature)) return EPHY_BAD_ARG;
  if (result == EPHY_NOT_SUPPORTED) t(MSG_NOT_IMPLEMENT, kDebug, name(obj).text, feature);
  *static_cast<u32*>(arg) = answer;
  return result;
}

// The on/off settings: the flag must be there (answer 2 otherwise), then the
// entry trace with "ON"/"OFF" and the firmware check.
bool on_off_entry(dev_ephy_obj* obj, const char* feature, const void* arg, u32* on, dev_ephy_status* status) {
  // A missing argument fails with EPHY_BAD_ARG before any trace or firmware check.
  if (bad_output(obj, arg, feature)) {
    *status = EPHY_BAD_ARG;
    return false;
  }
  *on = *static_cast<const u32*>(arg);
  // The flag is read before the firmware check, so the trace shows the requested state even when
  // the firmware is down.
  t(MSG_FEATURE_ON_OFF, kDebug, name(obj).text, feature, on_off(*on));
  return !firmware_down(obj, feature, status);
}

constexpr Reg kXfiControl{3, 0x0000, "XFI_CONTROL_REG"};

// Switches register access to the MAC side, sets or clears bit 14 of XFI control, then switches
// back to the line side. Any nonzero flag enables.
dev_ephy_status line_loopback(dev_ephy_obj* obj, void* arg) {
  u32 on = 0;
  dev_ephy_status status;
  if (!on_off_entry(obj, "setf_line_loopback", arg, &on, &status)) return status;
  if ((status = select(obj, true)) != EPHY_OK) {
    t(MSG_SELECT_MAC_FAIL, kError, name(obj).text);
    return status;
  }
  // Only bit 14 changes; the other XFI control bits keep their values.
  if (modify(obj, kXfiControl, 0x4000, on ? 0x4000 : 0) != EPHY_OK) return EPHY_FAIL;
  if ((status = select(obj, false)) != EPHY_OK) {
    t(MSG_SELECT_LINE_FAIL, kError, name(obj).text);
    return status;
  }
  return EPHY_OK;
}

dev_ephy_status polarity_workaround(dev_ephy_obj* obj, void* arg) {
  u32 on = 0;
  dev_ephy_status status;
  if (!on_off_entry(obj, "setf_polarity_workaround", arg, &on, &status)) return status;
  // After a warm init the command is skipped and success is returned.
  if (obj->warm_init_done) return EPHY_OK;
  // Which PHY of the pair this is, and its partner.
  const ephy_port_desc* desc = ephy::port_desc(obj);
  // Without a port descriptor the PHY is treated as even.
  const u16 odd = desc ? static_cast<u16>(desc->phy_addr & 1) : 0;
  // Example: with on, phy_addr 5 sends {1, 0, 0} and phy_addr 4 sends {0, 1, 0}; off sends {0, 0,
  // 0} for either.
  const u16 data[] = {on ? odd : u16{0}, on ? static_cast<u16>(odd ^ 1) : u16{0}, 0};
  // The count 3 matches the three data words; a failure is traced with the requested state and
  // returned.
  if ((status = execute_cmd(obj, 3, 0x802E, data)) != EPHY_OK) {
    t(MSG_POLARITY_FAIL, kError, name(obj).text, on_off(on));
  }
  return status;
}

dev_ephy_status usxgmii(dev_ephy_obj* obj, void* arg) {
  if (bad_output(obj, arg, "setf_enable_usxgmii")) return EPHY_BAD_ARG;
  // Any nonzero value enables.
  const u32 on = *static_cast<const u32*>(arg);
  // enable_usxgmii makes the entry trace itself once the firmware runs.
  if (ctx(obj)->ucode_status == 0) return enable_usxgmii(obj, on != 0);
  t(MSG_FEATURE_ON_OFF, kDebug, name(obj).text, "setf_enable_usxgmii", on_off(on));
  // Starts as EPHY_FAIL, so the callin fails unless firmware_down stores another status.
  dev_ephy_status status = EPHY_FAIL;
  firmware_down(obj, "setf_enable_usxgmii", &status);
  return status;
}

// The printed configuration and status.
dev_ephy_status show_phy(dev_ephy_obj* obj, ephy_show_req* req) {
  // Without a print callback nothing can be shown, so the call fails before any register read.
  if (!req || !req->print) return EPHY_FAIL;
  auto line = [req](const char* label, const char* value) { ephy::show_line(req, label, value); };
  req->print(req, "\n\nPhy Configuration :\n");
  req->print(req, "------------------\n");
  u16 an = 0, ana = 0, control = 0;
  // A failed read returns EPHY_FAIL after whatever lines were already printed.
  if (read(obj, regs::kAnControl, &an) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::kAdvert, &ana) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, regs::kControl, &control) != EPHY_OK) return EPHY_FAIL;
  line("AutoNeg         : ", (an & 0x1000) ? "Enabled" : "Disabled");
  line("Duplex          : ", (ana & 0x0080) ? "Half" : "Full");
  line("Loopback        : ", (control & 0x4000) ? "Enabled" : "Disabled");
  line("Autoneg Restart : ", (an & 0x0200) ? "In progress" : "Complete");
  Advert a{};
  if (read_advert(obj, &a) != EPHY_OK) return EPHY_FAIL;
  // The first advertised speed in this order names the line (2.5G prints as "25GBASE-T").
  struct SpeedLine {
    // A reference into a, so the table tests the values read_advert just filled in.
    const u16& reg;
    u16 bits;
    const char* text;
  };
  // Example: a port advertising both 100BASE-TX and 10GBASE-T matches the first row and prints
  // 100BASE-TX. If no row matches, no speed line is printed.
  const SpeedLine speeds[] = {
      {a.ana, 0x0180, "\nSpeed      : 100BASE-TX"}, {a.ctrl, 0x0200, "\nSpeed      : 1000BASE-T"},
      {a.ext, 0x0080, "\nSpeed      : 25GBASE-T"},  {a.ext, 0x0100, "\nSpeed      : 5GBASE-T"},
      {a.ext, 0x1000, "\nSpeed      : 10GBASE-T"},
  };
  for (const SpeedLine& s : speeds) {
    if ((s.reg & s.bits) == s.bits) {
      req->print(req, s.text);
      break;
    }
  }
  // The callins' answers are printed as they left them, whatever they returned.
  // The power line prints the callin's answer the other way round: 1
  // (powered) shows "Down", 0 (super isolate, or no answer) "Up".
  u32 powered = 0;
  get_phy_power_status(obj, &powered);
  line("Tx/Rx Power  : ", powered ? "Down" : "Up");
  // Link status, autoneg and speed are printed by the shared helper using this driver's callins
  // and speed-to-text function.
  ephy::show_status(obj, req, {get_link_status, get_autoneg, get_speed, bcm84888_dev_ephy_speed_to_str});
  u16 ext = 0;
  if (read(obj, regs::kPhyExtControl, &ext) != EPHY_OK) return EPHY_FAIL;
  // Bit 14 set prints OFF, clear prints ON.
  line("MDIX status        : ", (ext & 0x4000) ? "OFF" : "ON");
  return EPHY_OK;
}

// Accepts the setting without touching the chip and reports success.
dev_ephy_status ignored(dev_ephy_obj* obj, const char* feature) {
  t(MSG_IGNORE, kDebug, name(obj).text, feature);
  return EPHY_OK;
}

// One dispatch row: a callin id and the function serving it, called with the host's untyped
// argument.
struct Feature {
  u32 id;
  dev_ephy_status (*run)(dev_ephy_obj* obj, void* arg);
};

// The lambda passes the id's own name (via #id) to fixed_answer for its traces, together with the
// fixed word and the status to return.
#define FIXED(id, answer, result)                                                        \
  {                                                                                      \
    id, [](dev_ephy_obj* o, void* a) { return fixed_answer(o, #id, answer, result, a); } \
  }

// Rows running real code cast the untyped argument to the type their handler reads.
const Feature kGetFeatures[] = {
    FIXED(getf_is_tdr_supported, 1, EPHY_OK),
    FIXED(getf_mii_sw_reset_needed, 0, EPHY_OK),
    FIXED(getf_mii_lnk_dwn_notify_needed, 0, EPHY_OK),
    FIXED(getf_post_config_dwld_required, 0, EPHY_OK),
    FIXED(getf_reset_config_dwld_required, 0, EPHY_OK),
    FIXED(getf_sec_ucode_dwld_not_needed, 1, EPHY_OK),
    FIXED(getf_get_debug_logs, 0, EPHY_NOT_SUPPORTED),
    FIXED(getf_is_active_monitoring_suported, 1, EPHY_OK),
    {getf_tdr_result,
     [](dev_ephy_obj* o, void* a) { return tdr_result(o, static_cast<ephy_tdr_result*>(a)); }},
    {getf_verify_ucode_dwld,
     [](dev_ephy_obj* o, void* a) { return verify_ucode_dwld(o, static_cast<u32*>(a)); }},
    {getf_link_energy_status,
     [](dev_ephy_obj* o, void* a) { return link_energy_status(o, static_cast<u32*>(a)); }},
    {getf_show_phy, [](dev_ephy_obj* o, void* a) { return show_phy(o, static_cast<ephy_show_req*>(a)); }},
    {getf_reserved_142,
     [](dev_ephy_obj*, void* a) {
       // The host's byte; refused rather than written through null.
       if (!a) return u32{EPHY_BAD_ARG};
       *static_cast<u8*>(a) = 0;
       return u32{EPHY_OK};
     }},
};

// Handlers that need no argument ignore the pointer.
const Feature kSetFeatures[] = {
    {setf_tdr_test, [](dev_ephy_obj* o, void*) { return tdr_test(o); }},
    {setf_line_loopback, line_loopback},
    {setf_module_setf_power_state,
     [](dev_ephy_obj* o, void*) { return ignored(o, "setf_module_setf_power_state"); }},
    {setf_xover_loopback, [](dev_ephy_obj* o, void*) { return ignored(o, "setf_xover_loopback"); }},
    {setf_polarity_workaround, polarity_workaround},
    {setf_config_dwld_ucode, [](dev_ephy_obj* o, void*) { return config_dwld_ucode(o); }},
    {setf_dwld_ucode, [](dev_ephy_obj* o, void*) { return dwld_ucode(o); }},
    {setf_enable_usxgmii, usxgmii},
    {setf_enable_active_monitoring,
     [](dev_ephy_obj* o, void* a) { return enable_active_monitoring(o, static_cast<ephy_active_mon*>(a)); }},
    {setf_reset_active_monitoring, [](dev_ephy_obj* o, void*) { return reset_active_monitoring(o); }},
    {setf_select_ucode_image,
     [](dev_ephy_obj* o, void* a) { return select_ucode_image(o, static_cast<const u32*>(a)); }},
    {setf_reserved_141, [](dev_ephy_obj*, void*) { return u32{EPHY_OK}; }},
};
#undef FIXED

// The four trace ids for one direction, so get and set share dispatch with their own messages.
struct Dispatcher {
  unsigned invalid_msg, entry_msg, unsupported_msg, failed_msg;
};
constexpr Dispatcher kGet{MSG_GET_FEATURE_INVALID, MSG_GET_FEATURE, MSG_GET_UNSUPPORTED, MSG_GET_FAILED};
constexpr Dispatcher kSet{MSG_SET_FEATURE_INVALID, MSG_SET_FEATURE, MSG_SET_UNSUPPORTED, MSG_SET_FAILED};

template <size_t N>
dev_ephy_status dispatch(const Dispatcher& d, const Feature (&table)[N], dev_ephy_obj* obj, u32 id,
                         void* arg) {
  // Checked here so that every handler runs with a non-null obj and drv_context.
  if (!obj || !obj->drv_context) {
    t(d.invalid_msg, kError);
    return EPHY_BAD_ARG;
  }
  t(d.entry_msg, kRegDebug, name(obj).text, id);
  const Feature* feature = nullptr;
  // The scan has no break, so with a duplicated id the last row wins; each call searches the table
  // linearly.
  for (const Feature& f : table) {
    if (f.id == id) feature = &f;
  }
  if (!feature) {
    t(d.unsupported_msg, kDebug, name(obj).text, id);
    return EPHY_NOT_SUPPORTED;
  }
  const dev_ephy_status status = feature->run(obj, arg);
  // A NOT_SUPPORTED handler result, such as getf_get_debug_logs, is returned without the failure
  // trace.
  if (status != EPHY_OK && status != EPHY_NOT_SUPPORTED) t(d.failed_msg, kError, name(obj).text, id, status);
  return status;
}

}  // namespace

// Serves get ids from kGetFeatures; unknown ids return EPHY_NOT_SUPPORTED.
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  return dispatch(kGet, kGetFeatures, obj, id, data);
}

// Serves set ids from kSetFeatures; unknown ids return EPHY_NOT_SUPPORTED.
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  return dispatch(kSet, kSetFeatures, obj, id, data);
}

}  // namespace bcm84888

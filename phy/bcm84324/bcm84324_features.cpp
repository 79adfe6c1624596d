// The two feature callins: get_feature and set_feature dispatch on the
// feature id to the download steps, module update, loopbacks, PRBS, 40G mode,
// the eye scan and the fixed answers.
#include <cstring>

#include "bcm84324.h"

// Dispatches the two feature callins on the feature id: get answers fixed values, autoneg state,
// microcode checks, PRBS, remote loopback, eye scan and the receive alarm, while set drives module
// update, loopbacks, module power, post config, microcode download, 40G mode, alarm clear and the
// repeater command. Module update classifies the type code into the SFP, QSFP or record-decided
// class and falls back to a 1G repeater bring-up for any other code. PRBS and remote loopback
// arrive as get ids carrying a command record and always return OK, whatever the hardware did.
// Unknown get ids return EPHY_NOT_SUPPORTED, while unknown set ids return EPHY_OK.
#define BCM84324_FEATURE_MSGS(X)                                                       \
  X(MSG_GET_ENTERED, "%s:Entered get feature")                                         \
  X(MSG_SET_ENTERED, "%s:Entered set feature:%d")                                      \
  X(MSG_MAC_AN, "%s:MAC AN Status :%d ")                                               \
  X(MSG_UPDATE, "%s:Entered handle module update, module_type = %d, dev_ephy is 0x%p") \
  X(MSG_UPDATE_IDX, "%s pd_serdes_idx %d\n")                                           \
  X(MSG_CALL_SFP, "\n %s: calling sfp_plus_init")                                      \
  X(MSG_CALL_QSFP, "\n %s: calling qsfp_plus_init, mod_type%d")                        \
  X(MSG_UPDATE_NO_CONTEXT, "%s: context is NULL")                                      \
  X(MSG_UNKNOWN_TYPE, "\n %s: uknown module type %d")                                  \
  X(MSG_SFP_INIT, "%s:Entered sfp init module_type %d")                                \
  X(MSG_SFP_POWER_FAILED, "%s: Failed to enable sfp pwr")                              \
  X(MSG_REPEATER_FAILED, "Failed to set 1G repeater")                                  \
  X(MSG_LINE_LOOPBACK, "%s:Entered line loopback")                                     \
  X(MSG_EMPHASIS, "%s: entered adjust txemphasis")                                     \
  X(MSG_EMPHASIS_10G, "%s:10G_SFP")                                                    \
  X(MSG_EMPHASIS_DEFAULT, "%s:default case")                                           \
  X(MSG_40G_MODE, "%s: 40G mode request %d")                                           \
  X(MSG_PRBS_LATENCY, " ERR: %s PRBS can't work in Latency mode")                      \
  X(MSG_PRBS_31, " %s PRBS 31 set in PHY ")                                            \
  X(MSG_PRBS_7, " %s PRBS 7 set in PHY ")                                              \
  X(MSG_PRBS_INVALID, "Invalid PRBS option %d")                                        \
  X(MSG_PRBS_OFF, "%s PRBS disable in PHY ")
VTLOG_MESSAGES(bcm84324_feature_msgs, BCM84324_FEATURE_MSGS)

namespace bcm84324 {

namespace {

// Binds this file's traces to the bcm84324_feature_msgs table built above.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_feature_msgs, msg, level, args...);
}

constexpr Reg kPmdControl{1, 0x0000, "PMD_CONTROL_REG"};
constexpr Reg kC841{1, 0xC841, "0xC841"};
constexpr Reg kPrbsControl{1, 0xD0E1, "0xD0E1"};
constexpr Reg kD118{1, 0xD118, "0xD118"};
constexpr Reg kD0DA{1, 0xD0DA, "0xD0DA"};
constexpr Reg kD0DB{1, 0xD0DB, "0xD0DB"};
constexpr Reg kGpReg0{1, 0xCA18, "GP_REG_0"};
constexpr Reg kPhaseCtrl0{1, 0xD070, "TX_PHASE_INT_CNTRL0"};
constexpr Reg kRemoteLoopback{1, 0xD0E2, "RMT_LOOPBACK_CNTRL"};
constexpr Reg kPhaseCtrl5{1, 0xD075, "TX_PHASE_INT_CNTRL5"};
constexpr Reg kRxAlarmControl{1, 0xC0B1, "0xC0B1"};
constexpr Reg kRxAlarmStatus{1, 0xC0B0, "0xC0B0"};
// Microcontroller command sent both by the repeater bring-up and by the 1G repeater set id.
constexpr u16 kRepeaterCommand = 0x83;

// Module classes by type code.
struct TypeRange {
  u32 first, last;
};
// Bounds are inclusive at both ends; e.g. type 283 matches {283, 283}, while 105 is in no SFP
// range because 100-104 stops at 104.
template <size_t N>
bool in(const TypeRange (&ranges)[N], u32 type) {
  for (const TypeRange& r : ranges) {
    if (type >= r.first && type <= r.last) return true;
  }
  return false;
}
// The SFP and QSFP tables share no code, and the kByRecord codes appear in neither, so
// handle_module_update decides those from the port record alone.
constexpr TypeRange kSfpClass[] = {{100, 104}, {111, 127}, {160, 199}, {228, 229}, {257, 260},
                                   {266, 269}, {278, 279}, {283, 283}, {349, 349}, {361, 361}};
constexpr TypeRange kQsfpClass[] = {{251, 251}, {253, 253}, {255, 256}, {271, 275},
                                    {280, 282}, {284, 284}, {318, 327}};
constexpr TypeRange kByRecord[] = {{254, 254}, {276, 277}};
// A subset of the SFP class that only picks the trace message of the tx-emphasis set id; 100,
// 257-260, 266-269, 278-279, 283 and 349 are SFP but not in it.
constexpr TypeRange k10gSfpSet[] = {{101, 104}, {111, 127}, {160, 199}, {228, 229}, {361, 361}};

// Copies exactly sizeof(T) bytes, so the template argument fixes the reply width the caller's
// buffer must hold; a null buffer drops the answer, but the case still returns OK.
template <typename T>
void answer(void* data, T value) {
  if (data) std::memcpy(data, &value, sizeof(value));
}

// The words at bytes 32 and 36 of the request record of get ids 49 and 50.
struct Command {
  u32 selector;
  u32 enable;
};
// A null record yields selector 0 and enable 0, which PRBS and remote loopback both take as a
// disable request.
Command command_of(const void* data) {
  Command c{};
  if (!data) return c;
  const auto* req = static_cast<const ephy_feat_cmd_req*>(data);
  return {req->param1, req->param2};
}

// Reads a possibly unaligned 32-bit word at the byte offset; null data yields 0, so e.g. a null
// line-loopback request turns the loopback off.
u32 input_word(const void* data, size_t offset = 0) {
  u32 v = 0;
  if (data) std::memcpy(&v, static_cast<const u8*>(data) + offset, sizeof(v));
  return v;
}

// The 1G repeater bring-up of a module type no class lists.
dev_ephy_status repeater_bringup(dev_ephy_obj* obj, u32 type) {
  // Records the type, then, unless warm init already ran, selects the line side, powers the SFP,
  // sends the repeater command, applies tx emphasis and dumps registers, and only after all that
  // sets module_ready. Any failure returns its status with module_ready unchanged.
  bcm84324_context* c = ctx(obj);
  note(MSG_UNKNOWN_TYPE, VTLOG_DEBUG, "bcm84324_handle_module_update", type);
  c->module_type = static_cast<u16>(type);
  note(MSG_SFP_INIT, VTLOG_DEBUG, kChip, type);
  // After warm init the running hardware is left alone: module_type is updated, but no register is
  // touched and module_ready keeps its value.
  if (obj->warm_init_done) return EPHY_OK;
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status status = sfp_power_enable(obj);
  if (status != EPHY_OK) {
    note(MSG_SFP_POWER_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  status = uc_command(obj, kRepeaterCommand);
  if (status != EPHY_OK) {
    note(MSG_REPEATER_FAILED, VTLOG_ERROR);
    return status;
  }
  dev_ephy_apply_tx_emphasis(obj);
  dump_phy_regs(obj);
  c->module_ready = 1;
  return EPHY_OK;
}

// Sets or clears only bit 0 of the PMD control register on the line side, leaving its other bits;
// any nonzero on counts as on.
dev_ephy_status line_loopback(dev_ephy_obj* obj, u32 on) {
  note(MSG_LINE_LOOPBACK, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK ||
      modify(obj, kPmdControl, 0x0001, on ? 0x0001 : 0) != EPHY_OK ||
      select_side(obj, kLineSide) != EPHY_OK) {
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Every path answers 0; a failed access leaves the side select where it is.
void prbs(dev_ephy_obj* obj, Command cmd) {
  // Works on the system side. It refuses when bit 6 of 1.C841 is set, the state the trace calls
  // latency mode, and otherwise puts the pattern code into the low five bits of 1.D0E1: 0x0B for
  // selector 1, 0x01 for selector 0, nothing when disabling.
  u16 v = 0;
  if (select_side(obj, kSystemSide) != EPHY_OK || read(obj, kC841, &v) != EPHY_OK) return;
  if (v & 0x0040) {
    note(MSG_PRBS_LATENCY, VTLOG_ERROR, "PRBS Generate");
    return;
  }
  if (read(obj, kPrbsControl, &v) != EPHY_OK) return;
  // Clearing bits 0-4 first means switching from PRBS 31 to PRBS 7 leaves 0x01 there rather than
  // 0x0B | 0x01.
  v &= static_cast<u16>(~0x001F);
  if (cmd.enable) {
    if (cmd.selector == 1) {
      v |= 0x0B;
      note(MSG_PRBS_31, VTLOG_NOTICE, "Completed");
    } else if (cmd.selector == 0) {
      v |= 0x01;
      note(MSG_PRBS_7, VTLOG_NOTICE, "Completed");
    } else {
      // An unknown selector with enable set writes nothing and returns with the system side still
      // selected.
      note(MSG_PRBS_INVALID, VTLOG_ERROR, cmd.selector);
      return;
    }
  } else {
    note(MSG_PRBS_OFF, VTLOG_NOTICE, "Completed");
  }
  // Bits 0-1 of 1.D118 become 2 on both enable and disable.
  if (write(obj, kPrbsControl, v) != EPHY_OK || modify(obj, kD118, 0x0003, 0x0002) != EPHY_OK) return;
  // Each of the two registers is read twice and the values are dropped; a failed read stops early
  // and skips restoring the line side.
  for (const Reg& r : {kD0DA, kD0DB, kD0DA, kD0DB}) {
    if (read(obj, r, &v) != EPHY_OK) return;
  }
  select_side(obj, kLineSide);
}

// Every path answers 0; failures only leave their traces.
void remote_loopback(dev_ephy_obj* obj, Command cmd) {
  // A nonzero selector aims the loopback bits at the system side, zero at the line side; in both
  // branches bit 7 of GP_REG_0 is touched on the line side first.
  const u16 side = cmd.selector ? kSystemSide : kLineSide;
  // Enabling sets GP_REG_0 bit 7 on both sides, sets phase-control bits 0-1 and the loopback bit,
  // waits 150000 before clearing phase-control-5 bit 2, then sets phase-control-0 bit 2, with a
  // 1000 wait after each step.
  if (cmd.enable) {
    if (select_side(obj, kLineSide) != EPHY_OK || set_bits(obj, kGpReg0, 0x0080) != EPHY_OK ||
        select_side(obj, side) != EPHY_OK || set_bits(obj, kGpReg0, 0x0080) != EPHY_OK ||
        set_bits(obj, kPhaseCtrl0, 0x0003) != EPHY_OK || set_bits(obj, kRemoteLoopback, 0x0001) != EPHY_OK) {
      return;
    }
    dev_delay(150000);
    if (clear_bits(obj, kPhaseCtrl5, 0x0004) != EPHY_OK) return;
    dev_delay(1000);
    if (set_bits(obj, kPhaseCtrl0, 0x0004) != EPHY_OK) return;
    dev_delay(1000);
  } else {
    // Disabling runs roughly in reverse: bit 7 is cleared on the line side, the loopback bit is
    // dropped on the chosen side, phase-control-0 bit 2 is cleared and phase-control-5 bit 2
    // restored, and bit 7 on the chosen side goes last, after the longest wait of 500000.
    if (select_side(obj, kLineSide) != EPHY_OK || clear_bits(obj, kGpReg0, 0x0080) != EPHY_OK ||
        select_side(obj, side) != EPHY_OK || set_bits(obj, kPhaseCtrl0, 0x0003) != EPHY_OK ||
        clear_bits(obj, kRemoteLoopback, 0x0001) != EPHY_OK) {
      return;
    }
    dev_delay(1000);
    if (clear_bits(obj, kPhaseCtrl0, 0x0004) != EPHY_OK) return;
    dev_delay(1000);
    if (set_bits(obj, kPhaseCtrl5, 0x0004) != EPHY_OK) return;
    dev_delay(500000);
    if (clear_bits(obj, kGpReg0, 0x0080) != EPHY_OK) return;
  }
  select_side(obj, kLineSide);
}

// Bits 0-2 of 1.C0B1 set, then 1.C0B0 read `reads` times; false on a failed access.
bool rx_alarm(dev_ephy_obj* obj, int reads, u16* status) {
  // status keeps only the last read's value; on a failed read it holds what earlier reads left,
  // and the caller sees false.
  if (set_bits(obj, kRxAlarmControl, 0x0007) != EPHY_OK) return false;
  for (int i = 0; i < reads; ++i) {
    if (read(obj, kRxAlarmStatus, status) != EPHY_OK) return false;
  }
  return true;
}

}  // namespace

// Codes in the SFP or QSFP table go to the matching init. Codes in kByRecord need the port
// records, failing with EPHY_BAD_ARG without them, and are treated as SFP when the record's
// module_update is nonzero and as QSFP otherwise. Any other code goes to the repeater bring-up;
// e.g. 254 with module_update 0 calls qsfp_plus_init.
dev_ephy_status handle_module_update(dev_ephy_obj* obj, u32 type) {
  note(MSG_UPDATE, VTLOG_DEBUG, kChip, type, static_cast<void*>(obj));
  const ephy_port_desc* desc = ephy::port_desc(obj);
  // A missing port descriptor only makes the traced index 0.
  note(MSG_UPDATE_IDX, VTLOG_DEBUG, kChip, desc ? desc->pd_serdes_idx : 0);
  bool sfp = in(kSfpClass, type);
  bool qsfp = in(kQsfpClass, type);
  if (in(kByRecord, type)) {
    if (!has_records(obj)) {
      note(MSG_UPDATE_NO_CONTEXT, VTLOG_ERROR, "bcm84324_handle_module_update");
      return EPHY_BAD_ARG;
    }
    sfp = ephy::port_rec(obj)->module_update != 0;
    qsfp = !sfp;
  }
  if (sfp) {
    note(MSG_CALL_SFP, VTLOG_DEBUG, "bcm84324_handle_module_update");
    return sfp_plus_init(obj, type);
  }
  if (qsfp) {
    note(MSG_CALL_QSFP, VTLOG_DEBUG, "bcm84324_handle_module_update", type);
    return qsfp_plus_init(obj, type);
  }
  return repeater_bringup(obj, type);
}

// Fixed answers touch no hardware, and the ucode and config cases pass the buffer on as a u32
// pointer. PRBS and remote loopback read a command record from the buffer instead of writing an
// answer into it.
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  note(MSG_GET_ENTERED, VTLOG_DEBUG, kChip);
  // A null context makes both autoneg answers 0.
  const bcm84324_context* c = ctx(obj);
  switch (id) {
    case EPHY_FEAT_MODULE_POWER:
    case EPHY_FEAT_SEC_UCODE_DWLD_NOT_NEEDED:
      answer<u32>(data, 1);
      return EPHY_OK;
    case EPHY_FEAT_MII_SW_RESET_NEEDED:
      answer<u32>(data, 0);
      return EPHY_OK;
    // These three reply in different widths: one byte, two bytes and one byte. The caller's buffer
    // must match each id.
    case EPHY_FEAT_17:
      answer<u8>(data, 1);
      return EPHY_OK;
    case EPHY_FEAT_18:
      answer<u16>(data, 0xFFFF);
      return EPHY_OK;
    case EPHY_FEAT_19:
      answer<u8>(data, 0);
      return EPHY_OK;
    case EPHY_FEAT_POST_CONFIG_REQUIRED:
      return post_config_required(static_cast<u32*>(data));
    case EPHY_FEAT_RESET_CONFIG_REQUIRED:
      return reset_config_required(static_cast<u32*>(data));
    case EPHY_FEAT_UCODE_VERIFY:
      return verify_ucode(obj, static_cast<u32*>(data));
    case EPHY_FEAT_UCODE_CHECK:
      return check_ucode(obj, static_cast<u32*>(data));
    case EPHY_FEAT_UCODE_START:
      return start_ucode(obj, static_cast<u32*>(data));
    case EPHY_FEAT_PRBS:
      prbs(obj, command_of(data));
      return EPHY_OK;
    case EPHY_FEAT_REMOTE_LOOPBACK:
      remote_loopback(obj, command_of(data));
      return EPHY_OK;
    case EPHY_FEAT_AUTONEG_ENABLED:
      answer<u32>(data, c ? c->autoneg_enabled : 0);
      return EPHY_OK;
    case EPHY_FEAT_EYE_SCAN:
      return eye_scan(obj);
    // Bits 0-2 of 1.C0B1 are set before a single read of 1.C0B0. If an access fails, the buffer is
    // left unwritten, yet the case still returns OK.
    case EPHY_FEAT_RX_ALARM: {
      u16 status = 0;
      if (rx_alarm(obj, 1, &status)) answer<u32>(data, status);
      return EPHY_OK;
    }
    case EPHY_FEAT_MAC_AN_STATUS: {
      const u32 value = c ? c->autoneg_enabled : 0;
      note(MSG_MAC_AN, VTLOG_NOTICE, kChip, value);
      answer<u32>(data, value);
      return EPHY_OK;
    }
    default:
      return EPHY_NOT_SUPPORTED;
  }
}

// The data layout depends on the id: a u32 at offset 0, a u32 at byte offset 8 for the diag
// pattern, or a single byte for module power. The diag pattern, alarm clear and repeater cases
// ignore their callee's status.
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  note(MSG_SET_ENTERED, VTLOG_DEBUG, kChip, id);
  switch (id) {
    case EPHY_FEAT_DIAG_PATTERN_ON:
    case EPHY_FEAT_DIAG_PATTERN_OFF:
      set_side_pattern(obj, id == EPHY_FEAT_DIAG_PATTERN_ON ? 1 : 0, input_word(data, 8));
      return EPHY_OK;
    case EPHY_FEAT_MODULE_UPDATE:
      return handle_module_update(obj, input_word(data));
    case EPHY_FEAT_LINE_LOOPBACK:
      return line_loopback(obj, input_word(data));
    case EPHY_FEAT_MODULE_POWER:
      return dev_ephy_module_power_on(obj, data ? *static_cast<const u8*>(data) : 0);
    case EPHY_FEAT_ADJUST_TX_EMPHASIS:
      note(MSG_EMPHASIS, VTLOG_DEBUG, kChip);
      // Only the traced message depends on whether the type is in the 10G SFP set; nothing is
      // written to the chip.
      note(in(k10gSfpSet, input_word(data)) ? MSG_EMPHASIS_10G : MSG_EMPHASIS_DEFAULT, VTLOG_DEBUG, kChip);
      return EPHY_OK;
    case EPHY_FEAT_POST_CONFIG:
      return set_post_config(obj, input_word(data));
    case EPHY_FEAT_UCODE_DOWNLOAD_CONFIG:
      return config_dwld_ucode(obj);
    case EPHY_FEAT_UCODE_DOWNLOAD:
      return dwld_ucode(obj);
    case EPHY_FEAT_40G_MODE: {
      const u32 p = input_word(data);
      note(MSG_40G_MODE, VTLOG_DEBUG, kChip, p);
      // Zero unsets 40G mode; any other value is passed through unchanged, e.g. 2 calls
      // dev_ephy_set_40g_mode(obj, 2).
      return p == 0 ? dev_ephy_unset_40g_mode(obj, 0) : dev_ephy_set_40g_mode(obj, p);
    }
    case EPHY_FEAT_RX_ALARM_CLEAR: {
      u16 status = 0;
      // Reads the status twice where the get id reads once; both the value and the outcome are
      // discarded.
      rx_alarm(obj, 2, &status);
      return EPHY_OK;
    }
    case EPHY_FEAT_1G_REPEATER:
      // Sends the same command as the repeater bring-up, but without selecting a side or enabling
      // power, and its result is ignored.
      uc_command(obj, kRepeaterCommand);
      return EPHY_OK;
    default:
      return EPHY_OK;
  }
}

}  // namespace bcm84324

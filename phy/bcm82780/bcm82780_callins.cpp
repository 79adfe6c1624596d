// The chip callin table and the callins of the link, speed, presence, LED,
// register and status paths.
#include "bcm82780.h"

// Each X entry pairs a message id with its trace format. The ids are the msg values that note()
// hands to trace together with this table, so a new message needs an entry here before any call
// can name it.
#define BCM82780_CALLIN_MSGS(X)                                            \
  X(MSG_ENTERED, "%s:Entered")                                             \
  X(MSG_ENTERED_SP, "%s: Entered")                                         \
  X(MSG_PORT_ENABLE, "%s:%sabling the port")                               \
  X(MSG_NO_OBJECT, "%s: dev_ephy nil")                                     \
  X(MSG_PORT_MODE_FAILED, "%s:Unable to get Port Mode")                    \
  X(MSG_ENABLE_FAILED, "%s: Failed to enable link")                        \
  X(MSG_DISABLE_FAILED, "%s: Failed to disable link")                      \
  X(MSG_CHECK_MODE_FAILED, "%s: Failed to check mode")                     \
  X(MSG_NO_CONTEXT, "%s: Get link status driver_context is null")          \
  X(MSG_LANES, " link state in channels  =0 %x, 1 = %x, 2 = %x , 3 = %x ") \
  X(MSG_HOST_LINK_FAILED, "Failed to get the Host Side Link Status %d")    \
  X(MSG_SWITCH_LINK_DOWN, "Switch Side Link is down PHY Link is %d")       \
  X(MSG_10G_LINK_FAILED, "%s:Unable to get 10G Link status")               \
  X(MSG_MOD_ABS, "MOD_ABS_FLT val %x retry %d ")                           \
  X(MSG_AN_RESTART, " do AN Restart")                                      \
  X(MSG_LED_CONTEXT, "%s: context is NULL")                                \
  X(MSG_LED, "%s: LPN:%d LedNo:%d, Mode:%d")                               \
  X(MSG_LED_NUMBER, "82780-%d:LED nuumber Error")                          \
  X(MSG_PHY_ID, "%s:PHY ID:0x%08X")                                        \
  X(MSG_SET_SPEED, "BCM82780:%s:Entered, speed is %d")
VTLOG_MESSAGES(bcm82780_callin_msgs, BCM82780_CALLIN_MSGS)

namespace bcm82780 {

namespace {

// Forwards to trace with this file's message table. Each caller passes its own level and the
// arguments its format expects.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82780_callin_msgs, msg, level, args...);
}

// Traces entry to a callin at debug level with the chip name. MSG_ENTERED_SP is the same text with
// a space, used by get_link_status and get_phy_id.
void entered(unsigned msg = MSG_ENTERED) { note(msg, VTLOG_DEBUG, kChip); }

// Each Reg holds the device (1, or 7 for the autonegotiation control), the register address and
// the label used when the access is traced.
constexpr Reg kPhyIdHigh{1, 0x0002, "PMD_CONTROL_REG"};
constexpr Reg kPhyIdLow{1, 0x0003, "PMD_CONTROL_REG"};
constexpr Reg kPortTx{1, 0x0009, "PMA_TRANSMIT_DISABLE"};
constexpr Reg kRxAlarmStatus{1, 0x9003, "RX_ALARM_STATUS_REG"};
constexpr Reg kPcsDigital{1, 0xC808, "BCM82780_PCS_DIGIAL_CNTL_REG"};
constexpr Reg kLedBiColor{1, 0xC808, "BCM82780_LED_BI_COLOR_REG"};
constexpr Reg kSpeedDetect{1, 0xC820, "SPEED_LINK_DETECT_STATUS"};
constexpr Reg kLedCtrl0{1, 0xC8A0, "BCM82780_LED_CTRL_0_REG"};
constexpr Reg kLedCtrl2{1, 0xC8A2, "BCM82780_LED_CTRL_2_REG"};
constexpr Reg kLedCtrl3{1, 0xC8A3, "BCM82780_LED_CTRL_3_REG"};
constexpr Reg kLedApps{1, 0xC8DA, "0xC8DA"};
constexpr Reg kLedC8E5{1, 0xC8E5, "0xC8e5"};
constexpr Reg kLaneTx{1, 0xD118, "PMA_TRANSMIT_DISABLE"};
constexpr Reg kAnControl{7, 0x0000, "PMA_TX_DISABLE_REG"};

// A lane counts as up only when every bit of this mask is set. For example, 0x00DF passes, while
// 0x00DE fails on bit 0.
constexpr u16 kLaneUp = 0x00DF;
// Compared against the whole lane-0 PMD status word, not as a mask.
constexpr u16 kCr4AnPending = 0x00DA;
// When this bit is set in the RX alarm status, the module is absent, so presence reads 0.
constexpr u16 kModuleAbsent = 0x0020;
constexpr u32 kSwitchSideConfirm = 0x0040;  // port flag bit 6
// Gives up to four reads of the alarm status, with a wait between each pair and none after the
// last.
constexpr u32 kPresenceTries = 4;

// Turns a flag into the value operand of modify. For example, bit_if(true, 1) is 1 and
// bit_if(false, 1) is 0, so one call both sets and clears a bit.
u16 bit_if(bool on, u16 bit) { return on ? bit : 0; }

// enable_link and disable_link: the whole port's transmitter, or in 10G mode
// on ports whose record asks for it (word 241) the lane transmitter.
dev_ephy_status port_enable(dev_ephy_obj* obj, u32 disable) {
  // The trace reads "Disabling" or "Enabling" from the same format.
  note(MSG_PORT_ENABLE, VTLOG_DEBUG, kChip, disable ? "Dis" : "En");
  if (!ctx(obj)) {
    note(MSG_NO_OBJECT, VTLOG_ERROR, kChip);
    return EPHY_BAD_ARG;
  }
  u32 is_10g = 0;
  dev_ephy_status status = is_10g_mode(obj, &is_10g);
  if (status != EPHY_OK) {
    note(MSG_PORT_MODE_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  // The line side must be selected before any of the transmit-disable registers below are touched.
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  const ephy_port_rec* rec = ephy::port_rec(obj);
  // The lane transmitter is used only when a port record exists, the chip reports 10G and the
  // record's field is nonzero. Otherwise the port-wide bit is used.
  if (rec && is_10g && rec->qsfp_master_led != 0) {
    u16 lane_tx = 0;
    if (read(obj, kLaneTx, &lane_tx) != EPHY_OK) return EPHY_FAIL;
    if (!disable) {
      u16 port_tx = 0;
      if (read(obj, kPortTx, &port_tx) != EPHY_OK) return EPHY_FAIL;
      // Enabling a lane also clears a set port-wide disable bit, since that bit would otherwise
      // still hold the transmitter off. The register is written only when the bit is set.
      if ((port_tx & 1) && write(obj, kPortTx, static_cast<u16>(port_tx & ~1)) != EPHY_OK) return EPHY_FAIL;
      lane_tx &= static_cast<u16>(~1);
    } else {
      lane_tx |= 1;
    }
    return write(obj, kLaneTx, lane_tx);
  }
  // Mask 0x0001 limits the change to bit 0: disable=1 sets it and disable=0 clears it.
  return modify(obj, kPortTx, 0x0001, bit_if(disable, 0x0001));
}

// Maps enable to port_enable's disable flag. Only a failure is traced here.
dev_ephy_status set_link(dev_ephy_obj* obj, bool enable) {
  dev_ephy_status status = port_enable(obj, enable ? 0 : 1);
  if (status != EPHY_OK) {
    note(enable ? MSG_ENABLE_FAILED : MSG_DISABLE_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  // Only a successful enable waits before returning, giving the transmitter time to settle.
  // Disable returns at once.
  if (enable) dev_delay(50 * 1000);
  return EPHY_OK;
}

// A mode test with the callin's failure trace.
bool mode_test(dev_ephy_status (*test)(dev_ephy_obj*, u32*), dev_ephy_obj* obj, u32* yes,
               dev_ephy_status* status) {
  *status = test(obj, yes);
  // Returns true when the test succeeded, in which case *yes holds its answer. On failure, *status
  // carries the code the caller should return.
  if (*status == EPHY_OK) return true;
  note(MSG_CHECK_MODE_FAILED, VTLOG_ERROR, kChip);
  return false;
}

// Tries 40G first, then 10G, and only then the speed-detect register, so a chip in either fixed
// mode never reaches that register.
dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed) {
  entered();
  if (!speed) return EPHY_BAD_ARG;
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  u32 yes = 0;
  dev_ephy_status status;
  if (!mode_test(is_40g_mode, obj, &yes, &status)) return status;
  if (yes) {
    *speed = EPHY_SPEED_40G;
    return EPHY_OK;
  }
  if (!mode_test(is_10g_mode, obj, &yes, &status)) return status;
  if (yes) {
    *speed = EPHY_SPEED_10000M;
    return EPHY_OK;
  }
  u16 detect = 0;
  // Bit 4 wins over bit 6, so 0x0050 gives 1000M and 0x0040 alone gives 10000M. With neither bit
  // set, the speed is unconfigured.
  if (read(obj, kSpeedDetect, &detect) != EPHY_OK) return EPHY_FAIL;
  *speed = (detect & 0x0010)   ? u32{EPHY_SPEED_1000M}
           : (detect & 0x0040) ? u32{EPHY_SPEED_10000M}
                               : static_cast<u32>(EPHY_SPEED_UNCONFIGURED);
  return EPHY_OK;
}

// Reports link 0 with EPHY_OK when there is no context, before bringup finishes, or outside 40G
// mode. Only a failed mode test or register access returns an error.
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* link) {
  entered();
  if (!link) return EPHY_BAD_ARG;
  *link = 0;
  bcm82780_context* c = ctx(obj);
  if (!c) {
    note(MSG_NO_CONTEXT, VTLOG_ERROR, kChip);
    return EPHY_OK;
  }
  if (!c->bringup_done) return EPHY_OK;
  u32 is_40g = 0;
  dev_ephy_status status;
  if (!mode_test(is_40g_mode, obj, &is_40g, &status)) return status;
  if (!is_40g) return EPHY_OK;
  // From here on, a register failure is traced as the 10G link failure and returns EPHY_FAIL.
  entered(MSG_ENTERED_SP);
  auto fail = [] {
    note(MSG_10G_LINK_FAILED, VTLOG_ERROR, kChip);
    return dev_ephy_status{EPHY_FAIL};
  };
  if (select_side(obj, kLineSide) != EPHY_OK) return fail();
  u32 up[kLanes] = {};
  for (u32 lane = 0; lane < kLanes; ++lane) {
    u16 v = 0;
    // The lane select must come before each read, because kPmdStatus is read from the currently
    // selected lane.
    if (select_lane(obj, lane) != EPHY_OK || read(obj, regs::kPmdStatus, &v) != EPHY_OK) return fail();
    up[lane] = (v & kLaneUp) == kLaneUp ? 1 : 0;
  }
  // Lane 0 is reselected so that later callins accessing per-lane registers start from lane 0.
  if (select_lane(obj, 0) != EPHY_OK) return fail();
  note(MSG_LANES, VTLOG_DEBUG, up[0], up[1], up[2], up[3]);
  *link = up[0] && up[1] && up[2] && up[3] ? 1 : 0;
  // Port flag bit 6 asks the host to confirm the switch side. The check runs only while the PHY
  // link is up.
  if ((c->port_flags & kSwitchSideConfirm) && *link) {
    u32 switch_link = 0;
    const ephy_access_ops* ops = obj->access_ops;
    // A missing ops table or hook counts as a failure, so the link is forced to 0.
    u32 rc = ops && ops->ephy_hw_get_switchside_link_status
                 ? ops->ephy_hw_get_switchside_link_status(obj, &switch_link)
                 : u32{EPHY_FAIL};
    // Both a failed query and a down switch side clear the link, yet the callin still returns
    // EPHY_OK.
    if (rc != 0) {
      note(MSG_HOST_LINK_FAILED, VTLOG_ERROR, rc);
      *link = 0;
    } else if (switch_link == 0) {
      note(MSG_SWITCH_LINK_DOWN, VTLOG_ERROR, *link);
      *link = 0;
    }
  }
  return EPHY_OK;
}

// *present is read as the value the caller last saw. The loop stops early once a reading matches
// it and otherwise retries, so only a change is re-read. The last reading becomes the result.
dev_ephy_status get_pluggable_presence(dev_ephy_obj* obj, u32* present) {
  entered();
  if (!present) return EPHY_BAD_ARG;
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  u16 status_word = 0;
  u32 now = 0;
  for (u32 attempt = 0; attempt < kPresenceTries; ++attempt) {
    // Bit 0x1000 of kPcsDigital is set before every alarm read.
    if (modify(obj, kPcsDigital, 0x1000, 0x1000) != EPHY_OK ||
        read(obj, kRxAlarmStatus, &status_word) != EPHY_OK) {
      return EPHY_FAIL;
    }
    now = (status_word & kModuleAbsent) ? 0 : 1;
    if (now == *present) break;
    // For example, a caller holding 0 with a module fitted reads 1 four times, traces four times,
    // waits three times, and ends with *present = 1.
    note(MSG_MOD_ABS, VTLOG_DEBUG, u32{status_word}, attempt);
    if (attempt + 1 < kPresenceTries) dev_delay(100 * 1000);
  }
  *present = now;
  bcm82780_context* c = ctx(obj);
  // Without a context, the presence result stands and the CR4 check is skipped.
  if (!c) return EPHY_OK;
  // A CR4 module whose lanes stall in this state gets its autonegotiation restarted.
  if (!(status_word & kModuleAbsent) && c->module_type == kCopper40G && c->autoneg_enabled) {
    u16 lane0 = 0;
    if (select_lane(obj, 0) != EPHY_OK || read(obj, regs::kPmdStatus, &lane0) != EPHY_OK) return EPHY_FAIL;
    // Only this exact status word triggers the restart. Bit 0x0200 of the device-7 control
    // register is then set, followed by a delay.
    if (lane0 == kCr4AnPending) {
      note(MSG_AN_RESTART, VTLOG_DEBUG);
      if (modify(obj, kAnControl, 0x0200, 0x0200) != EPHY_OK) return EPHY_FAIL;
      dev_delay(500 * 1000);
    }
  }
  return EPHY_OK;
}

// Entries are matched by ephy::apply_led_pattern against the two stored LED modes. Each entry
// lists register accesses with their 16-bit operands. The kAnyLedMode rows match whatever mode the
// second key would otherwise require.
const ephy::led_pattern kLedPatterns[] = {
    {0, 0, {{&kLedCtrl0, 0xF000, 0x0300}, {&kLedBiColor, 0xFCF0, 0x0008}}},
    {0, 1, {{&kLedCtrl0, 0xF000, 0x0300}, {&kLedBiColor, 0xFFF9, 0x0309}}},
    {0, 5, {{&kLedCtrl0, 0xF000, 0x0331}}},
    {0, 18, {{&kLedCtrl0, 0xF000, 0x0331}, {&kLedCtrl2, 0x0D0F, 0x8200}, {&kLedCtrl3, 0x8D0D, 0x0202}}},
    {1, ephy::kAnyLedMode, {{&kLedCtrl0, 0xF000, 0x0300}, {&kLedBiColor, 0xFFF5, 0x0305}}},
    {5, ephy::kAnyLedMode, {{&kLedCtrl0, 0xF000, 0x0300}, {&kLedBiColor, 0xFFF7, 0x0307}}},
};

dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 led_mode) {
  entered();
  bcm82780_context* c = ctx(obj);
  // The context and the port record are both required before anything is stored.
  if (!c) return EPHY_FAIL;
  if (!ephy::port_rec(obj)) {
    note(MSG_LED_CONTEXT, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  note(MSG_LED, VTLOG_DEBUG, kChip, u32{c->lpn}, led, led_mode);
  // Only LEDs 0 and 1 exist. A larger number is rejected before either stored mode changes.
  if (led > 1) {
    note(MSG_LED_NUMBER, VTLOG_ERROR, led);
    return EPHY_FAIL;
  }
  (led == 0 ? c->led0_mode : c->led1_mode) = led_mode;
  // A failed access is traced and ends the pattern; the LEDs are not worth failing the host's call.
  ephy::apply_led_pattern(obj, kChip, kLedPatterns, sizeof(kLedPatterns) / sizeof(kLedPatterns[0]),
                          c->led0_mode, c->led1_mode);
  return EPHY_OK;
}

// The three LED arguments are ignored, and the same two register changes are made on every call.
dev_ephy_status modify_led_settings(dev_ephy_obj* obj, u32, u32, u32) {
  entered();
  // Failures are traced only, as for set_led_mode.
  if (select_side(obj, kLineSide) == EPHY_OK && modify(obj, kLedApps, 0x0060, 0x0040) == EPHY_OK) {
    // Bit 0 of this register is cleared only if the side select and the first modify both
    // succeeded.
    modify(obj, kLedC8E5, 0x0001, 0);
  }
  return EPHY_OK;
}

dev_ephy_status read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value) {
  entered();
  // The host's register tool names MMD 1 as device 0.
  return ephy::read_reg(obj, kChip, mode, devad == 0 ? 1 : devad, page, reg, value);
}

dev_ephy_status write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value) {
  entered();
  // devad is passed through unchanged, so device 0 is not renamed on writes.
  return ephy::write_reg(obj, kChip, mode, devad, page, reg, value);
}

// Each row gives the label, device, register and number of reads. The dump keeps the last of those
// reads.
const ephy::dump_row kDumpRows[] = {
    {"Control Register", 1, 0x0000, 1},
    {"Control STATUS", 1, 0x0001, 1},
    {"Phy(B:1435C) ID 1", 1, 0x0002, 1},
    {"Phy(B:1435C) ID 2", 1, 0x0003, 1},
    {"Auto-Negotiation Advertisement", 1, 0x0004, 1},
    {"Auto-Negotiation Link Partner", 1, 0x0005, 1},
    {"Auto-Negotiation Expansion Reg", 1, 0x0006, 1},
    {"Next Page Transmit Register", 1, 0x0007, 1},
    {"Link Partner Next page Register ", 1, 0x0008, 1},
    {"PHY Specific Control", 1, 0x0010, 1},
    {"PHY Specific Status", 1, 0x0011, 1},
    {"PHY Specific Interrupt Enable", 1, 0x0012, 1},
    {"PHY Specific Interrupt Status", 1, 0x0013, 1},
    {"PHY TTX_CTRL 2", 1, 0xD0A5, 1},
    {"PHY TX FIR CTRL 1", 1, 0xD110, 1},
    {"PHY TX FIR CTRL 2", 1, 0xD111, 1},
    {"PMA_TX_DISABLE_REG(0x0009)", 1, 0x0009, 1},
    {"TX Control(0xD118)", 1, 0xD118, 1},
    {"PMD_PCS_STATUS(0xCD04)", 1, 0xCD04, 2},  // latched: the second reading is the live one
    {"PMD_STATUS_REG(0xC804)", 1, 0xC804, 1},
    {"GEN_PUR_3_REG(0xC843)", 1, 0xC843, 1},
    {"PMD_CTRL_0_REG(0xC8D8)", 1, 0xC8D8, 1},
    {"APPS_MODE_0_REG(0xC8DA)", 1, 0xC8DA, 1},
    {"GEN_CNTL_STATUS_REG(0xCA10)", 1, 0xCA10, 1},
    {"GEN_PURPOSE_4_REG(0xCA1C)", 1, 0xCA1C, 1},
    {"RX_ALARM_CNTL_REG(0x9000)", 1, 0x9000, 1},
    {"TX_ALARM_CNTL_REG(0x9001)", 1, 0x9001, 1},
    {"LASI_ALARM_CNTL_REG(0x9002)", 1, 0x9002, 1},
    {"LED_CTRL_0_REG(0xC8A0)", 1, 0xC8A0, 1},
    {"LED_BI_COLOR_REG(0xC808)", 1, 0xC808, 1},
    {"MII_STATUS_REG(0xFFE1)", 7, 0xFFE1, 2},
    {"MII_CNTL_REG(0xFFE0)", 7, 0xFFE0, 1},
};
constexpr u32 kDumpCount = sizeof(kDumpRows) / sizeof(kDumpRows[0]);
// Adding or removing a row stops the build until the count is changed to match.
static_assert(kDumpCount == 32);

// Every dump row is read with mode 1 and page 0. Only the device and register come from the row.
dev_ephy_status dump_read(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value) {
  return ephy::read_reg(obj, kChip, 1, devad, 0, reg, value);
}

dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs_out, void** values) {
  entered();
  if (!count || !names || !regs_out || !values) return EPHY_BAD_ARG;
  // The side first: a failure then leaves the caller no blocks to free.
  if (select_side(obj, kLineSide) != EPHY_OK) {
    *names = *regs_out = *values = nullptr;
    *count = 0;
    return EPHY_FAIL;
  }
  // dump_read is supplied so each row goes through ephy::read_reg under this chip's name.
  return ephy::dump_registers(obj, kChip, false, kDumpRows, kDumpCount, dump_read, count, names, regs_out,
                              values);
}

dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  entered(MSG_ENTERED_SP);
  if (!id) return EPHY_BAD_ARG;
  u16 high = 0;
  u16 low = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, kPhyIdHigh, &high) != EPHY_OK ||
      read(obj, kPhyIdLow, &low) != EPHY_OK) {
    return EPHY_FAIL;
  }
  *id = (u32{high} << 16) | low;
  note(MSG_PHY_ID, VTLOG_DEBUG, kChip, *id);
  return EPHY_OK;
}

// Slots answered with a constant: traced, an optional zero answer, a status.
template <dev_ephy_status Status, typename... A>
dev_ephy_status traced(dev_ephy_obj*, A...) {
  entered();
  return Status;
}
template <typename T, T Value, dev_ephy_status Status>
dev_ephy_status traced_answer(dev_ephy_obj*, T* out) {
  entered();
  if (out) *out = Value;
  return Status;
}
template <dev_ephy_status Status, typename... A>
dev_ephy_status quiet(dev_ephy_obj*, A...) {
  return Status;
}

}  // namespace

}  // namespace bcm82780

using namespace bcm82780;

extern "C" {

// Captureless lambdas and template instances convert to the plain function pointers of each slot.
// The slots not filled by this file are routed to the shared ephy stubs or to the chip's other
// callins.
const ephy_callin_table bcm82780_ephy_active_callins = {
    .init = bcm82780_dev_ephy_init,
    .get_autoneg = traced<EPHY_OK, u32*>,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info =
        [](dev_ephy_obj*, ephy_phy_info* info) {
          entered();
          return ephy::fill_phy_info(info, kChip);
        },
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = traced<EPHY_OK, u32>,
    .enable_link = [](dev_ephy_obj* o) { return set_link(o, true); },
    .disable_link = [](dev_ephy_obj* o) { return set_link(o, false); },
    .set_loopback = set_loopback,
    .set_auto_MDIX = traced<EPHY_OK, u32>,
    .enable_interrupt = traced<EPHY_OK, u32>,
    .disable_interrupt = traced<EPHY_OK, u32>,
    .get_interrupt_status = traced_answer<u32, 0, EPHY_OK>,
    .get_speed = get_speed,
    .set_speed =
        [](dev_ephy_obj*, u32 speed) {
          // The requested speed is only traced. Nothing is written, so get_speed still reports
          // whatever mode the chip is in.
          note(MSG_SET_SPEED, VTLOG_DEBUG, "set_speed", speed);
          return dev_ephy_status{EPHY_OK};
        },
    .set_auto_speed_duplex = traced<EPHY_OK, u32>,
    .get_duplex = traced_answer<u32, EPHY_DUPLEX_FULL, EPHY_OK>,
    .set_duplex = traced<EPHY_OK, u32>,
    .get_flowcontrol = traced_answer<u8, 0, EPHY_OK>,
    .set_flowcontrol = traced<EPHY_OK, u32>,
    .get_link_status = get_link_status,
    .set_poe = traced<EPHY_OK, u32>,
    .get_poe_status = traced_answer<u32, 0, EPHY_OK>,
    .set_poe_status_drop_hysterisis = quiet<EPHY_OK, u32>,
    .get_eee_status = traced<EPHY_NOT_SUPPORTED, u32*>,
    .get_eee_counter = traced<EPHY_NOT_SUPPORTED, u16*>,
    .get_eee_capability = traced<EPHY_NOT_SUPPORTED, ephy_eee_capability*>,
    .set_eee_settings = traced<EPHY_NOT_SUPPORTED, ephy_eee_settings*>,
    .get_dmi_capability = traced_answer<u8, 0, EPHY_NOT_SUPPORTED>,
    .get_dmi_data = [](dev_ephy_obj* o, u16* v, u32,
                       u32) { return traced_answer<u16, 0, EPHY_NOT_SUPPORTED>(o, v); },
    .get_pluggable_presence = get_pluggable_presence,
    .soft_reset = soft_reset,
    .restart_autoneg = quiet<EPHY_OK>,
    .i2c_read = i2c_read,
    .i2c_write = i2c_write,
    .set_led_mode = set_led_mode,
    .modify_led_settings = modify_led_settings,
    .set_led_polarity = traced<EPHY_NOT_SUPPORTED, u32, u32>,
    .set_cutthrough = traced<EPHY_OK, u32>,
    .read_reg = read_reg,
    .write_reg = write_reg,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = [](dev_ephy_obj* o,
                               u32* on) { return ephy::phy_power_status(o, kChip, regs::kTxDisable, on); },
    .set_downshift = quiet<EPHY_NOT_SUPPORTED, u32>,
    .get_downshift_status = quiet<EPHY_NOT_SUPPORTED, u32*>,
    .reserved_47 = ephy::stubs::reserved_47,
    .reserved_48 = ephy::stubs::reserved_48,
    .get_fec = ephy::stubs::get_fec,
    .set_fec = ephy::stubs::set_fec,
    .warm_init = bcm82780_dev_ephy_warm_init,
    .vexo_skip = ephy::stubs::vexo_never_skip,
};

}  // extern "C"

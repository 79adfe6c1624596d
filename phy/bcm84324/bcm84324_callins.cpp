// The BCM84324 chip callin table behind the guard layer, and the callins that
// are neither init, feature, link nor module operations: identity, speed,
// interrupts, module presence, loopback, LEDs, the register snapshot and the
// callins that only answer.
#include "bcm84324.h"
#include "tolv_config.h"

// Implements the BCM84324 callins outside init, feature, link and module bring-up, and fills
// ephy_active_callins, the chip's exported callin table. Register work goes through the traced
// read, write and modify helpers, and select_side writes 1.FFFF to choose the line (0) or system
// (1) side. set_speed and set_loopback reselect the line side before a successful return. Callins
// that depend on the port mode ask is_port_10g_mode first. Callins with nothing to do come from
// the answer, trace_only and silent templates, each of which returns a fixed status. Per-port LED
// modes and the CR4 retry counter are kept in bcm84324_context.
#define BCM84324_CALLIN_MSGS(X)                                            \
  X(MSG_NO_CONTEXT, "%s: context is NULL")                                 \
  X(MSG_GET_AN, "%s:Entered get autoneg")                                  \
  X(MSG_MODE_FAILED, "%s: Failed to check mode")                           \
  X(MSG_GOT_AN, "BCM84324: lpn %d: got autonet %sabled")                   \
  X(MSG_GET_ID, "%s: Entered get phy id")                                  \
  X(MSG_PHY_ID, "%s:PHY ID:0x%08X")                                        \
  X(MSG_GET_INFO, "%s:Entered get phy info")                               \
  X(MSG_SET_LOOPBACK, "%s: lpn %d Entered set loopback")                   \
  X(MSG_INTERRUPT, "bcm 32328 %s skip %d:")                                \
  X(MSG_GET_INTR, "%s:Entered get interrupt status")                       \
  X(MSG_GET_SPEED, "%s:Entered get speed")                                 \
  X(MSG_SPEED_REG, "\n get speed: 0xC843: 0x%x")                           \
  X(MSG_SET_SPEED, "BCM84324_%s:Entered set speed, speed is %d")           \
  X(MSG_BAD_SPEED, "BCM84324:%s:Invalid Speed")                            \
  X(MSG_PRESENCE, "got pluggable_presence: presence:%d")                   \
  X(MSG_CR4, "%s: %s cr4 plugin c0b0 = 0x%x, 000a=0x%x, retry = %d")       \
  X(MSG_LANE_CHANGED, "%s: Master lane is changed for CR4Restore it back") \
  X(MSG_RESTART_AN, "%s:Entered restart autoneg")                          \
  X(MSG_RESTART_AN_LPN, "BCM84324: lpn %d: Restart autoneg")               \
  X(MSG_LED, "%s: LPN:%d LedNo:%d, Mode:%d")                               \
  X(MSG_LED_NUMBER, "84324-%d:LED nuumber Error")                          \
  X(MSG_MODIFY_LED, "%s:Entered modify led settings")                      \
  X(MSG_GET_DATA, "%s:Entered get phy data")                               \
  X(MSG_CALLOC_FAILED, "%s: calloc Failed\n")                              \
  X(MSG_HW_READ_ERROR, "%s: Hw Read Error")                                \
  X(MSG_REG_VALUE, "%s:M:%d,D:%d,P:%d,R:0x%04x(%d),V:0x%04x(%d)")          \
  X(MSG_POWER_STATUS, "%s:Entered get phy power status")                   \
  X(MSG_GET_DUPLEX, "%s:Entered get duplex")                               \
  X(MSG_SET_DUPLEX, "%s:Entered set duplex")                               \
  X(MSG_GET_FC, "%s:Entered get flowcontrol")                              \
  X(MSG_SET_FC, "%s:Entered set flowcontrol")                              \
  X(MSG_SET_POE, "%s:Entered set poe")                                     \
  X(MSG_GET_POE, "%s:Entered get poe status")                              \
  X(MSG_EEE_STATUS, "%s:Entered get eee status")                           \
  X(MSG_EEE_COUNTER, "%s:Entered get eee wake err count")                  \
  X(MSG_EEE_CAPABILITY, "%s:Entered set all eee capability")               \
  X(MSG_EEE_SETTINGS, "%s:Entered set eee settings")                       \
  X(MSG_DMI_CAPABILITY, "%s:Entered get dmi capability")                   \
  X(MSG_DMI_DATA, "%s:Entered get dmi data")                               \
  X(MSG_LED_POLARITY, "%s:Entered set led polarity")                       \
  X(MSG_CUTTHROUGH, "%s:Entered set cutthrough")
// Expands the message list into bcm84324_callin_msgs, the table this file's note passes to trace.
VTLOG_MESSAGES(bcm84324_callin_msgs, BCM84324_CALLIN_MSGS)

namespace bcm84324 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_callin_msgs, msg, level, args...);
}

constexpr Reg kAnControl{7, 0x0000, "DEVICE_7_AN_CONTROL_REG"};
constexpr Reg kPhyId1{1, 0x0002, "PHY_ID_1_REG"};
constexpr Reg kPhyId2{1, 0x0003, "PHY_ID_2_REG"};
constexpr Reg kLoopbackCtrl{1, 0xC06A, "0xC06A"};
constexpr Reg kC460{1, 0xC460, "0xC460"};
constexpr Reg kC0B1{1, 0xC0B1, "0xC0B1"};
constexpr Reg kLasiStatus{1, 0x9005, "LASI_STATUS_REG"};
constexpr Reg kRxAlarmStatus{1, 0x9003, "RX_ALARM_STATUS_REG"};
constexpr Reg kChipIntrControl{1, 0xC87A, "0xC87A"};
constexpr Reg kChipGlobalIntr{1, 0xC87C, "0xC87C"};
constexpr Reg kSinglePmd{1, 0xCA86, "SINGLE_PMD_CTRL"};
constexpr Reg kRxStatus{1, 0xC0B0, "0xC0B0"};
constexpr Reg kSignalDetect{1, 0x000A, "0x000A"};
constexpr Reg kModAbs{1, 0xC878, "MOD_ABS_REG"};
constexpr Reg kLedControl2{1, 0xC8A2, "BCM84324_LED_CTRL_2_REG"};
constexpr Reg kLedControl3{1, 0xC8A3, "BCM84324_LED_CTRL_3_REG"};

// The register snapshot of get_phy_data, in order (all MMD 1).
struct DumpReg {
  const char* name;
  u16 reg;
};
// Each entry's name and MMD-1 address goes into get_phy_data's blocks in this order. 0xCA18
// appears twice, under two names, so it is read twice.
constexpr DumpReg kDumpRegs[] = {
    {"Control Register", 0x0000},
    {"Control STATUS", 0x0001},
    {"Phy(B:14964) ID 1", 0x0002},
    {"Phy(B:14964) ID 2", 0x0003},
    {"PMD Speed Ability", 0x0004},
    {"Device in Package 1", 0x0005},
    {"Device in Package 2", 0x0006},
    {"PMD Control 2", 0x0007},
    {"PMD Status 2", 0x0008},
    {"PMD Receive Signal Detect", 0x000A},
    {"Rx Status", 0xC0B0},
    {"Controller Version", 0xC161},
    {"Rx BASE-R PC Detech Status 1", 0xC486},
    {"PMD Status", 0xC804},
    {"PAD ctrl", 0xC82F},
    {"General-Purpose Register 0", 0xC840},
    {"General-Purpose Register 1", 0xC841},
    {"General-Purpose Register 3", 0xC843},
    {"GP Register 0", 0xCA18},
    {"Chip-Interrupt Status", 0xC874},
    {"Chip-Interrupt Enable", 0xC876},
    {"Chip-Interrupt Value", 0xC878},
    {"Chip-Interrupt Control", 0xC87A},
    {"Chip-Global interrupt Control", 0xC87C},
    {"GP_REG_0", 0xCA18},
    {"Misc Control", 0xCA85},
    {"SINGLE_PMD_CTRL", 0xCA86},
    {"BSC Control", 0x8000},
    {"BSC Slave ID", 0x8005},
    {"Tx Preemphasis Control 1", 0xD0A5},
    {"Tx Preemphasis Control 2", 0xD110},
    {"Tx Preemphasis Control 3", 0xD111},
    {"Tx ANA Control1", 0xC065},
    {"Tx ANA Control2-main_tap", 0xC066},
    {"Tx ANA Control2-pre_post_tap", 0xC067},
};
constexpr u32 kDumpCount = sizeof(kDumpRegs) / sizeof(kDumpRegs[0]);
// Every block size in get_phy_data is derived from this count of 35.
static_assert(kDumpCount == 35);
// Each name gets a 64-byte slot, and dev_snprintf truncates a longer name to fit.
constexpr size_t kDumpNameBytes = 64;

// The port record is dereferenced without a check. get_autoneg and restart_autoneg call
// has_records before using this.
u32 record_lpn(const dev_ephy_obj* obj) { return ephy::port_rec(obj)->lpn; }

// The 10G test with the callers' failure trace.
bool mode_known(dev_ephy_obj* obj, u32* is10g, dev_ephy_status* status) {
  *status = is_port_10g_mode(obj, is10g);
  // Only EPHY_OK counts as known. Otherwise the failure is traced and the caller returns the saved
  // status.
  if (*status == EPHY_OK) return true;
  note(MSG_MODE_FAILED, VTLOG_ERROR, kChip);
  return false;
}

// In 10G mode the answer is 0 and 7.0000 is not read. Otherwise the answer is bit 12 of 7.0000, so
// 0x1000 gives 1. A null pointer gets no answer, but the value is still traced.
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* enabled) {
  if (!has_records(obj)) {
    note(MSG_NO_CONTEXT, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  note(MSG_GET_AN, VTLOG_DEBUG, kChip);
  u32 is10g = 0;
  dev_ephy_status status;
  if (!mode_known(obj, &is10g, &status)) return status;
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  u32 value = 0;
  if (!is10g) {
    u16 v = 0;
    if (read(obj, kAnControl, &v) != EPHY_OK) return EPHY_FAIL;
    value = (v >> 12) & 1;
  }
  if (enabled) *enabled = value;
  note(MSG_GOT_AN, VTLOG_DEBUG, record_lpn(obj), value ? "En" : "Dis");
  return EPHY_OK;
}

dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  note(MSG_GET_ID, VTLOG_DEBUG, kChip);
  u16 high = 0;
  u16 low = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, kPhyId1, &high) != EPHY_OK ||
      read(obj, kPhyId2, &low) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // 1.0002 forms the high half and 1.0003 the low half: 0x1234 and 0x5678 give 0x12345678.
  const u32 value = (u32{high} << 16) | low;
  if (id) *id = value;
  note(MSG_PHY_ID, VTLOG_DEBUG, kChip, value);
  return EPHY_OK;
}

dev_ephy_status get_phy_info(dev_ephy_obj*, ephy_phy_info* info) {
  note(MSG_GET_INFO, VTLOG_DEBUG, kChip);
  // The object is unused, and the info comes from the shared filler with the chip name.
  return ephy::fill_phy_info(info, kChip);
}

dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 enable) {
  bcm84324_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  note(MSG_SET_LOOPBACK, VTLOG_DEBUG, kChip, c->lpn);
  // While the link is disabled, the transmitter follows the loopback request before anything else.
  if (c->link_enabled == 0) tx_enable_control(obj, enable);
  // A port marked as QSFP master hands the request to the 40G loopback and skips the system-side
  // sequence below.
  if (c->qsfp_master) return dev_ephy_set_40g_loopback(obj, enable != 0);
  if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
  if (enable == 0) {
    // Disabling clears bit 2 of 1.C06A and, after 10 us, sets bit 0 of 1.C460, all on the system
    // side.
    if (clear_bits(obj, kLoopbackCtrl, 0x0004) != EPHY_OK) return EPHY_FAIL;
    dev_delay(10);
    if (set_bits(obj, kC460, 0x0001) != EPHY_OK) return EPHY_FAIL;
  } else {
    dev_delay(1000);
    // Enabling clears bit 0 of 1.C460 and sets bit 9 of line-side 1.C0B1. On the system side it
    // sets bit 2 of 1.C06A while bit 8 of 1.C066 is held set, then clears bits 8 and 9 of
    // line-side 1.C0B1. The chain stops at the first failed access, and the side may then be left
    // as it was.
    if (clear_bits(obj, kC460, 0x0001) != EPHY_OK || select_side(obj, kLineSide) != EPHY_OK ||
        set_bits(obj, kC0B1, 0x0200) != EPHY_OK || select_side(obj, kSystemSide) != EPHY_OK ||
        set_bits(obj, regs::kTxAnaCtrl2, 0x0100) != EPHY_OK ||
        set_bits(obj, kLoopbackCtrl, 0x0004) != EPHY_OK ||
        clear_bits(obj, regs::kTxAnaCtrl2, 0x0100) != EPHY_OK || select_side(obj, kLineSide) != EPHY_OK ||
        clear_bits(obj, kC0B1, 0x0300) != EPHY_OK) {
      return EPHY_FAIL;
    }
  }
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  dev_delay(100);
  return EPHY_OK;
}

// Both interrupt slots use this template. The flag only chooses the traced name, and nothing is
// written.
template <bool Enable>
dev_ephy_status interrupt_skip(dev_ephy_obj*, u32 value) {
  note(MSG_INTERRUPT, VTLOG_DEBUG, Enable ? "dev_ephy_enable_interrupt" : "dev_ephy_disable_interrupt",
       value);
  return EPHY_OK;
}

dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* pending) {
  u32 value = 0;
  // The answer is zeroed first, so a failed read leaves 0 pending.
  if (pending) *pending = 0;
  note(MSG_GET_INTR, VTLOG_DEBUG, kChip);
  u32 is10g = 0;
  dev_ephy_status status = is_port_10g_mode(obj, &is10g);
  if (status != EPHY_OK) return status;
  u16 lasi = 0;
  if (read(obj, kLasiStatus, &lasi) != EPHY_OK) return EPHY_FAIL;
  // In 10G mode the answer is bit 0 of LASI 1.9005. Otherwise 1.9003 is read only when LASI bit 2
  // is set, and the answer is its bit 2: LASI 0x0004 with alarm 0x0004 gives 1.
  if (is10g) {
    value = lasi & 1;
  } else if (lasi & 0x0004) {
    u16 alarm = 0;
    if (read(obj, kRxAlarmStatus, &alarm) != EPHY_OK) return EPHY_FAIL;
    value = (alarm >> 2) & 1;
  }
  if (pending) *pending = value;
  return EPHY_OK;
}

dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed) {
  note(MSG_SET_SPEED, VTLOG_DEBUG, kChip, speed);
  // Speed 4 sets bits 13 and 6 of PMA control on both sides. Speeds 1 to 3 change only the line
  // side, and any other value fails without an access.
  if (speed == 4) {
    if (select_side(obj, kLineSide) != EPHY_OK || set_bits(obj, regs::kPmaControl, 0x2040) != EPHY_OK ||
        select_side(obj, kSystemSide) != EPHY_OK || set_bits(obj, regs::kPmaControl, 0x2040) != EPHY_OK) {
      return EPHY_FAIL;
    }
  } else if (speed >= 1 && speed <= 3) {
    // Line side to 1000 Mb/s: bits 13 and 3 cleared, bit 6 set.
    if (select_side(obj, kLineSide) != EPHY_OK || modify(obj, regs::kPmaControl, 0x2048, 0x0040) != EPHY_OK) {
      return EPHY_FAIL;
    }
  } else {
    note(MSG_BAD_SPEED, VTLOG_ERROR, "set_speed");
    return EPHY_FAIL;
  }
  // Whichever branch ran, the port ends on the line side, and the status of that write is
  // returned.
  return select_side(obj, kLineSide);
}

dev_ephy_status get_pluggable_presence(dev_ephy_obj* obj, u32* present) {
  const ephy_access_ops* ops = obj->access_ops;
  u32 answer = 0;
  // The answer stays 0 when the capability op is missing, which leads to the chip's own check
  // below.
  if (ops && ops->ephy_hw_get_switchside_capability) {
    ops->ephy_hw_get_switchside_capability(obj, EPHY_SWITCHSIDE_CAP_MODULE_PRESENCE, &answer);
  }
  if (answer) {
    u32 value = 0;
    // Without a presence op the status is EPHY_FAIL, and the stored answer is still 0.
    const u32 status = ops->ephy_hw_get_switchside_is_sfp_present
                           ? ops->ephy_hw_get_switchside_is_sfp_present(obj, &value)
                           : dev_ephy_status{EPHY_FAIL};
    if (present) *present = value;
    note(MSG_PRESENCE, VTLOG_DEBUG, value);
    return status;
  }
  bcm84324_context* c = ctx(obj);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  dev_delay(10000);
  // The chip path selects the line side, clears bit 0 of 1.C87A and sets bit 5 of 1.C87C, with a
  // 10 ms wait before and after, then reads 1.CA86.
  if (clear_bits(obj, kChipIntrControl, 0x0001) != EPHY_OK ||
      set_bits(obj, kChipGlobalIntr, 0x0020) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(10000);
  u16 pmd = 0;
  if (read(obj, kSinglePmd, &pmd) != EPHY_OK) return EPHY_FAIL;
  bool lane_changed = false;
  // A CR4 cable whose master lane moved off lane 0: put it back when the
  // lane looks bad, or after twenty healthy polls.
  if ((pmd & 0x8F) == 0x8F && (pmd & 0x30) != 0) {
    u16 rx = 0;
    u16 sd = 0;
    if (read(obj, kRxStatus, &rx) != EPHY_OK || read(obj, kSignalDetect, &sd) != EPHY_OK) return EPHY_FAIL;
    const u16 n = c->cr4_retry_count;
    // A lane is bad when bits 15 and 12 of 1.C0B0 are both set, or when any of the low five bits
    // of 1.000A is clear.
    const bool bad = (rx & 0x9000) == 0x9000 || (sd & 0x1F) != 0x1F;
    bool restore = bad;
    if (bad) {
      // A bad lane is traced only after at least one healthy poll has been counted, but it is
      // restored either way.
      if (n != 0) note(MSG_CR4, VTLOG_ERROR, kChip, obj->base.name, rx, sd, n);
    } else if (n > 19) {
      note(MSG_CR4, VTLOG_ERROR, kChip, obj->base.name, rx, sd, n);
      restore = true;
    } else {
      c->cr4_retry_count = static_cast<u16>(n + 1);
    }
    if (restore) {
      // The restore clears bits 4 and 5 of 1.CA86, waits 50 ms and zeroes the counter.
      if (write(obj, kSinglePmd, static_cast<u16>(pmd & ~0x0030)) != EPHY_OK) return EPHY_FAIL;
      dev_delay(50000);
      c->cr4_retry_count = 0;
      lane_changed = true;
    }
  }
  u16 mod_abs = 0;
  if (read(obj, kModAbs, &mod_abs) != EPHY_OK) return EPHY_FAIL;
  // MOD_ABS bit 0 clear means a module is present.
  const u32 value = (mod_abs & 1) == 0 ? 1 : 0;
  if (present) *present = value;
  if (lane_changed && value) {
    note(MSG_LANE_CHANGED, VTLOG_DEBUG, kChip);
    // After a restore with a module present, the pmd word read earlier, bits 4 and 5 included, is
    // written back, followed by a 10 ms wait.
    if (write(obj, kSinglePmd, pmd) != EPHY_OK) return EPHY_FAIL;
    dev_delay(10000);
  }
  return EPHY_OK;
}

// In 10G mode this returns OK without any access. Otherwise it sets bit 9 of 7.0000 on whatever
// side is currently selected.
dev_ephy_status restart_autoneg(dev_ephy_obj* obj) {
  if (!has_records(obj)) {
    note(MSG_NO_CONTEXT, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  note(MSG_RESTART_AN, VTLOG_DEBUG, kChip);
  u32 is10g = 0;
  dev_ephy_status status;
  if (!mode_known(obj, &is10g, &status)) return status;
  if (is10g) return EPHY_OK;
  note(MSG_RESTART_AN_LPN, VTLOG_DEBUG, record_lpn(obj));
  return set_bits(obj, kAnControl, 0x0200);
}

// LED 0 and 1 pins off: the GPIO bit set, the digital control rewritten.
void led_gpio_off(dev_ephy_obj* obj, u16 bit) {
  // 1.C808 is written with 0x0180 only if setting the GPIO bit in 1.C80E succeeded.
  if (set_bits(obj, regs::kGpioControl, bit) == EPHY_OK) write(obj, regs::kPcsDigital, 0x0180);
}

// Replaces the low 12 bits of 1.C8A0 with low and keeps the top nibble.
void led_pattern(dev_ephy_obj* obj, u16 low) { modify(obj, regs::kLedControl0, 0x0FFF, low); }

dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode) {
  if (!obj) return EPHY_FAIL;
  if (!has_records(obj)) {
    note(MSG_NO_CONTEXT, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  bcm84324_context* c = ctx(obj);
  // The QSFP breakout master lpn for this port comes from the board configuration.
  const u32 master = tolv_config_get_port_qsfp_break_master_port(tolv_config_get_my_board_id(), c->lpn);
  note(MSG_LED, VTLOG_DEBUG, kChip, c->lpn, led, mode);
  // Only LEDs 0 and 1 exist. Any other number is traced and fails before the mode is stored.
  if (led > 1) {
    note(MSG_LED_NUMBER, VTLOG_ERROR, c->lpn);
    return EPHY_FAIL;
  }
  // A failed access is traced; the callin still answers 0.
  if (led == 0) {
    // The mode is stored before any access, so it is kept even when the hardware update fails.
    // Modes not handled below are only stored.
    c->led0_mode = mode;
    if (mode == 0) {
      led_gpio_off(obj, 0x0001);
    } else if (mode == 1) {
      led0_gpio_enable(obj);
    } else if (mode == 5) {
      // Mode 5 has three cases. The breakout master with the record's LED flag gets pattern 0x300
      // and a 1.C808 update. Another QSFP master gets the GPIO drive. Every other port gets
      // pattern 0x301.
      if (ephy::port_rec(obj)->qsfp_master_led != 0 && c->lpn == master) {
        led_pattern(obj, 0x0300);
        // The mask 0x030F with bits 0x0307 sets bits 0 to 2 and bits 8 to 9 of 1.C808, and clears
        // bit 3.
        modify(obj, regs::kPcsDigital, 0x0308 | 0x0007, 0x0307);
      } else if (c->qsfp_master) {
        led0_gpio_enable(obj);
      } else {
        led_pattern(obj, 0x0301);
      }
    }
    return EPHY_OK;
  }
  c->led1_mode = mode;
  if (mode == 0) {
    led_gpio_off(obj, 0x0002);
  } else if (mode == 1 || mode == 5) {
    led1_gpio_enable(obj);
  } else if (mode == 18) {
    // Mode 18 sets pattern 0x331. 1.C8A2 keeps its bits in 0x0D0F and gains 0x8200. 1.C8A3 is
    // written only if that write succeeded, keeping bits in 0x8D0D and gaining 0x0202.
    led_pattern(obj, 0x0331);
    u16 a = 0;
    u16 b = 0;
    if (read(obj, kLedControl2, &a) == EPHY_OK && read(obj, kLedControl3, &b) == EPHY_OK &&
        write(obj, kLedControl2, static_cast<u16>((a & 0x0D0F) | 0x8200)) == EPHY_OK) {
      write(obj, kLedControl3, static_cast<u16>((b & 0x8D0D) | 0x0202));
    }
  }
  return EPHY_OK;
}

// The LED arguments are ignored. The call only powers the SFP and always answers 0.
dev_ephy_status modify_led_settings(dev_ephy_obj* obj, u32, u32, u32) {
  note(MSG_MODIFY_LED, VTLOG_DEBUG, kChip);
  sfp_power_enable(obj);
  return EPHY_OK;
}

// On success the caller owns three dev_malloc blocks: 35 slots of 64 bytes of names, 35 u16
// values, and 35 bytes of register addresses. Each address is cut to its low byte, so 0xC0B0 is
// stored as 0xB0.
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs_out, void** values) {
  note(MSG_GET_DATA, VTLOG_DEBUG, kChip);
  if (!count || !names || !regs_out || !values) return EPHY_FAIL;
  // Frees whichever blocks were allocated, nulls all three and zeroes the count. A failed
  // allocation or read therefore never hands back partial results.
  auto drop = [&] {
    for (void** block : {names, values, regs_out}) {
      if (*block) dev_free(*block);
      *block = nullptr;
    }
    *count = 0;
    return dev_ephy_status{EPHY_FAIL};
  };
  *names = dev_malloc(kDumpCount * kDumpNameBytes);
  *values = dev_malloc(kDumpCount * sizeof(u16));
  *regs_out = dev_malloc(kDumpCount);
  if (!*names || !*values || !*regs_out) {
    note(MSG_CALLOC_FAILED, VTLOG_ERROR, kChip);
    return drop();
  }
  auto* name_block = static_cast<char*>(*names);
  auto* value_block = static_cast<u16*>(*values);
  auto* reg_block = static_cast<u8*>(*regs_out);
  dev_memset(name_block, 0, kDumpCount * kDumpNameBytes);
  dev_memset(value_block, 0, kDumpCount * sizeof(u16));
  dev_memset(reg_block, 0, kDumpCount);
  *count = kDumpCount;
  for (u32 i = 0; i < kDumpCount; ++i) {
    dev_snprintf(name_block + i * kDumpNameBytes, kDumpNameBytes, "%s", kDumpRegs[i].name);
    reg_block[i] = static_cast<u8>(kDumpRegs[i].reg);
    u16 v = 0;
    // The read goes straight to MMD 1 through hw_read on the currently selected side, with no side
    // select.
    if (ephy::hw_read(obj, 1, kDumpRegs[i].reg, &v) != 0) {
      note(MSG_HW_READ_ERROR, VTLOG_ERROR, kChip);
      return drop();
    }
    value_block[i] = v;
    // The trace reports mode 0, device 1 and page 1 for every register, and prints the address and
    // value in both hex and decimal.
    note(MSG_REG_VALUE, VTLOG_DEBUG, kChip, 0, 1, 1, kDumpRegs[i].reg, kDumpRegs[i].reg, v, v);
  }
  return EPHY_OK;
}

dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* powered) {
  note(MSG_POWER_STATUS, VTLOG_DEBUG, kChip);
  if (powered) *powered = 0;
  u16 v = 0;
  if (read(obj, regs::kTxDisable, &v) != EPHY_OK) return EPHY_FAIL;
  // The port reads as powered (1) when bit 0 of 1.0009 is clear. On a failed read the answer stays
  // 0.
  if (powered) *powered = (v & 1) == 0 ? 1 : 0;
  return EPHY_OK;
}

dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex) {
  note(MSG_GET_DUPLEX, VTLOG_DEBUG, kChip);
  u32 is10g = 0;
  dev_ephy_status status;
  if (!mode_known(obj, &is10g, &status)) return status;
  // Full duplex is answered once the mode query succeeds; the 10G result itself is not used.
  if (duplex) *duplex = EPHY_DUPLEX_FULL;
  return EPHY_OK;
}

// Callins that trace and answer: an optional zero written, a fixed status.
template <unsigned Msg, dev_ephy_status Status, typename T = void, typename... Rest>
dev_ephy_status answer(dev_ephy_obj*, T* out, Rest...) {
  // Writes 0 through out only when out is not null. Every argument after out is ignored.
  note(Msg, VTLOG_DEBUG, kChip);
  if (out) *out = 0;
  return Status;
}
// Traces and returns Status without touching any argument, not even an output pointer.
template <unsigned Msg, dev_ephy_status Status, typename... A>
dev_ephy_status trace_only(dev_ephy_obj*, A...) {
  note(Msg, VTLOG_DEBUG, kChip);
  return Status;
}
// Returns Status with no trace and no access.
template <dev_ephy_status Status, typename... A>
dev_ephy_status silent(dev_ephy_obj*, A...) {
  return Status;
}

// Always answers 0 and returns OK.
dev_ephy_status vexo_skip(dev_ephy_obj*, u32, u32* skip) {
  if (skip) *skip = 0;
  return EPHY_OK;
}

}  // namespace

dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed) {
  note(MSG_GET_SPEED, VTLOG_DEBUG, kChip);
  u16 v = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, regs::kGenPurpose3, &v) != EPHY_OK)
    return EPHY_FAIL;
  note(MSG_SPEED_REG, VTLOG_DEBUG, v);
  // The lowest set bit wins: bit 0 gives 3, bit 1 gives 4 and bit 2 gives 10, so 0x0006 gives 4.
  // With none of them set the answer is 0xFFFFFFFF.
  const u32 value = v & 1 ? 3 : v & 2 ? 4 : v & 4 ? 10 : 0xFFFFFFFFu;
  if (speed) *speed = value;
  return EPHY_OK;
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

// Warm init does nothing and always succeeds.
dev_ephy_status dev_ephy_warm_init(dev_ephy_obj*) { return EPHY_OK; }

// Each slot is bound by name through designated initializers. The two reserved slots and the FEC
// slots use the shared ephy stubs, and the template instantiations fix each slot's message and
// status.
const ephy_callin_table ephy_active_callins = {
    .init = dev_ephy_init,
    .get_autoneg = get_autoneg,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info = get_phy_info,
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = set_jumbo,
    .enable_link = enable_link,
    .disable_link = disable_link,
    .set_loopback = set_loopback,
    .set_auto_MDIX = set_auto_mdix,
    .enable_interrupt = interrupt_skip<true>,
    .disable_interrupt = interrupt_skip<false>,
    .get_interrupt_status = get_interrupt_status,
    .get_speed = get_speed,
    .set_speed = set_speed,
    .set_auto_speed_duplex = set_auto_speed_duplex,
    .get_duplex = get_duplex,
    .set_duplex = trace_only<MSG_SET_DUPLEX, EPHY_OK, u32>,
    .get_flowcontrol = answer<MSG_GET_FC, EPHY_OK, u8>,
    .set_flowcontrol = trace_only<MSG_SET_FC, EPHY_OK, u32>,
    .get_link_status = get_link_status,
    .set_poe = trace_only<MSG_SET_POE, EPHY_OK, u32>,
    .get_poe_status = answer<MSG_GET_POE, EPHY_OK, u32>,
    .set_poe_status_drop_hysterisis = silent<EPHY_OK, u32>,
    .get_eee_status = trace_only<MSG_EEE_STATUS, EPHY_NOT_SUPPORTED, u32*>,
    .get_eee_counter = trace_only<MSG_EEE_COUNTER, EPHY_NOT_SUPPORTED, u16*>,
    .get_eee_capability = trace_only<MSG_EEE_CAPABILITY, EPHY_NOT_SUPPORTED, ephy_eee_capability*>,
    .set_eee_settings = trace_only<MSG_EEE_SETTINGS, EPHY_NOT_SUPPORTED, ephy_eee_settings*>,
    .get_dmi_capability = answer<MSG_DMI_CAPABILITY, EPHY_NOT_SUPPORTED, u8>,
    .get_dmi_data = answer<MSG_DMI_DATA, EPHY_NOT_SUPPORTED, u16, u32, u32>,
    .get_pluggable_presence = get_pluggable_presence,
    .soft_reset = soft_reset,
    .restart_autoneg = restart_autoneg,
    .i2c_read = i2c_read,
    .i2c_write = i2c_write,
    .set_led_mode = set_led_mode,
    .modify_led_settings = modify_led_settings,
    .set_led_polarity = trace_only<MSG_LED_POLARITY, EPHY_NOT_SUPPORTED, u32, u32>,
    .set_cutthrough = trace_only<MSG_CUTTHROUGH, EPHY_OK, u32>,
    .read_reg = read_reg,
    .write_reg = write_reg,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = get_phy_power_status,
    .set_downshift = silent<EPHY_NOT_SUPPORTED, u32>,
    .get_downshift_status = silent<EPHY_NOT_SUPPORTED, u32*>,
    .reserved_47 = ephy::stubs::reserved_47,
    .reserved_48 = ephy::stubs::reserved_48,
    .get_fec = ephy::stubs::get_fec,
    .set_fec = ephy::stubs::set_fec,
    .warm_init = dev_ephy_warm_init,
    .vexo_skip = vexo_skip,
};

}  // extern "C"

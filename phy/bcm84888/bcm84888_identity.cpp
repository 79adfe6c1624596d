// Identity, LEDs, soft reset, line-side power state and the register dump of
// the BCM84888 driver.
#include <stdio.h>
#include <string.h>

#include "bcm84888.h"

// Reads the chip's identity and firmware version, drives the LEDs, performs a soft reset, reports
// line-side power and dumps a fixed set of registers. fw_version splits the firmware revision and
// date registers; both get_phy_info here and verify_ucode_dwld use it. Most callins follow one
// order: bad_object, then the output check, then firmware_down, and only then register access, so
// no register is touched while the firmware is not loaded.
#define BCM84888_IDENTITY_MSGS(X)                                      \
  X(MSG_GET_PHY_ID, "BCM84888: %s get_phy_id")                         \
  X(MSG_PHY_ID, "BCM84888: %s get_phy_id: 0x%08X")                     \
  X(MSG_GET_PHY_INFO, "BCM84888: %s get_phy_info")                     \
  X(MSG_PHY_INFO, "BCM84888: %s get_phy_info: %s")                     \
  X(MSG_INFO_INVALID_ARG, "BCM84888: %s get_phy_info invalid arg")     \
  X(MSG_LED_ENTRY, "84888-%s: LPN:%d, LedNo:%d, Mode:%d")              \
  X(MSG_LED_NUMBER_ERROR, "84888:LED number:%d Error")                 \
  X(MSG_LED_MODE, "84888: LedMode:%d")                                 \
  X(MSG_LED_DEFAULT, "84888: Default case:%d")                         \
  X(MSG_LED_SELECTION, "84888: Led Selection:0x%X")                    \
  X(MSG_SOFT_RESET, "BCM84888: %s soft_reset")                         \
  X(MSG_SOFT_RESET_FAIL, "BCM84888: %s softreset fail")                \
  X(MSG_GET_PHY_DATA, "BCM84888: %s get_phy_data")                     \
  X(MSG_PHY_DATA_INVALID_ARG, "BCM84888: %s get_phy_data invalid arg") \
  X(MSG_PHY_DATA_MALLOC_FAIL, "BCM84888: %s get_phy_data malloc fail") \
  X(MSG_PHY_DATA_READ_FAIL, "BCM84888: %s get_phy_data read fail")     \
  X(MSG_GET_POWER, "BCM84888: %s get_phy_power_status")
VTLOG_MESSAGES(bcm84888_identity_msgs, BCM84888_IDENTITY_MSGS)

namespace bcm84888 {

namespace {

// t goes to the transceiver trace and t_dom to the DOM trace; the LED callin uses t_dom only.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_identity_msgs, msg, level, args...);
}
template <typename... A>
void t_dom(unsigned msg, int level, A... args) {
  trace_dom(bcm84888_identity_msgs, msg, level, args...);
}

// LED source selection by mode; -1: not supported (selects 0).
constexpr int kLedSelection[] = {0, 2, 1, -1, -1, 1, 1};
// Indexed by LED number 0 or 1. LED 0 owns bits 3 to 5 of the control register and LED 1 owns bits
// 12 to 14, each a 3-bit field at its shift.
constexpr u16 kLedCtrl = 0xA83B;
constexpr u16 kLedReg[] = {0xA82F, 0xA838};
constexpr u16 kLedShift[] = {3, 12};

struct DumpRow {
  const char* name;
  u16 devad;
  u16 reg;
};
// Rows are dumped in this order. Each name serves both as the caller-visible label and as the
// register name passed to read.
constexpr DumpRow kPhyData[] = {
    {"Control Register", 7, 0xFFE0},
    {"Control Status", 7, 0xFFE1},
    {"Phy(B:14B98) ID 1", 7, 0xFFE2},
    {"Phy(B:14B98) ID 2", 7, 0xFFE3},
    {"Firmware Build Version", 30, 0x400F},
    {"Auto-Negotiation Advertisement", 7, 0xFFE4},
    {"Auto-Negotiation Link Partner", 7, 0xFFE5},
    {"Auto-Negotiation Expansion Reg", 7, 0xFFE6},
    {"Next Page Transmit Register", 7, 0xFFE7},
    {"Link Partner Next page Register", 7, 0xFFE8},
    {"PHY Control Register", 7, 0xFFE9},
    {"PHY Control Status", 7, 0xFFEA},
    {"PHY Specific Control", 7, 0xFFF0},
    {"PHY Specific Status", 7, 0xFFF1},
    {"PHY AUX summary", 7, 0xFFF9},
    {"HCD status", 7, 0xFFFD},
    {"Threshold level indication", 7, 0x9029},
    {"Super isolation", 30, 0x401A},
    {"AN Control Register", 7, 0x0000},
    {"AN Control Status", 7, 0x0001},
    {"AN Advertisement", 7, 0x0010},
    {"AN Link Partner", 7, 0x0013},
    {"AN Next Page Transmit", 7, 0x0016},
    {"AN Link Partner Next page", 7, 0x0019},
    {"AN Specific Control", 7, 0x0020},
    {"AN Specific Status", 7, 0x0021},
    {"Global Status", 30, 0x400D},
    {"ECD_CONTROL_STATUS", 30, 0x4006},
    {"ECD_RESULT", 1, 0xA896},
    {"MGBASE-T LED Control", 1, 0xA83B},
    {"MGBASE-T LED Ctrl status", 1, 0xA83C},
    {"MGBASE-T LED Ctrl High status", 1, 0xA83D},
    {"XFI status register", 1, 0x0001},
    {"XFI status 2 register", 1, 0x0008},
    {"PCS_STATUS_1_REG", 3, 0x0001},
    {"10G_PCS_STATUS2_REG", 3, 0x0020},
    {"LINK_PRTNR_EEE_1_REG", 7, 0x003D},
    {"EEE_ADVRT_1_REG", 7, 0x003C},
    {"LINK_PRTNR_EEE_2_REG", 7, 0x003F},
    {"EEE_ADVRT_2_REG", 7, 0x003E},
    {"EEE_CAPABILITY_REG", 3, 0x0014},
};
constexpr u32 kPhyDataRows = sizeof(kPhyData) / sizeof(kPhyData[0]);
// Pins the row count so the three output buffers and *count stay in step with the table.
static_assert(kPhyDataRows == 41);
// Each name gets a 64-byte slot; strncpy copies at most 63 bytes into the zeroed slot, so every
// name stays terminated.
constexpr size_t kNameBytes = 64;

// Frees whichever buffers were allocated and nulls all three. This works after a partial
// allocation because null entries are skipped, and the caller never holds a freed pointer.
void free_dump(void** names, void** regs, void** values) {
  for (void** p : {names, regs, values}) {
    if (*p) dev_free(*p);
    *p = nullptr;
  }
}

}  // namespace

// Major is rev bits 7 to 11, minor is bits 0 to 6 and patch is bits 12 to 15. Example: rev 0x1285
// gives 5.5.1. From date, month is bits 9 to 12 and day is bits 4 to 8. Year is bit 13 as 0x10
// plus bits 0 to 3, so bit 13 set with a low nibble of 3 gives 19.
FwVersion fw_version(u16 rev, u16 date) {
  return FwVersion{
      static_cast<u32>((rev >> 7) & 0x1F),  static_cast<u32>(rev & 0x7F),
      static_cast<u32>((rev >> 12) & 0xF),  static_cast<u32>((date >> 9) & 0xF),
      static_cast<u32>((date >> 4) & 0x1F), static_cast<u32>(((date >> 13) & 1) * 0x10 | (date & 0xF))};
}

// ID 1 forms the high half and ID 2 the low half, so reads of 0x1234 and 0x5678 yield 0x12345678.
// A failed read leaves *id unchanged.
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  if (bad_object(obj, "get_phy_id")) return EPHY_BAD_ARG;
  t(MSG_GET_PHY_ID, kRegDebug, name(obj).text);
  if (bad_output(obj, id, "get_phy_id")) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "get_phy_id", &status)) return status;
  u16 id1 = 0, id2 = 0;
  if (read(obj, 7, 0xFFE2, "PHY_ID1L_REG", &id1) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, 7, 0xFFE3, "PHY_ID2_REG", &id2) != EPHY_OK) return EPHY_FAIL;
  *id = (u32{id1} << 16) | id2;
  t(MSG_PHY_ID, kInfo, name(obj).text, *id);
  return EPHY_OK;
}

dev_ephy_status get_phy_info(dev_ephy_obj* obj, ephy_phy_info* info) {
  if (bad_object(obj, "get_phy_info")) return EPHY_BAD_ARG;
  t(MSG_GET_PHY_INFO, kDebug, name(obj).text);
  if (!info) {
    t(MSG_INFO_INVALID_ARG, kDebug, name(obj).text);
    return EPHY_BAD_ARG;
  }
  dev_ephy_status status;
  if (firmware_down(obj, "get_phy_info", &status)) return status;
  // These two fields are set before the firmware registers are read, so they stay set even when a
  // read fails.
  info->one_a = 1;
  info->one_b = 1;
  u16 rev = 0, date = 0;
  if (read(obj, kDevVendor, 0x400F, "FW_REV", &rev) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, kDevVendor, 0x4010, "FW_DATE", &date) != EPHY_OK) return EPHY_FAIL;
  FwVersion v = fw_version(rev, date);
  // snprintf bounds the text to the buffer size, so a long version string is cut rather than
  // overrun.
  snprintf(info->text, sizeof(info->text), "BCM84888 %u.%u.%u %u/%u/20%2u", v.major, v.minor, v.patch,
           v.month, v.day, v.year);
  t(MSG_PHY_INFO, kInfo, name(obj).text, info->text);
  return EPHY_OK;
}

// Only LEDs 0 and 1 exist. A mode past the table or marked -1 selects source 0. Example: mode 2 on
// LED 1 gives selection 1, so bits 12 to 14 of the control become 001. The other LED's field is
// preserved because the control is read, masked and written back. The per-LED register is written
// between that read and the write-back.
dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode) {
  if (bad_object(obj, "set_led_mode")) return EPHY_BAD_ARG;
  t_dom(MSG_LED_ENTRY, kDebug, "set led mode", u32{ctx(obj)->lpn}, led, mode);
  if (led >= 2) {
    t_dom(MSG_LED_NUMBER_ERROR, kError, led);
    return EPHY_FAIL;
  }
  t_dom(MSG_LED_MODE, kDebug, mode);
  int selection = mode < sizeof(kLedSelection) / sizeof(kLedSelection[0]) ? kLedSelection[mode] : -1;
  if (selection < 0) {
    t_dom(MSG_LED_DEFAULT, kDebug, mode);
    selection = 0;
  }
  t_dom(MSG_LED_SELECTION, kDebug, static_cast<u32>(selection));
  u16 ctrl = 0;
  if (read(obj, 1, kLedCtrl, "MGBASE_T_LED_CTRL", &ctrl) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, 1, kLedReg[led], "MGBASE_T_LED_CTRL", 0x0020) != EPHY_OK) return EPHY_FAIL;
  const u16 mask = static_cast<u16>(0x7 << kLedShift[led]);
  ctrl = static_cast<u16>((ctrl & ~mask) | ((selection << kLedShift[led]) & mask));
  return write(obj, 1, kLedCtrl, "MGBASE_T_LED_CTRL", ctrl);
}

dev_ephy_status soft_reset(dev_ephy_obj* obj) {
  if (bad_object(obj, "soft_reset")) return EPHY_BAD_ARG;
  t(MSG_SOFT_RESET, kDebug, name(obj).text);
  // Once warm init is done, this returns success without touching any register.
  if (obj->warm_init_done) return EPHY_OK;
  dev_ephy_status status;
  if (firmware_down(obj, "soft_reset", &status)) return status;
  if (modify(obj, 3, 0x0000, "PCS_CONTROL_REG", 0xC000, 0x8000) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, 7, 0x0000, "AN_CONTROL_REG", 0x8000, 0x8000) != EPHY_OK) return EPHY_FAIL;
  // If the poll on AN control fails, the reset is reported as failed, even though both modify
  // writes have already gone out.
  if (poll_bit(obj, 7, 0x0000, 0x8000, 0x8000, 50000) != EPHY_OK) {
    t(MSG_SOFT_RESET_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// On success the caller owns three dev_malloc buffers: 41 names of 64 bytes each, 41 u16 values
// and 41 register bytes. Any failure frees all three, nulls the pointers and leaves *count at 0. A
// firmware_down return happens before allocation and leaves the three pointers as the caller
// passed them.
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs, void** values) {
  if (bad_object(obj, "get_phy_data")) return EPHY_BAD_ARG;
  t(MSG_GET_PHY_DATA, kDebug, name(obj).text);
  if (!count || !names || !regs || !values) {
    t(MSG_PHY_DATA_INVALID_ARG, kError, name(obj).text);
    return EPHY_BAD_ARG;
  }
  *count = 0;
  dev_ephy_status status;
  if (firmware_down(obj, "get_phy_data", &status)) return status;
  *names = dev_malloc(kPhyDataRows * kNameBytes);
  *values = dev_malloc(kPhyDataRows * sizeof(u16));
  *regs = dev_malloc(kPhyDataRows);
  if (!*names || !*values || !*regs) {
    t(MSG_PHY_DATA_MALLOC_FAIL, kError, name(obj).text);
    free_dump(names, regs, values);
    return EPHY_FAIL;
  }
  dev_memset(*names, 0, kPhyDataRows * kNameBytes);
  dev_memset(*values, 0, kPhyDataRows * sizeof(u16));
  dev_memset(*regs, 0, kPhyDataRows);
  auto* name_buf = static_cast<char*>(*names);
  auto* reg_buf = static_cast<u8*>(*regs);
  auto* value_buf = static_cast<u16*>(*values);
  for (u32 i = 0; i < kPhyDataRows; ++i) {
    const DumpRow& row = kPhyData[i];
    strncpy(name_buf + i * kNameBytes, row.name, kNameBytes - 1);
    // Only the low byte of each address is kept, so 0xFFE0 is stored as 0xE0. Rows such as
    // register 0x0001 in devices 1, 3 and 7 cannot be told apart by this byte.
    reg_buf[i] = static_cast<u8>(row.reg);
    if (read(obj, row.devad, row.reg, row.name, &value_buf[i], false) != EPHY_OK) {
      t(MSG_PHY_DATA_READ_FAIL, kError, name(obj).text);
      free_dump(names, regs, values);
      return EPHY_FAIL;
    }
  }
  *count = kPhyDataRows;
  return EPHY_OK;
}

dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* powered) {
  if (bad_object(obj, "get_phy_power_status")) return EPHY_BAD_ARG;
  t(MSG_GET_POWER, kDebug, name(obj).text);
  if (bad_output(obj, powered, "get_phy_power_status")) return EPHY_BAD_ARG;
  *powered = 0;
  dev_ephy_status status;
  if (firmware_down(obj, "get_phy_power_status", &status)) return status;
  u16 config = 0;
  // Bit 15 set reports 0 (not powered) and bit 15 clear reports 1. Any earlier failure leaves
  // *powered at 0.
  if (read(obj, kDevVendor, 0x401A, "GLOBAL_CONFIG", &config) != EPHY_OK) return EPHY_FAIL;
  *powered = (config & 0x8000) ? 0 : 1;
  return EPHY_OK;
}

}  // namespace bcm84888

// DTE detect (the PoE callins), EEE through the clause-22 MMD access
// registers, the two port LEDs, the register snapshot and the power status.
#include "mrvl1780.h"
#include "tolv_config.h"

// Drives the PHY's DTE-detect bit, the EEE status, counter and advertisement, the function and
// polarity fields of two LEDs, a page-0 register snapshot and the power-down state. Register
// access goes through read, write and modify on page-qualified Reg descriptors. EEE values sit
// behind the page-0 MMD register pair 13 and 14, so each MMD access first runs mmd_select, which
// leaves register 14 reading and writing data. set_poe depends on the cable-test flag in the
// context and ends with a soft reset. The snapshot and the power status take the MII lock around
// the MII control register.
#define MRVL1780_DTE_MSGS(X)                        \
  X(MSG_LED_MODE, "in %s() led_num:%d led_mode:%d") \
  X(MSG_IN, "in %s()")                              \
  X(MSG_LED_MAX, "in %s() led_num: %d > MRVL1780_LED_MAX")
VTLOG_MESSAGES(mrvl1780_dte_msgs, MRVL1780_DTE_MSGS)

namespace mrvl1780 {

namespace {

// Sends a message code, a level and printf-style arguments to trace_xcvr with this file's message
// table.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(mrvl1780_dte_msgs, msg, level, args...);
}

// Each Reg gives a page, a register number and a name; kLedFunction and kLedPolarity are on page
// 3, the rest on page 0.
constexpr Reg kCuControl3{0, 26, "MRVL1780_CU_SPEC_CNTRL_REGISTER_3"};
constexpr Reg kMmdControl{0, 13, "MMD_ACCESS_CTRL_REG"};
constexpr Reg kMmdData{0, 14, "MMD_ADDR_DATA_REG"};
constexpr Reg kLedFunction{3, 16, "MRVL1780_LED_1_0_FUN_CTRL_REG"};
constexpr Reg kLedPolarity{3, 17, "MRVL1780_LED_1_0_POL_CTRL_REG"};

// Bit 8 of register 26, set or cleared by set_poe.
constexpr u16 kDteDetect = 0x0100;
constexpr u16 kDropHysteresis = 0x00F0;  // bits 4 to 7 of register 26
// Bit 14 of register 13, ORed with the device number in the last step of mmd_select.
constexpr u16 kMmdNoIncrement = 0x4000;
// Bit 11 of the MII control register; when it is set, get_phy_power_status reports 0.
constexpr u16 kPowerDown = 0x0800;
constexpr u32 kLeds = 2;

// A null object or an object without a driver context makes the public entries fail before any
// register access.
bool usable(const dev_ephy_obj* obj) { return obj && ctx(obj); }

// Host LED mode 0 to 20 to the LED function code, per LED; above 20: 1.
constexpr u8 kLedModeMap[kLeds][21] = {
    {8, 9, 11, 10, 0, 1, 1, 3, 4, 1, 1, 1, 1, 7, 1, 5, 2, 12, 13, 14, 15},
    {8, 9, 11, 10, 0, 1, 2, 3, 4, 1, 6, 1, 7, 1, 1, 1, 1, 12, 13, 14, 15},
};
// led must be below kLeds, which both callers check first. For example, mode 6 gives 1 on LED 0
// and 2 on LED 1, and mode 25 gives 1 on either LED.
u16 led_function(u32 led, u32 mode) { return mode < 21 ? kLedModeMap[led][mode] : 1; }

// Codes 2 and 3 are swapped: polarity 2 writes 3 and polarity 3 writes 2, and any polarity of 4 or
// more writes 0.
u16 led_polarity_code(u32 polarity) {
  static constexpr u16 kCodes[] = {0, 1, 3, 2};
  return polarity < 4 ? kCodes[polarity] : 0;
}

// Register 3.1 bits to the host's EEE status bits 0 to 5.
constexpr u8 kEeeStatusBits[] = {1, 2, 8, 9, 10, 11};

// The MMD access sequence on page 0: device, register, then data without
// post-increment. A failed access ends it (traced).
dev_ephy_status mmd_select(dev_ephy_obj* obj, u16 device, u16 reg) {
  // The || stops at the first failed write, so the register number is never written after a failed
  // device select.
  if (write(obj, kMmdControl, device) != EPHY_OK || write(obj, kMmdData, reg) != EPHY_OK) return EPHY_FAIL;
  // For device 7 this writes 0x4007, so the next access to register 14 reaches the selected MMD
  // register.
  return write(obj, kMmdControl, static_cast<u16>(device | kMmdNoIncrement));
}

// The snapshot rows: page 0, read once each.
constexpr ephy::dump_row kDataRows[] = {
    {"Control Register", 0, 0, 1},
    {"Control STATUS", 0, 1, 1},
    {"Phy(M:6F4) ID 1", 0, 2, 1},
    {"Phy(M:6F4) ID 2", 0, 3, 1},
    {"Auto-Negotiation Advertisement", 0, 4, 1},
    {"Auto-Negotiation Link Partner", 0, 5, 1},
    {"Auto-Negotiation Expansion Reg", 0, 6, 1},
    {"Next Page Transmit Register", 0, 7, 1},
    {"Link Partner Next page Register ", 0, 8, 1},
    {"PHY Specific Control", 0, 16, 1},
    {"PHY Specific Status", 0, 17, 1},
    {"PHY Specific Interrupt Enable", 0, 18, 1},
    {"PHY Specific Interrupt Status", 0, 19, 1},
};

// Snapshot reads are untraced (the console print on failure only); the MII
// control register is read under the port lock.
dev_ephy_status snapshot_read(dev_ephy_obj* obj, u16 page, u16 reg, u16* value) {
  // Only the register number is compared; every row is on page 0.
  if (reg != regs::kMiiControl.reg) return read_reg(obj, 0, 0, page, reg, value);
  // The lock is released when the function returns; if it can't be taken, this row fails without a
  // read.
  MiiLock lock(obj);
  if (!lock.ok()) return EPHY_FAIL;
  return read_reg(obj, 0, 0, page, reg, value);
}

}  // namespace

// Zeroes the output before any access, so a failed select or data read leaves 0. get_eee_status
// and the other EEE getters still return EPHY_OK in that case.
void mmd_read(dev_ephy_obj* obj, u16 device, u16 reg, u16* value) {
  if (!value) return;
  *value = 0;
  if (mmd_select(obj, device, reg) != EPHY_OK) return;
  u16 v = 0;
  if (read(obj, kMmdData, &v) == EPHY_OK) *value = v;
}

dev_ephy_status set_poe(dev_ephy_obj* obj, u32 on) {
  if (!usable(obj)) return EPHY_FAIL;
  // The cable test has DTE detect off until its results are read.
  if (ctx(obj)->tdr_in_progress) return EPHY_OK;
  u16 v = 0;
  if (read(obj, kCuControl3, &v) != EPHY_OK) return EPHY_FAIL;
  // A nonzero on sets bit 8 and zero clears it; every other bit keeps its read value.
  v = static_cast<u16>(on ? v | kDteDetect : v & ~kDteDetect);
  // On the board that tolv_config_is_dravel_board reports, the same write also zeroes any value
  // that set_poe_status_drop_hysterisis put there.
  if (tolv_config_is_dravel_board()) v &= static_cast<u16>(~kDropHysteresis);
  if (write(obj, kCuControl3, v) != EPHY_OK) return EPHY_FAIL;
  // The soft reset runs only after a successful write; its result isn't checked.
  soft_reset(obj);
  return EPHY_OK;
}

dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* status) {
  if (!usable(obj) || !status) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kCuStatus1, &v) != EPHY_OK) return EPHY_FAIL;
  *status = (v >> 2) & 1;
  return EPHY_OK;
}

// The value is masked to four bits and shifted into bits 4 to 7, so 0x13 ORs in 0x30.
dev_ephy_status set_poe_status_drop_hysterisis(dev_ephy_obj* obj, u32 value) {
  if (!usable(obj)) return EPHY_FAIL;
  // ORed in: the field only gains bits here.
  return modify(obj, kCuControl3, 0, static_cast<u16>((value & 0xF) << 4));
}

dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* status) {
  if (!usable(obj) || !status) return EPHY_FAIL;
  u16 pcs = 0;
  mmd_read(obj, 3, 1, &pcs);
  u32 out = 0;
  // Result bit i comes from register bit kEeeStatusBits[i]. For example, 0x0102 (bits 1 and 8)
  // gives bits 0 and 2, which is 5.
  for (u32 i = 0; i < sizeof(kEeeStatusBits); ++i) out |= ((pcs >> kEeeStatusBits[i]) & 1u) << i;
  *status = out;
  return EPHY_OK;
}

dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count) {
  if (!usable(obj) || !count) return EPHY_FAIL;
  // Writes straight into the caller's word, which holds 0 if the MMD access fails.
  mmd_read(obj, 3, 22, count);
  return EPHY_OK;
}

dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap) {
  if (!usable(obj) || !cap) return EPHY_FAIL;
  u16 capability = 0, local = 0, partner = 0;
  mmd_read(obj, 3, 20, &capability);
  mmd_read(obj, 7, 60, &local);
  mmd_read(obj, 7, 61, &partner);
  // Each shift moves register bit 1 to host bit 0; for example, 0x0006 gives 3.
  cap->capability = capability >> 1;
  cap->local_advert = local >> 1;
  cap->partner_advert = partner >> 1;
  return EPHY_OK;
}

dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings) {
  if (!usable(obj) || !settings) return EPHY_FAIL;
  u16 advert = 0;
  mmd_read(obj, 7, 60, &advert);
  // Only bits 1 and 2 change, to the low two bits of eee_mask. Mask 2 applied to 0x0006 gives
  // 0x0004.
  advert = static_cast<u16>((advert & ~0x0006) | ((settings->eee_mask & 0x3) << 1));
  // A failed write is traced by the access path; the answer stays 0.
  if (mmd_select(obj, 7, 60) == EPHY_OK) write(obj, kMmdData, advert);
  return EPHY_OK;
}

dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode) {
  if (!usable(obj)) return EPHY_FAIL;
  // The trace comes before the range check, so a bad LED number is logged as well.
  t(MSG_LED_MODE, kNotice, "set_led_mode", led, mode);
  if (led >= kLeds) return EPHY_FAIL;
  // Each LED owns four bits. Mode 0 on LED 1 clears 0x00F0 and writes 8 << 4, which is 0x0080.
  const u16 shift = static_cast<u16>(4 * led);
  return modify(obj, kLedFunction, static_cast<u16>(0xF << shift),
                static_cast<u16>(led_function(led, mode) << shift));
}

// The unnamed parameters are ignored; the call only traces and reports not supported.
dev_ephy_status modify_led_settings(dev_ephy_obj*, u32, u32, u32) {
  t(MSG_IN, kNotice, "modify_led_settings");
  return EPHY_NOT_SUPPORTED;
}

dev_ephy_status set_led_polarity(dev_ephy_obj* obj, u32 led, u32 polarity) {
  if (!usable(obj)) return EPHY_FAIL;
  t(MSG_IN, kNotice, "set_led_polarity");
  if (led >= kLeds) {
    t(MSG_LED_MAX, kError, "set_led_polarity", led);
    return EPHY_FAIL;
  }
  // Each LED owns two bits. Polarity 2 on LED 1 clears 0x000C and writes code 3 << 2, which is
  // 0x000C.
  const u16 shift = static_cast<u16>(2 * led);
  return modify(obj, kLedPolarity, static_cast<u16>(0x3 << shift),
                static_cast<u16>(led_polarity_code(polarity) << shift));
}

dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs, void** values) {
  if (!usable(obj) || !count || !names || !regs || !values) return EPHY_FAIL;
  // Passes the 13-row table and snapshot_read as the read callback for each row, together with the
  // caller's output pointers.
  return ephy::dump_registers(obj, kChip, true, kDataRows, sizeof(kDataRows) / sizeof(kDataRows[0]),
                              snapshot_read, count, names, regs, values);
}

dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* powered) {
  if (!usable(obj) || !powered) return EPHY_FAIL;
  u16 v = 0;
  {
    // The lock is scoped to the read, and its failure counts the same as a failed read.
    MiiLock lock(obj);
    if (!lock.ok() || read(obj, regs::kMiiControl, &v) != EPHY_OK) return EPHY_FAIL;
  }
  *powered = (v & kPowerDown) ? 0 : 1;
  return EPHY_OK;
}

}  // namespace mrvl1780

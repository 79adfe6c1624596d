// The port's edges: module power through the host (with the MAC's module-I2C
// bracket on kordan CR boards), the transmitter on both sides, the LED blink
// pattern and the LED pin drives.
#include "bcm84324.h"
#include "dev_port_cmd.h"
#include "tolv_config.h"

#define BCM84324_POWER_MSGS(X)                                            \
  X(MSG_NO_DRIVER_CONTEXT, "module power on: drvr_context null")          \
  X(MSG_NO_CONTEXT, "module power on: context null")                      \
  X(MSG_POWER, "module_power on: port %d power_on: %d")                   \
  X(MSG_CLK_SET_1, "sfp power disable I2C clk set 1")                     \
  X(MSG_CLK_SET_1_FAILED, "sfp power disable I2C clk set 1 failed")       \
  X(MSG_RESET_1, "sfp power enable I2C controller reset 1")               \
  X(MSG_RESET_1_FAILED, "sfp power enable I2C controller reset 1 failed") \
  X(MSG_RESET_0, "sfp power enable I2C controer reset 0")                 \
  X(MSG_RESET_0_FAILED, "sfp power enable I2C controller reset 0 failed") \
  X(MSG_CLK_SET_0, "sfp power enable I2C clk set 0")                      \
  X(MSG_CLK_SET_0_FAILED, "sfp power enable I2C clk set 0 failed")        \
  X(MSG_TX_NO_CONTEXT, "TxEnable Control: context is NULL")               \
  X(MSG_TX_CONTROL, "\n Tx%sable Control: LPNLPN %d ")                    \
  X(MSG_TX_ABLING, "%s:%sabling the port")
VTLOG_MESSAGES(bcm84324_power_msgs, BCM84324_POWER_MSGS)

namespace bcm84324 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_power_msgs, msg, level, args...);
}

// Bit 10 of the transmit analog control register: set while transmit is disabled, cleared when it
// is enabled.
constexpr u16 kTxSquelch = 0x0400;
// Wait after each MAC command and after the host power call on kordan CR boards.
constexpr u32 kBracketWaitUs = 100000;

// One command to the MAC object, traced by its outcome; its failure never stops the sequence.
void mac_command(void* mac, u32 code, u32 value, unsigned ok_msg, unsigned failed_msg) {
  // A true result picks ok_msg. Nothing is returned, so the caller cannot act on a failure.
  note(ephy::mac_command(mac, code, value) ? ok_msg : failed_msg, VTLOG_NOTICE);
}

// Returns the host op's status, or EPHY_FAIL when there are no access ops or no such op. The trace
// dereferences ctx(obj), so callers check the context first.
u32 host_module_power(dev_ephy_obj* obj, u32 on) {
  note(MSG_POWER, VTLOG_NOTICE, ctx(obj)->lpn, on);
  return obj->access_ops && obj->access_ops->ephy_hw_set_module_power
             ? obj->access_ops->ephy_hw_set_module_power(obj, on)
             : dev_ephy_status{EPHY_FAIL};
}

}  // namespace

// The result is the host's switch-side transmit op status, or EPHY_FAIL when that op is absent. A
// failed squelch write overrides it. Disabling waits once more after the squelch.
dev_ephy_status tx_enable_control(dev_ephy_obj* obj, u32 enable) {
  if (!has_records(obj)) {
    note(MSG_TX_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  // Every call, enable or disable, puts the shared counter back to 100.
  link_status_count = 100;
  const char* en = enable ? "En" : "Dis";
  note(MSG_TX_CONTROL, VTLOG_DEBUG, en, ctx(obj)->lpn);
  note(MSG_TX_ABLING, VTLOG_DEBUG, kChip, en);
  const ephy_access_ops* ops = obj->access_ops;
  u32 rc = ops && ops->hw_set_switchside_sfp_tx_enable ? ops->hw_set_switchside_sfp_tx_enable(obj, enable)
                                                       : dev_ephy_status{EPHY_FAIL};
  dev_delay(100000);
  if (modify(obj, regs::kTxAnaCtrl2, kTxSquelch, enable ? 0 : kTxSquelch) != EPHY_OK) return EPHY_FAIL;
  if (!enable) dev_delay(100000);
  return rc;
}

// Returns nothing: the PCS digital write happens only if clearing GPIO bit 0 succeeded, and
// neither failure is reported.
void led0_gpio_enable(dev_ephy_obj* obj) {
  if (clear_bits(obj, regs::kGpioControl, 0x0001) == EPHY_OK) write(obj, regs::kPcsDigital, 0x0180);
}

void led1_gpio_enable(dev_ephy_obj* obj) {
  if (clear_bits(obj, regs::kGpioControl, 0x0002) == EPHY_OK) write(obj, regs::kPcsDigital, 0x0180);
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

u32 link_status_count = 100;

// Non-kordan CR boards go straight to the host op. Kordan CR power-on first turns on the MAC's
// module-I2C clock override. Power-off holds the MAC's module-I2C block in reset around the host
// call, then releases it and drops the override. MAC steps are skipped without a MAC object. A
// missing context or record set is reported as EPHY_OK.
dev_ephy_status dev_ephy_module_power_on(dev_ephy_obj* obj, u32 on) {
  if (!ctx(obj)) {
    note(MSG_NO_DRIVER_CONTEXT, VTLOG_ERROR);
    return EPHY_OK;
  }
  // Later SFP+ bring-ups no longer dump the registers.
  dev_ephy_set_bcm84324_log_flag(0);
  if (!tolv_config_is_kordancr_board_id(tolv_config_get_my_board_id())) return host_module_power(obj, on);
  if (!has_records(obj)) {
    note(MSG_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_OK;
  }
  void* mac = ephy::mac_port_obj(obj);
  if (on) {
    // The MAC's module-I2C clock override stays on after power-on.
    if (mac) {
      mac_command(mac, DEV_PORT_CMD_MODULE_I2C_CLK_OVERRIDE, 1, MSG_CLK_SET_1, MSG_CLK_SET_1_FAILED);
      usleep_us(kBracketWaitUs);
    }
    u32 rc = host_module_power(obj, on);
    usleep_us(kBracketWaitUs);
    return rc;
  }
  if (mac) mac_command(mac, DEV_PORT_CMD_MODULE_I2C_IP_RESET, 1, MSG_RESET_1, MSG_RESET_1_FAILED);
  u32 rc = host_module_power(obj, 0);
  usleep_us(kBracketWaitUs);
  if (mac) {
    mac_command(mac, DEV_PORT_CMD_MODULE_I2C_IP_RESET, 0, MSG_RESET_0, MSG_RESET_0_FAILED);
    usleep_us(kBracketWaitUs);
    mac_command(mac, DEV_PORT_CMD_MODULE_I2C_CLK_OVERRIDE, 0, MSG_CLK_SET_0, MSG_CLK_SET_0_FAILED);
    usleep_us(kBracketWaitUs);
  }
  return rc;
}

// Rewrites bits 11:0 of LED control 0 to 0x041 and keeps bits 15:12.
dev_ephy_status dev_ephy_flex_speed_led_blink(dev_ephy_obj* obj) {
  return modify(obj, regs::kLedControl0, 0x0FFF, 0x0041);
}

}  // extern "C"

// BCM84324 10G/40G PHY driver: private context, register vocabulary, the
// traced access every operation makes and the operations the callins share.
#pragma once
#include <stdarg.h>

#include "ephy_common.h"
#include "vtlog.h"

// The driver's private context, one per port (zero-filled at creation).
typedef struct bcm84324_context {
  u8 lpn;          // low byte of port-record word 0
  u8 asic;         // low byte of port-record word 1
  u8 mdio_port;    // descriptor byte 40
  u8 phy_port;     // descriptor byte 8
  u8 qsfp_master;  // the board marks this lpn as the master port of a QSFP cage
  u8 sfp_power_on;
  u32 led0_mode;
  u32 led1_mode;
  u16 module_type;
  u16 cr4_retry_count;
  u32 link_enabled;
  u32 autoneg_enabled;
  u32 module_ready;
  u32 last_link_up;
} bcm84324_context;
EPHY_LAYOUT_ASSERT(offsetof(bcm84324_context, led0_mode) == 8, "LED 0 mode");
EPHY_LAYOUT_ASSERT(offsetof(bcm84324_context, module_type) == 16, "module type");
EPHY_LAYOUT_ASSERT(sizeof(bcm84324_context) == 36, "fourteen fields");

extern "C" {
extern const ephy_callin_table ephy_active_callins;
// Register-dump flag (1 at load) and the export that sets it.
extern u32 bcm84324_log_flag;
extern u32 link_status_count;
void dev_ephy_set_bcm84324_log_flag(u32 flag);
u32 dev_ephy_attach(void* obj, u32 a1, u32 a2, u32 a3);
dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value);
u32 dev_ephy_isSfpTxFault(void);
u32 dev_ephy_isSfpRxLos(void);
dev_ephy_status dev_ephy_init(dev_ephy_obj* obj);
// Modes and tuning.
dev_ephy_status dev_ephy_set_40g_mode(dev_ephy_obj* obj, u32 module_type);
dev_ephy_status dev_ephy_unset_40g_mode(dev_ephy_obj* obj, u32 type);
dev_ephy_status dev_ephy_set_10g_mode(dev_ephy_obj* obj, u32 module_type);
dev_ephy_status dev_ephy_set10GigMode(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_apply_tx_emphasis(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_set_bcast_mode(dev_ephy_obj* obj);
extern const pd_serdes_record bcm84324_serdes[];
extern const u32 ephy_bcm84324_tbl_sz;
// Module two-wire access.
dev_ephy_status dev_ephy_i2c_controller_reset(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_i2c_config(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status dev_ephy_i2c_config_wrapper(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
// Loopback, module power and LEDs.
dev_ephy_status dev_ephy_set_40g_loopback(dev_ephy_obj* obj, u32 on);
dev_ephy_status dev_ephy_module_power_on(dev_ephy_obj* obj, u32 on);
dev_ephy_status dev_ephy_flex_speed_led_blink(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_warm_init(dev_ephy_obj* obj);
// Eye scan primitives and tables, the register dump.
extern const u8 p1_mapped[32];
extern const u8 p1_threshold[32];
extern int local_console_fd;
// The register dump's lists: line side device 1 and device 7, system side device 1.
extern const u16 dev1_regs[95];
extern const u16 dev7_regs[27];
extern const u16 system_dev1_regs[21];
u32 BCM84324_EyeScan_ReadP1EyeDiag(dev_ephy_obj* obj);
dev_ephy_status BCM84324_EyeScan_LiveLinkModeEnable(dev_ephy_obj* obj, u32 on);
dev_ephy_status BCM84324_EyeScan_DiagnosticsEnable(dev_ephy_obj* obj, u32 on);
u32 BCM84324_EyeScan_GetSupplementInfo(dev_ephy_obj* obj);
u32 BCM84324_EyeScan_ErrorFound(dev_ephy_obj* obj);
dev_ephy_status BCM84324_EyeScan_Offset(dev_ephy_obj* obj, u32 argument, u32 command);
dev_ephy_status BCM84324_EyeScan_ReadLiveLinkDiag(dev_ephy_obj* obj, u32* count);
u32 BCM84324_EyeScan_ReadP1ThreshSel(dev_ephy_obj* obj);
double BCM84324_EyeScan_ComputeP1Lvl(dev_ephy_obj* obj);
dev_ephy_status dump_phy_regs(dev_ephy_obj* obj);
}

namespace bcm84324 {

constexpr const char* kChip = "BCM84324";
constexpr u32 kTypeCode = 18;

// One register: its MMD, address and the label the access traces name it by.
using Reg = ephy::Reg;

// Registers by the label the traces give them.
namespace regs {
constexpr Reg kPmaControl{1, 0x0000, "PMA_CONTROL_REG"};
constexpr Reg kPmaCntl{1, 0x0000, "BCM84324_PMA_CNTL_REG"};
constexpr Reg kTxDisable{1, 0x0009, "BCM84324_PMA_TX_DISABLE_REG"};
constexpr Reg kTxAnaCtrl1{1, 0xC065, "Tx ANA Control1"};
constexpr Reg kTxAnaCtrl2{1, 0xC066, "0xC066"};
constexpr Reg kRxAlarm{1, 0xC0B1, "0xC0B1"};
constexpr Reg kRxStatus{1, 0xC0B0, "Rx Status"};
constexpr Reg kLeaveQuad{1, 0xC712, "0xC712"};
constexpr Reg kPcsDigital{1, 0xC808, "BCM84324_PCS_DIGIAL_CNTL_REG"};
constexpr Reg kGpioControl{1, 0xC80E, "BCM84324_GPIO_CNTL_REG"};
constexpr Reg kGenPurpose0{1, 0xC840, "BCM84324_GEN_PURPOSE_0_REG"};
constexpr Reg kGenPurpose1{1, 0xC841, "BCM84324_GEN_PURPOSE_1_REG"};
constexpr Reg kGenPurpose3{1, 0xC843, "GEN_PURPOSE_REG_3"};
constexpr Reg kLedControl0{1, 0xC8A0, "BCM84324_LED_CTRL_0_REG"};
constexpr Reg kSfpPower{1, 0xC8E4, "0xC8E4"};
constexpr Reg kGpReg0{1, 0xCA18, "0xCA18"};
constexpr Reg kLaneConfig{1, 0xCA86, "0xCA86"};
constexpr Reg kSideSelect{1, 0xFFFF, "XFI_ACCESS_SEL_REG"};
}  // namespace regs

// Side select values of 1.FFFF.
constexpr u16 kLineSide = 0;
constexpr u16 kSystemSide = 1;

inline bcm84324_context* ctx(const dev_ephy_obj* obj) { return ephy::context<bcm84324_context>(obj); }
// The host records an operation needs: descriptor and port record both present.
inline bool has_records(const dev_ephy_obj* obj) { return ephy::port_rec(obj) != nullptr; }

// Traces of the driver go to the device-object module.
template <typename... A>
void trace(const vtlog_msg_table& table, unsigned msg, int level, A... args) {
  vtlog_emit(&table, msg, dev_obj_vtlog_mod_id, level, args...);
}

// The access convention: traced, 0 or 4.
dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value);
dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value);
// Read, change the bits of mask to bits, write.
dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 mask, u16 bits);
inline dev_ephy_status set_bits(dev_ephy_obj* obj, const Reg& r, u16 bits) {
  return modify(obj, r, bits, bits);
}
inline dev_ephy_status clear_bits(dev_ephy_obj* obj, const Reg& r, u16 bits) {
  return modify(obj, r, bits, 0);
}
inline dev_ephy_status select_side(dev_ephy_obj* obj, u16 side) {
  return write(obj, regs::kSideSelect, side);
}
// The system's usleep, through the time seam.
void usleep_us(u32 us);

// Callins and the operations several Parts share.
dev_ephy_status soft_reset(dev_ephy_obj* obj);
dev_ephy_status read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value);

// Microcode download steps (reached through the feature callins).
dev_ephy_status config_dwld_ucode(dev_ephy_obj* obj);
dev_ephy_status dwld_ucode(dev_ephy_obj* obj);
dev_ephy_status start_ucode(dev_ephy_obj* obj, u32* answer);
dev_ephy_status verify_ucode(dev_ephy_obj* obj, u32* answer);
dev_ephy_status check_ucode(dev_ephy_obj* obj, u32* answer);
dev_ephy_status set_post_config(dev_ephy_obj* obj, u32 flag);
// Answers of get_feature 20 (0) and 21 (1).
dev_ephy_status post_config_required(u32* answer);
dev_ephy_status reset_config_required(u32* answer);

// Modes and tuning.
dev_ephy_status uc_command(dev_ephy_obj* obj, u16 command);
dev_ephy_status get_40g_edc(dev_ephy_obj* obj, u16 module_type, u16* word);
dev_ephy_status sfp_power_enable(dev_ephy_obj* obj);
dev_ephy_status is_port_10g_mode(dev_ephy_obj* obj, u32* is_10g);
dev_ephy_status apply_pd_serdes(dev_ephy_obj* obj, u32 count, u32 index);
// The mode words by module type.
u16 class_word_40g(u32 module_type);
u16 lane_word_40g(u32 module_type);
u16 edc_word_10g(u32 module_type);
bool is_dwdm(u32 module_type);

// Module two-wire transfers (slots 35 and 36).
dev_ephy_status i2c_read(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status i2c_write(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);

// Side pattern control (set_feature 1 and 2).
u16 pattern_word(u32 mode, u32 enable, bool second);
void pattern_ctrl_word(dev_ephy_obj* obj, u32 mode, u32 enable, bool second);
void set_side_pattern(dev_ephy_obj* obj, u32 enable, u32 mode);

// Transmitter control and LED pin drives.
dev_ephy_status tx_enable_control(dev_ephy_obj* obj, u32 enable);
void led0_gpio_enable(dev_ephy_obj* obj);
void led1_gpio_enable(dev_ephy_obj* obj);

// Callins of the chip table.
dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed);
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* link);
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable);
dev_ephy_status enable_link(dev_ephy_obj* obj);
dev_ephy_status disable_link(dev_ephy_obj* obj);
dev_ephy_status set_jumbo(dev_ephy_obj* obj, u32 value);
dev_ephy_status set_auto_mdix(dev_ephy_obj* obj, u32 value);
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 value);

// Module update (set_feature 6) and the bring-up sequences it routes to.
dev_ephy_status handle_module_update(dev_ephy_obj* obj, u32 type);
dev_ephy_status sfp_plus_init(dev_ephy_obj* obj, u32 module_type);
dev_ephy_status qsfp_plus_init(dev_ephy_obj* obj, u32 module_type);
void set_qsfp_high_power(dev_ephy_obj* obj, u32 module_type);

// The eye scan (get_feature 66): always 0. A cell's character from its
// 32-bit error count, and a row's 13-character prefix.
u32 eye_scan(dev_ephy_obj* obj);
char eye_cell(u32 count);
int eye_row_prefix(int v, char* out, size_t size);

// Process-wide state back to its load-time values (tests).
void test_reset();

}  // namespace bcm84324

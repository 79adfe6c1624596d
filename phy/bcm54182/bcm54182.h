// BCM54182 octal copper PHY driver: private context, the register spaces of
// the chip (clause 22 and 45, shadow, expansion and RDB registers, the shared
// QSGMII/USGMII SerDes) and the building blocks its callins share.
#pragma once
#include "ephy_common.h"
#include "vtlog.h"

// The private context of one copper port.
typedef struct bcm54182_context {
  u16 lpn;                     // low 16 bits of the port record's lpn
  u16 phy_port;                // copper port 0 to 7 inside the octal PHY (descriptor port_index)
  u8 mdio_port;                // MDIO port address of the PHY (descriptor mdio_port)
  u8 asic;                     // low byte of the port record's asic_num
  u32 qsgmii_phy_addr;         // MDIO address of the SerDes register block (8 at creation)
  u32 pll_workaround_applied;  // 1 once the quad PLL workaround ran for this port's quad
  u32 mac_an;                  // SerDes-side autoneg wanted at the next init
  u32 loopback;                // 1 while the copper loopback is on
} bcm54182_context;

extern "C" {
dev_ephy_obj* bcm54182_dev_ephy_create(const dev_ephy_create_args* args);
dev_ephy_status bcm54182_dev_ephy_init(dev_ephy_obj* obj);
dev_ephy_status bcm54182_dev_ephy_get_speed(dev_ephy_obj* obj, u32* speed);
dev_ephy_status bcm54182_dev_ephy_restart_autoneg(dev_ephy_obj* obj);
dev_ephy_status bcm54182_dev_ephy_get_link_status(dev_ephy_obj* obj, u32* up);
const char* bcm54182_dev_ephy_speed_to_str(s32 speed);
// A register of the SerDes core: the lane-address block selected, the lane,
// then the block; operation 1 writes *value, any other reads into it.
dev_ephy_status bcm54182_dev_ephy_qsgmii_reg_op(dev_ephy_obj* obj, u32 block, u32 lane, u32 reg, u16* value,
                                                u32 op);
// A 16-bit SerDes address written through the MMD access registers 0x0D/0x0E.
dev_ephy_status bcm54182_dev_ephy_usgmii_reg_op(dev_ephy_obj* obj, u32 unused, u32 reg, u32 value);
dev_ephy_status bcm54182_dev_ephy_disable_1000half_advertisment(dev_ephy_obj* obj);
// The register callins: one of six access modes (below) of the register.
dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u16* value);
dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u16 value);
extern const ephy_callin_table bcm54182_ephy_active_callins;
}

namespace bcm54182 {

enum Level : int {
  kError = VTLOG_ERROR,
  kNotice = VTLOG_NOTICE,
  kDebug = VTLOG_DEBUG,
  kArgError = VTLOG_ERROR | VTLOG_ARG_CHECK,  // a caller's bad argument
};

// Every text of the driver goes to the device-object module; a few of the
// PLL workaround and the status display to the application's.
template <typename... A>
void trace(const vtlog_msg_table& table, unsigned msg, int level, A... args) {
  vtlog_emit(&table, msg, dev_obj_vtlog_mod_id, level, args...);
}
template <typename... A>
void trace_app(const vtlog_msg_table& table, unsigned msg, int level, A... args) {
  vtlog_emit(&table, msg, VT_APPID, level, args...);
}

inline bcm54182_context* ctx(const dev_ephy_obj* obj) { return ephy::context<bcm54182_context>(obj); }

// Access modes of the register callins.
enum Mode : u8 {
  kMii = 0,        // the register itself (clause 22, or 45 with the flag)
  kShadow18 = 1,   // shadow 0 to 7 behind register 0x18
  kShadow1C = 2,   // shadow 0 to 31 behind register 0x1C
  kExpansion = 3,  // expansion 0x00 to 0xFF behind 0x17/0x15
  kRdb = 4,        // RDB register behind 0x1E/0x1F
  kQsgmii = 5,     // accepted, nothing accessed
};

// One register of a port with the label its accesses are traced under.
struct Reg {
  u8 mode;
  u16 reg;
  const char* label;
  u8 clause45 = 0;
  u8 devad = 0;
};

// Traced access: "DOM: READ_EPHY_REG %s " / "DOM: WRITE_EPHY_REG %s " (clause
// 45: "DOM: READ MDIO %s " / "DOM: WRITE MDIO %s ") before, the failure text
// after a failed access; 0 or 4.
dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value);
dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value);
// Read, then write (old AND NOT clear) OR set.
dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 clear, u16 set);
// Read-modify-write setting (on) or clearing (off) the bits.
inline dev_ephy_status set_bits(dev_ephy_obj* obj, const Reg& r, u16 bits, bool on) {
  return modify(obj, r, bits, on ? bits : 0);
}

// *out := 0, then 1 when the bit reads set (or clear, with when_set false).
dev_ephy_status read_flag(dev_ephy_obj* obj, const Reg& r, u16 bit, u32* out, bool when_set = true);

// A null output: the callin's own failure text with the argument-check flag;
// true when refused.
inline bool null_output(const void* out, const vtlog_msg_table& table, unsigned msg) {
  if (out) return false;
  trace(table, msg, kArgError);
  return true;
}

// SerDes register of a lane in a block, read or written.
constexpr u32 kSerdesWrite = 1;
constexpr u32 kSerdesRead = 0;

namespace regs {
constexpr Reg kMiiControl{kMii, 0x00, "COPPER_MII_CONTROL"};
constexpr Reg kMiiStatus{kMii, 0x01, "COPPER_MII_STATUS"};
constexpr Reg kPhyIdMsb{kMii, 0x02, "PHY_IDENTIFIER_MSB"};
constexpr Reg kPhyIdLsb{kMii, 0x03, "PHY_IDENTIFIER_LSB"};
constexpr Reg kAnar{kMii, 0x04, "MII_ANAR_REGISTER"};
constexpr Reg k1000Control{kMii, 0x09, "MII_1000_BASE_CNTRL_REGISTER"};
constexpr Reg kExtControl{kMii, 0x10, "BCM54182_PHY_EXT_CTRL_REG"};
constexpr Reg kExtStatus{kMii, 0x11, "BCM54182_PHY_EXT_STATUS_REG"};
constexpr Reg kAuxStatus{kMii, 0x19, "CU_AUX_STATUS_SUMMARY"};
constexpr Reg kAuxStatusFc{kMii, 0x19, "BCM54182_CU_AUX_STATUS_SUMMARY"};
constexpr Reg kIntrStatus{kMii, 0x1A, "COPPER_INTERRUPT_STATUS"};
constexpr Reg kIntrMask{kMii, 0x1B, "COPPER_INTERRUPT_MASK"};
constexpr Reg kIntrMaskSaved{kMii, 0x1B, "CU_INTERRUPT_MASK"};
constexpr Reg kTest1{kMii, 0x1E, "BCM54182_TEST_1_REG"};
constexpr Reg kAuxControl{kShadow18, 0, "BCM54182_CU_AUX_CTRL_REG"};
constexpr Reg kDteSupport{kShadow18, 3, "DTE Support"};
constexpr Reg kMiscControl{kShadow18, 7, "BCM54182_CU_MISC_CTRL_REG"};
constexpr Reg kLedSelector1{kShadow1C, 0x0D, "CU_LED_SELECTOR_1"};
constexpr Reg kMulticolorLed{kExpansion, 4, "BCM54182_MULTICOLOR_LED_SEL_REG"};
constexpr Reg kLedFlashRate{kExpansion, 5, "BCM54182_LED_FLASH_RATE_CTRL_REG"};
constexpr Reg kExtendedStatus{kRdb, 0x001, "COPPER_PHY_EXTENDED_STATUS"};
constexpr Reg kCuAuxControl{kRdb, 0x028, "CU AUX CTRL"};
constexpr Reg kPowerMiiControl{kRdb, 0x02A, "COPPER_POWER_MII_CONTROL"};
constexpr Reg kMiscTest{kRdb, 0x02C, "COPPER_MISC_TEST"};
constexpr Reg kRdb28{kRdb, 0x028, "Rdb reg 0x28"};
constexpr Reg kRdb12C{kRdb, 0x12C, "Rdb reg 0x12c"};
constexpr Reg kEeeAdvert{kMii, 0x3C, "BCM54182_EEE_ADVRT_REG", 1, 7};
}  // namespace regs

// Callins beyond the exported ones.
dev_ephy_status warm_init(dev_ephy_obj* obj);
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs, void** values);

dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* out);
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable);
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id);
dev_ephy_status enable_link(dev_ephy_obj* obj);
dev_ephy_status disable_link(dev_ephy_obj* obj);
dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 enable);
dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 enable);
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed);
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 mask);
dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex);
dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex);
dev_ephy_status get_flowcontrol(dev_ephy_obj* obj, u8* pause);
dev_ephy_status set_flowcontrol(dev_ephy_obj* obj, u32 enable);
dev_ephy_status soft_reset(dev_ephy_obj* obj);
dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* powered);

dev_ephy_status set_jumbo(dev_ephy_obj* obj, u32 enable);
dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 mask);
dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 mask);
dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status set_poe(dev_ephy_obj* obj, u32 enable);
dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* dte_enabled);
dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count);
dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap);
dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings);
dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode);

dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);

// Cable diagnostics: the test (set id 4) and its result (get id 5).
dev_ephy_status tdr_test(dev_ephy_obj* obj);
dev_ephy_status tdr_result(dev_ephy_obj* obj, ephy_tdr_result* result);

}  // namespace bcm54182

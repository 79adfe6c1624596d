// BCM82780 40G QSFP PHY driver: private context, register vocabulary, the
// traced access every operation makes and the operations its parts share.
#pragma once
#include "ephy_common.h"
#include "vtlog.h"

// The driver's private context, one per port.
typedef struct bcm82780_context {
  u8 lpn;          // low byte of port-record word 0
  u8 asic;         // low byte of port-record word 1
  u8 mdio_port;    // descriptor byte 40
  u8 phy_port;     // descriptor byte 8
  u8 qsfp_master;  // the board marks the lpn as QSFP breakout master
  u8 mac_autoneg;  // creation record byte 21; kept only
  u32 led0_mode;
  u32 led1_mode;
  u16 module_type;     // type code of the plugged module
  u8 autoneg_enabled;  // autonegotiation asked for on the copper 40G module
  u32 polarity;        // polarity mask last applied
  u32 port_flags;      // descriptor word at byte 100
  u32 bringup_done;    // 1 after a successful module bring-up
} bcm82780_context;
EPHY_LAYOUT_ASSERT(offsetof(bcm82780_context, led0_mode) == 8, "LED 0 mode");
EPHY_LAYOUT_ASSERT(offsetof(bcm82780_context, module_type) == 16, "module type");
EPHY_LAYOUT_ASSERT(offsetof(bcm82780_context, polarity) == 20, "polarity");
EPHY_LAYOUT_ASSERT(sizeof(bcm82780_context) == 32, "thirteen fields");

extern "C" {
extern const ephy_callin_table bcm82780_ephy_active_callins;
extern const pd_serdes_record bcm82780_serdes[];
extern const u32 ephy_bcm82780_tbl_sz;
extern int local_console_fd;
extern u32 bcm82EyeDebug;

dev_ephy_obj* bcm82780_dev_ephy_create(const dev_ephy_create_args* args);
u32 bcm82780_dev_ephy_attach(void* obj, u32 a1, u32 a2, u32 a3);
dev_ephy_status bcm82780_dev_ephy_init(dev_ephy_obj* obj);
dev_ephy_status bcm82780_dev_ephy_warm_init(dev_ephy_obj* obj);
dev_ephy_status bcm82780_dev_ephy_set_40g_loopback(dev_ephy_obj* obj, u32 enable);
dev_ephy_status bcm82780_dev_ephy_set_40g_mode(dev_ephy_obj* obj, u32 unused);
dev_ephy_status bcm82780_dev_ephy_exit_40g_mode(dev_ephy_obj* obj);
dev_ephy_status bcm82780_dev_ephy_set_bcast_mode(dev_ephy_obj* obj, u32 unused);
dev_ephy_status bcm82780_dev_ephy_i2c_config(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
u16 bcm82780_dev_ephy_i2c_config_wrapper(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status dev_ephy_get_eyescan(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value);
dev_ephy_status dev_ephy_set_polarity(dev_ephy_obj* obj, u32 mask, u32 force);
}

namespace bcm82780 {

constexpr const char* kChip = "BCM82780";
constexpr u32 kImageBytes = 61440;

using ephy::Reg;

// Registers by the label their accesses are traced with.
namespace regs {
constexpr Reg kPmaControl{1, 0x0000, "PMA_CONTROL_REG"};
constexpr Reg kTxDisable{1, 0x0009, "PMA_TX_DISABLE_REG"};
constexpr Reg kTwoWireControl{1, 0x8000, "2WIRE_CNTL_REG"};
constexpr Reg kC712{1, 0xC712, "C712"};
constexpr Reg kPmdStatus{1, 0xC804, "PMD_PCS_STATUS"};
constexpr Reg kModeEcho{1, 0xC843, "0xc843"};
constexpr Reg kModeWord{1, 0xC8D8, "BCM82780_PMD_CTRL_0_REG"};
constexpr Reg kAppsMode{1, 0xC8DA, "c8da"};
constexpr Reg kC8E5{1, 0xC8E5, "c8e5"};
constexpr Reg kBroadcast{1, 0xC8FE, "BROADCAST_MECH_REG"};
constexpr Reg kLaneSelect{1, 0xC702, "BCM82780_AER_REG"};
constexpr Reg kSideSelect{1, 0xFFFF, "XFI_ACCESS_SEL_REG"};
}  // namespace regs

// Side select values of 1.FFFF.
constexpr u16 kLineSide = 0;
constexpr u16 kSystemSide = 1;
constexpr u32 kLanes = 4;

// Pluggable type codes with a meaning of their own here.
constexpr u32 kCopper40G = 253;   // CR4, may run with autonegotiation
constexpr u32 kOptical40G = 254;  // SR4
constexpr u32 kQsfp28 = 360;      // needs the host's re-initialisation

inline bcm82780_context* ctx(const dev_ephy_obj* obj) { return ephy::context<bcm82780_context>(obj); }

// Traces of the driver go to the device-object module.
template <typename... A>
void trace(const vtlog_msg_table& table, unsigned msg, int level, A... args) {
  vtlog_emit(&table, msg, dev_obj_vtlog_mod_id, level, args...);
}

// The access convention: traced, 0 or 4.
inline dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value) {
  return ephy::c45_read(obj, kChip, r, value);
}
inline dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value) {
  return ephy::c45_write(obj, kChip, r, value);
}
// Read, change the bits of mask to bits, write.
inline dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 mask, u16 bits) {
  return ephy::c45_modify(obj, kChip, r, mask, bits);
}
inline dev_ephy_status select_side(dev_ephy_obj* obj, u16 side) {
  return write(obj, regs::kSideSelect, side);
}
inline dev_ephy_status select_lane(dev_ephy_obj* obj, u32 lane) {
  return write(obj, regs::kLaneSelect, static_cast<u16>(lane));
}
// PMA reset by read-modify-write (the other bits of 1.0000 kept), then 500 ms.
dev_ephy_status pma_reset(dev_ephy_obj* obj);

// Operations the parts share.
dev_ephy_status soft_reset(dev_ephy_obj* obj);
dev_ephy_status qsfp_plus_init(dev_ephy_obj* obj, u32 type);
dev_ephy_status set_edc_mode(dev_ephy_obj* obj, u16 mode);
dev_ephy_status get_edc_mode(dev_ephy_obj* obj, u32 type, u16* mode);
dev_ephy_status is_40g_mode(dev_ephy_obj* obj, u32* is_40g);
dev_ephy_status is_10g_mode(dev_ephy_obj* obj, u32* is_10g);
// Callins of the bring-up part.
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable);
dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 enable);
// Callins of the feature part.
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);
// The broadcast switch of the download: the own PHY, then addresses 0 to 7.
void set_broadcast(dev_ephy_obj* obj, u32 enable);
// Callins of the two-wire part.
dev_ephy_status i2c_controller_reset(dev_ephy_obj* obj);
dev_ephy_status i2c_read(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status i2c_write(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
// The eye scan's microcontroller commands: 1 done without error, else 0.
u32 dsc_wait_ready(u32 wait_ms, dev_ephy_obj* obj);
u32 dsc_command(u8 code, u8 parameter, u32 wait_ms, dev_ephy_obj* obj);
// Decodes one error-count byte of a fetch.
u32 eye_count(u8 byte);
// The row label in mV of vertical step y.
int eye_label(int y, u8 var16, u16 scale_bits);

}  // namespace bcm82780

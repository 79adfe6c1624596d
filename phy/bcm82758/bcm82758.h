// BCM82758 / BCM82752 10G SFP+ PHY driver: private context, register
// vocabulary, the traced access every operation makes and the operations the
// callins share.
#pragma once
#include <stdarg.h>

#include "ephy_common.h"
#include "vtlog.h"

// The driver's private context, one per port.
typedef struct bcm82758_context {
  u8 lpn;        // low byte of port-record word 0
  u8 asic;       // low byte of port-record word 1
  u8 mdio_port;  // descriptor byte 40
  u8 phy_port;   // descriptor byte 8
  u8 mac_an;     // creation record byte 21
  u32 led0_mode;
  u32 led1_mode;
  u32 is_module_power_state_needed;  // port-record word 257 non-zero
  u32 link_enabled;
  u32 fru_type;
  u32 module_type;
  u32 an_enable;  // clause-37 autonegotiation wanted on the 1G path
} bcm82758_context;
EPHY_LAYOUT_ASSERT(sizeof(bcm82758_context) == 36, "twelve fields");

extern "C" {
extern const ephy_callin_table ephy_active_callins;
dev_ephy_status dev_ephy_init(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_set_bcast_mode(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_warm_init(dev_ephy_obj* obj);
dev_ephy_status bcm82758_get_10g_mode(dev_ephy_obj* obj, u32* is_10g);
dev_ephy_status dev_ephy_i2c_config(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status dev_ephy_i2c_config_wrapper(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status dev_ephy_i2c_controller_reset(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_set10GigMode(dev_ephy_obj* obj, u32 module_type);
dev_ephy_status dev_ephy_set1GigMode(dev_ephy_obj* obj, u32 mode);
// SerDes tuning records of the board's ports and their count.
extern const pd_serdes_record bcm82758_serdes[];
extern const u32 ephy_bcm82758_tbl_sz;
}

namespace bcm82758 {

constexpr const char* kChip = "BCM82758";
constexpr u32 kBcm82752Id = 0xAE025250;
constexpr u32 kImageBytes = 61440;

using ephy::Reg;

// Registers by their trace label, or by address where they have none.
namespace regs {
constexpr Reg kPmaControl{1, 0x0000, "PMA_CONTROL_REG"};
constexpr Reg kPhyId1{1, 0x0002, "0x0002"};
constexpr Reg kPhyId2{1, 0x0003, "0x0003"};
constexpr Reg kTxDisable{1, 0x0009, "PMA_TX_DISABLE_REG"};
constexpr Reg kRxAlarmControl{1, 0x9000, "RX_ALARM_CONTROL_REG"};
constexpr Reg kLasiControl{1, 0x9002, "LASI_CONTROL_REG"};
constexpr Reg kSpiPortControl{1, 0xC848, "SPI_PORT_CNTL_REG"};
constexpr Reg kPowerCtrl{1, 0xC8DA, "0xC8DA"};
constexpr Reg kModulePower{1, 0xC8E5, "0xC8E5"};
constexpr Reg kBroadcast{1, 0xC8FE, "BROADCAST_MECH_REG"};
constexpr Reg kGenControl{1, 0xCA10, "BCM82758_GEN_CNTL_STATUS_REG"};
constexpr Reg kMsgIn{1, 0xCA12, "MSG_IN_REG"};
constexpr Reg kMsgOut{1, 0xCA13, "MSG_OUT_REG"};
constexpr Reg kSignature{1, 0xCA1C, "0xCA1C"};
constexpr Reg kDownload{1, 0xFFD0, "BCM82758_DWLD_REG"};
constexpr Reg kMgtMsg{1, 0xFFD1, "BCM82758_MGT_MSG_REG"};
constexpr Reg kUcodeVerify{1, 0xFFF3, "BCM82758_UCODE_VERIFY_REG"};
constexpr Reg kSideSelect{1, 0xFFFF, "XFI_ACCESS_SEL_REG"};
}  // namespace regs

// Side select values of 1.FFFF.
constexpr u16 kLineSide = 0;
constexpr u16 kSystemSide = 1;

inline bcm82758_context* ctx(const dev_ephy_obj* obj) { return ephy::context<bcm82758_context>(obj); }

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

// Callins and the operations several callins share.
dev_ephy_status soft_reset(dev_ephy_obj* obj);
dev_ephy_status read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value);
dev_ephy_status init(dev_ephy_obj* obj);
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id);
dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 which);
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status i2c_read(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status i2c_write(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);

// The firmware bring-up steps (reached through the feature callins).
dev_ephy_status download_config(dev_ephy_obj* obj);
dev_ephy_status download(dev_ephy_obj* obj);
dev_ephy_status post_config(dev_ephy_obj* obj, const u32* flag);
dev_ephy_status ucode_start(dev_ephy_obj* obj, u32* result);
// Signature register 1.CA1C (verify) or 1.FFF3 (check).
dev_ephy_status ucode_verify(dev_ephy_obj* obj, u32* result, bool check);
// Module bring-up and its parts.
bool is_10g_module(u32 type);
dev_ephy_status module_update(dev_ephy_obj* obj, const u32* type);
dev_ephy_status sfp_power_enable(dev_ephy_obj* obj);
dev_ephy_status set_pmd_ctrl0(dev_ephy_obj* obj, u16 command);
dev_ephy_status set_1g_repeater(dev_ephy_obj* obj, u32 repeater);
dev_ephy_status set_sfp_tx_emphasis(dev_ephy_obj* obj);
dev_ephy_status apply_system_serdes(dev_ephy_obj* obj, u32 count, u32 index);
dev_ephy_status apply_line_serdes(dev_ephy_obj* obj, u32 count, u32 index);
// Flags: bit 13 line side (bit 0 1.D0E3, bit 1 1.D0D3), bit 12 system side
// (bits 2 and 3); neither: the low 16 bits into the line-side 1.D0E3.
dev_ephy_status set_polarity(dev_ephy_obj* obj, u32 flags);

// The firmware image the PHY identifier selects.
const u8* image_for(u32 phy_id);

}  // namespace bcm82758

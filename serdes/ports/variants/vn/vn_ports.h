// What libserdes_VN holds beside the common body: the ASIC-level entry points
// with the clock-slice tables, the NIF SerDes object with its channel tables,
// the MAC object, and the host-supplied stack-link operations they call.
// libserdes_VN exports these names with signatures of its own (the VK library
// exports some of them differently), so no VK header is included here.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_port.h"
#include "dev_port_nif.h"
#include "platformapi.h"
#include "tev/ports.h"
#include "tev/sli_host.h"
#include "tev/stacking.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ASIC-level entry points: each turns its handle into the ASIC number and
// answers 3 when the platform knows none.
u32 dev_asic_global_init(u32 handle);
u32 dev_asic_sli_clock_init(u32 handle);
u32 dev_asic_nif_clock_init(u32 handle);
u32 dev_asic_nif_kvrn_mac_rx_disable(u32 handle);
u32 dev_asic_sli_kvrn_mac_txrx_disable(u32 handle);
// 0, 3, or the driver's own status word.
u32 dev_asic_tev_nif_nru_init(u32 handle);
// Sensor 0 only; the ASIC number goes to the driver unchanged.
u32 dev_asic_read_zemra_temp_by_sensorid(u32 asic, u32 sensor, u32* temperature, u32 word);
u32 dev_asic_temp_get_num_sensors(u32 handle, u8* count);
void dev_asic_serdes_spawn_debug_thread(u32 unused);

// Clock-slice tables (the SLI one is rewritten by its applier: the tune value
// of the clock acquisition goes into its entry 8).
extern serdes_reg_setting nifSerdesCS_0_XFI_10_3125G[9];
extern serdes_reg_setting nifSerdesCS_1_USGMII_10G[9];
extern serdes_reg_setting nifOciSerdesCS_0_XFI_10_3125G[9];
extern serdes_reg_setting sliSerdesCS_10_3125G[10];
extern serdes_reg_setting nifSerdesCS_3_Octal_1_25G[10];

// Channel tables of the NIF SerDes object, and six no operation reads.
extern serdes_reg_setting nifSerdesChannelSettings_XFI_10_3125G[36];
extern serdes_reg_setting nifSerdesChannelSettings_SGMII_1_25G[36];
extern serdes_reg_setting nifSerdesChannelSettings_USGMII_10G[35];
extern serdes_reg_setting nifSerdesChannelSettings_TX_1G_SGMII[12];
extern serdes_reg_setting nifSerdesChannelSettings_RX_1G_SGMII[11];
extern serdes_reg_setting nifSerdesChannelSettings_DFE_1G_SGMII_1[4];
extern serdes_reg_setting nifSerdesChannelSettings_DFE_1G_SGMII_2[3];
extern serdes_reg_setting nifSerdesChannelSettings_KRDFE_ADPT_CTRL_1G_SGMII_1[9];
extern serdes_reg_setting nifSerdesChannelSettings_KRDFE_ADPT_CTRL_1G_SGMII_2[2];

// Network-port objects.
extern const dev_port_ft dev_port_nif_serdes_ft;
extern const dev_port_ft dev_port_nif_mac_ft;
u32 dev_port_serdes_create(void** handle, uintptr_t user);
u32 dev_port_mac_create(void** handle, uintptr_t user);

#ifdef __cplusplus
}

#include "port_modes.h"

namespace vn {

constexpr u32 kTableEnd = 0xDEADBEEFu;
constexpr u32 kFixedEntry = 0xFF;

// Port-object modes of the network ports.
enum : u32 {
  kModeOsmii = pm::kOsmii,
  kModeCaui = pm::kCaui,
  kModeOsgmii = pm::kOsgmii,
  kModeQsgmii = pm::kQsgmii,
  kModeSgmii = pm::kSgmii,
  kModeXfi = pm::kXfi,
  kModeXfi11 = pm::kXfi11,
  kModeXlaui = pm::kXlaui,  // four MAC ports and lanes
  kModeUsgmii = pm::kUsgmii,
};
constexpr u32 kXlauiLanes = 4;
constexpr bool in_group(u32 mode, u32 mask) { return mode < 32 && ((mask >> mode) & 1); }
constexpr u32 kGeGroup = 0x4131;   // 0, 4, 5, 8, 14
constexpr u32 kXfiGroup = 0x2C08;  // 3, 10, 11, 13

// The NIF SerDes object (type 1).
struct serdes_obj {
  dev_port_obj hdr;  // ident: lane, core, init words 3, 0, 6 and 7, mode
  serdes_reg_setting* si_override;
  u32 serdes_profile;
  u32 lane() const { return hdr.ident[0]; }
  u32 core() const { return hdr.ident[1]; }
  u32 mode() const { return hdr.ident[6]; }
};

// The MAC object (type 0).
struct mac_obj {
  dev_port_obj hdr;  // ident: MAC port, core, interface type, init word 5, duplex, speed, mode
  u32 serdes_port;
  u8 autoneg;
  u8 pause_tx;
  u32 rx_pause_mode;
  u32 mtu;
  u32 ipg;
  u8 flags[4];
  u8 link_state;
  u32 epf_context;
  u32 mac_port() const { return hdr.ident[0]; }
  u32 core() const { return hdr.ident[1]; }
  u32 mode() const { return hdr.ident[6]; }
};

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(offsetof(serdes_obj, si_override) == 220 && offsetof(serdes_obj, serdes_profile) == 224,
                     "override table and profile follow the port object");
DEVOBJ_LAYOUT_ASSERT(sizeof(serdes_obj) == 228, "NIF SerDes record");
DEVOBJ_LAYOUT_ASSERT(offsetof(mac_obj, autoneg) == 224 && offsetof(mac_obj, rx_pause_mode) == 228,
                     "MAC fields follow the port object");
DEVOBJ_LAYOUT_ASSERT(offsetof(mac_obj, flags) == 240 && offsetof(mac_obj, epf_context) == 248,
                     "flags, context");
DEVOBJ_LAYOUT_ASSERT(sizeof(mac_obj) == 252, "MAC record");
#endif

// The platform handle the object's user word points at; false when the
// user word is null.
inline bool handle_of(const dev_port_obj& obj, u32& handle) {
  const auto* at = reinterpret_cast<const u32*>(obj.user);
  if (!at) return false;
  handle = *at;
  return true;
}
// The ASIC number of that handle; false when there is none.
inline bool asic_of(const dev_port_obj& obj, u32& asic) {
  u32 handle = 0;
  return handle_of(obj, handle) && platform_get_asic_number(handle, &asic) == 0;
}

// Process-wide NIF clock flags, one per ASIC and core.
void clear_nif_clock_flags();

}  // namespace vn
#endif

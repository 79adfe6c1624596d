// 88X5113 retimer PHY driver: private context, the register access with its
// retry and its warm-start answers, the callbacks the retimer API library
// reaches the chip through, and the operations the callins share.
#pragma once
#include "ephy_common.h"
#include "mxd_api.h"
#include "vtlog.h"

// The driver's private context, one per port (zero-filled at creation).
typedef struct m88x5113_context {
  mxd_device mxd_dev;  // the API library's device record
  u8 phy_num;          // per-PHY number of the creation record
  u32 module_type;     // type of the plugged module (0 until a module update)
  u32 autoneg;         // autonegotiation wanted
  u32 fec;             // FEC wanted for 25G modules: 0, 2, 3 or 4
  u32 mdio_port;       // the port argument of every API call
  u32 tarnel_fru;
  u32 yssen_fru;
  u32 writes_suppressed;  // 1: register writes are skipped and reported done
  const u8* host_bus_image;
  const u8* host_serdes_image;
  u32 host_bus_len;
  u32 host_serdes_len;
  u32 host_images;  // host images in use
  u32 host_mode;    // 0 after init and a 25G set-up, 1 after 10G, 2 after 1G
  u32 port_flags;   // bit 6: link status also asks the switch side
  u32 module_set_up;
} m88x5113_context;

extern "C" {
extern const ephy_callin_table ephy_active_callins;
u32 m88x5113_attach(void* obj, u32 a1, u32 a2, u32 a3);
void m88x5113_destroy(void** handle);
MXD_STATUS m88x5113_mdio_read(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16* value);
MXD_STATUS m88x5113_mdio_write(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16 value);
// Exported stubs.
dev_ephy_status dev_ephy_set1GigOnlyMode(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_set1GigMode(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_set_bcast_mode(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_set_40g_mode(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_i2c_config(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer);
u32 dev_ephy_isSfpTxFault(void);
u32 dev_ephy_isSfpRxLos(void);
}

namespace m88x5113 {

constexpr u32 kTypeCode = 2;

enum Level : int {
  kError = VTLOG_ERROR,
  kNotice = VTLOG_NOTICE,
  kDebug = VTLOG_DEBUG,
  kRegDebug = VTLOG_REGDEBUG,
};

inline m88x5113_context* ctx(const dev_ephy_obj* obj) { return ephy::context<m88x5113_context>(obj); }
inline MXD_DEV_PTR mxd(dev_ephy_obj* obj) { return &ctx(obj)->mxd_dev; }
inline u16 port(const dev_ephy_obj* obj) { return static_cast<u16>(ctx(obj)->mdio_port); }
inline bool warm(const dev_ephy_obj* obj) { return obj->warm_init_done != 0; }

// The device name as a terminated string, for the traces.
struct Name {
  char text[17];
};
Name name(const dev_ephy_obj* obj);

// Register access: reads retried (twelve in all, 100 us apart) and, while the
// warm-init flag is set, the lane status words answered 0x0090 without an
// access; writes skipped and reported done while writes are suppressed. The
// label names the register or the caller in the traces. 0 or 4.
dev_ephy_status read(dev_ephy_obj* obj, u16 mmd, u16 reg, const char* label, u16* value);
dev_ephy_status write(dev_ephy_obj* obj, u16 mmd, u16 reg, const char* label, u16 value);
// Read, change the bits of mask to bits, write.
dev_ephy_status modify(dev_ephy_obj* obj, u16 mmd, u16 reg, const char* label, u16 mask, u16 bits);

// Module groups of the host's module type codes.
enum class Group { k100Fx, k10G, k25GFiberA, k25GCopper, k25GFiberB, k1G };
Group group_of(u32 module_type);
inline bool is_25g(Group g) {
  return g == Group::k25GFiberA || g == Group::k25GFiberB || g == Group::k25GCopper;
}
// The speed code of an operating mode: 3, 4, 41 or 255.
u32 speed_of_mode(u16 mode);

// Host-side power, module set-up and the board's signal and polarity tuning.
void host_side_power(dev_ephy_obj* obj, bool on);
dev_ephy_status module_update(dev_ephy_obj* obj, u32 module_type);
dev_ephy_status sfp28_setup(dev_ephy_obj* obj);
dev_ephy_status sfp_plus_setup(dev_ephy_obj* obj);
dev_ephy_status sfp_setup(dev_ephy_obj* obj);
dev_ephy_status polarity_workaround(dev_ephy_obj* obj, u32 enable);
dev_ephy_status module_power(dev_ephy_obj* obj, u8 on);
// The driver and firmware start of set_feature 24: 0, 1 (the library failed) or 4.
dev_ephy_status start_firmware(dev_ephy_obj* obj);

// Callins the feature ids share.
dev_ephy_status get_fec(dev_ephy_obj* obj, u32* fec);
dev_ephy_status set_fec(dev_ephy_obj* obj, u32 fec);
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);

// The presence traces are made for the first five calls of the process only.
void test_reset();

}  // namespace m88x5113

// BCM84888 multi-gigabit copper PHY driver: private context, registry, and
// the building blocks its callins share.
#pragma once
#include <stdarg.h>

#include "ephy_common.h"
#include "vtlog.h"

// The driver's private context, one per port.
typedef struct bcm84888_context {
  u16 phy_id2;       // PHY identifier 2 of the group leader; bits 3..0 the revision
  u16 lpn;           // logical port number, index into the registry
  u16 pair_lpn;      // lpn of the partner PHY (MDIO address differing in bit 0)
  u32 ucode_status;  // 0 while the firmware runs; returned by chip callins otherwise
  u32 active_monitoring;
  u32 link_up;
  u32 poe_detected;
  u32 link_energy;
  u32 loopback;
  u16 poe_delay;
  u32 poe_state;
  u32 poe_request;
  u32 poe_saved;
  u64 poe_on_time;
  u16 tdr_pair_map[4];
  const u8* ucode_image;  // host-supplied firmware image
  u32 ucode_len;
  u32 ucode_patch;  // non-zero: download ucode_image instead of the built-in image
  u16 advt_speed;
} bcm84888_context;

#define BCM84888_PORTS 97

extern "C" {
// Device objects by lpn, set by attach.
extern dev_ephy_obj* bcm84888_ephy[BCM84888_PORTS];
extern const pd_serdes_record bcm84888_serdes_tbl[];
extern const u32 bcm84888_serdes_tbl_sz;
const char* bcm84888_dev_ephy_speed_to_str(s32 speed);
}

namespace bcm84888 {

// Registers named by several operations (device 30: the PHY's vendor registers).
constexpr u16 kDevVendor = 30;
constexpr u16 kRegCmd = 0x4005;
constexpr u16 kRegGlobalStatus = 0x400D;
constexpr u16 kRegCmdStatus = 0x4037;
constexpr u16 kStatusDone = 0x0004;

// Trace levels of the driver.
enum Level : int {
  kError = VTLOG_ERROR,
  kNotice = VTLOG_NOTICE,
  kInfo = VTLOG_NOTICE,
  kDebug = VTLOG_DEBUG,
  kRegDebug = VTLOG_REGDEBUG,
};

// "BCM84888:" texts go to the transceiver module, register-level texts to the
// device-object module.
using ephy::trace_dom;
using ephy::trace_xcvr;

inline bcm84888_context* ctx(const dev_ephy_obj* obj) { return ephy::context<bcm84888_context>(obj); }
// The device name as a terminated string.
using ephy::Name;
using ephy::name;
inline u16 revision(const bcm84888_context* c) { return c->phy_id2 & 0xF; }

// The callin pattern: null object or context (traced with the callin's name,
// true: answer 2); firmware not running (traced, true: answer ucode_status).
bool bad_object(const dev_ephy_obj* obj, const char* callin);
bool bad_output(const dev_ephy_obj* obj, const void* out, const char* callin);
bool firmware_down(const dev_ephy_obj* obj, const char* callin, dev_ephy_status* status);

// Register conventions: a read retried up to 12 times 100 us apart, a write
// made once; each traced, 0 or 4.
dev_ephy_status read(dev_ephy_obj* obj, u16 devad, u16 reg, const char* label, u16* value,
                     bool dom_traces = true);
dev_ephy_status write(dev_ephy_obj* obj, u16 devad, u16 reg, const char* label, u16 value);
// Read, change the bits of mask to bits, write.
dev_ephy_status modify(dev_ephy_obj* obj, u16 devad, u16 reg, const char* label, u16 mask, u16 bits);
// Up to 20 reads while (value AND mask) equals busy, wait_us after each busy read.
dev_ephy_status poll_bit(dev_ephy_obj* obj, u16 devad, u16 reg, u16 mask, u16 busy, u32 wait_us);
// The firmware mailbox: up to 20 status reads 100 ms apart while it is busy.
// 0 when free, 4 on a failed read or a mailbox still busy; *last the last status.
dev_ephy_status wait_mailbox(dev_ephy_obj* obj, u16* last);

dev_ephy_status read_retry(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u16* value);
dev_ephy_status execute_cmd(dev_ephy_obj* obj, u8 count, u16 cmd, const u16* data);
dev_ephy_status super_isolate(dev_ephy_obj* obj, bool on);
dev_ephy_status select(dev_ephy_obj* obj, bool mac);

// One row of a download configuration table.
struct dwld_cfg {
  u32 phy_mask;  // bit i: the PHY at position i of the group
  u16 devad;
  u16 reg;
  u32 value;
  u32 verify;
};
constexpr size_t kGroupSize = 32;
using Group = dev_ephy_obj* [kGroupSize];
dev_ephy_status apply_dwld_cfg(dev_ephy_obj* const* group, const dwld_cfg* records, size_t count);

// A named register: device, register and the label its traces carry.
struct Reg {
  u16 devad;
  u16 reg;
  const char* label;
};
inline dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value) {
  return read(obj, r.devad, r.reg, r.label, value);
}
inline dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value) {
  return write(obj, r.devad, r.reg, r.label, value);
}
inline dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 mask, u16 bits) {
  return modify(obj, r.devad, r.reg, r.label, mask, bits);
}

namespace regs {
constexpr Reg kAnControl{7, 0x0000, "AN_CONTROL_REG"};  // bit 12 enable, bit 9 restart
constexpr Reg kAdvert{7, 0xFFE4, "ADVERTISEMENT"};
constexpr Reg kAdvertControl{7, 0xFFE9, "ADVERTISEMENT_CONTROL"};
constexpr Reg kAdvertExt{7, 0x0020, "ADVERTISEMENT_EXT_CONTROL"};
constexpr Reg kControl{7, 0xFFE0, "CONTROL_REG"};  // clause-22 control: bit 14 loopback, bit 9 restart
constexpr Reg kPhyExtControl{7, 0xFFF0, "PHY_EXT_CONTROL"};  // bit 14 MDI crossover off
constexpr Reg kPcsControl{3, 0x0000, "PCS_CONTROL_REG"};
constexpr Reg kGlobalConfig{kDevVendor, 0x401A, "GLOBAL_CONFIG"};  // bit 15 super isolate
}  // namespace regs

inline const char* on_off(u32 on) { return on ? "ON" : "OFF"; }

// The three advertisement registers and the auto-speed mask they carry:
// 0x0008 100M (both duplexes), 0x0020 1000M full, 0x0040 10G, 0x0100 5G,
// 0x0400 2.5G; 0x0004 reads back from 100M half.
struct Advert {
  u16 ana;
  u16 ctrl;
  u16 ext;
};
dev_ephy_status read_advert(dev_ephy_obj* obj, Advert* a);
// Every speed the driver can advertise.
constexpr u16 kAllSpeeds = 0x568;

// Link operations the feature, PoE and EEE callins share.
dev_ephy_status autoneg(dev_ephy_obj* obj);
dev_ephy_status set_auto_config(dev_ephy_obj* obj, u32 mask);
dev_ephy_status update_poe(dev_ephy_obj* obj, u32 on);

// Firmware download and its checks (reached through the feature callins).
dev_ephy_status select_ucode_image(dev_ephy_obj* obj, const u32* flag);
dev_ephy_status config_dwld_ucode(dev_ephy_obj* obj);
dev_ephy_status dwld_ucode(dev_ephy_obj* obj);
dev_ephy_status verify_ucode_dwld(dev_ephy_obj* obj, u32* result);
// Cable diagnostics, link energy and active monitoring (feature ids 4, 5, 36, 37, 38).
dev_ephy_status tdr_test(dev_ephy_obj* obj);
dev_ephy_status tdr_result(dev_ephy_obj* obj, ephy_tdr_result* result);
dev_ephy_status link_energy_status(dev_ephy_obj* obj, u32* energy);
dev_ephy_status enable_active_monitoring(dev_ephy_obj* obj, ephy_active_mon* mon);
dev_ephy_status reset_active_monitoring(dev_ephy_obj* obj);

// Callins.
dev_ephy_status init(dev_ephy_obj* obj);
dev_ephy_status warm_init(dev_ephy_obj* obj);
// Firmware command 0x8026 with "setf_enable_usxgmii" traces.
dev_ephy_status enable_usxgmii(dev_ephy_obj* obj, bool on);
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id);
dev_ephy_status get_phy_info(dev_ephy_obj* obj, ephy_phy_info* info);
dev_ephy_status soft_reset(dev_ephy_obj* obj);
dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode);
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs, void** values);
dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* powered);
dev_ephy_status read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u16* value);
dev_ephy_status write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u32 value);
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* enabled);
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 on);
dev_ephy_status set_jumbo(dev_ephy_obj* obj, u32 on);
dev_ephy_status enable_link(dev_ephy_obj* obj);
dev_ephy_status disable_link(dev_ephy_obj* obj);
dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 on);
dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 on);
dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed);
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed);
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 mask);
dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex);
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* up);
dev_ephy_status restart_autoneg(dev_ephy_obj* obj);
dev_ephy_status set_poe(dev_ephy_obj* obj, u32 on);
dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status set_poe_status_drop_hysterisis(dev_ephy_obj* obj, u32 value);
dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count);
dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap);
dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings);
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);

// Firmware version text pieces of FW_REV and FW_DATE.
struct FwVersion {
  u32 major, minor, patch, month, day, year;
};
FwVersion fw_version(u16 rev, u16 date);

}  // namespace bcm84888

// 88E1780 octal copper PHY driver: private context, the paged register access
// path, the per-port MII control locks and the building blocks its callins share.
#pragma once
#include <stdarg.h>

#include "ephy_common.h"
#include "vtlog.h"

// The driver's private context, one per port.
typedef struct mrvl1780_ctx {
  u16 lpn;       // logical port number: index into the MII control locks
  u16 cur_page;  // page this object last selected (0 after creation)
  void* cable_info;
  u32 tdr_dte_was_on;
  u32 tdr_energy_detect_was_on;
  u32 xtalk_wa_disable;
  u32 tdr_in_progress;
  u16 tdr_poll_count;
  u32 tdr_remote_pair[4];
  u32 mac_autoneg;
  u32 port_attr;  // bit 5: the link status also asks access operation 35
} mrvl1780_ctx;

#define MRVL1780_PORTS 97

// The eye monitor's matrices: a row per vertical offset, 64 phase steps read
// with counter select 2, then the same steps with counter select 3.
constexpr u32 kEyeRows = 32;
constexpr u32 kEyePhases = 64;
constexpr u32 kEyeColumns = 2 * kEyePhases;

extern "C" {
extern const ephy_callin_table ephy_active_callins;
extern const pd_serdes_record mrvl1780_serdes[];
extern const u32 ephy_mrvl1780_tbl_sz;
const char* dev_ephy_speed_to_str(s32 speed);
// The descriptor the eye plot writes to; -1: no file.
extern int eye_file_fd;
// Writes the upper block (rows 0 to 31) and the lower one (rows 30 down to 0)
// as text to eye_file_fd; 1.
int plot_eye_diagram(const u32 upper[kEyeRows][kEyeColumns], const u32 lower[kEyeRows][kEyeColumns]);
// The DSP cable-length tables (metres by reading minus the gain's minimum)
// and their reading limits.
extern const s32 CABLE_LEN_READING_MIN_GAIN_0, CABLE_LEN_READING_MAX_GAIN_0;
extern const s32 CABLE_LEN_READING_MIN_GAIN_1, CABLE_LEN_READING_MAX_GAIN_1;
extern const s32 CABLE_LEN_READING_MIN_GAIN_2, CABLE_LEN_READING_MAX_GAIN_2;
extern const s32 CABLE_LEN_READING_MIN_GAIN_DEF, CABLE_LEN_READING_MAX_GAIN_DEF;
extern const s32 cable_length_look_up_table_gain_0[62];
extern const s32 cable_length_look_up_table_gain_1[62];
extern const s32 cable_length_look_up_table_gain_2[41];
extern const s32 cable_length_look_up_table_gain_def[1];
}

namespace mrvl1780 {

// The chip's name in the feature traces.
constexpr const char* kChip = "MRV1780";

enum Level : int {
  kError = VTLOG_ERROR,
  kNotice = VTLOG_NOTICE,
  kDebug = VTLOG_DEBUG,
};

// Texts of the driver go to the transceiver module, register-level texts to
// the device-object module.
using ephy::trace_dom;
using ephy::trace_xcvr;

inline mrvl1780_ctx* ctx(const dev_ephy_obj* obj) { return ephy::context<mrvl1780_ctx>(obj); }

// A clause-22 register of one page, with the label its traces carry.
struct Reg {
  u16 page;
  u16 reg;
  const char* label;
};

// The page-selecting access path: register 22 is written only when the page
// differs from the one this object selected last. 0 or 4, traced and printed.
dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value);
dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value);
// Read, then write (old AND NOT clear) OR set.
dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 clear, u16 set);

// The MII control register (page 0, register 0) of a port is changed only
// with the port's lock held. Locks the port for its lifetime; ok() is false
// for an lpn outside the lock array (traced).
class MiiLock {
 public:
  explicit MiiLock(const dev_ephy_obj* obj);
  ~MiiLock();
  MiiLock(const MiiLock&) = delete;
  MiiLock& operator=(const MiiLock&) = delete;
  bool ok() const { return index_ >= 0; }

 private:
  int index_;
};
// Read-modify-write of the MII control register under the port lock.
dev_ephy_status mii_modify(dev_ephy_obj* obj, u16 clear, u16 set);

namespace regs {
constexpr Reg kMiiControl{0, 0, "MII_CNTRL_REGISTER"};
constexpr Reg kMiiStatus{0, 1, "MII_STAT_REGISTER"};
constexpr Reg kPhyIdHigh{0, 2, "MII_PHY_ID_HIGH_REGISTER"};
constexpr Reg kPhyIdLow{0, 3, "MII_PHY_ID_LOW_REGISTER"};
constexpr Reg kAnar{0, 4, "MII_ANAR_REGISTER"};
constexpr Reg k1000Control{0, 9, "MII_1000_BASE_CNTRL_REGISTER"};
constexpr Reg kPhySpecific{0, 16, "MARVELL88E1780_PHY_SPECIFIC_CONTROL"};
constexpr Reg kCuControl1{0, 16, "MRVL1780_CU_SPEC_CNTRL_REGISTER_1"};
constexpr Reg kCuStatus1{0, 17, "MRVL1780_CU_SPEC_STATUS_REGISTER_1"};
constexpr Reg kIntrEnable{0, 18, "MRVL1780_INTR_EN_REGISTER"};
constexpr Reg kIntrStatus{0, 19, "MRVL1780_INTR_STATUS_REGISTER"};
constexpr Reg kMacControl2{2, 21, "MAC Spec Cntl 2 Reg"};
constexpr Reg kPchControl{26, 0, "MRVL1780_PCH_COMMON_CNTRL_REG"};
constexpr Reg kLedMode{27, 4, "MRVL1780_LED_MODE_REG"};
}  // namespace regs

// The SerDes settings entry of a key, applied through the page-240 window.
void serdes_update(dev_ephy_obj* obj, u32 count, u32 key);
// The page-240 indirect window onto the SerDes registers.
void indirect_read(dev_ephy_obj* obj, u16 address, u16* value);
void indirect_write(dev_ephy_obj* obj, u16 address, u16 value);

// Callins.
dev_ephy_status init(dev_ephy_obj* obj);
dev_ephy_status warm_init(dev_ephy_obj* obj);
dev_ephy_status read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 page, u32 reg, u32 value);
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* complete);
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable);
dev_ephy_status enable_link(dev_ephy_obj* obj);
dev_ephy_status disable_link(dev_ephy_obj* obj);
dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 mode);
dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 mode);
dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed);
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed);
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 mask);
dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex);
dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex);
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* up);
dev_ephy_status soft_reset(dev_ephy_obj* obj);
dev_ephy_status restart_autoneg(dev_ephy_obj* obj);
dev_ephy_status set_downshift(dev_ephy_obj* obj, u32 enable);
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id);
dev_ephy_status get_phy_info(dev_ephy_obj* obj, ephy_phy_info* info);
dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 mask);
dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 mask);
dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status get_flowcontrol(dev_ephy_obj* obj, u8* value);
dev_ephy_status set_flowcontrol(dev_ephy_obj* obj, u32 enable);
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_poe(dev_ephy_obj* obj, u32 on);
dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status set_poe_status_drop_hysterisis(dev_ephy_obj* obj, u32 value);
dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count);
dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap);
dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings);
dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode);
dev_ephy_status modify_led_settings(dev_ephy_obj* obj, u32 w1, u32 w2, u32 w3);
dev_ephy_status set_led_polarity(dev_ephy_obj* obj, u32 led, u32 polarity);
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs, void** values);
dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* powered);

// The receive SDT gain word (page 252 register 1): 0x2030 on, 0x20B0 off.
dev_ephy_status set_rx_sdt(dev_ephy_obj* obj, u32 on);
// A clause-45 register through the MMD access registers 13 and 14 of page 0;
// 0 in the value when an access fails (traced).
void mmd_read(dev_ephy_obj* obj, u16 device, u16 reg, u16* value);

// Cable diagnostics: the test (set id 4) and its results (get id 5); the TDR
// start and the restore of what it switched off.
dev_ephy_status tdr_test(dev_ephy_obj* obj);
dev_ephy_status tdr_result(dev_ephy_obj* obj, ephy_tdr_result* result);
dev_ephy_status tdr_start(dev_ephy_obj* obj);
void tdr_restore(dev_ephy_obj* obj);

// The transmit taps of a SerDes settings entry (get id 166) and the eye plot
// (get id 66): 4 when the file cannot be opened or the monitor never gets
// ready.
using EyeMatrix = u32 (*)[kEyeColumns];
dev_ephy_status tap_setting(ephy_tap_req* req);
dev_ephy_status eye_plot(dev_ephy_obj* obj);

}  // namespace mrvl1780

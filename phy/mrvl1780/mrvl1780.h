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

extern "C" {
extern const ephy_callin_table ephy_active_callins;
extern const pd_serdes_record mrvl1780_serdes[];
extern const u32 ephy_mrvl1780_tbl_sz;
const char* dev_ephy_speed_to_str(s32 speed);
}

namespace mrvl1780 {

enum Level : int {
  kError = VTLOG_ERROR,
  kNotice = VTLOG_NOTICE,
  kDebug = VTLOG_DEBUG,
};

// Texts of the driver go to the transceiver module, register-level texts to
// the device-object module.
void trace(const vtlog_msg_table& table, unsigned msg, int level, ...);
void trace_dom(const vtlog_msg_table& table, unsigned msg, int level, ...);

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

}  // namespace mrvl1780

// 88X3340 / 88X3540 multi-gigabit copper PHY driver (also the body of the
// 88X3580 library): private context, the per-port object table, the binding
// to the PHY API library and the building blocks the callins share.
#pragma once
#include "ephy_common.h"
#include "mtd.h"
#include "vtlog.h"

// Cable-diagnostic state of a port: the results of the last test and what its
// start switched off. One block, so that a new start clears it whole.
typedef struct m88x3340_tdr {
  u16 length[4];  // pairs A to D
  u32 status[4];
  u32 pair[4];
  u16 read_count;  // result reads since the last start
  u8 cached;
  u8 dte_was_off;  // DTE detection already off at the start
  u16 dte_saved;   // bit 7 of 1.0xC034 at the start
  u8 energy_was_off;
  u16 energy_saved;  // bits 9:8 of 3.0x8000 at the start
} m88x3340_tdr;

// The driver's private context, one per port. The API library's device
// record comes first: the context's address is the device pointer of every
// library call.
typedef struct m88x3340_context {
  mtd_dev mtd;
  dev_ephy_obj* owner;  // set before each library load
  u16 lpn;              // index into mrvl3340_ephy and port of every library call
  u16 link_state;       // link seen by the last get_link_status (0 down)
  u16 pma_id2;          // 1.0x0003 as init read it
  m88x3340_tdr tdr;
  u16 last_speed;         // speed seen by the last get_link_status
  u8 dte_off;             // DTE detection switched off by set_poe; 0 after init
  const u8* ucode_image;  // host image
  u32 ucode_len;
  u32 ucode_patch;  // non-zero: download the host image
  u32 phy_type;     // m88x3340_phy_type
  u32 intf_mode;    // host port record's intf_mode
  u32 intf_kind;    // host port record's intf_kind (7 changes several callins)
} m88x3340_context;

typedef enum m88x3340_phy_type {
  MRVL_PHY_NONE = 0,
  MRVL_PHY_88x3340 = 1,
  MRVL_PHY_88x3540 = 2,
  MRVL_PHY_88x3580 = 3,
} m88x3340_phy_type;

#define MRVL3340_PORTS 97
#define MRVL3540_SERDES_WORDS 3

extern "C" {
// Device objects by lpn, entered by attach and never removed.
extern dev_ephy_obj* mrvl3340_ephy[MRVL3340_PORTS];
extern const ephy_callin_table m88x3340_ephy_active_callins;
extern const char module_name[];
extern const pd_serdes_record mrvl88x3340_serdes[];
extern const u32 ephy_mrvl88x3340_tbl_sz;
extern const u16 mrvl3540SerdesData[MRVL3540_SERDES_WORDS];
// The eye plot's descriptor; -1: no file.
extern int local_console_fd;

// Loads the API library for the object's port: 0, 4 for a missing context,
// the library's failure (1), or 1 when it loaded without marking the record.
dev_ephy_status mtd_init_drv(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 page, u32 reg, u32 value);
const char* dev_ephy_speed_to_str(s32 speed);
// Firmware download into the caller's group, port initialisation, soft reset.
dev_ephy_status dev_ephy_dwld_uCode(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_init(dev_ephy_obj* obj);
dev_ephy_status dev_ephy_soft_reset(dev_ephy_obj* obj);
// The board's host SerDes settings: the record of the key (else the first)
// applied as masked writes; the 88X3540 equaliser sequence of one lane.
dev_ephy_status dev_ephy_mrvl88x3340_pd_serdes_update(dev_ephy_obj* obj, u32 unused,
                                                      const pd_serdes_record* table, u32 count, u32 key);
dev_ephy_status dev_ephy_mrvl88x3540_pd_serdes_update(dev_ephy_obj* obj, u32 lane);
// Writes the eye plot of two halves to local_console_fd; 1.
int SerdesEyePlotChart_MRVL88X3340(const u32 upper[MTD_EYE_ROWS][MTD_EYE_COLUMNS],
                                   const u32 lower[MTD_EYE_ROWS][MTD_EYE_COLUMNS]);

// The library's callbacks: MDIO through the access operations of the object
// that mrvl3340_ephy holds at the port (the device pointer is not used for
// routing), and waits on the time seam.
u32 m88x3340_mdio_read(mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16* value);
u32 m88x3340_mdio_write(mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16 value);
u32 m88x3340_wait(mtd_dev* dev, u32 ms);
// Reads 1.0x0003 and sets *type from its model and revision; 4 (type left
// as it was) when the read fails.
dev_ephy_status m88x3340_detect_phy_type(dev_ephy_obj* obj, u32* type);
}

namespace m88x3340 {

enum Level : int {
  kError = VTLOG_ERROR,
  kNotice = VTLOG_NOTICE,
  kDebug = VTLOG_DEBUG,
};

using ephy::name;
using ephy::trace_dom;
using ephy::trace_xcvr;

inline m88x3340_context* ctx(const dev_ephy_obj* obj) { return ephy::context<m88x3340_context>(obj); }

// The chip name of the shared helpers' traces.
constexpr const char* kChip = "MRVL88X3340";

// Identifier values of 1.0x0003 with their own handling.
constexpr u16 kId88x3340RevC = 0x09AC;
constexpr u16 kId88x3340Rev3 = 0x09A3;

// Clause-45 registers with the labels their traces carry.
using ephy::Reg;
namespace regs {
constexpr Reg kPmaId2{1, 0x0003, "MRVL88X3340_TUNIT_PMA_PMD_DEV_ID2_REG"};
constexpr Reg kPchConfig{4, 0xF100, "MRVL88X3340_HUNIT_PCH_CONFIG_REG"};
constexpr Reg kXgExtControl{1, 0xC000, "MRVL88X3340_TUNIT_PMA_XGEXT_CTRL"};
constexpr Reg kEmiWorkaround{1, 0xC040, "MRVL88X3340_TUNIT_EMI_WRKARND"};
constexpr Reg kCuIntrEnable{3, 0x8010, "MRVL88X3340_TUNIT_CU_SP_INTR_EN_REG"};
constexpr Reg kDteDetection{1, 0xC034, "MRVL88X3340_TUNIT_DTE_DETECTION_REG"};
constexpr Reg kDteDetectionEnable{1, 0xC034, "MRVL88X3340_TUNIT_DTE_DETECTION_ENABLE_REG"};
constexpr Reg kC027{1, 0xC027, "MRVL88X3340_0xC027_REG"};
constexpr Reg kC029{1, 0xC029, "MRVL88X3340_0xC029_REG"};
constexpr Reg kUsxgmiiAutoNeg{4, 0xF0A1, "MRVL88X3340_HUNIT_USXGMII_AUTO_NEG_REG"};
}  // namespace regs

// Traced register access of this driver (labels in "DOM:" traces): 0 or 4.
inline dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value) {
  return ephy::c45_read(obj, kChip, r, value);
}
inline dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value) {
  return ephy::c45_write(obj, kChip, r, value);
}
// Read, then write (old AND NOT mask) OR (bits AND mask).
inline dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 mask, u16 bits) {
  return ephy::c45_modify(obj, kChip, r, mask, bits);
}

// The API library loaded for the object's port: loads it when its record is
// not marked loaded. 0, or mtd_init_drv's failure.
dev_ephy_status ensure_loaded(dev_ephy_obj* obj);
// ensure_loaded, a failure traced "Failed to load drv for port %d": 0 or 4.
dev_ephy_status load_for(dev_ephy_obj* obj);
inline bool loaded(const m88x3340_context* c) { return c->mtd.loaded != 0; }
// The object at an lpn of the table, or null (also for an lpn beyond it).
dev_ephy_obj* object_at(u32 lpn);
// The download group of an object (its descriptor's mdio_bus).
u8 group_of(const dev_ephy_obj* obj);

// The image a download sends, copied into a buffer from dev_malloc with a
// zero byte behind it: the host image when its word is set, else `builtin`.
// A host image that is selected but empty is refused (traced): downloading
// nothing would leave every PHY of the group in download mode without code.
enum class image_copy { ok, empty_host_image, no_memory };
struct ImageBuffer {
  u8* data = nullptr;
  u32 length = 0;
  ~ImageBuffer() {
    if (data) dev_free(data);
  }
};
image_copy copy_image(dev_ephy_obj* obj, const u8* builtin, u32 builtin_len, ImageBuffer* out);

// "T-unit is ready / not ready / could not get status" traces of init.
void trace_tunit(dev_ephy_obj* obj);
// Low power off (the library's call), 1 ms, and the T-unit traces.
void remove_low_power(dev_ephy_obj* obj);
// Waits in milliseconds on the time seam.
void wait_ms(u32 ms);

// The 88X3540 and 88X3580 (multi-gigabit T-unit types).
inline bool is_mgig(const m88x3340_context* c) {
  return c->phy_type == MRVL_PHY_88x3540 || c->phy_type == MRVL_PHY_88x3580;
}

// The speed code of the port (-1 for speed bits the driver does not know),
// the duplex code, and the link state as get_link_status keeps it: 0 or 4,
// without the callins' entry traces.
dev_ephy_status read_speed(dev_ephy_obj* obj, s32* code);
dev_ephy_status read_duplex(dev_ephy_obj* obj, u32* duplex);
dev_ephy_status read_link(dev_ephy_obj* obj, u32* up);
// The speed bits a loopback runs at: the T-unit's, with the USXGMII speed
// override (4.0xF0A1 bits 11:8, 0xA on, 0x3 off) first on an idle port of
// interface kind 7. Failures are traced only.
u16 loopback_speed(dev_ephy_obj* obj, u32 on);

// Callins of the chip table.
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* enabled);
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 on);
dev_ephy_status restart_autoneg(dev_ephy_obj* obj);
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id);
dev_ephy_status get_phy_info(dev_ephy_obj* obj, ephy_phy_info* info);
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data);
dev_ephy_status enable_link(dev_ephy_obj* obj);
dev_ephy_status disable_link(dev_ephy_obj* obj);
dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 on);
dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 on);
dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 mask);
dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 mask);
dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed);
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed);
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 host_mask);
dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex);
dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex);
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* up);
dev_ephy_status set_poe(dev_ephy_obj* obj, u32 on);
dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* detected);
dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* status);
dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count);
dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap);
dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings);
dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode);
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs_out, void** values);
dev_ephy_status set_downshift(dev_ephy_obj* obj, u32 on);
dev_ephy_status get_downshift_status(dev_ephy_obj* obj, u32* out);

// The eye plot of get_feature 66: the file opened, the host SerDes eye of
// lane 0 fetched and drawn, the file closed. 0, or 4 when the file cannot be
// opened, memory runs out or the library fails.
dev_ephy_status eye_plot(dev_ephy_obj* obj);

}  // namespace m88x3340

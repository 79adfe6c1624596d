// The 88X3340 family callins with chip work: autonegotiation, identity, link
// power, MAC-side loopback, auto MDIX, interrupts, speeds and duplex, link
// state, DTE detection as PoE control, EEE, LEDs, the register dump and
// downshift.
#include "mrvl88x3340.h"

// Each X(id, format) pair becomes one message id and its printf-style format. The arguments each
// call passes to t after the level must match the placeholders of that id's format, in order and
// in count.
#define M88X3340_CALLIN_MSGS(X)                                                                         \
  X(MSG_ENTERED, "MRVL88X3340: %s Entered %s")                                                          \
  X(MSG_ENABLE_FAILED, "MRVL88X3340: %s Failed to Enable the port: %d")                                 \
  X(MSG_DISABLE_FAILED, "MRVL88X3340: %s Failed to disable the port: %d")                               \
  X(MSG_SPEED_FAILED, "MRVL88X3340: %s Failed to get speed for port %d")                                \
  X(MSG_AUTONEG_SPEED_FAILED, "MRVL88X3340: %s Failed to get autoneg speed for port %d")                \
  X(MSG_DUPLEX_FAILED, "MRVL88X3340: %s Failed to get duplex for port %d")                              \
  X(MSG_AUTONEG_DUPLEX_FAILED, "MRVL88X3340: %s Failed to get autoneg speed duplex for port %d")        \
  X(MSG_OVERWRITE_FAILED, "MRVL88X3340: %s Failed to overwrite speed %d")                               \
  X(MSG_MAC_LOOPBACK_FAILED, "MRVL88X3340: %s Failed to set mac loopback for port %d")                  \
  X(MSG_MDIX_ENABLED, "MRVL88X3340 Setting Auto MDIX: auto MDIX already enabled, no updating needed")   \
  X(MSG_MDIX_DISABLED, "MRVL88X3340 Setting Auto MDIX: auto MDIX already disabled, no updating needed") \
  X(MSG_MDIX_RESET, "MRVL88X3340: %s soft reset after MDIX config")                                     \
  X(MSG_SPEED_TEXT, "MRVL88X3340: %s get %s speed %s")                                                  \
  X(MSG_SPEED_UNRECOGNIZED, "MRVL88X3340: %s Speed unrecognized.")                                      \
  X(MSG_HALF_DUPLEX, "MRVL88X3340: %s in half duplex")                                                  \
  X(MSG_NO_HALF_DUPLEX, "MRVL88X3340: %s half duplex not supported in MGIG")                            \
  X(MSG_FULL_DUPLEX, "MRVL88X3340: %s in full duplex")                                                  \
  X(MSG_DUPLEX_UNRECOGNIZED, "MRVL88X3340: %s duplex unrecognized.")                                    \
  X(MSG_SETTING_SPEED, "MRVL88X3340: %s setting speed to %s and %s")                                    \
  X(MSG_UNRECOGNIZED_SPEED, "MRVL88X3340: %s unrecognized speed.")                                      \
  X(MSG_DUPLEX_UNRECOGNIZED_SET, "MRVL88X3340: %s Duplex unrecognized.")                                \
  X(MSG_FORCE_FAILED, "MRVL88X3340: %s Failed to set forced speed for port %d")                         \
  X(MSG_SET_SPEED_FAILED, "MRVL88X3340: %s Failed to set speed for port %d")                            \
  X(MSG_GET_ENABLED, "MRVL88X3340: %s Entered get enabled speed")                                       \
  X(MSG_GET_ENABLED_FAILED, "MRVL88X3340: %s Failed to get enabled speed for port %d")                  \
  X(MSG_SET_DUPLEX_FAILED, "MRVL88X3340: %s Failed to set duplex for port %d")                          \
  X(MSG_AUTO_SPEED_FAILED, "MRVL88X3340: %s Failed to set auto_speed_duplexfor port %d")                \
  X(MSG_FAST_RETRAIN, "MRVL88X3340: %s Fast retrain: Setting bits 7.0x0020 5,6 to 0 for port %d")       \
  X(MSG_AUTO_SPEED_RESET_FAILED, "MRVL88X3340: %s Port %d soft reset failed auto speed")                \
  X(MSG_OPTIMIZED_LINK_FAILED, "MRVL88X3340: %s Failed to get optimized link status for port %d")       \
  X(MSG_LINK_FAILED, "MRVL88X3340: %s Failed to get link status for port %d")                           \
  X(MSG_LINK_AGAIN, "MRVL88X3340: %s Port %d, link = %x read Again ")                                   \
  X(MSG_AUTONEG_ERROR, "MRVL88X3340: %s Port %d, link = %x, Auto-neg error, reset")                     \
  X(MSG_POE_NULL, "MRVL88X3340: %s set_poe failed due to NULL context")                                 \
  X(MSG_POE_STATUS_NULL, "MRVL88X3340: %s get_poe_status failed due to NULL context")                   \
  X(MSG_SET_POE, "MRVL88X3340: %s set_poe to %d on port %d")                                            \
  X(MSG_POE_RESET, "MRVL88X3340: %s soft reset after dte detection %sable")                             \
  X(MSG_LPI_STATUS_FAILED, "MRVL88X3340: %s PHY get_eee_status failed on mtdGetLPIStatus")              \
  X(MSG_RX_LPI_INDICATION_FAILED, "MRVL88X3340: %s PHY get_eee_status failed on mtdGetRxLPIIndication") \
  X(MSG_TX_LPI_INDICATION_FAILED, "MRVL88X3340: %s PHY get_eee_status failed on mtdGetTxLPIIndication") \
  X(MSG_RX_LPI_RECEIVED_FAILED, "MRVL88X3340: %s PHY get_eee_status failed on mtdGetRxLPIReceived")     \
  X(MSG_TX_LPI_RECEIVED_FAILED, "MRVL88X3340: %s PHY get_eee_status failed on mtdGetTxLPIReceived")     \
  X(MSG_WAKE_COUNT_FAILED, "MRVL88X3340: %s PHY get_eee_wake_error_count failed")                       \
  X(MSG_EEE_SUPPORTED_FAILED, "MRVL88X3340: %s PHY get eee_pcs_capability failed")                      \
  X(MSG_EEE_ADVERT_FAILED, "MRVL88X3340: %s PHY get eee_advert_reg failed")                             \
  X(MSG_EEE_LP_ADVERT_FAILED, "MRVL88X3340: %s PHY get eee_lnk_prtnr_advert_reg failed")                \
  X(MSG_EEE_ADVRT_FAILED, "MRVL88X3340: %s PHY EEE ADVRT failed")                                       \
  X(MSG_ADVERT_RESET_FAILED, "MRVL88X3340: %s Advert_Reset failed")                                     \
  X(MSG_BUFFER_CONFIG_FAILED, "MRVL88X3340: %s Buffer Config failed")                                   \
  X(MSG_LED_MAX, "MRVL88X3340: %s in %s() led_num: %d > MRVL88X3340_LED_MAX")
// Builds the m88x3340_callin_msgs table from the list above. t hands this table to trace_xcvr for
// every message id used in this file.
VTLOG_MESSAGES(m88x3340_callin_msgs, M88X3340_CALLIN_MSGS)

namespace m88x3340 {

namespace {

// Traces message msg at the given level through this file's table. The remaining arguments fill
// the format's placeholders, which is why most calls pass name(obj).text first.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(m88x3340_callin_msgs, msg, level, args...);
}

namespace r {
constexpr Reg kAnControl{7, 0x0000, "MRVL88X3340_TUNIT_AUTONEG_CTRL_REG"};  // bit 12 enable, bit 9 restart
constexpr Reg kPmaId1{1, 0x0002, "MRVL88X3340_TUNIT_PMA_PMD_DEV_ID1_REG"};
constexpr Reg kCuControl1{3, 0x8000, "MRVL88X3340_TUNIT_CU_SP_CNTRL_1_REG"};
constexpr Reg kCuIntrStatus{3, 0x8011, "MRVL88X3340_TUNIT_CU_SP_INTR_STATUS_REG"};
constexpr Reg kMgigControl{7, 0x0020, "MRVL88X3340_TUNIT_AUTONEG_MGIG_CNTL_REG"};
// Read by get_poe_status for bit 13 and by get_downshift_status for bits 3:0.
constexpr Reg kDteStatus{1, 0xC035, "MRVL88X3340_TUNIT_DTE_DETECTION_STATUS_REG"};
constexpr Reg kLed0{31, 0xF020, "MRVL88X3340_CUNIT_LED0_FUN_CTRL_REG"};
constexpr Reg kLed1{31, 0xF021, "MRVL88X3340_CUNIT_LED1_FUN_CTRL_REG"};
// set_eee_settings writes 0 here when it turns EEE off.
constexpr Reg kEeeWakeErrors{7, 0x003E, "MRVL88X3340_EEE_WAKE_ERR_REG"};
}  // namespace r

// Bit 12 of 7.0x0000. get_autoneg returns this bit as it stands, so callers see 0x1000 rather than
// 1 when autoneg is enabled.
constexpr u16 kAnEnable = 0x1000;
// Bit 9 of 7.0x0000. It is written with a mask of itself, so the other control bits keep their
// values.
constexpr u16 kAnRestart = 0x0200;

// Debug trace naming the callin that ran, sent before any context check.
void entered(const dev_ephy_obj* obj, const char* what) { t(MSG_ENTERED, kDebug, name(obj).text, what); }

// The 88X3580 on a USXGMII port (interface kind 7) runs 10M and 100M half
// duplex and advertises only the low speeds.
bool half_capable(const m88x3340_context* c) { return c->phy_type == MRVL_PHY_88x3580 && c->intf_kind == 7; }

// The speed bits of the library and the contract's speed codes.
struct SpeedBits {
  // One speed bit as the library reports it. speed_row needs an exact match, so a value with two
  // bits set finds no row.
  u16 bits;
  s32 code;
  const char* how;   // "forced" or "auto" in the speed trace
  const char* text;  // speed in the traces
  // True for the half duplex bit of a speed. 10G, 2.5G and 5G have no half row.
  bool half;
};
// Holds autonegotiated rows from 10M to 10G, forced 10M and 100M rows, then 2.5G and 5G.
// read_speed and read_duplex look up the bits from speed_bits in this table.
constexpr SpeedBits kSpeedBits[] = {
    {0x0001, EPHY_SPEED_10M, "auto", "10M", true},      {0x0002, EPHY_SPEED_10M, "auto", "10M", false},
    {0x0004, EPHY_SPEED_100M, "auto", "100M", true},    {0x0008, EPHY_SPEED_100M, "auto", "100M", false},
    {0x0010, EPHY_SPEED_1000M, "auto", "1G", true},     {0x0020, EPHY_SPEED_1000M, "auto", "1G", false},
    {0x0040, EPHY_SPEED_10000M, "auto", "10G", false},  {0x0080, EPHY_SPEED_10M, "forced", "10M", true},
    {0x0100, EPHY_SPEED_10M, "forced", "10M", false},   {0x0200, EPHY_SPEED_100M, "forced", "100M", true},
    {0x0400, EPHY_SPEED_100M, "forced", "100M", false}, {0x0800, EPHY_SPEED_2500M, "auto", "2.5G", false},
    {0x1000, EPHY_SPEED_5000M, "auto", "5G", false},
};
// Linear search. It returns null for 0 or for any value that is not exactly one row's bits;
// read_speed turns that into EPHY_SPEED_UNCONFIGURED and read_duplex into a failure.
const SpeedBits* speed_row(u16 bits) {
  for (const SpeedBits& s : kSpeedBits) {
    if (s.bits == bits) return &s;
  }
  return nullptr;
}

// The masks set_speed and set_duplex advertise for a speed code and duplex:
// autonegotiated, and forced where the 88X3580 forces 10M and 100M.
struct SpeedMask {
  s32 code;
  const char* text;
  // half is 0 for 10G, 2.5G and 5G, so asking set_speed for one of them at half duplex finds no
  // mask and fails.
  u16 half, full;                // 0: no such duplex
  u16 forced_half, forced_full;  // 0: never forced
  // For example, 10M gives 0x0001 | 0x0002 | 0x0080 | 0x0100 = 0x0183.
  u16 group;                     // every bit of the speed
};
// The groups of the rows do not overlap, so mask_by_bits can match at most one row whatever the
// search order.
constexpr SpeedMask kSpeedMasks[] = {
    {EPHY_SPEED_10M, "10M", 0x0001, 0x0002, 0x0080, 0x0100, 0x0183},
    {EPHY_SPEED_100M, "100M", 0x0004, 0x0008, 0x0200, 0x0400, 0x060C},
    {EPHY_SPEED_1000M, "1G", 0x0010, 0x0020, 0, 0, 0x0030},
    {EPHY_SPEED_10000M, "10G", 0, 0x0040, 0, 0, 0x0040},
    {EPHY_SPEED_2500M, "2.5G", 0, 0x0800, 0, 0, 0x0800},
    {EPHY_SPEED_5000M, "5G", 0, 0x1000, 0, 0, 0x1000},
};
// Returns null for any code that has no row.
const SpeedMask* mask_by_code(u32 code) {
  for (const SpeedMask& m : kSpeedMasks) {
    if (static_cast<u32>(m.code) == code) return &m;
  }
  return nullptr;
}
// The speed whose bits hold every enabled bit; null for none or a mix.
const SpeedMask* mask_by_bits(u16 bits) {
  // For example, 0x000C lies within 100M's 0x060C and returns the 100M row. 0x0022 spans 10M and
  // 1G and returns null, and 0 returns null through the bits != 0 test.
  for (const SpeedMask& m : kSpeedMasks) {
    if (bits != 0 && (bits & ~m.group) == 0) return &m;
  }
  return nullptr;
}
// True only for the 88X3580 at 10M or 100M, the rows with a nonzero forced_full.
bool forces(const m88x3340_context* c, const SpeedMask& m) {
  return c->phy_type == MRVL_PHY_88x3580 && m.forced_full;
}

// The speed bits get_speed, get_duplex and the link paths read: the autoneg
// resolution on a revision-3 88X3340 without a forced speed, the T-unit's
// speed otherwise. 0 or 4 (traced with the caller's messages).
dev_ephy_status speed_bits(dev_ephy_obj* obj, unsigned resolution_msg, unsigned base_t_msg, u16* bits) {
  m88x3340_context* c = ctx(obj);
  u16 forced = 0, forced_speed = 0;
  // If the forced-speed query fails, a revision-3 chip is treated as not forced.
  const bool forced_ok = mtdGetForcedSpeed(&c->mtd, c->lpn, &forced, &forced_speed) == MTD_OK;
  *bits = 0;
  // A revision-3 88X3340 with no forced speed reads the resolved autoneg result. Any other chip,
  // or a forced revision 3, falls through to the base-T speed.
  if (c->pma_id2 == kId88x3340Rev3 && (!forced_ok || !forced)) {
    if (mtdGetAutonegSpeedDuplexResolution(&c->mtd, c->lpn, bits) != MTD_OK) {
      t(resolution_msg, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    return EPHY_OK;
  }
  u16 link = 0;
  // The link flag is read and dropped here; only the speed bits reach the callers.
  if (mtdIsBaseTUp(&c->mtd, c->lpn, bits, &link) != MTD_OK) {
    t(base_t_msg, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// 4.0xF0A1 bits 11:8: 0xA (on) or 0x3 (off), then 500 ms.
dev_ephy_status usxgmii_override(dev_ephy_obj* obj, bool on) {
  // The mask 0x0F00 limits the write to bits 11:8, so the rest of the register is kept. A failed
  // write returns at once and skips the delay.
  if (modify(obj, regs::kUsxgmiiAutoNeg, 0x0F00, on ? 0x0A00 : 0x0300) != EPHY_OK) return EPHY_FAIL;
  dev_delay(500000);
  return EPHY_OK;
}

// EEE advertisement bits of the library to the contract's mask.
u32 eee_mask(u16 v) { return ((v >> 1) & 0x7) | (((v >> 4) & 0x3) << 6); }

// Register dump rows.
constexpr ephy::dump_row kDumpMgig[] = {
    {"T Unit PCS Control", 3, 0x0000, 1},
    {"T Unit PCS status", 4, 0x0001, 1},
    {"T Unit Speed Ablity", 3, 0x0002, 1},
    {"T Unit PCS Cntrl2", 3, 0x0007, 1},
    {"T Unit PCS status2", 3, 0x0008, 1},
    {"T Unit NBASE PCS status1", 3, 0x0020, 1},
    {"T Unit NBASE PCS status2", 3, 0x0021, 1},
    {"T Unit AutoNeg Cntrl", 7, 0x0000, 1},
    {"T Unit AutoNeg Status", 7, 0x0001, 1},
    {"T Unit AutoNeg Advt", 7, 0x0010, 1},
    {"T Unit LP AutoNeg Advt", 7, 0x0011, 1},
    {"MultiBase-T Cntrl ", 7, 0x0020, 1},
    {"1g Cntrl ", 7, 0x8000, 1},
    {"H Serdes Cntrl", 4, 0xF003, 1},
    {"H Serdes Cntrl2", 4, 0xF004, 1},
    {"H 10GPCS status", 4, 0x1001, 1},
    {"H 10GPCS Cntl2", 4, 0x1008, 1},
    {"H 10GPCS status", 4, 0x1020, 1},
    {"H 10GPCS status2", 4, 0x1021, 1},
    {"H Sgmii PCS Cntr", 4, 0x2000, 1},
    {"H Sgmii PCS status", 4, 0x2001, 1},
    {"H 802.3 AN Cntrl", 7, 0x1000, 1},
    {"H 802.3 AN Status", 7, 0x1001, 1},
    {"USXGMII AN Regsiter", 4, 0xF0A0, 1},
    {"USXGMII AN overwrite", 4, 0xF0A1, 1},
    {"USXGMII AN LP ", 4, 0xF0A2, 1},
    {"USXGMII AN Reg 2", 4, 0xF0A3, 1},
    {"USXGMII AN Reg 2", 4, 0xF0A4, 1},
    {"USXGMII AN Reg 3", 4, 0xF0A5, 1},
    {"USXGMII AN base page", 4, 0xF0A6, 1},
};
// get_phy_data uses these rows when is_mgig is false. Each row gives a devad and register that
// dump_read reads in table order.
constexpr ephy::dump_row kDump3340[] = {
    {"PMA/PMD Control", 1, 0x0000, 1},
    {"PMA/PMD Control STATUS", 1, 0x0001, 1},
    {"PMA/PMD Phy(M:D0C) ID 1", 1, 0x0002, 1},
    {"PMA/PMD Phy(M:D0C) ID 2", 1, 0x0003, 1},
    {"PMA/PMD SPD ABILITY", 1, 0x0004, 1},
    {"PMA/PMD CNTL 2", 1, 0x0007, 1},
    {"PMA/PMD STS 2", 1, 0x0008, 1},
    {"PMA/PMD EXT ABILITY", 1, 0x000B, 1},
    {"PMA/PMD XG EXT_STATUS", 1, 0xC001, 1},
    {"TUN/T BIST STATUS", 1, 0xC00C, 1},
    {"PMA/PMD PHY REV_INFO", 1, 0xC04E, 1},
    {"AUTONEG CTRL", 7, 0x0000, 1},
    {"AUTONEG STS REG", 7, 0x0001, 1},
    {"AUTONEG ADVT REG", 7, 0x0010, 1},
    {"AUTONEG MGIG CNTL", 7, 0x0020, 1},
    {"AUTONEG CNTL STS", 7, 0x8000, 1},
    {"CU SP STS 1", 3, 0x8008, 1},
    {"CU SP INTR EN", 7, 0x8010, 1},
    {"CU SP INTR STATUS", 7, 0x8011, 1},
    {"SERDES CNTL 1", 4, 0xF003, 1},
    {"SERDES CNTL 2", 4, 0xF004, 1},
    {"USXGMI AUTONEG CNTL", 4, 0xF0A0, 1},
    {"USXGMI AUTONEG STATUS 1", 4, 0xF0A2, 1},
    {"USXGMI AUTONEG STATUS 2", 4, 0xF0A6, 1},
    {"MODE CONFIG", 31, 0xF000, 1},
    {"PORT CTRL", 31, 0xF001, 1},
    {"PORT CTRL", 31, 0xF001, 1},
    {"LED CTRL 0", 31, 0xF020, 1},
    {"LED CTRL 1", 31, 0xF021, 1},
    {"PRBS CTRL", 4, 0xF030, 1},
    {"PRBS RX Err 1", 4, 0xF037, 1},
    {"PRBS RX Err 2", 4, 0xF038, 1},
    {"PRBS RX Err 3", 4, 0xF039, 1},
};
// Ties the literal counts 30 and 33 in get_phy_data to the tables. Adding or removing a row breaks
// the build until both places change.
static_assert(sizeof(kDumpMgig) / sizeof(kDumpMgig[0]) == 30);
static_assert(sizeof(kDump3340) / sizeof(kDump3340[0]) == 33);

// Reads one dump register over clause 45 at the row's devad and address, under one trace name for
// every row.
dev_ephy_status dump_read(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value) {
  return ephy::c45_read(obj, kChip, devad, reg, "MRVL88X3340_DUMP_REG", value);
}

}  // namespace

// Returns the base-T speed bits for mtdSetTunitDeepMacLoopback. A failed read is traced and the
// speed stays 0. On a USXGMII port (kind 7) with no speed and no link, the override is set to
// follow the loopback request first; the override failure trace passes the speed, which is 0
// there.
u16 loopback_speed(dev_ephy_obj* obj, u32 on) {
  m88x3340_context* c = ctx(obj);
  u16 speed = 0, link = 0;
  if (mtdIsBaseTUp(&c->mtd, c->lpn, &speed, &link) != MTD_OK) {
    t(MSG_SPEED_FAILED, kError, name(obj).text, c->lpn);
  }
  if (c->intf_kind == 7 && speed == 0 && link == 0 && usxgmii_override(obj, on != 0) != EPHY_OK) {
    t(MSG_OVERWRITE_FAILED, kError, name(obj).text, speed);
  }
  return speed;
}

dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* enabled) {
  entered(obj, "get autoneg");
  if (!ctx(obj) || !enabled) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, r::kAnControl, &v) != EPHY_OK) return EPHY_FAIL;
  *enabled = v & kAnEnable;
  return EPHY_OK;
}

dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 on) {
  entered(obj, "set autoneg");
  if (!ctx(obj)) return EPHY_FAIL;
  return modify(obj, r::kAnControl, kAnEnable, on ? kAnEnable : 0);
}

dev_ephy_status restart_autoneg(dev_ephy_obj* obj) {
  entered(obj, "restart autoneg");
  if (!ctx(obj)) return EPHY_FAIL;
  // Sets only the restart bit; modify keeps the enable bit and the others as they are.
  return modify(obj, r::kAnControl, kAnRestart, kAnRestart);
}

dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  entered(obj, "get phy id");
  if (!ctx(obj) || !id) return EPHY_FAIL;
  u16 high = 0, low = 0;
  // Reads the ID in two halves. A failed read of either half fails the call and leaves *id
  // unchanged.
  if (read(obj, r::kPmaId1, &high) != EPHY_OK || read(obj, regs::kPmaId2, &low) != EPHY_OK) return EPHY_FAIL;
  *id = (u32{high} << 16) | low;
  return EPHY_OK;
}

dev_ephy_status get_phy_info(dev_ephy_obj* obj, ephy_phy_info* info) {
  entered(obj, "get phy info");
  // Fills info from module_name alone. obj is used only for the trace and is not checked.
  return ephy::fill_phy_info(info, module_name);
}

dev_ephy_status enable_link(dev_ephy_obj* obj) {
  entered(obj, "enable link");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  // Leaving low-power mode is followed by a soft reset whose result is ignored. Only the library
  // call decides the return.
  if (mtdRemoveTunitLowPowerMode(&c->mtd, c->lpn) != MTD_OK) {
    t(MSG_ENABLE_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  dev_ephy_soft_reset(obj);
  return EPHY_OK;
}

dev_ephy_status disable_link(dev_ephy_obj* obj) {
  entered(obj, "disable link");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  // Follows the same order as enable_link: the low-power request, then a soft reset that does not
  // affect the return.
  if (mtdPutTunitInLowPowerMode(&c->mtd, c->lpn) != MTD_OK) {
    t(MSG_DISABLE_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  dev_ephy_soft_reset(obj);
  return EPHY_OK;
}

dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 on) {
  entered(obj, "set loopback");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  // loopback_speed must run first. It reads the current speed, and may set the USXGMII override,
  // before the loopback is set at that speed.
  const u16 speed = loopback_speed(obj, on);
  // A library failure is only traced; the call still waits and returns EPHY_OK.
  if (mtdSetTunitDeepMacLoopback(&c->mtd, c->lpn, speed, on ? 1 : 0) != MTD_OK) {
    t(MSG_MAC_LOOPBACK_FAILED, kError, name(obj).text, c->lpn);
  }
  // The 200 ms pause follows the loopback change whether or not that change succeeded.
  dev_msec_delay(200);
  return EPHY_OK;
}

dev_ephy_status set_auto_MDIX(dev_ephy_obj* obj, u32 on) {
  entered(obj, "set auto MDIX");
  if (!ctx(obj)) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, r::kCuControl1, &v) != EPHY_OK) return EPHY_FAIL;
  // Bits 6:5 of 3.0x8000 hold 3 for auto MDIX and 1 for off. For example, v = 0x0020 with on gives
  // (0x0020 & ~0x0060) | 0x0060 = 0x0060.
  const u16 want = on ? 3 : 1;
  // If the mode is already the wanted one, nothing is written and no soft reset runs.
  if (((v >> 5) & 3) == want) {
    t(on ? MSG_MDIX_ENABLED : MSG_MDIX_DISABLED, kDebug);
    return EPHY_OK;
  }
  if (write(obj, r::kCuControl1, static_cast<u16>((v & ~0x0060) | (want << 5))) != EPHY_OK) return EPHY_FAIL;
  // The soft reset follows the write. A reset failure only suppresses the trace; the call still
  // returns EPHY_OK.
  if (dev_ephy_soft_reset(obj) == EPHY_OK) t(MSG_MDIX_RESET, kDebug, name(obj).text);
  return EPHY_OK;
}

namespace {
// Interrupt enable bits of 3.0x8010 for mask bits 0 to 3.
constexpr u16 kIntrBits[] = {0x0400, 0x0010, 0x4000, 0x2000};
// Maps mask bits 0 to 3 to their enable bits and ignores higher bits. For example, mask 0x5 sets
// bits 0 and 2 and gives 0x0400 | 0x4000 = 0x4400.
u16 intr_bits(u32 mask) {
  u16 bits = 0;
  for (u32 i = 0; i < 4; ++i) {
    if (mask & (1u << i)) bits = static_cast<u16>(bits | kIntrBits[i]);
  }
  return bits;
}
// new = (old AND NOT clear) OR set, with the raw mask ORed in as well.
dev_ephy_status intr_update(dev_ephy_obj* obj, u32 mask, u16 clear, u16 set) {
  // Read-modify-write of the interrupt enable register. A failed read returns without writing.
  if (!ctx(obj)) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, regs::kCuIntrEnable, &v) != EPHY_OK) return EPHY_FAIL;
  v = static_cast<u16>((v & ~clear) | set | mask);
  return write(obj, regs::kCuIntrEnable, v);
}
}  // namespace

dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 mask) {
  entered(obj, "enable interrupt");
  // Enabling passes the mapped bits as set and clears nothing.
  return intr_update(obj, mask, 0, intr_bits(mask));
}

dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 mask) {
  entered(obj, "disable interrupt");
  // Disabling passes the mapped bits as clear and nothing as set.
  return intr_update(obj, mask, intr_bits(mask), 0);
}

dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* status) {
  entered(obj, "get interrupt status");
  if (!ctx(obj) || !status) return EPHY_FAIL;
  *status = 0;
  u16 v = 0;
  // *status is already 0, so a failed read reports no interrupt.
  if (read(obj, r::kCuIntrStatus, &v) != EPHY_OK) return EPHY_FAIL;
  // Only bit 10 of 3.0x8011 is reported, as status bit 0; it is the same bit that mask bit 0
  // enables. Other pending bits are left out.
  if (v & 0x0400) *status |= 1;
  return EPHY_OK;
}

// Turns speed bits into a contract speed code. Bits that match no row, whether none or several are
// set, are traced as an error yet return EPHY_OK with EPHY_SPEED_UNCONFIGURED. For example, 0x0800
// matches the 2.5G row and is traced as "auto" "2.5G".
dev_ephy_status read_speed(dev_ephy_obj* obj, s32* code) {
  u16 bits = 0;
  if (speed_bits(obj, MSG_AUTONEG_SPEED_FAILED, MSG_SPEED_FAILED, &bits) != EPHY_OK) return EPHY_FAIL;
  const SpeedBits* s = speed_row(bits);
  if (!s) {
    t(MSG_SPEED_UNRECOGNIZED, kError, name(obj).text);
    *code = EPHY_SPEED_UNCONFIGURED;
    return EPHY_OK;
  }
  t(MSG_SPEED_TEXT, kDebug, name(obj).text, s->how, s->text);
  *code = s->code;
  return EPHY_OK;
}

dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed) {
  entered(obj, "get speed");
  if (!ctx(obj) || !speed) return EPHY_FAIL;
  s32 code = 0;
  if (read_speed(obj, &code) != EPHY_OK) return EPHY_FAIL;
  *speed = static_cast<u32>(code);
  return EPHY_OK;
}

// Starts from full duplex, and full-duplex rows keep it. A half row reports half only on a
// half_capable 88X3580 and not at 1G; any other half row is traced and still reports full.
// Unmatched bits give 0 and EPHY_FAIL. For example, bits 0x0001 on a USXGMII 88X3580 give half,
// and the same bits on any other chip give full.
dev_ephy_status read_duplex(dev_ephy_obj* obj, u32* duplex) {
  m88x3340_context* c = ctx(obj);
  *duplex = EPHY_DUPLEX_FULL;
  u16 bits = 0;
  if (speed_bits(obj, MSG_AUTONEG_DUPLEX_FAILED, MSG_DUPLEX_FAILED, &bits) != EPHY_OK) return EPHY_FAIL;
  const SpeedBits* s = speed_row(bits);
  if (!s) {
    *duplex = 0;
    t(MSG_DUPLEX_UNRECOGNIZED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  if (!s->half) {
    t(MSG_FULL_DUPLEX, kDebug, name(obj).text);
  } else if (s->code != EPHY_SPEED_1000M && half_capable(c)) {
    *duplex = EPHY_DUPLEX_HALF;
    t(MSG_HALF_DUPLEX, kDebug, name(obj).text);
  } else {
    t(MSG_NO_HALF_DUPLEX, kDebug, name(obj).text);
  }
  return EPHY_OK;
}

dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex) {
  entered(obj, "get duplex");
  if (!ctx(obj) || !duplex) return EPHY_FAIL;
  return read_duplex(obj, duplex);
}

// Keeps the duplex read from the chip and changes only the speed. For example, 100M at full duplex
// gives mask 0x0008. On an 88X3580 it first forces 0x0400, then enables 0x0008.
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed) {
  entered(obj, "set speed");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  u32 duplex = 0;
  // A failed duplex read, including unmatched speed bits, fails before anything is written.
  if (read_duplex(obj, &duplex) != EPHY_OK) return EPHY_FAIL;
  if (duplex != EPHY_DUPLEX_HALF && duplex != EPHY_DUPLEX_FULL) {
    t(MSG_DUPLEX_UNRECOGNIZED_SET, kError, name(obj).text);
    return EPHY_FAIL;
  }
  const bool full = duplex == EPHY_DUPLEX_FULL;
  const SpeedMask* m = mask_by_code(speed);
  // A code with no row, or a row without the wanted duplex (for example 10G half), gives mask 0
  // and fails.
  const u16 mask = m ? (full ? m->full : m->half) : 0;
  if (!mask) {
    t(MSG_UNRECOGNIZED_SPEED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  t(MSG_SETTING_SPEED, kDebug, name(obj).text, m->text, full ? "FD" : "HD");
  u16 enabled = 0;
  // A failed read of the enabled speeds is not an error; the speeds are simply rewritten. An exact
  // match returns before any write or reset.
  if (mtdGetSpeedsEnabled(&c->mtd, c->lpn, &enabled) == MTD_OK && enabled == mask) return EPHY_OK;
  // Forcing happens only on the 88X3580 at 10M or 100M, and before the autoneg speeds are enabled.
  // A force failure stops before mtdEnableSpeeds.
  if (forces(c, *m) && mtdForceSpeed(&c->mtd, c->lpn, full ? m->forced_full : m->forced_half) != MTD_OK) {
    t(MSG_FORCE_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  if (mtdEnableSpeeds(&c->mtd, c->lpn, mask, 1) != MTD_OK) {
    t(MSG_SET_SPEED_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  // The soft reset runs only after a write, and its result is ignored.
  dev_ephy_soft_reset(obj);
  return EPHY_OK;
}

// Keeps the currently enabled speed and changes its duplex. The enabled bits must fit inside one
// speed's group; mixed or empty bits fail. For example, enabled 0x0002 (10M full) with half
// requested gives 0x0001. On an 88X3580 the forced value 0x0080 replaces it and goes to
// mtdForceSpeed.
dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex) {
  entered(obj, "set duplex");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  t(MSG_GET_ENABLED, kDebug, name(obj).text);
  u16 enabled = 0;
  if (mtdGetSpeedsEnabled(&c->mtd, c->lpn, &enabled) != MTD_OK) {
    t(MSG_GET_ENABLED_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  const SpeedMask* m = mask_by_bits(enabled);
  if (!m) {
    t(MSG_SPEED_UNRECOGNIZED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // Any value other than EPHY_DUPLEX_FULL means half where the speed has one. Speeds without a
  // half mode always take full.
  const bool full = duplex == EPHY_DUPLEX_FULL || m->half == 0;
  u16 mask = full ? m->full : m->half;
  // At 100M full, both 0x0004 and 0x0008 are enabled, giving 0x000C. On the 88X3580 the forced
  // value below replaces it.
  if (m->code == EPHY_SPEED_100M && full) mask = m->half | m->full;  // both 100M modes
  const bool forced = forces(c, *m);
  if (forced) mask = full ? m->forced_full : m->forced_half;
  t(MSG_SETTING_SPEED, kDebug, name(obj).text, m->text, full ? "FD" : "HD");
  // If the value already matches, the call returns without writing and without a soft reset.
  if (enabled == mask) return EPHY_OK;
  const u32 status =
      forced ? mtdForceSpeed(&c->mtd, c->lpn, mask) : mtdEnableSpeeds(&c->mtd, c->lpn, mask, 1);
  if (status != MTD_OK) {
    t(MSG_SET_DUPLEX_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  dev_ephy_soft_reset(obj);
  return EPHY_OK;
}

// Converts the host mask to library speed bits, enables them if they differ, then always restarts
// autoneg. A half_capable port passes only bits 0x2F. Other ports keep 0x6F and map host 0x400 to
// 0x0800 and 0x100 to 0x1000; for example, host 0x540 gives 0x0040 | 0x0800 | 0x1000 = 0x1840.
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj* obj, u32 host_mask) {
  entered(obj, "set auto speed duplex");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  u16 mask = static_cast<u16>(host_mask & 0x2F);
  if (!half_capable(c)) {
    mask = static_cast<u16>((host_mask & 0x6F) | ((host_mask & 0x400) ? 0x0800 : 0) |
                            ((host_mask & 0x100) ? 0x1000 : 0));
  }
  u16 enabled = 0;
  // A failed read counts as a difference, so the speeds are written.
  if (mtdGetSpeedsEnabled(&c->mtd, c->lpn, &enabled) != MTD_OK || enabled != mask) {
    if (mtdEnableSpeeds(&c->mtd, c->lpn, mask, 1) != MTD_OK) {
      t(MSG_AUTO_SPEED_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    if (is_mgig(c)) {
      t(MSG_FAST_RETRAIN, kDebug, name(obj).text, c->lpn);
      // Clears bits 6 and 5 of 7.0x0020 only after new speeds were written, and only on MGIG
      // ports. A failed write fails the call.
      if (modify(obj, r::kMgigControl, 0x0060, 0) != EPHY_OK) return EPHY_FAIL;
    }
  }
  // The restart runs even when the speeds were already as requested.
  if (modify(obj, r::kAnControl, kAnRestart, kAnRestart) != EPHY_OK) return EPHY_FAIL;
  // The 88X3580 also gets a soft reset. Its failure is traced, but the call still returns EPHY_OK.
  if (c->phy_type == MRVL_PHY_88x3580 && dev_ephy_soft_reset(obj) != EPHY_OK) {
    t(MSG_AUTO_SPEED_RESET_FAILED, kError, name(obj).text, c->lpn);
  }
  return EPHY_OK;
}

// Reports the link and stores last_speed and link_state, which both paths share. On the revision-3
// path the link is up only if the resolution is nonzero and equals last_speed, or last_speed was
// 0. So last 0x0040 followed by 0x0800 reports down and stores 0x0800, and the next poll at 0x0800
// reports up.
dev_ephy_status read_link(dev_ephy_obj* obj, u32* up) {
  m88x3340_context* c = ctx(obj);
  *up = 0;
  u16 forced = 0, forced_speed = 0;
  const bool forced_ok = mtdGetForcedSpeed(&c->mtd, c->lpn, &forced, &forced_speed) == MTD_OK;
  // Uses the same path choice as speed_bits.
  if (c->pma_id2 == kId88x3340Rev3 && (!forced_ok || !forced)) {
    u16 resolution = 0;
    if (mtdGetAutonegSpeedDuplexResolution(&c->mtd, c->lpn, &resolution) != MTD_OK) {
      t(MSG_OPTIMIZED_LINK_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    *up = resolution != 0 && (c->last_speed == 0 || c->last_speed == resolution);
    c->last_speed = resolution;
    c->link_state = static_cast<u16>(*up);
    return EPHY_OK;
  }
  u16 speed = 0, link = 0;
  if (mtdIsBaseTUp(&c->mtd, c->lpn, &speed, &link) != MTD_OK) {
    t(MSG_LINK_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  // A drop right after an up state is read a second time, so one low read alone does not report
  // the link down.
  if (c->link_state && !link) {
    t(MSG_LINK_AGAIN, kNotice, name(obj).text, c->lpn, link);
    if (mtdIsBaseTUp(&c->mtd, c->lpn, &speed, &link) != MTD_OK) {
      t(MSG_LINK_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
  }
  // On an 88X3580 with no link, bit 15 of 3.0x8011 triggers a soft reset. This poll still reports
  // the link down.
  if (c->phy_type == MRVL_PHY_88x3580 && !link) {
    u16 status = 0;
    if (read(obj, r::kCuIntrStatus, &status) != EPHY_OK) return EPHY_FAIL;
    if (status & 0x8000) {
      t(MSG_AUTONEG_ERROR, kNotice, name(obj).text, c->lpn, link);
      dev_ephy_soft_reset(obj);
    }
  }
  *up = link ? 1 : 0;
  // link_state keeps the library's raw link value, which the next poll tests before re-reading.
  c->link_state = link;
  c->last_speed = speed;
  return EPHY_OK;
}

dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* up) {
  entered(obj, "get link status");
  if (!ctx(obj) || !up) return EPHY_FAIL;
  return read_link(obj, up);
}

// dte_off holds 1 after an off request and 0 after an on request, so change is true when the
// request differs from the last one. For example, after off (dte_off 1), on = 1 is a change.
// Non-MGIG ports update only this state.
dev_ephy_status set_poe(dev_ephy_obj* obj, u32 on) {
  entered(obj, "set poe");
  m88x3340_context* c = ctx(obj);
  if (!c) {
    t(MSG_POE_NULL, kError, name(obj).text);
    // A null context returns EPHY_NOTHING_DONE rather than EPHY_FAIL.
    return EPHY_NOTHING_DONE;
  }
  if (on > 1) {
    c->dte_off = 0;  // remembered as on, nothing touched
    return EPHY_OK;
  }
  const bool change = on == c->dte_off;  // the state holds the inverse of the last request
  if (is_mgig(c) && change) {
    t(MSG_SET_POE, kDebug, name(obj).text, on, c->lpn);
    // Bit 7 of the DTE detection register follows on. A failed write returns before dte_off is
    // updated, so the next call sees the change again.
    if (modify(obj, regs::kDteDetection, 0x0080, on ? 0x0080 : 0) != EPHY_OK) return EPHY_FAIL;
    if (dev_ephy_soft_reset(obj) == EPHY_OK) t(MSG_POE_RESET, kDebug, name(obj).text, on ? "En" : "Dis");
  }
  c->dte_off = on ? 0 : 1;
  return EPHY_OK;
}

dev_ephy_status get_poe_status(dev_ephy_obj* obj, u32* detected) {
  entered(obj, "get poe status");
  m88x3340_context* c = ctx(obj);
  if (!c) {
    t(MSG_POE_STATUS_NULL, kError, name(obj).text);
    return EPHY_NOTHING_DONE;
  }
  if (!detected) return EPHY_FAIL;
  *detected = 0;
  // When the last request turned detection off, the call reports not detected without reading the
  // register.
  if (c->dte_off) return EPHY_OK;
  u16 v = 0;
  if (read(obj, r::kDteStatus, &v) != EPHY_OK) return EPHY_FAIL;
  *detected = (v & 0x2000) ? 1 : 0;
  return EPHY_OK;
}

// Reads two LPI words once, then decodes each flag from them through the library. A failed decode
// is traced and its bit left clear, but the call does not fail.
dev_ephy_status get_eee_status(dev_ephy_obj* obj, u32* status) {
  entered(obj, "get eee status");
  m88x3340_context* c = ctx(obj);
  if (!c || !status) return EPHY_FAIL;
  *status = 0;
  // b feeds the two indication decoders and a feeds the two received decoders below.
  u16 a = 0, b = 0;
  if (mtdGetLPIStatus(&c->mtd, c->lpn, &a, &b) != MTD_OK) {
    t(MSG_LPI_STATUS_FAILED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  struct Indication {
    u32 (*fn)(mtd_dev*, u16, u16, u16*);
    u16 word;
    u32 bit;
    unsigned fail_msg;
  };
  const Indication indications[] = {
      {mtdGetRxLPIIndication, b, 0x04, MSG_RX_LPI_INDICATION_FAILED},
      {mtdGetTxLPIIndication, b, 0x08, MSG_TX_LPI_INDICATION_FAILED},
      {mtdGetRxLPIReceived, a, 0x10, MSG_RX_LPI_RECEIVED_FAILED},
      {mtdGetTxLPIReceived, a, 0x20, MSG_TX_LPI_RECEIVED_FAILED},
  };
  for (const Indication& i : indications) {
    u16 on = 0;
    if (i.fn(&c->mtd, c->lpn, i.word, &on) != MTD_OK) {
      t(i.fail_msg, kError, name(obj).text);
    } else if (on) {
      *status |= i.bit;
    }
  }
  // Taken straight from the second word: bit 1 becomes status 0x1 and bit 2 becomes 0x2.
  if (b & 0x2) *status |= 0x1;
  if (b & 0x4) *status |= 0x2;
  return EPHY_OK;
}

dev_ephy_status get_eee_counter(dev_ephy_obj* obj, u16* count) {
  entered(obj, "get eee counter");
  m88x3340_context* c = ctx(obj);
  if (!c || !count) return EPHY_FAIL;
  *count = 0;
  if (mtdWakeErrorCount(&c->mtd, c->lpn, count) != MTD_OK) {
    t(MSG_WAKE_COUNT_FAILED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status get_eee_capability(dev_ephy_obj* obj, ephy_eee_capability* cap) {
  entered(obj, "get eee capability");
  m88x3340_context* c = ctx(obj);
  if (!c || !cap) return EPHY_FAIL;
  *cap = ephy_eee_capability{};
  u16 supported = 0, advert = 0, partner = 0;
  if (mtdGetEEESupported(&c->mtd, c->lpn, &supported) != MTD_OK) {
    t(MSG_EEE_SUPPORTED_FAILED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // capability takes the raw library bits, while both advertisements go through eee_mask. A
  // failing step returns with the later fields still zero.
  cap->capability = supported;
  if (mtdGetAdvert_EEE(&c->mtd, c->lpn, &advert) != MTD_OK) {
    t(MSG_EEE_ADVERT_FAILED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // eee_mask moves bits 3:1 to 2:0 and bits 5:4 to 7:6. For example, 0x0036 gives 0x03 | 0xC0 =
  // 0xC3.
  cap->local_advert = eee_mask(advert);
  if (mtdGetLP_Advert_EEE(&c->mtd, c->lpn, &partner) != MTD_OK) {
    t(MSG_EEE_LP_ADVERT_FAILED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  cap->partner_advert = eee_mask(partner);
  return EPHY_OK;
}

// Any nonzero eee_mask enables EEE with a fixed advertisement; the mask's individual bits are not
// used.
dev_ephy_status set_eee_settings(dev_ephy_obj* obj, ephy_eee_settings* settings) {
  entered(obj, "set eee settings");
  m88x3340_context* c = ctx(obj);
  if (!c || !settings) return EPHY_FAIL;
  if (settings->eee_mask) {
    // USXGMII ports (kind 7) advertise 0x06 and others advertise 0x3C.
    if (mtdAdvert_EEE(&c->mtd, c->lpn, c->intf_kind == 7 ? 0x06 : 0x3C, 1) != MTD_OK) {
      t(MSG_EEE_ADVRT_FAILED, kError, name(obj).text);
      return EPHY_FAIL;
    }
    if (mtdEeeBufferConfig(&c->mtd, c->lpn, 2, 0, 0, 0, 0, 0, 0, 0, 0) != MTD_OK) {
      // If the buffer setup fails, the advertisement is cleared again so EEE is not left
      // advertised; a failed rollback is traced as well.
      if (mtdAdvert_EEE(&c->mtd, c->lpn, 0, 1) != MTD_OK) t(MSG_ADVERT_RESET_FAILED, kError, name(obj).text);
      t(MSG_BUFFER_CONFIG_FAILED, kError, name(obj).text);
      return EPHY_FAIL;
    }
    return EPHY_OK;
  }
  // Turning EEE off clears the advertisement, then the buffer setup, then writes 0 to 7.0x003E
  // even if an earlier step failed. status keeps whether a failure happened.
  dev_ephy_status status = EPHY_OK;
  if (mtdAdvert_EEE(&c->mtd, c->lpn, 0, 1) != MTD_OK) {
    t(MSG_EEE_ADVRT_FAILED, kError, name(obj).text);
    status = EPHY_FAIL;
  } else if (mtdEeeBufferConfig(&c->mtd, c->lpn, 0, 0, 0, 0, 0, 0, 0, 0, 0) != MTD_OK) {
    t(MSG_BUFFER_CONFIG_FAILED, kError, name(obj).text);
    status = EPHY_FAIL;
  }
  dev_ephy_write_reg(obj, 1, r::kEeeWakeErrors.mmd, 0, r::kEeeWakeErrors.addr, 0);
  return status;
}

dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 mode) {
  entered(obj, "set led mode");
  if (!ctx(obj)) return EPHY_FAIL;
  // Only LED 0 and LED 1 exist; any higher number is traced and rejected.
  if (led > 1) {
    t(MSG_LED_MAX, kError, name(obj).text, __func__, led);
    return EPHY_FAIL;
  }
  const Reg& reg = led == 0 ? r::kLed0 : r::kLed1;
  // Mode 5 changes the bits 0x1FB8 to 0x01B8, keeping bits 15:13, bit 6 and bits 2:0.
  if (mode == 5) return modify(obj, reg, static_cast<u16>(~0xE047), 0x01B8);
  // Other modes write bits 12:3 (mask 0x1FF8): mode 0 gives 0, mode 1 gives 23 << 3 = 0xB8, and
  // any other mode gives 0x08.
  const u16 field = mode == 0 ? 0 : mode == 1 ? 23 : 1;
  return modify(obj, reg, static_cast<u16>(~0xE007), static_cast<u16>(field << 3));
}

dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs_out, void** values) {
  entered(obj, "get phy data");
  m88x3340_context* c = ctx(obj);
  if (!c || !count || !names || !regs_out || !values) return EPHY_FAIL;
  // is_mgig picks both the table and its count, and these must stay in step with the
  // static_asserts.
  const bool mgig = is_mgig(c);
  return ephy::dump_registers(obj, kChip, true, mgig ? kDumpMgig : kDump3340, mgig ? 30 : 33, dump_read,
                              count, names, regs_out, values);
}

dev_ephy_status set_downshift(dev_ephy_obj* obj, u32 on) {
  entered(obj, "set downshift");
  if (!ctx(obj)) return EPHY_FAIL;
  // Bit 4 of the DTE detection register, which set_poe's bit 7 shares; modify leaves set_poe's bit
  // untouched.
  return modify(obj, regs::kDteDetection, 0x0010, on ? 0x0010 : 0);
}

dev_ephy_status get_downshift_status(dev_ephy_obj* obj, u32* out) {
  entered(obj, "get downshift status");
  if (!ctx(obj) || !out) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, r::kDteStatus, &v) != EPHY_OK) return EPHY_FAIL;
  *out = (v & 0xF) ? 1 : 0;
  return EPHY_OK;
}

}  // namespace m88x3340

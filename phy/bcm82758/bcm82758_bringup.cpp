// Module bring-up: the SFP+ and 1G paths, the mode switches, the
// microcontroller command word, transmitter emphasis, the SerDes tuning
// records of both sides and the lane polarity.
#include "bcm82758.h"
#include "tolv_config.h"

// Each X entry pairs a message id that note() takes with a printf-style format. The arguments at
// every call site must match that format in count and order; for example, MSG_ENTRY takes devad,
// reg, the read-back value and mask.
#define BCM82758_BRINGUP_MSGS(X)                                                      \
  X(MSG_ENTERED, "%s:Entered")                                                        \
  X(MSG_UPDATE, "%s:Entered, module_type = %d, dev_ephy is 0x%p")                     \
  X(MSG_UPDATE_IDX, "%s pd_serdes_idx %d\n")                                          \
  X(MSG_SFP_PLUS, "BCM82758:%s:Entered, module_type = %d, dev_ephy is 0x%p")          \
  X(MSG_SFP_PLUS_FAILED, "%s: Error: Failed to set sfp+ mode")                        \
  X(MSG_SFP_PLUS_EMPHASIS, "init: failed to set sfp+ tx emphasis")                    \
  X(MSG_EDC_ENTERED, "Entered BCM82758:%s: dev_ephy is 0x%p")                         \
  X(MSG_EDC_FAILED, "init: failed to set  edc ")                                      \
  X(MSG_EDC, "In %s: module_type %d  data %x ")                                       \
  X(MSG_RESET_FAILED, "init: soft reset failed")                                      \
  X(MSG_SYSTEM_SIDE_10G, "%s:System Side: lpn:%d  serdes_idx:%d offset:%d ")          \
  X(MSG_SYSTEM_SIDE_1G, "%s:System Side: lpn:%d  serdes_idx:%d ")                     \
  X(MSG_LINE_SIDE, "%s:Line Side: lpn:%d  serdes_idx:%d offset:%d ")                  \
  X(MSG_SERDES_FAILED, "init: failed to enable serdes settings ")                     \
  X(MSG_1G_ENTERED, "BCM82758:%s:Entered")                                            \
  X(MSG_SFP_POWER_FAILED, "%s: Failed to enable sfp pwr")                             \
  X(MSG_RETIMER_FAILED, "Failed to set 1G retimer mode")                              \
  X(MSG_SFP_RESET_FAILED, "sfp init: soft reset failed")                              \
  X(MSG_REPEATER_FAILED, "Failed to set 1G repeater mode")                            \
  X(MSG_SFP_INIT_FAILED, "Failed to set sfp init")                                    \
  X(MSG_SFP_EMPHASIS, "init: failed to set sfp tx emphasis")                          \
  X(MSG_10G_ENTERED, "%s:Entered dev_ephy is 0x%p")                                   \
  X(MSG_1G_MODE, "%s: Mode:%d")                                                       \
  X(MSG_PMA_BEFORE, "%s: before clearning PMA_CTL reg value is 0x%x")                 \
  X(MSG_PMA_SET, "%s:%d cleared 10G speed and set 1G speed")                          \
  X(MSG_PMA_AFTER, "%s: after clearning PMA_CTL reg value is 0x%x")                   \
  X(MSG_AN_TRUE, "%s: sfp_init claue37 an_enable true enable autoneg for port %d ")   \
  X(MSG_AN_FALSE, "%s: sfp_init claue37 an_enable falsedisable autoneg for port %d ") \
  X(MSG_AN_COMPLETE, "%s, auto neg complete")                                         \
  X(MSG_WALK, "%s phy_pd_serdes_idx %d\n")                                            \
  X(MSG_TABLE, "Table %d\n")                                                          \
  X(MSG_ENTRY, "PHY Driver PD SERDES page 0x%x offset 0%x value 0x%x mask 0x%x\n")    \
  X(MSG_HW_READ_ERROR, "%s: Hw Read Error")                                           \
  X(MSG_HW_WRITE_ERROR, "%s: Hw Write Error")                                         \
  X(MSG_READ_FAILED, "DOM: MDIO_READ 0x%04x FAILED")                                  \
  X(MSG_WRITE_FAILED, "DOM: MDIO_WRITE 0x%04x FAILED")                                \
  X(MSG_POLARITY, "%s: polarity flags 0x%x")
VTLOG_MESSAGES(bcm82758_bringup_msgs, BCM82758_BRINGUP_MSGS)

#define E(reg, value) \
  { 1, reg, value, 0xFFFF }
#define M(reg, value, mask) \
  { 1, reg, value, mask }
#define TUNED_1_2                                                                  \
  M(0xD0A5, 0xF000, 0xF000), M(0xD110, 0x0000, 0x03E0), M(0xD110, 0x0000, 0x000F), \
      M(0xD111, 0x8000, 0x8000), M(0xD111, 0x0000, 0x0780), M(0xD111, 0x003C, 0x003F)
extern "C" {
// Records are looked up by index, and record 0 serves as the fallback for any index that is
// absent. The system side uses the port's serdes index directly. The line side uses the index plus
// 100 on the 10G path or plus 200 on the 1G path. E entries use a full 0xFFFF mask. M masks only
// matter on the masked system-side walk, because line-side records are written whole.
const pd_serdes_record bcm82758_serdes[] = {
    {0, {E(0xD0A5, 0x0000), E(0xD111, 0x003C), E(0xD110, 0x0000)}},
    {1, {TUNED_1_2}},
    {2, {TUNED_1_2}},
    {101, {E(0xD0A5, 0x7000), E(0xD0A3, 0x0A12), E(0xD111, 0x801C), E(0xD110, 0x00A0)}},
    {102, {E(0xD0A5, 0x7000), E(0xD0A3, 0x0A12), E(0xD0A2, 0x5257), E(0xD111, 0x801D), E(0xD110, 0x0040)}},
    {201, {E(0xD0A5, 0x0000), E(0xD0A3, 0x0A16), E(0xD111, 0x003C), E(0xD110, 0x0000)}},
    {202, {E(0xD0A5, 0x0000), E(0xD0A3, 0x0A16), E(0xD0A2, 0x5250), E(0xD111, 0x003C), E(0xD110, 0x0000)}},
    {301, {E(0xD0A5, 0x7000), E(0xD0A3, 0x0A12), E(0xD111, 0x8026), E(0xD110, 0x0080)}},
    {10, {M(0xD111, 0x803C, 0x87BF), M(0xD110, 0x0000, 0x03EF)}},
    {110, {E(0xD111, 0x801C), E(0xD110, 0x0000)}},
    {210, {E(0xD111, 0x0029), E(0xD110, 0x0000)}},
    {11, {M(0xD111, 0x8037, 0x87BF), M(0xD110, 0x0000, 0x03EF)}},
    {111, {E(0xD111, 0x801C), E(0xD110, 0x0000)}},
    {211, {E(0xD111, 0x0029), E(0xD110, 0x0000)}},
};
// This count bounds find_serdes_record and is passed by both bring-up paths.
const u32 ephy_bcm82758_tbl_sz = sizeof(bcm82758_serdes) / sizeof(bcm82758_serdes[0]);
}
#undef TUNED_1_2
#undef M
#undef E
// Adding or removing a record means changing this count.
static_assert(sizeof(bcm82758_serdes) / sizeof(bcm82758_serdes[0]) == 14);

namespace bcm82758 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82758_bringup_msgs, msg, level, args...);
}

// These registers are used only by bring-up. All are on device 1 except the three on device 7.
constexpr Reg kPmdCtrl0{1, 0xC8D8, "BCM82758_PMD_CTRL_0_REG"};
constexpr Reg kRepeater{1, 0xC8D9, "0xC8D9"};
constexpr Reg kGenPurpose3{1, 0xC843, "GEN_PURPOSE_REG_3"};
constexpr Reg kTxCtrl2{1, 0xD0A5, "BCM82758_TTX_CTRL2_REGISTER"};
constexpr Reg kTxTune0{1, 0xD110, "0xD110"};
constexpr Reg kTxTune1{1, 0xD111, "0xD111"};
constexpr Reg kPolarityD3{1, 0xD0D3, "0xD0D3"};
constexpr Reg kPolarityE3{1, 0xD0E3, "0xD0E3"};
constexpr Reg kAn8301{7, 0x8301, "0x8301"};
constexpr Reg kMiiControl{7, 0xFFE0, "DEV_7_MII_CNTL_REG"};
constexpr Reg kMiiStatus{7, 0xFFE1, "BCM82758_MII_STATUS_REG"};

// Without a port descriptor the index is 0. The system side then uses record 0, and the line side
// asks for 100 or 200, which are absent, so it also falls back to record 0.
u32 serdes_idx(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  return desc ? desc->pd_serdes_idx : 0;
}

struct Range {
  u32 low, high;
};
// The bounds are inclusive: 228 and 229 are 10G types, while 230 falls to the 1G path.
constexpr Range k10GTypes[] = {{100, 104}, {111, 127}, {160, 199}, {228, 229}, {257, 260}, {266, 269},
                               {276, 276}, {279, 279}, {283, 283}, {349, 349}, {361, 361}};

// Only the low 16 bits of the type are compared; any type not listed gets 0x0800. The caller ORs
// in 0x0002, so type 113 sends the command 0x0A02 and type 103 sends 0x4832.
u16 edc_word(u32 type) {
  switch (type & 0xFFFF) {
    case 103:
    case 112:
    case 361:
      return 0x4830;
    case 113:
      return 0x0A00;
    case 115:
      return 0x5A00;
    default:
      return 0x0800;
  }
}

// One tuning record on the side the caller selected: masked (system side,
// old bits outside the mask kept) or whole writes (line side).
dev_ephy_status apply_serdes(dev_ephy_obj* obj, u32 count, u32 index, bool masked) {
  note(MSG_WALK, VTLOG_DEBUG, kChip, index);
  // An index with no record silently takes record 0, and the trace reports which record position
  // was used.
  const pd_serdes_record* rec = ephy::find_serdes_record(bcm82758_serdes, count, index);
  if (!rec) rec = &bcm82758_serdes[0];
  note(MSG_TABLE, VTLOG_DEBUG, static_cast<u32>(rec - bcm82758_serdes));
  for (const pd_serdes_entry& e : rec->entries) {
    // The entries array is zero-filled past its initialisers, so a record's list ends at the first
    // entry whose register or device is zero.
    if (e.reg == 0 || e.devad == 0) break;
    u16 mmd = e.devad & 0xFF;
    u16 value = e.value;
    auto failed = [&](bool write_failed) {
      note(write_failed ? MSG_HW_WRITE_ERROR : MSG_HW_READ_ERROR, VTLOG_ERROR, kChip);
      note(write_failed ? MSG_WRITE_FAILED : MSG_READ_FAILED, VTLOG_ERROR, e.reg);
      return dev_ephy_status{EPHY_FAIL};
    };
    if (masked) {
      u16 old = 0;
      if (ephy::hw_read(obj, mmd, e.reg, &old) != 0) return failed(false);
      // Example: entry M(0xD111, 0x803C, 0x87BF) with an old value of 0x0040 gives 0x803C |
      // (0x0040 & 0x7840), which is 0x807C.
      value = static_cast<u16>((e.value & e.mask) | (old & ~e.mask));
    }
    if (ephy::hw_write(obj, mmd, e.reg, value) != 0) return failed(true);
    // The settle delay follows masked writes only; line-side whole writes are read back
    // immediately.
    if (masked) dev_delay(10);
    u16 back = 0;
    // The read-back only feeds the trace, but a failed read-back fails the whole record. Entries
    // written before a failure stay written.
    if (ephy::hw_read(obj, mmd, e.reg, &back) != 0) return failed(false);
    note(MSG_ENTRY, VTLOG_DEBUG, e.devad, e.reg, back, e.mask);
  }
  return EPHY_OK;
}

}  // namespace

bool is_10g_module(u32 type) {
  for (const Range& r : k10GTypes) {
    if (type >= r.low && type <= r.high) return true;
  }
  return false;
}

dev_ephy_status sfp_power_enable(dev_ephy_obj* obj) {
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK || modify(obj, regs::kPowerCtrl, 0x0060, 0x0040) != EPHY_OK ||
      modify(obj, regs::kModulePower, 0x0001, 0) != EPHY_OK) {
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status set_pmd_ctrl0(dev_ephy_obj* obj, u16 command) {
  return ephy::pmd_command(obj, kChip, kPmdCtrl0, kGenPurpose3, command, "bcm82758_set_pmd_ctrl0");
}

// Sets or clears bit 4 of 1.C8D9 and sends command 0x0081. It then sets bit 15 of PMA control and
// waits. The final read discards its value, so only its status becomes the result.
dev_ephy_status set_1g_repeater(dev_ephy_obj* obj, u32 repeater) {
  if (modify(obj, kRepeater, 0x0010, repeater ? 0x0010 : 0) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status status = set_pmd_ctrl0(obj, 0x0081);
  if (status != EPHY_OK) return status;
  if (modify(obj, regs::kPmaControl, 0x8000, 0x8000) != EPHY_OK) return EPHY_FAIL;
  dev_delay(500 * 1000);
  u16 unused = 0;
  return read(obj, regs::kPmaControl, &unused);
}

dev_ephy_status set_sfp_tx_emphasis(dev_ephy_obj* obj) {
  u16 unused = 0;
  // The value of the first read is discarded. 1.D0A5 is then written twice in order (0x1552, then
  // 0xF000) before the two tuning words.
  if (read(obj, kTxCtrl2, &unused) != EPHY_OK || write(obj, kTxCtrl2, 0x1552) != EPHY_OK ||
      write(obj, kTxCtrl2, 0xF000) != EPHY_OK || write(obj, kTxTune1, 0x801C) != EPHY_OK ||
      write(obj, kTxTune0, 0x0060) != EPHY_OK) {
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status apply_system_serdes(dev_ephy_obj* obj, u32 count, u32 index) {
  return apply_serdes(obj, count, index, true);
}

dev_ephy_status apply_line_serdes(dev_ephy_obj* obj, u32 count, u32 index) {
  return apply_serdes(obj, count, index, false);
}

// Examples: flags 0x2003 select the line side and write 1 to both 1.D0E3 and 1.D0D3. Flags 0x0005
// match neither side flag, so 0x0005 goes whole into the line-side 1.D0E3. When both flags are
// set, the line side is written first.
dev_ephy_status set_polarity(dev_ephy_obj* obj, u32 flags) {
  note(MSG_POLARITY, VTLOG_DEBUG, kChip, flags);
  u16 saved = 0;
  if (read(obj, regs::kSideSelect, &saved) != EPHY_OK) return EPHY_FAIL;
  struct Side {
    u32 flag;
    u16 side;
    u32 e3_bit;
    u32 d3_bit;
  } sides[] = {{0x2000, kLineSide, 0, 1}, {0x1000, kSystemSide, 2, 3}};
  bool any = false;
  for (const Side& s : sides) {
    if (!(flags & s.flag)) continue;
    any = true;
    if (select_side(obj, s.side) != EPHY_OK || write(obj, kPolarityE3, (flags >> s.e3_bit) & 1) != EPHY_OK ||
        write(obj, kPolarityD3, (flags >> s.d3_bit) & 1) != EPHY_OK) {
      return EPHY_FAIL;
    }
  }
  if (!any && (select_side(obj, kLineSide) != EPHY_OK ||
               write(obj, kPolarityE3, static_cast<u16>(flags)) != EPHY_OK)) {
    return EPHY_FAIL;
  }
  // The side read on entry is restored only on this success path. An earlier failure returns with
  // whichever side was last selected.
  return select_side(obj, saved);
}

namespace {

// The clause-37 SFP initialisation: best effort, a failed access ends it.
void sfp_clause37_init(dev_ephy_obj* obj) {
  bcm82758_context* c = ctx(obj);
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  u16 value = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kTxDisable, 0x0001) != EPHY_OK ||
      read(obj, kMiiControl, &value) != EPHY_OK) {
    return;
  }
  // Bit 8 always ends set, and bit 12 follows an_enable. For example, 0x1140 with autonegotiation
  // off becomes 0x0040 | 0x0100, which is 0x0140.
  if (c->an_enable) {
    note(MSG_AN_TRUE, VTLOG_DEBUG, kChip, c->lpn);
    value |= 0x1100;
  } else {
    note(MSG_AN_FALSE, VTLOG_DEBUG, kChip, c->lpn);
    value = static_cast<u16>((value & 0xEEFF) | 0x0100);
  }
  if (write(obj, kMiiControl, value) != EPHY_OK || read(obj, kMiiStatus, &value) != EPHY_OK) return;
  // When status bit 5 is set, the status is re-read, and a set bit 2 ends the routine before the
  // final line-side select.
  if (value & 0x0020) {
    note(MSG_AN_COMPLETE, VTLOG_ERROR, kChip);
    if (read(obj, kMiiStatus, &value) != EPHY_OK || (value & 0x0004)) return;
  }
  select_side(obj, kLineSide);
}

// A failed step: its trace, its status.
dev_ephy_status failed(unsigned msg, dev_ephy_status status, bool with_chip = false) {
  // Only messages whose format has a %s for the chip name pass with_chip.
  if (with_chip) {
    note(msg, VTLOG_ERROR, kChip);
  } else {
    note(msg, VTLOG_ERROR);
  }
  return status;
}

dev_ephy_status sfp_plus_bringup(dev_ephy_obj* obj, u32 type) {
  note(MSG_SFP_PLUS, VTLOG_ERROR, "module_update", type, static_cast<void*>(obj));
  // set10GigMode soft-resets the PHY, enables SFP power and sets the repeater bit before any
  // tuning starts.
  dev_ephy_status status = dev_ephy_set10GigMode(obj, type);
  if (status != EPHY_OK) return failed(MSG_SFP_PLUS_FAILED, status, true);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  status = set_sfp_tx_emphasis(obj);
  if (status != EPHY_OK) return failed(MSG_SFP_PLUS_EMPHASIS, status);
  note(MSG_EDC_ENTERED, VTLOG_DEBUG, "module_update", static_cast<void*>(obj));
  u16 current = 0;
  // The current value only feeds the trace. The command sent is the EDC word ORed with 0x0002; the
  // current low nibble is not merged into it.
  if (read(obj, kPmdCtrl0, &current) != EPHY_OK) return failed(MSG_EDC_FAILED, EPHY_FAIL);
  u16 word = edc_word(type);
  note(MSG_EDC, VTLOG_ERROR, "module_update", type, (current & 0xF) | word);
  status = set_pmd_ctrl0(obj, static_cast<u16>(word | 0x0002));
  if (status != EPHY_OK) return failed(MSG_EDC_FAILED, status);
  status = soft_reset(obj);
  if (status != EPHY_OK) return failed(MSG_RESET_FAILED, status);
  dev_delay(10);
  // The power registers are rewritten as whole words here, unlike the masked changes in
  // sfp_power_enable, and the transmitter-disable word 0x0001 is written.
  if (write(obj, regs::kPowerCtrl, 0x0040) != EPHY_OK || write(obj, regs::kModulePower, 0) != EPHY_OK ||
      write(obj, regs::kTxDisable, 0x0001) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(50 * 1000);
  bcm82758_context* c = ctx(obj);
  u32 idx = serdes_idx(obj);
  if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_SYSTEM_SIDE_10G, VTLOG_DEBUG, kChip, c->lpn, idx, idx + 100);
  // On boards that report inverted host polarity, the system-side 1.D0D3 is toggled: 0 becomes 1
  // and any non-zero value becomes 0.
  if (tolv_config_is_phy_host_polarity_inverted(tolv_config_get_my_board_id(), c->fru_type & 0xFFFF)) {
    u16 polarity = 0;
    if (read(obj, kPolarityD3, &polarity) != EPHY_OK ||
        write(obj, kPolarityD3, polarity == 0 ? 1 : 0) != EPHY_OK) {
      return EPHY_FAIL;
    }
    dev_delay(1000);
  }
  // Example: serdes index 1 takes the masked record 1 here and record 101 on the line side. Index
  // 3 has neither 3 nor 103, so both sides fall back to record 0.
  status = apply_system_serdes(obj, ephy_bcm82758_tbl_sz, idx);
  if (status != EPHY_OK) return failed(MSG_SERDES_FAILED, status);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_LINE_SIDE, VTLOG_DEBUG, kChip, c->lpn, idx, idx);
  status = apply_line_serdes(obj, ephy_bcm82758_tbl_sz, idx + 100);
  if (status != EPHY_OK) return failed(MSG_SERDES_FAILED, status);
  return EPHY_OK;
}

dev_ephy_status one_g_bringup(dev_ephy_obj* obj, u32 type) {
  note(MSG_1G_ENTERED, VTLOG_DEBUG, "module_update");
  bcm82758_context* c = ctx(obj);
  // The module type is stored before any access, so it remains set even when bring-up fails.
  c->module_type = type;
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status status = sfp_power_enable(obj);
  if (status != EPHY_OK) return failed(MSG_SFP_POWER_FAILED, status, true);
  // Type 4 clears the repeater bit and soft-resets. Every other type sets the repeater bit and
  // runs the 1G mode setup with the low 16 bits of its type.
  if (type == 4) {
    status = set_1g_repeater(obj, 0);
    if (status != EPHY_OK) return failed(MSG_RETIMER_FAILED, status);
    status = soft_reset(obj);
    if (status != EPHY_OK) return failed(MSG_SFP_RESET_FAILED, status);
    dev_delay(1000);
  } else {
    status = set_1g_repeater(obj, 1);
    if (status != EPHY_OK) return failed(MSG_REPEATER_FAILED, status);
    status = dev_ephy_set1GigMode(obj, type & 0xFFFF);
    if (status != EPHY_OK) return failed(MSG_SFP_INIT_FAILED, status);
  }
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  status = set_sfp_tx_emphasis(obj);
  if (status != EPHY_OK) return failed(MSG_SFP_EMPHASIS, status);
  u32 idx = serdes_idx(obj);
  if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_SYSTEM_SIDE_1G, VTLOG_DEBUG, kChip, c->lpn, idx);
  status = apply_system_serdes(obj, ephy_bcm82758_tbl_sz, idx);
  if (status != EPHY_OK) return failed(MSG_SERDES_FAILED, status);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_LINE_SIDE, VTLOG_DEBUG, kChip, c->lpn, idx, idx);
  // Example: serdes index 2 gives line record 202; index 10 gives 210.
  status = apply_line_serdes(obj, ephy_bcm82758_tbl_sz, idx + 200);
  if (status != EPHY_OK) return failed(MSG_SERDES_FAILED, status);
  // Bits 7 and 8 of 7.8301 are set on the system side, then on the line side, so the line side
  // ends up selected.
  for (u16 side : {kSystemSide, kLineSide}) {
    if (select_side(obj, side) != EPHY_OK || modify(obj, kAn8301, 0x0180, 0x0180) != EPHY_OK)
      return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // namespace

dev_ephy_status module_update(dev_ephy_obj* obj, const u32* type_ptr) {
  // A missing context or type pointer is refused before any trace or register access.
  if (!ctx(obj) || !type_ptr) return EPHY_BAD_ARG;
  u32 type = *type_ptr;
  note(MSG_UPDATE, VTLOG_DEBUG, kChip, type, static_cast<void*>(obj));
  note(MSG_UPDATE_IDX, VTLOG_DEBUG, kChip, serdes_idx(obj));
  // The full 32-bit type is checked against the 10G ranges; only the 1G path later masks it to 16
  // bits.
  return is_10g_module(type) ? sfp_plus_bringup(obj, type) : one_g_bringup(obj, type);
}

}  // namespace bcm82758

using namespace bcm82758;

extern "C" {

// The module type argument is not used.
dev_ephy_status dev_ephy_set10GigMode(dev_ephy_obj* obj, u32) {
  if (!ctx(obj)) return EPHY_BAD_ARG;
  note(MSG_10G_ENTERED, VTLOG_DEBUG, kChip, static_cast<void*>(obj));
  // A soft-reset failure is returned as-is, with no trace from this function.
  dev_ephy_status status = soft_reset(obj);
  if (status != EPHY_OK) return status;
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  status = sfp_power_enable(obj);
  if (status != EPHY_OK) return failed(MSG_SFP_POWER_FAILED, status, true);
  // The repeater bit is set best effort: a failure is traced only.
  modify(obj, kRepeater, 0x0010, 0x0010);
  return EPHY_OK;
}

dev_ephy_status dev_ephy_set1GigMode(dev_ephy_obj* obj, u32 mode) {
  if (!ctx(obj)) return EPHY_BAD_ARG;
  note(MSG_1G_MODE, VTLOG_DEBUG, kChip, mode);
  dev_ephy_status status = soft_reset(obj);
  if (status != EPHY_OK) return status;
  u16 value = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, regs::kPmaControl, &value) != EPHY_OK)
    return EPHY_FAIL;
  note(MSG_PMA_BEFORE, VTLOG_DEBUG, kChip, value);
  // Clears bits 13 and 6, then sets bit 6, so 0x2040 and 0x2000 both become 0x0040.
  if (write(obj, regs::kPmaControl, static_cast<u16>((value & 0xDFBF) | 0x0040)) != EPHY_OK) return EPHY_FAIL;
  note(MSG_PMA_SET, VTLOG_DEBUG, kChip, mode);
  if (read(obj, regs::kPmaControl, &value) != EPHY_OK) return EPHY_FAIL;
  note(MSG_PMA_AFTER, VTLOG_DEBUG, kChip, value);
  // Mode 53 only clears bit 12 of the MII control. Every other mode runs the clause-37 setup,
  // whose failures never change this function's result.
  if (mode == 53) {
    if (modify(obj, kMiiControl, 0x1000, 0) != EPHY_OK) return EPHY_FAIL;
  } else {
    sfp_clause37_init(obj);
  }
  // These two command words are written directly to 1.C8D8, without going through set_pmd_ctrl0,
  // with a short delay between them.
  if (write(obj, kPmdCtrl0, 0x0001) != EPHY_OK) return EPHY_FAIL;
  dev_delay(100);
  return write(obj, kPmdCtrl0, 0x0081);
}

}  // extern "C"

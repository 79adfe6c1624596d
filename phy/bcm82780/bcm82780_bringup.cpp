// Module bring-up: the mode word and its handshake with the microcontroller,
// entering and leaving 40G mode, the broadcast group, the per-lane SerDes
// tuning of both sides, lane polarity, the mode tests, autonegotiation and
// the 40G loopback.
#include "bcm82780.h"
#include "ztime.h"

// Each X gives a message id and its format. VTLOG_MESSAGES turns them into the table
// bcm82780_bringup_msgs, and note passes the ids to the trace.
#define BCM82780_BRINGUP_MSGS(X)                                                                \
  X(MSG_QSFP_INIT, "82780 qsfp plus init ")                                                     \
  X(MSG_QSFP_ENTERED, "BCM82780:%s:Entered, qsfp plus init module_type = %d, dev_ephy is 0x%p") \
  X(MSG_GET_EDC_FAILED, "init: failed to get edc ")                                             \
  X(MSG_REGDATA, "%s: regData is %x ")                                                          \
  X(MSG_SET_EDC_FAILED, "init: failed to set 40G Module  edc ")                                 \
  X(MSG_WALK, "%s phy_pd_serdes_idx %d")                                                        \
  X(MSG_TABLE, "Table %d")                                                                      \
  X(MSG_ENTRY, "PHY Driver PD SERDES page 0x%x offset 0%x value 0x%x mask 0x%x")                \
  X(MSG_LINE_ENTRY, " 40G mode set serdes values")                                              \
  X(MSG_LINE_LANE, " 40G mode set serdes values channel %d")                                    \
  X(MSG_SERDES_FAILED, "init: failed to enable serdes settings ")                               \
  X(MSG_POLARITY_FAILED, "qsfp plus init: failed to set polarity ")                             \
  X(MSG_REINIT_MISSING, "init: failed to reinit, hw_qsf28_reinit is NULL")                      \
  X(MSG_REINIT_FAILED, "init: failed to reinit qsfp28")                                         \
  X(MSG_EDC_ENTERED, "Entered BCM82780:%s: dev_ephy is 0x%p")                                   \
  X(MSG_EDC, "In %s: module_type %d  data %x ")                                                 \
  X(MSG_40G, "82780 Set 40G mode kalvex")                                                       \
  X(MSG_40G_DONE, "82780 Set 40G mode kalvex Finished")                                         \
  X(MSG_EXIT_ERROR_1, "In qsfp plus init, exit-40G error 1regData_c8d8:0x%x, regData:0x%x")     \
  X(MSG_EXIT_ERROR_2, "In qsfp plus init, exit-40G error 2regData_c8d8:0x%x, regData:0x%x")     \
  X(MSG_POLARITY_NO_CONTEXT, "%s: dev_ephy_set_polarity failed enable = %x")                    \
  X(MSG_POLARITY_KEPT, "%s: set polarity  enable = %x force%x return WITHOUT applying.")        \
  X(MSG_ENTERED_SP, "%s: Entered")                                                              \
  X(MSG_10G_MODE, "%s: 10G Mode")                                                               \
  X(MSG_1G_MODE, "%s: 1G Mode")                                                                 \
  X(MSG_40G_MODE, "%s: 40G Mode")                                                               \
  X(MSG_NOT_40G_MODE, "%s: Not 40G Mode")                                                       \
  X(MSG_AUTONEG, "Autoneg for lpn %d : module_type %d enable %d")                               \
  X(MSG_CR4_SKIP, "CR4 mode set in a-neg lpn %d Skip reconfig")                                 \
  X(MSG_SR4_SKIP, "SR4 Mode set in a-neg lpn %d Skip reconfig")                                 \
  X(MSG_CHECK_MODE_FAILED, "%s: Failed to check mode")                                          \
  X(MSG_NO_LOOPBACK, "Non 40G mode , loopback not supported")
VTLOG_MESSAGES(bcm82780_bringup_msgs, BCM82780_BRINGUP_MSGS)

#define E(reg, value) \
  { 1, reg, value, 0xFFFF }
extern "C" {
// Records are keyed by SerDes index, and each entry writes devad 1 with a full 0xFFFF mask.
// Line-side records sit at index plus kLineOffset, so a port with index 10 gets 10 on the system
// side and 310 on the line side.
const pd_serdes_record bcm82780_serdes[] = {
    {0, {E(0xD0A5, 0x0000), E(0xD111, 0x003C), E(0xD110, 0x0000)}},
    {10, {E(0xD0A5, 0x0000), E(0xD111, 0x8028), E(0xD110, 0x0220)}},
    {11, {E(0xD0A5, 0x0000), E(0xD111, 0x8037), E(0xD110, 0x0000)}},
    {310, {E(0xD0A5, 0x0000), E(0xD111, 0x8028), E(0xD110, 0x0220)}},
    {311, {E(0xD0A5, 0x0000), E(0xD111, 0x8028), E(0xD110, 0x0220)}},
};
// The exported count is derived from the array, and the static_assert below pins it at 5.
const u32 ephy_bcm82780_tbl_sz = sizeof(bcm82780_serdes) / sizeof(bcm82780_serdes[0]);
}
#undef E
static_assert(sizeof(bcm82780_serdes) / sizeof(bcm82780_serdes[0]) == 5);

namespace bcm82780 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82780_bringup_msgs, msg, level, args...);
}

// These three names and the header's kModeWord all address 1.C8D8 and differ only in the label
// they are traced with. Likewise kPmaLoopback and kModeTest both address 1.0000.
constexpr Reg kModeWordRaw{1, 0xC8D8, "c8d8"};
constexpr Reg kModeWordEcho{1, 0xC8D8, "C8D8"};
constexpr Reg kC8D9{1, 0xC8D9, "c8d9"};
constexpr Reg kPolarity{1, 0xD0D3, "Polarity_check"};
constexpr Reg kPmaLoopback{1, 0x0000, "PMD_PCS_TEST_CNTL_REG"};
constexpr Reg kModeTest{1, 0x0000, "BCM82780_PMA_CNTL_REG"};
// kRequest is the bit that exit clears in 1.C8D8 and that set_40g_mode waits to see drop in the
// echo. kMode10G is compared whole; kMode40G is used as a mask.
constexpr u16 kRequest = 0x0080;
constexpr u16 kCopperMode = 0x8A00;
constexpr u16 kOpticalMode = 0x8800;
constexpr u16 kMode10G = 0x2040;
constexpr u16 kMode40G = 0x2048;
constexpr u32 kLineOffset = 300;
// In a polarity mask, 0x1000 selects the system side and 0x0008 asks for the lanes to be inverted;
// both are needed for any change.
constexpr u32 kSystemSideMask = 0x1000;
constexpr u32 kInvertMask = 0x0008;

struct Range {
  u32 low, high;
};
// Module classes by type code: copper 40G, breakout and active copper cables;
// optical 40G, breakout optics and QSFP28.
constexpr Range kCopperTypes[] = {{253, 253}, {257, 260}, {266, 269}, {271, 273}, {279, 279}, {349, 349}};
// Ranges are inclusive. Type 258 falls in {257, 260} and is copper, type 320 is optical, and type
// 300 is in neither list, so get_edc_mode takes its fallback.
constexpr Range kOpticalTypes[] = {{254, 255}, {276, 277}, {281, 284}, {318, 327}, {329, 329}, {360, 360}};

template <size_t N>
bool in(const Range (&ranges)[N], u32 type) {
  for (const Range& r : ranges) {
    if (type >= r.low && type <= r.high) return true;
  }
  return false;
}

// Without a port descriptor the index is 0, so the record for 0 is used.
u32 serdes_idx(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  return desc ? desc->pd_serdes_idx : 0;
}

// A failed read is kept apart from a timeout because callers abort on Failed but go on after
// TimedOut.
enum class Poll { Matched, TimedOut, Failed };

// Reads the mode echo 1.C843 until done(value), at most tries reads, waiting
// wait_us after each read that does not match; *last the last word read.
template <typename Done>
Poll poll_echo(dev_ephy_obj* obj, u32 tries, u32 wait_us, Done done, u16* last) {
  // The wait comes only after a mismatch, so a match on the first read costs no delay. With tries
  // at 0 the result is TimedOut and *last is left as it was.
  for (u32 i = 0; i < tries; ++i) {
    if (read(obj, regs::kModeEcho, last) != EPHY_OK) return Poll::Failed;
    if (done(*last)) return Poll::Matched;
    dev_delay(wait_us);
  }
  return Poll::TimedOut;
}

// Writes word to the mode register and waits for the echo of what it reads
// back (1000 reads 10 ms apart); a missing echo is traced with msg only.
dev_ephy_status send_and_await(dev_ephy_obj* obj, u16 word, unsigned msg) {
  // The echo awaited is the word read back from 1.C8D8, which may differ from the word written.
  u16 taken = 0;
  u16 last = 0;
  if (write(obj, kModeWordEcho, word) != EPHY_OK || read(obj, kModeWordEcho, &taken) != EPHY_OK)
    return EPHY_FAIL;
  Poll p = poll_echo(
      obj, 1000, 10 * 1000, [taken](u16 v) { return v == taken; }, &last);
  if (p == Poll::Failed) return EPHY_FAIL;
  // A missing echo is only traced, with the word expected and the last word seen; the send still
  // returns OK.
  if (p == Poll::TimedOut) note(msg, VTLOG_ERROR, u32{taken}, u32{last});
  return EPHY_OK;
}

// One tuning record on the side selected, all four lanes per entry.
dev_ephy_status apply_tuning(dev_ephy_obj* obj, u32 idx, bool line) {
  note(MSG_WALK, VTLOG_DEBUG, kChip, idx);
  const pd_serdes_record* rec = ephy::find_serdes_record(bcm82780_serdes, ephy_bcm82780_tbl_sz, idx);
  // The trace records the position of the found record in the table, found by pointer difference.
  note(MSG_TABLE, VTLOG_DEBUG, static_cast<u32>(rec - bcm82780_serdes));
  for (const pd_serdes_entry& e : rec->entries) {
    // An entry with register 0 or devad 0 ends the record, so records shorter than the entry array
    // stop there.
    if (e.reg == 0 || e.devad == 0) break;
    if (line) note(MSG_LINE_ENTRY, VTLOG_DEBUG);
    // The lane select uses the entry's devad with the address of 1.C702.
    const Reg lane_select{e.devad, regs::kLaneSelect.addr, regs::kLaneSelect.label};
    const Reg target{e.devad, e.reg, "PD_SERDES_REG"};
    // Each entry goes to lanes 0 to 3 in turn, as a lane select followed by a write of the whole
    // value; the mask is only traced.
    for (u32 lane = 0; lane < kLanes; ++lane) {
      if (line) note(MSG_LINE_LANE, VTLOG_DEBUG, lane);
      if (write(obj, lane_select, static_cast<u16>(lane)) != EPHY_OK ||
          write(obj, target, e.value) != EPHY_OK) {
        return EPHY_FAIL;
      }
    }
    note(MSG_ENTRY, VTLOG_DEBUG, u32{e.devad}, u32{e.reg}, u32{e.value}, u32{e.mask});
  }
  // Lane 0 is selected again so that later accesses do not stay on lane 3.
  return select_lane(obj, 0);
}

dev_ephy_status tuning_failed() {
  note(MSG_SERDES_FAILED, VTLOG_ERROR);
  return EPHY_FAIL;
}

// The QSFP28 module needs the host to finish its set-up.
dev_ephy_status qsfp28_reinit(dev_ephy_obj* obj) {
  // Both the access ops and the host's hook must be present, and the hook must return 1 for
  // success.
  const ephy_access_ops* ops = obj->access_ops;
  if (!ops || !ops->hw_qsf28_reinit) {
    note(MSG_REINIT_MISSING, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  if (ops->hw_qsf28_reinit(obj, kQsfp28) != 1) {
    note(MSG_REINIT_FAILED, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // namespace

// Copper types get 0x8A00 and optical types 0x8800. Any other type gets 0x8800 with the low nibble
// of the current 1.C8D8, so a current 0x8883 gives 0x8803. On a failed read the result is
// EPHY_FAIL with *mode left at 0.
dev_ephy_status get_edc_mode(dev_ephy_obj* obj, u32 type, u16* mode) {
  note(MSG_EDC_ENTERED, VTLOG_DEBUG, "bcm82780_dev_ephy_get_edc_mode", static_cast<void*>(obj));
  *mode = 0;
  u16 current = 0;
  if (read(obj, kModeWordRaw, &current) != EPHY_OK) return EPHY_FAIL;
  if (in(kCopperTypes, type)) {
    *mode = kCopperMode;
  } else if (in(kOpticalTypes, type)) {
    *mode = kOpticalMode;
  } else {
    *mode = static_cast<u16>(kOpticalMode | (current & 0x000F));
  }
  note(MSG_EDC, VTLOG_DEBUG, "bcm82780_dev_ephy_get_edc_mode", type, u32{*mode});
  return EPHY_OK;
}

// The mode is sent through the common PMD command, using the mode word and its echo register.
dev_ephy_status set_edc_mode(dev_ephy_obj* obj, u16 mode) {
  return ephy::pmd_command(obj, kChip, regs::kModeWord, regs::kModeEcho, mode,
                           "bcm82780_dev_ephy_set_edc_mode");
}

// The line side is selected and 1.0000 must equal 0x2040 exactly. The line side stays selected
// afterwards.
dev_ephy_status is_10g_mode(dev_ephy_obj* obj, u32* is_10g) {
  *is_10g = 0;
  note(MSG_ENTERED_SP, VTLOG_DEBUG, kChip);
  u16 control = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, kModeTest, &control) != EPHY_OK) return EPHY_FAIL;
  *is_10g = control == kMode10G ? 1 : 0;
  note(*is_10g ? MSG_10G_MODE : MSG_1G_MODE, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}

// The side is saved, both 0x2048 bits are tested under the mask on the line side, and the saved
// side is restored. A failed restore is what the call returns.
dev_ephy_status is_40g_mode(dev_ephy_obj* obj, u32* is_40g) {
  *is_40g = 0;
  note(MSG_ENTERED_SP, VTLOG_DEBUG, kChip);
  u16 side = 0;
  u16 control = 0;
  if (read(obj, regs::kSideSelect, &side) != EPHY_OK || select_side(obj, kLineSide) != EPHY_OK ||
      read(obj, kModeTest, &control) != EPHY_OK) {
    return EPHY_FAIL;
  }
  *is_40g = (control & kMode40G) == kMode40G ? 1 : 0;
  note(*is_40g ? MSG_40G_MODE : MSG_NOT_40G_MODE, VTLOG_DEBUG, kChip);
  return select_side(obj, side);
}

dev_ephy_status qsfp_plus_init(dev_ephy_obj* obj, u32 type) {
  bcm82780_context* c = ctx(obj);
  if (!c) return EPHY_BAD_ARG;
  note(MSG_QSFP_INIT, VTLOG_DEBUG);
  note(MSG_QSFP_ENTERED, VTLOG_DEBUG, "bcm82780_dev_ephy_qsfp_plus_init", type, static_cast<void*>(obj));
  // The opening steps are best effort: a chip that misses one gets the rest.
  soft_reset(obj);
  dev_delay(250 * 1000);
  bcm82780_dev_ephy_exit_40g_mode(obj);
  bcm82780_dev_ephy_set_bcast_mode(obj, 0);
  dev_delay(100 * 1000);
  bcm82780_dev_ephy_set_40g_mode(obj, 0);
  ephy::trace_bcast_group(obj);
  // The broadcast group on the line side is written with the value 0.
  if (select_side(obj, kLineSide) == EPHY_OK) ephy::write_bcast_group(obj, kChip, 0, false);

  // 1.C712 is held at 1 while the mode word changes and is cleared only after the second soft
  // reset.
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kC712, 1) != EPHY_OK) return EPHY_FAIL;
  modify(obj, kC8D9, 0x0010, 0);  // traced only
  // A CR4 module without autonegotiation runs as the optical 40G module.
  u32 effective = (type == kCopper40G && !c->autoneg_enabled) ? kOptical40G : type;
  u16 mode = 0;
  dev_ephy_status status = get_edc_mode(obj, effective, &mode);
  if (status != EPHY_OK) {
    note(MSG_GET_EDC_FAILED, VTLOG_ERROR);
    return status;
  }
  // The low nibble is forced to 4: 0x8A00 becomes 0x8A04, and a fallback 0x8803 becomes 0x8804.
  mode = static_cast<u16>((mode & 0xFFF0) | 0x0004);
  note(MSG_REGDATA, VTLOG_DEBUG, kChip, u32{mode});
  status = set_edc_mode(obj, mode);
  if (status != EPHY_OK) {
    note(MSG_SET_EDC_FAILED, VTLOG_ERROR);
    return status;
  }
  soft_reset(obj);
  if (write(obj, regs::kC712, 0) != EPHY_OK) return EPHY_FAIL;
  zt_usleep(10);
  // The system side gets the port's record idx and the line side idx + 300, each with its side
  // selected first.
  if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
  u32 idx = serdes_idx(obj);
  if (apply_tuning(obj, idx, false) != EPHY_OK) return tuning_failed();
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  if (apply_tuning(obj, idx + kLineOffset, true) != EPHY_OK) return tuning_failed();
  dev_delay(250 * 1000);
  // The saved polarity is applied again with force 1, since without force a nonzero saved polarity
  // returns without applying anything.
  if (c->polarity) {
    status = dev_ephy_set_polarity(obj, c->polarity, 1);
    if (status != EPHY_OK) {
      note(MSG_POLARITY_FAILED, VTLOG_ERROR);
      return status;
    }
  }
  // The host re-initialisation is chosen by the type asked for, not by the effective one.
  if (type == kQsfp28 && qsfp28_reinit(obj) != EPHY_OK) return EPHY_FAIL;
  // bringup_done is set only after every checked step has succeeded.
  c->bringup_done = 1;
  return EPHY_OK;
}

// The flag is stored before anything else, so any module remembers it, but only type 253
// reconfigures. The echo in 1.C843 counts as CR4 when it holds all the 0x8A00 bits. Enabling on a
// port that is not CR4 brings it up as copper, disabling on a CR4 port brings it up as SR4, and
// any other case is skipped.
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable) {
  bcm82780_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  c->autoneg_enabled = enable ? 1 : 0;
  note(MSG_AUTONEG, VTLOG_DEBUG, u32{c->lpn}, u32{c->module_type}, enable);
  if (c->module_type != kCopper40G) return EPHY_OK;
  u16 echo = 0;
  if (read(obj, regs::kModeEcho, &echo) != EPHY_OK) return EPHY_FAIL;
  const bool cr4 = (echo & kCopperMode) == kCopperMode;
  if (enable) {
    if (!cr4) return qsfp_plus_init(obj, kCopper40G);
    note(MSG_CR4_SKIP, VTLOG_DEBUG, u32{c->lpn});
    return EPHY_OK;
  }
  if (cr4) return qsfp_plus_init(obj, kOptical40G);
  note(MSG_SR4_SKIP, VTLOG_DEBUG, u32{c->lpn});
  return EPHY_OK;
}

dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 enable) {
  u32 is_40g = 0;
  dev_ephy_status status = is_40g_mode(obj, &is_40g);
  if (status != EPHY_OK) {
    note(MSG_CHECK_MODE_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  if (!is_40g) {
    note(MSG_NO_LOOPBACK, VTLOG_ERROR);
    // Loopback outside 40G mode is refused with EPHY_BAD_ARG. A failed mode check returns its own
    // status.
    return EPHY_BAD_ARG;
  }
  return bcm82780_dev_ephy_set_40g_loopback(obj, enable ? 1 : 0);
}

}  // namespace bcm82780

using namespace bcm82780;

extern "C" {

// The sequence writes 0x8802 on the line side and waits up to 11 reads, 300 µs apart, for the
// request bit to drop. It then writes 0x8884 and waits the same way for its read-back echo.
// Timeouts are ignored and only failed accesses abort; the PMA reset ends the sequence.
dev_ephy_status bcm82780_dev_ephy_set_40g_mode(dev_ephy_obj* obj, u32) {
  if (!ctx(obj)) return EPHY_BAD_ARG;
  note(MSG_40G, VTLOG_DEBUG);
  u16 last = 0;
  u16 taken = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, kModeWordRaw, 0x8802) != EPHY_OK) return EPHY_FAIL;
  // The microcontroller gets a short while to drop the request; the mode is
  // set either way.
  if (poll_echo(
          obj, 11, 300, [](u16 v) { return !(v & kRequest); }, &last) == Poll::Failed)
    return EPHY_FAIL;
  if (write(obj, kModeWordRaw, 0x8884) != EPHY_OK || read(obj, kModeWordRaw, &taken) != EPHY_OK)
    return EPHY_FAIL;
  if (poll_echo(
          obj, 11, 300, [taken](u16 v) { return v == taken; }, &last) == Poll::Failed)
    return EPHY_FAIL;
  if (pma_reset(obj) != EPHY_OK) return EPHY_FAIL;
  note(MSG_40G_DONE, VTLOG_DEBUG);
  return EPHY_OK;
}

// Bit 0 of 1.C712 is set and the request bit of 1.C8D8 cleared, then the resulting word's echo is
// awaited for up to 1000 reads 10 ms apart. 0x8882 is sent the same way, and a PMA reset follows.
dev_ephy_status bcm82780_dev_ephy_exit_40g_mode(dev_ephy_obj* obj) {
  if (!ctx(obj)) return EPHY_BAD_ARG;
  u16 current = 0;
  u16 last = 0;
  if (modify(obj, regs::kC712, 0x0001, 0x0001) != EPHY_OK ||
      modify(obj, kModeWordRaw, kRequest, 0) != EPHY_OK || read(obj, kModeWordRaw, &current) != EPHY_OK) {
    return EPHY_FAIL;
  }
  Poll p = poll_echo(
      obj, 1000, 10 * 1000, [current](u16 v) { return v == current; }, &last);
  if (p == Poll::Failed) return EPHY_FAIL;
  if (p == Poll::TimedOut) note(MSG_EXIT_ERROR_1, VTLOG_ERROR, u32{current}, u32{last});
  if (send_and_await(obj, 0x8882, MSG_EXIT_ERROR_2) != EPHY_OK) return EPHY_FAIL;
  return pma_reset(obj);
}

// The group value comes from the descriptor's broadcast base address. A value of 0 writes nothing
// and succeeds.
dev_ephy_status bcm82780_dev_ephy_set_bcast_mode(dev_ephy_obj* obj, u32) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  if (!ctx(obj) || !desc) return EPHY_FAIL;
  ephy::trace_bcast_group(obj);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  u16 value = ephy::bcast_group_value(desc->bcast_base_addr);
  if (value == 0) return EPHY_OK;
  return ephy::write_bcast_group(obj, kChip, value, false);
}

// Without force, a stored nonzero polarity is kept. Mask 0x1008 flips 1.D0D3 on each system-side
// lane (1 becomes 0, anything else becomes 1), and only then is the mask stored. Other masks
// change nothing and are not stored. The caller's side is restored in every case that gets that
// far.
dev_ephy_status dev_ephy_set_polarity(dev_ephy_obj* obj, u32 mask, u32 force) {
  bcm82780_context* c = ctx(obj);
  if (!c) {
    note(MSG_POLARITY_NO_CONTEXT, VTLOG_ERROR, kChip, mask);
    return EPHY_FAIL;
  }
  if (!force && c->polarity) {
    note(MSG_POLARITY_KEPT, VTLOG_ERROR, kChip, mask, force);
    return EPHY_OK;
  }
  u16 side = 0;
  if (read(obj, regs::kSideSelect, &side) != EPHY_OK) return EPHY_FAIL;
  bool inverted = false;
  if (mask & kSystemSideMask) {
    if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
    if (mask & kInvertMask) {
      for (u32 lane = 0; lane < kLanes; ++lane) {
        u16 v = 0;
        // The side select is written again after each lane select, before the register is read.
        if (select_lane(obj, lane) != EPHY_OK || select_side(obj, kSystemSide) != EPHY_OK ||
            read(obj, kPolarity, &v) != EPHY_OK || write(obj, kPolarity, v == 1 ? 0 : 1) != EPHY_OK) {
          return EPHY_FAIL;
        }
      }
      inverted = true;
    }
  }
  if (select_lane(obj, 0) != EPHY_OK || select_side(obj, side) != EPHY_OK) return EPHY_FAIL;
  if (inverted) c->polarity = mask;
  return EPHY_OK;
}

// Lanes run from 3 down to 0, and each sets or clears bit 0 of 1.0000 with the line side selected
// around it. Enabling sleeps 200 ms per lane, 800 ms in all. The result of the bring-up in the CR4
// case is not checked.
dev_ephy_status bcm82780_dev_ephy_set_40g_loopback(dev_ephy_obj* obj, u32 enable) {
  bcm82780_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  // Loopback runs without autonegotiation: a CR4 port is brought up as SR4
  // for it and back afterwards.
  if (c->module_type == kCopper40G && c->autoneg_enabled)
    qsfp_plus_init(obj, enable ? kOptical40G : kCopper40G);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  for (u32 lane = kLanes; lane-- > 0;) {
    if (select_lane(obj, lane) != EPHY_OK || select_side(obj, kLineSide) != EPHY_OK ||
        modify(obj, kPmaLoopback, 0x0001, enable ? 0x0001 : 0) != EPHY_OK ||
        select_side(obj, kLineSide) != EPHY_OK) {
      return EPHY_FAIL;
    }
    if (enable) dev_delay(200 * 1000);
  }
  return EPHY_OK;
}

}  // extern "C"

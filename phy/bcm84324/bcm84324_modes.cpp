// Port modes and SerDes tuning: the microcontroller command handshake, 40G
// entry and exit, 10G entry, SFP power enable, the 10G-mode test and the
// per-board transmit-emphasis records with the walk that applies them.
#include <algorithm>
#include <iterator>

#include "bcm84324.h"

// Each X(id, format) pair gives a trace id and its printf-style format. The arguments passed with
// an id to note() must match that format's conversions.
#define BCM84324_MODES_MSGS(X)                                                                            \
  X(MSG_C841_NO_CONTEXT, "c841: context is NULL")                                                         \
  X(MSG_UC_DONE, "\n c841 regData %x, read back from c843 %x timeout %d, lpn %d")                         \
  X(MSG_UC_TIMEOUT, "\n c841 regData %x, read back from c843 %x timeout %d, i %d  lpn %d")                \
  X(MSG_40G_NO_CONTEXT, "Setting 40g mode: context is NULL")                                              \
  X(MSG_10G_NO_CONTEXT, "Setting 10g mode: context is NULL")                                              \
  X(MSG_LPN_IS, "\n%s: lpn is %d")                                                                        \
  X(MSG_40G_CA86, "\nset 40g mode for qsfp %d: set ca86 to 0x%x")                                         \
  X(MSG_40G_STEP1, "\nSetting 40g mode: BCM84324_GEN_PURPOSE_1_REG step 1 regData %x")                    \
  X(MSG_40G_STEP2, "\nSet 40g mode: BCM84324_GEN_PURPOSE_1_REG step 2 regData %x")                        \
  X(MSG_40G_EDC, "\nset 40g mode, get module %d edc as 0x%x")                                             \
  X(MSG_EDC_FAILED, "init: failed to get edc %d")                                                         \
  X(MSG_40G_STEP3, "Set 40g mode: BCM84324_GEN_PURPOSE_1_REG step3 regData %x")                           \
  X(MSG_40G_ECHO, "\nSetting 40g mode: regData %x, read back from c843 %x timeout %d, lpn %d")            \
  X(MSG_UNSET_40G, "\n%s, type %d")                                                                       \
  X(MSG_40G_EDC_ENTERED, "%s: Entered get 40g edc: dev_ephy is 0x%p")                                     \
  X(MSG_EDC_WORD, "In %s: module_type %d  data %x ")                                                      \
  X(MSG_10G_STEP1, "\nSetting 10g mode: BCM84324_GEN_PURPOSE_1_REG step 1 regData %x")                    \
  X(MSG_10G_EDC_ENTERED, "%s: Entered get edc: dev_ephy is 0x%p")                                         \
  X(MSG_10G_EDC, "\nset 10g mode, get module %d edc as 0x%x")                                             \
  X(MSG_10G_ECHO, "\nSetting 10g mode: regData 1.C841: %x, read back from 1.C843: %x timeout %d, lpn %d") \
  X(MSG_10G_DWDM, "\n SFP 10G DWDM, Writing 0x%x to 0xc841, lpn = %d\n")                                  \
  X(MSG_SET10GIG, "%s:Entered")                                                                           \
  X(MSG_SFP_POWER_FAILED, "%s: Failed to enable sfp pwr")                                                 \
  X(MSG_SFP_POWER_ENTERED, "%s:Entered sfp power en")                                                     \
  X(MSG_TX_DIS_VALUE, "\n%s: reading tx_dis_reg value 0x%x")                                              \
  X(MSG_IS_10G_ENTERED, "%s: Entered isPort 10GMode")                                                     \
  X(MSG_10G_MODE, "%s: 10G Mode")                                                                         \
  X(MSG_1G_MODE, "%s: 1G Mode")                                                                           \
  X(MSG_WALK, "%s phy_pd_serdes_idx %d\n")                                                                \
  X(MSG_TABLE, "Table %d\n")                                                                              \
  X(MSG_ENTRY, "PHY Driver PD SERDES page 0x%x offset 0%x value 0x%x mask 0x%x\n")                        \
  X(MSG_EMPHASIS,                                                                                         \
    "BCM84324:%s: apply tx_emphasis istengig %d module_type = %d, dev_ephy is 0x%p pd_serdes_idx %d")     \
  X(MSG_SYSTEM_SIDE, "%s:System Side: lpn:%d  serdes_idx:%d offset:%d ")                                  \
  X(MSG_LINE_SIDE, "%s:Line Side: lpn: %d  serdes_idx:%d offset:%d ")                                     \
  X(MSG_SERDES_FAILED, "init: failed to enable serdes settings ")
VTLOG_MESSAGES(bcm84324_modes_msgs, BCM84324_MODES_MSGS)

#define E(reg, value) \
  { 1, reg, value, 0xFFFF }
#define M(reg, value, mask) \
  { 1, reg, value, mask }
#define QSFP_LINE_8026 E(0xD0A5, 0x7000), E(0xD0A3, 0x0A12), E(0xD111, 0x8026), E(0xD110, 0x0080)
#define QSFP_LINE_801C E(0xD0A5, 0x7000), E(0xD0A3, 0x0A12), E(0xD111, 0x801C), E(0xD110, 0x0000)
#define SFP_10G_116 M(0xC065, 0x7B08, 0x7F00), M(0xC066, 0xF800, 0xFF80), M(0xC067, 0x3060, 0x00F7)
extern "C" {
// E writes the whole register (mask 0xFFFF) and M only the masked bits. dev_ephy_apply_tx_emphasis
// looks up key n for the system side, then n + 100 (10G module) or n + 200 (1G module) for the
// line side. So pd_serdes_idx 10 with a 1G module applies records 10 and 210. Record 17 has no
// entries and writes nothing.
const pd_serdes_record bcm84324_serdes[] = {
    {0, {E(0xD0A5, 0x0000), E(0xD111, 0x003C), E(0xD110, 0x0000)}},
    {1, {E(0xD0A5, 0x2000), E(0xD110, 0x00A0), E(0xD111, 0x0037)}},
    {8, {E(0xD0A5, 0x2000), E(0xD110, 0x00A0), E(0xD111, 0x0037)}},
    {108, {E(0xD0A5, 0x7000), E(0xD0A3, 0x0A12), E(0xD0A2, 0x5250), E(0xD111, 0x8025), E(0xD110, 0x0100)}},
    {200, {E(0xD0A5, 0x0000), E(0xD0A3, 0x0A16), E(0xD0A2, 0x5250), E(0xD111, 0x003C), E(0xD110, 0x0000)}},
    {301, {QSFP_LINE_8026}},
    {303, {QSFP_LINE_8026}},
    {305, {QSFP_LINE_801C}},
    {306, {QSFP_LINE_801C}},
    {308, {E(0xD0A5, 0x7000), E(0xD110, 0x0060), E(0xD111, 0x8020)}},
    {10, {M(0xC066, 0xD000, 0xF800)}},
    {110, {M(0xC067, 0x0060, 0x00F7), E(0xC066, 0xF800), M(0xC065, 0x6000, 0x7000)}},
    {210, {E(0xC066, 0xF800), E(0xC065, 0x7808)}},
    {11, {M(0xC066, 0xD000, 0xF800)}},
    {111, {M(0xC067, 0x0040, 0x00F7), M(0xC066, 0xE800, 0xF800), M(0xC065, 0x7000, 0x7000)}},
    {211, {M(0xC067, 0x0060, 0x00F7), M(0xC066, 0xE800, 0xF800), M(0xC065, 0x7000, 0x7000)}},
    {16, {M(0xC066, 0xD000, 0xFB80), M(0xC067, 0x0000, 0x00F7)}},
    {116, {SFP_10G_116}},
    {216, {M(0xC065, 0x7808, 0x7F00), M(0xC066, 0xEC80, 0xF800), M(0xC067, 0x3000, 0x00F7)}},
    {17, {}},
    {117, {SFP_10G_116}},
    {217, {M(0xC065, 0x7808, 0x7F00), M(0xC066, 0xEC80, 0xFF80), M(0xC067, 0x3000, 0x00F7)}},
    {18, {M(0xC066, 0xD000, 0xF800), M(0xC065, 0x1000, 0x7000)}},
    {118, {M(0xC067, 0x0040, 0x00F7), M(0xC066, 0xE800, 0xF800), M(0xC065, 0x7000, 0x7000)}},
    {218, {M(0xC067, 0x0060, 0x00F7), M(0xC066, 0xE800, 0xF800), M(0xC065, 0x7000, 0x7000)}},
};
const u32 ephy_bcm84324_tbl_sz = sizeof(bcm84324_serdes) / sizeof(bcm84324_serdes[0]);
}
#undef SFP_10G_116
#undef QSFP_LINE_801C
#undef QSFP_LINE_8026
#undef M
#undef E
// Pins the table at 25 records, so adding or removing one fails this check until the count here is
// changed too.
static_assert(sizeof(bcm84324_serdes) / sizeof(bcm84324_serdes[0]) == 25);

namespace bcm84324 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_modes_msgs, msg, level, args...);
}

constexpr u16 kRequest = 0x0080;  // bit 7 of the command word; acknowledge bit of 1.C843
// Bit 15 of the PMA control register. dev_ephy_unset_40g_mode sets it after the leave command and
// then waits 500 ms.
constexpr u16 kPmaReset = 0x8000;
// Sent by uc_command to leave 40G. It has bit 7 (kRequest) set, which the handshake clears again
// after the acknowledge.
constexpr u32 kLeave40gCommand = 0x0882;

// Module-type classes of the mode words: a type is in a class when it lies
// in one of its ranges.
struct TypeRange {
  u32 first, last;
  u16 word;
};
// Scans the rows in order and returns the first match's word, or otherwise when no row covers the
// type. With k40gClass, type 258 falls in 257..260 and gives 0x2A00, while 256 matches nothing and
// gets the caller's default.
template <size_t N>
u16 word_for(const TypeRange (&table)[N], u32 type, u16 otherwise) {
  for (const TypeRange& r : table) {
    if (type >= r.first && type <= r.last) return r.word;
  }
  return otherwise;
}

// The ranges do not overlap, so row order does not change the result. Type 253 shares 0x8800 with
// 254, and only lane_word_40g tells them apart.
constexpr TypeRange k40gClass[] = {
    {253, 254, 0x8800}, {276, 277, 0x8800}, {281, 284, 0x8800}, {318, 327, 0x8800}, {255, 255, 0xC800},
    {257, 260, 0x2A00}, {266, 269, 0x2A00}, {271, 273, 0x2A00}, {279, 279, 0x2A00}, {349, 349, 0x2A00},
};
// First matching row wins.
constexpr TypeRange k10gEdc[] = {
    {160, 199, 0xD802}, {103, 103, 0x9A02}, {112, 112, 0x9A02}, {113, 113, 0x8A02}, {115, 115, 0xD802},
};

ephy_port_rec* rec(const dev_ephy_obj* obj) { return ephy::port_rec(obj); }
// Gives lpn 0 when the object has no port record, so the traces that use it still print.
u32 record_lpn(const dev_ephy_obj* obj) { return rec(obj) ? rec(obj)->lpn : 0; }
// Unlike record_lpn, this dereferences the record without checking it and keeps only the low 16
// bits of module_type. The mode entries call it only after has_records() has passed.
u16 record_type(const dev_ephy_obj* obj) { return static_cast<u16>(rec(obj)->module_type); }

// Reads the register, writes it back with bit 7 cleared; the value written.
dev_ephy_status drop_request(dev_ephy_obj* obj, u16* written, unsigned trace_msg = ~0u) {
  u16 v = 0;
  if (read(obj, regs::kGenPurpose1, &v) != EPHY_OK) return EPHY_FAIL;
  // ~0u means no trace. Callers pass a message id to log the value read before bit 7 is cleared.
  if (trace_msg != ~0u) note(trace_msg, VTLOG_DEBUG, v);
  *written = static_cast<u16>(v & ~kRequest);
  // Reading 0x8884 writes back 0x8804. *written is set before the write, so it holds the intended
  // value even when the write fails.
  return write(obj, regs::kGenPurpose1, *written);
}

// Up to `tries` reads of 1.C843 until done(value); wait_us after each other
// value. *last is the last value read, *polls the reads made.
template <typename Done>
dev_ephy_status poll_c843(dev_ephy_obj* obj, u32 tries, u32 wait_us, Done done, u16* last, u32* polls,
                          bool* met) {
  *met = false;
  // *polls counts successful reads. The sleep follows only a read that did not satisfy done, so a
  // match on the first read costs no wait. The worst case is tries reads and tries sleeps: 1000 ×
  // 100 ms is 100 s in uc_command's acknowledge wait.
  for (*polls = 0; *polls < tries;) {
    if (read(obj, regs::kGenPurpose3, last) != EPHY_OK) return EPHY_FAIL;
    ++*polls;
    if (done(*last)) {
      *met = true;
      return EPHY_OK;
    }
    usleep_us(wait_us);
  }
  // Running out is not an error: the result is EPHY_OK with *met false, and each caller decides
  // whether that matters.
  return EPHY_OK;
}

}  // namespace

u16 class_word_40g(u32 module_type) { return word_for(k40gClass, module_type, 0x2800); }
u16 lane_word_40g(u32 module_type) { return module_type == 253 ? 0x01BF : 0x018F; }
// The first match in k10gEdc wins, else 0x8802: type 170 gives 0xD802, 113 gives 0x8A02 and 361
// gives 0x8802.
u16 edc_word_10g(u32 module_type) { return word_for(k10gEdc, module_type, 0x8802); }
// The 160..199 range is k10gEdc's first row; 361 counts as DWDM but gets the default mode word.
bool is_dwdm(u32 module_type) { return (module_type >= 160 && module_type <= 199) || module_type == 361; }

// Sends one command through regs::kGenPurpose1. It clears the request bit, writes the command,
// waits up to 1000 × 100 ms for bit 7 in 1.C843, then clears the request bit again. Last it gives
// 1.C843 up to 10 × 100 ms to echo the cleared word. Only a missing record set or a failed
// register access returns EPHY_FAIL.
dev_ephy_status uc_command(dev_ephy_obj* obj, u16 command) {
  if (!has_records(obj)) {
    note(MSG_C841_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  u16 v = 0;
  if (drop_request(obj, &v) != EPHY_OK) return EPHY_FAIL;
  usleep_us(100000);
  if (write(obj, regs::kGenPurpose1, command) != EPHY_OK) return EPHY_FAIL;
  usleep_us(100000);
  // The microcontroller acknowledges with bit 7; running out only leaves a trace.
  u16 last = 0;
  u32 polls = 0;
  bool acked = false;
  if (poll_c843(
          obj, 1000, 100000, [](u16 x) { return (x & kRequest) != 0; }, &last, &polls, &acked) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // v now holds the register with bit 7 cleared, and the echo poll waits for this value. If the
  // register still holds 0x0882, v is 0x0802.
  if (drop_request(obj, &v) != EPHY_OK) return EPHY_FAIL;
  if (acked) {
    // The third argument fills the format's timeout field: 0 after an acknowledge, 1 (with the
    // poll count) after running out.
    note(MSG_UC_DONE, VTLOG_DEBUG, v, last, 0, record_lpn(obj));
  } else {
    note(MSG_UC_TIMEOUT, VTLOG_DEBUG, v, last, 1, polls, record_lpn(obj));
  }
  // The echo of the accepted word; a handshake succeeds whatever was echoed.
  bool echoed = false;
  return poll_c843(
      obj, 10, 100000, [v](u16 x) { return x == v; }, &last, &polls, &echoed);
}

// The 40G mode word is the low nibble of the register read now, ORed with the class word of
// module_type. Register 0x0803 and type 283 give 0x0003 | 0x8800 = 0x8803. *word is zeroed first,
// so a failed read leaves 0.
dev_ephy_status get_40g_edc(dev_ephy_obj* obj, u16 module_type, u16* word) {
  note(MSG_40G_EDC_ENTERED, VTLOG_DEBUG, "bcm84324_get_40g_edc", static_cast<void*>(obj));
  *word = 0;
  u16 v = 0;
  if (read(obj, regs::kGenPurpose1, &v) != EPHY_OK) return EPHY_FAIL;
  *word = static_cast<u16>((v & 0x000F) | class_word_40g(module_type));
  note(MSG_EDC_WORD, VTLOG_NOTICE, "bcm84324_get_40g_edc", module_type, *word);
  return EPHY_OK;
}

// Sets bit 10 of the SFP power register on the line side, then clears only bit 0 of the
// transmit-disable register. sfp_power_on is set only at the end, so a failure makes the next call
// repeat the whole sequence. Once it is set, calls return at once.
dev_ephy_status sfp_power_enable(dev_ephy_obj* obj) {
  bcm84324_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  if (c->sfp_power_on == 1) return EPHY_OK;
  note(MSG_SFP_POWER_ENTERED, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  dev_delay(100000);
  if (set_bits(obj, regs::kSfpPower, 0x0400) != EPHY_OK) return EPHY_FAIL;
  dev_delay(100000);
  u16 v = 0;
  if (read(obj, regs::kTxDisable, &v) != EPHY_OK) return EPHY_FAIL;
  note(MSG_TX_DIS_VALUE, VTLOG_DEBUG, kChip, v);
  dev_delay(50000);
  if (write(obj, regs::kTxDisable, static_cast<u16>(v & ~0x0001)) != EPHY_OK) return EPHY_FAIL;
  dev_delay(50000);
  c->sfp_power_on = 1;
  return EPHY_OK;
}

// Counts as 10G when bits 13 and 6 are set and bit 3 is clear. 0x2040 and 0x2064 give 1; 0x2048
// and 0x0040 give 0. *is_10g is cleared first, so a failed access reports 0.
dev_ephy_status is_port_10g_mode(dev_ephy_obj* obj, u32* is_10g) {
  *is_10g = 0;
  note(MSG_IS_10G_ENTERED, VTLOG_DEBUG, kChip);
  u16 v = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, regs::kPmaCntl, &v) != EPHY_OK) return EPHY_FAIL;
  *is_10g = (v & 0x2048) == 0x2040 ? 1 : 0;
  note(*is_10g ? MSG_10G_MODE : MSG_1G_MODE, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}

// Works on whichever side is currently selected. For each entry it does a masked modify, waits 10
// us, reads the register back and traces the value read. Count is clamped to 1..table size, so 0
// still searches one record and an oversized count stays inside the table.
dev_ephy_status apply_pd_serdes(dev_ephy_obj* obj, u32 count, u32 index) {
  note(MSG_WALK, VTLOG_DEBUG, kChip, index);
  // Record 0 stands in for every index the table lacks.
  size_t n = std::clamp<size_t>(count, 1, ephy_bcm84324_tbl_sz);
  const pd_serdes_record* record = ephy::find_serdes_record(bcm84324_serdes, n, index);
  note(MSG_TABLE, VTLOG_DEBUG, static_cast<int>(record - bcm84324_serdes));
  for (const pd_serdes_entry& e : record->entries) {
    // A zero register or devad ends the record, including the zero-filled slots a record leaves
    // unused.
    if (e.reg == 0 || e.devad == 0) break;
    const Reg r{static_cast<u16>(e.devad & 0xFF), e.reg, "PD_SERDES_REG"};
    // A failure returns at once and leaves the entries before it applied.
    if (modify(obj, r, e.mask, e.value) != EPHY_OK) return EPHY_FAIL;
    usleep_us(10);
    u16 back = 0;
    if (read(obj, r, &back) != EPHY_OK) return EPHY_FAIL;
    note(MSG_ENTRY, VTLOG_DEBUG, r.mmd, r.addr, back, e.mask);
  }
  return EPHY_OK;
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

// Stores module_type and zeroes cr4_retry_count even when the record check below fails. It then
// writes the lane word and clears the request bit. Next it writes the mode word with the request
// bit, drops that bit and waits up to 1000 × 10 ms for the echo. A missing echo is only traced.
dev_ephy_status dev_ephy_set_40g_mode(dev_ephy_obj* obj, u32 module_type) {
  bcm84324_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  c->module_type = static_cast<u16>(module_type);
  c->cr4_retry_count = 0;
  if (!has_records(obj)) {
    note(MSG_40G_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  note(MSG_LPN_IS, VTLOG_DEBUG, "dev_ephy_set_40g_mode", record_lpn(obj));
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  // The lane word follows the argument, the class word the port record.
  const u16 lanes = lane_word_40g(module_type);
  if (write(obj, regs::kLaneConfig, lanes) != EPHY_OK) return EPHY_FAIL;
  note(MSG_40G_CA86, VTLOG_DEBUG, module_type, lanes);
  u16 v = 0;
  if (drop_request(obj, &v, MSG_40G_STEP1) != EPHY_OK) return EPHY_FAIL;
  usleep_us(1000);
  if (read(obj, regs::kGenPurpose1, &v) != EPHY_OK) return EPHY_FAIL;
  note(MSG_40G_STEP2, VTLOG_DEBUG, v);
  u16 edc = 0;
  // The class comes from the port record's module type, which may differ from the argument stored
  // above.
  dev_ephy_status status = get_40g_edc(obj, record_type(obj), &edc);
  note(MSG_40G_EDC, VTLOG_DEBUG, record_type(obj), edc);
  if (status != EPHY_OK) {
    note(MSG_EDC_FAILED, VTLOG_ERROR, record_type(obj));
    return status;
  }
  // Clears bits 0, 1 and 3, and sets bit 2 and request bit 7. edc 0x8803 becomes 0x8800 | 0x0084 =
  // 0x8884.
  if (write(obj, regs::kGenPurpose1, static_cast<u16>((edc & 0xFFF4) | 0x0084)) != EPHY_OK) return EPHY_FAIL;
  usleep_us(100000);
  u16 x = 0;
  // x is the word with the request bit dropped, e.g. 0x8804 when the register reads back 0x8884.
  // This is the echo the poll below waits for.
  if (drop_request(obj, &x, MSG_40G_STEP3) != EPHY_OK) return EPHY_FAIL;
  usleep_us(10000);
  u16 last = 0;
  u32 polls = 0;
  bool echoed = false;
  if (poll_c843(
          obj, 1000, 10000, [x](u16 r) { return r == x; }, &last, &polls, &echoed) != EPHY_OK) {
    return EPHY_FAIL;
  }
  note(MSG_40G_ECHO, VTLOG_NOTICE, x, last, echoed ? 0 : 1, record_lpn(obj));
  if (write(obj, regs::kLaneConfig, lanes) != EPHY_OK) return EPHY_FAIL;
  usleep_us(50000);
  return EPHY_OK;
}

// type is only traced. The leave command goes through the full uc_command handshake before the PMA
// reset and its 500 ms wait.
dev_ephy_status dev_ephy_unset_40g_mode(dev_ephy_obj* obj, u32 type) {
  note(MSG_UNSET_40G, VTLOG_DEBUG, "dev_ephy_unset_40g_mode", type);
  if (write(obj, regs::kLeaveQuad, 1) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status status = uc_command(obj, kLeave40gCommand);
  if (status != EPHY_OK) return status;
  if (set_bits(obj, regs::kPmaCntl, kPmaReset) != EPHY_OK) return EPHY_FAIL;
  usleep_us(500000);
  return EPHY_OK;
}

// Follows the 40G entry's pattern: the context is updated before the record check, and the mode
// word is written with and then without the request bit. It then waits 1 s and gives 1.C843 up to
// 10 × 200 ms to echo the word; a missing echo is only traced. DWDM modules then get bits 9:8 of
// general-purpose register 0 set to binary 10.
dev_ephy_status dev_ephy_set_10g_mode(dev_ephy_obj* obj, u32 module_type) {
  bcm84324_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  c->module_type = static_cast<u16>(module_type);
  c->cr4_retry_count = 0;
  if (!has_records(obj)) {
    note(MSG_10G_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  note(MSG_LPN_IS, VTLOG_DEBUG, "dev_ephy_set_10g_mode", record_lpn(obj));
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  usleep_us(100000);
  u16 v = 0;
  if (drop_request(obj, &v, MSG_10G_STEP1) != EPHY_OK) return EPHY_FAIL;
  usleep_us(100000);
  // The word follows the module the port record names, not the argument.
  note(MSG_10G_EDC_ENTERED, VTLOG_DEBUG, "bcm84324_get_edc", static_cast<void*>(obj));
  const u16 type = record_type(obj);
  const u16 w = edc_word_10g(type);
  note(MSG_EDC_WORD, VTLOG_NOTICE, "bcm84324_get_edc", type, w);
  note(MSG_10G_EDC, VTLOG_DEBUG, type, w);
  // Type 113 gives w = 0x8A02, so 0x8A82 is written first and 0x8A02 100 ms later.
  if (write(obj, regs::kGenPurpose1, static_cast<u16>(w | kRequest)) != EPHY_OK) return EPHY_FAIL;
  usleep_us(100000);
  if (write(obj, regs::kGenPurpose1, w) != EPHY_OK) return EPHY_FAIL;
  usleep_us(1000000);
  u16 last = 0;
  u32 polls = 0;
  bool echoed = false;
  if (poll_c843(
          obj, 10, 200000, [w](u16 r) { return r == w; }, &last, &polls, &echoed) != EPHY_OK) {
    return EPHY_FAIL;
  }
  note(MSG_10G_ECHO, VTLOG_NOTICE, w, last, echoed ? 0 : 1, record_lpn(obj));
  if (is_dwdm(ephy::port_rec(obj)->module_type)) {
    // Mask 0x0300 with value 0x0200 sets bit 9, clears bit 8 and keeps all other bits.
    if (modify(obj, regs::kGenPurpose0, 0x0300, 0x0200) != EPHY_OK) return EPHY_FAIL;
    note(MSG_10G_DWDM, VTLOG_DEBUG, 0x0200, record_lpn(obj));
  }
  return EPHY_OK;
}

// Once sfp_power_on is set, only the side selection touches the chip.
dev_ephy_status dev_ephy_set10GigMode(dev_ephy_obj* obj) {
  note(MSG_SET10GIG, VTLOG_DEBUG, "dev_ephy_set10GigMode");
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status status = sfp_power_enable(obj);
  if (status != EPHY_OK) {
    note(MSG_SFP_POWER_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  return EPHY_OK;
}

// Applies record pd_serdes_idx on the system side, then the record 100 (10G) or 200 (1G) above it
// on the line side. pd_serdes_idx 11 with module type 50 applies records 11 and 211. A system-side
// failure skips the line side and leaves the system side selected.
dev_ephy_status dev_ephy_apply_tx_emphasis(dev_ephy_obj* obj) {
  bcm84324_context* c = ctx(obj);
  const ephy_port_desc* desc = ephy::port_desc(obj);
  if (!c || !desc) return EPHY_FAIL;
  const u32 n = desc->pd_serdes_idx;
  const u16 t = c->module_type;
  // Types 1 to 99 are 1G modules; 0 counts as 10G.
  const bool one_g = static_cast<u16>(t - 1) <= 98;
  const char* label = "dev_ephy_apply_tx_emphasis";
  note(MSG_EMPHASIS, VTLOG_DEBUG, label, one_g ? 0 : 1, t, static_cast<void*>(obj), n);
  if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_SYSTEM_SIDE, VTLOG_DEBUG, label, c->lpn, n, n);
  dev_ephy_status status = apply_pd_serdes(obj, ephy_bcm84324_tbl_sz, n);
  if (status == EPHY_OK) {
    if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
    note(MSG_LINE_SIDE, VTLOG_DEBUG, label, c->lpn, n, n);
    status = apply_pd_serdes(obj, ephy_bcm84324_tbl_sz, n + (one_g ? 200 : 100));
  }
  if (status != EPHY_OK) note(MSG_SERDES_FAILED, VTLOG_ERROR);
  return status;
}

dev_ephy_status dev_ephy_set_bcast_mode(dev_ephy_obj*) { return EPHY_OK; }

}  // extern "C"

// The VN SIF object's command slot and the SIF SerDes programming of its
// command 7 over the fake driver and a virtual clock, and the
// stack-interface hard reset that replaces the common one.
#include "vn_sif.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "dev_port_stack.h"
#include "tev/ports.h"
#include "vn_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The ASIC number placed in every programming request; each recorded driver call's first argument
// is checked against it, and the closing notice names ASIC 2.
constexpr u8 kAsic = 2;
// Loaded into the status word before each command, so a status still equal to it shows the command
// never wrote the word.
constexpr u32 kUntouched = 0xA5A5A5A5;

// Formats up to two values into one short string; both are cast to unsigned to match the %u and %x
// conversions. For example, ("w %u 0x%x", 2, 0x6358) gives "w 2 0x6358". Output longer than 47
// characters is cut by snprintf.
std::string line(const char* fmt, u64 a, u64 b = 0) {
  char out[48];
  std::snprintf(out, sizeof out, fmt, static_cast<unsigned>(a), static_cast<unsigned>(b));
  return out;
}

// One driver call of the programming as a short line: the value written
// (the ASIC number is checked separately), the register read, the lane.
std::string render(const fake_tev::call& c) {
  const std::string& n = c.name;
  // The three channel-select calls show the selected value, held in the call's record at argument
  // 3.
  if (n == "tev_sif_serdes_channel_select_encode") return line("enc %u", c.record<u32>(3));
  if (n == "tev_sif_serdes_channel_select_0") return line("sel0 %u", c.record<u32>(3));
  if (n == "tev_sif_serdes_channel_select_DS") return line("ds %u", c.record<u32>(3));
  // A register read shows only the number of the requested register, not the value answered.
  if (n == "tev_sif_serdes_channel_register_get")
    return line("r %u", c.record<serdes_channel_reg_request>(3).number);
  if (n == "tev_sif_serdes_channel_register_write") {
    const auto r = c.record<serdes_channel_reg_request>(1);
    // A write with the full mask 0xFFFF shows as "w register value" and any other mask as "masked
    // register mask". The golden sequences contain only the first form, so any partial write would
    // break the comparison.
    return r.mask == 0xFFFF ? line("w %u 0x%x", r.number, r.value) : line("masked %u 0x%x", r.number, r.mask);
  }
  // For the per-lane controls, the lane comes from argument 2 and the level from the record at
  // argument 3.
  if (n == "tev_sif_serdes_channel_control_txOE") return line("txoe %u %u", c.args[2], c.record<u32>(3));
  if (n == "tev_sif_serdes_pma_tx_reset") return line("ptx %u %u", c.args[2], c.record<u32>(3));
  if (n == "tev_sif_serdes_pma_rx_reset") return line("prx %u %u", c.args[2], c.record<u32>(3));
  if (n == "tev_sif_control_sli_to_serdes") return line("sli %u", c.record<u32>(3));
  if (n == "tev_sif_serdes_macro_control_grstb") return line("grstb %u", c.record<u32>(3));
  if (n == "tev_sif_serdes_macro_control_macropwrd") return line("pwrd %u", c.record<u32>(3));
  // Any other call falls back to its bare name, so an unexpected call still appears in the
  // comparison.
  return n;
}

// Every call the fake recorded since its last reset, in call order.
Lines rendered() {
  Lines out;
  for (const fake_tev::call& c : fake_tev::calls()) out.push_back(render(c));
  return out;
}

// The register writes of a table, {register, value}.
using Writes = std::vector<std::pair<u32, u32>>;
void add(Lines& out, const Writes& w) {
  // Each table entry becomes a full-mask write line, the same form render gives a write with mask
  // 0xFFFF.
  for (const auto& [reg, value] : w) out.push_back(line("w %u 0x%x", reg, value));
}
// Written in this order; registers 1 and 2 appear twice, so the later entry is what each keeps.
const Writes kClockSlice = {{0, 0xC481}, {1, 0x042F}, {2, 0x6358}, {3, 0x1811},
                            {5, 0x4390}, {4, 0x0069}, {2, 0x63D8}, {1, 0x046F}};
// Eleven writes for each transmit slice; register 2 is written three times and registers 0 and 3
// twice.
const Writes kTxSlice = {{3, 0x4000}, {0, 0x6500}, {1, 0x4400}, {2, 0x4000}, {2, 0x8000}, {2, 0xC0FC},
                         {4, 0x002A}, {6, 0xFC00}, {3, 0xC000}, {0, 0x4500}, {7, 0x2005}};
// Thirteen writes for each receive slice; register 18 alternates between 0x80F8 and 0xC0F8 twice.
const Writes kRxSlice = {{8, 0xA808},  {9, 0xC000},  {10, 0x8000}, {11, 0xC0E0}, {12, 0x2000},
                         {20, 0x5200}, {18, 0x80F8}, {18, 0xC0F8}, {16, 0x0100}, {18, 0x80F8},
                         {18, 0xC0F8}, {8, 0xA00B},  {20, 0xD200}};
// Nine KR-DFE writes, ending with register 0 at 0x9920. The write of 0x1820 that follows the
// phase-1 poll comes from the golden sequence, not this table.
const Writes kKrDfe = {{0, 0x1920}, {1, 0xC2E0},  {3, 0x3478},  {4, 0x0014}, {5, 0x3F15},
                       {7, 0x0002}, {21, 0x4000}, {22, 0x0000}, {0, 0x9920}};
// Per slot 0 to 7: transmit encoding, receive encoding, KR-DFE encoding, lane.
struct Slot {
  // The three select encodings and the lane number of one slot.
  u32 tx, rx, krd, lane;
};
// The slots use lanes 0 to 3 and 6 to 9, so lanes 4 and 5 never get transmit output. The first
// four slots and the last four swap transmit and receive encodings, and krd always equals rx.
const Slot kSlots[8] = {{1, 7, 7, 0}, {2, 8, 8, 1}, {3, 9, 9, 2}, {4, 10, 10, 3},
                        {7, 1, 1, 6}, {8, 2, 2, 7}, {9, 3, 3, 8}, {10, 4, 4, 9}};

// The whole programming, with the clock locked at the first read, register
// 2 read as `reg2` and KR-DFE phase 1 seen at the first poll.
Lines golden(u32 reg2) {
  // The clock slice is selected with encoding 0, select-0 at 0 and DS at 1.
  Lines g = {"enc 0", "sel0 0", "ds 1"};
  add(g, kClockSlice);
  // One read of register 6 (lock seen), then register 2 is read and written back as its low six
  // bits ORed with 0x6340. For example, 0xABFF & 63 = 0x3F, giving 0x637F. Encoding 31 then gets
  // register 9 set to 0xCC00.
  g.insert(g.end(),
           {"r 6", "r 2", line("w 2 0x%x", (reg2 & 63) | 0x6340), "enc 31", "sel0 0", "ds 1", "w 9 0xcc00"});
  // Transmit slices run in slot order 4 to 7, then 0 to 3. Each one is followed by turning on that
  // slot's lane output.
  for (u32 slot : {4, 5, 6, 7, 0, 1, 2, 3}) {
    g.insert(g.end(), {"ds 1", line("enc %u", kSlots[slot].tx)});
    add(g, kTxSlice);
    g.push_back(line("txoe %u 1", kSlots[slot].lane));
  }
  // The transmit PMA resets of all ten lanes are released first, then the receive resets.
  for (u32 lane = 0; lane < 10; ++lane) g.push_back(line("ptx %u 0", lane));
  for (u32 lane = 0; lane < 10; ++lane) g.push_back(line("prx %u 0", lane));
  // Each slot takes its receive slice on DS 1, then its KR-DFE channel on DS 0. That is followed
  // by a single poll of register 8, because phase 1 is seen at once, and then the DFE-on write.
  for (u32 slot = 0; slot < 8; ++slot) {
    g.insert(g.end(), {"ds 1", line("enc %u", kSlots[slot].rx)});
    add(g, kRxSlice);
    g.insert(g.end(), {"ds 0", line("enc %u", kSlots[slot].krd)});
    add(g, kKrDfe);
    g.insert(g.end(), {"r 8", "w 0 0x1820"});
  }
  // The receive PMA resets are released a second time once all slots are done.
  for (u32 lane = 0; lane < 10; ++lane) g.push_back(line("prx %u 0", lane));
  return g;
}

// Each test gets a created and initialised SIF object. The log is cleared after init, so
// rendered() and the trace checks see only the test's own calls.
class VnSif : public VnPorts {
 protected:
  void SetUp() override {
    VnPorts::SetUp();
    sif = create(DEV_PORT_TYPE_SIF, reinterpret_cast<uintptr_t>(&handle));
    ASSERT_NE(sif, nullptr);
    dev_port_sif_cfg cfg{0, 0, 0, 1, 3};
    ASSERT_EQ(dev_port_init(sif, &cfg), DEV_PORT_OK);
    fresh_log();
  }
  void TearDown() override {
    cleanup(sif);
    VnPorts::TearDown();
  }
  // Resets the fake driver and clears the trace log, so each row of a table test starts with
  // nothing recorded.
  static void fresh_log() {
    fake_tev::reset();
    vtlog_clear();
  }
  // The status word is refilled with the sentinel before every command, so a write by any earlier
  // command cannot mask a later one.
  u32 run(u32 code, void* in) {
    status = kUntouched;
    return command(sif, code, in, &status);
  }
  // Defaults to pointing at kAsic; passing nullptr tests the refusal of a request without an ASIC.
  u32 program(const u8* asic = &kAsic) {
    dev_port_sif_serdes_req in{0, asic};
    return run(DEV_PORT_CMD_SIF_SERDES_CONFIG, &in);
  }
  // The channel registers the fake reads, by register number and read count.
  static void channel(std::function<u32(u32 reg, unsigned nth)> value, unsigned reads = 1000) {
    // One counter map shared by every queued answer, so the read count of a register runs across
    // all of them.
    auto seen = std::make_shared<std::map<u32, unsigned>>();
    for (unsigned i = 0; i < reads; ++i)
      answer("tev_sif_serdes_channel_register_get", 0, [value, seen](const fake_tev::call& c) {
        const u32 reg = c.record<serdes_channel_reg_request>(3).number;
        *c.out<u32>(4) = value(reg, (*seen)[reg]++);
      });
  }
  // Counts the recorded register reads that named `reg`; each comparison adds 0 or 1.
  static u32 reads_of(u32 reg) {
    u32 n = 0;
    for (const fake_tev::call& c : fake_tev::calls("tev_sif_serdes_channel_register_get"))
      n += c.record<serdes_channel_reg_request>(3).number == reg;
    return n;
  }
  u32 handle = kHandle0;
  void* sif = nullptr;
  u32 status = kUntouched;
};

TEST_F(VnSif, Command7ProgramsTheSifSerdesInOrder) {
  // Register 8 answers 0x10 and register 6 answers 0, so phase 1 and the lock are both seen at the
  // first read. Register 2 answers 0xABFF, the value the golden write-back is built from.
  channel([](u32 reg, unsigned) { return reg == 8 ? 0x10u : reg == 2 ? 0xABFFu : 0u; });
  EXPECT_EQ(program(), DEV_PORT_OK) << vtlog_dump();
  EXPECT_EQ(rendered(), golden(0xABFF));
  for (const fake_tev::call& c : fake_tev::calls())
    EXPECT_EQ(c.args[0], kAsic) << c.name << ": the request's ASIC";
  EXPECT_EQ(status, kUntouched) << "the status word is never written";
  // 10 + 30 ms of the clock slice, 1 s settling, 20 + 1 + 1 ms per receive lane.
  EXPECT_EQ(clock.slept_us(), (40u + 1000u + 8u * 22u) * 1000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "PLL Lock Captured for SIF Clock Slice\n"));
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Phase1 Complete Seen for SIF SERDES lane\n"), 8u);
  // Gathers the "Done" notices in order. The transmit traces follow the golden slot order, 4 to 7
  // and then 0 to 3.
  Lines notices;
  for (const VtlogRecord& r : vtlog_records())
    if (r.level == VTLOG_NOTICE && r.text.find("Done") != std::string::npos) notices.push_back(r.text);
  Lines expected;
  for (u32 slot : {4, 5, 6, 7})
    expected.push_back(line("Tx Init Done (TX DATASLICE Tx) for lane %u\n", slot));
  for (u32 slot : {0, 1, 2, 3})
    expected.push_back(line("Tx Init Done (TX DATASLICE Rx) for lane %u\n", slot));
  for (u32 slot = 0; slot < 8; ++slot) {
    expected.push_back(line(slot < 4 ? "Rx Init Done (RX DATASLICE Tx) for lane %u\n"
                                     : "Rx Init Done (RX DATASLICE Rx) for lane %u\n",
                            slot));
    expected.push_back(line("KR-DFE Init Done for lane %u\n", slot));
  }
  EXPECT_EQ(notices, expected);
  // The completion notice is the very last trace record, naming the request's ASIC 2.
  EXPECT_EQ(vtlog_records().back().text, "SERDES PROGRAMMING COMPLETED for ASIC 2\n");
}

TEST_F(VnSif, ClockLockEndsTheReadsOrTheyRunOutAndProgrammingGoesOn) {
  const struct {
    unsigned locked_at;  // the read that finds bits 5 to 7 clear; 0: never
    unsigned reads;
  } rows[] = {{1, 1}, {3, 3}, {0, 255}};
  for (const auto& r : rows) {
    fresh_log();
    channel([&](u32 reg, unsigned nth) {
      if (reg == 8) return 0x10u;
      // Until read number locked_at, register 6 cycles through 0x20, 0x40 and 0x80; from then on
      // it answers 0. A locked_at of 0 never clears, so programming gives up after 255 reads with
      // no lock notice and carries on.
      return reg == 6 && (r.locked_at == 0 || nth + 1 < r.locked_at) ? 0x20u << (nth % 3) : 0u;
    });
    EXPECT_EQ(program(), DEV_PORT_OK);
    EXPECT_EQ(reads_of(6), r.reads) << r.locked_at;
    EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "PLL Lock Captured"), r.locked_at ? 1u : 0u) << r.locked_at;
    // All eight slots still get transmit output, and the last call is still lane 9's receive-reset
    // release.
    EXPECT_EQ(count("tev_sif_serdes_channel_control_txOE"), 8u) << "every lane programmed";
    EXPECT_EQ(rendered().back(), "prx 9 0");
  }
}

TEST_F(VnSif, KrDfeNeverDonePollsTwentyFiveTimesAndTurnsTheDfeOnAnyway) {
  // Register 8 answers 0x2B, so phase 1 is never seen; 2000 answers are queued for this case.
  channel([](u32 reg, unsigned) { return reg == 8 ? 0x2Bu : 0u; }, 2000);
  EXPECT_EQ(program(), DEV_PORT_OK);
  EXPECT_EQ(reads_of(8), 8u * 25u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Phase1 Complete status (0x2b)not seen for SIF SERDES lane\n"), 8u);
  EXPECT_FALSE(vtlog_has(VTLOG_NOTICE, "Phase1 Complete Seen"));
  // Added sleep time: 8 lanes × 25 polls × 10 ms = 2000 ms, on top of the 1216 ms base.
  EXPECT_EQ(clock.slept_us(), (40u + 1000u + 8u * 22u + 8u * 25u * 10u) * 1000u) << "10 ms after every poll";
  // Each lane's 25 polls end in the DFE on.
  const Lines got = rendered();
  // Counts "r 8" lines; the line after each lane's 25th poll must be the DFE-on write, and the
  // count then restarts for the next lane.
  for (size_t i = 0, polls = 0; i < got.size(); ++i) {
    if (got[i] == "r 8") ++polls;
    if (polls == 25) {
      ASSERT_LT(i + 1, got.size());
      EXPECT_EQ(got[i + 1], "w 0 0x1820");
      polls = 0;
    }
  }
  EXPECT_EQ(std::count(got.begin(), got.end(), "w 0 0x1820"), 8);
}

TEST_F(VnSif, KrDfePollStopsAtPhaseOne) {
  // The read count is per register across all lanes, so only the first lane sees 0x10, at its
  // third poll. The other seven read 0 for 25 polls each, giving 3 + 175 reads.
  channel([](u32 reg, unsigned nth) { return reg == 8 && nth == 2 ? 0x10u : 0u; });
  EXPECT_EQ(program(), DEV_PORT_OK);
  EXPECT_EQ(reads_of(8), 3u + 7u * 25u) << "the first lane sees phase 1 at its third poll";
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Phase1 Complete Seen"), 1u);
  // The not-seen notice carries the last status read, 0x0 here.
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Phase1 Complete status (0x0)not seen"), 7u);
}

// Steps that fail are traced (or not) and the sequence goes on; the answer
// is the mapped OR of every step.
TEST_F(VnSif, FailingStepsAreTracedAndShowInTheAnswer) {
  const struct {
    const char* op;
    unsigned skip;  // calls of the operation that pass first
    u32 status;
    const char* trace;  // "" for a step without a message
    u32 result;
  } rows[] = {
      {"tev_sif_serdes_channel_select_encode", 0, 0x80,
       "Error:SIF channel select encode failed for ASIC 2, status 128\n", 7},
      {"tev_sif_serdes_channel_select_0", 0, 0x80,
       "Error:SIF channel select encode failed for ASIC 2, status 128\n", 7},
      {"tev_sif_serdes_channel_select_DS", 0, 0x40,
       "Error:SIF channel select  DS failed for ASIC 2, status 64\n", 6},
      {"tev_sif_serdes_channel_select_0", 1, 0x80,
       "Error:SIF channel select0 failed for ASIC 2, status 128\n", 7},
      {"tev_sif_serdes_channel_select_encode", 1, 0x80,
       "Error:SIF channel select encode failed for ASIC 2, status 128\n", 7},
      {"tev_sif_serdes_channel_select_encode", 2, 4, "Error:SIF channel select failed for ASIC 2, status 4\n",
       2},
      {"tev_sif_serdes_channel_control_txOE", 0, 0x80, "", 7},
      {"tev_sif_serdes_channel_control_txOE", 4, 0x80,
       "Error:SIF channel select failed for ASIC 2, status 128\n", 7},
      {"tev_sif_serdes_channel_select_DS", 10, 0x80,
       "Error:SIF channel select DS failed for ASIC 2, status 128\n", 7},
      {"tev_sif_serdes_channel_select_DS", 11, 0x80,
       "Error:SIF channel select DS failed for ASIC 2, status 128\n", 7},
      {"tev_sif_serdes_channel_register_write", 5, 4, "", 2},
      {"tev_sif_serdes_pma_rx_reset", 15, 0x80, "", 7},
  };
  // One clean run sets the call count that every failing run must also reach.
  size_t all = 0;
  {
    EXPECT_EQ(program(), DEV_PORT_OK);
    all = fake_tev::calls().size();
  }
  for (const auto& r : rows) {
    fresh_log();
    // Makes the `skip`+1-th call of the operation answer `status`. In these rows 0x80 answers 7,
    // 0x40 answers 6 and 4 answers 2. The message follows the step the failing call belongs to, so
    // the same operation gives different text at different skips.
    fail(r.op, r.status, r.skip);
    EXPECT_EQ(program(), r.result) << r.op << " " << r.skip;
    EXPECT_EQ(fake_tev::calls().size(), all) << r.op << ": the sequence goes on";
    // An empty trace means no error message of any kind is expected.
    if (*r.trace) {
      EXPECT_EQ(vtlog_count(VTLOG_ERROR, r.trace), 1u) << r.op << " " << r.skip << vtlog_dump();
    } else {
      EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error:"), 0u) << r.op << vtlog_dump();
    }
    EXPECT_EQ(status, kUntouched);
  }
}

TEST_F(VnSif, TableLengthWordsBoundTheWalk) {
  // The table length is a global and is restored at the end. The EXPECTs do not abort, so the
  // restore is always reached.
  const u32 kept = sif_clk_slice_table_size;
  // Only whole entries are walked: two writes, then the lock read. Index 3 skips the three channel
  // selects.
  sif_clk_slice_table_size = 2 * sizeof(sif_reg_entry) + 5;  // two whole entries
  EXPECT_EQ(program(), DEV_PORT_OK);
  Lines got = rendered();
  EXPECT_EQ(Lines(got.begin() + 3, got.begin() + 6), (Lines{"w 0 0xc481", "w 1 0x42f", "r 6"}));
  fresh_log();
  sif_clk_slice_table_size = 5;
  EXPECT_EQ(program(), DEV_PORT_OK);
  EXPECT_EQ(rendered()[3], "r 6") << "shorter than an entry: nothing written";
  fresh_log();
  // A length past the table still writes only its own eight entries before the lock read.
  sif_clk_slice_table_size = 4096;  // longer than the table: its own entries only
  EXPECT_EQ(program(), DEV_PORT_OK);
  EXPECT_EQ(rendered()[3 + 8], "r 6");
  sif_clk_slice_table_size = kept;
}

TEST_F(VnSif, OtherCodesTouchNothing) {
  u8 asic = kAsic;
  dev_port_sif_serdes_req in{0, &asic};
  // These two codes answer OK but make no driver call and leave no trace.
  for (u32 code : {DEV_PORT_CMD_SIF_SPEED, DEV_PORT_CMD_SIF_SEQ}) {
    EXPECT_EQ(run(code, &in), DEV_PORT_OK) << code;
    EXPECT_EQ(status, kUntouched);
  }
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_TRUE(vtlog_records().empty());
  // The register display and the common supervision's codes are not served.
  for (u32 code : {176u, 0u, 9u, 11u, 14u, 15u, 16u, 194u}) {
    vtlog_clear();
    EXPECT_EQ(run(code, &in), DEV_PORT_BAD_ARGUMENT) << code;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev_port_sif_command: un-supported command")) << code;
    EXPECT_EQ(status, kUntouched);
  }
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(VnSif, Command7WithoutAnAsicOrInputIsRefused) {
  // A null ASIC pointer, null input, null object and null request are each refused before any
  // driver call.
  EXPECT_EQ(program(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Error:dev_port_sif_command: invalid parameter, serdes update arg paramater invalid"));
  EXPECT_EQ(run(DEV_PORT_CMD_SIF_SERDES_CONFIG, nullptr), DEV_PORT_BAD_ARGUMENT);
  dev_port_cmd_req req{DEV_PORT_CMD_SIF_SERDES_CONFIG, nullptr, nullptr};
  EXPECT_EQ(dev_port_sif_command(nullptr, &req), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_sif_command(sif, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_EQ(status, kUntouched);
}

// ---------------------------------------------------------------------------
// Hard reset

Lines hard_reset_lines(u32 value) {
  Lines g;
  // Every one of the 24 transmit PMA resets, then every receive reset, is written with `value`.
  // The SLI hand-over is then cleared and the macro is cycled.
  for (u32 ch = 0; ch < 24; ++ch) g.push_back(line("ptx %u %u", ch, value));
  for (u32 ch = 0; ch < 24; ++ch) g.push_back(line("prx %u %u", ch, value));
  g.insert(g.end(), {"sli 0", "grstb 1", "pwrd 1", "grstb 0", "pwrd 0", "grstb 1"});
  return g;
}

TEST_F(VnSif, HardResetHoldsEveryPmaAndCyclesTheMacro) {
  // kHandle1 resolves to ASIC 1 in every call, with no trace and no sleep.
  EXPECT_EQ(dev_asic_sif_mac_hard_reset(kHandle1, 1), DEV_PORT_OK);
  EXPECT_EQ(rendered(), hard_reset_lines(1));
  for (const fake_tev::call& c : fake_tev::calls()) EXPECT_EQ(c.args[0], 1u) << c.name;
  EXPECT_TRUE(vtlog_records().empty());
  EXPECT_EQ(clock.sleeps(), 0u);
}

TEST_F(VnSif, HardResetRunsEveryStepAndAnswersTheLast) {
  const struct {
    const char* op;
    unsigned skip;
    u32 status;
    const char* trace;
    u32 result;
  } rows[] = {
      {"tev_sif_serdes_macro_control_grstb", 0, 0x80,
       "Error:SIF macro control active low reset failed for ASIC 0, status 128\n", 0},
      {"tev_sif_serdes_pma_tx_reset", 3, 4, "Error:SIF Tx mac hard reset failed for ASIC 0, status 4\n", 0},
      {"tev_sif_serdes_pma_rx_reset", 23, 4, "Error:SIF Rx mac hard reset failed for ASIC 0, status 4\n", 0},
      {"tev_sif_control_sli_to_serdes", 0, 0x80,
       "Error:SIF SifControl_selSliToSerdes clear failed for ASIC 0, status 128\n", 0},
      {"tev_sif_serdes_macro_control_macropwrd", 1, 0x40,
       "Error:SIF macro control powerdown failed for ASIC 0, status 64\n", 0},
      {"tev_sif_serdes_macro_control_grstb", 1, 0x80,
       "Error:SIF macro control active low reset failed for ASIC 0, status 128\n", 0},
      {"tev_sif_serdes_macro_control_grstb", 2, 0x40,
       "Error:SIF macro control active low reset set failed for ASIC 0, status 64\n", DEV_PORT_ACCESS_FLAG},
  };
  // After any single failure every step still runs. Only a failing last grstb write changes the
  // answer, to DEV_PORT_ACCESS_FLAG.
  for (const auto& r : rows) {
    fresh_log();
    fail(r.op, r.status, r.skip);
    EXPECT_EQ(dev_asic_sif_mac_hard_reset(kHandle0, 0), r.result) << r.op << " " << r.skip;
    EXPECT_EQ(rendered(), hard_reset_lines(0)) << r.op << ": every step runs";
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, r.trace), 1u) << r.op << vtlog_dump();
  }
  fresh_log();
  // An unknown handle is answered with the lookup error and no driver call.
  EXPECT_EQ(dev_asic_sif_mac_hard_reset(0x1234, 1), u32{DEV_PORT_ASIC_LOOKUP});
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(VnSif, TheCommonHardResetReachesThisOne) {
  u32 handles[2] = {kHandle0, kHandle1};
  // The common entry looks up the handle by ASIC index, so index 1 reaches kHandle1. The global is
  // cleared again before the checks.
  asic_handle = handles;
  fail("tev_sif_serdes_macro_control_grstb", 0x80, 2);
  // Failing the final grstb makes the trace report status 7, while the common call itself returns
  // 0.
  EXPECT_EQ(zmra_serdes_sif_hard_reset(1), 0);
  asic_handle = nullptr;
  EXPECT_EQ(rendered(), hard_reset_lines(1));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to SIF hard reset for asic 1 status 7"));
}

}  // namespace

// Duplex change of a running NIF port: the order of what it turns off, writes
// and restores, the idle wait of the MAC-buffer slice with its reset when the
// slice stays busy, the saved values, the traced failures and the refusals.
#include <algorithm>
#include <map>
#include <string>

#include "ports/ports_fixture.h"

namespace {

constexpr u32 kPort = 17;  // virtual port 1 of its slice
// kSlice and kFifo go straight to the routine. The expected "slice=5" step and the hi-start nibble
// at bits 20 to 23 follow from kSlice.
constexpr u32 kSlice = 5;
constexpr u32 kFifo = 9;
constexpr u32 kCore = 3;
// Bits 15 to 18 form the mask 0x78000 used in the idle-wait table.
constexpr u32 kTxRdBusy1 = 1u << 15;  // one of bits 15 to 18 of NifTxRdCtlStatus1's first word
// This is bit 25 of NifTxRdCtlStatus2's word. Since its complement reads as idle, it is the only
// bit of that word the wait treats as busy.
constexpr u32 kTxRdBusy2 = 1u << 25;

// A group of bits of a field, watched for changes.
struct watched {
  const char* name;
  kel_field_ref field;
  u32 entry;
  u32 first_bit;  // within the field
  u32 width;
};

// Replays the simulator write log over a snapshot of every watched word, so each test can compare
// the order of field changes that the duplex change makes.
class NifDuplex : public Ports {
 protected:
  // The port as it runs before the change: everything the change turns off is
  // on (with distinct pause modes), the fragment sizes those of the duplex it has.
  static void running(u32 duplex, u32 receive = 1, u32 fill = 1) {
    put(fld::NifAutoNegControl_swDuplexMode, duplex, kPort);
    put(fld::NifPauseControl_rxPauseReactionMode, 2, kPort);
    put(fld::NifPauseControl_txPauseGeneratorMode, 3, kPort);
    put(fld::NifOamControlStatus_enableRxOamProcessing, 1, kPort);
    put(fld::NifOamControlStatus_enableTxOamGeneration, 1, kPort);
    put(fld::NifMacControl_lpiModeEn, 1, kPort);
    put(fld::NifMacControl_receiveEn, receive, kPort);
    put(fld::EpfInfo_fillEn, fill, kFifo);
    // The threshold holds one 4-bit value per slice, and slice 5 is bits 20 to 23. Full duplex
    // stores 2 << 20 = 0x200000, and u64 keeps the shift in 64 bits.
    put(fld::NifMacBufHiStartThresh_HiStartThresh, u64{duplex ? 2u : 3u} << (4 * kSlice));
    put(fld::NifPreemptionFragControl_minFragSizeTx, duplex ? 0 : 24, kPort);
    put(fld::NifPreemptionFragControl_maxFragSizeTx, duplex ? 0 : 2, kPort);
  }

  // When one write changes several watched values, they are reported in this list's order.
  static std::vector<watched> places() {
    return {
        {"duplex", fld::NifAutoNegControl_swDuplexMode, kPort, 0, 1},
        {"rx-pause", fld::NifPauseControl_rxPauseReactionMode, kPort, 0, 2},
        {"tx-pause", fld::NifPauseControl_txPauseGeneratorMode, kPort, 0, 2},
        {"rx-oam", fld::NifOamControlStatus_enableRxOamProcessing, kPort, 0, 1},
        {"tx-oam", fld::NifOamControlStatus_enableTxOamGeneration, kPort, 0, 1},
        {"lpi", fld::NifMacControl_lpiModeEn, kPort, 0, 1},
        {"receive", fld::NifMacControl_receiveEn, kPort, 0, 1},
        {"fill", fld::EpfInfo_fillEn, kFifo, 0, 1},
        {"slice", fld::NifMacBufDbgStatusControl_Slice, 0, 0, 4},
        {"vport", fld::NifMacBufDbgStatusControl_Vport, 0, 0, 3},
        {"hi-start", fld::NifMacBufHiStartThresh_HiStartThresh, 0, 4 * kSlice, 4},
        {"min-frag", fld::NifPreemptionFragControl_minFragSizeTx, kPort, 0, 7},
        {"max-frag", fld::NifPreemptionFragControl_maxFragSizeTx, kPort, 0, 7},
        {"reset", fld::NifPortResetControl_portReset, 0, kPort, 1},
    };
  }
  // Address and bit of bit b of a field.
  static std::pair<u32, u32> bit_of(const watched& w, u32 b) {
    // p counts from the field's start bit, and words run downward from word_offset. So p 40 lands
    // in word word_offset - 1 at bit 8, and p 28 lands in word word_offset at bit 28.
    const field_desc& d = geometry(w.field.reg).fields[w.field.index];
    const u32 p = d.sbp + w.first_bit + b;
    return {addr(w.field.reg, 0, 0, w.entry) + 4 * (d.word_offset - p / 32), p % 32};
  }
  static u32 value_in(const watched& w, const std::map<u32, u32>& words) {
    // Builds the value bit by bit from the given words. A word not in the map is read from the
    // simulator instead.
    u32 v = 0;
    for (u32 b = 0; b < w.width; ++b) {
      const auto [a, bit] = bit_of(w, b);
      const auto it = words.find(a);
      const u32 word = it == words.end() ? zemsim_test::peek(a) : it->second;
      v |= (word >> bit & 1u) << b;
    }
    return v;
  }

  // Starts watching: the words as they are now.
  void watch_changes() {
    // Must run after the port is set up and before the call, so start_ holds the pre-change words.
    // watch() then clears the log that changes() replays.
    start_.clear();
    for (const watched& w : places())
      for (u32 b = 0; b < w.width; ++b) {
        const u32 a = bit_of(w, b).first;
        start_[a] = zemsim_test::peek(a);
      }
    watch();
  }
  // Each change of a watched value made by the logged writes, in order, as "name=value".
  std::vector<std::string> changes() const {
    // Applies the logged writes in order to a copy of the snapshot, skipping writes to unwatched
    // addresses. A write that changes no watched value, such as one restoring what was already
    // there, adds nothing.
    std::map<u32, u32> words = start_;
    std::vector<std::string> out;
    for (const ZemsimAccess& a : zemsim_test::logged_writes()) {
      if (!words.count(a.address)) continue;
      std::map<u32, u32> after = words;
      after[a.address] = a.value;
      for (const watched& w : places()) {
        const u32 before = value_in(w, words), now = value_in(w, after);
        if (before != now) out.push_back(std::string(w.name) + "=" + std::to_string(now));
      }
      words = after;
    }
    return out;
  }
  // Each idle-wait poll reads NifTxRdCtlStatus1 once, so its read count is the poll count.
  static unsigned polls() { return kelfault::calls("asic_reg_read", reg::NifTxRdCtlStatus1); }

  // Calls the routine with core 3, slice 5 and FIFO 9 fixed, passing the new duplex through a
  // pointer.
  tev_status change(u32 duplex, u32 port = kPort) {
    u32 value = duplex;
    return tev_nif_autoneg_duplex_change_routine(0, kCore, 0, port, kSlice, kFifo, &value, 1, 0);
  }

  // Maps each address to its word as it was when watch_changes ran.
  std::map<u32, u32> start_;
};

using steps = std::vector<std::string>;

// Expects this order: pause, OAM, LPI, receive and fill turned off; slice 5 and virtual port 1
// selected; the duplex, its threshold and fragment sizes written; then the restores, with fill
// before receive.
TEST_F(NifDuplex, QuiescesWritesTheDuplexAndRestoresInOrder) {
  const struct {
    const char* what;
    u32 from, to;
    steps expected;
  } rows[] = {
      {"half to full", 0, 1, {"rx-pause=0", "tx-pause=0", "rx-oam=0",   "tx-oam=0",   "lpi=0",
                              "receive=0",  "fill=0",     "slice=5",    "vport=1",    "duplex=1",
                              "hi-start=2", "min-frag=0", "max-frag=0", "rx-pause=2", "tx-pause=3",
                              "rx-oam=1",   "tx-oam=1",   "lpi=1",      "fill=1",     "receive=1"}},
      {"full to half", 1, 0, {"rx-pause=0", "tx-pause=0",  "rx-oam=0",   "tx-oam=0",   "lpi=0",
                              "receive=0",  "fill=0",      "slice=5",    "vport=1",    "duplex=0",
                              "hi-start=3", "min-frag=24", "max-frag=2", "rx-pause=2", "tx-pause=3",
                              "rx-oam=1",   "tx-oam=1",    "lpi=1",      "fill=1",     "receive=1"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    vtlog_clear();
    running(row.from);
    watch_changes();
    const u64 slept = clock.slept_us();
    EXPECT_EQ(change(row.to), ERR_ASIC_SW_OK);
    EXPECT_EQ(changes(), row.expected);
    // With the slice idle at the first poll, the whole change sleeps 300 µs.
    EXPECT_EQ(clock.slept_us() - slept, 300u);
    EXPECT_EQ(polls(), 1u);
    EXPECT_EQ(vtlog_count(VTLOG_ANY, "Failed"), 0u) << vtlog_dump();
  }
}

// Asking for the duplex the port already has gives one read of the control entry, no write, and
// one notice naming both values.
TEST_F(NifDuplex, SameDuplexReadsOnceAndWritesNothing) {
  for (u32 duplex : {0u, 1u}) {
    SCOPED_TRACE(duplex);
    running(duplex);
    vtlog_clear();
    watch();
    EXPECT_EQ(change(duplex), ERR_ASIC_SW_OK);
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifAutoNegControl), 1u);
    EXPECT_EQ(writes_logged(), 0u);
    const std::string notice =
        "No duplex change value: " + std::to_string(duplex) + " new_val: " + std::to_string(duplex);
    EXPECT_EQ(vtlog_count(VTLOG_NOTICE, notice), 1u) << vtlog_dump();
  }
}

TEST_F(NifDuplex, SliceIdleWaitAndResetOfAPortThatStaysBusy) {
  // kNever keeps a hook busy for every poll.
  constexpr u32 kNever = 0xFFFFFFFF;
  const struct {
    const char* what;
    u32 busy1, busy2;  // status words while busy
    u32 busy_polls;    // polls that find the slice busy
    unsigned polls;
    bool reset;
  } rows[] = {
      {"idle at once", kTxRdBusy1, 0, 0, 1, false},
      {"bits outside the busy masks", ~0x78000u, ~kTxRdBusy2, kNever, 1, false},
      {"idle at the third poll", kTxRdBusy1, 0, 2, 3, false},
      {"status 2 busy until the last tested poll", 0, kTxRdBusy2, 999, 1000, false},
      {"never idle: one more poll, then a reset", 0x40000, kTxRdBusy2, kNever, 1001, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    running(0);
    u32 reads = 0;
    const u32 s1 = addr(reg::NifTxRdCtlStatus1), s2 = addr(reg::NifTxRdCtlStatus2);
    // The hooks return busy words for the first busy_polls polls. Only the status-1 hook counts
    // reads, so the status-2 hook relies on status 1 being read first in each poll.
    zemsim_test::on_read(s1, [&](u32, u32 v) { return ++reads <= row.busy_polls ? row.busy1 : v; });
    zemsim_test::on_read(s2, [&](u32, u32 v) { return reads <= row.busy_polls ? row.busy2 : v; });
    watch_changes();
    EXPECT_EQ(change(1), ERR_ASIC_SW_OK);
    EXPECT_EQ(polls(), row.polls);
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifTxRdCtlStatus2), row.polls);
    // Each poll writes both the slice and the virtual-port selection, so there are two field
    // writes per poll.
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifMacBufDbgStatusControl), 2 * row.polls);
    const steps got = changes();
    const steps pulse{"reset=1", "reset=0"};
    // The reset shows as a pair of consecutive changes, 1 then 0.
    const auto at = std::search(got.begin(), got.end(), pulse.begin(), pulse.end());
    EXPECT_EQ(at != got.end(), row.reset);
    if (row.reset) {
      // The pulse comes after the selection and before the duplex; the rest is done.
      EXPECT_EQ(std::count(got.begin(), got.end(), "reset=1"), 1);
      EXPECT_LT(std::find(got.begin(), got.end(), "vport=1"), at);
      EXPECT_GT(std::find(got.begin(), got.end(), "duplex=1"), at);
    }
    // With or without the reset, the change finishes: the duplex is written, and receive and fill
    // come back on.
    EXPECT_EQ(get(fld::NifAutoNegControl_swDuplexMode, kPort), 1u);
    EXPECT_EQ(get(fld::NifMacControl_receiveEn, kPort), 1u);
    EXPECT_EQ(get(fld::EpfInfo_fillEn, kFifo), 1u);
  }
}

// Checks the virtual port written to NifMacBufDbgStatusControl for each port; 53 is the highest
// port accepted.
TEST_F(NifDuplex, VirtualPortOfEachPort) {
  const struct {
    u32 port, vport;
  } rows[] = {{0, 0},  {1, 4},  {2, 5},  {3, 6},  {12, 0}, {15, 6}, {16, 0},
              {19, 3}, {39, 3}, {40, 0}, {43, 6}, {47, 6}, {48, 7}, {53, 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.port);
    zemsim_test::reset();
    // The stored value differs in bit 0, so a matching result proves the routine wrote it.
    put(fld::NifMacBufDbgStatusControl_Vport, row.vport ^ 1);
    EXPECT_EQ(change(1, row.port), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifMacBufDbgStatusControl_Vport), row.vport);
    EXPECT_EQ(get(fld::NifAutoNegControl_swDuplexMode, row.port), 1u);
  }
}

TEST_F(NifDuplex, SavedValuesComeBackAsRead) {
  // Receive, fill, tx pause and tx OAM start off, so turning them off and restoring them changes
  // nothing and they never appear. rx pause comes back as 1, the value read, rather than being
  // forced on.
  running(1, /*receive=*/0, /*fill=*/0);
  put(fld::NifPauseControl_rxPauseReactionMode, 1, kPort);
  put(fld::NifPauseControl_txPauseGeneratorMode, 0, kPort);
  put(fld::NifOamControlStatus_enableTxOamGeneration, 0, kPort);
  watch_changes();
  EXPECT_EQ(change(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(changes(), (steps{"rx-pause=0", "rx-oam=0", "lpi=0", "slice=5", "vport=1", "duplex=0",
                              "hi-start=3", "min-frag=24", "max-frag=2", "rx-pause=1", "rx-oam=1", "lpi=1"}));
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, kPort), 0u);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, kFifo), 0u);
  EXPECT_EQ(get(fld::NifPauseControl_txPauseGeneratorMode, kPort), 0u);
}

// Each row fails one access; the routine traces the failure and goes on. Only failures of the
// final fill and receive restores become the return status.
TEST_F(NifDuplex, FailuresAreTracedAndOnlyTheLastRestoresAreReported) {
  constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
  // The threshold traces name port 5, the slice argument, where the others name 17. A failed
  // duplex write leaves the duplex at 0 and also produces the threshold trace.
  const std::string port = "for port 17 asic 0 core 3 ";
  const struct {
    const char* what;
    const char* op;
    u16 reg;
    unsigned nth;
    tev_status result;
    std::vector<std::string> errors;  // error traces, in order
    u32 duplex_after;
  } rows[] = {
      {"rx pause turn-off",
       "asic_reg_write",
       reg::NifPauseControl,
       1,
       ERR_ASIC_SW_OK,
       {"rxPauseReactionMode: write Failed " + port + "rc 2, "},
       1},
      {"tx pause save",
       "asic_reg_read",
       reg::NifPauseControl,
       2,
       ERR_ASIC_SW_OK,
       {"txPauseGeneratorMode: write Failed " + port + "rc 2, "},
       1},
      {"fill save",
       "asic_reg_field_read",
       reg::EpfInfo,
       1,
       ERR_ASIC_SW_OK,
       {"EpfInfo[0][contextNum].fillEn: write Failed " + port + "context_id: 9 rc " + std::to_string(kHw) +
        ", "},
       1},
      {"duplex write",
       "asic_reg_write",
       reg::NifAutoNegControl,
       1,
       ERR_ASIC_SW_OK,
       {"autoneg duplex change routine: set autoneg duplex mode Failed " + port + "rc 2, ",
        "duplex change routine: NifMacBufHiStartThreshFailed for port 5 serdes 0 core 3"},
       0},
      {"high start threshold",
       "asic_reg_field_write",
       reg::NifMacBufHiStartThresh,
       1,
       ERR_ASIC_SW_OK,
       {"duplex change routine: NifMacBufHiStartThreshFailed for port 5 serdes 0 core 3"},
       1},
      {"fill restore",
       "asic_reg_field_write",
       reg::EpfInfo,
       2,
       kHw,
       {"EpfInfo[0][contextNum].fillEn: write Failed " + port + "context_id: 9 rc " + std::to_string(kHw) +
        ", "},
       1},
      {"receive restore", "asic_reg_field_write", reg::NifMacControl, 4, kHw, {}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    vtlog_clear();
    running(0);
    watch();
    kelfault::fail_nth(row.op, row.reg, row.nth, kHw);
    EXPECT_EQ(change(1), row.result);
    std::vector<std::string> errors;
    for (const VtlogRecord& r : vtlog_records())
      if (r.level == VTLOG_ERROR) errors.push_back(r.text);
    EXPECT_EQ(errors, row.errors);
    // The change ran to its end: the last restores were made.
    EXPECT_EQ(get(fld::NifAutoNegControl_swDuplexMode, kPort), row.duplex_after);
    // Every row makes four receive field writes and two fill writes, which shows the routine ran
    // to its end.
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifMacControl), 4u);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::EpfInfo), 2u);
  }
}

// A null duplex and ports 54 and above are refused before any simulator access.
TEST_F(NifDuplex, RefusesANullDuplexAndPortsPastTheTable) {
  running(0);
  watch();
  EXPECT_EQ(tev_nif_autoneg_duplex_change_routine(0, 0, 0, kPort, kSlice, kFifo, nullptr, 1, 0),
            ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(change(1, 54), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(change(1, 0xFFFFFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

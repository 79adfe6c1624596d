// Stack-interface sequencing and the lane primitives over fake SIF objects
// and the host's FEC objects placed in the set-up's tables.
#include <string>
#include <vector>

#include "platformapi_test.h"
#include "sif_fixture.h"
#include "sif_kit.h"

namespace {

using codes_t = std::vector<u32>;

// Each row holds four SIF entries and the platform has two ASICs, so in these tests row r belongs
// to ASIC r / 2.
class SifSequence : public SifTest {
 protected:
  void SetUp() override {
    SifTest::SetUp();
    stack_board::board().racs = stack_board::board().racs_in_serdes = 1;  // four SIF ports a row
    platformapi_test_set_asic_count(2);
  }
  // Gives the code of every recorded command in sending order, so a test can compare a whole
  // sequence at once, with codes repeated per entry.
  static codes_t codes() {
    codes_t out;
    for (const sif_command& c : sent()) out.push_back(c.code);
    return out;
  }
  // An ostrel board whose stacking lanes run at high speed.
  static void high_speed() {
    stack_board::board().ostrel = 1;
    pardo_test_set_monvar("STACK_HIGH_SPEED", "1");
  }
};

// Builds a run of n identical codes, one for each port-direction in the tables below.
codes_t repeat(u32 code, size_t n) { return codes_t(n, code); }
// Concatenates the parts in the order the commands are expected to be sent.
codes_t join(std::initializer_list<codes_t> parts) {
  codes_t out;
  for (const codes_t& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Flag 0x100 sends one SIF_SEQ per port-direction, eight for a row of four ports. Flag 0x101 sends
// three rounds of eight (code 30, then 12, then 13) and advances the virtual clock by 175000 µs,
// so the wait is checked without sleeping.
TEST_F(SifSequence, SequenceFormsByTheModeFlag) {
  place(4, 4, 0);
  // (flags, commands sent to the row's eight port-directions, virtual wait)
  const struct {
    u32 flags;
    codes_t codes;
    u64 wait_us;
  } rows[] = {
      {0x100, repeat(DEV_PORT_CMD_SIF_SEQ, 8), 0},
      {0x101, join({repeat(30, 8), repeat(12, 8), repeat(13, 8)}), 175000},
  };
  for (const auto& r : rows) {
    // Clears the recorded commands before each row, so codes() sees only this row's sequence.
    forget();
    EXPECT_EQ(zmra_serdes_sif_set_global_flags(r.flags), 0);
    const u64 before = clock.now();
    EXPECT_EQ(zmra_sif_serdes_seq_apply(1, 3, 0, 4, 1, 1), 0) << r.flags;
    EXPECT_EQ(codes(), r.codes) << r.flags;
    EXPECT_EQ(clock.now() - before, r.wait_us);
    for (const sif_command& c : sent()) EXPECT_TRUE(c.index >= 12 && c.index < 16) << "row 3";
  }
  // Row 3 maps to ASIC 3 / 2 = 1 by integer division, so handle slot 1 is the one the platform
  // fills.
  EXPECT_EQ(asic_handle[1], PLATFORM_ASIC_HANDLE_BASE + 1) << "the platform is asked for ASIC row / 2";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "class(ZMSRD_ASICCLASS_PORTASIC) ver(16) #(3) port-#(0); SerDes: "
                           "event(ZMSRD_EVENT_POST_SERDES_INIT) app(ZMSRD_APPLIF_SIF_LCLSTK_PASIC) "
                           "macro/type(ZMSRD_SMACAPP_SIF)"));
  // Values that the trace has no names for print as empty brackets; only the trace is checked
  // here, not the result.
  vtlog_clear();
  zmra_sif_serdes_seq_apply(3, 0, 0, 21, 2, 7);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "class() ver(16) #(0) port-#(0); SerDes: event() app() macro/type()"));
}

// In each row only entry 2 answers status 4 to one command, and every other answer is OK. The
// result shows which callers take 4 as done (0) and which take it as a failure (-1).
TEST_F(SifSequence, StatusFourCountsAsDoneForSomeCommands) {
  // (operation, command answering 4, result)
  const struct {
    const char* what;
    u32 flags;
    u32 code;
    s32 result;
    s32 (*run)();
  } rows[] = {
      {"plain", 0, DEV_PORT_CMD_SIF_SEQ, -1, [] { return zmra_sif_serdes_seq_apply(1, 0, 0, 0, 1, 1); }},
      {"rx sync", 1, DEV_PORT_CMD_START_SERDES_RX_SYNC, 0,
       [] { return zmra_sif_serdes_seq_apply(1, 0, 0, 0, 1, 1); }},
      {"nowait", 1, DEV_PORT_CMD_START_SERDES_NOWAIT_SYNC, -1,
       [] { return zmra_sif_serdes_seq_apply(1, 0, 0, 0, 1, 1); }},
      {"ready", 1, DEV_PORT_CMD_CHK_SERDES_TXRXRDY, 0,
       [] { return zmra_sif_serdes_seq_apply(1, 0, 0, 0, 1, 1); }},
      {"reset", 0, DEV_PORT_CMD_SIF_RESET, -1, [] { return zmra_sif_serdes_reset_serdes(0, 1); }},
      {"to core", 0, DEV_PORT_CMD_SIF_TX_TO_CORE, 0, [] { return zmra_sif_serdes_set_to_core(0); }},
  };
  place(1, 4, 0);
  for (const auto& r : rows) {
    forget();
    zmra_serdes_sif_set_global_flags(r.flags);
    answer_sif(r.code, 4, 2);
    EXPECT_EQ(r.run(), r.result) << r.what;
    // Checks that the command was really sent, so a result of 0 cannot come from the command being
    // skipped.
    EXPECT_FALSE(sent(r.code).empty()) << r.what;
  }
  // The reset sends its value to every port; the loop goes on past a failure.
  forget();
  // Entry 0 fails the reset with 2, yet entries 1 to 3 still get it and the result is -1.
  answer_sif(DEV_PORT_CMD_SIF_RESET, 2, 0);
  EXPECT_EQ(zmra_sif_serdes_reset_serdes(0, 1), -1);
  EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_RESET), (codes_t{0, 1, 2, 3}));
}

// With two rows of four entries, the first direction's lane list yields alternating commands to
// entries 6 and 3: two rounds of code 14, then one of code 13, all with direction 0. The second
// direction's list yields no command, and the virtual clock moves by 131000 µs.
TEST_F(SifSequence, CableUpdateWalksTheListedLanes) {
  place(2, 4, 0);
  const u32 east[] = {1, 2, 0, 3, 0xDEADBEEF, 0};
  const u32 none[] = {0xDEADBEEF, 0};
  bsp_sif_cable_si_update cable{{east, none}};
  stack_board::board().cable_updates[0] = &cable;
  // These are non-null table pointers, one per direction; a null one drops its direction, as the
  // next part shows.
  const int table0 = 0, table1 = 0;
  const void* tables[2] = {&table0, &table1};
  EXPECT_EQ(zmra_sif_serdes_update_serdes(0, 0, tables), 0);
  EXPECT_EQ(sent(), (std::vector<sif_command>{
                        {6, 14, 0}, {3, 14, 0}, {6, 14, 0}, {3, 14, 0}, {6, 13, 0}, {3, 13, 0}}));
  EXPECT_EQ(clock.now(), 131000u);
  // A direction without its table is left out; a failed start stops the update.
  tables[0] = nullptr;
  // Now only direction 1 has a table and both directions list the same lanes, so every command
  // sent must carry direction 1.
  cable.lanes[1] = east;
  forget();
  EXPECT_EQ(zmra_sif_serdes_update_serdes(0, 0, tables), 0);
  for (const sif_command& c : sent()) EXPECT_EQ(c.direction, 1u);
  tables[0] = &table0;
  // Entry 3 fails the update start with 2, so the update returns -1 and the trace names direction
  // 0 and lane 3.
  answer_sif(DEV_PORT_CMD_SIF_UPDATE, 2, 3);
  EXPECT_EQ(zmra_sif_serdes_update_serdes(0, 0, tables), -1);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:update sif serdes start failed for direction=0 asic=0 lane=3"));
  // Stack port 2: no entry.
  EXPECT_EQ(zmra_sif_serdes_update_serdes(0, 2, tables), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:zmra_sif_serdes update: stack=2 not supported"));
  // A null table array is refused with -1 as well.
  EXPECT_EQ(zmra_sif_serdes_update_serdes(0, 0, nullptr), -1);
}

// Three FECs per row make FEC objects 0 to 5, with FEC i on ASIC i / 3. ASIC 1's sync and receive
// reset reach FECs 3 to 5 (commands 4 and 9), and ASIC 0's transmit reset reaches FECs 0 to 2
// (command 8).
TEST_F(SifSequence, FecOperationsOfAnAsic) {
  place(2, 4, 3);
  zmra_serdes_sif_sync_all_fec(1);
  zmra_serdes_sif_rxreset_fec_per_asic(1, 1);
  zmra_serdes_sif_txreset_fec_per_asic(0, 0);
  const std::vector<fec_host::command_call> want = {{3, 4, 0}, {4, 4, 0}, {5, 4, 0}, {3, 9, 0}, {4, 9, 0},
                                                    {5, 9, 0}, {0, 8, 0}, {1, 8, 0}, {2, 8, 0}};
  EXPECT_EQ(fec_host::commands(), want);
  fec_host::reset();
  // Placing with no FECs leaves dev_fec null, so the sync sends nothing.
  place(2, 4, 0);  // no FEC objects
  zmra_serdes_sif_sync_all_fec(0);
  EXPECT_TRUE(fec_host::commands().empty());
}

// With 24 entries a row, row 1 spans entries 24 to 47. For port 1, bit 11 reaches entry 36 and bit
// 0 reaches entry 47, so row positions 12 to 23 are walked from the highest bit down. For port 2,
// bit 11 reaches entry 24. A mask with bit 12 set tunes entries 24 to 35 but reports only 0xFFF.
TEST_F(SifSequence, LaneWindowsOfASide) {
  stack_board::board().racs = 6;  // n 24, r 6
  place(2, 24, 0);
  // (port, mask, dev_sif entries tuned)
  const struct {
    u32 port, mask;
    codes_t tuned;
  } rows[] = {
      {1, 0x800, {36}},
      {1, 0x001, {47}},
      {2, 0x800, {24}},
      {1, 0x1FFF, {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}},
  };
  for (const auto& r : rows) {
    forget();
    u32 tuned = 0;
    EXPECT_EQ(zmra_serdes_sif_tune_lanes(1, r.port, r.mask, nullptr, &tuned), 0u);
    EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_TUNE), r.tuned) << r.mask;
    EXPECT_EQ(tuned, r.mask & 0xFFF);
  }
  // Lanes whose FEC side is in sync are skipped: flag 0 (east FEC 0) covers row positions 12 to 15.
  forget();
  // Flag 0 set skips port 1's bits 11 to 8 (positions 12 to 15), so entries 16 to 23 are tuned and
  // the tuned mask is 0x0FF. Entry 20 fails with 2, and that status is returned.
  const u8 syncok[6] = {1, 0, 0, 0, 0, 0};
  u32 tuned = 0;
  answer_sif(DEV_PORT_CMD_SIF_TUNE, 2, 20);
  EXPECT_EQ(zmra_serdes_sif_tune_lanes(0, 1, 0xFFF, syncok, &tuned), 2u) << "the last failure";
  EXPECT_EQ(tuned, 0x0FFu);
  EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_TUNE), (codes_t{16, 17, 18, 19, 20, 21, 22, 23}));
  // A null tuned pointer is accepted and gives the same status.
  EXPECT_EQ(zmra_serdes_sif_tune_lanes(0, 1, 0xFFF, syncok, nullptr), 2u);
}

// Row 0's east half is entries 12 to 23. All link words read 0 except the first `up` of them. With
// 4 of the 12 up, nothing is retuned and the mask is 0; with 3 up, the full 0xFFF mask is asked
// for.
TEST_F(SifSequence, NeedToRetuneByLanesDown) {
  stack_board::board().racs = 6;
  place(1, 24, 0);
  // (lanes of the east half up, result, mask)
  const struct {
    u32 up;
    bool retune;
    u32 mask;
  } rows[] = {{4, false, 0}, {3, true, 0xFFF}};
  for (const auto& r : rows) {
    forget();
    word_of(~0u, DEV_PORT_CMD_SIF_LINK, 0);
    for (u32 i = 0; i < r.up; ++i) word_of(12 + i, DEV_PORT_CMD_SIF_LINK, 1);
    // The mask starts at 77 to show that it is overwritten even when the answer is 0.
    u32 mask = 77, aligned = 0;
    EXPECT_EQ(zmra_serdes_sif_need_retune(0, 1, &mask, &aligned), r.retune) << r.up;
    EXPECT_EQ(mask, r.mask);
    EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_LINK).front(), 12u) << "the east half";
  }
  // Null outputs give false.
  EXPECT_FALSE(zmra_serdes_sif_need_retune(0, 1, nullptr, nullptr));
}

// On a high-speed board the link state comes from the FECs. Each FEC's link bits fill one byte of
// aligned, FEC 0 lowest, so 0x0F, 0x0F and 0x07 give 0x070F0F.
TEST_F(SifSequence, HighSpeedMeasuresFromTheFecs) {
  high_speed();
  place(1, 24, 3);
  fec_host::set_link(0, 0x0F);
  fec_host::set_link(1, 0x0F);
  fec_host::set_link(2, 0x07);
  u32 mask = 0, aligned = 0;
  EXPECT_TRUE(zmra_serdes_sif_need_retune(0, 1, &mask, &aligned));
  EXPECT_EQ(mask, 0x00Fu);
  EXPECT_EQ(aligned, 0x070F0Fu);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "linked_align is 0xff0"));
  EXPECT_FALSE(zmra_serdes_sif_fec_chan_ready(0, 1, &mask)) << "every channel ready";
  EXPECT_EQ(mask, 0u);
  // FEC 1 ready only on its west side makes the check true and sets mask bits 4 to 7, giving
  // 0x0F0.
  fec_host::set_ready(1, 2);  // FEC 1: west only
  EXPECT_TRUE(zmra_serdes_sif_fec_chan_ready(0, 1, &mask));
  EXPECT_EQ(mask, 0x0F0u);
  // Without FEC objects the check is false and clears a mask that held 5.
  place(1, 24, 0);
  mask = 5;
  EXPECT_FALSE(zmra_serdes_sif_fec_chan_ready(0, 1, &mask)) << "no FEC objects";
  EXPECT_EQ(mask, 0u);
}

// Entry 3 reports tune status 3, which is traced as no signal; after the two status reads (code
// 11) nothing more is sent.
TEST_F(SifSequence, GroupRetuneStopsWhereALaneHasNoSignal) {
  place(1, 4, 0);  // n 4, r 1: the east half is entries 2 and 3
  word_of(3, DEV_PORT_CMD_SIF_TUNE_STATUS, 3);
  zmra_serdes_sif_exec_retune(0, 0, 1);
  EXPECT_EQ(codes(), (codes_t{11, 11}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:No signal. asic 0 sif_id 3 tune_status 3"));
  // A failed status read is reported and the side still tuned and waited for.
  forget();
  // After one failed status read, entries 2 and 3 are tuned (code 9) and fail with 2. Two waits
  // (code 13) are still sent, and both succeed.
  answer_sif(DEV_PORT_CMD_SIF_TUNE_STATUS, 2);
  answer_sif(DEV_PORT_CMD_SIF_TUNE, 2);
  zmra_serdes_sif_exec_retune(0, 0, 1);
  EXPECT_EQ(codes(), (codes_t{11, 9, 9, 13, 13}));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:---Sif Port 1 failed group tune status = 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Sif Port 1 tune and prbs error = 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:---Sif Port 1 wait dfe status is SUCCESS"));
}

}  // namespace

// Register primitives, log gating and the default stubs of the porting hooks.
#include "etp_fixture.h"

using etpsim::printed;
using etpsim::printed_contains;

namespace {

// Adds nothing to QuadTest; the handle h and the simulated quad sim come from that fixture.
struct HooksTest : QuadTest {};

// Serdes Type 2 in the expected line comes from interface_kind set to ETP_ID_SIF. The write test
// below leaves it unset and sees 0. The request and the read value appear as separate lines.
TEST_F(HooksTest, RegisterReadAtDebugLevelPrintsRequestAndValue) {
  h->module_type = 7;
  h->id = 9;
  sim.callbacks().interface_kind = ETP_ID_SIF;
  sim.poke(0x15000, 0x55);
  etp_dbg_level = 4;
  EXPECT_EQ(etp_reg_read(h, 0x15000), 0x55u);
  EXPECT_TRUE(printed_contains("ETP_DBG [etp_reg_read:")) << printed();
  EXPECT_TRUE(printed_contains("] Module Type 7, Serdes Type 2, ID 9: 0x00015000\n")) << printed();
  EXPECT_TRUE(printed_contains("0x00015000 = 0x00000055\n")) << printed();
}

TEST_F(HooksTest, RegisterWriteAtDebugLevelPrintsOneLine) {
  h->module_type = 1;
  h->id = 3;
  etp_dbg_level = 4;
  etp_reg_write(h, 0x4030, 1);
  EXPECT_EQ(sim.writes(), (std::vector<etpsim::Access>{etpsim::W(0x4030, 1)}));
  EXPECT_TRUE(printed_contains("Module Type 1, Serdes Type 0, ID 3: 0x00004030 = 0x00000001\n")) << printed();
}

// Level 3 silences both the read trace and the write trace, while level 4 in the tests above
// prints them.
TEST_F(HooksTest, LevelGatesEveryLine) {
  etp_dbg_level = 3;
  etp_reg_read(h, 0x15000);
  etp_reg_write(h, 0x15000, 1);
  EXPECT_EQ(printed(), "");
}

// A failing read callback yields 0 rather than the stored 0x1234, so callers see a failure as a
// zero register.
TEST_F(HooksTest, FailedReadReadsAsZero) {
  sim.poke(0x15000, 0x1234);
  sim.fail_reads = true;
  EXPECT_EQ(etp_reg_read(h, 0x15000), 0u);
}

// With no read callback every flag reads 0. The response wait never sees the pending bit and times
// out, and the MCU looks not ready.
TEST_F(HooksTest, WithoutReadCallbackReadsAreZeroAndFlagWaitsRunOut) {
  sim.poke(0x1403C, 0x2);  // a response would be pending, but nobody can see it
  sim.callbacks().reg_read = nullptr;
  EXPECT_EQ(etp_reg_read(h, 0x1403C), 0u);
  etp_mbox_msg m{};
  u32 cap = 8;
  EXPECT_EQ(etp_mbmain_wait_for_response(h, &m, &cap), u32{ETP_STS_MB_RECV_TIMEOUT});
  EXPECT_EQ(etp_mbmain_get_serdes_mcu_status(h), u32{ETP_STS_MCU_NOT_READY});
}

// A missing write callback is no error: the enable still returns 0 while nothing reaches the
// register or the write log.
TEST_F(HooksTest, WithoutWriteCallbackWritesAreDroppedAndStatusesNormal) {
  sim.callbacks().reg_write = nullptr;
  EXPECT_EQ(etp_sys_enable_serdes_mcu(h, 1), 0u);
  EXPECT_EQ(sim.peek(0x14F00), 0u);
  EXPECT_TRUE(sim.writes().empty());
}

// A zeroed handle or a null one makes the wait stubs return 1 and log an error, while the
// fixture's handle gets 0. The chip info stub returns 0 even with both pointers null.
TEST_F(HooksTest, WaitStubsCheckTheirHandleAndSayTheyAreStubs) {
  etp_module_handle bare{};
  EXPECT_EQ(etp_wait_aneg_complete(&bare, 0), 1u);
  EXPECT_EQ(etp_wait_trng_complete_failure(nullptr, 0), 1u);
  EXPECT_EQ(etp_wait_aneg_complete(h, 2), 0u);
  EXPECT_EQ(etp_wait_trng_complete_failure(h, 2), 0u);
  EXPECT_EQ(etp_get_chip_info(nullptr, nullptr), 0u);
  EXPECT_TRUE(printed_contains("ETP auto-negotiation stub")) << printed();
  EXPECT_TRUE(printed_contains("ETP link training stub")) << printed();
  EXPECT_TRUE(printed_contains("ETP chip info get stub")) << printed();
  EXPECT_TRUE(printed_contains("ETP_ERR [etp_wait_aneg_complete:")) << printed();
}

// One call sleeps one microsecond, entirely through the etp_usleep hook on the virtual clock.
TEST_F(HooksTest, DefaultWaitSleepsOneMicrosecondThroughTheHook) {
  etp_wait(h);
  EXPECT_EQ(etpsim::now_us(), 1u);
  EXPECT_EQ(etpsim::usleep_calls(), 1u);
}

}  // namespace

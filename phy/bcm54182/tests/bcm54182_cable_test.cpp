// Cable diagnostics: the ECD start and the per-pair result with remote pairs.
#include "bcm54182_fixture.h"

namespace bcm54182_test {
namespace {

// Checks the cable-diagnostic feature calls. setf_tdr_test writes a parameter block into expansion
// registers and then starts the test. getf_tdr_result turns expansion control word 0xC0, fault
// word 0xC1 and length words 0xC2 to 0xC5 into per-pair status, accuracy and length, and adds
// remote pair numbers taken from the crossover bit and the channel tap words. Results land in
// records pre-filled by untouched(), so every test can tell a field the driver wrote from one it
// left alone. The link state read from register 0x01 decides whether remote pairs are looked for;
// with the link down they come back as 5.
class Bcm54182Cable : public Bcm54182Port {
 protected:
  // A result record the driver has not written yet.
  static ephy_tdr_result untouched() {
    ephy_tdr_result r{};
    // Sentinels: any field still 99 or 0x7777 afterwards was not written by the driver.
    for (ephy_tdr_pair& p : r.pair) p = {99, 99, 99, 0x7777, 0x7777};
    return r;
  }
  dev_ephy_status result(ephy_tdr_result* r) { return call(&T::get_feature, u32{getf_tdr_result}, r); }
  // Link down: the remote pairs are not looked for.
  void link_down() { set(0x01, 0x0000); }
};

TEST_F(Bcm54182Cable, TestLoadsTheParametersInOrderAndStarts) {
  chip->exp[0xC0] = 0x0000;
  set(0x00, 0x0140);
  u32 unused = 0;
  // The data word is not used by this feature.
  ASSERT_EQ(call(&T::set_feature, u32{setf_tdr_test}, &unused), 0u);
  std::vector<std::tuple<u16, u16>> writes;
  for (const CopperModel::Access& a : chip->exp_log) {
    if (a.write) writes.emplace_back(a.reg, a.value);
  }
  // Forty-seven parameter writes, then two writes to 0xC0 (0x0400, then 0x9400) that start the
  // test.
  ASSERT_EQ(writes.size(), 47u + 2u);
  EXPECT_EQ(writes[0], (std::tuple<u16, u16>{0xC0, 0x0000}));
  EXPECT_EQ(writes[16], (std::tuple<u16, u16>{0xEF, 0x40FF}));
  EXPECT_EQ(writes[19], (std::tuple<u16, u16>{0xE0, 0x0000}));
  EXPECT_EQ(writes[31], (std::tuple<u16, u16>{0xEF, 0x8007}));
  EXPECT_EQ(writes[46], (std::tuple<u16, u16>{0xCD, 0x00D0}));
  EXPECT_EQ(writes[47], (std::tuple<u16, u16>{0xC0, 0x0400}));
  EXPECT_EQ(writes[48], (std::tuple<u16, u16>{0xC0, 0x9400}));
  // Starting the test also turns autoneg on: 0x0140 becomes 0x1140.
  EXPECT_EQ(get(0x00), 0x1140) << "autoneg on";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: WRITE_EPHY_REG BCM54182_ECD_INIT_REG_C7 "));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: WRITE_EPHY_REG BCM54182_ECD_INIT_REG_EF "));

  // Failing the first expansion data write aborts the whole start with 4.
  kit.bus.fail_writes(p, kPage0, 0x15, 1);
  EXPECT_EQ(call(&T::set_feature, u32{setf_tdr_test}, &unused), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "initialising phy for cable diagnostics failed"));
}

TEST_F(Bcm54182Cable, ResultWhileRunningSaysNotFinishedOnly) {
  // Control bit 0x0800 means the test is still running: only the status is written, as 2, and
  // every other field keeps its sentinel.
  chip->exp[0xC0] = 0x0800;
  ephy_tdr_result r = untouched();
  EXPECT_EQ(result(&r), 0u);
  for (const ephy_tdr_pair& p : r.pair) {
    EXPECT_EQ(p.status, 2u);
    EXPECT_EQ(p.remote_pair, 99u);
    EXPECT_EQ(p.length, 0x7777);
  }
}

TEST_F(Bcm54182Cable, FaultCodesMapToHostStatuses) {
  // With control 0, each nibble of the fault word, from the top, belongs to one pair. 0x1234 gives
  // codes 1,2,3,4 and statuses 4,6,7,11; 0x9019 gives 9,0,1,9 and statuses 0,0,4,0. Code 1 gets
  // accuracy 10 and the other codes 5. With control bit 0x0008, a length of 0xFFFF leaves that
  // pair's length and accuracy unwritten.
  struct Row {
    const char* what;
    u16 control;
    u16 faults;
    u16 lengths[4];
    dev_ephy_status status;
    u32 statuses[4];
    u16 accuracies[4];
    u16 lengths_out[4];
  } rows[] = {
      {"summary codes", 0x0000, 0x1234, {10, 20, 30, 40}, 0, {4, 6, 7, 11}, {10, 5, 5, 5}, {10, 20, 30, 40}},
      {"busy and none", 0x0000, 0x9019, {1, 2, 3, 4}, 0, {0, 0, 4, 0}, {5, 5, 10, 5}, {1, 2, 3, 4}},
      {"per pair, unknown length kept",
       0x0008,
       0x1200,
       {0xFFFF, 25, 0xFFFF, 0xFFFF},
       0,
       {4, 6, 4, 4},
       {0x7777, 5, 0x7777, 0x7777},
       {0x7777, 25, 0x7777, 0x7777}},
  };
  // With the link down, remote_pair is set to 5 for every pair.
  link_down();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    chip->exp[0xC0] = r.control;
    chip->exp[0xC1] = r.faults;
    // Pair i's length is read from expansion register 0xC2 + i.
    for (u16 i = 0; i < 4; ++i) chip->exp[0xC2 + i] = r.lengths[i];
    ephy_tdr_result out = untouched();
    EXPECT_EQ(result(&out), r.status);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(out.pair[i].status, r.statuses[i]);
      EXPECT_EQ(out.pair[i].accuracy, r.accuracies[i]);
      EXPECT_EQ(out.pair[i].length, r.lengths_out[i]);
      EXPECT_EQ(out.pair[i].remote_pair, 5u) << "link down";
    }
  }
}

TEST_F(Bcm54182Cable, InvalidFaultWordsAreRefused) {
  struct Row {
    u16 control;
    u16 faults;
    u32 written;  // status fields written before the refusal
  } rows[] = {{0x0000, 0x5000, 0}, {0x0000, 0xA000, 0}, {0x0000, 0x1150, 2}, {0x0008, 0x1F00, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.faults);
    vtlog_clear();
    chip->exp[0xC0] = r.control;
    chip->exp[0xC1] = r.faults;
    ephy_tdr_result out = untouched();
    EXPECT_EQ(result(&out), 4u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Fault type retrieval failed\n"));
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(out.pair[i].status != 99, i < r.written) << i;
  }
}

TEST_F(Bcm54182Cable, RemotePairsFromCrossoverAndTap) {
  struct Row {
    const char* what;
    u16 ext_status;  // register 0x11 (bit 13 MDIX)
    u16 tap;         // channel-0 tap word
    u32 remote[4];
  } rows[] = {
      {"MDIX 0, tap 0x20", 0x0000, 0x0020, {1, 0, 3, 2}},
      {"MDIX 1, tap 0x20", 0x2000, 0x0020, {0, 1, 2, 3}},
      {"MDIX 0, tap 0x23", 0x0000, 0x0023, {0, 1, 2, 3}},
      {"tap not valid", 0x0000, 0x0003, {5, 5, 5, 5}},
  };
  chip->exp[0xC0] = 0;
  // Code 1 for all four pairs, so each pair status reads 4.
  chip->exp[0xC1] = 0x1111;
  set(0x01, 0x0004);
  kit.bus.set(p, 7, 0x3C, 0x0006);  // up without the 1000M checks
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    set(0x11, r.ext_status);
    chip->shadow18[0] = 0x0400;
    // Every channel's tap select (0x17 = 0x0005 + channel x 0x2000) reads
    // through register 0x15 what the chip keeps at index 5.
    chip->exp[0x05] = r.tap;
    chip->clear_logs();
    ephy_tdr_result out = untouched();
    EXPECT_EQ(result(&out), 0u);
    // MDIX 0 with tap 0x20 swaps pairs 0/1 and 2/3. MDIX 1, or tap 0x23, keeps the straight order,
    // and tap 0x0003 is rejected, giving 5 for every pair.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out.pair[i].remote_pair, r.remote[i]) << i;
    EXPECT_EQ(chip->shadow18[0], 0x0400) << "tap access bit cleared again";
    // Reading the taps writes shadow 18 number 0 with 0x0C00 and then restores 0x0400.
    EXPECT_EQ(chip->shadow18_writes, (std::vector<std::tuple<u16, u16>>{{0, 0x0C00}, {0, 0x0400}}));
  }

  // A failure while finding the remote pairs keeps the pair results.
  kit.bus.fail_reads(p, kPage0, 0x11, 1);
  ephy_tdr_result out = untouched();
  EXPECT_EQ(result(&out), 0u);
  EXPECT_EQ(out.pair[0].status, 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Not able to get remote_pair id\n"));
  // A failed link-status read, by contrast, fails the whole result call with 4.
  kit.bus.fail_reads(p, kPage0, 0x01, 1);
  EXPECT_EQ(result(&out), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Link Status retrieval failed\n"));
}

}  // namespace
}  // namespace bcm54182_test

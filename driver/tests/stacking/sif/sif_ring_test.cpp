// Stack interface ring: the SIF accessor form and its field tables, memory
// preparation, ring control and defaults, the dumps, ring information, node
// identity and link timer.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "selva_test.h"
#include "stacking/sif/sif_access.h"
#include "stacking/stacking_fixture.h"

namespace {

using accessor = tev_status (*)(u32, u32, u32, u32*, u32);

// Fixture for the ring tests. Every accessor call here passes zeros for its first three arguments.
// The last argument selects the direction: 1 writes the value behind the pointer, and 0 reads into
// it.
class SifRing : public Stacking {
 protected:
  // The words of a register, to show that a refused write left it as it was.
  static std::vector<u32> words_of(u16 reg_id, u32 entry = 0) {
    // The vector is sized by words(reg_id), so the snapshot covers the whole register image and
    // not only one field. Comparing two snapshots therefore catches a change to any neighbouring
    // field as well.
    std::vector<u32> w(words(reg_id));
    for (u32 i = 0; i < w.size(); ++i) w[i] = word(reg_id, entry, i);
    return w;
  }
};

// Each accessor round-trips its field's largest value and refuses one more with
// 2, writing the register image back unchanged.
TEST_F(SifRing, AccessorsRoundTripTheirFieldAndWriteBackARefusedValue) {
  // Each row pairs an accessor with the field it must reach and that field's largest value. max +
  // 1 is the smallest value out of range: for box type, 7 must be accepted and 8 refused.
  const struct {
    accessor op;
    kel_field_ref f;
    u32 max;
  } rows[] = {
      {tev_sif_control_pbc_crc_check_disable, fld::SifControl_SifSifPbcCrcCheckDisable, 1},
      {tev_sif_control_allow_token_insertion, fld::SifControl_allowTokenInsertion, 1},
      {tev_sif_control_aqm_bcn_dest_enable, fld::SifControl_aqmBcnDestEn, 1},
      {tev_sif_control_box_type, fld::SifControl_boxType, 7},
      {tev_sif_control_fast_link_change, fld::SifControl_fastLinkChange, 1},
      {tev_sif_control_force_ballot, fld::SifControl_forceBallot, 1},
      {tev_sif_control_ignore_link_state_change, fld::SifControl_ignoreLinkStateChange, 1},
      {tev_sif_control_init_seg_buffer_linked_list, fld::SifControl_initSegmentBufferLinkedList, 3},
      {tev_sif_control_missing_token_reinit, fld::SifControl_missingTokenForceReInit, 1},
      {tev_sif_control_neighbour_change, fld::SifControl_neighborChangeFastLinkChange, 1},
      {tev_sif_control_physical_east_rac_0, fld::SifControl_physicalEastRac0, 1},
      {tev_sif_control_physical_east_rac_1, fld::SifControl_physicalEastRac1, 1},
      {tev_sif_control_pma_master_clock_selection, fld::SifControl_pmaMasterClockSel, 7},
      {tev_sif_control_sli_to_serdes, fld::SifControl_selSliToSerdes, 1},
      {tev_sif_control_serdes_speed_east, fld::SifControl_serdesSpeedEast, 31},
      {tev_sif_control_serdes_speed_west, fld::SifControl_serdesSpeedWest, 31},
      {tev_sif_control_rac_control, fld::SifControl_snapSifRacControl, 1},
      {tev_sif_control_sqs_bcn_enable, fld::SifControl_sqsBcnEn, 1},
      {tev_sif_control_sw_header_version, fld::SifControl_swHeaderVersion, 3},
      {tev_sif_control_time_sync_enable, fld::SifControl_timeSyncEn, 1},
      {tev_sif_control_use_wrap_control_rac0, fld::SifControl_useWrapControlRac0, 1},
      {tev_sif_control_use_wrap_control_rac1, fld::SifControl_useWrapControlRac1, 1},
      {tev_sif_control_use_wrap_data_in_rac0, fld::SifControl_useWrapDataInRac0, 1},
      {tev_sif_control_use_wrap_data_in_rac1, fld::SifControl_useWrapDataInRac1, 1},
      {tev_sif_timing_control_board_delay_east, fld::SifTimingControl_boardDelayEast, 31},
      {tev_sif_timing_control_cable_delay_east, fld::SifTimingControl_cableDelayEast, 127},
      {tev_sif_msg_control_sw_node_id, fld::SifMessageControl_swNodeId, 63},
      {tev_sif_msg_credit_update_credits, fld::SifMessageCreditUpdate_credits, 0xFFFFF},
      {tev_sif_msg_credit_update_opcode, fld::SifMessageCreditUpdate_opcode, 3},
      {tev_sif_msg_credit_update_queue_id, fld::SifMessageCreditUpdate_queueId, 3},
      {tev_sif_exception_interrupt_a8_speed_change, fld::SifExceptionIntEnableA8_sifBallotSpeedChangeNeeded,
       1},
      {tev_sif_exception_interrupt_b8_ballot_done, fld::SifExceptionIntEnableB8_sifBallotDone, 1},
  };
  for (const auto& r : rows) {
    // All rows run inside one test, so the trace tags any failure with the register and field
    // index of the row that produced it.
    SCOPED_TRACE(testing::Message() << r.f.reg << "." << r.f.index);
    u32 v = r.max;
    // ASSERT stops at the first row that cannot store its value, because every later check in the
    // row depends on that value being in the register.
    ASSERT_EQ(r.op(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.f), r.max);
    // v is cleared before the read, so a matching result can only have come from the register and
    // not from what was left in v.
    v = 0;
    EXPECT_EQ(r.op(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.max);

    // The whole register is captured before the refused write, so the comparison below shows that
    // no bit of the image moved.
    const std::vector<u32> before = words_of(r.f.reg);
    watch();
    v = r.max + 1;
    EXPECT_EQ(r.op(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
    // The refused value still costs exactly one register write. Together with the unchanged
    // snapshot, this shows the image read earlier is written back as it was.
    EXPECT_EQ(kelfault::calls("asic_reg_write", r.f.reg), 1u);
    EXPECT_EQ(words_of(r.f.reg), before);
  }
}

// Any access failure is 2; a failed read stores nothing, a failed register read
// writes nothing.
TEST_F(SifRing, AccessorFailuresAreTwo) {
  // Box type is seeded with 5, so the failed writes below can be shown to leave it alone.
  put(fld::SifControl_boxType, 5);
  // Failing the first field read breaks the read path. The hardware code comes back as
  // ERR_ASIC_SW_PARAM, and v keeps its sentinel 0xEE because nothing is stored.
  kelfault::fail_nth("asic_reg_field_read", reg::SifControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 v = 0xEE;
  EXPECT_EQ(tev_sif_control_box_type(0, 0, 0, &v, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(v, 0xEEu);

  watch();
  // The write path first reads the whole register with asic_reg_read. When that read fails, no
  // write is logged at all and box type stays 5.
  kelfault::fail_nth("asic_reg_read", reg::SifControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  v = 2;
  EXPECT_EQ(tev_sif_control_box_type(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(fld::SifControl_boxType), 5u);

  // Failing the register write itself also surfaces as ERR_ASIC_SW_PARAM rather than as the
  // hardware code.
  kelfault::fail_nth("asic_reg_write", reg::SifControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sif_control_box_type(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
  // A null value pointer gets the same ERR_ASIC_SW_PARAM as a hardware failure.
  EXPECT_EQ(tev_sif_control_box_type(0, 0, 0, nullptr, 0), ERR_ASIC_SW_PARAM);
}

// A register's field table answers 4 for the indexes its accessors do not reach.
TEST_F(SifRing, FieldTablesRefuseOtherIndexes) {
  namespace sif = tev::sif;
  // Each row names a table, an index that none of its accessors use, and a direction. Every case
  // must return ERR_ASIC_SW_INVALID_PARAM without touching the register.
  const struct {
    sif::field_table table;
    u32 index;
    u32 write;
  } rows[] = {
      {sif::control_fields, 24, 0},
      {sif::control_fields, 24, 1},
      {sif::timing_control_fields, 2, 0},
      {sif::info_fields, 1, 0},
      {sif::info_fields, 5, 1},
      {sif::info_fields, 14, 0},
      {sif::rac_control_fields, 13, 0},
      {sif::message_control_fields, 0, 1},
      {sif::message_control_fields, 2, 0},
      {sif::credit_update_fields, 3, 1},
      {sif::enable_a8_fields, 1, 1},
      {sif::enable_a8_fields, 23, 0},
      {sif::enable_b8_fields, 17, 0},
      {sif::segment_buffer_fields, 5, 1},
  };
  for (const auto& r : rows) {
    // The register of the table's first entry stands for the whole table, both in the trace and in
    // the snapshot.
    SCOPED_TRACE(testing::Message() << r.table.front().f.reg << " index " << r.index << " write " << r.write);
    const std::vector<u32> before = words_of(r.table.front().f.reg);
    watch();
    // v is 1 so that a write, if one were made, would visibly change the register.
    u32 v = 1;
    EXPECT_EQ(sif::table_access(r.table, 0, 0, r.index, &v, r.write), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(words_of(r.table.front().f.reg), before);
  }
}

// The refresh-credits accessor covers the whole register: the 24-bit value 0xABCDEF goes in and
// comes back out unchanged.
TEST_F(SifRing, RefreshCreditsIsTheWholeRegister) {
  u32 v = 0xABCDEF;
  EXPECT_EQ(tev_sif_refresh_credits(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifRefreshCredits_creditBytes), 0xABCDEFu);
  v = 0;
  EXPECT_EQ(tev_sif_refresh_credits(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xABCDEFu);
  // This accessor reads through asic_reg_read, not a field read. A failed read returns
  // ERR_ASIC_SW_PARAM and leaves v holding the value from the previous read.
  kelfault::fail_nth("asic_reg_read", reg::SifRefreshCredits, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sif_refresh_credits(0, 0, 0, &v, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(v, 0xABCDEFu);
}

// Nine memories cleared in order, the last three at both instances; a failed
// clear does not stop the others.
TEST_F(SifRing, InitClearsTheNineMemoriesWhateverFails) {
  using w = kelfault::entry_write;
  // These are the nine memory writes, in the order the init must make them. The last three differ
  // from the first six only in their fourth member, which is 0xFFFF instead of 0.
  const std::vector<w> expected = {
      {reg::SifHashTableA, 0, 0, 0, 0xFFFF},
      {reg::SifIngressFifo, 0, 0, 0, 0xFFFF},
      {reg::SifMessageQueueFifo, 0, 0, 0, 0xFFFF},
      {reg::SifMessageSegmentLinkBuffer, 0, 0, 0, 0xFFFF},
      {reg::SifOobmTxTimeStampFifo, 0, 0, 0, 0xFFFF},
      {reg::SifRacCaptureDataRingWord, 0, 0, 0, 0xFFFF},
      {reg::SifRacInfoBuffer, 0, 0, 0xFFFF, 0xFFFF},
      {reg::SifRacInfoLinkedListBuffer, 0, 0, 0xFFFF, 0xFFFF},
      {reg::SifSegmentLinkedListBuffer, 0, 0, 0xFFFF, 0xFFFF},
  };
  // A non-zero word is planted at entry 383 of the last memory, so the clear has something to
  // erase. It is checked again at the same coordinates afterwards.
  poke(reg::SifSegmentLinkedListBuffer, 383, 0, 0x1234, 0, 1);
  watch();
  EXPECT_EQ(tev_sif_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::writes(), expected);
  EXPECT_EQ(word(reg::SifSegmentLinkedListBuffer, 383, 0, 0, 1), 0u);

  watch();
  // Failing the write to the first memory does not stop the init. The same nine writes are still
  // attempted, and the init returns the hardware error.
  kelfault::fail_nth("asic_reg_write", reg::SifHashTableA, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sif_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes(), expected);
}

TEST_F(SifRing, ExtendedControlThresholdsAndFecDefaults) {
  EXPECT_EQ(tev_sif_set_fec_enable_east(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sif_set_fec_enable_west(0, 0, 1), ERR_ASIC_SW_OK);
  // Mode 3 is accepted and 4 is refused with ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH. That bounds the
  // generation field to values 0 to 3.
  EXPECT_EQ(tev_sif_set_ds_generation_mode(0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sif_set_ds_generation_mode(0, 0, 4), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::SifExtendedControl_fecEnableEast), 1u);
  EXPECT_EQ(get(fld::SifExtendedControl_fecEnableWest), 1u);
  EXPECT_EQ(get(fld::SifExtendedControl_generation), 3u);

  // All three thresholds are tried; the first failure is in the result.
  kelfault::fail_nth("asic_reg_field_write", reg::SifCrcErrorControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The CRC threshold write fails, yet the other two thresholds still receive 0x301. The call
  // keeps going after the failure and reports the first error it met.
  EXPECT_EQ(tev_sif_set_default_err_threshold(0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::SifCrcErrorControl_errorThreshold), 0u);
  EXPECT_EQ(get(fld::SifInvalidRwErrorControl_errorThreshold), 0x301u);
  EXPECT_EQ(get(fld::SifPcsCodeWordErrorControl_errorThreshold), 0x301u);

  // The options follow only a written bypass.
  kelfault::fail_nth("asic_reg_field_write", reg::FecConfig0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // With the bypass write failing, opts stays 0, which shows the options are only written after
  // the bypass succeeds. The retry then sets bypass to 3 and opts to 0x8080.
  EXPECT_EQ(tev_sif_fec_set_default_config0(0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::FecConfig0_opts), 0u);
  EXPECT_EQ(tev_sif_fec_set_default_config0(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FecConfig0_fecBypassEna), 3u);
  EXPECT_EQ(get(fld::FecConfig0_opts), 0x8080u);
}

TEST_F(SifRing, SpareModeAndDelays) {
  // One call fills two registers: the 64-bit value goes to SifNewConfig and the 32-bit value goes
  // to SifNewConfig1.
  EXPECT_EQ(tev_sif_set_eco_config(0, 0, 0, 0x199F7FF2803EA2F1ull, 0x001FFFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifNewConfig_spareField), 0x199F7FF2803EA2F1ull);
  EXPECT_EQ(get(fld::SifNewConfig1_spareField), 0x001FFFFFu);
  EXPECT_EQ(tev_sif_set_enhanced_feature_config(0, 0, 0, 0x0000300000000000ull), ERR_ASIC_SW_OK);
  // The high half of the value lands in word 0 of the image.
  EXPECT_EQ(word(reg::SifNewModeConfig, 0, 0), 0x3000u);
  // The low half of 0x0000300000000000 is zero, so word 1 stays 0.
  EXPECT_EQ(word(reg::SifNewModeConfig, 0, 1), 0u);

  // Failing the SifNewConfig write ends the call before SifNewConfig1 is written, so SifNewConfig1
  // keeps 0x001FFFFF instead of 2.
  kelfault::fail_nth("asic_reg_field_write", reg::SifNewConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sif_set_eco_config(0, 0, 0, 1, 2), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::SifNewConfig1_spareField), 0x001FFFFFu);

  // Arguments 20G, 5G, 15G, 10G, 2.5G; each lands in its own delay.
  EXPECT_EQ(tev_sif_set_timing_control(0, 0, 0, 20, 5, 15, 10, 2), ERR_ASIC_SW_OK);
  // The table lists the delays in rising speed, while the arguments come in a different order.
  // Checking each field against its own speed proves the argument-to-field mapping.
  const struct {
    kel_field_ref f;
    u32 v;
  } delays[] = {{fld::SifTimingControl_fixedDelay2p5G, 2},
                {fld::SifTimingControl_fixedDelay5G, 5},
                {fld::SifTimingControl_fixedDelay10G, 10},
                {fld::SifTimingControl_fixedDelay15G, 15},
                {fld::SifTimingControl_fixedDelay20G, 20}};
  for (const auto& d : delays) EXPECT_EQ(get(d.f), d.v) << d.f.index;
  // Written 2.5G first; a failure ends the sequence.
  kelfault::fail_nth("asic_reg_field_write", reg::SifTimingControl, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  // The second field write fails. Only 2.5G has taken 59; 5G keeps 5 and 20G keeps 20 from the
  // earlier call.
  EXPECT_EQ(tev_sif_set_timing_control(0, 0, 0, 59, 59, 59, 59, 59), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::SifTimingControl_fixedDelay2p5G), 59u);
  EXPECT_EQ(get(fld::SifTimingControl_fixedDelay5G), 5u);
  EXPECT_EQ(get(fld::SifTimingControl_fixedDelay20G), 20u);
}

TEST_F(SifRing, RacCountAndMaximum) {
  EXPECT_EQ(tev_sif_get_max_racs_enabled(), 0u);
  // An argument of 0x102 makes the maximum read back as 2, so the getter does not return the raw
  // argument.
  tev_sif_set_num_racs_enabled(0x102);
  EXPECT_EQ(tev_sif_get_max_racs_enabled(), 2u);
  u32 n = 0;
  EXPECT_EQ(tev_get_sif_rac_instances(&n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 2u);
  // A null output pointer is refused with ERR_ASIC_SW_NULL_PARAM.
  EXPECT_EQ(tev_get_sif_rac_instances(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// This runs as its own test so that the maximum of 2 set by RacCountAndMaximum is shown not to
// carry over into other tests.
TEST_F(SifRing, RacMaximumStartsAtZeroInEveryTest) { EXPECT_EQ(tev_sif_get_max_racs_enabled(), 0u); }

// The dump tests get a fresh temporary directory each, and the selva allocation counters are reset
// around every test. TearDown deletes the directory along with any dump files.
class SifDumps : public SifRing {
 protected:
  void SetUp() override {
    SifRing::SetUp();
    // mkdtemp needs a writable array whose name ends in XXXXXX. It fills those characters in
    // place, so afterwards pattern holds the path of the created directory.
    char pattern[] = "/tmp/sif_dump.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The reset comes after the base SetUp, so the live-allocation count checked by the tests only
    // covers the dump calls.
    selva_test_reset();
  }
  void TearDown() override {
    selva_test_reset();
    std::filesystem::remove_all(dir_);
    SifRing::TearDown();
  }
  std::string path(const char* name) const { return dir_ + "/" + name; }
  // The whole file is read into one string. A file that was never created reads as an empty
  // string.
  static std::string read(const std::string& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

TEST_F(SifDumps, LevelOneAndByName) {
  // Five registers receive values. The level-1 dump must list four of them and leave SifLinkTimer
  // out.
  put(fld::SifControl_boxType, 5);
  plant(fld::SifInfo_nodeId, 3);
  put(fld::SifRacControl_transmitEn, 1, 1);
  plant(fld::SifRacStatus_linkOk, 1);
  put(fld::SifLinkTimer_timerValue, 9);

  const std::string one = path("level1");
  EXPECT_EQ(tev_sif_drop_regs_level1(0, one.c_str()), ERR_ASIC_SW_OK);
  const std::string text = read(one);
  for (const char* name : {"SifControl[", "SifInfo[", "SifRacControl[", "SifRacStatus["})
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  EXPECT_EQ(text.find("SifLinkTimer"), std::string::npos);

  // A name the lookup does not know is left out.
  const char* names[] = {"SifLinkTimer", "NoSuchRegister", "SifInfo"};
  const std::string by_name = path("names");
  // The count 3 matches the array. The unknown name is skipped without failing the call, and only
  // the named registers appear in the output.
  EXPECT_EQ(tev_sif_reg_fields_list_print(0, by_name.c_str(), names, 3), ERR_ASIC_SW_OK);
  const std::string listed = read(by_name);
  EXPECT_NE(listed.find("SifLinkTimer["), std::string::npos) << listed;
  EXPECT_NE(listed.find("SifInfo["), std::string::npos) << listed;
  EXPECT_EQ(listed.find("SifControl["), std::string::npos) << listed;
  // A live count of 0 means every allocation made during the print was freed.
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(SifDumps, ByNameWithoutMemory) {
  const char* names[] = {"SifInfo"};
  const std::string p = path("none");
  // The first allocation fails, the call returns ERR_ASIC_SW_MEM_ALLOC_FAILED, and no file exists
  // afterwards. The allocation therefore happens before the file is opened.
  selva_test_fail_nth(1);
  EXPECT_EQ(tev_sif_reg_fields_list_print(0, p.c_str(), names, 1), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_FALSE(std::filesystem::exists(p));
  EXPECT_EQ(tev_sif_reg_fields_list_print(0, p.c_str(), nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

// ---- Ring information, node identity and link timer ----

TEST_F(SifRing, InfoReadersAndTheirRefusedWrite) {
  // Each row is a read-only info accessor and a distinct value for its field.
  const struct {
    accessor op;
    kel_field_ref f;
    u32 v;
  } rows[] = {
      {tev_sif_info_available, fld::SifInfo_available, 1},
      {tev_sif_info_hdr_version, fld::SifInfo_headerVersion, 2},
      {tev_sif_info_node_all_links_available, fld::SifInfo_nodeAllLinksAvailable, 1},
      {tev_sif_info_node_id, fld::SifInfo_nodeId, 17},
      {tev_sif_info_num_nodes, fld::SifInfo_numNodes, 40},
      {tev_sif_info_serdes_speed, fld::SifInfo_serdesSpeed, 21},
      {tev_sif_info_sif_all_links_available, fld::SifInfo_sifAllLinksAvailable, 1},
      {tev_sif_info_sup_stall, fld::SifInfo_sifSupStall, 1},
      {tev_sif_info_wrapped_at_rac0, fld::SifInfo_wrappedAtRac0, 1},
      {tev_sif_info_wrapped_at_rac1, fld::SifInfo_wrappedAtRac1, 1},
  };
  // All fields are planted before any is read, so each read must pick out its own field from a
  // register whose other fields are set too.
  for (const auto& r : rows) plant(r.f, r.v);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.f.index);
    u32 v = 0;
    EXPECT_EQ(r.op(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.v);
  }
  const std::vector<u32> before = words_of(reg::SifInfo);
  u32 v = 3;
  // A write through an info accessor is refused with ERR_ASIC_SW_PARAM. The image stays unchanged,
  // and node id still reads 17.
  EXPECT_EQ(tev_sif_info_node_id(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(words_of(reg::SifInfo), before);
  EXPECT_EQ(get(fld::SifInfo_nodeId), 17u);
}

TEST_F(SifRing, UniqueIdHalves) {
  // The 48-bit id 0xABCD12345678 splits by word index: index 0 gives the low 32 bits, 0x12345678,
  // and index 1 gives the high 16 bits, 0xABCD.
  put(fld::SifUniqId_uniqId, 0xABCD12345678ull);
  u32 v = 0;
  EXPECT_EQ(tev_sif_uniq_id(0, 0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x12345678u);
  EXPECT_EQ(tev_sif_uniq_id(0, 0, 0, 1, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xABCDu);

  v = 0x1234;
  EXPECT_EQ(tev_sif_uniq_id(0, 0, 0, 1, &v, 1), ERR_ASIC_SW_OK);
  u32 image[2] = {};
  // The multibyte read returns the two halves in the opposite order to the word index. image[0]
  // holds the high 16 bits (0x1234), and image[1] holds the low 32 bits (0x12345678).
  EXPECT_EQ(tev_sif_uniq_id_multibyte(0, 0, image, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(image[0] & 0xFFFF, 0x1234u);
  EXPECT_EQ(image[1], 0x12345678u);
  v = 0xCAFEF00D;
  // After word 1 = 0x1234, writing word 0 = 0xCAFEF00D makes the full id 0x1234CAFEF00D.
  EXPECT_EQ(tev_sif_uniq_id(0, 0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifUniqId_uniqId), 0x1234CAFEF00Dull);

  // Word 2, and bits past the id, are refused without a write.
  watch();
  v = 1;
  EXPECT_EQ(tev_sif_uniq_id(0, 0, 0, 2, &v, 1), ERR_ASIC_SW_PARAM);
  v = 0x10000;
  // 0x10000 is one past the 16 bits that word 1 holds.
  EXPECT_EQ(tev_sif_uniq_id(0, 0, 0, 1, &v, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(writes_logged(), 0u);

  // The multibyte write uses the same layout as the read: {0xBEEF, 0x01020304} becomes
  // 0xBEEF01020304.
  const u32 next[2] = {0x0000BEEF, 0x01020304};
  u32 in[2] = {next[0], next[1]};
  EXPECT_EQ(tev_sif_uniq_id_multibyte(0, 0, in, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifUniqId_uniqId), 0xBEEF01020304ull);
  kelfault::fail_nth("asic_reg_read", reg::SifUniqId, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed register read makes the word accessor return ERR_ASIC_SW_PARAM.
  EXPECT_EQ(tev_sif_uniq_id(0, 0, 0, 0, &v, 0), ERR_ASIC_SW_PARAM);
}

// The notice traces of these operations do not depend on the notice flag.
TEST_F(SifRing, BitmapAndLinkTimer) {
  // The notice flag is turned off, yet every trace checked below must still appear.
  tev_platform_notice_enabled = 0;
  EXPECT_EQ(tev_sif_local_node_bitmap_set(0, 0, 0x80000001), ERR_ASIC_SW_OK);
  u32 bitmap = 0;
  EXPECT_EQ(tev_sif_local_node_bitmap_get(0, 0, &bitmap), ERR_ASIC_SW_OK);
  EXPECT_EQ(bitmap, 0x80000001u);
  kelfault::fail_nth("asic_reg_field_read", reg::SifLocalNodeBitmap, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // Unlike the field accessors, the bitmap getter passes the hardware code through and zeroes the
  // output.
  EXPECT_EQ(tev_sif_local_node_bitmap_get(0, 0, &bitmap), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(bitmap, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Failed REG_READ_SifLocalNodeBitmap [0][0] eCode=128"));
  kelfault::fail_nth("asic_reg_field_write", reg::SifLocalNodeBitmap, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sif_local_node_bitmap_set(0, 0, 5), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "Failed REG_WRITE_SifLocalNodeBitmap [0][0] value=0x5 wr=1 eCode=128"));

  // 0x1FFFFFF is the largest 25-bit value. The next value, 0x2000000, is refused with
  // ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH before any write, and its failure trace is still logged.
  EXPECT_EQ(tev_sif_link_timer_set(0, 0, 0x1FFFFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifLinkTimer_timerValue), 0x1FFFFFFu);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "SifLinkTimerSet_timerValue [0][0]=1ffffff, wr=1 eCode=0"));
  // A successful set logs only its success trace, never the failure text.
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Failed REG_WRITE_SifLinkTimer"), 0u);
  watch();
  EXPECT_EQ(tev_sif_link_timer_set(0, 0, 0x2000000), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(fld::SifLinkTimer_timerValue), 0x1FFFFFFu);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Failed REG_WRITE_SifLinkTimer[0][0]=2000000, wr=1"));
}

}  // namespace

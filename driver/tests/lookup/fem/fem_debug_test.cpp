// Debug TCAM and AD, the checking stubs, timestamp table and ages, and the
// forwarding rewrite engine's timestamp.
#include "tev/lookup.h"
#include "tev_field_fixture.h"

namespace {

// FemDebug adds no members of its own, so every test here runs on FieldBringUp as it stands.
class FemDebug : public FieldBringUp {};

TEST_F(FemDebug, DebugTcamAndItsAd) {
  // The image spans the whole debug TCAM entry and is zero-filled, so only words 64 and 255 carry
  // marks. Reading those two back shows the update copied the full entry, up to at least its 256th
  // word.
  std::vector<u32> image(words(reg::FpeDebugTcam), 0);
  image[64] = 0x64646464;
  image[255] = 0xFFFF00FF;
  EXPECT_EQ(tev_fpe_dbg_tcam_update(0, 0, 1, 1, image.data()), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::FpeDebugTcam, 1, 64, 1), 0x64646464u);
  EXPECT_EQ(word(reg::FpeDebugTcam, 1, 255, 1), 0xFFFF00FFu);
  // A null image is refused with NULL_PARAM, even for the same entry that just took a valid image.
  EXPECT_EQ(tev_fpe_dbg_tcam_update(0, 0, 1, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // The AD entry is first filled with all ones. capturePacket then reading 0 after the update
  // shows the entry is built from zero and written whole, not merged into what was there.
  poke(reg::FpeDebugTcamAd, 1, 0, 0xFFFFFFFF, 1);
  EXPECT_EQ(tev_fpe_dbg_tcam_ad_update(0, 0, 1, 1, 9, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FpeDebugTcamAd_debugTagId, 1, 1), 9u);
  EXPECT_EQ(get(fld::FpeDebugTcamAd_pktIdMsb, 1, 1), 1u);
  EXPECT_EQ(get(fld::FpeDebugTcamAd_capturePacket, 1, 1), 0u) << "built from zero";
  // A tag too wide is refused but the entry still goes out, its tag 0.
  EXPECT_EQ(tev_fpe_dbg_tcam_ad_update(0, 0, 1, 1, 16, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The call returned FIELD_VAL_EXC_WIDTH, yet pktIdMsb still reads 1 and debugTagId reads 0, so
  // the rest of the entry is written despite the error.
  EXPECT_EQ(get(fld::FpeDebugTcamAd_debugTagId, 1, 1), 0u);
  EXPECT_EQ(get(fld::FpeDebugTcamAd_pktIdMsb, 1, 1), 1u);

  EXPECT_EQ(tev_fpe_set_dtcam_mode_dtag(0, 0, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_fpe_set_dtcam_mode_pkt_msb(0, 0, 1, 1), ERR_ASIC_SW_OK);
  // Each mode setter owns one bit of the control word. With both set the word is 3; clearing dtag
  // leaves 2, so dtag is bit 0 (0x1) and pkt-msb is bit 1 (0x2).
  EXPECT_EQ(word(reg::FpeDebugTcamControl, 0, 0, 1), 3u);
  EXPECT_EQ(tev_fpe_set_dtcam_mode_dtag(0, 0, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::FpeDebugTcamControl, 0, 0, 1), 2u);
  EXPECT_EQ(tev_get_fpe_supported(), 1u);
}

TEST_F(FemDebug, CheckingStubsNeverTouchTheHardware) {
  int record = 0;
  // Each row pairs a name for failure messages with a lambda that adapts the function's own
  // argument list to a single record pointer, so one loop can drive all of them.
  const struct {
    const char* name;
    tev_status (*call)(const void* rec);
  } stubs[] = {
#define THIRD(op)                                                     \
  {                                                                   \
#op, [](const void* r) { return op(0, 0, const_cast<void*>(r)); } \
  }
      THIRD(tev_igr_capture_config_program),
      THIRD(tev_egr_capture_config_program),
      THIRD(tev_read_igr_pbc_desc_capture_data),
      THIRD(tev_read_igr_match_index_capture_data),
      THIRD(tev_read_igr_psv_capture_data),
      THIRD(tev_read_egr_pbc_desc_capture_data),
      THIRD(tev_read_egr_match_index_capture_data),
      THIRD(tev_read_egr_psv_capture_data),
      THIRD(tev_read_egr_frw_rewrite_fc_desc_capture_data),
      THIRD(tev_read_egr_rwe_rewrite_desc_capture_data),
      THIRD(tev_read_egr_rwe_frame_desc_capture_data),
#undef THIRD
      {"tev_fpx_capture_config_program",
       [](const void* r) { return tev_fpx_capture_config_program(0, 0, 1, r); }},
      {"tev_read_fpx_capture_config",
       [](const void* r) { return tev_read_fpx_capture_config(0, 0, 1, 2, const_cast<void*>(r)); }},
      {"tev_fpx_capture_mem_program",
       [](const void* r) { return tev_fpx_capture_mem_program(0, 0, 1, 2, r); }},
      {"tev_debug_tcam_update", [](const void* r) { return tev_debug_tcam_update(0, 0, 1, r); }},
      {"tev_debug_tcam_ad_update", [](const void* r) { return tev_debug_tcam_ad_update(0, 0, 1, r); }},
  };
  // Access logging starts here, so accesses_logged() below counts only what the stub calls do.
  watch();
  for (const auto& s : stubs) {
    // Each entry must reject null with NULL_PARAM and accept any non-null pointer, here a local
    // int, with OK.
    EXPECT_EQ(s.call(nullptr), ERR_ASIC_SW_NULL_PARAM) << s.name;
    EXPECT_EQ(s.call(&record), ERR_ASIC_SW_OK) << s.name;
  }
  for (auto stub : {tev_debug_tcam_control_reset_debug_tag_id, tev_fpx_get_descr_error_count,
                    tev_write_igr_rpf_fne, tev_read_igr_rpf_fne})
    EXPECT_EQ(stub(), ERR_ASIC_SW_OK);
  // Besides no logged register access, kelfault::calls(nullptr) must be 0, so no hooked call was
  // made either.
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(kelfault::calls(nullptr), 0u);
}

TEST_F(FemDebug, TimestampsAndAges) {
  const u32 ts = 0xA;
  // 57343 is the highest index accepted; 57344 is refused further down.
  EXPECT_EQ(tev_write_igr_timestamp(0, 0, 57343, &ts), ERR_ASIC_SW_OK);
  u32 back = 0;
  EXPECT_EQ(tev_read_igr_timestamp(0, 0, 57343, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 0xAu);
  EXPECT_EQ(tev_reset_igr_timestamp(0, 0, 57343), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IgrTimeStampTable, 57343), 0u);
  // back is preset to 7 so the refused read can be seen to leave the output untouched.
  back = 7;
  EXPECT_EQ(tev_read_igr_timestamp(0, 0, 57344, &back), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(back, 7u);

  const u32 age = 5;
  EXPECT_EQ(tev_write_igr_timestamp_age(0, 0, &age), ERR_ASIC_SW_OK);
  // A single age write puts the same value into all three registers F, G and H.
  for (u16 r : {reg::IgrTimeStampAgeF, reg::IgrTimeStampAgeG, reg::IgrTimeStampAgeH}) EXPECT_EQ(word(r), 5u);
  EXPECT_EQ(tev_read_igr_timestamp_age(0, 0, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 5u);
  // Only H is changed, to 9, and the read returns 9, so the read takes its value from H alone.
  poke(reg::IgrTimeStampAgeH, 0, 0, 9);
  EXPECT_EQ(tev_read_igr_timestamp_age(0, 0, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 9u) << "the word ends with the H age";
  // All three ages are written after a failure.
  watch();
  // The first write, to AgeF, is made to fail. The call returns that injected status, yet writes()
  // still records three writes, so G and H are attempted after F fails.
  kelfault::fail_nth("asic_reg_write", reg::IgrTimeStampAgeF, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_write_igr_timestamp_age(0, 0, &age), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes().size(), 3u);
  EXPECT_EQ(tev_write_igr_timestamp_age(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemDebug, ForwardingTimestampStartStop) {
  // The timestamp sits in word 1 of FrwTimeStamp; neither stop nor start may change it.
  poke(reg::FrwTimeStamp, 0, 1, 0x12345678);
  tsm_frw_timestamp t{};
  // Each row checks the state right after its own call: stop leaves state 1, then start leaves
  // state 0.
  const struct {
    tev_status (*op)(u32);
    u8 state;
  } rows[] = {{tev_tsm_stop_frw_timestamp, 1}, {tev_tsm_start_frw_timestamp, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(r.op(0), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_tsm_get_frw_timestamp(0, 0, &t), ERR_ASIC_SW_OK);
    EXPECT_EQ(t.state, r.state);
    EXPECT_EQ(t.timestamp, 0x12345678u);
  }
  EXPECT_EQ(tev_tsm_get_frw_timestamp(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace

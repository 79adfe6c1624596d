// Identity and capability queries: every answer comes from ASIC 0's SupDeviceId.
#include "tev_kit.h"
#include "tev_shim_fixture.h"

namespace {

// Writes the identity word straight into simulator memory, so the driver sees it only when it next
// reads SupDeviceId.
class Identity : public ShimmedBringUp {
 protected:
  // The identity word of ASIC 0 as the hardware holds it.
  static void set_identity(u32 type, u32 version) {
    // A one-word image starts at zero, so both fields are packed into an otherwise clear word
    // before it is poked.
    u32 img[1] = {};
    place(fld::SupDeviceId_deviceType, type, img);
    place(fld::SupDeviceId_deviceVersion, version, img);
    zemsim_test::poke(addr(reg::SupDeviceId), img[0]);
  }
};

TEST_F(Identity, CapabilityMatrixOverTheDeviceTypes) {
  // Each row is one device type and the answer expected from each capability query for it. 962,
  // for example, answers 1 to every query but weight adjustment.
  const struct {
    u32 type;
    u32 core_to_core, cpu_core, qav, weight_adj, macsec;
  } rows[] = {
      {849, 0, 0, 0, 0, 1},  {912, 0, 0, 0, 0, 1},  {962, 1, 1, 1, 0, 1},  {974, 1, 1, 1, 1, 1},
      {992, 0, 0, 0, 1, 0},  {993, 1, 0, 1, 1, 1},  {995, 1, 0, 0, 0, 1},  {1009, 1, 0, 1, 0, 1},
      {1062, 1, 0, 1, 0, 1}, {1069, 0, 0, 0, 1, 1}, {1075, 1, 0, 1, 0, 1}, {1096, 1, 0, 1, 1, 1},
      {1135, 0, 0, 0, 1, 1}, {1143, 1, 0, 1, 0, 1}, {1144, 1, 0, 1, 1, 1}, {1170, 0, 0, 0, 1, 1},
      {1193, 1, 0, 1, 0, 1},
  };
  // The version is held at 2 for every row, so only the device type decides each answer.
  for (const auto& r : rows) {
    set_identity(r.type, 2);
    // Whatever ASIC is asked about, ASIC 0 answers.
    EXPECT_EQ(tev_is_core_to_core_switching_capable(7), r.core_to_core) << r.type;
    EXPECT_EQ(tev_cpu_is_core_switching_capable(7), r.cpu_core) << r.type;
    EXPECT_EQ(tev_asic_is_qav_capable(7), r.qav) << r.type;
    EXPECT_EQ(tev_is_weight_adj_needed(7), r.weight_adj) << r.type;
    EXPECT_EQ(tev_is_macsec_supported_asic_variant(), r.macsec) << r.type;
    // The version wrapper must agree with the family version the driver derives for ASIC 0.
    EXPECT_EQ(tev_get_asic_version(), tev_get_asic_family_version(0)) << r.type;
  }
}

TEST_F(Identity, DeviceVersionIsAsicZeros) {
  set_identity(962, 3);
  EXPECT_EQ(tev_get_asic_device_version(5), 3u);
  // A failed read answers with its status in place of the version.
  kelfault::fail_always("asic_reg_read", reg::SupDeviceId, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_get_asic_device_version(0), ERR_ASIC_HW_DEVICE_ACCESS);
  // Unreadable identity: no weight adjustment, MACsec assumed present.
  EXPECT_EQ(tev_is_weight_adj_needed(0), 0u);
  EXPECT_EQ(tev_is_macsec_supported_asic_variant(), 1u);
}

// The bring-up is restarted in cosimulation mode. Identity 974 answers 1 to weight adjustment in
// the matrix, yet here it answers 0, and the version reads 1 rather than the poked 3. The empty
// log shows neither answer came from a register access.
TEST_F(Identity, CosimulationAnswersWithoutReading) {
  start(ASIC_ACCESS_SIM_COSIM);
  set_identity(974, 3);
  zemsim_test::enable_log();
  EXPECT_EQ(tev_get_asic_device_version(0), 1u);
  EXPECT_EQ(tev_is_weight_adj_needed(0), 0u);
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(Identity, FixedAnswers) {
  // Outputs start at values the driver would not answer, so each check proves the call wrote them.
  u32 vid = 9, count = 0;
  u8 tla = 9;
  EXPECT_EQ(tev_get_zemra_vid(0, &vid), ERR_ASIC_SW_OK);
  EXPECT_EQ(vid, 0u);
  EXPECT_EQ(tev_get_tla_id_from_asic_port(40, &tla), ERR_ASIC_SW_OK);
  EXPECT_EQ(tla, 0);
  EXPECT_EQ(tev_get_max_data_indexes(&count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 12u);
  EXPECT_EQ(tev_dpp_get_bytes(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_get_zemra_vid(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_tla_id_from_asic_port(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_max_data_indexes(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The frequency register holds kHz, and MHz is the value divided by 1000 and truncated. 374999
// gives 374, and 500999 gives 500. The code follows the MHz: 250 gives 0, and each further 125 MHz
// up to 1250 adds one. Any other value gives 9, as 374, 600 and 0 show.
TEST_F(Identity, CoreClockQueries) {
  const struct {
    u32 khz;
    u32 mhz;
    u32 code;
  } rows[] = {
      {250000, 250, 0},   {374999, 374, 9},   {375000, 375, 1}, {500999, 500, 2},
      {625000, 625, 3},   {750000, 750, 4},   {875000, 875, 5}, {1000000, 1000, 6},
      {1125000, 1125, 7}, {1250000, 1250, 8}, {600000, 600, 9}, {0, 0, 9},
  };
  for (const auto& r : rows) {
    ASSERT_EQ(tev::field_write(0, fld::TreAsicClkFreqInfoReg_clkFreqInfo, {}, r.khz), ERR_ASIC_SW_OK);
    u32 mhz = 7;
    EXPECT_EQ(tev_get_asic_core_freq_in_mhz(0, &mhz), ERR_ASIC_SW_OK);
    EXPECT_EQ(mhz, r.mhz) << r.khz;
    EXPECT_EQ(tev_get_asic_freq(0), r.code) << r.khz;
  }
  u32 mhz = 7;
  // Once the clock field cannot be read, the MHz output is left alone and the code falls back to
  // 9.
  kelfault::fail_always("asic_reg_field_read", reg::TreAsicClkFreqInfoReg, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_get_asic_core_freq_in_mhz(0, &mhz), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(mhz, 7u) << "untouched";
  EXPECT_EQ(tev_get_asic_freq(0), 9u);
}

// 0 to 7 are accepted and 8 exceeds the width, so the speed field holds three bits. A refused
// value leaves the last one written, 7, in place.
TEST_F(Identity, SpeedConfiguration) {
  for (u32 v : {2u, 0u, 1u, 7u}) {
    EXPECT_EQ(tev_asic_tre_device_control_set_speed_config(0, v), ERR_ASIC_SW_OK);
    EXPECT_EQ(field(fld::TreDeviceControl_speedConfig), v);
  }
  EXPECT_EQ(tev_asic_tre_device_control_set_speed_config(0, 8), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(field(fld::TreDeviceControl_speedConfig), 7u);
}

}  // namespace

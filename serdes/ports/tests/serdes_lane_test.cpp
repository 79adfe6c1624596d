// Lane set-up over quad models: the driver's NIF, SIF and OCI windows of this
// program hand every access to the quad model of its (ASIC, window,
// instance), so the SerDes IP core's mailbox exchanges reach a quad that
// answers. Seen here: the requests each quad received, in order; the ASIC
// lock; refused lanes; record precedence.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "etp.h"
#include "dp_kit.h"
#include "vtlog_capture.h"
#include "quad_sim.h"
#include "rudiru_serdes.h"
#include "sd_kit.h"
#include "tev/ports.h"
#include "tev/stacking.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

enum window { nif, sif, oci };
std::map<std::tuple<u32, int, u32>, etpsim::QuadSim*> g_quads;  // (asic, window, instance)
u32 g_channel_resets = 0;

etpsim::QuadSim* quad_at(u32 asic, int w, u32 instance) {
  auto it = g_quads.find({asic, w, instance});
  return it == g_quads.end() ? nullptr : it->second;
}
tev_status model_read(u32 asic, int w, u32 instance, u32 offset, u32* value) {
  etpsim::QuadSim* q = quad_at(asic, w, instance);
  if (!q) return ERR_ASIC_SW_INVALID_PARAM;
  return q->callbacks().reg_read(q->handle(), offset, value) == 0 ? ERR_ASIC_SW_OK : ERR_ASIC_SW_INVALID_PARAM;
}
tev_status model_write(u32 asic, int w, u32 instance, u32 offset, u32 value) {
  etpsim::QuadSim* q = quad_at(asic, w, instance);
  if (!q) return ERR_ASIC_SW_INVALID_PARAM;
  q->callbacks().reg_write(q->handle(), offset, value);
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {
tev_status tev_apb_nw_read(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, nif, instance, offset, value);
}
tev_status tev_apb_nw_write(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, nif, instance, offset, value);
}
tev_status tev_apb_sif_read(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, sif, instance, offset, value);
}
tev_status tev_apb_sif_write(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, sif, instance, offset, value);
}
tev_status tev_apb_oci_read(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, oci, instance, offset, value);
}
tev_status tev_apb_oci_write(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, oci, instance, offset, value);
}
tev_status tev_sli_semaphore_get(u32, u32* token, u32, u32, u32) {
  *token = 1;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sli_semaphore_free(u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_nif_serdes_channel_reset(u32, u32, u32, u32, u32, u32) {
  ++g_channel_resets;
  return ERR_ASIC_SW_OK;
}
}  // extern "C"

namespace {

using cmd = std::pair<u8, u8>;  // (module, command) of a mailbox request

class Lanes : public ::testing::Test {
 protected:
  ZosFakeRoot root;
  std::vector<std::unique_ptr<etpsim::QuadSim>> owned;
  void SetUp() override {
    dp::reset_for_tests();
    vtlog_clear();
    root.make_dirs("/tmp");
    g_quads.clear();
    g_channel_resets = 0;
    etpsim::reset_hooks();
    ztime_test_install(0);
  }
  void TearDown() override {
    ztime_test_uninstall();
    g_quads.clear();
    dp::reset_for_tests();
  }
  etpsim::QuadSim& quad(u32 asic, window w, u32 instance, u32 kind) {
    owned.push_back(std::make_unique<etpsim::QuadSim>(kind));
    g_quads[{asic, w, instance}] = owned.back().get();
    return *owned.back();
  }
  static std::vector<cmd> commands(const etpsim::QuadSim& q) {
    std::vector<cmd> out;
    for (const std::vector<u8>& r : q.requests) out.emplace_back(r[0], r[1]);
    return out;
  }
  static std::vector<s8> tx_taps(const etpsim::QuadSim& q) {
    const std::vector<u8> r = q.requests_for(5, 1).at(0);
    return {static_cast<s8>(r[13]), static_cast<s8>(r[14]), static_cast<s8>(r[15]), static_cast<s8>(r[16]),
            static_cast<s8>(r[17])};
  }
  static u8 rx_byte(const etpsim::QuadSim& q, size_t i) { return q.requests_for(5, 2).at(0).at(i); }
  static dev_port_si_params record() {
    dev_port_si_params si;
    dev_port_init_si_params(&si);
    return si;
  }
};

// Mailbox requests (module, command) of one lane's set-up.
const cmd kTxReset{4, 1}, kTxSetup{5, 1}, kTxPrbs{4, 4}, kTxEnable{4, 9};
const cmd kRxReset{3, 1}, kLotThreshold{3, 14}, kTuning{3, 17}, kLotDetect{3, 21}, kSweep{3, 13}, kRxSetup{5, 2};

TEST_F(Lanes, NifLaneAtSpeed9RunsBothSidesOnItsQuadLane) {
  etpsim::QuadSim& q = quad(0, nif, 1, ETP_ID_NIF);
  // NIF lane 5 of profile 9: quad 1, lane 2; port speed 5 is kit speed 9.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 5, 5, 0, DEV_SERDES_NIF, 2, nullptr), 0u) << vtlog_dump();
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kTxSetup, kTxPrbs, kTxEnable, kRxReset, kLotThreshold, kTuning,
                                           kLotDetect, kRxSetup}));
  for (const std::vector<u8>& r : q.requests) EXPECT_EQ(r[2], 2u) << "channel";
  EXPECT_EQ(g_channel_resets, 0u) << "no channel reset at speed 9";
  EXPECT_EQ(rx_byte(q, 19), 5u) << "term_opt outside stub mode";
  EXPECT_EQ(rx_byte(q, 14), 64u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Portmap: module 0 asic 0 core 0 lane 5 quad_inst 1 quad_lane 2"));
  EXPECT_TRUE(q.violations.empty());
}

TEST_F(Lanes, NifSpeed10ResetsTheChannelAndTakesProfileTaps) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  // Port speed 1 is kit speed 10; the p9 table gives 0, 0, 78, 0, 0.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 0, 1, 0, DEV_SERDES_NIF, 1, nullptr), 0u) << vtlog_dump();
  EXPECT_EQ(g_channel_resets, 2u);
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kRxReset, kTxReset, kTxSetup, kTxPrbs, kTxEnable}));
  EXPECT_EQ(tx_taps(q), (std::vector<s8>{0, 0, 78, 0, 0}));
  EXPECT_EQ(ztime_test_slept_us(), 101000u) << "the channel reset's waits";
}

TEST_F(Lanes, RefusedSpeedsStopAfterTheResets) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  // Port speed 20 is kit speed 21: no NIF PLL channel.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 3, 20, 0, DEV_SERDES_NIF, 1, nullptr), 1u);
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 3, 20, 0, DEV_SERDES_NIF, 0, nullptr), 1u);
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kRxReset}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "PLL Channel not avilable for speed 21 asic 0 core 0 (quad_inst 0) in rudiru lane tx init"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "in rudiru lane rx init for serdes_type 0"));
}

TEST_F(Lanes, SifSpeed4TransmitRefusedReceiveRuns) {
  etpsim::QuadSim& q = quad(0, sif, 1, ETP_ID_SIF);
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_init(0, 0, 1, 1, 4, ETP_ID_SIF, nullptr), 1);
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 1, 1, 4, ETP_ID_SIF, nullptr), 0u);
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kRxReset, kRxSetup}));
  EXPECT_EQ(rx_byte(q, 14), 0u);
  EXPECT_EQ(rx_byte(q, 15), 0u);
}

TEST_F(Lanes, UnmappedLanesAndOtherDirectionsReachNoQuad) {
  etpsim::QuadSim& q = quad(0, sif, 1, ETP_ID_SIF);
  // SIF lane 5 has no quad on profile 6.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(6, 0, 0, 5, 11, 0, DEV_SERDES_SIF, 2, nullptr), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "no quad for lane 5 of interface 1 on profile 6"));
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 5, 11, 0, DEV_SERDES_SIF, 3, nullptr), 0u);
  EXPECT_TRUE(q.requests.empty());
  EXPECT_TRUE(root.exists("/tmp/serdes_asic_key_dir/serdes_asic_key_0")) << "direction 3 still takes the lock";
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 6, 0, 5, 11, 0, DEV_SERDES_SIF, 2, nullptr), 1u) << "ASIC 6";
  EXPECT_TRUE(q.requests.empty());
}

TEST_F(Lanes, RecordTapsWinButATapItLacksComesFromTheTable) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  rudiru_serdes_profile_init(9);
  dev_port_si_params si = record();
  si.pre1 = -3;
  si.main = 70;
  si.tx_graycode_en = 0;
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_init(0, 0, 0, 1, 8, ETP_ID_NIF, &si), 0);
  // Kit speed 8 of the p9 table: 0, 0, 80, -20, 0; post1 and the rest come from it.
  EXPECT_EQ(tx_taps(q), (std::vector<s8>{0, -3, 70, -20, 0}));
  EXPECT_EQ(q.requests_for(5, 1).at(0).at(11), 0u) << "gray coding from the record";
}

TEST_F(Lanes, RecordTermOptionWinsOverTheRxTable) {
  etpsim::QuadSim& q = quad(0, sif, 0, ETP_ID_SLI);
  rudiru_serdes_profile_init(12);  // rudiru_si_rx_p6 has (0, SLI, 3)
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, 0, ETP_ID_SLI, nullptr), 0u);
  EXPECT_EQ(rx_byte(q, 19), 3u);
  q.requests.clear();
  dev_port_si_params si = record();
  si.rx_e_term = 1;
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, 0, ETP_ID_SLI, &si), 0u);
  EXPECT_EQ(rx_byte(q, 19), 1u);
}

TEST_F(Lanes, RecordSweepSlotsAndOdtReachTheQuad) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  rudiru_serdes_profile_init(9);
  dev_port_si_params si = record();
  si.afe_bcode_min = 1;  // slot 1 only
  si.afe_bcode_max = 5;
  si.afe_bcode_step = 1;
  si.rx_odt_range = 9;
  si.rx_odt_atten = 1;
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 2, 9, ETP_ID_NIF, &si), 0u);
  const std::vector<std::vector<u8>> sweeps = q.requests_for(3, 13);
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(sweeps[0][4], 1u) << "the slot's parameter number";
  EXPECT_EQ(q.mcu_writes_to(sd::lane_reg(2, 0x18)), (std::vector<u32>{9u << 1}));
  EXPECT_EQ(q.mcu_writes_to(sd::lane_reg(2, 0x1C)), (std::vector<u32>{1u << 9}));
}

}  // namespace

// Vendor lane operations over quad models (lane_quads.h): a port-level lane
// reaches the right quad lane, the lock is held around the operations that
// change lane state, and refused arguments reach no quad.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "etp.h"
#include "lane_quads.h"
#include "rudiru_vendor.h"
#include "sd_kit.h"

namespace {

using namespace lane_quads;

// (module, command) pairs: 4, 9 is the Tx enable request and 3, 7 is receiver retuning, the same
// numbers the tool tests check.
const cmd kTxEnable{4, 9}, kRetune{3, 7};

// NIF lane 5 of profile 9: quad 1, quad lane 2 (reversed inside the quad).
constexpr u32 kProfile = 9, kLane = 5, kQuadLane = 2;

// Adds NIF quad 1 of ASIC 0 to the Lanes fixture; profile 9 maps NIF lane 5 onto its lane 2.
class VendorOps : public Lanes {
 protected:
  etpsim::QuadSim* nif1 = nullptr;
  void SetUp() override {
    Lanes::SetUp();
    nif1 = &quad(0, nif, 1, ETP_ID_NIF);
  }
  // Takes and then releases the ASIC's lock; it reports false when sd::asic_lock fails, so a call
  // that returned still holding the lock makes this false.
  bool lock_free(u32 asic) {
    if (!sd::asic_lock(asic)) return false;
    sd::asic_unlock(asic);
    return true;
  }
};

TEST_F(VendorOps, PrbsModesSelectTheKitPatternOthersAreRefused) {
  // (mode, kit pattern; -1: refused)
  const std::pair<u32, int> rows[] = {{0, 0},  {2, 4},  {4, 5},  {8, 1},  {10, 3}, {1, -1},
                                      {3, -1}, {5, -1}, {7, -1}, {9, -1}, {11, -1}};
  for (const auto& [mode, pattern] : rows) {
    nif1->requests.clear();
    vtlog_clear();
    const u32 st = dev_serdes_vendor_start_prbs(kProfile, 0, 0, kLane, DEV_SERDES_NIF, mode, 1);
    if (pattern < 0) {
      EXPECT_EQ(st, 2u) << mode;
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid PRBS mode " + std::to_string(mode))) << mode;
      EXPECT_TRUE(nif1->requests.empty()) << mode;
      continue;
    }
    EXPECT_EQ(st, 0u) << mode;
    const std::vector<std::vector<u8>> checker = nif1->requests_for(3, 4);
    ASSERT_EQ(checker.size(), 1u) << mode;
    EXPECT_EQ(checker[0][2], kQuadLane);
    // Byte 5 carries the kit pattern, not the mode passed in.
    EXPECT_EQ(checker[0][5], pattern) << mode;
    EXPECT_TRUE(
        vtlog_traced(VTLOG_ANY, "dev serdes vendor start prbs: mode " + std::to_string(pattern) + " lane 2"))
        << mode;
  }
  nif1->requests.clear();
  // Stopping mode 2 traces kit pattern 4 and sends the checker request with byte 4 set to 0.
  EXPECT_EQ(dev_serdes_vendor_start_prbs(kProfile, 0, 0, kLane, DEV_SERDES_NIF, 2, 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "dev serdes vendor stop prbs: mode 4 lane 2"));
  EXPECT_EQ(nif1->requests_for(3, 4).at(0)[4], 0u) << "checker off";
}

TEST_F(VendorOps, PrbsCountersReadAndClearTheMappedLane) {
  // The error count comes from the first two words as low and high, so {7, 0} gives 7.
  nif1->script(3, 6, etpsim::Answer::with_words({7, 0, 100, 0}));
  u32 errors = 0;
  EXPECT_EQ(dev_serdes_vendor_show_prbs_counters(kProfile, 0, 0, kLane, DEV_SERDES_NIF, &errors), 0u);
  EXPECT_EQ(errors, 7u);
  nif1->script(3, 5, etpsim::Answer::with_status(4));
  // The kit's status 4 is returned unchanged.
  EXPECT_EQ(dev_serdes_vendor_clear_prbs_counters(kProfile, 0, 0, kLane, DEV_SERDES_NIF), 4u)
      << "the kit's status";
  for (const std::vector<u8>& r : nif1->requests) EXPECT_EQ(r[2], kQuadLane);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "dev serdes vendor show prbs counters on lane 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "dev serdes vendor clear prbs counters on lane 2"));
}

TEST_F(VendorOps, SifRegisterBoundsAndFailedAccesses) {
  etpsim::QuadSim& sif2 = quad(0, sif, 2, ETP_ID_SIF);
  // (lane in quad, SIF quad, status)
  const struct { u32 quad_lane, sif_quad, status; } rows[] = {{0, 0, 2}, {0, 3, 2}, {4, 1, 2}, {3, 2, 0}};
  for (const auto& r : rows) {
    sif2.requests.clear();
    // Set again on every row, because an accepted row's write overwrites it.
    sif2.poke(0x15010 + 0x400 * 3, 0xA5A5);
    u32 v = 0;
    EXPECT_EQ(rudiru_sif_read_reg(8, DEV_SERDES_SIF, 0, r.quad_lane, r.sif_quad, 0x15010, &v), r.status);
    EXPECT_EQ(rudiru_sif_write_reg(8, DEV_SERDES_SIF, 0, r.quad_lane, r.sif_quad, 0x15010, 0x5A), r.status);
    if (r.status != 0) {
      EXPECT_TRUE(sif2.requests.empty()) << r.quad_lane << " " << r.sif_quad;
      continue;
    }
    EXPECT_EQ(v, 0xA5A5u);
    EXPECT_EQ(sif2.peek(0x15010 + 0x400 * 3), 0x5Au) << "offset + 0x400 x lane in quad";
  }
  u32 v = 0;
  // Profile 6 has no SIF lanes, so the same arguments are refused there.
  EXPECT_EQ(rudiru_sif_read_reg(6, DEV_SERDES_SIF, 0, 3, 2, 0x15010, &v), 2u) << "no SIF lanes on profile 6";
  // A read is module 5, command 4 and a write is command 5. A failing status becomes return value
  // 2.
  sif2.script(5, 4, etpsim::Answer::with_status(1));
  EXPECT_EQ(rudiru_sif_read_reg(8, DEV_SERDES_SIF, 0, 3, 2, 0x15010, &v), 2u);
  // 0x15010 + 0x400 × 3 is 0x15c10. Lane 11 is quad 2, lane 3, counted four lanes per quad: 2 × 4
  // + 3.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to Read SIF serdes Register: Reg=15c10, lane=11"));
  sif2.script(5, 5, etpsim::Answer::with_status(1));
  EXPECT_EQ(rudiru_sif_write_reg(8, DEV_SERDES_SIF, 0, 3, 2, 0x15010, 1), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to Write SIF serdes Register: Reg=15c10, lane=11"));
}

TEST_F(VendorOps, LaneRegistersAnswerTheAccess) {
  // For quad lane 2 the register lies at 0x15010 + 0x800 = 0x15810.
  nif1->poke(0x15010 + 0x400 * kQuadLane, 0x1234);
  u32 v = 0;
  EXPECT_EQ(rudiru_read_reg(kProfile, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, &v), 0u);
  EXPECT_EQ(v, 0x1234u);
  EXPECT_EQ(rudiru_write_reg(kProfile, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, 0x99), 0u);
  EXPECT_EQ(nif1->peek(0x15010 + 0x400 * kQuadLane), 0x99u);
  // An access the quad's microcontroller refuses is a failure; the next one,
  // the fault gone, succeeds.
  nif1->script(5, 4, etpsim::Answer::with_status(3));
  EXPECT_EQ(rudiru_read_reg(kProfile, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, &v), 2u);
  EXPECT_EQ(rudiru_read_reg(kProfile, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, &v), 0u);
  EXPECT_EQ(v, 0x99u);
  nif1->script(5, 5, etpsim::Answer::with_status(3));
  EXPECT_EQ(rudiru_write_reg(kProfile, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, 0x77), 2u);
  EXPECT_EQ(rudiru_write_reg(kProfile, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, 0x77), 0u);
  EXPECT_EQ(nif1->peek(0x15010 + 0x400 * kQuadLane), 0x77u);
  // A lane without a quad, or nowhere to put the value: refused, no access.
  nif1->requests.clear();
  EXPECT_EQ(rudiru_read_reg(1, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, &v), 2u) << "no NIF lanes on profile 1";
  EXPECT_EQ(rudiru_write_reg(1, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, 1), 2u);
  EXPECT_EQ(rudiru_read_reg(kProfile, DEV_SERDES_NIF, 0, 0, kLane, 0x15010, nullptr), 2u);
  EXPECT_TRUE(nif1->requests.empty());
}

TEST_F(VendorOps, DumpSuffixByProfileAndInterface) {
  quad(0, nif, 0, ETP_ID_NIF);
  quad(0, sif, 1, ETP_ID_SIF);
  // (profile, interface, lane, file the dump goes to, heading of the dump)
  const struct {
    u32 profile, intf, lane;
    const char* file;
    const char* heading;
  } rows[] = {
      {8, DEV_SERDES_NIF, 5, "/tmp/d-asic0-quad1", "ETP NIF Serdes reg dump for asic 0 core 0 quad 1 :"},
      {15, DEV_SERDES_NIF, 5, "/tmp/d-asic0-quad1", "ETP NIF Serdes reg dump for asic 0 core 0 quad 1 :"},
      {6, DEV_SERDES_NIF, 5, "/tmp/d", "ETP NIF Serdes reg dump for asic 0 core 0 quad 0 :"},
      {14, DEV_SERDES_SIF, 4, "/tmp/d-asic0-quad1-sif", "ETP SIF Serdes reg dump for asic 0 core 0 quad 1 :"},
      {9, DEV_SERDES_SIF, 4, "/tmp/d", "ETP NIF Serdes reg dump for asic 0 core 0 quad 0 :"},
  };
  for (const auto& r : rows) {
    // The name is changed in place, so the buffer needs room for the suffix.
    char name[64] = "/tmp/d";
    EXPECT_EQ(dev_serdes_vendor_show_serdes_info(r.profile, 0, 0, r.lane, r.intf, name), 0u) << r.file;
    EXPECT_STREQ(name, r.file);
    EXPECT_NE(root.read_file(r.file).find(r.heading), std::string::npos) << r.file;
    std::filesystem::remove(root.path(r.file));
  }
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ANY, "dev serdes show info asic_num 0 quad_id 1 quad_lane 2 filename /tmp/d-asic0-quad1"));
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ANY, "dev serdes show info asic_num 0 quad_id 1 quad_lane 0 filename /tmp/d-asic0-quad1-sif"));
  char name[64] = "/tmp/d";
  // OCI returns 0 and writes no file.
  EXPECT_EQ(dev_serdes_vendor_show_serdes_info(8, 0, 0, 5, DEV_SERDES_OCI, name), 0u);
  EXPECT_FALSE(root.exists("/tmp/d"));
  EXPECT_EQ(dev_serdes_vendor_show_serdes_info(8, 0, 0, 5, DEV_SERDES_NIF, nullptr), 1u) << "no file name";
  // A buffer handed again keeps its name: the suffix is there once.
  std::strcpy(name, "/tmp/d");
  // A name that already ends in its suffix is left as it is, so repeated calls do not grow it.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dev_serdes_vendor_show_serdes_info(14, 0, 0, 4, DEV_SERDES_SIF, name), 0u);
    EXPECT_STREQ(name, "/tmp/d-asic0-quad1-sif");
  }
}

TEST_F(VendorOps, LockedOperationsReachTheQuadLaneAndReleaseTheLock) {
  // Word 16 of the lane's register group 7 block. Put there, the tune status reads 2.
  nif1->poke(etp_reg_group[7].base + etp_reg_group[7].stride * kQuadLane + 16, 8);  // firmware status: tuning
  EXPECT_EQ(dev_serdes_vendor_lane_tune_status_ext(kProfile, 0, 0, kLane, DEV_SERDES_NIF), 2u);
  EXPECT_EQ(dev_serdes_vendor_lane_tx_squelch(kProfile, 0, 0, kLane, DEV_SERDES_NIF, 0), 0u);
  EXPECT_EQ(dev_serdes_vendor_lane_retune(kProfile, 0, 0, kLane, DEV_SERDES_NIF), 0u);
  nif1->script(3, 7, etpsim::Answer::with_status(6));
  // A failing kit status of 6 comes back as 7 and is traced with the kit's status.
  EXPECT_EQ(dev_serdes_vendor_lane_retune(kProfile, 0, 0, kLane, DEV_SERDES_NIF), 7u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ETP-SERDES: Lane Rx retuning failed 6, 0, 0, 5"));
  nif1->script(4, 9, etpsim::Answer::with_status(6));
  EXPECT_EQ(dev_serdes_vendor_lane_tx_squelch(kProfile, 0, 0, kLane, DEV_SERDES_NIF, 1), 7u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ETP-SERDES: Lane Tx squelching failed 6, 0, 0, 5"));
  const std::vector<std::vector<u8>> squelch = nif1->requests_for(4, 9);
  ASSERT_EQ(squelch.size(), 2u);
  EXPECT_EQ(squelch[0][4], 0u) << "0 silences";
  EXPECT_EQ(squelch[1][4], 1u);
  for (const cmd& c : {kRetune, kTxEnable})
    for (const std::vector<u8>& r : nif1->requests_for(c.first, c.second)) EXPECT_EQ(r[2], kQuadLane);
  // The lock is backed by a key file per ASIC under /tmp/serdes_asic_key_dir.
  EXPECT_TRUE(root.exists("/tmp/serdes_asic_key_dir/serdes_asic_key_0"));
  // The lock is free again even after the failed retune and squelch.
  EXPECT_TRUE(lock_free(0));
}

TEST_F(VendorOps, RefusedAsicsAndUnmappedLanesReachNoQuad) {
  quad(6, nif, 1, ETP_ID_NIF);
  // ASIC 6 is outside the lock table; NIF lanes have no quad on profile 1.
  const std::pair<u32, u32> rows[] = {{kProfile, 6}, {1, 0}};
  for (const auto& [profile, asic] : rows) {
    // Tune status refuses with 5, while the other operations refuse with 2.
    EXPECT_EQ(dev_serdes_vendor_lane_tune_status_ext(profile, asic, 0, kLane, DEV_SERDES_NIF), 5u);
    EXPECT_EQ(dev_serdes_vendor_lane_retune(profile, asic, 0, kLane, DEV_SERDES_NIF), 2u);
    EXPECT_EQ(dev_serdes_vendor_lane_tx_squelch(profile, asic, 0, kLane, DEV_SERDES_NIF, 1), 2u);
    EXPECT_EQ(dev_serdes_vendor_set_serdes_si_values(profile, asic, 0, kLane, DEV_SERDES_NIF, 5, nullptr),
              2u);
  }
  EXPECT_EQ(dev_serdes_vendor_start_prbs(1, 0, 0, kLane, DEV_SERDES_NIF, 2, 1), 2u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "vendor lane operation: no quad for lane 5 of interface 0 on profile 1"));
  // This also covers the ASIC 6 quad attached above.
  for (const auto& q : owned) EXPECT_TRUE(q->requests.empty());
  EXPECT_TRUE(lock_free(0));
}

TEST_F(VendorOps, SiValuesOnlyForNifOciAndSli) {
  // The profile is set up first; the SI values are sent only after it.
  rudiru_serdes_profile_init(kProfile);
  dev_port_si_params si = record();
  si.main = 66;
  EXPECT_EQ(dev_serdes_vendor_set_serdes_si_values(kProfile, 0, 0, kLane, DEV_SERDES_NIF, 5, &si), 0u);
  ASSERT_EQ(nif1->requests_for(5, 1).size(), 1u);
  // The main value lands in the third tx tap.
  EXPECT_EQ(tx_taps(*nif1).at(2), 66);
  EXPECT_EQ(nif1->requests_for(5, 1)[0][2], kQuadLane);
  EXPECT_TRUE(lock_free(0));
  rudiru_si_param_rec rec{};
  nif1->script(4, 10, etpsim::Answer::with_words({0x00050000u, 0}));  // main tap 5
  EXPECT_EQ(dev_serdes_vendor_get_serdes_si_values(kProfile, 0, 0, kLane, DEV_SERDES_NIF, &rec), 0u);
  EXPECT_EQ(rec.tx_main, 5);
  nif1->requests.clear();
  rudiru_si_param_rec untouched{};
  untouched.tx_main = 42;
  rec = untouched;
  // On SIF the get and set both return 0, but the record keeps 42 and no request reaches nif1.
  EXPECT_EQ(dev_serdes_vendor_get_serdes_si_values(8, 0, 0, 4, DEV_SERDES_SIF, &rec), 0u);
  EXPECT_EQ(dev_serdes_vendor_set_serdes_si_values(8, 0, 0, 4, DEV_SERDES_SIF, 5, &si), 0u);
  EXPECT_EQ(rec.tx_main, 42);
  EXPECT_TRUE(nif1->requests.empty());
  // Returns 0; it takes no lane to act on.
  EXPECT_EQ(dev_serdes_vendor_lane_tune_ext(), 0u);
}

}  // namespace

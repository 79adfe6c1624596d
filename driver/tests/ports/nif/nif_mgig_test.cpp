// Multi-gig NIF settings: the silicon check, the PMA setting and the software
// negotiation result from the port speed on that silicon only, and the PHY
// speed codes.
#include <string>

#include "ports/ports_fixture.h"

namespace {

constexpr u32 kPort = 3;
constexpr u32 kCore = 1;

class NifMgig : public Ports {
 protected:
  // Plants the device type and version that the silicon check reads.
  static void silicon(u32 type, u32 version) {
    plant(fld::SupDeviceId_deviceType, type);
    plant(fld::SupDeviceId_deviceVersion, version);
  }
  // Puts the software negotiation fields at kPort, in the order the operation writes them.
  static void negotiation(u32 mode, u32 duplex, u32 speed) {
    put(fld::NifAutoNegControl_swMode, mode, kPort);
    put(fld::NifAutoNegControl_swDuplexMode, duplex, kPort);
    put(fld::NifAutoNegControl_swLinkSpeed, speed, kPort);
  }
  struct sw_result {
    u64 mode, duplex, speed;
    bool operator==(const sw_result&) const = default;
  };
  // Reads back the three software negotiation fields in the same order as sw_result.
  static sw_result negotiated() {
    return {get(fld::NifAutoNegControl_swMode, kPort), get(fld::NifAutoNegControl_swDuplexMode, kPort),
            get(fld::NifAutoNegControl_swLinkSpeed, kPort)};
  }
};

// Only type 1069 version 2 counts as multi-gig. On any other silicon both operations return OK
// without writing or tracing. On 1069 version 2, pmaPortEqualMacPort is set at port 3 alone, and
// 2.5G gives mode 1, duplex 1, speed 2, each step traced once at debug level.
TEST_F(NifMgig, OnlyTheMultiGigSiliconIsTouched) {
  const struct {
    const char* what;
    u32 type, version;
    bool mgig;
  } rows[] = {
      {"1069 version 2", 1069, 2, true},
      {"1069 version 1", 1069, 1, false},
      {"962 version 2", 962, 2, false},
      {"1070 version 2", 1070, 2, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    vtlog_clear();
    silicon(row.type, row.version);
    u8 yes = 7;
    EXPECT_EQ(_tev_asic_is_mgig_silicon(0, &yes), ERR_ASIC_SW_OK);
    EXPECT_EQ(yes, row.mgig ? 1 : 0);

    watch();
    EXPECT_EQ(tev_nif_set_pma_mgig(0, kCore, 0, kPort), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_nif_cfg_pause_timer(0, kCore, 0, kPort, 2'500'000'000ull), ERR_ASIC_SW_OK);
    if (!row.mgig) {
      EXPECT_EQ(writes_logged(), 0u);
      EXPECT_EQ(vtlog_records().size(), 0u) << vtlog_dump();
      continue;
    }
    EXPECT_EQ(get(fld::NifPmaControl_pmaPortEqualMacPort, kPort), 1u);
    EXPECT_EQ(get(fld::NifPmaControl_pmaPortEqualMacPort, kPort + 1), 0u);
    EXPECT_EQ(negotiated(), (sw_result{1, 1, 2}));
    EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "asic 0 core 1 port 3 pmaPortEqualMacPort 1"), 1u) << vtlog_dump();
    EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "asic 0 core 1 port 3 speed 2500000000 cfg pause timer"), 1u)
        << vtlog_dump();
  }
}

// The speed must match a table entry exactly; anything else gets {1, 0, 2}. 2.5G plus 2^32 shares
// 2.5G's low 32 bits yet still falls back, and 10G, above 2^32, maps to {1, 0, 3}, so the whole
// 64-bit value is compared.
TEST_F(NifMgig, NegotiationResultFromTheExactSpeed) {
  const struct {
    u64 bps;
    sw_result expected;
  } rows[] = {
      {10'000'000, {1, 0, 0}},
      {100'000'000, {1, 0, 1}},
      {1'000'000'000, {1, 0, 2}},
      {2'500'000'000, {1, 1, 2}},
      {5'000'000'000, {1, 1, 3}},
      {10'000'000'000, {1, 0, 3}},
      {2'500'000'001, {1, 0, 2}},
      {2'500'000'000 + (u64{1} << 32), {1, 0, 2}},  // the same low 32 bits
      {0, {1, 0, 2}},
  };
  silicon(1069, 2);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bps);
    // Each row starts from mode 0, duplex 1, speed 1, so all three fields must be rewritten to
    // reach the expected result.
    negotiation(0, 1, 1);
    EXPECT_EQ(tev_nif_cfg_pause_timer(0, kCore, 0, kPort, row.bps), ERR_ASIC_SW_OK);
    EXPECT_EQ(negotiated(), row.expected);
  }
}

// A failed silicon check fails both operations, and nothing is negotiated. The pause timer writes
// mode, duplex and speed in that order and stops at the first failed write, returning
// ERR_ASIC_SW_PARAM; failing the second write, for instance, leaves {1, 0, 0}. A failed PMA write
// affects only tev_nif_set_pma_mgig, so 5G still gives {1, 1, 3}.
TEST_F(NifMgig, FailuresEndTheOperation) {
  constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
  const struct {
    const char* what;
    const char* op;
    u16 reg;
    unsigned nth;
    tev_status pma, timer;  // results of the two operations
    unsigned autoneg_writes;
    sw_result after;
  } rows[] = {
      {"silicon read", "asic_reg_read", reg::SupDeviceId, 1, kHw, kHw, 0, {0, 0, 0}},
      {"silicon field", "asic_reg_field_get", reg::SupDeviceId, 1, kHw, kHw, 0, {0, 0, 0}},
      {"software mode write",
       "asic_reg_write",
       reg::NifAutoNegControl,
       1,
       ERR_ASIC_SW_OK,
       ERR_ASIC_SW_PARAM,
       1,
       {0, 0, 0}},
      {"duplex write",
       "asic_reg_write",
       reg::NifAutoNegControl,
       2,
       ERR_ASIC_SW_OK,
       ERR_ASIC_SW_PARAM,
       2,
       {1, 0, 0}},
      {"speed write",
       "asic_reg_write",
       reg::NifAutoNegControl,
       3,
       ERR_ASIC_SW_OK,
       ERR_ASIC_SW_PARAM,
       3,
       {1, 1, 0}},
      {"PMA write", "asic_reg_field_write", reg::NifPmaControl, 1, kHw, ERR_ASIC_SW_OK, 3, {1, 1, 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    silicon(1069, 2);
    watch();
    // Each operation meets the fault at its own first matching call.
    kelfault::fail_nth(row.op, row.reg, row.nth, kHw);
    EXPECT_EQ(tev_nif_set_pma_mgig(0, kCore, 0, kPort), row.pma);
    // Clearing the fault lets the second operation meet its own first matching call rather than a
    // count already used.
    kelfault::reset();
    kelfault::fail_nth(row.op, row.reg, row.nth, kHw);
    EXPECT_EQ(tev_nif_cfg_pause_timer(0, kCore, 0, kPort, 5'000'000'000ull), row.timer);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifAutoNegControl), row.autoneg_writes);
    EXPECT_EQ(negotiated(), row.after);
  }
  // A failed check leaves no answer of yes.
  kelfault::fail_nth("asic_reg_read", reg::SupDeviceId, 1, kHw);
  u8 yes = 7;
  EXPECT_EQ(_tev_asic_is_mgig_silicon(0, &yes), kHw);
  // The failed check sets the answer to 0 rather than leaving it at 7.
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(_tev_asic_is_mgig_silicon(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(NifMgig, PhySpeedCodes) {
  const struct {
    u32 code, mbps;
  } rows[] = {{0, 10}, {2, 100}, {4, 2000}, {5, 1000}, {13, 100000}, {16, 400000}, {19, 120000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    u32 out = 0;
    EXPECT_EQ(tev_phy_speed_to_mbps(row.code, &out), ERR_ASIC_SW_OK);
    EXPECT_EQ(out, row.mbps);
  }
  // Codes 20 and 0xFFFFFFFF are refused and the output keeps 77.
  for (u32 code : {20u, 0xFFFFFFFFu}) {
    u32 out = 77;
    EXPECT_EQ(tev_phy_speed_to_mbps(code, &out), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(out, 77u);
  }
  EXPECT_EQ(tev_phy_speed_to_mbps(4, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace

// Interrupt set-up: vector groups of every ASIC, the class registrations with
// the fake kernel driver, and what the registration leaves stored.
#include <functional>

#include "intr_fixture.h"

namespace {

using namespace intr_test;

// The vector-group fields the set-up programs, with their group numbers.
struct group_field {
  kel_field_ref f;
  u32 value;
};
// Expected vector numbers: cpu queues 0, CDE 1, out-of-band 2, level-0 TLA 4, misc and the three
// software requests 6. The status mask field is expected to read 1.
const group_field kGroups[] = {
    {fld::TrePxc0SpqCpuIntAVecGrpDisReg_intvector, 0},
    {fld::TrePxc0CdeIntAVecGrpDisReg_intvector, 1},
    {fld::TrePxc0MiscIoVecGrpDisReg_intvector, 6},
    {fld::TrePxc0MSIfromSwIntAReqVecReg_swintvector, 6},
    {fld::TrePxc0MSIfromSwIntBReqVecReg_swintvector, 6},
    {fld::TrePxc0MSIfromSwIntCReqVecReg_swintvector, 6},
    {fld::TrePxc0SpqOobIntAVecGrpDisReg_intvector, 2},
    {fld::TrePxc0Lvl0HalvoVecGrpDisReg_intvector, 4},
    {fld::TrePxc0Lvl0HalvoTlaStatusMaskReg_asicstatusmask, 1},
};

class IntrSetup : public IntrTest {
 protected:
  // The status the vector groups give: the level-0 TLA registers exist under
  // these names in one variant only.
  static tev_status vector_status() {
    return present(reg::TrePxc0Lvl0HalvoVecGrpDisReg) ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
  }
  // Reads a field on any ASIC, not only ASIC 0. The 0xDEAD start value makes a read that leaves v
  // unset fail the value check as well.
  static u32 field_at(const kel_field_ref& f, u32 asic) {
    u32 v = 0xDEAD;
    EXPECT_EQ(asic_reg_field_read(asic, 0, 0, 0, 0, f.reg, f.index, f.id, 4, &v), ERR_ASIC_SW_OK);
    return v;
  }
};

// A second ASIC is added, so init must program both ASICs. It must also clear the GPIO handler
// registered just before. The expected status depends on the variant.
TEST_F(IntrSetup, InitEmptiesTheTablesAndProgramsEveryAsic) {
  add_device(1);
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_GPIO, record<3>), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_intr_init(5), vector_status());
  EXPECT_EQ(asic_get_event_handler(TEV_EVENT_GPIO), nullptr);
  for (u32 asic : {0u, 1u}) {
    // Registers absent from this variant are skipped rather than read.
    for (const group_field& g : kGroups)
      if (present(g.f.reg)) {
        EXPECT_EQ(field_at(g.f, asic), g.value) << "asic " << asic << " reg " << g.f.reg;
      }
    EXPECT_EQ(field_at(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask, asic), 1u) << asic;
  }
}

// Right after driver creation there is no ASIC. Vector init succeeds without a single logged
// access.
TEST_F(IntrSetup, NoAsicMeansNoAccess) {
  kel::reset_for_tests();
  ASSERT_EQ(tev_asic_driver_create(), ERR_ASIC_SW_OK);
  zemsim_test::enable_log();
  EXPECT_EQ(tev_intr_vector_init(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log().empty());
}

// On the embedded CPU, every vector field and the GPIO summary mask stay 0. Entry 2 still gets the
// GIC-filtered pin image: pin 3, shown as 0x8 in word 3.
TEST_F(IntrSetup, EmbeddedCpuKeepsItsVectorsButGetsItsGpioMask) {
  on_cpu();
  enable_pin(3);
  const u32 gic[4] = {0x8, 0, 0, 0};
  ASSERT_EQ(tev_set_gic_gpio_mask(0, gic), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_intr_vector_init(0), ERR_ASIC_SW_OK);
  for (const group_field& g : kGroups)
    if (present(g.f.reg)) {
      EXPECT_EQ(field_at(g.f, 0), 0u) << g.f.reg;
    }
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask), 0u);
  EXPECT_EQ(word(reg::BspConsolidatedIntGpioMaskReg, 2, 3), 0x8u);
}

// The return value is not checked here. Only the clock base count and the seven message-disable
// fields across Pxc0 and Pxc1 are checked.
TEST_F(IntrSetup, WorkaroundDisablesEveryGroupMessage) {
  workaround_on() = true;
  tev_intr_vector_init(0);
  EXPECT_EQ(get_field(fld::BspClkIntControlReg_baseCount), 1u);
  for (const kel_field_ref& f :
       {fld::TrePxc0CdeIntAVecGrpDisReg_intgrpdismsi, fld::TrePxc0SpqCpuIntAVecGrpDisReg_intgrpdismsi,
        fld::TrePxc1CdeIntDVecGrpDisReg_intgrpdismsi, fld::TrePxc1SpqCpuIntDVecGrpDisReg_intgrpdismsi,
        fld::TrePxc1SpqOobIntDVecGrpDisReg_intgrpdismsi, fld::TrePxc0SpqOobIntAVecGrpDisReg_intgrpdismsi,
        fld::TrePxc0MiscIoVecGrpDisReg_intgrpdismsi})
    EXPECT_EQ(get_field(f), 1u) << f.reg;
}

// Each registration must store its callback under its class. Rows with a group must add a kernel
// request naming that group, and rows marked -1 must add none.
TEST_F(IntrSetup, RegistrationsStoreTheCallbackAndArmTheirVector) {
  const struct {
    const char* what;
    std::function<tev_status()> op;
    u32 event_class;
    tev_event_handler handler;
    int group;  // the group a kernel request names; -1: the vector has no request
  } rows[] = {
      {"packet tx", [] { return tev_register_intr_packet_tx(0, 0, record<0>); }, 0, record<0>, 0},
      {"packet rx", [] { return tev_register_intr_packet_rx(0, 0, record<1>); }, 1, record<1>, 0},
      {"learning", [] { return tev_register_intr_l2_lrn_offload(0, 0, record<2>); }, 2, record<2>, 1},
      {"gpio", [] { return tev_register_intr_gpio(0, 0, record<3>); }, 3, record<3>, 6},
      {"oob tx", [] { return tev_register_intr_oob_tx(0, 0, record<5>); }, 5, record<5>, -1},
      {"sif ballot", [] { return tev_register_intr_sif_blt_done(0, 0, record<7>); }, 7, record<7>, 4},
      {"sif link", [] { return tev_register_intr_sif_rac_link_status(0, 0, record<8>); }, 8, record<8>, 4},
      {"nif", [] { return tev_register_intr_nif(0, 0, record<9>); }, 9, record<9>, -1},
      {"pbc", [] { return tev_register_intr_pbc_head_invalid(0, 0, record<14>); }, 14, record<14>, 4},
  };
  for (const auto& r : rows) {
    // The request count is taken before each call, so each row checks only the requests its own
    // call added.
    const size_t before = kernel->requests().size();
    EXPECT_EQ(r.op(), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(asic_get_event_handler(r.event_class), r.handler) << r.what;
    const auto reqs = requests();
    if (r.group < 0) {
      EXPECT_EQ(reqs.size(), before) << r.what;
    } else {
      ASSERT_GT(reqs.size(), before) << r.what;
      EXPECT_EQ(reqs.back().group, u32(r.group)) << r.what;
    }
  }
}

TEST_F(IntrSetup, UnmaskStepsOpenTheirSources) {
  // The enables are planted first so each unmask step has something to copy. The cpu queues' 0x5
  // appears unchanged in the mask. Of the offload 0x101 only bit 0 remains, and pin 9 becomes bit
  // 9 of word 3 in entry 0.
  poke(reg::SpqCpuA2PDescQueueEnable, 0, 0, 0x5);
  poke(reg::CdeOffloadTxA2PDescQueueEnable, 0, 0, 0x101);
  enable_pin(9);
  tev_register_intr_packet_tx(0, 0, record<0>);
  tev_register_intr_l2_lrn_offload(0, 0, record<2>);
  tev_register_intr_gpio(0, 0, record<3>);
  tev_register_intr_sif_blt_done(0, 0, record<7>);
  tev_register_intr_pbc_head_invalid(0, 0, record<14>);
  EXPECT_EQ(reg_word(reg::SpqCpuA2PDescQueueIntMask), 0x5u);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PDescQueueIntMask), 0x1u) << "only core 0's learning queue";
  EXPECT_EQ(word(reg::BspConsolidatedIntGpioMaskReg, 0, 3), 1u << 9);
  EXPECT_EQ(get_field(fld::SifExceptionIntEnableA8_sifBallotDone), 1u);
  EXPECT_EQ(get_field(fld::SupLevel0Core0Mask1GroupA_Sif), 1u);
  EXPECT_EQ(get_field(fld::SupLevel0Core0Mask0GroupA_Pbc), 1u);
}

TEST_F(IntrSetup, SoftwareInterruptsShareOneGroupNode) {
  // The three software-interrupt requests all name the misc group, but its node is opened only
  // once.
  EXPECT_EQ(tev_register_intr_sw_intr(0, 0, record<4>), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_event_handler(TEV_EVENT_SW_INTR), record<4>);
  const auto reqs = requests();
  ASSERT_EQ(reqs.size(), 3u);
  for (const auto& r : reqs) EXPECT_EQ(r.group, u32{ASIC_INTR_GROUP_MISC});
  EXPECT_EQ(kernel->open_count(node_of(ASIC_INTR_GROUP_MISC)), 1);
}

TEST_F(IntrSetup, MacsecOnAFurtherCoreIsRefusedButStillUnmasked) {
  // Core 1 is refused with out-of-bound, yet the callback is stored. Core 1's A0 and B0 enables
  // and block enable 1 are all set, with no kernel request made. Core 0 then makes exactly one
  // level-0 TLA request.
  EXPECT_EQ(tev_register_intr_macsec_pn_thr(0, 1, record<13>), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(asic_get_event_handler(TEV_EVENT_MACSEC_PN_THR), record<13>);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(get_field(fld::MscExceptionIntEnableA0_mscPnThreshMet, 0, 1), 1u);
  EXPECT_EQ(get_field(fld::MscExceptionIntEnableB0_mscPnThreshMet, 0, 1), 1u);
  EXPECT_EQ(get_field(fld::MscExceptionInterruptEnableA_enable1, 0, 1), 1u);

  EXPECT_EQ(tev_register_intr_macsec_pn_thr(0, 0, record<13>), ERR_ASIC_SW_OK);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].group, u32{ASIC_INTR_GROUP_TLA_L0});
}

TEST_F(IntrSetup, UnregisteringGpioClosesTheNodeAndKeepsTheCallback) {
  ASSERT_EQ(tev_register_intr_gpio(0, 0, record<3>), ERR_ASIC_SW_OK);
  ASSERT_EQ(kernel->open_count(node_of(ASIC_INTR_GROUP_MISC)), 1);
  // Unregistering closes the misc node, so its open count drops back to 0, and leaves the GPIO
  // callback stored.
  EXPECT_EQ(tev_unregister_intr_gpio(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kernel->open_count(node_of(ASIC_INTR_GROUP_MISC)), 0);
  EXPECT_EQ(asic_get_event_handler(TEV_EVENT_GPIO), record<3>);
}

}  // namespace

// NIF energy-efficient Ethernet: enables, timers, status and counters.
#include "ports/ports_fixture.h"

namespace {

class NifEee : public Ports {};

TEST_F(NifEee, GePortEnable) {
  watch();
  // Off (0) is a single field write with no read of the negotiation entry.
  EXPECT_EQ(tev_nif_port_eee_set_config(0, 0, 4, 0), ERR_ASIC_SW_OK);
  // calls without a register counts the operation on every register.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 1u) << "off is one write";
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifAutoNegControl), 0u);
  put(fld::NifAutoNegControl_swLinkSpeed, 1, 4);
  // Any other config, here 7, turns on LPI and sets swMode and full duplex while keeping the
  // preset speed 1.
  EXPECT_EQ(tev_nif_port_eee_set_config(0, 0, 4, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifMacControl_lpiModeEn, 4), 1u);
  EXPECT_EQ(get(fld::NifAutoNegControl_swMode, 4), 1u);
  EXPECT_EQ(get(fld::NifAutoNegControl_swDuplexMode, 4), 1u);
  EXPECT_EQ(get(fld::NifAutoNegControl_swLinkSpeed, 4), 1u);
  // A failed read of the negotiation entry writes nothing back.
  watch();
  // A failed read of the negotiation entry returns its status and writes nothing back.
  kelfault::fail_nth("asic_reg_read", reg::NifAutoNegControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_port_eee_set_config(0, 0, 4, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifAutoNegControl), 0u);
}

TEST_F(NifEee, TenGigPortEnable) {
  // Non-VN returns REG_INVALID, yet eeeEnable and lpiModeEn are set on both variants. Only VN has
  // the KVRN LPI fields checked below, and disabling is one field write.
  const tev_status st = kVariant == variant::VN ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
  EXPECT_EQ(tev_nif_10g_port_eee_set_config(0, 0, 3, 1), st);
  EXPECT_EQ(get(fld::NifGlobalControl_eeeEnable), 1u);
  EXPECT_EQ(get(fld::NifMacControl_lpiModeEn, 3), 1u);
  if (kVariant == variant::VN) {
    EXPECT_EQ(get(fld::NifKvrnPcstxMultiportRegfile_pmaLpi_Code), 6u);
    EXPECT_EQ(get(fld::NifKvrnPcsrxMultiportRegfile_pmaLpi_Code), 6u);
    EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxLwPwrIdle, 3), 1u);
    EXPECT_EQ(get(fld::NifKvrnPcsrx1portRegfile_lowPowerIdleEn, 3), 1u);
    EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxLwPwrIdle, 3), 1u);
  }
  watch();
  EXPECT_EQ(tev_nif_10g_port_eee_set_config(0, 0, 3, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 1u);
  EXPECT_EQ(get(fld::NifMacControl_lpiModeEn, 3), 0u);
}

// Both setters write the whole of entry 0 without reading it first, whatever port they get. Port 7
// therefore lands in entry 0, and fields outside the timers are zeroed.
TEST_F(NifEee, TimersFromZero) {
  const nif_eee_timers t{256, 256, 2048};
  const struct {
    tev_status (*op)(u32, u32, u32, const nif_eee_timers*);
    u16 reg;
    kel_field_ref minimum, activate, deactivate;
  } rows[] = {
      {tev_nif_port_eee_speed_1g_set_timers, reg::NifGeLpiControl, fld::NifGeLpiControl_lpiMinimumTime,
       fld::NifGeLpiControl_lpiActivateWaitTime, fld::NifGeLpiControl_lpiDeactivateWaitTime},
      {tev_nif_port_eee_speed_10g_set_timers, reg::NifKvrnLpiControl, fld::NifKvrnLpiControl_lpiMinimumTime,
       fld::NifKvrnLpiControl_lpiActivateWaitTime, fld::NifKvrnLpiControl_lpiDeactivateWaitTime},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.reg);
    // Word 1 is preset to all ones, so any bit the write fails to clear shows up.
    poke(r.reg, 0, 1, 0xFFFFFFFF);
    watch();
    EXPECT_EQ(r.op(0, 0, 7, &t), ERR_ASIC_SW_OK);
    EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u) << "not read first";
    EXPECT_EQ(kelfault::writes(), (std::vector<kelfault::entry_write>{{r.reg, 0, 0, 0, 0}}))
        << "entry 0 for any port";
    EXPECT_EQ(get(r.minimum), 256u);
    EXPECT_EQ(get(r.activate), 256u);
    EXPECT_EQ(get(r.deactivate), 2048u);
    EXPECT_EQ(word(r.reg, 0, 1) & ~0xFFFFu, 0u) << "the rest of the entry written 0";
    EXPECT_EQ(r.op(0, 0, 7, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

// Status bits are copied one by one. The 32-bit counter 0xFFFFFFFF widens to 0x00000000FFFFFFFF
// with no sign extension. A failed read leaves the counter record untouched, and a null status is
// refused.
TEST_F(NifEee, StatusAndCounters) {
  plant(fld::NifMacStatus_syncStatus, 1, 5);
  plant(fld::NifMacStatus_rxLpiDetected, 1, 5);
  nif_eee_status s{9, 9, 9};
  EXPECT_EQ(tev_nif_port_eee_get_status(0, 0, 5, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(s.syncStatus, 1);
  EXPECT_EQ(s.txLpiActive, 0);
  EXPECT_EQ(s.rxLpiDetected, 1);
  put(fld::NifLpiStatistics_lpiTransitionCntRx, 0xFFFFFFFF, 5);
  put(fld::NifLpiStatistics_lpiActiveCntTx, 7, 5);
  nif_eee_statistics c{1, 1, 1, 1};
  EXPECT_EQ(tev_nif_port_eee_get_statistics(0, 0, 5, &c), ERR_ASIC_SW_OK);
  EXPECT_EQ(c.lpiTransitionCntRx, 0x00000000FFFFFFFFull);
  EXPECT_EQ(c.lpiTransitionCntTx, 0u);
  EXPECT_EQ(c.lpiActiveCntTx, 7u);
  kelfault::fail_nth("asic_reg_read", reg::NifLpiStatistics, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  c = {1, 1, 1, 1};
  EXPECT_EQ(tev_nif_port_eee_get_statistics(0, 0, 5, &c), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(c.lpiTransitionCntRx, 1u);
  EXPECT_EQ(tev_nif_port_eee_get_status(0, 0, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace

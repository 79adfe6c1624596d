// PTP timestamp FIFOs: timestamping enable, a port's FIFO reset pulse, the
// flush of both FIFOs and the geometry getters.
#include <algorithm>
#include <vector>

#include "ports/ports_fixture.h"
#include "tev_variant.h"

namespace {

// Adds nothing to the Ports fixture; the tests work through its get, put, poison and watch
// helpers.
class PtpFifo : public Ports {};

constexpr u32 kPort = 9;

TEST_F(PtpFifo, TimestampingEnable) {
  EXPECT_EQ(tev_ptp_enable_timestamp(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_timestampingEnable), 1u);
  EXPECT_EQ(tev_ptp_enable_timestamp(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_timestampingEnable), 0u);
  // The internal call refuses 2 for the one-bit enable and leaves the field at 0.
  EXPECT_EQ(_tev_asic_ptp_enable_timestamp(0, 0, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::NifGlobalControl_timestampingEnable), 0u);
}

TEST_F(PtpFifo, ClearEntriesPulsesTheResetsAndStopsAtAFailure) {
  // Variants where only the MAC's FIFO reset is pulsed skip the three-reset sequence checked here.
  if (tev_variant_mac_ptp_fifo_reset_only) GTEST_SKIP() << "the MAC's reset alone (tev_vn_test)";
  const struct {
    const char* what;
    const char* op;
    u16 reg;
    unsigned nth;
    u32 mac, egress, ingress;
    size_t writes;  // write calls made, the failing one included
  } rows[] = {
      {"pulse", nullptr, 0, 0, 0, 0, 0, 6},
      {"MAC control read fails", "asic_reg_read", reg::NifMacControl, 1, 0, 0, 0, 0},
      {"ingress reset fails", "asic_reg_field_write", reg::NifExtraMacControl, 2, 1, 1, 0, 3},
      {"MAC control write back fails", "asic_reg_write", reg::NifMacControl, 2, 1, 1, 1, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    // receiveEn is planted so the check below shows that writing MAC control back keeps its other
    // bits.
    put(fld::NifMacControl_receiveEn, 1, kPort);
    watch();
    if (row.op) kelfault::fail_nth(row.op, row.reg, row.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_ptp_clear_entries(0, 0, 0, kPort, 0), row.op ? ERR_ASIC_HW_DEVICE_ACCESS : ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifMacControl_ptpFifoReset, kPort), row.mac);
    EXPECT_EQ(get(fld::NifExtraMacControl_egressPtpFifoReset, kPort), row.egress);
    EXPECT_EQ(get(fld::NifExtraMacControl_ingressPtpFifoReset, kPort), row.ingress);
    EXPECT_EQ(get(fld::NifMacControl_receiveEn, kPort), 1u);
    // Write calls, the failing one included, show where the sequence stopped.
    EXPECT_EQ(kelfault::calls("asic_reg_write") + kelfault::calls("asic_reg_field_write"), row.writes);
  }
}

TEST_F(PtpFifo, FlushWritesBothFifosEvenAfterAFailure) {
  const u16 nif = tev_variant_nif_ts_fifo_mem;
  ASSERT_TRUE(has(nif));
  // Poisoning fills both FIFO memories with nonzero content; after the flush their corners must
  // read 0.
  poison(reg::EgrTimeSignatureFifo);
  poison(nif);
  EXPECT_EQ(tev_ptp_flush_ptp_timestamp_fifos(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::EgrTimeSignatureFifo, 0));
  EXPECT_TRUE(corners_hold(nif, 0));

  poison(nif);
  watch();
  // The egress FIFO write fails, yet the NIF FIFO is still flushed, and the error is returned.
  kelfault::fail_nth("asic_reg_write", reg::EgrTimeSignatureFifo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ptp_flush_ptp_timestamp_fifos(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(corners_hold(nif, 0));
  // The egress FIFO is written before the NIF FIFO.
  EXPECT_EQ(kelfault::written_regs(), (std::vector<u16>{reg::EgrTimeSignatureFifo, nif}));
}

// The timestamp banks' internal descriptor queues sit at their visit-table
// slots: core 0 owns queues 3 and 4, core 1 queues 11 and 12; a core past the
// sixteen queues is refused by the access layer without touching the others.
TEST_F(PtpFifo, InternalDescriptorQueuesStartEmptyAtTheirSlots) {
  const struct {
    u32 core;
    tev_status status;
    std::vector<u32> queues;
  } rows[] = {
      {0, ERR_ASIC_SW_OK, {3, 4}},
      {1, ERR_ASIC_SW_OK, {11, 12}},
      {2, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, {}},
  };
  const kel_field_ref pointers[] = {
      fld::CdeOffloadTxA2PIntDescStartPtr_startAddr, fld::CdeOffloadTxA2PIntDescRdPtr_rdPtr,
      fld::CdeOffloadTxA2PIntDescWrPtr_wrPtr, fld::CdeOffloadTxA2PIntDescUpdRdPtr_rdPtr};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.core);
    zemsim_test::reset();
    // All sixteen queues start at 0x7 pointers and 0x3 entries, so untouched queues show those
    // values.
    for (u32 q = 0; q < 16; ++q) {
      for (const kel_field_ref& f : pointers) put(f, 0x7, q);
      put(fld::CdeOffloadTxA2PIntDescNumEntries_numEntries, 0x3, q);
    }
    watch();
    EXPECT_EQ(tev_ptp_internal_desc_init(0, row.core), row.status);
    // Both banks were attempted, five fields each.
    EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 10u);
    for (u32 q = 0; q < 16; ++q) {
      const bool mine = std::find(row.queues.begin(), row.queues.end(), q) != row.queues.end();
      // An owned queue gets q times 32 in all four pointers: queue 3 gets 96, queue 11 gets 352,
      // and each gets 16 entries.
      for (const kel_field_ref& f : pointers) EXPECT_EQ(get(f, q), mine ? q * 32 : 0x7) << q;
      EXPECT_EQ(get(fld::CdeOffloadTxA2PIntDescNumEntries_numEntries, q), mine ? 16u : 0x3u) << q;
    }
  }
}

TEST_F(PtpFifo, InternalDescriptorQueuesSetUpBothBanksAfterAFailure) {
  watch();
  // The first read-pointer write, queue 3's, fails: its rdPtr reads 0, but its entry count and
  // queue 4, with 128 = 4 times 32, are still written.
  kelfault::fail_nth("asic_reg_field_write", reg::CdeOffloadTxA2PIntDescRdPtr, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ptp_internal_desc_init(0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::CdeOffloadTxA2PIntDescRdPtr_rdPtr, 3), 0u);
  EXPECT_EQ(get(fld::CdeOffloadTxA2PIntDescNumEntries_numEntries, 3), 16u);
  EXPECT_EQ(get(fld::CdeOffloadTxA2PIntDescRdPtr_rdPtr, 4), 128u);
  EXPECT_EQ(get(fld::CdeOffloadTxA2PIntDescNumEntries_numEntries, 4), 16u);
}

TEST_F(PtpFifo, GeometryOfTheVkDatabase) {
  if (kVariant != variant::VK) GTEST_SKIP() << "the values are the VK database's";
  u32 w = 0;
  u16 h = 0;
  u8 b = 0;
  EXPECT_EQ(tev_get_nif_ts_fifo_table_size(&w), ERR_ASIC_SW_OK);
  EXPECT_EQ(w, 512u);
  EXPECT_EQ(tev_get_egr_ts_fifo_table_size(&w), ERR_ASIC_SW_OK);
  EXPECT_EQ(w, 512u);
  EXPECT_EQ(tev_get_max_nif_ports(&w), ERR_ASIC_SW_OK);
  EXPECT_EQ(w, 54u);
  EXPECT_EQ(tev_get_port_le_idx_mask(&h), ERR_ASIC_SW_OK);
  EXPECT_EQ(h, 0x7FF);
  // b starts at 9 to show the getter writes 0.
  b = 9;
  EXPECT_EQ(tev_get_num_of_nif_mac_per_fifo(&h, &b), ERR_ASIC_SW_OK);
  EXPECT_EQ(h, 54);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(tev_get_ptp_num_nif_fifos_per_inst(0, 0, &b), ERR_ASIC_SW_OK);
  EXPECT_EQ(b, 1);
}

TEST_F(PtpFifo, ConstantGetters) {
  using u8_getter = tev_status (*)(u8*);
  using u32_getter = tev_status (*)(u32*);
  const struct {
    u8_getter op;
    u8 value;
  } bytes[] = {{tev_get_nif_ts_fifo_entry_size, 16},
               {tev_get_egr_ts_fifo_entry_size, 4},
               {tev_get_nru_ts_fifo_entry_size, 0},
               {tev_get_ptp_offload_buffers, 8}};
  // The constant getters answer without device access and refuse a null output.
  watch();
  for (const auto& row : bytes) {
    u8 v = 0xEE;
    EXPECT_EQ(row.op(&v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, row.value);
    EXPECT_EQ(row.op(nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  for (u32_getter op : {tev_get_max_nru_ports, tev_get_nru_ts_fifo_table_size}) {
    u32 v = 0xEE;
    EXPECT_EQ(op(&v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 0u);
  }
  u8 v = 0xEE;
  EXPECT_EQ(tev_get_ptp_num_nru_fifos_per_asic(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(PtpFifo, GettersOnAFailingDatabase) {
  // The mask follows the field's width; a failed query writes nothing.
  const struct {
    u8 width;
    u16 mask;
  } widths[] = {{11, 0x7FF}, {0, 0}, {1, 1}, {16, 0xFFFF}};
  const kel_field_ref le = fld::EgrTimeSignatureFifo_portLeIndex;
  for (const auto& row : widths) {
    kelfault::set_field_width(le.reg, le.index, row.width);
    u16 mask = 0xEEEE;
    EXPECT_EQ(tev_get_port_le_idx_mask(&mask), ERR_ASIC_SW_OK);
    EXPECT_EQ(mask, row.mask) << unsigned{row.width};
  }
  // Clears the width override before the failure cases.
  kelfault::reset();
  kelfault::fail_nth("asic_reg_field_get_size", 0, 1, ERR_ASIC_SW_FIELD_INVALID);
  u16 mask = 0xEEEE;
  EXPECT_EQ(tev_get_port_le_idx_mask(&mask), ERR_ASIC_SW_FIELD_INVALID);
  // A failed size query leaves the output untouched at 0xEEEE.
  EXPECT_EQ(mask, 0xEEEE);
  kelfault::fail_nth("asic_reg_field_get_size", 0, 1, ERR_ASIC_SW_FIELD_INVALID);
  u16 count = 0xEEEE;
  u8 first = 0xEE;
  EXPECT_EQ(tev_get_num_of_nif_mac_per_fifo(&count, &first), ERR_ASIC_SW_FIELD_INVALID);
  EXPECT_EQ(count, 0xEEEE);
  EXPECT_EQ(first, 0xEE);

  // The FIFO count is 0 when the query fails.
  kelfault::fail_nth("asic_get_tla_num_inst", 0, 1, ERR_ASIC_SW_REG_INVALID);
  u8 fifos = 0xEE;
  EXPECT_EQ(tev_get_ptp_num_nif_fifos_per_inst(0, 0, &fifos), ERR_ASIC_SW_REG_INVALID);
  // Unlike the other getters, this one writes 0 to its output when the instance query fails.
  EXPECT_EQ(fifos, 0);
  // The port count stops at the first failing query.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::NifDebugControl, 1, ERR_ASIC_SW_REG_INVALID);
  u32 ports = 0xEE;
  EXPECT_EQ(tev_get_max_nif_ports(&ports), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(ports, 0xEEu);
  // The failing entry-count query stops the count before any instance query on NifDebugControl.
  EXPECT_EQ(kelfault::calls("asic_get_tla_num_inst", reg::NifDebugControl), 0u);
}

}  // namespace

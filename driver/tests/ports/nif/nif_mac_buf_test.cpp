// NIF MAC buffer slices, burst thresholds and port FIFO controls.
#include "ports/ports_fixture.h"

namespace {

using slice_fn = tev_status (*)(u32, u32, u32, u32, u32, u32);

class NifMacBuf : public Ports {};

// Each setter reads the whole field, replaces one slice's bits, writes the field back and returns
// the write's status. Slice widths follow from the rows: 4 bits for the start thresholds and
// PffAlmFullThr, 1 bit for the TDM modes, 2 bits for the alm thresholds and 8 bits for the CRC
// weights.
TEST_F(NifMacBuf, SliceSettersKeepTheOtherSlices) {
  const struct {
    const char* what;
    slice_fn op;
    kel_field_ref field;
    u64 before;
    u32 slice, value;
    tev_status status;
    u64 after;
  } rows[] = {
      {"lo start slice 3", tev_nif_set_mac_buf_lo_start_thr, fld::NifMacBufLoStartThresh_LoStartThresh,
       0xFFFFFFFFFFFFull, 3, 2, ERR_ASIC_SW_OK, 0xFFFFFFFF2FFFull},
      {"hi start slice 11", tev_nif_set_mac_buf_hi_start_thr, fld::NifMacBufHiStartThresh_HiStartThresh,
       0x123, 11, 0xA, ERR_ASIC_SW_OK, 0xA00000000123ull},
      {"pff slice 0", tev_nif_set_extra_mac_buf_slice_ctrl, fld::NifExtraMacBufSliceContorl_PffAlmFullThr,
       0xFF, 0, 1, ERR_ASIC_SW_OK, 0xF1},
      {"rx tdm slice 4", tev_nif_set_mac_buf_rx_rd_tdm_mode, fld::NifMacBufSliceContorl_RxRdTdmMode, 0x00F, 4,
       1, ERR_ASIC_SW_OK, 0x01F},
      {"tx tdm slice 0", tev_nif_set_mac_buf_tx_rd_tdm_mode, fld::NifMacBufSliceContorl_TxRdTdmMode, 0xFFF, 0,
       0, ERR_ASIC_SW_OK, 0xFFE},
      {"hi alm slice 2", tev_nif_set_mac_buf_ctrl2_hi_alm_thr, fld::NifExtraMacBufSliceContorl2_TxHiDffAlmThr,
       0xFFFFFF, 2, 1, ERR_ASIC_SW_OK, 0xFFFFDF},
      {"lo alm spill", tev_nif_set_mac_buf_ctrl2_lo_alm_thr, fld::NifExtraMacBufSliceContorl2_TxLoDffAlmThr,
       0, 0, 5, ERR_ASIC_SW_OK, 5},  // 5 does not fit two bits: slice 1 changes too
      {"crc 4 slice 5", tev_nif_set_mac_buf_ctrl4_crc_wrr_weight,
       fld::NifExtraMacBufSliceContorl4_RxCrcWrrWeight, 0x11, 5, 0x7F, ERR_ASIC_SW_OK, 0x7F0000000011ull},
      {"crc 5 slice 0", tev_nif_set_mac_buf_ctrl5_crc_wrr_weight,
       fld::NifExtraMacBufSliceContorl5_RxCrcWrrWeight, 0xAB00, 0, 0xCD, ERR_ASIC_SW_OK, 0xABCD},
      // Past the field: the access layer refuses the write.
      {"tx tdm spill past the field", tev_nif_set_mac_buf_tx_rd_tdm_mode,
       fld::NifMacBufSliceContorl_TxRdTdmMode, 0, 11, 3, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0},
      {"crc 4 slice 6", tev_nif_set_mac_buf_ctrl4_crc_wrr_weight,
       fld::NifExtraMacBufSliceContorl4_RxCrcWrrWeight, 0, 6, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0},
      // Slices whose bits lie past the value itself.
      {"lo start slice 16", tev_nif_set_mac_buf_lo_start_thr, fld::NifMacBufLoStartThresh_LoStartThresh, 0x5,
       16, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0x5},
      {"hi alm slice 16", tev_nif_set_mac_buf_ctrl2_hi_alm_thr,
       fld::NifExtraMacBufSliceContorl2_TxHiDffAlmThr, 0x5, 16, 0, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0x5},
      {"rx tdm slice 2^31", tev_nif_set_mac_buf_rx_rd_tdm_mode, fld::NifMacBufSliceContorl_RxRdTdmMode, 0x5,
       0x80000000, 0, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0x5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from a reset simulator, so an earlier row's field cannot leak into the next.
    zemsim_test::reset();
    put(row.field, row.before);
    // The setter arguments are three leading zeros, then port 0, the value and the slice.
    EXPECT_EQ(row.op(0, 0, 0, 0, row.value, row.slice), row.status);
    EXPECT_EQ(get(row.field), row.after);
  }
  // The two fields of one register stay apart.
  zemsim_test::reset();
  put(fld::NifMacBufSliceContorl_TxRdTdmMode, 0xABC);
  EXPECT_EQ(tev_nif_set_mac_buf_rx_rd_tdm_mode(0, 0, 0, 0, 1, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifMacBufSliceContorl_TxRdTdmMode), 0xABCu);
}

TEST_F(NifMacBuf, SliceSetterWritesNothingAfterAFailedRead) {
  put(fld::NifMacBufLoStartThresh_LoStartThresh, 0x123456789ABCull);
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::NifMacBufLoStartThresh, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // When the read fails, the setter returns before writing, so the field keeps 0x123456789ABC.
  EXPECT_EQ(tev_nif_set_mac_buf_lo_start_thr(0, 0, 0, 0, 2, 3), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(fld::NifMacBufLoStartThresh_LoStartThresh), 0x123456789ABCull);
  // The final write's status is the result.
  kelfault::fail_nth("asic_reg_field_write", reg::NifMacBufLoStartThresh, 1, ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_nif_set_mac_buf_lo_start_thr(0, 0, 0, 0, 2, 3), ERR_ASIC_SW_PARAM);
}

// For a nonzero zero flag, both fields are written as 0 at any speed. At 10 Gb/s with zero 0,
// nothing is written.
TEST_F(NifMacBuf, KvrnBurstThresholdsBySpeed) {
  const struct {
    u32 speed, zero;
    bool written;
    u32 request, threshold;
  } rows[] = {
      {25, 0, true, 1, 4},   {40, 0, true, 1, 4},    {50, 0, true, 2, 4}, {100, 0, true, 4, 16},
      {200, 0, true, 9, 10}, {10, 0, false, 31, 31}, {10, 1, true, 0, 0}, {100, 1, true, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.speed << " Gb/s zero " << row.zero);
    // Entry 6 starts at 31 in both fields, so a row that skips the writes still reads back 31.
    put(fld::NifBurstThreshold_burstSizeRequest, 31, 6);
    put(fld::NifBurstThreshold_burstThreshold, 31, 6);
    watch();
    EXPECT_EQ(tev_nif_rx_kvrn_buffer_threshold_config(0, 0, 0, 6, row.speed, row.zero), ERR_ASIC_SW_OK);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write"), row.written ? 2u : 0u);
    EXPECT_EQ(get(fld::NifBurstThreshold_burstSizeRequest, 6), row.request);
    EXPECT_EQ(get(fld::NifBurstThreshold_burstThreshold, 6), row.threshold);
  }
  // Both writes are made; their statuses are ORed.
  kelfault::fail_nth("asic_reg_field_write", reg::NifBurstThreshold, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_rx_kvrn_buffer_threshold_config(0, 0, 0, 6, 100, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  // The first write fails, but the threshold is still written as 16.
  EXPECT_EQ(get(fld::NifBurstThreshold_burstThreshold, 6), 16u);
}

TEST_F(NifMacBuf, BurstThresholdEntryFromZero) {
  // Entry 9 is preset to all ones, but the setter builds the word from zero. With the first field
  // at bit 0 and the second at bit 5, the result is 3 | 7 << 5 = 227, and every other bit is
  // cleared.
  poke(reg::NifBurstThreshold, 9, 0, 0xFFFFFFFF);
  EXPECT_EQ(tev_nif_port_set_nif_id_burst_threshold(0, 0, 9, 3, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifBurstThreshold, 9), 3u | 7u << 5);
  // A value that does not fit: the entry is still written, and the failure reported.
  EXPECT_EQ(tev_nif_port_set_nif_id_burst_threshold(0, 0, 9, 3, 40), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // 40 does not fit the second field, so the word written holds only the first field's 3.
  EXPECT_EQ(word(reg::NifBurstThreshold, 9), 3u);
}

TEST_F(NifMacBuf, EpfFifoControls) {
  watch();
  EXPECT_EQ(tev_nif_mac_epf_nif_port_get_fifo_depth_status(0, 0, 0, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nif_mac_epf_info_get_fill_enable(0, 0, 0, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Both null outputs are refused before any register access.
  EXPECT_EQ(accesses_logged(), 0u);

  put(fld::EpfNifPortFifoDepth_status, 0x42, 4);
  put(fld::EpfNifPortFifoDepth_size, 0x11, 4);
  u32 depth = 0;
  EXPECT_EQ(tev_nif_mac_epf_nif_port_get_fifo_depth_status(0, 0, 0, 4, &depth), ERR_ASIC_SW_OK);
  EXPECT_EQ(depth, 0x42u);
  kelfault::fail_nth("asic_reg_field_read", reg::EpfNifPortFifoDepth, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  depth = 7;
  EXPECT_EQ(tev_nif_mac_epf_nif_port_get_fifo_depth_status(0, 0, 0, 4, &depth), ERR_ASIC_HW_DEVICE_ACCESS);
  // On a failed read the output keeps its previous 7.
  EXPECT_EQ(depth, 7u);

  // Setting fill enable for port 60, then reading it back, returns the same value for both 1 and
  // 0.
  EXPECT_EQ(tev_nif_mac_epf_info_set_fill_enable(0, 0, 0, 60, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, 60), 1u);
  u8 on = 9;
  EXPECT_EQ(tev_nif_mac_epf_info_get_fill_enable(0, 0, 0, 60, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(tev_nif_mac_epf_info_set_fill_enable(0, 0, 0, 60, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nif_mac_epf_info_get_fill_enable(0, 0, 0, 60, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 0);
  kelfault::fail_nth("asic_reg_field_read", reg::EpfInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  on = 9;
  EXPECT_EQ(tev_nif_mac_epf_info_get_fill_enable(0, 0, 0, 60, &on), ERR_ASIC_HW_DEVICE_ACCESS);
  // On a failed read the output keeps 9.
  EXPECT_EQ(on, 9);
}

TEST_F(NifMacBuf, GeDrainOnePortBit) {
  // The field has 54 bits, one for each port from 0 to 53.
  const u64 all = (1ull << 54) - 1;
  const struct {
    u64 before;
    u32 port, enable;
    tev_status status;
    u64 after;
  } rows[] = {
      {all, 40, 0, ERR_ASIC_SW_OK, all & ~(1ull << 40)},
      {0, 0, 1, ERR_ASIC_SW_OK, 1},
      {0x5, 53, 7, ERR_ASIC_SW_OK, 0x5 | 1ull << 53},
      {0x5, 60, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0x5},  // no bit for ports 54 to 63
  };
  for (const auto& row : rows) {
    put(fld::NifGeTxBufferDrainEnable_txDrainEnable, row.before);
    EXPECT_EQ(tev_nif_ge_set_tx_drain_enable(0, 0, 0, row.port, row.enable), row.status) << row.port;
    EXPECT_EQ(get(fld::NifGeTxBufferDrainEnable_txDrainEnable), row.after) << row.port;
  }
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::NifGeTxBufferDrainEnable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_ge_set_tx_drain_enable(0, 0, 0, 3, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  // When the read fails, nothing is written.
  EXPECT_EQ(writes_logged(), 0u);
}

using NifMacBufDeathTest = NifMacBuf;
TEST_F(NifMacBufDeathTest, GeDrainPortPast63Dies) {
  // Port 64 fails the "zem_port <= 63" assertion, while ports 54 to 63 come back as a status.
  EXPECT_DEATH(tev_nif_ge_set_tx_drain_enable(0, 0, 0, 64, 1), "zem_port <= 63");
}

}  // namespace

// NIF MAC buffer: the per-slice thresholds and modes of the twelve buffer
// slices, the receive burst thresholds of a port, and the egress port FIFO
// (EPF) controls that the drain sequences use.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

#define NIF_MAC_BUF_MSGS(X) X(MSG_SDK, "SDK:")
VTLOG_MESSAGES(nif_mac_buf_msgs, NIF_MAC_BUF_MSGS)

// ---------------------------------------------------------------------------
// Buffer slices: slice s of a field holds bits s * width to s * width + width - 1.

struct slice_field {
  kel_field_ref field;
  u32 width;  // bits per slice
  u8 bytes;   // the field moves as a 4- or 8-byte value
};
enum slice_setter : u8 {
  kPffAlmFull,
  kTxHiDffAlm,
  kTxLoDffAlm,
  kRxCrcWrrWeight0To5,
  kRxCrcWrrWeight6To11,
  kLoStart,
  kHiStart,
  kTxRdTdmMode,
  kRxRdTdmMode,
  kSliceSetters,
};
// In the order of slice_setter.
constexpr slice_field kSliceFields[] = {
    {fld::NifExtraMacBufSliceContorl_PffAlmFullThr, 4, 8},
    {fld::NifExtraMacBufSliceContorl2_TxHiDffAlmThr, 2, 4},
    {fld::NifExtraMacBufSliceContorl2_TxLoDffAlmThr, 2, 4},
    {fld::NifExtraMacBufSliceContorl4_RxCrcWrrWeight, 8, 8},
    {fld::NifExtraMacBufSliceContorl5_RxCrcWrrWeight, 8, 8},
    {fld::NifMacBufLoStartThresh_LoStartThresh, 4, 8},
    {fld::NifMacBufHiStartThresh_HiStartThresh, 4, 8},
    {fld::NifMacBufSliceContorl_TxRdTdmMode, 1, 8},
    {fld::NifMacBufSliceContorl_RxRdTdmMode, 1, 8},
};
static_assert(std::size(kSliceFields) == kSliceSetters);

// The new value is not cut to the slice: wider bits reach the next slices, and
// beyond the field the access layer refuses the write. A failed read writes
// nothing: an image of 0 would clear every other slice. A slice whose bits lie
// past the value altogether cannot be placed and is refused like a value wider
// than the field.
template <typename T>
tev_status set_slice(u32 asic, const slice_field& s, u32 value, u32 slice) {
  const u64 shift = u64{slice} * s.width;
  if (shift >= sizeof(T) * 8) return ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH;
  const T mask = static_cast<T>(((T{1} << s.width) - 1) << shift);
  return tev::modify(asic, s.field, {},
                     [&](u64 slices) { return static_cast<T>((slices & ~mask) | (T{value} << shift)); });
}
tev_status set_slice(u32 asic, slice_setter which, u32 value, u32 slice) {
  const slice_field& s = kSliceFields[which];
  return s.bytes == 8 ? set_slice<u64>(asic, s, value, slice) : set_slice<u32>(asic, s, value, slice);
}

// ---------------------------------------------------------------------------
// Receive burst thresholds of a KVRN-MAC port by speed

struct burst_row {
  u32 speed_gbps;
  u32 size_request;
  u32 threshold;
};
constexpr burst_row kKvrnBursts[] = {
    {25, 1, 4}, {40, 1, 4}, {50, 2, 4}, {100, 4, 16}, {200, 9, 10},
};
constexpr burst_row kNoBurst{0, 0, 0};

const burst_row* kvrn_burst(u32 speed, u32 zero) {
  if (zero) return &kNoBurst;
  for (const burst_row& r : kKvrnBursts)
    if (r.speed_gbps == speed) return &r;
  return nullptr;
}

}  // namespace

extern "C" {

tev_status tev_nif_set_extra_mac_buf_slice_ctrl(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kPffAlmFull, value, slice);
}
tev_status tev_nif_set_mac_buf_ctrl2_hi_alm_thr(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kTxHiDffAlm, value, slice);
}
tev_status tev_nif_set_mac_buf_ctrl2_lo_alm_thr(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kTxLoDffAlm, value, slice);
}
tev_status tev_nif_set_mac_buf_ctrl4_crc_wrr_weight(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kRxCrcWrrWeight0To5, value, slice);
}
// Buffer slices 6 to 11, numbered 0 to 5 here.
tev_status tev_nif_set_mac_buf_ctrl5_crc_wrr_weight(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kRxCrcWrrWeight6To11, value, slice);
}
tev_status tev_nif_set_mac_buf_lo_start_thr(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kLoStart, value, slice);
}
tev_status tev_nif_set_mac_buf_hi_start_thr(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kHiStart, value, slice);
}
tev_status tev_nif_set_mac_buf_tx_rd_tdm_mode(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kTxRdTdmMode, value, slice);
}
tev_status tev_nif_set_mac_buf_rx_rd_tdm_mode(u32 asic, u32, u32, u32, u32 value, u32 slice) {
  return set_slice(asic, kRxRdTdmMode, value, slice);
}

// A speed without a row leaves the port as it is.
tev_status tev_nif_rx_kvrn_buffer_threshold_config(u32 asic, u32, u32, u32 port, u32 speed, u32 zero) {
  const burst_row* row = kvrn_burst(speed, zero);
  if (!row) return ERR_ASIC_SW_OK;
  const tev::field_value bursts[] = {{fld::NifBurstThreshold_burstSizeRequest, row->size_request},
                                     {fld::NifBurstThreshold_burstThreshold, row->threshold}};
  return tev::field_writes(asic, {.entry = port}, bursts, tev::on_fail::or_all);
}

// The entry is written whole even when a value does not fit (its field stays
// 0); the failed set is reported with the write's status.
tev_status tev_nif_port_set_nif_id_burst_threshold(u32 asic, u32, u32 port, u16 burst_size_request,
                                                   u16 burst_threshold) {
  const tev::field_value burst[] = {{fld::NifBurstThreshold_burstSizeRequest, burst_size_request},
                                    {fld::NifBurstThreshold_burstThreshold, burst_threshold}};
  return tev::write_from_zero(asic, reg::NifBurstThreshold, {.entry = port}, burst, tev::on_fail::or_all);
}

tev_status tev_nif_mac_epf_nif_port_get_fifo_depth_status(u32 asic, u32, u32, u32 fifo, u32* status) {
  if (!status) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::EpfNifPortFifoDepth_status, {.entry = fifo}, status);
}

tev_status tev_nif_mac_epf_info_set_fill_enable(u32 asic, u32, u32, u32 fifo, u32 value) {
  return tev::field_write(asic, fld::EpfInfo_fillEn, {.entry = fifo}, value);
}

tev_status tev_nif_mac_epf_info_get_fill_enable(u32 asic, u32, u32, u32 fifo, u8* on) {
  if (!on) return ERR_ASIC_SW_NULL_PARAM;
  u32 fill = 0;
  if (tev_status st = tev::field_read(asic, fld::EpfInfo_fillEn, {.entry = fifo}, &fill)) return st;
  *on = fill == 1 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

// The drain bits of ports 54 to 63 do not exist: the access layer refuses them.
tev_status tev_nif_ge_set_tx_drain_enable(u32 asic, u32, u32, u32 port, u32 enable) {
  const u32 zem_port = port;
  TEV_CHECK(zem_port <= 63, nif_mac_buf_msgs, MSG_SDK);
  return tev::switch_bits(asic, fld::NifGeTxBufferDrainEnable_txDrainEnable, {}, u64{1} << zem_port,
                          enable != 0);
}

}  // extern "C"

// PTP timestamp FIFOs: the NIF egress timestamp FIFO (a port bit map and a
// 64-bit timestamp per entry) and the egress time-signature FIFO (a port index
// and a 16-bit signature per entry), whose entries the offload engine moves
// into the host's timestamp rings. Timestamping on and off, a port's FIFO
// reset pulse, the flush of both FIFOs, and the geometry the host sizes its
// rings by (asked of ASIC 0's database). Every access is at core 0, TLA 0.
#include <iterator>
#include <span>

#include "tev/stats.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

// The port bit map of each variant's NIF egress timestamp FIFO memory.
constexpr kel_field_ref kNifTsPortMaps[] = {fld::NifEgressTimestampFifo0_portNumberBitMap,
                                            fld::NifEgressTimestampFifo_portNumberBitMap};
kel_field_ref nif_ts_port_map() {
  for (const kel_field_ref& f : kNifTsPortMaps)
    if (f.reg == tev_variant_nif_ts_fifo_mem) return f;
  return kNifTsPortMaps[0];
}

constexpr u8 kNifTsEntryBytes = 16;
constexpr u8 kEgrTsEntryBytes = 4;
constexpr u8 kPtpOffloadBuffers = 8;

// The width of a field of ASIC 0's database; *width untouched on failure.
tev_status width_of(const kel_field_ref& f, u8* width) {
  return asic_reg_field_get_size(0, f.reg, f.index, f.id, width);
}

// One step of a port's FIFO reset pulse.
using reset_step = tev_status (*)(u32 asic, u32 port);
template <u8 On>
tev_status mac_ptp_reset(u32 asic, u32 port) {
  const tev::field_value reset[] = {{fld::NifMacControl_ptpFifoReset, u32{On}}};
  return tev::modify(asic, reg::NifMacControl, {.entry = port}, reset, on_fail::stop);
}
template <u8 On>
tev_status egress_ptp_reset(u32 asic, u32 port) {
  return tev::field_write(asic, fld::NifExtraMacControl_egressPtpFifoReset, {.entry = port}, u32{On});
}
template <u8 On>
tev_status ingress_ptp_reset(u32 asic, u32 port) {
  return tev::field_write(asic, fld::NifExtraMacControl_ingressPtpFifoReset, {.entry = port}, u32{On});
}
constexpr reset_step kFifoResetPulse[] = {mac_ptp_reset<1>, egress_ptp_reset<1>, ingress_ptp_reset<1>,
                                          mac_ptp_reset<0>, egress_ptp_reset<0>, ingress_ptp_reset<0>};
constexpr reset_step kMacFifoResetPulse[] = {mac_ptp_reset<1>, mac_ptp_reset<0>};
std::span<const reset_step> fifo_reset_pulse() {
  if (tev_variant_mac_ptp_fifo_reset_only) return kMacFifoResetPulse;
  return kFifoResetPulse;
}

// The offload banks with an internal descriptor queue (PTP timestamps), set up
// in this order; a bank's queue is the one of its visit-table slot.
constexpr u32 kInternalDescBanks[] = {11, 12};
constexpr u32 kQueueWordsPerSlot = 32;
constexpr u64 kInternalDescEntries = 16;

// A bank's queue emptied: read, write and update pointers at its start.
tev_status reset_internal_desc_queue(u32 asic, u32 queue) {
  const u64 start = u64{queue} * kQueueWordsPerSlot;
  const tev::field_value queue_fields[] = {
      {fld::CdeOffloadTxA2PIntDescStartPtr_startAddr, start},
      {fld::CdeOffloadTxA2PIntDescRdPtr_rdPtr, start},
      {fld::CdeOffloadTxA2PIntDescWrPtr_wrPtr, start},
      {fld::CdeOffloadTxA2PIntDescUpdRdPtr_rdPtr, start},
      {fld::CdeOffloadTxA2PIntDescNumEntries_numEntries, kInternalDescEntries},
  };
  return tev::field_writes(asic, {.entry = queue}, queue_fields, on_fail::or_all);
}

}  // namespace

extern "C" {

tev_status _tev_asic_ptp_enable_timestamp(u32 asic, u32, u16 value) {
  return tev::field_write(asic, fld::NifGlobalControl_timestampingEnable, {}, value);
}
tev_status tev_ptp_enable_timestamp(u32 asic, u32 core, u32 value) {
  return _tev_asic_ptp_enable_timestamp(asic, core, static_cast<u16>(value));
}

// The first failing step ends the pulse, the resets reached left set.
tev_status _tev_asic_ptp_clear_entries(u32 asic, u32, u32, u32 port) {
  return tev::each(fifo_reset_pulse(), on_fail::stop, [&](reset_step step) { return step(asic, port); });
}
tev_status tev_ptp_clear_entries(u32 asic, u32 core, u32 ignored, u32 port, u32) {
  return _tev_asic_ptp_clear_entries(asic, core, ignored, port);
}

// Every entry of both FIFOs, valid flags included, written 0; both are written.
tev_status tev_ptp_flush_ptp_timestamp_fifos(u32 asic) {
  const u16 fifos[] = {reg::EgrTimeSignatureFifo, tev_variant_nif_ts_fifo_mem};
  return tev::zero_fill(asic, fifos, on_fail::or_all);
}

// Both banks are set up whatever the other's outcome. A bank whose visit-table
// slot cannot be found has no queue to touch and is skipped, its status kept.
tev_status tev_ptp_internal_desc_init(u32 asic, u32 core) {
  return tev::each(kInternalDescBanks, on_fail::or_all, [&](u32 bank) {
    u32 queue = 0;
    if (tev_status st = tev_offload_get_visit_table_entry(asic, core, bank, &queue)) return st;
    return reset_internal_desc_queue(asic, queue);
  });
}

tev_status tev_get_nif_ts_fifo_table_size(u32* size) {
  return tev::entry_count(0, tev_variant_nif_ts_fifo_mem, size);
}
tev_status tev_get_nif_ts_fifo_entry_size(u8* bytes) { return tev::answer(bytes, kNifTsEntryBytes); }
tev_status tev_get_egr_ts_fifo_table_size(u32* size) {
  return tev::entry_count(0, reg::EgrTimeSignatureFifo, size);
}
tev_status tev_get_egr_ts_fifo_entry_size(u8* bytes) { return tev::answer(bytes, kEgrTsEntryBytes); }

// NIF MAC ports: the debug-control entries of every TLA instance.
tev_status tev_get_max_nif_ports(u32* ports) {
  if (!ports) return ERR_ASIC_SW_NULL_PARAM;
  u32 entries = 0;
  u16 tlas = 0;
  if (tev_status st = asic_get_reg_num_entries(0, reg::NifDebugControl, &entries)) return st;
  if (tev_status st = asic_get_tla_num_inst(0, reg::NifDebugControl, &tlas)) return st;
  *ports = entries * tlas;
  return ERR_ASIC_SW_OK;
}

// As many low one-bits as the port-LE index field is wide.
tev_status tev_get_port_le_idx_mask(u16* mask) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  u8 width = 0;
  if (tev_status st = width_of(fld::EgrTimeSignatureFifo_portLeIndex, &width)) return st;
  u16 m = 0;
  for (u8 i = 0; i < width; ++i) m = static_cast<u16>(m << 1 | 1);
  *mask = m;
  return ERR_ASIC_SW_OK;
}

// The port bit map's top bit is not a MAC port.
tev_status tev_get_num_of_nif_mac_per_fifo(u16* count, u8* first) {
  if (!count || !first) return ERR_ASIC_SW_NULL_PARAM;
  u8 width = 0;
  if (tev_status st = width_of(nif_ts_port_map(), &width)) return st;
  *count = static_cast<u16>(width - 1);
  *first = 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_ptp_num_nif_fifos_per_inst(u32 asic, u32, u8* fifos) {
  if (!fifos) return ERR_ASIC_SW_NULL_PARAM;
  *fifos = 0;
  u16 tlas = 0;
  if (tev_status st = asic_get_tla_num_inst(asic, tev_variant_nif_ts_fifo_mem, &tlas)) return st;
  *fifos = static_cast<u8>(tlas);
  return ERR_ASIC_SW_OK;
}

// This ASIC has no NRU timestamp FIFOs.
tev_status tev_get_ptp_num_nru_fifos_per_asic(u32, u8* fifos) { return tev::answer(fifos, u8{0}); }
tev_status tev_get_max_nru_ports(u32* ports) { return tev::answer(ports, u32{0}); }
tev_status tev_get_nru_ts_fifo_table_size(u32* size) { return tev::answer(size, u32{0}); }
tev_status tev_get_nru_ts_fifo_entry_size(u8* bytes) { return tev::answer(bytes, u8{0}); }
tev_status tev_get_ptp_offload_buffers(u8* buffers) { return tev::answer(buffers, kPtpOffloadBuffers); }

}  // extern "C"

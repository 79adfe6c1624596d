// Egress port FIFO block (EPF): each context's FIFO state (pointers, fill and
// drain enables, available count, dequeue threshold), the NIF FIFO sizes, the
// four descriptor FIFOs, the fixed FIFO sizes the host asks for, the copy of
// the FIFO depths into the PBC, the enqueue counter and the capability record.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

#define ROW TEV_RECORD_FIELD
// In the order the state is read back.
constexpr tev::record_field kEpfInfo[] = {
    ROW(epf_info, startPtr, fld::EpfInfo_startPtr),
    ROW(epf_info, endPtr, fld::EpfInfo_endPtr),
    ROW(epf_info, readPtr, fld::EpfInfo_readPtr),
    ROW(epf_info, writePtr, fld::EpfInfo_writePtr),
    ROW(epf_info, fillEn, fld::EpfInfo_fillEn),
    ROW(epf_info, drainEn, fld::EpfInfo_drainEn),
    ROW(epf_info, availCount, fld::EpfInfo_availCount),
    ROW(epf_info, dequeueThreshold, fld::EpfInfo_dequeueThreshold),
};
#undef ROW

// ---------------------------------------------------------------------------
// NIF FIFO sizes

constexpr u32 kLastNifContext = 56;
constexpr u32 kLastNifContextSize = 12;  // whatever its speed, where the variant fixes it
// Size by speed: below 2, 2 to 40, above 40.
u32 nif_fifo_size(u32 context, u32 speed) {
  if (context == kLastNifContext && tev_variant_fixed_last_nif_fifo_depth) return kLastNifContextSize;
  return speed < 2 ? 4 : speed <= 40 ? 16 : 48;
}

// ---------------------------------------------------------------------------
// Descriptor FIFOs, laid end to end in descriptor memory

constexpr u32 kDescFifoSizes[] = {743, 395, 223, 223};

tev_status lay_out_desc_fifo(u32 asic, u32 fifo, u32 start, u32 size) {
  const tev::field_value layout[] = {
      {fld::EpfDescInfo_startPtr, start},      {fld::EpfDescInfo_endPtr, start + size},
      {fld::EpfDescInfo_readPtr, start},       {fld::EpfDescInfo_writePtr, start},
      {fld::EpfDescInfo_availCount, size + 1}, {fld::EpfDescInfo_fillEn, 1},
      {fld::EpfDescInfo_drainEn, 1},
  };
  return tev::modify(asic, reg::EpfDescInfo, {.entry = fifo}, layout, on_fail::stop);
}

// ---------------------------------------------------------------------------
// Fixed sizes

constexpr u32 kCpuPortFifoSize = 95;
constexpr u32 kRcpPortFifoSizes[] = {372, 198, 112, 112};
constexpr u32 kDefaultNifDequeueThreshold = 9;

// ---------------------------------------------------------------------------
// PBC depths

constexpr u32 kPbcDescFifoContexts[] = {57, 58, 59, 60};
constexpr u32 kPbcDescFifoDepth = 251;

// ---------------------------------------------------------------------------
// Capability record: a value, or the entry count of a table of ASIC 0, per word.

struct capability_word {
  u16 table;  // 0: the value itself
  u32 value;
};
constexpr u32 kFreqCode375MHz = 1;
constexpr u32 kCapabilityClockWord = 12;  // 128 at 375 MHz, else 64
constexpr capability_word kCapabilityWords[] = {
    {reg::EpfInfo, 0},
    {0, 56},
    {reg::EpfWrrInfo, 0},
    {reg::EpfShaperInfo, 0},
    {0, 57},
    {0, 56},
    {reg::EpfNifPortSlotTable, 0},
    {0, 56},
    {0, 2},
    {0, 0},
    {0, 1},
    {0, 34},
    {0, 64},
    {0, 198},
    {0, 198},
    {0, 256},
    {0, 256},
    {0, 256},
    {0, 511},
    {0, 511},
    {0, 0},
    {0, 0},
};
static_assert(std::size(kCapabilityWords) == std::size(epf_capability_info{}.word));

}  // namespace

extern "C" {

// ---- A context's FIFO state ----

// The FIFO stops taking data before its pointers change; after any later
// failure it stays closed. Without use_fill the fill enable stays 0.
tev_status tev_dp_set_epf_info_ext(u32 asic, u32, u32, u32 context, const epf_info* info, u32 use_fill) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c{.entry = context};
  if (tev_status st = tev::field_write(asic, fld::EpfInfo_fillEn, c, 0)) return st;
  tev::field_value state[] = {
      {fld::EpfInfo_startPtr, info->startPtr},
      {fld::EpfInfo_endPtr, info->endPtr},
      {fld::EpfInfo_readPtr, info->readPtr},
      {fld::EpfInfo_writePtr, info->writePtr},
      {fld::EpfInfo_dequeueThreshold, info->dequeueThreshold},
      {fld::EpfInfo_availCount, info->availCount},
      {fld::EpfInfo_fillEn, info->fillEn},
      {fld::EpfInfo_drainEn, info->drainEn},
  };
  constexpr size_t kFill = 6;
  size_t n = std::size(state);
  if (!use_fill) {
    state[kFill] = state[n - 1];  // the drain enable only
    --n;
  }
  return tev::modify(asic, reg::EpfInfo, c, state, n, on_fail::stop);
}
tev_status tev_dp_set_epf_info(u32 asic, u32 core, u32 ignored, u32 context, const epf_info* info) {
  return tev_dp_set_epf_info_ext(asic, core, ignored, context, info, 1);
}

// After a failed read the record's values are not meaningful (they are read from a zeroed image).
tev_status tev_dp_get_epf_info(u32 asic, u32, u32, u32 context, epf_info* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::EpfInfo, {.entry = context}, info, kEpfInfo, on_fail::or_all);
}

tev_status tev_dp_epf_enable_disable_output_port_fifo(u32 asic, u32, u32, u32 context, u8 on) {
  return tev::field_write(asic, fld::EpfInfo_fillEn, {.entry = context}, on);
}
tev_status tev_dp_epf_enable_disable_fifo_drain(u32 asic, u32, u32, u32 context, u32 on) {
  return tev::field_write(asic, fld::EpfInfo_drainEn, {.entry = context}, on);
}
tev_status tev_dp_epf_get_fifo_empty(u32 asic, u32, u32, u32 context, u32* empty) {
  if (!empty) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::EpfInfo_fifoEmpty, {.entry = context}, empty);
}
tev_status tev_dp_epf_set_fifo_empty(u32 asic, u32, u32, u32 context, u32 value) {
  return tev::field_write(asic, fld::EpfInfo_fifoEmpty, {.entry = context}, value);
}

// ---- NIF FIFO sizes ----

tev_status tev_dp_set_epf_nif_fifo_depth(u32 asic, u32, u32, u32 context, u32 speed) {
  return tev::field_write(asic, fld::EpfNifPortFifoDepth_size, {.entry = context},
                          nif_fifo_size(context, speed));
}
tev_status tev_epf_nif_fifo_depth_size(u32 asic, u32, u32 context, u32* size, u32 write) {
  return tev::access(asic, fld::EpfNifPortFifoDepth_size, {.entry = context}, size, write);
}

// ---- Descriptor FIFOs ----

tev_status tev_dp_set_rcp_epf_desc_info(u32 asic, u32, u32, u32) {
  u32 fifos = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::EpfDescInfo, &fifos)) return st;
  u32 start = 0, size = 0;
  for (u32 i = 0; i < fifos; ++i) {
    if (i < std::size(kDescFifoSizes)) size = kDescFifoSizes[i];  // a further FIFO keeps the last size
    if (tev_status st = lay_out_desc_fifo(asic, i, start, size)) return st;
    start += size + 1;
  }
  return ERR_ASIC_SW_OK;
}

// ---- Fixed sizes ----

tev_status tev_dp_get_epf_cpu_port_fifo_size(u32, u32, u32, u32* size) {
  return tev::answer(size, kCpuPortFifoSize);
}
// An RCP port past the table stores nothing and is not refused.
tev_status tev_dp_get_epf_rcp_port_fifo_size(u32, u32, u32, u32 rcp_port, u32* size) {
  if (!size) return ERR_ASIC_SW_NULL_PARAM;
  if (rcp_port < std::size(kRcpPortFifoSizes)) *size = kRcpPortFifoSizes[rcp_port];
  return ERR_ASIC_SW_OK;
}
tev_status tev_dp_epf_get_default_nif_dequeue_threshold(u32, u32, u32, u32* threshold) {
  return tev::answer(threshold, kDefaultNifDequeueThreshold);
}
tev_status tev_dp_get_epf_linked_list_ready_status(u32, u32, u32, u8* ready) {
  return tev::answer(ready, u8{1});
}
tev_status tev_dp_chk_slot_conversion_rqd(u32* required) { return tev::answer(required, 0u); }

// ---- Enqueue counter and PBC depths ----

tev_status tev_qim_get_epf_queue_stats(u32 asic, u32, u32 context, u32, u64* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::EpfPerPortEnqueueStat_portEnqStat, {.entry = context}, count);
}

tev_status tev_dp_pbc_set_pes_epf_fifo_depth(u32 asic, u32, u32, u32 context, u32 depth) {
  return tev::first_word_write(asic, reg::PbcPesEpfFifoDepth, {.entry = context}, depth);
}

// Stops at the first context whose state cannot be read or copied; earlier
// contexts keep their copies.
tev_status tev_dp_pbc_init_PbcPesEpfFifoDepth(u32 asic, u32 core, u32, u32) {
  u32 contexts = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::EpfInfo, &contexts)) return st;
  for (u32 context = 0; context < contexts; ++context) {
    epf_info state{};
    if (tev_status st = tev_dp_get_epf_info(asic, core, 0, context, &state)) return st;
    if (tev_status st = tev_dp_pbc_set_pes_epf_fifo_depth(asic, core, 0, context, state.availCount))
      return st;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_dp_pbc_init_PbcPesEpfDescFifoDepth(u32 asic) {
  return tev::each(kPbcDescFifoContexts, on_fail::or_all, [asic](u32 context) {
    return tev::first_word_write(asic, reg::PbcPesEpfDescFifoDepth, {.entry = context}, kPbcDescFifoDepth);
  });
}

// ---- Capability record and table sizes (of ASIC 0) ----

tev_status tev_qim_get_epf_capability_info(epf_capability_info* info, u32, u32) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  for (size_t w = 0; w < std::size(kCapabilityWords); ++w) {
    const capability_word& c = kCapabilityWords[w];
    if (c.table) {
      if (tev_status st = asic_get_reg_num_entries(0, c.table, &info->word[w])) return st;
    } else if (w == kCapabilityClockWord) {
      info->word[w] = tev_get_asic_freq(0) == kFreqCode375MHz ? 128 : 64;
    } else {
      info->word[w] = c.value;
    }
  }
  return ERR_ASIC_SW_OK;
}

tev_status _tev_dp_epf_get_max_ports(u32* count) { return tev::entry_count(0, reg::EpfInfo, count); }
tev_status _tev_dp_epf_get_rcp_ports(u32* count) { return tev::entry_count(0, reg::EpfWrrInfo, count); }
tev_status _tev_dp_epf_get_shaper_profiles(u32* count) {
  return tev::entry_count(0, reg::EpfShaperInfo, count);
}
tev_status _tev_dp_epf_get_port_slot_table_size_priv(u32* count) {
  return tev::entry_count(0, reg::EpfNifPortSlotTable, count);
}

}  // extern "C"

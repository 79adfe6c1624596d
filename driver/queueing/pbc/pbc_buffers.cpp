// Packet buffer (PBC): free-list and retrieval-counter start with the
// readiness test, static thresholds and limits, the egress scheduler's
// port-group thresholds, hole rate and slot credits, the slot table, the fixed
// buffer figures and the capability record.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// The six segments of the free lists, built by the hardware when asked.
constexpr u32 kAllSegments = 63;

constexpr size_t kSegments = 6;
struct init_fields {
  u16 reg;
  kel_field_ref seg[kSegments];
};
constexpr init_fields kFreeListInit{
    reg::PbcFreeListInit,
    {fld::PbcFreeListInit_initSeg0, fld::PbcFreeListInit_initSeg1, fld::PbcFreeListInit_initSeg2,
     fld::PbcFreeListInit_initSeg3, fld::PbcFreeListInit_initSeg4, fld::PbcFreeListInit_initSeg5}};
constexpr init_fields kRetrievalInit{
    reg::PbcRetrievalCountTableInit,
    {fld::PbcRetrievalCountTableInit_initSeg0, fld::PbcRetrievalCountTableInit_initSeg1,
     fld::PbcRetrievalCountTableInit_initSeg2, fld::PbcRetrievalCountTableInit_initSeg3,
     fld::PbcRetrievalCountTableInit_initSeg4, fld::PbcRetrievalCountTableInit_initSeg5}};

// Every segment's init bit set in an image built from zero; written in any case.
tev_status start_segments(u32 asic, const init_fields& f) {
  tev::field_value bits[kSegments];
  for (size_t i = 0; i < kSegments; ++i) bits[i] = {f.seg[i], u8{1}};
  return tev::write_from_zero(asic, f.reg, {}, bits, on_fail::or_all);
}

// Static configuration values.
constexpr u8 kSlowDownThreshold = 8;
constexpr u8 kStallThreshold = 12;
constexpr u8 kSlotCredits = 24;
constexpr u8 kHoleRate = 3;
constexpr u32 kCommonLimit = 3328;
constexpr u32 kQueueSystemLimit = 2496;
constexpr u32 kTempLimit = 3072;

// Port-group thresholds: the recirculation and CPU groups 57 to 60 have their own.
constexpr u32 kPortGroups = 64;
constexpr u32 kSpecialFirst = 57;
constexpr u32 kSpecialLast = 60;
struct group_threshold {
  u32 depth_limit, limit;
};
constexpr group_threshold kGroupThreshold{10, 16};
constexpr group_threshold kSpecialGroupThreshold{9, 320};

const tev::record_field kThresholdRows[] = {
    TEV_RECORD_FIELD(pbc_buffer_thresholds, commonLimit, fld::PbcCommonBuffersConfig_commonLimit),
    TEV_RECORD_FIELD(pbc_buffer_thresholds, tempLimit, fld::PbcTemporaryBuffersConfig_tempLimit),
    TEV_RECORD_FIELD(pbc_buffer_thresholds, iqsLimit, fld::PbcCommonBuffersThresholds_iqsLimit),
    TEV_RECORD_FIELD(pbc_buffer_thresholds, sqsLimit, fld::PbcCommonBuffersThresholds_sqsLimit),
};

// Capability words 1 to 8.
constexpr u32 kCapabilityWords[] = {8, 72, 56, 57, 60, 57, 0, 0};

tev_status figure(u32* out, u32 value) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = value;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// ---- Free lists ----

tev_status tev_qim_pbc_free_list_init(u32 asic) { return start_segments(asic, kFreeListInit); }
tev_status tev_qim_pbc_retrieval_counter_table_init(u32 asic) { return start_segments(asic, kRetrievalInit); }

// Ready once the hardware has cleared every init bit; *ready is not cleared otherwise.
tev_status tev_qim_get_pbc_free_list_ready_status(u32 asic, u32, u8* ready) {
  if (!ready) return ERR_ASIC_SW_NULL_PARAM;
  u32 init_bits = 0;
  const tev_status st = tev::first_word_read(asic, reg::PbcFreeListInit, {}, &init_bits);
  if (st == ERR_ASIC_SW_OK && init_bits == 0) *ready = 1;
  return st;
}
tev_status tev_qim_pbc_free_list_enable(u32 asic, u32, u32 enable) {
  return tev::field_write(asic, fld::PbcFreeListEnable_enableSegment, {}, enable ? kAllSegments : 0);
}
tev_status _tev_get_pbc_free_list_segment_mask(u32, u32* mask) { return figure(mask, kAllSegments); }

// ---- Static configuration ----

// A failing step returns at once, but the PES-control write and the
// common-limit write are answered together with the read that follows them.
tev_status tev_pbc_static_config(u32 asic) {
  const tev::field_value slow_down[] = {{fld::PbcIqsSlowDownThresholdRegister_on, kSlowDownThreshold},
                                        {fld::PbcIqsSlowDownThresholdRegister_off, kSlowDownThreshold}};
  if (tev_status st =
          tev::write_from_zero(asic, reg::PbcIqsSlowDownThresholdRegister, {}, slow_down, on_fail::stop))
    return st;
  const tev::field_value stall[] = {{fld::PbcIqsStallThresholdRegister_on, kStallThreshold},
                                    {fld::PbcIqsStallThresholdRegister_off, kStallThreshold}};
  if (tev_status st = tev::write_from_zero(asic, reg::PbcIqsStallThresholdRegister, {}, stall, on_fail::stop))
    return st;

  // A failed write of the PES control still lets the common limit be written
  // and the thresholds be read; then the operation ends with nothing more written.
  const tev::field_value pes[] = {{fld::PbcPesControl_pbcEsEnable, u8{1}},
                                  {fld::PbcPesControl_slotCredits, kSlotCredits},
                                  {fld::PbcPesControl_explicitHoleRate, kHoleRate}};
  bool edited = false;
  tev_status pending = tev::modify(asic, reg::PbcPesControl, {}, on_fail::stop, [&](u32* img) -> tev_status {
    const tev_status set = tev::fields_set(asic, pes, img);
    edited = set == ERR_ASIC_SW_OK;
    return set;
  });
  if (!edited) return pending;
  pending |= tev::field_write(asic, fld::PbcCommonBuffersConfig_commonLimit, {}, kCommonLimit);

  const tev::field_value limits[] = {{fld::PbcCommonBuffersThresholds_iqsLimit, kQueueSystemLimit},
                                     {fld::PbcCommonBuffersThresholds_sqsLimit, kQueueSystemLimit}};
  if (pending) {
    tev::image_of<reg::PbcCommonBuffersThresholds> img;
    return pending | tev::reg_read(asic, reg::PbcCommonBuffersThresholds, {}, img.w);
  }
  if (tev_status st = tev::modify(asic, reg::PbcCommonBuffersThresholds, {}, limits, on_fail::stop))
    return st;
  return tev::field_write(asic, fld::PbcTemporaryBuffersConfig_tempLimit, {}, kTempLimit);
}

tev_status tev_qim_pbc_pes_port_group_thres_config(u32 asic) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 g = 0; g < kPortGroups; ++g) {
    const group_threshold& t =
        g >= kSpecialFirst && g <= kSpecialLast ? kSpecialGroupThreshold : kGroupThreshold;
    const tev::field_value fields[] = {{fld::PbcPesPortGroupThresh_depthLimit, t.depth_limit},
                                       {fld::PbcPesPortGroupThresh_limit, t.limit}};
    st |= tev::write_from_zero(asic, reg::PbcPesPortGroupThresh, {.entry = g}, fields, on_fail::or_all);
  }
  return st;
}

// A value wider than its field keeps the old one; only the write is reported.
tev_status tev_dp_pbc_set_holerate_slotcredit(u32 asic, u32, u32 hole_rate, u32 slot_credits) {
  const tev::field_value pes[] = {{fld::PbcPesControl_explicitHoleRate, hole_rate},
                                  {fld::PbcPesControl_slotCredits, slot_credits}};
  return tev::modify(asic, reg::PbcPesControl, {}, pes, tev::write_whatever);
}
tev_status tev_qim_pbc_slottable_depth(u32 asic, u32, u32 depth) {
  return tev::field_write(asic, fld::PbcIdsSlotTableDepthConfig_pbcIdsSlotTableDepth, {}, depth);
}
tev_status tev_qim_pbc_slottable_entry(u32 asic, u32, u32 entry, u32 value) {
  return tev::field_write(asic, fld::PbcIdsSlotTableMap_slotSwitchLinkNum, {.entry = entry}, value);
}

// Four field reads, all made; the OR of their statuses.
tev_status tev_pbc_get_internal_buffer_thresholds(u32 asic, u32, pbc_buffer_thresholds* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_fields(asic, {}, out, kThresholdRows, on_fail::or_all);
}

// ---- Figures and capability ----

tev_status _tev_dp_pbc_get_max_ports(u32* count) { return tev::entry_count(0, reg::PbcPesPortThresh, count); }

tev_status tev_qim_get_pbc_capability_info(pbc_capability_info* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = _tev_dp_pbc_get_max_ports(&info->word[0])) return st;
  for (size_t i = 0; i < std::size(kCapabilityWords); ++i) info->word[1 + i] = kCapabilityWords[i];
  return _tev_dp_pbc_get_timewheel_size(&info->word[9]);
}

tev_status tev_qim_get_pbc_ingress_min(u32* out) { return figure(out, 1536); }
tev_status tev_qim_get_pbc_ingress_max(u32* out) { return figure(out, 2560); }
tev_status tev_qim_get_pbc_stack_min(u32* out) { return figure(out, 3328); }
tev_status tev_qim_get_pbc_stack_max(u32* out) { return figure(out, 2560); }
tev_status tev_qim_get_pbc_common(u32* out) { return figure(out, 3328); }
tev_status tev_qim_get_pbc_temp(u32* out) { return figure(out, 3072); }
tev_status tev_qim_get_pbc_egress_hard(u32* out) { return figure(out, 0); }
tev_status tev_qim_get_pbc_egress_soft(u32, u32* out) { return figure(out, 13312); }

}  // extern "C"

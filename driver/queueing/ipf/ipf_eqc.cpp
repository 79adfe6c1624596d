// Ingress port FIFOs (IPF): context FIFOs with their speed groups, the
// network/RCP weighted round robin, static values, descriptor-present bits,
// capability record; egress queue contexts (EQC): the linked
// queue-entry-buffer table, the rewrite-index tables and the module enable.
#include <algorithm>
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// IPF speed group by dp_speed_code; other codes have none.
struct speed_group {
  dp_speed_code code;
  u32 group;
};
constexpr speed_group kSpeedGroups[] = {{3, 0}, {8, 1}, {9, 1}, {12, 2}, {13, 3}};

const tev::record_field kPointerRows[] = {
    TEV_RECORD_FIELD(ipf_info, startPtr, fld::IpfContextInfo_startPtr),
    TEV_RECORD_FIELD(ipf_info, endPtr, fld::IpfContextInfo_endPtr),
    TEV_RECORD_FIELD(ipf_info, readPtr, fld::IpfContextInfo_readPtr),
    TEV_RECORD_FIELD(ipf_info, writePtr, fld::IpfContextInfo_writePtr),
};

constexpr u64 join(const u32 (&w)[2]) { return u64{w[1]} << 32 | w[0]; }

constexpr ipf_wrr_params kWrrDefaults{
    18, 238, {{0xFFFF8000, 1}, {0xFFFC0000, 1}, {0xFFF00000, 1}, {0xFF000000, 1}}, {0x80000000, 1}};

constexpr kel_field_ref kLagStallThresholds[] = {
    fld::IpfWrrInfo_rcpLagStallThreshold0, fld::IpfWrrInfo_rcpLagStallThreshold1,
    fld::IpfWrrInfo_rcpLagStallThreshold2, fld::IpfWrrInfo_rcpLagStallThreshold3};

constexpr u32 kBubblePacketInterval = 116;
constexpr u32 kFirstSegmentSize = 448;
constexpr u32 kSubsequentSegmentSize = 8;

// The capability words the record carries (word 13 is not written).
struct cap_word {
  u8 index;
  u32 value;
};
constexpr cap_word kIpfCapability[] = {{0, 0},   {1, 51},  {2, 56},  {3, 57},  {4, 0},
                                       {5, 52},  {6, 53},  {7, 52},  {8, 1},   {9, 1},
                                       {10, 28}, {11, 56}, {12, 56}, {14, 56}, {15, 57}};

constexpr u16 kSpanRepCheckAddr = 14;
constexpr u32 kSpanRewriteIndexBase = 0xE000;

}  // namespace

extern "C" {

// ---- IPF contexts ----

// The pointers are got from a zeroed image when the read failed.
tev_status tev_dp_get_ipf_info(u32 asic, u32, u32, u32 context, ipf_info* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::IpfContextInfo, {.entry = context}, info, kPointerRows, on_fail::or_all);
}

// Fill and drain are turned on with the pointers; nothing is written after a
// failed set or for a speed code without a group.
tev_status tev_dp_ipf_fifo_config(u32 asic, u32, u32, u32 context, const ipf_fifo_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value pointers[] = {{fld::IpfContextInfo_startPtr, params->startPtr},
                                       {fld::IpfContextInfo_endPtr, params->endPtr},
                                       {fld::IpfContextInfo_readPtr, params->readPtr},
                                       {fld::IpfContextInfo_writePtr, params->writePtr},
                                       {fld::IpfContextInfo_fillEn, 1},
                                       {fld::IpfContextInfo_drainEn, 1}};
  const speed_group* g = std::find_if(std::begin(kSpeedGroups), std::end(kSpeedGroups),
                                      [&](const speed_group& r) { return r.code == params->speed; });
  return tev::modify(asic, reg::IpfContextInfo, {.entry = context}, tev::on_fail::stop,
                     [&](u32* img) -> tev_status {
                       if (g == std::end(kSpeedGroups)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
                       return tev::fields_set(asic, pointers, img) |
                              tev::field_set(asic, fld::IpfContextInfo_speedGroup, g->group, img);
                     });
}
tev_status tev_dp_ipf_enable_context(u32 asic, u32, u32, u32 context, u8 on) {
  return tev::field_write(asic, fld::IpfContextInfo_fillEn, {.entry = context}, on);
}
tev_status tev_qim_ipf_fifo_enable(u32 asic, u32, u32, u32 context, u8 on) {
  const tev::field_value enables[] = {{fld::IpfContextInfo_fillEn, on}, {fld::IpfContextInfo_drainEn, on}};
  return tev::field_writes(asic, {.entry = context}, enables, on_fail::or_all);
}

// ---- IPF weighted round robin ----

tev_status tev_dp_get_ipf_wrr_info_param(u32, ipf_wrr_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  *params = kWrrDefaults;
  return ERR_ASIC_SW_OK;
}
// Single field writes; the first failure ends the programming.
tev_status tev_dp_ipf_set_wrr_info(u32 asic, u32, u32, const ipf_wrr_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value wrr[] = {
      {fld::IpfWrrInfo_weightNif, params->weightNif},
      {fld::IpfWrrInfo_weightRcp, params->weightRcp},
      {kLagStallThresholds[0], join(params->rcpLagStallThreshold[0])},
      {kLagStallThresholds[1], join(params->rcpLagStallThreshold[1])},
      {kLagStallThresholds[2], join(params->rcpLagStallThreshold[2])},
      {kLagStallThresholds[3], join(params->rcpLagStallThreshold[3])},
      {fld::IpfWrrInfo_maxNegWaitTimer, join(params->maxNegWaitTimer)},
  };
  return tev::field_writes(asic, {}, wrr, on_fail::stop);
}
tev_status tev_dp_ipf_wrr_info_enable(u32 asic, u32, u32, u32 on) {
  return tev::field_write(asic, fld::IpfWrrInfo_ipfWrrEnable, {}, u32{on != 0});
}

// ---- IPF ports, static values, capability ----

tev_status tev_dp_ipf_port_set_descriptor_present(u32 asic, u32, u32 port, u8 on) {
  return tev::field_write(asic, fld::IpfPortInfo_descPresent, {.entry = port}, on);
}
tev_status tev_set_ipf_port_info_desc_present(u32 asic, u32, u32 port, u32 on) {
  return tev::field_write(asic, fld::IpfPortInfo_descPresent, {.entry = port}, on);
}
// Bubble insertion, then segment sizes, then memory protection; a failed step ends it.
tev_status tev_dp_ipf_static_config(u32 asic) {
  const tev::field_value bubble[] = {{fld::IpfBubbleInsert_bubbleInsertEn, 1},
                                     {fld::IpfBubbleInsert_pktInterval, kBubblePacketInterval}};
  if (tev_status st = tev::write_from_zero(asic, reg::IpfBubbleInsert, {}, bubble, on_fail::stop)) return st;
  const tev::field_value segment[] = {{fld::IpfSegment_firstSize, kFirstSegmentSize},
                                      {fld::IpfSegment_subsequentSize, kSubsequentSegmentSize}};
  if (tev_status st = tev::write_from_zero(asic, reg::IpfSegment, {}, segment, on_fail::stop)) return st;
  return tev::field_write(asic, fld::IpfMemProtCtl_protChkDisable, {}, 0);
}
tev_status tev_dp_get_ipf_linked_list_ready_status(u32, u32, u32, u8* ready) {
  if (!ready) return ERR_ASIC_SW_NULL_PARAM;
  *ready = 1;
  return ERR_ASIC_SW_OK;
}
tev_status tev_qim_get_ipf_capability_info(ipf_capability_info* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  for (const cap_word& w : kIpfCapability) info->word[w.index] = w.value;
  return ERR_ASIC_SW_OK;
}

// ---- EQC start-up ----

tev_status tev_dp_init_eqc_span_rep_check_addr(u32 asic) {
  return tev::field_write(asic, fld::EqcSpanRepCheckAddr_value, {}, kSpanRepCheckAddr);
}
tev_status tev_dp_init_eqc_linklist(u32 asic) {
  return tev::field_write(asic, fld::EqcLinkListInit_init, {}, u8{0});
}

// Entry i points to i + 1 and the last one back to 0. The entry holds only the
// pointer, so each is written whole from its image; every entry is written
// whatever the others returned. An empty table has nothing to link.
tev_status tev_dp_init_eqc_qeb_entry_table(u32 asic) {
  u32 n = 0;
  if (tev_status st = tev_get_num_entries(asic, reg::EqcQebEntryTable, &n)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 e = 0; e < n; ++e) {
    const tev::field_value next[] = {{fld::EqcQebEntryTable_qebPtr, e + 1 < n ? e + 1 : 0}};
    st |= tev::write_from_zero(asic, reg::EqcQebEntryTable, {.entry = e}, next, 1, on_fail::or_all);
  }
  return st;
}
tev_status tev_dp_init_eqc_span_session_rewrite_index(u32 asic) {
  u32 n = 0;
  if (tev_status st = tev_get_num_entries(asic, reg::EqcSpanSessionRewriteIndex, &n)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 s = 0; s < n; ++s)
    st |= tev::field_write(asic, fld::EqcSpanSessionRewriteIndex_value, {.entry = s},
                           kSpanRewriteIndexBase + s);
  return st;
}
// Entry i holds the index pair 2i, 2i + 1, each the last of its list.
tev_status tev_dp_init_eqc_rewrite_index_list_table(u32 asic) {
  u32 n = 0;
  if (tev_status st = tev_get_num_entries(asic, reg::EqcRewriteIndexListTable, &n)) return st;
  // One image for every entry: each is the last of its list, of type 0 (values
  // every field takes), and only the pair changes from entry to entry.
  const tev::field_value last[] = {{fld::EqcRewriteIndexListTable_uriLast, 1},
                                   {fld::EqcRewriteIndexListTable_uriType, 0}};
  tev::image_of<reg::EqcRewriteIndexListTable> img;
  tev_status st = tev::fields_set(asic, last, img.w);
  for (u32 e = 0; e < n; ++e) {
    const tev::field_value pair[] = {{fld::EqcRewriteIndexListTable_uniqueRewriteIndex0, 2 * e},
                                     {fld::EqcRewriteIndexListTable_uniqueRewriteIndex1, 2 * e + 1}};
    st |= tev::fields_set(asic, pair, img.w);
    st |= tev::reg_write(asic, reg::EqcRewriteIndexListTable, {.entry = e}, img.w);
  }
  return st;
}
tev_status tev_dp_start_stop_eqc(u32 asic, u32, u8 on) {
  return tev::field_write(asic, fld::EqcQueueConfig_moduleEn, {}, on);
}

}  // extern "C"

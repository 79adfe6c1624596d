// Security engine: the packet-format checks, the flex-field selects and the
// exact-match egress and ingress TCAM entries the security service setters
// build on; the widths of the security statistics counters; the ICV-insertion
// state of the MACsec egress path. Every access is at core 0, TLA 0,
// instance 0; single-entry registers at entry 0.
#include <iterator>

#include "sec_internal.h"
#include "tev_kit.h"

namespace {

using tev::field_value;
using tev::on_fail;

// Record element d * 24 + c * 4 + i: direction d (outbound, inbound), check c
// (l2 header, l3 header, l4 header, l4 payload, l3 offset, l4 offset), instance i.
#define SEC_CHECK_FIELDS(check, dir)                                                                  \
  fld::SecPacketFormatCheckControl_##check##dir##0, fld::SecPacketFormatCheckControl_##check##dir##1, \
      fld::SecPacketFormatCheckControl_##check##dir##2, fld::SecPacketFormatCheckControl_##check##dir##3
#define SEC_DIRECTION_FIELDS(dir)                                                                \
  SEC_CHECK_FIELDS(l2HeaderCheckDisable, dir), SEC_CHECK_FIELDS(l3HeaderCheckDisable, dir),      \
      SEC_CHECK_FIELDS(l4HeaderCheckDisable, dir), SEC_CHECK_FIELDS(l4PayLoadCheckDisable, dir), \
      SEC_CHECK_FIELDS(l3OffsetCheckDisable, dir), SEC_CHECK_FIELDS(l4OffsetCheckDisable, dir)
constexpr kel_field_ref kFormatChecks[] = {SEC_DIRECTION_FIELDS(Outbound), SEC_DIRECTION_FIELDS(Inbound)};
#undef SEC_DIRECTION_FIELDS
#undef SEC_CHECK_FIELDS
static_assert(std::size(kFormatChecks) == sizeof(sec_packet_format_check));

constexpr u32 kEgressSubportMask = 0xFF;
constexpr u32 kSaIndexMask = 0x7FF;
constexpr u32 kIngressSubportMask = 0x7FF;

// The width of one statistics counter; 0 stored first, the width when the query worked.
tev_status counter_width(u32 asic, const kel_field_ref& f, u8* bits) {
  if (!bits) return ERR_ASIC_SW_NULL_PARAM;
  *bits = 0;
  u8 width = 0;
  if (tev_status st = asic_reg_field_get_size(asic, f.reg, f.index, f.id, &width)) return st;
  *bits = width;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status _tev_sec_packet_format_check_set(u32 asic, const sec_packet_format_check* checks) {
  if (!checks) return ERR_ASIC_SW_NULL_PARAM;
  field_value fields[std::size(kFormatChecks)];
  for (size_t k = 0; k < std::size(kFormatChecks); ++k) fields[k] = {kFormatChecks[k], checks->disable[k]};
  return tev::write_from_zero(asic, reg::SecPacketFormatCheckControl, {}, fields, std::size(fields),
                              on_fail::or_all);
}

tev_status _tev_sec_fd_flex_fields_set(u32 asic, const sec_fd_flex_fields* s) {
  if (!s) return ERR_ASIC_SW_NULL_PARAM;
  const field_value fields[] = {
      {fld::SecFdFlexFields_wanMacSecOffsetByteSelect, s->wanMacSecOffsetByteSelect},
      {fld::SecFdFlexFields_wanMacSecOffsetWordSelect, s->wanMacSecOffsetWordSelect},
      {fld::SecFdFlexFields_backTrackByteSectagByteSelect, s->backTrackByteSectagByteSelect},
      {fld::SecFdFlexFields_backTrackByteSectagWordSelect, s->backTrackByteSectagWordSelect},
      {fld::SecFdFlexFields_subPortByteSelect, s->subPortByteSelect},
      {fld::SecFdFlexFields_subPortWordSelect, s->subPortWordSelect}};
  return tev::write_from_zero(asic, reg::SecFdFlexFields, {}, fields, on_fail::or_all);
}

tev_status _tev_sec_egress_tcam_write(u32 asic, u32 entry, u32 subport, u32 sa_index) {
  if (tev_status st = tev::check({tev::one_entry(entry)})) return st;
  const u32 sa = sa_index & kSaIndexMask;
  const field_value fields[] = {{fld::SecEgressTcam_subPortIdY, subport},
                                {fld::SecEgressTcam_subPortIdX, subport ^ kEgressSubportMask},
                                {fld::SecEgressTcam_portSakIdxY, sa},
                                {fld::SecEgressTcam_portSakIdxX, sa ^ kSaIndexMask}};
  return tev::write_from_zero(asic, reg::SecEgressTcam, {.entry = entry}, fields, on_fail::or_all);
}

tev_status _tev_sec_ingress_tcam_write(u32 asic, u32 entry, u32 subport, u64 sci) {
  if (tev_status st = tev::check({tev::one_entry(entry)})) return st;
  const u32 lo = static_cast<u32>(sci), hi = static_cast<u32>(sci >> 32);
  const bool any = sci == 0;
  const field_value fields[] = {{fld::SecIngressTcam_subPortIdY, subport},
                                {fld::SecIngressTcam_subPortIdX, subport ^ kIngressSubportMask},
                                {fld::SecIngressTcam_sciLoY, any ? ~0u : lo},
                                {fld::SecIngressTcam_sciLoX, any ? 0u : ~lo},
                                {fld::SecIngressTcam_sciHiY, any ? ~0u : hi},
                                {fld::SecIngressTcam_sciHiX, any ? 0u : ~hi}};
  return tev::write_from_zero(asic, reg::SecIngressTcam, {.entry = entry}, fields, on_fail::or_all);
}

#define SEC_COUNTER_WIDTH(name, field) \
  tev_status name(u32 asic, u8* bits) { return counter_width(asic, field, bits); }
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount0_size, fld::SecStatisticsTable_count0)
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount1_size, fld::SecStatisticsTable_count1)
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount2_size, fld::SecStatisticsTable_count2)
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount3_size, fld::SecStatisticsTable_count3)
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount4_size, fld::SecStatisticsTable_count4)
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount5_size, fld::SecStatisticsTable_count5)
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount6_size, fld::SecStatisticsTable_count6)
SEC_COUNTER_WIDTH(tev_SecStatisticsTable_getcount7_size, fld::SecStatisticsTable_count7)
#undef SEC_COUNTER_WIDTH

// The word of EpfDisableICVInsertion is stored first, then ANDed with the
// RWE's adjustment bit; after a failed second read the first word stays.
tev_status tev_macsec_get_epf_disable_icv_insertion(u32 asic, u32, u32* on) {
  if (!on) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::EpfDisableICVInsertion> img;
  if (tev_status st = tev::reg_read(asic, reg::EpfDisableICVInsertion, {}, img.w)) return st;
  *on = img.w[0];
  u32 adjust = 0;
  if (tev_status st = tev::field_read(asic, fld::RweConfig_adjustForIcvDisable, {}, &adjust)) return st;
  *on &= adjust;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

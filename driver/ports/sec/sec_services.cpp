// Security engine services: the set-up of one IPsec, WAN-MACsec, DTLS or
// fabric-security service for one SA (GCM flag, service-id map, packet-format
// checks, flex selects, SA lookup in the TCAMs, INS-sec control), the CAPWAP
// flow flag, the engine's global controls and MACsec tag checks, the resets
// of SA and TCAM entries, and the engine's counters. Every access is at core
// 0, TLA 0, instance 0; single-entry registers at entry 0.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "regdb_families.h"
#include "sec_internal.h"
#include "tev_record.h"
#include "tev_variant.h"

namespace {

using tev::field_value;
using tev::on_fail;

// Once global control service 2 (INS-sec) or 3 (WAN-MACsec) has run, the
// engine finds that service's SA without the TCAMs, and its set-ups stop
// programming them: on every ASIC of the process, for good (the test reset
// clears them).
struct bypass_flags {
  u8 inssec_sa_index_gen_bypassed;
  u8 wanmacsec_sa_index_gen_bypassed;
};
bypass_flags g_bypass{};
const bool g_bypass_reset = tev::register_reset([](void*) { g_bypass = {}; });

using sec::kFlagsPerEntry;

// IPv6 next headers the engine walks over: hop-by-hop options, fragment,
// routing, destination options.
constexpr u16 kExtHdrCount = 6;
constexpr field_value kIpv6ExtHeaders[] = {{fld::SecSupportedIpv6ExtHdr_extHdr1, u16{0}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr1Valid, u16{1}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr1Cnt, kExtHdrCount},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr2, u16{44}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr2Valid, u16{1}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr2Cnt, kExtHdrCount},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr3, u16{43}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr3Valid, u16{1}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr3Cnt, kExtHdrCount},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr4, u16{60}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr4Valid, u16{1}},
                                           {fld::SecSupportedIpv6ExtHdr_extHdr4Cnt, kExtHdrCount}};

// The global controls by service number.
constexpr kel_field_ref kControls[] = {
    fld::SecControl_hopByHopIsNotFirstExtensionHeaderErrorDisabled,
    fld::SecControl_bypassOnMFBitSetForV4,
    fld::SecControl_bypassINSSecSaIndexGen,
    fld::SecControl_bypassWanMacSecSaIndexGen,
    fld::SecControl_seqNIncDisabledIPSecOutbound,
    fld::SecControl_encapPktInStdFormat,
    fld::SecControl_decapPktInStdFormat,
};
constexpr u32 kInssecBypassService = 2;
constexpr u32 kWanMacsecBypassService = 3;

constexpr field_value kTagChecksOff[] = {{fld::SecMacSecTagChkControl_e0C1ChkDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_e1C0ChkDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_e1C0ChkEncapDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_es1sc1ChkDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_pn0ChkDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_sc1scb1ChkDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_slChkDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_slGt47ChkDisable, u8{1}},
                                         {fld::SecMacSecTagChkControl_zeroVersionNumChkDisable, u8{1}}};

tev_status service_map(u32 asic, const sec_service_config& c) {
  if (tev_status st = tev::check({tev::one_entry(c.service_id)})) return st;
  const field_value fields[] = {
      {fld::SecRcpServiceIdMap_direction, static_cast<u8>(c.direction)},
      {fld::SecRcpServiceIdMap_cryptoProtocol, static_cast<u8>(c.crypto_protocol)},
      {fld::SecRcpServiceIdMap_cryptoAlgorithm, static_cast<u8>(c.crypto_algorithm)},
      {fld::SecRcpServiceIdMap_ipsecProtocol, static_cast<u8>(c.ipsec_protocol)}};
  return tev::write_from_zero(asic, reg::SecRcpServiceIdMap, {.entry = c.service_id}, fields,
                              on_fail::or_all);
}

tev_status format_checks(u32 asic, const sec_service_config& c) {
  sec_packet_format_check checks;
  std::memcpy(&checks, c.format_checks, sizeof checks);
  return _tev_sec_packet_format_check_set(asic, &checks);
}

tev_status ipv6_ext_headers(u32 asic) {
  return tev::write_from_zero(asic, reg::SecSupportedIpv6ExtHdr, {}, kIpv6ExtHeaders, on_fail::or_all);
}

tev_status flex_fields(u32 asic) { return _tev_sec_fd_flex_fields_set(asic, &sec::kFlexSelects); }

// The SA's lookup: egress by sub-port and port SAK index, ingress by sub-port
// and SCI with the SC/AN entry pointing at the SC index.
tev_status sa_lookup(u32 asic, const sec_service_config& c) {
  if (c.direction) return _tev_sec_egress_tcam_write(asic, c.egress_tcam_entry, c.sub_port, c.port_sak_index);
  const u64 sci = u64{c.sci_hi} << 32 | c.sci_lo;
  tev_status st = _tev_sec_ingress_tcam_write(asic, c.sc_index, c.sub_port, sci);
  if (tev_status guard = tev::check({tev::one_entry(c.sc_an_entry)})) return st | guard;
  const field_value sa[] = {{fld::SecIngressScAnToSaMap_saIndex, c.sc_index}};
  return st | tev::write_from_zero(asic, reg::SecIngressScAnToSaMap, {.entry = c.sc_an_entry}, sa,
                                   on_fail::or_all);
}

tev_status inssec_control(u32 asic, const sec_service_config& c) {
  const field_value fields[] = {
      {fld::SecInssecControl_l4headerCheckSumOverwriteToZero, c.l4_checksum_to_zero},
      {fld::SecInssecControl_inssecEthertypeSwapDisabled, c.ethertype_swap_disabled},
      {fld::SecInssecControl_inssecEthertype, c.inssec_ethertype}};
  return tev::write_from_zero(asic, reg::SecInssecControl, {}, fields, on_fail::or_all);
}

// The first three steps of every set-up but DTLS, which runs them in another order.
tev_status common_steps(u32 asic, const sec_service_config& c) {
  tev_status st = sec::gcm_flag(asic, c);
  st |= service_map(asic, c);
  return st | format_checks(asic, c);
}

// An image of all ones: a TCAM entry that matches nothing.
const tev::large_image& ones() {
  static const tev::large_image img = [] {
    tev::large_image i;
    std::fill(std::begin(i.w), std::end(i.w), ~0u);
    return i;
  }();
  return img;
}

// A whole-entry write at a caller's entry.
tev_status entry_write(u32 asic, u16 reg_id, u32 entry, const tev::large_image& img) {
  if (tev_status st = tev::check({tev::one_entry(entry)})) return st;
  return tev::reg_write(asic, reg_id, {.entry = entry}, img.w);
}

// A frame counter into the caller's count, 0 when the read fails.
tev_status frame_count(u32 asic, const kel_field_ref& f, u64* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_or_zero(asic, f, {}, count);
}

// A statistics entry: six 32-bit counters, then two of 64 bits.
#define SEC_STAT_ROW(n) TEV_RECORD_FIELD(sec_statistics_entry, count##n, fld::SecStatisticsTable_count##n)
constexpr tev::record_field kStatisticsRows[] = {SEC_STAT_ROW(0), SEC_STAT_ROW(1), SEC_STAT_ROW(2),
                                                 SEC_STAT_ROW(3), SEC_STAT_ROW(4), SEC_STAT_ROW(5),
                                                 SEC_STAT_ROW(6), SEC_STAT_ROW(7)};
#undef SEC_STAT_ROW

}  // namespace

extern "C" {

// Every step of a set-up is made whatever the others returned; the OR of all.
// A null record is refused (0x1) before any access.
TEV_REPLACEABLE tev_status tev_sec_ipsec_set(u32 asic, u32, const sec_service_config* c) {
  if (!c) return ERR_ASIC_SW_NULL_PARAM;
  const tev_status st = common_steps(asic, *c);
  return st | ipv6_ext_headers(asic);
}

TEV_REPLACEABLE tev_status tev_sec_wanmacsec_set(u32 asic, u32, const sec_service_config* c) {
  if (!c) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = common_steps(asic, *c);
  st |= flex_fields(asic);
  if (!g_bypass.wanmacsec_sa_index_gen_bypassed) st |= sa_lookup(asic, *c);
  return st;
}

TEV_REPLACEABLE tev_status tev_sec_dtlssec_set(u32 asic, u32 core, const sec_service_config* c) {
  if (!c) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = service_map(asic, *c);
  st |= format_checks(asic, *c);
  st |= sec::gcm_flag(asic, *c);
  return st | tev_asic_set_capwap_flow_bit(asic, core, c->sa, c->capwap_flow != 0 ? 1 : 0, 1);
}

// The INS-sec control is written while the lookup is bypassed too.
TEV_REPLACEABLE tev_status tev_sec_fabricsec_set(u32 asic, u32, const sec_service_config* c) {
  if (!c) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = common_steps(asic, *c);
  st |= flex_fields(asic);
  if (!g_bypass.inssec_sa_index_gen_bypassed) st |= sa_lookup(asic, *c);
  return st | inssec_control(asic, *c);
}

// The value is ORed in: a flag once set stays set until the word is rewritten
// otherwise. Without the write flag only the read's status is returned.
tev_status tev_asic_set_capwap_flow_bit(u32 asic, u32, u32 index, u32 value, u32 write) {
  const tev::at at{.entry = index / kFlagsPerEntry};
  if (!write) {
    u32 flags = 0;
    return tev::first_word_read(asic, reg::SecCapwapDtlsTable, at, &flags);
  }
  return tev::switch_bits(asic, reg::SecCapwapDtlsTable, at, value << (index % kFlagsPerEntry), true);
}

// Services 2 and 3 also stop the matching set-ups' lookup programming, on
// every ASIC, whatever the write returned.
TEV_REPLACEABLE tev_status tev_sec_control_set(u32 asic, u32, u32 service) {
  if (service >= std::size(kControls)) return ERR_ASIC_SW_OK;
  const tev_status st = tev::field_write(asic, kControls[service], {}, u8{1});
  if (service == kInssecBypassService) g_bypass.inssec_sa_index_gen_bypassed = 1;
  if (service == kWanMacsecBypassService) g_bypass.wanmacsec_sa_index_gen_bypassed = 1;
  return st;
}

TEV_REPLACEABLE tev_status tev_sec_macsec_tag_check_control(u32 asic) {
  return tev::write_from_zero(asic, reg::SecMacSecTagChkControl, {}, kTagChecksOff, on_fail::or_all);
}

tev_status tev_sec_invalidate_sa(u32 asic, u32, u32 sa) {
  return entry_write(asic, reg::SecSAEntryTable, sa, tev::zero_image);
}
TEV_REPLACEABLE tev_status tev_sec_ingress_tcam_reset(u32 asic, u32, u32 entry) {
  return entry_write(asic, reg::SecIngressTcam, entry, ones());
}
TEV_REPLACEABLE tev_status tev_sec_egress_tcam_reset(u32 asic, u32, u32 entry) {
  return entry_write(asic, reg::SecEgressTcam, entry, ones());
}

tev_status tev_SecStatisticsTable_get(u32 asic, u32, u32 entry, sec_statistics_entry* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::SecStatisticsTable, {.entry = entry}, out, kStatisticsRows,
                          on_fail::or_all);
}

tev_status tev_SecStatisticsTable_clear(u32 asic, u32, u32 entry) {
  return entry_write(asic, reg::SecStatisticsTable, entry, tev::zero_image);
}

tev_status tev_SecBypassFrameCount_get(u32 asic, u32, u64* count) {
  return frame_count(asic, fld::SecBypassFrameCount_val, count);
}
tev_status tev_SecFramesInCount_get(u32 asic, u32, u64* count) {
  return frame_count(asic, fld::SecFramesInCount_val, count);
}
tev_status tev_SecFramesOutCount_get(u32 asic, u32, u64* count) {
  return frame_count(asic, fld::SecFramesOutCount_val, count);
}

}  // extern "C"

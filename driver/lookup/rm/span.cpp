// SPAN sessions (0..7). A mirrored packet carries the mask of its sessions,
// and the ingress block finds the copies to make in the mask table
// (IgrSpanSessionMapAd, one entry per mask). Each session's replication bitmap
// is kept here, in rows of eight words chosen by the host, and a change of
// one session rewrites the 128 mask entries that hold it from the kept words
// alone. The other settings are single field accesses per session or LE.
#include "regdb_families.h"
#include "rm_internal.h"
#include "selva.h"

namespace {

constexpr u32 kSessions = 8;
constexpr u32 kMasks = 256;

// The session bitmaps: rows of eight words, allocated by the initialisation
// and kept for the life of the process (a later initialisation replaces
// them). count is the number of rows that were allocated.
struct span_rows {
  u32** row = nullptr;
  u32 count = 0;
};
span_rows span_replication_bitmaps;

void free_rows(span_rows& t) {
  for (u32 r = 0; r < t.count; ++r) __selva_free(t.row[r], SELVA_SITE);
  __selva_free(t.row, SELVA_SITE);
  t = span_rows{};
}
const bool kResetRegistered = tev::register_reset([](void*) { free_rows(span_replication_bitmaps); });

// The hardware's replication bits 2 and 4 come from their own arguments.
constexpr u32 kBit2 = 1u << 2;
constexpr u32 kBit4 = 1u << 4;

// LE kinds: 0 port, 1 VLAN, 2 L3 interface, 3 client, 4 group.
constexpr u32 kLeKinds = 5;
struct le_kind_fields {
  kel_field_ref enable;  // of the session enable register
  kel_field_ref ssbm;    // of the kind's LE SPAN bitmap table
};
const le_kind_fields kIngress[kLeKinds] = {
    {fld::IleLabelSpanSessionEnableConfig_portEnb, fld::IlePortLeSpanBitMapTable_ssbm},
    {fld::IleLabelSpanSessionEnableConfig_vlanEnb, fld::IleVlanLeSpanBitMapTable_ssbm},
    {fld::IleLabelSpanSessionEnableConfig_l3ifEnb, fld::IleL3ifLeSpanBitMapTable_ssbm},
    {fld::IleLabelSpanSessionEnableConfig_clientEnb, fld::IleClientLeSpanBitMapTable_ssbm},
    {fld::IleLabelSpanSessionEnableConfig_groupEnb, fld::IleGroupLeSpanBitMapTable_ssbm}};
const le_kind_fields kEgress[kLeKinds] = {
    {fld::EleLabelSpanSessionEnableConfig_portEnb, fld::ElePortLeSpanBitMapTable_ssbm},
    {fld::EleLabelSpanSessionEnableConfig_vlanEnb, fld::EleVlanLeSpanBitMapTable_ssbm},
    {fld::EleLabelSpanSessionEnableConfig_l3ifEnb, fld::EleL3ifLeSpanBitMapTable_ssbm},
    {fld::EleLabelSpanSessionEnableConfig_clientEnb, fld::EleClientLeSpanBitMapTable_ssbm},
    {fld::EleLabelSpanSessionEnableConfig_groupEnb, fld::EleGroupLeSpanBitMapTable_ssbm}};
const le_kind_fields& kind_fields(u32 kind, u32 ingress) { return ingress ? kIngress[kind] : kEgress[kind]; }

tev_status session_check(u32 session) {
  return session < kSessions ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
}
bool holds(u32 mask, u32 session) { return (mask >> session) & 1; }

}  // namespace

extern "C" {

// A new table replaces the old one, which is freed; when the row pointers
// cannot be had the old table stays. Rows allocated before a failed one stay
// usable.
tev_status tev_span_init_session_replication_bitmap(u32 rows) {
  (void)kResetRegistered;
  if (rows == 0) {
    free_rows(span_replication_bitmaps);
    return ERR_ASIC_SW_OK;
  }
  u32** row = static_cast<u32**>(__selva_calloc(rows, sizeof(u32*), "BYTE", SELVA_SITE));
  if (!row) return ERR_ASIC_SW_NULL_PARAM;
  free_rows(span_replication_bitmaps);
  span_replication_bitmaps.row = row;
  for (u32 r = 0; r < rows; ++r) {
    row[r] = static_cast<u32*>(__selva_calloc(kSessions, sizeof(u32), "int32*", SELVA_SITE));
    if (!row[r]) return ERR_ASIC_SW_NULL_PARAM;
    span_replication_bitmaps.count = r + 1;
  }
  return ERR_ASIC_SW_OK;
}

// Rewrites exactly the mask entries holding the session, each from the kept
// words. A row or session outside the table is refused before anything changes.
tev_status tev_span_set_replication_bitmap(u32 asic, u32, u32 row, u32 session, u32 bitmap, u32 bit2,
                                           u32 bit4) {
  if (!rm::asic_known(asic)) return ERR_ASIC_SW_INVALID_PARAM;
  if (tev_status st = session_check(session)) return st;
  if (row >= span_replication_bitmaps.count) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  u32* const words = span_replication_bitmaps.row[row];
  words[session] = (bitmap & ~(kBit2 | kBit4)) | (bit2 & 1) << 2 | (bit4 & 1) << 4;
  for (u32 m = 1; m < kMasks; ++m) {
    if (!holds(m, session)) continue;
    u32 img[regwords::IgrSpanSessionMapAd] = {};
    for (u32 s = 0; s < kSessions; ++s)
      if (holds(m, s)) img[0] |= words[s];
    if (tev_status st = tev::reg_write(asic, reg::IgrSpanSessionMapAd, {.entry = m}, img)) return st;
  }
  return ERR_ASIC_SW_OK;
}
tev_status tev_span_show_replication_bitmap(u32 asic, u32, u32 session) {
  if (tev_status st = session_check(session)) return st;
  for (u32 m = 1; m < kMasks; ++m) {
    if (!holds(m, session)) continue;
    u32 img[regwords::IgrSpanSessionMapAd] = {};
    if (tev_status st = tev::reg_read(asic, reg::IgrSpanSessionMapAd, {.entry = m}, img)) return st;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_span_session_enable_config(u32 asic, u32, u32 session, u32 le_kind, u32 ingress, u32 enable) {
  if (le_kind >= kLeKinds) return ERR_ASIC_SW_INVALID_PARAM;
  if (tev_status st = rm::one_entry(session)) return st;
  return tev::field_write(asic, kind_fields(le_kind, ingress).enable, {.entry = session}, enable);
}
tev_status tev_span_set_flow_span(u32 asic, u32, u32 ingress, u8 mask) {
  return tev::field_write(asic,
                          ingress ? fld::IgrNonFspanSessionMask_nonFspanSessionBitMask
                                  : fld::EgrNonFspanSessionMask_nonFspanSessionBitMask,
                          {}, mask);
}
// The second argument is the session: this operation takes no core.
tev_status tev_span_set_le_index(u32 asic, u32 session, u32 le_kind, u32 ingress, u32 enable, u32 le_index) {
  if (le_kind >= kLeKinds) return ERR_ASIC_SW_INVALID_PARAM;
  if (tev_status st = rm::one_entry(le_index)) return st;
  return tev::switch_bits(asic, kind_fields(le_kind, ingress).ssbm, {.entry = le_index}, tev::bit(session),
                          enable);
}

// RCP ports alone when any are given, else the low and high port maps.
tev_status tev_span_set_dest_port(u32 asic, u32, u32 session, const span_dest_ports* ports, u32 add) {
  if (!ports) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = rm::one_entry(session)) return st;
  const tev::at c{.entry = session};
  if (ports->rcp_ports)
    return tev::switch_bits(asic, fld::AqmRepSpanPortMap_rcpPortMap, c, ports->rcp_ports, add);
  const tev::field_bits maps[] = {{fld::AqmRepSpanPortMap_portMapLow, ports->port_map_low},
                                  {fld::AqmRepSpanPortMap_portMapHi, ports->port_map_hi}};
  return tev::switch_bits(asic, reg::AqmRepSpanPortMap, c, maps, add);
}
tev_status tev_span_is_dest_port_present(u32 asic, u32, u32 session, u8* present) {
  if (!present) return ERR_ASIC_SW_NULL_PARAM;
  *present = 0;
  const tev::at c{.entry = session};
  u32 rcp = 0, hi = 0;
  u64 low = 0;
  const tev_status st = tev::field_read(asic, fld::AqmRepSpanPortMap_rcpPortMap, c, &rcp) |
                        tev::field_read(asic, fld::AqmRepSpanPortMap_portMapLow, c, &low) |
                        tev::field_read(asic, fld::AqmRepSpanPortMap_portMapHi, c, &hi);
  *present = (rcp || low || hi) ? 1 : 0;
  return st;
}

tev_status tev_span_set_SifCopyStripControl(u32 asic, u32, u32 bit, u32 set) {
  return tev::switch_bits(asic, fld::SifCopyStripControl_spanCopy0, {}, tev::bit(bit), set);
}
tev_status tev_span_set_egr_config_set_span_skip_index(u32 asic, u32, u16 skip_index) {
  return tev::field_write(asic, fld::EgrConfig_spanSkipIdIndex, {}, skip_index);
}
tev_status tev_span_eqc_rewrite_index_config(u32 asic, u32, u32 session, u32 rewrite_index) {
  if (tev_status st = rm::one_entry(session)) return st;
  return tev::field_write(asic, fld::EqcSpanSessionRewriteIndex_value, {.entry = session}, rewrite_index);
}

}  // extern "C"

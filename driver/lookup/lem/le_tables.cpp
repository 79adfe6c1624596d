// Port LE tables of the IGR and EGR, the VLAN-to-MVID mapping both ways, the
// special forwarding contexts and the depths of the LE tables.
#include <cstddef>
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// PORT_LE_FIELD pastes the register and field names into the fld:: identifier and pairs it with
// the record member of the same name; for example, (igr_port_le, IgrPortLeTable, authMode) binds
// igr_port_le::authMode to fld::IgrPortLeTable_authMode.
#define PORT_LE_FIELD(record, reg_name, name) TEV_RECORD_FIELD(record, name, fld::reg_name##_##name)

// Every word but `reserved`, which is neither read nor written.
const tev::record_field kIgrFields[] = {
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, stackPort),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, allowVlanLoadBalanceGroup),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, portEcrType),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, authMode),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, splitHorizonId),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, destModIndexPortLe),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, sourceGpnLSBs5_0),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, portLearnDestModIndexSelect),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, portLearnMode),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, portLearnCopyToCpuOnFull),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, secureDynamicPort),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, learningViolationMode),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, ignoreStaticMacViolation),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, allowUnknownEtherType),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, allowBroadcast),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, allowMulticast),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, allowUnicast),
    PORT_LE_FIELD(igr_port_le, IgrPortLeTable, allowUnknownUnicast),
};
const tev::record_field kEgrFields[] = {
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, unmaskedGpnLsb),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, gpnMask),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, destSplitHorizonId),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, mtuSizeIndex),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, allowVlanLoadBalanceGroup),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, splitHorizonCheckEn),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, preventDuplicates),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, l2FragmentEn),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, dropEgressTraffic),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, spanL2ControlPacket),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, usePrecomputedEcrHash),
    PORT_LE_FIELD(egr_port_le, EgrPortLeTable, pvlanPort),
};
#undef PORT_LE_FIELD
// The scratch array in set_port_le is sized from the ingress list (18 fields), which also holds
// the 12 egress fields. kEgrFields must not grow past kIgrFields, or that array would be written
// past its end.
constexpr size_t kMaxPortLeFields = std::size(kIgrFields);

// Reads the 32-bit word at a byte offset taken from record_field, so every port LE field is
// handled as a u32 member of its record.
u32 word_at(const void* rec, u16 offset) {
  return *reinterpret_cast<const u32*>(static_cast<const unsigned char*>(rec) + offset);
}

// Read-modify-write of the enabled fields; a failed read writes nothing.
template <size_t N>
tev_status set_port_le(u32 asic, u16 reg_id, u32 le, const void* values, const void* enables,
                       const tev::record_field (&fields)[N]) {
  // Both records are required: one supplies the values and the other, at the same offsets, marks
  // which fields to change.
  if (!values || !enables) return ERR_ASIC_SW_NULL_PARAM;
  // The array is filled only up to n; slots past n are never passed on.
  tev::field_value set[kMaxPortLeFields];
  size_t n = 0;
  // Only fields whose enable word is non-zero are collected. If enables holds only authMode = 1,
  // then n = 1 and every other field of entry le keeps its current hardware value.
  for (const tev::record_field& f : fields)
    if (word_at(enables, f.offset)) set[n++] = tev::field_value(f.field, word_at(values, f.offset));
  // on_fail::or_all makes the result the OR of every status.
  return tev::modify(asic, reg_id, {.entry = le}, set, n, on_fail::or_all);
}

// Every field into its word; nothing is stored when the read failed.
template <size_t N>
tev_status get_port_le(u32 asic, u16 reg_id, u32 le, void* rec, const tev::record_field (&fields)[N]) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  // on_fail::stop ends the copy at the first failure.
  return tev::read_record(asic, reg_id, {.entry = le}, rec, fields, on_fail::stop);
}

// The forward mapping of the VLAN, then the reverse entry at the MVID.
tev_status map_vlan(u32 asic, u32 vlan, u16 mvid, u16 forward, u16 reverse) {
  // If the forward write fails, the reverse entry is left untouched and that status is returned.
  if (tev_status st = tev::field_write(asic, fld::IppMvidTable_mvid, {.entry = vlan}, forward)) return st;
  const tev::field_value back[] = {{fld::EgrVlanReverseMappingTable_unmappedVlan, reverse}};
  // The reverse entry is rebuilt from zero, so every field but unmappedVlan is cleared.
  return tev::write_from_zero(asic, reg::EgrVlanReverseMappingTable, {.entry = mvid}, back, on_fail::or_all);
}

// The rewrite index of a special forwarding context carries its four top bits set.
constexpr u32 kContextRewriteTag = 0xF000;

}  // namespace

extern "C" {

tev_status tev_igr_set_port_le_table(u32 asic, u32, u32 le, const igr_port_le* values,
                                     const igr_port_le* enables) {
  // The values and enables records share the offsets in kIgrFields.
  return set_port_le(asic, reg::IgrPortLeTable, le, values, enables, kIgrFields);
}
tev_status tev_igr_get_port_le_table(u32 asic, u32, u32 le, igr_port_le* rec) {
  return get_port_le(asic, reg::IgrPortLeTable, le, rec, kIgrFields);
}
tev_status tev_egr_set_port_le_table(u32 asic, u32, u32 le, const egr_port_le* values,
                                     const egr_port_le* enables) {
  return set_port_le(asic, reg::EgrPortLeTable, le, values, enables, kEgrFields);
}
tev_status tev_egr_get_port_le_table(u32 asic, u32, u32 le, egr_port_le* rec) {
  return get_port_le(asic, reg::EgrPortLeTable, le, rec, kEgrFields);
}

tev_status tev_lem_set_mvid(u32 asic, u32, u32 vlan, const mvid_entry* m) {
  if (!m) return ERR_ASIC_SW_NULL_PARAM;
  // With VLAN 100 and MVID 7, IppMvidTable[100].mvid becomes 7 and
  // EgrVlanReverseMappingTable[7].unmappedVlan becomes 100. The cast keeps only the low 16 bits of
  // vlan.
  return map_vlan(asic, vlan, m->mvid, m->mvid, static_cast<u16>(vlan));
}
tev_status tev_lem_set_mvid_invalid(u32 asic, u32, u32 vlan, const mvid_entry* m) {
  if (!m) return ERR_ASIC_SW_NULL_PARAM;
  // Zeroes both directions: the VLAN's forward mvid, and the reverse entry at m->mvid.
  return map_vlan(asic, vlan, m->mvid, 0, 0);
}

// An MVID past the table is refused with 0x8 and no access.
tev_status tev_egr_get_vlan_reverse_mapping(u32 asic, u32, u32 mvid, u16* vlan) {
  if (!vlan) return ERR_ASIC_SW_NULL_PARAM;
  // The read lands straight in the caller's u16.
  return tev::field_read_in_table(asic, fld::EgrVlanReverseMappingTable_unmappedVlan, {.entry = mvid}, vlan);
}

tev_status tev_set_igr_special_forwarding_context(u32 asic, u32, u32 index,
                                                  const igr_special_fwd_context* ctx) {
  if (!ctx) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value fields[] = {
      {fld::IgrSpecialForwardingContextTable_rewriteIndex, ctx->rewrite_index | kContextRewriteTag},
      {fld::IgrSpecialForwardingContextTable_forwardingMode, ctx->forwarding_mode},
      {fld::IgrSpecialForwardingContextTable_rcpServiceId, ctx->rcp_service_id},
  };
  // The three fields are changed by modify, so the entry's other fields keep their values.
  return tev::modify(asic, reg::IgrSpecialForwardingContextTable, {.entry = index}, fields, on_fail::or_all);
}

// A null output is refused with 0x1.
tev_status tev_igr_get_width_port_le_sourceGpnLsb(u32 asic, u32* width) {
  // Reports the field's width in bits, as used to size the source GPN LSBs a port LE can carry.
  return tev::field_width_bits(asic, fld::IgrPortLeTable_sourceGpnLSBs5_0, width);
}

// Counts the ILE port LE AD memory, which is a separate memory from IgrPortLeTable counted below.
tev_status tev_ile_get_num_port_le(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IlePortLeAD, count);
}
tev_status tev_igr_get_num_port_le(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IgrPortLeTable, count);
}
// The VLAN and L3 interface counts come from the IGR LE tables themselves.
tev_status _tev_igr_get_num_vlan_le(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IgrVlanLeTable, count);
}
tev_status _tev_igr_get_num_l3if_le(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IgrL3IfLeTable, count);
}
tev_status tev_egr_get_num_vlan_reverse_mapping(u32 asic, u32* count) {
  // The reverse mapping depth bounds the MVIDs accepted by tev_egr_get_vlan_reverse_mapping.
  return tev::entry_count(asic, reg::EgrVlanReverseMappingTable, count);
}

}  // extern "C"

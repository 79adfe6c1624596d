// Small tables of the forwarding-rewrite and egress stages: the per-VLAN port
// tagging bitmap, GPN mapping, FEX domains, the rewrite entry size, the MTU and
// fragment-size profiles, and the VCU resolution map-mode selectors.
#include <iterator>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// The tagging bitmap: ports 0..51 in one 52-bit field moved as 8 bytes.
constexpr u32 kPortsPerWord = 32;
constexpr u32 kFirstIgnoredWord = 2;  // ports 64..127: no bit, no change
constexpr u32 kFirstBadWord = 4;      // ports from 128: refused

// MTU profiles: fragment sizes are held in units of 8 bytes.
constexpr u32 kFragmentUnit = 8;
struct mtu_field {
  kel_field_ref field;
  u32 unit;
};
const mtu_field kMtuFields[] = {
    {fld::EgrMtuFragmentSizeTable_ipv4FragmentSize, kFragmentUnit}, {fld::EgrMtuFragmentSizeTable_ipv4Mtu, 1},
    {fld::EgrMtuFragmentSizeTable_ipv6FragmentSize, kFragmentUnit}, {fld::EgrMtuFragmentSizeTable_ipv6Mtu, 1},
    {fld::EgrMtuFragmentSizeTable_l2FragmentSize, kFragmentUnit},   {fld::EgrMtuFragmentSizeTable_l2Mtu, 1},
};
constexpr size_t kMtuValues = std::size(kMtuFields);

// VCU resolution map modes: 32 selectors of 2 bits, the same in all four entries.
constexpr u32 kMapModeEntries = 4;
constexpr u32 kSelectors = 32;
constexpr u32 kSelectorMask = 3;

tev_status map_mode_config(u32 asic, u16 reg_id, const kel_field_ref* sel, u32 write, u32 instance,
                           u32* bitmaps) {
  if (!bitmaps) return ERR_ASIC_SW_NULL_PARAM;
  const u16 inst = static_cast<u16>(instance);
  if (write) {
    tev::entry_image img(reg_id);
    tev_status st = ERR_ASIC_SW_OK;
    for (u32 j = 0; j < kSelectors; ++j) {
      u32 mode = 0;
      while (mode < kMapModeEntries && !((bitmaps[mode] >> j) & 1)) ++mode;
      st |= tev::field_set(asic, sel[j], mode < kMapModeEntries ? mode : 0u, img.w);
    }
    for (u32 e = 0; e < kMapModeEntries; ++e)
      st |= tev::reg_write(asic, reg_id, {.inst = inst, .entry = e}, img.w);
    return st;
  }
  // bitmaps[e] names the selectors whose mode in entry e is e: the reverse of
  // the write, which gives every entry the same selectors.
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 e = 0; e < kMapModeEntries; ++e) {
    bitmaps[e] = 0;
    tev::entry_image img(reg_id);
    const tev_status read = tev::reg_read(asic, reg_id, {.inst = inst, .entry = e}, img.w);
    st |= read;
    if (read != ERR_ASIC_SW_OK) continue;
    for (u32 j = 0; j < kSelectors; ++j) {
      u32 mode = 0;
      if (tev::field_get(asic, sel[j], img.w, &mode) == ERR_ASIC_SW_OK && (mode & kSelectorMask) == e)
        bitmaps[e] |= 1u << j;
    }
  }
  return st;
}

}  // namespace

extern "C" {

// Sets or clears the port's bit of the VLAN's tagging bitmap. Ports 64..127
// change nothing (the entry is written back), ports from 128 are refused with
// 0x2 before any write; a failed read writes nothing.
tev_status tev_frw_set_vlan_port_tag_mode(u32 asic, u32, u32 vlan, const le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at{.entry = vlan};
  const u32 w = f->bit / kPortsPerWord;
  if (w >= kFirstBadWord) {
    // Refused once the entry is read, with nothing written.
    tev::image_of<reg::FrwVlanTaggingTable> img;
    if (tev_status st = tev::reg_read(asic, reg::FrwVlanTaggingTable, at, img.w)) return st;
    return ERR_ASIC_SW_PARAM;
  }
  const kel_field_ref tags = fld::FrwVlanTaggingTable_tagged;
  const u64 m = tev::bit(f->bit);
  return tev::modify(asic, tags.reg, at, on_fail::or_all, [&](u32* img) -> tev_status {
    u64 tagged = 0;
    if (tev_status st = tev::field_get(asic, tags, img, &tagged)) return st;
    if (w >= kFirstIgnoredWord) return ERR_ASIC_SW_OK;
    return tev::field_set(asic, tags, f->flag ? tagged | m : tagged & ~m, img);
  });
}

tev_status tev_frw_get_vlan_port_tag_mode(u32 asic, u32, u32 vlan, le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::FrwVlanTaggingTable> img;
  if (tev_status st = tev::reg_read(asic, reg::FrwVlanTaggingTable, {.entry = vlan}, img.w)) return st;
  u64 tagged = 0;
  const tev_status st = tev::field_get(asic, fld::FrwVlanTaggingTable_tagged, img.w, &tagged);
  const u32 w = f->bit / kPortsPerWord;
  if (w >= kFirstBadWord) return ERR_ASIC_SW_PARAM;
  f->flag = w < kFirstIgnoredWord ? (tagged >> f->bit) & 1 : 0;
  return st;
}

tev_status tev_frw_set_gpn_mapping(u32 asic, u32, u32 index, const u16* gpn) {
  if (!gpn) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value fields[] = {{fld::FrwGpnMappingTable_gpn, *gpn}};
  return tev::write_from_zero(asic, reg::FrwGpnMappingTable, {.entry = index}, fields, on_fail::or_all);
}

tev_status tev_frw_get_gpn_mapping(u32 asic, u32, u32 index, u16* gpn) {
  if (!gpn) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::FrwGpnMappingTable> img;
  if (tev_status st = tev::reg_read(asic, reg::FrwGpnMappingTable, {.entry = index}, img.w)) return st;
  u32 v = 0;
  const tev_status st = tev::field_get(asic, fld::FrwGpnMappingTable_gpn, img.w, &v);
  if (st == ERR_ASIC_SW_OK) *gpn = static_cast<u16>(v);
  return st;
}

tev_status tev_frw_set_fex_domain(u32 asic, u32, u32 index, const u32* domain) {
  if (!domain) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value fields[] = {{fld::FrwFexDomainTable_fexDomain, *domain}};
  return tev::write_from_zero(asic, reg::FrwFexDomainTable, {.entry = index}, fields, on_fail::or_all);
}

// An index past the table is refused with 0x8 and no access.
tev_status tev_frw_get_fex_domain(u32 asic, u32, u32 index, u32* domain) {
  if (!domain) return ERR_ASIC_SW_NULL_PARAM;
  u16 v = 0;
  const tev_status st =
      tev::field_read_in_table(asic, fld::FrwFexDomainTable_fexDomain, {.entry = index}, &v);
  if (st == ERR_ASIC_SW_OK) *domain = v;
  return st;
}

// Bytes of one rewrite data entry (0 when the width is unknown); a null
// output is refused with 0x1.
tev_status tev_get_size_of_rewrite_entry(u32 asic, u32* bytes) {
  if (!bytes) return ERR_ASIC_SW_NULL_PARAM;
  *bytes = 0;
  u32 width = 0;
  const tev_status st = tev::field_width_bits(asic, fld::FrwRewriteData0Table_rewriteDataWord, &width);
  if (st == ERR_ASIC_SW_OK && width) *bytes = width / 8;
  return st;
}

// Read-modify-write of the enabled fields of a profile, sizes in bytes (the
// fragment sizes rounded down to 8); a failed read writes nothing.
tev_status _tev_egr_set_mtu_fragment_size_table(u32 asic, u32, u32 profile, const u16* values,
                                                const u16* enables) {
  if (!values || !enables) return ERR_ASIC_SW_NULL_PARAM;
  tev::field_value fields[kMtuValues];
  size_t n = 0;
  for (size_t i = 0; i < kMtuValues; ++i)
    if (enables[i]) fields[n++] = tev::field_value(kMtuFields[i].field, u32{values[i]} / kMtuFields[i].unit);
  return tev::modify(asic, reg::EgrMtuFragmentSizeTable, {.entry = profile}, fields, n, on_fail::or_all);
}

tev_status _tev_egr_get_mtu_fragment_size_table(u32 asic, u32, u32 profile, u16* values) {
  if (!values) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::EgrMtuFragmentSizeTable> img;
  if (tev_status st = tev::reg_read(asic, reg::EgrMtuFragmentSizeTable, {.entry = profile}, img.w)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (size_t i = 0; i < kMtuValues; ++i) {
    u32 v = 0;
    const tev_status got = tev::field_get(asic, kMtuFields[i].field, img.w, &v);
    if (got == ERR_ASIC_SW_OK) values[i] = static_cast<u16>(v * kMtuFields[i].unit);
    st |= got;
  }
  return st;
}

tev_status tev_egr_set_mtu_fragment_size(u32 asic, u32 core, u32 profile, const u16* values,
                                         const u16* enables) {
  return _tev_egr_set_mtu_fragment_size_table(asic, core, profile, values, enables);
}
tev_status tev_egr_get_mtu_fragment_size(u32 asic, u32 core, u32 profile, u16* values) {
  return _tev_egr_get_mtu_fragment_size_table(asic, core, profile, values);
}

tev_status tev_lem_get_egr_mtu_frag_table_size(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::EgrMtuFragmentSizeTable, count);
}

tev_status tev_ile_vcu_resolution_mapmode_config(u32 asic, u32, u32 write, u32 instance, u32* bitmaps) {
  return map_mode_config(asic, reg::IleVcuResolutionMapModeConfig, fld::IleVcuResolutionMapModeConfig_bitNSel,
                         write, instance, bitmaps);
}
tev_status tev_ele_vcu_resolution_mapmode_config(u32 asic, u32, u32 write, u32 instance, u32* bitmaps) {
  return map_mode_config(asic, reg::EleVcuResolutionMapModeConfig, fld::EleVcuResolutionMapModeConfig_bitNSel,
                         write, instance, bitmaps);
}

}  // extern "C"

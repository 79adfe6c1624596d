// Front-side stacking: a network port turned into a stack port (and back)
// across the six blocks that see it, the LC stack-port descriptor, the egress
// drop map of stack segments, the segment id and the inline descriptor size.
#include "fem_internal.h"
#include "queueing/aqm/aqm_internal.h"

namespace {

using tev::on_fail;

#define FSS_MSGS(X)                                                                      \
  X(MSG_NO_DESCRIPTOR_TLA, "FpePortDescriptorTable has no TLA instance in the database") \
  X(MSG_DROP_MAP_TOO_WIDE, "EgrFrontSideStackDropTable dropMap is wider than 64 bits")
VTLOG_MESSAGES(fss_msgs, FSS_MSGS)

// Port descriptor of a front-side stack port.
constexpr u32 kStackPortDescriptor = 2;
// Port-defaults nibble of a stack port.
constexpr u32 kStackPortDefaults = 2;
// The format-indirection entry that carries the final frame descriptor.
constexpr tev::at kFinalFrameDesc{.tla = 1, .entry = 1};

tev_status descriptor_tlas(u32 asic, u16* n) {
  const tev_status st = asic_get_tla_num_inst(asic, reg::FpePortDescriptorTable, n);
  if (st == ERR_ASIC_SW_OK) TEV_CHECK(*n > 0, fss_msgs, MSG_NO_DESCRIPTOR_TLA);
  return st;
}

// The port's bit of the NIF stack-port map, when the map has one.
tev_status nif_port_map(u32 asic, u32 port, u32 enable) {
  u32 width = 0;
  if (tev_status st = tev::field_width_bits(asic, fld::NifFrontSideStackControlPerPort_fssPortMap, &width))
    return st;
  if (port >= width) return ERR_ASIC_SW_OK;
  return tev::switch_bits(asic, fld::NifFrontSideStackControlPerPort_fssPortMap, {}, tev::bit(port),
                          enable != 0);
}

// Every TLA instance's port descriptor: placed on the PHF, stack descriptor.
tev_status port_descriptors(u32 asic, u32 port, u32 enable) {
  u16 tlas = 0;
  if (tev_status st = descriptor_tlas(asic, &tlas)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u16 t = 0; t < tlas; ++t) {
    const tev::field_value v[] = {{fld::FpePortDescriptorTable_placeDescriptorOnPhf, enable},
                                  {fld::FpePortDescriptorTable_portDescriptor, static_cast<u8>(enable << 1)}};
    st |= tev::modify(asic, reg::FpePortDescriptorTable, {.tla = static_cast<u8>(t), .entry = port}, v,
                      on_fail::or_all);
  }
  return st;
}

}  // namespace

extern "C" {

// Every step is made whatever the earlier ones returned.
tev_status tev_fss_stackport(u32 asic, u32, u32 port, u32 enable) {
  u8 tla = 0;
  if (tev_status st = tev_get_tla_id_from_asic_port(port, &tla)) return st;
  const tev::at at_port{.entry = port};
  tev_status st = nif_port_map(asic, port, enable);
  st |= tev::field_write(asic, fld::IpfPortInfo_descPresent, at_port, enable);
  st |= port_descriptors(asic, port, enable);
  st |= tev::field_write(asic, fld::FpeFormatIndirectionTable_finalFrameDescWriteEnable, kFinalFrameDesc,
                         enable);
  st |= tev::field_write(asic, fld::FpePortDefaultsTable_portDefaultsNibble12,
                         {.tla = tev::kAllTlas, .entry = port}, enable ? kStackPortDefaults : 0u);
  st |= tev::field_write(asic, fld::IgrPortLeTable_stackPort, at_port, enable);
  st |= tev::field_write(asic, fld::AqmRepPortInfo_frontSideStackPort,
                         {.entry = _tev_convert_port_no_to_aqm_port(port)}, enable);
  return st;
}

// A failed read writes nothing: the descriptor would be rebuilt from zero.
tev_status tev_fss_set_lc_fss_stackport(u32 asic, u32, u32 port, u32 value) {
  u16 tlas = 0;
  if (tev_status st = descriptor_tlas(asic, &tlas)) return tev::any_failure_is_2(st);
  const tev::field_value v[] = {{fld::FpePortDescriptorTable_portDescriptor, value << 1}};
  return tev::modify(asic, reg::FpePortDescriptorTable, {.entry = port}, v, on_fail::or_all);
}

// A port past the table or a segment past the map is refused with 2 after
// the two size queries and before the entry is read.
tev_status tev_fss_egr_droptable_cfg(u32 asic, u32, u32 port, u32 segment_id, u32 drop) {
  u32 ports = 0, segments = 0;
  const tev_status sizes = asic_get_reg_num_entries(asic, reg::EgrFrontSideStackDropTable, &ports) |
                           tev::field_width_bits(asic, fld::EgrFrontSideStackDropTable_dropMap, &segments);
  if (sizes == ERR_ASIC_SW_OK) {
    TEV_CHECK(segments <= 64, fss_msgs, MSG_DROP_MAP_TOO_WIDE);
    if (port >= ports || segment_id >= segments) return ERR_ASIC_SW_PARAM;
  }
  const kel_field_ref f = fld::EgrFrontSideStackDropTable_dropMap;
  return tev::modify(asic, f.reg, {.entry = port}, on_fail::stop, [&](u32* img) -> tev_status {
    u64 map = 0;
    if (tev_status st = sizes | tev::field_get(asic, f, img, &map)) return st;
    return tev::field_set(asic, f, drop ? map | tev::bit(segment_id) : map & ~tev::bit(segment_id), img);
  });
}

tev_status tev_fss_segmentid_cfg(u32 asic, u32, u32 segment_id) {
  return tev::field_write(asic, fld::IgrFdConstants_fourBitConstant7, {}, segment_id);
}

tev_status tev_fss_inline_descsize_cfg(u32 asic, u32, u32 size) {
  return tev::field_write(asic, fld::IpfInlineFrameDescSize_descSize, {}, size);
}

tev_status tev_get_fss_cap_attr_list(fss_cap_attr* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  cap->count = 128;
  cap->present = 1;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

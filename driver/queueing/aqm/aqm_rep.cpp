// Egress AQM replication stage: per AQM port its port information (global
// port number, group mask, private-VLAN, dejavu and EC-match bits, QoS map
// select), the private-VLAN isolation masks, the multicast range without
// replication, and the QoS maps from a packet's label to an egress queue,
// threshold class and virtual queue (one map per port group, one for the CPU).
#include <iterator>

#include "queueing/aqm/aqm_internal.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

constexpr u32 kLabels = 64;          // labels of one port group
constexpr u32 kLabelsPerEntry = 16;  // labels of one data-map entry
constexpr u32 kPvlanBits = 32;
static_assert(std::size(fld::AqmRepPortQosTable_queueDataN) == kLabelsPerEntry);

// The port information entry of a port, addressed by its AQM port.
tev::at port_entry(u32 port) { return {.entry = _tev_convert_port_no_to_aqm_port(port)}; }

template <typename T>
tev_status write_port_field(u32 asic, const kel_field_ref& f, u32 port, const T* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_write(asic, f, port_entry(port), *value);
}
template <typename T>
tev_status read_port_field(u32 asic, const kel_field_ref& f, u32 port, T* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, f, port_entry(port), out);
}

// Where the data map keeps a label of a group: its entry and the number of its
// fields there.
struct label_slot {
  tev_status status;
  tev::at at;
  u32 field;
};
label_slot data_map_slot(u32 label, u32 group) {
  if (label >= kLabels) return {ERR_ASIC_SW_PARAM_OUT_OF_BOUND, {}, 0};
  label_slot s{ERR_ASIC_SW_OK, {}, label % kLabelsPerEntry};
  s.status =
      tev::computed_entry(u64{group} * (kLabels / kLabelsPerEntry) + label / kLabelsPerEntry, &s.at.entry);
  return s;
}

tev_status dejavu_everywhere(u32 asic, u32 value) {
  return tev::field_write(asic, fld::AqmRepPortInfo_portDejavuEn, tev::kEveryEntry, value);
}

}  // namespace

extern "C" {

// ---- Port information (by AQM port) ----

tev_status tev_aqm_rep_portinfo_set_pvlan(u32 asic, u32, u32 port, const u32* value) {
  return write_port_field(asic, fld::AqmRepPortInfo_pvlan, port, value);
}
tev_status tev_aqm_rep_portinfo_get_pvlan(u32 asic, u32, u32 port, u32* out) {
  return read_port_field(asic, fld::AqmRepPortInfo_pvlan, port, out);
}
tev_status tev_aqm_rep_portinfo_set_groupmask(u32 asic, u32, u32 port, const u64* value) {
  return write_port_field(asic, fld::AqmRepPortInfo_groupMask, port, value);
}
tev_status tev_aqm_rep_portinfo_get_groupmask(u32 asic, u32, u32 port, u64* out) {
  return read_port_field(asic, fld::AqmRepPortInfo_groupMask, port, out);
}
tev_status tev_aqm_rep_portinfo_set_gpn(u32 asic, u32, u32 port, const u32* gpn, const u32* mask_bits) {
  if (!gpn || !mask_bits) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value gpn_fields[] = {{fld::AqmRepPortInfo_globalPortNumber, *gpn},
                                         {fld::AqmRepPortInfo_varnLinkNumMaskBits, *mask_bits}};
  return tev::field_writes(asic, port_entry(port), gpn_fields, on_fail::stop);
}
tev_status tev_aqm_rep_portinfo_get_gpn(u32 asic, u32, u32 port, u32* gpn, u32* mask_bits) {
  if (!gpn || !mask_bits) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = tev::field_read(asic, fld::AqmRepPortInfo_globalPortNumber, port_entry(port), gpn))
    return st;
  return tev::field_read(asic, fld::AqmRepPortInfo_varnLinkNumMaskBits, port_entry(port), mask_bits);
}
// The port travels as one byte; a non-zero selector picks EC match 0.
tev_status tev_qim_aqm_set_bypassEcMatch(u32 asic, u32, u32 port, u32 selector, u32 value) {
  const kel_field_ref& f = selector ? fld::AqmRepPortInfo_bypassECMatch0 : fld::AqmRepPortInfo_bypassECMatch1;
  return tev::field_write(asic, f, port_entry(port & 0xFF), u8{value == 1});
}

// ---- Port information (by entry) ----

tev_status tev_qim_set_port_dejavu_enable(u32 asic, u32, u32 entry, u8 value) {
  return tev::field_write(asic, fld::AqmRepPortInfo_portDejavuEn, {.entry = entry}, value);
}
tev_status tev_set_aqm_rep_port_dejavu_enable(u32 asic) { return dejavu_everywhere(asic, 1); }
tev_status tev_set_aqm_rep_port_dejavu_disable(u32 asic) { return dejavu_everywhere(asic, 0); }
tev_status tev_qim_set_qos_map_select(u32 asic, u32, u32 entry, u32 value) {
  return tev::field_write(asic, fld::AqmRepPortInfo_qosMapSel, {.entry = entry}, value);
}

// ---- Private VLANs and multicast ----

tev_status tev_set_aqm_rep_pvlan_table(u32 asic, u32, u32 entry, u32 bit, u32 set) {
  if (bit >= kPvlanBits) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return tev::switch_bits(asic, fld::AqmRepPVlanTable_isolated, {.entry = entry}, 1u << bit, set != 0);
}

tev_status tev_set_aqm_mcast_special_index(u32 asic, u32, const aqm_mcast_special_index* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value range[] = {{fld::AqmRepMcastSpecialIndex_noReplicationMin, rec->noReplicationMin},
                                    {fld::AqmRepMcastSpecialIndex_noReplicationMax, rec->noReplicationMax}};
  return tev::field_writes(asic, {}, range, on_fail::or_all);
}

// ---- QoS maps ----

tev_status tev_qim_set_egress_data_repqostable(u32 asic, u32, const aqm_rep_qos_entry* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const label_slot s = data_map_slot(rec->label, rec->group);
  if (s.status) return s.status;
  const tev::field_value label[] = {{fld::AqmRepPortQosTable_queueDataN[s.field], rec->queue},
                                    {fld::AqmRepPortQosTable_thresClassDataN[s.field], rec->thresClass},
                                    {fld::AqmRepPortQosTable_virtualQueueDataN[s.field], rec->virtualQueue}};
  return tev::field_writes(asic, s.at, label, on_fail::or_all);
}

// The CPU table's entry is the record's group word; label and virtual queue are not used.
tev_status tev_qim_set_egress_cpu_repqostable(u32 asic, u32, const aqm_rep_qos_entry* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value cpu[] = {{fld::AqmRepQosTable_queueCpu, rec->queue},
                                  {fld::AqmRepQosTable_thresClassCpu, rec->thresClass}};
  return tev::field_writes(asic, {.entry = rec->group}, cpu, on_fail::or_all);
}

tev_status tev_get_aqm_rep_qos_queue_map(u32 asic, u32, u32 label, u32 group, u32* queue, u32* thres_class,
                                         u32* virtual_queue) {
  if (!queue || !thres_class || !virtual_queue) return ERR_ASIC_SW_NULL_PARAM;
  const label_slot s = data_map_slot(label, group);
  if (s.status) return s.status;
  return tev::field_read(asic, fld::AqmRepPortQosTable_queueDataN[s.field], s.at, queue) |
         tev::field_read(asic, fld::AqmRepPortQosTable_thresClassDataN[s.field], s.at, thres_class) |
         tev::field_read(asic, fld::AqmRepPortQosTable_virtualQueueDataN[s.field], s.at, virtual_queue);
}

tev_status tev_get_num_aqm_qoslabel(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmRepQosTable, out);
}

}  // extern "C"

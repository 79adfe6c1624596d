// Replication and egress tables of the resource manager: the queue manager's
// destination and destination-modification maps, CPU and NPU maps and CPU
// virtual bins, the stack interface's CPU-index and destination tables, the
// egress redirect table, the front-side stack link ids and the skip ids.
#include "regdb_families.h"
#include "rm_internal.h"

namespace {

using tev::on_fail;
using tev::record_field;

// Pairs of record member and AqmRepDestMapTable field. Read and write both take this list, so
// adding or dropping an entry changes both directions. Note that cmi maps to the field cmi1.
constexpr record_field kDestMap[] = {
    TEV_RECORD_FIELD(rm_aqm_rep_destmap_entry, cmi, fld::AqmRepDestMapTable_cmi1),
    TEV_RECORD_FIELD(rm_aqm_rep_destmap_entry, rcp_port_map, fld::AqmRepDestMapTable_rcpPortMap),
    TEV_RECORD_FIELD(rm_aqm_rep_destmap_entry, port_map_hi, fld::AqmRepDestMapTable_portMapHi),
    TEV_RECORD_FIELD(rm_aqm_rep_destmap_entry, port_map_low, fld::AqmRepDestMapTable_portMapLow),
    TEV_RECORD_FIELD(rm_aqm_rep_destmap_entry, indirect_ap_port_map,
                     fld::AqmRepDestMapTable_indirectApPortMap),
    TEV_RECORD_FIELD(rm_aqm_rep_destmap_entry, di_varnlink, fld::AqmRepDestMapTable_diVarnlink)};

// Both directions of AqmRepDestModTable use this list. Only the write path trims port_mask_low
// first; the reader returns the field as stored.
constexpr record_field kDmi[] = {
    TEV_RECORD_FIELD(rm_dmi_entry, port_mask_low, fld::AqmRepDestModTable_portMaskLow),
    TEV_RECORD_FIELD(rm_dmi_entry, port_mask_hi, fld::AqmRepDestModTable_portMaskHi),
    TEV_RECORD_FIELD(rm_dmi_entry, add_port_map_hi, fld::AqmRepDestModTable_addPortMapHi),
    TEV_RECORD_FIELD(rm_dmi_entry, add_port_map_low, fld::AqmRepDestModTable_addPortMapLow),
    TEV_RECORD_FIELD(rm_dmi_entry, indirect_ap_port_mask, fld::AqmRepDestModTable_indirectApPortMask),
    TEV_RECORD_FIELD(rm_dmi_entry, add_indirect_ap_port_map, fld::AqmRepDestModTable_addIndirectApPortMap),
    TEV_RECORD_FIELD(rm_dmi_entry, add_before_prune, fld::AqmRepDestModTable_addBeforePrune),
    TEV_RECORD_FIELD(rm_dmi_entry, rcp_port_mask, fld::AqmRepDestModTable_rcpPortMask),
    TEV_RECORD_FIELD(rm_dmi_entry, cpu_queue_mask, fld::AqmRepDestModTable_cpuQueueMask),
    TEV_RECORD_FIELD(rm_dmi_entry, add_cpu_queue_map, fld::AqmRepDestModTable_addCpuQueueMap),
    TEV_RECORD_FIELD(rm_dmi_entry, add_rcp_port_map, fld::AqmRepDestModTable_addRcpPortMap)};
// The low port mask holds 44 ports; the write cuts the caller's mask to them.
constexpr u64 kPortMaskLow = (u64{1} << 44) - 1;

// One npu_index and three queue slots, each slot a group of cti_lo, valid, pri and cpu_q_num,
// listed from slot 2 down to slot 0.
constexpr record_field kCpuMap[] = {
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, npu_index, fld::AqmRepCpuMapTable_npuIndex),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, cti_lo2, fld::AqmRepCpuMapTable_ctiLo2),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, valid2, fld::AqmRepCpuMapTable_valid2),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, pri2, fld::AqmRepCpuMapTable_pri2),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, cpu_q_num2, fld::AqmRepCpuMapTable_cpuQNum2),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, cti_lo1, fld::AqmRepCpuMapTable_ctiLo1),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, valid1, fld::AqmRepCpuMapTable_valid1),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, pri1, fld::AqmRepCpuMapTable_pri1),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, cpu_q_num1, fld::AqmRepCpuMapTable_cpuQNum1),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, cti_lo0, fld::AqmRepCpuMapTable_ctiLo0),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, valid0, fld::AqmRepCpuMapTable_valid0),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, pri0, fld::AqmRepCpuMapTable_pri0),
    TEV_RECORD_FIELD(rm_aqm_cpumap_entry, cpu_q_num0, fld::AqmRepCpuMapTable_cpuQNum0)};

// Three virtual bins, each with its own enable, listed from bin 2 down to bin 0.
constexpr record_field kVbin[] = {
    TEV_RECORD_FIELD(rm_cpp_vbin_entry, virtual_bin2, fld::AqmCppVirtualBinTable_virtualBin2),
    TEV_RECORD_FIELD(rm_cpp_vbin_entry, enable2, fld::AqmCppVirtualBinTable_enable2),
    TEV_RECORD_FIELD(rm_cpp_vbin_entry, virtual_bin1, fld::AqmCppVirtualBinTable_virtualBin1),
    TEV_RECORD_FIELD(rm_cpp_vbin_entry, enable1, fld::AqmCppVirtualBinTable_enable1),
    TEV_RECORD_FIELD(rm_cpp_vbin_entry, virtual_bin0, fld::AqmCppVirtualBinTable_virtualBin0),
    TEV_RECORD_FIELD(rm_cpp_vbin_entry, enable0, fld::AqmCppVirtualBinTable_enable0)};

// Record names differ from field names here: hash_ptr maps to hashPtr1, ether_channel to varnLink0
// and copy_segment to copySegment0.
constexpr record_field kSifDestMap[] = {
    TEV_RECORD_FIELD(rm_sif_destmap_entry, hash_ptr, fld::SifDestinationIndexTable_hashPtr1),
    TEV_RECORD_FIELD(rm_sif_destmap_entry, ether_channel, fld::SifDestinationIndexTable_varnLink0),
    TEV_RECORD_FIELD(rm_sif_destmap_entry, ec_unicast, fld::SifDestinationIndexTable_ecUnicast),
    TEV_RECORD_FIELD(rm_sif_destmap_entry, strip_segment, fld::SifDestinationIndexTable_stripSegment),
    TEV_RECORD_FIELD(rm_sif_destmap_entry, copy_segment, fld::SifDestinationIndexTable_copySegment0)};

// Both skip ids of one FrwSkipIdTable entry, read and written as a pair.
constexpr record_field kSkipId[] = {
    TEV_RECORD_FIELD(rm_skip_id_entry, next_ingress_skip_id, fld::FrwSkipIdTable_nextIngressSkipId),
    TEV_RECORD_FIELD(rm_skip_id_entry, egress_skip_id, fld::FrwSkipIdTable_egressSkipId)};

// A CMI number names one byte lane (sub-entry) of one CPU-index entry.
constexpr u32 kCmiLanes = 8;
// Entry numbers wrap at 128. CMI 1027 gives 1027 / 8 = 128, which the mask turns into entry 0,
// lane 3: the same place as CMI 3.
constexpr u32 kCmiEntryMask = 127;
struct cmi_place {
  u32 entry;
  u32 lane;
};
// The lane is the CMI's low three bits, and the entry is the rest masked to 0..127; for example,
// CMI 21 gives entry 2, lane 5.
cmi_place cmi_of(u32 cmi) { return {(cmi / kCmiLanes) & kCmiEntryMask, cmi % kCmiLanes}; }
// The three bits a CMI record carries, in access order.
struct cmi_bit {
  // Eight field refs, one per lane, indexed by the lane that cmi_of returns.
  const kel_field_ref (&field)[kCmiLanes];
  // The host byte that carries this single bit, read into and written from as it stands.
  u8 rm_sif_cmi_entry::*member;
};
// Both the read and the write walk this list, so a bit added here adds one access per call in each
// direction.
const cmi_bit kCmiBits[] = {{fld::SifCpuIndexTable_cpuStripbitN, &rm_sif_cmi_entry::cpu_strip},
                            {fld::SifCpuIndexTable_dpuStripbitN, &rm_sif_cmi_entry::dpu_strip},
                            {fld::SifCpuIndexTable_cpuCopy0bitN, &rm_sif_cmi_entry::cpu_copy}};

// The redirect entry's 12-bit AFD label: bits 3..0 in the low field, 11..4
// in the field that otherwise holds the CPU QoS label.
constexpr u32 kAfdLowBits = 4;
// The low mask keeps bits 3..0 of the label, and the high mask keeps the next eight bits after the
// 4-bit shift. Example: label 0x5A7 writes 0x7 to afdLabelLow and 0x5A to the shared high field.
constexpr u16 kAfdLowMask = 0xF;
constexpr u16 kAfdHighMask = 0xFF;
// Read list only: afd_label gets just the low field and cpu_qos_label gets the shared field, and
// tev_rm_read_egr_redirect_table joins them afterwards. cmi_or_dpi has no entry here.
constexpr record_field kRedirectRead[] = {
    TEV_RECORD_FIELD(rm_redirect_entry, type_is_data, fld::EgrRedirectTable_redirectTypeIsData),
    TEV_RECORD_FIELD(rm_redirect_entry, type_is_dpu, fld::EgrRedirectTable_redirectTypeIsDpu),
    TEV_RECORD_FIELD(rm_redirect_entry, afd_label_client, fld::EgrRedirectTable_afdLabelClient),
    TEV_RECORD_FIELD(rm_redirect_entry, forwarding_mode, fld::EgrRedirectTable_forwardingMode),
    TEV_RECORD_FIELD(rm_redirect_entry, afd_label, fld::EgrRedirectTable_afdLabelLow),
    TEV_RECORD_FIELD(rm_redirect_entry, rcp_service_id, fld::EgrRedirectTable_rcpServiceId),
    TEV_RECORD_FIELD(rm_redirect_entry, enqueue_fc_fd_label, fld::EgrRedirectTable_enqueueFcFdLabel),
    TEV_RECORD_FIELD(rm_redirect_entry, next_egr_fd_mux_profile, fld::EgrRedirectTable_nextEgrFdMuxProfile),
    TEV_RECORD_FIELD(rm_redirect_entry, sa_index, fld::EgrRedirectTable_saIndex),
    TEV_RECORD_FIELD(rm_redirect_entry, cpu_qos_label, fld::EgrRedirectTable_cpuQosLabelOrAfdLabelHigh),
    TEV_RECORD_FIELD(rm_redirect_entry, skip_id_index, fld::EgrRedirectTable_skipIdIndex),
    TEV_RECORD_FIELD(rm_redirect_entry, dest_index, fld::EgrRedirectTable_destIndex),
    TEV_RECORD_FIELD(rm_redirect_entry, rewrite_index, fld::EgrRedirectTable_rewriteIndex)};

// A single field write at an entry checked against the table's depth first:
// an entry past it is refused with nothing written.
template <tev::field_width T>
tev_status write_in_table(u32 asic, const kel_field_ref& f, u32 entry, T value) {
  u32 n = 0;
  // Depth of the field's own table. A failed query returns its status with nothing written, and a
  // table of depth zero refuses every entry.
  if (tev_status st = asic_get_reg_num_entries(asic, f.reg, &n)) return st;
  if (entry >= n) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return tev::field_write(asic, f, {.entry = entry}, value);
}

}  // namespace

extern "C" {

tev_status tev_rm_read_aqm_rep_destmap_table(u32 asic, u32, u32 index, rm_aqm_rep_destmap_entry* e) {
  return rm::read_rows(asic, reg::AqmRepDestMapTable, index, e, kDestMap);
}
tev_status tev_rm_write_aqm_rep_destmap_table(u32 asic, u32, u32 index, const rm_aqm_rep_destmap_entry* e) {
  return rm::write_rows(asic, reg::AqmRepDestMapTable, index, e, kDestMap);
}

tev_status tev_rm_read_dmi_table(u32 asic, u32, u32 index, rm_dmi_entry* e) {
  return rm::read_rows(asic, reg::AqmRepDestModTable, index, e, kDmi);
}
// The caller's low port mask is cut to the 44 ports in place (the host sees
// the mask as written); the added low port map is not cut.
tev_status tev_rm_write_dmi_table(u32 asic, u32, u32 index, rm_dmi_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  // This changes the caller's record before the write, so the cut holds even if write_rows fails:
  // 0x100000000001 (bits 44 and 0) becomes 0x1.
  e->port_mask_low &= kPortMaskLow;
  return rm::write_rows(asic, reg::AqmRepDestModTable, index, e, kDmi);
}

tev_status tev_rm_read_aqm_rep_cpumap_table(u32 asic, u32, u32 index, rm_aqm_cpumap_entry* e) {
  return rm::read_rows(asic, reg::AqmRepCpuMapTable, index, e, kCpuMap);
}
tev_status tev_rm_write_aqm_rep_cpumap_table(u32 asic, u32, u32 index, const rm_aqm_cpumap_entry* e) {
  return rm::write_rows(asic, reg::AqmRepCpuMapTable, index, e, kCpuMap);
}
tev_status tev_rm_set_aqm_rep_npumap_table_cpu(u32 asic, u32, u32 enable, u32 npu_index, u16 rcp_port_map) {
  // enable 0 is a successful no-op: nothing is checked or written, not even npu_index.
  if (!enable) return ERR_ASIC_SW_OK;
  // npu_index is checked against the depth of AqmRepNpuMapTable before the single-field write.
  return write_in_table(asic, fld::AqmRepNpuMapTable_rcpPortMap, npu_index, rcp_port_map);
}

tev_status tev_rm_read_aqm_cpp_vbin_table(u32 asic, u32, u32 index, rm_cpp_vbin_entry* e) {
  return rm::read_rows(asic, reg::AqmCppVirtualBinTable, index, e, kVbin);
}
tev_status tev_rm_write_aqm_cpp_vbin_table(u32 asic, u32, u32 index, const rm_cpp_vbin_entry* e) {
  return rm::write_rows(asic, reg::AqmCppVirtualBinTable, index, e, kVbin);
}

// Three single-bit accesses of the CMI's lane; the DPU copy bit is not carried.
tev_status tev_rm_read_sif_cmi_table(u32 asic, u32, u32 cmi, rm_sif_cmi_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  const cmi_place p = cmi_of(cmi);
  tev_status st = ERR_ASIC_SW_OK;
  // All three bits are read even after one fails. The statuses are ORed, so a non-zero result does
  // not say which bit failed, and the other members may already be filled.
  for (const cmi_bit& b : kCmiBits)
    st |= tev::field_read(asic, b.field[p.lane], {.entry = p.entry}, &(e->*b.member));
  return st;
}
tev_status tev_rm_write_sif_cmi_table(u32 asic, u32, u32 cmi, const rm_sif_cmi_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  const cmi_place p = cmi_of(cmi);
  tev_status st = ERR_ASIC_SW_OK;
  // Each bit is written regardless of earlier failures, so a failing access can leave the lane
  // partly updated.
  for (const cmi_bit& b : kCmiBits)
    st |= tev::field_write(asic, b.field[p.lane], {.entry = p.entry}, e->*b.member);
  return st;
}

tev_status tev_rm_read_sif_destmap_table(u32 asic, u32, u32 index, rm_sif_destmap_entry* e) {
  return rm::read_rows(asic, reg::SifDestinationIndexTable, index, e, kSifDestMap);
}
tev_status tev_rm_write_sif_destmap_table(u32 asic, u32, u32 index, const rm_sif_destmap_entry* e) {
  return rm::write_rows(asic, reg::SifDestinationIndexTable, index, e, kSifDestMap);
}

// The CMI or DPI only when given, the destination index only for data with
// no CMI, and the rewrite index all ones (of the field's width) on request.
tev_status tev_rm_write_egr_redirect_table(u32 asic, u32, u32 index, const rm_redirect_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  // A non-zero status from rm::one_entry ends the call before any value is gathered.
  if (tev_status st = rm::one_entry(index)) return st;
  const bool afd = e->afd_label_client != 0;
  // At most 14 values are gathered: eleven always, plus rewriteIndex always, plus cmi_or_dpi and
  // destIndex when they apply.
  tev::field_value v[16];
  size_t n = 0;
  // A zero cmi_or_dpi is left out of the value list rather than written as 0.
  if (e->cmi_or_dpi) v[n++] = {fld::EgrRedirectTable_cmiOrDpi, e->cmi_or_dpi};
  v[n++] = {fld::EgrRedirectTable_afdLabelClient, e->afd_label_client};
  v[n++] = {fld::EgrRedirectTable_forwardingMode, e->forwarding_mode};
  v[n++] = {fld::EgrRedirectTable_redirectTypeIsData, e->type_is_data};
  v[n++] = {fld::EgrRedirectTable_redirectTypeIsDpu, e->type_is_dpu};
  // Without an AFD-label client, the low field is written as 0 and afd_label is ignored.
  v[n++] = {fld::EgrRedirectTable_afdLabelLow, afd ? static_cast<u16>(e->afd_label & kAfdLowMask) : u16{0}};
  v[n++] = {fld::EgrRedirectTable_rcpServiceId, e->rcp_service_id};
  v[n++] = {fld::EgrRedirectTable_enqueueFcFdLabel, e->enqueue_fc_fd_label};
  v[n++] = {fld::EgrRedirectTable_nextEgrFdMuxProfile, e->next_egr_fd_mux_profile};
  v[n++] = {fld::EgrRedirectTable_saIndex, e->sa_index};
  // The shared field takes bits 11..4 of afd_label for an AFD-label client; otherwise it takes
  // cpu_qos_label unchanged.
  v[n++] = {fld::EgrRedirectTable_cpuQosLabelOrAfdLabelHigh,
            afd ? static_cast<u16>((e->afd_label >> kAfdLowBits) & kAfdHighMask) : e->cpu_qos_label};
  v[n++] = {fld::EgrRedirectTable_skipIdIndex, e->skip_id_index};
  // The destination index is set only for a data redirect with no CMI or DPI; otherwise it is not
  // in the value list.
  if (e->type_is_data && !e->cmi_or_dpi) v[n++] = {fld::EgrRedirectTable_destIndex, e->dest_index};
  u32 rewrite = e->rewrite_index;
  tev_status st = ERR_ASIC_SW_OK;
  // field_max replaces the caller's rewrite_index with the field's all-ones value. A failure here
  // is kept in st, so no register write follows.
  if (e->rewrite_index_all_ones) st = tev::field_max(asic, fld::EgrRedirectTable_rewriteIndex, &rewrite);
  v[n++] = {fld::EgrRedirectTable_rewriteIndex, rewrite};
  // The entry is built in this image and written whole; it is not read back and changed.
  tev::image_of<reg::EgrRedirectTable> img;
  st |= tev::fields_set(asic, v, n, img.w);
  // Any failure from field_max or fields_set returns before the register write, so the hardware
  // entry stays as it was.
  if (st != ERR_ASIC_SW_OK) return st;
  return tev::reg_write(asic, reg::EgrRedirectTable, {.entry = index}, img.w);
}
// An AFD-label client's label comes back whole in afd_label (CPU QoS label
// 0); otherwise the label is 0 and the CPU QoS label is the field's.
tev_status tev_rm_read_egr_redirect_table(u32 asic, u32, u32 index, rm_redirect_entry* e) {
  // A failed read returns at once, leaving the label fields as read_rows left them.
  if (tev_status st = rm::read_rows(asic, reg::EgrRedirectTable, index, e, kRedirectRead)) return st;
  if (!e->afd_label_client) {
    // Without a client, the low field's value is dropped and cpu_qos_label keeps the shared
    // field's value.
    e->afd_label = 0;
  } else {
    // Joining the halves: a low field of 0x7 and a shared field of 0x5A give afd_label 0x5A7.
    // cpu_qos_label is then cleared because the field held label bits.
    e->afd_label = static_cast<u16>(e->afd_label | e->cpu_qos_label << kAfdLowBits);
    e->cpu_qos_label = 0;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_rm_stack_linkid_cfg(u32 asic, u32, u32 port, u32 link_id) {
  // port is checked against the depth of EgrFrontSideStackDropTable before the single-field write.
  return write_in_table(asic, fld::EgrFrontSideStackDropTable_destStackLinkId, port, link_id);
}

tev_status tev_read_rm_frw_skip_id_table(u32 asic, u32, u32 index, rm_skip_id_entry* e) {
  return rm::read_rows(asic, reg::FrwSkipIdTable, index, e, kSkipId);
}
tev_status tev_write_rm_frw_skip_id_table(u32 asic, u32, u32 index, const rm_skip_id_entry* e) {
  return rm::write_rows(asic, reg::FrwSkipIdTable, index, e, kSkipId);
}

}  // extern "C"

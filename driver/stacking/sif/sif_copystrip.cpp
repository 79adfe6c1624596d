// Stack ring multicast: copy and strip control, the destination add-index
// vectors, the message copy mask, the CPU index table, the global-to-local
// port table and the local range of the replication engine.
#include "sif_access.h"

namespace {

#define SIF_COPYSTRIP_MSGS(X)                                                                  \
  X(MSG_COPY_MASK, "SifMessageMulticastCopyTable_copyMask [%d][%d]=%llu, wr=%d eCode=%d")      \
  X(MSG_COPY_MASK_FAILED, "Failed REG_WRITE_SifMessageMulticastCopyTable[%d][%d]=%llu, wr=%d") \
  X(MSG_LOCAL_RANGE_FAILED, "Failed REG_WRITE_AqmRepCmiLocalRange [%d][%d] value=0x%x wr=%x eCode=%d")
VTLOG_MESSAGES(sif_copystrip_msgs, SIF_COPYSTRIP_MSGS)

// A 64-bit add-index vector as two words, low word first, at core 0.
tev_status add_vector(u32 asic, const kel_field_ref& f, u32 value[2], u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::sif::two_word_field(asic, f, {}, value, write);
}

}  // namespace

extern "C" {

// Frames that come back round the ring to their source are dropped; nothing is
// stripped by span.
tev_status tev_sif_copystrip_control(u32 asic) {
  const tev::field_value control[] = {
      {fld::SifCopyStripControl_stackDataDejaVuCheck, 1},
      {fld::SifCopyStripControl_stackCpuDejaVuCheck, 1},
      {fld::SifCopyStripControl_spanStrip, 0},
  };
  return tev::modify(asic, reg::SifCopyStripControl, {}, control, tev::on_fail::stop);
}

tev_status tev_sif_dest_cpu_add_idx_copy_table_access(u32 asic, u32 value[2], u32 write) {
  return add_vector(asic, fld::SifDestCpu0AddIndexCopyTable_addVector, value, write);
}
tev_status tev_sif_dest_data_add_idx_copy_table_access(u32 asic, u32 value[2], u32 write) {
  return add_vector(asic, fld::SifDestData0AddIndexCopyTable_addVector, value, write);
}
tev_status tev_sif_dest_cpu_add_idx_strip_table_access(u32 asic, u32 value[2], u32 write) {
  return add_vector(asic, fld::SifDestCpuAddIndexStripTable_addVector, value, write);
}

// A core other than 0 is accepted only where the register has more than one
// core; the access is at core 0 either way.
tev_status tev_sif_dest_data_add_idx_strip_table_access(u32 asic, u32 core, u32 value[2], u32 write) {
  u8 cores = 0;
  const tev_status query = asic_reg_get_num_cores(asic, reg::SifDestDataAddIndexStripTable, &cores);
  if (core != 0 && cores == 1) return query;
  return query | add_vector(asic, fld::SifDestDataAddIndexStripTable_addVector, value, write);
}

tev_status tev_sif_multicast_copy_table_set(u32 asic, u32 core, u64 mask) {
  const tev::field_value copy[] = {{fld::SifMessageMulticastCopyTable_copyMask, mask}};
  const tev_status st =
      tev::write_from_zero(asic, reg::SifMessageMulticastCopyTable, {}, copy, tev::on_fail::stop);
  const auto traced_mask = static_cast<unsigned long long>(mask);
  tev::sif::notice(sif_copystrip_msgs, MSG_COPY_MASK, asic, core, traced_mask, 1u, st);
  if (st) tev::sif::notice(sif_copystrip_msgs, MSG_COPY_MASK_FAILED, asic, core, traced_mask, 1u);
  return st;
}

// One write fills every entry with the image.
tev_status tev_set_sif_cpuindex_table(u32 asic, u32, const u32 image[2]) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  return tev::reg_write(asic, reg::SifCpuIndexTable, tev::kEveryEntry, image);
}

// The global index is the entry; the every-entry wildcard is refused like any
// index past the table, so that one call never rewrites the whole map.
tev_status tev_set_sif_global_to_local_map(u32 asic, u32, u32 global_index, u32 local_port) {
  u32 entry = 0;
  if (tev_status st = tev::computed_entry(global_index, &entry)) return st;
  return tev::field_write(asic, fld::SifGlobalToLocalPortTable_localPortNumber, {.entry = entry}, local_port);
}

tev_status tev_set_aqmRepCmi_localRange(u32 asic, u32 core, u32 value) {
  const tev_status st = tev::word_write<reg::AqmRepCmiLocalRange>(asic, {}, value);
  if (st) tev::sif::notice(sif_copystrip_msgs, MSG_LOCAL_RANGE_FAILED, asic, core, value, 1u, st);
  return st;
}

}  // extern "C"

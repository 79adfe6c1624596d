// Egress AQM buffer sizing and limits: the sizing answers for a port, the
// profile tables of the queue and port limits with each queue's and port's
// pointers into them, the global limits, the read-back of a port's and a
// queue's configuration, the soft-buffer monitors and the table sizes.
#include <iterator>

#include "queueing/aqm/aqm_internal.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// Answers port buffer-sizing questions from two speed tables and two fixed port kinds, writes
// single profile values and whole host records into the AQM tables, and reads a port's or a
// queue's configuration back. Record writes and reads go through field lists that pair each
// host-struct member with its register field. Read-back is chained: the first read fills index
// members (portSoftStartIndex, classProfileIndexN, qHardMaxIndex and the like), and those members
// then pick the entry of the next read, so each index must be read before it is used. Port 64 is
// the CPU port, with 32 queues instead of 8; ports 80 to 91 are renumbered before the port tables
// are indexed.
constexpr u32 kCpuPort = 64;
constexpr u32 kNetworkPortQueues = 8;
constexpr u32 kCpuPortQueues = 32;

// ---------------------------------------------------------------------------
// Buffer sizing (buffers and soft maximum by speed in Mbit/s)

struct buf_row {
  // Speed in Mbit/s to match exactly; the last row's speed is never compared, so its 0 has no
  // effect.
  u32 speed;
  u32 buffers;
  u32 softmax;
};
// The last row of each table answers every speed it does not list.
constexpr buf_row kNetworkBufs[] = {{40000, 4080, 12800}, {10000, 1020, 3200}, {0, 204, 800}};
// Speeds 10, 100 and 1000 all give 168 buffers and a soft maximum of 800; any other speed, 40000
// included, falls to the last row and gives 0 and 0.
constexpr buf_row kWirelessBufs[] = {{10, 168, 800}, {100, 168, 800}, {1000, 168, 800}, {0, 0, 0}};

// Scans every row but the last and returns the first row whose speed matches; with no match it
// returns the last row. Example: 10000 in the network table gives 1020 and 3200, while 25000
// matches nothing and gives 204 and 800.
template <size_t N>
const buf_row& buf_values(const buf_row (&table)[N], u32 speed) {
  for (size_t i = 0; i + 1 < N; ++i)
    if (table[i].speed == speed) return table[i];
  return table[N - 1];
}

// out must have room for two words: the buffer count goes in out[0] and the soft maximum in
// out[1].
tev_status store_pair(const buf_row& row, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  out[0] = row.buffers;
  out[1] = row.softmax;
  return ERR_ASIC_SW_OK;
}

// Port kinds 1 and 2 have fixed sizes; kind 0 takes the wireless or the network table.
struct kind_sizes {
  u32 buffers;
  u32 softmax;
};
// Indexed by kind minus 1: kind 1 gives 360 buffers and kind 2 gives 760, with a soft maximum of
// 1200 for both.
constexpr kind_sizes kFixedKinds[] = {{360, 1200}, {760, 1200}};

// The member pointers pick the column, buffers or soft maximum, so one body serves both public
// getters. Both speed tables are looked up on every call, but only kind 0 uses them. A kind above
// 2 stores 0 and still returns OK. Example: kind 0, wired, 40000 Mbit/s, buffers: 4080.
tev_status port_size(u32 speed, u32* out, u32 kind, u32 wireless, u32 buf_row::*kind0,
                     u32 kind_sizes::*fixed) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const buf_row& wired = buf_values(kNetworkBufs, speed);
  const buf_row& wless = buf_values(kWirelessBufs, speed);
  if (kind == 0)
    *out = wireless ? wless.*kind0 : wired.*kind0;
  else if (kind <= std::size(kFixedKinds))
    *out = kFixedKinds[kind - 1].*fixed;
  else
    *out = 0;
  return ERR_ASIC_SW_OK;
}

// ---------------------------------------------------------------------------
// Register shapes

tev_status write_field(u32 asic, const kel_field_ref& f, u32 entry, auto value) {
  // The value's own type is passed on, so a u64 argument writes the full width of a wide field.
  return tev::field_write(asic, f, {.entry = entry}, value);
}

using tev::entry_count;

using tev::field_max;

// ---------------------------------------------------------------------------
// Record layouts

#define ROW TEV_RECORD_FIELD

// Each row maps a member of the host record to its field; set_record encodes every row into a
// zeroed entry image.
constexpr tev::record_field kQueueAlloc[] = {
    ROW(aqm_queue_alloc, qHardMaxIndex, fld::AqmDtsQueueAllocTable_qHardMaxIndex),
    ROW(aqm_queue_alloc, qSoftMaxIndex, fld::AqmDtsQueueAllocTable_qSoftMaxIndex),
    ROW(aqm_queue_alloc, portQSoftMinFactor, fld::AqmDtsQueueAllocTable_portQSoftMinFactor),
    ROW(aqm_queue_alloc, globalQSoftMinFactor, fld::AqmDtsQueueAllocTable_globalQSoftMinFactor),
    ROW(aqm_queue_alloc, portSoftEndIndex, fld::AqmDtsQueueAllocTable_portSoftEndIndex),
    ROW(aqm_queue_alloc, dtsEn, fld::AqmDtsQueueAllocTable_dtsEn),
};
constexpr tev::record_field kPortAlloc[] = {
    ROW(aqm_port_alloc, drainFastEn, fld::AqmDtsPortAllocTable_drainFastEn),
    ROW(aqm_port_alloc, portSoftStartIndex, fld::AqmDtsPortAllocTable_portSoftStartIndex),
};
constexpr tev::record_field kQebParams[] = {
    ROW(aqm_qeb_params, maxQebIndex, fld::AqmQebParaMapTable_maxQebIndex),
    ROW(aqm_qeb_params, minQebIndex, fld::AqmQebParaMapTable_minQebIndex),
};
constexpr tev::record_field kClassMap[] = {
    ROW(aqm_queue_class_map, classProfileIndex0, fld::AqmRedProfileMapTable_classProfileIndex0),
    ROW(aqm_queue_class_map, classProfileIndex1, fld::AqmRedProfileMapTable_classProfileIndex1),
    ROW(aqm_queue_class_map, classProfileIndex2, fld::AqmRedProfileMapTable_classProfileIndex2),
};
// Class thresholds, one list per drop class (class 2 has no maximum factor).
constexpr tev::record_field kClassThresholds01[2][3] = {
    {ROW(aqm_red_class_thresholds, maxThresFactor, fld::AqmRedQueueClassProfileTable_maxThresFactor0),
     ROW(aqm_red_class_thresholds, minThresFactor, fld::AqmRedQueueClassProfileTable_minThresFactor0),
     ROW(aqm_red_class_thresholds, mpdWeight, fld::AqmRedQueueClassProfileTable_mpdWeight0)},
    {ROW(aqm_red_class_thresholds, maxThresFactor, fld::AqmRedQueueClassProfileTable_maxThresFactor1),
     ROW(aqm_red_class_thresholds, minThresFactor, fld::AqmRedQueueClassProfileTable_minThresFactor1),
     ROW(aqm_red_class_thresholds, mpdWeight, fld::AqmRedQueueClassProfileTable_mpdWeight1)},
};
// Drop class 2 has no maximum factor, so the record's maxThresFactor is not used when class 2 is
// written.
constexpr tev::record_field kClassThresholds2[] = {
    ROW(aqm_red_class_thresholds, minThresFactor, fld::AqmRedQueueClassProfileTable_minThresFactor2),
    ROW(aqm_red_class_thresholds, mpdWeight, fld::AqmRedQueueClassProfileTable_mpdWeight2),
};

// Read-back of a port: its replication entry, its allocation entry.
constexpr tev::record_field kPortInfoRep[] = {
    ROW(aqm_port_info, globalPortNumber, fld::AqmRepPortInfo_globalPortNumber),
    ROW(aqm_port_info, afdEn, fld::AqmRepPortInfo_afdEn),
    ROW(aqm_port_info, flatAfdEn, fld::AqmRepPortInfo_flatAfdEn),
    ROW(aqm_port_info, qosMapSel, fld::AqmRepPortInfo_qosMapSel),
};
// The second read of a port's read-back. The portSoftStartIndex it fills then picks the soft-start
// profile entry.
constexpr tev::record_field kPortInfoAlloc[] = {
    ROW(aqm_port_info, drainFastEn, fld::AqmDtsPortAllocTable_drainFastEn),
    ROW(aqm_port_info, portSoftStartIndex, fld::AqmDtsPortAllocTable_portSoftStartIndex),
};

// Read-back of a queue's RED profile: the map entry, then one class entry per drop class.
constexpr tev::record_field kRedMap[] = {
    ROW(aqm_queue_red_profile, bcnEn, fld::AqmRedProfileMapTable_bcnEn),
    ROW(aqm_queue_red_profile, wredEn, fld::AqmRedProfileMapTable_wredEn),
    ROW(aqm_queue_red_profile, classProfileIndex0, fld::AqmRedProfileMapTable_classProfileIndex0),
    ROW(aqm_queue_red_profile, classProfileIndex1, fld::AqmRedProfileMapTable_classProfileIndex1),
    ROW(aqm_queue_red_profile, classProfileIndex2, fld::AqmRedProfileMapTable_classProfileIndex2),
};
// Each class list is read at the entry named by that class's classProfileIndexN from kRedMap, so
// the three classes may come from three different entries of the same table.
constexpr tev::record_field kRedClass0[] = {
    ROW(aqm_queue_red_profile, mpdWeight0, fld::AqmRedQueueClassProfileTable_mpdWeight0),
    ROW(aqm_queue_red_profile, minThresFactor0, fld::AqmRedQueueClassProfileTable_minThresFactor0),
    ROW(aqm_queue_red_profile, maxThresFactor0, fld::AqmRedQueueClassProfileTable_maxThresFactor0),
};
constexpr tev::record_field kRedClass1[] = {
    ROW(aqm_queue_red_profile, mpdWeight1, fld::AqmRedQueueClassProfileTable_mpdWeight1),
    ROW(aqm_queue_red_profile, minThresFactor1, fld::AqmRedQueueClassProfileTable_minThresFactor1),
    ROW(aqm_queue_red_profile, maxThresFactor1, fld::AqmRedQueueClassProfileTable_maxThresFactor1),
};
constexpr tev::record_field kRedClass2[] = {
    ROW(aqm_queue_red_profile, mpdWeight2, fld::AqmRedQueueClassProfileTable_mpdWeight2),
    ROW(aqm_queue_red_profile, minThresFactor2, fld::AqmRedQueueClassProfileTable_minThresFactor2),
};

// The three index members filled here pick the hard-max, soft-max and soft-end profile entries
// read afterwards.
constexpr tev::record_field kDtsAlloc[] = {
    ROW(aqm_queue_dts_profile, dtsEn, fld::AqmDtsQueueAllocTable_dtsEn),
    ROW(aqm_queue_dts_profile, qHardMaxIndex, fld::AqmDtsQueueAllocTable_qHardMaxIndex),
    ROW(aqm_queue_dts_profile, qSoftMaxIndex, fld::AqmDtsQueueAllocTable_qSoftMaxIndex),
    ROW(aqm_queue_dts_profile, portQSoftMinFactor, fld::AqmDtsQueueAllocTable_portQSoftMinFactor),
    ROW(aqm_queue_dts_profile, globalQSoftMinFactor, fld::AqmDtsQueueAllocTable_globalQSoftMinFactor),
    ROW(aqm_queue_dts_profile, portSoftEndIndex, fld::AqmDtsQueueAllocTable_portSoftEndIndex),
};

// The four members come from four different registers, each read at the default location.
constexpr tev::record_field kBufferConfig[] = {
    ROW(aqm_buffer_config, hardLimit, fld::AqmGlobalHardLimit_hardLimit),
    ROW(aqm_buffer_config, globalHardCnt, fld::AqmGlobalHardBufCnt_globalHardCnt),
    ROW(aqm_buffer_config, softLimit, fld::AqmDtsGlobalSoftLimit_softLimit),
    ROW(aqm_buffer_config, globalSoftCnt, fld::AqmDtsGlobalSoftBufCnt_globalSoftCnt),
};

#undef ROW

// A record entry whose fields the host fully defines: built from zero, written
// only when every field took its value.
template <size_t N>
tev_status set_record(u32 asic, u16 reg_id, u32 entry, const void* rec, const tev::record_field (&rows)[N],
                      on_fail policy) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, reg_id, {.entry = entry}, rec, rows, policy);
}

// Read-modify-write of the listed members: written only when the read and every set worked.

}  // namespace

extern "C" {

// Ports 80 to 91 become 52 to 63 (for example, 85 becomes 57); every other number, 64 included, is
// returned unchanged.
u32 _tev_convert_port_no_to_aqm_port(u32 port) { return port >= 80 && port <= 91 ? port - 28 : port; }

// ---- Buffer sizing ----

tev_status _tev_get_network_buf_values(u32 speed, u32, u32, u32 out[2]) {
  // The two unnamed arguments are not used; only the speed chooses the row.
  return store_pair(buf_values(kNetworkBufs, speed), out);
}
tev_status _tev_get_wless_buf_values(u32 speed, u32 out[2]) {
  return store_pair(buf_values(kWirelessBufs, speed), out);
}
tev_status tev_get_port_buffers(u32 speed, u32* out, u32 kind, u32 wireless, u32, u32) {
  return port_size(speed, out, kind, wireless, &buf_row::buffers, &kind_sizes::buffers);
}
tev_status tev_get_port_softmax(u32 speed, u32* out, u32 kind, u32 wireless, u32, u32, u32) {
  return port_size(speed, out, kind, wireless, &buf_row::softmax, &kind_sizes::softmax);
}

// ---- Profiles and global limits ----

tev_status tev_qim_set_qsoftmax_profile(u32 asic, u32, u32 profile, u32 value) {
  // profile is the entry number of the one-field profile table. The setters below follow the same
  // pattern, with a queue number as the entry where they take a queue.
  return write_field(asic, fld::AqmDtsQueueSoftMaxProfileTable_queueSoftMax, profile, value);
}
tev_status tev_qim_set_hardmax_profile(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmQueueHardMaxProfileTable_queueHardMax, profile, value);
}
tev_status tev_qim_set_portsoftstart_profile(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmDtsPortSoftStartProfileTable_portSoftStart, profile, value);
}
tev_status tev_qim_set_portsoftend_profile(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmDtsPortQueueSoftEndProfileTable_portSoftEnd, profile, value);
}
tev_status tev_qim_set_minqeb_profile(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmMinQebProfileTable_minQeb, profile, value);
}
tev_status tev_qim_set_maxqeb_profile(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmMaxQebProfileTable_maxQeb, profile, value);
}
tev_status tev_qim_enable_dts_queue(u32 asic, u32, u32 queue, u8 enable) {
  return write_field(asic, fld::AqmDtsQueueAllocTable_dtsEn, queue, enable);
}
tev_status tev_qim_enable_wred_queue(u32 asic, u32, u32 queue, u8 enable) {
  return write_field(asic, fld::AqmRedProfileMapTable_wredEn, queue, enable);
}
tev_status tev_qim_set_wred_avg_divide(u32 asic, u32, u32 queue, u32 value) {
  return write_field(asic, fld::AqmRedProfileMapTable_avgDivide, queue, value);
}
tev_status tev_qim_reset_wred_avg_buffercnt(u32 asic, u32, u32 queue) {
  // Writing a 64-bit zero clears the running average over its full field width.
  return write_field(asic, fld::AqmRedAvgBufCounters_avgBufCnt, queue, u64{0});
}
tev_status tev_qim_set_globalhardlimit(u32 asic, u32, u32 value) {
  // The global limits are single registers, so each is written at entry 0.
  return write_field(asic, fld::AqmGlobalHardLimit_hardLimit, 0, value);
}
tev_status tev_qim_set_globalsoftlimit(u32 asic, u32, u32 value) {
  return write_field(asic, fld::AqmDtsGlobalSoftLimit_softLimit, 0, value);
}
tev_status tev_qim_set_globalsoftstart(u32 asic, u32, u32 value) {
  return write_field(asic, fld::AqmDtsGlobalSoftStart_softStart, 0, value);
}

// ---- A queue's and a port's profile pointers ----

tev_status tev_qim_set_queue_alloc(u32 asic, u32, u32 queue, const aqm_queue_alloc* rec) {
  // Built from zero with on_fail::stop: if a member does not fit its field, nothing is written.
  return set_record(asic, reg::AqmDtsQueueAllocTable, queue, rec, kQueueAlloc, on_fail::stop);
}
// The entry is written even when a field did not take its value; that field is then 0.
tev_status tev_qim_set_port_alloc(u32 asic, u32, u32 aqm_port, const aqm_port_alloc* rec) {
  return set_record(asic, reg::AqmDtsPortAllocTable, aqm_port, rec, kPortAlloc, on_fail::or_all);
}
tev_status tev_qim_set_qeb_params(u32 asic, u32, u32 queue, const aqm_qeb_params* rec) {
  return set_record(asic, reg::AqmQebParaMapTable, queue, rec, kQebParams, on_fail::stop);
}
tev_status tev_qim_set_queue_threshold_profile(u32 asic, u32, u32 queue, const aqm_queue_class_map* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  // This is a read-modify-write: only the three class indexes change, and bcnEn, wredEn and
  // avgDivide in the same map entry keep their values.
  return tev::modify(asic, reg::AqmRedProfileMapTable, {.entry = queue}, rec, kClassMap, tev::on_fail::stop);
}
// The profile entry is read before the class is looked at.
tev_status tev_qim_set_threshold_profile(u32 asic, u32, u32 drop_class, u32 profile,
                                         const aqm_red_class_thresholds* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return tev::modify(asic, reg::AqmRedQueueClassProfileTable, {.entry = profile}, tev::on_fail::stop,
                     [&](u32* img) -> tev_status {
                       // Classes 0 and 1 pick their own row of three fields. Class 2 uses its
                       // two-field list. Any other class returns INVALID_PARAM from inside the
                       // modify, after the entry has already been read.
                       if (drop_class < 2)
                         return tev::encode(asic, rec, kClassThresholds01[drop_class],
                                            std::size(kClassThresholds01[drop_class]), img);
                       if (drop_class == 2)
                         return tev::encode(asic, rec, kClassThresholds2, std::size(kClassThresholds2), img);
                       return ERR_ASIC_SW_INVALID_PARAM;
                     });
}

// ---- Read-back ----

// The CPU port has no replication entry: its four replication members keep
// what the caller had in them.
tev_status tev_qim_get_aqm_port_info(u32 asic, u32, u32 port, aqm_port_info* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // The CPU port keeps its own number. Any other port is converted first, and the converted number
  // indexes both the replication table and the allocation table.
  u32 aqm_port = kCpuPort;
  if (port != kCpuPort) {
    aqm_port = _tev_convert_port_no_to_aqm_port(port);
    if (tev_status st = tev::read_record(asic, reg::AqmRepPortInfo, {.entry = aqm_port}, out, kPortInfoRep,
                                         on_fail::stop))
      return st;
  }
  // This read must come before the profile read, because it fills portSoftStartIndex.
  if (tev_status st = tev::read_record(asic, reg::AqmDtsPortAllocTable, {.entry = aqm_port}, out,
                                       kPortInfoAlloc, on_fail::stop))
    return st;
  // Uses the index read just above. Example: port 85 reads entry 57 of both port tables, then
  // whichever soft-start entry that index names.
  return tev::field_read(asic, fld::AqmDtsPortSoftStartProfileTable_portSoftStart,
                         {.entry = out->portSoftStartIndex}, &out->portSoftStart);
}

tev_status tev_qim_get_aqm_queue_red_profile(u32 asic, u32, u32 queue, aqm_queue_red_profile* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const u16 table = reg::AqmRedQueueClassProfileTable;
  // The map read fills the three class indexes used by the reads below. Each read stops the chain
  // on failure, and later members keep whatever the caller had in them.
  if (tev_status st =
          tev::read_record(asic, reg::AqmRedProfileMapTable, {.entry = queue}, out, kRedMap, on_fail::stop))
    return st;
  if (tev_status st =
          tev::read_record(asic, table, {.entry = out->classProfileIndex0}, out, kRedClass0, on_fail::stop))
    return st;
  if (tev_status st =
          tev::read_record(asic, table, {.entry = out->classProfileIndex1}, out, kRedClass1, on_fail::stop))
    return st;
  return tev::read_record(asic, table, {.entry = out->classProfileIndex2}, out, kRedClass2, on_fail::stop);
}

// The two host words of the record are left as they are.
tev_status tev_qim_get_aqm_queue_dts_profile(u32 asic, u32, u32 queue, aqm_queue_dts_profile* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st =
          tev::read_record(asic, reg::AqmDtsQueueAllocTable, {.entry = queue}, out, kDtsAlloc, on_fail::stop))
    return st;
  // All three profile reads run even if one fails. The result is the bitwise OR of their statuses,
  // so it is OK only when all three succeed.
  return tev::field_read(asic, fld::AqmQueueHardMaxProfileTable_queueHardMax, {.entry = out->qHardMaxIndex},
                         &out->queueHardMax) |
         tev::field_read(asic, fld::AqmDtsQueueSoftMaxProfileTable_queueSoftMax,
                         {.entry = out->qSoftMaxIndex}, &out->queueSoftMax) |
         tev::field_read(asic, fld::AqmDtsPortQueueSoftEndProfileTable_portSoftEnd,
                         {.entry = out->portSoftEndIndex}, &out->portSoftEnd);
}

tev_status tev_qim_get_aqm_buffer_config(u32 asic, u32, aqm_buffer_config* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // With on_fail::or_all every field is read, even after one read fails.
  return tev::read_fields(asic, {}, out, kBufferConfig, on_fail::or_all);
}

tev_status tev_qim_get_queue_buffer_count(u32 asic, u32, u32 queue, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // The same counter field, read into a 32-bit destination here and into a 64-bit one in the next
  // getter.
  return tev::field_read(asic, fld::AqmDtsQueueBufCounters_queueBufCnt, {.entry = queue}, out);
}
tev_status tev_qim_get_egress_queue_cur_buffer_count(u32 asic, u32, u32 queue, u64* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::AqmDtsQueueBufCounters_queueBufCnt, {.entry = queue}, out);
}

tev_status tev_qim_aqm_get_queue_mem_linked_list(u32 asic, u32, u32 entry, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::AqmDEQueueMemLinkedList> img;
  // The whole entry is read into an image, and nextPointer is then taken from that image rather
  // than from a second access.
  if (tev_status st = tev::reg_read(asic, reg::AqmDEQueueMemLinkedList, {.entry = entry}, img.w)) return st;
  return tev::field_get(asic, fld::AqmDEQueueMemLinkedList_nextPointer, img.w, out);
}
// A pointer wider than the field writes nothing: a zeroed entry would cut the list.
tev_status tev_qim_aqm_set_queue_mem_linked_list(u32 asic, u32, u32 entry, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value next[] = {{fld::AqmDEQueueMemLinkedList_nextPointer, *value}};
  // Built from zero with on_fail::stop, so the entry's other fields are written as 0.
  return tev::write_from_zero(asic, reg::AqmDEQueueMemLinkedList, {.entry = entry}, next, on_fail::stop);
}

// ---- Port soft-buffer high-water monitors ----

// Writing the monitor clears its high mark.
tev_status tev_qim_port_set_soft_buf_monitor(u32 asic, u32, u32 monitor, u32 port) {
  // monEn is set to 1 together with the port to watch, in an entry built from zero.
  const tev::field_value mon[] = {{fld::AqmDtsPortSoftBufHighWaterMark_monEn, u8{1}},
                                  {fld::AqmDtsPortSoftBufHighWaterMark_portNum, port}};
  return tev::write_from_zero(asic, reg::AqmDtsPortSoftBufHighWaterMark, {.entry = monitor}, mon,
                              on_fail::stop);
}
tev_status tev_qim_port_get_soft_buf_high_water_mark(u32 asic, u32, u32 monitor, u32* high_mark,
                                                     u32* port_num, u8* mon_en) {
  if (!high_mark || !port_num || !mon_en) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c{.entry = monitor};
  // The three reads all run, and their statuses are ORed together as in the queue read-back.
  return tev::field_read(asic, fld::AqmDtsPortSoftBufHighWaterMark_highMark, c, high_mark) |
         tev::field_read(asic, fld::AqmDtsPortSoftBufHighWaterMark_portNum, c, port_num) |
         tev::field_read(asic, fld::AqmDtsPortSoftBufHighWaterMark_monEn, c, mon_en);
}
tev_status tev_qim_port_clear_soft_buf_monitor(u32 asic, u32, u32 monitor) {
  // Only portNum and monEn are written, both set to 0; highMark is not among the fields written
  // here.
  const tev::field_value off[] = {{fld::AqmDtsPortSoftBufHighWaterMark_portNum, 0},
                                  {fld::AqmDtsPortSoftBufHighWaterMark_monEn, u8{0}}};
  return tev::field_writes(asic, {.entry = monitor}, off, on_fail::or_all);
}

// ---- Table sizes and field maxima ----

tev_status tev_get_num_aqm_queue(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmDtsQueueAllocTable, out);
}
tev_status tev_get_num_aqm_portinfo(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmDtsPortAllocTable, out);
}
tev_status tev_get_num_aqm_dts_queue_softmin_profile(u32 asic, u32* out) {
  // The queue soft-min factors are stored per queue in the allocation table, so this count, and
  // the global one below, is the queue allocation table's size.
  return entry_count(asic, reg::AqmDtsQueueAllocTable, out);
}
tev_status tev_get_num_aqm_dts_global_softmin_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmDtsQueueAllocTable, out);
}
tev_status tev_get_num_aqm_dts_queue_softmax_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmDtsQueueSoftMaxProfileTable, out);
}
tev_status tev_get_num_aqm_dts_queue_hardmax_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmQueueHardMaxProfileTable, out);
}
tev_status tev_get_num_aqm_dts_port_softstart_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmDtsPortSoftStartProfileTable, out);
}
tev_status tev_get_num_aqm_dts_port_softend_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmDtsPortQueueSoftEndProfileTable, out);
}
tev_status tev_get_num_aqm_qebmin_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmMinQebProfileTable, out);
}
tev_status tev_get_num_aqm_qebmax_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmMaxQebProfileTable, out);
}
tev_status tev_get_num_aqm_queue_class_profile(u32 asic, u32* out) {
  return entry_count(asic, reg::AqmRedQueueClassProfileTable, out);
}
tev_status tev_get_max_aqm_qebmin(u32 asic, u32* out) {
  return field_max(asic, fld::AqmMinQebProfileTable_minQeb, out);
}
tev_status tev_get_max_aqm_qebmax(u32 asic, u32* out) {
  return field_max(asic, fld::AqmMaxQebProfileTable_maxQeb, out);
}
tev_status tev_qim_get_aqm_dts_max_portsoftend(u32, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 10000;
  return ERR_ASIC_SW_OK;
}

// The network-port count, 8; the CPU port's 32 queues are not reflected here.
u32 tev_qim_get_aqm_num_port_queues(void) { return kNetworkPortQueues; }

tev_status tev_qim_aqm_get_physical_queue_range(u32 port, u32* first, u32* last, u32* count) {
  // Queues are numbered 8 per port from port 0, and ports from 64 up get a count of 32. Example:
  // port 3 gives 24 to 31, count 8; port 64 gives 512 to 543, count 32.
  if (!first || !last || !count) return ERR_ASIC_SW_NULL_PARAM;
  *count = port < kCpuPort ? kNetworkPortQueues : kCpuPortQueues;
  *first = port * kNetworkPortQueues;
  *last = *first + *count - 1;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

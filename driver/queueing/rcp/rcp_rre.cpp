// RCP manager, reassembly engine: the free RCID and fragment-buffer queues
// with their status and init-done bits, the RCID time table, the resource and
// RCID tier thresholds, the time-outs and watch-list time-outs, the skipped
// error id and the handling of exception packets.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// Time-outs count in units of this many clock cycles.
constexpr u32 kTimeOutUnitCycles = 625000;
// Chosen by the flag in tev_dp_init_rre_timeout_config: a nonzero flag gives 150 units and zero
// gives 30. With the unit above, 30 units is 30 × 625000 = 18,750,000 cycles.
constexpr u32 kLongTimeOut = 150;
constexpr u32 kShortTimeOut = 30;

// Pastes f onto the field prefix, so TIER(ipv4_tier1, ipv4RcidThTier1) maps member ipv4_tier1 to
// fld::RreRcidThresholdConfig_ipv4RcidThTier1.
#define TIER(member, f) TEV_RECORD_FIELD(rre_rcid_thresholds, member, fld::RreRcidThresholdConfig_##f)
// Shared by the start-up write and the accessor, so both touch the same six tier fields.
const tev::record_field kTierRows[] = {
    TIER(ipv4_tier1, ipv4RcidThTier1),     TIER(ipv4_tier2, ipv4RcidThTier2),
    TIER(ipv6_tier1, ipv6RcidThTier1),     TIER(ipv6_tier2, ipv6RcidThTier2),
    TIER(capwap_tier1, capwapRcidThTier1), TIER(capwap_tier2, capwapRcidThTier2)};
#undef TIER
// The tiers the start-up writes: without and with the flag.
const rre_rcid_thresholds kStartTiers[2] = {{64, 96, 32, 48, 224, 256}, {32, 48, 16, 24, 272, 296}};

// Holds only the three protocol time-outs and not the unit cycle count, which is why the accessor
// reads the register before writing.
const tev::record_field kTimeOutRows[] = {
    TEV_RECORD_FIELD(rre_timeouts, ipv4, fld::RreTimeOutConfig_ipv4TimeOut),
    TEV_RECORD_FIELD(rre_timeouts, ipv6, fld::RreTimeOutConfig_ipv6TimeOut),
    TEV_RECORD_FIELD(rre_timeouts, capwap, fld::RreTimeOutConfig_capwapTimeOut)};
// Reuses rre_timeouts, mapping the same three members onto the watch-list register instead.
const tev::record_field kWatchListRows[] = {
    TEV_RECORD_FIELD(rre_timeouts, ipv4, fld::RreWatchListTimeOutConfig_ipv4WatchListTimeOut),
    TEV_RECORD_FIELD(rre_timeouts, ipv6, fld::RreWatchListTimeOutConfig_ipv6WatchListTimeOut),
    TEV_RECORD_FIELD(rre_timeouts, capwap, fld::RreWatchListTimeOutConfig_capwapWatchListTimeOut)};
// Only count and full are in the record; the empty flag is left out, so the status accessors keep
// it through read_first.
const tev::record_field kRcidStatusRows[] = {
    TEV_RECORD_FIELD(rre_queue_status, count, fld::RreFreeRcidQueueStatus_freeRcidQueueCount),
    TEV_RECORD_FIELD(rre_queue_status, full, fld::RreFreeRcidQueueStatus_freeRcidQueueFull)};
const tev::record_field kFragBufStatusRows[] = {
    TEV_RECORD_FIELD(rre_queue_status, count, fld::RreFreeFragBufQueueStatus_freeFragBufQueueCount),
    TEV_RECORD_FIELD(rre_queue_status, full, fld::RreFreeFragBufQueueStatus_freeFragBufQueueFull)};
const tev::record_field kExceptionRows[] = {
    TEV_RECORD_FIELD(rre_exception_handling, capwap,
                     fld::RreExceptionPktHandlingConfig_capwapExceptionPktHandlingConfig),
    TEV_RECORD_FIELD(rre_exception_handling, ipv6,
                     fld::RreExceptionPktHandlingConfig_ipv6ExceptionPktHandlingConfig),
    TEV_RECORD_FIELD(rre_exception_handling, ipv4,
                     fld::RreExceptionPktHandlingConfig_ipv4ExceptionPktHandlingConfig)};

// Start-up marks the RCID queue full and not empty, with count 255, because every entry of the
// queue is filled by fill_free_queue.
const tev::field_value kRcidStatusStart[] = {{fld::RreFreeRcidQueueStatus_freeRcidQueueEmpty, 0},
                                             {fld::RreFreeRcidQueueStatus_freeRcidQueueFull, 1},
                                             {fld::RreFreeRcidQueueStatus_freeRcidQueueCount, 255}};
// The fragment-buffer queue's count is left to the hardware.
const tev::field_value kFragBufStatusStart[] = {{fld::RreFreeFragBufQueueStatus_freeFragBufQueueEmpty, 0},
                                                {fld::RreFreeFragBufQueueStatus_freeFragBufQueueFull, 1}};
// Both thresholds start at 255; write_from_zero leaves any other field of the register at zero.
const tev::field_value kResourceStart[] = {{fld::RreResourceThreshold_RcidThreshold, 255},
                                           {fld::RreResourceThreshold_FbThreshold, 255}};
// Every entry of the RCID time table starts with a clear protocol and time stamp.
const tev::field_value kTimeTableStart[] = {{fld::RreRcidTimeTable_rcidFragProtocol, 0},
                                            {fld::RreRcidTimeTable_rcidTimeStamp, 0}};

// Entry i of a free queue holds i; every write is made.
tev_status fill_free_queue(u32 asic, const kel_field_ref& f) {
  // The count comes from the register of the field passed in, so one helper serves both queues.
  u32 n = 0;
  // A failed count returns before any entry is written.
  if (tev_status st = asic_get_reg_num_entries(asic, f.reg, &n)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  // Each write's status is OR-ed in and the loop keeps going, so a failed entry does not stop
  // later ones. For example, with n = 4, entries 0..3 get 0, 1, 2 and 3; with n = 0, nothing is
  // written and OK is returned.
  for (u32 i = 0; i < n; ++i) st |= tev::field_write(asic, f, {.entry = i}, i);
  return st;
}

}  // namespace

extern "C" {

// ---- Start-up ----

tev_status tev_dp_init_rre_free_rcid_queue(u32 asic) {
  return fill_free_queue(asic, fld::RreFreeRcidQueue_freeRcid);
}
tev_status tev_dp_init_rre_free_frag_buf_queue(u32 asic) {
  return fill_free_queue(asic, fld::RreFreeFragBufQueue_freeFragBuf);
}

// No entry is given, so the register's default entry is written with the start values.
tev_status tev_dp_init_rre_free_rcid_queue_status(u32 asic) {
  return tev::field_writes(asic, {}, kRcidStatusStart, on_fail::or_all);
}
tev_status tev_dp_init_rre_free_frag_buf_queue_status(u32 asic) {
  return tev::field_writes(asic, {}, kFragBufStatusStart, on_fail::or_all);
}

// done is written as given, with no check on its value.
tev_status tev_dp_set_rre_free_rcid_queue_init_done(u32 asic, u32, u8 done) {
  return tev::field_write(asic, fld::RreFreeRcidQueueInitDoneStatus_freeRcidQueueInitDone, {}, done);
}
tev_status tev_dp_set_rre_free_frag_buf_queue_init_done(u32 asic, u32, u8 done) {
  return tev::field_write(asic, fld::RreFreeFragBufQueueInitDoneStatus_freeFragBufQueueInitDone, {}, done);
}

tev_status tev_dp_init_rre_rcid_time_table(u32 asic) {
  u32 n = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::RreRcidTimeTable, &n)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  // Each entry is rebuilt from zero with both fields, and the count is passed explicitly with
  // std::size; statuses are OR-ed so every entry is attempted.
  for (u32 i = 0; i < n; ++i)
    st |= tev::write_from_zero(asic, reg::RreRcidTimeTable, {.entry = i}, kTimeTableStart,
                               std::size(kTimeTableStart), on_fail::or_all);
  return st;
}

tev_status tev_dp_init_rre_resource_threshold(u32 asic) {
  return tev::write_from_zero(asic, reg::RreResourceThreshold, {}, kResourceStart, on_fail::or_all);
}

tev_status tev_dp_init_rre_rcid_threshold_config(u32 asic, u32, u32 flag) {
  // flag != 0 picks index 0 or 1, so any nonzero flag, such as 7, selects the second tier set.
  return tev::write_record(asic, reg::RreRcidThresholdConfig, {}, &kStartTiers[flag != 0], kTierRows,
                           on_fail::or_all);
}

tev_status tev_dp_init_rre_timeout_config(u32 asic, u32, u32 flag) {
  // The same value goes to all three protocols; for example, flag 0 writes 30 to the IPv4, IPv6
  // and CAPWAP time-outs.
  const u32 t = flag ? kLongTimeOut : kShortTimeOut;
  const tev::field_value timeouts[] = {{fld::RreTimeOutConfig_ipv4TimeOut, t},
                                       {fld::RreTimeOutConfig_ipv6TimeOut, t},
                                       {fld::RreTimeOutConfig_capwapTimeOut, t},
                                       {fld::RreTimeOutConfig_rreTimeOutUnitCycleCnt, kTimeOutUnitCycles}};
  // The unit cycle count is written on every start-up, and write_from_zero clears any field not
  // listed.
  return tev::write_from_zero(asic, reg::RreTimeOutConfig, {}, timeouts, on_fail::or_all);
}

// The skipped error id starts at 0.
tev_status tev_dp_init_rre_error_skip_id_conig(u32 asic) {
  return tev::field_write(asic, fld::RreErrorSkipIdConfig_rreErrorSkipId, {}, 0);
}

// ---- Accessors ----

tev_status tev_rcpm_asic_rre_rcid_threshold_config(u32 asic, u32, rre_rcid_thresholds* t, u32 write) {
  // Reads or writes the six tier fields as one record with no read beforehand.
  return tev::access_record(asic, reg::RreRcidThresholdConfig, {}, t, kTierRows, write);
}

// The time unit keeps its value.
tev_status tev_rcpm_asic_rre_timeout(u32 asic, u32, rre_timeouts* t, u32 write) {
  // Reading the register first lets a write change the three time-outs while the unit cycle count,
  // which is not in the rows, is written back unchanged.
  return tev::read_first(asic, reg::RreTimeOutConfig, {}, t, kTimeOutRows, write);
}

tev_status tev_rcpm_asic_rre_watch_list_timeout(u32 asic, u32, rre_timeouts* t, u32 write) {
  // Unlike the time-out accessor, this goes through access_record without reading the register
  // first.
  return tev::access_record(asic, reg::RreWatchListTimeOutConfig, {}, t, kWatchListRows, write);
}

// The empty flag and the read and write pointers keep their values.
tev_status tev_rcpm_asic_rre_free_rcid_queue_status(u32 asic, u32, rre_queue_status* s, u32 write) {
  return tev::read_first(asic, reg::RreFreeRcidQueueStatus, {}, s, kRcidStatusRows, write);
}
// Same as the RCID status accessor: only count and full change on a write.
tev_status tev_rcpm_asic_rre_free_frag_buf_queue_status(u32 asic, u32, rre_queue_status* s, u32 write) {
  return tev::read_first(asic, reg::RreFreeFragBufQueueStatus, {}, s, kFragBufStatusRows, write);
}

tev_status tev_rcpm_asic_rre_free_rcid_queue_init_done_status(u32 asic, u32, u32* value, u32 write) {
  // The init-done bit is read into, or written from, *value directly.
  return tev::access(asic, fld::RreFreeRcidQueueInitDoneStatus_freeRcidQueueInitDone, {}, value, write);
}
tev_status tev_rcpm_asic_rre_free_frag_buf_queue_init_done_status(u32 asic, u32, u32* value, u32 write) {
  return tev::access(asic, fld::RreFreeFragBufQueueInitDoneStatus_freeFragBufQueueInitDone, {}, value, write);
}

tev_status tev_rcpm_asic_rre_exception_pkt_handling_config(u32 asic, u32, rre_exception_handling* h,
                                                           u32 write) {
  // Reads or writes the three per-protocol exception settings as one record.
  return tev::access_record(asic, reg::RreExceptionPktHandlingConfig, {}, h, kExceptionRows, write);
}

}  // extern "C"

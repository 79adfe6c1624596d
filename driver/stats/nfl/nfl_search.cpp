// Flow search, monitor rules, masked-key replacement, samplers and the
// per-direction partitions. Each is a thin accessor: the host fills the
// search or count-modify control and starts it with a go write itself.
#include "nfl_internal.h"

namespace {

// Every single-instance register in this file (search control, key, execute, results and the
// count-modify pair) is addressed through this entry 0.
const tev::at kReg = nfl::entry(0);

// One row per member of tev_nfl_search_ctl. tev::access_record moves all five members in the
// direction that write selects.
constexpr tev::record_field kSearchCtlRows[] = {
    TEV_RECORD_FIELD(tev_nfl_search_ctl, searchKeyReserve, fld::NflSearchCtl_searchKeyReserve),
    TEV_RECORD_FIELD(tev_nfl_search_ctl, searchIsDoubleWide, fld::NflSearchCtl_searchIsDoubleWide),
    TEV_RECORD_FIELD(tev_nfl_search_ctl, searchIsIngress, fld::NflSearchCtl_searchIsIngress),
    TEV_RECORD_FIELD(tev_nfl_search_ctl, searchBankMap, fld::NflSearchCtl_searchBankMap),
    TEV_RECORD_FIELD(tev_nfl_search_ctl, createBankMap, fld::NflSearchCtl_createBankMap)};
// One row per word of the caller's search key. The array keeps its own size, so the key accessor
// passes both data() and size() instead of an array reference.
constexpr auto kSearchKeyRows = tev::word_rows(nfl_gen::nfl_search_key);
// Read-only fields: a write is refused by the first set.
constexpr tev::record_field kResultRows[] = {
    TEV_RECORD_FIELD(tev_nfl_search_results, searchComplete, fld::NflSearchResults_searchComplete),
    TEV_RECORD_FIELD(tev_nfl_search_results, searchHit, fld::NflSearchResults_searchHit),
    TEV_RECORD_FIELD(tev_nfl_search_results, hwCreateInProgress, fld::NflSearchResults_hwCreateInProgress),
    TEV_RECORD_FIELD(tev_nfl_search_results, createSuccessful, fld::NflSearchResults_createSuccessful),
    TEV_RECORD_FIELD(tev_nfl_search_results, flowIdx, fld::NflSearchResults_flowIdx)};
// Rows for a monitor rule. The accessor below uses the caller's entry directly as the table entry.
constexpr tev::record_field kRuleRows[] = {
    TEV_RECORD_FIELD(tev_nfl_monitor_rule, ruleOr, fld::NflMonitorRule_ruleOr),
    TEV_RECORD_FIELD(tev_nfl_monitor_rule, ruleEnable, fld::NflMonitorRule_ruleEnable),
    TEV_RECORD_FIELD(tev_nfl_monitor_rule, ruleValue, fld::NflMonitorRule_ruleValue)};
constexpr tev::record_field kRuleMapRows[] = {
    TEV_RECORD_FIELD(tev_nfl_monitor_rule_map, ruleEnable, fld::NflMonitorRuleMap_ruleEnable),
    TEV_RECORD_FIELD(tev_nfl_monitor_rule_map, ruleMapOr, fld::NflMonitorRuleMap_ruleMapOr),
    TEV_RECORD_FIELD(tev_nfl_monitor_rule_map, ruleMapEnable, fld::NflMonitorRuleMap_ruleMapEnable)};
constexpr tev::record_field kSamplerProfileRows[] = {
    TEV_RECORD_FIELD(tev_nfl_sampler, randomMode, fld::NflSamplerProfile_randomMode),
    TEV_RECORD_FIELD(tev_nfl_sampler, samplePeriod, fld::NflSamplerProfile_samplePeriod)};
// A partition entry is addressed by partition(), not by a raw entry number. The same holds for the
// limit table rows that follow.
constexpr tev::record_field kPartitionRows[] = {
    TEV_RECORD_FIELD(tev_nfl_partition_entry, featureEnable, fld::NflPartitionTable_featureEnable),
    TEV_RECORD_FIELD(tev_nfl_partition_entry, searchBankMap, fld::NflPartitionTable_searchBankMap),
    TEV_RECORD_FIELD(tev_nfl_partition_entry, createBankMap, fld::NflPartitionTable_createBankMap)};
constexpr tev::record_field kLimitRows[] = {
    TEV_RECORD_FIELD(tev_nfl_partition_limit, monitoringEnable, fld::NflPartitionLimitTable_monitoringEnable),
    TEV_RECORD_FIELD(tev_nfl_partition_limit, partitionLimit, fld::NflPartitionLimitTable_partitionLimit)};
// Control for a count-modify operation. Filling it has no effect until the execute accessor writes
// go.
constexpr tev::record_field kCountModifyRows[] = {
    TEV_RECORD_FIELD(tev_nfl_count_modify_ctl, opIsSubtract, fld::NflPartitionCountModifyCtl_opIsSubtract),
    TEV_RECORD_FIELD(tev_nfl_count_modify_ctl, isEgress, fld::NflPartitionCountModifyCtl_isEgress),
    TEV_RECORD_FIELD(tev_nfl_count_modify_ctl, lookupType, fld::NflPartitionCountModifyCtl_lookupType),
    TEV_RECORD_FIELD(tev_nfl_count_modify_ctl, opValue, fld::NflPartitionCountModifyCtl_opValue)};

// The masked-key replacement is moved one word per access. Word k sits at entry k, so the caller's
// bits array must hold this many words.
constexpr u32 kMaskedKeyWords = 16;
// The 10-bit sample period holds a period of 1024 as 0.
constexpr u32 kFullPeriod = 1024;
// Partitions: 16 lookup types per direction, ingress (0) then egress (1).
constexpr u32 kLookupTypes = 16, kDirections = 2, kDirectionShift = 4;

// The partition of a direction and lookup type. A type of 16 or more would
// name a partition of the other direction, and a direction past egress one
// beyond the table (or, shifted past 32 bits, one inside it): both are
// refused before any access.
tev_status partition(u32 direction, u32 type, tev::at* at) {
  // Once both checks pass, the entry is direction * 16 + type. For example, egress (1) with type 3
  // gives 1 << 4 | 3 = 19, and ingress type 3 gives 3, so the two directions' sixteen entries
  // never overlap.
  if (tev_status st = tev::check({{type < kLookupTypes, ERR_ASIC_SW_INVALID_PARAM},
                                  {direction < kDirections, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  *at = nfl::entry(direction << kDirectionShift | type);
  return ERR_ASIC_SW_OK;
}

// Runs op(at) on the partition's entry once the caller's pointer and the
// partition passed their checks.
template <typename Op>
tev_status on_partition(const void* p, u32 direction, u32 type, Op&& op) {
  // The pointer is checked before the partition. A null pointer therefore gives
  // ERR_ASIC_SW_NULL_PARAM even when the direction or type is also bad.
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  tev::at at;
  // op runs only after the partition has filled at. On a failed check, no hardware access is made.
  if (tev_status st = partition(direction, type, &at)) return st;
  return op(at);
}

}  // namespace

extern "C" {

// With write nonzero, the record's fields are written; otherwise they are read into it. The whole
// search control is moved in one call.
tev_status tev_nfl_search_ctl_reg(u32 asic, u32, u32 write, tev_nfl_search_ctl* record) {
  return tev::access_record(asic, reg::NflSearchCtl, kReg, record, kSearchCtlRows, write);
}

tev_status tev_nfl_rw_search_key_reg(u32 asic, u32, u32 write, u32 key[16]) {
  return tev::access_record(asic, reg::NflSearchKey, kReg, key, kSearchKeyRows.data(), kSearchKeyRows.size(),
                            write);
}

// This accessor only moves the go bit. It does not wait for the search, so completion has to be
// read from searchComplete in the results register.
tev_status tev_nfl_search_execute_reg(u32 asic, u32, u32 write, u32* go) {
  return tev::access(asic, fld::NflSearchExecute_go, kReg, go, write);
}

tev_status tev_nfl_search_results_reg(u32 asic, u32, u32 write, tev_nfl_search_results* record) {
  return tev::access_record(asic, reg::NflSearchResults, kReg, record, kResultRows, write);
}

// The entry is passed straight through as the table entry.
tev_status tev_nfl_rw_monitor_rule_reg(u32 asic, u32, u32 write, u32 entry, tev_nfl_monitor_rule* record) {
  return tev::access_record(asic, reg::NflMonitorRule, nfl::entry(entry), record, kRuleRows, write);
}

tev_status tev_nfl_rw_monitor_rule_map_reg(u32 asic, u32, u32 write, u32 entry,
                                           tev_nfl_monitor_rule_map* record) {
  return tev::access_record(asic, reg::NflMonitorRuleMap, nfl::entry(entry), record, kRuleMapRows, write);
}

// All sixteen words are moved whatever an earlier one answered.
tev_status tev_nfl_rw_masked_key_replace_reg(u32 asic, u32, u32 write, u32 bits[16]) {
  if (!bits) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  // Statuses are ORed together. The result is nonzero if any word failed, but it does not show
  // which word failed.
  for (u32 k = 0; k < kMaskedKeyWords; ++k)
    st |= tev::access(asic, fld::NflMaskedKeyReplace_replaceBits, nfl::entry(k), &bits[k], write);
  return st;
}

// A period of 1024 is written as 0, and the caller's record is changed to 0
// first; a period read as 0 is given as 1024. Both fields are always moved.
tev_status tev_nfl_rw_sampler_profile_reg(u32 asic, u32, u32 write, u32 entry, tev_nfl_sampler* record) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  // The same entry is used for the read and the write. Only the read path below checks the entry
  // against the table size.
  const tev::at at = nfl::entry(entry);
  if (write) {
    if (record->samplePeriod == kFullPeriod) record->samplePeriod = 0;
    return tev::write_fields(asic, at, record, kSamplerProfileRows, tev::on_fail::or_all);
  }
  u32 entries = 0;
  // The table size is asked for on each read. The check below then refuses any entry at or past
  // that size.
  if (tev_status st = asic_get_reg_num_entries(asic, reg::NflSamplerProfile, &entries)) return st;
  if (entry >= entries) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const tev_status st = tev::read_fields(asic, at, record, kSamplerProfileRows, tev::on_fail::or_all);
  // The 0 to 1024 mapping is applied even when st reports a failed read. The caller should test st
  // before trusting the period.
  if (record->samplePeriod == 0) record->samplePeriod = kFullPeriod;
  return st;
}

// Only the record's target member is moved. samplePeriod and randomMode belong to the profile
// accessor.
tev_status tev_nfl_rw_sampler_target_reg(u32 asic, u32, u32 write, u32 entry, tev_nfl_sampler* record) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  return tev::access_in_table(asic, fld::NflSamplerTarget_target, nfl::entry(entry), &record->target, write);
}

tev_status tev_nfl_rw_partition_table(u32 asic, u32, u32 write, u32 direction, u32 type,
                                      tev_nfl_partition_entry* record) {
  // on_partition checks record and the partition before the lambda runs. The lambda then moves all
  // three partition fields at the computed entry.
  return on_partition(record, direction, type, [&](const tev::at& at) {
    return tev::access_record(asic, reg::NflPartitionTable, at, record, kPartitionRows, write);
  });
}

tev_status tev_nfl_rw_partition_limit_table(u32 asic, u32, u32 write, u32 direction, u32 type,
                                            tev_nfl_partition_limit* record) {
  return on_partition(record, direction, type, [&](const tev::at& at) {
    return tev::access_record(asic, reg::NflPartitionLimitTable, at, record, kLimitRows, write);
  });
}

tev_status tev_nfl_rw_partition_limit_table_monitoring_en(u32 asic, u32, u32 write, u32 direction, u32 type,
                                                          u8* enable) {
  return on_partition(enable, direction, type, [&](const tev::at& at) {
    // A single-field variant of the limit table. It moves only monitoringEnable, so the
    // partition's limit is left as it was.
    return tev::access(asic, fld::NflPartitionLimitTable_monitoringEnable, at, enable, write);
  });
}

tev_status tev_nfl_rw_partition_limit_table_size(u32 asic, u32, u32 write, u32 direction, u32 type,
                                                 u32* limit) {
  return on_partition(limit, direction, type, [&](const tev::at& at) {
    // Moves only the partition limit. Together with the accessor above, this covers the limit
    // table one field at a time.
    return tev::access(asic, fld::NflPartitionLimitTable_partitionLimit, at, limit, write);
  });
}

tev_status tev_nfl_read_partition_count_reg(u32 asic, u32, u32 entry, u32* count) {
  // Always read, since write is fixed at 0. The entry selects the counter, and no direction or
  // type mapping is applied here.
  return tev::access_in_table(asic, fld::NflPartitionCount_partitionCount, nfl::entry(entry), count, 0);
}

tev_status tev_nfl_read_partition_overflow_count_reg(u32 asic, u32, u32 entry, u32* count) {
  // Read-only in the same way as the partition count. The overflow count is selected by the same
  // kind of raw entry.
  return tev::access_in_table(asic, fld::NflPartitionOverflowCount_ovfCount, nfl::entry(entry), count, 0);
}

tev_status tev_nfl_partition_count_modify_ctl_reg(u32 asic, u32, u32 write,
                                                  tev_nfl_count_modify_ctl* record) {
  // Moves the whole count-modify control. A write stores the operation (add or subtract,
  // direction, lookup type, value) but does not run it.
  return tev::access_record(asic, reg::NflPartitionCountModifyCtl, kReg, record, kCountModifyRows, write);
}

tev_status tev_nfl_partition_count_modify_execute_reg(u32 asic, u32, u32 write, u32* go) {
  // Writing go starts the count modification described by the control register. Like the search,
  // it is not waited on here.
  return tev::access(asic, fld::NflPartitionCountModifyExecute_go, kReg, go, write);
}

}  // extern "C"

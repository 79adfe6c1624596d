// Capability lists of the forwarding features and the replication resource
// manager's table depths: constants and the depths of tables in the
// variant's database (asked of ASIC 0; the answer does not depend on the
// ASIC). Nothing here touches the hardware.
#include <cstdio>
#include <iterator>

#include "regdb_families.h"
#include "rm_internal.h"

namespace {

// Twelve rewrite data tables: this count bounds the depth query loop and the caller's array, and
// is also the answer given for both the data index count and the data table count.
constexpr u32 kNumDataTables = 12;
// First port number and port count, handed out unchanged by tev_rrm_get_rcp_port_info.
constexpr u32 kRcpFirstPort = 88;
constexpr u32 kRcpPorts = 4;

// Depth of a table into *out (ASIC 0's database).
tev_status depth(u16 reg_id, u32* out) { return asic_get_reg_num_entries(0, reg_id, out); }

// Prints only while tev_print_enabled is set; the format must take exactly one %d, which receives
// the status as an int.
void print_failure(const char* format, tev_status st) {
  if (tev_print_enabled) tev_printf(TEV_PRINT_STREAM, stdout, format, static_cast<int>(st));
}

// The resource manager's list: each step asks one depth into its word, then
// writes the constants of up to two runs of words; the first failing query
// ends the fill with the words before it written.
struct word_run {
  u8 first;
  u8 last;  // inclusive; a run with last < first is empty
};
// A run whose first is above its last: the inclusive loop over it runs zero times, so a step given
// kNone writes no constants.
constexpr word_run kNone{1, 0};
struct depth_step {
  u16 reg;
  // Word of the list that receives this table's depth.
  u8 word;
  word_run then[2];
};
// Together the steps fill each of words 0..38 once: the depth words are 0, 1, 24, 29, 30, 36, 37
// and 38, and the constant runs cover the rest. Example: if the IgrStationTable query fails, words
// 0..9 and 20..23 are already filled, while words 10..19 and 25..38 stay as the caller left them.
constexpr depth_step kRmSteps[] = {{reg::FrwRewriteIndexMappingTable, 0, {kNone, kNone}},
                                   {reg::SifDestinationIndexTable, 1, {{2, 9}, {20, 23}}},
                                   {reg::IgrStationTable, 24, {{10, 19}, {25, 28}}},
                                   {reg::IgrEcrSecondLevelTable, 29, {kNone, kNone}},
                                   {reg::IgrEcrFirstLevelTable, 30, {{31, 35}, kNone}},
                                   {reg::IgrRpfMatchTable, 36, {kNone, kNone}},
                                   {reg::AqmRepDestModTable, 37, {kNone, kNone}},
                                   {reg::AqmRepSpanPortMap, 38, {kNone, kNone}}};
// The constant words of the list (the depth words hold 0 here).
constexpr u32 kRmConst[39] = {0,
                              0,
                              4096,
                              512,
                              4096,
                              128,
                              2048,
                              4096,
                              0,
                              0,  // 0..9
                              1,
                              0,
                              8,
                              4,
                              2,
                              4,
                              16,
                              32,
                              64,
                              8,  // 10..19
                              1024,
                              256,
                              32,
                              8,
                              0,
                              16,
                              8,
                              8,
                              3,
                              0,  // 20..29
                              0,
                              rm::kSiIndirFirst,
                              rm::kSiIndirLast,
                              44,
                              0,  // 30..34
                              0,
                              0,
                              0,
                              0};  // 35..38

}  // namespace

extern "C" {

// Word 1 is zeroed before its depth query, and words 0, 2 and 3 are constants, so the returned
// status is only that of the query.
tev_status tev_l3_get_capability_list(l3_capability_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  cap->word[1] = 0;
  cap->word[3] = 2;
  cap->word[2] = 0;
  cap->word[0] = 16;
  return depth(reg::FrwRewriteIndexMappingTable, &cap->word[1]);
}
tev_status tev_l2_get_capability_list(l2_capability_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  cap->word[0] = 0;
  return depth(reg::IgrStationTable, &cap->word[0]);
}
// The record is cleared, then words 0..7 alternate between 512 at even indexes and 4 at odd ones.
// Words past 7 stay 0, and the call cannot fail once the null check passes.
tev_status tev_sec_get_capability_list(sec_capability_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  *cap = sec_capability_list{};
  for (u32 k = 0; k < 8; k += 2) {
    cap->word[k] = 512;
    cap->word[k + 1] = 4;
  }
  return ERR_ASIC_SW_OK;
}
// Four fixed answers, each passed to tev::answer with the type of the caller's pointer.
tev_status tev_nat_get_capability_list(u16* cap) { return tev::answer(cap, u16{1}); }
tev_status tev_eecr_get_capability_list(u16* cap) { return tev::answer(cap, u16{0}); }
tev_status tev_dns_get_capability_list(u8* cap) { return tev::answer(cap, u8{1}); }
tev_status tev_sgt_caching_get_capability_list(u8* cap) { return tev::answer(cap, u8{0}); }
// The record is cleared first, so every word except word 2 reads 0 whatever the depth query
// returns.
tev_status tev_l3m_get_capability_list(l3m_capability_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  *cap = l3m_capability_list{};
  return depth(reg::AqmRepExpTable, &cap->word[2]);
}

tev_status tev_get_rm_cap_attr_feat_list(rm_cap_attr_feat_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  for (const depth_step& s : kRmSteps) {
    // The first failing depth query returns at once; the words written by earlier steps stay
    // written.
    if (tev_status st = depth(s.reg, &cap->word[s.word])) return st;
    for (const word_run& r : s.then)
      for (u32 k = r.first; k <= r.last; ++k) cap->word[k] = kRmConst[k];
  }
  return ERR_ASIC_SW_OK;
}

// The ASIC argument is ignored: the count always comes from ASIC 0's database.
tev_status tev_rrm_get_frw_rewrite_index_mapping_table(u32, u32* count) {
  return tev::entry_count(0, reg::FrwRewriteIndexMappingTable, count);
}
tev_status tev_rrm_get_aqm_repexp_table(u32, u32* count) {
  return tev::entry_count(0, reg::AqmRepExpTable, count);
}
// count must hold twelve words. Every table is queried even after a failure, and the statuses are
// ORed, so the result is non-zero if any query failed.
tev_status tev_rrm_get_frw_rewrite_data_table(u32, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 t = 0; t < kNumDataTables; ++t) st |= depth(reg::FrwRewriteDataNTable[t], &count[t]);
  return st;
}
tev_status tev_rrm_get_frw_num_data_indexes(u32* n) { return tev::answer(n, kNumDataTables); }
tev_status tev_rrm_get_frw_num_data_tables(u32* n) { return tev::answer(n, kNumDataTables); }
// Both pointers are checked before either is written.
tev_status tev_rrm_get_rcp_port_info(u32* first, u32* second) {
  if (!first || !second) return ERR_ASIC_SW_NULL_PARAM;
  *first = kRcpFirstPort;
  *second = kRcpPorts;
  return ERR_ASIC_SW_OK;
}

// Three queries run in order, and each failure is printed and returned. A first failure writes
// nothing, a second leaves only word 0 set, and a third leaves words 0..5 set. On success, words
// 6..17 hold the twelve data-table depths in table order and words 18..21 are constants.
tev_status tev_rrm_get_capability_list(rrm_capability_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  u32 n = 0;
  if (tev_status st = tev_rrm_get_frw_rewrite_index_mapping_table(0, &n)) {
    print_failure("\nFailed to get FrwRewriteIndexMappingTable num of entries, eCode=%d\n", st);
    return st;
  }
  cap->word[0] = n;
  if (tev_status st = tev_rrm_get_aqm_repexp_table(0, &n)) {
    print_failure("\nFailed to get AqmRepExpTable num of entries, eCode=%d\n", st);
    return st;
  }
  cap->word[5] = 38;
  cap->word[4] = 512;
  cap->word[3] = kNumDataTables;
  cap->word[2] = kNumDataTables;
  cap->word[1] = n;
  // The depths pass through this local array, so a failure in the third query leaves the caller's
  // words 6..17 untouched.
  u32 tables[kNumDataTables] = {};
  if (tev_status st = tev_rrm_get_frw_rewrite_data_table(0, tables)) {
    print_failure("\nFailed to get FrwRewriteDataTable num of entries, eCode=%d\n", st);
    return st;
  }
  for (u32 t = 0; t < kNumDataTables; ++t) cap->word[6 + t] = tables[t];
  cap->word[21] = 8191;
  cap->word[20] = 8;
  cap->word[19] = 4;
  cap->word[18] = 6;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

// Flow-monitoring configuration: the block's global registers, the ingress
// and egress flow-table configuration, the addresses the statistics path
// reads, and the one-time initialisation that zeroes the flow tables and fills
// the geometry table.
#include "nfl_internal.h"

namespace {

// Entry 0, the selector for every access in this file that does not name a table entry by index.
const tev::at kReg = nfl::entry(0);

// Record of the enable register: one byte per flag.
struct enable_rec {
  // One byte per row of kEnableRows, in row order, so a caller's record[6] maps byte for byte onto
  // the six flags.
  u8 b[6];
};
// Each row pairs an offset in the record with a register field; access_record reads or writes one
// field per row, in this order.
constexpr tev::record_field kEnableRows[] = {
    TEV_RECORD_FIELD(enable_rec, b[0], fld::NflEnable_postRewriteFrameLengthEn),
    TEV_RECORD_FIELD(enable_rec, b[1], fld::NflEnable_halfSpeedGlobalTimeEn),
    TEV_RECORD_FIELD(enable_rec, b[2], fld::NflEnable_ingressNflEnable),
    TEV_RECORD_FIELD(enable_rec, b[3], fld::NflEnable_ingressL3LengthEnable),
    TEV_RECORD_FIELD(enable_rec, b[4], fld::NflEnable_egressNflEnable),
    TEV_RECORD_FIELD(enable_rec, b[5], fld::NflEnable_egressL3LengthEnable)};

// Records of words; words without a row are neither read nor written.
struct words {
  // The highest word index any row uses sets what the caller must pass: 12 words for the hash
  // config, 8 for table configuration and context, 2 for the egress hash.
  u32 w[12];
};
// Words 4 and 5 have no row, so a caller's values there are ignored on write and left as they were
// on read.
constexpr tev::record_field kHashConfigRows[] = {
    TEV_RECORD_FIELD(words, w[0], fld::NflHashConfig_egress512To42Cfg),
    TEV_RECORD_FIELD(words, w[1], fld::NflHashConfig_ingress512To42Cfg),
    TEV_RECORD_FIELD(words, w[2], fld::NflHashConfig_flowTableBank0Hash0Cfg),
    TEV_RECORD_FIELD(words, w[3], fld::NflHashConfig_flowTableBank0Hash1Cfg),
    TEV_RECORD_FIELD(words, w[6], fld::NflHashConfig_flowTableBank1Hash0Cfg),
    TEV_RECORD_FIELD(words, w[7], fld::NflHashConfig_flowTableBank1Hash1Cfg),
    TEV_RECORD_FIELD(words, w[8], fld::NflHashConfig_flowTableBank2Hash0Cfg),
    TEV_RECORD_FIELD(words, w[9], fld::NflHashConfig_flowTableBank2Hash1Cfg),
    TEV_RECORD_FIELD(words, w[10], fld::NflHashConfig_flowTableBank3Hash0Cfg),
    TEV_RECORD_FIELD(words, w[11], fld::NflHashConfig_flowTableBank3Hash1Cfg)};
// Words 0 and 1 are unused; the regions run from 2 down to 0 as the word index rises, mixed before
// enable.
constexpr tev::record_field kTableConfigRows[] = {
    TEV_RECORD_FIELD(words, w[2], fld::IgrNetflowTableConfiguration_region2Mixed),
    TEV_RECORD_FIELD(words, w[3], fld::IgrNetflowTableConfiguration_region2Enable),
    TEV_RECORD_FIELD(words, w[4], fld::IgrNetflowTableConfiguration_region1Mixed),
    TEV_RECORD_FIELD(words, w[5], fld::IgrNetflowTableConfiguration_region1Enable),
    TEV_RECORD_FIELD(words, w[6], fld::IgrNetflowTableConfiguration_region0Mixed),
    TEV_RECORD_FIELD(words, w[7], fld::IgrNetflowTableConfiguration_region0Enable)};
// Words 0 to 2 are unused; context fields 4 down to 0 sit in words 3 to 7.
constexpr tev::record_field kContextRows[] = {
    TEV_RECORD_FIELD(words, w[3], fld::IgrNetflowContextTable_igrNetflowContextFields4),
    TEV_RECORD_FIELD(words, w[4], fld::IgrNetflowContextTable_igrNetflowContextFields3),
    TEV_RECORD_FIELD(words, w[5], fld::IgrNetflowContextTable_igrNetflowContextFields2),
    TEV_RECORD_FIELD(words, w[6], fld::IgrNetflowContextTable_igrNetflowContextFields1),
    TEV_RECORD_FIELD(words, w[7], fld::IgrNetflowContextTable_igrNetflowContextFields0)};
// Right hash from word 0, left hash from word 1; both accesses always made.
constexpr tev::record_field kEgrHashRows[] = {
    TEV_RECORD_FIELD(words, w[0], fld::EgrNetflowHashConfig_rightHash),
    TEV_RECORD_FIELD(words, w[1], fld::EgrNetflowHashConfig_leftHash)};

// The new-flow bit maps the initialisation clears, in order.
constexpr kel_field_ref kNotifyMaps[] = {fld::NflNewFlowNotifyIngressTable_newEntries,
                                         fld::NflNewFlowNotifyEgressTable_newEntries,
                                         nfl_gen::nfl_bank[0].new_entries,
                                         nfl_gen::nfl_bank[1].new_entries,
                                         nfl_gen::nfl_bank[2].new_entries,
                                         nfl_gen::nfl_bank[3].new_entries,
                                         nfl_gen::nfl_bank[0].new_entries32,
                                         nfl_gen::nfl_bank[1].new_entries32,
                                         nfl_gen::nfl_bank[2].new_entries32,
                                         nfl_gen::nfl_bank[3].new_entries32};
// The egress hash tables and overflow BCAM that tev_nfl_init zero-fills in full.
constexpr u16 kEgressHashTables[] = {reg::EgrNetflowLeftHashTable, reg::EgrNetflowRightHashTable,
                                     reg::EgrNetflowOverflowBcamTable};
// The flow AD the initialisation zeroes; banks 2 and 3 are left as they are.
constexpr u16 kInitAd[] = {reg::NflFlowTableBank0TimeAd,        reg::NflFlowTableBank1TimeAd,
                           reg::NflFlowTableIngressOvfTimeAd,   reg::NflFlowTableEgressOvfTimeAd,
                           reg::NflFlowTableBank0AttribAd,      reg::NflFlowTableBank1AttribAd,
                           reg::NflFlowTableIngressOvfAttribAd, reg::NflFlowTableEgressOvfAttribAd,
                           reg::NflFlowTableBank0CountAd,       reg::NflFlowTableBank1CountAd,
                           reg::NflFlowTableIngressOvfCountAd,  reg::NflFlowTableEgressOvfCountAd,
                           reg::NflFlowTableBank0MiscAd,        reg::NflFlowTableBank1MiscAd,
                           reg::NflFlowTableIngressOvfMiscAd,   reg::NflFlowTableEgressOvfMiscAd};
// Words of the statistics source addresses that take each area's count AD.
constexpr u32 kStatsSrcWord[nfl::kAreas] = {0, 2, 4, 6, 8, 9};
// Lookup entries per flow mask in the start state.
constexpr u32 kLookupEntriesPerMask = 16;

// The geometry table from the database depths. Every query is made; the OR of
// their statuses.
tev_status fill_geometry(u32 asic) {
  // Writes straight into the process-wide geometry table at the slots named by nfl constants;
  // tev_nfl_get_bank_from_index and the flat-index lookups read them back.
  u32* g = g_tev_nfl_const;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 b = 0; b < nfl::kBanks; ++b) {
    u32 entries = 0;
    const tev_status q = asic_get_reg_num_entries(asic, nfl_gen::nfl_bank[b].lvl0, &entries);
    // A bank whose depth query fails counts as 0 flows, so the table stays filled and only the
    // returned status shows the failure.
    g[nfl::kBankFlows + b] = q == ERR_ASIC_SW_OK ? entries * nfl::kFlowsPerWord : 0;
    st |= q;
  }
  // The overflow depths are stored as the query leaves them, with no fallback on failure.
  st |= asic_get_reg_num_entries(asic, reg::NflFlowTableIngressOvfKeyTable, &g[nfl::kIngressDepth]);
  st |= asic_get_reg_num_entries(asic, reg::NflFlowTableEgressOvfKeyTable, &g[nfl::kEgressDepth]);
  // Slot kBankEnd + b holds the flows of banks 0 to b, which is where bank b ends in the flat
  // index.
  for (u32 b = 0; b < nfl::kBanks; ++b)
    st |= tev_get_nfl_table_size_upto_bank(asic, b, &g[nfl::kBankEnd + b]);
  u32 banks = 0;
  tev_status q = tev_get_nfl_table_size_upto_bank(asic, nfl::kBanks - 1, &banks);
  // Ingress overflow ends after all banks plus its own depth; if the query fails, banks keeps the
  // partial sum it stopped at and the depth is not added.
  g[nfl::kIngressEnd] = banks + (q == ERR_ASIC_SW_OK ? g[nfl::kIngressDepth] : 0);
  st |= q;
  q = tev_get_nfl_table_size_upto_bank(asic, nfl::kBanks - 1, &banks);
  // The end of the last area: all banks plus both overflow depths; the bank sum is queried a
  // second time rather than reused.
  g[nfl::kTotal] = banks + (q == ERR_ASIC_SW_OK ? g[nfl::kIngressDepth] + g[nfl::kEgressDepth] : 0);
  return st | q;
}

}  // namespace

extern "C" {

// The unnamed parameter is not used; a nonzero write stores the record, zero reads into it.
tev_status tev_nfl_rw_nfl_enable_reg(u32 asic, u32, u8 write, u8 record[6]) {
  return tev::access_record(asic, reg::NflEnable, kReg, record, kEnableRows, write);
}

tev_status tev_nfl_rw_hash_config_reg(u32 asic, u32, u8 write, u32 record[12]) {
  return tev::access_record(asic, reg::NflHashConfig, kReg, record, kHashConfigRows, write);
}

tev_status tev_nfl_rw_igr_netflow_table_configuration(u32 asic, u32, u8 write, u32 record[8]) {
  return tev::access_record(asic, reg::IgrNetflowTableConfiguration, kReg, record, kTableConfigRows, write);
}

// Entry 0xFFFF writes every context entry.
tev_status tev_nfl_rw_igr_netflow_context_table(u32 asic, u32, u32 write, u32 entry, u32 record[8]) {
  return tev::access_record(asic, reg::IgrNetflowContextTable, nfl::entry(entry), record, kContextRows,
                            write);
}

tev_status tev_nfl_rw_egr_netflow_hash_config(u32 asic, u32, u32 write, u32 record[2]) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  return write ? tev::write_fields(asic, kReg, record, kEgrHashRows, tev::on_fail::or_all)
               : tev::read_fields(asic, kReg, record, kEgrHashRows, tev::on_fail::or_all);
}

// The time moves one half at a time, high half first; a read stores the time
// only when both halves were read.
tev_status tev_nfl_rw_global_time_reg(u32 asic, u32, u32 write, u64* time) {
  // On a read, a null time returns before any register is touched.
  if (!time) return ERR_ASIC_SW_NULL_PARAM;
  if (write) {
    // The 64-bit time splits into two words, e.g. 0x0000000100000002 writes hi 1 and lo 2.
    const tev::field_value halves[] = {{fld::NflGlobalTime_globalTimeHi, static_cast<u32>(*time >> 32)},
                                       {fld::NflGlobalTime_globalTimeLo, static_cast<u32>(*time)}};
    return tev::field_writes(asic, kReg, halves, tev::on_fail::or_all);
  }
  u32 hi = 0, lo = 0;
  // The bitwise OR makes both reads even when the first fails.
  const tev_status st = tev::field_read(asic, fld::NflGlobalTime_globalTimeHi, kReg, &hi) |
                        tev::field_read(asic, fld::NflGlobalTime_globalTimeLo, kReg, &lo);
  // On any failure the caller's time is left unchanged.
  if (st == ERR_ASIC_SW_OK) *time = u64{hi} << 32 | lo;
  return st;
}

tev_status tev_nfl_rw_global_bank_map_reg(u32 asic, u32, u32 write, u32* map) {
  return tev::access(asic, fld::NflGlobalBankMap_banksAssignedToIngress, kReg, map, write);
}

// A read past the table is refused like a write (0x8).
tev_status tev_nfl_rw_nfl_lookup_table(u32 asic, u32, u32 write, u32 entry, u32* value, u32 which) {
  // A nonzero which selects the second flow-mask index field; zero selects the first.
  return tev::access_in_table(
      asic, which ? fld::NflLookupTable_flowMaskTableIndex1 : fld::NflLookupTable_flowMaskTableIndex0,
      nfl::entry(entry), value, write);
}

tev_status tev_nfl_clear_fmask_table(u32 asic) {
  // Every entry of the flow-mask table gets the all-zero image.
  return tev::reg_write(asic, reg::NflFlowMaskTable, tev::kEveryEntry, tev::zero_image.w);
}

tev_status tev_nfl_wr_station_index_nds_cfg(u32 asic, u32, u32 value) {
  // Only the low 16 bits are kept, e.g. 0x12345 is written as 0x2345.
  const tev::field_value v[] = {{fld::NflGen16Num0NdsCfg_dynamicCreateValue, value & 0xFFFF}};
  return tev::modify(asic, reg::NflGen16Num0NdsCfg, kReg, v, tev::on_fail::stop);
}

tev_status tev_nfl_clear_hash_entries(u32 asic, u32, u32 bank, u32 hash, u32 way) {
  // All three bounds are checked together, and any out-of-range value returns before a write.
  if (tev_status st = tev::check(
          {{bank < nfl::kBanks && hash < nfl::kHashes && way < nfl::kWays, ERR_ASIC_SW_INVALID_PARAM}}))
    return st;
  // Every entry of the one hash table chosen by bank, hash and way is zeroed.
  return tev::reg_write(asic, nfl_gen::nfl_hash_table[bank][hash][way].reg, tev::kEveryEntry,
                        tev::zero_image.w);
}

// Every lookup is made; the OR of their statuses.
tev_status tev_nfl_get_stats_src_base_addr(u32 asic, u32 core, u32 out[10]) {
  // Only words 0, 2, 4, 6, 8 and 9 of out are written; words 1, 3, 5 and 7 keep what the caller
  // put there.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 a = 0; a < nfl::kAreas; ++a)
    st |= asic_reg_get_addr(asic, static_cast<u8>(core), 0, 0, 0, nfl_gen::nfl_area[a].count,
                            &out[kStatsSrcWord[a]]);
  return st;
}

tev_status tev_nfl_get_stats_bob_addr(u32 asic, u32 core, u32 ingress, u32* address) {
  if (!address) return ERR_ASIC_SW_NULL_PARAM;
  // A nonzero ingress picks the ingress statistics FIFO, zero the egress one.
  const u16 fifo =
      ingress ? reg::NflNflIngressStatisticsBobFifoBobData : reg::NflNflEgressStatisticsBobFifoBobData;
  return asic_reg_get_addr(asic, static_cast<u8>(core), 0, 0, 0, fifo, address);
}

// Every step is made whatever the earlier ones returned; the OR of all.
tev_status tev_nfl_init(u32 asic, u32 core) {
  tev_status st = ERR_ASIC_SW_OK;
  u64 time = 0;
  // Global time starts at zero.
  st |= tev_nfl_rw_global_time_reg(asic, core, 1, &time);
  u32 egr_hash[2] = {};
  // Both egress hash fields are zeroed.
  st |= tev_nfl_rw_egr_netflow_hash_config(asic, core, 1, egr_hash);
  for (u32 bank = 0; bank < nfl::kBanks; ++bank) {
    u32 hashes = 0;
    // Each bank's hash count comes from tev_nfl_get_num_hashes, so every way of every hash is
    // cleared.
    st |= tev_nfl_get_num_hashes(bank, &hashes);
    for (u32 hash = 0; hash < hashes; ++hash)
      for (u32 way = 0; way < nfl::kWays; ++way)
        st |= tev_nfl_clear_hash_entries(asic, core, bank, hash, way);
  }
  // Each new-flow map is zeroed across all entries, in the order of kNotifyMaps, with every write
  // attempted.
  st |= tev::each(kNotifyMaps, tev::on_fail::or_all,
                  [asic](const kel_field_ref& f) { return tev::field_write(asic, f, tev::kEveryEntry, 0u); });
  u32 lookups = 0;
  // If the count query leaves lookups at 0, no lookup entry is written.
  st |= asic_get_reg_num_entries(asic, reg::NflLookupTable, &lookups);
  for (u32 i = 0; i < lookups; ++i) {
    u32 mask = i / kLookupEntriesPerMask;
    // Entry i gets flow mask i / 16, so entries 0 to 15 use mask 0 and 16 to 31 use mask 1; only
    // index field 0 is written.
    st |= tev_nfl_rw_nfl_lookup_table(asic, core, 1, i, &mask, 0);
  }
  u32 context[8] = {};
  // The context fields of every entry are zeroed in one call.
  st |= tev_nfl_rw_igr_netflow_context_table(asic, core, 1, tev::kAllEntries, context);
  st |= tev::zero_fill(asic, kEgressHashTables, tev::on_fail::or_all);
  st |= tev::zero_fill(asic, kInitAd, tev::on_fail::or_all);
  // The geometry is filled last, after the flow tables are cleared; until it is filled, the
  // flat-index lookups see only zeros.
  return st | fill_geometry(asic);
}

}  // extern "C"

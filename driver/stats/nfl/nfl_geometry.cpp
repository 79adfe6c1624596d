// Flow-monitoring geometry: the flow-table banks and overflow tables, the flat
// flow index over them, the hash-index split and the capability record. The
// depths come from the register database; the initialisation copies them into
// the process-wide table that maps flat indexes.
#include <algorithm>
#include <iterator>

#include "nfl_internal.h"

extern "C" {
u32 g_tev_nfl_const[12] = {};
}

namespace {

const bool geometry_reset_registered =
    tev::register_reset([](void*) { std::fill(std::begin(g_tev_nfl_const), std::end(g_tev_nfl_const), 0u); });

// The depth that gives a bank's flows: one notify bit per flow.
u16 bank_notify_table(u32 bank) { return nfl_gen::nfl_bank[bank].lvl0; }

// Hash index fields: bits 0-8 row, 9-10 way, 11 hash, 12-13 bank, 14 flag.
constexpr u32 kRowBits = 9, kWayShift = 9, kHashShift = 11, kBankShift = 12, kFlagShift = 14;

// The capability record's values; kUntouched marks a position left as the
// host filled it.
constexpr u64 kUntouched = ~u64{0};
constexpr u64 kCapValues[35] = {2,     4,         5,     4,           //
                                4096,  4096,      4096,  4096,        //
                                0,     0,         16896, 16896,       //
                                8192,  8192,      256,   2,           //
                                4,     8,         4,     0,           //
                                0,     9216,      64,    64,          //
                                16,    602409638, 50,    3,           //
                                250,   4096,      16384, kUntouched,  //
                                16896, 0,         512};
constexpr u64 kCapFlags[10] = {1, 1, 1, 1, 1, kUntouched, 1, kUntouched, kUntouched, 1};

// Egress hash tables: two numbers of the hardware, then the depth of the left
// and right tables, their key slots per entry and the overflow BCAM's depth.
constexpr u32 kEgrHashAttribs[5] = {95, 245, 256, 5, 4};

}  // namespace

namespace nfl {

tev_status locate(u32 flat, u32* area, u32* local) {
  if (tev_status st = tev_nfl_get_bank_from_index(flat, area)) return st;
  if (*area >= kAreas) return ERR_ASIC_SW_PARAM;
  *local = flat - area_base(*area);
  return ERR_ASIC_SW_OK;
}

}  // namespace nfl

extern "C" {

tev_status tev_nfl_get_num_banks(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = nfl::kBanks;
  return ERR_ASIC_SW_OK;
}

tev_status tev_nfl_get_num_hashes(u32 bank, u32* out) {
  if (tev_status st = tev::check(
          {{bank < nfl::kBanks, ERR_ASIC_SW_INVALID_PARAM}, {out != nullptr, ERR_ASIC_SW_NULL_PARAM}}))
    return st;
  *out = nfl::kHashes;
  return ERR_ASIC_SW_OK;
}

tev_status tev_nfl_get_num_ways(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = nfl::kWays;
  return ERR_ASIC_SW_OK;
}

// Where the second half of a double-wide key starts.
tev_status tev_nfl_get_dwkey_offset(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 1024;
  return ERR_ASIC_SW_OK;
}

tev_status tev_nfl_get_egr_hash_table_attribs(u32* a, u32* b, u32* c, u32* d, u32* e) {
  u32* out[] = {a, b, c, d, e};
  for (u32* p : out)
    if (!p) return ERR_ASIC_SW_NULL_PARAM;
  for (u32 i = 0; i < 5; ++i) *out[i] = kEgrHashAttribs[i];
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_nfl_flow_table_bank_size(u32 asic, u32 bank, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  if (bank < nfl::kBanks) {
    const tev_status st = asic_get_reg_num_entries(asic, bank_notify_table(bank), out);
    if (st == ERR_ASIC_SW_OK) *out *= nfl::kFlowsPerWord;
    return st;
  }
  if (bank == nfl::kIngressArea)
    return asic_get_reg_num_entries(asic, reg::NflFlowTableIngressOvfKeyTable, out);
  if (bank == nfl::kEgressArea)
    return asic_get_reg_num_entries(asic, reg::NflFlowTableEgressOvfKeyTable, out);
  *out = 0;
  return ERR_ASIC_SW_INVALID_PARAM;
}

// Flows of banks 0 to bank, added from bank down; a failed query stops with
// the sum so far.
tev_status tev_get_nfl_table_size_upto_bank(u32 asic, u32 bank, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  if (bank >= nfl::kBanks) return ERR_ASIC_SW_INVALID_PARAM;
  for (u32 b = bank + 1; b-- > 0;) {
    u32 entries = 0;
    if (tev_status st = asic_get_reg_num_entries(asic, bank_notify_table(b), &entries)) return st;
    *out += entries * nfl::kFlowsPerWord;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_nfl_ovf_bank_index(u32 asic, u32* out, u32 egress) {
  const tev_status st = tev_get_nfl_table_size_upto_bank(asic, nfl::kBanks - 1, out);
  if (st == ERR_ASIC_SW_OK && egress) *out += g_tev_nfl_const[nfl::kIngressDepth];
  return st;
}

tev_status tev_get_nfl_table_max(u32 asic, u32* out) {
  const tev_status st = tev_get_nfl_table_size_upto_bank(asic, nfl::kBanks - 1, out);
  if (st == ERR_ASIC_SW_OK) *out += g_tev_nfl_const[nfl::kIngressDepth] + g_tev_nfl_const[nfl::kEgressDepth];
  return st;
}

tev_status tev_nfl_get_bank_from_index(u32 flat, u32* bank) {
  if (!bank) return ERR_ASIC_SW_NULL_PARAM;
  for (u32 area = 0; area < nfl::kAreas; ++area) {
    const u32 end =
        area + 1 < nfl::kAreas ? g_tev_nfl_const[nfl::kBankEnd + area] : g_tev_nfl_const[nfl::kTotal];
    if (flat < end) {
      *bank = area;
      return ERR_ASIC_SW_OK;
    }
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

tev_status tev_nfl_get_hash_idx_info(u32 index, tev_nfl_hash_idx_info* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  out->flag = static_cast<u8>((index >> kFlagShift) & 1);
  out->bank = (index >> kBankShift) & 3;
  out->hash = (index >> kHashShift) & 1;
  out->way = (index >> kWayShift) & 3;
  out->row = index & ((1u << kRowBits) - 1);
  return ERR_ASIC_SW_OK;
}

tev_status tev_nfl_get_capability_list(tev_nfl_capability_list* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  for (u32 i = 0; i < std::size(kCapValues); ++i)
    if (kCapValues[i] != kUntouched) out->value[i] = static_cast<u32>(kCapValues[i]);
  for (u32 i = 0; i < std::size(kCapFlags); ++i)
    if (kCapFlags[i] != kUntouched) out->flag[i] = static_cast<u8>(kCapFlags[i]);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

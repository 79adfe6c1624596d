/*
 * Maps variant and role numbers to their names and to each variant's fixed map-group table, and
 * collects diagnostics. The lookups by number index the arrays directly, so callers must pass
 * in-range values. The searches by name or group index return -1 when nothing matches.
 */
#include "model.h"

#include <array>

namespace regdbgen {
namespace {

constexpr std::array<const char*, kVariantCount> kVariantNames = {"VK", "ORVEN", "VN"};
constexpr std::array<const char*, kRoleCount> kRoleNames = {"cpu", "main", "common"};

// Map groups by variant and role: index in asic_groups, name, base and window size.
struct GroupRow {
  int index;
  GroupInfo info;
};
// ORVEN swaps the asic_groups indices of cpu and main (1 and 0) relative to VK and VN. The sizes
// are the windows that layout checks footprints against, e.g. common spans 0x2E000000 to
// 0x2E020000.
constexpr GroupRow kGroups[kVariantCount][kRoleCount] = {
    /* VK */ {{0, {"HalvoVKMap", 0x00000000, 0x2E000000}},
              {1, {"ZemraVKMap", 0x30000000, 0x08000000}},
              {2, {"ZemraVKCommon", 0x2E000000, 0x20000}}},
    /* ORVEN */
    {{1, {"HalvoOVMap", 0x00000000, 0x2E000000}},
     {0, {"OrvenMap", 0x30000000, 0x08000000}},
     {2, {"OrvenCommon", 0x2E000000, 0x20000}}},
    /* VN */
    {{0, {"HalvoMap", 0x00000000, 0x2E000000}},
     {1, {"ZemraVMap", 0x30000000, 0x08000000}},
     {2, {"ZemraVCommon", 0x2E000000, 0x20000}}},
};

template <std::size_t N>
int find_name(const std::array<const char*, N>& names, const std::string& s) {
  for (std::size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

const char* variant_name(int v) { return kVariantNames[v]; }
int variant_by_name(const std::string& s) { return find_name(kVariantNames, s); }
const char* role_name(int role) { return kRoleNames[role]; }
int role_by_name(const std::string& s) { return find_name(kRoleNames, s); }
int group_index(int variant, int role) { return kGroups[variant][role].index; }
const GroupInfo& group_info(int variant, int role) { return kGroups[variant][role].info; }

// Returns -1 when no role of that variant uses the index.
int role_of_group(int variant, int index) {
  for (int r = 0; r < kRoleCount; ++r)
    if (kGroups[variant][r].index == index) return r;
  return -1;
}

// A position with no file is reported under "?".
void report(Diags& d, const SourcePos& pos, int line, std::string message) {
  d.push_back({pos.file ? *pos.file : std::string("?"), line, std::move(message)});
}

}  // namespace regdbgen

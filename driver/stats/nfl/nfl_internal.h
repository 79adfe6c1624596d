// What the flow-monitoring (nfl) sources share: the geometry table filled by
// the initialisation, the six areas a flat flow index covers and the mapping
// of a flat index to its area and local entry.
#pragma once
#include "nfl_families.h"
#include "tev/stats.h"
#include "tev_kit.h"
#include "tev_record.h"

extern "C" {
// Process-wide geometry, zero until tev_nfl_init fills it (the last
// initialisation of any ASIC wins). Positions: see nfl::geometry_pos.
extern u32 g_tev_nfl_const[12];
// The new-flow callbacks: slot 0 serves the banks, slot 1 the overflow tables.
extern tev_nfl_new_flow_cb tev_nfl_cb_table[2];
}

namespace nfl {

// Positions of g_tev_nfl_const.
enum geometry_pos : u32 {
  kBankFlows = 0,   // 0 to 3: flows of banks 0 to 3
  kBankEnd = 4,     // 4 to 7: first flat index after banks 0 to 3
  kIngressEnd = 8,  // first flat index after the ingress overflow table
  kIngressDepth = 9,
  kEgressDepth = 10,
  kTotal = 11,  // number of flat indexes
};

constexpr u32 kBanks = 4;
constexpr u32 kHashes = 2;
constexpr u32 kWays = 4;
// Areas of the flat index: banks 0 to 3, then the two overflow tables.
constexpr u32 kAreas = 6;
constexpr u32 kIngressArea = 4;
constexpr u32 kEgressArea = 5;
// Flows per bit-map word of the new-flow notify tables.
constexpr u32 kFlowsPerWord = 32;

// Every access of the block is made at core 0, TLA 0 and instance 0.
inline tev::at entry(u32 e) { return {.entry = e}; }

// First flat index of an area (0 to 5) by the current geometry.
inline u32 area_base(u32 area) { return area == 0 ? 0 : g_tev_nfl_const[kBankEnd + area - 1]; }

// Area and area-local entry of a flat index: an index outside the six areas
// (every index before the initialisation) gives ERR_ASIC_SW_INVALID_PARAM.
tev_status locate(u32 flat, u32* area, u32* local);

}  // namespace nfl

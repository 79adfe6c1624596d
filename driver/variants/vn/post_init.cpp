// Post-initialisation of VN: the AQM delay-estimation memories get their
// defaults before the ESM queue profiles (the variant's step of that group).
#include "tev_api.h"
#include "tev_kit.h"
#include "vn_post_init.h"

namespace {

constexpr u16 kMaxLatency = 1200;
constexpr u16 kMaxQueueDepth = 2;
constexpr u32 kLinkedListEntries = 8192;

}  // namespace

namespace vn {

// The first two writes are not reported. The free list chains every entry to
// the next; the last keeps the 0 of the zero-fill. A failing link ends the
// chain, and its status is the ESM group's.
tev_status delay_estimation_defaults(u32 asic) {
  (void)tev::field_write(asic, fld::AqmDEEgressDatapathMaxLatencyConfig_maxLatency, {}, kMaxLatency);
  (void)tev::field_write(asic, fld::AqmDEQueueDepthConfigTable_maxQueueDepth, tev::kEveryEntry,
                         kMaxQueueDepth);
  for (u32 e = 0; e + 1 < kLinkedListEntries; ++e) {
    if (tev_status st = tev::field_write(asic, fld::AqmDEQueueMemLinkedList_nextPointer, {.entry = e},
                                         static_cast<u16>(e + 1)))
      return st;
  }
  return ERR_ASIC_SW_OK;
}

}  // namespace vn

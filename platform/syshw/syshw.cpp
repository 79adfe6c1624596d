#include "syshw.h"

#include <atomic>

#include "syshw_test.h"

namespace {

std::atomic<int> g_fp_subtype{0};
std::atomic<unsigned> g_fp_queries{0};
std::atomic<int> g_rp_subtype{0};

}  // namespace

extern "C" {

int syshw_cpld_determine_fp_board_subtype(void) {
  g_fp_queries.fetch_add(1, std::memory_order_relaxed);
  return g_fp_subtype.load(std::memory_order_relaxed);
}

int syshw_cpld_determine_rp_board_subtype(void) { return g_rp_subtype.load(std::memory_order_relaxed); }

void syshw_test_set_rp_board_subtype(int subtype) { g_rp_subtype.store(subtype, std::memory_order_relaxed); }

void syshw_test_set_fp_board_subtype(int subtype) { g_fp_subtype.store(subtype, std::memory_order_relaxed); }

unsigned syshw_test_fp_board_subtype_queries(void) { return g_fp_queries.load(std::memory_order_relaxed); }

void syshw_test_reset(void) {
  g_fp_subtype.store(0, std::memory_order_relaxed);
  g_fp_queries.store(0, std::memory_order_relaxed);
  g_rp_subtype.store(0, std::memory_order_relaxed);
}

}  // extern "C"

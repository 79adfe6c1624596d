/*
 * Implements the tagged allocator over malloc, calloc, realloc and free, adding a live-block
 * count, an attempt count and one-shot failure injection. Every allocating call first asks
 * should_fail, which counts the attempt and, when armed, decrements the countdown; in tag mode
 * only matching tags count down. At zero the call fails and injection disarms itself. The atomic
 * g_armed flag lets unarmed calls skip the plan's mutex, while arm and should_fail change the plan
 * only under it.
 */
#include "selva.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "selva_test.h"

namespace {

struct FailPlan {
  std::mutex lock;
  unsigned countdown = 0;  // 0: off
  bool by_tag = false;
  std::string tag;
};

std::atomic<long> g_live{0};
std::atomic<unsigned long> g_allocs{0};
std::atomic<bool> g_armed{false};
thread_local const char* t_callsite_tag = nullptr;

FailPlan& plan() {
  static FailPlan* p = new FailPlan;  // outlives every library's exit-time frees
  return *p;
}

bool should_fail(const char* type_tag) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (!g_armed.load(std::memory_order_acquire)) return false;
  FailPlan& p = plan();
  std::lock_guard<std::mutex> g(p.lock);
  if (p.countdown == 0) return false;
  // In tag mode other tags, and a null tag, neither fail nor advance the countdown.
  if (p.by_tag && (!type_tag || p.tag != type_tag)) return false;
  if (--p.countdown != 0) return false;
  g_armed.store(false, std::memory_order_release);
  return true;
}

void arm(const char* type_tag, unsigned nth) {
  FailPlan& p = plan();
  std::lock_guard<std::mutex> g(p.lock);
  p.countdown = nth;
  p.by_tag = type_tag != nullptr;
  p.tag = type_tag ? type_tag : "";
  g_armed.store(nth != 0, std::memory_order_release);
}

// A zero-byte request still yields a distinct block, so a caller that treats
// null as failure never mistakes success for it.
size_t at_least_one(size_t size) { return size ? size : 1; }

void* counted(void* block) {
  if (block) g_live.fetch_add(1, std::memory_order_relaxed);
  return block;
}

}  // namespace

extern "C" {

void* __selva_malloc(size_t size, const char* type_tag, const char*) {
  if (should_fail(type_tag)) return nullptr;
  return counted(std::malloc(at_least_one(size)));
}

void* __selva_calloc(size_t count, size_t size, const char* type_tag, const char*) {
  if (should_fail(type_tag)) return nullptr;
  if (count == 0 || size == 0) return counted(std::calloc(1, 1));
  // E.g. SIZE_MAX / 2 items of 4 bytes exceed SIZE_MAX / 4, so the call returns null without
  // allocating or counting a block.
  if (count > SIZE_MAX / size) return nullptr;  // count * size would wrap
  return counted(std::calloc(count, size));
}

void* __selva_realloc(void* block, size_t size, const char* type_tag, const char*) {
  if (should_fail(type_tag)) return nullptr;  // the old block stays valid, as with realloc
  void* moved = std::realloc(block, at_least_one(size));
  // Only a realloc from null creates a block; a moved or grown block replaces the old one and
  // leaves the count as it was.
  if (moved && !block) g_live.fetch_add(1, std::memory_order_relaxed);
  return moved;
}

void __selva_free(void* block, const char*) {
  if (!block) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

void selva_set_callsite_tag(const char* tag) { t_callsite_tag = tag; }

const char* selva_test_callsite_tag(void) { return t_callsite_tag; }

void selva_test_fail_nth(unsigned n) { arm(nullptr, n); }
void selva_test_fail_tag(const char* type_tag, unsigned nth) { arm(type_tag ? type_tag : "", nth); }
long selva_test_live_count(void) { return g_live.load(); }
unsigned long selva_test_alloc_count(void) { return g_allocs.load(); }

void selva_test_reset(void) {
  arm(nullptr, 0);
  g_live.store(0);
  g_allocs.store(0);
  // Clears only the calling thread's call-site tag; other threads keep theirs.
  t_callsite_tag = nullptr;
}

}  // extern "C"

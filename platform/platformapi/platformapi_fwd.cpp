/*
 * Answers the platform API's forwarding queries from process-wide values that the test-control
 * calls set and platform_test_fwd_reset restores. The scalar answers sit in separate relaxed
 * atomics. Port-map entries sit in a mutex-guarded map keyed by (slot, lpn), and the query hands
 * out pointers into that map.
 */
#include "platformapi_fwd.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "platformapi_fwd_test.h"

namespace {

// Architecture 1 is the default answer; 0 stands for a platform without the ASIC's
// diagnostic-frame matcher in its path.
constexpr uint32_t kDefaultSwitchingArchitecture = 1;

// The status and mode that forwarding-mode queries answer; the mode is written out only while this
// status is 0.
std::atomic<int> g_mode_rc{0};
std::atomic<uint32_t> g_mode{0};
std::atomic<uint32_t> g_switching{kDefaultSwitchingArchitecture};
// Counts every forwarding-mode query since the last reset, null-pointer calls included.
std::atomic<unsigned> g_mode_queries{0};
std::atomic<uint32_t> g_4k_vlan_filter{0};

// Entries live until the next reset, so the pointers handed out stay valid.
struct PortMaps {
  std::mutex lock;
  std::map<std::pair<uint32_t, uint32_t>, platform_port_map> entries;
};
// A function-local static, so the map and its mutex are built on first use, whether that comes
// from a query or a test-control call.
PortMaps& port_maps() {
  static PortMaps maps;
  return maps;
}

}  // namespace

extern "C" {

int platform_get_forwarding_mode(uint32_t* mode) {
  // Counted before the null check, so a call that fails with EINVAL still shows in
  // platform_test_forwarding_mode_queries.
  g_mode_queries.fetch_add(1, std::memory_order_relaxed);
  if (!mode) return EINVAL;
  const int rc = g_mode_rc.load(std::memory_order_relaxed);
  if (rc == 0) *mode = g_mode.load(std::memory_order_relaxed);
  return rc;
}

uint32_t platform_get_switching_architecture(void) { return g_switching.load(std::memory_order_relaxed); }

const platform_port_map* platform_get_port_map(uint32_t slot, uint32_t lpn) {
  PortMaps& maps = port_maps();
  std::lock_guard<std::mutex> hold(maps.lock);
  // std::map nodes do not move when other keys are added, so a returned pointer stays on its entry
  // until that key is erased or the map is cleared; setting the same key again changes what the
  // pointer shows.
  auto it = maps.entries.find({slot, lpn});
  return it == maps.entries.end() ? nullptr : &it->second;
}

uint32_t platform_is_4k_vlan_filter_enabled(void) { return g_4k_vlan_filter.load(std::memory_order_relaxed); }

void platform_test_set_port_map(uint32_t slot, uint32_t lpn, const platform_port_map* entry) {
  PortMaps& maps = port_maps();
  std::lock_guard<std::mutex> hold(maps.lock);
  if (entry)
    maps.entries[{slot, lpn}] = *entry;
  else
    maps.entries.erase({slot, lpn});
}

void platform_test_set_4k_vlan_filter(uint32_t value) {
  g_4k_vlan_filter.store(value, std::memory_order_relaxed);
}

void platform_test_set_forwarding_mode(int rc, uint32_t mode) {
  g_mode_rc.store(rc, std::memory_order_relaxed);
  g_mode.store(mode, std::memory_order_relaxed);
}

void platform_test_set_switching_architecture(uint32_t value) {
  g_switching.store(value, std::memory_order_relaxed);
}

unsigned platform_test_forwarding_mode_queries(void) {
  return g_mode_queries.load(std::memory_order_relaxed);
}

// Clearing the map ends the life of every port-map pointer handed out before the reset.
void platform_test_fwd_reset(void) {
  platform_test_set_forwarding_mode(0, 0);
  platform_test_set_switching_architecture(kDefaultSwitchingArchitecture);
  g_mode_queries.store(0, std::memory_order_relaxed);
  g_4k_vlan_filter.store(0, std::memory_order_relaxed);
  PortMaps& maps = port_maps();
  std::lock_guard<std::mutex> hold(maps.lock);
  maps.entries.clear();
}

}  // extern "C"

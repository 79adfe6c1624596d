/*
 * Keeps a word store keyed by the low 32 bits of an address, shared by the block and single-word
 * calls, and records replay activity for tests. Storing zero erases the key, so unset and zeroed
 * words both read 0 and the store holds only non-zero words. The mutex guards every store access;
 * the replay counters are atomics outside it.
 */
#include "cosim.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "cosim_test.h"

namespace {

// Like the simulator, the co-simulation takes the low 32 bits of an address as
// its own address and keeps only non-zero words.
struct Store {
  std::mutex lock;
  std::unordered_map<uint32_t, uint32_t> words;

  uint32_t get(uintptr_t address) {
    auto it = words.find(static_cast<uint32_t>(address));
    return it == words.end() ? 0 : it->second;
  }
  void put(uintptr_t address, uint32_t value) {
    if (value)
      words.insert_or_assign(static_cast<uint32_t>(address), value);
    else
      words.erase(static_cast<uint32_t>(address));
  }
};

Store& store() {
  // Never deleted, so the store stays usable by code that runs during static destruction.
  static Store* s = new Store;
  return *s;
}

std::atomic<unsigned> g_replays{0};
std::atomic<bool> g_post_replay{false};

}  // namespace

extern "C" {

int cosim_read(uintptr_t address, void* buffer, uint32_t words) {
  // A zero count succeeds even with a null buffer, since the buffer check comes after it.
  if (words == 0) return 0;
  if (!buffer) return -1;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  auto* out = static_cast<uint32_t*>(buffer);
  // Word i sits at address + 4*i: reading 4 words at 0x1000 looks up 0x1000, 0x1004, 0x1008 and
  // 0x100C.
  for (uint32_t i = 0; i < words; ++i) out[i] = s.get(address + 4u * i);
  return 0;
}

int cosim_write(uintptr_t address, const void* buffer, uint32_t words) {
  if (words == 0) return 0;
  if (!buffer) return -1;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  const auto* in = static_cast<const uint32_t*>(buffer);
  for (uint32_t i = 0; i < words; ++i) s.put(address + 4u * i, in[i]);
  return 0;
}

uint32_t cosim_read_word(uintptr_t address) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  return s.get(address);
}

void cosim_write_word(uintptr_t address, uint32_t value) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  s.put(address, value);
}

int cosim_replay_data(uint32_t address, uint32_t value, zem_write32_fn write32, zem_read32_fn, void*) {
  // Counts each call and forwards the word through write32 when one is given; the read hook and
  // argument are ignored.
  g_replays.fetch_add(1);
  if (write32) write32(address, value);
  return 0;
}

void cosim_post_replay_data(void) { g_post_replay.store(true); }

void cosim_test_reset(void) {
  Store& s = store();
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.words.clear();
  }
  g_replays.store(0);
  g_post_replay.store(false);
}

size_t cosim_test_word_count(void) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  return s.words.size();
}

void cosim_test_words_copy(std::vector<std::pair<uint32_t, uint32_t>>* out) {
  Store& s = store();
  {
    std::lock_guard<std::mutex> g(s.lock);
    out->assign(s.words.begin(), s.words.end());
  }
  // Sorted after the lock is released, giving ascending addresses out of the unordered map.
  std::sort(out->begin(), out->end());
}

unsigned cosim_test_replay_count(void) { return g_replays.load(); }
int cosim_test_post_replay_done(void) { return g_post_replay.load() ? 1 : 0; }

}  // extern "C"

#include "zemsim.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <unordered_map>

#define ZEMRA_NO_GTEST_HELPERS
#include "zemsim_test.h"

namespace {

struct Sim {
  // Recursive: hooks run locked and may read or write other words.
  std::recursive_mutex lock;
  std::unordered_map<uint32_t, uint32_t> words;  // only non-zero words are stored
  // Set while any hook, script or the log is active; without it an access is
  // one hash lookup.
  bool extras = false;
  std::unordered_map<uint32_t, ZemsimReadHook> read_hooks;
  std::unordered_map<uint32_t, ZemsimWriteHook> write_hooks;
  std::unordered_map<uint32_t, std::deque<uint32_t>> scripts;
  bool log_on = false;
  uint64_t log_generation = 0;  // lets a read fill its reserved log slot only if no clear came between
  std::vector<ZemsimAccess> log;
  ZemsimNameResolver resolver;
  uint64_t writes = 0;  // word writes since the last reset, for counting without a log

  void update_extras() { extras = log_on || !read_hooks.empty() || !write_hooks.empty() || !scripts.empty(); }

  uint32_t stored(uint32_t address) const {
    auto it = words.find(address);
    return it == words.end() ? 0 : it->second;
  }

  // Zero-fills of whole tables must not grow the store.
  void store(uint32_t address, uint32_t value) {
    if (value)
      words.insert_or_assign(address, value);
    else
      words.erase(address);
  }

  uint32_t scripted_or_stored(uint32_t address) {
    auto it = scripts.find(address);
    if (it == scripts.end()) return stored(address);
    uint32_t value = it->second.front();
    it->second.pop_front();
    if (it->second.empty()) {
      scripts.erase(it);
      update_extras();
    }
    return value;
  }

  uint32_t read_with_extras(uint32_t address) {
    size_t slot = log.size();
    uint64_t generation = log_generation;
    if (log_on) log.push_back({ZemsimOp::Read, address, 0});  // keeps caller order when a hook accesses too
    uint32_t value = scripted_or_stored(address);
    auto hook = read_hooks.find(address);
    if (hook != read_hooks.end()) {
      ZemsimReadHook run = hook->second;  // the hook may replace or remove itself
      value = run(address, value);
    }
    if (generation == log_generation && slot < log.size()) log[slot].value = value;
    return value;
  }

  void write_with_extras(uint32_t address, uint32_t value) {
    if (log_on) log.push_back({ZemsimOp::Write, address, value});
    auto hook = write_hooks.find(address);
    if (hook == write_hooks.end()) return store(address, value);
    ZemsimWriteHook run = hook->second;
    store(address, run(address, value, stored(address)));
  }
};

Sim& sim() {
  static Sim* s = new Sim;  // devices may still touch it from exit-time destructors
  return *s;
}

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

extern "C" {

uint32_t zem_sim_read32(uint32_t address) {
  Sim& s = sim();
  Guard g(s.lock);
  return s.extras ? s.read_with_extras(address) : s.stored(address);
}

int zem_sim_write32(uint32_t address, uint32_t value) {
  Sim& s = sim();
  Guard g(s.lock);
  ++s.writes;
  if (s.extras)
    s.write_with_extras(address, value);
  else
    s.store(address, value);
  return 0;
}

int zem_sim_walk(zem_replay_fn replay, zem_write32_fn write32, zem_read32_fn read32, void* arg) {
  if (!replay) return 0;
  std::vector<std::pair<uint32_t, uint32_t>> words;
  zemsim_test_words_copy(&words);
  // The replay runs unlocked on a snapshot: it may well write back into the simulator.
  for (const auto& [address, value] : words) {
    int rc = replay(address, value, write32, read32, arg);
    if (rc != 0) return rc;
  }
  return 0;
}

void zem_sim_cleanup(void) {
  Sim& s = sim();
  Guard g(s.lock);
  s.words.clear();
}

uint64_t zemsim_test_write_count(void) {
  Sim& s = sim();
  Guard g(s.lock);
  return s.writes;
}

void zemsim_test_reset(void) {
  Sim& s = sim();
  // Hooks are destroyed after unlocking: their captures may own anything.
  std::unordered_map<uint32_t, ZemsimReadHook> read_hooks;
  std::unordered_map<uint32_t, ZemsimWriteHook> write_hooks;
  ZemsimNameResolver resolver;
  Guard g(s.lock);
  s.words.clear();
  s.writes = 0;
  read_hooks.swap(s.read_hooks);
  write_hooks.swap(s.write_hooks);
  resolver.swap(s.resolver);
  s.scripts.clear();
  s.log.clear();
  ++s.log_generation;
  s.log_on = false;
  s.update_extras();
}

void zemsim_test_set_read_hook(uint32_t address, ZemsimReadHook hook) {
  Sim& s = sim();
  Guard g(s.lock);
  if (hook)
    s.read_hooks.insert_or_assign(address, std::move(hook));
  else
    s.read_hooks.erase(address);
  s.update_extras();
}

void zemsim_test_set_write_hook(uint32_t address, ZemsimWriteHook hook) {
  Sim& s = sim();
  Guard g(s.lock);
  if (hook)
    s.write_hooks.insert_or_assign(address, std::move(hook));
  else
    s.write_hooks.erase(address);
  s.update_extras();
}

void zemsim_test_script_reads(uint32_t address, const uint32_t* values, size_t count) {
  if (count == 0) return;
  Sim& s = sim();
  Guard g(s.lock);
  auto& script = s.scripts[address];
  script.insert(script.end(), values, values + count);
  s.update_extras();
}

void zemsim_test_log_enable(int on) {
  Sim& s = sim();
  Guard g(s.lock);
  s.log_on = on != 0;
  s.update_extras();
}

void zemsim_test_log_copy(std::vector<ZemsimAccess>* out) {
  Sim& s = sim();
  Guard g(s.lock);
  *out = s.log;
}

void zemsim_test_log_clear(void) {
  Sim& s = sim();
  Guard g(s.lock);
  s.log.clear();
  ++s.log_generation;
}

size_t zemsim_test_word_count(void) {
  Sim& s = sim();
  Guard g(s.lock);
  return s.words.size();
}

void zemsim_test_words_copy(std::vector<std::pair<uint32_t, uint32_t>>* out) {
  Sim& s = sim();
  {
    Guard g(s.lock);
    out->assign(s.words.begin(), s.words.end());
  }
  std::sort(out->begin(), out->end());
}

uint32_t zemsim_test_peek(uint32_t address) {
  Sim& s = sim();
  Guard g(s.lock);
  return s.stored(address);
}

void zemsim_test_poke(uint32_t address, uint32_t value) {
  Sim& s = sim();
  Guard g(s.lock);
  s.store(address, value);
}

void zemsim_test_set_name_resolver(ZemsimNameResolver resolver) {
  Sim& s = sim();
  Guard g(s.lock);
  s.resolver.swap(resolver);
}

void zemsim_test_address_name(uint32_t address, std::string* out) {
  ZemsimNameResolver resolver;
  {
    Sim& s = sim();
    Guard g(s.lock);
    resolver = s.resolver;
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08x", address);
  *out = hex;
  std::string name = resolver ? resolver(address) : std::string();
  if (!name.empty()) *out += " (" + name + ")";
}

}  // extern "C"

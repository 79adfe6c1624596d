/*
 * Keeps monitor variables as strings in one mutex-guarded process-wide map, with per-name counts
 * of reads and of successful writes for tests to inspect. getmonvar copies a value cut to the
 * buffer, NUL-terminates it and returns its length, or -1 (bit 15 set) on failure. setmonvar
 * splits "NAME=value" at the first '='. The queue functions touch no shared state: they link
 * caller-owned records through each record's first word.
 */
#include "pardo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "pardo_test.h"

namespace {

// As int16_t, -1 is 0xFFFF, so bit 15 is set.
constexpr int16_t kFailed = -1;  // bit 15 set

struct Store {
  std::mutex lock;
  std::map<std::string, std::string> vars;
  // calls counts every lookup that passed the argument checks, found or not; set_calls counts only
  // accepted assignments.
  std::map<std::string, unsigned> calls;
  std::map<std::string, unsigned> set_calls;
};

unsigned count_of(const std::map<std::string, unsigned>& counts, const char* name) {
  auto it = counts.find(name ? name : "");
  return it == counts.end() ? 0 : it->second;
}

Store& store() {
  // Allocated and never deleted, so the store is never destroyed at exit.
  static Store* s = new Store;
  return *s;
}

}  // namespace

extern "C" {

int16_t pardo_getmonvar(const char* name, char* buf, int size) {
  // Checked before the lock, so rejected calls are not counted.
  if (!name || !buf || size < 1) return kFailed;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  // Counted before the search, so reads of missing variables also count.
  ++s.calls[name];
  auto it = s.vars.find(name);
  if (it == s.vars.end()) return kFailed;
  // size - 1 leaves room for the NUL. Example: "0123456789" with size 5 copies "0123" and returns
  // 4.
  size_t n = std::min(it->second.size(), static_cast<size_t>(size - 1));
  // The cap keeps the returned length a non-negative int16_t.
  n = std::min<size_t>(n, INT16_MAX);
  std::memcpy(buf, it->second.data(), n);
  buf[n] = '\0';
  return static_cast<int16_t>(n);
}

int16_t pardo_setmonvar(const char* assignment) {
  // The first '=' splits, so the value may contain further '=' signs.
  const char* eq = assignment ? std::strchr(assignment, '=') : nullptr;
  // Fails when there is no '=', or when the name before it is empty, as in "=1".
  if (!eq || eq == assignment) return kFailed;
  std::string name(assignment, eq);
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  // An empty value ("X=") is stored as an empty string.
  s.vars[name] = eq + 1;
  ++s.set_calls[name];
  return 0;
}

void pardo_queue_init(pardo_queue* queue, int max) {
  if (!queue) return;
  *queue = pardo_queue{nullptr, nullptr, 0, max};
}

int pardo_m_enqueue(pardo_queue* queue, void* record) {
  // With max below 1 the queue takes nothing.
  if (!queue || !record || queue->count >= queue->max) return 0;
  *static_cast<void**>(record) = nullptr;
  if (queue->tail)
    *static_cast<void**>(queue->tail) = record;
  else
    queue->head = record;
  queue->tail = record;
  ++queue->count;
  return 1;
}

void* pardo_peekqueuehead(pardo_queue* queue) { return queue ? queue->head : nullptr; }

void pardo_test_set_monvar(const char* name, const char* value) {
  if (!name) return;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  // A null value removes the variable; the call counts stay as they are.
  if (value)
    s.vars[name] = value;
  else
    s.vars.erase(name);
}

void pardo_test_reset(void) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  s.vars.clear();
  s.calls.clear();
  s.set_calls.clear();
}

unsigned pardo_test_getmonvar_calls(const char* name) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  return count_of(s.calls, name);
}

unsigned pardo_test_setmonvar_calls(const char* name) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  return count_of(s.set_calls, name);
}

}  // extern "C"

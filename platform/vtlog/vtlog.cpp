#include "vtlog.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"

namespace {

// A long-running host would otherwise grow without bound; tests clear long before.
constexpr size_t kMaxRecords = 1u << 20;

#define VTLOG_OWN_MSGS(X) X(MSG_BACKTRACE, "backtrace #%d: %s")
VTLOG_MESSAGES(vtlog_own, VTLOG_OWN_MSGS)

struct Store {
  std::mutex lock;
  // Threads inside the store or waiting to enter it: raised before the lock is
  // taken and lowered after it is released, so a signal handler on a thread
  // that holds (or waits for) the lock sees it raised without touching the
  // lock, which that thread may not lock again.
  std::atomic<unsigned> users{0};
  std::deque<std::string> modules;  // id n is modules[n - 1]; deque keeps c_str() stable
  std::deque<VtlogRecord> records;
  std::map<std::string, int> register_failures;  // module name -> answer
  std::map<std::string, unsigned> register_calls;
};

// The store once made, for the signal-handler path, which must not make it
// (that allocates) nor wait on the guard of a local static.
std::atomic<Store*> g_made{nullptr};
// Both are read inside a signal handler, where only lock-free atomics are safe.
static_assert(std::atomic<Store*>::is_always_lock_free);
static_assert(std::atomic<unsigned>::is_always_lock_free);

Store* make_store() {
  Store* s = new Store;
  g_made.store(s, std::memory_order_release);
  return s;
}

Store& store() {
  static Store* s = make_store();  // traces may be emitted from other libraries' destructors
  return *s;
}

// Entering the store: its users count raised, then its lock taken; leaving
// it, the other way round.
void enter(Store& s) {
  s.users.fetch_add(1, std::memory_order_seq_cst);
  s.lock.lock();
}
void leave(Store& s) {
  s.lock.unlock();
  s.users.fetch_sub(1, std::memory_order_seq_cst);
}

// The store held for a scope.
class Held {
 public:
  explicit Held(Store& s) : s_(s) { enter(s_); }
  ~Held() { leave(s_); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  Store& s_;
};

thread_local int t_depth = 0;

const char* kLevelNames[] = {"ERROR", "NOTICE", "DEBUG", "REGDEBUG"};

std::string format_text(const vtlog_msg_table* table, unsigned index, va_list ap) {
  if (!table || !table->texts || index >= table->count || !table->texts[index]) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(no message %u in table %s)", index,
                  table && table->name ? table->name : "(null)");
    return buf;
  }
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, table->texts[index], copy);
  va_end(copy);
  if (n < 0) return table->texts[index];
  std::string text(static_cast<size_t>(n), '\0');
  std::vsnprintf(text.data(), text.size() + 1, table->texts[index], ap);
  return text;
}

std::string module_name_locked(Store& s, int module) {
  return module >= 1 && static_cast<size_t>(module) <= s.modules.size() ? s.modules[module - 1] : "";
}

std::string line_of(const VtlogRecord& r) {
  return "[" + r.module_name + "] " + vtlog_level_name(r.level) + (r.arg_check ? " ARG " : " ") +
         std::string(2 * r.depth, ' ') + r.text;
}

void keep(const vtlog_msg_table* table, unsigned index, int module, int level, std::string text) {
  Store& s = store();
  Held g(s);
  const bool arg_check = (level & VTLOG_ARG_CHECK) != 0;
  VtlogRecord r{table,
                table && table->name ? table->name : "",
                index,
                module,
                module_name_locked(s, module),
                level & ~VTLOG_ARG_CHECK,
                std::move(text),
                t_depth,
                arg_check};
  if (std::getenv("VTLOG_STDERR")) std::fprintf(stderr, "%s\n", line_of(r).c_str());
  if (s.records.size() == kMaxRecords) s.records.pop_front();
  s.records.push_back(std::move(r));
}

bool matches(const VtlogRecord& r, int level, std::string_view text) {
  return (level == VTLOG_ANY || r.level == level) && r.text.find(text) != std::string::npos;
}

// write(2) until every byte is out; only async-signal-safe calls. A failed
// write ends the attempt: the caller is a dying process with nowhere better to say so.
void write_all(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

void write_text(int fd, const char* text) { write_all(fd, text, std::strlen(text)); }

// Oldest of the last `count` error records (end() when there are none).
std::deque<VtlogRecord>::const_iterator last_errors(const std::deque<VtlogRecord>& records, unsigned count) {
  auto first = records.end();
  for (auto it = records.rbegin(); count > 0 && it != records.rend(); ++it) {
    if (it->level != VTLOG_ERROR) continue;
    first = std::prev(it.base());
    --count;
  }
  return first;
}

}  // namespace

extern "C" {

int vtlog_register_module(const char* name) {
  Store& s = store();
  Held g(s);
  std::string key = name ? name : "";
  for (size_t i = 0; i < s.modules.size(); ++i)
    if (s.modules[i] == key) return static_cast<int>(i + 1);
  s.modules.push_back(key);
  return static_cast<int>(s.modules.size());
}

int vtlog_module_register(uint16_t* id, const char* name, void*, void*, void*) {
  if (!id || !name) return -1;
  {
    Store& s = store();
    Held g(s);
    ++s.register_calls[name];
    auto failure = s.register_failures.find(name);
    if (failure != s.register_failures.end() && failure->second != 0) return failure->second;
  }
  *id = static_cast<uint16_t>(vtlog_register_module(name));
  return 0;
}

void vtlog_test_fail_module_register(const char* name, int rc) {
  Store& s = store();
  Held g(s);
  if (!name)
    s.register_failures.clear();
  else
    s.register_failures[name] = rc;
}

unsigned vtlog_test_module_register_calls(const char* name) {
  Store& s = store();
  Held g(s);
  auto it = s.register_calls.find(name ? name : "");
  return it == s.register_calls.end() ? 0 : it->second;
}

void vtlog_vemit(const vtlog_msg_table* table, unsigned index, int module, int level, va_list ap) {
  keep(table, index, module, level, format_text(table, index, ap));
}

void vtlog_emit(const vtlog_msg_table* table, unsigned index, int module, int level, ...) {
  va_list ap;
  va_start(ap, level);
  vtlog_vemit(table, index, module, level, ap);
  va_end(ap);
}

void vtlog_scope_enter(void) { ++t_depth; }

void vtlog_scope_exit(void) {
  if (t_depth > 0) --t_depth;  // an unmatched exit must not indent later records backwards
}

void vtlog_backtrace(int module) {
  void* frames[64];
  int n = backtrace(frames, 64);
  char** names = backtrace_symbols(frames, n);
  for (int i = 0; i < n; ++i)
    vtlog_emit(&vtlog_own, MSG_BACKTRACE, module, VTLOG_ERROR, i, names ? names[i] : "?");
  std::free(names);
}

void vtlog_capture_copy(std::vector<VtlogRecord>* out) {
  Store& s = store();
  Held g(s);
  out->assign(s.records.begin(), s.records.end());
}

size_t vtlog_capture_count(int level, const char* text, size_t text_len) {
  std::string_view needle(text ? text : "", text ? text_len : 0);
  Store& s = store();
  Held g(s);
  size_t n = 0;
  for (const VtlogRecord& r : s.records) n += matches(r, level, needle);
  return n;
}

void vtlog_capture_dump(std::string* out) {
  Store& s = store();
  Held g(s);
  out->clear();
  for (const VtlogRecord& r : s.records) *out += line_of(r) + "\n";
}

void vtlog_capture_clear(void) {
  Store& s = store();
  Held g(s);
  s.records.clear();
}

const char* vtlog_module_name(int module) {
  Store& s = store();
  Held g(s);
  return module >= 1 && static_cast<size_t>(module) <= s.modules.size() ? s.modules[module - 1].c_str()
                                                                        : nullptr;
}

int vtlog_write_last_errors(int fd, unsigned count, const char* header, const char* line_prefix) {
  Store* s = g_made.load(std::memory_order_acquire);
  if (!s) {  // no record was ever kept
    write_text(fd, header ? header : "");
    return 0;
  }
  // Never wait, and never try the lock while the thread this runs on holds it
  // (stopped in the middle of keeping a record): the users count says so first.
  // With it at zero this thread holds nothing, and the lock is only tried: a
  // thread that entered since keeps it, and the answer is busy.
  if (s->users.load(std::memory_order_seq_cst) != 0 || !s->lock.try_lock()) return -1;
  write_text(fd, header ? header : "");
  int written = 0;
  for (auto it = last_errors(s->records, count); it != s->records.end(); ++it) {
    if (it->level != VTLOG_ERROR) continue;
    write_text(fd, line_prefix ? line_prefix : "");
    write_all(fd, it->text.data(), it->text.size());
    write_all(fd, "\n", 1);
    ++written;
  }
  s->lock.unlock();
  return written;
}

void vtlog_test_hold_store(int hold) {
  if (hold)
    enter(store());
  else
    leave(store());
}

void vtlog_test_count_user(int count) {
  if (count)
    store().users.fetch_add(1, std::memory_order_seq_cst);
  else
    store().users.fetch_sub(1, std::memory_order_seq_cst);
}

const char* vtlog_level_name(int level) { return level >= 0 && level < 4 ? kLevelNames[level] : "?"; }

}  // extern "C"

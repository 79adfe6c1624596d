// The wrapped operations and the fault table behind kel_fault.h.
#include "kel_fault.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kel_api.h"

namespace kelfault {
namespace {

// An armed fault; g_faults keeps them in arming order, and intercept honours the first one that
// fires for a call.
struct armed {
  std::string op;  // empty: any operation
  u16 reg_id;
  unsigned remaining;  // calls to let through before failing; ~0u after a one-shot fault fired
  bool always;
  tev_status status;
};

// Calls counted per exact pair of exported name and register id, so a wildcard query in calls sums
// over several of these.
struct call_count {
  std::string op;
  u16 reg_id;
  unsigned n;
};

// Guards every table below; each accessor holds it only for its own step, never across a forwarded
// call.
std::mutex g_mutex;
std::vector<armed> g_faults;
std::vector<call_count> g_calls;
std::vector<entry_write> g_writes;
// Changed answers keyed by register id; a register absent from a map gets the real operation's
// answer.
std::map<u16, u32> g_entries;
std::map<u16, u32> g_sizes;
// Unset means asic_get_num_cores is forwarded; set holds the core count and the status to return.
std::optional<std::pair<u8, tev_status>> g_cores;
std::map<std::pair<u16, u16>, u8> g_field_widths;

// A wanted empty name or a wanted register 0 matches anything, e.g. want "" with want_reg 7
// matches every operation on register 7 but nothing on register 8.
bool matches(const std::string& want, u16 want_reg, const char* op, u16 reg_id) {
  return (want.empty() || want == op) && (want_reg == 0 || want_reg == reg_id);
}

}  // namespace

void fail_nth(const char* op, u16 reg_id, unsigned nth, tev_status status) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // nth 1 and nth 0 both arm remaining 0, so the next matching call fails; nth 3 lets two matching
  // calls through first.
  g_faults.push_back({op ? op : "", reg_id, nth ? nth - 1 : 0, false, status});
}

void fail_always(const char* op, u16 reg_id, tev_status status) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_faults.push_back({op ? op : "", reg_id, 0, true, status});
}

void reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_faults.clear();
  g_calls.clear();
  g_writes.clear();
  g_entries.clear();
  g_sizes.clear();
  g_cores.reset();
  g_field_widths.clear();
}

std::vector<entry_write> writes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_writes;
}
std::vector<u16> written_regs() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<u16> out;
  for (const entry_write& w : g_writes) out.push_back(w.reg);
  return out;
}
void set_entries(u16 reg, u32 n) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_entries[reg] = n;
}
void set_size(u16 reg, u32 bytes) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sizes[reg] = bytes;
}
void set_cores(u8 n, tev_status status) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_cores = {n, status};
}

void set_field_width(u16 reg, u16 field_index, u8 width) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_field_widths[{reg, field_index}] = width;
}

void record_write(const entry_write& w) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_writes.push_back(w);
}
// Copies the answer out under the lock; an u8 width comes back widened to u32.
template <typename Map>
std::optional<u32> changed_answer(const Map& answers, const typename Map::key_type& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = answers.find(key);
  if (it == answers.end()) return std::nullopt;
  return it->second;
}

// A null op counts every wrapped operation and the default register 0 every register, so
// calls(nullptr) is the total of all counted calls.
unsigned calls(const char* op, u16 reg_id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  unsigned n = 0;
  for (const auto& c : g_calls)
    if (matches(op ? op : "", reg_id, c.op.c_str(), c.reg_id)) n += c.n;
  return n;
}

// Counts the call and answers whether it must fail, with which status.
bool intercept(const char* op, u16 reg_id, tev_status* status) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The call is counted before any fault is looked at, so failed calls show in calls() too.
  bool counted = false;
  for (auto& c : g_calls) {
    if (c.op == op && c.reg_id == reg_id) {
      ++c.n;
      counted = true;
      break;
    }
  }
  if (!counted) g_calls.push_back({op, reg_id, 1});
  // Scanned in arming order: a one-shot fault still counting down takes the call off its count and
  // lets the scan go on, so a later fault may fail this same call.
  for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
    if (!matches(it->op, it->reg_id, op, reg_id)) continue;
    // An always fault stays armed and ends the scan, so one-shot faults armed after it never see a
    // matching call.
    if (it->always) {
      *status = it->status;
      return true;
    }
    if (it->remaining > 0) {
      --it->remaining;
      continue;
    }
    *status = it->status;
    // A fired one-shot fault is removed; returning at once keeps the erased iterator from being
    // used.
    g_faults.erase(it);
    return true;
  }
  return false;
}

}  // namespace kelfault

// Declared here because the name lookup below is the only access-layer call the printer makes.
extern "C" tev_status asic_reg_get_reg_name(u32 asic, u16 reg_id, const char** name);

std::ostream& kelfault::operator<<(std::ostream& os, const kelfault::entry_write& w) {
  const char* name = nullptr;
  // Asks device 0 for the name; a failed or null answer prints "?" rather than failing the test
  // message.
  if (asic_reg_get_reg_name(0, w.reg, &name) != ERR_ASIC_SW_OK || !name) name = "?";
  // The u8 coordinates are widened so the stream prints numbers rather than characters.
  return os << name << "(" << w.reg << ") core " << unsigned{w.core} << " tla " << unsigned{w.tla} << " inst "
            << w.inst << " entry " << w.entry;
}

// One wrapper per operation: ret name(params) with the register id at reg.
#define KEL_FAULT_WRAP(name, reg, params, args)                    \
  extern "C" tev_status __real_##name params;                      \
  extern "C" tev_status __wrap_##name params {                     \
    tev_status failed = 0;                                         \
    if (kelfault::intercept(#name, (reg), &failed)) return failed; \
    return __real_##name args;                                     \
  }

// Parameter list and matching argument list of the whole-entry operations, in the same order, so a
// wrapper forwards exactly what it got.
#define C6 u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id
#define A6 asic, core, tla, inst, entry, reg_id

// Raw accesses below pass register 0, so they are counted under 0 and only faults armed for any
// register hit them.
KEL_FAULT_WRAP(asic_reg_read, reg_id, (C6, void* b), (A6, b))
extern "C" tev_status __real_asic_reg_write(C6, const void* b);
extern "C" tev_status __wrap_asic_reg_write(C6, const void* b) {
  // Recorded before the fault check, so a write that an armed fault fails still appears in
  // writes().
  kelfault::record_write({reg_id, core, tla, inst, entry});
  tev_status failed = 0;
  if (kelfault::intercept("asic_reg_write", reg_id, &failed)) return failed;
  return __real_asic_reg_write(A6, b);
}
KEL_FAULT_WRAP(asic_reg_write_all, reg_id, (C6, const void* b), (A6, b))
KEL_FAULT_WRAP(asic_reg_clear_all, reg_id, (C6), (A6))
KEL_FAULT_WRAP(asic_reg_get_addr, reg_id, (C6, u32* a), (A6, a))
KEL_FAULT_WRAP(asic_reg_field_get, reg_id,
               (u32 asic, u16 reg_id, u16 fi, u32 fid, u32 sz, void* v, const u32* img),
               (asic, reg_id, fi, fid, sz, v, img))
KEL_FAULT_WRAP(asic_reg_field_set, reg_id,
               (u32 asic, u16 reg_id, u16 fi, u32 fid, u32 sz, const void* v, u32* img),
               (asic, reg_id, fi, fid, sz, v, img))
KEL_FAULT_WRAP(asic_reg_field_read, reg_id, (C6, u16 fi, u32 fid, u32 sz, void* v), (A6, fi, fid, sz, v))
KEL_FAULT_WRAP(asic_reg_field_write, reg_id, (C6, u16 fi, u32 fid, u32 sz, const void* v),
               (A6, fi, fid, sz, v))
KEL_FAULT_WRAP(asic_read_raw, 0, (u32 asic, u32 a, u32* v), (asic, a, v))
KEL_FAULT_WRAP(asic_write_raw, 0, (u32 asic, u32 a, u32 v), (asic, a, v))
extern "C" tev_status __real_asic_get_reg_num_entries(u32 asic, u16 reg_id, u32* n);
extern "C" tev_status __wrap_asic_get_reg_num_entries(u32 asic, u16 reg_id, u32* n) {
  tev_status failed = 0;
  if (kelfault::intercept("asic_get_reg_num_entries", reg_id, &failed)) return failed;
  // A fault armed here still wins over a changed answer; a changed answer skips the real query
  // altogether.
  if (auto answer = kelfault::changed_answer(kelfault::g_entries, reg_id)) {
    *n = *answer;
    return ERR_ASIC_SW_OK;
  }
  return __real_asic_get_reg_num_entries(asic, reg_id, n);
}
KEL_FAULT_WRAP(asic_get_tla_num_inst, reg_id, (u32 asic, u16 reg_id, u16* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_get_reg_num_inst, reg_id, (u32 asic, u16 reg_id, u16* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_reg_get_num_cores, reg_id, (u32 asic, u16 reg_id, u8* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_resource_get_total_size, reg_id, (u32 asic, u16 reg_id, u32* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_resource_get_total_entries, reg_id, (u32 asic, u16 reg_id, u32* n), (asic, reg_id, n))

// Queries whose answers a test can change.
extern "C" tev_status __real_asic_reg_field_get_size(u32 asic, u16 reg_id, u16 fi, u32 fid, u8* width);
extern "C" tev_status __wrap_asic_reg_field_get_size(u32 asic, u16 reg_id, u16 fi, u32 fid, u8* width) {
  tev_status failed = 0;
  if (kelfault::intercept("asic_reg_field_get_size", reg_id, &failed)) return failed;
  if (auto answer = kelfault::changed_answer(kelfault::g_field_widths, {reg_id, fi})) {
    // The null check is made only on the changed-answer path; otherwise the real operation handles
    // a null width.
    if (!width) return ERR_ASIC_SW_NULL_PARAM;
    *width = static_cast<u8>(*answer);
    return ERR_ASIC_SW_OK;
  }
  return __real_asic_reg_field_get_size(asic, reg_id, fi, fid, width);
}
extern "C" u32 __real_asic_reg_get_size(u32 asic, u16 reg_id);
// Returns a size, not a status, so no fault can be armed for it and its calls are not counted.
extern "C" u32 __wrap_asic_reg_get_size(u32 asic, u16 reg_id) {
  if (auto answer = kelfault::changed_answer(kelfault::g_sizes, reg_id)) return *answer;
  return __real_asic_reg_get_size(asic, reg_id);
}

extern "C" tev_status __real_asic_get_num_cores(u32 asic, u8* n);
extern "C" tev_status __wrap_asic_get_num_cores(u32 asic, u8* n) {
  // The setting is copied under the lock, so the real query is called without holding it.
  std::optional<std::pair<u8, tev_status>> cores;
  {
    std::lock_guard<std::mutex> lock(kelfault::g_mutex);
    cores = kelfault::g_cores;
  }
  if (!cores) return __real_asic_get_num_cores(asic, n);
  // The core count is written only with an OK status; a changed failing status leaves *n
  // untouched.
  if (cores->second == ERR_ASIC_SW_OK) *n = cores->first;
  return cores->second;
}

// The wrapped operations and the fault table behind kel_fault.h.
#include "kel_fault.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kel_api.h"

namespace kelfault {
namespace {

struct armed {
  std::string op;  // empty: any operation
  u16 reg_id;
  unsigned remaining;  // calls to let through before failing; ~0u after a one-shot fault fired
  bool always;
  tev_status status;
};

struct call_count {
  std::string op;
  u16 reg_id;
  unsigned n;
};

std::mutex g_mutex;
std::vector<armed> g_faults;
std::vector<call_count> g_calls;

bool matches(const std::string& want, u16 want_reg, const char* op, u16 reg_id) {
  return (want.empty() || want == op) && (want_reg == 0 || want_reg == reg_id);
}

}  // namespace

void fail_nth(const char* op, u16 reg_id, unsigned nth, tev_status status) {
  std::lock_guard<std::mutex> lock(g_mutex);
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
}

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
  bool counted = false;
  for (auto& c : g_calls) {
    if (c.op == op && c.reg_id == reg_id) {
      ++c.n;
      counted = true;
      break;
    }
  }
  if (!counted) g_calls.push_back({op, reg_id, 1});
  for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
    if (!matches(it->op, it->reg_id, op, reg_id)) continue;
    if (it->always) {
      *status = it->status;
      return true;
    }
    if (it->remaining > 0) {
      --it->remaining;
      continue;
    }
    *status = it->status;
    g_faults.erase(it);
    return true;
  }
  return false;
}

}  // namespace kelfault

// One wrapper per operation: ret name(params) with the register id at reg.
#define KEL_FAULT_WRAP(name, reg, params, args)             \
  extern "C" tev_status __real_##name params;               \
  extern "C" tev_status __wrap_##name params {              \
    tev_status failed = 0;                                  \
    if (kelfault::intercept(#name, (reg), &failed)) return failed; \
    return __real_##name args;                              \
  }

#define C6 u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id
#define A6 asic, core, tla, inst, entry, reg_id

KEL_FAULT_WRAP(asic_reg_read, reg_id, (C6, void* b), (A6, b))
KEL_FAULT_WRAP(asic_reg_write, reg_id, (C6, const void* b), (A6, b))
KEL_FAULT_WRAP(asic_reg_write_all, reg_id, (C6, const void* b), (A6, b))
KEL_FAULT_WRAP(asic_reg_clear_all, reg_id, (C6), (A6))
KEL_FAULT_WRAP(asic_reg_get_addr, reg_id, (C6, u32* a), (A6, a))
KEL_FAULT_WRAP(asic_reg_field_get, reg_id, (u32 asic, u16 reg_id, u16 fi, u32 fid, u32 sz, void* v, const u32* img),
               (asic, reg_id, fi, fid, sz, v, img))
KEL_FAULT_WRAP(asic_reg_field_set, reg_id, (u32 asic, u16 reg_id, u16 fi, u32 fid, u32 sz, const void* v, u32* img),
               (asic, reg_id, fi, fid, sz, v, img))
KEL_FAULT_WRAP(asic_reg_field_read, reg_id, (C6, u16 fi, u32 fid, u32 sz, void* v), (A6, fi, fid, sz, v))
KEL_FAULT_WRAP(asic_reg_field_write, reg_id, (C6, u16 fi, u32 fid, u32 sz, const void* v), (A6, fi, fid, sz, v))
KEL_FAULT_WRAP(asic_read_raw, 0, (u32 asic, u32 a, u32* v), (asic, a, v))
KEL_FAULT_WRAP(asic_write_raw, 0, (u32 asic, u32 a, u32 v), (asic, a, v))
KEL_FAULT_WRAP(asic_get_reg_num_entries, reg_id, (u32 asic, u16 reg_id, u32* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_get_tla_num_inst, reg_id, (u32 asic, u16 reg_id, u16* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_get_reg_num_inst, reg_id, (u32 asic, u16 reg_id, u16* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_reg_get_num_cores, reg_id, (u32 asic, u16 reg_id, u8* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_resource_get_total_size, reg_id, (u32 asic, u16 reg_id, u32* n), (asic, reg_id, n))
KEL_FAULT_WRAP(asic_resource_get_total_entries, reg_id, (u32 asic, u16 reg_id, u32* n), (asic, reg_id, n))

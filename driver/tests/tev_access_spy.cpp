/*
 * Link-time wrappers around four access-layer functions let tests see and steer the driver's
 * register access. The write wrapper appends each whole-entry write to a log and then forwards it.
 * The three query wrappers answer from values a test set through set_entries, set_size and
 * set_cores, and forward any query that has no such value. All of this state lives in file-scope
 * globals shared across tests until reset() clears it.
 */
#include "tev_access_spy.h"

#include <map>
#include <optional>

#include "kel_api.h"
#include "kel_regdb.h"
#include "regdb_ids.h"

extern "C" {
tev_status __real_asic_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                 const void* buffer);
tev_status __real_asic_get_reg_num_entries(u32 asic, u16 reg_id, u32* n);
u32 __real_asic_reg_get_size(u32 asic, u16 reg_id);
tev_status __real_asic_get_num_cores(u32 asic, u8* n);
}

namespace spy {
namespace {

std::vector<entry_write> g_writes;
// Overrides keyed by register id; a later set_ call for the same register replaces the earlier
// answer.
std::map<u16, u32> g_entries;
std::map<u16, u32> g_sizes;
// Core count and status, set and answered together.
std::optional<std::pair<u8, tev_status>> g_cores;

}  // namespace

void reset() {
  g_writes.clear();
  g_entries.clear();
  g_sizes.clear();
  g_cores.reset();
}
std::vector<entry_write> writes() { return g_writes; }
std::vector<u16> written_regs() {
  std::vector<u16> out;
  for (const entry_write& w : g_writes) out.push_back(w.reg);
  return out;
}
void set_entries(u16 reg, u32 n) { g_entries[reg] = n; }
void set_size(u16 reg, u32 bytes) { g_sizes[reg] = bytes; }
void set_cores(u8 n, tev_status status) { g_cores = {n, status}; }

}  // namespace spy

std::ostream& operator<<(std::ostream& os, const spy::entry_write& w) {
  // Ids at or past REG_ID_END, or with no database entry, print as "?".
  const reg_desc* r = w.reg < REG_ID_END ? reg_list[w.reg] : nullptr;
  return os << (r ? r->name : "?") << "(" << w.reg << ") core " << unsigned{w.core} << " tla "
            << unsigned{w.tla} << " inst " << w.inst << " entry " << w.entry;
}

extern "C" {

tev_status __wrap_asic_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                 const void* buffer) {
  // Logged before forwarding, so a write the real layer rejects still shows up in the log.
  spy::g_writes.push_back({reg_id, core, tla, inst, entry});
  return __real_asic_reg_write(asic, core, tla, inst, entry, reg_id, buffer);
}

tev_status __wrap_asic_get_reg_num_entries(u32 asic, u16 reg_id, u32* n) {
  auto it = spy::g_entries.find(reg_id);
  if (it == spy::g_entries.end()) return __real_asic_get_reg_num_entries(asic, reg_id, n);
  *n = it->second;
  return ERR_ASIC_SW_OK;
}

u32 __wrap_asic_reg_get_size(u32 asic, u16 reg_id) {
  auto it = spy::g_sizes.find(reg_id);
  return it == spy::g_sizes.end() ? __real_asic_reg_get_size(asic, reg_id) : it->second;
}

tev_status __wrap_asic_get_num_cores(u32 asic, u8* n) {
  if (!spy::g_cores) return __real_asic_get_num_cores(asic, n);
  // The count is written only with an OK status, so a failing answer leaves *n as the caller had
  // it.
  if (spy::g_cores->second == ERR_ASIC_SW_OK) *n = spy::g_cores->first;
  return spy::g_cores->second;
}

}  // extern "C"

// This program's NIF and SIF SerDes windows over pellan register spaces.
#include "pellan_windows.h"

#include "tev/ports.h"
#include "tev/stacking.h"

namespace pellanwin {
namespace {

// Word store per (module, quad, offset), queued read failures taken from the back, read hooks, the
// access log and the last address word latched for each module, with 0 for NIF and 1 for SIF.
struct state {
  std::map<key, u32> space;
  std::map<key, std::vector<u32>> failing;
  std::map<key, std::function<u32(u32)>> hooks;
  std::vector<access> log;
  u32 latched[2] = {0, 0};
};
state g;

// Splits the latched address word: bits 15–16 give the quad and bits 0–14 the offset. For example,
// 0xBBA6 gives quad 1, offset 0x3BA6.
key slot(u32 module) { return {module, (g.latched[module] >> 15) & 3, g.latched[module] & 0x7FFF}; }

tev_status write_data(u32 module, u32 value) {
  const key k = slot(module);
  g.space[k] = value;
  g.log.push_back({true, module, std::get<1>(k), std::get<2>(k), value});
  return ERR_ASIC_SW_OK;
}

tev_status read_data(u32 module, u32* out) {
  const key k = slot(module);
  // operator[] creates an empty queue on first use, so registers with no failures just fall
  // through.
  std::vector<u32>& fails = g.failing[k];
  if (!fails.empty()) {
    // A failed read returns its status without setting *out or adding a log entry.
    const u32 status = fails.back();
    fails.pop_back();
    return status;
  }
  u32 v = g.space[k];
  // The hook changes only the value returned; the stored word stays as it was.
  if (auto h = g.hooks.find(k); h != g.hooks.end()) v = h->second(v);
  g.log.push_back({false, module, std::get<1>(k), std::get<2>(k), v});
  *out = v;
  return ERR_ASIC_SW_OK;
}

}  // namespace

// Also zeroes both latched address words.
void clear() { g = state{}; }
u32 peek(u32 module, u32 quad, u32 offset) { return g.space[{module, quad, offset}]; }
void poke(u32 module, u32 quad, u32 offset, u32 value) { g.space[{module, quad, offset}] = value; }
const std::vector<access>& accesses() { return g.log; }
std::vector<access> writes() {
  std::vector<access> out;
  for (const access& a : g.log)
    if (a.write) out.push_back(a);
  return out;
}
void fail_reads(u32 module, u32 quad, u32 offset, u32 status, unsigned count) {
  g.failing[{module, quad, offset}].assign(count, status);
}
void on_read(u32 module, u32 quad, u32 offset, std::function<u32(u32)> hook) {
  g.hooks[{module, quad, offset}] = std::move(hook);
}

}  // namespace pellanwin

extern "C" {
tev_status tev_write_NifSerdesAccAddrReg(u32, u32, u32 word) {
  // Only latches the address; the next data access to the control register uses it, so the address
  // must be written first.
  pellanwin::g.latched[0] = word;
  return ERR_ASIC_SW_OK;
}
tev_status tev_write_NifSerdesAccCtlReg(u32, u32, u32 word) { return pellanwin::write_data(0, word); }
tev_status tev_read_NifSerdesAccCtlReg(u32, u32, u32* out) { return pellanwin::read_data(0, out); }
tev_status tev_write_SifSerdesAccAddrReg(u32, u32, u32 word) {
  pellanwin::g.latched[1] = word;
  return ERR_ASIC_SW_OK;
}
tev_status tev_write_SifSerdesAccCtlReg(u32, u32, u32 word) { return pellanwin::write_data(1, word); }
tev_status tev_read_SifSerdesAccCtlReg(u32, u32, u32* out) { return pellanwin::read_data(1, out); }
}

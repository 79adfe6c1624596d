// The host's NRU port drains (see nru_drain.h).
#include "nru_drain.h"

#include "scripted.h"

namespace nru_host {
namespace {

// The recorder is created on first use and never deleted, so calls made late in the process, even
// from static destructors, still find it alive.
host::scripted<call, answer, op>& g_host() {
  static host::scripted<call, answer, op>* s = new host::scripted<call, answer, op>;
  return *s;
}

// Answers queue per operation, so an answer scripted for the mode query is never taken by a drain,
// and the other way round.
answer take(const call& c) { return g_host().take(c.what, c); }

}  // namespace

void script(op what, answer a) { g_host().script(what, a); }
std::vector<call> calls() { return g_host().calls(); }
void reset() { g_host().reset(); }

}  // namespace nru_host

extern "C" {

tev_status tev_nru_is_kvrn_mode(u32 asic, u32 core, u32 mac, u32* kvrn) {
  // The mode query records context 0; a null kvrn pointer still records the call and returns the
  // scripted status.
  const nru_host::answer a = nru_host::take({nru_host::op::is_kvrn_mode, asic, core, mac, 0});
  if (kvrn) *kvrn = a.kvrn;
  return a.status;
}

tev_status tev_nru_epf_fifo_force_drain_enable_kvrn_port(u32 asic, u32 core, u32 mac, u32 context) {
  return nru_host::take({nru_host::op::drain_kvrn_port, asic, core, mac, context}).status;
}

tev_status tev_nru_epf_fifo_force_drain_enable_ge_port(u32 asic, u32 core, u32 mac, u32 context) {
  return nru_host::take({nru_host::op::drain_ge_port, asic, core, mac, context}).status;
}

}  // extern "C"

// The host's NRU port drains (see nru_drain.h).
#include "nru_drain.h"

#include <deque>
#include <mutex>

namespace nru_host {
namespace {

std::mutex g_mutex;
std::vector<call> g_calls;
std::deque<answer> g_answers[3];

answer take(const call& c) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.push_back(c);
  std::deque<answer>& queue = g_answers[static_cast<u8>(c.what)];
  if (queue.empty()) return answer{};
  const answer a = queue.front();
  queue.pop_front();
  return a;
}

}  // namespace

void script(op what, answer a) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_answers[static_cast<u8>(what)].push_back(a);
}

std::vector<call> calls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_calls;
}

void reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.clear();
  for (std::deque<answer>& queue : g_answers) queue.clear();
}

}  // namespace nru_host

extern "C" {

tev_status tev_nru_is_kvrn_mode(u32 asic, u32 core, u32 mac, u32* kvrn) {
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

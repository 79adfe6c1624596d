// The host's stacking FEC objects and stack-interface functions (see sif_fec.h).
#include "sif_fec.h"

#include <map>
#include <mutex>

#include "scripted.h"

namespace fec_host {
namespace {

// With every bit set, both nibbles are set, so by default each east and west lane reads as linked.
constexpr u8 kAllLinked = 0xFF;
// Bits 0 and 1 are set, so east and west both read ready by default.
constexpr u8 kBothReady = 3;

// One mutex guards all of this. link and ready are keyed by FEC index, failing by command code.
struct fec_state {
  std::mutex mutex;
  std::map<u32, u8> link, ready;
  std::map<u32, std::vector<u32>> failing;  // per code, statuses to answer
  std::vector<command_call> commands;
  std::vector<dev_port_fec_cfg> configs;
};
// Created on first use and never deleted, like the recorder below.
fec_state& g_fec() {
  static fec_state* s = new fec_state;
  return *s;
}
host::scripted<call, answer, op>& g_host() {
  static host::scripted<call, answer, op>* s = new host::scripted<call, answer, op>;
  return *s;
}

// An index with no answer set gets the default, so tests set only the FECs that should differ.
u8 answer_of(const std::map<u32, u8>& answers, u32 index, u8 otherwise) {
  auto it = answers.find(index);
  return it == answers.end() ? otherwise : it->second;
}

// The caller must hold s.mutex. Statuses come off the queue front first, and an empty queue
// answers DEV_PORT_OK; operator[] adds an empty queue for a new code.
u32 take_failure(fec_state& s, u32 code) {
  std::vector<u32>& queue = s.failing[code];
  if (queue.empty()) return DEV_PORT_OK;
  const u32 st = queue.front();
  queue.erase(queue.begin());
  return st;
}

// The reset commands pass their value as a u32 that input points at; a null input gives 0.
u32 word_of(const void* in) { return in ? *static_cast<const u32*>(in) : 0; }

}  // namespace

void set_link(u32 index, u8 link) {
  std::lock_guard<std::mutex> lock(g_fec().mutex);
  g_fec().link[index] = link;
}
void set_ready(u32 index, u8 ready) {
  std::lock_guard<std::mutex> lock(g_fec().mutex);
  g_fec().ready[index] = ready;
}
void fail_next(u32 code, u32 status) {
  std::lock_guard<std::mutex> lock(g_fec().mutex);
  g_fec().failing[code].push_back(status);
}
std::vector<command_call> commands() {
  std::lock_guard<std::mutex> lock(g_fec().mutex);
  return g_fec().commands;
}
std::vector<dev_port_fec_cfg> configs() {
  std::lock_guard<std::mutex> lock(g_fec().mutex);
  return g_fec().configs;
}
void script(op what, answer a) { g_host().script(what, a); }
std::vector<call> calls() { return g_host().calls(); }

void reset() {
  g_host().reset();
  fec_state& s = g_fec();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.link.clear();
  s.ready.clear();
  s.failing.clear();
  s.commands.clear();
  s.configs.clear();
}

// The FEC index lives in the object's first identity word.
u32 init(void* obj, const void* cfg) {
  // The index is stamped into ident[0] because later commands carry no config and need it to find
  // their FEC's answers.
  if (!obj || !cfg) return DEV_PORT_BAD_ARGUMENT;
  const auto& c = *static_cast<const dev_port_fec_cfg*>(cfg);
  static_cast<dev_port_obj*>(obj)->ident[0] = c.index;
  std::lock_guard<std::mutex> lock(g_fec().mutex);
  g_fec().configs.push_back(c);
  return DEV_PORT_OK;
}

u32 command(void* obj, dev_port_cmd_req* req) {
  if (!obj || !req) return DEV_PORT_BAD_ARGUMENT;
  const u32 index = static_cast<dev_port_obj*>(obj)->ident[0];
  fec_state& s = g_fec();
  std::lock_guard<std::mutex> lock(s.mutex);
  u32 value = 0;
  switch (req->code) {
    case DEV_PORT_CMD_FEC_LINK:
      value = answer_of(s.link, index, kAllLinked);
      break;
    case DEV_PORT_CMD_FEC_READY:
      value = answer_of(s.ready, index, kBothReady);
      break;
    case DEV_PORT_CMD_FEC_RX_SOFT_RESET_EAST:
    case DEV_PORT_CMD_FEC_RX_SOFT_RESET_WEST:
      value = word_of(req->input);
      break;
    default:
      break;
  }
  // The link and ready queries write their answer through req->input, so a null input is rejected
  // before anything is recorded.
  const bool query = req->code == DEV_PORT_CMD_FEC_LINK || req->code == DEV_PORT_CMD_FEC_READY;
  if (query && !req->input) return DEV_PORT_BAD_ARGUMENT;
  // The command is recorded before the failure is taken, so a failed command still appears in
  // commands() with the value it would have answered.
  s.commands.push_back({index, req->code, value});
  const u32 st = take_failure(s, req->code);
  // For example, after fail_next(DEV_PORT_CMD_FEC_READY, 5), a ready query on FEC 2 with nothing
  // set records {2, code, 3}, returns 5 and leaves the caller's word unchanged.
  if (query && st == DEV_PORT_OK) *static_cast<u32*>(req->input) = value;
  return st;
}

}  // namespace fec_host

extern "C" {

// The unnamed second argument is ignored; the call records (asic, west, enable).
tev_status tev_intr_sif_link_status_set(u32 asic, u32, u32 west, u32 enable) {
  return fec_host::g_host()
      .take(fec_host::op::link_status_set, {fec_host::op::link_status_set, asic, west, enable})
      .status;
}

// The unnamed second argument is ignored. The count is written only when the status is 0, so a
// failing read leaves *count unchanged.
tev_status tev_sif_fec_get_uncorr_cnt(u32 asic, u32, u8 fec, u8 direction, u32* count) {
  const fec_host::answer a = fec_host::g_host().take(fec_host::op::get_uncorr_cnt,
                                                     {fec_host::op::get_uncorr_cnt, asic, fec, direction});
  if (count && a.status == 0) *count = a.count;
  return a.status;
}

// The count pointer is never read or written; only the status comes from the script.
tev_status tev_sif_fec_set_uncorr_cnt(u32 asic, u32, u8 fec, u8 direction, u32*) {
  return fec_host::g_host()
      .take(fec_host::op::set_uncorr_cnt, {fec_host::op::set_uncorr_cnt, asic, fec, direction})
      .status;
}

// The handle goes in the asic slot and the other two slots are 0.
u32 dev_asic_sif_mac_hard_reset_rx(u32 asic_handle) {
  return fec_host::g_host()
      .take(fec_host::op::hard_reset_rx, {fec_host::op::hard_reset_rx, asic_handle, 0, 0})
      .status;
}

}  // extern "C"

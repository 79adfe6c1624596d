// The call log, scripts and hooks of the host stand-in, and the host's data.
#include "olvd_kit.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace olvd_kit {
namespace {

// The log of every call, per-name queues of one-shot answers, standing default answers and
// per-name hooks, all guarded by one mutex.
struct State {
  std::mutex lock;
  std::vector<call> log;
  std::map<std::string, std::deque<answer>> queued;
  std::map<std::string, answer> defaults;
  std::map<std::string, hook> hooks;
};

State& state() {
  static State* s = new State;
  return *s;
}

// Goes through take with a default answer of 0 and one out word of 0, and writes out word 0 to
// out.
u32 ifm_entry(const char* name, u64 if_id, u32* out) {
  answer a = take(name, {if_id}, 0, {0});
  store(out, a, 0);
  return as<u32>(a.ret);
}
u32 ifm_asic_instance(u64 if_id, u32* out) { return ifm_entry("al_ifm_vec[0]", if_id, out); }
u32 ifm_asic_port(u64 if_id, u32* out) { return ifm_entry("al_ifm_vec[1]", if_id, out); }

}  // namespace

// Logs the call, then answers from the name's queue, consuming the front, or else from its
// default, or else from the given row. Scripted outs replace the row's only when they are
// non-empty.
answer take(const char* name, std::vector<u64> args, u64 row_ret, std::vector<u64> row_outs) {
  State& s = state();
  call c{name, std::move(args)};
  answer a{row_ret, std::move(row_outs)};
  hook h;
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.log.push_back(c);
    auto queued = s.queued.find(c.name);
    auto standing = s.defaults.find(c.name);
    if (queued != s.queued.end() && !queued->second.empty()) {
      answer scripted = queued->second.front();
      queued->second.pop_front();
      a.ret = scripted.ret;
      if (!scripted.outs.empty()) a.outs = scripted.outs;
    } else if (standing != s.defaults.end()) {
      a.ret = standing->second.ret;
      if (!standing->second.outs.empty()) a.outs = standing->second.outs;
    }
    auto found = s.hooks.find(c.name);
    if (found != s.hooks.end()) h = found->second;
  }
  if (h) h(c, a);
  return a;
}

void script(const std::string& name, answer a) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.queued[name].push_back(std::move(a));
}

void set_default(const std::string& name, answer a) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.defaults[name] = std::move(a);
}

void on(const std::string& name, hook h) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // A null hook removes the name's hook.
  if (h)
    s.hooks[name] = std::move(h);
  else
    s.hooks.erase(name);
}

std::vector<call> calls() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Returns a copy, so callers can read it without holding the lock.
  return s.log;
}

std::vector<call> calls(const std::string& name) {
  std::vector<call> out;
  for (call& c : calls())
    if (c.name == name) out.push_back(std::move(c));
  return out;
}

std::vector<std::string> call_names() {
  std::vector<std::string> out;
  for (call& c : calls()) out.push_back(std::move(c.name));
  return out;
}

// Clears the scripts and the log, then zeroes the host's port arrays and clears fed_evctx.
void reset() {
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.log.clear();
    s.queued.clear();
    s.defaults.clear();
    s.hooks.clear();
  }
  std::memset(virtual_port_context, 0, sizeof(fed_virtual_port_ctx) * kLpns);
  std::memset(poll_link_status_arr, 0, sizeof(fed_poll_link_status) * kLpns);
  fed_evctx = nullptr;
}

}  // namespace olvd_kit

extern "C" {
fed_virtual_port_ctx virtual_port_context[olvd_kit::kLpns];
fed_poll_link_status poll_link_status_arr[olvd_kit::kLpns];
pthread_mutex_t olvd_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t olvd_cond = PTHREAD_COND_INITIALIZER;
void* fed_evctx = nullptr;
al_ifm_fn al_ifm_vec[2] = {olvd_kit::ifm_asic_instance, olvd_kit::ifm_asic_port};
}

/*
 * Routes the transceiver calls to backends a test installs: MDIO accesses to one function, port
 * operations to a table of functions, and PHY device lookups to a map by lpn. All of them sit
 * under g_lock; each call copies its backend out under the lock and calls it with the lock
 * released. The PHY-loopback service runs each request on a thread of its own, and installing a
 * port backend first joins those threads.
 */
#include "xcvr.h"

#include <pthread.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "xcvr_test.h"

namespace {

struct Backend {
  xcvr_mdio_backend fn;
  void* ctx;
};
std::mutex g_lock;
Backend g_backend{nullptr, nullptr};
struct PortBackend {
  xcvr_port_backend ops;
  void* ctx;
};
PortBackend g_port_backend{};

// The service's threads, joined when the backend changes.
std::vector<std::thread>& service_threads() {
  // Never freed, so no destructor runs at exit on a thread that may still be joinable.
  static auto* v = new std::vector<std::thread>;
  return *v;
}

}  // namespace

// The host's objects the PHY-loopback service signals; absent without a host.
extern "C" __attribute__((weak)) pthread_mutex_t olvd_lock;
// Both are weak: without a host defining them their addresses are null, and phylb_service then
// starts nothing.
extern "C" __attribute__((weak)) pthread_cond_t olvd_cond;

namespace {

void phylb_service(u32 lpn, u32 on);

PortBackend current_port() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_port_backend;
}

std::map<u32, dev_ephy_obj*>& lpn_objects() {
  static auto* m = new std::map<u32, dev_ephy_obj*>;
  return *m;
}

Backend current() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_backend;
}

}  // namespace

extern "C" {

u32 xcvr_mdio_reg_rw(u8 asic, u8 bus, u32 clause45, u32 phy_addr, u32 reg, u32 devad, u32* value, u32,
                     u32 direction) {
  Backend b = current();
  if (!b.fn || !value) return 1;
  return b.fn(b.ctx, asic, bus, clause45, phy_addr, reg, devad, value, direction);
}

dev_ephy_obj* xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init(u32 lpn) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = lpn_objects().find(lpn);
  return it == lpn_objects().end() ? nullptr : it->second;
}

void xcvr_test_set_lpn_object(u32 lpn, dev_ephy_obj* obj) {
  std::lock_guard<std::mutex> g(g_lock);
  if (obj) {
    lpn_objects()[lpn] = obj;
  } else {
    lpn_objects().erase(lpn);
  }
}

void xcvr_test_clear_lpn_objects(void) {
  std::lock_guard<std::mutex> g(g_lock);
  lpn_objects().clear();
}

u32 xcvr_dev_port_command(void* mac_handle, u32 code, void* value) {
  PortBackend b = current_port();
  if (!b.ops.command) return 1;
  return b.ops.command(b.ctx, mac_handle, code, value);
}

u32 xcvr_dev_port_asic_start_if_port(void* asic_port_obj) {
  PortBackend b = current_port();
  if (!b.ops.start_if_port) return 1;
  return b.ops.start_if_port(b.ctx, asic_port_obj);
}

u32 xcvr_post_set_phy_loopback(u32 lpn, u32 on, u32) {
  PortBackend b = current_port();
  return b.ops.set_phy_loopback ? b.ops.set_phy_loopback(b.ctx, lpn, on) : 1;
}

u32 xcvr_pluggable_olvd_csr_setup(u32 lpn, u32 present, u32* module_present) {
  PortBackend b = current_port();
  // Unlike its neighbours, a missing entry or null pointer answers 0, which for this call means
  // failure.
  if (!b.ops.csr_setup || !module_present) return 0;
  return b.ops.csr_setup(b.ctx, lpn, present, module_present);
}

u32 xcvr_post_get_module_prev_10G_Status(u32 lpn, u32* status) {
  PortBackend b = current_port();
  if (!b.ops.prev_10g_status || !status) return 1;
  return b.ops.prev_10g_status(b.ctx, lpn, status);
}

void xcvr_olvd_phylb_enable_port(u32 lpn, u32 on) { phylb_service(lpn, on ? 1 : 0); }
void xcvr_olvd_phylb_disable_port(u32 lpn) { phylb_service(lpn, 0); }

void xcvr_test_set_port_backend(const xcvr_port_backend* backend, void* ctx) {
  // Joins with g_lock released because each service thread takes it in current_port; joining under
  // it could deadlock. The new table is set only afterwards, so every thread started before the
  // swap ran against the old one.
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> g(g_lock);
    threads.swap(service_threads());
  }
  for (std::thread& t : threads) t.join();
  std::lock_guard<std::mutex> g(g_lock);
  g_port_backend = PortBackend{backend ? *backend : xcvr_port_backend{}, ctx};
}

void xcvr_test_set_mdio_backend(xcvr_mdio_backend backend, void* ctx) {
  std::lock_guard<std::mutex> g(g_lock);
  g_backend = Backend{backend, ctx};
}

}  // extern "C"

namespace {

void phylb_service(u32 lpn, u32 on) {
  if (!&olvd_lock || !&olvd_cond) return;
  std::lock_guard<std::mutex> g(g_lock);
  // The thread takes olvd_lock first, so it proceeds only once the caller, holding olvd_lock
  // across this call, releases it in its wait; the signal cannot come before the wait. A
  // phylb_port answering 0 sends none.
  service_threads().emplace_back([lpn, on] {
    pthread_mutex_lock(&olvd_lock);
    PortBackend b = current_port();
    const u32 signals = b.ops.phylb_port ? b.ops.phylb_port(b.ctx, lpn, on) : 1;
    if (signals) pthread_cond_signal(&olvd_cond);
    pthread_mutex_unlock(&olvd_lock);
  });
}

}  // namespace

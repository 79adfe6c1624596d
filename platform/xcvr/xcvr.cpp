#include "xcvr.h"

#include <map>
#include <mutex>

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
PortBackend g_port_backend{{nullptr, nullptr}, nullptr};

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

void xcvr_test_set_port_backend(const xcvr_port_backend* backend, void* ctx) {
  std::lock_guard<std::mutex> g(g_lock);
  g_port_backend = PortBackend{backend ? *backend : xcvr_port_backend{nullptr, nullptr}, ctx};
}

void xcvr_test_set_mdio_backend(xcvr_mdio_backend backend, void* ctx) {
  std::lock_guard<std::mutex> g(g_lock);
  g_backend = Backend{backend, ctx};
}

}  // extern "C"

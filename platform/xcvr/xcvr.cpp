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

void xcvr_test_set_mdio_backend(xcvr_mdio_backend backend, void* ctx) {
  std::lock_guard<std::mutex> g(g_lock);
  g_backend = Backend{backend, ctx};
}

}  // extern "C"

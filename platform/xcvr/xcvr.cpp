#include "xcvr.h"

#include <mutex>

#include "xcvr_test.h"

namespace {

struct Backend {
  xcvr_mdio_backend fn;
  void* ctx;
};
std::mutex g_lock;
Backend g_backend{nullptr, nullptr};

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

void xcvr_test_set_mdio_backend(xcvr_mdio_backend backend, void* ctx) {
  std::lock_guard<std::mutex> g(g_lock);
  g_backend = Backend{backend, ctx};
}

}  // extern "C"

// The BCM84324 driver frame: creation with the private context and the I/O
// lock, attach and destroy, the traced register access, the register callins,
// the register-dump flag, the exported stubs and the chip callin table.
#include <pthread.h>

#include "bcm84324.h"
#include "tolv_config.h"
#include "ztime.h"

namespace bcm84324 {

dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value) {
  return ephy::c45_read(obj, kChip, r, value);
}

dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value) {
  return ephy::c45_write(obj, kChip, r, value);
}

dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 mask, u16 bits) {
  return ephy::c45_modify(obj, kChip, r, mask, bits);
}

void usleep_us(u32 us) { zt_usleep(us); }

dev_ephy_status read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value) {
  return ephy::read_reg(obj, kChip, mode, devad, page, reg, value);
}

dev_ephy_status write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value) {
  return ephy::write_reg(obj, kChip, mode, devad, page, reg, value);
}

namespace {

const ephy::driver_lifecycle kLifecycle{
    kTypeCode, sizeof(bcm84324_context), &ephy_active_callins, true, dev_ephy_attach, nullptr, ephy::destroy};

// The one attribute object every I/O lock is initialised from; its type is
// set to recursive again at each creation.
pthread_mutexattr_t g_lock_attr;
pthread_once_t g_lock_attr_once = PTHREAD_ONCE_INIT;

void init_lock(dev_ephy_obj* obj) {
  pthread_once(&g_lock_attr_once, [] { pthread_mutexattr_init(&g_lock_attr); });
  pthread_mutexattr_settype(&g_lock_attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&obj->io_lock, &g_lock_attr);
}

constexpr u32 kLogFlagAtLoad = 1;

}  // namespace

void test_reset() {
  bcm84324_log_flag = kLogFlagAtLoad;
  link_status_count = 100;
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

u32 bcm84324_log_flag = kLogFlagAtLoad;

void dev_ephy_set_bcm84324_log_flag(u32 flag) { bcm84324_log_flag = flag; }

dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  dev_ephy_obj* obj = ephy::create(kLifecycle, args);
  if (!obj) return nullptr;
  init_lock(obj);
  bcm84324_context* c = ctx(obj);
  ephy::port_fields f = ephy::read_port_fields(args->port_desc);
  c->phy_port = f.phy_port;
  c->mdio_port = f.mdio_port;
  c->lpn = static_cast<u8>(f.lpn);
  c->qsfp_master = tolv_config_is_port_qsfp_master(tolv_config_get_my_board_id(), c->lpn) != 0 ? 1 : 0;
  c->asic = static_cast<u8>(f.asic);
  c->module_ready = 0;
  c->autoneg_enabled = 1;
  c->led1_mode = 0;
  c->led0_mode = 0;
  ephy::trace_port(c->lpn, c->phy_port, c->mdio_port, c->asic);
  return obj;
}

u32 dev_ephy_attach(void* obj, u32 a1, u32 a2, u32 a3) { return ephy::attach(obj, a1, a2, a3, kLifecycle); }

dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value) {
  return read_reg(obj, mode, devad, page, reg, value);
}

dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value) {
  return write_reg(obj, mode, devad, page, reg, value);
}

u32 dev_ephy_isSfpTxFault(void) { return 0; }
u32 dev_ephy_isSfpRxLos(void) { return 0; }

}  // extern "C"

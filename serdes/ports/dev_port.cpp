// The generic port API: creation by type code, dispatch through the object's
// function table with its logging, the driver-status map, the ASIC check and
// the MAC-SerDes link.
#include "dev_port.h"

#include "dev_port_gpio.h"
#include "dev_port_stack.h"
#include "dp_kit.h"
#include "platformapi.h"
#include "port_objects.h"

// The network port's MAC and NIF SerDes objects: each library's own records,
// by the kinds it defines.
extern "C" {
u32 dev_port_mac_create(void** handle, uintptr_t user) { return dp::create(handle, user, dp::kMacKind); }
u32 dev_port_serdes_create(void** handle, uintptr_t user) {
  return dp::create(handle, user, dp::kSerdesKind);
}
}

// The stack-port objects' creators live with each variant's own objects; a
// library that does not define one imports it, and refuses the type when the
// process holds none.
extern "C" {
__attribute__((weak)) u32 dev_port_sli_serdes_create(void** handle, uintptr_t user);
__attribute__((weak)) u32 dev_port_sif_create(void** handle, uintptr_t user);
__attribute__((weak)) u32 dev_port_sli_mac_create(void** handle, uintptr_t user);
__attribute__((weak)) u32 dev_port_rac_group_create(void** handle, uintptr_t user);
}

namespace {

#define DEV_PORT_MSGS(X)                                                       \
  X(MSG_NO_VERSION, "Error:%s, Cannot Get ASIC version for  ASIC handle %d\n") \
  X(MSG_VERSION_MISMATCH, "Error:%s: ASIC version %d does not match the supported library %d\n")
VTLOG_MESSAGES(dev_port_msgs, DEV_PORT_MSGS)

// Logs of the generic entry points (the framework's debug print).
constexpr const char kAttachFailed[] = "DBG: Error - DEV_ATTACH returns status = %d";
constexpr const char kInitFailed[] = "DBG: Error - dev_port_init returns status = %d";
constexpr const char kShowFailed[] = "DBG: Error - dev_port_show returns status = %d";
constexpr const char kFailed[] = "DBG: Error - returns status = %d";

// The creator of each type code; codes without one are refused. Types whose
// operations this library does not hold yet have none.
constexpr dev_port_creator kCreators[DEV_PORT_TYPE_LAST + 1] = {
    dev_port_mac_create,         // 0 mac
    dev_port_serdes_create,      // 1 serdes
    dev_port_oci_create,         // 2 (host)
    nullptr,                     // 3 none
    dev_port_sli_serdes_create,  // 4
    dev_port_sif_create,         // 5
    dev_port_rac_create,         // 6 (host)
    dev_port_nru_mac_create,     // 7 (host)
    dev_port_nru_serdes_create,  // 8 (host)
    dev_port_gpio_create,        // 9
    nullptr,                     // 10 none
    dev_port_sli_mac_create,     // 11
    dev_port_nw_serdes_create,   // 12 (host)
    dev_port_bp_serdes_create,   // 13 (host)
    dev_port_nug_create,         // 14 (host)
    dev_port_dpp_create,         // 15 (host)
    dev_port_macsec_create,      // 16
    dev_port_fec_create,         // 17 (host)
    dev_port_ptp_port_create,    // 18
    dev_port_ptp_dev_create,     // 19
    dev_port_rac_group_create,   // 20
    dev_port_dpp_mac_create,     // 21 (host)
};

const dev_port_ft& table_of(void* obj) { return *dp::as<dev_port_obj>(obj).ft; }

// `dev_port_do_nothing` as the slot type `Slot`: the empty table holds the
// operation itself, so that a host may compare a slot with it. (Through the
// generic void(void) type, which every function pointer type converts from.)
template <typename Slot>
Slot do_nothing_slot() {
  return reinterpret_cast<Slot>(reinterpret_cast<void (*)(void)>(dev_port_do_nothing));
}

// A slot's result, logged with the format when it is not 0. An empty slot,
// or one holding `dev_port_do_nothing`, is never called with the slot's
// arguments: it answers 5, nothing done.
template <typename Slot, typename... Args>
u32 call(const char* format, Slot slot, Args... args) {
  const bool empty = !slot || slot == do_nothing_slot<Slot>();
  const u32 st = empty ? dev_port_do_nothing() : slot(args...);
  if (st != DEV_PORT_OK) dev_dbgtell(format, st);
  return st;
}

}  // namespace

extern "C" {

const dev_port_ft dev_port_empty_ft = {do_nothing_slot<decltype(dev_port_ft::init)>(),
                                       do_nothing_slot<decltype(dev_port_ft::cleanup)>(),
                                       do_nothing_slot<decltype(dev_port_ft::start)>(),
                                       do_nothing_slot<decltype(dev_port_ft::stop)>(),
                                       do_nothing_slot<decltype(dev_port_ft::register_callback)>(),
                                       do_nothing_slot<decltype(dev_port_ft::command)>(),
                                       do_nothing_slot<decltype(dev_port_ft::intr_enable)>(),
                                       do_nothing_slot<decltype(dev_port_ft::intr_disable)>(),
                                       nullptr};

u32 dev_port_create(void** handle, const dev_port_create_req* req) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  if (req->type > DEV_PORT_TYPE_LAST || !kCreators[req->type]) return DEV_PORT_BAD_ARGUMENT;
  // A failed creation shows only in the handle: the caller reads it.
  kCreators[req->type](handle, req->user);
  return DEV_PORT_OK;
}

u32 dev_port_init(void* obj, void* cfg) {
  const u32 st = dev_attach(obj, 0, 0, 0);
  if (st != DEV_PORT_OK) {
    dev_dbgtell(kAttachFailed, st);
    return st;
  }
  return call(kInitFailed, table_of(obj).init, obj, cfg);
}

u32 dev_port_start(void* obj) { return call(kFailed, table_of(obj).start, obj); }
u32 dev_port_stop(void* obj) { return call(kFailed, table_of(obj).stop, obj); }
u32 dev_port_intr_enable(void* obj) { return call(kFailed, table_of(obj).intr_enable, obj); }
u32 dev_port_intr_disable(void* obj) { return call(kFailed, table_of(obj).intr_disable, obj); }

u32 dev_port_register_callback(void* obj, u32 a1, u32 a2, u32 a3) {
  return call(kFailed, table_of(obj).register_callback, obj, a1, a2, a3);
}

u32 dev_port_command(void* obj, dev_port_cmd_req* req) {
  return call(kFailed, table_of(obj).command, obj, req);
}

u32 dev_port_show(void* obj, u32 console, u32 option) {
  return call(kShowFailed, table_of(obj).show, obj, console, option);
}

u32 dev_port_cleanup(void** handle) {
  void* obj = *handle;
  const u32 st = call(kFailed, table_of(obj).cleanup, obj);
  *handle = nullptr;
  return st;
}

u32 dev_port_do_nothing(void) { return DEV_PORT_NOTHING_DONE; }

u32 dev_port_ret_code(u32 driver_status) {
  switch (driver_status) {
    case ERR_ASIC_SW_OK:
      return DEV_PORT_OK;
    case ERR_ASIC_SW_INVALID_PARAM:
      return DEV_PORT_BAD_ARGUMENT;
    case ERR_ASIC_SW_ACCESS_FLAG:
      return DEV_PORT_ACCESS_FLAG;
    default:
      return DEV_PORT_DRIVER_FAILED;
  }
}

u32 dev_port_check_asic_by_handle(u32 asic_handle, u32 expected_version) {
  u32 version = 0;
  if (platform_get_asic_version(asic_handle, &version) != 0) {
    dp::trace(dev_port_msgs, MSG_NO_VERSION, __func__, asic_handle);
    return DEV_PORT_ASIC_LOOKUP;
  }
  if (version != expected_version) {
    dp::trace(dev_port_msgs, MSG_VERSION_MISMATCH, __func__, version, expected_version);
    return DEV_PORT_ASIC_LOOKUP;
  }
  return DEV_PORT_OK;
}

u32 dev_port_mac_serdes_link(void* mac, void* serdes) {
  dp::as<dev_port_obj>(mac).partner = static_cast<dev_port_obj*>(serdes);
  dp::as<dev_port_obj>(serdes).partner = static_cast<dev_port_obj*>(mac);
  return DEV_PORT_OK;
}

void dev_port_gpio_attach_phy_obj(void* phy, const dev_port_gpio_attach_req* req) {
  dev_port_gpio_attach_phy(phy, req);
}

}  // extern "C"

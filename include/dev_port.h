// Port objects: the object every port-facing function block of an ASIC is
// handled as, its nine-slot function table, the create request, the port
// status, and the generic port API of the port-object library
// (libserdes_<variant>) that dispatches through the table.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_base_obj.h"
#include "dev_port_cmd.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Port type code (dev_port_type): the first word of the create request.
enum {
  DEV_PORT_TYPE_MAC = 0,
  DEV_PORT_TYPE_SERDES = 1,
  DEV_PORT_TYPE_OCI = 2,
  DEV_PORT_TYPE_SLI_SERDES = 4,
  DEV_PORT_TYPE_SIF = 5,
  DEV_PORT_TYPE_RAC = 6,
  DEV_PORT_TYPE_NRU_MAC = 7,
  DEV_PORT_TYPE_NRU_SERDES = 8,
  DEV_PORT_TYPE_GPIO = 9,
  DEV_PORT_TYPE_SLI_MAC = 11,
  DEV_PORT_TYPE_NW_SERDES = 12,
  DEV_PORT_TYPE_BP_SERDES = 13,
  DEV_PORT_TYPE_NUG = 14,
  DEV_PORT_TYPE_DPP = 15,
  DEV_PORT_TYPE_MACSEC = 16,
  DEV_PORT_TYPE_FEC = 17,
  DEV_PORT_TYPE_PTP_PORT = 18,
  DEV_PORT_TYPE_PTP_DEV = 19,
  DEV_PORT_TYPE_RAC_GROUP = 20,
  DEV_PORT_TYPE_DPP_MAC = 21,
  DEV_PORT_TYPE_LAST = 21,
};

// Port status (dev_port_status): the result of every operation and entry point.
enum {
  DEV_PORT_OK = 0,
  DEV_PORT_NO_MEMORY = 1,
  DEV_PORT_BAD_ARGUMENT = 2,  // also unsupported type or command, and driver status 4
  DEV_PORT_ASIC_LOOKUP = 3,   // ASIC lookup failure or version mismatch
  DEV_PORT_NOTHING_DONE = 5,
  DEV_PORT_ACCESS_FLAG = 6,  // driver status 64
  DEV_PORT_DRIVER_FAILED = 7,
};

// Create request (dev_port_create_req). The user word goes to the creator
// unchanged; for some types it is the address of a word holding the ASIC's
// platform handle.
typedef struct dev_port_create_req {
  u32 type;
  uintptr_t user;
} dev_port_create_req;

// Port function table (dev_port_ft): nine operations, each returning a port status.
typedef struct dev_port_ft {
  u32 (*init)(void* obj, void* cfg);
  u32 (*cleanup)(void* obj);
  u32 (*start)(void* obj);
  u32 (*stop)(void* obj);
  u32 (*register_callback)(void* obj, u32 a1, u32 a2, u32 a3);
  u32 (*command)(void* obj, dev_port_cmd_req* req);
  u32 (*intr_enable)(void* obj);
  u32 (*intr_disable)(void* obj);
  u32 (*show)(void* obj, u32 console, u32 option);
} dev_port_ft;

// Port object (dev_port_obj): every type's record begins with it.
typedef struct dev_port_obj {
  dev_base_obj base;             // the framework's part: operation blocks first
  struct dev_port_obj* partner;  // MAC object <-> its SerDes object
  u32 type;                      // 9 for GPIO objects, else 0
  u32 ident[8];                  // per-type identity (ASIC, ports, core, lane, mode)
  uintptr_t user;                // the create request's user word
  const dev_port_ft* ft;         // dev_port_empty_ft until the type's attach
} dev_port_obj;

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_obj, partner) == 172, "partner link follows the base");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_obj, type) == 176, "type code");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_obj, ident) == 180, "identity words");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_obj, user) == 212, "user word");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_obj, ft) == 216, "function table");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_obj) == 220, "port object header");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_ft) == 36, "nine operations");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_create_req) == 8, "create request");
#endif

// A creator: on success the new object's address goes into *handle and 0 is
// returned; 1 when out of memory (the handle is not written).
typedef u32 (*dev_port_creator)(void** handle, uintptr_t user);

// Generic port API.
u32 dev_port_create(void** handle, const dev_port_create_req* req);
u32 dev_port_init(void* obj, void* cfg);
u32 dev_port_start(void* obj);
u32 dev_port_stop(void* obj);
u32 dev_port_register_callback(void* obj, u32 a1, u32 a2, u32 a3);
u32 dev_port_intr_enable(void* obj);
u32 dev_port_intr_disable(void* obj);
u32 dev_port_show(void* obj, u32 console, u32 option);
u32 dev_port_cleanup(void** handle);
u32 dev_port_do_nothing(void);
u32 dev_port_ret_code(u32 driver_status);
u32 dev_port_check_asic_by_handle(u32 asic_handle, u32 expected_version);
u32 dev_port_mac_serdes_link(void* mac, void* serdes);

// Tables of this library's types; dev_port_empty_ft answers 5 everywhere but show.
extern const dev_port_ft dev_port_empty_ft;
extern const dev_port_ft dev_port_gpio_ft;
extern const dev_port_ft dev_port_macsec_ft;
extern const dev_port_ft dev_port_ptp_port_ft;
extern const dev_port_ft dev_port_ptp_dev_ft;

// Creators of this library's types.
u32 dev_port_gpio_create(void** handle, uintptr_t user);
u32 dev_port_macsec_create(void** handle, uintptr_t user);
u32 dev_port_ptp_port_create(void** handle, uintptr_t user);
u32 dev_port_ptp_dev_create(void** handle, uintptr_t user);

// Creators the host process supplies (no library of the system defines them);
// bound in the host's global symbol scope.
#define DEV_PORT_HOST_CREATOR __attribute__((weak))
DEV_PORT_HOST_CREATOR u32 dev_port_oci_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_rac_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_nru_mac_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_nru_serdes_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_nw_serdes_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_bp_serdes_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_nug_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_dpp_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_fec_create(void** handle, uintptr_t user);
DEV_PORT_HOST_CREATOR u32 dev_port_dpp_mac_create(void** handle, uintptr_t user);

#ifdef __cplusplus
}
#endif

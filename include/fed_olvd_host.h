// What the forwarding-engine host process and its ASIC abstraction library
// give the diagnostics: the records they exchange, the host's data and the
// operations of fed_olvd_services.def. The host defines all of them; the
// diagnostics library leaves them to the loader.
#pragma once
#include <pthread.h>

#include "tev_status.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// One logical-entity field: the abstraction layer's field id and its value.
typedef struct al_le_field {
  u32 id;
  u32 value;
} al_le_field;
// A logical-entity field request: count entries of fields.
typedef struct al_le_field_req {
  u8 count;
  al_le_field* fields;
} al_le_field_req;

// A lookup-entry request of the abstraction layer's table interface.
typedef struct al_lookup_entry_req {
  u32 is_l3;
  u32 priority;
  u8 key[6];
  u8 key_mask[6];
  u8 req_type;
  u8 req_flags;
  void* result;  // the service handle the entry hands matching frames to
} al_lookup_entry_req;

// A transmit event of the host's connection: the data area a message is
// marshalled into is its fourth word.
typedef struct fed_ipc_tx_msg_event {
  u32 header[3];
  void* data;
} fed_ipc_tx_msg_event;

// The host's completion callbacks of asynchronous diagnostic-frame loopbacks.
typedef void (*fed_olvd_result_cb)(u64 if_id, u32 passed);
typedef void (*fed_olvd_clean_cb)(u64 if_id);

// The interface manager's vector: entry 0 gives the ASIC instance of an
// interface, entry 1 its ASIC port.
typedef u32 (*al_ifm_fn)(u64 if_id, u32* out);
extern al_ifm_fn al_ifm_vec[2];

// Per-LPN records of the host.
typedef struct fed_virtual_port_ctx {
  u32 flags;
  void* port_ctx;  // null when the port has none
  u16 reserved;
  u16 fru_id;
} fed_virtual_port_ctx;
typedef struct fed_poll_link_status {
  u32 phy_loopback;     // the PHY goes into loopback through the transceiver service
  u32 host_polls_link;  // the host polls the link itself
  u32 module_present;   // a pluggable module is present
  u32 other[17];
} fed_poll_link_status;
extern fed_virtual_port_ctx virtual_port_context[];
extern fed_poll_link_status poll_link_status_arr[];
// Signalled by the transceiver service when a PHY loopback is set or removed.
extern pthread_mutex_t olvd_lock;
extern pthread_cond_t olvd_cond;
// The host's event-loop context (one-shot timers).
extern void* fed_evctx;

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
#include <cstddef>
static_assert(sizeof(al_le_field_req) == 8 && offsetof(al_le_field_req, fields) == 4);
static_assert(sizeof(al_lookup_entry_req) == 28 && offsetof(al_lookup_entry_req, result) == 24);
static_assert(sizeof(fed_virtual_port_ctx) == 12 && offsetof(fed_virtual_port_ctx, fru_id) == 10);
static_assert(sizeof(fed_poll_link_status) == 80);
static_assert(sizeof(fed_ipc_tx_msg_event) == 16 && offsetof(fed_ipc_tx_msg_event, data) == 12);
#endif

#ifdef __cplusplus
#include "fed_olvd_services.def"

// FED_FOR_EACH(m, a, b, ...) is m(a) m(b) ...; FED_FOR_EACH_COMMA separates
// them with commas (parameter lists).
#define FED_PARENS ()
#define FED_EXPAND(...) FED_EXPAND3(FED_EXPAND3(FED_EXPAND3(FED_EXPAND3(__VA_ARGS__))))
#define FED_EXPAND3(...) FED_EXPAND2(FED_EXPAND2(FED_EXPAND2(FED_EXPAND2(__VA_ARGS__))))
#define FED_EXPAND2(...) FED_EXPAND1(FED_EXPAND1(FED_EXPAND1(FED_EXPAND1(__VA_ARGS__))))
#define FED_EXPAND1(...) __VA_ARGS__
#define FED_FOR_EACH(m, ...) __VA_OPT__(FED_EXPAND(FED_FOR_EACH_(m, __VA_ARGS__)))
#define FED_FOR_EACH_(m, a, ...) m(a) __VA_OPT__(FED_FOR_EACH_AGAIN_ FED_PARENS(m, __VA_ARGS__))
#define FED_FOR_EACH_AGAIN_() FED_FOR_EACH_
#define FED_FOR_EACH_COMMA(m, ...) __VA_OPT__(FED_EXPAND(FED_FOR_EACH_COMMA_(m, __VA_ARGS__)))
#define FED_FOR_EACH_COMMA_(m, a, ...) m(a) __VA_OPT__(, FED_FOR_EACH_COMMA_AGAIN_ FED_PARENS(m, __VA_ARGS__))
#define FED_FOR_EACH_COMMA_AGAIN_() FED_FOR_EACH_COMMA_

// A parameter of a row as it stands in a declaration.
#define FED_PARAM(p) FED_PARAM_##p
#define FED_PARAM_IN(type, name) type name
#define FED_PARAM_OUT(type, name, value) type* name

#define FED_DECLARE_HOST(ret, name, answer, ...) ret name(FED_FOR_EACH_COMMA(FED_PARAM, __VA_ARGS__));
#define FED_IGNORE_ROW(...)
extern "C" {
FED_OLVD_SERVICES(FED_DECLARE_HOST, FED_IGNORE_ROW)
}
#endif

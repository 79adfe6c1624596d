// The BCM84888 driver frame: creation, the lifecycle hooks, the per-port
// registry, the callin pattern and the chip callin table.
#include <string.h>

#include "bcm84888.h"

// Creates BCM84888 driver objects, runs their attach, detach and destroy hooks, keeps the per-port
// registry that the firmware download scans for bus groups, and wires the chip callin table.
// dev_ephy_create allocates and defaults the context and object but does not register them. attach
// puts the object into bcm84888_ephy at its lpn, and detach and destroy remove it only if that
// slot still holds this object. bad_object, bad_output and firmware_down are the shared guards
// that callins run, in that order, before touching hardware. The table routes real callins to the
// other files and fills the remaining slots with Stub rows that trace and answer fixed values.
#define BCM84888_FRAME_MSGS(X)                                        \
  X(MSG_CREATE_INVALID_ARG, "BCM84888: create invalid arg")           \
  X(MSG_CREATE_INVALID_CTX, "BCM84888: %s create invalid ctx")        \
  X(MSG_MALLOC_CTX_FAIL, "BCM84888: %s malloc ctx fail")              \
  X(MSG_MALLOC_OBJ_FAIL, "BCM84888: %s malloc dev_ephy fail")         \
  X(MSG_CREATE, "BCM84888: %s create %p")                             \
  X(MSG_ATTACH_INVALID_ARG, "BCM84888: attach invalid arg")           \
  X(MSG_ATTACH_INVALID_CTX, "BCM84888: %s attach invalid ctx")        \
  X(MSG_ATTACH, "BCM84888: %s attach")                                \
  X(MSG_DETACH_INVALID_ARG, "BCM84888: detach invalid arg")           \
  X(MSG_DETACH_INVALID_CTX, "BCM84888: %s detach invalid ctx")        \
  X(MSG_DETACH, "BCM84888: %s detach")                                \
  X(MSG_DESTROY_INVALID_ARG, "BCM84888: destroy invalid arg")         \
  X(MSG_DESTROY, "BCM84888: %s destroy")                              \
  X(MSG_DESTROY_NULL_CTX, "BCM84888: %s destroy NULL ctx")            \
  X(MSG_LPN_OUT_OF_RANGE, "BCM84888: %s lpn %d out of range")         \
  X(MSG_INVALID_ARG, "BCM84888: %s invalid arg")                      \
  X(MSG_OUT_INVALID_ARG, "BCM84888: %s %s invalid arg")               \
  X(MSG_UCODE_FAIL, "BCM84888: %s %s ucode fail %d")                  \
  X(MSG_NOT_IMPLEMENT, "BCM84888: %s %s not implement")               \
  X(MSG_IGNORE, "BCM84888: %s %s ignore")                             \
  X(MSG_FLOWCONTROL_IGNORE, "BCM84888: %s set_flowcontrol %d ignore") \
  X(MSG_NAME_ONLY, "BCM84888: %s %s")
VTLOG_MESSAGES(bcm84888_frame_msgs, BCM84888_FRAME_MSGS)

extern "C" {
// One slot per lpn below BCM84888_PORTS, zero-initialized and exported with C linkage. build_group
// walks it to find PHYs sharing an MDIO bus.
dev_ephy_obj* bcm84888_ephy[BCM84888_PORTS] = {};
}

namespace bcm84888 {

// Rejects a null object or an object without a driver context. The trace carries only the callin
// name, because there may be no object to name.
bool bad_object(const dev_ephy_obj* obj, const char* callin) {
  if (obj && obj->drv_context) return false;
  trace_xcvr(bcm84888_frame_msgs, MSG_INVALID_ARG, kError, callin);
  return true;
}

// Checks only the output pointer, so callers run bad_object first because the trace uses the
// object's name.
bool bad_output(const dev_ephy_obj* obj, const void* out, const char* callin) {
  if (out) return false;
  trace_xcvr(bcm84888_frame_msgs, MSG_OUT_INVALID_ARG, kError, name(obj).text, callin);
  return true;
}

// ucode_status is EPHY_FAIL from creation until dwld_ucode completes. While it is nonzero, the
// value is copied into *status and the callin is expected to return it. At 0 the function returns
// false and leaves *status untouched.
bool firmware_down(const dev_ephy_obj* obj, const char* callin, dev_ephy_status* status) {
  u32 ucode = ctx(obj)->ucode_status;
  if (ucode == 0) return false;
  trace_xcvr(bcm84888_frame_msgs, MSG_UCODE_FAIL, kError, name(obj).text, callin, ucode);
  *status = ucode;
  return true;
}

namespace {

bool in_registry(u32 lpn) { return lpn < BCM84888_PORTS; }

// Clears the registry entry of the object's lpn when it holds this object.
void unregister(const dev_ephy_obj* obj) {
  u32 lpn = ctx(obj)->lpn;
  // Checking identity keeps a newer object registered at the same lpn from losing its slot when an
  // older one detaches or is destroyed.
  if (in_registry(lpn) && bcm84888_ephy[lpn] == obj) bcm84888_ephy[lpn] = nullptr;
}

// Declared ahead so kLifecycle can name the hooks before their definitions.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3);
u32 detach(void* handle, u32 a1, u32 a2, u32 a3);
void destroy(void** handle);

// Declared here and defined at the end of the namespace, so kLifecycle can take the table's
// address first.
extern const ephy_callin_table bcm84888_ephy_active_callins;

// Shared by dev_ephy_create and attach. It bundles the context size, the callin table and the
// three lifecycle hooks.
const ephy::driver_lifecycle kLifecycle{
    2, sizeof(bcm84888_context), &bcm84888_ephy_active_callins, true, attach, detach, destroy};

u32 attach(void* handle, u32 a1, u32 a2, u32 a3) {
  auto* obj = static_cast<dev_ephy_obj*>(handle);
  if (!obj) {
    trace_xcvr(bcm84888_frame_msgs, MSG_ATTACH_INVALID_ARG, kError);
    return EPHY_BAD_ARG;
  }
  if (!obj->drv_context) {
    trace_xcvr(bcm84888_frame_msgs, MSG_ATTACH_INVALID_CTX, kError, name(obj).text);
    return EPHY_BAD_ARG;
  }
  trace_xcvr(bcm84888_frame_msgs, MSG_ATTACH, kDebug, name(obj).text);
  // The registry is written only after the generic attach, and a second object with the same lpn
  // overwrites the earlier registration.
  ephy::attach(obj, a1, a2, a3, kLifecycle);
  u32 lpn = ctx(obj)->lpn;
  if (in_registry(lpn)) {
    bcm84888_ephy[lpn] = obj;
  } else {
    // Nothing outside the registry is written; the port is not found by lpn.
    trace_xcvr(bcm84888_frame_msgs, MSG_LPN_OUT_OF_RANGE, kError, name(obj).text, lpn);
  }
  // Succeeds even for an out-of-range lpn; such a port simply never joins a firmware group unless
  // it is the caller.
  return EPHY_OK;
}

u32 detach(void* handle, u32 a1, u32 a2, u32 a3) {
  auto* obj = static_cast<dev_ephy_obj*>(handle);
  if (!obj) {
    trace_xcvr(bcm84888_frame_msgs, MSG_DETACH_INVALID_ARG, kError);
    return EPHY_BAD_ARG;
  }
  if (!obj->drv_context) {
    trace_xcvr(bcm84888_frame_msgs, MSG_DETACH_INVALID_CTX, kError, name(obj).text);
    return EPHY_BAD_ARG;
  }
  trace_xcvr(bcm84888_frame_msgs, MSG_DETACH, kDebug, name(obj).text);
  // Unregistered before the generic detach, so a group build started later no longer sees this
  // port.
  unregister(obj);
  ephy::detach(obj, a1, a2, a3);
  return EPHY_OK;
}

void destroy(void** handle) {
  if (!handle || !*handle) {
    trace_xcvr(bcm84888_frame_msgs, MSG_DESTROY_INVALID_ARG, kError);
    return;
  }
  auto* obj = static_cast<dev_ephy_obj*>(*handle);
  trace_xcvr(bcm84888_frame_msgs, MSG_DESTROY, kDebug, name(obj).text);
  // The caller's handle is nulled right after deinit, before any memory is freed. The context is
  // freed before the object because unregister reads the lpn from the context.
  dev_base_deinit(obj);
  *handle = nullptr;
  if (obj->drv_context) {
    unregister(obj);
    dev_free(obj->drv_context);
  } else {
    trace_xcvr(bcm84888_frame_msgs, MSG_DESTROY_NULL_CTX, kError, name(obj).text);
  }
  dev_free(obj);
}

// Stub rows of the chip table.
template <dev_ephy_status Answer>
struct Stub {
  // Traced "not implement" (or "ignore"), no output.
  static dev_ephy_status quiet(dev_ephy_obj* obj, const char* callin, unsigned msg) {
    if (bad_object(obj, callin)) return EPHY_BAD_ARG;
    trace_xcvr(bcm84888_frame_msgs, msg, kDebug, name(obj).text, callin);
    return Answer;
  }
  // Traced, then the output set to 0; a null output answers 2.
  template <typename T>
  static dev_ephy_status out(dev_ephy_obj* obj, T* value, const char* callin, unsigned msg, T answer = T{}) {
    if (bad_object(obj, callin)) return EPHY_BAD_ARG;
    // A msg equal to bcm84888_frame_msgs_count_ skips the trace entirely. The answer defaults to
    // zero, and a caller may supply another, as get_duplex does with full duplex.
    if (msg != bcm84888_frame_msgs_count_)
      trace_xcvr(bcm84888_frame_msgs, msg, kDebug, name(obj).text, callin);
    if (bad_output(obj, value, callin)) return EPHY_BAD_ARG;
    *value = answer;
    return Answer;
  }
};
using Zero = Stub<EPHY_OK>;
using Unsupported = Stub<EPHY_NOT_SUPPORTED>;

// The generic lambda accepts and ignores whatever trailing arguments the slot's signature has.
// #slot turns the slot name into the traced callin name, and the row answers EPHY_NOT_SUPPORTED.
#define NOT_IMPLEMENTED(slot) \
  [](dev_ephy_obj* o, auto...) { return Unsupported::quiet(o, #slot, MSG_NOT_IMPLEMENT); }

// Rows built on Zero return EPHY_OK and rows built on Unsupported return EPHY_NOT_SUPPORTED.
// get_duplex always reports full duplex and get_flowcontrol always reports 0, without any register
// access. set_flowcontrol accepts any value and only traces it.
const ephy_callin_table bcm84888_ephy_active_callins = {
    .init = init,
    .get_autoneg = get_autoneg,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info = get_phy_info,
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = set_jumbo,
    .enable_link = enable_link,
    .disable_link = disable_link,
    .set_loopback = set_loopback,
    .set_auto_MDIX = set_auto_MDIX,
    .enable_interrupt = [](dev_ephy_obj* o,
                           u32) { return Zero::quiet(o, "enable_interrupt", MSG_NOT_IMPLEMENT); },
    .disable_interrupt = [](dev_ephy_obj* o,
                            u32) { return Zero::quiet(o, "disable_interrupt", MSG_NOT_IMPLEMENT); },
    .get_interrupt_status = [](dev_ephy_obj* o,
                               u32* v) { return Zero::out(o, v, "get_interrupt_status", MSG_NOT_IMPLEMENT); },
    .get_speed = get_speed,
    .set_speed = set_speed,
    .set_auto_speed_duplex = set_auto_speed_duplex,
    .get_duplex = [](dev_ephy_obj* o,
                     u32* v) { return Zero::out(o, v, "get_duplex", MSG_NAME_ONLY, u32{EPHY_DUPLEX_FULL}); },
    .set_duplex = set_duplex,
    .get_flowcontrol = [](dev_ephy_obj* o,
                          u8* v) { return Zero::out(o, v, "get_flowcontrol", MSG_NAME_ONLY); },
    .set_flowcontrol =
        [](dev_ephy_obj* o, u32 v) {
          // The value is traced and dropped, and no register is written.
          if (bad_object(o, "set_flowcontrol")) return u32{EPHY_BAD_ARG};
          trace_xcvr(bcm84888_frame_msgs, MSG_FLOWCONTROL_IGNORE, kDebug, name(o).text, v);
          return u32{EPHY_OK};
        },
    .get_link_status = get_link_status,
    .set_poe = set_poe,
    .get_poe_status = get_poe_status,
    .set_poe_status_drop_hysterisis = set_poe_status_drop_hysterisis,
    .get_eee_status = get_eee_status,
    .get_eee_counter = get_eee_counter,
    .get_eee_capability = get_eee_capability,
    .set_eee_settings = set_eee_settings,
    .get_dmi_capability =
        [](dev_ephy_obj* o, u8* v) {
          return Unsupported::out(o, v, "get_dmi_capability", MSG_NOT_IMPLEMENT);
        },
    .get_dmi_data = [](dev_ephy_obj* o, u16* v, u32,
                       u32) { return Unsupported::out(o, v, "get_dmi_data", MSG_NOT_IMPLEMENT); },
    .get_pluggable_presence =
        [](dev_ephy_obj* o, u32* v) {
          return Unsupported::out(o, v, "get_pluggable_presence", MSG_NOT_IMPLEMENT);
        },
    .soft_reset = soft_reset,
    .restart_autoneg = restart_autoneg,
    .i2c_read = NOT_IMPLEMENTED(i2c_read),
    .i2c_write = NOT_IMPLEMENTED(i2c_write),
    .set_led_mode = set_led_mode,
    .modify_led_settings = NOT_IMPLEMENTED(modify_led_settings),
    .set_led_polarity = NOT_IMPLEMENTED(set_led_polarity),
    .set_cutthrough = [](dev_ephy_obj* o, u32) { return Zero::quiet(o, "set_cutthrough", MSG_IGNORE); },
    .read_reg = read_reg,
    .write_reg = write_reg,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = get_phy_power_status,
    .set_downshift = NOT_IMPLEMENTED(set_downshift),
    .get_downshift_status =
        [](dev_ephy_obj* o, u32* v) {
          return Unsupported::out(o, v, "get_downshift_status", MSG_NOT_IMPLEMENT);
        },
    .reserved_47 = ephy::stubs::reserved_47,
    .reserved_48 = ephy::stubs::reserved_48,
    .get_fec = ephy::stubs::get_fec,
    .set_fec = ephy::stubs::set_fec,
    .warm_init = warm_init,
    .vexo_skip = ephy::stubs::vexo_never_skip,
};

}  // namespace

}  // namespace bcm84888

using namespace bcm84888;

extern "C" {

dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  if (!args) {
    trace_xcvr(bcm84888_frame_msgs, MSG_CREATE_INVALID_ARG, kError);
    return nullptr;
  }
  char record_name[17] = {};
  // At most 16 bytes are copied into the zeroed 17-byte buffer, so its last byte stays zero and
  // the traced name is always terminated.
  if (args->name) memcpy(record_name, args->name, 16);
  if (!args->port_desc) {
    trace_xcvr(bcm84888_frame_msgs, MSG_CREATE_INVALID_CTX, kError, record_name);
    return nullptr;
  }
  auto* c = static_cast<bcm84888_context*>(dev_malloc(sizeof(bcm84888_context)));
  if (!c) {
    trace_xcvr(bcm84888_frame_msgs, MSG_MALLOC_CTX_FAIL, kError, record_name);
    return nullptr;
  }
  // The context is zeroed before the defaults are set, so every field not set below starts at 0.
  dev_memset(c, 0, sizeof(*c));
  ephy::port_fields f = ephy::read_port_fields(args->port_desc);
  // The lpn is truncated to 16 bits. in_registry later decides whether it gets a registry slot.
  c->lpn = static_cast<u16>(f.lpn);
  // Starting as EPHY_FAIL makes firmware_down refuse register callins, and dwld_ucode do real
  // work, until a download succeeds.
  c->ucode_status = EPHY_FAIL;
  c->poe_saved = 1;
  c->advt_speed = 0x56C;
  auto* obj = static_cast<dev_ephy_obj*>(dev_malloc(sizeof(dev_ephy_obj)));
  if (!obj) {
    trace_xcvr(bcm84888_frame_msgs, MSG_MALLOC_OBJ_FAIL, kError, record_name);
    // The context is freed here, so a failed create leaks nothing and returns null.
    dev_free(c);
    return nullptr;
  }
  ephy::init_object(obj, kLifecycle, args, c);
  trace_xcvr(bcm84888_frame_msgs, MSG_CREATE, kDebug, name(obj).text, static_cast<void*>(obj));
  return obj;
}

// Forwards to the shared speed-to-string helper under a C-linkage name.
const char* bcm84888_dev_ephy_speed_to_str(s32 speed) { return ephy::speed_to_str(speed); }

}  // extern "C"

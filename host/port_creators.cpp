// The host's port objects (see port_creators.h).
#include "port_creators.h"

#include <map>
#include <mutex>

#include "devobj.h"
#include "scripted.h"
#include "sif_fec.h"

namespace port_host {
namespace {

// The recorder is created on first use and never deleted, and every creator and host object shares
// it. A kind with no queued status answers a value-initialised u32 (0).
host::scripted<call, u32, op>& g_host() {
  static host::scripted<call, u32, op>* s = new host::scripted<call, u32, op>;
  return *s;
}
// g_mutex guards only g_failing_creates; the recorder takes its own lock.
std::mutex g_mutex;
std::map<u32, unsigned> g_failing_creates;

// A host object: the port-object header and the type its creator made.
struct host_obj {
  // hdr comes first, so one pointer serves as both host_obj and dev_port_obj; record, is_fec,
  // attach and the fec_host functions cast through it.
  dev_port_obj hdr;
  u32 type;
};

// A null object records type 0; the object pointer and command code let tests match each call to
// the object that create returned.
u32 record(op what, void* obj, u32 code = 0) {
  return g_host().take(what, {what, obj ? static_cast<host_obj*>(obj)->type : 0, obj, code});
}

bool is_fec(void* obj) { return obj && static_cast<host_obj*>(obj)->type == DEV_PORT_TYPE_FEC; }

// FEC objects answer as the stacking FEC model does once their call is recorded.
u32 obj_init(void* obj, void* cfg) {
  const u32 st = record(op::init, obj);
  // The FEC model runs only when the scripted status is DEV_PORT_OK, so a scripted failure leaves
  // the FEC index unstamped and no config recorded.
  return is_fec(obj) && st == DEV_PORT_OK ? fec_host::init(obj, cfg) : st;
}
u32 obj_cleanup(void* obj) {
  const u32 st = record(op::cleanup, obj);
  // The object is freed whatever status was scripted, so a scripted cleanup failure still releases
  // it.
  dev_free(obj);
  return st;
}
u32 obj_start(void* obj) { return record(op::start, obj); }
u32 obj_stop(void* obj) { return record(op::stop, obj); }
u32 obj_register_callback(void* obj, u32, u32, u32) { return record(op::register_callback, obj); }
u32 obj_command(void* obj, dev_port_cmd_req* req) {
  const u32 st = record(op::command, obj, req ? req->code : 0);
  return is_fec(obj) && st == DEV_PORT_OK ? fec_host::command(obj, req) : st;
}
u32 obj_intr_enable(void* obj) { return record(op::intr_enable, obj); }
u32 obj_intr_disable(void* obj) { return record(op::intr_disable, obj); }

const dev_port_ft kTable = {obj_init,    obj_cleanup,     obj_start,        obj_stop, obj_register_callback,
                            obj_command, obj_intr_enable, obj_intr_disable, nullptr};

// After the base attach, ft is pointed back at kTable, so an attached object answers through the
// host's operations.
u32 attach(void* obj, u32 a1, u32 a2, u32 a3) {
  if (!obj) return DEV_PORT_BAD_ARGUMENT;
  dev_base_attach(obj, a1, a2, a3);
  static_cast<dev_port_obj*>(obj)->ft = &kTable;
  return DEV_PORT_OK;
}

// Takes a scripted creation failure of the type, if one is queued.
bool take_failure(u32 type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // operator[] inserts a zero count the first time a type is seen; a zero count means no failure
  // is queued.
  unsigned& failing = g_failing_creates[type];
  if (!failing) return false;
  --failing;
  return true;
}

u32 create(u32 type, void** handle, uintptr_t user) {
  // A scripted failure still records a create call, with a null object, and leaves *handle
  // unwritten.
  if (take_failure(type)) {
    g_host().take(op::create, {op::create, type, nullptr, 0});
    return DEV_PORT_NO_MEMORY;
  }
  auto* obj = static_cast<host_obj*>(dev_malloc(sizeof(host_obj)));
  // If the allocation itself fails, create returns before any call is recorded.
  if (!obj) return DEV_PORT_NO_MEMORY;
  dev_memset(obj, 0, sizeof *obj);
  dev_base_init(obj);
  obj->hdr.base.own_ops.attach = attach;
  obj->hdr.base.class_ops.attach = attach;
  obj->hdr.ft = &kTable;
  obj->hdr.user = user;
  obj->type = type;
  *handle = obj;
  // The recorder's answer is discarded, so create's status comes only from fail_next_create and
  // the allocation.
  g_host().take(op::create, {op::create, type, obj, 0});
  return DEV_PORT_OK;
}

}  // namespace

// Failures add up per type: two calls make the next two creations of that type fail.
void fail_next_create(u32 type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_failing_creates[type];
}

void script(op what, u32 status) { g_host().script(what, status); }
std::vector<call> calls() { return g_host().calls(); }

// The recorder is cleared before g_mutex is taken, so the two locks are never held together.
void reset() {
  g_host().reset();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failing_creates.clear();
}

}  // namespace port_host

// The creators, bound by name in the process's global symbol scope.
#define HOST_CREATOR(name, type) \
  extern "C" u32 name(void** handle, uintptr_t user) { return port_host::create(type, handle, user); }
// Each line defines an extern "C" creator that passes its fixed port type to port_host::create.
HOST_CREATOR(dev_port_oci_create, DEV_PORT_TYPE_OCI)
HOST_CREATOR(dev_port_rac_create, DEV_PORT_TYPE_RAC)
HOST_CREATOR(dev_port_nru_mac_create, DEV_PORT_TYPE_NRU_MAC)
HOST_CREATOR(dev_port_nru_serdes_create, DEV_PORT_TYPE_NRU_SERDES)
HOST_CREATOR(dev_port_nw_serdes_create, DEV_PORT_TYPE_NW_SERDES)
HOST_CREATOR(dev_port_bp_serdes_create, DEV_PORT_TYPE_BP_SERDES)
HOST_CREATOR(dev_port_nug_create, DEV_PORT_TYPE_NUG)
HOST_CREATOR(dev_port_dpp_create, DEV_PORT_TYPE_DPP)
HOST_CREATOR(dev_port_fec_create, DEV_PORT_TYPE_FEC)
HOST_CREATOR(dev_port_dpp_mac_create, DEV_PORT_TYPE_DPP_MAC)

// The PHY device object's life: create, attach and destroy as every driver
// runs them, with what differs between drivers in a driver_lifecycle.
#include "ephy_common.h"
#include "vtlog.h"

// Messages for trace_port, as an X-macro list given to VTLOG_MESSAGES under the name
// ephy_object_msgs. Each entry pairs an id with its format.
#define EPHY_OBJECT_MSGS(X)               \
  X(MSG_PORT_LPN, "Lpn:%d PHY Port:0x%X") \
  X(MSG_PORT_MDIO, "MDIO Port:%d, ASIC:%d")
VTLOG_MESSAGES(ephy_object_msgs, EPHY_OBJECT_MSGS)

namespace ephy {

// Returns null for a null record or a failed allocation. If only the context allocation fails, the
// object is freed first, so nothing leaks. On success the object owns the context, and destroy
// frees both.
dev_ephy_obj* create(const driver_lifecycle& life, const dev_ephy_create_args* args) {
  if (!args) return nullptr;
  auto* obj = static_cast<dev_ephy_obj*>(dev_malloc(sizeof(dev_ephy_obj)));
  if (!obj) return nullptr;
  void* ctx = dev_malloc(life.context_size);
  if (!ctx) {
    dev_free(obj);
    return nullptr;
  }
  // init_object never touches the context, so this zeroing is the only thing that gives the driver
  // an all-zero context to start from.
  dev_memset(ctx, 0, life.context_size);
  init_object(obj, life, args, ctx);
  return obj;
}

void init_object(dev_ephy_obj* obj, const driver_lifecycle& life, const dev_ephy_create_args* args,
                 void* ctx) {
  // The whole object is zeroed before dev_base_init, so every field not set below starts at zero.
  dev_memset(obj, 0, sizeof(*obj));
  dev_base_init(obj);
  dev_base_obj& base = obj->base;
  // attach is always installed. detach and destroy are installed only when the lifecycle supplies
  // them; otherwise they keep whatever dev_base_init left.
  base.own_ops.attach = base.class_ops.attach = life.attach;
  if (life.detach) base.own_ops.detach = base.class_ops.detach = life.detach;
  if (life.destroy) base.own_ops.destroy = base.class_ops.destroy = life.destroy;
  base.id = args->id;
  base.type = life.type_code;
  base.port_desc = args->port_desc;
  // name_ptr points into the object's own buffer, so it stays valid as long as the object does.
  base.name_ptr = base.name;
  // A record without a name leaves the name empty instead of reading through null.
  if (args->name) dev_memcpy(base.name, args->name, sizeof(base.name));
  obj->drv_context = ctx;
  // Until attach, calls go through the library's do-nothing table rather than the chip's.
  obj->callins = do_nothing_callins();
  obj->access_ops = args->access_ops;
}

// dev_base_attach runs first with the three words unchanged. A guarded lifecycle puts the local
// guard table in front and keeps the chip's table in chip_callins; an unguarded one calls the
// chip's table directly.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3, const driver_lifecycle& life) {
  auto* obj = static_cast<dev_ephy_obj*>(handle);
  if (!obj) return EPHY_BAD_ARG;
  dev_base_attach(obj, a1, a2, a3);
  if (life.guarded) {
    obj->callins = &ephy_local_guard_callins;
    obj->chip_callins = life.chip_callins;
  } else {
    obj->callins = life.chip_callins;
  }
  return EPHY_OK;
}

u32 detach(dev_ephy_obj* obj, u32 a1, u32 a2, u32 a3) {
  if (!obj) return EPHY_BAD_ARG;
  // Call-ins are switched back to do-nothing before the base detach runs. chip_callins is left as
  // it was.
  obj->callins = do_nothing_callins();
  dev_base_detach(obj, a1, a2, a3);
  return EPHY_OK;
}

void destroy(void** handle) {
  if (!handle || !*handle) return;
  auto* obj = static_cast<dev_ephy_obj*>(*handle);
  // The context pointer is read before dev_base_deinit. The caller's handle is cleared before
  // anything is freed.
  void* ctx = obj->drv_context;
  dev_base_deinit(obj);
  *handle = nullptr;
  if (ctx) dev_free(ctx);
  dev_free(obj);
}

// A null descriptor gives all-zero fields with complete false. The lpn, the asic and complete =
// true come only from a descriptor that carries a port record.
port_fields read_port_fields(const ephy_port_desc* desc) {
  port_fields f{};
  if (!desc) return f;
  f.phy_port = desc->phy_port;
  f.mdio_port = desc->mdio_port;
  f.mdio_asic = desc->mdio_asic;
  const ephy_port_rec* rec = desc->port_rec;
  if (!rec) return f;
  f.complete = true;
  f.lpn = rec->lpn;
  f.asic = rec->asic_num;
  return f;
}

void trace_port(u32 lpn, u32 phy_port, u32 mdio_port, u32 asic) {
  vtlog_emit(&ephy_object_msgs, MSG_PORT_LPN, dev_obj_vtlog_mod_id, VTLOG_DEBUG, lpn, phy_port);
  vtlog_emit(&ephy_object_msgs, MSG_PORT_MDIO, dev_obj_vtlog_mod_id, VTLOG_DEBUG, mdio_port, asic);
}

}  // namespace ephy

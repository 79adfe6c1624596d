#include "phy_fixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "devobj_test.h"
#include "selva_test.h"
#include "vtlog_capture.h"
#include "xcvr_test.h"

namespace phykit {

PhyPlugin::PhyPlugin(const std::string& file) {
  if (file.empty()) return;
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle_) error_ = dlerror();
}

void* PhyPlugin::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

dev_ephy_obj* PhyPlugin::create(const dev_ephy_create_args* args) const {
  auto fn = function<dev_ephy_obj* (*)(const dev_ephy_create_args*)>("dev_ephy_create");
  return fn ? fn(args) : nullptr;
}

PhyKit::PhyKit(const std::string& plugin_file) : host(bus), plugin(plugin_file) {
  create_ = plugin.function<CreateFn>("dev_ephy_create");
  reset_process_state();
}

PhyKit::PhyKit(CreateFn create) : host(bus), plugin(""), create_(create) { reset_process_state(); }

void PhyKit::reset_process_state() {
  devobj_test_reset();
  xcvr_test_clear_lpn_objects();
  selva_test_reset();
  vtlog_clear();
  fake_board().reset();
  port_commands().reset();
}

PhyKit::~PhyKit() {
  std::vector<dev_ephy_obj*> left;
  left.swap(objects_);  // destroy() forgets each object as it goes
  for (dev_ephy_obj* obj : left) {
    dev_ephy_obj* o = obj;
    destroy(o);
  }
}

HostPort& PhyKit::port(const PortSpec& spec) {
  HostPort& p = ports_.emplace_back();
  p.desc.phy_port = spec.addr;
  p.desc.mdio_port = spec.bus;
  p.desc.mdio_asic = spec.mdio_asic;
  p.desc.bcast_base_addr = spec.bcast_base_addr;
  p.desc.port_index = spec.port_index;
  p.desc.mdio_bus = spec.mdio_bus;
  p.desc.port_flags = spec.port_flags;
  p.desc.pd_serdes_idx = spec.pd_serdes_idx;
  p.desc.port_rec = spec.with_rec ? &p.rec : nullptr;
  p.rec.lpn = spec.lpn;
  p.rec.asic_num = spec.asic;
  p.rec.port_objs = &p.objs;
  p.rec.intf_kind = spec.intf_kind;
  p.rec.port_attr = spec.port_attr;
  p.rec.intf_mode = spec.intf_mode;
  p.rec.module_type = spec.module_type;
  p.objs.mac_port_obj = spec.mac_port_obj;
  std::memcpy(p.name, spec.name.data(), std::min(spec.name.size(), sizeof(p.name)));
  p.args.id = spec.id;
  p.args.port_desc = spec.with_desc ? &p.desc : nullptr;
  p.args.access_ops = host.ops();
  p.args.name = p.name;
  p.args.phy_num = spec.phy_num;
  host.bind(&p.desc, Target{spec.mdio_asic, Phy{spec.bus, spec.addr}});
  return p;
}

dev_ephy_obj* PhyKit::create(const PortSpec& spec) {
  HostPort& p = port(spec);
  dev_ephy_obj* obj = create_ ? create_(&p.args) : nullptr;
  if (obj) objects_.push_back(obj);
  return obj;
}

dev_ephy_obj* PhyKit::attach(const PortSpec& spec) {
  dev_ephy_obj* obj = create(spec);
  if (!obj) return nullptr;
  return attach(obj) == EPHY_OK ? obj : nullptr;
}

void PhyKit::forget(dev_ephy_obj* obj) {
  objects_.erase(std::remove(objects_.begin(), objects_.end(), obj), objects_.end());
}

void PhyKit::destroy(dev_ephy_obj*& obj) {
  if (!obj) return;
  forget(obj);
  if (obj->base.ops && obj->base.ops->destroy) {
    void* handle = obj;
    obj->base.ops->destroy(&handle);
  } else {
    dev_free(obj->drv_context);
    dev_free(obj);
  }
  obj = nullptr;
}

}  // namespace phykit

/*
 * Loads a PHY plug-in and drives its creation entry the way a host would. PhyPlugin opens the
 * library with dlopen and looks up its exported symbols. PhyKit takes dev_ephy_create either from
 * that plug-in or directly from the test, and clears the shared test fakes when it is constructed.
 * port() lays out each port's host records in a deque so their addresses stay fixed, and create()
 * and attach() build on port(). Every object the kit creates is tracked so the destructor can
 * destroy whatever a test leaves behind.
 */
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
  // An empty file name leaves handle_ null, so loaded() is false and every symbol lookup answers
  // null; the CreateFn constructor relies on this.
  if (file.empty()) return;
  // RTLD_NOW resolves every undefined symbol at load time, so a missing one shows up here in
  // error_ instead of at a later call.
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
  // Both constructors reset the shared fakes and the trace capture, so each kit starts without
  // state left by earlier kits.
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
  // destroy() erases from objects_, so the loop walks a swapped-out copy to keep its iterators
  // valid.
  left.swap(objects_);  // destroy() forgets each object as it goes
  for (dev_ephy_obj* obj : left) {
    dev_ephy_obj* o = obj;
    destroy(o);
  }
}

HostPort& PhyKit::port(const PortFacts& facts) {
  // A deque never moves existing elements on emplace_back, so the pointers that desc, rec and args
  // hold into earlier ports stay valid.
  HostPort& p = ports_.emplace_back();
  p.desc.phy_port = facts.addr;
  p.desc.mdio_port = facts.bus;
  p.desc.mdio_asic = facts.mdio_asic;
  p.desc.bcast_base_addr = facts.bcast_base_addr;
  p.desc.port_index = facts.port_index;
  p.desc.mdio_bus = facts.mdio_bus;
  p.desc.port_flags = facts.port_flags;
  p.desc.pd_serdes_idx = facts.pd_serdes_idx;
  p.desc.port_rec = facts.with_rec ? &p.rec : nullptr;
  p.rec.lpn = facts.lpn;
  p.rec.asic_num = facts.asic;
  p.rec.port_objs = &p.objs;
  p.rec.intf_kind = facts.intf_kind;
  p.rec.port_attr = facts.port_attr;
  p.rec.intf_mode = facts.intf_mode;
  p.rec.module_type = facts.module_type;
  p.objs.mac_port_obj = facts.mac_port_obj;
  // At most 16 bytes are copied and no terminator is added, so "Te1/0/5-and-more-than-16" becomes
  // "Te1/0/5-and-more"; a shorter name keeps the zeroed tail of the array.
  std::memcpy(p.name, facts.name.data(), std::min(facts.name.size(), sizeof(p.name)));
  p.args.id = facts.id;
  p.args.port_desc = facts.with_desc ? &p.desc : nullptr;
  p.args.access_ops = host.ops();
  p.args.name = p.name;
  p.args.phy_num = facts.phy_num;
  // Accesses that carry this descriptor's address are routed to PHY (bus, addr) on mdio_asic.
  host.bind(&p.desc, Target{facts.mdio_asic, Phy{facts.bus, facts.addr}});
  return p;
}

dev_ephy_obj* PhyKit::create(const PortFacts& facts) {
  HostPort& p = port(facts);
  // Without a create function, for example when the plug-in lacks the export, this answers null,
  // but the port records are still laid out.
  dev_ephy_obj* obj = create_ ? create_(&p.args) : nullptr;
  if (obj) objects_.push_back(obj);
  return obj;
}

dev_ephy_obj* PhyKit::attach(const PortFacts& facts) {
  dev_ephy_obj* obj = create(facts);
  if (!obj) return nullptr;
  // When attach fails the object stays tracked, so the destructor still destroys it.
  return attach(obj) == EPHY_OK ? obj : nullptr;
}

void PhyKit::forget(dev_ephy_obj* obj) {
  objects_.erase(std::remove(objects_.begin(), objects_.end(), obj), objects_.end());
}

void PhyKit::destroy(dev_ephy_obj*& obj) {
  if (!obj) return;
  forget(obj);
  // An object with a destroy entry receives a pointer to a handle. An object without one has its
  // context and then itself released through dev_free.
  if (obj->base.ops && obj->base.ops->destroy) {
    void* handle = obj;
    obj->base.ops->destroy(&handle);
  } else {
    dev_free(obj->drv_context);
    dev_free(obj);
  }
  // Nulls the caller's pointer so it cannot be destroyed a second time through this reference.
  obj = nullptr;
}

}  // namespace phykit

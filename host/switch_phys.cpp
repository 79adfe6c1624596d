/*
 * Connects copper PHY drivers to a fake MDIO bus and runs their create, attach and init steps.
 * layout_phy fills a port's descriptor, record and creation arguments from the board configuration
 * and seeds the PHY's identity registers on the bus. The arguments point at one shared access-op
 * table whose read and write forward to the bus set by route_phys_to. bring_up_phy runs the steps
 * in order and stops at the first failure; release_phy tears the object down.
 */
#include "switch_phys.h"

#include <cstdio>

#include "devobj.h"
#include "tolv_config.h"

namespace vk_switch {
namespace {

constexpr u32 kAsic = 0;
// The 88E1780's identity (page 0, registers 2 and 3).
constexpr u16 kPhyId1 = 0x0141, kPhyId2 = 0x0EE1;

// Set only by route_phys_to; while it is null, every register access answers 1.
phykit::FakeMdioBus* g_bus = nullptr;

// Onto the bus, at the bus and address of the object's port descriptor.
u32 phy_access(dev_ephy_obj* obj, u32 clause45, ephy_reg_req* req, bool write) {
  const auto* desc = obj ? static_cast<const ephy_port_desc*>(obj->base.port_desc) : nullptr;
  // A missing descriptor, request or bus fails the access with status 1 without reaching the bus.
  if (!desc || !req || !g_bus) return 1;
  const phykit::Phy phy{desc->mdio_port, desc->phy_port};
  if (write)
    return g_bus->write(phykit::Via::AccessOps, desc->mdio_asic, phy, clause45 != 0, req->devad, req->reg,
                        req->value);
  return g_bus->read(phykit::Via::AccessOps, desc->mdio_asic, phy, clause45 != 0, req->devad, req->reg,
                     &req->value);
}
u32 phy_read(dev_ephy_obj* obj, u32 clause45, ephy_reg_req* req) {
  return phy_access(obj, clause45, req, false);
}
u32 phy_write(dev_ephy_obj* obj, u32 clause45, ephy_reg_req* req) {
  return phy_access(obj, clause45, req, true);
}

ephy_access_ops make_access_ops() {
  ephy_access_ops ops{};
  ops.ephy_hw_reg_read = phy_read;
  ops.ephy_hw_reg_write = phy_write;
  return ops;
}
// Built once at static initialisation; every PHY's creation arguments point at this table, so its
// address stays valid for every object.
const ephy_access_ops g_access_ops = make_access_ops();

}  // namespace

void route_phys_to(phykit::FakeMdioBus* bus) { g_bus = bus; }

void layout_phy(phy_port& p, u32 board, u32 lpn, u8 package, phykit::FakeMdioBus& bus) {
  p.desc.phy_port = static_cast<u8>(tolv_config_get_phy_mdio_address(board, lpn, 0));
  p.desc.mdio_port = static_cast<u8>(tolv_config_get_phy_mdio_port(board, lpn, 0));
  p.desc.mdio_asic = kAsic;
  p.desc.port_index = static_cast<u8>(tolv_config_get_phy_port_num(board, lpn, 0));
  p.desc.port_rec = &p.rec;
  p.rec.lpn = lpn;
  p.rec.asic_num = kAsic;
  p.rec.port_objs = &p.objs;
  // snprintf truncates to the 16-byte buffer; for example, lpn 12 gives "Gi1/0/12".
  snprintf(p.name, sizeof p.name, "Gi1/0/%u", lpn);
  p.args.port_desc = &p.desc;
  p.args.access_ops = &g_access_ops;
  p.args.name = p.name;
  p.args.phy_num = package;
  const phykit::Phy phy{p.desc.mdio_port, p.desc.phy_port};
  bus.set(phy, phykit::c22_page(0), 2, kPhyId1);
  bus.set(phy, phykit::c22_page(0), 3, kPhyId2);
}

u32 phy_steps::first_failure() const {
  for (const std::optional<u32>& st : {create, attach, init})
    if (st.value_or(0)) return *st;
  return 0;
}

phy_steps bring_up_phy(phy_port& p, dev_ephy_obj* (*create)(const dev_ephy_create_args*)) {
  phy_steps s;
  p.obj = create(&p.args);
  s.create = p.obj ? 0 : u32{EPHY_FAIL};
  // A null object from the factory counts as EPHY_FAIL and stops before attach.
  if (*s.create) return s;
  s.attach = dev_attach(p.obj, 0, 0, 0);
  if (*s.attach) return s;
  s.init = p.obj->callins->init(p.obj);
  return s;
}

void release_phy(phy_port& p) {
  if (!p.obj) return;
  void* handle = p.obj;
  if (p.obj->base.ops && p.obj->base.ops->destroy) {
    p.obj->base.ops->destroy(&handle);
  } else {
    dev_free(p.obj->drv_context);
    dev_free(p.obj);
  }
  // Cleared so that a second release does nothing.
  p.obj = nullptr;
}

}  // namespace vk_switch

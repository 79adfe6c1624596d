// The host's side of the copper PHYs of a board: the records a PHY driver's
// creation takes for a port, and register accesses onto a fake MDIO bus.
#pragma once
#include <optional>

#include "ephy_api.h"
#include "fake_mdio.h"

namespace vk_switch {

// What the host keeps of one copper PHY: its records (their addresses must
// stay put while the object lives) and the object.
struct phy_port {
  ephy_port_desc desc{};
  ephy_port_rec rec{};
  ephy_port_objs objs{};
  char name[16]{};
  dev_ephy_create_args args{};
  dev_ephy_obj* obj = nullptr;
};

// Lays out the records of the board port's PHY (slot 0), package `package`,
// and puts the PHY's identity on the bus.
void layout_phy(phy_port& p, u32 board, u32 lpn, u8 package, phykit::FakeMdioBus& bus);
// The statuses of a PHY's bring-up steps; a step after a failed one is not
// run and holds none (every u32 is a status a step can answer).
struct phy_steps {
  std::optional<u32> create, attach, init;
  // The first failing status, 0 when every step that ran passed.
  u32 first_failure() const;
};
// Creates the PHY's object with the driver's factory, then attaches and
// initialises it.
phy_steps bring_up_phy(phy_port& p, dev_ephy_obj* (*create)(const dev_ephy_create_args*));
// Destroys the object through its destroy entry (or frees it).
void release_phy(phy_port& p);
// Where the PHYs' register accesses go (null: they fail).
void route_phys_to(phykit::FakeMdioBus* bus);

}  // namespace vk_switch

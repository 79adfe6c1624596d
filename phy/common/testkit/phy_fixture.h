// A PHY plug-in driven as the host drives it: the library opened with dlopen
// into the global scope, host records laid out per port, objects created and
// attached through the library's own entry points, registers on a FakeMdioBus,
// the virtual clock installed and the trace capture cleared.
//
//   phykit::PhyKit kit("libxphy_bcm84888.so");
//   dev_ephy_obj* phy = kit.attach({.lpn = 5, .bus = 1, .addr = 4});
//   kit.bus.set({1, 4}, 1, 0x0003, 0x1234);
//   EXPECT_EQ(kit.call(phy, &ephy_callin_table::get_phy_id, &id), EPHY_OK);
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devobj.h"
#include "ephy_api.h"
#include "fake_host.h"
#include "fake_mdio.h"
#include "ztime_test.h"

namespace phykit {

// What the host knows of one port.
struct PortFacts {
  u32 lpn = 1;
  u32 asic = 0;
  u8 bus = 0;   // descriptor byte 40 and the bus the object's accesses reach
  u8 addr = 0;  // descriptor byte 8 and the PHY address they reach
  u8 mdio_asic = 0;
  u32 bcast_base_addr = 0;
  u8 port_index = 0;
  u8 mdio_bus = 0;
  u32 port_flags = 0;
  u32 pd_serdes_idx = 0;
  u32 module_type = 0;
  u32 intf_kind = 0;
  u32 port_attr = 0;
  u32 intf_mode = 0;
  u32 id = 0;
  std::string name = "Te1/0/1";
  u8 phy_num = 0;
  bool with_desc = true;  // false: a creation record without descriptor
  bool with_rec = true;   // false: a descriptor without port record
  void* mac_port_obj = nullptr;
};

// The host records of one port; addresses stay put for the kit's lifetime.
struct HostPort {
  ephy_port_desc desc{};
  ephy_port_rec rec{};
  ephy_port_objs objs{};
  char name[16]{};
  dev_ephy_create_args args{};
};

// A plug-in opened as the host opens it. The library stays loaded.
class PhyPlugin {
 public:
  explicit PhyPlugin(const std::string& file);
  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  void* symbol(const char* name) const;
  template <typename T>
  T* data(const char* name) const {
    return static_cast<T*>(symbol(name));
  }
  template <typename Fn>
  Fn function(const char* name) const {
    return reinterpret_cast<Fn>(symbol(name));
  }
  dev_ephy_obj* create(const dev_ephy_create_args* args) const;
  // The library's exported do-nothing table.
  const ephy_callin_table* do_nothing() const {
    return data<const ephy_callin_table>("ephy_do_nothing_callins");
  }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

class PhyKit {
 public:
  using CreateFn = dev_ephy_obj* (*)(const dev_ephy_create_args*);
  // A plug-in opened with dlopen, or a driver linked into the test (its
  // dev_ephy_create given directly; plugin stays unloaded).
  explicit PhyKit(const std::string& plugin_file);
  explicit PhyKit(CreateFn create);
  ~PhyKit();
  PhyKit(const PhyKit&) = delete;
  PhyKit& operator=(const PhyKit&) = delete;

  VirtualClock clock;
  FakeMdioBus bus;
  FakeHost host;
  PhyPlugin plugin;

  // Lays out the records of a port and binds its accesses to (bus, addr).
  HostPort& port(const PortFacts& facts);
  // The records' creation record, then dev_ephy_create.
  dev_ephy_obj* create(const PortFacts& facts);
  // Create, then attach through the framework; null when either fails.
  dev_ephy_obj* attach(const PortFacts& facts);
  // The framework's attach of an existing object.
  u32 attach(dev_ephy_obj* obj) { return dev_attach(obj, 0, 0, 0); }
  // Destroys through the object's destroy entry (or frees it when it has none).
  void destroy(dev_ephy_obj*& obj);
  // Stops tracking an object the test destroyed itself.
  void forget(dev_ephy_obj* obj);

  // Calls a callin slot through the table the object holds.
  template <typename... P, typename... A>
  dev_ephy_status call(dev_ephy_obj* obj, dev_ephy_status (*ephy_callin_table::*slot)(dev_ephy_obj*, P...),
                       A&&... args) {
    return (obj->callins->*slot)(obj, std::forward<A>(args)...);
  }

  Phy phy_of(const PortFacts& facts) const { return Phy{facts.bus, facts.addr}; }

 private:
  void reset_process_state();

  CreateFn create_ = nullptr;
  std::deque<HostPort> ports_;
  std::vector<dev_ephy_obj*> objects_;
};

}  // namespace phykit

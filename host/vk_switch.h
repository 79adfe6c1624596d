// The bring-up of a whole switch of a variant (VK, ORVEN, VN) on the register
// simulator, as the forwarding-engine process does it: the access layer and
// the driver loaded and the ASIC initialised, the port-object library its
// device id names loaded, the ASIC-level steps of that library, its stack
// SerDes objects and their SerDes programming, then every network port (MAC
// and SerDes objects, MAC start, SerDes start, MAC stop) and every copper PHY
// (the board's plug-in, created, attached, initialised, hung on its GPIO
// object). Models of the variant's SerDes answer behind the driver's windows,
// the PHYs sit on a fake MDIO bus; the clock is virtual. Each step prints its
// status, the register words it wrote and the simulated time; a table closes.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "switch_judge.h"
#include "switch_variants.h"
#include "zemra_types.h"

namespace serdes_bridge {
class bridge;
}
namespace phykit {
class FakeMdioBus;
}
namespace host {
class pellan_quads;
}

namespace vk_switch {

// The device id of the VK ASIC the port-object library is named for, and the
// 24-port VK board.
constexpr u32 kDeviceId = kSwitchVariants[0].device_id;
constexpr u16 kBoardId = kSwitchVariants[0].board;

struct options {
  std::string lib_dir;
  std::string variant = "VK";
  u32 device_id = 0;      // 0: the variant's
  u16 board = 0;          // 0: the variant's stand-in board
  bool zero_fill = true;  // the pre-initialisation's memory zero-fill
  bool firmware = true;   // the SerDes firmware files in place
  // XFI ports in mode 10 get receive preamble select 1 before their MAC
  // start (the variant's command); off, their start fails as the MAC
  // object's init left it.
  bool preamble_select = true;
  // Functions and tables of the port-object library the bring-up takes as
  // absent, as a library built without them lacks them (tests).
  std::vector<std::string> absent;
  FILE* out = stdout;
};

class bring_up {
 public:
  explicit bring_up(options opt);
  ~bring_up();
  bring_up(const bring_up&) = delete;
  bring_up& operator=(const bring_up&) = delete;

  // Loads the libraries, creates the ASIC device and the SerDes models.
  // Non-zero when the switch cannot be brought up (printed).
  int load();
  // The bring-up after load(): 0, or non-zero when it had to stop (printed).
  // Failures of single steps are printed and the bring-up goes on.
  int run();
  // Steps that failed (but those the variant expects to fail), stack lanes
  // that did not come up and clean-ups that failed.
  unsigned failures() const;
  // The bring-up's verdict, and the demo's exit status from it: 0 when it
  // passed, else 1.
  vk_switch::verdict verdict() const;
  int exit_status() const;
  // Cleans the port objects and PHYs up; a clean-up that fails is printed and
  // counted. Once (the destructor calls it when nobody did).
  void release();
  // Steps that failed as the variant expects (counted apart).
  unsigned expected_failures() const;
  // Stack lanes that came up.
  unsigned stack_lanes_up() const;

  // What the bring-up touched, for tests and benchmarks.
  // The SerDes IP core models (VK) and the pellan quads (ORVEN, NIF and SIF).
  serdes_bridge::bridge& bridge();
  host::pellan_quads& pellan(bool sif);
  phykit::FakeMdioBus& mdio();
  void* serdes_library() const;
  const std::vector<port_row>& ports() const;
  // The port objects (MAC, SerDes and GPIO) the bring-up made and release()
  // cleans up.
  const std::vector<void*>& port_objects() const;
  // The OR of the ASIC-level steps' statuses.
  u32 global_init_status() const;
  // Each step's name and status, in order.
  struct step_row {
    std::string name;
    u32 status;
  };
  const std::vector<step_row>& steps() const;

 private:
  struct state;
  std::unique_ptr<state> s_;
};

}  // namespace vk_switch

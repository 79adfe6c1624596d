// The SerDes bridge: quad, PLL and band-gap models (QuadSim, BlockSim) put
// behind the driver's SerDes register windows on the register simulator.
// Write and read hooks on each window's address and data registers of an ASIC
// decode the address word the driver writes and hand the data access to the
// model of (window, instance, sub-select, PLL or band-gap block); the CCI
// semaphore register grants. The kit's sleeps and the models' clock run on
// the ztime clock, so quad answers, driver polls and port-object waits share
// one (virtual, when a test installs it) clock.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "quad_sim.h"

namespace serdes_bridge {

enum class window : u8 { nif, sif, oci };
enum class block : u8 { quad, pll, bgr };

// Where an address word leads: the module and the offset inside it.
struct decoded {
  u32 instance, sub;
  block what;
  u32 offset;
};
// The driver's address word of a window, taken apart (the OCI window has one
// instance and no sub-select).
decoded decode(window w, u32 address_word);

class bridge {
 public:
  // The simulator address of a register of the ASIC (by register id).
  using address_of = std::function<u32(u32 asic, u16 reg_id)>;
  explicit bridge(address_of resolve) : resolve_(std::move(resolve)) {}
  ~bridge();
  bridge(const bridge&) = delete;
  bridge& operator=(const bridge&) = delete;

  // Hooks the ASIC's three windows and its CCI semaphore.
  void attach(u32 asic);

  // Models, made on first use; the kind is the interface the model reports.
  etpsim::QuadSim& quad(u32 asic, window w, u32 instance, u32 kind, u32 sub = 0);
  etpsim::BlockSim& pll(u32 asic, window w, u32 instance, u32 kind, u32 sub = 0);
  etpsim::BlockSim& bgr(u32 asic, window w, u32 instance, u32 kind);

  // One access of a window as the driver makes it: the address word and the
  // data (written, or the value read). The benchmark's entry.
  u32 access(u32 asic, window w, u32 address_word, bool write, u32 data);

  // Address words that reached no model, in order.
  std::vector<u32> unrouted;
  // The semaphore: refused while set; grants and frees seen.
  bool refuse_semaphore = false;
  unsigned semaphore_grants = 0, semaphore_frees = 0;

 private:
  using key = std::tuple<u32, window, u32, u32, block>;
  etpsim::RegSim* model(u32 asic, window w, const decoded& d);
  address_of resolve_;
  std::map<key, std::unique_ptr<etpsim::RegSim>> models_;
  std::map<std::pair<u32, window>, u32> latched_;  // last address word per window
  std::vector<u32> hooked_;
};

}  // namespace serdes_bridge

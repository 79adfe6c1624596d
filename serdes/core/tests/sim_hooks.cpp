// The unit-test and bench programs' remaining hook definition: interrupt enables
// are recorded. With sim_clock.cpp this is the complete set a host would supply
// but for etp_wait, which is left to the kit's default: it sleeps through
// etp_usleep and so lands on the virtual clock too.
#include "quad_sim.h"

namespace {
std::vector<u32> g_host_intr;
}  // namespace

extern "C" void etp_host_intr_enable(u32 intr_id) { g_host_intr.push_back(intr_id); }

namespace etpsim {

void reset_hooks() {
  clear_clock_and_output();
  g_host_intr.clear();
  etp_dbg_level = 2;
}

const std::vector<u32>& host_intr_calls() { return g_host_intr; }

}  // namespace etpsim

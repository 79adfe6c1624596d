// Fixture of the lookup-table tests: the bring-up fixture's driver with one
// simulated VK device, the access fault shim disarmed, and helpers to name
// the words the simulator saw written.
#pragma once
#include <string>
#include <vector>

#include "kel_fault.h"
#include "tev/lookup.h"
#include "tev_bringup_fixture.h"

class Htm : public BringUp {
 protected:
  void SetUp() override {
    BringUp::SetUp();
    kelfault::reset();
  }
  void TearDown() override {
    kelfault::reset();
    BringUp::TearDown();
  }
  // Starts the access log afresh.
  static void log_from_here() {
    zemsim_test::clear_log();
    zemsim_test::enable_log();
  }
  // Addresses of the logged writes, in order.
  static std::vector<u32> written() {
    std::vector<u32> out;
    for (const ZemsimAccess& a : zemsim_test::logged_writes()) out.push_back(a.address);
    return out;
  }
  // Addresses of word w of the entry for each w, in order.
  static std::vector<u32> words_at(u16 reg_id, u32 entry, std::initializer_list<u32> ws, u8 tla = 0) {
    std::vector<u32> out;
    for (u32 w : ws) out.push_back(addr(reg_id, tla, 0, entry) + 4 * w);
    return out;
  }
  // The register id of a name of the description.
  static u16 id_of(const std::string& name) {
    u16 id = 0;
    EXPECT_EQ(asic_debug_get_reg_id(name.c_str(), &id), ERR_ASIC_SW_OK) << name;
    return id;
  }
  static std::string field_name(const kel_field_ref& f) {
    const char* n = nullptr;
    return asic_get_reg_field_name(f.id, &n) == ERR_ASIC_SW_OK && n ? n : "?";
  }
};

// Fixture of the M3 core and packet offload tests: the test plays the M3
// firmware on the simulator's word store, where the cores' SRAM windows lie
// at their ASIC addresses.
#pragma once
#include <vector>

#include "regdb_families.h"
#include "stats/m3/m3_shm.h"
#include "tev_kit.h"
#include "tev_shim_fixture.h"

class M3Test : public ShimmedBringUp {
 protected:
  static u32 sram(u32 address) { return zemsim_test::peek(address); }
  static void set_sram(u32 address, u32 value) { zemsim_test::poke(address, value); }
  static void set_field(const kel_field_ref& f, u32 v, u32 entry = 0) {
    ASSERT_EQ(tev::field_write(0, f, {.entry = entry}, v), ERR_ASIC_SW_OK);
  }
  // The bits of a field of a one-word register, as the simulator stores them.
  static u32 mask(const kel_field_ref& f) {
    const field_desc& d = geometry(f.reg).fields[f.index];
    return (d.width >= 32 ? ~0u : (1u << d.width) - 1) << d.sbp;
  }
  // Core `core` out of reset (or held) and the control block marker at `marker`.
  void core_state(u32 core, bool held, u32 marker_address, u32 marker) {
    set_field(fld::TreResetControl_islandM3CoreNReset[core], held ? 1 : 0);
    set_sram(marker_address, marker);
  }
  // The values written to one address since the log was enabled, in order.
  static std::vector<u32> writes_to(u32 address) {
    std::vector<u32> out;
    for (const ZemsimAccess& a : zemsim_test::logged_writes())
      if (a.address == address) out.push_back(a.value);
    return out;
  }
  // Raw SRAM writes (addresses in the cores' windows) since the log was enabled.
  static std::vector<ZemsimAccess> sram_writes() {
    std::vector<ZemsimAccess> out;
    for (const ZemsimAccess& a : zemsim_test::logged_writes())
      if (a.address >= m3::kSramBase && a.address < m3::window(m3::kCores)) out.push_back(a);
    return out;
  }
  // Fails the nth raw write from now on (1 = the next).
  static void fail_raw_write(unsigned nth) {
    kelfault::fail_nth("asic_write_raw", 0, nth, ERR_ASIC_HW_DEVICE_ACCESS);
  }
};

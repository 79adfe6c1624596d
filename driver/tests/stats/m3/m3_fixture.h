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
  // The M3 PTP timer takes every command at once: execute reads 0 again.
  void timer_answers() {
    zemsim_test::on_write(addr(reg::TrePtpNcpTimerControlStatus), [](u32, u32 v, u32) {
      return v & ~mask(fld::TrePtpNcpTimerControlStatus_execute);
    });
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
  // A direction's stop and where it looks: the core's reset field, the
  // control block's marker and ring count, the first ring's timer entry.
  struct stop_case {
    kel_field_ref reset;
    u32 marker, rings, timer_entry;
    tev_status (*stop)(u32 asic);
  };
  // Stop looks at the ASIC it is asked for: ASIC 0 and a second ASIC, one
  // running and the other held in reset, each way round; the held one is
  // left alone.
  void stops_only_where_running(const stop_case& c) {
    constexpr uintptr_t kWindow1 = 0x80000000u;
    ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, tev_variant_device_id, ASIC_ACCESS_SIM),
              ERR_ASIC_SW_OK);
    const struct {
      bool held0, held1;
      u32 asic;
      bool stops;
    } rows[] = {
        {false, true, 0, true}, {false, true, 1, false}, {true, false, 1, true}, {true, false, 0, false}};
    for (const auto& row : rows) {
      for (u32 asic : {0u, 1u}) {
        const bool held = asic ? row.held1 : row.held0;
        ASSERT_EQ(tev::field_write(asic, c.reset, {}, u16(held ? 1 : 0)), 0u);
        ASSERT_EQ(tev_write_raw(asic, c.marker, m3::kMarkerRunning), 0u);
        ASSERT_EQ(tev_write_raw(asic, c.rings, 1), 0u);
        ASSERT_EQ(tev::field_write(asic, fld::BspClkIntControlReg_enableInt, {.entry = c.timer_entry}, u8{1}),
                  0u);
      }
      zemsim_test::enable_log();
      zemsim_test::clear_log();
      EXPECT_EQ(c.stop(row.asic), ERR_ASIC_SW_OK) << row.asic;
      EXPECT_EQ(tev_read_raw(row.asic, c.marker), row.stops ? m3::kMarkerStopped : m3::kMarkerRunning)
          << row.asic;
      u8 on = 9;
      ASSERT_EQ(tev::field_read(row.asic, fld::BspClkIntControlReg_enableInt, {.entry = c.timer_entry}, &on),
                0u);
      EXPECT_EQ(on, row.stops ? 0 : 1) << row.asic;
      if (!row.stops) {
        EXPECT_TRUE(zemsim_test::logged_writes().empty()) << row.asic;
      }
      EXPECT_EQ(tev_read_raw(1 - row.asic, c.marker), m3::kMarkerRunning) << "the other ASIC is left alone";
    }
  }
  // Fails the nth raw write from now on (1 = the next).
  static void fail_raw_write(unsigned nth) {
    kelfault::fail_nth("asic_write_raw", 0, nth, ERR_ASIC_HW_DEVICE_ACCESS);
  }
};

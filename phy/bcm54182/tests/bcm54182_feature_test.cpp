// The feature dispatchers, line loopback, the radiation workaround, the
// SerDes address and MAC autoneg settings, the quad PLL workaround and the
// status display.
#include <cstdarg>
#include <cstdio>
#include <functional>

#include "bcm54182_fixture.h"

namespace bcm54182_test {
namespace {

// Exercises the get_feature and set_feature dispatchers on a single port and on a quad of four
// ports. It covers fixed answers and refusals, line loopback and the radiation workaround written
// through RDB registers, and the SerDes address and MAC autoneg settings kept in the port context.
// It also covers the PLL workaround, which reaches all four quad members through their lpn
// objects, and the status display, which prints through a callback supplied by the caller. Quad
// ports are registered with xcvr_test_set_lpn_object before any call, because the workaround finds
// its partners by lpn rather than through the calling object.
TEST_F(Bcm54182Port, DispatchersAnswerConstantsAndRefuseUnknownIds) {
  // These get ids return 0 and report 1.
  for (u32 id : {3u, 42u, 43u, 57u, 162u}) {
    u32 data = 0;
    EXPECT_EQ(call(&T::get_feature, id, &data), 0u) << id;
    EXPECT_EQ(data, 1u) << id;
  }
  u32 data = 0x55;
  // 3 is the unsupported answer, and data is left unwritten.
  for (u32 id : {4u, 6u, 44u, 130u}) {
    EXPECT_EQ(call(&T::get_feature, id, &data), 3u) << id;
  }
  EXPECT_EQ(data, 0x55u) << "left untouched";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Feature not supported 6"));
  // An unknown set id still returns 0 and leaves only a debug trace.
  EXPECT_EQ(call(&T::set_feature, 99u, &data), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "54182: received unsupported case 99"));
  vtlog_clear();
  EXPECT_EQ(call(&T::set_feature, u32{setf_dwld_ucode}, &data), 0u);
  EXPECT_TRUE(vtlog_records().empty()) << "id 24 is accepted silently";
  EXPECT_TRUE(kit.bus.log().empty());

  // A null data pointer is refused with 4, even for get id 3, which otherwise returns 0.
  EXPECT_EQ(call(&T::get_feature, 3u, nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "get feature failed"));
  EXPECT_EQ(call(&T::set_feature, 130u, nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "set feature failed"));
  // The refused calls left mac_an at its initial 0.
  EXPECT_EQ(ctx(obj)->mac_an, 0u);

  u32 mac_an = 1;
  EXPECT_EQ(call(&T::set_feature, u32{setf_mac_an}, &mac_an), 0u);
  EXPECT_EQ(ctx(obj)->mac_an, 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM54182: set mac autoneg: 1"));
}

TEST_F(Bcm54182Port, LineLoopbackAndRadiationWorkaround) {
  chip->rdb[0x02A] = 0x0020;
  chip->rdb[0x02C] = 0x0001;
  set(0x00, 0x1140);
  u32 on = 1;
  // Turning loopback on clears RDB 0x02A (0x0020 becomes 0) and sets bit 15 of 0x02C (0x0001
  // becomes 0x8001).
  ASSERT_EQ(call(&T::set_feature, u32{setf_line_loopback}, &on), 0u);
  EXPECT_EQ(chip->rdb[0x02A], 0x0000) << "copper powered up";
  EXPECT_EQ(chip->rdb[0x02C], 0x8001);
  u32 state = 0;
  EXPECT_EQ(call(&T::get_feature, u32{getf_line_loopback}, &state), 0u);
  EXPECT_EQ(state, 1u);
  EXPECT_TRUE(writes_of(0x00).empty()) << "switching on resets nothing";

  u32 off = 0;
  // Turning it off restores 0x02C, and the soft reset writes 0x1140|0x8000 = 0x9140 to register 0.
  ASSERT_EQ(call(&T::set_feature, u32{setf_line_loopback}, &off), 0u);
  EXPECT_EQ(chip->rdb[0x02C], 0x0001);
  EXPECT_EQ(writes_of(0x00).front(), 0x9140) << "switching off runs the soft reset";
  // A failed write to 0x1B makes the off path return 4.
  kit.bus.fail_writes(p, kPage0, 0x1B, 1);
  EXPECT_EQ(call(&T::set_feature, u32{setf_line_loopback}, &off), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "54182: Soft reset failed"));

  struct Row {
    u32 on;
    u16 r1e4, r1ea;
  } rows[] = {{1, 0x0002, 0x33C0}, {0, 0x0000, 0x0100}};
  for (const Row& r : rows) {
    chip->clear_logs();
    u32 word = r.on;
    EXPECT_EQ(call(&T::set_feature, u32{setf_radiation_wa}, &word), 0u);
    EXPECT_EQ(chip->rdb_log,
              (std::vector<CopperModel::Access>{{true, 0x1E4, r.r1e4}, {true, 0x1EA, r.r1ea}}));
  }
  // The trace prints values in decimal: 13248 is 0x33C0.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM54182:Wr-R:0x01E4(2), Wr-R:0x01EA(13248)"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: WRITE_EPHY_REG Write RDB reg 0x01E4 "));
}

// A quad of four ports (lpn 5 to 8) at MDIO addresses 1 to 4.
class Bcm54182Quad : public Bcm54182 {
 protected:
  // Ports get lpn 5 upward at MDIO address lpn minus 4 with the given port index, and each is
  // registered under its lpn so the workaround can find it.
  void make_quad(std::initializer_list<u8> phy_ports) {
    u32 lpn = 5;
    for (u8 port_index : phy_ports) {
      dev_ephy_obj* obj = port(lpn, static_cast<u8>(lpn - 4), port_index);
      xcvr_test_set_lpn_object(lpn, obj);
      quad.push_back(obj);
      ++lpn;
    }
  }
  // RDB 0x015 writes of one port.
  size_t pll_writes(size_t i) const { return models[i]->rdb_writes_of(0x015).size(); }
  std::vector<dev_ephy_obj*> quad;
};

TEST_F(Bcm54182Quad, PllWorkaroundCyclesTheWholeQuadOnce) {
  make_quad({4, 5, 6, 7});
  // 0x015 starts at 0x0002, so the expected writes show it dropped to 0 and then restored.
  for (auto& m : models) m->rdb[0x015] = 0x0002;
  models[0]->rdb[0x1D1] = 0x0100;  // locked, read on the port of slot 0
  u32 unused = 0;
  // Called on the third member, yet every member must be cycled and flagged.
  ASSERT_EQ(call(quad[2], &T::set_feature, u32{setf_pll_wa}, &unused), 0u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ctx(quad[i])->pll_workaround_applied, 1u);
    EXPECT_EQ(models[i]->rdb_writes_of(0x015), (std::vector<u16>{0x0000, 0x0002}));
    // Register 0 of every member gets 0x0800 and then 0x0000.
    EXPECT_EQ(writes_of(quad[i], 0x00), (std::vector<u16>{0x0800, 0x0000}));
  }
  // The final access is the lock read on slot 0's port.
  EXPECT_EQ(models[0]->rdb_log.back(), (CopperModel::Access{false, 0x1D1, 0x0100}));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "BCM54182: Apply PLL workaround for lpn[5]"));

  kit.bus.clear_log();
  // A second call from another member finds the quad already flagged and makes no bus access.
  EXPECT_EQ(call(quad[0], &T::set_feature, u32{setf_pll_wa}, &unused), 0u);
  EXPECT_TRUE(kit.bus.log().empty()) << "already applied for the quad";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "PHY PLL workaround already applied lpn[5]"));
}

TEST_F(Bcm54182Quad, PllWorkaroundGivesUpAfterFivePasses) {
  make_quad({0, 1, 2, 3});
  const u64 slept = kit.clock.slept_us();
  u32 unused = 0;
  // Without the lock value every pass fails, so the workaround gives up after five passes, 5000 us
  // of sleep each, and flags nothing.
  EXPECT_EQ(call(quad[3], &T::set_feature, u32{setf_pll_wa}, &unused), 4u);
  size_t total = 0;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pll_writes(i), 10u) << "two per pass";
    total += pll_writes(i);
    EXPECT_EQ(ctx(quad[i])->pll_workaround_applied, 0u);
  }
  EXPECT_EQ(total, 40u);
  EXPECT_EQ(models[0]->rdb_log.size() - 20, 10u) << "lock read twice per pass on slot 0";
  EXPECT_EQ(kit.clock.slept_us() - slept, 5u * 5000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "PHY PLL workaround failed for 1st Quad for lpn = 5"));
}

TEST_F(Bcm54182Quad, PllWorkaroundRefusalsAndAnUnevenQuad) {
  u32 unused = 0;
  dev_ephy_obj* lone = port(1, 9, 0);
  // The object exists but lpn 1 has no registered object, so the call is refused with 2.
  EXPECT_EQ(call(lone, &T::set_feature, u32{setf_pll_wa}, &unused), 2u) << "no object for lpn 1";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "PHY PLL workaround failed due to invalid args"));
  xcvr_test_set_lpn_object(1, lone);
  // Once lpn 1 is registered, its partner lpn 2 is still missing, which is also refused with 2.
  EXPECT_EQ(call(lone, &T::set_feature, u32{setf_pll_wa}, &unused), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "PHY PLL workaround - failed to get dev_ephy for lpn = 2"));

  dev_ephy_obj* zero = port(0, 10, 0);
  kit.bus.clear_log();
  // lpn 0 returns 0 without touching the bus.
  EXPECT_EQ(call(zero, &T::set_feature, u32{setf_pll_wa}, &unused), 0u);
  EXPECT_TRUE(kit.bus.log().empty()) << "lpn 0 has no quad";

  // Two ports of slot 0: slot 3 stays empty and is skipped.
  make_quad({0, 1, 2, 4});
  // Because lpn 8 now holds slot 0, the lock is read from the last model.
  models[models.size() - 1]->rdb[0x1D1] = 0x0100;  // slot 0 holds the last port
  EXPECT_EQ(call(quad[0], &T::set_feature, u32{setf_pll_wa}, &unused), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "quad slot 0 taken again by lpn = 8"));
  // The quad counts as applied for all four members even though slot 3 is empty.
  for (dev_ephy_obj* member : quad) EXPECT_EQ(ctx(member)->pll_workaround_applied, 1u);
}

// Collects what the status display prints.
struct ShowCapture {
  // req is the first member, which is how print gets from the request pointer back to its capture.
  ephy_show_req req{&ShowCapture::print};
  std::string text;
  static int print(ephy_show_req* req, const char* format, ...) {
    // Each printed piece is cut at 511 characters.
    char buf[512];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buf, sizeof(buf), format, ap);
    va_end(ap);
    reinterpret_cast<ShowCapture*>(req)->text += buf;
    return n;
  }
};

TEST_F(Bcm54182Port, StatusDisplayPrintsConfigurationAndStatus) {
  set(0x00, 0x1140);
  kit.bus.set(p, 7, 0x3C, 0x0004);
  chip->rdb[0x02A] = 0x0000;
  set(0x01, 0x0024);
  set(0x19, 0x0710 | 0x0003);
  chip->rdb[0x001] = 0x2E00;
  set(0x10, 0x0000);
  ShowCapture show;
  EXPECT_EQ(call(&T::get_feature, u32{getf_show_phy}, &show.req), 0u);
  for (const char* line :
       {"\n\nPhy Configuration :\n", "\nPower-Down      : No", "\nAutoNeg         : Enabled",
        "\nDuplex          : Full", "\nSpeed      : 1000BASE-T", "\nAdvt 1000BASE-T-EEE : Yes",
        "\nAdvt 100BASE-TX-EEE : No", "\nCopper Tx/Rx Power  : Up", "\nPhy Link status    : LinkUp",
        "\nAuto neg status    : Completed", "\nSpeed              : 1000M", "\nLocal rcvr status  : Ok",
        "\nMDIX status        : Crossover MDI (ON)", "\nLink ptnr auto neg cap : Capable",
        "\nPause Frame Rx enabled : Enabled"}) {
    EXPECT_NE(show.text.find(line), std::string::npos) << line << "\nin:\n" << show.text;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, " get_mdix_info[lpn=5], AUTO_MDIX_DIS_CTRL[0]"));

  // A failed crossover read shows it off and the display goes on.
  kit.bus.fail_reads(p, kPage0, 0x11, 1);
  ShowCapture again;
  EXPECT_EQ(call(&T::get_feature, u32{getf_show_phy}, &again.req), 0u);
  EXPECT_NE(again.text.find("Crossover MDI (OFF)"), std::string::npos);
  EXPECT_NE(again.text.find("Pause Frame Rx enabled"), std::string::npos);

  // A failed register read ends the display, still with 0.
  kit.bus.fail_reads(p, kPage0, 0x00, 1);
  ShowCapture cut;
  EXPECT_EQ(call(&T::get_feature, u32{getf_show_phy}, &cut.req), 0u);
  EXPECT_EQ(cut.text.find("Power-Down"), std::string::npos);

  // A request with no print function returns 0 but traces the argument error.
  ephy_show_req silent{nullptr};
  EXPECT_EQ(call(&T::get_feature, u32{getf_show_phy}, &silent), 0u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "dev ephy show phy ctrl status failed"));
}

}  // namespace
}  // namespace bcm54182_test

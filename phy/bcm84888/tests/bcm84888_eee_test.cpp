// EEE callins: status bits, the wake error counter, the abilities and the
// setting with its renegotiation or isolate pulse.
#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;
using T = ephy_callin_table;

constexpr u16 kMdioControl1 = 0x4111;
constexpr u16 kGlobalConfig = 0x401A;

class Bcm84888Eee : public Bcm84888Port {};

// The speed field sits in bits 4..2 of 0x4014. Only field 4 routes reads to the 1G PCS: control1
// is read, written with 0x1002, and restored to the 0x2004 it held once the status has been read.
TEST_F(Bcm84888Eee, StatusBitsAndThe1GPcsRouting) {
  struct Row {
    u16 speed_field;
    u16 pcs_status;
    u32 status;
    std::vector<u16> control1_writes;
  } rows[] = {
      {4, 0x0F06, 0x3F, {0x1002, 0x2004}},
      {4, 0x0100, 0x04, {0x1002, 0x2004}},
      {6, 0x0F06, 0x3F, {}},
      {0, 0x0002, 0x01, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.speed_field);
    kit.bus.set(p, kDevVendor, 0x4014, static_cast<u16>(r.speed_field << 2));
    kit.bus.set(p, kDevVendor, kMdioControl1, 0x2004);
    kit.bus.set(p, 3, 0x0001, r.pcs_status);
    kit.bus.clear_log();
    u32 status = 0;
    EXPECT_EQ(call(obj, &T::get_eee_status, &status), EPHY_OK);
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(kit.bus.writes_of(p, kDevVendor, kMdioControl1), r.control1_writes);
    EXPECT_EQ(kit.bus.reads_of(p, kDevVendor, kMdioControl1), r.control1_writes.empty() ? 0u : 1u);
  }
  // Routed to the 1G PCS only around the status read.
  kit.bus.set(p, kDevVendor, 0x4014, 4 << 2);
  kit.bus.clear_log();
  u32 status = 0;
  EXPECT_EQ(call(obj, &T::get_eee_status, &status), EPHY_OK);
  std::vector<std::pair<bool, u16>> accesses;
  for (const phykit::MdioAccess& a : kit.bus.log()) accesses.push_back({a.write, a.reg});
  // Save, switch, read 3.0001, restore: the switch covers only the status read.
  EXPECT_EQ(accesses, (std::vector<std::pair<bool, u16>>{{false, 0x4014},
                                                         {false, kMdioControl1},
                                                         {true, kMdioControl1},
                                                         {false, 0x0001},
                                                         {true, kMdioControl1}}));
}

TEST_F(Bcm84888Eee, CounterAndCapabilities) {
  kit.bus.set(p, 3, 0x0016, 17);
  u16 count = 0;
  EXPECT_EQ(call(obj, &T::get_eee_counter, &count), EPHY_OK);
  EXPECT_EQ(count, 17);

  kit.bus.set(p, 3, 0x0014, 0x000E);
  kit.bus.set(p, 7, 0x003C, 0x0006);
  kit.bus.set(p, 7, 0x003E, 0x0003);
  kit.bus.set(p, 7, 0x003D, 0x0004);
  kit.bus.set(p, 7, 0x003F, 0x0001);
  ephy_eee_capability cap{};
  EXPECT_EQ(call(obj, &T::get_eee_capability, &cap), EPHY_OK);
  // The expected words fit capability = 0x000E >> 1 = 0x7, local = (0x0006 >> 1) | (0x0003 << 6) =
  // 0xC3 and partner = (0x0004 >> 1) | (0x0001 << 6) = 0x42.
  EXPECT_EQ(cap.capability, 0x7u);
  EXPECT_EQ(cap.local_advert, 0xC3u);
  EXPECT_EQ(cap.partner_advert, 0x42u);
  // A failure in the second reads leaves the first words written.
  kit.bus.fail_reads(p, 7, 0x003F);
  // Starting from 9s shows which fields the failed call overwrote: capability 0x7 and the first
  // half of local_advert, 0x3.
  ephy_eee_capability partial{9, 9, 9};
  EXPECT_EQ(call(obj, &T::get_eee_capability, &partial), EPHY_FAIL);
  EXPECT_EQ(partial.capability, 0x7u);
  EXPECT_EQ(partial.local_advert, 0x3u);
}

// A null output fails with exactly one error trace and no entry trace; the counter's text says
// "invalid args" where the others say "invalid arg".
TEST_F(Bcm84888Eee, ArgumentsAndFirmwareOneCheckEach) {
  struct Row {
    const char* what;
    std::function<dev_ephy_status()> call;
    const char* text;
  } rows[] = {
      {"status", [&] { return call(obj, &T::get_eee_status, nullptr); },
       "BCM84888: get_eee_status invalid arg"},
      {"counter", [&] { return call(obj, &T::get_eee_counter, nullptr); },
       "BCM84888: get_eee_counter invalid args"},
      {"capability", [&] { return call(obj, &T::get_eee_capability, nullptr); },
       "BCM84888: get_eee_capability invalid arg"},
      {"settings", [&] { return call(obj, &T::set_eee_settings, nullptr); },
       "BCM84888: set_eee_settings invalid arg"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    vtlog_clear();
    EXPECT_EQ(r.call(), EPHY_BAD_ARG);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.text));
    EXPECT_EQ(vtlog_records().size(), 1u) << "no entry trace";
  }
  // ucode_status 4 makes both callins fail before any bus access.
  ctx(obj)->ucode_status = 4;
  kit.bus.clear_log();
  u32 status = 0;
  ephy_eee_settings settings{0, 2};
  EXPECT_EQ(call(obj, &T::get_eee_status, &status), EPHY_FAIL);
  EXPECT_EQ(call(obj, &T::set_eee_settings, &settings), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 set_eee_settings ucode fail 4"));
  EXPECT_TRUE(kit.bus.log().empty());
}

// Here 0x4014 holds bit 5 with speed field 6, which counts as link up: the setting restarts
// autoneg through 7.0000 and leaves the isolate bit alone. The first settings field (0xDEAD) does
// not change the words.
TEST_F(Bcm84888Eee, SettingsMaskWordsAndRenegotiationWithTheLinkUp) {
  struct Row {
    u32 host;
    u16 word1;
  } rows[] = {{0x02, 0x0808}, {0xC6, 0x08AA}, {0x04, 0x0002}, {0x01, 0x0000}, {0x00, 0x0000}};
  kit.bus.set(p, kDevVendor, 0x4014, 0x0020 | 6 << 2);
  // Host bits map into word 1 separately: 0x02 gives 0x0808, 0x04 gives 0x0002 and 0x01 gives
  // nothing, so 0xC6 is 0x0808 | 0x0002 | 0x00A0, the last from its 0xC0 bits.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.host);
    kit.bus.clear_log();
    ephy_eee_settings settings{0xDEAD, r.host};
    EXPECT_EQ(call(obj, &T::set_eee_settings, &settings), EPHY_OK);
    EXPECT_EQ(commands(obj), std::vector<u16>{0x8009});
    std::vector<u16> words;
    for (u16 k = 1; k <= 5; ++k) words.push_back(data(obj, k).at(0));
    // Words 2 to 5 stay 0, 0x7A12, 0x047E and 0 whatever the host asks for.
    EXPECT_EQ(words, (std::vector<u16>{r.word1, 0, 0x7A12, 0x047E, 0}));
    EXPECT_EQ(kit.bus.writes_of(p, 7, 0x0000).size(), 1u) << "autoneg restarted";
    EXPECT_TRUE(kit.bus.writes_of(p, kDevVendor, kGlobalConfig).empty());
  }
}

// With the link down, isolate bit 15 of 0x401A is set and then cleared, and set again only if it
// was set before, so the register ends as found and autoneg is not restarted.
TEST_F(Bcm84888Eee, LinkDownPulsesIsolateAndLeavesItAsFound) {
  struct Row {
    u16 config;
    std::vector<u16> writes;
  } rows[] = {{0x8000, {0x8000, 0x0000, 0x8000}}, {0x0000, {0x8000, 0x0000}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    kit.bus.set(p, kDevVendor, kGlobalConfig, r.config);
    kit.bus.clear_log();
    ephy_eee_settings settings{0, 0x02};
    EXPECT_EQ(call(obj, &T::set_eee_settings, &settings), EPHY_OK);
    EXPECT_EQ(kit.bus.writes_of(p, kDevVendor, kGlobalConfig), r.writes);
    EXPECT_EQ(kit.bus.get(p, kDevVendor, kGlobalConfig), r.config);
    EXPECT_TRUE(kit.bus.writes_of(p, 7, 0x0000).empty());
  }
  // A failed command ends the setting before the link query.
  kit.bus.on_write(p, kDevVendor, kCmd,
                   [this](const phykit::MdioAccess&) { kit.bus.set(p, kDevVendor, kCmdStatus, 0x0008); });
  kit.bus.clear_log();
  ephy_eee_settings settings{0, 0x02};
  // The hook makes CMD_STATUS read 0x0008 after the command word is written, so execute_cmd fails
  // and 0x4014 is never read.
  EXPECT_EQ(call(obj, &T::set_eee_settings, &settings), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 set_eee_settings 0x2 failed for LPN[5]"));
  EXPECT_EQ(kit.bus.reads_of(p, kDevVendor, 0x4014), 0u);
}

}  // namespace
}  // namespace bcm84888_test

// The 88E1780 feature dispatch and the DTE detect, EEE, LED, snapshot and
// power-status callins on the paged fake MDIO bus.
#include <cstdarg>
#include <cstdio>
#include <map>

#include "mrvl1780_fixture.h"

namespace mrvl1780_test {
namespace {

// Fixture for the feature tests. It adds direct get_feature and set_feature shortcuts, and it can
// model the clause-45 registers that the driver reaches through page-0 registers 13 and 14, so the
// EEE callins can be driven without a real MMD.
class Mrvl1780Features : public Mrvl1780 {
 protected:
  dev_ephy_status get_feature(u32 id, void* data) { return call(&T::get_feature, id, data); }
  dev_ephy_status set_feature(u32 id, void* data) { return call(&T::set_feature, id, data); }

  // The clause-45 registers behind the MMD access registers 13 and 14 of
  // page 0: a write of 13 without bit 14 names the device, a write of 14 then
  // the register; with bit 14, register 14 is the data.
  void model_mmd() {
    // Every write of register 13 is kept. Its bit 14 (0x4000) decides what the next access of
    // register 14 means, and its low five bits name the device.
    kit.bus.on_write(p, c22_page(0), 13, [this](const phykit::MdioAccess& a) { mmd_control_ = a.value; });
    kit.bus.on_write(p, c22_page(0), 14, [this](const phykit::MdioAccess& a) {
      // In data mode the word lands in mmd under the device from register 13 and the register
      // named by the last address-mode write of 14; otherwise the write only names that register.
      if (mmd_control_ & 0x4000) {
        mmd[{static_cast<u16>(mmd_control_ & 0x1F), mmd_reg_}] = a.value;
      } else {
        mmd_reg_ = a.value;
      }
    });
    kit.bus.on_read(p, c22_page(0), 14, [this](const phykit::MdioAccess&) -> std::optional<u16> {
      // Only data mode answers from the model; an address-mode read gives back no value of its
      // own.
      if (!(mmd_control_ & 0x4000)) return std::nullopt;
      return mmd[{static_cast<u16>(mmd_control_ & 0x1F), mmd_reg_}];
    });
  }
  // Clause-45 contents keyed by (device, register); tests seed it before a callin and read it
  // afterwards.
  std::map<std::pair<u16, u16>, u16> mmd;

 private:
  // The last word written to register 13.
  u16 mmd_control_ = 0;
  // The register named by the last address-mode write of register 14.
  u16 mmd_reg_ = 0;
};

TEST_F(Mrvl1780Features, ConstantAnswersUnknownIdsAndNullData) {
  struct Row {
    u32 id;
    u32 answer;
  } rows[] = {{3, 1}, {13, 1}, {14, 1}, {15, 1}, {39, 0}};
  // The word starts at 7, so a row with answer 0 (id 39) proves the driver overwrote it rather
  // than leaving it.
  for (const Row& r : rows) {
    u32 word = 7;
    EXPECT_EQ(get_feature(r.id, &word), EPHY_OK) << r.id;
    EXPECT_EQ(word, r.answer) << r.id;
  }
  u32 word = 0;
  EXPECT_EQ(get_feature(7, &word), EPHY_NOT_SUPPORTED);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MRV1780: Feature not supported 7"));
  EXPECT_EQ(set_feature(16, &word), EPHY_NOT_SUPPORTED);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MRV1780: Feature not supported 16"));
  vtlog_clear();
  // vtlog was cleared just before, so the empty-record check below covers only these null-data
  // calls, of both kinds.
  for (u32 id : {3u, 5u, 34u, 49u, 58u, 166u, 200u}) EXPECT_EQ(get_feature(id, nullptr), EPHY_FAIL) << id;
  for (u32 id : {4u, 15u, 29u, 40u, 41u, 130u, 200u}) EXPECT_EQ(set_feature(id, nullptr), EPHY_FAIL) << id;
  EXPECT_TRUE(vtlog_records().empty()) << "refused without a trace";
  EXPECT_TRUE(kit.bus.log().empty());
}

TEST_F(Mrvl1780Features, PrbsByModeAndPattern) {
  struct Row {
    u32 mode, pattern, enable;
    u16 before, after;
    bool counter_reset;  // the checker's second write with bit 4
  } rows[] = {
      {0, 0, 1, 0x0000, 0x0041, false},  // generator on, even pattern inverted
      {0, 2, 0, 0x0006, 0x004A, false},  // generator off, bit 1 kept
      {1, 1, 1, 0x0041, 0x0017, true},   // checker on, odd pattern: bit 6 cleared
      {2, 3, 0, 0x0043, 0x001C, true},   // both off
      {3, 2, 1, 0x0043, 0x004B, false},  // neither enable touched, pattern written
  };
  // Each row seeds page 30 register 23, runs one configuring request and checks the resulting
  // register, how many times 23 was written and that exactly 100 ms was slept.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " pattern " << r.pattern);
    set(30, 23, r.before);
    kit.bus.clear_log();
    u64 slept = kit.clock.slept_us();
    ephy_prbs_req req{r.pattern, r.enable, r.mode, 0, nullptr};
    EXPECT_EQ(get_feature(getf_prbs, &req), EPHY_OK);
    EXPECT_EQ(get(30, 23), r.after);
    EXPECT_EQ(kit.bus.writes_of(p, c22_page(30), 23).size(), r.counter_reset ? 2u : 1u);
    EXPECT_EQ(kit.clock.slept_us() - slept, 100000u);
  }
  // An unknown pattern: the check still answers, nothing is configured.
  struct Check {
    u16 control, low, high;
    u32 result;
  } checks[] = {{0x0000, 0, 0, 1}, {0x0100, 0, 0, 0}, {0x0100, 0, 3, 2}, {0x0100, 9, 0, 2}};
  for (const Check& c : checks) {
    set(30, 23, c.control);
    set(30, 24, c.low);
    set(30, 25, c.high);
    kit.bus.clear_log();
    u32 result = 7;
    // Fields in the order of the earlier requests: pattern 5 (unknown), enable 1, mode 2, then the
    // fourth field set to 1 with a result pointer, which asks for the check.
    ephy_prbs_req req{5, 1, 2, 1, &result};
    EXPECT_EQ(get_feature(getf_prbs, &req), EPHY_OK);
    EXPECT_EQ(result, c.result) << c.control << " " << c.low << " " << c.high;
    EXPECT_TRUE(kit.bus.writes_of(p, c22_page(30), 23).empty());
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "pattern 0x5 is not support."));
  // Failed accesses answer 0; a result word already stored keeps its value.
  kit.bus.fail_reads(p, c22_page(30), 23);
  u32 result = 7;
  ephy_prbs_req req{1, 1, 1, 1, &result};
  EXPECT_EQ(get_feature(getf_prbs, &req), EPHY_OK);
  EXPECT_EQ(result, 7u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: READ_EPHY_REG MRVL1780_PRBS_CTRL_REG FAILED"));
}

// Text collected by record_print across one show call; each test clears it before use.
std::string g_shown;
// Print callback with the shape ephy_show_req expects. Each call is formatted into a 256-byte
// buffer, so longer output is cut by vsnprintf, and is then appended to g_shown.
int record_print(ephy_show_req*, const char* format, ...) {
  char text[256];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  g_shown += text;
  return n;
}

TEST_F(Mrvl1780Features, ShowPrintsConfigurationAndStatus) {
  set(0, 0, 0x1140);   // autoneg, full duplex, 1000M select
  set(0, 17, 0xA800);  // resolved 1000M full
  set(0, 1, 0x0024);   // link up, autoneg complete
  set(0, 16, 0x0060);  // MDIX on
  ephy_show_req req{record_print};
  g_shown.clear();
  EXPECT_EQ(get_feature(getf_show_phy, &req), EPHY_OK);
  EXPECT_EQ(g_shown,
            "\n\nPhy Configuration :\n------------------\n"
            "\nPower-Down      : No\nAutoNeg         : Enabled\nDuplex          : Full"
            "\nLoopback        : Disabled\nAutoneg Restart : Complete"
            "\nSpeed      : 1000BASE-T"
            "\nAdvt 1000BASE-T-EEE : No\nAdvt 100BASE-TX-EEE : No"
            "\n\nPhy Status :\n-----------\n"
            "\nPhy Link status    : LinkUp\nAuto neg status    : Completed"
            "\nSpeed              : 1000M\nMDIX status        : ON");
  // No duplex line while unresolved; power-down, loopback, restart and 100M select.
  set(0, 0, 0x6A00);
  set(0, 17, 0x0000);
  g_shown.clear();
  EXPECT_EQ(get_feature(getf_show_phy, &req), EPHY_OK);
  EXPECT_EQ(g_shown.find("Duplex"), std::string::npos);
  for (const char* text :
       {"Power-Down      : Yes", "Loopback        : Enabled", "Autoneg Restart : In progress",
        "Speed      : 100BASE-TX", "Speed              : Un-Configured"}) {
    EXPECT_NE(g_shown.find(text), std::string::npos) << text;
  }
  ephy_show_req silent{nullptr};
  // A show request without a print function is refused.
  EXPECT_EQ(get_feature(getf_show_phy, &silent), EPHY_FAIL);
  // One failed read of register 17 fails the whole show.
  kit.bus.fail_reads(p, c22_page(0), 17, 1);
  EXPECT_EQ(get_feature(getf_show_phy, &req), EPHY_FAIL);
}

// Two debug-log calls each read page 3 register 16 and trace its value with a running number after
// "lpn =".
TEST_F(Mrvl1780Features, DebugReadCountsAcrossTheDriver) {
  set(3, 16, 0x1234);
  u32 unused = 0;
  EXPECT_EQ(get_feature(getf_get_debug_logs, &unused), EPHY_OK);
  EXPECT_EQ(get_feature(getf_get_debug_logs, &unused), EPHY_OK);
  std::vector<std::string> texts;
  for (const VtlogRecord& r : vtlog_records()) {
    if (r.text.find("Reg val=0x1234(4660)") != std::string::npos) texts.push_back(r.text);
  }
  ASSERT_EQ(texts.size(), 2u);
  unsigned first = 0, second = 0;
  ASSERT_EQ(sscanf(texts[0].c_str(), "MRV1780:lpn = %u", &first), 1);
  ASSERT_EQ(sscanf(texts[1].c_str(), "MRV1780:lpn = %u", &second), 1);
  // The number rises by one per call and wraps at 0x10000, so it is not the port's lpn of 5.
  EXPECT_EQ(second, (first + 1) & 0xFFFF);
  kit.bus.fail_reads(p, c22_page(3), 16, 1);
  EXPECT_EQ(get_feature(getf_get_debug_logs, &unused), EPHY_FAIL);
}

TEST_F(Mrvl1780Features, SmallSetFeatures) {
  struct Row {
    u32 id;
    u32 value;
    u16 page, reg, before, after;
  } rows[] = {
      {15, 4, 0, 26, 0x0E00, 0x0C00},  // bit 9 cleared, 10 and 11 kept
      {15, 3, 0, 26, 0x0001, 0x0E01},  {15, 2, 0, 26, 0x0E01, 0x0A01},  {15, 1, 0, 26, 0x0E00, 0x0600},
      {15, 0, 0, 26, 0x0000, 0x0200},  {15, 7, 0, 26, 0x0C00, 0x0200},  {29, 0, 18, 0, 0x0001, 0x0001},
      {29, 5, 18, 0, 0x0100, 0x0101},  {40, 1, 252, 1, 0x0000, 0x2030}, {40, 0, 252, 1, 0x0000, 0x20B0},
      {41, 1, 252, 1, 0x0000, 0x20B0}, {41, 0, 252, 1, 0x1111, 0x1111},
  };
  // Page 0 register 26 (id 15): values 0 to 3 go into bits 10 and 11 with bit 9 set, e.g. 3 gives
  // 0x0C00 plus 0x0200, which is 0x0E00. Value 4 clears only bit 9, and 7 acts like 0. Id 40
  // writes page 252 register 1 whole: 0x2030 for 1, 0x20B0 for 0. Id 41 writes 0x20B0 for 1, and
  // for 0 leaves 0x1111 as it was.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "id " << r.id << " value " << r.value);
    set(r.page, r.reg, r.before);
    u32 value = r.value;
    EXPECT_EQ(set_feature(r.id, &value), EPHY_OK);
    EXPECT_EQ(get(r.page, r.reg), r.after);
  }
  // The last row (id 41, value 0) leaves the context's crosstalk flag at 0.
  EXPECT_EQ(ctx(obj)->xtalk_wa_disable, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "WRITE RX SDT value 0x20b0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "SET_XTALK_WA: NRVN PD XTALK Disable 1"));
  u32 wish = 3;
  EXPECT_EQ(set_feature(setf_mac_an, &wish), EPHY_OK);
  EXPECT_EQ(ctx(obj)->mac_autoneg, 3u);
  EXPECT_NE(devobj_console().find("MRVL1780: set mac autoneg: 3"), std::string::npos);
  // Failures: 4, except the crosstalk switch, whose write is not looked at.
  kit.bus.fail_writes(p, c22_page(252), 1);
  u32 on = 1;
  EXPECT_EQ(set_feature(setf_rx_sdt, &on), EPHY_FAIL);
  // The crosstalk switch ignores its write result, so it still answers EPHY_OK.
  EXPECT_EQ(set_feature(setf_xtalk_wa, &on), EPHY_OK);
  kit.bus.fail_reads(p, c22_page(0), 26, 1);
  EXPECT_EQ(set_feature(setf_cu_ctrl3_delay, &on), EPHY_FAIL);
}

TEST_F(Mrvl1780Features, DteDetect) {
  struct Row {
    bool tdr_running, dravel;
    u32 on;
    u16 before, after;
    bool reset;
  } rows[] = {
      {true, false, 1, 0x00F0, 0x00F0, false},  // a cable test holds it
      {false, false, 1, 0x00F0, 0x01F0, true}, {false, true, 1, 0x00F0, 0x0100, true},
      {false, false, 0, 0x01F0, 0x00F0, true}, {false, true, 0, 0x01F5, 0x0005, true},
  };
  // When no cable test runs, on=1 sets bit 8 of register 26 and on=0 clears it. A board with
  // dravel also clears bits 4 to 7, e.g. 0x01F5 with on=0 becomes 0x0005. Each such row also
  // resets through register 0 bit 15.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.tdr_running << r.dravel << r.on);
    phykit::fake_board().dravel = r.dravel;
    ctx(obj)->tdr_in_progress = r.tdr_running;
    set(0, 26, r.before);
    set(0, 0, 0x1140);
    kit.bus.clear_log();
    EXPECT_EQ(call(&T::set_poe, r.on), EPHY_OK);
    EXPECT_EQ(get(0, 26), r.after);
    EXPECT_EQ((get(0, 0) & 0x8000) != 0, r.reset);
    if (r.tdr_running) {
      // With a cable test in progress the callin returns EPHY_OK without any bus access.
      EXPECT_TRUE(kit.bus.log().empty());
    }
  }
  phykit::fake_board().dravel = false;
  ctx(obj)->tdr_in_progress = 0;
  set(0, 26, 0x0041);
  EXPECT_EQ(call(&T::set_poe_status_drop_hysterisis, 0x13u), EPHY_OK);
  // With 0x13, only bits 4 and 5 are added, so 0x0041 becomes 0x0071.
  EXPECT_EQ(get(0, 26), 0x0071) << "ORed in, never cleared";
  u32 status = 9;
  set(0, 17, 0x0004);
  EXPECT_EQ(call(&T::get_poe_status, &status), EPHY_OK);
  // Bit 2 of register 17 gives a status of 1.
  EXPECT_EQ(status, 1u);
  EXPECT_EQ(call(&T::get_poe_status, nullptr), EPHY_FAIL);
  kit.bus.fail_writes(p, c22_page(0), 26, 1);
  EXPECT_EQ(call(&T::set_poe, 1u), EPHY_FAIL);
}

TEST_F(Mrvl1780Features, EeeThroughTheMmdRegisters) {
  model_mmd();
  // Capability, local and partner words use bits 1 and 2, moved down one place. For example 0x0006
  // gives 3 and 0x0002 gives 1. The counter comes straight from device 3 register 22.
  mmd[{3, 1}] = 0x0F06;
  mmd[{3, 20}] = 0x0006;
  mmd[{3, 22}] = 0x1234;
  mmd[{7, 60}] = 0x0006;
  mmd[{7, 61}] = 0x0002;
  u32 status = 0;
  EXPECT_EQ(call(&T::get_eee_status, &status), EPHY_OK);
  EXPECT_EQ(status, 0x3Fu);
  u16 count = 0;
  EXPECT_EQ(call(&T::get_eee_counter, &count), EPHY_OK);
  EXPECT_EQ(count, 0x1234);
  ephy_eee_capability cap{};
  EXPECT_EQ(call(&T::get_eee_capability, &cap), EPHY_OK);
  EXPECT_EQ(cap.capability, 3u);
  EXPECT_EQ(cap.local_advert, 3u);
  EXPECT_EQ(cap.partner_advert, 1u);

  struct Row {
    u32 wish;
    u16 before, after;
  } rows[] = {{0, 0x0006, 0x0000}, {1, 0x0100, 0x0102}, {2, 0x0002, 0x0004}, {3, 0x0000, 0x0006}};
  // The wish goes into bits 1 and 2 of device 7 register 60 (wish shifted left by one), and the
  // other bits are kept: 0x0100 with wish 1 becomes 0x0102.
  for (const Row& r : rows) {
    mmd[{7, 60}] = r.before;
    ephy_eee_settings s{0, r.wish};
    EXPECT_EQ(call(&T::set_eee_settings, &s), EPHY_OK);
    EXPECT_EQ((mmd[{7, 60}]), r.after) << r.wish;
  }
  // The write sequence on page 0: device, register, data without increment.
  kit.bus.clear_log();
  ephy_eee_settings s{0, 3};
  EXPECT_EQ(call(&T::set_eee_settings, &s), EPHY_OK);
  std::vector<W> tail = writes();
  ASSERT_GE(tail.size(), 4u);
  tail.erase(tail.begin(), tail.end() - 4);
  // Address mode names device 7 and register 60, then 0x4007 switches to data mode for the same
  // device before the data word is written.
  EXPECT_EQ(tail, (std::vector<W>{{0, 13, 7}, {0, 14, 60}, {0, 13, 0x4007}, {0, 14, 0x0006}}));
  // A failed access reads as 0 and still answers 0.
  kit.bus.fail_writes(p, c22_page(0), 13, 1);
  status = 9;
  EXPECT_EQ(call(&T::get_eee_status, &status), EPHY_OK);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(call(&T::get_eee_status, nullptr), EPHY_FAIL);
}

TEST_F(Mrvl1780Features, LedModesAndPolarity) {
  struct Mode {
    u32 led, mode;
    dev_ephy_status result;
    u16 after;  // page 3 register 16, from 0xFFFF
  } modes[] = {{1, 10, EPHY_OK, 0xFF6F}, {0, 10, EPHY_OK, 0xFFF1}, {0, 25, EPHY_OK, 0xFFF1},
               {1, 6, EPHY_OK, 0xFF2F},  {0, 20, EPHY_OK, 0xFFFF}, {2, 1, EPHY_FAIL, 0xFFFF}};
  // LED 0 takes bits 0 to 3 and LED 1 takes bits 4 to 7 of page 3 register 16. The same mode gives
  // different values per LED (mode 10: 1 for LED 0, 6 for LED 1). Mode 20 returns OK without
  // changing the register, and LED 2 is refused.
  for (const Mode& m : modes) {
    set(3, 16, 0xFFFF);
    EXPECT_EQ(call(&T::set_led_mode, m.led, m.mode), m.result) << m.led << "," << m.mode;
    EXPECT_EQ(get(3, 16), m.after) << m.led << "," << m.mode;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "led_num:1 led_mode:10"));
  struct Polarity {
    u32 led, polarity;
    dev_ephy_status result;
    u16 after;  // page 3 register 17, from 0x0000
  } pols[] = {{1, 2, EPHY_OK, 0x000C},
              {0, 1, EPHY_OK, 0x0001},
              {0, 3, EPHY_OK, 0x0002},
              {1, 9, EPHY_OK, 0x0000},
              {2, 1, EPHY_FAIL, 0x0000}};
  // LED n takes bits 2n and 2n+1 of page 3 register 17: LED 1 with polarity 2 gives 0x000C.
  // Polarity 9 returns OK and writes zero bits.
  for (const Polarity& pz : pols) {
    set(3, 17, 0x0000);
    EXPECT_EQ(call(&T::set_led_polarity, pz.led, pz.polarity), pz.result) << pz.led << "," << pz.polarity;
    EXPECT_EQ(get(3, 17), pz.after) << pz.led << "," << pz.polarity;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "led_num: 2 > MRVL1780_LED_MAX"));
  EXPECT_EQ(call(&T::modify_led_settings, 1u, 2u, 3u), EPHY_NOT_SUPPORTED);
}

TEST_F(Mrvl1780Features, SnapshotAndPowerStatus) {
  const u16 regs_read[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19};
  for (u16 r : regs_read) set(0, r, static_cast<u16>(0x100 + r));
  u32 count = 0;
  void *names = nullptr, *regs = nullptr, *values = nullptr;
  vtlog_clear();
  // The driver allocates three arrays: register names in 64-byte slots, register numbers as bytes,
  // and values as 16-bit words. The caller frees all three with dev_free.
  ASSERT_EQ(call(&T::get_phy_data, &count, &names, &regs, &values), EPHY_OK);
  ASSERT_EQ(count, 13u);
  const char* text = static_cast<const char*>(names);
  EXPECT_STREQ(text, "Control Register");
  EXPECT_STREQ(text + 8 * 64, "Link Partner Next page Register ");
  EXPECT_STREQ(text + 12 * 64, "PHY Specific Interrupt Status");
  for (u32 i = 0; i < 13; ++i) {
    EXPECT_EQ(static_cast<u8*>(regs)[i], regs_read[i]);
    EXPECT_EQ(static_cast<u16*>(values)[i], 0x100 + regs_read[i]);
  }
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "READ_EPHY_REG")) << "snapshot reads are untraced";
  dev_free(names);
  dev_free(regs);
  dev_free(values);
  // A failed read leaves the caller nothing.
  kit.bus.fail_reads(p, c22_page(0), 17, 1);
  // One failed read returns EPHY_FAIL and leaves the count at zero and all three pointers null.
  EXPECT_EQ(call(&T::get_phy_data, &count, &names, &regs, &values), EPHY_FAIL);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(regs, nullptr);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(call(&T::get_phy_data, nullptr, &names, &regs, &values), EPHY_FAIL);

  u32 powered = 9;
  set(0, 0, 0x1940);
  // With bit 11 (power-down) set in register 0 the port reports 0; with it clear it reports 1.
  EXPECT_EQ(call(&T::get_phy_power_status, &powered), EPHY_OK);
  EXPECT_EQ(powered, 0u);
  set(0, 0, 0x1140);
  EXPECT_EQ(call(&T::get_phy_power_status, &powered), EPHY_OK);
  EXPECT_EQ(powered, 1u);
  kit.bus.fail_reads(p, c22_page(0), 0, 1);
  EXPECT_EQ(call(&T::get_phy_power_status, &powered), EPHY_FAIL);
  // The port lock is free again after the failure.
  EXPECT_EQ(call(&T::get_phy_power_status, &powered), EPHY_OK);
  // An lpn past the lock array makes both locked callins refuse.
  ctx(obj)->lpn = 97;
  EXPECT_EQ(call(&T::get_phy_power_status, &powered), EPHY_FAIL);
  EXPECT_EQ(call(&T::get_phy_data, &count, &names, &regs, &values), EPHY_FAIL);
}

}  // namespace
}  // namespace mrvl1780_test

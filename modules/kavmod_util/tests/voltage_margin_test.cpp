/*
 * Drives the voltage-margin code against fakes. The Margin fixture records each CPLD margin
 * request as a Request row and answers it with ioctl_rc_. card() sets slot 1's card type and,
 * optionally, its hardware revision. MarginFpga adds a fake FPGA for the second pass, and Readings
 * checks the MAX34461 and ADM1266 monitor reads. The tests check which rail rows are sent per card
 * type and revision, how failures stop a pass, and the ADM1266 update wait. They also check that
 * no device or allocation is left live afterwards.
 */
#include <cstring>

#include "fake_sorvik.h"
#include "kavmod_fixture.h"
#include "syshw_test.h"

namespace {

using Request = std::vector<uint32_t>;  // {kind, bus, addr, operation, page, margin, command}

class Margin : public KavmodFixture {
 protected:
  void SetUp() override {
    KavmodFixture::SetUp();
    // The handler goes on the base fixture's CPLD fake, so the base must be set up first.
    setup();
  }
  void setup() {
    tambrel(10, 0);
    process_context();
    // Copies each request in Request order. The returned value becomes the driver's result, so a
    // negative ioctl_rc_ makes that request fail.
    cpld_->on(KAVMOD_CPLD_VM_REQUEST, [this](void* arg) {
      auto* r = static_cast<kavmod_vm_request*>(arg);
      requests_.push_back({r->dev_type, r->bus, r->addr, r->operation, r->page, r->margin, r->margin_cmd});
      return ioctl_rc_;
    });
  }
  // Card type and hardware revision of slot 1 (revision 0: none cached).
  void card(uint16_t type, uint16_t rev = 0) {
    chasutil_test_set_card_type(1, type);
    // Revision 0 writes no inventory file. The revision read then fails, and the margin code goes
    // on with revision 0.
    if (rev == 0) return;
    auto image = hw_test::blank();
    // The high byte of the revision is its major. 0x0200 keeps tolbek cards on the tolbek table,
    // while 0x0300 selects tolbekcr.
    hw_test::set_u16(image, 0x41, rev);
    root_->write_file("/tmp/rp/proptree/inventory/inventory_cc_01.bin",
                      vormgr_test::item(VORMGR_INV_ITEM_SPA, std::string(image.begin(), image.end())));
  }
  std::vector<Request> requests_;
  int ioctl_rc_ = 0;
};

TEST_F(Margin, RequestsThroughTheCpldDriver) {
  // count is both the number of CPLD requests and the number of "Getting table entry" traces, one
  // per row sent.
  struct Row {
    const char* name;
    uint16_t type, rev;
    uint8_t op;
    size_t count;
    size_t index;  // the request checked
    Request req;
  } rows[] = {
      {"wyncote high", 0xC7A, 0, 0xA4, 15, 0, {1, 18, 0x74, 0xA4, 14, 5150, 37}},
      {"wyncote low, signed value", 0xC7A, 0, 0x94, 15, 5, {2, 20, 0x09, 0x94, 0, 0xFFF7, 214}},
      {"harn69 P_0.85V low on device 5's bus", 0xC7F, 0, 0x98, 16, 4, {3, 4, 0x61, 0x98, 255, 126, 38}},
      {"dunsk of revision 2", 0xC81, 0x0200, 0xA8, 8, 0, {1, 4, 0x74, 0xA8, 0, 1030, 37}},
      {"tolbek before revision 3", 0xC7B, 0x0200, 0xA4, 8, 0, {4, 4, 0x74, 0xA4, 0, 1100, 37}},
      {"tolbekcr from revision 3", 0xC7B, 0x0300, 0xA4, 8, 0, {4, 4, 0x74, 0xA4, 0, 920, 37}},
      {"tobel xl with its empty rows", 0xCAA, 0, 0x80, 17, 16, {0, 0, 0, 0x80, 0, 0, 0}},
      {"nominal takes no margin", 0xC7A, 0, 0x80, 15, 0, {1, 18, 0x74, 0x80, 14, 0, 0}},
  };
  // "wyncote low" sends margin_low -9 cast to u16, so it arrives as 0xFFF7. 0xCAA falls to the
  // tobelxl table, whose six empty rows make request 16 all zeros except the operation. Operation
  // 0x80 picks neither margin, so both stay 0.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    // requests_ outlives each row, so it is emptied before the next card is set.
    requests_.clear();
    card(r.type, r.rev);
    EXPECT_EQ(kavmod_set_voltage_margin(1, r.op), 1u);
    ASSERT_EQ(requests_.size(), r.count);
    EXPECT_EQ(requests_[r.index], r.req);
    EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Getting table entry"), r.count);
  }
  // After all rows, every request buffer has been freed and the CPLD device is not left open.
  EXPECT_EQ(selva_test_live_count(), 0);
  EXPECT_EQ(zos_test::open_count("/dev/cpld"), 0);
}

TEST_F(Margin, RefusedRequests) {
  // With no card type and no inventory file, both the revision failure and the board type failure
  // are traced.
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA4), 0u);  // no card type
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "VM : Invalid board type"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Set VM Failed to get spa_hw_rev for slot 1"));
  // 0xCA4 has no margin plan, so nothing reaches the driver.
  card(0xCA4);
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA4), 0u);
  EXPECT_TRUE(requests_.empty());

  card(0xC7A);
  // A failing ioctl stops the pass after the first of wyncote's 15 rows. The -5 is traced along
  // with its errno text.
  ioctl_rc_ = -5;
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA4), 0u);
  EXPECT_EQ(requests_.size(), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "CPLD IOCTL VM operation call failed! VALUE = -5"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "errno Input/output error"));

  // A card type whose monitor has no bus in this slot.
  vtlog_clear();
  // In slot 0 the bus lookup for the 0xC7F card finds no bus. That is traced alone, without the
  // generic IOCTL failure.
  chasutil_test_set_card_type(0, 0xC7F);
  EXPECT_EQ(kavmod_set_voltage_margin(0, 0xA4), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid bus id"));
  EXPECT_FALSE(vtlog_has(VTLOG_ERROR, "IOCTL failed"));
  // Failing the first allocation tagged kavmod_vm_request stops the pass before any request, and
  // nothing stays allocated.
  selva_test_fail_tag("kavmod_vm_request", 1);
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA4), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Memory Allocation for VM operation failed"));
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(Margin, Adm1266UpdateBlocksTheXl25Card) {
  card(0xC87);
  adapter(9, 22);
  // Status bit 0x08 stays set, so the XL25 card is refused after 16 status reads and 15 one-second
  // sleeps, before any CPLD request.
  syshw_test_set_register("9-0040", 6, 0, 0x08);
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA4), 0u);
  EXPECT_EQ(syshw_test_reads("9-0040", 6), 16u);
  EXPECT_EQ(clock_->slept_us(), 15'000'000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ADM1266 auto refreshing error"));
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(syshw_test_live_devices(), 0);

  // One queued busy status ahead of a clear one lets the second read pass. Request 13 then carries
  // the XL25 replacement row on bus 22.
  syshw_test_queue_register("9-0040", 6, 0, 0x08);
  syshw_test_set_register("9-0040", 6, 0, 0x00);
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA4), 1u);
  EXPECT_EQ(requests_.size(), 15u);
  EXPECT_EQ(requests_[13], (Request{6, 22, 0x40, 0xA4, 4, 30564, 37}));
}

TEST_F(Margin, Adm1266Check) {
  EXPECT_EQ(is_adm1266_not_auto_refreshing(22, 0x40), 0u);  // no adapter
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ADM1266: Invalid I2C bus number"));
  adapter(9, 22);
  // Status 0x04 lacks bit 0x08, so the device counts as not refreshing.
  syshw_test_set_register("9-0040", 6, 0, 0x04);
  EXPECT_EQ(is_adm1266_not_auto_refreshing(22, 0x40), 1u);
  // A busy first read followed by a failed read (rc 5) gives 0 and the read trace.
  syshw_test_queue_register("9-0040", 6, 0, 0x08);
  syshw_test_set_register("9-0040", 6, 5, 0);
  EXPECT_EQ(is_adm1266_not_auto_refreshing(22, 0x40), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ADM1266 failed to read status mfr specific reg"));
  // A failing device init also gives 0, and no device stays live.
  syshw_test_fail_init(SYSHW_TEST_ADM1266, nullptr, EIO);
  EXPECT_EQ(is_adm1266_not_auto_refreshing(22, 0x40), 0u);
  EXPECT_EQ(syshw_test_live_devices(), 0);
}

class MarginFpga : public Margin {
 protected:
  void SetUp() override {
    Margin::SetUp();
    // The fake FPGA shares the fixture's clock and starts with its board register showing the SoC
    // ready.
    fpga_ = std::make_unique<FakeSorvik>(*clock_);
    fpga_->set_reg(kavmodslot::sorvik::kBoardReg, kavmodslot::sorvik::kSocReady);
  }
  void TearDown() override {
    // The fake is dropped before the base teardown, so it never outlives the clock it refers to.
    fpga_.reset();
    Margin::TearDown();
  }
  std::unique_ptr<FakeSorvik> fpga_;
};

// Carrig sends its 6 CPLD rows on the bus looked up for slot 1. It then sends the 17 rows of its
// FPGA table under one mapping, hence 6 + 17 entry traces.
TEST_F(MarginFpga, CarrigCardsGoThroughTheCpldThenTheFpga) {
  card(0xCA3);
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA4), 1u);
  ASSERT_EQ(requests_.size(), 6u);
  EXPECT_EQ(requests_[0], (Request{1, 4, 0x5D, 0xA4, 0, 0, 37}));  // device 8's bus of slot 1
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Getting table entry"), 6u + 17u);
  EXPECT_EQ(fpga_->map_requests.size(), 1u);
  ASSERT_FALSE(fpga_->i2c.empty());
  EXPECT_EQ(fpga_->i2c.back().addr, 0x72u);  // the last rail, P_0.8V_PHY_CORE on bus 1
  EXPECT_EQ(fpga_->i2c.back().bus, 1u);
  EXPECT_EQ(kavmod_get_lc_sorvik_base_addr(), nullptr);  // unmapped after the pass
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Sorvik Set VM returned Success"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Sorvik i2c set VM returned : Success slot 1"));
}

TEST_F(MarginFpga, FailingFpgaRequestStopsAndUnmaps) {
  card(0xCA7);
  // The FPGA request never completes, so the first FPGA row fails. That gives 5 CPLD rows plus 1
  // FPGA entry, a result of 0, and the FPGA is still unmapped.
  fpga_->i2c_never_done = true;
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0x94), 0u);
  EXPECT_EQ(requests_.size(), 5u);
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Getting table entry"), 5u + 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Sorvik I2C VM reqest failed"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Sorvik Set VM returned Failure"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Sorvik i2c set VM returned : Failed slot 1"));
  EXPECT_EQ(kavmod_get_lc_sorvik_base_addr(), nullptr);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(MarginFpga, LockmereTablesByRevision) {
  // Revision 0x0601 reaches the lockmerecr revision, yet the CPLD pass still sends 6 rows. The
  // FPGA pass then sends the 11 lockmere rows.
  card(0xCA8, 0x0601);
  EXPECT_EQ(kavmod_set_voltage_margin(1, 0xA8), 1u);
  ASSERT_EQ(requests_.size(), 6u);
  EXPECT_EQ(requests_[0], (Request{7, 4, 0x20, 0xA8, 0, 0, 213}));
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Getting table entry"), 6u + 11u);
}

class Readings : public KavmodFixture {
 protected:
  void SetUp() override {
    KavmodFixture::SetUp();
    tambrel(10, 0);
    adapter(7, 4);  // slot 1's bus
  }
};

// Each row puts a raw value, or a failing rc, on the channel's register of the device where the
// reading is taken. It then checks the returned flag and the formatted text.
TEST_F(Readings, Max34461Channels) {
  struct Row {
    const char* name;
    uint16_t type;
    int channel;
    uint32_t second;
    const char* device;  // where the reading is taken
    uint32_t raw;
    int rc;
    uint32_t result;
    const char* text;
  } rows[] = {
      {"device 8 scales to mV", 0xCA3, 2, 0, "7-005d", 8192, 0, 1, "      2    1000 (mV)"},
      {"second monitor", 0xCA3, 2, 1, "7-005e", 4096, 0, 1, "     10     500 (mV)"},
      {"out of range reads 0", 0xCA3, 1, 0, "7-005d", 100001, 0, 1, "      1       0 (mV)"},
      {"device 5 raw", 0xC7A, 15, 0, "7-0074", 3300, 0, 1, "     15    3300 (mV)"},
      {"channel past the card's", 0xCA3, 8, 0, "7-005d", 1, 0, 0, "channel 8 is not valid: 1"},
      {"negative channel", 0xC7A, -1, 0, "7-0074", 1, 0, 0, "channel -1 is not valid: 1"},
      {"read failure", 0xC7A, 3, 0, "7-0074", 0, 5, 0, "Read failure for channel 3 slot 1"},
  };
  // Device 8 scales 8192 to 8192 * 1000 / 8192 = 1000 mV. The second monitor numbers channel 2 as
  // 1 * 8 + 2 = 10 and scales 4096 to 500. Device 5 readings print raw.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    chasutil_test_set_card_type(1, r.type);
    syshw_test_set_register(r.device, static_cast<uint32_t>(r.channel), r.rc, r.raw);
    char text[KAVMOD_VM_TEXT_SIZE] = {};
    EXPECT_EQ(kavmod_get_voltage_margin(r.channel, 1, text, r.second), r.result);
    EXPECT_STREQ(text, r.text);
    // The monitor device is destroyed on every path, including refused channels and failed reads.
    EXPECT_EQ(syshw_test_live_devices(), 0);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "VM get scaled value out of range 100001"));
  int kind = 0, channels = 0;
  std::string name;
  // The first device created takes its name from adapter 7 and address 0x5d and is sized to the
  // card's 8 channels.
  ASSERT_TRUE(syshw_test_device(0, &kind, &name, &channels));
  EXPECT_EQ(name, "i2c-7/7-005d");
  EXPECT_EQ(channels, 8);
  EXPECT_EQ(kind, SYSHW_TEST_MAX34461);
}

// The ADM1266 reads register 7 whatever the channel, so channels 3 and 5 read the same register
// twice. Channel 8 is past 0xCAA's 8 channels and is refused without a read.
TEST_F(Readings, Adm1266ReadsOneRegisterForEveryChannel) {
  chasutil_test_set_card_type(1, 0xCAA);
  char text[KAVMOD_VM_TEXT_SIZE] = {};
  EXPECT_EQ(kavmod_adm1266_get_voltage_margin(0, 1, text), 0u);  // no adapter for bus 22
  adapter(9, 22);
  syshw_test_set_register("9-0040", 7, 0, 850);
  EXPECT_EQ(kavmod_adm1266_get_voltage_margin(3, 1, text), 1u);
  EXPECT_STREQ(text, "      3     850 (mV)");
  EXPECT_EQ(kavmod_adm1266_get_voltage_margin(5, 1, text), 1u);
  EXPECT_EQ(syshw_test_reads("9-0040", 7), 2u);
  EXPECT_EQ(kavmod_adm1266_get_voltage_margin(8, 1, text), 0u);
  EXPECT_STREQ(text, "channel 8 is not valid: 1");
  EXPECT_EQ(syshw_test_live_devices(), 0);
}

// Unlisted types such as 0xBAD, and a slot with no card type (-1), get the default counts. Only
// device 8 changes, to 9, for the second monitor.
TEST_F(Readings, CountsPerCardType) {
  struct Row {
    int type;  // -1: none
    uint32_t channels, sensors, max_channels, dev, dev_second;
  } rows[] = {
      {0xC7A, 16, 1, 16, 5, 5}, {0xC8E, 9, 1, 16, 5, 5}, {0xC81, 12, 1, 16, 5, 5}, {0xCA3, 8, 2, 8, 8, 9},
      {0xCA5, 0, 1, 16, 5, 5},  {0xCAA, 8, 2, 8, 8, 9},  {0xBAD, 0, 1, 16, 5, 5},  {-1, 0, 1, 16, 5, 5},
  };
  for (const Row& r : rows) {
    chasutil_test_set_card_type(2, r.type);
    EXPECT_EQ(kavmod_vm_get_channels(2, 0), r.channels) << r.type;
    EXPECT_EQ(kavmod_vm_get_no_of_sensors(2, 0), r.sensors) << r.type;
    EXPECT_EQ(kavmod_vm_get_max34461_no_of_channel(2, 0), r.max_channels) << r.type;
    EXPECT_EQ(kavmod_vm_get_dev_type(2, 0, 99, 0), r.dev) << r.type;
    EXPECT_EQ(kavmod_vm_get_dev_type(2, 0, 99, 1), r.dev_second) << r.type;
  }
}

TEST_F(Readings, ScaledValues) {
  uint32_t v = 8192;
  // Device 8 scales in place: 8192 becomes 1000, which is also returned.
  EXPECT_EQ(kavmod_vm_get_scaled_values(8, &v), 1000u);
  EXPECT_EQ(v, 1000u);
  v = 8192;
  EXPECT_EQ(kavmod_vm_get_scaled_values(5, &v), 4u);  // the device number with bit 0 cleared
  EXPECT_EQ(v, 8192u);
  v = 100001;
  // 100001 is above the 100000 limit, so the value is zeroed and 0 is returned.
  EXPECT_EQ(kavmod_vm_get_scaled_values(9, &v), 0u);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(kavmod_vm_get_scaled_values(8, nullptr), 0u);  // traced, then nothing read
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "VM get scaled values NULL pointer val"));
}

}  // namespace

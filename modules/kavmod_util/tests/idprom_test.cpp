/*
 * Tests the library's IDPROM read paths against faked hardware. Line cards are read through a CPLD
 * wake-up and a secure element, and the local supervisor through a cache file or its own secure
 * element. The peer supervisor is read through a remote scratch record, and type, revision and
 * product id come from the inventory cache. Each test builds board state with fixture helpers:
 * chassis shape, card-status bits, I2C adapter names, queued CPLD register answers and fake EEPROM
 * images. It then checks the return code, the bytes handed back, the secure-element open
 * parameters, the virtual clock's sleep total, the proptree files written and the traced messages.
 * Most tests end by checking that no device handles or tagged allocations are still live.
 */
#include <arpa/inet.h>

#include <cstring>

#include "kavmod_fixture.h"
#include "syshw_test.h"

namespace {

using Image = std::vector<uint8_t>;

// An IDPROM image with the fields the library reads.
Image board_image(const std::string& pid, uint16_t ctrl, uint16_t hw, const std::string& serial) {
  // Only the product id, controller type, hardware version and serial are written over the blank
  // image. They go at the same field codes the tests later read back with hw_test::field.
  Image image = hw_test::blank();
  hw_test::set_field(image, 0xCB, pid);
  hw_test::set_u16(image, 0x40, ctrl);
  hw_test::set_u16(image, 0x41, hw);
  hw_test::set_field(image, 0xC1, serial);
  return image;
}

// The iterator-range constructor keeps embedded zero bytes, so the whole image survives as file
// contents or as an inventory item.
std::string as_text(const Image& image) { return std::string(image.begin(), image.end()); }

class Idprom : public KavmodFixture {
 protected:
  // The CPLD name that register answers are queued against; the trace checked in
  // LineCardWithoutBusAdapterOrCpld names the same device.
  static constexpr const char* kLcCpld = "7-000e";

  // A ten-slot chassis, this supervisor in slot 5 (RP 0), a line card in slot 1
  // whose secure element sits on bus 4 (adapter 7).
  void line_card() {
    tambrel(10, 0);
    card_status(KAVMOD_CPLD_CARD_STATUS, 51, {3, 12});
    slot_object(1);
    adapter(7, 4);
    // Standby power-on succeeds by default, so only rows that install a failure see the wake-up
    // refused.
    cpld_->on(KAVMOD_CPLD_STDBY_POWER_ON, [](void*) { return 0; });
    // The card's secure element answers at address 0x70 on adapter 7's device, which matches the
    // adapter(7, 4) mapping just above.
    cookie_test::eeprom("/dev/i2c-7", 0x70, board_image("TAMBREL-LC", 0x0CA3, 0x0601, "LC000000001"));
  }
  // The inventory object of a slot, holding an item of another kind and the SPA item.
  void inventory(uint32_t slot, const std::string& image,
                 const std::string& dir = "/tmp/rp/proptree/inventory") {
    char name[32];
    // %02u pads the slot, so slot 4 gives "inventory_cc_04.bin", the name seen in the error trace
    // of FieldsFromTheInventoryCache.
    std::snprintf(name, sizeof name, "/inventory_cc_%02u.bin", slot);
    // The SPA item is written second, so a lookup has to skip the item of kind 9 instead of taking
    // the first item.
    root_->write_file(dir + name,
                      vormgr_test::item(9, "other") + vormgr_test::item(VORMGR_INV_ITEM_SPA, image));
  }
};

TEST_F(Idprom, LineCardChecksAndWakesTheCardFirst) {
  // Each row gives the faked conditions and the expected result: return code, number of standby
  // power-on calls, seconds slept, and whether the card is marked faulty. For example, "silent
  // twice" answers 0xFF, 0xFF, then 0x12, and must cost one power-on and 120 s. "never answers"
  // costs 300 s and ends with status 14 and a faulty mark.
  struct Row {
    const char* name;
    std::vector<uint32_t> revisions;  // CPLD register 0 answers, in order (then 0xFF)
    bool absent, shut_down, power_fails;
    int status;
    size_t power_ons;
    uint64_t slept_s;
    bool faulty;
  } rows[] = {
      {"answers at once", {0x12}, false, false, false, 0, 0, 0, false},
      {"silent twice", {0xFF, 0xFF, 0x12}, false, false, false, 0, 1, 120, false},
      {"never answers", {}, false, false, false, 14, 1, 300, true},
      {"standby power refused", {}, false, false, true, 14, 1, 0, false},
      {"absent", {0x12}, true, false, false, 19, 0, 0, false},
      {"shut down", {0x12}, false, true, false, 19, 0, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh fixture per row keeps queued registers, secure-element opens and written files from
    // leaking into the next row.
    fresh();
    line_card();
    // Rewriting the card status without bit 12 is what makes the card read as absent in this row.
    if (r.absent) card_status(KAVMOD_CPLD_CARD_STATUS, 51, {3});
    if (r.shut_down)
      cpld_->on(KAVMOD_CPLD_LC_SHUTDOWN, [](void* arg) {
        *static_cast<uint16_t*>(arg) = 1;
        return 0;
      });
    if (r.power_fails) cpld_->fail(KAVMOD_CPLD_STDBY_POWER_ON, EIO);
    // Answers are consumed in queue order from register 0; once the queue is empty the register
    // reads 0xFF, so an empty list means the CPLD never answers.
    for (uint32_t v : r.revisions) syshw_test_queue_register(kLcCpld, 0, 0, v);
    Image buf(512, 0);
    EXPECT_EQ(kavmodlib_read_kavmod_idprom(1, 0, buf.data(), 512), r.status);
    EXPECT_EQ(cpld_->count(KAVMOD_CPLD_STDBY_POWER_ON), r.power_ons);
    // The row holds seconds and the clock counts microseconds, so 120 becomes 120'000'000.
    EXPECT_EQ(clock_->slept_us(), r.slept_s * 1'000'000);
    EXPECT_EQ(exists("/tmp/rp/proptree/cc/1/hw_faulty"), r.faulty);
    EXPECT_EQ(read("/tmp/rp/proptree/cc/1/pwr-state"), r.faulty ? "denied" : "");
    // Checked on every path, the failing ones included: no syshw device may be left open.
    EXPECT_EQ(syshw_test_live_devices(), 0);
    if (r.status == 0) {
      EXPECT_EQ(hw_test::field(buf, 0xCB), "TAMBREL-LC");
      // A successful read opens the secure element exactly once, with these size, chunk and retry
      // parameters.
      ASSERT_EQ(cookie_test::opens().size(), 1u);
      cookie_ctx ctx = cookie_test::opens()[0];
      EXPECT_STREQ(ctx.device, "/dev/i2c-7");
      EXPECT_EQ(ctx.address, 0x70u);
      EXPECT_EQ(ctx.eeprom_size, 512u);
      EXPECT_EQ(ctx.max_chunk, 255u);
      EXPECT_EQ(ctx.retries, 10u);
      EXPECT_EQ(ctx.retry_delay, 100u);
      EXPECT_EQ(cookie_test_open_handles(), 0);
      EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "LC IDPROM Read: read quessel cpld revision: 0x12, slot=1"));
    } else {
      EXPECT_TRUE(cookie_test::opens().empty());
    }
    if (r.status == 19) {
      // The absent and shut-down rows give up before any syshw device is created.
      EXPECT_EQ(syshw_test_created(), 0u);  // nothing touched
    }
  }
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(Idprom, LineCardWithoutBusAdapterOrCpld) {
  line_card();
  // A second line card (slot 4) is added so slot 1 is not the only card present.
  card_status(KAVMOD_CPLD_CARD_STATUS, 51, {3, 12, 24});      // slots 1 and 4
  // Adapter 7's name no longer carries the bus-4 text that adapter() writes, so no adapter serves
  // bus 4 and the read returns 22.
  root_->write_file("/sys/devices/i2c-7/name", "x x x 3 x");  // bus 4 has no adapter now
  Image buf(512);
  EXPECT_EQ(kavmodlib_read_kavmod_idprom(1, 0, buf.data(), 512), 22);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "LC IDPROM Read: Invalid I2C adapter number - 1/0"));
  // With the adapter restored, the next failure is the creation of the line card's CPLD device,
  // which returns 19.
  adapter(7, 4);
  syshw_test_fail_init(SYSHW_TEST_QUESSEL_CPLD, nullptr, EIO);
  EXPECT_EQ(kavmodlib_read_kavmod_idprom(1, 0, buf.data(), 512), 19);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed to create quesselcpld 7-000e device interface"));
}

TEST_F(Idprom, FakeImageReplacesTheSecureElement) {
  adapter(7, 4);
  // With the FAKE_IDPROM monitor variable set to "1", the read returns a built-in image and never
  // opens the secure element (checked below).
  pardo_test_set_monvar("FAKE_IDPROM", "1");
  EXPECT_EQ(kavmodlib_is_fake_idprom_set(), 1u);
  Image buf(600, 0);
  EXPECT_EQ(kavmodlib_read_sc_idprom(4, 0x70, buf.data(), 600), 0);
  EXPECT_EQ(hw_test::field(buf, 0xCB), "TAMBREL-LC");
  hw_envmon_entry* list = nullptr;
  // Only the first 512 bytes are parsed; the built-in image yields two envmon entries, each of
  // type 22.
  ASSERT_EQ(hw_parse_idprom_envmon(buf.data(), 512, &list, 0, 1, 0), 0);
  std::vector<std::string> names;
  // Each entry is unlinked before it is freed, so the walk never touches freed memory.
  while (hw_envmon_entry* e = list) {
    names.push_back(e->name);
    EXPECT_EQ(e->type, 22);
    list = e->next;
    hw_free_envmon_entry(e);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Outlet", "Inlet"}));
  // The buffer was zero-filled, so 0xFF here shows that the library itself filled the tail.
  EXPECT_EQ(buf[511], 0xFF);
  EXPECT_EQ(buf[599], 0xFF);  // past the built-in image: erased, not read beyond it
  EXPECT_TRUE(cookie_test::opens().empty());
  // The fake image does not bypass the adapter lookup: bus 5 has no adapter and the read is still
  // refused.
  EXPECT_EQ(kavmodlib_read_sc_idprom(5, 0x70, buf.data(), 600), 22);  // no adapter: still refused
  pardo_test_set_monvar("FAKE_IDPROM", nullptr);
  EXPECT_EQ(kavmodlib_is_fake_idprom_set(), 0u);
}

TEST_F(Idprom, SecureElementErrors) {
  adapter(7, 4);
  Image buf(512);
  // Only 0x70 has an EEPROM registered, so a read at 0x71 fails with 19 before any EEPROM is set
  // up.
  EXPECT_EQ(kavmodlib_read_sc_idprom(4, 0x71, buf.data(), 512), 19);  // nobody at 0x71
  cookie_test::eeprom("/dev/i2c-7", 0x70, board_image("LC", 1, 2, "S"));
  // The injected read error code 5 comes back unchanged as the return value.
  cookie_test::fail(CookieOp::Read, 5);
  EXPECT_EQ(kavmodlib_read_sc_idprom(4, 0x70, buf.data(), 512), 5);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Can't read mirl 2 eeprom 0x5-"));
  // Passing 0 clears the read failure; a close failure (6) is then returned, and the handle is
  // still released.
  cookie_test::fail(CookieOp::Read, 0);
  cookie_test::fail(CookieOp::Close, 6);
  EXPECT_EQ(kavmodlib_read_sc_idprom(4, 0x70, buf.data(), 512), 6);
  EXPECT_EQ(cookie_test_open_handles(), 0);
  // An allocation tagged cookie_ctx is made to fail, so the context cannot be built and the read
  // returns 12.
  selva_test_fail_tag("cookie_ctx", 1);
  EXPECT_EQ(kavmodlib_read_sc_idprom(4, 0x70, buf.data(), 512), 12);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "smart-cookie contextfor bus:4, addr:0x70"));
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(Idprom, LocalSupervisorFromTheCacheFileOrTheSecureElement) {
  // Local RP slot "1" makes the read look for rp_01_idprom.bin.
  local_rp_slot("1");
  Image cached = board_image("TAMBREL-SUP", 0x0C7A, 0x0102, "CAT00000001");
  root_->write_file("/tmp/rp/proptree/inventory/rp_01_idprom.bin", as_text(cached));
  // Prefilling with 0xEE shows that all 512 bytes are replaced by the cache file.
  Image buf(512, 0xEE);
  EXPECT_EQ(kavmodlib_read_mirl2_mainboard_idprom(buf.data(), 512), 0);
  EXPECT_EQ(buf, cached);
  EXPECT_TRUE(cookie_test::opens().empty());

  // No cache file: the supervisor's secure element, the extra-large type reported as the plain one.
  local_rp_slot("0");
  cookie_test::eeprom("/dev/drossel", 0, board_image("TAMBREL-SUP-XL", 0x0C86, 0x0102, "CAT00000001"));
  EXPECT_EQ(kavmodlib_read_mirl2_mainboard_idprom(buf.data(), 512), 0);
  // The element stores controller type 0x0C86, but the buffer reports 0x0C7A.
  EXPECT_EQ(hw_test::field(buf, 0x40), std::string("\x0C\x7A", 2));
  std::vector<int> mailbox;
  // The mailbox numbers are collected alongside the opens, one per open.
  auto opens = cookie_test::opens(&mailbox);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(mailbox[0], 0);
  EXPECT_EQ(opens[0].role, 2u);
  EXPECT_EQ(opens[0].eeprom_size, 512u);
  std::vector<uint32_t> reads;
  cookie_test_reads(&reads);
  // The secure element saw exactly one read, recorded as 0x380.
  EXPECT_EQ(reads, std::vector<uint32_t>{0x380});

  // RP slot unknown: a zeroed buffer and success, as the callers expect.
  root_->write_file("/tmp/rp/proptree/mastership/local-rp-slot", "");
  std::remove(root_->path("/tmp/rp/proptree/mastership/local-rp-slot").c_str());
  EXPECT_EQ(kavmodlib_read_mirl2_mainboard_idprom(buf.data(), 512), 0);
  // The buffer held the previous image, so all zeros here shows that the library cleared it.
  EXPECT_EQ(buf, Image(512, 0));
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(Idprom, SupervisorOverTheMailboxDevice) {
  kavmod_cpld_version version{};
  // board_subtype 95 is the only field set in the CPLD version record; the opens below show that
  // the supervisor is then read over /dev/zamber_rp.
  version.board_subtype = 95;
  cpld_->answer_record(KAVMOD_CPLD_VERSION, {reinterpret_cast<uint8_t*>(&version),
                                             reinterpret_cast<uint8_t*>(&version) + sizeof version});
  cookie_test::eeprom("/dev/zamber_rp", 0, board_image("TOBEL-SUP", 0x0CA9, 0x0100, "T"));
  Image buf(512);
  // The dump opens the device once and the read opens it again, so the read's parameters are at
  // index 1: a 2048-byte EEPROM on mailbox 1.
  EXPECT_EQ(kavmodlib_dump_sup_idprom(), 0);
  EXPECT_EQ(kavmodlib_read_sup_idprom(buf.data(), 512), 0);
  EXPECT_EQ(hw_test::field(buf, 0xCB), "TOBEL-SUP");
  std::vector<int> mailbox;
  auto opens = cookie_test::opens(&mailbox);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_STREQ(opens[1].device, "/dev/zamber_rp");
  EXPECT_EQ(opens[1].eeprom_size, 2048u);
  EXPECT_EQ(mailbox[1], 1);
  // An open failure returns its own code (7). An allocation failure returns 22 on this path, not
  // the 12 of the secure-element path.
  cookie_test::fail(CookieOp::Open, 7);
  EXPECT_EQ(kavmodlib_read_sup_idprom(buf.data(), 512), 7);
  selva_test_fail_tag("cookie_ctx", 1);
  EXPECT_EQ(kavmodlib_read_sup_idprom(buf.data(), 512), 22);
  EXPECT_EQ(selva_test_live_count(), 0);
}

// This supervisor is RP 0 in slot 5 and reads the peer in slot 6. The peer's fields come from the
// CPLD remote scratch record, laid over the local cached image.
class RemoteSup : public Idprom {
 protected:
  void SetUp() override {
    Idprom::SetUp();
    tambrel(10, 0);                                 // this supervisor in slot 5, the other in 6
    card_status(KAVMOD_CPLD_CARD_STATUS, 51, {3});  // the other supervisor is present
    // With the compatibility check attribute on, the read writes sup-compatibility as "compatible"
    // or "incompatible".
    attr("ORDOKEY_CHASSIS_ATTRS_SUP_COMPATIBILITY_CHK", 1);
    root_->write_file("/tmp/rp/proptree/inventory/rp_00_idprom.bin",
                      as_text(board_image("TAMBREL-SUP V01", 0x0C7A, 0x0102, "LOC00000001")));
    slot_object(6);
    // The file is seeded with "old" so the tests can see it overwritten with the peer's CPLD
    // version.
    root_->write_file("/tmp/rp/proptree/cc/6/cpld_ver", "old");
    // Exactly 15 bytes are copied with no terminator; the other bytes stay zero from remote_'s
    // value initialisation.
    std::memcpy(remote_.product_id, "TAMBREL-SUP V07", 15);
    remote_.ctrl_type[0] = 0x0C;
    remote_.ctrl_type[1] = 0x86;
    remote_.hw_ver[0] = 0x02;
    remote_.hw_ver[1] = 0x03;
    std::memcpy(remote_.serial, "REM00000002", 11);
    const uint8_t ver[4] = {0x0A, 0x02, 0x03, 0x01};
    std::memcpy(remote_.cpld_ver, ver, 4);
    // The handler copies remote_ at call time, so tests that change remote_ after SetUp (as
    // DifferentProductIsIncompatible does) are seen.
    cpld_->on(KAVMOD_CPLD_REMOTE_SCRATCH, [this](void* arg) {
      std::memcpy(arg, &remote_, sizeof remote_);
      return 0;
    });
  }
  kavmod_remote_sup_info remote_{};
};

TEST_F(RemoteSup, LocalImageWithTheRemoteFields) {
  Image buf(512, 0);
  EXPECT_EQ(kavmodlib_read_kavmod_idprom(6, 0, buf.data(), 512), 0);
  // The peer's controller type 0x0C86 is reported as 0x0C7A, the same rewrite seen at the local
  // secure element. The hardware version and serial come through unchanged.
  EXPECT_EQ(hw_test::field(buf, 0x40), std::string("\x0C\x7A", 2));
  EXPECT_EQ(hw_test::field(buf, 0x41), std::string("\x02\x03", 2));
  EXPECT_EQ(hw_test::field(buf, 0xC1), "REM00000002");
  // The product id field is 20 bytes: the 15 copied characters and five zero bytes.
  EXPECT_EQ(hw_test::field(buf, 0xCB), std::string("TAMBREL-SUP V07\0\0\0\0\0", 20));
  EXPECT_EQ(read("/tmp/rp/proptree/mastership/sup-compatibility"), "compatible");
  // The bytes {0x0A, 0x02, 0x03, 0x01} are written last byte first, each as two upper-case hex
  // digits: "01" "03" "02" "0A".
  EXPECT_EQ(read("/tmp/rp/proptree/cc/6/cpld_ver"), "0103020A");  // the object "/cc/6" is the slot's
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "WyncoteXL: overriding to Wyncote spa type"));
  // The trace names the local product id, and 15 is the length of "TAMBREL-SUP V01".
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "pidstr:::TAMBREL-SUP V01 size 15"));
}

TEST_F(RemoteSup, ShortBufferIsNeverWrittenPast) {
  Image buf(100, 0);
  // resize keeps the first 100 zeros and appends 20 guard bytes of 0xAB.
  buf.resize(120, 0xAB);  // guard bytes past the 100 the caller hands in
  EXPECT_EQ(kavmodlib_read_kavmod_idprom(6, 0, buf.data(), 100), 0);
  for (size_t i = 100; i < 120; ++i) EXPECT_EQ(buf[i], 0xAB) << i;
}

TEST_F(RemoteSup, FailedRemoteReadHandsOutNoImage) {
  // The local cached image is readable, but the remote record fails. The read must then report
  // failure, leave the buffer zero and record the peer as incompatible.
  cpld_->fail(KAVMOD_CPLD_REMOTE_SCRATCH, EIO);
  Image buf(512, 0);
  int rc = kavmodlib_read_kavmod_idprom(6, 0, buf.data(), 512);
  EXPECT_NE(rc, 0);  // not the local read's success
  EXPECT_EQ(buf, Image(512, 0));
  EXPECT_EQ(read("/tmp/rp/proptree/mastership/sup-compatibility"), "incompatible");
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Read IDPROM update from remote belvak failed"));
}

TEST_F(RemoteSup, DifferentProductIsIncompatible) {
  // The length stays at 15, padded with zeros, so only the product differs; the read still
  // succeeds.
  std::memcpy(remote_.product_id, "OTHER-SUP V01\0\0", 15);
  Image buf(512, 0);
  EXPECT_EQ(kavmodlib_read_kavmod_idprom(6, 0, buf.data(), 512), 0);
  EXPECT_EQ(read("/tmp/rp/proptree/mastership/sup-compatibility"), "incompatible");
}

TEST_F(Idprom, LocalSupervisorSlotReadsItsOwnBoard) {
  // As RP 1 this supervisor is in slot 6, so reading slot 6 uses its own cache file and never asks
  // for the remote scratch record.
  tambrel(10, 1);  // this supervisor in slot 6
  card_status(KAVMOD_CPLD_CARD_STATUS, 51, {});
  Image cached = board_image("TAMBREL-SUP", 0x0C7A, 0x0102, "CAT00000001");
  root_->write_file("/tmp/rp/proptree/inventory/rp_01_idprom.bin", as_text(cached));
  Image buf(512, 0);
  EXPECT_EQ(kavmodlib_read_kavmod_idprom(6, 0, buf.data(), 512), 0);
  EXPECT_EQ(buf, cached);
  EXPECT_EQ(cpld_->count(KAVMOD_CPLD_REMOTE_SCRATCH), 0u);
  // In this setup, writing the line card IDPROM returns 19.
  EXPECT_EQ(kavmodlib_write_lc_idprom(), 19);
}

TEST_F(Idprom, FieldsFromTheInventoryCache) {
  // The proptree getters below need the process context set on the default root.
  process_context();
  inventory(3, as_text(board_image("TAMBREL-LC V02", 0x0CA3, 0x0601, "S")));
  uint16_t type = 0, rev = 0;
  char pid[KAVMOD_PID_SIZE];
  // These getters return 1 on success and 0 on failure, and write through the pointer only on
  // success.
  EXPECT_EQ(kavmodlib_get_proptree_spa_type(3, &type), 1u);
  EXPECT_EQ(type, 0x0CA3);
  EXPECT_EQ(kavmodlib_get_proptree_spa_hw_rev(3, &rev), 1u);
  EXPECT_EQ(rev, 0x0601);
  // The stored id "TAMBREL-LC V02" comes back as "TAMBREL-LC", stopping before the space.
  EXPECT_EQ(kavmodlib_get_proptree_pid(3, pid, 79), 1u);
  EXPECT_STREQ(pid, "TAMBREL-LC");
  EXPECT_EQ(kavmodlib_get_proptree_spa_type(4, &type), 0u);  // no inventory object
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to open file inventory_cc_04.bin to get spa type"));
  // The inventory object is closed on the failing lookup as well.
  EXPECT_EQ(vormgr_test_open_objects(), 0);
  EXPECT_EQ(selva_test_live_count(), 0);

  // A product id longer than the fetch buffer is cut at 79 bytes, whatever length the caller asks.
  inventory(3, as_text(board_image(std::string(100, 'P'), 0x0CA3, 0x0601, "S")));
  // The requested length of 200 does not widen the copy: 79 bytes come back.
  EXPECT_EQ(kavmodlib_get_proptree_pid(3, pid, 200), 1u);
  EXPECT_EQ(std::string(pid), std::string(79, 'P'));

  // A SPA item longer than the buffer is refused.
  inventory(3, std::string(5000, 'x'));
  EXPECT_EQ(kavmodlib_get_proptree_spa_type(3, &type), 0u);
  // The trace reports an item length of 5012 for the 5000-byte payload written.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid item len 5012"));
  EXPECT_EQ(vormgr_test_open_objects(), 0);
}

TEST_F(Idprom, InventoryOfAnotherChassisUnderGlobalSlotNumbers) {
  process_context();
  // In four-tuple mode as chassis 2, the inventory is looked up under /2/rp/proptree instead of
  // /tmp/rp/proptree.
  lykos_test_set_4_tuple(true, 0);
  lykos_test_set_chassis_number(2);
  inventory(3, as_text(board_image("LC", 0x0C7F, 0x0200, "S")), "/2/rp/proptree/inventory");
  uint16_t type = 0;
  EXPECT_EQ(kavmodlib_get_proptree_spa_type(3, &type), 1u);
  EXPECT_EQ(type, 0x0C7F);
  Image buf(16, 0);
  // A zero result with the 16-byte buffer means the cached image was not copied.
  EXPECT_EQ(kavmodlib_read_cache_spa_idprom(1, 3, buf.data(), 16), 0u);  // too long for 16 bytes
}

TEST_F(Idprom, LocalSupervisorTypeFromTheInventory) {
  process_context();
  // As RP 0 the local supervisor is slot 5, so the inventory for slot 5 is the one used.
  tambrel(10, 0);
  inventory(5, as_text(board_image("SUP", 0x0C7A, 0x0100, "S")));
  uint16_t type = 0;
  EXPECT_EQ(kavmodlib_get_local_sup_proptree_spa_type(&type), 1u);
  EXPECT_EQ(type, 0x0C7A);
  // As RP 1 the local supervisor is slot 6, which has no inventory object, so the lookup fails and
  // traces.
  local_rp_slot("1");
  EXPECT_EQ(kavmodlib_get_local_sup_proptree_spa_type(&type), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Could not obtain spa_type from proptree inventory"));
}

}  // namespace

// The shared helpers of the driver libraries: traced clause-45 access through
// the host, the tuning-record lookup and the eye-diagram file.
#include "ephy_common.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fake_host.h"
#include "vtlog_capture.h"
#include "zos.h"
#include "zos_test.h"

namespace {

using phykit::FakeHost;
using phykit::FakeMdioBus;
using phykit::Phy;

// Wires a bare object to the fake host: its access_ops come from the host, its descriptor is desc,
// and desc is bound to PHY (1, 4) on asic 0, so every helper call on obj reaches that bus address.
class Access : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the trace capture so each test counts only its own records.
    vtlog_clear();
    obj.access_ops = host.ops();
    obj.base.port_desc = &desc;
    host.bind(&desc, {0, phy});
  }
  FakeMdioBus bus;
  // Members are initialized in declaration order, so bus is declared before host, which is built
  // with a reference to it.
  FakeHost host{bus};
  ephy_port_desc desc{};
  dev_ephy_obj obj{};
  Phy phy{1, 4};
};

// Two records are expected: the register name first, then the chip line, which shows the register
// and the value in both hex and decimal (0xc843 is 51267, 0xbeef is 48879).
TEST_F(Access, ReadTracesAroundTheAccessAndAnswersTheValue) {
  bus.set(phy, 1, 0xC843, 0xBEEF);
  u16 v = 0;
  EXPECT_EQ(ephy::c45_read(&obj, "CHIPX", 1, 0xC843, "GEN_PURPOSE_REG_3", &v), EPHY_OK);
  EXPECT_EQ(v, 0xBEEF);
  auto records = vtlog_records();
  ASSERT_EQ(records.size(), 2u) << vtlog_dump();
  EXPECT_EQ(records[0].text, "DOM: READ MDIO GEN_PURPOSE_REG_3 ");
  EXPECT_EQ(records[1].text, "CHIPX:M:1,D:1,P:0,R:0xc843(51267),V:0xbeef(48879)");
  EXPECT_EQ(records[0].module, dev_obj_vtlog_mod_id);
  ASSERT_EQ(bus.log().size(), 1u);
  EXPECT_EQ(bus.log()[0].via, phykit::Via::AccessOps);
}

TEST_F(Access, FailuresAnswerFourWithTheErrorTraces) {
  struct Row {
    bool write;
    const char* first;
    const char* second;
  } rows[] = {{false, "CHIPX: Hw Read Error", "DOM: MDIO_READ MOD_ABS_REG FAILED"},
              {true, "CHIPX: Hw Write Error", "DOM: WRITE MOD_ABS_REG FAILED"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.write);
    vtlog_clear();
    // Both directions are re-armed with one failure each on every row, and each row uses only one
    // of them.
    bus.fail_reads(phy, 1, 0x8000, 1);
    bus.fail_writes(phy, 1, 0x8000, 1);
    u16 v = 0x55;
    dev_ephy_status status = r.write ? ephy::c45_write(&obj, "CHIPX", 1, 0x8000, "MOD_ABS_REG", 1)
                                     : ephy::c45_read(&obj, "CHIPX", 1, 0x8000, "MOD_ABS_REG", &v);
    EXPECT_EQ(status, EPHY_FAIL);
    if (!r.write) {
      // Starting v at 0x55 shows that the failed read actually stores 0 and does not just leave
      // the value untouched.
      EXPECT_EQ(v, 0) << "a failed read leaves 0";
    }
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.first));
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.second));
  }
}

// The mode and page arguments are ignored, so modes 0, 1 and 5 all read device 7, register 0x20. A
// write of 0x12345 stores 0x2345. The modify keeps the bits outside mask 0x00F0: (0x1234 &
// ~0x00F0) | (0x0FA0 & 0x00F0) = 0x1204 | 0x00A0 = 0x12A4.
TEST_F(Access, RegisterCallinsIgnoreModeAndPageAndWriteTheLowSixteenBits) {
  bus.set(phy, 7, 0x0020, 0x1234);
  for (u32 mode : {0u, 1u, 5u}) {
    u16 v = 0;
    EXPECT_EQ(ephy::read_reg(&obj, "CHIPX", mode, 7, 9, 0x20, &v), EPHY_OK);
    EXPECT_EQ(v, 0x1234);
  }
  EXPECT_EQ(ephy::write_reg(&obj, "CHIPX", 0, 1, 3, 0xFFFF, 0x12345), EPHY_OK);
  EXPECT_EQ(bus.get(phy, 1, 0xFFFF), 0x2345);
  EXPECT_EQ(ephy::read_reg(&obj, "CHIPX", 0, 1, 0, 0, nullptr), EPHY_FAIL);
  EXPECT_EQ(ephy::c45_modify(&obj, "CHIPX", 7, 0x20, "AN", 0x00F0, 0x0FA0), EPHY_OK);
  EXPECT_EQ(bus.get(phy, 7, 0x20), 0x12A4);
}

// A null read operation and a null access_ops each fail before any bus traffic, which the empty
// log confirms.
TEST_F(Access, AHostWithoutTheOperationIsAFailedAccess) {
  host.mutable_ops()->ephy_hw_reg_read = nullptr;
  u16 v = 0;
  EXPECT_EQ(ephy::c45_read(&obj, "CHIPX", 1, 0, "PMD_CTRL", &v), EPHY_FAIL);
  obj.access_ops = nullptr;
  EXPECT_EQ(ephy::c45_write(&obj, "CHIPX", 1, 0, "PMD_CTRL", 1), EPHY_FAIL);
  EXPECT_TRUE(bus.log().empty());
}

// mdio_asic 2 and mdio_port 1 send the bus-wide steps to bus 1 on asic 2, addresses 0 through 7.
// set_bits turns 0x0010 into 0x0011, and write_on_bus stores without any read.
TEST_F(Access, BusStepsReachEveryPhyAddressInOrderAndStopAtTheFirstFailure) {
  desc.mdio_asic = 2;
  desc.mdio_port = 1;
  for (u8 a = 0; a < 8; ++a) bus.set({1, a}, 1, 0xC8FE, 0x0010);
  EXPECT_EQ(ephy::set_bits_on_bus(&obj, 0xC8FE, 0x0001), ephy::bus_result::ok);
  EXPECT_EQ(ephy::write_on_bus(&obj, 0xC848, 0x1234), ephy::bus_result::ok);
  for (u8 a = 0; a < 8; ++a) {
    EXPECT_EQ(bus.get({1, a}, 1, 0xC8FE), 0x0011) << int(a);
    EXPECT_EQ(bus.reads_of({1, a}, 1, 0xC848), 0u) << "written without a read";
    EXPECT_EQ(bus.get({1, a}, 1, 0xC848), 0x1234);
  }
  std::vector<u8> order;
  for (const phykit::MdioAccess& a : bus.log()) {
    EXPECT_EQ(a.via, phykit::Via::Xcvr);
    EXPECT_EQ(a.asic, 2);
    if (a.reg == 0xC848) order.push_back(a.phy.addr);
  }
  EXPECT_EQ(order, (std::vector<u8>{0, 1, 2, 3, 4, 5, 6, 7}));

  // The read failure at address 3 stops the sweep, so address 4 keeps 0x0011 instead of becoming
  // 0x0013.
  bus.fail_reads({1, 3}, 1, 0xC8FE, 1);
  EXPECT_EQ(ephy::set_bits_on_bus(&obj, 0xC8FE, 0x0002), ephy::bus_result::read_failed);
  EXPECT_EQ(bus.get({1, 4}, 1, 0xC8FE), 0x0011) << "no address after the failure";
  bus.fail_writes({1, 0}, 1, 0xC8FE, 1);
  EXPECT_EQ(ephy::set_bits_on_bus(&obj, 0xC8FE, 0x0002), ephy::bus_result::write_failed);
  // The write failure at address 6 leaves address 7 with the earlier 0x1234 instead of 0.
  bus.fail_writes({1, 6}, 1, 0xC848, 1);
  EXPECT_EQ(ephy::write_on_bus(&obj, 0xC848, 0), ephy::bus_result::write_failed);
  EXPECT_EQ(bus.get({1, 7}, 1, 0xC848), 0x1234);
}

// Lengths above 256 are refused with a length trace. A null context or buffer is refused without
// that trace, even at length 300. length_fits looks only at the length.
TEST(TwoWireChecks, OnePageFitsAndEverythingElseIsRefused) {
  int context = 0;
  u8 buffer[1] = {};
  struct Row {
    const void* context;
    const u8* buffer;
    u32 length;
    bool refused;
    bool traced;  // the length trace
  } rows[] = {
      {&context, buffer, 0, false, false},        {&context, buffer, 256, false, false},
      {&context, buffer, 257, true, true},        {&context, buffer, 0x10000, true, true},
      {&context, buffer, 0xFFFFFFFF, true, true}, {nullptr, buffer, 4, true, false},
      {&context, nullptr, 4, true, false},        {nullptr, nullptr, 300, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.length);
    vtlog_clear();
    EXPECT_EQ(ephy::two_wire::refused(r.context, r.buffer, r.length, "CHIPX"), r.refused);
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "CHIPX: two-wire length " + std::to_string(r.length) + " beyond 256"),
              r.traced);
    EXPECT_EQ(ephy::two_wire::length_fits("CHIPY", r.length), r.length <= 256);
  }
}

// Codes 5, 7, 10 and -2 fall to "None". The 1G variant keeps only codes up to 3, so -1 stays
// "Un-Configured" while 4, 8 and 9 become "None".
TEST(SpeedText, EveryCode) {
  struct Row {
    s32 code;
    const char* text;
  } rows[] = {{-1, "Un-Configured"}, {0, "None"}, {1, "10M"},   {2, "100M"},  {3, "1000M"}, {4, "10000M"},
              {5, "None"},           {7, "None"}, {8, "2500M"}, {9, "5000M"}, {10, "None"}, {-2, "None"}};
  for (const Row& r : rows) {
    EXPECT_STREQ(ephy::speed_to_str(r.code), r.text) << r.code;
    EXPECT_STREQ(ephy::speed_to_str_1g(r.code), r.code <= 3 ? r.text : "None") << "1G " << r.code;
  }
}

// The duplicate key 20 picks index 1, the first match. The unknown keys 99 and 0 fall back to
// record 0. A zero count or a null table answers null.
TEST(SerdesRecords, FirstMatchElseRecordZero) {
  pd_serdes_record table[4]{};
  const u32 idx[] = {10, 20, 20, 30};
  for (int i = 0; i < 4; ++i) table[i].pd_serdes_idx = idx[i];
  struct Row {
    u32 key;
    int expected;
  } rows[] = {{10, 0}, {20, 1}, {30, 3}, {99, 0}, {0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(ephy::find_serdes_record(table, 4, r.key), &table[r.expected]);
  }
  EXPECT_EQ(ephy::find_serdes_record(table, 0, 10), nullptr);
  EXPECT_EQ(ephy::find_serdes_record(nullptr, 4, 10), nullptr);
}

// umask is cleared around the first open so the mode checked on disk is the one the open call
// itself asks for. root.path gives the real location of a path under the fake root.
TEST(EyeDiagram, CreatedWithMode0644TruncatedAndNeverThroughALink) {
  ZosFakeRoot root;
  root.make_dirs("/tmp");
  mode_t old_mask = umask(0);
  int fd = ephy::open_eye_diagram();
  umask(old_mask);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(zos_write(fd, "abc", 3), 3);
  zos_close(fd);
  struct stat st {};
  ASSERT_EQ(stat(root.path("/tmp/eye_diagram").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // Reopening over a ten-byte file and writing two bytes must leave only those two, which shows
  // the open truncates.
  root.write_file("/tmp/eye_diagram", "0123456789");
  fd = ephy::open_eye_diagram();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(zos_write(fd, "xy", 2), 2);
  zos_close(fd);
  EXPECT_EQ(root.read_file("/tmp/eye_diagram"), "xy") << "no tail of the older diagram";

  root.write_file("/tmp/precious", "keep");
  std::filesystem::remove(root.path("/tmp/eye_diagram"));
  // With a symlink in place the open answers -1, and the link's target keeps its contents.
  std::filesystem::create_symlink(root.path("/tmp/precious"), root.path("/tmp/eye_diagram"));
  EXPECT_EQ(ephy::open_eye_diagram(), -1);
  EXPECT_EQ(root.read_file("/tmp/precious"), "keep");
}

}  // namespace

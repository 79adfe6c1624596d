// Finding and reading the virtual-switch file: every search location, the
// valid file, each kind of bad content, and the files that end the process.
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "vport_test_support.h"

namespace vport_test {
namespace {

// ---- reading a file ---------------------------------------------------------

struct PortWant {
  // Index into g_vswitch.ports that the loop reads. The other fields are compared with that
  // record's linux_eth_name, asic_id, asic_slice, asic_ifg, serdes_first_id and serdes_last_id.
  u32 lpn;
  const char* name;
  u32 asic_id;
  u32 slice;
  u32 ifg;
  // Signed, so kNone can stand for a SerDes index the file never set. A record that was never
  // described at all holds 0 here instead, as the LPN 2 row of valid_full.xml shows.
  s32 first;
  s32 last;
};

// A log record the parse must have produced, checked with vtlog_traced at its level. The loop
// checks only the listed records, so a parse may trace others besides.
struct TraceWant {
  int level;
  const char* text;
};

// One fixture file and what its parse must leave behind: the return status, the g_vswitch fields,
// the listed port records and the listed traces.
struct ParseRow {
  const char* fixture;
  // Expected return of parse_vport_config: 0 when the parse ran through, or kEinval when a content
  // error stopped it.
  u32 status;
  u32 board_id;
  // Expected g_vswitch.num_ports after the parse. Rows whose file gives no usable count expect 8,
  // and a count above the table expects 256.
  u32 num_ports;
  const char* serial;
  const char* prefix;
  // Compared with g_vswitch.ports != nullptr. When it is false the ports list must be empty,
  // because the loop would otherwise index a null array.
  bool has_ports;  // a port array exists
  std::vector<PortWant> ports;
  std::vector<TraceWant> traces;
};

// The value expected in serdes_first_id or serdes_last_id of a port that was described but given
// no SerDes index.
constexpr s32 kNone = -1;
// Held as u32 so it compares directly with the u32 status that parse_vport_config returns.
constexpr u32 kEinval = VSWITCH_EINVAL;

// Run in order by FixtureTable, each fixture planted at /cfg/vswitch.xml on freshly reset state.
// In the kEinval rows, fields read before the failing element keep their values: board_id 5 in
// port_count_overflow.xml, for example.
const ParseRow kParseRows[] = {
    {"valid_full.xml",
     0,
     1234,
     24,
     "FOC1234ABCD",
     "TenGigabitEthernet10/0/",
     true,
     {{0, "eth0", 0, 0, 0, kNone, kNone},
      {1, "eth1", 1, 2, 1, 4, 7},
      {2, "", 0, 0, 0, 0, 0},      // never described: left zero
      {3, "eth3", 9, 1, 3, 4, 5},  // the first SerDes index survives the children after it
      {10, "eth10", 0, 15, 2, kNone, kNone},
      {24, "abcdefghijklmnopqrstuvwxyz01234", 0xFFFFFFFF, 255, 255, 255, kNone}},
     {{VTLOG_NOTICE, "Finished XML processing 24 ports"},
      {VTLOG_DEBUG, "Element value FOC1234ABCD"},
      {VTLOG_DEBUG, "Element value 24"},
      {VTLOG_DEBUG, "Node name port_count  type 1\n"},
      {VTLOG_DEBUG, "Node name unknown_child  type 1\n"}}},
    // Without "port_count" a port element is bad XML and skipped; the parse
    // goes on with the next element.
    {"no_port_count.xml",
     0,
     77,
     8,
     "SER77",
     "",
     false,
     {},
     {{VTLOG_ERROR, "Bad XML. Check that number of ports element appears before individual port configs"},
      {VTLOG_NOTICE, "Finished XML processing 8 ports"}}},
    {"board_before_count.xml",
     0,
     20614,
     8,
     "",
     "",
     true,
     {{8, "", 0, 1, 0, kNone, kNone}},
     {{VTLOG_NOTICE, "Board 20614 holds 8 ports; port_count 24 reduced"}}},
    // A board id (low 16 bits 20612) that follows the count leaves the count
    // as written: the records above 8 stay.
    {"board_after_count.xml",
     0,
     0x15084,
     24,
     "",
     "",
     true,
     {{8, "", 0, 1, 0, kNone, kNone}, {9, "", 0, 1, 0, kNone, kNone}},
     {{VTLOG_NOTICE, "Finished XML processing 24 ports"}}},
    // A repeated count keeps the records that still fit: LPN 10 is dropped by
    // the count of 4, LPN 3 survives both resizes.
    {"port_count_twice.xml",
     0,
     0,
     12,
     "",
     "",
     true,
     {{3, "eth3", 0, 0, 0, kNone, kNone}, {10, "", 0, 0, 0, 0, 0}, {11, "eth11", 0, 0, 0, kNone, kNone}},
     {{VTLOG_NOTICE, "port_count given again at line 6; 5 port records kept"},
      {VTLOG_NOTICE, "port_count given again at line 7; 5 port records kept"}}},
    // The second count of a board that holds eight ports makes an array of nine
    // records, whatever the count says.
    {"port_count_twice_virtual.xml",
     0,
     20612,
     8,
     "",
     "",
     true,
     {{5, "eth5", 0, 0, 0, kNone, kNone}},
     {{VTLOG_NOTICE, "Board 20612 holds 8 ports; port_count 24 reduced"},
      {VTLOG_NOTICE, "port_count given again at line 6; 9 port records kept"},
      {VTLOG_NOTICE, "Finished XML processing 8 ports"}}},
    {"port_count_over_table.xml",
     0,
     0,
     256,
     "",
     "",
     true,
     {{256, "eth256", 0, 0, 0, kNone, kNone}},
     {{VTLOG_ERROR, "port_count 300 exceeds the 256 entries of the port table; using 256"}}},
    // Content errors stop the parse at their element; what came before stays.
    {"port_count_overflow.xml",
     kEinval,
     5,
     8,
     "",
     "",
     false,
     {},
     {{VTLOG_ERROR, "Element port_count line 4: 4294967296 is outside 0..4294967295"},
      {VTLOG_ERROR, "Unable to parse port_count in XML."}}},
    {"port_count_word.xml",
     kEinval,
     0,
     8,
     "",
     "",
     false,
     {},
     {{VTLOG_ERROR, "Element port_count line 3: \"twelve\" is not a number"},
      {VTLOG_ERROR, "Unable to parse port_count in XML."}}},
    {"board_id_empty.xml",
     kEinval,
     0,
     8,
     "",
     "",
     false,
     {},
     {{VTLOG_ERROR, "Element board_id line 3: \"\" is not a number"},
      {VTLOG_ERROR, "Unable to parse board ID in XML."}}},
    {"serial_too_long.xml",
     kEinval,
     0,
     8,
     "",
     "",
     false,
     {},
     {{VTLOG_ERROR, "Element prod_serial_number line 3: 12 characters do not fit the field of 11"},
      {VTLOG_ERROR, "Unable to parse prod_serial_number in XML."}}},
    {"prefix_too_long.xml",
     kEinval,
     0,
     8,
     "",
     "",
     false,
     {},
     {{VTLOG_ERROR, "Element interface_name_prefix line 3: 24 characters do not fit the field of 23"},
      {VTLOG_ERROR, "Unable to parse interface name prefix in XML."}}},
    {"port_without_lpn.xml",
     kEinval,
     0,
     4,
     "",
     "",
     true,
     {{1, "eth1", 0, 0, 0, kNone, kNone}, {3, "", 0, 0, 0, 0, 0}},
     {{VTLOG_ERROR, "Unable to find config property num. line 5"}}},
    {"port_lpn_garbage.xml",
     kEinval,
     0,
     4,
     "",
     "",
     true,
     {{1, "", 0, 0, 0, 0, 0}},
     {{VTLOG_ERROR, "Element port line 4: \"one\" is not a number"},
      {VTLOG_ERROR, "Unable to find config property num. line 4"}}},
    // A bad value ends its port record only; the fields before it stay.
    {"port_bad_values.xml",
     0,
     0,
     8,
     "",
     "",
     true,
     {{1, "eth1", 0, 0, 0, kNone, kNone},
      {2, "", 0, 0, 0, kNone, kNone},
      {3, "", 0, 0, 0, kNone, kNone},
      {4, "", 0, 0, 0, kNone, kNone},
      {5, "", 0, 0, 0, kNone, kNone},
      {6, "", 0, 0, 0, kNone, kNone},
      {7, "", 0, 0, 0, kNone, kNone},
      {8, "eth8", 0xFFFFFFFF, 0, 0, kNone, kNone}},
     {{VTLOG_ERROR, "Element asic_slice line 6: 256 is outside 0..255"},
      {VTLOG_ERROR, "Unable to parse asic config in XML: line 6"},
      {VTLOG_ERROR, "Element serdes_first_id line 10: -2 is outside -1..255"},
      {VTLOG_ERROR, "Unable to parse serdes_first_id config in XML: line 10"},
      {VTLOG_ERROR, "Unable to parse serdes_last_id config in XML: line 14"},
      {VTLOG_ERROR, "Element linux_eth_name line 17: 32 characters do not fit the field of 31"},
      {VTLOG_ERROR, "Unable to parse port config in XML: line 17"},
      {VTLOG_ERROR, "Unable to parse asic config in XML: line 20"},
      {VTLOG_ERROR, "Element asic_id line 23: \"12abc\" is not a number"},
      {VTLOG_ERROR, "Unable to parse asic config in XML: line 26"},
      {VTLOG_NOTICE, "Finished XML processing 8 ports"}}},
    // Only element children of the root count, by their exact names.
    {"other_nodes.xml", 0, 7, 8, "A<B>C", "GigabitEthernet", false, {}, {}},
};

class ParseTest : public VportTest {};

// All rows run inside one test, so the state between rows is reset by hand rather than by the
// fixture's SetUp.
TEST_F(ParseTest, FixtureTable) {
  for (const ParseRow& row : kParseRows) {
    SCOPED_TRACE(row.fixture);
    // Without this reset the previous row's values would leak into the next row.
    // ANewParseStartsOverButKeepsTheBoardId shows that a parse keeps the board id it found
    // earlier.
    vswport::reset_for_test();
    // Registers the trace module again after the reset, because every record of the parse is
    // checked below for the module name vswitch_cfg.
    vcfg_vtlog_mod_register();
    // Drops the records of earlier rows, so the trace checks see only this parse.
    vtlog_clear();
    plant_fixture("/cfg/vswitch.xml", row.fixture);

    EXPECT_EQ(parse_vport_config("/cfg/vswitch.xml"), row.status);
    EXPECT_EQ(g_vswitch.board_id, row.board_id);
    EXPECT_EQ(g_vswitch.num_ports, row.num_ports);
    EXPECT_STREQ(g_vswitch.prod_serial_number, row.serial);
    EXPECT_STREQ(g_vswitch.intf_name_prefix, row.prefix);
    // An ASSERT, because reading records from an absent array would dereference null. A failure
    // here also ends the remaining rows of the loop.
    ASSERT_EQ(g_vswitch.ports != nullptr, row.has_ports);
    for (const PortWant& want : row.ports) {
      SCOPED_TRACE(::testing::Message() << "lpn " << want.lpn);
      // Indexed directly by LPN. LPN 24 under a count of 24, and LPN 256 under a count of 256,
      // show the array holds at least num_ports + 1 records.
      const vswitch_port_cfg& got = g_vswitch.ports[want.lpn];
      EXPECT_STREQ(got.linux_eth_name, want.name);
      EXPECT_EQ(got.asic_id, want.asic_id);
      EXPECT_EQ(got.asic_slice, want.slice);
      EXPECT_EQ(got.asic_ifg, want.ifg);
      EXPECT_EQ(got.serdes_first_id, want.first);
      EXPECT_EQ(got.serdes_last_id, want.last);
    }
    // Each listed trace must appear at its level. Records that are not listed are not rejected.
    for (const TraceWant& want : row.traces) EXPECT_TRUE(vtlog_traced(want.level, want.text));
    // Every record of the parse belongs to the library's trace module.
    for (const VtlogRecord& r : vtlog_records()) EXPECT_EQ(r.module_name, "vswitch_cfg") << r;
    // After a content error nothing is said to be finished.
    EXPECT_EQ(vtlog_has(VTLOG_NOTICE, "Finished XML processing"), row.status == 0);
  }
}

TEST_F(ParseTest, LaterElementsAreNotReadAfterAContentError) {
  plant_fixture("/cfg/vswitch.xml", "port_count_overflow.xml");
  EXPECT_EQ(parse_vport_config("/cfg/vswitch.xml"), kEinval);
  // Checks that the element after the bad count was neither stored nor traced, so the parse really
  // stopped at the bad count.
  EXPECT_STREQ(g_vswitch.prod_serial_number, "");  // "LATE" follows the bad count
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "Element value LATE"));
}

// The second file sets only a count, so every field it leaves unset shows what a new parse clears.
// Board id 1234 from the first file survives, while the serial, the prefix and the port names are
// emptied.
TEST_F(ParseTest, ANewParseStartsOverButKeepsTheBoardId) {
  plant_fixture("/cfg/full.xml", "valid_full.xml");
  plant("/cfg/bare.xml", "<vswitch><port_count>2</port_count></vswitch>");
  ASSERT_EQ(parse_vport_config("/cfg/full.xml"), 0u);
  ASSERT_EQ(parse_vport_config("/cfg/bare.xml"), 0u);
  EXPECT_EQ(g_vswitch.board_id, 1234u);
  EXPECT_EQ(g_vswitch.num_ports, 2u);
  EXPECT_STREQ(g_vswitch.prod_serial_number, "");
  EXPECT_STREQ(g_vswitch.intf_name_prefix, "");
  // ports[1] held eth1 after the first parse. The empty name shows that the record did not carry
  // over into the array for the count of 2.
  EXPECT_STREQ(g_vswitch.ports[1].linux_eth_name, "");
}

// A port whose LPN lies beyond the count is passed over without a word.
TEST_F(ParseTest, APortBeyondTheCountIsIgnoredSilently) {
  plant_fixture("/cfg/vswitch.xml", "valid_full.xml");
  ASSERT_EQ(parse_vport_config("/cfg/vswitch.xml"), 0u);
  EXPECT_FALSE(vtlog_has(VTLOG_ERROR, "")) << vtlog_dump();
  // Besides having no error record, no record at any level mentions the word beyond.
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "beyond"));
}

// A count whose array cannot be allocated is a content error; the count and
// the array in use before it stay, so no LPN reaches past the records.
TEST_F(ParseTest, PortArrayAllocationFailure) {
  struct Row {
    const char* what;
    const char* xml;
    unsigned failing;  // which "virtual" allocation fails
    // Count reported after the failure: the one in use before the failing count. That is 8 when no
    // count was given yet, and 4 from the first count in the second row.
    u32 num_ports;
    bool has_ports;
  };
  // The first row fails the first allocation, so no array ever exists. The second row fails the
  // allocation for the count of 200, so the array for 4, with its LPN 3 record, remains.
  const Row rows[] = {
      {"first count",
       "<vswitch><board_id>5</board_id><port_count>12</port_count>"
       "<prod_serial_number>LATE</prod_serial_number></vswitch>",
       1, 8, false},
      {"second count",
       "<vswitch><port_count>4</port_count>"
       "<port lpn='3'><linux_eth_name>eth3</linux_eth_name></port>"
       "<port_count>200</port_count><prod_serial_number>LATE</prod_serial_number></vswitch>",
       2, 4, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    vswport::reset_for_test();
    vtlog_clear();
    // Makes the allocation tagged virtual with this ordinal fail. It is set back to 0 at the end
    // of each row.
    selva_test_fail_tag("virtual", row.failing);
    plant("/cfg/vswitch.xml", row.xml);

    EXPECT_EQ(parse_vport_config("/cfg/vswitch.xml"), kEinval);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to allocate vswitch memory."));
    EXPECT_FALSE(vtlog_has(VTLOG_NOTICE, "Finished XML processing"));
    // The serial element after the failing count is never stored, showing that the allocation
    // error ends the parse.
    EXPECT_STREQ(g_vswitch.prod_serial_number, "");
    EXPECT_EQ(vswitch_get_port_config_num_ports(), row.num_ports);
    ASSERT_EQ(g_vswitch.ports != nullptr, row.has_ports);
    if (row.has_ports) {
      EXPECT_STREQ(g_vswitch.ports[3].linux_eth_name, "eth3");
    }
    // LPNs that the failed counts of 12 and 200 would have covered must read 0, so no read reaches
    // past the array that was kept.
    for (u32 lpn : {4u, 12u, 200u}) EXPECT_EQ(vswitch_get_asic_slice(lpn), 0u) << lpn;
    // Clears the injected failure so the next row and later tests allocate normally.
    selva_test_fail_tag("virtual", 0);
  }
}

TEST_F(ParseTest, NullPathIsRefused) {
  // A null path returns kEinval with an error trace; unlike the unusable files below, it does not
  // end the process.
  EXPECT_EQ(parse_vport_config(nullptr), kEinval);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "VSWITCH CFG parser failure: Null XML file pointer."));
}

TEST_F(ParseTest, FileIsReadThroughTheSeamAndClosed) {
  plant_fixture("/cfg/vswitch.xml", "valid_full.xml");
  ASSERT_EQ(parse_vport_config("/cfg/vswitch.xml"), 0u);
  // An open count of 0 after the parse shows that no handle to the file is left open.
  EXPECT_EQ(zos_test::open_count("/cfg/vswitch.xml"), 0);
}

// The process ends when the file cannot be used at all; the trace says why
// (VTLOG_STDERR makes the child print its records for the matcher).
class ParseDeathTest : public VportTest {
 protected:
  // Set before EXPECT_EXIT starts the child, so the child inherits the variable and writes its
  // trace records to stderr, where the message is matched.
  void SetUp() override {
    VportTest::SetUp();
    setenv("VTLOG_STDERR", "1", 1);
  }
  // Unset again so that tests run later in this process do not print their traces.
  void TearDown() override {
    unsetenv("VTLOG_STDERR");
    VportTest::TearDown();
  }
};

// A malformed file, an empty file and a non-XML file each kill the process with SIGABRT, and the
// message names the file's path.
TEST_F(ParseDeathTest, UnparsableFilesAbort) {
  const char* const fixtures[] = {"malformed.xml", "empty.xml", "not_xml.bin"};
  for (const char* name : fixtures) {
    SCOPED_TRACE(name);
    plant_fixture("/cfg/vswitch.xml", name);
    EXPECT_EXIT(parse_vport_config("/cfg/vswitch.xml"), ::testing::KilledBySignal(SIGABRT),
                "VSWITCH parser failure: Failed to parse XML file: /cfg/vswitch.xml");
  }
}

TEST_F(ParseDeathTest, AFileThatCannotBeOpenedAborts) {
  plant_fixture("/cfg/vswitch.xml", "valid_full.xml");
  // Makes opening this path fail with EIO. The abort carries the same message as for unparsable
  // content.
  ZosFailure refuse("/cfg/vswitch.xml", EIO, ZosOp::Open);
  EXPECT_EXIT(parse_vport_config("/cfg/vswitch.xml"), ::testing::KilledBySignal(SIGABRT),
              "Failed to parse XML file: /cfg/vswitch.xml");
}

// The only planted file is refused by access(), so no location is usable. The expected message
// names the default path twice.
TEST_F(ParseDeathTest, NoReadableFileAnywhereAborts) {
  plant(cdrom_path(0), "<vswitch/>");
  ZosFailure unreadable(cdrom_path(0), EACCES, ZosOp::Access);
  EXPECT_EXIT(vswitch_init_vport_cfg(), ::testing::KilledBySignal(SIGABRT),
              "Error: Unable to find or read vswitch file at /usr/lykos/conf/vswitch.xml or "
              "/usr/lykos/conf/vswitch.xml");
}

TEST_F(ParseDeathTest, InitialisationAbortsOnAnUnparsableFile) {
  plant_fixture(kDefaultPath, "malformed.xml");
  EXPECT_EXIT(vswitch_init_vport_cfg(), ::testing::KilledBySignal(SIGABRT),
              "Failed to parse XML file: /usr/lykos/conf/vswitch.xml");
}

// ---- where the file is found -----------------------------------------------------

constexpr int kDefault = 5;  // index of the default location in the rows below

// One arrangement of planted and refused files. chosen is the location whose serial number the
// init must load.
struct LocationRow {
  const char* what;
  std::vector<int> planted;     // 0..4: /cdromN, kDefault: the default path
  std::vector<int> unreadable;  // planted but refused by access()
  // The lowest-numbered readable /cdrom file, or kDefault when none is readable, as every row
  // shows.
  int chosen;
};

// Rows cover single cdrom files and precedence that ignores planting order: cdrom0 beats cdrom4
// even though cdrom4 is planted first. They also cover skipping an unreadable cdrom and falling
// back to the default.
const LocationRow kLocationRows[] = {
    {"only cdrom2", {2}, {}, 2},
    {"only cdrom4", {4}, {}, 4},
    {"cdrom0 before cdrom4", {4, 0}, {}, 0},
    {"every location", {0, 1, 2, 3, 4, kDefault}, {}, 0},
    {"unreadable cdrom1 skipped", {1, 3, kDefault}, {1}, 3},
    {"only the default", {kDefault}, {}, kDefault},
    {"unreadable cdrom falls back to the default", {0, kDefault}, {0}, kDefault},
};

// Maps 0..4 to cdrom_path(n), and kDefault to kDefaultPath.
std::string location_path(int n) { return n == kDefault ? kDefaultPath : cdrom_path(n); }
// Gives each location a distinct serial, so the loaded serial tells which file was read: 3 gives
// CD3, kDefault gives DEF.
std::string location_serial(int n) { return n == kDefault ? "DEF" : "CD" + std::to_string(n); }

class LocationTest : public VportTest {};

TEST_F(LocationTest, FirstReadableLocationWins) {
  for (const LocationRow& row : kLocationRows) {
    SCOPED_TRACE(row.what);
    // The reset lets vswitch_init_vport_cfg read again; InitOnceTest shows that later calls
    // otherwise keep the first result.
    vswport::reset_for_test();
    // Removes the files of earlier rows, both /cdrom0../cdrom4 and the default under /usr, so only
    // this row's files exist.
    for (int n = 0; n < 5; ++n) std::filesystem::remove_all(root_.dir() + "/cdrom" + std::to_string(n));
    std::filesystem::remove_all(root_.dir() + "/usr");
    for (int n : row.planted) {
      plant(location_path(n),
            "<vswitch><prod_serial_number>" + location_serial(n) + "</prod_serial_number></vswitch>");
    }
    // Kept in unique_ptrs so that each refusal stays in place until the end of the row, covering
    // the init call.
    std::vector<std::unique_ptr<ZosFailure>> refusals;
    for (int n : row.unreadable) {
      refusals.push_back(std::make_unique<ZosFailure>(location_path(n), EACCES, ZosOp::Access));
    }

    EXPECT_EQ(vswitch_init_vport_cfg(), 0u);
    EXPECT_STREQ(g_vswitch.prod_serial_number, location_serial(row.chosen).c_str());
    // Only a file from /cdrom vouches for the product's serial number.
    char buf[16] = "untouched";
    if (row.chosen == kDefault) {
      EXPECT_EQ(vswitch_get_serial_number(buf, sizeof buf), nullptr);
      EXPECT_STREQ(buf, "untouched");
    } else {
      EXPECT_EQ(vswitch_get_serial_number(buf, sizeof buf), buf);
      EXPECT_STREQ(buf, location_serial(row.chosen).c_str());
    }
  }
}

// With nothing planted, the default path is returned. Planting from cdrom4 down to cdrom0 makes
// each new file outrank the earlier ones, so every search must switch to the newest.
TEST_F(LocationTest, FindNamesTheExactSystemPaths) {
  EXPECT_STREQ(find_vswitch_xml(), kDefaultPath);
  for (int n = 4; n >= 0; --n) {
    plant(cdrom_path(n), "<vswitch/>");
    EXPECT_EQ(std::string(find_vswitch_xml()), cdrom_path(n));
  }
  // The exported search table holds exactly the five cdrom paths in index order.
  for (int n = 0; n < 5; ++n) EXPECT_EQ(std::string(VSWITCH_CFG_FILE_LOC[n]), cdrom_path(n));
  EXPECT_STREQ(VSWITCH_DEF_CFG_FILE, kDefaultPath);
}

// A search that finds no /cdrom file leaves the mark of an earlier one.
TEST_F(LocationTest, ASearchWithoutCdromKeepsAnEarlierMark) {
  // A /cdrom find is recorded, then the file is removed so the next search falls back to the
  // default. The serial parsed from the default file is still handed out, unlike the fresh default
  // case in FirstReadableLocationWins.
  plant(cdrom_path(3), "<vswitch/>");
  ASSERT_EQ(std::string(find_vswitch_xml()), cdrom_path(3));
  std::filesystem::remove(root_.path(cdrom_path(3)));
  ASSERT_STREQ(find_vswitch_xml(), kDefaultPath);
  plant(kDefaultPath, "<vswitch><prod_serial_number>DEF</prod_serial_number></vswitch>");
  ASSERT_EQ(parse_vport_config(kDefaultPath), 0u);
  char buf[16];
  EXPECT_EQ(vswitch_get_serial_number(buf, sizeof buf), buf);
  EXPECT_STREQ(buf, "DEF");
}

// ---- once per process ----------------------------------------------------------

class InitOnceTest : public VportTest {};

// After the file changes, a second init keeps the 12 ports, and only one Finished trace is ever
// recorded.
TEST_F(InitOnceTest, LaterCallsDoNotReadTheFileAgain) {
  plant(kDefaultPath, "<vswitch><port_count>12</port_count></vswitch>");
  EXPECT_EQ(vswitch_init_vport_cfg(), 0u);
  plant(kDefaultPath, "<vswitch><port_count>20</port_count></vswitch>");
  EXPECT_EQ(vswitch_init_vport_cfg(), 0u);
  EXPECT_EQ(vswitch_get_port_config_num_ports(), 12u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Finished XML processing"), 1u);
}

// Eight threads race to initialise. The single Finished trace and the single debug record for one
// port show that exactly one parse ran.
TEST_F(InitOnceTest, ConcurrentCallersInitialiseOnce) {
  plant_fixture(kDefaultPath, "valid_full.xml");
  set_max_ports_per_slot(48);
  std::vector<std::thread> callers;
  for (int t = 0; t < 8; ++t) callers.emplace_back([] { EXPECT_EQ(vswitch_init_vport_cfg(), 0u); });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Finished XML processing 24 ports"), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Port i: 8 lpn: 9 "), 1u);
}

// A content error still returns 0 and marks the init done: the count stays 8 even after a valid
// file is planted and init is called again.
TEST_F(InitOnceTest, AContentErrorStillInitialises) {
  plant_fixture(kDefaultPath, "port_count_overflow.xml");
  EXPECT_EQ(vswitch_init_vport_cfg(), 0u);
  EXPECT_EQ(vswitch_get_port_config_num_ports(), 8u);
  plant_fixture(kDefaultPath, "valid_full.xml");
  EXPECT_EQ(vswitch_init_vport_cfg(), 0u);
  EXPECT_EQ(vswitch_get_port_config_num_ports(), 8u);
}

}  // namespace
}  // namespace vport_test

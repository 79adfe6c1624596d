// The host's questions about the virtual switch, and the exported element
// readers.
#include <libxml/parser.h>

#include <cstring>
#include <memory>
#include <string>

#include "vport_test_support.h"

namespace vport_test {
namespace {

// init_with plants the children on cdrom1 or on the default path and runs the one-time init. Its
// ASSERT ends only the helper, so the caller's test body carries on after a failure.
class GetterTest : public VportTest {
 protected:
  // Initialises from a file with the given root children.
  void init_with(const std::string& children, bool on_cdrom = true) {
    plant(on_cdrom ? cdrom_path(1) : kDefaultPath, "<vswitch>" + children + "</vswitch>");
    ASSERT_EQ(vswitch_init_vport_cfg(), 0u);
  }
};

// Rows cover described LPNs 0 and 3, undescribed LPN 1, LPN 4 just past the records for a count of
// 3, and far-out LPNs up to 0xFFFFFFFF. Every LPN that was not described reads 0.
TEST_F(GetterTest, SlicesAndIfgsByLpn) {
  init_with(
      "<port_count>3</port_count>"
      "<port lpn='0'><asic_slice>4</asic_slice><asic_ifg>5</asic_ifg></port>"
      "<port lpn='3'><asic_slice>6</asic_slice><asic_ifg>7</asic_ifg></port>");
  struct Row {
    u32 lpn;
    u32 slice;
    u32 ifg;
  };
  const Row rows[] = {{0, 4, 5}, {1, 0, 0}, {3, 6, 7}, {4, 0, 0}, {32768, 0, 0}, {0xFFFFFFFF, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lpn);
    EXPECT_EQ(vswitch_get_asic_slice(r.lpn), r.slice);
    EXPECT_EQ(vswitch_get_asic_ifg(r.lpn), r.ifg);
  }
}

// Without "port_count" there are no records: the count reads 8 (0 before
// initialisation) and no LPN is answered from memory that does not exist.
TEST_F(GetterTest, NoPortRecordsAnswerZero) {
  // Before init there is no array, so LPN 0 must answer 0 rather than read through null.
  EXPECT_EQ(vswitch_get_port_config_num_ports(), 0u);
  EXPECT_EQ(vswitch_get_asic_slice(0), 0u);
  init_with("<board_id>3</board_id>");
  EXPECT_EQ(vswitch_get_port_config_num_ports(), 8u);
  // Checks LPNs 0 through 8 inclusive; with no array, each one reads 0.
  for (u32 lpn = 0; lpn <= 8; ++lpn) {
    EXPECT_EQ(vswitch_get_asic_slice(lpn), 0u);
    EXPECT_EQ(vswitch_get_asic_ifg(lpn), 0u);
  }
}

// The prefix is written straight into g_vswitch, without a file. The rows show a match when the
// prefix starts with TenGigabitEthernet in any letter case; the shorter TenGig does not match.
TEST_F(GetterTest, PortSpeedFromThePrefix) {
  struct Row {
    const char* prefix;
    bool ten_gig;
  };
  const Row rows[] = {
      {"TenGigabitEthernet", true},
      {"TenGigabitEthernet1/0/", true},
      {"tengigabitETHERNET", true},
      {"GigabitEthernet", false},
      {"TenGig", false},
      {"", false},
      {"|enGigabitEthernet", false},  // compares 8 above "t": still no speed
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.prefix);
    std::strcpy(g_vswitch.intf_name_prefix, r.prefix);
    // Seeded with 0xABCD so the failing rows can prove that speed is left untouched.
    u16 speed = 0xABCD;
    // On a match both the return value and the speed are 8. Otherwise the return is nonzero and
    // not 8.
    u32 rc = vswitch_get_port_speed(&speed);
    if (r.ten_gig) {
      EXPECT_EQ(rc, 8u);
      EXPECT_EQ(speed, 8u);
    } else {
      EXPECT_NE(rc, 0u);
      EXPECT_NE(rc, 8u);
      EXPECT_EQ(speed, 0xABCD);
    }
  }
  std::strcpy(g_vswitch.intf_name_prefix, "TenGigabitEthernet");
  // A null out pointer is accepted, and the speed code is still returned.
  EXPECT_EQ(vswitch_get_port_speed(nullptr), 8u);
}

TEST_F(GetterTest, PortSpeedOfAPrefixReadFromTheFile) {
  init_with("<interface_name_prefix>TENGIGABITETHERNET2/1/</interface_name_prefix>");
  u16 speed = 0;
  EXPECT_EQ(vswitch_get_port_speed(&speed), 8u);
  EXPECT_EQ(speed, 8u);
}

// Only 20612 and 20614 count as virtual. 0x15086, whose low 16 bits are 20614, does not, so the
// whole id is compared.
TEST_F(GetterTest, VirtualBoardIds) {
  const std::pair<u32, u32> rows[] = {{20612, 1}, {20614, 1}, {20613, 0},  {20615, 0},
                                      {20610, 0}, {0, 0},     {0x15086, 0}};
  for (auto [board, want] : rows) EXPECT_EQ(vswitch_is_vdarnel(board), want) << board;
}

// Sizes include the terminator: 9 fits the 8-character serial, 8 keeps 7 characters, and 1 leaves
// an empty string. The byte at index size must stay 'x'.
TEST_F(GetterTest, SerialNumberCopies) {
  init_with("<prod_serial_number>FOC12345</prod_serial_number>");
  struct Row {
    u32 size;
    const char* want;
  };
  const Row rows[] = {{16, "FOC12345"}, {9, "FOC12345"}, {8, "FOC1234"}, {4, "FOC"}, {1, ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.size);
    char buf[16];
    std::memset(buf, 'x', sizeof buf);
    ASSERT_EQ(vswitch_get_serial_number(buf, r.size), buf);
    EXPECT_STREQ(buf, r.want);
    if (r.size < sizeof buf) {
      EXPECT_EQ(buf[r.size], 'x');  // nothing past the given size
    }
  }
  // A null buffer, or a size of 0, returns nullptr.
  EXPECT_EQ(vswitch_get_serial_number(nullptr, 16), nullptr);
  char one[1];
  EXPECT_EQ(vswitch_get_serial_number(one, 0), nullptr);
}

TEST_F(GetterTest, NoSerialNumberWithoutOne) {
  init_with("<board_id>3</board_id>");
  char buf[16];
  // With no serial element, nullptr is returned even though the file came from cdrom1.
  EXPECT_EQ(vswitch_get_serial_number(buf, sizeof buf), nullptr);
}

TEST_F(GetterTest, ExportedElementNames) {
  EXPECT_STREQ(VCFG_BOARD_ID, "board_id");
  EXPECT_STREQ(VCFG_NUM_PORTS, "port_count");
  EXPECT_STREQ(VCFG_SERIAL_NUM, "prod_serial_number");
  EXPECT_STREQ(VCFG_INTF_NAME_PREFIX, "interface_name_prefix");
  EXPECT_STREQ(VCFG_PORT_DATA, "port");
  EXPECT_STREQ(VCFG_PORT_LPN, "lpn");
  EXPECT_EQ(g_max_ports, 8u);
}

// Registration returns 0 and sets a nonzero id whose module name is the vswitch_cfg that every
// parse record must carry.
TEST_F(GetterTest, TraceModuleRegistration) {
  EXPECT_EQ(vcfg_vtlog_mod_register(), 0);
  EXPECT_NE(vswitch_vtlog_id, 0);
  EXPECT_STREQ(vtlog_module_name(vswitch_vtlog_id), "vswitch_cfg");
}

// ---- element readers ------------------------------------------------------------

struct DocDeleter {
  // Frees the libxml2 document when the Doc owning it goes out of scope.
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

// Parses from memory with network access disabled. An empty Doc means libxml2 refused the text,
// which callers catch with ASSERT_TRUE.
Doc parse(const std::string& text) {
  return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "t.xml", nullptr, XML_PARSE_NONET));
}

class ElementReaderTest : public VportTest {};

// A 31-character name is accepted and returns 1, while 32 characters return 0. dst has 8 bytes to
// spare past VSWITCH_ETH_NAME_LEN.
TEST_F(ElementReaderTest, Strings) {
  struct Row {
    const char* xml;
    u32 rc;
    const char* want;  // content of dst afterwards
  };
  const Row rows[] = {
      {"<n>eth0</n>", 1, "eth0"},
      {"<n></n>", 1, ""},
      {"<n>abcdefghijklmnopqrstuvwxyz01234</n>", 1, "abcdefghijklmnopqrstuvwxyz01234"},
      {"<n>abcdefghijklmnopqrstuvwxyz012345</n>", 0, "untouched"},  // 32 characters: refused whole
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.xml);
    Doc doc = parse(r.xml);
    ASSERT_TRUE(doc);
    char dst[VSWITCH_ETH_NAME_LEN + 8] = "untouched";
    EXPECT_EQ(get_str_val(xmlDocGetRootElement(doc.get()), dst), r.rc);
    EXPECT_STREQ(dst, r.want);
  }
  char dst[4];
  // A null node returns 0.
  EXPECT_EQ(get_str_val(nullptr, dst), 0u);
}

// C prefixes apply, so 0x1F is 31 and 010 is octal 8; surrounding whitespace and a sign are
// allowed. 4294967295 lands in the s32 as -1, while 4294967296, trailing text, empty text, --1 and
// a bare 0x return 0 and leave out at 99.
TEST_F(ElementReaderTest, Numbers) {
  struct Row {
    const char* xml;
    u32 rc;
    s32 want;
  };
  const Row rows[] = {
      {"<n>12</n>", 1, 12},         {"<n>0x1F</n>", 1, 31},
      {"<n>010</n>", 1, 8},         {"<n> 7\n</n>", 1, 7},
      {"<n>-1</n>", 1, -1},         {"<n>4294967295</n>", 1, -1},
      {"<n>4294967296</n>", 0, 99}, {"<n>7x</n>", 0, 99},
      {"<n>x</n>", 0, 99},          {"<n/>", 0, 99},
      {"<n>--1</n>", 0, 99},        {"<n>0x</n>", 0, 99},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.xml);
    Doc doc = parse(r.xml);
    ASSERT_TRUE(doc);
    s32 out = 99;
    EXPECT_EQ(get_number_val(xmlDocGetRootElement(doc.get()), &out), r.rc);
    EXPECT_EQ(out, r.want);
  }
}

// The lpn value 012 reads as octal 10, and 0x0A also as 10. An unparsable or a missing property
// returns 0 and leaves out unchanged.
TEST_F(ElementReaderTest, Properties) {
  Doc doc = parse("<port lpn='012' other='0x0A' bad='ten'/>");
  ASSERT_TRUE(doc);
  xmlNodePtr port = xmlDocGetRootElement(doc.get());
  s32 out = 99;
  EXPECT_EQ(get_number_property(port, "lpn", &out), 1u);
  EXPECT_EQ(out, 10);
  EXPECT_EQ(get_number_property(port, "other", &out), 1u);
  EXPECT_EQ(out, 10);
  out = 99;
  EXPECT_EQ(get_number_property(port, "bad", &out), 0u);
  EXPECT_EQ(get_number_property(port, "missing", &out), 0u);
  EXPECT_EQ(out, 99);
}

// Called from outside, a port record is only written where one exists.
TEST_F(ElementReaderTest, PortRecordNeedsAnArrayAndAnLpnWithinIt) {
  Doc doc = parse("<port lpn='2'><asic_id>5</asic_id></port>");
  ASSERT_TRUE(doc);
  xmlNodePtr port = xmlDocGetRootElement(doc.get());
  // With no port array yet, the call is refused with the same Bad XML error the parser gives for a
  // port that comes before port_count.
  EXPECT_EQ(parse_port_cfg(0, port, 2), static_cast<u32>(VSWITCH_EINVAL));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Bad XML. Check that number of ports element appears"));

  plant("/cfg/v.xml", "<vswitch><port_count>2</port_count></vswitch>");
  ASSERT_EQ(parse_vport_config("/cfg/v.xml"), 0u);
  // A count of 2 accepts LPN 2 but not 3, matching an array of count + 1 records. A null node is
  // refused too.
  EXPECT_EQ(parse_port_cfg(0, port, 3), static_cast<u32>(VSWITCH_EINVAL));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Port lpn 3 above port count 2"));
  EXPECT_EQ(parse_port_cfg(0, nullptr, 2), static_cast<u32>(VSWITCH_EINVAL));
  EXPECT_EQ(parse_port_cfg(0, port, 2), 0u);
  EXPECT_EQ(g_vswitch.ports[2].asic_id, 5u);
}

}  // namespace
}  // namespace vport_test

// The virtual board's exported port table: the built-in ports and the entries
// added from the file, checked entry by entry.
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "vport_test_support.h"

namespace vport_test {
namespace {

// LPNs that are multiples of 5 are not described (their records stay zero);
// multiples of 4 are described without SerDes indexes.
struct FileRecord {
  // Slice and IFG of the port as the file gives them.
  u32 slice = 0;
  u32 ifg = 0;
  // -1 means that the file gives no SerDes range for the port.
  s32 first = 0;
  s32 last = 0;
};

// Multiples of 5 are checked first, so LPN 20 is undescribed. LPN 9 gives slice 0, IFG 1 and
// SerDes 18..19; LPN 12 gives slice 0, IFG 0 and no SerDes.
FileRecord record_of(unsigned lpn) {
  if (lpn % 5 == 0) return {};
  if (lpn % 4 == 0) return {lpn % 3, lpn % 2, -1, -1};
  // The modulus keeps first below 250, so first + 1 still fits the u8 index fields.
  s32 first = static_cast<s32>((2 * lpn) % 250);
  return {lpn % 3, lpn % 2, first, first + 1};
}

// Declares `count` ports, then writes a port element for each described LPN from 1 to count; LPNs
// that are multiples of 5 get no element.
std::string file_with_ports(unsigned count) {
  std::ostringstream xml;
  xml << "<vswitch><port_count>" << count << "</port_count>\n";
  for (unsigned lpn = 1; lpn <= count; ++lpn) {
    if (lpn % 5 == 0) continue;
    FileRecord r = record_of(lpn);
    xml << "<port lpn='" << lpn << "'><asic_slice>" << r.slice << "</asic_slice><asic_ifg>" << r.ifg
        << "</asic_ifg>";
    if (r.first >= 0) {
      xml << "<serdes_first_id>" << r.first << "</serdes_first_id><serdes_last_id>" << r.last
          << "</serdes_last_id>";
    }
    xml << "</port>\n";
  }
  xml << "</vswitch>\n";
  return xml.str();
}

// Entry i as the table must hold it: entry 0's pattern with the port's numbers
// and the file's record of LPN i + 1.
bsp_port_config expected_entry(unsigned i, const bsp_port_config& tmpl) {
  FileRecord r = record_of(i + 1);
  bsp_port_config e;
  std::memcpy(&e, &tmpl, sizeof e);
  e.lpn = static_cast<u8>(i + 1);
  e.asic_port_num = static_cast<u8>(i);
  e.slice_num = static_cast<u8>(r.slice);
  e.ifg_num = static_cast<u8>(r.ifg);
  e.intf_id = static_cast<u8>(i + 1);
  e.phy_slot_0.phy_driver_group_type = i + 1;
  e.phy_slot_0.phynum = static_cast<u8>(i + 1);
  e.phy_slot_0.phy_port_num = static_cast<u8>(i);
  e.phy_slot_0.phy_serdes_index = i + 1;
  e.nif_serdes_index = i + 1;
  e.nif_mac_idx = static_cast<u8>(i + 1);
  // Without SerDes in the file, serdes_idx falls back to i + 1 and last_serdes_idx keeps the
  // template's value; LPN 12 therefore expects 12..1. An undescribed LPN, whose record is all
  // zero, expects 0..0.
  e.serdes_idx = static_cast<u8>(r.first >= 0 ? r.first : static_cast<s32>(i + 1));
  if (r.last >= 0) e.last_serdes_idx = static_cast<u8>(r.last);
  e.context_id = static_cast<u8>(i);
  return e;
}

// Compares every byte, padding included, against a value-initialized record.
bool is_zero(const bsp_port_config& e) {
  static const bsp_port_config zero{};
  return std::memcmp(&e, &zero, sizeof e) == 0;
}

// The unary + prints u8 members as numbers instead of characters.
std::string describe(const bsp_port_config& e) {
  std::ostringstream s;
  s << "lpn " << +e.lpn << " asic_port " << +e.asic_port_num << " slice " << +e.slice_num << " ifg "
    << +e.ifg_num << " intf " << +e.intf_id << " phy_grp " << e.phy_slot_0.phy_driver_group_type << " phynum "
    << +e.phy_slot_0.phynum << " phy_port " << +e.phy_slot_0.phy_port_num << " phy_serdes "
    << e.phy_slot_0.phy_serdes_index << " nif_serdes " << e.nif_serdes_index << " mac " << +e.nif_mac_idx
    << " serdes " << +e.serdes_idx << ".." << +e.last_serdes_idx << " ctx " << +e.context_id << " speed "
    << e.speed;
  return s.str();
}

class PortTableTest : public VportTest {};

TEST_F(PortTableTest, BuiltInPorts) {
  EXPECT_EQ(sizeof vsollex_port_config, VSOLLEX_NUM_PORT_ENTRIES * sizeof(bsp_port_config));
  for (unsigned n = 0; n < VSOLLEX_BUILTIN_PORTS; ++n) {
    SCOPED_TRACE(n);
    const bsp_port_config& e = vsollex_port_config[n];
    EXPECT_EQ(e.lpn, n + 1);
    EXPECT_EQ(e.asic_port_num, n);
    EXPECT_EQ(e.intf_id, n + 1);
    EXPECT_EQ(e.nif_mac_idx, n + 1);
    EXPECT_EQ(e.serdes_idx, n + 1);
    EXPECT_EQ(e.last_serdes_idx, n + 1);
    EXPECT_EQ(e.context_id, n);
    EXPECT_EQ(e.speed, BSP_PORT_SPEED_10GB);
    EXPECT_EQ(e.nif, 1);
  }
  for (unsigned n = VSOLLEX_BUILTIN_PORTS; n < VSOLLEX_NUM_PORT_ENTRIES; ++n) {
    // Before any file is read, every entry past the built-in ports is all zero.
    EXPECT_TRUE(is_zero(vsollex_port_config[n])) << n;
  }
}

struct FillRow {
  unsigned port_count;
  std::optional<unsigned> max_per_slot;  // nullopt: the chassis has no such attribute
  // The end is the port count, capped at the slot's size but never below the 8 built-in entries.
  unsigned end;                          // entries 8 .. end - 1 are filled
};

const FillRow kFillRows[] = {
    {24, 48, 24},
    {16, 48, 16},
    {24, 24, 24},
    {9, 9, 9},
    // A slot of n ports ends with entry n - 1.
    {24, 12, 12},
    {16, 8, 8},
    {24, 7, 8},
    {8, 48, 8},
    {24, std::nullopt, 8},
    // The whole table: a slot holds at most 255 ports.
    {256, 255, 255},
    {300, 255, 255},
};

TEST_F(PortTableTest, EntriesAddedFromTheFile) {
  bsp_port_config builtin[VSOLLEX_BUILTIN_PORTS];
  std::memcpy(builtin, vsollex_port_config, sizeof builtin);
  for (const FillRow& row : kFillRows) {
    SCOPED_TRACE(::testing::Message() << "ports " << row.port_count << " max "
                                      << (row.max_per_slot ? std::to_string(*row.max_per_slot) : "none"));
    // One case runs every row, so the state is reset here rather than by the fixture.
    vswport::reset_for_test();
    ordo_test_reset();
    vtlog_clear();
    if (row.max_per_slot) set_max_ports_per_slot(*row.max_per_slot);
    plant(kDefaultPath, file_with_ports(row.port_count));

    ASSERT_EQ(vswitch_init_vport_cfg(), 0u);

    // The built-in entries must survive every file unchanged.
    EXPECT_EQ(std::memcmp(builtin, vsollex_port_config, sizeof builtin), 0);
    for (unsigned i = VSOLLEX_BUILTIN_PORTS; i < VSOLLEX_NUM_PORT_ENTRIES; ++i) {
      const bsp_port_config& got = vsollex_port_config[i];
      if (i < row.end) {
        bsp_port_config want = expected_entry(i, vsollex_port_config[0]);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << "entry " << i << "\n got  " << describe(got) << "\n want " << describe(want);
      } else {
        EXPECT_TRUE(is_zero(got)) << "entry " << i << ": " << describe(got);
      }
    }
    // Each added entry yields exactly one "Port i: " debug trace.
    EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Port i: "), row.end - VSOLLEX_BUILTIN_PORTS);
  }
}

TEST_F(PortTableTest, EachAddedEntryIsTraced) {
  set_max_ports_per_slot(48);
  // Twelve ports with a 48-port slot fill entries 8 to 11, covering LPNs 9 to 12.
  plant(kDefaultPath, file_with_ports(12));
  ASSERT_EQ(vswitch_init_vport_cfg(), 0u);
  // LPN 9: slice 0, IFG 1, SerDes 18..19; LPN 10: not described; LPN 12: no SerDes given.
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "Port i: 8 lpn: 9 slice: 0 ifg: 1 serdes_idx: 18 serdes_idx_last: 19"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "Port i: 9 lpn: 10 slice: 0 ifg: 0 serdes_idx: 0 serdes_idx_last: 0"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "Port i: 11 lpn: 12 slice: 0 ifg: 0 serdes_idx: 12 serdes_idx_last: 1"));
}

// The eight-port limit of a virtual board applies to a count read after its id;
// an id that follows the count leaves the count and the added entries alone.
TEST_F(PortTableTest, VirtualBoardCapDependsOnElementOrder) {
  const struct {
    const char* xml;
    u32 num_ports;
    bool capped;
  } rows[] = {
      {"<vswitch><board_id>20612</board_id><port_count>24</port_count></vswitch>", 8, true},
      {"<vswitch><board_id>20614</board_id><port_count>24</port_count></vswitch>", 8, true},
      {"<vswitch><port_count>24</port_count><board_id>20612</board_id></vswitch>", 24, false},
      {"<vswitch><port_count>24</port_count><board_id>20614</board_id></vswitch>", 24, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xml);
    vswport::reset_for_test();
    ordo_test_reset();
    vtlog_clear();
    set_max_ports_per_slot(48);
    plant(kDefaultPath, row.xml);
    ASSERT_EQ(vswitch_init_vport_cfg(), 0u);
    EXPECT_EQ(vswitch_get_port_config_num_ports(), row.num_ports);
    // When the count is capped, entries 8 to 23 stay zero; entry 24 lies past the 24 declared
    // ports, so it stays zero in every row.
    EXPECT_EQ(is_zero(vsollex_port_config[8]), row.capped);
    EXPECT_EQ(is_zero(vsollex_port_config[23]), row.capped);
    EXPECT_TRUE(is_zero(vsollex_port_config[24]));
    EXPECT_EQ(vtlog_has(VTLOG_NOTICE, "holds 8 ports; port_count 24 reduced"), row.capped);
  }
}

TEST_F(PortTableTest, ResetEmptiesTheAddedEntries) {
  set_max_ports_per_slot(48);
  plant(kDefaultPath, file_with_ports(10));
  ASSERT_EQ(vswitch_init_vport_cfg(), 0u);
  ASSERT_FALSE(is_zero(vsollex_port_config[9]));
  // The reset clears the added entries but keeps the built-in ones, as entry 7 shows.
  vswport::reset_for_test();
  EXPECT_TRUE(is_zero(vsollex_port_config[8]));
  EXPECT_TRUE(is_zero(vsollex_port_config[9]));
  EXPECT_EQ(vsollex_port_config[7].lpn, 8);
}

}  // namespace
}  // namespace vport_test

/*
 * Tests the kavmod sensor-record functions. Sensor entries are parsed out of an IDPROM image built
 * with the hw_test helpers, built-in records are filled per card type, sensor names are mapped to
 * addresses, temperature thresholds and fixed supervisor addresses are read, and sensor clients
 * are removed. Each test checks the kavmod_sensor_info fields or output arrays against expected
 * numbers and checks the traces captured by vtlog. The parsing tests also check
 * hw_test_live_entries() is 0 once the parses are done.
 */
#include <cstring>

#include "kavmod_fixture.h"

namespace {

class Sensors : public KavmodFixture {};

// One sensor entry for image_of: type, bus, address, channel count, upper and lower thresholds,
// and name, in the order hw_test::add_sensor takes them.
struct Entry {
  uint8_t type, bus, addr, channels;
  uint16_t upper, lower;
  std::string name;
};

// Starts from hw_test::blank() and appends the entries in list order, so later entries of the same
// type follow earlier ones in the image.
std::vector<uint8_t> image_of(const std::vector<Entry>& entries) {
  auto image = hw_test::blank();
  for (const Entry& e : entries)
    hw_test::add_sensor(image, e.type, e.bus, e.addr, e.channels, e.upper, e.lower, e.name);
  return image;
}

// The same entry list is parsed for four card types. Only outlet_addr changes with the card type,
// to 0x4C, 0x18 or the listed 0x48. Bus and threshold values come from the list: outlet upper 73
// and inlet lower 56. The single voltage entry leaves volt1_channels at 0.
TEST_F(Sensors, RecordFromTheIdpromList) {
  const std::vector<Entry> base = {
      {21, 18, 0x74, 16, 0, 0, "V1: VX1"},      {153, 19, 0x10, 0, 0, 0, "Hotswap Volts"},
      {22, 14, 0x4A, 0, 66, 56, "Temp: Inlet"}, {22, 13, 0x48, 0, 73, 63, "Temp: OUTLET"},
      {22, 9, 0x49, 0, 1, 1, "Temp: Board"},  // neither: changes nothing
  };
  struct Row {
    uint32_t card_type;
    uint8_t outlet_addr;
  } rows[] = {{0xC81, 0x4C}, {0xC7B, 0x18}, {0xC7A, 0x48}, {0xCA8, 0x4C}};
  for (const Row& r : rows) {
    auto image = image_of(base);
    kavmod_sensor_info info{};
    // The image is 512 bytes, and 3 is the slot, as the error trace "slot/bay: 3/0" in the next
    // test shows.
    ASSERT_EQ(kavmod_get_sensor_values(image.data(), 512, 3, &info, r.card_type), 0);
    EXPECT_EQ(info.outlet_addr, r.outlet_addr) << std::hex << r.card_type;
    EXPECT_EQ(info.outlet_bus, 13);
    EXPECT_EQ(info.outlet_upper, 73);
    EXPECT_EQ(info.inlet_addr, 0x18);  // whatever the list says
    EXPECT_EQ(info.inlet_bus, 14);
    EXPECT_EQ(info.inlet_lower, 56);
    EXPECT_EQ(info.volt_channels, 16);
    EXPECT_EQ(info.volt1_channels, 0);
    EXPECT_EQ(info.hotswap_addr, 0x10);
  }
  EXPECT_EQ(hw_test_live_entries(), 0);
}

// With two type-21 entries, the first fills the volt fields and the second the volt1 fields. The
// unknown type 99 makes the call return 22 and is traced in hex as 63.
TEST_F(Sensors, TwoVoltageMonitorsAndUnknownTypes) {
  auto image =
      image_of({{21, 7, 0x5D, 8, 0, 0, "V1"}, {21, 7, 0x5E, 8, 0, 0, "V2"}, {99, 1, 2, 0, 0, 0, "X"}});
  kavmod_sensor_info info{};
  EXPECT_EQ(kavmod_get_sensor_values(image.data(), 512, 3, &info, 0xCA3), 22);
  EXPECT_EQ(info.volt_addr, 0x5D);
  EXPECT_EQ(info.volt1_addr, 0x5E);
  EXPECT_EQ(info.volt1_channels, 8);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Unknown sensor type 63"));
  EXPECT_EQ(hw_test_live_entries(), 0);

  auto empty = hw_test::blank();
  EXPECT_EQ(kavmod_get_sensor_values(empty.data(), 512, 3, &info, 0xCA3), 0);
  auto bad = hw_test::blank();
  // A sensor-record header whose length byte, 2, is too short must fail the parse and be traced
  // with slot 3, bay 0.
  bad[0] = HW_IDPROM_FIELD_ENVMON;
  bad[1] = 2;  // too short for a sensor record
  EXPECT_NE(kavmod_get_sensor_values(bad.data(), 512, 3, &info, 0xCA3), 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error parsing idprom sensor slot/bay: 3/0"));
}

// Each want record is listed in the field order of kavmod_sensor_info, and 0xEE / 0xEEEE marks
// fields the built-in record must not touch. The unknown type 0xBAD still sets the 0x18
// temperature addresses, volt address 0x74 and hotswap 0x10 before tracing its error.
TEST_F(Sensors, BuiltInRecordsPerCardType) {
  struct Row {
    uint32_t type;
    kavmod_sensor_info want;
  } rows[] = {
      {0xC7A, {14, 13, 0x18, 0x18, 66, 73, 56, 63, 18, 0x74, 16, 19, 0x10, 0xEE, 0xEE, 0xEE}},
      {0xC7E, {0xEE, 0xEE, 0x18, 0x18, 58, 63, 48, 53, 0xEE, 0x74, 12, 0xEE, 0x10, 0xEE, 0xEE, 0xEE}},
      {0xC7F, {0xEE, 0xEE, 0x18, 0x4C, 62, 68, 52, 58, 0xEE, 0x74, 16, 0xEE, 0x10, 0xEE, 0xEE, 0xEE}},
      {0xC87,
       {0xEE, 0xEE, 0x18, 0x18, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 18, 0x74, 16, 0xEE, 0x10, 0xEE, 0xEE, 0xEE}},
      {0xCA7, {0xEE, 0xEE, 0x18, 0x4C, 60, 61, 50, 51, 0xEE, 0x5D, 8, 0xEE, 0x10, 0xEE, 0x5E, 8}},
      {0xBAD,
       {0xEE, 0xEE, 0x18, 0x18, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEE, 0x74, 0xEE, 0xEE, 0x10, 0xEE, 0xEE,
        0xEE}},
  };
  for (const Row& r : rows) {
    kavmod_sensor_info info;
    std::memset(&info, 0xEE, sizeof info);  // what the caller had
    kavmod_set_sensor_values(&info, r.type);
    EXPECT_EQ(std::memcmp(&info, &r.want, sizeof info), 0) << std::hex << r.type;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unknown spa type failed set sensor values"));
}

// A name sets the address only when it matches for that card type; otherwise addr keeps its
// starting 1. "V1: VX16" matches for 0xC7F but not 0xC7A. "TEMP inlet" and "hotswap power" show
// that other spellings are accepted, while "Outlet" alone is not.
TEST_F(Sensors, AddressesOfNamedSensors) {
  struct Row {
    const char* name;
    uint32_t type, addr;  // addr 1: left unchanged
  } rows[] = {
      {"V1: VX12", 0xC7A, 0x74},     {"V1: VX16", 0xC7A, 1},         {"V1: VX16", 0xC7F, 0x74},
      {"V1: VX17", 0xC7F, 1},        {"TEMP inlet", 0xC7A, 0x18},    {"Temp: Outlet", 0xC7A, 0x4C},
      {"Temp: Outlet", 0xC8E, 0x18}, {"Hotswap Volts", 0xC7A, 0x10}, {"hotswap power", 0xC7A, 0x10},
      {"Outlet", 0xC7A, 1},
  };
  for (const Row& r : rows) {
    uint32_t addr = 1;
    kavmod_get_bus_addr(r.name, &addr, r.type);
    EXPECT_EQ(addr, r.addr) << r.name << " " << std::hex << r.type;
  }
}

TEST_F(Sensors, ThresholdsAndConstants) {
  kavmod_sensor_info info{};
  info.inlet_lower = 1;
  info.inlet_upper = 2;
  info.outlet_lower = 3;
  info.outlet_upper = 4;
  uint16_t lo = 0, hi = 0;
  // Sensor ID 1 answers the outlet thresholds (3, 4), not the inlet ones.
  kavmod_get_temp_threshold_values(1, &info, &lo, &hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 4);
  // ID 2 answers fixed values, 107 and 117, independent of info. Any other ID gives 0 and 0 with
  // an error trace.
  kavmod_get_temp_threshold_values(2, &info, &lo, &hi);
  EXPECT_EQ(lo, 107);
  EXPECT_EQ(hi, 117);
  kavmod_get_temp_threshold_values(4, &info, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "No sensor of ID 4"));
  uint8_t index = 9;
  // Card type 0xC7E uses register index 1 and 0xC7A index 0. The second call proves the 1 from the
  // first is overwritten.
  kavmod_get_temp_reg_index(0xC7E, 0, &index);
  EXPECT_EQ(index, 1);
  kavmod_get_temp_reg_index(0xC7A, 0, &index);
  EXPECT_EQ(index, 0);

  uint8_t two[2] = {7, 0};
  // The line-card call writes only the address byte, while the supervisor call also sets the bus,
  // to 19.
  kavmod_get_lc_hotswap_i2c_addr(two);
  EXPECT_EQ(two[0], 7);  // the bus is the caller's
  EXPECT_EQ(two[1], 0x10);
  kavmod_get_sup_hotswap_i2c_addr(two);
  EXPECT_EQ(two[0], 19);
  uint8_t volt[3] = {};
  // The array is laid out as bus, address, channel count, so [0] is bus 18 and [2] is 16 channels.
  kavmod_get_sup_volt_i2c_addr(volt);
  EXPECT_EQ(volt[0], 18);
  EXPECT_EQ(volt[2], 16);
  kavmod_sensor_info sup{};
  kavmod_get_sup_temp_i2c_addr(&sup);
  EXPECT_EQ(sup.outlet_upper, 73);
  EXPECT_EQ(sup.volt_bus, 0);  // only the temperature fields
  kavmod_get_sup_volt_i2c_addr(nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NULL device pointer sup temparature failed"));
  EXPECT_EQ(shut_sensor_name[0], 0);
}

// adapter(n, bus) and client_files(n) set up adapters 2 to 5 on buses 18, 19, 14 and 13. Removal
// writes each sensor's address to the delete_device file of its bus's adapter. An outlet whose
// address equals the inlet's is skipped, and a volt1 bus without an adapter fails with 22 without
// changing the result.
TEST_F(Sensors, RemovalDeletesEachClientOnce) {
  adapter(2, 18);
  adapter(3, 19);
  adapter(4, 14);
  adapter(5, 13);
  for (int n = 2; n <= 5; ++n) client_files(n);
  kavmod_sensor_info info{};
  info.volt_bus = 18;
  info.volt_addr = 0x74;
  info.volt_channels = 16;
  info.hotswap_bus = 19;
  info.hotswap_addr = 0x10;
  info.inlet_bus = 14;
  info.inlet_addr = 0x18;
  info.outlet_bus = 13;
  info.outlet_addr = 0x18;  // same address as the inlet: one client
  EXPECT_EQ(kavmod_remove_sensors(&info), 0);
  EXPECT_EQ(client_text(2, "delete_device"), "0x74");
  EXPECT_EQ(client_text(3, "delete_device"), "0x10");
  EXPECT_EQ(client_text(4, "delete_device"), "0x18");
  EXPECT_EQ(client_text(5, "delete_device"), "");

  info.outlet_addr = 0x4C;
  info.volt1_channels = 8;
  info.volt1_bus = 77;  // no adapter
  info.volt1_addr = 0x5E;
  EXPECT_EQ(kavmod_remove_sensors(&info), 0);
  // The address is written in lower-case hex.
  EXPECT_EQ(client_text(5, "delete_device"), "0x4c");
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Voltage-1 Sensor removal failed status: 22"));

  info.inlet_bus = 77;
  info.outlet_bus = 14;
  EXPECT_EQ(kavmod_remove_sensors(&info), 0);  // the outlet's status when it ran
  info.outlet_addr = info.inlet_addr;
  // With the outlet skipped, the result is the inlet's failure, 22. A null info returns 19.
  EXPECT_EQ(kavmod_remove_sensors(&info), 22);
  EXPECT_EQ(kavmod_remove_sensors(nullptr), 19);
}

}  // namespace

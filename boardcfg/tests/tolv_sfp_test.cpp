// Pluggable-module signals of front-panel ports: every generated field
// accessor reads its own descriptor, inline or linked, whatever its access
// type; whole descriptors and their parameters.

#include "board_fixture.h"

namespace tolv_sfp_test {

// The board under test has a two-port table. Reads go to its port 2, the second record, because
// port numbers start at 1 and port 0 is rejected.
constexpr u16 kBoard = 0x125;
// This record claims two ports but is given no port table, so every per-port read on it must
// answer the row's invalid value.
constexpr u16 kNoTable = 0x126;
// No record is added under this id, so every reader takes its missing-record path.
constexpr u16 kUnknown = 0x1234;

// Signal s holds 0x10 * (s + 1) + k in its fields, its linked descriptor 0x80 more.
device_access_desc signal_desc(u8 s, u32 type, u8 extra) {
  // Zeroing first leaves every field not set below at 0, including next and the PHY offset. A
  // linked read therefore only reaches a descriptor that SetUp chains in.
  device_access_desc d;
  std::memset(&d, 0, sizeof d);
  // For example, s 3 with extra 0 gives base 0x40: id 0x40, address 0x41, I2C bus 0x43, channel
  // 0x44, I2C address 0x145, expander bus 0x46, control 0x1040 and direction 0x2040. Each field
  // gets its own offset, so an accessor that reads the wrong field fails its row.
  u8 base = static_cast<u8>(0x10 * (s + 1) + extra);
  d.access_type = type;
  d.device_ctrl = 0x1000u + base;
  d.device_id = base;
  d.device_address = base + 1;
  d.is_i2c_device_mux = base + 2;
  d.i2c_bus = base + 3;
  d.i2c_channel = base + 4;
  // The I2C address is wider than a byte. The eeprom check at the end of the first test shows the
  // reader answering 0x50 for a stored 0x150.
  d.i2c_addr = static_cast<u16>(0x100 + base + 5);
  d.ioexp_bus = base + 6;
  d.gpio_direction = 0x2000u + base;
  return d;
}

class SfpSignals : public BoardTest {
 protected:
  // SetUp stops before install(), so each test can edit descriptors first, as the PHY offset test
  // does.
  void SetUp() override {
    bsp_board_config& b = add_board(kBoard, 2);
    // ports[1] is what the readers call port 2.
    port_ = &b.ports[1];
    for (u8 s = 0; s < 8; ++s) {
      // Signals 0 to 2 (detection, eeprom and dom in the row table) get I2C descriptors and 3 to 7
      // (power_on, tx_enable, rx_los, tx_fault, reset) get GPIO ones, matching the accessor groups
      // below.
      u32 type = s < 3 ? BSP_ACCESS_I2C : BSP_ACCESS_GPIO;
      // kSfpSignals holds pointers to members of bsp_port_config, so the signal index picks the
      // descriptor field itself.
      port_->*kSfpSignals[s] = signal_desc(s, type, 0);
      // The linked copy uses extra 0x80, so its fields differ from the inline ones. An accessor
      // that follows next when it should not, or fails to follow it, reads a different value.
      linked_[s] = signal_desc(s, type, 0x80);
      (port_->*kSfpSignals[s]).next = &linked_[s];
    }
    // Only num_ports is set; no port table stands behind it.
    add_board(kNoTable).num_ports = 2;
  }
  // This points into the board record, which the tests modify after install() and then read again.
  bsp_port_config* port_;
  // The inline descriptors' next pointers point here, so the fixture must keep the array alive for
  // as long as the board record is read.
  device_access_desc linked_[8];
};

using SfpFn = u32 (*)(u32, u32, u32);

TEST_F(SfpSignals, EveryFieldAccessorReadsItsOwnDescriptor) {
  install();
  using namespace desc_field;
  // Each row gives a name, the accessor, the signal it must read, the field extractor for the
  // expected value and the value for a rejected read. That value is 255 for most fields, 15 for
  // control, and 0 for the mux flag and the direction.
  SignalRow<SfpFn> rows[] = {
      {"det type", tolv_config_get_sfp_detection_device_access_type, 0, type, 255},
      {"det ctrl", tolv_config_get_sfp_detection_device_ctrl, 0, ctrl, 15},
      {"det id", tolv_config_get_sfp_detection_device_id, 0, id, 255},
      {"det address", tolv_config_get_sfp_detection_device_address, 0, address, 255},
      {"det mux", tolv_config_get_sfp_detection_is_i2c_device_mux, 0, mux, 0},
      {"det ioexp bus", tolv_config_get_sfp_detection_ioexp_bus, 0, ioexp_bus, 255},
      // The detection descriptor here is an I2C one: the GPIO port is byte 12 all the same.
      {"det port", tolv_config_get_sfp_detection_gpio_port, 0, byte12, 255},
      {"det channel", tolv_config_get_sfp_detection_ioexp_channel, 0, byte13, 255},
      {"det direction", tolv_config_get_sfp_detection_gpio_direction, 0, direction, 0},
#define MEMORY_ROWS(sig, n)                                                     \
  {#sig " type", tolv_config_get_sfp_##sig##_device_access_type, n, type, 255}, \
      {#sig " ctrl", tolv_config_get_sfp_##sig##_device_ctrl, n, ctrl, 15},     \
      {#sig " id", tolv_config_get_sfp_##sig##_device_id, n, id, 255},          \
      {#sig " mux", tolv_config_get_sfp_##sig##_is_i2c_device_mux, n, mux, 0},  \
      {#sig " bus", tolv_config_get_sfp_##sig##_i2c_bus, n, byte12, 255},       \
      {#sig " addr", tolv_config_get_sfp_##sig##_i2c_addr, n, i2c_addr, 255},   \
      {#sig " channel", tolv_config_get_sfp_##sig##_i2c_channel, n, byte13, 255}
      MEMORY_ROWS(eeprom, 1),
      MEMORY_ROWS(dom, 2),
#undef MEMORY_ROWS
#define GPIO_ROWS(sig, n)                                                             \
  {#sig " type", tolv_config_get_sfp_##sig##_device_access_type, n, type, 255},       \
      {#sig " address", tolv_config_get_sfp_##sig##_device_address, n, address, 255}, \
      {#sig " id", tolv_config_get_sfp_##sig##_device_id, n, id, 255},                \
      {#sig " port", tolv_config_get_sfp_##sig##_gpio_port, n, byte12, 255},          \
      {#sig " channel", tolv_config_get_sfp_##sig##_ioexp_channel, n, byte13, 255},   \
      {#sig " direction", tolv_config_get_sfp_##sig##_gpio_direction, n, direction, 0}
      GPIO_ROWS(power_on, 3),
      {"power_on ioexp bus", tolv_config_get_sfp_power_on_ioexp_bus, 3, ioexp_bus, 255},
      GPIO_ROWS(tx_enable, 4),
      GPIO_ROWS(rx_los, 5),
      GPIO_ROWS(tx_fault, 6),
      GPIO_ROWS(reset, 7),
      {"reset ioexp bus", tolv_config_get_sfp_reset_ioexp_bus, 7, ioexp_bus, 255},
#undef GPIO_ROWS
  };
  // There are 9 detection rows, 7 each for eeprom and dom, 6 each for the five GPIO signals and 2
  // extra expander-bus rows: 9 + 14 + 30 + 2 = 55. A row lost in a macro edit stops the test here.
  ASSERT_EQ(std::size(rows), 55u);
  for (const auto& r : rows) {
    // The third argument picks the descriptor: 0 reads the inline one, 1 the one reached through
    // next.
    EXPECT_EQ(r.read(kBoard, 2, 0), r.field(port_->*kSfpSignals[r.signal])) << r.name;
    EXPECT_EQ(r.read(kBoard, 2, 1), r.field(linked_[r.signal])) << r.name << " linked";
    // Port 3 is past the two ports, port 0 is below the first, kNoTable has no port table and
    // kUnknown has no record. Each must give the row's invalid value.
    EXPECT_EQ(r.read(kBoard, 3, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kNoTable, 1, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown, 1, 0), r.invalid) << r.name;
  }
  // A linked read without a linked descriptor answers the invalid value.
  port_->sfp_tx_fault.next = nullptr;
  // Only the linked read loses its target.
  EXPECT_EQ(tolv_config_get_sfp_tx_fault_gpio_port(kBoard, 2, 1), 255u);
  // The inline read still works. tx_fault is signal 6 with base 0x70, and the GPIO port shares
  // byte 12 with the I2C bus, so it reads 0x70 + 3 = 0x73.
  EXPECT_EQ(tolv_config_get_sfp_tx_fault_gpio_port(kBoard, 2, 0), 0x73u);
  // This is changed after install() and the reader still sees it, so the readers work on the
  // record in place.
  port_->sfp_eeprom.i2c_addr = 0x150;
  EXPECT_EQ(tolv_config_get_sfp_eeprom_i2c_addr(kBoard, 2, 0), 0x50u);
}

// The PHY offset is answered only when the descriptor actually read has PHY access. The inline and
// linked descriptors of one signal are judged separately.
TEST_F(SfpSignals, PhyAddressOffsetOnlyForMemoriesReadThroughThePhy) {
  port_->sfp_eeprom.access_type = BSP_ACCESS_PHY;
  port_->sfp_eeprom.phy_addr_offset = 0x0A;
  linked_[1].access_type = BSP_ACCESS_I2C;  // the type is that of the descriptor read
  linked_[2].access_type = BSP_ACCESS_PHY;
  linked_[2].phy_addr_offset = 0x0C;
  install();
  EXPECT_EQ(tolv_config_get_sfp_eeprom_phy_addr_offset(kBoard, 2, 0), 0x0Au);
  // The eeprom's linked descriptor is I2C, so this read answers 255 even though the inline one is
  // PHY. Dom is the mirror case: I2C inline, PHY linked.
  EXPECT_EQ(tolv_config_get_sfp_eeprom_phy_addr_offset(kBoard, 2, 1), 255u);
  EXPECT_EQ(tolv_config_get_sfp_dom_phy_addr_offset(kBoard, 2, 0), 255u);
  EXPECT_EQ(tolv_config_get_sfp_dom_phy_addr_offset(kBoard, 2, 1), 0x0Cu);
  // Without the link, the linked dom read has no descriptor and answers 255.
  port_->sfp_dom.next = nullptr;
  EXPECT_EQ(tolv_config_get_sfp_dom_phy_addr_offset(kBoard, 2, 1), 255u);
  EXPECT_EQ(tolv_config_get_sfp_eeprom_phy_addr_offset(kBoard, 3, 0), 255u);
  EXPECT_EQ(tolv_config_get_sfp_eeprom_phy_addr_offset(kUnknown, 1, 0), 255u);
}

// This accessor indexes only the detection signal and the five GPIO signals, skipping eeprom and
// dom. It answers a pointer into the record, not a copy.
TEST_F(SfpSignals, WholeDescriptorsAndTheirParameters) {
  install();
  // Index i maps to signal by_index[i]: 0 is detection and 1 to 5 are power_on through reset.
  const int by_index[] = {0, 3, 4, 5, 6, 7};
  for (u32 i = 0; i < 6; ++i)
    EXPECT_EQ(tolv_config_get_sfp_dev_access(kBoard, 2, i), &(port_->*kSfpSignals[by_index[i]])) << i;
  // Index 6 is past the six reachable descriptors.
  EXPECT_EQ(tolv_config_get_sfp_dev_access(kBoard, 2, 6), nullptr);
  EXPECT_EQ(tolv_config_get_sfp_dev_access(kBoard, 3, 0), nullptr);
  EXPECT_EQ(tolv_config_get_sfp_dev_access(kNoTable, 1, 0), nullptr);

  // Base 0x20 gives bus 0x23, channel 0x24 and address 0x100 + 0x20 + 5 = 0x125. These are checked
  // below together with the mux values set by hand.
  device_access_desc i2c = signal_desc(1, BSP_ACCESS_I2C, 0);
  i2c.mux = 1;
  i2c.mux_channel = 6;
  i2c.mux_addr = 0x1E0;
  u8 bus = 0, channel = 0, mux = 0, mux_channel = 0;
  u16 addr = 0, mux_addr = 0;
  // The call answers 1 only for an I2C descriptor with every out-pointer given.
  EXPECT_EQ(
      tolv_config_get_device_access_i2c_params(&i2c, &bus, &channel, &addr, &mux, &mux_channel, &mux_addr),
      1u);
  EXPECT_EQ(bus, 0x23);
  EXPECT_EQ(channel, 0x24);
  EXPECT_EQ(addr, 0x125);
  EXPECT_EQ(mux, 1);
  EXPECT_EQ(mux_channel, 6);
  EXPECT_EQ(mux_addr, 0x1E0);

  // Base 0x40. The GPIO port and expander channel are read from the bytes that hold the I2C bus
  // and channel, so they come out as 0x43 and 0x44.
  device_access_desc gpio = signal_desc(3, BSP_ACCESS_GPIO, 0);
  gpio.gpio_data = 0xDA7A;
  // Only the low byte reaches the u8 ctrl out-parameter, so 0x1F2 reads as 0xF2.
  gpio.device_ctrl = 0x1F2;
  u8 port = 0, ioexp_channel = 0, ioexp_bus = 0, id = 0, address = 0, ctrl = 0;
  u32 direction = 0, data = 0;
  // Each kind of parameters is only read from its own kind of descriptor.
  bus = channel = 0;
  // bus and channel were just cleared, so the sum check after this rejected call proves that
  // nothing was written.
  EXPECT_EQ(
      tolv_config_get_device_access_i2c_params(&gpio, &bus, &channel, &addr, &mux, &mux_channel, &mux_addr),
      0u);
  EXPECT_EQ(bus + channel, 0);
  EXPECT_EQ(
      tolv_config_get_device_access_gpio_params(&i2c, &port, &ioexp_channel, &ioexp_bus, &id, &address,
                                                &direction, &data, &mux, &mux_channel, &mux_addr, &ctrl),
      0u);
  // port still holds its initial 0, so the rejected GPIO call wrote nothing.
  EXPECT_EQ(port, 0);
  EXPECT_EQ(
      tolv_config_get_device_access_gpio_params(&gpio, &port, &ioexp_channel, &ioexp_bus, &id, &address,
                                                &direction, &data, &mux, &mux_channel, &mux_addr, &ctrl),
      1u);
  EXPECT_EQ(port, 0x43);
  EXPECT_EQ(ioexp_channel, 0x44);
  EXPECT_EQ(ioexp_bus, 0x46);
  EXPECT_EQ(id, 0x40);
  EXPECT_EQ(address, 0x41);
  EXPECT_EQ(direction, 0x2040u);
  EXPECT_EQ(data, 0xDA7Au);
  EXPECT_EQ(ctrl, 0xF2);
  // A null descriptor and a null out-pointer both make the call answer 0.
  EXPECT_EQ(
      tolv_config_get_device_access_i2c_params(nullptr, &bus, &channel, &addr, &mux, &mux_channel, &mux_addr),
      0u);
  EXPECT_EQ(
      tolv_config_get_device_access_i2c_params(&i2c, nullptr, &channel, &addr, &mux, &mux_channel, &mux_addr),
      0u);
}

// The reset table answers the GPIO port only for an entry with GPIO access. The pre-power-on delay
// is a board-wide value that answers 0 for an unknown board, not 255.
TEST_F(SfpSignals, PrePowerOnDelayAndResetGpios) {
  static bsp_reset_object resets[2];
  // Static storage keeps its contents between runs of this test, so memset clears it each time.
  std::memset(resets, 0, sizeof resets);
  resets[0].desc.access_type = BSP_ACCESS_GPIO;
  resets[0].desc.gpio_port = 12;
  resets[1].desc.access_type = BSP_ACCESS_I2C;
  resets[1].desc.gpio_port = 13;
  install();
  bsp_board_config* b = tolv_config_lookup_board(kBoard);
  // This is set after install(), and the reader sees the new value.
  b->sfp_pre_power_on_delay = 250;
  EXPECT_EQ(tolv_config_get_sfp_pre_power_on_delay(kBoard), 250u);
  EXPECT_EQ(tolv_config_get_sfp_pre_power_on_delay(kUnknown), 0u);
  // reset_objects is still null at this point.
  EXPECT_EQ(tolv_config_get_reset_gpio(kBoard, 0), 255u);  // no table yet
  b->reset_objects = resets;
  EXPECT_EQ(tolv_config_get_reset_gpio(kBoard, 0), 12u);
  // Entry 1 has I2C access, so its port 13 is not handed out.
  EXPECT_EQ(tolv_config_get_reset_gpio(kBoard, 1), 255u);
  tolv_config_lookup_board(kNoTable)->reset_objects = resets;
  // The same table attached to kNoTable still answers 255.
  EXPECT_EQ(tolv_config_get_reset_gpio(kNoTable, 0), 255u);
  EXPECT_EQ(tolv_config_get_reset_gpio(kUnknown, 0), 255u);
}

}  // namespace tolv_sfp_test

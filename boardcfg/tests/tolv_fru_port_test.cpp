// Ports of uplink modules: every generated accessor reads its own field of
// the module port addressed by slot, type and port index, and answers its
// invalid value at every edge.

#include "board_fixture.h"

namespace tolv_fru_port_test {

// Ordinary board that every check reads through, except the unknown-board and pembrik checks.
constexpr u16 kBoard = 0x125;
// Registered with the same slot as kBoard. Only the MAC index accessor is checked on it, and there
// it is expected to answer the ASIC port number (49) instead of nif_mac_idx (21).
constexpr u16 kPembrik = 1;
// Never registered, so every accessor must fall back to its invalid value for it.
constexpr u16 kUnknown = 0x1234;

// Board kBoard (and the pembrik board 1): FRU slot 0 holds one module type,
// FRU id 8, with two ports. Port index 1 carries the values under test.
class ModulePorts : public BoardTest {
 protected:
  // Both boards get the same slot_, type_ and ports_, so a value written through port() is seen
  // from either board id. The memsets leave every unset field 0. Each test writes its fields
  // before install(), and some change fields afterwards and expect the accessors to see the
  // change. add_board is given 4, the count the LED checks treat as front-panel ports 1..4.
  void SetUp() override {
    ports_ = new_ports(2);
    std::memset(&type_, 0, sizeof type_);
    type_.fru_id = 8;
    type_.num_ports = 2;
    type_.ports = ports_;
    std::memset(&slot_, 0, sizeof slot_);
    slot_.num_fru_types = 1;
    slot_.fru_types = &type_;
    for (u16 id : {kBoard, kPembrik}) {
      bsp_board_config& b = add_board(id, 4);
      b.num_fru_module_slots = 1;
      b.fru_module_slots = &slot_;
    }
  }
  // Port index 1 is the one the tests fill. Index 2 equals num_ports, so it is the first
  // out-of-range index, and index 0 stays zero unless a test sets it.
  bsp_port_config& port() { return ports_[1]; }

  // Array of two ports from new_ports, reached through the type entry and through it from both
  // boards.
  bsp_port_config* ports_;
  // The single module type of slot 0, fru id 8. The LED and EEE lookups address it by that id
  // rather than by type index.
  bsp_fru_type_config type_;
  // The only FRU module slot of each board, so slot index 1 is already out of range.
  bsp_fru_module_config slot_;
};

using PortFn = u32 (*)(u32, u32, u32, u32);

// Port 1 gets a distinct value in each field under test. Each accessor must return that value, and
// must return its own failure value when any addressing argument is out of range.
TEST_F(ModulePorts, PortEntryValuesAndTheirInvalidValues) {
  // Static so its address stays valid. The serdes-table accessor is checked by pointer identity,
  // not by contents.
  static const u8 kSerdes[4] = {};
  bsp_port_config& p = port();
  p.lpn = 50;
  p.mode = 0x10A;
  p.speed = 8;
  p.pluggable = 3;
  p.hidden = 1;
  p.gig_only = 1;
  p.asic_num = 1;
  p.asic_port_num = 49;
  p.nif_mac_idx = 21;
  p.serdes_idx = 13;
  // Only the low byte is expected back: 0x1F7 reads as 0xF7, and led_access_type 0x302 below reads
  // as 2.
  p.nif_serdes_index = 0x1F7;
  p.context_id = 5;
  p.led_access_type = 0x302;
  p.txempha_grp = 6;
  p.interrupt.gpio_port = 9;
  p.serdes_reg_tbl = kSerdes;
  install();

  // Each row names an accessor, the value it must return for port 1, and the value it must return
  // on any lookup failure. The failure value is 255 for most, 0 for the flag-like fields and tx
  // emphasis, and 0xFFFF for speed. Both asic-port accessors are expected to return asic_port_num.
  AccessorRow<PortFn> rows[] = {
      {"lpn", tolv_config_get_frumod_port_lpn, 50, 255},
      {"mode", tolv_config_get_frumod_port_mode, 0x10A, 255},
      {"speed", tolv_config_frumod_get_port_speed, 8, 0xFFFF},
      {"pluggable", tolv_config_frumod_is_port_pluggable, 3, 0},
      {"hidden", tolv_config_frumod_is_port_hidden, 1, 0},
      {"gig only", tolv_config_frumod_is_port_gig_only, 1, 0},
      {"asic", tolv_config_frumod_get_port_asic_num, 1, 255},
      {"asic port num", tolv_config_frumod_get_port_asic_port_num, 49, 255},
      {"asic port", tolv_config_frumod_get_port_asic_port, 49, 255},
      {"mac", tolv_config_get_fru_port_nif_mac_idx, 21, 255},
      {"serdes", tolv_config_get_fru_port_serdes_idx, 13, 255},
      {"nif serdes", tolv_config_frumod_get_nif_pd_serdes_idx, 0xF7, 255},
      {"context", tolv_config_frumod_get_context_id, 5, 255},
      {"led", tolv_config_get_frumod_port_led_access_type, 2, 255},
      {"txemphasis", tolv_config_frumod_get_port_txemphasis_grp, 6, 0},
      {"interrupt gpio", tolv_config_frumod_get_interrupt_gpio, 9, 255},
  };
  // Arguments are board, slot index, type index and port index. Each failing call either moves
  // exactly one of them one step past its range (port 2 of 2, type 1 of 1, slot 1 of 1) or swaps
  // in the unknown board.
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard, 0, 0, 1), r.value) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 0, 2), r.invalid) << r.name << ": port index at num_ports";
    EXPECT_EQ(r.read(kBoard, 0, 1, 1), r.invalid) << r.name << ": type index";
    EXPECT_EQ(r.read(kBoard, 1, 0, 1), r.invalid) << r.name << ": slot";
    EXPECT_EQ(r.read(kUnknown, 0, 0, 1), r.invalid) << r.name;
  }
  // Pembrik boards number module MACs by ASIC port.
  EXPECT_EQ(tolv_config_get_fru_port_nif_mac_idx(kPembrik, 0, 0, 1), 49u);
  // The serdes table pointer comes back as the same static array for port 1 and as nullptr for the
  // out-of-range port.
  EXPECT_EQ(tolv_config_get_fru_port_serdes_reg_tbl(kBoard, 0, 0, 1), kSerdes);
  EXPECT_EQ(tolv_config_get_fru_port_serdes_reg_tbl(kBoard, 0, 0, 2), nullptr);

  // With the type's port array gone, port index 0 still yields 255 although it is below num_ports,
  // so the pointer is checked as well as the count. This runs after install() and relies on the
  // lookups reading the live type_.
  type_.ports = nullptr;
  EXPECT_EQ(tolv_config_get_frumod_port_lpn(kBoard, 0, 0, 0), 255u);
}

// Each of port 1's three PHY slots is filled with values that encode both slot and field. Every
// per-slot accessor is then read for all slots, for slot index 3, and for out-of-range lookups.
TEST_F(ModulePorts, PhySlotsAreStoredZeroTwoOne) {
  // Pointers in slot order 0, 1, 2, so n in the loop is the phy slot index the accessors take as
  // their last argument.
  bsp_phy_slot_config* slots[3] = {&port().phy_slot_0, &port().phy_slot_1, &port().phy_slot_2};
  for (u8 n = 0; n < 3; ++n) {
    bsp_phy_slot_config& s = *slots[n];
    // Gives base 0x10, 0x20 and 0x30 for slots 0..2, and a per-field offset makes every value
    // unique. For example, phy_port_num of slot 1 is 0x20 + 9 = 0x29. The largest value, 0x30 +
    // 15, still fits in u8.
    u8 base = static_cast<u8>(0x10 * (n + 1));
    s.phy_supported = base;
    s.device_power_ctrl = base + 1u;
    s.phy_driver_group_type = base + 2u;
    s.phy_driver_index = base + 3;
    s.xover_required = base + 4;
    s.polarity_change_required = base + 5;
    s.ucode_required = base + 6;
    s.phy_channels = base + 7;
    s.phy_group = base + 8;
    s.phy_port_num = base + 9;
    s.phy_workaround_actions = base + 10u;
    s.direct_drive = base + 11;
    s.phy_serdes_index = base + 12u;
    s.phy_serdes_mode_index = base + 13u;
    // All three slots start as I2C. Slot 2 is switched to MDIO after the loop, so the typed
    // accessors can be checked on one slot of each kind.
    s.phy_access.access_type = BSP_ACCESS_I2C;
    s.phy_access.device_ctrl = base + 14u;
    s.phy_access.device_id = base + 15;
    s.phy_access.i2c_bus = base;
    s.phy_access.i2c_channel = base + 1;
    // The high byte is set so that the expected 0x12 for slot 0 shows only the low byte is
    // returned. mux_addr works the same way: 0x215 reads as 0x15.
    s.phy_access.i2c_addr = static_cast<u16>(0x100 + base + 2);
    s.phy_access.mux = base + 3;
    s.phy_access.mux_channel = base + 4;
    s.phy_access.mux_addr = static_cast<u16>(0x200 + base + 5);
  }
  // Slot 2 keeps the bytes written as i2c_bus and i2c_channel (0x30, 0x31). The typed table
  // expects exactly those back as the MDIO port and clause, and expects 0x1F1 back as 0xF1.
  port().phy_slot_2.phy_access.access_type = BSP_ACCESS_MDIO;
  port().phy_slot_2.phy_access.mdio_address = 0x1F1;
  port().phy_slot_2.phy_access.mdio_offset = 0x33;
  install();

  using SlotFn = u32 (*)(u32, u32, u32, u32, u32);
  // offset is the field's number in the filling loop. invalid is expected for a bad port or board,
  // and bad_slot for phy slot index 3. The two differ only for the serdes index and mode rows,
  // which fail with 0 on a bad port but 255 on a bad slot.
  struct Row {
    const char* name;
    SlotFn read;
    u32 offset;  // value = 0x10 * (slot + 1) + offset
    u32 invalid, bad_slot;
  } rows[] = {
      {"supported", tolv_config_frumod_is_port_phy_supported, 0, 255, 255},
      {"power", tolv_config_frumod_sfp_get_device_power_ctrl, 1, 255, 255},
      {"group type", tolv_config_frumod_get_phy_driver_group_type, 2, 255, 255},
      {"driver index", tolv_config_frumod_get_phy_driver_index, 3, 255, 255},
      {"xover", tolv_config_frumod_is_port_xover_required, 4, 255, 255},
      {"polarity", tolv_config_frumod_is_port_polarity_change_required, 5, 255, 255},
      {"ucode", tolv_config_frumod_is_port_ucode_required, 6, 255, 255},
      {"channels", tolv_config_frumod_get_phy_channels, 7, 255, 255},
      {"group", tolv_config_frumod_get_phy_group, 8, 255, 255},
      {"phy port", tolv_config_frumod_get_phy_port_num, 9, 255, 255},
      {"workarounds", tolv_config_frumod_get_phy_workaround_actions, 10, 15, 15},
      {"direct drive", tolv_config_frumod_is_port_phy_direct_drive, 11, 255, 255},
      {"serdes index", tolv_config_frumod_get_phy_serdes_index, 12, 0, 255},
      {"serdes mode", tolv_config_frumod_get_phy_serdes_mode_index, 13, 0, 255},
      {"access ctrl", tolv_config_frumod_get_port_phyaccess_device_ctrl, 14, 15, 15},
      {"access id", tolv_config_frumod_get_port_phyaccess_device_id, 15, 255, 255},
  };
  // For each slot the expected value is rebuilt from the same formula; for example, the driver
  // index of slot 2 is 0x30 + 3 = 0x33.
  for (const Row& r : rows) {
    for (u32 slot = 0; slot < 3; ++slot)
      EXPECT_EQ(r.read(kBoard, 0, 0, 1, slot), 0x10 * (slot + 1) + r.offset) << r.name << " slot " << slot;
    EXPECT_EQ(r.read(kBoard, 0, 0, 1, 3), r.bad_slot) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 0, 2, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown, 0, 0, 1, 0), r.invalid) << r.name;
  }

  // I2C fields need access type 4, MDIO fields type 3.
  struct Typed {
    // slot0 is the value expected from the I2C slot and slot2 the value expected from the MDIO
    // slot. Each accessor answers 255 on the slot whose access type it does not match, and the
    // access-type row reads 4 and 3.
    const char* name;
    SlotFn read;
    u32 slot0, slot2;
  } typed[] = {
      {"i2c bus", tolv_config_frumod_get_phy_i2c_bus, 0x10, 255},
      {"i2c channel", tolv_config_frumod_get_phy_i2c_channel, 0x11, 255},
      {"i2c addr", tolv_config_frumod_get_phy_i2c_addr, 0x12, 255},
      {"i2c mux", tolv_config_frumod_get_phy_i2c_is_mux, 0x13, 255},
      {"mux channel", tolv_config_frumod_get_phy_i2c_mux_channel, 0x14, 255},
      {"mux addr", tolv_config_frumod_get_phy_i2c_mux_addr, 0x15, 255},
      {"mdio port", tolv_config_frumod_get_phy_mdio_port, 255, 0x30},
      {"mdio clause", tolv_config_frumod_get_phy_mdio_clause, 255, 0x31},
      {"mdio address", tolv_config_frumod_get_phy_mdio_address, 255, 0xF1},
      {"mdio offset", tolv_config_frumod_get_phy_mdio_offset, 255, 0x33},
      {"access type", tolv_config_frumod_get_port_phyaccess_type, 4, 3},
  };
  // Phy slot index 3 is out of range for every typed accessor, whatever its type.
  for (const Typed& t : typed) {
    EXPECT_EQ(t.read(kBoard, 0, 0, 1, 0), t.slot0) << t.name;
    EXPECT_EQ(t.read(kBoard, 0, 0, 1, 2), t.slot2) << t.name;
    EXPECT_EQ(t.read(kBoard, 0, 0, 1, 3), 255u) << t.name;
  }
}

// The inline descriptor of signal s holds 0x10 * (s + 1) + k in its byte
// fields, the linked one 0x80 more.
device_access_desc signal_desc(u8 s, u32 type, u32 extra) {
  // Zeroed first so that fields this builder leaves unset, next included, read 0.
  device_access_desc d;
  std::memset(&d, 0, sizeof d);
  // For signal 1 this gives 0x20 inline and 0xA0 for its linked copy, so each returned value tells
  // which signal and which descriptor it came from.
  u8 base = static_cast<u8>(0x10 * (s + 1) + extra);
  d.access_type = type;
  d.device_ctrl = 0x1000u + base;
  d.device_id = base;
  d.device_address = base + 1;
  d.is_i2c_device_mux = base + 2;
  d.i2c_bus = base + 3;  // gpio_port for GPIO descriptors
  d.i2c_channel = base + 4;
  // The I2C address and the GPIO direction are written only for their own access type; the other
  // stays 0 from the memset.
  if (type == BSP_ACCESS_I2C) d.i2c_addr = static_cast<u16>(0x100 + base + 5);
  if (type == BSP_ACCESS_GPIO) d.gpio_direction = 0x2000u + base;
  d.mux = base + 6;
  d.mux_channel = base + 7;
  d.mux_addr = static_cast<u16>(0x300 + base);
  d.ioexp_bus = base + 8;
  return d;
}

// All eight SFP signal descriptors of port 1 are filled inline, and each is linked to a copy 0x80
// higher. Every field accessor is then checked against the descriptor it should read.
TEST_F(ModulePorts, SignalDescriptorFieldsInlineAndLinked) {
  // Static so the next pointers stored in the port stay valid. Indexes match signal numbers.
  static device_access_desc linked[8];
  const auto& signals = kSfpSignals;
  for (u8 s = 0; s < 8; ++s) {
    // Signals 1 and 2 (EEPROM and DOM, by the rows below) are I2C; the rest are GPIO.
    u32 type = (s == 1 || s == 2) ? BSP_ACCESS_I2C : BSP_ACCESS_GPIO;
    port().*signals[s] = signal_desc(s, type, 0);
    linked[s] = signal_desc(s, type, 0x80);
    (port().*signals[s]).next = &linked[s];
  }
  install();

  using SfpFn = u32 (*)(u32, u32, u32, u32, u32);
  using namespace desc_field;
  // Each row gives the accessor, the signal number it reads, the desc_field selector used to
  // compute its expected value from the descriptor, and its failure value. The mux rows fail with
  // 0 and all others with 255.
  SignalRow<SfpFn> rows[] = {
      {"det type", tolv_config_get_frumod_sfp_detection_device_access_type, 0, type, 255},
      {"det ctrl", tolv_config_get_frumod_sfp_detection_device_ctrl, 0, ctrl, 255},
      {"det id", tolv_config_get_frumod_sfp_detection_device_id, 0, id, 255},
      {"det address", tolv_config_get_frumod_sfp_detection_device_address, 0, address, 255},
      {"det mux", tolv_config_get_frumod_sfp_detection_is_i2c_device_mux, 0, mux, 0},
      {"det port", tolv_config_get_frumod_sfp_detection_gpio_port, 0, byte12, 255},
      {"det channel", tolv_config_get_frumod_sfp_detection_gpio_channel, 0, byte13, 255},
      {"det direction", tolv_config_get_frumod_sfp_detection_gpio_direction, 0, direction, 255},
      {"eeprom type", tolv_config_get_frumod_sfp_eeprom_device_access_type, 1, type, 255},
      {"eeprom ctrl", tolv_config_get_frumod_sfp_eeprom_device_ctrl, 1, ctrl, 255},
      {"eeprom id", tolv_config_get_frumod_sfp_eeprom_device_id, 1, id, 255},
      {"eeprom bus", tolv_config_get_frumod_sfp_eeprom_i2c_bus, 1, byte12, 255},
      {"eeprom channel", tolv_config_get_frumod_sfp_eeprom_i2c_channel, 1, byte13, 255},
      {"eeprom address", tolv_config_get_frumod_sfp_eeprom_i2c_device_address, 1, i2c_addr, 255},
      {"eeprom mux", tolv_config_get_frumod_sfp_eeprom_is_i2c_device_mux, 1, mux, 0},
      {"dom type", tolv_config_get_frumod_sfp_dom_device_access_type, 2, type, 255},
      {"dom ctrl", tolv_config_get_frumod_sfp_dom_device_ctrl, 2, ctrl, 255},
      {"dom id", tolv_config_get_frumod_sfp_dom_device_id, 2, id, 255},
      {"dom bus", tolv_config_get_frumod_sfp_dom_i2c_bus, 2, byte12, 255},
      {"dom channel", tolv_config_get_frumod_sfp_dom_i2c_channel, 2, byte13, 255},
      {"dom address", tolv_config_get_frumod_sfp_dom_i2c_device_address, 2, i2c_addr, 255},
      {"dom mux", tolv_config_get_frumod_sfp_dom_is_i2c_device_mux, 2, mux, 0},
#define GPIO_SIGNAL_ROWS(sig, n)                                                             \
  {#sig " type", tolv_config_get_frumod_sfp_##sig##_device_access_type, n, type, 255},       \
      {#sig " address", tolv_config_get_frumod_sfp_##sig##_device_address, n, address, 255}, \
      {#sig " port", tolv_config_get_frumod_sfp_##sig##_gpio_port, n, byte12, 255},          \
      {#sig " channel", tolv_config_get_frumod_sfp_##sig##_gpio_channel, n, byte13, 255},    \
      {#sig " direction", tolv_config_get_frumod_sfp_##sig##_gpio_direction, n, direction, 255}
      GPIO_SIGNAL_ROWS(power_on, 3),
      GPIO_SIGNAL_ROWS(tx_enable, 4),
      GPIO_SIGNAL_ROWS(rx_los, 5),
      GPIO_SIGNAL_ROWS(tx_fault, 6),
      GPIO_SIGNAL_ROWS(reset, 7),
#undef GPIO_SIGNAL_ROWS
  };
  // 22 explicit rows plus five GPIO signals of five rows each; this count check catches a row
  // dropped from the table.
  ASSERT_EQ(std::size(rows), 47u);
  for (const auto& r : rows) {
    // The fifth argument chooses the descriptor: 0 reads the inline one, 1 the one reached through
    // next.
    EXPECT_EQ(r.read(kBoard, 0, 0, 1, 0), r.field(port().*signals[r.signal])) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 0, 1, 1), r.field(linked[r.signal])) << r.name << " linked";
    EXPECT_EQ(r.read(kBoard, 0, 0, 2, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 1, 1, 0), r.invalid) << r.name;
  }

  // A descriptor without a linked one answers the invalid value when linked.
  (port().*signals[6]).next = nullptr;
  EXPECT_EQ(tolv_config_get_frumod_sfp_tx_fault_gpio_port(kBoard, 0, 0, 1, 1), 255u);
  // tx_fault is signal 6 with base 0x70, and its GPIO port is written at base + 3. Hence the
  // inline read gives 0x73, while the unlinked read above gives 255.
  EXPECT_EQ(tolv_config_get_frumod_sfp_tx_fault_gpio_port(kBoard, 0, 0, 1, 0), 0x73u);
  // The EEPROM's I2C fields need type 4 on the inline descriptor, linked or
  // not; the DOM's do not.
  port().sfp_eeprom.access_type = BSP_ACCESS_GPIO;
  // With both types now GPIO, the EEPROM's I2C bus fails both inline and linked, while its device
  // id still reads 0x20 (signal 1's base). The DOM's bus still reads 0x30 + 3 = 0x33.
  port().sfp_dom.access_type = BSP_ACCESS_GPIO;
  EXPECT_EQ(tolv_config_get_frumod_sfp_eeprom_i2c_bus(kBoard, 0, 0, 1, 0), 255u);
  EXPECT_EQ(tolv_config_get_frumod_sfp_eeprom_i2c_bus(kBoard, 0, 0, 1, 1), 255u);
  EXPECT_EQ(tolv_config_get_frumod_sfp_eeprom_device_id(kBoard, 0, 0, 1, 0), 0x20u);
  EXPECT_EQ(tolv_config_get_frumod_sfp_dom_i2c_bus(kBoard, 0, 0, 1, 0), 0x33u);
  // Device control: 15 for an unknown board, 255 for any other failure.
  EXPECT_EQ(tolv_config_get_frumod_sfp_detection_device_ctrl(kUnknown, 0, 0, 1, 0), 15u);
  // A slot index past the board's single slot is another failure, so it gets 255 rather than 15.
  // Device id on the unknown board stays 255.
  EXPECT_EQ(tolv_config_get_frumod_sfp_detection_device_ctrl(kBoard, 3, 0, 1, 0), 255u);
  EXPECT_EQ(tolv_config_get_frumod_sfp_detection_device_id(kUnknown, 0, 0, 1, 0), 255u);
}

// The last argument numbers the signals 0..5 in the order of the signals array below: detection,
// power-on, tx-enable, rx-los, tx-fault, reset. The argument before it selects inline (0) or
// linked (1).
TEST_F(ModulePorts, GpioPathOfTheNumberedSignalAndWholeDescriptors) {
  // signal_desc(9, ...) gives base 0xA0, so its ioexp_bus of 0xA8 cannot be confused with any
  // inline descriptor's.
  static device_access_desc linked = signal_desc(9, BSP_ACCESS_GPIO, 0);
  device_access_desc bsp_port_config::*signals[6] = {
      &bsp_port_config::sfp_detection, &bsp_port_config::sfp_power_on, &bsp_port_config::sfp_tx_enable,
      &bsp_port_config::sfp_rx_los,    &bsp_port_config::sfp_tx_fault, &bsp_port_config::sfp_reset};
  // Signal 4 is made I2C, yet the loop below expects its path fields just like the GPIO ones.
  // These accessors are therefore checked without regard to access type.
  for (u8 s = 0; s < 6; ++s)
    port().*signals[s] = signal_desc(s, s == 4 ? BSP_ACCESS_I2C : BSP_ACCESS_GPIO, 0);
  port().sfp_rx_los.next = &linked;
  // power-on's mux is set to 0 so the mux flag, returned as 0 or 1, is seen in both states.
  port().sfp_power_on.mux = 0;
  install();

  // Signals 0..4 only; signal 5 has no path accessors and is checked separately below.
  for (u32 s = 0; s < 5; ++s) {
    const device_access_desc& d = port().*signals[s];
    EXPECT_EQ(tolv_config_get_frumod_ioexp_bus(kBoard, 0, 0, 1, 0, s), d.ioexp_bus) << s;
    EXPECT_EQ(tolv_config_get_frumod_gpio_mux(kBoard, 0, 0, 1, 0, s), d.mux != 0) << s;
    EXPECT_EQ(tolv_config_get_frumod_gpio_mux_channel(kBoard, 0, 0, 1, 0, s), d.mux_channel) << s;
    EXPECT_EQ(tolv_config_get_frumod_gpio_mux_devaddr(kBoard, 0, 0, 1, 0, s), d.mux_addr) << s;
  }
  EXPECT_EQ(tolv_config_get_frumod_gpio_mux(kBoard, 0, 0, 1, 0, 1), 0u);
  // rx-los (3) is the only linked signal. A linked read of it gives the linked descriptor's bus,
  // and a linked read of tx-enable (2) fails.
  EXPECT_EQ(tolv_config_get_frumod_ioexp_bus(kBoard, 0, 0, 1, 1, 3), linked.ioexp_bus);
  EXPECT_EQ(tolv_config_get_frumod_ioexp_bus(kBoard, 0, 0, 1, 1, 2), 255u);
  // Signal 5 (reset) has no GPIO path accessors.
  EXPECT_EQ(tolv_config_get_frumod_ioexp_bus(kBoard, 0, 0, 1, 0, 5), 255u);
  EXPECT_EQ(tolv_config_get_frumod_gpio_mux(kBoard, 0, 0, 1, 0, 5), 0u);
  // Port index 2 is out of range for these accessors too.
  EXPECT_EQ(tolv_config_get_frumod_gpio_mux_devaddr(kBoard, 0, 0, 2, 0, 0), 255u);

  // For 0..5, dev_access returns the address of the inline descriptor in the port itself. Number 6
  // and a bad port give nullptr.
  for (u32 which = 0; which < 6; ++which)
    EXPECT_EQ(tolv_config_get_frumod_sfp_dev_access(kBoard, 0, 0, 1, which), &(port().*signals[which]))
        << which;
  EXPECT_EQ(tolv_config_get_frumod_sfp_dev_access(kBoard, 0, 0, 1, 6), nullptr);
  EXPECT_EQ(tolv_config_get_frumod_sfp_dev_access(kBoard, 0, 0, 2, 0), nullptr);
}

// Port 0 has lpn 49 and port 1 has lpn 3. The LED lookups address the module by fru id 8 instead
// of by type index.
TEST_F(ModulePorts, LookupsByPortNumber) {
  ports_[0].lpn = 49;
  ports_[0].default_led_offset = 11;
  ports_[0].led_access_type = 0;
  ports_[1].lpn = 3;
  ports_[1].default_led_offset = 12;
  ports_[1].led_access_type = 2;
  install();
  // Both index accessors map an lpn to its port index. They answer 255 for an lpn no port has, or
  // for a type index beyond the slot's one type.
  for (auto index : {tolv_config_get_frumod_port_index, tolv_config_frumod_get_port_index}) {
    EXPECT_EQ(index(kBoard, 0, 0, 3), 1u);
    EXPECT_EQ(index(kBoard, 0, 0, 49), 0u);
    EXPECT_EQ(index(kBoard, 0, 0, 50), 255u);
    EXPECT_EQ(index(kBoard, 0, 1, 3), 255u);
  }
  // Arguments are board, slot, fru id and lpn. lpn 3 is port 1, whose default_led_offset is 12;
  // fru id 9 and lpn 4 match nothing.
  EXPECT_EQ(tolv_config_frumod_get_led_offset(kBoard, 0, 8, 3), 12u);
  EXPECT_EQ(tolv_config_frumod_get_led_offset(kBoard, 0, 9, 3), 255u);
  EXPECT_EQ(tolv_config_frumod_get_led_offset(kBoard, 0, 8, 4), 255u);
  // The port must also be a front-panel port of the board (1..4 here).
  EXPECT_EQ(tolv_config_get_fru_port_led_access_type(kBoard, 3, 8), 2u);
  // These take board, lpn and fru id, with no slot. Port 1's led_access_type of 2 is expected not
  // to count as a PHY interface.
  EXPECT_EQ(tolv_config_is_fru_port_led_interface_phy(kBoard, 3, 8), 0u);
  // lpn 49 belongs to port 0 but lies outside the front-panel range, so both accessors answer
  // their failure values.
  EXPECT_EQ(tolv_config_get_fru_port_led_access_type(kBoard, 49, 8), 255u);
  EXPECT_EQ(tolv_config_is_fru_port_led_interface_phy(kBoard, 49, 8), 0u);
  ports_[0].lpn = 4;
  // Renumbering port 0 to front-panel lpn 4 after install makes it visible. Its led_access_type of
  // 0 is expected to count as a PHY interface.
  EXPECT_EQ(tolv_config_is_fru_port_led_interface_phy(kBoard, 4, 8), 1u);
  EXPECT_EQ(tolv_config_get_fru_port_led_access_type(kBoard, 4, 9), 255u);
  EXPECT_EQ(tolv_config_is_fru_port_led_interface_phy(kUnknown, 4, 8), 0u);
}

// Each group initializer lists its type first and its driver pointer last. The type in a port's
// phy slot 0 picks which groups apply to that port.
TEST_F(ModulePorts, DriverFactsFromTheBoardsPhyDriverGroups) {
  bsp_phy_driver_config drivers[3];
  std::memset(drivers, 0, sizeof drivers);
  drivers[0].static_ipg = 7;
  drivers[0].eee_capable = 1;
  drivers[1].static_ipg = 9;
  drivers[1].eee_capable = 0;
  drivers[2].static_ipg = 11;
  // Type 3 appears in groups 0, 2 and 3 (driver 0, driver 1, and no driver). Type 4 appears only
  // in group 1 (driver 2).
  bsp_phy_driver_group groups[4] = {
      {3, 1, {}, &drivers[0]}, {4, 1, {}, &drivers[2]}, {3, 1, {}, &drivers[1]}, {3, 0, {}, nullptr}};
  ports_[0].phy_slot_0.phy_driver_group_type = 3;
  ports_[1].phy_slot_0.phy_driver_group_type = 3;
  // A nonzero static_ipg on the port itself is expected to win over any group.
  ports_[1].static_ipg = 5;
  install();
  // Groups are attached after install() through the live board config. groups is a stack array, so
  // it is valid only inside this test.
  bsp_board_config* b = tolv_config_lookup_board(kBoard);
  b->num_phy_driver_groups = 4;
  b->phy_driver_groups = groups;

  EXPECT_EQ(tolv_config_get_fru_port_static_ipg(kBoard, 0, 0, 1), 5u);  // its own
  // The last group of the type that lists a driver.
  EXPECT_EQ(tolv_config_get_fru_port_static_ipg(kBoard, 0, 0, 0), 9u);
  ports_[0].phy_slot_0.phy_driver_group_type = 4;
  EXPECT_EQ(tolv_config_get_fru_port_static_ipg(kBoard, 0, 0, 0), 11u);
  ports_[0].phy_slot_0.phy_driver_group_type = 5;
  // No group of type 5 exists, so the answer is 0.
  EXPECT_EQ(tolv_config_get_fru_port_static_ipg(kBoard, 0, 0, 0), 0u);
  ports_[0].phy_slot_0.phy_driver_group_type = 3;
  EXPECT_EQ(tolv_config_get_fru_port_static_ipg(kBoard, 0, 0, 2), 0u);

  // EEE capability of the first group of the type.
  EXPECT_EQ(tolv_config_is_fru_eee_cap(kBoard, 0, 8, 0), 1u);
  // Arguments here are board, slot, fru id and port index. Module 8's port 0 is type 3, and group
  // 0's driver 0 is EEE capable. Fru id 9 and port 2 give 0.
  EXPECT_EQ(tolv_config_is_fru_eee_cap(kBoard, 0, 9, 0), 0u);
  EXPECT_EQ(tolv_config_is_fru_eee_cap(kBoard, 0, 8, 2), 0u);
  groups[0].drivers = nullptr;
  // Clearing group 0's driver pointer turns the answer to 0.
  EXPECT_EQ(tolv_config_is_fru_eee_cap(kBoard, 0, 8, 0), 0u);

  b->num_phy_driver_groups = 0;
  // Zero groups, and a null group array with a nonzero count, both make the lookups answer 0.
  EXPECT_EQ(tolv_config_get_fru_port_static_ipg(kBoard, 0, 0, 0), 0u);
  b->num_phy_driver_groups = 4;
  b->phy_driver_groups = nullptr;
  EXPECT_EQ(tolv_config_get_fru_port_static_ipg(kBoard, 0, 0, 0), 0u);
  EXPECT_EQ(tolv_config_is_fru_eee_cap(kBoard, 0, 8, 0), 0u);
}

}  // namespace tolv_fru_port_test

// The VK 48-port board's platform blocks: environment (temperature sensing,
// three fans with their thermal curves, voltage rails, two power supplies,
// alarms, console, reset objects), LEDs, PoE on the 48 copper ports through two
// MCUs, and the ASIC resource settings.
#include "bsp_build.h"

namespace bsp {
namespace {

constexpr u8 kPoePorts = 48;
constexpr u8 kFans = 3;

// ---- Environment ---------------------------------------------------------------

const bsp_temp_sensor g_sensors[] = {{1, 0x48}, {2, 0x49}};
const bsp_temp_sensor_config g_temp = {2, {}, g_sensors};

// The ASIC's sensor reports tenths of a degree above -40.
u32 zemra_temp(u32 raw, u32 offset) { return raw / 10 - 40 + offset; }
const bsp_tvsense_config g_tvsense = {1, zemra_temp};

const bsp_hotspot_curve g_hotspot = {2,     1.0f,  1.5f,  2.0f,  85.0f, 90.0f, 95.0f, 25.0f, 45.0f,
                                     0.8f,  30.0f, 0.5f,  0.25f, 1.2f,  40.0f, 35.0f, 1.1f,  42.0f,
                                     37.0f, 1.3f,  44.0f, 39.0f, 1.4f,  46.0f, 41.0f};
// Rows cover contiguous temperature bands (-40 to 25, 25 to 35, 35 to 60), each band ending where
// the next begins.
const bsp_fan_speed_entry g_normal_speeds[] = {
    {-40, 25, 30, {}, 0, 4000}, {25, 35, 50, {}, 200, 6000}, {35, 60, 80, {}, 400, 9000}};
const bsp_fan_speed_entry g_alt_speeds[] = {{-40, 30, 40, {}, 0, 5000}, {30, 60, 90, {}, 300, 10000}};
const bsp_fan_reference_entry g_reference[] = {{30, 2}, {50, 3}, {80, 5}};
// The counts 3, 2 and 3 match the rows of the normal, alternate and reference tables in that
// order; adding a row to any of them means updating its count here.
const bsp_fan_speed_table g_speeds = {
    g_normal_speeds, g_alt_speeds, g_reference, 3, 2, 3, 0, 100, 740, 1, 0, {}};
const bsp_fan_table_config g_fan_table = {1, &g_hotspot, &g_speeds, 1, 0, 105, 0, {}};
const bsp_fan_curve_config g_fan_curve = {25, 30, 3, 2, 10, 20};
const bsp_ucsds_config g_ucsds = {4, 12};

// One presence/control pin per fan on expander 0x24, port 1, channels 0 to 2; g_fan_leds is
// indexed in parallel, so both arrays must keep kFans entries in the same fan order.
device_access_desc g_fan_pins[kFans] = {gpio_desc(0x24, 1, 0), gpio_desc(0x24, 1, 1), gpio_desc(0x24, 1, 2)};
const u32 g_fan_leds[kFans] = {21, 22, 23};
const bsp_fan_config g_fans = {kFans, {}, g_fan_pins, g_fan_leds};

// Rails reached directly on the bus get chip_info 1, rails behind an IO expander get 0: VDD_CORE
// (expander 0) gets 1, VDD_3V3 (expander 0x26) gets 0.
bsp_volt_rail_entry rail(const char* name, u8 page, u32 scaled, u32 io_expander) {
  bsp_volt_rail_entry r{};
  r.rail = {name, 1, 0x40, 5, -5, page, {}, scaled, 1, {}};
  r.attrib = 1;
  r.access_type = BSP_ACCESS_I2C;
  r.io_expander = io_expander;
  r.chip_info = io_expander ? 0 : 1;
  r.num_chip = 1;
  return r;
}
const bsp_volt_rail_entry g_rails[] = {rail("VDD_CORE", 0, 850, 0), rail("VDD_3V3", 1, 3300, 0x26)};
// The count 2 must track the number of rows in g_rails.
const bsp_volt_rail_config g_volt_rails = {2, {}, g_rails};

// Two power supplies: identity EEPROMs and PMBus on bus 5 behind a multiplexer.
device_access_desc fep(u8 instance, u16 addr, u8 channel) {
  // All supply devices sit on I2C bus 5; the instance is the supply number (1 or 2, 0 for devices
  // both supplies share) and the channel selects the multiplexer leg.
  device_access_desc d = i2c_desc(5, addr);
  d.instance = instance;
  d.i2c_channel = channel;
  return d;
}
const device_access_desc g_fep_eeprom[] = {fep(1, 0x50, 1), fep(2, 0x51, 2)};
const device_access_desc g_fep_pmbus[] = {fep(1, 0x58, 1), fep(2, 0x59, 2)};
const device_access_desc g_fep_signal[] = {fep(0, 0x27, 3)};
const device_access_desc g_fep_mux[] = {fep(0, 0x70, 0)};
const device_access_desc g_fep_loadshed[] = {fep(0, 0x28, 4)};
// The second figure is both supplies together: 2 x 715 = 1430.
const bsp_fep_wattage g_fep_watts = {715, 1430, {}};
// Each access block's count matches its array: two EEPROMs, two PMBus devices, then one signal
// expander, one multiplexer and one load-shed device.
const bsp_fep_config g_fep = {2,
                              "",
                              &g_fep_watts,
                              {2, {}, g_fep_eeprom, 0},
                              {},
                              {2, {}, g_fep_pmbus, 0},
                              {},
                              {1, {}, g_fep_signal, 0},
                              {},
                              {1, {}, g_fep_mux, 0},
                              {},
                              {1, {}, g_fep_loadshed, 0}};
const bsp_fep_signal_pair g_fep_pairs[] = {{1, 0x10}, {2, 0x20}};
const bsp_fep_signal_config g_fep_signals[] = {{0, 2, {}, g_fep_pairs}};

const bsp_alarm_item g_alarm_items[] = {{1, {}, 0x100}, {2, {}, 0x200}};
const bsp_alarm_group g_alarm_groups[] = {{7, 2, {}, g_alarm_items}};
const bsp_alarm_config g_alarms = {1, {}, g_alarm_groups};

bsp_console_config make_console() {
  bsp_console_config c{};
  c.desc[0] = i2c_desc(6, 0x3C);
  c.desc[1] = i2c_desc(6, 0x3D);
  c.desc[2] = gpio_desc(0x25, 0, 0);
  return c;
}
// Built once during static initialisation: descriptors 0 and 1 are I2C devices on bus 6,
// descriptor 2 is an expander pin.
const bsp_console_config g_console = make_console();

bsp_reset_object make_reset(u32 type, u8 channel) {
  bsp_reset_object r{};
  r.object_type = type;
  r.desc = gpio_desc(0x25, 1, channel);
  return r;
}
// Both reset objects sit on expander 0x25, port 1, on channels 0 and 1, and differ only by object
// type.
const bsp_reset_object g_resets[] = {make_reset(1, 0), make_reset(2, 1)};

const bsp_platform_manager_config g_platform_manager = {1, 1, 1, 0};

// ---- LEDs -------------------------------------------------------------------------

bsp_led_config make_led() {
  bsp_led_config l{};
  l.green_led_num = 1;
  l.amber_led_num = 2;
  l.led_polarity = 1;
  l.led_mode = 3;
  l.mode_btn_access = 1;
  // The three front LEDs use ASIC chain offsets 52, 53 and 54, so 52 port LEDs at offsets 0 to 51
  // (each port's lpn minus one) plus three gives 55.
  l.asic_num_leds = 55;  // one per port, then the three system LEDs
  l.asic_green_led_num = 1;
  l.asic_amber_led_num = 2;
  l.led_cntrl_asic_valid = 1;
  l.asic_led_gpio = 5;
  l.asic_led_gpio_valid = 1;
  l.asic_led_shift_clk_div = 25;
  l.asic_led_interval_cnt = 0x2000;
  return l;
}
const bsp_led_config g_led = make_led();

bsp_front_led_entry asic_led(u32 id, u8 offset) {
  bsp_front_led_entry e{};
  e.led_id = id;
  e.access_type = BSP_FRONT_LED_ASIC;
  e.asic = {0, offset, {}, {0, 1}, 2, {}};
  e.polarity = 1;
  return e;
}
bsp_front_led_entry gpio_led(u32 id, u8 channel) {
  bsp_front_led_entry e{};
  e.led_id = id;
  e.access_type = BSP_ACCESS_GPIO;
  e.desc = gpio_desc(0x25, 2, channel);
  return e;
}
// System, stack and beacon LEDs on the ASIC chain, PoE LED on an expander pin.
const bsp_front_led_entry g_front_leds[] = {asic_led(1, 52), asic_led(2, 53), asic_led(3, 54),
                                            gpio_led(4, 0)};
const bsp_front_led_global g_front_global = {0, 25, 0x2000};
// The count 4 matches the four entries of g_front_leds: three on the ASIC chain and one on an
// expander.
const bsp_front_led_config g_front = {4, {}, g_front_leds, &g_front_global};

// ---- PoE ---------------------------------------------------------------------------

bsp_mcu_config poe_mcu(u8 start, u8 address) {
  bsp_mcu_config m{};
  m.hw_type = 3;
  m.num_ports = 24;
  m.start_port = start;
  m.desc = i2c_desc(1, address);
  // The expander-style device address is set to the same value as the I2C address that i2c_desc
  // already filled.
  m.desc.device_address = address;
  return m;
}
// Two 24-port MCUs starting at ports 1 and 25 cover PoE ports 1 to 48 with no overlap.
const bsp_mcu_config g_mcus[] = {poe_mcu(1, 0x20), poe_mcu(25, 0x21)};

u8 g_poe_lpns[kPoePorts];
bool fill_poe() {
  // An identity map: PoE port index 0 becomes lpn 1, and index 47 becomes lpn 48.
  for (u8 p = 0; p < kPoePorts; ++p) g_poe_lpns[p] = static_cast<u8>(p + 1);
  return true;
}
// The flag only forces fill_poe to run during static initialisation, before any board accessor
// reads the table.
const bool g_poe_ready = fill_poe();

const bsp_mcu_state g_mcu_state = {1, {}, 2, {}, 0};
bsp_mcu_ucode make_ucode() {
  bsp_mcu_ucode u{};
  u.system_type = 4;
  u.device_id = 0x12;
  u.device_rev = 3;
  // set_text truncates the name to the field size and always terminates it.
  set_text(u.image_name, "mcu_ucode_bundle_6_2_0.tar");
  return u;
}
bsp_mcu_ucode g_ucode = make_ucode();

bsp_poe_config make_poe() {
  bsp_poe_config p{};
  p.num_mcus = 2;
  p.mcus = g_mcus;
  p.ilp_supported = 1;
  p.sensing_supported = 1;
  p.policing_supported = 1;
  p.vpow_supported = 1;
  p.num_fans = kFans;
  p.min_pwr_required = 60;
  p.ilp_num_ports = kPoePorts;
  p.poe_port_to_lpn = g_poe_lpns;
  p.mcu_state = &g_mcu_state;
  p.mcu_ucode = &g_ucode;
  p.max_poe_pwr_limit = 740;
  return p;
}
const bsp_poe_config g_poe = make_poe();

// ---- ASIC resources ---------------------------------------------------------------

const bsp_context_attr g_priority_ctx = {64, 128, {}, 8, {}};
const bsp_context_attr g_other_ctx[] = {{32, 64, {}, 4, {}}, {16, 32, {}, 2, {}}};
// One priority context record plus two others; the 2 must match g_other_ctx.
const bsp_context_record g_contexts = {&g_priority_ctx, 2, g_other_ctx};
const bsp_context_group g_context_groups[] = {{0, {}, &g_contexts, 0}};
const bsp_macsec_caps g_macsec = {2, 64, 128, 64, 128};
const bsp_pdq_entry g_pdqs[] = {{0, {}, 1, {}, 0, {}, 0, {}, 256}, {1, {}, 2, {}, 1, {}, 1, {}, 512}};
// The count 2 matches the two queue rows in g_pdqs.
const bsp_pdq_config g_pdq = {2, {}, g_pdqs};
const bsp_internal_if_entry g_internal[] = {{0, 53, {}, 1, 8, {}}};
const bsp_internal_if g_internal_ifs = {1, {}, g_internal};
// A single row of five timewheel entries.
const bsp_static_timewheel g_static_tw[] = {
    {{4, {}, 0x11}, {4, {}, 0x12}, {2, {}, 0x13}, {1, {}, 0x14}, {1, {}, 0x15}}};
const bsp_nru_burst_threshold_entry g_bursts[] = {{0, 0, 16, 12}, {0, 1, 16, 12}};
// The count 2 matches the two burst-threshold rows.
const bsp_nru_burst_threshold g_burst_thresholds = {2, {}, g_bursts};

// ---- Settings -----------------------------------------------------------------------

const u8 g_i2c_devices[16] = {0x50, 0x51};
const u32 g_secureboot = 1;
const u32 g_nat = 1;

}  // namespace

// Only stores addresses of this file's static tables, so every board built from vk48_board,
// including the family boards, shares them and must not modify them through the board.
void add_vk48_platform_blocks(bsp_board_config& b) {
  b.temp_sensors = &g_temp;
  b.tvsense = &g_tvsense;
  b.thermal_register_values = 0x3C;
  b.fan_table = &g_fan_table;
  b.fan_curve = &g_fan_curve;
  b.ucsds = &g_ucsds;
  b.fans = &g_fans;
  b.volt_rails = &g_volt_rails;
  b.fep = &g_fep;
  b.fep_signal = g_fep_signals;
  b.alarms = &g_alarms;
  b.console = &g_console;
  b.reset_objects = g_resets;
  b.platform_manager = &g_platform_manager;
  b.beacon_btn_signal = 0x31;
  b.mode_btn_signal = 0x32;
  b.mode_btn_led_signal = 0x33;

  b.led = &g_led;
  b.front_led = &g_front;
  set_text(b.back_panel_led_drv_path, "/dev/zs_bp_led");

  b.mcu_poe = &g_poe;
  b.mcu_supported = 1;
  b.sfp_pre_power_on_delay = 100;

  b.num_context_groups = 1;
  b.context_groups = g_context_groups;
  b.macsec_caps = &g_macsec;
  b.pdq = &g_pdq;
  b.internal_ifs = &g_internal_ifs;
  b.static_timewheel_supported = 1;
  b.static_timewheel = g_static_tw;
  b.nru_burst_thresholds = &g_burst_thresholds;
  b.debug_mgr_asic_info = 1;
  b.csr_nif_drain_workaround = 1;

  // The device list is a raw 16-byte block handed out under the configuration's device-info type,
  // in the same way as the stack SerDes tables.
  b.i2c_device_info = reinterpret_cast<const bsp_i2c_device_info*>(g_i2c_devices);
  b.num_i2c_adap = 2;
  set_text(b.sys_i2c_drv_path, "/dev/zs_i2c");
  set_text(b.sys_gpio_expander_drv_path, "/dev/zs_gpio_exp");
  b.secureboot_support = &g_secureboot;
  b.nat_supported = &g_nat;
  b.usb_console_supported = 1;
  b.wdt_supported = 1;
  b.timewheel_config_supported = 1;
  b.express_setup_supported = 1;
}

}  // namespace bsp

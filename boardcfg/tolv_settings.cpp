// Board settings of the platform code: I2C buses and their clocks, driver
// paths, secure boot, NAT, the repeater, and the one-flag feature switches.
#include <array>
#include <atomic>

#include "tolv_internal.h"

extern "C" {
// Non-zero entry: the host runs that I2C bus at 100 kHz.
u8 i2c_use_100k_clock[TOLV_I2C_CLOCK_SLOTS];
}

namespace {

using tolv::IdRange;
using tolv::read_board;

constexpr u32 k100kClockSetting = 1280;
constexpr u16 kMphyGpioMapBoard = 28785;

std::atomic<u8> g_psu_i2c_recovery_state{0};

constexpr u16 kFanWdtBoards[] = {53, 54, 8245, 8246};
constexpr IdRange kIlvernPoeBoards[] = {{55, 56}, {8247, 8248}};
constexpr IdRange kIlsBoards[] = {{49, 52}, {55, 56}, {8241, 8244}, {8247, 8248}};

// A flag the record keeps as the first word of a sub-record; 0 without one.
u32 record_flag(const bsp_board_config* b, const u32* bsp_board_config::*field) {
  return b && b->*field ? *(b->*field) : 0;
}

}  // namespace

// Feature switches: accessor, invalid value, value read from the record b.
// clang-format off
#define TOLV_FEATURE_SWITCHES(X)                                                     \
  X(tolv_config_is_usb_console_supported, 0, b.usb_console_supported)                \
  X(tolv_config_is_wdt_supported, 0, b.wdt_supported)                                \
  X(tolv_config_is_hbl_wireless_only_supported, 0, b.hbl_wireless_only_supported)    \
  X(tolv_config_is_timewheel_config_supported, 0, b.timewheel_config_supported != 0) \
  X(tolv_config_is_static_timewheel_supported, 0, b.static_timewheel_supported != 0) \
  X(tolv_config_get_asic_sup_mdio_config, 0, b.asic_sup_mdio_config)                 \
  X(tolv_config_is_express_setup_supported, 0, b.express_setup_supported)            \
  X(tolv_config_is_fss_supported, 0, b.fss_supported)                                \
  X(tolv_config_get_mcntxt_support, 255, b.mcntxt_support)                           \
  X(tolv_config_is_i2c_ctrl_rst_required, 0, b.i2c_ctrl_rst_required)
// clang-format on

void tolv::reset_settings_state() {
  for (u8& slot : i2c_use_100k_clock) slot = 0;
  g_psu_i2c_recovery_state.store(0);
}

extern "C" {

TOLV_FEATURE_SWITCHES(TOLV_DEFINE_BOARD_VALUE)

u32 tolv_config_is_deepbuffer_supported(void) {
  return read_board<u32>(tolv::current_board(), 0,
                         [](const bsp_board_config& b) { return b.deepbuffer_supported; });
}

// ---- I2C ------------------------------------------------------------------------------------

// A bus without a clock slot is refused: the table holds TOLV_I2C_CLOCK_SLOTS.
void tolv_config_set_clk_speed(u32 bus, u8 value) {
  if (bus >= TOLV_I2C_CLOCK_SLOTS) {
    tolv::trace(TOLV_MSG_I2C_CLOCK_BAD_BUS, VTLOG_ERROR, bus, TOLV_I2C_CLOCK_SLOTS);
    return;
  }
  i2c_use_100k_clock[bus] = value;
}

// Buses beyond the clock slots are refused. The board's I2C bus table has no
// length of its own: a board that states its bus count is read within it,
// the others trust the caller's bus.
u32 tolv_config_get_clk_speed(u32 bus) {
  if (bus >= TOLV_I2C_CLOCK_SLOTS) return 255;
  if (i2c_use_100k_clock[bus]) return k100kClockSetting;
  const bsp_board_config* b = tolv::current_board();
  if (!b || !b->i2c_timing) return 255;
  if (b->total_i2c_busses && bus >= b->total_i2c_busses) return 255;
  return b->i2c_timing[bus].clock_setting;
}

void tolv_config_get_i2c_recovery_state_psu(u8* state) {
  if (state) *state = g_psu_i2c_recovery_state.load(std::memory_order_relaxed);
}

void tolv_config_set_i2c_recovery_state_psu(u8 state) {
  g_psu_i2c_recovery_state.store(state, std::memory_order_relaxed);
}

const bsp_i2c_device_info* tolv_config_i2c_device_info(void) {
  const bsp_board_config* b =
      tolv::current_board_traced(TOLV_MSG_I2C_INFO_NO_BOARD_ID, TOLV_MSG_I2C_INFO_NO_BSP);
  return b ? b->i2c_device_info : nullptr;
}

u32 tolv_config_get_total_i2c_busses(void) {
  const bsp_board_config* b =
      tolv::current_board_traced(TOLV_MSG_I2C_BUSSES_NO_BOARD_ID, TOLV_MSG_I2C_BUSSES_NO_BSP);
  return b ? b->total_i2c_busses : 0;
}

u32 tolv_config_get_total_i2c_busses_by_board_id(u32 board) {
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_I2C_BUSSES_NO_BSP);
  return b ? b->total_i2c_busses : 0;
}

u32 tolv_config_get_num_i2c_adap(void) {
  return read_board<u32>(tolv::current_board(), 0, [](const bsp_board_config& b) { return b.num_i2c_adap; });
}

// ---- Drivers and platform records -------------------------------------------------------------

const char* tolv_config_get_sys_i2c_drv_path(u32 board) {
  return read_board<const char*>(board, nullptr,
                                 [](const bsp_board_config& b) -> const char* { return b.sys_i2c_drv_path; });
}

const char* tolv_config_get_sys_gpio_expander_drv_path(u32 board) {
  return read_board<const char*>(
      board, nullptr, [](const bsp_board_config& b) -> const char* { return b.sys_gpio_expander_drv_path; });
}

// The map's address, on the one board that has a multi-PHY GPIO map.
uintptr_t tolv_config_get_mphy_gpio_map(u32 board) {
  if (tolv::board_id(board) != kMphyGpioMapBoard) return 0;
  const bsp_board_config* b = tolv::lookup(board);
  return b ? reinterpret_cast<uintptr_t>(b->mphy_gpio_map) : 0;
}

u32 tolv_config_is_secureboot_support(u32 board) {
  const bsp_board_config* b = tolv::lookup(tolv_config_get_true_boardid(tolv::board_id(board)));
  if (!b) {
    tolv::trace(TOLV_MSG_SECUREBOOT_NO_BSP, VTLOG_ERROR, tolv::board_id(board));
    return 0;
  }
  return record_flag(b, &bsp_board_config::secureboot_support);
}

u32 tolv_config_is_nat_supported_for_board(u32 board) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->nat_supported) {
    tolv::trace(TOLV_MSG_NAT_BOARD_NO_BSP, VTLOG_ERROR);
    return 0;
  }
  return *b->nat_supported;
}

u32 tolv_config_is_nat_supported(void) {
  const bsp_board_config* b = tolv::current_board_traced(TOLV_MSG_NAT_NO_BOARD_ID, TOLV_MSG_NAT_NO_BSP);
  if (!b) return 0;
  if (!b->nat_supported) {
    tolv::trace(TOLV_MSG_NAT_NO_BSP, VTLOG_ERROR);
    return 0;
  }
  return *b->nat_supported;
}

u32 tolv_config_is_repeater_present(u32 board) {
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_REPEATER_PRESENT_NO_BSP);
  return b && b->repeater_access != nullptr;
}

// 0 after copying (or when the board has no repeater); 255 without a record
// or a record to copy into.
u32 tolv_config_get_repeater_access(u32 board, bsp_repeater_access* out) {
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_REPEATER_ACCESS_NO_BSP);
  if (!b || !out) return 255;
  if (b->repeater_access) *out = *b->repeater_access;
  return 0;
}

// ---- Board classes ------------------------------------------------------------------------------

u32 tolv_config_is_fan_supports_wdt(u32 board) {
  return tolv::is_one_of(tolv::board_id(board), kFanWdtBoards);
}

u32 tolv_config_is_ilvern_poe_board_id(u32 board) {
  return tolv::in_ranges(tolv::board_id(board), kIlvernPoeBoards);
}

u32 tolv_config_is_ils_supported(u32 board) { return tolv::in_ranges(tolv::board_id(board), kIlsBoards); }

}  // extern "C"

// LEDs: the board LED block (mode, polarity, the ASIC LED controller's clock
// divider and interval, colours, break-out port states), the front-panel LED
// table (one entry per system LED signal) and the LED fields of the ports.
#include "tolv_internal.h"

namespace {

using tolv::read_board;

constexpr u32 kModeButtonThroughGpio = 1;
constexpr u32 kDefaultAllUpLedState = 2;
constexpr u32 kDefaultPartiallyUpLedState = 5;
constexpr s32 kNoSubLed = -1;

template <class R, class Read>
R read_led(u32 board, R invalid, Read read) {
  const bsp_board_config* b = tolv::lookup(board);
  return b && b->led ? static_cast<R>(read(*b->led)) : invalid;
}

const bsp_front_led_config* front_leds(u32 board) {
  const bsp_board_config* b = tolv::lookup(board);
  return b ? b->front_led : nullptr;
}

// The first front LED entry with that LED id, NULL when none.
const bsp_front_led_entry* front_led(u32 board, u32 led_id) {
  const bsp_front_led_config* f = front_leds(board);
  for (u32 i = 0; f && f->entries && i < f->count; ++i)
    if (f->entries[i].led_id == led_id) return &f->entries[i];
  return nullptr;
}

// A value of an LED the ASIC LED controller drives; 255 for other LEDs.
template <class Read>
u32 read_asic_led(u32 board, u32 led_id, Read read) {
  const bsp_front_led_entry* e = front_led(board, led_id);
  return e && e->access_type == BSP_FRONT_LED_ASIC ? static_cast<u32>(read(e->asic)) : 255;
}

template <class Read>
u32 read_global(u32 board, Read read) {
  const bsp_front_led_config* f = front_leds(board);
  return f && f->global ? static_cast<u32>(read(*f->global)) : 255;
}

}  // namespace

// LED block values: accessor, invalid value, value read from the block l.
// clang-format off
#define TOLV_LED_VALUES(X)                                                                               \
  X(tolv_config_get_led_mode, 0, l.led_mode)                                                             \
  X(tolv_config_get_led_polarity, 0, l.led_polarity)                                                     \
  X(tolv_config_get_green_led_num, 0, l.green_led_num)                                                   \
  X(tolv_config_get_amber_led_num, 0, l.amber_led_num)                                                   \
  X(tolv_config_is_mode_btn_access_gpio, 0, l.mode_btn_access == kModeButtonThroughGpio)                 \
  X(tolv_config_get_bc_ports_all_up_led_state, kDefaultAllUpLedState,                                    \
    l.bc_ports_all_up_led_state ? l.bc_ports_all_up_led_state : kDefaultAllUpLedState)                   \
  X(tolv_config_get_bc_ports_partially_up_led_state, kDefaultPartiallyUpLedState,                        \
    l.bc_ports_partially_up_led_state ? l.bc_ports_partially_up_led_state : kDefaultPartiallyUpLedState) \
  X(tolv_config_get_asic_num_leds, 255, l.asic_num_leds)                                                 \
  X(tolv_config_get_asic_green_led_num, 255, l.asic_green_led_num)                                       \
  X(tolv_config_get_asic_amber_led_num, 255, l.asic_amber_led_num)                                       \
  X(tolv_config_get_asic_led_polarity, 0, l.asic_led_polarity)                                           \
  X(tolv_config_get_led_cntrl_asic_valid, 0, l.led_cntrl_asic_valid != 0)                                \
  X(tolv_config_get_led_cntrl_asic_num, 0, l.led_cntrl_asic_num)                                         \
  X(tolv_config_get_asic_led_gpio, 255, l.asic_led_gpio_valid ? l.asic_led_gpio : 255)
// clang-format on

// Port LED values: accessor, invalid value, value read from the entry p.
// clang-format off
#define TOLV_PORT_LED_VALUES(X)                                   \
  X(tolv_config_get_port_led_access_type, 255, p.led_access_type) \
  X(tolv_config_is_port_interface_phy, 0, p.led_access_type == 0) \
  X(tolv_config_get_default_led_offset, 255, p.default_led_offset)
// clang-format on

#define TOLV_DEFINE_LED_VALUE(name, invalid, expr)                                             \
  u32 name(u32 board) {                                                                        \
    return read_led<u32>(board, invalid, [](const bsp_led_config& l) -> u32 { return expr; }); \
  }

// Front LED entry values: accessor, entry lookup by LED id, invalid value,
// value read from the entry e.
// clang-format off
#define TOLV_FRONT_LED_VALUES(X)                                          \
  X(tolv_config_get_front_led_access_type, front_led, 255, e.access_type) \
  X(tolv_config_get_front_led_polarity, front_led, 255, e.polarity)
// clang-format on

extern "C" {

TOLV_LED_VALUES(TOLV_DEFINE_LED_VALUE)
TOLV_PORT_LED_VALUES(TOLV_DEFINE_PORT_VALUE)
TOLV_FRONT_LED_VALUES(TOLV_DEFINE_ENTRY_VALUE)

u64 tolv_config_get_asic_led_shift_clk_div(u32 board) {
  return read_led<u64>(board, 255, [](const bsp_led_config& l) { return l.asic_led_shift_clk_div; });
}

u64 tolv_config_get_asic_led_interval_cnt(u32 board) {
  return read_led<u64>(board, 255, [](const bsp_led_config& l) { return l.asic_led_interval_cnt; });
}

u32 tolv_config_get_mode_btn_led_signal(u32 board) {
  return read_board<u32>(board, 0, [](const bsp_board_config& b) { return b.mode_btn_led_signal; });
}

const char* tolv_config_get_back_panel_led_drv_path(u32 board) {
  return read_board<const char*>(
      board, nullptr, [](const bsp_board_config& b) -> const char* { return b.back_panel_led_drv_path; });
}

// ---- Front-panel LEDs -------------------------------------------------------------------

u32 tolv_config_get_front_led_global_asic_num(u32 board) {
  return read_global(board, [](const bsp_front_led_global& g) { return g.asic_num; });
}

u32 tolv_config_get_front_led_global_asic_shift_clk_div(u32 board) {
  return read_global(board, [](const bsp_front_led_global& g) { return g.shift_clk_div; });
}

u32 tolv_config_get_front_led_global_asic_interval_cnt(u32 board) {
  return read_global(board, [](const bsp_front_led_global& g) { return g.interval_cnt; });
}

u32 tolv_config_get_front_led_asic_num(u32 board, u32 led_id) {
  return read_asic_led(board, led_id, [](const bsp_front_led_asic& a) { return a.asic_num; });
}

u32 tolv_config_get_front_led_asic_led_offset(u32 board, u32 led_id) {
  return read_asic_led(board, led_id, [](const bsp_front_led_asic& a) { return a.asic_led_offset; });
}

u32 tolv_config_get_front_num_subled(u32 board, u32 led_id) {
  return read_asic_led(board, led_id, [](const bsp_front_led_asic& a) { return a.num_subled; });
}

// Position (0 or 1) of sub-LED `sub` of an ASIC-driven LED; -1 when it has
// none. Sub-LED 1 of an LED with one sub-LED is 1 when that sub-LED's id is 0.
s32 tolv_config_get_front_subled_num(u32 board, u32 led_id, u32 sub) {
  const bsp_front_led_entry* e = front_led(board, led_id);
  if (!e || e->access_type != BSP_FRONT_LED_ASIC) return 255;
  const bsp_front_led_asic& a = e->asic;
  if (sub == 1) {
    if (a.num_subled != 1) return kNoSubLed;
    return a.subled[0] == 0 ? 1 : 0;
  }
  if (a.subled[0] == sub) return 0;
  if (a.subled[1] == sub) return 1;
  return kNoSubLed;
}

const device_access_desc* tolv_config_get_front_led_generic_signal(u32 board, u32 led_id) {
  const bsp_front_led_entry* e = front_led(board, led_id);
  return e && e->access_type != BSP_FRONT_LED_ASIC ? &e->desc : nullptr;
}

// ---- Port LEDs ----------------------------------------------------------------------------

u32 tolv_config_get_dual_media_led_fpga_copper_offset(u32 board, u32 port) {
  const bsp_port_config* p = tolv::port_entry(board, port);
  if (!p) {
    tolv::trace(TOLV_MSG_DUAL_MEDIA_OFFSET_NO_BSP, VTLOG_ERROR);
    return 255;
  }
  return p->dual_media_led_fpga_copper_offset;
}

// Traced only when the board cannot be read at all.
u32 tolv_config_is_dual_media_supported(u32 board, u32 port) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports) {
    tolv::trace(TOLV_MSG_DUAL_MEDIA_NO_BSP, VTLOG_ERROR);
    return 0;
  }
  const bsp_port_config* p = tolv::port_entry(b, port);
  return p ? p->dual_media_supported : 0;
}

}  // extern "C"

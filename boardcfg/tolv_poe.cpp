// In-line power (PoE) and the PoE microcontrollers (MCUs): what the PoE/MCU
// block of the board says about PoE support, ports and power, each MCU and
// its I2C access, MCU state and firmware, and the image family of a board.
#include <strings.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "pardo.h"
#include "tolv_internal.h"

namespace {

using tolv::IdRange;
using tolv::in_ranges;
using tolv::read_board;

constexpr u32 kNoStateOffset = 0xFFFFFFFF;

// Firmware bundle names by bundle kind.
struct BundleRow {
  u32 kind;
  const char* image;
};
constexpr BundleRow kMcuBundles[] = {{2, "mcu_ucode_bundle_6_2_0.tar"},
                                     {1, "mcu_ucode_bundle_classic_6_2_0.tar"}};

// Boards with a fixed limit of high-priority PoE ports.
constexpr u16 kHighPriorityLimitBoards[] = {16,   17,   19,   20,   22,   23,   25,   26,   29,   30,
                                            8208, 8209, 8211, 8212, 8214, 8215, 8217, 8218, 8221, 8222};
constexpr u8 kHighPriorityLimit = 12;

// The ROM-monitor variable that can turn the lite PoE check off for good.
constexpr const char* kMcuUpgradeVar = "MCU_UPGRADE";
constexpr size_t kMcuUpgradeSize = 32;

// Image families by image type.
constexpr IdRange kImageFamily65Boards[] = {{6, 7}, {8198, 8198}, {16390, 16390}};
constexpr IdRange kImageFamily64Boards[] = {{1, 5},         {16, 18},       {22, 24},
                                            {16385, 16389}, {16397, 16399}, {16416, 16416}};

// Whether the lite PoE check runs; decided once, at its first use.
std::mutex g_poe_lite_lock;
std::atomic<bool> g_poe_lite_decided{false};
std::atomic<bool> g_poe_lite_enabled{false};

const bsp_poe_config* poe_block(const bsp_board_config* b) { return b ? b->mcu_poe : nullptr; }

template <class Read>
u32 read_poe(u32 board, u32 invalid, Read read) {
  const bsp_poe_config* p = poe_block(tolv::lookup(board));
  return p ? static_cast<u32>(read(*p)) : invalid;
}

// MCU entry `mcu`, NULL beyond num_mcus.
const bsp_mcu_config* mcu_entry(u32 board, u32 mcu) {
  const bsp_poe_config* p = poe_block(tolv::lookup(board));
  return p ? tolv::list_entry(p->mcus, p->num_mcus, mcu) : nullptr;
}

template <class Read>
u32 read_mcu(u32 board, u32 mcu, Read read) {
  const bsp_mcu_config* m = mcu_entry(board, mcu);
  return m ? static_cast<u32>(read(*m)) : 255;
}

// A field of an MCU's I2C access; 255 unless the access is I2C.
template <class Read>
u32 read_mcu_i2c(u32 board, u32 mcu, Read read) {
  return read_mcu(board, mcu, [&](const bsp_mcu_config& m) -> u32 {
    return m.desc.access_type == BSP_ACCESS_I2C ? static_cast<u32>(read(m.desc)) : 255;
  });
}

template <class Read>
u32 read_mcu_state(u32 board, u32 invalid, Read read) {
  return read_poe(board, invalid, [&](const bsp_poe_config& p) -> u32 {
    return p.mcu_state ? static_cast<u32>(read(*p.mcu_state)) : invalid;
  });
}

template <class Read>
u32 read_mcu_ucode(u32 board, Read read) {
  return read_poe(board, 255, [&](const bsp_poe_config& p) -> u32 {
    return p.mcu_ucode ? static_cast<u32>(read(*p.mcu_ucode)) : 255;
  });
}

// A record flag that counts only on boards with a PoE block.
template <class Read>
u32 read_with_poe_block(u32 board, Read read) {
  return read_board<u32>(
      board, 0, [&](const bsp_board_config& b) -> u32 { return b.mcu_poe ? static_cast<u32>(read(b)) : 0; });
}

// The lite check is off for good when "MCU_UPGRADE" says "no".
bool poe_lite_enabled() {
  if (!g_poe_lite_decided.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> hold(g_poe_lite_lock);
    if (!g_poe_lite_decided.load(std::memory_order_relaxed)) {
      char value[kMcuUpgradeSize] = {};
      s16 got = pardo_getmonvar(kMcuUpgradeVar, value, sizeof value);
      bool says_no = got >= 1 && strncasecmp(value, "no", kMcuUpgradeSize) == 0;
      g_poe_lite_enabled.store(!says_no, std::memory_order_relaxed);
      g_poe_lite_decided.store(true, std::memory_order_release);
    }
  }
  return g_poe_lite_enabled.load(std::memory_order_relaxed);
}

// The PoE controller registers are decoded on the dravel boards and the
// orlith family.
bool poe_registers_decoded(u32 board) {
  return tolv_config_is_dravel_board() || tolv_config_is_orlith_board_id(board);
}

}  // namespace

// PoE block values: accessor, invalid value, value read from the block p.
// clang-format off
#define TOLV_POE_VALUES(X)                                      \
  X(tolv_config_is_ilp_supported, 0, p.ilp_supported)           \
  X(tolv_config_get_ilp_num_ports, 255, p.ilp_num_ports)        \
  X(tolv_config_is_sensing_supported, 0, p.sensing_supported)   \
  X(tolv_config_is_policing_supported, 0, p.policing_supported) \
  X(tolv_config_is_vpow_supported, 0, p.vpow_supported)         \
  X(tolv_config_is_vpowplus_supported, 0, p.vpowplus_supported) \
  X(tolv_config_is_fast_poe_supported, 0, p.fast_poe_supported) \
  X(tolv_config_is_stkpwr_supported, 0, p.stkpwr_supported)     \
  X(tolv_config_is_rps_supported, 0, p.rps_supported)           \
  X(tolv_config_get_max_poe_pwr_limit, 0, p.max_poe_pwr_limit)  \
  X(tolv_config_get_num_mcus, 0, p.num_mcus)                    \
  X(tolv_config_get_min_pwr_required, 255, p.min_pwr_required)  \
  X(tolv_config_get_num_drevan_sub_ports, 0, p.mcus&& p.num_mcus ? p.mcus[0].num_ports : 0)
// clang-format on

// MCU entry values: accessor, value read from the entry m (255 without one).
// clang-format off
#define TOLV_MCU_VALUES(X)                                      \
  X(tolv_config_get_mcu_hw_type, m.hw_type)                     \
  X(tolv_config_get_mcu_device_access_type, m.desc.access_type) \
  X(tolv_config_get_mcu_device_ctrl, m.desc.device_ctrl)        \
  X(tolv_config_get_mcu_device_id, m.desc.device_id)            \
  X(tolv_config_get_mcu_device_address, m.desc.device_address)  \
  X(tolv_config_get_mcu_start_port, m.start_port)               \
  X(tolv_config_get_mcu_num_ports, m.num_ports)                 \
  X(tolv_config_get_mcu_end_port, static_cast<u8>(m.start_port + m.num_ports - 1))
// clang-format on

// MCU I2C access fields: accessor, value read from the descriptor d.
// clang-format off
#define TOLV_MCU_I2C_VALUES(X)                      \
  X(tolv_config_get_mcu_i2c_bus, d.i2c_bus)         \
  X(tolv_config_get_mcu_i2c_channel, d.i2c_channel) \
  X(tolv_config_get_mcu_i2c_device_address, d.i2c_addr & 0xFF)
// clang-format on

// MCU state values: accessor, invalid value, value read from the record s.
// clang-format off
#define TOLV_MCU_STATE_VALUES(X)                                                  \
  X(tolv_config_get_mcu_state_verify_i2c_state, 0, s.verify_i2c_state)            \
  X(tolv_config_get_mcu_state_type, 255, s.state_type)                            \
  X(tolv_config_get_mcu_state_gpio_port, 255, s.gpio_port)                        \
  X(tolv_config_get_mcu_state_fpga_reg_offset, kNoStateOffset, s.fpga_reg_offset) \
  X(tolv_config_get_mcu_state_fpga_reg_mask, 0, s.fpga_reg_mask)
// clang-format on

// MCU firmware values: accessor, value read from the record u.
// clang-format off
#define TOLV_MCU_UCODE_VALUES(X)                          \
  X(tolv_config_get_mcu_ucode_system_type, u.system_type) \
  X(tolv_config_get_mcu_ucode_device_id, u.device_id)     \
  X(tolv_config_get_mcu_ucode_device_rev, u.device_rev)
// clang-format on

// Record flags that count only with a PoE block: accessor, value read from
// the record b.
// clang-format off
#define TOLV_POE_RECORD_FLAGS(X)                                                     \
  X(tolv_config_is_mcu_supported, b.mcu_supported)                                   \
  X(tolv_config_is_unified_re_msg_supported, b.unified_re_msg_supported)             \
  X(tolv_config_is_incremental_xcvr_poll_required, b.incremental_xcvr_poll_required) \
  X(tolv_config_is_pelor_based_thermal_init_supported, b.pelor_based_thermal_init_supported)
// clang-format on

#define TOLV_DEFINE_POE_VALUE(name, invalid, expr)                                        \
  u32 name(u32 board) {                                                                   \
    return read_poe(board, invalid, [](const bsp_poe_config& p) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_MCU_VALUE(name, expr)                                             \
  u32 name(u32 board, u32 mcu) {                                                      \
    return read_mcu(board, mcu, [](const bsp_mcu_config& m) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_MCU_I2C_VALUE(name, expr)                                                 \
  u32 name(u32 board, u32 mcu) {                                                              \
    return read_mcu_i2c(board, mcu, [](const device_access_desc& d) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_MCU_STATE_VALUE(name, invalid, expr)                                       \
  u32 name(u32 board) {                                                                        \
    return read_mcu_state(board, invalid, [](const bsp_mcu_state& s) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_MCU_UCODE_VALUE(name, expr)                                       \
  u32 name(u32 board) {                                                               \
    return read_mcu_ucode(board, [](const bsp_mcu_ucode& u) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_POE_RECORD_FLAG(name, expr)                                               \
  u32 name(u32 board) {                                                                       \
    return read_with_poe_block(board, [](const bsp_board_config& b) -> u32 { return expr; }); \
  }

void tolv::reset_poe_state() {
  g_poe_lite_decided.store(false);
  g_poe_lite_enabled.store(false);
}

extern "C" {

TOLV_POE_VALUES(TOLV_DEFINE_POE_VALUE)
TOLV_MCU_VALUES(TOLV_DEFINE_MCU_VALUE)
TOLV_MCU_I2C_VALUES(TOLV_DEFINE_MCU_I2C_VALUE)
TOLV_MCU_STATE_VALUES(TOLV_DEFINE_MCU_STATE_VALUE)
TOLV_MCU_UCODE_VALUES(TOLV_DEFINE_MCU_UCODE_VALUE)
TOLV_POE_RECORD_FLAGS(TOLV_DEFINE_POE_RECORD_FLAG)

u32 tolv_config_is_skip_set_fan_speed(u32 board) {
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_SKIP_FAN_SPEED_NO_BSP);
  return b && b->mcu_poe ? b->mcu_poe->skip_set_fan_speed : 0;
}

// ---- MCUs -----------------------------------------------------------------------------

// An unknown board answers 0, a board without MCU table 255.
u32 tolv_config_get_mcu_is_i2c_device_mux(u32 board, u32 mcu) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b) return 0;
  const bsp_mcu_config* m = mcu_entry(board, mcu);
  return m ? m->desc.is_i2c_device_mux : 255;
}

u32 tolv_config_get_mcu_num_from_addr(u32 board, u32 device_address) {
  const bsp_poe_config* p = poe_block(tolv::lookup(board));
  for (u32 i = 0; p && p->mcus && i < p->num_mcus; ++i)
    if (p->mcus[i].desc.device_address == device_address) return i;
  return 255;
}

// Non-zero exactly when the board has an MCU firmware record.
uintptr_t tolv_config_get_mcu_ucode_family(u32 board) {
  const bsp_poe_config* p = poe_block(tolv::lookup(board));
  return p ? reinterpret_cast<uintptr_t>(p->mcu_ucode) : 0;
}

const char* tolv_config_get_mcu_ucode_image_name(u32 board) {
  const bsp_poe_config* p = poe_block(tolv::lookup(board));
  return p && p->mcu_ucode ? p->mcu_ucode->image_name : nullptr;
}

// Rewrites the firmware image name in the board-support library's record for
// the rest of the process.
void tolv_config_set_mcu_ucode_image_name(u32 board, u32 kind) {
  const bsp_poe_config* p = poe_block(tolv::lookup(board));
  if (!p || !p->mcu_ucode) return;
  for (const BundleRow& row : kMcuBundles)
    if (row.kind == kind)
      std::snprintf(p->mcu_ucode->image_name, sizeof p->mcu_ucode->image_name, "%s", row.image);
}

// ---- PoE ports ------------------------------------------------------------------------

u32 tolv_config_poe_port_to_lpn(u32 board, u32 poe_port) {
  return read_poe(board, 255, [poe_port](const bsp_poe_config& p) -> u32 {
    if (!p.poe_port_to_lpn || poe_port == 0 || poe_port > p.ilp_num_ports) return 255;
    return p.poe_port_to_lpn[poe_port - 1];
  });
}

u32 tolv_config_lpn_to_poe_port(u32 board, u32 port) {
  return tolv::read_port<u32>(board, port, 255, [](const bsp_port_config& p) -> u32 { return p.poe_port; });
}

u32 tolv_config_is_ilp_port(u32 board, u32 port) {
  const bsp_board_config* b = tolv::lookup(board);
  const bsp_poe_config* p = poe_block(b);
  const bsp_port_config* entry = tolv::port_entry(b, port);
  return p && p->ilp_supported && entry && entry->poe_port != 0;
}

// Some boards fix the limit; the others report their PoE port count and no
// limit. A NULL limit is not written.
u32 tolv_config_has_high_priority_port_limit(u32 board, u8* limit) {
  u16 id = tolv::board_id(board);
  u8 value = 255;
  u32 limited = 0;
  if (id == 0 || id == 0xFFFF) {
    value = 255;
  } else if (tolv::is_one_of(id, kHighPriorityLimitBoards)) {
    value = kHighPriorityLimit;
    limited = 1;
  } else {
    value = static_cast<u8>(tolv_config_get_ilp_num_ports(board));
  }
  if (limit) *limit = value;
  return limited;
}

u32 tolv_config_is_suppport_poe_lite(u32 board) {
  if (!tolv_config_is_ilp_supported(board)) return 0;
  return poe_lite_enabled() && poe_registers_decoded(board);
}

u32 tolv_config_is_suppport_poe_cont_reg_decode(void) { return poe_registers_decoded(this_board_id); }

// ---- Image family ---------------------------------------------------------------------

u32 tolv_config_get_image_family_type(u32 board, u32 image_type) {
  if (!tolv::lookup(board)) return 255;
  u16 id = tolv::board_id(board);
  switch (image_type) {
    case 18:
    case 19:
      return in_ranges(id, kImageFamily65Boards) ? 65 : 255;
    case 16:
    case 17:
      return in_ranges(id, kImageFamily64Boards) ? 64 : 255;
    default:
      return 63;
  }
}

}  // extern "C"

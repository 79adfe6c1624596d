// Board-level values of the board record and the port-entry values read one
// field at a time.
#include <cstring>

#include "tolv_internal.h"

namespace {

using tolv::is_one_of;
using tolv::read_board;

// Board ids whose power-on MBIST mode is never used.
constexpr u16 kNoPostMbistBoards[] = {8229, 8231};

// FRU ids of modules with a slave FRU, and of modules whose MACs are swapped.
constexpr u32 kSlaveFruIds[] = {44, 48, 125, 126};
// Shares 44, 125 and 126 with kSlaveFruIds; 77 is the one id here that has no slave FRU.
constexpr u32 kMacSwapFruIds[] = {44, 77, 125, 126};
// Boards (low 12 bits of the id) whose MACs are swapped whatever the module.
constexpr u16 kMacSwapBoards[] = {104, 106, 107, 108, 109};

// Status codes returned by asic_vmemlen_bsp, not lengths: 241 when *length was written, 255 when
// it was left as it was.
constexpr u32 kVmemlenFound = 241;
constexpr u32 kVmemlenInvalid = 255;

// A path field the board-support library fills with "NULL" (or a part of it)
// when the board has no such driver.
bool names_no_driver(const char* path, size_t size) {
  // strnlen is bounded by the field's size, so a field with no terminator is never read past its
  // end.
  size_t len = strnlen(path, size);
  // Only the first len characters are compared, so any leading part of "NULL" matches: "NU" gives
  // len 2 and strncmp(path, "NULL", 2) == 0, while "NULLX" fails the length test.
  return len <= 4 && std::strncmp(path, "NULL", len) == 0;
}

// Only scale levels 4 and 12 carry a limit (50 and 200 access points); any other level answers 0,
// the same as a board without stack data.
u32 max_ap_count_for_scale(u8 scale_level) {
  switch (scale_level) {
    case 4:
      return 50;
    case 12:
      return 200;
    default:
      return 0;
  }
}

// Mode 0 takes its value from nif with the low bit flipped: nif 0 gives 1, nif 1 gives 0. Codes
// outside 0 to 3 give 0xFFFF, the same answer the port table uses for an invalid board or port.
u32 dev_oper_mode(const bsp_port_config& p) {
  switch (p.dev_oper_mode) {
    case 0:
      return p.nif ^ 1u;
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 8;
    default:
      return 0xFFFF;
  }
}

}  // namespace

// Board-level values: accessor, value without a record, value read from the
// record b.
// clang-format off
#define TOLV_BOARD_VALUES(X)                                                      \
  X(tolv_config_get_board_major_revision, 255, b.major_revision)                  \
  X(tolv_config_get_board_minor_revision, 255, b.minor_revision)                  \
  X(tolv_config_get_board_version, 255, b.board_version)                          \
  X(tolv_config_get_board_priority, 255, b.board_priority)                        \
  X(tolv_config_get_num_asics, 255, b.num_asics)                                  \
  X(tolv_config_get_num_fru_module_slots, 255, b.num_fru_module_slots)            \
  X(tolv_config_get_mdc_freq_select_val, 255, b.mdc_freq_select & 0xFF)           \
  X(tolv_config_get_fpga_type, 255, b.fpga_type)                                  \
  X(tolv_config_get_cpu_type, 255, b.cpu_type)                                    \
  X(tolv_config_get_cpu_arch_type, 255, b.cpu_arch ? *b.cpu_arch & 0xFFFF : 255)  \
  X(tolv_config_get_asic_workaround, 0, b.asic_workaround)                        \
  X(tolv_config_get_olvd_mbist_config, 0, b.olvd_mbist_config)                    \
  X(tolv_config_is_version_warning_required, 0, b.version_warning_required)       \
  X(tolv_config_get_num_dims, 1, b.num_dims ? b.num_dims : 1)                     \
  X(tolv_config_is_fpga_rst_required, 0, b.fpga_rst_required)                     \
  X(tolv_config_is_aux_pwr_signal_present, 0, b.aux_pwr_signal != 0)              \
  X(tolv_config_get_aux_pwr_signal_ctl, 0, b.aux_pwr_signal)                      \
  X(tolv_config_is_eee_workaround_reqd, 0, b.eee_workaround_reqd)                 \
  X(tolv_config_is_eee_status_workaround_reqd, 0, b.eee_status_workaround_reqd)   \
  X(tolv_config_is_delayed_link_status, 0, b.mcu_poe ? b.delayed_link_status : 0) \
  X(tolv_config_use_fake_temp, 0, b.use_fake_temp != 0)
// clang-format on

// Text fields handed out by address.
// clang-format off
#define TOLV_BOARD_TEXTS(X)                                     \
  X(tolv_config_get_board_model_string, b.model_string)         \
  X(tolv_config_get_board_cpu_string, b.cpu_string)             \
  X(tolv_config_get_board_help_string, b.help_string)           \
  X(tolv_config_get_asic_cfg_loc, b.asic_cfg_loc)               \
  X(tolv_config_get_asic_ip_driver_path, b.asic_ip_driver_path) \
  X(tolv_config_get_misc_drv_path, b.misc_drv_path)
// clang-format on

// Port-entry values: accessor, value for an invalid board or port, value read
// from the entry p.
// clang-format off
#define TOLV_PORT_VALUES(X)                                                     \
  X(tolv_config_get_field_id, 0, p.port_field_id)                               \
  X(tolv_config_get_link_detect, 255, p.link_detect)                            \
  X(tolv_config_get_macsec_sup, 255, p.macsec_sup & 0xFF)                       \
  X(tolv_config_is_port_fruable, 0, p.fruable)                                  \
  X(tolv_config_is_fixed_port_fruable, 0, p.fixed_port_fruable)                 \
  X(tolv_config_get_bc_fru_index, 255, p.bc_fru_index)                          \
  X(tolv_config_get_slave_fru_id, 255, p.slave_fru_id)                          \
  X(tolv_config_get_virtual_fru_id, 255, p.slave_fru_id)                        \
  X(tolv_config_get_context_id, 255, p.context_id)                              \
  X(tolv_config_is_tdr_workaround_reqd, 0, p.tdr_workaround_reqd)               \
  X(tolv_config_is_skip_timewheel_cfg_set, 0, p.skip_timewheel_cfg_set)         \
  X(tolv_config_get_red_chnl_num, 0, p.red_chnl_num)                            \
  X(tolv_config_get_interrupt_access_type, 255, p.interrupt.access_type & 0xFF) \
  X(tolv_config_get_interrupt_access_device_ctrl, 255, p.interrupt.device_ctrl) \
  X(tolv_config_get_interrupt_access_device_id, 255, p.interrupt.device_id)     \
  X(tolv_config_get_dev_oper_mode, 0xFFFF, dev_oper_mode(p))
// clang-format on

#define TOLV_DEFINE_BOARD_TEXT(name, field)                                                         \
  const char* name(u32 board) {                                                                     \
    return read_board<const char*>(board, nullptr,                                                  \
                                   [](const bsp_board_config& b) -> const char* { return field; }); \
  }

extern "C" {

// Each row of the three tables expands here into one C accessor, so adding an accessor means
// adding a row; a text accessor answers nullptr when no record is found.
TOLV_BOARD_VALUES(TOLV_DEFINE_BOARD_VALUE)
TOLV_BOARD_TEXTS(TOLV_DEFINE_BOARD_TEXT)
TOLV_PORT_VALUES(TOLV_DEFINE_PORT_VALUE)

const char* tolv_config_get_sys_fpga_drv_path(u32 board) {
  // The traced lookup logs the missing record before answering nullptr.
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_NULL_BSP_CONFIG);
  if (!b) return nullptr;
  // A placeholder path answers like a missing record, so callers see nullptr in both cases and
  // never the "NULL" text.
  if (names_no_driver(b->sys_fpga_drv_path, sizeof b->sys_fpga_drv_path)) return nullptr;
  return b->sys_fpga_drv_path;
}

// The id check comes before the record is read, so the listed boards answer 0 whatever their
// record's post_mbist holds.
u32 tolv_config_get_post_mbist(u32 board) {
  if (is_one_of(tolv::board_id(board), kNoPostMbistBoards)) return 0;
  // post_mbist is a pointer; a record without it answers 0, as does a missing record.
  return read_board<u32>(board, 0,
                         [](const bsp_board_config& b) -> u32 { return b.post_mbist ? *b.post_mbist : 0; });
}

// Keeps only the low eight bits of default_level, whereas
// tolv_config_stack_my_compat_default_level returns it whole; the two differ only when the field
// holds a value above 255.
u32 tolv_config_scale_level(void) {
  return read_board<u32>(tolv::current_board(), 0, [](const bsp_board_config& b) -> u32 {
    return b.stack_compat ? b.stack_compat->default_level & 0xFF : 0;
  });
}

u32 tolv_config_stack_my_compat_default_level(void) {
  return read_board<u32>(tolv::current_board(), 0, [](const bsp_board_config& b) -> u32 {
    return b.stack_compat ? b.stack_compat->default_level : 0;
  });
}

// A missing record answers 1000, but a record without stack_compat answers 0, so the two cases can
// be told apart.
u32 tolv_config_max_ap_count(void) {
  return read_board<u32>(tolv::current_board(), 1000, [](const bsp_board_config& b) -> u32 {
    // cpu_type & ~2u is zero only for cpu types 0 and 2; every other type gets 1000. For example
    // cpu_type 3 leaves bit 0 set and answers 1000.
    if (b.cpu_type & ~2u) return 1000;
    // For cpu types 0 and 2 the limit comes from the scale level: default_level 12 gives 200,
    // level 5 gives 0.
    return b.stack_compat ? max_ap_count_for_scale(b.stack_compat->default_level & 0xFF) : 0;
  });
}

// The timing table has no length of its own; the caller's bus index is trusted.
u32 tolv_config_get_sda_hold(u32 index) {
  // index is captured by value; a record without a timing table answers 255, like a missing
  // record.
  return read_board<u32>(tolv::current_board(), 255, [index](const bsp_board_config& b) -> u32 {
    return b.i2c_timing ? b.i2c_timing[index].sda_hold : 255;
  });
}

// Uses the untraced lookup and treats a zero asic_vmemlen like a missing record, so *length is
// only ever written with a nonzero length.
u32 asic_vmemlen_bsp(u32 board, u32, u32, u32* length) {
  if (!length) return kVmemlenInvalid;
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || b->asic_vmemlen == 0) return kVmemlenInvalid;
  *length = b->asic_vmemlen;
  return kVmemlenFound;
}

// Only whether enable is null matters; what it points to is never read. The record is returned,
// nullptr for an unknown board, so the caller can see whether anything was set.
bsp_board_config* tolv_config_set_autonegmode(u32 board, const void* enable) {
  bsp_board_config* b = tolv::lookup(board);
  if (b) b->autonegmode_supported = enable ? 1 : 0;
  return b;
}

u32 tolv_config_has_slave_fru_id(u32 fru_id) { return is_one_of(fru_id, kSlaveFruIds); }

// The second test looks at the running board's id, not at the FRU: board id 4200 (0x1068) has low
// 12 bits 104 and needs swapping for any fru_id.
u32 tolv_config_is_mac_swapping_needed(u32 fru_id) {
  return is_one_of(fru_id, kMacSwapFruIds) ||
         is_one_of(static_cast<u16>(this_board_id & 0xFFF), kMacSwapBoards);
}

}  // extern "C"

// The pellan SerDes core: SerDes-internal registers through the indirect
// windows, the firmware byte stream and its download, the reset lines and the
// readiness polls of the NIF and SIF quads.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <iterator>

#include "dp_kit.h"
#include "pellan.h"
#include "selva.h"
#include "tev/ports.h"
#include "tev/stacking.h"
#include "zos.h"
#include "ztime.h"

extern "C" {
// With these defaults a poll that never sees its ready value makes 5 reads and sleeps 5 × 1000 µs,
// at least 5 ms, before it gives up. A NIF per-quad poll does this once per quad, so it can take
// about 15 ms. reset_core puts both values back.
u32 pellanDelay = 1000;
u32 pellanRetry = 5;
// pellan_serdes_read_firmware joins this name under "<SW_TARVO_BASE>/usr/lykos/conf/". A null name
// joins as an empty string.
const char* pellans_firmware_local_file = "Pellans_X11c_fw_orven.verilog";
// The stream is owned here: allocated with __selva_malloc by pellan_serdes_read_firmware, and
// freed and nulled only by reset_core.
u8* pellan_orven_fw = nullptr;
u32 pellan_orven_fw_size = 0;
// Nonzero once a read has worked. While it stays nonzero, pellan_serdes_read_firmware hands back
// the stream it already has instead of opening the file again.
u32 pellan_serdes_fw_read = 0;
// get_nif_quad_index_from_quad_add searches this table. With these contents, address 0, 1 or 2
// maps to index 0, 1 or 2 of the same value.
u32 pellans_orven_nif_slave[3] = {0, 1, 2};
u32 pellans_orven_sif_slave[2] = {0, 1};
}

namespace {

// Each X entry gives a message id and its text. The ids are what trace(), the window table and the
// reset and poll tables pass. The printf arguments of each text must match the order of the values
// the calls below hand with that id.
#define PELLAN_CORE_MSGS(X)                                                                                 \
  X(MSG_WRITE_ADDR_FAILED,                                                                                  \
    "Error:Pellans nif_reg_write: failed loading address, asic %d core %d, quad %x, reg %x")                \
  X(MSG_WRITE_DATA_FAILED,                                                                                  \
    "Error:Pellans nif_reg_write: failed cmd set, asic %d core %d, quad %x, reg %x, val %x")                \
  X(MSG_NIF_READ_ADDR_FAILED,                                                                               \
    "Error: Pellan nif_reg_read: failed loading address, asic %d core %d, quad %x, reg %x")                 \
  X(MSG_NIF_READ_DATA_FAILED,                                                                               \
    "Error:Pellans nif_reg_read: failed ctl read asic %d core %d, quad %x, reg %x, val %x")                 \
  X(MSG_SIF_READ_ADDR_FAILED,                                                                               \
    "Error: Pellan sif_reg_read: failed loading address, asic %d core %d, quad %x, reg %x")                 \
  X(MSG_SIF_READ_DATA_FAILED,                                                                               \
    "Error:Pellans sif_reg_read: failed ctl read asic %d core %d, quad %x, reg %x, val %x")                 \
  X(MSG_NO_SUCH_QUAD, "Error:Pellans reg access: no quad %x on module_type %d asic %d, reg %x")             \
  X(MSG_MODIFY_READ, "Register reg  %x read value %x received data %x")                                     \
  X(MSG_MODIFY_WRITE, "Pellan Serdes Reg Modify addess is %x and value is %x")                              \
  X(MSG_QUAD_ID_FAILED, "Error:Pellans get quad_id failed serdes %d ")                                      \
  X(MSG_FW_ALREADY_READ, "NOTICE:Pellan fw file already read ")                                             \
  X(MSG_FW_NOT_FOUND, "Error:Serdes fw file not found at %s")                                               \
  X(MSG_FW_PATH, "NOTICE:Pellans serdes read fw: file_path %s")                                             \
  X(MSG_FW_OPEN_FAILED, "Error:File doesnt exist :%s")                                                      \
  X(MSG_FW_NO_MEMORY, "Error:Malloc failure for firmware")                                                  \
  X(MSG_FW_READ,                                                                                            \
    "NOTICE:Pellans serdes read fw: file read sucessfully pellan_orven_firmware %p size %d "                \
    "pellan_serdes_fw_read %d")                                                                             \
  X(MSG_NIF_CPU_RESET_FAILED, "Error:Pellans nif failed to set cpu_reset for asic %d quad %d value %d ")    \
  X(MSG_SIF_CPU_RESET_FAILED, "Error:Pellans sif failed to set cpu_reset for asic %d quad %d value %d ")    \
  X(MSG_NIF_REG_RESET_FAILED, "Error:Pellans nif failed to %s serdes regisers for asic %d")                 \
  X(MSG_SIF_REG_RESET_FAILED, "Error:Pellans sif failed to %s serdes regisers for asic %d")                 \
  X(MSG_NIF_CORE_FAILED, "Error:Pellans nif failed to assert serdes core for asic %d assert %d")            \
  X(MSG_SIF_CORE_FAILED, "Error:Pellans sif failed to assert serdes core for asic %d assert %d")            \
  X(MSG_NIF_RXCLK_FAILED, "Error:Pellans nif failed to rxclk_enable for asic %d assert %d")                 \
  X(MSG_SIF_RXCLK_FAILED, "Error:Pellans sif failed to rxclk_enable for asic %d assert %d")                 \
  X(MSG_BAD_CPU_RESET, "Error:Pellans failed to set cpu_reset for asic %d module_type %d ")                 \
  X(MSG_BAD_REG_RESET, "Error:Pellans failed to reset serdes regisers for asic %d module_type %d ")         \
  X(MSG_BAD_CORE, "Error:Pellans failed to assert serdes core for asic %d module_type %d ")                 \
  X(MSG_BAD_RXCLK, "Error:Pellans failed to rxclk_enable for asic %d module_type %d ")                      \
  X(MSG_BAD_APB_CPU, "Error:Pellans failed to do serdes_apb_cpu_reset for asic %d module_type %d ")         \
  X(MSG_BAD_CMU, "Error:Pellans failed to get cmu_rst_n for asic %d module_type %d ")                       \
  X(MSG_BAD_LANE_RESET, "Error:Pellans failed to reset serdes_lane for asic %d module_type %d ")            \
  X(MSG_NIF_CM0_CHNG_SET, "NOTICE:Serdes Init: asic_num %d quad %d cm0_state_chng_rdy set retry %d")        \
  X(MSG_SIF_CM0_CHNG_SET,                                                                                   \
    "NOTICE:Serdes sif init: asic_num %d cm0_state_chng_rdy set for all quad retry %d")                     \
  X(MSG_SIF_CM0_CHNG_UNSET, "NOTICE:Serdes sif init: asic_num %d quad %d cm0_state_chng_rdy not set ")      \
  X(MSG_NIF_LN_CHNG_SET, "NOTICE:Serdes Init: asic_num %d ln_state_chng_rdy is set retry %d")               \
  X(MSG_SIF_LN_CHNG_SET, "NOTICE:Serdes sif init: asic_num %d ln_state_chng_rdy set for all lane retry %d") \
  X(MSG_NIF_LN_CHNG_UNSET,                                                                                  \
    "NOTICE:Serdes Init: asic_num %d ln_state_chng_rdy is not set for quad %d lane %d ")                    \
  X(MSG_SIF_LN_CHNG_UNSET, "NOTICE:Serdes sif init: asic_num %d lane %d ln_state_chng_rdy not set ")        \
  X(MSG_NIF_CM0_OK_SET, "NOTICE:Serdes Init: asic_num %d quad %d cm0_ok is set retry %d")                   \
  X(MSG_SIF_CM0_OK_SET, "NOTICE:Serdes sif init: asic_num %d cm0_ok set for all quad retry %d")             \
  X(MSG_NIF_CM0_OK_UNSET, "NOTICE:Serdes Init: asic_num %d quad %d cm0_ok is not set ")                     \
  X(MSG_SIF_CM0_OK_UNSET, "NOTICE:Serdes sif init: asic_num %d quad %d cm0_ok not set ")                    \
  X(MSG_NIF_CM0_QUAD_SET, "NOTICE:Serdes Init: asic_num %d quad %d cm0_state_chng_rdy is set retry %d")     \
  X(MSG_NIF_CM0_QUAD_UNSET, "NOTICE:Serdes Init: asic_num %d quad %d cm0_state_chng_rdy is not set ")       \
  X(MSG_NIF_RX_SET, "NOTICE:Serdes Init: asic_num %d ln_rx_rdy is set retry %d")                            \
  X(MSG_SIF_RX_SET, "NOTICE:Serdes sif init: asic_num %d ln_rx_rdy set for all lane retry %d")              \
  X(MSG_NIF_RX_UNSET, "NOTICE:Serdes Init: asic_num %d ln_rx_rdy is not set for quad %d lane %d ")          \
  X(MSG_SIF_RX_UNSET, "NOTICE:Serdes sif init: asic_num %d lane %d ln_rx_rdy not set ")                     \
  X(MSG_NIF_TX_SET, "NOTICE:Serdes Init: asic_num %d ln_tx_rdy is set retry %d")                            \
  X(MSG_SIF_TX_SET, "NOTICE:Serdes sif init: asic_num %d ln_tx_rdy set for all lane retry %d")              \
  X(MSG_NIF_TX_UNSET, "NOTICE:Serdes Init: asic_num %d ln_tx_rdy is not set for quad %d lane %d ")          \
  X(MSG_SIF_TX_UNSET, "NOTICE:Serdes sif init: asic_num %d lane %d ln_tx_rdy not set ")                     \
  X(MSG_NIF_RXVALID_SET, "NOTICE:Serdes Init: asic_num %d ln_stat_rxvalid is set retry %d")                 \
  X(MSG_SIF_RXVALID_SET, "NOTICE:Serdes sif init: asic_num %d ln_stat_rxvalid set for all lane retry %d")   \
  X(MSG_NIF_RXVALID_UNSET,                                                                                  \
    "NOTICE:Serdes Init: asic_num %d ln_stat_rxvalid is not set for quad %d lane %d ")                      \
  X(MSG_SIF_RXVALID_UNSET, "NOTICE:Serdes sif init: asic_num %d lane %d ln_stat_rxvalid not set ")          \
  X(MSG_BAD_CM0_CHNG, "Error:Pellans failed to get cm0_state_chng_rdy for asic %d module_type %d ")         \
  X(MSG_BAD_LN_CHNG, "Error:Pellans failed to get ln_state_chng_rdy for asic %d module_type %d ")           \
  X(MSG_BAD_CM0_OK, "Error:Pellans failed to get cm0_ok for asic %d module_type %d ")                       \
  X(MSG_BAD_RX, "Error:Pellans failed to get ln_rx_rdy for asic %d module_type %d ")                        \
  X(MSG_BAD_RXVALID, "Error:Pellans failed to get ln_stat_rxvalid for asic %d module_type %d ")             \
  X(MSG_LANE_RXVALID_SET,                                                                                   \
    "NOTICE:Serdes Init: asic_num %d ln_stat_rxvalid_per_lane is succeed retry %dlane num %d")              \
  X(MSG_LANE_RXVALID_UNSET, "NOTICE:Serdes Init asic_num %dln_state_rxvalid_per_lane failedfor lane %d")    \
  X(MSG_LANE_RXVALID_BAD, "Error:Pellans ln_stat_rxvalid_per_lane: no lane %d on asic %d")
VTLOG_MESSAGES(pellan_core_msgs, PELLAN_CORE_MSGS)

constexpr u32 kNifQuads = 3;
constexpr u32 kSifQuads = 2;
// pellan_orven_get_quad_id rejects NIF indexes 10 and up. NIF index 9 is the last lane taken, at
// quad 2 lane 1; quad 2 lanes 2 and 3 are never addressed.
constexpr u32 kNifLanes = 10;  // in use of twelve positions
// Eight SIF lanes fill the four lane positions of each of the two SIF quads.
constexpr u32 kSifLanes = 8;

// Traces through dp::trace with this file's message table. The tables below hold the ids it is
// handed.
template <typename... Args>
void trace(unsigned id, Args... args) {
  dp::trace(pellan_core_msgs, id, args...);
}
// The two register-modify traces are notices although their texts carry no prefix.
template <typename... Args>
void notice(unsigned id, Args... args) {
  // Checked at compile time: a trace whose argument pack does not fit fails to build instead of
  // emitting a truncated message.
  static_assert(tev::trace_args_fit<Args...>, ZEMRA_TRACE_ARGS_FIT_MESSAGE);
  vtlog_emit(&pellan_core_msgs, id, dev_obj_vtlog_mod_id, VTLOG_NOTICE, args...);
}

// ---------------------------------------------------------------------------
// The windows

using window_write = tev_status (*)(u32, u32, u32);
using window_read = tev_status (*)(u32, u32, u32*);
// One module type's indirect access. The address register is loaded first; then the control
// register is either written with the data or read back. quads bounds the quad of every access.
// Only the read-failure texts differ per module; the write-failure texts are shared.
struct window {
  window_write addr;
  window_write data;
  window_read read;
  u32 quads;
  unsigned read_addr_failed, read_data_failed;
};
// The table is indexed by module_type, so PELLAN_NIF and PELLAN_SIF must stay 0 and 1. Any other
// value gives null, and the register accessors then return OK without touching hardware.
const window* window_of(u32 module_type) {
  static const window kWindows[] = {
      {tev_write_NifSerdesAccAddrReg, tev_write_NifSerdesAccCtlReg, tev_read_NifSerdesAccCtlReg, kNifQuads,
       MSG_NIF_READ_ADDR_FAILED, MSG_NIF_READ_DATA_FAILED},
      {tev_write_SifSerdesAccAddrReg, tev_write_SifSerdesAccCtlReg, tev_read_SifSerdesAccCtlReg, kSifQuads,
       MSG_SIF_READ_ADDR_FAILED, MSG_SIF_READ_DATA_FAILED},
  };
  return module_type < std::size(kWindows) ? &kWindows[module_type] : nullptr;
}

// The low 15 bits carry the register and bits 15–16 the quad. For quad 2, reg 0x1234 this gives
// 0x1234 | 0x10000 = 0x11234; a reg of 0x9234 loses bit 15 and gives the same word.
u32 address_word(u32 quad, u32 reg) { return (reg & 0x7FFF) | ((quad & 3) << 15); }

// The address step of an access; a quad the interface does not have (a lane
// index past its lanes gives quad 0xFFFF) reaches no register.
tev_status load_address(const window& w, u32 module_type, u32 asic, u32 quad, u32 reg) {
  // The check comes before address_word keeps only two quad bits, so the 0xFFFF of an out-of-range
  // lane is rejected here instead of being masked to quad 3.
  if (quad >= w.quads) {
    trace(MSG_NO_SUCH_QUAD, quad, module_type, asic, reg);
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  // The driver's second argument is always 0 here. The core argument of the public accessors
  // reaches only their traces.
  return w.addr(asic, 0, address_word(quad, reg));
}

// ---------------------------------------------------------------------------
// Resets

// What a reset operation hands the driver for the caller's value.
enum class rule : u8 { is_one, non_zero, is_zero, lanes_released };
// Turns the caller's value into the one the driver gets. For value 2: is_one gives 0, non_zero
// gives 1, is_zero gives 0, lanes_released gives 0. For value 0: is_zero gives 1 and
// lanes_released gives 0xFF, the eight SIF lane bits.
u32 apply(rule r, u32 v) {
  switch (r) {
    case rule::is_one:
      return v == 1;
    case rule::non_zero:
      return v != 0;
    case rule::is_zero:
      return v == 0;
    case rule::lanes_released:
      return v == 0 ? 0xFF : 0;
  }
  // Not reached for the four rules; it only gives the function a return on every path.
  return 0;
}

using setter = tev_status (*)(u32, u32, u32, u32);
using indexed_setter = tev_status (*)(u32, u32, u32, u32, u32);
// One driver call of a reset: a whole-interface setter, or an indexed one for
// each quad 0 to 2 (or each NIF lane 0 to 9).
struct reset_call {
  // A filled slot sets exactly one of whole and indexed. A slot with both null ends the side's
  // list in run_side.
  setter whole;
  indexed_setter indexed;
  // 1 for a whole-interface call; 3 or 10 for an indexed one, whose loop index goes to the driver
  // as the quad or lane.
  u32 count;
  rule r;
};
// How a failure of a row is traced: not at all, with (asic, quad, value),
// with (action, asic) or with (asic, value).
enum class failure_shape : u8 { none, asic_quad_value, action_asic, asic_value };
struct reset_side {
  reset_call calls[3];
  // The text traced on a failure. It is 0 on rows whose shape is none, since those are never
  // traced.
  unsigned failed;
};
struct reset_row {
  reset_side nif, sif;
  failure_shape shape;
  // Applies to the NIF side only: reset() always runs the SIF side without stopping.
  bool stop_at_failure;  // the NIF calls stop at the first that fails
  unsigned bad_module;
};

// Helpers that fill a reset_call, so each table slot states only its setter and rule. Slots left
// unnamed are zero, which is the empty slot that ends a side.
constexpr reset_call whole(setter s, rule r) { return {s, nullptr, 1, r}; }
constexpr reset_call per_quad(indexed_setter s, rule r) { return {nullptr, s, kNifQuads, r}; }
constexpr reset_call per_lane(indexed_setter s, rule r) { return {nullptr, s, kNifLanes, r}; }

// The order must match the rows of kResets, which reset() indexes by these ids.
enum reset_id : u8 { CPU, REGISTERS, CORE, RXCLK, APB_CPU, CMU, LANES };
// For the SIF side of APB_CPU, three whole calls run in the listed order with the same translated
// value: CPU reset, APB reset line, common APB reset. CPU is the only row with a per-quad failure
// text; there the loop index is a quad.
const reset_row kResets[] = {
    /* CPU */ {{{per_quad(tev_nif_serdes_set_cpu_reset_per_quad, rule::is_one)}, MSG_NIF_CPU_RESET_FAILED},
               {{whole(tev_sif_serdes_set_cpu_reset_i_all_quad, rule::is_one)}, MSG_SIF_CPU_RESET_FAILED},
               failure_shape::asic_quad_value,
               true,
               MSG_BAD_CPU_RESET},
    /* REGISTERS */
    {{{whole(tev_nif_serdes_register_reset, rule::non_zero)}, MSG_NIF_REG_RESET_FAILED},
     {{whole(tev_sif_serdes_register_reset, rule::non_zero)}, MSG_SIF_REG_RESET_FAILED},
     failure_shape::action_asic,
     false,
     MSG_BAD_REG_RESET},
    /* CORE */
    {{{whole(tev_nif_serdes_phy_core_reset, rule::non_zero)}, MSG_NIF_CORE_FAILED},
     {{whole(tev_sif_serdes_phy_core_reset_all_quad, rule::non_zero)}, MSG_SIF_CORE_FAILED},
     failure_shape::asic_value,
     false,
     MSG_BAD_CORE},
    /* RXCLK */
    {{{whole(tev_nif_serdes_set_rxclk_fix_en, rule::is_one)}, MSG_NIF_RXCLK_FAILED},
     {{whole(tev_sif_serdes_set_rxclk_fix_en, rule::is_one)}, MSG_SIF_RXCLK_FAILED},
     failure_shape::asic_value,
     false,
     MSG_BAD_RXCLK},
    /* APB_CPU: the NIF quads are taken in turn inside apb_cpu_reset() */
    {{{whole(tev_nif_serdes_common_apb_reset, rule::non_zero)}, 0},
     {{whole(tev_sif_serdes_set_cpu_reset_i_all_quad, rule::non_zero),
       whole(tev_sif_serdes_set_apb_reset_n_i_all_quad, rule::non_zero),
       whole(tev_sif_serdes_common_apb_reset, rule::non_zero)},
      0},
     failure_shape::none,
     false,
     MSG_BAD_APB_CPU},
    /* CMU */
    {{{per_quad(tev_nif_serdes_set_cmu_rst_n_per_quad, rule::is_zero)}, 0},
     {{whole(tev_sif_serdes_set_cm0_rst_n_i_all_quad, rule::is_zero)}, 0},
     failure_shape::none,
     false,
     MSG_BAD_CMU},
    /* LANES */
    {{{per_lane(tev_nif_serdes_set_ln_rst_n_per_lane, rule::is_zero)}, 0},
     {{whole(tev_sif_serdes_set_ln_rst_n_all_lane, rule::lanes_released)}, 0},
     failure_shape::none,
     false,
     MSG_BAD_LANE_RESET},
};

// The value traced is the caller's, not the translated one. With action_asic a nonzero value names
// the reset action and zero names its removal.
void trace_failure(const reset_row& row, unsigned id, u32 asic, u32 quad, u32 value) {
  switch (row.shape) {
    case failure_shape::asic_quad_value:
      trace(id, asic, quad, value);
      break;
    case failure_shape::action_asic:
      trace(id, value ? "reset" : "remove reset ", asic);
      break;
    case failure_shape::asic_value:
      trace(id, asic, value);
      break;
    case failure_shape::none:
      break;
  }
}

// The calls of one side of a row in order; the OR of their statuses, or the
// status of the first failure where the row stops there.
tev_status run_side(const reset_row& row, const reset_side& side, bool stops, u32 asic, u32 value) {
  // Statuses are ORed, so a single failure anywhere makes the side's result nonzero even when
  // later calls succeed.
  tev_status all = ERR_ASIC_SW_OK;
  for (const reset_call& c : side.calls) {
    if (!c.whole && !c.indexed) break;
    // Translated once per slot; every index of an indexed call gets the same driver value.
    const u32 v = apply(c.r, value);
    for (u32 i = 0; i < c.count; ++i) {
      const tev_status st = c.whole ? c.whole(asic, 0, 0, v) : c.indexed(asic, 0, 0, i, v);
      all |= st;
      // A failing call is traced and, unless the side stops, the loop goes on to the next index
      // and slot.
      if (st == ERR_ASIC_SW_OK) continue;
      trace_failure(row, side.failed, asic, i, value);
      // The OR returned here already includes the failing status, so a caller still sees the
      // failure.
      if (stops) return all;
    }
  }
  return all;
}

// An unknown module_type is traced with the row's text, yet OK is returned, so callers see success
// with nothing reset.
tev_status reset(reset_id id, u32 asic, u32 module_type, u32 value) {
  const reset_row& row = kResets[id];
  switch (module_type) {
    case PELLAN_NIF:
      return run_side(row, row.nif, row.stop_at_failure, asic, value);
    case PELLAN_SIF:
      return run_side(row, row.sif, false, asic, value);
    default:
      trace(row.bad_module, asic, module_type);
      return ERR_ASIC_SW_OK;
  }
}

// ---------------------------------------------------------------------------
// Readiness polls

using vector_getter = tev_status (*)(u32, u32, u32, u32*);
using quad_getter = tev_status (*)(u32, u32, u32, u32, u32*);
// One readiness condition for both groups. A NIF row sets exactly one of nif_quad and nif_vector.
// sif_quads chooses both the SIF ready value and how many bits are traced when it is not reached.
struct poll_row {
  // NIF: one poll per quad of quad_get (ready at 1), or one of the lane vector (ready at 0x3FF).
  quad_getter nif_quad;
  vector_getter nif_vector;
  unsigned nif_set, nif_unset;  // nif_unset 0: no trace
  // SIF: the quad vector (ready at 3) or the lane vector (ready at 0xFF).
  vector_getter sif;
  bool sif_quads;
  unsigned sif_set, sif_unset;
  unsigned bad_module;
  // What poll() returns for an unknown module_type. It is ERR_ASIC_SW_REG_INVALID for the
  // ln_rx_rdy and ln_stat_rxvalid rows and OK for the others.
  tev_status bad_module_status;
};

// The order must match the rows of kPolls. QUAD_CM0_CHNG and CM0_CHNG_PER_QUAD read the same NIF
// getter; the former has no unset text, so a quad that stays unready is not traced.
enum poll_id : u8 { QUAD_CM0_CHNG, LN_CHNG, CM0_OK, CM0_CHNG_PER_QUAD, LN_RX, LN_TX, LN_RXVALID };
const poll_row kPolls[] = {
    {tev_nif_serdes_get_cm0_state_chng_rdy_per_quad, nullptr, MSG_NIF_CM0_CHNG_SET, 0,
     tev_sif_serdes_get_cm0_state_chng_rdy_all_quad, true, MSG_SIF_CM0_CHNG_SET, MSG_SIF_CM0_CHNG_UNSET,
     MSG_BAD_CM0_CHNG, ERR_ASIC_SW_OK},
    {nullptr, tev_nif_serdes_get_ln_state_chng_rdy_all_lane, MSG_NIF_LN_CHNG_SET, MSG_NIF_LN_CHNG_UNSET,
     tev_sif_serdes_get_ln_state_chng_rdy_all_lane, false, MSG_SIF_LN_CHNG_SET, MSG_SIF_LN_CHNG_UNSET,
     MSG_BAD_LN_CHNG, ERR_ASIC_SW_OK},
    {tev_nif_serdes_get_cm0_rst_per_quad, nullptr, MSG_NIF_CM0_OK_SET, MSG_NIF_CM0_OK_UNSET,
     tev_sif_serdes_get_cm0_ok_all_quad, true, MSG_SIF_CM0_OK_SET, MSG_SIF_CM0_OK_UNSET, MSG_BAD_CM0_OK,
     ERR_ASIC_SW_OK},
    {tev_nif_serdes_get_cm0_state_chng_rdy_per_quad, nullptr, MSG_NIF_CM0_QUAD_SET, MSG_NIF_CM0_QUAD_UNSET,
     tev_sif_serdes_get_cm0_state_chng_rdy_all_quad, true, MSG_SIF_CM0_CHNG_SET, MSG_SIF_CM0_CHNG_UNSET,
     MSG_BAD_CM0_CHNG, ERR_ASIC_SW_OK},
    {nullptr, tev_nif_serdes_get_ln_rx_rdy_all_lane, MSG_NIF_RX_SET, MSG_NIF_RX_UNSET,
     tev_sif_serdes_get_ln_rx_rdy_all_lane, false, MSG_SIF_RX_SET, MSG_SIF_RX_UNSET, MSG_BAD_RX,
     ERR_ASIC_SW_REG_INVALID},
    {nullptr, tev_nif_serdes_get_ln_tx_rdy_all_lane, MSG_NIF_TX_SET, MSG_NIF_TX_UNSET,
     tev_sif_serdes_get_ln_tx_rdy_all_lane, false, MSG_SIF_TX_SET, MSG_SIF_TX_UNSET, MSG_BAD_LN_CHNG,
     ERR_ASIC_SW_OK},
    {nullptr, tev_nif_serdes_get_ln_stat_rxvalid_all_lane, MSG_NIF_RXVALID_SET, MSG_NIF_RXVALID_UNSET,
     tev_sif_serdes_get_ln_stat_rxvalid_all_lane, false, MSG_SIF_RXVALID_SET, MSG_SIF_RXVALID_UNSET,
     MSG_BAD_RXVALID, ERR_ASIC_SW_REG_INVALID},
};

// Ten low bits for the ten NIF lanes. Ready needs exact equality, so a set bit in position 10 or
// 11 also keeps a NIF vector poll from being ready.
constexpr u32 kNifLanesReady = 0x3FF;
constexpr u32 kSifLanesReady = 0xFF;
constexpr u32 kSifQuadsReady = 3;
// The trace loop walks all three quads × four lanes. A clear bit at position 10 or 11 (quad 2
// lanes 2–3) is traced as unset like any other.
constexpr u32 kNifLanePositions = 12;

// The result carries only the ORed driver statuses. A quad or lane that never became ready shows
// only in the trace, so callers cannot tell it from readiness by the return value.
tev_status poll_nif(const poll_row& row, u32 asic) {
  if (row.nif_quad) {
    tev_status st = ERR_ASIC_SW_OK;
    // Each quad gets its own full poll of up to pellanRetry reads, one after another.
    for (u32 q = 0; q < kNifQuads; ++q) {
      const pellan::poll_outcome o =
          pellan::poll([&](u32* v) { return row.nif_quad(asic, 0, 0, q, v); }, [](u32 v) { return v == 1; });
      st |= o.status;
      if (o.ready)
        trace(row.nif_set, asic, q, o.left);
      else if (row.nif_unset)
        trace(row.nif_unset, asic, q);
    }
    return st;
  }
  const pellan::poll_outcome o = pellan::poll([&](u32* v) { return row.nif_vector(asic, 0, 0, v); },
                                              [](u32 v) { return v == kNifLanesReady; });
  if (o.ready) {
    trace(row.nif_set, asic, o.left);
    return o.status;
  }
  // For a last value of 0x3FB, bit 2 is clear and quad 0 lane 2 is traced; the clear bits 10 and
  // 11 trace quad 2 lanes 2 and 3. With pellanRetry 0 no read is made, last stays 0 and every
  // position is traced.
  for (u32 pos = 0; pos < kNifLanePositions; ++pos)
    if (!(o.last >> pos & 1)) trace(row.nif_unset, asic, pos >> 2, pos & 3);
  return o.status;
}

// `all_ready`, when given, tells whether the poll saw everything ready.
tev_status poll_sif(const poll_row& row, u32 asic, bool* all_ready = nullptr) {
  // The two SIF quads need 0b11 and the eight SIF lanes 0xFF. Again ready needs exact equality.
  const u32 ready = row.sif_quads ? kSifQuadsReady : kSifLanesReady;
  const pellan::poll_outcome o =
      pellan::poll([&](u32* v) { return row.sif(asic, 0, 0, v); }, [&](u32 v) { return v == ready; });
  if (all_ready) *all_ready = o.ready;
  if (o.ready) {
    trace(row.sif_set, asic, o.left);
    return o.status;
  }
  const u32 bits = row.sif_quads ? kSifQuads : kSifLanes;
  for (u32 b = 0; b < bits; ++b)
    if (!(o.last >> b & 1)) trace(row.sif_unset, asic, b);
  return o.status;
}

// Dispatches a row to the group named by module_type. Only the SIF path can report full readiness,
// and only to the one caller that passes all_ready directly.
tev_status poll(poll_id id, u32 asic, u32 module_type) {
  const poll_row& row = kPolls[id];
  switch (module_type) {
    case PELLAN_NIF:
      return poll_nif(row, asic);
    case PELLAN_SIF:
      return poll_sif(row, asic);
    default:
      trace(row.bad_module, asic, module_type);
      return row.bad_module_status;
  }
}

// ---------------------------------------------------------------------------
// Firmware

// The stream once read (pellan_serdes_fw_read counts the reads that worked)
// and the poll parameters, as loaded.
void reset_core(void*) {
  // Frees the cached stream and returns every exported core setting to its initial value, so the
  // next read opens the file again.
  if (pellan_orven_fw) __selva_free(pellan_orven_fw, "Pellans");
  pellan_orven_fw = nullptr;
  pellan_orven_fw_size = 0;
  pellan_serdes_fw_read = 0;
  pellans_firmware_local_file = "Pellans_X11c_fw_orven.verilog";
  pellanDelay = 1000;
  pellanRetry = 5;
}
// reset_core is handed to dp::register_reset when this file's statics are initialized.
const bool kFirmwareResets = dp::register_reset(reset_core);

// Returns -1 for anything that is not a hex digit; the line parser skips such characters without
// ending the byte.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace pellan {

// Empty lines and lines starting with '@' add nothing. For "0A 1B\n": '0' and 'A' build 0x0A, the
// space stores it, '1' and 'B' build 0x1B and the newline stores it. A byte is stored only when
// some character follows its second digit.
void parse_firmware_line(const char* line, size_t length, u8* out, u32* size) {
  if (length == 0 || line[0] == '@' || line[0] == '\0') return;
  u32 nibbles = 2;
  u32 byte = 0;
  for (size_t i = 0; i < length && line[i] != '\0'; ++i) {
    if (nibbles == 0) {
      // The character after the second digit completes the byte unseen.
      out[(*size)++] = static_cast<u8>(byte);
      nibbles = 2;
      byte = 0;
      continue;
    }
    const int v = hex_value(line[i]);
    if (v < 0) continue;
    --nibbles;
    byte += static_cast<u32>(v) << (4 * nibbles);
  }
}

// The steps run in order: the stream is fetched (cached after the first read), the group is put in
// the download mode, then each byte is written in order. The first failure ends the download with
// its status. A read failure returns ERR_ASIC_SW_INVALID_PARAM.
tev_status download_firmware(u32 module_type, u32 asic, const download_texts& t) {
  const auto say = [&](unsigned id, auto... args) {
    // Each text's level is taken from the text itself by dp::level_of, so the caller's table
    // decides which messages are errors and which are notices.
    vtlog_emit(t.table, id, dev_obj_vtlog_mod_id, dp::level_of(t.table->texts[id]), args...);
  };
  u32 size = 0;
  u8* stream = nullptr;
  if (pellan_serdes_read_firmware(&size, &stream) != 0) {
    say(t.read_failed);
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  say(t.file_read, static_cast<void*>(stream), size);
  say(t.mode, asic, "slow");
  const bool nif = module_type == PELLAN_NIF;
  const setter mode = nif ? tev_nif_serdes_set_pmld_mode : tev_sif_serdes_set_pmld_mode;
  const setter data = nif ? tev_nif_serdes_set_pmld_data : tev_sif_serdes_set_pmld_data;
  // The mode is set with value 0 before any byte. If that fails, no data reaches the quads.
  if (const tev_status st = mode(asic, 0, 0, 0)) {
    say(t.mode_failed);
    return st;
  }
  // The stream goes to the quad CPUs as it was read: the file carries no
  // integrity data to check it against.
  for (u32 i = 0; i < size; ++i) {
    if (const tev_status st = data(asic, 0, 0, stream[i])) {
      say(t.data_failed, asic, u32{stream[i]});
      return st;
    }
  }
  // A 1000 µs pause after the last byte, before done is reported and OK returned.
  zt_usleep(1000);
  say(t.done, asic);
  return ERR_ASIC_SW_OK;
}

}  // namespace pellan

extern "C" {

// The address step rejects a missing quad (traced with MSG_NO_SUCH_QUAD as well as the write
// text). The data write runs only after the address loaded.
tev_status pellans_reg_write(u32 module_type, u32 asic, u32 core, u32 quad, u32 reg, u32 value) {
  const window* w = window_of(module_type);
  if (!w) return ERR_ASIC_SW_OK;
  if (const tev_status st = load_address(*w, module_type, asic, quad, reg)) {
    trace(MSG_WRITE_ADDR_FAILED, asic, core, quad, reg);
    return st;
  }
  if (const tev_status st = w->data(asic, 0, value)) {
    trace(MSG_WRITE_DATA_FAILED, asic, core, quad, reg, value);
    return st;
  }
  return ERR_ASIC_SW_OK;
}

// On a failed step *value is left as the caller set it; only an unknown module_type writes 0 to
// it. Callers should initialise the value they pass.
tev_status pellans_reg_read(u32 module_type, u32 asic, u32 core, u32 quad, u32 reg, u32* value) {
  const window* w = window_of(module_type);
  if (!w) {
    *value = 0;
    return ERR_ASIC_SW_OK;
  }
  if (const tev_status st = load_address(*w, module_type, asic, quad, reg)) {
    trace(w->read_addr_failed, asic, core, quad, reg);
    return st;
  }
  u32 word = 0;
  if (const tev_status st = w->read(asic, 0, &word)) {
    // The traced word is whatever the driver left in it, 0 if it wrote nothing.
    trace(w->read_data_failed, asic, core, quad, reg, word);
    return st;
  }
  *value = word;
  return ERR_ASIC_SW_OK;
}

// Read, merge, write back. Only the low 16 bits of value can be set. A mask bit above bit 15
// clears that bit of the old word and writes 0 there. Example: old 0x00AB, value 0x00F0, mask
// 0x00F0 gives 0x000B | 0x00F0 = 0x00FB.
tev_status pellan_serdes_reg_modify(u32 module_type, u32 asic, u32 core, u32 quad, u32 reg, u32 value,
                                    u32 mask) {
  u32 old = 0;
  const tev_status st = pellans_reg_read(module_type, asic, core, quad, reg, &old);
  // Traced before the status is checked, so a failed read still logs a read value of 0.
  notice(MSG_MODIFY_READ, reg, old, value);
  // A value that could not be read is not written back over.
  if (st != ERR_ASIC_SW_OK) return st;
  const u32 word = (old & ~mask) | (value & mask & 0xFFFF);
  notice(MSG_MODIFY_WRITE, reg, word);
  return pellans_reg_write(module_type, asic, core, quad, reg, word);
}

// Per-lane copies of a register lie 0x800 apart from the lane-0 address. Reg 0x100 for lane 3 is
// 0x1900, which still fits the 15 address bits of address_word.
u32 pellan_orven_lane_reg(u32 reg, u32 lane) { return reg + lane * 0x800; }

// NIF index 6 gives quad 1 lane 2; SIF index 5 gives quad 1 lane 1. An index past the group's
// lanes gives lane 255 and quad 0xFFFF. An unknown module_type is traced and rejects every index.
u32 pellan_orven_get_quad_id(u32 module_type, u32 index, u32* lane) {
  const u32 lanes = module_type == PELLAN_NIF ? kNifLanes : module_type == PELLAN_SIF ? kSifLanes : 0;
  if (!lanes) trace(MSG_QUAD_ID_FAILED, index);
  if (index >= lanes) {
    *lane = 255;
    return 0xFFFF;
  }
  *lane = index & 3;
  return index >> 2;
}

// The inverse of pellan_orven_get_quad_id for accepted indexes: quad 2 lane 1 gives 9.
u32 serdes_orven_get_globallane(u32 quad, u32 lane) { return quad * 4 + lane; }

// Linear search in which the first matching entry wins. An address not in the table gives 3, one
// past the last index.
u32 get_nif_quad_index_from_quad_add(u32 address) {
  for (u32 i = 0; i < std::size(pellans_orven_nif_slave); ++i)
    if (pellans_orven_nif_slave[i] == address) return i;
  return 3;
}

int pellan_serdes_read_firmware(u32* size, u8** stream) {
  if (pellan_serdes_fw_read != 0) {
    *size = pellan_orven_fw_size;
    *stream = pellan_orven_fw;
    trace(MSG_FW_ALREADY_READ);
    return 0;
  }
  // An unset variable joins as an empty string, so the path starts at "/usr/lykos/conf/".
  const char* base = getenv("SW_TARVO_BASE");
  char path[256];
  // A path too long for the buffer is not cut (a cut path names another
  // file): it is a file that is not there.
  const int path_length = snprintf(path, sizeof path, "%s/usr/lykos/conf/%s", base ? base : "",
                                   pellans_firmware_local_file ? pellans_firmware_local_file : "");
  const bool fits = path_length >= 0 && static_cast<size_t>(path_length) < sizeof path;
  struct stat st;
  if (!fits || zos_stat(path, &st) != 0) {
    trace(MSG_FW_NOT_FOUND, static_cast<const char*>(path));
    return -1;
  }
  trace(MSG_FW_PATH, static_cast<const char*>(path));
  FILE* f = zos_fopen(path, "r");
  if (!f) {
    trace(MSG_FW_OPEN_FAILED, static_cast<const char*>(path));
    return -1;
  }
  // Sizing by the file length is enough: each stored byte takes at least three characters of its
  // line (two digits and the one after), so the stream stays under length bytes.
  fseek(f, 0, SEEK_END);
  const long length = ftell(f);
  fseek(f, 0, SEEK_SET);
  u8* buffer = length < 0
                   ? nullptr
                   : static_cast<u8*>(__selva_malloc(static_cast<size_t>(length) + 1, "BYTE", "Pellans"));
  if (!buffer) {
    trace(MSG_FW_NO_MEMORY);
    fclose(f);
    return -1;
  }
  // The buffer is published with size 0 before parsing, and the parser appends straight into the
  // exported stream and size.
  pellan_orven_fw = buffer;
  pellan_orven_fw_size = 0;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t n;
  // Reads until getline reports end of file or an error. A line that fails partway ends the loop
  // with what was stored so far kept.
  while ((n = getline(&line, &capacity, f)) > 0)
    pellan::parse_firmware_line(line, static_cast<size_t>(n), pellan_orven_fw, &pellan_orven_fw_size);
  free(line);  // NOLINT: getline's buffer
  fclose(f);
  // Counted only here, after a read that worked, so a failed attempt leaves the next call to try
  // the file again.
  ++pellan_serdes_fw_read;
  trace(MSG_FW_READ, static_cast<void*>(pellan_orven_fw), pellan_orven_fw_size, pellan_serdes_fw_read);
  *size = pellan_orven_fw_size;
  *stream = pellan_orven_fw;
  return 0;
}

// Each of these wrappers runs one row of kResets for the group named by module_type, which also
// decides the value translation and the failure traces.
tev_status pellan_orven_cpu_reset(u32 asic, u32 module_type, u32 value) {
  return reset(CPU, asic, module_type, value);
}
tev_status pellan_orven_serdes_register_reset(u32 asic, u32 module_type, u32 value) {
  return reset(REGISTERS, asic, module_type, value);
}
tev_status pellan_orven_serdes_core_assert(u32 asic, u32 module_type, u32 value) {
  return reset(CORE, asic, module_type, value);
}
tev_status pellan_orven_serdes_rxclk_enable(u32 asic, u32 module_type, u32 value) {
  return reset(RXCLK, asic, module_type, value);
}
tev_status pellan_orven_serdes_apb_cpu_reset(u32 asic, u32 module_type, u32 value) {
  // SIF and unknown module types take the table row as it is; only NIF goes through the per-quad
  // sequence below.
  if (module_type != PELLAN_NIF) return reset(APB_CPU, asic, module_type, value);
  // Per quad the CPU, then the APB line; the common APB reset last.
  tev_status st = ERR_ASIC_SW_OK;
  // Value 1 sets each quad's CPU reset to 1 and its APB line to 0; value 0 does the opposite.
  // Failures here are neither traced nor stop the loop, but they are ORed into the result.
  for (u32 q = 0; q < kNifQuads; ++q) {
    st |= tev_nif_serdes_set_cpu_reset_per_quad(asic, 0, 0, q, apply(rule::non_zero, value));
    st |= tev_nif_serdes_set_apb_reset_n_per_quad(asic, 0, 0, q, apply(rule::is_zero, value));
  }
  return st | reset(APB_CPU, asic, module_type, value);
}
tev_status pellan_orven_serdes_cmu_rst_n_assert(u32 asic, u32 module_type, u32 value) {
  return reset(CMU, asic, module_type, value);
}
tev_status pellan_orven_serdes_lane_reset_assert(u32 asic, u32 module_type, u32 value) {
  return reset(LANES, asic, module_type, value);
}

// The SIF flag is set only when both quads were seen ready: the SIF bring-up
// loads the firmware of quads that are not.
tev_status pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(u32 asic, u32 module_type, u32* ready) {
  // NIF and unknown module types use the ordinary poll and leave *ready untouched.
  if (module_type != PELLAN_SIF) return poll(QUAD_CM0_CHNG, asic, module_type);
  bool all = false;
  const tev_status st = poll_sif(kPolls[QUAD_CM0_CHNG], asic, &all);
  // Only ever set to 1, never cleared, so the caller's initial value stands when a quad stays
  // unready.
  if (ready && all) *ready = 1;
  return st;
}
// These wrappers differ only in the kPolls row they pass. For NIF and SIF their results carry
// driver statuses only, not readiness.
tev_status pellan_orven_serdes_get_ln_state_chng_rdy_all_lane(u32 asic, u32 module_type) {
  return poll(LN_CHNG, asic, module_type);
}
tev_status pellan_orven_serdes_get_quad_cm0_ok_status(u32 asic, u32 module_type) {
  return poll(CM0_OK, asic, module_type);
}
tev_status pellan_orven_serdes_get_cm0_state_chng_rdy_per_quad(u32 asic, u32 module_type) {
  return poll(CM0_CHNG_PER_QUAD, asic, module_type);
}
tev_status pellan_orven_serdes_wait_for_ln_rx_rdy(u32 asic, u32 module_type) {
  return poll(LN_RX, asic, module_type);
}
tev_status pellan_orven_serdes_wait_for_ln_tx_rdy(u32 asic, u32 module_type) {
  return poll(LN_TX, asic, module_type);
}
tev_status pellan_orven_serdes_wait_for_ln_stat_rxvalid(u32 asic, u32 module_type) {
  return poll(LN_RXVALID, asic, module_type);
}

// Polls the whole NIF rxvalid vector but waits only for this lane's bit. Serdes_index 6 gives quad
// 1 lane 2, g 6 and bit 0x40; for every accepted index g equals serdes_index.
tev_status pellan_orven_serdes_ln_stat_rxvalid_per_lane(u32 asic, u32 serdes_index) {
  u32 lane = 0;
  const u32 quad = pellan_orven_get_quad_id(PELLAN_NIF, serdes_index, &lane);
  if (quad == 0xFFFF) {
    trace(MSG_LANE_RXVALID_BAD, serdes_index, asic);
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  const u32 g = serdes_orven_get_globallane(quad, lane);
  const pellan::poll_outcome o =
      pellan::poll([&](u32* v) { return tev_nif_serdes_get_ln_stat_rxvalid_all_lane(asic, 0, 0, v); },
                   [&](u32 v) { return (v >> g & 1) != 0; });
  // Unlike the group polls, a lane that never shows valid is reported in the result, as
  // ERR_ASIC_SW_RETRY_CNT_EXCEEDED.
  if (!o.ready) {
    trace(MSG_LANE_RXVALID_UNSET, asic, g);
    return ERR_ASIC_SW_RETRY_CNT_EXCEEDED;
  }
  trace(MSG_LANE_RXVALID_SET, asic, o.left, g);
  // On success, the ORed statuses of the reads that were made.
  return o.status;
}

}  // extern "C"

// Stack-interface set-up: one SIF SerDes object per ASIC, core and SIF port
// and the host's stacking FEC objects, kept in the tables the sequencing and
// supervision index; the SIF port count and the stacking high-speed flag;
// the SIF hard resets and the SIF SerDes configuration through the first
// SIF object.
#include <stdlib.h>

#include <iterator>

#include "pardo.h"
#include "selva.h"
#include "sif_kit.h"
#include "tev/core.h"
#include "tev/stacking.h"

extern "C" {
// Handles of each ASIC by ASIC number, filled by zmra_serdes_init_dev_objects; the hard resets
// below index it directly, so they need that set-up to have run first.
u32* asic_handle = nullptr;
// SIF objects, one slot per ASIC, core and SIF port in that nesting order; a slot stays null when
// its object could not be created, and sif::send answers such a slot with DEV_PORT_BAD_ARGUMENT.
void** dev_sif = nullptr;
// FEC objects, fecs slots per ASIC at asic * fecs + j; stays null when the board has no SIF FEC
// support.
void** dev_fec = nullptr;
}

namespace {

// Each X entry pairs a message index with its text; the MSG_ names are the indices dp::trace takes
// into setup_msgs.
#define SIF_SETUP_MSGS(X)                                                                                 \
  X(MSG_NOT_OSTREL, "DBG:Determine high speed : self switch is NOT an ostrel board.")                     \
  X(MSG_OSTREL, "DBG:Determine high speed : self switch is an ostrel board.")                             \
  X(MSG_NO_PORTS, "Error:Failed to get total sif ports")                                                  \
  X(MSG_NO_ASIC_COUNT, "Error:Failed to get the asic count from platform api")                            \
  X(MSG_NO_CORES, "Error:tev_get_asic_num_cores: failed to get the core count")                           \
  X(MSG_ALREADY, "DBG:sif_serdes dev_objects already created and initialized.")                           \
  X(MSG_NO_HANDLE_TABLE, "Error:Failed to malloc for asic handle strucutre")                              \
  X(MSG_NO_SIF_TABLE, "Error:Failed to malloc for dev_port structure")                                    \
  X(MSG_NO_FEC_CORES, "Error:Failed to get num_fec_cores")                                                \
  X(MSG_NO_FEC_TABLE, "Error:Failed to malloc for dev_port fec structure")                                \
  X(MSG_APP_REFUSED, "Error:Dev-object init for app(%s) not supported")                                   \
  X(MSG_NO_ASIC_HANDLE, "Error:Failed to obtain handle for asic: %d")                                     \
  X(MSG_SIF_CREATE, "Error:sif_serdes[%d,%d][%d] failed dev port create, status = %d")                    \
  X(MSG_SIF_INIT, "Error:sif_serdes[%d,%d][%d] failed dev port init, status = %d")                        \
  X(MSG_SIF_START, "Error:sif_serdes[%d,%d][%d] failed dev port start, status = %d")                      \
  X(MSG_NO_OBJECT, "Error:Failed to get the dev port object at index 0")                                  \
  X(MSG_NO_SPEED, "Error:Failed to set SIF serdes speed")                                                 \
  X(MSG_FEC_CREATE, "Error:sif_fec[%d,%d] failed dev port create, status = %d")                           \
  X(MSG_FEC_INIT, "Error:sif_fec[%d,%d] failed dev port init, status = %d")                               \
  X(MSG_FEC_START, "Error:sif_fec[%d,%d] failed dev port start, status = %d")                             \
  X(MSG_NO_SEQ_UPDATE, "Error:Failed to set SIF serdes seq update")                                       \
  X(MSG_HARD_RESET_STARTED, "NOTICE:SIF SERDES PROGRAMMING STARTED for ASIC %d\n")                        \
  X(MSG_TX_RESET, "Error:SIF Tx mac hard reset failed for ASIC %d, status %d\n")                          \
  X(MSG_RX_RESET, "Error:SIF Rx mac hard reset failed for ASIC %d, status %d\n")                          \
  X(MSG_SLI_TO_SERDES, "Error:SIF SifSerdesControl0_selSliToSerdes clear failed forASIC %d, status %d\n") \
  X(MSG_SLI_NEW_MODE, "Error:SIF SifSerdesControl0_sliNewMode clear failed for ASIC %d, status %d\n")     \
  X(MSG_SEL_TX, "Error:SIF SifSerdesControl1_selTxSliPort clear failed for ASIC %d, status %d\n")         \
  X(MSG_SEL_RX, "Error:SIF SifSerdesControl1_selRxSliPort clear failed for ASIC %d, status %d\n")         \
  X(MSG_FEC_EAST, "Error:SIF Disable east fec failed for ASIC %d, status %d\n")                           \
  X(MSG_FEC_WEST, "Error:SIF Disable west fec failed for ASIC %d, status %d\n")                           \
  X(MSG_ERR_THRESHOLD, "Error:SIF set default err threshould failed for ASIC %d, status %d\n")            \
  X(MSG_DEFAULT_FEC, "Error:SIF set default fec failed for ASIC %d, status %d\n")                         \
  X(MSG_DS_GENERATION, "Error:SIF set DS generation mode failed for ASIC %d, status %d\n")                \
  X(MSG_ECO, "Error:SIF set eco config failed for ASIC %d, status %d\n")                                  \
  X(MSG_TIMING, "Error:SIF set timing control failed for ASIC %d, status %d\n")                           \
  X(MSG_ENHANCED, "Error:SIF set enhanced feature config failed for ASIC %d, status %d\n")                \
  X(MSG_HARD_RESET_FAILED, "Error:Failed to SIF hard reset for asic %d status %d")                        \
  X(MSG_HARD_RESET_DONE, "DBG:SIF hard reset done for asic %d status %d")                                 \
  X(MSG_RX_HARD_RESET_FAILED, "Error:Failed to  hard reset Rx for asic %d status %d")                     \
  X(MSG_RX_HARD_RESET_DONE, "DBG:SIF Rx hard reset done for asic %d status %d")
VTLOG_MESSAGES(setup_msgs, SIF_SETUP_MSGS)

constexpr const char kHighSpeedVar[] = "STACK_HIGH_SPEED";
// Buffer size for the monitor variable's text, its last byte forced to the terminator after the
// read.
constexpr int kMonvarSize = 32;
// A pardo_getmonvar result with this bit set counts as a failed read.
constexpr s16 kMonvarFailed = static_cast<s16>(0x8000);

// The three speeds sif_speed chooses among, passed as they are into each SIF object's config and
// speed command.
constexpr u32 kDefaultSpeed = 10000000;
constexpr u32 kMidSpeed = 15000000;
constexpr u32 kHighSpeed = 22500000;
// Passed in every SIF object's config beside the port and core, whatever port count the board
// reports.
constexpr u32 kSifCount = 4;

// A table the set-up allocated, with its entries.
template <typename T>
struct owned_table {
  T* table = nullptr;
  // The count asked for, or 0 after a failed allocation; it bounds cleanup_objects.
  u32 entries = 0;
};
// All of the set-up's process state; release_all resets it to these defaults.
struct setup_state {
  // Set only after every object was attempted, so a set-up that failed or was refused is redone in
  // full by the next call.
  u8 created = 0;
  u8 high_speed = 0;
  // Caches zmra_serdes_sif_is_high_speed's answer; after the first call the board and the monitor
  // variable are not read again.
  u8 high_speed_known = 0;
  owned_table<u32> handles;
  owned_table<void*> sif, fec;
};
setup_state g_state;

// The application interfaces the set-up accepts.
bool accepted(u32 appl_if) { return appl_if == 1 || appl_if == 2; }

// High-speed stacking wins; otherwise the board's configured speed is kept only when it equals
// kMidSpeed, and any other value falls back to kDefaultSpeed.
u32 sif_speed() {
  if (zmra_serdes_sif_is_high_speed()) return kHighSpeed;
  return tolv_config_get_sif_serdes_speed(sif::board()) == kMidSpeed ? kMidSpeed : kDefaultSpeed;
}

// A table of the set-up, zero-filled so that a slot whose object was never
// made reads null. The table of an earlier, unfinished set-up holds no object
// and is released first.
template <typename T>
bool new_table(T*& global, owned_table<T>& owned, u32 entries, const char* tag) {
  if (owned.table) __selva_free(owned.table, tag);
  // A zero count still allocates one entry, so a null result means only failure; e.g. 0 ASICs
  // gives a one-slot table with entries 0.
  owned.table = static_cast<T*>(__selva_calloc(entries ? entries : 1, sizeof(T), tag, tag));
  owned.entries = owned.table ? entries : 0;
  global = owned.table;
  return owned.table != nullptr;
}
template <typename T>
void drop_table(T*& global, owned_table<T>& owned, const char* tag) {
  if (!owned.table) return;
  // The exported pointer is cleared only while it still points at this table, so it is not left
  // pointing at freed memory.
  if (global == owned.table) global = nullptr;
  __selva_free(owned.table, tag);
  owned = {};
}
// Cleans up each created object; null slots from failed creations are skipped.
void cleanup_objects(const owned_table<void*>& owned) {
  for (u32 i = 0; i < owned.entries; ++i)
    if (owned.table[i]) dev_port_cleanup(&owned.table[i]);
}

// Unit tests only (a process never undoes its set-up): the objects made are
// cleaned up and the tables released.
void release_all(void*) {
  // Objects are cleaned up before their tables are freed, since the tables' slots hold them.
  cleanup_objects(g_state.sif);
  cleanup_objects(g_state.fec);
  drop_table(asic_handle, g_state.handles, "asic_handle");
  drop_table(dev_sif, g_state.sif, "dev_sif");
  drop_table(dev_fec, g_state.fec, "dev_fec");
  g_state = {};
}
// Registration happens during static initialisation, through this constant's initialiser.
[[maybe_unused]] const bool kReset = dp::register_reset(release_all);

// The SIF objects of one core of an ASIC from the running index.
void make_sif_objects(u32 asic, u32 core, u32 ports, u32 speed, u32& index) {
  // index advances for each port even when creation fails, so slots keep their places; with 2
  // ports and 2 cores, ASIC 1 core 0 port 1 lands in slot (1*2+0)*2+1 = 5.
  for (u32 p = 0; p < ports; ++p, ++index) {
    void* obj = nullptr;
    const dev_port_create_req req{DEV_PORT_TYPE_SIF, reinterpret_cast<uintptr_t>(&asic_handle[asic])};
    // A creation failure is only traced; the null check below is what skips the port.
    if (u32 st = dev_port_create(&obj, &req)) dp::trace(setup_msgs, MSG_SIF_CREATE, asic, core, p, st);
    dev_sif[index] = obj;
    if (!obj) {
      dp::trace(setup_msgs, MSG_NO_OBJECT);
      continue;
    }
    dev_port_sif_cfg cfg{0, p, core, kSifCount, speed};
    // Init and start failures are only traced; the object stays in its slot and still gets the
    // speed command.
    if (u32 st = dev_port_init(obj, &cfg)) dp::trace(setup_msgs, MSG_SIF_INIT, asic, core, p, st);
    if (u32 st = dev_port_start(obj)) dp::trace(setup_msgs, MSG_SIF_START, asic, core, p, st);
    u32 in = speed;
    if (sif::send(obj, DEV_PORT_CMD_SIF_SPEED, &in)) dp::trace(setup_msgs, MSG_NO_SPEED);
  }
}

// The FEC objects of an ASIC (one set per ASIC: those of core 0).
void make_fec_objects(u32 asic, u32 core, u32 fecs) {
  const u32 board = sif::board();
  const u32 lane_blocks = tolv_config_get_num_lane_blocks_per_fec(board);
  for (u32 j = 0; j < fecs; ++j) {
    // The FEC's global number, handed to the config and to the east lookup; core is 0 at every
    // call, so it equals the slot number asic * fecs + j.
    const u32 index = asic * fecs + core * fecs + j;
    void* obj = nullptr;
    const dev_port_create_req req{DEV_PORT_TYPE_FEC, reinterpret_cast<uintptr_t>(&asic_handle[asic])};
    if (u32 st = dev_port_create(&obj, &req)) dp::trace(setup_msgs, MSG_FEC_CREATE, asic, core, st);
    dev_fec[asic * fecs + j] = obj;
    if (!obj) continue;
    // The low byte of index selects whether the board counts this FEC as east.
    dev_port_fec_cfg cfg{index, asic, lane_blocks, tolv_config_get_is_east_for_fec(board, index & 0xFF)};
    if (u32 st = dev_port_init(obj, &cfg)) dp::trace(setup_msgs, MSG_FEC_INIT, asic, core, st);
    if (u32 st = dev_port_start(obj)) dp::trace(setup_msgs, MSG_FEC_START, asic, core, st);
  }
}

// ---------------------------------------------------------------------------
// SIF hard reset of an ASIC: the steps in order, each traced when it fails.

constexpr u8 kFixedDelay = 59;

// Runs a PMA reset with the given value over every SIF channel of the ASIC; each status the helper
// reports back is traced with the ASIC under the given message.
void all_channels(tev_status (*reset)(u32, u32, u32, u32*, u32), u32 asic, u32 value, unsigned failed) {
  stack::each_sif_channel(reset, asic, value,
                          [&](tev_status st) { dp::trace(setup_msgs, failed, asic, st); });
}
// Writes zero to a control field at offsets 0, 0 with a count of 1.
tev_status clear_word(tev_status (*write)(u32, u32, u32, u32*, u32), u32 asic) {
  u32 zero = 0;
  return write(asic, 0, 0, &zero, 1);
}
tev_status clear_pair(tev_status (*write)(u32, u32, u32, u32*, u32), u32 asic) {
  u32 zero[2] = {0, 0};
  return write(asic, 0, 0, zero, 1);
}

// One fixed step of the hard reset and the message its failure is traced with; the steps run in
// table order.
struct reset_step {
  tev_status (*run)(u32 asic);
  unsigned failed;
};
const reset_step kResetSteps[] = {
    {[](u32 a) { return clear_word(tev_sif_serdes_control_sli_to_serdes, a); }, MSG_SLI_TO_SERDES},
    {[](u32 a) { return clear_word(tev_sif_serdes_control_sli_new_mode, a); }, MSG_SLI_NEW_MODE},
    {[](u32 a) { return clear_pair(tev_sif_serdes_control_sel_tx_sli_port, a); }, MSG_SEL_TX},
    {[](u32 a) { return clear_pair(tev_sif_serdes_control_sel_rx_sli_port, a); }, MSG_SEL_RX},
    {[](u32 a) { return tev_sif_set_fec_enable_east(a, 0, 0); }, MSG_FEC_EAST},
    {[](u32 a) { return tev_sif_set_fec_enable_west(a, 0, 0); }, MSG_FEC_WEST},
    {[](u32 a) { return tev_sif_set_default_err_threshold(a, 0); }, MSG_ERR_THRESHOLD},
    {[](u32 a) { return tev_sif_fec_set_default_config0(a, 0); }, MSG_DEFAULT_FEC},
};
// Messages of the four tail steps, in the order of sif_tail_status's step indices.
constexpr unsigned kTailFailed[stack::SIF_TAIL_STEPS] = {MSG_DS_GENERATION, MSG_ECO, MSG_TIMING,
                                                         MSG_ENHANCED};

// The channel reset value the ASIC-level hard reset writes: the channels
// stay in reset until the SIF SerDes configuration releases them.
constexpr u32 kHardResetValue = 1;

}  // namespace

namespace stack {

// Runs the four tail steps in order whatever each returns, then traces each non-OK step with its
// own message; the fixed delay is written into all five timing-control fields. Every step's status
// is returned so the caller picks which to report.
sif_tail_status sif_hard_reset_tail(u32 asic, u8 fixed_delay, const vtlog_msg_table& msgs,
                                    const unsigned (&failed)[SIF_TAIL_STEPS]) {
  constexpr u64 kEcoSpare = 0x199F7FF2803EA2F1ull;
  constexpr u32 kEcoSpare1 = 0x001FFFFF;
  constexpr u64 kEnhancedFeatures = 0x300000000000ull;
  const u8 d = fixed_delay;
  sif_tail_status out{};
  out.step[SIF_TAIL_DS_GENERATION] = tev_sif_set_ds_generation_mode(asic, 0, 0);
  out.step[SIF_TAIL_ECO] = tev_sif_set_eco_config(asic, 0, 0, kEcoSpare, kEcoSpare1);
  out.step[SIF_TAIL_TIMING] = tev_sif_set_timing_control(asic, 0, 0, d, d, d, d, d);
  out.step[SIF_TAIL_ENHANCED] = tev_sif_set_enhanced_feature_config(asic, 0, 0, kEnhancedFeatures);
  for (unsigned i = 0; i < SIF_TAIL_STEPS; ++i)
    if (out.step[i] != ERR_ASIC_SW_OK) dp::trace(msgs, failed[i], asic, out.step[i]);
  return out;
}

}  // namespace stack

extern "C" {

// Four SIF ports for each of the larger of the board's two counts; e.g. 2 and 3 give 12. A larger
// count of 255 means the board gives none and yields -1.
s32 zmra_serdes_get_sif_port_ct(void) {
  const u32 racs = tolv_config_get_stackcfg_max_racs_to_enable(sif::board());
  const u32 in_serdes = tolv_config_get_stackcfg_max_racs_to_enable_in_serdes(sif::board());
  const u32 larger = racs > in_serdes ? racs : in_serdes;
  return larger == 255 ? -1 : static_cast<s32>(4 * larger);
}

// Only boards the configuration calls ostrel read the monitor variable; every other board is not
// high speed.
u8 zmra_serdes_sif_is_high_speed(void) {
  if (g_state.high_speed_known) return g_state.high_speed;
  g_state.high_speed = 0;
  if (!tolv_config_is_ostrel_board_id(sif::board())) {
    dp::trace(setup_msgs, MSG_NOT_OSTREL);
  } else {
    dp::trace(setup_msgs, MSG_OSTREL);
    char text[kMonvarSize] = {};
    const s16 rc = pardo_getmonvar(kHighSpeedVar, text, kMonvarSize);
    text[kMonvarSize - 1] = '\0';
    // A read with the failure bit set, or text other than 1, leaves high speed off; strtoul with
    // base 0 also takes forms such as 0x1.
    if (!(rc & kMonvarFailed) && strtoul(text, nullptr, 0) == 1) g_state.high_speed = 1;
  }
  g_state.high_speed_known = 1;
  return g_state.high_speed;
}

// Returns -1 when a count or a table cannot be had, and 0 otherwise, including when already
// created or when the application interface is refused. The counts are queried before the created
// check, so a repeat call still fails if they do. The core count is read from ASIC 0 and used for
// every ASIC.
s32 zmra_serdes_init_dev_objects(u32 appl_if) {
  const u32 module = sif::module_handle();
  const s32 ports = zmra_serdes_get_sif_port_ct();
  if (ports == -1) {
    dp::trace(setup_msgs, MSG_NO_PORTS);
    return -1;
  }
  u32 asics = 0;
  if (platform_get_asic_count(module, &asics) != 0) {
    dp::trace(setup_msgs, MSG_NO_ASIC_COUNT);
    return -1;
  }
  u8 cores = 0;
  if (tev_get_asic_num_cores(0, &cores) != ERR_ASIC_SW_OK) {
    dp::trace(setup_msgs, MSG_NO_CORES);
    return -1;
  }
  if (g_state.created) {
    dp::trace(setup_msgs, MSG_ALREADY);
    return 0;
  }
  const u32 n = static_cast<u32>(ports);
  if (!new_table(asic_handle, g_state.handles, asics, "asic_handle")) {
    dp::trace(setup_msgs, MSG_NO_HANDLE_TABLE);
    return -1;
  }
  // One slot per SIF port, core and ASIC; e.g. 8 ports, 2 ASICs and 2 cores give 32 slots.
  if (!new_table(dev_sif, g_state.sif, n * asics * cores, "dev_sif")) {
    dp::trace(setup_msgs, MSG_NO_SIF_TABLE);
    return -1;
  }
  u32 fecs = 0;
  if (tolv_config_is_sif_fec_supported(sif::board())) {
    fecs = sif::fec_cores();
    if (fecs == sif::kNoFecCores) {
      dp::trace(setup_msgs, MSG_NO_FEC_CORES);
      return -1;
    }
    if (!new_table(dev_fec, g_state.fec, fecs * asics, "dev_fec")) {
      dp::trace(setup_msgs, MSG_NO_FEC_TABLE);
      return -1;
    }
  }
  // The speed is read before the interface check, so the high-speed probe runs and is cached even
  // for a refused interface, which also leaves the tables allocated and created clear.
  const u32 speed = sif_speed();
  if (!accepted(appl_if)) {
    dp::trace(setup_msgs, MSG_APP_REFUSED, sif_appl_if_name(appl_if));
    return 0;
  }
  u32 index = 0;
  for (u32 asic = 0; asic < asics; ++asic) {
    // A failed handle lookup is only traced; this ASIC's objects are still made over whatever its
    // slot holds.
    if (platform_get_asic_handle(module, asic, &asic_handle[asic]) != 0)
      dp::trace(setup_msgs, MSG_NO_ASIC_HANDLE, asic);
    for (u32 core = 0; core < cores; ++core) {
      make_sif_objects(asic, core, n, speed, index);
      // FEC objects are made once per ASIC, with core 0, and only when FEC is supported and its
      // table exists.
      if (dev_fec && fecs && core == 0) make_fec_objects(asic, core, fecs);
    }
  }
  g_state.created = 1;
  return 0;
}

// Sends the sequence update through the first SIF object alone; a failing command is traced, but
// the return is 0 once that object exists.
s32 zmra_sif_serdes_seq_update(const u8* asic, u32 mode) {
  if (!dev_sif || !dev_sif[0]) {
    dp::trace(setup_msgs, MSG_NO_OBJECT);
    return -1;
  }
  dev_port_sif_serdes_req in{mode, asic};
  if (sif::send(dev_sif[0], DEV_PORT_CMD_SIF_SERDES_CONFIG, &in)) dp::trace(setup_msgs, MSG_NO_SEQ_UPDATE);
  return 0;
}

// Runs Tx PMA reset, Rx PMA reset, the table steps and then the tail, in that order. A failing
// step is traced and the sequence goes on; only an unknown handle stops it, with
// DEV_PORT_ASIC_LOOKUP. The result is the enhanced-feature step's status alone, so earlier
// failures show only in the trace.
DEV_PORT_REPLACEABLE u32 dev_asic_sif_mac_hard_reset(u32 handle, u32 reset_value) {
  u32 asic = 0;
  if (platform_get_asic_number(handle, &asic) != 0) return DEV_PORT_ASIC_LOOKUP;
  dp::trace(setup_msgs, MSG_HARD_RESET_STARTED, asic);
  all_channels(tev_sif_serdes_pma_tx_reset, asic, reset_value, MSG_TX_RESET);
  all_channels(tev_sif_serdes_pma_rx_reset, asic, reset_value, MSG_RX_RESET);
  for (const reset_step& step : kResetSteps) {
    const tev_status st = step.run(asic);
    if (st != ERR_ASIC_SW_OK) dp::trace(setup_msgs, step.failed, asic, st);
  }
  const stack::sif_tail_status tail = stack::sif_hard_reset_tail(asic, kFixedDelay, setup_msgs, kTailFailed);
  return dev_port_ret_code(tail.step[stack::SIF_TAIL_ENHANCED]);
}

s32 zmra_serdes_sif_hard_reset(u32 asic) {
  // The result is traced as done or failed; the caller gets 0 either way.
  const u32 st = dev_asic_sif_mac_hard_reset(asic_handle[asic], kHardResetValue);
  dp::trace(setup_msgs, st ? MSG_HARD_RESET_FAILED : MSG_HARD_RESET_DONE, asic, st);
  return 0;
}

s32 zmra_serdes_sif_hard_reset_rx(u32 asic) {
  // The Rx-only reset's result is traced as done or failed; the caller gets 0 either way.
  const u32 st = dev_asic_sif_mac_hard_reset_rx(asic_handle[asic]);
  dp::trace(setup_msgs, st ? MSG_RX_HARD_RESET_FAILED : MSG_RX_HARD_RESET_DONE, asic, st);
  return 0;
}

}  // extern "C"

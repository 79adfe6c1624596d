// The NIF SerDes port object (type 1): the SerDes lanes of one network or
// OCI port. Init runs the ASIC's SerDes vendor initialisation once; start
// brings the lanes up through the lane set-up and, for the multi-gig modes,
// releases the NUG transmit resets between the transmit and receive set-up;
// commands serve SI, PRBS, register and OCI requests.
#include <iterator>

#include "dev_asic.h"
#include "nif_port.h"
#include "platformapi.h"
#include "port_objects.h"
#include "rudiru_vendor.h"
#include "tev/ports.h"
#include "tev/stacking.h"
#include "tolv_config.h"
#include "ztime.h"

extern "C" {
// Each tuning wait stores its poll limit here just before polling and then reads it back as the
// limit, so a value set from outside does not change the polls; the reset hook puts back 1000.
u32 etp_nif_max_rx_setup_wait = 1000;
}

namespace {

// Each entry pairs a message id with its format; the ids are what dp::trace and dp::mapped
// receive, and the format's conversions must match the arguments those calls pass.
#define SERDES_MSGS(X)                                                                                       \
  X(MSG_SPEED_WA, "Error:ASIC speed config work around failed for asic %d")                                  \
  X(MSG_SIF_RESET, "INFO:SIF reset\n")                                                                       \
  X(MSG_NIF_RESET, "INFO:NIF reset\n")                                                                       \
  X(MSG_OCI_RESET, "INFO:OCI reset\n")                                                                       \
  X(MSG_APB_RESET, "INFO:PB NIF reset\n")                                                                    \
  X(MSG_RESETS_DONE, "Error:SIF NIF OCI reset return success\n")                                             \
  X(MSG_SIF_ASSERT, "Error:SIF serdes core assert failed for ASIC %d, ecode %d\n")                           \
  X(MSG_SIF_DEASSERT, "Error:SIF serdes core De-assert failed for ASIC %d, ecode %d\n")                      \
  X(MSG_NIF_ASSERT, "Error:NIF serdes core assert failed for ASIC %d, ecode %d\n")                           \
  X(MSG_NIF_DEASSERT, "Error:NIF serdes core De-assert failed for ASIC %d, ecode %d\n")                      \
  X(MSG_OCI_ASSERT, "Error:OCI serdes core assert failed for ASIC %d, ecode %d\n")                           \
  X(MSG_OCI_DEASSERT, "Error:OCI serdes core De-assert failed for ASIC %d, ecode %d\n")                      \
  X(MSG_APB_ASSERT, "Error:NIF serdes apb assert failed for ASIC %d, ecode %d\n")                            \
  X(MSG_APB_DEASSERT, "Error:NIF serdes apb De-assert failed for ASIC %d, ecode %d\n")                       \
  X(MSG_SIF_VENDOR, "Error:SIF Vendor init failed\n")                                                        \
  X(MSG_INIT, "DBG:dev port serdes init status %d asic_num %d core %dserdes_idx %d port_mode %d profile %d") \
  X(MSG_NO_FLAG, "Error:dev port serdes: no SerDes state for asic %d core %d serdes %d")                     \
  X(MSG_SKIPPED, "NOTICE:serdes_start skipped port_mode %d asic %d serdes %d mac %d")                        \
  X(MSG_NO_PORT_DATA, "Error:debug temp port_data null so marking si_params null")                           \
  X(MSG_GE_PORT_DATA,                                                                                        \
    "Error:serdes_init: get port_data for port %dasic %d serdes %d port speed %d port_mode %d si_params %p") \
  X(MSG_XFI_PORT_DATA,                                                                                       \
    "Error:serdes_init: XFI get port_data for port %dasic %d serdes %d port_speed %d port_mode %dsi_params " \
    "%p")                                                                                                    \
  X(MSG_GE_TUNED, "NOTICE:NIF rx tuning Success for lane %d\n")                                              \
  X(MSG_GE_NOT_TUNED, "NOTICE: NIF rx tuning failed for lane %d status %d\n")                                \
  X(MSG_BAD_MODE, "Error:serdes_start: invalid port_mode %d asic %d serdes %d rc %d")                        \
  X(MSG_DO_TX, "DBG:serdes_start: asic %d serdes %d do serdes tx")                                           \
  X(MSG_TX_FAILED,                                                                                           \
    "Error:serdes_start: NIF Tx serdes vendor lane initfailed asic %d serdes_lane %d status %d")             \
  X(MSG_DO_RX, "DBG:serdes_start: asic  %d serdes %d remove tx mac/pcs reset and do serdes rx")              \
  X(MSG_MAC_TX, "Error:Failed to deassert mac tx lane reset: portmode %d asic %d serdes %d rc %d")           \
  X(MSG_MGIG, "Error:Failed to deassert nug mgig lane reset: portmode %d asic %d serdes %d rc %d")           \
  X(MSG_PCS_TX, "Error:Failed to deassert nug pcs tx lane reset: portmode %d asic %d serdes %d rc %d")       \
  X(MSG_FEC_TX, "Error:Failed to deassert fec_tx reset: portmode %d asic %d serdes %d rc %d")                \
  X(MSG_FC_FEC_TX, "Error:Failed to deassert fc_fec_tx reset: portmode %d asic %d serdes %d rc %d")          \
  X(MSG_PMA_TX, "Error:Failed to deassert pma tx lane reset: portmode %d asic %d serdes %d rc %d")           \
  X(MSG_RX_FAILED,                                                                                           \
    "Error:serdes_start: NIF Rx serdes vendor lane initfailed asic %d serdes_lane %d status %d")             \
  X(MSG_RX_TUNED, "NOTICE:%s rx tuning Success for asic %d lane %d after %d retry")                          \
  X(MSG_RX_NOT_TUNED, "NOTICE:%s rx tuning failed for asic %d lane %d status %d\n")                          \
  X(MSG_DONE,                                                                                                \
    "NOTICE:NIF SERDES PROGRAMMING COMPLETED for ASIC %d serdes_idx %d mod_type %d retry_cnt %d\n")          \
  X(MSG_TUNE_SKIPPED, "DBG:NIF SERDES TUNE STATUS skipped for ASIC %d mac %d portmode %d\n")                 \
  X(MSG_TUNE_OK, "DBG:NIF rx tuning Success for lane %d retry %d status %d\n")                               \
  X(MSG_TUNE_FAILED, "DBG: NIF rx tuning failed for lane %d status %d\n")                                    \
  X(MSG_TUNE_DONE,                                                                                           \
    "DBG:NIF SERDES PROGRAMMING COMPLETED for ASIC %d serdes_idx %d mod_type %d retry_cnt %d\n")             \
  X(MSG_NO_SI_UPDATE, "NOTICE:Brenn serdes %d update is not needed")                                         \
  X(MSG_NO_CLIENT, "Error:Serdes client_context is NULL for ASIC %d, Core %d, serdes %d")                    \
  X(MSG_BAD_OCI_CONTROL, "Error:invalid SET_OCI_CONTROL cmd for ASIC %d, Core %d, serdes %d opermode %d")    \
  X(MSG_BAD_OCI_PORTMAP, "Error:invalid SET_OCI_TX_PORTMAP cmd for ASIC %d, Core %d, serdes %d opermode %d") \
  X(MSG_NO_POST_INIT, "Error:VK doesn't support OCI_POST_INIT for ASIC %d, Core %d, serdes %d")              \
  X(MSG_NO_FILENAME, "Error:Display Serdes registers: filename null")                                        \
  X(MSG_SI_VALUES,                                                                                           \
    "Error:DEV_PORT_CMD_GET_SERDES_SI_VALUES: for ASIC %d, Core %d, serdes %d, oper_mode %d, port_type %d")  \
  X(MSG_PROGRAM_AGAIN, "NOTICE:set serdes program asic %d serdes %d ")
// Builds serdes_msgs, the message table that every trace in this file names together with one of
// the ids above.
VTLOG_MESSAGES(serdes_msgs, SERDES_MSGS)

constexpr u32 kProfileResets = 10;            // sets the core clock and resets the SerDes cores at init
// serdes_init takes the NUG instance for these profiles as lane / 8 (lane 10 gives instance 1);
// other profiles keep the configured one.
constexpr u32 kNugFromLaneProfiles = 0x1440;  // 6, 10, 12: NUG instance from the lane
// vendor_init_once does nothing at all for a profile outside this set.
constexpr u32 kVendorInitProfiles = 0xc700;   // 8, 9, 10, 14, 15
// A subset of the vendor-init profiles; the rest of that set (8 and 14) go straight to the NIF
// vendor initialisation.
constexpr u32 kInitBySifProfiles = 0x8600;    // 9, 10, 15: SIF and core resets first
// For other profiles, start_ge sets up an OSGMII or USGMII lane only while its programmed flag is
// clear.
constexpr u32 kProfileGeAgain = 14;           // programs OSGMII and USGMII lanes each start
// The flag tables are indexed by the sum asic + core, which must stay below this.
constexpr u32 kAsicSlots = 6;                 // ASIC number + core
// NIF lanes are 0 to 11; serdes_start refuses anything higher on a non-OCI port.
constexpr u32 kNifLanes = 12;
constexpr u32 kFirstOciLane = 12, kLastOciLane = 15;
// Polls are 1 ms apart, so 1000 polls allow about one second of tuning, SGMII twice that.
constexpr u32 kGeTunePolls = 1000, kSgmiiTunePolls = 2000;
// kTunePolls is used for each lane in multi-gig start; the OCI and NIF counts are used by the
// tune-wait command.
constexpr u32 kTunePolls = 1000, kOciWaitPolls = 300, kNifWaitPolls = 3000;
// The pause in microseconds before each lane's receive set-up in multi-gig start.
constexpr u32 kRxSettleUs = 100;
// Board modes handed to the board's port-table lookup: SGMII or other GE lanes, XLAUI or other
// multi-gig ports.
constexpr u32 kBoardModeSgmii = 2, kBoardModeGe = 11, kBoardModeXlaui = 10, kBoardModeOther = 9;
// GE lanes are set up in both directions in one call; multi-gig ports set up transmitters on every
// lane before any receiver.
constexpr u32 kDirRx = 0, kDirTx = 1, kDirBoth = 2;

// Process-wide flags: the NIF vendor initialisation per (ASIC + core), and
// the GE lanes programmed per (ASIC + core, lane).
struct serdes_flags {
  // Set only when the NIF vendor initialisation returns 0, so a failed attempt is tried again by
  // the next init on the same slot.
  u8 vendor_done[kAsicSlots];
  // Set by start_ge after the lane set-up whatever it returned; cleared only by command 202.
  u8 programmed[kAsicSlots][kNifLanes];
};
// Zero at load and again whenever the reset hook runs.
serdes_flags g_flags{};

// The library's own calls; set_serdes_calls_for_tests restores this set when handed null.
const nif::serdes_calls kLibraryCalls{dev_serdes_vendor_init_ext, dev_asic_speed_config_wa,
                                      dev_serdes_vendor_lane_init_ext,
                                      dev_serdes_vendor_lane_tune_status_ext};
// Every vendor, lane set-up and tuning-status call in this file goes through this pointer.
const nif::serdes_calls* g_calls = &kLibraryCalls;

// The hook clears both flag tables and the wait limit; the bool only holds the registration's
// result so that registration happens during static initialisation.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  g_flags = {};
  etp_nif_max_rx_setup_wait = 1000;
});

// A flag of an ASIC and core (and lane); null, traced, for numbers outside
// the tables.
u8* vendor_flag(u32 asic, u32 core) {
  // For example asic 2, core 1 uses slot 3; a sum of 6 or more is traced with lane 0 and gives
  // null.
  if (asic + core < kAsicSlots) return &g_flags.vendor_done[asic + core];
  dp::trace(serdes_msgs, MSG_NO_FLAG, asic, core, 0);
  return nullptr;
}
// Needs both the slot sum below 6 and the lane below 12; otherwise the trace carries the lane and
// null comes back.
u8* programmed_flag(u32 asic, u32 core, u32 lane) {
  if (asic + core < kAsicSlots && lane < kNifLanes) return &g_flags.programmed[asic + core][lane];
  dp::trace(serdes_msgs, MSG_NO_FLAG, asic, core, lane);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Init

// A SerDes core reset: asserted, 1 us, released.
struct core_reset {
  // Called with value 1 to assert and 0 to release, always on core 0 and instance 0.
  tev_status (*op)(u32 asic, u32 core, u32 inst, u32 value);
  // info is traced before the reset; the other two name the failure of the assert or of the
  // release.
  unsigned info, assert_failed, release_failed;
};
// reset_cores walks these rows in the order written.
const core_reset kCoreResets[] = {
    {tev_sif_serdes_reset, MSG_SIF_RESET, MSG_SIF_ASSERT, MSG_SIF_DEASSERT},
    {tev_nif_serdes_reset, MSG_NIF_RESET, MSG_NIF_ASSERT, MSG_NIF_DEASSERT},
    {tev_oci_serdes_reset, MSG_OCI_RESET, MSG_OCI_ASSERT, MSG_OCI_DEASSERT},
    {tev_nif_serdes_apb_int_reset, MSG_APB_RESET, MSG_APB_ASSERT, MSG_APB_DEASSERT},
};

// Each row is asserted, held 1 us and released; the first failing call ends the walk with
// dp::mapped's result for that status, so later cores stay untouched and MSG_RESETS_DONE is traced
// only after all four.
u32 reset_cores(u32 asic) {
  for (const core_reset& r : kCoreResets) {
    sd::trace(sd::info, serdes_msgs, r.info);
    if (tev_status st = r.op(asic, 0, 0, 1)) return dp::mapped(st, serdes_msgs, r.assert_failed, asic, st);
    zt_usleep(1);
    if (tev_status st = r.op(asic, 0, 0, 0)) return dp::mapped(st, serdes_msgs, r.release_failed, asic, st);
  }
  dp::trace(serdes_msgs, MSG_RESETS_DONE);
  return DEV_PORT_OK;
}

// The NIF vendor initialisation, the flag set when it worked.
u32 nif_vendor_init(const dev_port_serdes_rec& s, u8& done) {
  // The return value is the vendor status unchanged; the caller's flag changes only on 0.
  const u32 st = g_calls->vendor_init(s.profile, s.asic, DEV_SERDES_NIF);
  if (st == 0) done = 1;
  return st;
}

// Profiles 9, 10 and 15: profile 10's core clock and core resets, the SIF
// vendor initialisation where stacking needs it, then the NIF one.
u32 vendor_init_with_sif(const dev_port_serdes_rec& s, u8& done) {
  // Only profile 10 sets the core clock and resets the cores; a clock failure returns before any
  // reset.
  if (s.profile == kProfileResets) {
    if (u32 st = g_calls->speed_config(s.asic)) {
      dp::trace(serdes_msgs, MSG_SPEED_WA, s.asic);
      return st;
    }
    if (u32 st = reset_cores(s.asic)) return st;
  }
  // The SIF initialisation runs for profile 10 or when platform_get_stack_arch_only returns
  // nonzero; its failure is only traced and the NIF initialisation still follows.
  if (s.profile == kProfileResets || platform_get_stack_arch_only() != 0)
    if (g_calls->vendor_init(s.profile, s.asic, DEV_SERDES_SIF) != 0) dp::trace(serdes_msgs, MSG_SIF_VENDOR);
  return nif_vendor_init(s, done);
}

// No flag slot gives BAD_ARGUMENT; a slot already done gives OK, so one slot is initialised once
// however many ports share it.
u32 vendor_init_once(const dev_port_serdes_rec& s) {
  if (!sd::in_set(s.profile, kVendorInitProfiles)) return DEV_PORT_OK;
  u8* done = vendor_flag(s.asic, s.core);
  if (!done) return DEV_PORT_BAD_ARGUMENT;
  if (*done) return DEV_PORT_OK;
  return sd::in_set(s.profile, kInitBySifProfiles) ? vendor_init_with_sif(s, *done)
                                                   : nif_vendor_init(s, *done);
}

// Both pointers are required; the record takes its settings from the configuration, with a null
// lane or profile pointer read as 0.
u32 serdes_init(void* obj, void* cfg_ptr) {
  if (!obj || !cfg_ptr) return DEV_PORT_BAD_ARGUMENT;
  dev_port_serdes_rec& s = nif::serdes_of(obj);
  const dev_port_serdes_cfg& cfg = *static_cast<const dev_port_serdes_cfg*>(cfg_ptr);
  s.asic = cfg.asic;
  s.lane = cfg.lane ? *cfg.lane : 0;
  s.core = static_cast<u8>(cfg.core);
  s.port_kind = cfg.port_kind;
  s.port_type = cfg.port_type;
  s.word6 = cfg.word6;
  s.speed = cfg.speed;
  s.port_mode = cfg.port_mode;
  // Cleared at each init, so serdes_start uses no stored board table until command 81 supplies
  // one.
  s.board_si = nullptr;
  s.profile = cfg.profile ? *cfg.profile : 0;
  s.nug_instance = sd::in_set(s.profile, kNugFromLaneProfiles) ? s.lane / 8 : cfg.nug_instance;
  // The status of the once-only vendor initialisation is what init returns, after the trace.
  const u32 st = vendor_init_once(s);
  dp::trace(serdes_msgs, MSG_INIT, st, s.asic, u32{s.core}, s.lane, s.port_mode, s.profile);
  return st;
}

// ---------------------------------------------------------------------------
// Start

// One port's lanes as start sets them up.
struct lane_port {
  // Every field refers to data owned by serdes_start's caller, so a lane_port is only valid inside
  // one serdes_start call.
  const dev_port_serdes_rec& s;
  const dev_port_mac_rec& mac;
  const nif::mode_row& row;
  // OCI or NIF, chosen from the partner MAC's port kind.
  u32 intf;
  const char* intf_name() const { return intf == DEV_SERDES_OCI ? "OCI" : "NIF"; }
  // Always core 0 and 0 for the unused argument; the speed comes from the port mode's row and the
  // lane is cut to 16 bits.
  u32 lane_init(u32 lane, u32 direction, dev_port_si_params* si) const {
    return g_calls->lane_init(s.profile, s.asic, 0, static_cast<u16>(lane), row.speed_code, 0, intf,
                              direction, si);
  }
};

// Polls the lane's tuning status 1 ms apart, at most `polls` times; true
// when tuned. The polls made and the last status come back.
bool wait_tuned(const dev_port_serdes_rec& s, u32 lane, u32 intf, u32 polls, u32& made, u32& status) {
  // Status 0 means tuned and returns at once; the 1 ms sleep follows only a nonzero status. With
  // polls 3 and no success, made ends at 3 holding the third status; with polls 0, made is 0,
  // status is untouched and the result is false.
  for (made = 0; made < polls;) {
    status = g_calls->tune_status(s.profile, s.asic, 0, lane, intf);
    ++made;
    if (status == 0) return true;
    zt_msleep(1);
  }
  return false;
}

// The board's SI table of the port's lane converted into `local`; null (and
// traced) when the board has none for it.
dev_port_si_params* board_si(const lane_port& p, u32 board_mode, unsigned traced, dev_port_si_params& local) {
  // The lookup takes the board id, ASIC, MAC port, lane, speed and board mode; the port it writes
  // back is only traced.
  u32 port = 0;
  const void* table = tolv_config_get_mac_port_serdes_reg_tbl(
      tolv_config_get_my_board_id(), p.s.asic, p.mac.mac_port, p.s.lane, p.s.speed, board_mode, &port);
  dev_port_si_params* si = nullptr;
  // The table is converted through the profile into the caller's storage, so the returned pointer
  // lives as long as the caller's local.
  if (table) {
    dev_port_init_si_params(&local);
    dev_port_convert_serdes_port_data_to_si_params(
        p.s.profile, static_cast<const dev_port_serdes_port_data*>(table), &local);
    si = &local;
  } else {
    dp::trace(serdes_msgs, MSG_NO_PORT_DATA);
  }
  // Traced on a hit and on a miss alike; the pointer shown is null on a miss.
  dp::trace(serdes_msgs, traced, port, p.s.asic, p.s.lane, p.s.speed, p.s.port_mode, static_cast<void*>(si));
  return si;
}

// GE ports: both directions of the one lane, then the tuning wait.
u32 start_ge(const lane_port& p, dev_port_si_params* si, dev_port_si_params& local) {
  const dev_port_serdes_rec& s = p.s;
  u8* programmed = programmed_flag(s.asic, s.core, s.lane);
  // A lane outside the flag table is refused before any set-up.
  if (!programmed) return DEV_PORT_BAD_ARGUMENT;
  const bool once_only = s.port_mode == nif::kOsgmii || s.port_mode == nif::kUsgmii;
  // For example an OSGMII lane already programmed under profile 8 returns OK untouched, while
  // profile 14 programs it again; SGMII and other GE modes are set up every start.
  if (*programmed && once_only && s.profile != kProfileGeAgain) return DEV_PORT_OK;
  // Board-table profiles replace the SI passed in with the board's table, which may be null.
  if (sd::in_set(s.profile, nif::kBoardTableProfiles))
    si = board_si(p, s.port_mode == nif::kSgmii ? kBoardModeSgmii : kBoardModeGe, MSG_GE_PORT_DATA, local);
  const u32 st = p.lane_init(s.lane, kDirBoth, si);
  *programmed = 1;  // whatever the set-up answered
  u32 made = 0, status = 0;
  // SGMII waits up to 2000 polls, other GE modes 1000.
  const u32 polls = s.port_mode == nif::kSgmii ? kSgmiiTunePolls : kGeTunePolls;
  if (wait_tuned(s, s.lane, DEV_SERDES_NIF, polls, made, status))
    dp::trace(serdes_msgs, MSG_GE_TUNED, s.lane);
  else
    dp::trace(serdes_msgs, MSG_GE_NOT_TUNED, s.lane, status);
  // The tuning result is only traced; the lane set-up status is returned.
  return st;
}

// The NUG transmit resets of the first lane released, in order.
struct tx_release {
  // inst is the NUG instance, serdes the lane within it; callers pass 0 as assert_reset to release
  // the reset.
  tev_status (*op)(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 assert_reset);
  // Decides from the record whether this row's reset is released for the port.
  bool (*applies)(const dev_port_serdes_rec& s);
  unsigned failed;
};
// Used for the MAC, PCS and PMA rows, which every port releases.
bool always(const dev_port_serdes_rec&) { return true; }
// XFI, SXI2 and SXI4 always qualify; XFI11 only at kSpeed62.
bool mgig(const dev_port_serdes_rec& s) {
  return s.port_mode == nif::kXfi || s.port_mode == nif::kSxi2 || s.port_mode == nif::kSxi4 ||
         (s.port_mode == nif::kXfi11 && s.speed == nif::kSpeed62);
}
// Only CAUI releases the two FEC resets.
bool caui(const dev_port_serdes_rec& s) { return s.port_mode == nif::kCaui; }
// release_tx releases these in the order written.
const tx_release kTxReleases[] = {
    {tev_nug_mac_tx_lane_reset, always, MSG_MAC_TX},     {tev_nug_mgig_lane_reset, mgig, MSG_MGIG},
    {tev_nug_pcs_tx_lane_reset, always, MSG_PCS_TX},     {tev_nug_fec_tx_lane_reset, caui, MSG_FEC_TX},
    {tev_nug_fc_fec_tx_lane_reset, caui, MSG_FC_FEC_TX}, {tev_nug_pma_tx_lane_reset, always, MSG_PMA_TX},
};

// Only the first lane's position in its NUG is released; the first status other than
// ERR_ASIC_SW_OK ends the walk with dp::mapped's result, leaving later rows in reset.
u32 release_tx(const dev_port_serdes_rec& s, u32 nug_mode) {
  for (const tx_release& r : kTxReleases) {
    if (!r.applies(s)) continue;
    const tev_status st = r.op(s.asic, s.core, s.nug_instance, nif::lane_in_nug(s.lane), nug_mode, 0);
    if (st != ERR_ASIC_SW_OK) return dp::mapped(st, serdes_msgs, r.failed, s.port_mode, s.asic, s.lane, st);
  }
  return DEV_PORT_OK;
}

// Multi-gig ports: transmitters, NUG transmit resets, receivers with tuning.
u32 start_multi_gig(const lane_port& p, dev_port_si_params* si, dev_port_si_params& local) {
  // Starts at s.lane and covers the row's lane count, so a 4-lane row at lane 4 sets up lanes 4 to
  // 7.
  const dev_port_serdes_rec& s = p.s;
  u16 nug_mode = 0;
  // A port mode with no NUG mode returns that status before any lane is touched.
  if (u32 st = dev_port_nug_port_mode(s.port_mode, &nug_mode)) {
    dp::trace(serdes_msgs, MSG_BAD_MODE, s.port_mode, s.asic, s.lane, st);
    return st;
  }
  // Board-table profiles look up their SI here, replacing what serdes_start passed.
  if (sd::in_set(s.profile, nif::kBoardTableProfiles))
    si =
        board_si(p, s.port_mode == nif::kXlaui ? kBoardModeXlaui : kBoardModeOther, MSG_XFI_PORT_DATA, local);
  // The first failing transmit set-up returns its status; lanes already set up stay that way and
  // no reset is released.
  for (u32 i = 0; i < p.row.lanes; ++i) {
    dp::trace(serdes_msgs, MSG_DO_TX, s.asic, s.lane + i);
    if (u32 st = p.lane_init(s.lane + i, kDirTx, si)) {
      dp::trace(serdes_msgs, MSG_TX_FAILED, s.asic, s.lane + i, st);
      return st;
    }
  }
  dp::trace(serdes_msgs, MSG_DO_RX, s.asic, s.lane);
  // Releases happen after every transmitter is set up and before any receiver, in the order the
  // table gives.
  if (u32 st = release_tx(s, nug_mode)) return st;
  // Shared across lanes and overwritten by each wait, so MSG_DONE reports the last lane's poll
  // count.
  u32 made = 0;
  for (u32 i = 0; i < p.row.lanes; ++i) {
    const u32 lane = s.lane + i;
    // Each lane waits kRxSettleUs before its receive set-up.
    zt_usleep(kRxSettleUs);
    if (u32 st = p.lane_init(lane, kDirRx, si)) {
      dp::trace(serdes_msgs, MSG_RX_FAILED, s.asic, lane, st);
      return st;
    }
    // Reset to kTunePolls before every lane, so the command wait's limits never carry over here.
    etp_nif_max_rx_setup_wait = kTunePolls;
    u32 status = 0;
    // A lane that does not tune is only traced; the loop goes on and start still returns OK.
    if (wait_tuned(s, lane, p.intf, etp_nif_max_rx_setup_wait, made, status))
      dp::trace(serdes_msgs, MSG_RX_TUNED, p.intf_name(), s.asic, lane, made);
    else
      dp::trace(serdes_msgs, MSG_RX_NOT_TUNED, p.intf_name(), s.asic, lane, status);
  }
  dp::trace(serdes_msgs, MSG_DONE, s.asic, s.lane, p.intf, made);
  return DEV_PORT_OK;
}

// The header's partner read as a MAC record; null while unlinked.
const dev_port_mac_rec* mac_partner(const dev_port_serdes_rec& s) {
  return reinterpret_cast<const dev_port_mac_rec*>(s.hdr.partner);
}

u32 serdes_start(void* obj) {
  if (!obj) return DEV_PORT_BAD_ARGUMENT;
  const dev_port_serdes_rec& s = nif::serdes_of(obj);
  const dev_port_mac_rec* mac = mac_partner(s);
  // Start needs a linked MAC, since the lane range, interface and skip test all come from it.
  if (!mac) return DEV_PORT_BAD_ARGUMENT;
  const bool oci = nif::is_oci(*mac);
  // OCI ports accept lanes 12 to 15 only, NIF ports 0 to 11; lane 12 on a NIF port is refused.
  if (oci ? (s.lane < kFirstOciLane || s.lane > kLastOciLane) : s.lane >= kNifLanes)
    return DEV_PORT_BAD_ARGUMENT;
  // Ports this check skips return OK with no SerDes programming.
  if (dev_port_nug_port_skip_serdes_init(s.port_mode, mac->mac_port)) {
    dp::trace(serdes_msgs, MSG_SKIPPED, s.port_mode, s.asic, s.lane, mac->mac_port);
    return DEV_PORT_OK;
  }
  const lane_port p{s, *mac, nif::mode_of(s.port_mode), oci ? u32{DEV_SERDES_OCI} : u32{DEV_SERDES_NIF}};
  dev_port_si_params local{};
  dev_port_si_params* si = nullptr;
  // A table stored by command 81 is used only outside the board-table profiles and not for profile
  // 10; board-table profiles do their own lookup later.
  if (!sd::in_set(s.profile, nif::kBoardTableProfiles) && s.board_si && s.profile != kProfileResets) {
    dev_port_init_si_params(&local);
    dev_port_convert_serdes_port_data_to_si_params(
        s.profile, static_cast<const dev_port_serdes_port_data*>(s.board_si), &local);
    si = &local;
  }
  // A row carrying kGe takes the single-lane path; every other mode takes the multi-gig path,
  // which can fill local.
  return p.row.has(nif::kGe) ? start_ge(p, si, local) : start_multi_gig(p, si, local);
}

// ---------------------------------------------------------------------------
// Commands

// A command's view: the object, the request's input and out word.
using request = dp::cmd_request<dev_port_serdes_rec>;

// Chosen from this record's own port kind, while start and the tune wait use the partner MAC's.
u32 intf_of(const dev_port_serdes_rec& s) {
  return s.port_kind == nif::kOciPortKind ? u32{DEV_SERDES_OCI} : u32{DEV_SERDES_NIF};
}
// The speed code of the port mode's row.
u32 speed_of(const dev_port_serdes_rec& s) { return nif::mode_of(s.port_mode).speed_code; }

// Hands the object to dev_port_start.
u32 cmd_start(const request& r) { return dev_port_start(&r.obj); }

// The receive-tuning wait: the status word is reached through the input.
u32 cmd_tune_wait(const request& r) {
  // The input holds a pointer to the caller's status word, and the result is written there.
  const dev_port_serdes_rec& s = r.obj;
  const dev_port_mac_rec* mac = mac_partner(s);
  u32* const* holder = r.input<u32* const>();
  // A missing partner or a null at either level is answered and returned as BAD_ARGUMENT.
  if (!mac || !holder || !*holder) {
    r.answer(DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  u32& status = **holder;
  u32 made = 0;
  const u32 intf = nif::is_oci(*mac) ? u32{DEV_SERDES_OCI} : u32{DEV_SERDES_NIF};
  // Skipped ports report status 0 without polling.
  if (dev_port_nug_port_skip_serdes_init(s.port_mode, mac->mac_port)) {
    dp::trace(serdes_msgs, MSG_TUNE_SKIPPED, s.asic, mac->mac_port, s.port_mode);
    status = 0;
  } else {
    // OCI ports poll up to 300 times, NIF ports up to 3000.
    etp_nif_max_rx_setup_wait = intf == DEV_SERDES_OCI ? kOciWaitPolls : kNifWaitPolls;
    if (wait_tuned(s, s.lane, intf, etp_nif_max_rx_setup_wait, made, status))
      dp::trace(serdes_msgs, MSG_TUNE_OK, s.lane, made, status);
    else
      dp::trace(serdes_msgs, MSG_TUNE_FAILED, s.lane, status);
    dp::trace(serdes_msgs, MSG_TUNE_DONE, s.asic, s.lane, intf, made);
  }
  // Answered OK whether tuning worked or not; the status word carries the outcome.
  r.answer(DEV_PORT_OK);
  return DEV_PORT_OK;
}

// New board SI values, applied to each lane of the port.
u32 cmd_board_si(const request& r) {
  dev_port_serdes_rec& s = r.obj;
  // Board-table profiles take their SI from the board, so the request is ignored with OK and
  // nothing stored.
  if (sd::in_set(s.profile, nif::kBoardTableProfiles)) {
    dp::trace(serdes_msgs, MSG_NO_SI_UPDATE, s.lane);
    return DEV_PORT_OK;
  }
  const auto* table = r.input<const dev_port_serdes_port_data>();
  if (!table) return DEV_PORT_BAD_ARGUMENT;
  // Only the pointer is kept, so serdes_start later converts the caller's table; it must stay
  // valid that long.
  s.board_si = table;
  dev_port_si_params si{};
  dev_port_init_si_params(&si);
  dev_port_convert_serdes_port_data_to_si_params(s.profile, table, &si);
  rudiru_si_tx_entry entry{};
  // The table converted into a transmit entry, the form the vendor update takes.
  dev_port_convert_serdes_port_data_to_params(table, &entry);
  const nif::mode_row& row = nif::mode_of(s.port_mode);
  // Every lane of the port gets the same entry, starting at s.lane.
  for (u32 i = 0; i < row.lanes; ++i)
    dev_serdes_vendor_update_si_params_ext(s.profile, s.asic, s.lane + i, row.speed_code, &entry);
  return DEV_PORT_OK;
}

// An OCI request of the partner MAC port: refused with out 2 (answer 0)
// without an OCI partner.
template <typename Op>
u32 oci_request(const request& r, unsigned refused, Op op) {
  // Shared by the two OCI commands; a refusal is answered BAD_ARGUMENT but returned as OK.
  const dev_port_serdes_rec& s = r.obj;
  const dev_port_mac_rec* mac = mac_partner(s);
  if (!mac) {
    dp::trace(serdes_msgs, MSG_NO_CLIENT, s.asic, u32{s.core}, s.lane);
    r.answer(DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_OK;
  }
  if (!nif::is_oci(*mac)) {
    dp::trace(serdes_msgs, refused, s.asic, u32{s.core}, s.lane, s.port_mode);
    r.answer(DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_OK;
  }
  // The operation's status is both answered and returned.
  const u32 st = op(*mac);
  r.answer(st);
  return st;
}
u32 cmd_oci_control(const request& r) {
  // Passes the partner's MAC port along with the request's input.
  return oci_request(r, MSG_BAD_OCI_CONTROL, [&](const dev_port_mac_rec& mac) {
    return dev_port_oci_control_config(r.obj.asic, r.obj.core, mac.mac_port,
                                       r.input<const dev_port_oci_ctl_req>());
  });
}
u32 cmd_oci_portmap(const request& r) {
  // The partner serves only as the OCI check; it is not passed on.
  return oci_request(r, MSG_BAD_OCI_PORTMAP, [&](const dev_port_mac_rec&) {
    return dev_port_oci_tx_portmap_set(r.obj.asic, r.obj.core, r.input<const dev_port_oci_portmap_req>());
  });
}

// Only the profile changes; the NUG instance and vendor initialisation from init are not redone,
// and later starts and commands use the new profile.
u32 cmd_profile(const request& r) {
  if (!r.in) return DEV_PORT_BAD_ARGUMENT;
  r.obj.profile = *r.input<const u32>();
  return DEV_PORT_OK;
}

// Always refused on this variant: answered BAD_ARGUMENT, returned OK.
u32 cmd_oci_post_init(const request& r) {
  dp::trace(serdes_msgs, MSG_NO_POST_INIT, r.obj.asic, u32{r.obj.core}, r.obj.lane);
  r.answer(DEV_PORT_BAD_ARGUMENT);
  return DEV_PORT_OK;
}

// The input is the file name; without it the trace is the only effect and OK comes back.
u32 cmd_show(const request& r) {
  if (!r.in) {
    dp::trace(serdes_msgs, MSG_NO_FILENAME);
    return DEV_PORT_OK;
  }
  const dev_port_serdes_rec& s = r.obj;
  return dev_serdes_vendor_show_serdes_info(s.profile, s.asic, s.core, s.lane, DEV_SERDES_NIF,
                                            r.input<char>());
}

// Start goes to the vendor call as its last argument: command 185 passes 1, 186 passes 0, both
// with the input word.
template <u32 Start>
u32 cmd_prbs(const request& r) {
  if (!r.in) return DEV_PORT_BAD_ARGUMENT;
  const dev_port_serdes_rec& s = r.obj;
  return dev_serdes_vendor_start_prbs(s.profile, s.asic, s.core, s.lane, DEV_SERDES_NIF,
                                      *r.input<const u32>(), Start);
}
// The vendor call writes the counters through the input pointer.
u32 cmd_prbs_counters(const request& r) {
  if (!r.in) return DEV_PORT_BAD_ARGUMENT;
  const dev_port_serdes_rec& s = r.obj;
  return dev_serdes_vendor_show_prbs_counters(s.profile, s.asic, s.core, s.lane, DEV_SERDES_NIF,
                                              r.input<u32>());
}
// Needs no input.
u32 cmd_prbs_clear(const request& r) {
  const dev_port_serdes_rec& s = r.obj;
  return dev_serdes_vendor_clear_prbs_counters(s.profile, s.asic, s.core, s.lane, DEV_SERDES_NIF);
}

// The trace comes before the input check, so even a refused request is logged; only this command
// picks OCI or NIF from the record.
u32 cmd_get_si(const request& r) {
  const dev_port_serdes_rec& s = r.obj;
  dp::trace(serdes_msgs, MSG_SI_VALUES, s.asic, u32{s.core}, s.lane, s.port_mode, s.port_type);
  if (!r.in) return DEV_PORT_BAD_ARGUMENT;
  const u32 st = dev_serdes_vendor_get_serdes_si_values(s.profile, s.asic, s.core, s.lane, intf_of(s),
                                                        r.input<rudiru_si_param_rec>());
  r.answer(st);
  return st;
}

// The default taps of the port's speed, each at its own stride of the
// caller's array: pre1, main, post1, pre2, post2.
u32 cmd_training_params(const request& r) {
  // The input is the caller's u16 array.
  if (!r.in) return DEV_PORT_BAD_ARGUMENT;
  const dev_port_serdes_rec& s = r.obj;
  rudiru_si_tx_entry entry{};
  dev_serdes_vendor_get_rx_training_params(&entry, 0, speed_of(s));
  // Indices into the entry's fields, in the order named.
  static constexpr u8 kFields[] = {5, 8, 6, 3, 7};  // pre1, main, post1, pre2, post2
  u16* taps = r.input<u16>();
  // Stride 4 per tap: at lane 2, pre1 goes to index 2, main 6, post1 10, pre2 14 and post2 18, so
  // the array needs at least lane + 17 entries.
  for (u32 i = 0; i < std::size(kFields); ++i)
    taps[s.lane + 4 * i] = static_cast<u16>(entry.field[kFields[i]]);
  return DEV_PORT_OK;
}

// Register requests: the register, then a pointer to the value.
struct reg_request {
  // The register address handed to the register call.
  u32 reg;
  // Source of the written value, or where a read lands; it must not be null.
  u32* value;
};
// Writes *value to the register of this lane, always through the NIF interface.
u32 cmd_write_reg(const request& r) {
  const auto* q = r.input<const reg_request>();
  if (!q || !q->value) return DEV_PORT_BAD_ARGUMENT;
  const dev_port_serdes_rec& s = r.obj;
  return rudiru_write_reg(s.profile, DEV_SERDES_NIF, s.asic, s.core, static_cast<u16>(s.lane), q->reg,
                          *q->value);
}
// Reads the register of this lane into *value.
u32 cmd_read_reg(const request& r) {
  const auto* q = r.input<const reg_request>();
  if (!q || !q->value) return DEV_PORT_BAD_ARGUMENT;
  const dev_port_serdes_rec& s = r.obj;
  return rudiru_read_reg(s.profile, DEV_SERDES_NIF, s.asic, s.core, static_cast<u16>(s.lane), q->reg,
                         q->value);
}

// Clearing the flag makes the next start program an OSGMII or USGMII lane again under any profile.
u32 cmd_program_again(const request& r) {
  const dev_port_serdes_rec& s = r.obj;
  u8* programmed = programmed_flag(s.asic, s.core, s.lane);
  if (!programmed) return DEV_PORT_BAD_ARGUMENT;
  *programmed = 0;
  dp::trace(serdes_msgs, MSG_PROGRAM_AGAIN, s.asic, s.lane);
  return DEV_PORT_OK;
}

// The input SI values go to the vendor with the port mode's speed code; the status is answered and
// returned.
u32 cmd_set_si(const request& r) {
  if (!r.in) return DEV_PORT_BAD_ARGUMENT;
  const dev_port_serdes_rec& s = r.obj;
  const u32 st = dev_serdes_vendor_set_serdes_si_values(s.profile, s.asic, s.core, s.lane, DEV_SERDES_NIF,
                                                        speed_of(s), r.input<dev_port_si_params>());
  r.answer(st);
  return st;
}

// Wraps a handler into the form the command table stores.
template <u32 (*Op)(const request&)>
constexpr auto op = dp::command_op<request, Op>;
// Each request code maps to its handler.
const dp::serdes_command kCommands[] = {
    {0, op<cmd_start>},           {11, op<cmd_tune_wait>},
    {81, op<cmd_board_si>},       {82, op<cmd_oci_control>},
    {88, op<cmd_oci_portmap>},    {90, op<cmd_profile>},
    {99, op<cmd_oci_post_init>},  {176, op<cmd_show>},
    {185, op<cmd_prbs<1>>},       {186, op<cmd_prbs<0>>},
    {187, op<cmd_prbs_counters>}, {188, op<cmd_prbs_clear>},
    {189, op<cmd_get_si>},        {190, op<cmd_training_params>},
    {194, op<cmd_write_reg>},     {195, op<cmd_read_reg>},
    {202, op<cmd_program_again>}, {203, op<cmd_set_si>},
};

}  // namespace

namespace nif {
// Null puts the library's calls back.
void set_serdes_calls_for_tests(const serdes_calls* calls) { g_calls = calls ? calls : &kLibraryCalls; }
}  // namespace nif

// The library's NIF SerDes object, whose table and command slot the common
// body writes.
const dp::kind_ops dp::kSerdesKind =
    dp::kind_ops_of<dp::nif_serdes_kind<dev_port_serdes_rec, &dev_port_serdes_ft>>;
// Hands init, start and the command table to the common body.
const dp::serdes_ops dp::kSerdes{serdes_init, serdes_start, kCommands};

// Stack SerDes: the whole SIF SerDes configuration of an ASIC (vendor
// initialisation, SIF lanes 4 to 11, the SIF PMA resets of all 24 channels),
// and the SLI SerDes object (type 4), which owns a list of stack-link lanes
// and brings them up through the SLI interface of the lane set-up.
#include "dev_asic.h"
#include "port_objects.h"
#include "rudiru_vendor.h"
#include "sd_kit.h"
#include "stack_kit.h"
#include "tev/stacking.h"
#include "ztime.h"

extern "C" {
u32 etp_sif_max_rx_setup_wait = 1000;
u32 etp_sli_max_rx_setup_wait = 1000;
}

namespace {

#define STACK_SERDES_MSGS(X)                                                                                 \
  X(MSG_SIF_VENDOR_FAILED, "Error:SIF serdes vendor init  failed for ASIC %d, status %d\n")                  \
  X(MSG_SIF_LANE_FAILED, "Error:SIF serdes lane init failed for Lane %d, ASIC %d, status %d\n")              \
  X(MSG_SIF_TX_RESET_FAILED, "Error:SIF Tx mac hard reset failed for ASIC %d, status %d\n")                  \
  X(MSG_SIF_RX_RESET_FAILED, "Error:SIF Rx mac hard reset failed for ASIC %d, status %d\n")                  \
  X(MSG_SIF_TUNING_FAILED, " SIF rx tuning failed for lane %d\n")                                            \
  X(MSG_SIF_DONE, "SERDES PROGRAMMING COMPLETED for ASIC %d\n")                                              \
  X(MSG_SLI_CREATE_NO_MEMORY, "Error:dev_port_sli_create: malloc failure, returns status %d")                \
  X(MSG_SLI_ATTACH_REFUSED, "Error:dev_port_sli_attach: Invalid parameter, returns status %d")               \
  X(MSG_SLI_DETACH_REFUSED, "Error:dev_port_sli_detach: Invalid parameter, returns status %d")               \
  X(MSG_SLI_INIT_REFUSED, "Error:dev_port_sli_init: Invalid parameter, returns status %d")                   \
  X(MSG_SLI_CLEANUP_REFUSED, "Error:dev_port_sli_cleanup: Invalid parameter, returns status %d")             \
  X(MSG_SLI_NO_LANE_LIST, "Error:dev_port_sli_init: lane list malloc failure, returns status %d")            \
  X(MSG_SLI_LANE, "Error:dev_port_sli_init: serdes_lane[%d] = %d")                                           \
  X(MSG_SLI_START, "NOTICE:SLI SERDES LANE START for ASIC %d serdes_idx %d\n")                               \
  X(MSG_SLI_TX_FAILED, "Error:SLI serdes TX lane init failed for serdes_idx %d, ASIC %d, status %d\n")       \
  X(MSG_SLI_RX_FAILED, "Error:SLI serdes RX lane init failed for serdes_idx %d, ASIC %d, status %d\n")       \
  X(MSG_SLI_TUNED, "NOTICE:SLI rx tuning Success for lane %d\n")                                             \
  X(MSG_SLI_NOT_TUNED, "NOTICE:SLI rx tuning failed for lane %d status %d\n")                                \
  X(MSG_SLI_DONE, "NOTICE:SLI SERDES PROGRAMMING COMPLETED for ASIC %d serdes_idx %d retry_cnt %d\n")        \
  X(MSG_SLI_COPY_SI,                                                                                         \
    "DBG:dev port copy si params serdes asic_num %dserdes_idx %d portmode %d raw_lane_speed %d profile %d")  \
  X(MSG_SLI_SI_FAILED,                                                                                       \
    "Error:SLI Serdes SI update failed: asic_num %d serdes_idx %d portmode %d raw_lane_speed %d profile %d") \
  X(MSG_SLI_UNSUPPORTED, "Error:dev_port_sli_command: unsupported command %d, returns status %d")
VTLOG_MESSAGES(stack_serdes_msgs, STACK_SERDES_MSGS)

void trace_notice(unsigned id, u32 value) { sd::trace(sd::notice, stack_serdes_msgs, id, value); }

// Lane directions of the lane set-up.
constexpr u32 kReceive = 0;
constexpr u32 kTransmit = 1;

// ---------------------------------------------------------------------------
// SIF SerDes configuration

constexpr u32 kSifFirstLane = 4;
constexpr u32 kSifLastLane = 11;
constexpr u32 kSifModeHighRate = 3;  // selects port speed code 11

// Polls the lane's receive tuning every millisecond, at most `polls` times:
// the number of polls made until it tuned, or `polls` + 1 when it never did.
u32 wait_rx_tuned(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, u32 polls, u32* status = nullptr) {
  for (u32 n = 1; n <= polls; ++n) {
    const u32 st = dev_serdes_vendor_lane_tune_status_ext(profile, asic, core, lane, intf);
    if (status) *status = st;
    if (st == 0) return n;
    zt_msleep(1);
  }
  return polls + 1;
}

// The SIF configuration's answer is the OR of port statuses (0, 2, 6, 7),
// which is again a port status: each failure is mapped before it joins, as
// a raw status (the vendor initialisation's -1, a firmware status) would
// otherwise leave a value no caller can read as one.
u32 with_failure(u32 answer, u32 status) { return answer | dev_port_ret_code(status); }

// The PMA resets of every SIF channel released; the failed writes as a port
// status.
u32 release_pma_resets(tev_status (*reset)(u32, u32, u32, u32*, u32), u32 asic, unsigned failed) {
  u32 any = DEV_PORT_OK;
  stack::each_sif_channel(reset, asic, 0, [&](tev_status st) {
    any = with_failure(any, st);
    dp::trace(stack_serdes_msgs, failed, asic, st);
  });
  return any;
}

// The SIF lanes set up in one direction, each tried whatever the others
// answered; the failed set-ups as a port status. A receive lane's tuning
// waits on the far end and is only traced.
u32 sif_lanes_init(u32 profile, u32 asic, u32 speed, u32 direction) {
  u32 any = DEV_PORT_OK;
  for (u32 lane = kSifFirstLane; lane <= kSifLastLane; ++lane) {
    const u32 st = dev_serdes_vendor_lane_init_ext(profile, asic, 0, static_cast<u16>(lane), speed, 0,
                                                   DEV_SERDES_SIF, direction, nullptr);
    any = with_failure(any, st);
    if (st != 0) dp::trace(stack_serdes_msgs, MSG_SIF_LANE_FAILED, lane, asic, st);
    if (direction != kReceive) continue;
    const u32 polls = etp_sif_max_rx_setup_wait;
    if (polls == 0 || wait_rx_tuned(profile, asic, 0, lane, DEV_SERDES_SIF, polls) > polls)
      trace_notice(MSG_SIF_TUNING_FAILED, lane);
  }
  return any;
}

// ---------------------------------------------------------------------------
// SLI SerDes object

struct sli_obj {
  dev_port_obj hdr;
  u32 asic;
  u32 first_lane;
  u32 core;
  u32 port_type;
  u32 port_mode;
  const dev_port_serdes_port_data* board_si;  // stored by command 81
  u32 profile;
  u32 lane_count;
  u32* lanes;
};

constexpr u32 kMaxSliLanes = 11;

// Port speed code of the lanes, and how many lanes an SI update covers.
u32 sli_speed(u32 port_mode) { return port_mode == 22 || port_mode == 23 ? 31 : 11; }
u32 sli_si_lanes(u32 port_mode) { return port_mode == 23 ? 4 : port_mode == 22 ? 2 : 1; }

struct sli_kind : dp::kind_base {
  using record = sli_obj;
  static constexpr const dev_port_ft* table = &dev_port_sli_ft;
  static void no_memory() { dp::trace(stack_serdes_msgs, MSG_SLI_CREATE_NO_MEMORY, DEV_PORT_NO_MEMORY); }
  static void refused(const char* operation) {
    dp::trace(stack_serdes_msgs, operation[0] == 'a' ? MSG_SLI_ATTACH_REFUSED : MSG_SLI_DETACH_REFUSED,
              DEV_PORT_BAD_ARGUMENT);
  }
  static void cleanup_refused() {
    dp::trace(stack_serdes_msgs, MSG_SLI_CLEANUP_REFUSED, DEV_PORT_BAD_ARGUMENT);
  }
  // The lane list init allocated goes with the object.
  static void release_owned(void* obj) {
    sli_obj& s = dp::as<sli_obj>(obj);
    if (s.lanes) dev_free(s.lanes);
    s.lanes = nullptr;
  }
};

u32 sli_init(void* obj, void* cfg_ptr) {
  if (!obj || !cfg_ptr) {
    dp::trace(stack_serdes_msgs, MSG_SLI_INIT_REFUSED, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  sli_obj& s = dp::as<sli_obj>(obj);
  const auto& cfg = *static_cast<const dev_port_sli_serdes_cfg*>(cfg_ptr);
  s.asic = cfg.asic;
  s.core = cfg.core & 0xFF;
  s.port_type = cfg.port_type;
  s.port_mode = cfg.port_mode;
  s.board_si = nullptr;
  s.profile = cfg.profile ? *cfg.profile : 0;
  const bool count_ok = cfg.lane_count >= 1 && cfg.lane_count <= kMaxSliLanes;
  s.lane_count = count_ok ? cfg.lane_count : 1;
  // A repeated init replaces the list of the earlier one.
  sli_kind::release_owned(obj);
  s.lanes = static_cast<u32*>(dev_malloc(s.lane_count * sizeof(u32)));
  if (!s.lanes) {
    dp::trace(stack_serdes_msgs, MSG_SLI_NO_LANE_LIST, DEV_PORT_NO_MEMORY);
    return DEV_PORT_NO_MEMORY;
  }
  // A count outside 1 to 11 keeps one entry: the host's first lane, or 0
  // when the host gave none.
  const u32 given = cfg.lanes ? (count_ok ? cfg.lane_count : (cfg.lane_count ? 1 : 0)) : 0;
  for (u32 i = 0; i < s.lane_count; ++i) {
    s.lanes[i] = i < given ? cfg.lanes[i] : 0;
    dp::trace(stack_serdes_msgs, MSG_SLI_LANE, i, s.lanes[i]);
  }
  s.first_lane = s.lanes[0];
  return DEV_PORT_OK;
}

u32 sli_cleanup(void* obj) { return dp::release<sli_kind>(obj); }

u32 sli_start(void* obj) {
  const sli_obj& s = dp::as<sli_obj>(obj);
  dp::trace(stack_serdes_msgs, MSG_SLI_START, s.asic, s.first_lane);
  const u32 speed = sli_speed(s.port_mode);
  dev_port_si_params si{};
  dev_port_si_params* record = nullptr;
  if (s.board_si) {
    dev_port_init_si_params(&si);
    dev_port_convert_serdes_port_data_to_si_params(s.profile, s.board_si, &si);
    record = &si;
  }
  for (u32 i = 0; i < s.lane_count; ++i) {
    const u32 lane = s.lanes[i];
    if (lane > kMaxSliLanes) return DEV_PORT_BAD_ARGUMENT;
    const u16 l = static_cast<u16>(lane);
    if (u32 st = dev_serdes_vendor_lane_init_ext(s.profile, s.asic, s.core, l, speed, 0, DEV_SERDES_SLI,
                                                 kTransmit, record)) {
      dp::trace(stack_serdes_msgs, MSG_SLI_TX_FAILED, lane, s.asic, st);
      return st;
    }
    if (u32 st = dev_serdes_vendor_lane_init_ext(s.profile, s.asic, s.core, l, speed, 0, DEV_SERDES_SLI,
                                                 kReceive, record)) {
      dp::trace(stack_serdes_msgs, MSG_SLI_RX_FAILED, lane, s.asic, st);
      return st;
    }
  }
  for (u32 i = 0; i < s.lane_count; ++i) {
    const u32 lane = s.lanes[i];
    u32 status = 0;
    const u32 polls = etp_sli_max_rx_setup_wait;
    const u32 made = wait_rx_tuned(s.profile, s.asic, s.core, lane, DEV_SERDES_SLI, polls, &status);
    if (made <= polls)
      dp::trace(stack_serdes_msgs, MSG_SLI_TUNED, lane);
    else
      dp::trace(stack_serdes_msgs, MSG_SLI_NOT_TUNED, lane, status);
    dp::trace(stack_serdes_msgs, MSG_SLI_DONE, s.asic, lane, made <= polls ? made : polls);
  }
  return DEV_PORT_OK;
}

// Command 81: the board's SI table applied to the port's lanes.
u32 sli_update_si(sli_obj& s, const dev_port_serdes_port_data* table) {
  s.board_si = table;
  const u32 speed = sli_speed(s.port_mode);
  dp::trace(stack_serdes_msgs, MSG_SLI_COPY_SI, s.asic, s.first_lane, s.port_mode, speed, s.profile);
  rudiru_si_tx_entry entry{};
  dev_port_convert_serdes_port_data_to_params(table, &entry);
  u32 st = 0;
  for (u32 i = 0; i < sli_si_lanes(s.port_mode); ++i) {
    st = dev_serdes_vendor_update_si_params_ext(s.profile, s.asic, s.first_lane + i, speed, &entry);
    if (st != 0)
      dp::trace(stack_serdes_msgs, MSG_SLI_SI_FAILED, s.asic, s.first_lane + i, s.port_mode, speed,
                s.profile);
  }
  return st;
}

constexpr u32 kCmdSiValues = 189;
constexpr u32 kCmdBoardSi = 81;

u32 accepted(sli_obj&, void*, void*) { return DEV_PORT_OK; }

// Command 189: the lanes' SI values, the result also into the status word.
u32 si_values(sli_obj& s, void* in, void* out) {
  const u32 st = dev_serdes_vendor_get_serdes_si_values(
      s.profile, s.asic, s.core, s.first_lane, DEV_SERDES_SLI, static_cast<rudiru_si_param_rec*>(in));
  if (out) *static_cast<u32*>(out) = st;
  return st;
}

u32 board_si(sli_obj& s, void* in, void*) {
  return sli_update_si(s, static_cast<const dev_port_serdes_port_data*>(in));
}

const dp::command_row<sli_obj> kCommands[] = {
    {3, accepted},
    {6, accepted},
    {7, accepted},
    {kCmdSiValues, si_values, true},
    {kCmdBoardSi, board_si, true},
};
// Other codes are traced and refused.
constexpr dp::slot<sli_obj> kSlot{
    .no_row = dp::slot_answer::refused, .unknown = [](const sli_obj*, u32 code) {
      dp::trace(stack_serdes_msgs, MSG_SLI_UNSUPPORTED, code, DEV_PORT_BAD_ARGUMENT);
    }};

u32 sli_command(void* obj, dev_port_cmd_req* req) {
  if (!obj) return DEV_PORT_BAD_ARGUMENT;
  return dp::dispatch(static_cast<sli_obj*>(obj), req, {kCommands}, kSlot);
}

[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  etp_sif_max_rx_setup_wait = 1000;
  etp_sli_max_rx_setup_wait = 1000;
});

}  // namespace

extern "C" {

u32 dev_port_sif_config_serdes(dev_port_cmd_req* req) {
  const auto* in = req ? static_cast<const dev_port_sif_serdes_req*>(req->input) : nullptr;
  if (!in || !in->asic) return DEV_PORT_BAD_ARGUMENT;
  const u32 asic = *in->asic;
  const u32 speed = in->mode == kSifModeHighRate ? 11 : 0;
  const u32 profile = stack::board_class();
  // Every step is tried whatever the others answered; the answer is the OR
  // of what failed here (firmware, quads, lane set-ups, reset writes) as
  // port statuses, so that the caller sees a SIF left down and configures
  // it again.
  const u32 vendor = dev_serdes_vendor_init_ext(profile, asic, DEV_SERDES_SIF);
  if (vendor != 0) dp::trace(stack_serdes_msgs, MSG_SIF_VENDOR_FAILED, asic, vendor);
  u32 failed = with_failure(DEV_PORT_OK, vendor);
  failed |= sif_lanes_init(profile, asic, speed, kTransmit);
  failed |= release_pma_resets(tev_sif_serdes_pma_tx_reset, asic, MSG_SIF_TX_RESET_FAILED);
  failed |= sif_lanes_init(profile, asic, speed, kReceive);
  failed |= release_pma_resets(tev_sif_serdes_pma_rx_reset, asic, MSG_SIF_RX_RESET_FAILED);
  trace_notice(MSG_SIF_DONE, asic);
  return failed;
}

const dev_port_ft dev_port_sli_ft = {sli_init,    sli_cleanup, sli_start, dp::done, dp::done_cb,
                                     sli_command, dp::done,    dp::done,  nullptr};

}  // extern "C"

// The library's stack-link SerDes object, created by the common body.
const dp::kind_ops dp::kSliSerdesKind = dp::kind_ops_of<sli_kind>;

// The stack-port lane engine (SLG) of an SLI MAC object: start brings up the
// lane group of the object's PMA lanes for its port mode, stop takes the
// resets off and waits for PCS data; and the small port-mode queries.
#include "sli_mac.h"
#include "stack_kit.h"
#include "tev/stacking.h"
#include "ztime.h"

namespace {

// Trace ids of this file; the arguments at each trace must match their text's conversions.
#define SLG_MSGS(X)                                                                                  \
  X(MSG_START, "NOTICE:slg_start: asic %d, core %d, pma_lane %d, slg_idx %d")                        \
  X(MSG_SOFT_RESET_FAILED, "Error:slg_start: Error on slg kvrn soft reset: %d")                      \
  X(MSG_SOFT_RESET_DONE, "NOTICE:slg_kvrn_soft_reset DONE")                                          \
  X(MSG_NO_MODE, "Error:Failed to get SLG port mode: %d")                                            \
  X(MSG_START_MODE_ERR, "Error:slg_start slg_port_mode err: %d")                                     \
  X(MSG_NO_LANES, "Error:Failed to get SLG num of pmalanes: mode %d")                                \
  X(MSG_ASSERT_FAILED,                                                                               \
    "Error:assert_pma_reset: tev_slg_lane_assert_reset: asic %d core %d pma_lane %d mode %d rc %d")  \
  X(MSG_ASSERT_DONE, "NOTICE:slg_lane_assert_reset PMA/PCS/MAC DONE")                                \
  X(MSG_PMA_RESET_FAILED,                                                                            \
    "Error:SLI PMA reset ctrl: Failed for asic %d core %d mode %d pmalane %d reset %d rc %d ")       \
  X(MSG_PMA_ASSERT_FAILED, "Error:SLI PMA reset assert Failed for port %d asic %d core %d, ")        \
  X(MSG_PMA_RESET_DONE, "NOTICE:sli_pma_reset DONE")                                                 \
  X(MSG_SELECT_FAILED, "Error:SLG serdes select Failed for port %d asic %d core %d, ")               \
  X(MSG_SELECT_DONE, "NOTICE:slg_serdes_select DONE")                                                \
  X(MSG_CONFIG_FAILED, "Error:slg_config_for_port_modes FAILED")                                     \
  X(MSG_CONFIG_DONE, "NOTICE:slg_config_for_port_modes DONE")                                        \
  X(MSG_RATE_FAILED, "Error:Set SLG PMA Rate: Failed for asic %d core %d mode %d pmalane %d rc %d ") \
  X(MSG_RATE_PORT_FAILED, "Error:Set SLG Pma Rate: Failed for port %d asic %d core %d, ")            \
  X(MSG_RATE_DONE, "NOTICE:sli_set_pma_rate DONE")                                                   \
  X(MSG_DEASSERT_PMA_FAILED, "Error:SLI PMA reset deassertFailed for port %d asic %d core %d, ")     \
  X(MSG_DEASSERT_PMA_DONE, "NOTICE:sli_pma_reset deassert DONE")                                     \
  X(MSG_START_DONE, "NOTICE:SLG start DONE")                                                         \
  X(MSG_STOP, "NOTICE:slg_stop: asic %d, core %d, pma_lane %d, slg_idx %d")                          \
  X(MSG_STOP_MODE_ERR, "Error:slg_stop slg_port_mode err: %d")                                       \
  X(MSG_DEASSERT_FAILED, "Error:deassert_pma_reset: tev_slg_lane_deassert_reset: %d")                \
  X(MSG_DEASSERT_DONE, "NOTICE:slg_lane_deassert_reset PMA/PCS DONE")                                \
  X(MSG_PCS_FAILED, "Error:slg_pcs_data_reception: FAILED: %d")                                      \
  X(MSG_PCS_UP, "NOTICE:SLG PCS link up: asic %d core %d slg %d lane %d mode %d loop %d")            \
  X(MSG_PCS_DOWN, "Error:SLG PCS link did not come up: asic %d core %d slg %d lane %d mode %d")      \
  X(MSG_MAC_RX_FAILED, "Error:deassert_mac_rx_reset: tev_slg_mac_rx_lane_reset: %d")                 \
  X(MSG_MAC_RX_DONE, "NOTICE:slg_mac_rx_lane_deassert_reset MAC DONE")                               \
  X(MSG_STOP_DONE, "NOTICE:SLG stop DONE")
VTLOG_MESSAGES(slg_msgs, SLG_MSGS)

// A stack port mode: its SLG mode, whether it runs with FEC, and how the
// PMA rate of a lane is set.
struct slg_mode_row {
  // set_rate is applied to every PMA lane of the group. fec is passed both to the port-mode
  // configuration in start and to the lane reset release in stop.
  u32 port_mode;
  u16 slg_mode;
  bool fec;
  tev_status (*set_rate)(u32 asic, u32 core, u32 pma_lane);
};
constexpr u32 kSingleLaneMode = 11;
// Only these three port modes are known. Every other mode fails mode_row, and with it each query,
// start and stop, except the stop of modes with nothing to do.
const slg_mode_row kModes[] = {
    {kSingleLaneMode, 0, false, tev_sli_set_pma_rate},
    {22, 7, true, tev_sli_set_pma_rate_60G_2},
    {23, 10, true, tev_sli_set_pma_rate_120G_4},
};
// Returns the first row with the mode, or null.
const slg_mode_row* mode_row(u32 port_mode) {
  for (const slg_mode_row& r : kModes)
    if (r.port_mode == port_mode) return &r;
  return nullptr;
}

// Port modes whose stop has nothing to do, and those whose start complains twice.
constexpr bool stop_is_empty(u32 mode) { return mode == 4 || mode == 8 || mode == 14; }
// Modes 16 to 20, both bounds included.
constexpr bool complains_twice(u32 mode) { return mode >= 16 && mode <= 20; }

// PCS polls are 100 µs apart, so stop gives up after 100 sleeps, about 10 ms in all plus the query
// time.
constexpr unsigned kPcsPolls = 100;
constexpr u32 kPcsPollUs = 100;

// Where an object's lane group sits.
struct slg_place {
  // inst is the group of four PMA lanes and lane the position within it: pma_lane 6 gives inst 1,
  // lane 2.
  u32 asic, core, pma_lane, inst, lane;
};
// False for a null object or one whose ASIC cannot be found; p is then not fully set.
bool place_of(void* obj, slg_place& p) {
  if (!obj) return false;
  const sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  if (!stack::asic_of(m.hdr, p.asic)) return false;
  p.core = m.core();
  p.pma_lane = m.pma_lane;
  p.inst = m.pma_lane / 4;
  p.lane = m.pma_lane % 4;
  return true;
}

// The number of PMA lanes of a mode row: false (traced) when it cannot be read.
bool lane_count(const slg_mode_row& r, u16& count) {
  // The count depends only on the row's SLG mode.
  if (_tev_slg_get_num_of_pma_lane(r.slg_mode, &count) == ERR_ASIC_SW_OK) return true;
  dp::trace(slg_msgs, MSG_NO_LANES, r.port_mode);
  return false;
}

// Step 4 to 8 of the start: the PMA resets, SerDes selections, mode, rates.
u32 start_lanes(const slg_place& p, const slg_mode_row& r, u16 count) {
  // The lanes run from pma_lane for count lanes, so pma_lane 4 with count 2 covers lanes 4 and 5.
  // Each stage stops at its first failing lane and returns the mapped error, leaving the lanes
  // already put in reset in that state.
  for (u32 i = 0; i < count; ++i) {
    const tev_status st = tev_sli_pma_reset_ctrl(p.asic, p.core, p.pma_lane + i, 1);
    if (st != ERR_ASIC_SW_OK) {
      dp::trace(slg_msgs, MSG_PMA_RESET_FAILED, p.asic, p.core, r.port_mode, p.pma_lane + i, 1u, st);
      return dp::mapped(st, slg_msgs, MSG_PMA_ASSERT_FAILED, p.pma_lane + i, p.asic, p.core);
    }
  }
  dp::trace(slg_msgs, MSG_PMA_RESET_DONE);
  for (u32 i = 0; i < count; ++i) {
    // Selection uses the lane's position modulo 4 together with the first lane's group.
    const tev_status st = tev_slg_serdes_select(p.asic, p.core, p.inst, (p.pma_lane + i) % 4, 0);
    if (st != ERR_ASIC_SW_OK)
      return dp::mapped(st, slg_msgs, MSG_SELECT_FAILED, p.pma_lane + i, p.asic, p.core);
  }
  dp::trace(slg_msgs, MSG_SELECT_DONE);
  // The port-mode configuration is given only the first lane's group and position, with the row's
  // FEC flag.
  if (tev_status st =
          tev_slg_config_for_port_modes(p.asic, p.core, p.inst, p.lane, r.slg_mode, r.fec ? 1 : 0))
    return dp::mapped(st, slg_msgs, MSG_CONFIG_FAILED);
  dp::trace(slg_msgs, MSG_CONFIG_DONE);
  for (u32 i = 0; i < count; ++i) {
    const tev_status st = r.set_rate(p.asic, p.core, p.pma_lane + i);
    if (st != ERR_ASIC_SW_OK) {
      dp::trace(slg_msgs, MSG_RATE_FAILED, p.asic, p.core, r.port_mode, p.pma_lane + i, st);
      return dp::mapped(st, slg_msgs, MSG_RATE_PORT_FAILED, p.pma_lane + i, p.asic, p.core);
    }
  }
  dp::trace(slg_msgs, MSG_RATE_DONE);
  // The FEC modes keep their PMA resets asserted: the stack set-up releases them.
  if (r.port_mode == kSingleLaneMode) {
    // Only the first lane's PMA reset is released here.
    if (tev_status st = tev_sli_pma_reset_ctrl(p.asic, p.core, p.pma_lane, 0))
      return dp::mapped(st, slg_msgs, MSG_DEASSERT_PMA_FAILED, p.pma_lane, p.asic, p.core);
    dp::trace(slg_msgs, MSG_DEASSERT_PMA_DONE);
  }
  return DEV_PORT_OK;
}

}  // namespace

extern "C" {

// An unknown mode or a null output gives DEV_PORT_BAD_ARGUMENT, and nothing is written then.
u32 dev_port_slg_port_mode(u32 port_mode, u16* slg_mode) {
  const slg_mode_row* r = mode_row(port_mode);
  if (!r || !slg_mode) return DEV_PORT_BAD_ARGUMENT;
  *slg_mode = r->slg_mode;
  return DEV_PORT_OK;
}

// Returns 0 for an unknown mode as well as for a known mode without FEC.
u32 dev_port_slg_is_fec_en(u32 port_mode) {
  const slg_mode_row* r = mode_row(port_mode);
  return r && r->fec ? 1 : 0;
}

// Falls back to 1 both for an unknown mode and for a count that cannot be read, so callers cannot
// tell these cases from a real single lane.
u32 dev_port_slg_get_num_lanes(u32 port_mode) {
  const slg_mode_row* r = mode_row(port_mode);
  u16 count = 0;
  if (!r) {
    dp::trace(slg_msgs, MSG_NO_MODE, port_mode);
    return 1;
  }
  return lane_count(*r, count) ? count : 1;
}

// The mapped error traces MSG_NO_MODE with the port mode.
u32 dev_port_slg_get_mac_id(u32 port_mode, u32 pma_lane, u16* mac_id) {
  if (!mac_id) return DEV_PORT_BAD_ARGUMENT;
  const slg_mode_row* r = mode_row(port_mode);
  if (!r) {
    dp::trace(slg_msgs, MSG_NO_MODE, port_mode);
    return DEV_PORT_BAD_ARGUMENT;
  }
  return dp::mapped(tev_slg_get_master_mac_id(r->slg_mode, pma_lane, mac_id), slg_msgs, MSG_NO_MODE,
                    port_mode);
}

// Order: find the place, soft-reset the lane engine, look up the mode and its lane count, assert
// the lane resets, then run start_lanes. The soft reset runs before the mode is checked, so an
// unknown mode is still soft-reset. Early failures return DEV_PORT_BAD_ARGUMENT; failures in
// start_lanes come back as its mapped code.
u32 dev_port_slg_start(void* obj) {
  slg_place p{};
  if (!place_of(obj, p)) return DEV_PORT_BAD_ARGUMENT;
  const u32 mode = dp::as<sli_mac_obj>(obj).port_mode();
  dp::trace(slg_msgs, MSG_START, p.asic, p.core, p.pma_lane, p.inst);
  if (tev_status st = tev_slg_kvrn_soft_reset(p.asic, p.core, p.inst, 0)) {
    dp::trace(slg_msgs, MSG_SOFT_RESET_FAILED, st);
    return DEV_PORT_BAD_ARGUMENT;
  }
  dp::trace(slg_msgs, MSG_SOFT_RESET_DONE);
  const slg_mode_row* r = mode_row(mode);
  if (!r) {
    // Modes 16 to 20 trace the missing mode twice, with the start-mode error in between.
    if (complains_twice(mode)) {
      dp::trace(slg_msgs, MSG_NO_MODE, mode);
      dp::trace(slg_msgs, MSG_START_MODE_ERR, DEV_PORT_BAD_ARGUMENT);
    }
    dp::trace(slg_msgs, MSG_NO_MODE, mode);
    return DEV_PORT_BAD_ARGUMENT;
  }
  u16 count = 0;
  if (!lane_count(*r, count)) return DEV_PORT_BAD_ARGUMENT;
  if (tev_status st = tev_slg_lane_assert_reset(p.asic, p.core, p.inst, p.lane, r->slg_mode)) {
    dp::trace(slg_msgs, MSG_ASSERT_FAILED, p.asic, p.core, p.pma_lane, mode, st);
    return DEV_PORT_BAD_ARGUMENT;
  }
  dp::trace(slg_msgs, MSG_ASSERT_DONE);
  if (u32 st = start_lanes(p, *r, count)) return st;
  dp::trace(slg_msgs, MSG_START_DONE);
  return DEV_PORT_OK;
}

// Order: release the lane resets, poll PCS data reception, then release the MAC receive reset. A
// PCS link that never comes up is only traced; the MAC release still runs and the stop returns
// DEV_PORT_OK. A failing reception query aborts with DEV_PORT_BAD_ARGUMENT.
u32 dev_port_slg_stop(void* obj) {
  slg_place p{};
  if (!place_of(obj, p)) return DEV_PORT_BAD_ARGUMENT;
  const u32 mode = dp::as<sli_mac_obj>(obj).port_mode();
  dp::trace(slg_msgs, MSG_STOP, p.asic, p.core, p.pma_lane, p.inst);
  // These modes return after only the entry trace.
  if (stop_is_empty(mode)) return DEV_PORT_OK;
  const slg_mode_row* r = mode_row(mode);
  if (!r) {
    dp::trace(slg_msgs, MSG_STOP_MODE_ERR, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  if (tev_status st =
          tev_slg_lane_deassert_reset(p.asic, p.core, p.inst, p.lane, r->slg_mode, r->fec ? 1 : 0)) {
    dp::trace(slg_msgs, MSG_DEASSERT_FAILED, st);
    return DEV_PORT_BAD_ARGUMENT;
  }
  dp::trace(slg_msgs, MSG_DEASSERT_DONE);
  bool up = false;
  // left counts down from 100, so a link that is up on the first poll reports 100 in the trace.
  for (unsigned left = kPcsPolls; left > 0 && !up; --left) {
    u32 reception = 0;
    if (tev_status st = tev_slg_pcs_data_reception(p.asic, p.core, p.inst, p.lane, &reception, r->slg_mode)) {
      dp::trace(slg_msgs, MSG_PCS_FAILED, st);
      return DEV_PORT_BAD_ARGUMENT;
    }
    if (reception) {
      dp::trace(slg_msgs, MSG_PCS_UP, p.asic, p.core, p.inst, p.lane, mode, left);
      up = true;
    } else {
      zt_usleep(kPcsPollUs);
    }
  }
  if (!up) dp::trace(slg_msgs, MSG_PCS_DOWN, p.asic, p.core, p.inst, p.lane, mode);
  // The value 0 releases the MAC receive lane reset, whether or not the PCS link came up.
  if (tev_status st = tev_slg_mac_rx_lane_reset(p.asic, p.core, p.inst, p.lane, r->slg_mode, 0)) {
    dp::trace(slg_msgs, MSG_MAC_RX_FAILED, st);
    return DEV_PORT_BAD_ARGUMENT;
  }
  dp::trace(slg_msgs, MSG_MAC_RX_DONE);
  dp::trace(slg_msgs, MSG_STOP_DONE);
  return DEV_PORT_OK;
}

}  // extern "C"

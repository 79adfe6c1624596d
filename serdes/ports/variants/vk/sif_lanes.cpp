// SIF lanes of a stack-port side: the lane window a 12-bit mask selects in,
// the two link measures (need to retune, FEC channel ready), tuning a set of
// lanes, waiting for their equalisers, the FEC receive reset by lane mask,
// and the group retune of one stack port.
#include "sif_kit.h"

namespace {

#define SIF_LANE_MSGS(X)                                                                            \
  X(MSG_RETUNE, "DBG:Need to retune ASIC: %d; Port:%d")                                             \
  X(MSG_NO_FEC_CORES, "Error:need_retune: Failed to get num_fec_cores")                             \
  X(MSG_NO_ALIGNED_MAP, "Error:need_retune: Failed to build up aligned map")                        \
  X(MSG_LINKED, "DBG:need_retune: asic %d port %d fec finish looped 3 fec's linked_align is 0x%x ") \
  X(MSG_READY, "DBG:asic %d port %d fec %d chk channel ready is 0x%x aligned map 0x%x")             \
  X(MSG_NO_FEC_STATUS, "Error:need_retune: Failed to read fec status ")                             \
  X(MSG_TUNE_WINDOW, "NOTICE:In sif serdes tune sif_start is =%d sif_stop is %dx")                  \
  X(MSG_TUNED, "NOTICE:Tune sif serdes channel mask =%x")                                           \
  X(MSG_DFE_WINDOW, "NOTICE:In sif serdes wait dfe sif_start is =%d sif_stop is %dx")               \
  X(MSG_SYNC_NO_FEC_CORES, "Error:sif_tune_sync_fec: Failed to get num_fec_cores")                  \
  X(MSG_STATUS_FAILED, "Error:Get lane tune status failed. rtn code %x")                            \
  X(MSG_GROUP_FAILED, "NOTICE:---Sif Port %d failed group tune status = %d")                        \
  X(MSG_NO_SIGNAL, "DBG:No signal. asic %d sif_id %d tune_status %d")                               \
  X(MSG_TUNE_FAILED, "DBG:TUNE_FAILED. asic %d sif_id %d tune_status %d")                           \
  X(MSG_GROUP_PASS, "DBG:Group tune status is PASS. asic %d sif_id %d tune_status%d")               \
  X(MSG_NOT_IDLE, "NOTICE:---Sif Port %d Not Electrical idle = %d")                                 \
  X(MSG_PORT_TUNED, "NOTICE:Sif Port %d Tune and prbs31 SUCCESS")                                   \
  X(MSG_PORT_TUNE_ERROR, "NOTICE:Sif Port %d tune and prbs error = %d")                             \
  X(MSG_PORT_DFE_FAILED, "NOTICE:---Sif Port %d wait dfe status failed = %d")                       \
  X(MSG_PORT_DFE_DONE, "NOTICE:---Sif Port %d wait dfe status is SUCCESS")
VTLOG_MESSAGES(lane_msgs, SIF_LANE_MSGS)

constexpr u32 kRetuneLanes = 9;  // down lanes of a side that ask for a retune
constexpr u32 kNoSignal = 3;
constexpr u32 kWholeRow = 0x1000;
constexpr u32 kFirstLaneBit = 0x800;
constexpr u32 kSideLanes = 12;

// The sync flag of the FEC side a lane belongs to, by dev_sif index mod 24:
// the lower half of a row is west (flags 1, 3, 5), the upper half east.
constexpr u8 zmra_sif_fec_of_lane[24] = {1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5,
                                         0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4};

u32 port_count() {
  const s32 n = zmra_serdes_get_sif_port_ct();
  return n < 0 ? 0 : static_cast<u32>(n);
}

// The lanes a mask selects in: half a row of 2 x RACs lanes (east the upper
// half), or for a mask of 0x1000 and up the whole row's 4 x RACs lanes.
struct window {
  u32 first, count;
  // Mask bit of lane i of the window; lanes past the twelfth have none.
  static u32 bit(u32 i) { return i < kSideLanes ? kFirstLaneBit >> i : 0; }
};
window window_of(u32 asic, u32 port, u32 mask) {
  const u32 n = port_count();
  const u32 racs = tolv_config_get_stackcfg_max_racs_to_enable(sif::board());
  if (mask >= kWholeRow) return {n * asic, 4 * racs};
  return {n * asic + (port == sif::kEast ? n / 2 : 0), 2 * racs};
}

// The FEC objects of an ASIC as the measures walk them: indexes c x ASIC
// onwards, bounds taken as bytes.
template <typename Visit>
void walk_fecs(u32 asic, u32 c, Visit visit) {
  const u8 first = static_cast<u8>(c * asic), end = static_cast<u8>(c * asic + c);
  for (u8 f = first; f < end; ++f) visit(f);
}

bool retune_by_lanes(u32 asic, u32 port, u32* mask) {
  if (!mask) return false;
  *mask = 0;
  const u32 n = port_count();
  const u8 first = static_cast<u8>(n * asic + (n * (port % 2)) / 2), end = static_cast<u8>(first + n / 2);
  u32 bit = n / 2 >= 1 && n / 2 <= 32 ? 1u << (n / 2 - 1) : 0;
  u32 down = 0, word = 0;
  for (u8 i = first; i < end; ++i, bit >>= 1) {
    sif::send(dev_sif[i], DEV_PORT_CMD_SIF_LINK, &word);
    if (word == 0) {
      ++down;
      *mask |= bit;
    }
  }
  if (down >= kRetuneLanes) {
    *mask = sif::kSideMask;
    dp::trace(lane_msgs, MSG_RETUNE, asic, port);
    return true;
  }
  *mask = 0;
  return false;
}

// Whether a FEC measure runs: the board gives the FEC core count c, there is
// a mask to fill (cleared here), FEC objects exist and the lanes run at high
// speed.
bool fec_measure_runs(u32* mask, u32& c) {
  c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(lane_msgs, MSG_NO_FEC_CORES);
    return false;
  }
  if (!mask) return false;
  *mask = 0;
  return dev_fec && zmra_serdes_sif_is_high_speed();
}

bool retune_by_fec_alignment(u32 asic, u32 port, u32* mask, u32* aligned_map) {
  u32 c = 0;
  if (!fec_measure_runs(mask, c)) return false;
  const u32 nibble = port == sif::kEast ? 0x0F : 0xF0;
  const u32 down_shift = port == sif::kEast ? 0 : 4;
  u32 linked = 0, word = 0;
  int shift = 8;
  walk_fecs(asic, c, [&](u8 f) {
    if (sif::send(dev_fec[f], DEV_PORT_CMD_FEC_LINK, &word) != DEV_PORT_OK)
      dp::trace(lane_msgs, MSG_NO_ALIGNED_MAP);
    const u32 at = 8 * (f % c);
    if (aligned_map && at < 32) *aligned_map |= word << at;
    if (((word & nibble) >> down_shift) == 0xF && shift >= 0) linked |= 0xFu << shift;
    shift -= 4;
  });
  if (linked == sif::kSideMask) return false;
  dp::trace(lane_msgs, MSG_LINKED, asic, port, linked);
  *mask = ~linked & sif::kSideMask;
  return true;
}

// The last non-zero status of a command sent to the selected lanes of a
// window, with the lanes it went to.
template <typename Selected>
u32 to_window_lanes(const window& w, u32 code, Selected selected, u32* sent) {
  u32 result = 0;
  for (u32 i = 0; i < w.count; ++i) {
    const u32 index = w.first + i;
    if (!selected(i, index)) continue;
    const u32 st = sif::send_dir(dev_sif[index], code, 0);
    if (sent) *sent |= window::bit(i);
    if (st != DEV_PORT_OK) result = st;
  }
  return result;
}

}  // namespace

bool zmra_serdes_sif_need_retune(u32 asic, u32 port, u32* retune_mask, u32* aligned_map) {
  return zmra_serdes_sif_is_high_speed() ? retune_by_fec_alignment(asic, port, retune_mask, aligned_map)
                                         : retune_by_lanes(asic, port, retune_mask);
}

bool zmra_serdes_sif_fec_chan_ready(u32 asic, u32 port, u32* not_ready_mask) {
  u32 c = 0;
  if (!fec_measure_runs(not_ready_mask, c)) return false;
  const u32 ready_bit = port == sif::kEast ? 1 : 2;
  u32 ready = 0, word = 0;
  walk_fecs(asic, c, [&](u8 f) {
    if (sif::send(dev_fec[f], DEV_PORT_CMD_FEC_READY, &word) != DEV_PORT_OK) {
      dp::trace(lane_msgs, MSG_NO_FEC_STATUS);
      return;
    }
    if (word & ready_bit) ready |= sif::fec_nibble(f);
    dp::trace(lane_msgs, MSG_READY, asic, port, u32{f}, word, ready);
  });
  *not_ready_mask = ~ready & sif::kSideMask;
  return ready != sif::kSideMask;
}

u32 zmra_serdes_sif_tune_lanes(u32 asic, u32 port, u32 mask, const u8* syncok, u32* tuned) {
  if (!tuned) return DEV_PORT_BAD_ARGUMENT;
  *tuned = 0;
  const window w = window_of(asic, port, mask);
  dp::trace(lane_msgs, MSG_TUNE_WINDOW, w.first, w.first + w.count);
  // A lane whose FEC side the host reports in sync is left alone.
  const u32 st = to_window_lanes(
      w, DEV_PORT_CMD_SIF_TUNE,
      [&](u32 i, u32 index) {
        return (mask & window::bit(i)) && !(syncok && syncok[zmra_sif_fec_of_lane[index % 24]]);
      },
      tuned);
  if (*tuned) dp::trace(lane_msgs, MSG_TUNED, *tuned);
  return st;
}

u32 zmra_serdes_sif_wait_dfe(u32 asic, u32 port, u32 mask) {
  const window w = window_of(asic, port, mask);
  dp::trace(lane_msgs, MSG_DFE_WINDOW, w.first, w.first + w.count);
  return to_window_lanes(
      w, DEV_PORT_CMD_CHK_SERDES_TXRXRDY, [&](u32 i, u32) { return (mask & window::bit(i)) != 0; }, nullptr);
}

void zmra_serdes_sif_fec_rx_reset_mask(u32 asic, u32 mask, u32 west) {
  const u32 c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(lane_msgs, MSG_SYNC_NO_FEC_CORES);
    return;
  }
  const u32 code = west ? DEV_PORT_CMD_FEC_RX_RESET_WEST : DEV_PORT_CMD_FEC_RX_RESET_EAST;
  for (u32 k = 0; k < c; ++k)
    if (sif::fec_nibble(k) & mask) sif::send(dev_fec[c * asic + k], code, nullptr);
}

extern "C" void zmra_serdes_sif_exec_retune(u32 asic, u32, u32 port) {
  const u32 n = port_count();
  const u32 first = n * asic + (port == sif::kEast ? n / 2 : 0);
  const u32 racs = tolv_config_get_stackcfg_max_racs_to_enable(sif::board());
  u32 status = 0;
  u32 i = 0;
  for (; i < 2 * racs; ++i) {
    u32 word = 0;
    const u32 st = sif::send(dev_sif[first + i], DEV_PORT_CMD_SIF_TUNE_STATUS, &word);
    if (st != DEV_PORT_OK) {
      dp::trace(lane_msgs, MSG_STATUS_FAILED, st);
      dp::trace(lane_msgs, MSG_GROUP_FAILED, port, st);
      status = st;
      break;
    }
    if (word == kNoSignal) {
      dp::trace(lane_msgs, MSG_NO_SIGNAL, asic, first + i, word);
      return;
    }
    if (word != 0) {
      dp::trace(lane_msgs, MSG_TUNE_FAILED, asic, first + i, word);
      break;
    }
  }
  if (i == 2 * racs) dp::trace(lane_msgs, MSG_GROUP_PASS, asic, first + i, 0u);
  dp::trace(lane_msgs, MSG_NOT_IDLE, port, status);
  u32 tuned = 0;
  if (u32 st = zmra_serdes_sif_tune_lanes(asic, port, sif::kSideMask, nullptr, &tuned))
    dp::trace(lane_msgs, MSG_PORT_TUNE_ERROR, port, st);
  else
    dp::trace(lane_msgs, MSG_PORT_TUNED, port);
  if (u32 st = zmra_serdes_sif_wait_dfe(asic, port, sif::kSideMask))
    dp::trace(lane_msgs, MSG_PORT_DFE_FAILED, port, st);
  else
    dp::trace(lane_msgs, MSG_PORT_DFE_DONE, port);
}

#include "switch_judge.h"

#include <cstring>

#include "dev_port.h"
#include "etp.h"
#include "pellan_model.h"
#include "serdes_bridge.h"
#include "sim_answers.h"
#include "switch_models.h"
#include "zemravk_ip.h"

namespace vk_switch {
namespace {

// The SerDes IP core quad messages that reset and set up a lane's transmit
// and receive side (module, command); the channel byte names the quad lane.
struct lane_message {
  u8 module, command;
  bool up;   // a set-up (else a reset)
  int side;  // 0 transmit, 1 receive
};
constexpr lane_message kLaneMessages[] = {
    {4, 1, false, 0}, {5, 1, true, 0}, {3, 1, false, 1}, {5, 2, true, 1}};

// Whether the quad's MCU runs the firmware: its memory holds the whole
// image and its status shows it ready (a quad whose download or start failed
// answers its mailbox in the model all the same).
bool quad_runs(const etpsim::QuadSim& q) {
  if (!(q.shown(etpsim::mbox::kUplinkStatus) & etpsim::mbox::kUpMcuReady)) return false;
  for (u32 off = 0; off + 4 <= zemravk_ip_len; off += 4) {
    u32 word = 0;
    std::memcpy(&word, zemravk_ip + off, sizeof word);
    if (q.peek(off) != word) return false;
  }
  return true;
}

// Whether the quad model holds the quad lane set up on both sides: its MCU
// runs, and the last reset of each side was followed by a set-up the MCU
// answered with status 0 (a refused set-up leaves the lane as its reset left
// it).
bool quad_lane_set_up(const etpsim::QuadSim& q, u8 quad_lane) {
  if (!quad_runs(q)) return false;
  bool up[2] = {false, false};
  for (const etpsim::QuadSim::Answered& a : q.answered) {
    const std::vector<u8>& r = a.request;
    if (r.size() < 3 || r[2] != quad_lane) continue;
    for (const lane_message& m : kLaneMessages)
      if (r[0] == m.module && r[1] == m.command) up[m.side] = m.up && a.status == 0;
  }
  return up[0] && up[1];
}

}  // namespace

link_reading reading_of(const port_row& r) {
  if (r.link_status || r.link_word) return link_reading::query_failed;
  if (r.link < 0) return link_reading::unanswered;
  if (r.link == 0) return link_reading::down;
  return r.link == 1 ? link_reading::up : link_reading::other_word;
}

bool ge_mode(u32 mode) { return mode == 4 || mode == 5 || mode == 8 || mode == 14; }

bool runs_on_nif_mac(const switch_variant& v, u32 mode) { return ge_mode(mode) || !v.nug_macs; }

bool phy_ready(const port_row& r) { return !r.has_phy || (!r.phy.empty() && !r.phy_status); }

bool port_up(const port_row& r) {
  return !r.status && reading_of(r) == link_reading::up && !r.tx_status && !r.rx_status && phy_ready(r);
}

bool verdict::passed() const {
  return ports_up == ports && !phys_failed && stack_lanes_up == stack_lanes &&
         sif_objects_configured == sif_objects && stack_programmed && !failed_steps;
}

bool switch_judge::field_is(const kel_field_ref& f, u32 entry, u32 want) const {
  u32 value = 0;
  return field_read(kAsic, 0, 0, 0, entry, f.reg, f.index, f.id, sizeof value, &value) == ERR_ASIC_SW_OK &&
         value == want;
}

// Whether the VK quad model holds a NIF or SIF lane set up on both sides, on
// the quad and quad lane the library's lane table gives it.
bool switch_judge::ip_core_lane_set_up(u32 intf, u32 lane) const {
  u32 kind = 0;
  u8 quad = 0, quad_lane = 0, pll = 0;
  if (!lane_params ||
      lane_params(*profile, intf, kAsic, kCore, static_cast<u16>(lane), &kind, &quad, &quad_lane, &pll))
    return false;
  const bool nif = intf == DEV_SERDES_NIF;
  return quad_lane_set_up(br->quad(kAsic, nif ? serdes_bridge::window::nif : serdes_bridge::window::sif, quad,
                                   nif ? ETP_ID_NIF : ETP_ID_SIF),
                          quad_lane);
}

// The models' part of a network lane: VK's quad model took the lane's set-up,
// ORVEN's NIF quad model holds it out of reset. VN's channel windows keep no
// lane state: its lanes stand on their PMA resets alone (every VN port runs
// through the NIF MAC).
bool switch_judge::models_hold_network_lane(const board_port& b) const {
  switch (v->models) {
    case serdes_models::pellan_quads:
      return nif_quads->lane_released(b.lane);
    case serdes_models::ip_core_quads:
      return ip_core_lane_set_up(DEV_SERDES_NIF, b.lane);
    case serdes_models::channel_slices:
      return true;
  }
  return false;
}

bool switch_judge::network_lanes_up(const board_port& b) const {
  return models_hold_network_lane(b) && (!runs_on_nif_mac(*v, b.mode) || nif_pma_released(b.lane));
}

// The models' part of a stack lane: VK's quad lane took the transmit and
// receive set-up after its last resets, ORVEN's SIF quad model holds it out
// of reset. VN's SIF channel window keeps no lane state.
bool switch_judge::models_hold_stack_lane(u32 lane) const {
  switch (v->models) {
    case serdes_models::pellan_quads:
      return sif_quads->lane_released(lane);
    case serdes_models::ip_core_quads:
      return ip_core_lane_set_up(DEV_SERDES_SIF, lane);
    case serdes_models::channel_slices:
      return true;
  }
  return false;
}

bool switch_judge::stack_lane_up(u32 lane) const {
  return models_hold_stack_lane(lane) && sif_pma_released(lane);
}

// Whether the NIF PMA entry of the lane reads 0 in both reset fields.
bool switch_judge::nif_pma_released(u32 lane) const {
  return field_is(fld::NifPmaControl_txPmaRst, lane, 0) && field_is(fld::NifPmaControl_rxPmaRst, lane, 0);
}

// Whether the lane's channel bit reads 0 in both SIF PMA reset fields.
bool switch_judge::sif_pma_released(u32 lane) const {
  if (lane >= v->sif_pma_channels.size()) return false;
  const u32 channel = v->sif_pma_channels[lane];
  for (const host::named_field& r : host::kSifPmaResets) {
    const kel_field_ref& f = r.field;
    u32 resets = 0;
    if (field_read(kAsic, 0, 0, 0, 0, f.reg, f.index, f.id, sizeof resets, &resets) != ERR_ASIC_SW_OK ||
        (resets >> channel & 1))
      return false;
  }
  return true;
}

}  // namespace vk_switch

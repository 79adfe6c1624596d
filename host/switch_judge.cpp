#include "switch_judge.h"

#include <cstdio>
#include <cstring>
#include <optional>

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

// What the quad model's answered lane messages leave a quad lane with, side
// by side (transmit, receive): the PLL channels (bit n: channel n) of the
// set-up that stands after the side's last reset, from its PLL select byte;
// nothing when the side's last message was a reset or a set-up the MCU
// refused (a refused set-up leaves the lane as its reset left it).
constexpr size_t kPllSelectByte = 8;
struct lane_sides {
  std::optional<u32> side[2];
  bool set_up() const { return side[0] && side[1]; }
  u32 pll_channels() const { return side[0].value_or(0) | side[1].value_or(0); }
};
lane_sides sides_of(const etpsim::QuadSim& q, u8 quad_lane) {
  lane_sides lane;
  for (const etpsim::QuadSim::Answered& a : q.answered) {
    const std::vector<u8>& r = a.request;
    if (r.size() < 3 || r[2] != quad_lane) continue;
    for (const lane_message& m : kLaneMessages) {
      if (r[0] != m.module || r[1] != m.command) continue;
      if (!m.up || a.status)
        lane.side[m.side].reset();
      else
        lane.side[m.side] =
            r.size() > kPllSelectByte && r[kPllSelectByte] < 32 ? 1u << r[kPllSelectByte] : 0u;
    }
  }
  return lane;
}

// The first of the channels (bit n: channel n) the PLL model does not hold
// locked; -1 when it holds them all.
int first_unlocked(const etpsim::BlockSim& pll, u32 channels) {
  for (u32 ch = 0; ch < 32; ++ch)
    if ((channels >> ch & 1) && !pll.locked(ch)) return static_cast<int>(ch);
  return -1;
}

// The PLLs of an interface's lanes behind its window (VK profile 8: one NIF
// PLL per NIF quad, two SIF PLLs). The library names a PLL of an interface
// by its channel ("NIF PLL 1") and powers that channel up on each of the
// interface's PLLs alike: a lane's PLL is its channel on all of them.
struct lane_plls {
  u32 intf;
  serdes_bridge::window w;
  u32 kind;
  u32 count;
};
constexpr lane_plls kLanePlls[] = {
    {DEV_SERDES_NIF, serdes_bridge::window::nif, ETP_ID_NIF, kNifQuads},
    {DEV_SERDES_SIF, serdes_bridge::window::sif, ETP_ID_SIF, kSifPlls},
};

// What the VK global SerDes set-up leaves in the simulator's words, in the
// order it writes them: the SIF, NIF and OCI SerDes macros out of reset
// (their active-low vectors all ones), the NIF SerDes APB interface out of
// reset, every SLI port steered to the SerDes in the new SLI mode, FEC off
// east and west, the default error thresholds and FEC configuration, the SLI
// driving the stack SerDes and the SLI MAC limit.
constexpr u32 kAllOnes = ~0u;  // every bit of the field set
struct global_setting {
  const char* name;
  kel_field_ref field;
  u32 value;
};
constexpr u32 kErrorThreshold = 0x301, kFecOpts = 0x8080;  // the driver's defaults
constexpr global_setting kVkGlobalSerdes[] = {
    {"TreExternalAhbRegsVendorTopPorts1.sifSerdesControlGRSTBn",
     fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesControlGRSTBn, kAllOnes},
    {"TreExternalAhbRegsVendorTopPorts1.nifSerdesControlGRSTBn",
     fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesControlGRSTBn, kAllOnes},
    {"TreExternalAhbRegsVendorTopPorts1.ociSerdesControlGRSTBn",
     fld::TreExternalAhbRegsVendorTopPorts1_ociSerdesControlGRSTBn, kAllOnes},
    {"NifSerdesControl.Reset", fld::NifSerdesControl_Reset, 0},
    {"SifSerdesControl0.selSliToSerdes", fld::SifSerdesControl0_selSliToSerdes, kAllOnes},
    {"SifSerdesControl0.sliNewMode", fld::SifSerdesControl0_sliNewMode, 1},
    {"SifExtendedControl.fecEnableEast", fld::SifExtendedControl_fecEnableEast, 0},
    {"SifExtendedControl.fecEnableWest", fld::SifExtendedControl_fecEnableWest, 0},
    {"SifCrcErrorControl.errorThreshold", fld::SifCrcErrorControl_errorThreshold, kErrorThreshold},
    {"SifInvalidRwErrorControl.errorThreshold", fld::SifInvalidRwErrorControl_errorThreshold,
     kErrorThreshold},
    {"SifPcsCodeWordErrorControl.errorThreshold", fld::SifPcsCodeWordErrorControl_errorThreshold,
     kErrorThreshold},
    {"FecConfig0.fecBypassEna", fld::FecConfig0_fecBypassEna, kAllOnes},
    {"FecConfig0.opts", fld::FecConfig0_opts, kFecOpts},
    {"SifControl.selSliToSerdes", fld::SifControl_selSliToSerdes, 1},
    {"SliGlobalControl.macNumLimit", fld::SliGlobalControl_macNumLimit, 1},
};

// What the SLI and NIF SerDes initialisation of VK profile 8 (the profile
// the models stand for) leaves in them before the OCI slice: the NIF and SIF band gaps started, NIF PLL
// channels 0 and 1 and SIF PLL channel 0 locked on every PLL, the NIF quads
// and SIF quads 1 and 2 running the firmware.
struct clocking_part {
  const char* name;
  serdes_bridge::window w;
  serdes_bridge::block what;
  u32 kind;
  u32 first, last;  // instances
  u32 channels;     // a PLL's channels that lock (bit n: channel n)
};
constexpr clocking_part kProfile8Clocking[] = {
    {"NIF band gap", serdes_bridge::window::nif, serdes_bridge::block::bgr, ETP_ID_NIF, 0, 0, 0},
    {"SIF band gap", serdes_bridge::window::sif, serdes_bridge::block::bgr, ETP_ID_SIF, 0, 0, 0},
    {"NIF PLL", serdes_bridge::window::nif, serdes_bridge::block::pll, ETP_ID_NIF, 0, kNifQuads - 1, 0x3},
    {"SIF PLL", serdes_bridge::window::sif, serdes_bridge::block::pll, ETP_ID_SIF, 0, kSifPlls - 1, 0x1},
    {"NIF quad", serdes_bridge::window::nif, serdes_bridge::block::quad, ETP_ID_NIF, 0, kNifQuads - 1, 0},
    {"SIF quad", serdes_bridge::window::sif, serdes_bridge::block::quad, ETP_ID_SIF, 1, kSifQuads - 1, 0},
};

std::string hex(u32 v) {
  char text[16];
  snprintf(text, sizeof text, "0x%x", v);
  return text;
}

// The rule of each expected failure: the note printed with a failure it
// accepts, and why a failure is not the designed one ("" when it is).
struct expected_rule {
  expected_failure rule;
  const char* note;
  std::string (switch_judge::*unmet)(u32 status) const;
};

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

std::optional<u32> switch_judge::field_value(const kel_field_ref& f, u32 entry) const {
  u32 value = 0;
  if (field_read(kAsic, 0, 0, 0, entry, f.reg, f.index, f.id, sizeof value, &value) != ERR_ASIC_SW_OK)
    return std::nullopt;
  return value;
}

bool switch_judge::field_is(const kel_field_ref& f, u32 entry, u32 want) const {
  return field_value(f, entry) == want;
}

// Whether the VK quad model holds a NIF or SIF lane set up on both sides, on
// the quad and quad lane the library's lane table gives it: its MCU runs, each
// side's last reset was followed by a set-up the MCU answered with status 0,
// and the PLL channels those set-ups chose are locked.
bool switch_judge::ip_core_lane_set_up(u32 intf, u32 lane) const {
  u32 kind = 0;
  u8 quad = 0, quad_lane = 0, pll = 0;
  if (!lane_params ||
      lane_params(*profile, intf, kAsic, kCore, static_cast<u16>(lane), &kind, &quad, &quad_lane, &pll))
    return false;
  const bool nif = intf == DEV_SERDES_NIF;
  const etpsim::QuadSim& q = br->quad(kAsic, nif ? serdes_bridge::window::nif : serdes_bridge::window::sif,
                                      quad, nif ? ETP_ID_NIF : ETP_ID_SIF);
  if (!quad_runs(q)) return false;
  const lane_sides sides = sides_of(q, quad_lane);
  return sides.set_up() && lane_clocked(intf, sides.pll_channels());
}

// A lane's set-ups name the PLL channel that clocks it: a channel that never
// locked (its power-up did not complete) or was powered down since leaves
// the lane without a clock, whatever its quad answered.
bool switch_judge::lane_clocked(u32 intf, u32 channels) const {
  if (!channels) return false;
  for (const lane_plls& p : kLanePlls) {
    if (p.intf != intf) continue;
    for (u32 pll = 0; pll < p.count; ++pll)
      if (first_unlocked(br->pll(kAsic, p.w, pll, p.kind), channels) >= 0) return false;
    return true;
  }
  return false;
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
    const std::optional<u32> resets = field_value(r.field, 0);
    if (!resets || (*resets >> channel & 1)) return false;
  }
  return true;
}

std::string switch_judge::global_serdes_unset() const {
  for (const global_setting& g : kVkGlobalSerdes) {
    const kel_field_ref& f = g.field;
    const std::optional<u32> value = field_value(f, 0);
    u8 width = 0;
    if (!value || field_size(kAsic, f.reg, f.index, f.id, &width) != ERR_ASIC_SW_OK)
      return std::string(g.name) + " cannot be read";
    const u32 want = g.value != kAllOnes ? g.value : width >= 32 ? kAllOnes : (1u << width) - 1;
    if (*value != want) return std::string(g.name) + " reads " + hex(*value) + ", not " + hex(want);
  }
  return "";
}

std::string switch_judge::clocking_down() const {
  for (const clocking_part& c : kProfile8Clocking) {
    for (u32 i = c.first; i <= c.last; ++i) {
      const std::string name = std::string(c.name) + " " + std::to_string(i);
      switch (c.what) {
        case serdes_bridge::block::bgr:
          if (!br->bgr(kAsic, c.w, i, c.kind).biased()) return name + " not started";
          break;
        case serdes_bridge::block::pll:
          if (const int ch = first_unlocked(br->pll(kAsic, c.w, i, c.kind), c.channels); ch >= 0)
            return name + " channel " + std::to_string(ch) + " not locked";
          break;
        case serdes_bridge::block::quad:
          if (!quad_runs(br->quad(kAsic, c.w, i, c.kind))) return name + " not running the firmware";
          break;
      }
    }
  }
  return "";
}

// The OCI slice refuses a profile without OCI with the OCI vendor
// initialisation's bad argument, once the SLI and NIF sides passed (a NIF
// failure is answered in its place); the steps before it must have taken
// effect as well.
std::string switch_judge::not_oci_refusal(u32 status) const {
  if (status != DEV_PORT_BAD_ARGUMENT)
    return "answered " + std::to_string(status) + ", not the OCI slice's refusal (" +
           std::to_string(DEV_PORT_BAD_ARGUMENT) + ")";
  if (std::string why = global_serdes_unset(); !why.empty())
    return "the global SerDes set-up did not take effect: " + why;
  if (std::string why = clocking_down(); !why.empty()) return "the SLI and NIF SerDes are not up: " + why;
  return "";
}

step_failure switch_judge::judge_asic_failure(const asic_step& a, u32 status) const {
  static constexpr expected_rule kExpectedRules[] = {
      {expected_failure::oci_profile_refused,
       "the board's SerDes profile has no OCI slice: this step fails by design, the bring-up goes on",
       &switch_judge::not_oci_refusal},
  };
  for (const expected_rule& r : kExpectedRules) {
    if (r.rule != a.expected) continue;
    const std::string why = (this->*r.unmet)(status);
    if (why.empty()) return {true, r.note};
    return {false, "not the failure this step expects: " + why + "; the step failed, the bring-up goes on"};
  }
  return {false, "a step of the ASIC initialisation failed (traced): the bring-up goes on"};
}

}  // namespace vk_switch

// What makes a switch's bring-up pass: a port, a lane, the stack and the
// whole run, each judged from what the libraries answered and from what the
// simulator's words and the variant's SerDes models hold afterwards. The
// bring-up (vk_switch.cpp) runs the sequence and asks these rules.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "kel_api.h"
#include "regdb_ids.h"
#include "rudiru_serdes.h"
#include "switch_ports.h"
#include "switch_variants.h"
#include "zemra_types.h"

namespace serdes_bridge {
class bridge;
}
namespace host {
class pellan_quads;
}

namespace vk_switch {

constexpr u32 kAsic = 0;
constexpr u32 kCore = 0;

// One network port as it came up.
struct port_row {
  u32 lpn = 0;
  u32 mac_port = 0;
  u32 lane = 0;
  u32 mode = 0;
  u32 speed = 0;        // the board's speed code
  u32 status = 0;       // the first failing step's port status, 0 when all passed
  long long link = -1;  // the MAC object's link word (1 up); -1 when its command failed or left it unanswered
  u32 link_status = 0;  // the link-state command's status
  u32 link_word = 0;    // the status word the link-state command handed back
  // The frames received and sent (unicast, multicast and broadcast frame
  // counters); -1 when the command left the record untouched or failed (its
  // status then in *_status).
  long long rx_frames = -1, tx_frames = -1;
  u32 tx_status = 0, rx_status = 0;
  bool has_phy = false;  // the board gives the port a copper PHY
  u32 phy_status = 0;    // the PHY's first failing step (no driver: EPHY_FAIL)
  std::string phy;       // the PHY's driver; "" when none was tried
};

// What a port's link-state query came to: the one reading its table column,
// its note and its verdict share.
enum class link_reading { query_failed, unanswered, down, up, other_word };
link_reading reading_of(const port_row& r);

// The port's PHY came up, or the board gives it none.
bool phy_ready(const port_row& r);

// A port is up when every step of its own passed, its link-state query
// answered link word 1 (up) with a clean status word, its statistics reads
// passed and its PHY, where the board gives it one, came up. Every other port
// failed.
bool port_up(const port_row& r);

// What a bring-up came to, derived once from its ports, stack and steps: the
// summary line prints it and the exit status reads it.
struct verdict {
  size_t ports = 0, ports_up = 0;
  unsigned phys_failed = 0;
  unsigned stack_lanes = 0, stack_lanes_up = 0;
  unsigned sif_objects = 0, sif_objects_configured = 0;
  // False when the board has stack lanes and the library could not program
  // them.
  bool stack_programmed = true;
  unsigned failed_steps = 0, expected_failures = 0;
  // Every port, stack lane and PHY up, every SIF object configured, the
  // stack programmed and no step failed.
  bool passed() const;
};

// The GE MAC's port modes (OSGMII, QSGMII, SGMII, USGMII).
bool ge_mode(u32 mode);

// Whether a port of this mode runs through the NIF MAC: a GE port, and every
// port of a variant without the NUG's lane MACs. Its MAC object releases the
// NIF PMA resets of its lane (at start or stop); a port on the NUG's lane MAC
// leaves them held by design (its MAC start holds them, nothing releases
// them).
bool runs_on_nif_mac(const switch_variant& v, u32 mode);

// What a failed ASIC-level step came to: the failure its row expects (printed
// and counted apart), or a failed step; the note says which and why.
struct step_failure {
  bool expected = false;
  std::string note;
};

// The ASIC-only mode's read of register id 0: the access layer knows no
// register 0 and refuses the read as an invalid register. Only that answer is
// the expected refusal; a pass or a refusal for any other reason fails.
constexpr tev_status kRegisterZeroRefusal = ERR_ASIC_SW_REG_INVALID;
constexpr bool register_zero_refused(tev_status st) { return st == kRegisterZeroRefusal; }

// The lane rules, over what they read once the switch is loaded: the
// driver's field read (the simulator's words), the port-object library's
// lane table with the board's SerDes profile, and the variant's SerDes
// models. The bring-up fills it in as it loads.
struct switch_judge {
  const switch_variant* v = nullptr;
  decltype(&::asic_reg_field_read) field_read = nullptr;
  decltype(&::asic_reg_field_get_size) field_size = nullptr;
  decltype(&::get_vendor_lane_params) lane_params = nullptr;  // VK: a NIF or SIF lane's quad
  const u32* profile = nullptr;                               // the board's SerDes profile
  serdes_bridge::bridge* br = nullptr;                        // VK's IP core models
  host::pellan_quads* nif_quads = nullptr;
  host::pellan_quads* sif_quads = nullptr;  // ORVEN's

  // A field of core 0's entry as the simulator holds it; nothing when the
  // read fails.
  std::optional<u32> field_value(const kel_field_ref& f, u32 entry) const;
  // Whether a field of core 0's entry reads `want` in the simulator.
  bool field_is(const kel_field_ref& f, u32 entry, u32 want) const;
  // Whether a network port's SerDes lane came up: as the SerDes models hold
  // it, and, for a port that runs through the NIF MAC, with the lane's NIF
  // PMA transmit and receive resets released in the simulator's words.
  bool network_lanes_up(const board_port& b) const;
  // Whether a stack lane (its index behind the SIF window) came up: as the
  // SerDes models hold it, with the SIF PMA transmit and receive resets of
  // its channel released in the simulator's words.
  bool stack_lane_up(u32 lane) const;
  // A non-zero answer of an ASIC-level step, judged by its row's rule from
  // the answer and from what the simulator and the models hold right after
  // the step.
  step_failure judge_asic_failure(const asic_step& a, u32 status) const;

 private:
  bool ip_core_lane_set_up(u32 intf, u32 lane) const;
  bool models_hold_network_lane(const board_port& b) const;
  bool models_hold_stack_lane(u32 lane) const;
  bool nif_pma_released(u32 lane) const;
  // Whether the PLL channels a VK lane's transmit and receive set-ups chose
  // (bit n: channel n; none: no clock) are locked on every PLL of its
  // interface.
  bool lane_clocked(u32 intf, u32 channels) const;
  // What of the VK global SerDes set-up, and of the SLI and NIF clocking,
  // the simulator's words and the models do not hold: "" when all.
  std::string global_serdes_unset() const;
  std::string clocking_down() const;
  // Why an OCI step's failure is not the OCI slice's refusal of the profile
  // ("" when it is).
  std::string not_oci_refusal(u32 status) const;
  bool sif_pma_released(u32 lane) const;
};

}  // namespace vk_switch

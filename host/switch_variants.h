// What differs between the variants' switches on the one bring-up road: the
// device id and stand-in board, the ASIC-level steps of the port-object
// library before its objects, how the port objects are made, which
// simulator answers stand for the SerDes, and how the stack SerDes is
// programmed.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "zemra_types.h"

namespace vk_switch {

// How an ASIC-level step of the port-object library is called.
enum class asic_call {
  asic_and_profile,  // (ASIC number, ASIC record with the SerDes profile)
  platform_handle,   // (platform ASIC handle)
};

// The failure an ASIC-level step may end in by design, each judged by its
// own rule (switch_judge::judge_asic_failure): a failure the rule accepts is
// printed and counted apart, any other failure of the step counts.
enum class expected_failure {
  none,  // every failure counts
  // The OCI slice refuses a SerDes profile that has none (the OCI vendor
  // initialisation's bad argument), after the global SerDes set-up and the
  // SLI and NIF clocking before it took effect.
  oci_profile_refused,
};

struct asic_step {
  const char* op;  // exported name
  const char* label;
  asic_call call;
  expected_failure expected;
};

// What stands behind the ASIC's SerDes on the simulator.
enum class serdes_models {
  ip_core_quads,   // SerDes IP core quads and PLLs behind the APB windows (VK)
  pellan_quads,    // the pellan quads behind the NIF and SIF windows (ORVEN)
  channel_slices,  // the clock slices and lane channels of the channel windows (VN)
};

// How the stack SerDes is programmed once the SIF objects exist.
enum class sif_road {
  sequence_update,      // zmra_sif_serdes_seq_update over the first SIF object
  command_each_object,  // command 7 to each SIF object
};

struct switch_variant {
  std::string_view name;  // library suffix
  u32 device_id;
  u16 board;
  std::span<const asic_step> asic_steps;
  serdes_models models;
  sif_road sif;
  // Port objects carry a pointer to the platform ASIC handle as their user
  // word (else 0).
  bool handle_user_word;
  // The SerDes object starts before the MAC object (else after it).
  bool serdes_first;
  // Words of the MAC init record that carry the port's SerDes lane.
  std::span<const u8> mac_lane_words;
  // A library of host-supplied driver operations the port-object library
  // imports and no driver library of the variant defines ("" when none).
  const char* host_operations;
  // Multi-gig ports run on the NUG's lane MAC (else on the NIF MAC).
  bool nug_macs;
  // The MAC command that sets receive preamble select 1 before an XFI port
  // in mode 10 starts (0: none needed).
  u32 preamble_command;
  // The lanes behind the SIF window, in order: the SIF PMA reset channel
  // (its bit in the transmit and receive reset fields) each one sits on.
  std::span<const u8> sif_pma_channels;
};

inline constexpr asic_step kVkAsicSteps[] = {
    {"dev_asic_global_init", "ASIC SerDes and clock initialisation", asic_call::asic_and_profile,
     expected_failure::oci_profile_refused},
};
inline constexpr asic_step kVnAsicSteps[] = {
    {"dev_asic_global_init", "stack-link global set-up", asic_call::platform_handle, expected_failure::none},
    {"dev_asic_sli_clock_init", "SLI clock slice", asic_call::platform_handle, expected_failure::none},
    {"dev_asic_nif_clock_init", "NIF clock slices", asic_call::platform_handle, expected_failure::none},
    {"dev_asic_nif_kvrn_mac_rx_disable", "NIF KVRN MAC receive off", asic_call::platform_handle,
     expected_failure::none},
    {"dev_asic_sli_kvrn_mac_txrx_disable", "SLI KVRN MAC transmit and receive off",
     asic_call::platform_handle, expected_failure::none},
    {"dev_asic_tev_nif_nru_init", "NRU statistics set-up", asic_call::platform_handle,
     expected_failure::none},
};
// The MAC command that sets the receive preamble select to 1, applied at the
// next NUG start. An XFI port in mode 10 needs it before its MAC start: the
// MAC object's init leaves select 2, which the one-bit field refuses.
inline constexpr u32 kPreambleSelect1 = 96;
inline constexpr u32 kXfiMode10 = 10;
inline bool needs_preamble_select(u32 mode) { return mode == kXfiMode10; }
inline constexpr u8 kOrvenMacLaneWords[] = {19};   // the EPF context
inline constexpr u8 kVnMacLaneWords[] = {18, 19};  // the SerDes port, the EPF context
// VK: the three SIF quads' twelve lanes, each on its own channel (the stack
// configuration releases the channels one by one). ORVEN: the two pellan
// quads' eight lanes on channels 0 to 7 (its configuration holds and
// releases every channel at once). VN: the eight stack-lane slots on the
// channels its SIF programming enables their transmit outputs on (the
// library's channel map: channels 4 and 5 carry no stack lane).
inline constexpr u8 kVkSifPmaChannels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
inline constexpr u8 kOrvenSifPmaChannels[] = {0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr u8 kVnSifPmaChannels[] = {0, 1, 2, 3, 6, 7, 8, 9};

inline constexpr switch_variant kSwitchVariants[] = {
    {"VK",
     1135,
     827,
     kVkAsicSteps,
     serdes_models::ip_core_quads,
     sif_road::sequence_update,
     false,
     false,
     {},
     "",
     true,
     kPreambleSelect1,
     kVkSifPmaChannels},
    // The first NIF SerDes object's init brings the ORVEN NIF up: no ASIC step.
    {"ORVEN",
     1170,
     128,
     {},
     serdes_models::pellan_quads,
     sif_road::command_each_object,
     false,
     false,
     kOrvenMacLaneWords,
     "",
     true,
     kPreambleSelect1,
     kOrvenSifPmaChannels},
    {"VN", 1069, 12, kVnAsicSteps, serdes_models::channel_slices, sif_road::command_each_object, true, true,
     kVnMacLaneWords, "libzemra_host_vn.so", false, 0, kVnSifPmaChannels},
};

// The variant of that name, or null.
inline const switch_variant* switch_variant_of(std::string_view name) {
  for (const switch_variant& v : kSwitchVariants)
    if (v.name == name) return &v;
  return nullptr;
}

// What the board configuration says of a device id on a variant's switch:
// the port-object library it names ("" for none) and the variant's own. A
// library of another variant would run on this variant's driver and register
// database: every mode refuses it.
struct device_id_check {
  u32 device_id;
  std::string library;
  std::string own;
  bool names_library() const { return !library.empty(); }
  bool other_variant() const { return names_library() && library != own; }
  // "device id 1135 names libserdes_VK.so, not the VN variant's libserdes_VN.so: refused"
  std::string refusal(std::string_view variant) const {
    return "device id " + std::to_string(device_id) + " names " + library + ", not the " +
           std::string(variant) + " variant's " + own + ": refused";
  }
};

// The board configuration's library lookup (tolv_serdes_get_lib_str), passed
// in: the ASIC-only mode binds it by name.
using library_of_device_fn = u32 (*)(u32 device_id, u32, u32, char* name, u32 size);
inline device_id_check check_device_id(const switch_variant& v, u32 device_id,
                                       library_of_device_fn library_of) {
  device_id_check c{device_id, "", "libserdes_" + std::string(v.name) + ".so"};
  char name[64] = "";
  if (library_of(device_id, 0, 0, name, sizeof name) == 0) c.library = name;
  return c;
}

}  // namespace vk_switch

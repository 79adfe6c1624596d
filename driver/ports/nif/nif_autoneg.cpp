// NIF auto-negotiation control and link status: the software-controlled
// negotiation sequence (full and replay), hardware negotiation without pause
// and full duplex, the software speed and duplex, the status readers, the
// link-fault code of the KVRN MAC ports and the link-state-change pulse.
// Every access is at core 0 with entry = MAC port unless said otherwise.
#include "nif_internal.h"
#include "regdb_families.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

#define NIF_AUTONEG_MSGS(X) X(MSG_SDK, "SDK:")
VTLOG_MESSAGES(nif_autoneg_msgs, NIF_AUTONEG_MSGS)

using tev::field_value;
using tev::on_fail;

constexpr u16 kAutonegControl = reg::NifAutoNegControl;

// The whole-entry operations work on an 8-byte image of NifAutoNegControl.
struct autoneg_image {
  u32 w[2] = {};
};
using nif::check_autoneg_fit;

tev_status write_entry(u32 asic, const tev::at& at, const autoneg_image& img) {
  return tev::reg_write(asic, kAutonegControl, at, img.w);
}
tev_status read_entry(u32 asic, const tev::at& at, autoneg_image& img) {
  return tev::reg_read(asic, kAutonegControl, at, img.w);
}
template <size_t N>
tev_status set_all(u32 asic, const field_value (&fields)[N], autoneg_image& img) {
  return tev::fields_set(asic, fields, img.w);
}

// Software-controlled negotiation. Replay keeps the port's negotiationEn,
// swDuplexMode and swLinkSpeed; the full form forces them. The image read
// back after each write carries the next step, and the sequence stops after
// the first write and after the state reset when anything failed.
tev_status sw_config(u32 asic, u32 mac_port, bool replay) {
  check_autoneg_fit(asic);
  const tev::at at{.entry = mac_port};
  autoneg_image img;
  if (tev_status st = read_entry(asic, at, img)) return st;

  tev_status st = ERR_ASIC_SW_OK;
  if (!replay) st |= tev::field_set(asic, fld::NifAutoNegControl_negotiationEn, 0, img.w);
  const field_value software_mode[] = {{fld::NifAutoNegControl_tbiMode, 0},
                                       {fld::NifAutoNegControl_swMode, 1}};
  st |= set_all(asic, software_mode, img);
  if (!replay) {
    const field_value gigabit_full_duplex[] = {{fld::NifAutoNegControl_swDuplexMode, 1},
                                               {fld::NifAutoNegControl_swLinkSpeed, 2}};
    st |= set_all(asic, gigabit_full_duplex, img);
  }
  const field_value advertise[] = {{fld::NifAutoNegControl_swAdvertiseAck, 1},
                                   {fld::NifAutoNegControl_advertiseReserved3, 1}};
  st |= set_all(asic, advertise, img);
  st |= write_entry(asic, at, img);
  st |= read_entry(asic, at, img);
  if (st != ERR_ASIC_SW_OK) return st;

  st = tev::field_set(asic, fld::NifAutoNegControl_swNegotiationState, 0, img.w);
  st |= write_entry(asic, at, img);
  st |= read_entry(asic, at, img);
  if (st != ERR_ASIC_SW_OK) return st;

  st = tev::field_set(asic, fld::NifAutoNegControl_swNegotiationState, 2, img.w);
  return st | write_entry(asic, at, img);
}

// Hardware negotiation advertising half duplex only and no pause.
constexpr field_value kHwNoPauseHalfDuplex[] = {
    {fld::NifAutoNegControl_negotiationEn, 1},       {fld::NifAutoNegControl_swMode, 0},
    {fld::NifAutoNegControl_swDuplexMode, 1},        {fld::NifAutoNegControl_swLinkSpeed, 2},
    {fld::NifAutoNegControl_swAdvertiseAck, 1},      {fld::NifAutoNegControl_advertiseReserved3, 1},
    {fld::NifAutoNegControl_swNegotiationState, 2},  {fld::NifAutoNegControl_advertiseHalfDuplex, 1},
    {fld::NifAutoNegControl_advertiseFullDuplex, 0}, {fld::NifAutoNegControl_advertisePause, 0},
    {fld::NifAutoNegControl_negotiationRestart, 1},
};

// ---------------------------------------------------------------------------
// Link-fault codes of the KVRN MAC ports: two bits per port, ports 0 to 31 in
// the first part, 32 to 47 in the second.

constexpr u32 kCpePortsPerPart = 32;
constexpr u32 kCpePorts = 48;
constexpr u32 kCpeFlags = 4;

// Ports past the 48 of the two parts have no code (the port numbering's 48
// included): refused before any access.
bool cpe_port_ok(u32 port) { return port < kCpePorts; }

// The port's code; 0 when the read failed (the read's status is returned).
tev_status cpe_code(u32 asic, u32 port, u32* code) {
  const bool first = port < kCpePortsPerPart;
  const kel_field_ref f =
      first ? fld::NifKvrnCpeStatusPart0_linkFaultStatus : fld::NifKvrnCpeStatusPart1_linkFaultStatus;
  u64 faults = 0;
  const tev_status st = tev::field_read(asic, f, {}, &faults);
  *code = static_cast<u32>(faults >> (2 * (port % kCpePortsPerPart))) & (kCpeFlags - 1);
  return st;
}

// Link-state-change fields the pulse can reach.
constexpr u32 kLinkChangePorts = 16;

}  // namespace

namespace nif {
// A database whose entry would not fit the image is a broken build: the
// process ends rather than read past the image.
void check_autoneg_fit(u32 asic) {
  const u32 entry_bytes = asic_reg_get_size(asic, kAutonegControl);
  TEV_CHECK(entry_bytes <= sizeof(autoneg_image), nif_autoneg_msgs, MSG_SDK);
}
}  // namespace nif

extern "C" {

tev_status tev_nif_autoneg_control_set_autoneg(u32 asic, u32, u32, u32 mac_port) {
  return sw_config(asic, mac_port, false);
}
tev_status tev_nif_autoneg_control_replay_autoneg(u32 asic, u32, u32, u32 mac_port) {
  return sw_config(asic, mac_port, true);
}

tev_status tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(u32 asic, u32, u32, u32 mac_port) {
  check_autoneg_fit(asic);
  const tev::at at{.entry = mac_port};
  autoneg_image img;
  if (tev_status st = read_entry(asic, at, img)) return st;
  return set_all(asic, kHwNoPauseHalfDuplex, img) | write_entry(asic, at, img);
}

tev_status tev_nif_mac_autoneg_control_set_speed(u32 asic, u32, u32 mac_port, u32 speed) {
  return tev::field_write(asic, fld::NifAutoNegControl_swLinkSpeed, {.entry = mac_port}, speed);
}
tev_status tev_nif_mac_autoneg_control_set_duplex(u32 asic, u32, u32 mac_port, u32 duplex) {
  return tev::field_write(asic, fld::NifAutoNegControl_swDuplexMode, {.entry = mac_port}, duplex);
}

tev_status tev_nif_get_autoneg_status(u32 asic, u32, u32, u32 mac_port, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::first_word_read(asic, reg::NifAutoNegStatus, {.entry = mac_port}, out);
}

// One word is handed back, the first of the image: the callers' buffers are
// of one word.
tev_status tev_nif_get_autoneg_control(u32 asic, u32, u32, u32 mac_port, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  check_autoneg_fit(asic);
  autoneg_image img;
  if (tev_status st = read_entry(asic, {.entry = mac_port}, img)) return st;
  *out = img.w[0];
  return ERR_ASIC_SW_OK;
}

// The code is stored whatever the read returned (0 after a failed read).
TEV_REPLACEABLE tev_status tev_nif_mac_get_port_cpe_status(u32 asic, u32, u32 port, u32* status) {
  if (tev_status st = tev::check(
          {{status != nullptr, ERR_ASIC_SW_NULL_PARAM}, {cpe_port_ok(port), ERR_ASIC_SW_INVALID_PARAM}}))
    return st;
  return cpe_code(asic, port, status);
}

TEV_REPLACEABLE tev_status tev_nif_mac_get_cpe_status(u32 asic, u32, u32, u32 port,
                                                      nif_cpe_status_record* record) {
  if (tev_status st = tev::check(
          {{record != nullptr, ERR_ASIC_SW_INVALID_PARAM}, {cpe_port_ok(port), ERR_ASIC_SW_INVALID_PARAM}}))
    return st;
  *record = nif_cpe_status_record{};
  u32 code = 0;
  if (tev_status st = cpe_code(asic, port, &code)) return st;
  record->flag[code] = 1;
  return ERR_ASIC_SW_OK;
}

// Sets the port's link-state-change field to *value in the latched word and
// writes the word back; every failure is 2. A database without the field
// (VK, ORVEN) refuses the setting: the word read is written back unchanged
// and the pulse succeeds, as the restart command of every port expects. The
// read form writes nothing.
tev_status tev_nif_exception_fault4(u32 asic, u32, u32, u32 port, const u8* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const u8 v = *value;
  if (!write || port >= kLinkChangePorts) {
    tev::image_of<reg::NifExceptionFault4> img;
    if (tev::reg_read(asic, reg::NifExceptionFault4, {}, img.w) != ERR_ASIC_SW_OK || port >= kLinkChangePorts)
      return ERR_ASIC_SW_PARAM;
    return ERR_ASIC_SW_OK;
  }
  return tev::any_failure_is_2(
      tev::modify(asic, reg::NifExceptionFault4, {}, tev::write_whatever, [&](u32* img) -> tev_status {
        return tev::field_set(asic, fld::NifExceptionFault4_linkStatusChangeN[port], v, img);
      }));
}

// No PCS link status is kept: the read form reports 0.
tev_status tev_nif_mac_pcs_link_status(u32, u32, u32, u32, u8* out, u32 write) {
  if (write) return ERR_ASIC_SW_OK;
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

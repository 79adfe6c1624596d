// MAC information records for the host's show commands: the GE MAC and the
// KVRN MAC port state read once and handed back as items, each a number or
// the address of a constant text, marked valid only when every access of
// the call worked. Also the common debug header and the debug-frame
// operations this body does not drive.
#include <iterator>

#include "nif_internal.h"
#include "regdb_families.h"
#include "tev_kit.h"

namespace {

// ---------------------------------------------------------------------------
// Texts of the codes

using text = const char*;

template <size_t N>
text text_of(const text (&texts)[N], u32 code, text otherwise) {
  return code < N ? texts[code] : otherwise;
}

constexpr text kRateTexts[] = {"OSMII", "SGMII", "QSGMII", "OSGMII", "XFI", "XLAUI", "CAUI"};
text rate_text(u32 code) { return text_of(kRateTexts, code & 0xFF, "Invalid"); }

constexpr text kSpeedTexts[] = {"10M", "100M", "1G", "10G", "2.5G", "5G"};
text speed_text(u32 code) { return text_of(kSpeedTexts, code & 0xFF, "Unconfigured Speed"); }

constexpr text kDuplexTexts[] = {"Half", "Full"};
text duplex_text(u32 code) { return text_of(kDuplexTexts, code, "Unconfigured Duplex"); }

constexpr text kNegotiationTexts[] = {"S/W CTRLS", "H/W CTRLS"};
constexpr text kModeTexts[] = {"H/W mode", "S/W mode"};
constexpr text kTbiTexts[] = {"SGMII", "STBI"};
constexpr text kLinkTexts[] = {"DOWN", "UP"};

constexpr text kAutonegTypeTexts[] = {"Bypass", "Hardware", "Software", "Pass-through"};
constexpr text kLinkFaultTexts[] = {"UP", "Local Fault", "Remote Fault", "Other status"};
text ge_mode_text(u32 code) {
  switch (code & 0xFF) {
    case 0:
      return "10G";
    case 4:
      return "40G";
    case 8:
      return "100G";
    default:
      return "Unconfigured Speed";
  }
}

// ---------------------------------------------------------------------------
// Items

void put_number(nif_ge_mac_info* info, u32 item, u32 value) { info->item[item].value = value; }
void put_text(nif_ge_mac_info* info, u32 item, text t) {
  info->item[item].value = reinterpret_cast<uintptr_t>(t);
}

template <size_t N>
void mark_valid(nif_ge_mac_info* info, const u8 (&items)[N]) {
  for (u8 i : items) info->item[i].valid = 1;
}

// Fields of the image it holds; 0 for a failed get, whose status it keeps.
struct image_reader {
  u32 asic;
  u32* img;
  tev_status status = ERR_ASIC_SW_OK;
  u32 operator()(const kel_field_ref& f) {
    u32 v = 0;
    status |= tev::field_get(asic, f, img, &v);
    return v;
  }
};

// The GE MAC record.
constexpr u8 kGeAlwaysValid[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 18, 20, 21, 22, 28};
constexpr u8 kGeSgmiiOnly[] = {19, 23, 26, 27};

// The KVRN MAC record: vectors in item order 10 to 17.
constexpr kel_field_ref kResetVectorItems[] = {
    fld::NifKvrnKvrntopRegfile_rxMacSlaveRst, fld::NifKvrnKvrntopRegfile_rxMacLogicRst,
    fld::NifKvrnKvrntopRegfile_rxPcsLogicRst, fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst,
    fld::NifKvrnKvrntopRegfile_txMacSlaveRst, fld::NifKvrnKvrntopRegfile_txMacLogicRst,
    fld::NifKvrnKvrntopRegfile_txPcsLogicRst, fld::NifKvrnKvrntopRegfile_txPcsSlaveRst,
};
constexpr u32 kFirstResetItem = 10;
constexpr u8 kKvrnValid[] = {0, 1, 2, 6, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr u8 kKvrnLaneValid[] = {8, 9, 19, 22, 23, 26};
constexpr u32 kKvrnPorts = 12;
constexpr u32 kHardwareAutoneg = 1;

// The lane's five fields; every read is made.
tev_status read_lane(u32 asic, u32 lane, nif_ge_mac_info* info) {
  const auto read = [asic](const kel_field_ref& f, u32* v) { return tev::field_read(asic, f, {}, v); };
  u32 type = 0;
  tev_status st = read(fld::NifKvrnKvrntopRegfile_anCtlLnN[lane], &type);
  put_text(info, 8, text_of(kAutonegTypeTexts, type & 0xFF, "Invalid type"));
  u32 speed = 0;
  st |= read(type == kHardwareAutoneg ? fld::NifKvrnKvrntopRegfile_hwlnkSpdTagN[lane]
                                      : fld::NifKvrnKvrntopRegfile_swlnkSpdTagN[lane],
             &speed);
  put_text(info, 26, speed_text(speed));
  u32 ge_mode = 0;
  st |= read(nif::kKvrnGeMode[lane], &ge_mode);
  put_text(info, 19, ge_mode_text(ge_mode));
  u32 v = 0;
  st |= read(fld::NifKvrnKvrntopRegfile_anResetLnN[lane], &v);
  put_number(info, 9, v);
  v = 0;
  st |= read(fld::NifKvrnKvrntopRegfile_anDoneTagN[lane], &v);
  put_number(info, 22, v);
  return st;
}

// Items 0 to 2 from the PMA entry, then the MAC-control entry read into the
// same image; a failed PMA read leaves the record untouched.
tev_status pma_items_then_mac_control(u32 asic, u32 pma_port, u32 mac_port, nif_ge_mac_info* info,
                                      image_reader& get) {
  if (tev_status st = tev::reg_read(asic, reg::NifPmaControl, {.entry = pma_port}, get.img)) return st;
  put_text(info, 0, rate_text(get(fld::NifPmaControl_pmaRate)));
  put_number(info, 1, get(fld::NifPmaControl_txPmaRst));
  put_number(info, 2, get(fld::NifPmaControl_rxPmaRst));
  return get.status | tev::reg_read(asic, reg::NifMacControl, {.entry = mac_port}, get.img);
}

}  // namespace

extern "C" {

// Each register is read whole once and its fields taken from the image; the
// first failing step ends the call with the values taken so far and no
// valid flag. Items marked SGMII only are valid only outside TBI mode.
tev_status tev_nif_ge_mac_info(u32 asic, u32, u32 mac, u32 pma_port, nif_ge_mac_info* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  nif::check_autoneg_fit(asic);
  tev::image_of<reg::NifPmaControl, reg::NifMacControl, reg::NifAutoNegControl, reg::NifAutoNegStatus,
                reg::NifMacStatus>
      img;
  image_reader get{asic, img.w};
  if (tev_status st = pma_items_then_mac_control(asic, pma_port, mac, info, get)) return st;

  put_number(info, 3, get(fld::NifMacControl_transmitEn));
  put_number(info, 4, get(fld::NifMacControl_receiveEn));
  put_number(info, 5, get(fld::NifMacControl_transmitIpg));
  put_number(info, 6, get(fld::NifMacControl_maxMtu));
  if (tev_status st = get.status | tev::reg_read(asic, reg::NifAutoNegControl, {.entry = mac}, img.w))
    return st;

  put_text(info, 7, text_of(kNegotiationTexts, get(fld::NifAutoNegControl_negotiationEn), "None"));
  put_text(info, 18, text_of(kModeTexts, get(fld::NifAutoNegControl_swMode), "None"));
  const u32 tbi = get(fld::NifAutoNegControl_tbiMode);
  put_text(info, 21, text_of(kTbiTexts, tbi, "None"));
  put_text(info, 19, speed_text(get(fld::NifAutoNegControl_swLinkSpeed)));
  put_text(info, 20, duplex_text(get(fld::NifAutoNegControl_swDuplexMode)));
  put_number(info, 9, get(fld::NifAutoNegControl_negotiationRestart));
  if (tev_status st = get.status | tev::reg_read(asic, reg::NifAutoNegStatus, {.entry = mac}, img.w))
    return st;

  put_number(info, 22, get(fld::NifAutoNegStatus_negotiationComplete));
  put_text(info, 23, text_of(kLinkTexts, get(fld::NifAutoNegStatus_linkStatus), "Invalid Status"));
  put_text(info, 26, speed_text(get(fld::NifAutoNegStatus_linkSpeed)));
  put_text(info, 27, duplex_text(get(fld::NifAutoNegStatus_duplexMode)));
  if (tev_status st = get.status | tev::reg_read(asic, reg::NifMacStatus, {.entry = mac}, img.w)) return st;

  put_number(info, 28, get(fld::NifMacStatus_syncStatus));
  if (get.status != ERR_ASIC_SW_OK) return get.status;

  mark_valid(info, kGeAlwaysValid);
  if (tbi == 0) mark_valid(info, kGeSgmiiOnly);
  return ERR_ASIC_SW_OK;
}

// A MAC port past the twelve KVRN ports has no lane: its lane items and link
// status are not read and stay as the caller left them, flags included.
tev_status tev_nif_kvrn_mac_info(u32 asic, u32, u32 mac_port, u32 pma_port, nif_ge_mac_info* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::NifPmaControl, reg::NifMacControl, reg::NifKvrnCpeStatus> img;
  image_reader get{asic, img.w};
  if (tev_status st = pma_items_then_mac_control(asic, pma_port, mac_port, info, get)) return st;

  get.status = ERR_ASIC_SW_OK;
  put_number(info, 6, get(fld::NifMacControl_maxMtu));
  tev_status st = get.status;
  for (u32 k = 0; k < std::size(kResetVectorItems); ++k) {
    u32 v = 0;
    st |= tev::field_read(asic, kResetVectorItems[k], {}, &v);
    put_number(info, kFirstResetItem + k, v);
  }
  const bool lane = mac_port < kKvrnPorts;
  if (lane) st |= read_lane(asic, mac_port, info);
  st |= tev::reg_read(asic, reg::NifKvrnCpeStatus, {}, img.w);
  if (st != ERR_ASIC_SW_OK) return st;

  if (lane) {
    u32 faults = 0;
    if (tev_status got = tev::field_get(asic, fld::NifKvrnCpeStatus_linkFaultStatus, img.w, &faults))
      return got;
    put_text(info, 23, kLinkFaultTexts[(faults >> (2 * mac_port)) & 3]);
    mark_valid(info, kKvrnLaneValid);
  }
  mark_valid(info, kKvrnValid);
  return ERR_ASIC_SW_OK;
}

tev_status tev_nif_common_debug_header(u32 asic, u32, const u32* image) {
  return tev::reg_write(asic, reg::NifCommonDebugHeader, {}, image);
}

}  // extern "C"

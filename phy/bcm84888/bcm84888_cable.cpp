// Looking at the copper line: the cable diagnostic (the chip's ECD engine)
// with the remote-pair map, the link energy, and active monitoring, which
// picks a fixed speed from what the link partner offers.
#include "bcm84888.h"

// Each X(id, format) pair gives one trace message id and its printf-style format. The arguments
// passed to t() with that id must match the format's conversions.
#define BCM84888_CABLE_MSGS(X)                                                       \
  X(MSG_FEATURE, "BCM84888: %s %s")                                                  \
  X(MSG_TDR_LINK_FAIL, "BCM84888: %s Link Status get failed in TDR test")            \
  X(MSG_TDR_SPEED_FAIL, "BCM84888: %s Link Speed get failed in TDR set remote pair") \
  X(MSG_TDR_REMOTE_FAIL, "BCM84888: %s Set remote pair  failed in TDR test")         \
  X(MSG_TDR_IN_PROGRESS, "BCM84888: %s getf_tdr_result in progress")                 \
  X(MSG_TDR_PAIR, "BCM84888: %s getf_tdr_result pair %d %s")                         \
  X(MSG_TDR_LEN, "BCM84888: %s getf_tdr_result pair %d len %d")                      \
  X(MSG_ENERGY, "BCM84888: %s getf_link_energy_status %s")                           \
  X(MSG_MONITOR_SPEED, "BCM84888: %s setf_enable_active_monitoring %s")              \
  X(MSG_RESET_MONITOR_FAIL, "BCM84888: %s setf_reset_active_monitoring fail")
VTLOG_MESSAGES(bcm84888_cable_msgs, BCM84888_CABLE_MSGS)

namespace bcm84888 {

namespace {

// Forwards the id, level and arguments to trace_xcvr with this file's table, so every msg passed
// here must come from BCM84888_CABLE_MSGS.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_cable_msgs, msg, level, args...);
}

constexpr Reg kEcdControl{kDevVendor, 0x4006, "ECD_CONTROL_STATUS"};  // 0x8400 starts, bit 11 running
constexpr Reg kEcdResult{1, 0xA896, "ECD_RESULT"};
// Base of four consecutive per-pair length registers in device 1: pair i is read at kEcdCableLen +
// i, so pair 3 is at 0xA89A.
constexpr u16 kEcdCableLen = 0xA897;  // + pair
constexpr Reg kPairSwap{1, 0x0082, "10G PAIR_SWAP_AND_POLARITY"};
constexpr Reg kAuxControl{7, 0xFFF8, "CU_AUX_CTRL_REG"};  // shadow 0x18, selector 7; bit 11 opens the DSP
constexpr Reg kDspSelect{7, 0xFFF7, "tap5_ch0_reg write"};
constexpr Reg kDspData{7, 0xFFF5, "tap5_ch0 read"};
constexpr Reg kSignalDetect{1, 0x000A, "PMA_RECEIVE_SIGNAL_DETECT"};
constexpr Reg kExpansionAccess{7, 0xFFF7, "1G_EXPANSION_ACCESS"};
constexpr Reg kOperationMode{7, 0xFFF5, "OPERATION_MODE_STATUS"};
constexpr Reg kAnExtStatus{7, 0x0021, "AN_EXT_STATUS"};
constexpr Reg kPhyControlStatus{7, 0xFFEA, "PHY_CONTROL_STATUS"};

// Stored for every local pair whenever no swap could be read, so tdr_result then reports an
// unknown remote pair.
constexpr u16 kNoMap = EPHY_TDR_REMOTE_UNKNOWN;
// Written into every pair's accuracy field by tdr_result, whatever the verdict.
constexpr u16 kAccuracy = 10;
constexpr u16 kTap5Ch0 = 0x0005;
constexpr u16 kDspOpen = 0x0800;

// Pair swap bits -> remote pair of local pairs A to D.
constexpr u16 kPairMaps[4][4] = {{1, 0, 3, 2}, {0, 1, 3, 2}, {1, 0, 2, 3}, {0, 1, 2, 3}};

// ECD verdict nibble -> pair status, trace text and whether a length is read.
struct Verdict {
  u32 status;
  const char* text;
  // When false, tdr_result leaves the pair's length at 0 and reads no length register.
  bool length;
};
// Nibbles 1 to 4 are real verdicts with a length, and 0 and 9 give no verdict. Any other value,
// such as 5 or 15, yields NO_VERDICT with the text INVALID.
Verdict verdict(u16 nibble) {
  switch (nibble) {
    case 1:
      return {EPHY_TDR_OK, "OK", true};
    case 2:
      return {EPHY_TDR_OPEN, "OPEN", true};
    case 3:
      return {EPHY_TDR_INTRA_SHORT, "INTRA SHORT", true};
    case 4:
      return {EPHY_TDR_INTER_SHORT, "INTER SHORT", true};
    case 0:
      return {EPHY_TDR_NO_VERDICT, "UNKNOWN", false};
    case 9:
      return {EPHY_TDR_NO_VERDICT, "BUSY", false};
    default:
      return {EPHY_TDR_NO_VERDICT, "INVALID", false};
  }
}

// The feature's name trace, then the firmware check.
bool entry(dev_ephy_obj* obj, const char* feature, dev_ephy_status* status, int level = kDebug) {
  // The trace comes first so the call is logged even when the firmware check refuses. This returns
  // true only when firmware_down reports false, and *status matters only when it returns false.
  t(MSG_FEATURE, level, name(obj).text, feature);
  return !firmware_down(obj, feature, status);
}

// Shadow register 0x18 read through selector 7.
dev_ephy_status read_aux(dev_ephy_obj* obj, u16* value) {
  return read_retry(obj, 1, kAuxControl.devad, 1, 0, value);
}

// The DSP tap of 1000M/100M: bit 5 set says the pairs are known, bits 1..0
// hold their swap inverted. *swap < 0: no map.
dev_ephy_status dsp_swap(dev_ephy_obj* obj, int* swap) {
  u16 aux = 0, tap = 0;
  if (read_aux(obj, &aux) != EPHY_OK) return EPHY_FAIL;
  // Sets bit 11 while keeping the other aux bits, so the tap select and read that follow reach
  // tap5 of channel 0.
  if (write(obj, kAuxControl, static_cast<u16>(aux | kDspOpen)) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, kDspSelect, kTap5Ch0) != EPHY_OK) return EPHY_FAIL;
  // Example: tap 0x0021 has bit 5 set and bits 1..0 = 01, so *swap = ~0x21 & 3 = 2 and tdr_test
  // records kPairMaps[2] = {1, 0, 2, 3}. Without bit 5, *swap is -1.
  if (read(obj, kDspData, &tap) != EPHY_OK) return EPHY_FAIL;
  *swap = (tap & 0x0020) ? (~tap & 3) : -1;
  // Reads aux again and clears only bit 11, closing the DSP while keeping the other bits as the
  // chip now holds them.
  if (read_aux(obj, &aux) != EPHY_OK) return EPHY_FAIL;
  return write(obj, kAuxControl, static_cast<u16>(aux & ~kDspOpen));
}

// Which remote pair each local pair is wired to, while the link is up.
dev_ephy_status remote_pairs(dev_ephy_obj* obj, int* swap) {
  u32 speed = static_cast<u32>(EPHY_SPEED_UNCONFIGURED);
  if (get_speed(obj, &speed) != EPHY_OK) {
    t(MSG_TDR_SPEED_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // Every branch leaves *swap in -1..3, which tdr_test relies on when it indexes kPairMaps.
  switch (speed) {
    case EPHY_SPEED_10000M:
    case EPHY_SPEED_2500M:
    case EPHY_SPEED_5000M: {
      u16 v = 0;
      // At 2.5G, 5G and 10G the swap is bits 1..0 of the 10G pair swap register. For example, v =
      // 0x0003 gives swap 3 and the identity map {0, 1, 2, 3}.
      if (read(obj, kPairSwap, &v) != EPHY_OK) return EPHY_FAIL;
      *swap = v & 3;
      return EPHY_OK;
    }
    case EPHY_SPEED_100M:
    case EPHY_SPEED_1000M:
      // At 100M and 1000M the swap lives in the DSP tap instead, and dsp_swap may report -1 there.
      return dsp_swap(obj, swap);
    default:
      // Any other speed has no swap to read; a speed not configured records no map.
      *swap = speed == static_cast<u32>(EPHY_SPEED_UNCONFIGURED) ? -1 : 0;
      return EPHY_OK;
  }
}

}  // namespace

// Starts the cable diagnostic. It resets the stored pair map, records the remote-pair map when the
// link is up, then starts the ECD engine; tdr_result collects the outcome later.
dev_ephy_status tdr_test(dev_ephy_obj* obj) {
  dev_ephy_status status;
  if (!entry(obj, "setf_tdr_test", &status)) return status;
  bcm84888_context* c = ctx(obj);
  // Every pair starts unknown, so a link that is down or a swap of -1 leaves kNoMap for tdr_result
  // to report.
  for (u16& pair : c->tdr_pair_map) pair = kNoMap;
  u32 up = 0;
  if (get_link_status(obj, &up) != EPHY_OK) {
    t(MSG_TDR_LINK_FAIL, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // Only a link that is up has a partner whose pairs can be mapped; a down link still gets the
  // test, with the unknown map.
  if (up == 1) {
    int swap = -1;
    if (remote_pairs(obj, &swap) != EPHY_OK) {
      t(MSG_TDR_REMOTE_FAIL, kError, name(obj).text);
      return EPHY_FAIL;
    }
    // Here swap is 0 to 3, a valid row of kPairMaps.
    if (swap >= 0) {
      for (size_t i = 0; i < 4; ++i) c->tdr_pair_map[i] = kPairMaps[swap][i];
    }
  }
  // The pair map is already stored even if this write fails; the write's status is the function's
  // result.
  return modify(obj, kEcdControl, 0x8400, 0x8400);
}

// Polls the ECD engine. While it runs, every pair stays NOT_FINISHED; once it stops, each pair
// gets its verdict, its length where the verdict has one, and the remote pair tdr_test stored.
dev_ephy_status tdr_result(dev_ephy_obj* obj, ephy_tdr_result* result) {
  t(MSG_FEATURE, kDebug, name(obj).text, "getf_tdr_result");
  if (bad_output(obj, result, "getf tdr results")) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "getf_tdr_result", &status)) return status;
  // Every pair reads NOT_FINISHED first, so both the in-progress return below and a failure midway
  // leave unfinished pairs marked that way.
  for (ephy_tdr_pair& p : result->pair) p.status = EPHY_TDR_NOT_FINISHED;
  u16 v = 0;
  if (read(obj, kEcdControl, &v) != EPHY_OK) return EPHY_FAIL;
  if (v & 0x0800) {
    t(MSG_TDR_IN_PROGRESS, kDebug, name(obj).text);
    // A running test is not an error: EPHY_OK with all four pairs NOT_FINISHED tells the caller to
    // poll again.
    return EPHY_OK;
  }
  u16 verdicts = 0;
  if (read(obj, kEcdResult, &verdicts) != EPHY_OK) return EPHY_FAIL;
  for (u32 i = 0; i < 4; ++i) {
    ephy_tdr_pair& p = result->pair[i];
    // Pair 0's verdict is the top nibble. For example, verdicts 0x1234 gives pair 0 OK, pair 1
    // OPEN, pair 2 INTRA SHORT and pair 3 INTER SHORT, each followed by a length read.
    const Verdict vd = verdict(static_cast<u16>((verdicts >> (12 - 4 * i)) & 0xF));
    t(MSG_TDR_PAIR, kDebug, name(obj).text, i, vd.text);
    p.status = vd.status;
    p.length_unit = EPHY_TDR_LENGTH_REPORTED;
    p.accuracy = kAccuracy;
    p.length = 0;
    if (vd.length) {
      if (read(obj, 1, static_cast<u16>(kEcdCableLen + i), "ECD_CABLE_LEN", &p.length) != EPHY_OK)
        return EPHY_FAIL;
      t(MSG_TDR_LEN, kDebug, name(obj).text, i, u32{p.length});
    }
  }
  // Remote pairs come from the map tdr_test stored, so they describe the link as it was when the
  // test started. They are filled only when every read above succeeded.
  for (u32 i = 0; i < 4; ++i) result->pair[i].remote_pair = ctx(obj)->tdr_pair_map[i];
  return EPHY_OK;
}

// Reports whether energy is on the line. It takes PMA signal detect first and falls back to the 1G
// energy detector, caching the result in the context.
dev_ephy_status link_energy_status(dev_ephy_obj* obj, u32* energy) {
  dev_ephy_status status;
  if (!entry(obj, "getf_link_energy_status", &status, kRegDebug)) return status;
  if (bad_output(obj, energy, "getf_link_energy_status")) return EPHY_BAD_ARG;
  bcm84888_context* c = ctx(obj);
  *energy = c->link_energy;
  u16 v = 0;
  if (read(obj, kSignalDetect, &v) != EPHY_OK) return EPHY_FAIL;
  // Bit 0 of PMA receive signal detect; when it is set, the expansion register is not consulted.
  u32 now = v & 1;
  if (!now) {
    // No PMA signal: the 1G energy detector in expansion register 0x42.
    if (read(obj, kExpansionAccess, &v) != EPHY_OK) return EPHY_FAIL;
    // Keeps the top four bits of the access register while selecting expansion register 0x42. The
    // following read of OPERATION_MODE_STATUS then carries the energy flag in bit 7.
    if (write(obj, kExpansionAccess, static_cast<u16>((v & 0xF000) | 0x0F42)) != EPHY_OK) return EPHY_FAIL;
    if (read(obj, kOperationMode, &v) != EPHY_OK) return EPHY_FAIL;
    now = (v >> 7) & 1;
  }
  *energy = now;
  // Only a change updates the cache and is traced, so steady polling logs nothing.
  if (now != c->link_energy) {
    c->link_energy = now;
    t(MSG_ENERGY, kDebug, name(obj).text, on_off(now));
  }
  return EPHY_OK;
}

dev_ephy_status enable_active_monitoring(dev_ephy_obj* obj, ephy_active_mon* mon) {
  t(MSG_FEATURE, kDebug, name(obj).text, "setf_enable_active_monitoring");
  if (bad_output(obj, mon, "setf_enable_active_monitoring")) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "setf_enable_active_monitoring", &status)) return status;
  bcm84888_context* c = ctx(obj);
  // Counted on every call that passes the argument and firmware checks, including the AUTO and
  // failing paths.
  ++mon->call_count;
  Advert a{};
  if (read_advert(obj, &a) != EPHY_OK) return EPHY_FAIL;
  // All five speeds must be advertised: 0x0180 in ana, bit 9 in ctrl and 0x1180 in ext. For
  // example, ext 0x0180 without bit 12 fails the test and gives AUTO.
  const bool everything = (a.ana & 0x0180) == 0x0180 && (a.ctrl & 0x0200) && (a.ext & 0x1180) == 0x1180;
  if (!everything) {
    t(MSG_MONITOR_SPEED, kDebug, name(obj).text, "AUTO");
    mon->speed = EPHY_SPEED_NONE;
    // With the flag cleared, a later reset_active_monitoring does nothing.
    c->active_monitoring = 0;
    return EPHY_OK;
  }
  // The partner's fastest speed below 10G; with none of them the record stays as it is.
  u16 ext = 0, gig = 0;
  if (read(obj, kAnExtStatus, &ext) != EPHY_OK) return EPHY_FAIL;
  struct Choice {
    bool offered;
    const char* text;
    u32 speed;
  } choice{};
  // Bit 6 is tested before bit 5, so a partner offering both gets 5G; PHY_CONTROL_STATUS is read
  // only when neither bit is set.
  if (ext & 0x0040) {
    choice = {true, "5G", EPHY_SPEED_5000M};
  } else if (ext & 0x0020) {
    choice = {true, "2.5G", EPHY_SPEED_2500M};
  } else {
    if (read(obj, kPhyControlStatus, &gig) != EPHY_OK) return EPHY_FAIL;
    if (gig & 0x0800) choice = {true, "1G", EPHY_SPEED_1000M};
  }
  if (choice.offered) {
    t(MSG_MONITOR_SPEED, kDebug, name(obj).text, choice.text);
    mon->speed = choice.speed;
    // Setting the flag lets reset_active_monitoring restore auto configuration later.
    c->active_monitoring = 1;
  }
  return EPHY_OK;
}

dev_ephy_status reset_active_monitoring(dev_ephy_obj* obj) {
  dev_ephy_status status;
  if (!entry(obj, "setf_reset_active_monitoring", &status)) return status;
  bcm84888_context* c = ctx(obj);
  // If enable_active_monitoring pinned nothing, no reconfiguration is done.
  if (!c->active_monitoring) return EPHY_OK;
  if ((status = set_auto_config(obj, kAllSpeeds)) != EPHY_OK) {
    t(MSG_RESET_MONITOR_FAIL, kError, name(obj).text);
    return status;
  }
  // Cleared only after set_auto_config succeeds, so a failed reset leaves the flag set and a later
  // call tries again.
  c->active_monitoring = 0;
  return EPHY_OK;
}

}  // namespace bcm84888

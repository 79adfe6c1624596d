// The SerDes profile and the topology descriptor's getters. This library
// builds no descriptor: `asic_desc` stays null unless the host sets it, and
// every getter then answers its value for an absent descriptor.
#include "sd_kit.h"

namespace {

// Each entry pairs a message id with its format, and the arguments at each trace call must match
// that format's %d count.
#define ASIC_MSGS(X)                                                                                    \
  X(MSG_BUILD, "Need to implement functionality for ZemraVK")                                           \
  X(MSG_PROFILE_DONE, "Asic profile initilization complete for profile %d")                             \
  X(MSG_PROFILE_SET, "rudiru asic profile already set once")                                            \
  X(MSG_BGR_CFG_PROFILE, "Invalid asic profile for asic %d (type %d) at get bgr config")                \
  X(MSG_BGR_CFG_NULL, "invalid parameter in get bgr conf for serdes type %d asic %d bgr_id %d")         \
  X(MSG_BGR_CFG_RANGE, "Couldn't get bgr conf for serdes type %d asic %d bgr_id %d")                    \
  X(MSG_SET_BIAS, "Invalid asic profile for asic %d (type %d) at set bias code")                        \
  X(MSG_GET_BIAS, "Invalid asic profile for asic %d (type %d) at get bias code")                        \
  X(MSG_SET_DONE, "Invalid asic profile for asic %d (type %d) at set bgr init done")                    \
  X(MSG_GET_DONE, "Invalid asic profile for asic %d (type %d) at get bgr init done")                    \
  X(MSG_PLL_ORDER, "Invalid asic profile for asic %d (type %d) at get pll init order")                  \
  X(MSG_BGR_OF_PLL, "Invalid asic profile for asic %d (type %d) at get bgr from pll")                   \
  X(MSG_BGR_HW, "Invalid asic profile for asic %d (type %d) at get bgr hw info")                        \
  X(MSG_BGR_HW_NULL, "invalid parameter in get hw_info for BGR with type %d asic %d bgr_id %d")         \
  X(MSG_QUAD_HW, "Invalid asic profile for asic %d (type %d) at get quad hw info")                      \
  X(MSG_QUAD_HW_NULL, "invalid parameter in get hw_info for Quad with type %d asic %d core %d quad %d") \
  X(MSG_PLL_HW, "Invalid asic profile for asic %d (type %d) at get pll hw info")                        \
  X(MSG_PLL_HW_NULL, "invalid parameter in get hw_info for PLL with type %d asic %d core %d pll %d")    \
  X(MSG_MAP_UNSET, "Asic profile not set in get serdes mapping")                                        \
  X(MSG_MAP_NULL, "Null parameters passed in get serdes mapping")                                       \
  X(MSG_MAP_PARAM, "Inv parameter asic %d core %d lane %d serdes type %d while getting portmap")        \
  X(MSG_MAP_LANE, "Inv lane number %d for serdes type %d (asic %d, core %d) while getting portmap")     \
  X(MSG_CFG_UNSET, "Asic profile not set properly in get pll config")                                   \
  X(MSG_CFG_PARAM, "Inv parameter asic %d core %d serdes type %d while getting pll config")             \
  X(MSG_CFG_NULL, "NULL pointer passed in get pll config")                                              \
  X(MSG_CFG_MISSING, "PLL cfg is not set for asic %d core %d type %d while getting pll cfg")            \
  X(MSG_CFG_RANGE, "Invalid pll_inst %d or pll_ch %d for asic %d core %d type %d")                      \
  X(MSG_CH_ASK, "ETP: get_pll_ch_sel for speed type=%d, asic=%d, core=%d quad=%d, speed=%d")            \
  X(MSG_CH_UNSET, "Asic profile not set in get pll_ch for speed")                                       \
  X(MSG_CH_PARAM, "Inv parameter asic %d core %d serdes type %d while getting pll_ch for speed")        \
  X(MSG_CH_MISSING,                                                                                     \
    "PLL cfg is not set (or) wrong quad %d for asic %d core %d type %d while getting pll cfg")          \
  X(MSG_CH_FOUND, "PLL_ch %d to be used for asic %d core %d quad %d (pll_inst %d) and speed %d")        \
  X(MSG_SPEED_ASK, "ETP: get_pll_speed type=%d, asic=%d, core=%d quad=%d, raw_speed=%d")                \
  X(MSG_SPEED_UNSET, "Asic profile not set in get pll etp speed")                                       \
  X(MSG_SPEED_PARAM, "Inv parameter asic %d core %d serdes type %d while getting pll etp speed")        \
  X(MSG_SPEED_MISSING,                                                                                  \
    "PLL cfg is not set (or) wrong quad %d for asic %d core %d type %d while getting pll speed")        \
  X(MSG_SPEED_FOUND, "Pll speed asic %d core %d quad %d pll_inst %d raw_speed %d etp_speed %d")
// Turns the list into the asic_msgs catalogue that the local trace wrapper always uses.
VTLOG_MESSAGES(asic_msgs, ASIC_MSGS)

using sd::error;
using sd::notice;

// Fixes the catalogue to asic_msgs, so each call site in this file gives only the level, the
// message id and the arguments.
template <typename... Args>
void trace(sd::level lv, unsigned id, Args... args) {
  sd::trace(lv, asic_msgs, id, args...);
}

// Interface class of each kit interface kind.
constexpr u8 kClassOfKind[] = {0, 2, 1, RUDIRU_NO_CLASS, 1, 0};

// The descriptor's record of an ASIC, or null (absent descriptor, class out
// of range, ASIC out of range or without a record).
const rudiru_asic_hw* asic_hw(u32 cls, u32 asic) {
  // The ASIC index is checked against both the descriptor's num_asic and RUDIRU_MAX_ASICS, so a
  // descriptor that claims more ASICs than the array holds cannot index past it. The class is
  // validated here although the record is not per class, so any bad class makes every lookup
  // return null. The stored record itself may also be null.
  if (!asic_desc || cls >= RUDIRU_CLASSES || asic >= asic_desc->num_asic || asic >= RUDIRU_MAX_ASICS)
    return nullptr;
  return asic_desc->hw[asic];
}
// A core's block of a class, or null.
const rudiru_core_class_hw* core_hw(u32 cls, u32 asic, u32 core) {
  // The core index is bounded the same way, by both num_core and RUDIRU_MAX_CORES. The result is
  // the class's block inside that core.
  const rudiru_asic_hw* hw = asic_hw(cls, asic);
  if (!hw || core >= hw->num_core || core >= RUDIRU_MAX_CORES) return nullptr;
  return &hw->cores[core].cls[cls];
}
rudiru_asic_state* asic_state(u32 cls, u32 asic) {
  // State exists exactly where asic_hw succeeds. It is indexed by ASIC only, and callers pick the
  // class inside it.
  return asic_hw(cls, asic) ? &asic_desc->state[asic] : nullptr;
}
const rudiru_quad_hw* quad_hw(u32 cls, u32 asic, u32 core, u32 quad) {
  const rudiru_core_class_hw* c = core_hw(cls, asic, core);
  // The quad index must be below both the core's quad count and RUDIRU_MAX_QUADS.
  return c && quad < c->num_quad && quad < RUDIRU_MAX_QUADS ? &c->quads[quad] : nullptr;
}
const rudiru_pll_hw* pll_hw(u32 cls, u32 asic, u32 core, u32 pll) {
  const rudiru_core_class_hw* c = core_hw(cls, asic, core);
  // The PLL index must be below both the core's PLL count and RUDIRU_MAX_PLLS.
  return c && pll < c->num_pll && pll < RUDIRU_MAX_PLLS ? &c->plls[pll] : nullptr;
}
// The PLL configuration entry feeding a quad, with the quad's PLL index.
const rudiru_pll_cfg* quad_pll_cfg(u32 cls, u32 asic, u32 core, u32 quad, u32* pll) {
  const rudiru_quad_hw* q = quad_hw(cls, asic, core, quad);
  if (!q) return nullptr;
  // Looks up the PLL config table for this ASIC's files, this core and this class. Example: a quad
  // fed by PLL 2 with a table count of 2 yields null. *pll is written only when an entry is found.
  const rudiru_pll_cfg_table* t = asic_desc->files[asic].pll_cfg[core][cls];
  if (!t || q->pll >= t->count || q->pll >= RUDIRU_MAX_PLLS) return nullptr;
  *pll = q->pll;
  return &t->plls[q->pll];
}

}  // namespace

extern "C" {
// Shared by every getter in this file, and a null asic_desc makes each of them answer its
// absent-descriptor value. profile_type is kept separately and can be set while the descriptor is
// null.
rudiru_asic_desc_t* asic_desc = nullptr;
u32 profile_type = 0;
}

namespace {
// Registers a reset hook that clears both globals, so afterwards rudiru_asic_is_profile_set
// answers 0 and the profile reads 0.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  asic_desc = nullptr;
  profile_type = 0;
});
}  // namespace

extern "C" {

void norvane_rudiru_serdes_set_profile(u32 profile) { profile_type = profile; }
u32 norvane_rudiru_serdes_get_profile(void) { return profile_type; }
// Answers 1 when the stored profile is in the sd::kMirethFamily set, 0 otherwise.
u32 norvane_rudiru_mireth_family(void) { return sd::in_set(profile_type, sd::kMirethFamily) ? 1 : 0; }

void rudiru_asic_build_asic_desc(u32 profile, rudiru_asic_desc_t** /*desc*/) {
  // Only records the profile and logs a notice; *desc is never written, so asic_desc keeps
  // whatever value it had.
  norvane_rudiru_serdes_set_profile(profile);
  trace(notice, MSG_BUILD);
}

void rudiru_asic_set_profile(u32 profile) {
  // Once a descriptor exists, later calls only log at debug level and leave the profile unchanged.
  // While asic_desc is null, every call overwrites the profile.
  if (asic_desc) {
    trace(sd::debug, MSG_PROFILE_SET);
    return;
  }
  rudiru_asic_build_asic_desc(profile, &asic_desc);
  trace(notice, MSG_PROFILE_DONE, profile);
}

u32 rudiru_asic_is_profile_set(void) { return asic_desc ? 1 : 0; }

u32 rudiru_asic_get_asic_intf_type(u32 kind) {
  // sizeof gives the table's entry count because it holds u8 values, so kind 6 and above map to
  // RUDIRU_NO_CLASS.
  return kind < sizeof kClassOfKind ? kClassOfKind[kind] : u32{RUDIRU_NO_CLASS};
}

u32 rudiru_asic_get_num_asic(void) { return asic_desc ? asic_desc->num_asic : 0; }

u32 rudiru_asic_get_num_core(u32 asic) {
  // ASIC-wide counts, the firmware name and slice counts look up class 0, which only has to pass
  // the class range check.
  const rudiru_asic_hw* hw = asic_hw(0, asic);
  return hw ? hw->num_core : 0;
}

const char* rudiru_asic_get_fw_name(u32 asic) {
  return asic_hw(0, asic) ? asic_desc->files[asic].fw_name : nullptr;
}

u32 rudiru_asic_get_num_slice(u32 asic, u32 core) {
  const rudiru_asic_hw* hw = asic_hw(0, asic);
  // Answers 0 for a missing ASIC or a core past either bound.
  return hw && core < hw->num_core && core < RUDIRU_MAX_CORES ? hw->cores[core].num_slice : 0;
}

u32 rudiru_asic_get_num_bgr(u32 cls, u32 asic) {
  const rudiru_asic_hw* hw = asic_hw(cls, asic);
  // Counts BGRs per class within the ASIC record.
  return hw ? hw->bgrs[cls].count : 0;
}

const u8* rudiru_asic_get_bgr_prog_order(u32 cls, u32 asic) {
  const rudiru_asic_hw* hw = asic_hw(cls, asic);
  return hw ? hw->bgrs[cls].prog_order : nullptr;
}

// Returns 1 on success and 0 on failure. The checks run in order: ASIC record, output pointers,
// then BGR range. No output is written unless every check passes, and the three outputs are taken
// from config entries 0, 1 and 2.
u32 rudiru_asic_get_bgr_config(u32 cls, u32 asic, u32 bgr, u32* left_en, u32* right_en, u32* refclk_dir) {
  const rudiru_asic_hw* hw = asic_hw(cls, asic);
  if (!hw) {
    trace(error, MSG_BGR_CFG_PROFILE, asic, cls);
    return 0;
  }
  if (!left_en || !right_en || !refclk_dir) {
    trace(error, MSG_BGR_CFG_NULL, cls, asic, bgr);
    return 0;
  }
  if (bgr >= hw->bgrs[cls].count || bgr >= RUDIRU_MAX_BGRS) {
    trace(error, MSG_BGR_CFG_RANGE, cls, asic, bgr);
    return 0;
  }
  const u32* cfg = hw->bgrs[cls].bgr[bgr].config;
  *left_en = cfg[0];
  *right_en = cfg[1];
  *refclk_dir = cfg[2];
  return 1;
}

u32 rudiru_asic_set_bgr_bias_code(u32 cls, u32 asic, u32 bgr, u32 code) {
  rudiru_asic_state* st = asic_state(cls, asic);
  if (!st) {
    trace(error, MSG_SET_BIAS, asic, cls);
    return 0;
  }
  // An out-of-range BGR fails silently. The index is bounded only by RUDIRU_MAX_BGRS, not by the
  // descriptor's BGR count.
  if (bgr >= RUDIRU_MAX_BGRS) return 0;
  st->bias_code[cls][bgr] = code;
  return 1;
}

u32 rudiru_asic_get_bgr_bias_code(u32 cls, u32 asic, u32 bgr) {
  const rudiru_asic_state* st = asic_state(cls, asic);
  if (!st) {
    trace(error, MSG_GET_BIAS, asic, cls);
    return 0;
  }
  // A return of 0 can mean either a stored code of 0 or a failed lookup.
  return bgr < RUDIRU_MAX_BGRS ? st->bias_code[cls][bgr] : 0;
}

u32 rudiru_asic_set_bgr_init_done(u32 cls, u32 asic, u32 flag) {
  rudiru_asic_state* st = asic_state(cls, asic);
  if (!st) {
    trace(error, MSG_SET_DONE, asic, cls);
    return 0;
  }
  // One flag per class per ASIC; whatever value is passed is stored as is.
  st->init_done[cls] = flag;
  return 1;
}

u32 rudiru_asic_get_bgr_init_done(u32 cls, u32 asic) {
  const rudiru_asic_state* st = asic_state(cls, asic);
  if (!st) {
    trace(error, MSG_GET_DONE, asic, cls);
    return 0;
  }
  return st->init_done[cls];
}

const rudiru_core_pll* rudiru_asic_get_pll_init_order(u32 cls, u32 asic) {
  const rudiru_asic_hw* hw = asic_hw(cls, asic);
  if (!hw) {
    trace(error, MSG_PLL_ORDER, asic, cls);
    return nullptr;
  }
  // The order list is per class and may itself be null.
  return hw->pll_order[cls];
}

u32 rudiru_asic_get_bgr_inst_from_pll_inst(u32 cls, u32 asic, u32 core, u32 pll) {
  if (!asic_hw(cls, asic)) {
    trace(error, MSG_BGR_OF_PLL, asic, cls);
    return 0;
  }
  // A missing PLL answers 0 without a trace, which cannot be told apart from BGR 0.
  const rudiru_pll_hw* p = pll_hw(cls, asic, core, pll);
  return p ? p->bgr : 0;
}

u32 rudiru_asic_get_num_serdes(u32 cls, u32 asic, u32 core) {
  // Each count below answers 0 whenever any level of the lookup is missing.
  const rudiru_core_class_hw* c = core_hw(cls, asic, core);
  return c ? c->num_serdes : 0;
}
u32 rudiru_asic_get_num_quad(u32 cls, u32 asic, u32 core) {
  const rudiru_core_class_hw* c = core_hw(cls, asic, core);
  return c ? c->num_quad : 0;
}
u32 rudiru_asic_get_num_pll_inst(u32 cls, u32 asic, u32 core) {
  const rudiru_core_class_hw* c = core_hw(cls, asic, core);
  return c ? c->num_pll : 0;
}
u32 rudiru_asic_get_num_quad_ch(u32 cls, u32 asic, u32 core, u32 quad) {
  const rudiru_quad_hw* q = quad_hw(cls, asic, core, quad);
  return q ? q->channels : 0;
}
u32 rudiru_asic_get_num_pll_ch(u32 cls, u32 asic, u32 core, u32 pll) {
  const rudiru_pll_hw* p = pll_hw(cls, asic, core, pll);
  return p ? p->channels : 0;
}

u32 rudiru_asic_get_hw_info_from_bgr_inst(u32 cls, u32 asic, u32 bgr, u8* a, u8* b) {
  const rudiru_asic_hw* hw = asic_hw(cls, asic);
  if (!hw) {
    trace(error, MSG_BGR_HW, asic, cls);
    return 0;
  }
  if (!a || !b) {
    trace(error, MSG_BGR_HW_NULL, cls, asic, bgr);
    return 0;
  }
  // A BGR past either bound fails silently, and the outputs are left untouched.
  if (bgr >= hw->bgrs[cls].count || bgr >= RUDIRU_MAX_BGRS) return 0;
  *a = hw->bgrs[cls].bgr[bgr].hw_a;
  *b = hw->bgrs[cls].bgr[bgr].hw_b;
  return 1;
}

u32 rudiru_asic_get_hw_info_from_quad_inst(u32 cls, u32 asic, u32 core, u32 quad, u8* a, u8* b) {
  if (!asic_hw(cls, asic)) {
    trace(error, MSG_QUAD_HW, asic, cls);
    return 0;
  }
  if (!a || !b) {
    trace(error, MSG_QUAD_HW_NULL, cls, asic, core, quad);
    return 0;
  }
  const rudiru_quad_hw* q = quad_hw(cls, asic, core, quad);
  // Only the ASIC and pointer checks trace; a bad core or quad fails silently.
  if (!q) return 0;
  *a = q->hw_a;
  *b = q->hw_b;
  return 1;
}

u32 rudiru_asic_get_hw_info_from_pll_inst(u32 cls, u32 asic, u32 core, u32 pll, u8* a, u8* b) {
  if (!asic_hw(cls, asic)) {
    trace(error, MSG_PLL_HW, asic, cls);
    return 0;
  }
  if (!a || !b) {
    trace(error, MSG_PLL_HW_NULL, cls, asic, core, pll);
    return 0;
  }
  const rudiru_pll_hw* p = pll_hw(cls, asic, core, pll);
  if (!p) return 0;
  *a = p->hw_a;
  *b = p->hw_b;
  return 1;
}

// Returns 1 and writes the lane's quad, its lane within the quad, and its PLL. The lane must be
// below both the class's serdes count and RUDIRU_MAX_LANES.
u32 rudiru_asic_get_serdes_mapping(u32 cls, u32 asic, u32 core, u32 lane, u8* quad, u8* quad_lane, u8* pll) {
  if (!asic_desc) {
    trace(error, MSG_MAP_UNSET);
    return 0;
  }
  if (!quad || !quad_lane || !pll) {
    trace(error, MSG_MAP_NULL);
    return 0;
  }
  const rudiru_core_class_hw* c = core_hw(cls, asic, core);
  if (!c) {
    trace(error, MSG_MAP_PARAM, asic, core, lane, cls);
    return 0;
  }
  if (lane >= c->num_serdes || lane >= RUDIRU_MAX_LANES) {
    trace(error, MSG_MAP_LANE, lane, cls, asic, core);
    return 0;
  }
  *quad = c->lanes[lane].quad;
  *quad_lane = c->lanes[lane].quad_lane;
  *pll = c->lanes[lane].pll;
  return 1;
}

// The speed comes from the PLL config table's channel, while the two enables come from the core's
// PLL hardware record. The channel must be below 3 and below both the table's and the hardware's
// channel counts.
u32 rudiru_asic_get_pll_cfg(u32 cls, u32 asic, u32 core, u32 pll, u32 channel, u32* speed, u32* left_en,
                            u32* right_en) {
  if (!asic_desc) {
    trace(error, MSG_CFG_UNSET);
    return 0;
  }
  const rudiru_core_class_hw* c = core_hw(cls, asic, core);
  if (!c) {
    trace(error, MSG_CFG_PARAM, asic, core, cls);
    return 0;
  }
  if (!speed || !left_en || !right_en) {
    trace(error, MSG_CFG_NULL);
    return 0;
  }
  const rudiru_pll_cfg_table* t = asic_desc->files[asic].pll_cfg[core][cls];
  if (!t) {
    trace(error, MSG_CFG_MISSING, asic, core, cls);
    return 0;
  }
  if (pll >= t->count || pll >= c->num_pll || pll >= RUDIRU_MAX_PLLS || channel >= t->plls[pll].channels ||
      channel >= c->plls[pll].channels || channel >= 3) {
    trace(error, MSG_CFG_RANGE, pll, channel, asic, core, cls);
    return 0;
  }
  *speed = t->plls[pll].channel_speed[channel];
  *left_en = c->plls[pll].left_en;
  *right_en = c->plls[pll].right_en;
  return 1;
}

// 255 means no channel was found. The selection list is scanned in order until a speed of
// 0xFFFFFFFF ends it, and the first entry with an equal speed wins. Example: entries (10,0),
// (25,1) and then the end marker give channel 1 for speed 25 and 255 for speed 40.
u32 rudiru_asic_get_pll_ch_sel_for_speed(u32 cls, u8 asic, u8 core, u8 quad, u32 speed) {
  trace(notice, MSG_CH_ASK, cls, asic, core, quad, speed);
  if (!asic_desc) {
    trace(error, MSG_CH_UNSET);
    return 255;
  }
  if (!core_hw(cls, asic, core)) {
    trace(error, MSG_CH_PARAM, asic, core, cls);
    return 255;
  }
  u32 pll = 0;
  const rudiru_pll_cfg* cfg = quad_pll_cfg(cls, asic, core, quad, &pll);
  if (!cfg) {
    trace(error, MSG_CH_MISSING, quad, asic, core, cls);
    return 255;
  }
  for (const rudiru_pll_channel_pair& p : cfg->selections) {
    if (p.speed == 0xFFFFFFFFu) break;
    if (p.speed == speed) {
      trace(notice, MSG_CH_FOUND, p.channel, asic, core, quad, pll, speed);
      return p.channel;
    }
  }
  return 255;
}

// Only the low 8 bits are compared, so a raw speed of 0x125 matches an entry whose raw value is
// 0x25. An entry with raw 0 ends the list. With no match, or on any failure, *kit_speed is left
// unchanged, so callers should preset it.
void rudiru_asic_get_pll_speed(u32 cls, u32 asic, u32 core, u32 quad, u32 raw_speed, u32* kit_speed) {
  trace(notice, MSG_SPEED_ASK, cls, asic, core, quad, raw_speed);
  if (!asic_desc) {
    trace(error, MSG_SPEED_UNSET);
    return;
  }
  if (!core_hw(cls, asic, core) || !kit_speed) {
    trace(error, MSG_SPEED_PARAM, asic, core, cls);
    return;
  }
  u32 pll = 0;
  const rudiru_pll_cfg* cfg = quad_pll_cfg(cls, asic, core, quad, &pll);
  if (!cfg) {
    trace(error, MSG_SPEED_MISSING, quad, asic, core, cls);
    return;
  }
  for (const rudiru_pll_speed_pair& p : cfg->speeds) {
    if (p.raw == 0) break;
    if ((p.raw & 0xFF) == (raw_speed & 0xFF)) {
      *kit_speed = p.kit;
      trace(notice, MSG_SPEED_FOUND, asic, core, quad, pll, raw_speed, p.kit);
      return;
    }
  }
}

}  // extern "C"

namespace sd {

const char* kind_name(u32 kind) {
  static const char kNames[][8] = {"NIF", "OCI", "SIF", "SLI", "DPP", "RMT", "INVALID"};
  // Any kind at or past ETP_ID_INVALID is clamped to that index. Each name fits the 8-byte rows
  // together with its terminator.
  return kNames[kind < ETP_ID_INVALID ? kind : u32{ETP_ID_INVALID}];
}

}  // namespace sd

// Per plugged module: the operating mode by module type, FEC and
// autonegotiation, the host-side power around each change, the board's
// transmit emphasis and lane polarity by FRU, module power (with the MAC's
// module-I2C bracket on kordan CR boards), the FRU GPIO set-up and PRBS.
#include <iterator>

#include "dev_port_cmd.h"
#include "mrvl88x5113.h"
#include "tolv_config.h"

// Each entry pairs a message id with its printf-style format. The arguments passed to note() for
// an id must match that format's specifiers in number and order; for example, MSG_SFP takes a
// name, a type, a pointer and the autoneg flag.
#define M88X5113_MODULE_MSGS(X)                                                                              \
  X(MSG_POWER_NO_CONTEXT, "MRVL88X5113_MXD: %s %s enable link driver_context is null\n")                     \
  X(MSG_HOST_POWER, "MRVL88X5113_MXD: %s Entered host side power: %sable")                                   \
  X(MSG_UPDATE, "MRVL88X5113_MXD: %s Entered module update: module_type = %d, dev_ephy is 0x%p")             \
  X(MSG_UPDATE_100FX,                                                                                        \
    "MRVL88X5113_MXD: %s Entered module update: 100fx module_type = %d, autoneg_enabled false")              \
  X(MSG_SFP28,                                                                                               \
    "MRVL88X5113_MXD: %s Entered sfp28 init, module_type = %d, dev_ephy is %p autoneg_enabled %d fec %d "    \
    "tarnel_fru %d yssen_fru %d")                                                                            \
  X(MSG_SFP28_UNEXPECTED, "MRVL88X5113_MXD: %s %s: Unexpected sfp28 module type %d")                         \
  X(MSG_SFP28_MODE,                                                                                          \
    "MRVL88X5113_MXD: %s Entered sfp28 init, module_type = %d, dev_ephy is %p autoneg_enabled %d "           \
    "fec %c mode %d")                                                                                        \
  X(MSG_SFP_PLUS, "MRVL88X5113_MXD: %s Entered sfp plus init, module_type = %d, dev_ephy is 0x%p")           \
  X(MSG_SFP, "MRVL88X5113_MXD: %s Entered sfp init, module_type = %d, dev_ephy is 0x%p  enable %d")          \
  X(MSG_EMPHASIS_NO_CONTEXT, "MRVL88X5113_MXD: %s %s setTxEmphasis driver_context is null\n")                \
  X(MSG_EMPHASIS, "MRVL88X5113_MXD: %s Entered set TxEmphasis")                                              \
  X(MSG_EMPHASIS_ROW, "MRVL88X5113_MXD: %s %s:%s")                                                           \
  X(MSG_POLARITY_NO_CONTEXT, "MRVL88X5113_MXD: %s %s polarity workaround driver_context is null\n")          \
  X(MSG_POLARITY,                                                                                            \
    "MRVL88X5113_MXD: %s %s polarity workaround enable %d host_side %d mdio_port %d tarnel_fru %d "          \
    "yssen_fru %d\n")                                                                                        \
  X(MSG_POLARITY_TX_FAILED, "%s: Failed to set Serdes polarity tx lane %d")                                  \
  X(MSG_POLARITY_RX_FAILED, "%s: Failed to set Serdes polarity rx lane %d")                                  \
  X(MSG_MDIO_WRITE_FAILED, "MRVL88X5113_MXD: %s DOM: MDIO_WRITE %s FAILED")                                  \
  X(MSG_POWER_ON, "MRVL88X5113_MXD: %s Entered sfp power en dev ephy module power on: power_on: %d")         \
  X(MSG_POWER_DRIVER_NULL, "%s module power on: driver_context null")                                        \
  X(MSG_POWER_CONTEXT_NULL, "%s module power on: context null")                                              \
  X(MSG_CLK_SET_1, "MRVL88X5113_MXD: %s sfp power disable I2C clk set 1")                                    \
  X(MSG_CLK_SET_1_FAILED, "MRVL88X5113_MXD: %s sfp power disable I2C clk set 1 failed")                      \
  X(MSG_RESET_1, "sfp power enable I2C controller reset 1")                                                  \
  X(MSG_RESET_1_FAILED, "sfp power enable I2C controller reset 1 failed")                                    \
  X(MSG_RESET_0, "sfp power enable I2C controller reset 0")                                                  \
  X(MSG_RESET_0_FAILED, "sfp power enable I2C controller reset 0 failed")                                    \
  X(MSG_CLK_SET_0, "MRVL88X5113_MXD: %s sfp power enable I2C clk set 0")                                     \
  X(MSG_CLK_SET_0_FAILED, "MRVL88X5113_MXD: %s sfp power enable I2C clk set 0 failed")                       \
  X(MSG_POWER_REG_SKIP, "MRVL88X5113_MXD: %s %s: module power_on skip write enable %d reg 0xF437 data 0x%x") \
  X(MSG_POWER_REG, "MRVL88X5113_MXD: %s %s: module power_on enable %d reg 0xF437 data 0x%x")                 \
  X(MSG_GPIO_YSSEN, "MRVL88X5113_MXD: %s Entered ephy config phy yssen gpio")                                \
  X(MSG_GPIO, "MRVL88X5113_MXD: %s Entered ephy config phy gpio")                                            \
  X(MSG_GPIO_WRITE, "MRVL88X5113_MXD: %s %s:%s")                                                             \
  X(MSG_TX_ENABLE, "MRVL88X5113_MXD: %s %s: module tx_enable %d reg 0xF432 data 0x%x")                       \
  X(MSG_PRBS_RUN, "MRVL88X5113_MXD: %s prbs_run with enable %d, type %d")                                    \
  X(MSG_PRBS_SETUP, "MRVL88X5113_MXD: %s prbs_setup with enable %d, dir %d")
VTLOG_MESSAGES(m88x5113_module_msgs, M88X5113_MODULE_MSGS)

namespace m88x5113 {

namespace {

// Arguments are taken by value and forwarded unchanged to ephy::trace_xcvr together with this
// file's message table, so the id chooses the format and the level goes through untouched.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  ephy::trace_xcvr(m88x5113_module_msgs, msg, level, args...);
}

// Bit 6 (0x40) of 31.0xF003. host_side_power sets it to power the host side down and clears it to
// power it up; the init test reads it back as 0x40.
constexpr u16 kHostPowerBit = 1u << 6;
// This delay follows each MAC I2C step in module_power and also ends the whole sequence.
constexpr u32 kMsPerStep = 100;

// Module type codes by group; the FEC code of the 25G copper types picks the
// mode when the FEC wish is 3.
struct TypeRange {
  // Both bounds are inclusive, so a single type is written with lo equal to hi.
  u32 lo, hi;
  Group group;
  // This code is read only for k25GCopper rows; it is 0 in every other row.
  u32 fec_code;
};
// No two ranges overlap, so the first-match scan finds at most one row. Types in none of the
// ranges, such as 1 or 128, fall through to Group::k1G in group_of. For example, 204 gives
// k25GCopper with FEC code 2.
constexpr TypeRange kTypes[] = {
    {53, 53, Group::k100Fx, 0},       {100, 104, Group::k10G, 0},       {111, 127, Group::k10G, 0},
    {160, 199, Group::k10G, 0},       {361, 361, Group::k10G, 0},       {200, 201, Group::k25GFiberA, 0},
    {212, 212, Group::k25GFiberA, 0}, {230, 231, Group::k25GFiberA, 0}, {202, 203, Group::k25GCopper, 0},
    {395, 395, Group::k25GCopper, 0}, {204, 204, Group::k25GCopper, 2}, {396, 396, Group::k25GCopper, 2},
    {205, 205, Group::k25GCopper, 4}, {397, 397, Group::k25GCopper, 4}, {206, 211, Group::k25GFiberB, 0},
    {394, 394, Group::k25GFiberB, 0},
};

// A linear scan returns a pointer into the static table, which stays valid for the life of the
// program, or nullptr when no range holds the type.
const TypeRange* type_range(u32 type) {
  for (const TypeRange& r : kTypes) {
    if (type >= r.lo && type <= r.hi) return &r;
  }
  return nullptr;
}

// 25G modes by FEC wish 0, 2, 3, 4 and any other; for copper the wish 3
// takes the column of the type's FEC code.
enum Row { kFiberA, kFiberB, kCopperAn, kCopperNoAn };
// Rows follow the Row order and columns follow fec_column. For copper rows, a FEC wish of 3 is
// replaced by a type code of 0, 2 or 4, so column 2 of those rows is never read. For example,
// FiberB with wish 3 gives column 2, which is mode 46.
constexpr u16 kModes25G[4][5] = {
    {48, 46, 47, 47, 48},
    {48, 46, 46, 47, 48},
    {40, 41, 0, 42, 48},
    {48, 46, 0, 47, 48},
};

// FEC wish 1 and every wish above 4 share the last column with the other unlisted values.
u32 fec_column(u32 fec) {
  switch (fec) {
    case 0:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    default:
      return 4;
  }
}

// Worked example: copper type 204 (FEC code 2) with wish 3 and autoneg becomes wish 2, row
// kCopperAn, column 1, giving mode 41; without autoneg the same type gives 46. Type 202 (code 0)
// with autoneg gives 40. Any group other than the two fiber groups lands on a copper row, so
// callers pass only 25G groups.
u16 mode_25g(Group g, u32 fec, bool autoneg, u32 type_fec_code) {
  Row row = g == Group::k25GFiberA   ? kFiberA
            : g == Group::k25GFiberB ? kFiberB
            : autoneg                ? kCopperAn
                                     : kCopperNoAn;
  // Only copper rows take the substitution; a fiber row keeps wish 3 and reads column 2 directly.
  if ((row == kCopperAn || row == kCopperNoAn) && fec == 3) fec = type_fec_code;
  return kModes25G[row][fec_column(fec)];
}

// Transmit emphasis: one row per module group and FRU, three taps (bits 15:8
// of their registers on MMD 3) per lane.
enum class Fru { kYssen, kTarnel, kOther };
enum class TapGroup { k10G, k25GFiber, k25GCopper };
// pre_reg is lane 0's pre-tap register. The main and post taps sit at +1 and +2, and each lane
// adds its kLaneOffsets entry.
struct Emphasis {
  TapGroup group;
  Fru fru;
  bool writes;  // false: nothing to write, nothing traced
  u16 pre_reg;
  u8 pre, main, post;
  const char* text;
};
// There is one row for each (TapGroup, Fru) pair, nine in all. apply_emphasis keeps the last
// match, which is the only match because every pair is unique.
constexpr Emphasis kEmphasis[] = {
    {TapGroup::k10G, Fru::kYssen, true, 0xF214, 0, 0x11, 3, "10G serdes line side adjustment, index 2"},
    {TapGroup::k10G, Fru::kTarnel, true, 0xF214, 0, 0x10, 3, "10G serdes line side adjustment, index 1"},
    {TapGroup::k10G, Fru::kOther, true, 0xF214, 0, 0x0F, 4, "10G serdes line side adjustment, index 0"},
    {TapGroup::k25GFiber, Fru::kYssen, true, 0xF217, 0, 0, 8,
     "25G fiber serdes line side adjustment, index 2"},
    {TapGroup::k25GFiber, Fru::kTarnel, true, 0xF217, 0, 0, 0x0E,
     "25G fiber serdes line side adjustment, index 1"},
    {TapGroup::k25GFiber, Fru::kOther, true, 0xF217, 3, 0, 0x0E,
     "25G fiber serdes line side adjustment, index 0"},
    {TapGroup::k25GCopper, Fru::kYssen, false, 0, 0, 0, 0, nullptr},
    {TapGroup::k25GCopper, Fru::kTarnel, true, 0xF217, 0, 0, 0x0E,
     "25G copper serdes line side adjustment, index 1"},
    {TapGroup::k25GCopper, Fru::kOther, true, 0xF217, 3, 0, 0x0E,
     "25G copper serdes line side adjustment, index 0"},
};
// These offsets are added to every tap register. For example, the 25G post tap on lane 2 is 0xF217
// + 2 + 0x100 = 0xF319.
constexpr u16 kLaneOffsets[] = {0, 0x80, 0x100, 0x180};
constexpr u16 kLanes = 4;
// Passed as the interface argument to the library's polarity setters.
constexpr u16 kHostSide = 4;

// When both FRU flags are set, Yssen wins over Tarnel, for emphasis and for anything else that
// uses this choice.
Fru fru_of(const m88x5113_context* c) {
  return c->yssen_fru ? Fru::kYssen : c->tarnel_fru ? Fru::kTarnel : Fru::kOther;
}

// 100Fx and the default 1G group have no taps. They return false, so apply_emphasis traces
// "Default case" and writes nothing.
bool tap_group_of(Group g, TapGroup* out) {
  switch (g) {
    case Group::k10G:
      *out = TapGroup::k10G;
      return true;
    case Group::k25GFiberA:
    case Group::k25GFiberB:
      *out = TapGroup::k25GFiber;
      return true;
    case Group::k25GCopper:
      *out = TapGroup::k25GCopper;
      return true;
    default:
      return false;
  }
}

// Writes 12 registers, three taps on each of the four lanes. Each write replaces only bits 15:8
// (mask 0xFF00), so for 10G on another FRU, main 0x0F becomes 0x0F00 at 0xF215 plus the lane
// offset. The function returns nothing, and the first failed modify stops it, leaving the earlier
// lanes already written.
void apply_emphasis(dev_ephy_obj* obj, u32 type) {
  m88x5113_context* c = ctx(obj);
  if (!c) {
    note(MSG_EMPHASIS_NO_CONTEXT, kError, name(obj).text, __func__);
    return;
  }
  note(MSG_EMPHASIS, kDebug, name(obj).text);
  TapGroup tg{};
  const Emphasis* row = nullptr;
  if (tap_group_of(group_of(type), &tg)) {
    for (const Emphasis& e : kEmphasis) {
      if (e.group == tg && e.fru == fru_of(c)) row = &e;
    }
  }
  if (!row) {
    note(MSG_EMPHASIS_ROW, kDebug, name(obj).text, __func__, "Default case");
    return;
  }
  // 25G copper on a Yssen FRU finds its row but leaves here silently, with no write and no trace.
  if (!row->writes) return;
  note(MSG_EMPHASIS_ROW, kDebug, name(obj).text, __func__, row->text);
  const struct {
    u16 offset;
    u8 value;
    const char* label;
  } taps[] = {
      {0, row->pre, "SERDES_PRE_TAP"}, {1, row->main, "SERDES_MAIN_TAP"}, {2, row->post, "SERDES_POST_TAP"}};
  for (u16 lane : kLaneOffsets) {
    for (const auto& t : taps) {
      const u16 reg = static_cast<u16>(row->pre_reg + t.offset + lane);
      if (modify(obj, 3, reg, t.label, 0xFF00, static_cast<u16>(t.value << 8)) != EPHY_OK) return;
    }
  }
}

// The frame of the three set-ups: host side down when the mode family
// changes, the mode selected (writes suppressed meanwhile during a warm
// start), host side up, then, unless warm, the board's emphasis and polarity.
// *polarity receives the polarity workaround's result (0 when not run).
dev_ephy_status run_setup(dev_ephy_obj* obj, u16 mode, u32 state, dev_ephy_status* polarity) {
  m88x5113_context* c = ctx(obj);
  *polarity = EPHY_OK;
  // host_mode holds the last state that succeeded: 0 for 25G, 1 for 10G and 2 for 1G. The host
  // side is powered down only when the family changes, so repeating a set-up of the same family
  // skips the power-down.
  if (c->host_mode != state) host_side_power(obj, false);
  // Raised only around mode selection, so the library's own writes, which go through the same
  // callback, are dropped during a warm start.
  if (warm(obj)) c->writes_suppressed = 1;
  u16 result = 0;
  const MXD_STATUS rc = mxdSetFixedModeSelection(mxd(obj), port(obj), 0, mode, 1, &result);
  // The flag is cleared before rc is checked, so it also comes down after a failed selection.
  if (warm(obj)) c->writes_suppressed = 0;
  // On failure, host_mode and module_set_up stay as they were, and the host side stays down if
  // this call powered it down.
  if (rc != MXD_OK) return EPHY_FAIL;
  c->host_mode = state;
  host_side_power(obj, true);
  if (!warm(obj)) {
    apply_emphasis(obj, c->module_type);
    // Only Tarnel or Yssen FRUs run the workaround here, with enable 1.
    if (c->tarnel_fru || c->yssen_fru) *polarity = polarity_workaround(obj, 1);
  }
  // Set after both warm and cold set-ups once mode selection has succeeded.
  c->module_set_up = 1;
  return EPHY_OK;
}

// One polarity call per lane 0 to 3 on the host side; false at the first failure.
bool each_lane_polarity(dev_ephy_obj* obj, MXD_STATUS (*set)(MXD_DEV_PTR, u16, u16, u16, u16, u16),
                        unsigned failed, u16 lane) {
  // The two trailing 1s are passed to every call. The failed-message id is traced with the lane
  // number.
  if (set(mxd(obj), port(obj), kHostSide, lane, 1, 1) == MXD_OK) return true;
  note(failed, kError, name(obj).text, lane);
  return false;
}

// With no MAC object the step is skipped without a trace. A failed command is only traced; it
// never stops the caller's sequence.
void mac_step(void* mac, u32 code, u32 value, unsigned ok_msg, unsigned failed_msg, const dev_ephy_obj* obj) {
  if (!mac) return;
  note(ephy::mac_command(mac, code, value) ? ok_msg : failed_msg, kNotice, name(obj).text);
}

u32 host_module_power(dev_ephy_obj* obj, u32 on) {
  const ephy_access_ops* ops = obj->access_ops;
  // Returns the board hook's result, or 1 when there are no ops or no hook. The callers in this
  // file ignore the value.
  return ops && ops->ephy_hw_set_module_power ? ops->ephy_hw_set_module_power(obj, on) : 1;
}

}  // namespace

Group group_of(u32 type) {
  const TypeRange* r = type_range(type);
  // Unlisted types are treated as 1G; for example, type 1 leads module_update to sfp_setup.
  return r ? r->group : Group::k1G;
}

// Covers the modes this file selects: 2 from sfp_setup, 4 from sfp_plus_setup, and the 25G modes
// 40–42 and 46–48 from kModes25G. Any other mode, including 0, gives 255.
u32 speed_of_mode(u16 mode) {
  if (mode == 2) return EPHY_SPEED_1000M;
  if (mode == 4) return EPHY_SPEED_10000M;
  if ((mode >= 40 && mode <= 42) || (mode >= 46 && mode <= 48)) return EPHY_SPEED_25G;
  return 255;
}

void host_side_power(dev_ephy_obj* obj, bool on) {
  if (!ctx(obj)) {
    note(MSG_POWER_NO_CONTEXT, kError, name(obj).text, __func__);
    return;
  }
  note(MSG_HOST_POWER, kDebug, name(obj).text, on ? "En" : "Dis");
  // A read-modify-write of bit 6 alone; the other bits of 0xF003 are kept and modify's status is
  // not checked.
  modify(obj, 31, 0xF003, "HOST_SERDES_POWER_DOWN", kHostPowerBit, on ? 0 : kHostPowerBit);
}

dev_ephy_status module_update(dev_ephy_obj* obj, u32 type) {
  m88x5113_context* c = ctx(obj);
  // The type is stored first because every set-up reads it back from the context.
  c->module_type = type;
  note(MSG_UPDATE, kNotice, name(obj).text, type, static_cast<void*>(obj));
  switch (group_of(type)) {
    case Group::k100Fx:
      note(MSG_UPDATE_100FX, kNotice, name(obj).text, type);
      // This clears autoneg in the context, and the cleared value persists for later set-ups of
      // any type.
      c->autoneg = 0;
      return sfp_setup(obj);
    case Group::k10G:
      return sfp_plus_setup(obj);
    case Group::k25GFiberA:
    case Group::k25GFiberB:
    case Group::k25GCopper:
      return sfp28_setup(obj);
    default:
      return sfp_setup(obj);
  }
}

dev_ephy_status sfp28_setup(dev_ephy_obj* obj) {
  m88x5113_context* c = ctx(obj);
  note(MSG_SFP28, kNotice, name(obj).text, c->module_type, static_cast<void*>(obj), c->autoneg, c->fec,
       c->tarnel_fru, c->yssen_fru);
  const TypeRange* r = type_range(c->module_type);
  // The type is looked up again so that a direct call with a non-25G type fails here before the
  // host side is touched.
  if (!r || !is_25g(r->group)) {
    note(MSG_SFP28_UNEXPECTED, kError, name(obj).text, __func__, c->module_type);
    return EPHY_FAIL;
  }
  // Autoneg counts only for copper; fiber rows ignore it, whatever the context holds.
  const bool autoneg = r->group == Group::k25GCopper && c->autoneg != 0;
  const u16 mode = mode_25g(r->group, c->fec, autoneg, r->fec_code);
  note(MSG_SFP28_MODE, kNotice, name(obj).text, c->module_type, static_cast<void*>(obj), c->autoneg, c->fec,
       mode);
  dev_ephy_status polarity = EPHY_OK;
  return run_setup(obj, mode, 0, &polarity);
}

dev_ephy_status sfp_plus_setup(dev_ephy_obj* obj) {
  note(MSG_SFP_PLUS, kNotice, name(obj).text, ctx(obj)->module_type, static_cast<void*>(obj));
  dev_ephy_status polarity = EPHY_OK;
  // Fixed mode 4 (10G per speed_of_mode), family state 1.
  return run_setup(obj, 4, 1, &polarity);
}

dev_ephy_status sfp_setup(dev_ephy_obj* obj) {
  m88x5113_context* c = ctx(obj);
  note(MSG_SFP, kNotice, name(obj).text, c->module_type, static_cast<void*>(obj), c->autoneg);
  dev_ephy_status polarity = EPHY_OK;
  // Mode 2 (1G per speed_of_mode), family state 2. A failed selection returns before any autoneg
  // word is written.
  if (run_setup(obj, 2, 2, &polarity) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status rc = EPHY_OK;
  // Type 53 is the only 100Fx type, so 100Fx modules get no control words, and neither does a warm
  // start.
  if (!warm(obj) && c->module_type != 53) {
    struct Word {
      u16 mmd, reg, value;
    };
    static constexpr Word kAutoneg[] = {
        {3, 0x3000, 0x1140}, {3, 0x3004, 0x0020}, {4, 0x3000, 0x1140}, {4, 0x3004, 0x0020}};
    static constexpr Word kForced[] = {{3, 0x3000, 0x0140}, {4, 0x3000, 0x0140}};
    // The table and its count are chosen from the same flag. With autoneg on, 0x3000 and 0x3004
    // are written on both MMD 3 and MMD 4; with it off, only 0x3000 on each.
    const Word* words = c->autoneg ? kAutoneg : kForced;
    const size_t count = c->autoneg ? std::size(kAutoneg) : std::size(kForced);
    // Every word is attempted even after a failure, and rc only records that one failed.
    for (size_t i = 0; i < count; ++i) {
      if (mxdHwXmdioWrite(mxd(obj), port(obj), words[i].mmd, words[i].reg, words[i].value) != MXD_OK)
        rc = EPHY_FAIL;
    }
  }
  // Merges the autoneg-word status and the polarity result with a bitwise OR.
  return rc | polarity;
}

dev_ephy_status polarity_workaround(dev_ephy_obj* obj, u32 enable) {
  // A warm start returns OK before any access and before any trace.
  if (warm(obj)) return EPHY_OK;
  m88x5113_context* c = ctx(obj);
  if (!c) {
    note(MSG_POLARITY_NO_CONTEXT, kError, name(obj).text, __func__);
    return EPHY_OK;
  }
  note(MSG_POLARITY, kDebug, name(obj).text, __func__, enable, c->host_mode, c->mdio_port, c->tarnel_fru,
       c->yssen_fru);
  // enable 0 only traces the state and leaves the hardware untouched.
  if (!enable) return EPHY_OK;
  if (c->tarnel_fru || c->yssen_fru) {
    // For each lane 0 to 3, transmit is set before receive, and receive is set only on Tarnel
    // FRUs. The first failure returns, leaving earlier lanes already flipped.
    for (u16 lane = 0; lane < kLanes; ++lane) {
      if (!each_lane_polarity(obj, mxdSetTxPolarity, MSG_POLARITY_TX_FAILED, lane)) return EPHY_FAIL;
      if (c->tarnel_fru && !each_lane_polarity(obj, mxdSetRxPolarity, MSG_POLARITY_RX_FAILED, lane)) {
        return EPHY_FAIL;
      }
    }
    return EPHY_OK;
  }
  // The second write is attempted only if the first succeeds, because of short-circuit evaluation.
  if (write(obj, 31, 0xF407, "0xF407", 1) != EPHY_OK || write(obj, 3, 0xF20B, "0xF20B", 0x5A00) != EPHY_OK) {
    note(MSG_MDIO_WRITE_FAILED, kError, name(obj).text, "polarity workaround");
    return 1;
  }
  return EPHY_OK;
}

dev_ephy_status module_power(dev_ephy_obj* obj, u8 on) {
  // Boards other than kordan CR only call the power hook, with no MAC bracket and no delay.
  if (!tolv_config_is_kordancr_board_id(tolv_config_get_my_board_id())) {
    note(MSG_POWER_ON, kNotice, name(obj).text, on);
    host_module_power(obj, on);
    return EPHY_OK;
  }
  // A missing context or port record returns OK without powering the module.
  if (!ctx(obj)) {
    note(MSG_POWER_DRIVER_NULL, kError, name(obj).text);
    return EPHY_OK;
  }
  if (!ephy::port_rec(obj)) {
    note(MSG_POWER_CONTEXT_NULL, kError, name(obj).text);
    return EPHY_OK;
  }
  // A null MAC object skips every MAC step, but the power call and all delays still run.
  void* mac = ephy::mac_port_obj(obj);
  // Power-on sets the I2C clock override before power is applied. With the final delay this waits
  // 200 ms in total.
  if (on) {
    mac_step(mac, DEV_PORT_CMD_MODULE_I2C_CLK_OVERRIDE, 1, MSG_CLK_SET_1, MSG_CLK_SET_1_FAILED, obj);
    dev_msec_delay(kMsPerStep);
    note(MSG_POWER_ON, kNotice, name(obj).text, on);
    host_module_power(obj, on);
  } else {
    note(MSG_POWER_ON, kNotice, name(obj).text, on);
    mac_step(mac, DEV_PORT_CMD_MODULE_I2C_IP_RESET, 1, MSG_RESET_1, MSG_RESET_1_FAILED, obj);
    host_module_power(obj, 0);
    dev_msec_delay(kMsPerStep);
    mac_step(mac, DEV_PORT_CMD_MODULE_I2C_IP_RESET, 0, MSG_RESET_0, MSG_RESET_0_FAILED, obj);
    dev_msec_delay(kMsPerStep);
    mac_step(mac, DEV_PORT_CMD_MODULE_I2C_CLK_OVERRIDE, 0, MSG_CLK_SET_0, MSG_CLK_SET_0_FAILED, obj);
  }
  dev_msec_delay(kMsPerStep);
  return EPHY_OK;
}

// The same value, 0x6000, is written whatever enable is; enable only appears in the trace. A
// register already at 0x6000 is left alone.
dev_ephy_status module_power_reg(dev_ephy_obj* obj, u32 enable) {
  u16 value = 0;
  if (read(obj, 31, 0xF437, "MODULE_POWER_ON", &value) != EPHY_OK) return EPHY_FAIL;
  if (value == 0x6000) {
    note(MSG_POWER_REG_SKIP, kDebug, name(obj).text, __func__, enable, value);
    return EPHY_OK;
  }
  if (write(obj, 31, 0xF437, "MODULE_POWER_ON", 0x6000) != EPHY_OK) return EPHY_FAIL;
  note(MSG_POWER_REG, kDebug, name(obj).text, __func__, enable, 0x6000);
  return EPHY_OK;
}

// fru_gpio touches 0xF437 and 0xF432, the same registers as module_power_reg and module_tx_enable.
// Whichever of these runs last decides their value.
dev_ephy_status fru_gpio(dev_ephy_obj* obj) {
  struct Rmw {
    u16 reg;
    const char* label;
    u16 keep, set;
  };
  static constexpr Rmw kYssen[] = {
      {0xF427, "RECOVERED_CLOCK_CONTROL", 0xF77F, 0}, {0xF430, "SCL_GPIO4_CONTROL", 0x88FF, 0x5200},
      {0xF432, "SDA_GPIO5_CONTROL", 0x987F, 0x6080},  {0xF437, "GPIO0_CONTROL", 0x087F, 0x6080},
      {0xF439, "GPIO1_CONTROL", 0x08FF, 0x5400},      {0xF43B, "GPIO2_CONTROL", 0x08FF, 0x4200},
      {0xF43D, "GPIO3_CONTROL", 0x08FF, 0x4200},
  };
  struct Put {
    u16 reg, value;
    const char* text;
  };
  static constexpr Put kOther[] = {
      {0xF430, 0x5200, "Writing the register 0xF430 data 0x5200"},
      {0xF427, 0x0000, "Writing the register 0xF427 data 0x0"},
      {0xF432, 0x6000, "Writing the register 0xF432 data 0x6000"},
      {0xF439, 0x1200, "Writing the register 0xF439  data 0x1200"},
      {0xF43B, 0x1300, "Writing the register 0xF43B data 0x1300"},
      {0xF43D, 0x1300, "Writing the register 0xF43D data 0x1300"},
  };
  if (ctx(obj)->yssen_fru) {
    note(MSG_GPIO_YSSEN, kDebug, name(obj).text);
    for (const Rmw& r : kYssen) {
      // The mask is ~keep, so the keep bits are preserved and the rest come from set. For GPIO0,
      // keep 0x087F gives mask 0xF780, and set 0x6080 fits inside it.
      if (modify(obj, 31, r.reg, r.label, static_cast<u16>(~r.keep), r.set) != EPHY_OK) return EPHY_FAIL;
    }
    return EPHY_OK;
  }
  note(MSG_GPIO, kDebug, name(obj).text);
  for (const Put& p : kOther) {
    // Whole-register writes go in table order. Each is traced only after it succeeds, and the
    // first failure stops the rest.
    if (write(obj, 31, p.reg, p.text, p.value) != EPHY_OK) return EPHY_FAIL;
    note(MSG_GPIO_WRITE, kDebug, name(obj).text, __func__, p.text);
  }
  return EPHY_OK;
}

dev_ephy_status module_tx_enable(dev_ephy_obj* obj, u32 enable) {
  // Only bit 7 (0x80) differs between the two values. The write replaces the whole register, so
  // any other bits in 0xF432 are overwritten.
  const u16 value = enable ? 0x6000 : 0x6080;
  if (write(obj, 31, 0xF432, "SET_TX_ENABLE", value) != EPHY_OK) return EPHY_FAIL;
  note(MSG_TX_ENABLE, kDebug, name(obj).text, __func__, enable, value);
  return EPHY_OK;
}

dev_ephy_status prbs_run(dev_ephy_obj* obj, u32 enable, u32 index) {
  static constexpr u16 kPatterns[] = {1, 5, 3, 7, 0, 4, 4, 4, 2, 6, 8, 9};
  // An index beyond the table selects pattern 4; for example, index 2 selects 3. The pattern is
  // set even when enable is 0.
  const u16 pattern = index < std::size(kPatterns) ? kPatterns[index] : 4;
  note(MSG_PRBS_RUN, kDebug, name(obj).text, enable, index);
  mxdSetLineSidePRBSPattern(mxd(obj), port(obj), 0, pattern, 0, 0);
  // Transmit (bit 5) then receive (bit 4) of 3.F100.
  const struct {
    u32 dir;
    u16 bit;
  } sides[] = {{0, 5}, {1, 4}};
  for (const auto& s : sides) {
    note(MSG_PRBS_SETUP, kDebug, name(obj).text, enable, s.dir);
    u16 word = 0;
    // Each side does its own read-modify-write of 3.0xF100, so a failure on the transmit side
    // leaves the receive bit untouched.
    if (mxdHwXmdioRead(mxd(obj), port(obj), 3, 0xF100, &word) != MXD_OK) return EPHY_FAIL;
    // Sets the one-bit field at s.bit to the enable value.
    mxdHwSetRegFieldToWord(word, enable ? 1 : 0, s.bit, 1, &word);
    if (mxdHwXmdioWrite(mxd(obj), port(obj), 3, 0xF100, word) != MXD_OK) return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // namespace m88x5113

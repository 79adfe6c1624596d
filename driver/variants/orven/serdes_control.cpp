// The ORVEN SerDes control: the reset lines, rate and width selectors, lane
// enables, firmware download port and readiness flags of the twelve network
// (NIF) lanes in three quads and the eight stack (SIF) lanes in two quads, one
// field per operation, and the two indirect register windows (address word,
// then data word; the driver keeps no state between the calls).
//
// Every access is at core 0, TLA 0, whatever the caller passes. A NIF lane or
// quad has a register (or a field) of its own; a SIF lane or quad is one bit
// of a vector field.
#include <array>
#include <span>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using field_list = std::span<const kel_field_ref>;
constexpr field_list one(const kel_field_ref& f) { return {&f, 1}; }

// One field in each register of a lane or quad family: the description gives
// every member the same field list, so the field keeps its index and id.
template <size_t N>
constexpr std::array<kel_field_ref, N> in_each(const kel_field_ref& f, const u16 (&regs)[N]) {
  std::array<kel_field_ref, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = {regs[i], f.index, f.id};
  return out;
}
constexpr bool same_field(const kel_field_ref& a, const kel_field_ref& b) {
  return a.reg == b.reg && a.index == b.index && a.id == b.id;
}

// NIF lanes: one per-lane register each.
constexpr auto kLnCtrlRate =
    in_each(fld::NifOrvenSerdesPerLaneCfg0_ln_ctrl_rate, reg::NifOrvenSerdesPerLaneCfgN);
constexpr auto kLnCtrlWidth =
    in_each(fld::NifOrvenSerdesPerLaneCfg0_ln_ctrl_width, reg::NifOrvenSerdesPerLaneCfgN);
constexpr auto kLnTxclkSel =
    in_each(fld::NifOrvenSerdesPerLaneCfg0_ln_txclk_sel, reg::NifOrvenSerdesPerLaneCfgN);
constexpr auto kLnCtrlTxEn =
    in_each(fld::NifOrvenSerdesPerLaneCfg0_ln_ctrl_tx_en, reg::NifOrvenSerdesPerLaneCfgN);
constexpr auto kLnRateChng =
    in_each(fld::NifOrvenSerdesPerLaneCfg0_ln_rate_chng, reg::NifOrvenSerdesPerLaneCfgN);
constexpr auto kLnRstN = in_each(fld::NifOrvenSerdesPerLaneCfg0_ln_rst_n, reg::NifOrvenSerdesPerLaneCfgN);
static_assert(same_field(kLnCtrlRate[11], fld::NifOrvenSerdesPerLaneCfg11_ln_ctrl_rate) &&
              same_field(kLnCtrlWidth[11], fld::NifOrvenSerdesPerLaneCfg11_ln_ctrl_width) &&
              same_field(kLnTxclkSel[11], fld::NifOrvenSerdesPerLaneCfg11_ln_txclk_sel) &&
              same_field(kLnCtrlTxEn[11], fld::NifOrvenSerdesPerLaneCfg11_ln_ctrl_tx_en) &&
              same_field(kLnRateChng[11], fld::NifOrvenSerdesPerLaneCfg11_ln_rate_chng) &&
              same_field(kLnRstN[11], fld::NifOrvenSerdesPerLaneCfg11_ln_rst_n));

// NIF quads: one per-quad register each.
constexpr auto kPhyCtrlRate1 =
    in_each(fld::NifOrvenSerdesPerQuadCfg0_phy_ctrl_rate1, reg::NifOrvenSerdesPerQuadCfgN);
constexpr auto kPhyCtrlRate2 =
    in_each(fld::NifOrvenSerdesPerQuadCfg0_phy_ctrl_rate2, reg::NifOrvenSerdesPerQuadCfgN);
constexpr auto kCpuReset = in_each(fld::NifOrvenSerdesPerQuadCfg0_cpu_reset, reg::NifOrvenSerdesPerQuadCfgN);
constexpr auto kApbResetN =
    in_each(fld::NifOrvenSerdesPerQuadCfg0_apb_reset_n, reg::NifOrvenSerdesPerQuadCfgN);
constexpr auto kCmuRstN = in_each(fld::NifOrvenSerdesPerQuadCfg0_cmu_rst_n, reg::NifOrvenSerdesPerQuadCfgN);
static_assert(same_field(kPhyCtrlRate1[2], fld::NifOrvenSerdesPerQuadCfg2_phy_ctrl_rate1) &&
              same_field(kPhyCtrlRate2[2], fld::NifOrvenSerdesPerQuadCfg2_phy_ctrl_rate2) &&
              same_field(kCpuReset[2], fld::NifOrvenSerdesPerQuadCfg2_cpu_reset) &&
              same_field(kApbResetN[2], fld::NifOrvenSerdesPerQuadCfg2_apb_reset_n) &&
              same_field(kCmuRstN[2], fld::NifOrvenSerdesPerQuadCfg2_cmu_rst_n));

// The SIF quad pairs, quad 0 first.
constexpr kel_field_ref kSifCpuReset[] = {fld::SifOrvenSerdesCoreCfg1_cpu_reset_i_q0,
                                          fld::SifOrvenSerdesCoreCfg1_cpu_reset_i_q1};
constexpr kel_field_ref kSifApbResetN[] = {fld::SifOrvenSerdesCoreCfg1_apb_reset_n_i_q0,
                                           fld::SifOrvenSerdesCoreCfg1_apb_reset_n_i_q1};
constexpr kel_field_ref kSifCm0RstN[] = {fld::SifOrvenSerdesCoreCfg1_cm0_rst_n_i_q0,
                                         fld::SifOrvenSerdesCoreCfg1_cm0_rst_n_i_q1};

constexpr u32 kNifLanes = 12;
constexpr u32 kSifLanes = 8;
constexpr u32 kSifQuads = 2;

// What a setter writes of the caller's value. The reset lines named ...RSTn and
// ...GRSTBn are active low: some setters take an assert flag and write the
// level, the others write the value as given.
struct value_rule {
  enum kind_t : u8 { given, inverted, held_or_released } kind;
  u32 released;  // held_or_released: the level that releases every line
  constexpr u32 operator()(u32 v) const {
    switch (kind) {
      case inverted:
        return v ^ 1;
      case held_or_released:
        return v ? 0 : released;
      default:
        return v;
    }
  }
};
constexpr value_rule kGiven{value_rule::given, 0};
constexpr value_rule kInverted{value_rule::inverted, 0};
constexpr value_rule held_or(u32 released) { return {value_rule::held_or_released, released}; }

// Writes every field of the list in order, each whatever the earlier ones returned.
tev_status set_all(u32 asic, field_list fields, value_rule rule, u32 value) {
  return tev::each(fields, tev::on_fail::or_all,
                   [&](const kel_field_ref& f) { return tev::field_write(asic, f, {}, rule(value)); });
}

// The field of a lane or quad; past the family nothing is accessed.
tev_status set_at(u32 asic, field_list fields, value_rule rule, u32 index, u32 value) {
  if (index >= fields.size()) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::field_write(asic, fields[index], {}, rule(value));
}

// A whole field into out; 0 when the read failed.
tev_status get(u32 asic, const kel_field_ref& f, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_or_zero(asic, f, {}, out);
}

// How an indexed getter answers for its lane or quad.
struct indexed_read {
  enum pick_t : u8 {
    field_of_index,  // one field per index, stored whole
    vector_bit,      // the vector ANDed with 1 << index
    vector_flag,     // 1 when the index's bit of the vector is set, else 0
  } pick;
  enum check_t : u8 {
    first_zeroing,  // checked before any access; out holds 0 when refused
    first,          // checked before any access; out untouched when refused
    after_read,     // checked once read: the read's status ORed with 4, out untouched
  } check;
  u32 bound;                 // indexes below it are valid
  bool keep_on_failed_read;  // a failed read leaves out untouched (else 0)
};
constexpr indexed_read kNifQuad{indexed_read::field_of_index, indexed_read::first_zeroing, 3, false};
constexpr indexed_read kNifLaneBit{indexed_read::vector_bit, indexed_read::first, kNifLanes, false};
constexpr indexed_read kNifLaneFlag{indexed_read::vector_flag, indexed_read::first, kNifLanes, false};
constexpr indexed_read kNifLaneBitKept{indexed_read::vector_bit, indexed_read::first, kNifLanes, true};
constexpr indexed_read kSifLaneBit{indexed_read::vector_bit, indexed_read::after_read, kSifLanes, false};
constexpr indexed_read kSifQuadBit{indexed_read::vector_bit, indexed_read::after_read, kSifQuads, false};

tev_status get_at(u32 asic, field_list fields, const indexed_read& r, u32 index, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const bool in_range = index < r.bound;
  if (!in_range && r.check != indexed_read::after_read) {
    if (r.check == indexed_read::first_zeroing) *out = 0;
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  u32 v = 0;
  const tev_status st =
      tev::field_read(asic, r.pick == indexed_read::field_of_index ? fields[index] : fields[0], {}, &v);
  if (!in_range) return st | ERR_ASIC_SW_INVALID_PARAM;
  if (st != ERR_ASIC_SW_OK) {
    if (!r.keep_on_failed_read) *out = 0;
    return st;
  }
  switch (r.pick) {
    case indexed_read::vector_bit:
      *out = v & (1u << index);
      break;
    case indexed_read::vector_flag:
      *out = (v >> index) & 1;
      break;
    default:
      *out = v;
      break;
  }
  return ERR_ASIC_SW_OK;
}

// The data word of a window, stored only when it was read.
template <u16 Reg>
tev_status window_read(u32 asic, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 word = 0;
  if (tev_status st = tev::word_read<Reg>(asic, {}, &word)) return st;
  *out = word;
  return ERR_ASIC_SW_OK;
}

}  // namespace

// clang-format off
// The operations, one row each: (form, name, what it reaches, how).
//   SETTER          (asic, core, tla, value): the fields in order, the value by its rule
//   INDEXED_SETTER  (asic, core, tla, lane or quad, value): the field of the index
//   GETTER          (asic, core, tla, out): the whole field
//   INDEXED_GETTER  (asic, core, tla, lane or quad, out): as the read rule says
//   WINDOW_WRITE    (asic, ignored, word): the word as the whole register
//   WINDOW_READ     (asic, ignored, out): the whole register
#define TEV_ORVEN_SERDES_CONTROLS(X)                                                                          \
  X(WINDOW_WRITE, tev_write_NifSerdesAccAddrReg, NifSerdesAccAddrReg)                                        \
  X(WINDOW_WRITE, tev_write_NifSerdesAccCtlReg, NifSerdesAccCtlReg)                                          \
  X(WINDOW_READ, tev_read_NifSerdesAccCtlReg, NifSerdesAccCtlReg)                                            \
  X(WINDOW_WRITE, tev_write_SifSerdesAccAddrReg, SifSerdesAccAddrReg)                                        \
  X(WINDOW_WRITE, tev_write_SifSerdesAccCtlReg, SifSerdesAccCtlReg)                                          \
  X(WINDOW_READ, tev_read_SifSerdesAccCtlReg, SifSerdesAccCtlReg)                                            \
  X(SETTER, tev_nif_serdes_register_reset, one(fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesExtRegRSTn),  \
    kInverted)                                                                                               \
  X(SETTER, tev_nif_serdes_phy_core_reset, one(fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesControlGRSTBn), \
    held_or(7))                                                                                              \
  X(SETTER, tev_nif_serdes_set_rxclk_fix_en, one(fld::NifOrvenSerdesCommonCfg_rxclk_fix_en), kGiven)          \
  X(SETTER, tev_nif_serdes_common_apb_reset, one(fld::NifOrvenSerdesCommonCfg_Reset), kGiven)                 \
  X(SETTER, tev_nif_serdes_set_pmld_mode, one(fld::NifOrvenSerdesCommonCfg_pmld_mode), kGiven)                \
  X(SETTER, tev_nif_serdes_set_pmld_data, one(fld::NifOrvenPmldData_pmld_data), kGiven)                       \
  X(INDEXED_SETTER, tev_nif_serdes_set_phy_ctrl_rate1_per_quad, kPhyCtrlRate1, kGiven)                        \
  X(INDEXED_SETTER, tev_nif_serdes_set_phy_ctrl_rate2_per_quad, kPhyCtrlRate2, kGiven)                        \
  X(INDEXED_SETTER, tev_nif_serdes_set_cpu_reset_per_quad, kCpuReset, kGiven)                                 \
  X(INDEXED_SETTER, tev_nif_serdes_set_apb_reset_n_per_quad, kApbResetN, kGiven)                              \
  X(INDEXED_SETTER, tev_nif_serdes_set_cmu_rst_n_per_quad, kCmuRstN, kGiven)                                  \
  X(INDEXED_SETTER, tev_nif_serdes_set_ln_ctrl_rate_per_lane, kLnCtrlRate, kGiven)                            \
  X(INDEXED_SETTER, tev_nif_serdes_set_ln_ctrl_width_per_lane, kLnCtrlWidth, kGiven)                          \
  X(INDEXED_SETTER, tev_nif_serdes_set_ln_txclk_sel_per_lane, kLnTxclkSel, kGiven)                            \
  X(INDEXED_SETTER, tev_nif_serdes_set_ln_ctrl_tx_en_per_lane, kLnCtrlTxEn, kGiven)                           \
  X(INDEXED_SETTER, tev_nif_serdes_set_ln_rate_chng_per_lane, kLnRateChng, kGiven)                            \
  X(INDEXED_SETTER, tev_nif_serdes_set_ln_rst_n_per_lane, kLnRstN, kGiven)                                    \
  X(INDEXED_GETTER, tev_nif_serdes_get_cm0_state_chng_rdy_per_quad,                                          \
    fld::NifOrvenSerdesStatus0_cm0_state_chng_rdy_qN, kNifQuad)                                              \
  X(INDEXED_GETTER, tev_nif_serdes_get_cm0_rst_per_quad, fld::NifOrvenSerdesStatus0_cm0_ok_qN, kNifQuad)      \
  X(INDEXED_GETTER, tev_nif_serdes_get_ln_state_chng_rdy_per_lane,                                           \
    one(fld::NifOrvenSerdesStatus1_ln_state_chng_rdy), kNifLaneFlag)                                         \
  X(GETTER, tev_nif_serdes_get_ln_state_chng_rdy_all_lane, fld::NifOrvenSerdesStatus1_ln_state_chng_rdy)      \
  X(INDEXED_GETTER, tev_nif_serdes_get_ln_rx_rdy_per_lane, one(fld::NifOrvenSerdesStatus1_ln_rx_rdy),         \
    kNifLaneBit)                                                                                             \
  X(GETTER, tev_nif_serdes_get_ln_rx_rdy_all_lane, fld::NifOrvenSerdesStatus1_ln_rx_rdy)                      \
  X(INDEXED_GETTER, tev_nif_serdes_get_ln_tx_rdy_per_lane, one(fld::NifOrvenSerdesStatus1_ln_tx_rdy),         \
    kNifLaneBitKept)                                                                                         \
  X(GETTER, tev_nif_serdes_get_ln_tx_rdy_all_lane, fld::NifOrvenSerdesStatus1_ln_tx_rdy)                      \
  X(GETTER, tev_nif_serdes_get_ln_stat_rxvalid_all_lane, fld::NifOrvenSerdesStatus1_ln_stat_rxvalid)          \
  X(SETTER, tev_sif_serdes_register_reset, one(fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesExtRegRSTn),  \
    kInverted)                                                                                               \
  X(SETTER, tev_sif_serdes_phy_core_reset_all_quad,                                                          \
    one(fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesControlGRSTBn), held_or(3))                          \
  X(SETTER, tev_sif_serdes_set_cpu_reset_i_all_quad, kSifCpuReset, kGiven)                                    \
  X(SETTER, tev_sif_serdes_set_apb_reset_n_i_all_quad, kSifApbResetN, kInverted)                              \
  X(SETTER, tev_sif_serdes_set_cm0_rst_n_i_all_quad, kSifCm0RstN, kGiven)                                     \
  X(SETTER, tev_sif_serdes_set_rxclk_fix_en, one(fld::SifOrvenSerdesCoreCfg1_rxclk_fix_en), kGiven)           \
  X(SETTER, tev_sif_serdes_common_apb_reset, one(fld::SifOrvenSerdesCoreCfg0_Reset), kGiven)                  \
  X(SETTER, tev_sif_serdes_set_pmld_mode, one(fld::SifOrvenSerdesCoreCfg0_pmld_mode), kGiven)                 \
  X(SETTER, tev_sif_serdes_set_pmld_data, one(fld::SifPmldData_pmld_data), kGiven)                            \
  X(SETTER, tev_sif_serdes_set_ln_ctrl_tx_en_all_lane, one(fld::SifOrvenSerdesLaneCfg1_ln_ctrl_tx_en), kGiven) \
  X(SETTER, tev_sif_serdes_set_ln_rst_n_all_lane, one(fld::SifOrvenSerdesLaneCfg0_ln_rst_n), kGiven)          \
  X(GETTER, tev_sif_serdes_get_cm0_state_chng_rdy_all_quad, fld::SifOrvenSerdesStatus1_cm0_state_chng_rdy)    \
  X(INDEXED_GETTER, tev_sif_serdes_get_cm0_state_chng_rdy_per_quad,                                          \
    one(fld::SifOrvenSerdesStatus1_cm0_state_chng_rdy), kSifQuadBit)                                         \
  X(GETTER, tev_sif_serdes_get_cm0_ok_all_quad, fld::SifOrvenSerdesStatus1_cm0_ok)                            \
  X(INDEXED_GETTER, tev_sif_serdes_get_cm0_ok_per_quad, one(fld::SifOrvenSerdesStatus1_cm0_ok), kSifQuadBit)  \
  X(GETTER, tev_sif_serdes_get_ln_state_chng_rdy_all_lane, fld::SifOrvenSerdesStatus1_ln_state_chng_rdy)      \
  X(INDEXED_GETTER, tev_sif_serdes_get_ln_state_chng_rdy_per_lane,                                           \
    one(fld::SifOrvenSerdesStatus1_ln_state_chng_rdy), kSifLaneBit)                                          \
  X(GETTER, tev_sif_serdes_get_ln_rx_rdy_all_lane, fld::SifOrvenSerdesStatus1_ln_rx_rdy)                      \
  X(INDEXED_GETTER, tev_sif_serdes_get_ln_rx_rdy_per_lane, one(fld::SifOrvenSerdesStatus1_ln_rx_rdy),         \
    kSifLaneBit)                                                                                             \
  X(GETTER, tev_sif_serdes_get_ln_tx_rdy_all_lane, fld::SifOrvenSerdesStatus1_ln_tx_rdy)                      \
  X(INDEXED_GETTER, tev_sif_serdes_get_ln_tx_rdy_per_lane, one(fld::SifOrvenSerdesStatus1_ln_tx_rdy),         \
    kSifLaneBit)                                                                                             \
  X(GETTER, tev_sif_serdes_get_ln_stat_rxvalid_all_lane, fld::SifOrvenSerdesStatus1_ln_stat_rxvalid)

#define SETTER(name, fields, rule) \
  tev_status name(u32 asic, u32, u32, u32 value) { return set_all(asic, fields, rule, value); }
#define INDEXED_SETTER(name, fields, rule) \
  tev_status name(u32 asic, u32, u32, u32 index, u32 value) { return set_at(asic, fields, rule, index, value); }
#define GETTER(name, field) \
  tev_status name(u32 asic, u32, u32, u32* out) { return get(asic, field, out); }
#define INDEXED_GETTER(name, fields, read) \
  tev_status name(u32 asic, u32, u32, u32 index, u32* out) { return get_at(asic, fields, read, index, out); }
#define WINDOW_WRITE(name, reg_name) \
  tev_status name(u32 asic, u32, u32 word) { return tev::word_write<reg::reg_name>(asic, {}, word); }
#define WINDOW_READ(name, reg_name) \
  tev_status name(u32 asic, u32, u32* out) { return window_read<reg::reg_name>(asic, out); }
#define TEV_DEFINE_CONTROL(form, name, ...) form(name, __VA_ARGS__)
// clang-format on

extern "C" {
TEV_ORVEN_SERDES_CONTROLS(TEV_DEFINE_CONTROL)
}  // extern "C"

#undef SETTER
#undef INDEXED_SETTER
#undef GETTER
#undef INDEXED_GETTER
#undef WINDOW_WRITE
#undef WINDOW_READ

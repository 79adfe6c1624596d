// The ORVEN SerDes control: each setter's field, value rule and lane or quad
// register; each getter's answer, bounds and failure; the indirect windows.
#include <functional>
#include <span>
#include <vector>

#include "kel_fault.h"
#include "regdb_families.h"
#include "tev_field_fixture.h"

namespace {

// The status every injected access failure carries; getters must hand it back unchanged, or ORed
// with their own refusal where both happen.
constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
// A sentinel put in an output before a call, so a test can tell a getter that left its output
// alone from one that wrote 0 into it.
constexpr u32 kKept = 0xEE;
// Core and TLA the operations must ignore.
constexpr u32 kCore = 3, kTla = 5;

using setter = tev_status (*)(u32, u32, u32, u32);
using indexed_setter = tev_status (*)(u32, u32, u32, u32, u32);
using getter = tev_status (*)(u32, u32, u32, u32*);
using indexed_getter = tev_status (*)(u32, u32, u32, u32, u32*);

namespace tre {
// The vendor-top reset fields that the NIF and SIF reset setters write; the first test shows those
// setters write 0 when given 1, because the lines are active-low.
constexpr kel_field_ref kNifRegRst = fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesExtRegRSTn;
constexpr kel_field_ref kNifCoreRst = fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesControlGRSTBn;
constexpr kel_field_ref kSifRegRst = fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesExtRegRSTn;
constexpr kel_field_ref kSifCoreRst = fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesControlGRSTBn;
}  // namespace tre

// Fixture for this file. Its one helper, in, moves a field reference from the first register of
// its family to another register and keeps its index and id, so a lane-0 or quad-0 field can name
// the same field in any lane or quad.
class SerdesControl : public FieldBringUp {
 protected:
  // The field f in register reg of its family.
  static kel_field_ref in(const kel_field_ref& f, u16 reg) { return {reg, f.index, f.id}; }
};

// Each row gives a setter, the value passed, the fields it must change and the value they must
// hold afterwards. Rows with a single field target one register; rows with two fields use a
// quad-pair setter that writes quad 0 and quad 1.
TEST_F(SerdesControl, SettersWriteTheirFieldsByTheirRule) {
  const struct {
    setter op;
    u32 value;
    std::vector<kel_field_ref> fields;
    u64 written;
  } rows[] = {
      // Assert flags of the active-low reset lines.
      {tev_nif_serdes_register_reset, 1, {tre::kNifRegRst}, 0},
      {tev_nif_serdes_register_reset, 0, {tre::kNifRegRst}, 1},
      {tev_nif_serdes_phy_core_reset, 1, {tre::kNifCoreRst}, 0},
      {tev_nif_serdes_phy_core_reset, 0, {tre::kNifCoreRst}, 7},
      {tev_sif_serdes_register_reset, 1, {tre::kSifRegRst}, 0},
      {tev_sif_serdes_register_reset, 0, {tre::kSifRegRst}, 1},
      {tev_sif_serdes_phy_core_reset_all_quad, 1, {tre::kSifCoreRst}, 0},
      {tev_sif_serdes_phy_core_reset_all_quad, 0, {tre::kSifCoreRst}, 3},
      {tev_sif_serdes_set_apb_reset_n_i_all_quad,
       1,
       {fld::SifOrvenSerdesCoreCfg1_apb_reset_n_i_q0, fld::SifOrvenSerdesCoreCfg1_apb_reset_n_i_q1},
       0},
      {tev_sif_serdes_set_apb_reset_n_i_all_quad,
       0,
       {fld::SifOrvenSerdesCoreCfg1_apb_reset_n_i_q0, fld::SifOrvenSerdesCoreCfg1_apb_reset_n_i_q1},
       1},
      // Values as given.
      {tev_sif_serdes_set_cpu_reset_i_all_quad,
       1,
       {fld::SifOrvenSerdesCoreCfg1_cpu_reset_i_q0, fld::SifOrvenSerdesCoreCfg1_cpu_reset_i_q1},
       1},
      {tev_sif_serdes_set_cm0_rst_n_i_all_quad,
       1,
       {fld::SifOrvenSerdesCoreCfg1_cm0_rst_n_i_q0, fld::SifOrvenSerdesCoreCfg1_cm0_rst_n_i_q1},
       1},
      {tev_nif_serdes_set_rxclk_fix_en, 1, {fld::NifOrvenSerdesCommonCfg_rxclk_fix_en}, 1},
      {tev_nif_serdes_common_apb_reset, 1, {fld::NifOrvenSerdesCommonCfg_Reset}, 1},
      {tev_nif_serdes_set_pmld_mode, 1, {fld::NifOrvenSerdesCommonCfg_pmld_mode}, 1},
      {tev_nif_serdes_set_pmld_data, 0xDEADBEEF, {fld::NifOrvenPmldData_pmld_data}, 0xDEADBEEF},
      {tev_sif_serdes_set_rxclk_fix_en, 1, {fld::SifOrvenSerdesCoreCfg1_rxclk_fix_en}, 1},
      {tev_sif_serdes_common_apb_reset, 1, {fld::SifOrvenSerdesCoreCfg0_Reset}, 1},
      {tev_sif_serdes_set_pmld_mode, 1, {fld::SifOrvenSerdesCoreCfg0_pmld_mode}, 1},
      {tev_sif_serdes_set_pmld_data, 0x12345678, {fld::SifPmldData_pmld_data}, 0x12345678},
      {tev_sif_serdes_set_ln_ctrl_tx_en_all_lane, 0xA5, {fld::SifOrvenSerdesLaneCfg1_ln_ctrl_tx_en}, 0xA5},
      {tev_sif_serdes_set_ln_rst_n_all_lane, 0x5A, {fld::SifOrvenSerdesLaneCfg0_ln_rst_n}, 0x5A},
  };
  for (const auto& r : rows) {
    // The field is first filled with the opposite of the expected result, so a setter that writes
    // nothing fails the check. For example, written 0 plants 1 and written 0xDEADBEEF plants 0.
    const u64 before = r.written ? 0 : 1;
    for (const kel_field_ref& f : r.fields) put(f, before);
    watch();
    // Core and TLA are passed as kCore and kTla, which are not 0, so a setter that used them would
    // reach the wrong field.
    EXPECT_EQ(r.op(0, kCore, kTla, r.value), ERR_ASIC_SW_OK) << r.fields[0].id;
    for (const kel_field_ref& f : r.fields) EXPECT_EQ(get(f), r.written) << f.id << " value " << r.value;
  }
  // A value wider than the field is the access layer's to refuse.
  EXPECT_EQ(tev_nif_serdes_set_pmld_mode(0, 0, 0, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

// The first field write to CoreCfg1 is made to fail. Quad 0 then keeps 0 and quad 1 still receives
// 1, so the setter makes both writes in that order and returns the first failure.
TEST_F(SerdesControl, QuadPairSettersWriteQuadZeroFirstAndAlwaysBoth) {
  const kel_field_ref q0 = fld::SifOrvenSerdesCoreCfg1_cm0_rst_n_i_q0,
                      q1 = fld::SifOrvenSerdesCoreCfg1_cm0_rst_n_i_q1;
  // Fails only the first asic_reg_field_write to this register; later writes succeed.
  kelfault::fail_nth("asic_reg_field_write", reg::SifOrvenSerdesCoreCfg1, 1, kHw);
  EXPECT_EQ(tev_sif_serdes_set_cm0_rst_n_i_all_quad(0, 0, 0, 1), kHw);
  EXPECT_EQ(get(q0), 0u) << "the first write is quad 0's";
  EXPECT_EQ(get(q1), 1u) << "quad 1 is written after a failed quad 0";
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::SifOrvenSerdesCoreCfg1), 2u);
}

// For each row, two indexes are set: the first, 0, and the last, family size minus one. Only that
// member's register may change. An index equal to the family size must be refused before any
// hardware access.
TEST_F(SerdesControl, IndexedSettersReachTheRegisterOfTheirLaneOrQuad) {
  const struct {
    indexed_setter op;
    kel_field_ref field;  // of lane or quad 0
    std::span<const u16> family;
    u32 value;
  } rows[] = {
      {tev_nif_serdes_set_phy_ctrl_rate1_per_quad, fld::NifOrvenSerdesPerQuadCfg0_phy_ctrl_rate1,
       reg::NifOrvenSerdesPerQuadCfgN, 0x2A},
      {tev_nif_serdes_set_phy_ctrl_rate2_per_quad, fld::NifOrvenSerdesPerQuadCfg0_phy_ctrl_rate2,
       reg::NifOrvenSerdesPerQuadCfgN, 0x15},
      {tev_nif_serdes_set_cpu_reset_per_quad, fld::NifOrvenSerdesPerQuadCfg0_cpu_reset,
       reg::NifOrvenSerdesPerQuadCfgN, 1},
      // The caller gives the active-low level: 1 is written as 1.
      {tev_nif_serdes_set_apb_reset_n_per_quad, fld::NifOrvenSerdesPerQuadCfg0_apb_reset_n,
       reg::NifOrvenSerdesPerQuadCfgN, 1},
      {tev_nif_serdes_set_cmu_rst_n_per_quad, fld::NifOrvenSerdesPerQuadCfg0_cmu_rst_n,
       reg::NifOrvenSerdesPerQuadCfgN, 1},
      {tev_nif_serdes_set_ln_ctrl_rate_per_lane, fld::NifOrvenSerdesPerLaneCfg0_ln_ctrl_rate,
       reg::NifOrvenSerdesPerLaneCfgN, 5},
      {tev_nif_serdes_set_ln_ctrl_width_per_lane, fld::NifOrvenSerdesPerLaneCfg0_ln_ctrl_width,
       reg::NifOrvenSerdesPerLaneCfgN, 3},
      {tev_nif_serdes_set_ln_txclk_sel_per_lane, fld::NifOrvenSerdesPerLaneCfg0_ln_txclk_sel,
       reg::NifOrvenSerdesPerLaneCfgN, 6},
      {tev_nif_serdes_set_ln_ctrl_tx_en_per_lane, fld::NifOrvenSerdesPerLaneCfg0_ln_ctrl_tx_en,
       reg::NifOrvenSerdesPerLaneCfgN, 1},
      {tev_nif_serdes_set_ln_rate_chng_per_lane, fld::NifOrvenSerdesPerLaneCfg0_ln_rate_chng,
       reg::NifOrvenSerdesPerLaneCfgN, 1},
      {tev_nif_serdes_set_ln_rst_n_per_lane, fld::NifOrvenSerdesPerLaneCfg0_ln_rst_n,
       reg::NifOrvenSerdesPerLaneCfgN, 1},
  };
  for (const auto& r : rows) {
    // The number of registers in the family is the number of quads or lanes the setter accepts, so
    // valid indexes run from 0 to n-1.
    const u32 n = static_cast<u32>(r.family.size());
    for (const u32 index : {0u, n - 1}) {
      // Every member is cleared before each call, so a write to the wrong member leaves a nonzero
      // value that the loop below catches.
      for (u16 reg_id : r.family) put(in(r.field, reg_id), 0);
      watch();
      EXPECT_EQ(r.op(0, kCore, kTla, index, r.value), ERR_ASIC_SW_OK) << r.field.id << " index " << index;
      for (u32 i = 0; i < n; ++i)
        EXPECT_EQ(get(in(r.field, r.family[i])), i == index ? r.value : 0u)
            << r.field.id << " index " << index;
    }
    watch();
    // n is one past the last valid index. The empty access log shows the index is checked before
    // any read or write.
    EXPECT_EQ(r.op(0, 0, 0, n, r.value), ERR_ASIC_SW_INVALID_PARAM) << r.field.id;
    EXPECT_EQ(accesses_logged(), 0u) << r.field.id;
  }
}

// A per-lane getter returns the lane's bit in its own position, not shifted down to bit 0. Lane 9
// of 0x200 answers 0x200 and lane 5 of 0x0F0 answers 0x020. Lane 9 of 0xDFF answers 0, because bit
// 9 is the only low-twelve bit that 0xDFF leaves clear.
TEST_F(SerdesControl, NifLaneVectorsAnswerPerLane) {
  const struct {
    indexed_getter op;
    kel_field_ref vector;
    u32 planted, lane, out;
  } rows[] = {
      // The transmit-ready vector's low eight lanes are in word 1, its high four in word 0.
      {tev_nif_serdes_get_ln_tx_rdy_per_lane, fld::NifOrvenSerdesStatus1_ln_tx_rdy, 0x200, 9, 0x200},
      {tev_nif_serdes_get_ln_tx_rdy_per_lane, fld::NifOrvenSerdesStatus1_ln_tx_rdy, 0x001, 0, 0x001},
      {tev_nif_serdes_get_ln_tx_rdy_per_lane, fld::NifOrvenSerdesStatus1_ln_tx_rdy, 0xDFF, 9, 0},
      {tev_nif_serdes_get_ln_rx_rdy_per_lane, fld::NifOrvenSerdesStatus1_ln_rx_rdy, 0x0F0, 5, 0x020},
      {tev_nif_serdes_get_ln_rx_rdy_per_lane, fld::NifOrvenSerdesStatus1_ln_rx_rdy, 0x0F0, 11, 0},
      {tev_nif_serdes_get_ln_state_chng_rdy_per_lane, fld::NifOrvenSerdesStatus1_ln_state_chng_rdy, 0x800, 11,
       1},
      {tev_nif_serdes_get_ln_state_chng_rdy_per_lane, fld::NifOrvenSerdesStatus1_ln_state_chng_rdy, 0x7FF, 11,
       0},
  };
  for (const auto& r : rows) {
    plant(r.vector, r.planted);
    u32 out = kKept;
    EXPECT_EQ(r.op(0, kCore, kTla, r.lane, &out), ERR_ASIC_SW_OK) << r.vector.id;
    EXPECT_EQ(out, r.out) << r.vector.id << " lane " << r.lane;
    watch();
    out = kKept;
    // Lane 12 is past the twelve lanes 0-11, so the call is refused, the output keeps the sentinel
    // and no access is made.
    EXPECT_EQ(r.op(0, 0, 0, 12, &out), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(out, kKept);
    EXPECT_EQ(accesses_logged(), 0u);
  }
  // 0x201 has bits 0 and 9 set. Bit 0 is a low-eight lane and appears as 0x01 in the top byte of
  // word 1. Bit 9 is the second of the high four lanes and appears as 0x2 in the low nibble of
  // word 0.
  plant(fld::NifOrvenSerdesStatus1_ln_tx_rdy, 0x201);
  EXPECT_EQ(word(reg::NifOrvenSerdesStatus1, 0, 1) >> 24, 0x01u) << "lanes 0-7 at the top of word 1";
  EXPECT_EQ(word(reg::NifOrvenSerdesStatus1, 0, 0) & 0xF, 0x2u) << "lanes 8-11 at the bottom of word 0";
}

// flags points to a table of per-quad flag fields, one for each quad. Quad 2 is planted 1 and quad
// 0 is planted 0. The answer is the quad's flag as 0 or 1.
TEST_F(SerdesControl, NifQuadFlagsAnswerTheirQuadAndZeroPastTheLast) {
  const struct {
    indexed_getter op;
    const kel_field_ref* flags;
  } rows[] = {
      {tev_nif_serdes_get_cm0_rst_per_quad, fld::NifOrvenSerdesStatus0_cm0_ok_qN},
      {tev_nif_serdes_get_cm0_state_chng_rdy_per_quad, fld::NifOrvenSerdesStatus0_cm0_state_chng_rdy_qN},
  };
  for (const auto& r : rows) {
    plant(r.flags[0], 0);
    plant(r.flags[2], 1);
    u32 out = kKept;
    EXPECT_EQ(r.op(0, kCore, kTla, 2, &out), ERR_ASIC_SW_OK);
    EXPECT_EQ(out, 1u);
    EXPECT_EQ(r.op(0, 0, 0, 0, &out), ERR_ASIC_SW_OK);
    EXPECT_EQ(out, 0u);
    watch();
    out = kKept;
    EXPECT_EQ(r.op(0, 0, 0, 3, &out), ERR_ASIC_SW_INVALID_PARAM);
    // Unlike the lane getters, which keep the sentinel, this refusal writes 0 to the output. It
    // still makes no access.
    EXPECT_EQ(out, 0u) << "a quad past the last answers 0";
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

// A whole-vector getter must return the planted field value unchanged: no masking and no shifting.
TEST_F(SerdesControl, WholeVectorGetters) {
  const struct {
    getter op;
    kel_field_ref vector;
    u32 planted;
  } rows[] = {
      {tev_nif_serdes_get_ln_state_chng_rdy_all_lane, fld::NifOrvenSerdesStatus1_ln_state_chng_rdy, 0xA5A},
      {tev_nif_serdes_get_ln_rx_rdy_all_lane, fld::NifOrvenSerdesStatus1_ln_rx_rdy, 0x5A5},
      {tev_nif_serdes_get_ln_tx_rdy_all_lane, fld::NifOrvenSerdesStatus1_ln_tx_rdy, 0xF01},
      {tev_nif_serdes_get_ln_stat_rxvalid_all_lane, fld::NifOrvenSerdesStatus1_ln_stat_rxvalid, 0x3C3},
      {tev_sif_serdes_get_cm0_state_chng_rdy_all_quad, fld::SifOrvenSerdesStatus1_cm0_state_chng_rdy, 2},
      {tev_sif_serdes_get_cm0_ok_all_quad, fld::SifOrvenSerdesStatus1_cm0_ok, 1},
      {tev_sif_serdes_get_ln_state_chng_rdy_all_lane, fld::SifOrvenSerdesStatus1_ln_state_chng_rdy, 0x81},
      {tev_sif_serdes_get_ln_rx_rdy_all_lane, fld::SifOrvenSerdesStatus1_ln_rx_rdy, 0x7E},
      {tev_sif_serdes_get_ln_tx_rdy_all_lane, fld::SifOrvenSerdesStatus1_ln_tx_rdy, 0xC3},
      {tev_sif_serdes_get_ln_stat_rxvalid_all_lane, fld::SifOrvenSerdesStatus1_ln_stat_rxvalid, 0x18},
  };
  for (const auto& r : rows) {
    plant(r.vector, r.planted);
    u32 out = kKept;
    EXPECT_EQ(r.op(0, kCore, kTla, &out), ERR_ASIC_SW_OK) << r.vector.id;
    EXPECT_EQ(out, r.planted) << r.vector.id;
  }
}

// past is 8 for the SIF lane vectors and 2 for the quad vectors. In-range answers are the masked
// bit in its own position. Index 7 of 0xF7 answers 0x80, and index 3 answers 0 because bit 3 of
// 0xF7 is clear. Quad 1 of cm0_ok = 2 answers 2.
TEST_F(SerdesControl, SifBitsAreCheckedOnlyAfterTheRead) {
  const struct {
    indexed_getter op;
    kel_field_ref vector;
    u32 planted, index, out;
    u32 past;  // the first index past the vector
  } rows[] = {
      {tev_sif_serdes_get_ln_rx_rdy_per_lane, fld::SifOrvenSerdesStatus1_ln_rx_rdy, 0xF7, 3, 0, 8},
      {tev_sif_serdes_get_ln_rx_rdy_per_lane, fld::SifOrvenSerdesStatus1_ln_rx_rdy, 0xF7, 7, 0x80, 8},
      {tev_sif_serdes_get_ln_tx_rdy_per_lane, fld::SifOrvenSerdesStatus1_ln_tx_rdy, 0x01, 0, 1, 8},
      {tev_sif_serdes_get_ln_state_chng_rdy_per_lane, fld::SifOrvenSerdesStatus1_ln_state_chng_rdy, 0x40, 6,
       0x40, 8},
      {tev_sif_serdes_get_cm0_ok_per_quad, fld::SifOrvenSerdesStatus1_cm0_ok, 2, 1, 2, 2},
      {tev_sif_serdes_get_cm0_state_chng_rdy_per_quad, fld::SifOrvenSerdesStatus1_cm0_state_chng_rdy, 1, 1, 0,
       2},
  };
  for (const auto& r : rows) {
    plant(r.vector, r.planted);
    u32 out = kKept;
    EXPECT_EQ(r.op(0, kCore, kTla, r.index, &out), ERR_ASIC_SW_OK) << r.vector.id;
    EXPECT_EQ(out, r.out) << r.vector.id << " index " << r.index;
    watch();
    out = kKept;
    EXPECT_EQ(r.op(0, 0, 0, r.past, &out), ERR_ASIC_SW_INVALID_PARAM) << r.vector.id;
    EXPECT_EQ(out, kKept);
    // Even though the index is out of range, the status register was read once. These getters read
    // first and check the index afterwards.
    EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::SifOrvenSerdesStatus1), 1u) << "read first";
    kelfault::fail_nth("asic_reg_field_read", reg::SifOrvenSerdesStatus1, 1, kHw);
    // When the read fails as well, the getter reports both problems as one status: the read
    // failure ORed with the index refusal. The output still keeps the sentinel.
    EXPECT_EQ(r.op(0, 0, 0, r.past, &out), kHw | ERR_ASIC_SW_INVALID_PARAM) << r.vector.id;
    EXPECT_EQ(out, kKept);
  }
}

// Each row wraps a getter in a lambda with one output parameter, so one loop can cover every kind
// of getter. kept marks the getters that leave the output untouched when their read fails; the
// others write 0.
TEST_F(SerdesControl, FailedReadsZeroTheOutputButForTransmitReadyAndTheWindows) {
  const struct {
    const char* what;
    std::function<tev_status(u32*)> op;
    const char* access;
    u16 reg;
    bool kept;
  } rows[] = {
      {"whole vector", [](u32* o) { return tev_nif_serdes_get_ln_rx_rdy_all_lane(0, 0, 0, o); },
       "asic_reg_field_read", reg::NifOrvenSerdesStatus1, false},
      {"NIF quad", [](u32* o) { return tev_nif_serdes_get_cm0_rst_per_quad(0, 0, 0, 1, o); },
       "asic_reg_field_read", reg::NifOrvenSerdesStatus0, false},
      {"NIF lane", [](u32* o) { return tev_nif_serdes_get_ln_rx_rdy_per_lane(0, 0, 0, 4, o); },
       "asic_reg_field_read", reg::NifOrvenSerdesStatus1, false},
      {"NIF lane flag", [](u32* o) { return tev_nif_serdes_get_ln_state_chng_rdy_per_lane(0, 0, 0, 4, o); },
       "asic_reg_field_read", reg::NifOrvenSerdesStatus1, false},
      {"NIF transmit ready", [](u32* o) { return tev_nif_serdes_get_ln_tx_rdy_per_lane(0, 0, 0, 4, o); },
       "asic_reg_field_read", reg::NifOrvenSerdesStatus1, true},
      {"SIF lane", [](u32* o) { return tev_sif_serdes_get_ln_rx_rdy_per_lane(0, 0, 0, 4, o); },
       "asic_reg_field_read", reg::SifOrvenSerdesStatus1, false},
      {"NIF window", [](u32* o) { return tev_read_NifSerdesAccCtlReg(0, 0, o); }, "asic_reg_read",
       reg::NifSerdesAccCtlReg, true},
      {"SIF window", [](u32* o) { return tev_read_SifSerdesAccCtlReg(0, 0, o); }, "asic_reg_read",
       reg::SifSerdesAccCtlReg, true},
  };
  for (const auto& r : rows) {
    // Fails only the first read of that kind on that register, so the null-pointer call below runs
    // without an injected fault.
    kelfault::fail_nth(r.access, r.reg, 1, kHw);
    u32 out = kKept;
    EXPECT_EQ(r.op(&out), kHw) << r.what;
    EXPECT_EQ(out, r.kept ? kKept : 0u) << r.what;
    // A null output is refused before any access.
    watch();
    EXPECT_EQ(r.op(nullptr), ERR_ASIC_SW_NULL_PARAM) << r.what;
    EXPECT_EQ(accesses_logged(), 0u) << r.what;
  }
}

// Each window is an address register and a data register. Accesses must reach the hardware exactly
// in the order they are called, with no extra reads, as the logged sequence of four accesses
// checks.
TEST_F(SerdesControl, WindowAccessesAreAddressThenData) {
  const struct {
    tev_status (*write_addr)(u32, u32, u32);
    tev_status (*write_data)(u32, u32, u32);
    tev_status (*read_data)(u32, u32, u32*);
    u16 addr_reg, data_reg;
  } windows[] = {
      {tev_write_NifSerdesAccAddrReg, tev_write_NifSerdesAccCtlReg, tev_read_NifSerdesAccCtlReg,
       reg::NifSerdesAccAddrReg, reg::NifSerdesAccCtlReg},
      {tev_write_SifSerdesAccAddrReg, tev_write_SifSerdesAccCtlReg, tev_read_SifSerdesAccCtlReg,
       reg::SifSerdesAccAddrReg, reg::SifSerdesAccCtlReg},
  };
  for (const auto& w : windows) {
    // After watch() the log starts empty, so the comparison below sees only this window's
    // accesses.
    watch();
    // The whole word is written, bits past the address field too.
    EXPECT_EQ(w.write_addr(0, 9, 0xF0001234), ERR_ASIC_SW_OK);
    EXPECT_EQ(w.write_data(0, 9, 0x5678), ERR_ASIC_SW_OK);
    EXPECT_EQ(w.write_addr(0, 9, 0x2600), ERR_ASIC_SW_OK);
    // Plants 0xCAFE in the data register, which the data read must return and the log must record.
    poke(w.data_reg, 0, 0, 0xCAFE);
    u32 out = 0;
    EXPECT_EQ(w.read_data(0, 9, &out), ERR_ASIC_SW_OK);
    EXPECT_EQ(out, 0xCAFEu);
    EXPECT_EQ(zemsim_test::log(), (std::vector<ZemsimAccess>{zemsim_test::write(addr(w.addr_reg), 0xF0001234),
                                                             zemsim_test::write(addr(w.data_reg), 0x5678),
                                                             zemsim_test::write(addr(w.addr_reg), 0x2600),
                                                             zemsim_test::read(addr(w.data_reg), 0xCAFE)}));
  }
}

}  // namespace

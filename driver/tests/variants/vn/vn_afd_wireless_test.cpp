// The VN wireless fair drop: RT policer kinds and their tables, credit
// entries, counters (reads kept inside their tables), stage setters and
// getters, profile counts and the initial state.
#include <iterator>

#include "regdb_families.h"
#include "tev_field_fixture.h"

namespace {

// Each test plants fields or whole words in the simulated registers with put and poke, calls one
// wireless fair-drop accessor, and reads the result back with get and word. watch,
// accesses_logged, writes_logged and kelfault::calls count the reads and writes the driver made,
// so a test can show that a refused call touched nothing. kelfault::fail_nth makes one chosen
// access to one register fail, showing which failures end a sequence and which outputs stay as
// preset. Outputs are preset to markers such as kMarker or 0xEE so a skipped write or a zeroing
// shows.
constexpr tev_status OK = ERR_ASIC_SW_OK;
constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
// Preset into the 64-bit counter outputs; an accessor that zeroes them turns it into 0.
constexpr u64 kMarker = 0x5A5A5A5A5A5A5A5Aull;

class VnAfd : public FieldBringUp {};

// Kinds 0 to 5 pair the SSID, multicast and radio tables in turn, with the rt1 fields for even
// kinds and the rt2 fields for odd ones.
TEST_F(VnAfd, PolicerKindsNameTheirMapAndCreditTables) {
  const struct {
    u32 kind;
    kel_field_ref max, refresh, credit;
    // For object 7 the rt1 kinds use credit entry 14 and the rt2 kinds entry 15, that is 2×7 and
    // 2×7+1.
    u32 credit_entry;  // of object 7
  } rows[] = {
      {0, fld::AqmAfdWirelessSsidPolicerProfileMapTable_rt1MaxCreditIndex,
       fld::AqmAfdWirelessSsidPolicerProfileMapTable_rt1RefreshCreditIndex,
       fld::AqmAfdWirelessSsidPolicerCurrentCreditTable_currentCredit, 14},
      {1, fld::AqmAfdWirelessSsidPolicerProfileMapTable_rt2MaxCreditIndex,
       fld::AqmAfdWirelessSsidPolicerProfileMapTable_rt2RefreshCreditIndex,
       fld::AqmAfdWirelessSsidPolicerCurrentCreditTable_currentCredit, 15},
      {2, fld::AqmAfdWirelessMultPolicerProfileMapTable_rt1MaxCreditIndex,
       fld::AqmAfdWirelessMultPolicerProfileMapTable_rt1RefreshCreditIndex,
       fld::AqmAfdWirelessMultPolicerCurrentCreditTable_currentCredit, 14},
      {3, fld::AqmAfdWirelessMultPolicerProfileMapTable_rt2MaxCreditIndex,
       fld::AqmAfdWirelessMultPolicerProfileMapTable_rt2RefreshCreditIndex,
       fld::AqmAfdWirelessMultPolicerCurrentCreditTable_currentCredit, 15},
      {4, fld::AqmAfdWirelessRadioPolicerProfileMapTable_rt1MaxCreditIndex,
       fld::AqmAfdWirelessRadioPolicerProfileMapTable_rt1RefreshCreditIndex,
       fld::AqmAfdWirelessRadioPolicerCurrentCreditTable_currentCredit, 14},
      {5, fld::AqmAfdWirelessRadioPolicerProfileMapTable_rt2MaxCreditIndex,
       fld::AqmAfdWirelessRadioPolicerProfileMapTable_rt2RefreshCreditIndex,
       fld::AqmAfdWirelessRadioPolicerCurrentCreditTable_currentCredit, 15},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    // rec[0] is the maximum-credit index 5, rec[1] the refresh index 9.
    u32 rec[2] = {5, 9};
    // The refresh profile first, then the maximum one, each a write of its own.
    watch();
    EXPECT_EQ(tev_qim_afd_rt_policer_set_map(0, 0, 7, r.kind, rec), OK);
    const auto writes = zemsim_test::logged_writes();
    ASSERT_EQ(writes.size(), 2u);
    // Pulls the six bits at a field's start position out of a logged write value.
    const auto bits = [](const ZemsimAccess& w, const kel_field_ref& f) {
      return w.value >> geometry(f.reg).fields[f.index].sbp & 0x3F;
    };
    EXPECT_EQ(bits(writes[0], r.refresh), 9u);
    // The maximum field is still 0 in the first write, so the refresh write does not carry the new
    // maximum.
    EXPECT_EQ(bits(writes[0], r.max), 0u);
    EXPECT_EQ(bits(writes[1], r.max), 5u);
    EXPECT_EQ(get(r.max, 7), 5u);
    EXPECT_EQ(get(r.refresh, 7), 9u);
    u32 back[2] = {};
    // The pair comes back in the order it was set: maximum, then refresh.
    EXPECT_EQ(tev_qim_afd_rt_policer_get_map(0, 0, 7, r.kind, back), OK);
    EXPECT_EQ(back[0], 5u);
    EXPECT_EQ(back[1], 9u);

    // Enable writes the whole credit word: bit 31 and the credit.
    poke(r.credit.reg, r.credit_entry, 0, 0x7FFFFFFF);
    EXPECT_EQ(tev_qim_afd_rt_policer_enable(0, 0, 7, r.kind, 1000), OK);
    // 0x80000000 | 1000 is 0x800003E8: bit 31 and the credit, none of the preset bits.
    EXPECT_EQ(word(r.credit.reg, r.credit_entry), 0x80000000u | 1000u);
    EXPECT_EQ(tev_qim_afd_rt_policer_disable(0, 0, 7, r.kind), OK);
    // Disable clears the whole word, credit included.
    EXPECT_EQ(word(r.credit.reg, r.credit_entry), 0u);
  }

  // Kinds past the six, null records: refused before any access.
  u32 rec[2] = {1, 1};
  watch();
  // Kind 6 is one past the last kind.
  EXPECT_EQ(tev_qim_afd_rt_policer_set_map(0, 0, 0, 6, rec), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_afd_rt_policer_get_map(0, 0, 0, 6, rec), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_afd_rt_policer_enable(0, 0, 0, 6, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_afd_rt_policer_disable(0, 0, 0, 6), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_afd_rt_policer_set_map(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_afd_rt_policer_get_map(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Neither the bad kinds nor the null records reached the registers.
  EXPECT_EQ(accesses_logged(), 0u);

  // Both map writes are made and ORed; a map entry past the table is not read.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmAfdWirelessMultPolicerProfileMapTable, 1, kHw);
  // Only the first field write to the multicast map table fails.
  rec[0] = 3;
  EXPECT_EQ(tev_qim_afd_rt_policer_set_map(0, 0, 59, 2, rec), kHw);
  // The second write, the maximum, still landed although the first failed, and the failure status
  // is what comes back.
  EXPECT_EQ(get(fld::AqmAfdWirelessMultPolicerProfileMapTable_rt1MaxCreditIndex, 59), 3u);
  rec[0] = rec[1] = 0xEE;
  watch();
  // Entry 59 was written above; 60 is refused with no access and rec left at 0xEE.
  EXPECT_EQ(tev_qim_afd_rt_policer_get_map(0, 0, 60, 2, rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(rec[0], 0xEEu);
}

TEST_F(VnAfd, CreditProfiles) {
  // Kind 0 sets the maximum credit and kind 1 the refresh credit; profile 63 is the last of the 64
  // that tev_get_num_aqm_rt_profile reports.
  EXPECT_EQ(tev_qim_afd_rt_policer_set_rate(0, 0, 63, 0, 0x7FFFFFFF), OK);
  EXPECT_EQ(tev_qim_afd_rt_policer_set_rate(0, 0, 63, 1, 0xFFFFF), OK);
  EXPECT_EQ(get(fld::AqmAfdWirelessPolicerProfileTable_maxCredit, 63), 0x7FFFFFFFu);
  EXPECT_EQ(get(fld::AqmAfdWirelessPolicerProfileTable_refreshCredit, 63), 0xFFFFFu);
  u32 v = 0;
  EXPECT_EQ(tev_qim_afd_rt_policer_get_rate(0, 0, 63, 1, &v), OK);
  EXPECT_EQ(v, 0xFFFFFu);
  // 0x100000 is one past 0xFFFFF, the largest value the refresh field took, so it is refused and
  // the field keeps 0xFFFFF.
  EXPECT_EQ(tev_qim_afd_rt_policer_set_rate(0, 0, 63, 1, 0x100000), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::AqmAfdWirelessPolicerProfileTable_refreshCredit, 63), 0xFFFFFu);
  watch();
  // Rate kinds are only 0 and 1.
  EXPECT_EQ(tev_qim_afd_rt_policer_set_rate(0, 0, 0, 2, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_afd_rt_policer_get_rate(0, 0, 0, 2, &v), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_afd_rt_policer_get_rate(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Profile 64 is past the table.
  EXPECT_EQ(tev_qim_afd_rt_policer_get_rate(0, 0, 64, 0, &v), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  // No refused call wrote v.
  EXPECT_EQ(v, 0xFFFFFu);
}

TEST_F(VnAfd, CounterClearsZeroBothTiersInOrder) {
  // Each row pairs a clear function with the stats table it zeroes.
  const struct {
    tev_status (*clear)(u32, u32, u32);
    u16 stats;
  } rows[] = {{tev_qim_afd_clear_ssid_rt_counters, reg::AqmAfdWirelessSsidPolicerStats},
              {tev_qim_afd_clear_radio_rt_counters, reg::AqmAfdWirelessRadioPolicerStats},
              {tev_qim_afd_clear_multi_rt_counters, reg::AqmAfdWirelessMultPolicerStats}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.stats);
    // Entries 9 to 12 get a pattern on both sides of the pair that object 5 owns.
    for (u32 e : {9u, 10u, 11u, 12u})
      for (u32 w = 0; w < words(r.stats); ++w) poke(r.stats, e, w, 0xA5A5A5A5);
    // Object 5 clears entries 10 and 11, that is 2×5 and 2×5+1, and leaves 9 and 12 as planted.
    EXPECT_EQ(r.clear(0, 0, 5), OK);
    for (u32 w = 0; w < words(r.stats); ++w) {
      EXPECT_EQ(word(r.stats, 10, w), 0u);
      EXPECT_EQ(word(r.stats, 11, w), 0u);
      EXPECT_EQ(word(r.stats, 9, w), 0xA5A5A5A5u);
      EXPECT_EQ(word(r.stats, 12, w), 0xA5A5A5A5u);
    }
    // The second tier only after the first.
    kelfault::reset();
    // Object 4's first tier is entry 8, and its write is made to fail.
    kelfault::fail_nth("asic_reg_write", r.stats, 1, kHw);
    EXPECT_EQ(r.clear(0, 0, 4), kHw);
    // After the failed first write no second write is made, so entry 9 keeps its pattern.
    EXPECT_EQ(kelfault::calls("asic_reg_write", r.stats), 1u);
    EXPECT_EQ(word(r.stats, 9), 0xA5A5A5A5u);
  }
}

TEST_F(VnAfd, CountersStayInsideTheirTables) {
  u64 a = kMarker, b = kMarker;
  // Multicast groups: kinds 2 and 3 only; both outputs 0 whatever follows.
  EXPECT_EQ(tev_qim_afd_get_multi_rt_counters(0, 0, 2, 1, &a, &b), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 0u);
  // Arguments 2 and 3 reach entry 5, planted here; the accept count is wider than 32 bits.
  put(fld::AqmAfdWirelessMultPolicerStats_acceptFrameCount, 0xFFFFFFFFFull, 5);
  put(fld::AqmAfdWirelessMultPolicerStats_dropFrameCount, 7, 5);
  EXPECT_EQ(tev_qim_afd_get_multi_rt_counters(0, 0, 2, 3, &a, &b), OK);
  EXPECT_EQ(a, 0xFFFFFFFFFull);
  EXPECT_EQ(b, 7u);
  kelfault::fail_nth("asic_reg_field_read", reg::AqmAfdWirelessMultPolicerStats, 1, kHw);
  // b held 7 and comes back 0, so the outputs were cleared before the failing read.
  EXPECT_EQ(tev_qim_afd_get_multi_rt_counters(0, 0, 2, 3, &a, &b), kHw);
  EXPECT_EQ(b, 0u) << "a failed first read ends it";

  // SSIDs: the last SSID's second tier is read; its second counter would lie
  // past the 4096 entries and stays 0 unread; SSID 2048 is refused.
  put(fld::AqmAfdWirelessSsidPolicerStats_countFrame, 41, 4095);
  a = b = kMarker;
  watch();
  // SSID 2047 with kind 1 names entry 4095, that is 2×2047+1, the last entry.
  EXPECT_EQ(tev_qim_afd_get_ssid_rt_counters(0, 0, 2047, 1, &a, &b), OK);
  EXPECT_EQ(a, 41u);
  EXPECT_EQ(b, 0u);
  // Exactly one field read is made: the count at 4095.
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmAfdWirelessSsidPolicerStats), 1u);
  a = b = kMarker;
  watch();
  EXPECT_EQ(tev_qim_afd_get_ssid_rt_counters(0, 0, 2048, 0, &a, &b), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // 0x80000000 doubled wraps to 0 in 32 bits, yet it is refused.
  EXPECT_EQ(tev_qim_afd_get_ssid_rt_counters(0, 0, 0x80000000, 0, &a, &b), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // SSID kinds are only 0 and 1.
  EXPECT_EQ(tev_qim_afd_get_ssid_rt_counters(0, 0, 3, 2, &a, &b), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // Refused calls still zero their outputs.
  EXPECT_EQ(a, 0u);

  // Radios: the entry is the product of the two numbers, plus 1 for kind 5.
  put(fld::AqmAfdWirelessRadioPolicerStats_countFrame, 33, 7);
  // AP 3, radio 2, kind 5 names entry 3×2+1 = 7.
  EXPECT_EQ(tev_qim_afd_get_radio_rt_counters(0, 0, 3, 2, 5, &a, &b), OK);
  EXPECT_EQ(a, 33u);
  EXPECT_EQ(b, 0u);
  watch();
  // 20×40 = 800 is past the table.
  EXPECT_EQ(tev_qim_afd_get_radio_rt_counters(0, 0, 20, 40, 4, &a, &b), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // 0xFFFFFFFF squared wraps to 1 in 32 bits, which would be a valid entry; the call is still
  // refused.
  EXPECT_EQ(tev_qim_afd_get_radio_rt_counters(0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 4, &a, &b),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // Radio kinds are only 4 and 5.
  EXPECT_EQ(tev_qim_afd_get_radio_rt_counters(0, 0, 1, 1, 3, &a, &b), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_afd_get_radio_rt_counters(0, 0, 1, 1, 4, &a, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // None of these refused calls read or wrote a register.
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(VnAfd, StageSetters) {
  using op = tev_status (*)(u32 value);
  const struct {
    const char* what;
    op set;
    kel_field_ref field;
    // entry is the entry the setter must reach, value the largest value it accepts; radios use
    // 4×AP+radio, so AP 3 radio 2 gives 14 and AP 99 radio 3 gives 399.
    u32 entry, value;
  } rows[] = {
      {"ap max rate", [](u32 v) { return tev_qim_afd_ap_set_maxrate(0, 0, 127, v); },
       fld::AqmAfdWirelessStage0MmaxProfileTable_mMax, 127, 0xFFFFFFF},
      {"ap max index", [](u32 v) { return tev_qim_afd_ap_set_maxrate_index(0, 0, 99, v); },
       fld::AqmAfdWirelessStage0ParaMapTable_mMaxIndex, 99, 127},
      {"ap weight index", [](u32 v) { return tev_qim_afd_ap_set_weight_index(0, 0, 99, v); },
       fld::AqmAfdWirelessStage0ParaMapTable_wIndex, 99, 31},
      {"ap norm weight", [](u32 v) { return tev_qim_afd_ap_set_normweight(0, 0, 99, v); },
       fld::AqmAfdWirelessStage0ParaMapTable_normWeight, 99, 127},
      {"radio max index, ap 3 radio 2",
       [](u32 v) { return tev_qim_afd_radio_set_maxrate_index(0, 0, 3, 2, v); },
       fld::AqmAfdWirelessStage1ParaMapTable_mMaxIndex, 14, 31},
      {"radio weight index", [](u32 v) { return tev_qim_afd_radio_set_weight_index(0, 0, 99, 3, v); },
       fld::AqmAfdWirelessStage1ParaMapTable_wIndex, 399, 15},
      {"radio norm weight", [](u32 v) { return tev_qim_afd_radio_set_normweight(0, 0, 3, 2, v); },
       fld::AqmAfdWirelessStage1ParaMapTable_normWeight, 14, 127},
      {"ssid max index", [](u32 v) { return tev_qim_afd_ssid_set_maxrate_index(0, 0, 2047, v); },
       fld::AqmAfdWirelessStage2ParaMapTable_mMaxIndex, 2047, 15},
      {"ssid norm weight", [](u32 v) { return tev_qim_afd_ssid_set_normweight(0, 0, 2047, v); },
       fld::AqmAfdWirelessStage2ParaMapTable_normWeight, 2047, 127},
      {"client max rate", [](u32 v) { return tev_qim_afd_client_set_maxrate(0, 0, 31, v); },
       fld::AqmAfdStage3MmaxProfileTable_mMax, 31, 0x3FFFFFF},
      {"client max index", [](u32 v) { return tev_qim_afd_client_set_maxrate_index(0, 0, 2047, v); },
       fld::AqmAfdStage3ParaMapTable_mMaxIndex, 2047, 31},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Each setter takes its largest value and writes it to the expected entry.
    EXPECT_EQ(r.set(r.value), OK);
    EXPECT_EQ(get(r.field, r.entry), r.value);
    // One more than that exceeds the field, and the field keeps the value.
    EXPECT_EQ(r.set(r.value + 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(get(r.field, r.entry), r.value);
  }
  // A zero SSID weight is written as 1.
  EXPECT_EQ(tev_qim_afd_ssid_set_normweight(0, 0, 5, 0), OK);
  EXPECT_EQ(get(fld::AqmAfdWirelessStage2ParaMapTable_normWeight, 5), 1u);
  // A radio past the table is refused by the access layer.
  EXPECT_EQ(tev_qim_afd_radio_set_normweight(0, 0, 100, 0, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(VnAfd, ProfileParametersOfRadiosAndSsids) {
  // The radio's own entry (4 x AP + radio), both indexes, the rest kept.
  put(fld::AqmAfdWirelessStage1ParaMapTable_normWeight, 99, 14);
  u32 v = 2;
  // v = 2 serves as both the rate index and the weight index.
  EXPECT_EQ(tev_qim_afd_radio_set_profile_parameters(0, 0, 3, 2, &v), OK);
  // Rate index 2 at bit 0, weight index 2 at bit 2, and the planted weight 99 at bit 9.
  EXPECT_EQ(word(reg::AqmAfdWirelessStage1ParaMapTable, 14), 2u | 2u << 2 | 99u << 9);
  // A refused index is reported; the entry is written with both as they were.
  v = 4;
  watch();
  EXPECT_EQ(tev_qim_afd_radio_set_profile_parameters(0, 0, 3, 2, &v), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The refusal still costs exactly one write.
  EXPECT_EQ(writes_logged(), 1u);
  EXPECT_EQ(word(reg::AqmAfdWirelessStage1ParaMapTable, 14), 2u | 2u << 2 | 99u << 9);

  // The SSID's: only the read and the write are reported.
  put(fld::AqmAfdWirelessStage2ParaMapTable_normWeight, 50, 9);
  v = 3;
  EXPECT_EQ(tev_qim_afd_ssid_set_profile_parameters(0, 0, 9, &v), OK);
  // Here the kept weight sits at bit 8.
  EXPECT_EQ(word(reg::AqmAfdWirelessStage2ParaMapTable, 9), 3u | 3u << 2 | 50u << 8);
  v = 4;
  // 4 is not taken, yet OK comes back and the word stays as it was.
  EXPECT_EQ(tev_qim_afd_ssid_set_profile_parameters(0, 0, 9, &v), OK);
  EXPECT_EQ(word(reg::AqmAfdWirelessStage2ParaMapTable, 9), 3u | 3u << 2 | 50u << 8);
  watch();
  // The first read of the SSID entry fails and kHw comes back.
  kelfault::fail_nth("asic_reg_read", reg::AqmAfdWirelessStage2ParaMapTable, 1, kHw);
  EXPECT_EQ(tev_qim_afd_ssid_set_profile_parameters(0, 0, 9, &v), kHw);
  // AP 100's radio entry is past the table.
  EXPECT_EQ(tev_qim_afd_radio_set_profile_parameters(0, 0, 100, 0, &v), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_afd_radio_set_profile_parameters(0, 0, 3, 2, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_afd_ssid_set_profile_parameters(0, 0, 9, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // None of the last four calls wrote.
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(VnAfd, ParameterGetters) {
  // AP 9 uses rate profile 100 and weight profile 15.
  put(fld::AqmAfdWirelessStage0ParaMapTable_mMaxIndex, 100, 9);
  put(fld::AqmAfdWirelessStage0ParaMapTable_wIndex, 15, 9);
  put(fld::AqmAfdWirelessStage0MmaxProfileTable_mMax, 0xABCDEF, 100);
  put(fld::AqmAfdStage0WeightProfile_weight, 77, 15);
  afd_ap_params ap{};
  // The getter reads the AP's map entry and then the profile each index names.
  EXPECT_EQ(tev_qim_afd_get_ap_params(0, 0, 9, &ap), OK);
  EXPECT_EQ(ap.maxRate, 0xABCDEFu);
  EXPECT_EQ(ap.weight, 77u);
  // Every read is made: a weight index past the 16 profiles is refused, the rate still read.
  put(fld::AqmAfdWirelessStage0ParaMapTable_wIndex, 16, 9);
  ap = {};
  // The refused weight index is reported, yet maxRate still holds the rate.
  EXPECT_EQ(tev_qim_afd_get_ap_params(0, 0, 9, &ap), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(ap.maxRate, 0xABCDEFu);

  // Radio 2 of AP 3: entry 14; the first failing read ends it.
  put(fld::AqmAfdWirelessStage1ParaMapTable_mMaxIndex, 31, 14);
  put(fld::AqmAfdWirelessStage1ParaMapTable_wIndex, 3, 14);
  put(fld::AqmAfdStage1MmaxProfileTable_mMax, 0x3FFFFFFF, 31);
  put(fld::AqmAfdStage1WeightProfile_weight, 5, 3);
  afd_radio_params radio{};
  EXPECT_EQ(tev_qim_afd_get_radio_params(0, 0, 3, 2, &radio), OK);
  EXPECT_EQ(radio.maxRate, 0x3FFFFFFFu);
  EXPECT_EQ(radio.weight, 5u);
  radio = {};
  // The rate profile read fails, so the weight is never read and stays 0.
  kelfault::fail_nth("asic_reg_field_read", reg::AqmAfdStage1MmaxProfileTable, 1, kHw);
  EXPECT_EQ(tev_qim_afd_get_radio_params(0, 0, 3, 2, &radio), kHw);
  EXPECT_EQ(radio.weight, 0u);

  // SSID 9: the rate of its profile and its own weight.
  put(fld::AqmAfdWirelessStage2ParaMapTable_mMaxIndex, 15, 9);
  put(fld::AqmAfdWirelessStage2ParaMapTable_normWeight, 44, 9);
  put(fld::AqmAfdStage2MmaxProfileTable_mMax, 1000, 15);
  u32 out[2] = {};
  // out[0] is the profile's rate, out[1] the SSID's own weight from its map entry.
  EXPECT_EQ(tev_qim_afd_get_ssid_params(0, 0, 9, out), OK);
  EXPECT_EQ(out[0], 1000u);
  EXPECT_EQ(out[1], 44u);

  // Client 2047: the rate of its profile; a null rate is refused after the index read.
  put(fld::AqmAfdStage3ParaMapTable_mMaxIndex, 31, 2047);
  put(fld::AqmAfdStage3MmaxProfileTable_mMax, 0x3FFFFFF, 31);
  u32 rate = 0;
  EXPECT_EQ(tev_qim_afd_get_client_params(0, 0, 2047, &rate), OK);
  EXPECT_EQ(rate, 0x3FFFFFFu);
  kelfault::reset();
  // The null output is refused only after one map-table read.
  EXPECT_EQ(tev_qim_afd_get_client_params(0, 0, 2047, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmAfdStage3ParaMapTable), 1u);

  // Null pairs: nothing read.
  watch();
  EXPECT_EQ(tev_qim_afd_get_ap_params(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_afd_get_radio_params(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_afd_get_ssid_params(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_afd_get_ap_working_params(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_afd_get_client_working_params(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(VnAfd, WorkingValues) {
  const struct {
    const char* what;
    tev_status (*op)(u32 out[2]);
    kel_field_ref fair, fresh;
    u32 entry;
  } rows[] = {
      {"ap", [](u32 o[2]) { return tev_qim_afd_get_ap_working_params(0, 0, 99, o); },
       fld::AqmAfdWirelessStage0WorkingParaTable_mFairC, fld::AqmAfdWirelessStage0WorkingParaTable_mNew, 99},
      {"radio", [](u32 o[2]) { return tev_qim_afd_get_radio_working_params(0, 0, 3, 2, o); },
       fld::AqmAfdWirelessStage1WorkingParaTable_mFairC, fld::AqmAfdWirelessStage1WorkingParaTable_mNew, 14},
      {"ssid", [](u32 o[2]) { return tev_qim_afd_get_ssid_working_params(0, 0, 2047, o); },
       fld::AqmAfdWirelessStage2WorkingParaTable_mFairC, fld::AqmAfdWirelessStage2WorkingParaTable_mNew,
       2047},
  };
  // Each row plants both working fields at the values listed in its entry, then expects them back
  // as out[0] and out[1].
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    put(r.fair, 0x3FFFFFF, r.entry);
    put(r.fresh, 0x1FFFF, r.entry);
    u32 out[2] = {};
    EXPECT_EQ(r.op(out), OK);
    EXPECT_EQ(out[0], 0x3FFFFFFu);
    EXPECT_EQ(out[1], 0x1FFFFu);
    // A failed read of the working table returns kHw with both outputs left as preset.
    kelfault::fail_nth("asic_reg_read", r.fair.reg, 1, kHw);
    out[0] = out[1] = 0xEE;
    EXPECT_EQ(r.op(out), kHw);
    EXPECT_EQ(out[0], 0xEEu);
  }

  // A client's class: mOld then mNew; class 6 refused once the entry is read.
  put(fld::AqmAfdStage3WorkingParaTable_mOldN[5], 0x2FFFFFF, 2047);
  put(fld::AqmAfdStage3WorkingParaTable_mNewN[5], 0x10001, 2047);
  u32 out[2] = {};
  // Class 5 of client 2047: mOld comes back in out[0], mNew in out[1].
  EXPECT_EQ(tev_qim_afd_get_client_working_params(0, 0, 2047, 5, out), OK);
  EXPECT_EQ(out[0], 0x2FFFFFFu);
  EXPECT_EQ(out[1], 0x10001u);
  out[0] = out[1] = 0xEE;
  watch();
  // The entry is read once, then class 6 is refused with both outputs as preset.
  EXPECT_EQ(tev_qim_afd_get_client_working_params(0, 0, 2047, 6, out), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmAfdStage3WorkingParaTable), 1u);
  EXPECT_EQ(out[0], 0xEEu);
  EXPECT_EQ(out[1], 0xEEu);
}

TEST_F(VnAfd, ProfileCounts) {
  const struct {
    tev_status (*op)(u32, u32*);
    u32 count;
  } rows[] = {{tev_get_num_aqm_rt_profile, 64},
              {tev_get_num_aqm_ap_rate_profile, 128},
              {tev_get_num_aqm_client_rate_profile, 32}};
  // Each getter fills n with its table size: 64 RT profiles, 128 AP rate profiles, 32 client rate
  // profiles.
  for (const auto& r : rows) {
    u32 n = 0;
    EXPECT_EQ(r.op(0, &n), OK);
    EXPECT_EQ(n, r.count);
    // A null count is refused.
    EXPECT_EQ(r.op(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(VnAfd, InitialStateThenTheDefaultClient) {
  // All ones in client map word 0 so an unrequested rewrite would show.
  poke(reg::AqmRepClientMapTable, 0, 0, 0xFFFFFFFF);
  // Weight 1 at the last SSID so init's write of 16 shows.
  put(fld::AqmAfdWirelessStage2ParaMapTable_normWeight, 1, 2047);
  watch();
  EXPECT_EQ(tev_qim_afd_asic_init(0, 0, 0), OK);
  // With a third argument of 0, init makes ten field writes.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 10u);
  EXPECT_EQ(get(fld::AqmAfdWirelessSsidPolicerStatControl_acceptStat0), 1u);
  const struct {
    kel_field_ref field;
    u32 last_entry;
    u64 value;
  } rows[] = {
      {fld::AqmAfdApPortWorkingParaTable_mFairC, 59, 32000},
      {fld::AqmAfdWirelessStage2WorkingParaTable_mFairC, 2047, 8000},
      {fld::AqmAfdWirelessStage1WorkingParaTable_mFairC, 399, 16000},
      {fld::AqmAfdWirelessStage1ParaMapTable_normWeight, 399, 16},
      {fld::AqmAfdWiredStage2ParaMapTable_normWeight, 4095, 16},
      {fld::AqmAfdWirelessStage2ParaMapTable_normWeight, 2047, 16},
  };
  for (const auto& r : rows) {
    // Each table is checked at its first and last entry, showing it was filled throughout.
    EXPECT_EQ(get(r.field, 0), r.value) << r.field.reg;
    EXPECT_EQ(get(r.field, r.last_entry), r.value) << r.field.reg;
  }
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 0), 0xFFFFFFFFu) << "no map asked for";

  // Client 0 becomes a wireless client of SSID group 0, AP 0, radio 0.
  EXPECT_EQ(tev_qim_afd_asic_init(0, 0, 1), OK);
  // A third argument of 1 rewrites client map word 0.
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 0), 0xFFE00000u);

  // A failing fifth step ends it: nothing of steps 6 to 10.
  poke(reg::AqmRepClientMapTable, 0, 0, 0xFFFFFFFF);
  watch();
  // The first field write to the radio working table fails.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmAfdWirelessStage1WorkingParaTable, 1, kHw);
  EXPECT_EQ(tev_qim_afd_asic_init(0, 0, 1), kHw);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 6u) << "two control fields and four tables";
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::AqmAfdWiredStage1ParaMapTable), 0u);
  // After the failure the client map is neither read nor written.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmRepClientMapTable), 0u);
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 0), 0xFFFFFFFFu);
}

}  // namespace

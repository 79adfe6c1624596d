// Ingress scheduler: port speeds, super-port-group wheel, throttling, maps.
#include <vector>

#include "queueing/egress_fixture.h"

namespace {

// IsmSched adds helpers on top of the Egress fixture: one reads the time wheel back, one builds a
// two-entry super-port-group layout and one poisons the wheel.
class IsmSched : public Egress {
 protected:
  // The wheel as (port group, super port group) of every valid slot, and the valid count.
  static std::vector<std::pair<u32, u32>> wheel(u32* valid = nullptr) {
    // Scans all 192 IsmTimeWheel entries. Bit 0 marks a valid slot, bits 1-6 hold the port group
    // and bit 7 the super port group, so the word 0x8B reads as valid, group 5, SPG 1. Invalid
    // slots are skipped, so positions in out count valid slots, not slot numbers.
    std::vector<std::pair<u32, u32>> out;
    u32 n = 0;
    for (u32 slot = 0; slot < 192; ++slot) {
      const u32 w = word(reg::IsmTimeWheel, slot);
      if (!(w & 1)) continue;
      ++n;
      out.emplace_back(w >> 1 & 0x3F, w >> 7 & 1);
    }
    if (valid) *valid = n;
    return out;
  }
  static ism_spg_layout layout(const std::vector<ism_spg_port_group>& a,
                               const std::vector<ism_spg_port_group>& b) {
    // Tags SPG 0 with 0xAA and SPG 1 with 0xBB, truncates each count to u8 and passes null for an
    // empty list. The layout borrows the vectors' storage, so a and b must outlive it.
    ism_spg_layout l{};
    l.spg[0] = {0xAA, static_cast<u8>(a.size()), a.empty() ? nullptr : a.data()};
    l.spg[1] = {0xBB, static_cast<u8>(b.size()), b.empty() ? nullptr : b.data()};
    return l;
  }
  static void poison_wheel() {
    // Setting the low byte to 0xFF marks every slot valid, so any slot the config leaves alone
    // would show up in wheel().
    for (u32 slot = 0; slot < 192; ++slot) poke(reg::IsmTimeWheel, slot, 0, 0xFF);
  }
};

// Each row maps a speed in Mb/s to the expected linkSpeed code and weight. 1234 has no code and
// gets 0. Every row also expects step 21, profileType 2 and the earlier priority 6, so the entry
// is merged, not rewritten.
TEST_F(IsmSched, PortSpeed) {
  const struct {
    u32 mbps;
    u64 code, weight;
    tev_status st;
  } rows[] = {
      {2500, 5, 40, ERR_ASIC_SW_OK},
      {1000, 1, 20, ERR_ASIC_SW_OK},
      {1234, 0, 20, ERR_ASIC_SW_OK},
      {100, 15, 20, ERR_ASIC_SW_OK},
      // Code 18 does not fit: the old link speed stays beside the new weight.
      {25000, 0, 20, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mbps);
    // Weight is reset to 1 before each row, so the 20 or 40 read back afterwards must come from
    // this call, for the refused row too.
    put(fld::IsmPortProfile_weight, 1, 9);
    put(fld::IsmPortProfile_priority, 6, 9);
    EXPECT_EQ(tev_qim_ism_set_port_speed(0, 0, 9, r.mbps), r.st);
    EXPECT_EQ(get(fld::IsmPortProfile_linkSpeed, 9), r.code);
    EXPECT_EQ(get(fld::IsmPortProfile_weight, 9), r.weight);
    EXPECT_EQ(get(fld::IsmPortProfile_sharpedWeight, 9), r.weight);
    EXPECT_EQ(get(fld::IsmPortProfile_step, 9), 21u);
    EXPECT_EQ(get(fld::IsmPortProfile_profileType, 9), 2u);
    EXPECT_EQ(get(fld::IsmPortProfile_priority, 9), 6u);
    // Clears linkSpeed so that the next row starts from 0 and the refused 25000 row can show that
    // the old code stays.
    put(fld::IsmPortProfile_linkSpeed, 0, 9);
  }
  watch();
  // A failing first read of the port profile returns before any write.
  kelfault::fail_nth("asic_reg_read", reg::IsmPortProfile, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_ism_set_port_speed(0, 0, 9, 1000), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(IsmSched, RatesAndFrameLengths) {
  const struct {
    u32 rate, code;
  } rates[] = {{63001, 1}, {63000, 2}, {42000, 3}, {31000, 4}, {25000, 5}, {0, 5}};
  for (const auto& r : rates) {
    u32 v = 0;
    EXPECT_EQ(tev_qim_ism_pg_get_max_deq_rate(r.rate, &v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.code) << r.rate;
  }
  EXPECT_EQ(tev_qim_ism_pg_get_max_deq_rate(1, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_ism_pg_get_max_deq_rate_def(0), 5u);
  EXPECT_EQ(tev_qim_ism_get_spg_size(0), 2u);
  EXPECT_EQ(tev_qim_ism_spg_get_portgroup_size(0, 1, 2, 3, 4), 59u);

  if (vn()) return;  // the frame-length registers are not in the VN database
  const struct {
    u32 mhz;
    u64 len;
  } lens[] = {{625, 114}, {626, 106}, {666, 106}, {750, 92}, {751, 64}, {0xFFFFFFFF, 64}};
  for (const auto& r : lens) {
    EXPECT_EQ(tev_qim_ism_spg_adj_frame_len(0, 0, r.mhz), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::IsmSpgAAdjFrameLen_adjFrameLen, 4), r.len) << r.mhz;
    EXPECT_EQ(get(fld::IsmSpgBAdjFrameLen_adjFrameLen, 4), r.len) << r.mhz;
  }
}

// The example wheel: SPG 0 {0, 1}, SPG 1 {2, 3, 4, 5}, all at 10G.
TEST_F(IsmSched, SuperPortGroupWheelGolden) {
  if (vn()) GTEST_SKIP() << "no super port groups in VN";
  // Six groups at speed 10 take 10 slots each, giving 60 valid slots. These come as ten passes of
  // six, with the two SPG 0 groups spread among the SPG 1 groups.
  const std::vector<ism_spg_port_group> a{{0, 7, 10}, {1, 7, 10}};
  const std::vector<ism_spg_port_group> b{{2, 7, 10}, {3, 7, 10}, {4, 7, 10}, {5, 7, 10}};
  const ism_spg_layout l = layout(a, b);
  poison_wheel();
  put(fld::IsmControl_timeWheelChangeActive, 1);
  EXPECT_EQ(tev_qim_ism_spg_config(0, 0, &l, 2), ERR_ASIC_SW_OK);

  u32 valid = 0;
  const auto got = wheel(&valid);
  EXPECT_EQ(valid, 60u);
  const std::pair<u32, u32> pass[] = {{0, 0}, {2, 1}, {3, 1}, {1, 0}, {4, 1}, {5, 1}};
  for (u32 slot = 0; slot < 60; ++slot) EXPECT_EQ(got[slot], pass[slot % 6]) << slot;
  // Slots 60..191 were poisoned valid, so the config must clear bit 0 in every unused slot, not
  // just fill the first 60.
  for (u32 slot = 60; slot < 192; ++slot) EXPECT_EQ(word(reg::IsmTimeWheel, slot) & 1, 0u) << slot;
  EXPECT_EQ(get(fld::IsmControl_timeWheelSize), 60u);
  EXPECT_EQ(get(fld::IsmControl_timeWheelChangeActive), 0u);
  EXPECT_EQ(get(fld::IsmControl_superPGShaperEnable), 1u);
  EXPECT_EQ(get(fld::IsmMaxNegVal_limit), 0xFFC00000u);
  for (u32 g = 0; g < 6; ++g) EXPECT_EQ(get(fld::IsmPortGroupProfile_superPGGroup, g), g < 2 ? 0u : 1u) << g;

  // Expected per-SPG programming: SPG 0 gets code 17 over groups 0-1, and SPG 1 gets code 11 from
  // group 2 with four groups. Both get the same weight, step and IPG.
  const struct { u64 speed, start, count; } spg[] = {{17, 0, 2}, {11, 2, 4}};
  for (u32 s = 0; s < 2; ++s) {
    EXPECT_EQ(get(fld::IsmSuperPGConfig_linkSpeed, s), spg[s].speed) << s;
    EXPECT_EQ(get(fld::IsmSuperPGConfig_startPGNum, s), spg[s].start) << s;
    EXPECT_EQ(get(fld::IsmSuperPGConfig_numPGs, s), spg[s].count) << s;
    EXPECT_EQ(get(fld::IsmSuperPGConfig_weight, s), 100u);
    EXPECT_EQ(get(fld::IsmSuperPGConfig_step, s), 101u);
    EXPECT_EQ(get(fld::IsmSuperPGConfig_ipg, s), 20u);
  }
  for (u32 e = 0; e < 8; ++e) EXPECT_EQ(get(fld::IsmPortGroupWrrWeight_portGroupWeight, e), 20u) << e;
}

TEST_F(IsmSched, SuperPortGroupBudgets) {
  if (vn()) GTEST_SKIP() << "no super port groups in VN";
  // Every group here is at speed 40, and each row takes a slice of g40 through the vector
  // iterator-range constructor.
  const ism_spg_port_group g40[] = {{0, 0, 40}, {1, 0, 40}, {2, 0, 40}, {3, 0, 40}, {4, 0, 40}, {5, 0, 40}};
  const struct {
    const char* name;
    std::vector<ism_spg_port_group> a, b;
    tev_status st;
    u32 used;
    u64 spg1_speed, spg1_count;
  } rows[] = {
      // SPG 1 empty: k = 40 for three groups; SPG 1 programmed for 10G with no groups.
      {"three at 40G", {g40, g40 + 3}, {}, ERR_ASIC_SW_OK, 120, 10, 0},
      // Six groups: 40 x 6 > 192, the first halving 20 fits (240G has no code).
      {"six at 40G", {g40, g40 + 6}, {}, ERR_ASIC_SW_INVALID_PARAM, 120, 10, 0},
      // SPG 0 empty: the budget comes from SPG 1's first group.
      {"only SPG 1", {}, {g40, g40 + 1}, ERR_ASIC_SW_OK, 40, 11, 1},
      // Both empty: nothing placed, no list read.
      {"both empty", {}, {}, ERR_ASIC_SW_OK, 0, 10, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    poison_wheel();
    const ism_spg_layout l = layout(r.a, r.b);
    EXPECT_EQ(tev_qim_ism_spg_config(0, 0, &l, 2), r.st);
    u32 valid = 0;
    wheel(&valid);
    // In every row, the number of valid slots must equal the programmed wheel size. For example,
    // three groups at 40 give 3 × 40 = 120 slots, within the 192.
    EXPECT_EQ(valid, r.used);
    EXPECT_EQ(get(fld::IsmControl_timeWheelSize), r.used);
    EXPECT_EQ(get(fld::IsmSuperPGConfig_linkSpeed, 1), r.spg1_speed);
    EXPECT_EQ(get(fld::IsmSuperPGConfig_numPGs, 1), r.spg1_count);
  }
}

TEST_F(IsmSched, SuperPortGroupRefusals) {
  const std::vector<ism_spg_port_group> one{{1, 0, 10}}, none;
  ism_spg_layout l = layout(one, none);
  watch();
  EXPECT_EQ(tev_qim_ism_spg_config(0, 0, &l, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_ism_spg_config(0, 0, &l, 3), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_ism_spg_config(0, 0, nullptr, 2), ERR_ASIC_SW_INVALID_PARAM);
  // A count without entries is never followed.
  l.spg[1] = {0, 3, nullptr};
  EXPECT_EQ(tev_qim_ism_spg_config(0, 0, &l, 2), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  if (vn()) return;
  // A group speed without a code: that SPG is not programmed, the rest is.
  const std::vector<ism_spg_port_group> odd{{1, 0, 7}, {2, 0, 7}};
  l = layout(odd, none);
  poke(reg::IsmSuperPGConfig, 0, 0, 0x1234);
  // Two groups at speed 7 still fill 2 × 7 = 14 slots and turn the shaper on. However, SPG 0's
  // config word keeps the 0x1234 poked into it.
  EXPECT_EQ(tev_qim_ism_spg_config(0, 0, &l, 2), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(word(reg::IsmSuperPGConfig, 0, 0), 0x1234u);
  EXPECT_EQ(get(fld::IsmControl_timeWheelSize), 14u);
  EXPECT_EQ(get(fld::IsmControl_superPGShaperEnable), 1u);
}

TEST_F(IsmSched, ThrottleAndPortFields) {
  const ism_throttle_config t{5, 0, {1, 2, 3, 255}};
  // The first member, 5, must come out as pqbMode 1 with throttling left off. Each of the four
  // pause rates lands in its own entry, and 255 still fits.
  EXPECT_EQ(tev_qim_ism_throttle_set(0, 0, &t), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmControl_pqbMode), 1u);
  EXPECT_EQ(get(fld::IsmControl_enableThrottling), 0u);
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(get(fld::IsmThrottleThreshold_pauseRate, i), t.pauseRate[i]);
  EXPECT_EQ(tev_qim_ism_throttle_set(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Port 83 is accepted and port 84 is out of bound, so 83 is the last port these port-profile
  // calls reach.
  EXPECT_EQ(tev_qim_ism_set_speed(0, 0, 83, 0, 12), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPortProfile_linkSpeed, 83), 12u);
  EXPECT_EQ(tev_qim_ism_profile_type(0, 0, 83, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPortProfile_profileType, 83), 3u);
  put(fld::IsmPortProfile_priority, 7, 83);
  // Priority ends at 0 whatever it held before, which was 7 here.
  EXPECT_EQ(tev_set_ism_port_profile_priority(0, 0, 83), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPortProfile_priority, 83), 0u);
  // An argument of 9 still stores 1 in throttleEn.
  EXPECT_EQ(tev_qim_ism_throttle_ena_port(0, 0, 83, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPortProfile_throttleEn, 83), 1u);
  EXPECT_EQ(tev_qim_ism_set_speed(0, 0, 84, 0, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  // Profile members fill numPorts, startPortNumber and maxDequeueRate. A rate of 32 exceeds the
  // field and leaves the entry unwritten.
  const ism_portgroup_profile p{4, 20, 1, 3};
  EXPECT_EQ(tev_qim_ism_set_portgroup_profile(0, 0, 58, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPortGroupProfile_numPorts, 58), 4u);
  EXPECT_EQ(get(fld::IsmPortGroupProfile_startPortNumber, 58), 20u);
  EXPECT_EQ(get(fld::IsmPortGroupProfile_maxDequeueRate, 58), 3u);
  const ism_portgroup_profile wide{4, 20, 1, 32};
  watch();
  EXPECT_EQ(tev_qim_ism_set_portgroup_profile(0, 0, 58, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_qim_ism_set_portgroup_profile(0, 0, 58, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IsmSched, ContextIdsAndFlowControlMaps) {
  EXPECT_EQ(tev_qim_set_ism_pbc_port_context_id(0, 0, 84, 63), ERR_ASIC_SW_OK);
  u8 id = 0;
  EXPECT_EQ(tev_qim_get_ism_pbc_port_context_id(0, 0, 84, &id), ERR_ASIC_SW_OK);
  EXPECT_EQ(id, 63u);
  EXPECT_EQ(tev_qim_get_ism_pbc_port_context_id(0, 0, 84, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Network ports 0..63 map to bits of the lower field, so port 40 becomes bit 40. Higher ports go
  // to the upper field, so 66 becomes bit 66 − 64 = 2, value 4.
  EXPECT_EQ(tev_qim_set_ism_pbc_port_flowctrl_rmap(0, 0, 40, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapLowerNetworkPort, 7), u64{1} << 40);
  EXPECT_EQ(tev_qim_set_ism_pbc_port_flowctrl_rmap(0, 0, 66, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapUpperNetworkPort, 7), 4u);
  // The reset flips: a clear bit becomes set.
  EXPECT_EQ(tev_qim_reset_ism_pbc_port_flowctrl_rmap(0, 0, 63, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapLowerNetworkPort, 7), u64{1} << 40 | u64{1} << 63);
  EXPECT_EQ(tev_qim_reset_ism_pbc_port_flowctrl_rmap(0, 0, 40, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapLowerNetworkPort, 7), u64{1} << 63);
  // Ports 72 and 500 are refused as too wide, and the upper field keeps its 4.
  EXPECT_EQ(tev_qim_set_ism_pbc_port_flowctrl_rmap(0, 0, 72, 7), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_qim_set_ism_pbc_port_flowctrl_rmap(0, 0, 500, 7), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapUpperNetworkPort, 7), 4u);

  EXPECT_EQ(tev_qim_set_ism_pbc_rcp_flowctrl_rmap(0, 0, 3, 7), ERR_ASIC_SW_OK);
  // RCP port 3 sets bit 3, value 8. Then 257 mod 256 = 1 adds bit 1, giving 10.
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapRcpPort, 7), 8u);
  // The RCP port counts modulo 256; a shift of 32 or more has no bit.
  EXPECT_EQ(tev_qim_set_ism_pbc_rcp_flowctrl_rmap(0, 0, 257, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapRcpPort, 7), 10u);
  EXPECT_EQ(tev_qim_set_ism_pbc_rcp_flowctrl_rmap(0, 0, 40, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_reset_ism_pbc_rcp_flowctrl_rmap(0, 0, 3, 7), ERR_ASIC_SW_OK);
  // After port 40 added nothing, clearing bit 3 leaves 10 − 8 = 2.
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapRcpPort, 7), 2u);
  // Port 4 would be bit 4, value 16, which is refused as too wide.
  EXPECT_EQ(tev_qim_set_ism_pbc_rcp_flowctrl_rmap(0, 0, 4, 7), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  EXPECT_EQ(tev_qim_set_ism_pbc_cpu_flowctrl_rmap(0, 0, 63), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapCpuPort, 63), 1u);
  EXPECT_EQ(tev_qim_reset_ism_pbc_cpu_flowctrl_rmap(0, 0, 63), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IsmPbcFlowControlRMap_rMapCpuPort, 63), 0u);

  // A failed read writes nothing.
  watch();
  // A failing field read of the map means no field write follows.
  kelfault::fail_nth("asic_reg_field_read", reg::IsmPbcFlowControlRMap, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_set_ism_pbc_port_flowctrl_rmap(0, 0, 1, 7), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IsmPbcFlowControlRMap), 0u);

  put(fld::IsmPqbFlowControl_PqbFlowControl, 0xA5, 51);
  u16 state = 0;
  EXPECT_EQ(tev_qim_get_port_ism_fctrl_state(0, 0, 51, &state), ERR_ASIC_SW_OK);
  EXPECT_EQ(state, 0xA5u);
  kelfault::fail_nth("asic_reg_field_read", reg::IsmPqbFlowControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_port_ism_fctrl_state(0, 0, 51, &state), ERR_ASIC_HW_DEVICE_ACCESS);
  // On a failed read the output is zeroed, not left at the earlier 0xA5.
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(tev_qim_get_port_ism_fctrl_state(0, 0, 51, nullptr), ERR_ASIC_SW_NULL_PARAM);

  watch();
  // Both calls succeed without touching any register.
  EXPECT_EQ(tev_qim_print_port_scheduler(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_get_num_entries_egress_sched_module_netprofile_table(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

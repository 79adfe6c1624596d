// Egress scheduler ports, speeds, throttling, CPU queues and capability.
#include <cstring>

#include "queueing/egress_fixture.h"

namespace {

using EsmPorts = Egress;

TEST_F(EsmPorts, LinkSpeedByDataPathCode) {
  // Each code indexes this table: for example, code 3 gives 1 and code 9 gives 10. Codes 1 and 2
  // share 15, as do codes 6 and 7.
  const u32 want[] = {14, 15, 15, 1, 2, 1, 3, 3, 5, 10, 10, 11, 11, 12};
  for (u32 code = 0; code < 14; ++code) {
    SCOPED_TRACE(code);
    // The network form takes port 7 as entry 7, and the CPU form below takes 82 as entry 82. Both
    // give the same mapping as the RCP form.
    EXPECT_EQ(tev_dp_esm_set_speed(0, 0, 7, 0, code), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::EsmPortProfile_linkSpeed, 7), want[code]);
    EXPECT_EQ(tev_dp_esm_set_cpu_port_speed(0, 0, 82, 0, code), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::EsmPortProfile_linkSpeed, 82), want[code]);
    EXPECT_EQ(tev_dp_esm_rcp_ports_set_speed(0, 0, 3, code), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::EsmRcpPortProfile_linkSpeed, 3), want[code]);
  }
  watch();
  // Code 14 is past the table and is refused with no register access, read or write.
  EXPECT_EQ(tev_dp_esm_set_speed(0, 0, 7, 0, 14), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // The RCP form writes 0 for a code without a link speed.
  EXPECT_EQ(tev_dp_esm_rcp_ports_set_speed(0, 0, 3, 20), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(get(fld::EsmRcpPortProfile_linkSpeed, 3), 0u);
  // RCP entry 4 gives both errors ORed together. The bad code is reported and the write of 0 is
  // still tried, then refused by the access layer.
  EXPECT_EQ(tev_dp_esm_rcp_ports_set_speed(0, 0, 4, 20), ERR_ASIC_SW_PARAM | ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(EsmPorts, ProfileReadModifyWriteKeepsSpeedAndThrottleTheDataPathFormClearsThem) {
  // In field order: weight 1000, step 200, priority 4, maxNegIdx 3, the two host words 0, then
  // profileType 2.
  const esm_sched_params p{1000, 200, 4, 3, 0, 0, 2};
  const struct {
    const char* name;
    tev_status (*program)(u32, u32, u32, const esm_sched_params*);
    u32 port, entry;
  } rows[] = {
      {"network", tev_qim_esm_schedule_nw_port, 9, 9},
      {"cpu", tev_qim_esm_schedule_cpu_port, 2, 82},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // linkSpeed, throttleEn and sharpedWeight are preset so that their survival shows the qim
    // forms read the entry and replace only the scheduling fields.
    put(fld::EsmPortProfile_linkSpeed, 10, r.entry);
    put(fld::EsmPortProfile_throttleEn, 1, r.entry);
    put(fld::EsmPortProfile_sharpedWeight, 0x123, r.entry);
    EXPECT_EQ(r.program(0, 0, r.port, &p), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::EsmPortProfile_linkSpeed, r.entry), 10u);
    EXPECT_EQ(get(fld::EsmPortProfile_throttleEn, r.entry), 1u);
    EXPECT_EQ(get(fld::EsmPortProfile_sharpedWeight, r.entry), 0x123u);
    EXPECT_EQ(get(fld::EsmPortProfile_weight, r.entry), 1000u);
    EXPECT_EQ(get(fld::EsmPortProfile_step, r.entry), 200u);
    EXPECT_EQ(get(fld::EsmPortProfile_priority, r.entry), 4u);
    EXPECT_EQ(get(fld::EsmPortProfile_maxNegIdx, r.entry), 3u);
    EXPECT_EQ(get(fld::EsmPortProfile_profileType, r.entry), 2u);
    EXPECT_EQ(r.program(0, 0, r.port, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  // The data-path form takes the entry number itself (82, not CPU port 2). It builds the entry
  // from zero, clearing linkSpeed and throttleEn while still writing the weight.
  EXPECT_EQ(tev_dp_esm_schedule_port(0, 82, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPortProfile_linkSpeed, 82), 0u);
  EXPECT_EQ(get(fld::EsmPortProfile_throttleEn, 82), 0u);
  EXPECT_EQ(get(fld::EsmPortProfile_weight, 82), 1000u);

  esm_sched_params back{};
  // The CPU read-back returns what was programmed through port 2. CPU port 4 is rejected by both
  // the getter and the setter.
  EXPECT_EQ(tev_qim_esm_get_cpu_port_sched(0, 0, 2, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.step, 200u);
  EXPECT_EQ(back.profileType, 2u);
  EXPECT_EQ(tev_qim_esm_get_cpu_port_sched(0, 0, 4, &back), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_esm_schedule_cpu_port(0, 0, 4, &p), ERR_ASIC_SW_INVALID_PARAM);

  // A weight past the 14 bits of the network profile (16 in VN) writes nothing.
  const esm_sched_params wide{vn() ? 65536u : 16384u, 1, 0, 0, 0, 0, 0};
  // Neither the qim form nor the data-path form writes anything when the weight is too wide.
  watch();
  EXPECT_EQ(tev_qim_esm_schedule_nw_port(0, 0, 9, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_dp_esm_schedule_port(0, 9, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(EsmPorts, RcpPortProfile) {
  // ipg and linkSpeed are preset to show the RCP setter keeps them. The parameters are the largest
  // values in their fields, and all of them round-trip.
  put(fld::EsmRcpPortProfile_ipg, 0xAB, 1);
  put(fld::EsmRcpPortProfile_linkSpeed, 12, 1);
  const esm_sched_params p{0x3FFF, 255, 7, 15, 0, 0, 1};
  EXPECT_EQ(tev_qim_esm_schedule_rcp_port(0, 0, 1, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmRcpPortProfile_ipg, 1), 0xABu);
  EXPECT_EQ(get(fld::EsmRcpPortProfile_linkSpeed, 1), 12u);
  esm_sched_params back{};
  EXPECT_EQ(tev_qim_esm_get_rcp_port_sched(0, 0, 1, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.weight, 0x3FFFu);
  EXPECT_EQ(back.step, 255u);
  EXPECT_EQ(back.priority, 7u);
  EXPECT_EQ(back.maxNegIdx, 15u);
  EXPECT_EQ(back.profileType, 1u);
  // RCP port 4 is rejected, so RCP ports run from 0 to 3.
  EXPECT_EQ(tev_qim_esm_schedule_rcp_port(0, 0, 4, &p), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_esm_get_rcp_port_sched(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EsmPorts, LinkSpeedGetters) {
  // The CPU form reads entry 80 plus its CPU port (1 gives 81). The data and RCP forms are given
  // 259 and 258 and read entry 3 and RCP entry 2, which are 256 lower.
  put(fld::EsmPortProfile_linkSpeed, 7, 81);
  put(fld::EsmPortProfile_linkSpeed, 5, 3);
  put(fld::EsmRcpPortProfile_linkSpeed, 9, 2);
  const struct {
    const char* name;
    tev_status st;
    u32 want;
    tev_status (*call)(u32*);
  } rows[] = {
      {"cpu 1", ERR_ASIC_SW_OK, 7, [](u32* v) { return tev_qim_get_cpu_pg_linkspeed(0, 0, 1, v); }},
      {"port 3", ERR_ASIC_SW_OK, 5, [](u32* v) { return tev_qim_get_pg_linkspeed(0, 0, 0, 3, v); }},
      {"port 259", ERR_ASIC_SW_OK, 5, [](u32* v) { return tev_qim_get_data_pg_linkspeed(0, 0, 259, v); }},
      {"rcp 2", ERR_ASIC_SW_OK, 9, [](u32* v) { return tev_qim_get_rcp_pg_linkspeed(0, 0, 258, v); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Starting v at 99 shows each getter writes its output. A null output is refused for every
    // form.
    u32 v = 99;
    EXPECT_EQ(r.call(&v), r.st);
    EXPECT_EQ(v, r.want);
    EXPECT_EQ(r.call(nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  // The value is stored whatever the read returned.
  kelfault::fail_nth("asic_reg_field_read", reg::EsmPortProfile, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 v = 99;
  EXPECT_EQ(tev_qim_get_pg_linkspeed(0, 0, 0, 3, &v), ERR_ASIC_HW_DEVICE_ACCESS);
  // The 99 becomes 0 even though the read failed.
  EXPECT_EQ(v, 0u);
}

TEST_F(EsmPorts, WirelessLinkSpeedCheck) {
  watch();
  // A 0 is returned for these six speeds and an invalid-parameter error for the other four. No
  // write is logged either way, so this call only checks the speed.
  for (u32 mbps : {0u, 10u, 1000u, 9000u, 10000u, 40000u})
    EXPECT_EQ(tev_qim_esm_wlc_set_linkspeed(0, 0, 0, mbps), 0u);
  for (u32 mbps : {2500u, 25000u, 100000u, 1u}) {
    EXPECT_EQ(tev_qim_esm_wlc_set_linkspeed(0, 0, 0, mbps), ERR_ASIC_SW_INVALID_PARAM);
  }
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(EsmPorts, AWideLinkSpeedFieldEndsTheProcess) {
  // The link-speed field is narrowed to five bits. A speed of 1000, accepted above, must then end
  // the process rather than return.
  kelfault::set_field_width(fld::EsmPortProfile_linkSpeed.reg, fld::EsmPortProfile_linkSpeed.index, 5);
  // EXPECT_DEATH runs the block in a child process, so setenv affects only that child. The pattern
  // [^\x01]* spans newlines, so "SDK:" and "backtrace" may sit on different lines.
  EXPECT_DEATH(
      {
        setenv("VTLOG_STDERR", "1", 1);
        tev_qim_esm_wlc_set_linkspeed(0, 0, 0, 1000);
      },
      "SDK:[^\x01]*backtrace");
}

TEST_F(EsmPorts, RateLimiterHoldOut) {
  // Codes 9, 11, 12 and 13 give 4, 2, 2 and 1, and every other code from 0 to 15 gives 8.
  const u32 want[] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 4, 8, 2, 2, 1, 8, 8};
  for (u32 code = 0; code < 16; ++code) {
    EXPECT_EQ(tev_dp_set_esm_port_rate_limiter_holdout(0, 0, 87, code), ERR_ASIC_SW_OK) << code;
    EXPECT_EQ(get(fld::EsmPortRateLimiter_holdOut, 87), want[code]) << code;
  }
  // Entry 87 is accepted and 88 refused, so the limiter table has 88 entries.
  EXPECT_EQ(tev_dp_set_esm_port_rate_limiter_holdout(0, 0, 88, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(EsmPorts, Throttling) {
  esm_throttle_params p{};
  // These are the values the get call reports on a fresh fixture. They are checked as given.
  EXPECT_EQ(tev_qim_esm_get_throttle_param(0, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(p.enable, 1u);
  EXPECT_EQ(p.netShareWeight, 18u);
  EXPECT_EQ(p.rcpShareWeight, 238u);
  EXPECT_EQ(p.pauseRate[3], 230u);
  EXPECT_EQ(p.limit[0], 7056000u);
  EXPECT_EQ(p.limit[3], 17640000u);
  EXPECT_EQ(tev_qim_esm_get_throttle_param(0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Disabled throttling still programs weights and thresholds.
  put(fld::EsmControl_enableThrottling, 1);
  p.enable = 0;
  EXPECT_EQ(tev_qim_esm_throttle_set(0, 0, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmControl_enableThrottling), 0u);
  EXPECT_EQ(get(fld::EsmNetSliceThrottleShareWeight_weight), 18u);
  EXPECT_EQ(get(fld::EsmRcpSliceThrottleShareWeight_weight), 238u);
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(get(fld::EsmThrottleThreshold_limit, i), p.limit[i]) << i;
    EXPECT_EQ(get(fld::EsmThrottleThreshold_pauseRate, i), p.pauseRate[i]) << i;
  }
  // Any nonzero enable, 7 here, is written as 1.
  p.enable = 7;
  EXPECT_EQ(tev_qim_esm_throttle_set(0, 0, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmControl_enableThrottling), 1u);

  // A failed threshold does not stop the others.
  kelfault::fail_nth("asic_reg_field_write", reg::EsmThrottleThreshold, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The first threshold write fails, yet limit[3], the last one written, still takes the new 5.
  p.limit[3] = 5;
  EXPECT_EQ(tev_qim_esm_throttle_set(0, 0, &p), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::EsmThrottleThreshold_limit, 3), 5u);
  // A table longer than the record's four thresholds gets four.
  watch();
  // A table of 200 entries still gets 8 threshold writes: limit and pauseRate for each of the
  // record's four entries.
  kelfault::set_entries(reg::EsmThrottleThreshold, 200);
  EXPECT_EQ(tev_qim_esm_throttle_set(0, 0, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::EsmThrottleThreshold), 8u);
  // Weights or the count failing: nothing further.
  kelfault::reset();
  // kelfault::reset drops the injections above, so only the entry-count failure is active.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::EsmThrottleThreshold, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_esm_throttle_set(0, 0, &p), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::EsmThrottleThreshold), 0u);
  EXPECT_EQ(tev_qim_esm_throttle_set(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EsmPorts, CpuQueues) {
  const esm_cpu_credit_update u{1, 31, 0xFFFFF};
  EXPECT_EQ(tev_dp_esm_update_cpu_credits(0, 0, &u), ERR_ASIC_SW_OK);
  // The word packs the last field in bits 0 to 19, the second from bit 20, and the first from bit
  // 25.
  EXPECT_EQ(word(reg::EsmCpuCreditUpdate), 0xFFFFFu | 31u << 20 | 1u << 25);
  EXPECT_EQ(tev_esm_cpu_credit_update(0, 0, 5, 1000), ERR_ASIC_SW_OK);
  // The four-argument form takes queue 5 and 1000 credits and puts opcode 2 at bit 25.
  EXPECT_EQ(word(reg::EsmCpuCreditUpdate), 1000u | 5u << 20 | 2u << 25);
  // A refused or failed update is not reported by the opcode-2 form.
  watch();
  const esm_cpu_credit_update wide{4, 0, 0};
  // A first field of 4 is too wide and is refused. Queue 32 is also refused by the opcode-2 form,
  // though it still returns OK.
  EXPECT_EQ(tev_dp_esm_update_cpu_credits(0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_esm_cpu_credit_update(0, 0, 32, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_dp_esm_update_cpu_credits(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  EXPECT_EQ(tev_dp_esm_set_cpu_buffer_size(0, 0, 31, 200), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmCpuBufferSize_bufferSize, 31), 200u);
  EXPECT_EQ(tev_dp_esm_set_cpu_mtu_size(0, 0, 30, 155), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmCpuMtuSize_mtu, 30), 155u);
  // Queue 32 is out of bounds, so the MTU table holds queues 0 to 31.
  EXPECT_EQ(tev_dp_esm_set_cpu_mtu_size(0, 0, 32, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // A buffer size of 256 is too wide for the field, which holds up to 255.
  EXPECT_EQ(tev_dp_esm_set_cpu_buffer_size(0, 0, 0, 256), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

TEST_F(EsmPorts, CapabilityRecord) {
  esm_capability_info info;
  // Filling with 0xEE makes any word the call leaves unwritten read as 0xEEEEEEEE.
  std::memset(&info, 0xEE, sizeof info);
  EXPECT_EQ(tev_qim_get_esm_capability_info(&info, 0, 0), ERR_ASIC_SW_OK);
  // Word 34 expects 0xEE01EEEE: a single byte set to 1 among untouched 0xEE bytes.
  u32 want[39] = {58,   192, 0,   72,  8,   64,  84,    87,    80,         83, 57, 80,  83,
                  0,    71,  4,   0,   4,   80,  8,     84,    10,         25, 40, 100, 255,
                  8191, 254, 255, 256, 255, 255, 65535, 65535, 0xEE01EEEE, 30, 60, 120, 50};
  // VN's port weight limit is its 16-bit field's, and its record has no flag byte.
  if (kVariant == variant::VN) {
    want[26] = 65535;
    want[34] = 0xEEEEEEEE;
  }
  for (u32 i = 0; i < 39; ++i) EXPECT_EQ(info.word[i], want[i]) << i;

  // A failing query ends the fill.
  const struct {
    u16 reg;
    u32 words_written;
  } stops[] = {{reg::EsmTimeWheel, 1}, {reg::EsmPbcFlowControlRMap, 5}, {reg::EsmRcpPortProfile, 15}};
  for (const auto& s : stops) {
    std::memset(&info, 0xEE, sizeof info);
    kelfault::fail_nth("asic_get_reg_num_entries", s.reg, 1, ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(tev_qim_get_esm_capability_info(&info, 0, 0), ERR_ASIC_SW_REG_INVALID);
    for (u32 i = 0; i < 39; ++i)
      EXPECT_EQ(info.word[i], i < s.words_written ? want[i] : 0xEEEEEEEEu) << s.reg << " word " << i;
  }
  EXPECT_EQ(tev_qim_get_esm_capability_info(nullptr, 0, 0), ERR_ASIC_SW_NULL_PARAM);
  u8 hs = 9;
  // The high-speed flag is written as 0 over the initial 9. A null output is refused.
  EXPECT_EQ(_tev_qim_esm_is_high_speed_nw_port(0, &hs), ERR_ASIC_SW_OK);
  EXPECT_EQ(hs, 0u);
  EXPECT_EQ(_tev_qim_esm_is_high_speed_nw_port(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EsmPorts, StubsTouchNothing) {
  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  // All nineteen share one five-argument signature. Each returns OK without any logged register
  // access.
  const stub zero[] = {tev_qim_esm_schedule_net_port,
                       tev_qim_esm_get_net_port_scheduling_params,
                       tev_qim_esm_schedule_iap_port,
                       tev_qim_esm_get_iap_port_sched,
                       tev_qim_esm_schedule_iap_queue,
                       tev_qim_esm_get_iap_queue_sched,
                       tev_qim_esm_rcp_rate_config,
                       tev_qim_esm_enable_qav,
                       tev_qim_esm_enable_port_qav,
                       tev_qim_esm_enable_wireless_mode,
                       tev_qim_enable_collapsed_cpuq_support,
                       tev_dp_esm_schedule_net_port,
                       tev_dp_esm_set_esm_port_adjusted_frame_length,
                       tev_dp_esm_set_esmspecqueuerate,
                       tev_dp_esm_set_omit_fcpbc_laterstages,
                       _tev_qim_esm_is_stub_mode,
                       _tev_qim_e_get_esm_mode,
                       _tev_qim_esm_get_slice_info,
                       _tev_qim_is_esm_high_speed_port};
  watch();
  for (stub s : zero) EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

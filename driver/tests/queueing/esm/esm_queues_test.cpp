// Egress scheduler queue profiles.
#include "queueing/egress_fixture.h"
#include "vtlog_capture.h"

namespace {

class EsmQueues : public Egress {
 protected:
  // weight, step, priority, maxNegIdx, (host words), profileType
  static constexpr esm_sched_params kParams{0xBEEF, 0xA5, 5, 0xC, 77, 88, 1};
  // The two words of a network or port-0 profile entry.
  static u32 word0(u32 max_neg, u32 sharped) { return max_neg | sharped << 4; }
  // weight takes bits 0 to 15, step 16 to 23, priority from bit 24, profileType from bit 27, and
  // the spare bits from bit 29. For kParams this is 0x0DA5BEEF.
  static u32 word1(const esm_sched_params& p, u32 spare = 0) {
    return p.weight | p.step << 16 | p.priority << 24 | p.profileType << 27 | spare << 29;
  }
  // Every word of the entry is set to all ones, so any bit the routine clears shows up.
  static void fill(u16 reg_id, u32 entry) {
    for (u32 w = 0; w < words(reg_id); ++w) poke(reg_id, entry, w, 0xFFFFFFFF);
  }
};

TEST_F(EsmQueues, NetworkQueuesUseTheRegisterOfTheirIndex) {
  for (u32 q = 0; q < 8; ++q) {
    for (u32 port : {1u, 79u}) {
      SCOPED_TRACE(q * 100 + port);
      // The queue index picks one of eight registers, and the port picks the entry within it.
      const u16 r = reg::EsmNetQueueProfileN[q];
      fill(r, port);
      kelfault::reset();
      EXPECT_EQ(tev_qim_esm_schedule_net_queue(0, 0, port, q, &kParams), ERR_ASIC_SW_OK);
      // Built from zero: sharpedWeight and the spare bits are cleared.
      EXPECT_EQ(word(r, port, 0), word0(0xC, 0));
      EXPECT_EQ(word(r, port, 1), word1(kParams));
      // Exactly one write is logged: one entry write to register r at entry port.
      ASSERT_EQ(kelfault::writes().size(), 1u);
      EXPECT_EQ(kelfault::writes()[0], (kelfault::entry_write{r, 0, 0, 0, port}));
      // back's host words are preset to 4 and 5, and they must still hold those values after the
      // read.
      esm_sched_params back{1, 1, 1, 1, 4, 5, 1};
      EXPECT_EQ(tev_qim_esm_get_net_queue_sched(0, 0, static_cast<u8>(port), q, &back), ERR_ASIC_SW_OK);
      EXPECT_EQ(back.weight, kParams.weight);
      EXPECT_EQ(back.step, kParams.step);
      EXPECT_EQ(back.priority, kParams.priority);
      EXPECT_EQ(back.maxNegIdx, kParams.maxNegIdx);
      EXPECT_EQ(back.profileType, kParams.profileType);
      EXPECT_EQ(back.unused4, 4u);
      EXPECT_EQ(back.unused5, 5u);
    }
  }
}

TEST_F(EsmQueues, QueueAddressing) {
  const struct {
    const char* name;
    tev_status (*program)(u32, u32, u32, u32, const esm_sched_params*);
    u32 port, queue;
    tev_status st;
    u16 reg;
    u32 entry;
  } rows[] = {
      {"port 0", tev_qim_esm_schedule_net_queue, 0, 7, ERR_ASIC_SW_OK, reg::EsmPortZeroQueueProfile, 7},
      // Refused by the access layer: the write is asked for.
      {"port 0 past", tev_qim_esm_schedule_net_queue, 0, 8, ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
       reg::EsmPortZeroQueueProfile, 8},
      {"port 5 past", tev_qim_esm_schedule_net_queue, 5, 8, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      {"cpu 3", tev_qim_esm_schedule_cpu_queue, 3, 0, ERR_ASIC_SW_OK, reg::EsmNetQueueProfile0, 83},
      {"cpu 4", tev_qim_esm_schedule_cpu_queue, 4, 0, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      {"cpu queue 8", tev_qim_esm_schedule_cpu_queue, 0, 8, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      {"rcp 2", tev_qim_esm_schedule_rcp_queue, 2, 5, ERR_ASIC_SW_OK, reg::EsmRcpQueueProfile, 21},
      {"rcp 4", tev_qim_esm_schedule_rcp_queue, 4, 0, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      // A queue that would wrap round onto another port's entry.
      {"rcp wrap", tev_qim_esm_schedule_rcp_queue, 2, 0xFFFFFFF8u, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    watch();
    EXPECT_EQ(r.program(0, 0, r.port, r.queue, &kParams), r.st);
    if (r.reg == 0) {
      EXPECT_TRUE(kelfault::writes().empty());
      continue;
    }
    ASSERT_EQ(kelfault::writes().size(), 1u);
    EXPECT_EQ(kelfault::writes()[0], (kelfault::entry_write{r.reg, 0, 0, 0, r.entry}));
    // Only accepted rows go on to test the null record.
    if (r.st != ERR_ASIC_SW_OK) continue;
    EXPECT_EQ(r.program(0, 0, r.port, r.queue, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  // The RCP entry is one word holding all fields, with maxNegIdx from bit 28, unlike the two-word
  // network entry.
  EXPECT_EQ(word(reg::EsmRcpQueueProfile, 21), 0xBEEFu | 0xA5u << 16 | 5u << 24 | 1u << 27 | 0xCu << 28);
}

TEST_F(EsmQueues, WideValuesWriteNothingButTheHighSpeedProfile) {
  esm_sched_params wide = kParams;
  // A step of 256 does not fit the 8-bit step field.
  wide.step = 256;
  for (u32 q : {0u, 3u}) fill(reg::EsmNetQueueProfileN[q], 5);
  fill(reg::EsmRcpQueueProfile, 9);
  watch();
  EXPECT_EQ(tev_qim_esm_schedule_net_queue(0, 0, 5, 3, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_qim_esm_schedule_cpu_queue(0, 0, 1, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_qim_esm_schedule_rcp_queue(0, 0, 1, 1, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_dp_esm_schedule_rcp_queue(0, 9, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  // The filled entry of register 3 keeps its all-ones pattern.
  EXPECT_EQ(word(reg::EsmNetQueueProfile3, 5, 1), 0xFFFFFFFFu);

  // The port-0 record is written whatever its sets returned.
  const esm_hs_queue_profile hs{0x1234, 3, 1, 6, 256, 0x4321};
  // The step of 256 gives the width error, yet the record is written with step 0 and every other
  // field in place.
  EXPECT_EQ(tev_qim_esm_set_high_speed_port_queue_profile(0, 0, 0, 4, &hs), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::EsmPortZeroQueueProfile, 4, 0), word0(3, 0x1234));
  EXPECT_EQ(word(reg::EsmPortZeroQueueProfile, 4, 1), 0x4321u | 0u << 16 | 6u << 24 | 1u << 27);
  esm_hs_queue_profile back{};
  EXPECT_EQ(tev_qim_esm_get_high_speed_port_queue_profile(0, 0, 0, 4, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.sharpedWeight, 0x1234u);
  EXPECT_EQ(back.weight, 0x4321u);
  EXPECT_EQ(back.step, 0u);
  EXPECT_EQ(tev_qim_esm_set_high_speed_port_queue_profile(0, 0, 0, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_esm_get_high_speed_port_queue_profile(0, 0, 0, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EsmQueues, DataPathRcpQueueAtTheEntryGiven) {
  // The data-path form takes the entry itself: entry 30 reads back as RCP port 3, queue 6 (3 * 8 +
  // 6).
  EXPECT_EQ(tev_dp_esm_schedule_rcp_queue(0, 30, &kParams), ERR_ASIC_SW_OK);
  esm_sched_params back{};
  EXPECT_EQ(tev_dp_esm_get_rcp_queue_scheduling_params(0, 0, 3, 6, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.weight, 0xBEEFu);
  EXPECT_EQ(back.maxNegIdx, 0xCu);
  EXPECT_EQ(back.profileType, 1u);
  EXPECT_EQ(tev_dp_esm_schedule_rcp_queue(0, 32, &kParams), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // RCP port 4 queue 0 works out to entry 32, one past the end. It is refused with the access
  // layer's out-of-bound status rather than an invalid-parameter error.
  EXPECT_EQ(tev_dp_esm_get_rcp_queue_scheduling_params(0, 0, 4, 0, &back), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_dp_esm_schedule_rcp_queue(0, 30, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EsmQueues, ReadBacksWithSharpedWeight) {
  // Port 0 reads the register of the queue index, not the port-0 register.
  poke(reg::EsmNetQueueProfile2, 0, 0, word0(7, 0xFFFF));
  poke(reg::EsmNetQueueProfile2, 0, 1, word1({0x1111, 0x22, 3, 0, 0, 0, 1}));
  // The port-0 register's entry 2 is zeroed, so a read from there would give weight 0.
  poke(reg::EsmPortZeroQueueProfile, 2, 1, 0);
  esm_queue_profile p{};
  EXPECT_EQ(tev_qim_get_esm_net_queue_profile(0, 0, 0, 2, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(p.maxNegIdx, 7u);
  EXPECT_EQ(p.sharpedWeight, 0xFFFFu);
  EXPECT_EQ(p.weight, 0x1111u);
  EXPECT_EQ(p.step, 0x22u);
  EXPECT_EQ(p.priority, 3u);
  EXPECT_EQ(p.profileType, 1u);
  EXPECT_EQ(tev_qim_get_esm_net_queue_profile(0, 0, 0, 8, &p), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_get_esm_net_queue_profile(0, 0, 0, 2, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The RCP read-back leaves sharpedWeight as the caller had it.
  poke(reg::EsmRcpQueueProfile, 31, 0, 0x12u | 0x34u << 16 | 2u << 24 | 1u << 27 | 9u << 28);
  p.sharpedWeight = 0xCAFE;
  // Given port 0, the queue argument is used as the entry: 31 here, 32 refused.
  EXPECT_EQ(tev_qim_get_esm_rcp_queue_profile(0, 0, 0, 31, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(p.weight, 0x12u);
  EXPECT_EQ(p.step, 0x34u);
  EXPECT_EQ(p.priority, 2u);
  EXPECT_EQ(p.profileType, 1u);
  EXPECT_EQ(p.maxNegIdx, 9u);
  EXPECT_EQ(p.sharpedWeight, 0xCAFEu);
  EXPECT_EQ(tev_qim_get_esm_rcp_queue_profile(0, 0, 0, 32, &p), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  esm_sched_params s{};
  // Port 3 queue 7 is entry 3 * 8 + 7 = 31, the entry poked above, so maxNegIdx reads 9.
  EXPECT_EQ(tev_qim_esm_get_rcp_queue_sched(0, 0, 3, 7, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(s.maxNegIdx, 9u);
  EXPECT_EQ(tev_qim_esm_get_rcp_queue_sched(0, 0, 4, 0, &s), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_esm_get_cpu_queue_sched(0, 0, 4, 0, &s), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_qim_esm_get_net_queue_sched(0, 0, 5, 8, &s), ERR_ASIC_SW_INVALID_PARAM);
  kelfault::fail_nth("asic_reg_read", reg::EsmNetQueueProfile0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  s.weight = 99;
  // On a failed read the record keeps its 99, unlike the link-speed getter, which stores 0.
  EXPECT_EQ(tev_qim_esm_get_cpu_queue_sched(0, 0, 0, 0, &s), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(s.weight, 99u);
}

TEST_F(EsmQueues, ChainStopsAtTheFailingQueue) {
  esm_sched_params eight[8];
  for (u32 q = 0; q < 8; ++q) eight[q] = {100 + q, q, 0, 0, 0, 0, 0};
  for (u32 q = 0; q < 8; ++q) fill(reg::EsmNetQueueProfileN[q], 6);
  watch();
  // The write to register 2 fails, so only registers 0, 1 and 2 are written, in queue order.
  // Queues 3 to 7 keep their fill.
  kelfault::fail_nth("asic_reg_write", reg::EsmNetQueueProfile2, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_esm_schedule_queues(0, 0, 6, eight), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::written_regs(),
            (std::vector<u16>{reg::EsmNetQueueProfile0, reg::EsmNetQueueProfile1, reg::EsmNetQueueProfile2}));
  EXPECT_EQ(word(reg::EsmNetQueueProfile1, 6, 1), 101u | 1u << 16);
  for (u32 q = 2; q < 8; ++q) EXPECT_EQ(word(reg::EsmNetQueueProfileN[q], 6, 1), 0xFFFFFFFFu) << q;

  // The odd half takes the queues 4 to 7 from its own first record.
  EXPECT_EQ(tev_qim_esm_schedule_vp_queues_odd(0, 0, 6, eight), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EsmNetQueueProfile4, 6, 1), 100u);
  EXPECT_EQ(word(reg::EsmNetQueueProfile7, 6, 1), 103u | 3u << 16);
  // A full run with no fault writes queue 7 from eight[7].
  EXPECT_EQ(tev_qim_esm_schedule_queues(0, 0, 6, eight), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EsmNetQueueProfile7, 6, 1), 107u | 7u << 16);
  EXPECT_EQ(tev_qim_esm_schedule_queues(0, 0, 6, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_esm_schedule_vp_queues_even(0, 0, 6, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EsmQueues, WeightChangeAndShapedTest) {
  poke(reg::EsmNetQueueProfile3, 5, 0, word0(4, 0x777));
  poke(reg::EsmNetQueueProfile3, 5, 1, word1({10, 20, 3, 0, 0, 0, 1}));
  // Only the weight changes: step 20, priority 3 and profileType 1 are carried over.
  EXPECT_EQ(tev_qim_esm_set_queue_weight(0, 0, 5, 3, 999), ERR_ASIC_SW_OK);
  // The queue is reprogrammed from zero: its sharpedWeight is gone.
  EXPECT_EQ(word(reg::EsmNetQueueProfile3, 5, 0), word0(4, 0));
  EXPECT_EQ(word(reg::EsmNetQueueProfile3, 5, 1), word1({999, 20, 3, 0, 0, 0, 1}));

  for (u32 type = 0; type < 4; ++type) {
    // Only profileType is set in word 1 (from bit 27). Type 0 reads as not shaped, and types 1 to
    // 3 as shaped.
    poke(reg::EsmNetQueueProfile1, 9, 1, type << 27);
    u8 shaped = 9;
    EXPECT_EQ(tev_qim_esm_is_queue_shaped(0, 0, 9, 1, &shaped), ERR_ASIC_SW_OK);
    EXPECT_EQ(shaped, type != 0 ? 1u : 0u) << type;
  }
  u8 shaped = 9;
  EXPECT_EQ(tev_qim_esm_is_queue_shaped(0, 0, 9, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Queue 8 is refused, and the output keeps its 9.
  EXPECT_EQ(tev_qim_esm_is_queue_shaped(0, 0, 9, 8, &shaped), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(shaped, 9u);
}

TEST_F(EsmQueues, Limits) {
  u32 a = 0, b = 0, c = 0;
  EXPECT_EQ(tev_qim_esm_get_queue_shaper_max_params(0, &a, &b, &c), ERR_ASIC_SW_OK);
  EXPECT_EQ(a, 255u);
  EXPECT_EQ(b, 65535u);
  EXPECT_EQ(c, 65535u);
  EXPECT_EQ(tev_qim_esm_get_queue_shaper_max_params(0, &a, &b, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_esm_get_port_shaper_max_params(0, &a, &b), ERR_ASIC_SW_OK);
  EXPECT_EQ(a, 255u);
  // The VN build expects 65535 here and the others expect 8191.
  EXPECT_EQ(b, kVariant == variant::VN ? 65535u : 8191u) << "VN: all ones in its 16-bit weight field";
  EXPECT_EQ(tev_qim_esm_get_port_step_default(0, &a), ERR_ASIC_SW_OK);
  EXPECT_EQ(a, 255u);
  EXPECT_EQ(tev_qim_esm_get_port_weight_default(0, &a), ERR_ASIC_SW_OK);
  EXPECT_EQ(a, 254u);
  EXPECT_EQ(tev_qim_esm_get_port_weight_default(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The call reports 1.
  EXPECT_EQ(tev_is_sharped_weight_present(), 1u);
}

TEST_F(EsmQueues, DataPathNetworkQueuesAreRefusedWithATrace) {
  // The flag is cleared around the four calls and restored to 1 after them. The log checks below
  // still find the error trace.
  tev_platform_error_enabled = 0;
  esm_sched_params eight[8] = {};
  watch();
  // All four data-path network-queue forms refuse valid input, with no register access logged.
  EXPECT_EQ(tev_dp_esm_schedule_net_queue(0, 0, 5, 3, &kParams), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(tev_dp_esm_get_net_queue_scheduling_params(0, 0, 5, 3, eight), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(tev_dp_esm_schedule_queues(0, 0, 5, eight), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(tev_dp_esm_schedule_vp_queues_odd(0, 0, 5, eight), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  tev_platform_error_enabled = 1;
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "SDK:"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "backtrace"));
  // A bad queue or a null record gives its own status, so these checks come before the
  // unsupported-feature refusal.
  EXPECT_EQ(tev_dp_esm_schedule_net_queue(0, 0, 5, 8, &kParams), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_dp_esm_schedule_net_queue(0, 0, 5, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_esm_schedule_queues(0, 0, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace

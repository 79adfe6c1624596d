// Egress scheduler (ESM) start-up tables (maximum negative credits, wait
// times, byte adjustments, time stamps, CPU credits, rate limiters, dequeue
// enables, class-of-service pause map), the ESM and EPF clock-frequency
// adjustment, and the PBC flow-control maps and context ids of ESM ports.
#include <iterator>

#include "queueing/sched/sched_maps.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// Maximum negative credits, signed values kept as 32-bit words; entries past
// the named ones take the default.
constexpr s32 kMaxNegLimit[] = {-442368, -884736, -3538944, -7077888, -16384};
constexpr s32 kMaxNegDefault = -442368;
constexpr s32 kSharpedLimit = -16384;
// The 8-byte value of a signed word: the word in the low half, 0 above it.
constexpr u64 word_value(s32 v) { return static_cast<u32>(v); }

#define WAIT_TIME(q) fld::EsmNetQueueWaitTime##q##_waitTime##q
constexpr kel_field_ref kWaitTimes[] = {WAIT_TIME(0), WAIT_TIME(1), WAIT_TIME(2), WAIT_TIME(3),
                                        WAIT_TIME(4), WAIT_TIME(5), WAIT_TIME(6), WAIT_TIME(7)};
#undef WAIT_TIME

constexpr u32 kCpuCredits = 20;
constexpr u32 kCpuPortEntries[] = {80, 81, 82, 83};
constexpr u32 kAllQueues = 0xFF;

// Clock-frequency factors by core-clock index (250 to 1125 MHz in 125 MHz
// steps): 2^clockMult x weightMult is the clock in units of 125 MHz.
struct clock_row {
  u32 clock_mult, clock_div, weight_mult;
};
constexpr clock_row kClockRows[] = {{1, 1, 1}, {0, 1, 3}, {2, 1, 1}, {0, 1, 5},
                                    {1, 1, 3}, {0, 1, 7}, {0, 1, 8}, {0, 1, 9}};
constexpr u32 kClockMultMax = 3;

struct clock_fields {
  u16 reg;
  kel_field_ref weight_mult, clock_div, clock_mult;
};
constexpr clock_fields kEsmClock{reg::EsmClockFreqAdjust, fld::EsmClockFreqAdjust_weightMult,
                                 fld::EsmClockFreqAdjust_clockDiv, fld::EsmClockFreqAdjust_clockMult};
constexpr clock_fields kEpfClock{reg::EpfClockFreqAdjust, fld::EpfClockFreqAdjust_weightMult,
                                 fld::EpfClockFreqAdjust_clockDiv, fld::EpfClockFreqAdjust_clockMult};

// The row in a register whose weight factor is narrower: the same product
// with factors of two moved into clockMult. A row with no such form is
// refused (0x1000) and nothing is written: a weight factor of 0 would stop
// the scheduler's pacing.
tev_status program_clock(u32 asic, const clock_fields& f, u32 index) {
  if (index >= std::size(kClockRows)) return ERR_ASIC_SW_INVALID_PARAM;
  clock_row row = kClockRows[index];
  u32 weight_max = 0;
  if (tev_status st = tev::field_max(asic, f.weight_mult, &weight_max)) return st;
  while (row.weight_mult > weight_max && row.weight_mult % 2 == 0 && row.clock_mult < kClockMultMax) {
    row.weight_mult /= 2;
    ++row.clock_mult;
  }
  if (row.weight_mult > weight_max) return ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH;
  const tev::field_value fields[] = {
      {f.weight_mult, row.weight_mult}, {f.clock_div, row.clock_div}, {f.clock_mult, row.clock_mult}};
  return tev::write_from_zero(asic, f.reg, {}, fields, on_fail::or_all);
}

constexpr sched_maps::port_map kFlowControlMap{fld::EsmPbcFlowControlRMap_rMapLowerNetworkPort,
                                               fld::EsmPbcFlowControlRMap_rMapUpperNetworkPort};
constexpr u32 kFirstRcpPort = 88;
constexpr u32 kRcpPorts = 4;
constexpr u32 kRcpContextEntry = 80;

}  // namespace

extern "C" {

// ---- Start-up tables ----

// Every entry is written whatever the others returned.
tev_status tev_dp_esm_init_maxnegval(u32 asic) {
  u32 n = 0;
  if (tev_status st = tev_get_num_entries(asic, reg::EsmMaxNegVal, &n)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 e = 0; e < n; ++e) {
    const s32 limit = e < std::size(kMaxNegLimit) ? kMaxNegLimit[e] : kMaxNegDefault;
    const tev::field_value fields[] = {{fld::EsmMaxNegVal_limit, word_value(limit)},
                                       {fld::EsmMaxNegVal_sharpedLimit, word_value(kSharpedLimit)}};
    st |= tev::write_from_zero(asic, reg::EsmMaxNegVal, {.entry = e}, fields, on_fail::or_all);
  }
  return st;
}
tev_status tev_dp_esm_init_netqueuewaittime(u32 asic) {
  return tev::each(kWaitTimes, on_fail::or_all, [asic](const kel_field_ref& f) {
    return tev::field_write(asic, f, tev::kEveryEntry, u64{0});
  });
}
tev_status tev_dp_esm_init_queuebyteadjtable(u32 asic) {
  return tev::field_write(asic, fld::EsmQueueByteAdjTable_queueByteAdjust, tev::kEveryEntry, 0);
}
tev_status tev_dp_esm_init_queuetimestamp(u32 asic) {
  return tev::field_write(asic, fld::EsmQueueTimeStamp_timeStamp, tev::kEveryEntry, 0);
}
tev_status tev_dp_esm_init_esmcpucredits(u32 asic) {
  return tev::field_write(asic, fld::EsmCpuCredits_credits, tev::kEveryEntry, kCpuCredits);
}
// Rate limiting on for every port but the CPU ports.
tev_status tev_dp_esm_init_EsmPortRateLimiter(u32 asic) {
  tev_status st = tev::field_write(asic, fld::EsmPortRateLimiter_enableRateLimit, tev::kEveryEntry, 1);
  for (u32 e : kCpuPortEntries)
    st |= tev::field_write(asic, fld::EsmPortRateLimiter_enableRateLimit, {.entry = e}, 0);
  return st;
}
tev_status tev_dp_esm_init_esmdequeuecontrol(u32 asic) {
  const tev::field_value control[] = {{fld::EsmDequeueControl_queueEnable, kAllQueues},
                                      {fld::EsmDequeueControl_queuePreemptStatus, 0}};
  return tev::field_writes(asic, tev::kEveryEntry, control, on_fail::or_all);
}
// Class of service i pauses queue i only.
tev_status tev_dp_esm_init_esmcospausemap(u32 asic) {
  const tev::field_value map[] = {
      {fld::EsmCosPauseMap_cosmap0, 1u << 0}, {fld::EsmCosPauseMap_cosmap1, 1u << 1},
      {fld::EsmCosPauseMap_cosmap2, 1u << 2}, {fld::EsmCosPauseMap_cosmap3, 1u << 3},
      {fld::EsmCosPauseMap_cosmap4, 1u << 4}, {fld::EsmCosPauseMap_cosmap5, 1u << 5},
      {fld::EsmCosPauseMap_cosmap6, 1u << 6}, {fld::EsmCosPauseMap_cosmap7, 1u << 7},
  };
  return tev::write_from_zero(asic, reg::EsmCosPauseMap, tev::kEveryEntry, map, on_fail::or_all);
}

// ---- Clock-frequency adjustment ----

tev_status tev_dp_esm_init_esmclockfreqadjust(u32 asic, u32, u32 index) {
  return program_clock(asic, kEsmClock, index);
}
tev_status tev_dp_epf_init_epfclockfreqadjust(u32 asic, u32, u32, u32 index) {
  return program_clock(asic, kEpfClock, index);
}

// ---- PBC flow-control maps and context ids ----

tev_status tev_dp_esm_set_pbc_port_flowctrl_rmap(u32 asic, u32, u32 port, u32 fifo) {
  return sched_maps::port_bit(asic, kFlowControlMap, port, fifo, sched_maps::bit_op::set);
}
tev_status tev_dp_esm_reset_pbc_port_flowctrl_rmap(u32 asic, u32, u32 port, u32 fifo) {
  return sched_maps::port_bit(asic, kFlowControlMap, port, fifo, sched_maps::bit_op::flip);
}
tev_status tev_dp_esm_set_pbc_cpu_flowctrl_rmap(u32 asic, u32, u32 fifo) {
  return tev::field_write(asic, fld::EsmPbcFlowControlRMap_rMapCpuPort, {.entry = fifo}, 1);
}
tev_status tev_dp_esm_reset_pbc_cpu_flowctrl_rmap(u32 asic, u32, u32 fifo) {
  return tev::field_write(asic, fld::EsmPbcFlowControlRMap_rMapCpuPort, {.entry = fifo}, 0);
}
tev_status tev_dp_esm_set_pbc_rcp_flowctrl_rmap(u32 asic, u32, u32 rcp_port, u32 fifo) {
  return sched_maps::rcp_bit(asic, fld::EsmPbcFlowControlRMap_rMapRcpPort,
                             static_cast<u8>(rcp_port - kFirstRcpPort), fifo, sched_maps::bit_op::set);
}
tev_status tev_dp_esm_set_pbc_port_context_id(u32 asic, u32, u32 port, u32 id) {
  const bool rcp = port >= kFirstRcpPort && port < kFirstRcpPort + kRcpPorts;
  const u32 entry = rcp ? kRcpContextEntry + (port - kFirstRcpPort) : port;
  return tev::field_write(asic, fld::EsmPbcPortContextIdMap_contextId, {.entry = entry}, id);
}
tev_status tev_dp_esm_set_pbc_cpu_port_context_id(u32 asic, u32, u32 entry, u32 id) {
  return tev::field_write(asic, fld::EsmPbcPortContextIdMap_contextId, {.entry = entry}, id);
}
tev_status _tev_dp_esm_get_pbc_fifos(u32* count) {
  return tev::entry_count(0, reg::EsmPbcFlowControlRMap, count);
}

}  // extern "C"

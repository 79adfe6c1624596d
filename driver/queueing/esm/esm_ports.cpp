// Egress scheduler (ESM) ports: port profiles of network, CPU and RCP ports,
// link speeds from the data-path speed code, rate-limiter hold-out, global
// throttling, the CPU queues' credits, buffer sizes and MTUs, the capability
// record and the scheduler operations this ASIC answers without hardware work.
#include <algorithm>
#include <iterator>

#include "queueing/qim/qim_variant.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

#define ESM_PORTS_MSGS(X) X(MSG_SDK, "SDK:")
VTLOG_MESSAGES(esm_ports_msgs, ESM_PORTS_MSGS)

constexpr u32 kCpuPorts = 4;
constexpr u32 kRcpPorts = 4;
constexpr u32 kCpuPortEntry = 80;
// The getters take their entry modulo 256.
constexpr u32 kEntryModulo = 256;

// The five scheduling parameters of a port profile, in the order they are set and got.
#define SCHED_ROWS(R)                                                          \
  {                                                                            \
    TEV_RECORD_FIELD(esm_sched_params, maxNegIdx, fld::R##_maxNegIdx),         \
        TEV_RECORD_FIELD(esm_sched_params, profileType, fld::R##_profileType), \
        TEV_RECORD_FIELD(esm_sched_params, priority, fld::R##_priority),       \
        TEV_RECORD_FIELD(esm_sched_params, step, fld::R##_step),               \
        TEV_RECORD_FIELD(esm_sched_params, weight, fld::R##_weight)            \
  }
const tev::record_field kPortRows[] = SCHED_ROWS(EsmPortProfile);
const tev::record_field kRcpPortRows[] = SCHED_ROWS(EsmRcpPortProfile);
#undef SCHED_ROWS

// ESM link speed by dp_speed_code (the ingress scheduler's coding). 25G (code
// 11) has a code of its own there that the 4-bit field cannot hold: it takes
// the 40G code, the fastest the field holds, so that the port is never paced
// below its line rate (its hold-out is the 40G one too).
constexpr u32 kLinkSpeedByCode[] = {14, 15, 15, 1, 2, 1, 3, 3, 5, 10, 10, 11, 11, 12};

// Speeds in Mbit/s the wireless controller's link-speed check accepts.
constexpr u32 kWlcSpeeds[] = {0, 10, 100, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 40000};
// The link-speed field must fit the coding of the speed table.
constexpr u32 kLinkSpeedWidth = 4;

// Rate-limiter hold-out by dp_speed_code; codes not named take the default.
struct holdout_row {
  dp_speed_code code;
  u32 hold_out;
};
constexpr holdout_row kHoldOut[] = {{9, 4}, {11, 2}, {12, 2}, {13, 1}};
constexpr u32 kHoldOutDefault = 8;

// Default throttling.
constexpr esm_throttle_params kThrottleDefaults{
    1, 18, 238, {248, 242, 236, 230}, {7056000, 10584000, 14112000, 17640000}};

constexpr u8 kCreditUpdateOpcode = 2;

tev_status link_speed_read(u32 asic, const kel_field_ref& f, u32 entry, u32* link_speed) {
  if (!link_speed) return ERR_ASIC_SW_NULL_PARAM;
  u64 v = 0;
  const tev_status st = tev::field_read(asic, f, {.entry = entry}, &v);
  *link_speed = static_cast<u32>(v);
  return st;
}

// Capability words set before each query of the record's fill; the stage's
// query follows its words.
struct cap_word {
  u8 index;
  u32 value;
};
constexpr cap_word kCapStage3[] = {{6, 84},  {7, 87},  {8, 80}, {9, 83}, {10, 57},
                                   {11, 80}, {12, 83}, {13, 0}, {14, 71}};
constexpr cap_word kCapStage4[] = {{16, 0},  {17, 4},   {18, 80}, {19, 8},  {20, 84},  {21, 10}, {22, 25},
                                   {23, 40}, {24, 100}, {35, 30}, {36, 60}, {37, 120}, {38, 50}};
template <size_t N>
void put_words(esm_capability_info* info, const cap_word (&words)[N]) {
  for (const cap_word& w : words) info->word[w.index] = w.value;
}
// Byte 2 of word 34 is the one flag the record carries there.
constexpr u32 kCapFlagWord = 34;
constexpr u32 kCapFlagByte = 2;

}  // namespace

// Filled in stages, each ended by a query of ASIC 0 (the getters are the
// library's own); a failed query returns with the later words unwritten.
tev_status qim::caps::fill_esm(esm_capability_info* info, bool flag_byte) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  u32* w = info->word;
  w[0] = 58;
  if (tev_status st = asic_get_reg_num_entries(0, reg::EsmTimeWheel, &w[1])) return st;
  w[2] = 0;
  w[3] = 72;
  w[4] = 8;
  if (tev_status st = asic_get_reg_num_entries(0, reg::EsmPbcFlowControlRMap, &w[5])) return st;
  put_words(info, kCapStage3);
  if (tev_status st = asic_get_reg_num_entries(0, reg::EsmRcpPortProfile, &w[15])) return st;
  put_words(info, kCapStage4);
  u32 queue_step = 0, queue_weight = 0, queue_sharped = 0;
  if (tev_status st = tev_qim_esm_get_queue_shaper_max_params(0, &queue_step, &queue_weight, &queue_sharped))
    return st;
  w[31] = queue_step;
  w[32] = queue_weight;
  w[33] = queue_sharped;
  u32 port_step = 0, port_weight = 0, weight_default = 0, step_default = 0;
  if (tev_status st = tev_qim_esm_get_port_shaper_max_params(0, &port_step, &port_weight)) return st;
  if (tev_status st = tev_qim_esm_get_port_weight_default(0, &weight_default)) return st;
  if (tev_status st = tev_qim_esm_get_port_step_default(0, &step_default)) return st;
  w[25] = port_step;
  w[26] = port_weight;
  w[27] = weight_default;
  w[28] = step_default;
  w[29] = port_step + 1;
  w[30] = port_step;
  if (flag_byte) reinterpret_cast<u8*>(&w[kCapFlagWord])[kCapFlagByte] = 1;
  return ERR_ASIC_SW_OK;
}

extern "C" {

// ---- Port profiles ----

// Link speed, IPG, sharpedWeight and the enables keep their values.
tev_status tev_qim_esm_schedule_nw_port(u32 asic, u32, u32 port, const esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  return tev::modify(asic, reg::EsmPortProfile, {.entry = port}, params, kPortRows, on_fail::stop);
}
tev_status tev_qim_esm_schedule_cpu_port(u32 asic, u32 core, u32 cpu_port, const esm_sched_params* params) {
  if (cpu_port >= kCpuPorts) return ERR_ASIC_SW_INVALID_PARAM;
  return tev_qim_esm_schedule_nw_port(asic, core, kCpuPortEntry + cpu_port, params);
}
tev_status tev_qim_esm_get_nw_port_sched(u32 asic, u32, u32 port, esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::EsmPortProfile, {.entry = port}, params, kPortRows, on_fail::stop);
}
tev_status tev_qim_esm_get_cpu_port_sched(u32 asic, u32 core, u32 cpu_port, esm_sched_params* params) {
  if (cpu_port >= kCpuPorts) return ERR_ASIC_SW_INVALID_PARAM;
  return tev_qim_esm_get_nw_port_sched(asic, core, kCpuPortEntry + cpu_port, params);
}
tev_status tev_qim_esm_schedule_rcp_port(u32 asic, u32, u32 rcp_port, const esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  if (rcp_port >= kRcpPorts) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::modify(asic, reg::EsmRcpPortProfile, {.entry = rcp_port}, params, kRcpPortRows, on_fail::stop);
}
tev_status tev_qim_esm_get_rcp_port_sched(u32 asic, u32, u32 rcp_port, esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  if (rcp_port >= kRcpPorts) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::read_record(asic, reg::EsmRcpPortProfile, {.entry = rcp_port}, params, kRcpPortRows,
                          on_fail::stop);
}
tev_status tev_dp_esm_schedule_port(u32 asic, u32 port, const esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, reg::EsmPortProfile, {.entry = port}, params, kPortRows, on_fail::stop);
}

// ---- Speeds, rate limiter and throttling ----

tev_status tev_dp_esm_set_speed(u32 asic, u32, u32 port, u32, dp_speed_code speed) {
  if (speed >= std::size(kLinkSpeedByCode)) return ERR_ASIC_SW_PARAM;
  return tev::field_write(asic, fld::EsmPortProfile_linkSpeed, {.entry = port}, kLinkSpeedByCode[speed]);
}
tev_status tev_dp_esm_set_cpu_port_speed(u32 asic, u32 core, u32 port, u32 ignored, dp_speed_code speed) {
  return tev_dp_esm_set_speed(asic, core, port, ignored, speed);
}
// A code without a link speed still writes: 0, with 2 in the result.
tev_status tev_dp_esm_rcp_ports_set_speed(u32 asic, u32, u32 rcp_port, dp_speed_code speed) {
  const bool known = speed < std::size(kLinkSpeedByCode);
  const u32 link_speed = known ? kLinkSpeedByCode[speed] : 0;
  const tev_status st =
      tev::field_write(asic, fld::EsmRcpPortProfile_linkSpeed, {.entry = rcp_port}, link_speed);
  return known ? st : st | ERR_ASIC_SW_PARAM;
}

// The getters store the value whatever the read returned (0 when it failed).
tev_status tev_qim_get_pg_linkspeed(u32 asic, u32, u32, u32 port, u32* link_speed) {
  return link_speed_read(asic, fld::EsmPortProfile_linkSpeed, port, link_speed);
}
tev_status tev_qim_get_data_pg_linkspeed(u32 asic, u32 core, u32 port, u32* link_speed) {
  return tev_qim_get_pg_linkspeed(asic, core, 0, port % kEntryModulo, link_speed);
}
tev_status tev_qim_get_cpu_pg_linkspeed(u32 asic, u32 core, u32 cpu_port, u32* link_speed) {
  return tev_qim_get_pg_linkspeed(asic, core, 0, (kCpuPortEntry + cpu_port) % kEntryModulo, link_speed);
}
tev_status tev_qim_get_rcp_pg_linkspeed(u32 asic, u32, u32 rcp_port, u32* link_speed) {
  return link_speed_read(asic, fld::EsmRcpPortProfile_linkSpeed, rcp_port % kEntryModulo, link_speed);
}

// Checks the speed only; a link-speed field wider than the coding is a broken database.
tev_status tev_qim_esm_wlc_set_linkspeed(u32 asic, u32, u32, u32 mbps) {
  u32 width = 0;
  if (tev_status st = tev::field_width_bits(asic, fld::EsmPortProfile_linkSpeed, &width)) return st;
  TEV_CHECK(width <= kLinkSpeedWidth, esm_ports_msgs, MSG_SDK);
  return std::find(std::begin(kWlcSpeeds), std::end(kWlcSpeeds), mbps) != std::end(kWlcSpeeds)
             ? ERR_ASIC_SW_OK
             : ERR_ASIC_SW_INVALID_PARAM;
}

tev_status tev_dp_set_esm_port_rate_limiter_holdout(u32 asic, u32, u32 port, dp_speed_code speed) {
  u32 hold_out = kHoldOutDefault;
  for (const holdout_row& r : kHoldOut)
    if (r.code == speed) hold_out = r.hold_out;
  return tev::field_write(asic, fld::EsmPortRateLimiter_holdOut, {.entry = port}, hold_out);
}
tev_status tev_qim_esm_throttle_enable(u32 asic, u32, u32 port, u32 on) {
  return tev::field_write(asic, fld::EsmPortProfile_throttleEn, {.entry = port}, u32{on != 0});
}

// Every threshold is programmed whatever the earlier ones returned. The
// record holds four thresholds: a table with more entries gets four.
tev_status tev_qim_esm_throttle_set(u32 asic, u32, const esm_throttle_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  u32 thresholds = 0;
  tev_status st =
      tev::field_write(asic, fld::EsmNetSliceThrottleShareWeight_weight, {}, params->netShareWeight);
  st |= tev::field_write(asic, fld::EsmRcpSliceThrottleShareWeight_weight, {}, params->rcpShareWeight);
  st |= asic_get_reg_num_entries(asic, reg::EsmThrottleThreshold, &thresholds);
  if (st) return st;
  thresholds = std::min<u32>(thresholds, std::size(params->limit));
  for (u32 i = 0; i < thresholds; ++i) {
    st |= tev::field_write(asic, fld::EsmThrottleThreshold_limit, {.entry = i}, params->limit[i]);
    st |= tev::field_write(asic, fld::EsmThrottleThreshold_pauseRate, {.entry = i}, params->pauseRate[i]);
  }
  return st | tev::field_write(asic, fld::EsmControl_enableThrottling, {}, u32{params->enable != 0});
}
tev_status tev_qim_esm_get_throttle_param(u32, esm_throttle_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  *params = kThrottleDefaults;
  return ERR_ASIC_SW_OK;
}

// ---- CPU queues ----

tev_status tev_dp_esm_update_cpu_credits(u32 asic, u32, const esm_cpu_credit_update* update) {
  if (!update) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value command[] = {
      {fld::EsmCpuCreditUpdate_opcode, update->opcode},
      {fld::EsmCpuCreditUpdate_queueId, update->queueId},
      {fld::EsmCpuCreditUpdate_credits, update->credits},
  };
  return tev::write_from_zero(asic, reg::EsmCpuCreditUpdate, {}, command, on_fail::stop);
}
// Callers rely on this answer: a failed update is not reported.
tev_status tev_esm_cpu_credit_update(u32 asic, u32 core, u8 queue, u32 credits) {
  const esm_cpu_credit_update update{kCreditUpdateOpcode, queue, credits};
  (void)tev_dp_esm_update_cpu_credits(asic, core, &update);
  return ERR_ASIC_SW_OK;
}
tev_status tev_dp_esm_set_cpu_buffer_size(u32 asic, u32, u32 queue, u32 size) {
  return tev::field_write(asic, fld::EsmCpuBufferSize_bufferSize, {.entry = queue}, size);
}
tev_status tev_dp_esm_set_cpu_mtu_size(u32 asic, u32, u32 queue, u32 mtu) {
  return tev::field_write(asic, fld::EsmCpuMtuSize_mtu, {.entry = queue}, mtu);
}

// ---- Capability and presence ----

// This ASIC sets the record's flag byte.
TEV_REPLACEABLE tev_status tev_qim_get_esm_capability_info(esm_capability_info* info, u32, u32) {
  return qim::caps::fill_esm(info, true);
}
tev_status _tev_qim_esm_is_high_speed_nw_port(u32, u8* is_high_speed) {
  if (!is_high_speed) return ERR_ASIC_SW_NULL_PARAM;
  *is_high_speed = 0;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

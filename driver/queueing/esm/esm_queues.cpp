// Egress scheduler (ESM) queue profiles: network queues (one register per
// queue index, entry = port), the queues of port 0 (a register of their own),
// the CPU ports' queues (entries 80 to 83) and the RCP ports' queues; queue
// sets, weight change, shaped test, read-backs, limits and the data-path forms.
#include <cstddef>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

#define ESM_QUEUES_MSGS(X) X(MSG_SDK, "SDK:")
VTLOG_MESSAGES(esm_queues_msgs, ESM_QUEUES_MSGS)

constexpr u32 kQueuesPerPort = 8;
constexpr u32 kHalf = 4;
constexpr u32 kCpuPorts = 4;
constexpr u32 kRcpPorts = 4;
constexpr u32 kCpuPortEntry = 80;

// The fields of one queue-profile register. The RCP register has no sharpedWeight.
struct queue_fields {
  u16 reg;
  kel_field_ref max_neg, type, priority, step, weight, sharped;
};

// In the register of queue q every field but the spare bits carries the digit q.
#define ESM_NET_QUEUE(q)                                                                       \
  queue_fields {                                                                               \
    reg::EsmNetQueueProfile##q, fld::EsmNetQueueProfile##q##_maxNegIdx##q,                     \
        fld::EsmNetQueueProfile##q##_profileType##q, fld::EsmNetQueueProfile##q##_priority##q, \
        fld::EsmNetQueueProfile##q##_step##q, fld::EsmNetQueueProfile##q##_weight##q,          \
        fld::EsmNetQueueProfile##q##_sharpedWeight##q                                          \
  }
constexpr queue_fields kNetQueue[kQueuesPerPort] = {ESM_NET_QUEUE(0), ESM_NET_QUEUE(1), ESM_NET_QUEUE(2),
                                                    ESM_NET_QUEUE(3), ESM_NET_QUEUE(4), ESM_NET_QUEUE(5),
                                                    ESM_NET_QUEUE(6), ESM_NET_QUEUE(7)};
#undef ESM_NET_QUEUE
constexpr queue_fields kPortZero{reg::EsmPortZeroQueueProfile,
                                 fld::EsmPortZeroQueueProfile_maxNegIdx,
                                 fld::EsmPortZeroQueueProfile_profileType,
                                 fld::EsmPortZeroQueueProfile_priority,
                                 fld::EsmPortZeroQueueProfile_step,
                                 fld::EsmPortZeroQueueProfile_weight,
                                 fld::EsmPortZeroQueueProfile_sharpedWeight};
constexpr queue_fields kRcpQueue{reg::EsmRcpQueueProfile,
                                 fld::EsmRcpQueueProfile_maxNegIdx,
                                 fld::EsmRcpQueueProfile_profileType,
                                 fld::EsmRcpQueueProfile_priority,
                                 fld::EsmRcpQueueProfile_step,
                                 fld::EsmRcpQueueProfile_weight,
                                 {}};

// A queue's register and entry.
struct queue_at {
  const queue_fields* fields;
  u32 entry;
};

// The five scheduling parameters, in the order they are set and got.
struct sched_rows {
  tev::record_field rows[5];
  explicit sched_rows(const queue_fields& q)
      : rows{TEV_RECORD_FIELD(esm_sched_params, maxNegIdx, q.max_neg),
             TEV_RECORD_FIELD(esm_sched_params, profileType, q.type),
             TEV_RECORD_FIELD(esm_sched_params, priority, q.priority),
             TEV_RECORD_FIELD(esm_sched_params, step, q.step),
             TEV_RECORD_FIELD(esm_sched_params, weight, q.weight)} {}
};

tev_status program_from_zero(u32 asic, const queue_at& q, const esm_sched_params& p) {
  return tev::write_record(asic, q.fields->reg, {.entry = q.entry}, &p, sched_rows(*q.fields).rows,
                           on_fail::stop);
}
tev_status read_sched(u32 asic, const queue_at& q, esm_sched_params* p) {
  return tev::read_record(asic, q.fields->reg, {.entry = q.entry}, p, sched_rows(*q.fields).rows,
                          on_fail::stop);
}

// Network queue of a port; port 0 has the queue as its entry (the access layer
// answers a queue past its eight entries).
tev_status net_queue(u32 port, u32 queue, queue_at* out) {
  if (port == 0) {
    *out = {&kPortZero, queue};
    return ERR_ASIC_SW_OK;
  }
  if (queue >= kQueuesPerPort) return ERR_ASIC_SW_INVALID_PARAM;
  *out = {&kNetQueue[queue], port};
  return ERR_ASIC_SW_OK;
}
tev_status cpu_queue(u32 cpu_port, u32 queue, queue_at* out) {
  if (cpu_port >= kCpuPorts || queue >= kQueuesPerPort) return ERR_ASIC_SW_INVALID_PARAM;
  *out = {&kNetQueue[queue], kCpuPortEntry + cpu_port};
  return ERR_ASIC_SW_OK;
}
// RCP port r's queue q is entry 8r + q; a sum that would wrap onto another
// port's queue is refused like an entry past the table.
tev_status rcp_queue(u32 rcp_port, u32 queue, queue_at* out) {
  out->fields = &kRcpQueue;
  return tev::computed_entry(u64{rcp_port} * kQueuesPerPort + queue, &out->entry);
}

// The queue-manager layer bounds the RCP port too.
tev_status bounded_rcp_queue(u32 rcp_port, u32 queue, queue_at* out) {
  if (rcp_port >= kRcpPorts) return ERR_ASIC_SW_INVALID_PARAM;
  return rcp_queue(rcp_port, queue, out);
}

// A queue located from the caller's port and queue, then programmed from zero
// or read back; a null record is refused before the port and queue are checked.
using queue_locator = tev_status (*)(u32 port, u32 queue, queue_at* out);
tev_status program_queue(u32 asic, queue_locator where, u32 port, u32 queue, const esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  queue_at q{};
  if (tev_status st = where(port, queue, &q)) return st;
  return program_from_zero(asic, q, *params);
}
tev_status read_queue(u32 asic, queue_locator where, u32 port, u32 queue, esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  queue_at q{};
  if (tev_status st = where(port, queue, &q)) return st;
  return read_sched(asic, q, params);
}

// The read-back record with sharpedWeight, and the port-0 record.
constexpr tev::record_field profile_row(const kel_field_ref& f, size_t bytes, size_t offset) {
  return {f, static_cast<u8>(bytes), static_cast<u16>(offset)};
}
#define PROFILE_ROW(member, f) \
  profile_row(f, sizeof(esm_queue_profile::member), offsetof(esm_queue_profile, member))
#define HS_ROW(member, f) profile_row(f, sizeof(u16), offsetof(esm_hs_queue_profile, member))

tev_status read_profile(u32 asic, const queue_fields& q, u32 entry, esm_queue_profile* profile,
                        bool sharped) {
  const tev::record_field rows[] = {PROFILE_ROW(maxNegIdx, q.max_neg), PROFILE_ROW(profileType, q.type),
                                    PROFILE_ROW(priority, q.priority), PROFILE_ROW(step, q.step),
                                    PROFILE_ROW(weight, q.weight),     PROFILE_ROW(sharpedWeight, q.sharped)};
  return tev::read_record(asic, q.reg, {.entry = entry}, profile, rows, sharped ? 6 : 5, on_fail::stop);
}
const tev::record_field kHighSpeedRows[] = {HS_ROW(sharpedWeight, kPortZero.sharped),
                                            HS_ROW(maxNegIdx, kPortZero.max_neg),
                                            HS_ROW(profileType, kPortZero.type),
                                            HS_ROW(priority, kPortZero.priority),
                                            HS_ROW(step, kPortZero.step),
                                            HS_ROW(weight, kPortZero.weight)};
#undef PROFILE_ROW
#undef HS_ROW

// Runs a queue programmer over n consecutive queues from first, stopping at
// the first failure.
using queue_programmer = tev_status (*)(u32, u32, u32, u32, const esm_sched_params*);
tev_status run_queues(queue_programmer op, u32 asic, u32 core, u32 port, u32 first, const esm_sched_params* p,
                      u32 n) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  for (u32 i = 0; i < n; ++i)
    if (tev_status st = op(asic, core, port, first + i, &p[i])) return st;
  return ERR_ASIC_SW_OK;
}
// Both halves; the odd half only after the even one worked.
tev_status run_all_queues(queue_programmer op, u32 asic, u32 core, u32 port, const esm_sched_params* p) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = run_queues(op, asic, core, port, 0, p, kHalf)) return st;
  return run_queues(op, asic, core, port, kHalf, p + kHalf, kHalf);
}

// Port-profile widths the limits are checked against.
constexpr u32 kPortMaxStep = 255;
constexpr u32 kPortMaxWeight = 8191;
constexpr u32 kPortStepDefault = 255;
constexpr u32 kPortWeightDefault = 254;

tev_status width_of(u32 asic, const kel_field_ref& f) {
  u8 width = 0;
  return asic_reg_field_get_size(asic, f.reg, f.index, f.id, &width);
}

}  // namespace

extern "C" {

// ---- Network, port-0 and CPU queues ----

tev_status tev_qim_esm_schedule_net_queue(u32 asic, u32, u32 port, u32 queue,
                                          const esm_sched_params* params) {
  return program_queue(asic, net_queue, port, queue, params);
}
tev_status tev_qim_esm_get_net_queue_sched(u32 asic, u32, u8 port, u32 queue, esm_sched_params* params) {
  return read_queue(asic, net_queue, port, queue, params);
}
tev_status tev_qim_esm_schedule_vp_queues_even(u32 asic, u32 core, u32 port, const esm_sched_params* four) {
  return run_queues(tev_qim_esm_schedule_net_queue, asic, core, port, 0, four, kHalf);
}
tev_status tev_qim_esm_schedule_vp_queues_odd(u32 asic, u32 core, u32 port, const esm_sched_params* four) {
  return run_queues(tev_qim_esm_schedule_net_queue, asic, core, port, kHalf, four, kHalf);
}
tev_status tev_qim_esm_schedule_queues(u32 asic, u32 core, u32 port, const esm_sched_params* eight) {
  return run_all_queues(tev_qim_esm_schedule_net_queue, asic, core, port, eight);
}

// Reprogramming from the read-back clears the queue's sharpedWeight.
tev_status tev_qim_esm_set_queue_weight(u32 asic, u32 core, u32 port, u32 queue, u32 weight) {
  esm_sched_params p{};
  if (tev_status st = tev_qim_esm_get_net_queue_sched(asic, core, static_cast<u8>(port), queue, &p))
    return st;
  p.weight = weight;
  return tev_qim_esm_schedule_net_queue(asic, core, port, static_cast<u8>(queue), &p);
}
tev_status tev_qim_esm_is_queue_shaped(u32 asic, u32 core, u32 port, u32 queue, u8* shaped) {
  if (!shaped) return ERR_ASIC_SW_NULL_PARAM;
  esm_sched_params p{};
  if (tev_status st = tev_qim_esm_get_net_queue_sched(asic, core, static_cast<u8>(port), queue, &p))
    return st;
  *shaped = p.profileType != 0;
  return ERR_ASIC_SW_OK;
}

// Port 0 included: this read stays on the register of the queue index.
tev_status tev_qim_get_esm_net_queue_profile(u32 asic, u32, u32 port, u32 queue, esm_queue_profile* profile) {
  if (!profile) return ERR_ASIC_SW_NULL_PARAM;
  if (queue >= kQueuesPerPort) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return read_profile(asic, kNetQueue[queue], port, profile, true);
}
// Written whatever the sets returned (a refused field is written 0).
tev_status tev_qim_esm_set_high_speed_port_queue_profile(u32 asic, u32, u32, u32 queue,
                                                         const esm_hs_queue_profile* profile) {
  if (!profile) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, kPortZero.reg, {.entry = queue}, profile, kHighSpeedRows, on_fail::or_all);
}
tev_status tev_qim_esm_get_high_speed_port_queue_profile(u32 asic, u32, u32, u32 queue,
                                                         esm_hs_queue_profile* profile) {
  if (!profile) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, kPortZero.reg, {.entry = queue}, profile, kHighSpeedRows, on_fail::stop);
}

tev_status tev_qim_esm_schedule_cpu_queue(u32 asic, u32, u32 cpu_port, u32 queue,
                                          const esm_sched_params* params) {
  return program_queue(asic, cpu_queue, cpu_port, queue, params);
}
tev_status tev_qim_esm_get_cpu_queue_sched(u32 asic, u32, u32 cpu_port, u32 queue, esm_sched_params* params) {
  return read_queue(asic, cpu_queue, cpu_port, queue, params);
}

// ---- RCP queues ----

// Read-modify-write: fields the record does not carry keep their value.
tev_status tev_qim_esm_schedule_rcp_queue(u32 asic, u32, u32 rcp_port, u32 queue,
                                          const esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  queue_at q{};
  if (tev_status st = bounded_rcp_queue(rcp_port, queue, &q)) return st;
  return tev::modify(asic, kRcpQueue.reg, {.entry = q.entry}, params, sched_rows(kRcpQueue).rows,
                     on_fail::stop);
}
tev_status tev_qim_esm_get_rcp_queue_sched(u32 asic, u32, u32 rcp_port, u32 queue, esm_sched_params* params) {
  return read_queue(asic, bounded_rcp_queue, rcp_port, queue, params);
}
tev_status tev_qim_get_esm_rcp_queue_profile(u32 asic, u32, u32, u32 entry, esm_queue_profile* profile) {
  if (!profile) return ERR_ASIC_SW_NULL_PARAM;
  return read_profile(asic, kRcpQueue, entry, profile, false);
}

// ---- Limits ----

// Only the last width query's status is returned.
tev_status tev_qim_esm_get_queue_shaper_max_params(u32 asic, u32* max_step, u32* max_weight,
                                                   u32* max_sharped_weight) {
  if (!max_step || !max_weight || !max_sharped_weight) return ERR_ASIC_SW_NULL_PARAM;
  tev::field_max(asic, fld::EsmNetQueueProfile0_step0, max_step);
  tev::field_max(asic, fld::EsmNetQueueProfile0_weight0, max_weight);
  return tev::field_max(asic, fld::EsmNetQueueProfile0_sharpedWeight0, max_sharped_weight);
}
// The port limits are narrower than the port-profile fields.
TEV_REPLACEABLE tev_status tev_qim_esm_get_port_shaper_max_params(u32 asic, u32* max_step, u32* max_weight) {
  if (!max_step || !max_weight) return ERR_ASIC_SW_NULL_PARAM;
  width_of(asic, fld::EsmPortProfile_step);
  const tev_status st = width_of(asic, fld::EsmPortProfile_weight);
  *max_step = kPortMaxStep;
  *max_weight = kPortMaxWeight;
  return st;
}
TEV_REPLACEABLE tev_status tev_qim_esm_get_port_step_default(u32 asic, u32* step) {
  if (!step) return ERR_ASIC_SW_NULL_PARAM;
  *step = kPortStepDefault;
  return width_of(asic, fld::EsmPortProfile_step);
}
TEV_REPLACEABLE tev_status tev_qim_esm_get_port_weight_default(u32 asic, u32* weight) {
  if (!weight) return ERR_ASIC_SW_NULL_PARAM;
  *weight = kPortWeightDefault;
  return width_of(asic, fld::EsmPortProfile_step);
}

// ---- Data-path layer ----

// Built from zero at the entry given.
tev_status tev_dp_esm_schedule_rcp_queue(u32 asic, u32 entry, const esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  return program_from_zero(asic, {&kRcpQueue, entry}, *params);
}
tev_status tev_dp_esm_get_rcp_queue_scheduling_params(u32 asic, u32, u32 rcp_port, u32 queue,
                                                      esm_sched_params* params) {
  return read_queue(asic, rcp_queue, rcp_port, queue, params);
}

// Network queues are the queue-manager layer's: this layer refuses them.
tev_status tev_dp_esm_schedule_net_queue(u32, u32, u32, u32 queue, const esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  if (queue >= kQueuesPerPort) return ERR_ASIC_SW_INVALID_PARAM;
  tev::report_refused_call(esm_queues_msgs, MSG_SDK);
  return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
}
tev_status tev_dp_esm_get_net_queue_scheduling_params(u32, u32, u32, u32 queue, esm_sched_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  if (queue >= kQueuesPerPort) return ERR_ASIC_SW_INVALID_PARAM;
  tev::report_refused_call(esm_queues_msgs, MSG_SDK);
  return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
}
tev_status tev_dp_esm_schedule_vp_queues_even(u32 asic, u32 core, u32 port, const esm_sched_params* four) {
  return run_queues(tev_dp_esm_schedule_net_queue, asic, core, port, 0, four, kHalf);
}
tev_status tev_dp_esm_schedule_vp_queues_odd(u32 asic, u32 core, u32 port, const esm_sched_params* four) {
  return run_queues(tev_dp_esm_schedule_net_queue, asic, core, port, kHalf, four, kHalf);
}
tev_status tev_dp_esm_schedule_queues(u32 asic, u32 core, u32 port, const esm_sched_params* eight) {
  return run_all_queues(tev_dp_esm_schedule_net_queue, asic, core, port, eight);
}

}  // extern "C"

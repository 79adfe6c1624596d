// Ingress scheduler (ISM): speed codes, port profiles, port-group profiles,
// the super-port-group time wheel, frame-length adjustment, throttling,
// PBC context ids and the PBC flow-control maps.
#include <algorithm>
#include <iterator>

#include "queueing/sched/sched_maps.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

// ISM link-speed code of a speed in Mbit/s (code 13 is not used).
struct speed_code {
  u32 mbps;
  u32 code;
};
constexpr speed_code kSpeedCodes[] = {
    {0, 0},      {10, 14},    {100, 15},   {1000, 1},   {2000, 2},    {3000, 3},    {4000, 4},   {5000, 5},
    {6000, 6},   {7000, 7},   {8000, 8},   {9000, 9},   {10000, 10},  {15000, 16},  {20000, 17}, {25000, 18},
    {30000, 22}, {40000, 11}, {50000, 19}, {60000, 20}, {100000, 12}, {120000, 21},
};
// A speed the table lacks is refused.
tev_status ism_speed_code(u64 mbps, u32* code) {
  for (const speed_code& s : kSpeedCodes)
    if (s.mbps == mbps) {
      *code = s.code;
      return ERR_ASIC_SW_OK;
    }
  return ERR_ASIC_SW_INVALID_PARAM;
}

// Port speed: 2.5G ports run at the 5G code with a double weight.
constexpr u32 kSpeed2500 = 2500;
constexpr u32 kSpeed2500Code = 5000;
constexpr u32 kWeight = 20;
constexpr u32 kWeight2500 = 40;
constexpr u32 kPortProfileType = 2;
constexpr u32 kPortStep = 21;

// Maximum dequeue rate of a port group by its rate, first match from the top.
struct dequeue_rate {
  u32 above;
  u32 code;
};
constexpr dequeue_rate kDequeueRates[] = {{63000, 1}, {42000, 2}, {31000, 3}, {25000, 4}};
constexpr u32 kDequeueRateDefault = 5;

// Adjusted frame length by core clock (MHz), first row whose clock is not exceeded.
struct frame_len {
  u32 up_to_mhz;
  u32 length;
};
constexpr frame_len kAdjFrameLen[] = {{625, 114}, {666, 106}, {750, 92}, {~0u, 64}};
constexpr u32 kAdjFrameLenEntry = 4;

// Super port groups.
constexpr u32 kSpgs = 2;
constexpr u64 kMaxNegLimit = 0x00000000FFC00000;
constexpr u32 kEmptySpgMbps = 10000;
constexpr u32 kMbpsPerGbps = 1000;
constexpr u32 kSpgWeight = 100;
constexpr u32 kSpgStep = 101;
constexpr u32 kSpgIpg = 20;
constexpr u32 kPortGroupWeight = 20;

constexpr sched_maps::port_map kFlowControlMap{fld::IsmPbcFlowControlRMap_rMapLowerNetworkPort,
                                               fld::IsmPbcFlowControlRMap_rMapUpperNetworkPort};

// One super port group's list, never read past its count.
struct spg_list {
  const ism_spg_port_group* groups;
  u32 n;
  u32 speed() const { return n ? groups[0].speedGbps : 0; }
};

// Slots of the wheel: k turns of every port group, k the speed of the first
// group or its first halving that fits the wheel. Worked in 64 bits: the
// product cannot wrap round.
u32 slots_per_group(u64 speed, u64 groups, u64 wheel) {
  u64 k = 0;
  do {
    k = speed;
    speed /= 2;
  } while (k * groups > wheel);
  return static_cast<u32>(k);
}

// Consecutive turns of SPG 0 and SPG 1 in one pass.
struct turns {
  u32 a, b;
};
turns turns_of(u32 n0, u32 n1) {
  if (n0 == n1 && n0 != 0) return {1, 1};
  if (n1 == 2 * n0) return {1, 2};
  if (n0 == 2 * n1) return {2, 1};
  if (n0 == 0) return {0, 1};
  return {1, n1 == 0 ? 0u : 1u};
}

tev_status place(u32 asic, u32 slot, u32 port_group, u32 spg) {
  tev::or_writer w{asic, {.entry = slot}};
  w(fld::IsmTimeWheel_portGroup, port_group);
  w(fld::IsmTimeWheel_superPG, spg);
  w(fld::IsmTimeWheel_valid, 1);
  return w.st;
}

// Fills slots from 0: k passes, each placing every entry of both lists once,
// a entries of SPG 0 then b of SPG 1 in turn.
tev_status fill_wheel(u32 asic, const spg_list (&spg)[kSpgs], u32 k, const turns& t, u32* used) {
  tev_status st = ERR_ASIC_SW_OK;
  u32 slot = 0;
  for (u32 pass = 0; pass < k; ++pass) {
    u32 i[kSpgs] = {0, 0};
    while (i[0] < spg[0].n || i[1] < spg[1].n) {
      const u32 turn[kSpgs] = {t.a, t.b};
      for (u32 s = 0; s < kSpgs; ++s)
        for (u32 j = 0; j < turn[s] && i[s] < spg[s].n; ++j)
          st |= place(asic, slot++, spg[s].groups[i[s]++].portGroup, s);
    }
  }
  *used = slot;
  return st;
}

// Programs one super port group from its list.
tev_status program_spg(u32 asic, u32 s, const spg_list& list) {
  u64 mbps = kEmptySpgMbps;
  u32 start = 0, count = 0;
  if (list.n) {
    mbps = u64{list.n} * list.speed() * kMbpsPerGbps;
    u32 lo = list.groups[0].portGroup, hi = lo;
    for (u32 e = 1; e < list.n; ++e) {
      lo = std::min(lo, list.groups[e].portGroup);
      hi = std::max(hi, list.groups[e].portGroup);
    }
    start = lo;
    count = hi - lo + 1;
  }
  u32 code = 0;
  if (tev_status st = ism_speed_code(mbps, &code)) return st;
  const tev::field_value config[] = {
      {fld::IsmSuperPGConfig_linkSpeed, code}, {fld::IsmSuperPGConfig_weight, kSpgWeight},
      {fld::IsmSuperPGConfig_step, kSpgStep},  {fld::IsmSuperPGConfig_maxNegIdx, 0},
      {fld::IsmSuperPGConfig_ipg, kSpgIpg},    {fld::IsmSuperPGConfig_startPGNum, start},
      {fld::IsmSuperPGConfig_numPGs, count},
  };
  return tev::modify(asic, reg::IsmSuperPGConfig, {.entry = s}, config, on_fail::or_all);
}

// Port-group weights: as many entries as ASIC 0's table has, until a write fails.
tev_status program_group_weights(u32 asic) {
  u32 n = 0;
  if (asic_get_reg_num_entries(0, reg::IsmPortGroupWrrWeight, &n) != ERR_ASIC_SW_OK) return ERR_ASIC_SW_OK;
  for (u32 e = 0; e < n; ++e)
    if (tev_status st = tev::field_write(asic, fld::IsmPortGroupWrrWeight_portGroupWeight, {.entry = e},
                                         kPortGroupWeight))
      return st;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// ---- Sizes and rates ----

u32 tev_qim_ism_get_spg_size(u32) { return kSpgs; }
u32 tev_qim_ism_spg_get_portgroup_size(u32 asic, u32, u32, u32, u32) {
  u32 n = 0;
  return asic_get_reg_num_entries(asic, reg::IsmPortGroupProfile, &n) == ERR_ASIC_SW_OK ? n : 0;
}
u32 tev_qim_ism_pg_get_max_deq_rate_def(u32) { return kDequeueRateDefault; }
tev_status tev_qim_ism_pg_get_max_deq_rate(u32 rate, u32* out) {
  if (!out) return ERR_ASIC_SW_INVALID_PARAM;
  *out = kDequeueRateDefault;
  for (const dequeue_rate& r : kDequeueRates)
    if (rate > r.above) {
      *out = r.code;
      break;
    }
  return ERR_ASIC_SW_OK;
}

// ---- Port profiles ----

// A speed the table lacks programs code 0; a code wider than the field keeps
// the old link speed beside the new weight and step (0x1000 in the result).
tev_status tev_qim_ism_set_port_speed(u32 asic, u32, u32 port, u32 mbps) {
  const bool slow = mbps == kSpeed2500;
  const u32 weight = slow ? kWeight2500 : kWeight;
  u32 code = 0;
  (void)ism_speed_code(slow ? kSpeed2500Code : mbps, &code);
  const tev::field_value profile[] = {
      {fld::IsmPortProfile_profileType, kPortProfileType},
      {fld::IsmPortProfile_linkSpeed, code},
      {fld::IsmPortProfile_weight, weight},
      {fld::IsmPortProfile_sharpedWeight, weight},
      {fld::IsmPortProfile_step, kPortStep},
  };
  return tev::modify(asic, reg::IsmPortProfile, {.entry = port}, profile, on_fail::or_all);
}
tev_status tev_qim_ism_set_speed(u32 asic, u32, u32 port, u32, u32 code) {
  return tev::field_write(asic, fld::IsmPortProfile_linkSpeed, {.entry = port}, code);
}
tev_status tev_qim_ism_profile_type(u32 asic, u32, u32 port, u32 type) {
  return tev::field_write(asic, fld::IsmPortProfile_profileType, {.entry = port}, type);
}
tev_status tev_set_ism_port_profile_priority(u32 asic, u32, u32 port) {
  return tev::field_write(asic, fld::IsmPortProfile_priority, {.entry = port}, 0);
}
tev_status tev_qim_ism_throttle_ena_port(u32 asic, u32, u32 port, u32 enable) {
  return tev::field_write(asic, fld::IsmPortProfile_throttleEn, {.entry = port}, u32{enable != 0});
}

tev_status tev_qim_ism_set_portgroup_profile(u32 asic, u32, u32 group, const ism_portgroup_profile* profile) {
  if (!profile) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value fields[] = {
      {fld::IsmPortGroupProfile_numPorts, u64{profile->numPorts}},
      {fld::IsmPortGroupProfile_startPortNumber, u64{profile->startPortNumber}},
      {fld::IsmPortGroupProfile_enablePortGroup, u64{profile->enablePortGroup}},
      {fld::IsmPortGroupProfile_maxDequeueRate, u64{profile->maxDequeueRate}},
  };
  return tev::modify(asic, reg::IsmPortGroupProfile, {.entry = group}, fields, on_fail::stop);
}

// ---- Super port groups ----

// Every step is made and their statuses ORed, but for the port-group weights
// (they stop at the first failed write) and an SPG whose speed has no code
// (nothing written for it). A list with entries but no array is refused with
// the layout itself; empty lists are never read.
tev_status tev_qim_ism_spg_config(u32 asic, u32 core, const ism_spg_layout* cfg, u32 spg_count) {
  if (!cfg || spg_count != kSpgs) return ERR_ASIC_SW_INVALID_PARAM;
  spg_list spg[kSpgs];
  for (u32 s = 0; s < kSpgs; ++s) {
    spg[s] = {cfg->spg[s].groups, cfg->spg[s].count};
    if (spg[s].n && !spg[s].groups) return ERR_ASIC_SW_INVALID_PARAM;
  }
  tev_status st = tev::field_write(asic, fld::IsmMaxNegVal_limit, {}, kMaxNegLimit);
  for (u32 s = 0; s < kSpgs; ++s)
    for (u32 e = 0; e < spg[s].n; ++e)
      st |= tev::field_write(asic, fld::IsmPortGroupProfile_superPGGroup,
                             {.entry = spg[s].groups[e].portGroup}, s);

  const u32 speed = spg[0].speed() ? spg[0].speed() : spg[1].speed();
  u32 wheel = 0;
  st |= asic_get_reg_num_entries(asic, reg::IsmTimeWheel, &wheel);
  const u32 k = slots_per_group(speed, spg[0].n + spg[1].n, wheel);

  st |= tev::field_write(asic, fld::IsmControl_timeWheelChangeActive, {}, 1);
  u32 used = 0;
  st |= fill_wheel(asic, spg, k, turns_of(spg[0].n, spg[1].n), &used);
  for (u32 slot = used; slot < wheel; ++slot)
    st |= tev::field_write(asic, fld::IsmTimeWheel_valid, {.entry = slot}, 0);
  st |= tev_qim_ism_set_timewheel_size(asic, core, used);
  st |= tev::field_write(asic, fld::IsmControl_timeWheelChangeActive, {}, 0);

  for (u32 s = 0; s < kSpgs; ++s) st |= program_spg(asic, s, spg[s]);
  st |= program_group_weights(asic);
  return st | tev::field_write(asic, fld::IsmControl_superPGShaperEnable, {}, 1);
}

TEV_REPLACEABLE tev_status tev_qim_ism_spg_adj_frame_len(u32 asic, u32, u32 mhz) {
  const frame_len* row = std::find_if(std::begin(kAdjFrameLen), std::end(kAdjFrameLen),
                                      [mhz](const frame_len& r) { return mhz <= r.up_to_mhz; });
  const tev::at c{.entry = kAdjFrameLenEntry};
  return tev::field_write(asic, fld::IsmSpgAAdjFrameLen_adjFrameLen, c, row->length) |
         tev::field_write(asic, fld::IsmSpgBAdjFrameLen_adjFrameLen, c, row->length);
}

// ---- Throttling ----

tev_status tev_qim_ism_throttle_set(u32 asic, u32, const ism_throttle_config* config) {
  if (!config) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = tev::field_write(asic, fld::IsmControl_pqbMode, {}, u32{config->pqbMode != 0});
  st |= tev::field_write(asic, fld::IsmControl_enableThrottling, {}, u32{config->enableThrottling != 0});
  for (u32 i = 0; i < std::size(config->pauseRate); ++i)
    st |= tev::field_write(asic, fld::IsmThrottleThreshold_pauseRate, {.entry = i}, config->pauseRate[i]);
  return st;
}

// ---- PBC context ids and flow-control maps ----

tev_status tev_qim_set_ism_pbc_port_context_id(u32 asic, u32, u32 port, u32 id) {
  return tev::field_write(asic, fld::IsmPbcPortContextIdMap_contextId, {.entry = port}, id);
}
tev_status tev_qim_get_ism_pbc_port_context_id(u32 asic, u32, u32 port, u8* id) {
  if (!id) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::IsmPbcPortContextIdMap_contextId, {.entry = port}, id);
}
tev_status tev_qim_set_ism_pbc_port_flowctrl_rmap(u32 asic, u32, u32 port, u32 fifo) {
  return sched_maps::port_bit(asic, kFlowControlMap, port, fifo, sched_maps::bit_op::set);
}
tev_status tev_qim_reset_ism_pbc_port_flowctrl_rmap(u32 asic, u32, u32 port, u32 fifo) {
  return sched_maps::port_bit(asic, kFlowControlMap, port, fifo, sched_maps::bit_op::flip);
}
tev_status tev_qim_set_ism_pbc_rcp_flowctrl_rmap(u32 asic, u32, u32 rcp_port, u32 fifo) {
  return sched_maps::rcp_bit(asic, fld::IsmPbcFlowControlRMap_rMapRcpPort, static_cast<u8>(rcp_port), fifo,
                             sched_maps::bit_op::set);
}
tev_status tev_qim_reset_ism_pbc_rcp_flowctrl_rmap(u32 asic, u32, u32 rcp_port, u32 fifo) {
  return sched_maps::rcp_bit(asic, fld::IsmPbcFlowControlRMap_rMapRcpPort, static_cast<u8>(rcp_port), fifo,
                             sched_maps::bit_op::flip);
}
tev_status tev_qim_set_ism_pbc_cpu_flowctrl_rmap(u32 asic, u32, u32 fifo) {
  return tev::field_write(asic, fld::IsmPbcFlowControlRMap_rMapCpuPort, {.entry = fifo}, 1);
}
tev_status tev_qim_reset_ism_pbc_cpu_flowctrl_rmap(u32 asic, u32, u32 fifo) {
  return tev::field_write(asic, fld::IsmPbcFlowControlRMap_rMapCpuPort, {.entry = fifo}, 0);
}
// The state is 0 when the read failed.
tev_status tev_qim_get_port_ism_fctrl_state(u32 asic, u32, u32 port, u16* state) {
  if (!state) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_or_zero(asic, fld::IsmPqbFlowControl_PqbFlowControl, {.entry = port}, state);
}

}  // extern "C"

// Time wheels of the three wheel schedulers (egress ESM, ingress ISM, the
// packet buffer's egress scheduler PES), the ESM's enable and wheel read-back,
// and the ESM port-group profiles with the fixed CPU and RCP groups.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// Programs the time wheels of three schedulers, where each slot entry holds a valid bit and a port
// group, and reads back the ESM's control fields together with one wheel slot. The ESM enable and
// the wheel-change flag share the control register. tev_qim_esm_enable writes them as opposites in
// one call, while the tev_dp_ setters write each field alone. ESM port-group profiles all go
// through set_group_profile, a read-modify-write of four fields of one group's entry. The CPU and
// RCP groups get fixed profiles from the constants here, and the count getters report how many
// slots a wheel register holds.
#define SCHED_WHEELS_MSGS(X) X(MSG_SDK, "SDK:")
VTLOG_MESSAGES(sched_wheels_msgs, SCHED_WHEELS_MSGS)

constexpr u32 kCpuGroup = 58;
// The CPU group (58) and this RCP group (57) are the entries the fixed profiles below are written
// to, and each profile's start_port equals its own group number.
constexpr u32 kRcpGroup = 57;

// A fixed port-group profile.
struct group_profile {
  u32 num_ports;
  u32 start_port;
  u8 enable;
  u32 max_dequeue_rate;
};
// Field order is num_ports, start_port, enable, max_dequeue_rate. The CPU group gets 4 ports from
// port 58, enabled, rate 4; the RCP group gets 4 ports from port 57, enabled, rate 1.
constexpr group_profile kCpuProfile{4, 58, 1, 4};
constexpr group_profile kRcpProfile{4, 57, 1, 1};

// The four fields a port-group profile carries; the group's other bits stay.
tev_status set_group_profile(u32 asic, u32 group, const group_profile& p, on_fail policy) {
  const tev::field_value fields[] = {
      {fld::EsmPortGroupProfile_numPorts, p.num_ports},
      {fld::EsmPortGroupProfile_startPortNumber, p.start_port},
      {fld::EsmPortGroupProfile_enablePortGroup, p.enable},
      {fld::EsmPortGroupProfile_maxDequeueRate, p.max_dequeue_rate},
  };
  // modify reads the group's entry, changes only these four fields and writes it back. How a
  // refused field is handled is left to the caller's policy: or_all still writes the entry, as the
  // network-group setter notes.
  return tev::modify(asic, reg::EsmPortGroupProfile, {.entry = group}, fields, policy);
}

}  // namespace

extern "C" {

// ---- ESM control and wheel ----

// Turning the scheduler on ends a wheel change; turning it off starts one.
tev_status tev_qim_esm_enable(u32 asic, u32, u32 on) {
  // With on 1 the pair is enable 1 and change-active 0; with on 0 it is enable 0 and change-active
  // 1.
  const tev::field_value control[] = {
      {fld::EsmControl_esmEnable, static_cast<u8>(on)},
      {fld::EsmControl_timeWheelChangeActive, static_cast<u8>(on ^ 1)},
  };
  return tev::field_writes(asic, {}, control, on_fail::or_all);
}
tev_status tev_dp_esm_start_stop(u32 asic, u32, u8 on) {
  // Unlike tev_qim_esm_enable, these setters write one control field each and leave the
  // wheel-change flag and the size as they are.
  return tev::field_write(asic, fld::EsmControl_esmEnable, {}, on);
}
tev_status tev_dp_esm_enable_timewheel_change(u32 asic, u32, u32, u8 on) {
  return tev::field_write(asic, fld::EsmControl_timeWheelChangeActive, {}, on);
}
tev_status tev_dp_esm_set_timewheel_size(u32 asic, u32, u32, u32 size) {
  return tev::field_write(asic, fld::EsmControl_timeWheelSize, {}, size);
}
tev_status tev_dp_esm_set_timewheel_valid(u32 asic, u32, u32, u32 slot, u8 valid) {
  // Valid and port group are separate fields of the same slot entry, so each setter changes only
  // its own field of that slot.
  return tev::field_write(asic, fld::EsmTimeWheel_valid, {.entry = slot}, valid);
}
tev_status tev_dp_esm_set_timewheel_entry(u32 asic, u32, u32, u32 slot, u32 port_group) {
  return tev::field_write(asic, fld::EsmTimeWheel_portGroup, {.entry = slot}, port_group);
}

tev_status tev_qim_get_esm_timewheel(u32 asic, u32, u32, u32 slot, esm_timewheel_state* state) {
  // A null state is refused before any register is read.
  if (!state) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::EsmControl, reg::EsmTimeWheel> img;
  // The image names both registers, and the same buffer holds the control entry first and the
  // wheel slot after.
  tev_status st = tev::reg_read(asic, reg::EsmControl, {}, img.w);
  // The three control fields are decoded from that one read and their statuses are ORed, so all
  // three are attempted before a failure returns.
  st |= tev::field_get(asic, fld::EsmControl_timeWheelChangeActive, img.w, &state->changeActive);
  st |= tev::field_get(asic, fld::EsmControl_esmEnable, img.w, &state->esmEnable);
  st |= tev::field_get(asic, fld::EsmControl_timeWheelSize, img.w, &state->size);
  if (st) return st;
  u32 slots = 0;
  // The bound is the register's entry count at run time, not a constant, and a failed count query
  // returns its own status.
  if (tev_status q = asic_get_reg_num_entries(asic, reg::EsmTimeWheel, &slots)) return q;
  // When the slot is refused, state already holds the three control fields but not valid or
  // portGroup. For example, with 64 slots, slot 64 is refused.
  if (slot >= slots) {
    tev::report_refused_call(sched_wheels_msgs, MSG_SDK);
    return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  }
  if (tev_status rd = tev::reg_read(asic, reg::EsmTimeWheel, {.entry = slot}, img.w)) return rd;
  // Both slot fields are decoded from the one slot read and their statuses are ORed.
  return tev::field_get(asic, fld::EsmTimeWheel_valid, img.w, &state->valid) |
         tev::field_get(asic, fld::EsmTimeWheel_portGroup, img.w, &state->portGroup);
}

tev_status _tev_esm_get_timewheel_entries(u32 asic, u32* count) {
  // Counts the wheel slots of the given asic; the variant below always asks asic 0.
  return tev::entry_count(asic, reg::EsmTimeWheel, count);
}
tev_status _tev_dp_esm_get_timewheel_size(u32* count) {
  return tev::entry_count(0, reg::EsmTimeWheel, count);
}

// ---- ISM wheel ----

tev_status tev_qim_ism_set_timewheel_size(u32 asic, u32, u32 size) {
  return tev::field_write(asic, fld::IsmControl_timeWheelSize, {}, size);
}
// The slot is built from zero: a valid slot of the group, super port group 0.
tev_status tev_qim_ism_set_timewheel_entry(u32 asic, u32, u32 slot, u32 port_group) {
  // Only these two fields are given, so write_from_zero leaves every other field of the slot at
  // zero; that is where super port group 0 comes from.
  const tev::field_value entry[] = {{fld::IsmTimeWheel_valid, u8{1}},
                                    {fld::IsmTimeWheel_portGroup, port_group}};
  return tev::write_from_zero(asic, reg::IsmTimeWheel, {.entry = slot}, entry, on_fail::stop);
}

// ---- PBC egress-scheduler wheel ----

tev_status tev_dp_pbc_set_timewheel_size(u32 asic, u32, u32, u32 size) {
  return tev::field_write(asic, fld::PbcPesControl_timeWheelSize, {}, size);
}
tev_status tev_dp_pbc_enable_timewheel_change(u32 asic, u32, u32, u8 on) {
  return tev::field_write(asic, fld::PbcPesControl_timeWheelChangeActive, {}, on);
}
tev_status tev_dp_pbc_set_timewheel_valid(u32 asic, u32, u32, u32 slot, u8 valid) {
  return tev::field_write(asic, fld::PbcPesTimeWheel_valid, {.entry = slot}, valid);
}
tev_status tev_dp_pbc_set_timewheel_entry(u32 asic, u32, u32, u32 slot, u32 port_group) {
  return tev::field_write(asic, fld::PbcPesTimeWheel_portGroup, {.entry = slot}, port_group);
}
tev_status _tev_dp_pbc_get_timewheel_size(u32* count) {
  // Like the ESM size getter, this counts the slots of asic 0 only.
  return tev::entry_count(0, reg::PbcPesTimeWheel, count);
}

// ---- ESM port groups ----

tev_status tev_dp_esm_enable_portgroup(u32 asic, u32, u32, u32 group, u8 on) {
  return tev::field_write(asic, fld::EsmPortGroupProfile_enablePortGroup, {.entry = group}, on);
}
// The entry is written even when a field was refused (that field keeps what was read).
tev_status tev_dp_esm_set_nw_portgroup_profile(u32 asic, u32, u32 group,
                                               const esm_port_group_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  // The caller's fields are copied into a group_profile so that the network, CPU and RCP paths
  // share set_group_profile.
  const group_profile p{params->numPorts, params->startPortNumber, params->enablePortGroup,
                        params->maxDequeueRate};
  return set_group_profile(asic, group, p, on_fail::or_all);
}
tev_status tev_dp_esm_set_cpu_portgroup_profile(u32 asic) {
  // Takes no argument but the asic, because the group and every profile value are fixed.
  return set_group_profile(asic, kCpuGroup, kCpuProfile, on_fail::or_all);
}
// A database without the profile block has nothing to program.
tev_status tev_dp_esm_set_rcp_portgroup_profile(u32 asic, u32, u32, u32) {
  u16 tlas = 0;
  // The instance count from asic_get_tla_num_inst tells whether the profile block exists, and a
  // failed query returns its status.
  if (tev_status st = asic_get_tla_num_inst(asic, reg::EsmPortGroupProfile, &tlas)) return st;
  if (tlas == 0) return ERR_ASIC_SW_OK;
  // Uses on_fail::stop here, where the CPU profile uses or_all.
  return set_group_profile(asic, kRcpGroup, kRcpProfile, on_fail::stop);
}
tev_status tev_dp_esm_set_port_data_spec(u32 asic, u32, u32, u32 group, u8 on) {
  return tev::field_write(asic, fld::EsmPortGroupProfile_enableDataSpeculation, {.entry = group}, on);
}
tev_status tev_dp_esm_set_cpu_port_data_spec(u32 asic, u32 core, u32 group, u8 on) {
  // The CPU and RCP variants pass 0 for the unnamed third argument and otherwise reach the same
  // per-group field as the network version.
  return tev_dp_esm_set_port_data_spec(asic, core, 0, group, on);
}
tev_status tev_dp_esm_set_rcp_port_data_spec(u32 asic, u32 core, u32 group, u8 on) {
  return tev_dp_esm_set_port_data_spec(asic, core, 0, group, on);
}
tev_status tev_dp_esm_set_spec_max_rate(u32 asic, u32, u32 group, u8 rate) {
  return tev::field_write(asic, fld::EsmPortGroupProfile_maxDequeueRate, {.entry = group}, rate);
}
tev_status tev_dp_esm_rcp_set_spec_max_rate(u32 asic, u32 core, u32 group, u8 rate) {
  // Forwards unchanged, so the RCP group has no rate path of its own.
  return tev_dp_esm_set_spec_max_rate(asic, core, group, rate);
}

}  // extern "C"

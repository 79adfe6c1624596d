// Vendor lane operations: a port-level lane (profile, ASIC, core, lane,
// interface) mapped onto its quad and quad lane, then one kit operation on it.
// Those that change the lane's state run under the ASIC's SerDes lock; the
// read-only, PRBS, dump and register operations take no lock.
#include <stdio.h>

#include <cstring>

#include "rudiru_vendor.h"
#include "sd_kit.h"

namespace {

#define OPS_MSGS(X)                                                                        \
  X(MSG_RETUNE_FAILED, "ETP-SERDES: Lane Rx retuning failed %d, %d, %d, %d")               \
  X(MSG_SQUELCH_FAILED, "ETP-SERDES: Lane Tx squelching failed %d, %d, %d, %d")            \
  X(MSG_SHOW_INFO, "dev serdes show info asic_num %d quad_id %d quad_lane %d filename %s") \
  X(MSG_BAD_PRBS, "Invalid PRBS mode %d")                                                  \
  X(MSG_PRBS, "dev serdes vendor %s prbs: mode %d lane %d")                                \
  X(MSG_SHOW_PRBS, "dev serdes vendor show prbs counters on lane %d")                      \
  X(MSG_CLEAR_PRBS, "dev serdes vendor clear prbs counters on lane %d")                    \
  X(MSG_SIF_READ_FAILED, "Unable to Read SIF serdes Register: Reg=%x, lane=%d")            \
  X(MSG_SIF_WRITE_FAILED, "Unable to Write SIF serdes Register: Reg=%x, lane=%d")          \
  X(MSG_UNMAPPED, "Error:vendor lane operation: no quad for lane %d of interface %d on profile %d")
VTLOG_MESSAGES(ops_msgs, OPS_MSGS)

// Tuning status of a lane whose status could not be read.
constexpr u32 kNotTuned = 5;
constexpr u8 kNone = 255;

// A port-level lane on its quad.
struct vendor_lane {
  u32 kind = ETP_ID_INVALID;
  u8 quad = kNone, quad_lane = kNone, pll = kNone;
};

// Maps a lane of an interface; quad starts at `first_quad` and stays there
// when the mapping leaves it. False (traced) for a lane the profile gives no
// quad lane: it would address whatever quad the leftover numbers name.
bool map_lane(u32 profile, u32 intf, u32 asic, u32 core, u32 lane, u8 first_quad, vendor_lane& out) {
  out.quad = first_quad;
  get_vendor_lane_params(profile, intf, static_cast<u8>(asic), core, static_cast<u16>(lane), &out.kind,
                         &out.quad, &out.quad_lane, &out.pll);
  if (out.quad != kNone && out.quad_lane != kNone) return true;
  sd::trace(sd::error, ops_msgs, MSG_UNMAPPED, lane, intf, profile);
  return false;
}

// Runs op on the mapped lane under the ASIC's lock; false, nothing run, for
// an unmapped lane or a refused ASIC.
template <typename Op>
bool locked(u32 profile, u32 intf, u32 asic, u32 core, u32 lane, u8 first_quad, Op op) {
  vendor_lane l;
  if (!map_lane(profile, intf, asic, core, lane, first_quad, l) || !sd::asic_lock(asic)) return false;
  op(l);
  sd::asic_unlock(asic);
  return true;
}

// A retune or squelch: 7 after its message when the kit failed.
u32 lane_status(u32 st, unsigned failed, u32 asic, u32 core, u32 lane) {
  if (st == 0) return DEV_PORT_OK;
  sd::trace(sd::error, ops_msgs, failed, st, asic, core, lane);
  return DEV_PORT_DRIVER_FAILED;
}

// SI values exist for NIF, OCI and SLI lanes only.
bool has_si(u32 intf) { return intf == DEV_SERDES_NIF || intf == DEV_SERDES_OCI || intf == DEV_SERDES_SLI; }

// What the dump of a lane shows, by interface: on the profiles of the set,
// the lane's quad of the kind, after the suffix; on the others quad 0 of NIF.
struct display_row {
  u32 intf;
  u32 profiles;
  const char* suffix;
  u32 kind;
  bool reversed;  // the traced quad lane counts down inside the quad
};
constexpr display_row kDisplays[] = {
    {DEV_SERDES_NIF, 0xc300, "-asic%d-quad%d", ETP_ID_NIF, true},       // 8, 9, 14, 15
    {DEV_SERDES_SIF, 0x4100, "-asic%d-quad%d-sif", ETP_ID_SIF, false},  // 8, 14
};
// Longest suffix: two 10-digit numbers.
constexpr size_t kSuffixRoom = 40;

// PRBS mode -> kit pattern.
struct prbs_row {
  u32 mode, pattern;
};
constexpr prbs_row kPrbsModes[] = {{0, 0}, {2, 4}, {4, 5}, {8, 1}, {10, 3}};
const prbs_row* prbs_mode(u32 mode) {
  for (const prbs_row& r : kPrbsModes)
    if (r.mode == mode) return &r;
  return nullptr;
}

// A lane register inside the lane's quad.
etp_module_handle* quad_of(const vendor_lane& l, u32 asic, u32 core) {
  return norvane_rudiru_get_module_handle(l.kind, RUDIRU_MOD_QUAD, l.quad, asic, core);
}
constexpr u32 reg_address(const vendor_lane& l, u32 offset) { return offset + 0x400u * l.quad_lane; }

// A SIF register's lane (quad x 4 + lane in quad) mapped with core 0; false
// for a lane in quad above 3 or a SIF quad other than 1 and 2.
bool sif_lane(u32 profile, u32 intf, u32 asic, u32 quad_lane, u32 sif_quad, vendor_lane& l, u32& lane) {
  if (quad_lane > 3 || sif_quad < 1 || sif_quad > 2) return false;
  lane = sif_quad * 4 + quad_lane;
  return map_lane(profile, intf, asic, 0, lane, kNone, l);
}

}  // namespace

extern "C" {

u32 dev_serdes_vendor_lane_tune_status_ext(u32 profile, u32 asic, u32 core, u32 lane, u32 intf) {
  u32 state = kNotTuned;
  locked(profile, intf, asic, core, lane, 0, [&](const vendor_lane& l) {
    state = norvane_rudiru_serdes_get_rx_sts_tune_status(asic, core, l.quad, l.quad_lane, 0, l.kind);
  });
  return state;
}

u32 dev_serdes_vendor_lane_retune(u32 profile, u32 asic, u32 core, u32 lane, u32 intf) {
  u32 st = 0;
  if (!locked(profile, intf, asic, core, lane, 0, [&](const vendor_lane& l) {
        st = norvane_rudiru_serdes_lane_retune(asic, core, l.quad, l.quad_lane, l.kind);
      }))
    return DEV_PORT_BAD_ARGUMENT;
  return lane_status(st, MSG_RETUNE_FAILED, asic, core, lane);
}

u32 dev_serdes_vendor_lane_tx_squelch(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, u32 enable) {
  u32 st = 0;
  if (!locked(profile, intf, asic, core, lane, 0, [&](const vendor_lane& l) {
        st = norvane_rudiru_serdes_lane_tx_squelch(asic, core, l.quad, l.quad_lane, l.kind, enable);
      }))
    return DEV_PORT_BAD_ARGUMENT;
  return lane_status(st, MSG_SQUELCH_FAILED, asic, core, lane);
}

u32 dev_serdes_vendor_lane_tune_ext(void) { return 0; }

u32 dev_serdes_vendor_get_serdes_si_values(u32 profile, u32 asic, u32 core, u32 lane, u32 intf,
                                           rudiru_si_param_rec* rec) {
  if (!has_si(intf)) return DEV_PORT_OK;
  vendor_lane l;
  if (!map_lane(profile, intf, asic, core, lane, kNone, l)) return DEV_PORT_BAD_ARGUMENT;
  norvane_rudiru_serdes_lane_display(asic, core, l.quad, l.quad_lane, l.kind, rec);
  return DEV_PORT_OK;
}

u32 dev_serdes_vendor_set_serdes_si_values(u32 profile, u32 asic, u32 core, u32 lane, u32 intf,
                                           u32 port_speed, dev_port_si_params* si) {
  if (!has_si(intf)) return DEV_PORT_OK;
  const u32 speed = static_cast<u32>(get_vendor_speed_params(port_speed));
  const bool done = locked(profile, intf, asic, core, lane, kNone, [&](const vendor_lane& l) {
    norvane_rudiru_serdes_lane_update(asic, core, l.quad, l.quad_lane, l.kind, speed, si);
  });
  return done ? DEV_PORT_OK : DEV_PORT_BAD_ARGUMENT;
}

u32 dev_serdes_vendor_show_serdes_info(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, char* name) {
  const u32 quad = lane / 4;
  for (const display_row& r : kDisplays) {
    if (r.intf != intf) continue;
    if (!sd::in_set(profile, r.profiles))
      return norvane_rudiru_serdes_lane_show(asic, core, 0, ETP_ID_NIF, name);
    if (name) {
      char suffix[kSuffixRoom];
      snprintf(suffix, sizeof suffix, r.suffix, static_cast<int>(asic), static_cast<int>(quad));
      dp::append_once(name, suffix);
      sd::trace(sd::notice, ops_msgs, MSG_SHOW_INFO, asic, quad, r.reversed ? 3 - lane % 4 : lane % 4, name);
    }
    return norvane_rudiru_serdes_lane_show(asic, core, quad, r.kind, name);
  }
  return DEV_PORT_OK;
}

u32 dev_serdes_vendor_start_prbs(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, u32 mode, u32 start) {
  const prbs_row* p = prbs_mode(mode);
  if (!p) {
    sd::trace(sd::error, ops_msgs, MSG_BAD_PRBS, mode);
    return DEV_PORT_BAD_ARGUMENT;
  }
  vendor_lane l;
  if (!map_lane(profile, intf, asic, core, lane, kNone, l)) return DEV_PORT_BAD_ARGUMENT;
  sd::trace(sd::info, ops_msgs, MSG_PRBS, start ? "start" : "stop", p->pattern, l.quad_lane);
  return norvane_rudiru_serdes_lane_start_prbs(asic, l.quad, l.quad_lane, l.kind, p->pattern, start);
}

u32 dev_serdes_vendor_show_prbs_counters(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, u32* errors) {
  vendor_lane l;
  if (!map_lane(profile, intf, asic, core, lane, kNone, l)) return DEV_PORT_BAD_ARGUMENT;
  sd::trace(sd::info, ops_msgs, MSG_SHOW_PRBS, l.quad_lane);
  return norvane_rudiru_serdes_lane_show_counters_prbs(asic, l.quad, l.quad_lane, l.kind, errors);
}

u32 dev_serdes_vendor_clear_prbs_counters(u32 profile, u32 asic, u32 core, u32 lane, u32 intf) {
  vendor_lane l;
  if (!map_lane(profile, intf, asic, core, lane, kNone, l)) return DEV_PORT_BAD_ARGUMENT;
  sd::trace(sd::info, ops_msgs, MSG_CLEAR_PRBS, l.quad_lane);
  return norvane_rudiru_serdes_lane_clear_counters_prbs(asic, l.quad, l.quad_lane, l.kind);
}

// A lane that maps to no quad, or an access the quad's microcontroller did
// not perform, answers 2 as the SIF lane accessors do.
u32 rudiru_read_reg(u32 profile, u32 intf, u32 asic, u32 core, u16 lane, u32 offset, u32* value) {
  vendor_lane l;
  if (!value || !map_lane(profile, intf, asic, core, lane, kNone, l)) return DEV_PORT_BAD_ARGUMENT;
  const u32 st = etp_quad_read_serdes_reg(quad_of(l, asic, core), reg_address(l, offset), value);
  return st == 0 ? DEV_PORT_OK : DEV_PORT_BAD_ARGUMENT;
}

u32 rudiru_write_reg(u32 profile, u32 intf, u32 asic, u32 core, u16 lane, u32 offset, u32 value) {
  vendor_lane l;
  if (!map_lane(profile, intf, asic, core, lane, kNone, l)) return DEV_PORT_BAD_ARGUMENT;
  const u32 st = etp_quad_write_serdes_reg(quad_of(l, asic, core), reg_address(l, offset), value);
  return st == 0 ? DEV_PORT_OK : DEV_PORT_BAD_ARGUMENT;
}

u32 rudiru_sif_read_reg(u32 profile, u32 intf, u32 asic, u32 quad_lane, u32 sif_quad, u32 offset,
                        u32* value) {
  vendor_lane l;
  u32 lane = 0;
  if (!value || !sif_lane(profile, intf, asic, quad_lane, sif_quad, l, lane)) return DEV_PORT_BAD_ARGUMENT;
  const u32 address = reg_address(l, offset);
  if (etp_quad_read_serdes_reg(quad_of(l, asic, 0), address, value) == 0) return DEV_PORT_OK;
  sd::trace(sd::error, ops_msgs, MSG_SIF_READ_FAILED, address, lane);
  return DEV_PORT_BAD_ARGUMENT;
}

u32 rudiru_sif_write_reg(u32 profile, u32 intf, u32 asic, u32 quad_lane, u32 sif_quad, u32 offset,
                         u32 value) {
  vendor_lane l;
  u32 lane = 0;
  if (!sif_lane(profile, intf, asic, quad_lane, sif_quad, l, lane)) return DEV_PORT_BAD_ARGUMENT;
  const u32 address = reg_address(l, offset);
  if (etp_quad_write_serdes_reg(quad_of(l, asic, 0), address, value) == 0) return DEV_PORT_OK;
  sd::trace(sd::error, ops_msgs, MSG_SIF_WRITE_FAILED, address, lane);
  return DEV_PORT_BAD_ARGUMENT;
}

}  // extern "C"

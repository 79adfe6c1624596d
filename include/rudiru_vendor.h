// The VK port-object library's vendor lane operations: what the port objects,
// the host and the SerDes debug tool do to one SerDes lane after bring-up,
// addressed by a port-level lane (profile, ASIC, core, lane, interface
// number `dev_serdes_intf`). Every name here is an export of libserdes_VK.
#pragma once
#include "rudiru_serdes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Under the ASIC's SerDes lock. The tuning status is that of
// norvane_rudiru_serdes_get_rx_sts_tune_status (0 tuned); retune and squelch
// answer 0 or 7; an ASIC of 6 or more, or a lane the profile gives no quad
// lane, is refused (tuning status 5, else 2) without touching the lock.
u32 dev_serdes_vendor_lane_tune_status_ext(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);
u32 dev_serdes_vendor_lane_retune(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);
// enable 0 silences the transmitter, 1 enables it.
u32 dev_serdes_vendor_lane_tx_squelch(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, u32 enable);
u32 dev_serdes_vendor_lane_tune_ext(void);

// SI values of NIF, OCI and SLI lanes (other interfaces: 0, nothing done).
// Set applies the record to the running lane at the port speed, under the lock.
u32 dev_serdes_vendor_get_serdes_si_values(u32 profile, u32 asic, u32 core, u32 lane, u32 intf,
                                           rudiru_si_param_rec* rec);
u32 dev_serdes_vendor_set_serdes_si_values(u32 profile, u32 asic, u32 core, u32 lane, u32 intf,
                                           u32 port_speed, dev_port_si_params* si);

// Register dump of the lane's quad into the named file (interface 0 NIF or 1
// SIF; others answer 0). On some profiles "-asic<n>-quad<q>" (NIF) or
// "-asic<n>-quad<q>-sif" (SIF) is first appended to the name in the caller's
// buffer, which must have room for it.
u32 dev_serdes_vendor_show_serdes_info(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, char* name);

// PRBS generator and checker: modes 0, 2, 4, 8 and 10 (else 2); the kit's status.
u32 dev_serdes_vendor_start_prbs(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, u32 mode, u32 start);
u32 dev_serdes_vendor_show_prbs_counters(u32 profile, u32 asic, u32 core, u32 lane, u32 intf, u32* errors);
u32 dev_serdes_vendor_clear_prbs_counters(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);

// A lane register (offset + 0x400 x quad lane in the quad): always 0, the
// access status is not answered.
u32 rudiru_read_reg(u32 profile, u32 intf, u32 asic, u32 core, u16 lane, u32 offset, u32* value);
u32 rudiru_write_reg(u32 profile, u32 intf, u32 asic, u32 core, u16 lane, u32 offset, u32 value);
// A register of lane 0..3 of SIF quad 1 or 2 (core 0): 0, or 2 for arguments
// out of range or a failed access.
u32 rudiru_sif_read_reg(u32 profile, u32 intf, u32 asic, u32 quad_lane, u32 sif_quad, u32 offset, u32* value);
u32 rudiru_sif_write_reg(u32 profile, u32 intf, u32 asic, u32 quad_lane, u32 sif_quad, u32 offset, u32 value);

#ifdef __cplusplus
}
#endif

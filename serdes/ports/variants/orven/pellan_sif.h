// The stack-interface SerDes of libserdes_ORVEN and the diagnostics of the
// pellan SerDes: PRBS on a NIF lane, SerDes-internal register access, SI
// read-back and register dumps into a file.
#pragma once
#include "pellan.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// SIF SerDes bring-up and hard reset
extern const pellan_si_entry orven_sif_10Gb_si_tbl[4];

u32 dev_sif_serdes_vendor_init(u32 serdes_profile, u32 asic);

// ---------------------------------------------------------------------------
// PRBS of a NIF lane
u32 dev_serdes_vendor_start_prbs(u32 serdes_profile, u32 asic, u32 core, u32 serdes, u32 unused, u32 mode,
                                 u32 enable);
u32 dev_serdes_vendor_show_prbs_counters(u32 serdes_profile, u32 asic, u32 core, u32 serdes, u32 unused,
                                         u32* result);
u32 dev_serdes_vendor_clear_prbs_counters(u32 serdes_profile, u32 asic, u32 core, u32 serdes);
u32 pellan_orven_prbs_clock_set(u32 asic, u32 core, u32 quad, u32 lane, u32 tx, u32 value, u32 mask);

// ---------------------------------------------------------------------------
// Register access, SI read-back and dumps
u32 dev_serdes_pellan_nif_read_reg(u32 serdes_profile, u32 asic, u32 core, u32 serdes, u32 reg, u32* result);
u32 dev_serdes_pellan_nif_write_reg(u32 serdes_profile, u32 asic, u32 core, u32 serdes, u32 reg, u32 value);
u32 dev_serdes_pellan_sif_read_reg(u32 serdes_profile, u32 asic, u32 lane, u32 stack_port, u32 reg,
                                   u32* result);
u32 dev_serdes_pellan_sif_write_reg(u32 serdes_profile, u32 asic, u32 lane, u32 stack_port, u32 reg,
                                    u32 value);
u32 dev_serdes_orven_vendor_get_serdes_si_values(u32 serdes_profile, u32 asic, u32 core, u32 serdes,
                                                 u32 unused, u32* output);
u32 dev_serdes_pellan_sif_show_serdes_si_values(u32 serdes_profile, u32 asic, u32 stack_port, u32* output);
u32 dev_serdes_pellan_nif_show_serdes_info(u32 serdes_profile, u32 asic, u32 core, u32 serdes,
                                           char* file_name);
u32 dev_serdes_pellan_sif_show_serdes_info(u32 serdes_profile, u32 asic, u32 core, u32 stack_port,
                                           char* file_name);

#ifdef __cplusplus
}

namespace pellan {
constexpr u32 kLanesPerQuad = 4;
constexpr u32 kSifQuads = 2;
constexpr u32 kNifLanes = 10;  // NIF SerDes indexes 0 to 9
}  // namespace pellan
#endif

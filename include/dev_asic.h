// ASIC-level operations of the VK port-object library (libserdes_VK): the
// host's ASIC record and the ASIC-wide SerDes, clock, LED and temperature
// operations. Every name here is an export of libserdes_VK.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// The host's description of one ASIC for its bring-up (read only here).
typedef struct dev_asic_cfg {
  u32 asic;                // word 0: ASIC number
  u32 word1;               // not used here
  const u32* profile;      // word 2: the SerDes profile code; null reads as profile 0
  u32 word3;               // not used here
  u32 tx_sli_port_sel[2];  // words 4, 5: TX stack-link port selection, low word first
  u32 rx_sli_port_sel[2];  // words 6, 7: RX stack-link port selection, low word first
  u32 sel_tx;              // word 8: write the TX selection
  u32 sel_rx;              // word 9: write the RX selection
} dev_asic_cfg;

#if defined(__cplusplus) && UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(dev_asic_cfg) == 40, "ten words on the target");
static_assert(offsetof(dev_asic_cfg, profile) == 8 && offsetof(dev_asic_cfg, tx_sli_port_sel) == 16 &&
                  offsetof(dev_asic_cfg, rx_sli_port_sel) == 24 && offsetof(dev_asic_cfg, sel_tx) == 32 &&
                  offsetof(dev_asic_cfg, sel_rx) == 36,
              "word positions on the target");
#endif

// The three steps of an ASIC's SerDes bring-up, in the host's order.
u32 dev_asic_speed_config_wa(u32 asic);
u32 dev_asic_global_serdes_init(const dev_asic_cfg* cfg);
u32 dev_asic_serdes_clk_init(const dev_asic_cfg* cfg);

// Vendor initialisation of one interface (dev_serdes_intf) of an ASIC under
// the ASIC's SerDes lock, and its workers.
u32 dev_serdes_vendor_init_ext(u32 profile, u32 asic, u32 intf);
u32 dev_rudiru_nif_serdes_vendor_init(u32 profile, u32 asic);
u32 dev_rudiru_sif_serdes_vendor_init(u32 profile, u32 asic);
u32 dev_rudiru_oci_serdes_vendor_init(u32 profile, u32 asic);
u32 dev_rudiru_serdes_vendor_init(u32 profile, u32 kind, u32 asic, const u8* image, u32 size);

// Starts the debug-tool server, then selects the profile's tables.
u32 dev_serdes_profile_init_ext(u32 profile, u32 asic);

// LED block of the ASIC a platform handle names: 0, 3 (no ASIC number) or 22.
u32 dev_asic_led_global_init(u32 handle, u32 clock_out_count, u32 shift_interval);
// Temperature of sensor 0..4: a port status.
u32 dev_asic_read_zemra_temp_by_sensorid(u32 asic, u32 sensor, u32* temperature);
// The debug-tool server for the record's profile.
void dev_asic_serdes_spawn_debug_thread(dev_asic_cfg cfg);
void dev_rudiru_serdes_spawn_debug_thread(u32 profile);

#ifdef __cplusplus
}
#endif

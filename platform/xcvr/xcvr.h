// Transceiver library stand-in: MDIO access to any PHY address of a bus that
// an ASIC's MDIO master drives.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum xcvr_mdio_dir { XCVR_MDIO_READ = 0, XCVR_MDIO_WRITE = 1 };

// One MDIO access: (ASIC, bus, clause-45 flag, PHY address, register, device
// address (MMD), the value, 0, direction). A read fills *value, a write sends
// its low 16 bits. Returns 0 on success. The value travels as a pointer (a
// word on the 32-bit target) so that a 64-bit build keeps it whole.
u32 xcvr_mdio_reg_rw(u8 asic, u8 bus, u32 clause45, u32 phy_addr, u32 reg, u32 devad, u32* value, u32 unused,
                     u32 direction);

// The PHY device object the host created for a logical port, or null.
struct dev_ephy_obj* xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init(u32 lpn);

// Port command codes of a MAC port object.
enum xcvr_port_cmd {
  XCVR_CMD_DRAIN_WRKARND_RQD = 26,  // u8: the drain-enable workaround is required
  XCVR_CMD_INSERT_WRKARND = 28,     // u32 1
  XCVR_CMD_REMOVE_WRKARND = 29,     // u32 0
  XCVR_CMD_UPD_RX_EN = 47,          // u32: the MAC receive enable of an uplink
  XCVR_CMD_EPF_FILL_EN = 53,        // u32: the EPF fill enable
  XCVR_CMD_WRKARND_NOT_RQD = 61,    // u32 1 insert, 0 remove, where the workaround is not required
};

// One port command to a MAC port object; the value's width is the code's.
// Returns 0 on success, else an error number.
u32 xcvr_dev_port_command(void* mac_handle, u32 code, void* value);
// Restarts the MAC and SerDes of an ASIC port object; 0 on success.
u32 xcvr_dev_port_asic_start_if_port(void* asic_port_obj);

// PHY loopback of a logical port's PHY or module (on 1, off 0); 0 on success.
u32 xcvr_post_set_phy_loopback(u32 lpn, u32 on, u32 reserved);
// Sets a pluggable module's CSRs up for the diagnostics (present: the host
// saw a module); stores whether a module answered. 0 on failure.
u32 xcvr_pluggable_olvd_csr_setup(u32 lpn, u32 present, u32* module_present);
// Whether the module last ran at 10G (1); 0 on success.
u32 xcvr_post_get_module_prev_10G_Status(u32 lpn, u32* status);
// The PHY-loopback service: puts a port into (and takes it out of) the
// service's loopback. It answers at once and, once done, signals the host's
// olvd_cond under olvd_lock from a thread of its own; the caller holds
// olvd_lock across the call and the wait.
void xcvr_olvd_phylb_enable_port(u32 lpn, u32 on);
void xcvr_olvd_phylb_disable_port(u32 lpn);

#ifdef __cplusplus
}
#endif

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

#ifdef __cplusplus
}
#endif

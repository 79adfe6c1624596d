// Test seam of the transceiver library stand-in: where MDIO accesses go.
#pragma once
#include "xcvr.h"

#ifdef __cplusplus
extern "C" {
#endif

// Receives every xcvr_mdio_reg_rw call (the unused word dropped); returns its
// result. Null: every access fails with 1, as on a board without the bus.
typedef u32 (*xcvr_mdio_backend)(void* ctx, u8 asic, u8 bus, u32 clause45, u32 phy_addr, u32 reg, u32 devad,
                                 u32* value, u32 direction);
void xcvr_test_set_mdio_backend(xcvr_mdio_backend backend, void* ctx);
// The object xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init answers for an
// lpn (null: none); xcvr_test_clear_lpn_objects forgets them all.
void xcvr_test_set_lpn_object(u32 lpn, struct dev_ephy_obj* obj);
void xcvr_test_clear_lpn_objects(void);

#ifdef __cplusplus
}
#endif

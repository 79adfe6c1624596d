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

// Receives the port operations; a null backend or entry answers 1 (failed).
typedef struct xcvr_port_backend {
  u32 (*command)(void* ctx, void* mac_handle, u32 code, void* value);
  u32 (*start_if_port)(void* ctx, void* asic_port_obj);
  u32 (*set_phy_loopback)(void* ctx, u32 lpn, u32 on);
  u32 (*csr_setup)(void* ctx, u32 lpn, u32 present, u32* module_present);  // null: 0
  u32 (*prev_10g_status)(void* ctx, u32 lpn, u32* status);
  // The PHY-loopback service's work on its thread (on: 1 enable, 0 disable);
  // answers whether the service then signals the host (null: it does).
  u32 (*phylb_port)(void* ctx, u32 lpn, u32 on);
} xcvr_port_backend;
// Also waits for the PHY-loopback service's threads to end.
void xcvr_test_set_port_backend(const xcvr_port_backend* backend, void* ctx);

#ifdef __cplusplus
}
#endif

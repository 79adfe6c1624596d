// System hardware library stand-in: the board CPLD facts the board
// configuration asks for, and the I2C devices of cards (a line card's CPLD, the
// MAX34461 and ADM1266 voltage monitors) with their register reads. The real
// library reads the hardware; here tests set the answers through syshw_test.h.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Board subtype reported by the front-panel board CPLD.
int syshw_cpld_determine_fp_board_subtype(void);
// Board subtype reported by the route processor's board CPLD.
int syshw_cpld_determine_rp_board_subtype(void);
// Board variant type reported by the board CPLD (0 for the standard board).
int syshw_cpld_determine_board_vtype(void);
// Non-zero on a board of the mireth family.
int syshw_cpld_is_platform_mireth(void);

// One I2C device of a card, named "<adapter>-<address as 4 hex digits>" (with
// an optional "i2c-<adapter>/" in front).
typedef struct syshw_device syshw_device;

// Create a device: 0 with *dev set, else an errno value with *dev null.
int syshw_quessel_cpld_init(syshw_device** dev, const char* name);
int syshw_max34461_custom_init(syshw_device** dev, const char* name, int channels);
int syshw_adm1266_init(syshw_device** dev, const char* name);
// Reads register reg of the device: 0 with *value set, else an errno value.
// A device that does not answer reads as 0xFF.
int syshw_read_register(syshw_device* dev, uint32_t reg, uint32_t* value);
// Releases a device; a null device is ignored.
int syshw_destroy_device(syshw_device* dev);

#ifdef __cplusplus
}
#endif

// Test control of the system hardware stand-in.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
#include <string>
extern "C" {
#endif

// The front-panel board subtype later queries answer (0 after a reset).
void syshw_test_set_fp_board_subtype(int subtype);
// Number of front-panel subtype queries since the last reset.
unsigned syshw_test_fp_board_subtype_queries(void);
// The route-processor board subtype later queries answer (0 after a reset).
void syshw_test_set_rp_board_subtype(int subtype);
// The board vtype later queries answer (0 after a reset).
void syshw_test_set_board_vtype(int vtype);
// What later mireth queries answer (0 after a reset).
void syshw_test_set_mireth(int mireth);
// Forgets every answer, device and count.
void syshw_test_reset(void);

// Kinds of card devices.
enum syshw_test_kind { SYSHW_TEST_QUESSEL_CPLD = 1, SYSHW_TEST_MAX34461 = 2, SYSHW_TEST_ADM1266 = 3 };

// Creating a device of kind named name fails with err (0: works again).
void syshw_test_fail_init(int kind, const char* name, int err);
// Register reg of the device named name answers (rc, value) from now on; a
// register nobody set reads 0xFF with 0.
void syshw_test_set_register(const char* name, uint32_t reg, int rc, uint32_t value);
// One answer (rc, value) given before the standing one; queued answers go in order.
void syshw_test_queue_register(const char* name, uint32_t reg, int rc, uint32_t value);
// Reads of register reg of the device named name since the last reset.
unsigned syshw_test_reads(const char* name, uint32_t reg);
// Devices created and not yet destroyed.
int syshw_test_live_devices(void);
// Devices created since the last reset.
unsigned syshw_test_created(void);
#ifdef __cplusplus
// The n-th device created since the last reset (0 first): kind, name and
// channel count (MAX34461); false when there is none.
bool syshw_test_device(unsigned n, int* kind, std::string* name, int* channels);
#endif

#ifdef __cplusplus
}
#endif

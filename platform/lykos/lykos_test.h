// Test control of the OS layer stand-in.
#pragma once
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Active and standby resolutions: status 0 reports rp_slot, anything else fails.
void lykos_test_set_active(int status, int16_t rp_slot);
void lykos_test_set_standby(int status, int16_t rp_slot);
// Global slot numbering: on/off, and the numbers global slots convert to
// (global slot g gives slot g - offset; 0 unless set).
void lykos_test_set_4_tuple(bool on, int16_t offset);
void lykos_test_set_quadsup(bool on);
// The number lykos_my_chassis_number answers (1 unless set).
void lykos_test_set_chassis_number(uint32_t number);
// The platform maxima (route processors, front-panel slots, central, fan and
// bay cards).
void lykos_test_set_chassis_maxima(uint32_t rps, uint32_t fps, uint32_t ccs, uint32_t fcs, uint32_t bps);
// Makes later context sets fail with status (0: they work again).
void lykos_test_fail_context_set(int status);
// Number of lykos_proptree_context_set calls since the last reset.
unsigned lykos_test_context_sets(void);
// Terminates the kept context and restores every default (resolutions fail
// with ENODEV, schemes off).
void lykos_test_reset(void);

#ifdef __cplusplus
}
#endif

// OS layer stand-in: the chassis-fs context of the process, which supervisor
// is active and which is standby, and the slot numbering schemes. The real
// layer asks the chassis manager; here tests set the answers (lykos_test.h).
#pragma once
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "proptree.h"

#ifdef __cplusplus
extern "C" {
#endif

// A place in the chassis as the OS layer reports it. The active and standby
// resolutions give the RP slot (0 or 1) in slot.
typedef struct lykos_location {
  uint32_t kind;
  int16_t slot;
  uint16_t subslot;
  uint16_t chassis;  // 0xFFFF: this chassis
} lykos_location;
#ifdef __cplusplus
static_assert(sizeof(lykos_location) == 12 && offsetof(lykos_location, slot) == 4 &&
                  offsetof(lykos_location, chassis) == 8,
              "location record layout");
#endif

// Status of lykos_proptree_context_set when the process already has a context.
#define LYKOS_ERR_CONTEXT_SET 16

// Makes ctx the process' property-store context, which the layer then owns:
// 0, LYKOS_ERR_CONTEXT_SET when one is already set, EINVAL for null.
int lykos_proptree_context_set(proptree_ctx* ctx);
// The process' property-store context, or null.
proptree_ctx* lykos_proptree_context(void);

// Fill *loc with the active (standby) supervisor's location; 0 on success,
// else an errno value.
int lykos_resolve_active(uint32_t chassis, uint32_t flags, lykos_location* loc);
int lykos_resolve_standby(uint32_t chassis, uint32_t flags, lykos_location* loc);

// Whether slots are numbered chassis-wide (global slot numbers).
bool lykos_is_4_tuple_scheme_enabled(void);
// Converts a global slot number to a location; 0 on success.
int lykos_global_absolute_to_location(int16_t global_slot, lykos_location* loc);
// This chassis' number (1 in a single chassis).
uint32_t lykos_my_chassis_number(void);
// Whether the chassis runs four supervisors.
bool lykos_is_quadsup_dkx_mode_supported(void);

// The platform's maximum numbers of route processors, front-panel slots,
// central cards, fan cards and bay cards (2, 8, 0, 1 and 0 unless a test sets
// them).
uint32_t lykos_chassis_max_rps_pf(void);
uint32_t lykos_chassis_max_fps_pf(void);
uint32_t lykos_chassis_max_ccs_pf(void);
uint32_t lykos_chassis_max_fcs_pf(void);
uint32_t lykos_chassis_max_bps_pf(void);

#ifdef __cplusplus
}
#endif

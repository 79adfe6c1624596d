// Records the lookup sub-blocks share: AD layout slots, port-VLAN overflow TCAM keys
// and MVID entries.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Shared records ----

// One slot of an AD layout: the word of an htm_ad_entry that holds it
// (0 high, 1 low, 2 ext), its lowest bit there and its mask in place.
typedef struct ad_layout_slot {
  u8 word;
  u8 shift;
  u32 mask;
} ad_layout_slot;

// One port-VLAN overflow TCAM entry. X and Y hold key bits 0..23 in place
// and, on ingress, key bit 24 at bit 28 and key bit 25 at bit 31: the form the
// writers take and the readers give back.
typedef struct pv_ovft_key {
  u32 valid;
  u32 entry;
  u32 x;
  u32 y;
} pv_ovft_key;

typedef struct mvid_entry {
  u16 unused;
  u16 mvid;
} mvid_entry;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(ad_layout_slot) == 8 && offsetof(ad_layout_slot, mask) == 4);
#endif

#ifdef __cplusplus
}
#endif

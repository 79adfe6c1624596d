// Inventory library stand-in: the inventory objects that the inventory process
// keeps per slot below the property store. An inventory object file is a run
// of items, each a 12-byte header {type, length (header included), reserved},
// big-endian 32-bit words, followed by its data; a SPA item (type
// VORMGR_INV_ITEM_SPA) carries the card's IDPROM image.
#pragma once
#include <stdbool.h>
#include <stdint.h>

#include "proptree.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VORMGR_INV_ITEM_SPA 1u
#define VORMGR_INV_ITEM_HEADER 12u

typedef struct vormgr_inv vormgr_inv;

// Header of an item as it lies in the object (big-endian words).
typedef struct vormgr_inv_item {
  uint32_t type;
  uint32_t length;
  uint32_t reserved;
} vormgr_inv_item;

// Opens the object file `file` in folder `dir` (relative to the context's
// root): 0 with *inv set, else an errno value.
int vormgrlib_object_inv_open(proptree_ctx* ctx, const char* dir, const char* file, vormgr_inv** inv);
// The first item and the item after `item`; null past the last one. An item
// lies wholly within the object, followed by its data: an item whose length
// is below the header's or would pass the end of the object ends the run.
const vormgr_inv_item* vormgrlib_inv_item_first(vormgr_inv* inv);
const vormgr_inv_item* vormgrlib_inv_item_next(vormgr_inv* inv, const vormgr_inv_item* item);
bool vormgrlib_inv_item_is_spa(vormgr_inv* inv, const vormgr_inv_item* item);
// Closes the object (which is released even when the close reports an error):
// 0, or an errno value.
int vormgrlib_inv_close(vormgr_inv* inv);

#ifdef __cplusplus
}
#endif

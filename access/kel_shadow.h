// State of the register shadow: per device a table over every register id,
// the copies of the shadowed registers with their hit counts, and the valid
// bitmaps of lazily filled copies with their replenish counts.
#pragma once
#include "kel_internal.h"

// One record of a generated shadow list.
struct shadow_resource {
  u16 reg_id;
  u8 shadow_access;  // reads and writes use the shadow
  u8 raw_mirror;     // raw word writes are copied into the shadow too
  u8 valid_bitmap;   // the copy is filled lazily, entry by entry
};

extern "C" {
extern const shadow_resource asic_shadow_resource_list[];
extern const shadow_resource asic_shadow_resource_list_cosim[];
}

namespace kel {

// Flag bits of a register's shadow table word; bits 4 to 15 hold its bitmap slot.
enum : u16 {
  kShadowProcessed = 0x1,
  kShadowAccess = 0x2,
  kShadowRawMirror = 0x4,
  kShadowBitmap = 0x8,
};
constexpr u32 kShadowBitmapSlotShift = 4;
constexpr u16 kShadowDataSlots = 1024;   // entry 0 unused
constexpr u16 kShadowBitmapSlots = 512;  // entry 0 unused
constexpr u32 kShadowGuard = 0xC0FFEE0Fu;

}  // namespace kel

struct shadow_reg {
  u16 flags;  // kShadow* bits and the bitmap slot
  u16 dataSlot;
};

struct shadow_slot {
  u8* addr;
  u32 length;  // of the heap block
  u32 count;   // hits of a copy, replenishes of a bitmap
};

struct shadow_data_slots {
  u16 count;
  shadow_slot slot[kel::kShadowDataSlots];
};

struct shadow_bitmap_slots {
  u16 count;
  shadow_slot slot[kel::kShadowBitmapSlots];
};

struct kel_shadow_dev {
  u8 enabled;
  shadow_reg* table;  // per register id
  shadow_data_slots* data;
  shadow_bitmap_slots* bitmaps;
  u32 copyBytes;
  u32 bitmapBytes;
};

namespace kel {

// The lists the copies are built from: the variant's own, replaced by unit
// tests (the variants' lists hold no register).
struct shadow_list_set {
  const shadow_resource* normal;
  const shadow_resource* cosim;
};
extern shadow_list_set shadow_lists;

// Slots the build may hand out; unit tests lower them to reach a full table.
struct shadow_slot_limits {
  u16 data;
  u16 bitmaps;
};
extern shadow_slot_limits shadow_limits;

// Frees every device's shadow state (tests only; cnf_reset_for_tests calls it).
void shadow_reset_for_tests();

}  // namespace kel

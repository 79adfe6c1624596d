// The base object of the device-object framework: the operation block and the
// framework's part that every port object and PHY device object starts with.
// The host, the framework and the object libraries share this layout; the
// byte offsets asserted below are those of the 32-bit target.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Entries of an operation block. Every entry takes the object first.
typedef u32 (*dev_attach_fn)(void* obj, u32 a1, u32 a2, u32 a3);
typedef u32 (*dev_detach_fn)(void* obj, u32 a1, u32 a2, u32 a3);
typedef void (*dev_destroy_fn)(void** handle);
typedef void (*dev_generic_fn)(void);

// Fifteen words: entry 0 attach, 1 detach, 13 destroy; the rest belong to the
// framework and its users.
typedef struct dev_op_block {
  dev_attach_fn attach;
  dev_detach_fn detach;
  dev_generic_fn other[11];  // entries 2 to 12
  dev_destroy_fn destroy;
  dev_generic_fn last;  // entry 14
} dev_op_block;

// The framework's state of an object.
enum dev_base_state { DEV_BASE_NEW = 0, DEV_BASE_READY = 1, DEV_BASE_ATTACHED = 2, DEV_BASE_DEINIT = 3 };

// First part of every port object and PHY device object.
typedef struct dev_base_obj {
  dev_op_block* ops;       // points at own_ops after dev_base_init
  dev_op_block own_ops;    // the object's operation block
  dev_op_block class_ops;  // the class-level block
  u32 state;               // dev_base_state
  u32 attach_count;        // successful dev_base_attach calls
  u32 detach_count;        // dev_base_detach calls
  u32 reserved;
  u32 id;
  u32 type;
  void* port_desc;  // the host's port descriptor
  char* name_ptr;   // points at name
  char name[16];
} dev_base_obj;

#ifdef __cplusplus
#define DEVOBJ_LAYOUT_ASSERT(cond, what) static_assert(cond, what)
#else
#define DEVOBJ_LAYOUT_ASSERT(cond, what) _Static_assert(cond, what)
#endif
#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_op_block) == 60, "operation block is fifteen words");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_base_obj, own_ops) == 4, "own block follows the block pointer");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_base_obj, class_ops) == 64, "class block follows the own block");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_base_obj, id) == 140, "base id");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_base_obj, type) == 144, "base type");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_base_obj, port_desc) == 148, "base port descriptor");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_base_obj, name_ptr) == 152, "base name pointer");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_base_obj, name) == 156, "base name");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_base_obj) == 172, "base object size");
#endif

#ifdef __cplusplus
}
#endif

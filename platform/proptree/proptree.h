// Chassis property store stand-in. The store is a directory tree: object
// `obj` of a store rooted at `root` is the folder root/obj, and its property
// `prop` is the file root/obj/prop, whose bytes are the value. Object names
// may have several parts ("cc/3"); property names have one. Every file access
// goes through the OS-access seam, so tests plant properties under the fake
// root.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct proptree_ctx proptree_ctx;

// Root of the store when proptree_initialize is given none.
#define PROPTREE_DEFAULT_ROOT "/tmp/rp/proptree"

// What a location names.
enum proptree_location_kind {
  PROPTREE_LOC_SLOT = 2,     // a card slot: object "cc/<slot>"
  PROPTREE_LOC_SUBSLOT = 3,  // a bay of a card: object "cc/<slot>/<subslot>"
};

// A place in the chassis; 0xFFFF in subslot or chassis stands for "none" and
// "this chassis".
typedef struct proptree_location {
  uint32_t kind;
  uint16_t slot;
  uint16_t subslot;
  uint16_t chassis;
} proptree_location;
#ifdef __cplusplus
static_assert(sizeof(proptree_location) == 12, "location record is 12 bytes");
#endif

// Opens a context on the store at root (null: the default root). 0 on success
// with *ctx set; else an errno value (ENOENT when the root is not a directory).
int proptree_initialize(const char* root, proptree_ctx** ctx);
// Writes the context's root path (NUL-terminated) into buf of size bytes; 0,
// EINVAL for a null argument, ENOBUFS when the path does not fit.
int proptree_context_root(const proptree_ctx* ctx, char* buf, uint32_t size);
// Closes a context; 0, or EINVAL for a null context.
int proptree_terminate(proptree_ctx* ctx);

// Every call below answers 0 or an errno value: EINVAL for a null argument or
// an object or property name that would leave its folder (a "." or ".." or
// empty part; "/" inside a property name) or an empty property name, ENOENT for
// a missing object or property. The empty object name is the root object: the
// store's own folder.

// Copies the value of a property and a terminating NUL into buf; ENOBUFS when
// value and NUL do not fit (buf is then emptied).
int proptree_property_get_string(proptree_ctx* ctx, const char* object, const char* property, char* buf,
                                 uint32_t size);
// Copies the value into buf; *size is the buffer size in and the value's size
// out. ENOBUFS (nothing copied) when the value is larger than the buffer.
int proptree_property_get(proptree_ctx* ctx, const char* object, const char* property, void* buf,
                          uint32_t* size);
// Replaces the value of an existing property with *size bytes of value.
int proptree_property_set(proptree_ctx* ctx, const char* object, const char* property, const void* value,
                          const uint32_t* size);
// Writes the path of the file holding an existing property (NUL-terminated)
// into buf of size bytes; ENOBUFS when it does not fit.
int proptree_property_absolute_name(proptree_ctx* ctx, const char* object, const char* property, char* buf,
                                    uint32_t size);
// A 32-bit property holds the value's four bytes in the machine's order. The
// setter replaces an existing property's value; the getter answers EINVAL for
// a value that is not four bytes long (*value untouched).
int proptree_property_set_uint32(proptree_ctx* ctx, const char* object, const char* property, uint32_t value);
int proptree_property_get_uint32(proptree_ctx* ctx, const char* object, const char* property,
                                 uint32_t* value);
// A signed 32-bit property: the value's four bytes, as for the unsigned one.
int proptree_property_set_int32(proptree_ctx* ctx, const char* object, const char* property, int32_t value);
// A 64-bit property holds the value's eight bytes in the machine's order; the
// getter answers EINVAL for a value that is not eight bytes long (*value
// untouched).
int proptree_property_get_uint64(proptree_ctx* ctx, const char* object, const char* property,
                                 uint64_t* value);
// 0 when the property exists.
int proptree_property_present(proptree_ctx* ctx, const char* object, const char* property);
// Creates an empty property of an existing object (EEXIST when it exists).
int proptree_property_create(proptree_ctx* ctx, const char* object, const char* property);
int proptree_property_destroy(proptree_ctx* ctx, const char* object, const char* property);
// 0 when the object exists.
int proptree_object_present(proptree_ctx* ctx, const char* object);
// Writes the object name of a location (NUL-terminated) into buf of size
// bytes; EINVAL for an unknown kind, ENOBUFS when the name does not fit.
int proptree_location_to_object(proptree_ctx* ctx, const proptree_location* loc, char* buf, uint32_t size);

#ifdef __cplusplus
}
#endif

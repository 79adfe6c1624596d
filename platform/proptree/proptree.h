// Chassis property store stand-in. The store is a directory tree: object
// `obj` of a store rooted at `root` is the folder root/obj, and its property
// `prop` is the file root/obj/prop, whose bytes are the value. Every file
// access goes through the OS-access seam, so tests plant properties under the
// fake root.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct proptree_ctx proptree_ctx;

// Root of the store when proptree_initialize is given none.
#define PROPTREE_DEFAULT_ROOT "/tmp/rp/proptree"

// Opens a context on the store at root (null: the default root). 0 on success
// with *ctx set; else an errno value (ENOENT when the root is not a directory).
int proptree_initialize(const char* root, proptree_ctx** ctx);
// Closes a context; 0, or EINVAL for a null context.
int proptree_terminate(proptree_ctx* ctx);
// Copies the value of a property and a terminating NUL into buf. 0 on success;
// else an errno value: EINVAL for a null argument or an object or property
// name that is empty or would leave its folder ("/" or ".."), ENOENT when the
// property does not exist, ENOBUFS when value and NUL do not fit (buf is then
// emptied).
int proptree_property_get_string(proptree_ctx* ctx, const char* object, const char* property, char* buf,
                                 uint32_t size);

#ifdef __cplusplus
}
#endif

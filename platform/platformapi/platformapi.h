// Platform API stand-in: what the platform tells the libraries about the
// module they run on and its ASICs. Every query returns 0 on success and its
// answer through the pointer (left alone on failure), unless it says otherwise.
//
// ASICs are known by their number (0 to count - 1) and by a platform handle,
// which is never the number: the handle of ASIC n is
// PLATFORM_ASIC_HANDLE_BASE + n. Tests set the answers and script failures
// through platformapi_test.h.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PLATFORM_MODULE_HANDLE 0x4D00u
#define PLATFORM_ASIC_HANDLE_BASE 0xA5100u

u32 platform_get_my_module_handle(u32* module);
u32 platform_get_asic_count(u32 module, u32* count);
// The handle of an ASIC number below the count.
u32 platform_get_asic_handle(u32 module, u32 asic, u32* handle);
// The number of the ASIC a handle stands for.
u32 platform_get_asic_number(u32 handle, u32* asic);
u32 platform_get_asic_version(u32 handle, u32* version);
// Non-zero when the module is built for a stacking architecture only (the
// answer itself, not a status).
u32 platform_get_stack_arch_only(void);

#ifdef __cplusplus
}
#endif

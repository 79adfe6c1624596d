// Device-object framework stand-in: the framework's entry points and its hooks
// over the base object that port objects and PHY device objects start with
// (dev_base_obj.h).
//
// Hooks are variables holding function pointers; callers always call through
// their current value, so the host (or a test) can replace them.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_base_obj.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Points the object at its own block and marks it ready; stores nothing else,
// so the creator's later stores win.
void dev_base_init(void* obj);
// Called first by every attach (and every port detach); results not looked at.
u32 dev_base_attach(void* obj, u32 a1, u32 a2, u32 a3);
u32 dev_base_detach(void* obj, u32 a1, u32 a2, u32 a3);
u32 dev_base_deinit(void* obj);
// DEV_ATTACH: calls entry 0 of the object's block; 2 for a null object or entry.
u32 dev_attach(void* obj, u32 a1, u32 a2, u32 a3);
// Entry 1; 2 for a null object or entry.
u32 dev_detach(void* obj, u32 a1, u32 a2, u32 a3);
// Entry 13 with the handle's address; nothing for a null handle or object.
void dev_destroy(void** handle);

// Hooks.
extern void* (*dev_malloc)(size_t size);
extern void (*dev_free)(void* block);
extern void* (*dev_memset)(void* block, int value, size_t length);
extern void* (*dev_memcpy)(void* destination, const void* source, size_t length);
extern char* (*dev_strcpy)(char* destination, const char* source);
extern char* (*dev_strncpy)(char* destination, const char* source, size_t length);
extern int (*dev_snprintf)(char* buffer, size_t size, const char* format, ...);
extern int (*dev_printf)(const char* format, ...);
extern void (*dev_dbgtell)(const char* format, u32 value);
// Waits (microseconds, milliseconds) and time stamps (milliseconds) on the
// system's time seam.
extern void (*dev_delay)(u32 us);
extern void (*dev_msec_delay)(u32 ms);
extern u64 (*dev_get_timestamp)(void);
extern u64 (*dev_elapsed_time64)(u64 since);

// Trace module of the device-object users, read at every trace.
extern u16 dev_obj_vtlog_mod_id;
// Trace modules the platform provides to the transceiver drivers and to the
// application.
extern u16 fed_xcvr_vtlog_mod_id;
extern int VT_APPID;

#ifdef __cplusplus
}
#endif

/*
 * Provides the framework's hooks as function-pointer variables set to defaults, base-object calls
 * that move the state between ready, attached and deinit, and dispatchers that call through the
 * object's ops block. The default printf hook prints and also appends the same text to an
 * in-memory console that tests read. devobj_test_reset puts every hook back to its default and
 * empties the console, so a test that replaced a hook must reset before the next one.
 */
#include "devobj.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <mutex>
#include <string>

#include "devobj_test.h"
#include "selva.h"
#include "vtlog.h"
#include "ztime.h"

namespace {

constexpr const char kAllocTag[] = "dev_obj";

std::mutex& console_lock() {
  // The mutex and console text are never freed, so printing during static destruction still finds
  // them.
  static std::mutex* m = new std::mutex;
  return *m;
}
std::string& console() {
  static std::string* s = new std::string;
  return *s;
}

void console_append(const char* format, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  // The first pass with a null buffer only measures the text; it uses a copy because a va_list is
  // spent once used.
  int n = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Empty output or a format error appends nothing.
  if (n <= 0) return;
  // One extra byte for vsnprintf's NUL, trimmed afterwards.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(text.data(), text.size(), format, ap);
  text.resize(static_cast<size_t>(n));
  std::lock_guard<std::mutex> g(console_lock());
  console() += text;
}

dev_base_obj* base_of(void* obj) { return static_cast<dev_base_obj*>(obj); }

void* default_malloc(size_t size) { return __selva_malloc(size, kAllocTag, SELVA_SITE); }
void default_free(void* block) {
  if (block) __selva_free(block, SELVA_SITE);
}
void* default_memset(void* block, int value, size_t length) { return memset(block, value, length); }
void* default_memcpy(void* destination, const void* source, size_t length) {
  return memcpy(destination, source, length);
}
char* default_strcpy(char* destination, const char* source) { return strcpy(destination, source); }
char* default_strncpy(char* destination, const char* source, size_t length) {
  return strncpy(destination, source, length);
}
int default_snprintf(char* buffer, size_t size, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(buffer, size, format, ap);
  va_end(ap);
  return n;
}
int default_printf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list copy;
  va_copy(copy, ap);
  // Prints from a copy so ap is still unused for the console append.
  int n = vprintf(format, copy);
  va_end(copy);
  console_append(format, ap);
  va_end(ap);
  return n;
}
// Goes through the current dev_printf hook, so a replaced printf also receives these messages.
void default_dbgtell(const char* format, u32 value) { dev_printf(format, value); }
void default_delay(u32 us) { zt_usleep(us); }
void default_msec_delay(u32 ms) { zt_msleep(ms); }
// Divides the time seam's reading by 1000, truncating: 2500 gives 2.
u64 default_get_timestamp(void) { return zt_now_us() / 1000; }
u64 default_elapsed_time64(u64 since) {
  u64 now = dev_get_timestamp();
  // Uses the current dev_get_timestamp hook and returns 0 instead of wrapping when since lies
  // ahead of now.
  return now >= since ? now - since : 0;
}

u16 register_trace_module(const char* name) { return static_cast<u16>(vtlog_register_module(name)); }

}  // namespace

extern "C" {

void* (*dev_malloc)(size_t) = default_malloc;
void (*dev_free)(void*) = default_free;
void* (*dev_memset)(void*, int, size_t) = default_memset;
void* (*dev_memcpy)(void*, const void*, size_t) = default_memcpy;
char* (*dev_strcpy)(char*, const char*) = default_strcpy;
char* (*dev_strncpy)(char*, const char*, size_t) = default_strncpy;
int (*dev_snprintf)(char*, size_t, const char*, ...) = default_snprintf;
int (*dev_printf)(const char*, ...) = default_printf;
void (*dev_dbgtell)(const char*, u32) = default_dbgtell;
void (*dev_delay)(u32) = default_delay;
void (*dev_msec_delay)(u32) = default_msec_delay;
u64 (*dev_get_timestamp)(void) = default_get_timestamp;
u64 (*dev_elapsed_time64)(u64) = default_elapsed_time64;

u16 dev_obj_vtlog_mod_id = register_trace_module("DEV_OBJ");
u16 fed_xcvr_vtlog_mod_id = register_trace_module("FED_XCVR");
int VT_APPID = register_trace_module("VT_APP");  // an int, as the host defines it

void dev_base_init(void* obj) {
  if (!obj) return;
  dev_base_obj* base = base_of(obj);
  // ops points at the object's own block; nothing here fills that block, so its entries are the
  // creator's to set.
  base->ops = &base->own_ops;
  base->state = DEV_BASE_READY;
}

u32 dev_base_attach(void* obj, u32, u32, u32) {
  // 2 is the error result for a null object, as in the dispatchers.
  if (!obj) return 2;
  dev_base_obj* base = base_of(obj);
  base->state = DEV_BASE_ATTACHED;
  ++base->attach_count;
  return 0;
}

u32 dev_base_detach(void* obj, u32, u32, u32) {
  if (!obj) return 2;
  dev_base_obj* base = base_of(obj);
  base->state = DEV_BASE_READY;
  ++base->detach_count;
  return 0;
}

u32 dev_base_deinit(void* obj) {
  if (!obj) return 2;
  base_of(obj)->state = DEV_BASE_DEINIT;
  return 0;
}

u32 dev_attach(void* obj, u32 a1, u32 a2, u32 a3) {
  // Each link is checked before the call, so an object without a block or without the entry yields
  // 2.
  if (!obj || !base_of(obj)->ops || !base_of(obj)->ops->attach) return 2;
  return base_of(obj)->ops->attach(obj, a1, a2, a3);
}

u32 dev_detach(void* obj, u32 a1, u32 a2, u32 a3) {
  if (!obj || !base_of(obj)->ops || !base_of(obj)->ops->detach) return 2;
  return base_of(obj)->ops->detach(obj, a1, a2, a3);
}

void dev_destroy(void** handle) {
  if (!handle || !*handle) return;
  dev_base_obj* base = base_of(*handle);
  if (!base->ops || !base->ops->destroy) return;
  // destroy receives the handle's address rather than the object.
  base->ops->destroy(handle);
}

void devobj_test_console(std::string* out) {
  std::lock_guard<std::mutex> g(console_lock());
  *out = console();
}

void devobj_test_reset(void) {
  dev_malloc = default_malloc;
  dev_free = default_free;
  dev_memset = default_memset;
  dev_memcpy = default_memcpy;
  dev_strcpy = default_strcpy;
  dev_strncpy = default_strncpy;
  dev_snprintf = default_snprintf;
  dev_printf = default_printf;
  dev_dbgtell = default_dbgtell;
  dev_delay = default_delay;
  dev_msec_delay = default_msec_delay;
  dev_get_timestamp = default_get_timestamp;
  dev_elapsed_time64 = default_elapsed_time64;
  std::lock_guard<std::mutex> g(console_lock());
  console().clear();
}

}  // extern "C"

// The print sink of the show and dump operations, and the two small text
// dumps built on it: the kernel's interrupt summary and the TLA exception data.
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "selva.h"
#include "tev_api.h"
#include "zos.h"

namespace {

// Room a growing buffer takes beyond the text that did not fit.
constexpr u32 kGrowthSlack = 1024;

// The kernel interrupt driver's summary, read once and cut to fit the block.
constexpr const char* kInterruptSummary = "/proc/zmra_interrupts";
constexpr u32 kSummaryBlock = 2048;

constexpr u32 kExceptionTextBlock = 128;
constexpr const char* kExceptionText = "\nNot implemented";

void mark_full(tev_printf_str* buf) { buf->used = buf->capacity; }

// Gives a growable buffer room for n more characters and their NUL; false
// (the old storage kept) when it cannot grow.
bool grow(tev_printf_str* buf, u32 n) {
  const u64 wanted = u64{n} + buf->capacity + kGrowthSlack;
  if (wanted > UINT32_MAX) return false;
  void* data = __selva_realloc(buf->data, static_cast<size_t>(wanted), "BYTE", SELVA_SITE);
  if (!data) return false;
  buf->data = static_cast<char*>(data);
  buf->capacity = static_cast<u32>(wanted);
  return true;
}

// Appends the formatted text whole or not at all; a text that cannot be
// placed marks the buffer full, so that a dump never shows a torn line.
int append(tev_printf_str* buf, const char* format, va_list args) {
  if (!buf || !buf->data || buf->used >= buf->capacity) return 0;
  va_list measure;
  va_copy(measure, args);
  const int n = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (n < 0) {
    mark_full(buf);
    return 0;
  }
  if (static_cast<u32>(n) >= buf->capacity - buf->used) {
    if (buf->growable == 0 || !grow(buf, static_cast<u32>(n))) {
      mark_full(buf);
      return 0;
    }
  }
  const int written = vsnprintf(buf->data + buf->used, buf->capacity - buf->used, format, args);
  if (written < 0) {
    mark_full(buf);
    return 0;
  }
  buf->used += static_cast<u32>(written);
  return written;
}

}  // namespace

extern "C" {

u32 tev_printf_str_init(tev_printf_str* buf, char* storage, u32 size, u32 growable) {
  if (!buf || size == 0 || (!storage && growable == 0)) return 0;
  buf->used = 0;
  buf->capacity = size;
  buf->growable = growable;
  buf->data = nullptr;
  buf->data = growable ? static_cast<char*>(__selva_malloc(size, "BYTE*", SELVA_SITE)) : storage;
  if (!buf->data) return 0;
  memset(buf->data, 0, size);
  return 1;
}

void tev_printf_str_uninit(tev_printf_str* buf) {
  if (!buf || buf->growable != 1 || !buf->data) return;
  __selva_free(buf->data, SELVA_SITE);
  buf->data = nullptr;
}

int tev_printf(u32 mode, void* sink, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = 0;
  if (mode == TEV_PRINT_STREAM && sink)
    n = vfprintf(static_cast<FILE*>(sink), format, args);
  else if (mode == TEV_PRINT_BUFFER)
    n = append(static_cast<tev_printf_str*>(sink), format, args);
  va_end(args);
  return n;
}

void tev_get_interrupts_data(u32 mode, void* sink) {
  char* block = static_cast<char*>(__selva_malloc(kSummaryBlock, "BYTE", SELVA_SITE));
  if (!block) return;
  memset(block, 0, kSummaryBlock);
  struct stat st;
  if (zos_stat(kInterruptSummary, &st) == 0) {
    const int fd = zos_open(kInterruptSummary, O_RDONLY);
    if (fd >= 0) {
      const ssize_t count = zos_read(fd, block, kSummaryBlock - 1);
      if (count > 0) tev_printf(mode, sink, "%.*s", static_cast<int>(count), block);
      zos_close(fd);
    }
  }
  __selva_free(block, SELVA_SITE);
}

tev_status tev_get_tla_exception_data(u32, u32, u32, char** text) {
  if (!text) return ERR_ASIC_SW_NULL_PARAM;
  *text = static_cast<char*>(__selva_malloc(kExceptionTextBlock, "BYTE", SELVA_SITE));
  if (!*text) return ERR_ASIC_SW_NULL_PARAM;
  snprintf(*text, kExceptionTextBlock, "%s", kExceptionText);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

// Whether a show's text can land in the print sink it was handed (tev_printf's
// mode and sink): a stream, or a text buffer with room left. A show that
// cannot print reads nothing either.
#pragma once

#include "tev_print.h"

namespace tev {

inline bool print_sink_open(u32 mode, const void* sink) {
  if (!sink) return false;
  if (mode != TEV_PRINT_BUFFER) return true;
  const auto* buf = static_cast<const tev_printf_str*>(sink);
  return buf->data && buf->used < buf->capacity;
}

}  // namespace tev

/*
 * Shared helpers of the module utilities: a trace module id registered on first use, a card-type
 * lookup that reads the service's text as hex, a case-insensitive substring test, and reset_all
 * running each file's reset hook.
 */
#include "kavmod_common.h"

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "chasutil.h"
#include "zos.h"

namespace kavmod {

namespace {
constexpr int kCardTypeKind = 2;
constexpr int kCardTypeText = 32;
}  // namespace

int module() {
  static int id = 0;
  // While the id stays zero or negative every call registers again, so a failed registration is
  // retried.
  if (id <= 0) id = vtlog_register_module("kavmod_util");
  return id;
}

bool card_type(u32 slot, int bay, u16* type) {
  char text[kCardTypeText] = {};
  if (chasutil_get_card_type(kCardTypeKind, static_cast<int>(slot), bay, text, sizeof text) != 0)
    return false;
  unsigned short value = 0;
  // The text is read as hex, e.g. "1a2" gives 0x1a2; *type stays untouched on any failure.
  if (std::sscanf(text, "%hx", &value) != 1) return false;
  *type = value;
  return true;
}

bool contains_nocase(const char* text, const char* part) {
  if (!text || !part) return false;
  for (const char* t = text; *t; ++t) {
    size_t i = 0;
    while (part[i] && t[i] &&
           std::tolower(static_cast<unsigned char>(t[i])) ==
               std::tolower(static_cast<unsigned char>(part[i])))
      ++i;
    if (!part[i]) return true;
  }
  return !*part;
}

void reset_all() {
  reset_margin();
  reset_sup();
  reset_sli();
  reset_asic_ports();
}

}  // namespace kavmod

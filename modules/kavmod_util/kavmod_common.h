// What the module utilities' source files share: the trace module, the CPLD
// node, card types and the reset hook.
#pragma once
#include <stdio.h>

#include <initializer_list>

#include "kavmod_util.h"
#include "kavmodslot_util.h"
#include "vtlog.h"
#include "zos_call.h"

namespace kavmod {

// The library's trace module (registered on first use).
int module();

#define KAVMOD_UTIL_TRACE(table, level, id, ...) \
  vtlog_emit(&(table), (id), ::kavmod::module(), (level), ##__VA_ARGS__)

inline constexpr char kCpldNode[] = "/dev/cpld";
inline constexpr char kRpRoot[] = "/tmp/rp/proptree";
inline constexpr u32 kNone = 0xFFFFFFFFu;
inline constexpr u8 kNoAdapter = 255;

// One request on the CPLD node: open with flags, one ioctl, close.
using CpldCall = ZosCall;
inline CpldCall cpld_ioctl(int flags, unsigned long request, void* arg) {
  return zos_ioctl_once(kCpldNode, flags, request, arg);
}

// The card type of (slot, bay) from the card-type service; false when it
// cannot be read.
bool card_type(u32 slot, int bay, u16* type);

// The adapter of a bus, false when none.
inline bool adapter_of(u32 bus, u8* adapter) {
  return kavmodlib_get_i2c_adapter_num(bus, adapter) != kNoAdapter;
}

// True when value is one of the card types listed.
inline bool one_of(u32 value, std::initializer_list<u16> types) {
  for (u16 t : types)
    if (t == value) return true;
  return false;
}

// Case-insensitive substring test.
bool contains_nocase(const char* text, const char* part);

// Reset hooks of the source files; reset_all() runs all of them.
void reset_margin();
void reset_sup();
void reset_sli();
void reset_asic_ports();
void reset_all();

}  // namespace kavmod

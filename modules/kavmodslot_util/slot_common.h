// What the slot utilities' source files share: trace modules, the CPLD node,
// property-store contexts, the chassis-type names and the reset hook.
#pragma once
#include <stdio.h>

#include "kavmodslot_util.h"
#include "proptree.h"
#include "vtlog.h"
#include "zos_call.h"

namespace kavmodslot {

// Trace modules of the two chassis families (registered on first use).
int module();
int mir_module();

#define KAVMOD_TRACE(table, level, id, ...) \
  vtlog_emit(&(table), (id), ::kavmodslot::module(), (level), ##__VA_ARGS__)
#define MIRMOD_TRACE(table, level, id, ...) \
  vtlog_emit(&(table), (id), ::kavmodslot::mir_module(), (level), ##__VA_ARGS__)

// Chassis attribute keys.
inline constexpr char kAttrRedSupUplinks[] = "ORDOKEY_CHASSIS_ATTRS_RED_SUP_UPLINKS";
inline constexpr char kAttrNumSlotsCc[] = "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC";

inline constexpr char kCpldNode[] = "/dev/cpld";
inline constexpr char kRpRoot[] = "/tmp/rp/proptree";
inline constexpr u32 kNoValue = 255;

// One request on the CPLD node: open with flags, one ioctl, close.
using CpldCall = ZosCall;
inline CpldCall cpld_ioctl(int flags, unsigned long request, void* arg) {
  return zos_ioctl_once(kCpldNode, flags, request, arg);
}
// Requests that take their argument by value.
CpldCall cpld_ioctl_value(int flags, unsigned long request, unsigned long value);

// A property-store context for one operation, terminated when it goes.
class Store {
 public:
  explicit Store(const char* root) { status_ = proptree_initialize(root, &ctx_); }
  ~Store() {
    if (ctx_) proptree_terminate(ctx_);
  }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  int status() const { return status_; }
  proptree_ctx* ctx() const { return ctx_; }
  // The object of a physical slot (kind 2, no subslot, this chassis).
  int slot_object(u32 slot, char (&name)[32]) const;

 private:
  proptree_ctx* ctx_ = nullptr;
  int status_;
};

// "<prefix>/<slot>", the name of a slot's object under a prefix.
void prefixed_slot_object(const char* prefix, u32 slot, char (&name)[32]);

// True when the first strlen(want) bytes of have are want.
inline bool begins_with(const char* have, const char* want) {
  size_t n = 0;
  while (want[n] && have[n] == want[n]) ++n;
  return want[n] == '\0';
}

// The chassis-type strings both families know.
enum class ChassisKind { Other, Tambrel4, Tambrel7, Tambrel10, Sollex, Mireth };
// The kind of a chassis-type string; false when it is none of the names.
bool match_chassis_type(const char* type, ChassisKind* kind);

// Trace texts of reading the chassis-type string, per family.
struct ChassisReadTexts {
  const vtlog_msg_table* table;
  int (*module)();
  unsigned set_failed, init_failed, no_ctx, not_present, read_error, cannot_get;
};
// Reads property "chassis_type" of "midplane" through the process context of
// the OS layer (installing one when there is none); false after its traces.
bool read_chassis_type(const ChassisReadTexts& texts, char (&type)[32]);

// This supervisor's RP slot from its mastership file: the value, or -1 with
// errno when the file cannot be opened.
int read_local_rp_slot(const char** path);

// The attribute "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC" of the local chassis
// (low 8 bits), 0 after the trace when it cannot be read.
u32 num_slots_cc(int module);

// Writes names[code] (unknown for a code past the table) into buf of size
// bytes; nothing for a null buf.
void write_name(char* buf, size_t size, const char* const* names, size_t count, u32 code,
                const char* unknown);
// value / 1000, truncated toward zero.
void millivolt_to_volt(s32* value);

// Reset hooks of the source files; reset_all() runs all of them.
void reset_chassis();
void reset_state();
void reset_mireth();
void reset_fpga();
void reset_wymlog();
void reset_all();

}  // namespace kavmodslot

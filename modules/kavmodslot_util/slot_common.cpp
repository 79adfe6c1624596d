/*
 * Holds the helpers both chassis families share. These are per-family trace-module registration,
 * reading and classifying the midplane chassis-type string, reading the local RP slot from its
 * mastership file and reading the slot-count attribute. reset_all runs every file's reset hook in
 * a fixed order. Callers fetch the type text with read_chassis_type and then classify it with
 * match_chassis_type.
 */
#include "slot_common.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lykos.h"
#include "ordo.h"
#include "zos.h"

namespace kavmodslot {
namespace {

#define SLOT_COMMON_MSGS(X) X(MSG_NUM_SLOTS_FAILED, "ORDO: Failed to get NUM_SLOTS_CC value (err=%d)")

VTLOG_MESSAGES(slot_common_msgs, SLOT_COMMON_MSGS)

struct ChassisName {
  const char* name;
  bool prefix;  // any string that begins with the name matches
  ChassisKind kind;
};

// The chassis-type strings of the product line that these libraries tell
// apart; any other string is unrecognised.
constexpr ChassisName kChassisNames[] = {
    {"TAMBREL4SLOT", false, ChassisKind::Tambrel4},   {"TAMBREL7SLOT", false, ChassisKind::Tambrel7},
    {"TAMBREL10SLOT", false, ChassisKind::Tambrel10}, {"SOLLEX-KESTRIDON", true, ChassisKind::Sollex},
    {"MIRETH6SLOT", true, ChassisKind::Mireth},
};

constexpr char kLocalRpSlotFile[] = "/tmp/rp/proptree/mastership/local-rp-slot";

// A non-positive id is registered again on the next call, so a failed registration is retried
// rather than kept.
int registered(int& id, const char* name) {
  if (id <= 0) id = vtlog_register_module(name);
  return id;
}

}  // namespace

int module() {
  static int id = 0;
  return registered(id, "kavmodslot_util");
}

int mir_module() {
  static int id = 0;
  return registered(id, "mirmodslot_util");
}

// Packs the integer into the pointer argument for requests whose driver takes the value itself.
CpldCall cpld_ioctl_value(int flags, unsigned long request, unsigned long value) {
  return cpld_ioctl(flags, request, reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
}

int Store::slot_object(u32 slot, char (&name)[32]) const {
  proptree_location loc{PROPTREE_LOC_SLOT, static_cast<u16>(slot), 0xFFFF, 0xFFFF};
  return proptree_location_to_object(ctx_, &loc, name, sizeof name);
}

// Example: prefix cc and slot 5 give "cc/5". snprintf cuts longer names at 31 characters.
void prefixed_slot_object(const char* prefix, u32 slot, char (&name)[32]) {
  snprintf(name, sizeof name, "%s/%d", prefix, static_cast<int>(slot));
}

// The first table entry that matches wins. *kind is left untouched on a miss, so callers must not
// read it then.
bool match_chassis_type(const char* type, ChassisKind* kind) {
  for (const ChassisName& n : kChassisNames) {
    bool hit = n.prefix ? begins_with(type, n.name) : std::strcmp(type, n.name) == 0;
    if (hit) {
      *kind = n.kind;
      return true;
    }
  }
  return false;
}

bool read_chassis_type(const ChassisReadTexts& t, char (&type)[32]) {
  constexpr char kObject[] = "midplane";
  constexpr char kProperty[] = "chassis_type";
  proptree_ctx* ctx = nullptr;
  proptree_ctx* own = nullptr;  // a context nobody else keeps, ended here
  // If setting the context returns LYKOS_ERR_CONTEXT_SET, another context is already installed:
  // the new one is terminated and the installed one is used. On success the new context stays
  // installed. On any other set failure it is used once and terminated at the end.
  int rc = proptree_initialize(nullptr, &ctx);
  if (rc != 0) {
    vtlog_emit(t.table, t.init_failed, t.module(), VTLOG_ERROR, strerror(rc), rc);
    ctx = nullptr;
  } else if ((rc = lykos_proptree_context_set(ctx)) == LYKOS_ERR_CONTEXT_SET) {
    proptree_terminate(ctx);
    ctx = lykos_proptree_context();
  } else if (rc != 0) {
    vtlog_emit(t.table, t.set_failed, t.module(), VTLOG_ERROR, strerror(rc), rc);
    own = ctx;
  }
  bool ok = false;
  if (!ctx) {
    vtlog_emit(t.table, t.no_ctx, t.module(), VTLOG_ERROR);
  } else if (proptree_property_present(ctx, kObject, kProperty) != 0) {
    vtlog_emit(t.table, t.not_present, t.module(), VTLOG_ERROR, kObject, kProperty);
  } else if ((rc = proptree_property_get_string(ctx, kObject, kProperty, type, sizeof type)) != 0) {
    vtlog_emit(t.table, t.read_error, t.module(), VTLOG_ERROR, strerror(rc));
  } else {
    ok = true;
  }
  // cannot_get follows every specific failure trace, including the no-context trace after a failed
  // initialise.
  if (!ok) vtlog_emit(t.table, t.cannot_get, t.module(), VTLOG_ERROR);
  if (own) proptree_terminate(own);
  return ok;
}

// Only the first byte is read: "1" gives 1, and an empty file or a non-digit gives 0. *path is set
// before the open so the caller can trace it on failure.
int read_local_rp_slot(const char** path) {
  *path = kLocalRpSlotFile;
  int fd = zos_open(kLocalRpSlotFile, O_RDONLY);
  if (fd < 0) return -1;
  char text[2] = {};
  ssize_t n = zos_read(fd, text, 1);
  int value = n == 1 ? std::atoi(text) : 0;
  zos_close(fd);
  return value & 0xFF;
}

u32 num_slots_cc(int module) {
  u8 err = 0;
  u32 value = ordo_get_uint32_local_chassis(kAttrNumSlotsCc, &err);
  if (err != 0) {
    vtlog_emit(&slot_common_msgs, MSG_NUM_SLOTS_FAILED, module, VTLOG_ERROR, err);
    return 0;
  }
  return value & 0xFF;
}

void reset_all() {
  reset_chassis();
  reset_state();
  reset_mireth();
  reset_fpga();
  reset_wymlog();
}

}  // namespace kavmodslot

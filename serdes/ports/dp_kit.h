// The port-object library's kit: traces whose level is the prefix of their
// text, driver statuses mapped to port statuses, the library's registry of
// test resets, and the one way every type of this library is created,
// attached, detached and released (a "kind" names what differs).
#pragma once
#include <stdint.h>

#include <cstring>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "dev_port.h"
#include "devobj.h"
#include "vtlog.h"
#include "zemra_kit.h"

// Marks an operation of the common body that a variant may define again
// (REPLACE in its manifest): the common definition is weak, so the variant's
// own strong one is what the library exports and what the common body calls.
#define DEV_PORT_REPLACEABLE __attribute__((weak))

namespace dp {

// ---------------------------------------------------------------------------
// Traces

// A message's level is the prefix of its text: "Error:" error, "NOTICE:"
// notice, anything else ("DBG:", "INFO:", none) debug.
inline int level_of(const char* text) {
  if (std::strncmp(text, "Error:", 6) == 0) return VTLOG_ERROR;
  if (std::strncmp(text, "NOTICE:", 7) == 0) return VTLOG_NOTICE;
  return VTLOG_DEBUG;
}
// Traces under the device-object module, at the level of the message's prefix.
template <typename... Args>
void trace(const vtlog_msg_table& table, unsigned id, Args... args) {
  static_assert(tev::trace_args_fit<Args...>, ZEMRA_TRACE_ARGS_FIT_MESSAGE);
  vtlog_emit(&table, id, dev_obj_vtlog_mod_id, level_of(table.texts[id]), args...);
}
// A notice whose text carries no prefix.
template <typename... Args>
void notice(const vtlog_msg_table& table, unsigned id, Args... args) {
  static_assert(tev::trace_args_fit<Args...>, ZEMRA_TRACE_ARGS_FIT_MESSAGE);
  vtlog_emit(&table, id, dev_obj_vtlog_mod_id, VTLOG_NOTICE, args...);
}

// "Ingress" or "Egress" for a direction flag (non-zero: ingress).
inline const char* direction_name(u32 direction) { return direction ? "Ingress" : "Egress"; }

// Appends `suffix` to the caller's file name unless the name already ends
// with it: a caller that hands the same buffer to every register display
// gets the same file each time, not a name that grows past its buffer.
void append_once(char* name, const char* suffix);

// ---------------------------------------------------------------------------
// Driver statuses

// The port status of a driver call; a failure leaves the message traced with
// the arguments given.
template <typename... Args>
u32 mapped(tev_status st, const vtlog_msg_table& table, unsigned id, Args... args) {
  if (st != ERR_ASIC_SW_OK) trace(table, id, args...);
  return dev_port_ret_code(st);
}

// ---------------------------------------------------------------------------
// Process-wide state

bool register_reset(tev::reset_fn fn, void* state = nullptr);
// Puts every holder of process-wide state of the library back as loaded.
void reset_for_tests();
template <typename T>
using per_asic = tev::basic_per_asic<T, register_reset>;

// ---------------------------------------------------------------------------
// Objects

template <typename Record>
Record& as(void* obj) {
  return *static_cast<Record*>(obj);
}

// Operations of a table that only answer 0.
inline u32 done(void*) { return DEV_PORT_OK; }
inline u32 done_cb(void*, u32, u32, u32) { return DEV_PORT_OK; }
inline u32 done_cmd(void*, dev_port_cmd_req*) { return DEV_PORT_OK; }

// What a kind leaves as it is: no traces, no type code, nothing owned.
// A kind also names its `record` (beginning with dev_port_obj) and its
// `table` (the address of its function table).
struct kind_base {
  static constexpr u32 type_code = 0;
  static void creating() {}                          // before the allocation
  static void no_memory() {}                         // the allocation failed
  static void allocated() {}                         // the record is allocated
  static void created() {}                           // at the end of creation
  static void refused(const char* /*operation*/) {}  // attach or detach of a null object
  static void cleanup_refused() {}                   // cleanup of a null object
  static void release_owned(void* /*obj*/) {}        // what the object allocated itself
};

// The type's attach operation: its table installed after the framework's attach.
template <typename Kind>
u32 attach(void* obj, u32 a1, u32 a2, u32 a3) {
  if (!obj) {
    Kind::refused("attach");
    return DEV_PORT_BAD_ARGUMENT;
  }
  dev_base_attach(obj, a1, a2, a3);
  as<dev_port_obj>(obj).ft = Kind::table;
  return DEV_PORT_OK;
}

// The type's detach operation: the empty table back after the framework's detach.
template <typename Kind>
u32 detach(void* obj, u32 a1, u32 a2, u32 a3) {
  if (!obj) {
    Kind::refused("detach");
    return DEV_PORT_BAD_ARGUMENT;
  }
  dev_base_detach(obj, a1, a2, a3);
  as<dev_port_obj>(obj).ft = &dev_port_empty_ft;
  return DEV_PORT_OK;
}

// A kind as data: what the one compiled body that creates and releases every
// type's objects reads, and what a variant hands the common body for the
// creators it exports (dev_port_mac_create and kin) of its own records.
struct kind_ops {
  size_t size;  // of the record
  u32 type_code;
  dev_attach_fn attach, detach;
  void (*creating)();
  void (*no_memory)();
  void (*allocated)();
  void (*created)();
  void (*cleanup_refused)();
  void (*release_owned)(void* obj);
};
template <typename Kind>
inline constexpr kind_ops kind_ops_of{sizeof(typename Kind::record),
                                      Kind::type_code,
                                      attach<Kind>,
                                      detach<Kind>,
                                      Kind::creating,
                                      Kind::no_memory,
                                      Kind::allocated,
                                      Kind::created,
                                      Kind::cleanup_refused,
                                      Kind::release_owned};

// The type's creator: a zero-filled record on the framework's base with the
// empty table, the type's attach and detach in the base and the user word.
// The handle is written only when the allocation worked.
u32 create(void** handle, uintptr_t user, const kind_ops& kind);
template <typename Kind>
u32 create(void** handle, uintptr_t user) {
  return create(handle, user, kind_ops_of<Kind>);
}

// The type's cleanup: releases the record (and what the kind says the object owns).
u32 release(void* obj, const kind_ops& kind);
template <typename Kind>
u32 release(void* obj) {
  return release(obj, kind_ops_of<Kind>);
}

// ---------------------------------------------------------------------------
// Commands

// A command as a type's command slot reads it: the object, the request's
// input, and its status word (written only when the request has one).
template <typename Record>
struct cmd_request {
  using record = Record;
  Record& obj;
  void* in;
  u32* out;
  void answer(u32 v) const {
    if (out) *out = v;
  }
  template <typename T>
  T* input() const {
    return static_cast<T*>(in);
  }
};

// What a slot answers for a code it has no row for: 0; the status word as
// the caller set it (2 without one: callers judging a command by its status
// word); or 2, the code refused.
enum class slot_answer : u8 { ok, status_word, refused };
inline u32 unanswered(slot_answer a, const void* out) {
  switch (a) {
    case slot_answer::ok:
      return DEV_PORT_OK;
    case slot_answer::status_word:
      return out ? *static_cast<const u32*>(out) : u32{DEV_PORT_BAD_ARGUMENT};
    case slot_answer::refused:
      break;
  }
  return DEV_PORT_BAD_ARGUMENT;
}

// One command code of a type: its operation (over what the slot hands it,
// the object or a request built from it) and whether it reads an input or
// writes an output (a request without them is refused with 2).
template <typename Obj>
struct command_row {
  u32 code;
  u32 (*op)(Obj& obj, void* in, void* out);
  bool input = false;
  bool output = false;
};

// How a slot answers beside its rows.
template <typename Obj>
struct slot {
  slot_answer no_row = slot_answer::ok;
  // The command's answer (2 for a refused request) is also its status word,
  // written when the request has one.
  bool status_word = false;
  // Traces a code without a row.
  void (*unknown)(const Obj* obj, u32 code) = nullptr;
};

// The row of the request's code in the tables given, or the slot's answer
// for a code without one; 2 for a null request.
template <typename Obj>
u32 dispatch(Obj* obj, const dev_port_cmd_req* req,
             std::initializer_list<std::span<const command_row<std::type_identity_t<Obj>>>> tables,
             const slot<std::type_identity_t<Obj>>& s = {}) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  for (std::span<const command_row<Obj>> rows : tables)
    for (const command_row<Obj>& row : rows) {
      if (row.code != req->code) continue;
      const bool refused = (row.input && !req->input) || (row.output && !req->output);
      const u32 st = refused ? u32{DEV_PORT_BAD_ARGUMENT} : row.op(*obj, req->input, req->output);
      if (s.status_word && req->output) *static_cast<u32*>(req->output) = st;
      return st;
    }
  if (s.unknown) s.unknown(obj, req->code);
  return unanswered(s.no_row, req->output);
}

}  // namespace dp

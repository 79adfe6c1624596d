/*
 * Holds the shared bodies of the port-object kit: the registry of test resets, and the creation
 * and release that every kind goes through by way of a kind_ops. Creation fills the record on the
 * framework base and starts it with the empty table until attach. It also appends file-name
 * suffixes without repeating them.
 */
#include "dp_kit.h"

namespace dp {
namespace {

constexpr u32 kMaxResets = 32;

// Built on first use: holders register from their static constructors.
tev::reset_registry<kMaxResets>& registry() {
  static tev::reset_registry<kMaxResets> r;
  return r;
}

}  // namespace

bool register_reset(tev::reset_fn fn, void* state) { return registry().add(fn, state); }

void reset_for_tests() { registry().run(); }

u32 create(void** handle, uintptr_t user, const kind_ops& kind) {
  kind.creating();
  void* rec = dev_malloc(kind.size);
  if (!rec) {
    kind.no_memory();
    return DEV_PORT_NO_MEMORY;
  }
  kind.allocated();
  *handle = rec;
  dev_memset(rec, 0, kind.size);
  dev_base_init(rec);
  dev_port_obj& p = as<dev_port_obj>(rec);
  p.ft = &dev_port_empty_ft;
  p.base.own_ops.attach = kind.attach;
  p.base.class_ops.attach = kind.attach;
  p.base.own_ops.detach = kind.detach;
  p.user = user;
  p.type = kind.type_code;
  kind.created();
  return DEV_PORT_OK;
}

u32 release(void* obj, const kind_ops& kind) {
  if (!obj) {
    kind.cleanup_refused();
    return DEV_PORT_BAD_ARGUMENT;
  }
  kind.release_owned(obj);
  dev_free(obj);
  return DEV_PORT_OK;
}

void append_once(char* name, const char* suffix) {
  const size_t have = std::strlen(name), add = std::strlen(suffix);
  // The length check keeps name + have - add inside the string. For example, "serdes" with ".txt"
  // becomes "serdes.txt", and a second call leaves it as it is.
  if (have >= add && std::strcmp(name + have - add, suffix) == 0) return;
  std::memcpy(name + have, suffix, add + 1);
}

}  // namespace dp

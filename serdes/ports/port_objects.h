// The network port's MAC and NIF SerDes objects as the common body sees
// them. Every variant creates them through dev_port_mac_create and
// dev_port_serdes_create (dev_port.cpp, beside the other creators) over the
// kinds it defines (its own records). The
// variants with the nif part (VK, ORVEN) also hand over their operations:
// the part writes the exported tables and the SerDes object's command slot.
#pragma once
#include <span>

#include "dp_kit.h"

namespace dp {

// Each library's MAC and NIF SerDes object kinds.
extern const kind_ops kMacKind;
extern const kind_ops kSerdesKind;

// A port object's operations; its table's interrupt slots answer 0, its
// cleanup releases the record by its kind.
struct port_ops {
  u32 (*init)(void* obj, void* cfg);
  u32 (*start)(void* obj);
  u32 (*stop)(void* obj);
  u32 (*command)(void* obj, dev_port_cmd_req* req);
};
template <const port_ops& Ops, const kind_ops& Kind>
inline constexpr dev_port_ft table_of{[](void* obj, void* cfg) { return Ops.init(obj, cfg); },
                                      [](void* obj) { return release(obj, Kind); },
                                      [](void* obj) { return Ops.start(obj); },
                                      [](void* obj) { return Ops.stop(obj); },
                                      done_cb,
                                      [](void* obj, dev_port_cmd_req* req) { return Ops.command(obj, req); },
                                      done,
                                      done,
                                      nullptr};

// ---------------------------------------------------------------------------
// The nif part

// The NIF SerDes object as its command slot sees it: each variant's own
// record behind it.
struct nif_serdes_object;
// One command code of the NIF SerDes object (dispatch): its operation over
// the object, the request's input and its status word.
using serdes_command = command_row<nif_serdes_object>;
// A variant's command operation over its own request (a cmd_request of its
// record, or a type built on one).
template <typename Request, u32 (*Op)(const Request&)>
u32 command_op(nif_serdes_object& obj, void* in, void* out) {
  using record = typename Request::record;
  return Op(Request{cmd_request<record>{as<record>(&obj), in, static_cast<u32*>(out)}});
}

// The NIF SerDes object's operations; the table's stop and interrupt slots
// answer 0. A code without a row answers 0.
struct serdes_ops {
  u32 (*init)(void* obj, void* cfg);
  u32 (*start)(void* obj);
  std::span<const serdes_command> commands;
};
extern const serdes_ops kSerdes;

// The MAC object's operations.
extern const port_ops kMac;

// The NIF SerDes object's creation and cleanup traces, the same for every
// record that takes them.
void serdes_creating();
void serdes_no_memory();
void serdes_created();
void serdes_cleanup_refused();
template <typename Record, const dev_port_ft* Table>
struct nif_serdes_kind : kind_base {
  using record = Record;
  static constexpr const dev_port_ft* table = Table;
  static void creating() { serdes_creating(); }
  static void no_memory() { serdes_no_memory(); }
  static void created() { serdes_created(); }
  static void cleanup_refused() { serdes_cleanup_refused(); }
};

// ---------------------------------------------------------------------------
// The sli part

// The stack-link MAC and SerDes objects' kinds, and the MAC's operations.
extern const kind_ops kSliMacKind;
extern const kind_ops kSliSerdesKind;
extern const port_ops kSliMac;

}  // namespace dp

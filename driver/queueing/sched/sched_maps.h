// Flow-control maps of the ingress and egress schedulers: for each
// packet-buffer FIFO, the network, RCP and CPU ports its flow control applies
// to. The set and the reset of a port's bit are read-modify-writes of one map
// field; the reset flips the bit (exclusive or), so it clears a bit the set
// put there and sets one that was clear.
#pragma once
#include "tev_kit.h"

namespace sched_maps {

enum class bit_op { set, flip };

// The two network-port fields of a map: ports 0 to 63 in the lower one, ports
// from 64 in the upper one (a port past its width is refused by the access layer).
struct port_map {
  kel_field_ref lower, upper;
};

constexpr u32 kLowerPorts = 64;

inline u64 apply(u64 value, u64 mask, bit_op op) { return op == bit_op::set ? value | mask : value ^ mask; }

// A failed read writes nothing and returns its status; else the write's status.
inline tev_status port_bit(u32 asic, const port_map& map, u32 port, u32 fifo, bit_op op) {
  const bool lower = port < kLowerPorts;
  const kel_field_ref& f = lower ? map.lower : map.upper;
  const u64 mask = tev::bit(lower ? port : port - kLowerPorts);
  return tev::modify(asic, f, {.entry = fifo}, [&](u64 v) { return apply(v, mask, op); });
}

// RCP port bit `shift` of a 4-byte map field; a shift of 32 or more has no bit.
inline tev_status rcp_bit(u32 asic, const kel_field_ref& f, u8 shift, u32 fifo, bit_op op) {
  const u32 mask = shift < 32 ? 1u << shift : 0;
  return tev::modify(asic, f, {.entry = fifo}, [&](u64 v) { return static_cast<u32>(apply(v, mask, op)); });
}

}  // namespace sched_maps

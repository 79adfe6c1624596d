// Register spaces of pellan quads behind this program's NIF and SIF SerDes
// windows: words kept per (interface, quad, offset), every access recorded,
// reads that fail or that a hook answers.
#pragma once
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "zemra_types.h"

namespace pellanwin {

using key = std::tuple<u32, u32, u32>;  // module_type (0 NIF, 1 SIF), quad, offset

struct access {
  bool write;
  u32 module, quad, offset, value;
};

void clear();
u32 peek(u32 module, u32 quad, u32 offset);
void poke(u32 module, u32 quad, u32 offset, u32 value);
// Every window access since clear(), in order.
const std::vector<access>& accesses();
std::vector<access> writes();
// The next `count` reads of the register fail with `status` (the word stays unread).
void fail_reads(u32 module, u32 quad, u32 offset, u32 status, unsigned count = 1);
// Every read of the register answers what the hook makes of the word kept.
void on_read(u32 module, u32 quad, u32 offset, std::function<u32(u32 kept)> hook);

}  // namespace pellanwin

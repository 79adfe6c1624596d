// The command table of a port object: one row per command code (and
// port-mode set), with what the command reads at the request's input, the
// operation, where the status word comes from and the record fields that
// keep the input afterwards. Each object names its own request view (`Cmd`,
// with `in`, `out`, `value`, `flag`, `m`, `word()` and `bytes()`), its own
// port-mode sets and its record; the rows are run the same way everywhere.
#pragma once
#include <cstring>

#include "dev_port.h"
#include "zemra_types.h"

namespace dp {

// What a command reads at in. Without in, a command that reads it gives out
// word 2 and makes no access; `optional` commands deal with a null in themselves.
enum class arg : u8 { none, flag, word, buffer, optional };

// Where the out word comes from: the op's driver status as returned, mapped
// to a port status, the port status of a NUG operation as returned, or
// written (or left) by the op itself.
enum class answer : u8 { raw, mapped, nug, own };

template <typename Cmd, typename Set, typename Record>
struct code_row {
  u16 code;
  Set set;
  arg in;
  u32 (*op)(Cmd& c);
  answer out;
  u32 Record::*word_kept = nullptr;  // the record field that keeps the word at in afterwards
  u8 Record::*byte_kept = nullptr;   // or its first byte
};

// Whether the row reads a value or buffer at in (and so cannot run without it).
template <typename Row>
bool needs_input(const Row& r) {
  return r.in != arg::none && r.in != arg::optional;
}

// The row's command on a request whose in, if the row needs it, is there.
template <typename Row, typename Cmd>
void run(const Row& r, Cmd& c) {
  if (r.in == arg::word) std::memcpy(&c.value, c.in, sizeof c.value);
  if (r.in == arg::flag || r.in == arg::word) c.flag = *c.bytes();
  const u32 result = r.op(c);
  switch (r.out) {
    case answer::raw:
    case answer::nug:
      *c.out = result;
      break;
    case answer::mapped:
      *c.out = dev_port_ret_code(result);
      break;
    case answer::own:
      break;
  }
  if (r.word_kept) c.m.*r.word_kept = *c.word();
  if (r.byte_kept) c.m.*r.byte_kept = *c.bytes();
}

}  // namespace dp

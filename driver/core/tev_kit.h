// The driver's operation kit: every register operation of the driver is
// written with these few pieces, so that each shape (a typed field access, a
// read-modify-write, an image built from zero, a zero-fill, a table of steps, a
// bounded poll, per-ASIC state) and its failure rule lives in one place.
//
// A typical operation reads like this:
//
//   tev_status tev_nif_mac_tx_en(u32 asic, u8 core, u32, u32 port, u32 enable) {
//     return tev::traced(tev::field_write(asic, fld::NifMacControl_transmitEn, {.entry = port}, enable),
//                        nif_mac_msgs, MSG_TX_EN_FAILED, port, asic, core);
//   }
//   tev_status set_ipg(u32 asic, u32 port) {
//     const tev::field_value ipg[] = {{fld::NifMacControl_ipg, 12}};
//     return tev::modify(asic, reg::NifMacControl, {.entry = port}, ipg, tev::on_fail::stop);
//   }
//
// Failure rules that hold for every operation built here:
// - a value's C++ type is its width on the access layer (u8, u16, u32, u64; a
//   plain int literal travels as u32);
// - a read with an output pointer stores the output only when the read worked;
// - a read-modify-write whose read failed writes nothing and returns the read's
//   status, unless the call names clear_and_go_on: a failed read leaves no
//   image worth writing (an entry of 0xFFFF fails a read as a coordinate but a
//   write takes it as "every entry", which would spread an image built from
//   zero over the table);
// - a multi-step write names its policy at the call (on_fail::stop or or_all,
//   or for an entry write the two rules of write_rule below);
// - an operation whose order of field accesses is fixed says so at the call:
//   modify and switch_bits on a field make a field read and a field write
//   (the words of that field only); the forms on a register id make one entry
//   read and one entry write.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <optional>
#include <type_traits>

#include "kel_api.h"
#include "regdb_ids.h"
#include "tev_trace.h"
#include "zemra_kit.h"

namespace tev {

// ---------------------------------------------------------------------------
// Coordinates

// Coordinates below the register id; a wildcard selects every index.
struct at {
  u8 core = 0;
  u8 tla = 0;
  u16 inst = 0;
  u32 entry = 0;
};
constexpr u8 kAllTlas = KEL_WILDCARD_TLA;
constexpr u16 kAllInst = KEL_WILDCARD_INST;
constexpr u32 kAllEntries = KEL_WILDCARD_ENTRY;
// Every entry of entry 0 of TLA and instance 0: the coordinates of a table-wide write.
constexpr at kEveryEntry{.entry = kAllEntries};

// Access mode in which the access layer drives a co-simulation.
constexpr u8 kCosimMode = 3;

// ---------------------------------------------------------------------------
// Register images

// Words of one entry of a register (the widest variant's); 0 for an id that
// names no register.
constexpr u32 entry_words(u16 reg_id) { return reg_id < REG_ID_END ? REG_WORDS[reg_id] : 0; }

// Words of the widest register of the family (its register files).
constexpr u32 kLargeWords = 2048;

// An entry image of the listed registers, sized at compile time by the widest
// of them and zeroed: the image of an operation whose registers are constants.
// The few register files of 128 words or more get an image of their size too;
// an operation on them keeps a large image.
template <u16... Regs>
struct image_of {
  static_assert(sizeof...(Regs) > 0, "an image names its registers");
  static_assert(((entry_words(Regs) > 0) && ...), "not a register id");
  static constexpr u32 words = std::max({entry_words(Regs)...});
  u32 w[words] = {};
  void clear() { std::fill_n(w, words, 0u); }
};

// An entry image of a register known only at run time (or of the widest of a
// table's registers, given as a word count): a small buffer on the stack, or,
// for the few registers wider than it, a zeroed block from the heap. Only the
// register's words are cleared. When that allocation fails, w is null:
// status() gives ERR_ASIC_SW_MEM_ALLOC_FAILED, and the access layer refuses the
// null image before any access.
struct word_count {
  u32 n;
};
class entry_image {
 public:
  static constexpr u32 kInlineWords = 32;
  explicit entry_image(u16 reg_id) : entry_image(word_count{entry_words(reg_id)}) {}
  explicit entry_image(word_count n) : words_(std::max(n.n, 1u)) {
    if (words_ > kInlineWords) {
      heap_ = new (std::nothrow) u32[words_];
      w = heap_;
    }
    clear();
  }
  ~entry_image() { delete[] heap_; }
  entry_image(const entry_image&) = delete;
  entry_image& operator=(const entry_image&) = delete;

  u32 words() const { return words_; }
  tev_status status() const { return w ? ERR_ASIC_SW_OK : ERR_ASIC_SW_MEM_ALLOC_FAILED; }
  void clear() {
    if (w) std::fill_n(w, words_, 0u);
  }

 private:
  u32 words_;
  u32* heap_ = nullptr;
  u32 inline_[kInlineWords];

 public:
  u32* w = inline_;
};

// An image of the widest register, for an operation that copies whole register
// files, or whose register a caller names and which may be any of them.
struct large_image {
  u32 w[kLargeWords] = {};
};
// An all-zero image: the source of every zero-fill (never cleared again).
extern const large_image zero_image;

// ---------------------------------------------------------------------------
// Typed values

template <typename T>
concept field_width = std::same_as<T, u8> || std::same_as<T, u16> || std::same_as<T, u32> ||
    std::same_as<T, u64> || std::same_as<T, int>;
// The type a value travels as: a plain int literal is a 4-byte value.
template <field_width T>
using wire_t = std::conditional_t<std::is_same_v<T, int>, u32, T>;

// One field and the value a writer gives it, with the value's width.
struct field_value {
  kel_field_ref field;
  u64 value;
  u8 bytes;
  constexpr field_value() : field{}, value(0), bytes(4) {}
  template <field_width T>
  constexpr field_value(const kel_field_ref& f, T v)
      : field(f), value(static_cast<wire_t<T>>(v)), bytes(sizeof(wire_t<T>)) {}
};

namespace detail {
// The value in the width of its field_value, as the access layer reads it.
struct wire_value {
  u8 b;
  u16 h;
  u32 w;
  u64 d;
  u8 bytes;
  explicit wire_value(u64 v, u8 n)
      : b(static_cast<u8>(v)), h(static_cast<u16>(v)), w(static_cast<u32>(v)), d(v), bytes(n) {}
  const void* ptr() const {
    switch (bytes) {
      case 1:
        return &b;
      case 2:
        return &h;
      case 8:
        return &d;
      default:
        return &w;
    }
  }
};
}  // namespace detail

// ---------------------------------------------------------------------------
// Single accesses

inline tev_status reg_read(u32 asic, u16 reg_id, const at& c, u32* img) {
  return asic_reg_read(asic, c.core, c.tla, c.inst, c.entry, reg_id, img);
}
inline tev_status reg_write(u32 asic, u16 reg_id, const at& c, const u32* img) {
  return asic_reg_write(asic, c.core, c.tla, c.inst, c.entry, reg_id, img);
}

// A one-word register read into, or written from, a plain u32: the register is
// a template argument, so that naming a wider one does not compile.
template <u16 Reg>
tev_status word_read(u32 asic, const at& c, u32* word) {
  static_assert(entry_words(Reg) == 1, "a plain u32 holds a one-word register only");
  return reg_read(asic, Reg, c, word);
}
template <u16 Reg>
tev_status word_write(u32 asic, const at& c, u32 word) {
  static_assert(entry_words(Reg) == 1, "a plain u32 holds a one-word register only");
  return reg_write(asic, Reg, c, &word);
}

inline tev_status field_set(u32 asic, const field_value& v, u32* img) {
  const detail::wire_value w(v.value, v.bytes);
  return asic_reg_field_set(asic, v.field.reg, v.field.index, v.field.id, v.bytes, w.ptr(), img);
}
template <field_width T>
tev_status field_set(u32 asic, const kel_field_ref& f, T value, u32* img) {
  return field_set(asic, field_value(f, value), img);
}
template <field_width T>
tev_status field_get(u32 asic, const kel_field_ref& f, const u32* img, T* value) {
  wire_t<T> v{};
  const tev_status st = asic_reg_field_get(asic, f.reg, f.index, f.id, sizeof v, &v, img);
  if (st == ERR_ASIC_SW_OK) *value = v;
  return st;
}

inline tev_status field_write(u32 asic, const field_value& v, const at& c) {
  const detail::wire_value w(v.value, v.bytes);
  return asic_reg_field_write(asic, c.core, c.tla, c.inst, c.entry, v.field.reg, v.field.index, v.field.id,
                              v.bytes, w.ptr());
}
template <field_width T>
tev_status field_write(u32 asic, const kel_field_ref& f, const at& c, T value) {
  return field_write(asic, field_value(f, value), c);
}
template <field_width T>
tev_status field_read(u32 asic, const kel_field_ref& f, const at& c, T* value) {
  wire_t<T> v{};
  const tev_status st =
      asic_reg_field_read(asic, c.core, c.tla, c.inst, c.entry, f.reg, f.index, f.id, sizeof v, &v);
  if (st == ERR_ASIC_SW_OK) *value = v;
  return st;
}

// A single-field read whose entry is first checked against the register's
// entry count: the access layer's field read does not test coordinates, so an
// entry at or beyond the table gives 0x8 here with no register access (a
// failed count query is returned as it is). The value is stored only when the
// read worked.
template <field_width T>
tev_status field_read_in_table(u32 asic, const kel_field_ref& f, const at& c, T* value) {
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, f.reg, &entries)) return st;
  if (c.entry >= entries) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return field_read(asic, f, c, value);
}

// The accessor shape of the property operations: a non-zero write flag writes
// *value, else the field is read into it.
template <field_width T>
tev_status access(u32 asic, const kel_field_ref& f, const at& c, T* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return write ? field_write(asic, f, c, *value) : field_read(asic, f, c, value);
}

// The accessor shape for a table whose entry comes from the caller: as
// access(), with the read checked against the table like field_read_in_table
// (the write is checked by the access layer), so that an entry past the table
// gives 0x8 both ways.
template <field_width T>
tev_status access_in_table(u32 asic, const kel_field_ref& f, const at& c, T* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return write ? field_write(asic, f, c, *value) : field_read_in_table(asic, f, c, value);
}

// ---------------------------------------------------------------------------
// Multi-step writes (failure policies: on_fail of zemra_kit.h)

// Sets every field of the list in the image; the OR of the sets.
inline tev_status fields_set(u32 asic, const field_value* fields, size_t n, u32* img) {
  tev_status st = ERR_ASIC_SW_OK;
  for (size_t i = 0; i < n; ++i) st |= field_set(asic, fields[i], img);
  return st;
}
template <size_t N>
tev_status fields_set(u32 asic, const field_value (&fields)[N], u32* img) {
  return fields_set(asic, fields, N, img);
}

// How an accessor reports a failure: as the step returned it, or folded into
// one status whatever the step (the property operations whose callers test
// for a single failure code).
struct folding {
  tev_status any_failure = ERR_ASIC_SW_OK;  // ERR_ASIC_SW_OK: the status as it is
  constexpr tev_status operator()(tev_status st) const {
    return st == ERR_ASIC_SW_OK || any_failure == ERR_ASIC_SW_OK ? st : any_failure;
  }
};
constexpr folding pass_status{};
constexpr folding any_failure_is_2{ERR_ASIC_SW_PARAM};

// The failure rule of an entry written from an image (read first or built
// from zero), named at the call: on_fail::stop writes nothing after a refused
// set and returns the sets' OR; on_fail::or_all writes anyway and ORs the sets
// in; write_whatever writes whatever the sets said and reports only the
// accesses (the values are the entry's own or checked by the caller, and a
// refused one leaves its field as it was); clear_and_go_on takes a failed read
// as an entry of zeroes and goes on as or_all, the read's status ORed in (the
// operations that rebuild the named fields whether or not the old entry could
// be read).
struct write_rule {
  bool write_after_failed_set;
  bool sets_reported;
  bool go_on_after_failed_read;
  constexpr write_rule(on_fail p)  // NOLINT(google-explicit-constructor): the policies convert as they are
      : write_after_failed_set(p != on_fail::stop), sets_reported(true), go_on_after_failed_read(false) {}
  constexpr write_rule(bool after_set, bool reported, bool after_read)
      : write_after_failed_set(after_set), sets_reported(reported), go_on_after_failed_read(after_read) {}
};
constexpr write_rule write_whatever{true, false, false};
constexpr write_rule clear_and_go_on{true, true, true};

namespace detail {
// The sets made by edit(img) (their OR), then the entry written by the rule.
template <typename Edit>
tev_status edit_and_write(u32 asic, u16 reg_id, const at& c, u32* img, write_rule rule, Edit&& edit) {
  const tev_status set = edit(img);
  if (set != ERR_ASIC_SW_OK && !rule.write_after_failed_set) return set;
  return (rule.sets_reported ? set : ERR_ASIC_SW_OK) | reg_write(asic, reg_id, c, img);
}
inline tev_status set_and_write(u32 asic, u16 reg_id, const at& c, const field_value* fields, size_t n,
                                u32* img, write_rule rule) {
  return edit_and_write(asic, reg_id, c, img, rule,
                        [&](u32* w) -> tev_status { return fields_set(asic, fields, n, w); });
}
}  // namespace detail

// The read-modify-write of one entry every other form goes through: the entry
// is read into img (at least the register's words), edit(img) makes the
// changes and returns the OR of its sets and gets, and the entry is written
// back by the rule; fields edit leaves alone keep what was read. A failed read
// writes nothing and returns its status, unless the rule is clear_and_go_on.
template <typename Edit>
requires std::invocable<Edit, u32*> tev_status modify(u32 asic, u16 reg_id, const at& c, u32* img,
                                                      write_rule rule, Edit&& edit) {
  const tev_status read = reg_read(asic, reg_id, c, img);
  if (read != ERR_ASIC_SW_OK) {
    if (!rule.go_on_after_failed_read) return read;
    std::fill_n(img, entry_words(reg_id), 0u);
  }
  return read | detail::edit_and_write(asic, reg_id, c, img, rule, edit);
}
// As above in an image of the register's own size.
template <typename Edit>
requires std::invocable<Edit, u32*> tev_status modify(u32 asic, u16 reg_id, const at& c, write_rule rule,
                                                      Edit&& edit) {
  entry_image img(reg_id);
  if (tev_status st = img.status()) return st;
  return modify(asic, reg_id, c, img.w, rule, edit);
}

// Read-modify-write of a list of fields: the named fields change, the rest
// keep what was read. The image is the caller's (at least the register's
// words) where the entry as written goes on to another register.
inline tev_status modify(u32 asic, u16 reg_id, const at& c, const field_value* fields, size_t n,
                         write_rule rule, u32* img) {
  return modify(asic, reg_id, c, img, rule,
                [&](u32* w) -> tev_status { return fields_set(asic, fields, n, w); });
}
inline tev_status modify(u32 asic, u16 reg_id, const at& c, const field_value* fields, size_t n,
                         write_rule rule) {
  return modify(asic, reg_id, c, rule, [&](u32* w) -> tev_status { return fields_set(asic, fields, n, w); });
}
template <size_t N>
tev_status modify(u32 asic, u16 reg_id, const at& c, const field_value (&fields)[N], write_rule rule) {
  return modify(asic, reg_id, c, fields, N, rule);
}

// An entry built from zero: fields not named are written 0; nothing is read.
inline tev_status write_from_zero(u32 asic, u16 reg_id, const at& c, const field_value* fields, size_t n,
                                  write_rule rule) {
  entry_image img(reg_id);
  if (tev_status st = img.status()) return st;
  return detail::set_and_write(asic, reg_id, c, fields, n, img.w, rule);
}
template <size_t N>
tev_status write_from_zero(u32 asic, u16 reg_id, const at& c, const field_value (&fields)[N],
                           write_rule rule) {
  return write_from_zero(asic, reg_id, c, fields, N, rule);
}

// The read-first accessor: the field's entry is read; then, by the write flag,
// the field is got from it into *value, or *value is set into it and the entry
// written back (on_fail::stop writes nothing after a refused set, or_all writes
// the entry as read). A failed read ends the access with nothing written and
// *value untouched; *value is stored only when the read and the get worked.
// Every status goes out through fold. A null value is the caller's to check.
template <field_width T>
tev_status read_first(u32 asic, const kel_field_ref& f, const at& c, T* value, u32 write, on_fail policy,
                      folding fold = pass_status) {
  entry_image img(f.reg);
  if (tev_status st = img.status()) return fold(st);
  if (tev_status st = reg_read(asic, f.reg, c, img.w)) return fold(st);
  if (!write) return fold(field_get(asic, f, img.w, value));
  const field_value v(f, *value);
  return fold(detail::set_and_write(asic, f.reg, c, &v, 1, img.w, policy));
}

// The one-byte flag form of read_first: the byte is written widened as it is
// (a value the field cannot take is the access layer's to refuse); a read
// hands back 1 only when the field holds 1, else 0 (a wider field holding 5
// reads as 0), and stores nothing when anything failed.
inline tev_status read_first_flag(u32 asic, const kel_field_ref& f, const at& c, u8* value, u32 write,
                                  on_fail policy, folding fold = pass_status) {
  u32 v = *value;
  if (tev_status st = read_first(asic, f, c, &v, write, policy, fold)) return st;
  if (!write) *value = v == 1 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

// ---------------------------------------------------------------------------
// Read-first accessor rules, first words of an entry

// The rules of a read-first accessor over a register named apart from its
// field: the write policy and the folding of read_first (of the accesses'
// statuses), a check the operation makes only once the entry is read (a failed
// check returns its own status, not folded, with nothing got or written), and
// whether a read hands back the field or 1 for any non-zero field (a status bit
// of a wider field, got as 4 bytes).
struct first_read {
  on_fail policy = on_fail::stop;
  folding fold = pass_status;
  guard after_read = {true, ERR_ASIC_SW_OK};
  bool as_flag = false;
};
template <field_width T>
tev_status read_first(u32 asic, u16 reg_id, const kel_field_ref& f, const at& c, T* value, u32 write,
                      const first_read& rules) {
  const folding fold = rules.fold;
  entry_image img(reg_id);
  if (tev_status st = img.status()) return fold(st);
  if (tev_status st = reg_read(asic, reg_id, c, img.w)) return fold(st);
  if (!rules.after_read.ok) return rules.after_read.status;
  if (write) {
    const field_value v(f, *value);
    return fold(detail::set_and_write(asic, reg_id, c, &v, 1, img.w, rules.policy));
  }
  if (!rules.as_flag) return fold(field_get(asic, f, img.w, value));
  u32 got = 0;
  if (tev_status st = field_get(asic, f, img.w, &got)) return fold(st);
  *value = got != 0;
  return ERR_ASIC_SW_OK;
}

// Word 0 of an entry of a register known at run time: read (stored only when
// the read worked), or written with the entry's other words 0.
inline tev_status first_word_read(u32 asic, u16 reg_id, const at& c, u32* word) {
  entry_image img(reg_id);
  const tev_status st = reg_read(asic, reg_id, c, img.w);
  if (st == ERR_ASIC_SW_OK) *word = img.w[0];
  return st;
}
inline tev_status first_word_write(u32 asic, u16 reg_id, const at& c, u32 word) {
  entry_image img(reg_id);
  if (img.w) img.w[0] = word;
  return reg_write(asic, reg_id, c, img.w);
}

// A run of entries of one memory written with zeroes, one access each: step k
// of first to end - 1 writes at the coordinates where(k, &c) gives, or fails
// with where's status and writes nothing; the steps go on or stop by policy.
template <typename Where>
tev_status zero_entries(u32 asic, u16 reg_id, u32 first, u32 end, on_fail policy, Where&& where) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 k = first; k < end; ++k) {
    at c;
    tev_status one = where(k, &c);
    if (one == ERR_ASIC_SW_OK) one = reg_write(asic, reg_id, c, zero_image.w);
    st |= one;
    if (st != ERR_ASIC_SW_OK && policy == on_fail::stop) return st;
  }
  return st;
}

// Calls show(asic) for every ASIC of the process, for the dumps that report no
// status; the number of ASICs shown.
template <typename Show>
u32 show_every_asic(Show&& show) {
  const u32 n = asic_get_num_asics();
  for (u32 asic = 0; asic < n; ++asic) show(asic);
  return n;
}

// ---------------------------------------------------------------------------

// Field writes one after another, each a single access.
template <size_t N>
tev_status field_writes(u32 asic, const at& c, const field_value (&fields)[N], on_fail policy) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const field_value& f : fields) {
    st |= field_write(asic, f, c);
    if (st != ERR_ASIC_SW_OK && policy == on_fail::stop) return st;
  }
  return st;
}

// Bit n of a lane or port mask. A bit past 63 stands for a bit past every
// field: setting it is refused by the access layer, clearing it changes nothing.
constexpr u64 bit(u64 n) { return n < 64 ? u64{1} << n : u64{1} << 63; }

// How a field's read-modify-write reads the field: as field_read, or first
// checked against the register's entry count as field_read_in_table (an entry
// from a caller's number past the table gives 0x8 with no access).
enum class entry_check : u8 { none, in_table };

// Read-modify-write of one field: a field read (the words of that field
// only), then a field write of next(old). A failed read writes nothing and
// returns its status; else the write's status. A next that answers a
// std::optional leaves the field unwritten where it answers nothing (a write
// only when the field does not already hold its value), and the read's status
// is returned. A value past the field's width is refused by the access layer
// (ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH) and the field keeps its value.
template <typename Next>
requires std::invocable<Next, u64> tev_status modify(u32 asic, const kel_field_ref& f, const at& c,
                                                     Next&& next, entry_check check = entry_check::none) {
  u64 v = 0;
  if (tev_status st =
          check == entry_check::in_table ? field_read_in_table(asic, f, c, &v) : field_read(asic, f, c, &v))
    return st;
  if constexpr (std::is_same_v<std::invoke_result_t<Next, u64>, std::optional<u64>>) {
    const std::optional<u64> to = next(v);
    return to ? field_write(asic, f, c, *to) : ERR_ASIC_SW_OK;
  } else {
    return field_write(asic, f, c, u64{next(v)});
  }
}

// Sets (on) or clears the bits of mask in one field, as modify() of a field.
inline tev_status switch_bits(u32 asic, const kel_field_ref& f, const at& c, u64 mask, bool on) {
  return modify(asic, f, c, [&](u64 v) { return on ? v | mask : v & ~mask; });
}

// Sets (on) or clears the bits of mask in word 0 of an entry (the queue bit
// registers, one bit per queue in the whole word): the entry is read and
// written back with the other bits as they were, even when mask is empty. A
// failed read writes nothing and returns its status; else the write's status.
inline tev_status switch_bits(u32 asic, u16 reg_id, const at& c, u32 mask, bool on) {
  return modify(asic, reg_id, c, on_fail::stop, [&](u32* w) -> tev_status {
    w[0] = on ? w[0] | mask : w[0] & ~mask;
    return ERR_ASIC_SW_OK;
  });
}

// Bits of several fields of one entry: one entry read, each field's bits of
// mask set (on) or cleared, one entry write. A failed read writes nothing; a
// refused get or set writes nothing and returns the OR of them.
struct field_bits {
  kel_field_ref field;
  u64 mask;
};
template <size_t N>
tev_status switch_bits(u32 asic, u16 reg_id, const at& c, const field_bits (&fields)[N], bool on) {
  return modify(asic, reg_id, c, on_fail::stop, [&](u32* w) -> tev_status {
    tev_status st = ERR_ASIC_SW_OK;
    for (const field_bits& f : fields) {
      u64 v = 0;
      st |= field_get(asic, f.field, w, &v);
      st |= field_set(asic, f.field, on ? v | f.mask : v & ~f.mask, w);
    }
    return st;
  });
}

// Bit n of a vector of `width` bits, or no bit at all from the width on: the
// network-port lane engine skips a lane past its lane vectors (a set of such a
// lane changes nothing) where bit() has it refused.
constexpr u64 bit_within(u64 n, u32 width) { return n < width ? bit(n) : 0; }

// The mask of a list of lanes: bit L of every lane L below width.
inline u64 lanes_mask(const u16* lanes, u32 n, u32 width = 64) {
  u64 mask = 0;
  for (u32 i = 0; i < n; ++i) mask |= bit_within(lanes[i], width);
  return mask;
}

// A caller's instance number as a TLA coordinate: a number at or past the
// every-TLA wildcard becomes a TLA no register has, which the access layer
// refuses (0x8), instead of a write to every TLA or to a wrapped one.
constexpr u8 tla_of(u32 n) { return n < kAllTlas ? static_cast<u8>(n) : static_cast<u8>(kAllTlas - 1); }

// A read into a caller's output that holds 0 when the read failed (the getters
// that report "0 when the read fails").
template <field_width T>
tev_status read_or_zero(u32 asic, const kel_field_ref& f, const at& c, T* out) {
  *out = 0;
  return field_read(asic, f, c, out);
}

// Single field writes at one place, each made whatever the earlier ones
// returned: st is their OR, and each call returns its own status (for the
// operations that report only their last lane).
struct or_writer {
  u32 asic;
  at c;
  tev_status st = ERR_ASIC_SW_OK;
  template <field_width T>
  tev_status operator()(const kel_field_ref& f, T value) {
    const tev_status s = field_write(asic, f, c, value);
    st |= s;
    return s;
  }
};

// Lane-engine reset sequences: each step is one lane reset of a port
// (asic, core, instance, first lane, port mode, flag); the steps run in table
// order whatever the earlier ones returned, and the result is their OR.
using lane_reset_fn = tev_status (*)(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
enum class level : u8 {
  clear,
  set,
  given,      // the flag of the call
  not_given,  // set when the flag of the call is 0
};
struct reset_step {
  lane_reset_fn op;
  level to;
};
inline tev_status run_resets(const reset_step* steps, size_t n, u32 asic, u32 core, u32 inst, u32 lane,
                             u32 mode, u32 given) {
  tev_status st = ERR_ASIC_SW_OK;
  for (size_t i = 0; i < n; ++i) {
    const level to = steps[i].to;
    const u32 flag = to == level::set         ? 1
                     : to == level::given     ? given
                     : to == level::not_given ? given == 0
                                              : 0;
    st |= steps[i].op(asic, core, inst, lane, mode, flag);
  }
  return st;
}
template <size_t N>
tev_status run_resets(const reset_step (&steps)[N], u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                      u32 given = 0) {
  return run_resets(steps, N, asic, core, inst, lane, mode, given);
}

// Every entry of each memory of the list written with zeroes (every TLA and
// instance where the memory has several of them is the caller's choice of c).
template <typename Range>
tev_status zero_fill(u32 asic, const Range& memories, on_fail policy, const at& c = kEveryEntry) {
  return each(memories, policy, [&](u16 reg_id) { return reg_write(asic, reg_id, c, zero_image.w); });
}

// A table of steps, each an operation on one ASIC, run in order under a policy.
using step_fn = tev_status (*)(u32 asic);
template <typename Range>
tev_status run_steps(u32 asic, const Range& steps, on_fail policy) {
  return each(steps, policy, [asic](step_fn step) { return step(asic); });
}

// Calls op for ASICs 0 to asics - 1 under a policy: on_fail::stop ends the walk
// at the first failing ASIC with its status, or_all makes every call and ORs.
template <typename Op>
tev_status for_asics(u32 asics, on_fail policy, Op&& op) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 asic = 0; asic < asics; ++asic) {
    st |= op(asic);
    if (st != ERR_ASIC_SW_OK && policy == on_fail::stop) return st;
  }
  return st;
}
// Calls op for every ASIC of the process; by default the OR, whatever an
// earlier call returned.
template <typename Op>
tev_status for_every_asic(Op&& op, on_fail policy = on_fail::or_all) {
  return for_asics(asic_get_num_asics(), policy, op);
}

// A constant answer into a caller's output (the getters of fixed geometry):
// a null output is refused.
template <typename T>
tev_status answer(T* out, T value) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = value;
  return ERR_ASIC_SW_OK;
}

// The entry count of a register into a caller's output, the answer of the
// size queries (a null output is refused before the query).
inline tev_status entry_count(u32 asic, u16 reg_id, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return asic_get_reg_num_entries(asic, reg_id, out);
}

// The width in bits of a field, and the largest value it holds (all 32 bits
// set for a field of 32 bits or more), into a caller's output.
inline tev_status field_width_bits(u32 asic, const kel_field_ref& f, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u8 width = 0;
  if (tev_status st = asic_reg_field_get_size(asic, f.reg, f.index, f.id, &width)) return st;
  *out = width;
  return ERR_ASIC_SW_OK;
}
inline tev_status field_max(u32 asic, const kel_field_ref& f, u32* out) {
  u32 width = 0;
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = field_width_bits(asic, f, &width)) return st;
  *out = width >= 32 ? ~0u : (1u << width) - 1;
  return ERR_ASIC_SW_OK;
}

// An entry worked out from a caller's numbers (a group times its stride, a
// base plus a client): one that would wrap round or land on the every-entry
// wildcard is refused like an entry past the table, before any access.
inline tev_status computed_entry(u64 entry, u32* out) {
  if (entry >= kAllEntries) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *out = static_cast<u32>(entry);
  return ERR_ASIC_SW_OK;
}

// ---------------------------------------------------------------------------
// Guards and traces

// A caller's entry number: the every-entry number would spread a whole-entry
// write over the table, so it is refused like an entry past the table.
constexpr guard one_entry(u32 entry) { return {entry != kAllEntries, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}; }

// A failed step leaves an error trace of the calling file's message table;
// the status is returned either way.
template <typename... Args>
tev_status traced(tev_status st, const vtlog_msg_table& table, unsigned id, Args... args) {
  if (st != ERR_ASIC_SW_OK) trace_error(table, id, args...);
  return st;
}

// ---------------------------------------------------------------------------
// Bounded polls on the time seam (poll: zemra_kit.h)

// Polls one field until it reads want.
inline poll_result poll_field(u32 asic, const kel_field_ref& f, const at& c, u32 want, u32 tries,
                              u32 sleep_us) {
  return poll(tries, sleep_us, [&](bool* done) {
    u32 v = 0;
    const tev_status st = field_read(asic, f, c, &v);
    *done = st == ERR_ASIC_SW_OK && v == want;
    return st;
  });
}

// ---------------------------------------------------------------------------
// Process-wide state

// Resets of process-wide state, for unit tests: every holder of such state
// registers its reset once (at load), and reset_for_tests() runs them all.
// False when the registry is full (a build with more holders than it has room for).
bool register_reset(reset_fn fn, void* state = nullptr);
void run_registered_resets();

// State kept per ASIC, put back to T{} by the test reset.
template <typename T>
using per_asic = basic_per_asic<T, register_reset>;

}  // namespace tev

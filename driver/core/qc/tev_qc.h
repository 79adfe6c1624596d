// Internals shared by the health-check (quiet check) sources: register
// geometry and the coordinate walk of the probes, the log, names for messages
// and the descriptor-row roles.
#pragma once
#include "tev_api.h"
#include "tev_kit.h"

namespace tev::qc {

// The end of every register-id list and descriptor table of the checks.
constexpr u32 kListEnd = REG_ID_END;

// The walk of a probe: every TLA instance (outermost), register instance and
// entry (innermost) of a register.
struct geometry {
  u16 tlas = 0;
  u16 inst = 0;
  u32 entries = 0;
};
struct coord {
  u8 tla;
  u16 inst;
  u32 entry;
};
// The register's geometry in ASIC 0's database (every ASIC of a process is
// of one variant): the OR of the three queries.
tev_status geometry_of(u16 reg_id, geometry* g);
// Calls step(coord) at every coordinate while it returns true; false when a
// step ended the walk.
template <typename Step>
bool walk(const geometry& g, Step&& step) {
  for (u32 t = 0; t < g.tlas; ++t)
    for (u32 i = 0; i < g.inst; ++i)
      for (u32 e = 0; e < g.entries; ++e)
        if (!step(coord{static_cast<u8>(t), static_cast<u16>(i), e})) return false;
  return true;
}

// Names for messages ("" for an id without one).
const char* reg_name(u16 reg_id);
const char* field_name(u32 field_id);

// Writes "INFO: " and the formatted text (cut to 505 characters) to the open
// health-check log; nothing while no log is open or the gate is off.
void log_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens the log of a run anew (false when it cannot be created) and closes it.
bool open_log(const char* path);
void close_log();

// Whether a disagreement's line goes to the log: the gate is on and a log is open.
inline bool log_takes_lines() { return tev_platform_qc_error_enabled && gfptr; }
// The line of a disagreement just counted in the run total: the message (cut
// to 255 characters) and the total.
void log_mismatch(const char* format, ...);

// The mismatch flag of one comparison, as the entry check gives it: a
// disagreement is counted, and line() logs it only when the log takes it.
template <typename Line>
u32 compare_with(u64 value, u64 expected, u64 mask, Line&& line) {
  if (((value ^ expected) & mask) == 0) return 0;
  ++qc_error_total;
  if (log_takes_lines()) line();
  return 1;
}
// The same with the message's format and arguments.
template <typename... Args>
u32 compare(const u32*, u64 value, u64 expected, u64 mask, const char* format, Args... args) {
  return compare_with(value, expected, mask, [&] { log_mismatch(format, args...); });
}

// The disagreements of the set bits of missing, in ascending order of bit:
// each counted as compare counts it, line(k) logging that of bit k while the
// log takes lines. Returns their number.
template <typename Line>
u32 mismatches(u32 missing, Line&& line) {
  const u32 k = static_cast<u32>(__builtin_popcount(missing));
  if (!log_takes_lines()) {
    qc_error_total += k;
    return k;
  }
  for (u32 b = 0; b < 32; ++b)
    if (missing >> b & 1u) {
      ++qc_error_total;
      line(b);
    }
  return k;
}

// One field of a row read at a coordinate of reg_id, 4 bytes.
inline tev_status read_field(const u32* asic, u32 core, u16 reg_id, const coord& c, const qc_field_row& row,
                             u32* value) {
  return asic_reg_field_read(*asic, static_cast<u8>(core), c.tla, c.inst, c.entry, reg_id, row.field_index,
                             row.field_id, 4, value);
}
// The row's field read from the row's own register.
inline tev_status read_row(const u32* asic, u32 core, const coord& c, const qc_field_row& row, u32* value) {
  return read_field(asic, core, static_cast<u16>(row.reg_id), c, row, value);
}

// Role k of a descriptor table: null when the table ends before it or the
// row marks the role absent.
inline const qc_field_row* role(const qc_field_row* rows, u32 k) {
  for (u32 i = 0; i < k; ++i)
    if (rows[i].reg_id == kListEnd) return nullptr;
  const qc_field_row& r = rows[k];
  return r.reg_id == kListEnd || r.field_id == QC_NO_FIELD ? nullptr : &r;
}
// Every role 0..n-1 present.
inline bool roles_present(const qc_field_row* rows, u32 n) {
  for (u32 k = 0; k < n; ++k)
    if (!role(rows, k)) return false;
  return true;
}

// A bitmap of one bit per buffer number from the allocator, released when it
// goes; marking refuses numbers past its size.
class bitmap {
 public:
  explicit bitmap(u32 bits);
  ~bitmap();
  bitmap(const bitmap&) = delete;
  bitmap& operator=(const bitmap&) = delete;
  bool ok() const { return words_ != nullptr; }
  u32 size() const { return bits_; }
  void clear();
  // Calls fn(base, missing) in ascending order for every 32 numbers from
  // base with some below the size not marked (bit k of missing: base + k),
  // and leaves the bitmap clear.
  template <typename Fn>
  void drain_unmarked(Fn&& fn) {
    for (u32 w = 0; w < (bits_ + 31) / 32; ++w) {
      const u32 left = bits_ - 32 * w;
      const u32 missing = ~words_[w] & (left < 32 ? (1u << left) - 1 : ~0u);
      words_[w] = 0;
      if (missing) fn(32 * w, missing);
    }
  }
  bool in_range(u32 b) const { return b < bits_; }
  bool marked(u32 b) const { return in_range(b) && (words_[b / 32] >> (b % 32) & 1u); }
  void mark(u32 b) {
    if (in_range(b)) words_[b / 32] |= 1u << (b % 32);
  }

 private:
  u32 bits_;
  u32* words_;
};

}  // namespace tev::qc

namespace tev::qc {
// The 39 block exception lists in the order the exception clearing walks
// them, and the NIF list of 64-bit registers with their compared bits.
constexpr u32 kClearLists = 39;
extern const u32* const clear_lists[kClearLists];
extern const qc_nif_exception_row nif_exception_list[];
}  // namespace tev::qc

// The heart of the health check: the entry check through which every
// comparison passes, the health-check log it writes, and the probes over whole
// registers and plain fields. A probe walks every coordinate of one register on
// one core, compares what it reads with what an idle ASIC shows, logs one line
// per disagreement and hands back the number of disagreements; failed accesses
// show only in the returned status.
#include <stdarg.h>
#include <stdio.h>

#include "selva.h"
#include "tev_qc.h"
#include "zos.h"

extern "C" {
// Running count of mismatches found by tev_qc_entry_check. It is zeroed by tev_qc_init_api and by
// the reset hook. Every mismatch line prints it as totalQcErr after the increment, so the first
// mismatch of a run prints 1.
u32 qc_error_total = 0;
// Handle of the health-check log, opened by open_log and closed by close_log. While it is null,
// log_info writes nothing.
FILE* gfptr = nullptr;
}

namespace tev::qc {
namespace {

// Every mismatch line wraps the formatted message together with the running total.
constexpr char kMismatchLine[] = "Error in quiet check : %s totalQcErr : %d\n";
constexpr char kReadFailedLine[] = "Error in reading register valuefor %s eCode value is %d\n";
// The second %s is "set" when the value read is nonzero and "not set" otherwise.
constexpr char kException[] = "%s is %s(value=0x%x) (asic=%d core=%d tla_inst=%d reg_inst=%d reg_idx = %d)";
// The value of a 64-bit register prints as one 64-bit number on every target.
constexpr char kExceptionLong[] =
    "%s is %s(value=0x%llx) (asic=%d core=%d tla_inst=%d reg_inst=%d reg_idx = %d)";
// The %lx values are passed cast to unsigned long so they match the format.
constexpr char kField[] =
    "%s.%s (0x%lx) is not %s (0x%lx) (asic=%d core=%d tla_inst=%d reg_inst=%d reg_idx = %d)";
constexpr char kFieldLong[] =
    "%s.%s (0x%llx) is not %s (0x%llx) (asic=%d core=%d tla_inst=%d reg_inst=%d reg_idx = %d)";
constexpr char kTwoFields[] =
    "%s %s(0x%x) is not equal to %s %s(0x%x) (asic=%d core=%d tla_inst=%d reg_inst=%d reg_idx = %d).";
// The third value prints with %x because it is passed as a plain u32.
constexpr char kSum[] =
    "%s.%s(0x%lx) is not equal to ((%s.%s(0x%lx)) + (%s.%s(0x%x))) on (asic=%d core=%d tla_inst=%d "
    "reg_inst=%d "
    "reg_idx = %d)";
// Each TLA instance number is passed twice, once for each bracket index.
constexpr char kGroup[] = "%s[%d][%d]: %s 0x%x is not equal to %s[%d][%d]: %s 0x%x.";

// The longest message of the entry check, and of a log line after "INFO: ".
constexpr size_t kMessageChars = 255;
// Longer lines are cut by vsnprintf; the buffers are one char larger to hold the terminator.
constexpr size_t kLineChars = 505;

// Masks that make a compare cover every bit of a 32-bit or 64-bit value.
constexpr u64 kAll32 = 0xFFFFFFFFu;
constexpr u64 kAll64 = ~u64{0};

// Converts for %d arguments; a value above INT_MAX prints as negative.
int as_int(u32 v) { return static_cast<int>(v); }

// Reset hook that closes any open log and zeroes the running total; its argument is ignored.
void reset_globals(void*) {
  close_log();
  qc_error_total = 0;
}
// Registration runs during static initialization; the bool exists only so the call has somewhere
// to go.
const bool registered = register_reset(reset_globals);

}  // namespace

// Reads the three counts from ASIC 0 whichever ASIC is probed. The statuses are ORed, so a nonzero
// result means at least one query failed, and the probes then return before walking.
tev_status geometry_of(u16 reg_id, geometry* g) {
  return asic_get_tla_num_inst(0, reg_id, &g->tlas) | asic_get_reg_num_inst(0, reg_id, &g->inst) |
         asic_get_reg_num_entries(0, reg_id, &g->entries);
}

// Gives an empty string when the lookup fails or yields null, so the result can always go to %s.
const char* reg_name(u16 reg_id) {
  const char* name = "";
  return asic_reg_get_reg_name(0, reg_id, &name) == ERR_ASIC_SW_OK && name ? name : "";
}
const char* field_name(u32 field_id) {
  const char* name = "";
  return asic_get_reg_field_name(field_id, &name) == ERR_ASIC_SW_OK && name ? name : "";
}

// Writes only while the platform flag is set and a log is open. Every line gets the "INFO: "
// prefix; the newline must come from the format.
void log_info(const char* format, ...) {
  if (!tev_platform_qc_error_enabled || !gfptr) return;
  char line[kLineChars + 1];
  va_list ap;
  va_start(ap, format);
  vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  fprintf(gfptr, "INFO: %s", line);
}

// A null format gives an empty message, but the line is still written with the current total.
static void log_mismatch_v(const char* format, va_list ap) {
  char message[kMessageChars + 1] = "";
  if (format) vsnprintf(message, sizeof message, format, ap);
  log_info(kMismatchLine, message, as_int(qc_error_total));
}

// Formats and logs one mismatch line; it leaves qc_error_total as it is.
void log_mismatch(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  log_mismatch_v(format, ap);
  va_end(ap);
}

// Closes any earlier log first, so at most one handle is open. "w+" truncates, so each open starts
// an empty file. On failure gfptr stays null.
bool open_log(const char* path) {
  close_log();
  gfptr = zos_fopen(path, "w+");
  return gfptr != nullptr;
}
// The handle does not outlive the file: a later probe finds no log.
void close_log() {
  if (gfptr) fclose(gfptr);
  gfptr = nullptr;
}

// The word count rounds up: 33 bits give (33+31)/32 = 2 words. Zero bits still allocate one word.
// calloc zero-fills the words.
bitmap::bitmap(u32 bits)
    : bits_(bits),
      words_(static_cast<u32*>(
          __selva_calloc((bits + 31) / 32 ? (bits + 31) / 32 : 1, sizeof(u32), "qc_bitmap", SELVA_SITE))) {}
bitmap::~bitmap() {
  if (words_) __selva_free(words_, SELVA_SITE);
}
// Zeroes (bits_+31)/32 words, which is none when bits_ is 0.
void bitmap::clear() {
  for (u32 w = 0; w < (bits_ + 31) / 32; ++w) words_[w] = 0;
}

}  // namespace tev::qc

using namespace tev::qc;
using tev::qc::as_int;

namespace {

// The whole-register probes: one compare per entry of the register's first
// image word (wide: words 0 and 1 as the high and low halves).
tev_status exception_probe(const u32* asic, u32 core, u16 reg_id, u64 expected, u64 mask, bool wide,
                           u32* count) {
  if (!asic || !count) return ERR_ASIC_SW_NULL_PARAM;
  geometry g;
  // On a geometry failure *count is left untouched.
  if (tev_status st = geometry_of(reg_id, &g)) return st;
  const char* name = reg_name(reg_id);
  // Holds the words of one entry as the read returns them.
  tev::entry_image img(reg_id);
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  walk(g, [&](const coord& c) {
    const tev_status read =
        asic_reg_read(*asic, static_cast<u8>(core), c.tla, c.inst, c.entry, reg_id, img.w);
    // st is the OR of every read so far, so one failure keeps it nonzero for the rest of the walk.
    st |= read;
    // A failed read has nothing to compare; it shows in the status and the log.
    if (read == ERR_ASIC_SW_OK) {
      if (wide) {
        // Word 0 is the high half: w[0]=0x1 and w[1]=0x2 give 0x100000002.
        const u64 v = u64{img.w[0]} << 32 | img.w[1];
        n += compare(asic, v, expected, mask, kExceptionLong, name, v ? "set" : "not set",
                     static_cast<unsigned long long>(v), as_int(*asic), as_int(core), c.tla, c.inst,
                     as_int(c.entry));
      } else {
        const u32 v = img.w[0];
        n += compare(asic, v, expected, mask, kException, name, v ? "set" : "not set", v, as_int(*asic),
                     as_int(core), c.tla, c.inst, as_int(c.entry));
      }
    }
    // Because st accumulates, after the first failed read this line is written at every later
    // coordinate, carrying the ORed status.
    if (st != ERR_ASIC_SW_OK) log_info(kReadFailedLine, name, as_int(st));
    return true;
  });
  *count = n;
  // *count is set even when reads failed; it covers only the coordinates that were read.
  return st;
}

// The field probes: every row's field of reg_id at every coordinate; the first
// failed read ends the probe.
template <typename Row>
tev_status fields_probe(const u32* asic, u32 core, u16 reg_id, u32* count, const Row* rows) {
  // The rows end at the one whose reg_id is kListEnd.
  if (!rows || !asic || !count) return ERR_ASIC_SW_NULL_PARAM;
  geometry g;
  if (tev_status st = geometry_of(reg_id, &g)) return st;
  const char* name = reg_name(reg_id);
  // An 8-byte expected value selects a u64 read and the all-ones 64-bit mask.
  constexpr bool wide = sizeof(Row::expected) == 8;
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  walk(g, [&](const coord& c) {
    for (const Row* r = rows; r->reg_id != kListEnd; ++r) {
      std::conditional_t<wide, u64, u32> v = 0;
      // sizeof v tells the read to fill 4 or 8 bytes to match the row type.
      st = asic_reg_field_read(*asic, static_cast<u8>(core), c.tla, c.inst, c.entry, reg_id, r->field_index,
                               r->field_id, sizeof v, &v);
      // Returning false ends the walk with st holding the failing status.
      if (st != ERR_ASIC_SW_OK) return false;
      // The field's name is looked up only for a line of the log.
      if constexpr (wide) {
        n += compare_with(v, r->expected, kAll64, [&] {
          log_mismatch(kFieldLong, name, field_name(r->field_id), static_cast<unsigned long long>(v),
                       r->expected ? "set" : "zero", static_cast<unsigned long long>(r->expected),
                       as_int(*asic), as_int(core), c.tla, c.inst, as_int(c.entry));
        });
      } else {
        // The comparison uses the whole expected value; the log line's value and its set/zero word
        // come from the low 16 bits.
        const u32 low = r->expected & 0xFFFF;
        n += compare_with(v, r->expected, kAll32, [&] {
          log_mismatch(kField, name, field_name(r->field_id), static_cast<unsigned long>(v),
                       low ? "set" : "zero", static_cast<unsigned long>(low), as_int(*asic), as_int(core),
                       c.tla, c.inst, as_int(c.entry));
        });
      }
    }
    return true;
  });
  // On a failed read the status is returned and *count is not written.
  if (st != ERR_ASIC_SW_OK) return st;
  *count = n;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// Zeroes only the running total; the log is not touched.
tev_status tev_qc_init_api(void) {
  qc_error_total = 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_qc_entry_check(const u32*, u32* mismatch, u64 value, u64 expected, u64 mask,
                              const char* format, ...) {
  // Only the bits in mask count. With value 0x5 and expected 0x4, mask 0x4 gives (0x1 & 0x4) = 0,
  // a match, while mask 0x1 gives a mismatch.
  const bool differs = ((value ^ expected) & mask) != 0;
  // The mismatch output is optional.
  if (mismatch) *mismatch = differs ? 1 : 0;
  if (!differs) return ERR_ASIC_SW_OK;
  // The mismatch is counted even when no line is written.
  ++qc_error_total;
  if (!log_takes_lines()) return ERR_ASIC_SW_OK;
  va_list ap;
  va_start(ap, format);
  log_mismatch_v(format, ap);
  va_end(ap);
  // Always returns OK; a mismatch shows only through *mismatch and the total.
  return ERR_ASIC_SW_OK;
}

tev_status tev_qc_reg_read_exception(const u32* asic, u32 core, u32, u16 reg_id, u32 expected, u32* count) {
  return exception_probe(asic, core, reg_id, expected, kAll32, false, count);
}
tev_status tev_qc_reg_read_exception_with_mask(const u32* asic, u32 core, u32, u16 reg_id, u32 expected,
                                               u32 mask, u32* count) {
  return exception_probe(asic, core, reg_id, expected, mask, false, count);
}
// The 32-bit expected widens to u64 and is compared with the 64-bit value under the 64-bit mask.
tev_status tev_qc_reg_read_exception_with_mask_long(const u32* asic, u32 core, u32, u16 reg_id, u32 expected,
                                                    u64 mask, u32* count) {
  return exception_probe(asic, core, reg_id, expected, mask, true, count);
}

tev_status tev_qc_reg_fields(const u32* asic, u32 core, u16 reg_id, u32* count, const qc_field_row* rows) {
  return fields_probe(asic, core, reg_id, count, rows);
}
tev_status tev_qc_reg_fields_long(const u32* asic, u32 core, u16 reg_id, u32* count,
                                  const qc_field_row_long* rows) {
  return fields_probe(asic, core, reg_id, count, rows);
}

// Reads rows[0] and rows[1] at every coordinate of reg_id's geometry and checks that the two are
// equal; rows must hold at least two entries.
tev_status tev_qc_two_reg_field(const u32* asic, u32 core, u32, u16 reg_id, u32* count,
                                const qc_field_row* rows) {
  if (!rows || !asic || !count) return ERR_ASIC_SW_NULL_PARAM;
  geometry g;
  if (tev_status st = geometry_of(reg_id, &g)) return st;
  const qc_field_row &ra = rows[0], &rb = rows[1];
  const char *a_reg = reg_name(static_cast<u16>(ra.reg_id)), *b_reg = reg_name(static_cast<u16>(rb.reg_id));
  const char *a_field = field_name(ra.field_id), *b_field = field_name(rb.field_id);
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  walk(g, [&](const coord& c) {
    u32 a = 0, b = 0;
    // The two statuses are ORed, so the compare runs only when both reads succeed.
    const tev_status read = read_row(asic, core, c, ra, &a) | read_row(asic, core, c, rb, &b);
    st |= read;
    if (read == ERR_ASIC_SW_OK)
      n += compare(asic, a, b, kAll32, kTwoFields, a_reg, a_field, a, b_reg, b_field, b, as_int(*asic),
                   as_int(core), c.tla, c.inst, as_int(c.entry));
    return true;
  });
  *count = n;
  return st;
}

// Checks rows[0] == rows[1] + rows[2] at every coordinate of rows[0]'s register; rows must hold
// three entries.
tev_status tev_qc_rwe_summary_counter(const u32* asic, u32 core, u32, u32* count, const qc_field_row* rows) {
  if (!rows || !asic || !count) return ERR_ASIC_SW_NULL_PARAM;
  geometry g;
  if (tev_status st = geometry_of(static_cast<u16>(rows[0].reg_id), &g)) return st;
  const char* regs[3];
  const char* fields[3];
  for (int k = 0; k < 3; ++k) {
    regs[k] = reg_name(static_cast<u16>(rows[k].reg_id));
    fields[k] = field_name(rows[k].field_id);
  }
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  walk(g, [&](const coord& c) {
    u32 v[3] = {};
    tev_status read = ERR_ASIC_SW_OK;
    for (int k = 0; k < 3; ++k) read |= read_row(asic, core, c, rows[k], &v[k]);
    st |= read;
    if (read == ERR_ASIC_SW_OK)
      n += compare(asic, v[0], u32{v[1] + v[2]}, kAll32, kSum, regs[0], fields[0],
                   static_cast<unsigned long>(v[0]), regs[1], fields[1], static_cast<unsigned long>(v[1]),
                   regs[2], fields[2], v[2], as_int(*asic), as_int(core), c.tla, c.inst, as_int(c.entry));
    return true;
  });
  *count = n;
  return st;
}

// Visits only instance 0, entry 0 of each TLA instance.
tev_status tev_qc_fps_counters(const u32* asic, u32 core, u32, u32 split, u32, u32* count,
                               const qc_field_row* rows) {
  if (!rows || !asic || !count) return ERR_ASIC_SW_NULL_PARAM;
  u16 tlas = 0;
  if (tev_status st = asic_get_tla_num_inst(0, static_cast<u16>(rows[0].reg_id), &tlas)) return st;
  const qc_field_row &ra = rows[0], &rb = rows[1];
  const char *a_reg = reg_name(static_cast<u16>(ra.reg_id)), *b_reg = reg_name(static_cast<u16>(rb.reg_id));
  const char *a_field = field_name(ra.field_id), *b_field = field_name(rb.field_id);
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  // Both sides of one comparison: register, TLA instance, field and value.
  auto check = [&](const char* lr, u32 lt, const char* lf, u32 lv, const char* rr, u32 rt, const char* rf,
                   u32 rv) {
    n += compare(asic, lv, rv, kAll32, kGroup, lr, as_int(lt), as_int(lt), lf, lv, rr, as_int(rt), as_int(rt),
                 rf, rv);
  };
  // Two groups of TLA instances, [0, split) and [split, tlas); the first of
  // each is the reference of the others.
  const u32 bounds[][2] = {{0, split < tlas ? split : tlas}, {split, tlas}};
  for (const auto& group : bounds) {
    u32 ref_a = 0, ref_b = 0;
    bool ref_read = false;
    for (u32 t = group[0]; t < group[1]; ++t) {
      const coord c{static_cast<u8>(t), 0, 0};
      u32 a = 0, b = 0;
      const tev_status ra_st = read_row(asic, core, c, ra, &a), rb_st = read_row(asic, core, c, rb, &b);
      st |= ra_st | rb_st;
      // The first instance of a group compares its own two fields, then serves as the reference
      // for the rest of the group.
      if (t == group[0]) {
        ref_read = (ra_st | rb_st) == ERR_ASIC_SW_OK;
        ref_a = a;
        ref_b = b;
        if (ref_read) check(a_reg, t, a_field, a, b_reg, t, b_field, b);
        continue;
      }
      // If the reference read failed, the rest of the group is not compared, but its read statuses
      // are already in st.
      if (!ref_read) continue;
      // Each field is compared with the reference only when its own read succeeded.
      if (ra_st == ERR_ASIC_SW_OK) check(a_reg, t, a_field, a, a_reg, group[0], a_field, ref_a);
      if (rb_st == ERR_ASIC_SW_OK) check(b_reg, t, b_field, b, b_reg, group[0], b_field, ref_b);
    }
  }
  *count = n;
  return st;
}

}  // extern "C"

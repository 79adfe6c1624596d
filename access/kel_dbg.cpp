// Register debug access by name: console tools that take register and field
// names as an engineer types them. Their messages go to standard output
// whatever kel_print_enabled says (a console tool that stays silent is no use);
// the field prints can fill a caller's text buffer instead.
#include "kel_dbg.h"

#include <cstdarg>

#include "selva.h"

namespace kel {
namespace {

inline const reg_desc* record(s64 id) { return (id >= 1 && id < REG_ID_END) ? reg_list[id] : nullptr; }

inline char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const tla_bucket* find_block(const char* name) {
  const char first = upper_ascii(name[0]);
  if (first < 'A' || first > 'Z') return nullptr;
  for (const tla_bucket* b = &tla_map[tla_map_start[first - 'A']]; b->prefix[0] != '\0'; ++b) {
    if (strncmp(b->prefix, name, 3) == 0) return b;
  }
  return nullptr;
}

// Binary search of the block's id range by name. The variant lacks some ids
// of the family's numbering; where the middle one is absent the search looks
// at the top of the range instead and narrows it by one.
u16 find_reg_id(const char* name) {
  const tla_bucket* b = find_block(name);
  if (!b) return 0;
  s64 lo = b->first, hi = b->last;
  while (lo <= hi) {
    const s64 mid = (lo + hi) / 2;
    if (const reg_desc* r = record(mid)) {
      const int c = strcmp(r->name, name);
      if (c == 0) return static_cast<u16>(mid);
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid - 1;
      continue;
    }
    if (const reg_desc* top = record(hi); top && strcmp(top->name, name) == 0) return static_cast<u16>(hi);
    --hi;
  }
  return 0;
}

// Field ids number the byte-sorted field names of the family.
u32 find_field_id(const char* name) {
  u32 lo = 1, hi = FIELD_ID_FILLER;  // half-open
  while (lo < hi) {
    const u32 mid = lo + (hi - lo) / 2;
    const int c = strcmp(field_list_debug[mid], name);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return 0;
}

namespace {

constexpr size_t kTextBytes = 1000000;

// Console text: standard output, or a caller's text buffer of kTextBytes.
class text_out {
 public:
  explicit text_out(char* buffer) : buf_(buffer) {
    if (buf_) buf_[0] = '\0';
  }
  bool to_buffer() const { return buf_ != nullptr; }

  // Appends one piece. A piece that would bring the text to kTextBytes or
  // more is not kept: the text ends before it and false is returned.
  __attribute__((format(printf, 2, 3))) bool put(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    bool kept = true;
    if (!buf_) {
      vprintf(fmt, ap);
    } else {
      const int n = vsnprintf(buf_ + len_, kTextBytes - len_, fmt, ap);
      if (n < 0 || static_cast<size_t>(n) >= kTextBytes - len_) {
        buf_[len_] = '\0';
        kept = false;
      } else {
        len_ += static_cast<size_t>(n);
      }
    }
    va_end(ap);
    return kept;
  }

 private:
  char* buf_;
  size_t len_ = 0;
};

char* alloc_text(bool zeroed) {
  return static_cast<char*>(zeroed ? __selva_calloc(1, kTextBytes, "char", SELVA_SITE)
                                   : __selva_malloc(kTextBytes, "char", SELVA_SITE));
}

void say_not_found(const char* name) { printf("\n Register [%s] cannot be found in the RDL.", name); }
void say_out_of_bound() { printf("\n Input parameters Out of Bound."); }
void say_no_field_list(const char* name) { printf("\n Register [%s] has no field struct object.", name); }
void say_no_such_field(const char* name, const char* field) {
  printf("\n Register [%s] has no such field (%s)", name, field);
}

// What a tool says about a name it cannot find.
enum class on_unknown { quiet, say, say_line };

// Id of the register a tool names, 0 (after the tool's message) when unknown.
u16 tool_reg_id(const char* name, on_unknown how) {
  const u16 id = find_reg_id(name);
  if (!id && how != on_unknown::quiet) {
    say_not_found(name);
    if (how == on_unknown::say_line) printf("\n");
  }
  return id;
}

// The tools' bound check: TLA instance 255, instance 0xFFFF and entry 0xFFFF
// pass (each compared whole); a register of entries under one word does not.
bool tool_coords_ok(const reg_desc* r, const coords& c) {
  return r->entryInc >= 4 && coords_ok(r, c, false, true);
}

// A bound check's outcome, saying so when it failed.
bool said_in_bound(bool ok) {
  if (!ok) say_out_of_bound();
  return ok;
}

// Raw single-entry accesses address the coordinates as given, so a wildcard
// value (which no register has as an index) is out of bound for them.
bool raw_coords_ok(const reg_desc* r, const coords& c) {
  return r->entryInc >= 4 && coords_ok(r, c, false, false);
}

// A field of the register by name: its index in the field array and its id.
bool find_field(const reg_desc* r, const char* field, u16* index, u32* id) {
  const u32 wanted = find_field_id(field);
  if (!wanted) return false;
  return !for_each_field(r, [&](u16 i, const field_desc& f) {
    if (f.id != wanted) return true;
    *index = i;
    *id = f.id;
    return false;
  });
}

// How a tool answers a device it cannot use and a register name it cannot find.
struct tool_answers {
  tev_status no_device;
  on_unknown how;
  tev_status unknown;
};
// The console tools refuse the device as a parameter and go on quietly past
// a name they have said they cannot find.
constexpr tool_answers kConsoleAnswers{ERR_ASIC_SW_INVALID_PARAM, on_unknown::say, ERR_ASIC_SW_OK};
constexpr tool_answers kConsoleLineAnswers{ERR_ASIC_SW_INVALID_PARAM, on_unknown::say_line, ERR_ASIC_SW_OK};
// The tools that hand back text or results answer by status code alone.
constexpr tool_answers kCodedAnswers{ERR_ASIC_SW_DEVICE_INVALID, on_unknown::quiet, ERR_ASIC_SW_REG_INVALID};
// The tools that only look a name up (no device) refuse an unknown one.
constexpr tool_answers kLookupAnswers{ERR_ASIC_SW_INVALID_PARAM, on_unknown::say_line,
                                      ERR_ASIC_SW_INVALID_PARAM};

// The register a tool names (on one device, and the field for the field
// tools), or the tool's answer when its checks stop it.
struct tool_target {
  bool stop = false;
  tev_status answer = ERR_ASIC_SW_OK;  // what the tool returns when stopped
  device_s* d = nullptr;
  u16 id = 0;
  const reg_desc* r = nullptr;
  u16 index = 0;
  u32 fid = 0;
};

tool_target stopped(tev_status answer) {
  tool_target t;
  t.stop = true;
  t.answer = answer;
  return t;
}

// The name checks of a tool: the pointer arguments (the name, and
// others_given for the rest), then the register the name stands for.
tool_target tool_name(const char* name, bool others_given, const tool_answers& a) {
  if (!name || !others_given) return stopped(ERR_ASIC_SW_NULL_PARAM);
  tool_target t;
  t.id = tool_reg_id(name, a.how);
  if (!t.id) return stopped(a.unknown);
  t.r = reg_list[t.id];
  return t;
}

// The first checks of a tool on a device: the device, then those of tool_name.
tool_target tool_register(u32 asic, const char* name, bool others_given, const tool_answers& a) {
  device_s* d = usable_device(asic);
  if (!d) return stopped(a.no_device);
  tool_target t = tool_name(name, others_given, a);
  t.d = d;
  return t;
}

// The checks of the single-field console tools: those of tool_register, the
// tools' bound check, and the field by name; no_field answers a field the
// register lacks.
tool_target tool_field(u32 asic, const coords& c, const char* name, const char* field, tev_status no_field) {
  tool_target t = tool_register(asic, name, field != nullptr, kConsoleAnswers);
  if (t.stop) return t;
  if (!said_in_bound(tool_coords_ok(t.r, c))) return stopped(ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  if (!t.r->fields) {
    say_no_field_list(name);
    return stopped(ERR_ASIC_SW_OK);
  }
  if (!find_field(t.r, field, &t.index, &t.fid)) {
    say_no_such_field(name, field);
    return stopped(no_field);
  }
  return t;
}

const char* field_name(const field_desc& f) { return field_list_debug[f.id]; }

// Reads a field as 8 bytes; a failed read leaves the value 0.
tev_status read_field(u32 asic, const coords& at, u16 reg_id, u16 index, const field_desc& f, u64* value) {
  *value = 0;
  return asic_reg_field_read(asic, at.core, at.tla, at.inst, at.entry, reg_id, index, f.id, 8, value);
}

// Calls fn(coords) for each entry of one core: TLA instances expanded only
// when asked, instance 0xFFFF and entry 0xFFFF always; stops when fn returns false.
template <typename Fn>
bool for_each_tool_entry(const reg_desc* r, const coords& c, bool expand_tla, Fn&& fn) {
  const span ts = select(c.tla, KEL_WILDCARD_TLA, r->numTlas, expand_tla);
  const span is = select(c.inst, KEL_WILDCARD_INST, r->numInst, true);
  const span es = select(c.entry, KEL_WILDCARD_ENTRY, r->numEntries, true);
  coords at{c.core, 0, 0, 0};
  for (u32 t = ts.first; t < ts.end; ++t) {
    at.tla = static_cast<u8>(t);
    for (u32 i = is.first; i < is.end; ++i) {
      at.inst = static_cast<u16>(i);
      for (u32 e = es.first; e < es.end; ++e) {
        at.entry = e;
        if (!fn(at)) return false;
      }
    }
  }
  return true;
}

const char* flag_text(u8 flags, u8 bit, const char* on, const char* off) { return (flags & bit) ? on : off; }

constexpr char kRule[] =
    "======================================================================================================";
static_assert(sizeof kRule - 1 == 102);

// The table of non-zero fields written to a file: a heading before the first
// value of the call, an entry line before the first value of each entry.
class nonzero_table {
 public:
  nonzero_table(FILE* f, u32 asic, const reg_desc* r) : f_(f), asic_(asic), r_(r) {}
  void start_entry() { entry_started_ = false; }
  void row(const coords& at, const field_desc& f, u64 v) {
    if (!heading_written_) {
      fprintf(f_, "\n%s\n %-5s| %-5s| %-25s | %-45s | %-6s\n%s", kRule, "asic", "core", "Register Name",
              "Fields", "value", kRule);
      heading_written_ = true;
    }
    if (!entry_started_) {
      fprintf(f_, "\n%3d   %3d      %s[%d][%d] ", static_cast<int>(asic_), at.core, r_->name, at.inst,
              static_cast<int>(at.entry));
      entry_started_ = true;
    }
    fprintf(f_, "\n                                           %-45s : 0x%llx", field_name(f),
            static_cast<unsigned long long>(v));
  }

 private:
  FILE* f_;
  u32 asic_;
  const reg_desc* r_;
  bool heading_written_ = false;
  bool entry_started_ = false;
};

}  // namespace
}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_debug_get_reg_id(const char* name, u16* id) {
  const tool_target t = tool_name(name, id != nullptr, kLookupAnswers);
  if (t.stop) return t.answer;
  *id = t.id;
  return ERR_ASIC_SW_OK;
}

tev_status asic_debug_get_reg_inst(const char* name, u16* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  *count = 0;
  const tool_target t = tool_name(name, true, kLookupAnswers);
  if (t.stop) return t.answer;
  *count = t.r->numInst;
  return ERR_ASIC_SW_OK;
}

tev_status asic_debug_reg_attr(const char* name) {
  const tool_target t = tool_name(name, true, kLookupAnswers);
  if (t.stop) return t.answer;
  const reg_desc* r = t.r;
  printf("\n Reg Attributes: %s ", r->name);
  printf("\n Base Address (baseAddr)      : 0x%08x ", r->baseAddr);
  for (u32 c = 0; c < group_cores(r); ++c)
    printf("\n Relative Addr C%d (BA+groupBA): 0x%08x ", static_cast<int>(c), entry_address(r, c, 0, 0, 0));
  printf("\n Num TLA Inst (numTlas)       : %d ", r->numTlas);
  printf("\n Num Reg Inst (numInst)       : %d ", r->numInst);
  printf("\n Num Reg Entries (numEntries) : %u ", r->numEntries);
  printf("\n Size of Reg (entryInc)       : %d ", r->entryInc);
  printf("\n");
  return ERR_ASIC_SW_OK;
}

tev_status asic_debug_field_attr(const char* name) {
  const tool_target t = tool_name(name, true, kConsoleAnswers);
  if (t.stop) return t.answer;
  const reg_desc* r = t.r;
  if (!r->fields) {
    say_no_field_list(name);
    return ERR_ASIC_SW_OK;
  }
  printf("\n>Reg Fields for: %s \n", r->name);
  for_each_field(r, [](u16, const field_desc& f) {
    printf("Word-offset = %2d | Width = %3d | SBP = %2d | [%s%s%s%s] : %s\n", f.word_offset, f.width, f.sbp,
           flag_text(f.flags, KEL_FLAG_RD, "RD|", "--|"), flag_text(f.flags, KEL_FLAG_WR, "WR|", "--|"),
           flag_text(f.flags, KEL_FLAG_RC, "RC|", "--|"), flag_text(f.flags, KEL_FLAG_W1C, "W1C", "---"),
           field_name(f));
    return true;
  });
  printf("\n");
  return ERR_ASIC_SW_OK;
}

tev_status asic_debug_reg_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name) {
  const tool_target t = tool_register(asic, name, true, kConsoleLineAnswers);
  if (t.stop) return t.answer;
  device_s* d = t.d;
  const reg_desc* r = t.r;
  const coords c{core, tla, inst, entry};
  if (!said_in_bound(raw_coords_ok(r, c))) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  u32* words = static_cast<u32*>(__selva_malloc(r->entryInc, "u32", SELVA_SITE));
  if (!words) {
    printf("\n KEL ERR: Kernel - unable to alloc memory (obviously unexpected).");
    return ERR_ASIC_KERNEL_ERROR;
  }
  // Straight from the hardware: neither the shadow nor the cache is asked.
  d->readBlock(window_address(d, entry_address(r, c)), words, r->entryInc);
  printf("\nModule %d - %s[%d][%d] \n", tla, r->name, inst, static_cast<int>(entry));
  for (u32 k = 0; k < r->entryInc / 4u; ++k) printf("\n %d: 0x%08x", static_cast<int>(k), words[k]);
  printf("\n");
  __selva_free(words, SELVA_SITE);
  return ERR_ASIC_SW_OK;
}

tev_status asic_debug_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name, u32 word,
                                u32 value) {
  const tool_target t = tool_register(asic, name, true, kConsoleAnswers);
  if (t.stop) return t.answer;
  device_s* d = t.d;
  const reg_desc* r = t.r;
  const coords c{core, tla, inst, entry};
  if (!said_in_bound(raw_coords_ok(r, c) && word < r->entryInc / 4u)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  d->writeBlock(window_address(d, entry_address(r, c)) + 4u * word, &value, 4);
  return ERR_ASIC_SW_OK;
}

tev_status asic_debug_reg_fields_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                       u32 to_buffer, char** text) {
  char* buffer = nullptr;
  if (to_buffer) {
    if (!text) return ERR_ASIC_SW_INVALID_PARAM;
    buffer = alloc_text(false);
    *text = buffer;
    if (!buffer) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
    buffer[0] = '\0';
  }
  auto refuse = [&](tev_status st) {
    if (buffer) {
      __selva_free(buffer, SELVA_SITE);
      *text = nullptr;
    }
    return st;
  };
  const tool_target t = tool_register(asic, name, true, kConsoleAnswers);
  // An unknown name is answered OK, and the caller owns the (empty) text then.
  if (t.stop) return t.answer == ERR_ASIC_SW_OK ? t.answer : refuse(t.answer);
  const u16 id = t.id;
  const reg_desc* r = t.r;
  if (!r->fields) {
    say_no_field_list(name);
    return ERR_ASIC_SW_OK;
  }
  const coords c{core, tla, inst, entry};
  if (!said_in_bound(tool_coords_ok(r, c))) return refuse(ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  text_out out(buffer);
  tev_status result = ERR_ASIC_SW_OK;
  const bool complete = for_each_tool_entry(r, c, false, [&](const coords& at) {
    if (!out.put("\nModule %d - %s[%d][%d] \n", at.tla, r->name, at.inst, static_cast<int>(at.entry)))
      return false;
    return for_each_field(r, [&](u16 index, const field_desc& f) {
      u64 v;
      result |= read_field(asic, at, id, index, f, &v);
      return out.put("\n%-25s : 0x%llx", field_name(f), static_cast<unsigned long long>(v));
    });
  });
  // A full buffer keeps the text gathered so far; the caller sees it cut.
  if (!complete) return ERR_ASIC_SW_OK;
  if (!out.to_buffer()) printf("\n");
  return result;
}

tev_status asic_debug_reg_fields_non_zero_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry,
                                                const char* name, char** text, u32 by_field) {
  if (!text) return ERR_ASIC_SW_INVALID_PARAM;
  *text = nullptr;
  const tool_target t = tool_register(asic, name, true, kCodedAnswers);
  if (t.stop) return t.answer;
  const u16 id = t.id;
  const reg_desc* r = t.r;
  if (!r->fields) return ERR_ASIC_SW_FIELD_INVALID;
  const coords c{core, tla, inst, entry};
  if (!said_in_bound(tool_coords_ok(r, c))) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  char* buffer = alloc_text(true);
  if (!buffer) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  *text = buffer;
  text_out out(buffer);
  tev_status result = ERR_ASIC_SW_OK;
  if (by_field) {
    const bool complete = for_each_tool_entry(r, c, true, [&](const coords& at) {
      return for_each_field(r, [&](u16 index, const field_desc& f) {
        u64 v;
        result = read_field(asic, at, id, index, f, &v);
        if (result != ERR_ASIC_SW_OK || v == 0) return true;
        return out.put("\nAsic %d core %d inst %d - %s[%d][%d]", static_cast<int>(asic), at.core, at.tla,
                       r->name, at.inst, static_cast<int>(at.entry)) &&
               out.put(".%s : 0x%llx", field_name(f), static_cast<unsigned long long>(v));
      });
    });
    return complete ? result : ERR_ASIC_SW_OK;
  }
  const u32 words = r->entryInc / 4u;
  u32* image = static_cast<u32*>(__selva_malloc(r->entryInc, "u32", SELVA_SITE));
  if (!image) return ERR_ASIC_SW_OK;
  const bool complete = for_each_tool_entry(r, c, true, [&](const coords& at) {
    memset(image, 0, r->entryInc);
    result = asic_reg_read(asic, at.core, at.tla, at.inst, at.entry, id, image);
    if (result != ERR_ASIC_SW_OK) return true;
    for (u32 k = 0; k < words; ++k) {
      if (image[k] == 0) continue;
      if (!out.put("\nAsic %d core %d inst %d - %s[%d][%d].%d : 0x%x ", static_cast<int>(asic), at.core,
                   at.tla, r->name, at.inst, static_cast<int>(at.entry), static_cast<int>(k), image[k]))
        return false;
    }
    return true;
  });
  __selva_free(image, SELVA_SITE);
  return complete ? result : ERR_ASIC_SW_OK;
}

tev_status asic_debug_reg_clear_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name) {
  const tool_target t = tool_register(asic, name, true, kCodedAnswers);
  if (t.stop) return t.answer;
  const u16 id = t.id;
  const reg_desc* r = t.r;
  const coords c{core, tla, inst, entry};
  if (!said_in_bound(tool_coords_ok(r, c))) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  tev_status result = ERR_ASIC_SW_OK;
  for_each_tool_entry(r, c, true, [&](const coords& at) {
    result |= asic_exp_reg_clear_all(asic, at.core, at.tla, at.inst, at.entry, id);
    return true;
  });
  return result;
}

tev_status asic_debug_field_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                  const char* field) {
  const tool_target t =
      tool_field(asic, coords{core, tla, inst, entry}, name, field, ERR_ASIC_SW_INVALID_PARAM);
  if (t.stop) return t.answer;
  u64 v = 0;
  if (tev_status st = asic_reg_field_read(asic, core, tla, inst, entry, t.id, t.index, t.fid, 8, &v))
    return st;
  printf("\n>Reg Field : %s:%s = 0x%llx \n", name, field, static_cast<unsigned long long>(v));
  return ERR_ASIC_SW_OK;
}

tev_status asic_debug_field_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                  const char* field, u64 value) {
  const tool_target t = tool_field(asic, coords{core, tla, inst, entry}, name, field, ERR_ASIC_SW_OK);
  if (t.stop) return t.answer;
  return asic_reg_field_write(asic, core, tla, inst, entry, t.id, t.index, t.fid, 8, &value);
}

tev_status asic_debug_reg_fields_print_all(u32 asic, u16 reg_id, FILE* file) {
  const reg_desc* r = lookup(reg_id);
  if (!r) return ERR_ASIC_SW_REG_INVALID;
  if (!file) return ERR_ASIC_SW_NULL_PARAM;
  nonzero_table table{file, asic, r};
  const coords every{KEL_WILDCARD_CORE, KEL_WILDCARD_TLA, KEL_WILDCARD_INST, KEL_WILDCARD_ENTRY};
  for_each_entry(r, every, true, [&](const coords& at) {
    table.start_entry();
    for_each_field(r, [&](u16 index, const field_desc& f) {
      u64 v;
      (void)read_field(asic, at, reg_id, index, f, &v);
      if (v != 0) table.row(at, f, v);
      return true;
    });
  });
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

/*
 * Turns the text of one register description file into RegisterDesc and BlockDecl records appended
 * to a Family, sending every refusal to Diags with its file and line. parse_description cuts the
 * text into lines, split drops '#' comments and cuts each line into blank-separated tokens, and
 * Parser::line dispatches on the first token. A Parser tracks at most one open register block
 * through cur_; 'register' opens one (closing any open block first), 'end' closes it, and finish
 * closes a block the file leaves open. Per-block checks that depend on the 'variants' line run
 * only when the block closes, so that line may come anywhere in the block.
 */
#include "parse.h"

#include <charconv>
#include <string_view>

#include "text.h"

namespace regdbgen {
namespace {

using Tokens = std::vector<std::string>;

// Tabs, blanks and carriage returns all separate tokens, so CRLF files read like LF files; a blank
// or comment-only line yields no tokens.
Tokens split(std::string_view line) {
  // A '#' anywhere, even inside a token, ends the line's content.
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  Tokens out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// Accepts plain decimal or 0x/0X hex, and only when every character is consumed and the value fits
// in u64; "0x1F" gives 31, while "12ab", "0x" and an out-of-range value fail.
bool parse_number(const std::string& s, u64& out) {
  int base = 10;
  std::size_t skip = 0;
  // Exactly "0x" keeps base 10, so from_chars stops at 'x' and the whole-string check refuses it.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) base = 16, skip = 2;
  const char* first = s.data() + skip;
  const char* last = s.data() + s.size();
  // Refuses a sign so that "-1" or "0x+5" cannot get through, and refuses an empty digit string.
  if (first == last || *first == '+' || *first == '-') return false;
  auto [ptr, ec] = std::from_chars(first, last, out, base);
  return ec == std::errc() && ptr == last;
}

bool is_ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A leading digit is refused even though digits are allowed after the first character.
bool is_identifier(const std::string& s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!is_ident_char(c)) return false;
  return true;
}

// Register names start with a capital letter and have a three-character block prefix.
bool is_register_name(const std::string& s) {
  return s.size() >= 3 && s[0] >= 'A' && s[0] <= 'Z' && is_identifier(s);
}

bool is_block_name(const std::string& s) { return s.size() == 3 && is_register_name(s); }

struct FlagName {
  const char* name;
  u8 value;
};
constexpr FlagName kFlagNames[] = {{"RO", 1},   {"WO", 2},    {"RW", 3},  {"RWC", 7},
                                   {"W1C", 11}, {"W1CI", 27}, {"ALL", 31}};

// A flag set may be given by its name or by its number, but a number must equal one of the table's
// values: "3", "0x3" and "RW" all give 3, while "5" fails.
bool parse_flags(const std::string& s, u8& out) {
  u64 n = 0;
  bool numeric = parse_number(s, n);
  for (const auto& f : kFlagNames) {
    if ((numeric && n == f.value) || s == f.name) {
      out = f.value;
      return true;
    }
  }
  return false;
}

// Lists the names of the variants whose bits are set, in variant order and joined by commas; for
// example, mask 0b101 gives the names of variants 0 and 2.
std::string variant_list(unsigned mask) {
  std::string s;
  for (int v = 0; v < kVariantCount; ++v)
    if (mask & (1u << v)) s += cat(s.empty() ? "" : ",", variant_name(v));
  return s;
}

// The keys that take a count (and for inst/tlas an optional stride), with their
// record widths.
struct CountKey {
  const char* key;
  Setting Geometry::*count;
  Setting Geometry::*stride;  // null: no stride
  // Inclusive bounds of the count value, checked before alignment.
  u64 lo, hi;
  u64 align;  // the value must be a multiple of this
};
// Only inst and tlas take "stride <bytes>" after the count; bytes and base must also be multiples
// of 4.
constexpr CountKey kCountKeys[] = {
    {"entries", &Geometry::entries, nullptr, 1, 0xFFFFFFFFu, 1},
    {"inst", &Geometry::inst, &Geometry::inst_stride, 1, 0xFFFF, 1},
    {"tlas", &Geometry::tlas, &Geometry::tla_stride, 1, 0xFF, 1},
    {"bytes", &Geometry::bytes, nullptr, 4, 0xFFFC, 4},
    {"base", &Geometry::base, nullptr, 0, 0xFFFFFFFFu, 4},
};

class Parser {
 public:
  // pos_ keeps only a pointer to `file`, which is why the caller must keep that string alive as
  // long as the records that copy pos_.
  Parser(const std::string& file, Family& fam, Diags& d) : fam_(fam), d_(d) { pos_.file = &file; }

  // 'register', 'end' and 'block' are recognised anywhere; every other key needs an open register
  // block. Geometry keys that are not prefixed with '@' go to the register's common settings.
  void line(int no, const Tokens& t) {
    line_ = no;
    const std::string& key = t[0];
    if (key == "register") return start_block(t);
    if (key == "end") return end_block(t);
    if (key == "block") return block_line(t);
    if (cur_ < 0) return fail(cat("'", key, "' outside a register block"));
    if (key[0] == '@') return override_line(t);
    if (key == "variants") return variants_line(t);
    if (key == "field") return field_line(t);
    if (geometry_key(key, t, 0, reg().common)) return;
    fail(cat("unknown key '", key, "'"));
  }

  // A block that is still open is reported at its 'register' line and then closed, so its
  // whole-block checks still run.
  void finish() {
    if (cur_ >= 0) {
      report(d_, reg().pos, reg().pos.line, cat("register '", reg().name, "' has no 'end'"));
      close_block();
    }
  }

 private:
  // Holding an index instead of a reference keeps the open block reachable after fam_.regs grows.
  RegisterDesc& reg() { return fam_.regs[static_cast<std::size_t>(cur_)]; }
  void fail(std::string msg) { report(d_, pos_, line_, std::move(msg)); }

  // Counts the tokens from `first` on. Messages name t[first - 1] as the key, or the first token
  // past `max`; this requires 1 <= first <= t.size().
  bool want_args(const Tokens& t, std::size_t first, std::size_t min, std::size_t max) {
    std::size_t n = t.size() - first;
    if (n < min) {
      fail(cat("missing value after '", t[first - 1], "'"));
      return false;
    }
    if (n > max) {
      fail(cat("unexpected '", t[first + max], "'"));
      return false;
    }
    return true;
  }

  bool number(const std::string& s, u64& out) {
    if (parse_number(s, out)) return true;
    fail(cat("bad number '", s, "'"));
    return false;
  }

  // On failure the bounds print in decimal, for example "inst 0 outside 1..65535".
  bool ranged(const char* what, const std::string& s, u64 lo, u64 hi, u64& out) {
    if (!number(s, out)) return false;
    if (out >= lo && out <= hi) return true;
    fail(cat(what, " ", s, " outside ", lo, "..", hi));
    return false;
  }

  bool aligned(const char* what, const std::string& s, u64 v, u64 align) {
    if (v % align == 0) return true;
    if (align == 4 && what == std::string_view("bytes"))
      fail(cat("entry size ", s, " is not a multiple of 4"));
    else
      fail(cat(what, " ", s, " is not a multiple of ", align));
    return false;
  }

  // Each setting may be given once per Geometry. The line it came from is kept both for the "given
  // twice" message and for first_line.
  bool set(Setting& s, u64 v, const char* what) {
    if (s.given()) {
      fail(cat("'", what, "' given twice (first at line ", s.line, ")"));
      return false;
    }
    s.value = v;
    s.line = line_;
    return true;
  }

  // entries/inst/tlas/bytes/base/group at t[at] with values after it.
  bool geometry_key(const std::string& key, const Tokens& t, std::size_t at, Geometry& g) {
    // Returns true whenever the key is a geometry key, even after reporting an error, so that the
    // caller reports "unknown key" only for keys that are not geometry keys.
    std::size_t args = at + 1;
    if (key == "group") {
      if (!want_args(t, args, 1, 1)) return true;
      int role = role_by_name(t[args]);
      if (role < 0) {
        fail(cat("unknown role '", t[args], "'"));
        return true;
      }
      set(g.group, static_cast<u64>(role), "group");
      return true;
    }
    for (const auto& k : kCountKeys) {
      if (key != k.key) continue;
      // Keys with a stride take up to three values: the count, "stride" and the byte count.
      if (!want_args(t, args, 1, k.stride ? 3 : 1)) return true;
      u64 n = 0;
      if (!ranged(k.key, t[args], k.lo, k.hi, n) || !aligned(k.key, t[args], n, k.align)) return true;
      u64 stride = 0;
      bool has_stride = t.size() > args + 1;
      if (has_stride && !stride_value(t, args + 1, stride)) return true;
      // The stride is stored only when the count itself was stored, so a refused duplicate count
      // does not leave a stray stride. For example, "inst 4 stride 0x10" sets inst to 4 and
      // inst_stride to 16.
      if (set(g.*k.count, n, k.key) && has_stride) set(g.*k.stride, stride, "stride");
      return true;
    }
    return false;
  }

  // "stride <bytes>" at t[at].
  bool stride_value(const Tokens& t, std::size_t at, u64& stride) {
    // Any token after the count other than "stride" is refused. "stride" with nothing after it is
    // reported as a missing value.
    if (t[at] != "stride") {
      fail(cat("unexpected '", t[at], "'"));
      return false;
    }
    if (t.size() < at + 2) {
      fail("missing value after 'stride'");
      return false;
    }
    return ranged("stride", t[at + 1], 0, 0xFFFFFFFFu, stride) && aligned("stride", t[at + 1], stride, 4);
  }

  void start_block(const Tokens& t) {
    // A new 'register' line while a block is open reports the missing 'end' and closes the earlier
    // block.
    finish();
    // Open the block even when its first line is bad, so that its body is not
    // reported line by line as being outside a block.
    RegisterDesc r;
    r.pos = pos_;
    r.pos.line = line_;
    if (t.size() > 1) r.name = t[1];
    // The memory flag is set only by an exact three-token line whose third token is "memory"; any
    // other third token is refused below.
    r.memory = t.size() == 3 && t[2] == "memory";
    fam_.regs.push_back(std::move(r));
    cur_ = static_cast<int>(fam_.regs.size() - 1);
    // cur_ is already set, so even after these errors the following lines attach to this block. A
    // missing name leaves r.name empty.
    if (!want_args(t, 1, 1, 2)) return;
    if (t.size() == 3 && t[2] != "memory") return fail(cat("unexpected '", t[2], "'"));
    if (!is_register_name(t[1]))
      fail(cat("bad register name '", t[1], "' (a capital letter, then two or more letters, digits or '_')"));
  }

  // block <Pfx> [cpu]
  void block_line(const Tokens& t) {
    // Block declarations live outside register blocks. Duplicates are not checked here.
    if (cur_ >= 0) return fail("'block' inside a register block");
    if (!want_args(t, 1, 1, 2)) return;
    // The third token may only be "cpu", so b.cpu below is true exactly when it is present.
    if (t.size() == 3 && t[2] != "cpu") return fail(cat("unexpected '", t[2], "'"));
    if (!is_block_name(t[1]))
      return fail(cat("bad block name '", t[1], "' (a capital letter, then two letters, digits or '_')"));
    BlockDecl b;
    b.prefix = t[1];
    b.cpu = t.size() == 3;
    b.pos = pos_;
    b.pos.line = line_;
    fam_.block_decls.push_back(std::move(b));
  }

  void end_block(const Tokens& t) {
    if (cur_ < 0) return fail("'end' outside a register block");
    // Extra tokens after 'end' are reported, but the block still closes.
    want_args(t, 1, 0, 0);
    close_block();
  }

  // Checks that need the whole block: what `only` and `@V` name must hold the register.
  void close_block() {
    // These checks wait for the end because the 'variants' line may follow the fields and
    // overrides it constrains.
    RegisterDesc& r = reg();
    for (const auto& f : r.fields) {
      unsigned extra = f.variants & ~r.variants;
      if (f.only && extra)
        report(d_, r.pos, f.line,
               cat("field '", f.name, "' is only for ", variant_list(extra), ", which does not hold '",
                   r.name, "'"));
    }
    for (int v = 0; v < kVariantCount; ++v) {
      if (r.variants & (1u << v)) continue;
      // The override is reported at its earliest given setting. A zero from first_line means no
      // override for that variant.
      if (int line = first_line(r.over[v]))
        report(d_, r.pos, line,
               cat("override for ", variant_name(v), ", which does not hold '", r.name, "'"));
    }
    cur_ = -1;
  }

  static int first_line(const Geometry& g) {
    // Returns the smallest line among the given settings, or 0 when none is given.
    int line = 0;
    for (const Setting* s :
         {&g.entries, &g.bytes, &g.base, &g.group, &g.inst, &g.inst_stride, &g.tlas, &g.tla_stride})
      if (s->given() && (line == 0 || s->line < line)) line = s->line;
    return line;
  }

  void override_line(const Tokens& t) {
    // Strips the '@'; a bare "@" looks up an empty variant name.
    std::string vname = t[0].substr(1);
    int v = variant_by_name(vname);
    if (v < 0) return fail(cat("unknown variant '", vname, "'"));
    if (t.size() < 2) return fail(cat("missing key after '", t[0], "'"));
    // Only geometry keys may differ per variant. They go to over[v], separate from the common
    // settings, so a key may be given both commonly and per variant.
    if (t[1] == "variants" || t[1] == "field") return fail(cat("'", t[1], "' cannot be given per variant"));
    if (!geometry_key(t[1], t, 1, reg().over[v])) fail(cat("unknown key '", t[1], "'"));
  }

  void variants_line(const Tokens& t) {
    // 'none' is accepted only as the sole value and gives an empty mask. After any error nothing
    // is stored, so a later 'variants' line is not refused as a repeat.
    if (!want_args(t, 1, 1, kVariantCount)) return;
    RegisterDesc& r = reg();
    if (r.variants_line) return fail(cat("'variants' given twice (first at line ", r.variants_line, ")"));
    unsigned mask = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
      if (t[i] == "none" && t.size() == 2) continue;
      int v = variant_by_name(t[i]);
      if (v < 0) return fail(cat("unknown variant '", t[i], "'"));
      mask |= 1u << v;
    }
    r.variants = mask;
    r.variants_line = line_;
  }

  bool only_list(const Tokens& t, std::size_t from, unsigned& mask) {
    std::string joined;
    // Joining with commas makes "VK,VN", "VK VN" and "VK, VN" parse alike: tokens "VK," and "VN"
    // give "VK,,VN,", and the empty piece is skipped. Every piece ends in a comma, so find never
    // returns npos here.
    for (std::size_t i = from; i < t.size(); ++i) joined += t[i] + ",";
    mask = 0;
    std::size_t start = 0;
    while (start < joined.size()) {
      std::size_t comma = joined.find(',', start);
      std::string name = joined.substr(start, comma - start);
      start = comma + 1;
      if (name.empty()) continue;
      int v = variant_by_name(name);
      if (v < 0) {
        fail(cat("unknown variant '", name, "'"));
        return false;
      }
      mask |= 1u << v;
    }
    // Also covers "only" with nothing after it, where joined stays empty.
    if (mask == 0) fail("missing variant after 'only'");
    return mask != 0;
  }

  void field_line(const Tokens& t) {
    // Fewer than six tokens means at least one of the five values is missing.
    if (t.size() < 6) return fail("field needs <name> <word> <bit> <width> <flags>");
    FieldLine f;
    f.name = t[1];
    f.line = line_;
    if (!is_identifier(f.name)) return fail(cat("bad field name '", f.name, "'"));
    u64 word = 0, bit = 0, width = 0;
    // A word index runs from 0 to 16382, which is one below 0xFFFC / 4, the largest entry size in
    // words.
    if (!ranged("word", t[2], 0, 0xFFFC / 4 - 1, word) || !number(t[3], bit) || !number(t[4], width)) return;
    if (bit > 31) return fail(cat("start bit ", t[3], " above 31"));
    if (width < 1 || width > 64) return fail(cat("width ", t[4], " outside 1..64"));
    if (!parse_flags(t[5], f.flags)) return fail(cat("unknown flags '", t[5], "'"));
    // Anything after the flags must be an 'only' list; any error leaves the field unstored.
    if (t.size() > 6) {
      if (t[6] != "only") return fail(cat("unexpected '", t[6], "'"));
      if (!only_list(t, 7, f.variants)) return;
      f.only = true;
    }
    f.word = static_cast<u32>(word);
    f.bit = static_cast<u32>(bit);
    f.width = static_cast<u32>(width);
    // The same name may appear again only for a disjoint set of variants, such as one field
    // limited to one variant and another limited to a different one.
    for (const auto& other : reg().fields) {
      unsigned both = other.variants & f.variants;
      if (other.name == f.name && both)
        return fail(cat("duplicate field '", f.name, "' in ", variant_list(both), " (first at line ",
                        other.line, ")"));
    }
    reg().fields.push_back(std::move(f));
  }

  Family& fam_;
  Diags& d_;
  SourcePos pos_;
  // Number of the line being parsed, starting at 1; it is stamped on settings and messages.
  int line_ = 0;
  // Index of the open block in fam_.regs, or -1 when no block is open.
  int cur_ = -1;
};

}  // namespace

// Lines are numbered from 1. A register block left open at the end of the text is reported by
// finish.
void parse_description(const std::string& file, const std::string& text, Family& fam, Diags& d) {
  Parser p(file, fam, d);
  std::size_t start = 0;
  int no = 0;
  // Using <= also reads a last line that has no newline; text ending in '\n' gives one extra empty
  // line, which produces no tokens.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    ++no;
    Tokens t = split(std::string_view(text).substr(start, nl - start));
    if (!t.empty()) p.line(no, t);
    start = nl + 1;
  }
  p.finish();
}

}  // namespace regdbgen

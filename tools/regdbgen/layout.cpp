#include "layout.h"

#include <algorithm>
#include <optional>
#include <set>

#include "text.h"

namespace regdbgen {
namespace {

constexpr u64 kPlacementAlign = 16;
constexpr u64 kMaxRegisterNames = 0xFFFE;  // REG_ID_END must fit the u16 register id
constexpr u64 kMaxFieldSlots = 0xFFFF;     // field index is a u16

u64 align_up(u64 v) { return (v + kPlacementAlign - 1) / kPlacementAlign * kPlacementAlign; }

// Occupied address ranges of one group of one variant. Neighbouring ranges are
// merged when the gap between them holds no aligned start, so the first-fit
// walk only visits gaps a register could use.
class Occupancy {
 public:
  void insert(u64 start, u64 end) {
    auto it = ranges_.upper_bound(start);
    if (it != ranges_.begin()) {
      auto prev = std::prev(it);
      if (align_up(prev->second) >= start) {
        start = prev->first;
        end = std::max(end, prev->second);
        ranges_.erase(prev);
      }
    }
    while (it != ranges_.end() && it->first <= align_up(end)) {
      end = std::max(end, it->second);
      it = ranges_.erase(it);
    }
    ranges_[start] = end;
  }

  // Lowest aligned address where `size` bytes overlap nothing and end within `limit`.
  std::optional<u64> first_fit(u64 size, u64 limit) const {
    u64 at = 0;
    for (const auto& [start, end] : ranges_) {
      if (at + size <= start) break;
      at = std::max(at, align_up(end));
    }
    if (at + size <= limit) return at;
    return std::nullopt;
  }

 private:
  std::map<u64, u64> ranges_;  // start -> end (exclusive)
};

void number_registers(Family& fam, Diags& d) {
  // std::string orders by unsigned byte value, as strcmp does.
  std::stable_sort(fam.regs.begin(), fam.regs.end(),
                   [](const RegisterDesc& a, const RegisterDesc& b) { return a.name < b.name; });
  std::size_t first = 0;  // the first (in input order) of a run of equal names
  for (std::size_t i = 1; i < fam.regs.size(); ++i) {
    const RegisterDesc& again = fam.regs[i];
    if (fam.regs[first].name != again.name) {
      first = i;
      continue;
    }
    report(d, again.pos, again.pos.line,
           cat("duplicate register '", again.name, "' (first at ", *fam.regs[first].pos.file, ":",
               fam.regs[first].pos.line, ")"));
  }
  if (fam.regs.size() > kMaxRegisterNames) {
    const RegisterDesc& r = fam.regs[kMaxRegisterNames];
    report(d, r.pos, r.pos.line, cat("more than ", kMaxRegisterNames, " register names"));
    return;
  }
  for (std::size_t i = 0; i < fam.regs.size(); ++i) fam.regs[i].id = static_cast<u16>(i + 1);
}

// The blocks the description declares and those its register names imply,
// each with its id range. Register names sort by their three-character prefix
// first, so walking both in order hands every block its run of ids.
void number_blocks(Family& fam, Diags& d) {
  std::map<std::string, Block> blocks;  // byte order, as the register names
  std::map<std::string, const BlockDecl*> first_decl;
  for (const BlockDecl& b : fam.block_decls) {
    auto [it, fresh] = first_decl.emplace(b.prefix, &b);
    if (!fresh) {
      report(d, b.pos, b.pos.line,
             cat("block '", b.prefix, "' declared twice (first at ", *it->second->pos.file, ":",
                 it->second->pos.line, ")"));
      continue;
    }
    blocks[b.prefix] = Block{b.prefix, b.cpu, 0, 0};
  }
  for (const RegisterDesc& r : fam.regs) {
    const std::string prefix = r.name.substr(0, 3);
    blocks.try_emplace(prefix, Block{prefix, false, 0, 0});
  }
  std::size_t next = 0;  // index of the first register not yet in a block
  fam.blocks.clear();
  for (auto& [prefix, b] : blocks) {
    b.first = static_cast<u32>(next + 1);
    while (next < fam.regs.size() && fam.regs[next].name.compare(0, 3, prefix) == 0) ++next;
    b.last = static_cast<u32>(next);
    fam.blocks.push_back(b);
  }
}

void number_fields(Family& fam, Diags& d) {
  std::set<std::string> names;
  for (const auto& r : fam.regs)
    for (const auto& f : r.fields) names.insert(f.name);
  fam.field_names.assign(names.begin(), names.end());
  for (std::size_t i = 0; i < fam.field_names.size(); ++i)
    fam.field_id[fam.field_names[i]] = static_cast<u32>(i + 1);
  for (auto& r : fam.regs) {
    for (const auto& f : r.fields) r.union_ids.push_back(fam.field_id[f.name]);
    std::sort(r.union_ids.begin(), r.union_ids.end());
    r.union_ids.erase(std::unique(r.union_ids.begin(), r.union_ids.end()), r.union_ids.end());
    if (r.union_ids.size() > kMaxFieldSlots)
      report(d, r.pos, r.pos.line, cat("register '", r.name, "' has more than ", kMaxFieldSlots, " fields"));
  }
}

// Resolves one variant's view of one register: its own override, else the
// block's value, else the default.
class Resolver {
 public:
  Resolver(const Family& fam, const RegisterDesc& r, int v, Diags& d) : fam_(fam), r_(r), v_(v), d_(d) {}

  const Setting& pick(Setting Geometry::*key) const {
    const Setting& own = r_.over[v_].*key;
    return own.given() ? own : r_.common.*key;
  }

  // Returns false when the register cannot be laid out in this variant.
  bool resolve(Placed& p) {
    const unsigned bit = 1u << v_;
    u32 max_word = 0;
    bool any = false;
    for (const auto& f : r_.fields) {
      if (!(f.variants & bit)) continue;
      max_word = std::max(max_word, f.word);
      p.flags |= f.flags;
      ++p.num_fields;
      any = true;
    }
    if (!any) return fail(r_.pos.line, cat("register '", r_.name, "' has no field in ", variant_name(v_)));

    const Setting& bytes = pick(&Geometry::bytes);
    p.bytes = static_cast<u16>(bytes.given() ? bytes.value : 4 * (u64{max_word} + 1));
    bool ok = fields_inside(p.bytes);

    p.entries = static_cast<u32>(value_or(&Geometry::entries, 1));
    p.inst = static_cast<u16>(value_or(&Geometry::inst, 1));
    p.tlas = static_cast<u8>(value_or(&Geometry::tlas, 1));
    ok = stride(&Geometry::inst_stride, u64{p.entries} * p.bytes, "instance", p.inst_stride) && ok;
    ok = stride(&Geometry::tla_stride, u64{p.inst} * p.inst_stride, "block", p.tla_stride) && ok;
    p.role = static_cast<int>(value_or(&Geometry::group, ROLE_MAIN));

    p.slots.reserve(r_.union_ids.size());
    for (u32 id : r_.union_ids) p.slots.push_back(field_at(id));
    return ok;
  }

 private:
  u64 value_or(Setting Geometry::*key, u64 fallback) const {
    const Setting& s = pick(key);
    return s.given() ? s.value : fallback;
  }

  bool fail(int line, std::string msg) {
    report(d_, r_.pos, line, std::move(msg));
    return false;
  }

  // Every word a field touches (a wide one continues into lower words) must
  // lie within the entry.
  bool fields_inside(u16 bytes) {
    bool ok = true;
    const u32 words = bytes / 4u;
    for (const auto& f : r_.fields) {
      if (!(f.variants & (1u << v_))) continue;
      u32 below = f.bit + f.width > 32 ? (f.width - (32 - f.bit) + 31) / 32 : 0;
      if (f.word >= words)
        ok = fail(f.line, cat("field '", f.name, "' outside its entry: word ", f.word, " of a ", bytes,
                              "-byte entry in ", variant_name(v_)));
      else if (below > f.word)
        ok = fail(f.line, cat("field '", f.name, "' outside its entry: its ", f.width, " bits from bit ",
                              f.bit, " of word ", f.word, " continue below word 0"));
    }
    return ok;
  }

  bool stride(Setting Geometry::*key, u64 fallback, const char* what, u32& out) {
    const Setting& s = pick(key);
    u64 v = s.given() ? s.value : fallback;
    if (v > 0xFFFFFFFFu)
      return fail(r_.pos.line, cat("register '", r_.name, "': ", what, " stride ", hex(v),
                                   " outside 32 bits in ", variant_name(v_)));
    out = static_cast<u32>(v);
    return true;
  }

  int field_at(u32 id) const {
    const std::string& name = fam_.field_names[id - 1];
    for (std::size_t i = 0; i < r_.fields.size(); ++i)
      if (r_.fields[i].name == name && (r_.fields[i].variants & (1u << v_))) return static_cast<int>(i);
    return -1;
  }

  const Family& fam_;
  const RegisterDesc& r_;
  int v_;
  Diags& d_;
};

u64 footprint(const Placed& p) {
  return u64{p.tlas - 1u} * p.tla_stride + u64{p.inst - 1u} * p.inst_stride + u64{p.entries} * p.bytes;
}

std::string where(int v, int role) { return cat(variant_name(v), " group ", role_name(role)); }

// Fixed registers first (refusing overlaps and window overruns), then the
// others in id order at the lowest free aligned address.
void place_variant(Family& fam, int v, Diags& d) {
  struct Fixed {
    std::size_t reg;
    u64 start, end;
    int line;
  };
  std::vector<Fixed> fixed[kRoleCount];
  for (std::size_t i = 0; i < fam.regs.size(); ++i) {
    if (!fam.holds[v][i]) continue;
    const RegisterDesc& r = fam.regs[i];
    const Setting& own = r.over[v].base;
    const Setting& base = own.given() ? own : r.common.base;
    if (!base.given()) continue;
    Placed& p = fam.placed[v][i];
    p.base = static_cast<u32>(base.value);
    u64 end = base.value + footprint(p);
    u64 window = group_info(v, p.role).size;
    if (end > window) {
      report(d, r.pos, base.line,
             cat("register '", r.name, "' outside its group's window: ", hex(base.value), " + ",
                 hex(footprint(p)), " bytes > ", hex(window), " in ", where(v, p.role)));
      continue;
    }
    fixed[p.role].push_back({i, base.value, end, base.line});
  }

  Occupancy used[kRoleCount];
  for (int role = 0; role < kRoleCount; ++role) {
    auto& list = fixed[role];
    std::sort(list.begin(), list.end(), [](const Fixed& a, const Fixed& b) {
      return a.start != b.start ? a.start < b.start : a.reg < b.reg;
    });
    const Fixed* reach = nullptr;  // the range that extends furthest so far
    for (const Fixed& f : list) {
      if (reach && f.start < reach->end) {
        const RegisterDesc& r = fam.regs[f.reg];
        const RegisterDesc& other = fam.regs[reach->reg];
        report(d, r.pos, f.line,
               cat("register '", r.name, "' overlaps '", other.name, "' (", *other.pos.file, ":", reach->line,
                   ") in ", where(v, role)));
      }
      if (!reach || f.end > reach->end) reach = &f;
      used[role].insert(f.start, f.end);
    }
  }

  for (std::size_t i = 0; i < fam.regs.size(); ++i) {
    const RegisterDesc& r = fam.regs[i];
    if (!fam.holds[v][i] || r.over[v].base.given() || r.common.base.given()) continue;
    Placed& p = fam.placed[v][i];
    u64 size = footprint(p);
    auto at = used[p.role].first_fit(size, group_info(v, p.role).size);
    if (!at) {
      report(d, r.pos, r.pos.line,
             cat("register '", r.name, "' outside its group's window: no room for ", hex(size), " bytes in ",
                 where(v, p.role)));
      continue;
    }
    p.base = static_cast<u32>(*at);
    used[p.role].insert(*at, *at + size);
  }
}

}  // namespace

void build_family(Family& fam, Diags& d) {
  number_registers(fam, d);
  number_blocks(fam, d);
  number_fields(fam, d);
  if (!d.empty()) return;
  for (int v = 0; v < kVariantCount; ++v) {
    fam.placed[v].assign(fam.regs.size(), Placed{});
    fam.holds[v].assign(fam.regs.size(), false);
    bool ok = true;
    for (std::size_t i = 0; i < fam.regs.size(); ++i) {
      const RegisterDesc& r = fam.regs[i];
      if (!(r.variants & (1u << v))) continue;
      fam.holds[v][i] = true;
      ok = Resolver(fam, r, v, d).resolve(fam.placed[v][i]) && ok;
    }
    if (ok) place_variant(fam, v, d);
  }
}

}  // namespace regdbgen

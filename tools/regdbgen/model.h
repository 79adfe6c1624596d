// In-memory form of the register descriptions and of what the generator derives
// from them (ids, field unions, per-variant geometry and addresses).
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace regdbgen {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr int kVariantCount = 3;
enum Variant { VK, ORVEN, VN };
constexpr unsigned kAllVariants = (1u << kVariantCount) - 1;
const char* variant_name(int v);
int variant_by_name(const std::string& s);  // -1 when unknown

// Map-group roles, and where each variant puts them in its asic_groups.
constexpr int kRoleCount = 3;
enum Role { ROLE_CPU, ROLE_MAIN, ROLE_COMMON };
const char* role_name(int role);
int role_by_name(const std::string& s);  // -1 when unknown

struct GroupInfo {
  const char* name;
  u32 base;
  u32 size;
};
int group_index(int variant, int role);
const GroupInfo& group_info(int variant, int role);
int role_of_group(int variant, int index);

struct SourcePos {
  const std::string* file = nullptr;
  int line = 0;
};

// One key of a register block; `line` tells where it was given (0: not given).
struct Setting {
  u64 value = 0;
  int line = 0;
  bool given() const { return line != 0; }
};

// The keys a per-variant override may change.
struct Geometry {
  Setting entries, bytes, base, group;
  Setting inst, inst_stride, tlas, tla_stride;
};

struct FieldLine {
  std::string name;
  u32 word = 0, bit = 0, width = 0;
  u8 flags = 0;
  unsigned variants = kAllVariants;  // the `only` set, or every variant
  bool only = false;                 // an `only` set was given
  int line = 0;
};

struct RegisterDesc {
  std::string name;
  bool memory = false;
  SourcePos pos;
  unsigned variants = kAllVariants;  // 0: a family name no variant holds
  int variants_line = 0;
  Geometry common;
  Geometry over[kVariantCount];
  std::vector<FieldLine> fields;
  // Derived:
  u16 id = 0;
  std::vector<u32> union_ids;  // field ids of the family union, ascending
};

// What one variant's record of a register holds.
struct Placed {
  u32 base = 0;
  u8 tlas = 1;
  u32 tla_stride = 0;
  u16 inst = 1;
  u32 inst_stride = 0;
  u32 entries = 1;
  u16 bytes = 4;
  int role = ROLE_MAIN;
  u8 flags = 0;
  u16 num_fields = 0;
  // Per union position: index into RegisterDesc::fields, -1 for a filler.
  std::vector<int> slots;
};

// A `block` statement: a hardware block the family names, with or without
// registers; `cpu` puts it among the blocks of the on-chip CPU subsystem.
struct BlockDecl {
  std::string prefix;
  bool cpu = false;
  SourcePos pos;
};

// One tla_map bucket: a block and its register-id range [first, last]. A block
// without registers has last = first - 1, first being the id that follows it.
struct Block {
  std::string prefix;
  bool cpu = false;
  u32 first = 0, last = 0;
};

struct Family {
  std::deque<std::string> files;         // the paths SourcePos points into
  std::vector<BlockDecl> block_decls;    // as given, in input order
  std::vector<RegisterDesc> regs;        // sorted by name once numbered: regs[id - 1]
  std::vector<std::string> field_names;  // sorted: field_names[id - 1]
  std::map<std::string, u32> field_id;
  std::vector<Block> blocks;  // declared and register prefixes, by prefix (= id order)
  // Per variant, per register (same order as regs): present or not.
  std::vector<Placed> placed[kVariantCount];
  std::vector<bool> holds[kVariantCount];
};

// Diagnostics: "file:line: message", collected then printed.
struct Diag {
  std::string file;
  int line;
  std::string message;
};
using Diags = std::vector<Diag>;
void report(Diags& d, const SourcePos& pos, int line, std::string message);

}  // namespace regdbgen

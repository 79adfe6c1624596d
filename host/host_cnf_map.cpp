// The host's inverse of the access layer's address arithmetic: maps an ASIC
// address back to (register, core, block instance, instance, entry, word).
// Built once, lazily, from the access layer's own queries, so it follows the
// database of whichever variant the process loaded.
#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "kel_api.h"

namespace {

struct span_rec {
  u32 start;  // address of entry 0 of instance 0 of block instance 0
  u32 end;    // one past the last byte of the register
  u16 reg_id;
  u8 core;
  u8 tlas;
  u16 inst;
  u32 entries;
  u32 entry_bytes;
  u32 tla_stride;
  u32 inst_stride;
};

std::vector<span_rec> g_spans;
std::once_flag g_once;

// The access layer is loaded by the host at run time: reach its queries by name.
struct kel_queries {
  decltype(&asic_reg_get_addr) get_addr;
  decltype(&asic_reg_get_reg_name) get_name;
  decltype(&asic_reg_get_num_cores) num_cores;
  decltype(&asic_get_tla_num_inst) num_tlas;
  decltype(&asic_get_reg_num_inst) num_inst;
  decltype(&asic_get_reg_num_entries) num_entries;
  decltype(&asic_reg_get_size) size;
};

template <typename F>
F find(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

kel_queries q;

u32 address_of(u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry) {
  u32 a = 0;
  q.get_addr(0, core, tla, inst, entry, reg_id, &a);
  return a;
}

void build_index() {
  q = {find<decltype(q.get_addr)>("asic_reg_get_addr"),
       find<decltype(q.get_name)>("asic_reg_get_reg_name"),
       find<decltype(q.num_cores)>("asic_reg_get_num_cores"),
       find<decltype(q.num_tlas)>("asic_get_tla_num_inst"),
       find<decltype(q.num_inst)>("asic_get_reg_num_inst"),
       find<decltype(q.num_entries)>("asic_get_reg_num_entries"),
       find<decltype(q.size)>("asic_reg_get_size")};
  if (!q.get_addr || !q.get_name || !q.num_cores || !q.num_tlas || !q.num_inst || !q.num_entries || !q.size)
    return;
  for (u32 id = 1; id < 0xFFFF; ++id) {
    const char* name = nullptr;
    tev_status st = q.get_name(0, static_cast<u16>(id), &name);
    if (st == ERR_ASIC_SW_INVALID_PARAM) break;  // past the last register id
    if (st != ERR_ASIC_SW_OK) continue;
    const u16 reg_id = static_cast<u16>(id);
    span_rec s{};
    u8 cores = 0;
    q.num_cores(0, reg_id, &cores);
    u16 tlas = 0;
    q.num_tlas(0, reg_id, &tlas);
    q.num_inst(0, reg_id, &s.inst);
    q.num_entries(0, reg_id, &s.entries);
    s.entry_bytes = q.size(0, reg_id);
    s.tlas = static_cast<u8>(tlas);
    s.reg_id = reg_id;
    for (u8 core = 0; core < cores; ++core) {
      s.core = core;
      s.start = address_of(reg_id, core, 0, 0, 0);
      s.tla_stride = s.tlas > 1 ? address_of(reg_id, core, 1, 0, 0) - s.start : 0;
      s.inst_stride = s.inst > 1 ? address_of(reg_id, core, 0, 1, 0) - s.start : 0;
      s.end =
          s.start + (s.tlas - 1u) * s.tla_stride + (s.inst - 1u) * s.inst_stride + s.entries * s.entry_bytes;
      g_spans.push_back(s);
    }
  }
  std::sort(g_spans.begin(), g_spans.end(),
            [](const span_rec& a, const span_rec& b) { return a.start < b.start; });
}

// Splits an offset into index and remainder along one dimension.
bool split(u32* off, u32 stride, u32 count, u32* index) {
  if (count <= 1 || stride == 0) {
    *index = 0;
    return true;
  }
  *index = *off / stride;
  if (*index >= count) return false;
  *off -= *index * stride;
  return true;
}

}  // namespace

// Called by the access layer's raw paths while caching or shadowing is on.
extern "C" __attribute__((visibility("default"))) u32 asic_cnf_map_5tuple(u32 address, u16* reg_id, u8* core,
                                                                          u8* tla, u16* inst, u32* entry,
                                                                          u16* word_index) {
  std::call_once(g_once, build_index);
  const u32 aligned = address & ~3u;
  auto it = std::upper_bound(g_spans.begin(), g_spans.end(), aligned,
                             [](u32 a, const span_rec& s) { return a < s.start; });
  // Register footprints never overlap, so only the last register starting at
  // or below the address can hold it.
  if (it == g_spans.begin()) return 1;
  const span_rec& s = *--it;
  if (aligned >= s.end) return 1;
  u32 off = aligned - s.start, t = 0, i = 0;
  if (!split(&off, s.tla_stride, s.tlas, &t) || !split(&off, s.inst_stride, s.inst, &i)) return 1;
  const u32 e = off / s.entry_bytes;
  if (e >= s.entries) return 1;
  *reg_id = s.reg_id;
  *core = s.core;
  *tla = static_cast<u8>(t);
  *inst = static_cast<u16>(i);
  *entry = e;
  *word_index = static_cast<u16>((off % s.entry_bytes) / 4);
  return 0;
}

// Health-check probes over the queueing structures: hardware FIFOs must be
// empty with their pointers in place, and every free list or free queue must
// hold each of its buffers exactly once. Buffer numbers read from a corrupt
// list may lie past the list; they are reported, never marked outside the
// bitmap.
#include <stdio.h>

#include "tev_qc.h"

using namespace tev::qc;

namespace {

#define QC_AT "%s (asic=%d core=%d tla_inst=%d reg_inst=%d reg_idx = %d): "
constexpr char kPtrsDiffer[] = QC_AT "readPtr(0x%x) is not equal to writPtr(0x%x).";
constexpr char kReadBelowStart[] = QC_AT "readPtr 0x%x less than startPtr 0x%x.";
constexpr char kReadAboveEnd[] = QC_AT "readPtr 0x%x greater than endPtr 0x%x.";
constexpr char kWriteBelowStart[] = QC_AT "writePtr 0x%x less than startPtr 0x%x.";
constexpr char kWriteAboveEnd[] = QC_AT "writePtr 0x%x greater than endPtr 0x%x.";
constexpr char kFullNotClear[] = QC_AT "full is not clear.";
constexpr char kFullNotZero[] = QC_AT "full is not zero.";
constexpr char kEmptyNotSet[] = QC_AT "empty is not set.";
constexpr char kDepthNotZero[] = QC_AT "qDepth is not zero.";
constexpr char kFillBusy[] = QC_AT "fillbusy is not clear.";
constexpr char kDrainBusy[] = QC_AT "drainBusy is not clear.";
constexpr char kAvail[] = QC_AT "avail_count (%d) & avail_exp (%d) does not match.";
#undef QC_AT
constexpr char kNoBitmap[] = "%s() failed to allocate memory for %s.";
constexpr char kTwice[] = "%s[%d][%d] buffer %d is already on the list.";
constexpr char kMissing[] = "%s[%d][%d] buffer %d is not on the list.";
constexpr char kCircular[] = "%s[%d][%d] starts a circular reference.";
constexpr char kNotOnList[] = "%s[%d][%d] is not on the free list.";
constexpr char kEqcCount[] = "EqcFreeQebInfo.count does not include all QEBs";
// A buffer number past the list it was read from.
constexpr char kOutside[] = "%s[%d][%d] buffer %d is outside the list of %d buffers.";
constexpr char kPbcListCircular[] = "pbcFreeList[%d][%d] starts a circular reference.";
constexpr char kPbcTailCircular[] = "PbcFreeList[%d][%d] starts a circular reference..";
constexpr char kPbcLength[] = "PbcFreeListLength[%d] does include all buffers.";
constexpr char kPbcSingleCircular[] = "PbcFreeSingleFifo[%d][%d] starts a circular reference.";
constexpr char kPbcSingleDepth[] = "PbcFreeSingleFifoPtrs[%d].fifoDepth does not include all buffers";
constexpr char kPbcSinglePrefetch[] = "PbcFreeSinglePrefetch[%d] starts a circular reference.";
constexpr char kPbcIqsCircular[] = "PbcFreeIqsFifo[%d][%d] starts a circular reference.";
constexpr char kPbcIqsDepth[] = "PbcFreeIqsFifoPtrs[%d].fifoDepth does not include all buffers";
constexpr char kPbcIqsPrefetch[] = "PbcFreeIqsPrefetch[%d] starts acircular reference.";
constexpr char kPbcTotal[] =
    "For PBC slice %d freeListCount(%d) + freeSingleFifoCount(%d) + freeSinglePrefetch(%d) "
    "+freeIqsFifoCount(%d) + "
    "freeIqsPrefetch(%d) does not include all buffers";
constexpr char kPbcLost[] = "For PBC (buffer_lost) PbcFreeList[%d][%d]is not on a free list";

constexpr u64 kAll = 0xFFFFFFFFu;
int as_int(u32 v) { return static_cast<int>(v); }

// One coordinate of a FIFO probe: what the message prefix names.
struct at_coord {
  const u32* asic;
  u32 core;
  const char* name;
  coord c;
  // The mismatch flag of one comparison, its message after the common prefix.
  template <typename... Args>
  u32 check(u64 value, u64 expected, u64 mask, const char* format, Args... args) const {
    return compare(asic, value, expected, mask, format, name, as_int(*asic), as_int(core), c.tla, c.inst,
                   as_int(c.entry), args...);
  }
};

// The roles of one coordinate. An entry of no more words than the probe has
// roles is read once and the roles taken from the image, so each of its words
// crosses the bus once however many roles share it; a wider entry keeps one
// field read per role (fewer words than the whole entry).
struct entry_read {
  const at_coord& x;
  u16 reg_id;
  bool whole;
  tev::entry_image img{tev::word_count{whole ? tev::entry_words(reg_id) : 1}};
  tev_status status = whole ? img.status() : ERR_ASIC_SW_OK;

  entry_read(const at_coord& at, u16 reg, u32 roles)
      : x(at), reg_id(reg), whole(tev::entry_words(reg) <= roles) {
    if (whole && status == ERR_ASIC_SW_OK)
      status = asic_reg_read(*x.asic, static_cast<u8>(x.core), x.c.tla, x.c.inst, x.c.entry, reg_id, img.w);
  }
  // One role's field into *value.
  tev_status get(const qc_field_row& row, u32* value) const {
    if (!whole) return read_field(x.asic, x.core, reg_id, x.c, row, value);
    return asic_reg_field_get(*x.asic, reg_id, row.field_index, row.field_id, 4, value, img.w);
  }
  // Roles 0..k-1 into v: the read's status when it failed, else the OR of the gets.
  tev_status roles(const qc_field_row* rows, u32 k, u32* v) const {
    if (status != ERR_ASIC_SW_OK) return status;
    tev_status st = ERR_ASIC_SW_OK;
    for (u32 i = 0; i < k; ++i) st |= get(rows[i], &v[i]);
    return st;
  }
};

// The descriptor probe's checks of one coordinate.
u32 descriptor_checks(const at_coord& x, u32 start, u32 end, u32 rd, u32 wr, u32 empty, u32 full,
                      const u32* depth) {
  u32 n = x.check(rd, wr, kAll, kPtrsDiffer, rd, wr);
  n += x.check(rd < start, 0, kAll, kReadBelowStart, rd, start);
  n += x.check(rd > end, 0, kAll, kReadAboveEnd, rd, end);
  n += x.check(wr < start, 0, kAll, kWriteBelowStart, wr, start);
  n += x.check(wr > end, 0, kAll, kWriteAboveEnd, wr, end);
  n += x.check(full, 0, 1, kFullNotClear);
  n += x.check(empty, 1, 1, kEmptyNotSet);
  if (depth) n += x.check(*depth, 0, kAll, kDepthNotZero);
  return n;
}

// FIFO descriptor probe with an optional pointer mask; the first coordinate
// whose reads failed ends it.
tev_status fifo_info(const u32* asic, u32 core, u16 reg_id, u32 mask, u32* count, const qc_field_row* rows) {
  if (!rows || !asic || !count || !roles_present(rows, 6)) return ERR_ASIC_SW_NULL_PARAM;
  geometry g;
  if (tev_status st = geometry_of(reg_id, &g)) return st;
  const qc_field_row* depth_row = role(rows, 6);
  const char* name = reg_name(reg_id);
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  walk(g, [&](const coord& c) {
    const at_coord x{asic, core, name, c};
    u32 v[6] = {}, depth = 0;
    const entry_read entry(x, reg_id, depth_row ? 7 : 6);
    st |= entry.roles(rows, 6, v);
    if (depth_row && st == ERR_ASIC_SW_OK) st |= entry.get(*depth_row, &depth);
    if (st != ERR_ASIC_SW_OK) return false;
    n += descriptor_checks(x, v[0], v[1], v[2] & mask, v[3] & mask, v[4], v[5], depth_row ? &depth : nullptr);
    return true;
  });
  if (st != ERR_ASIC_SW_OK) return st;
  *count = n;
  return ERR_ASIC_SW_OK;
}

// The frame of the FIFO probes that go on past failed reads: step(x, &n) at
// every coordinate returns its read status; the count is written at the end.
template <typename Step>
tev_status fifo_walk(const u32* asic, u32 core, u16 reg_id, u32* count, const qc_field_row* rows, u32 roles,
                     Step&& step) {
  if (!rows || !asic || !count || !roles_present(rows, roles)) return ERR_ASIC_SW_NULL_PARAM;
  geometry g;
  if (tev_status st = geometry_of(reg_id, &g)) return st;
  const char* name = reg_name(reg_id);
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  walk(g, [&](const coord& c) {
    st |= step(at_coord{asic, core, name, c}, &n);
    return true;
  });
  *count = n;
  return st;
}

// FIFO status probes: read = write + offset, full clear, empty as wanted.
tev_status fifo_status(const u32* asic, u32 core, u16 reg_id, u32 offset, u32 want_empty, u32* count,
                       const qc_field_row* rows) {
  return fifo_walk(asic, core, reg_id, count, rows, 4, [&](const at_coord& x, u32* n) -> tev_status {
    u32 v[4] = {};
    if (tev_status read = entry_read(x, reg_id, 4).roles(rows, 4, v)) return read;
    const u32 wr = v[1] + offset;
    *n += x.check(v[0], wr, kAll, kPtrsDiffer, v[0], wr);
    *n += x.check(v[2], 0, 1, kFullNotZero);
    *n += x.check(v[3], want_empty, 1, kEmptyNotSet);
    return ERR_ASIC_SW_OK;
  });
}

// Marks buffer b of a walk; reports it when it lies outside the bitmap.
// Returns false when b cannot be marked.
bool mark_in(bitmap& map, u32 b, const u32* asic, u32* n, const char* list, u32 i, u32 e) {
  if (map.in_range(b)) {
    map.mark(b);
    return true;
  }
  *n += compare(asic, 1, 0, kAll, kOutside, list, as_int(i), as_int(e), as_int(b), as_int(map.size()));
  return false;
}

// Roles of the PBC accounting table and the register each is read from.
enum pbc_role : u32 {
  kMaxAddress,
  kListHead,
  kListTail,
  kListNext,
  kListLength,
  kSingleRead,
  kSingleWrite,
  kSingleDepth,
  kSingleEntry,
  kSingleValid,
  kSingleBuffer,
  kIqsRead,
  kIqsWrite,
  kIqsDepth,
  kIqsEntry,
  kIqsValid,
  kIqsBuffer,
  kPbcRoles
};
constexpr u16 kPbcRoleRegs[kPbcRoles] = {
    reg::PbcFreeListMaxAddress, reg::PbcFreeListHeadTailPointers, reg::PbcFreeListHeadTailPointers,
    reg::PbcFreeList,           reg::PbcFreeListLength,           reg::PbcFreeSingleFifoPtrs,
    reg::PbcFreeSingleFifoPtrs, reg::PbcFreeSingleFifoPtrs,       reg::PbcFreeSingleFifo,
    reg::PbcFreeSinglePrefetch, reg::PbcFreeSinglePrefetch,       reg::PbcFreeIqsFifoPtrs,
    reg::PbcFreeIqsFifoPtrs,    reg::PbcFreeIqsFifoPtrs,          reg::PbcFreeIqsFifo,
    reg::PbcFreeIqsPrefetch,    reg::PbcFreeIqsPrefetch};
// Names of the lists a buffer number is read from, for a number past the slice.
constexpr const char* kPbcRegNames[kPbcRoles] = {"",
                                                 "",
                                                 "",
                                                 "PbcFreeList",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "PbcFreeSingleFifo",
                                                 "PbcFreeSinglePrefetch",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "PbcFreeIqsFifo",
                                                 "PbcFreeIqsPrefetch",
                                                 ""};
// The roles read once per slice.
constexpr u32 kPbcSliceRoles[] = {kMaxAddress,  kListHead,    kListTail,    kListLength,   kSingleRead,
                                  kSingleWrite, kSingleDepth, kSingleValid, kSingleBuffer, kIqsRead,
                                  kIqsWrite,    kIqsDepth,    kIqsValid,    kIqsBuffer};

}  // namespace

extern "C" {

tev_status tev_qc_fifo_info(const u32* asic, u32 core, u16 reg_id, u32* count, const qc_field_row* rows) {
  return fifo_info(asic, core, reg_id, 0xFFFFFFFFu, count, rows);
}
tev_status tev_qc_fifo_info_with_mask(const u32* asic, u32 core, u16 reg_id, u32 mask, u32* count,
                                      const qc_field_row* rows) {
  return fifo_info(asic, core, reg_id, mask, count, rows);
}

tev_status tev_qc_fifo_info_ext(const u32* asic, u32 core, u16 reg_id, u32* count, const qc_field_row* rows) {
  return fifo_walk(asic, core, reg_id, count, rows, 5, [&](const at_coord& x, u32* n) -> tev_status {
    u32 v[5] = {};
    const entry_read entry(x, reg_id, 5);
    if (tev_status read = entry.roles(rows, 4, v)) return read;
    // Only a configured FIFO (start or end set) is checked.
    if (v[0] == 0 && v[1] == 0) return ERR_ASIC_SW_OK;
    const tev_status avail = entry.get(rows[4], &v[4]);
    *n += x.check(v[2], 0, 1, kFillBusy);
    *n += x.check(v[3], 0, 1, kDrainBusy);
    const u32 expected = v[1] - v[0] + 1;
    if (avail == ERR_ASIC_SW_OK) *n += x.check(v[4], expected, kAll, kAvail, as_int(v[4]), as_int(expected));
    return avail;
  });
}

tev_status tev_qc_fifo_status(const u32* asic, u32 core, u32, u16 reg_id, u32* count,
                              const qc_field_row* rows) {
  return fifo_status(asic, core, reg_id, 0, 1, count, rows);
}
// The RRE free queues keep five buffers in flight, and a full queue of free
// buffers is never empty.
tev_status tev_qc_rre_fifo_status(const u32* asic, u32 core, u32, u16 reg_id, u32* count,
                                  const qc_field_row* rows) {
  return fifo_status(asic, core, reg_id, 5, 0, count, rows);
}

tev_status tev_qc_free_queue_status(const u32* asic, u32 core, u8 tla, u16 reg_id, u32* count,
                                    const qc_field_row* rows) {
  if (!rows || !asic || !count || !roles_present(rows, 1)) return ERR_ASIC_SW_NULL_PARAM;
  u16 inst = 0;
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_inst(0, reg_id, &inst) | asic_get_reg_num_entries(0, reg_id, &entries))
    return st;
  const char* name = reg_name(reg_id);
  bitmap map(entries);
  if (!map.ok()) {
    printf(kNoBitmap, __func__, name);
    return ERR_ASIC_SW_OK;
  }
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  for (u32 i = 0; i < inst; ++i) {
    bool read_all = true;
    for (u32 e = 0; e < entries; ++e) {
      u32 b = 0;
      const tev_status read = read_field(asic, core, reg_id, coord{tla, static_cast<u16>(i), e}, rows[0], &b);
      st |= read;
      read_all = read_all && read == ERR_ASIC_SW_OK;
      if (read != ERR_ASIC_SW_OK) continue;
      if (map.marked(b))
        n += compare(asic, 1, 0, kAll, kTwice, name, as_int(i), as_int(e), as_int(b));
      else
        mark_in(map, b, asic, &n, name, i, e);
    }
    // A queue not read whole says nothing of the buffers missing from it.
    if (!read_all) {
      map.clear();
      continue;
    }
    map.drain_unmarked([&](u32 base, u32 missing) {
      n += mismatches(missing, [&](u32 k) {
        const int u = as_int(base + k);
        log_mismatch(kMissing, name, as_int(i), u, u);
      });
    });
  }
  *count = n;
  return st;
}

tev_status tev_qc_buffer_list(const u32* asic, u32 core, u32, u16 list_reg_id, u16 config_reg_id, u32* count,
                              const qc_field_row* rows) {
  if (!rows || !asic || !count || !roles_present(rows, 3)) return ERR_ASIC_SW_NULL_PARAM;
  u32 buffers = 0;
  if (tev_status st = asic_get_reg_num_entries(0, list_reg_id, &buffers)) return st;
  bitmap map(buffers);
  if (!map.ok()) return ERR_ASIC_SW_RESOURCE_ALLOC_FAILED;
  u16 inst = 0;
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_inst(0, config_reg_id, &inst) |
                      asic_get_reg_num_entries(0, config_reg_id, &entries))
    return st;
  const qc_field_row &next_row = rows[0], &head_row = rows[1], &tail_row = rows[2];
  const qc_field_row* count_row = role(rows, 3);
  const char* list = reg_name(list_reg_id);
  const char* config = reg_name(config_reg_id);
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  for (u32 i = 0; i < inst; ++i) {
    for (u32 e = 0; e < entries; ++e) {
      const coord at{0, static_cast<u16>(i), e};
      u32 head = 0, tail = 0, length = 0;
      st |= read_field(asic, core, config_reg_id, at, head_row, &head) |
            read_field(asic, core, config_reg_id, at, tail_row, &tail);
      if (count_row) {
        const tev_status read = read_field(asic, core, config_reg_id, at, *count_row, &length);
        st |= read;
        if (read == ERR_ASIC_SW_OK) n += compare(asic, buffers, length, kAll, kEqcCount);
      }
      if (st != ERR_ASIC_SW_OK) return st;
      // The bitmap is clear here: each entry's check below drains it.
      // The walk follows next pointers from the head until one names the tail;
      // a buffer met twice, or one past the list, ends it.
      for (u32 p = head;;) {
        if (map.marked(p)) {
          n += compare(asic, 1, 0, kAll, kCircular, config, as_int(i), as_int(e));
          break;
        }
        if (!mark_in(map, p, asic, &n, list, i, e)) break;
        u32 next = 0;
        const tev_status read =
            read_field(asic, core, list_reg_id, coord{0, static_cast<u16>(i), p}, next_row, &next);
        st |= read;
        if (read != ERR_ASIC_SW_OK || next == tail) break;
        p = next;
      }
      if (map.marked(tail))
        n += compare(asic, 1, 0, kAll, kCircular, config, as_int(i), as_int(e));
      else
        mark_in(map, tail, asic, &n, list, i, e);
      if (st != ERR_ASIC_SW_OK) return st;
      map.drain_unmarked([&](u32 base, u32 missing) {
        n += mismatches(missing, [&](u32 k) { log_mismatch(kNotOnList, list, 0, as_int(base + k)); });
      });
    }
  }
  *count = n;
  return ERR_ASIC_SW_OK;
}

// The PBC buffer accounting: every buffer of a slice is on the free list, in
// one of the two free FIFOs or in one of their prefetch slots, exactly once.
tev_status tev_qc_pbc_buffer_list(const u32* asic, u32 core, u32, u16 reg_id, u32* count,
                                  const qc_field_row* rows) {
  if (!rows || !asic || !count || !roles_present(rows, kPbcRoles)) return ERR_ASIC_SW_NULL_PARAM;
  geometry g;
  if (tev_status st = geometry_of(reg_id, &g)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  u32 n = 0;
  // Role k of slice c: its field of its fixed register; entry of a list or
  // FIFO role at instance = slice, entry = the pointer.
  bool slice_read = true;
  auto read = [&](u32 k, const coord& c, u32* v) {
    const tev_status s = read_field(asic, core, kPbcRoleRegs[k], c, rows[k], v);
    st |= s;
    slice_read = slice_read && s == ERR_ASIC_SW_OK;
    return s == ERR_ASIC_SW_OK;
  };
  for (u32 t = 0; t < g.tlas; ++t) {
    for (u32 i = 0; i < g.inst; ++i) {
      for (u32 s = 0; s < g.entries; ++s) {
        const coord slice{static_cast<u8>(t), static_cast<u16>(i), s};
        u32 v[kPbcRoles] = {};
        slice_read = true;
        for (u32 k : kPbcSliceRoles) read(k, slice, &v[k]);
        if (!slice_read) continue;
        const u32 total = v[kMaxAddress] + 1;
        bitmap map(total);
        if (!map.ok()) return st;
        const int sl = as_int(s);
        auto at_pointer = [&](u32 p) { return coord{static_cast<u8>(t), static_cast<u16>(s), p}; };

        u32 list_count = 0;
        const u32 tail = v[kListTail];
        for (u32 p = v[kListHead];;) {
          if (map.marked(p)) {
            n += compare(asic, 1, 0, kAll, kPbcListCircular, sl, as_int(p));
            break;
          }
          if (!mark_in(map, p, asic, &n, "PbcFreeList", s, p)) break;
          ++list_count;
          u32 next = 0;
          if (!read(kListNext, at_pointer(p), &next) || next == tail) break;
          p = next;
        }
        if (map.marked(tail))
          n += compare(asic, 1, 0, kAll, kPbcTailCircular, sl, as_int(tail));
        else if (mark_in(map, tail, asic, &n, "PbcFreeList", s, tail))
          ++list_count;
        // Counts of a list or FIFO not read whole prove nothing.
        if (slice_read) n += compare(asic, v[kListLength], list_count, kAll, kPbcLength, sl);

        // A free FIFO from its read pointer up to its write pointer, at most
        // once round (a write pointer past the FIFO never comes).
        auto fifo = [&](u32 rd_role, u32 entry_role, const char* circular, const char* depth_msg) {
          u32 entries = 0, held = 0;
          st |= asic_get_reg_num_entries(0, kPbcRoleRegs[entry_role], &entries);
          for (u32 r = v[rd_role], steps = 0; entries && r != v[rd_role + 1] && steps < entries; ++steps) {
            u32 b = 0;
            if (!read(entry_role, at_pointer(r), &b)) break;
            if (map.marked(b))
              n += compare(asic, 1, 0, kAll, circular, sl, as_int(r));
            else if (mark_in(map, b, asic, &n, kPbcRegNames[entry_role], s, r))
              ++held;
            r = (r + 1) % entries;
          }
          if (slice_read) n += compare(asic, v[rd_role + 2], held, kAll, depth_msg, sl);
          return held;
        };
        auto prefetch = [&](u32 valid_role, const char* circular) {
          if (!v[valid_role]) return 0u;
          const u32 b = v[valid_role + 1];
          if (map.marked(b))
            n += compare(asic, 1, 0, kAll, circular, sl);
          else
            mark_in(map, b, asic, &n, kPbcRegNames[valid_role], s, 0);
          return 1u;
        };
        const u32 single = fifo(kSingleRead, kSingleEntry, kPbcSingleCircular, kPbcSingleDepth);
        const u32 single_valid = prefetch(kSingleValid, kPbcSinglePrefetch);
        const u32 iqs = fifo(kIqsRead, kIqsEntry, kPbcIqsCircular, kPbcIqsDepth);
        const u32 iqs_valid = prefetch(kIqsValid, kPbcIqsPrefetch);

        if (!slice_read) continue;
        const u32 sum = list_count + single + single_valid + iqs + iqs_valid;
        n += compare(asic, sum, total, kAll, kPbcTotal, sl, as_int(list_count), as_int(single),
                     as_int(single_valid), as_int(iqs), as_int(iqs_valid));
        for (u32 b = 0; b < total; ++b)
          if (!map.marked(b)) n += compare(asic, 1, 0, kAll, kPbcLost, sl, as_int(b));
      }
    }
  }
  *count = n;
  return st;
}

}  // extern "C"

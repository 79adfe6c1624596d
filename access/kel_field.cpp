// Field access: get and set a field in a caller's entry image, read and write
// a field of a register entry on the device (only the words it occupies).
#include <algorithm>

#include "kel_internal.h"

namespace kel {
namespace {

constexpr u64 low_mask(u32 bits) { return bits >= 64 ? ~0ull : ((1ull << bits) - 1); }

bool size_ok(u32 size) { return size == 1 || size == 2 || size == 4 || size == 8; }

// Field values travel as 1, 2, 4 or 8 bytes; 8 is two words, low word first.
u64 load_value(const void* p, u32 size) {
  switch (size) {
    case 1:
      return *static_cast<const u8*>(p);
    case 2: {
      u16 v;
      memcpy(&v, p, 2);
      return v;
    }
    case 4: {
      u32 v;
      memcpy(&v, p, 4);
      return v;
    }
    default: {
      u32 w[2];
      memcpy(w, p, 8);
      return (static_cast<u64>(w[1]) << 32) | w[0];
    }
  }
}

void store_value(void* p, u32 size, u64 v) {
  switch (size) {
    case 1: {
      u8 x = static_cast<u8>(v);
      memcpy(p, &x, 1);
      break;
    }
    case 2: {
      u16 x = static_cast<u16>(v);
      memcpy(p, &x, 2);
      break;
    }
    case 4: {
      u32 x = static_cast<u32>(v);
      memcpy(p, &x, 4);
      break;
    }
    default: {
      u32 w[2] = {static_cast<u32>(v), static_cast<u32>(v >> 32)};
      memcpy(p, w, 8);
      break;
    }
  }
}

// A field's low bits start at bit sbp of its word; what does not fit goes on
// at bit 0 of the next lower word index, 32 bits per word.
template <typename WordRead>
u64 extract(const field_desc& f, WordRead&& read_word) {
  const u32 s = f.sbp, w = f.width;
  u32 idx = f.word_offset;
  if (s + w <= 32) return (static_cast<u64>(read_word(idx)) >> s) & low_mask(w);
  u64 v = read_word(idx) >> s;
  for (u32 k = 32 - s; k < w;) {
    const u32 piece = std::min(w - k, 32u);
    v |= (static_cast<u64>(read_word(--idx)) & low_mask(piece)) << k;
    k += piece;
  }
  return v;
}

// Read-modify-write of every word the field occupies, in the order
// word_offset, word_offset - 1, ...; each word is read before it is written.
template <typename WordRead, typename WordWrite>
void insert(const field_desc& f, u64 v, WordRead&& read_word, WordWrite&& write_word) {
  const u32 s = f.sbp, w = f.width;
  u32 idx = f.word_offset;
  const u32 first = std::min(w, 32 - s);
  const u32 m = static_cast<u32>(low_mask(first) << s);
  write_word(idx, (read_word(idx) & ~m) | (static_cast<u32>(v << s) & m));
  v >>= first;
  for (u32 k = first; k < w;) {
    const u32 piece = std::min(w - k, 32u);
    const u32 pm = static_cast<u32>(low_mask(piece));
    --idx;
    write_word(idx, (read_word(idx) & ~pm) | (static_cast<u32>(v) & pm));
    v >>= piece;
    k += piece;
  }
}

// The checks shared by every field operation after its null-pointer check.
tev_status check_field(u16 reg_id, u16 field_index, u32 field_id, u8 need, const reg_desc** rr,
                       const field_desc** ff) {
  const reg_desc* r = lookup(reg_id);
  if (!r || !r->fields) return ERR_ASIC_SW_REG_INVALID;
  const field_desc* f = field_at(reg_id, r, field_index);
  if (!f || f->id != field_id) return ERR_ASIC_SW_FIELD_INVALID;
  if (!(f->flags & need)) return ERR_ASIC_SW_ACCESS_FLAG;
  *rr = r;
  *ff = f;
  return ERR_ASIC_SW_OK;
}

[[gnu::cold, gnu::noinline]] void print_truncation() {
  KEL_PRINTF("ASIC_SW_INFO: Field Value may be truncated");
}
void note_truncation(const field_desc* f, u32 size) {
  if (f->width > 8 * size) print_truncation();
}

[[gnu::cold, gnu::noinline]] tev_status size_refused(u32 size) {
  KEL_PRINTF("ASIC_SW_ERR: unhandled data-type (%u bytes) for Reg field.", size);
  return ERR_ASIC_SW_INVALID_PARAM;
}
tev_status check_size(u32 size) { return size_ok(size) ? ERR_ASIC_SW_OK : size_refused(size); }

[[gnu::cold, gnu::noinline]] tev_status width_exceeded(const reg_desc* r, const field_desc* f, u64 v) {
  KEL_PRINTF("ASIC_SW_ERR: Field value (%lld) for [Reg:%s |Field:%d] exceeds available width (%u) in ASIC.",
             static_cast<long long>(v), r->name, static_cast<int>(f->id), static_cast<unsigned>(f->width));
  return ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH;
}
tev_status check_width(const reg_desc* r, const field_desc* f, u64 v) {
  return f->width >= 64 || v < (1ull << f->width) ? ERR_ASIC_SW_OK : width_exceeded(r, f, v);
}

auto image_reader(const u32* image) {
  return [image](u32 w) { return image[w]; };
}

// The words of one entry on the device. Where the register is not in the
// configuration cache, the entry's window address is worked out once and each
// word is one access of the device; a cached register goes through the cache
// word by word.
class device_entry {
 public:
  device_entry(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at)
      : d_(d),
        asic_(asic),
        r_(r),
        reg_id_(reg_id),
        at_(at),
        cached_(cnf_cached(d, reg_id)),
        base_(cached_ ? 0 : window_address(d, entry_address(r, at))) {}
  u32 read(u32 w) const {
    return cached_ ? device_word_read(d_, asic_, r_, reg_id_, at_, w) : read32(d_, base_ + 4u * w);
  }
  tev_status write(u32 w, u32 x) const {
    if (cached_) return device_word_write(d_, asic_, r_, reg_id_, at_, w, x);
    write32(d_, base_ + 4u * w, x);
    return ERR_ASIC_SW_OK;
  }

 private:
  device_s* d_;
  u32 asic_;
  const reg_desc* r_;
  u16 reg_id_;
  const coords& at_;
  bool cached_;
  uintptr_t base_;
};

// Whether every word of the register goes straight to the device: no shadow
// copy and no configuration cache on it.
bool direct(const device_s* d) { return !d->shadowAccess && !(d->cnfEnabled && d->cnfCaching); }

// The field's value through the shadow copy or the configuration cache.
[[gnu::noinline]] u64 read_through(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const field_desc* f,
                                   coords at) {
  if (const u8* shadow = shadow_entry(d, asic, r, reg_id, at, shadow_use::read))
    return extract(*f, image_reader(reinterpret_cast<const u32*>(shadow)));
  const device_entry e(d, asic, r, reg_id, at);
  return extract(*f, [&e](u32 w) { return e.read(w); });
}

// The field written at every entry the coordinates select, the shadow copy
// and the configuration cache kept.
[[gnu::noinline]] tev_status write_through(device_s* d, u32 asic, const reg_desc* r, u16 reg_id,
                                           const field_desc* f, coords c, u64 v) {
  // A word the configuration cache could not take is reported, not dropped
  // silently: the caller would otherwise believe the field written.
  tev_status result = ERR_ASIC_SW_OK;
  for_each_entry(r, c, true, [&](const coords& at) {
    if (u8* shadow = shadow_entry(d, asic, r, reg_id, at, shadow_use::modify)) {
      u32* words = reinterpret_cast<u32*>(shadow);
      insert(*f, v, image_reader(words), [words](u32 w, u32 x) { words[w] = x; });
    }
    const device_entry e(d, asic, r, reg_id, at);
    insert(
        *f, v, [&e](u32 w) { return e.read(w); }, [&](u32 w, u32 x) { result |= e.write(w, x); });
  });
  return result;
}

}  // namespace
}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_reg_field_get(u32, u16 reg_id, u16 field_index, u32 field_id, u32 size, void* value,
                              const u32* image) {
  if (!value || !image) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r;
  const field_desc* f;
  if (tev_status st = check_field(reg_id, field_index, field_id, KEL_FLAG_RD, &r, &f)) return st;
  note_truncation(f, size);
  const u64 v = extract(*f, image_reader(image));
  if (tev_status st = check_size(size)) return st;
  store_value(value, size, v);
  return ERR_ASIC_SW_OK;
}

tev_status asic_reg_field_set(u32, u16 reg_id, u16 field_index, u32 field_id, u32 size, const void* value,
                              u32* image) {
  if (!value || !image) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r;
  const field_desc* f;
  if (tev_status st = check_field(reg_id, field_index, field_id, KEL_FLAG_WR, &r, &f)) return st;
  if (tev_status st = check_size(size)) return st;
  const u64 v = load_value(value, size);
  if (tev_status st = check_width(r, f, v)) return st;
  insert(*f, v, image_reader(image), [image](u32 w, u32 x) { image[w] = x; });
  return ERR_ASIC_SW_OK;
}

tev_status asic_reg_field_read(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, u16 field_index,
                               u32 field_id, u32 size, void* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r;
  const field_desc* f;
  if (tev_status st = check_field(reg_id, field_index, field_id, KEL_FLAG_RD, &r, &f)) return st;
  const coords at{core, tla, inst, entry};
  // Unchecked coordinates would address words outside the register.
  if (!coords_ok(r, at, false, false)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  device_s* d = usable_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  note_truncation(f, size);
  u64 v;
  if (direct(d)) {
    const uintptr_t base = window_address(d, entry_address(r, at));
    v = extract(*f, [d, base](u32 w) { return read32(d, base + 4u * w); });
  } else {
    v = read_through(d, asic, r, reg_id, f, at);
  }
  if (tev_status st = check_size(size)) return st;
  store_value(value, size, v);
  return ERR_ASIC_SW_OK;
}

tev_status asic_reg_field_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, u16 field_index,
                                u32 field_id, u32 size, const void* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r;
  const field_desc* f;
  if (tev_status st = check_field(reg_id, field_index, field_id, KEL_FLAG_WR, &r, &f)) return st;
  const coords c{core, tla, inst, entry};
  if (!coords_ok(r, c, true, true)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (tev_status st = check_size(size)) return st;
  const u64 v = load_value(value, size);
  if (tev_status st = check_width(r, f, v)) return st;
  device_s* d = usable_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  if (!direct(d) || !is_single_entry(c)) return write_through(d, asic, r, reg_id, f, c, v);
  const uintptr_t base = window_address(d, entry_address(r, c));
  insert(
      *f, v, [d, base](u32 w) { return read32(d, base + 4u * w); },
      [d, base](u32 w, u32 x) { write32(d, base + 4u * w, x); });
  return ERR_ASIC_SW_OK;
}

// Reads a field of any width into value as 32-bit words, low word first.
tev_status asic_reg_field_read_wide(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                    u32 field_index, u32 field_id, void* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r = lookup(reg_id);
  if (!r || !r->fields) return ERR_ASIC_SW_REG_INVALID;
  const coords at{core, tla, inst, entry};
  if (!coords_ok(r, at, false, false)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  // Field indexes are 16 bits wide: a larger one must not wrap onto a real field.
  if (field_index > 0xFFFFu) return ERR_ASIC_SW_FIELD_INVALID;
  const field_desc* f;
  if (tev_status st = check_field(reg_id, static_cast<u16>(field_index), field_id, KEL_FLAG_RD, &r, &f))
    return st;
  device_s* d = usable_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  const u64 v = extract(*f, [&](u32 w) { return device_word_read(d, asic, r, reg_id, at, w); });
  store_value(value, f->width > 32 ? 8 : 4, v);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

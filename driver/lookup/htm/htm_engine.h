// Port slots of the lookup engines' associated-data side, shared by the XBA
// (eight ASEs) and XBF (three FSEs) operations: the default AD of one slot is
// its enable bit in the control register and three AD words beside it.
#pragma once
#include "tev/lookup.h"
#include "tev_record.h"
#include "xba_families.h"

namespace htm {

constexpr u32 kEnginePorts = 4;
constexpr u32 kAses = 8;
constexpr u32 kTqds = 13;    // TQDs with a MAB and super-TQD priorities
constexpr u32 kAdTqds = 11;  // TQDs with an associated-data memory
constexpr u32 kSrips = 4;

// The engine AD words of a slot, in the order they are written: low, high, ext.
template <typename Slot>
inline auto engine_ad_rows(const Slot& s) {
  struct rows_t {
    tev::record_field r[3];
  };
  return rows_t{{TEV_RECORD_FIELD(htm_engine_ad, low, s.low), TEV_RECORD_FIELD(htm_engine_ad, high, s.high),
                 TEV_RECORD_FIELD(htm_engine_ad, ext, s.ext)}};
}

// Enable first, then the AD words; every write is made and the statuses ORed.
template <typename Slot>
tev_status write_default_ad(u32 asic, const Slot& s, const tev::at& c, const htm_engine_ad& ad, u8 enable) {
  const tev_status st = tev::field_write(asic, s.default_ad_en, c, enable);
  return st | tev::write_fields(asic, c, &ad, engine_ad_rows(s).r, tev::on_fail::or_all);
}

// Reads in the write's order; every read is made and the statuses ORed.
template <typename Slot>
tev_status read_default_ad(u32 asic, const Slot& s, const tev::at& c, htm_engine_ad* out, u8* enable) {
  const tev_status st = tev::field_read(asic, s.default_ad_en, c, enable);
  return st | tev::read_fields(asic, c, out, engine_ad_rows(s).r, tev::on_fail::or_all);
}

// The accessor shape of a slot's one-field settings: write the value, or read it into *out.
inline tev_status slot_write(u32 asic, const kel_field_ref& f, const tev::at& c, u8 value) {
  return tev::field_write(asic, f, c, value);
}
inline tev_status slot_read(u32 asic, const kel_field_ref& f, const tev::at& c, u8* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, f, c, out);
}

// A selector entry moved whole, without a width check: written from or read into image.
inline tev_status selector_access(u32 asic, u16 reg_id, u32 entry, u32* image, u32 write) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at{.entry = entry};
  return write ? tev::reg_write(asic, reg_id, at, image) : tev::reg_read(asic, reg_id, at, image);
}

}  // namespace htm

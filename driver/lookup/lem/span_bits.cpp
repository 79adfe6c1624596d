// SPAN session bitmaps of the port, VLAN and L3 interface LEs of the ILE and
// ELE: bit s of an LE's bitmap makes it a source of session s.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

// One member of the family: its bitmap field and the table whose entry count
// n admits session s only when bit s of n - 1 is set (0: no check).
struct span_member {
  kel_field_ref ssbm;
  u16 counted;
};
constexpr u16 kNoCheck = 0;

const span_member kIlePort{fld::IlePortLeSpanBitMapTable_ssbm, reg::IlePortLeSpanBitMapTable};
const span_member kIleVlan{fld::IleVlanLeSpanBitMapTable_ssbm, reg::IleVlanLeSpanBitMapTable};
const span_member kIleL3If{fld::IleL3ifLeSpanBitMapTable_ssbm, reg::IleL3ifLeSpanBitMapTable};
const span_member kElePortSet{fld::ElePortLeSpanBitMapTable_ssbm, reg::IlePortLeSpanBitMapTable};
const span_member kElePortGet{fld::ElePortLeSpanBitMapTable_ssbm, reg::ElePortLeSpanBitMapTable};
const span_member kEleVlan{fld::EleVlanLeSpanBitMapTable_ssbm, kNoCheck};
const span_member kEleL3If{fld::EleL3ifLeSpanBitMapTable_ssbm, reg::EleL3ifLeSpanBitMapTable};

// The bitmap travels as 16 bits: a session from 16 up names no bit.
constexpr u32 kBitmapBits = 16;
constexpr u32 kCountBits = 32;

// The session check; a session of 32 or more never passes.
tev_status check_session(u32 asic, const span_member& m, u32 session) {
  if (m.counted == kNoCheck) return ERR_ASIC_SW_OK;
  u32 n = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, m.counted, &n)) return st;
  if (session >= kCountBits || n == 0 || !(((n - 1) >> session) & 1)) return ERR_ASIC_SW_FIELD_INVALID;
  return ERR_ASIC_SW_OK;
}

u16 session_bit(u32 session) { return session < kBitmapBits ? static_cast<u16>(1u << session) : u16{0}; }

// Read-modify-write of the LE's bitmap: an LE past the table is refused with
// 0x8 before any access, and a failed read writes nothing.
tev_status span_set(u32 asic, const span_member& m, u32 le, const le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = check_session(asic, m, f->bit)) return st;
  const u16 b = session_bit(f->bit);
  return tev::modify(
      asic, m.ssbm, {.entry = le},
      [&](u64 v) { return f->flag ? static_cast<u16>(v | b) : static_cast<u16>(v & ~b); },
      tev::entry_check::in_table);
}

tev_status span_get(u32 asic, const span_member& m, u32 le, le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = check_session(asic, m, f->bit)) return st;
  u16 v = 0;
  if (tev_status st = tev::field_read_in_table(asic, m.ssbm, {.entry = le}, &v)) return st;
  f->flag = (v & session_bit(f->bit)) ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status tev_ile_set_port_le_span_bitmap(u32 asic, u32, u32 le, const le_bit_flag* f) {
  return span_set(asic, kIlePort, le, f);
}
tev_status tev_ile_get_port_le_span_bitmap(u32 asic, u32, u32 le, le_bit_flag* f) {
  return span_get(asic, kIlePort, le, f);
}
tev_status tev_ile_set_vlan_le_span_bitmap(u32 asic, u32, u32 le, const le_bit_flag* f) {
  return span_set(asic, kIleVlan, le, f);
}
tev_status tev_ile_get_vlan_le_span_bitmap(u32 asic, u32, u32 le, le_bit_flag* f) {
  return span_get(asic, kIleVlan, le, f);
}
tev_status tev_ile_set_L3If_le_span_bitmap(u32 asic, u32, u32 le, const le_bit_flag* f) {
  return span_set(asic, kIleL3If, le, f);
}
tev_status tev_ile_get_L3If_le_span_bitmap(u32 asic, u32, u32 le, le_bit_flag* f) {
  return span_get(asic, kIleL3If, le, f);
}
tev_status tev_ele_set_port_le_span_bitmap(u32 asic, u32, u32 le, const le_bit_flag* f) {
  return span_set(asic, kElePortSet, le, f);
}
tev_status tev_ele_get_port_le_span_bitmap(u32 asic, u32, u32 le, le_bit_flag* f) {
  return span_get(asic, kElePortGet, le, f);
}
tev_status tev_ele_set_vlan_le_span_bitmap(u32 asic, u32, u32 le, const le_bit_flag* f) {
  return span_set(asic, kEleVlan, le, f);
}
tev_status tev_ele_get_vlan_le_span_bitmap(u32 asic, u32, u32 le, le_bit_flag* f) {
  return span_get(asic, kEleVlan, le, f);
}
tev_status tev_ele_set_L3If_le_span_bitmap(u32 asic, u32, u32 le, const le_bit_flag* f) {
  return span_set(asic, kEleL3If, le, f);
}
tev_status tev_ele_get_L3If_le_span_bitmap(u32 asic, u32, u32 le, le_bit_flag* f) {
  return span_get(asic, kEleL3If, le, f);
}

}  // extern "C"

// Compute units of the ingress and egress packet processors: single, dual and
// quad ACU and LCU units with their data-in selects, the result select, the
// compressor profiles' slice selects and the VCU and LE cap maps. A direction
// word of 0 addresses the ingress registers, any other value the egress ones.
#include <cstddef>
#include <cstdio>

#include "fem_internal.h"

namespace {

using fem::by_direction;
using tev::on_fail;

// ---- Unit registers by direction ----

struct single_unit {
  // Register id of the unit; every row built from this record is read or written through it.
  u16 reg;
  // For a single LCU the value field is left empty by its macro, and slcu_rows never uses it.
  kel_field_ref prof, out, mask, value;  // value: ACU only
  // This select lives in its own AcuDinMuxSel or LcuDinMuxSel register, not in reg, so writing it
  // takes a separate field write.
  kel_field_ref din;                     // the unit's data-in select
};
// Token-pastes the direction prefix P into each register and field name. The fifth member is the
// data-in select from the separate mux register.
#define SINGLE_ACU(P)                                                                                       \
  {                                                                                                         \
    reg::P##SingleAcu, fld::P##SingleAcu_compProfSel, fld::P##SingleAcu_outputSel, fld::P##SingleAcu_pMask, \
        fld::P##SingleAcu_value, fld::P##AcuDinMuxSel_dataInMuxSel                                          \
  }
// Same shape as SINGLE_ACU, but the value slot is value-initialised with {} because an LCU has no
// value field.
#define SINGLE_LCU(P)                                                                                       \
  {                                                                                                         \
    reg::P##SingleLcu, fld::P##SingleLcu_compProfSel, fld::P##SingleLcu_outputSel, fld::P##SingleLcu_pMask, \
        {}, fld::P##LcuDinMuxSel_dataInMuxSel                                                               \
  }
// Index 0 holds the Ipp fields and index 1 the Epp ones; by_direction picks one of the two with
// dir.
const single_unit kSingleAcu[2] = {SINGLE_ACU(Ipp), SINGLE_ACU(Epp)};
const single_unit kSingleLcu[2] = {SINGLE_LCU(Ipp), SINGLE_LCU(Epp)};

// A multi-lane unit. Its record holds, in order: for an ACU the lane values,
// then the lane masks, then the three u8 selects and the lane count.
struct multi_unit {
  // Register of the multi-lane unit; all of its selects and lanes are one entry of it.
  u16 reg;
  kel_field_ref prof, mode, out;
  // Only the first lanes elements are filled by the macros. The rest are value-initialised and
  // never reached, because lanes_to_set and multi_rows stop at lanes.
  kel_field_ref mask[4], value[4];
  // 2 for dual and 4 for quad units. It bounds the lanes written and fixes the record offsets.
  u8 lanes;
  // When true the record starts with one value word per lane before the masks. When false there
  // are no values, and the masks start at offset 0.
  bool acu;
};
// Dual ACU: two mask and two value fields, lanes 2, acu true.
#define DUAL_ACU(P)                                                                                         \
  {                                                                                                         \
    reg::P##DualAcu, fld::P##DualAcu_compProfSel, fld::P##DualAcu_acuModeSel, fld::P##DualAcu_outputSel,    \
        {fld::P##DualAcu_pMask0, fld::P##DualAcu_pMask1}, {fld::P##DualAcu_value0, fld::P##DualAcu_value1}, \
        2, true                                                                                             \
  }
#define QUAD_ACU(P)                                                                                          \
  {                                                                                                          \
    reg::P##QuadAcu, fld::P##QuadAcu_compProfSel, fld::P##QuadAcu_acuModeSel, fld::P##QuadAcu_outputSel,     \
        {fld::P##QuadAcu_pMask0, fld::P##QuadAcu_pMask1, fld::P##QuadAcu_pMask2, fld::P##QuadAcu_pMask3},    \
        {fld::P##QuadAcu_value0, fld::P##QuadAcu_value1, fld::P##QuadAcu_value2, fld::P##QuadAcu_value3}, 4, \
        true                                                                                                 \
  }
// Dual LCU: masks only; the value array is left empty and acu is false.
#define DUAL_LCU(P)                                                                                      \
  {                                                                                                      \
    reg::P##DualLcu, fld::P##DualLcu_compProfSel, fld::P##DualLcu_lcuModeSel, fld::P##DualLcu_outputSel, \
        {fld::P##DualLcu_pMask0, fld::P##DualLcu_pMask1}, {}, 2, false                                   \
  }
#define QUAD_LCU(P)                                                                                       \
  {                                                                                                       \
    reg::P##QuadLcu, fld::P##QuadLcu_compProfSel, fld::P##QuadLcu_lcuModeSel, fld::P##QuadLcu_outputSel,  \
        {fld::P##QuadLcu_pMask0, fld::P##QuadLcu_pMask1, fld::P##QuadLcu_pMask2, fld::P##QuadLcu_pMask3}, \
        {}, 4, false                                                                                      \
  }
const multi_unit kDualAcu[2] = {DUAL_ACU(Ipp), DUAL_ACU(Epp)};
const multi_unit kQuadAcu[2] = {QUAD_ACU(Ipp), QUAD_ACU(Epp)};
const multi_unit kDualLcu[2] = {DUAL_LCU(Ipp), DUAL_LCU(Epp)};
const multi_unit kQuadLcu[2] = {QUAD_LCU(Ipp), QUAD_LCU(Epp)};

// The result mux of one direction: which compute unit and which of its outputs feed the result.
struct result_select {
  u16 reg;
  kel_field_ref unit, out;
};
#define RESULT_SELECT(P) \
  { reg::P##AcuLcuResultMuxSel, fld::P##AcuLcuResultMuxSel_compUnitSel, fld::P##AcuLcuResultMuxSel_outputSel }
// Indexed by direction like the unit tables; write_result_select and the result-mux reader both go
// through it.
const result_select kResultSelect[2] = {RESULT_SELECT(Ipp), RESULT_SELECT(Epp)};

#define SLICES(P)                                                                \
  {                                                                              \
    fld::P##CompressorProfile_selSlice0, fld::P##CompressorProfile_selSlice1,    \
        fld::P##CompressorProfile_selSlice2, fld::P##CompressorProfile_selSlice3 \
  }
// The four slice selects of a compressor profile; tev_vcu_config_compress_profile refuses any
// slice at or above this.
constexpr u32 kSlices = 4;
// First index is the direction, second the slice. The compressor profile number becomes the entry
// when accessing these fields.
const kel_field_ref kCompressorSlice[2][kSlices] = {SLICES(Ipp), SLICES(Epp)};

// Cap maps: the twelve select fields in the order of the register's field
// list; the host's field index i names position 11 - i.
constexpr u32 kCapMapFields = 12;
// One direction's twelve cap-map select fields, held as a plain array so field indices can address
// them.
struct cap_map {
  kel_field_ref field[kCapMapFields];
};
// Four sel2 bits followed by eight sel3 bits, twelve in all, matching kCapMapFields.
#define VCU_CAP_MAP(P)                                                                                       \
  {                                                                                                          \
    {                                                                                                        \
      fld::P##VcuCapMapTable_sel2Bit0, fld::P##VcuCapMapTable_sel2Bit1, fld::P##VcuCapMapTable_sel2Bit2,     \
          fld::P##VcuCapMapTable_sel2Bit3, fld::P##VcuCapMapTable_sel3Bit0, fld::P##VcuCapMapTable_sel3Bit1, \
          fld::P##VcuCapMapTable_sel3Bit2, fld::P##VcuCapMapTable_sel3Bit3, fld::P##VcuCapMapTable_sel3Bit4, \
          fld::P##VcuCapMapTable_sel3Bit5, fld::P##VcuCapMapTable_sel3Bit6, fld::P##VcuCapMapTable_sel3Bit7  \
    }                                                                                                        \
  }
// Same twelve-position layout as the VCU map, with four vcuF02 selects then eight vcuF03 selects.
#define LE_CAP_MAP(P)                                                                                        \
  {                                                                                                          \
    {                                                                                                        \
      fld::P##CapMapTable_vcuF02_0sel, fld::P##CapMapTable_vcuF02_1sel, fld::P##CapMapTable_vcuF02_2sel,     \
          fld::P##CapMapTable_vcuF02_3sel, fld::P##CapMapTable_vcuF03_0sel, fld::P##CapMapTable_vcuF03_1sel, \
          fld::P##CapMapTable_vcuF03_2sel, fld::P##CapMapTable_vcuF03_3sel, fld::P##CapMapTable_vcuF03_4sel, \
          fld::P##CapMapTable_vcuF03_5sel, fld::P##CapMapTable_vcuF03_6sel, fld::P##CapMapTable_vcuF03_7sel  \
    }                                                                                                        \
  }
const cap_map kVcuCapMap[2] = {VCU_CAP_MAP(Ipp), VCU_CAP_MAP(Epp)};
// The LE maps take their fields from the Ile and Ele registers rather than Ipp and Epp.
const cap_map kLeCapMap[2] = {LE_CAP_MAP(Ile), LE_CAP_MAP(Ele)};

// Console text of a cap-map field index past the map.
constexpr const char* kBadFieldIndex = "Invalid field-idx\n";

// ---- Record rows ----

// Rows of up to three selects and four lanes of two fields.
struct unit_rows {
  // Eleven slots: three one-byte selects plus a mask and a value for each of four lanes. A quad
  // ACU fills all eleven exactly.
  tev::record_field r[3 + 2 * 4];
  // Count of rows added so far; the rows are passed on as r with length n.
  size_t n = 0;
  // Appends a row of field, byte width and record offset, with the offset narrowed to u16.
  void add(const kel_field_ref& f, u8 bytes, size_t offset) { r[n++] = {f, bytes, static_cast<u16>(offset)}; }
};

// The record offsets of a multi-lane unit.
size_t value_offset(const multi_unit&, u32 lane) { return 4 * lane; }
// For example, a quad ACU's lane 2 mask is at 4 * (4 + 2) = 24, after the four value words. A quad
// LCU's lane 2 mask is at 4 * 2 = 8.
size_t mask_offset(const multi_unit& u, u32 lane) { return 4 * ((u.acu ? u.lanes : 0) + lane); }
// The three selects follow every lane word: offset 32 for a quad ACU, 16 for a dual ACU, 8 for a
// dual LCU.
size_t selects_offset(const multi_unit& u) { return 4 * (u.acu ? 2 * u.lanes : u.lanes); }
// Reads the record's lane count as an s32 four bytes past the selects, after the three select
// bytes and one more byte. For a dual ACU that is offset 20. memcpy avoids relying on the record's
// alignment.
s32 lane_count(const multi_unit& u, const void* rec) {
  s32 n = 0;
  std::memcpy(&n, static_cast<const u8*>(rec) + selects_offset(u) + 4, sizeof n);
  return n;
}

// The selects and the first `lanes` lanes of a multi-lane unit's record.
unit_rows multi_rows(const multi_unit& u, u32 lanes) {
  // The lane count is never a row, so it is only consulted here and never reaches the hardware.
  unit_rows rows;
  const size_t sel = selects_offset(u);
  // The selects sit at consecutive bytes: profile, then mode, then output.
  rows.add(u.prof, 1, sel);
  rows.add(u.mode, 1, sel + 1);
  rows.add(u.out, 1, sel + 2);
  // Each lane adds its mask, then its value for an ACU. A quad ACU with all four lanes gives 3 + 8
  // = 11 rows.
  for (u32 k = 0; k < lanes; ++k) {
    rows.add(u.mask[k], 4, mask_offset(u, k));
    if (u.acu) rows.add(u.value[k], 4, value_offset(u, k));
  }
  return rows;
}

// How many lanes a lane count sets: an ACU always lane 0, lane 1 from a count
// of 2, lanes 2 and 3 together from 3; an LCU one mask per counted lane. Never
// beyond the unit's lanes.
u32 lanes_to_set(const multi_unit& u, s32 count) {
  // Examples: a quad ACU with count 3 sets 4 lanes, and a dual ACU with count 3 is clamped to 2.
  // Any ACU count below 2, including 0 or a negative count, still sets lane 0. A quad LCU with
  // count -1 sets none and with count 5 sets 4.
  u32 n = 0;
  if (u.acu)
    n = count >= 3 ? 4 : count >= 2 ? 2 : 1;
  else
    n = count > 0 ? static_cast<u32>(count) : 0;
  // The clamp keeps a large count from indexing past mask[lanes - 1] or value[lanes - 1].
  return n < u.lanes ? n : u.lanes;
}

// Read-modify-write of a unit's entry with the record's rows; lanes not set
// keep what was read. A failed read writes nothing: an entry the read refuses
// may still be taken by the write as every entry. Failed sets still write.
// The unit's rows into its entry as read; written even after a refused set.
tev_status modify_unit(u32 asic, const multi_unit& u, u32 entry, const void* rec, const unit_rows& rows) {
  // The entry goes as the only member set in the at; its other members keep their defaults.
  return tev::modify(asic, u.reg, {.entry = entry}, rec, rows.r, rows.n, on_fail::or_all);
}

tev_status write_hw_multi(u32 asic, const multi_unit (&units)[2], u32 dir, u32 entry, const void* rec) {
  // Checked before lane_count dereferences rec.
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const multi_unit& u = by_direction(units, dir);
  // For example, a dual LCU record with count 1 modifies only the selects and mask 0, while mask 1
  // keeps its hardware value.
  return modify_unit(asic, u, entry, rec, multi_rows(u, lanes_to_set(u, lane_count(u, rec))));
}

// Sets every lane whatever the record's lane count says. No null check is made; its public callers
// pass the address of a by-value copy.
tev_status write_multi_config(u32 asic, const multi_unit (&units)[2], u32 dir, u32 entry, const void* rec) {
  const multi_unit& u = by_direction(units, dir);
  return modify_unit(asic, u, entry, rec, multi_rows(u, u.lanes));
}

// Fills the selects and every lane. The lane-count word and the byte before it are not rows, so
// they keep whatever the caller left there.
tev_status read_multi_config(u32 asic, const multi_unit (&units)[2], u32 dir, u32 entry, void* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const multi_unit& u = by_direction(units, dir);
  const unit_rows rows = multi_rows(u, u.lanes);
  return tev::read_record(asic, u.reg, {.entry = entry}, rec, rows.r, rows.n, on_fail::stop);
}

// The single units' rows, without the data-in select.
unit_rows sacu_rows(const single_unit& u) {
  // Offsets come from vcu_sacu_config itself, not from the multi-unit offset helpers.
  unit_rows rows;
  rows.add(u.prof, 1, offsetof(vcu_sacu_config, compProfSel));
  rows.add(u.out, 1, offsetof(vcu_sacu_config, outputSel));
  rows.add(u.mask, 4, offsetof(vcu_sacu_config, pMask));
  rows.add(u.value, 4, offsetof(vcu_sacu_config, value));
  return rows;
}
// Three rows: a single LCU record has no value member.
unit_rows slcu_rows(const single_unit& u) {
  unit_rows rows;
  rows.add(u.prof, 1, offsetof(vcu_slcu_config, compProfSel));
  rows.add(u.out, 1, offsetof(vcu_slcu_config, outputSel));
  rows.add(u.mask, 4, offsetof(vcu_slcu_config, pMask));
  return rows;
}

// Data-in select, then the unit's entry from zero, each made whatever the other returned.
tev_status write_hw_single(u32 asic, const single_unit& u, u32 entry, const void* rec, const unit_rows& rows,
                           u32 din) {
  // The data-in select is written at the same entry number as the unit, but in its own register.
  const tev_status st = tev::field_write(asic, u.din, {.entry = entry}, din);
  return st | tev::write_record(asic, u.reg, {.entry = entry}, rec, rows.r, rows.n, on_fail::or_all);
}

// The single-unit readers reach their null check only here, since the public readers do not test
// rec themselves.
tev_status read_single(u32 asic, const single_unit& u, u32 entry, void* rec, const unit_rows& rows) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, u.reg, {.entry = entry}, rec, rows.r, rows.n, on_fail::stop);
}

// Used both for the structured result-mux config and for the two-byte remap writer, so the two
// stay in step.
tev_status write_result_select(u32 asic, u32 dir, u32 entry, u8 unit, u8 out) {
  const result_select& r = by_direction(kResultSelect, dir);
  const tev::field_value v[] = {{r.unit, unit}, {r.out, out}};
  return tev::write_from_zero(asic, r.reg, {.entry = entry}, v, on_fail::or_all);
}

}  // namespace

extern "C" {

// ---- Writers that honour the lane count ----

tev_status tev_write_hw_sacu(u32 asic, u32, u32 dir, u32 entry, const vcu_sacu_config* rec) {
  // Needed before rec->dataInMuxSel is read below.
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const single_unit& u = by_direction(kSingleAcu, dir);
  // The data-in select comes from the record's dataInMuxSel member, which sacu_rows leaves out, so
  // this writer and tev_write_sacu_config differ in the data-in select.
  return write_hw_single(asic, u, entry, rec, sacu_rows(u), rec->dataInMuxSel);
}

// Same path as the single ACU writer, with the LCU tables and rows.
tev_status tev_write_hw_slcu(u32 asic, u32, u32 dir, u32 entry, const vcu_slcu_config* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const single_unit& u = by_direction(kSingleLcu, dir);
  return write_hw_single(asic, u, entry, rec, slcu_rows(u), rec->dataInMuxSel);
}

// Null checking happens in write_hw_multi, before the lane count is read.
tev_status tev_write_hw_dacu(u32 asic, u32, u32 dir, u32 entry, const vcu_dacu_config* rec) {
  return write_hw_multi(asic, kDualAcu, dir, entry, rec);
}

tev_status tev_write_hw_qacu(u32 asic, u32, u32 dir, u32 entry, const vcu_qacu_config* rec) {
  return write_hw_multi(asic, kQuadAcu, dir, entry, rec);
}

tev_status tev_write_hw_dlcu(u32 asic, u32, u32 dir, u32 entry, const vcu_dlcu_config* rec) {
  return write_hw_multi(asic, kDualLcu, dir, entry, rec);
}

tev_status tev_write_hw_qlcu(u32 asic, u32, u32 dir, u32 entry, const vcu_qlcu_config* rec) {
  return write_hw_multi(asic, kQuadLcu, dir, entry, rec);
}

// ---- Record writers and readers ----

// The single ACU alone writes nothing after a failed set.
tev_status tev_write_sacu_config(u32 asic, u32, u32 dir, const vcu_sacu_config* rec, u32 entry) {
  // Unlike the single LCU record writer, this one passes on_fail::stop and leaves the data-in
  // select untouched.
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const single_unit& u = by_direction(kSingleAcu, dir);
  const unit_rows rows = sacu_rows(u);
  return tev::write_record(asic, u.reg, {.entry = entry}, rec, rows.r, rows.n, on_fail::stop);
}

tev_status tev_read_sacu_config(u32 asic, u32, u32 dir, vcu_sacu_config* rec, u32 entry) {
  const single_unit& u = by_direction(kSingleAcu, dir);
  return read_single(asic, u, entry, rec, sacu_rows(u));
}

// The record arrives by value, so &rec cannot be null. The data-in select is not written here.
tev_status tev_write_slcu_config(u32 asic, u32, u32 dir, vcu_slcu_config rec, u32 entry) {
  const single_unit& u = by_direction(kSingleLcu, dir);
  const unit_rows rows = slcu_rows(u);
  return tev::write_record(asic, u.reg, {.entry = entry}, &rec, rows.r, rows.n, on_fail::or_all);
}

tev_status tev_read_slcu_config(u32 asic, u32, u32 dir, vcu_slcu_config* rec, u32 entry) {
  const single_unit& u = by_direction(kSingleLcu, dir);
  return read_single(asic, u, entry, rec, slcu_rows(u));
}

// Writes both lanes regardless of the record's lane count, unlike tev_write_hw_dacu.
tev_status tev_write_dacu_config(u32 asic, u32, u32 dir, vcu_dacu_config rec, u32 entry) {
  return write_multi_config(asic, kDualAcu, dir, entry, &rec);
}

// The null check is made in read_multi_config.
tev_status tev_read_dacu_config(u32 asic, u32, u32 dir, vcu_dacu_config* rec, u32 entry) {
  return read_multi_config(asic, kDualAcu, dir, entry, rec);
}

tev_status tev_write_qacu_config(u32 asic, u32, u32 dir, vcu_qacu_config rec, u32 entry) {
  return write_multi_config(asic, kQuadAcu, dir, entry, &rec);
}

tev_status tev_read_qacu_config(u32 asic, u32, u32 dir, vcu_qacu_config* rec, u32 entry) {
  return read_multi_config(asic, kQuadAcu, dir, entry, rec);
}

tev_status tev_write_dlcu_config(u32 asic, u32, u32 dir, vcu_dlcu_config rec, u32 entry) {
  return write_multi_config(asic, kDualLcu, dir, entry, &rec);
}

tev_status tev_read_dlcu_config(u32 asic, u32, u32 dir, vcu_dlcu_config* rec, u32 entry) {
  return read_multi_config(asic, kDualLcu, dir, entry, rec);
}

tev_status tev_write_qlcu_config(u32 asic, u32, u32 dir, vcu_qlcu_config rec, u32 entry) {
  return write_multi_config(asic, kQuadLcu, dir, entry, &rec);
}

tev_status tev_read_qlcu_config(u32 asic, u32, u32 dir, vcu_qlcu_config* rec, u32 entry) {
  return read_multi_config(asic, kQuadLcu, dir, entry, rec);
}

// ---- Selects ----

tev_status tev_write_acu_data_in_mux_sel(u32 asic, u32, u32 dir, u32 value, u32 entry) {
  // The same field that tev_write_hw_sacu sets from the record, addressed at the given entry.
  return tev::field_write(asic, by_direction(kSingleAcu, dir).din, {.entry = entry}, value);
}

tev_status tev_read_acu_data_in_mux_sel(u32 asic, u32, u32 dir, u32* out, u32 entry) {
  // Checked before the field read stores through out.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, by_direction(kSingleAcu, dir).din, {.entry = entry}, out);
}

tev_status tev_write_lcu_data_in_mux_sel(u32 asic, u32, u32 dir, u32 value, u32 entry) {
  return tev::field_write(asic, by_direction(kSingleLcu, dir).din, {.entry = entry}, value);
}

tev_status tev_read_lcu_data_in_mux_sel(u32 asic, u32, u32 dir, u32* out, u32 entry) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, by_direction(kSingleLcu, dir).din, {.entry = entry}, out);
}

// The structured form of the result mux; tev_zemra_vcu_write_hw_remap writes the same register
// from two bytes.
tev_status tev_write_acu_lcu_output_mux_sel_config(u32 asic, u32, u32 dir, u32 entry, vcu_result_mux sel) {
  return write_result_select(asic, dir, entry, sel.compUnitSel, sel.outputSel);
}

// out is really a pointer here, so the null check is meaningful. Byte 0 receives the unit select
// and byte 1 the output select.
tev_status tev_read_acu_lcu_output_mux_sel_config(u32 asic, u32, u32 dir, u32 entry, u8 out[2]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const result_select& r = by_direction(kResultSelect, dir);
  const tev::record_field rows[] = {{r.unit, 1, 0}, {r.out, 1, 1}};
  return tev::read_record(asic, r.reg, {.entry = entry}, out, rows, on_fail::stop);
}

// sel[0] is the unit select and sel[1] the output select, matching the byte order the result-mux
// reader fills.
tev_status tev_zemra_vcu_write_hw_remap(u32 asic, u32, u32 dir, u32 entry, const u8 sel[2]) {
  if (!sel) return ERR_ASIC_SW_NULL_PARAM;
  return write_result_select(asic, dir, entry, sel[0], sel[1]);
}

// A field index past the map is refused with 2 (and printed while prints are on).
tev_status tev_zemra_vcu_write_hw_cm(u32 asic, u32, u32 dir, u32 vcu_map, u16 inst, u32 entry,
                                     u32 field_index, u32 value) {
  // Valid indices are 0 through 11; the check comes before any map or direction is chosen.
  if (field_index >= kCapMapFields) {
    if (tev_print_enabled) tev_printf(TEV_PRINT_STREAM, stdout, "%s", kBadFieldIndex);
    return ERR_ASIC_SW_PARAM;
  }
  // A nonzero vcu_map chooses the VCU cap map and zero the LE map; dir then picks ingress or
  // egress.
  const cap_map& map = by_direction(vcu_map ? kVcuCapMap : kLeCapMap, dir);
  // The VCU map is always addressed at instance 0, and only the LE map uses inst.
  const tev::at at{.inst = static_cast<u16>(vcu_map ? 0 : inst), .entry = entry};
  // For example, field_index 0 reaches position 11, sel3Bit7 or vcuF03_7sel. Field_index 4 reaches
  // position 7, sel3Bit3 or vcuF03_3sel.
  return tev::field_write(asic, map.field[kCapMapFields - 1 - field_index], at, value);
}

tev_status tev_vcu_config_compress_profile(u32 asic, u32, u32 write, u32 dir, u32 profile, u32 slice,
                                           u32* value) {
  // value is required whatever write says, since the same pointer is used for both directions.
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  // Slices 0 to 3 only; a larger slice would index past the direction's row.
  if (slice >= kSlices) return ERR_ASIC_SW_PARAM;
  // dir picks the row and slice the field, and the profile number is the entry; write is passed
  // straight through.
  return tev::access(asic, by_direction(kCompressorSlice, dir)[slice], {.entry = profile}, value, write);
}

}  // extern "C"

// Spanning-tree state of the LE stage: the MST instance of each VLAN, the
// learn- and forward-block bits of each port per instance, the MST TCAM with
// its block bits, and the egress multiplexer bitmap.
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// A port bitmap of ports 0..51 held in two fields: ports 0..31 and 32..51.
struct port_bitmap {
  kel_field_ref low, high;
  bool mask_high;  // the high word is cut to its 20 ports before the write
};
const port_bitmap kIleLearn{fld::IleMstStateTable_blockLearn31to0, fld::IleMstStateTable_blockLearn51to32,
                            true};
const port_bitmap kIleForward{fld::IleMstStateTable_blockForward31to0,
                              fld::IleMstStateTable_blockForward51to32, false};
const port_bitmap kEleForward{fld::EleMstStateTable_blockForward31to0,
                              fld::EleMstStateTable_blockForward51to32, false};
const port_bitmap& forward_of(u32 ingress) { return ingress ? kIleForward : kEleForward; }

constexpr u32 kPortsPerWord = 32;
constexpr u32 kHighPortsMask = 0xFFFFF;
// Ports 64..127 have no bits: their sets and gets answer 0 without an access.
constexpr u32 kFirstIgnoredWord = 2;
constexpr u32 kFirstBadWord = 4;

// Sets or clears one port's bit: the word is read (an instance past the
// table is refused with 0x8 before any access) and written back.
tev_status set_port_bit(u32 asic, const port_bitmap& b, u32 instance, const le_bit_flag& f) {
  const u32 w = f.bit / kPortsPerWord;
  if (w >= kFirstBadWord) return ERR_ASIC_SW_PARAM;
  if (w >= kFirstIgnoredWord) return ERR_ASIC_SW_OK;
  const kel_field_ref& field = w ? b.high : b.low;
  const u32 m = 1u << (f.bit % kPortsPerWord);
  return tev::modify(
      asic, field, {.entry = instance},
      [&](u64 v) {
        const u32 now = f.flag ? static_cast<u32>(v) | m : static_cast<u32>(v) & ~m;
        return w && b.mask_high ? now & kHighPortsMask : now;
      },
      tev::entry_check::in_table);
}

// The port's bit into flag (0 for ports without a bit and after a failure).
tev_status get_port_bit(u32 asic, const port_bitmap& b, u32 instance, le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  const u32 w = f->bit / kPortsPerWord;
  f->flag = 0;
  if (w >= kFirstBadWord) return ERR_ASIC_SW_PARAM;
  if (w >= kFirstIgnoredWord) return ERR_ASIC_SW_OK;
  u32 v = 0;
  const tev_status st = tev::field_read_in_table(asic, w ? b.high : b.low, {.entry = instance}, &v);
  f->flag = (v >> (f->bit % kPortsPerWord)) & 1;
  return st;
}

// MST TCAM AD: 16 positions per entry.
constexpr u32 kAdPerEntry = 16;

// Read-modify-write of one AD entry; a failed read writes nothing. Without a
// bit family the entry is written back as read.
tev_status set_ad_bit(u32 asic, u16 reg_id, const kel_field_ref* bits, bool on, u32 index) {
  const tev::at at{.entry = index / kAdPerEntry};
  if (!bits) return tev::modify(asic, reg_id, at, nullptr, 0, on_fail::or_all);
  const tev::field_value bit(bits[index % kAdPerEntry], on ? 1u : 0u);
  return tev::modify(asic, reg_id, at, &bit, 1, on_fail::or_all);
}

struct mst_tcam {
  u16 reg;
  kel_field_ref x, y;
};
const mst_tcam kIleTcam{reg::IleMstTcamTable, fld::IleMstTcamTable_IleMstTcamTableX,
                        fld::IleMstTcamTable_IleMstTcamTableY};
const mst_tcam kEleTcam{reg::EleMstTcamTable, fld::EleMstTcamTable_EleMstTcamTableX,
                        fld::EleMstTcamTable_EleMstTcamTableY};
constexpr u32 kMstKeyMask = 0xFFFFF;

tev_status set_mst_key(u32 asic, const mst_tcam& t, const mst_tcam_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value fields[] = {{t.x, k->valid ? k->x & kMstKeyMask : 0u},
                                     {t.y, k->valid ? k->y & kMstKeyMask : 0u}};
  return tev::modify(asic, t.reg, {.entry = k->index}, fields, on_fail::or_all);
}

tev_status get_mst_key(u32 asic, const mst_tcam& t, mst_tcam_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  tev::entry_image img(t.reg);
  if (tev_status st = tev::reg_read(asic, t.reg, {.entry = k->index}, img.w)) return st;
  return tev::field_get(asic, t.x, img.w, &k->x) | tev::field_get(asic, t.y, img.w, &k->y);
}

// The egress multiplexer bitmap: 32 bits per entry.
constexpr u32 kMuxBitsPerEntry = 32;

}  // namespace

extern "C" {

// The VLAN's instance in the ingress table, then in the egress one.
tev_status tev_lem_set_mst_region(u32 asic, u32, u32 vlan, const u32* instance) {
  if (!instance) return ERR_ASIC_SW_NULL_PARAM;
  const u16 v = static_cast<u16>(*instance);
  if (tev_status st = tev::field_write(asic, fld::IleMstRegionTable_instance, {.entry = vlan}, v)) return st;
  return tev::field_write(asic, fld::EleMstRegionTable_instance, {.entry = vlan}, v);
}

// A VLAN past the table is refused with 0x8 and no access.
tev_status tev_lem_get_mst_region(u32 asic, u32, u32 vlan, u32* instance) {
  if (!instance) return ERR_ASIC_SW_NULL_PARAM;
  u16 v = 0;
  const tev_status st = tev::field_read_in_table(asic, fld::IleMstRegionTable_instance, {.entry = vlan}, &v);
  if (st == ERR_ASIC_SW_OK) *instance = v;
  return st;
}

tev_status tev_lem_set_mst_state_block(u32 asic, u32, u32 instance, const le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  return set_port_bit(asic, kIleLearn, instance, *f);
}
tev_status tev_lem_get_mst_state_block(u32 asic, u32, u32 instance, le_bit_flag* f) {
  return get_port_bit(asic, kIleLearn, instance, f);
}

// Ingress first; the egress table only when the ingress write worked.
tev_status tev_lem_set_mst_state_forward(u32 asic, u32, u32 instance, const le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = set_port_bit(asic, kIleForward, instance, *f)) return st;
  return set_port_bit(asic, kEleForward, instance, *f);
}

// Note the argument orders: the setter takes the ingress flag before the
// instance, the getter after it.
tev_status tev_lem_set_ile_ele_mst_state_forward(u32 asic, u32, u32 ingress, u32 instance,
                                                 const le_bit_flag* f) {
  if (!f) return ERR_ASIC_SW_NULL_PARAM;
  return set_port_bit(asic, forward_of(ingress), instance, *f);
}
tev_status tev_lem_get_mst_state_forward(u32 asic, u32, u32 instance, u32 ingress, le_bit_flag* f) {
  return get_port_bit(asic, forward_of(ingress), instance, f);
}

// bit_select 1: the learn bit, 0: the forward bit, any other value nothing
// (the entry is written back as read).
tev_status tev_ile_set_mst_ad(u32 asic, u32, u32, const mst_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  const kel_field_ref* bits = ad->bit_select == 1   ? fld::IleMstTcamAD_blockLearnN
                              : ad->bit_select == 0 ? fld::IleMstTcamAD_blockForwardN
                                                    : nullptr;
  const bool on = ad->valid && (ad->bit_select == 1 ? ad->block_learn : ad->block_forward);
  return set_ad_bit(asic, reg::IleMstTcamAD, bits, on, ad->index);
}

// The learn bit; the forward bit is reported 0.
tev_status tev_ile_get_mst_ad(u32 asic, u32, u32, mst_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::IleMstTcamAD> img;
  if (tev_status st = tev::reg_read(asic, reg::IleMstTcamAD, {.entry = ad->index / kAdPerEntry}, img.w))
    return st;
  u8 learn = 0;
  const tev_status st =
      tev::field_get(asic, fld::IleMstTcamAD_blockLearnN[ad->index % kAdPerEntry], img.w, &learn);
  ad->block_learn = learn;
  ad->block_forward = 0;
  return st;
}

tev_status tev_ele_set_mst_ad(u32 asic, u32, u32, const mst_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return set_ad_bit(asic, reg::EleMstTcamAD, fld::EleMstTcamAD_blockForwardN, ad->valid && ad->block_forward,
                    ad->index);
}

tev_status tev_ele_get_mst_ad(u32 asic, u32, u32, mst_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::EleMstTcamAD> img;
  if (tev_status st = tev::reg_read(asic, reg::EleMstTcamAD, {.entry = ad->index / kAdPerEntry}, img.w))
    return st;
  return tev::field_get(asic, fld::EleMstTcamAD_blockForwardN[ad->index % kAdPerEntry], img.w,
                        &ad->block_forward);
}

tev_status tev_ile_set_mst_key(u32 asic, u32, u32, const mst_tcam_key* key) {
  return set_mst_key(asic, kIleTcam, key);
}
tev_status tev_ile_get_mst_key(u32 asic, u32, u32, mst_tcam_key* key) {
  return get_mst_key(asic, kIleTcam, key);
}
tev_status tev_ele_set_mst_key(u32 asic, u32, u32, const mst_tcam_key* key) {
  return set_mst_key(asic, kEleTcam, key);
}
tev_status tev_ele_get_mst_key(u32 asic, u32, u32, mst_tcam_key* key) {
  return get_mst_key(asic, kEleTcam, key);
}

// One bit of the 4096-bit bitmap; a failed read writes nothing.
tev_status tev_ele_set_mst_mux(u32 asic, u32, u32 index, const u8* flag) {
  if (!flag) return ERR_ASIC_SW_NULL_PARAM;
  const u32 m = 1u << (index % kMuxBitsPerEntry);
  return tev::modify(asic, reg::EleMstMuxTable, {.entry = index / kMuxBitsPerEntry}, on_fail::or_all,
                     [&](u32* img) -> tev_status {
                       u32 v = 0;
                       const tev_status st = tev::field_get(asic, fld::EleMstMuxTable_muxSel, img, &v);
                       return st |
                              tev::field_set(asic, fld::EleMstMuxTable_muxSel, *flag ? v | m : v & ~m, img);
                     });
}

tev_status tev_ele_get_mst_mux(u32 asic, u32, u32 index, u8* flag) {
  if (!flag) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::EleMstMuxTable> img;
  if (tev_status st = tev::reg_read(asic, reg::EleMstMuxTable, {.entry = index / kMuxBitsPerEntry}, img.w))
    return st;
  u32 v = 0;
  const tev_status st = tev::field_get(asic, fld::EleMstMuxTable_muxSel, img.w, &v);
  *flag = (v >> (index % kMuxBitsPerEntry)) & 1;
  return st;
}

tev_status tev_lem_get_num_stp_instance(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IleMstStateTable, count);
}
tev_status tev_lem_get_num_mst_state(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IleMstStateTable, count);
}
tev_status tev_lem_get_num_mst_region(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IleMstRegionTable, count);
}
tev_status tev_lem_get_ingress_mst_tcam_table_size(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IleMstTcamTable, count);
}
tev_status tev_lem_get_egress_mst_tcam_table_size(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::EleMstTcamTable, count);
}
tev_status tev_ele_get_num_mst_mux(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::EleMstMuxTable, count);
}
// A null output is refused with 0x1.
tev_status tev_ele_get_width_mst_mux_muxSel(u32 asic, u32* width) {
  return tev::field_width_bits(asic, fld::EleMstMuxTable_muxSel, width);
}

}  // extern "C"

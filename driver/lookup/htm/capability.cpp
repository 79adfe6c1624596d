// The geometry of the TCAM and hash lookup tables of this variant, as the host
// reads it from the capability record. Counts are asked of the register
// database for ASIC 0; members the record holds for other uses stay as the
// host set them. A failing query ends the fill with the members filled so far.
#include <algorithm>
#include <iterator>

#include "htm_engine.h"
#include "tev_api.h"

namespace {

constexpr u32 kAsic0 = 0;

tev_status entries(u16 reg_id, u32* n) { return asic_get_reg_num_entries(kAsic0, reg_id, n); }
tev_status tlas(u16 reg_id, u32* n) {
  u16 v = 0;
  const tev_status st = asic_get_tla_num_inst(kAsic0, reg_id, &v);
  if (st == ERR_ASIC_SW_OK) *n = v;
  return st;
}
// Entries of one MAB bank; a database without banks has none per bank.
u32 per_mab(u32 cam_entries, u32 mabs) { return mabs ? cam_entries / mabs : 0; }

// The instances, entries and MAB count of one block, asked in this order.
struct block_geometry {
  u32 instances = 0;
  u32 entries = 0;
  u32 mabs = 0;
};
tev_status block(u16 cam, u16 mab, block_geometry* g) {
  if (tev_status st = tlas(cam, &g->instances)) return st;
  if (tev_status st = entries(cam, &g->entries)) return st;
  return entries(mab, &g->mabs);
}

tev_status fill_tfq(htm_capability_list* cap) {
  block_geometry g;
  if (tev_status st = block(reg::TfqCam, reg::TfqMab, &g)) return st;
  cap->tfq_instances = g.instances;
  cap->tfq_mab_count = g.mabs;
  cap->tfq_entries_per_mab = per_mab(g.entries, g.mabs);
  cap->tfq_entries = g.entries;
  cap->tfq_c4 = 4;
  cap->tfq_key_bits = 88;
  return ERR_ASIC_SW_OK;
}

tev_status fill_tsq(htm_capability_list* cap) {
  block_geometry g;
  if (tev_status st = block(reg::TsqCam, reg::TsqMab, &g)) return st;
  cap->tsq_instances = g.instances;
  cap->tsq_mab_count = g.mabs;
  cap->tsq_entries_per_mab = per_mab(g.entries, g.mabs);
  cap->tsq_c32 = 32;
  cap->tsq_entries = g.entries;
  cap->tsq_c4 = 4;
  cap->tsq_entries_div32 = g.entries >> 5;
  return ERR_ASIC_SW_OK;
}

tev_status fill_oft(htm_capability_list* cap) {
  block_geometry g;
  if (tev_status st = block(reg::OftTcam, reg::OftMABPriorityReg, &g)) return st;
  cap->oft_instances = g.instances;
  cap->oft_entries = g.entries;
  cap->oft_c16a = 16;
  cap->oft_c16b = 16;
  cap->oft_mab_count = g.mabs;
  cap->oft_c4 = 4;
  return ERR_ASIC_SW_OK;
}

constexpr u32 kHshConstants[9] = {8, 4, 1024, 2, 4, 2048, 256, 4, 8};
tev_status fill_hsh(htm_capability_list* cap) {
  u32 n = 0;
  if (tev_status st = tlas(reg::HshTableLeft, &n)) return st;
  cap->hsh_instances = n;
  cap->hsh_instances_again = n;
  std::copy(std::begin(kHshConstants), std::end(kHshConstants), cap->hsh_c);
  return ERR_ASIC_SW_OK;
}

constexpr u32 kFexConstants[19] = {2,         2047, 256,  256, 255, 0x2000000, 0x800000, 9,   256, 255,
                                   0x1000000, 12,   4095, 29,  95,  285,       299,      361, 355};
tev_status fill_fex(htm_capability_list* cap) {
  u32 inst = 0, n = 0;
  if (tev_status st = tlas(reg::FrwFexLeftHashTable, &inst)) return st;
  if (tev_status st = entries(reg::FrwFexLeftHashTable, &n)) return st;
  cap->fex_instances = inst;
  cap->fex_entries = n;
  std::copy(std::begin(kFexConstants), std::end(kFexConstants), cap->fex_c);
  return ERR_ASIC_SW_OK;
}

tev_status fill_pv_overflow(htm_capability_list* cap) {
  u32 ipp = 0, epp = 0;
  if (tev_status st = entries(reg::IppPVHashOvft, &ipp)) return st;
  if (tev_status st = entries(reg::EppPVHashOvft, &epp)) return st;
  cap->ipp_pv_ovft_entries = ipp;
  cap->epp_pv_ovft_entries = epp;
  return ERR_ASIC_SW_OK;
}

void fill_flags(htm_capability_list* cap) {
  cap->flag134 = 1;
  cap->flag135 = 1;
  cap->flag138 = 1;
  std::fill(std::begin(cap->flag140_143), std::end(cap->flag140_143), u8{1});
  std::fill(std::begin(cap->flag145_147), std::end(cap->flag145_147), u8{1});
  cap->flag149 = 0;
}

tev_status fill_tlq(htm_capability_list* cap) {
  block_geometry g;
  if (tev_status st = block(reg::TlqCam, reg::TlqMab, &g)) return st;
  cap->tlq_instances = g.instances;
  cap->tlq_entries = g.entries;
  cap->tlq_entries_per_mab = per_mab(g.entries, g.mabs);
  cap->tlq_mab_count = g.mabs;
  cap->tlq_c4 = 4;
  cap->tlq_c32 = 32;
  cap->tlq_entries_div32 = g.entries >> 5;
  cap->tlq_c8 = 8;
  return ERR_ASIC_SW_OK;
}

// Also the members that sum or compare blocks filled before.
tev_status fill_taq(htm_capability_list* cap) {
  block_geometry g;
  if (tev_status st = block(reg::TaqCam, reg::TaqMab, &g)) return st;
  cap->taq_instances = g.instances;
  cap->taq_entries = g.entries;
  cap->taq_entries_per_mab = per_mab(g.entries, g.mabs);
  cap->taq_mab_count = g.mabs;
  cap->taq_c32 = 32;
  cap->taq_c4 = 4;
  cap->taq_c16 = 16;
  cap->c512 = 512;
  cap->c0xE000 = 0xE000;
  cap->tcam256_instances = cap->tsq_instances + cap->taq_instances + cap->tlq_instances;
  cap->max_mab_count = std::max(cap->tsq_mab_count, cap->taq_mab_count);
  return ERR_ASIC_SW_OK;
}

using fill_fn = tev_status (*)(htm_capability_list*);
constexpr fill_fn kZemraFills[] = {fill_tfq, fill_tsq, fill_oft, fill_hsh, fill_fex, fill_pv_overflow};

// A block is present once its table answers an entry count.
struct presence {
  u16 reg;
  u8 htm_capability_list::*member;
};
constexpr presence kPresence[] = {{reg::TfqCam, &htm_capability_list::tfq_present},
                                  {reg::TsqCam, &htm_capability_list::tsq_present},
                                  {reg::OftTcam, &htm_capability_list::oft_present},
                                  {reg::HshTableLeft, &htm_capability_list::hsh_present}};

}  // namespace

extern "C" {

// The part of the fill that does not depend on TLQ and TAQ.
tev_status _tev_get_htm_zemra_attr_feat_list(htm_capability_list* cap) {
  if (tev_status st = tev::each(kZemraFills, tev::on_fail::stop, [cap](fill_fn f) { return f(cap); }))
    return st;
  fill_flags(cap);
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_htm_cap_attr_feat_list(htm_capability_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  for (const presence& p : kPresence) {
    u32 n = 0;
    if (tev_status st = entries(p.reg, &n)) return st;
    cap->*p.member = 1;
  }
  if (tev_status st = _tev_get_htm_zemra_attr_feat_list(cap)) return st;
  if (tev_status st = fill_tlq(cap)) return st;
  if (tev_status st = fill_taq(cap)) return st;
  cap->flag154 = 1;
  cap->first_silicon = tev_is_later_than_zemra1dot0(kAsic0) == 0 ? 1 : 0;
  cap->c0x10000 = 0x10000;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

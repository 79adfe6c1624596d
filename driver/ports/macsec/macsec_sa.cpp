// MACsec secure associations: key install with the hash-subkey derivation on
// the FIPS block, SA resets and release, SA counter clears, packet numbers
// (extended ones too) and the packet-number-threshold readers of the driver
// core's interrupt parse. Every access is at core 0; key words pass from the
// caller's record into the registers and are neither kept nor traced.
#include <iterator>

#include "macsec_internal.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::field_value;
using tev::on_fail;

// The SA attributes a key install takes from the record; aes256Mode,
// confOffset and xpnMode keep their register values.
constexpr tev::record_field kSaFromKey[] = {
    TEV_RECORD_FIELD(macsec_key_info, bypass, fld::MscSakAd_bypass),
    TEV_RECORD_FIELD(macsec_key_info, inUse, fld::MscSakAd_inUse),
    TEV_RECORD_FIELD(macsec_key_info, portSakIdx, fld::MscSakAd_portSakIdx),
    TEV_RECORD_FIELD(macsec_key_info, defaultSciHi, fld::MscSakAd_defaultSciHi),
    TEV_RECORD_FIELD(macsec_key_info, defaultSciLo, fld::MscSakAd_defaultSciLo),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[0], fld::MscSakAd_cipherKey0),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[1], fld::MscSakAd_cipherKey1),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[2], fld::MscSakAd_cipherKey2),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[3], fld::MscSakAd_cipherKey3),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[4], fld::MscSakAd_cipherKey4),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[5], fld::MscSakAd_cipherKey5),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[6], fld::MscSakAd_cipherKey6),
    TEV_RECORD_FIELD(macsec_key_info, cipherKey[7], fld::MscSakAd_cipherKey7),
    TEV_RECORD_FIELD(macsec_key_info, ssciXorSaltHi, fld::MscSakAd_ssciXorSaltHi),
    TEV_RECORD_FIELD(macsec_key_info, saltMid, fld::MscSakAd_saltMid),
    TEV_RECORD_FIELD(macsec_key_info, saltLo, fld::MscSakAd_saltLo),
};

// The FIPS block computes the second hash-subkey value from the key and the
// first one; its result is read at once after the start bit.
tev_status derive_subkey(u32 asic, u32 core, u32 inst, const macsec_key_info* key, u32* result) {
  const field_value ctl[] = {{fld::MscFipsCtl_aes256Mode, key->aes256Mode},
                             {fld::MscFipsCtl_encryptEn, u8{0}},
                             {fld::MscFipsCtl_hashUnit, u8{0}},
                             {fld::MscFipsCtl_aesUnit, u8{0}}};
  if (tev_status st = tev::modify(asic, reg::MscFipsCtl, msc::at(inst), ctl, std::size(ctl), on_fail::or_all))
    return st;
  const u32 zero[4] = {};
  const u32 go = 1;
  if (tev_status st = tev_macsec_write_MscFipsCipherKey(asic, core, inst, key->cipherKey)) return st;
  if (tev_status st = tev_macsec_write_MscFipsInputBlock(asic, core, inst, key->block)) return st;
  if (tev_status st = tev_macsec_write_MscFipsHashSubkey(asic, core, inst, key->block)) return st;
  if (tev_status st = tev_macsec_write_MscFipsHashResult(asic, core, inst, zero)) return st;
  if (tev_status st = tev_macsec_write_MscFipsExe(asic, core, inst, &go)) return st;
  return tev_macsec_read_MscFipsHashResult(asic, core, inst, result);
}

// The SA's two counter entries, then (ingress) its four ingress counters.
tev_status clear_sa_counters(u32 asic, u32 sa, u32 inst, bool ingress) {
  if (tev_status st = msc::zero_entries(asic, reg::MscSakStats, inst, sa, 2, 2, on_fail::stop)) return st;
  if (!ingress) return ERR_ASIC_SW_OK;
  return msc::zero_entries(asic, reg::MscIngSakStats, inst, sa, 4, 4, on_fail::stop);
}

// SCI, AN and next packet number of an SA of one instance.
tev_status next_pn(u32 asic, u32 inst, u32 sa, macsec_sa_next_pn* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c = msc::at(inst, sa);
  u32 hi = 0, lo = 0;
  if (tev_status st = tev::field_read(asic, fld::MscSakAd_defaultSciHi, c, &hi) |
                      tev::field_read(asic, fld::MscSakAd_defaultSciLo, c, &lo))
    return st;
  out->sci = (u64{hi} << 32) | lo;
  if (tev_status st = tev::field_read(asic, fld::MscPktNumTable_nextPn, c, &out->nextPn)) return st;
  return tev::field_read(asic, fld::MscEgrTciAnTable_an, c, &out->an);
}

}  // namespace

extern "C" {

// The SA entry is written before the derivation starts; a failing derivation
// leaves the hash-subkey entry as it was.
tev_status tev_macsec_add_key_info(u32 asic, u32 core, u32, u32 sa, macsec_direction direction,
                                   const macsec_key_info* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  const u32 inst = msc::instance_of(direction);
  tev::image_of<reg::MscSakAd, reg::MscHashSubkeyTable> img;
  tev_status st = tev::modify(
      asic, reg::MscSakAd, msc::at(inst, sa), img.w, tev::on_fail::or_all,
      [&](u32* w) -> tev_status { return tev::encode(asic, key, kSaFromKey, std::size(kSaFromKey), w); });
  if (st) return st;
  u32 result[4] = {};
  if ((st = derive_subkey(asic, core, inst, key, result))) return st;
  img.clear();
  st = msc::set_subkey(asic, msc::kSubkey1, key->block, img.w) |
       msc::set_subkey(asic, msc::kSubkey2, result, img.w);
  return st | tev::reg_write(asic, reg::MscHashSubkeyTable, msc::at(inst, sa), img.w);
}

// Ingress: every SA table of instance 0; egress: only the TCI and AN entry.
tev_status tev_macsec_init_adj_resource(u32 asic, u32, u32 sa, macsec_direction direction) {
  const u32 inst = msc::instance_of(direction);
  if (direction != 1) return msc::zero_entries(asic, reg::MscEgrTciAnTable, inst, sa, 1, 1, on_fail::stop);
  const u16 tables[] = {reg::MscSakAd, reg::MscHashSubkeyTable, reg::MscPktNumTable};
  for (u16 t : tables)
    if (tev_status st = msc::zero_entries(asic, t, inst, sa, 1, 1, on_fail::stop)) return st;
  if (tev_status st = msc::zero_entries(asic, reg::MscSakStats, inst, sa, 2, 2, on_fail::or_all)) return st;
  if (tev_status st = msc::zero_entries(asic, reg::MscIngSakReplayTable, inst, sa, 1, 1, on_fail::stop))
    return st;
  return msc::zero_entries(asic, reg::MscIngSakStats, inst, sa, 4, 4, on_fail::stop);
}

tev_status tev_macsec_adj_free_resource(u32 asic, u32, u32, u32 sa, macsec_direction direction) {
  const u32 inst = msc::instance_of(direction);
  const u16 tables[] = {reg::MscSakAd, reg::MscHashSubkeyTable, reg::MscPktNumTable};
  for (u16 t : tables)
    if (tev_status st = msc::zero_entries(asic, t, inst, sa, 1, 1, on_fail::stop)) return st;
  if (tev_status st = msc::zero_entries(asic, reg::MscSakStats, inst, sa, 2, 2, on_fail::or_all)) return st;
  if (!direction) return msc::zero_entries(asic, reg::MscEgrTciAnTable, inst, sa, 1, 1, on_fail::stop);
  if (tev_status st = msc::zero_entries(asic, reg::MscIngSakReplayTable, inst, sa, 1, 1, on_fail::stop))
    return st;
  return msc::zero_entries(asic, reg::MscIngSakStats, inst, sa, 4, 4, on_fail::stop);
}

tev_status tev_macsec_clear_sak_stats(u32 asic, u32, u32 sa, u32, macsec_direction direction) {
  return clear_sa_counters(asic, sa, msc::instance_of(direction), direction != 0);
}

// Raises the SA's next packet number to pn_hi:pn_lo; a number already as high
// is left alone.
tev_status tev_macsec_update_xpn(u32 asic, u32, macsec_direction direction, u32, u32 pn_lo, u32 pn_hi,
                                 u32 sa) {
  const tev::at c = msc::at(msc::instance_of(direction), sa);
  u32 lo = 0, hi = 0;
  if (tev_status st = tev::field_read(asic, fld::MscPktNumTable_nextPn, c, &lo) |
                      tev::field_read(asic, fld::MscPktNumTable_nextPnHi, c, &hi))
    return st;
  if (((u64{hi} << 32) | lo) >= ((u64{pn_hi} << 32) | pn_lo)) return ERR_ASIC_SW_OK;
  const field_value pn[] = {{fld::MscPktNumTable_nextPnHi, pn_hi}, {fld::MscPktNumTable_nextPn, pn_lo}};
  return tev::write_from_zero(asic, reg::MscPktNumTable, c, pn, on_fail::or_all);
}

tev_status tev_macsec_get_tx_sa_next_pn(u32 asic, u32, u32 sa, u32, macsec_sa_next_pn* out) {
  return next_pn(asic, msc::kEgress, sa, out);
}
tev_status tev_macsec_get_rx_sa_next_pn(u32 asic, u32, u32 sa, u32, macsec_sa_next_pn* out) {
  return next_pn(asic, msc::kIngress, sa, out);
}

tev_status tev_macsec_set_rx_sa_next_pn(u32 asic, u32, u32, u32 sa, u32 pn) {
  return tev::field_write(asic, fld::MscIngSakReplayTable_lowestPn, msc::at(msc::kIngress, sa), pn);
}

// Sets *met when the threshold summary is up; never clears it.
tev_status tev_get_msc_interrupt_status(u32 asic, u32, u32* met, u32 instance) {
  if (!met) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = 0;
  if (tev_status st =
          tev::field_read(asic, fld::MscExceptionInterruptA0_mscPnThreshMet, msc::at(instance), &v))
    return st;
  if (v) *met = 1;
  return ERR_ASIC_SW_OK;
}

// Serves the first non-empty notify word: its SAs, lowest bit first, and the
// word written back to acknowledge them (those writes' statuses are not
// reported). Geometry comes from ASIC 0's database.
tev_status tev_get_msc_pn_threshold(u32 asic, u32, u32* met, u16* sas, u8* count, u32 instance) {
  if (!met || !sas || !count) return ERR_ASIC_SW_NULL_PARAM;
  u32 words = 0, width = 0;
  if (tev_status st = asic_get_reg_num_entries(0, reg::MscPnNotify, &words)) return st;
  if (tev_status st = tev::field_width_bits(0, fld::MscPnNotify_met, &width)) return st;
  for (u32 e = 0; e < words; ++e) {
    const tev::at c = msc::at(instance, e);
    u32 word = 0;
    // The access order is fixed: the word is read once, then written back as
    // read once per SA it reports, the first time by this read-modify-write;
    // an empty word, or any word of a field without width, is not written.
    const tev_status st = tev::modify(asic, fld::MscPnNotify_met, c, [&](u64 read) -> std::optional<u64> {
      word = static_cast<u32>(read);
      if (!word || !width) return std::nullopt;
      return word;
    });
    if (!word) {
      if (st) return st;
      continue;
    }
    if (!width) {
      *count = 0;
      return ERR_ASIC_SW_OK;
    }
    u8 n = 0;
    for (u32 b = 0; b < 32; ++b) {
      if (!(word >> b & 1)) continue;
      if (n) (void)tev::field_write(asic, fld::MscPnNotify_met, c, word);
      sas[n++] = static_cast<u16>(e * width + b);
    }
    *count = n;
    *met = 1;
    return ERR_ASIC_SW_OK;
  }
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

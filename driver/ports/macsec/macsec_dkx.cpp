// MACsec on stacking-link (dkx) ports: port enable with descriptor control
// and version, port disable, and the programming of a whole transmit or
// receive channel (SA entry, hash subkeys from the FIPS block, packet numbers
// and lookup entry). Every access is at core 0; key words pass from the
// caller's record into the registers and are neither kept nor traced.
#include <cstring>
#include <iterator>

#include "macsec_internal.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::field_value;
using tev::on_fail;

// Passed as the last argument of tev_macsec_Rwe_config_port, the final step of
// tev_macsec_dkx_port_enable.
constexpr u32 kRweDkx = 1;

// Pairs each macsec_key_info member with its MscSakAd field for tev::encode; the eight cipher key
// words go to cipherKey0..7 in order. The salt fields are in a separate table so they are encoded
// after xpnMode is set in the same image.
constexpr tev::record_field kSak[] = {
    TEV_RECORD_FIELD(macsec_key_info, aes256Mode, fld::MscSakAd_aes256Mode),
    TEV_RECORD_FIELD(macsec_key_info, bypass, fld::MscSakAd_bypass),
    TEV_RECORD_FIELD(macsec_key_info, inUse, fld::MscSakAd_inUse),
    TEV_RECORD_FIELD(macsec_key_info, portSakIdx, fld::MscSakAd_portSakIdx),
    TEV_RECORD_FIELD(macsec_key_info, confOffset, fld::MscSakAd_confOffset),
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
};
// Encoded into the same MscSakAd image as kSak, after xpnMode is set to 1.
constexpr tev::record_field kSalt[] = {
    TEV_RECORD_FIELD(macsec_key_info, ssciXorSaltHi, fld::MscSakAd_ssciXorSaltHi),
    TEV_RECORD_FIELD(macsec_key_info, saltMid, fld::MscSakAd_saltMid),
    TEV_RECORD_FIELD(macsec_key_info, saltLo, fld::MscSakAd_saltLo),
};

// One run of the FIPS block on loaded registers: start it and read the
// output at once.
using fips_reader = tev_status (*)(u32, u32, u32, u32*);
// Nothing polls between the start and the read, so the result is whatever the reader sees right
// after the execute write. A failed start returns its status without reading, leaving out
// unchanged.
tev_status run(u32 asic, u32 core, u32 inst, fips_reader read, u32* out) {
  const u32 go = 1;
  if (tev_status st = tev_macsec_write_MscFipsExe(asic, core, inst, &go)) return st;
  return read(asic, core, inst, out);
}

// Lookup value (V) and mask (M) words 2 to 7 from a receive match record.
void match_words(const macsec_dkx_rx_match* m, u32* value, u32* mask) {
  // Word 2 keeps its bits 15 and up from the current entry; the tag fills bits 0..14 with the
  // port's low 7 bits at 8..14, tci shifted to bits 2..7 (its top two bits fall off) and an in
  // bits 0..1. Example: port 5, tci 3, an 1 gives 0x500 | 0x0C | 1 = 0x50D.
  constexpr u32 kLow15 = 0x7FFF;
  const auto tag = [](u32 port, u32 tci, u32 an) {
    return ((port & 0x7F) << 8) | ((tci << 2) & 0xFF) | (an & 3);
  };
  value[2] = (value[2] & ~kLow15) | tag(m->port, m->tci, m->an);
  mask[2] = (mask[2] & ~kLow15) | tag(m->portMask, m->tciMask, m->anMask);
  value[3] = m->macSaHi;
  mask[3] = m->macSaHiMask;
  // Word 4 packs the low 16 bits of macSaLo in its upper half and the low 16 bits of macDaHi in
  // its lower half; the mask word is packed the same way.
  value[4] = ((m->macSaLo & 0xFFFF) << 16) | (m->macDaHi & 0xFFFF);
  mask[4] = ((m->macSaLoMask & 0xFFFF) << 16) | (m->macDaHiMask & 0xFFFF);
  value[5] = m->macDaLo;
  mask[5] = m->macDaLoMask;
  value[6] = m->sciHi;
  mask[6] = m->sciHiMask;
  value[7] = m->sciLo;
  mask[7] = m->sciLoMask;
}

// The SA entry and its hash subkeys, then its first packet number.
tev_status program_sa(u32 asic, u32 core, u32 inst, u32 sa, const macsec_key_info* key) {
  // Each step returns on failure, so a failed SAK write leaves the subkeys and packet number
  // untouched.
  if (tev_status st = macsec_dkx_write_sak(asic, inst, sa, key)) return st;
  if (tev_status st = macsec_dkx_program_hash_subkey(asic, core, sa, inst, key)) return st;
  // The next packet number starts at 1 with its high part 0.
  const field_value first[] = {{fld::MscPktNumTable_nextPnHi, 0}, {fld::MscPktNumTable_nextPn, 1}};
  return tev::write_from_zero(asic, reg::MscPktNumTable, msc::at(inst, sa), first, on_fail::or_all);
}

}  // namespace

extern "C" {

// The encodes, the xpnMode set and the register write are all made and their statuses ORed, so the
// write happens even when an encode reported an error; only a null key stops it first.
tev_status macsec_dkx_write_sak(u32 asic, u32 instance, u32 sa, const macsec_key_info* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::MscSakAd> img;
  tev_status st = tev::encode(asic, key, kSak, std::size(kSak), img.w);
  st |= tev::field_set(asic, fld::MscSakAd_xpnMode, u8{1}, img.w);
  st |= tev::encode(asic, key, kSalt, std::size(kSalt), img.w);
  return st | tev::reg_write(asic, reg::MscSakAd, msc::at(instance, sa), img.w);
}

// First run: the key encrypts a zero block, giving H; second run: the hash
// unit on H gives R. The entry holds H, then H and R.
tev_status macsec_dkx_program_hash_subkey(u32 asic, u32 core, u32 sa, u32 instance,
                                          const macsec_key_info* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  // The same control word is written again before the second run; only aes256Mode comes from the
  // key.
  const macsec_fips_ctl ctl{key->aes256Mode, 0, 0, 0};
  const u32 zero[4] = {};
  u32 h[4] = {}, r[4] = {};
  if (tev_status st = tev_macsec_write_MscFipsCtl(asic, core, instance, &ctl)) return st;
  if (tev_status st = tev_macsec_write_MscFipsCipherKey(asic, core, instance, key->cipherKey)) return st;
  if (tev_status st = tev_macsec_write_MscFipsCounterBlock(asic, core, instance, zero)) return st;
  if (tev_status st = tev_macsec_write_MscFipsCounter(asic, core, instance, zero)) return st;
  if (tev_status st = tev_macsec_write_MscFipsInputBlock(asic, core, instance, zero)) return st;
  if (tev_status st = tev_macsec_write_MscFipsInputBlockPad(asic, core, instance, zero)) return st;
  // H is read back from the input block register once the first run has been started.
  if (tev_status st = run(asic, core, instance, tev_macsec_read_MscFipsInputBlock, h)) return st;
  const tev::at c = msc::at(instance, sa);
  tev::image_of<reg::MscHashSubkeyTable> img;
  // Both operands of | are evaluated, so the write is made even if set_subkey failed; the ORed
  // status stops the sequence before the second run.
  if (tev_status st = msc::set_subkey(asic, msc::kSubkey1, h, img.w) |
                      tev::reg_write(asic, reg::MscHashSubkeyTable, c, img.w))
    return st;
  // The second run takes H as both the input block and the hash subkey, with the hash result
  // register zeroed first.
  if (tev_status st = tev_macsec_write_MscFipsCtl(asic, core, instance, &ctl)) return st;
  if (tev_status st = tev_macsec_write_MscFipsInputBlock(asic, core, instance, h)) return st;
  if (tev_status st = tev_macsec_write_MscFipsHashSubkey(asic, core, instance, h)) return st;
  if (tev_status st = tev_macsec_write_MscFipsHashResult(asic, core, instance, zero)) return st;
  if (tev_status st = run(asic, core, instance, tev_macsec_read_MscFipsHashResult, r)) return st;
  // img still holds H from the first write, so this write leaves the entry with both H and R.
  return msc::set_subkey(asic, msc::kSubkey2, r, img.w) |
         tev::reg_write(asic, reg::MscHashSubkeyTable, c, img.w);
}

// Egress configuration keeps the port's current descriptor SA index (also
// handed back in the record).
tev_status tev_macsec_dkx_port_enable(u32 asic, u32 core, u32 port, macsec_port_config* cfg,
                                      const macsec_desc_ctl* desc, const macsec_desc_version* ver,
                                      macsec_direction direction) {
  if (!cfg || !desc || !ver) return ERR_ASIC_SW_NULL_PARAM;
  const u32 inst = msc::instance_of(direction);
  // A zero direction reads the port's descriptor SA index from the egress instance into cfg before
  // tev_macsec_config_port runs, so the configuration written back carries the current value.
  if (!direction)
    if (tev_status st = tev::field_read(asic, fld::MscPortCtl_descPortSakIdx, msc::at(msc::kEgress, port),
                                        &cfg->descPortSakIdx))
      return st;
  if (tev_status st = tev_macsec_config_port(asic, core, port, cfg, direction)) return st;
  const msc::port_bit bit = msc::port_bit_of(port);
  // Only mscEnable and the port's own bit change; the other port bits already in the register are
  // read and kept by ORing the mask in.
  if (tev_status st =
          tev::modify(asic, reg::MscCtl, msc::at(inst), tev::write_whatever, [&](u32* img) -> tev_status {
            u64 bits = 0;
            const tev_status got = tev::field_set(asic, fld::MscCtl_mscEnable, u8{1}, img) |
                                   tev::field_get(asic, bit.field, img, &bits);
            return got | tev::field_set(asic, bit.field, bits | bit.mask, img);
          }))
    return st;
  const field_value ctl[] = {{fld::MscDescCtl_bypassEn, desc->bypassEn},
                             {fld::MscDescCtl_size64, desc->size64}};
  const field_value version[] = {{fld::MscDescVersion_portUsesV2Hi, ver->portUsesV2Hi},
                                 {fld::MscDescVersion_portUsesV2Mid, ver->portUsesV2Mid},
                                 {fld::MscDescVersion_portUsesV2Low, ver->portUsesV2Low}};
  // Both descriptor registers are written even if the first write fails; their statuses are ORed.
  if (tev_status st =
          tev::write_from_zero(asic, reg::MscDescCtl, msc::at(inst), ctl, on_fail::or_all) |
          tev::write_from_zero(asic, reg::MscDescVersion, msc::at(inst), version, on_fail::or_all))
    return st;
  return tev_macsec_Rwe_config_port(asic, core, port, kRweDkx);
}

tev_status tev_macsec_dkx_port_disable(u32 asic, u32 core, u32 port) {
  const msc::port_bit bit = msc::port_bit_of(port);
  // The field holding the port's bit gets every bit but that one, and each other field gets all
  // ones. Example: a port whose mask is 0x4 in portEnable1 gives portEnable1Bits 0xFFFFFFFB, and
  // the other two fields all ones, cut to their member widths.
  const auto mask = [&](const kel_field_ref& f) { return bit.field.id == f.id ? ~bit.mask : ~u64{0}; };
  const macsec_port_enable_bits masks{.mscEnable = 0,
                                      .portEnable2Bits = static_cast<u8>(mask(fld::MscCtl_portEnable2)),
                                      .portEnable1Bits = static_cast<u32>(mask(fld::MscCtl_portEnable1)),
                                      .portEnable0Bits = static_cast<u32>(mask(fld::MscCtl_portEnable0))};
  return tev_macsec_port_disable(asic, core, &masks, port);
}

// The SA is bound to the port with the key's port SA index.
tev_status tev_macsec_dkx_program_tx_channel(u32 asic, u32 core, u32 port, u32 sa, const macsec_key_info* key,
                                             macsec_direction direction) {
  // The SA is programmed first, then BCAM entry sa is bound to the key's port SA index and the
  // port, and last the port's descriptor SA index is set to the same value.
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  const u32 inst = msc::instance_of(direction);
  if (tev_status st = program_sa(asic, core, inst, sa, key)) return st;
  const field_value bind[] = {{fld::MscEgrSakBcam_portSakIdx, key->portSakIdx},
                              {fld::MscEgrSakBcam_portIdx, port}};
  if (tev_status st = tev::write_from_zero(asic, reg::MscEgrSakBcam, msc::at(inst, sa), bind, on_fail::stop))
    return st;
  return tev::field_write(asic, fld::MscPortCtl_descPortSakIdx, msc::at(inst, port), key->portSakIdx);
}

// The lookup entry keeps words 0 and 1 and the high bits of word 2; the rest
// comes from the match record.
tev_status tev_macsec_dkx_program_rx_channel(u32 asic, u32 core, u32, u32 sa, const macsec_key_info* key,
                                             const macsec_dkx_rx_match* match, macsec_direction direction) {
  // The port argument is not used; the lookup entry is chosen by sa alone.
  if (!key || !match) return ERR_ASIC_SW_NULL_PARAM;
  const u32 inst = msc::instance_of(direction);
  const tev::at c = msc::at(inst, sa);
  if (tev_status st = program_sa(asic, core, inst, sa, key)) return st;
  // The replay window starts at lowest packet number 1 with its high part 0, matching the transmit
  // side's first number.
  const field_value replay[] = {{fld::MscIngSakReplayTable_lowestPnHi, 0},
                                {fld::MscIngSakReplayTable_lowestPn, 1}};
  if (tev_status st = tev::write_from_zero(asic, reg::MscIngSakReplayTable, c, replay, on_fail::or_all))
    return st;
  const field_value recovery[] = {{fld::MscIngXpnRecovTable_lowestPnHi, 0},
                                  {fld::MscIngXpnRecovTable_lowestPnBit31, 0}};
  if (tev_status st = tev::write_from_zero(asic, reg::MscIngXpnRecovTable, c, recovery, on_fail::or_all))
    return st;
  // The TCAM entry is read, split into value and mask halves, changed in words 2..7, converted to
  // X/Y form and stored back, so words 0 and 1 keep their current contents.
  return tev::modify(asic, reg::MscIngSakTcam, c, on_fail::stop, [&](u32* img) -> tev_status {
    u32 value[msc::kTcamHalfWords], mask[msc::kTcamHalfWords];
    msc::tcam_split(img, value, mask);
    match_words(match, value, mask);
    u8 x[4 * msc::kTcamHalfWords], y[4 * msc::kTcamHalfWords];
    // A conversion failure is returned from the callback before img is touched.
    if (tev_status st = _tev_macsec_convert_to_XY(reinterpret_cast<const u8*>(value),
                                                  reinterpret_cast<const u8*>(mask), sizeof x, x, y))
      return st;
    // sizeof x is 4 * kTcamHalfWords bytes, which is kTcamHalfWords words, so X fills the first
    // half of the image and Y the second.
    std::memcpy(img, x, sizeof x);
    std::memcpy(img + msc::kTcamHalfWords, y, sizeof y);
    return ERR_ASIC_SW_OK;
  });
}

}  // extern "C"

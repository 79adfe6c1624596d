// MACsec FIPS test block: one access operation per register and direction of
// transfer, on the engine instance the caller names (core 0). Writers read the
// register, set its fields from the caller's words and write it back; readers
// fill the caller's words even after a failed read, whose status they return.
#include <iterator>

#include "macsec_internal.h"
#include "tev_kit.h"

namespace {

using tev::field_value;
using tev::on_fail;

// The word-valued fields of a FIPS register, in the order of the caller's words.
struct fips_words {
  // Register id passed to the access layer for both the whole-register read and the
  // read-modify-write.
  u16 reg;
  // Word i of the caller's array goes to fields[i]; only the first count entries are used.
  kel_field_ref fields[8];
  // Must not exceed 8, the size of the field_value array that load builds.
  u32 count;
};
constexpr fips_words kCipherKey{
    reg::MscFipsCipherKey,
    {fld::MscFipsCipherKey_cipherKey0, fld::MscFipsCipherKey_cipherKey1, fld::MscFipsCipherKey_cipherKey2,
     fld::MscFipsCipherKey_cipherKey3, fld::MscFipsCipherKey_cipherKey4, fld::MscFipsCipherKey_cipherKey5,
     fld::MscFipsCipherKey_cipherKey6, fld::MscFipsCipherKey_cipherKey7},
    8};
// Word 0 of the caller's counter block has no field.
constexpr fips_words kCounterBlock{
    reg::MscFipsCounterBlock,
    {fld::MscFipsCounterBlock_sciHi, fld::MscFipsCounterBlock_sciLo, fld::MscFipsCounterBlock_pn},
    3};
constexpr fips_words kCounter{reg::MscFipsCounter, {fld::MscFipsCounter_value}, 1};
constexpr fips_words kInputBlock{reg::MscFipsInputBlock,
                                 {fld::MscFipsInputBlock_data0, fld::MscFipsInputBlock_data1,
                                  fld::MscFipsInputBlock_data2, fld::MscFipsInputBlock_data3},
                                 4};
constexpr fips_words kInputBlockPad{reg::MscFipsInputBlockPad, {fld::MscFipsInputBlockPad_numPadBytes}, 1};
constexpr fips_words kHashSubkey{reg::MscFipsHashSubkey,
                                 {fld::MscFipsHashSubkey_h0, fld::MscFipsHashSubkey_h1,
                                  fld::MscFipsHashSubkey_h2, fld::MscFipsHashSubkey_h3},
                                 4};
constexpr fips_words kHashResult{reg::MscFipsHashResult,
                                 {fld::MscFipsHashResult_result0, fld::MscFipsHashResult_result1,
                                  fld::MscFipsHashResult_result2, fld::MscFipsHashResult_result3},
                                 4};

// Null words are refused before any register access. Otherwise the first r.count caller words are
// paired with their fields and applied in one modify at core 0 of the instance, so fields not
// listed keep their register value. With on_fail::or_all the returned status is the OR of the
// failures.
tev_status load(u32 asic, u32 instance, const fips_words& r, const u32* words) {
  if (!words) return ERR_ASIC_SW_NULL_PARAM;
  field_value fields[8];
  for (u32 i = 0; i < r.count; ++i) fields[i] = field_value(r.fields[i], words[i]);
  return tev::modify(asic, r.reg, msc::at(instance), fields, r.count, on_fail::or_all);
}

tev_status take(u32 asic, u32 instance, const fips_words& r, u32* words) {
  if (!words) return ERR_ASIC_SW_NULL_PARAM;
  tev::entry_image img(r.reg);
  tev_status st = tev::reg_read(asic, r.reg, msc::at(instance), img.w);
  for (u32 i = 0; i < r.count; ++i) st |= tev::field_get(asic, r.fields[i], img.w, &words[i]);
  return st;
}

}  // namespace

extern "C" {

// Each byte is masked to its field's width.
tev_status tev_macsec_write_MscFipsCtl(u32 asic, u32, u32 instance, const macsec_fips_ctl* ctl) {
  // A null control record is refused before any access; the unnamed second argument is ignored
  // here as in every operation of this block.
  if (!ctl) return ERR_ASIC_SW_NULL_PARAM;
  // Masking keeps only the field's low bits, e.g. aes256Mode 3 becomes 1 and hashUnit 6 becomes 2.
  const field_value fields[] = {{fld::MscFipsCtl_aes256Mode, static_cast<u8>(ctl->aes256Mode & 1)},
                                {fld::MscFipsCtl_encryptEn, static_cast<u8>(ctl->encryptEn & 1)},
                                {fld::MscFipsCtl_hashUnit, static_cast<u8>(ctl->hashUnit & 3)},
                                {fld::MscFipsCtl_aesUnit, static_cast<u8>(ctl->aesUnit & 1)}};
  // std::size gives the four pairs; fields of MscFipsCtl not named keep their current value.
  return tev::modify(asic, reg::MscFipsCtl, msc::at(instance), fields, std::size(fields), on_fail::or_all);
}

tev_status tev_macsec_write_MscFipsCipherKey(u32 asic, u32, u32 instance, const u32* key) {
  return load(asic, instance, kCipherKey, key);
}
tev_status tev_macsec_write_MscFipsCounterBlock(u32 asic, u32, u32 instance, const u32* block) {
  // The caller's block is shifted by one word: block[1] to sciHi, block[2] to sciLo, block[3] to
  // pn. A null block stays null so that load refuses it.
  return load(asic, instance, kCounterBlock, block ? block + 1 : nullptr);
}
tev_status tev_macsec_write_MscFipsCounter(u32 asic, u32, u32 instance, const u32* value) {
  return load(asic, instance, kCounter, value);
}
tev_status tev_macsec_write_MscFipsInputBlock(u32 asic, u32, u32 instance, const u32* data) {
  return load(asic, instance, kInputBlock, data);
}
tev_status tev_macsec_write_MscFipsInputBlockPad(u32 asic, u32, u32 instance, const u32* pad) {
  return load(asic, instance, kInputBlockPad, pad);
}
tev_status tev_macsec_write_MscFipsHashSubkey(u32 asic, u32, u32 instance, const u32* h) {
  return load(asic, instance, kHashSubkey, h);
}
tev_status tev_macsec_write_MscFipsHashResult(u32 asic, u32, u32 instance, const u32* result) {
  return load(asic, instance, kHashResult, result);
}
// One field write of the start bit.
tev_status tev_macsec_write_MscFipsExe(u32 asic, u32, u32 instance, const u32* go) {
  if (!go) return ERR_ASIC_SW_NULL_PARAM;
  // The caller's word is passed to the go field unmasked, with no read of the other FIPS registers
  // first.
  return tev::field_write(asic, fld::MscFipsExe_go, msc::at(instance), *go);
}

// Fills result[0..3] from result0..result3 of one read of MscFipsHashResult.
tev_status tev_macsec_read_MscFipsHashResult(u32 asic, u32, u32 instance, u32* result) {
  return take(asic, instance, kHashResult, result);
}
// Fills data[0..3] from data0..data3, with the same OR of the read and field statuses.
tev_status tev_macsec_read_MscFipsInputBlock(u32 asic, u32, u32 instance, u32* data) {
  return take(asic, instance, kInputBlock, data);
}

}  // extern "C"

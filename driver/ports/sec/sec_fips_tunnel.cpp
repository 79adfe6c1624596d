// Crypto module FIPS engine, driven by the host outside the packet path: one
// accessor per register of the engine, each moving the caller's words into the
// register or the register into the caller's words. The host sequences the
// operation (key, data, remainder, start, done, output); nothing here starts
// the engine or keeps any key material. Every access is at core 0, TLA 0,
// instance 0, entry 0.
#include <iterator>

#include "sec_internal.h"

namespace {

using sec::word_field;
using tev::field_value;

// Only the first four key words are the caller's: the upper four are written 0.
constexpr word_field kKeyIn[] = {{fld::SecFipsKeyIn_keyInWord0, 0},
                                 {fld::SecFipsKeyIn_keyInWord1, 1},
                                 {fld::SecFipsKeyIn_keyInWord2, 2},
                                 {fld::SecFipsKeyIn_keyInWord3, 3}};
// A narrow transfer moves the first four words, a wide one all sixteen.
constexpr word_field kDataIn[] = {
    {fld::SecFipsDataIn_word0, 0},   {fld::SecFipsDataIn_word1, 1},   {fld::SecFipsDataIn_word2, 2},
    {fld::SecFipsDataIn_word3, 3},   {fld::SecFipsDataIn_word4, 4},   {fld::SecFipsDataIn_word5, 5},
    {fld::SecFipsDataIn_word6, 6},   {fld::SecFipsDataIn_word7, 7},   {fld::SecFipsDataIn_word8, 8},
    {fld::SecFipsDataIn_word9, 9},   {fld::SecFipsDataIn_word10, 10}, {fld::SecFipsDataIn_word11, 11},
    {fld::SecFipsDataIn_word12, 12}, {fld::SecFipsDataIn_word13, 13}, {fld::SecFipsDataIn_word14, 14},
    {fld::SecFipsDataIn_word15, 15}};
constexpr size_t kNarrowDataWords = 4;
constexpr word_field kDataOut[] = {{fld::SecFipsDataOut_word3, 3},
                                   {fld::SecFipsDataOut_word2, 2},
                                   {fld::SecFipsDataOut_word1, 1},
                                   {fld::SecFipsDataOut_word0, 0}};
constexpr word_field kAuthIn[] = {{fld::SecFipsAuthInRemainder_authInWord4, 4},
                                  {fld::SecFipsAuthInRemainder_authInWord3, 3},
                                  {fld::SecFipsAuthInRemainder_authInWord2, 2},
                                  {fld::SecFipsAuthInRemainder_authInWord1, 1},
                                  {fld::SecFipsAuthInRemainder_authInWord0, 0}};
constexpr word_field kAuthOut[] = {{fld::SecFipsAuthOut_authOutWord4, 4},
                                   {fld::SecFipsAuthOut_authOutWord3, 3},
                                   {fld::SecFipsAuthOut_authOutWord2, 2},
                                   {fld::SecFipsAuthOut_authOutWord1, 1},
                                   {fld::SecFipsAuthOut_authOutWord0, 0}};

// The caller's buffer, refused when null, through the word form of the register.
tev_status transfer(u32 asic, u16 reg_id, sec::word_fields fields, u32* words, u32 write) {
  if (!words) return ERR_ASIC_SW_NULL_PARAM;
  return sec::words_access(asic, reg_id, fields, words, write);
}

}  // namespace

extern "C" {

// A null result is refused (0x1) before the read.
tev_status tev_cm_asic_get_sec_tunnel_status(u32 asic, u32, u8* done) {
  if (!done) return ERR_ASIC_SW_NULL_PARAM;
  u64 v = 0;
  const tev_status st = tev::field_read(asic, fld::SecFipsStatus_done, {}, &v);
  *done = v != 0;
  return st;
}

// Engine and authentication flag change; the key size, direction and start
// bits keep what was read. A failed read writes nothing.
tev_status tev_write_sec_tunnel_control_slot_number(u32 asic, u32, const sec_tunnel_control* ctl) {
  if (!ctl) return ERR_ASIC_SW_NULL_PARAM;
  const field_value fields[] = {{fld::SecFipsControl_authValid, ctl->auth_valid},
                                {fld::SecFipsControl_engineId, ctl->engine_id}};
  return tev::modify(asic, reg::SecFipsControl, {}, fields, tev::on_fail::or_all);
}

tev_status tev_write_sec_tunnel_control_fips_mode(u32 asic, u32, const sec_tunnel_control* ctl) {
  if (!ctl) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_write(asic, fld::SecFipsControl_aesMode256, {}, ctl->aes_mode_256);
}

tev_status tev_cm_read_asic_sec_tunnel_control(u32 asic, u32, sec_tunnel_control* ctl) {
  if (!ctl) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::SecFipsControl> img;
  tev_status st = tev::reg_read(asic, reg::SecFipsControl, {}, img.w);
  st |= tev::field_get(asic, fld::SecFipsControl_engineId, img.w, &ctl->engine_id);
  st |= tev::field_get(asic, fld::SecFipsControl_authValid, img.w, &ctl->auth_valid);
  st |= tev::field_get(asic, fld::SecFipsControl_aesMode256, img.w, &ctl->aes_mode_256);
  return st;
}

tev_status tev_cm_asic_sec_tunnel_key_in(u32 asic, u32, u32* key, u32 write) {
  return transfer(asic, reg::SecFipsKeyIn, kKeyIn, key, write);
}

// A narrow read leaves data[4..15] as the caller had them.
tev_status tev_cm_asic_sec_tunnel_data_in(u32 asic, u32, u32* data, u32 wide, u32 write) {
  const sec::word_fields fields(kDataIn, wide ? std::size(kDataIn) : kNarrowDataWords);
  return transfer(asic, reg::SecFipsDataIn, fields, data, write);
}

tev_status tev_cm_asic_sec_tunnel_data_out(u32 asic, u32, u32* data, u32 write) {
  return transfer(asic, reg::SecFipsDataOut, kDataOut, data, write);
}

tev_status tev_cm_asic_sec_tunnel_auth_in_remainder(u32 asic, u32, u32* auth, u32 write) {
  return transfer(asic, reg::SecFipsAuthInRemainder, kAuthIn, auth, write);
}

tev_status tev_cm_asic_sec_tunnel_auth_out(u32 asic, u32, u32* auth, u32 write) {
  return transfer(asic, reg::SecFipsAuthOut, kAuthOut, auth, write);
}

}  // extern "C"

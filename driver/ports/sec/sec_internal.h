// What the security-engine table writers give the security service setters:
// the writers (not exported) and the flex-field selects the WAN-MACsec and
// fabric set-ups program; the word-buffer form of the crypto module's
// registers. What the variants are given is in sec_variant.h.
#pragma once
#include <span>

#include "regdb_families.h"
#include "sec_variant.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace sec {

// One word of a caller's buffer and the register field that holds it.
struct word_field {
  kel_field_ref field;
  u8 word;
};
using word_fields = std::span<const word_field>;

// Sets each field of the image from its word of the buffer; the OR of the sets.
inline tev_status set_words(u32 asic, word_fields fields, const u32* words, u32* img) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const word_field& f : fields) st |= tev::field_set(asic, f.field, words[f.word], img);
  return st;
}
// Gets each field of the image into its word of the buffer; the OR of the gets.
inline tev_status get_words(u32 asic, word_fields fields, const u32* img, u32* words) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const word_field& f : fields) st |= tev::field_get(asic, f.field, img, &words[f.word]);
  return st;
}
// A single-entry register written from zero with the buffer's words (written
// even after a refused set: that field stays 0), or read into them (filled
// from the image even after a failed read, which then holds zeros); the OR of
// every access.
inline tev_status words_access(u32 asic, u16 reg_id, word_fields fields, u32* words, u32 write) {
  tev::entry_image img(reg_id);
  if (write) {
    const tev_status st = set_words(asic, fields, words, img.w);
    return st | tev::reg_write(asic, reg_id, {}, img.w);
  }
  const tev_status st = tev::reg_read(asic, reg_id, {}, img.w);
  return st | get_words(asic, fields, img.w, words);
}

// The selects of the WAN-MACsec and fabric set-ups: WAN-MACsec offset byte 3
// of word 0, back-track SecTAG byte 4 of word 3, sub-port byte 1 of word 0.
inline constexpr sec_fd_flex_fields kFlexSelects{3, 0, 4, 3, 1, 0};

}  // namespace sec

extern "C" {
// SecPacketFormatCheckControl from zero with the 48 flags; the OR of the sets and the write.
tev_status _tev_sec_packet_format_check_set(u32 asic, const sec_packet_format_check* checks);
// SecFdFlexFields from zero with the six selects; the OR of the sets and the write.
tev_status _tev_sec_fd_flex_fields_set(u32 asic, const sec_fd_flex_fields* selects);
// One exact-match TCAM entry written whole (Y the key, X its complement); the
// every-entry number is refused (0x8) like an entry past the table.
tev_status _tev_sec_egress_tcam_write(u32 asic, u32 entry, u32 subport, u32 sa_index);
// An SCI of 0 matches every SCI (Y all ones, X zero).
tev_status _tev_sec_ingress_tcam_write(u32 asic, u32 entry, u32 subport, u64 sci);
}

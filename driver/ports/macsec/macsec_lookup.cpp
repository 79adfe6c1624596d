// MACsec lookup entries: the value/mask form of the ingress ternary CAM and
// its conversions, the CAM initialisation of one SA index with the
// engine-wide defaults, ingress (SCI or TCI match) and egress installs,
// release and the in-use test. Every access is at core 0.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "macsec_internal.h"
#include "selva.h"
#include "tev_kit.h"

namespace {

using tev::field_value;
using tev::on_fail;

constexpr u32 kMaxBytes = 64;
constexpr u32 kThreshold = 0xC0000000;
// Word 2 of a CAM half: an (bits 0-1), tci (2-7), port (8-14).
constexpr u32 kTagWord = 2;
constexpr u32 kTagBits = 0xFF;
constexpr u32 kPortShift = 8;
constexpr u32 kPortBits = msc::kFreePort << kPortShift;

u32 words_of(u32 length) { return (length + 3) / 4; }

// Word i of a byte string of length bytes, missing bytes 0.
u32 word_at(const u8* bytes, u32 length, u32 i) {
  u32 w = 0;
  std::memcpy(&w, bytes + 4 * i, std::min<u32>(4, length - 4 * i));
  return w;
}

tev_status from_xy(u32 length, const u32* x, const u32* y, u32* value, u32* mask) {
  if (!x || !y || !value || !mask) return ERR_ASIC_SW_NULL_PARAM;
  if (length > kMaxBytes) return ERR_ASIC_SW_INVALID_PARAM;
  for (u32 i = 0; i < words_of(length); ++i) {
    value[i] = y[i];
    mask[i] = x[i] ^ y[i];
  }
  return ERR_ASIC_SW_OK;
}

// The tag control bits that each flag bit of an egress install sets (flag set)
// or clears, in the order they are applied.
struct tci_flag {
  u32 flag;
  u8 bits;
};
constexpr tci_flag kTciFlags[] = {{0x1, 0x13}, {0x8, 0x04}, {0x2, 0x08}, {0x4, 0x10}};

u8 tci_from_flags(u8 tci, u32 flags) {
  for (const tci_flag& f : kTciFlags) tci = (flags & f.flag) ? tci | f.bits : tci & ~f.bits;
  return tci;
}

// The ingress port's validation fields from the install's flag byte.
constexpr u32 kFlagCheck = 0x1;
constexpr u32 kFlagReplay = 0x2;
constexpr u32 kFlagStrict = 0x8;
u32 flag(u32 flags, u32 bit) { return (flags & bit) ? 1 : 0; }

// SCI match: the SA's confidentiality offset and the port's validation and
// replay settings (the record receives the port's previous values).
tev_status rx_sci_mode(u32 asic, u32 sa, macsec_rx_lookup_info* rec, u32* value, u32* mask,
                       tev_status pending) {
  value[6] = rec->sciHi;
  value[7] = rec->sciLo;
  mask[6] = mask[7] = 0xFFFFFFFF;
  const tev::at in_sa = msc::at(msc::kIngress, sa);
  // A failure of the modes before still has the SA entry read, and ends there.
  if (pending) {
    tev::image_of<reg::MscSakAd> img;
    return pending | tev::reg_read(asic, reg::MscSakAd, in_sa, img.w);
  }
  const field_value offset[] = {{fld::MscSakAd_confOffset, rec->confOffset}};
  if (tev_status st = tev::modify(asic, reg::MscSakAd, in_sa, offset, on_fail::or_all)) return st;
  const tev::at in_port = msc::at(msc::kIngress, rec->port);
  if (tev_status st =
          tev::modify(asic, reg::MscPortCtl, in_port, on_fail::or_all, [&](u32* img) -> tev_status {
            const tev_status got =
                tev::field_get(asic, fld::MscPortCtl_validateFramesCheck, img, &rec->validateFramesCheck) |
                tev::field_get(asic, fld::MscPortCtl_validateFramesStrict, img, &rec->validateFramesStrict) |
                tev::field_get(asic, fld::MscPortCtl_replayProtect, img, &rec->replayProtect);
            const u32 flags = rec->portFlags & 0xFF;
            rec->validateFramesCheck = flag(flags, kFlagCheck);
            rec->validateFramesStrict = flag(flags, kFlagStrict);
            rec->replayProtect = flag(flags, kFlagReplay);
            const field_value port[] = {{fld::MscPortCtl_validateFramesCheck, rec->validateFramesCheck},
                                        {fld::MscPortCtl_validateFramesStrict, rec->validateFramesStrict},
                                        {fld::MscPortCtl_replayProtect, rec->replayProtect},
                                        {fld::MscPortCtl_inPn0Check, 1u ^ (rec->xpnMode & 0xFF)}};
            return got | tev::fields_set(asic, port, img);
          }))
    return st;
  return tev::field_write(asic, fld::MscIngPortReplayTable_replayWindow, in_port, rec->replayWindow);
}

// TCI match: the egress SA's tag bits and the AN; MAC addresses not compared.
tev_status rx_tci_mode(u32 asic, macsec_rx_lookup_info* rec, u32 egress_sa, u32* value, u32* mask) {
  if (tev_status st =
          tev::field_read(asic, fld::MscEgrTciAnTable_tci, msc::at(msc::kEgress, egress_sa), &rec->tci))
    return st;
  const u32 tag = ((rec->tci << 2) & kTagBits) | (rec->an & 3);
  value[kTagWord] = (value[kTagWord] & ~kTagBits) | tag;
  mask[kTagWord] |= kTagBits;
  for (u32 w = 3; w <= 5; ++w) value[w] = mask[w] = 0;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// Results of ceil(length / 4) words each, from the caller's allocator; none
// is returned when either cannot be had. Lengths above the state's 64 bytes
// are refused.
tev_status macsec_convert_to_xy(macsec_xy_state* state, u32** x, u32** y) {
  if (!state || !x || !y) return ERR_ASIC_SW_NULL_PARAM;
  const u32 length = state->length & 0xFFFF;
  if (length > kMaxBytes) return ERR_ASIC_SW_INVALID_PARAM;
  const size_t bytes = std::max<size_t>(4, 4 * words_of(length));
  u32* xs = static_cast<u32*>(__selva_malloc(bytes, "u32", SELVA_SITE));
  u32* ys = static_cast<u32*>(__selva_malloc(bytes, "u32", SELVA_SITE));
  if (!xs || !ys) {
    __selva_free(xs, SELVA_SITE);
    __selva_free(ys, SELVA_SITE);
    return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  }
  for (u32 i = 0; i < words_of(length); ++i) {
    const u32 v = word_at(state->value, length, i), m = word_at(state->mask, length, i);
    xs[i] = state->mode == 1 ? v ^ m : m & ~v;
    ys[i] = state->mode == 1 ? v : m & v;
  }
  *x = xs;
  *y = ys;
  return ERR_ASIC_SW_OK;
}

tev_status _tev_macsec_convert_to_XY(const u8* value, const u8* mask, u32 length, u8* x, u8* y) {
  if (!value || !mask || !x || !y) return ERR_ASIC_SW_NULL_PARAM;
  if (length > kMaxBytes) return ERR_ASIC_SW_INVALID_PARAM;
  macsec_xy_state state{};
  state.length = length;
  state.mode = 1;
  std::memcpy(state.value, value, length);
  std::memcpy(state.mask, mask, length);
  u32 *xs = nullptr, *ys = nullptr;
  if (tev_status st = macsec_convert_to_xy(&state, &xs, &ys)) return st;
  std::memcpy(x, xs, length);
  std::memcpy(y, ys, length);
  __selva_free(xs, SELVA_SITE);
  __selva_free(ys, SELVA_SITE);
  return ERR_ASIC_SW_OK;
}

tev_status _tev_macsec_convert_from_XY(const u32* x, const u32* y, u32 length, u32* value, u32* mask) {
  return from_xy(length, x, y, value, mask);
}

// Bounded like its twin: value and mask receive at most 16 words.
tev_status macsec_convert_from_xy(u32 length, const u32* x, const u32* y, u32* value, u32* mask) {
  return from_xy(length, x, y, value, mask);
}

// Frees the lookup entries of one index and sets the engine-wide defaults
// again; every port enable bit becomes 0.
tev_status tev_macsec_init_cams(u32 asic, u32, u32 index) {
  const tev::at in = msc::at(msc::kIngress, index);
  if (tev_status st = tev::modify(asic, reg::MscIngSakTcam, in, on_fail::stop, [](u32* img) -> tev_status {
        u32 value[msc::kTcamHalfWords], mask[msc::kTcamHalfWords];
        msc::tcam_split(img, value, mask);
        value[kTagWord] |= kPortBits;
        mask[kTagWord] |= kPortBits;
        msc::tcam_join(value, mask, img);
        return ERR_ASIC_SW_OK;
      }))
    return st;
  if (tev_status st = tev::field_write(asic, fld::MscIngSakTcam_portIdx_X, in, msc::kFreePort)) return st;
  if (tev_status st = tev::field_write(asic, fld::MscIngSakTcam_portIdx_Y, in, msc::kFreePort)) return st;
  if (tev_status st = tev::field_write(asic, fld::RweConfig_fdFormatCarriesMacSec, {}, u8{1})) return st;
  const field_value enabled[] = {{fld::MscCtl_mscEnable, 1}};
  if (tev_status st = tev::write_from_zero(asic, reg::MscCtl, msc::at(msc::kIngress), enabled, on_fail::stop))
    return st;
  const field_value free_entry[] = {{fld::MscEgrSakBcam_portIdx, msc::kFreePort},
                                    {fld::MscEgrSakBcam_portSakIdx, 0}};
  if (tev_status st = tev::write_from_zero(asic, reg::MscEgrSakBcam, msc::at(msc::kEgress, index), free_entry,
                                           on_fail::stop))
    return st;
  if (tev_status st = tev::write_from_zero(asic, reg::MscCtl, msc::at(msc::kEgress), enabled, on_fail::stop))
    return st;
  if (tev_status st =
          tev::field_write(asic, fld::MscPnNotifyCtlXpn_threshHi, msc::at(msc::kEgress), kThreshold))
    return st;
  return tev::field_write(asic, fld::MscPnNotifyCtl_thresh, msc::at(msc::kEgress), kThreshold);
}

tev_status tev_macsec_add_rx_lookup_info(u32 asic, u32, u32 sa, u32, u32 lowest_pn,
                                         macsec_rx_lookup_info* rec, u32 egress_sa) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at in_sa = msc::at(msc::kIngress, sa);
  // The SA's modes, packet numbers and replay state are written between the
  // read of the lookup entry and its write; a failed step ends the operation
  // with the entry not written.
  const auto program = [&](u32* img) -> tev_status {
    u32 value[msc::kTcamHalfWords], mask[msc::kTcamHalfWords];
    msc::tcam_split(img, value, mask);
    const tev_status modes =
        tev::field_write(asic, fld::MscSakAd_aes256Mode, in_sa, static_cast<u8>(rec->aes256Mode)) |
        tev::field_write(asic, fld::MscSakAd_xpnMode, in_sa, static_cast<u8>(rec->xpnMode));
    if (rec->matchSci) {
      if (tev_status st = rx_sci_mode(asic, sa, rec, value, mask, modes)) return st;
    } else {
      if (modes != ERR_ASIC_SW_OK) return modes;
      if (tev_status st = rx_tci_mode(asic, rec, egress_sa, value, mask)) return st;
    }
    msc::tcam_join(value, mask, img);
    if (!rec->matchSci) {
      const field_value first[] = {{fld::MscPktNumTable_nextPn, 1}, {fld::MscPktNumTable_nextPnHi, 0}};
      if (tev_status st = tev::field_writes(asic, in_sa, first, on_fail::or_all)) return st;
    }
    if (tev_status st = tev::field_write(asic, fld::MscIngSakReplayTable_lowestPn, in_sa, lowest_pn))
      return st;
    return tev::field_write(asic, fld::MscIngSakReplayTable_lowestPnHi, in_sa, 0) |
           tev::field_write(asic, fld::MscIngXpnRecovTable_lowestPnHi, in_sa, 0) |
           tev::field_write(asic, fld::MscIngXpnRecovTable_lowestPnBit31, in_sa, 0);
  };
  if (tev_status st = tev::modify(asic, reg::MscIngSakTcam, in_sa, on_fail::stop, program)) return st;
  if (rec->matchSci) return ERR_ASIC_SW_OK;
  // The port is written last: the entry matches only once it is complete.
  const u32 port = rec->port & msc::kFreePort;
  if (tev_status st = tev::field_write(asic, fld::MscIngSakTcam_portIdx_X, in_sa, port ^ msc::kFreePort))
    return st;
  return tev::field_write(asic, fld::MscIngSakTcam_portIdx_Y, in_sa, port);
}

tev_status tev_macsec_add_tx_lookup_info(u32 asic, u32, u32 sa, macsec_tx_lookup_info* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at eg_sa = msc::at(msc::kEgress, sa);
  if (rec->tciWrite) {
    rec->portIdx = msc::kFreePort;
    rec->portSakIdx = msc::kFreePortSa;
  } else {
    const field_value pn[] = {{fld::MscPktNumTable_nextPn, rec->nextPn},
                              {fld::MscPktNumTable_nextPnHi, rec->nextPnHi}};
    if (tev_status st = tev::modify(asic, reg::MscPktNumTable, eg_sa, pn, on_fail::or_all)) return st;
  }
  // The SA's modes and, with tciWrite, its tag bits and offset, set between
  // the TCI/AN entry's read and its write; a failed step ends the install
  // with neither entry written.
  const auto tag = [&](u32* tci_an) -> tev_status {
    tev_status st = tev::field_write(asic, fld::MscSakAd_aes256Mode, eg_sa, rec->aes256Mode) |
                    tev::field_write(asic, fld::MscSakAd_xpnMode, eg_sa, static_cast<u8>(rec->xpnMode));
    if (!rec->tciWrite)
      return st | tev::field_set(asic, fld::MscEgrTciAnTable_replacePktTciAn, rec->replacePktTciAn, tci_an) |
             tev::field_set(asic, fld::MscEgrTciAnTable_an, rec->an, tci_an);
    st |= tev::field_get(asic, fld::MscEgrTciAnTable_tci, tci_an, &rec->tci);
    rec->tci = tci_from_flags(rec->tci, rec->tciFlags);
    st |= tev::field_set(asic, fld::MscEgrTciAnTable_tci, rec->tci, tci_an);
    if (st) {
      // The SA entry is still read after a failed step before; nothing more is written.
      tev::image_of<reg::MscSakAd> sak;
      return st | tev::reg_read(asic, reg::MscSakAd, eg_sa, sak.w);
    }
    const field_value offset[] = {{fld::MscSakAd_confOffset, rec->confOffset}};
    return tev::modify(asic, reg::MscSakAd, eg_sa, offset, on_fail::or_all);
  };
  // The access order is fixed: the BCAM entry is read and set, the TCI/AN
  // entry read, the SA's modes written, then the TCI/AN entry written and the
  // BCAM entry last, so that the binding matches only a complete SA. Without
  // tciWrite the TCI/AN entry is written whatever the modes' writes and its
  // sets said, and their failure keeps the BCAM entry unwritten.
  const field_value binding[] = {{fld::MscEgrSakBcam_portIdx, rec->portIdx},
                                 {fld::MscEgrSakBcam_portSakIdx, rec->portSakIdx}};
  return tev::modify(asic, reg::MscEgrSakBcam, eg_sa, on_fail::stop, [&](u32* bcam) -> tev_status {
    if (tev_status set = tev::fields_set(asic, binding, bcam)) {
      // The TCI/AN entry is still read after a refused set; nothing is written.
      tev::image_of<reg::MscEgrTciAnTable> tci_an;
      return set | tev::reg_read(asic, reg::MscEgrTciAnTable, eg_sa, tci_an.w);
    }
    return tev::modify(asic, reg::MscEgrTciAnTable, eg_sa, rec->tciWrite ? on_fail::stop : on_fail::or_all,
                       tag);
  });
}

tev_status tev_macsec_lookup_free_resource(u32 asic, u32 core, u32, u32 sa, macsec_direction direction) {
  if (tev_status st = tev_macsec_clear_sak_stats(asic, core, sa, 0, direction)) return st;
  if (direction) {
    const field_value free_entry[] = {{fld::MscIngSakTcam_portIdx_X, msc::kFreePort},
                                      {fld::MscIngSakTcam_portIdx_Y, msc::kFreePort}};
    return tev::field_writes(asic, msc::at(msc::kIngress, sa), free_entry, on_fail::stop);
  }
  const field_value free_entry[] = {{fld::MscEgrSakBcam_portIdx, msc::kFreePort},
                                    {fld::MscEgrSakBcam_portSakIdx, msc::kFreePortSa}};
  return tev::field_writes(asic, msc::at(msc::kEgress, sa), free_entry, on_fail::stop);
}

// *valid := 1 when the entry is in use; left as it was otherwise.
tev_status tev_macsec_is_lookup_info_valid(u32 asic, u32, u32, u32 direction, u32 sa, u32 an, u8* valid) {
  if (!valid) return ERR_ASIC_SW_NULL_PARAM;
  bool in_use = false;
  if (direction == 1) {
    const tev::at c = msc::at(msc::kIngress, sa);
    u32 port_y = 0, an_x = 0, an_y = 0;
    if (tev_status st = tev::field_read(asic, fld::MscIngSakTcam_portIdx_Y, c, &port_y)) return st;
    if (tev_status st = tev::field_read(asic, fld::MscIngSakTcam_an_X, c, &an_x)) return st;
    if (tev_status st = tev::field_read(asic, fld::MscIngSakTcam_an_Y, c, &an_y)) return st;
    in_use = an_y == an && port_y != msc::kFreePort && (an_x & an_y) == 0;
  } else {
    u32 port = 0;
    if (tev_status st = tev::field_read(asic, fld::MscEgrSakBcam_portIdx,
                                        msc::at(msc::instance_of(direction), sa), &port))
      return st;
    in_use = port != msc::kFreePort;
  }
  if (in_use) *valid = 1;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

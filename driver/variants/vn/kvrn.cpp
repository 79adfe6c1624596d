// KVRN MACs of VN: the twelve MAC ports' top register file (reset vectors,
// GE modes, per-lane auto-negotiation controls), their one-port receive and
// transmit files, and the soft reset of the whole KVRN block. The top-file
// and one-port accessors read the whole entry, change it and write it back
// without a lock: callers that may race on the same file serialise
// themselves. Every access is at core 0; the core shows in traces only.
//
// Accessors take (asic, core, port, value, write, reserved): a non-zero write
// writes *value, a zero one reads into it (only when everything worked); any
// failure is 2.
#include <algorithm>

#include "ports/nif/nif_variant.h"
#include "regdb_families.h"
#include "tev_kit.h"

namespace {

#define KVRN_VN_MSGS(X)                                                             \
  X(MSG_SOFT_RESET_SET_FAILED,                                                      \
    "tev_nif_kvrn_mac_soft_reset: kvrnSoftRstFailed for port %d asic %d core %d, ") \
  X(MSG_SOFT_RESET_CLEAR_FAILED,                                                    \
    "tev_nif_kvrn_mac_soft_reset: kvrnSoftRstFailed for port %d asic %d core %d, ")
VTLOG_MESSAGES(kvrn_vn_msgs, KVRN_VN_MSGS)

using tev::on_fail;

constexpr u16 kTop = reg::NifKvrnKvrntopRegfile;
constexpr u32 kLanes = 12;
// Reset-vector bits a port number can name; a larger port names none.
constexpr u32 kMaskBits = 32;
// The direction argument of tev_nif_mackvrn_enadis_txrx that leaves it alone.
constexpr u32 kLeave = 2;

constexpr kel_field_ref kResetVectors[] = {
    fld::NifKvrnKvrntopRegfile_rxMacLogicRst, fld::NifKvrnKvrntopRegfile_rxMacSlaveRst,
    fld::NifKvrnKvrntopRegfile_rxPcsLogicRst, fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst,
    fld::NifKvrnKvrntopRegfile_txMacLogicRst, fld::NifKvrnKvrntopRegfile_txMacSlaveRst,
    fld::NifKvrnKvrntopRegfile_txPcsLogicRst, fld::NifKvrnKvrntopRegfile_txPcsSlaveRst,
};
// The selects and threshold of the one-port files that have accessors.
constexpr kel_field_ref kPortFileFields[] = {
    fld::NifKvrnMacrx1portRegfile_RxCrcSel,     fld::NifKvrnMacrx1portRegfile_RxPremSel,
    fld::NifKvrnMactx1portRegfile_TxCrcOvrWr,   fld::NifKvrnMactx1portRegfile_TxPremSel,
    fld::NifKvrnMactx1portRegfile_TxTuaWrThres,
};

template <size_t N>
bool serves(const kel_field_ref (&fields)[N], const kel_field_ref& f) {
  return std::any_of(fields, fields + N,
                     [&](const kel_field_ref& s) { return s.reg == f.reg && s.index == f.index; });
}

// Read-first access of a field of one entry: the entry is read, then the field
// is got, or set and the entry written back even when the set was refused (the
// OR of both). A field outside the served list is refused (0x4) once the entry
// is read.
template <size_t N>
tev_status served_access(u32 asic, const kel_field_ref (&served)[N], const kel_field_ref& f, u32 entry,
                         u32* value, u32 write) {
  return tev::read_first(
      asic, f.reg, f, {.entry = entry}, value, write,
      {.policy = on_fail::or_all, .after_read = {serves(served, f), ERR_ASIC_SW_INVALID_PARAM}});
}

// One port's bit of a reset vector in the top image: *value 1 sets it, any
// other value clears it; a read gives the whole vector. A port of 12 to 31
// being set is refused by the field set (too wide) and the image is written
// unchanged.
tev_status top_reset_access(u32 asic, u32 port, const kel_field_ref& vector, u32* value, u32 write) {
  const bool served = serves(kResetVectors, vector);
  if (!write || !served) {
    tev::entry_image img(kTop);
    if (tev_status st = img.status()) return st;
    if (tev_status st = tev::reg_read(asic, kTop, {}, img.w)) return st;
    if (!served) return ERR_ASIC_SW_INVALID_PARAM;
    return tev::field_get(asic, vector, img.w, value);
  }
  const u32 mask = port < kMaskBits ? 1u << port : 0;
  return tev::modify(asic, kTop, {}, on_fail::or_all, [&](u32* img) -> tev_status {
    u32 resets = 0;
    const tev_status got = tev::field_get(asic, vector, img, &resets);
    return got | tev::field_set(asic, vector, *value == 1 ? resets | mask : resets & ~mask, img);
  });
}

// The accessor forms of the top file and one-port files.
tev_status as_accessor(tev_status st) { return tev::any_failure_is_2(st); }

template <size_t N>
tev_status word_accessor(u32 asic, const kel_field_ref (&served)[N], const kel_field_ref& f, u32 entry,
                         u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return as_accessor(served_access(asic, served, f, entry, value, write));
}

// A reset vector as a flag: the port's bit is written; a read answers 1 when
// any port of the vector is held.
tev_status reset_accessor(u32 asic, u32 port, const kel_field_ref& vector, u8* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = *value;
  if (top_reset_access(asic, static_cast<u16>(port), vector, &v, write)) return ERR_ASIC_SW_PARAM;
  if (!write) *value = v != 0;
  return ERR_ASIC_SW_OK;
}

tev_status ge_mode_accessor(u32 asic, u32 port, u32* value, u32 write) {
  return word_accessor(asic, nif::kKvrnGeMode, nif::kKvrnGeMode[port], 0, value, write);
}

// A one-bit field read back as a flag: 1 only when the field is 1.
u8 flag_of(u32 field) { return field == 1 ? 1 : 0; }

// A port's enable as a flag, with the read's own status; nothing is stored
// when the read failed.
tev_status enable_flag(u32 asic, const kel_field_ref& f, u32 port, u8* enabled) {
  if (!enabled) return ERR_ASIC_SW_NULL_PARAM;
  u32 on = 0;
  const tev_status st = tev::field_read(asic, f, {.entry = port}, &on);
  if (st == ERR_ASIC_SW_OK) *enabled = flag_of(on);
  return st;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Top register file

tev_status tev_nif_kvrn_top_rx_mac_logic_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_rxMacLogicRst, value, write);
}
tev_status tev_nif_kvrn_top_rx_mac_slave_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_rxMacSlaveRst, value, write);
}
tev_status tev_nif_kvrn_top_rx_pcs_logic_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_rxPcsLogicRst, value, write);
}
tev_status tev_nif_kvrn_top_rx_pcs_slave_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst, value, write);
}
tev_status tev_nif_kvrn_top_tx_mac_logic_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_txMacLogicRst, value, write);
}
tev_status tev_nif_kvrn_top_tx_mac_slave_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_txMacSlaveRst, value, write);
}
tev_status tev_nif_kvrn_top_tx_pcs_logic_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_txPcsLogicRst, value, write);
}
tev_status tev_nif_kvrn_top_tx_pcs_slave_reset(u32 asic, u32, u32 port, u8* value, u32 write, u32) {
  return reset_accessor(asic, port, fld::NifKvrnKvrntopRegfile_txPcsSlaveRst, value, write);
}

tev_status tev_nif_kvrn_top_port08_ge_mode(u32 asic, u32, u32, u32* value, u32 write) {
  return ge_mode_accessor(asic, 8, value, write);
}
tev_status tev_nif_kvrn_top_port09_ge_mode(u32 asic, u32, u32, u32* value, u32 write) {
  return ge_mode_accessor(asic, 9, value, write);
}
tev_status tev_nif_kvrn_top_port10_ge_mode(u32 asic, u32, u32, u32* value, u32 write) {
  return ge_mode_accessor(asic, 10, value, write);
}
tev_status tev_nif_kvrn_top_port11_ge_mode(u32 asic, u32, u32, u32* value, u32 write) {
  return ge_mode_accessor(asic, 11, value, write);
}

// One field access; the access layer's status as it is. A lane without a
// field touches nothing and reads as 0.
tev_status tev_nif_kvrn_top_reg_file_autoneg(u32 asic, u32 lane, u32, u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  if (lane >= kLanes) {
    if (!write) *value = 0;
    return ERR_ASIC_SW_OK;
  }
  return tev::access(asic, fld::NifKvrnKvrntopRegfile_anCtlLnN[lane], {}, value, write);
}

// A KVRN MAC port's lane is the port itself: the new control goes into that
// lane's field of the image read first, and the whole image is written back.
// A read only checks that the image can be read. A port without a lane, or a
// control too wide for the field, is 2 with nothing written.
tev_status tev_nif_port_enable_hw_autoneg(u32 asic, u32, u32 port, u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const u32 control = *value;
  if (!write || port >= kLanes) {
    tev::entry_image img(kTop);
    if (img.status() || tev::reg_read(asic, kTop, {}, img.w)) return ERR_ASIC_SW_PARAM;
    return write ? ERR_ASIC_SW_PARAM : ERR_ASIC_SW_OK;
  }
  return as_accessor(tev::modify(asic, kTop, {}, on_fail::stop, [&](u32* img) -> tev_status {
    return tev::field_set(asic, fld::NifKvrnKvrntopRegfile_anCtlLnN[port], control, img);
  }));
}

// ---------------------------------------------------------------------------
// One-port receive and transmit files

tev_status tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(u32 asic, u32, u32 port, u32* value, u32 write, u32) {
  return word_accessor(asic, kPortFileFields, fld::NifKvrnMacrx1portRegfile_RxPremSel, port, value, write);
}
tev_status tev_nif_kvrn_mac_rx1_port_rx_crc_sel(u32 asic, u32, u32 port, u32* value, u32 write) {
  return word_accessor(asic, kPortFileFields, fld::NifKvrnMacrx1portRegfile_RxCrcSel, port, value, write);
}
tev_status tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(u32 asic, u32, u32 port, u32* value, u32 write) {
  return word_accessor(asic, kPortFileFields, fld::NifKvrnMactx1portRegfile_TxPremSel, port, value, write);
}
tev_status tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(u32 asic, u32, u32 port, u32* value, u32 write,
                                                          u32) {
  return word_accessor(asic, kPortFileFields, fld::NifKvrnMactx1portRegfile_TxTuaWrThres, port, value, write);
}
tev_status tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(u32 asic, u32, u32 port, u8* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = *value ? 1 : 0;
  if (tev_status st =
          word_accessor(asic, kPortFileFields, fld::NifKvrnMactx1portRegfile_TxCrcOvrWr, port, &v, write))
    return st;
  if (!write) *value = flag_of(v);
  return ERR_ASIC_SW_OK;
}

// Single field writes: 2 leaves a direction as it is; the OR of the writes made.
tev_status tev_nif_mackvrn_enadis_txrx(u32 asic, u32, u32 port, u32 tx, u32 rx) {
  const tev::at at{.entry = port};
  tev_status st = ERR_ASIC_SW_OK;
  if (tx != kLeave) st |= tev::field_write(asic, fld::NifKvrnMactx1portRegfile_TxEn, at, tx);
  if (rx != kLeave) st |= tev::field_write(asic, fld::NifKvrnMacrx1portRegfile_RxEn, at, rx);
  return st;
}

tev_status tev_nif_kvrn_mac_get_rx_en(u32 asic, u32, u32 port, u8* enabled) {
  return enable_flag(asic, fld::NifKvrnMacrx1portRegfile_RxEn, port, enabled);
}
tev_status tev_nif_kvrn_mac_get_tx_en(u32 asic, u32, u32 port, u8* enabled) {
  return enable_flag(asic, fld::NifKvrnMactx1portRegfile_TxEn, port, enabled);
}

tev_status tev_nif_kvrn_mac_set_rx_lcl_mii_lpbck(u32 asic, u32, u32 port, u32 on) {
  return tev::field_write(asic, fld::NifKvrnMacrx1portRegfile_RxLclEndMiiLpBck, {.entry = port}, on);
}

// ---------------------------------------------------------------------------
// The whole KVRN block

tev_status tev_nif_kvrn_soft_reset(u32 asic, u32, u32, u32, u8* value, u32 write, u32) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_first_flag(asic, fld::NifKvrnSoftReset_kvrnSoftRst, {}, value, write, on_fail::or_all,
                              tev::any_failure_is_2);
}

// Set, then clear at once (the block needs no hold time); a failed write ends
// the pulse.
tev_status tev_nif_kvrn_mac_soft_reset(u32 asic, u32 core, u32, u32 port, u32) {
  const struct {
    u32 value;
    unsigned msg;
  } pulse[] = {{1, MSG_SOFT_RESET_SET_FAILED}, {0, MSG_SOFT_RESET_CLEAR_FAILED}};
  return tev::each(pulse, on_fail::stop, [&](const auto& step) {
    return tev::traced(tev::field_write(asic, fld::NifKvrnSoftReset_kvrnSoftRst, {}, step.value),
                       kvrn_vn_msgs, step.msg, port, asic, core);
  });
}

}  // extern "C"

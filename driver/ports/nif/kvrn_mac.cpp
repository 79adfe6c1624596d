// KVRN MAC resets and enables: the twelve KVRN MAC ports' reset vectors in the
// top register file (bit n of each 12-bit vector holds port n in reset), the
// receive and transmit enables with the settings that go with them, and the
// NIF MAC-control and global-control fields set beside them. The KVRN
// register files exist in the VN database only; elsewhere their accesses are
// refused by the access layer. Every access is at core 0; the core shows in
// traces only.
#include <array>
#include <iterator>

#include "nif_internal.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

#define KVRN_MAC_MSGS(X)                                                                             \
  X(MSG_RX_SETTING_FAILED, "NifKvrnMacrx1portRegfile Setting: Failed for port %d asic %d core %d, ") \
  X(MSG_TX_PREM_SEL_FAILED, ": TxPremSel Failed for port %d asic %d core %d, ")                      \
  X(MSG_TX_CRC_OVR_WR_FAILED, ": TxCrcOvrWr Failed for port %d asic %d core %d, ")                   \
  X(MSG_TX_TUA_WR_THRES_FAILED, ": TxTuaWrThres Failed for port %d asic %d core %d, ")
VTLOG_MESSAGES(kvrn_mac_msgs, KVRN_MAC_MSGS)

using tev::field_value;
using tev::on_fail;

// ---------------------------------------------------------------------------
// Reset vectors

constexpr u32 kKvrnPorts = 12;
constexpr u32 kAllKvrnPorts = (1u << kKvrnPorts) - 1;
// SerDes port numbers the whole-vector reset takes (bit = number).
constexpr u32 kSerdesPorts = 32;

constexpr kel_field_ref kRxMacLogic = fld::NifKvrnKvrntopRegfile_rxMacLogicRst;
constexpr kel_field_ref kRxMacSlave = fld::NifKvrnKvrntopRegfile_rxMacSlaveRst;
constexpr kel_field_ref kRxPcsLogic = fld::NifKvrnKvrntopRegfile_rxPcsLogicRst;
constexpr kel_field_ref kRxPcsSlave = fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst;
constexpr kel_field_ref kTxMacLogic = fld::NifKvrnKvrntopRegfile_txMacLogicRst;
constexpr kel_field_ref kTxMacSlave = fld::NifKvrnKvrntopRegfile_txMacSlaveRst;
constexpr kel_field_ref kTxPcsLogic = fld::NifKvrnKvrntopRegfile_txPcsLogicRst;
constexpr kel_field_ref kTxPcsSlave = fld::NifKvrnKvrntopRegfile_txPcsSlaveRst;

// Vectors in the orders the hardware wants them changed: receive PCS before
// MAC, transmit MAC before PCS.
constexpr kel_field_ref kHardResetOrder[] = {kRxPcsLogic, kRxPcsSlave, kRxMacLogic, kRxMacSlave,
                                             kTxMacLogic, kTxMacSlave, kTxPcsLogic, kTxPcsSlave};
constexpr kel_field_ref kLogicResetOrder[] = {kRxPcsLogic, kRxMacLogic, kTxPcsLogic, kTxMacLogic};
constexpr kel_field_ref kRxSlaveOrder[] = {kRxPcsSlave, kRxMacSlave};
constexpr kel_field_ref kRxLogicOrder[] = {kRxPcsLogic, kRxMacLogic};
constexpr kel_field_ref kTxSlaveOrder[] = {kTxMacSlave, kTxPcsSlave};
constexpr kel_field_ref kTxLogicOrder[] = {kTxMacLogic, kTxPcsLogic};
constexpr kel_field_ref kAllLogicOrder[] = {kRxPcsLogic, kRxMacLogic, kTxMacLogic, kTxPcsLogic};
constexpr kel_field_ref kAllSlaveOrder[] = {kRxPcsSlave, kRxMacSlave, kTxMacSlave, kTxPcsSlave};
constexpr kel_field_ref kSerdesPortOrder[] = {kRxMacSlave, kRxPcsSlave, kRxMacLogic, kRxPcsLogic,
                                              kTxMacSlave, kTxPcsSlave, kTxMacLogic, kTxPcsLogic};

// Sets or clears one port's bit of each vector in turn; every vector is
// visited. A vector whose read failed is not written: a word built without
// it would change the other ports' resets.
template <size_t N>
tev_status flip_port(u32 asic, const kel_field_ref (&vectors)[N], u32 port, u32 assert_reset) {
  const u32 bit = 1u << port;
  return tev::each(vectors, on_fail::or_all, [&](const kel_field_ref& f) {
    return tev::switch_bits(asic, f, {}, bit, assert_reset != 0);
  });
}

// The per-port resets take KVRN MAC ports only: another number has no bit
// in the vectors, and nothing is written for it.
template <size_t N>
tev_status port_reset(u32 asic, const kel_field_ref (&vectors)[N], u32 port, u32 assert_reset) {
  if (port >= kKvrnPorts) return ERR_ASIC_SW_INVALID_PARAM;
  return flip_port(asic, vectors, port, assert_reset);
}

// Whole vectors written without a read.
template <size_t N>
tev_status write_vectors(u32 asic, const kel_field_ref (&vectors)[N], u32 resets) {
  return tev::each(vectors, on_fail::or_all,
                   [&](const kel_field_ref& f) { return tev::field_write(asic, f, {}, resets); });
}

// The transmit settings a released port starts with; the first failure ends them.
tev_status release_tx_settings(u32 asic, u32 core, u32 port) {
  const tev::at at{.entry = port};
  const struct {
    field_value setting;
    unsigned msg;
  } steps[] = {
      {{fld::NifKvrnMactx1portRegfile_TxPremSel, 1}, MSG_TX_PREM_SEL_FAILED},
      {{fld::NifKvrnMactx1portRegfile_TxCrcOvrWr, u8{0}}, MSG_TX_CRC_OVR_WR_FAILED},
      {{fld::NifKvrnMactx1portRegfile_TxTuaWrThres, 8}, MSG_TX_TUA_WR_THRES_FAILED},
  };
  return tev::each(steps, on_fail::stop, [&](const auto& s) {
    return tev::traced(tev::field_write(asic, s.setting, at), kvrn_mac_msgs, s.msg, port, asic, core);
  });
}

// ---------------------------------------------------------------------------
// Enables

constexpr field_value kRxOnSettings[] = {
    {fld::NifKvrnMacrx1portRegfile_RxPremSel, 1},
    {fld::NifKvrnMacrx1portRegfile_RxIpgCnt, 1},
    {fld::NifKvrnMacrx1portRegfile_RxCrcSel, 2},
};
constexpr field_value kTxOnSettings[] = {
    {fld::NifKvrnMactx1portRegfile_TxPremSel, 1},
    {fld::NifKvrnMactx1portRegfile_TxCrcOvrWr, 0},
    {fld::NifKvrnMactx1portRegfile_TxTuaWrThres, 8},
    {fld::NifKvrnMactx1portRegfile_TxIgnoreRsErr, 1},
    {fld::NifKvrnMactx1portRegfile_TxTermPktOnTsaLowFill, 1},
    {fld::NifKvrnMactx1portRegfile_TxTermPktOnUnderRunWithErr, 1},
    {fld::NifKvrnMactx1portRegfile_TxTermPktOnLinkFaultWithErr, 1},
    {fld::NifKvrnMactx1portRegfile_TxIgnoreLowFillForIdleWriteOnIdleState, 1},
    {fld::NifKvrnMactx1portRegfile_TxRuntFrmIpg, 64},
    {fld::NifKvrnMactx1portRegfile_TxTraWrThres, 5},
    {fld::NifKvrnMactx1portRegfile_TxTsaWrThres, 4},
};

u32 as_flag(u32 enable) { return enable ? 1 : 0; }

// ---------------------------------------------------------------------------
// Top-level reset accessors, in the order the composite resets call them.

using top_reset = tev_status (*)(u32 asic, u32 core, u32 port, u8* value, u32 write, u32 ignored);
constexpr top_reset kTopResets[] = {
    tev_nif_kvrn_top_rx_pcs_logic_reset, tev_nif_kvrn_top_rx_pcs_slave_reset,
    tev_nif_kvrn_top_rx_mac_logic_reset, tev_nif_kvrn_top_rx_mac_slave_reset,
    tev_nif_kvrn_top_tx_mac_logic_reset, tev_nif_kvrn_top_tx_mac_slave_reset,
    tev_nif_kvrn_top_tx_pcs_logic_reset, tev_nif_kvrn_top_tx_pcs_slave_reset,
};
constexpr top_reset kTopLogicResets[] = {
    tev_nif_kvrn_top_rx_pcs_logic_reset,
    tev_nif_kvrn_top_rx_mac_logic_reset,
    tev_nif_kvrn_top_tx_mac_logic_reset,
    tev_nif_kvrn_top_tx_pcs_logic_reset,
};
template <size_t N>
tev_status run_top_resets(const top_reset (&resets)[N], u32 asic, u32 core, u32 port, u32 assert_reset) {
  u8 value = static_cast<u8>(assert_reset);
  return tev::each(resets, on_fail::stop, [&](top_reset r) { return r(asic, core, port, &value, 1, 0); });
}

// Read-modify-write of one entry under the or_all policy; a failed read writes nothing.
tev_status modify_entry(u32 asic, u16 reg_id, u32 entry, const field_value* fields, size_t n) {
  return tev::modify(asic, reg_id, {.entry = entry}, fields, n, on_fail::or_all);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Per-port and whole-vector resets

// On release the port's transmit settings follow, and only their statuses
// are reported.
tev_status tev_nif_kvrn_mac_hard_reset(u32 asic, u32 core, u32 port, u32 assert_reset) {
  if (port >= kKvrnPorts) return ERR_ASIC_SW_INVALID_PARAM;
  const tev_status resets = flip_port(asic, kHardResetOrder, port, assert_reset);
  if (assert_reset) return resets;
  return release_tx_settings(asic, core, port);
}
tev_status tev_nif_kvrn_mac_logic_reset(u32 asic, u32, u32 port, u32 assert_reset) {
  return port_reset(asic, kLogicResetOrder, port, assert_reset);
}
tev_status tev_nif_kvrn_rx_slave_reset(u32 asic, u32, u32 port, u32 assert_reset) {
  return port_reset(asic, kRxSlaveOrder, port, assert_reset);
}
tev_status tev_nif_kvrn_rx_logic_reset(u32 asic, u32, u32 port, u32 assert_reset) {
  return port_reset(asic, kRxLogicOrder, port, assert_reset);
}
tev_status tev_nif_kvrn_tx_slave_reset(u32 asic, u32, u32 port, u32 assert_reset) {
  return port_reset(asic, kTxSlaveOrder, port, assert_reset);
}
tev_status tev_nif_kvrn_tx_logic_reset(u32 asic, u32, u32 port, u32 assert_reset) {
  return port_reset(asic, kTxLogicOrder, port, assert_reset);
}

tev_status tev_nif_mac_pcs_logic_reset_all(u32 asic, u32, u32 assert_reset) {
  return write_vectors(asic, kAllLogicOrder, assert_reset ? kAllKvrnPorts : 0);
}
tev_status tev_nif_mac_pcs_slave_reset_all(u32 asic, u32, u32 assert_reset) {
  return write_vectors(asic, kAllSlaveOrder, assert_reset ? kAllKvrnPorts : 0);
}

// Not a read-modify-write: asserting holds this port alone and releases every
// other; releasing releases every port. A SerDes port of 12 to 31 has no bit
// in the 12-bit vectors and is refused by the access layer.
tev_status tev_nif_mac_pcs_tx_rx_reset(u32 asic, u32, u32 serdes_port, u32 assert_reset) {
  if (serdes_port >= kSerdesPorts) return ERR_ASIC_SW_INVALID_PARAM;
  return write_vectors(asic, kSerdesPortOrder, assert_reset ? 1u << serdes_port : 0u);
}

tev_status tev_nif_mac_tx_rx_XFI_reset(u32 asic, u32 core, u32 port) {
  if (tev_status st = tev_nif_mac_pcs_tx_rx_reset(asic, core, port, 0)) return st;
  if (tev_status st = tev_nif_kvrn_mac_rx_en(asic, core, port, 1)) return st;
  return tev_nif_kvrn_mac_tx_en(asic, core, port, 1);
}

// The MAC paths follow *enable and the port's receive and transmit resets are
// held while they are off; all three steps are made.
tev_status tev_nif_kvrn_mac_path_reset(u32 asic, u32 core, u32 port, const u32* enable) {
  if (!enable) return ERR_ASIC_SW_NULL_PARAM;
  const u32 held = *enable == 0 ? 1 : 0;
  tev_status st = tev_nif_kvrn_mac_tx_rx_enable(asic, core, static_cast<u16>(port), *enable);
  st |= tev::field_write(asic, fld::NifKvrnMacrx1portRegfile_RxRst, {.entry = port}, held);
  return st | tev::field_write(asic, fld::NifKvrnMactx1portRegfile_TxRst, {.entry = port}, held);
}

tev_status tev_nif_mac_kvrn_reset(u32 asic, u32 core, u32 port, u32 assert_reset) {
  return run_top_resets(kTopResets, asic, core, port, assert_reset);
}
tev_status tev_nif_mac_kvrn_logic_reset(u32 asic, u32 core, u32 port, u32 assert_reset) {
  return run_top_resets(kTopLogicResets, asic, core, port, assert_reset);
}

// ---------------------------------------------------------------------------
// Enables

tev_status tev_nif_kvrn_mac_rx_en(u32 asic, u32 core, u32 port, u32 enable) {
  const tev::at at{.entry = port};
  tev_status st = tev::field_write(asic, fld::NifKvrnMacrx1portRegfile_RxEn, at, enable);
  if (!enable) return st;
  st |= tev::field_writes(asic, at, kRxOnSettings, on_fail::or_all);
  return tev::traced(st, kvrn_mac_msgs, MSG_RX_SETTING_FAILED, port, asic, core);
}

tev_status tev_nif_kvrn_mac_tx_en(u32 asic, u32, u32 port, u32 enable) {
  const tev::at at{.entry = port};
  const tev_status st = tev::field_write(asic, fld::NifKvrnMactx1portRegfile_TxEn, at, enable);
  if (!enable) return st;
  return st | tev::field_writes(asic, at, kTxOnSettings, on_fail::or_all);
}

// The transmit side follows only a receive side that worked.
tev_status tev_nif_kvrn_mac_tx_rx_enable(u32 asic, u32 core, u32 port, u32 enable) {
  if (tev_status st = tev_nif_kvrn_mac_rx_en(asic, core, port, as_flag(enable))) return st;
  return tev_nif_kvrn_mac_tx_en(asic, core, port, as_flag(enable));
}

tev_status tev_nif_kvrn_mac_rx_en_all(u32 asic, u32 enable) {
  std::array<u32, kKvrnPorts> ports{};
  for (u32 p = 0; p < kKvrnPorts; ++p) ports[p] = p;
  return tev::each(ports, on_fail::or_all,
                   [&](u32 p) { return tev_nif_kvrn_mac_rx_en(asic, 0, p, as_flag(enable)); });
}

// ---------------------------------------------------------------------------
// MAC control and global control

// Each register in its own image, every access made: a register whose read
// failed is not written, the other still is; the OR of every status.
TEV_REPLACEABLE tev_status tev_nif_set_mac_control(u32 asic, u32, u32, u32 port,
                                                   const nif_mac_control_settings* s) {
  if (!s) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at{.entry = port};
  const field_value remap[] = {{fld::NifExtraMacControl_txFifoNumRemap, s->txFifoNumRemap}};
  const field_value fields[] = {{fld::NifMacControl_striderDeferMode, s->striderDeferMode},
                                {fld::NifMacControl_transmitEn, s->transmitEn},
                                {fld::NifMacControl_receiveEn, s->receiveEn}};
  bool extra_done = false;
  const auto extra = [&] {
    extra_done = true;
    return tev::modify(asic, reg::NifExtraMacControl, at, remap, on_fail::or_all);
  };
  // The access order is fixed: the MAC control is read, then the extra
  // register read, set and written, then the MAC control written; after a
  // failed MAC control read the extra register still goes through.
  const tev_status st =
      tev::modify(asic, reg::NifMacControl, at, on_fail::or_all,
                  [&](u32* mac) -> tev_status { return extra() | tev::fields_set(asic, fields, mac); });
  return extra_done ? st : st | extra();
}

// Both flags come from the image read; they are handed back only when the
// read worked. Only the record's flags are touched.
TEV_REPLACEABLE tev_status tev_nif_mac_get_global_control(u32 asic, u32, u32, nif_mac_global_control* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  nif_global_control_flags* f = &rec->flags;
  tev::image_of<reg::NifGlobalControl> img;
  if (tev_status st = tev::reg_read(asic, reg::NifGlobalControl, {}, img.w)) return st;
  u32 crc_check = 0;
  u32 limit = 0;
  const tev_status st = tev::field_get(asic, fld::NifGlobalControl_disableSupCrcChk, img.w, &crc_check);
  (void)tev::field_get(asic, fld::NifGlobalControl_macNumLimit, img.w, &limit);
  f->disableSupCrcChk = crc_check != 0;
  f->macNumLimit = limit != 0;
  return st;
}

// A flag that does not fit its field is reported with the write's status.
TEV_REPLACEABLE tev_status tev_nif_mac_set_global_control(u32 asic, u32, u32,
                                                          const nif_mac_global_control* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const nif_global_control_flags* f = &rec->flags;
  const field_value flags[] = {{fld::NifGlobalControl_disableSupCrcChk, f->disableSupCrcChk},
                               {fld::NifGlobalControl_macNumLimit, f->macNumLimit}};
  return modify_entry(asic, reg::NifGlobalControl, 0, flags, std::size(flags));
}

tev_status tev_nif_global_control_disableSupCrcChk(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::access(asic, fld::NifGlobalControl_disableSupCrcChk, {}, value, write);
}

// ---------------------------------------------------------------------------
// Without hardware work in this body; the read forms report 0 (the VN
// library has its own soft reset).

TEV_REPLACEABLE tev_status tev_nif_kvrn_soft_reset(u32, u32, u32, u32, u8* value, u32 write, u32) {
  if (!write && value) *value = 0;
  return ERR_ASIC_SW_OK;
}
TEV_REPLACEABLE tev_status tev_nif_global_control_txFifoRdThresholdEn(u32, u32, u32, u32* value, u32 write) {
  if (!write && value) *value = 0;
  return ERR_ASIC_SW_OK;
}
TEV_REPLACEABLE tev_status tev_nif_global_control_txFifoRdPrefill4En(u32, u32, u32, u32* value, u32 write) {
  if (!write && value) *value = 0;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

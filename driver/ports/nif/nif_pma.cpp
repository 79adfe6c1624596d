// NIF MAC control, PMA resets and PMA rates: transmit enable, frame size and
// gaps, port FIFO size, the PMA reset and rate writers, the global MAC-port
// reset mask and 12-MAC limit, and the whole-register readers of the register
// dumps. Every access is at core 0 with entry = port; the core shows in traces.
#include <iterator>

#include "nif_internal.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

#define NIF_PMA_MSGS(X)                                                     \
  X(MSG_TX_EN_FAILED, "transmitEnFailed for port %d asic %d core %d, ")     \
  X(MSG_TX_IPG_FAILED, "transmitIpgFailed for port %d asic %d core %d, ")   \
  X(MSG_TX_PMA_RST_FAILED, "txPmaRst Failed for port %d asic %d core %d, ") \
  X(MSG_RX_PMA_RST_FAILED, "rxPmaRst Failed for port %d asic %d core %d, ") \
  X(MSG_PMA_RATE_FAILED, "pmaRateFailed for port %d asic %d core %d, ")     \
  X(MSG_PMA_RATE_CODE_FAILED, "pmaRateFailed for port %d asic %d core %d eCode %d ")
VTLOG_MESSAGES(nif_pma_msgs, NIF_PMA_MSGS)

// One field write of a four-byte value at entry = port, traced when it fails.
tev_status traced_write(u32 asic, u32 core, const kel_field_ref& f, u32 port, u32 value, unsigned msg) {
  return tev::traced(tev::field_write(asic, f, {.entry = port}, value), nif_pma_msgs, msg, port, asic, core);
}

// ---------------------------------------------------------------------------
// PMA rates

// How a rate setter reports a failed write.
enum class rate_trace { none, plain, with_status };
struct pma_rate {
  u32 code;
  rate_trace trace;
};
// The setters by lane encoding; two share code 0 and two share code 3.
enum rate_setter : u8 {
  OSMII,
  SMII,
  SGMII,
  QSGMII,
  USGMII,
  OSGMII,
  XFI,
  XLAUI,
  CAUI,
  DXI2,
  DXI4,
  SXI2,
  SXI4,
  R25G,
  XLAUI_2_40G,
  R20G,
  XLAUI_2_50G
};
constexpr pma_rate kRates[] = {
    {0, rate_trace::plain},        // OSMII
    {0, rate_trace::plain},        // SMII
    {1, rate_trace::plain},        // SGMII
    {2, rate_trace::with_status},  // QSGMII
    {3, rate_trace::plain},        // USGMII
    {3, rate_trace::none},         // OSGMII
    {4, rate_trace::with_status},  // XFI
    {5, rate_trace::plain},        // XLAUI
    {6, rate_trace::plain},        // CAUI
    {7, rate_trace::plain},        // DXI2
    {8, rate_trace::plain},        // DXI4
    {9, rate_trace::plain},        // SXI2
    {10, rate_trace::plain},       // SXI4
    {11, rate_trace::plain},       // 25G
    {12, rate_trace::plain},       // XLAUI over two lanes at 40G
    {13, rate_trace::plain},       // 20G
    {14, rate_trace::plain},       // XLAUI over two lanes at 50G
};
static_assert(std::size(kRates) == XLAUI_2_50G + 1);

tev_status set_rate(u32 asic, u32 core, u32 pma_port, rate_setter setter) {
  const pma_rate& r = kRates[setter];
  const tev_status st = tev::field_write(asic, fld::NifPmaControl_pmaRate, {.entry = pma_port}, r.code);
  if (st == ERR_ASIC_SW_OK) return st;
  if (r.trace == rate_trace::plain) tev::trace_error(nif_pma_msgs, MSG_PMA_RATE_FAILED, pma_port, asic, core);
  if (r.trace == rate_trace::with_status)
    tev::trace_error(nif_pma_msgs, MSG_PMA_RATE_CODE_FAILED, pma_port, asic, core, st);
  return st;
}

// ---------------------------------------------------------------------------
// Read-modify-writes of one entry: a failed read writes nothing; the write is
// made after a failed field set.

tev_status modify_entry(u32 asic, u16 reg_id, u32 port, std::initializer_list<tev::field_value> fields) {
  return tev::modify(asic, reg_id, {.entry = port}, std::data(fields), fields.size(), tev::on_fail::or_all);
}

tev_status set_ipg(u32 asic, u32 mac_port) {
  return modify_entry(asic, reg::NifMacControl, mac_port,
                      {{fld::NifMacControl_transmitIpg, 12},
                       {fld::NifMacControl_receiveIpg2, 4},
                       {fld::NifMacControl_receiveIpg1, 8}});
}

// The reset writers of the PMA entry; the XFI hard reset keeps the scrambler.
tev_status pma_reset_with_scrambler(u32 asic, u32 pma_port, u32 value) {
  return modify_entry(asic, reg::NifPmaControl, pma_port,
                      {{fld::NifPmaControl_ignoreSerdesLos, 1},
                       {fld::NifPmaControl_enableScr, 1},
                       {fld::NifPmaControl_txPmaRst, value},
                       {fld::NifPmaControl_rxPmaRst, value}});
}

// ---------------------------------------------------------------------------
// Whole-register readers: words handed back only after a read that worked.

tev_status read_words(u32 asic, u16 reg_id, u32 entry, u32* out, u32 words) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::entry_image img(reg_id);
  if (tev_status st = tev::reg_read(asic, reg_id, {.entry = entry}, img.w)) return st;
  for (u32 i = 0; i < words; ++i) out[i] = img.w[i];
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// MAC control

tev_status tev_nif_mac_tx_en(u32 asic, u32 core, u32, u32 mac_port, u32 enable) {
  return traced_write(asic, core, fld::NifMacControl_transmitEn, mac_port, enable, MSG_TX_EN_FAILED);
}

// Receive first, then transmit; both are switched whatever the first returned.
tev_status tev_nif_mac_path_reset(u32 asic, u32 core, u32 tla, u32 mac_port, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const u16 port = static_cast<u16>(mac_port);
  const tev_status rx = tev_nif_mac_rx_en(asic, core, tla, port, *value);
  return rx | tev_nif_mac_tx_en(asic, core, tla, port, *value);
}

tev_status tev_nif_mac_set_max_mtu(u32 asic, u32, u32 mac_port, u32 mtu) {
  return tev::field_write(asic, fld::NifMacControl_maxMtu, {.entry = mac_port}, mtu);
}

tev_status tev_nif_set_transmit_ipg(u32 asic, u32 core, u32, u32 mac_port, u32 ipg) {
  return traced_write(asic, core, fld::NifMacControl_transmitIpg, mac_port, ipg, MSG_TX_IPG_FAILED);
}

// XFI and SGMII ports take the same gaps.
tev_status tev_nif_mac_control_port_set_IPG_XFI(u32 asic, u32, u32 mac_port) {
  return set_ipg(asic, mac_port);
}
tev_status tev_nif_mac_control_port_set_IPG_SGMII(u32 asic, u32, u32 mac_port) {
  return set_ipg(asic, mac_port);
}

tev_status tev_nif_mac_set_epf_nif_port_fifo_depth_size(u32 asic, u32, u32, u32 port, u32 size) {
  return tev::field_write(asic, fld::EpfNifPortFifoDepth_size, {.entry = port}, size);
}

// Preamble select 1, CRC overwrite 0, write threshold 8 of the port's KVRN
// MAC; the first failure ends the reset.
tev_status tev_nif_mac_threshold_reset(u32 asic, u32 core, u32 mac_port) {
  u32 preamble = 1;
  if (tev_status st = tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(asic, core, mac_port, &preamble, 1, 0))
    return st;
  u8 crc_overwrite = 0;
  if (tev_status st = tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(asic, core, mac_port, &crc_overwrite, 1))
    return st;
  u32 threshold = 8;
  return tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(asic, core, mac_port, &threshold, 1, 0);
}

// ---------------------------------------------------------------------------
// PMA resets and rates

tev_status tev_nif_pma_control_tx_reset(u32 asic, u32 core, u32, u32 pma_port, u32 value) {
  return traced_write(asic, core, fld::NifPmaControl_txPmaRst, pma_port, value, MSG_TX_PMA_RST_FAILED);
}
tev_status tev_nif_pma_control_rx_reset(u32 asic, u32 core, u32, u32 pma_port, u32 value) {
  return traced_write(asic, core, fld::NifPmaControl_rxPmaRst, pma_port, value, MSG_RX_PMA_RST_FAILED);
}

// The rate changes only under both resets: transmit held first and released
// last. Every step is made; the OR of the five.
tev_status tev_nif_set_pma_control_XFI(u32 asic, u32 core, u32, u32 pma_port) {
  tev_status st = tev_nif_pma_control_tx_reset(asic, core, 0, pma_port, 1);
  st |= tev_nif_pma_control_rx_reset(asic, core, 0, pma_port, 1);
  st |= tev::field_write(asic, fld::NifPmaControl_pmaRate, {.entry = pma_port}, kRates[XFI].code);
  st |= tev_nif_pma_control_rx_reset(asic, core, 0, pma_port, 0);
  return st | tev_nif_pma_control_tx_reset(asic, core, 0, pma_port, 0);
}

tev_status tev_nif_pma_control_reset(u32 asic, u32, u32, u32 pma_port, u32 value) {
  return pma_reset_with_scrambler(asic, pma_port, value);
}
tev_status tev_nif_mac_hard_reset_OSGMII(u32 asic, u32, u32 pma_port, u32 value) {
  return pma_reset_with_scrambler(asic, pma_port, value);
}
tev_status tev_nif_mac_hard_reset_XFI(u32 asic, u32, u32 pma_port, u32 value) {
  return modify_entry(asic, reg::NifPmaControl, pma_port,
                      {{fld::NifPmaControl_ignoreSerdesLos, 1},
                       {fld::NifPmaControl_txPmaRst, value},
                       {fld::NifPmaControl_rxPmaRst, value}});
}

#define NIF_PMA_RATE_SETTER(name, setter) \
  tev_status name(u32 asic, u32 core, u32, u32 pma_port) { return set_rate(asic, core, pma_port, setter); }
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_OSMII, OSMII)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_SMII, SMII)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_SGMII, SGMII)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_QSGMII, QSGMII)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_USGMII, USGMII)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_OSGMII, OSGMII)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_XFI, XFI)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_CAUI, CAUI)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_DXI2, DXI2)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_DXI4, DXI4)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_SXI2, SXI2)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_SXI4, SXI4)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_25G, R25G)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_XLAUI_2_40G, XLAUI_2_40G)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_20G, R20G)
NIF_PMA_RATE_SETTER(tev_nif_set_pma_rate_XLAUI_2_50G, XLAUI_2_50G)
#undef NIF_PMA_RATE_SETTER
// The KVRN MACs' library also sets the port's top-file mode.
TEV_REPLACEABLE tev_status tev_nif_set_pma_rate_XLAUI(u32 asic, u32 core, u32, u32 pma_port) {
  return set_rate(asic, core, pma_port, XLAUI);
}

// ---------------------------------------------------------------------------
// Global reset mask and limit

// The register is read first in both forms; any failure is reported as 2 and
// the read form hands the mask back only when everything worked.
tev_status tev_nif_port_reset_control(u32 asic, u32, u32, u32, u32 mask[2], u32 write) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  u64 resets = write ? u64{mask[1]} << 32 | mask[0] : 0;
  if (tev_status st = tev::read_first(asic, fld::NifPortResetControl_portReset, {}, &resets, write,
                                      tev::on_fail::stop, tev::any_failure_is_2))
    return st;
  if (write) return ERR_ASIC_SW_OK;
  mask[0] = static_cast<u32>(resets);
  mask[1] = static_cast<u32>(resets >> 32);
  return ERR_ASIC_SW_OK;
}

TEV_REPLACEABLE tev_status tev_nif_global_control_macNum12Limit(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::access(asic, fld::NifGlobalControl_macNumLimit, {}, value, write);
}

// ---------------------------------------------------------------------------
// Whole-register readers

tev_status tev_nif_get_global_control(u32 asic, u32, u32, u32, u32 out[2]) {
  return read_words(asic, reg::NifGlobalControl, 0, out, 2);
}
tev_status tev_nif_get_mac_control(u32 asic, u32, u32, u32 mac_port, u32 out[2]) {
  return read_words(asic, reg::NifMacControl, mac_port, out, 2);
}
tev_status tev_nif_get_mac_status(u32 asic, u32, u32, u32 mac_port, u32* out) {
  return read_words(asic, reg::NifMacStatus, mac_port, out, 1);
}
tev_status tev_nif_get_pma_control(u32 asic, u32, u32, u32 pma_port, u32* out) {
  return read_words(asic, reg::NifPmaControl, pma_port, out, 1);
}

// The read form hands back the word read, 0 when the read failed.
tev_status tev_nif_scratch_reg_access(u32 asic, u32, u32, u32, u32, u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  if (write) return tev::reg_write(asic, reg::NifScratch, {}, value);
  tev::image_of<reg::NifScratch> img;
  const tev_status st = tev::reg_read(asic, reg::NifScratch, {}, img.w);
  *value = img.w[0];
  return st;
}

// ---------------------------------------------------------------------------
}  // extern "C"

// Stack-link MAC (SLI): the twelve PMA ports of the stack SerDes lanes and the
// stack MAC ports behind them; PMA resets and rates, the KVRN MAC/PCS register
// files, MAC enables and link-fault status, the packet-buffer credits of the
// SLI ports, receive weights, port and context maps and switch-link groups.
//
// Every access is at core 0, TLA 0, instance 0; a per-port register takes the
// port as its entry. The core argument is accepted and not used. The KVRN
// register files and SliSwitchlinkControl belong to the VN database: on VK the
// access layer refuses their accesses with ERR_ASIC_SW_REG_INVALID.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

using tev::on_fail;

#define SLI_MSGS(X)                                                                                       \
  X(MSG_SDK, "SDK:")                                                                                      \
  X(MSG_GE_MODE_FAILED, "tev_nif_kvrn_top_port_ge_modeFailed for asic_num %d core %d, port %d, value %d") \
  X(MSG_CPE_STATUS, "SLI CPE STATUS 0x%x, ASIC %d, core %d, Port %d \n")                                  \
  X(MSG_CPE_STATUS_64, "SLI CPE STATUS 0x%llx, ASIC %d, core %d, Port %d \n")                             \
  X(MSG_CPE_NULL, "sli_check_kvrn_cpe_status: NULL ptr")                                                  \
  X(MSG_LOCAL_FAULT_FAILED, "Failed to get SLI cpe status for asic %d core %d, mac_port %d")              \
  X(MSG_PCS_RX1_READ, "READ SliKvrnPcsrx1portRegfile asic %d, core %d, port %d")                          \
  X(MSG_PCS_RX1_WORD, "offset %d; 0x%x")
VTLOG_MESSAGES(sli_msgs, SLI_MSGS)

constexpr u32 kSliPorts = 12;  // SLI PMA ports, one per stack SerDes lane
constexpr u32 kAllSliPorts = (1u << kSliPorts) - 1;

// Field writes of one entry made one after another; the OR of all.
template <size_t N>
tev_status writes(u32 asic, u32 entry, const tev::field_value (&fields)[N]) {
  return tev::field_writes(asic, {.entry = entry}, fields, on_fail::or_all);
}

// ---------------------------------------------------------------------------
// PMA rates

constexpr u32 kPmaRate10G = 4;
constexpr u32 kPmaRate60G = 12;   // two lanes
constexpr u32 kPmaRate120G = 19;  // four lanes

// The multi-lane rates also turn disparity checks on and both loopbacks off.
tev_status set_multilane_rate(u32 asic, u32 port, u32 rate) {
  const tev::field_value pma[] = {{fld::SliPmaControl_pmaRate, rate},
                                  {fld::SliPmaControl_dispDisable, 0},
                                  {fld::SliPmaControl_pcsNearEndLoopback, 0},
                                  {fld::SliPmaControl_pmaFarEndLoopback, 0}};
  return writes(asic, port, pma);
}

// ---------------------------------------------------------------------------
// KVRN top register file: twelve-bit per-port reset fields.

tev_status all_ports_resets(u32 asic, const kel_field_ref (&fields)[4], u32 flag) {
  const u32 v = flag ? kAllSliPorts : 0;
  const tev::field_value resets[] = {{fields[0], v}, {fields[1], v}, {fields[2], v}, {fields[3], v}};
  return writes(asic, 0, resets);
}

// Sets or clears the port's bit of two per-port fields, in order. A port past
// the twelve is a caller's broken assumption.
tev_status port_bits(u32 asic, u32 asic_port, const kel_field_ref& first, const kel_field_ref& second,
                     u32 flag) {
  TEV_CHECK(asic_port < 12, sli_msgs, MSG_SDK);
  return tev::switch_bits(asic, first, {}, tev::bit(asic_port), flag != 0) |
         tev::switch_bits(asic, second, {}, tev::bit(asic_port), flag != 0);
}

#define KVRN_TOP(name) fld::SliKvrnKvrntopRegfile_##name
constexpr kel_field_ref kGeMode[kSliPorts] = {
    KVRN_TOP(port00_geMode), KVRN_TOP(port01_geMode), KVRN_TOP(port02_geMode), KVRN_TOP(port03_geMode),
    KVRN_TOP(port04_geMode), KVRN_TOP(port05_geMode), KVRN_TOP(port06_geMode), KVRN_TOP(port07_geMode),
    KVRN_TOP(port08_geMode), KVRN_TOP(port09_geMode), KVRN_TOP(port10_geMode), KVRN_TOP(port11_geMode)};
constexpr kel_field_ref kLogicResets[] = {KVRN_TOP(rxPcsLogicRst), KVRN_TOP(rxMacLogicRst),
                                          KVRN_TOP(txMacLogicRst), KVRN_TOP(txPcsLogicRst)};
constexpr kel_field_ref kSlaveResets[] = {KVRN_TOP(rxPcsSlaveRst), KVRN_TOP(rxMacSlaveRst),
                                          KVRN_TOP(txMacSlaveRst), KVRN_TOP(txPcsSlaveRst)};
#undef KVRN_TOP

constexpr u32 kAlignmentMarkerFreq = 16384;
constexpr u32 kRxCrcSel = 2;
constexpr u32 kPremSel = 1;
constexpr u32 kTxTuaWriteThreshold = 8;
constexpr u32 kMaxMtu = 16384;
constexpr u32 kPchTxExtType = 2;

// ---------------------------------------------------------------------------
// Link-fault status: two bits per MAC port, 1 = local fault.

constexpr u32 kLocalFault = 1;

// ---------------------------------------------------------------------------
// Packet-buffer credits by stack-link speed code.

struct speed_row {
  u32 speed;
  u32 credits;
  u32 data_limit;
};
constexpr u32 kSpeed60G = 18;   // two lanes
constexpr u32 kSpeed120G = 19;  // four lanes
constexpr speed_row kSpeeds[] = {{kSpeed60G, 24, 8}, {kSpeed120G, 32, 64}};
constexpr speed_row kOtherSpeed{0, 12, 8};  // the 10G link and every other code
const speed_row& speed_of(u32 speed) {
  for (const speed_row& r : kSpeeds)
    if (r.speed == speed) return r;
  return kOtherSpeed;
}
constexpr u32 kDefaultCredits = 16;

// A write only when the field does not already hold the credits.
tev_status set_credits(u32 asic, u32 port, u32 credits) {
  return tev::modify(asic, fld::PbcSliCreditCount_creditCount, {.entry = port},
                     [&](u64 now) -> std::optional<u64> {
                       if (now == credits) return std::nullopt;
                       return credits;
                     });
}

// ---------------------------------------------------------------------------
// Receive CRC weights: six one-byte slices per register, slice s in bits 8s to 8s + 7.

constexpr u32 kSlicesPerRegister = 6;
constexpr u32 kSliceBits = 8;
constexpr u32 kMaxSliceWeight = 0xFF;

// Byte slice of every entry. A weight wider than its byte would spill into the
// neighbouring slices and a slice past the six would reach past the field:
// both are refused before any access. An entry whose read failed is not written.
tev_status set_slice_weight(u32 asic, const kel_field_ref& f, u32 weight, u32 slice) {
  if (weight > kMaxSliceWeight || slice >= kSlicesPerRegister) return ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH;
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, f.reg, &entries)) return st;
  const u32 shift = kSliceBits * slice;
  const u64 mask = u64{kMaxSliceWeight} << shift;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 e = 0; e < entries; ++e)
    st |= tev::modify(asic, f, {.entry = e},
                      [&](u64 slices) { return (slices & ~mask) | (u64{weight} << shift); });
  return st;
}

// Receive maps: sub-port in the low four bits, MAC port above them.
constexpr u32 kSubPortBits = 4;
constexpr u32 kSubPortMask = (1u << kSubPortBits) - 1;

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Global set-up, PMA resets and rates

// The SLI drives the stack SerDes.
tev_status tev_sli_sifcontrol_enable(u32 asic) {
  return tev::field_write(asic, fld::SifControl_selSliToSerdes, {}, 1);
}

tev_status tev_sli_mac_global_control(u32 asic) {
  return tev::field_write(asic, fld::SliGlobalControl_macNumLimit, {}, 1);
}

tev_status tev_sli_mac_tx_reset(u32 asic, u32, u32 port, u32 value) {
  return tev::field_write(asic, fld::SliPmaControl_txPmaRst, {.entry = port}, value);
}
tev_status tev_sli_mac_rx_reset(u32 asic, u32, u32 port, u32 value) {
  return tev::field_write(asic, fld::SliPmaControl_rxPmaRst, {.entry = port}, value);
}
// Callers hand the port over as a 16-bit number.
tev_status tev_sli_pma_reset_ctrl(u32 asic, u32 core, u32 port, u32 value) {
  const u32 p = port & 0xFFFF;
  return tev_sli_mac_tx_reset(asic, core, p, value) | tev_sli_mac_rx_reset(asic, core, p, value);
}

tev_status tev_sli_set_pma_rate(u32 asic, u32, u32 port) {
  return tev::field_write(asic, fld::SliPmaControl_pmaRate, {.entry = port}, kPmaRate10G);
}
tev_status tev_sli_set_pma_rate_60G_2(u32 asic, u32, u32 port) {
  return set_multilane_rate(asic, port, kPmaRate60G);
}
tev_status tev_sli_set_pma_rate_120G_4(u32 asic, u32, u32 port) {
  return set_multilane_rate(asic, port, kPmaRate120G);
}

// ---------------------------------------------------------------------------
// KVRN MAC/PCS register files

// A pulse, with no wait between its writes.
tev_status tev_sli_kvrn_mac_soft_reset(u32 asic) {
  const tev::field_value pulse[] = {{fld::SliKvrnSoftReset_kvrnSoftRst, 1},
                                    {fld::SliKvrnSoftReset_kvrnSoftRst, 0}};
  return writes(asic, 0, pulse);
}

tev_status tev_sli_mac_pcs_logic_reset_all(u32 asic, u32, u32 flag) {
  return all_ports_resets(asic, kLogicResets, flag);
}
tev_status tev_sli_mac_pcs_slave_reset_all(u32 asic, u32, u32 flag) {
  return all_ports_resets(asic, kSlaveResets, flag);
}

tev_status tev_sli_kvrn_rx_slave_reset(u32 asic, u32, u32 port, u32 flag) {
  return port_bits(asic, port, fld::SliKvrnKvrntopRegfile_rxPcsSlaveRst,
                   fld::SliKvrnKvrntopRegfile_rxMacSlaveRst, flag);
}
tev_status tev_sli_kvrn_rx_logic_reset(u32 asic, u32, u32 port, u32 flag) {
  return port_bits(asic, port, fld::SliKvrnKvrntopRegfile_rxPcsLogicRst,
                   fld::SliKvrnKvrntopRegfile_rxMacLogicRst, flag);
}
tev_status tev_sli_kvrn_tx_slave_reset(u32 asic, u32, u32 port, u32 flag) {
  return port_bits(asic, port, fld::SliKvrnKvrntopRegfile_txMacSlaveRst,
                   fld::SliKvrnKvrntopRegfile_txPcsSlaveRst, flag);
}
tev_status tev_sli_kvrn_tx_logic_reset(u32 asic, u32, u32 port, u32 flag) {
  return port_bits(asic, port, fld::SliKvrnKvrntopRegfile_txMacLogicRst,
                   fld::SliKvrnKvrntopRegfile_txPcsLogicRst, flag);
}

tev_status tev_sli_kvrn_pcs_rx_tx_multiport_set(u32 asic) {
  const tev::field_value markers[] = {
      {fld::SliKvrnPcsrxMultiportRegfile_amFreq_1108, kAlignmentMarkerFreq},
      {fld::SliKvrnPcsrxMultiportRegfile_amFreq_74, kAlignmentMarkerFreq},
      {fld::SliKvrnPcsrxMultiportRegfile_amFreq_30, kAlignmentMarkerFreq},
      {fld::SliKvrnPcstxMultiportRegfile_amFreqTag0, kAlignmentMarkerFreq},
      {fld::SliKvrnPcstxMultiportRegfile_amFreqTag1, kAlignmentMarkerFreq},
      {fld::SliKvrnPcstxMultiportRegfile_amFreqTag2, kAlignmentMarkerFreq},
  };
  return writes(asic, 0, markers);
}

// A port past the twelve is ignored: nothing is written and the result is 0.
tev_status tev_sli_kvrn_top_port_ge_mode(u32 asic, u32 core, u32 port, u32 value) {
  if (port >= kSliPorts) return ERR_ASIC_SW_OK;
  return tev::traced(tev::field_write(asic, kGeMode[port], {}, value), sli_msgs, MSG_GE_MODE_FAILED, asic,
                     core, port, value);
}

// Enabling also selects the CRC and preamble handling; disabling touches nothing else.
tev_status tev_sli_kvrn_mac_rx_en(u32 asic, u32, u32 port, u32 flag) {
  const tev::field_value enable[] = {{fld::SliKvrnMacrx1portRegfile_RxEn, 1},
                                     {fld::SliKvrnMacrx1portRegfile_RxCrcSel, kRxCrcSel},
                                     {fld::SliKvrnMacrx1portRegfile_RxPremSel, kPremSel}};
  if (!flag) return tev::field_write(asic, fld::SliKvrnMacrx1portRegfile_RxEn, {.entry = port}, 0);
  return writes(asic, port, enable);
}

tev_status tev_sli_kvrn_mac_tx_en(u32 asic, u32, u32 port, u32 flag) {
  const tev::field_value enable[] = {{fld::SliKvrnMactx1portRegfile_TxEn, 1},
                                     {fld::SliKvrnMactx1portRegfile_TxPremSel, kPremSel},
                                     {fld::SliKvrnMactx1portRegfile_TxCrcOvrWr, 0},
                                     {fld::SliKvrnMactx1portRegfile_TxTuaWrThres, kTxTuaWriteThreshold}};
  if (!flag) return tev::field_write(asic, fld::SliKvrnMactx1portRegfile_TxEn, {.entry = port}, 0);
  return writes(asic, port, enable);
}

tev_status tev_sli_kvrn_mac_rx_en_all(u32 asic, u32 flag) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 port = 0; port < kSliPorts; ++port) st |= tev_sli_kvrn_mac_rx_en(asic, 0, port, flag != 0);
  return st;
}
tev_status tev_sli_kvrn_mac_tx_en_all(u32 asic, u32 flag) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 port = 0; port < kSliPorts; ++port) st |= tev_sli_kvrn_mac_tx_en(asic, 0, port, flag != 0);
  return st;
}

tev_status tev_sli_set_tx_rx_ipg(u32 asic, u32, u32 port) {
  const tev::field_value ipg[] = {{fld::SliMacControl_transmitIpg, 0},
                                  {fld::SliKvrnMacrx1portRegfile_RxIpgCnt, 1}};
  return writes(asic, port, ipg);
}

// Sets the port's data enables; nothing here clears them.
tev_status tev_sli_switchlink_control_tx_rx_en(u32 asic, u32, u32 port) {
  return port_bits(asic, port, fld::SliSwitchlinkControl_txDataEn, fld::SliSwitchlinkControl_rxDataEn, 1);
}

// ---------------------------------------------------------------------------
// MAC enables and link-fault status

// Disabling leaves the MTU as it was.
tev_status tev_sli_mac_control_en(u32 asic, u32, u32 mac_port, u32 flag) {
  const u32 on = flag != 0;
  tev_status st = tev::field_write(asic, fld::SliMacControl_stubModeEn, {.entry = mac_port}, on);
  if (on) st |= tev::field_write(asic, fld::SliMacControl_maxMtu, {.entry = mac_port}, kMaxMtu);
  const tev::field_value rest[] = {
      {fld::SliMacControl_transmitIpg, 0},    {fld::SliMacControl_transmitEn, on},
      {fld::SliMacControl_receiveEn, on},     {fld::SliMacControl_portPauseSignalToIsmEn, on},
      {fld::SliExtraMacControl_pchEn, on},    {fld::SliExtraMacControl_pchTxExtType, kPchTxExtType},
      {fld::SliExtraMacControl_newPchStd, 0},
  };
  return st | writes(asic, mac_port, rest);
}

// The low 32 bits of the status: ports 0 to 15.
tev_status tev_sli_check_kvrn_cpe_status(u32 asic, u32 core, u32 port, u32* status) {
  if (!status) return ERR_ASIC_SW_NULL_PARAM;
  const tev_status st = tev::field_read(asic, fld::SliKvrnCpeStatus_linkFaultStatus, {}, status);
  if (!st) tev::trace_debug(sli_msgs, MSG_CPE_STATUS, *status, asic, core, port);
  return st;
}

// The whole status, low word first.
tev_status tev_sli_check_kvrn_cpe_status_VK(u32 asic, u32 core, u32 port, u32 out[2]) {
  if (!out) {
    tev::trace_error(sli_msgs, MSG_CPE_NULL);
    return ERR_ASIC_SW_NULL_PARAM;
  }
  u64 status = 0;
  const tev_status st = tev::field_read(asic, fld::SliKvrnCpeStatus_linkFaultStatus, {}, &status);
  if (st) return st;
  out[0] = static_cast<u32>(status);
  out[1] = static_cast<u32>(status >> 32);
  tev::trace_debug(sli_msgs, MSG_CPE_STATUS_64, static_cast<unsigned long long>(status), asic, core, port);
  return st;
}

// Whether the MAC port's two status bits say local fault. The whole status is
// read, so that every MAC port (up to 23) can report one.
tev_status tev_sli_check_port_local_fault(u32 asic, u32 core, u32 mac_port, u8* fault) {
  if (!fault) return ERR_ASIC_SW_NULL_PARAM;
  *fault = 0;
  u32 words[2] = {};
  if (tev_status st = tev_sli_check_kvrn_cpe_status_VK(asic, core, mac_port, words))
    return tev::traced(st, sli_msgs, MSG_LOCAL_FAULT_FAILED, asic, core, mac_port);
  const u64 status = u64{words[1]} << 32 | words[0];
  const u64 shift = 2 * u64{mac_port};
  *fault = shift < 64 && ((status >> shift) & 3) == kLocalFault;
  return ERR_ASIC_SW_OK;
}

// A dump of the port's PCS receive register file, word by word, to the notice
// trace; the words are traced only when the read worked. The register file
// (8 KB) is read into a heap image, not onto the caller's thread stack.
tev_status tev_sli_check_sli_kvrn_pcs_rx1_portregfile(u32 asic, u32 core, u32 port) {
  tev::entry_image img(reg::SliKvrnPcsrx1portRegfile);
  if (tev_status st = img.status()) return st;
  const tev_status st = tev::reg_read(asic, reg::SliKvrnPcsrx1portRegfile, {.entry = port}, img.w);
  tev::trace_notice(sli_msgs, MSG_PCS_RX1_READ, asic, core, port);
  if (st) return st;
  const u32 words = asic_reg_get_size(asic, reg::SliKvrnPcsrx1portRegfile) / 4;
  for (u32 w = 0; w < words && w < img.words(); ++w)
    tev::trace_notice(sli_msgs, MSG_PCS_RX1_WORD, 4 * w, img.w[w]);
  return st;
}

// ---------------------------------------------------------------------------
// Credits and weights

tev_status tev_sli_set_pbc_sli_credit_count(u32 asic, u32, u32 port) {
  return set_credits(asic, port, kDefaultCredits);
}

tev_status tev_sli_set_pbc_sli_credit_count_per_port(u32 asic, u32, u32 port, u32 speed) {
  return set_credits(asic, port, speed_of(speed).credits);
}

// Every SLI port at once.
tev_status tev_sli_set_speed(u32 asic, u32, u32 speed) {
  const speed_row& r = speed_of(speed);
  return tev::field_write(asic, fld::PbcSliCreditCount_creditCount, tev::kEveryEntry, r.credits) |
         tev::field_write(asic, fld::PbcIdsDataCntxtThresh_dataLimit, tev::kEveryEntry, r.data_limit);
}

tev_status tev_sli_set_mac_rx_wrr_weight(u32 asic, u32, u32 mac_port, u32 weight) {
  return tev::field_write(asic, fld::SliMacControl_rxWrrWeight, {.entry = mac_port}, weight);
}

tev_status tev_sli_set_mac_buf_ctrl4_crc_wrr_weight(u32 asic, u32, u32 weight, u32 slice) {
  return set_slice_weight(asic, fld::SliExtraMacBufSliceContorl4_RxCrcWrrWeight, weight, slice);
}
// Slices 6 to 11, numbered 0 to 5 here.
tev_status tev_sli_set_mac_buf_ctrl5_crc_wrr_weight(u32 asic, u32, u32 weight, u32 slice) {
  return set_slice_weight(asic, fld::SliExtraMacBufSliceContorl5_RxCrcWrrWeight, weight, slice);
}

// ---------------------------------------------------------------------------
// Port and context maps

tev_status tev_sli_set_tx_portmap(u32 asic, u32, u32 entry, u32 tx_port, u32 fifo, u32 context_entry) {
  const tev::field_value map[] = {{fld::SliTxPortMap_portToTxFifoMap, fifo},
                                  {fld::SliTxPortMap_txPortMap, tx_port}};
  if (tev_status st = tev::write_from_zero(asic, reg::SliTxPortMap, {.entry = entry}, map, on_fail::stop))
    return st;
  return tev::field_write(asic, fld::SliTxContextMap_txContextMap, {.entry = context_entry}, fifo);
}

tev_status tev_sli_set_rx_portmap(u32 asic, u32, u32 rx_port, u32 sub_port, u32 mac_port, u32 context) {
  const u32 index = (sub_port & kSubPortMask) | (mac_port << kSubPortBits);
  const tev::field_value map[] = {{fld::SliRxPortMap_rxPort, rx_port},
                                  {fld::SliRxPortMap_rxContextId, context},
                                  {fld::SliRxPortMap_squelchEn, 0}};
  if (tev_status st = tev::write_from_zero(asic, reg::SliRxPortMap, {.entry = index}, map, on_fail::stop))
    return st;
  const tev::field_value stat[] = {{fld::SliRxTxStatMap_macNumSubPort, mac_port}};
  return tev::write_from_zero(asic, reg::SliRxTxStatMap, {.entry = index}, stat, on_fail::stop);
}

// ---------------------------------------------------------------------------
// Switch-link groups

tev_status tev_sli_get_sligroupen(u32 asic, u32, u32* en) {
  if (!en) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::SliSwitchlinkControl2_switchlinkGroupEn, {}, en);
}

tev_status tev_sli_set_sligroupen(u32 asic, u32, u32 flag) {
  return tev::field_write(asic, fld::SliSwitchlinkControl2_switchlinkGroupEn, {}, u32{flag != 0});
}

tev_status tev_sli_get_sligroupofswitchlinks_num_entries(u32 asic, u32, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  return asic_get_reg_num_entries(asic, reg::SliGroupOfSwitchlinksControl, count);
}

// Gives the group's fields through whichever pointers are not null.
tev_status tev_sli_get_sligroupofswitchlinks_control(u32 asic, u32, u32 group, u32* config, u32* frame_size,
                                                     u32* bit_count) {
  u32 img[regwords::SliGroupOfSwitchlinksControl] = {};
  if (tev_status st = tev::reg_read(asic, reg::SliGroupOfSwitchlinksControl, {.entry = group}, img))
    return st;
  tev_status st = ERR_ASIC_SW_OK;
  if (config)
    st |= tev::field_get(asic, fld::SliGroupOfSwitchlinksControl_switchlinkGroupConfig, img, config);
  if (frame_size) st |= tev::field_get(asic, fld::SliGroupOfSwitchlinksControl_txFrameSize, img, frame_size);
  if (bit_count)
    st |= tev::field_read(asic, fld::SliGroupOfSwitchlinksControlExtra_txBitCountValue, {.entry = group},
                          bit_count);
  return st;
}

// Adds the link to the group and sets the group's frame size and bit count. A
// value wider than its field keeps the field as it was; the rest is written.
tev_status tev_sli_set_sligroupofswitchlinks_control(u32 asic, u32, u32 group, u32 link, u32 frame_size,
                                                     u32 bit_count) {
  const kel_field_ref links = fld::SliGroupOfSwitchlinksControl_switchlinkGroupConfig;
  return tev::modify(asic, links.reg, {.entry = group}, on_fail::or_all, [&](u32* img) -> tev_status {
    u64 config = 0;
    tev_status st = tev::field_get(asic, links, img, &config);
    if (!st) st |= tev::field_set(asic, links, config | tev::bit(link), img);
    // The bit count is in the extra register, written between the read and the
    // write of the group's entry.
    st |= tev::field_write(asic, fld::SliGroupOfSwitchlinksControlExtra_txBitCountValue, {.entry = group},
                           bit_count);
    return st | tev::field_set(asic, fld::SliGroupOfSwitchlinksControl_txFrameSize, frame_size, img);
  });
}

tev_status tev_sli_set_sligroupofswitchlinks_en(u32 asic, u32, u32 group, u32 link, u32 flag) {
  return tev::switch_bits(asic, fld::SliGroupOfSwitchlinksControl_switchlinkGroupConfig, {.entry = group},
                          tev::bit(link), flag != 0);
}

// Every SLG MAC lane held in reset, then the switch-link groups off.
tev_status tev_sli_disable_sliswitchlinkcontrol(u32 asic) {
  return tev_slg_mac_txrx_reset(asic, 0, 1, 1) |
         tev::reg_write(asic, reg::SliSwitchlinkControl2, {}, tev::zero_image.w);
}

}  // extern "C"

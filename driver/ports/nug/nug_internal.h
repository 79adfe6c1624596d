// What the network-port lane engine's files share: the coordinates of a NUG
// instance, its lane counts, the port lookups and the per-lane field families.
#pragma once
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_lane_engine.h"

namespace nug {

constexpr u32 kPmaLanes = 8;    // PMA lanes (SerDes) 0 to 7 of an instance
constexpr u32 kDataLanes = 32;  // data lanes (MAC and PCS channels) 0 to 31

using tev::lanes::in;
using tev::lanes::port_lanes;

#define NUG_F(reg, name) fld::Nug_kvrn3_##reg##_##name

// Lane routing and lane resets (pcstop); arrays indexed by PMA lane p or data lane d.
namespace top {
inline constexpr const auto& pma_fec_en = NUG_F(pcstop_csr32, pmaLaneCfgN_fecEn);
inline constexpr const auto& pma_fcfec_en = NUG_F(pcstop_csr32, pmaLaneCfgN_fcfecEn);
inline constexpr const auto& pma_mode = NUG_F(pcstop_csr32, pmaLaneCfgN_pmaMode);
// dst_data_lane[k][p]: destination k (0 to 3) of PMA lane p.
inline constexpr const kel_field_ref* dst_data_lane[4] = {
    NUG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_0), NUG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_1),
    NUG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_2), NUG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_3)};
inline constexpr const auto& data_fec_en = NUG_F(pcstop_csr32, dataLaneCfgN_fecEn);
inline constexpr const auto& data_fcfec_en = NUG_F(pcstop_csr32, dataLaneCfgN_fcfecEn);
inline constexpr const auto& port_mode = NUG_F(pcstop_csr32, dataLaneCfgN_portMode);
inline constexpr const auto& dst_pma_lane = NUG_F(pcstop_csr32, dataLaneCfgN_dstPmaLane);
// Reset vectors: bit n is data lane n (32 bits) or PMA lane n (8 bits).
inline constexpr kel_field_ref mac_tx_rst = NUG_F(pcstop_csr32, macTx_rst_macTxLaneRst);
inline constexpr kel_field_ref mac_rx_rst = NUG_F(pcstop_csr32, macRx_rst_macRxLaneRst);
inline constexpr kel_field_ref pcs_tx_rst = NUG_F(pcstop_csr32, pcsTx_rst_pcsTxLaneRst);
inline constexpr kel_field_ref pcs_rx_rst = NUG_F(pcstop_csr32, pcsRx_rst_pcsRxLaneRst);
inline constexpr kel_field_ref pma_tx_rst = NUG_F(pcstop_csr32, pmaTx_rst_pmaTxLaneRst);
inline constexpr kel_field_ref pma_rx_rst = NUG_F(pcstop_csr32, pmaRx_rst_pmaRxLaneRst);
inline constexpr kel_field_ref fec_tx_rst = NUG_F(pcstop_csr32, pmaTx_rst_fecTxRst);
inline constexpr kel_field_ref fec_rx_rst = NUG_F(pcstop_csr32, pmaRx_rst_fecRxRst);
inline constexpr kel_field_ref fc_fec_tx_rst = NUG_F(pcstop_csr32, pmaTx_rst_fcFecTxRst);
inline constexpr kel_field_ref fc_fec_rx_rst = NUG_F(pcstop_csr32, pmaRx_rst_fcFecRxRst);
// Alignment markers per PMA lane.
inline constexpr const auto& am_freq = NUG_F(pcstop_csr32_dbg, pcstop_vl_align_mkr_cfgN_freq);
inline constexpr const auto& am_en = NUG_F(pcstop_csr32_dbg, pcstop_vl_align_mkr_cfgN_en);
}  // namespace top

// Receive PCS.
namespace pcs {
#define NUG_PCS(name) NUG_F(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_##name)
inline constexpr const auto& ber_timer = NUG_PCS(ber_xus_timer_val);
inline constexpr const auto& lpi_en = NUG_PCS(cfg_lpi_en);
inline constexpr const auto& lane_up = NUG_PCS(status_pcsRxLane_up);
#undef NUG_PCS
// Codeword-marker period per PMA lane.
inline constexpr const auto& cwm_freq =
    NUG_F(pcsrx_csr32, kevrano_pcsrx_pmaLn_csr32_regfileN_pcsrx_fec_cwmFreq_cwm_freq);
inline constexpr kel_field_ref hi_ber_max_10ge =
    NUG_F(pcsrx_csr32_dbg, kevrano_pcs_rx_multiport_dbg_regfile_pcsrx_hi_ber_cfg_max_10ge);
}  // namespace pcs

// Multi-gig layer: lane reset, auto-negotiation control, software link speed, transmit FIFO.
namespace mgig {
#define NUG_MGIG(name) NUG_F(mgigtop_csr32, kevrano_mgig_1port_csr32_regfileN_##name)
inline constexpr const auto& sw_link_speed = NUG_MGIG(SwProgLnkSpd_swlnkSpd);
inline constexpr const auto& tx_cfg_overwrite = NUG_MGIG(TxCfgCtl_txCfgOverwriteEn);
inline constexpr const auto& tx_gbx_credit_threshold = NUG_MGIG(TxFifoCtrl_txGbxCreditThreshold);
inline constexpr const auto& tx_fifo_credit_en = NUG_MGIG(TxFifoCtrl_txFifoCreditEn);
#undef NUG_MGIG
inline constexpr kel_field_ref lane_rst =
    NUG_F(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_MgigRst_mgigLaneRst);
// Auto-negotiation control of data lane n, 2 bits; the description splits the
// lanes over three words (0 to 15, 16 to 23, 24 to 31).
extern const kel_field_ref an_ctl[kDataLanes];
}  // namespace mgig

// MAC transmit, per data lane.
namespace mactx {
#define NUG_TX(name) NUG_F(mactx_csr32, kevrano_mactx_1port_csr32_regfileN_##name)
inline constexpr const auto& txen = NUG_TX(ctrl_txen);
inline constexpr const auto& crc_overwrite = NUG_TX(ctrl_txcrc_ovr_wr);
inline constexpr const auto& crc_check = NUG_TX(ctrl_txcrc_check_en);
inline constexpr const auto& prem_sel = NUG_TX(ctrl_txprem_sel);
inline constexpr const auto& term_on_link_fault = NUG_TX(ctrl_txterm_pkt_on_link_fault_with_err);
inline constexpr const auto& ipg_stretch_en = NUG_TX(ctrl_txsta_sp_en);
inline constexpr const auto& ipg_stretch = NUG_TX(sp_ctrl_txst_sp);
inline constexpr const auto& marker_enable = NUG_TX(vl_sp_ctrl_txvl_marker_enable);
inline constexpr const auto& marker_max_idle = NUG_TX(vl_sp_ctrl_txvl_marker_max_idle_cnt);
inline constexpr const auto& marker_min_ipg = NUG_TX(vl_sp_ctrl_txvl_marker_min_ipg_to_comp);
inline constexpr const auto& marker_ins_size = NUG_TX(ipg_comp_txvl_marker_ins_size);
inline constexpr const auto& gbx_low_fill = NUG_TX(ctrl_gbx_low_fill_threshold);
#undef NUG_TX
}  // namespace mactx

// MAC receive, per data lane.
namespace macrx {
#define NUG_RX(name) NUG_F(macrx_csr32, kevrano3_mac_rx_1port_csr32_regfileN_##name)
inline constexpr const auto& en = NUG_RX(ctrl_en);
inline constexpr const auto& ipg_cnt = NUG_RX(ctrl_ipg_cnt);
inline constexpr const auto& crc_sel = NUG_RX(ctrl_crc_sel);
inline constexpr const auto& prem_sel = NUG_RX(ctrl_prem_sel);
inline constexpr const auto& low_power_idle = NUG_RX(ctrl_lw_pwr_idle);
#undef NUG_RX
}  // namespace macrx

// The instance as the shared lane engine sees it: lane vectors 32 bits wide
// (a lane past them is skipped), the FC-FEC serving the 25G mode.
inline constexpr tev::lanes::lane_block kBlock{
    .pma_lanes = kPmaLanes,
    .data_lanes = kDataLanes,
    .vector_width = kDataLanes,
    .data_lanes_of = _tev_nug_get_data_lanes,
    .pma_fec_en = top::pma_fec_en,
    .pma_mode = top::pma_mode,
    .dst_data_lane = top::dst_data_lane,
    .data_fec_en = top::data_fec_en,
    .port_mode = top::port_mode,
    .dst_pma_lane = top::dst_pma_lane,
    .mac_txen = mactx::txen,
    .mac_rxen = macrx::en,
    .rx_crc_sel = macrx::crc_sel,
    .rx_prem_sel = macrx::prem_sel,
    .rx_low_power_idle = macrx::low_power_idle,
    .tx_crc_overwrite = mactx::crc_overwrite,
    .tx_crc_check = mactx::crc_check,
    .tx_prem_sel = mactx::prem_sel,
    .tx_term_on_link_fault = mactx::term_on_link_fault,
    .am_freq = top::am_freq,
    .am_en = top::am_en,
    .marker_enable = mactx::marker_enable,
    .marker_max_idle = mactx::marker_max_idle,
    .marker_min_ipg = mactx::marker_min_ipg,
    .marker_ins_size = mactx::marker_ins_size,
    .ber_timer = pcs::ber_timer,
    .gbx_low_fill = mactx::gbx_low_fill,
    .lpi_en = pcs::lpi_en,
    .fc_fec_mode = 3,
    .report_refused_read = false,
};

inline tev_status lanes_of(u32 mode, u32 serdes, port_lanes* p) {
  return tev::lanes::lanes_of(kBlock, mode, serdes, p);
}
inline bool data_ok(u64 d) { return tev::lanes::data_ok(kBlock, d); }
inline bool pma_ok(u64 p) { return tev::lanes::pma_ok(kBlock, p); }

#undef NUG_F

}  // namespace nug

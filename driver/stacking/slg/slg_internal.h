// What the stack-port lane engine's files share: the coordinates of an SLG
// instance, the lane counts and the per-lane field families.
#pragma once
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_lane_engine.h"

namespace slg {

constexpr u32 kPmaLanes = 4;   // PMA lanes 0 to 3 of an instance
constexpr u32 kDataLanes = 8;  // data lanes 0 to 7 of an instance

using tev::lanes::in;
using tev::lanes::port_lanes;

// Fields of an instance, by sublayer. Arrays are indexed by PMA lane p (0 to
// 3) or data lane d (0 to 7).
#define SLG_F(reg, name) fld::Slg_kvrn3_##reg##_kvrn3c_##name

// Lane map and lane resets (pcstop).
namespace top {
inline constexpr const auto& pma_mode = SLG_F(pcstop_csr32, pmaLaneCfgN_pmaMode);
inline constexpr const auto& pma_fec_en = SLG_F(pcstop_csr32, pmaLaneCfgN_fecEn);
// dst_data_lane[k][p]: destination k (0 to 3) of PMA lane p.
inline constexpr const kel_field_ref* dst_data_lane[4] = {
    SLG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_0), SLG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_1),
    SLG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_2), SLG_F(pcstop_csr32, pmaLaneCfgN_dstDataLane_3)};
inline constexpr const auto& port_mode = SLG_F(pcstop_csr32, dataLaneCfgN_portMode);
inline constexpr const auto& data_fec_en = SLG_F(pcstop_csr32, dataLaneCfgN_fecEn);
inline constexpr const auto& dst_pma_lane = SLG_F(pcstop_csr32, dataLaneCfgN_dstPmaLane);
inline constexpr kel_field_ref half_width_serdes = SLG_F(pcstop_csr32, pmaLaneSwap_halfWidthSerdesMode);
inline constexpr kel_field_ref mac_tx_rst = SLG_F(pcstop_csr32, macTx_rst_macTxLaneRst);
inline constexpr kel_field_ref mac_rx_rst = SLG_F(pcstop_csr32, macRx_rst_macRxLaneRst);
inline constexpr kel_field_ref pcs_tx_rst = SLG_F(pcstop_csr32, pcsTx_rst_pcsTxLaneRst);
inline constexpr kel_field_ref pcs_rx_rst = SLG_F(pcstop_csr32, pcsRx_rst_pcsRxLaneRst);
inline constexpr kel_field_ref pma_tx_rst = SLG_F(pcstop_csr32, pmaTx_rst_pmaTxLaneRst);
inline constexpr kel_field_ref pma_rx_rst = SLG_F(pcstop_csr32, pmaRx_rst_pmaRxLaneRst);
inline constexpr kel_field_ref fec_tx_rst = SLG_F(pcstop_csr32, pmaTx_rst_fecTxRst);
inline constexpr kel_field_ref fec_rx_rst = SLG_F(pcstop_csr32, pmaRx_rst_fecRxRst);
inline constexpr kel_field_ref fc_fec_tx_rst = SLG_F(pcstop_csr32, pmaTx_rst_fcFecTxRst);
inline constexpr kel_field_ref fc_fec_rx_rst = SLG_F(pcstop_csr32, pmaRx_rst_fcFecRxRst);
// Alignment markers per PMA lane.
inline constexpr const auto& am_freq = SLG_F(pcstop_csr32_dbg, pcstop_vl_align_mkr_cfgN_freq);
inline constexpr const auto& am_en = SLG_F(pcstop_csr32_dbg, pcstop_vl_align_mkr_cfgN_en);
}  // namespace top

// Receive and transmit PCS.
namespace pcs {
inline constexpr kel_field_ref rs_fec_rx[kPmaLanes] = {
    SLG_F(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i00_fecLane0),
    SLG_F(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i01_fecLane0),
    SLG_F(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i02_fecLane0),
    SLG_F(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i03_fecLane0)};
inline constexpr kel_field_ref rs_fec_tx[kPmaLanes] = {
    SLG_F(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i00_fecLane0),
    SLG_F(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i01_fecLane0),
    SLG_F(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i02_fecLane0),
    SLG_F(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i03_fecLane0)};
inline constexpr const auto& cwm_freq =
    SLG_F(pcsrx_csr32, pcsrx_pmaLn_csr32_regfileN_pcsrx_fec_cwmFreq_cwm_freq);
inline constexpr const auto& ber_timer =
    SLG_F(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_ber_xus_timer_val);
inline constexpr const auto& lpi_en =
    SLG_F(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_cfg_lpi_en);
inline constexpr const auto& lane_up =
    SLG_F(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_status_pcsRxLane_up);
inline constexpr kel_field_ref hi_ber_max_10ge =
    SLG_F(pcsrx_csr32_dbg, pcs_rx_multiport_dbg_regfile_pcsrx_hi_ber_cfg_max_10ge);
}  // namespace pcs

// Multi-gig: lane reset, hardware autoneg control and software link speed.
namespace mgig {
inline constexpr kel_field_ref lane_rst =
    SLG_F(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_MgigRst_mgigLaneRst);
inline constexpr const auto& an_ctl =
    SLG_F(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_AutonegCtlLn7_0_anCtlLnN);
inline constexpr const auto& sw_link_speed =
    SLG_F(mgigtop_csr32, kevrano_mgig_1port_csr32_regfileN_SwProgLnkSpd_swlnkSpd);
}  // namespace mgig

// MAC transmit, per data lane unless noted.
namespace mactx {
#define SLG_TX(name) SLG_F(mactx_csr32, kevrano_mactx_1port_csr32_regfileN_##name)
inline constexpr const auto& txen = SLG_TX(ctrl_txen);
inline constexpr const auto& crc_overwrite = SLG_TX(ctrl_txcrc_ovr_wr);
inline constexpr const auto& crc_check = SLG_TX(ctrl_txcrc_check_en);
inline constexpr const auto& prem_sel = SLG_TX(ctrl_txprem_sel);
inline constexpr const auto& term_on_link_fault = SLG_TX(ctrl_txterm_pkt_on_link_fault_with_err);
inline constexpr const auto& ipg_stretch_en = SLG_TX(ctrl_txsta_sp_en);
inline constexpr const auto& ipg_stretch = SLG_TX(sp_ctrl_txst_sp);
inline constexpr const auto& marker_enable = SLG_TX(vl_sp_ctrl_txvl_marker_enable);
inline constexpr const auto& marker_max_idle = SLG_TX(vl_sp_ctrl_txvl_marker_max_idle_cnt);
inline constexpr const auto& marker_min_ipg = SLG_TX(vl_sp_ctrl_txvl_marker_min_ipg_to_comp);
inline constexpr const auto& marker_ins_size = SLG_TX(ipg_comp_txvl_marker_ins_size);
inline constexpr const auto& gbx_low_fill = SLG_TX(ctrl_gbx_low_fill_threshold);
#undef SLG_TX
// Instance-wide.
inline constexpr kel_field_ref ignore_low_fill_on_idle = SLG_F(
    mactx_csr32, mactx_multiport_csr32_regfile_mult_config_txignore_low_fill_for_idle_write_on_idle_state);
inline constexpr kel_field_ref mii_bw_denominator =
    SLG_F(mactx_csr32, mactx_multiport_csr32_regfile_mult_config_mii_bw_lmtr_denomtr);
}  // namespace mactx

// MAC receive, per data lane.
namespace macrx {
#define SLG_RX(name) SLG_F(macrx_csr32, kevrano3_mac_rx_1port_csr32_regfileN_##name)
inline constexpr const auto& en = SLG_RX(ctrl_en);
inline constexpr const auto& crc_sel = SLG_RX(ctrl_crc_sel);
inline constexpr const auto& prem_sel = SLG_RX(ctrl_prem_sel);
inline constexpr const auto& low_power_idle = SLG_RX(ctrl_lw_pwr_idle);
#undef SLG_RX
}  // namespace macrx

// The instance as the shared lane engine sees it: a lane past every field is
// refused by the access layer, the FC-FEC serves mode 2 and a refused release
// reports its read.
inline constexpr tev::lanes::lane_block kBlock{
    .pma_lanes = kPmaLanes,
    .data_lanes = kDataLanes,
    .vector_width = 0,
    .data_lanes_of = _tev_slg_get_data_lanes,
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
    .fc_fec_mode = 2,
    .report_refused_read = true,
};

// The port's data lanes (ascending).
inline tev_status data_lanes_of(u32 mode, u32 lane, port_lanes* p) {
  return tev::lanes::lanes_of(kBlock, mode, lane, p);
}

#undef SLG_F

}  // namespace slg

// Driver operations a VN host process supplies itself: the VN driver library
// exports no stack-link (SLI) MAC, PCS or SerDes clock operations and no OCI
// or multi-gig PMA and pause-timer operations, yet libserdes_VN calls them by name. These are
// the demo host's: each answers 0 and programs nothing (the SLI clock slice
// is left as the table's applier would find it; no output is expected of
// any). Linked only into a VN host, never beside a driver that defines them.
#include "tev/ports.h"
#include "tev/sli_host.h"
#include "tev/stacking.h"

extern "C" {

// The SLI global set-up and clock slice.
tev_status tev_sli_mac_pcs_slave_reset_all(u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_mac_pcs_logic_reset_all(u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_sifcontrol_enable(u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_mac_global_control(u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_serdes_toggle_macro_control(u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_serdes_dfe_disable(u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_serdes_dfe_enable(u32) { return ERR_ASIC_SW_OK; }
tev_status tev_global_macro_init_sli_cs(u32, serdes_reg_setting*) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_kvrn_mac_rx_en_all(u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_kvrn_mac_tx_en_all(u32, u32) { return ERR_ASIC_SW_OK; }

// The stack-link port objects: PMA rate, KVRN MAC enables and logic resets,
// GE mode, MAC and switch-link control, credits, the lane's channel and its
// SIF transmit output. The port shows no local fault and no link fault.
tev_status tev_sli_set_pma_rate(u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_kvrn_mac_rx_en(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_kvrn_mac_tx_en(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_kvrn_tx_logic_reset(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_kvrn_rx_logic_reset(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_kvrn_top_port_ge_mode(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_check_port_local_fault(u32, u32, u32, u8* fault) {
  *fault = 0;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sli_mac_control_en(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_switchlink_control_tx_rx_en(u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_check_kvrn_cpe_status(u32, u32, u32, u32* status) {
  *status = 0;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sli_set_pbc_sli_credit_count(u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_sli_channel_init_XFI(u32, u32, u32, serdes_reg_setting*, serdes_reg_setting*) {
  return ERR_ASIC_SW_OK;
}
tev_status tev_sli_sif_enable_serdes_txoe(u32, u32, u32) { return ERR_ASIC_SW_OK; }

// OCI port set-up, the multi-gig PMA of a NIF SerDes port and the pause
// timer of a NIF MAC port (whose 64-bit value the MAC object's command hands
// over as two words).
tev_status tev_nif_oci_frame_header_fields(u32, u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_nif_oci_switchlinks_en(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_nif_oci_control_config(u32, u32, u32, const oci_control_config*) { return ERR_ASIC_SW_OK; }
tev_status tev_nif_oci_tx_portmap_set(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_nif_set_pma_mgig(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
tev_status tev_nif_cfg_pause_timer(u32, u32, u32, u32, u64) { return ERR_ASIC_SW_OK; }

}  // extern "C"

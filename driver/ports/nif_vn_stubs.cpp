// Network-port operations that only the VN library gives hardware work: its
// KVRN MAC soft reset and NRU control, the KVRN top-file auto-negotiation,
// the per-vector reset accessors, the GE-mode accessors of ports 8 to 11 and
// the receive and transmit selects and threshold of a KVRN MAC port. In the
// common body they touch nothing, leave *value as it is and return 0; a
// variant replaces one by defining it again (REPLACE in its manifest).
#include "tev_api.h"
#include "tev_variant.h"

extern "C" {

TEV_REPLACEABLE tev_status tev_nif_kvrn_mac_soft_reset(u32, u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
TEV_REPLACEABLE tev_status tev_nif_nru_control_config(u32, u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
TEV_REPLACEABLE tev_status tev_nif_kvrn_top_reg_file_autoneg(u32, u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
TEV_REPLACEABLE tev_status tev_nif_port_enable_hw_autoneg(u32, u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }

#define NIF_KVRN_TOP_RESET_STUB(name) \
  TEV_REPLACEABLE tev_status name(u32, u32, u32, u8*, u32, u32) { return ERR_ASIC_SW_OK; }
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_rx_mac_logic_reset)
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_rx_mac_slave_reset)
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_tx_mac_logic_reset)
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_tx_mac_slave_reset)
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_rx_pcs_logic_reset)
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_rx_pcs_slave_reset)
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_tx_pcs_logic_reset)
NIF_KVRN_TOP_RESET_STUB(tev_nif_kvrn_top_tx_pcs_slave_reset)
#undef NIF_KVRN_TOP_RESET_STUB

#define NIF_KVRN_GE_MODE_STUB(name) \
  TEV_REPLACEABLE tev_status name(u32, u32, u32, u32*, u32) { return ERR_ASIC_SW_OK; }
NIF_KVRN_GE_MODE_STUB(tev_nif_kvrn_top_port08_ge_mode)
NIF_KVRN_GE_MODE_STUB(tev_nif_kvrn_top_port09_ge_mode)
NIF_KVRN_GE_MODE_STUB(tev_nif_kvrn_top_port10_ge_mode)
NIF_KVRN_GE_MODE_STUB(tev_nif_kvrn_top_port11_ge_mode)
#undef NIF_KVRN_GE_MODE_STUB

TEV_REPLACEABLE tev_status tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(u32, u32, u32, u32*, u32, u32) {
  return ERR_ASIC_SW_OK;
}
TEV_REPLACEABLE tev_status tev_nif_kvrn_mac_rx1_port_rx_crc_sel(u32, u32, u32, u32*, u32) { return ERR_ASIC_SW_OK; }
TEV_REPLACEABLE tev_status tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(u32, u32, u32, u32*, u32) {
  return ERR_ASIC_SW_OK;
}
TEV_REPLACEABLE tev_status tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(u32, u32, u32, u8*, u32) {
  return ERR_ASIC_SW_OK;
}
TEV_REPLACEABLE tev_status tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(u32, u32, u32, u32*, u32, u32) {
  return ERR_ASIC_SW_OK;
}

// Receive local MII loopback of a KVRN MAC port (the forced EPF drain's).
TEV_REPLACEABLE tev_status tev_nif_kvrn_mac_set_rx_lcl_mii_lpbck(u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }

}  // extern "C"

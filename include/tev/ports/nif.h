// Exported operations of the NIF: MACs, PMA, auto-negotiation, port properties, KVRN MACs,
// OCI ports, SerDes, statistics, EEE, pause, port maps and MDIO (libtev_<variant>).
#pragma once
#include <stddef.h>

#include "tev/core.h"
#include "tev/import.h"

// Bring-up step of the pre-initialisation.
TEV_API tev_status tev_nif_nru_init(u32 asic);

// ---- Network ports ----

// NIF and OCI SerDes resets (active low), status vectors and interrupt causes.
TEV_API tev_status tev_nif_serdes_reset(u32 asic, u32 core, u32 ignored, u32 assert_reset);
TEV_API tev_status tev_oci_serdes_reset(u32 asic, u32 core, u32 ignored, u32 assert_reset);
TEV_API tev_status tev_nif_serdes_channel_reset(u32 asic, u32 core, u32 ignored, u32 quad, u32 channel,
                                                u32 assert_reset);
TEV_API tev_status tev_nif_serdes_apb_int_reset(u32 asic, u32 core, u32 ignored, u32 value);
TEV_API tev_status tev_nif_serdes_status_training_failure(u32 asic, u32 core, u32 ignored, u32 channel,
                                                          u16* out);
TEV_API tev_status tev_nif_serdes_status_training_complete(u32 asic, u32 core, u32 ignored, u32 channel,
                                                           u16* out);
TEV_API tev_status tev_nif_serdes_status_autoneg_complete(u32 asic, u32 core, u32 ignored, u32 channel,
                                                          u16* out);
TEV_API tev_status tev_nif_serdes_status_signal_detect(u32 asic, u32 core, u32 ignored, u32 channel,
                                                       u16* out);
TEV_API tev_status tev_nif_serdes_status_los(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
TEV_API tev_status tev_nif_serdes_interrupts(u32 asic, u32 core, u32 ignored, u32 data[2], u32 write);
TEV_API tev_status tev_nif_serdes_lane_training_complete(u32 asic, u32 core, u32 ignored, u32 channel,
                                                         u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_lane_autoneg_complete(u32 asic, u32 core, u32 ignored, u32 channel,
                                                        u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_mailbox_interrupt_complete(u32 asic, u32 core, u32 ignored, u32 mailbox,
                                                             u8* value, u32 write);

// OCI ports (network ports 54 to 57): frame header, slowdown mask, control,
// transmit-FIFO map and soft reset.
typedef struct oci_control_config {
  u64 ociFrameDA;  // 48-bit MAC addresses
  u64 ociFrameSA;
  u8 fwdOciSourceMacNum;
  u8 ociEn;
  u8 ociNifBinding;
  u8 ociOnDemandTransmitEn;
  u8 ociSelfNtwrkPortRangeEndCore0;
  u8 ociSelfNtwrkPortRangeEndCore1;
  u8 ociSelfNtwrkPortRangeStartCore0;
  u8 ociSelfNtwrkPortRangeStartCore1;
  u8 rxOciMergeEn;
  u8 selfNtwrkPortRangeCore0En;
  u8 selfNtwrkPortRangeCore1En;
  u8 txOciConfig;
  u8 txOciFrameType;
  u32 txOciPeriodicTimer;
  u8 core0PortNumRangeStart;
  u8 core0PortNumRangeEnd;
  u8 core1PortNumRangeStart;
  u8 core1PortNumRangeEnd;
} oci_control_config;
TEV_API tev_status tev_nif_oci_frame_header_fields(u32 asic, u32 core, u32 length, u32 version,
                                                   u32 ether_type);
TEV_API tev_status tev_nif_oci_switchlinks_en(u32 asic, u32 core, u32 mask_low, u32 mask_high);
TEV_API tev_status tev_nif_oci_tx_aqm_portmap_set(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_nif_oci_tx_portmap_set(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_nif_oci_control_config(u32 asic, u32 core, u32 oci_port,
                                              const oci_control_config* config);
TEV_API tev_status tev_nif_mac_oci_soft_reset(u32 asic, u32 core, u32 ignored, u32 oci_port, u32 single);

// NIF SerDes channel registers 0 to 127 of the selected channel (internal).
typedef struct serdes_channel_reg_request {
  u32 number;
  u32 value;
  u32 mask;
} serdes_channel_reg_request;

// NIF MAC control. Property operations: a non-zero write flag writes *value,
// else the field is read into it; any failure is folded into one status.
TEV_API tev_status tev_nif_mac_soft_reset(u32 asic, u32 core, u32 reserved, u32 port, u32 one_port);
TEV_API tev_status tev_nif_mac_rx_en(u32 asic, u32 core, u32 reserved, u32 port, u32 enable);
TEV_API tev_status tev_nif_mac_tx_rx_en(u32 asic, u32 core, u32 port, u32 enable);
TEV_API tev_status tev_nif_mac_tx_enable(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
TEV_API tev_status tev_nif_mac_rx_enable(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
TEV_API tev_status tev_nif_mac_max_mtu(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
TEV_API tev_status tev_nif_set_mac_mtu(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write,
                                       u32 ignored);
TEV_API tev_status tev_nif_mac_rx_wrr_weight(u32 asic, u32 core, u32 reserved, u32 port, u32* value,
                                             u32 write);
TEV_API tev_status tev_nif_mac_olvdframe_loopback(u32 asic, u32 core, u32 reserved, u32 port, u8* value,
                                                  u32 write);
TEV_API tev_status tev_nif_mac_set_near_end_loopback(u32 asic, u32 core, u32 reserved, u32 port, u32 value);
TEV_API tev_status tev_nif_set_rx_pause_reaction_mode(u32 asic, u32 core, u32 reserved, u32 port, u32 value);
TEV_API tev_status tev_nif_port_eee_get_capability(u32 asic, u32 core, u32 port, u8* capable);
// Operations this ASIC answers without hardware work (0 for any arguments).
// (VN: the KVRN MAC transmit and receive enables of a port; 2 leaves a direction.)
TEV_API tev_status tev_nif_mackvrn_enadis_txrx(u32 asic, u32 core, u32 port, u32 tx, u32 rx);
TEV_API tev_status tev_nif_set_mac_max_mtu_portspeed(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_rx_portmap_init(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_mac_fec_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_set_sli_default_settings(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_get_mac_offset(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_tx_portmap_endis(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_tx_contextmap_endis(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_set_tx_contextmap_only(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// NIF MAC buffer slices (0 to 11), receive burst thresholds and port FIFO controls.
TEV_API tev_status tev_nif_set_extra_mac_buf_slice_ctrl(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                        u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl2_hi_alm_thr(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                        u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl2_lo_alm_thr(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                        u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl4_crc_wrr_weight(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                            u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl5_crc_wrr_weight(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                            u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_lo_start_thr(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                    u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_hi_start_thr(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                    u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_tx_rd_tdm_mode(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                      u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_rx_rd_tdm_mode(u32 asic, u32 core, u32 reserved, u32 reserved2,
                                                      u32 value, u32 slice);
TEV_API tev_status tev_nif_rx_kvrn_buffer_threshold_config(u32 asic, u32 core, u32 reserved, u32 port,
                                                           u32 speed, u32 zero);
TEV_API tev_status tev_nif_port_set_nif_id_burst_threshold(u32 asic, u32 core, u32 port,
                                                           u16 burst_size_request, u16 burst_threshold);
TEV_API tev_status tev_nif_mac_epf_nif_port_get_fifo_depth_status(u32 asic, u32 core, u32 reserved, u32 fifo,
                                                                  u32* status);
TEV_API tev_status tev_nif_mac_epf_info_set_fill_enable(u32 asic, u32 core, u32 reserved, u32 fifo,
                                                        u32 value);
TEV_API tev_status tev_nif_mac_epf_info_get_fill_enable(u32 asic, u32 core, u32 reserved, u32 fifo, u8* on);
TEV_API tev_status tev_nif_ge_set_tx_drain_enable(u32 asic, u32 core, u32 reserved, u32 port, u32 enable);

// ---- NIF MAC control, PMA resets and rates ----
// Single-field writers address entry = port of core 0; the core shows in traces only.
TEV_API tev_status tev_nif_mac_tx_en(u32 asic, u32 core, u32 ignored, u32 mac_port, u32 enable);
TEV_API tev_status tev_nif_mac_path_reset(u32 asic, u32 core, u32 tla, u32 mac_port, const u32* value);
TEV_API tev_status tev_nif_mac_set_max_mtu(u32 asic, u32 core, u32 mac_port, u32 mtu);
TEV_API tev_status tev_nif_set_transmit_ipg(u32 asic, u32 core, u32 ignored, u32 mac_port, u32 ipg);
TEV_API tev_status tev_nif_mac_control_port_set_IPG_XFI(u32 asic, u32 core, u32 mac_port);
TEV_API tev_status tev_nif_mac_control_port_set_IPG_SGMII(u32 asic, u32 core, u32 mac_port);
TEV_API tev_status tev_nif_mac_set_epf_nif_port_fifo_depth_size(u32 asic, u32 core, u32 ignored, u32 port,
                                                                u32 size);
TEV_API tev_status tev_nif_mac_threshold_reset(u32 asic, u32 core, u32 mac_port);
TEV_API tev_status tev_nif_pma_control_tx_reset(u32 asic, u32 core, u32 ignored, u32 pma_port, u32 value);
TEV_API tev_status tev_nif_pma_control_rx_reset(u32 asic, u32 core, u32 ignored, u32 pma_port, u32 value);
TEV_API tev_status tev_nif_set_pma_control_XFI(u32 asic, u32 core, u32 ignored, u32 pma_port);
TEV_API tev_status tev_nif_pma_control_reset(u32 asic, u32 core, u32 ignored, u32 pma_port, u32 value);
TEV_API tev_status tev_nif_mac_hard_reset_OSGMII(u32 asic, u32 core, u32 pma_port, u32 value);
TEV_API tev_status tev_nif_mac_hard_reset_XFI(u32 asic, u32 core, u32 pma_port, u32 value);
// PMA rate setters (the nif_pma_rate code each writes in its comment).
TEV_API tev_status tev_nif_set_pma_rate_OSMII(u32 asic, u32 core, u32 ignored, u32 pma_port);        // 0
TEV_API tev_status tev_nif_set_pma_rate_SMII(u32 asic, u32 core, u32 ignored, u32 pma_port);         // 0
TEV_API tev_status tev_nif_set_pma_rate_SGMII(u32 asic, u32 core, u32 ignored, u32 pma_port);        // 1
TEV_API tev_status tev_nif_set_pma_rate_QSGMII(u32 asic, u32 core, u32 ignored, u32 pma_port);       // 2
TEV_API tev_status tev_nif_set_pma_rate_USGMII(u32 asic, u32 core, u32 ignored, u32 pma_port);       // 3
TEV_API tev_status tev_nif_set_pma_rate_OSGMII(u32 asic, u32 core, u32 ignored, u32 pma_port);       // 3
TEV_API tev_status tev_nif_set_pma_rate_XFI(u32 asic, u32 core, u32 ignored, u32 pma_port);          // 4
TEV_API tev_status tev_nif_set_pma_rate_XLAUI(u32 asic, u32 core, u32 ignored, u32 pma_port);        // 5
TEV_API tev_status tev_nif_set_pma_rate_CAUI(u32 asic, u32 core, u32 ignored, u32 pma_port);         // 6
TEV_API tev_status tev_nif_set_pma_rate_DXI2(u32 asic, u32 core, u32 ignored, u32 pma_port);         // 7
TEV_API tev_status tev_nif_set_pma_rate_DXI4(u32 asic, u32 core, u32 ignored, u32 pma_port);         // 8
TEV_API tev_status tev_nif_set_pma_rate_SXI2(u32 asic, u32 core, u32 ignored, u32 pma_port);         // 9
TEV_API tev_status tev_nif_set_pma_rate_SXI4(u32 asic, u32 core, u32 ignored, u32 pma_port);         // 10
TEV_API tev_status tev_nif_set_pma_rate_25G(u32 asic, u32 core, u32 ignored, u32 pma_port);          // 11
TEV_API tev_status tev_nif_set_pma_rate_XLAUI_2_40G(u32 asic, u32 core, u32 ignored, u32 pma_port);  // 12
TEV_API tev_status tev_nif_set_pma_rate_20G(u32 asic, u32 core, u32 ignored, u32 pma_port);          // 13
TEV_API tev_status tev_nif_set_pma_rate_XLAUI_2_50G(u32 asic, u32 core, u32 ignored, u32 pma_port);  // 14
// The global MAC-port reset mask (mask[0] low word) and the 12-MAC limit.
TEV_API tev_status tev_nif_port_reset_control(u32 asic, u32 core, u32 tla, u32 ignored, u32 mask[2],
                                              u32 write);
TEV_API tev_status tev_nif_global_control_macNum12Limit(u32 asic, u32 core, u32 tla, u32* value, u32 write);
// Whole-register readers: the words are copied out only when the read worked.
TEV_API tev_status tev_nif_get_global_control(u32 asic, u32 core, u32 tla, u32 ignored, u32 out[2]);
TEV_API tev_status tev_nif_get_mac_control(u32 asic, u32 core, u32 tla, u32 mac_port, u32 out[2]);
TEV_API tev_status tev_nif_get_mac_status(u32 asic, u32 core, u32 tla, u32 mac_port, u32* out);
TEV_API tev_status tev_nif_get_pma_control(u32 asic, u32 core, u32 tla, u32 pma_port, u32* out);
TEV_API tev_status tev_nif_scratch_reg_access(u32 asic, u32 a1, u32 a2, u32 a3, u32 a4, u32* value,
                                              u32 write);
// Operations without hardware work in this body (0 for any arguments).
TEV_API tev_status tev_nif_kvrn_mac_soft_reset(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_nru_control_config(u32 asic, u32 core, u32 tla, u32 value, u32 write);
TEV_API tev_status tev_get_tre_reg_scratch_value(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_mac_logic_reset(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_mac_tx_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_mac_tx_port_speed(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_mac_rx_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_extra_mac_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_mac_tx_crc_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_mac_rx_crc_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_mac_rx_crc_strip(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_mac_remote_fault_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- NIF auto-negotiation and link status ----
// Link-fault code of a KVRN MAC port as four flags: flag[code] is 1.
typedef struct nif_cpe_status_record {
  u32 flag[4];
} nif_cpe_status_record;
TEV_API tev_status tev_nif_autoneg_control_set_autoneg(u32 asic, u32 core, u32 ignored, u32 mac_port);
TEV_API tev_status tev_nif_autoneg_control_replay_autoneg(u32 asic, u32 core, u32 ignored, u32 mac_port);
TEV_API tev_status tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(u32 asic, u32 core, u32 ignored,
                                                                        u32 mac_port);
TEV_API tev_status tev_nif_mac_autoneg_control_set_speed(u32 asic, u32 core, u32 mac_port, u32 speed);
TEV_API tev_status tev_nif_mac_autoneg_control_set_duplex(u32 asic, u32 core, u32 mac_port, u32 duplex);
TEV_API tev_status tev_nif_get_autoneg_status(u32 asic, u32 core, u32 ignored, u32 mac_port, u32* out);
TEV_API tev_status tev_nif_get_autoneg_control(u32 asic, u32 core, u32 ignored, u32 mac_port, u32* out);
TEV_API tev_status tev_nif_mac_get_port_cpe_status(u32 asic, u32 core, u32 port, u32* status);
TEV_API tev_status tev_nif_mac_get_cpe_status(u32 asic, u32 core, u32 ignored, u32 port,
                                              nif_cpe_status_record* record);
TEV_API tev_status tev_nif_exception_fault4(u32 asic, u32 core, u32 ignored, u32 port, const u8* value,
                                            u32 write);
TEV_API tev_status tev_nif_mac_pcs_link_status(u32 asic, u32 core, u32 ignored, u32 port, u8* out, u32 write);
// The auto-negotiation control field of a KVRN MAC lane (0 to 11) or port.
TEV_API tev_status tev_nif_kvrn_top_reg_file_autoneg(u32 asic, u32 lane, u32 ignored, u32* value, u32 write);
TEV_API tev_status tev_nif_port_enable_hw_autoneg(u32 asic, u32 core, u32 port, u32* value, u32 write);
TEV_API tev_status tev_mac_get_cpe_status(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_autoneg_swxmit(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_autoneg_rx_conf(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_an_restart(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- NIF per-port property accessors ----
// (asic, core, tla, port, value, write, spare): a non-zero write flag writes
// *value, else the field is read into it; core, tla and spare are not used.
#define TEV_NIF_PROPERTY_U8(name) \
  TEV_API tev_status name(u32 asic, u32 core, u32 tla, u32 port, u8* value, u32 write, u32 spare)
#define TEV_NIF_PROPERTY_U32(name) \
  TEV_API tev_status name(u32 asic, u32 core, u32 tla, u32 port, u32* value, u32 write, u32 spare)
TEV_NIF_PROPERTY_U8(tev_nif_autoneg_enable);
TEV_NIF_PROPERTY_U8(tev_nif_autoneg_restart);
TEV_NIF_PROPERTY_U32(tev_nif_autoneg_duplex_mode);
TEV_NIF_PROPERTY_U32(tev_nif_autoneg_speed);
TEV_NIF_PROPERTY_U8(tev_nif_autoneg_sw_mode);
TEV_NIF_PROPERTY_U8(tev_nif_autoneg_state);
TEV_NIF_PROPERTY_U8(tev_nif_autoneg_tbi_mode);
TEV_NIF_PROPERTY_U8(tev_nif_autoneg_adv_fullduplex);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_adv_ack);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_duplex_mode);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_link_speed);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_link_status);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_neg_complete);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_neg_status);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_ack);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_full_duplex);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_half_duplex);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_nxt_page);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_pause);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_rmt_flt);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_reserved2);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_partner_reserved3);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_rx_conf);
TEV_NIF_PROPERTY_U8(tev_nif_autonegstatus_rx_conf_idle);
TEV_NIF_PROPERTY_U8(tev_nif_mac_stub_mode);
TEV_NIF_PROPERTY_U32(tev_nif_mac_transmit_ipg);
TEV_NIF_PROPERTY_U8(tev_nif_mac_receive_ipg1);
TEV_NIF_PROPERTY_U8(tev_nif_mac_receive_ipg2);
TEV_NIF_PROPERTY_U32(tev_nif_pma_rate);
TEV_NIF_PROPERTY_U8(tev_nif_pma_scramble_enable);
TEV_NIF_PROPERTY_U8(tev_nif_pcs_near_end_loopback);
TEV_NIF_PROPERTY_U8(tev_nif_pma_far_end_loopback);
TEV_NIF_PROPERTY_U8(tev_nif_pma_tx_reset);
TEV_NIF_PROPERTY_U8(tev_nif_pma_rx_reset);
TEV_NIF_PROPERTY_U8(tev_nif_pause_tx_enable);
TEV_NIF_PROPERTY_U32(tev_nif_pause_rx_enable);
TEV_NIF_PROPERTY_U8(tev_nif_pcs_far_end_loopback);
TEV_NIF_PROPERTY_U8(tev_nif_mac_near_end_loopback);
TEV_NIF_PROPERTY_U8(tev_nif_mac_status_sync);
TEV_NIF_PROPERTY_U32(tev_nif_oam_rx_enable);
TEV_NIF_PROPERTY_U32(tev_nif_oam_tx_enable);

// ---- KVRN MAC resets and enables (registers of the VN database only) ----
// Caller records of the MAC-control and global-control settings.
typedef struct nif_mac_control_settings {
  u8 txFifoNumRemap;
  u8 unused;
  u8 striderDeferMode;
  u8 transmitEn;
  u8 receiveEn;
} nif_mac_control_settings;
// Each flag 0 or 1. The VK driver keeps only the CRC check and the MAC-number
// limit (byte 3, macNumLimit there, macNum12Limit on VN).
typedef struct nif_global_control_flags {
  u8 disableSupCrcChk;
  u8 txFifoRdThresholdEn;
  u8 txFifoRdPrefill4En;
  union {
    u8 macNumLimit;
    u8 macNum12Limit;
  };
} nif_global_control_flags;
// The global-control record of the get and set operations: the flags, then
// the local loopback mask (bit n = KVRN MAC port n), which only the VN driver
// reads or writes (a VK host hands over the flags alone).
typedef struct nif_mac_global_control {
  nif_global_control_flags flags;
  u32 localLpbkEn;
} nif_mac_global_control;
TEV_API tev_status tev_nif_kvrn_mac_hard_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
TEV_API tev_status tev_nif_kvrn_mac_logic_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
TEV_API tev_status tev_nif_kvrn_rx_slave_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
TEV_API tev_status tev_nif_kvrn_rx_logic_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
TEV_API tev_status tev_nif_kvrn_tx_slave_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
TEV_API tev_status tev_nif_kvrn_tx_logic_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
TEV_API tev_status tev_nif_mac_pcs_logic_reset_all(u32 asic, u32 core, u32 assert_reset);
TEV_API tev_status tev_nif_mac_pcs_slave_reset_all(u32 asic, u32 core, u32 assert_reset);
TEV_API tev_status tev_nif_mac_pcs_tx_rx_reset(u32 asic, u32 core, u32 serdes_port, u32 assert_reset);
TEV_API tev_status tev_nif_mac_tx_rx_XFI_reset(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_nif_kvrn_mac_path_reset(u32 asic, u32 core, u32 port, const u32* enable);
TEV_API tev_status tev_nif_mac_kvrn_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
TEV_API tev_status tev_nif_mac_kvrn_logic_reset(u32 asic, u32 core, u32 port, u32 assert_reset);
// Top-level reset accessors: (asic, core, port, value, write, ignored).
#define TEV_NIF_KVRN_TOP_RESET(name) \
  TEV_API tev_status name(u32 asic, u32 core, u32 port, u8* value, u32 write, u32 ignored)
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_rx_mac_logic_reset);
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_rx_mac_slave_reset);
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_tx_mac_logic_reset);
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_tx_mac_slave_reset);
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_rx_pcs_logic_reset);
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_rx_pcs_slave_reset);
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_tx_pcs_logic_reset);
TEV_NIF_KVRN_TOP_RESET(tev_nif_kvrn_top_tx_pcs_slave_reset);
TEV_API tev_status tev_nif_kvrn_mac_rx_en(u32 asic, u32 core, u32 port, u32 enable);
TEV_API tev_status tev_nif_kvrn_mac_tx_en(u32 asic, u32 core, u32 port, u32 enable);
TEV_API tev_status tev_nif_kvrn_mac_tx_rx_enable(u32 asic, u32 core, u32 port, u32 enable);
TEV_API tev_status tev_nif_kvrn_mac_rx_en_all(u32 asic, u32 enable);
TEV_API tev_status tev_nif_set_mac_control(u32 asic, u32 core, u32 ignored, u32 port,
                                           const nif_mac_control_settings* s);
TEV_API tev_status tev_nif_mac_get_global_control(u32 asic, u32 core, u32 ignored,
                                                  nif_mac_global_control* rec);
TEV_API tev_status tev_nif_mac_set_global_control(u32 asic, u32 core, u32 ignored,
                                                  const nif_mac_global_control* rec);
TEV_API tev_status tev_nif_global_control_disableSupCrcChk(u32 asic, u32 core, u32 ignored, u32* value,
                                                           u32 write);
TEV_API tev_status tev_nif_kvrn_soft_reset(u32 asic, u32 core, u32 ignored, u32 port, u8* value, u32 write,
                                           u32 ignored2);
TEV_API tev_status tev_nif_global_control_txFifoRdThresholdEn(u32 asic, u32 core, u32 ignored, u32* value,
                                                              u32 write);
TEV_API tev_status tev_nif_global_control_txFifoRdPrefill4En(u32 asic, u32 core, u32 ignored, u32* value,
                                                             u32 write);
TEV_API tev_status tev_nif_kvrn_mac_get_rx_en(u32 asic, u32 core, u32 port, u8* enabled);
TEV_API tev_status tev_nif_kvrn_mac_get_tx_en(u32 asic, u32 core, u32 port, u8* enabled);
TEV_API tev_status tev_replay_40g_nif_mac_logic_reset(void);

// ---- KVRN top-file settings and NIF extra-MAC controls ----
TEV_API tev_status tev_nif_mac_mgig_hw_autoneg_enable(u32 asic, u32 core, u32 lane);
TEV_API tev_status tev_nif_kvrn_top_set_link_timer(u32 asic, u32 core, u32 a2, u32 a3, u32 a4,
                                                   u32 microseconds);
TEV_API tev_status tev_nif_kvrn_top_port_ge_mode(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_nif_kvrn_ena_dis_tsa_low_fill(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_nif_kvrn_pcs_rx_tx_multiport_set(u32 asic);
TEV_API tev_status tev_nif_mackvrn_enadis_txbuffer_drain(u32 asic, u32 core, u32 ignored, u32 port,
                                                         u32 enable);
TEV_API tev_status tev_nif_get_kvrncpe_status(u32 asic, u32 core, u32 ignored, u32 port, u32* status);
TEV_API tev_status tev_nif_mac_get_nif_nru_port(u32 asic, u32 core, u32 port, u32* nru_port);
// Extra-MAC accessors (asic, core, ignored, port, value, write): any failure is 2.
TEV_API tev_status tev_nif_extramac_aqmStall_enable(u32 asic, u32 core, u32 ignored, u32 port, u32* value,
                                                    u32 write);
TEV_API tev_status tev_nif_extramac_currTime_control(u32 asic, u32 core, u32 ignored, u32 port, u32* value,
                                                     u32 write);
TEV_API tev_status tev_nif_extramac_pch_enable(u32 asic, u32 core, u32 ignored, u32 port, u32* value,
                                               u32 write);
TEV_API tev_status tev_nif_extramac_pch_tx_type(u32 asic, u32 core, u32 ignored, u32 port, u32* value,
                                                u32 write);
TEV_API tev_status tev_nif_extramac_preemption_enable(u32 asic, u32 core, u32 ignored, u32 port, u32* value,
                                                      u32 write);
TEV_API tev_status tev_nif_extramac_timeBased_enable(u32 asic, u32 core, u32 ignored, u32 port, u32* value,
                                                     u32 write);
// Without hardware work in this body; *value is left as it is.
TEV_API tev_status tev_nif_kvrn_top_port08_ge_mode(u32 asic, u32 core, u32 ignored, u32* value, u32 write);
TEV_API tev_status tev_nif_kvrn_top_port09_ge_mode(u32 asic, u32 core, u32 ignored, u32* value, u32 write);
TEV_API tev_status tev_nif_kvrn_top_port10_ge_mode(u32 asic, u32 core, u32 ignored, u32* value, u32 write);
TEV_API tev_status tev_nif_kvrn_top_port11_ge_mode(u32 asic, u32 core, u32 ignored, u32* value, u32 write);
TEV_API tev_status tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(u32 asic, u32 core, u32 port, u32* value,
                                                             u32 write, u32 ignored);
TEV_API tev_status tev_nif_kvrn_mac_rx1_port_rx_crc_sel(u32 asic, u32 core, u32 port, u32* value, u32 write);
TEV_API tev_status tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(u32 asic, u32 core, u32 port, u32* value,
                                                             u32 write);
TEV_API tev_status tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(u32 asic, u32 core, u32 port, u8* value,
                                                              u32 write);
TEV_API tev_status tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(u32 asic, u32 core, u32 port, u32* value,
                                                                  u32 write, u32 ignored);
TEV_API tev_status tev_nif_kvrn_mac_static_ipg(void);
TEV_API tev_status tev_mac_txbuffer_drain(void);
TEV_API tev_status tev_nif_mac_set_nif_nru_cfg_ctrl(u32 asic, u32 core, u32 ignored, u32 port, u32 value);
TEV_API tev_status tev_nif_mac_set_local_lpbk(u32 asic, u32 core, u32 port, u32 enable);

// ORVEN SerDes control (libtev_ORVEN only): one field per operation at core 0,
// TLA 0 (core and tla are not used); a lane is 0-11, a quad 0-2. The window:
// the address word, then the data word.
TEV_API tev_status tev_write_NifSerdesAccAddrReg(u32 asic, u32 core, u32 word);
TEV_API tev_status tev_write_NifSerdesAccCtlReg(u32 asic, u32 core, u32 word);
TEV_API tev_status tev_read_NifSerdesAccCtlReg(u32 asic, u32 core, u32* out);
TEV_API tev_status tev_nif_serdes_register_reset(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_nif_serdes_phy_core_reset(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_nif_serdes_set_rxclk_fix_en(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_nif_serdes_common_apb_reset(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_nif_serdes_set_pmld_mode(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_nif_serdes_set_pmld_data(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_nif_serdes_set_phy_ctrl_rate1_per_quad(u32 asic, u32 core, u32 tla, u32 quad,
                                                              u32 value);
TEV_API tev_status tev_nif_serdes_set_phy_ctrl_rate2_per_quad(u32 asic, u32 core, u32 tla, u32 quad,
                                                              u32 value);
TEV_API tev_status tev_nif_serdes_set_cpu_reset_per_quad(u32 asic, u32 core, u32 tla, u32 quad, u32 value);
TEV_API tev_status tev_nif_serdes_set_apb_reset_n_per_quad(u32 asic, u32 core, u32 tla, u32 quad, u32 value);
TEV_API tev_status tev_nif_serdes_set_cmu_rst_n_per_quad(u32 asic, u32 core, u32 tla, u32 quad, u32 value);
TEV_API tev_status tev_nif_serdes_set_ln_ctrl_rate_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32 value);
TEV_API tev_status tev_nif_serdes_set_ln_ctrl_width_per_lane(u32 asic, u32 core, u32 tla, u32 lane,
                                                             u32 value);
TEV_API tev_status tev_nif_serdes_set_ln_txclk_sel_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32 value);
TEV_API tev_status tev_nif_serdes_set_ln_ctrl_tx_en_per_lane(u32 asic, u32 core, u32 tla, u32 lane,
                                                             u32 value);
TEV_API tev_status tev_nif_serdes_set_ln_rate_chng_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32 value);
TEV_API tev_status tev_nif_serdes_set_ln_rst_n_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32 value);
TEV_API tev_status tev_nif_serdes_get_cm0_state_chng_rdy_per_quad(u32 asic, u32 core, u32 tla, u32 quad,
                                                                  u32* out);
TEV_API tev_status tev_nif_serdes_get_cm0_rst_per_quad(u32 asic, u32 core, u32 tla, u32 quad, u32* out);
TEV_API tev_status tev_nif_serdes_get_ln_state_chng_rdy_per_lane(u32 asic, u32 core, u32 tla, u32 lane,
                                                                 u32* out);
TEV_API tev_status tev_nif_serdes_get_ln_state_chng_rdy_all_lane(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_nif_serdes_get_ln_rx_rdy_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32* out);
TEV_API tev_status tev_nif_serdes_get_ln_rx_rdy_all_lane(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_nif_serdes_get_ln_tx_rdy_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32* out);
TEV_API tev_status tev_nif_serdes_get_ln_tx_rdy_all_lane(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_nif_serdes_get_ln_stat_rxvalid_all_lane(u32 asic, u32 core, u32 tla, u32* out);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(nif_cpe_status_record) == 16);
static_assert(sizeof(nif_mac_control_settings) == 5 && offsetof(nif_mac_control_settings, receiveEn) == 4);
static_assert(sizeof(nif_global_control_flags) == 4 && offsetof(nif_global_control_flags, macNumLimit) == 3);
static_assert(offsetof(nif_global_control_flags, txFifoRdThresholdEn) == 1 &&
              offsetof(nif_global_control_flags, txFifoRdPrefill4En) == 2 &&
              offsetof(nif_global_control_flags, macNum12Limit) == 3);
static_assert(sizeof(nif_mac_global_control) == 8 && offsetof(nif_mac_global_control, localLpbkEn) == 4);
#endif

// ---- NIF MAC statistics ----
// Receive counters (ids 1 to 38: slot id - 1) and transmit counters (ids 39 to
// 95: slot id - 39) of one port.
typedef struct nif_rx_stats_record {
  u64 counter[38];
} nif_rx_stats_record;
typedef struct nif_tx_stats_record {
  u64 counter[57];
} nif_tx_stats_record;
// The snapshot readers' names of the same records.
typedef nif_rx_stats_record nif_mac_rx_stats;
typedef nif_tx_stats_record nif_mac_tx_stats;
// One read per counter; a failed read keeps the slot; 0 whatever the reads returned.
TEV_API tev_status tev_nif_mac_rx_stats(u32 asic, u32 core, u32 tla, u32 port, nif_rx_stats_record* record);
TEV_API tev_status tev_nif_mac_tx_stats(u32 asic, u32 core, u32 tla, u32 port, nif_tx_stats_record* record);
// Every memory read whole; the record is filled only when all reads worked.
TEV_API tev_status tev_nif_mac_rx_stats0(u32 asic, u32 core, u32 ignored, u32 port, nif_mac_rx_stats* record);
TEV_API tev_status tev_nif_mac_tx_stats0(u32 asic, u32 core, u32 ignored, u32 port, nif_mac_tx_stats* record);
TEV_API tev_status tev_nif_mac_rx_stats1(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_mac_tx_stats1(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
// The diagnostic-frame counts of one MAC, then its received and transmitted
// byte and frame counts.
typedef struct nif_olvd_stats {
  olvd_frame_stats frames;
  u64 rxBytes;
  u64 rxFrames;
  u64 txBytes;
  u64 txFrames;
} nif_olvd_stats;
#ifdef __cplusplus
static_assert(sizeof(nif_olvd_stats) == 56 && offsetof(nif_olvd_stats, rxBytes) == 24 &&
              offsetof(nif_olvd_stats, txFrames) == 48);
#endif
// Without counters of its own: writes nothing and returns 0 (not in every
// variant's library).
TEV_API tev_status tev_nif_get_olvd_stats(u32 asic, u32 core, u32 mac, nif_olvd_stats* stats);

// ---- NIF initialisation, NRU mapping and SerDes macro checks ----
TEV_API tev_status tev_nif_asic_init(u32 asic, u32 core, u32 mac12);
TEV_API tev_status tev_nru_standby_nif_mac_nru_mac(u32 asic, u32 core, u32 tla, u32 nif_mac_port,
                                                   u16* nru_mac_port);
TEV_API tev_status tev_nif_pre_init_workarounds(u32 asic_count);
TEV_API tev_status tev_nif_serdes_macro_control_assert_reset(u32 asic, u32 core, u32 macro);
TEV_API tev_status tev_nif_serdes_macro_control_deassert_reset(u32 asic, u32 core, u32 macro);
TEV_API tev_status tev_nif_clock_locks_status_check(u32 asic);
// No registers to test: returns 0. Arguments are ignored.
TEV_API tev_status tev_nif_nug_scratch_reg_test(u32 a0, u32 a1, u32 a2, u32 a3);

// ---- NIF SerDes macros, clock slices and lane channels (VN registers) ----
// One entry of a channel-register table: register 0 to 127 (0xDEADBEEF ends
// the table), value, mask, override key (0xFF: fixed).
typedef struct serdes_reg_setting {
  u32 regIdOff;
  u32 regVal;
  u32 mask;
  u32 key;
} serdes_reg_setting;
#ifdef __cplusplus
extern "C" {
#endif
// The setting that powers the second OCI clock slice down.
TEV_API_DATA const serdes_reg_setting tev_oci_cs1_powerdown_reg;
#ifdef __cplusplus
}
#endif
TEV_API tev_status tev_nif_serdes_toggle_macro_control(u32 asic);
TEV_API tev_status tev_nif_serdes_dfe_disable(u32 asic);
TEV_API tev_status tev_nif_serdes_dfe_enable(u32 asic);
TEV_API tev_status tev_nif_oci_cs1_powerdown(u32 asic);
TEV_API tev_status tev_global_macro_init_nif_cs(u32 asic, serdes_reg_setting* nif_cs0,
                                                serdes_reg_setting* nif_cs1, serdes_reg_setting* oci_cs0,
                                                serdes_reg_setting* oci_cs1);
TEV_API tev_status tev_nif_serdes_channel_init(u32 asic, u32 core, u32 lane, serdes_reg_setting* table,
                                               serdes_reg_setting* overrides);
// PRBS test registers (VN only): one byte each way, a read gives 1 only for a
// field holding 1; the status is read only. Any failure is 2.
TEV_API tev_status tev_nif_serdes_prbs_control(u32 asic, u32 core, u32 tla, u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_prbs_lane(u32 asic, u32 core, u32 tla, u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_prbs_macrosel(u32 asic, u32 core, u32 tla, u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_prbs_other(u32 asic, u32 core, u32 tla, u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_prbs_rx_or_tx_bar(u32 asic, u32 core, u32 tla, u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_prbs_status(u32 asic, u32 core, u32 tla, u8* value, u32 write);
// One channel register by number (VN only; 46 of the 128 are served, any
// other number is 2 with nothing written).
TEV_API tev_status tev_nif_serdes_channel_register(u32 asic, u32 core, u32 tla, u32* value, u32 number,
                                                   u32 write);

// ---- NIF energy-efficient Ethernet ----
typedef struct nif_eee_timers {
  u16 lpiMinimumTime;
  u16 lpiActivateWaitTime;
  u16 lpiDeactivateWaitTime;
} nif_eee_timers;
typedef struct nif_eee_status {
  u8 syncStatus;
  u8 txLpiActive;
  u8 rxLpiDetected;
} nif_eee_status;
typedef struct nif_eee_statistics {
  u64 lpiTransitionCntRx;
  u64 lpiTransitionCntTx;
  u64 lpiActiveCntRx;
  u64 lpiActiveCntTx;
} nif_eee_statistics;
TEV_API tev_status tev_nif_port_eee_set_config(u32 asic, u32 core, u32 mac_port, u32 enable);
TEV_API tev_status tev_nif_10g_port_eee_set_config(u32 asic, u32 core, u32 mac_port, u32 enable);
TEV_API tev_status tev_nif_port_eee_speed_1g_set_timers(u32 asic, u32 core, u32 ignored,
                                                        const nif_eee_timers* timers);
TEV_API tev_status tev_nif_port_eee_speed_10g_set_timers(u32 asic, u32 core, u32 ignored,
                                                         const nif_eee_timers* timers);
TEV_API tev_status tev_nif_port_eee_get_status(u32 asic, u32 core, u32 mac_port, nif_eee_status* status);
TEV_API tev_status tev_nif_port_eee_get_statistics(u32 asic, u32 core, u32 mac_port,
                                                   nif_eee_statistics* stats);

// ---- MAC information records and NIF debug frames ----
// Items 0 to 28: a valid flag and a number or the address of a constant text.
typedef struct nif_mac_info_item {
  u8 valid;
  uintptr_t value;
} nif_mac_info_item;
typedef struct nif_ge_mac_info {
  u32 reserved;  // not touched
  nif_mac_info_item item[29];
} nif_ge_mac_info;
TEV_API tev_status tev_nif_ge_mac_info(u32 asic, u32 core, u32 mac, u32 pma_port, nif_ge_mac_info* info);
TEV_API tev_status tev_nif_kvrn_mac_info(u32 asic, u32 core, u32 mac_port, u32 pma_port,
                                         nif_ge_mac_info* info);
TEV_API tev_status tev_nif_common_debug_header(u32 asic, u32 core, const u32* image);
TEV_API tev_status tev_set_nif_single_shot_status(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_get_nif_single_shot_status(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_debug_payload_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_debug_hdr_sel_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_clear_nif_debug_frame_insert(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_debug_frame_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_set_nif_debug_frame_insert(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(nif_rx_stats_record) == 304 && sizeof(nif_tx_stats_record) == 456);
static_assert(sizeof(serdes_reg_setting) == 16);
static_assert(sizeof(nif_eee_timers) == 6 && sizeof(nif_eee_status) == 3 && sizeof(nif_eee_statistics) == 32);
static_assert(sizeof(nif_mac_info_item) == 8 && offsetof(nif_mac_info_item, value) == 4);
static_assert(sizeof(nif_ge_mac_info) == 236 && offsetof(nif_ge_mac_info, item) == 4);
#endif

// NIF pause control, pause-quantum timers and the queue manager's NIF initialisations.
TEV_API tev_status tev_nif_set_tx_pause_generator_mode(u32 asic, u32 core, u32 tla, u32 port, u32 mode);
TEV_API tev_status tev_nif_nru_update_pause_timer_control(u32 asic, u32 core, u32 tla, u32 port,
                                                          u64 speed_mbps, u32 write);
TEV_API tev_status tev_qim_nif_pause_control_init(u32 asic);
TEV_API tev_status tev_qim_nif_pma_control_init(u32 asic);
TEV_API tev_status tev_qim_nif_debug_init(u32 asic);
TEV_API tev_status tev_qim_nif_pause_timer_control_init(u32 asic, u32 core, u32 clock);
TEV_API tev_status tev_qim_nru_pause_timer_control_init(u32 asic, u32 core, u32 clock);
TEV_API tev_status tev_qim_nif_tx_pause_enable(u32 asic, u32 core, u32 port, u32 mode);
TEV_API tev_status tev_qim_nif_tx_pause_disable(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_qim_nif_rx_pause_enable(u32 asic, u32 core, u32 tla, u32 port, u32 mode);
TEV_API tev_status tev_qim_nif_rx_pause_disable(u32 asic, u32 core, u32 tla, u32 port);
// counts[0..7]: the low 32 bits of the pause frames sent per CoS.
TEV_API tev_status tev_qim_get_bcn_nif_stats(u32 asic, u32 core, u32 tla, u32 port, u32* counts);
TEV_API tev_status tev_qim_is_collpased_cpuq_support_required(u32 asic, u8* required);
TEV_API tev_status tev_nif_pause_quanta_speed_XLG(u32 asic, u32 core, u32 a2, u32 a3);
TEV_API tev_status tev_qim_nif_mdio_status_control_init(u32 asic);

// NIF receive and transmit port maps and the transmit context map.
typedef struct nif_rx_portmap {
  u8 switch_to_nru;
  u8 squelch_en;
  u16 rx_port;
  u16 rx_context_id;
} nif_rx_portmap;
typedef struct nif_tx_portmap {
  u16 port_to_tx_fifo_map;
  u16 tx_port_map;
} nif_tx_portmap;
TEV_API tev_status tev_nif_set_rx_portmap(u32 asic, u32 core, u32 asic_port, u32 entry,
                                          const nif_rx_portmap* map);
TEV_API tev_status tev_nif_get_rx_portmap(u32 asic, u32 core, u32 asic_port, u32 entry, nif_rx_portmap* map);
TEV_API tev_status tev_nif_clear_rx_portmap(u32 asic, u32 core, u32 asic_port, u32 entry);
TEV_API tev_status tev_nif_set_orbis_cpu_rx_portmap(u32 asic, u32 core, u32 port, const nif_rx_portmap* map);
TEV_API tev_status tev_nif_set_rx_portmap_to_nru(u32 asic, u32 core, u32 tla, u32 mac, u32 value);
TEV_API tev_status tev_nif_get_rx_portmap_idx(u32 asic, u32 core, u32 asic_port, u8 port, u32 sub_port,
                                              u16* idx);
TEV_API tev_status tev_nif_set_tx_portmap(u32 asic, u32 core, u32 port, const nif_tx_portmap* map);
TEV_API tev_status tev_nif_get_tx_portmap(u32 asic, u32 core, u32 port, nif_tx_portmap* map);
TEV_API tev_status tev_nif_clear_tx_portmap(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_nif_set_tx_contextmap(u32 asic, u32 core, u32 asic_port, u32 entry, const u8* context);
TEV_API tev_status tev_nif_get_tx_contextmap(u32 asic, u32 core, u32 asic_port, u32 entry, u8* context);
TEV_API tev_status tev_nif_clear_tx_contextmap(u32 asic, u32 core, u32 asic_port, u32 entry);
TEV_API tev_status tev_nif_serdes_control_mux_cfg(u32 asic, u32 core, u32 a2, u32 a3);
TEV_API tev_status tev_nif_clear_tx_portmap_v2(u32 asic, u32 core, u32 a2);
TEV_API tev_status tev_nif_clear_tx_contextmap_v2(u32 asic, u32 core, u32 a2, u32 a3);

#ifdef __cplusplus
static_assert(sizeof(nif_rx_portmap) == 6 && offsetof(nif_rx_portmap, rx_context_id) == 4);
static_assert(sizeof(nif_tx_portmap) == 4 && offsetof(nif_tx_portmap, tx_port_map) == 2);
#endif

// Egress port FIFO of a NIF port: depth status, drain and empty flags, the
// zero check that forces the depth status clear, and the forced drains of the
// KVRN and GE MACs and of ports handed to the NRU (mac: the NIF MAC port;
// context: the port's egress context; tla: passed on, never used to address).
TEV_API tev_status _tev_nif_mac_epf_nif_port_set_fifo_depth_status(u32 asic, u32 core, u32 tla, u32 context,
                                                                   u32 value);
TEV_API tev_status tev_nif_mac_epf_info_set_drain_enable(u32 asic, u32 core, u32 context, u32 value);
TEV_API tev_status tev_nif_mac_epf_info_get_fifo_empty(u32 asic, u32 core, u32 context, u8* empty);
TEV_API tev_status tev_nif_is_kvrn_mode(u32 asic, u32 core, u32 tla, u32 mac, u32* kvrn);
TEV_API tev_status tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(u32 asic, u32 core, u32 tla, u32 mac,
                                                                         u32 context);
TEV_API tev_status tev_nif_mac_epf_fifo_depth_status_clear_wrapper(u32 asic, u32 core, u32 tla, u32 mac,
                                                                   u32 context);
TEV_API tev_status tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port(u32 asic, u32 core, u32 tla, u32 mac,
                                                                     u32 context, u32 refill);
TEV_API tev_status tev_nif_mac_epf_fifo_force_drain_enable_ge_port(u32 asic, u32 core, u32 tla, u32 mac,
                                                                   u32 context, u32 refill);
TEV_API tev_status tev_mac_epf_fifo_force_drain_enable(u32 asic, u32 core, u32 tla, u32 mac, u32 context,
                                                       u32 refill, u32 nru);
TEV_API tev_status tev_nif_kvrn_mac_set_rx_lcl_mii_lpbck(u32 asic, u32 core, u32 mac, u32 on);

// Supplied by the host process for ports handed to the NRU; the driver imports
// them weakly and calls them without testing for their presence. *kvrn is set
// non-zero for an NRU port on a KVRN MAC (the driver zeroes it first and reads
// it whatever the status).
ZEMRA_EXTERN_C __attribute__((weak)) tev_status tev_nru_is_kvrn_mode(u32 asic, u32 core, u32 mac, u32* kvrn);
ZEMRA_EXTERN_C __attribute__((weak)) tev_status tev_nru_epf_fifo_force_drain_enable_kvrn_port(u32 asic,
                                                                                              u32 core,
                                                                                              u32 mac,
                                                                                              u32 context);
ZEMRA_EXTERN_C __attribute__((weak)) tev_status tev_nru_epf_fifo_force_drain_enable_ge_port(u32 asic,
                                                                                            u32 core, u32 mac,
                                                                                            u32 context);

// ---- MDIO master ----

// One MDIO transaction on one of the twelve MDIO controllers, owned by the caller.
typedef struct nif_mdio_request {
  u8 controller;        // 0 to 11
  u8 clause45;          // 0 clause 22, 1 clause 45
  u16 deviceAddress;    // clause 45: the MMD device address
  u16 registerAddress;  // clause 22: the register; clause 45: sent in the address phase
  u16 mdcFreqCount;     // MDC frequency count
  u32 phyAddress;       // 5 bits
} nif_mdio_request;

#ifdef __cplusplus
extern "C" {
#endif
// Completion polls of a transaction (40 at load) and the microseconds slept
// before each (50 at load), shared by every ASIC and controller.
TEV_API_DATA u32 mdio_delay_loop;
TEV_API_DATA u32 mdio_delay_usec_time;
#ifdef __cplusplus
}
#endif

// params[0] becomes mdio_delay_loop, params[1] mdio_delay_usec_time; null changes nothing.
TEV_API void tev_mdio_set_params(const u32* params);
// One transaction: a write sends the low 16 bits of *data, a read stores the
// 16-bit result zero-extended into *data. 0x4000 when the controller did not
// finish within the polls; 0x1 for a null pointer.
TEV_API tev_status tev_nif_mdio_access(u32 asic, u32 ignored, const nif_mdio_request* request, u32* data,
                                       u32 write);
// Kept for callers: touch nothing and return 0.
TEV_API tev_status tev_get_cci_reg_scratch_value(u32 asic, u32* value);
TEV_API tev_status tev_set_cci_reg_scratch_value(u32 asic, u32 value);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(nif_mdio_request) == 12 && offsetof(nif_mdio_request, mdcFreqCount) == 6 &&
              offsetof(nif_mdio_request, phyAddress) == 8);
#endif

// Duplex change of a running port (ports 0 to 53): the port is quiesced, its
// MAC-buffer slice waited idle (a MAC soft reset of the port when it stays
// busy), the duplex written with the slice's high start threshold and the
// preemption fragment sizes that suit it, and the settings turned off
// restored. 0 when the duplex is already the one asked for; otherwise the OR
// of the last two restores (the EPF fill, MAC receive). A null duplex gives
// 0x1, a port past 53 0x8, before any access.
TEV_API tev_status tev_nif_autoneg_duplex_change_routine(u32 asic, u32 core, u32 reserved, u32 port,
                                                         u32 slice, u32 fifo, u32* duplex, u32 write,
                                                         u32 pass);

// Multi-gig silicon only (device type 1069, version 2; 0 without any port
// access elsewhere): the port's PMA port made equal to its MAC port, and the
// software negotiation result (mode, duplex, link speed) from a speed in bit/s.
TEV_API tev_status tev_nif_set_pma_mgig(u32 asic, u32 core, u32 reserved, u32 port);
TEV_API tev_status tev_nif_cfg_pause_timer(u32 asic, u32 core, u32 reserved, u32 port, u64 speed);
// Mb/s of a PHY speed code 0 to 19; 0x4 for a code past the table, 0x1 for a null output.
TEV_API tev_status tev_phy_speed_to_mbps(u32 code, u32* mbps);

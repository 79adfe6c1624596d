// Exported operations of the driver's network-port block (libtev_<variant>).
#pragma once
#include <stddef.h>

#include "tev/core.h"
#include "tev/import.h"

// Bring-up step of the pre-initialisation.
TEV_API tev_status tev_nif_nru_init(u32 asic);

// ---- Network ports ----

// SerDes APB register windows: an address word, then the data register. The
// flags are booleans; the OCI window has instance 0 only.
TEV_API tev_status tev_apb_nw_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                   u32* value);
TEV_API tev_status tev_apb_nw_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                    u32 value);
TEV_API tev_status tev_apb_sif_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                    u32* value);
TEV_API tev_status tev_apb_sif_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                     u32 value);
TEV_API tev_status tev_apb_oci_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                    u32* value);
TEV_API tev_status tev_apb_oci_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                     u32 value);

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

// ---- Network-port lane engine (NUG) ----
// A port is named by its NUG instance (the TLA, 0 and 1), its SerDes index
// (its first PMA lane, 0 to 7) and its port mode (0 10G, 1 SXI2, 2 SXI4, 3 25G,
// 4 DXI2, 5 DXI4, 6 40G over four lanes, 7 40G over two lanes, 10 100G; 8 and
// 9 have no port). An instance has PMA lanes 0 to 7 and data lanes 0 to 31.
// The core argument is not used. Lane bits past a lane vector are skipped.

// Lane maps, without register access: 0, ERR_ASIC_SW_NULL_PARAM or
// ERR_ASIC_SW_PARAM_OUT_OF_BOUND (outputs untouched). The lane list points at
// a constant table of consecutive data lanes.
TEV_API tev_status _tev_nug_get_data_lane(u32 mode, u32 serdes, u16* lane);
TEV_API tev_status _tev_nug_get_data_lanes(u32 mode, u32 serdes, u16* count, const u16** lanes);

// Lane resets: the port's data-lane or PMA-lane bits of one reset vector set
// (assert_reset non-zero) or cleared, the other bits kept. The FC-FEC resets
// are released only in mode 3 (ERR_ASIC_SW_INVALID_PARAM otherwise).
TEV_API tev_status tev_nug_mac_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_mac_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pcs_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pcs_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_mgig_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                           u32 assert_reset);
TEV_API tev_status tev_nug_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pma_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pma_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_fc_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 assert_reset);
TEV_API tev_status tev_nug_fc_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 assert_reset);
TEV_API tev_status tev_nug_mac_rx_single_lane_reset(u32 asic, u32 core, u32 inst, u32 data_lane,
                                                    u32 assert_reset);
// All eleven asserted, or released (the result then carries ERR_ASIC_SW_INVALID_PARAM
// outside mode 3, from the FC-FEC releases); the receive and transmit groups.
TEV_API tev_status tev_nug_lane_assert_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_lane_deassert_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_deassert_receive_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                          u32 assert_reset);
TEV_API tev_status tev_nug_deassert_transmit_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                           u32 assert_reset);
TEV_API tev_status tev_nug_kvrn_soft_reset(u32 asic, u32 core, u32 inst, u32 value);
TEV_API tev_status tev_nug_kvrn_get_soft_reset(u32 asic, u32 core, u32 inst, u8* out);
TEV_API tev_status tev_nug_set_kvrn_sig_detect(u32 asic, u32 core, u32 inst, u32 serdes, u32 set);
TEV_API tev_status tev_nug_serdes_select(u32 asic, u32 core, u32 inst, u32 serdes, u32 select);

// Port-mode constants, routing and FEC. A non-zero am_period_override replaces
// the alignment-marker period of every mode; callers that name this argument a
// skip flag must pass 0 to keep the mode's period.
TEV_API tev_status tev_nug_config_for_port_modes(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 fec,
                                                 u32 am_period_override);
TEV_API tev_status tev_nug_config_rate_mode_map(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_10g_25g_1_fec_mode(u32 asic, u32 core, u32 inst, u32 serdes, u32 fec, u32 mode);
TEV_API tev_status tev_nug_40g_2_fec_mode(u32 asic, u32 core, u32 inst, u32 serdes, u32 fec);
TEV_API tev_status tev_nug_40g_100g_4_fec_mode(u32 asic, u32 core, u32 inst, u32 serdes, u32 fec, u32 mode);
TEV_API tev_status tev_nug_lane_set_fec(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 value);
// MAC off, all resets asserted, routing cleared.
TEV_API tev_status tev_nug_stop(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);

// MAC and PCS settings of every data lane of a port, or of one data lane.
TEV_API tev_status tev_nug_mac_control_txenable(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 enable);
TEV_API tev_status tev_nug_mac_control_rxenable(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 enable);
TEV_API tev_status tev_nug_mac_ctrl_txen(u32 asic, u32 core, u32 inst, u32 lane, u32 enable);
TEV_API tev_status tev_nug_mac_ctrl_rxen(u32 asic, u32 core, u32 inst, u32 lane, u32 enable);
TEV_API tev_status tev_nug_get_mac_control_txenable(u32 asic, u32 core, u32 inst, u32 lane, u32 unused,
                                                    u32* enabled);
TEV_API tev_status tev_nug_get_mac_control_rxenable(u32 asic, u32 core, u32 inst, u32 lane, u32 unused,
                                                    u32* enabled);
TEV_API tev_status tev_nug_receive_pcs_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_receive_mac_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 crc_sel,
                                              u32 prem_sel, u32 mode);
TEV_API tev_status tev_nug_transmit_mac_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 prem_sel,
                                               u32 crc_override, u32 crc_check, u32 mode);
TEV_API tev_status tev_nug_mac_transmit_ipg(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32* ipg,
                                            u32 set);
TEV_API tev_status tev_nug_rx_ctrl_ipg_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 value);
TEV_API tev_status tev_nug_mac_olvdframe_loopback(u32 asic, u32 core, u32 inst, u32 nif_port, u8* value,
                                                  u32 set);
TEV_API tev_status tev_nug_handle_mac_tx_merge(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 value);
TEV_API tev_status tev_nug_mac_remote_fault_enable(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                   u32 value);

// Link state, auto-negotiation control (0 off, 1 hardware, 2 software speed)
// and software link speed.
TEV_API tev_status tev_nug_get_mac_lane_linkup(u32 asic, u32 core, u32 inst, u32 lane, u8* up);
TEV_API tev_status tev_nug_get_oci_lane_linkup(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u8* up);
TEV_API tev_status tev_nug_pcs_data_reception(u32 asic, u32 core, u32 inst, u32 serdes, u32* up, u32 mode);
TEV_API tev_status tev_nug_get_kvrn_pcs_status(u32 asic, u32 core, u32 inst, u32 entry, u8* out);
TEV_API tev_status tev_nug_mac_set_hw_autoneg(u32 asic, u32 core, u32 inst, u32 serdes, u8 value, u32 mode);
TEV_API tev_status tev_nug_mac_get_hw_autoneg(u32 asic, u32 core, u32 inst, u32 lane, u32* value);
TEV_API tev_status tev_nug_mac_get_mgig_hw_autoneg(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                   u32* value);
TEV_API tev_status tev_nug_mac_set_sw_link_speed(u32 asic, u32 core, u32 inst, u32 lane, u8 speed);
TEV_API tev_status tev_nug_mac_set_mgig_sw_link_speed(u32 asic, u32 core, u32 inst, u32 serdes, u8 speed,
                                                      u32 mode);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(nif_rx_stats_record) == 304 && sizeof(nif_tx_stats_record) == 456);
static_assert(sizeof(serdes_reg_setting) == 16);
static_assert(sizeof(nif_eee_timers) == 6 && sizeof(nif_eee_status) == 3 && sizeof(nif_eee_statistics) == 32);
static_assert(sizeof(nif_mac_info_item) == 8 && offsetof(nif_mac_info_item, value) == 4);
static_assert(sizeof(nif_ge_mac_info) == 236 && offsetof(nif_ge_mac_info, item) == 4);
#endif

// ---- MACsec engine ----
// A direction is a flag: 1 ingress (receive), 0 egress (transmit). The engine
// has two TLA instances and the one addressed is the direction XOR 1
// (instance 0 ingress, instance 1 egress).
typedef u32 macsec_direction;

// Frame checks and replay window of one port.
typedef struct macsec_port_config {
  u32 replayWindow;
  u32 validateFramesStrict;
  u32 validateFramesCheck;
  u32 replayProtect;
  u32 descPortSakIdx;
  u32 descTciE;
  u32 descPresent;
  u32 macSecHdrIdx;
  u32 e1C0Bypass;
  u32 inE0C1Check;
  u32 inSlGt47Check;
  u32 inPn0Check;
  u32 inV1Check;
  u32 inSc1Scb1Check;
  u32 inSc1Es1Check;
} macsec_port_config;
// Engine enable and per-port enable bits: ORed in by an enable, ANDed in
// (as masks) by a disable.
typedef struct macsec_port_enable_bits {
  u8 mscEnable;
  u8 portEnable2Bits;   // ports 64 to 71
  u32 portEnable1Bits;  // ports 32 to 63
  u32 portEnable0Bits;  // ports 0 to 31
} macsec_port_enable_bits;
typedef struct macsec_port_capability {
  u32 word[17];
} macsec_port_capability;

TEV_API tev_status tev_get_macsec_max_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_macsec_max_ports(u32* count);
TEV_API u32 tev_macsec_get_msc_inst_id(u32 asic, u32 core, u32 ignored, macsec_direction direction);
TEV_API void tev_macsec_get_min_max_msc_tla_inst_id(u8* min, u8* max, macsec_direction direction);
TEV_API tev_status tev_macsec_get_port_capability(macsec_port_capability* cap, u32* supported);
TEV_API tev_status tev_macsec_is_fss_macsec_supported(u32* supported);
TEV_API tev_status tev_macsec_supervisor_mode(u32* mode);
TEV_API tev_status tev_macsec_get_dev_enable(u32 asic, u32 core, u32 a2, u32 a3);
TEV_API tev_status tev_macsec_platform_sup(u32 asic, u32 core, u32 a2, u32 a3);
TEV_API tev_status tev_macsec_config_port(u32 asic, u32 core, u32 port, macsec_port_config* cfg,
                                          macsec_direction direction);
TEV_API tev_status tev_macsec_Rwe_config_port(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_macsec_port_enable(u32 asic, u32 core, macsec_direction direction,
                                          const macsec_port_enable_bits* bits, u32 port);
TEV_API tev_status tev_macsec_port_disable(u32 asic, u32 core, const macsec_port_enable_bits* masks,
                                           u32 port);
TEV_API tev_status tev_macsec_set_epf_disable_icv_insertion(u32 asic, u32 core, u32 value);
// Queue-manager defaults: every engine instance; further arguments are not read.
TEV_API tev_status tev_qim_set_msc_enable(u32 asic);
TEV_API tev_status tev_qim_config_msc_port_ctl_config(u32 asic);
TEV_API tev_status tev_qim_config_msc_port_replay_table(u32 asic);
TEV_API tev_status tev_qim_config_msc_sak_replay_table(u32 asic);
TEV_API tev_status tev_qim_config_msc_egr_tci_an_table(u32 asic);
TEV_API tev_status tev_qim_config_msc_pkt_num_table(u32 asic);

// Key, salt and SCI of a secure association, filled by the caller. The key
// words are the caller's key material; the driver keeps no copy.
typedef struct macsec_key_info {
  u8 aes256Mode;
  u8 bypass;
  u8 inUse;
  u8 portSakIdx;
  u8 confOffset;
  u32 defaultSciHi;
  u32 defaultSciLo;
  u32 cipherKey[8];  // cipherKey0 to cipherKey7
  u32 block[4];      // block0 to block3: the first hash-subkey value
  u32 reserved[4];
  u32 ssciXorSaltHi;
  u32 saltMid;
  u32 saltLo;
} macsec_key_info;
typedef struct macsec_sa_next_pn {
  u64 sci;  // defaultSciHi in the high half
  u32 an;
  u32 nextPn;
} macsec_sa_next_pn;

TEV_API tev_status tev_macsec_add_key_info(u32 asic, u32 core, u32 port, u32 sa, macsec_direction direction,
                                           const macsec_key_info* key);
TEV_API tev_status tev_macsec_init_adj_resource(u32 asic, u32 core, u32 sa, macsec_direction direction);
TEV_API tev_status tev_macsec_adj_free_resource(u32 asic, u32 core, u32 ignored, u32 sa,
                                                macsec_direction direction);
TEV_API tev_status tev_macsec_clear_sak_stats(u32 asic, u32 core, u32 sa, u32 ignored,
                                              macsec_direction direction);
TEV_API tev_status tev_macsec_update_xpn(u32 asic, u32 core, macsec_direction direction, u32 ignored,
                                         u32 pn_lo, u32 pn_hi, u32 sa);
TEV_API tev_status tev_macsec_get_tx_sa_next_pn(u32 asic, u32 core, u32 sa, u32 ignored,
                                                macsec_sa_next_pn* out);
TEV_API tev_status tev_macsec_get_rx_sa_next_pn(u32 asic, u32 core, u32 sa, u32 ignored,
                                                macsec_sa_next_pn* out);
TEV_API tev_status tev_macsec_set_rx_sa_next_pn(u32 asic, u32 core, u32 ignored, u32 sa, u32 pn);
TEV_API tev_status tev_get_msc_interrupt_status(u32 asic, u32 core, u32* met, u32 instance);
// sas has room for 32 SA numbers.
TEV_API tev_status tev_get_msc_pn_threshold(u32 asic, u32 core, u32* met, u16* sas, u8* count, u32 instance);

// FIPS test block of one engine instance (instance = direction XOR 1).
typedef struct macsec_fips_ctl {
  u8 aes256Mode;
  u8 encryptEn;
  u8 hashUnit;
  u8 aesUnit;
} macsec_fips_ctl;
TEV_API tev_status tev_macsec_write_MscFipsCtl(u32 asic, u32 core, u32 instance, const macsec_fips_ctl* ctl);
TEV_API tev_status tev_macsec_write_MscFipsCipherKey(u32 asic, u32 core, u32 instance, const u32* key);
TEV_API tev_status tev_macsec_write_MscFipsCounterBlock(u32 asic, u32 core, u32 instance, const u32* block);
TEV_API tev_status tev_macsec_write_MscFipsCounter(u32 asic, u32 core, u32 instance, const u32* value);
TEV_API tev_status tev_macsec_write_MscFipsInputBlock(u32 asic, u32 core, u32 instance, const u32* data);
TEV_API tev_status tev_macsec_write_MscFipsInputBlockPad(u32 asic, u32 core, u32 instance, const u32* pad);
TEV_API tev_status tev_macsec_write_MscFipsHashSubkey(u32 asic, u32 core, u32 instance, const u32* h);
TEV_API tev_status tev_macsec_write_MscFipsHashResult(u32 asic, u32 core, u32 instance, const u32* result);
TEV_API tev_status tev_macsec_write_MscFipsExe(u32 asic, u32 core, u32 instance, const u32* go);
TEV_API tev_status tev_macsec_read_MscFipsHashResult(u32 asic, u32 core, u32 instance, u32* result);
TEV_API tev_status tev_macsec_read_MscFipsInputBlock(u32 asic, u32 core, u32 instance, u32* data);

// Ingress lookup entries: value/mask form and conversions. Value = Y and
// mask = X XOR Y; X = value XOR mask and Y = value (mode 1). Lengths are in
// bytes, at most 64; conversions work on whole 32-bit words.
typedef struct macsec_xy_state {
  u32 length;  // low 16 bits used
  u8 value[64];
  u8 mask[64];
  u8 mode;  // 1: the rule above; 0: X = mask AND NOT value, Y = mask AND value
} macsec_xy_state;
typedef struct macsec_rx_lookup_info {
  u32 port;
  u32 tci;  // written by a TCI-mode install
  u32 reserved0;
  u32 an;
  u32 reserved1[4];
  u32 sciHi;
  u32 sciLo;
  u32 reserved2[9];
  u8 matchSci;  // non-zero: match the SCI; zero: match TCI and AN
  u8 confOffset;
  u32 validateFramesStrict;  // written by an SCI-mode install
  u32 validateFramesCheck;
  u32 replayProtect;
  u32 replayWindow;
  u32 aes256Mode;
  u32 portFlags;  // bit 0 validate check, bit 1 replay protect, bit 3 validate strict
  u32 xpnMode;
} macsec_rx_lookup_info;
typedef struct macsec_tx_lookup_info {
  u8 portIdx;     // 127 written back when tciWrite is set
  u8 portSakIdx;  // 63 written back when tciWrite is set
  u32 nextPn;
  u32 nextPnHi;
  u8 replacePktTciAn;
  u8 tci;  // written by an install with tciWrite set
  u8 an;
  u8 tciWrite;
  u8 aes256Mode;
  u8 confOffset;
  u32 tciFlags;
  u32 xpnMode;
} macsec_tx_lookup_info;
// *x and *y: heap blocks the caller frees with __selva_free.
TEV_API tev_status macsec_convert_to_xy(macsec_xy_state* state, u32** x, u32** y);
TEV_API tev_status _tev_macsec_convert_to_XY(const u8* value, const u8* mask, u32 length, u8* x, u8* y);
TEV_API tev_status _tev_macsec_convert_from_XY(const u32* x, const u32* y, u32 length, u32* value, u32* mask);
TEV_API tev_status macsec_convert_from_xy(u32 length, const u32* x, const u32* y, u32* value, u32* mask);
TEV_API tev_status tev_macsec_init_cams(u32 asic, u32 core, u32 index);
TEV_API tev_status tev_macsec_add_rx_lookup_info(u32 asic, u32 core, u32 sa, u32 ignored, u32 lowest_pn,
                                                 macsec_rx_lookup_info* rec, u32 egress_sa);
TEV_API tev_status tev_macsec_add_tx_lookup_info(u32 asic, u32 core, u32 sa, macsec_tx_lookup_info* rec);
TEV_API tev_status tev_macsec_lookup_free_resource(u32 asic, u32 core, u32 ignored, u32 sa,
                                                   macsec_direction direction);
TEV_API tev_status tev_macsec_is_lookup_info_valid(u32 asic, u32 core, u32 ignored, u32 direction, u32 sa,
                                                   u32 an, u8* valid);

// Counters and configuration shows; printing only while tev_print_enabled is set.
typedef struct macsec_rx_sa_stats {
  u32 inPktsOk;
  u32 inPktsInvalid;
  u32 inPktsNotValid;
  u32 inPktsNotUsingSa;
  u32 inPktsUnusedSa;
  u32 inPktsDelayed;
  u64 inOctetsValidated;
  u64 inOctetsDecrypted;
} macsec_rx_sa_stats;
typedef struct macsec_tx_sa_stats {
  u32 outPktsProtected;
  u32 outPktsEncrypted;
  u64 outOctetsProtected;
  u64 outOctetsEncrypted;
} macsec_tx_sa_stats;
// Slots 0 and 5 are left as the caller set them.
typedef struct macsec_port_stats {
  u64 slot[10];
} macsec_port_stats;
TEV_API tev_status tev_macsec_clear_port_stats(u32 asic, u32 core, u32 port, macsec_direction direction);
TEV_API tev_status tev_macsec_get_rx_sa_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_rx_sa_stats* out);
TEV_API tev_status tev_macsec_get_rx_sc_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_rx_sa_stats* out);
TEV_API tev_status tev_macsec_get_tx_sa_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_tx_sa_stats* out);
TEV_API tev_status tev_macsec_get_tx_sc_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_tx_sa_stats* out);
TEV_API tev_status tev_macsec_get_global_stats(u32 asic, u32 core, u32 port, macsec_port_stats* out);
TEV_API tev_status tev_macsec_ingress_cfg_show(u32 asic, u32 core, u32 port, u32 index);
TEV_API tev_status tev_macsec_egress_cfg_show(u32 asic, u32 core, u32 port, u32 index);

// Stacking-link (dkx) ports and channels.
typedef struct macsec_desc_ctl {
  u16 bypassEn;
  u16 size64;
} macsec_desc_ctl;
typedef struct macsec_desc_version {
  u32 portUsesV2Hi;   // ports 64 to 71
  u32 portUsesV2Mid;  // ports 32 to 63
  u32 portUsesV2Low;  // ports 0 to 31
} macsec_desc_version;
// Value (V) and mask (M) parts of a receive channel's lookup entry.
typedef struct macsec_dkx_rx_match {
  u32 port;
  u32 tci;
  u32 reserved;
  u32 an;
  u32 macSaHiMask;
  u32 macSaLoMask;
  u32 macDaHiMask;
  u32 macDaLoMask;
  u32 sciHi;
  u32 sciLo;
  u32 portMask;
  u32 tciMask;
  u32 anMask;
  u32 macSaHi;
  u32 macSaLo;
  u32 macDaHi;
  u32 macDaLo;
  u32 sciHiMask;
  u32 sciLoMask;
} macsec_dkx_rx_match;
TEV_API tev_status tev_macsec_dkx_port_enable(u32 asic, u32 core, u32 port, macsec_port_config* cfg,
                                              const macsec_desc_ctl* desc, const macsec_desc_version* ver,
                                              macsec_direction direction);
TEV_API tev_status tev_macsec_dkx_port_disable(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_macsec_dkx_program_tx_channel(u32 asic, u32 core, u32 port, u32 sa,
                                                     const macsec_key_info* key, macsec_direction direction);
TEV_API tev_status tev_macsec_dkx_program_rx_channel(u32 asic, u32 core, u32 ignored, u32 sa,
                                                     const macsec_key_info* key,
                                                     const macsec_dkx_rx_match* match,
                                                     macsec_direction direction);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(macsec_port_config) == 60 && offsetof(macsec_port_config, inSc1Es1Check) == 56);
static_assert(sizeof(macsec_port_enable_bits) == 12 &&
              offsetof(macsec_port_enable_bits, portEnable1Bits) == 4);
static_assert(sizeof(macsec_port_capability) == 68);
static_assert(sizeof(macsec_key_info) == 92 && offsetof(macsec_key_info, defaultSciHi) == 8 &&
              offsetof(macsec_key_info, block) == 48 && offsetof(macsec_key_info, ssciXorSaltHi) == 80);
static_assert(sizeof(macsec_sa_next_pn) == 16 && offsetof(macsec_sa_next_pn, an) == 8);
static_assert(sizeof(macsec_fips_ctl) == 4);
static_assert(sizeof(macsec_xy_state) == 136 && offsetof(macsec_xy_state, mode) == 132);
static_assert(sizeof(macsec_rx_lookup_info) == 108 && offsetof(macsec_rx_lookup_info, matchSci) == 76 &&
              offsetof(macsec_rx_lookup_info, validateFramesStrict) == 80);
static_assert(sizeof(macsec_tx_lookup_info) == 28 && offsetof(macsec_tx_lookup_info, nextPn) == 4 &&
              offsetof(macsec_tx_lookup_info, tciFlags) == 20);
static_assert(sizeof(macsec_rx_sa_stats) == 40 && offsetof(macsec_rx_sa_stats, inOctetsValidated) == 24);
static_assert(sizeof(macsec_tx_sa_stats) == 24 && offsetof(macsec_tx_sa_stats, outOctetsProtected) == 8);
static_assert(sizeof(macsec_port_stats) == 80);
static_assert(sizeof(macsec_desc_ctl) == 4 && sizeof(macsec_desc_version) == 12);
static_assert(sizeof(macsec_dkx_rx_match) == 76);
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

// PTP system time of the timer block: nanoseconds (64 bits) and a 32-bit
// sub-nanosecond fraction.
typedef struct ptp_clock_config {
  u32 clock_source;   // 0: run from the native clock, ignore the PTP clock inputs
  u32 internal_sync;  // non-zero: use and pulse the internal SYNC
  u32 unused0;
  u32 unused1;
  u64 drift_ns;
  u32 drift_sub_ns;
} ptp_clock_config;
TEV_API tev_status tev_ptp_clock_init(u32 asic);
TEV_API tev_status tev_ptp_clk_init(u32 asic, const ptp_clock_config* cfg);
TEV_API tev_status tev_ptp_setup_clock_read(u32 asic);
TEV_API tev_status tev_ptp_generate_internal_SYNC_pulse(u32 asic);
TEV_API tev_status tev_ptp_get_system_clock(u32 asic, u32 core, u32 sync, u64* seconds, u32* nanoseconds,
                                            u32* sub_ns);
TEV_API tev_status tev_ptp_config_system_time(u32 asic, u32 core, u64 time_ns, u32 set, u32 no_pulse);
// The enable flag comes first, the ASIC second.
TEV_API tev_status tev_ptp_set_system_time(u32 enable, u32 asic, u64 drift_ns, u32 drift_sub_ns);
TEV_API tev_status tev_ptp_reset_clk_config(u32 asic);
TEV_API tev_status tev_ptp_config_clk_offset(u32 asic, u32 core, u64 offset_ns, u32 enable);
// Without hardware work here: they take the words their callers pass and return 0.
TEV_API tev_status tev_is_ptp_supported(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_sif_set_delay_value(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_sif_delay_adjust_set(u32, u32, u32, u32, u32);
TEV_API tev_status _tev_ptp_sif_delay_adjust_set(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_get_ingress_timestamp(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_get_adjusted_egress_timestamp(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_stack_is_full_ring(u32, u32, u32, u32, u32);
// Stores 0 into all six outputs.
TEV_API tev_status tev_ptp_get_sif_egress_timestamp(u32 asic, u32 core, u8* a, u8* b, u8* c, u8* d, u32* e,
                                                    u32* f);
#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(ptp_clock_config) == 32 && offsetof(ptp_clock_config, drift_ns) == 16 &&
              offsetof(ptp_clock_config, drift_sub_ns) == 24);
#endif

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

// PTP timestamp FIFOs: timestamping on and off, a port's FIFO reset pulse, the
// flush of both FIFOs, the offload's descriptor queues of the two timestamp
// banks, and the geometry the host sizes its timestamp rings by.
TEV_API tev_status tev_ptp_enable_timestamp(u32 asic, u32 core, u32 value);
TEV_API tev_status _tev_asic_ptp_enable_timestamp(u32 asic, u32 core, u16 value);
TEV_API tev_status tev_ptp_clear_entries(u32 asic, u32 core, u32 ignored, u32 port, u32 ignored2);
TEV_API tev_status _tev_asic_ptp_clear_entries(u32 asic, u32 core, u32 ignored, u32 port);
TEV_API tev_status tev_ptp_flush_ptp_timestamp_fifos(u32 asic);
TEV_API tev_status tev_ptp_internal_desc_init(u32 asic, u32 core);
TEV_API tev_status tev_get_nif_ts_fifo_table_size(u32* size);
TEV_API tev_status tev_get_nif_ts_fifo_entry_size(u8* bytes);
TEV_API tev_status tev_get_egr_ts_fifo_table_size(u32* size);
TEV_API tev_status tev_get_egr_ts_fifo_entry_size(u8* bytes);
TEV_API tev_status tev_get_max_nif_ports(u32* ports);
TEV_API tev_status tev_get_port_le_idx_mask(u16* mask);
TEV_API tev_status tev_get_num_of_nif_mac_per_fifo(u16* count, u8* first);
TEV_API tev_status tev_get_ptp_num_nif_fifos_per_inst(u32 asic, u32 core, u8* fifos);
TEV_API tev_status tev_get_ptp_num_nru_fifos_per_asic(u32 asic, u8* fifos);
TEV_API tev_status tev_get_max_nru_ports(u32* ports);
TEV_API tev_status tev_get_nru_ts_fifo_table_size(u32* size);
TEV_API tev_status tev_get_nru_ts_fifo_entry_size(u8* bytes);
TEV_API tev_status tev_get_ptp_offload_buffers(u8* buffers);

// ---- Security engine tables ----

// Packet-format checks, 1 disabling one: element d * 24 + c * 4 + i for
// direction d (outbound, inbound), check c (l2 header, l3 header, l4 header,
// l4 payload, l3 offset, l4 offset) and instance i.
typedef struct sec_packet_format_check {
  u8 disable[48];
} sec_packet_format_check;
// Flex-field selects of the security engine's frame descriptor.
typedef struct sec_fd_flex_fields {
  u8 wanMacSecOffsetByteSelect;
  u8 wanMacSecOffsetWordSelect;
  u8 backTrackByteSectagByteSelect;
  u8 backTrackByteSectagWordSelect;
  u8 subPortByteSelect;
  u8 subPortWordSelect;
} sec_fd_flex_fields;

// Width in bits of counter n of the security statistics table (0 stored on failure).
TEV_API tev_status tev_SecStatisticsTable_getcount0_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount1_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount2_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount3_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount4_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount5_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount6_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount7_size(u32 asic, u8* bits);
// The EPF's ICV-insertion word ANDed with the RWE's adjustment bit.
TEV_API tev_status tev_macsec_get_epf_disable_icv_insertion(u32 asic, u32 core, u32* on);
TEV_API tev_status tev_macsec_set_msc_bypass_enable(void);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(sec_packet_format_check) == 48 && sizeof(sec_fd_flex_fields) == 6);
#endif

// ---- Crypto module: FIPS tunnel, random numbers, SA tables ----

// The FIPS engine of the security engine, driven by the host one register at
// a time. Word i of a caller's buffer is the register field numbered i; a
// non-zero write flag writes the buffer into the register, zero reads the
// register into it. The output registers are read-only: writing them is
// refused (0x40) and a zero image is written.
typedef struct sec_tunnel_control {
  u8 engine_id;
  u8 aes_mode_256;
  u8 auth_valid;
} sec_tunnel_control;
TEV_API tev_status tev_cm_asic_get_sec_tunnel_status(u32 asic, u32 core, u8* done);
TEV_API tev_status tev_write_sec_tunnel_control_slot_number(u32 asic, u32 core,
                                                            const sec_tunnel_control* ctl);
TEV_API tev_status tev_write_sec_tunnel_control_fips_mode(u32 asic, u32 core, const sec_tunnel_control* ctl);
TEV_API tev_status tev_cm_read_asic_sec_tunnel_control(u32 asic, u32 core, sec_tunnel_control* ctl);
TEV_API tev_status tev_cm_asic_sec_tunnel_key_in(u32 asic, u32 core, u32* key, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_data_in(u32 asic, u32 core, u32* data, u32 wide, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_data_out(u32 asic, u32 core, u32* data, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_auth_in_remainder(u32 asic, u32 core, u32* auth, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_auth_out(u32 asic, u32 core, u32* auth, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_enc_opcode(void);
TEV_API tev_status tev_cm_get_sec_stats_bob_addr(void);
TEV_API tev_status tev_cm_asic_get_secframes_count_inbound(void);
TEV_API tev_status tev_cm_asic_get_secframes_count_outbound(void);

// Random-number generator and DRBG working state. Entropy: [0] high 16 and [1]
// low 32 bits of the reseed counter, [2] to [9] the entropy from the most
// significant word down. DRBG state: [0] high 16 and [1] low 32 bits of the
// reseed counter, [2] to [5] K and [6] to [9] V, most significant word first.
// Reseed threshold: [0] low 32 bits, [1] high 16 bits.
typedef struct cm_rng_entropy_config {
  u32 word[10];
} cm_rng_entropy_config;
typedef struct cm_drbg_state {
  u32 word[10];
} cm_drbg_state;
typedef struct cm_rng_reseed_threshold {
  u32 word[2];
} cm_rng_reseed_threshold;
typedef struct cm_rng_fifo_data {
  u8 valid;
  u32 r0;
  u32 r1;
  u32 r2;
  u32 r3;
} cm_rng_fifo_data;
TEV_API tev_status tev_cm_asic_rng_entropy_config(u32 asic, u32 core, u32 ignored, cm_rng_entropy_config* rec,
                                                  u32 write);
TEV_API tev_status tev_zmra_drbg_init_k_and_v_config(u32 asic, u32 core, u32 ignored, cm_drbg_state* rec,
                                                     u32 write);
TEV_API tev_status tev_cm_asic_rng_reseed_threshold(u32 asic, u32 core, cm_rng_reseed_threshold* rec,
                                                    u32 write);
TEV_API tev_status tev_cm_asic_rng_fifo_get(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_cm_asic_rng_fifo_read(u32 asic, u32 core, cm_rng_fifo_data* rec);
TEV_API tev_status tev_get_fifo(void);

// One SA of the crypto module's SA table, as the caller writes and reads it;
// u32 members carry their field's value in their low bits.
typedef struct cm_sa_entry {
  u32 reserved;
  u32 checkVersionOrL4HeaderType;
  u32 nonCapwapDtlsSessionOrInsertIV;
  u32 replayCheckEnable;
  u32 replayWindowSize;
  u32 cryptoAlgorithm;
  u32 cryptoProtocol;
  u32 direction;
  u32 valid;
  u32 dtlsVersionOrPreSectagL4HeaderOffset;
  u32 dtlsTypeOrPreSecAuthLen;
  u64 dtlsSequenceNumberOrSalt0To47;
  u32 dtlsEpochOrSalt48To63;
  u64 encryptionKeyWord0;
  u64 encryptionKeyWord1;
  u64 encryptionKeyWord2;
  u64 encryptionKeyWord3;
  u32 authKeyWord0;
  u32 authKeyOpadOrHSquareWord0;
  u64 authKeyWord1;
  u64 authKeyWord2;
  u64 authKeyOpadOrHSquareWord1;
  u64 authKeyOpadOrHSquareWord2;
  u32 capwapDtlsHdrTemplateOrConfOffset;
  u32 initVectorSalt;
  u64 initVectorNonceExplicit;
  u32 extendedSequenceNumber;
  u32 seqnOverflow;
  u32 ipsecModeOrAN1;
  u32 ipsecProtocolOrAN0;
  u32 spi;
  u64 sci;
} cm_sa_entry;
// An SA's anti-replay window.
typedef struct cm_replay_window {
  u64 seqn;
  u32 mask0;
  u32 mask1;
  u32 mask2;
  u32 mask3;
  u32 mask4;
  u32 mask5;
  u32 mask6;
  u32 mask7;
} cm_replay_window;
// One SA of the VN crypto module's SA table (plain CAPWAP/DTLS fields), as
// the caller writes and reads it; the first word is not an SA field. Its
// members lie where cm_sa_entry has the dual-purpose fields they replace.
typedef struct sec_sa_entry {
  u32 reserved;
  u32 checkVersion;
  u32 nonCapwapDtlsSession;
  u32 replayCheckEnable;
  u32 replayWindowSize;
  u32 cryptoAlgorithm;
  u32 cryptoProtocol;
  u32 direction;
  u32 valid;
  u32 dtlsVersion;
  u32 dtlsType;
  u64 dtlsSequenceNumber;
  u32 dtlsEpoch;
  u64 encryptionKeyWord0;
  u64 encryptionKeyWord1;
  u64 encryptionKeyWord2;
  u64 encryptionKeyWord3;
  u32 authKeyWord0;
  u32 authKeyOpadOrHSquareWord0;
  u64 authKeyWord1;
  u64 authKeyWord2;
  u64 authKeyOpadOrHSquareWord1;
  u64 authKeyOpadOrHSquareWord2;
  u32 capwapDtlsHdrTemplate;
  u32 initVectorSalt;
  u64 initVectorNonceExplicit;
} sec_sa_entry;
// The record is the library's: a cm_sa_entry in VK and ORVEN, a sec_sa_entry
// in VN.
TEV_API tev_status tev_cm_asic_sec_sa_entry(u32 asic, u32 core, u32 sa, u32 write, void* rec);
TEV_API tev_status tev_cm_asic_anti_replay_table(u32 asic, u32 core, u32 entry, cm_replay_window* rec,
                                                 u32 write);
TEV_API tev_status tev_cm_asic_init_tables(u32 asic);
TEV_API tev_status tev_cm_asic_dtls_seq_num_threshold(u32 asic);
TEV_API u32 tev_cm_asic_sa_entry_get_word_index(u32 i);
TEV_API tev_status tev_cm_get_sec_stats_src_base_addr(u32 asic, u32 core, u32* addr);
TEV_API tev_status tev_cm_get_sa_offload_stats_info(u32 asic, u32 core, u32* a, u32* b, u32* entries, u32* c,
                                                    u32* d);
TEV_API tev_status _tev_get_sec_sa_entry_table_info_num_entries(u32 asic, u32* n);
TEV_API tev_status tev_get_sec_sa_entry_table_info_num_cores(u32 asic, u8* n);
TEV_API tev_status tev_get_sec_sa_entry_table_info_num_instances(u32 asic, u16* n);
TEV_API tev_status tev_cm_init_check(u32 asic, u32* n);
TEV_API tev_status tev_cm_asic_set_service_transition_table(void);
TEV_API tev_status tev_cm_asic_sa_entry_one_word(void);
TEV_API tev_status tev_cm_write_sec_ib_rmu_buf_threshold(void);

// ---- Security engine services ----

// One service of one SA as the caller describes it; the unused members keep
// the record's layout.
typedef struct sec_service_config {
  u32 sa;
  u32 gcm;
  u32 unused0[6];
  u32 direction;  // for WAN MACsec and fabric security also the TCAM side: non-zero egress
  u32 unused1;
  u32 crypto_protocol;
  u32 crypto_algorithm;
  u32 unused2;
  u32 ipsec_protocol;
  u32 unused3;
  u8 format_checks[49];  // the first 48 bytes: a sec_packet_format_check
  u32 sub_port;
  u32 port_sak_index;
  u32 sci_lo;
  u32 sci_hi;
  u32 sc_index;
  u32 sc_an_entry;
  u32 egress_tcam_entry;
  u8 l4_checksum_to_zero;
  u8 ethertype_swap_disabled;
  u16 inssec_ethertype;
  u32 service_id;
  u8 unused4;
  u8 capwap_flow;
} sec_service_config;
typedef struct sec_statistics_entry {
  u32 count0;
  u32 count1;
  u32 count2;
  u32 count3;
  u32 count4;
  u32 count5;
  u64 count6;
  u64 count7;
} sec_statistics_entry;
TEV_API tev_status tev_sec_ipsec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_sec_wanmacsec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_sec_dtlssec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_sec_fabricsec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_asic_set_capwap_flow_bit(u32 asic, u32 core, u32 index, u32 value, u32 write);
TEV_API tev_status tev_sec_control_set(u32 asic, u32 core, u32 service);
TEV_API tev_status tev_sec_macsec_tag_check_control(u32 asic);
TEV_API tev_status tev_sec_invalidate_sa(u32 asic, u32 core, u32 sa);
TEV_API tev_status tev_sec_ingress_tcam_reset(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_sec_egress_tcam_reset(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_SecStatisticsTable_get(u32 asic, u32 core, u32 entry, sec_statistics_entry* out);
TEV_API tev_status tev_SecStatisticsTable_clear(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_SecBypassFrameCount_get(u32 asic, u32 core, u64* count);
TEV_API tev_status tev_SecFramesInCount_get(u32 asic, u32 core, u64* count);
TEV_API tev_status tev_SecFramesOutCount_get(u32 asic, u32 core, u64* count);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(sec_tunnel_control) == 3);
static_assert(sizeof(cm_rng_entropy_config) == 40 && sizeof(cm_drbg_state) == 40 &&
              sizeof(cm_rng_reseed_threshold) == 8);
static_assert(sizeof(cm_rng_fifo_data) == 20 && offsetof(cm_rng_fifo_data, r0) == 4);
static_assert(sizeof(cm_sa_entry) == 184 && offsetof(cm_sa_entry, dtlsSequenceNumberOrSalt0To47) == 48 &&
              offsetof(cm_sa_entry, encryptionKeyWord0) == 64 && offsetof(cm_sa_entry, authKeyWord1) == 104 &&
              offsetof(cm_sa_entry, initVectorNonceExplicit) == 144 && offsetof(cm_sa_entry, sci) == 176);
static_assert(
    sizeof(sec_sa_entry) == 152 && offsetof(sec_sa_entry, checkVersion) == 4 &&
    offsetof(sec_sa_entry, nonCapwapDtlsSession) == 8 && offsetof(sec_sa_entry, replayCheckEnable) == 12 &&
    offsetof(sec_sa_entry, replayWindowSize) == 16 && offsetof(sec_sa_entry, cryptoAlgorithm) == 20 &&
    offsetof(sec_sa_entry, cryptoProtocol) == 24 && offsetof(sec_sa_entry, direction) == 28 &&
    offsetof(sec_sa_entry, valid) == 32 && offsetof(sec_sa_entry, dtlsVersion) == 36 &&
    offsetof(sec_sa_entry, dtlsType) == 40 && offsetof(sec_sa_entry, dtlsSequenceNumber) == 48 &&
    offsetof(sec_sa_entry, dtlsEpoch) == 56 && offsetof(sec_sa_entry, encryptionKeyWord0) == 64 &&
    offsetof(sec_sa_entry, encryptionKeyWord1) == 72 && offsetof(sec_sa_entry, encryptionKeyWord2) == 80 &&
    offsetof(sec_sa_entry, encryptionKeyWord3) == 88 && offsetof(sec_sa_entry, authKeyWord0) == 96 &&
    offsetof(sec_sa_entry, authKeyOpadOrHSquareWord0) == 100 && offsetof(sec_sa_entry, authKeyWord1) == 104 &&
    offsetof(sec_sa_entry, authKeyWord2) == 112 && offsetof(sec_sa_entry, authKeyOpadOrHSquareWord1) == 120 &&
    offsetof(sec_sa_entry, authKeyOpadOrHSquareWord2) == 128 &&
    offsetof(sec_sa_entry, capwapDtlsHdrTemplate) == 136 && offsetof(sec_sa_entry, initVectorSalt) == 140 &&
    offsetof(sec_sa_entry, initVectorNonceExplicit) == 144);
static_assert(sizeof(cm_replay_window) == 40 && offsetof(cm_replay_window, mask7) == 36);
static_assert(sizeof(sec_service_config) == 152 && offsetof(sec_service_config, format_checks) == 60 &&
              offsetof(sec_service_config, sub_port) == 112 &&
              offsetof(sec_service_config, l4_checksum_to_zero) == 140 &&
              offsetof(sec_service_config, service_id) == 144 &&
              offsetof(sec_service_config, capwap_flow) == 149);
static_assert(sizeof(sec_statistics_entry) == 40 && offsetof(sec_statistics_entry, count6) == 24);
#endif

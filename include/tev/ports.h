// Exported operations of the driver's network-port block (libtev_<variant>).
#pragma once
#include "tev/import.h"

// Bring-up step of the pre-initialisation.
TEV_API tev_status tev_nif_nru_init(u32 asic);

// ---- Network ports ----

// SerDes APB register windows: an address word, then the data register. The
// flags are booleans; the OCI window has instance 0 only.
TEV_API tev_status tev_apb_nw_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32* value);
TEV_API tev_status tev_apb_nw_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32 value);
TEV_API tev_status tev_apb_sif_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32* value);
TEV_API tev_status tev_apb_sif_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32 value);
TEV_API tev_status tev_apb_oci_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32* value);
TEV_API tev_status tev_apb_oci_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32 value);

// NIF and OCI SerDes resets (active low), status vectors and interrupt causes.
TEV_API tev_status tev_nif_serdes_reset(u32 asic, u32 core, u32 ignored, u32 assert_reset);
TEV_API tev_status tev_oci_serdes_reset(u32 asic, u32 core, u32 ignored, u32 assert_reset);
TEV_API tev_status tev_nif_serdes_channel_reset(u32 asic, u32 core, u32 ignored, u32 quad, u32 channel, u32 assert_reset);
TEV_API tev_status tev_nif_serdes_apb_int_reset(u32 asic, u32 core, u32 ignored, u32 value);
TEV_API tev_status tev_nif_serdes_status_training_failure(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
TEV_API tev_status tev_nif_serdes_status_training_complete(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
TEV_API tev_status tev_nif_serdes_status_autoneg_complete(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
TEV_API tev_status tev_nif_serdes_status_signal_detect(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
TEV_API tev_status tev_nif_serdes_status_los(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
TEV_API tev_status tev_nif_serdes_interrupts(u32 asic, u32 core, u32 ignored, u32 data[2], u32 write);
TEV_API tev_status tev_nif_serdes_lane_training_complete(u32 asic, u32 core, u32 ignored, u32 channel, u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_lane_autoneg_complete(u32 asic, u32 core, u32 ignored, u32 channel, u8* value, u32 write);
TEV_API tev_status tev_nif_serdes_mailbox_interrupt_complete(u32 asic, u32 core, u32 ignored, u32 mailbox, u8* value,
                                                     u32 write);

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
TEV_API tev_status tev_nif_oci_frame_header_fields(u32 asic, u32 core, u32 length, u32 version, u32 ether_type);
TEV_API tev_status tev_nif_oci_switchlinks_en(u32 asic, u32 core, u32 mask_low, u32 mask_high);
TEV_API tev_status tev_nif_oci_tx_aqm_portmap_set(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_nif_oci_tx_portmap_set(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_nif_oci_control_config(u32 asic, u32 core, u32 oci_port, const oci_control_config* config);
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
TEV_API tev_status tev_nif_set_mac_mtu(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write, u32 ignored);
TEV_API tev_status tev_nif_mac_rx_wrr_weight(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
TEV_API tev_status tev_nif_mac_olvdframe_loopback(u32 asic, u32 core, u32 reserved, u32 port, u8* value, u32 write);
TEV_API tev_status tev_nif_mac_set_near_end_loopback(u32 asic, u32 core, u32 reserved, u32 port, u32 value);
TEV_API tev_status tev_nif_set_rx_pause_reaction_mode(u32 asic, u32 core, u32 reserved, u32 port, u32 value);
TEV_API tev_status tev_nif_port_eee_get_capability(u32 asic, u32 core, u32 port, u8* capable);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_nif_mackvrn_enadis_txrx(u32 asic, u32 core, u32 port, u32 direction, u32 on);
TEV_API tev_status tev_nif_set_mac_max_mtu_portspeed(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_rx_portmap_init(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_mac_fec_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_set_sli_default_settings(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_get_mac_offset(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_tx_portmap_endis(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_tx_contextmap_endis(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_nif_set_tx_contextmap_only(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// NIF MAC buffer slices (0 to 11), receive burst thresholds and port FIFO controls.
TEV_API tev_status tev_nif_set_extra_mac_buf_slice_ctrl(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl2_hi_alm_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl2_lo_alm_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl4_crc_wrr_weight(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value,
                                                    u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_ctrl5_crc_wrr_weight(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value,
                                                    u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_lo_start_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_hi_start_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_tx_rd_tdm_mode(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
TEV_API tev_status tev_nif_set_mac_buf_rx_rd_tdm_mode(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
TEV_API tev_status tev_nif_rx_kvrn_buffer_threshold_config(u32 asic, u32 core, u32 reserved, u32 port, u32 speed,
                                                   u32 zero);
TEV_API tev_status tev_nif_port_set_nif_id_burst_threshold(u32 asic, u32 core, u32 port, u16 burst_size_request,
                                                   u16 burst_threshold);
TEV_API tev_status tev_nif_mac_epf_nif_port_get_fifo_depth_status(u32 asic, u32 core, u32 reserved, u32 fifo, u32* status);
TEV_API tev_status tev_nif_mac_epf_info_set_fill_enable(u32 asic, u32 core, u32 reserved, u32 fifo, u32 value);
TEV_API tev_status tev_nif_mac_epf_info_get_fill_enable(u32 asic, u32 core, u32 reserved, u32 fifo, u8* on);
TEV_API tev_status tev_nif_ge_set_tx_drain_enable(u32 asic, u32 core, u32 reserved, u32 port, u32 enable);

// Exported operations of the driver's stacking block (libtev_<variant>).
#pragma once
#include "tev/import.h"

// Bring-up step of the memory initialisation.
TEV_API tev_status tev_sif_copystrip_control(u32 asic);

// ---- Stack interface ring ----
// The SIF accessor form: (asic, core, inst, u32 *value, u32 write) -> 0 or
// ERR_ASIC_SW_PARAM. Write mode is a read-modify-write of one field (the
// register image goes back unchanged when the access layer refuses the value);
// read mode stores *value only on success. The core and instance arguments
// are accepted and not used; per-RAC, per-channel and per-buffer operations
// take the number in place of inst and address the entry of its low 16 bits.

// Records of the stacking block.
typedef struct sif_rac_status {
  u32 active, available, copyOk, disabled, insertOk, linkOk, messageOk, noDataOnRing, pcsAlignmentOk,
      pcsCodewordSync, reOrderOk, slapId, stripOk, syncOk, toPbcOk, transmitOk;
} sif_rac_status;
// The pending A8 exception flags; the decoder leaves reserved[] and
// sifBallotIllegalConfiguration alone.
typedef struct sif_exception_a8 {
  u32 sifBallotDone, sifBallotOverallTimerExpires, sifBallotPerStateTimerExpires, sifBallotSpeedChangeNeeded,
      sifBallotStart, sifDebugSent, sifEastNeighborChange, sifMessageReceiveBufferCreditsEmpty,
      sifMessageReceived, sifMessageSent, sifNodeIdChanged, sifOob3in2DropCntOverflow,
      sifOobFlushDropCntOverflow, sifOobStackSifCreditDropCntOverflow, sifOobStackSifMtuDropCntOverflow,
      sifOobSupSifMtuDropCntOverflow, sifRacInfoLinkedListInitDone0, sifRacInfoLinkedListInitDone1;
  u32 reserved[4];
  u32 sifSegmentBuffer0LinkedListSpill, sifSegmentBuffer1LinkedListSpill, sifSegmentBufferLinkedListInitDone0,
      sifSegmentBufferLinkedListInitDone1, sifStackTopologyChange, sifUnmappedDestIndex,
      sifWestNeighborChange;
} sif_exception_a8;
// A channel register request (number 0 to 127, value, mask), the record of the
// NIF channel registers (tev/ports.h). For the stack SerDes a mask of 0xFFFF
// writes the value whole, any other mask only the mask's bits.
struct serdes_channel_reg_request;
// The fields of one GPIO pin, in field order (inputData is never written).
typedef struct sif_serdes_gpio_pin {
  u32 inputData, interruptFallEdgeEn, interruptLevelEn, interruptRiseEdgeEn, outputData, outputEn,
      pwmCountLimitVal;
} sif_serdes_gpio_pin;

// Memory preparation (the OR of the nine clears), ring control and defaults.
TEV_API tev_status tev_sif_init(u32 asic);
TEV_API tev_status tev_sif_refresh_credits(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_pbc_crc_check_disable(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_allow_token_insertion(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_aqm_bcn_dest_enable(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_box_type(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_fast_link_change(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_force_ballot(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_ignore_link_state_change(u32 asic, u32 core, u32 inst, u32* value,
                                                            u32 write);
TEV_API tev_status tev_sif_control_init_seg_buffer_linked_list(u32 asic, u32 core, u32 inst, u32* value,
                                                               u32 write);
TEV_API tev_status tev_sif_control_missing_token_reinit(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_neighbour_change(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_physical_east_rac_0(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_physical_east_rac_1(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_pma_master_clock_selection(u32 asic, u32 core, u32 inst, u32* value,
                                                              u32 write);
TEV_API tev_status tev_sif_control_sli_to_serdes(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_serdes_speed_east(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_serdes_speed_west(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_rac_control(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_sqs_bcn_enable(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_sw_header_version(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_time_sync_enable(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_use_wrap_control_rac0(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_use_wrap_control_rac1(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_use_wrap_data_in_rac0(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_control_use_wrap_data_in_rac1(u32 asic, u32 core, u32 inst, u32* value, u32 write);
// Single-field writers: the access layer's status unchanged.
TEV_API tev_status tev_sif_set_fec_enable_east(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_sif_set_fec_enable_west(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_sif_set_ds_generation_mode(u32 asic, u32 core, u32 value);
// All three thresholds written, the OR of the statuses.
TEV_API tev_status tev_sif_set_default_err_threshold(u32 asic, u32 core);
// Stops at the first failing write.
TEV_API tev_status tev_sif_fec_set_default_config0(u32 asic, u32 core);
TEV_API tev_status tev_sif_set_eco_config(u32 asic, u32 core, u32 inst, u64 spare0, u32 spare1);
TEV_API tev_status tev_sif_set_enhanced_feature_config(u32 asic, u32 core, u32 inst, u64 config);
TEV_API tev_status tev_sif_set_timing_control(u32 asic, u32 core, u32 inst, u8 delay20G, u8 delay5G,
                                              u8 delay15G, u8 delay10G, u8 delay2p5G);
TEV_API tev_status tev_sif_timing_control_cable_delay_east(u32 asic, u32 core, u32 inst, u32* value,
                                                           u32 write);
TEV_API tev_status tev_sif_timing_control_board_delay_east(u32 asic, u32 core, u32 inst, u32* value,
                                                           u32 write);
// The process-wide maximum of RACs enabled (low byte of count; 0 until set).
TEV_API void tev_sif_set_num_racs_enabled(u32 count);
TEV_API u8 tev_sif_get_max_racs_enabled(void);
TEV_API tev_status tev_get_sif_rac_instances(u32* count);
// Register dumps into a file: the level-1 list, or registers by name (names
// the lookup does not know are left out; ERR_ASIC_SW_MEM_ALLOC_FAILED without memory).
TEV_API tev_status tev_sif_drop_regs_level1(u32 asic, const char* path);
TEV_API tev_status tev_sif_reg_fields_list_print(u32 asic, const char* path, const char* const* names,
                                                 u32 count);

// Ring information (read only: write mode answers ERR_ASIC_SW_PARAM and
// leaves the register as it was), node identity and link timer.
TEV_API tev_status tev_sif_info_available(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_hdr_version(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_node_all_links_available(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_node_id(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_num_nodes(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_serdes_speed(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_sif_all_links_available(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_sup_stall(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_wrapped_at_rac0(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_info_wrapped_at_rac1(u32 asic, u32 core, u32 inst, u32* value, u32 write);
// Word 0: bits 0 to 31 of the 48-bit id; word 1: bits 32 to 47. 0 or ERR_ASIC_SW_PARAM.
TEV_API tev_status tev_sif_uniq_id(u32 asic, u32 core, u32 inst, u32 word, u32* value, u32 write);
TEV_API tev_status tev_sif_uniq_id_multibyte(u32 asic, u32 core, u32 image[2], u32 write);
// 0 in *bitmap when the read fails.
TEV_API tev_status tev_sif_local_node_bitmap_get(u32 asic, u32 core, u32* bitmap);
TEV_API tev_status tev_sif_local_node_bitmap_set(u32 asic, u32 core, u32 bitmap);
TEV_API tev_status tev_sif_link_timer_set(u32 asic, u32 core, u32 value);

// Ring access controllers 0 and 1.
TEV_API tev_status tev_sif_rac_control(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_copy_en(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_disable_pma_checks(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_force_sync(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_green_power_disable(u32 asic, u32 core, u32 rac, u32* value,
                                                           u32 write);
TEV_API tev_status tev_sif_rac_control_init_info_linked_list(u32 asic, u32 core, u32 rac, u32* value,
                                                             u32 write);
TEV_API tev_status tev_sif_rac_control_init_rac_info_linked_list(u32 asic, u32 core, u32 rac, u32* value,
                                                                 u32 write);
TEV_API tev_status tev_sif_rac_control_insert_en(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_message_en(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_re_order_en(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_strip_en(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_to_pbc_en(u32 asic, u32 core, u32 rac, u32* value, u32 write);
TEV_API tev_status tev_sif_rac_control_transmit_en(u32 asic, u32 core, u32 rac, u32* value, u32 write);
// Counters: the access layer's status; the 40-bit counts as two words, low word first.
TEV_API tev_status tev_sif_rac_data_crc_error_cnt(u32 asic, u32 core, u32 rac, u32 ignored, u32* out);
TEV_API tev_status tev_sif_rac_rw_crc_error_cnt(u32 asic, u32 core, u32 rac, u32 ignored, u32* out);
TEV_API tev_status tev_sif_rac_invalid_ring_word_cnt(u32 asic, u32 core, u32 rac, u32 ignored, u32* out);
TEV_API tev_status tev_sif_rac_pcs_code_word_error_cnt(u32 asic, u32 core, u32 rac, u32 ignored, u32* out);
TEV_API tev_status tev_sif_rac_inserted_cnt(u32 asic, u32 core, u32 rac, u32 ignored, u32 out[2]);
TEV_API tev_status tev_sif_rac_copied_cnt(u32 asic, u32 core, u32 rac, u32 ignored, u32 out[2]);
TEV_API tev_status tev_sif_read_rac_status(u32 asic, u32 core, u32 rac, sif_rac_status* out);
TEV_API tev_status tev_sif_rac_pma_control_field_set_generic(u32 asic, u32 core, u32 rac, u32 value);
TEV_API tev_status tev_sif_rac_pma_control_set_transmit_lane_select0123(u32 asic, u32 core, u32 rac,
                                                                        u32 ignored, const u32 sel[4]);
// Field index 4 (receiveInvert0) or 16 to 19 (transmitLaneSelect0 to 3), else ERR_ASIC_SW_INVALID_PARAM.
TEV_API tev_status tev_sif_rac_pma_control_field_access(u32 asic, u32 core, u32 rac, u32 field_index,
                                                        u32* value, u32 write);
// 0, or ERR_ASIC_SW_INVALID_PARAM on any failure.
TEV_API tev_status tev_sif_rac_pma_control_receive_invert0(u32 asic, u32 core, u32 rac, u32* value,
                                                           u32 write);

// Ring multicast: the access layer's status. Vectors travel as two words, low word first.
TEV_API tev_status tev_sif_dest_cpu_add_idx_copy_table_access(u32 asic, u32 value[2], u32 write);
TEV_API tev_status tev_sif_dest_data_add_idx_copy_table_access(u32 asic, u32 value[2], u32 write);
TEV_API tev_status tev_sif_dest_cpu_add_idx_strip_table_access(u32 asic, u32 value[2], u32 write);
TEV_API tev_status tev_sif_dest_data_add_idx_strip_table_access(u32 asic, u32 core, u32 value[2], u32 write);
TEV_API tev_status tev_sif_multicast_copy_table_set(u32 asic, u32 core, u64 mask);
// The same image in all 128 entries.
TEV_API tev_status tev_set_sif_cpuindex_table(u32 asic, u32 core, const u32 image[2]);
TEV_API tev_status tev_set_sif_global_to_local_map(u32 asic, u32 core, u32 global_index, u32 local_port);
TEV_API tev_status tev_set_aqmRepCmi_localRange(u32 asic, u32 core, u32 value);

// Ring messages and credits. The four message-control setters have no read
// mode (ERR_ASIC_SW_PARAM without access).
TEV_API tev_status tev_sif_msg_control_ringSelect(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_msg_control_dropDontStall(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_msg_control_dejavucheck(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_msg_control_receivebroadcast(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_msg_control_sw_node_id(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_msg_credit_update_credits(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_msg_credit_update_opcode(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_msg_credit_update_queue_id(u32 asic, u32 core, u32 inst, u32* value, u32 write);
// One credit command built from zero (nothing written when a field is refused).
TEV_API tev_status tev_sif_message_credit_wr(u32 asic, u32 core, u32 queue, u32 credits);
TEV_API tev_status tev_sif_message_credit_update(u32 asic, u32 core, u32 queue, u32 credits);
TEV_API tev_status tev_sif_message_credit_rd(u32 asic, u32 core, u32 queue, u32* credits);
TEV_API tev_status tev_sif_message_tx_watermark(u32 asic, u32 core, u8 mark);

// Exception enables, the A8 decoder and the segment linked-list buffers (0 and 1).
TEV_API tev_status tev_sif_exception_interrupt_a8(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_exception_interrupt_b8(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_exception_interrupt_a8_ballot_done(u32 asic, u32 core, u32 inst, u32* value,
                                                              u32 write);
TEV_API tev_status tev_sif_exception_interrupt_a8_speed_change(u32 asic, u32 core, u32 inst, u32* value,
                                                               u32 write);
TEV_API tev_status tev_sif_exception_interrupt_a8_sif_rac_info_linked_list_init_done_0(u32 asic, u32 core,
                                                                                       u32 inst, u32* value,
                                                                                       u32 write);
TEV_API tev_status tev_sif_exception_interrupt_a8_sif_rac_info_linked_list_init_done_1(u32 asic, u32 core,
                                                                                       u32 inst, u32* value,
                                                                                       u32 write);
TEV_API tev_status tev_sif_exception_interrupt_a8_sif_segment_buffer_linked_list_init_done_0(
    u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_exception_interrupt_a8_sif_segment_buffer_linked_list_init_done_1(
    u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_exception_interrupt_b8_ballot_done(u32 asic, u32 core, u32 inst, u32* value,
                                                              u32 write);
TEV_API tev_status tev_sif_exception_interrupt_b8_speed_change(u32 asic, u32 core, u32 inst, u32* value,
                                                               u32 write);
TEV_API tev_status tev_sif_segment_linked_list_fill_enable(u32 asic, u32 core, u32 buffer, u32* value,
                                                           u32 write);
TEV_API tev_status tev_sif_segment_linked_list_drain_enable(u32 asic, u32 core, u32 buffer, u32* value,
                                                            u32 write);
TEV_API tev_status tev_sif_read_sif_exception_interrupt_a8(u32 asic, u32 core, u32 inst,
                                                           sif_exception_a8* out);

// Stack SerDes GPIO pins 0 to 71: the access layer's status.
TEV_API tev_status tev_sif_serdes_bsp_gpio_input_data(u32 asic, u32 core, u32 pin, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_bsp_gpio_output_en(u32 asic, u32 core, u32 pin, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_bsp_gpio_output_data(u32 asic, u32 core, u32 pin, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_bsp_gpio_reg(u32 asic, u32 core, u32 pin, sif_serdes_gpio_pin* record,
                                               u32 write);

// ---- Stack SerDes of the VN ASIC ----
// Registers of the VN database only: the other variants answer every access
// with ERR_ASIC_SW_REG_INVALID (ERR_ASIC_SW_PARAM from the accessors).
// A bad request (null, number above 127) gives ERR_ASIC_SW_INVALID_PARAM.
TEV_API tev_status tev_sif_serdes_channel_register_get(u32 asic, u32 core, u32 inst,
                                                       const struct serdes_channel_reg_request* req,
                                                       u32* value);
TEV_API tev_status tev_sif_serdes_channel_register_write(u32 asic,
                                                         const struct serdes_channel_reg_request* req);
TEV_API tev_status tev_sif_serdes_channel_select_encode(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_channel_select_0(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_channel_select_DS(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_channel_control_bitSlip(u32 asic, u32 core, u32 channel, u32* value,
                                                          u32 write);
TEV_API tev_status tev_sif_serdes_channel_control_txOE(u32 asic, u32 core, u32 channel, u32* value,
                                                       u32 write);
TEV_API tev_status tev_sif_serdes_channel_control_tx_speed(u32 asic, u32 core, u32 channel, u32* value,
                                                           u32 write);
// Status readers: write mode answers ERR_ASIC_SW_PARAM without access.
TEV_API tev_status tev_sif_serdes_channel_status_eye_scan(u32 asic, u32 core, u32 channel, u32* value,
                                                          u32 write);
TEV_API tev_status tev_sif_serdes_channel_status_los(u32 asic, u32 core, u32 channel, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_channel_status_rxBistErr(u32 asic, u32 core, u32 channel, u32* value,
                                                           u32 write);
TEV_API tev_status tev_sif_serdes_channel_status_training_Done(u32 asic, u32 core, u32 channel, u32* value,
                                                               u32 write);
TEV_API tev_status tev_sif_serdes_channel_status_training_Fail(u32 asic, u32 core, u32 channel, u32* value,
                                                               u32 write);
TEV_API tev_status tev_sif_serdes_channel_status_txBistErr(u32 asic, u32 core, u32 channel, u32* value,
                                                           u32 write);
TEV_API tev_status tev_sif_serdes_hss_dft_control_rx_clk_div2or4(u32 asic, u32 core, u32 inst, u32* value,
                                                                 u32 write);
TEV_API tev_status tev_sif_serdes_hss_dft_control_rx_bit0(u32 asic, u32 core, u32 inst, u32* value,
                                                          u32 write);
TEV_API tev_status tev_sif_serdes_hss_dft_control_rx_bit1(u32 asic, u32 core, u32 inst, u32* value,
                                                          u32 write);
TEV_API tev_status tev_sif_serdes_hss_dft_control_rx_bypass(u32 asic, u32 core, u32 inst, u32* value,
                                                            u32 write);
TEV_API tev_status tev_sif_serdes_hss_dft_control_rx_clk_sel(u32 asic, u32 core, u32 inst, u32* value,
                                                             u32 write);
TEV_API tev_status tev_sif_serdes_macro_control_clock_select(u32 asic, u32 core, u32 inst, u32* value,
                                                             u32 write);
TEV_API tev_status tev_sif_serdes_macro_control_grstb(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_macro_control_macropwrd(u32 asic, u32 core, u32 inst, u32* value,
                                                          u32 write);
TEV_API tev_status tev_sif_serdes_macro_status_loss_of_ringclock(u32 asic, u32 core, u32 inst, u32* value,
                                                                 u32 write);
TEV_API tev_status tev_sif_serdes_macro_status_pll_out_of_lock(u32 asic, u32 core, u32 inst, u32* value,
                                                               u32 write);
TEV_API tev_status tev_sif_serdes_prbs_control(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_prbs_lane(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_prbs_macrosel(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_prbs_rx_or_tx_bar(u32 asic, u32 core, u32 inst, u8* value, u32 write);
TEV_API tev_status tev_sif_serdes_prbs_status(u32 asic, u32 core, u32 inst, u32* value, u32 write);
// Without hardware work (0); the ORVEN driver gives the three window
// operations the stack SerDes indirect register window.
TEV_API tev_status tev_write_SifSerdesTxEnCtrl(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_sif_scratch_access(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_write_SifSerdesAccAddrReg(u32 asic, u32 core, u32 address);
TEV_API tev_status tev_write_SifSerdesAccCtlReg(u32 asic, u32 core, u32 data);
TEV_API tev_status tev_read_SifSerdesAccCtlReg(u32 asic, u32 core, u32* data);
// ORVEN stack SerDes control (libtev_ORVEN only): one field per operation at
// core 0, TLA 0; a SIF lane (0-7) or quad (0-1) is a bit of a vector field.
TEV_API tev_status tev_sif_serdes_register_reset(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_phy_core_reset_all_quad(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_cpu_reset_i_all_quad(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_apb_reset_n_i_all_quad(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_cm0_rst_n_i_all_quad(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_rxclk_fix_en(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_common_apb_reset(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_pmld_mode(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_pmld_data(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_ln_ctrl_tx_en_all_lane(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_set_ln_rst_n_all_lane(u32 asic, u32 core, u32 tla, u32 value);
TEV_API tev_status tev_sif_serdes_get_cm0_state_chng_rdy_all_quad(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_sif_serdes_get_cm0_state_chng_rdy_per_quad(u32 asic, u32 core, u32 tla, u32 quad,
                                                                  u32* out);
TEV_API tev_status tev_sif_serdes_get_cm0_ok_all_quad(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_sif_serdes_get_cm0_ok_per_quad(u32 asic, u32 core, u32 tla, u32 quad, u32* out);
TEV_API tev_status tev_sif_serdes_get_ln_state_chng_rdy_all_lane(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_sif_serdes_get_ln_state_chng_rdy_per_lane(u32 asic, u32 core, u32 tla, u32 lane,
                                                                 u32* out);
TEV_API tev_status tev_sif_serdes_get_ln_rx_rdy_all_lane(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_sif_serdes_get_ln_rx_rdy_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_get_ln_tx_rdy_all_lane(u32 asic, u32 core, u32 tla, u32* out);
TEV_API tev_status tev_sif_serdes_get_ln_tx_rdy_per_lane(u32 asic, u32 core, u32 tla, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_get_ln_stat_rxvalid_all_lane(u32 asic, u32 core, u32 tla, u32* out);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(sif_rac_status) == 64);
static_assert(sizeof(sif_exception_a8) == 116);
static_assert(sizeof(sif_serdes_gpio_pin) == 28);
#endif

// ---- Stack SerDes ----
// Macro reset, SLI selection, lane status, mailbox flags and per-channel PMA
// resets. The core and instance arguments are not used. The status readers
// give the whole field for lane 4095 (pllOutOfLock: 15), else the lane's bit.
TEV_API tev_status tev_sif_serdes_reset(u32 asic, u32 core, u32 inst, u32 assert_reset);
TEV_API tev_status tev_sif_serdes_control_sli_to_serdes(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_control_sli_new_mode(u32 asic, u32 core, u32 inst, u32* value, u32 write);
// The 48-bit port selections as two words, low word first.
TEV_API tev_status tev_sif_serdes_control_sel_rx_sli_port(u32 asic, u32 core, u32 inst, u32 value[2],
                                                          u32 write);
TEV_API tev_status tev_sif_serdes_control_sel_tx_sli_port(u32 asic, u32 core, u32 inst, u32 value[2],
                                                          u32 write);
TEV_API tev_status tev_sif_serdes_status_autoneg_complete(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_los(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_pllOutOfLock(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_signal_detect(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_training_complete(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_training_failure(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_mailbox_interrupt_access_complete(u32 asic, u32 core, u32 inst, u32 mailbox,
                                                                    u8* value, u32 write);
// Channel 255 writes the whole field; any failure gives ERR_ASIC_SW_PARAM.
TEV_API tev_status tev_sif_serdes_pma_tx_reset(u32 asic, u32 core, u32 channel, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_pma_rx_reset(u32 asic, u32 core, u32 channel, u32* value, u32 write);

// ---- Stack-link MAC (SLI) and the CCI hardware semaphore ----
// Ports are SLI PMA ports 0 to 11 unless named MAC ports (0 to 23); the core
// argument is accepted and not used. Flags are tested for non-zero.

// The CCI semaphore shared by every agent of one ASIC: a non-zero token is a
// grant; the holder frees the semaphore by handing the token back.
TEV_API tev_status tev_sli_semaphore_req(u32 asic, u32* token);
TEV_API tev_status tev_sli_semaphore_free(u32 asic, u32 token);
TEV_API tev_status tev_sli_semaphore_force_free(u32 asic);
TEV_API tev_status tev_sli_semaphore_get(u32 asic, u32* token, u32 tries, u32 force_frees, u32 usec);

// Global set-up, PMA resets and rates.
TEV_API tev_status tev_sli_sifcontrol_enable(u32 asic);
TEV_API tev_status tev_sli_mac_global_control(u32 asic);
TEV_API tev_status tev_sli_mac_tx_reset(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_mac_rx_reset(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_pma_reset_ctrl(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_set_pma_rate(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_set_pma_rate_60G_2(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_set_pma_rate_120G_4(u32 asic, u32 core, u32 port);

// KVRN MAC/PCS register files (registers of the VN database: the VK database
// lacks them and answers ERR_ASIC_SW_REG_INVALID).
TEV_API tev_status tev_sli_kvrn_mac_soft_reset(u32 asic);
TEV_API tev_status tev_sli_mac_pcs_logic_reset_all(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_sli_mac_pcs_slave_reset_all(u32 asic, u32 core, u32 flag);
// Ports 0 to 11 only: a larger port ends the process (consistency check).
TEV_API tev_status tev_sli_kvrn_rx_slave_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_rx_logic_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_tx_slave_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_tx_logic_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_pcs_rx_tx_multiport_set(u32 asic);
TEV_API tev_status tev_sli_kvrn_top_port_ge_mode(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_kvrn_mac_rx_en(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_mac_tx_en(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_mac_rx_en_all(u32 asic, u32 flag);
TEV_API tev_status tev_sli_kvrn_mac_tx_en_all(u32 asic, u32 flag);
TEV_API tev_status tev_sli_set_tx_rx_ipg(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_switchlink_control_tx_rx_en(u32 asic, u32 core, u32 port);

// MAC enables and link-fault status.
TEV_API tev_status tev_sli_mac_control_en(u32 asic, u32 core, u32 mac_port, u32 flag);
TEV_API tev_status tev_sli_check_kvrn_cpe_status(u32 asic, u32 core, u32 port, u32* status);
TEV_API tev_status tev_sli_check_kvrn_cpe_status_VK(u32 asic, u32 core, u32 port, u32 out[2]);
TEV_API tev_status tev_sli_check_port_local_fault(u32 asic, u32 core, u32 mac_port, u8* fault);
TEV_API tev_status tev_sli_check_sli_kvrn_pcs_rx1_portregfile(u32 asic, u32 core, u32 port);

// Packet-buffer credits (speed 18: 60G over two lanes, 19: 120G over four),
// receive weights and the buffer-slice weights (one byte per slice, six slices
// per register).
TEV_API tev_status tev_sli_set_pbc_sli_credit_count(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_set_pbc_sli_credit_count_per_port(u32 asic, u32 core, u32 port, u32 speed);
TEV_API tev_status tev_sli_set_speed(u32 asic, u32 core, u32 speed);
TEV_API tev_status tev_sli_set_mac_rx_wrr_weight(u32 asic, u32 core, u32 mac_port, u32 weight);
TEV_API tev_status tev_sli_set_mac_buf_ctrl4_crc_wrr_weight(u32 asic, u32 core, u32 weight, u32 slice);
TEV_API tev_status tev_sli_set_mac_buf_ctrl5_crc_wrr_weight(u32 asic, u32 core, u32 weight, u32 slice);

// Port and context maps; the receive maps are indexed (sub-port & 15) | (MAC port << 4).
TEV_API tev_status tev_sli_set_tx_portmap(u32 asic, u32 core, u32 entry, u32 tx_port, u32 fifo,
                                          u32 context_entry);
TEV_API tev_status tev_sli_set_rx_portmap(u32 asic, u32 core, u32 rx_port, u32 sub_port, u32 mac_port,
                                          u32 context);

// Switch-link groups.
TEV_API tev_status tev_sli_get_sligroupen(u32 asic, u32 core, u32* en);
TEV_API tev_status tev_sli_set_sligroupen(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_sli_set_switchlink_control(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_get_sligroupofswitchlinks_num_entries(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_sli_get_sligroupofswitchlinks_control(u32 asic, u32 core, u32 group, u32* config,
                                                             u32* frame_size, u32* bit_count);
TEV_API tev_status tev_sli_set_sligroupofswitchlinks_control(u32 asic, u32 core, u32 group, u32 link,
                                                             u32 frame_size, u32 bit_count);
TEV_API tev_status tev_sli_set_sligroupofswitchlinks_en(u32 asic, u32 core, u32 group, u32 link, u32 flag);
TEV_API tev_status tev_sli_disable_sliswitchlinkcontrol(u32 asic);

// ---- Stack-port lane engine (SLG) ----
// A stack port is named by its SLG instance inst (0 to 2), its first PMA lane
// (0 to 3) and its port mode (0, 7 and 10 on stack links; 1 to 3 one-lane modes).
// Each instance has PMA lanes 0 to 3 and data lanes 0 to 7. The core argument
// is not used.

// Lane maps, without register access: 0, ERR_ASIC_SW_NULL_PARAM or
// ERR_ASIC_SW_PARAM_OUT_OF_BOUND. The lane lists point at constant tables.
TEV_API tev_status _tev_slg_get_data_lane(u32 mode, u32 lane, u16* data_lane);
TEV_API tev_status _tev_slg_get_data_lanes(u32 mode, u32 lane, u16* count, const u16** lanes);
TEV_API tev_status _tev_slg_get_num_of_pma_lane(u32 mode, u16* count);
TEV_API tev_status _tev_slg_get_user_lane(u32 mode, u32 lane, u16* user_lane);
TEV_API tev_status _tev_slg_get_user_lanes(u32 mode, u32 lane, u16* count, const u16** lanes);
TEV_API tev_status tev_slg_get_master_mac_id(u32 mode, u32 lane, u16* id);

// Lane resets: the port's lane bits of one reset field set (flag) or cleared.
TEV_API tev_status tev_slg_mac_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mac_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pcs_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pcs_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mgig_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pma_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pma_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fc_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fc_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_set_kvrn_ignore_sig_detect(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                      u32 flag);
TEV_API tev_status tev_slg_mac_rx_single_lane_reset(u32 asic, u32 core, u32 inst, u32 data_lane, u32 flag);
TEV_API tev_status tev_slg_serdes_select(u32 asic, u32 core, u32 inst, u32 lane, u32 flag);

// Reset sequences, soft reset and lane status.
TEV_API tev_status tev_slg_lane_assert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);
TEV_API tev_status tev_slg_lane_deassert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 fec_on);
TEV_API tev_status tev_slg_deassert_receive_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                          u32 flag);
TEV_API tev_status tev_slg_deassert_transmit_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                           u32 flag);
TEV_API tev_status tev_slg_kvrn_soft_reset(u32 asic, u32 core, u32 inst, u32 value);
TEV_API tev_status tev_slg_mac_txrx_reset(u32 asic, u32 core, u32 tx_flag, u32 rx_flag);
TEV_API tev_status tev_slg_get_kvrn_pcs_status(u32 asic, u32 core, u32 inst, u32 entry, u8* status);
TEV_API tev_status tev_slg_pcs_data_reception(u32 asic, u32 core, u32 inst, u32 lane, u32* up, u32 mode);

// Port-mode configuration (fec: RS-FEC on), stop, single-lane map and receive PCS timers.
TEV_API tev_status tev_slg_config_for_port_modes(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 fec);
TEV_API tev_status tev_slg_stop(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);
TEV_API tev_status tev_slg_config_rate_mode_map(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);
TEV_API tev_status tev_slg_receive_pcs_config(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);

// MAC control of the port's data lanes, and lane status.
TEV_API tev_status tev_slg_mac_control_txenable(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mac_control_rxenable(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mac_ctrl_txen(u32 asic, u32 core, u32 inst, u32 data_lane, u32 flag);
TEV_API tev_status tev_slg_mac_ctrl_rxen(u32 asic, u32 core, u32 inst, u32 data_lane, u32 flag);
TEV_API tev_status tev_slg_mac_remote_fault_enable(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                   u32 flag);
TEV_API tev_status tev_slg_receive_mac_config(u32 asic, u32 core, u32 inst, u32 lane, u32 prem_sel,
                                              u32 crc_sel, u32 mode);
TEV_API tev_status tev_slg_transmit_mac_config(u32 asic, u32 core, u32 inst, u32 lane, u32 prem_sel,
                                               u32 crc_overwrite, u32 crc_check, u32 mode);
TEV_API tev_status tev_slg_mac_transmit_ipg(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32* ipg,
                                            u32 write);
TEV_API tev_status tev_slg_get_mac_lane_linkup(u32 asic, u32 core, u32 inst, u32 data_lane, u32* up);
TEV_API tev_status tev_slg_mac_set_hw_autoneg(u32 asic, u32 core, u32 inst, u32 lane, u32 enable, u32 mode);
TEV_API tev_status tev_slg_mac_get_hw_autoneg(u32 asic, u32 core, u32 inst, u32 data_lane, u32* value);
TEV_API tev_status tev_slg_mac_set_sw_link_speed(u32 asic, u32 core, u32 inst, u32 data_lane, u32 speed);

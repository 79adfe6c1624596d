// Exported operations of the stack interface ring (SIF) and the stack SerDes
// (libtev_<variant>).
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

// SerDes IP core kit: quads of four lanes run by their own microcontroller (MCU),
// the PLL blocks and the band-gap reference (BGR) blocks that feed them.
//
// Every operation names its hardware through a caller-owned module handle whose
// callback block reads and writes that module's registers. The library maps
// nothing, allocates nothing, starts no thread and takes no lock; the caller
// serialises use of one module.
#pragma once

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Interface kinds (field 1 of the callback block) ---- */
typedef enum etp_id {
  // The value chosen here goes into interface_kind, field 1 of the callback block. Kinds 0 to 5
  // name interfaces, and ETP_ID_INVALID sits one past the last of them.
  ETP_ID_NIF = 0,
  ETP_ID_OCI = 1,
  ETP_ID_SIF = 2,
  ETP_ID_SLI = 3,
  ETP_ID_DPP = 4,
  ETP_ID_RMT = 5,
  ETP_ID_INVALID = 6,
} etp_id;

/* ---- Status codes: 0-20 come from the MCU, 128-139 from the library ---- */
enum {
  // Codes share one u32 return value. The MCU range and the library range are kept far apart, so
  // the number alone tells which side reported it.
  ETP_STS_OK = 0,
  ETP_STS_FAILURE = 1,
  // This is the top of the MCU range. The 21 codes 0 to 20 line up with the 21 strings of
  // etp_err_msg.
  ETP_STS_MCU_LAST = 20,
  // Library codes start at 128. The 12 codes 128 to 139 line up with the 12 strings of
  // etp_err_msg_sdk.
  ETP_STS_PLL_SEQ_NOT_DONE = 128,
  ETP_STS_PLL_NOT_LOCKED = 129,
  ETP_STS_BGR_SEQ_NOT_DONE = 130,
  ETP_STS_MB_SEND_TIMEOUT = 131,
  ETP_STS_MB_RECV_TIMEOUT = 132,
  ETP_STS_BUF_SIZE_INVALID = 133,
  ETP_STS_MCU_NOT_READY = 134,
  ETP_STS_INVALID_TXFIR = 135,
  ETP_STS_LT_FAILURE = 136,
  ETP_STS_MB_BUF_INVALID = 137,
  ETP_STS_MB_RSP_INVALID = 138,
  ETP_STS_BGR_FAILURE = 139,
};

/* ---- Module handle and its register callbacks ---- */
typedef struct etp_module_handle etp_module_handle;

// Each callback gets the handle back. Because one callback block may be shared by many handles,
// this lets a callback tell modules apart through id or user_info.
typedef int (*etp_reg_read_fn)(etp_module_handle* handle, u32 offset, u32* value);
typedef u32 (*etp_reg_write_fn)(etp_module_handle* handle, u32 offset, u32 value);
typedef u32 (*etp_mbox_intr_fn)(etp_module_handle* handle, u32 uplink_len);

/* Caller-owned, only read by the library; may be shared by many handles. */
typedef struct etp_module_callbacks {
  // The five u32 fields ahead of mailbox_id take 5 × 4 = 20 bytes. That puts mailbox_id at offset
  // 20, as the asserts at the end of the header require. Keep these reserved fields to hold that
  // layout.
  u32 rsvd0;
  u32 interface_kind; /* etp_id */
  u32 rsvd2;
  u32 rsvd3;
  u32 rsvd4;
  // Only the low byte fits the u8 mbox_id of a request.
  u32 mailbox_id; /* bit 0: host mailbox channel; low byte goes into every message */
  u32 variant;    /* non-zero: MCU run control and status at 0x14D00 / 0x14D20 */
  // On the 32-bit target the three callback pointers sit at offsets 28, 32 and 36, which brings
  // the block to 40 bytes.
  etp_reg_read_fn reg_read;
  etp_reg_write_fn reg_write;
  etp_mbox_intr_fn mbox_intr;
} etp_module_callbacks;

/* One per quad, PLL block or BGR block; owned by the caller. */
struct etp_module_handle {
  // Two u32 fields come first, so on the 32-bit target the callbacks pointer lands at offset 8 and
  // the handle is 16 bytes.
  u32 module_type;
  u32 id;
  etp_module_callbacks* callbacks;
  // Its place at offset 12 is fixed by the asserts below.
  void* user_info;
};

/* ---- Mailbox message: request out, response back in the same buffer ---- */
#define ETP_MBOX_MAX_LEN 44u /* downlink payload: 11 registers */
// A buffer is 14 words. The 4-byte request header leaves a 52-byte param area, and the 8-byte
// response header leaves a 48-byte data area.
#define ETP_MBOX_BUF_LEN 56u /* largest response capacity of any command */

// All four views cover the same 56 bytes, so writing the response overwrites the request. For
// example, rsp.command at byte 5 lies where req.param[1] was, and rsp.status at byte 4 lies where
// req.param[0] was.
typedef union etp_mbox_msg {
  struct {
    // In both views module and channel sit at bytes 0 and 2.
    u8 module;
    u8 command;
    u8 channel;
    // The request copy of the callback block's mailbox_id low byte.
    u8 mbox_id;
    // 56 − 4 = 52 bytes. Parameters start at byte 4 of the message.
    u8 param[ETP_MBOX_BUF_LEN - 4];
  } req;
  struct {
    u8 module;
    u8 rsvd1;
    u8 channel;
    u8 rsvd3;
    // A u8 status holds the MCU's 0 to 20 range.
    u8 status;
    u8 command;
    u8 rsvd6;
    u8 rsvd7;
    // 56 − 8 = 48 bytes. Returned values start at byte 8 of the message.
    u8 data[ETP_MBOX_BUF_LEN - 8];
  } rsp;
  u8 bytes[ETP_MBOX_BUF_LEN];
  // 56 / 4 = 14 words, for copying the message through 32-bit registers.
  u32 words[ETP_MBOX_BUF_LEN / 4];
} etp_mbox_msg;

/* ---- Speed and register-group tables ---- */
typedef struct etp_pll_rate_row {
  // etp_pll_power_up takes these same four values as separate arguments, in this order, so a row
  // can be passed field by field.
  u32 rate_khz;
  u32 refclk_divset;
  u32 pll_divset;
  u32 pll_div345set;
} etp_pll_rate_row;

// One u32 plus four u8 fields gives 8 bytes with no padding, as asserted below.
typedef struct etp_serdes_speed_row {
  // Must be below ETP_PLL_RATE_ROWS, 15.
  u32 pll_rate; /* row of etp_pll_rate */
  u8 pam_mode;  /* 0 NRZ, 1 PAM4 */
  // For example, sub_rate 2 gives a lane rate of a quarter of the PLL rate.
  u8 sub_rate;  /* lane rate = PLL rate / 2^sub_rate */
  u8 rsvd[2];
} etp_serdes_speed_row;

// A group spans size / 4 registers of 32 bits from base.
typedef struct etp_blk_reg_group {
  u32 base;
  u32 size; /* bytes */
} etp_blk_reg_group;

// Each lane has its own copy of the group, at base + lane × stride. For example, base 0x1000 with
// stride 0x100 puts lane 2's copy at 0x1200.
typedef struct etp_quad_reg_group {
  u32 base;
  u32 stride; /* per lane */
  u32 size;   /* bytes */
} etp_quad_reg_group;

// Row indexes run from 0 to count − 1, which is 0 to 14 for PLL rates and 0 to 24 for speeds.
#define ETP_PLL_RATE_ROWS 15u
#define ETP_SERDES_SPEED_ROWS 25u
#define ETP_BLK_REG_GROUPS 4u
#define ETP_QUAD_REG_GROUPS 8u

// The tables are const and shared, so the library can read them from any module without copying.
extern const etp_pll_rate_row etp_pll_rate[ETP_PLL_RATE_ROWS];
extern const etp_serdes_speed_row etp_serdes_speed[ETP_SERDES_SPEED_ROWS];
extern const etp_blk_reg_group etp_bgr_reg_group[ETP_BLK_REG_GROUPS];
extern const etp_blk_reg_group etp_pll_reg_group[ETP_BLK_REG_GROUPS];
extern const etp_quad_reg_group etp_reg_group[ETP_QUAD_REG_GROUPS];

/* ---- Lane records ---- */
typedef struct etp_tx_setup_params {
  // Must be below ETP_SERDES_SPEED_ROWS, 25.
  u32 speed; /* row of etp_serdes_speed */
  u32 pll_sel;
  u32 gray_mode_en;
  u32 precoding_en;
  u32 parallel_if;
  u32 data_flip;
  // These five signed bytes start at offset 24 and end at 28. Padding then fills 29 to 31, so
  // pn_swap starts at 32 and the record is 36 bytes. etp_tx_set_fir_map and etp_tx_get_fir_map
  // take taps in this same order.
  s8 fir[5]; /* pre2, pre1, main, post1, post2 */
  u32 pn_swap;
} etp_tx_setup_params;

// Layout: info1 at 0, info2 at 4, padding to 8, info3 to info9 at 8 to 35, three bytes at 36 to
// 38, and padding up to 40.
typedef struct etp_tx_info {
  u32 info1;
  u8 info2;
  u32 info3;
  u32 info4;
  u32 info5;
  u32 info6;
  u32 info7;
  u32 info8;
  u32 info9;
  u8 info10;
  u8 info11;
  u8 info12;
} etp_tx_info;

// The three u8 fields fill bytes 16 to 18 after four u32 fields. One pad byte then aligns
// parallel_if to 20, and term_op ends at 36.
typedef struct etp_rx_setup_params {
  u32 speed; /* row of etp_serdes_speed */
  u32 pll_sel;
  u32 gray_mode_en;
  u32 precoding_en;
  u8 fir_main_tap;
  u8 targ_shadow_0;
  u8 targ_shadow_1;
  u32 parallel_if;
  u32 data_flip;
  u32 pn_swap;
  u32 term_op;
} etp_rx_setup_params;

// Four u32 fields and two u8 fields make 18 bytes, padded to 20.
typedef struct etp_sweep_range {
  u32 param;
  u32 min;
  u32 max;
  u32 step_size;
  u8 gaindac_min;
  u8 gaindac_max;
} etp_sweep_range;

// The u32 param and eight data words fill 36 bytes. size adds one byte, and padding rounds the
// record to 40.
typedef struct etp_sweep_group {
  u32 param;
  u32 data[8];
  u8 size; /* data words used, 0 to 8 */
} etp_sweep_group;

// Ten u32 fields, 40 bytes with no padding.
typedef struct etp_tuning_ctrl {
  u32 tuning_counter;
  u32 tuning_idle_period;
  u32 veye_sample_lo;
  u32 veye_sample_hi;
  u32 veye_low;
  u32 veye_high;
  u32 veye_low_th;
  u32 ready_wait_time;
  u32 force_pif_en;
  u32 sd_period;
} etp_tuning_ctrl;

// Two u32 fields and one byte make 9 bytes, padded to 12.
typedef struct etp_lot_detect_ctrl {
  u32 lot_detect_idle_period;
  u32 lot_veye_bin_cnt_th;
  u8 lot_fir_chk_en;
} etp_lot_detect_ctrl;

// All three fields are one byte each, so the record is exactly 3 bytes with no alignment padding.
typedef struct etp_rx_cfg_var {
  s8 freq_acc_force;
  s8 kphase3;
  u8 extra; /* passed through to the firmware */
} etp_rx_cfg_var;

// Layout: the first twelve fields sit as in etp_tx_info (0 to 38). info13 to info15 then take 40,
// 44 and 48, info16 takes 52, and padding rounds the record to 56.
typedef struct etp_rx_info {
  u32 info1;
  u8 info2;
  u32 info3;
  u32 info4;
  u32 info5;
  u32 info6;
  u32 info7;
  u32 info8;
  u32 info9;
  u8 info10;
  u8 info11;
  u8 info12;
  u32 info13;
  u32 info14;
  u32 info15;
  u8 info16;
} etp_rx_info;

/* ---- Logging and porting hooks (weak: a host definition replaces them) ---- */
extern int etp_dbg_level; /* 2 error, 3 information, 4 register debug */

// These hooks are weak, so a host that defines any of them replaces the library's version at link
// time.
int etp_usleep(u32 usec);
void etp_wait(etp_module_handle* handle);
int etp_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void etp_host_intr_enable(u32 intr_id);
u32 etp_wait_aneg_complete(etp_module_handle* handle, u32 channel);
u32 etp_wait_trng_complete_failure(etp_module_handle* handle, u32 channel);
u32 etp_get_chip_info(void* arg0, void* arg1);

// Unlike the callback reg_read, this returns the register value itself rather than a status.
u32 etp_reg_read(etp_module_handle* handle, u32 offset);
void etp_reg_write(etp_module_handle* handle, u32 offset, u32 value);

/* ---- Mailbox ---- */
extern const char* const etp_err_msg[21];
// One string per library code 128 to 139, matching the 12 entries.
extern const char* const etp_err_msg_sdk[12];
extern const char* const etp_err_msg_unknown;
// The message tables above hold one string per MCU code and one per library code.
// etp_err_msg_unknown is declared beside them.
const char* etp_get_err_msg(u32 code);

u32 etp_mbmain_init(etp_module_handle* handle);
// The buffer holds both the request and, later, the response. See etp_mbox_msg.
u32 etp_mbmain_send_data(etp_module_handle* handle, etp_mbox_msg* msg, u32 length);
u32 etp_mbmain_wait_for_response(etp_module_handle* handle, etp_mbox_msg* msg, u32* capacity);
u32 etp_mbmain_receive_data(etp_module_handle* handle, etp_mbox_msg* msg, u32 length);
u32 etp_mbmain_irq_handler(etp_module_handle* handle);
u32 etp_mbmain_get_serdes_mcu_status(etp_module_handle* handle);
u32 etp_mbmain_get_mcu_timestamp(etp_module_handle* handle, u32* timestamp);
u32 etp_mbmain_print_status(etp_module_handle* handle);

/* ---- MCU control and firmware ---- */
u32 etp_sys_download_binary_fw(etp_module_handle* handle, const u8* image, u32 size);
u32 etp_sys_enable_serdes_mcu(etp_module_handle* handle, u32 enable);
u32 etp_sys_get_serdes_mcu_status(etp_module_handle* handle);
u32 etp_sys_get_firmware_version(etp_module_handle* handle, u32* version /* major, minor, patch */);
u32 etp_sys_get_los_status(etp_module_handle* handle, u32 lane, u32* flag);
u32 etp_sys_get_aneg_complete_status(etp_module_handle* handle, u32 lane, u32* flag);
u32 etp_sys_get_trng_complete_status(etp_module_handle* handle, u32 lane, u32* complete, u32* failed);
u32 etp_sys_get_cdr_lol_status(etp_module_handle* handle, u32 lane, u32* flag);

/* ---- Band-gap reference and PLL ---- */
u32 etp_bgr_init_adv(etp_module_handle* handle, u32 refclk_dir, u32 left_en, u32 right_en, u32* bias_code,
                     u32 refclk_drv);
u32 etp_bgr_init(etp_module_handle* handle, u32 refclk_dir, u32 left_en, u32 right_en, u32* bias_code);
u32 etp_bgr_read_bias_code(etp_module_handle* handle, u32* bias_code);
u32 etp_bgr_read_reg(etp_module_handle* handle, u32 offset, u32* value);
u32 etp_bgr_write_reg(etp_module_handle* handle, u32 offset, u32 value);
u32 etp_bgr_read_group_reg(etp_module_handle* handle, u32 group, u32* buf, u32* count);
u32 etp_pll_init_icp(etp_module_handle* handle, u32 bias_code, u32 icp);
u32 etp_pll_init(etp_module_handle* handle, u32 bias_code);
u32 etp_pll_power_down(etp_module_handle* handle, u32 channel);
u32 etp_pll_power_up(etp_module_handle* handle, u32 channel, u32 rate_khz, u32 refclk_divset, u32 pll_divset,
                     u32 pll_div345set, u32 left_en, u32 right_en);
u32 etp_pll_power_up_rate(etp_module_handle* handle, u32 channel, u32 rate, u32 left_en, u32 right_en);
u32 etp_pll_power_up_speed(etp_module_handle* handle, u32 channel, u32 speed, u32 left_en, u32 right_en);
u32 etp_pll_read_reg(etp_module_handle* handle, u32 offset, u32* value);
u32 etp_pll_write_reg(etp_module_handle* handle, u32 offset, u32 value);
u32 etp_pll_read_group_reg(etp_module_handle* handle, u32 channel, u32 group, u32* buf, u32* count);

/* ---- Quad commands (mailbox module 5) ---- */
u32 etp_quad_enable_loopback(etp_module_handle* handle, u32 lane, u32 tx2rx_en, u32 rx2tx_en);
u32 etp_quad_read_serdes_reg(etp_module_handle* handle, u32 offset, u32* value);
u32 etp_quad_write_serdes_reg(etp_module_handle* handle, u32 offset, u32 value);
// Returns the register value directly instead of through an out-pointer, as the benchmark relies
// on.
u32 etp_quad_read_serdes_reg_2(etp_module_handle* handle, u32 offset);
u32 etp_quad_read_group_serdes_reg(etp_module_handle* handle, u32 lane, u32 group, u32* buf, u32* count);
u32 etp_quad_read_dbuff(etp_module_handle* handle, u32 addr, u32* buf, u32* count);
u32 etp_quad_dbuff_trigger(etp_module_handle* handle, u32 lane, u32 wraparound, u32 dump_rate,
                           u32 data_in_sel, u32 trig_sel, u32 wtime_ms, u32* result);
u32 etp_quad_prsfec_setup(etp_module_handle* handle, u32 lane, u32 enable, u32 rs_m, u32 rs_n, u32 rs_mode,
                          u32 rs_t);
u32 etp_quad_prsfec_read_counter(etp_module_handle* handle, u32 lane, u32 snapshot_en, u32 cnt_sel,
                                 u32* counter);
u32 etp_quad_prsfec_reset_counter(etp_module_handle* handle, u32 lane);
u32 etp_quad_read_fw_rx_sts(etp_module_handle* handle, u32 lane, u32 word, u32* value);

/* ---- Transmit lane (set-up in module 5, lane commands in module 4) ---- */
u32 etp_tx_setup(etp_module_handle* handle, u32 lane, const etp_tx_setup_params* params, u32 prbs_en,
                 u32 prbs_mode);
u32 etp_tx_setup_all_ch(etp_module_handle* handle, u32 lane, const etp_tx_setup_params* params,
                        u32 prbs_mode);
u32 etp_tx_reset(etp_module_handle* handle, u32 lane);
// Taps in the order of etp_tx_setup_params.fir: pre2, pre1, main, post1, post2.
u32 etp_tx_set_fir_map(etp_module_handle* handle, u32 lane, const s8* fir /* five taps */);
u32 etp_tx_get_fir_map(etp_module_handle* handle, u32 lane, s8* fir /* five taps */);
u32 etp_tx_set_graycode_precoding(etp_module_handle* handle, u32 lane, u32 graycode_en, u32 precoding_en);
u32 etp_tx_send_prbs_pattern(etp_module_handle* handle, u32 lane, u32 enable, u32 prbs_mode, u32 prbs_serial,
                             u32 prbs_seed);
u32 etp_tx_send_test_pattern(etp_module_handle* handle, u32 lane, u32 enable,
                             const u32* pattern /* four words */, u32 len, u32 repeat);
u32 etp_tx_set_parallel_if(etp_module_handle* handle, u32 lane, u32 enable, u32 parallel_if, u32 data_flip);
u32 etp_tx_enable_pn_swap(etp_module_handle* handle, u32 lane, u32 swap_en);
u32 etp_tx_get_status(etp_module_handle* handle, u32 lane);
u32 etp_tx_enable(etp_module_handle* handle, u32 lane, u32 enable);
u32 etp_tx_get_info(etp_module_handle* handle, u32 lane, etp_tx_info* info);

/* ---- Receive lane (set-up in module 5, lane commands in module 3) ---- */
u32 etp_rx_setup(etp_module_handle* handle, u32 lane, const etp_rx_setup_params* params);
u32 etp_rx_setup_all_ch(etp_module_handle* handle, u32 lane, const etp_rx_setup_params* params, u32 mode);
u32 etp_rx_reset(etp_module_handle* handle, u32 lane);
u32 etp_rx_restart_easylink(etp_module_handle* handle, u32 lane);
u32 etp_rx_set_graycode_precoding(etp_module_handle* handle, u32 lane, u32 graycode_en, u32 precoding_en);
u32 etp_rx_enable_prbs_checker(etp_module_handle* handle, u32 lane, u32 enable, u32 prbs_mode,
                               u32 prbs_serial);
u32 etp_rx_reset_ber_counter(etp_module_handle* handle, u32 lane);
u32 etp_rx_read_ber_counter(etp_module_handle* handle, u32 lane, u32* err_cnt /* two words */,
                            u32* bit_cnt /* two words */);
u32 etp_rx_enable_receiver_tuning(etp_module_handle* handle, u32 lane);
u32 etp_rx_read_mse(etp_module_handle* handle, u32 lane, u32* mse);
u32 etp_rx_set_parallel_if(etp_module_handle* handle, u32 lane, u32 enable, u32 parallel_if, u32 data_flip);
u32 etp_rx_get_status(etp_module_handle* handle, u32 lane);
u32 etp_rx_read_mse_correlated_ber(etp_module_handle* handle, u32 lane, double* ber);
u32 etp_rx_enable_pn_swap(etp_module_handle* handle, u32 lane, u32 swap_en);
u32 etp_rx_set_parameter_sweep_range(etp_module_handle* handle, u32 lane, const etp_sweep_range* ranges,
                                     u32 count);
u32 etp_rx_set_lot_threshold(etp_module_handle* handle, u32 lane, u32 lot_upper_th, u32 lot_lower_th);
u32 etp_rx_set_sd_threshold(etp_module_handle* handle, u32 lane, u32 sd_th);
u32 etp_rx_set_term(etp_module_handle* handle, u32 lane, u32 term_op);
u32 etp_rx_set_tuning_process_ctrl_param(etp_module_handle* handle, u32 lane, const etp_tuning_ctrl* ctrl);
u32 etp_rx_set_veye_measure(etp_module_handle* handle, u32 lane, u32 sample_lo, u32 sample_hi, u32 low_th,
                            u32 high_th);
u32 etp_rx_read_veye_bin_counter(etp_module_handle* handle, u32 lane, u32* bin_cnt);
u32 etp_rx_set_cdr_lol_threshold(etp_module_handle* handle, u32 lane, u32 lol_upper_th, u32 lol_lower_th);
u32 etp_rx_set_lot_detect_ctrl_param(etp_module_handle* handle, u32 lane, const etp_lot_detect_ctrl* ctrl);
u32 etp_rx_set_adc(etp_module_handle* handle, u32 lane, u32 adc_bits, u32 sar_clk);
u32 etp_rx_read_fir(etp_module_handle* handle, u32 lane, u32* taps, u32* count);
u32 etp_rx_get_fir_check_status(etp_module_handle* handle, u32 lane, u32* check);
u32 etp_rx_set_sd_cfg(etp_module_handle* handle, u32 lane, const u8* init_sd_en);
u32 etp_rx_get_info(etp_module_handle* handle, u32 lane, etp_rx_info* info);
u32 etp_rx_set_cfg_var(etp_module_handle* handle, u32 lane, const etp_rx_cfg_var* cfg);
u32 etp_rx_set_parameter_group_sweep_data(etp_module_handle* handle, u32 lane, const etp_sweep_group* groups,
                                          u32 count);

/* ---- Auto-negotiation (module 1) and link training (module 2) ---- */
u32 etp_an_reset_restart(etp_module_handle* handle, u32 lane);
u32 etp_an_enable(etp_module_handle* handle, u32 lane, u32 input_baudrate, u32 pll_ch);
u32 etp_an_set_basepage(etp_module_handle* handle, u32 lane, const u32* page /* two words */);
u32 etp_an_set_nextpage(etp_module_handle* handle, u32 lane, u32 index, const u32* page /* two words */);
u32 etp_an_get_lp_basepage(etp_module_handle* handle, u32 lane, u32* page /* two words */);
u32 etp_an_get_lp_nextpage(etp_module_handle* handle, u32 lane, u32 index, u32* page /* two words */);
u32 etp_an_get_negotiated_info(etp_module_handle* handle, u32 lane, u32* pmd_type, u32* fec_mode);
u32 etp_lt_restart(etp_module_handle* handle, u32 lane);
u32 etp_lt_enable(etp_module_handle* handle, u32 lane, u32 pmd_type, u32 link_id, u32 pam4_type, u32 pll_ch);
u32 etp_lt_get_status(etp_module_handle* handle, u32 lane, u32* status);
u32 etp_lt_set_core_speed_ready(etp_module_handle* handle, u32 lane);

/* ---- Direct-register lane sequences (through the quad's MCU) ---- */
void print_dbg_message(etp_module_handle* handle, u32 lane);
u32 etp_restart_easylink(etp_module_handle* handle, u32 lane);
u32 etp_rx_fast_setup(etp_module_handle* handle, u32 lane, u32 clk_a, u32 clk_b, u32 mode);
u32 etp_tx_fast_setup(etp_module_handle* handle, u32 lane, u32 clk_a, u32 clk_b, u32 mode);
u32 etp_tx2rx_parallel_loopback(etp_module_handle* handle, u32 lane);
u32 etp_rx2tx_parallel_loopback(etp_module_handle* handle, u32 lane);
u32 etp_send_prbs_pattern(etp_module_handle* handle, u32 lane);
u32 etp_enable_prbs_checker(etp_module_handle* handle, u32 lane);
u32 etp_check_rx_status(etp_module_handle* handle, u32 lane);

#ifdef __cplusplus
}
#endif

/* Layouts seen by hosts and port-object libraries on the 32-bit target. */
#if defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 4
#ifdef __cplusplus
#define ETP_STATIC_ASSERT static_assert
#else
#define ETP_STATIC_ASSERT _Static_assert
#endif
// These checks apply only where pointers are 4 bytes. There the handle is two u32 fields and two
// pointers, 4 × 4 = 16 bytes.
ETP_STATIC_ASSERT(sizeof(etp_module_handle) == 16, "etp_module_handle");
ETP_STATIC_ASSERT(offsetof(etp_module_handle, callbacks) == 8, "etp_module_handle.callbacks");
ETP_STATIC_ASSERT(offsetof(etp_module_handle, user_info) == 12, "etp_module_handle.user_info");
// Seven u32 fields (28 bytes) plus three 4-byte pointers give 40 bytes.
ETP_STATIC_ASSERT(sizeof(etp_module_callbacks) == 40, "etp_module_callbacks");
ETP_STATIC_ASSERT(offsetof(etp_module_callbacks, mailbox_id) == 20, "etp_module_callbacks.mailbox_id");
ETP_STATIC_ASSERT(offsetof(etp_module_callbacks, variant) == 24, "etp_module_callbacks.variant");
ETP_STATIC_ASSERT(offsetof(etp_module_callbacks, reg_read) == 28, "etp_module_callbacks.reg_read");
ETP_STATIC_ASSERT(offsetof(etp_module_callbacks, mbox_intr) == 36, "etp_module_callbacks.mbox_intr");
#endif
#ifdef ETP_STATIC_ASSERT
// Reuse the pointer-size macro if it was defined above. Otherwise pick the keyword by language, so
// the pointer-free records below are checked on every build.
#define ETP_LAYOUT_ASSERT ETP_STATIC_ASSERT
#elif defined(__cplusplus)
#define ETP_LAYOUT_ASSERT static_assert
#else
#define ETP_LAYOUT_ASSERT _Static_assert
#endif
/* These records hold no pointers: same layout on every ABI with 4-byte u32 alignment. */
ETP_LAYOUT_ASSERT(sizeof(etp_mbox_msg) == 56, "etp_mbox_msg");
// Four u32 fields, 16 bytes.
ETP_LAYOUT_ASSERT(sizeof(etp_pll_rate_row) == 16, "etp_pll_rate_row");
ETP_LAYOUT_ASSERT(sizeof(etp_serdes_speed_row) == 8, "etp_serdes_speed_row");
ETP_LAYOUT_ASSERT(sizeof(etp_quad_reg_group) == 12, "etp_quad_reg_group");
// Matches the offsets traced on the record: fir at 24, pn_swap at 32, 36 bytes in all.
ETP_LAYOUT_ASSERT(sizeof(etp_tx_setup_params) == 36, "etp_tx_setup_params");
ETP_LAYOUT_ASSERT(offsetof(etp_tx_setup_params, fir) == 24, "etp_tx_setup_params.fir");
ETP_LAYOUT_ASSERT(offsetof(etp_tx_setup_params, pn_swap) == 32, "etp_tx_setup_params.pn_swap");
// Matches the offsets traced on the record: fir_main_tap at 16, parallel_if at 20, term_op at 32.
ETP_LAYOUT_ASSERT(sizeof(etp_rx_setup_params) == 36, "etp_rx_setup_params");
ETP_LAYOUT_ASSERT(offsetof(etp_rx_setup_params, fir_main_tap) == 16, "etp_rx_setup_params.fir_main_tap");
ETP_LAYOUT_ASSERT(offsetof(etp_rx_setup_params, parallel_if) == 20, "etp_rx_setup_params.parallel_if");
ETP_LAYOUT_ASSERT(offsetof(etp_rx_setup_params, term_op) == 32, "etp_rx_setup_params.term_op");
ETP_LAYOUT_ASSERT(sizeof(etp_sweep_range) == 20, "etp_sweep_range");
ETP_LAYOUT_ASSERT(sizeof(etp_sweep_group) == 40, "etp_sweep_group");
ETP_LAYOUT_ASSERT(sizeof(etp_tuning_ctrl) == 40, "etp_tuning_ctrl");
ETP_LAYOUT_ASSERT(sizeof(etp_lot_detect_ctrl) == 12, "etp_lot_detect_ctrl");
// No padding is allowed here, so the record stays 3 bytes.
ETP_LAYOUT_ASSERT(sizeof(etp_rx_cfg_var) == 3, "etp_rx_cfg_var");
ETP_LAYOUT_ASSERT(sizeof(etp_tx_info) == 40, "etp_tx_info");
// Matches the layout traced on etp_rx_info, which ends with info16 at 52.
ETP_LAYOUT_ASSERT(sizeof(etp_rx_info) == 56, "etp_rx_info");

// Receive lanes: the set-up message (module 5, command 2 or 13) and the lane's
// own commands in module 3 for tuning, thresholds and measurements. The lane is
// the channel byte of every message.
#include "etp_internal.h"

namespace {

// Set-up message for one lane. kSetupAllCh carries the same body plus a mode byte at 20.
constexpr etp::Cmd kSetup{5, 2, 20, 20};
constexpr etp::Cmd kSetupAllCh{5, 13, 24, 24};

constexpr etp::Cmd kReset{3, 1, 4, 8};
constexpr etp::Cmd kRestartEasylink{3, 2, 4, 8};
constexpr etp::Cmd kGrayPrecoding{3, 3, 8, 8};
constexpr etp::Cmd kPrbsChecker{3, 4, 8, 8};
constexpr etp::Cmd kResetBer{3, 5, 4, 8};
constexpr etp::Cmd kReadBer{3, 6, 4, 24};
constexpr etp::Cmd kTuning{3, 7, 4, 8};
constexpr etp::Cmd kReadMse{3, 8, 4, 12};
constexpr etp::Cmd kParallelIf{3, 9, 8, 8};
constexpr etp::Cmd kGetStatus{3, 10, 4, 8};
constexpr etp::Cmd kMseBer{3, 11, 4, 12};
constexpr etp::Cmd kPnSwap{3, 12, 8, 8};
constexpr etp::Cmd kSweepRange{3, 13, 20, 20};
constexpr etp::Cmd kGroupSweep{3, 29, 8, 40};  // plus four bytes per data word
constexpr etp::Cmd kLotThreshold{3, 14, 12, 12};
constexpr etp::Cmd kSdThreshold{3, 15, 8, 8};
constexpr etp::Cmd kTerm{3, 16, 8, 8};
constexpr etp::Cmd kTuningCtrl{3, 17, 44, 44};
constexpr etp::Cmd kVeyeMeasure{3, 18, 20, 20};
constexpr etp::Cmd kVeyeBins{3, 19, 4, 12};
constexpr etp::Cmd kLolThreshold{3, 20, 12, 12};
constexpr etp::Cmd kLotDetect{3, 21, 16, 16};
constexpr etp::Cmd kAdc{3, 22, 8, 8};
constexpr etp::Cmd kReadFir{3, 23, 8, 56};
constexpr etp::Cmd kFirCheck{3, 25, 4, 12};
constexpr etp::Cmd kSdCfg{3, 26, 8, 8};
constexpr etp::Cmd kGetInfo{3, 27, 4, 28};
constexpr etp::Cmd kCfgVar{3, 28, 8, 8};

// Cap on data words per group sweep entry. At 8 words, the request grows from 8 to 40 bytes.
constexpr u32 kGroupSweepWords = 8;
// The 16 FIR taps are fetched 8 per message, as taps 0-7 and then taps 8-15.
constexpr u32 kFirTaps = 16;
constexpr u32 kFirChunk = 8;

// Checks and logs the set-up record and fills bytes 4-19 of the set-up message.
u32 prepare_setup(const char* op, etp::Request& r, const etp_rx_setup_params& p) {
  // An unknown speed fails before any byte is written into the request.
  const etp_serdes_speed_row* row = etp::speed_row(op, p.speed);
  if (row == nullptr) return ETP_STS_FAILURE;
  ETP_INFO_AS(
      op,
      "pll_rate %d, pll_sel %d, subrate %d, pam_mode %d, gray_mode_en %d, precoding_en %d, fir_main_tap "
      "%d, targ_shadow_0 %d, targ_shadow_1 %d, parallel_if %d, data_flip %d, pn_swap %d, term_op %d\n",
      etp_pll_rate[row->pll_rate].rate_khz, p.pll_sel, row->sub_rate, row->pam_mode, p.gray_mode_en,
      p.precoding_en, p.fir_main_tap, p.targ_shadow_0, p.targ_shadow_1, p.parallel_if, p.data_flip, p.pn_swap,
      p.term_op);
  // put_setup_head fills the part up to byte 12 from the speed row and the record; the remaining
  // fields take one byte each.
  etp::put_setup_head(r, *row, p)
      .u8_at(13, p.fir_main_tap)
      .u8_at(14, p.targ_shadow_0)
      .u8_at(15, p.targ_shadow_1)
      .u8_at(16, p.parallel_if)
      .u8_at(17, p.data_flip)
      .u8_at(18, p.pn_swap)
      .u8_at(19, p.term_op);
  return ETP_STS_OK;
}

// Sends one message per list entry, every entry whatever became of the one
// before. Result: the first failure, so that a refused entry is not hidden by
// later ones that went through; 0 when all went through.
template <typename Entry, typename Send>
u32 send_list(const Entry* entries, u32 count, Send send) {
  // A null or empty list sends nothing and fails.
  if (entries == nullptr || count == 0) return ETP_STS_FAILURE;
  u32 first_failure = ETP_STS_OK;
  for (u32 i = 0; i < count; ++i) {
    const u32 rc = send(entries[i]);
    // Return codes OK, A, B give A; a later success never clears an earlier failure.
    if (first_failure == ETP_STS_OK) first_failure = rc;
  }
  return first_failure;
}

}  // namespace

extern "C" {

// A null params record or a failed lane check stops the call before any message is built.
u32 etp_rx_setup(etp_module_handle* handle, u32 lane, const etp_rx_setup_params* params) {
  if (params == nullptr || !etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  etp::Request r(kSetup, lane);
  const u32 rc = prepare_setup(__func__, r, *params);
  // A failure from prepare_setup is returned without sending anything.
  return rc != ETP_STS_OK ? rc : r.run(handle);
}

u32 etp_rx_setup_all_ch(etp_module_handle* handle, u32 lane, const etp_rx_setup_params* params, u32 mode) {
  if (params == nullptr || !etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  etp::Request r(kSetupAllCh, lane);
  const u32 rc = prepare_setup(__func__, r, *params);
  return rc != ETP_STS_OK ? rc : r.u8_at(20, mode).run(handle);
}

u32 etp_rx_reset(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kReset, lane);
}

u32 etp_rx_restart_easylink(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kRestartEasylink, lane);
}

u32 etp_rx_set_graycode_precoding(etp_module_handle* handle, u32 lane, u32 graycode_en, u32 precoding_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, graycode_en %d, precoding_en %d\n", lane, graycode_en, precoding_en);
  // graycode_en and precoding_en go in bytes 4 and 5.
  return etp::Request(kGrayPrecoding, lane).u8_at(4, graycode_en).u8_at(5, precoding_en).run(handle);
}

u32 etp_rx_enable_prbs_checker(etp_module_handle* handle, u32 lane, u32 enable, u32 prbs_mode,
                               u32 prbs_serial) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, enable %d, prbs_mode %d, prbs_serial %d\n", lane, enable, prbs_mode, prbs_serial);
  // The three settings go in bytes 4, 5 and 6.
  return etp::Request(kPrbsChecker, lane)
      .u8_at(4, enable)
      .u8_at(5, prbs_mode)
      .u8_at(6, prbs_serial)
      .run(handle);
}

u32 etp_rx_reset_ber_counter(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kResetBer, lane);
}

u32 etp_rx_read_ber_counter(etp_module_handle* handle, u32 lane, u32* err_cnt, u32* bit_cnt) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // err_cnt and bit_cnt each take two words, from reply bytes 8-15 and 16-23, so each must hold
  // two entries.
  return etp::Request(kReadBer, lane).run(handle, [&](const etp::Request& r) {
    err_cnt[0] = r.rsp_u32(8);
    err_cnt[1] = r.rsp_u32(12);
    bit_cnt[0] = r.rsp_u32(16);
    bit_cnt[1] = r.rsp_u32(20);
  });
}

u32 etp_rx_enable_receiver_tuning(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kTuning, lane);
}

u32 etp_rx_read_mse(etp_module_handle* handle, u32 lane, u32* mse) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  return etp::Request(kReadMse, lane).run(handle, etp::store_u32(mse));
}

u32 etp_rx_set_parallel_if(etp_module_handle* handle, u32 lane, u32 enable, u32 parallel_if, u32 data_flip) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, enable %d, parallel_if %d, data_flip %d\n", lane, enable, parallel_if, data_flip);
  return etp::Request(kParallelIf, lane)
      .u8_at(4, enable)
      .u8_at(5, parallel_if)
      .u8_at(6, data_flip)
      .run(handle);
}

// The status byte is the answer: tuning in progress, signal detecting and the
// like are ordinary results.
u32 etp_rx_get_status(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kGetStatus, lane);
}

u32 etp_rx_read_mse_correlated_ber(etp_module_handle* handle, u32 lane, double* ber) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // The reply word is taken as signed before scaling: 250 gives 2.5 and 0xFFFFFF9C gives -1.0.
  return etp::Request(kMseBer, lane).run(handle, [&](const etp::Request& r) {
    *ber = static_cast<s32>(r.rsp_u32(etp::kRspData)) / 100.0;  // the MCU reports hundredths
  });
}

u32 etp_rx_enable_pn_swap(etp_module_handle* handle, u32 lane, u32 swap_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, swap_en %d\n", lane, swap_en);
  return etp::Request(kPnSwap, lane).u8_at(4, swap_en).run(handle);
}

u32 etp_rx_set_parameter_sweep_range(etp_module_handle* handle, u32 lane, const etp_sweep_range* ranges,
                                     u32 count) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, param_size %d\n", lane, count);
  const char* op = __func__;
  // Each range is its own message. param and the two gaindac bounds fill bytes 4-6, and min, max
  // and step_size are 32-bit words at 8, 12 and 16.
  return send_list(ranges, count, [&](const etp_sweep_range& e) {
    ETP_INFO_AS(op, "Param %d, min %d, max %d, step_size %d, gaindac_min %d, gaindac_max %d\n", e.param,
                e.min, e.max, e.step_size, e.gaindac_min, e.gaindac_max);
    return etp::Request(kSweepRange, lane)
        .u8_at(4, e.param)
        .u8_at(5, e.gaindac_min)
        .u8_at(6, e.gaindac_max)
        .u32_at(8, e.min)
        .u32_at(12, e.max)
        .u32_at(16, e.step_size)
        .run(handle);
  });
}

u32 etp_rx_set_parameter_group_sweep_data(etp_module_handle* handle, u32 lane, const etp_sweep_group* groups,
                                          u32 count) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, param_size %d\n", lane, count);
  const char* op = __func__;
  return send_list(groups, count, [&](const etp_sweep_group& e) {
    ETP_INFO_AS(op, "Param %d, size %d\n", e.param, e.size);
    // An entry claiming more words than it holds is not sent.
    if (e.size > kGroupSweepWords) return u32{ETP_STS_MB_BUF_INVALID};
    etp::Cmd cmd = kGroupSweep;
    // The request grows by 4 bytes per word: size 3 gives 8 + 12 = 20 bytes.
    cmd.req_len = static_cast<u8>(cmd.req_len + 4 * e.size);
    etp::Request r(cmd, lane);
    r.u8_at(4, e.param).u8_at(5, e.size);
    // Data word i goes at byte 8 + 4 x i, so word 7 ends at byte 39.
    for (u32 i = 0; i < e.size; ++i) {
      ETP_INFO_AS(op, "Group sweep data %d = 0x%08X\n", i, e.data[i]);
      r.u32_at(8 + 4 * i, e.data[i]);
    }
    return r.run(handle);
  });
}

u32 etp_rx_set_lot_threshold(etp_module_handle* handle, u32 lane, u32 lot_upper_th, u32 lot_lower_th) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, lot_upper_th 0x%x, lot_lower_th 0x%x\n", lane, lot_upper_th, lot_lower_th);
  // The upper threshold is the 32-bit word at byte 4 and the lower one is at byte 8.
  return etp::Request(kLotThreshold, lane).u32_at(4, lot_upper_th).u32_at(8, lot_lower_th).run(handle);
}

u32 etp_rx_set_sd_threshold(etp_module_handle* handle, u32 lane, u32 sd_th) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, sd_th %d\n", lane, sd_th);
  // sd_th is sent as a full 32-bit word at byte 4.
  return etp::Request(kSdThreshold, lane).u32_at(4, sd_th).run(handle);
}

u32 etp_rx_set_term(etp_module_handle* handle, u32 lane, u32 term_op) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, term_op %d\n", lane, term_op);
  return etp::Request(kTerm, lane).u8_at(4, term_op).run(handle);
}

u32 etp_rx_set_tuning_process_ctrl_param(etp_module_handle* handle, u32 lane, const etp_tuning_ctrl* ctrl) {
  if (!etp::handle_ok(handle) || ctrl == nullptr) return ETP_STS_FAILURE;
  ETP_INFO(
      "CH%d, tuning_counter %d, tuning_idle_period %d, veye_sample 0x%08X %08X, veye_low %d, veye_high %d, "
      "veye_low_th %d, ready_wait_time %d, force_pif_en %d, sd_period %d\n",
      lane, ctrl->tuning_counter, ctrl->tuning_idle_period, ctrl->veye_sample_hi, ctrl->veye_sample_lo,
      ctrl->veye_low, ctrl->veye_high, ctrl->veye_low_th, ctrl->ready_wait_time, ctrl->force_pif_en,
      ctrl->sd_period);
  // The payload order differs from the log: veye_sample_lo comes before veye_sample_hi.
  const u32 words[] = {ctrl->tuning_counter, ctrl->tuning_idle_period, ctrl->veye_sample_lo,
                       ctrl->veye_sample_hi, ctrl->veye_low,           ctrl->veye_high,
                       ctrl->veye_low_th,    ctrl->ready_wait_time};
  etp::Request r(kTuningCtrl, lane);
  // The eight words fill bytes 4-35, with word 7 at byte 32. force_pif_en follows at 36 and
  // sd_period at 40, ending at the 44-byte length.
  for (u32 i = 0; i < sizeof(words) / sizeof(words[0]); ++i) r.u32_at(4 + 4 * i, words[i]);
  return r.u8_at(36, ctrl->force_pif_en).u32_at(40, ctrl->sd_period).run(handle);
}

u32 etp_rx_set_veye_measure(etp_module_handle* handle, u32 lane, u32 sample_lo, u32 sample_hi, u32 low_th,
                            u32 high_th) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, VEYE sample 0x%08X %08X, VEYE low th %d, VEYE high th %d\n", lane, sample_hi, sample_lo,
           low_th, high_th);
  // As in the tuning control message, the low sample word goes first, although the log prints the
  // high one first.
  return etp::Request(kVeyeMeasure, lane)
      .u32_at(4, sample_lo)
      .u32_at(8, sample_hi)
      .u32_at(12, low_th)
      .u32_at(16, high_th)
      .run(handle);
}

u32 etp_rx_read_veye_bin_counter(etp_module_handle* handle, u32 lane, u32* bin_cnt) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  return etp::Request(kVeyeBins, lane).run(handle, etp::store_u32(bin_cnt));
}

u32 etp_rx_set_cdr_lol_threshold(etp_module_handle* handle, u32 lane, u32 lol_upper_th, u32 lol_lower_th) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, lol_upper_th 0x%x, lol_lower_th 0x%x\n", lane, lol_upper_th, lol_lower_th);
  // Same layout as the LOT thresholds: upper at byte 4, lower at byte 8.
  return etp::Request(kLolThreshold, lane).u32_at(4, lol_upper_th).u32_at(8, lol_lower_th).run(handle);
}

u32 etp_rx_set_lot_detect_ctrl_param(etp_module_handle* handle, u32 lane, const etp_lot_detect_ctrl* ctrl) {
  if (!etp::handle_ok(handle) || ctrl == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, lot_detect_idle_period %d, lot_veye_bin_cnt_th %d, lot_fir_chk_en %d\n", lane,
           ctrl->lot_detect_idle_period, ctrl->lot_veye_bin_cnt_th, ctrl->lot_fir_chk_en);
  // Two 32-bit settings are followed by one byte at byte 12.
  return etp::Request(kLotDetect, lane)
      .u32_at(4, ctrl->lot_detect_idle_period)
      .u32_at(8, ctrl->lot_veye_bin_cnt_th)
      .u8_at(12, ctrl->lot_fir_chk_en)
      .run(handle);
}

u32 etp_rx_set_adc(etp_module_handle* handle, u32 lane, u32 adc_bits, u32 sar_clk) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, adc_bits %d, sar_clk %d\n", lane, adc_bits, sar_clk);
  // adc_bits and sar_clk are sent as bytes 4 and 5.
  return etp::Request(kAdc, lane).u8_at(4, adc_bits).u8_at(5, sar_clk).run(handle);
}

u32 etp_rx_read_fir(etp_module_handle* handle, u32 lane, u32* taps, u32* count) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  ETP_REQUIRE_BUFFER(taps, count, kFirTaps);
  // Each piece names its first tap and its tap count in bytes 4 and 5.
  return etp::chunked_read(kFirTaps, kFirChunk, taps, count, [&](u32 first, u32 n, u32* dst) {
    return etp::Request(kReadFir, lane).u8_at(4, first).u8_at(5, n).run_ok(handle, etp::store_words(dst, n));
  });
}

u32 etp_rx_get_fir_check_status(etp_module_handle* handle, u32 lane, u32* check) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // Only one reply byte is stored into check.
  return etp::Request(kFirCheck, lane).run(handle, etp::store_u8(check));
}

u32 etp_rx_set_sd_cfg(etp_module_handle* handle, u32 lane, const u8* init_sd_en) {
  if (!etp::handle_ok(handle) || init_sd_en == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, init_sd_en %d\n", lane, *init_sd_en);
  // Only the first byte that init_sd_en points to is sent.
  return etp::Request(kSdCfg, lane).u8_at(4, *init_sd_en).run(handle);
}

u32 etp_rx_get_info(etp_module_handle* handle, u32 lane, etp_rx_info* info) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // The MCU's reporting layout, field by field.
  return etp::Request(kGetInfo, lane).run(handle, [&](const etp::Request& r) {
    // The fields are not taken in reply order: info4 comes from byte 12, before info2 and info3 at
    // 13 and 14. info10 to info12 come from bytes 17-19, between info6 and info7.
    info->info1 = r.rsp_u32(8);
    info->info2 = r.rsp_u8(13);
    info->info3 = r.rsp_u8(14);
    info->info4 = r.rsp_u8(12);
    info->info5 = r.rsp_u8(15);
    info->info6 = r.rsp_u8(16);
    info->info7 = r.rsp_u8(20);
    info->info8 = r.rsp_u8(21);
    info->info9 = r.rsp_u8(22);
    info->info10 = r.rsp_u8(17);
    info->info11 = r.rsp_u8(18);
    info->info12 = r.rsp_u8(19);
    info->info13 = r.rsp_u8(23);
    info->info14 = r.rsp_u8(24);
    info->info15 = r.rsp_u8(25);
    info->info16 = r.rsp_u8(26);
  });
}

u32 etp_rx_set_cfg_var(etp_module_handle* handle, u32 lane, const etp_rx_cfg_var* cfg) {
  if (!etp::handle_ok(handle) || cfg == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, freq_acc_force=%d, kphase3=%d\n", lane, cfg->freq_acc_force, cfg->kphase3);
  // The casts keep only the low 8 bits, so 300 is sent as 44.
  return etp::Request(kCfgVar, lane)
      .u8_at(4, static_cast<u8>(cfg->freq_acc_force))
      .u8_at(5, static_cast<u8>(cfg->kphase3))
      .u8_at(6, cfg->extra)
      .run(handle);
}

}  // extern "C"

// Transmit lanes: the set-up message (module 5, command 1) and the lane's own
// commands in module 4. The lane is the channel byte of every message.
#include "etp_internal.h"

namespace {

// The third number of each entry covers the request bytes its function writes, and the fourth
// covers the response bytes it reads. For example, the test pattern's length word at 24..27 fits
// within 28, and the info reader's last byte, 22, fits within 24.
constexpr etp::Cmd kSetup{5, 1, 24, 24};
constexpr etp::Cmd kReset{4, 1, 4, 8};
constexpr etp::Cmd kSetFir{4, 2, 12, 12};
constexpr etp::Cmd kGrayPrecoding{4, 3, 8, 8};
constexpr etp::Cmd kPrbs{4, 4, 12, 12};
constexpr etp::Cmd kTestPattern{4, 5, 28, 28};
constexpr etp::Cmd kParallelIf{4, 6, 8, 8};
constexpr etp::Cmd kPnSwap{4, 7, 8, 8};
constexpr etp::Cmd kGetStatus{4, 8, 4, 8};
constexpr etp::Cmd kEnable{4, 9, 8, 8};
constexpr etp::Cmd kGetFir{4, 10, 4, 16};
constexpr etp::Cmd kGetInfo{4, 11, 4, 24};

// Number of FIR taps. fir_ok, both set-up forms and the FIR map calls all walk exactly this many
// signed bytes.
constexpr u32 kFirTaps = 5;
constexpr int kFirLimit = 100;
// Seed of the PRBS command that etp_tx_setup sends after its set-up message.
constexpr u32 kSetupPrbsSeed = 0xA5A5;

// The taps' absolute values may add up to at most the limit.
bool fir_ok(const s8* fir) {
  // The s8 taps promote to int before negation, so -128 counts as 128. Five taps total at most
  // 640, which int holds.
  int sum = 0;
  for (u32 i = 0; i < kFirTaps; ++i) sum += fir[i] < 0 ? -fir[i] : fir[i];
  // Worked example: {-20, 60, 10, 0, 5} sums to 95 and is accepted, while a single tap of -128
  // already exceeds 100 and is refused.
  return sum <= kFirLimit;
}

// Checks and logs the set-up record and builds the set-up message shared by both
// set-up forms. Result 0 with the request filled, else the refusal.
u32 prepare_setup(const char* op, etp::Request& r, const etp_tx_setup_params& p) {
  // An unknown speed is refused here, before anything is logged, so the log line below only ever
  // shows a valid row.
  const etp_serdes_speed_row* row = etp::speed_row(op, p.speed);
  if (row == nullptr) return ETP_STS_FAILURE;
  // The record is logged before the FIR check, so a refused FIR still shows up in the log.
  ETP_INFO_AS(
      op,
      "pll_rate %d, pll_sel %d, subrate %d, pam_mode %d, gray_mode_en %d, precoding_en %d, FIR %d %d %d "
      "%d %d, parallel_if %d, data_flip %d\n",
      etp_pll_rate[row->pll_rate].rate_khz, p.pll_sel, row->sub_rate, row->pam_mode, p.gray_mode_en,
      p.precoding_en, p.fir[0], p.fir[1], p.fir[2], p.fir[3], p.fir[4], p.parallel_if, p.data_flip);
  // A FIR refusal returns its own status, distinct from the generic failure returned for a bad
  // speed.
  if (!fir_ok(p.fir)) return ETP_STS_INVALID_TXFIR;
  etp::put_setup_head(r, *row, p);
  // The taps follow the head at bytes 13..17, and the cast keeps the two's-complement pattern, so
  // -20 goes out as 0xEC.
  for (u32 i = 0; i < kFirTaps; ++i) r.u8_at(13 + i, static_cast<u8>(p.fir[i]));
  // Bytes 18..20 are set here, and byte 21 is left for etp_tx_setup_all_ch to fill with its PRBS
  // mode.
  r.u8_at(18, p.parallel_if).u8_at(19, p.data_flip).u8_at(20, p.pn_swap);
  return ETP_STS_OK;
}

}  // namespace

extern "C" {

u32 etp_tx_setup(etp_module_handle* handle, u32 lane, const etp_tx_setup_params* params, u32 prbs_en,
                 u32 prbs_mode) {
  if (!etp::handle_ok(handle) || params == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, prbs_en %d, prbs_mode %d\n", lane, prbs_en, prbs_mode);
  etp::Request r(kSetup, lane);
  u32 rc = prepare_setup(__func__, r, *params);
  if (rc != ETP_STS_OK) return rc;
  // The PRBS message goes out only after the set-up message succeeds. A failed set-up returns its
  // status and sends nothing more.
  rc = r.run(handle);
  if (rc != ETP_STS_OK) return rc;
  // The result of the whole call is the PRBS command's result, sent with serial 0 and the fixed
  // seed.
  return etp_tx_send_prbs_pattern(handle, lane, prbs_en, prbs_mode, 0, kSetupPrbsSeed);
}

u32 etp_tx_setup_all_ch(etp_module_handle* handle, u32 lane, const etp_tx_setup_params* params,
                        u32 prbs_mode) {
  if (!etp::handle_ok(handle) || params == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, prbs_mode %d\n", lane, prbs_mode);
  etp::Request r(kSetup, lane);
  const u32 rc = prepare_setup(__func__, r, *params);
  if (rc != ETP_STS_OK) return rc;
  // This form sends a single message: the PRBS mode rides in byte 21 of the set-up itself, and no
  // separate PRBS command follows.
  return r.u8_at(21, prbs_mode).run(handle);
}

u32 etp_tx_reset(etp_module_handle* handle, u32 lane) {
  return etp::lane_cmd(__func__, handle, kReset, lane);
}

u32 etp_tx_set_fir_map(etp_module_handle* handle, u32 lane, const s8* fir) {
  if (!etp::handle_ok(handle) || fir == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, TXFIR %d %d %d %d %d\n", lane, fir[0], fir[1], fir[2], fir[3], fir[4]);
  // The same sum check as set-up, applied before any message is built, so a refused map reaches
  // the MCU not at all.
  if (!fir_ok(fir)) return ETP_STS_INVALID_TXFIR;
  etp::Request r(kSetFir, lane);
  // Taps go to bytes 4..8, right after the four header bytes.
  for (u32 i = 0; i < kFirTaps; ++i) r.u8_at(4 + i, static_cast<u8>(fir[i]));
  return r.run(handle);
}

u32 etp_tx_get_fir_map(etp_module_handle* handle, u32 lane, s8* fir) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  return etp::Request(kGetFir, lane).run(handle, [&](const etp::Request& r) {
    // Each response byte is read back as signed, so 0xEC becomes -20, the reverse of the cast used
    // when setting the map.
    for (u32 i = 0; i < kFirTaps; ++i) fir[i] = static_cast<s8>(r.rsp_u8(etp::kRspData + i));
  });
}

u32 etp_tx_set_graycode_precoding(etp_module_handle* handle, u32 lane, u32 graycode_en, u32 precoding_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, graycode_en %d, precoding_en %d\n", lane, graycode_en, precoding_en);
  // The gray-code flag goes in byte 4 and the precoding flag in byte 5.
  return etp::Request(kGrayPrecoding, lane).u8_at(4, graycode_en).u8_at(5, precoding_en).run(handle);
}

u32 etp_tx_send_prbs_pattern(etp_module_handle* handle, u32 lane, u32 enable, u32 prbs_mode, u32 prbs_serial,
                             u32 prbs_seed) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, enable %d, prbs_mode %d, prb_serial %d, prbs_seed %d\n", lane, enable, prbs_mode,
           prbs_serial, prbs_seed);
  // The seed fills bytes 8..11 as one word, and byte 7 stays unset between the serial flag and the
  // seed.
  return etp::Request(kPrbs, lane)
      .u8_at(4, enable)
      .u8_at(5, prbs_mode)
      .u8_at(6, prbs_serial)
      .u32_at(8, prbs_seed)
      .run(handle);
}

u32 etp_tx_send_test_pattern(etp_module_handle* handle, u32 lane, u32 enable, const u32* pattern, u32 len,
                             u32 repeat) {
  // `pattern` must hold four words: all four are logged and sent whatever `len` says.
  if (!etp::handle_ok(handle) || pattern == nullptr) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, enable %d, pattern 0x%08X 0x%08X 0x%08X 0x%08X, len %d, repeat %d\n", lane, enable,
           pattern[0], pattern[1], pattern[2], pattern[3], len, repeat);
  etp::Request r(kTestPattern, lane);
  r.u8_at(4, enable).u8_at(5, repeat);
  // Pattern words go to bytes 8, 12, 16 and 20, after enable at byte 4 and repeat at byte 5, with
  // the length word at byte 24.
  for (u32 i = 0; i < 4; ++i) r.u32_at(8 + 4 * i, pattern[i]);
  return r.u32_at(24, len).run(handle);
}

u32 etp_tx_set_parallel_if(etp_module_handle* handle, u32 lane, u32 enable, u32 parallel_if, u32 data_flip) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, enable %d, parallel_if %d, data_flip %d\n", lane, enable, parallel_if, data_flip);
  return etp::Request(kParallelIf, lane)
      .u8_at(4, enable)
      .u8_at(5, parallel_if)
      .u8_at(6, data_flip)
      .run(handle);
}

u32 etp_tx_enable_pn_swap(etp_module_handle* handle, u32 lane, u32 swap_en) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, swap_en %d\n", lane, swap_en);
  return etp::Request(kPnSwap, lane).u8_at(4, swap_en).run(handle);
}

// The status byte is the answer: a lane-state code of the MCU is an ordinary result.
u32 etp_tx_get_status(etp_module_handle* handle, u32 lane) {
  // The MCU's status for this command is returned as the call's result, with no separate output.
  return etp::lane_cmd(__func__, handle, kGetStatus, lane);
}

u32 etp_tx_enable(etp_module_handle* handle, u32 lane, u32 enable) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("CH%d, enable %d\n", lane, enable);
  return etp::Request(kEnable, lane).u8_at(4, enable).run(handle);
}

u32 etp_tx_get_info(etp_module_handle* handle, u32 lane, etp_tx_info* info) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  // The MCU's reporting layout, field by field.
  return etp::Request(kGetInfo, lane).run(handle, [&](const etp::Request& r) {
    // The fields are not in byte order: info4 comes from byte 12, before info2 and info3 at bytes
    // 13 and 14.
    info->info1 = r.rsp_u32(8);
    info->info2 = r.rsp_u8(13);
    info->info3 = r.rsp_u8(14);
    info->info4 = r.rsp_u8(12);
    info->info5 = r.rsp_u8(15);
    info->info6 = r.rsp_u8(16);
    info->info7 = r.rsp_u8(17);
    info->info8 = r.rsp_u8(18);
    info->info9 = r.rsp_u8(19);
    info->info10 = r.rsp_u8(20);
    info->info11 = r.rsp_u8(21);
    info->info12 = r.rsp_u8(22);
  });
}

}  // extern "C"

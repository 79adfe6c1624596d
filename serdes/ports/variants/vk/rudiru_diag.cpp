// Lane diagnostics and maintenance after bring-up: tune states, retune,
// transmit squelch, PRBS generator and checker with BER counters, the lane
// snapshot for the host and the register dump of a quad into a text file.
#include <stdio.h>

#include "sd_kit.h"
#include "zos.h"

namespace {

// Each row pairs a message id with its printf format, and the arguments passed to trace for that
// id must match the format's conversions in count and type. MSG_BER, for example, takes two ints,
// two unsigned long long values and an int.
#define DIAG_MSGS(X)                                                                                    \
  X(MSG_RX_STATUS_OK, "ETP %s etp_rx_get_status Success for  quad %d lane %d\n")                        \
  X(MSG_PRBS_NO_MOD, "ETP PRBS: reg dump etp_mod null \n")                                              \
  X(MSG_PRBS_TUNE, "ETP PRBS: Rx Tune status: %d")                                                      \
  X(MSG_PRBS_START, "ETP PRBS: Start prbs quad_lane %d mode %d")                                        \
  X(MSG_PRBS_STOP, "ETP PRBS: Stop prbs quad_lane %d mode %d")                                          \
  X(MSG_PRBS_CHECKER_ON, "ETP PRBS: Failed to enable prbs checker: quad_lane %d")                       \
  X(MSG_PRBS_PATTERN_ON, "ETP PRBS: Failed to start etp prbs pattern: quad_lane %d")                    \
  X(MSG_PRBS_CHECKER_OFF, "ETP PRBS: Failed to disable prbs checker: quad_lane %d")                     \
  X(MSG_PRBS_PATTERN_OFF, "ETP PRBS: Failed to stop tx generator: quad_lane %d")                        \
  X(MSG_PRBS_RESET, "ETP PRBS: Failed to reset BER counters: quad_lane %d")                             \
  X(MSG_BER, " ETP PRBS: quad_id-%d quad_lane-%d  Err_cnt=0x%llx bit_cnt=0x%llx SUCCESS %d")            \
  X(MSG_BER_CLEAR, "ETP PRBS: Failed to reset BER counter, lane %d status %d\n")                        \
  X(MSG_DISPLAY, "norvane rudiru serdes lane display enter asic %d core %d quad_id %d quad_lane %d \n") \
  X(MSG_DUMP_NO_NAME, "ETP reg dump Empty filename\n")                                                  \
  X(MSG_DUMP_OPEN, "Failed to open file %s for writing\n")                                              \
  X(MSG_DUMP_NO_MOD, "ETP reg dump etp_mod null \n")
// Builds the diag_msgs table from the rows above. The MSG_ ids used throughout the file index into
// it.
VTLOG_MESSAGES(diag_msgs, DIAG_MSGS)

using sd::error;
using sd::notice;

// Binds sd::trace to this file's message table so each call names only a level, a message id and
// that message's arguments.
template <typename... Args>
void trace(sd::level lv, unsigned id, Args... args) {
  sd::trace(lv, diag_msgs, id, args...);
}

// Tune state of each receive status code of the core (0 to 8); 5 beyond.
constexpr u32 kTuneStates[] = {0, 5, 5, 1, 3, 3, 3, 5, 2};
// The state returned for a code past the table. Codes 1, 2 and 7 inside the table map to the same
// value.
constexpr u32 kTuneUnknown = 5;
// The bound check keeps any code from indexing past the nine entries. For example, code 3 gives 1,
// code 8 gives 2, and code 9 or above gives kTuneUnknown (5).
u32 tune_state(u32 code) {
  return code < sizeof kTuneStates / sizeof *kTuneStates ? kTuneStates[code] : kTuneUnknown;
}

// The same seed is passed when the generator is started and when it is stopped.
constexpr u32 kPrbsSeed = 2645;

// The second argument is always 0. The PRBS and register-dump entry points test the returned
// handle for null before using it.
etp_module_handle* quad_handle(u32 kind, u32 quad, u32 asic, u32 core) {
  return norvane_rudiru_get_module_handle(kind, 0, quad, asic, core);
}

// (value >> low) masked to bits low..high.
constexpr u16 bits(u32 v, unsigned low, unsigned high) {
  // The mask keeps high - low + 1 bits after the shift. For example, v = 0x1230 with low 4 and
  // high 7 gives 0x123 & 0xF = 3. The result is truncated to 16 bits.
  return static_cast<u16>((v >> low) & ((1u << (high - low + 1)) - 1));
}

// A lane register read into a word preset to `preset`; the status is not examined.
u32 read_reg(etp_module_handle* h, u32 lane, u32 offset, u32 preset = 0) {
  // The preset is what the caller gets back if the kit leaves the word untouched. sd::lane_reg
  // turns the lane and per-lane offset into the quad address.
  u32 v = preset;
  etp_quad_read_serdes_reg(h, sd::lane_reg(lane, offset), &v);
  return v;
}

// The register dump: sections of (title, group, channels).
struct dump_section {
  const char* title;
  // group is passed to the group read as the register group, and channels is how many channels (0
  // up to channels - 1) are read for that section.
  u32 group, channels;
};
// Sections are written in this order. The four-channel sections repeat their group once per
// channel, and the others read channel 0 only.
constexpr dump_section kDumpSections[] = {
    {"\nTXDTOP\n", 1, 4},    {"\nRXDTOP\n", 0, 4}, {"\nLinkTraining\n", 2, 4}, {"\nAutoNeg\n", 3, 4},
    {"\nQuad Regs\n", 4, 1}, {"\nS_reg\n", 6, 1},  {"\nP_Reg\n", 5, 1},        {"\nRX_STS\n", 7, 4},
};
// The capacity of the group buffer, in 32-bit words. The group read is told this capacity, and the
// printing loop never goes past it.
constexpr u32 kGroupWords = 196;

}  // namespace

extern "C" {

// Maps the kit's raw receive status code through tune_state. Success is traced only for code 0,
// which maps to state 0. The fifth parameter is ignored.
u32 norvane_rudiru_serdes_lane_tune_status(u32 asic, u32 core, u32 quad, u32 lane, u32 /*unused*/, u32 kind) {
  const u32 code = etp_rx_get_status(quad_handle(kind, quad, asic, core), lane);
  if (code == 0) trace(notice, MSG_RX_STATUS_OK, sd::kind_name(kind), quad, lane);
  return tune_state(code);
}

u32 norvane_rudiru_serdes_get_rx_sts_tune_status(u32 asic, u32 core, u32 quad, u32 lane, u32 /*unused*/,
                                                 u32 kind) {
  u32 word = 0;
  // Reads a firmware RX status word for the lane into a zeroed word and maps it through the same
  // table as the tune status. If the read stores nothing, the result is state 0.
  etp_quad_read_fw_rx_sts(quad_handle(kind, quad, asic, core), lane, 4, &word);
  return tune_state(word);
}

u32 norvane_rudiru_serdes_lane_retune(u32 asic, u32 core, u32 quad, u32 lane, u32 kind) {
  // Returns the kit's status unchanged.
  return etp_rx_enable_receiver_tuning(quad_handle(kind, quad, asic, core), lane);
}

u32 norvane_rudiru_serdes_lane_tx_squelch(u32 asic, u32 core, u32 quad, u32 lane, u32 kind, u32 enable) {
  // enable is passed straight to the kit, and its status is returned unchanged.
  return etp_tx_enable(quad_handle(kind, quad, asic, core), lane, enable);
}

// The PRBS handle always uses core 0. A missing handle is logged and reported as 0. On start, the
// checker is enabled first, then the BER counter is cleared, and only then does the generator
// start. Counting therefore begins from zero once the checker is listening.
u32 norvane_rudiru_serdes_lane_start_prbs(u32 asic, u32 quad, u32 lane, u32 kind, u32 mode, u32 start) {
  etp_module_handle* h = quad_handle(kind, quad, asic, 0);
  if (!h) {
    trace(error, MSG_PRBS_NO_MOD);
    return 0;
  }
  // The raw receive status code, not the mapped tune state, is logged before any PRBS change.
  trace(notice, MSG_PRBS_TUNE, etp_rx_get_status(h, lane));
  if (start) {
    trace(notice, MSG_PRBS_START, lane, mode);
    u32 st = etp_rx_enable_prbs_checker(h, lane, 1, mode, 1);
    // If the checker fails to come up, the call returns early, so no pattern is sent.
    if (st != 0) {
      trace(error, MSG_PRBS_CHECKER_ON, lane);
      return st;
    }
    // The reset status is not checked on start. Only the generator's status decides the result.
    etp_rx_reset_ber_counter(h, lane);
    st = etp_tx_send_prbs_pattern(h, lane, 1, mode, 1, kPrbsSeed);
    if (st != 0) trace(error, MSG_PRBS_PATTERN_ON, lane);
    return st;
  }
  // On stop, all three steps run even if an earlier one fails. Only the counter-reset status is
  // returned, so a failed checker or generator stop shows only in the log.
  trace(notice, MSG_PRBS_STOP, lane, mode);
  if (etp_rx_enable_prbs_checker(h, lane, 0, mode, 1) != 0) trace(error, MSG_PRBS_CHECKER_OFF, lane);
  if (etp_tx_send_prbs_pattern(h, lane, 0, mode, 1, kPrbsSeed) != 0) trace(error, MSG_PRBS_PATTERN_OFF, lane);
  const u32 st = etp_rx_reset_ber_counter(h, lane);
  if (st != 0) trace(error, MSG_PRBS_RESET, lane);
  return st;
}

// A missing handle is logged and reports 0. Otherwise the call also returns 0 whatever the counter
// read returned, and that status appears only in the MSG_BER trace.
u32 norvane_rudiru_serdes_lane_show_counters_prbs(u32 asic, u32 quad, u32 lane, u32 kind, u32* errors) {
  etp_module_handle* h = quad_handle(kind, quad, asic, 0);
  if (!h) {
    trace(error, MSG_PRBS_NO_MOD);
    return 0;
  }
  // Both halves start at zero, so a read that stores nothing shows zero counts.
  u32 err[2] = {0, 0}, bit[2] = {0, 0};  // low word first
  const u32 st = etp_rx_read_ber_counter(h, lane, err, bit);
  // Joins the two 32-bit halves. For example, err = {5, 1} gives 0x100000005.
  const unsigned long long err64 = (static_cast<unsigned long long>(err[1]) << 32) | err[0];
  const unsigned long long bit64 = (static_cast<unsigned long long>(bit[1]) << 32) | bit[0];
  trace(notice, MSG_BER, quad, lane, err64, bit64, st);
  // errors is optional, and it receives only the low 32 bits of the error count.
  if (errors) *errors = err[0];
  return 0;
}

u32 norvane_rudiru_serdes_lane_clear_counters_prbs(u32 asic, u32 quad, u32 lane, u32 kind) {
  etp_module_handle* h = quad_handle(kind, quad, asic, 0);
  if (!h) {
    trace(error, MSG_PRBS_NO_MOD);
    return 0;
  }
  // Unlike the PRBS stop path, this call clears only the counters and leaves the checker and
  // generator as they are.
  const u32 st = etp_rx_reset_ber_counter(h, lane);
  if (st != 0) trace(error, MSG_BER_CLEAR, lane, st);
  return st;
}

// Builds the signal-integrity record in a local and copies it out only at the end. A null rec
// still performs every read and the trace. The result is always 0.
u32 norvane_rudiru_serdes_lane_display(u32 asic, u32 core, u32 quad, u32 lane, u32 kind,
                                       rudiru_si_param_rec* rec) {
  trace(notice, MSG_DISPLAY, asic, core, quad, lane);
  etp_module_handle* h = quad_handle(kind, quad, asic, core);
  // The FIR map fills five signed taps in the order pre2, pre1, main, post1, post2. The taps
  // pointer table below relies on that order.
  s8 fir[5] = {0, 0, 0, 0, 0};
  etp_tx_get_fir_map(h, lane, fir);
  rudiru_si_param_rec r{};
  s16* taps[] = {&r.tx_pre2, &r.tx_pre1, &r.tx_main, &r.tx_post1, &r.tx_post2};
  for (unsigned i = 0; i < 5; ++i) *taps[i] = fir[i];
  // The value 255 stays if the read stores nothing. This address is formed directly, as 0xA018 +
  // 76 × lane, not through sd::lane_reg.
  u32 los = 255;
  etp_quad_read_serdes_reg(h, 0xA018 + lane * 76, &los);
  r.los_record = static_cast<u16>(los);
  // One analog front-end word supplies eight record fields. Each is a bit range of the word, read
  // with a zero preset.
  const u32 afe = read_reg(h, lane, 0x000);
  r.rx_afe_rcode = bits(afe, 4, 7);
  r.rx_afe_bcode = bits(afe, 9, 12);
  r.rx_afe_pcode = bits(afe, 13, 15);
  r.rx_afe_outcom = bits(afe, 0, 2);
  r.rx_ctle_gm_curr = bits(afe, 16, 17);
  r.rx_ctle_tia_curr = bits(afe, 18, 19);
  r.rx_pga_gm_curr = bits(afe, 20, 21);
  r.rx_pga_tia_curr = bits(afe, 22, 23);
  r.rx_gain_dac = bits(read_reg(h, lane, 0x0A4), 8, 13);
  const u32 odt = read_reg(h, lane, 0x01C);
  r.rx_odt_atten = bits(odt, 9, 9);
  r.rx_afe_input_vcm = bits(odt, 2, 3);
  r.rx_master_curr_sel = bits(read_reg(h, lane, 0x00C), 27, 27);
  r.rx_fir_shsep = bits(read_reg(h, lane, 0x070), 2, 7);
  u32 mse = 0;
  // The MSE value is truncated to 16 bits for the record.
  etp_rx_read_mse(h, lane, &mse);
  r.rx_mseavg = static_cast<u16>(mse);
  r.rx_freq_acc = bits(read_reg(h, lane, 0x08C), 8, 15);
  // Four shadow registers, each holding one tap of four groups.
  struct field {
    unsigned low, high;
  };
  // kShadow[group][reg] gives the bit range of one tap. For example, register 1 (offset 0x048) in
  // group 2 uses bits 9..15 and lands in rx_fir_shadow_h[4 × 2 + 1] = h[9].
  constexpr field kShadow[4][4] = {
      {{0, 5}, {0, 7}, {0, 8}, {0, 8}},
      {{9, 17}, {9, 16}, {9, 15}, {9, 14}},
      {{18, 22}, {18, 22}, {18, 22}, {18, 22}},
      {{25, 29}, {25, 29}, {25, 29}, {25, 29}},
  };
  // Each shadow register is read once, and its four groups' fields are spread across the record,
  // indexed as 4 × group + reg.
  for (unsigned reg = 0; reg < 4; ++reg) {
    const u32 v = read_reg(h, lane, 0x044 + 4 * reg);
    for (unsigned group = 0; group < 4; ++group)
      r.rx_fir_shadow_h[4 * group + reg] = bits(v, kShadow[group][reg].low, kShadow[group][reg].high);
  }
  if (rec) *rec = r;
  return 0;
}

// A null path or an open failure returns 1. A missing handle returns 0 after closing the file.
// "w+" truncates any existing file.
u32 norvane_rudiru_serdes_lane_show(u32 asic, u32 core, u32 quad, u32 kind, const char* path) {
  if (!path) {
    trace(error, MSG_DUMP_NO_NAME);
    return 1;
  }
  FILE* f = zos_fopen(path, "w+");
  if (!f) {
    trace(notice, MSG_DUMP_OPEN, path);
    return 1;
  }
  etp_module_handle* h = quad_handle(kind, quad, asic, core);
  if (!h) {
    trace(error, MSG_DUMP_NO_MOD);
    fclose(f);
    return 0;
  }
  fprintf(f, "\n=========================================================\n");
  fprintf(f, "ETP %s Serdes reg dump for asic %d core %d quad %d :\n", sd::kind_name(kind),
          static_cast<int>(asic), static_cast<int>(core), static_cast<int>(quad));
  // The buffer is reused for every channel of every section.
  u32 buf[kGroupWords];
  for (const dump_section& s : kDumpSections) {
    fputs(s.title, f);
    for (u32 ch = 0; ch < s.channels; ++ch) {
      // Zeroing before each read means words the read does not fill print as 0 and not as the
      // previous channel's data.
      for (u32& w : buf) w = 0;
      // count goes in as the capacity and comes back as the number of words to print. It is reset
      // before every read because the previous read may have lowered it.
      u32 count = kGroupWords;
      etp_quad_read_group_serdes_reg(h, ch, s.group, buf, &count);
      fprintf(f, "CH %d\n", static_cast<int>(ch));
      // Prints each word with its byte offset. For example, word 3 is printed as 0000000c.
      for (u32 i = 0; i < count && i < kGroupWords; ++i) fprintf(f, "%08x = %08x\n", 4 * i, buf[i]);
    }
  }
  fclose(f);
  return 0;
}

}  // extern "C"

// Lane transmit and receive set-up: the records the SerDes IP core sends to
// the quad's firmware, built from fixed per-interface rules, the profile's
// default tables and the caller's lane record (in rising precedence), and the
// receive tuning preparation that goes before them; the vendor lane
// initialisation that runs them on a port's lane under the ASIC lock.
#include <cstring>

#include "sd_kit.h"
#include "ztime.h"

namespace {

// Builds and applies the transmit and receive set-up of one SerDes lane. A lane's coordinates
// travel in a lane_at, which looks up the module handle anew for every register or firmware call.
// Transmit runs a reset, the per-kind link rules, taps and gray/precode flags (record over profile
// table), an override hook, then set-up and enable. Receive runs a reset, the link rules with
// their tuning preparation, sweep ranges, term and code fields, lane registers, configuration
// variables and extra RMT 10 steps before the final set-up. A PLL selection of 255 marks a refused
// kind or speed, and either direction then returns 1; dev_serdes_vendor_lane_init_ext maps a port
// lane to its quad and runs the chosen directions under the ASIC lock.
#define LANE_MSGS(X)                                                                                        \
  X(MSG_TX_RESET, "ETP %s Tx Reset quad_id=%d quad_lane=%d rc=%d")                                          \
  X(MSG_CHANNEL_RESET, "ETP %s Channel Reset failed for quad_id=%d quad_lane=%d")                           \
  X(MSG_TX_NO_PLL,                                                                                          \
    "PLL Channel not avilable for speed %d asic %d core %d (quad_inst %d) in rudiru lane tx init for "      \
    "serdes_type %d")                                                                                       \
  X(MSG_TX_PARAMS,                                                                                          \
    "ETP TX SI params: quad=%d lane=%d speed=%d pll_sel=%d gray_en=%d precode_en=%d parallel_if=%d "        \
    "data_flip_en=%d pn_swap_en=%d pre2=%d pre1=%d main=%d post1=%d post2=%d")                              \
  X(MSG_TX_SETUP, "ETP %s Tx setup core_num=%d quad_id=%d quad_lane=%d rc=%d")                              \
  X(MSG_RX_RESET, "ETP Rx Reset quad_id=%d quad_lane=%d rc=%d")                                             \
  X(MSG_THRESHOLD, "ETP %s failed to set threshold on quad %d lane %d rc:%d\n")                             \
  X(MSG_LOT_DETECT, "Failed to set LOT detect control parameter\n")                                         \
  X(MSG_LOT_DETECT_RMT, "Failed to set LOT detect control parameter")                                       \
  X(MSG_LOCAL_CTRL, "setting local_ctrl_param veye_low_th %d, veye_high_th %d force_pif_en %d")             \
  X(MSG_RX_NO_PLL,                                                                                          \
    "PLL Channel not avilable for speed %d asic %d core %d (quad_inst %d) in rudiru lane rx init for "      \
    "serdes_type %d")                                                                                       \
  X(MSG_RMT_SWEEP, "Failed to change RX parameter sweeping range for quad %d lane %d count %d")             \
  X(MSG_SLI_SWEEP_FAILED, "ETP SLI set rx sweep_range Failed: quad %d lane %d count %d")                    \
  X(MSG_SLI_SWEEP, "ETP SLI set rx sweep_range: quad %d lane %d count %d")                                  \
  X(MSG_RECORD_SWEEP, "ETP %s etp_rx_set_parameter_sweep_range Failed for  quad %d lane %d count %d")       \
  X(MSG_PAM4_SWEEP, "rx sweep params %s quad id %d lane %d speed %d count %d")                              \
  X(MSG_PAM4_SWEEP_FAILED, "ETP: %s Applying CTLE/AFE sweep Failed for  quad %d lane %d count %d")          \
  X(MSG_ODT_BEFORE, "original ETP rx_odt_range %x & odt_atten %x quad %d lane %d count\n")                  \
  X(MSG_ODT_AFTER, "going to set ETP rx_odt_range %x & odt_atten %x quad %d lane %d count\n")               \
  X(MSG_SFF_ODT_BEFORE, "sff ETP odt_range %x odt_atten %x quad %d lane %d")                                \
  X(MSG_SFF_ODT_AFTER, "write ETP odt_range %x odt_atten %x quad %d lane %d")                               \
  X(MSG_SH_CURR_BEFORE, "original ETP sh_curr %x, quad %d lane %d count\n")                                 \
  X(MSG_SH_CURR_AFTER, "going to set ETP  sh_curr %x quad %d lane %d count\n")                              \
  X(MSG_DPP_CFG, "etp rx set status with rc:%d kphase3 %d freq %d")                                         \
  X(MSG_TLP_BEFORE, "original ETP tlp_ctrl0_reg %x, quad %d lane %d")                                       \
  X(MSG_TLP_AFTER, "going to set ETP tlp_ctrl0_reg %x quad %d lane %d")                                     \
  X(MSG_CDR,                                                                                                \
    "ETP rx set status for CDR phase recovery rc:%d kphase3:%d freq:%d asic_num:%d quad_id:%d "             \
    "quad_lane:%d speed:%d")                                                                                \
  X(MSG_SFF_TLP_BEFORE, "sff ETP tlp_ctrl0_reg_sff read %x addr 0x15080 quad %d lane %d")                   \
  X(MSG_SFF_TLP_AFTER, "write ETP tlp_ctrl0_reg_sff %x quad %d lane %d")                                    \
  X(MSG_SFF_PI_BEFORE, "sff ETP rxana_pi_reg_sff read %x addr 0x15008 quad %d lane %d")                     \
  X(MSG_SFF_PI_AFTER, "write ETP rxana_pi_reg_sff %x quad %d lane %d")                                      \
  X(MSG_PHASE_DAC_0, "setting phase dac as 0 for dravik")                                                   \
  X(MSG_PHASE_DAC_1, "setting phase dac as 1 for sff")                                                      \
  X(MSG_RX_PARAMS,                                                                                          \
    "ETP RX SI params: quad=%d lane=%d speed=%d pll_sel=%d gray_en=%d precode_en=%d "                       \
    "fir_main_tap=%d targ_shd[0]=%d targ_shd[1]=%d parallel_if=%d data_flip_en=%d pn_swap_en=%d "           \
    "term_opt=%d")                                                                                          \
  X(MSG_RX_SETUP, "ETP Rx setup quad_id=%d quad_lane=%d rc=%d")                                             \
  X(MSG_PROFILE_INIT, "Error:vendor lane init ext: profile_init failed for profile %d with status %d")      \
  X(MSG_PORTMAP,                                                                                            \
    "Portmap: module %d asic %d core %d lane %d quad_inst %d quad_lane %d pll_inst %d speed %d")            \
  X(MSG_SI_ASSIGNED,                                                                                        \
    "assigned si_params for tambrem and brenn profile in dev serdes vendor lane init ext in rudiru serdes " \
    "file si_params %p")                                                                                    \
  X(MSG_SI_VALUES, "serdes vendor lane init ext pre2 %d pre1 %d main %d post1 %d post2 %d")                 \
  X(MSG_UNMAPPED, "Error:vendor lane init ext: no quad for lane %d of interface %d on profile %d")          \
  X(MSG_TX_DONE, "Serdes Lane TX Init done asic_num=%d, quad_id=%d, quad_lane=%d speed=%d rc=%d")           \
  X(MSG_RX_DONE, "Serdes Lane RX Init done asic_num=%d, quad_id=%d, quad_lane=%d speed=%d rc=%d")
// Each MSG_* id names one entry of lane_msgs, so the id passed to trace selects the format whose
// conversions the following arguments must match in order.
VTLOG_MESSAGES(lane_msgs, LANE_MSGS)

using sd::error;
using sd::info;
using sd::notice;

// Binds the lane_msgs table so call sites pass only a level, a message id and the format's
// arguments.
template <typename... Args>
void trace(sd::level lv, unsigned id, Args... args) {
  sd::trace(lv, lane_msgs, id, args...);
}

// Sentinel for pll_sel meaning no PLL channel was chosen; both set-up paths start from it and
// refuse the lane if it is still there afterwards.
constexpr u32 kNoPll = 255;

// Receive tuning-process records.
constexpr etp_tuning_ctrl kTuningDefault{0xFFFFFFFFu, 200, 19000000, 0, static_cast<u32>(-4),
                                         4,           0,   1,        2, 100};
// Differs from kTuningDefault only in its fifth, sixth, ninth and tenth values; used only for SIF
// lanes at speed 0.
constexpr etp_tuning_ctrl kTuningSif{0xFFFFFFFFu, 200, 19000000, 0, static_cast<u32>(-8), 8, 0, 1, 0, 500};
// Same leading values as kTuningDefault with the last three zeroed; handed to the post-tuning call
// of the RMT 10 mireth path.
constexpr etp_tuning_ctrl kPostTuning{0xFFFFFFFFu, 200, 19000000, 0, static_cast<u32>(-4), 4, 0, 0, 0, 0};
// Single sweep entries.
constexpr etp_sweep_range kRmtSweep10{0, 0, 6, 1, 0, 0};
// Each of these three entries is written alone, with a count of 1.
constexpr etp_sweep_range kSliSweep2{0, 0, 7, 1, 0, 0};
constexpr etp_sweep_range kNifSweep10{0, 0, 13, 1, 3, 63};

// Word indexes of a lane record.
enum : unsigned { kSweepWord = 5, kTermWord = 15, kOdtRangeWord = 17, kOdtAttenWord = 18, kShCurrWord = 19 };

// A null record counts as giving nothing, so every record lookup below falls back to the tables or
// the fixed rules when no record is passed.
bool given(const rudiru_lane_si_record* r, unsigned word) {
  return r && static_cast<u32>(sd::get_word(r, word)) != sd::kNotGiven;
}

// Linear scan; an empty set matches nothing.
bool one_of(u32 v, std::initializer_list<u32> set) {
  for (u32 s : set)
    if (s == v) return true;
  return false;
}

// A lane's coordinates, for the hooks, handles and traces.
struct lane_at {
  // Narrowed to u8 where the ASIC helpers take bytes, so values above 255 do not survive those
  // calls.
  u32 asic, core, quad, lane, speed, kind;
  // No handle is cached: each call looks it up again from kind, quad, ASIC and core, with 0 as the
  // second argument.
  etp_module_handle* handle() const { return norvane_rudiru_get_module_handle(kind, 0, quad, asic, core); }
};

// Converts the lane kind to the ASIC interface type first; callers compare the result with kNoPll
// to decide refusal.
u32 pll_from_descriptor(const lane_at& at) {
  return rudiru_asic_get_pll_ch_sel_for_speed(rudiru_asic_get_asic_intf_type(at.kind),
                                              static_cast<u8>(at.asic), static_cast<u8>(at.core),
                                              static_cast<u8>(at.quad), at.speed);
}

// Walks init_graycode_precode_params up to the row whose speed is -1; the first row matching both
// speed and kind wins, and a null table or no match gives nullptr.
const rudiru_graycode_precode_entry* code_row(u32 speed, u32 kind) {
  for (const rudiru_graycode_precode_entry* e = init_graycode_precode_params; e && e->speed != -1; ++e)
    if (e->speed == static_cast<s32>(speed) && e->kind == static_cast<s32>(kind)) return e;
  return nullptr;
}

// Same scan over init_rx_params, used only for the termination fallback.
const rudiru_si_rx_entry* rx_row(u32 speed, u32 kind) {
  for (const rudiru_si_rx_entry* e = init_rx_params; e && e->speed != -1; ++e)
    if (e->speed == static_cast<s32>(speed) && e->kind == static_cast<s32>(kind)) return e;
  return nullptr;
}

// Read-modify-write of a lane register: bits of `clear` cleared, `set` set;
// the value traced before and after with the two messages (the arguments
// that follow the value).
template <typename... Args>
void modify(const lane_at& at, u32 offset, u32 clear, u32 set, sd::level lv, unsigned before, unsigned after,
            Args... args) {
  // Clearing happens before setting, so a bit in both masks ends set. Example: v=0x7F, clear 0x60,
  // set 0x40 gives 0x1F|0x40 = 0x5F.
  etp_module_handle* h = at.handle();
  const u32 reg = sd::lane_reg(at.lane, offset);
  u32 v = 0;
  etp_quad_read_serdes_reg(h, reg, &v);
  trace(lv, before, v, args...);
  v = (v & ~clear) | set;
  // The after trace shows the value about to be written, not one read back.
  trace(lv, after, v, args...);
  etp_quad_write_serdes_reg(h, reg, v);
}

// cfg is taken by value, so the firmware call receives the address of this local copy.
void set_cfg_var(const lane_at& at, etp_rx_cfg_var cfg) { etp_rx_set_cfg_var(at.handle(), at.lane, &cfg); }

// ---------------------------------------------------------------------------
// Transmit

// The link parameters of a kind and speed; false when refused. The NIF channel
// reset of speeds 0 and 10 runs here (its failure answers through `failed`).
bool tx_link(const lane_at& at, const rudiru_lane_si_record* r, etp_tx_setup_params* tx, bool* failed,
             u32* last_reset) {
  // Starting at the sentinel makes every kind or speed that sets no channel come back as refused.
  tx->pll_sel = kNoPll;
  const u32 s = at.speed;
  switch (at.kind) {
    case ETP_ID_NIF: {
      // Only NIF speeds 0 and 10 get the receive reset, channel reset and a second transmit reset;
      // that reset's status replaces last_reset, which the re-set-up trace reports.
      if (s == 0 || s == 10) {
        etp_module_handle* h = at.handle();
        etp_rx_reset(h, at.lane);
        if (norvane_rudiru_serdes_channel_reset(at.asic, at.core, at.quad, at.lane) != 0) {
          trace(error, MSG_CHANNEL_RESET, sd::kind_name(at.kind), at.quad, at.lane);
          *failed = true;
          // Returning with failed set tells tx_setup the reason was already traced, so no PLL
          // message follows.
          return false;
        }
        *last_reset = etp_tx_reset(at.handle(), at.lane);
      }
      // Other NIF speeds keep kNoPll and are refused. NIF returns before the descriptor lookup and
      // the record's pn swap, so neither applies to it.
      if (one_of(s, {8, 9, 10})) {
        tx->pll_sel = 1;
        tx->parallel_if = 3;
      } else if (s == 0) {
        tx->pll_sel = 0;
        tx->parallel_if = 1;
      }
      tx->gray_mode_en = 1;
      return tx->pll_sel != kNoPll;
    }
    case ETP_ID_OCI:
    case ETP_ID_SIF:
    case ETP_ID_SLI:
      // These three kinds accept only speeds 0 and 2, both on PLL 0 with parallel_if 1; they take
      // no pn swap from the record.
      if (s != 0 && s != 2) return false;
      tx->pll_sel = 0;
      tx->parallel_if = 1;
      tx->gray_mode_en = 1;
      return true;
    case ETP_ID_DPP:
      // Example: speed 12 gives parallel_if 4, speed 5 gives 0; precoding is on only at speed 14.
      tx->parallel_if = one_of(s, {2, 12, 14}) ? 4 : 0;
      tx->precoding_en = s == 14;
      tx->gray_mode_en = 1;
      break;
    case ETP_ID_RMT:
      // Example: speed 19 gives 4, speed 20 gives 3, speed 5 gives 0; gray code is on only at
      // speed 2.
      tx->parallel_if = one_of(s, {0, 1, 2, 4, 19, 21}) ? 4 : one_of(s, {10, 20}) ? 3 : 0;
      tx->gray_mode_en = s == 2;
      break;
    default:
      return false;
  }
  // Only DPP and RMT reach here; their channel comes from the ASIC descriptor rather than a fixed
  // rule.
  tx->pll_sel = pll_from_descriptor(at);
  if (r) tx->pn_swap = r->w14.pn.tx_pn_swap;
  return tx->pll_sel != kNoPll;
}

}  // namespace

extern "C" {

void fetch_si_params(u32 speed, etp_tx_setup_params* tx, const rudiru_lane_si_record* r) {
  if (!tx) return;
  s8 table[5];
  // Taps the record leaves out and the table cannot supply keep their earlier value, which is zero
  // for the value-initialised params of tx_setup.
  const bool have_table = sd::default_taps(speed, table);
  for (unsigned i = 0; i < 5; ++i) {
    // A tap the record does not give comes from the table (0xDEADBEEF is no tap).
    if (given(r, i)) {
      // Only the low byte is kept and read as signed: a word 0xFE gives a tap of -2.
      tx->fir[i] = static_cast<s8>(sd::get_word(r, i) & 0xFF);
    } else if (have_table) {
      tx->fir[i] = table[i];
    }
  }
}

void fetch_tx_code_params(u32 speed, u32 kind, etp_tx_setup_params* tx, const rudiru_lane_si_record* r) {
  if (!tx) return;
  // A record replaces both flags outright; only with no record is the table row used, and with
  // neither the values from tx_link stay.
  if (r) {
    tx->gray_mode_en = r->tx_graycode_en;
    tx->precoding_en = r->tx_precode_en;
  } else if (const rudiru_graycode_precode_entry* e = code_row(speed, kind)) {
    tx->gray_mode_en = e->tx_graycode_en;
    tx->precoding_en = e->tx_precode_en;
  }
}

void fetch_rx_code_params(u32 speed, u32 kind, etp_rx_setup_params* rx, const rudiru_lane_si_record* r) {
  if (!rx) return;
  // Same precedence as the transmit flags: record, then table row, then what rx_link set.
  if (r) {
    rx->gray_mode_en = r->rx_graycode_en;
    rx->precoding_en = r->rx_precode_en;
  } else if (const rudiru_graycode_precode_entry* e = code_row(speed, kind)) {
    rx->gray_mode_en = e->rx_graycode_en;
    rx->precoding_en = e->rx_precode_en;
  }
}

void fetch_si_rx_params(etp_sweep_range* out, const rudiru_lane_si_record* r, u8* count) {
  // out needs room for up to three entries, one per slot.
  if (!out || !r || !count) return;
  // Slots the record gives go out one after the other, each naming its
  // parameter, so that the count covers exactly them.
  u8 n = 0;
  for (u32 slot = 0; slot < 3; ++slot) {
    // Slot 0 uses words 5-7, slot 1 words 8-10, slot 2 words 11-13. Example: only word 9 given
    // yields out[0] = {1, w8, w9, w10, 0, 0} and a count of 1.
    const unsigned w = kSweepWord + 3 * slot;
    if (!given(r, w) && !given(r, w + 1) && !given(r, w + 2)) continue;
    out[n++] = {slot,
                static_cast<u32>(sd::get_word(r, w)),
                static_cast<u32>(sd::get_word(r, w + 1)),
                static_cast<u32>(sd::get_word(r, w + 2)),
                0,
                0};
  }
  *count = n;
}

void fetch_rx_params(u32 speed, u32 kind, etp_rx_setup_params* rx, const rudiru_lane_si_record* r) {
  if (!rx) return;
  // Termination comes from record word 15 when given, else from the table row; with neither,
  // rx_link's term_op stays.
  if (given(r, kTermWord)) {
    rx->term_op = static_cast<u32>(r->rx_e_term);
  } else if (const rudiru_si_rx_entry* e = rx_row(speed, kind)) {
    rx->term_op = static_cast<u32>(e->term_opt);
  }
}

}  // extern "C"

namespace {

// The transmit set-up of a lane. A re-set-up traces the set-up line twice:
// before the set-up with the status of the last TX reset, after it with the
// set-up's own.
s32 tx_setup(const lane_at& at, rudiru_lane_si_record* r, bool resetup) {
  // The coordinates are copied once into locals for the many trace and hook calls.
  const u32 asic = at.asic, core = at.core, quad = at.quad, lane = at.lane, speed = at.speed, kind = at.kind;
  etp_module_handle* h = at.handle();
  // This first reset's status is kept as last_reset unless tx_link's NIF path replaces it.
  u32 last_reset = etp_tx_reset(h, lane);
  trace(notice, MSG_TX_RESET, sd::kind_name(kind), quad, lane, last_reset);
  etp_tx_setup_params tx{};
  bool failed = false;
  if (!tx_link(at, r, &tx, &failed, &last_reset)) {
    if (!failed) trace(error, MSG_TX_NO_PLL, speed, asic, core, quad, kind);
    return 1;
  }
  // Order sets precedence: link rules, then taps (record over table), then the override hook, then
  // the code flags. A hook change to the gray or precode flags is overwritten whenever a record or
  // table row supplies them.
  tx.speed = speed;
  tx.data_flip = 1;
  fetch_si_params(speed, &tx, r);
  norvane_rudiru_tx_si_param_override(asic, kind, quad, lane, &tx);
  fetch_tx_code_params(speed, kind, &tx, r);
  trace(notice, MSG_TX_PARAMS, quad, lane, speed, tx.pll_sel, tx.gray_mode_en, tx.precoding_en,
        tx.parallel_if, tx.data_flip, tx.pn_swap, tx.fir[0], tx.fir[1], tx.fir[2], tx.fir[3], tx.fir[4]);
  // The duty-cycle update is for DPP lanes only and runs before the set-up.
  if (kind == ETP_ID_DPP) rudiru_serdes_lane_update_tx_dcc_txpi(asic, core, quad, lane, speed, 4);
  // The handle is looked up again before the set-up call.
  h = at.handle();
  if (resetup) trace(notice, MSG_TX_SETUP, sd::kind_name(kind), core, quad, lane, last_reset);
  // The set-up status is only traced; the function returns the enable status instead.
  trace(notice, MSG_TX_SETUP, sd::kind_name(kind), core, quad, lane, etp_tx_setup(h, lane, &tx, 0, 1));
  // Profile 4 exempts DPP lanes from this step; RMT lanes always get it.
  if (kind == ETP_ID_RMT || (kind == ETP_ID_DPP && norvane_rudiru_serdes_get_profile() != 4)) {
    u32 v = 0;
    etp_quad_read_serdes_reg(h, sd::lane_reg(lane, 0x310), &v);
    // Clears bit 22 and sets bit 21 of lane register +0x310, leaving the other bits as read.
    etp_quad_write_serdes_reg(h, sd::lane_reg(lane, 0x310), (v & ~(1u << 22)) | (1u << 21));
  }
  return static_cast<s32>(etp_tx_enable(at.handle(), lane, 1));
}

}  // namespace

extern "C" {

s32 norvane_rudiru_serdes_lane_tx_init(u32 asic, u32 core, u32 quad, u32 lane, u32 speed, u32 kind,
                                       rudiru_lane_si_record* r) {
  // First set-up: only one set-up line is traced.
  return tx_setup({asic, core, quad, lane, speed, kind}, r, false);
}

// The kind and speed parameters come in the opposite order to the init entry; a refused lane gives
// 1.
u32 norvane_rudiru_serdes_lane_update(u32 asic, u32 core, u32 quad, u32 lane, u32 kind, u32 speed,
                                      rudiru_lane_si_record* r) {
  return static_cast<u32>(tx_setup({asic, core, quad, lane, speed, kind}, r, true));
}

}  // extern "C"

namespace {

// ---------------------------------------------------------------------------
// Receive

void threshold_step(const lane_at& at) {
  u32 upper = 0, lower = 0;
  // A false return from the hook means the kind and speed have no threshold, and nothing is
  // written.
  if (!norvane_rudiru_rx_lot_threshold_get(at.kind, at.speed, &upper, &lower)) return;
  const u32 st = etp_rx_set_lot_threshold(at.handle(), at.lane, upper, lower);
  // A failed threshold is traced but does not stop the set-up.
  if (st != 0) trace(error, MSG_THRESHOLD, sd::kind_name(at.kind), at.quad, at.lane, st);
}

// ctrl is a copy, so the firmware receives the address of a local and the constant records stay
// unchanged.
void tuning(const lane_at& at, etp_tuning_ctrl ctrl) {
  etp_rx_set_tuning_process_ctrl_param(at.handle(), at.lane, &ctrl);
}
// Returns a modified copy; used to give the default record a period of 500 without a second
// constant.
etp_tuning_ctrl with_sd_period(etp_tuning_ctrl ctrl, u32 period) {
  ctrl.sd_period = period;
  return ctrl;
}

// The record's third value is fixed at 1; RMT passes its own failure message, which has no
// trailing newline.
void lot_detect(const lane_at& at, u32 idle, u32 bin_cnt_th, unsigned failure = MSG_LOT_DETECT) {
  const etp_lot_detect_ctrl ctrl{idle, bin_cnt_th, 1};
  if (etp_rx_set_lot_detect_ctrl_param(at.handle(), at.lane, &ctrl) != 0) trace(error, failure);
}

void targets(etp_rx_setup_params* rx, u8 first, u8 second) {
  rx->targ_shadow_0 = first;
  rx->targ_shadow_1 = second;
}

// Step 2 of the receive set-up: the record's link fields by kind and speed and
// the tuning preparation that goes with them.
void rx_link(const lane_at& at, const rudiru_lane_si_record* r, etp_rx_setup_params* rx) {
  const u32 s = at.speed;
  // Stub mode uses termination 3 where normal mode uses 5 for the speeds that take open_term.
  const u32 open_term = stub_mode ? 3 : 5;
  rx->pll_sel = kNoPll;
  // Every kind starts with main tap 3 and gray code on; RMT replaces the gray flag below.
  rx->fir_main_tap = 3;
  rx->gray_mode_en = 1;
  switch (at.kind) {
    case ETP_ID_NIF:
      // Speeds 9 and 10 differ only in the LOT bin count threshold: 0 at speed 10, 10 at speed 9.
      if (s == 9 || s == 10) {
        rx->pll_sel = 1;
        rx->parallel_if = 3;
        targets(rx, 64, 16);
        rx->term_op = open_term;
        threshold_step(at);
        tuning(at, kTuningDefault);
        // Speed 8 below runs LOT detect before tuning, the reverse of this order.
        lot_detect(at, 1000, s == 10 ? 0 : 10);
      } else if (s == 8) {
        rx->pll_sel = 1;
        rx->parallel_if = 3;
        targets(rx, 96, 32);
        rx->term_op = 3;
        lot_detect(at, 1000, 10);
        tuning(at, kTuningDefault);
      } else if (s == 0) {
        rx->pll_sel = 0;
        rx->parallel_if = 1;
        targets(rx, 96, 32);
        rx->term_op = open_term;
        // Stub mode skips the coupling workaround, threshold and tuning but still sets LOT detect.
        if (!stub_mode) {
          norvane_rudiru_serdes_coupling_workaround(rx);
          threshold_step(at);
          tuning(at, with_sd_period(kTuningDefault, 500));
        }
        lot_detect(at, 100, 10);
      }
      break;
    case ETP_ID_OCI:
    case ETP_ID_SIF:
    case ETP_ID_SLI:
      // Unlike transmit, every speed of these kinds gets PLL 0; only speeds 2 and 0 also set
      // targets and termination.
      rx->pll_sel = 0;
      rx->parallel_if = 1;
      if (s == 2) {
        targets(rx, 105, 26);
        rx->term_op = 3;
        threshold_step(at);
      } else if (s == 0) {
        targets(rx, 96, 32);
        rx->term_op = open_term;
        if (at.kind == ETP_ID_SIF) tuning(at, kTuningSif);
        // SIF uses an idle value of 100, OCI and SLI 1000.
        lot_detect(at, at.kind == ETP_ID_SIF ? 100 : 1000, 10);
      }
      break;
    case ETP_ID_DPP:
      // DPP takes its channel from the descriptor and gets the same targets and threshold step at
      // every speed.
      rx->pll_sel = pll_from_descriptor(at);
      rx->parallel_if = one_of(s, {2, 12, 14}) ? 4 : 0;
      rx->precoding_en = s == 14;
      targets(rx, 105, 26);
      threshold_step(at);
      break;
    case ETP_ID_RMT: {
      rx->pll_sel = pll_from_descriptor(at);
      rx->parallel_if = one_of(s, {0, 1, 2, 4, 19, 21}) ? 4 : one_of(s, {10, 20}) ? 3 : 0;
      rx->gray_mode_en = s == 2;
      // Example: speed 4 gives 96/32 on a tambrel platform and 64/16 elsewhere; speeds 10 and 20
      // give 64/16 on any platform.
      if (s == 2) {
        targets(rx, 105, 26);
      } else if (s == 10 || s == 20 || !is_plat_tambrel) {
        targets(rx, 64, 16);
      } else {
        targets(rx, 96, 32);
      }
      if (s == 2) threshold_step(at);
      if (one_of(s, {0, 4, 8, 10, 21})) {
        etp_tuning_ctrl ctrl = with_sd_period(kTuningDefault, 500);
        // Only RMT 10 in the mireth family widens the eye window to -12/12 and turns force_pif_en
        // off.
        if (s == 10 && norvane_rudiru_mireth_family()) {
          ctrl.veye_low = static_cast<u32>(-12);
          ctrl.veye_high = 12;
          ctrl.force_pif_en = 0;
          trace(info, MSG_LOCAL_CTRL, -12, 12, 0);
        }
        tuning(at, ctrl);
        lot_detect(at, 1000, s == 10 ? 0 : 10, MSG_LOT_DETECT_RMT);
      }
      break;
    }
    default:
      // Unhandled kinds leave pll_sel at kNoPll and speed and data_flip unset, so the receive init
      // refuses them.
      return;
  }
  rx->speed = s;
  rx->data_flip = 1;
  // pn swap is taken from the record for DPP and RMT only.
  if ((at.kind == ETP_ID_DPP || at.kind == ETP_ID_RMT) && r) rx->pn_swap = r->w14.pn.rx_pn_swap;
}

// Step 4: the receive sweep ranges.
void sweep_ranges(const lane_at& at, const rudiru_lane_si_record* r) {
  // RMT 10 always gets its fixed entry, whether or not a record is passed; record and hook sweeps
  // are skipped for it.
  if (at.kind == ETP_ID_RMT && at.speed == 10) {
    if (etp_rx_set_parameter_sweep_range(at.handle(), at.lane, &kRmtSweep10, 1) != 0)
      trace(error, MSG_RMT_SWEEP, at.quad, at.lane, 1);
    zt_msleep(1);
  } else if (!r) {
    // With no record, only SLI speed 2 gets a sweep range, traced either way.
    if (at.kind == ETP_ID_SLI && at.speed == 2) {
      const u32 st = etp_rx_set_parameter_sweep_range(at.handle(), at.lane, &kSliSweep2, 1);
      trace(st ? error : notice, st ? MSG_SLI_SWEEP_FAILED : MSG_SLI_SWEEP, at.quad, at.lane, 1);
      zt_msleep(1);
    }
  } else {
    // Reused for both writes: the hook's entries overwrite the record's after those are sent.
    etp_sweep_range entries[6]{};
    u8 count = 0;
    fetch_si_rx_params(entries, r, &count);
    if (count > 0) {
      if (etp_rx_set_parameter_sweep_range(at.handle(), at.lane, entries, count) != 0)
        trace(error, MSG_RECORD_SWEEP, sd::kind_name(at.kind), at.quad, at.lane, count);
      // Each successful or failed sweep write is followed by a 1 ms pause.
      zt_msleep(1);
    }
    u32 n = 0;
    // Entries from the hook are written after the record's.
    if (norvane_rudiru_get_rx_sweep_params(at.kind, at.speed, entries, &n)) {
      trace(notice, MSG_PAM4_SWEEP, sd::kind_name(at.kind), at.quad, at.lane, at.speed, n);
      if (etp_rx_set_parameter_sweep_range(at.handle(), at.lane, entries, n) != 0)
        trace(error, MSG_PAM4_SWEEP_FAILED, sd::kind_name(at.kind), at.quad, at.lane, n);
      zt_msleep(1);
    }
  }
  // Every path ends with this per-lane hook.
  norvane_rudiru_serdes_lane_rx_sweep_range_setting(at.asic, at.core, at.quad, at.lane, at.speed, at.kind);
}

// Writes the ODT range (bits 1-4 of +0x18) and attenuation (bit 9 of +0x1C),
// tracing the fields found and the fields written.
void write_odt(const lane_at& at, u32 range, u32 atten, unsigned before, unsigned after) {
  etp_module_handle* h = at.handle();
  const u32 range_reg = sd::lane_reg(at.lane, 0x18), atten_reg = sd::lane_reg(at.lane, 0x1C);
  // Both registers are read before either is written, so the before trace shows the state prior to
  // any change.
  u32 r = 0, a = 0;
  etp_quad_read_serdes_reg(h, range_reg, &r);
  etp_quad_read_serdes_reg(h, atten_reg, &a);
  trace(notice, before, (r >> 1) & 15, (a >> 9) & 1, at.quad, at.lane);
  trace(notice, after, range, atten, at.quad, at.lane);
  // The range lands in bits 1-4: a range of 14 becomes 0x1C in the 0x1E field.
  etp_quad_write_serdes_reg(h, range_reg, (r & ~0x1Eu) | (range << 1));
  etp_quad_write_serdes_reg(h, atten_reg, (a & ~(1u << 9)) | (atten << 9));
}

// Step 6: ODT and sh_curr lane registers.
void lane_registers(const lane_at& at, const rudiru_lane_si_record* r) {
  // The record's values are used only if both words are given; the range is masked to 4 bits and
  // the attenuation to 1.
  if (given(r, kOdtRangeWord) && given(r, kOdtAttenWord)) {
    write_odt(at, static_cast<u32>(r->rx_odt_range) & 15, static_cast<u32>(r->rx_odt_atten) & 1,
              MSG_ODT_BEFORE, MSG_ODT_AFTER);
  } else if (at.kind == ETP_ID_RMT && at.speed == 10 && norvane_rudiru_mireth_family()) {
    // The fixed range 14 with attenuation 0 applies only when the record does not give both.
    write_odt(at, 14, 0, MSG_SFF_ODT_BEFORE, MSG_SFF_ODT_AFTER);
  }
  if (given(r, kShCurrWord)) {
    const u32 cur = static_cast<u32>(r->rx_sh_curr) & 3;
    // Two bits at bits 5-6: a record value of 3 sets the whole 0x60 field.
    modify(at, 0x04, 0x60, cur << 5, notice, MSG_SH_CURR_BEFORE, MSG_SH_CURR_AFTER, at.quad, at.lane);
  }
}

// Step 7: firmware configuration variables.
void config_variables(const lane_at& at) {
  const u32 profile = norvane_rudiru_serdes_get_profile();
  // DPP sets its own variable before the shared hook; other kinds run the hook first.
  if (at.kind == ETP_ID_DPP) {
    const etp_rx_cfg_var cfg{1, 7, 0};
    trace(notice, MSG_DPP_CFG, etp_rx_set_cfg_var(at.handle(), at.lane, &cfg), 7, 1);
    norvane_rudiru_serdes_lane_rx_set_cfg_var(at.asic, at.core, at.quad, at.lane, at.kind);
  } else {
    norvane_rudiru_serdes_lane_rx_set_cfg_var(at.asic, at.core, at.quad, at.lane, at.kind);
    if (at.kind == ETP_ID_NIF && at.speed == 10 && profile == 12) {
      // Sets bits 4-11 of +0x80 for NIF 10 on profile 12; rmt_sff clears the same field for its
      // lanes.
      modify(at, 0x80, 0, 0xFF0, info, MSG_TLP_BEFORE, MSG_TLP_AFTER, at.quad, at.lane);
      set_cfg_var(at, {1, static_cast<s8>(255), 255});
    }
  }
  // Profiles 8 and 14 apply by speed to every kind.
  if (profile == 8 || profile == 14) {
    if (at.speed == 0 || at.speed == 8) {
      const etp_rx_cfg_var cfg{0, 8, 1};
      trace(notice, MSG_CDR, etp_rx_set_cfg_var(at.handle(), at.lane, &cfg), 8, 0, at.asic, at.quad, at.lane,
            at.speed);
    } else if (at.speed == 10) {
      etp_module_handle* h = at.handle();
      u32 v = 0;
      etp_quad_read_serdes_reg(h, sd::lane_reg(at.lane, 0x1C), &v);
      // Sets bit 9 of +0x1C, the bit write_odt uses for attenuation; this runs after
      // lane_registers, so it overrides the value written there.
      etp_quad_write_serdes_reg(h, sd::lane_reg(at.lane, 0x1C), v | 0x200);
    }
  }
  // Writes one more sweep entry after step 4, so NIF 10 ends with this range applied last.
  if (at.kind == ETP_ID_NIF && at.speed == 10)
    etp_rx_set_parameter_sweep_range(at.handle(), at.lane, &kNifSweep10, 1);
}

// Step 9: the RMT 10G lanes of the mireth family.
void rmt_sff(const lane_at& at) {
  // Profile 4 gives the first configuration value 0 and the phase DAC 0 trace; other profiles give
  // 1.
  const bool dravik = norvane_rudiru_serdes_get_profile() == 4;
  modify(at, 0x80, 0xFF0, 0, notice, MSG_SFF_TLP_BEFORE, MSG_SFF_TLP_AFTER, at.quad, at.lane);
  set_cfg_var(at, {static_cast<s8>(dravik ? 0 : 1), 3, 255});
  // Clears bits 10-11 and sets bits 4-5 of +0x08.
  modify(at, 0x08, 0xC00, 0x30, notice, MSG_SFF_PI_BEFORE, MSG_SFF_PI_AFTER, at.quad, at.lane);
  rudiru_serdes_rx_set_post_tuning_process_ctrl_param(at.handle(), at.lane, &kPostTuning);
  trace(notice, dravik ? MSG_PHASE_DAC_0 : MSG_PHASE_DAC_1);
  rudiru_serdes_rx_enable_parameter_sweep(at.handle(), at.lane);
}

}  // namespace

extern "C" {

u32 norvane_rudiru_serdes_lane_rx_init(u32 asic, u32 core, u32 quad, u32 lane, u32 speed, u32 kind,
                                       rudiru_lane_si_record* r) {
  const lane_at at{asic, core, quad, lane, speed, kind};
  // The reset status is only traced and does not affect the outcome.
  trace(notice, MSG_RX_RESET, quad, lane, etp_rx_reset(at.handle(), lane));
  etp_rx_setup_params rx{};
  rx.pll_sel = kNoPll;
  // Kinds beyond ETP_ID_RMT skip rx_link, leave pll_sel at kNoPll and return 1 below.
  if (kind <= ETP_ID_RMT) rx_link(at, r, &rx);
  if (rx.pll_sel == kNoPll) {
    trace(error, MSG_RX_NO_PLL, speed, asic, core, quad, kind);
    return 1;
  }
  sweep_ranges(at, r);
  // These run after rx_link, so a record or table value replaces the termination and code flags
  // set there.
  fetch_rx_params(speed, kind, &rx, r);
  fetch_rx_code_params(speed, kind, &rx, r);
  lane_registers(at, r);
  config_variables(at);
  rudiru_serdes_lane_update_rx_d_dc_msb(asic, core, quad, lane, speed, kind);
  // Runs after the configuration variables, so its +0x80 clear follows any write made there.
  if (kind == ETP_ID_RMT && speed == 10 && norvane_rudiru_mireth_family()) rmt_sff(at);
  trace(notice, MSG_RX_PARAMS, quad, lane, speed, rx.pll_sel, rx.gray_mode_en, rx.precoding_en,
        rx.fir_main_tap, rx.targ_shadow_0, rx.targ_shadow_1, rx.parallel_if, rx.data_flip, rx.pn_swap,
        rx.term_op);
  const u32 st = etp_rx_setup(at.handle(), lane, &rx);
  trace(notice, MSG_RX_SETUP, quad, lane, st);
  // A 10 ms pause follows every set-up before its status is returned.
  zt_msleep(10);
  return st;
}

u32 dev_serdes_vendor_lane_init_ext(u32 profile, u32 asic, u32 core, u16 lane, u32 port_speed, u32 /*unused*/,
                                    u32 intf, u32 direction, dev_port_si_params* si) {
  // The profile tables are loaded once, when init_si_params is still null; a failure returns that
  // status before any lane work.
  if (!init_si_params) {
    const u32 st = rudiru_serdes_profile_init(profile);
    if (st != 0) {
      dp::trace(lane_msgs, MSG_PROFILE_INIT, profile, st);
      return st;
    }
  }
  s32 kit = get_vendor_speed_params(port_speed);
  u32 kind = ETP_ID_INVALID;
  // 255 marks unmapped; if the mapping leaves quad or quad_lane at 255, the lane is refused below.
  u8 quad = 255, quad_lane = 255, pll = 255;
  get_vendor_lane_params(profile, intf, static_cast<u8>(asic), core, lane, &kind, &quad, &quad_lane, &pll);
  if (rudiru_asic_is_profile_set()) {
    u32 speed = static_cast<u32>(kit);
    // Starts from the vendor speed, so if the call does not change it that value stays.
    rudiru_asic_get_pll_speed(rudiru_asic_get_asic_intf_type(kind), asic, core, quad, port_speed, &speed);
    kit = static_cast<s32>(speed);
  }
  trace(notice, MSG_PORTMAP, intf, asic, core, lane, quad, quad_lane, pll, kit);
  // The SI values are traced only for profiles in kLoggedSi.
  if (sd::in_set(profile, sd::kLoggedSi)) {
    trace(notice, MSG_SI_ASSIGNED, static_cast<const void*>(si));
    if (si) trace(notice, MSG_SI_VALUES, si->pre2, si->pre1, si->main, si->post1, si->post2);
  }
  // Direction 1 is transmit, 0 receive, 2 both. Any other value selects neither: the lock is taken
  // and released and 0 is returned.
  const bool tx = direction == 1 || direction == 2, rx = direction == 0 || direction == 2;
  // A lane the mapping leaves without a quad reaches no quad.
  if ((tx || rx) && (quad == 255 || quad_lane == 255)) {
    dp::trace(lane_msgs, MSG_UNMAPPED, lane, intf, profile);
    return 1;
  }
  // A failed lock returns 1 before any lane is touched.
  if (!sd::asic_lock(asic)) return 1;
  u32 result = 0;
  const u32 speed = static_cast<u32>(kit);
  if (tx) {
    const s32 st = norvane_rudiru_serdes_lane_tx_init(asic, core, quad, quad_lane, speed, kind, si);
    trace(notice, MSG_TX_DONE, asic, quad, quad_lane, speed, st);
    result = static_cast<u32>(st);
  }
  if (rx) {
    // With direction 2 the receive status overwrites the transmit one, so only the receive result
    // is returned.
    result = norvane_rudiru_serdes_lane_rx_init(asic, core, quad, quad_lane, speed, kind, si);
    trace(notice, MSG_RX_DONE, asic, quad, quad_lane, speed, result);
  }
  // Reached after every lane step, so the lock is released whatever the statuses.
  sd::asic_unlock(asic);
  return result;
}

}  // extern "C"

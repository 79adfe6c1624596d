// Cable diagnostics of the 88E1780: the cable length from the PHY's DSP with
// the link up at 100M or 1000M, the TDR cable test otherwise, and the
// per-pair results of either.
#include <math.h>

#include <algorithm>

#include "mrvl1780.h"

// Measures cables in two ways, chosen by the link. With the link up at 100M or 1000M, tdr_test
// samples the PHY's DSP length register and stores the per-pair result in a cable-info block that
// is allocated once per object. tdr_result then copies that block. With the link down or at 10M,
// tdr_test only starts the TDR test: it saves and switches off DTE and energy detect, and resets
// the PHY. tdr_result then reads the TDR fault and length registers, and tdr_restore switches back
// on what was on. Context fields carry the saved flags, the poll count and the remote pairs
// between these calls.
#define MRVL1780_CABLE_MSGS(X)                                                                       \
  X(MSG_LINK_DOWN, "dsp cable diagnostics not supported because of link down\n")                     \
  X(MSG_LINK_SPEED, "dsp cable diagnostics not supported because of link speed\n")                   \
  X(MSG_IN, "in %s()\n")                                                                             \
  X(MSG_DSP_NOT_SUPPORTED, "dsp is not supported\n")                                                 \
  X(MSG_SPEED_FAILED, "get speed is failed in gain dsp TDR\n")                                       \
  X(MSG_NO_MEMORY, "unable to allocate memory for cable_info\n")                                     \
  X(MSG_NO_CABLE_INFO, "unable to get cable info for dsp cable diags\n")                             \
  X(MSG_NO_CABLE_INFO_RESULTS, "unable to get cable info for dsp cable diags results\n")             \
  X(MSG_MDIX_FAILED, "Getting mdix status is failed \n")                                             \
  X(MSG_FAULT_CODE, "page: %d, fault_code reg: %d, regval:%d")                                       \
  X(MSG_TDR_MAXED,                                                                                   \
    "Maxed out the number of times allowed to poll a register for test done status for TDR test on " \
    "port %d")                                                                                       \
  X(MSG_TDR_ONGOING, "%s: TDR test still ongoing port %d")                                           \
  X(MSG_TDR_DONE, "%s: TDR test done for port %d")                                                   \
  X(MSG_LINK_FAILED, "%s:Link Status retrieval failed in TDR test\n")                                \
  X(MSG_TDR_STARTED, "%s: Cable diagnostic test started for port %d")                                \
  X(MSG_RESTORE_NOOP,                                                                                \
    "Port %d DTE detect and Energy detect is disabled by user and hence NOOP after TDR test")
VTLOG_MESSAGES(mrvl1780_cable_msgs, MRVL1780_CABLE_MSGS)

extern "C" {
// For each gain, max − min + 1 equals its table's length (110 − 49 + 1 = 62, 81 − 20 + 1 = 62, 69
// − 29 + 1 = 41), since readings are clamped to [min, max] and indexed from min.
const s32 CABLE_LEN_READING_MIN_GAIN_0 = 49;
const s32 CABLE_LEN_READING_MAX_GAIN_0 = 110;
const s32 CABLE_LEN_READING_MIN_GAIN_1 = 20;
const s32 CABLE_LEN_READING_MAX_GAIN_1 = 81;
const s32 CABLE_LEN_READING_MIN_GAIN_2 = 29;
const s32 CABLE_LEN_READING_MAX_GAIN_2 = 69;
const s32 CABLE_LEN_READING_MIN_GAIN_DEF = 0;
const s32 CABLE_LEN_READING_MAX_GAIN_DEF = 0;

// Metres by averaged DSP reading minus the gain's minimum.
const s32 cable_length_look_up_table_gain_0[62] = {
    0,  1,  2,  4,  5,  7,  8,  10, 11, 12, 14, 15, 16, 18, 19, 20, 21, 23, 24, 25, 26,
    27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 49, 50, 51, 52, 53, 54, 54, 55, 56, 57, 57, 58, 59, 60, 60, 61, 62, 63};
const s32 cable_length_look_up_table_gain_1[62] = {
    14,  18,  22,  25,  29,  32,  35,  39,  42,  45,  47,  50,  53,  55,  58,  60,  62,  65,  67,  69,  71,
    73,  75,  77,  79,  81,  83,  85,  86,  88,  90,  91,  93,  95,  96,  98,  99,  101, 102, 103, 105, 106,
    108, 109, 110, 111, 113, 114, 115, 116, 118, 119, 120, 121, 122, 123, 124, 126, 127, 128, 129, 130};
const s32 cable_length_look_up_table_gain_2[41] = {
    60,  62,  65,  67,  70,  72,  75,  77,  79,  81,  84,  86,  88,  90,  91,  93,  95,  97,  99,  100, 102,
    104, 105, 107, 108, 110, 111, 113, 114, 116, 117, 118, 120, 121, 122, 124, 125, 126, 127, 129, 130};
// The one length used for any gain of 3 or more, at either speed.
const s32 cable_length_look_up_table_gain_def[1] = {130};
}

namespace mrvl1780 {

namespace {

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(mrvl1780_cable_msgs, msg, level, args...);
}

constexpr Reg kXoverStatus{5, 21, "PAGE_5-1G_XOVER_STATUS_REG"};
constexpr Reg kXoverStatusTdr{5, 21, "MRVL1780_1G_XOVER_STATUS_REG"};
constexpr Reg kDspPairAccess{255, 16, "PAGE_255-DSP_CTRL_REG-MDI_PAIR_ACCESS"};
constexpr Reg kDspComplete{255, 16, "PAGE_255-DSP_CTRL_REG-IS_DSP_COMPLETE"};
constexpr Reg kDspLength{255, 18, "MRVL1780_DSP_LENGTH_REG"};
constexpr Reg kGain{252, 23, "GAIN_DSP_GAIN_MULTIPLIER"};
constexpr Reg kSpecificStatus{0, 17, "PHY SPECIFIC STATUS"};
constexpr Reg kTdrControl{7, 21, "MRVL1780_TDR_CTRL_REG"};
constexpr Reg kTdrFaultCode{7, 20, "MRVL1780_TDR_FAULTCODE_REG"};
constexpr u16 kTdrFaultLength = 16;  // pair i: register 16 + i of page 7
constexpr Reg kDteOff{0, 26, "TURN OFF DTE"};
constexpr Reg kDteOn{0, 26, "RE-ENABLE DTE"};
constexpr Reg kEnergyDetect{0, 16, "TURN OFF ENERGY DETECT"};
constexpr Reg kSoftReset{0, 0, "SOFT RESET PHY"};

// DTE is bit 8 and energy detect bits 9:8, of registers 26 and 16 of page 0. kReset is bit 15 of
// the MII control register.
constexpr u16 kDte = 0x0100;
constexpr u16 kEnergyDetectBits = 0x0300;
constexpr u16 kReset = 0x8000;
// Bit 11 of the TDR control register reads set while the test runs. kTdrStart is ORed into that
// register to start one.
constexpr u16 kTdrRunning = 0x0800;
constexpr u16 kTdrStart = 0xB500;
constexpr u16 kDspDone = 0x8000;
// The pair or channel number is added, so pair 2 writes 0x111A.
constexpr u16 kDspSelect = 0x1118;  // + pair or channel
// A sample that never completes waits through 49 delays, about 4.9 s, before failing.
constexpr u32 kDspPolls = 50;
constexpr u32 kDspPollUs = 100000;
constexpr u16 kDspAccuracy = 10;
constexpr u16 kTdrAccuracy = 1;
constexpr u32 kPairs = 4;

// The cable-info block: the last DSP result, then one spare word.
struct CableInfo {
  // Starts zeroed on allocation, so results read before any DSP test are all zero.
  ephy_tdr_result result;
  u32 spare;
};

// TDR fault nibble to pair status.
u32 tdr_status(u32 nibble) {
  // Nibbles 1–4 map to the four verdicts and 9 to not finished; any other nibble, including 0,
  // gives no verdict.
  switch (nibble) {
    case 1:
      return EPHY_TDR_OK;
    case 2:
      return EPHY_TDR_OPEN;
    case 3:
      return EPHY_TDR_INTRA_SHORT;
    case 4:
      return EPHY_TDR_INTER_SHORT;
    case 9:
      return EPHY_TDR_NOT_FINISHED;
    default:
      return EPHY_TDR_NO_VERDICT;
  }
}
// Pair i sits in bits 4i to 4i+3. With fault 0x2111, pair 3 reads nibble 2, which is open.
u32 pair_status(u16 fault_code, u32 pair) { return tdr_status((fault_code >> (4 * pair)) & 0xF); }

// Remote pairs as the 1G crossover status shows them.
void remote_pairs(u16 xover, u32 out[kPairs]) {
  // Bit 4 orders pairs A/B and bit 5 pairs C/D. With xover 0x0010, out is {0, 1, 3, 2}.
  const u32 crossed = (xover >> 4) & 1;
  const bool cd_crossed = xover & 0x0020;
  out[0] = crossed ^ 1;
  out[1] = crossed;
  out[2] = cd_crossed ? 2 : 3;
  out[3] = cd_crossed ? 3 : 2;
}

// The link as the DSP measurement needs it: up, at 100M or 1000M.
enum class LinkCheck { Down, Slow, Fit };
// A failed status or speed read counts the same as a down link or 10M.
LinkCheck check_link(dev_ephy_obj* obj) {
  u32 up = 0, speed = 0;
  if (get_link_status(obj, &up) != EPHY_OK || !up) {
    t(MSG_LINK_DOWN, kDebug);
    return LinkCheck::Down;
  }
  if (get_speed(obj, &speed) != EPHY_OK || speed == EPHY_SPEED_10M) {
    t(MSG_LINK_SPEED, kDebug);
    return LinkCheck::Slow;
  }
  return LinkCheck::Fit;
}

// Allocated on first use, zeroed and kept in the context for later calls. On allocation failure
// the context keeps null, so the next call tries again.
CableInfo* cable_info(dev_ephy_obj* obj) {
  mrvl1780_ctx* c = ctx(obj);
  if (!c->cable_info) {
    void* block = dev_malloc(sizeof(CableInfo));
    if (!block) {
      t(MSG_NO_MEMORY, kError);
      return nullptr;
    }
    dev_memset(block, 0, sizeof(CableInfo));
    c->cable_info = block;
  }
  return static_cast<CableInfo*>(c->cable_info);
}

// Selects a page by writing the page register on the page the PHY is on.
dev_ephy_status select_page(dev_ephy_obj* obj, u16 page, const char* label) {
  return write(obj, {ctx(obj)->cur_page, 22, label}, page);
}

// One DSP sample: the pair or channel selected, completion awaited (50 reads
// 100 ms apart), the length register read. False when an access failed or
// the DSP never completed.
bool dsp_sample(dev_ephy_obj* obj, u16 select, u16* sample) {
  // Any failed access or an incomplete DSP stops the sample with false, and the caller gives up on
  // the whole measurement.
  if (write(obj, kDspPairAccess, static_cast<u16>(kDspSelect + select)) != EPHY_OK) return false;
  u16 v = 0;
  for (u32 i = 1;; ++i) {
    if (read(obj, kDspComplete, &v) != EPHY_OK) return false;
    if (v & kDspDone) break;
    if (i == kDspPolls) return false;
    dev_delay(kDspPollUs);
  }
  return read(obj, kDspLength, sample) == EPHY_OK;
}

// The mean of the middle samples once sorted, truncated.
template <size_t N>
s32 middle_mean(u16 (&samples)[N], size_t drop) {
  // Sorts the caller's array in place. With 40 samples and drop 10, indices 10–29 are averaged
  // over 20. With 10 samples and drop 2, six are averaged. The integer division truncates.
  std::sort(samples, samples + N);
  s32 sum = 0;
  for (size_t i = drop; i < N - drop; ++i) sum += samples[i];
  return sum / static_cast<s32>(N - 2 * drop);
}

struct GainTable {
  s32 min;
  s32 max;
  const s32* metres;
};
const GainTable kGainTables[] = {
    {CABLE_LEN_READING_MIN_GAIN_0, CABLE_LEN_READING_MAX_GAIN_0, cable_length_look_up_table_gain_0},
    {CABLE_LEN_READING_MIN_GAIN_1, CABLE_LEN_READING_MAX_GAIN_1, cable_length_look_up_table_gain_1},
    {CABLE_LEN_READING_MIN_GAIN_2, CABLE_LEN_READING_MAX_GAIN_2, cable_length_look_up_table_gain_2},
};

// Metres at 1000M from the averaged reading, clamped to the gain's table.
s32 length_1000(u32 gain, s32 average) {
  if (gain >= 3) return cable_length_look_up_table_gain_def[0];
  const GainTable& g = kGainTables[gain];
  // Gain 0 with an average of 120 clamps to 110, index 61, giving 63 m. An average of 60 gives
  // index 11, giving 15 m.
  return g.metres[std::clamp(average, g.min, g.max) - g.min];
}

// Metres at 100M: A + B x log10(average), truncated; 0 for an average of 0.
s32 length_100(u32 gain, s32 average) {
  struct Formula {
    double a, b;
  };
  static constexpr Formula kFormulas[] = {{-283.77, 179.62}, {-189.19, 172.48}, {-160.48, 163.05}};
  if (gain >= 3) return cable_length_look_up_table_gain_def[0];
  if (average == 0) return 0;
  // For gain 0 and an average of 100: −283.77 + 179.62 × 2 = 75.47, truncated to 75 m.
  return static_cast<s32>(kFormulas[gain].a + kFormulas[gain].b * log10(static_cast<double>(average)));
}

void fill_pair(ephy_tdr_pair& p, u32 status, u16 length, u16 accuracy) {
  p.status = status;
  p.length_unit = EPHY_TDR_LENGTH_REPORTED;
  p.length = length;
  p.accuracy = accuracy;
}

// 1000M: ten rounds over the four pairs, the middle 20 of 40 samples.
dev_ephy_status dsp_1000(dev_ephy_obj* obj, ephy_tdr_result* r) {
  // Sample round × 4 + pair, so the 40 samples hold ten readings of each pair in order.
  u16 samples[40] = {};
  for (u32 round = 0; round < 10; ++round) {
    for (u16 pair = 0; pair < kPairs; ++pair) {
      if (!dsp_sample(obj, pair, &samples[round * kPairs + pair])) return EPHY_FAIL;
    }
  }
  const s32 average = middle_mean(samples, 10);
  u16 gain = 0;
  if (read(obj, kGain, &gain) != EPHY_OK) return EPHY_FAIL;
  // Only the low three bits of the gain word count; values 3–7 give the default 130 m.
  const u16 metres = static_cast<u16>(length_1000(gain & 7, average));
  for (ephy_tdr_pair& p : r->pair) fill_pair(p, EPHY_TDR_OK, metres, kDspAccuracy);
  return EPHY_OK;
}

// The DSP channel of the 100M pair by the crossover mode; false for a failed read.
bool dsp_channel(dev_ephy_obj* obj, u16* channel) {
  u16 v = 0;
  if (read(obj, regs::kPhySpecific, &v) != EPHY_OK) return false;
  // Bits 6:5 of the control register choose the channel. 0x0000 gives 1 and 0x0020 gives 0. For
  // 0x0060 the channel follows bit 6 of the specific status. 0x0040 is traced but still answers
  // channel 0 as success.
  switch (v & 0x0060) {
    case 0x0000:
      *channel = 1;
      return true;
    case 0x0020:
      *channel = 0;
      return true;
    case 0x0060:
      if (read(obj, kSpecificStatus, &v) != EPHY_OK) return false;
      *channel = (v & 0x0040) ? 0 : 1;
      return true;
    default:
      t(MSG_MDIX_FAILED, kError);
      *channel = 0;
      return true;
  }
}

// Steps of the 100M length; false as soon as one fails (the length is then 4).
bool length_at_100(dev_ephy_obj* obj, s32* metres) {
  u16 channel = 0;
  if (!dsp_channel(obj, &channel)) return false;
  if (select_page(obj, 255, "PAGE_255-Reg 22 access") != EPHY_OK) return false;
  u16 samples[10] = {};
  for (u16& s : samples) {
    if (!dsp_sample(obj, channel, &s)) return false;
  }
  if (select_page(obj, 0, "PAGE-0 Reg 22 access") != EPHY_OK) return false;
  const s32 average = middle_mean(samples, 2);
  u16 gain = 0;
  if (select_page(obj, 252, "PAGE-252 Reg 22 access") != EPHY_OK || read(obj, kGain, &gain) != EPHY_OK ||
      select_page(obj, 0, "PAGE-0 Reg 22 access") != EPHY_OK) {
    return false;
  }
  *metres = length_100(gain & 7, average);
  return true;
}

// 100M: one pair's length from the DSP for pairs A and B, the TDR fault
// status of the idle pairs C and D. The TDR test it starts stays marked in
// progress until its results are next read.
dev_ephy_status dsp_100(dev_ephy_obj* obj, ephy_tdr_result* r) {
  // When any DSP step fails, pairs A and B report 4 m instead of an error.
  s32 metres = 4;
  if (!length_at_100(obj, &metres)) metres = 4;
  // The TDR start's status is not checked. After 1 ms the fault code is read for the idle pairs,
  // whose length is reported as 0.
  tdr_start(obj);
  dev_delay(1000);
  u16 fault = 0;
  if (read(obj, kTdrFaultCode, &fault) != EPHY_OK) return EPHY_FAIL;
  t(MSG_FAULT_CODE, kDebug, 7u, 20u, u32{fault});
  const u16 length = static_cast<u16>(metres);
  fill_pair(r->pair[0], EPHY_TDR_OK, length, kDspAccuracy);
  fill_pair(r->pair[1], EPHY_TDR_OK, length, kDspAccuracy);
  fill_pair(r->pair[2], pair_status(fault, 2), 0, kDspAccuracy);
  fill_pair(r->pair[3], pair_status(fault, 3), 0, kDspAccuracy);
  return EPHY_OK;
}

// The TDR results; a test still running answers 0 once, then gives up.
dev_ephy_status read_tdr(dev_ephy_obj* obj, ephy_tdr_result* out) {
  mrvl1780_ctx* c = ctx(obj);
  // tdr_start zeroes the count. The first read while the test still runs returns OK with every
  // pair not finished. The next one gives up, restores and fails.
  c->tdr_poll_count = static_cast<u16>(c->tdr_poll_count + 1);
  // Set first so any return before the fault code leaves every pair marked not finished.
  for (ephy_tdr_pair& p : out->pair) p.status = EPHY_TDR_NOT_FINISHED;
  u16 control = 0;
  if (read(obj, kTdrControl, &control) != EPHY_OK) return EPHY_FAIL;
  if (control & kTdrRunning) {
    if (c->tdr_poll_count > 1) {
      tdr_restore(obj);
      t(MSG_TDR_MAXED, kError, u32{c->lpn});
      return EPHY_FAIL;
    }
    t(MSG_TDR_ONGOING, kDebug, kChip, u32{c->lpn});
    return EPHY_OK;
  }
  u16 fault = 0;
  if (read(obj, kTdrFaultCode, &fault) != EPHY_OK) return EPHY_FAIL;
  for (u32 i = 0; i < kPairs; ++i) out->pair[i].status = pair_status(fault, i);
  for (u32 i = 0; i < kPairs; ++i) {
    u16 length = 0;
    if (read(obj, {7, static_cast<u16>(kTdrFaultLength + i), "MRVL1780_TDR_FAULTLEN_BASEREG"}, &length) !=
        EPHY_OK) {
      return EPHY_FAIL;
    }
    out->pair[i].length = length;
    out->pair[i].length_unit = EPHY_TDR_LENGTH_REPORTED;
    out->pair[i].accuracy = kTdrAccuracy;
  }
  // The remote pairs are the ones tdr_start captured from the crossover status.
  for (u32 i = 0; i < kPairs; ++i) out->pair[i].remote_pair = c->tdr_remote_pair[i];
  tdr_restore(obj);
  t(MSG_TDR_DONE, kDebug, kChip, u32{c->lpn});
  return EPHY_OK;
}

// Read-modify-write of the MII control register under the port lock.
dev_ephy_status reset_under_lock(dev_ephy_obj* obj) {
  MiiLock lock(obj);
  if (!lock.ok()) return EPHY_FAIL;
  // Sets bit 15, the soft reset, with the port lock held like other MII control changes.
  return modify(obj, kSoftReset, 0, kReset);
}

}  // namespace

dev_ephy_status tdr_start(dev_ephy_obj* obj) {
  if (!obj || !ctx(obj)) return EPHY_FAIL;
  mrvl1780_ctx* c = ctx(obj);
  // Cleared first so a start that fails early leaves no saved flags for tdr_restore to act on.
  c->tdr_poll_count = 0;
  c->tdr_energy_detect_was_on = 0;
  c->tdr_dte_was_on = 0;
  c->tdr_in_progress = 0;
  for (u32& r : c->tdr_remote_pair) r = EPHY_TDR_REMOTE_UNKNOWN;
  u32 up = 0, speed = 0;
  if (get_link_status(obj, &up) != EPHY_OK) t(MSG_LINK_FAILED, kError, kChip);
  u16 xover = 0;
  // Remote pairs are known only when the link is up and both reads work. At 10M or 100M only A and
  // B count, so C and D stay unknown.
  if (up && get_speed(obj, &speed) == EPHY_OK && read(obj, kXoverStatusTdr, &xover) == EPHY_OK) {
    remote_pairs(xover, c->tdr_remote_pair);
    if (speed == EPHY_SPEED_10M || speed == EPHY_SPEED_100M) {
      c->tdr_remote_pair[2] = c->tdr_remote_pair[3] = EPHY_TDR_REMOTE_UNKNOWN;
    }
  }
  c->tdr_in_progress = 1;
  u16 v = 0;
  if (read(obj, kDteOff, &v) != EPHY_OK) return EPHY_FAIL;
  // Whether DTE was on is saved before clearing it, and the same is done for energy detect.
  // tdr_restore switches back on only what was on.
  c->tdr_dte_was_on = (v & kDte) ? 1 : 0;
  if (write(obj, kDteOff, static_cast<u16>(v & ~kDte)) != EPHY_OK) return EPHY_FAIL;
  if (read(obj, kEnergyDetect, &v) != EPHY_OK) return EPHY_FAIL;
  c->tdr_energy_detect_was_on = (v & kEnergyDetectBits) ? 1 : 0;
  if (write(obj, kEnergyDetect, static_cast<u16>(v & ~kEnergyDetectBits)) != EPHY_OK) return EPHY_FAIL;
  if (reset_under_lock(obj) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, kTdrControl, 0, kTdrStart) != EPHY_OK) return EPHY_FAIL;
  t(MSG_TDR_STARTED, kDebug, kChip, u32{c->lpn});
  return EPHY_OK;
}

void tdr_restore(dev_ephy_obj* obj) {
  mrvl1780_ctx* c = ctx(obj);
  // A failed restore step returns with tdr_in_progress still 1. If neither feature was on, no
  // reset is done.
  if (c->tdr_dte_was_on && modify(obj, kDteOn, 0, kDte) != EPHY_OK) return;
  if (c->tdr_energy_detect_was_on && modify(obj, kEnergyDetect, 0, kEnergyDetectBits) != EPHY_OK) return;
  if (!c->tdr_dte_was_on && !c->tdr_energy_detect_was_on) {
    t(MSG_RESTORE_NOOP, kDebug, u32{c->lpn});
    c->tdr_in_progress = 0;
    return;
  }
  if (reset_under_lock(obj) != EPHY_OK) return;
  c->tdr_in_progress = 0;
}

dev_ephy_status tdr_test(dev_ephy_obj* obj) {
  // The link is checked again after the trace, so a link that stops being fit in between fails
  // instead of starting a TDR.
  if (check_link(obj) != LinkCheck::Fit) return tdr_start(obj);
  t(MSG_IN, kDebug, "tdr_test");
  if (check_link(obj) != LinkCheck::Fit) {
    t(MSG_DSP_NOT_SUPPORTED, kDebug);
    return EPHY_FAIL;
  }
  u32 speed = 0;
  if (get_speed(obj, &speed) != EPHY_OK) {
    t(MSG_SPEED_FAILED, kDebug);
    return EPHY_FAIL;
  }
  CableInfo* info = cable_info(obj);
  if (!info) {
    t(MSG_NO_CABLE_INFO, kError);
    return EPHY_FAIL;
  }
  ephy_tdr_result* r = &info->result;
  for (ephy_tdr_pair& p : r->pair) {
    p.status = EPHY_TDR_NOT_FINISHED;
    // length_unit stays 0 until a DSP path fills the pair.
    p.length_unit = 0;
  }
  u16 xover = 0;
  if (read(obj, kXoverStatus, &xover) != EPHY_OK) return EPHY_FAIL;
  u32 remote[kPairs];
  remote_pairs(xover, remote);
  for (u32 i = 0; i < kPairs; ++i) r->pair[i].remote_pair = remote[i];
  // Any fit speed other than 1000M takes the 100M path.
  return speed == EPHY_SPEED_1000M ? dsp_1000(obj, r) : dsp_100(obj, r);
}

dev_ephy_status tdr_result(dev_ephy_obj* obj, ephy_tdr_result* result) {
  // With a fit link the stored DSP block is returned. Otherwise the TDR registers are read, which
  // counts toward the poll limit.
  if (check_link(obj) != LinkCheck::Fit) return read_tdr(obj, result);
  CableInfo* info = cable_info(obj);
  if (!info) {
    t(MSG_NO_CABLE_INFO_RESULTS, kError);
    return EPHY_FAIL;
  }
  *result = info->result;
  return EPHY_OK;
}

}  // namespace mrvl1780

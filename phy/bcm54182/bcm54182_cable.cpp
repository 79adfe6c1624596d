// BCM54182 cable diagnostics with the chip's ECD engine: the parameter load
// and start, and the per-pair result with the remote pairs.
#include <stdio.h>

#include "bcm54182.h"

// Each X row pairs a message id with its format text, and the VTLOG_MESSAGES line below builds
// this file's table from them; the %d fields take the extra arguments that note passes.
#define BCM54182_CABLE_MSGS(X)                                        \
  X(MSG_TEST_FAILED, "test cable diags tdr failed")                   \
  X(MSG_DEV_EPHY_NULL, "BCM54182: dev_ephy is NULL")                  \
  X(MSG_INIT_FAILED, "initialising phy for cable diagnostics failed") \
  X(MSG_SET_AUTONEG_FAILED, "54182: Set autoneg failed")              \
  X(MSG_RESULT_FAILED, "get feature tdr result failed")               \
  X(MSG_UNSUPPORTED, "54182: received unsupported case")              \
  X(MSG_FAULT_FAILED, "Fault type retrieval failed\n")                \
  X(MSG_LINK_FAILED, "Link Status retrieval failed\n")                \
  X(MSG_REMOTE, "tdr remote pair - mdix[%d], swapAB[%d], swapCD[%d]") \
  X(MSG_REMOTE_FAILED, "Not able to get remote_pair id\n")
VTLOG_MESSAGES(bcm54182_cable_msgs, BCM54182_CABLE_MSGS)

namespace bcm54182 {

namespace {

// Forwards to trace with this file's message table, so callers name only the message id, the level
// and the format arguments.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm54182_cable_msgs, msg, level, args...);
}

// The loops over result->pair and fault_code both assume four pairs: fault_code shifts by 12 - 4 *
// pair, which needs pair to be 0 to 3.
constexpr u32 kPairs = 4;
constexpr Reg kEcdControl{kExpansion, 0xC0, "BCM54182_ECD_CTRL_AND_STATUS_REG_OFFSET"};
constexpr Reg kEcdFault{kExpansion, 0xC1, "BCM54182_ECD_FAULT_TYPE_REG_OFFSET"};
// One length register per pair from 0xC2 upward, so pair 0 reads 0xC2 and pair 3 reads 0xC5; all
// four share one label.
constexpr Reg ecd_length(u32 pair) {
  return Reg{kExpansion, static_cast<u16>(0xC2 + pair), "BCM54182_ECD_FAULTLEN_BASEREG_OFFSET"};
}
// While bit 11 of the control register is set, tdr_result reports every pair as not finished. Bit
// 3 selects the per-pair branch over the summary branch.
constexpr u16 kEcdRunning = 1u << 11;
constexpr u16 kEcdPerPairValid = 1u << 3;
// A pair whose length reads as this value is reported OK with no fault read and no length fields
// written.
constexpr u16 kLengthUnknown = 0xFFFF;

// "BCM54182_ECD_INIT_REG_" and the register number in two hex digits.
struct init_label {
  char text[32];
};
// Only the low byte is printed, so 0xC7 gives "BCM54182_ECD_INIT_REG_C7": 24 characters plus the
// terminator, within the 32-byte buffer. The label is returned by value, so each loop pass in
// tdr_test holds its own copy.
init_label ecd_init_label(u16 reg) {
  init_label l{};
  snprintf(l.text, sizeof(l.text), "BCM54182_ECD_INIT_REG_%02X", reg & 0xFFu);
  return l;
}

// The engine's parameters, written unchanged and in this order.
struct ecd_word {
  u16 reg;
  u16 value;
};
// Registers repeat, with 0xCD and 0xE0 to 0xEF written several times, so each row is a separate
// write and the row order is the write order.
constexpr ecd_word kEcdParameters[] = {
    {0xC0, 0x0000}, {0xC7, 0xA01A}, {0xC8, 0x0300}, {0xC9, 0x00EF}, {0xCB, 0x1304}, {0xCC, 0x0180},
    {0xCE, 0x4000}, {0xCF, 0x3000}, {0xE0, 0x0119}, {0xE1, 0x0202}, {0xE2, 0x000F}, {0xE3, 0x5000},
    {0xE4, 0x738E}, {0xE5, 0x1000}, {0xE6, 0x1000}, {0xE7, 0xAA00}, {0xEF, 0x40FF}, {0xCD, 0x1000},
    {0xCD, 0x0000}, {0xE0, 0x0000}, {0xE1, 0x0000}, {0xE2, 0x0000}, {0xE3, 0x0000}, {0xE4, 0x0000},
    {0xE5, 0x0000}, {0xE6, 0x0000}, {0xE7, 0x0000}, {0xEF, 0x0000}, {0xE0, 0x0B00}, {0xE1, 0x313D},
    {0xE2, 0x007C}, {0xEF, 0x8007}, {0xCD, 0x1000}, {0xCD, 0x0000}, {0xE0, 0x0000}, {0xE1, 0x0000},
    {0xE2, 0x0000}, {0xEF, 0x0000}, {0xE0, 0x0001}, {0xE1, 0x0540}, {0xE2, 0x0E40}, {0xE3, 0x0841},
    {0xE4, 0x1344}, {0xE8, 0x8760}, {0xE9, 0x4B33}, {0xEA, 0x0400}, {0xCD, 0x00D0},
};
// Pins the row count, so a dropped or added row fails to compile.
static_assert(sizeof(kEcdParameters) / sizeof(kEcdParameters[0]) == 47);

// Chip fault code to host status; -1 for the invalid codes.
constexpr s8 bcm54182_ecd_fault_map[16] = {EPHY_TDR_NO_VERDICT,
                                           EPHY_TDR_OK,
                                           EPHY_TDR_OPEN,
                                           EPHY_TDR_INTRA_SHORT,
                                           EPHY_TDR_INTER_SHORT,
                                           -1,
                                           -1,
                                           -1,
                                           -1,
                                           EPHY_TDR_NO_VERDICT,
                                           -1,
                                           -1,
                                           -1,
                                           -1,
                                           -1,
                                           -1};
// In the per-pair branch, code 1 gets accuracy 10 and every other mapped code gets 5.
constexpr u32 kChipPairOk = 1;

// Pair 0 sits in bits 15..12 and pair 3 in bits 3..0. For example, faults 0x1234 gives codes 1, 2,
// 3 and 4 for pairs 0 to 3.
u32 fault_code(u16 faults, u32 pair) { return (faults >> (12 - 4 * pair)) & 0xF; }

// Pair fields that tdr_result has already written stay as they are when this failure is returned.
dev_ephy_status unsupported_fault() {
  note(MSG_UNSUPPORTED, kDebug);
  note(MSG_FAULT_FAILED, kError);
  return EPHY_FAIL;
}

constexpr u32 kRemoteUnknown = EPHY_TDR_REMOTE_UNKNOWN;

// Used when the link is down and when tap bit 5 is clear.
void remote_unknown(ephy_tdr_result* result) {
  for (ephy_tdr_pair& p : result->pair) p.remote_pair = kRemoteUnknown;
}

// The remote pair of each local pair from the MDI crossover state and the
// channel-0 tap word; false when an access failed.
bool remote_pairs(dev_ephy_obj* obj, ephy_tdr_result* result) {
  // Bit 13 of the extended status register is taken as the crossover state. Tap access is then
  // turned on, and each channel is selected by writing 0x0005, 0x2005, 0x4005 or 0x6005 to 0x17
  // and read back from 0x15. Only channel 0's word is kept.
  u16 status = 0;
  if (read(obj, regs::kExtStatus, &status) != EPHY_OK) return false;
  const u32 mdix = (status >> 13) & 1;
  constexpr u16 kTapAccess = 1u << 11;  // shadow-0x18 register 0
  if (set_bits(obj, regs::kAuxControl, kTapAccess, true) != EPHY_OK) return false;
  u16 tap = 0;
  for (u32 channel = 0; channel < kPairs; ++channel) {
    u16 v = 0;
    if (write(obj, Reg{kMii, 0x17, "tap5_reg write"}, static_cast<u16>(0x0005 + channel * 0x2000)) !=
            EPHY_OK ||
        read(obj, Reg{kMii, 0x15, "tap5_ch read"}, &v) != EPHY_OK) {
      return false;
    }
    if (channel == 0) tap = v;
  }
  // Pairs 0 and 1 always get complementary ids, and pairs 2 and 3 swap together. For example, mdix
  // 0 with tap bits 0 and 1 at 1 and 0 gives swap_ab 0, pair 1 gets 1, and swap_cd is 1, so pairs
  // 2 and 3 get 3 and 2.
  if (tap & (1u << 5)) {
    const u32 a = tap & 1;
    const u32 swap_ab = a ^ (mdix ^ 1);
    const u32 swap_cd = ((tap >> 1) & 1) ^ (mdix ^ 1);
    note(MSG_REMOTE, kDebug, mdix, swap_ab, swap_cd);
    result->pair[0].remote_pair = swap_ab;
    result->pair[1].remote_pair = a ^ mdix;
    result->pair[2].remote_pair = swap_cd ? 3 : 2;
    result->pair[3].remote_pair = swap_cd ? 2 : 3;
  } else {
    remote_unknown(result);
  }
  // Reports true only when tap access is turned back off.
  return set_bits(obj, regs::kAuxControl, kTapAccess, false) == EPHY_OK;
}

}  // namespace

// Writes all 47 parameters in order and stops at the first failed write, leaving the earlier
// writes in place. It then makes two separate modify calls on the control register, first with bit
// 10 and then with bits 15 and 12, and finally turns autoneg on.
dev_ephy_status tdr_test(dev_ephy_obj* obj) {
  if (!obj) {
    note(MSG_TEST_FAILED, kArgError);
    note(MSG_DEV_EPHY_NULL, kError);
    return EPHY_FAIL;
  }
  for (const ecd_word& w : kEcdParameters) {
    const init_label label = ecd_init_label(w.reg);
    // Register 0xC0 is written under the control register's own label, and every other register
    // under the generated one.
    const Reg r = w.reg == kEcdControl.reg ? kEcdControl : Reg{kExpansion, w.reg, label.text};
    if (write(obj, r, w.value) != EPHY_OK) {
      note(MSG_INIT_FAILED, kArgError);
      return EPHY_FAIL;
    }
  }
  if (modify(obj, kEcdControl, 0, 1u << 10) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, kEcdControl, 0, (1u << 15) | (1u << 12)) != EPHY_OK) return EPHY_FAIL;
  if (set_autoneg(obj, 1) != EPHY_OK) {
    note(MSG_SET_AUTONEG_FAILED, kError);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Only obj is checked here; through get_feature, a null result is refused before this call.
dev_ephy_status tdr_result(dev_ephy_obj* obj, ephy_tdr_result* result) {
  if (!obj) {
    note(MSG_RESULT_FAILED, kArgError);
    return EPHY_FAIL;
  }
  u16 control = 0;
  if (read(obj, kEcdControl, &control) != EPHY_OK) return EPHY_FAIL;
  // Returns OK rather than an error, so the caller sees the run state in each pair's status.
  if (control & kEcdRunning) {
    for (ephy_tdr_pair& p : result->pair) p.status = EPHY_TDR_NOT_FINISHED;
    return EPHY_OK;
  }
  // The fault register is read again for each pair with a usable length, and each pair's code
  // comes from its own nibble.
  if (control & kEcdPerPairValid) {
    for (u32 i = 0; i < kPairs; ++i) {
      ephy_tdr_pair& p = result->pair[i];
      u16 length = 0, faults = 0;
      if (read(obj, ecd_length(i), &length) != EPHY_OK) return EPHY_FAIL;
      if (length == kLengthUnknown) {
        p.status = EPHY_TDR_OK;
        continue;
      }
      if (read(obj, kEcdFault, &faults) != EPHY_OK) return EPHY_FAIL;
      const u32 code = fault_code(faults, i);
      if (bcm54182_ecd_fault_map[code] < 0) return unsupported_fault();
      p.status = static_cast<u32>(bcm54182_ecd_fault_map[code]);
      p.length_unit = EPHY_TDR_LENGTH_REPORTED;
      p.length = length;
      p.accuracy = code == kChipPairOk ? 10 : 5;
    }
  } else {
    u16 faults = 0;
    if (read(obj, kEcdFault, &faults) != EPHY_OK) return EPHY_FAIL;
    // A first nibble of 0xA or more fails before any status is written. A bad code in a later pair
    // still leaves the earlier pairs' statuses written.
    if (faults >= 0xA000) return unsupported_fault();
    for (u32 i = 0; i < kPairs; ++i) {
      const s8 status = bcm54182_ecd_fault_map[fault_code(faults, i)];
      if (status < 0) return unsupported_fault();
      result->pair[i].status = static_cast<u32>(status);
    }
    for (u32 i = 0; i < kPairs; ++i) {
      ephy_tdr_pair& p = result->pair[i];
      u16 length = 0;
      if (read(obj, ecd_length(i), &length) != EPHY_OK) return EPHY_FAIL;
      p.length_unit = EPHY_TDR_LENGTH_REPORTED;
      p.length = length;
      // Here accuracy follows the mapped status rather than the raw code: OK gives 10 and anything
      // else gives 5.
      p.accuracy = p.status == EPHY_TDR_OK ? 10 : 5;
    }
  }
  // Remote pairs are looked up only while the link is up; otherwise every pair is marked unknown.
  u32 up = 0;
  if (bcm54182_dev_ephy_get_link_status(obj, &up) != EPHY_OK) {
    note(MSG_LINK_FAILED, kError);
    return EPHY_FAIL;
  }
  if (!up) {
    remote_unknown(result);
    return EPHY_OK;
  }
  // The pair results stand even when the remote pairs cannot be found.
  if (!remote_pairs(obj, result)) note(MSG_REMOTE_FAILED, kError);
  return EPHY_OK;
}

}  // namespace bcm54182

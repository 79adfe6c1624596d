// The feature callins of the 88X3340 family: cable diagnostics with its
// result cache and restore, PRBS, line loopback, the status report, host
// interface mode, port bounce, firmware check, and the routes to the
// download and the eye plot.
#include "mrvl88x3340.h"

// Each X entry pairs a message id, used as the first argument of t(), with its printf-style
// format. The arguments of every call must match that format in order and type.
#define M88X3340_FEATURE_MSGS(X)                                                                             \
  X(MSG_GET_ENTERED, "MRVL88X3340: %s lpn %d Entered get feature")                                           \
  X(MSG_SET_ENTERED, "MRVL88X3340: %s lpn %d Entered set feature:%d")                                        \
  X(MSG_GET_INVALID, "MRVL88X3340: Invalid args in get_feature")                                             \
  X(MSG_FEATURE_TYPE, "MRVL88X3340: %s Feature PHY Type %x")                                                 \
  X(MSG_POST_CONF, "MRVL88X3340: %s Entered set post conf")                                                  \
  X(MSG_SELECT_IMAGE, "lpn:%d ucode_patch:%d ucode_hdr_len:%lu")                                             \
  X(MSG_LINE_LOOPBACK, "MRVL88X3340: %s set line loopback for the port: %d enable %d")                       \
  X(MSG_LINE_LOOPBACK_FAILED, "MRVL88X3340: %s Failed to set line loopback for port %d")                     \
  X(MSG_TDR_LINK_FAILED, "MRVL88X3340: %s %s:Link Status retrieval failed in TDR test\n")                    \
  X(MSG_TDR_SPEED_FAILED,                                                                                    \
    "MRVL88X3340: %s %s:Remote pair is based on link speed %din TDR test, but failed to get speed\n")        \
  X(MSG_TDR_NOOP_BEFORE,                                                                                     \
    "MRVL88X3340: %s Port %d DTE detect and Energy detect is disabled by user and hence NOOP before TDR "    \
    "test")                                                                                                  \
  X(MSG_TDR_NOOP_AFTER,                                                                                      \
    "MRVL88X3340: %s Port %d DTE detect and Energy detect is disabled by user and hence NOOP after TDR "     \
    "test")                                                                                                  \
  X(MSG_TDR_RESET_DONE, "MRVL88X3340: %s Port %d soft reset done successfully")                              \
  X(MSG_TDR_RESET_FAILED, "MRVL88X3340: %s Port %d soft reset failed before starting TDR test")              \
  X(MSG_TDR_RUNNING,                                                                                         \
    "MRVL88X3340: %s %s: Could not start cable diagnostic test as its already running on port %d")           \
  X(MSG_TDR_STARTED, "MRVL88X3340: %s %s: Cable diagnostic test started for port %d")                        \
  X(MSG_TDR_RESTORE_DONE, "MRVL88X3340: %s Port %d soft_reset done successfully")                            \
  X(MSG_TDR_RESTORE_FAILED, "MRVL88X3340: %s Port %d soft reset failed while doing post TDR recover")        \
  X(MSG_TDR_STATUS_FAILED,                                                                                   \
    "MRVL88X3340: %s Failed while checking a register for test done status for TDR test on port %d")         \
  X(MSG_TDR_ONGOING, "MRVL88X3340: %s %s: TDR test still ongoing port %d")                                   \
  X(MSG_TDR_MAXED,                                                                                           \
    "MRVL88X3340: %s Maxed out the number of times allowed to poll a register for test done status for TDR " \
    "test on "                                                                                               \
    "port %d")                                                                                               \
  X(MSG_TDR_RESULTS_FAILED, "MRVL88X3340: %s Failed at retrieving TDR test results on port %d")              \
  X(MSG_FW_VERSION_3540, "MRVL88X3340: %s MRVL88x3540 Firmware version:major:%d, minor:%d")                  \
  X(MSG_FW_CHECK, "MRVL88X3340: %s %s:Microcode download :%d")                                               \
  X(MSG_PRBS_GEN, "MRVL88X3340: %s Entered test prbs gen")                                                   \
  X(MSG_PRBS_CHECK, "MRVL88X3340: %s Entered test prbs check")                                               \
  X(MSG_PRBS_CHECK_FAILED, "MRVL88X3340: %s Port %d PRBS check Failed")                                      \
  X(MSG_PRBS_PATTERN, "MRVL88X3340: %s ***ERR:%s, pattern 0x%x is not support.")                             \
  X(MSG_PRBS_SETUP_FAILED, "MRVL88X3340: %s Port %d PRBS set-up Failed")                                     \
  X(MSG_USXGMII, "MRVL88X3340: %s set usxgmi mode %d")                                                       \
  X(MSG_SGMII_FAILED, "MRVL88X3340: %s Port %d Configuring in sgmii mode Failed")                            \
  X(MSG_USXGMII_FAILED, "MRVL88X3340: %s Port %d Configuring in usxgmii mode Failed")                        \
  X(MSG_USXGMII_DONE, "MRVL88X3340: %s Port %d Configured in usxgmii mode ")                                 \
  X(MSG_RERUN_FAILED, "MRVL88X3340: %s Rerun serdes auto init failed for port %d")                           \
  X(MSG_BOUNCE_USXGMII, "MRVL88X3340: %s Incorrect speed for usxgmii during port bounce %d")                 \
  X(MSG_BOUNCE_SGMII, "MRVL88X3340: %s Incorrect speed for sgmii during port bounce %d")
VTLOG_MESSAGES(m88x3340_feature_msgs, M88X3340_FEATURE_MSGS)

namespace m88x3340 {

namespace {

// Routes a trace through this file's message table instead of the download table, even though the
// ids share the name MSG_.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(m88x3340_feature_msgs, msg, level, args...);
}

namespace r {
// Each register is given by its MMD device number, its address within that device, and a label.
constexpr Reg kPcsControl{3, 0x0000, "T Unit PCS Control 1"};  // bit 14 loopback
constexpr Reg kAnControl{7, 0x0000, "MRVL88X3340_TUNIT_AUTONEG_CTRL_REG"};
// kEnergyDetect and kDteEnergyDetect name the same register (MMD 3, 0x8000). The cable test reads
// through one name and writes through the other.
constexpr Reg kEnergyDetect{3, 0x8000, "MRVL88X3340_TUNIT_ENERGY_DETECT_REG"};
constexpr Reg kDteEnergyDetect{3, 0x8000, "MRVL88X3340_TUNIT_DTE_ENERGY_DETECT_REG"};
constexpr Reg kMdix1G{3, 0x8182, "MRVL88X3340_TUNIT_1GIG_MDI_MDIX_REG"};
constexpr Reg kMdixMgig{1, 0xC032, "MRVL88X3340_TUNIT_MGIG_MDI_MDIX_REG"};
constexpr Reg kPrbsControl{4, 0xF030, "MRVL88X3340_H_DEV4_PRBS_CTRL_REG"};
constexpr Reg kPortControl{31, 0xF001, "MRVL88X3340_CUNIT_PORT_CTRL_REG"};
constexpr Reg kCopperLinkUp{31, 0xF045, "MRVL88X3340_CUNIT_COPPER_LINK_UP_REG"};
constexpr Reg kAnSpeedStatus{7, 0x800F, "MRVL88X3340_TUNIT_AUTONEG_SPEED_STS_REG"};
}  // namespace r

constexpr u16 kPrbsUnit = 4;
// kDteBit is bit 7 of the DTE detection register. kEnergyBits are bits 9:8 of the energy detect
// register. Both are cleared for the cable test and put back afterwards.
constexpr u16 kDteBit = 0x0080;
constexpr u16 kEnergyBits = 0x0300;
// Marks a remote pair that is not known: not linked, speed unreadable, or pairs C and D at
// 10/100M.
constexpr u32 kRemoteUnknown = EPHY_TDR_REMOTE_UNKNOWN;

// ---------------------------------------------------------------- cable test

bool low_speed(s32 code) { return code == EPHY_SPEED_10M || code == EPHY_SPEED_100M; }

// Remote pairs A to D by bits 1:0 of the MDI/MDIX register (the same at
// every speed; only the register differs).
constexpr u8 kPairs[4][4] = {{1, 0, 3, 2}, {0, 1, 3, 2}, {1, 0, 2, 3}, {0, 1, 2, 3}};

// The remote pairs of a linked port, from the crossover state at its speed.
void remote_pairs(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  s32 code = 0;
  // If the speed cannot be read, the pair map stays at the unknown values that tdr_start set.
  if (read_speed(obj, &code) != EPHY_OK) {
    t(MSG_TDR_SPEED_FAILED, kError, name(obj).text, __func__, code);
    return;
  }
  const bool up_to_1g = code == EPHY_SPEED_10M || code == EPHY_SPEED_100M || code == EPHY_SPEED_1000M;
  const bool mgig = code == EPHY_SPEED_10000M || code == EPHY_SPEED_2500M || code == EPHY_SPEED_5000M;
  if (!up_to_1g && !mgig) return;
  u16 v = 0;
  // Speeds up to 1G read the crossover state from kMdix1G, and 2.5G/5G/10G read it from kMdixMgig.
  // Any other speed code leaves the map unknown.
  if (read(obj, up_to_1g ? r::kMdix1G : r::kMdixMgig, &v) != EPHY_OK) return;
  // Only bits 1:0 choose the row. For example, v = 0x0006 gives row 2, so pairs A to D map to
  // remote 1, 0, 2, 3.
  const u8(&row)[4] = kPairs[v & 3];
  for (u32 i = 0; i < 4; ++i) c->tdr.pair[i] = row[i];
  // At 10M and 100M only pairs A and B are reported, so C and D go back to unknown.
  if (low_speed(code)) c->tdr.pair[2] = c->tdr.pair[3] = kRemoteUnknown;
}

// Puts back what the start switched off, then soft-resets (unless nothing
// was switched off). A failed access ends it after its trace.
void tdr_restore(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  const m88x3340_tdr& s = c->tdr;
  // The saved mask is used as both mask and value, so only the bits cleared by tdr_start are set
  // again. Other bits of the register stay as they are.
  if (!s.dte_was_off && modify(obj, regs::kDteDetection, s.dte_saved, s.dte_saved) != EPHY_OK) return;
  if (!s.energy_was_off && modify(obj, r::kDteEnergyDetect, s.energy_saved, s.energy_saved) != EPHY_OK)
    return;
  // The soft reset is needed only when at least one detect function was turned off. With both
  // already off, nothing changed and the reset is skipped.
  if (s.dte_was_off && s.energy_was_off) {
    t(MSG_TDR_NOOP_AFTER, kDebug, name(obj).text, c->lpn);
  } else if (dev_ephy_soft_reset(obj) == EPHY_OK) {
    t(MSG_TDR_RESTORE_DONE, kDebug, name(obj).text, c->lpn);
  } else {
    t(MSG_TDR_RESTORE_FAILED, kError, name(obj).text, c->lpn);
  }
}

dev_ephy_status tdr_start(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  // Clearing the whole record resets the cache flag, the saved masks and the read counter. Every
  // new test therefore starts with results that have to be fetched again.
  c->tdr = m88x3340_tdr{};
  for (u32& p : c->tdr.pair) p = kRemoteUnknown;
  u32 up = 0;
  // A link that cannot be read is treated as down, so the remote pairs stay unknown and the test
  // still runs.
  if (read_link(obj, &up) != EPHY_OK) {
    t(MSG_TDR_LINK_FAILED, kError, name(obj).text, __func__);
    up = 0;
  }
  if (up) remote_pairs(obj);
  s32 code = 0;
  // At 10M or 100M no diagnostics are started and the call reports success. A later result read
  // then finds no cache and asks the library for a test status.
  if (read_speed(obj, &code) == EPHY_OK && low_speed(code)) return EPHY_OK;

  m88x3340_tdr& s = c->tdr;
  u16 v = 0;
  if (read(obj, regs::kDteDetection, &v) != EPHY_OK) return EPHY_FAIL;
  // DTE detect that is already off is flagged as such, so restore leaves it alone. Otherwise only
  // bit 7 is remembered and cleared.
  if (!(v & kDteBit)) {
    s.dte_was_off = 1;
  } else {
    s.dte_saved = kDteBit;
    if (write(obj, regs::kDteDetection, static_cast<u16>(v & ~kDteBit)) != EPHY_OK) return EPHY_FAIL;
  }
  if (read(obj, r::kEnergyDetect, &v) != EPHY_OK) return EPHY_FAIL;
  if (!(v & kEnergyBits)) {
    s.energy_was_off = 1;
  } else {
    s.energy_saved = v & kEnergyBits;
    // Only the energy bits that were on are remembered, so restore sets back exactly those and not
    // both bits.
    if (write(obj, r::kDteEnergyDetect, static_cast<u16>(v & ~kEnergyBits)) != EPHY_OK) return EPHY_FAIL;
  }
  if (s.dte_was_off && s.energy_was_off) {
    t(MSG_TDR_NOOP_BEFORE, kDebug, name(obj).text, c->lpn);
  } else if (dev_ephy_soft_reset(obj) == EPHY_OK) {
    t(MSG_TDR_RESET_DONE, kDebug, name(obj).text, c->lpn);
  } else {
    t(MSG_TDR_RESET_FAILED, kError, name(obj).text, c->lpn);
  }
  // A failure here is taken to mean a test is already running (see its trace). The detect settings
  // are put back before returning.
  if (mtdRun_CableDiagnostics(&c->mtd, c->lpn, 1, 0) != MTD_OK) {
    t(MSG_TDR_RUNNING, kError, name(obj).text, __func__, c->lpn);
    tdr_restore(obj);
    return EPHY_FAIL;
  }
  t(MSG_TDR_STARTED, kDebug, name(obj).text, __func__, c->lpn);
  return EPHY_OK;
}

// The library's per-pair codes to the contract's statuses.
u32 tdr_status(u8 code) {
  // Library codes other than 1, 2, 3, 4 and 9 all become "no verdict".
  switch (code) {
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

constexpr u16 kTdrAccuracy = 10;

// Fetches the results of a finished test into the cache; 0 or 4 (restored).
dev_ephy_status tdr_fetch(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  m88x3340_tdr& s = c->tdr;
  u8 codes[4] = {};
  u16 lengths[4] = {};
  // If the results cannot be read, the detect settings are restored before the failure is
  // reported.
  if (mtdGet_CableDiagnostics_Results(&c->mtd, c->lpn, codes, lengths) != MTD_OK) {
    tdr_restore(obj);
    t(MSG_TDR_RESULTS_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  s32 code = 0;
  if (read_speed(obj, &code) != EPHY_OK) return EPHY_FAIL;
  for (u32 i = 0; i < 4; ++i) {
    // At 10M or 100M every pair is reported as "no verdict" whatever the library returned. The
    // lengths are copied either way.
    s.status[i] = low_speed(code) ? u32{EPHY_TDR_NO_VERDICT} : tdr_status(codes[i]);
    s.length[i] = lengths[i];
  }
  // From here on tdr_result answers from the cache without touching the PHY, until the next
  // tdr_start clears the record.
  s.cached = 1;
  tdr_restore(obj);
  return EPHY_OK;
}

dev_ephy_status tdr_result(dev_ephy_obj* obj, ephy_tdr_result* out) {
  m88x3340_context* c = ctx(obj);
  m88x3340_tdr& s = c->tdr;
  // The counter is never reset here, only by tdr_start. So only the first read of a test may find
  // it still running. A second read that still finds it unfinished restores the settings and
  // fails.
  ++s.read_count;
  // An early return (test still running, or a failure) leaves every pair marked "not finished"
  // with no other fields filled.
  for (ephy_tdr_pair& p : out->pair) p.status = EPHY_TDR_NOT_FINISHED;
  if (!s.cached) {
    u16 done = 0;
    if (mtdGet_CableDiagnostics_Status(&c->mtd, c->lpn, &done) != MTD_OK) {
      tdr_restore(obj);
      t(MSG_TDR_STATUS_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    if (!done) {
      if (s.read_count == 1) {
        t(MSG_TDR_ONGOING, kDebug, name(obj).text, __func__, c->lpn);
        return EPHY_OK;
      }
      tdr_restore(obj);
      t(MSG_TDR_MAXED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    if (tdr_fetch(obj) != EPHY_OK) return EPHY_FAIL;
  }
  for (u32 i = 0; i < 4; ++i) {
    out->pair[i].remote_pair = s.pair[i];
    out->pair[i].status = s.status[i];
    out->pair[i].length_unit = EPHY_TDR_LENGTH_REPORTED;
    out->pair[i].length = s.length[i];
    out->pair[i].accuracy = kTdrAccuracy;
  }
  return EPHY_OK;
}

// ---------------------------------------------------------------- PRBS

// The PRBS control value of a pattern; -1 for a pattern the PHY lacks.
int prbs_value(u32 pattern) {
  constexpr int kValues[] = {1, 2, 8, 0, -1, 5, 3, 7, 0, -1, 6, 9};
  // Patterns past the end of the table, and the entries holding -1, are refused by prbs().
  return pattern < sizeof(kValues) / sizeof(kValues[0]) ? kValues[pattern] : -1;
}

// Always 0: failures are traced and end the request.
dev_ephy_status prbs(dev_ephy_obj* obj, ephy_prbs_req* req) {
  m88x3340_context* c = ctx(obj);
  t(MSG_PRBS_GEN, kDebug, name(obj).text);
  if (req->check) {
    t(MSG_PRBS_CHECK, kDebug, name(obj).text);
    u64 tx = 0, rx = 0, errors = 0;
    // The library's counts are read from the unit given by kPrbsUnit. Only the error count decides
    // the answer: 1 means errors were seen, 0 means none or the read failed.
    const bool ok = mtdGetPRBSCounts(&c->mtd, c->lpn, kPrbsUnit, &tx, &rx, &errors) == MTD_OK;
    // A request without a result pointer is still carried out.
    if (req->result) *req->result = ok && errors != 0 ? 1 : 0;
    // A failed count read ends the request before any reconfiguration. A successful check goes on
    // to set up the pattern like any other request.
    if (!ok) {
      t(MSG_PRBS_CHECK_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_OK;
    }
  }
  const int value = prbs_value(req->pattern);
  if (value < 0) {
    t(MSG_PRBS_PATTERN, kError, name(obj).text, __func__, req->pattern);
    return EPHY_OK;
  }
  // Counter reset, no clear-on-read and wait-for-lock are set in that order. The first failure
  // stops the rest and leaves the control register untouched.
  if (mtdPRBSCounterReset(&c->mtd, c->lpn, kPrbsUnit) != MTD_OK ||
      mtdSetPRBSClearOnRead(&c->mtd, c->lpn, kPrbsUnit, 0) != MTD_OK ||
      mtdSetPRBSWaitForLock(&c->mtd, c->lpn, kPrbsUnit, 1) != MTD_OK) {
    t(MSG_PRBS_SETUP_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_OK;
  }
  u16 v = 0;
  if (read(obj, r::kPrbsControl, &v) != EPHY_OK) return EPHY_OK;
  if (!req->enable) {
    // Disabling clears only the generator and checker enables (bits 5:4). The pattern value in
    // bits 3:0 stays.
    v = static_cast<u16>(v & ~0x0030);
  } else {
    const bool generator = req->mode == 0 || req->mode == 2;
    const bool checker = req->mode == 1 || req->mode == 2;
    // Bits 3:0 take the pattern value, bit 5 the generator and bit 4 the checker. Mode 2 sets
    // both. For example, value 5 with mode 2 gives low bits 0x35.
    v = static_cast<u16>((v & ~0x003F) | value | (generator ? 0x20 : 0) | (checker ? 0x10 : 0));
  }
  write(obj, r::kPrbsControl, v);
  return EPHY_OK;
}

// ---------------------------------------------------------------- others

dev_ephy_status line_loopback(dev_ephy_obj* obj, u32 on) {
  m88x3340_context* c = ctx(obj);
  t(MSG_LINE_LOOPBACK, kDebug, name(obj).text, c->lpn, on);
  // The library call gets the speed that loopback_speed picks for this port and direction.
  const u16 speed = loopback_speed(obj, on);
  if (mtdSetTunitShallowLineLoopback(&c->mtd, c->lpn, speed, on ? 1 : 0) != MTD_OK) {
    t(MSG_LINE_LOOPBACK_FAILED, kError, name(obj).text, c->lpn);
  }
  // The 200 ms delay runs even after a failed call. The request always reports success.
  dev_msec_delay(200);
  return EPHY_OK;
}

dev_ephy_status verify_ucode(dev_ephy_obj* obj, u32* answer) {
  m88x3340_context* c = ctx(obj);
  u8 major = 0, minor = 0, inc = 0, test = 0;
  // The answer is 1 exactly when the version could be read. The version numbers are only traced.
  const bool ok = mtdGetFirmwareVersion(&c->mtd, c->lpn, &major, &minor, &inc, &test) == MTD_OK;
  if (is_mgig(c)) {
    t(MSG_FW_VERSION_3540, kDebug, name(obj).text, major, minor);
    u16 v = 0;
    const Reg& pc = r::kPortControl;
    // On multi-gig chips, port control is read with the raw MDIO accessor. It is then written
    // twice, first with bit 11 set and then with it cleared. A failed read skips both writes.
    if (m88x3340_mdio_read(&c->mtd, c->lpn, pc.mmd, pc.addr, &v) == 0) {
      dev_ephy_write_reg(obj, 1, pc.mmd, 0, pc.addr, v | 0x0800);
      dev_ephy_write_reg(obj, 1, pc.mmd, 0, pc.addr, v & ~0x0800u);
    }
  }
  t(MSG_FW_CHECK, kDebug, name(obj).text, __func__, ok ? 1 : 0);
  *answer = ok ? 1 : 0;
  return EPHY_OK;
}

dev_ephy_status show(dev_ephy_obj* obj, ephy_show_req* req) {
  // There is nowhere to print without the callback, so the request fails before any register is
  // read.
  if (!req->print) return EPHY_FAIL;
  u16 an = 0, pcs = 0;
  // Both control registers must be readable before anything is printed. The decoded bits are 12
  // (autoneg enable), 9 (autoneg restart) and 14 of PCS control (loopback).
  if (read(obj, r::kAnControl, &an) != EPHY_OK || read(obj, r::kPcsControl, &pcs) != EPHY_OK)
    return EPHY_FAIL;
  u32 duplex = 0;
  const bool duplex_ok = read_duplex(obj, &duplex) == EPHY_OK;
  req->print(req, "\n\nPhy Configuration :\n");
  req->print(req, "------------------\n");
  ephy::show_line(req, "AutoNeg         : ", (an & 0x1000) ? "Enabled" : "Disabled");
  // The duplex line is left out when the duplex cannot be read. The report goes on without it.
  if (duplex_ok) ephy::show_line(req, "Duplex          : ", duplex == EPHY_DUPLEX_FULL ? "Full" : "Half");
  ephy::show_line(req, "Loopback        : ", (pcs & 0x4000) ? "Enabled" : "Disabled");
  ephy::show_line(req, "Autoneg Restart : ", (an & 0x0200) ? "In progress" : "Complete");
  const ephy::show_callins chip{[](dev_ephy_obj* o, u32* up) { return read_link(o, up); },
                                // The autoneg line shows the enable bit of a second read.
                                [](dev_ephy_obj* o, u32* on) {
                                  u16 v = 0;
                                  if (read(o, r::kAnControl, &v) == EPHY_OK) *on = (v & 0x1000) ? 1 : 0;
                                  return dev_ephy_status{EPHY_OK};
                                },
                                [](dev_ephy_obj* o, u32* speed) {
                                  s32 code = 0;
                                  // The speed code is handed on even when the read failed,
                                  // together with the failed status.
                                  const dev_ephy_status s = read_speed(o, &code);
                                  *speed = static_cast<u32>(code);
                                  return s;
                                },
                                dev_ephy_speed_to_str};
  ephy::show_status(obj, req, chip);
  u16 mdix = 0;
  if (read(obj, r::kEnergyDetect, &mdix) != EPHY_OK) return EPHY_FAIL;
  // MDIX state comes from bit 6 of the energy detect register. A failed read fails the request
  // after the rest has been printed.
  ephy::show_line(req, "MDIX status        : ", (mdix & 0x0040) ? "ON" : "OFF");
  return EPHY_OK;
}

dev_ephy_status enable_usxgmii(dev_ephy_obj* obj, u32 mode) {
  m88x3340_context* c = ctx(obj);
  t(MSG_USXGMII, kDebug, name(obj).text, mode);
  // Loading the library context must succeed before any interface change. The mode argument is
  // only traced.
  if (load_for(obj) != EPHY_OK) return EPHY_FAIL;
  // Revision 3 of the 88X3340 is set up through the branch whose failure is traced as SGMII.
  // Multi-gig chips get the other setting plus USXGMII autonegotiation. Any other chip returns
  // success unchanged.
  if (c->pma_id2 == kId88x3340Rev3) {
    if (mtdSetMacInterfaceControl(&c->mtd, c->lpn, 4, 1, 0, 0, 3, 4, 1, 1) != MTD_OK) {
      t(MSG_SGMII_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
  } else if (is_mgig(c)) {
    if (mtdSetMacInterfaceControl(&c->mtd, c->lpn, 0, 1, 0, 0, 4, 4, 1, 1) != MTD_OK) {
      t(MSG_USXGMII_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    t(MSG_USXGMII_DONE, kDebug, name(obj).text, c->lpn);
    mtdUSXGMIIAutoNeg(&c->mtd, c->lpn, 1, 1);
  }
  return EPHY_OK;
}

dev_ephy_status port_bounce(dev_ephy_obj* obj, u32 kind) {
  m88x3340_context* c = ctx(obj);
  mtdWait(&c->mtd, 500);
  // Kind 8 writes 0x4 into the low three mode bits of port control. Every other kind writes 0x7.
  const u16 mode_bits = kind == 8 ? 0x0004 : 0x0007;
  if (modify(obj, r::kPortControl, 0x0007, mode_bits) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, r::kCopperLinkUp, 0x0010, 0x0010) != EPHY_OK) return EPHY_FAIL;
  // Bit 15 of port control is set twice with 100 ms between. The copper link-up bit 4, set just
  // before, is cleared afterwards.
  if (modify(obj, r::kPortControl, 0x8000, 0x8000) != EPHY_OK) return EPHY_FAIL;
  mtdWait(&c->mtd, 100);
  if (modify(obj, r::kPortControl, 0x8000, 0x8000) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, r::kCopperLinkUp, 0x0010, 0) != EPHY_OK) return EPHY_FAIL;
  if (mtdRerunSerdesAutoInitUseAutoMode(&c->mtd, c->lpn) != MTD_OK) {
    t(MSG_RERUN_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  u16 v = 0;
  if (read(obj, r::kAnSpeedStatus, &v) != EPHY_OK) return EPHY_FAIL;
  // The low four bits of the autoneg speed status are expected to be 7 after a kind 11 bounce and
  // 5 after a kind 8 bounce. A mismatch is only traced and the bounce still succeeds.
  if (kind == 11 && (v & 0xF) != 7) t(MSG_BOUNCE_USXGMII, kError, name(obj).text, v & 0xF);
  if (kind == 8 && (v & 0xF) != 5) t(MSG_BOUNCE_SGMII, kError, name(obj).text, v & 0xF);
  return EPHY_OK;
}

dev_ephy_status select_image(dev_ephy_obj* obj, u32 value) {
  m88x3340_context* c = ctx(obj);
  c->ucode_patch = value;
  // A nonzero value drops any cached image pointer and length. A zero value only records the flag
  // and keeps them.
  if (value) {
    c->ucode_image = nullptr;
    c->ucode_len = 0;
  }
  t(MSG_SELECT_IMAGE, kDebug, c->lpn, value, 0UL);
  return EPHY_OK;
}

u32 word(const void* data) {
  u32 v = 0;
  // Copies four bytes so that a caller's data pointer needs no particular alignment. The data must
  // therefore hold at least a 32-bit value.
  __builtin_memcpy(&v, data, sizeof v);
  return v;
}

// Feature tables: an id, whether it needs the data pointer, and its work.
using Feature = dev_ephy_status (*)(dev_ephy_obj* obj, void* data);
struct FeatureRow {
  u32 id;
  Feature run;
};

// Each getter receives a data pointer that get_feature has already checked for null. Each one
// casts it to the type its feature id implies.
constexpr FeatureRow kGetFeatures[] = {
    {getf_is_tdr_supported, [](dev_ephy_obj*, void* d) { return ephy::answer(d, u32{1}); }},
    {getf_tdr_result,
     [](dev_ephy_obj* o, void* d) { return tdr_result(o, static_cast<ephy_tdr_result*>(d)); }},
    {getf_post_config_dwld_required, [](dev_ephy_obj*, void* d) { return ephy::answer(d, u32{0}); }},
    {getf_reset_config_dwld_required, [](dev_ephy_obj*, void* d) { return ephy::answer(d, u32{0}); }},
    {getf_verify_ucode_dwld, [](dev_ephy_obj* o, void* d) { return verify_ucode(o, static_cast<u32*>(d)); }},
    {getf_is_active_monitoring_suported, [](dev_ephy_obj*, void* d) { return ephy::answer(d, u32{0}); }},
    {getf_prbs, [](dev_ephy_obj* o, void* d) { return prbs(o, static_cast<ephy_prbs_req*>(d)); }},
    {getf_show_phy, [](dev_ephy_obj* o, void* d) { return show(o, static_cast<ephy_show_req*>(d)); }},
    {getf_reserved_63,
     [](dev_ephy_obj* o, void* d) {
       // Answers 1 only for revision 3 of the 88X3340, as read from the stored PMA ID.
       return ephy::answer(d, u32{ctx(o)->pma_id2 == kId88x3340Rev3 ? 1u : 0u});
     }},
    {getf_eye_plot, [](dev_ephy_obj* o, void*) { return eye_plot(o); }},
    {getf_reserved_142,
     [](dev_ephy_obj* o, void* d) {
       // The type is seeded from the context and stored back after detection. Later chip-type
       // checks in this file use the refreshed value. The caller always gets a one-byte 0.
       u32 type = ctx(o)->phy_type;
       m88x3340_detect_phy_type(o, &type);
       ctx(o)->phy_type = type;
       t(MSG_FEATURE_TYPE, kDebug, name(o).text, type);
       return ephy::answer(d, u8{0});
     }},
};

// set_feature passes data through unchecked. Line loopback, port bounce and image selection refuse
// a null pointer with EPHY_BAD_ARG, and the USXGMII setter takes null as mode 0.
constexpr FeatureRow kSetFeatures[] = {
    {setf_tdr_test, [](dev_ephy_obj* o, void*) { return tdr_start(o); }},
    {setf_line_loopback,
     [](dev_ephy_obj* o, void* d) { return d ? line_loopback(o, word(d)) : u32{EPHY_BAD_ARG}; }},
    {setf_post_config,
     [](dev_ephy_obj* o, void*) {
       t(MSG_POST_CONF, kDebug, name(o).text);
       return dev_ephy_status{EPHY_OK};
     }},
    {setf_config_dwld_ucode, [](dev_ephy_obj* o, void*) { return load_for(o); }},
    {setf_dwld_ucode, [](dev_ephy_obj* o, void*) { return dev_ephy_dwld_uCode(o); }},
    {setf_enable_usxgmii, [](dev_ephy_obj* o, void* d) { return enable_usxgmii(o, d ? word(d) : 0); }},
    {setf_reset_active_monitoring, [](dev_ephy_obj*, void*) { return dev_ephy_status{EPHY_OK}; }},
    {setf_port_bounce,
     [](dev_ephy_obj* o, void* d) { return d ? port_bounce(o, word(d)) : u32{EPHY_BAD_ARG}; }},
    {setf_select_ucode_image,
     [](dev_ephy_obj* o, void* d) { return d ? select_image(o, word(d)) : u32{EPHY_BAD_ARG}; }},
    {setf_reserved_141, [](dev_ephy_obj*, void*) { return dev_ephy_status{EPHY_OK}; }},
};

// Rows are searched in order and the first matching id wins. An id in no row is answered with
// EPHY_NOT_SUPPORTED.
template <size_t N>
dev_ephy_status dispatch(const FeatureRow (&rows)[N], dev_ephy_obj* obj, u32 id, void* data) {
  for (const FeatureRow& row : rows) {
    if (row.id == id) return row.run(obj, data);
  }
  return EPHY_NOT_SUPPORTED;
}

}  // namespace

dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  m88x3340_context* c = ctx(obj);
  t(MSG_GET_ENTERED, kDebug, name(obj).text, c ? c->lpn : 0);
  // A null data pointer is refused before the context is checked, so it gives EPHY_BAD_ARG even
  // for an object with no context.
  if (!data) {
    t(MSG_GET_INVALID, kError);
    return EPHY_BAD_ARG;
  }
  if (!c) return EPHY_FAIL;
  return dispatch(kGetFeatures, obj, id, data);
}

dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  m88x3340_context* c = ctx(obj);
  t(MSG_SET_ENTERED, kDebug, name(obj).text, c ? c->lpn : 0, id);
  // Unlike get_feature, a null data pointer is allowed here. Only a missing context is refused
  // before dispatch.
  if (!c) return EPHY_FAIL;
  return dispatch(kSetFeatures, obj, id, data);
}

}  // namespace m88x3340

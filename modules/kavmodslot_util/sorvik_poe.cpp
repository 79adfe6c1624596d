// The PoE side of a line card's FPGA: PSE controller resets and the M3 that
// runs the PoE firmware, with its health counter and firmware upgrade.
#include "slot_common.h"
#include "sorvik.h"
#include "ztime.h"

namespace kavmodslot {
namespace {

// The message table for this file. TRACE passes the table name poe_msgs and one of these ids to
// KAVMOD_TRACE.
#define POE_MSGS(X)                                                                   \
  X(MSG_PSE_READ, "Read pse reset reg: 0x%x")                                         \
  X(MSG_PSE_WRITE, "Write pse reset reg: 0x%x")                                       \
  X(MSG_M3_READ, "Read M3 recover reg: 0x%x")                                         \
  X(MSG_M3_WRITE, "Write M3 recover reg: 0x%x")                                       \
  X(MSG_UPG_READ, "Read M3 upgrade reg: 0x%x")                                        \
  X(MSG_UPG_WRITE, "Write M3 upgrade reg: 0x%x")                                      \
  X(MSG_HOTSWAP, "Sorvik PSE hotswap enable")                                         \
  X(MSG_TOGGLE, "Sorvik PSE toggle")                                                  \
  X(MSG_WAITED_MSEC, "Waited for a msec")                                             \
  X(MSG_WAITED_SEC, "Waited for a sec")                                               \
  X(MSG_M3_RESET, "Reset Sorvik M3 %s")                                               \
  X(MSG_RESET_REASON, "Read Sorvik reset reason reg: 0x%x")                           \
  X(MSG_BOARD_TYPE, "Read Sorvik board type reg: 0x%x")                               \
  X(MSG_M3_RECOVERY, "Read Sorvik m3 recovery reg: 0x%x")                             \
  X(MSG_HEALTH, "Read fenwirk health counter reg: 0x%x")                              \
  X(MSG_HEALTH_MOVED, "M3 fenwirk heath count incremented!!!")                        \
  X(MSG_RETRY, "Retry count %d")                                                      \
  X(MSG_GOLDEN, "Upgrade to golden image")                                            \
  X(MSG_CHECK, "Check if m3 Upgrade is successful")                                   \
  X(MSG_IMG_OK, "Img upgrade success!!!")                                             \
  X(MSG_IMG_FAILED, "Img upgrade failed")                                             \
  X(MSG_RETRY_GOLDEN, "Regular Image upgrade was a failure, retry with golden image") \
  X(MSG_WAIT_I2C, "Waiting for I2C dev to be free %d")                                \
  X(MSG_WAIT_MDIO, "Waiting for MDIO dev to be free %d")                              \
  X(MSG_WAIT_JTAG, "Waiting for JTAG dev to be free %d")                              \
  X(MSG_WAIT_SPI, "Waiting for SPI dev to be free %d")                                \
  X(MSG_ALL_FREE, "All dev are free %d")                                              \
  X(MSG_WAIT_60, "Wait for 60seconds for POE M3 image upgrade to complete")           \
  X(MSG_UPGRADE_OK, "Image upgrade was a success!!!")                                 \
  X(MSG_UPGRADE_FAILED, "Image upgrade was a failure, retry %d")                      \
  X(MSG_READY_AFTER, "System is ready after m3 Image upgrade")                        \
  X(MSG_NOT_READY_AFTER, "System NOT ready after m3 Image upgrade")                   \
  X(MSG_SOC_OFF, "Sorvik Soc ready enable is not set")                                \
  X(MSG_SOC_ON, "Sorvik Soc ready enable is set")                                     \
  X(MSG_SPOE_HOTSWAP, "SPoE: Enabled Hotswap for non SPoE LC")                        \
  X(MSG_BOARD, "Read  LC sorvik board reg: 0x%x")                                     \
  X(MSG_POE_READY, "POE ready received")                                              \
  X(MSG_READY_FOR_POE, "System is ready for POE")                                     \
  X(MSG_NOT_READY_FOR_POE, "System is not ready for POE")

VTLOG_MESSAGES(poe_msgs, POE_MSGS)

#define TRACE(level, id, ...) KAVMOD_TRACE(poe_msgs, level, id, ##__VA_ARGS__)

using namespace sorvik;

// Hotswap enable writes kPseHotswap as the whole register value. The toggle sets and then clears
// only kPseInReset.
constexpr u32 kPseHotswap = 0x10;
constexpr u32 kPseInReset = 1u << 0;
// Bits in kM3UpgradeReg: start, golden selection, and the success flag that check_upgrade_success
// reads.
constexpr u32 kUpgradeStart = 1u << 0;
constexpr u32 kUpgradeGolden = 1u << 1;
constexpr u32 kUpgradeSucceeded = 1u << 2;
// The health counter gets 200 polls 100 ms apart, about 20 s, to move.
constexpr u32 kHealthPolls = 200;
constexpr u32 kHealthPollMs = 100;
constexpr u32 kIdlePolls = 100;
// Every upgrade attempt waits 60 s before its result is checked.
constexpr u32 kUpgradeWaitMs = 60000;
constexpr u32 kRegularAttempts = 3;
// PoE ready is polled 100 times 100 ms apart, about 10 s. Init continues even if it never arrives.
constexpr u32 kPoeReadyPolls = 100;

// One read-change-write of a register with its two notice traces.
void change(u32 reg, u32 clear, u32 set, unsigned read_msg, unsigned write_msg) {
  TRACE(VTLOG_NOTICE, read_msg, rd(reg));
  TRACE(VTLOG_NOTICE, write_msg, modify(reg, clear, set));
}

void upgrade_reg(u32 clear, u32 set) { change(kM3UpgradeReg, clear, set, MSG_UPG_READ, MSG_UPG_WRITE); }

// Sets only the golden bit, leaving the other upgrade bits as they are.
void select_golden() {
  TRACE(VTLOG_NOTICE, MSG_GOLDEN);
  upgrade_reg(0, kUpgradeGolden);
}

// The FPGA masters that must be idle before an upgrade, in polling order.
struct Master {
  u32 reg;
  unsigned waiting_msg;
};
// When several masters are busy, only the first in this order is traced for that poll.
constexpr Master kMasters[] = {{kI2cMasterReg, MSG_WAIT_I2C},
                               {kMdioMasterReg, MSG_WAIT_MDIO},
                               {kJtagMasterReg, MSG_WAIT_JTAG},
                               {kSpiOperReg, MSG_WAIT_SPI}};

// A master still busy after the last poll does not stop the upgrade.
void wait_masters_idle() {
  // Each poll sleeps 1 ms before reading, so even idle masters cost 1 ms. The count traced is the
  // number of polls made: 1 when all are idle at once, 100 when one stays busy.
  u32 poll = 0;
  while (poll < kIdlePolls) {
    zt_msleep(1);
    ++poll;
    const Master* busy = nullptr;
    for (const Master& m : kMasters) {
      if (rd(m.reg) & kMasterBusy) {
        busy = &m;
        break;
      }
    }
    if (!busy) break;
    TRACE(VTLOG_NOTICE, busy->waiting_msg, poll);
  }
  TRACE(VTLOG_NOTICE, MSG_ALL_FREE, poll);
}

}  // namespace
}  // namespace kavmodslot

using namespace kavmodslot;
using namespace kavmodslot::sorvik;

extern "C" {

// Attempts made by kavmod_sorvik_m3_upgrade_image over the life of the process.
u32 sorvik_m3_img_upgrade_retry = 0;

// Replaces the whole reset register with 0x10 and waits 3 s. The traced write value is the
// constant, not a readback.
void kavmod_sorvik_pse_hotswap_enable(void) {
  TRACE(VTLOG_NOTICE, MSG_HOTSWAP);
  TRACE(VTLOG_NOTICE, MSG_PSE_READ, rd(kPseResetReg));
  wr(kPseResetReg, kPseHotswap);
  TRACE(VTLOG_NOTICE, MSG_PSE_WRITE, kPseHotswap);
  zt_msleep(3000);
}

// Holds the PSE in reset for 1 ms, releases it, then waits 1 s.
void kavmod_sorvik_pse_toggle(void) {
  TRACE(VTLOG_NOTICE, MSG_TOGGLE);
  change(kPseResetReg, 0, kPseInReset, MSG_PSE_READ, MSG_PSE_WRITE);
  zt_msleep(1);
  TRACE(VTLOG_NOTICE, MSG_WAITED_MSEC);
  change(kPseResetReg, kPseInReset, 0, MSG_PSE_READ, MSG_PSE_WRITE);
  zt_msleep(1000);
  TRACE(VTLOG_NOTICE, MSG_WAITED_SEC);
}

// A nonzero poe_firmware sets kM3ResetToPoeFirmware and zero sets kM3ResetToOtherImage. No bits
// are cleared, and the function waits 1 s afterward.
void kavmod_sorvik_m3_reset(u32 poe_firmware) {
  TRACE(VTLOG_NOTICE, MSG_M3_RESET, poe_firmware ? "Fenwirk" : "");
  change(kM3RecoverReg, 0, poe_firmware ? kM3ResetToPoeFirmware : kM3ResetToOtherImage, MSG_M3_READ,
         MSG_M3_WRITE);
  zt_msleep(1000);
}

// Returns 1 as soon as the counter differs from its first sample, in either direction, and 0 after
// about 20 s with no change. Each poll also traces reset reason, board and recovery registers at
// debug level.
u32 kavmod_sorvik_m3_fenwirk_running(void) {
  u32 first = rd(kHealthCounterReg);
  for (u32 retry = 1; retry <= kHealthPolls; ++retry) {
    zt_msleep(kHealthPollMs);
    TRACE(VTLOG_DEBUG, MSG_RESET_REASON, rd(kResetReasonReg));
    TRACE(VTLOG_DEBUG, MSG_BOARD_TYPE, rd(kBoardReg));
    TRACE(VTLOG_DEBUG, MSG_M3_RECOVERY, rd(kM3RecoverReg));
    u32 now = rd(kHealthCounterReg);
    TRACE(VTLOG_DEBUG, MSG_HEALTH, now);
    if (now != first) {
      TRACE(VTLOG_NOTICE, MSG_HEALTH_MOVED);
      return 1;
    }
    TRACE(VTLOG_DEBUG, MSG_RETRY, retry);
  }
  return 0;
}

// The success flag is cleared after start, so a later check can only see a flag set after this
// start.
void kavmod_sorvik_m3_upgrade_start(void) {
  upgrade_reg(0, kUpgradeStart);
  zt_msleep(1);
  upgrade_reg(kUpgradeSucceeded, 0);
}

void kavmod_sorvik_m3_upgrade_to_golden_img(void) { select_golden(); }

u32 kavmod_sorvik_m3_check_upgrade_success(void) {
  TRACE(VTLOG_NOTICE, MSG_CHECK);
  bool ok = rd(kM3UpgradeReg) & kUpgradeSucceeded;
  TRACE(ok ? VTLOG_NOTICE : VTLOG_ERROR, ok ? MSG_IMG_OK : MSG_IMG_FAILED);
  return ok;
}

// Toggles the PSE, resets the M3 into PoE firmware and waits a further 1 s. It then returns the
// health check's answer, about 3 s plus up to 20 s in all.
u32 kavmod_sorvik_pse_upgrade_image(void) {
  kavmod_sorvik_pse_toggle();
  kavmod_sorvik_m3_reset(1);
  zt_msleep(1000);
  return kavmod_sorvik_m3_fenwirk_running();
}

// Returns 1 on an attempt that reports success with the SoC ready, and 0 once the process-wide
// counter passes 3. The counter is never reset here. On a fresh counter with golden 0, attempts 1
// to 3 use the regular image and attempt 4 uses golden, then the call returns 0. A later call
// makes one attempt and returns 0 if that fails.
u32 kavmod_sorvik_m3_upgrade_image(u32 golden) {
  bool use_golden = golden != 0;
  for (;;) {
    if (use_golden) {
      TRACE(VTLOG_NOTICE, MSG_RETRY_GOLDEN);
      select_golden();
    }
    wait_masters_idle();
    kavmod_sorvik_m3_upgrade_start();
    kavmod_sorvik_m3_reset(0);
    ++sorvik_m3_img_upgrade_retry;
    TRACE(VTLOG_NOTICE, MSG_WAIT_60);
    zt_msleep(kUpgradeWaitMs);
    bool ok = kavmod_sorvik_m3_check_upgrade_success();
    if (ok)
      TRACE(VTLOG_NOTICE, MSG_UPGRADE_OK);
    else
      TRACE(VTLOG_ERROR, MSG_UPGRADE_FAILED, sorvik_m3_img_upgrade_retry);
    // Success needs both the upgrade flag and SoC ready in kBoardReg.
    bool ready = rd(kBoardReg) & kSocReady;
    TRACE(ready ? VTLOG_NOTICE : VTLOG_ERROR, ready ? MSG_READY_AFTER : MSG_NOT_READY_AFTER);
    if (ok && ready) return 1;
    if (sorvik_m3_img_upgrade_retry > kRegularAttempts) return 0;
    // Only the attempt after the third takes the golden image.
    use_golden = sorvik_m3_img_upgrade_retry == kRegularAttempts;
  }
}

// Does nothing but trace if the SoC is not ready. Slots for which kavmodslot_get_lc_spoe_status
// returns 0 get hotswap enable, a 3 s wait. The function then waits up to about 10 s for PoE ready
// and up to 20 s for the health counter. Its result is only traced.
void kavmod_sorvik_poe_init(u32 slot) {
  if (!(rd(kBoardReg) & kSocReady)) {
    TRACE(VTLOG_ERROR, MSG_SOC_OFF);
    return;
  }
  TRACE(VTLOG_NOTICE, MSG_SOC_ON);
  if (!kavmodslot_get_lc_spoe_status(slot)) {
    TRACE(VTLOG_NOTICE, MSG_SPOE_HOTSWAP);
    kavmod_sorvik_pse_hotswap_enable();
  }
  for (u32 i = 0; i < kPoeReadyPolls; ++i) {
    u32 board = rd(kBoardReg);
    TRACE(VTLOG_DEBUG, MSG_BOARD, board);
    if (board & kPoeReady) {
      TRACE(VTLOG_NOTICE, MSG_POE_READY);
      break;
    }
    zt_msleep(100);
  }
  bool running = kavmod_sorvik_m3_fenwirk_running();
  TRACE(running ? VTLOG_NOTICE : VTLOG_ERROR, running ? MSG_READY_FOR_POE : MSG_NOT_READY_FOR_POE);
}

}  // extern "C"

// Initialisation and the microcode download: init, soft reset, download
// preparation with the bus broadcast bit, the microcode stream into the
// message-in register, start, verification, check and post configuration.
#include "bcm84324.h"
#include "bcm84324_ucode_v28.h"

// Message ids and formats for this file; the MGT, checksum, signature and board id formats print
// the value read in hex after the chip name.
#define BCM84324_DOWNLOAD_MSGS(X)                                                               \
  X(MSG_SILENT_ROLL, "%s: silent roll checkpoint")                                              \
  X(MSG_RESET_FAILED, "%s: Failed to PHY reset")                                                \
  X(MSG_RESET_NO_CONTEXT, "Soft Reset: context is NULL")                                        \
  X(MSG_RESET_ENTERED, "%s: Entered soft reset")                                                \
  X(MSG_EXITED, "%s: Exited")                                                                   \
  X(MSG_CONFIG_ENTERED, "%s: lpn %d Entered config dwld ucode")                                 \
  X(MSG_CONFIG_SQUELCHED, "%s: config dwld ucode port %d  done manual tx squelch on all lanes") \
  X(MSG_READ_OP_ERROR, "%s: Read Op Error")                                                     \
  X(MSG_WRITE_OP_ERROR, "%s: Write Op Error")                                                   \
  X(MSG_CONFIG_READ_FAILED, "%s: ConfigDwldUCode Read Op Failed")                               \
  X(MSG_CONFIG_WRITE_FAILED, "%s: ConfigDwldUCode Write Op Failed")                             \
  X(MSG_CONFIG_SUCCESS, "Config dwld uCode SUCCESS")                                            \
  X(MSG_DOWNLOADED, "%s:Microcode download :%d")                                                \
  X(MSG_VERIFY_ERROR, "%s:uCode download verification error")                                   \
  X(MSG_VERIFY_NO_CONTEXT, "Verify uCode dwld: context is NULL")                                \
  X(MSG_MGT_FAILED, "%s:uCode load failed MGT micro exp:0x4321 read:0x%4x")                     \
  X(MSG_MGT_PASSED, "%s:Success:uCode load passed MGT micro exp:0x4321 read:0x%4x")             \
  X(MSG_CHECKSUM, "%s:checksum for MGT micro should be 0x0300 read:0x%4x")                      \
  X(MSG_SIGNATURE_FAILED, "%s:uCode load failed exp:0x4321 read:0x%4x")                         \
  X(MSG_VERSION, "%s:uCode version is %d")                                                      \
  X(MSG_VERIFY_SUCCESS, "Verify uCode dwld SUCCESS")                                            \
  X(MSG_LOWER_ID, "%s:Lower Board ID 0x328F read:0x%4x")                                        \
  X(MSG_UPPER_ID, "%s:Upper Board ID 0x0082 read:0x%4x")                                        \
  X(MSG_POST_CONFIG_ENTERED, "%s:Entered set post config")                                      \
  X(MSG_BCAST_FAILED, "%s:Error Unable to set Broadcast mode")                                  \
  X(MSG_POST_CONFIG_REQUIRED, "%s:Post Config Required:%d")                                     \
  X(MSG_RESET_CONFIG_REQUIRED, "%s:Reset Config Required:%d")
VTLOG_MESSAGES(bcm84324_download_msgs, BCM84324_DOWNLOAD_MSGS)

namespace bcm84324 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_download_msgs, msg, level, args...);
}

// kGenControl and kMicroReset are the same register, 1.CA10, as are kPhyResetRead and
// kPhyResetWrite for 1.0000; only the labels in the traces differ.
constexpr Reg kGenControl{1, 0xCA10, "0xCA10"};
constexpr Reg kMicroReset{1, 0xCA10, "8051 reset 0xCA10"};
constexpr Reg kPhyResetRead{1, 0x0000, "Phy reset 0x000"};
constexpr Reg kPhyResetWrite{1, 0x0000, "Phy reset 0x0000"};
constexpr Reg kSpiControl{1, 0xC848, "0xC848"};
constexpr Reg kMiscControl{1, 0xCA85, "0xCA85"};
constexpr Reg kMsgIn{1, 0xCA12, "MSG_IN_REG"};
constexpr Reg kMsgOut{1, 0xCA13, "MSG_OUT_REG"};
constexpr Reg kUcodeVerify{1, 0xCA1C, "BCM84324_UCODE_VERIFY_REG"};
constexpr Reg kUcodeVersion{1, 0xC1F0, "0xC1F0"};
constexpr Reg kLowerBoardId{1, 0xC802, "0xC802"};
constexpr Reg kMgtMsg{1, 0xFFD1, "BCM84324_MGT_MSG_REG"};
// A bare address rather than a Reg, because it is used only with the bus-wide helpers.
constexpr u16 kBroadcastReg = 0xC8FE;

// Bit 15 of 1.0000, set by both soft_reset and config_dwld_ucode.
constexpr u16 kPmaReset = 0x8000;
// Bit 2 of 1.CA10. config_dwld_ucode sets it and clears it again before returning, and soft_reset
// clears it.
constexpr u16 kMicroHeld = 0x0004;
// The first word written to MSG_IN; the word count and then the image follow it.
constexpr u16 kDownloadCommand = 0x8000;
// Bit 12 of 1.FFD1, which start_ucode clears after the stream.
constexpr u16 kMgtHold = 0x1000;
// greeted expects this as the first word read from MSG_OUT, and kChecksumOk as the second.
constexpr u16 kHello = 0x4321;
constexpr u16 kChecksumOk = 0x0300;
// The value 1.CA1C must hold for signature_ok to pass.
constexpr u16 kSignatureOk = 0x600D;
// The image is sent as words from byte offset 0 while the offset is below
// 0xEFFF: 30,720 words, announced to the chip by their count.
constexpr u32 kImageBytes = 61440;
// Each word carries two image bytes, so the count sent to the chip is 61440 / 2.
constexpr u16 kImageWords = kImageBytes / 2;
static_assert(kImageWords == 0x7800);

// The broadcast bit on every PHY of the bus, with the step's failure traces.
dev_ephy_status broadcast_on(dev_ephy_obj* obj, unsigned read_failed, unsigned write_failed) {
  // A read failure traces read_failed, and any other non-ok result traces write_failed. The two
  // callers pass different ids, so the log shows which step failed.
  switch (ephy::set_bits_on_bus(obj, kBroadcastReg, 0x0001)) {
    case ephy::bus_result::ok:
      return EPHY_OK;
    case ephy::bus_result::read_failed:
      note(read_failed, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
    default:
      note(write_failed, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
  }
}

// Shared failure exit of the start and verification steps: one trace, then EPHY_FAIL.
dev_ephy_status verification_failed() {
  note(MSG_VERIFY_ERROR, VTLOG_ERROR, kChip);
  return EPHY_FAIL;
}

// The microcontroller's two answers in 1.CA13: 0x4321, then the checksum 0x0300.
bool greeted(dev_ephy_obj* obj, bool check) {
  u16 v = 0;
  if (read(obj, kMsgOut, &v) != EPHY_OK) return false;
  // A failed read returns false without a trace. When check is set, a wrong first word is followed
  // by a 100 delay, and a good one is traced at notice level.
  if (v != kHello) {
    note(MSG_MGT_FAILED, VTLOG_ERROR, kChip, v);
    if (check) dev_delay(100);
    return false;
  }
  if (check) note(MSG_MGT_PASSED, VTLOG_NOTICE, kChip, v);
  // The checksum is a second read of the same MSG_OUT register.
  if (read(obj, kMsgOut, &v) != EPHY_OK) return false;
  if (v != kChecksumOk) {
    note(MSG_CHECKSUM, VTLOG_ERROR, kChip, v);
    return false;
  }
  return true;
}

// Returns false for a failed read without a trace, and for any value other than kSignatureOk with
// a trace.
bool signature_ok(dev_ephy_obj* obj) {
  u16 v = 0;
  if (read(obj, kUcodeVerify, &v) != EPHY_OK) return false;
  if (v == kSignatureOk) return true;
  note(MSG_SIGNATURE_FAILED, VTLOG_ERROR, kChip, v);
  return false;
}

// Shared success tail: traces 1 and stores 1 in *answer when answer is not null.
dev_ephy_status downloaded(u32* answer) {
  note(MSG_DOWNLOADED, VTLOG_DEBUG, kChip, 1);
  if (answer) *answer = 1;
  return EPHY_OK;
}

}  // namespace

dev_ephy_status soft_reset(dev_ephy_obj* obj) {
  // Tested before has_records, so a warm start returns EPHY_OK without any trace; a null obj goes
  // on to the has_records check and its NULL context trace.
  if (obj && obj->warm_init_done) return EPHY_OK;
  if (!has_records(obj)) {
    note(MSG_RESET_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  note(MSG_RESET_ENTERED, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK || set_bits(obj, regs::kPmaControl, kPmaReset) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(500000);
  if (clear_bits(obj, kGenControl, kMicroHeld) != EPHY_OK ||
      write(obj, regs::kPcsDigital, 0x0180) != EPHY_OK) {
    return EPHY_FAIL;
  }
  note(MSG_EXITED, VTLOG_DEBUG, kChip);
  usleep_us(2000);
  return EPHY_OK;
}

dev_ephy_status config_dwld_ucode(dev_ephy_obj* obj) {
  // Used only in the traces; it is 0 when ctx yields nothing.
  const u32 lpn = ctx(obj) ? ctx(obj)->lpn : 0;
  note(MSG_CONFIG_ENTERED, VTLOG_NOTICE, kChip, lpn);
  // Transmitters squelched on all lanes while the microcode is replaced.
  u16 tx = 0;
  u16 lanes = 0;
  // Example: lanes 0x0080 is written back as 0x000F (bits 3:0 set, bit 7 cleared), and bit 8 is
  // added to the TX_ANA_CTRL2 value read just before.
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, regs::kTxAnaCtrl2, &tx) != EPHY_OK ||
      read(obj, regs::kLaneConfig, &lanes) != EPHY_OK ||
      write(obj, regs::kLaneConfig, static_cast<u16>((lanes | 0x000F) & ~0x0080)) != EPHY_OK ||
      write(obj, regs::kTxAnaCtrl2, static_cast<u16>(tx | 0x0100)) != EPHY_OK) {
    return EPHY_FAIL;
  }
  note(MSG_CONFIG_SQUELCHED, VTLOG_NOTICE, kChip, lpn);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  // The broadcast bit is set here, before bit 2 of 1.CA10 is set, and again after the 1.0000
  // write, each time with its own pair of trace ids.
  if (broadcast_on(obj, MSG_READ_OP_ERROR, MSG_WRITE_OP_ERROR) != EPHY_OK) return EPHY_FAIL;
  u16 control = 0;
  // Sets bit 2 of 1.CA10, then sets bit 15 of 1.0000 by reading it and writing back the value with
  // kPmaReset added.
  if (set_bits(obj, kMicroReset, kMicroHeld) != EPHY_OK || read(obj, kPhyResetRead, &control) != EPHY_OK ||
      write(obj, kPhyResetWrite, static_cast<u16>(control | kPmaReset)) != EPHY_OK ||
      select_side(obj, kLineSide) != EPHY_OK) {
    return EPHY_FAIL;
  }
  if (broadcast_on(obj, MSG_CONFIG_READ_FAILED, MSG_CONFIG_WRITE_FAILED) != EPHY_OK) return EPHY_FAIL;
  // Bits 15:12 of 1.C848 become 0x4, bit 3 of 1.CA85 is set, and bit 2 of 1.CA10 is cleared. The
  // broadcast bit stays set until set_post_config writes 0xC8FE.
  if (modify(obj, kSpiControl, 0xF000, 0x4000) != EPHY_OK || set_bits(obj, kMiscControl, 0x0008) != EPHY_OK ||
      clear_bits(obj, kGenControl, kMicroHeld) != EPHY_OK) {
    return EPHY_FAIL;
  }
  note(MSG_CONFIG_SUCCESS, VTLOG_NOTICE);
  return EPHY_OK;
}

// The writes to MSG_IN come in this order: kDownloadCommand, then kImageWords (0x7800), then
// 30,720 image words, with a pause of 10 before each word.
dev_ephy_status dwld_ucode(dev_ephy_obj* obj) {
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, kMsgIn, kDownloadCommand) != EPHY_OK)
    return EPHY_FAIL;
  usleep_us(10);
  if (write(obj, kMsgIn, kImageWords) != EPHY_OK) return EPHY_FAIL;
  usleep_us(10);
  // A failed word stops the stream: what was sent stays in the chip.
  const unsigned char* image = _binary_bcm84324_ucode_v28_start;
  for (u32 offset = 0; offset < kImageBytes; offset += 2) {
    usleep_us(10);
    // Words are sent high byte first: bytes 0x12 then 0x34 are written as 0x1234.
    if (write(obj, kMsgIn, static_cast<u16>((image[offset] << 8) | image[offset + 1])) != EPHY_OK)
      return EPHY_FAIL;
  }
  usleep_us(20);
  return EPHY_OK;
}

dev_ephy_status start_ucode(dev_ephy_obj* obj, u32* answer) {
  // Clears bit 12 of 1.FFD1 on the line side. Any failure is traced as a verification error, and
  // success stores 1 in *answer.
  if (select_side(obj, kLineSide) != EPHY_OK || clear_bits(obj, kMgtMsg, kMgtHold) != EPHY_OK) {
    return verification_failed();
  }
  dev_delay(1000);
  return downloaded(answer);
}

dev_ephy_status verify_ucode(dev_ephy_obj* obj, u32* answer) {
  if (!has_records(obj)) {
    note(MSG_VERIFY_NO_CONTEXT, VTLOG_ERROR);
    return verification_failed();
  }
  // Runs greeted without the pass trace or the delay, pauses 400000, then checks the signature in
  // 1.CA1C and traces the version read from 1.C1F0. Every failure ends in the same verification
  // error.
  if (select_side(obj, kLineSide) != EPHY_OK || !greeted(obj, false)) return verification_failed();
  usleep_us(400000);
  if (!signature_ok(obj)) return verification_failed();
  u16 version = 0;
  if (read(obj, kUcodeVersion, &version) != EPHY_OK) return verification_failed();
  note(MSG_VERSION, VTLOG_NOTICE, kChip, version);
  note(MSG_VERIFY_SUCCESS, VTLOG_NOTICE);
  return downloaded(answer);
}

dev_ephy_status check_ucode(dev_ephy_obj* obj, u32* answer) {
  // Unlike verify_ucode, this uses greeted's pass trace and delay, skips the pause, and traces two
  // board id words instead of the version.
  if (select_side(obj, kLineSide) != EPHY_OK || !greeted(obj, true)) return verification_failed();
  // The board id words are only reported.
  u16 v = 0;
  if (read(obj, kLowerBoardId, &v) != EPHY_OK) return verification_failed();
  note(MSG_LOWER_ID, VTLOG_NOTICE, kChip, v);
  // The upper id is a third read of MSG_OUT, made after the greeting pair.
  if (read(obj, kMsgOut, &v) != EPHY_OK) return verification_failed();
  note(MSG_UPPER_ID, VTLOG_NOTICE, kChip, v);
  if (!signature_ok(obj)) return verification_failed();
  return downloaded(answer);
}

// Writes the whole 0xC8FE register on every PHY of the bus: 1 for a nonzero flag and 0 otherwise.
// Only on success does it then call dev_ephy_set_10g_mode with 0 for this PHY.
dev_ephy_status set_post_config(dev_ephy_obj* obj, u32 flag) {
  note(MSG_POST_CONFIG_ENTERED, VTLOG_DEBUG, kChip);
  bool ok = select_side(obj, kLineSide) == EPHY_OK;
  if (ok && ephy::write_on_bus(obj, kBroadcastReg, flag != 0 ? 1 : 0) != ephy::bus_result::ok) {
    note(MSG_WRITE_OP_ERROR, VTLOG_ERROR, kChip);
    ok = false;
  }
  // A failed side select traces only the broadcast error, while a failed bus write traces both
  // errors.
  if (!ok) {
    note(MSG_BCAST_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  dev_ephy_set_10g_mode(obj, 0);
  return EPHY_OK;
}

// Always stores 0 when answer is not null and returns EPHY_OK.
dev_ephy_status post_config_required(u32* answer) {
  note(MSG_POST_CONFIG_REQUIRED, VTLOG_DEBUG, kChip, 0);
  if (answer) *answer = 0;
  return EPHY_OK;
}

// Always stores 1 when answer is not null and returns EPHY_OK.
dev_ephy_status reset_config_required(u32* answer) {
  note(MSG_RESET_CONFIG_REQUIRED, VTLOG_DEBUG, kChip, 1);
  if (answer) *answer = 1;
  return EPHY_OK;
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

// Returns soft_reset's own status when it fails. A warm start passes soft_reset untouched and
// still runs every write below.
dev_ephy_status dev_ephy_init(dev_ephy_obj* obj) {
  note(MSG_SILENT_ROLL, VTLOG_DEBUG, kChip);
  dev_ephy_status status = soft_reset(obj);
  if (status != EPHY_OK) {
    note(MSG_RESET_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  // Step by step: main-tap bits 7-9, then the squelch bit 10 of 1.C066 cleared
  // on the line side and on the system side.
  if (write(obj, regs::kGpioControl, 0x0003) != EPHY_OK || write(obj, regs::kPcsDigital, 0x0180) != EPHY_OK ||
      select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kLaneConfig, 0x000F) != EPHY_OK ||
      clear_bits(obj, regs::kTxAnaCtrl2, 0x0380) != EPHY_OK || select_side(obj, kSystemSide) != EPHY_OK ||
      clear_bits(obj, regs::kTxAnaCtrl2, 0x0380) != EPHY_OK || select_side(obj, kLineSide) != EPHY_OK ||
      clear_bits(obj, regs::kTxAnaCtrl2, 0x0400) != EPHY_OK || select_side(obj, kSystemSide) != EPHY_OK ||
      clear_bits(obj, regs::kTxAnaCtrl2, 0x0400) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_ephy_apply_tx_emphasis(obj);
  // GP_REG0 on the line side gets 0xFF00, and bits 2:0 of the RX alarm register are cleared on
  // both sides, ending with the system side selected.
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kGpReg0, 0xFF00) != EPHY_OK ||
      clear_bits(obj, regs::kRxAlarm, 0x0007) != EPHY_OK || select_side(obj, kSystemSide) != EPHY_OK ||
      clear_bits(obj, regs::kRxAlarm, 0x0007) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // The side select stays on the system side.
  return write(obj, regs::kGenPurpose1, 0x8A82);
}

}  // extern "C"

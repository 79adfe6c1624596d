// The module's two-wire memory through the PHY's own two-wire master: set-up,
// master reset, and the i2c_read and i2c_write callins.
#include "bcm82758.h"

// Each X(id, format) pair becomes a message id and its printf-style format, collected by
// VTLOG_MESSAGES below; the arguments passed through note must match the format's conversions,
// e.g. MSG_DATA takes the chip name, the byte index and the byte.
#define BCM82758_TWO_WIRE_MSGS(X)                                                    \
  X(MSG_ENTERED, "%s:Entered")                                                       \
  X(MSG_WRAPPER_ENTERED, "i2cwrapper BCM82758:%s:Entered")                           \
  X(MSG_CONFIG_FAILED, "%s:Error: I2C Config Failed")                                \
  X(MSG_FLASHING_FAILED, "%s: 2-Wire flashing failed.")                              \
  X(MSG_NOT_IDLE, "%s: 2-Wire Bus Not IDLE. Retry")                                  \
  X(MSG_RESET_POLL, "In %s:, For count: %d regData(0x8000): %x")                     \
  X(MSG_RESET_TIMEOUT, "In %s:, first timedout, returing failed data %x regData %x") \
  X(MSG_DATA, "%s:I2C Data[%02d]:0x%2X")
VTLOG_MESSAGES(bcm82758_two_wire_msgs, BCM82758_TWO_WIRE_MSGS)

namespace bcm82758 {

namespace {

// Fixes the table to this file's messages, so each call site passes only the id, the level and the
// format's arguments.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82758_two_wire_msgs, msg, level, args...);
}

using ephy::two_wire::kBusy;
using ephy::two_wire::kControl;
using ephy::two_wire::kDataWindow;
using ephy::two_wire::kInterAddr;
using ephy::two_wire::kNvmAddr;
using ephy::two_wire::kSlaveAddr;
using ephy::two_wire::kTxSize;
// Bit 0x0400 of 1.8207 is the master reset that dev_ephy_i2c_controller_reset sets and clears
// again, keeping the register's other bits.
constexpr Reg kMasterReset{1, 0x8207, "0x8207"};
// Control-register bits: kEnabled is set by dev_ephy_i2c_config when it reads clear, kAbort is
// added to a busy control word to stop the running transfer, and kBit12 is cleared before each new
// set-up.
constexpr u16 kEnabled = 0x8000;
constexpr u16 kAbort = 0x4000;
constexpr u16 kBit12 = 0x1000;
// kToModule marks the direction: within the kToModule|kStart field i2c_read asks for kStart alone
// and i2c_write for both bits.
constexpr u16 kToModule = 0x0020;
constexpr u16 kStart = 0x0002;

// Maps byte index i of a transfer to its data register; each byte travels in the low eight bits of
// its own register.
constexpr Reg data_reg(u32 i) { return ephy::two_wire::data(i); }

// Idle: the busy bits read clear; Busy: every try still read busy; Failed: a register read failed,
// which ends the poll at once.
enum class Poll { Idle, Busy, Failed };

// Up to `tries` reads of 1.8000 until the busy bits are clear; wait_us
// before each read (pre) or after each busy read (post).
Poll poll_idle(dev_ephy_obj* obj, u32 tries, u32 wait_us, bool wait_first, u16* last) {
  // Worst cases: finish polls 500 times, 5 ms apart for reads and 1 ms for writes, about 2.5 s or
  // 0.5 s; the abort in dev_ephy_i2c_config polls 1000 times with 5 ms before each read, about 5
  // s.
  for (u32 i = 0; i < tries; ++i) {
    if (wait_first) dev_delay(wait_us);
    if (read(obj, kControl, last) != EPHY_OK) return Poll::Failed;
    // In post-wait mode an idle answer returns before any delay, so an already idle bus costs no
    // time.
    if (!(*last & kBusy)) return Poll::Idle;
    if (!wait_first) dev_delay(wait_us);
  }
  return Poll::Busy;
}

// Argument checks every entry point shares: a null object or buffer, or a
// length beyond one module page, answers 4.
bool bad_transfer(dev_ephy_obj* obj, const u8* buffer, u32 length) {
  return ephy::two_wire::refused(ctx(obj), buffer, length, kChip);
}

// The set-up with its wrapper traces; false with *status on failure.
bool configured(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer, const char* callin,
                int failure_traces, dev_ephy_status* status) {
  // i2c_read, i2c_write and the wrapper all go through this; failure_traces repeats the error line
  // (2 for the transfers, 1 for the wrapper), and *status carries the set-up's own code back to
  // the caller unchanged.
  note(MSG_WRAPPER_ENTERED, VTLOG_DEBUG, callin);
  *status = dev_ephy_i2c_config(obj, dev, offset, length, buffer);
  if (*status == EPHY_OK) return true;
  for (int i = 0; i < failure_traces; ++i) note(MSG_CONFIG_FAILED, VTLOG_ERROR, kChip);
  return false;
}

// Runs a started transfer to its end.
dev_ephy_status finish(dev_ephy_obj* obj, u32 first_wait_us, u32 poll_wait_us) {
  // The caller sizes this fixed wait to the transfer, so polling starts near the expected end; a
  // failed read ends silently, while exhausted tries trace the flashing error.
  dev_delay(first_wait_us);
  u16 last = 0;
  switch (poll_idle(obj, 500, poll_wait_us, false, &last)) {
    case Poll::Idle:
      return EPHY_OK;
    case Poll::Busy:
      note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
    default:
      return EPHY_FAIL;
  }
}

}  // namespace

dev_ephy_status i2c_read(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (bad_transfer(obj, buffer, length)) return EPHY_FAIL;
  dev_ephy_status status;
  if (!configured(obj, dev, offset, length, buffer, "i2c_read", 2, &status)) return status;
  // Start is given only after the set-up succeeded, and the data registers are read only after
  // finish has seen the bus idle.
  if (modify(obj, kControl, kToModule | kStart, kStart) != EPHY_OK) return EPHY_FAIL;
  // For example 16 bytes wait 16 × 200 + 1000 = 4200 us before the first poll, then polls come 5
  // ms apart.
  if (finish(obj, length * 200 + 1000, 5000) != EPHY_OK) return EPHY_FAIL;
  for (u32 i = 0; i < length; ++i) {
    u16 value = 0;
    if (read(obj, data_reg(i), &value) != EPHY_OK) return EPHY_FAIL;
    // Only the low byte of each data register is kept.
    buffer[i] = static_cast<u8>(value);
  }
  return EPHY_OK;
}

dev_ephy_status i2c_write(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (bad_transfer(obj, buffer, length)) return EPHY_FAIL;
  dev_ephy_status status;
  if (!configured(obj, dev, offset, length, buffer, "i2c_write", 2, &status)) return status;
  // All bytes are loaded into the data registers before the start bit is set, each traced at debug
  // level.
  for (u32 i = 0; i < length; ++i) {
    if (write(obj, data_reg(i), buffer[i]) != EPHY_OK) return EPHY_FAIL;
    note(MSG_DATA, VTLOG_DEBUG, kChip, i, buffer[i]);
  }
  if (modify(obj, kControl, kToModule | kStart, kToModule | kStart) != EPHY_OK) return EPHY_FAIL;
  // Writes wait less: 16 bytes give 16 × 50 + 1000 = 1800 us, then polls 1 ms apart.
  return finish(obj, length * 50 + 1000, 1000);
}

}  // namespace bcm82758

using namespace bcm82758;

extern "C" {

// Cycles the power control through 0x0060 then 0x0040, the values soft_reset also writes, 20 ms
// apart, then pulses the master reset bit and waits up to 20 reads, 30 ms after each busy one
// (about 600 ms), for the busy bits to clear.
dev_ephy_status dev_ephy_i2c_controller_reset(dev_ephy_obj* obj) {
  // A missing context fails before any bus access.
  if (!ctx(obj)) return EPHY_FAIL;
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kPowerCtrl, 0x0060) != EPHY_OK)
    return EPHY_FAIL;
  dev_delay(20 * 1000);
  if (write(obj, regs::kPowerCtrl, 0x0040) != EPHY_OK) return EPHY_FAIL;
  dev_delay(20 * 1000);
  u16 reset = 0;
  if (read(obj, kMasterReset, &reset) != EPHY_OK) return EPHY_FAIL;
  // Read-modify-write keeps every other bit of 1.8207; the register is read again between setting
  // and clearing the bit, so the clear builds on what the chip holds.
  reset |= 0x0400;
  if (write(obj, kMasterReset, reset) != EPHY_OK || read(obj, kMasterReset, &reset) != EPHY_OK)
    return EPHY_FAIL;
  reset &= static_cast<u16>(~0x0400);
  if (write(obj, kMasterReset, reset) != EPHY_OK) return EPHY_FAIL;
  u16 value = 0;
  for (u32 i = 0; i < 20; ++i) {
    if (read(obj, kControl, &value) != EPHY_OK) return EPHY_FAIL;
    // Each poll is traced at error level with its count and control word.
    note(MSG_RESET_POLL, VTLOG_ERROR, "dev_ephy_i2c_controller_reset", i, value);
    if (!(value & kBusy)) return EPHY_OK;
    dev_delay(30 * 1000);
  }
  // On timeout the trace shows the busy bits of the last control read and the reset word that was
  // written to clear the bit.
  note(MSG_RESET_TIMEOUT, VTLOG_ERROR, "dev_ephy_i2c_controller_reset", value & kBusy, reset);
  return EPHY_FAIL;
}

// Prepares the master for one transfer but never starts it: enable, abort any running transfer,
// clear bit 12, then set address, offset, length and device. The transfers reach it through
// configured, so their arguments are checked twice.
dev_ephy_status dev_ephy_i2c_config(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (bad_transfer(obj, buffer, length)) return EPHY_FAIL;
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  u16 value = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, kControl, &value) != EPHY_OK) return EPHY_FAIL;
  // After enabling, the 100 ms wait and the re-read make the busy and bit-12 checks below see the
  // enabled state.
  if (!(value & kEnabled)) {
    if (write(obj, kControl, kEnabled) != EPHY_OK) return EPHY_FAIL;
    dev_delay(100 * 1000);
    if (read(obj, kControl, &value) != EPHY_OK) return EPHY_FAIL;
  }
  if (value & kBusy) {
    // The abort keeps the other control bits; the poll then waits 5 ms before each of up to 1000
    // reads.
    if (write(obj, kControl, static_cast<u16>(value | kAbort)) != EPHY_OK) return EPHY_FAIL;
    Poll p = poll_idle(obj, 1000, 5000, true, &value);
    if (p == Poll::Failed) return EPHY_FAIL;
    if (p == Poll::Busy) {
      note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
    }
  }
  // Bit 12 is cleared only when set, from the latest control word, so a clear bit costs no write.
  if ((value & kBit12) && write(obj, kControl, static_cast<u16>(value & ~kBit12)) != EPHY_OK)
    return EPHY_FAIL;
  // Offset and length are truncated to 16 bits; length is already capped by bad_transfer.
  if (write(obj, kInterAddr, kDataWindow) != EPHY_OK ||
      write(obj, kNvmAddr, static_cast<u16>(offset)) != EPHY_OK ||
      write(obj, kTxSize, static_cast<u16>(length)) != EPHY_OK) {
    return EPHY_FAIL;
  }
  u16 slave = 0;
  // The device address with bit 0 dropped goes into the high byte and the low byte is kept: dev
  // 0xA1 with 0x1234 in the register gives 0xA034.
  if (read(obj, kSlaveAddr, &slave) != EPHY_OK ||
      write(obj, kSlaveAddr, static_cast<u16>((slave & 0x00FF) | ((dev & 0xFE) << 8))) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // The control register is read twice and only the second value decides.
  if (read(obj, kControl, &value) != EPHY_OK || read(obj, kControl, &value) != EPHY_OK) return EPHY_FAIL;
  if (!(value & kBusy)) return EPHY_OK;
  note(MSG_NOT_IDLE, VTLOG_ERROR, kChip);
  // A still busy bus resets the master, and the set-up counts as done when that reset succeeds;
  // the registers written above are not written again.
  return dev_ephy_i2c_controller_reset(obj) == EPHY_OK ? EPHY_OK : EPHY_FAIL;
}

// Runs only the argument check and the set-up with one failure trace, returning the set-up's
// status whatever it is.
dev_ephy_status dev_ephy_i2c_config_wrapper(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (bad_transfer(obj, buffer, length)) return EPHY_FAIL;
  dev_ephy_status status;
  configured(obj, dev, offset, length, buffer, "dev_ephy_i2c_config_wrapper", 1, &status);
  return status;
}

}  // extern "C"

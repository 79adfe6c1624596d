// The module's two-wire memory through the PHY's own two-wire master: set-up
// with its retrying wrapper, master reset, and the i2c_read and i2c_write
// callins.
#include "bcm82780.h"

// Message ids for the two-wire code, expanded into bcm82780_two_wire_msgs for this file's note().
#define BCM82780_TWO_WIRE_MSGS(X)                                          \
  X(MSG_ENTERED, "%s:Entered")                                             \
  X(MSG_WRAPPER_ENTERED, "BCM82780:%s:Entered")                            \
  X(MSG_CONFIG_FAILED, "%s:Error: I2C Config Failed")                      \
  X(MSG_RESET_FAILED, "%s:Error: I2C Master reset Failed")                 \
  X(MSG_FLASHING_FAILED, "%s: 2-Wire flashing failed.")                    \
  X(MSG_NOT_IDLE, "%s: 2-Wire Bus Not IDLE. Retry")                        \
  X(MSG_CONTROLLER_RESET, "%s:Error: I2C Controller RESET regData : 0x%x") \
  X(MSG_DATA, "%s:I2C Data[%02d]:0x%2X")
VTLOG_MESSAGES(bcm82780_two_wire_msgs, BCM82780_TWO_WIRE_MSGS)

namespace bcm82780 {

namespace {

namespace tw = ephy::two_wire;

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82780_two_wire_msgs, msg, level, args...);
}

constexpr Reg kMasterReset{1, 0x8207, "8207"};
// These are bits of the two-wire control register 1.8000, except kResetBit, which lives in 1.8207.
// kToModule and kStart are always changed together by one modify.
constexpr u16 kEnabled = 0x8000;
constexpr u16 kAbort = 0x4000;
constexpr u16 kBit12 = 0x1000;
constexpr u16 kMasterErrors = 0x0600;  // bits 9 and 10
constexpr u16 kBit7Error = 0x0080;
constexpr u16 kBusyBit3 = 0x0008;
constexpr u16 kToModule = 0x0020;
constexpr u16 kStart = 0x0002;
constexpr u16 kResetBit = 0x0400;
// kRestartAfter is the poll number at which i2c_read may reset and restart once. kPolls bounds the
// busy polling of both i2c_read and i2c_write.
constexpr u32 kRestartAfter = 250;
constexpr u32 kPolls = 500;

// The busy bit itself is tw::kBusy from the shared two-wire helpers.
bool busy(u16 control) { return (control & tw::kBusy) != 0; }

// Reads 1.8000 n times; *last the last value.
dev_ephy_status read_control(dev_ephy_obj* obj, u32 n, u16* last) {
  // Only the last read is kept; with n of 2 the first value is discarded. On a read error the
  // function returns at once, and *last holds whatever that read left.
  for (u32 i = 0; i < n; ++i) {
    if (read(obj, tw::kControl, last) != EPHY_OK) return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status reset_master(dev_ephy_obj* obj) {
  dev_ephy_status status = i2c_controller_reset(obj);
  if (status != EPHY_OK) note(MSG_RESET_FAILED, VTLOG_ERROR, kChip);
  return status;
}

// One modify clears kToModule and sets kStart. The wait grows with the transfer, for example
// length 16 waits 16 × 200 + 1000 = 4200 µs.
dev_ephy_status start_read(dev_ephy_obj* obj, u32 length) {
  if (modify(obj, tw::kControl, kToModule | kStart, kStart) != EPHY_OK) return EPHY_FAIL;
  dev_delay(length * 200 + 1000);
  return EPHY_OK;
}

// The set-up with the callins' failure trace.
bool configured(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer, dev_ephy_status* status) {
  *status = bcm82780_dev_ephy_i2c_config_wrapper(obj, dev, offset, length, buffer);
  // The wrapper returns u16, which is stored as the status. On failure the caller returns that
  // same value.
  if (*status == EPHY_OK) return true;
  note(MSG_CONFIG_FAILED, VTLOG_ERROR, kChip);
  return false;
}

}  // namespace

// Bit 10 of 1.8207 is set and then cleared, with the other bits kept from one read, followed by a
// 60 ms wait. A null obj fails before any access.
dev_ephy_status i2c_controller_reset(dev_ephy_obj* obj) {
  if (!obj) return EPHY_FAIL;
  u16 v = 0;
  if (read(obj, kMasterReset, &v) != EPHY_OK ||
      write(obj, kMasterReset, static_cast<u16>(v | kResetBit)) != EPHY_OK ||
      write(obj, kMasterReset, static_cast<u16>(v & ~kResetBit)) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(60 * 1000);
  return EPHY_OK;
}

dev_ephy_status i2c_read(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  // Returns EPHY_FAIL when tw::refused rejects the context, buffer or length.
  if (tw::refused(ctx(obj), buffer, length, kChip)) return EPHY_FAIL;
  dev_ephy_status status;
  if (!configured(obj, dev, offset, length, buffer, &status)) return status;
  if (start_read(obj, length) != EPHY_OK) return EPHY_FAIL;
  bool restarted = false;
  bool idle = false;
  // Polls run 5 ms apart, up to 500 of them, which is about 2.5 s plus the restart's waits. The
  // restart calls bcm82780_dev_ephy_i2c_config directly rather than the wrapper, so it does not
  // reset the controller a second time.
  for (u32 poll = 1; poll <= kPolls && !idle; ++poll) {
    u16 v = 0;
    if (read(obj, tw::kControl, &v) != EPHY_OK) return EPHY_FAIL;
    idle = !busy(v);
    if (idle) break;
    dev_delay(5 * 1000);
    // A master stuck with bit 3 half-way through is reset and the read
    // started once more; the polls go on counting.
    if (poll == kRestartAfter && (v & kBusyBit3) && !restarted) {
      restarted = true;
      note(MSG_CONTROLLER_RESET, VTLOG_ERROR, kChip, u32{v});
      if (i2c_controller_reset(obj) != EPHY_OK) return EPHY_FAIL;
      status = bcm82780_dev_ephy_i2c_config(obj, dev, offset, length, buffer);
      if (status != EPHY_OK) {
        note(MSG_CONFIG_FAILED, VTLOG_ERROR, kChip);
        return status;
      }
      if (start_read(obj, length) != EPHY_OK) return EPHY_FAIL;
    }
  }
  if (!idle) {
    note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  // Each data register tw::data(i) gives one byte, its low 8 bits. buffer must hold length bytes.
  for (u32 i = 0; i < length; ++i) {
    u16 value = 0;
    if (read(obj, tw::data(i), &value) != EPHY_OK) return EPHY_FAIL;
    buffer[i] = static_cast<u8>(value);
  }
  return EPHY_OK;
}

dev_ephy_status i2c_write(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (tw::refused(ctx(obj), buffer, length, kChip)) return EPHY_FAIL;
  dev_ephy_status status;
  if (!configured(obj, dev, offset, length, buffer, &status)) return status;
  // The data registers are filled before the transfer starts. One modify then sets both the
  // to-module bit and start.
  for (u32 i = 0; i < length; ++i) {
    if (write(obj, tw::data(i), buffer[i]) != EPHY_OK) return EPHY_FAIL;
    note(MSG_DATA, VTLOG_DEBUG, kChip, i, u32{buffer[i]});
  }
  if (modify(obj, tw::kControl, kToModule | kStart, kToModule | kStart) != EPHY_OK) return EPHY_FAIL;
  // For example, 8 bytes wait 8 × 50 + 1000 = 1400 µs, and then up to 500 polls run 1 ms apart.
  dev_delay(length * 50 + 1000);
  for (u32 poll = 0; poll < kPolls; ++poll) {
    u16 v = 0;
    if (read(obj, tw::kControl, &v) != EPHY_OK) return EPHY_FAIL;
    if (!busy(v)) return EPHY_OK;
    dev_delay(1000);
  }
  note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
  return EPHY_FAIL;
}

}  // namespace bcm82780

using namespace bcm82780;

extern "C" {

// The master is enabled if bit 15 is clear, followed by a 100 ms wait. Bits 9 or 10 trigger a
// master reset, and bit 7 does so only if it is seen on two consecutive double reads. A busy
// master is aborted and polled up to 1000 times at 5 ms. Bit 12 is cleared before the addresses
// are written.
dev_ephy_status bcm82780_dev_ephy_i2c_config(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (tw::refused(ctx(obj), buffer, length, kChip)) return EPHY_FAIL;
  dev_ephy_status status;
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  u16 v = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, tw::kControl, &v) != EPHY_OK) return EPHY_FAIL;
  if (!(v & kEnabled)) {
    if (write(obj, tw::kControl, kEnabled) != EPHY_OK) return EPHY_FAIL;
    dev_delay(100 * 1000);
    if (read(obj, tw::kControl, &v) != EPHY_OK) return EPHY_FAIL;
  }
  if (read_control(obj, 2, &v) != EPHY_OK) return EPHY_FAIL;
  if ((v & kMasterErrors) && (status = reset_master(obj)) != EPHY_OK) return status;
  if (read_control(obj, 2, &v) != EPHY_OK) return EPHY_FAIL;
  if (v & kBit7Error) {
    if (read_control(obj, 2, &v) != EPHY_OK) return EPHY_FAIL;
    if ((v & kBit7Error) && (status = reset_master(obj)) != EPHY_OK) return status;
  }
  if (busy(v)) {
    if (write(obj, tw::kControl, static_cast<u16>(v | kAbort)) != EPHY_OK) return EPHY_FAIL;
    bool idle = false;
    for (u32 i = 0; i < 1000 && !idle; ++i) {
      dev_delay(5 * 1000);
      if (read(obj, tw::kControl, &v) != EPHY_OK) return EPHY_FAIL;
      idle = !busy(v);
    }
    if (!idle) {
      note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
    }
  }
  if ((v & kBit12) && write(obj, tw::kControl, static_cast<u16>(v & ~kBit12)) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, tw::kInterAddr, tw::kDataWindow) != EPHY_OK ||
      write(obj, tw::kNvmAddr, static_cast<u16>(offset)) != EPHY_OK ||
      write(obj, tw::kTxSize, static_cast<u16>(length)) != EPHY_OK) {
    return EPHY_FAIL;
  }
  u16 slave = 0;
  if (read(obj, tw::kSlaveAddr, &slave) != EPHY_OK ||
      write(obj, tw::kSlaveAddr, static_cast<u16>((slave & 0x00FF) | ((dev & 0xFE) << 8))) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // Set-up succeeds only if the last of two more reads shows the master idle.
  if (read_control(obj, 2, &v) != EPHY_OK) return EPHY_FAIL;
  if (!busy(v)) return EPHY_OK;
  note(MSG_NOT_IDLE, VTLOG_ERROR, kChip);
  return EPHY_FAIL;
}

// There is one retry, after a controller reset, and the second attempt's status is returned cast
// to u16.
u16 bcm82780_dev_ephy_i2c_config_wrapper(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (tw::refused(ctx(obj), buffer, length, kChip)) return EPHY_FAIL;
  note(MSG_WRAPPER_ENTERED, VTLOG_DEBUG, "bcm82780_dev_ephy_i2c_config_wrapper");
  if (bcm82780_dev_ephy_i2c_config(obj, dev, offset, length, buffer) == EPHY_OK) return EPHY_OK;
  note(MSG_CONFIG_FAILED, VTLOG_ERROR, kChip);
  if (i2c_controller_reset(obj) != EPHY_OK) return EPHY_FAIL;
  return static_cast<u16>(bcm82780_dev_ephy_i2c_config(obj, dev, offset, length, buffer));
}

}  // extern "C"

// The module's two-wire memory through the PHY's own two-wire master (the BSC
// controller): master reset, transfer set-up with its retry wrapper, and the
// i2c_read and i2c_write callins, which hold the object's I/O lock throughout.
#include <pthread.h>

#include "bcm84324.h"

#define BCM84324_TWO_WIRE_MSGS(X)                                                                      \
  X(MSG_RESET_POLL, "In %s:, For count: %d regData(0x8000): %x")                                       \
  X(MSG_RESET_TIMEOUT, "In I2C Controller reset:, first timedout, returing failed data %x regData %x") \
  X(MSG_CONFIG_ENTERED, "%s:Entered i2c config")                                                       \
  X(MSG_MASTER_ERROR, "\nErr: I2c Master status = 0x%x")                                               \
  X(MSG_MASTER_RECOVERY, "\nErr: Reset I2c via 1.ca82.10")                                             \
  X(MSG_FLASHING_FAILED, "%s: 2-Wire flashing failed.")                                                \
  X(MSG_NOT_IDLE, "%s: 2-Wire Bus Not IDLE. Retry")                                                    \
  X(MSG_WRAPPER_ENTERED, "%s:Entered i2c config wrapper")                                              \
  X(MSG_CONFIG_FAILED, "%s:Error: I2C Config Failed")                                                  \
  X(MSG_READ_INVALID, "\nErr: i2c read invalid parameter")                                             \
  X(MSG_WRITE_INVALID, "\nErr: i2c write invalid parameter")                                           \
  X(MSG_READ_ENTERED, "%s:Entered i2c read")                                                           \
  X(MSG_READ_FAILED, "\nErr: i2c read at 0x%x failed")                                                 \
  X(MSG_WRITE_FAILED, "\nErr: i2c write at 0x%x failed")                                               \
  X(MSG_CONTROLLER_RESET, "%s:Error: I2C Controller RESET regData : 0x%x")                             \
  X(MSG_DATA, "%s:I2C Data[%02d]:0x%2X")
VTLOG_MESSAGES(bcm84324_two_wire_msgs, BCM84324_TWO_WIRE_MSGS)

namespace bcm84324 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_two_wire_msgs, msg, level, args...);
}

using ephy::two_wire::kControl;
using ephy::two_wire::kDataWindow;
using ephy::two_wire::kInterAddr;
using ephy::two_wire::kNvmAddr;
using ephy::two_wire::kSlaveAddr;
using ephy::two_wire::kTxSize;
// pulse_sw_reset sets and then clears bits here to reset or recover the two-wire master.
constexpr Reg kSwReset{1, 0xCA82, "SW_RESET_CTRL"};
// Control register bits: 15 enables the master, 14 aborts a running transfer, 12 is cleared before
// each set-up, and 10:9 are error flags.
constexpr u16 kEnabled = 0x8000;
constexpr u16 kAbort = 0x4000;
constexpr u16 kBit12 = 0x1000;
constexpr u16 kErrorBits = 0x0600;
// Bit 5 set means a write to the module, clear means a read; bit 1 starts the transfer.
constexpr u16 kToModule = 0x0020;
constexpr u16 kStart = 0x0002;
// Bits 3:2 hold the status: 0 idle, 0x8 in progress, 0xC failed. Any other value ends a poll as
// not in progress.
constexpr u16 kStatusBits = 0x000C;
constexpr u16 kInProgress = 0x0008;
constexpr u16 kTransferFailed = 0x000C;
// 0x0004 resets the master alone; 0x0006 adds bit 1 for recovery after error flags.
constexpr u16 kMasterReset = 0x0004;
constexpr u16 kRecoveryPulse = 0x0006;

u16 status_of(u16 control) { return control & kStatusBits; }

// The object's I/O lock for the whole transfer.
class IoLock {
 public:
  // The destructor unlocks on every return path of i2c_read and i2c_write, including the restart
  // inside read_locked.
  explicit IoLock(dev_ephy_obj* obj) : obj_(obj) { pthread_mutex_lock(&obj_->io_lock); }
  ~IoLock() { pthread_mutex_unlock(&obj_->io_lock); }
  // Copies are deleted so the mutex is never unlocked twice.
  IoLock(const IoLock&) = delete;
  IoLock& operator=(const IoLock&) = delete;

 private:
  dev_ephy_obj* obj_;
};

// The module's memory is reached one 256-byte page at a time: a longer
// transfer would run the data window past 1.8106 into other registers.
bool length_refused(u32 length) { return !ephy::two_wire::length_fits(kChip, length); }
bool refused(dev_ephy_obj* obj, const u8* buffer, u32 length) {
  return ephy::two_wire::refused(ctx(obj), buffer, length, kChip);
}

// 1.8000 read twice; the second value counts.
dev_ephy_status read_control_twice(dev_ephy_obj* obj, u16* value) {
  // The first read's value is overwritten; only the second read's status and value reach the
  // caller.
  if (read(obj, kControl, value) != EPHY_OK) return EPHY_FAIL;
  return read(obj, kControl, value);
}

// Writes s OR bits, then s AND NOT bits, into 1.CA82; s is the value read.
dev_ephy_status pulse_sw_reset(dev_ephy_obj* obj, u16 bits, u16* before) {
  // s = 0x0010 and bits 0x0004 write 0x0014, then 0x0010. A bit already set in s ends up cleared,
  // not restored. An access failure returns before the 30000 delay.
  if (read(obj, kSwReset, before) != EPHY_OK ||
      write(obj, kSwReset, static_cast<u16>(*before | bits)) != EPHY_OK ||
      write(obj, kSwReset, static_cast<u16>(*before & ~bits)) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(30000);
  return EPHY_OK;
}

// Keeps every control bit but direction, sets the wanted direction and start, then waits wait_us
// before the first poll.
dev_ephy_status start_transfer(dev_ephy_obj* obj, u16 direction, u32 wait_us) {
  u16 v = 0;
  if (read(obj, kControl, &v) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, kControl, static_cast<u16>((v & ~kToModule) | direction | kStart)) != EPHY_OK)
    return EPHY_FAIL;
  dev_delay(wait_us);
  return EPHY_OK;
}

// 16 bytes read wait 16 × 200 + 1000 = 4200; 16 bytes written wait 16 × 50 + 1000 = 1800.
u32 read_wait_us(u32 length) { return length * 200 + 1000; }
u32 write_wait_us(u32 length) { return length * 50 + 1000; }

dev_ephy_status config_failed(dev_ephy_status status) {
  note(MSG_CONFIG_FAILED, VTLOG_ERROR, kChip);
  return status;
}

// The read after its set-up: start, poll (with one master reset and restart
// on a transfer still running at its 250th poll), copy the data window.
dev_ephy_status read_locked(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (start_transfer(obj, 0, read_wait_us(length)) != EPHY_OK) return EPHY_FAIL;
  constexpr u32 kRestartAt = 250;
  u16 v = 0;
  bool ended = false;
  // count runs from 499 down to 0, so at most 500 polls. After the restart the loop goes on with
  // the remaining 250 and skips the 5000 delay that once.
  for (u32 count = 500; count-- > 0;) {
    if (read(obj, kControl, &v) != EPHY_OK) return EPHY_FAIL;
    // Idle and failed both end the poll; the failed case is checked below.
    if (status_of(v) != kInProgress) {
      ended = true;
      break;
    }
    if (count == kRestartAt) {
      note(MSG_CONTROLLER_RESET, VTLOG_ERROR, kChip, v);
      if (dev_ephy_i2c_controller_reset(obj) != EPHY_OK) return EPHY_FAIL;
      dev_ephy_status status = dev_ephy_i2c_config(obj, dev, offset, length, buffer);
      if (status != EPHY_OK) return config_failed(status);
      if (start_transfer(obj, 0, read_wait_us(length)) != EPHY_OK) return EPHY_FAIL;
      continue;
    }
    dev_delay(5000);
  }
  if (!ended) {
    note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  // A transfer the master reports failed leaves nothing worth copying.
  if (status_of(v) == kTransferFailed) {
    note(MSG_READ_FAILED, VTLOG_ERROR, offset);
    return EPHY_FAIL;
  }
  // One data-window register per byte; only its low 8 bits are kept.
  for (u32 i = 0; i < length; ++i) {
    u16 byte = 0;
    if (read(obj, ephy::two_wire::data(i), &byte) != EPHY_OK) return EPHY_FAIL;
    buffer[i] = static_cast<u8>(byte);
  }
  return EPHY_OK;
}

dev_ephy_status write_locked(dev_ephy_obj* obj, u32 offset, u32 length, const u8* buffer) {
  // The data window is filled before the transfer toward the module is started.
  for (u32 i = 0; i < length; ++i) {
    if (write(obj, ephy::two_wire::data(i), buffer[i]) != EPHY_OK) return EPHY_FAIL;
    note(MSG_DATA, VTLOG_DEBUG, kChip, i, buffer[i]);
  }
  if (start_transfer(obj, kToModule, write_wait_us(length)) != EPHY_OK) return EPHY_FAIL;
  // Up to 500 polls, 1000 apart. A failed status is traced at VTLOG_DEBUG only, a timeout at
  // VTLOG_ERROR.
  for (u32 poll = 0; poll < 500; ++poll) {
    u16 v = 0;
    if (read(obj, kControl, &v) != EPHY_OK) return EPHY_FAIL;
    if (status_of(v) == kTransferFailed) {
      note(MSG_WRITE_FAILED, VTLOG_DEBUG, offset);
      return EPHY_FAIL;
    }
    if (status_of(v) != kInProgress) return EPHY_OK;
    dev_delay(1000);
  }
  note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
  return EPHY_FAIL;
}

}  // namespace

// Checks run before the lock is taken, so refused calls never wait on it. Set-up, transfer and any
// restart in read_locked all run under it.
dev_ephy_status i2c_read(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (!ctx(obj) || !buffer) {
    note(MSG_READ_INVALID, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  if (length_refused(length)) return EPHY_FAIL;
  IoLock lock(obj);
  note(MSG_READ_ENTERED, VTLOG_DEBUG, kChip);
  dev_ephy_status status = dev_ephy_i2c_config_wrapper(obj, dev, offset, length, buffer);
  if (status != EPHY_OK) return config_failed(status);
  return read_locked(obj, dev, offset, length, buffer);
}

// Same checks and locking as i2c_read, without the entry trace.
dev_ephy_status i2c_write(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (!ctx(obj) || !buffer) {
    note(MSG_WRITE_INVALID, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  if (length_refused(length)) return EPHY_FAIL;
  IoLock lock(obj);
  dev_ephy_status status = dev_ephy_i2c_config_wrapper(obj, dev, offset, length, buffer);
  if (status != EPHY_OK) return config_failed(status);
  return write_locked(obj, offset, length, buffer);
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

// Pulses bit 2 of the software reset register on the line side, then gives the master up to 20
// polls, 30000 apart, to report status 0.
dev_ephy_status dev_ephy_i2c_controller_reset(dev_ephy_obj* obj) {
  if (!ctx(obj)) return EPHY_FAIL;
  u16 s = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || pulse_sw_reset(obj, kMasterReset, &s) != EPHY_OK)
    return EPHY_FAIL;
  u16 v = 0;
  for (u32 count = 0; count < 20; ++count) {
    if (read(obj, kControl, &v) != EPHY_OK) return EPHY_FAIL;
    note(MSG_RESET_POLL, VTLOG_NOTICE, "dev_ephy_i2c_controller_reset", count, v);
    if (status_of(v) == 0) return EPHY_OK;
    dev_delay(30000);
  }
  // Traces the last status and the reset register's value with the reset bit cleared.
  note(MSG_RESET_TIMEOUT, VTLOG_ERROR, status_of(v), static_cast<u16>(s & ~kMasterReset));
  return EPHY_FAIL;
}

// Enables the master if bit 15 is clear and recovers from error flags with a reset pulse. It
// aborts a transfer still running and waits up to 1000 polls for idle. It then clears bit 12 and
// loads the window address, offset, length and device address. It succeeds only when the master
// then reports idle.
dev_ephy_status dev_ephy_i2c_config(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (refused(obj, buffer, length)) return EPHY_FAIL;
  note(MSG_CONFIG_ENTERED, VTLOG_DEBUG, kChip);
  u16 v = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read_control_twice(obj, &v) != EPHY_OK) return EPHY_FAIL;
  if (!(v & kEnabled)) {
    if (write(obj, kControl, kEnabled) != EPHY_OK) return EPHY_FAIL;
    dev_delay(100000);
  }
  if (read_control_twice(obj, &v) != EPHY_OK) return EPHY_FAIL;
  if (v & kErrorBits) {
    note(MSG_MASTER_ERROR, VTLOG_ERROR, v);
    note(MSG_MASTER_RECOVERY, VTLOG_ERROR);
    u16 s = 0;
    if (pulse_sw_reset(obj, kRecoveryPulse, &s) != EPHY_OK || read_control_twice(obj, &v) != EPHY_OK) {
      return EPHY_FAIL;
    }
  }
  if (status_of(v) != 0) {
    if (write(obj, kControl, static_cast<u16>(v | kAbort)) != EPHY_OK) return EPHY_FAIL;
    bool idle = false;
    for (u32 i = 0; i < 1000 && !idle; ++i) {
      dev_delay(5000);
      if (read(obj, kControl, &v) != EPHY_OK) return EPHY_FAIL;
      idle = status_of(v) == 0;
    }
    if (!idle) {
      note(MSG_FLASHING_FAILED, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
    }
  }
  // The write happens only when bit 12 is set, because && stops on a clear bit.
  if ((v & kBit12) && write(obj, kControl, static_cast<u16>(v & ~kBit12)) != EPHY_OK) return EPHY_FAIL;
  u16 slave = 0;
  // The slave register keeps its low byte and takes dev with bit 0 cleared in its high byte: dev
  // 0xA1 with 0x1234 gives 0xA034. offset and length are cut to 16 bits.
  if (write(obj, kInterAddr, kDataWindow) != EPHY_OK ||
      write(obj, kNvmAddr, static_cast<u16>(offset)) != EPHY_OK ||
      write(obj, kTxSize, static_cast<u16>(length)) != EPHY_OK || read(obj, kSlaveAddr, &slave) != EPHY_OK ||
      write(obj, kSlaveAddr, static_cast<u16>((slave & 0x00FF) | ((dev & 0xFE) << 8))) != EPHY_OK ||
      read_control_twice(obj, &v) != EPHY_OK) {
    return EPHY_FAIL;
  }
  if (status_of(v) == 0) return EPHY_OK;
  note(MSG_NOT_IDLE, VTLOG_ERROR, kChip);
  return EPHY_FAIL;
}

// After a failed first attempt it resets the controller and tries once more. A failed reset ends
// the call with EPHY_FAIL.
dev_ephy_status dev_ephy_i2c_config_wrapper(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
  if (refused(obj, buffer, length)) return EPHY_FAIL;
  note(MSG_WRAPPER_ENTERED, VTLOG_DEBUG, kChip);
  if (dev_ephy_i2c_config(obj, dev, offset, length, buffer) == EPHY_OK) return EPHY_OK;
  note(MSG_CONFIG_FAILED, VTLOG_ERROR, kChip);
  if (dev_ephy_i2c_controller_reset(obj) != EPHY_OK) return EPHY_FAIL;
  return dev_ephy_i2c_config(obj, dev, offset, length, buffer) & 0xFFFF;
}

}  // extern "C"

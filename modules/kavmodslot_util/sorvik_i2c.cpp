// Voltage-margining requests: PMBus commands to the voltage monitors behind a
// line card's FPGA, sent through the FPGA's I2C master.
#include <cstring>

#include "slot_common.h"
#include "sorvik.h"
#include "ztime.h"

namespace kavmodslot {
namespace {

// The message table for this file. TRACE passes the table name i2c_msgs and one of these ids to
// KAVMOD_TRACE.
#define I2C_MSGS(X)                                                                              \
  X(MSG_BOARD, "Read  LC sorvik board reg: 0x%x")                                                \
  X(MSG_NOT_READY, "SORVIK_VM_I2C System is not ready , Timed out")                              \
  X(MSG_WRITE_REG, "SORVIK_VM_I2C Write reg 0x%x : 0x%x")                                        \
  X(MSG_WRITE_DATA, "SORVIK_VM_I2C Write reg 0x%x : data 0x%x")                                  \
  X(MSG_READ_REG, "SORVIK_VM_I2C Read reg 0x%x : 0x%x")                                          \
  X(MSG_READ_DATA, "SORVIK_VM_I2C Read reg 0x%x : data 0x%x")                                    \
  X(MSG_POLL, "SORVIK_VM_I2C Read reg 0x%x : 0x%x i2c_timeout=%d")                               \
  X(MSG_TIMED_OUT, "SORVIK_VM_I2C TimedOut, i2c xfer Failed")                                    \
  X(MSG_CONFIGURE_FAILED, "Sorvik Failed to Configure VM device")                                \
  X(MSG_MFR_FAILED, "SORVIK_VM_I2C failed to set MFG_SPECIFIC_02 core:%d addr:%x")               \
  X(MSG_PAGE_FAILED, "SORVIK_VM_I2C Failed to set page core %d addr %x cmd to %d")               \
  X(MSG_OPERATION_READ_FAILED, "SORVIK_VM_I2C Failed to read operation command core %d addr %x") \
  X(MSG_OPERATION_FAILED, "SORVIK_VM_I2C Failed to set operation command core %d addr %x")       \
  X(MSG_ON_OFF_READ_FAILED, "SORVIK_VM_I2C Failed to read ON_OFF_CONFIG core %d addr %x")        \
  X(MSG_ON_OFF_VALUE, "SORVIK_VM_I2C Read value of ON_OFF_CONFIG = %d bus:%d addr:%x")           \
  X(MSG_ON_OFF_SET_FAILED, "SORVIK_VM_I2C failed to set ON_OFF_CONFIG = %d core:%d addr:%x")     \
  X(MSG_SET_FAILED, "SORVIK_VM_I2C bus %d addr %x failed to set operation cmd to %d on page %d")

VTLOG_MESSAGES(i2c_msgs, I2C_MSGS)

#define TRACE(level, id, ...) KAVMOD_TRACE(i2c_msgs, level, id, ##__VA_ARGS__)

using namespace sorvik;

// The wait for kSocReady in kBoardReg is 1000 polls 100 us apart, about 100 ms, before
// sorvik_i2c_xfer returns -16.
constexpr u32 kReadyPolls = 1000;
constexpr u32 kReadyPollUs = 100;
// After the start write and the 5 ms sleep, the status is tested 50 times 1 ms apart. The last
// status tested is read about 54 ms after start.
constexpr u32 kDonePolls = 50;
constexpr u32 kStartMs = 5;
// This 15 ms sleep ends each request that gets past the MFR_SPECIFIC_02 step, whether it succeeds
// or fails.
constexpr u32 kPauseMs = 15;
// A transfer counts as done only when the status bits under kDoneMask equal kDone exactly. Any
// other combination keeps polling.
constexpr u32 kStart = 0xF8;
constexpr u32 kDoneMask = 0x19;
constexpr u32 kDone = 0x09;

// PMBus commands.
constexpr u8 kPage = 0x00;
constexpr u8 kOperation = 0x01;
constexpr u8 kOnOffConfig = 0x02;
constexpr u8 kMfrSpecific02 = 0xD2;
constexpr u8 kOperationOn = 0x80;
// A request whose page is 255 skips the PAGE write and acts on whatever page the device already
// has selected.
constexpr u8 kNoPage = 255;
constexpr u8 kOnOffCmdEnable = 1u << 3;
constexpr u8 kOnOffPolarity = 1u << 2;

// These codes go into the low 4 bits of kI2cTypeReg. Only these three are sent here; block_type
// covers 5 and 6.
constexpr u32 kTypeReadByte = 1;
constexpr u32 kTypeWriteByte = 2;
constexpr u32 kTypeWriteWord = 4;
// Null input, a transfer timeout and most request failures return kFailed. A ready timeout returns
// -16 instead.
constexpr int kFailed = -14;

// For types 5 and 6, sorvik_i2c_xfer adds a length field to the type register. Other types are
// sent as the type alone.
bool block_type(u32 type) { return type == 5 || type == 6; }

// Builds a transfer record for the request's bus and address and runs it: dir 0 sends data, dir 1
// fills it. The bus is cut to 8 bits here and to 2 bits in sorvik_i2c_xfer.
int transfer(const kavmod_vm_request* req, u32 type, u8 cmd, u16 len, void* data, u32 dir) {
  sorvik_i2c_xfer_rec x{type, cmd, 0, len, static_cast<u8>(req->bus), 0, req->addr, data};
  return sorvik_i2c_xfer(&x, dir);
}

int write_byte(const kavmod_vm_request* req, u8 cmd, u8 value) {
  return transfer(req, kTypeWriteByte, cmd, 1, &value, 0);
}

// value is written only on success, so on a timeout it keeps whatever the caller set.
int read_byte(const kavmod_vm_request* req, u8 cmd, u8* value) {
  return transfer(req, kTypeReadByte, cmd, 1, value, 1);
}

// Ends a request that failed: the device gets its pause before the next one.
int fail_with_pause(int rc) {
  TRACE(VTLOG_ERROR, MSG_CONFIGURE_FAILED);
  zt_msleep(kPauseMs);
  return rc;
}

}  // namespace
}  // namespace kavmodslot

using namespace kavmodslot;
using namespace kavmodslot::sorvik;

extern "C" {

// The steps run in a fixed order: wait for SoC ready, program the address and type, zero status
// and master, load write data, start, poll status, then copy read data. Returns 0 on success, -16
// if the SoC never becomes ready, and kFailed for null input or a transfer timeout.
int sorvik_i2c_xfer(sorvik_i2c_xfer_rec* x, u32 dir) {
  if (!x) return kFailed;
  u32 board = rd(kBoardReg);
  TRACE(VTLOG_DEBUG, MSG_BOARD, board);
  for (u32 polls = 0; !(board & kSocReady); ++polls) {
    if (polls == kReadyPolls) {
      TRACE(VTLOG_ERROR, MSG_NOT_READY);
      return -16;
    }
    zt_usleep(kReadyPollUs);
    board = rd(kBoardReg);
  }
  // The address word puts the device address in bits 0-7, the command in bits 8-15 and the bus in
  // bits 16-17. For example, addr 0x40, cmd 0x01 and bus 2 give 0x20140.
  u32 addr = (x->addr & 0xFF) | static_cast<u32>(x->cmd) << 8 | (x->bus & 3u) << 16;
  wr(kI2cAddrReg, addr);
  TRACE(VTLOG_DEBUG, MSG_WRITE_REG, kI2cAddrReg, addr);
  u32 type = x->type & 0xF;
  // Adding (len << 16) + 0x10000 stores len + 1 from bit 16 up. For example, type 5 with len 4
  // gives 0x50005.
  if (block_type(x->type)) type |= (static_cast<u32>(x->len) << 16) + 0x10000;
  wr(kI2cTypeReg, type);
  TRACE(VTLOG_DEBUG, MSG_WRITE_REG, kI2cTypeReg, type);
  // Status is zeroed before the start write, so the done test cannot match a status left by the
  // previous transfer.
  wr(kI2cStatusReg, 0);
  wr(kI2cMasterReg, 0);
  if (dir == 0 && x->len && x->data) {
    // Write data goes in as 32-bit words at 4-byte steps, in host byte order. The last word takes
    // only the bytes left and the rest stays zero; for example, len 2 gives one word with two zero
    // bytes.
    for (u32 i = 0; 4 * i < x->len; ++i) {
      u32 word = 0;
      std::memcpy(&word, static_cast<const u8*>(x->data) + 4 * i, x->len - 4 * i < 4 ? x->len - 4 * i : 4);
      wr(kI2cDataBuf + 4 * i, word);
      TRACE(VTLOG_DEBUG, MSG_WRITE_DATA, kI2cDataBuf + 4 * i, word);
    }
  }
  wr(kI2cMasterReg, kStart);
  zt_msleep(kStartMs);
  u32 status = rd(kI2cStatusReg);
  TRACE(VTLOG_DEBUG, MSG_READ_REG, kI2cStatusReg, status);
  for (u32 poll = 1; poll <= kDonePolls; ++poll) {
    if ((status & kDoneMask) == kDone) {
      if (dir == 1 && x->len && x->data) {
        // Read data comes back one byte per rd8, exactly len bytes.
        for (u32 k = 0; k < x->len; ++k) {
          u8 byte = rd8(kI2cDataBuf + k);
          static_cast<u8*>(x->data)[k] = byte;
          TRACE(VTLOG_DEBUG, MSG_READ_DATA, kI2cDataBuf + k, byte);
        }
      }
      return 0;
    }
    zt_msleep(1);
    status = rd(kI2cStatusReg);
    TRACE(VTLOG_DEBUG, MSG_POLL, kI2cStatusReg, status, poll);
  }
  TRACE(VTLOG_ERROR, MSG_TIMED_OUT);
  return kFailed;
}

// Runs a margining request as a series of PMBus writes. The steps are: MFR_SPECIFIC_02 for type 9,
// PAGE unless 255, OPERATION read back with 0x80 set, then ON_OFF_CONFIG for other types. After
// that comes the optional margin word, then the final OPERATION byte, and finally the 15 ms pause.
int kavmod_vm_set_sorvik_request(const kavmod_vm_request* req) {
  if (!req) return kFailed;
  int rc;
  // Type 9 gets the MFR_SPECIFIC_02 write and skips ON_OFF_CONFIG. Type 8 skips both ON_OFF_CONFIG
  // and the margin word. Every other type goes through ON_OFF_CONFIG.
  bool mfr_device = req->dev_type == KAVMOD_VM_DEV_TYPE_9;
  bool plain_device = req->dev_type != KAVMOD_VM_DEV_TYPE_8 && !mfr_device;
  // This failure returns at once, without the pause.
  if (mfr_device && write_byte(req, kMfrSpecific02, 1) != 0) {
    TRACE(VTLOG_ERROR, MSG_MFR_FAILED, req->bus, req->addr);
    return kFailed;
  }
  if (req->page != kNoPage && (rc = write_byte(req, kPage, req->page)) != 0) {
    TRACE(VTLOG_ERROR, MSG_PAGE_FAILED, req->bus, req->addr, req->page);
    return fail_with_pause(rc);
  }
  // A failed read would write back whatever was in the buffer.
  u8 operation = 0;
  if (read_byte(req, kOperation, &operation) != 0) {
    TRACE(VTLOG_ERROR, MSG_OPERATION_READ_FAILED, req->bus, req->addr);
    return fail_with_pause(kFailed);
  }
  // Keeps the device's other OPERATION bits and sets 0x80 before the final value goes out. For
  // example, a read of 0x14 writes 0x94.
  if (write_byte(req, kOperation, operation | kOperationOn) != 0) {
    TRACE(VTLOG_ERROR, MSG_OPERATION_FAILED, req->bus, req->addr);
    return fail_with_pause(kFailed);
  }
  if (plain_device) {
    u8 config = 0;
    if (read_byte(req, kOnOffConfig, &config) != 0) {
      TRACE(VTLOG_ERROR, MSG_ON_OFF_READ_FAILED, req->bus, req->addr);
      return fail_with_pause(kFailed);
    }
    TRACE(VTLOG_NOTICE, MSG_ON_OFF_VALUE, config, req->bus, req->addr);
    // Only when the enable bit is clear, it is set and the polarity bit is cleared. For example,
    // 0x17 becomes 0x1B.
    if (!(config & kOnOffCmdEnable)) {
      config = static_cast<u8>((config | kOnOffCmdEnable) & ~kOnOffPolarity);
      if (write_byte(req, kOnOffConfig, config) != 0) {
        TRACE(VTLOG_ERROR, MSG_ON_OFF_SET_FAILED, config, req->bus, req->addr);
        return fail_with_pause(kFailed);
      }
    }
  }
  // The final OPERATION byte is req->operation in either case.
  u8 value = req->operation == kOperationOn ? kOperationOn : req->operation;
  if (req->operation != kOperationOn && req->dev_type != KAVMOD_VM_DEV_TYPE_8 && req->margin != 0) {
    u32 word = req->margin;  // its result is not looked at: OPERATION decides
    // Sends the first two bytes of word under margin_cmd. On a little-endian host, margin 0x1234
    // goes out as 0x34 then 0x12.
    transfer(req, kTypeWriteWord, req->margin_cmd, 2, &word, 0);
  }
  if (write_byte(req, kOperation, value) != 0) {
    TRACE(VTLOG_ERROR, MSG_SET_FAILED, req->bus, req->addr, req->operation, req->page);
    return fail_with_pause(kFailed);
  }
  zt_msleep(kPauseMs);
  return 0;
}

}  // extern "C"

// Register access of the BCM84888 driver: the read and write conventions, the
// bit poll, the register callins, the firmware command mailbox, super isolate,
// MDIO-side select and the download configuration writer.
#include "bcm84888.h"

// Each entry pairs a message id with its format. Callers pass the id plus the arguments that fill
// it, so the argument order must match the format's conversions.
#define BCM84888_ACCESS_MSGS(X)                                                               \
  X(MSG_DOM_READ, "DOM: READ MDIO %s ")                                                       \
  X(MSG_DOM_WRITE, "DOM: WRITE MDIO %s ")                                                     \
  X(MSG_DOM_READ_FAILED, "DOM: MDIO_READ %s FAILED")                                          \
  X(MSG_DOM_WRITE_FAILED, "DOM: WRITE %s FAILED")                                             \
  X(MSG_READ_ERROR_RETRY, "BCM84888: %s read error D:%d R:0x%04x(%d) with retry cnt %d")      \
  X(MSG_READ_ERROR, "BCM84888: %s read error D:%d R:0x%04x(%d)")                              \
  X(MSG_READ, "BCM84888: %s read D:%d R:0x%04x(%d) V:0x%04x(%d)")                             \
  X(MSG_WRITE, "BCM84888: %s write D:%d R:0x%04x(%d) V:0x%04x(%d)")                           \
  X(MSG_WRITE_ERROR, "BCM84888: %s write error D:%d R:0x%04x(%d) V:0x%04x(%d)")               \
  X(MSG_POLL_BIT_FAIL, "BCM84888: %s poll_bit fail D:%d R:0x%04x M:0x%04x C:0x%04x S:0x%04x") \
  X(MSG_SHADOW_WR_FAIL, "BCM84888: %s 84888:Wr-Unable to config Shadow Reg0x18 Rd Op")        \
  X(MSG_SHADOW_RD_FAIL, "BCM84888: %s 84888:Rd-Unable to Read Shadow Reg0x18")                \
  X(MSG_READ_REG, "BCM84888: %s read_reg D:%d R:0x%04x")                                      \
  X(MSG_READ_REG_FAIL, "BCM84888: %s read_reg D:%d R:0x%04x fail")                            \
  X(MSG_WRITE_REG, "BCM84888: %s write_reg D:%d R:0x%04x V:0x%04x")                           \
  X(MSG_WRITE_REG_FAIL, "BCM84888: %s write_reg D:%d R:0x%04x V:0x%04x fail")                 \
  X(MSG_EXECUTE_CMD, "BCM84888: %s execute_cmd 0x%04x")                                       \
  X(MSG_EXECUTE_DATA, "BCM84888: %s execute_cmd data%d 0x%04x")                               \
  X(MSG_POLL_CMD_STATUS_FAIL, "BCM84888: %s poll_cmd_status fail 0x%04x")                     \
  X(MSG_EXECUTE_RETRY, "BCM84888: %s execute_cmd 0x%04x retry %d")                            \
  X(MSG_EXECUTE_FAIL, "BCM84888: %s execute_cmd 0x%04x fail")                                 \
  X(MSG_SUPER_ISOLATE, "BCM84888: %s super_isolate %s")                                       \
  X(MSG_SUPER_ISOLATE_FAIL, "BCM84888: %s super_isolate %s fail")                             \
  X(MSG_SELECT, "BCM84888: %s select %s")                                                     \
  X(MSG_SELECT_PAIR_MISSING, "BCM84888: %s select_mac pair missing")
VTLOG_MESSAGES(bcm84888_access_msgs, BCM84888_ACCESS_MSGS)

namespace bcm84888 {

namespace {

// With 12 attempts 100 us apart, a failing read waits 1.1 ms in all before giving up.
constexpr u32 kReadAttempts = 12;
constexpr u32 kReadWaitUs = 100;
// The retry count the read-error traces print.
constexpr u32 kRetryCountTraced = 10;
// Reads made by poll_bit and wait_mailbox before they give up.
constexpr u32 kPolls = 20;
constexpr u32 kMailboxWaitUs = 100000;
constexpr u32 kSuperIsolateWaitUs = 50000;
// Full mailbox rounds execute_cmd tries before failing.
constexpr u32 kCmdAttempts = 5;
// Writes apply_dwld_cfg makes to one verified register before failing.
constexpr u32 kVerifyWrites = 1000;

constexpr u16 kDevAn = 7;
constexpr u16 kRegPoll = 0x400E;
constexpr u16 kRegGlobalConfig = 0x401A;
constexpr u16 kRegSelectMac = 0x8003;
constexpr u16 kRegMdioControl0 = 0x4110;
constexpr u16 kRegMdioControl1 = 0x4111;
constexpr u16 kRegMdioControl3 = 0x4113;
// Shadow access goes through this register: a write selects the shadow, and the next read returns
// it.
constexpr u16 kRegShadow = 0xFFF8;
// Clause-22 registers are reached in device 7 at 0xFFE0 plus the register number, e.g. register 1
// at 0xFFE1.
constexpr u16 kC22Base = 0xFFE0;

// 0x0002 and 0xBBBB both mean the mailbox is still working; any other status ends the wait.
constexpr u16 kStatusBusy = 0x0002;
constexpr u16 kStatusBusyAlt = 0xBBBB;

bool mailbox_busy(u16 status) { return status == kStatusBusy || status == kStatusBusyAlt; }

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(bcm84888_access_msgs, msg, level, args...);
}
template <typename... A>
void t_dom(unsigned msg, int level, A... args) {
  trace_dom(bcm84888_access_msgs, msg, level, args...);
}

// The read convention's retries: up to 12 reads, 100 us apart.
bool read_with_retries(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value) {
  // The first attempt is immediate and the wait comes only before each retry, so a first-try
  // success costs no delay.
  for (u32 attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (attempt) dev_delay(kReadWaitUs);
    if (ephy::hw_read(obj, devad, reg, value) == 0) return true;
  }
  return false;
}

}  // namespace

// On failure *value is left untouched, and the error is traced in the transceiver module and,
// unless dom_traces is false, in the device-object module. On success the value is stored and
// traced.
dev_ephy_status read(dev_ephy_obj* obj, u16 devad, u16 reg, const char* label, u16* value, bool dom_traces) {
  if (dom_traces) t_dom(MSG_DOM_READ, kRegDebug, label);
  u16 v = 0;
  if (!read_with_retries(obj, devad, reg, &v)) {
    t(MSG_READ_ERROR_RETRY, kError, name(obj).text, devad, reg, reg, kRetryCountTraced);
    if (dom_traces) t_dom(MSG_DOM_READ_FAILED, kError, label);
    return EPHY_FAIL;
  }
  *value = v;
  t(MSG_READ, kRegDebug, name(obj).text, devad, reg, reg, v, v);
  return EPHY_OK;
}

// The write is traced before it is tried, so a failed write leaves both the attempt and the error
// in the trace.
dev_ephy_status write(dev_ephy_obj* obj, u16 devad, u16 reg, const char* label, u16 value) {
  t_dom(MSG_DOM_WRITE, kRegDebug, label);
  t(MSG_WRITE, kRegDebug, name(obj).text, devad, reg, reg, value, value);
  if (ephy::hw_write(obj, devad, reg, value) != 0) {
    t(MSG_WRITE_ERROR, kError, name(obj).text, devad, reg, reg, value, value);
    t_dom(MSG_DOM_WRITE_FAILED, kError, label);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Bits outside mask keep their read value, and bits of bits outside mask are ignored. For example,
// 0x1234 with mask 0x8000 and bits 0xFFFF writes 0x9234. A failed read skips the write.
dev_ephy_status modify(dev_ephy_obj* obj, u16 devad, u16 reg, const char* label, u16 mask, u16 bits) {
  u16 v = 0;
  if (read(obj, devad, reg, label, &v) != EPHY_OK) return EPHY_FAIL;
  return write(obj, devad, reg, label, static_cast<u16>((v & ~mask) | (bits & mask)));
}

// Returns 0 on the first read whose masked value differs from busy, and 4 at once on a read error.
// The wait follows every busy read, the last included, so 20 busy reads cost 20 waits before the
// failure trace.
dev_ephy_status poll_bit(dev_ephy_obj* obj, u16 devad, u16 reg, u16 mask, u16 busy, u32 wait_us) {
  u16 v = 0;
  for (u32 i = 0; i < kPolls; ++i) {
    if (read(obj, devad, reg, "POLL", &v) != EPHY_OK) return EPHY_FAIL;
    if ((v & mask) != busy) return EPHY_OK;
    dev_delay(wait_us);
  }
  t(MSG_POLL_BIT_FAIL, kError, name(obj).text, devad, reg, mask, busy, v);
  return EPHY_FAIL;
}

// *last is updated after every successful read, so after a timeout it holds the final busy status;
// a failed read leaves it unchanged. In the worst case there are 20 reads and 2 s of waits.
dev_ephy_status wait_mailbox(dev_ephy_obj* obj, u16* last) {
  u16 status = 0;
  for (u32 i = 0; i < kPolls; ++i) {
    if (read(obj, kDevVendor, kRegCmdStatus, "CMD_STATUS", &status) != EPHY_OK) return EPHY_FAIL;
    *last = status;
    if (!mailbox_busy(status)) return EPHY_OK;
    dev_delay(kMailboxWaitUs);
  }
  t(MSG_POLL_CMD_STATUS_FAIL, kError, name(obj).text, status);
  return EPHY_FAIL;
}

// *value is zeroed first, so every failure answers 0. Clause-22 requests use device 7 whatever
// devad says.
dev_ephy_status read_retry(dev_ephy_obj* obj, u32 clause45, u32 devad_in, u32 mode, u32 reg_in, u16* value) {
  *value = 0;
  u16 devad = static_cast<u16>(clause45 ? devad_in : kDevAn);
  u16 reg = static_cast<u16>(reg_in);
  u16 v = 0;
  // Mode 0 uses the retrying read; for clause 22 the register is mapped into 0xFFE0, so 0x0A
  // becomes 0xFFEA.
  if (mode == 0) {
    if (!clause45) reg = static_cast<u16>(kC22Base | reg);
    if (!read_with_retries(obj, devad, reg, &v)) {
      t(MSG_READ_ERROR_RETRY, kError, name(obj).text, devad, reg, reg, kRetryCountTraced);
      return EPHY_FAIL;
    }
  } else if (mode == 1) {
    // Shadow register 0x18: select the shadow for reading, then read it.
    if (ephy::hw_write(obj, devad, kRegShadow, static_cast<u16>((reg << 12) | 7)) != 0) {
      t(MSG_SHADOW_WR_FAIL, kError, name(obj).text);
      return EPHY_FAIL;
    }
    // The selector written is (reg << 12) | 7, e.g. 0x2007 for shadow 2. The single read that
    // follows, made without retries, returns the shadow value from that same register.
    reg = kRegShadow;
    if (ephy::hw_read(obj, devad, reg, &v) != 0) {
      t(MSG_SHADOW_RD_FAIL, kError, name(obj).text);
      return EPHY_FAIL;
    }
  } else if (ephy::hw_read(obj, devad, reg, &v) != 0) {
    // Any other mode makes one read of the computed device and the register as given, with no
    // retries.
    t(MSG_READ_ERROR, kError, name(obj).text, devad, reg, reg);
    return EPHY_FAIL;
  }
  *value = v;
  t(MSG_READ, kRegDebug, name(obj).text, devad, reg, reg, v, v);
  return EPHY_OK;
}

// The request is traced before the output pointer is checked. While the firmware is down its
// ucode_status is returned; otherwise the value comes from read_retry.
dev_ephy_status read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u16* value) {
  if (bad_object(obj, "read_reg")) return EPHY_BAD_ARG;
  t(MSG_READ_REG, kDebug, name(obj).text, devad, reg);
  if (bad_output(obj, value, "read_reg")) return EPHY_BAD_ARG;
  dev_ephy_status status;
  if (firmware_down(obj, "read_reg", &status)) return status;
  status = read_retry(obj, clause45, devad, mode, reg, value);
  if (status != EPHY_OK) t(MSG_READ_REG_FAIL, kError, name(obj).text, devad, reg);
  return status;
}

// Modes 0 and 1 map clause-22 requests to device 7 as read_retry does, and mode 0 also maps the
// register into 0xFFE0. Mode 1 sends the value to 0xFFF8, while other modes use devad and reg
// exactly as given. Arguments are cut to 16 bits, and the single write has no retry.
dev_ephy_status write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad_in, u32 mode, u32 reg_in, u32 value_in) {
  if (bad_object(obj, "write_reg")) return EPHY_BAD_ARG;
  t(MSG_WRITE_REG, kDebug, name(obj).text, devad_in, reg_in, value_in);
  dev_ephy_status status;
  if (firmware_down(obj, "write_reg", &status)) return status;
  u16 devad = static_cast<u16>(devad_in);
  u16 reg = static_cast<u16>(reg_in);
  u16 value = static_cast<u16>(value_in);
  if (mode == 0 || mode == 1) {
    devad = static_cast<u16>(clause45 ? devad_in : kDevAn);
    if (mode == 0 && !clause45) reg = static_cast<u16>(kC22Base | reg);
    if (mode == 1) {
      value = static_cast<u16>(value | reg);  // the register argument carries the shadow selector
      reg = kRegShadow;
    }
  }
  t(MSG_WRITE, kRegDebug, name(obj).text, devad, reg, reg, value, value);
  if (ephy::hw_write(obj, devad, reg, value) != 0) {
    t(MSG_WRITE_ERROR, kError, name(obj).text, devad, reg, reg, value, value);
    // One trace shows the register actually written, the other the caller's own arguments.
    t(MSG_WRITE_REG_FAIL, kError, name(obj).text, devad_in, reg_in, value_in);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// data must hold count words, written to 0x4038 onward (0x4037 + k) only during attempt 0 once it
// finds the mailbox free, so later attempts reissue just the command word. Each attempt waits for
// a free mailbox, writes the command, waits again and succeeds only on status 0x0004. A timeout or
// any other status moves to the next of the five attempts, while a failed write ends the call at
// once.
dev_ephy_status execute_cmd(dev_ephy_obj* obj, u8 count, u16 cmd, const u16* data) {
  t(MSG_EXECUTE_CMD, kRegDebug, name(obj).text, cmd);
  for (u32 attempt = 0; attempt < kCmdAttempts; ++attempt) {
    u16 status = 0;
    if (wait_mailbox(obj, &status) != EPHY_OK) {
      t(MSG_EXECUTE_RETRY, kDebug, name(obj).text, cmd, attempt);
      continue;
    }
    if (attempt == 0) {
      for (u32 k = 1; k <= count; ++k) {
        t(MSG_EXECUTE_DATA, kRegDebug, name(obj).text, k, data[k - 1]);
        if (write(obj, kDevVendor, static_cast<u16>(kRegCmdStatus + k), "CMD_DATA", data[k - 1]) != EPHY_OK) {
          return EPHY_FAIL;
        }
      }
    }
    if (write(obj, kDevVendor, kRegCmd, "CMD", cmd) != EPHY_OK) return EPHY_FAIL;
    if (wait_mailbox(obj, &status) != EPHY_OK) continue;
    if (status == kStatusDone) return EPHY_OK;
    t(MSG_EXECUTE_RETRY, kDebug, name(obj).text, cmd, attempt);
  }
  t(MSG_EXECUTE_FAIL, kError, name(obj).text, cmd);
  return EPHY_FAIL;
}

// Sets or clears bit 15 of GLOBAL_CONFIG, then waits until bit 1 of 0x400E reads clear, at most 20
// reads 50 ms apart (1 s). A failed modify skips the poll.
dev_ephy_status super_isolate(dev_ephy_obj* obj, bool on) {
  const char* state = on ? "ON" : "OFF";
  t(MSG_SUPER_ISOLATE, kDebug, name(obj).text, state);
  if (modify(obj, kDevVendor, kRegGlobalConfig, "GLOBAL_CONFIG", 0x8000, on ? 0x8000 : 0) != EPHY_OK)
    return EPHY_FAIL;
  if (poll_bit(obj, kDevVendor, kRegPoll, 0x0002, 0x0002, kSuperIsolateWaitUs) != EPHY_OK) {
    t(MSG_SUPER_ISOLATE_FAIL, kError, name(obj).text, state);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Revision-0 parts also get SELECT_MAC written. An odd-address PHY selecting the MAC writes it on
// its partner too, looked up through pair_lpn in the registry, and fails if that slot is out of
// range or empty. Then the three MDIO control words are written: 0x2004 to all three for the MAC,
// or 0x0001, 0x0001 and 0x1002 for the line. The first failed write ends the call.
dev_ephy_status select(dev_ephy_obj* obj, bool mac) {
  t(MSG_SELECT, kDebug, name(obj).text, mac ? "MAC" : "LINE");
  bcm84888_context* c = ctx(obj);
  if (revision(c) == 0) {
    if (write(obj, kDevVendor, kRegSelectMac, "SELECT_MAC", mac ? 1 : 0) != EPHY_OK) return EPHY_FAIL;
    const ephy_port_desc* desc = ephy::port_desc(obj);
    if (mac && desc && (desc->phy_addr & 1)) {
      dev_ephy_obj* partner = c->pair_lpn < BCM84888_PORTS ? bcm84888_ephy[c->pair_lpn] : nullptr;
      if (!partner) {
        t(MSG_SELECT_PAIR_MISSING, kError, name(obj).text);
        return EPHY_FAIL;
      }
      if (write(partner, kDevVendor, kRegSelectMac, "SELECT_MAC", 1) != EPHY_OK) return EPHY_FAIL;
    }
  }
  const u16 control01 = mac ? 0x2004 : 0x0001;
  const u16 control3 = mac ? 0x2004 : 0x1002;
  if (write(obj, kDevVendor, kRegMdioControl0, "MDIO_CONTROL_0", control01) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, kDevVendor, kRegMdioControl1, "MDIO_CONTROL_1", control01) != EPHY_OK) return EPHY_FAIL;
  if (write(obj, kDevVendor, kRegMdioControl3, "MDIO_CONTROL_3", control3) != EPHY_OK) return EPHY_FAIL;
  return EPHY_OK;
}

// PHYs are walked in group order, skipping empty slots, and each gets every record whose phy_mask
// has its position bit; mask 0x5, for example, hits positions 0 and 2. Values are cut to 16 bits.
// With verify set, the value is rewritten until it reads back, at most 1000 writes. Any failure
// ends the whole walk with 4, leaving earlier PHYs and records already written.
dev_ephy_status apply_dwld_cfg(dev_ephy_obj* const* group, const dwld_cfg* records, size_t count) {
  for (u32 pos = 0; pos < kGroupSize; ++pos) {
    dev_ephy_obj* phy = group[pos];
    if (!phy) continue;
    for (size_t i = 0; i < count; ++i) {
      const dwld_cfg& r = records[i];
      if (!(r.phy_mask & (1u << pos))) continue;
      const u16 value = static_cast<u16>(r.value);
      for (u32 writes = 1;; ++writes) {
        if (write(phy, r.devad, r.reg, "DWLD_CFG", value) != EPHY_OK) return EPHY_FAIL;
        if (!r.verify) break;
        u16 back = 0;
        if (read(phy, r.devad, r.reg, "DWLD_CFG", &back) != EPHY_OK) return EPHY_FAIL;
        if (back == value) break;
        if (writes == kVerifyWrites) return EPHY_FAIL;
      }
    }
  }
  return EPHY_OK;
}

}  // namespace bcm84888

// BCM54182 feature queries and settings: the two dispatchers, line loopback,
// the 10BASE-T radiation workaround, the SerDes MDIO address, the MAC-side
// autoneg wish, the quad PLL workaround and the status display.
#include "bcm54182.h"
#include "xcvr.h"

// Each row pairs a message id with its text for this file's trace table.
#define BCM54182_FEATURE_MSGS(X)                                                                    \
  X(MSG_GET_FAILED, "get feature failed")                                                           \
  X(MSG_SET_FAILED, "set feature failed")                                                           \
  X(MSG_GET_UNSUPPORTED, "Feature not supported %d")                                                \
  X(MSG_SET_UNSUPPORTED, "54182: received unsupported case %d")                                     \
  X(MSG_DEV_EPHY_NULL, "BCM54182: dev_ephy is NULL")                                                \
  X(MSG_GET_LOOPBACK_FAILED, "get line loopback failed")                                            \
  X(MSG_SET_LOOPBACK_FAILED, "dev ephy set line loopback failed")                                   \
  X(MSG_SOFT_RESET_FAILED, "54182: Soft reset failed")                                              \
  X(MSG_RADIATION_FAILED, "dev ephy radiation workaround failed")                                   \
  X(MSG_RADIATION, "BCM54182:Wr-R:0x01E4(%d), Wr-R:0x01EA(%d)")                                     \
  X(MSG_QSGMII_ADDR_FAILED, "dev ephy set qsgmii phy addr failed")                                  \
  X(MSG_MAC_AN_FAILED, "dev ephy set mac autoneg failed")                                           \
  X(MSG_MAC_AN_SET_FAILED, "BCM54182: Failed to set mac autoneg")                                   \
  X(MSG_MAC_AN, "BCM54182: set mac autoneg: %d")                                                    \
  X(MSG_PLL_INVALID, "PHY PLL workaround failed due to invalid args")                               \
  X(MSG_PLL_NO_CTX, "PHY PLL workaround failed - driver context NULL")                              \
  X(MSG_PLL_APPLIED, "PHY PLL workaround already applied lpn[%d]")                                  \
  X(MSG_PLL_APPLY, "BCM54182: Apply PLL workaround for lpn[%d]")                                    \
  X(MSG_PLL_NO_OBJ, "PHY PLL workaround - failed to get dev_ephy for lpn = %d")                     \
  X(MSG_PLL_NO_PORT_CTX, "PHY PLL workaround - failed to get driver ctx for lpn = %d")              \
  X(MSG_PLL_PHY_PORT, "Phy_port for lpn [%d] = %d")                                                 \
  X(MSG_PLL_SLOT_TAKEN, "PHY PLL workaround - quad slot %d taken again by lpn = %d")                \
  X(MSG_PLL_FAILED, "PHY PLL workaround failed for 1st Quad for lpn = %d")                          \
  X(MSG_SHOW_FAILED, "dev ephy show phy ctrl status failed")                                        \
  X(MSG_MDIX_INFO,                                                                                  \
    " get_mdix_info[lpn=%d], AUTO_MDIX_DIS_CTRL[%x], AUTO_MDIX_STATUS[%x],\n MANUAL_MDI_SWAP[%x], " \
    "FORCE_AUTO_MDIX[%x]")                                                                          \
  X(MSG_MDIX_EXT_CTRL, "BCM54182_PHY_EXT_CTRL_REG = [0x%x]")                                        \
  X(MSG_MDIX_EXT_STATUS, "BCM54182_PHY_EXT_STATUS_REG = [0x%x]")                                    \
  X(MSG_MDIX_TEST1, "BCM54182_TEST_1_REG =  [0x%x]")                                                \
  X(MSG_MDIX_MISC, "BCM54182_CU_MISC_CTRL_REG = [0x%x]")
VTLOG_MESSAGES(bcm54182_feature_msgs, BCM54182_FEATURE_MSGS)

namespace bcm54182 {

namespace {

// Forwards to trace with this file's message table.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm54182_feature_msgs, msg, level, args...);
}

// Reads the first u32 at data. The set_feature null check means data is non-null, and it must
// point to at least four bytes.
u32 word0(const void* data) { return *static_cast<const u32*>(data); }

// ---- line loopback (id 7) ----

constexpr u16 kLineLoopback = 1u << 15;  // RDB 0x02C

// read_flag stores in the u32 at data whether bit 15 of the misc test register is set.
dev_ephy_status get_line_loopback(dev_ephy_obj* obj, void* data) {
  if (!obj) {
    note(MSG_GET_LOOPBACK_FAILED, kArgError);
    return EPHY_FAIL;
  }
  return read_flag(obj, regs::kMiscTest, kLineLoopback, static_cast<u32*>(data));
}

// Bit 5 of the power MII control register is cleared before loopback is changed; show_phy prints
// that bit as copper power down. Turning loopback on returns at once, while turning it off also
// soft-resets the PHY.
dev_ephy_status set_line_loopback(dev_ephy_obj* obj, const void* data) {
  if (!obj) {
    note(MSG_SET_LOOPBACK_FAILED, kArgError);
    note(MSG_DEV_EPHY_NULL, kError);
    return EPHY_FAIL;
  }
  const bool on = word0(data) != 0;
  if (set_bits(obj, regs::kPowerMiiControl, 1u << 5, false) != EPHY_OK) return EPHY_FAIL;
  if (set_bits(obj, regs::kMiscTest, kLineLoopback, on) != EPHY_OK) return EPHY_FAIL;
  if (on) return EPHY_OK;
  if (soft_reset(obj) != EPHY_OK) {
    note(MSG_SOFT_RESET_FAILED, kError);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// ---- 10BASE-T radiation workaround (id 42) ----

dev_ephy_status radiation_workaround(dev_ephy_obj* obj, const void* data) {
  if (!obj) {
    note(MSG_RADIATION_FAILED, kArgError);
    note(MSG_DEV_EPHY_NULL, kError);
    return EPHY_FAIL;
  }
  // On: the workaround values; off: the values init writes.
  const bool on = word0(data) != 0;
  // On writes 0x0002 to 0x1E4 and 0x33C0 to 0x1EA; off writes 0x0000 and 0x0100. A failed write to
  // 0x1E4 skips the 0x1EA write.
  const u16 r1e4 = on ? 0x0002 : 0x0000;
  const u16 r1ea = on ? 0x33C0 : 0x0100;
  note(MSG_RADIATION, kDebug, u32{r1e4}, u32{r1ea});
  if (write(obj, Reg{kRdb, 0x1E4, "Write RDB reg 0x01E4 "}, r1e4) != EPHY_OK) return EPHY_FAIL;
  return write(obj, Reg{kRdb, 0x1EA, "Write RDB reg 0x01EA "}, r1ea);
}

// ---- SerDes MDIO address (id 44) and MAC-side autoneg (id 130) ----

dev_ephy_status set_serdes_address(dev_ephy_obj* obj, const void* data) {
  if (!obj) {
    note(MSG_QSGMII_ADDR_FAILED, kArgError);
    note(MSG_DEV_EPHY_NULL, kError);
    return EPHY_FAIL;
  }
  // Only stores the address, which is the data word plus 8, so 2 gives 10 and 0 gives the default
  // 8 set at creation. No register is written here.
  ctx(obj)->qsgmii_phy_addr = word0(data) + 8;
  return EPHY_OK;
}

dev_ephy_status set_mac_an(dev_ephy_obj* obj, const void* data) {
  if (!obj) {
    note(MSG_MAC_AN_FAILED, kArgError);
    note(MSG_DEV_EPHY_NULL, kError);
    note(MSG_MAC_AN_SET_FAILED, kError);
    return EPHY_FAIL;
  }
  // Only the context field changes here; no register is written.
  ctx(obj)->mac_an = word0(data);
  note(MSG_MAC_AN, kDebug, ctx(obj)->mac_an);
  return EPHY_OK;
}

// ---- quad PLL workaround (id 57) ----

constexpr u32 kQuadPorts = 4;
// Up to five rounds of the quad steps, each followed by a dev_delay of kPllSettleUs before the
// lock is read.
constexpr u32 kPllAttempts = 5;
constexpr u32 kPllSettleUs = 5000;
// Several Reg constants share one address and differ only in label, so each trace shows which step
// touched the register.
constexpr Reg kPllControl{kRdb, 0x015, "Read RDB 0x0015 for Quad 1"};
constexpr Reg kPllControlWr{kRdb, 0x015, "Write RDB 0x0015 for Quad 1"};
constexpr Reg kPllControlSet{kRdb, 0x015, "Write RDB 0x0015.bit1=1 for Quad 1"};
constexpr Reg kQuadMii{kMii, 0x00, "Read MII 0x0000 for Quad 1"};
constexpr Reg kQuadMiiDown{kMii, 0x00, "Write MII 0x0000.bit11=1 for Quad 1"};
constexpr Reg kQuadMiiUp{kMii, 0x00, "Write MII 0x0000.bit11=0 for Quad 1"};
constexpr Reg kPllStatus1{kRdb, 0x1D1, "Read RDB 0x01D1 - Cnt 1"};
constexpr Reg kPllStatus2{kRdb, 0x1D1, "Read RDB 0x01D1 - Cnt 2"};
// Lock bit in RDB 0x1D1, tested on the second of the two reads per round.
constexpr u16 kPllLocked = 1u << 8;

// One read-modify-write under a read label and a write label.
dev_ephy_status quad_modify(dev_ephy_obj* obj, const Reg& rd, const Reg& wr, u16 bit, bool on) {
  u16 v = 0;
  if (read(obj, rd, &v) != EPHY_OK) return EPHY_FAIL;
  return write(obj, wr, static_cast<u16>(on ? v | bit : v & ~bit));
}

struct quad_step {
  const Reg* rd;
  const Reg* wr;
  u16 bit;
  bool on;
};
// Each step is applied to every filled slot before the next step starts, in this order: clear bit
// 1 of 0x15, set MII bit 11, clear it again, then set bit 1 of 0x15.
constexpr quad_step kQuadSteps[] = {
    {&kPllControl, &kPllControlWr, 1u << 1, false},
    {&kQuadMii, &kQuadMiiDown, 1u << 11, true},
    {&kQuadMii, &kQuadMiiUp, 1u << 11, false},
    {&kPllControl, &kPllControlSet, 1u << 1, true},
};

// The four ports of the quad in lpn order, and each in its slot (phy_port
// modulo 4); 0, or 2 when a port or its context is not found.
struct quad {
  // ports is used to mark every member as applied; slots drives the register steps and the choice
  // of lock port.
  dev_ephy_obj* ports[kQuadPorts] = {};
  dev_ephy_obj* slots[kQuadPorts] = {};
};
// Looks up lpns base to base + 3. A slot collision is only logged: the later port overwrites the
// slot, and ports still holds both.
dev_ephy_status quad_members(u32 base, quad* q) {
  for (u32 i = 0; i < kQuadPorts; ++i) {
    const u32 lpn = base + i;
    dev_ephy_obj* member = xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init(lpn);
    if (!member) {
      note(MSG_PLL_NO_OBJ, kError, lpn);
      return EPHY_BAD_ARG;
    }
    const bcm54182_context* mc = ctx(member);
    if (!mc) {
      note(MSG_PLL_NO_PORT_CTX, kError, lpn);
      return EPHY_BAD_ARG;
    }
    note(MSG_PLL_PHY_PORT, kDebug, lpn, u32{mc->phy_port});
    const u32 slot = mc->phy_port % kQuadPorts;
    if (q->slots[slot]) note(MSG_PLL_SLOT_TAKEN, kError, slot, lpn);
    q->ports[i] = member;
    q->slots[slot] = member;
  }
  return EPHY_OK;
}

// A port already marked applied, or one with lpn 0, returns OK without touching the quad.
dev_ephy_status pll_workaround(dev_ephy_obj* obj) {
  if (!obj) {
    trace_app(bcm54182_feature_msgs, MSG_PLL_INVALID, kError);
    return EPHY_BAD_ARG;
  }
  bcm54182_context* c = ctx(obj);
  if (!c) {
    note(MSG_PLL_NO_CTX, kError);
    return EPHY_FAIL;
  }
  if (c->pll_workaround_applied == 1) {
    note(MSG_PLL_APPLIED, kDebug, u32{c->lpn});
    return EPHY_OK;
  }
  if (c->lpn == 0) return EPHY_OK;
  // Rounds down to the first lpn of the group of four, so lpn 6 gives (5 / 4) * 4 + 1 = 5, and lpn
  // 4 gives 1.
  const u32 base = ((c->lpn - 1u) / kQuadPorts) * kQuadPorts + 1;
  dev_ephy_obj* first = xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init(base);
  note(MSG_PLL_APPLY, kNotice, base);
  // first is only checked for null; quad_members then looks up all four ports again, base
  // included.
  if (!first) {
    trace_app(bcm54182_feature_msgs, MSG_PLL_INVALID, kError);
    return EPHY_BAD_ARG;
  }
  quad q;
  if (dev_ephy_status s = quad_members(base, &q); s != EPHY_OK) return s;
  // Two ports of one slot leave another slot empty: it is skipped, and the
  // lock is read from the first filled slot.
  dev_ephy_obj* lock_port = nullptr;
  for (dev_ephy_obj* member : q.slots) {
    if (member && !lock_port) lock_port = member;
  }
  bool locked = false;
  // A failed step or read returns at once. Only a clean run of all rounds without lock reaches the
  // failure log.
  for (u32 attempt = 0; attempt < kPllAttempts && !locked; ++attempt) {
    for (const quad_step& step : kQuadSteps) {
      for (dev_ephy_obj* member : q.slots) {
        if (member && quad_modify(member, *step.rd, *step.wr, step.bit, step.on) != EPHY_OK) return EPHY_FAIL;
      }
    }
    dev_delay(kPllSettleUs);
    u16 status = 0;
    if (read(lock_port, kPllStatus1, &status) != EPHY_OK ||
        read(lock_port, kPllStatus2, &status) != EPHY_OK) {
      return EPHY_FAIL;
    }
    locked = (status & kPllLocked) != 0;
  }
  if (!locked) {
    note(MSG_PLL_FAILED, kError, base);
    return EPHY_FAIL;
  }
  // Marking all four ports makes later calls for any port in the quad return early at the applied
  // check.
  for (dev_ephy_obj* member : q.ports) ctx(member)->pll_workaround_applied = 1;
  return EPHY_OK;
}

// ---- status display (get id 58) ----

const char* yes_no(u16 v, u16 bit, const char* yes, const char* no) { return (v & bit) ? yes : no; }

struct show_bit {
  const char* label;
  u16 bit;
  const char* set;
  const char* clear;
};
// The array overload deduces the row count, so the tables below carry no separate length.
void show_bits(ephy_show_req* req, u16 v, const show_bit* rows, size_t count) {
  for (size_t i = 0; i < count; ++i)
    ephy::show_line(req, rows[i].label, yes_no(v, rows[i].bit, rows[i].set, rows[i].clear));
}
template <size_t N>
void show_bits(ephy_show_req* req, u16 v, const show_bit (&rows)[N]) {
  show_bits(req, v, rows, N);
}

// Bits of MII control register 0: one label per bit, with the text for a set bit and then for a
// clear bit.
constexpr show_bit kControlRows[] = {
    {"Power-Down      : ", 1u << 11, "Yes", "No"},
    {"AutoNeg         : ", 1u << 12, "Enabled", "Disabled"},
    {"Duplex          : ", 1u << 8, "Full", "Half"},
    {"Loopback        : ", 1u << 14, "Enabled", "Disabled"},
    {"Autoneg Restart : ", 1u << 9, "In progress", "Complete"},
};
constexpr show_bit kEeeRows[] = {
    {"Advt 1000BASE-T-EEE : ", 1u << 2, "Yes", "No"},
    {"Advt 100BASE-TX-EEE : ", 1u << 1, "Yes", "No"},
};
constexpr show_bit kAuxRows[] = {
    {"parallel link detect   : ", 1u << 7, "Detected", "Not Detected"},
    {"Auto Neg page received  : ", 1u << 5, "Received", "Not Received"},
    {"Link ptnr auto neg cap : ", 1u << 4, "Capable", "Not Capable"},
    {"Link ptnr next neg cap : ", 1u << 3, "Capable", "Not Capable"},
    {"Link ptnr dtct rem flt : ", 1u << 6, "Detected", "Not Detected"},
    {"Pause Frame Tx enabled : ", 1u << 1, "Enabled", "Not Enabled"},
    {"Pause Frame Rx enabled : ", 1u << 0, "Enabled", "Not Enabled"},
};

// Automatic MDI crossover on (register 0x10 bit 14 clear), with its four
// registers traced; off when one of them cannot be read.
bool mdix_on(dev_ephy_obj* obj) {
  // The first failed read stops the rest and reports crossover as off, with nothing traced.
  u16 ext = 0, status = 0, test1 = 0, misc = 0;
  if (read(obj, regs::kExtControl, &ext) != EPHY_OK || read(obj, regs::kExtStatus, &status) != EPHY_OK ||
      read(obj, regs::kTest1, &test1) != EPHY_OK || read(obj, regs::kMiscControl, &misc) != EPHY_OK) {
    return false;
  }
  trace_app(bcm54182_feature_msgs, MSG_MDIX_INFO, kNotice, u32{ctx(obj)->lpn}, u32{ext & 0x4000u},
            u32{status & 0x2000u}, u32{test1 & 0x80u}, u32{misc & 0x200u});
  trace_app(bcm54182_feature_msgs, MSG_MDIX_EXT_CTRL, kNotice, u32{ext});
  trace_app(bcm54182_feature_msgs, MSG_MDIX_EXT_STATUS, kNotice, u32{status});
  trace_app(bcm54182_feature_msgs, MSG_MDIX_TEST1, kNotice, u32{test1});
  trace_app(bcm54182_feature_msgs, MSG_MDIX_MISC, kNotice, u32{misc});
  return !(ext & 0x4000);
}

// req is non-null when the call comes through get_feature. Each failed read ends the display, and
// the lines already printed stay.
void show_phy(dev_ephy_obj* obj, ephy_show_req* req) {
  if (!obj || !req->print) {
    note(MSG_SHOW_FAILED, kArgError);
    return;
  }
  req->print(req, "\n\nPhy Configuration :\n");
  req->print(req, "------------------\n");
  u16 v = 0;
  if (read(obj, regs::kMiiControl, &v) != EPHY_OK) return;
  show_bits(req, v, kControlRows);
  static const char* const kSpeeds[] = {"10BASE-T", "100BASE-TX", "1000BASE-T", "Reserved"};
  // The index is bit 13 plus twice bit 6. For example, bit 6 set alone gives 2, "1000BASE-T", and
  // both bits set give 3, "Reserved".
  req->print(req, "\nSpeed      : %s", kSpeeds[((v >> 13) & 1) + 2 * ((v >> 6) & 1)]);
  if (read(obj, regs::kEeeAdvert, &v) != EPHY_OK) return;
  show_bits(req, v, kEeeRows);
  if (read(obj, regs::kPowerMiiControl, &v) != EPHY_OK) return;
  ephy::show_line(req, "Copper Tx/Rx Power  : ", yes_no(v, 1u << 5, "Down", "Up"));
  ephy::show_status(obj, req,
                    {bcm54182_dev_ephy_get_link_status, get_autoneg, bcm54182_dev_ephy_get_speed,
                     bcm54182_dev_ephy_speed_to_str});
  // The extended status register is read twice, and only the second value is used.
  if (read(obj, regs::kExtendedStatus, &v) != EPHY_OK || read(obj, regs::kExtendedStatus, &v) != EPHY_OK)
    return;
  const bool mdix = mdix_on(obj);
  ephy::show_line(req, "Local rcvr status  : ", yes_no(v, 1u << 10, "Ok", "Not Ok"));
  ephy::show_line(req, "Remote rcvr status : ", yes_no(v, 1u << 11, "Receiver ok", "Receiver Not ok"));
  // Bit 13 of the extended status chooses crossover or normal, and mdix_on chooses ON or OFF.
  const char* mdix_text = (v & (1u << 13)) ? (mdix ? "Crossover MDI (ON)" : "Crossover MDI (OFF)")
                                           : (mdix ? "Normal MDI (ON)" : "Normal MDI (OFF)");
  ephy::show_line(req, "MDIX status        : ", mdix_text);
  ephy::show_line(req, "Descrambler locked : ", yes_no(v, 1u << 9, "Locked", "Not Locked"));
  if (read(obj, regs::kAuxStatus, &v) != EPHY_OK) return;
  show_bits(req, v, kAuxRows);
}

}  // namespace

// A null data pointer is refused for every id, including show_phy, whose request is then used as
// req. The reserved ids and tdr support are answered with 1; unknown ids give EPHY_NOT_SUPPORTED.
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  if (!data) {
    note(MSG_GET_FAILED, kArgError);
    return EPHY_FAIL;
  }
  switch (id) {
    case getf_is_tdr_supported:
    case getf_reserved_42:
    case getf_reserved_43:
    case getf_reserved_57:
    case getf_reserved_162:
      return ephy::answer(data, u32{1});
    case getf_tdr_result:
      return tdr_result(obj, static_cast<ephy_tdr_result*>(data));
    case getf_line_loopback:
      return get_line_loopback(obj, data);
    case getf_show_phy:
      show_phy(obj, static_cast<ephy_show_req*>(data));
      return EPHY_OK;
    default:
      note(MSG_GET_UNSUPPORTED, kDebug, id);
      return EPHY_NOT_SUPPORTED;
  }
}

// Unlike get_feature, an unknown id returns EPHY_OK after a debug note. Microcode download is
// accepted without doing anything. Data must be non-null even for the test and PLL ids, which
// ignore it.
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  if (!data) {
    note(MSG_SET_FAILED, kArgError);
    return EPHY_FAIL;
  }
  switch (id) {
    case setf_tdr_test:
      return tdr_test(obj);
    case setf_line_loopback:
      return set_line_loopback(obj, data);
    case setf_dwld_ucode:
      return EPHY_OK;
    case setf_radiation_wa:
      return radiation_workaround(obj, data);
    case setf_serdes_mdio_addr:
      return set_serdes_address(obj, data);
    case setf_pll_wa:
      return pll_workaround(obj);
    case setf_mac_an:
      return set_mac_an(obj, data);
    default:
      note(MSG_SET_UNSUPPORTED, kDebug, id);
      return EPHY_OK;
  }
}

}  // namespace bcm54182

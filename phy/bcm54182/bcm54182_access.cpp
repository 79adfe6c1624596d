// The BCM54182 register spaces: the register callins over six access modes
// (the shadow, expansion and RDB spaces layered on the clause-22 registers),
// the RDB enable/disable bracket, the SerDes register operations through the
// transceiver library, the traced access the callins use and the register dump.
#include "bcm54182.h"
#include "xcvr.h"

// Each X pairs a message id with its format text. The arguments at every note() call must match
// the format's conversions in count and order; for example, MSG_WR_VALUE takes seven numbers, and
// the register and value each appear twice, once in hex and once in decimal.
#define BCM54182_ACCESS_MSGS(X)                                                   \
  X(MSG_DOM_READ, "DOM: READ_EPHY_REG %s ")                                       \
  X(MSG_DOM_WRITE, "DOM: WRITE_EPHY_REG %s ")                                     \
  X(MSG_DOM_READ_FAILED, "DOM: READ_EPHY_REG %s FAILED")                          \
  X(MSG_DOM_WRITE_FAILED, "DOM: WRITE_EPHY_REG %s FAILED")                        \
  X(MSG_MDIO_READ, "DOM: READ MDIO %s ")                                          \
  X(MSG_MDIO_WRITE, "DOM: WRITE MDIO %s ")                                        \
  X(MSG_MDIO_READ_FAILED, "DOM: MDIO_READ %s FAILED")                             \
  X(MSG_MDIO_WRITE_FAILED, "DOM: WRITE %s FAILED")                                \
  X(MSG_READ_FAILED, "dev ephy read reg failed")                                  \
  X(MSG_RD_MODE, "54182:Rd-Mode:%d, Page:%d, Reg:%d")                             \
  X(MSG_RD_VALUE, "54182:Rd-M:%d,P:%d,R:0x%04x(%d),V:0x%04x(%d)")                 \
  X(MSG_WR_VALUE, "54182:Wr-M:%d,D:%d,P:%d,R:0x%04x(%d),Val:0x%04x(%d)")          \
  X(MSG_RD_SHADOW18, "54182:Rd-0x18 Shadow Register ReadOperation")               \
  X(MSG_RD_SHADOW18_SELECT, "54182:Wr-Unable to config Shadow Reg0x18 Rd Op")     \
  X(MSG_RD_SHADOW18_FAILED, "54182:Rd-Unable to Read Shadow Reg0x18")             \
  X(MSG_RD_SHADOW1C, "54182:Rd-0x1C Shadow Register ReadOperation")               \
  X(MSG_RD_SHADOW1C_SELECT, "54182:Wr-Unable to config Shadow Reg 0x1C Rd Op")    \
  X(MSG_RD_SHADOW1C_FAILED, "54182:Rd-Unable to Read Shadow Reg 0x1C")            \
  X(MSG_RD_EXPANSION, "54182: Rd - Expansion Register Read Operation")            \
  X(MSG_RD_RDB, "54182: Rd - RDB Register Read Operation")                        \
  X(MSG_RDB_ENABLE_FAILED, "54182:Unable to config enable RDB Mode")              \
  X(MSG_RDB_DISABLE_FAILED, "54182:Unable to config disable RDB Mode")            \
  X(MSG_RD_RDB_SELECT, "54182:Wr-Unable to config Expansion Rd Op")               \
  X(MSG_RDB_WR_VALUE, "54182:Wr-M:%d,P:%d,R:0x%02X(%d),Val:0x%04X(%d)")           \
  X(MSG_RDB_RD_VALUE, "54182:Rd-M:%d,P:%d,R:0x%02X(%d),V:0x%04X(%d)")             \
  X(MSG_RD_QSGMII, "54182: Rd-QSGMII Register Read Operation")                    \
  X(MSG_RD_INVALID, "54182: Rd - Invalid Page")                                   \
  X(MSG_WR_MODE, "54182:Wr-Mode:%d, Page:%d, Reg:%d, Val:0x%x")                   \
  X(MSG_WR_SHADOW18, "54182:Wr-0x18 Shadow Register Write Operation")             \
  X(MSG_WR_SHADOW1C, "54182:Wr-0x1C Shadow Register Write Operation")             \
  X(MSG_WR_SHADOW1C_MISMATCH, "54182:Wr-Invalid Shadow 0x1C Reg Address")         \
  X(MSG_WR_EXPANSION, "54182: Wr - Expansion Register Write Operation")           \
  X(MSG_WR_RDB, "54182: Wr - RDB Register Write Operation")                       \
  X(MSG_WR_QSGMII, "54182: Wr-QSGMII Register Write Operation")                   \
  X(MSG_WR_INVALID, "54182: Invalid Page")                                        \
  X(MSG_RDB_BRACKET, "54182:Wr-M:%d,P:0,R:0x%02X(%d),Val:0x%04X(%d)")             \
  X(MSG_RDB_ENABLE_NULL, "BCM54182: Enable rdb access mode failed")               \
  X(MSG_RDB_DISABLE_NULL, "BCM54182: Disable rdb access mode failed")             \
  X(MSG_QSGMII_FAILED, "qsgmii reg op failed")                                    \
  X(MSG_QSGMII_AER, "BCM54182: QSGMII RegOper: Set BAR to AER Write Failed")      \
  X(MSG_QSGMII_LANE, "BCM54182: QSGMII RegOper: Access SGMII Lane Write Failed")  \
  X(MSG_QSGMII_BAR, "BCM54182: QSGMII RegOper: BAR Reg Write Failed")             \
  X(MSG_QSGMII_WRITE_ERROR, "BCM54182: QSGMII Write Op Error")                    \
  X(MSG_QSGMII_READ_ERROR, "BCM54182: QSGMII Read Op Error")                      \
  X(MSG_QSGMII_WR, "54182:QWr-R:0x%02X(%d),Val:0x%04X(%d)")                       \
  X(MSG_QSGMII_RD, "54182:QRd-R:0x%02X(%d),Val:0x%04X(%d)")                       \
  X(MSG_USGMII_FAILED, "dev ephy usgmii reg op failed")                           \
  X(MSG_DEV_EPHY_NULL, "BCM54182: dev_ephy is NULL")                              \
  X(MSG_USGMII_DEVICE, "54182:USGMII RegOper: Device Selection Write Failed")     \
  X(MSG_USGMII_REGISTER, "54182:USGMII RegOper: Register Selection Write Failed") \
  X(MSG_USGMII_DATATYPE, "54182:USGMII RegOper: DataType Selection Write Failed") \
  X(MSG_USGMII_WRITE, "54182:USGMII RegOper: Desired RegWrite Failed")            \
  X(MSG_PHY_DATA_FAILED, "get phy data failed")                                   \
  X(MSG_MALLOC_FAILED, "malloc Failed")
// Expands the list into the table bcm54182_access_msgs. The ids named in the list are the message
// numbers that note() passes to trace.
VTLOG_MESSAGES(bcm54182_access_msgs, BCM54182_ACCESS_MSGS)

namespace bcm54182 {

namespace {

// Sends every text of this file through trace with this file's table, so all of them go to the
// device-object module.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm54182_access_msgs, msg, level, args...);
}

// Indirect-access registers of a port.
constexpr u16 kExpData = 0x15;
// The selector of the expansion space. The expansion number is written here, then the data moves
// through kExpData.
constexpr u16 kExpSelect = 0x17;
constexpr u16 kShadow18Reg = 0x18;
constexpr u16 kShadow1CReg = 0x1C;
constexpr u16 kRdbAddress = 0x1E;
constexpr u16 kRdbData = 0x1F;
// Selector base for the expansion space: the expansion number's low byte is ORed in, so expansion
// 5 becomes 0x0F05.
constexpr u16 kExpSelectBase = 0x0F00;
// Low bits of a shadow-0x18 read select. The shadow number goes into bits 12 to 14, so a read of
// shadow 3 writes 0x3007.
constexpr u16 kShadow18ReadSelect = 0x0007;
// Bit 15 of register 0x1C marks a shadow write; a read select leaves it clear.
constexpr u16 kShadow1CWriteEnable = 0x8000;
// Bit 15 of register 0x18 is ORed in only for writes of shadow 7; the other shadows carry their
// number in the low bits instead.
constexpr u16 kShadow18WriteEnable = 0x8000;

// One host access; the request's device address is the caller's only for a
// clause-45 access. 0 on success.
u32 host(dev_ephy_obj* obj, u32 clause45, u32 devad, u16 reg, u16* value, bool write) {
  // A null object or missing access table gives the nonzero status 1, with no trace.
  if (!obj || !obj->access_ops) return 1;
  auto op = write ? obj->access_ops->ephy_hw_reg_write : obj->access_ops->ephy_hw_reg_read;
  if (!op) return 1;
  // For a clause-22 access the device address is forced to 0, whatever devad holds. A read sends
  // the value 0.
  ephy_reg_req req{static_cast<u16>(clause45 ? devad : 0), reg, write ? *value : u16{0}};
  u32 status = op(obj, clause45, &req);
  // The caller's value changes only on a successful read; after a failure it keeps what it held.
  if (status == 0 && !write) *value = req.value;
  return status;
}
u32 host_read(dev_ephy_obj* obj, u32 clause45, u32 devad, u16 reg, u16* value) {
  return host(obj, clause45, devad, reg, value, false);
}
// Takes the value by copy so host() can receive its address like a read's output.
u32 host_write(dev_ephy_obj* obj, u32 clause45, u32 devad, u16 reg, u16 value) {
  return host(obj, clause45, devad, reg, &value, true);
}

// A write of the indirect selectors with the mode's trace.
u32 traced_write(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u16 reg, u16 value) {
  // The trace is emitted before the write, so it appears even when the write then fails.
  note(MSG_WR_VALUE, kDebug, clause45, devad, mode, u32{reg}, u32{reg}, u32{value}, u32{value});
  return host_write(obj, clause45, devad, reg, value);
}
u32 rdb_write(dev_ephy_obj* obj, u32 clause45, u16 reg, u16 value) {
  // Always traces mode kRdb and always sends device address 0, since the RDB window registers take
  // no devad.
  note(MSG_RDB_WR_VALUE, kDebug, clause45, u32{kRdb}, u32{reg}, u32{reg}, u32{value}, u32{value});
  return host_write(obj, clause45, 0, reg, value);
}
void read_trace(u32 clause45, u32 mode, u16 reg, u16 value) {
  note(MSG_RD_VALUE, kDebug, clause45, mode, u32{reg}, u32{reg}, u32{value}, u32{value});
}

// The RDB bracket: expansion 0x7E cleared opens the RDB window; RDB 0x87 bit
// 15 set closes it.
struct bracket_word {
  // One register/value pair of the RDB bracket; each pair is written in array order.
  u16 reg;
  u16 value;
};
// The selector must precede the data: first expansion 0x7E is selected (0x0F00 | 0x7E), then 0 is
// written to it through register 0x15.
constexpr bracket_word kRdbEnable[] = {{kExpSelect, 0x0F7E}, {kExpData, 0x0000}};
// The address register 0x1E is set to 0x87 before 0x8000 goes to the data register 0x1F.
constexpr bracket_word kRdbDisable[] = {{kRdbAddress, 0x0087}, {kRdbData, 0x8000}};

// Writes both words in order and stops at the first failed write. A null object is traced with the
// caller's own message before failing.
dev_ephy_status rdb_bracket(dev_ephy_obj* obj, u32 clause45, const bracket_word (&words)[2],
                            unsigned null_msg) {
  if (!obj) {
    note(null_msg, kError);
    return EPHY_FAIL;
  }
  for (const bracket_word& w : words) {
    note(MSG_RDB_BRACKET, kDebug, clause45, u32{w.reg}, u32{w.reg}, u32{w.value}, u32{w.value});
    if (host_write(obj, clause45, 0, w.reg, w.value) != 0) return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Adds the generic enable failure text to any failure, so a null object produces two texts.
dev_ephy_status rdb_enable(dev_ephy_obj* obj, u32 clause45) {
  if (rdb_bracket(obj, clause45, kRdbEnable, MSG_RDB_ENABLE_NULL) == EPHY_OK) return EPHY_OK;
  note(MSG_RDB_ENABLE_FAILED, kError);
  return EPHY_FAIL;
}
// Same wrapper for closing the window, with the disable failure text.
dev_ephy_status rdb_disable(dev_ephy_obj* obj, u32 clause45) {
  if (rdb_bracket(obj, clause45, kRdbDisable, MSG_RDB_DISABLE_NULL) == EPHY_OK) return EPHY_OK;
  note(MSG_RDB_DISABLE_FAILED, kError);
  return EPHY_FAIL;
}

// Keeps only the low byte of the number, so 0x1FE selects 0x0FFE, the same as 0xFE.
u16 expansion_select(u32 reg) { return static_cast<u16>(kExpSelectBase | (reg & 0xFF)); }

// One SerDes register through the transceiver library; 0 on success.
u32 serdes(dev_ephy_obj* obj, u32 reg, u16* value, u32 direction) {
  // Reaches the SerDes through the port's MDIO controller, at the context's MDIO port and
  // qsgmii_phy_addr (8 at creation), rather than through the object's access table.
  const ephy_port_desc* desc = ephy::port_desc(obj);
  const bcm54182_context* c = ctx(obj);
  // The library moves a 32-bit word: for a write it is loaded with the value, for a read it starts
  // at 0 and is truncated to 16 bits afterwards.
  u32 word = direction == XCVR_MDIO_WRITE ? *value : 0;
  u32 status =
      xcvr_mdio_reg_rw(desc->mdio_ctrl, c->mdio_port, 0, c->qsgmii_phy_addr, reg, 0, &word, 0, direction);
  if (status == 0 && direction == XCVR_MDIO_READ) *value = static_cast<u16>(word);
  return status;
}
// True on success, after tracing the register and value. On failure it traces fail_msg at
// fail_level and returns false, so a chain joined with && stops at the first failed write.
bool serdes_write(dev_ephy_obj* obj, u32 reg, u16 value, unsigned fail_msg, int fail_level = kError) {
  if (serdes(obj, reg, &value, XCVR_MDIO_WRITE) != 0) {
    note(fail_msg, fail_level);
    return false;
  }
  note(MSG_QSGMII_WR, kDebug, reg, reg, u32{value}, u32{value});
  return true;
}

}  // namespace

// Traces the label before the access, using the MDIO text for clause-45 registers. A failure adds
// a second text with the label after the callin's own trace.
dev_ephy_status read(dev_ephy_obj* obj, const Reg& r, u16* value) {
  note(r.clause45 ? MSG_MDIO_READ : MSG_DOM_READ, kDebug, r.label);
  if (dev_ephy_read_reg(obj, r.clause45, r.devad, r.mode, r.reg, value) != EPHY_OK) {
    note(r.clause45 ? MSG_MDIO_READ_FAILED : MSG_DOM_READ_FAILED, kError, r.label);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Write counterpart of read(): label before the access, failure text with the label after.
dev_ephy_status write(dev_ephy_obj* obj, const Reg& r, u16 value) {
  note(r.clause45 ? MSG_MDIO_WRITE : MSG_DOM_WRITE, kDebug, r.label);
  if (dev_ephy_write_reg(obj, r.clause45, r.devad, r.mode, r.reg, value) != EPHY_OK) {
    note(r.clause45 ? MSG_MDIO_WRITE_FAILED : MSG_DOM_WRITE_FAILED, kError, r.label);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Two separate accesses, not one atomic step. A failed read skips the write. Example: old 0x1140,
// clear 0x1000, set 0x0200 gives 0x0340.
dev_ephy_status modify(dev_ephy_obj* obj, const Reg& r, u16 clear, u16 set) {
  u16 old = 0;
  if (read(obj, r, &old) != EPHY_OK) return EPHY_FAIL;
  return write(obj, r, static_cast<u16>((old & ~clear) | set));
}

// *out is set to 0 before the read, so a failed read reports 0; out itself must not be null.
// Example: bit 0x0004 read set with when_set false gives 0.
dev_ephy_status read_flag(dev_ephy_obj* obj, const Reg& r, u16 bit, u32* out, bool when_set) {
  *out = 0;
  u16 v = 0;
  if (read(obj, r, &v) != EPHY_OK) return EPHY_FAIL;
  *out = ((v & bit) != 0) == when_set ? 1 : 0;
  return EPHY_OK;
}

namespace {

// The 35 registers of the dump, in the host's order.
struct dump_entry {
  // Text shown for the row of the dump.
  const char* label;
  // Register number in the row's mode; the clause-45 rows use full 16-bit addresses such as
  // 0x803D.
  u32 reg;
  u32 clause45;
  u8 mode;
  u8 devad;
};
// Mixes all access modes: the clause-45 rows read device 7 or 3, while the RDB and shadow rows go
// through their windows. The host receives the rows in this order.
constexpr dump_entry bcm54182_phy_data_regs[] = {
    {"Control Register", 0x00, 0, kMii, 0},
    {"Control STATUS", 0x01, 0, kMii, 0},
    {"Phy(B:D3A6) ID 1", 0x02, 0, kMii, 0},
    {"Phy(B:D3A6) ID 2", 0x03, 0, kMii, 0},
    {"Auto-Negotiation Advertisement", 0x04, 0, kMii, 0},
    {"Auto-Negotiation Link Partner", 0x05, 0, kMii, 0},
    {"Auto-Negotiation Expansion Reg", 0x06, 0, kMii, 0},
    {"Next Page Transmit Register", 0x07, 0, kMii, 0},
    {"Link Partner Next page Register ", 0x08, 0, kMii, 0},
    {"1000T Base Control", 0x09, 0, kMii, 0},
    {"PHY Specific Control", 0x10, 0, kMii, 0},
    {"PHY Specific Status", 0x11, 0, kMii, 0},
    {"PHY Specific Interrupt Enable", 0x12, 0, kMii, 0},
    {"PHY Specific Interrupt Status", 0x13, 0, kMii, 0},
    {"EEE Test Ctrl(0x803D)", 0x803D, 1, kMii, 7},
    {"EEE PCS Status1(0x1)", 0x0001, 1, kMii, 3},
    {"EEE Capability Reg(0x14)", 0x0014, 1, kMii, 3},
    {"EEE Advertisement Ctrl(0x3C)", 0x003C, 1, kMii, 7},
    {"EEE Link Partnet Advrt(0x3D)", 0x003D, 1, kMii, 7},
    {"EEE Resolution Status(0x803E)", 0x803E, 1, kMii, 7},
    {"Cu Interrupt Status(0x1A)", 0x1A, 0, kMii, 0},
    {"Cu Interrupt Mask(0x1B)", 0x1B, 0, kMii, 0},
    {"Test 1 Reg(0x1E)", 0x1E, 0, kMii, 0},
    {"Cu Power MII Ctrl RDB(0x02A)", 0x002A, 0, kRdb, 0},
    {"Cu Misc Test RDB(0x02C)", 0x002C, 0, kRdb, 0},
    {"DTE MII Control(0x03)", 3, 0, kShadow18, 0},
    {"Cu Misc Cntrl Reg(0x07)", 7, 0, kShadow18, 0},
    {"10Base-T Radiation RDB Reg(0x01e4)", 0x01E4, 0, kRdb, 0},
    {"10Base-T Radiation RDB Reg(0x01ea)", 0x01EA, 0, kRdb, 0},
    {"RDB Reg(0x21)", 0x0021, 0, kRdb, 0},
    {"RDB Reg(0x2B)", 0x002B, 0, kRdb, 0},
    {"RDB Reg(0x2F)", 0x002F, 0, kRdb, 0},
    {"RDB Reg(0x09)", 0x0009, 0, kRdb, 0},
    {"RDB Reg(0x0C)", 0x000C, 0, kRdb, 0},
    {"Cu Aux Status Summary(0x19)", 0x19, 0, kMii, 0},
};
constexpr u32 kDumpRows = sizeof(bcm54182_phy_data_regs) / sizeof(bcm54182_phy_data_regs[0]);
// Keeps the row count at 35 if rows are added or removed.
static_assert(kDumpRows == 35);

}  // namespace

// Allocates 35 rows through dump_alloc, then fills each row's label, register and value in table
// order. The first failed read hands everything back through dump_release and fails the whole
// dump.
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs, void** values) {
  // Every output pointer is written: a missing one is refused like the count.
  if (!count || !names || !regs || !values) {
    note(MSG_PHY_DATA_FAILED, kArgError);
    return EPHY_FAIL;
  }
  ephy::dump_blocks blocks;
  if (!ephy::dump_alloc(kDumpRows, count, names, regs, values, &blocks)) {
    note(MSG_MALLOC_FAILED, kError);
    return EPHY_FAIL;
  }
  for (u32 i = 0; i < kDumpRows; ++i) {
    const dump_entry& e = bcm54182_phy_data_regs[i];
    ephy::dump_label(blocks, i, e.label);
    // Only the low byte of the register number is recorded, so 0x803D shows as 0x3D and 0x01E4 as
    // 0xE4.
    blocks.regs[i] = static_cast<u8>(e.reg);
    if (dev_ephy_read_reg(obj, e.clause45, e.devad, e.mode, e.reg, &blocks.values[i]) != EPHY_OK) {
      ephy::dump_release(count, names, regs, values);
      return EPHY_FAIL;
    }
  }
  return EPHY_OK;
}

}  // namespace bcm54182

using namespace bcm54182;

extern "C" {

// A null output is refused before anything else. Otherwise *value is zeroed first, so every
// failure, and the modes that access nothing, report 0. The mode then picks the indirection used
// for the register.
dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u16* value) {
  if (!value) {
    note(MSG_READ_FAILED, kArgError);
    return EPHY_FAIL;
  }
  *value = 0;
  note(MSG_RD_MODE, kDebug, clause45, mode, reg);
  u16 v = 0;
  switch (mode) {
    case kMii:
      // The register is read directly; devad matters only with the clause-45 flag.
      if (host_read(obj, clause45, devad, static_cast<u16>(reg), &v) != 0) return EPHY_FAIL;
      read_trace(clause45, 0, static_cast<u16>(reg), v);
      break;
    case kShadow18:
      note(MSG_RD_SHADOW18, kDebug);
      // Selects the shadow for reading: reg 3 writes 0x3007. The read that follows goes to the
      // same register 0x18, which now returns that shadow's content.
      if (traced_write(obj, clause45, devad, kShadow18, kShadow18Reg,
                       static_cast<u16>((reg << 12) | kShadow18ReadSelect)) != 0) {
        note(MSG_RD_SHADOW18_SELECT, kError);
        return EPHY_FAIL;
      }
      if (host_read(obj, clause45, devad, kShadow18Reg, &v) != 0) {
        note(MSG_RD_SHADOW18_FAILED, kError);
        return EPHY_FAIL;
      }
      read_trace(clause45, kShadow18, kShadow18Reg, v);
      break;
    case kShadow1C:
      note(MSG_RD_SHADOW1C, kDebug);
      // The shadow number goes into bits 10 to 14, with bit 15 clear meaning read: shadow 0x0D
      // selects with 0x3400. Register 0x1C is then read back.
      if (traced_write(obj, clause45, devad, kShadow1C, kShadow1CReg,
                       static_cast<u16>((reg << 10) & 0x7C00)) != 0) {
        note(MSG_RD_SHADOW1C_SELECT, kError);
        return EPHY_FAIL;
      }
      if (host_read(obj, clause45, devad, kShadow1CReg, &v) != 0) {
        note(MSG_RD_SHADOW1C_FAILED, kError);
        return EPHY_FAIL;
      }
      read_trace(clause45, kShadow1C, kShadow1CReg, v);
      break;
    case kExpansion:
      note(MSG_RD_EXPANSION, kDebug);
      // Selects the expansion register through 0x17, then reads its value from 0x15. These
      // failures carry no mode-specific text.
      if (traced_write(obj, clause45, devad, kExpansion, kExpSelect, expansion_select(reg)) != 0)
        return EPHY_FAIL;
      if (host_read(obj, clause45, devad, kExpData, &v) != 0) return EPHY_FAIL;
      read_trace(clause45, kExpansion, kExpData, v);
      break;
    case kRdb:
      note(MSG_RD_RDB, kDebug);
      // Opens the RDB window, writes the RDB address to 0x1E, reads 0x1F and then closes the
      // window.
      if (rdb_enable(obj, clause45) != EPHY_OK) return EPHY_FAIL;
      if (rdb_write(obj, clause45, kRdbAddress, static_cast<u16>(reg)) != 0) {
        note(MSG_RD_RDB_SELECT, kError);
        return EPHY_FAIL;
      }
      if (host_read(obj, clause45, devad, kRdbData, &v) != 0) return EPHY_FAIL;
      note(MSG_RDB_RD_VALUE, kDebug, clause45, u32{kRdb}, u32{kRdbData}, u32{kRdbData}, u32{v}, u32{v});
      *value = v;
      return rdb_disable(obj, clause45);
    // Nothing is accessed: the result is EPHY_OK with the value left at 0.
    case kQsgmii:
      note(MSG_RD_QSGMII, kDebug);
      return EPHY_OK;
    // An unknown mode is traced as an error but still returns EPHY_OK with the value 0.
    default:
      note(MSG_RD_INVALID, kError);
      return EPHY_OK;
  }
  *value = v;
  return EPHY_OK;
}

// Dispatches on the same six modes as the read callin. A null object fails inside the host access,
// which returns 1.
dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u16 value) {
  note(MSG_WR_MODE, kDebug, clause45, mode, reg, u32{value});
  u32 status = 0;
  switch (mode) {
    case kMii:
      status = traced_write(obj, clause45, devad, kMii, static_cast<u16>(reg), value);
      break;
    case kShadow18: {
      note(MSG_WR_SHADOW18, kDebug);
      // Shadow 7 takes its write enable; the others their number in the low bits.
      u16 word = static_cast<u16>(reg == 7 ? value | kShadow18WriteEnable : value | reg);
      status = traced_write(obj, clause45, devad, kShadow18, kShadow18Reg, word);
      break;
    }
    case kShadow1C: {
      note(MSG_WR_SHADOW1C, kDebug);
      // The value's bits 10 to 14 are expected to hold the shadow number already. A mismatch is
      // only traced: the write still goes out with reg ORed in. Example: reg 0x0D with value
      // 0x3410 writes 0xB410.
      if (((value >> 10) & 0x1F) != reg) note(MSG_WR_SHADOW1C_MISMATCH, kError);
      u16 word = static_cast<u16>(value | (reg << 10) | kShadow1CWriteEnable);
      status = traced_write(obj, clause45, devad, kShadow1C, kShadow1CReg, word);
      break;
    }
    case kExpansion:
      note(MSG_WR_EXPANSION, kDebug);
      // Selects the expansion register through 0x17 before the data goes to 0x15. A failed select
      // returns at once, without a trace.
      if (traced_write(obj, clause45, devad, kExpansion, kExpSelect, expansion_select(reg)) != 0)
        return EPHY_FAIL;
      status = traced_write(obj, clause45, devad, kExpansion, kExpData, value);
      break;
    case kRdb:
      note(MSG_WR_RDB, kDebug);
      // The order matters: the window must be open and the address written before the data write
      // lands on the right RDB register. A failure after the window opens returns without closing
      // it.
      if (rdb_enable(obj, clause45) != EPHY_OK) return EPHY_FAIL;
      if (rdb_write(obj, clause45, kRdbAddress, static_cast<u16>(reg)) != 0) return EPHY_FAIL;
      if (rdb_write(obj, clause45, kRdbData, value) != 0) return EPHY_FAIL;
      return rdb_disable(obj, clause45);
    // Accepted without any access, like the read side.
    case kQsgmii:
      note(MSG_WR_QSGMII, kDebug);
      return EPHY_OK;
    // An unknown mode is traced but still reported as EPHY_OK.
    default:
      note(MSG_WR_INVALID, kError);
      return EPHY_OK;
  }
  // Maps the nonzero host status of the cases that break out of the switch to EPHY_FAIL.
  return status == 0 ? EPHY_OK : EPHY_FAIL;
}

// Both the object and the value are required, even for a write. Three selector writes come before
// the operation itself, and each failed step is traced with its own text.
dev_ephy_status bcm54182_dev_ephy_qsgmii_reg_op(dev_ephy_obj* obj, u32 block, u32 lane, u32 reg, u16* value,
                                                u32 op) {
  if (!obj || !value) {
    note(MSG_QSGMII_FAILED, kArgError);
    return EPHY_FAIL;
  }
  constexpr u32 kBlockAddress = 0x1F;
  constexpr u32 kLaneAddress = 0x1E;
  // Written to 0x1F first to reach the block that holds the lane register 0x1E. Then the requested
  // block is written to 0x1F.
  constexpr u16 kLaneBlock = 0xFFD0;
  // Every call selects the lane and the block again: nothing is assumed of an
  // earlier call, which may have come from another port.
  if (!serdes_write(obj, kBlockAddress, kLaneBlock, MSG_QSGMII_AER) ||
      !serdes_write(obj, kLaneAddress, static_cast<u16>(lane), MSG_QSGMII_LANE) ||
      !serdes_write(obj, kBlockAddress, static_cast<u16>(block), MSG_QSGMII_BAR)) {
    return EPHY_FAIL;
  }
  // Only op 1 writes; any other value reads into *value.
  if (op == kSerdesWrite) return serdes_write(obj, reg, *value, MSG_QSGMII_WRITE_ERROR) ? EPHY_OK : EPHY_FAIL;
  if (serdes(obj, reg, value, XCVR_MDIO_READ) != 0) {
    note(MSG_QSGMII_READ_ERROR, kError);
    return EPHY_FAIL;
  }
  // Traced only after a successful read, with the register and value in hex and decimal.
  note(MSG_QSGMII_RD, kDebug, reg, reg, u32{*value}, u32{*value});
  return EPHY_OK;
}

// Only writes; the second argument is ignored. It takes four SerDes writes: 0x0D set to 0 (address
// function), the register to 0x0E, 0x0D set to 0x4000 (data function), then the value to 0x0E. The
// value is truncated to 16 bits.
dev_ephy_status bcm54182_dev_ephy_usgmii_reg_op(dev_ephy_obj* obj, u32, u32 reg, u32 value) {
  if (!obj) {
    note(MSG_USGMII_FAILED, kArgError);
    note(MSG_DEV_EPHY_NULL, kError);
    return EPHY_FAIL;
  }
  constexpr u32 kMmdControl = 0x0D;
  constexpr u32 kMmdData = 0x0E;
  constexpr u16 kAddressFunction = 0x0000;
  constexpr u16 kDataFunction = 0x4000;
  // The chain stops at the first failed write. Only that step's text is emitted, and the first
  // step's text at argument-error level.
  bool ok = serdes_write(obj, kMmdControl, kAddressFunction, MSG_USGMII_DEVICE, kArgError) &&
            serdes_write(obj, kMmdData, static_cast<u16>(reg), MSG_USGMII_REGISTER) &&
            serdes_write(obj, kMmdControl, kDataFunction, MSG_USGMII_DATATYPE) &&
            serdes_write(obj, kMmdData, static_cast<u16>(value), MSG_USGMII_WRITE);
  return ok ? EPHY_OK : EPHY_FAIL;
}

}  // extern "C"

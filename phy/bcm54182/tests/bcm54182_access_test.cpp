// The register callins over the six access modes, the RDB bracket, the
// SerDes operations and the register dump.
#include <cstring>

#include "bcm54182_fixture.h"

namespace bcm54182_test {
namespace {

// Drives the register callins dev_ephy_write_reg and dev_ephy_read_reg through every access mode
// and checks two things: the exact MDIO sequence each call emits, compared as Hw records, and what
// the chip model ends up holding. Each table row clears the bus log and the trace log first, so
// accesses() and the trace checks see only that row. Further tests fail each bracketed step in
// turn and cover the named-register wrappers, the SerDes lane/block and indirect operations, and
// the 35-register dump with its allocation cleanup. Hw is one host access as accesses() flattens
// it from the bus log, compared field by field.
struct Hw {
  bool write;
  u16 devad;
  u16 reg;
  u16 value;
  bool operator==(const Hw&) const = default;
};
// Prints a record as R or W, then the device, the register and the value, so that a failing
// EXPECT_EQ on vectors of Hw shows readable output; std::hex stays set once the register has been
// printed, so the value also prints in hex.
std::ostream& operator<<(std::ostream& os, const Hw& a) {
  return os << (a.write ? "W " : "R ") << a.devad << '.' << std::hex << a.reg << '=' << a.value;
}

// Narrows the shared bus log to the port under test, so accesses made to other PHYs on the same
// bus never enter a comparison.
class Bcm54182Access : public Bcm54182Port {
 protected:
  // Every host access of the port, with the request's device address as the
  // bus stored it (clause 22 under page 0x100 + devad).
  std::vector<Hw> accesses() const {
    std::vector<Hw> out;
    for (const phykit::MdioAccess& a : kit.bus.log()) {
      if (a.phy == p) out.push_back({a.write, a.mmd, a.reg, a.value});
    }
    return out;
  }
};

// Clause-45 device 7 as it appears in the log, whereas clause-22 accesses log as kPage0.
constexpr u16 kC45Dev7 = 7;

// The value column is the word handed to the callin, and hw is what must reach the bus. Shadow 1C
// builds 0x8000 | reg<<10 | the value's low bits: 0x8000|0x3400|0x012 = 0xB412. With selector 0x09
// the value's own bit 0x0800 stays set, giving 0xAC10. Shadow 18 merges 7 and 3 differently:
// 0x7000 becomes 0xF000, while 0x83E0 becomes 0x83E3.
TEST_F(Bcm54182Access, WritesReachTheChipThroughEachMode) {
  // Modes by row name: 0 MII, 1 shadow 18, 2 shadow 1C, 3 expansion (only the low byte of reg is
  // used, so 0x1C0 selects 0x0FC0), 4 RDB, 5 QSGMII. Mode 5 and the unknown mode 9 emit nothing
  // and still return 0.
  struct Row {
    const char* what;
    u32 clause45, devad, mode, reg;
    u16 value;
    std::vector<Hw> hw;
  } rows[] = {
      {"MII, clause 22 ignores the device", 0, 9, 0, 0x04, 0x01E1, {{true, kPage0, 0x04, 0x01E1}}},
      {"MII, clause 45", 1, 7, 0, 0x3C, 0x0006, {{true, kC45Dev7, 0x3C, 0x0006}}},
      {"shadow 18, number 7", 0, 0, 1, 7, 0x7000, {{true, kPage0, 0x18, 0xF000}}},
      {"shadow 18, number 3", 0, 0, 1, 3, 0x83E0, {{true, kPage0, 0x18, 0x83E3}}},
      {"shadow 1C, selector matching", 0, 0, 2, 0x0D, 0x3412, {{true, kPage0, 0x1C, 0xB412}}},
      {"shadow 1C, other selector", 0, 0, 2, 0x09, 0x0810, {{true, kPage0, 0x1C, 0xAC10}}},
      {"expansion, low byte",
       0,
       0,
       3,
       0x1C0,
       0x1234,
       {{true, kPage0, 0x17, 0x0FC0}, {true, kPage0, 0x15, 0x1234}}},
      {"RDB, bracketed",
       0,
       0,
       4,
       0x12C,
       0x000C,
       {{true, kPage0, 0x17, 0x0F7E},
        {true, kPage0, 0x15, 0x0000},
        {true, kPage0, 0x1E, 0x012C},
        {true, kPage0, 0x1F, 0x000C},
        {true, kPage0, 0x1E, 0x0087},
        {true, kPage0, 0x1F, 0x8000}}},
      {"QSGMII", 0, 0, 5, 0x10, 0x1, {}},
      {"unknown", 0, 0, 9, 0x10, 0x1, {}},
  };
  // Logs are cleared per row, so a row's expected sequence and traces cannot pick up leftovers
  // from the row before it.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.bus.clear_log();
    vtlog_clear();
    EXPECT_EQ(dev_ephy_write_reg(obj, r.clause45, r.devad, r.mode, r.reg, r.value), 0u);
    EXPECT_EQ(accesses(), r.hw);
  }
  // Checked after the loop; this works only because the unknown mode is the last row, so its trace
  // was not cleared.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "54182: Invalid Page"));
  EXPECT_EQ(chip->rdb[0x12C], 0x000C);
  // The trailing 0x1E/0x1F writes of the RDB row must have switched the model out of RDB mode.
  EXPECT_FALSE(chip->rdb_mode) << "never left on between accesses";
  EXPECT_EQ(chip->exp[0xC0], 0x1234);
  // Selector 0x09 ORed with the value's 0x02 lands at index 0x0B, stored without the 0x8000 bit.
  EXPECT_EQ(chip->shadow1C[0x0B], 0x2C10) << "both selectors ORed in";
  // The invalid-selector error was traced during its own row but cleared by the later rows;
  // repeating the write below shows that it is still raised.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Wr-Invalid Shadow 0x1C Reg Address"), 0u) << "cleared per row";
  EXPECT_EQ(dev_ephy_write_reg(obj, 0, 0, 2, 0x09, 0x0810), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "54182:Wr-Invalid Shadow 0x1C Reg Address"));
}

// Every mode except MII writes a selector before reading the data register. Shadow 18 number 3
// selects with 0x3007, and shadow 1C 0x0D selects with 0x3400 and returns the selector bits along
// with the data.
TEST_F(Bcm54182Access, ReadsSelectThenReadEachSpace) {
  chip->shadow18[3] = 0x0C03;
  chip->set_shadow1C(0x0D, 0x0012);
  chip->exp[0xC1] = 0x1234;
  chip->rdb[0x001] = 0x0E00;
  set(0x02, 0x0362);
  kit.bus.set(p, 3, 0x0001, 0x0044);
  struct Row {
    const char* what;
    u32 clause45, devad, mode, reg;
    u16 value;
    std::vector<Hw> hw;
  } rows[] = {
      {"MII", 0, 5, 0, 0x02, 0x0362, {{false, kPage0, 0x02, 0x0362}}},
      {"MII, clause 45", 1, 3, 0, 0x01, 0x0044, {{false, 3, 0x01, 0x0044}}},
      {"shadow 18", 0, 0, 1, 3, 0x0C03, {{true, kPage0, 0x18, 0x3007}, {false, kPage0, 0x18, 0x0C03}}},
      {"shadow 1C", 0, 0, 2, 0x0D, 0x3412, {{true, kPage0, 0x1C, 0x3400}, {false, kPage0, 0x1C, 0x3412}}},
      {"expansion", 0, 0, 3, 0x2C1, 0x1234, {{true, kPage0, 0x17, 0x0FC1}, {false, kPage0, 0x15, 0x1234}}},
      {"RDB: six accesses",
       0,
       0,
       4,
       0x001,
       0x0E00,
       {{true, kPage0, 0x17, 0x0F7E},
        {true, kPage0, 0x15, 0x0000},
        {true, kPage0, 0x1E, 0x0001},
        {false, kPage0, 0x1F, 0x0E00},
        {true, kPage0, 0x1E, 0x0087},
        {true, kPage0, 0x1F, 0x8000}}},
      {"QSGMII", 0, 0, 5, 0x10, 0, {}},
      {"unknown", 0, 0, 9, 0x10, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.bus.clear_log();
    vtlog_clear();
    // A sentinel value, so that even the modes that read nothing must overwrite it (they leave 0).
    u16 value = 0xDEAD;
    EXPECT_EQ(dev_ephy_read_reg(obj, r.clause45, r.devad, r.mode, r.reg, &value), 0u);
    EXPECT_EQ(value, r.value);
    EXPECT_EQ(accesses(), r.hw);
    // Only the unknown mode traces Invalid Page; QSGMII returns 0 without a trace.
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Invalid Page"), r.mode == 9 ? 1u : 0u);
  }
  // A null output pointer is refused with 4 and an argument-check trace.
  EXPECT_EQ(dev_ephy_read_reg(obj, 0, 0, 0, 2, nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "dev ephy read reg failed"));
}

// Each row fails the first access to fail_reg once. The call must return 4, trace the row's
// message where one is given, and leave rdb_mode as listed.
TEST_F(Bcm54182Access, FailuresStopAtTheFailingAccess) {
  struct Row {
    const char* what;
    bool write;
    u32 mode;
    u16 fail_reg;
    bool fail_read;
    const char* trace;  // null: no message
    bool rdb_left_on;
  } rows[] = {
      {"read: shadow 18 select", false, 1, 0x18, false, "Wr-Unable to config Shadow Reg0x18 Rd Op", false},
      {"read: shadow 18 data", false, 1, 0x18, true, "Rd-Unable to Read Shadow Reg0x18", false},
      {"read: shadow 1C data", false, 2, 0x1C, true, "Rd-Unable to Read Shadow Reg 0x1C", false},
      {"read: expansion select", false, 3, 0x17, false, nullptr, false},
      {"read: RDB enable", false, 4, 0x15, false, "Unable to config enable RDB Mode", false},
      {"read: RDB address", false, 4, 0x1E, false, "Wr-Unable to config Expansion Rd Op", true},
      {"read: RDB data", false, 4, 0x1F, true, nullptr, true},
      {"write: RDB disable", true, 4, 0x1F, false, nullptr, true},
      {"write: expansion data", true, 3, 0x15, false, nullptr, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    vtlog_clear();
    // Reset for every row, because rows that fail after RDB was enabled leave the model in RDB
    // mode.
    chip->rdb_mode = false;
    if (r.fail_read) {
      kit.bus.fail_reads(p, kPage0, r.fail_reg, 1);
    } else {
      kit.bus.fail_writes(p, kPage0, r.fail_reg, 1);
    }
    u16 value = 0;
    // Shadow 18 needs a valid number, so 3 is used; every other mode uses register 0x12.
    const u32 reg = r.mode == 1 ? 3 : 0x12;
    EXPECT_EQ(r.write ? dev_ephy_write_reg(obj, 0, 0, r.mode, reg, 1)
                      : dev_ephy_read_reg(obj, 0, 0, r.mode, reg, &value),
              4u);
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    }
    // Failures at the RDB address or data step come after RDB mode was entered and leave it on;
    // failures before that point leave it off.
    EXPECT_EQ(chip->rdb_mode, r.rdb_left_on);
  }
}

// The named-register wrappers trace the register's name at debug level on success, and at error
// level with FAILED when the access fails, returning 4.
TEST_F(Bcm54182Access, TracedAccessNamesTheRegister) {
  u16 value = 0;
  EXPECT_EQ(bcm54182::read(obj, bcm54182::regs::kPowerMiiControl, &value), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: READ_EPHY_REG COPPER_POWER_MII_CONTROL "));
  EXPECT_EQ(bcm54182::write(obj, bcm54182::regs::kEeeAdvert, 6), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: WRITE MDIO BCM54182_EEE_ADVRT_REG "));
  // kEeeAdvert is a clause-45 access to device 7 register 0x3C, as the low-level trace spells it
  // out.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "54182:Wr-M:1,D:7,P:0,R:0x003c(60),Val:0x0006(6)"));
  kit.bus.fail_reads(p, kPage0, 0x00, 1);
  EXPECT_EQ(bcm54182::read(obj, bcm54182::regs::kMiiControl, &value), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: READ_EPHY_REG COPPER_MII_CONTROL FAILED"));
  kit.bus.fail_writes(p, 7, 0x3C, 1);
  EXPECT_EQ(bcm54182::write(obj, bcm54182::regs::kEeeAdvert, 6), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: WRITE BCM54182_EEE_ADVRT_REG FAILED"));
}

TEST_F(Bcm54182Access, SerdesOperationsSelectLaneAndBlockEveryCall) {
  const Phy s{kBus, kSerdesAddr};
  u16 value = 0x1140;
  // The last argument selects the operation: 1 writes, 0 reads into value.
  EXPECT_EQ(bcm54182_dev_ephy_qsgmii_reg_op(obj, 0x8300, 6, 0x12, &value, 1), 0u);
  EXPECT_EQ(serdes.lane_reg(6, 0x12, 0x8300), 0x1140);
  value = 0;
  EXPECT_EQ(bcm54182_dev_ephy_qsgmii_reg_op(obj, 0x8300, 6, 0x12, &value, 0), 0u);
  EXPECT_EQ(value, 0x1140);
  // Each call writes 0xFFD0 to 0x1F, the lane to 0x1E, the block to 0x1F, then accesses the
  // register. Lane and block are written again on every call, which is why both lists hold two
  // calls' worth.
  EXPECT_EQ(kit.bus.writes_of(s, kPage0, 0x1F), (std::vector<u16>{0xFFD0, 0x8300, 0xFFD0, 0x8300}));
  EXPECT_EQ(kit.bus.writes_of(s, kPage0, 0x1E), (std::vector<u16>{6, 6}));
  for (const phykit::MdioAccess& a : kit.bus.log()) {
    EXPECT_EQ(a.via, phykit::Via::Xcvr);
    // Every SerDes access goes through the transceiver path on controller 2 at the SerDes address,
    // never at the copper port's address.
    EXPECT_EQ(a.asic, 2) << "the descriptor's MDIO controller";
    EXPECT_EQ(a.phy, s);
  }

  // The SerDes address moves with set_feature 44.
  u32 offset = 2;
  // Offset 2 moves the SerDes to address 10, and later calls read the address from the context.
  EXPECT_EQ(call(&T::set_feature, u32{setf_serdes_mdio_addr}, &offset), 0u);
  EXPECT_EQ(ctx(obj)->qsgmii_phy_addr, 10u);
  kit.bus.clear_log();
  // The indirect operation writes 0x0D with 0x0000 then 0x4000, and 0x0E with the address 0xD110
  // then the data 0x000C. That makes four accesses in all; the 0xFFFF argument appears in none of
  // them.
  EXPECT_EQ(bcm54182_dev_ephy_usgmii_reg_op(obj, 0xFFFF, 0xD110, 0x000C), 0u);
  const Phy moved{kBus, 10};
  EXPECT_EQ(kit.bus.writes_of(moved, kPage0, 0x0D), (std::vector<u16>{0x0000, 0x4000}));
  EXPECT_EQ(kit.bus.writes_of(moved, kPage0, 0x0E), (std::vector<u16>{0xD110, 0x000C}));
  EXPECT_EQ(kit.bus.access_count(), 4u);

  struct Row {
    const char* what;
    // Counted from 1 in the four-step order (lane block, lane, block, register), so each row fails
    // one step; op only changes the fourth.
    size_t nth;  // SerDes access that fails
    u32 op;
    const char* trace;
  } rows[] = {
      {"lane block", 1, 0, "QSGMII RegOper: Set BAR to AER Write Failed"},
      {"lane", 2, 0, "QSGMII RegOper: Access SGMII Lane Write Failed"},
      {"block", 3, 0, "QSGMII RegOper: BAR Reg Write Failed"},
      {"read", 4, 0, "BCM54182: QSGMII Read Op Error"},
      {"write", 4, 1, "BCM54182: QSGMII Write Op Error"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    vtlog_clear();
    kit.bus.clear_log();
    kit.bus.fail_nth(r.nth);
    EXPECT_EQ(bcm54182_dev_ephy_qsgmii_reg_op(obj, 0x8300, 6, 0x12, &value, r.op), 4u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    // The access count equals nth, so the failing access is the last one made.
    EXPECT_EQ(kit.bus.access_count(), r.nth) << "nothing after the failure";
  }
  EXPECT_EQ(bcm54182_dev_ephy_qsgmii_reg_op(obj, 0, 0, 0, nullptr, 0), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "qsgmii reg op failed"));
  // A null object is refused before any bus access.
  EXPECT_EQ(bcm54182_dev_ephy_usgmii_reg_op(nullptr, 0, 0, 0), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "dev ephy usgmii reg op failed"));
}

TEST_F(Bcm54182Access, PhyDataDumpsThirtyFiveRegistersOrNothing) {
  set(0x00, 0x1140);
  chip->rdb[0x02C] = 0x8000;
  chip->shadow18[7] = 0x7207;
  kit.bus.set(p, 7, 0x803E, 0x0042);
  u32 count = 0;
  void* names = nullptr;
  void* regs = nullptr;
  void* values = nullptr;
  // The callee allocates all three arrays and the caller releases them with dev_free.
  ASSERT_EQ(call(&T::get_phy_data, &count, &names, &regs, &values), 0u);
  ASSERT_EQ(count, 35u);
  // Names are fixed 64-byte rows: row i starts at text + i*64, and each string must end inside its
  // row.
  auto* text = static_cast<const char*>(names);
  auto* reg = static_cast<const u8*>(regs);
  auto* value = static_cast<const u16*>(values);
  EXPECT_STREQ(text, "Control Register");
  EXPECT_STREQ(text + 8 * 64, "Link Partner Next page Register ");
  EXPECT_STREQ(text + 34 * 64, "Cu Aux Status Summary(0x19)");
  for (u32 i = 0; i < count; ++i) EXPECT_LT(strlen(text + i * 64), 64u);
  // The regs array keeps only the low byte of each register number.
  EXPECT_EQ(reg[14], 0x3D) << "low byte of 0x803D";
  EXPECT_EQ(value[0], 0x1140);
  // Entry 19 comes from clause-45 device 7 register 0x803E.
  EXPECT_EQ(value[19], 0x0042);
  EXPECT_EQ(value[24], 0x8000) << "RDB 0x02C";
  EXPECT_EQ(value[26], 0x7207) << "shadow-0x18 register 7";
  dev_free(names);
  dev_free(regs);
  dev_free(values);

  // A failed read frees everything; the caller keeps no pointer.
  const long live = selva_test_live_count();
  // Fails the first RDB data read, partway through the dump.
  kit.bus.fail_reads(p, kPage0, 0x1F, 1);
  EXPECT_EQ(call(&T::get_phy_data, &count, &names, &regs, &values), 4u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(regs, nullptr);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(selva_test_live_count(), live);
  // Fails the second allocation, so the first one must be released.
  selva_test_fail_nth(2);
  EXPECT_EQ(call(&T::get_phy_data, &count, &names, &regs, &values), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "malloc Failed"));
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(selva_test_live_count(), live);

  // Each output pointer is left null in turn, and every case must be refused with 4.
  for (void** missing : {&names, &regs, &values}) {
    vtlog_clear();
    // Holds the addresses of the three outputs as void*; the one matching the missing output is
    // nulled before being passed.
    void* slots[3] = {&names, &regs, &values};
    for (void*& s : slots) {
      if (s == missing) s = nullptr;
    }
    EXPECT_EQ(call(&T::get_phy_data, &count, static_cast<void**>(slots[0]), static_cast<void**>(slots[1]),
                   static_cast<void**>(slots[2])),
              4u);
    EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "get phy data failed"));
  }
  // A null count is refused too, and the live count shows nothing was leaked across all the
  // refusals.
  EXPECT_EQ(call(&T::get_phy_data, nullptr, &names, &regs, &values), 4u);
  EXPECT_EQ(selva_test_live_count(), live);
}

}  // namespace
}  // namespace bcm54182_test

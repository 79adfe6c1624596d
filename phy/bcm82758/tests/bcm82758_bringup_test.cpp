// Module bring-up: routing by module type, the EDC command word with its
// acknowledge, retimer and repeater modes, tuning records and polarity.
#include "bcm82758_fixture.h"

namespace bcm82758_test {
namespace {

using bcm82758::ctx;

class Bcm82758Bringup : public Bcm82758 {
 protected:
  // A port whose microcontroller acknowledges every command word at once.
  dev_ephy_obj* acking_port(u8 addr, u32 serdes_idx = 0) {
    dev_ephy_obj* obj = port({.addr = addr, .pd_serdes_idx = serdes_idx});
    Phy p = phy(obj);
    // The hook echoes every write of the command word 1.C8D8 into 1.C843, so the acknowledge the
    // driver waits for always matches the word just written.
    kit.bus.on_write(p, 1, 0xC8D8,
                     [this, p](const phykit::MdioAccess& a) { kit.bus.set(p, 1, 0xC843, a.value); });
    return obj;
  }
  dev_ephy_status update(dev_ephy_obj* obj, u32 type) {
    // The module type goes by pointer through set_feature with the module-update feature id.
    return kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_MODULE_UPDATE}, &type);
  }
  // Banks are {side, page}: side 0 is the line side and 1 the system side, the same side that
  // bank().side checks read.
  static constexpr phykit::Bank kLine{0, 0};
  static constexpr phykit::Bank kSystem{1, 0};
};

TEST_F(Bcm82758Bringup, ModuleTypeChoosesTheSfpPlusOr1GPath) {
  struct Row {
    u32 type;
    bool sfp_plus;
  } rows[] = {{100, true}, {257, true}, {361, true}, {105, false}, {200, false}, {0, false}, {1000, false}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    dev_ephy_obj* obj = acking_port(addr++);
    ASSERT_EQ(update(obj, r.type), 0u);
    EXPECT_EQ(ctx(obj)->module_type, r.sfp_plus ? 0u : r.type) << "only the 1G path records the type";
    EXPECT_EQ((kit.bus.get(phy(obj), 1, 0xC8D9) & 0x0010) != 0, true) << "repeater bit set on both paths";
    EXPECT_EQ(kit.bus.written(phy(obj), 7, 0x8301), !r.sfp_plus);
    EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0) << "line side selected at the end";
  }
}

TEST_F(Bcm82758Bringup, SfpPlusSendsTheEdcWordOfTheModuleType) {
  struct Row {
    u32 type;
    u16 sent;
  } rows[] = {{113, 0x0A82}, {103, 0x48B2}, {361, 0x48B2}, {112, 0x48B2}, {115, 0x5A82}, {120, 0x0882}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    dev_ephy_obj* obj = acking_port(addr++);
    kit.bus.set(phy(obj), 1, 0xC8D8, 0x00F5);
    ASSERT_EQ(update(obj, r.type), 0u);
    std::vector<u16> w = writes(obj, 1, 0xC8D8);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], 0x0075) << "request bit cleared first";
    EXPECT_EQ(w[1], r.sent);
  }
}

TEST_F(Bcm82758Bringup, FirstAcknowledgeTimeoutWritesNoCommand) {
  dev_ephy_obj* obj = port({.addr = 1});
  // No echo hook here: 1.C843 keeps 0x1234 while the trace reports 0 as awaited, so all 1000 reads
  // miss, at least 10 s are slept in all (1000 × 10000 us), and only the request-clearing 0x0000
  // reaches 1.C8D8.
  kit.bus.set(phy(obj), 1, 0xC8D8, 0x0080);
  kit.bus.set(phy(obj), 1, 0xC843, 0x1234);
  u64 slept = kit.clock.slept_us();
  EXPECT_EQ(update(obj, 113), 4u);
  EXPECT_EQ(writes(obj, 1, 0xC8D8), std::vector<u16>{0x0000});
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC843), 1000u);
  EXPECT_GE(kit.clock.slept_us() - slept, 1000u * 10000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "first timedout, returing failed data 0 regData 1234"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "init: failed to set  edc "));
}

TEST_F(Bcm82758Bringup, OneGigRetimerForCopperAndAutonegOffFor100Fx) {
  struct Row {
    u32 type;
    bool repeater;
    bool set_1g_mode;
    u16 mii_control;
  } rows[] = {{4, false, false, 0x1040}, {53, true, true, 0x0040}, {7, true, true, 0x1140}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    dev_ephy_obj* obj = acking_port(addr++);
    kit.bus.set(phy(obj), 1, 0xC8D9, 0x0010);
    kit.bus.set(phy(obj), 7, 0xFFE0, 0x1040);
    ASSERT_EQ(update(obj, r.type), 0u);
    EXPECT_EQ((kit.bus.get(phy(obj), 1, 0xC8D9) & 0x0010) != 0, r.repeater);
    std::vector<u16> cmds = writes(obj, 1, 0xC8D8);
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), u16{0x0001}) == 1, r.set_1g_mode);
    EXPECT_EQ(kit.bus.get(phy(obj), 7, 0xFFE0), r.mii_control);
  }
}

TEST_F(Bcm82758Bringup, TuningRecordsByIndexAndSide) {
  struct Row {
    u32 type;
    u32 idx;
    u16 sys_d111;
    u16 line_d0a3;  // 0: never written
    u16 line_d111;
  } rows[] = {
      {100, 1, 0x803C, 0x0A12, 0x801C},  // records 1 and 101
      {7, 1, 0x803C, 0x0A16, 0x003C},    // records 1 and 201
      {100, 5, 0x003C, 0, 0x003C},       // record 0 on both sides
      {7, 5, 0x003C, 0, 0x003C},
  };
  // The serdes index picks the record; index 5 has none of its own, falls back to record 0, leaves
  // the line-side 1.D0A3 unwritten and puts 0x003C in 1.D111 on both sides.
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.type << " " << r.idx);
    dev_ephy_obj* obj = acking_port(addr++, r.idx);
    ASSERT_EQ(update(obj, r.type), 0u);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD111, kSystem), r.sys_d111);
    EXPECT_EQ(kit.bus.written(phy(obj), 1, 0xD0A3, kLine), r.line_d0a3 != 0);
    if (r.line_d0a3) {
      EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0A3, kLine), r.line_d0a3);
    }
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD111, kLine), r.line_d111);
  }
  // The system-side walk keeps the bits outside the mask.
  dev_ephy_obj* obj = acking_port(addr++, 10);
  // The preset 0x7840 ends as 0xF87C, which is 0x7840 | 0x803C, the system value index 1 gives, so
  // set bits outside the mask survive.
  kit.bus.set(phy(obj), 1, 0xD111, 0x7840, kSystem);
  ASSERT_EQ(update(obj, 100), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD111, kSystem), 0xF87C);
  // Pins the tuning table at 14 records.
  EXPECT_EQ(ephy_bcm82758_tbl_sz, 14u);
}

TEST_F(Bcm82758Bringup, PolarityInvertedBoardFlipsTheSystemSideD0D3) {
  phykit::fake_board().phy_host_polarity_inverted = true;
  // The rows give 1 only for a register holding 0; 0x0100 becomes 0, so the whole word is
  // rewritten rather than bit 0 toggled.
  struct Row {
    u16 before;
    u16 after;
  } rows[] = {{0, 1}, {1, 0}, {0x0100, 0}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before);
    dev_ephy_obj* obj = acking_port(addr++);
    u32 fru = 808;
    ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_FRU_TYPE}, &fru), 0u);
    kit.bus.set(phy(obj), 1, 0xD0D3, r.before, kSystem);
    ASSERT_EQ(update(obj, 100), 0u);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0D3, kSystem), r.after);
  }
}

TEST_F(Bcm82758Bringup, PolarityFlagsWriteEachNamedSideAndRestoreTheSelect) {
  dev_ephy_obj* obj = port();
  // Mode 1, devad 1, page 0, register 0xFFFF set to 1 selects the system side first; the final
  // bank check shows the callin puts that select back after writing both sides.
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::write_reg, 1u, 1u, 0u, 0xFFFFu, 1u), 0u);
  u32 flags = 0x3005;
  // 0x3005 writes 1 to 1.D0E3 and 0 to 1.D0D3 on both sides.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_POLARITY}, &flags), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0E3, kLine), 1);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0D3, kLine), 0);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0E3, kSystem), 1);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0D3, kSystem), 0);
  EXPECT_TRUE(kit.bus.written(phy(obj), 1, 0xD0D3, kSystem));
  EXPECT_EQ(kit.bus.bank(phy(obj)).side, 1);

  // Without side bits the word goes to the line-side 1.D0E3.
  u8 byte = 0x05;
  // get_feature takes a one-byte buffer here and still writes: the byte 0x05 lands in the
  // line-side 1.D0E3.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_POLARITY}, &byte), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0E3, kLine), 0x0005);
}

}  // namespace
}  // namespace bcm82758_test

// Module bring-up: the SFP+ and QSFP+ sequences, their tuning records and the
// high-power step.
#include "bcm84324_fixture.h"

namespace bcm84324_test {
namespace {

using bcm84324::ctx;

class Bcm84324Bringup : public Bcm84324 {
 protected:
  dev_ephy_obj* ready_port(phykit::PortFacts facts = {}) {
    dev_ephy_obj* obj = port(facts);
    echoing_microcontroller(obj);
    kit.host.module_eeprom().assign(256, 0);
    return obj;
  }
  size_t dump_reads(const dev_ephy_obj* obj) { return kit.bus.reads_of(phy(obj), 7, 0xC12E); }
};

// Each pass uses a fresh port, address 0 for SFP+ and 1 for QSFP+. With warm_init_done set, the
// init must answer 0 and store the given type. It must also touch no register and leave
// module_ready at 0.
TEST_F(Bcm84324Bringup, WarmStartsOnlyRecordTheModuleType) {
  for (bool qsfp : {false, true}) {
    dev_ephy_obj* obj = ready_port({.addr = static_cast<u8>(qsfp)});
    obj->warm_init_done = 1;
    kit.bus.clear_log();
    EXPECT_EQ(qsfp ? bcm84324::qsfp_plus_init(obj, 254) : bcm84324::sfp_plus_init(obj, 115), 0u);
    EXPECT_EQ(ctx(obj)->module_type, qsfp ? 254 : 115);
    EXPECT_TRUE(kit.bus.log().empty());
    EXPECT_EQ(ctx(obj)->module_ready, 0u);
  }
}

TEST_F(Bcm84324Bringup, QsfpTuningTakesTheSystemRecordAndTheWholeLineRecord) {
  struct Row {
    u32 idx;
    u16 system_d111;  // record 0 writes 0x003C, record 1 0x0037
    u16 line_d111;    // 303: 0x8026, 301: 0x8026, record 0: 0x003C
    bool line_d0a3;
  } rows[] = {{3, 0x003C, 0x8026, true}, {1, 0x0037, 0x8026, true}, {7, 0x003C, 0x003C, false}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.idx);
    // addr++ gives each row a separate PHY, so bus logs and register values from one row never
    // reach the next.
    dev_ephy_obj* obj = ready_port({.addr = addr++, .pd_serdes_idx = r.idx, .module_type = 254});
    for (phykit::Bank b : {kLine, kSystem}) set(obj, 0xD111, 0xFFFF, b);
    EXPECT_EQ(bcm84324::qsfp_plus_init(obj, 254), 0u);
    EXPECT_EQ(get(obj, 0xD111, kSystem), r.system_d111);
    EXPECT_EQ(get(obj, 0xD111, kLine), r.line_d111);
    EXPECT_EQ(kit.bus.written(phy(obj), 1, 0xD0A3, kLine), r.line_d0a3);
    EXPECT_EQ(ctx(obj)->module_ready, 1u);
    EXPECT_EQ(dump_reads(obj), 1u) << "the QSFP+ bring-up always dumps";
    // After every run the selected bank is side 0, so the sequence must hand the line side back
    // whichever side it tuned last.
    EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0);
  }
  // The microcontroller gets the 40G word with its low nibble 4.
  dev_ephy_obj* obj = ready_port({.addr = 9, .pd_serdes_idx = 3, .module_type = 255});
  set(obj, 0xC841, 0x000B);
  EXPECT_EQ(bcm84324::qsfp_plus_init(obj, 255), 0u);
  // writes() returns every value written to 1.C841 in order, so find accepts 0xC804 anywhere in
  // the sequence, not only as the last write.
  std::vector<u16> words = writes(obj, 0xC841);
  EXPECT_NE(std::find(words.begin(), words.end(), 0xC804), words.end());
  // A failing 1.D0A3 write turns the whole QSFP+ init into status 4 and logs the failed MDIO
  // write.
  kit.bus.fail_writes(phy(obj), 1, 0xD0A3);
  EXPECT_EQ(bcm84324::qsfp_plus_init(obj, 255), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: MDIO_WRITE 0x0a12 FAILED"));
}

// EEPROM byte 129 is the power class and byte 93 is the control byte. In the rows, class 0x40
// turns 0x02 into 0x01 and class 0xC0 turns 0xFE into 0xFD; both results have bit 0 set and bit 1
// clear. Byte 0x05 already has that form and class 0x3F needs nothing, so those rows expect no
// write.
TEST_F(Bcm84324Bringup, HighPowerStepWritesByte93OnlyWhenNeeded) {
  struct Row {
    u8 power_class;
    u8 byte93;
    std::vector<u8> written;
  } rows[] = {{0x40, 0x02, {0x01}}, {0x40, 0x05, {}}, {0x3F, 0x02, {}}, {0xC0, 0xFE, {0xFD}}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << int(r.power_class) << " " << int(r.byte93));
    dev_ephy_obj* obj = ready_port({.addr = addr++});
    set(obj, 0x8000, 0x8000);
    phykit::TwoWireMaster& master = kit.bus.two_wire(phy(obj));
    kit.host.module_eeprom()[129] = r.power_class;
    kit.host.module_eeprom()[93] = r.byte93;
    bcm84324::set_qsfp_high_power(obj, 254);
    std::vector<u8> written;
    // Every two-wire transfer must go to device 0xA0 at offset 93. Each one adds the final value
    // of byte 93, so one transfer yields one entry.
    for (const auto& t : master.transfers()) {
      EXPECT_EQ(t.device, 0xA0);
      EXPECT_EQ(t.offset, 93);
      written.push_back(master.memory(0xA0)[93]);
    }
    EXPECT_EQ(written, r.written);
  }
  dev_ephy_obj* obj = ready_port({.addr = 8});
  // With host call 2 answering 1, the step only logs that reading HP mode failed.
  kit.host.answer(2, 1);
  bcm84324::set_qsfp_high_power(obj, 254);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "read HP mode failed"));
}

// The first SFP+ init dumps once, sets module_ready and ends with 0xD802 on 1.C841. After
// dev_ephy_module_power_on, a second init adds no dump read, so the count stays 1.
TEST_F(Bcm84324Bringup, SfpDumpFollowsTheFlagAndAResetFailureStopsEarly) {
  dev_ephy_obj* obj = ready_port({.module_type = 115});
  EXPECT_EQ(bcm84324::sfp_plus_init(obj, 115), 0u);
  EXPECT_EQ(dump_reads(obj), 1u);
  EXPECT_EQ(ctx(obj)->module_ready, 1u);
  EXPECT_EQ(writes(obj, 0xC841).back(), 0xD802);
  dev_ephy_module_power_on(obj, 1);
  EXPECT_EQ(bcm84324::sfp_plus_init(obj, 115), 0u);
  EXPECT_EQ(dump_reads(obj), 1u) << "no dump once module power cleared the flag";

  // Without the record, the soft reset fails first. The init answers 4, logs it, leaves
  // module_ready 0 and never writes 1.C841.
  dev_ephy_obj* bare = ready_port({.addr = 3, .with_rec = false});
  EXPECT_EQ(bcm84324::sfp_plus_init(bare, 115), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to do soft reset in sfp plus init for lpn 0"));
  EXPECT_EQ(ctx(bare)->module_ready, 0u);
  EXPECT_TRUE(writes(bare, 0xC841).empty()) << "no mode set";
}

}  // namespace
}  // namespace bcm84324_test

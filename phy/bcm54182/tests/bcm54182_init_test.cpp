// Initialisation of a copper port and the warm start.
#include "bcm54182_fixture.h"

namespace bcm54182_test {
namespace {

using Access = CopperModel::Access;

// Presets lane register 0 in SerDes block 0 before each port is attached, so init's effect on
// every lane can be compared.
class Bcm54182Init : public Bcm54182 {
 protected:
  void SetUp() override {
    // Lanes start with autoneg off except lane 2 (on), and other bits set.
    for (u16 lane = 0; lane < 8; ++lane) serdes.regs[{0, lane, 0}] = lane == 2 ? 0x1140 : 0x0140;
  }
};

TEST_F(Bcm54182Init, InitRunsItsStepsInOrder) {
  // Copper port 3 at address 3. The control preset has power-down (0x0800) set, and 1000BASE-T
  // half (0x0100) is advertised in register 9.
  dev_ephy_obj* obj = port(5, 3, 3);
  CopperModel& chip = *models.back();
  set(obj, 0x00, 0x1940);
  set(obj, 0x09, 0x0300);
  // The seeds expose the read-modify-writes. 0xFFFF at 0x82D is written back as 0xF00F. 0x0400 at
  // 0x028 first becomes 0x0C00. 0x0001 at 0x02F becomes 0x0011.
  chip.rdb[0x82D] = 0xFFFF;
  chip.rdb[0x028] = 0x0400;
  chip.rdb[0x02F] = 0x0001;
  chip.shadow18[3] = 0x0C03;
  chip.rdb[0x12C] = 0;
  ASSERT_EQ(call(obj, &T::init), 0u);

  // 0x1940 becomes 0x9140: bit 15 (reset) is set, bit 11 (power-down) is cleared and 0x1140 is
  // kept.
  EXPECT_EQ(writes_of(obj, 0x00), (std::vector<u16>{0x9140})) << "reset with autoneg on, power-down off";
  EXPECT_EQ(writes_of(obj, 0x09), (std::vector<u16>{0x0200})) << "1000BASE-T half no longer advertised";
  // Keeps only writes, because the model logs RDB reads too.
  const std::vector<Access> rdb_writes = [&] {
    std::vector<Access> out;
    for (const Access& a : chip.rdb_log) {
      if (a.write) out.push_back(a);
    }
    return out;
  }();
  // The order matters. RDB 0x028 is written three times, and 0x12C is written last, as 0x000C.
  const std::vector<Access> expected = {
      {true, 0x82D, 0xF00F}, {true, 0x028, 0x0C00}, {true, 0x125, 0x091B}, {true, 0x1E7, 0xA008},
      {true, 0x1E8, 0x00C3}, {true, 0x1E9, 0x00CC}, {true, 0x1E4, 0x0000}, {true, 0x1EA, 0x0100},
      {true, 0x12E, 0xA04D}, {true, 0x12D, 0x0352}, {true, 0x164, 0x0500}, {true, 0x165, 0x7859},
      {true, 0x0D8, 0x0020}, {true, 0x1E2, 0x02E3}, {true, 0x1E3, 0x7FC1}, {true, 0x1E5, 0xA7AB},
      {true, 0x028, 0x0400}, {true, 0x02F, 0x0011}, {true, 0x028, 0x0C30}, {true, 0x12C, 0x000C},
  };
  EXPECT_EQ(rdb_writes, expected);
  // The seed 0x0C03 is written as 0x8FE3: selector 3 stays in bits 2 to 0 and bit 15 is set.
  EXPECT_EQ(chip.shadow18_writes, (std::vector<std::tuple<u16, u16>>{{3, 0x8FE3}})) << "DTE controls";
  for (u16 lane = 0; lane < 8; ++lane) {
    EXPECT_EQ(serdes.lane_reg(lane, 0), 0x0140) << "lane " << lane << ": mac_an 0 clears autoneg";
  }
  // Port index 3 is not copper port 0, so no USGMII address is written.
  EXPECT_TRUE(serdes.usgmii.empty()) << "the transmitter is tuned from copper port 0 only";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM54182: dev ephy init- mac_an: 0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "54182: Rd QSGMII MII Cntl Reg:0x0140"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "ephy_init lpn 5 reg 0x12c: 0xc"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "bcm54182_dev_ephy_init enable wirespeed downgrade"));
}

TEST_F(Bcm54182Init, PortZeroTunesTheTransmitterAndMacAnSetsEveryLane) {
  struct Row {
    u8 port_index;
    u32 mac_an;
    u16 lane_word;
    size_t usgmii_writes;
  } rows[] = {{0, 1, 0x1140, 4}, {3, 1, 0x1140, 0}, {0, 0, 0x0140, 4}};
  u32 lpn = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "port " << int{r.port_index} << " mac_an " << r.mac_an);
    serdes.usgmii.clear();
    // Lanes are reseeded each row because the previous init rewrote them.
    for (u16 lane = 0; lane < 8; ++lane) serdes.regs[{0, lane, 0}] = lane == 2 ? 0x1140 : 0x0140;
    // Each row gets a new port at address lpn (1, 2, 3), so no two rows share a copper model.
    dev_ephy_obj* obj = port(lpn, static_cast<u8>(lpn), r.port_index);
    ++lpn;
    u32 mac_an = r.mac_an;
    // mac_an must be set before init, because init reads it when it writes the lanes.
    ASSERT_EQ(call(obj, &T::set_feature, u32{setf_mac_an}, &mac_an), 0u);
    ASSERT_EQ(call(obj, &T::init), 0u);
    for (u16 lane = 0; lane < 8; ++lane) EXPECT_EQ(serdes.lane_reg(lane, 0), r.lane_word) << lane;
    if (r.usgmii_writes) {
      EXPECT_EQ(serdes.usgmii, (std::vector<std::tuple<u16, u16>>{
                                   {0xD110, 0x000C}, {0xD111, 0x8064}, {0xD119, 0x0000}, {0xD0A2, 0x000C}}));
    } else {
      EXPECT_TRUE(serdes.usgmii.empty());
    }
  }
}

TEST_F(Bcm54182Init, FailuresEndInitButTheHalfDuplexStepDoesNot) {
  dev_ephy_obj* obj = port(5, 3, 0);
  // A failed 1000BASE-T control access is traced and init goes on.
  kit.bus.fail_reads(phy(obj), kPage0, 0x09, 1);
  EXPECT_EQ(call(obj, &T::init), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: READ_EPHY_REG MII_1000_BASE_CNTRL_REGISTER FAILED"));

  // The nth access (from 1) of a register that fails, counted on a clean run.
  const Phy s{kBus, kSerdesAddr};
  // Names one access to fail by PHY, direction, register and its occurrence on a clean run.
  struct Row {
    const char* what;
    Phy phy;
    bool write;
    u16 reg;
    int occurrence;
    const char* trace;
  } rows[] = {
      {"copper reset", phy(obj), true, 0x00, 1, "DOM: WRITE_EPHY_REG COPPER_MII_CONTROL FAILED"},
      {"own lane", s, false, 0x00, 1,
       "Failed on QSGMII RegOp while Access MII Reg for disable Autoneg phy_port:0"},
      {"lane 1", s, false, 0x00, 3, "BCM54182: qsgmii status reg op failed reg_num: 0 bar: 0 aer: 1"},
      {"transmitter", s, true, 0x0E, 3, "USGMII_TXFIR_CONTROL2 Reg for Serdes setting phy_port:0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.bus.clear_log();
    ASSERT_EQ(call(obj, &T::init), 0u);
    size_t nth = 0;
    int seen = 0;
    // A clean run finds the index of the chosen access in the bus log. fail_nth then makes exactly
    // that access fail on the next run.
    for (size_t i = 0; i < kit.bus.log().size() && !nth; ++i) {
      const phykit::MdioAccess& a = kit.bus.log()[i];
      if (a.phy == r.phy && a.write == r.write && a.reg == r.reg && ++seen == r.occurrence) nth = i + 1;
    }
    ASSERT_NE(nth, 0u);
    vtlog_clear();
    kit.bus.clear_log();
    kit.bus.fail_nth(nth);
    EXPECT_EQ(call(obj, &T::init), 4u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    // An access count equal to nth shows init stopped at the failing access.
    EXPECT_EQ(kit.bus.access_count(), nth) << "nothing after the failure";
  }
  // A null object makes both the init export and the half-duplex export answer 4.
  EXPECT_EQ(bcm54182_dev_ephy_init(nullptr), 4u);
  EXPECT_EQ(bcm54182_dev_ephy_disable_1000half_advertisment(nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "dev ephy disable failed"));
}

TEST_F(Bcm54182Init, WarmInitReappliesTwoValuesAndQuietsTheConfiguringCallins) {
  dev_ephy_obj* obj = port(9, 2, 1);
  CopperModel& chip = *models.back();
  kit.bus.clear_log();
  ASSERT_EQ(call(obj, &T::warm_init), 0u);
  // A warm start writes only RDB 0x028 and 0x12C, then reads 0x12C back.
  EXPECT_EQ(chip.rdb_log,
            (std::vector<Access>{{true, 0x028, 0x0C30}, {true, 0x12C, 0x000C}, {false, 0x12C, 0x000C}}));
  for (const phykit::MdioAccess& a : kit.bus.log())
    EXPECT_EQ(a.via, phykit::Via::AccessOps) << "no SerDes access";
  EXPECT_EQ(obj->warm_init_done, 1u);

  kit.bus.clear_log();
  // Configuring callins answer 0 but reach no register while warm; the get_speed query still reads
  // the chip.
  EXPECT_EQ(call(obj, &T::set_speed, 2u), 0u);
  EXPECT_EQ(call(obj, &T::set_jumbo, 1u), 0u);
  u32 on = 1;
  EXPECT_EQ(call(obj, &T::set_feature, u32{setf_line_loopback}, &on), 0u);
  EXPECT_TRUE(kit.bus.log().empty()) << "quiet while warm";
  u32 speed = 0;
  EXPECT_EQ(call(obj, &T::get_speed, &speed), 0u);
  EXPECT_FALSE(kit.bus.log().empty()) << "queries pass";

  // The first 0x1F write is the RDB data write for 0x028, so warm_init fails at its first step and
  // answers 4.
  kit.bus.fail_writes(phy(obj), kPage0, 0x1F, 1);
  EXPECT_EQ(call(obj, &T::warm_init), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: WRITE_EPHY_REG Rdb reg 0x28 FAILED"));
}

}  // namespace
}  // namespace bcm54182_test

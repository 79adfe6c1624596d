// The pellan SerDes diagnostics of libserdes_ORVEN over pellan register
// spaces behind the windows, the fake driver, a fake root and a virtual
// clock: PRBS, register access, SI read-back and register dumps.
#include <algorithm>
#include <sstream>

#include "pellan_fixture.h"
#include "pellan_sif.h"
#include "pellan_windows.h"

namespace {

constexpr u32 kNif = PELLAN_NIF;
constexpr u32 kSif = PELLAN_SIF;
constexpr u32 kSerdes = 6;  // quad 1, lane 2
constexpr u32 kQuad = 1;
constexpr u32 kLane = 2;
// Lane registers of a quad sit 0x800 apart, so lane 2's copy of 0x2600 is 0x3600.
constexpr u32 lane_reg(u32 reg) { return reg + kLane * 0x800; }
// The per-lane clock register steps by 0x10 per lane: for lane 2 it is 0x0B16 + 0x20 = 0x0B36, the
// "b36" in the traces of the acknowledge test.
constexpr u32 kClockReg = 0x0B16 + kLane * 0x10;

class PellanDiag : public Pellan {
 protected:
  void SetUp() override {
    Pellan::SetUp();
    pellanwin::clear();
  }
  // The SI test points the library at a table that is local to that test, so the pointer and the
  // ASIC count must be dropped here or later tests would reach a dead object.
  void TearDown() override {
    pellan_speed_si_tbl = nullptr;  // this program's own table
    max_asic_num = 0;
    pellanwin::clear();
    Pellan::TearDown();
  }
  // Reads what the fake window stores for a lane register of quad 1, so the tests look at results
  // without calling the library's own read path.
  static u32 nif(u32 reg) { return pellanwin::peek(kNif, kQuad, lane_reg(reg)); }
  // Serdes 6 with every other selector 0; an enable of 0 stops the PRBS instead of starting it.
  static u32 start(u32 mode, u32 enable = 1) {
    return dev_serdes_vendor_start_prbs(0, 0, 0, kSerdes, 0, mode, enable);
  }
  // Used to prove that a step was never attempted, since the access log keeps reads and writes of
  // every offset.
  static bool touched(u32 offset) {
    const auto& log = pellanwin::accesses();
    return std::any_of(log.begin(), log.end(),
                       [offset](const pellanwin::access& a) { return a.offset == offset; });
  }
};

// ---------------------------------------------------------------------------
// PRBS

TEST_F(PellanDiag, UnknownPrbsModesAreRefusedBeforeAnyAccess) {
  // Modes 1, 3 and 5 have no pattern code. The empty access log and driver log below show that the
  // mode is checked before anything is touched.
  for (u32 mode : {1u, 3u, 5u}) {
    EXPECT_EQ(start(mode), u32{DEV_PORT_BAD_ARGUMENT}) << mode;
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "PRBS mode " + std::to_string(mode) + " Not Supported"));
  }
  EXPECT_TRUE(pellanwin::accesses().empty());
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(PellanDiag, StartProgramsGeneratorAndCheckerWithThePattern) {
  struct Row {
    u32 mode, code;
  };
  // Each mode maps to a pattern code, and bit 0 is the enable. Mode 2 gives code 0xA, so both
  // pattern registers read back 0xB.
  for (const Row r : {Row{0, 0x2}, Row{2, 0xA}, Row{4, 0xC}}) {
    // Each row starts from an empty driver log and empty windows, so the rate-change calls counted
    // below belong to this row alone.
    fresh();
    pellanwin::clear();
    // Bit 5 of 0x2022 and bit 7 of 0x2600 are preset so that the checks below can see one cleared
    // and the other kept.
    pellanwin::poke(kNif, kQuad, lane_reg(0x2022), 0x20);
    pellanwin::poke(kNif, kQuad, lane_reg(0x2600), 0x80);
    // The virtual clock only moves when the library sleeps; start must sleep at least 5 s (5000000
    // us) in all.
    const u64 before = clock.slept_us();
    EXPECT_EQ(start(r.mode), 0u) << r.mode << vtlog_dump();
    EXPECT_EQ(nif(0x2580) & 0x1F, r.code | 1) << r.mode;
    EXPECT_EQ(nif(0x2600) & 0x1F, r.code | 1) << r.mode;
    EXPECT_EQ(nif(0x2600) & 0xE0, 0x80u) << "bits 5 and 6 pulsed, bit 7 kept";
    EXPECT_EQ(nif(0x2022) & 0x30, 0x10u) << "bit 5 cleared, bit 4 set";
    EXPECT_EQ(nif(0x2614) & 0xFF, 0xDCu);
    EXPECT_EQ(nif(0x2615) & 0xFF, 0x05u);
    EXPECT_EQ(pellanwin::peek(kNif, kQuad, kClockReg), 0x5u) << "generator and checker clocks";
    EXPECT_GE(clock.slept_us() - before, 5000000u);
    // Each clock step asks for a rate change of the lane and drops it again.
    std::vector<u64> rate_changes;
    for (const fake_tev::call& c : fake_tev::calls("tev_nif_serdes_set_ln_rate_chng_per_lane")) {
      EXPECT_EQ(c.args[3], kSerdes);
      rate_changes.push_back(c.args[4]);
    }
    // Two clock steps, generator and checker, each raise the request and drop it, which gives four
    // calls in this order.
    EXPECT_EQ(rate_changes, (std::vector<u64>{1, 0, 1, 0}));
  }
}

TEST_F(PellanDiag, StopClearsThePatternAndLeavesTheCounterResetSet) {
  ASSERT_EQ(start(2), 0u);
  EXPECT_EQ(start(2, 0), 0u);
  // Stopping zeroes the pattern field but leaves bits 5 and 6 (0x60) set, so the counters stay
  // held in reset.
  EXPECT_EQ(nif(0x2600) & 0x1F, 0u);
  EXPECT_EQ(nif(0x2600) & 0x60, 0x60u);
  EXPECT_EQ(nif(0x2580) & 1, 0u);
  EXPECT_EQ(nif(0x2022) & 0x10, 0u);
  // Bits 0 and 2 are the ones start sets (0x5); stopping clears both.
  EXPECT_EQ(pellanwin::peek(kNif, kQuad, kClockReg) & 0x5, 0u);
}

TEST_F(PellanDiag, ClockAcknowledgeThatNeverComesIsOnlyTraced) {
  // Every read of the clock register returns 0, so the acknowledge never appears. Start still
  // answers 0; the misses only show up in the error trace.
  pellanwin::on_read(kNif, kQuad, kClockReg, [](u32) { return 0u; });
  EXPECT_EQ(start(0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Lane 6 Bist Tx 1 Reg  b36 Value is 0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Lane 6 Bist Tx 0 Reg  b36 Value is 0"));
  size_t clock_writes = 0;
  for (const pellanwin::access& a : pellanwin::writes()) clock_writes += a.offset == kClockReg;
  // Five attempts on each of the two sides, generator and checker, give ten writes to the clock
  // register.
  EXPECT_EQ(clock_writes, 10u) << "five attempts per side";
}

TEST_F(PellanDiag, FailedReadEndsTheSideAndWritesNothingOverTheRegister) {
  // The preset 0x100 marks what the register held. Because the pattern step's read fails, its
  // write never lands, and the later enable step ORs bit 0 onto the old value, giving 0x101.
  pellanwin::poke(kNif, kQuad, lane_reg(0x2580), 0x100);
  pellanwin::fail_reads(kNif, kQuad, lane_reg(0x2580), 0x40);
  EXPECT_EQ(start(0), u32{DEV_PORT_ACCESS_FLAG});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Error:Pellan PRBS: Failed to enable the PRBS generatorquad lane 6 PRBS mode "
                           "2031618"));
  EXPECT_EQ(nif(0x2580), 0x101u) << "only the enable step, after the failed pattern step";
  // The generator side ends at the failure, so the checker register 0x203B is never read or
  // written.
  EXPECT_FALSE(touched(lane_reg(0x203B))) << "no checker side";
}

TEST_F(PellanDiag, CountersAreReadOnlyWhenTheCheckerIsLocked) {
  struct Row {
    u32 status, errors[3], cycles[3];
    u32 result;
  };
  // The low three bits of the status must equal 3 for the checker to count as locked, and bits 3
  // and up are printed as the pattern-detect value. Errors and cycles are each three byte
  // registers, low byte first. In the first row the errors are 0x002710 = 10000 and the cycles are
  // 100, giving 10000 / 100 = 100. In the second row they are 0x010001 / 0x010000, which gives 1.
  // When the checker is unlocked, or the cycle count is 0, the result word is left untouched.
  const Row rows[] = {{0x3 | 2 << 3, {0x10, 0x27, 0}, {100, 0, 0}, 100},
                      {0x3, {1, 0, 1}, {0, 0, 1}, 1},
                      {0x2, {1, 0, 0}, {1, 0, 0}, 0xDEAD},
                      {0x3, {5, 0, 0}, {0, 0, 0}, 0xDEAD}};
  for (const Row& r : rows) {
    pellanwin::clear();
    pellanwin::poke(kNif, kQuad, lane_reg(0x2604), r.status);
    for (u32 i = 0; i < 3; ++i) {
      pellanwin::poke(kNif, kQuad, lane_reg(0x2608 + i), r.errors[i]);
      pellanwin::poke(kNif, kQuad, lane_reg(0x260C + i), r.cycles[i]);
    }
    // The 0xBEEF sentinel shows that only the first result word is written.
    u32 result[2] = {0xDEAD, 0xBEEF};
    EXPECT_EQ(dev_serdes_vendor_show_prbs_counters(0, 0, 0, kSerdes, 0, result), 0u);
    EXPECT_EQ(result[0], r.result) << r.status;
    EXPECT_EQ(result[1], 0xBEEFu);
    // A locked checker costs one status read plus three error and three cycle reads, seven in all.
    // An unlocked one stops after the status read.
    EXPECT_EQ(pellanwin::accesses().size(), (r.status & 7) == 3 ? 7u : 1u);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Pellan PRBS: RX Error Checker state is 3patter_det is 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Pellan PRBS: RX ber counter  10000 cycle_count 100"));
}

TEST_F(PellanDiag, ClearSetsTheCounterResetBit) {
  pellanwin::poke(kNif, kQuad, lane_reg(0x2600), 0x43);
  EXPECT_EQ(dev_serdes_vendor_clear_prbs_counters(0, 0, 0, kSerdes), 0u);
  // Clearing ORs in bit 5: 0x43 | 0x20 = 0x63, and the other bits stay as they were.
  EXPECT_EQ(nif(0x2600), 0x63u);
}

TEST_F(PellanDiag, SerdesIndexesPastTheNifLanesAreRefused) {
  char name[64] = "/tmp/dump";
  u32 v = 0;
  // Serdes 10 and above are refused by every NIF entry point before any register or driver access.
  for (u32 serdes : {10u, 11u, 255u}) {
    EXPECT_EQ(dev_serdes_vendor_start_prbs(0, 0, 0, serdes, 0, 0, 1), u32{DEV_PORT_BAD_ARGUMENT});
    EXPECT_EQ(dev_serdes_vendor_show_prbs_counters(0, 0, 0, serdes, 0, &v), u32{DEV_PORT_BAD_ARGUMENT});
    EXPECT_EQ(dev_serdes_vendor_clear_prbs_counters(0, 0, 0, serdes), u32{DEV_PORT_BAD_ARGUMENT});
    EXPECT_EQ(dev_serdes_pellan_nif_read_reg(0, 0, 0, serdes, 0x10, &v), u32{DEV_PORT_BAD_ARGUMENT});
    EXPECT_EQ(dev_serdes_pellan_nif_write_reg(0, 0, 0, serdes, 0x10, 1), u32{DEV_PORT_BAD_ARGUMENT});
    EXPECT_EQ(dev_serdes_pellan_nif_show_serdes_info(0, 0, 0, serdes, name), u32{DEV_PORT_BAD_ARGUMENT});
  }
  // A refused dump leaves the caller's name buffer without the suffix.
  EXPECT_STREQ(name, "/tmp/dump");
  EXPECT_TRUE(pellanwin::accesses().empty());
  EXPECT_TRUE(fake_tev::calls().empty());
}

// ---------------------------------------------------------------------------
// Register access

TEST_F(PellanDiag, NifRegisterAccessUsesTheLanesQuadAndTheAddressAsGiven) {
  // The NIF address is used without the lane offset, unlike the PRBS registers; only the quad (1,
  // for serdes 6) comes from the serdes index.
  EXPECT_EQ(dev_serdes_pellan_nif_write_reg(0, 0, 0, kSerdes, 0x1234, 0x56), 0u);
  EXPECT_EQ(pellanwin::peek(kNif, kQuad, 0x1234), 0x56u);
  u32 v = 0;
  EXPECT_EQ(dev_serdes_pellan_nif_read_reg(0, 0, 0, kSerdes, 0x1234, &v), 0u);
  EXPECT_EQ(v, 0x56u);
}

TEST_F(PellanDiag, SifRegisterAccessTakesStackPortsOneAndTwo) {
  u32 v = 7;
  // Stack ports 0 and 3 are refused, each with a traced error and no window access.
  for (u32 port : {0u, 3u}) {
    EXPECT_EQ(dev_serdes_pellan_sif_read_reg(0, 0, 3, port, 0x23A6, &v), u32{DEV_PORT_BAD_ARGUMENT});
    EXPECT_EQ(dev_serdes_pellan_sif_write_reg(0, 0, 3, port, 0x23A6, 1), u32{DEV_PORT_BAD_ARGUMENT});
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Pellans sif_read_reg: Invalid portstack_port=3, asic=0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Pellans sif_write_reg: Invalid portstack_port=0, asic=0"));
  EXPECT_TRUE(pellanwin::accesses().empty());
  // Stack port 2 maps to SIF quad 1, and lane 3 adds 3 × 0x800, so 0x23A6 is read at 0x3BA6.
  pellanwin::poke(kSif, 1, 0x3BA6, 0x99);
  EXPECT_EQ(dev_serdes_pellan_sif_read_reg(0, 0, 3, 2, 0x23A6, &v), 0u);
  EXPECT_EQ(v, 0x99u);
  // A failed window read with status 0x40 is answered as DEV_PORT_ACCESS_FLAG, and the trace names
  // the lane, register and stack port.
  pellanwin::fail_reads(kSif, 1, 0x3BA6, 0x40);
  EXPECT_EQ(dev_serdes_pellan_sif_read_reg(0, 0, 3, 2, 0x23A6, &v), u32{DEV_PORT_ACCESS_FLAG});
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR,
      "Error:Pellans sif_read_reg: failed to read registerlane=3, asic=0, reg=23a6, stack_port=2"));
}

// ---------------------------------------------------------------------------
// SI read-back

TEST_F(PellanDiag, SifSiValuesAreMaskedAndTheWalkGoesOnPastAFailure) {
  // Stack port 1 maps to SIF quad 0. Each of the four lanes gets its three SI registers filled
  // with all ones, so the masks show up in what is read back.
  for (u32 l = 0; l < 4; ++l) {
    pellanwin::poke(kSif, 0, 0x23A6 + l * 0x800, 0xFF);
    pellanwin::poke(kSif, 0, 0x23A4 + l * 0x800, 0xFF);
    pellanwin::poke(kSif, 0, 0x23A2 + l * 0x800, 0xFF);
  }
  // 0x2BA4 is lane 1's second SI register (0x23A4 + 0x800).
  pellanwin::fail_reads(kSif, 0, 0x2BA4, 0x40);
  // Four lanes times three address/value pairs make 24 words; the 0xEE fill shows which words were
  // written.
  u32 out[24];
  std::fill(std::begin(out), std::end(out), 0xEEEEEEEE);
  EXPECT_EQ(dev_serdes_pellan_sif_show_serdes_si_values(0, 0, 1, out), u32{DEV_PORT_ACCESS_FLAG});
  for (u32 l = 0; l < 4; ++l) {
    EXPECT_EQ(out[l * 6 + 0], 0x23A6 + l * 0x800);
    EXPECT_EQ(out[l * 6 + 2], 0x23A4 + l * 0x800);
    EXPECT_EQ(out[l * 6 + 4], 0x23A2 + l * 0x800);
    // Each register is masked to its own width: 0xFF comes back as 0x7, 0xF and 0x1F. The failed
    // read stores 0 in its slot, yet the walk still reads the later lanes and then answers the
    // access flag.
    EXPECT_EQ(out[l * 6 + 1], 7u);
    EXPECT_EQ(out[l * 6 + 3], l == 1 ? 0u : 0xFu) << l;
    EXPECT_EQ(out[l * 6 + 5], 0x1Fu);
  }
  // Stack port 3 and a null output buffer are both refused.
  EXPECT_EQ(dev_serdes_pellan_sif_show_serdes_si_values(0, 0, 3, out), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_EQ(dev_serdes_pellan_sif_show_serdes_si_values(0, 0, 1, nullptr), u32{DEV_PORT_BAD_ARGUMENT});
}

TEST_F(PellanDiag, NifSiValuesFollowTheLanesTable) {
  const pellan_si_entry end = {PELLAN_SI_END_REG, 0, 0, PELLAN_SI_END};
  const pellan_si_entry only_end[] = {end};
  const pellan_si_entry four[] = {
      {0x100, 0, 0xF, 0}, {0x101, 0, 0xF, 0}, {0x102, 0, 0xF, 0}, {0x103, 0, 0xF, 0}, end};
  u32 out[6];
  std::fill(std::begin(out), std::end(out), 0xEEEEEEEE);
  // With no speed/SI table loaded the read-back is refused.
  EXPECT_EQ(dev_serdes_orven_vendor_get_serdes_si_values(0, 0, 0, kSerdes, 0, out),
            u32{DEV_PORT_BAD_ARGUMENT})
      << "no table";

  // The zeroed table leaves every lane's SI pointer null, and with a count of 1, ASIC 1 is out of
  // range.
  pellan_asic_speed_si table{};
  pellan_speed_si_tbl = &table;
  max_asic_num = 1;
  EXPECT_EQ(dev_serdes_orven_vendor_get_serdes_si_values(0, 0, 0, kSerdes, 0, out),
            u32{DEV_PORT_BAD_ARGUMENT})
      << "no SI table on the lane";
  EXPECT_EQ(dev_serdes_orven_vendor_get_serdes_si_values(0, 1, 0, kSerdes, 0, out),
            u32{DEV_PORT_BAD_ARGUMENT})
      << "no such ASIC";
  table.quad[kQuad].si[kLane] = only_end;
  EXPECT_EQ(dev_serdes_orven_vendor_get_serdes_si_values(0, 0, 0, kSerdes, 0, out), 0u);
  // A table holding only the end record succeeds and stores nothing.
  EXPECT_EQ(out[0], 0xEEEEEEEEu) << "nothing stored";

  table.quad[kQuad].si[kLane] = four;
  for (u32 r = 0; r < 4; ++r) pellanwin::poke(kNif, kQuad, lane_reg(0x100 + r), 0x50 + r);
  EXPECT_EQ(dev_serdes_orven_vendor_get_serdes_si_values(0, 0, 0, kSerdes, 0, out), 0u);
  // Each record stores its lane-offset address and the raw register value; the 0xF mask does not
  // cut 0x50 down.
  EXPECT_EQ(std::vector<u32>(out, out + 6),
            (std::vector<u32>{lane_reg(0x100), 0x50, lane_reg(0x101), 0x51, lane_reg(0x102), 0x52}));
  // Unlike the SIF walk, a failed NIF read ends the walk: its address is already stored, but its
  // value and all later pairs are not written.
  pellanwin::fail_reads(kNif, kQuad, lane_reg(0x101), 0x40);
  std::fill(std::begin(out), std::end(out), 0xEEEEEEEE);
  EXPECT_EQ(dev_serdes_orven_vendor_get_serdes_si_values(0, 0, 0, kSerdes, 0, out),
            u32{DEV_PORT_ACCESS_FLAG});
  EXPECT_EQ(out[2], lane_reg(0x101));
  EXPECT_EQ(out[3], 0xEEEEEEEEu);
  EXPECT_EQ(out[4], 0xEEEEEEEEu);
}

// ---------------------------------------------------------------------------
// Dumps

std::vector<std::string> lines_of(const std::string& text) {
  // std::getline drops each newline, so a final newline does not add an empty last line.
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST_F(PellanDiag, NifDumpWritesTheQuadAndAppendsItsSuffix) {
  root.make_dirs("/tmp");
  // The named error registers: PHY TOP and CM0 TOP sit at fixed quad offsets, while the lane-top
  // ones go through lane_reg for lane 2.
  const std::pair<u32, u32> named[] = {
      {0x0BA0, 0xA0},           {0x0BA1, 0xA1},           {0x0BA2, 0xA2},          {0x1852, 0x52},
      {0x1880, 0x80},           {0x1881, 0x81},           {0x1882, 0x82},          {lane_reg(0x202A), 0x2A},
      {lane_reg(0x2050), 0x50}, {lane_reg(0x2051), 0x51}, {lane_reg(0x2052), 0x52}};
  for (const auto& [reg, value] : named) pellanwin::poke(kNif, kQuad, reg, value);
  // Reading 0x1881 fails, so CM0TOP_ERR_CTRL2 below prints 0x80, the value of the read before it.
  pellanwin::fail_reads(kNif, kQuad, 0x1881, 4);
  char name[128] = "/tmp/nif";
  EXPECT_EQ(dev_serdes_pellan_nif_show_serdes_info(0, 0, 0, kSerdes, name), 0u);
  // The name is extended in place with the ASIC, quad and lane, so the buffer must have room for
  // the suffix.
  EXPECT_STREQ(name, "/tmp/nif-asic0-quad1-lane2-nif");
  const std::string text = root.read_file(name);
  const std::string header =
      "\n=========================================================\n"
      "Pellan NIF Serdes reg dump for asic 0 core 0 quad 1 lane 2:\n"
      "\n Error registers from QUAD1 PHY TOP space\n"
      "\n PHYTOP_ERR_CTRL0 = 0x000000a0\n PHYTOP_ERR_CTRL1 = 0x000000a1\n PHYTOP_ERR_CTRL2 = 0x000000a2"
      "\n\n Error registers from QUAD1 CM0 TOP space\n"
      "\n CM0TOP_PHY_IF_STATUS = 0x00000052\n CM0TOP_ERR_CTRL1 = 0x00000080"
      "\n CM0TOP_ERR_CTRL2 = 0x00000080\n CM0TOP_ERR_CTRL3 = 0x00000082"
      "\n\n Error registers from QUAD1 LN2 TOP space\n"
      "\n LNTOP_PHY_IF_CTRL = 0x0000002a\n LNTOP_ERR_CTRL1 = 0x00000050"
      "\n LNTOP_ERR_CTRL2 = 0x00000051\n LNTOP_ERR_CTRL3 = 0x00000052"
      "\n    Reg Address   Value";
  ASSERT_EQ(text.substr(0, header.size()), header) << "a failed read prints the value read before it";
  // The +1 skips the newline that ends the column heading.
  const std::vector<std::string> lines = lines_of(text.substr(header.size() + 1));
  // The full dump has one line per address from 0 to 0x3FFF, so each line's index equals its
  // register address.
  ASSERT_EQ(lines.size(), 16384u);
  EXPECT_EQ(lines[0x0BA0], " 0x00000ba0       0x000000a0");
  EXPECT_EQ(lines[16383], " 0x00003fff       0x00000000");

  // The same buffer again: the suffix is there once, the same file written.
  EXPECT_EQ(dev_serdes_pellan_nif_show_serdes_info(0, 0, 0, kSerdes, name), 0u);
  EXPECT_STREQ(name, "/tmp/nif-asic0-quad1-lane2-nif");
}

TEST_F(PellanDiag, SifDumpWritesTheStackPortsQuad) {
  root.make_dirs("/tmp");
  // Stack port 2 reads SIF quad 1. Lane 3's 0x202A lands at 0x382A, the address printed in the
  // lane-3 block.
  pellanwin::poke(kSif, 1, 0x0BA0, 0xA0);
  pellanwin::poke(kSif, 1, 0x202A + 3 * 0x800, 0x3A);
  char name[128] = "/tmp/sif";
  EXPECT_EQ(dev_serdes_pellan_sif_show_serdes_info(0, 0, 0, 2, name), 0u);
  EXPECT_STREQ(name, "/tmp/sif-asic0-stackport2-sif");
  EXPECT_EQ(dev_serdes_pellan_sif_show_serdes_info(0, 0, 0, 2, name), 0u) << "the buffer handed again";
  EXPECT_STREQ(name, "/tmp/sif-asic0-stackport2-sif");
  const std::string text = root.read_file(name);
  const std::string sep = "\n=========================================================\n";
  const std::string head = sep + "Pellan SIF Serdes reg dump for asic 0 core 0 quad 1 " +
                           "\n Error registers from QUAD1 PHY TOP space\n\n PHYTOP_ERR_CTRL0 = 0x000000a0";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string lane3 =
      "Pellan SIF Serdes reg dump for stack_port 2 QUAD 1 lane 3\n LNTOP_PHY_IF_CTRL 0x0000382a= "
      "0x0000003a\n LNTOP_ERR_CTRL1 0x00003850= 0x00000000\n LNTOP_ERR_CTRL2  0x00003851= "
      "0x00000000\n LNTOP_ERR_CTRL3  0x00003852= 0x00000000" +
      sep + "Pellan SIF Serdes complete reg dump for stack_port 2 QUAD 1\n 0x00000000 0x00000000";
  EXPECT_NE(text.find(lane3), std::string::npos);
  const std::string all = "Pellan SIF Serdes complete reg dump for stack_port 2 QUAD 1";
  EXPECT_EQ(lines_of(text.substr(text.find(all) + all.size() + 1)).size(), 16384u);
  // Every access of the SIF dump goes to the stack port's quad, 1.
  for (const pellanwin::access& a : pellanwin::accesses()) EXPECT_EQ(a.quad, 1u);
}

TEST_F(PellanDiag, DumpsFailOnlyWhenTheFileCannotBeOpened) {
  char nif_name[128] = "/missing/nif";
  // /missing is never created, so the open fails. The error trace shows that the suffix was
  // already added before the attempt.
  EXPECT_EQ(dev_serdes_pellan_nif_show_serdes_info(0, 0, 0, kSerdes, nif_name), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:Failed to open file /missing/nif-asic0-quad1-lane2-nif for writing"));
  char sif_name[128] = "/missing/sif";
  EXPECT_EQ(dev_serdes_pellan_sif_show_serdes_info(0, 0, 0, 1, sif_name), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_EQ(dev_serdes_pellan_sif_show_serdes_info(0, 0, 0, 3, sif_name), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Pellans sif_show_info: Invalid portstack_port=3, asic=0"));
  // No register is read in either case, so the NIF dump opens its file before it touches a
  // register.
  EXPECT_TRUE(pellanwin::accesses().empty());
}

}  // namespace

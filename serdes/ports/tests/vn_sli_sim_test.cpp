// Stack links of a VN ASIC brought up by libserdes_VN the way the host
// brings them up, over the VN driver on the register simulator, with the
// stack-link operations of the host's libzemra_host_vn.so: what the ASIC-wide
// set-up, the SLI SerDes and SLI MAC objects and their commands leave in the
// SLI, KVRN and stack SerDes registers.
#include <deque>
#include <memory>
#include <vector>

#include "dev_port.h"
#include "dev_port_nif.h"
#include "dev_port_stack.h"
#include "regdb_families.h"
#include "vn_stack_fixture.h"

namespace {

constexpr u32 kAllLinks = 0xFFF;  // one bit per SLI port of the KVRN reset fields
constexpr u32 kDfeOn = 0x1820;

const kel_field_ref kLogicResets[] = {
    fld::SliKvrnKvrntopRegfile_rxPcsLogicRst, fld::SliKvrnKvrntopRegfile_rxMacLogicRst,
    fld::SliKvrnKvrntopRegfile_txMacLogicRst, fld::SliKvrnKvrntopRegfile_txPcsLogicRst};
const kel_field_ref kSlaveResets[] = {
    fld::SliKvrnKvrntopRegfile_rxPcsSlaveRst, fld::SliKvrnKvrntopRegfile_rxMacSlaveRst,
    fld::SliKvrnKvrntopRegfile_txMacSlaveRst, fld::SliKvrnKvrntopRegfile_txPcsSlaveRst};

// The KR-DFE channels of the twelve stack-link lanes (select words 1 to 12)
// with receive DFE on, beside the channels a case programs.
std::map<Selector, Regs> with_dfe_on(std::map<Selector, Regs> channels) {
  for (u32 encode = 1; encode <= 12; ++encode) channels[{0, encode}][0] = kDfeOn;
  return channels;
}

class VnStackLinksOnSim : public VnStackOnSim {
 protected:
  u32 asic_op(const char* name) { return fn<u32 (*)(u32)>(name)(handle); }
  // The link-fault status of the MAC ports as the KVRN reports it (two bits a port).
  static void link_faults(u32 status) { zemsim_test::poke(address(reg::SliKvrnCpeStatus, 0) + 4, status); }

  // The SLI SerDes object of lane `lane` and the SLI MAC object of MAC port
  // `mac`, initialised.
  struct stack_port {
    void* mac = nullptr;
    void* serdes = nullptr;
  };
  stack_port make(u32 mac, u32 lane) {
    auto create = fn<decltype(&dev_port_create)>("dev_port_create");
    auto init = fn<decltype(&dev_port_init)>("dev_port_init");
    stack_port p;
    const dev_port_create_req mac_req{DEV_PORT_TYPE_SLI_MAC, reinterpret_cast<uintptr_t>(&handle)};
    const dev_port_create_req serdes_req{DEV_PORT_TYPE_SLI_SERDES, reinterpret_cast<uintptr_t>(&handle)};
    EXPECT_EQ(create(&p.mac, &mac_req), DEV_PORT_OK);
    EXPECT_EQ(create(&p.serdes, &serdes_req), DEV_PORT_OK);
    lanes_.push_back(lane);
    dev_port_serdes_cfg sc{};
    sc.word4 = 1;
    sc.lane = &lanes_.back();
    sc.word6 = mac;
    dev_port_sli_mac_cfg mc{};
    mc.mac_port = mac;
    mc.serdes_port = lane;
    EXPECT_EQ(init(p.serdes, &sc), DEV_PORT_OK);
    EXPECT_EQ(init(p.mac, &mc), DEV_PORT_OK);
    return p;
  }
  static void release(stack_port& p) {
    auto cleanup = fn<decltype(&dev_port_cleanup)>("dev_port_cleanup");
    cleanup(&p.mac);
    cleanup(&p.serdes);
  }
  std::deque<u32> lanes_;
};

TEST_F(VnStackLinksOnSim, GlobalSetUpGivesTheStackSerdesToTheLinksAndHoldsThemInLogicReset) {
  for (const kel_field_ref& f : kSlaveResets) put(f, 0x0F0);
  EXPECT_EQ(asic_op("dev_asic_global_init"), DEV_PORT_OK) << vtlog_dump();
  for (const kel_field_ref& f : kSlaveResets) EXPECT_EQ(field(f), 0u) << "slave resets pulsed and released";
  for (const kel_field_ref& f : kLogicResets) EXPECT_EQ(field(f), kAllLinks) << "logic resets left asserted";
  EXPECT_EQ(field(fld::SifControl_selSliToSerdes), 1u);
  EXPECT_EQ(field(fld::SliGlobalControl_macNumLimit), 1u);
}

TEST_F(VnStackLinksOnSim, ClockSliceProgramsTheStackSerdesFromTheLibrarysTable) {
  const std::unique_ptr<SifChannels> model = channel_model();
  zemsim_test::enable_log();
  zemsim_test::clear_log();
  EXPECT_EQ(asic_op("dev_asic_sli_clock_init"), DEV_PORT_OK) << vtlog_dump();

  // The macro's global reset (active low) pulsed before anything else.
  const u32 macro = address(reg::SifSerdesMacroControl, 0);
  std::vector<u32> grstb;
  for (const ZemsimAccess& w : zemsim_test::logged_writes())
    if (w.address == macro) grstb.push_back(w.value >> 2 & 1);
  zemsim_test::enable_log(false);
  EXPECT_EQ(grstb, (std::vector<u32>{1, 0, 1}));

  // The clock slice holds the table, its clock-acquisition entry (register
  // 2) rewritten with the tune value of the locked slice, and the library's
  // table entry with it; every lane's DFE is on again.
  const Regs clock_slice = {{0, 0xC4B1}, {1, 0x046F}, {2, 0x6358}, {3, 0x1811}, {4, 0x0069}, {5, 0x4390}};
  EXPECT_EQ(model->channels, with_dfe_on({{{1, 0}, clock_slice}}));
  const auto* table = fn<const serdes_reg_setting*>("sliSerdesCS_10_3125G");
  EXPECT_EQ(table[8].regVal, 0x6358u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "CS 0 Clock Acquired for Asic 0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Zemra V SLI CS Init is Done for ASIC 0"));
  EXPECT_EQ(field(fld::SifControl_selSliToSerdes), 1u);
  EXPECT_EQ(field(fld::SliGlobalControl_macNumLimit), 1u);
}

TEST_F(VnStackLinksOnSim, ClockSliceThatNeverLocksFailsAfterFourRestarts) {
  const std::unique_ptr<SifChannels> model = channel_model();
  unsigned lock_reads = 0;
  zemsim_test::on_read(address(reg::SifSerdesChannelRegisters, 0) + 4 * 6, [&lock_reads](u32, u32) {
    ++lock_reads;
    return 0x20u;
  });
  EXPECT_NE(asic_op("dev_asic_sli_clock_init"), DEV_PORT_OK);
  EXPECT_EQ(lock_reads, 5u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Maximum Retries: CS 0  Clock Failed 0"));
  EXPECT_FALSE(vtlog_has(VTLOG_DEBUG, "DBG:Success! Clock Slice for ASIC 0 SLI Part-- ZemraV"));
}

TEST_F(VnStackLinksOnSim, MacDisableTurnsEveryLinkOff) {
  for (u32 port = 0; port < 12; ++port) {
    put(fld::SliKvrnMacrx1portRegfile_RxEn, 1, port);
    put(fld::SliKvrnMactx1portRegfile_TxEn, 1, port);
  }
  EXPECT_EQ(asic_op("dev_asic_sli_kvrn_mac_txrx_disable"), DEV_PORT_OK) << vtlog_dump();
  for (u32 port = 0; port < 12; ++port) {
    EXPECT_EQ(field(fld::SliKvrnMacrx1portRegfile_RxEn, port), 0u) << port;
    EXPECT_EQ(field(fld::SliKvrnMactx1portRegfile_TxEn, port), 0u) << port;
  }
}

TEST_F(VnStackLinksOnSim, StackPortComesUpOnItsLanesChannel) {
  // (MAC port, lane, the lane's SIF channel, the MAC port's GE mode)
  const struct {
    u32 mac, lane, channel;
    kel_field_ref ge_mode;
  } rows[] = {{2, 2, 2, fld::SliKvrnKvrntopRegfile_port02_geMode},
              {5, 6, 10, fld::SliKvrnKvrntopRegfile_port05_geMode},
              {9, 11, 9, fld::SliKvrnKvrntopRegfile_port09_geMode}};
  // The lane channel after the table, the override taking register 6.
  const Regs lane_channel = {{0, 0x9920},  {1, 0xC2E0},  {2, 0xC0FC},  {3, 0x3478},  {4, 0x0014},
                             {5, 0x3F15},  {6, 0xFC00},  {7, 0x0002},  {8, 0xA00B},  {9, 0xCC00},
                             {10, 0x8000}, {11, 0xC0E0}, {12, 0x2000}, {16, 0x0100}, {18, 0xC0F8},
                             {20, 0xD200}, {21, 0x4000}, {22, 0}};
  serdes_reg_setting overrides[] = {{6, 0xFC00, 0xFFFF, 0x00}, {0xDEADBEEF, 0, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "MAC port " << r.mac << ", lane " << r.lane);
    zemsim_test::reset();
    vtlog_clear();
    const std::unique_ptr<SifChannels> model = channel_model();
    ASSERT_EQ(asic_op("dev_asic_global_init"), DEV_PORT_OK);
    put(fld::SliKvrnMacrx1portRegfile_RxEn, 1, r.mac);
    put(fld::SliKvrnMactx1portRegfile_TxEn, 1, r.mac);
    stack_port p = make(r.mac, r.lane);
    dev_port_cmd_req si{81, overrides, nullptr};
    EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(p.serdes, &si), DEV_PORT_OK);

    // SerDes start: the lane's channel programmed and trained, its output
    // on, the port's logic resets released.
    auto start = fn<decltype(&dev_port_start)>("dev_port_start");
    EXPECT_EQ(start(p.serdes), DEV_PORT_OK) << vtlog_dump();
    EXPECT_EQ(model->channels, with_dfe_on({{{1, r.channel + 1}, lane_channel}}));
    EXPECT_EQ(model->phase1_reads, 3u);
    EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "KRDFE training acquired!"));
    EXPECT_EQ(field(fld::SifSerdesChannelControl_TXOE, r.channel), 1u);
    EXPECT_EQ(field(fld::SifSerdesChannelControl_BITSLIP, r.channel), 0u);
    for (const kel_field_ref& f : kLogicResets) EXPECT_EQ(field(f), kAllLinks & ~(1u << r.mac));

    // MAC start: the lane's PMA rate, the MAC off and back in logic reset.
    put(r.ge_mode, 0xF);
    EXPECT_EQ(start(p.mac), DEV_PORT_OK) << vtlog_dump();
    EXPECT_EQ(field(fld::SliPmaControl_pmaRate, r.lane), 4u) << "the 10G lane rate";
    EXPECT_EQ(field(fld::SliKvrnMacrx1portRegfile_RxEn, r.mac), 0u);
    EXPECT_EQ(field(fld::SliKvrnMactx1portRegfile_TxEn, r.mac), 0u);
    for (const kel_field_ref& f : kLogicResets) EXPECT_EQ(field(f), kAllLinks);
    EXPECT_EQ(field(r.ge_mode), 0u);

    // MAC stop with no local fault: the port on.
    EXPECT_EQ(fn<decltype(&dev_port_stop)>("dev_port_stop")(p.mac), DEV_PORT_OK) << vtlog_dump();
    const struct {
      kel_field_ref f;
      u32 value;
    } on[] = {{fld::SliMacControl_stubModeEn, 1},
              {fld::SliMacControl_maxMtu, 16384},
              {fld::SliMacControl_transmitEn, 1},
              {fld::SliMacControl_receiveEn, 1},
              {fld::SliMacControl_portPauseSignalToIsmEn, 1},
              {fld::SliExtraMacControl_pchEn, 1},
              {fld::SliExtraMacControl_pchTxExtType, 2},
              {fld::SliKvrnMacrx1portRegfile_RxEn, 1},
              {fld::SliKvrnMacrx1portRegfile_RxCrcSel, 2},
              {fld::SliKvrnMacrx1portRegfile_RxPremSel, 1},
              {fld::SliKvrnMactx1portRegfile_TxEn, 1},
              {fld::SliKvrnMactx1portRegfile_TxPremSel, 1},
              {fld::SliKvrnMactx1portRegfile_TxTuaWrThres, 8}};
    for (const auto& w : on) EXPECT_EQ(field(w.f, r.mac), w.value) << w.f.index;
    EXPECT_EQ(field(fld::SliSwitchlinkControl_txDataEn), 1u << r.mac);
    EXPECT_EQ(field(fld::SliSwitchlinkControl_rxDataEn), 1u << r.mac);
    release(p);
  }
}

TEST_F(VnStackLinksOnSim, LinkFaultStatusDecidesTheReEnable) {
  constexpr u32 kMac = 3;
  stack_port p = make(kMac, kMac);
  // The port's two status bits: only 1 is a local fault.
  const struct {
    u32 code;
    bool enabled;
  } rows[] = {{0, true}, {1, false}, {2, true}, {3, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "fault code " << r.code);
    zemsim_test::reset();
    // Another port's local fault beside this port's code.
    link_faults(r.code << (2 * kMac) | 1u);
    u32 status = 0xFFFFFFFF;
    EXPECT_EQ(command(p.mac, DEV_PORT_CMD_SLI_LINK_FAULT, &status), DEV_PORT_OK);
    EXPECT_EQ(status, r.code);
    EXPECT_EQ(command(p.mac, 72, nullptr), DEV_PORT_OK) << vtlog_dump();
    EXPECT_EQ(field(fld::SliMacControl_transmitEn, kMac), u32{r.enabled});
    EXPECT_EQ(field(fld::SliKvrnMactx1portRegfile_TxEn, kMac), u32{r.enabled});
    EXPECT_EQ(field(fld::SliSwitchlinkControl_txDataEn), r.enabled ? 1u << kMac : 0u);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:local fault , port 3 disable rx/tx"));
  release(p);
}

TEST_F(VnStackLinksOnSim, CreditCommandGivesThePortItsCredits) {
  stack_port p = make(4, 4);
  u32 port = 7;  // the input's first u16
  EXPECT_EQ(command(p.mac, DEV_PORT_CMD_SLI_CREDITS, &port), DEV_PORT_OK) << vtlog_dump();
  EXPECT_EQ(field(fld::PbcSliCreditCount_creditCount, 7), 16u);
  EXPECT_EQ(field(fld::PbcSliCreditCount_creditCount, 4), 0u);
  release(p);
}

}  // namespace

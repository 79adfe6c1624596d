// Network ports of libserdes_VN brought up the way the host brings them up,
// over the VN driver on the register simulator (the stack-link and OCI
// operations from this program, as a VN host supplies them), on the
// virtual clock: the NIF clock slices, the channel of each port, the MAC
// and PMA state after the start and after the link-up.
#include <deque>
#include <vector>

#include "dev_port_mac_cmd.h"
#include "dev_port_nif.h"
#include "dev_port_stack.h"
#include "loaded_ports.h"
#include "platformapi.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"
#include "ztime_test.h"

namespace {

constexpr u32 kDfeOn = 0x1820, kDfeOff = 0x1920;

class VnPortsOnSim : public LoadedPorts {
 protected:
  static void SetUpTestSuite() { load_vn(); }
  void SetUp() override {
    ASSERT_NE(serdes, nullptr);
    zemsim_test::reset();
    vtlog_clear();
  }
  template <typename F>
  static F op(const char* name) {
    return fn<F>(name);
  }
  static u32 pma_rate(u32 lane) {
    u32 v = 0xDEADBEEF;
    EXPECT_EQ(op<decltype(&tev_nif_pma_rate)>("tev_nif_pma_rate")(0, 0, 0, lane, &v, 0, 0), ERR_ASIC_SW_OK);
    return v;
  }
  static u32 dfe() { return field(fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_N[0]); }
  // A MAC object and its SerDes object for MAC port mac on lane `lane`.
  struct port_pair {
    void* mac = nullptr;
    void* serdes = nullptr;
  };
  port_pair make_port(u32 mac, u32 lane, u32 mode, u32 context = 0) {
    port_pair p;
    const dev_port_create_req mac_req{DEV_PORT_TYPE_MAC, reinterpret_cast<uintptr_t>(&handle_)};
    const dev_port_create_req serdes_req{DEV_PORT_TYPE_SERDES, reinterpret_cast<uintptr_t>(&handle_)};
    auto create = fn<decltype(&dev_port_create)>("dev_port_create");
    EXPECT_EQ(create(&p.mac, &mac_req), DEV_PORT_OK);
    EXPECT_EQ(create(&p.serdes, &serdes_req), DEV_PORT_OK);
    fn<decltype(&dev_port_mac_serdes_link)>("dev_port_mac_serdes_link")(p.mac, p.serdes);
    dev_port_mac_cfg mc{};
    mc.word[1] = mac;
    mc.word[8] = mode;
    mc.word[18] = lane;
    mc.word[19] = context;
    lanes_.push_back(lane);
    dev_port_serdes_cfg sc{};
    sc.word4 = 1;
    sc.lane = &lanes_.back();
    sc.port_mode = mode;
    auto init = fn<decltype(&dev_port_init)>("dev_port_init");
    EXPECT_EQ(init(p.mac, &mc), DEV_PORT_OK);
    EXPECT_EQ(init(p.serdes, &sc), DEV_PORT_OK);
    return p;
  }
  static void release(port_pair& p) {
    auto cleanup = fn<decltype(&dev_port_cleanup)>("dev_port_cleanup");
    cleanup(&p.mac);
    cleanup(&p.serdes);
  }
  VirtualClock clock;
  u32 handle_ = PLATFORM_ASIC_HANDLE_BASE;
  std::deque<u32> lanes_;
};

TEST_F(VnPortsOnSim, SgmiiAndXfiPortsComeUp) {
  // The ASIC-level set-up the host runs first.
  EXPECT_EQ(op<u32 (*)(u32)>("dev_asic_global_init")(handle_), DEV_PORT_OK);
  EXPECT_EQ(op<u32 (*)(u32)>("dev_asic_sli_clock_init")(handle_), DEV_PORT_OK);
  EXPECT_EQ(op<u32 (*)(u32)>("dev_asic_nif_kvrn_mac_rx_disable")(handle_), DEV_PORT_OK);

  // (MAC port, lane, mode): an SGMII and an XFI port
  const struct { u32 mac, lane, mode; } rows[] = {{1, 1, 8}, {4, 4, 10}};
  u32 started_rate[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    port_pair p = make_port(rows[i].mac, rows[i].lane, rows[i].mode);
    auto start = fn<decltype(&dev_port_start)>("dev_port_start");
    EXPECT_EQ(start(p.serdes), DEV_PORT_OK) << vtlog_dump();
    EXPECT_EQ(start(p.mac), DEV_PORT_OK) << vtlog_dump();
    EXPECT_EQ(dfe(), kDfeOff) << "off between start and link-up";
    EXPECT_EQ(field(fld::NifMacControl_transmitEn, rows[i].mac), 0u);
    started_rate[i] = pma_rate(rows[i].lane);
    EXPECT_EQ(fn<decltype(&dev_port_stop)>("dev_port_stop")(p.mac), DEV_PORT_OK) << vtlog_dump();
    EXPECT_EQ(field(fld::NifMacControl_transmitEn, rows[i].mac), 1u) << rows[i].mode;
    EXPECT_EQ(field(fld::NifMacControl_receiveEn, rows[i].mac), 1u) << rows[i].mode;
    EXPECT_EQ(pma_rate(rows[i].lane), started_rate[i]) << "the link-up sets the rate of the mode again";
    EXPECT_EQ(dfe(), kDfeOn);
    release(p);
  }
  EXPECT_NE(started_rate[0], started_rate[1]) << "SGMII and XFI rates differ";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Setting Zemra V NIF clock successful!\n")) << vtlog_dump();
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "DBG:Setting Zemra V NIF clock successful!"), 1u)
      << "once per ASIC and core";
}

TEST_F(VnPortsOnSim, OverrideTableReplacesItsEntryOnTheChannel) {
  port_pair p = make_port(2, 2, 11);
  serdes_reg_setting overrides[] = {{1, 0x5400, 0xFFFF, 7}, {0xDEADBEEF, 0, 0, 0}};
  dev_port_cmd_req req{81, overrides, nullptr};
  EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(p.serdes, &req), DEV_PORT_OK);
  zemsim_test::enable_log();
  zemsim_test::clear_log();
  EXPECT_EQ(fn<decltype(&dev_port_start)>("dev_port_start")(p.serdes), DEV_PORT_OK) << vtlog_dump();
  // Channel register 1 takes the override's value where the XFI table has
  // 0x4400 (later entries of the table only mask bits of it).
  const kel_field_ref r1 = fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_N[1];
  u32 a = 0;
  ASSERT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(0, 0, 0, 0, 0, r1.reg, &a), ERR_ASIC_SW_OK);
  u32 first = 0;
  for (const ZemsimAccess& w : zemsim_test::logged_writes()) {
    if (w.address < a || w.address >= a + 256) continue;
    for (u32 half : {w.value & 0xFFFF, w.value >> 16})
      if (!first && (half == 0x5400 || half == 0x4400)) first = half;
  }
  EXPECT_EQ(first, 0x5400u);
  zemsim_test::enable_log(false);
  release(p);
}

TEST_F(VnPortsOnSim, StackPortComesUpOverTheHostsSliOperations) {
  auto create = fn<decltype(&dev_port_create)>("dev_port_create");
  auto init = fn<decltype(&dev_port_init)>("dev_port_init");
  auto start = fn<decltype(&dev_port_start)>("dev_port_start");
  auto command = fn<decltype(&dev_port_command)>("dev_port_command");
  auto cleanup = fn<decltype(&dev_port_cleanup)>("dev_port_cleanup");
  void* mac = nullptr;
  void* serdes_obj = nullptr;
  const dev_port_create_req mac_req{DEV_PORT_TYPE_SLI_MAC, reinterpret_cast<uintptr_t>(&handle_)};
  const dev_port_create_req serdes_req{DEV_PORT_TYPE_SLI_SERDES, reinterpret_cast<uintptr_t>(&handle_)};
  ASSERT_EQ(create(&mac, &mac_req), DEV_PORT_OK);
  ASSERT_EQ(create(&serdes_obj, &serdes_req), DEV_PORT_OK);
  u32 lane = 2;
  dev_port_serdes_cfg sc{};
  sc.word4 = 1;
  sc.lane = &lane;
  sc.word6 = 2;
  u32 mc[10] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 2};  // MAC port 2 on SerDes lane 2
  EXPECT_EQ(init(serdes_obj, &sc), DEV_PORT_OK);
  EXPECT_EQ(init(mac, mc), DEV_PORT_OK);
  EXPECT_EQ(start(serdes_obj), DEV_PORT_OK) << vtlog_dump();
  EXPECT_EQ(start(mac), DEV_PORT_OK) << vtlog_dump();
  EXPECT_EQ(fn<decltype(&dev_port_stop)>("dev_port_stop")(mac), DEV_PORT_OK) << vtlog_dump();
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:No local fault for port 2, will enable the port "))
      << vtlog_dump();

  // The port's statistics through the VN driver: the zeroed record filled
  // from the simulator's SLI memories, all but its last counter copied.
  const kel_field_ref symbol_errors = fld::SliRxPortStatusGroupStats_rxSymbolErrorFrames;
  const u32 errors = 1234;
  ASSERT_EQ(fn<decltype(&asic_reg_field_write)>("asic_reg_field_write")(
                0, 0, 0, 0, 2, symbol_errors.reg, symbol_errors.index, symbol_errors.id, 4, &errors),
            ERR_ASIC_SW_OK);
  std::vector<u64> stats(DEV_PORT_SLI_STATS_COUNTERS, 7);
  dev_port_sli_stats_req q{{0, 0}, 2, stats.data()};
  u32 status = 99;
  dev_port_cmd_req req{DEV_PORT_CMD_SLI_STATS, &q, &status};
  EXPECT_EQ(command(mac, &req), DEV_PORT_OK);
  EXPECT_EQ(status, 0u) << vtlog_dump();
  EXPECT_EQ(stats[0], 0u);
  EXPECT_EQ(stats[65], errors) << "the receive symbol errors of entry 2";
  EXPECT_EQ(stats[95], 0u);
  EXPECT_EQ(stats[96], 7u);
  cleanup(&mac);
  cleanup(&serdes_obj);
}

TEST_F(VnPortsOnSim, CommandsOfAPortThatIsUp) {
  constexpr u32 kMac = 3;
  port_pair p = make_port(kMac, kMac, 8);
  auto start = fn<decltype(&dev_port_start)>("dev_port_start");
  ASSERT_EQ(start(p.serdes), DEV_PORT_OK) << vtlog_dump();
  ASSERT_EQ(start(p.mac), DEV_PORT_OK) << vtlog_dump();
  ASSERT_EQ(fn<decltype(&dev_port_stop)>("dev_port_stop")(p.mac), DEV_PORT_OK) << vtlog_dump();
  ASSERT_EQ(field(fld::NifMacControl_transmitEn, kMac), 1u);

  // 5 and 7 turn transmit and receive off; 4 and 6 read them back.
  u32 in = 0;
  EXPECT_EQ(command(p.mac, 5, &in), 0u);
  EXPECT_EQ(command(p.mac, 7, &in), 0u);
  EXPECT_EQ(field(fld::NifMacControl_transmitEn, kMac), 0u);
  EXPECT_EQ(field(fld::NifMacControl_receiveEn, kMac), 0u);
  in = 1;
  EXPECT_EQ(command(p.mac, 6, &in), 0u);
  EXPECT_EQ(in, 0u);

  // 28: the link status the MAC reports, kept in the object.
  // (a status the hardware sets: bit 20 of the port's first word)
  u32 status_at = 0;
  ASSERT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(
                0, 0, 0, 0, kMac, fld::NifAutoNegStatus_linkStatus.reg, &status_at),
            ERR_ASIC_SW_OK);
  zemsim_test_poke(status_at, 1u << 20);
  in = 0xFFFFFFFF;
  EXPECT_EQ(command(p.mac, 28, &in), 0u);
  EXPECT_EQ(in, 1u);

  // 41: the port's bit of the top register file's receive MAC logic reset.
  in = 1;
  EXPECT_EQ(command(p.mac, 41, &in), 0u);
  EXPECT_EQ(field(fld::NifKvrnKvrntopRegfile_rxMacLogicRst) & (1u << kMac), 1u << kMac);

  // 14: the port's transmit counters.
  put(fld::NifTxSizeGroupStats_tx32768toMtuFrames, 95, kMac);
  nif_tx_stats_record tx{};
  EXPECT_EQ(command(p.mac, 14, &tx), 0u);
  EXPECT_EQ(tx.counter[56], 95u);

  // 120: the pause timer, which this host supplies (the VN driver has none).
  u32 pause[2] = {1000000000, 0};
  EXPECT_EQ(command(p.mac, 120, pause), 0u);
  release(p);
}

TEST_F(VnPortsOnSim, EgressDrainPassesUntilTheQueuesAreEmpty) {
  constexpr u32 kMac = 3, kContext = 2, kFirstQueue = kMac * 8;
  port_pair p = make_port(kMac, kMac, 8, kContext);
  u32 count_at = 0;
  ASSERT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(0, 0, 0, 0, kFirstQueue,
                                                                  reg::AqmDtsQueueBufCounters, &count_at),
            ERR_ASIC_SW_OK);
  // The port's first queue holds buffers for its first `held` reads (one a
  // pass): not needed, needed for three passes, never drained.
  const struct { u32 held, passes; } rows[] = {{0, 1}, {3, 4}, {0xFFFFFFFF, 1000}};
  for (const auto& r : rows) {
    u32 reads = 0;
    zemsim_test::on_read(count_at, [&reads, held = r.held](u32, u32 v) { return ++reads <= held ? 5 : v; });
    dev_port_mac_drain_req req{kMac, 1};
    EXPECT_EQ(command(p.mac, 160, &req), 0u) << r.held << vtlog_dump();
    EXPECT_EQ(reads, r.passes) << r.held;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:DEV-API: NIF drain REM asicPort 3 fill_renabble 1"));
  zemsim_test::reset();
  release(p);
}

TEST_F(VnPortsOnSim, OciCommandsProgramTheOciPortThroughTheHostsOperations) {
  port_pair p = make_port(2, 2, 11);
  // The set-up request by byte: frame address byte, enables, binding, ranges.
  u8 in[14] = {3, 1, 0, 1, 0, 1, 0, 1, 2, 0, 0, 1, 5, 9};
  EXPECT_EQ(command(p.serdes, 82, in), 0u) << vtlog_dump();
  EXPECT_EQ(field(fld::NifOciFrameHeaderFields_ociFrameLength), 76u);
  EXPECT_EQ(field(fld::NifOciMoreControl_core0PortNumRangeStart), 5u)
      << "lane 2 stands for the first OCI port";
  EXPECT_EQ(field(fld::NifOciMoreControl_core0PortNumRangeEnd), 9u);
  EXPECT_EQ(field(fld::NifRxPortMap_squelchEn, 54), 1u);

  const dev_port_oci_portmap_entry entries[] = {{0, 20, 3}, {0, 21, 4}};
  dev_port_oci_portmap_req map{2, entries};
  EXPECT_EQ(command(p.serdes, 88, &map), 0u) << vtlog_dump();
  EXPECT_EQ(field(fld::NifTxAqmPortMap_portToTxFifoMap, 20), 3u);
  EXPECT_EQ(field(fld::NifTxAqmPortMap_portToTxFifoMap, 21), 4u);
  release(p);
}

TEST_F(VnPortsOnSim, MultiGigSiliconTakesThePmaAndPauseTimerSettings) {
  constexpr u32 kPort = 3, kMgigType = 1069;
  port_pair p = make_port(kPort, kPort, 8);
  u32 identity = 0;
  ASSERT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(0, 0, 0, 0, 0, reg::SupDeviceId, &identity),
            ERR_ASIC_SW_OK);
  // (silicon version, port speed in bit/s, software duplex and link speed
  // written; only version 2 is the multi-gig silicon)
  const struct {
    u32 version;
    u64 speed;
    u32 duplex, link_speed;
  } rows[] = {
      {2, 10'000'000, 0, 0}, {2, 2'500'000'000, 1, 2}, {2, 10'000'000'000, 0, 3}, {1, 2'500'000'000, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "version " << r.version << ", " << r.speed << " bit/s");
    zemsim_test::reset();
    zemsim_test_poke(identity, r.version << 16 | kMgigType);
    const bool mgig = r.version == 2;
    dev_port_cmd_req req{121, nullptr, nullptr};
    EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(p.serdes, &req), DEV_PORT_OK);
    EXPECT_EQ(field(fld::NifPmaControl_pmaPortEqualMacPort, kPort), u32{mgig});
    u32 speed[2] = {static_cast<u32>(r.speed), static_cast<u32>(r.speed >> 32)};
    EXPECT_EQ(command(p.mac, 120, speed), 0u) << vtlog_dump();
    EXPECT_EQ(field(fld::NifAutoNegControl_swMode, kPort), u32{mgig});
    EXPECT_EQ(field(fld::NifAutoNegControl_swDuplexMode, kPort), r.duplex);
    EXPECT_EQ(field(fld::NifAutoNegControl_swLinkSpeed, kPort), r.link_speed);
  }
  release(p);
}

}  // namespace

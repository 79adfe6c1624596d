// The MAC port object's drain workaround over the real driver on the
// simulator, loaded the way the host loads it: the rounds end once the EPF
// FIFO depth and the egress queues' buffer counts read empty.
#include "dev_port_mac_cmd.h"
#include "dev_port_nif.h"
#include "loaded_ports.h"
#include "regdb_ids.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"

namespace {

constexpr u32 kEgressPort = 5;  // queues 40 to 47
constexpr u32 kContext = 7;
constexpr u32 kMacPort = 3;

class MacDrainLoad : public LoadedPorts {
 protected:
  void SetUp() override {
    ASSERT_NE(serdes, nullptr);
    zemsim_test::reset();
    vtlog_clear();
  }
  static void* create(u32 type) {
    void* handle = nullptr;
    const dev_port_create_req req{type, 0};
    EXPECT_EQ(fn<decltype(&dev_port_create)>("dev_port_create")(&handle, &req), DEV_PORT_OK);
    return handle;
  }
  static u32 address(const kel_field_ref& f, u32 entry) {
    u32 a = 0;
    EXPECT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(0, 0, 0, 0, entry, f.reg, &a),
              ERR_ASIC_SW_OK);
    return a;
  }
  static void put(const kel_field_ref& f, u32 entry, u32 value) {
    ASSERT_EQ(fn<decltype(&asic_reg_field_write)>("asic_reg_field_write")(0, 0, 0, 0, entry, f.reg, f.index,
                                                                          f.id, 4, &value),
              ERR_ASIC_SW_OK);
  }
  static u32 get(const kel_field_ref& f, u32 entry) {
    u32 v = 0xDEADBEEF;
    EXPECT_EQ(fn<decltype(&asic_reg_field_read)>("asic_reg_field_read")(0, 0, 0, 0, entry, f.reg, f.index,
                                                                        f.id, 4, &v),
              ERR_ASIC_SW_OK);
    return v;
  }
  // The word reads as stored for its first n reads, then as 0.
  void held_for_reads(u32 a, u32 n, u32& reads) {
    reads = 0;
    zemsim_test::on_read(a, [&reads, n](u32, u32 v) { return ++reads <= n ? v : 0u; });
  }
  u32 depth_reads_ = 0, count_reads_ = 0;
};

TEST_F(MacDrainLoad, RoundsEndOnceFifoAndQueuesReadEmpty) {
  void* mac = create(DEV_PORT_TYPE_MAC);
  dev_port_serdes_rec partner{};  // the commands read its lane and profile only
  ASSERT_NE(mac, nullptr);
  dev_port_mac_cfg cfg{};
  cfg.word[1] = kMacPort;
  cfg.word[8] = 10;  // XFI: the KVRN MAC's forced drain
  cfg.word[19] = kContext;
  ASSERT_EQ(fn<decltype(&dev_port_init)>("dev_port_init")(mac, &cfg), DEV_PORT_OK);
  fn<decltype(&dev_port_mac_serdes_link)>("dev_port_mac_serdes_link")(mac, &partner);

  // The FIFO holds data for the first query; then queue 42 holds buffers for
  // the next two queries' reads of it.
  put(fld::EpfNifPortFifoDepth_status, kContext, 0x20);
  held_for_reads(address(fld::EpfNifPortFifoDepth_status, kContext), 1, depth_reads_);
  put(fld::AqmDtsQueueBufCounters_queueBufCnt, kEgressPort * 8 + 2, 9);
  held_for_reads(address(fld::AqmDtsQueueBufCounters_queueBufCnt, kEgressPort * 8 + 2), 2, count_reads_);
  put(fld::AqmRepQueueFillEnableTable_fillEn, 1, 0xFFFFFFFF);

  dev_port_mac_drain_req req{kEgressPort, 1};
  u32 out = 0xEEEE;
  dev_port_cmd_req cmd{160, &req, &out};
  EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(mac, &cmd), DEV_PORT_OK);
  EXPECT_EQ(out, 0u) << vtlog_dump();
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "VK-drain-wrkarnd: Executing KVRN drain enable"), 3u) << vtlog_dump();
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "VK-drain-wrkarnd: Drain workaround Not needed, asic 0 core 0 port 5 mac 3"));
  // AQM fill of the port's eight queues (bits 8 to 15 of word 1) and EPF fill are back.
  EXPECT_EQ(get(fld::AqmRepQueueFillEnableTable_fillEn, 1), 0xFFFFFFFFu);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), 1u);
  EXPECT_EQ(fn<decltype(&dev_port_cleanup)>("dev_port_cleanup")(&mac), DEV_PORT_OK);
}

}  // namespace

// The SIF SerDes of an ORVEN ASIC brought up by a SIF object's command 7 of
// libserdes_ORVEN loaded the way the host does, over the ORVEN driver on the
// register simulator, with a small model of the two pellan quads behind the
// SIF window and the SIF SerDes status register, on the virtual clock.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dev_port.h"
#include "dev_port_stack.h"
#include "loaded_ports.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

constexpr const char* kFirmware = "/usr/lykos/conf/Pellans_X11c_fw_orven.verilog";

// Two pellan quads of four lanes: a 15-bit register space each behind the
// SIF window, the program-load bytes, and status bits that follow the reset
// lines: a quad whose CPU runs (CPU reset off, APB reset released) is ready
// for state changes and its lanes too, a quad out of CM0 reset is ok, and a
// lane out of reset is ready and valid.
class SifQuads {
 public:
  using resolve = std::function<u32(u16 reg)>;
  explicit SifQuads(resolve at) : at_(std::move(at)) {
    zemsim_test::on_write(at_(reg::SifSerdesAccAddrReg), [this](u32, u32 v, u32) { return latched_ = v; });
    zemsim_test::on_write(at_(reg::SifSerdesAccCtlReg),
                          [this](u32, u32 v, u32) { return space[slot()] = v; });
    zemsim_test::on_read(at_(reg::SifSerdesAccCtlReg), [this](u32, u32) { return space[slot()]; });
    zemsim_test::on_write(at_(reg::SifPmldData), [this](u32, u32 v, u32) {
      pmld.push_back(v);
      return v;
    });
    zemsim_test::on_read(at_(reg::SifOrvenSerdesStatus1), [this](u32, u32) { return status(0); });
    zemsim_test::on_read(at_(reg::SifOrvenSerdesStatus1) + 4, [this](u32, u32) { return status(1); });
  }
  bool cpu_held(u32 quad) const { return core_cfg() >> (3 + quad) & 1; }
  u32 released_lanes() const { return zemsim_test::peek(at_(reg::SifOrvenSerdesLaneCfg0)) & 0xFF; }
  u32 peek(u16 reg_id) const { return zemsim_test::peek(at_(reg_id)); }

  std::map<std::pair<u32, u32>, u32> space;  // (quad, offset)
  std::vector<u32> pmld;

 private:
  std::pair<u32, u32> slot() const { return {(latched_ >> 15) & 3, latched_ & 0x7FFF}; }
  u32 core_cfg() const { return zemsim_test::peek(at_(reg::SifOrvenSerdesCoreCfg1)); }
  bool cpu_runs(u32 quad) const { return !cpu_held(quad) && (core_cfg() >> (25 + quad) & 1); }
  bool cm0_out_of_reset(u32 quad) const { return core_cfg() >> (17 + quad) & 1; }
  // Word 0: ln_stat_rxvalid bits 0-7, cm0_ok bits 8-9, cm0_state_chng_rdy
  // bits 10-11. Word 1: ln_state_chng_rdy bits 8-15, ln_tx_rdy 16-23, ln_rx_rdy 24-31.
  u32 status(u32 word) const {
    u32 ok = 0, running = 0, changing = 0;
    for (u32 q = 0; q < 2; ++q) {
      ok |= u32{cm0_out_of_reset(q)} << q;
      running |= u32{cpu_runs(q)} << q;
      if (cpu_runs(q)) changing |= 0xFu << (4 * q);
    }
    const u32 lanes = released_lanes();
    if (word == 0) return lanes | ok << 8 | running << 10;
    return changing << 8 | lanes << 16 | lanes << 24;
  }
  resolve at_;
  u32 latched_ = 0;
};

class SifOnSim : public LoadedPorts {
 protected:
  static void SetUpTestSuite() { load("ORVEN"); }
  static u32 address(u16 reg_id) {
    u32 a = 0;
    EXPECT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(0, 0, 0, 0, 0, reg_id, &a),
              ERR_ASIC_SW_OK);
    return a;
  }
  void SetUp() override {
    ASSERT_NE(serdes, nullptr);
    zemsim_test::reset();
    vtlog_clear();
    unsetenv("SW_TARVO_BASE");
    quads = std::make_unique<SifQuads>(address);
  }
  ZosFakeRoot root;
  VirtualClock clock;
  std::unique_ptr<SifQuads> quads;
};

TEST_F(SifOnSim, CommandSevenBringsTheSifSerdesUp) {
  root.write_file(kFirmware, "@0000\n12 34 56\nab\n");
  void* obj = nullptr;
  const dev_port_create_req create{DEV_PORT_TYPE_SIF, 0};
  ASSERT_EQ(fn<decltype(&dev_port_create)>("dev_port_create")(&obj, &create), 0u);
  ASSERT_NE(obj, nullptr);
  dev_port_sif_cfg cfg{0, 0, 0, 4, 10000000};
  ASSERT_EQ(fn<decltype(&dev_port_init)>("dev_port_init")(obj, &cfg), 0u);

  u8 asic = 0;
  dev_port_sif_serdes_req in{0, &asic};
  u32 status = 0;
  dev_port_cmd_req req{DEV_PORT_CMD_SIF_SERDES_CONFIG, &in, &status};
  EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(obj, &req), 0u) << vtlog_dump();

  EXPECT_EQ(quads->pmld, (std::vector<u32>{0x12, 0x34, 0x56, 0xAB}));
  for (u32 q = 0; q < 2; ++q) {
    EXPECT_FALSE(quads->cpu_held(q)) << q;
    for (u32 l = 0; l < 4; ++l) {
      EXPECT_EQ((quads->space[{q, 0x26D0 + l * 0x800}]), 0x80u) << q << " " << l;
      EXPECT_EQ((quads->space[{q, 0x23A6 + l * 0x800}]), 6u) << q << " " << l;
    }
  }
  EXPECT_EQ(quads->released_lanes(), 0xFFu);
  EXPECT_EQ(quads->peek(reg::SifSerdesPmaTxReset) & 0xFFFFFF, 0u);
  EXPECT_EQ(quads->peek(reg::SifSerdesPmaRxReset) & 0xFFFFFF, 0u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:SIF: Pellans serdes init for asic 0 core 0 sucessful, status 0"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "NOTICE:Serdes sif init: asic_num 0 ln_stat_rxvalid set for all lane"));
  // Only the first poll, of the stopped quads, finds anything not ready.
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "not set"), 2u) << vtlog_dump();
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "cm0_state_chng_rdy not set"), 2u);
  EXPECT_EQ(status, 0u) << "the status word is not written";

  // A running SIF is not loaded again.
  EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(obj, &req), 0u);
  EXPECT_EQ(quads->pmld.size(), 4u);
  fn<decltype(&dev_port_cleanup)>("dev_port_cleanup")(&obj);
}

}  // namespace

// A small model of the pellan quads of an ORVEN ASIC on the register
// simulator, for the programs that load libserdes_ORVEN.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "loaded_ports.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "vtlog_capture.h"
#include "zemra_types.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime_test.h"

constexpr u32 kUsedLanes = 10;  // of twelve lane positions
constexpr const char* kFirmware = "/usr/lykos/conf/Pellans_X11c_fw_orven.verilog";

// Three pellan quads: a 15-bit register space each behind the NIF window,
// the program-load bytes, and status bits that follow the reset lines: a
// quad whose CPU runs is ready for state changes, a quad out of CMU reset is
// ok, and a lane in use out of reset is ready and valid.
class PellanQuads {
 public:
  using resolve = std::function<u32(u16 reg)>;
  explicit PellanQuads(resolve at) : at_(std::move(at)) {
    zemsim_test::on_write(at_(reg::NifSerdesAccAddrReg), [this](u32, u32 v, u32) { return latched_ = v; });
    zemsim_test::on_write(at_(reg::NifSerdesAccCtlReg),
                          [this](u32, u32 v, u32) { return space[slot()] = v; });
    zemsim_test::on_read(at_(reg::NifSerdesAccCtlReg), [this](u32, u32) { return space[slot()]; });
    zemsim_test::on_write(at_(reg::NifOrvenPmldData), [this](u32, u32 v, u32) {
      pmld.push_back(v);
      return v;
    });
    zemsim_test::on_read(at_(reg::NifOrvenSerdesStatus0), [this](u32, u32) { return status0(); });
    zemsim_test::on_read(at_(reg::NifOrvenSerdesStatus1), [this](u32, u32) { return status1(0); });
    zemsim_test::on_read(at_(reg::NifOrvenSerdesStatus1) + 4, [this](u32, u32) { return status1(1); });
  }
  bool cpu_held(u32 quad) const { return quad_cfg(quad) & 1; }
  bool lane_released(u32 lane) const {
    return zemsim_test::peek(at_(reg::NifOrvenSerdesPerLaneCfgN[lane])) & 1;
  }

  std::map<std::pair<u32, u32>, u32> space;  // (quad, offset)
  std::vector<u32> pmld;

 private:
  std::pair<u32, u32> slot() const { return {(latched_ >> 15) & 3, latched_ & 0x7FFF}; }
  u32 quad_cfg(u32 quad) const { return zemsim_test::peek(at_(reg::NifOrvenSerdesPerQuadCfgN[quad])); }
  bool cpu_runs(u32 quad) const { return !cpu_held(quad) && (quad_cfg(quad) >> 17 & 1); }
  bool cmu_out_of_reset(u32 quad) const { return quad_cfg(quad) >> 13 & 1; }
  template <typename Pred>
  u32 lanes(Pred p) const {
    u32 v = 0;
    for (u32 g = 0; g < kUsedLanes; ++g)
      if (p(g)) v |= 1u << g;
    return v;
  }
  u32 status0() const {
    u32 v = 0;
    for (u32 q = 0; q < 3; ++q) v |= u32{cmu_out_of_reset(q)} << (18 + q) | u32{cpu_runs(q)} << (21 + q);
    return v;
  }
  // ln_rx_rdy at word 0 bits 4-15, ln_stat_rxvalid at bits 16-27; ln_state_chng_rdy
  // at word 1 bits 12-23; ln_tx_rdy at word 1 bits 24-31, then word 0 bits 0-3.
  u32 status1(u32 word) const {
    const u32 ready = lanes([this](u32 g) { return lane_released(g); });
    if (word == 0) return ready << 4 | ready << 16 | ready >> 8;
    const u32 changing = lanes([this](u32 g) { return cpu_runs(g >> 2); });
    return changing << 12 | (ready & 0xFF) << 24;
  }
  resolve at_;
  u32 latched_ = 0;
};

// libserdes_ORVEN loaded with the ORVEN driver over one simulated ASIC, the
// quad model behind its NIF window, a fake root and the virtual clock, all
// fresh per case.
class PellanQuadsOnSim : public LoadedPorts {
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
    quads = std::make_unique<PellanQuads>(address);
  }
  ZosFakeRoot root;
  VirtualClock clock;
  std::unique_ptr<PellanQuads> quads;
};

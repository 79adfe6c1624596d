// The NIF SerDes bring-up of libserdes_ORVEN loaded the way the host does,
// over the ORVEN driver on the register simulator, with a small model of the
// pellan quads behind the NIF window and the SerDes status registers, on the
// virtual clock. The board is this program's: one ASIC, no front-panel port.
// Each case runs in a process of its own (the bring-up keeps process-wide state).
#include <map>
#include <string>
#include <vector>

#include "loaded_ports.h"
#include "pellan_quads.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "tolv_config.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime_test.h"

// The board configuration's answers for a board of one ASIC without ports
// (the libraries bind them in this program).
extern "C" {
u16 tolv_config_get_my_board_id(void) { return 1; }
u32 tolv_config_get_num_asics(u32) { return 1; }
u32 tolv_config_get_num_ports(u32) { return 0; }
u32 tolv_config_get_port_serdes_idx(u32, u32) { return 255; }
u32 tolv_config_get_port_nif_mac_idx(u32, u32) { return 255; }
u32 tolv_config_get_port_asic_num(u32, u32) { return 255; }
u32 tolv_config_get_port_mode(u32, u32) { return 255; }
const void* tolv_config_brennov_get_mac_port_serdes_reg_tbl(u32, u32, u32, u32, u32, u32, u32*) {
  return nullptr;
}
}

namespace {

class PellanOnSim : public PellanQuadsOnSim {
 protected:
  u32 vendor_init() {
    using init = u32 (*)(u32, u32, u32, u32);
    return fn<init>("dev_serdes_vendor_init")(0, 0, 0, 0);
  }
};

TEST_F(PellanOnSim, PortlessBoardBringsTheNifUp) {
  root.write_file(kFirmware, "@0000\n12 34 56\nab\n");
  EXPECT_EQ(vendor_init(), 0u) << vtlog_dump();
  EXPECT_EQ(quads->pmld, (std::vector<u32>{0x12, 0x34, 0x56, 0xAB}));
  for (u32 q = 0; q < 3; ++q) {
    EXPECT_FALSE(quads->cpu_held(q)) << q;
    for (u32 l = 0; l < 4; ++l) EXPECT_EQ((quads->space[{q, 0x26D0 + l * 0x800}]), 0x80u) << q << " " << l;
  }
  for (u32 g = 0; g < kUsedLanes; ++g) EXPECT_TRUE(quads->lane_released(g)) << g;
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:NIF: Pellans serdes init for asic 0 core 0 sucessful, status 0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Serdes Init: asic_num 0 ln_rx_rdy is set retry 5"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Serdes Init: asic_num 0 quad 2 cm0_ok is set retry 5"));
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "not set"), 0u) << vtlog_dump();
  EXPECT_GE(clock.slept_us(), 2201000u);
  EXPECT_LT(clock.slept_us(), 2300000u);
  EXPECT_EQ(fn<u32*>("asic_ready")[0], 1u);
  // Once per ASIC; the window reads back what it wrote.
  EXPECT_EQ(vendor_init(), 0u);
  EXPECT_EQ(quads->pmld.size(), 4u);
  using write = tev_status (*)(u32, u32, u32, u32, u32, u32);
  using read = tev_status (*)(u32, u32, u32, u32, u32, u32*);
  EXPECT_EQ(fn<write>("pellans_reg_write")(0, 0, 0, 1, 0x7123, 0xBEEF), ERR_ASIC_SW_OK);
  u32 v = 0;
  EXPECT_EQ(fn<read>("pellans_reg_read")(0, 0, 0, 1, 0x7123, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xBEEFu);
  EXPECT_EQ((quads->space[{1, 0x7123}]), 0xBEEFu);
}

TEST_F(PellanOnSim, FailedDownloadHoldsTheCpusAndIsTriedAgain) {
  EXPECT_EQ(vendor_init(), 2u) << "the firmware file is missing";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:NIF: Pellan FW download FAILED for asic 0"));
  for (u32 q = 0; q < 3; ++q) EXPECT_TRUE(quads->cpu_held(q)) << q;
  EXPECT_EQ(fn<u32*>("asic_ready")[0], 0u);
  // The file has come: the next call brings the NIF up.
  root.write_file(kFirmware, "12 34\n");
  EXPECT_EQ(vendor_init(), 0u) << vtlog_dump();
  EXPECT_EQ(quads->pmld, (std::vector<u32>{0x12, 0x34}));
  for (u32 q = 0; q < 3; ++q) EXPECT_FALSE(quads->cpu_held(q)) << q;
  EXPECT_EQ(fn<u32*>("asic_ready")[0], 1u);
}

// The library's temperature exports: five probes, each read through the
// ORVEN driver's PVT sensor; a sixth is refused without an access.
TEST_F(PellanOnSim, TemperatureExportsCountAndReadFiveProbes) {
  using count_fn = u32 (*)(u32, u8*);
  using read_fn = u32 (*)(u32, u32, u32*);
  u8 count = 0;
  EXPECT_EQ(fn<count_fn>("dev_asic_temp_get_num_sensors")(0, &count), 0u);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(fn<count_fn>("dev_asic_temp_get_num_sensors")(0, nullptr), 2u);
  const auto read = fn<read_fn>("dev_asic_read_zemra_temp_by_sensorid");
  u32 t = 0;
  EXPECT_EQ(read(0, 5, &t), 2u);
  EXPECT_EQ(read(0, 0, nullptr), 2u);
  for (u32 sensor = 0; sensor < 5; ++sensor) EXPECT_NE(read(0, sensor, &t), 2u) << sensor;
}

}  // namespace

// The host's model of the pellan quads of an ORVEN ASIC on the register
// simulator, behind the NIF or the SIF window, for the programs that load
// libserdes_ORVEN.
#pragma once
#include <memory>

#include "loaded_ports.h"
#include "pellan_model.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "vtlog_capture.h"
#include "zemra_types.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime_test.h"

constexpr u32 kUsedLanes = 10;  // of twelve lane positions
constexpr const char* kFirmware = "/usr/lykos/conf/Pellans_X11c_fw_orven.verilog";

// libserdes_ORVEN loaded with the ORVEN driver over one simulated ASIC, the
// quad model behind its NIF (or SIF) window, a fake root and the virtual
// clock, all fresh per case.
template <host::pellan_quads::side Side>
class PellanQuadsOn : public LoadedPorts {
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
    quads = std::make_unique<host::pellan_quads>(0, Side);
  }
  ZosFakeRoot root;
  VirtualClock clock;
  std::unique_ptr<host::pellan_quads> quads;
};
using PellanQuadsOnSim = PellanQuadsOn<host::pellan_quads::side::nif>;

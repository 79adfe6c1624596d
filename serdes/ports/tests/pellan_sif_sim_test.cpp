// The SIF SerDes of an ORVEN ASIC brought up by a SIF object's command 7 of
// libserdes_ORVEN loaded the way the host does, over the ORVEN driver on the
// register simulator, with the host's model of the two pellan quads behind the
// SIF window and the SIF SerDes status register, on the virtual clock.
#include <vector>

#include "dev_port.h"
#include "dev_port_stack.h"
#include "pellan_quads.h"

namespace {

// The quad model behind the SIF window: two quads of four lanes.
class SifOnSim : public PellanQuadsOn<host::pellan_quads::side::sif> {
 protected:
  u32 released_lanes() const {
    u32 v = 0;
    for (u32 l = 0; l < 8; ++l) v |= u32{quads->lane_released(l)} << l;
    return v;
  }
  static u32 peek(u16 reg_id) { return zemsim_test::peek(address(reg_id)); }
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
  EXPECT_EQ(released_lanes(), 0xFFu);
  EXPECT_EQ(peek(reg::SifSerdesPmaTxReset) & 0xFFFFFF, 0u);
  EXPECT_EQ(peek(reg::SifSerdesPmaRxReset) & 0xFFFFFF, 0u);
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

// Loads the access layer, the driver and the port-object library of VK the
// way the host does, and drives port objects over the real driver on the
// simulator through the library's exported names.
#include "bsp_gpio.h"
#include "dev_port_gpio.h"
#include "dev_port_ptp.h"
#include "loaded_ports.h"
#include "port_creators.h"
#include "regdb_ids.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"

namespace {

class PortsLoad : public LoadedPorts {
 protected:
  // The libraries are already loaded for the whole suite; the simulator, the traces and the host's
  // GPIO and creator records are reset for each case.
  void SetUp() override {
    ASSERT_NE(serdes, nullptr);
    zemsim_test::reset();
    vtlog_clear();
    gpio_host::reset();
    port_host::reset();
  }
  // Creates the object through the library's exported name; the handle stays null if creation is
  // refused.
  static void* create(u32 type) {
    void* handle = nullptr;
    const dev_port_create_req req{type, 0};
    EXPECT_EQ(fn<decltype(&dev_port_create)>("dev_port_create")(&handle, &req), DEV_PORT_OK);
    return handle;
  }
  static u32 command(void* obj, u32 code, void* in = nullptr) {
    // No output pointer is passed, so commands that write a result through it are not used here.
    dev_port_cmd_req req{code, in, nullptr};
    return fn<decltype(&dev_port_command)>("dev_port_command")(obj, &req);
  }
};

TEST_F(PortsLoad, PtpObjectsReachTheDriver) {
  void* dev = create(DEV_PORT_TYPE_PTP_DEV);
  ASSERT_NE(dev, nullptr);
  dev_port_ptp_dev_cfg cfg{};
  ASSERT_EQ(fn<decltype(&dev_port_init)>("dev_port_init")(dev, &cfg), DEV_PORT_OK);
  // The 7 is overwritten with the timer value, which shows the read really went through the
  // driver.
  u64 times[1] = {7};
  EXPECT_EQ(command(dev, DEV_PORT_PTP_READ_CLOCK, times), DEV_PORT_OK) << vtlog_dump();
  EXPECT_EQ(times[0], 0u) << "the simulator's timer reads 0";
  u32 set = 1;
  EXPECT_EQ(command(dev, DEV_PORT_PTP_CLK_CAPTURE, &set), DEV_PORT_OK) << vtlog_dump();
  // Without the offload's descriptor tables the driver refuses the visit-table
  // enable: timestamping stops with the second bank's message.
  u32 on = 1;
  EXPECT_EQ(command(dev, DEV_PORT_PTP_TIMESTAMPING, &on), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to get the table index for nif timestamp bank"));
  EXPECT_EQ(fn<decltype(&dev_port_cleanup)>("dev_port_cleanup")(&dev), DEV_PORT_OK);

  void* port = create(DEV_PORT_TYPE_PTP_PORT);
  dev_port_ptp_port_cfg pcfg{};
  pcfg.port = 3;
  pcfg.mac_id = 3;
  ASSERT_EQ(fn<decltype(&dev_port_init)>("dev_port_init")(port, &pcfg), DEV_PORT_OK);
  EXPECT_EQ(command(port, DEV_PORT_PTP_PORT_CLEAR_FIFOS), DEV_PORT_OK) << vtlog_dump();
  auto field_read = fn<decltype(&asic_reg_field_read)>("asic_reg_field_read");
  // The field is read back on MAC 3, the same MAC given in pcfg.mac_id.
  const kel_field_ref f = fld::NifMacControl_ptpFifoReset;
  // Starts at 9 so that a read which leaves the value unchanged cannot pass.
  u32 reset = 9;
  ASSERT_EQ(field_read(0, 0, 0, 0, 3, f.reg, f.index, f.id, 4, &reset), ERR_ASIC_SW_OK);
  EXPECT_EQ(reset, 0u) << "the pulse ends released";
  EXPECT_EQ(fn<decltype(&dev_port_cleanup)>("dev_port_cleanup")(&port), DEV_PORT_OK);
}

TEST_F(PortsLoad, GpioHandlerClearsThroughTheHost) {
  void* gpio = create(DEV_PORT_TYPE_GPIO);
  // The first field, 6, shows up as the second member of the host's recorded call.
  dev_port_gpio_cfg cfg{6, 2, {}, 0, 0};
  ASSERT_EQ(fn<decltype(&dev_port_init)>("dev_port_init")(gpio, &cfg), DEV_PORT_OK);
  EXPECT_EQ(fn<decltype(&dev_port_gpio_interrupt_handler)>("dev_port_gpio_interrupt_handler")(gpio),
            DEV_PORT_OK);
  EXPECT_EQ(gpio_host::calls(), (std::vector<gpio_host::call>{{0, 6}}));
  EXPECT_EQ(fn<decltype(&dev_port_cleanup)>("dev_port_cleanup")(&gpio), DEV_PORT_OK);
}

TEST_F(PortsLoad, HostCreatorsBindInTheProgram) {
  void* fec = create(DEV_PORT_TYPE_FEC);
  ASSERT_NE(fec, nullptr);
  // Creating a FEC object reaches the host creator that this program links, and the host records
  // the requested type.
  EXPECT_EQ(port_host::calls().at(0).type, u32{DEV_PORT_TYPE_FEC});
  EXPECT_EQ(fn<decltype(&dev_port_cleanup)>("dev_port_cleanup")(&fec), DEV_PORT_OK);
}

}  // namespace

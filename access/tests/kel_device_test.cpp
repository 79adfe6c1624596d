/*
 * Exercises the driver's device layer: creating the driver object and devices, mapping device ids
 * to types, mapping access modes to the simulation mode, refusing ASIC numbers outside the device
 * table, and the memory-mapped and co-simulation access paths. KelNoDriver tests start with no
 * driver object and create one themselves where they need it. KelTest tests run with ASIC 0 usable
 * and ASIC 1 refused. Register access goes through asic_reg_read and asic_reg_write, and the
 * results are checked in the mapped window, the simulator or the co-simulation.
 */
#include <sys/mman.h>

#include "cosim.h"
#include "kel_fixture.h"

namespace {

class KelNoDriver : public ::testing::Test {
 protected:
  // Resetting on both sides keeps a test from seeing a driver object left by the test before it,
  // and leaves none behind for the next.
  void SetUp() override { kel::reset_for_tests(); }
  void TearDown() override { kel::reset_for_tests(); }
};

// Without a driver object, the counts and the simulation mode read as 0 and device calls report
// ERR_ASIC_DRIVER_UNINITIALIZED. The two memory setters below report ERR_ASIC_SW_NULL_PARAM
// instead.
TEST_F(KelNoDriver, OperationsBeforeTheDriverObjectExists) {
  u32 type = 0;
  EXPECT_EQ(asic_get_num_asics(), 0u);
  EXPECT_EQ(asic_get_simulation_mode(), 0u);
  EXPECT_EQ(asic_config_sim_mode(0), ERR_ASIC_DRIVER_UNINITIALIZED);
  EXPECT_EQ(asic_get_dev_type(0, &type), ERR_ASIC_DRIVER_UNINITIALIZED);
  kel_print_enabled = 1;
  EXPECT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, 4), ERR_ASIC_DRIVER_UNINITIALIZED);
  EXPECT_EQ(kel_print_enabled, 0) << "the print gate is cleared before anything is examined";
  EXPECT_EQ(asic_get_num_asics(), 0u);
  EXPECT_EQ(asic_config_sram_va(0, 0x1000), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_init_dma_mem(1, 2, 3), ERR_ASIC_SW_NULL_PARAM);
}

// Ids 1009 and 1062 share type 10. Id 9 is refused with ERR_ASIC_SW_INVALID_PARAM.
TEST_F(KelNoDriver, DeviceIdsMapToTheirTypes) {
  const struct {
    u32 device_id;
    tev_status status;
    u32 type;
  } rows[] = {
      {849, 0, 0},   {912, 0, 1},   {962, 0, 2},
      {974, 0, 3},   {993, 0, 4},   {1096, 0, 5},
      {1144, 0, 6},  {995, 0, 7},   {1075, 0, 8},
      {992, 0, 9},   {1009, 0, 10}, {1062, 0, 10},
      {1069, 0, 11}, {1135, 0, 12}, {1143, 0, 13},
      {1170, 0, 14}, {1193, 0, 15}, {9, ERR_ASIC_SW_INVALID_PARAM, 0},
  };
  ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
  u32 asic = 0;
  for (const auto& row : rows) {
    EXPECT_EQ(asic_device_create(asic, 0, 0, 0, 0, row.device_id, 4), row.status) << row.device_id;
    u32 type = 99;
    if (row.status == ERR_ASIC_SW_OK) {
      EXPECT_EQ(asic_get_dev_type(asic, &type), ERR_ASIC_SW_OK);
      EXPECT_EQ(type, row.type) << row.device_id;
    }
    // A failed creation is counted all the same.
    EXPECT_EQ(asic_get_num_asics(), asic + 1);
    // The device table holds 16 ASICs. Rows 0 to 15 fill slots 0 to 15, then the driver is
    // recreated, so rows 16 and 17 land in slots 0 and 1 and expect counts of 1 and 2.
    asic = (asic + 1) % 16;
    if (asic == 0) {
      kel::reset_for_tests();
      ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
    }
  }
}

// Every row recreates device 0 with id 1135 (type 12). Mode 6 is refused and leaves the simulation
// mode at 3, the value mode 5 set.
TEST_F(KelNoDriver, AccessModesSetTheSimulationMode) {
  const struct {
    u32 mode;
    tev_status status;
    u8 sim_mode;
    bool has_ops;
  } rows[] = {
      {0, 0, 0, true},
      {1, 0, 0, true},
      {2, 0, 1, false},
      {3, 0, 3, true},
      {4, 0, 2, true},
      {5, 0, 3, false},
      {6, ERR_ASIC_SW_INVALID_PARAM, 3, false},
  };
  ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
  for (const auto& row : rows) {
    EXPECT_EQ(asic_device_create(0, 0, 0, 0, 0, 1135, row.mode), row.status) << row.mode;
    EXPECT_EQ(asic_get_simulation_mode(), row.sim_mode) << row.mode;
    // readBlock is set for modes 0, 1, 3 and 4 only.
    EXPECT_EQ(kel_driver.devices[0]->readBlock != nullptr, row.has_ops) << row.mode;
    u32 type = 0;
    EXPECT_EQ(asic_get_dev_type(0, &type), ERR_ASIC_SW_OK);
    EXPECT_EQ(type, 12u) << "the type is stored before the mode is examined";
  }
}

// The third and fourth creation arguments become id1 and id2, and all GIC GPIO mask words open to
// 0xFFFFFFFF.
TEST_F(KelNoDriver, CreationClearsThePrintGateAndOpensTheGicMasks) {
  ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
  kel_print_enabled = 1;
  ASSERT_EQ(asic_device_create(0, 0, 0x11, 0x22, 0x1000, 1135, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kel_print_enabled, 0);
  const device_s* d = kel_driver.devices[0];
  for (u32 m : d->gicGpioMask) EXPECT_EQ(m, 0xFFFFFFFFu);
  EXPECT_EQ(d->id1, 0x11u);
  EXPECT_EQ(d->id2, 0x22u);
}

TEST_F(KelNoDriver, AsicNumberBeyondTheDeviceTableIsRefused) {
  ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_device_create(16, 0, 0, 0, 0, 962, 4), ERR_ASIC_SW_INVALID_PARAM);
  // A refused ASIC number still raises the count to 1, just as failed creations are counted in the
  // id table test.
  EXPECT_EQ(asic_get_num_asics(), 1u);
  u32 v = 0;
  EXPECT_EQ(asic_reg_read(16, 0, 0, 0, 0, reg::SupDeviceId, &v), ERR_ASIC_SW_DEVICE_INVALID);
}

// The fixture holds one device, so ASIC 1 equals the device count and every setter refuses it.
TEST_F(KelTest, SettersRefuseAnAsicAtTheDeviceCount) {
  u32 mode = 7;
  EXPECT_EQ(asic_set_controller_mode(1, 4), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_get_controller_mode(0, &mode), ERR_ASIC_SW_OK);
  EXPECT_EQ(mode, 0u) << "nothing stored by the refused call";
  EXPECT_EQ(asic_get_controller_mode(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_set_on_asic_cpu_access(1, 1), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_set_on_asic_cpu_pci_access(1, 1), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_set_active_pcie_interface(1, 1), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_is_on_asic_cpu_access_mode(0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  u8 flag = 0;
  EXPECT_EQ(asic_set_on_asic_cpu_pci_access(0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_is_on_asic_cpu_pci_access_mode(0, &flag), ERR_ASIC_SW_OK);
  EXPECT_EQ(flag, 1);
}

TEST_F(KelTest, MemoryMappedBlockReadCopiesWholeWordsOnly) {
  ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_MMAP), ERR_ASIC_SW_OK);
  u32 window[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
  u32 out[4] = {0, 0, 0, 0};
  // 10 bytes is two whole words (10 / 4 = 2). The two trailing bytes are dropped, so out[2] keeps
  // its 0.
  kel_driver.devices[0]->readBlock(reinterpret_cast<uintptr_t>(window), out, 10);
  EXPECT_EQ(out[0], 0x11111111u);
  EXPECT_EQ(out[1], 0x22222222u);
  EXPECT_EQ(out[2], 0u);
}

// The window of a memory-mapped device is any host mapping; on a 64-bit host
// it lies above 4 GiB as often as not.
TEST_F(KelTest, MemoryMappedDeviceReachesItsWindow) {
  const size_t bytes = 1 << 20;
  void* window = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(window, MAP_FAILED);
  ASSERT_EQ(asic_device_create(0, 0, 0, 0, reinterpret_cast<uintptr_t>(window), 962, ASIC_ACCESS_MMAP), 0u);
  // After this call, register address 0x30000000 maps to window offset 0.
  ASSERT_EQ(asic_device_ba_adjust(0, 0, 0x30000000), ERR_ASIC_SW_OK);
  const u32 image[2] = {0xCAFEF00D, 0x12345678};
  ASSERT_EQ(asic_reg_write(0, 0, 1, 1, 2, reg::TstTable, image), ERR_ASIC_SW_OK);
  // For TstTable at block instance 1, instance 1, entry 2, the address is 0x30001000 + 48 + 24 +
  // 16 = 0x30001058. That gives offset 0x1058, which is word 0x416 of the window.
  const u32 offset = addr(reg::TstTable, 1, 1, 2) - 0x30000000;
  const u32* words = static_cast<const u32*>(window);
  EXPECT_EQ(words[offset / 4], 0xCAFEF00Du);
  EXPECT_EQ(words[offset / 4 + 1], 0x12345678u);
  u32 back[2] = {};
  ASSERT_EQ(asic_reg_read(0, 0, 1, 1, 2, reg::TstTable, back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[0], 0xCAFEF00Du);
  u32 lo = 0;
  ASSERT_EQ(
      asic_reg_field_read(0, 0, 1, 1, 2, reg::TstTable, fld::TstTable_lo.index, fld::TstTable_lo.id, 4, &lo),
      0u);
  EXPECT_EQ(lo, 0x12345678u);
  const u32 new_lo = 0x0BADBEEF;
  ASSERT_EQ(asic_reg_field_write(0, 0, 1, 1, 2, reg::TstTable, fld::TstTable_lo.index, fld::TstTable_lo.id, 4,
                                 &new_lo),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(words[offset / 4], 0xCAFEF00Du);
  EXPECT_EQ(words[offset / 4 + 1], new_lo);
  munmap(window, bytes);
}

TEST_F(KelTest, CoSimulationStartReplaysTheSimulatorIntoTheCoSimulation) {
  const u32 image[2] = {5, 6};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  const u32 a = addr(reg::TstTable);
  asic_access_abstraction_post_init(0, 2, 0, nullptr);  // any other kind does nothing
  EXPECT_EQ(sim(a), 5u);
  // Kind 3 copies the simulator's contents into the co-simulation and switches the device's
  // accesses over to it.
  asic_access_abstraction_post_init(0, 3, 0, nullptr);
  EXPECT_EQ(sim(a), 0u) << "the simulator is cleaned up after the replay";
  EXPECT_EQ(cosim_read_word(a), 5u);
  EXPECT_EQ(cosim_read_word(a + 4), 6u);
  u32 back[2] = {};
  ASSERT_EQ(asic_reg_read(0, 0, 0, 0, 0, reg::TstTable, back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[1], 6u) << "the device now reads through the co-simulation";
}

}  // namespace

namespace {

// Creating an ASIC again keeps what its services hold instead of losing it.
TEST_F(KelTest, RecreatedAsicKeepsItsServiceState) {
  ASSERT_EQ(asic_exc_infra_init(0, 0), ERR_ASIC_SW_OK);
  const auto* counters = kel_driver.devices[0]->exc;
  ASSERT_NE(counters, nullptr);
  ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  // The check compares pointers, so it holds only if the same block of counters survives the
  // re-creation, not merely equal contents.
  EXPECT_EQ(kel_driver.devices[0]->exc, counters);
}

}  // namespace

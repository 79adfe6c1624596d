/*
 * Tests the kavmod library's I2C bus lookup, sysfs client add/remove and /dev/cpld register
 * helpers against the KavmodFixture fakes. Each test sets up the chassis with tambrel or
 * chassis_type and attr, along with adapters, sysfs files and cpld_ ioctl handlers. It then calls
 * the library and checks the outputs, the return codes and the error lines traced to the log.
 * Table tests call fresh() before each row's setup.
 */
#include <cstring>

#include "kavmod_fixture.h"

namespace {

class I2cCpld : public KavmodFixture {};

// The value the lookups leave in bus and addr when a slot, bay or device has no mapping, whether
// or not an error is logged.
constexpr uint32_t kNo = 0xFFFFFFFF;

// Each row sets the chassis id, asks for the bus and address of one device in one slot and
// compares both; the logged error is checked only when trace is set.
TEST_F(I2cCpld, BusTable) {
  struct Row {
    int chassis;  // slots of the chassis (its id)
    uint32_t slot, bay, device, bus, addr;
    const char* trace;  // error expected, or null
  } rows[] = {
      {10, 5, 0, 1, 19, 0x10, nullptr},
      {10, 5, 0, 0, kNo, kNo, nullptr},
      {10, 10, 0, 9, 11, 0x5E, nullptr},
      {7, 0, 0, 3, 44, 0x50, nullptr},
      {7, 0, 0, 2, kNo, kNo, "Invalid pslot passed for getting bus# and addr# 0"},
      {7, 9, 0, 5, 10, 0x74, nullptr},  // wired beyond the chassis' seven slots
      {7, 9, 0, 6, kNo, kNo, nullptr},
      {4, 6, 0, 4, 0, 0x70, nullptr},
      {4, 3, 0, 4, kNo, kNo, nullptr},
      {10, 2, 0, 4, 0, 0x42, nullptr},
      {4, 4, 0, 0, 5, 0x70, nullptr},
      {4, 11, 0, 3, kNo, kNo, "Invalid pslot passed"},
      {4, 1, 1, 0, kNo, kNo, "Invalid bay passed in pslot=1 for getting bus# and addr# 1"},
      {4, 1, 0, 10, kNo, kNo, "Invalid device id passed for getting bus# and addr# 10"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.chassis << "/" << r.slot << "/" << r.device);
    fresh();
    tambrel(r.chassis, 0);
    uint32_t bus = 0, addr = 0;
    kavmodlib_get_bus_addr(r.slot, r.bay, &bus, &addr, r.device);
    EXPECT_EQ(bus, r.bus);
    EXPECT_EQ(addr, r.addr);
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    }
    // Only the bus is compared for the vormgr_platform entry point.
    vormgr_platform_get_bus_addr(r.slot, r.bay, &bus, &addr, r.device);
    EXPECT_EQ(bus, r.bus);
  }
  // A chassis set by type string with kRedSup has no id the lookup knows, so bus comes back as
  // kNo.
  fresh();
  chassis_type("MIRETH6SLOT");
  attr(kRedSup, 1);
  uint32_t bus = 0, addr = 0;
  kavmodlib_get_bus_addr(1, 0, &bus, &addr, 0);
  EXPECT_EQ(bus, kNo);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unknown chassis_id"));
}

// The bus is returned and also written out; it starts at 99, so rows expecting 0 (for example
// chassis 4 slot 2) prove the function wrote it.
TEST_F(I2cCpld, LineCardBusIds) {
  struct Row {
    int chassis;
    uint32_t slot;
    uint8_t bus;
  } rows[] = {{4, 1, 4}, {4, 4, 5},    {4, 2, 0},  {7, 2, 5}, {7, 7, 8},
              {7, 3, 0}, {10, 10, 11}, {10, 5, 0}, {10, 0, 0}};
  for (const Row& r : rows) {
    fresh();
    tambrel(r.chassis, 0);
    uint8_t bus = 99;
    EXPECT_EQ(kavmodlib_get_bus_id(r.slot, &bus), r.bus) << r.chassis << "/" << r.slot;
    EXPECT_EQ(bus, r.bus);
  }
}

// adapter(n, bus) makes adapter n serve the given bus. Adapter 3 serves bus 19, so 3 is both
// returned and written out, and an unserved bus gives 255 in both places.
TEST_F(I2cCpld, AdapterSearchReadsTheFourthWordOfEachNameFile) {
  adapter(1, 4);
  adapter(3, 19);  // adapter 2 has no name file: passed over
  u8 out = 0;
  EXPECT_EQ(kavmodlib_get_i2c_adapter_num(19, &out), 3);
  EXPECT_EQ(out, 3);
  // This entry point is called with a null output pointer and still returns the adapter number.
  EXPECT_EQ(cm_platform_get_i2c_adapter_num(4, nullptr), 1);
  EXPECT_EQ(kavmodlib_get_i2c_adapter_num(77, &out), 255);
  EXPECT_EQ(out, 255);

  // A word that is not a number ends the search, even when a later adapter serves the bus.
  root_->write_file("/sys/devices/i2c-2/name", "tirrel i2c bus four adapter\n");
  // The fourth word of adapter 2's file is now "four", which is not a number, so the search ends
  // before adapter 3 and returns 255.
  EXPECT_EQ(kavmodlib_get_i2c_adapter_num(19, &out), 255);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "fscanf failed"));

  // Words of any length are skipped, never copied.
  root_->write_file("/sys/devices/i2c-2/name", std::string(300, 'w') + " a b 19 c\n");
  EXPECT_EQ(kavmodlib_get_i2c_adapter_num(19, &out), 2);
}

// The bus of each add follows the bus table. For example, slot 5 device 1 on chassis 10 is bus 19
// at 0x10, which adapter 6 serves, so "adm1075 0x10" lands in adapter 6's new_device.
TEST_F(I2cCpld, ClientDevicesThroughSysfs) {
  tambrel(10, 0);
  adapter(5, 0);   // chassis devices
  adapter(6, 19);  // hot-swap of slots 5 and 6
  adapter(7, 4);   // slot 1
  for (int n : {5, 6, 7}) client_files(n);
  struct Row {
    uint32_t slot, device;
    int adapter;
    const char* text;
  } adds[] = {
      {6, 4, 5, "tirrel_mirl2 0x70"}, {2, 4, 5, "tirrel_fan 0x42"}, {5, 4, 5, "tirrel_global 0x40"},
      {5, 1, 6, "adm1075 0x10"},      {1, 0, 7, "drossel 0x70"},    {1, 5, 7, ""},
  };
  for (const Row& r : adds) {
    EXPECT_EQ(kavmodlib_add_i2c_dev(r.slot, 0, r.device), 0) << r.text;
    EXPECT_EQ(client_text(r.adapter, "new_device"), r.text);
    // The raw new_device file is expected to be 24 bytes for every row, including the empty text
    // of slot 1 device 5.
    EXPECT_EQ(read("/sys/devices/i2c-" + std::to_string(r.adapter) + "/new_device").size(), 24u);
  }
  // Removal writes only the address, from the same slot, bay and device lookup, to delete_device.
  EXPECT_EQ(kavmodlib_remove_i2c_dev(5, 0, 1), 0);
  EXPECT_EQ(client_text(6, "delete_device"), "0x10");
  // delete_i2c_dev takes the address and bus directly. Bus 4 goes to adapter 7, and the address is
  // written in lowercase hex.
  EXPECT_EQ(kavmodlib_delete_i2c_dev(0x4C, 4), 0);
  EXPECT_EQ(client_text(7, "delete_device"), "0x4c");

  // Errors: no bus, no adapter, no sysfs file.
  EXPECT_EQ(kavmodlib_add_i2c_dev(5, 0, 0), 22);
  EXPECT_EQ(kavmodlib_remove_i2c_dev(5, 0, 0), 22);
  EXPECT_EQ(kavmodlib_add_i2c_dev(2, 0, 0), 22);  // bus 5 has no adapter
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid I2C bus number for slot=2 bay=0 - 5"));
  EXPECT_EQ(kavmodlib_delete_i2c_dev(0x10, 5), 22);
  // Bus 5 now has an adapter, but no client files were made for adapter 8, so the sysfs writes
  // fail with 9.
  adapter(8, 5);
  EXPECT_EQ(kavmodlib_add_i2c_dev(2, 0, 0), 9);
  EXPECT_EQ(kavmodlib_remove_i2c_dev(2, 0, 0), 9);
  EXPECT_EQ(kavmodlib_delete_i2c_dev(0x10, 5), 9);
}

TEST_F(I2cCpld, BoardCpldRegistersOfSupervisorSlots) {
  tambrel(10, 0);  // supervisors in slots 5 and 6
  std::vector<kavmod_cpld_reg_req> seen;
  cpld_->on(KAVMOD_CPLD_REG_RDWR, [&](void* arg) {
    auto* req = static_cast<kavmod_cpld_reg_req*>(arg);
    seen.push_back(*req);
    if (req->op == 0) req->value = 0x1122334455667788ull;
    return 0;
  });
  // The two 32-bit halves form one value: low 0xAABBCCDD and high 0x01020304 give
  // 0x01020304AABBCCDD. op 1 marks a write.
  EXPECT_EQ(kavmodlib_write_kavmod_belvak_gpio(6, 0, 3, 0x40, 0xAABBCCDD, 0x01020304), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].reg_id, 3);
  EXPECT_EQ(seen[0].op, 1);
  EXPECT_EQ(seen[0].offset, 0x40u);
  EXPECT_EQ(seen[0].value, 0x01020304AABBCCDDull);
  uint64_t value = 0;
  EXPECT_EQ(kavmodlib_read_kavmod_belvak_gpio(5, 0, 4, 0x10, &value), 0);
  EXPECT_EQ(value, 0x1122334455667788ull);
  EXPECT_EQ(seen.back().op, 0);

  // A line card has no board-CPLD registers: refused, nothing sent.
  value = 7;
  // Slot 1 is refused with 22, the read zeroes value, and seen stays at two requests.
  EXPECT_EQ(kavmodlib_write_kavmod_belvak_gpio(1, 0, 3, 0x40, 1, 0), 22);
  EXPECT_EQ(kavmodlib_read_kavmod_belvak_gpio(1, 0, 3, 0x40, &value), 22);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(seen.size(), 2u);

  // A failed read leaves 0, not what the driver left in the request.
  cpld_->on(KAVMOD_CPLD_REG_RDWR, [](void* arg) {
    static_cast<kavmod_cpld_reg_req*>(arg)->value = 0xDEAD;
    return -5;
  });
  value = 7;
  EXPECT_EQ(kavmodlib_read_kavmod_belvak_gpio(5, 0, 4, 0x10, &value), -5);
  EXPECT_EQ(value, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "IOCTL failed to read belvak reg -5"));
  // With the fake device removed, opening /dev/cpld fails and the ENOENT code is returned.
  cpld_.reset();
  kavmod_cpld_reg_req req{};
  EXPECT_EQ(kavmodlib_cpld_reg_rdwr(&req), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "kavmodlib_cpld_reg_rdwr: Opening device node /dev/cpld failed"));
}

// A negative answer is retried after a one-second sleep, up to 15 tries, which gives 15,000,000 µs
// in total. The device is left closed afterwards.
TEST_F(I2cCpld, RemoteScratchReadTriesFifteenTimesASecondApart) {
  int calls = 0;
  cpld_->on(KAVMOD_CPLD_REMOTE_SCRATCH, [&](void*) {
    ++calls;
    return -1;
  });
  kavmod_remote_sup_info info{};
  EXPECT_EQ(kavmodlib_remote_cpld_read_scratch_reg(&info), -1);
  EXPECT_EQ(calls, 15);
  EXPECT_EQ(clock_->slept_us(), 15'000'000u);
  EXPECT_EQ(zos_test::open_count("/dev/cpld"), 0);

  // A positive answer is tried again at once; 0 ends the tries.
  calls = 0;
  cpld_->on(KAVMOD_CPLD_REMOTE_SCRATCH, [&](void* arg) {
    if (++calls < 3) return 1;
    std::memcpy(static_cast<kavmod_remote_sup_info*>(arg)->product_id, "SUP", 3);
    return 0;
  });
  uint64_t slept = clock_->slept_us();
  EXPECT_EQ(kavmodlib_remote_cpld_read_scratch_reg(&info), 0);
  EXPECT_EQ(calls, 3);
  // No sleep is added for positive answers.
  EXPECT_EQ(clock_->slept_us(), slept);
  EXPECT_EQ(std::string(info.product_id, 3), "SUP");
}

TEST_F(I2cCpld, SupervisorTypeAndSlot) {
  kavmod_cpld_version version{};
  version.board_subtype = 95;
  // The version record's board_subtype is reported as the supervisor type.
  cpld_->answer_record(KAVMOD_CPLD_VERSION, {reinterpret_cast<uint8_t*>(&version),
                                             reinterpret_cast<uint8_t*>(&version) + sizeof version});
  // The fifth byte of the status record, 6, is reported as the slot number.
  cpld_->answer_record(KAVMOD_CPLD_SUP_STATUS, {0, 0, 0, 0, 6});
  uint32_t subtype = 0;
  uint16_t slot = 0;
  EXPECT_EQ(kavmod_get_sup_type(&subtype), 0);
  EXPECT_EQ(subtype, 95u);
  EXPECT_EQ(kavmod_get_sup_slotnum(&slot), 0);
  EXPECT_EQ(slot, 6);
  EXPECT_EQ(kavmod_get_sup_type(nullptr), 22);
  EXPECT_EQ(kavmod_get_sup_slotnum(nullptr), 22);
  // An ioctl failure is mapped to 22 and logged with rtn=-1.
  cpld_->fail(KAVMOD_CPLD_SUP_STATUS, EIO);
  EXPECT_EQ(kavmod_get_sup_slotnum(&slot), 22);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMOD IOCTL Failed for CARD STATUS, rtn=-1"));
  cpld_.reset();
  EXPECT_EQ(kavmod_get_sup_type(&subtype), 22);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMOD CPLD device failed to open /dev/cpld"));
}

// The path depends on chassis, board subtype and slot. On chassis 7 with subtype 40, slot 3 maps
// to device 02:01.0 and slot 6 to 02:0d.0.
TEST_F(I2cCpld, PciDevicePaths) {
  struct Row {
    int chassis;
    uint32_t subtype, slot;
    const char* path;  // null: none
  } rows[] = {
      {7, 40, 3, "/sys/bus/pci/devices/0000:02:01.0"},
      {7, 40, 6, "/sys/bus/pci/devices/0000:02:0d.0"},
      {10, 95, 10, "/sys/bus/pci/devices/0000:02:07.0"},
      {4, 79, 4, "/sys/bus/pci/devices/0000:02:01.0"},
      {4, 40, 5, nullptr},
      {10, 40, 0, nullptr},
      {10, 41, 1, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.chassis << "/" << r.subtype << "/" << r.slot);
    fresh();
    tambrel(r.chassis, 0);
    kavmod_cpld_version version{};
    version.board_subtype = r.subtype;
    cpld_->answer_record(KAVMOD_CPLD_VERSION, {reinterpret_cast<uint8_t*>(&version),
                                               reinterpret_cast<uint8_t*>(&version) + sizeof version});
    const char* path = kavmod_get_pci_dev_path(r.slot);
    if (r.path)
      EXPECT_STREQ(path, r.path);
    else
      EXPECT_EQ(path, nullptr);
  }
  // This runs after the loop with no fresh() in between, so it checks the error logged by the last
  // row (chassis 10, subtype 41, slot 1).
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to get pci dev path for pslot 1 has invalid board_subtype"));
  fresh();
  // Without tambrel there is no chassis type, so no path is returned.
  EXPECT_EQ(kavmod_get_pci_dev_path(1), nullptr);  // no chassis type
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "has invalid chassis type"));
  // These need no chassis setup: the start string is fixed and the clock setup returns 0.
  EXPECT_STREQ(kavmod_get_rmt_sup_pcie_switch_dir_start(), "000:03");
  EXPECT_EQ(kavmodlib_pcie_clk_config(), 0);
}

}  // namespace

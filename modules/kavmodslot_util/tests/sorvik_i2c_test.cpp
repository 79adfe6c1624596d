/*
 * Checks the margining requests sent through the fake FPGA's I2C engine: which PMBus transfers
 * each request type makes and in what order, the ON_OFF_CONFIG rewrite, transfers that never
 * finish, and a system that never becomes ready. SetUp maps the fake and sets the SoC-ready bit,
 * so every test starts with a working engine. fpga_->pmbus holds the device's command values and
 * fpga_->i2c records each transfer, which steps() turns into rows.
 */
#include "sorvik_fixture.h"

namespace {

using namespace kavmodslot::sorvik;

class SorvikI2c : public SorvikFixture {
 protected:
  void SetUp() override {
    SorvikFixture::SetUp();
    fpga_->map();
    fpga_->set_reg(kBoardReg, kSocReady);
  }
  // The transfers of the last request as {type, command, data} rows.
  std::vector<std::vector<uint32_t>> steps() const {
    std::vector<std::vector<uint32_t>> out;
    // The data of type-1 transfers is set to 0, so the rows compare only their type and command.
    for (const auto& x : fpga_->i2c) out.push_back({x.type, x.cmd, x.type == 1 ? 0 : x.data});
    return out;
  }
};

TEST_F(SorvikI2c, MarginingRequests) {
  struct Row {
    const char* name;
    kavmod_vm_request req;
    uint8_t on_off;  // ON_OFF_CONFIG the device reads back
    std::vector<std::vector<uint32_t>> steps;
    uint8_t on_off_after;
  } rows[] = {
      {"nominal on type 8",
       {8, 1, 0x40, 0x80, 255, 0x1234, 0x22},
       0x17,
       {{1, 0x01, 0}, {2, 0x01, 0x80}, {2, 0x01, 0x80}},
       0x17},
      {"type 9 with page and margin",
       {9, 2, 0x41, 0x94, 3, 0x0200, 0x22},
       0x00,
       {{2, 0xD2, 1}, {2, 0x00, 3}, {1, 0x01, 0}, {2, 0x01, 0x80}, {4, 0x22, 0x0200}, {2, 0x01, 0x94}},
       0x00},
      {"other type rewrites ON_OFF_CONFIG",
       {0, 0, 0x42, 0xA4, 255, 0, 0x22},
       0x17,
       {{1, 0x01, 0}, {2, 0x01, 0x80}, {1, 0x02, 0}, {2, 0x02, 0x1B}, {2, 0x01, 0xA4}},
       0x1B},
      {"other type keeps an enabled ON_OFF_CONFIG",
       {0, 0, 0x42, 0x94, 255, 0x300, 0x25},
       0x08,
       {{1, 0x01, 0}, {2, 0x01, 0x80}, {1, 0x02, 0}, {4, 0x25, 0x300}, {2, 0x01, 0x94}},
       0x08},
  };
  // Type 8 reads OPERATION (0x01) and writes 0x80 twice. Type 9 with page 3 first writes 1 to 0xD2
  // and 3 to PAGE (0x00), then sends the 0x0200 word on command 0x22 before the final 0x94. Other
  // types read ON_OFF_CONFIG (0x02), rewriting 0x17 to 0x1B but keeping 0x08 and sending the word
  // instead.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fpga_->i2c.clear();
    // The device starts with only ON_OFF_CONFIG set, so the later check sees exactly what the
    // request wrote there.
    fpga_->pmbus = {{0x02, r.on_off}};
    uint64_t start = clock_->now();
    EXPECT_EQ(kavmod_vm_set_sorvik_request(&r.req), 0);
    EXPECT_EQ(steps(), r.steps);
    EXPECT_EQ(fpga_->pmbus[0x02], r.on_off_after);
    for (const auto& x : fpga_->i2c) {
      // Every transfer goes to the request's bus cut to its low two bits and to the request's
      // address.
      EXPECT_EQ(x.bus, r.req.bus & 3);
      EXPECT_EQ(x.addr, r.req.addr);
    }
    // Each request ends with a pause of at least 15000 clock units.
    EXPECT_GE(clock_->now() - start, 15000u);  // the pause before the next request
  }
}

TEST_F(SorvikI2c, TransfersThatNeverFinish) {
  fpga_->i2c_never_done = true;
  kavmod_vm_request req{0, 0, 0x40, 0x94, 2, 0, 0};
  EXPECT_EQ(kavmod_vm_set_sorvik_request(&req), -14);  // the PAGE transfer's own result
  EXPECT_EQ(fpga_->i2c.size(), 1u);
  // The PAGE transfer is polled 50 times, one debug trace each, before giving up with -14.
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "i2c_timeout="), 50u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Sorvik Failed to Configure VM device"));

  // A failed OPERATION read ends the request instead of writing a guess back.
  req.page = 255;
  fpga_->i2c.clear();
  EXPECT_EQ(kavmod_vm_set_sorvik_request(&req), -14);
  EXPECT_EQ(fpga_->i2c.size(), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to read operation command"));
}

TEST_F(SorvikI2c, SystemNeverReady) {
  // With the board register at 0, no transfer reaches the engine. The return code comes from the
  // first step the request reaches, and a failed PAGE passes on -16.
  fpga_->set_reg(kBoardReg, 0);
  struct Row {
    kavmod_vm_request req;
    int rc;
  } rows[] = {
      {{9, 0, 0x40, 0x94, 255, 0, 0}, -14},  // MFR_SPECIFIC_02
      {{0, 0, 0x40, 0x94, 2, 0, 0}, -16},    // PAGE hands its result on
      {{0, 0, 0x40, 0x94, 255, 0, 0}, -14},  // OPERATION
  };
  for (const Row& r : rows) EXPECT_EQ(kavmod_vm_set_sorvik_request(&r.req), r.rc);
  EXPECT_TRUE(fpga_->i2c.empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "SORVIK_VM_I2C System is not ready , Timed out"));
}

}  // namespace

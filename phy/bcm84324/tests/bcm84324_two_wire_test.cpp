// The module two-wire access: set-up, waits, polls, the restart at poll 250,
// failed transfers, the length bound and the I/O lock.
#include <errno.h>
#include <pthread.h>

#include <cstring>
#include <thread>

#include "bcm84324_fixture.h"
#include "two_wire_checks.h"

namespace bcm84324_test {
namespace {

// Each test gets a fresh port with its fake two-wire master enabled; transfer() runs one module
// read or write through phykit::module_transfer.
class Bcm84324TwoWire : public Bcm84324 {
 protected:
  void SetUp() override {
    obj = port();
    phykit::enable_two_wire_master(kit, phy(obj));
  }
  phykit::TwoWireMaster& master() { return kit.bus.two_wire(phy(obj)); }
  dev_ephy_status transfer(bool write, u32 dev, u32 offset, u32 length, u8* buffer) {
    return phykit::module_transfer(kit, obj, write, dev, offset, length, buffer);
  }
  dev_ephy_obj* obj = nullptr;
};

TEST_F(Bcm84324TwoWire, TransfersWaitByLengthAndMoveTheBytes) {
  phykit::expect_transfers_by_length(kit, obj, phy(obj), 0xA1);  // 0xA1 is used as 0xA0
  // The transfers must leave the bank on the line side.
  EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0);
}

// Set-up replaces the high byte of 0x8005 with the device address and keeps the low byte, so
// 0x1155 with 0xA2 gives 0xA255. It then writes the offset to 0x8003 and the length to 0x8002,
// enables a disabled master with 0x8000 and sleeps 100 ms.
TEST_F(Bcm84324TwoWire, SetUpKeepsTheSlaveLowByteAndEnablesAnIdleMaster) {
  set(obj, 0x8005, 0x1155);
  set(obj, 0x8000, 0x0000);  // master disabled
  u8 byte = 0;
  EXPECT_EQ(dev_ephy_i2c_config(obj, 0xA2, 0x7F, 1, &byte), 0u);
  EXPECT_EQ(get(obj, 0x8005), 0xA255);
  EXPECT_EQ(get(obj, 0x8004), 0x8007);
  EXPECT_EQ(get(obj, 0x8003), 0x007F);
  EXPECT_EQ(get(obj, 0x8002), 1);
  EXPECT_EQ(writes(obj, 0x8000), std::vector<u16>{0x8000});
  EXPECT_EQ(kit.clock.slept_us(), 100000u) << "100 ms for the enabled master";

  // Error bits 10:9 get the recovery pulse on 1.CA82, not a failure.
  set(obj, 0x8000, 0x8600);
  set(obj, 0xCA82, 0x0010);
  // The hook clears the error once a 0xCA82 write drops bits 2:1, so from the preset 0x0010 the
  // expected pulse is 0x0016 then 0x0010.
  kit.bus.on_write(phy(obj), 1, 0xCA82, [this](const phykit::MdioAccess& a) {
    if (!(a.value & 0x0006)) set(obj, 0x8000, 0x8000);
  });
  EXPECT_EQ(dev_ephy_i2c_config(obj, 0xA0, 0, 1, &byte), 0u);
  EXPECT_EQ(writes(obj, 0xCA82), (std::vector<u16>{0x0016, 0x0010}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Err: I2c Master status = 0x8600"));
  // A null buffer is refused with 4.
  EXPECT_EQ(dev_ephy_i2c_config(obj, 0xA0, 0, 1, nullptr), 4u);
}

TEST_F(Bcm84324TwoWire, AReadStillRunningAtPoll250IsResetAndRestartedOnce) {
  u8 buffer[2] = {};
  master().memory(0xA0)[0] = 0x5A;
  // A master still busy through its reset: the read fails without a restart.
  master().set_busy_reads(1000);
  // 1000 busy reads outlast both the poll limit and the reset, so the read fails after a single
  // transfer.
  EXPECT_EQ(transfer(false, 0xA0, 0, 2, buffer), 4u);
  EXPECT_EQ(master().transfers().size(), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "first timedout"));

  // A master that ends the restarted read: one reset, one restart, then data.
  dev_ephy_obj* other = port({.addr = 4});
  set(other, 0x8000, 0x8000);
  phykit::TwoWireMaster& m = kit.bus.two_wire(phy(other));
  m.memory(0xA0)[0] = 0x5A;
  // Busy through poll 250, this master finishes 3 reads after a 0x8000 write with bit 1 set. One
  // reset pulse and one restarted transfer then deliver the data.
  m.set_busy_reads(250);
  kit.bus.on_write(phy(other), 1, 0x8000, [&m](const phykit::MdioAccess& a) {
    if (a.value & 0x0002) m.set_busy_reads(3);
  });
  vtlog_capture_clear();
  EXPECT_EQ(kit.call(other, &ephy_callin_table::i2c_read, 0xA0u, 0u, 2u, buffer), 0u);
  EXPECT_EQ(m.transfers().size(), 2u);
  EXPECT_EQ(buffer[0], 0x5A);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "BCM84324:Error: I2C Controller RESET regData : 0x"), 1u);
  EXPECT_EQ(kit.bus.writes_of(phy(other), 1, 0xCA82).size(), 2u) << "one reset pulse";
}

// A failed transfer answers 4 in both directions, and a read leaves the caller's buffer untouched
// although the data window holds 0xEE.
TEST_F(Bcm84324TwoWire, AFailedTransferIsAFailureAndAReadCopiesNothing) {
  for (bool write : {false, true}) {
    SCOPED_TRACE(write);
    set(obj, 0x8000, 0x8000);
    master().fail_transfers(1);
    for (u16 i = 0; i < 4; ++i) set(obj, 0x8007 + i, 0x00EE);
    u8 buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(transfer(write, 0xA0, 0x20, 4, buffer), 4u);
    EXPECT_EQ(buffer[0], 1) << "the window is not copied";
    EXPECT_TRUE(
        vtlog_traced(VTLOG_ANY, write ? "Err: i2c write at 0x20 failed" : "Err: i2c read at 0x20 failed"));
  }
}

// A null buffer, and any length over 256 including 0x10000 and 0xFFFFFFFF, is refused by every
// entry point before any bus access; a length of exactly 256 goes through.
TEST_F(Bcm84324TwoWire, RefusalsMakeNoAccess) {
  u8 buffer[300] = {};
  kit.bus.clear_log();
  EXPECT_EQ(transfer(false, 0xA0, 0, 4, nullptr), 4u);
  EXPECT_EQ(transfer(true, 0xA0, 0, 4, nullptr), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Err: i2c read invalid parameter"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Err: i2c write invalid parameter"));
  // The data window reaches one module page: past it lie other registers.
  for (u32 length : {257u, 0x10000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(transfer(false, 0xA0, 0, length, buffer), 4u) << length;
    EXPECT_EQ(transfer(true, 0xA0, 0, length, buffer), 4u) << length;
    EXPECT_EQ(dev_ephy_i2c_config(obj, 0xA0, 0, length, buffer), 4u);
    EXPECT_EQ(dev_ephy_i2c_config_wrapper(obj, 0xA0, 0, length, buffer), 4u);
  }
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: two-wire length 257 beyond 256"));
  EXPECT_EQ(transfer(false, 0xA0, 0, 256, buffer), 0u);
  EXPECT_EQ(dev_ephy_i2c_controller_reset(nullptr), 4u);
}

// With 0x8000 stuck at 0x8008, the wrapper resets the master once (two 0xCA82 writes) and still
// finds it busy. It then answers 4 without ever writing the set-up register 0x8004.
TEST_F(Bcm84324TwoWire, AMasterBusyAfterItsResetFailsTheWrapper) {
  set(obj, 0x8000, 0x8008);  // stuck in progress
  u8 byte = 0;
  kit.bus.clear_log();
  EXPECT_EQ(dev_ephy_i2c_config_wrapper(obj, 0xA0, 0, 1, &byte), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: 2-Wire flashing failed."));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324:Error: I2C Config Failed"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "first timedout, returing failed data 8"));
  EXPECT_EQ(kit.bus.writes_of(phy(obj), 1, 0xCA82).size(), 2u);
  EXPECT_EQ(kit.bus.writes_of(phy(obj), 1, 0x8004).size(), 0u) << "never set up";
}

// A thread started from inside the 0x8004 set-up write must find io_lock taken (EBUSY). After the
// transfer ends, and after a set-up whose writes fail, the lock can be taken again.
TEST_F(Bcm84324TwoWire, TransferHoldsTheIoLockAgainstOtherThreads) {
  int during = -1;
  kit.bus.on_write(phy(obj), 1, 0x8004, [&](const phykit::MdioAccess&) {
    std::thread t([&] {
      during = pthread_mutex_trylock(&obj->io_lock);
      if (during == 0) pthread_mutex_unlock(&obj->io_lock);
    });
    t.join();
  });
  u8 buffer[2] = {};
  EXPECT_EQ(transfer(false, 0xA0, 0, 2, buffer), 0u);
  EXPECT_EQ(during, EBUSY);
  int after = -1;
  std::thread t([&] {
    after = pthread_mutex_trylock(&obj->io_lock);
    if (after == 0) pthread_mutex_unlock(&obj->io_lock);
  });
  t.join();
  EXPECT_EQ(after, 0) << "released at the end";
  // A failed set-up releases it too.
  kit.bus.fail_writes(phy(obj), 1, 0x8004, 2);
  // Two failing 0x8004 writes make this write transfer answer 4.
  EXPECT_EQ(transfer(true, 0xA0, 0, 2, buffer), 4u);
  EXPECT_EQ(pthread_mutex_trylock(&obj->io_lock), 0);
  pthread_mutex_unlock(&obj->io_lock);
}

}  // namespace
}  // namespace bcm84324_test

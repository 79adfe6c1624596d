// Test helpers for the module two-wire transfers of the 10G PHYs, which all
// move module bytes through the PHY's own master the same way (header only:
// it needs GoogleTest, which the kit's library does not link).
//
//   phykit::enable_two_wire_master(kit, phy(obj));
//   EXPECT_EQ(phykit::module_transfer(kit, obj, true, 0xA0, 0, 2, bytes), EPHY_OK);
//   phykit::expect_transfers_by_length(kit, obj, phy(obj), 0xA1);
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "phy_fixture.h"

namespace phykit {

// The master enabled and idle (1.8000 bit 15 alone).
inline void enable_two_wire_master(PhyKit& kit, Phy phy) { kit.bus.set(phy, 1, 0x8000, 0x8000); }

// A module read (callin slot 35) or write (slot 36) through the object's table.
inline dev_ephy_status module_transfer(PhyKit& kit, dev_ephy_obj* obj, bool write, u32 dev, u32 offset,
                                       u32 length, u8* buffer) {
  return write ? kit.call(obj, &ephy_callin_table::i2c_write, dev, offset, length, buffer)
               : kit.call(obj, &ephy_callin_table::i2c_read, dev, offset, length, buffer);
}

// Reads and writes of 8 and 0 bytes at module offset 0x10 of device `dev`
// (given with bit 0 set where the test wants it dropped): each starts the
// master once, even for 0 bytes, with the device's 8-bit address, offset,
// length and direction; sleeps length x 200 + 1000 us (read) or length x 50
// + 1000 us (write) before a master idle at its first status read; a read of
// 8 bytes stores the module's bytes, one of 0 stores nothing; the write of 8
// bytes reaches the module.
inline void expect_transfers_by_length(PhyKit& kit, dev_ephy_obj* obj, Phy phy, u32 dev) {
  const u8 device = static_cast<u8>(dev & 0xFE);
  TwoWireMaster& master = kit.bus.two_wire(phy);
  struct Row {
    bool write;
    u32 length;
    u64 first_wait_us;
  } rows[] = {{false, 8, 2600}, {true, 8, 1400}, {false, 0, 1000}, {true, 0, 1000}};
  for (u8 i = 0; i < 32; ++i) master.memory(device)[0x10 + i] = static_cast<u8>(0x40 + i);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.write ? "write " : "read ") << r.length);
    u8 buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    u8 before[8];
    memcpy(before, buffer, sizeof(buffer));
    size_t transfers = master.transfers().size();
    u64 slept = kit.clock.slept_us();
    EXPECT_EQ(module_transfer(kit, obj, r.write, dev, 0x10, r.length, buffer), 0u);
    EXPECT_EQ(kit.clock.slept_us() - slept, r.first_wait_us) << "idle at the first status read";
    ASSERT_EQ(master.transfers().size(), transfers + 1) << "the master starts even for length 0";
    const TwoWireMaster::Transfer& t = master.transfers().back();
    EXPECT_EQ(t.device, device);
    EXPECT_EQ(t.offset, 0x10);
    EXPECT_EQ(t.length, r.length);
    EXPECT_EQ(t.to_module, r.write);
    if (!r.write && r.length == 8) {
      for (u8 i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], 0x40 + i);
    } else if (!r.write) {
      EXPECT_EQ(memcmp(buffer, before, sizeof(buffer)), 0) << "nothing stored";
    }
  }
  EXPECT_EQ(master.memory(device)[0x10], 1) << "the 8-byte write reached the module";
}

}  // namespace phykit

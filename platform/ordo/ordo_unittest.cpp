/*
 * Checks the attribute readers against values placed with the test controls: the 8-bit and 32-bit
 * bounds, separation by chassis, removal, null keys, null error pointers, and which chassis the
 * local readers consult. The fixture clears the store before and after each test, so no attribute
 * and no choice of local chassis carries over between tests.
 */
#include "ordo.h"

#include <gtest/gtest.h>

#include "ordo_test.h"

namespace {

// Only a key text here; the store gives it no meaning.
constexpr const char* kMaxPorts = "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT";

class OrdoTest : public ::testing::Test {
 protected:
  void SetUp() override { ordo_test_reset(); }
  void TearDown() override { ordo_test_reset(); }
};

TEST_F(OrdoTest, Uint8AnswersTable) {
  struct Row {
    bool stored;
    uint64_t value;
    uint8_t want;
    uint8_t want_err;
  };
  // Rows cover a missing attribute, a stored 0 (OK, unlike missing), a mid value, 255 as the
  // largest that fits, and 256 as the first value out of range.
  const Row rows[] = {
      {false, 0, 0, ORDO_ERR_NO_ATTR}, {true, 0, 0, ORDO_OK},          {true, 48, 48, ORDO_OK},
      {true, 255, 255, ORDO_OK},       {true, 256, 0, ORDO_ERR_RANGE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    // Reset for each row, so a value stored by an earlier row cannot answer a later row that
    // stores nothing.
    ordo_test_reset();
    if (r.stored) ordo_test_set(0, kMaxPorts, r.value);
    // 0xAA is a sentinel: it proves err is written on every path, success included.
    uint8_t err = 0xAA;
    EXPECT_EQ(ordo_get_uint8(0, kMaxPorts, &err), r.want);
    EXPECT_EQ(err, r.want_err);
    // A null error pointer must give the same result.
    EXPECT_EQ(ordo_get_uint8(0, kMaxPorts, nullptr), r.want);
  }
}

TEST_F(OrdoTest, Uint32OfAChassis) {
  ordo_test_set(0, kMaxPorts, 0xFFFFFFFFull);
  // 0x100000000 is one past UINT32_MAX, so chassis 2 must report a range error.
  ordo_test_set(2, kMaxPorts, 0x100000000ull);
  uint8_t err = 0xAA;
  EXPECT_EQ(ordo_get_uint32(0, kMaxPorts, &err), 0xFFFFFFFFu);
  EXPECT_EQ(err, ORDO_OK);
  EXPECT_EQ(ordo_get_uint32(2, kMaxPorts, &err), 0u);
  EXPECT_EQ(err, ORDO_ERR_RANGE);
  // Chassis 1 holds nothing here, even though it is the local chassis by default: the non-local
  // readers use only the chassis they are given.
  EXPECT_EQ(ordo_get_uint32(1, kMaxPorts, &err), 0u);
  EXPECT_EQ(err, ORDO_ERR_NO_ATTR);
  EXPECT_EQ(ordo_get_uint32(0, kMaxPorts, nullptr), 0xFFFFFFFFu);
}

TEST_F(OrdoTest, AttributesAreKeptPerChassisAndCanBeRemoved) {
  ordo_test_set(0, kMaxPorts, 48);
  ordo_test_set(1, kMaxPorts, 12);
  EXPECT_EQ(ordo_get_uint8(0, kMaxPorts, nullptr), 48);
  EXPECT_EQ(ordo_get_uint8(1, kMaxPorts, nullptr), 12);
  ordo_test_unset(0, kMaxPorts);
  uint8_t err = 0;
  EXPECT_EQ(ordo_get_uint8(0, kMaxPorts, &err), 0);
  EXPECT_EQ(err, ORDO_ERR_NO_ATTR);
  EXPECT_EQ(ordo_get_uint8(1, kMaxPorts, nullptr), 12);
  uint8_t null_key_err = 0;
  EXPECT_EQ(ordo_get_uint8(1, nullptr, &null_key_err), 0);
  EXPECT_EQ(null_key_err, ORDO_ERR_NO_ATTR);
}

TEST_F(OrdoTest, BooleanOfTheLocalChassis) {
  constexpr const char* kMode = "ORDOKEY_CHASSIS_ATTRS_BOOT_DEVICE_MODE_QUORRA";
  uint8_t err = 0;
  EXPECT_FALSE(ordo_get_boolean_local_chassis(kMode, &err));
  EXPECT_EQ(err, ORDO_ERR_NO_ATTR);
  // Chassis 0 is not the local one (1 by default), so this value is not seen.
  ordo_test_set(0, kMode, 1);  // another chassis
  EXPECT_FALSE(ordo_get_boolean_local_chassis(kMode, nullptr));
  // Any non-zero value, 2 here, reads as true.
  ordo_test_set(1, kMode, 2);
  EXPECT_TRUE(ordo_get_boolean_local_chassis(kMode, &err));
  EXPECT_EQ(err, ORDO_OK);
  // A stored 0 reads false yet reports ORDO_OK, unlike a missing attribute.
  ordo_test_set(1, kMode, 0);
  EXPECT_FALSE(ordo_get_boolean_local_chassis(kMode, &err));
  EXPECT_EQ(err, ORDO_OK);
  // Once chassis 0 is local, the value 1 stored on it earlier answers.
  ordo_test_set_local_chassis(0);
  EXPECT_TRUE(ordo_get_boolean_local_chassis(kMode, nullptr));
  EXPECT_FALSE(ordo_get_boolean_local_chassis(nullptr, &err));
  EXPECT_EQ(err, ORDO_ERR_NO_ATTR);
  // The reset must make chassis 1 local again.
  ordo_test_reset();
  ordo_test_set(1, kMode, 1);
  EXPECT_TRUE(ordo_get_boolean_local_chassis(kMode, nullptr));
}

TEST_F(OrdoTest, LocalChassisNumbersAndChassisBooleans) {
  constexpr const char* kSlots = "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC";
  uint8_t err = 0xAA;
  EXPECT_EQ(ordo_get_uint32_local_chassis(kSlots, &err), 0u);
  EXPECT_EQ(err, ORDO_ERR_NO_ATTR);
  ordo_test_set(1, kSlots, 300);
  EXPECT_EQ(ordo_get_uint32_local_chassis(kSlots, &err), 300u);
  EXPECT_EQ(err, ORDO_OK);
  // 300 fits 32 bits but not 8, so the 8-bit local reader reports a range error for the same
  // attribute.
  EXPECT_EQ(ordo_get_uint8_local_chassis(kSlots, &err), 0);
  EXPECT_EQ(err, ORDO_ERR_RANGE);
  ordo_test_set(1, kSlots, 10);
  EXPECT_EQ(ordo_get_uint8_local_chassis(kSlots, &err), 10);
  EXPECT_EQ(err, ORDO_OK);
  ordo_test_set(0, kSlots, 1);
  EXPECT_TRUE(ordo_get_boolean(0, kSlots, &err));
  // Chassis 2 has no such key, even though chassis 0 does.
  EXPECT_FALSE(ordo_get_boolean(2, kSlots, &err));
  EXPECT_EQ(err, ORDO_ERR_NO_ATTR);
}

}  // namespace

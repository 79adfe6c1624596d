/*
 * Exercises the IDPROM format through the hwlib_test.h helpers: replacing and shrinking fields,
 * the order of the sensor list and its live-entry count, and reading a cached file from the fake
 * OS root.
 */
#include "hwlib.h"

#include <gtest/gtest.h>

#include "hwlib_test.h"
#include "zos_test.h"

TEST(Hwlib, FieldsAreReplacedInPlaceOfTheOldRecord) {
  auto image = hw_test::blank(64);
  hw_test::set_field(image, 0xCB, "TAMBREL-SUP V01");
  hw_test::set_u16(image, 0x40, 0x0C7A);
  EXPECT_EQ(hw_test::field(image, 0xCB), "TAMBREL-SUP V01");
  hw_test::set_field(image, 0xCB, "X");  // shorter: the tail is erased again
  EXPECT_EQ(hw_test::field(image, 0xCB), "X");
  EXPECT_EQ(hw_test::field(image, 0x40), std::string("\x0C\x7A", 2));
  // The 0xCB record first took bytes 0–16 and the 0x40 record 17–20. After the update, 0x40 sits
  // at 0–3 and "X" at 4–6, and bytes 7–20 are refilled with 0xFF.
  EXPECT_EQ(image[7], 0xFF);
  EXPECT_EQ(hw_test::field(image, 0xCB, 0), "");  // nothing copied into no room
  char big[80] = {};
  // 70 data bytes plus the 2-byte header already exceed 64, so the call returns 0 and the image is
  // left as it was.
  EXPECT_EQ(hw_idprom_update_field_data(image.data(), 64, 0, 0xC1, 70, big), 0u);  // does not fit
  EXPECT_EQ(hw_test::field(image, 0xC1), "");
}

TEST(Hwlib, SensorListInImageOrder) {
  hw_test_reset();
  auto image = hw_test::blank();
  hw_test::add_sensor(image, 22, 14, 0x18, 0, 66, 56, "Inlet");
  // A non-sensor record between the two sensors shows that the parser skips other fields.
  hw_test::set_field(image, 0xCB, "LC");
  hw_test::add_sensor(image, 21, 18, 0x74, 16, 0, 0, "V1: VX1");
  hw_envmon_entry* list = nullptr;
  ASSERT_EQ(hw_parse_idprom_envmon(image.data(), 512, &list, 0, 3, 0), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->name, "Inlet");
  EXPECT_EQ(list->upper, 66);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->channels, 16);
  EXPECT_EQ(list->next->next, nullptr);
  EXPECT_EQ(hw_test_live_entries(), 2);
  while (list) {
    hw_envmon_entry* next = list->next;
    hw_free_envmon_entry(list);
    list = next;
  }
  EXPECT_EQ(hw_test_live_entries(), 0);
}

TEST(Hwlib, CachedFileIsReadThroughTheSeam) {
  ZosFakeRoot root;
  root.write_file("/tmp/idprom.bin", "abc");
  char buf[8] = {};
  EXPECT_EQ(hw_read_cache_idprom("/tmp/idprom.bin", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "abc");
  EXPECT_NE(hw_read_cache_idprom("/tmp/none.bin", buf, sizeof buf), 0);
  zos_test::reset();
}

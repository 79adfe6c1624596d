#include "vormgr.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>

#include "vormgr_test.h"
#include "zos_test.h"

class Vormgr : public ::testing::Test {
 protected:
  void SetUp() override {
    vormgr_test_reset();
    root_.make_dirs("/tmp/rp/proptree");
    ASSERT_EQ(proptree_initialize("/tmp/rp/proptree", &ctx_), 0);
  }
  void TearDown() override {
    proptree_terminate(ctx_);
    vormgr_test_reset();
  }
  ZosFakeRoot root_;
  proptree_ctx* ctx_ = nullptr;
};

TEST_F(Vormgr, WalksItemsOfAnObjectBelowTheContext) {
  root_.write_file("/tmp/rp/proptree/inventory/inventory_cc_03.bin",
                   vormgr_test::item(7, "abc") + vormgr_test::item(VORMGR_INV_ITEM_SPA, "IDPROM") +
                       vormgr_test::item(1, "x", 200));  // runs past the end: not an item
  vormgr_inv* inv = nullptr;
  // The path is root + "/" + dir + "/" + file, so "/tmp/rp/proptree/../../rp/proptree/inventory"
  // leads back to the file written above.
  ASSERT_EQ(vormgrlib_object_inv_open(ctx_, "../../rp/proptree/inventory", "inventory_cc_03.bin", &inv), 0);
  const vormgr_inv_item* item = vormgrlib_inv_item_first(inv);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(vormgrlib_inv_item_is_spa(inv, item));
  item = vormgrlib_inv_item_next(inv, item);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(vormgrlib_inv_item_is_spa(inv, item));
  // 18 is the 12-byte header plus the 6 data bytes.
  EXPECT_EQ(ntohl(item->length), 18u);
  // The data starts right after the header, at item + 1.
  EXPECT_EQ(std::memcmp(item + 1, "IDPROM", 6), 0);
  // The third item claims 200 bytes while only 13 are left, so the walk ends after the SPA item.
  EXPECT_EQ(vormgrlib_inv_item_next(inv, item), nullptr);
  EXPECT_EQ(vormgr_test_open_objects(), 1);
  vormgr_test_fail_close(EIO);
  // The injected error is answered, yet the object is still released, as the zero count shows.
  EXPECT_EQ(vormgrlib_inv_close(inv), EIO);
  EXPECT_EQ(vormgr_test_open_objects(), 0);
}

TEST_F(Vormgr, MissingObjectOrContextFails) {
  vormgr_inv* inv = nullptr;
  EXPECT_EQ(vormgrlib_object_inv_open(ctx_, "inventory", "none.bin", &inv), ENOENT);
  EXPECT_EQ(vormgrlib_object_inv_open(nullptr, "inventory", "none.bin", &inv), EINVAL);
  EXPECT_EQ(inv, nullptr);
}

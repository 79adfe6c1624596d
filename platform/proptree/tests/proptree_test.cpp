#include "proptree.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "zos_test.h"

class Proptree : public ::testing::Test {
 protected:
  void TearDown() override { zos_test::reset(); }
  ZosFakeRoot root_;
};

TEST_F(Proptree, ReadsAPropertyFileUnderTheRoot) {
  root_.write_file("/tmp/rp/proptree/idprom/hw_ver", "\x03");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize("/tmp/rp/proptree/", &ctx), 0);
  char buf[3] = {'x', 'x', 'x'};
  EXPECT_EQ(proptree_property_get_string(ctx, "idprom", "hw_ver", buf, sizeof buf), 0);
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(buf[1], 0);
  EXPECT_EQ(proptree_terminate(ctx), 0);
}

TEST_F(Proptree, DefaultRootIsUsedWithoutOne) {
  root_.write_file(std::string(PROPTREE_DEFAULT_ROOT) + "/obj/p", "v");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  char buf[8];
  EXPECT_EQ(proptree_property_get_string(ctx, "obj", "p", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "v");
  proptree_terminate(ctx);
}

TEST_F(Proptree, MissingRootFailsToOpen) {
  proptree_ctx* ctx = nullptr;
  EXPECT_EQ(proptree_initialize("/tmp/rp/proptree/", &ctx), ENOENT);
  EXPECT_EQ(ctx, nullptr);
}

TEST_F(Proptree, ReadErrors) {
  root_.write_file("/store/obj/long", "0123456789");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize("/store", &ctx), 0);
  char buf[4] = "abc";
  struct Row {
    const char* object;
    const char* property;
    int err;
  } rows[] = {
      {"obj", "missing", ENOENT}, {"obj", "long", ENOBUFS}, {"..", "obj", EINVAL},
      {"obj/..", "long", EINVAL}, {"", "long", EINVAL},     {"obj", nullptr, EINVAL},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(proptree_property_get_string(ctx, r.object, r.property, buf, sizeof buf), r.err)
        << r.object << "/" << (r.property ? r.property : "(null)");
  }
  EXPECT_STREQ(buf, "");  // a value that does not fit leaves nothing half-copied
  proptree_terminate(ctx);
}

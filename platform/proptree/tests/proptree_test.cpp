/*
 * Tests the file-backed property store against a fake root that the fixture plants folders and
 * files into and then reads back. The tests cover opening a store, reading and writing values,
 * creating and destroying properties, and refusing names that would leave the store. They also
 * check fixed-width values, absolute names and location names. Each test opens its own context and
 * the fake file system is reset after it.
 */
#include "proptree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "zos_test.h"

class Proptree : public ::testing::Test {
 protected:
  // Resets the OS-access fake so files planted by one test are gone in the next.
  void TearDown() override { zos_test::reset(); }
  ZosFakeRoot root_;
};

TEST_F(Proptree, ReadsAPropertyFileUnderTheRoot) {
  // A one-byte value, so a 3-byte buffer holds it, its NUL and one byte to spare.
  root_.write_file("/tmp/rp/proptree/idprom/hw_ver", "\x03");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize("/tmp/rp/proptree/", &ctx), 0);
  char buf[3] = {'x', 'x', 'x'};
  EXPECT_EQ(proptree_property_get_string(ctx, "idprom", "hw_ver", buf, sizeof buf), 0);
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(buf[1], 0);
  // The root is 16 characters, so 17 bytes fit it with its NUL and 16 do not.
  char root[17];
  EXPECT_EQ(proptree_context_root(ctx, root, sizeof root), 0);
  EXPECT_STREQ(root, "/tmp/rp/proptree");
  // The check is size against length plus NUL, not against the length alone.
  EXPECT_EQ(proptree_context_root(ctx, root, 16), ENOBUFS);
  EXPECT_EQ(proptree_terminate(ctx), 0);
}

TEST_F(Proptree, DefaultRootIsUsedWithoutOne) {
  // Planting a file also makes its folders, so the default root exists for initialize.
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
  // Nothing is planted, so the root folder is missing and ctx stays null.
  EXPECT_EQ(proptree_initialize("/tmp/rp/proptree/", &ctx), ENOENT);
  EXPECT_EQ(ctx, nullptr);
}

TEST_F(Proptree, ReadErrors) {
  root_.write_file("/store/obj/long", "0123456789");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize("/store", &ctx), 0);
  // Shared by every row; only the ENOBUFS row writes to it, and it empties it.
  char buf[4] = "abc";
  struct Row {
    const char* object;
    const char* property;
    int err;
  } rows[] = {
      // the empty object is the root object, which has no "long"
      {"obj", "missing", ENOENT}, {"obj", "long", ENOBUFS}, {"..", "obj", EINVAL},
      {"obj/..", "long", EINVAL}, {"", "long", ENOENT},     {"obj", nullptr, EINVAL},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(proptree_property_get_string(ctx, r.object, r.property, buf, sizeof buf), r.err)
        << r.object << "/" << (r.property ? r.property : "(null)");
  }
  // Holds because the failing name and lookup checks come before any copy into buf.
  EXPECT_STREQ(buf, "");  // a value that does not fit leaves nothing half-copied
  proptree_terminate(ctx);
}

TEST_F(Proptree, PropertiesOfASlotObjectLiveAndDie) {
  // Only the slot folder exists, so the object "cc/4" and every property start out missing.
  root_.make_dirs("/tmp/rp/proptree/cc/3");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  EXPECT_EQ(proptree_object_present(ctx, "cc/3"), 0);
  EXPECT_EQ(proptree_object_present(ctx, "cc/4"), ENOENT);
  EXPECT_EQ(proptree_property_present(ctx, "cc/3", "hw_faulty"), ENOENT);
  EXPECT_EQ(proptree_property_create(ctx, "cc/3", "hw_faulty"), 0);
  EXPECT_EQ(proptree_property_create(ctx, "cc/3", "hw_faulty"), EEXIST);
  // Create checks that the object folder exists before looking at the property.
  EXPECT_EQ(proptree_property_create(ctx, "cc/4", "hw_faulty"), ENOENT);
  EXPECT_EQ(proptree_property_present(ctx, "cc/3", "hw_faulty"), 0);
  // A newly created property is an empty file.
  EXPECT_EQ(root_.read_file("/tmp/rp/proptree/cc/3/hw_faulty"), "");

  uint32_t size = 4;
  // Four bytes of "true", with no NUL stored.
  EXPECT_EQ(proptree_property_set(ctx, "cc/3", "hw_faulty", "true", &size), 0);
  EXPECT_EQ(root_.read_file("/tmp/rp/proptree/cc/3/hw_faulty"), "true");
  size = 2;
  EXPECT_EQ(proptree_property_set(ctx, "cc/3", "hw_faulty", "no", &size), 0);
  EXPECT_EQ(root_.read_file("/tmp/rp/proptree/cc/3/hw_faulty"), "no");  // replaced, not overlaid
  // Set only replaces existing properties, so a missing one answers ENOENT.
  EXPECT_EQ(proptree_property_set(ctx, "cc/3", "missing", "no", &size), ENOENT);

  // Filled with 'x' so the check shows that only the value's two bytes are copied, with no NUL
  // added.
  char buf[4] = {'x', 'x', 'x', 'x'};
  size = sizeof buf;
  EXPECT_EQ(proptree_property_get(ctx, "cc/3", "hw_faulty", buf, &size), 0);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(std::string(buf, 4), "noxx");
  size = 1;
  // The 2-byte value exceeds a 1-byte buffer.
  EXPECT_EQ(proptree_property_get(ctx, "cc/3", "hw_faulty", buf, &size), ENOBUFS);

  EXPECT_EQ(proptree_property_destroy(ctx, "cc/3", "hw_faulty"), 0);
  // The second destroy finds no file, and the file is gone on the fake root.
  EXPECT_EQ(proptree_property_destroy(ctx, "cc/3", "hw_faulty"), ENOENT);
  EXPECT_FALSE(root_.exists("/tmp/rp/proptree/cc/3/hw_faulty"));
  proptree_terminate(ctx);
}

TEST_F(Proptree, ObjectNamesNeverLeaveTheStore) {
  // Planted one level above the store to show that no name can reach it.
  root_.write_file("/tmp/rp/secret", "x");
  root_.make_dirs("/tmp/rp/proptree/cc");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  // Each name has an empty, "." or ".." part once at most one leading slash is dropped, so each
  // call is refused before any file access.
  for (const char* object : {"..", "cc/..", "cc/../..", "cc/", "cc//3", "./cc", "/", "//cc", "/..",
                             "/cc/../..", "/./cc", "/cc/"}) {
    SCOPED_TRACE(object);
    EXPECT_EQ(proptree_object_present(ctx, object), EINVAL);
    EXPECT_EQ(proptree_property_present(ctx, object, "secret"), EINVAL);
    EXPECT_EQ(proptree_property_create(ctx, object, "x"), EINVAL);
  }
  // A property name with a slash is refused outright, even when its parts would be plain.
  EXPECT_EQ(proptree_property_present(ctx, "cc", "../secret"), EINVAL);
  proptree_terminate(ctx);
}

TEST_F(Proptree, EmptyObjectNameIsTheRootObject) {
  root_.write_file("/tmp/rp/proptree/breakout_enable", "0x1");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize("/tmp/rp/proptree", &ctx), 0);
  // The empty object name stands for the store's root folder itself.
  EXPECT_EQ(proptree_object_present(ctx, ""), 0);
  EXPECT_EQ(proptree_property_present(ctx, "", "breakout_enable"), 0);
  char buf[32];
  EXPECT_EQ(proptree_property_get_string(ctx, "", "breakout_enable", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "0x1");
  EXPECT_EQ(proptree_property_present(ctx, "", "missing"), ENOENT);
  // An empty property name is refused, since it has no plain part.
  EXPECT_EQ(proptree_property_present(ctx, "", ""), EINVAL);
  EXPECT_EQ(proptree_property_present(ctx, nullptr, "breakout_enable"), EINVAL);
  proptree_terminate(ctx);
}

TEST_F(Proptree, LeadingSlashNamesTheSameObject) {
  root_.write_file("/tmp/rp/proptree/cc/3/cpld_ver", "old");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  // The leading slash is dropped, so both spellings reach the same files.
  EXPECT_EQ(proptree_object_present(ctx, "/cc/3"), 0);
  EXPECT_EQ(proptree_property_present(ctx, "/cc/3", "cpld_ver"), 0);
  uint32_t size = 8;
  // Set on the slash form, read back on the plain form, to show they are one property.
  EXPECT_EQ(proptree_property_set(ctx, "/cc/3", "cpld_ver", "01020304", &size), 0);
  EXPECT_EQ(root_.read_file("/tmp/rp/proptree/cc/3/cpld_ver"), "01020304");
  char buf[64];
  EXPECT_EQ(proptree_property_get_string(ctx, "cc/3", "cpld_ver", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "01020304");
  proptree_terminate(ctx);
}

TEST_F(Proptree, AbsoluteNameIsTheFileOfTheProperty) {
  root_.write_file("/tmp/rp/proptree/lcportmap/4/fp_portmap.xml", "<switch/>");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  const std::string path = "/tmp/rp/proptree/lcportmap/4/fp_portmap.xml";
  struct Row {
    const char* object;
    const char* property;
    uint32_t size;
    int err;
  } rows[] = {
      {"lcportmap/4", "fp_portmap.xml", 256, 0},
      {"/lcportmap/4", "fp_portmap.xml", static_cast<uint32_t>(path.size() + 1), 0},
      {"lcportmap/4", "fp_portmap.xml", static_cast<uint32_t>(path.size()), ENOBUFS},
      {"lcportmap/4", "lcportmap.xml", 256, ENOENT},
      {"lcportmap/..", "fp_portmap.xml", 256, EINVAL},
      {"lcportmap/4", nullptr, 256, EINVAL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.object);
    // Refilled for each row so the check shows that failures never write to buf.
    char buf[256] = "untouched";
    EXPECT_EQ(proptree_property_absolute_name(ctx, r.object, r.property, buf, r.size), r.err);
    EXPECT_EQ(std::string(buf), r.err == 0 ? path : "untouched");
  }
  proptree_terminate(ctx);
}

TEST_F(Proptree, Uint32Properties) {
  root_.write_file("/tmp/rp/proptree/lcportmap/4/port_cfg_active", "");
  root_.write_file("/tmp/rp/proptree/lcportmap/4/short", "ab");
  root_.write_file("/tmp/rp/proptree/lcportmap/4/long", "abcde");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  // Replaces the planted empty value with the word's four bytes in machine order.
  EXPECT_EQ(proptree_property_set_uint32(ctx, "/lcportmap/4", "port_cfg_active", 0x12345678u), 0);
  const uint32_t word = 0x12345678u;
  EXPECT_EQ(root_.read_file("/tmp/rp/proptree/lcportmap/4/port_cfg_active"),
            std::string(reinterpret_cast<const char*>(&word), 4));
  struct Row {
    const char* property;
    int err;
    uint32_t value;
  } rows[] = {
      {"port_cfg_active", 0, 0x12345678u}, {"short", EINVAL, 7}, {"long", EINVAL, 7}, {"missing", ENOENT, 7}};
  for (const Row& r : rows) {
    uint32_t value = 7;
    EXPECT_EQ(proptree_property_get_uint32(ctx, "lcportmap/4", r.property, &value), r.err) << r.property;
    EXPECT_EQ(value, r.value) << r.property;
  }
  EXPECT_EQ(proptree_property_set_uint32(ctx, "lcportmap/4", "missing", 1), ENOENT);
  // A null output pointer is refused before any file access.
  EXPECT_EQ(proptree_property_get_uint32(ctx, "lcportmap/4", "port_cfg_active", nullptr), EINVAL);
  proptree_terminate(ctx);
}

TEST_F(Proptree, LocationsNameSlotObjects) {
  root_.make_dirs("/tmp/rp/proptree");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  struct Row {
    proptree_location loc;
    uint32_t size;
    int err;
    const char* name;
  } rows[] = {
      {{PROPTREE_LOC_SLOT, 5, 0xFFFF, 0xFFFF}, 32, 0, "cc/5"},
      {{PROPTREE_LOC_SUBSLOT, 5, 1, 0xFFFF}, 32, 0, "cc/5/1"},
      {{PROPTREE_LOC_SLOT, 10, 0xFFFF, 0xFFFF}, 5, ENOBUFS, ""},
      {{7, 5, 0xFFFF, 0xFFFF}, 32, EINVAL, nullptr},
  };
  for (const Row& r : rows) {
    char buf[32] = "untouched";
    EXPECT_EQ(proptree_location_to_object(ctx, &r.loc, buf, r.size), r.err);
    EXPECT_STREQ(buf, r.name ? r.name : "untouched");
  }
  proptree_terminate(ctx);
}

TEST_F(Proptree, Int32AndUint64Properties) {
  root_.write_file("/tmp/rp/proptree/olvd/3/port", "");
  root_.write_file("/tmp/rp/proptree/olvd/3/bytes", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  root_.write_file("/tmp/rp/proptree/olvd/3/seven", "abcdefg");
  root_.write_file("/tmp/rp/proptree/olvd/3/nine", "abcdefghi");
  proptree_ctx* ctx = nullptr;
  ASSERT_EQ(proptree_initialize(nullptr, &ctx), 0);
  // The negative value is stored as its four raw bytes, checked against the same bytes of -2.
  EXPECT_EQ(proptree_property_set_int32(ctx, "olvd/3", "port", -2), 0);
  const int32_t word = -2;
  EXPECT_EQ(root_.read_file("/tmp/rp/proptree/olvd/3/port"),
            std::string(reinterpret_cast<const char*>(&word), 4));
  EXPECT_EQ(proptree_property_set_int32(ctx, "olvd/3", "missing", 1), ENOENT);
  uint64_t expected = 0;
  // Built from the same eight bytes so the expected word matches the machine's byte order.
  std::memcpy(&expected, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  struct Row {
    const char* property;
    int err;
    uint64_t value;
  } rows[] = {{"bytes", 0, expected}, {"seven", EINVAL, 9}, {"nine", EINVAL, 9}, {"missing", ENOENT, 9}};
  for (const Row& r : rows) {
    uint64_t value = 9;
    EXPECT_EQ(proptree_property_get_uint64(ctx, "olvd/3", r.property, &value), r.err) << r.property;
    EXPECT_EQ(value, r.value) << r.property;
  }
  EXPECT_EQ(proptree_property_get_uint64(ctx, "olvd/3", "bytes", nullptr), EINVAL);
  proptree_terminate(ctx);
}

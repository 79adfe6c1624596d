// The device-object framework stand-in: base initialisation, attach/detach/
// destroy through the entries, hooks that callers can replace, allocation on
// the allocator stand-in and waits on the time seam.
#include "devobj.h"

#include <gtest/gtest.h>

#include <cstring>

#include "devobj_test.h"
#include "selva_test.h"
#include "ztime_test.h"

namespace {

class DevObj : public ::testing::Test {
 protected:
  // Resets the hooks and the allocator's test state before zeroing base, so each test starts with
  // the default dev_malloc, an empty console and a live count of zero.
  void SetUp() override {
    devobj_test_reset();
    selva_test_reset();
    std::memset(&base, 0, sizeof(base));
  }
  void TearDown() override { devobj_test_reset(); }
  dev_base_obj base;
};

// Slot 0 records only whether obj was non-null, and the rest copy the three arguments. The return
// of 9 tells this entry's result apart from the 2 that dev_attach gives when there is no entry.
u32 g_attach_args[4];
u32 record_attach(void* obj, u32 a1, u32 a2, u32 a3) {
  g_attach_args[0] = obj != nullptr;
  g_attach_args[1] = a1;
  g_attach_args[2] = a2;
  g_attach_args[3] = a3;
  return 9;
}
void** g_destroyed = nullptr;
void record_destroy(void** handle) { g_destroyed = handle; }

TEST_F(DevObj, InitPointsAtTheOwnBlockAndKeepsEverythingElse) {
  base.id = 7;
  dev_base_init(&base);
  EXPECT_EQ(base.ops, &base.own_ops);
  EXPECT_EQ(base.state, u32{DEV_BASE_READY});
  EXPECT_EQ(base.id, 7u);
  dev_base_init(nullptr);  // no crash
}

TEST_F(DevObj, EntriesAreCalledThroughTheObjectsBlock) {
  EXPECT_EQ(dev_attach(nullptr, 0, 0, 0), 2u);
  dev_base_init(&base);
  EXPECT_EQ(dev_attach(&base, 1, 2, 3), 2u) << "no attach entry";
  base.own_ops.attach = record_attach;
  EXPECT_EQ(dev_attach(&base, 1, 2, 3), 9u);
  // 1 + 2 + 3 = 6 shows all three arguments reached the entry.
  EXPECT_EQ(g_attach_args[1] + g_attach_args[2] + g_attach_args[3], 6u);
  base.own_ops.destroy = record_destroy;
  void* handle = &base;
  dev_destroy(&handle);
  EXPECT_EQ(g_destroyed, &handle);
  dev_destroy(nullptr);
  EXPECT_EQ(dev_base_attach(&base, 0, 0, 0), 0u);
  EXPECT_EQ(base.state, u32{DEV_BASE_ATTACHED});
  EXPECT_EQ(dev_base_detach(&base, 0, 0, 0), 0u);
  EXPECT_EQ(base.detach_count, 1u);
}

TEST_F(DevObj, MallocUsesTheAllocatorAndHooksCanBeReplaced) {
  void* block = dev_malloc(32);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(selva_test_live_count(), 1);
  dev_free(block);
  EXPECT_EQ(selva_test_live_count(), 0);
  selva_test_fail_nth(1);
  EXPECT_EQ(dev_malloc(32), nullptr);

  // A static can be used from a lambda with no captures, and only a lambda with no captures
  // converts to the plain function pointer the hook takes.
  static int calls = 0;
  dev_malloc = [](size_t) -> void* {
    ++calls;
    return nullptr;
  };
  EXPECT_EQ(dev_malloc(8), nullptr);
  EXPECT_EQ(calls, 1);
  // Puts back the default dev_malloc, so this allocation goes through the allocator again.
  devobj_test_reset();
  block = dev_malloc(8);
  EXPECT_NE(block, nullptr);
  dev_free(block);
}

TEST_F(DevObj, WaitsAndTimeStampsRunOnTheTimeSeam) {
  // The clock starts at 5000 µs, and the timestamp reads 5 from it. The two waits add 1500 µs and
  // 20 × 1000 µs, making 26500 µs, or 26 in timestamp units, and 26 − 5 = 21.
  VirtualClock clock(5000);
  u64 start = dev_get_timestamp();
  EXPECT_EQ(start, 5u);
  dev_delay(1500);
  dev_msec_delay(20);
  EXPECT_EQ(clock.now(), 5000u + 1500 + 20000);
  EXPECT_EQ(dev_elapsed_time64(start), 21u);
}

TEST_F(DevObj, PrintsAreKeptForTests) {
  dev_printf("port %d up\n", 3);
  dev_dbgtell("value %u", 9);
  EXPECT_EQ(devobj_console(), "port 3 up\nvalue 9");
  char buf[8];
  // dev_snprintf returns the full length of 10, while buf keeps 7 characters and the NUL.
  EXPECT_EQ(dev_snprintf(buf, sizeof(buf), "%s", "abcdefghij"), 10);
  EXPECT_STREQ(buf, "abcdefg");
}

}  // namespace

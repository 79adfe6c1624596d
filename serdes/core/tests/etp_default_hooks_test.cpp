// The deliverable in a process that supplies no hook of its own: the default
// output hook keeps the library silent at every log level.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "etp.h"

namespace {

// Stub register read: it always yields 0x1234 and reports success, so every read in the loop
// succeeds.
int read_reg(etp_module_handle*, u32, u32* value) {
  *value = 0x1234;
  return 0;
}

TEST(DefaultHooks, LibraryPrintsNothingEvenAtTheHighestLevel) {
  // The library's own symbols are looked up, so its default hooks are the ones in use and none
  // from this test.
  void* lib = dlopen("libetp-0.9.43.so", RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto level = reinterpret_cast<int*>(dlsym(lib, "etp_dbg_level"));
  auto reg_read = reinterpret_cast<u32 (*)(etp_module_handle*, u32)>(dlsym(lib, "etp_reg_read"));
  auto intr = reinterpret_cast<void (*)(u32)>(dlsym(lib, "etp_host_intr_enable"));
  auto chip = reinterpret_cast<u32 (*)(void*, void*)>(dlsym(lib, "etp_get_chip_info"));
  auto aneg = reinterpret_cast<u32 (*)(etp_module_handle*, u32)>(dlsym(lib, "etp_wait_aneg_complete"));
  auto msg = reinterpret_cast<const char* (*)(u32)>(dlsym(lib, "etp_get_err_msg"));
  ASSERT_TRUE(level && reg_read && intr && chip && aneg && msg);
  EXPECT_EQ(*level, 2);  // initial level

  etp_module_callbacks cb{};
  cb.reg_read = &read_reg;
  etp_module_handle h{};
  h.callbacks = &cb;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // At every level from 0 to 5, each entry point runs while stdout and stderr are captured, and
  // both must stay empty.
  for (int lvl = 0; lvl <= 5; ++lvl) {
    *level = lvl;
    EXPECT_EQ(reg_read(&h, 0x15000), 0x1234u);
    intr(1);
    EXPECT_EQ(chip(nullptr, nullptr), 0u);
    EXPECT_EQ(aneg(nullptr, 0), 1u);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Message lookup still works with the default hooks: status 132 maps to its text.
  EXPECT_STREQ(msg(132), "Mailbox receive timeout");
  *level = 2;
  dlclose(lib);
}

}  // namespace

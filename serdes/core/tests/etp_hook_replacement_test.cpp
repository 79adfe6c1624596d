// Loads the deliverable the way a host does (dlopen into the global scope) into a
// process that defines etp_usleep and etp_printf itself. The library's own calls
// must land in these definitions; hooks this process leaves alone keep their
// defaults (which in turn call the replaced ones).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "etp.h"
#include "sim_clock.h"  // this process's etp_usleep and etp_printf

using etpsim::now_us;
using etpsim::printed;
using etpsim::usleep_calls;

namespace {

std::map<u32, u32> g_regs;

int read_reg(etp_module_handle*, u32 off, u32* value) {
  *value = g_regs[off];
  return 0;
}
u32 write_reg(etp_module_handle*, u32 off, u32 value) {
  g_regs[off] = value;
  return 0;
}

struct LoadedKit : ::testing::Test {
  void* lib = nullptr;
  etp_module_callbacks cb{};
  etp_module_handle h{};

  void SetUp() override {
    lib = dlopen("libetp-0.9.43.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    etpsim::clear_clock_and_output();
    g_regs.clear();
    cb.reg_read = &read_reg;
    cb.reg_write = &write_reg;
    h.callbacks = &cb;
    *sym<int*>("etp_dbg_level") = 2;
  }
  void TearDown() override {
    if (lib) dlclose(lib);
  }
  template <typename T>
  T sym(const char* name) {
    void* p = dlsym(lib, name);
    EXPECT_NE(p, nullptr) << name;
    return reinterpret_cast<T>(p);
  }
};

TEST_F(LoadedKit, LibraryCallsTheHostsSleepAndPrint) {
  auto init = sym<u32 (*)(etp_module_handle*)>("etp_mbmain_init");
  EXPECT_EQ(init(&h), 0u);
  // The reset pulse slept through this process's etp_usleep...
  EXPECT_EQ(usleep_calls(), 1u);
  EXPECT_EQ(now_us(), 1u);
  // ...and the library's default interrupt hook printed through this process's etp_printf.
  EXPECT_NE(printed().find("Interrupt ID 1\n"), std::string::npos) << printed();
  EXPECT_NE(printed().find("ETP_ERR [etp_host_intr_enable:"), std::string::npos) << printed();
}

TEST_F(LoadedKit, DefaultWaitSleepsThroughTheReplacedHook) {
  // No MCU behind the registers: the response wait runs out after 10,000 waits of
  // 1 us each, then the state dump waits 2 ms, all on this process's clock.
  auto wait = sym<u32 (*)(etp_module_handle*, etp_mbox_msg*, u32*)>("etp_mbmain_wait_for_response");
  etp_mbox_msg m{};
  u32 cap = 8;
  EXPECT_EQ(wait(&h, &m, &cap), u32{ETP_STS_MB_RECV_TIMEOUT});
  EXPECT_EQ(usleep_calls(), 10001u);
  EXPECT_EQ(now_us(), 12000u);
  EXPECT_NE(printed().find("MB receive timeout\n"), std::string::npos);
}

TEST_F(LoadedKit, SequencerPollSleepsThroughTheReplacedHook) {
  // No sequencer behind the registers: the power-down wait runs out after
  // 1,000 checks, 1 us apart on this process's clock.
  auto power_down = sym<u32 (*)(etp_module_handle*, u32)>("etp_pll_power_down");
  EXPECT_EQ(power_down(&h, 0), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_EQ(usleep_calls(), 1000u);
  EXPECT_EQ(now_us(), 1000u);
}

}  // namespace

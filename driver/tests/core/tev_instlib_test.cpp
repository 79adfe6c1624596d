// Run-time library names from the instance library. The driver's dlopen and
// dlclose pass through this file (the test is linked with --wrap for both), so
// a test can take the library away or hand the driver the stand-in that lacks
// two of its functions, and can see each close.
#include <dlfcn.h>

#include <string>

#include "kelinst.h"
#include "tev_bringup_fixture.h"

extern "C" {
// Under the linker's --wrap, __real_dlopen and __real_dlclose name the unwrapped library
// functions, so the wrappers below can still reach the real loader.
void* __real_dlopen(const char* file, int mode);
int __real_dlclose(void* handle);
}

namespace {

enum class instance_library { present, absent, partial };
// These counters are file-scope and outlive each test, which is why SetUp puts every one of them
// back.
instance_library g_library = instance_library::present;
std::string g_opened;
int g_open_mode = -1;
int g_opens = 0;
int g_closes = 0;

}  // namespace

extern "C" {

// Every call is counted and its file and mode recorded before the outcome is chosen, so even a
// refused open is visible to the test. A null file is kept as an empty string.
void* __wrap_dlopen(const char* file, int mode) {
  ++g_opens;
  g_opened = file ? file : "";
  g_open_mode = mode;
  switch (g_library) {
    case instance_library::absent:
      return nullptr;
    case instance_library::partial:
      return __real_dlopen(KELINST_PARTIAL_PATH, mode);
    case instance_library::present:
      break;
  }
  return __real_dlopen(file, mode);
}

// Counts every close, whether or not the real dlclose succeeds.
int __wrap_dlclose(void* handle) {
  ++g_closes;
  return __real_dlclose(handle);
}

}  // extern "C"

namespace {

class InstanceLibrary : public BringUp {
 protected:
  // Runs after the base bring-up, then sets ASIC 0's identity to 962, the family whose names the
  // first test expects.
  void SetUp() override {
    BringUp::SetUp();
    g_library = instance_library::present;
    g_opened.clear();
    g_open_mode = -1;
    g_opens = g_closes = 0;
    set_device_type(962, 1);
  }
  // Puts the real library back so tests that follow in the binary are not left without it.
  void TearDown() override {
    g_library = instance_library::present;
    BringUp::TearDown();
  }
  // Packs the version from bit 16 upward and the type below it, straight into the simulated
  // identity register.
  void set_device_type(u32 type, u32 version) {
    zemsim_test::poke(addr(reg::SupDeviceId), version << 16 | type);
  }

  // The buffers and the version start at sentinel values, so a failing lookup can be shown to
  // leave them untouched.
  char name[KELINST_NAME_LEN] = "untouched";
  char script[KELINST_NAME_LEN] = "untouched";
  u32 ver_xml = 0xABCD;
};

TEST_F(InstanceLibrary, NamesOfTheFamilyMember) {
  EXPECT_EQ(tev_get_shfwd_script_info(&ver_xml, script), ERR_ASIC_SW_OK);
  EXPECT_EQ(ver_xml, 0x0103u);
  EXPECT_STREQ(script, "shfwd_zemrak.xml");
  EXPECT_EQ(g_opened, "libkelInst.so");
  EXPECT_EQ(g_open_mode, RTLD_LAZY);
  EXPECT_EQ(g_closes, 0) << "the script lookup keeps the library open";

  EXPECT_EQ(tev_get_flex_afd_lib_name(name), ERR_ASIC_SW_OK);
  EXPECT_STREQ(name, "libflexafd_zemrak.so");
  EXPECT_EQ(tev_get_flex_tev_lib_name(name), ERR_ASIC_SW_OK);
  EXPECT_STREQ(name, "libflextev_zemrak.so");
  // Three opens against two closes: the script lookup leaves its handle open, and each flex lookup
  // closes its own.
  EXPECT_EQ(g_opens, 3) << "opened anew at each lookup";
  EXPECT_EQ(g_closes, 2) << "the flex lookups close it again";
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "libkelInst.so"), 3u);
}

TEST_F(InstanceLibrary, TheFamilyVersionOfAsicZeroIsHandedOver) {
  set_device_type(1062, 1);  // shares its family version with 1009
  EXPECT_EQ(tev_get_flex_tev_lib_name(name), ERR_ASIC_SW_OK);
  EXPECT_STREQ(name, "libflextev_zemraw.so");
  EXPECT_EQ(tev_get_shfwd_script_info(&ver_xml, script), ERR_ASIC_SW_OK);
  EXPECT_EQ(ver_xml, 0x0401u);
}

TEST_F(InstanceLibrary, WithoutTheLibrary) {
  g_library = instance_library::absent;
  // Without the library, the script lookup answers 1 and the flex lookups answer 2, and nothing is
  // closed because nothing was opened.
  EXPECT_EQ(tev_get_shfwd_script_info(&ver_xml, script), 1u);
  EXPECT_EQ(ver_xml, 0xABCDu);
  EXPECT_STREQ(script, "untouched");
  EXPECT_EQ(tev_get_flex_afd_lib_name(name), 2u);
  EXPECT_EQ(tev_get_flex_tev_lib_name(name), 2u);
  EXPECT_STREQ(name, "untouched");
  EXPECT_EQ(g_closes, 0);
}

TEST_F(InstanceLibrary, AMissingSymbolClosesTheLibraryAgain) {
  g_library = instance_library::partial;
  EXPECT_EQ(tev_get_shfwd_script_info(&ver_xml, script), 1u) << "kel_get_shfwd_script_str is missing";
  EXPECT_EQ(ver_xml, 0xABCDu);
  EXPECT_EQ(g_closes, 1);
  EXPECT_EQ(tev_get_flex_tev_lib_name(name), 2u);
  EXPECT_EQ(g_closes, 2);
  EXPECT_EQ(tev_get_flex_afd_lib_name(name), ERR_ASIC_SW_OK) << "the partial library has this one";
  EXPECT_STREQ(name, "libflexafd_zemrak.so");
}

TEST_F(InstanceLibrary, AFailingLookupFunctionGivesTwo) {
  set_device_type(1000, 1);  // a family the instance library does not know: it answers 7
  EXPECT_EQ(tev_get_flex_afd_lib_name(name), 2u);
  EXPECT_EQ(tev_get_flex_tev_lib_name(name), 2u);
  // A lookup whose function answers a failure still closes the library, once for each of the two
  // calls.
  EXPECT_EQ(g_closes, 2);
}

}  // namespace

// Mapping-library names from the instance library and the resource
// configuration suffix. The driver's dlopen and dlclose and its family-version
// query pass through this file (the test is linked with --wrap for them), so
// a test can take the library away, hand the driver the stand-in without the
// OF entry point, count the closes and report a family version past 16 bits.
#include <dlfcn.h>

#include "kelinst.h"
#include "tev/lookup.h"
#include "tev_bringup_fixture.h"

extern "C" {
// The __real_ names reach the original functions, so each wrapper below can forward to them.
void* __real_dlopen(const char* file, int mode);
int __real_dlclose(void* handle);
u32 __real_tev_get_asic_family_version(u32 asic);
}

namespace {

// present opens the file asked for, absent makes dlopen return null, and partial opens
// KELINST_PARTIAL_PATH in its place.
enum class instance_library { present, absent, partial };
instance_library g_library = instance_library::present;
int g_opens = 0;
int g_closes = 0;
u32 g_version_override = 0;  // 0: the real answer

}  // namespace

extern "C" {

// Every call is counted, including ones that end up returning null.
void* __wrap_dlopen(const char* file, int mode) {
  ++g_opens;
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

int __wrap_dlclose(void* handle) {
  ++g_closes;
  return __real_dlclose(handle);
}

u32 __wrap_tev_get_asic_family_version(u32 asic) {
  return g_version_override ? g_version_override : __real_tev_get_asic_family_version(asic);
}

}  // extern "C"

namespace {

// SetUp resets mode, counters and override after BringUp and starts from device type 962. TearDown
// restores the defaults before BringUp's teardown, so a later test never inherits an absent
// library.
class FemNames : public BringUp {
 protected:
  void SetUp() override {
    BringUp::SetUp();
    g_library = instance_library::present;
    g_opens = g_closes = 0;
    g_version_override = 0;
    set_device_type(962);
  }
  void TearDown() override {
    g_library = instance_library::present;
    g_version_override = 0;
    BringUp::TearDown();
  }
  static void set_device_type(u32 type) { zemsim_test::poke(addr(reg::SupDeviceId), 1u << 16 | type); }
};

TEST_F(FemNames, NamesOfTheFamilyMemberLeaveTheLibraryOpen) {
  EXPECT_STREQ(tev_fem_get_mapping_lib_name(), "libfwdmap_zemrak.so");
  EXPECT_STREQ(tev_fem_get_of_mapping_lib_name(), "libofmap_zemrak.so");
  EXPECT_EQ(g_opens, 2) << "opened anew at each call";
  EXPECT_EQ(g_closes, 0) << "the names live in the library";
  EXPECT_NE(_kel_get_zemra_mapping_lib_str, nullptr);
  EXPECT_NE(_kel_get_zemra_of_mapping_lib_str, nullptr);
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "libkelInst.so"), 2u);
  // The name follows the new type without any reset, so the type is read at each call.
  set_device_type(1170);
  EXPECT_STREQ(tev_fem_get_mapping_lib_name(), "libfwdmap_zemrav.so");
}

TEST_F(FemNames, WithoutTheLibraryTheEntryPointsStay) {
  EXPECT_STREQ(tev_fem_get_mapping_lib_name(), "libfwdmap_zemrak.so");
  const kel_mapping_lib_str_fn before = _kel_get_zemra_mapping_lib_str;
  g_library = instance_library::absent;
  // Both names come back empty. The mapping entry point keeps the value from the first call, and
  // the OF entry point, never resolved, stays null.
  EXPECT_STREQ(tev_fem_get_mapping_lib_name(), "");
  EXPECT_STREQ(tev_fem_get_of_mapping_lib_name(), "");
  EXPECT_EQ(_kel_get_zemra_mapping_lib_str, before);
  EXPECT_EQ(_kel_get_zemra_of_mapping_lib_str, nullptr);
  EXPECT_EQ(g_closes, 0);
}

TEST_F(FemNames, AMissingOfEntryPointIsForgottenAndTheLibraryClosed) {
  EXPECT_STREQ(tev_fem_get_of_mapping_lib_name(), "libofmap_zemrak.so");
  g_library = instance_library::partial;
  // The partial library lacks the OF entry point, so the name is empty, the pointer is set back to
  // null and the library is closed once.
  EXPECT_STREQ(tev_fem_get_of_mapping_lib_name(), "");
  EXPECT_EQ(_kel_get_zemra_of_mapping_lib_str, nullptr);
  EXPECT_EQ(g_closes, 1);
  EXPECT_STREQ(tev_fem_get_mapping_lib_name(), "libfwdmap_zemrak.so") << "the partial library has this one";
  EXPECT_EQ(g_closes, 1);
}

TEST_F(FemNames, TheFamilyVersionIsCutTo16Bits) {
  g_version_override = 0x10000 + 1135;
  // 0x10000 + 1135 is cut to 1135, giving the same name as type 1170; 0x10000 is cut to 0, giving
  // the unknown name.
  EXPECT_STREQ(tev_fem_get_mapping_lib_name(), "libfwdmap_zemrav.so");
  g_version_override = 0x10000;
  EXPECT_STREQ(tev_fem_get_of_mapping_lib_name(), KELINST_UNKNOWN_NAME);
}

TEST_F(FemNames, ResourceConfigSuffix) {
  const struct {
    u32 version;
    const char* suffix;
  } rows[] = {{993, "_zr1.xml"},  {1075, "_zr2.xml"}, {1096, "_zr3.xml"}, {1135, "_zvk.xml"},
              {1143, "_zw1.xml"}, {1144, "_zr4.xml"}, {1170, "_zvk.xml"}, {1193, "_zr5.xml"},
              {962, ".xml"},      {0, ".xml"}};
  for (const auto& r : rows) {
    // Row 0 uses 0x10000 + 993 and expects ".xml", not 993's "_zr1.xml", so the suffix lookup
    // compares the whole value without cutting it.
    g_version_override = r.version ? r.version : 0x10000 + 993;  // a version past 16 bits is no member's
    EXPECT_STREQ(tev_fem_get_resource_config_file_ext(), r.suffix) << r.version;
  }
  // No suffix query opens the library.
  EXPECT_EQ(g_opens, 0);
}

}  // namespace

// Names of the forwarding mapping libraries of this ASIC family member, asked
// of the instance library, and the suffix of the resource-configuration file.
#include <dlfcn.h>

#include "tev_api.h"
#include "tev_instlib.h"
#include "tev_kit.h"

extern "C" {
// The entry points the last lookups found (null when the symbol was missing);
// valid while the library they came from stays loaded.
kel_mapping_lib_str_fn _kel_get_zemra_mapping_lib_str;
kel_mapping_lib_str_fn _kel_get_zemra_of_mapping_lib_str;
}

namespace {

const bool names_reset_registered = tev::register_reset([](void*) {
  _kel_get_zemra_mapping_lib_str = nullptr;
  _kel_get_zemra_of_mapping_lib_str = nullptr;
});

// What every failed lookup answers.
constexpr const char* kNoName = "";

// The library is opened anew at each call and left open when the name was
// found: the name lives in it.
const char* mapping_lib_name(const char* symbol, kel_mapping_lib_str_fn* found) {
  void* lib = tev::open_instance_library();
  if (!lib) return kNoName;
  *found = reinterpret_cast<kel_mapping_lib_str_fn>(dlsym(lib, symbol));
  if (!*found) {
    dlclose(lib);
    return kNoName;
  }
  return (*found)(tev::instance_family_version());
}

// Resource-configuration file suffixes by family version; 1135 and 1170 are
// one member.
struct suffix_row {
  u16 family_version;
  const char* suffix;
};
constexpr suffix_row kResourceConfigSuffixes[] = {
    {993, "_zr1.xml"},  {1075, "_zr2.xml"}, {1096, "_zr3.xml"}, {1135, "_zvk.xml"},
    {1143, "_zw1.xml"}, {1144, "_zr4.xml"}, {1170, "_zvk.xml"}, {1193, "_zr5.xml"},
};
constexpr const char* kDefaultSuffix = ".xml";

}  // namespace

extern "C" {

const char* tev_fem_get_mapping_lib_name(void) {
  return mapping_lib_name("kel_get_zemra_mapping_lib_str", &_kel_get_zemra_mapping_lib_str);
}

const char* tev_fem_get_of_mapping_lib_name(void) {
  return mapping_lib_name("kel_get_zemra_of_mapping_lib_str", &_kel_get_zemra_of_mapping_lib_str);
}

const char* tev_fem_get_resource_config_file_ext(void) {
  const u32 v = tev_get_asic_family_version(0);
  for (const suffix_row& r : kResourceConfigSuffixes)
    if (r.family_version == v) return r.suffix;
  return kDefaultSuffix;
}

}  // extern "C"

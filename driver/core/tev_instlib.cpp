// Names of the forwarding script and the flex libraries of this ASIC family
// member, asked of the instance library, which is opened by name at each lookup.
#include "tev_instlib.h"

#include <dlfcn.h>

#include "tev_api.h"
#include "tev_trace.h"

namespace {

#define TEV_INSTLIB_MSGS(X) X(MSG_OPEN, "instance library %s")
VTLOG_MESSAGES(tev_instlib_msgs, TEV_INSTLIB_MSGS)

constexpr const char* kInstanceLibrary = "libkelInst.so";

constexpr tev_status kScriptLookupFailed = 1;
constexpr tev_status kFlexLookupFailed = 2;

using tev::open_instance_library;
u16 family_version() { return tev::instance_family_version(); }

template <typename Fn>
Fn lookup(void* lib, const char* symbol) {
  return reinterpret_cast<Fn>(dlsym(lib, symbol));
}

}  // namespace

namespace tev {

// The trace emitter takes three values after the name; none of the lookups
// has any to give.
void* open_instance_library() {
  vtlog_emit(&tev_instlib_msgs, MSG_OPEN, trace_module(), VTLOG_DEBUG, kInstanceLibrary, 0u, 0u, 0u);
  return dlopen(kInstanceLibrary, RTLD_LAZY);
}

u16 instance_family_version() { return static_cast<u16>(tev_get_asic_family_version(0)); }

}  // namespace tev

extern "C" {

typedef u32 (*kel_shfwd_ver_xml_fn)(u16 family_version);
typedef void (*kel_shfwd_script_str_fn)(u16 family_version, void* script);
typedef int (*kel_lib_str_fn)(u16 family_version, void* name);

// What the last lookup found; valid only while that lookup holds the library.
kel_shfwd_ver_xml_fn _kel_get_shfwd_ver_xml;
kel_shfwd_script_str_fn _kel_get_shfwd_script_str;
kel_lib_str_fn _kel_flex_afd_get_lib_str;
kel_lib_str_fn _kel_flex_tev_get_lib_str;

}  // extern "C"

namespace {

// The flex lookups hold the library only for the call.
tev_status flex_lib_name(const char* symbol, kel_lib_str_fn* found, void* name) {
  void* lib = open_instance_library();
  if (!lib) return kFlexLookupFailed;
  *found = lookup<kel_lib_str_fn>(lib, symbol);
  if (!*found) {
    dlclose(lib);
    return kFlexLookupFailed;
  }
  const int r = (*found)(family_version(), name);
  dlclose(lib);
  return r != 0 ? kFlexLookupFailed : ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// The script lookup keeps the library open: the script string it hands back
// may live in it.
tev_status tev_get_shfwd_script_info(u32* ver_xml, void* script) {
  void* lib = open_instance_library();
  if (!lib) return kScriptLookupFailed;
  _kel_get_shfwd_ver_xml = lookup<kel_shfwd_ver_xml_fn>(lib, "kel_get_shfwd_ver_xml");
  _kel_get_shfwd_script_str = lookup<kel_shfwd_script_str_fn>(lib, "kel_get_shfwd_script_str");
  if (!_kel_get_shfwd_ver_xml || !_kel_get_shfwd_script_str) {
    dlclose(lib);
    return kScriptLookupFailed;
  }
  const u16 v = family_version();
  *ver_xml = _kel_get_shfwd_ver_xml(v);
  _kel_get_shfwd_script_str(v, script);
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_flex_afd_lib_name(void* name) {
  return flex_lib_name("kel_flex_afd_get_lib_str", &_kel_flex_afd_get_lib_str, name);
}

tev_status tev_get_flex_tev_lib_name(void* name) {
  return flex_lib_name("kel_flex_tev_get_lib_str", &_kel_flex_tev_get_lib_str, name);
}

}  // extern "C"

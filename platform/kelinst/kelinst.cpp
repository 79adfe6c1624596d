// Instance library stand-in. Built twice: whole (libkelInst.so), and without
// the script-name, the flex-tev and the OF mapping lookups (KELINST_PARTIAL)
// so that the driver's handling of a missing symbol can be tested.
#include "kelinst.h"

#include <cstdio>

namespace {

struct member {
  const char* tag;  // the family member's name in lower case
  uint32_t script_version;
  uint16_t versions[6];  // family versions of the member, 0-terminated
  const char* mapping_lib;
  const char* of_mapping_lib;
};
constexpr member kMembers[] = {
    {"zemrak", 0x0103, {849, 912, 962, 0}, "libfwdmap_zemrak.so", "libofmap_zemrak.so"},
    {"zemrav", 0x0201, {992, 1069, 1135, 1170, 0}, "libfwdmap_zemrav.so", "libofmap_zemrav.so"},
    {"zemrar", 0x0302, {993, 995, 1075, 1096, 1144, 1193}, "libfwdmap_zemrar.so", "libofmap_zemrar.so"},
    {"zemraw", 0x0401, {1009, 1143, 0}, "libfwdmap_zemraw.so", "libofmap_zemraw.so"},
};

const member* member_of(uint16_t family_version) {
  for (const member& m : kMembers)
    for (uint16_t v : m.versions)
      if (v != 0 && v == family_version) return &m;
  return nullptr;
}

int name_of(uint16_t family_version, const char* format, char* out) {
  const member* m = member_of(family_version);
  std::snprintf(out, KELINST_NAME_LEN, format, m ? m->tag : "");
  if (!m) out[0] = '\0';
  return m ? 0 : KELINST_UNKNOWN_FAMILY;
}

}  // namespace

extern "C" {

uint32_t kel_get_shfwd_ver_xml(uint16_t family_version) {
  const member* m = member_of(family_version);
  return m ? m->script_version : 0;
}

int kel_flex_afd_get_lib_str(uint16_t family_version, char* name) {
  return name_of(family_version, "libflexafd_%s.so", name);
}

const char* kel_get_zemra_mapping_lib_str(uint16_t family_version) {
  const member* m = member_of(family_version);
  return m ? m->mapping_lib : KELINST_UNKNOWN_NAME;
}

#ifndef KELINST_PARTIAL
void kel_get_shfwd_script_str(uint16_t family_version, char* script) {
  name_of(family_version, "shfwd_%s.xml", script);
}

int kel_flex_tev_get_lib_str(uint16_t family_version, char* name) {
  return name_of(family_version, "libflextev_%s.so", name);
}

const char* kel_get_zemra_of_mapping_lib_str(uint16_t family_version) {
  const member* m = member_of(family_version);
  return m ? m->of_mapping_lib : KELINST_UNKNOWN_NAME;
}
#endif

}  // extern "C"

// Instance library stand-in (libkelInst.so): names of the forwarding script
// and of the flex libraries of each ASIC family member, by family version.
// The driver opens it by file name and looks these functions up by name.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Every name buffer handed to the library holds this many bytes.
#define KELINST_NAME_LEN 64
// What the flex lookups return for a family version the library does not know.
#define KELINST_UNKNOWN_FAMILY 7
// What the mapping-library lookups answer for a family version they do not know.
#define KELINST_UNKNOWN_NAME "unknown"

// Version of the forwarding script description; 0 for an unknown family.
uint32_t kel_get_shfwd_ver_xml(uint16_t family_version);
// Writes the forwarding script's name ("" for an unknown family) into script.
void kel_get_shfwd_script_str(uint16_t family_version, char* script);
// Write the flex library names; 0, or KELINST_UNKNOWN_FAMILY with "" written.
int kel_flex_afd_get_lib_str(uint16_t family_version, char* name);
int kel_flex_tev_get_lib_str(uint16_t family_version, char* name);
// Names of the forwarding mapping library and of the OF mapping library;
// KELINST_UNKNOWN_NAME for a family version the library does not know.
const char* kel_get_zemra_mapping_lib_str(uint16_t family_version);
const char* kel_get_zemra_of_mapping_lib_str(uint16_t family_version);

#ifdef __cplusplus
}
#endif

// Port maps of the modular chassis: the SLI port map file with its GPN
// lookups, the per-slot port-map documents of the property store, and the
// interface-block updates with the ASIC port table. Part of libkavmod_util
// (kavmod_util.h includes it).
#pragma once
#include <libxml/tree.h>
#include <stddef.h>
#include <sys/stat.h>

#include "proptree.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- SLI port map ------------------------------------------------------------------

#define KAVMOD_SLI_PORTMAP_FILE "/tmp/rp/proptree/internal_sli_portmap/sli_portmap.xml"

// SLI port modes.
#define KAVMOD_SLI_MODE_NRZ_10G 11u
#define KAVMOD_SLI_MODE_PAM4_60G_R2 22u
#define KAVMOD_SLI_MODE_PAM4_120G_R4 23u

#define KAVMOD_SLI_SERDES 4u
// The most GPNs one line-card slot carries (one per front-panel port of the
// line-card port map); vormgr_kavmod_slotnum_to_lc_gpns stores no more.
#define KAVMOD_SLOT_MAX_GPNS 48u

typedef struct sli_port_info {
  u16 asic_id;
  u16 core_id;
  u16 port_id;
  u16 mac_port;
  u16 mac_core_id;
  u32 mode;
  u16 serdes[KAVMOD_SLI_SERDES];
} sli_port_info;
#ifdef __cplusplus
static_assert(sizeof(sli_port_info) == 24 && offsetof(sli_port_info, mode) == 12 &&
                  offsetof(sli_port_info, serdes) == 16,
              "SLI port info record");
#endif

// Status of the file at its last parse (all zero before the first).
extern struct stat prev_file_attr;

// Lookups: 0 when found, 1 otherwise (also for a null argument). sup holds
// the supervisor ASIC, core and port.
int vormgr_kavmod_sup_sli_to_gpn(const u16* sup, u16* gpn);
int vormgr_kavmod_sup_sli_to_lc_slotnum(const u16* sup, u16* slot);
int vormgr_kavmod_gpn_to_sup_sli(u16 gpn, sli_port_info* info);
int vormgr_kavmod_gpn_to_lc_sli_plus_slotnum(u16 gpn, sli_port_info* info, u16* slot);
// gpns holds at least KAVMOD_SLOT_MAX_GPNS entries; matches past that many are
// left out (traced). *count is how many were stored.
int vormgr_kavmod_slotnum_to_lc_gpns(u16 slot, u16* count, u16* gpns);

u32 vormgr_kavmod_get_dev_port_mode_from_str(const char* text);
u32 vormgr_kavmod_get_dev_port_speed_from_str(const char* text);
const char* vormgr_kavmod_convert_sli_dev_port_mode_to_string(u32 mode);
const char* vormgr_kavmod_convert_dev_port_speed_to_string(u32 code);
u32 vormgr_kavmod_is_sli_bundle_mode(u32 mode);
u32 vormgr_kavmod_sli_bundle_num_links(u32 mode);
u32 vormgr_kavmod_sli_get_port_speed(u32 mode);
// Reads up to four SerDes numbers ("4, 5"); 0, or 1 for a null record.
int vormgr_kavmod_sli_parse_serdes_list(const char* text, sli_port_info* info);

#ifdef __cplusplus
}
#endif

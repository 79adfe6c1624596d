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
// Reads up to four SerDes numbers ("4, 5"); 0, or 1 for a null record or a
// text that is no such list (then every SerDes number is 0).
int vormgr_kavmod_sli_parse_serdes_list(const char* text, sli_port_info* info);

// ---- Port-map documents of the property store -----------------------------------------

// One front-panel port of a slot's interface block.
typedef struct fp_port_entry {
  u16 lpn;
  u16 asic;
  u8 core;
  u16 port;
  u8 mac;
  u16 subport;
  u8 context_id;
  u32 max_speed;  // port-map speed code
  u16 gpn;
  u8 active;
  u8 stub;
} fp_port_entry;

#define KAVMOD_LC_ASIC_PORTS 48u

// One front-panel port of a line card, kept at the index of its ASIC port.
typedef struct lc_fp_entry {
  u16 lpn;
  u16 asic_port;
  u8 mac;
  u8 context_id;
  u16 asic_id;
  u16 internal_port_sup0;
  u16 internal_port_sup1;
  u8 sli_mac_sup0;
  u8 sli_mac_sup1;
  u32 max_speed;  // port-map speed code
  u16 asic_subport;
} lc_fp_entry;

typedef struct lc_portmap_info {
  u16 num_ports;
  u8 num_asics;
  lc_fp_entry fp[KAVMOD_LC_ASIC_PORTS];
} lc_portmap_info;

#ifdef __cplusplus
static_assert(sizeof(fp_port_entry) == 24 && offsetof(fp_port_entry, port) == 6 &&
                  offsetof(fp_port_entry, context_id) == 12 && offsetof(fp_port_entry, max_speed) == 16 &&
                  offsetof(fp_port_entry, stub) == 23,
              "front-panel port entry");
static_assert(sizeof(lc_fp_entry) == 24 && offsetof(lc_fp_entry, sli_mac_sup1) == 13 &&
                  offsetof(lc_fp_entry, max_speed) == 16 && offsetof(lc_fp_entry, asic_subport) == 20,
              "line-card port entry");
static_assert(sizeof(lc_portmap_info) == 1156 && offsetof(lc_portmap_info, fp) == 4, "line-card port map");
#endif

// Port-map speed codes 0 to 13; any other code writes as "DEV_PORT_SPEED_UNKNOWN".
#define KAVMOD_PORTMAP_SPEEDS 14u
const char* kavmodlib_convert_speed_to_string(u32 code);
u32 kavmodlib_parse_port_speed(const char* text);

// The interface block of the slot: 0 with *count entries (at most max; the
// count is one byte wide), 1 for a bad argument or document, or the store's
// error when it cannot be opened.
int kavmodlib_get_fp_portmap(int slot, u32 max, fp_port_entry* entries, u8* count);
// The line card's port map: 0, 1, or the store's error.
int kavmodlib_get_oci_lc_info(int slot, lc_portmap_info* info);
// The index of the first entry of lpn, or count when none.
u32 kavmodlib_oci_get_fp_portmap_idx_for_fp(const fp_port_entry* entries, u32 count, u32 lpn);

// Writers: the store's status (0 success). The front-panel one opens its own
// context and answers 0 once it is open, whether the write worked or not.
int kavmodlib_empty_fp_portmap_xml_by_slot(int slot);
int kavmodlib_empty_lc_portmap_xml_by_slot(proptree_ctx* ctx, int slot);
int kavmodlib_empty_ptp_config_xml_by_slot(proptree_ctx* ctx, int slot);
// The read-back status of the written text, or 1.
int kavmodlib_write_proptree_portmap_status(proptree_ctx* ctx, int slot, const char* text);
// The bit map of configured ports: 0, 1 for a null argument, or the store's status.
int kavmodlib_port_cfg_set(proptree_ctx** ctx, int slot, u32 bitmap);
int kavmodlib_port_cfg_get(proptree_ctx** ctx, int slot, u32* bitmap);

u32 kavmodslot_is_appinterface_enabled(u32 spa_type);
u32 kavmodslot_get_lc_for_appinterface(void);
u32 kavmodslot_get_lc_port_for_appinterface(void);

// ---- Interface blocks and the ASIC port table -----------------------------------------

// The ASIC port table: entries per ASIC, core and port; -1 unused, 0 in a
// block but not active, 1 active. Values outside the table are never stored.
#define KAVMOD_ASICS 3u
#define KAVMOD_ASIC_CORES 2u
#define KAVMOD_ASIC_PORTS 80u
// The most module elements kavmodlib_portmap_get_nodes stores: the array holds
// at least this many; further matches are left out (traced).
#define KAVMOD_PORTMAP_MAX_NODES 16u

int kavmodlib_portmap_get_nodes(xmlDocPtr doc, xmlNodePtr* nodes, u32* count, const char* name);
void vormgr_kavmod_asic_port_table_init(void);
// 1 when the value was stored, 0 when the port is already active (value 1) or
// outside the table.
int vormgr_kavmod_update_asic_port(u32 asic, u32 core, u32 port, int value);
int kavmodlib_is_asic_port_active(u32 asic, u32 core, u32 port);
int kavmodlib_is_asic_port_not_active(u32 asic, u32 core, u32 port);
int kavmodlib_mark_unused_asic_port(xmlNodePtr node);
int kavmodlib_updt_active_prop(xmlNodePtr node, u32 bitmap, u32 update);

#ifdef __cplusplus
}
#endif

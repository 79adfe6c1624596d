// Supervisor descriptors of the modular chassis: the anatomy table, the
// supervisor handle, the three descriptors with their SLI and OCI port records,
// and their accessors. Part of libkavmod_util (kavmod_util.h includes it).
#pragma once
#include <stddef.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Capacities of the fixed arrays below: 128 SLI and 48 OCI records per descriptor, 24 SerDes ids
// per OCI port, three chassis types for lc_link and chassis_sup, three ASIC records per
// descriptor.
#define KAVMOD_SUP_MAX_SLI_PORTS 128
#define KAVMOD_SUP_MAX_OCI_PORTS 48
#define KAVMOD_SUP_OCI_SERDES 24
#define KAVMOD_SUP_CHASSIS_TYPES 3
#define KAVMOD_SUP_ASICS 3

// One stack-link port of a supervisor.
typedef struct sli_port_desc {
  // A supervisor's SLI ports are reached by position in its sli array or, through the from_port
  // accessor, by internal port, ASIC and core.
  u8 local_portid;
  u8 asic_id;
  u8 asic_core;
  u8 serdes_id;
  u8 sup_bp_id;
  u8 port_id_base;
  u32 internal_port;
  u32 oper_type;  // 0 SerDes port, 1 NRU port, 3 SLI port
} sli_port_desc;

// The line-card end of an OCI port in one chassis type.
typedef struct oci_lc_link {
  // Enable at 0, slot and portmap_id at 4 and 5, two padding bytes, reserved at 8: 12 bytes in
  // all.
  u32 enable;
  u8 slot;
  u8 portmap_id;
  u32 reserved;
} oci_lc_link;

// One on-chip-interconnect port of a supervisor.
typedef struct oci_port_desc {
  u32 kind;
  u8 oci_port_idx;
  u8 asic_id;
  u8 core_id;
  u8 mac_id;
  u32 reserved;
  u32 serdes_id_set_size;
  // Fixed room for 24 ids whatever serdes_id_set_size holds; with 32-bit pointers the array spans
  // offsets 16 to 111.
  u32 serdes_ids[KAVMOD_SUP_OCI_SERDES];
  u32 oci_num;
  u32 port_type;  // 0 SerDes/MAC, 1 NRU
  u32 oper_type;
  u32 port_mode;
  u32 duplex_mode;
  u32 mac_speed;
  u32 serdes_speed;
  const oci_lc_link* lc_link[KAVMOD_SUP_CHASSIS_TYPES];  // null: not used in that chassis type
} oci_port_desc;

// One record per chassis type (chassis_sup holds three); reserved fills byte 7 so value1 starts at
// offset 8.
typedef struct chassis_sup_rec {
  u32 chassis_type;
  u8 num_slots;
  u8 sup_slot[2];
  u8 reserved;
  u16 value1, value2, value3, value4;
  u32 fantray_pwr_req;
  u16 value5, value6;
} chassis_sup_rec;

// Four bytes, then w1, asic_type and twelve words: 60 bytes with no padding.
typedef struct kavmod_sup_asic {
  u8 asic_num;
  u8 b1, b2, b3;
  u32 w1;
  u32 asic_type;
  u32 words[12];
} kavmod_sup_asic;

// A whole supervisor held by value, including all 128 SLI and 48 OCI port records; three such
// descriptors are declared below and each anatomy row can point at one.
typedef struct kavmod_sup_desc {
  u32 spa_type;
  const char* name;
  // Points at a shared chassis record rather than holding a copy.
  const chassis_sup_rec* chassis;
  u16 num_sli_ports;
  u32 sli_port_speed;
  u32 sli_port_mode;
  u32 sli_port_type;
  sli_port_desc sli[KAVMOD_SUP_MAX_SLI_PORTS];
  u16 num_oci_ports;
  oci_port_desc oci[KAVMOD_SUP_MAX_OCI_PORTS];
  u8 num_sif_inst;
  u8 reserved0;
  u8 max_sif_links;
  u8 reserved1;
  u8 num_sif_rac;
  u8 lanes_per_rac;
  u32 sif_serdes_speed;
  u32 sif_words[24];
  char serdes_lib[40];
  u32 misc;
  u8 asic_count;
  const char* asic_name;
  kavmod_sup_asic asics[KAVMOD_SUP_ASICS];
} kavmod_sup_desc;

// Signature of the three *_sup_desc_analyze functions and of an anatomy row's analyze field: no
// arguments, a const descriptor back.
typedef const kavmod_sup_desc* (*kavmod_sup_analyze_fn)(void);

// One row of the anatomy table; spa type 0xFFFF ends it.
typedef struct kavmod_sup_anatomy {
  u32 spa_type;
  // Ten bytes per row; kavmod_find_sup_anatomy takes both a spa type and a hardware revision
  // value.
  u8 hw_rev[10];
  const char* name;
  // A row carries a descriptor directly and also a function returning one.
  const kavmod_sup_desc* desc;
  kavmod_sup_analyze_fn analyze;
} kavmod_sup_anatomy;

// The supervisor handle every descriptor accessor takes.
typedef struct kavmod_sup_spa {
  const kavmod_sup_desc* desc;
  u32 chassis_type;
  u16 rp_slot;
  u16 spa_type;
  u16 hw_rev;
} kavmod_sup_spa;

#ifdef __cplusplus
// These pin record layouts byte for byte; e.g. six u8 fields, two padding bytes, then
// internal_port at 8 and oper_type at 12 make 16.
static_assert(sizeof(sli_port_desc) == 16 && offsetof(sli_port_desc, internal_port) == 8, "SLI port record");
static_assert(sizeof(oci_lc_link) == 12 && offsetof(oci_lc_link, reserved) == 8, "OCI link record");
// With pointers other than 4 bytes the left operand is true and the size check is skipped; with
// 4-byte pointers 140 bytes of scalars plus three lc_link pointers make 152.
static_assert(sizeof(void*) != 4 || (sizeof(oci_port_desc) == 152 && offsetof(oci_port_desc, lc_link) == 140),
              "OCI port record");
// With 4-byte pointers: desc 0, chassis_type 4, rp_slot 8, spa_type 10, hw_rev 12, then two
// padding bytes to 16.
static_assert(sizeof(void*) != 4 || (sizeof(kavmod_sup_spa) == 16 && offsetof(kavmod_sup_spa, hw_rev) == 12),
              "supervisor handle");
#endif

extern const kavmod_sup_anatomy kavmod_sup_db[];
extern const kavmod_sup_desc wyncote_sup_desc;
extern const kavmod_sup_desc tobelxl_sup_desc;
extern const kavmod_sup_desc dornachxl_sup_desc;
extern const chassis_sup_rec chassis_sup[KAVMOD_SUP_CHASSIS_TYPES];
// The only non-const objects this header declares; the descriptors and tables above are read-only.
extern kavmod_sup_spa sup_spa_plugin0;
extern u32 sup_spa_plugin;

const kavmod_sup_desc* kavmod_wyncote_sup_desc_analyze(void);
const kavmod_sup_desc* kavmod_tobelxl_sup_desc_analyze(void);
const kavmod_sup_desc* kavmod_dornachxl_sup_desc_analyze(void);
// Both take a spa type and a hardware revision; one returns the anatomy row, the other a
// descriptor.
const kavmod_sup_anatomy* kavmod_find_sup_anatomy(u32 spa_type, u32 hw_rev);
const kavmod_sup_desc* vormgr_kavmod_sup_desc_analyze(u32 spa_type, u32 hw_rev);
kavmod_sup_spa* kavmod_get_sup_spa_plugin(void);
u32 sup_kavmod_get_local_spa_type(void);
u16 sup_kavmod_get_local_spa_revision(void);
void kavmod_set_spa_plugin(u32 value);
u32 kavmod_get_spa_plugin(void);
u16 kavmod_get_card_type(u32 slot, int bay);

int vormgr_kavmod_desc_get_asic_count(const kavmod_sup_spa* spa);
const char* vormgr_kavmod_desc_get_serdes_name(const kavmod_sup_spa* spa);
// index 0 to 2; -1 for any other.
int vormgr_kavmod_desc_get_asic_version(const kavmod_sup_spa* spa, u32 index);
int vormgr_kavmod_desc_max_sli_links(const kavmod_sup_spa* spa);
int vormgr_kavmod_desc_max_oci_links(const kavmod_sup_spa* spa);
int vormgr_kavmod_desc_num_sif_inst(const kavmod_sup_spa* spa);
int vormgr_kavmod_desc_num_sif_rac(const kavmod_sup_spa* spa);
int vormgr_kavmod_desc_num_lane_per_rac(const kavmod_sup_spa* spa);
int vormgr_kavmod_desc_max_sif_links(const kavmod_sup_spa* spa);
int vormgr_kavmod_desc_get_sif_serdes_speed(const kavmod_sup_spa* spa, u32* speed);
u32 vormgr_kavmod_desc_get_mmap_halvo_size(const kavmod_sup_spa* spa);
u32 vormgr_kavmod_serdes_vendor_init_required(const kavmod_sup_spa* spa);
u32 vormgr_kavmod_is_sli_mux_required(const kavmod_sup_spa* spa);
u32 vormgr_kavmod_desc_get_fantray_pwr_req(void);
u32 vormgr_kavmod_desc_get_serdes_port_speed(void);
u32 vormgr_kavmod_desc_get_asic_revision(void);
u32 vormgr_kavmod_desc_get_sif_serdes_direction_change(void);
u64 vormgr_kavmod_desc_get_platform_bus_addr(void);
u32 vormgr_kavmod_desc_get_max_mtu(void);
u32 vormgr_kavmod_desc_halvo_mmap_sz(void);
u32 vormgr_kavmod_desc_max_core(void);
u32 vormgr_kavmod_desc_serdes_max_links(void);
u32 vormgr_kavmod_get_sli_speed(u32 unused, u32* speed);

// SLI and OCI port records: 0, or 2 for a bad argument.
int vormgr_kavmod_sup_get_sli_port_desc(const kavmod_sup_spa* spa, u32 index, const sli_port_desc** out);
// Looks a record up by internal port number together with ASIC and core rather than by array
// index.
int vormgr_kavmod_sup_get_sli_port_desc_from_port(const kavmod_sup_spa* spa, u32 internal_port, u32 asic,
                                                  u32 core, const sli_port_desc** out);
int vormgr_kavmod_sup_get_sli_serdes_obj_type(const sli_port_desc* port, u32* type);
int vormgr_kavmod_sup_get_sli_mac_obj_type(const sli_port_desc* port, u32* type);
int vormgr_kavmod_sup_get_sli_port_speed(const kavmod_sup_spa* spa, u32* out);
int vormgr_kavmod_sup_get_sli_port_mode(const kavmod_sup_spa* spa, u32* out);
int vormgr_kavmod_sup_get_sli_port_type(const kavmod_sup_spa* spa, u32* out);
int vormgr_kavmod_sup_sli_port_desc_get_local_portid(const sli_port_desc* port, u8* out);
int vormgr_kavmod_sup_sli_port_desc_get_asic_id(const sli_port_desc* port, u8* out);
int vormgr_kavmod_sup_sli_port_desc_get_asic_core(const sli_port_desc* port, u8* out);
int vormgr_kavmod_sup_sli_port_desc_get_serdes_id(const sli_port_desc* port, u8* out);
int vormgr_kavmod_sup_sli_port_desc_get_sup_bp_id(const sli_port_desc* port, u8* out);
int vormgr_kavmod_sup_sli_port_desc_get_port_id_base(const sli_port_desc* port, u8* out);
int vormgr_kavmod_sup_sli_port_desc_get_internal_port(const sli_port_desc* port, u8* out);
int vormgr_kavmod_sup_sli_port_desc_get_oper_type(const sli_port_desc* port, u32* out);

int vormgr_kavmod_sup_get_oci_port_desc(const kavmod_sup_spa* spa, u32 index, const oci_port_desc** out);
int vormgr_kavmod_sup_get_oci_serdes_obj_type(const oci_port_desc* port, u32* type);
int vormgr_kavmod_sup_get_oci_mac_obj_type(const oci_port_desc* port, u32* type);
int vormgr_kavmod_sup_port_desc_get_asic_id(const oci_port_desc* port, u8* out);
int vormgr_kavmod_sup_port_desc_get_core_id(const oci_port_desc* port, u8* out);
int vormgr_kavmod_sup_port_desc_get_mac_id(const oci_port_desc* port, u8* out);
int vormgr_kavmod_sup_port_desc_get_port_type(const oci_port_desc* port, u32* out);
int vormgr_kavmod_sup_port_desc_get_oper_type(const oci_port_desc* port, u32* out);
int vormgr_kavmod_sup_port_desc_get_port_mode(const oci_port_desc* port, u32* out);
int vormgr_kavmod_sup_port_desc_get_duplexmode(const oci_port_desc* port, u32* out);
int vormgr_kavmod_sup_port_desc_get_mac_speed(const oci_port_desc* port, u32* out);
int vormgr_kavmod_sup_port_desc_get_serdes_speed(const oci_port_desc* port, u32* out);
int vormgr_kavmod_sup_port_desc_get_serdes_id_set_size(const oci_port_desc* port, u32* out);
// count tells how many ids out can take; a record has room for 24 in serdes_ids.
int vormgr_kavmod_sup_port_desc_get_serdes_id_set(const oci_port_desc* port, u32 count, u32* out);
// Each of these four takes a chassis type, matching the three per-chassis lc_link entries of the
// record.
int vormgr_kavmod_sup_port_desc_get_oci_is_active(const oci_port_desc* port, u32 chassis_type, u32* out);
int vormgr_kavmod_sup_port_desc_get_oci_enable(const oci_port_desc* port, u32 chassis_type, u32* out);
int vormgr_kavmod_sup_port_desc_get_oci_slot_id(const oci_port_desc* port, u32 chassis_type, u8* out);
int vormgr_kavmod_sup_port_desc_get_oci_portmap_id(const oci_port_desc* port, u32 chassis_type, u8* out);

#ifdef __cplusplus
}
#endif

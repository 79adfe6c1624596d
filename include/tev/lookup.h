// Exported operations of the driver's forwarding-lookup block (libtev_<variant>): the records
// the host shares with the lookup operations, and the exported operations and
// tables of the hash and TCAM manager.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Shared records ----

// A 72-bit associated-data value V in the TCAM form: high = V[71:40],
// low = V[39:8], ext holds V[7:0] in its bits 31..24 (bits 23..0 are ignored
// on writes and read back as 0).
typedef struct htm_ad_entry {
  u32 high;
  u32 low;
  u32 ext;
} htm_ad_entry;

// The same value in the engine form: ext holds V[7:0] as a plain number
// 0..255 (the whole word goes to the 8-bit field).
typedef struct htm_engine_ad {
  u32 high;
  u32 low;
  u32 ext;
} htm_engine_ad;

// MAB of a TCAM block or of an XBA TQD (the TQD MABs carry no sripBm).
typedef struct htm_mab_config {
  u8 srip3Priority;
  u8 srip2Priority;
  u8 srip1Priority;
  u8 srip0Priority;
  u32 indexBase;
  u8 sripBm;
} htm_mab_config;

// 256-bit key of TSQ, TLQ and TAQ: the CAM memory's own image. Words 0..7 hold
// X of bits 255..224 down to 31..0, words 8..15 Y of the same bits.
typedef struct htm_wide_key {
  u32 w[16];
} htm_wide_key;

// 88-bit key of TFQ: x[0] (24 bits) is the most significant part; x[3] and
// y[3] are left alone.
typedef struct htm_tfq_key {
  u32 x[4];
  u32 y[4];
} htm_tfq_key;

// 88-bit key of OFT.
typedef struct htm_oft_key {
  u32 x0, x1, x2;
  u32 y0, y1, y2;
} htm_oft_key;

typedef struct htm_block_config {
  u8 accIndexSet1;
  u8 accIndexSet0;
  u8 startSet1;
  u8 startSet0;
} htm_block_config;

typedef struct htm_oft_mab_config {
  u8 sripBM;
  u32 indexBase;
} htm_oft_mab_config;

typedef struct hsh_control_config {
  u8 alternateMatchVal;
  u8 staticVioSel;
  u8 staticEntrySel;
  u8 crcR;
  u8 crcL;
} hsh_control_config;

typedef struct hsh_srip_config {
  u8 halChkKeyLowerHalf;
  u8 halChkKeyLowerWord;
  u8 halfWide;
  u8 mabSize;
  u8 mabBase;
  u8 adPriority;
} hsh_srip_config;

// One slot of an AD layout: the word of an htm_ad_entry that holds it
// (0 high, 1 low, 2 ext), its lowest bit there and its mask in place.
typedef struct ad_layout_slot {
  u8 word;
  u8 shift;
  u32 mask;
} ad_layout_slot;

// Geometry of the TCAM and hash lookup tables, filled for the host. Members the
// fill leaves alone (untouched_*) keep what the host put there.
typedef struct htm_capability_list {
  u8 tfq_present;
  u8 tsq_present;
  u8 untouched_3;
  u8 oft_present;
  u8 untouched_5;
  u8 hsh_present;
  u32 tfq_instances;
  u32 tfq_mab_count;
  u32 tfq_entries_per_mab;
  u32 tfq_entries;
  u32 tfq_c4;
  u32 tfq_key_bits;
  u32 untouched_13;
  u32 tlq_instances;
  u32 tlq_entries;
  u32 tlq_entries_per_mab;
  u32 tlq_mab_count;
  u32 tlq_c4;
  u32 tlq_c32;
  u32 tlq_entries_div32;
  u32 tlq_c8;
  u32 tsq_instances;
  u32 tsq_mab_count;
  u32 tsq_entries_per_mab;
  u32 tsq_c32;
  u32 tsq_entries;
  u32 tsq_c4;
  u32 tsq_entries_div32;
  u32 taq_instances;
  u32 tcam256_instances;
  u32 taq_entries;
  u32 taq_entries_per_mab;
  u32 taq_mab_count;
  u32 taq_c32;
  u32 taq_c4;
  u32 taq_c16;
  u32 max_mab_count;
  u32 untouched_38_49[12];
  u32 oft_instances;
  u32 oft_entries;
  u32 oft_c16a;
  u32 oft_c16b;
  u32 oft_mab_count;
  u32 oft_c4;
  u32 untouched_56_62[7];
  u32 hsh_instances;
  u32 hsh_instances_again;
  u32 hsh_c[9];
  u32 untouched_74_104[31];
  u32 fex_instances;
  u32 fex_entries;
  u32 fex_c[19];
  u32 ipp_pv_ovft_entries;
  u32 epp_pv_ovft_entries;
  u32 c512;
  u32 c0xE000;
  u32 c0x10000;
  u8 untouched_131_133[3];
  u8 flag134;
  u8 flag135;
  u8 untouched_136_137[2];
  u8 flag138;
  u8 untouched_139;
  u8 flag140_143[4];
  u8 untouched_144;
  u8 flag145_147[3];
  u8 untouched_148;
  u8 flag149;
  u8 first_silicon;
  u8 untouched_151_153[3];
  u8 flag154;
} htm_capability_list;

// Client hash key of single-word slot `slot` (0..3): 88 bits left-aligned in
// key (key[2] bits 7..0 are ignored on writes and read back as 0). side 0 is
// the left side, any other value the right.
typedef struct client_hash_key_sw {
  u8 side;
  u32 bucket;
  u32 slot;
  u32 key[3];
} client_hash_key_sw;

// Client hash key of double-word half `half` (0..1): 176 bits left-aligned in
// key (key[5] bits 15..0 ignored on writes, read back as 0).
typedef struct client_hash_key_dw {
  u8 side;
  u32 bucket;
  u32 half;
  u32 key[6];
} client_hash_key_dw;

// One client AD word; for the overflow AD, slot is the overflow entry and
// side and bucket are not used. A non-zero raw_ad is written as it stands.
typedef struct client_ad {
  u8 side;
  u32 bucket;
  u32 slot;
  u16 clientLeIndex;
  u8 clientPriority;
  u32 raw_ad;
} client_ad;

// One client overflow TCAM entry: x and y are 176-bit values in the
// double-word key layout (a single-word entry uses x[0..2] and y[0..2] in the
// single-word layout); an entry that is not valid gets all ones.
typedef struct client_ovft_key {
  u8 valid;
  u8 single_word;
  u32 index;
  u32 x[6];
  u32 y[6];
} client_ovft_key;

// Port-VLAN hash key: the packed word (bits 0..11 part 0, 12..23 part 1, bit
// 24, and on ingress bit 25) and its parts; side 0 is the left side.
typedef struct pv_hash_key {
  u8 side;
  u32 bucket;
  u32 slot;
  u32 packed;
  u32 part0;
  u32 part1;
  u32 unused;
  u32 bit24;
  u32 bit25;
} pv_hash_key;

// One port-VLAN AD word (for the overflow AD, slot is the overflow entry).
// Egress keeps the null VLAN, the mode bit, the LE index and the NAT type.
typedef struct pv_hash_ad {
  u8 side;
  u32 bucket;
  u32 slot;
  u16 nullVlan;
  u16 tVlan;
  u16 l3IfModeSubIfOrPv;
  u16 qosModePv;
  u16 le_index;
  u16 natType;
} pv_hash_ad;

// One port-VLAN overflow TCAM entry. X and Y hold key bits 0..23 in place
// and, on ingress, key bit 24 at bit 28 and key bit 25 at bit 31: the form the
// writers take and the readers give back.
typedef struct pv_ovft_key {
  u32 valid;
  u32 entry;
  u32 x;
  u32 y;
} pv_ovft_key;

// The LE index field of a port-VLAN overflow AD entry (0 when not enabled).
typedef struct pv_ovft_ad_index {
  u8 enable;
  u32 unused;
  u32 le_index;
} pv_ovft_ad_index;

// Zone hash key of slot (0..3) of a bucket; the operation names the side.
typedef struct zone_hash_key {
  u32 bucket;
  u32 slot;
  u32 key;
} zone_hash_key;

// Zone AD word; a non-zero raw_ad is written as it stands.
typedef struct zone_hash_ad {
  u8 side;
  u32 bucket;
  u32 slot;
  u16 mappedZoneId;
  u32 raw_ad;
} zone_hash_ad;

// Port-LE translation TCAM entry: x and y carry the six fields in their bit
// places of the entry's X and Y words; all 0 when not valid.
typedef struct port_translation_key {
  u8 valid;
  u32 index;
  u32 x;
  u32 y;
} port_translation_key;

typedef struct port_translation_ad {
  u8 valid;
  u32 index;
  u16 derivedPortLeIndex;
} port_translation_ad;

// QoS mode of a port-VLAN pair; each word is cut to 16 bits on writes.
typedef struct ipp_qos_mode_port_vlan {
  u32 useLeDefault;
  u32 fallbackProfileLabel;
  u32 mutationTableIndex;
  u32 qosPriority;
  u32 qosLabel;
} ipp_qos_mode_port_vlan;

typedef struct epp_qos_mode_port_vlan {
  u32 qosPriority;
  u32 translationTableIndex;
} epp_qos_mode_port_vlan;

typedef struct mvid_entry {
  u16 unused;
  u16 mvid;
} mvid_entry;

// One bit of an LE bitmap: a port of an MST state or tag-mode bitmap, or a
// SPAN session; flag non-zero sets (blocks, tags, joins) the bit.
typedef struct le_bit_flag {
  u8 flag;
  u16 bit;
} le_bit_flag;

// One MST TCAM AD position (0..511): bit_select 1 names its learn-block bit,
// 0 its forward-block bit; a bit is set only when valid.
typedef struct mst_ad_entry {
  u32 valid;
  u32 index;
  u32 bit_select;
  u8 block_learn;
  u8 block_forward;
} mst_ad_entry;

// X and Y (20 bits each) of one MST TCAM entry; 0 when not valid.
typedef struct mst_tcam_key {
  u32 valid;
  u32 index;
  u32 x;
  u32 y;
} mst_tcam_key;

// Group LE TCAM key: x and y carry lut (bits 28..31), f04 (24..27), f08
// (16..23) and f16 (0..15) in their hardware places.
typedef struct group_le_key {
  u8 valid;
  u32 tcam_index;
  u32 x;
  u32 y;
} group_le_key;

typedef struct group_le_ad_entry {
  u8 valid;
  u32 tcam_index;
  u16 group_le_index;
} group_le_ad_entry;

// Ingress port LE fields, one value per word (right-aligned); the same shape
// is the enable array of the set operation. `reserved` is never touched.
typedef struct igr_port_le {
  u32 stackPort;
  u32 allowVlanLoadBalanceGroup;
  u32 portEcrType;
  u32 authMode;
  u32 splitHorizonId;
  u32 destModIndexPortLe;
  u32 sourceGpnLSBs5_0;
  u32 portLearnDestModIndexSelect;
  u32 portLearnMode;
  u32 reserved;
  u32 portLearnCopyToCpuOnFull;
  u32 secureDynamicPort;
  u32 learningViolationMode;
  u32 ignoreStaticMacViolation;
  u32 allowUnknownEtherType;
  u32 allowBroadcast;
  u32 allowMulticast;
  u32 allowUnicast;
  u32 allowUnknownUnicast;
} igr_port_le;

// Egress port LE fields, used as igr_port_le.
typedef struct egr_port_le {
  u32 unmaskedGpnLsb;
  u32 gpnMask;
  u32 destSplitHorizonId;
  u32 mtuSizeIndex;
  u32 allowVlanLoadBalanceGroup;
  u32 splitHorizonCheckEn;
  u32 preventDuplicates;
  u32 l2FragmentEn;
  u32 dropEgressTraffic;
  u32 spanL2ControlPacket;
  u32 usePrecomputedEcrHash;
  u32 pvlanPort;
} egr_port_le;

typedef struct igr_special_fwd_context {
  u32 rewrite_index;
  u8 forwarding_mode;
  u8 rcp_service_id;
} igr_special_fwd_context;

// Sizes of the LE spaces for the host; unnamed members hold fixed values whose
// meaning is the host's, reserved ones are not written. valid is set last,
// only when every query worked.
typedef struct lem_capability_list {
  u32 fixed_1;
  u32 num_group_le;
  u32 num_port_le;
  u32 num_shared_le;
  u32 reserved_5;
  u32 reserved_6;
  u32 shared_le_top;
  u32 reserved_8;
  u32 reserved_9;
  u32 fixed_10;
  u32 max_vlan_le;
  u32 max_l3if_le;
  u8 l3if_top_down;
  u8 fixed_14;
  u32 fixed_15;
  u32 client_hash_size;
  u32 fixed_17;
  u32 fixed_18;
  u32 fixed_19;
  u16 fixed_20;
  u32 fixed_21;
  u8 fixed_22;
  u8 fixed_23;
  u8 reserved_24;
  u8 reserved_25;
  u8 valid;
} lem_capability_list;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(htm_ad_entry) == 12 && sizeof(htm_engine_ad) == 12);
static_assert(sizeof(htm_mab_config) == 12 && offsetof(htm_mab_config, indexBase) == 4 &&
              offsetof(htm_mab_config, sripBm) == 8);
static_assert(sizeof(htm_wide_key) == 64 && sizeof(htm_tfq_key) == 32 && sizeof(htm_oft_key) == 24);
static_assert(sizeof(htm_block_config) == 4 && sizeof(htm_oft_mab_config) == 8);
static_assert(sizeof(hsh_control_config) == 5 && sizeof(hsh_srip_config) == 6);
static_assert(sizeof(ad_layout_slot) == 8 && offsetof(ad_layout_slot, mask) == 4);
// Members 1..6 are bytes, 7..130 words from offset 8, 131..154 bytes from 504.
static_assert(offsetof(htm_capability_list, tfq_instances) == 8);
static_assert(offsetof(htm_capability_list, max_mab_count) == 8 + (37 - 7) * 4);
static_assert(offsetof(htm_capability_list, oft_instances) == 8 + (50 - 7) * 4);
static_assert(offsetof(htm_capability_list, hsh_instances) == 8 + (63 - 7) * 4);
static_assert(offsetof(htm_capability_list, fex_instances) == 8 + (105 - 7) * 4);
static_assert(offsetof(htm_capability_list, c0x10000) == 8 + (130 - 7) * 4);
static_assert(offsetof(htm_capability_list, flag134) == 504 + 3);
static_assert(offsetof(htm_capability_list, first_silicon) == 504 + 150 - 131);
static_assert(sizeof(htm_capability_list) == 528);
static_assert(sizeof(client_hash_key_sw) == 24 && offsetof(client_hash_key_sw, key) == 12);
static_assert(sizeof(client_hash_key_dw) == 36 && offsetof(client_hash_key_dw, key) == 12);
static_assert(sizeof(client_ad) == 20 && offsetof(client_ad, clientLeIndex) == 12 &&
              offsetof(client_ad, clientPriority) == 14 && offsetof(client_ad, raw_ad) == 16);
static_assert(sizeof(client_ovft_key) == 56 && offsetof(client_ovft_key, index) == 4 &&
              offsetof(client_ovft_key, y) == 32);
static_assert(sizeof(pv_hash_key) == 36 && offsetof(pv_hash_key, packed) == 12 &&
              offsetof(pv_hash_key, bit25) == 32);
static_assert(sizeof(pv_hash_ad) == 24 && offsetof(pv_hash_ad, nullVlan) == 12 &&
              offsetof(pv_hash_ad, natType) == 22);
static_assert(sizeof(pv_ovft_key) == 16 && sizeof(pv_ovft_ad_index) == 12 &&
              offsetof(pv_ovft_ad_index, le_index) == 8);
static_assert(sizeof(zone_hash_key) == 12 && sizeof(zone_hash_ad) == 20 &&
              offsetof(zone_hash_ad, mappedZoneId) == 12 && offsetof(zone_hash_ad, raw_ad) == 16);
static_assert(sizeof(port_translation_key) == 16 && offsetof(port_translation_key, x) == 8);
static_assert(sizeof(port_translation_ad) == 12 && offsetof(port_translation_ad, derivedPortLeIndex) == 8);
static_assert(sizeof(ipp_qos_mode_port_vlan) == 20 && sizeof(epp_qos_mode_port_vlan) == 8 &&
              sizeof(mvid_entry) == 4);
static_assert(sizeof(le_bit_flag) == 4 && offsetof(le_bit_flag, bit) == 2);
static_assert(sizeof(mst_ad_entry) == 16 && offsetof(mst_ad_entry, block_forward) == 13);
static_assert(sizeof(mst_tcam_key) == 16);
static_assert(sizeof(group_le_key) == 16 && offsetof(group_le_key, x) == 8);
static_assert(sizeof(group_le_ad_entry) == 12 && offsetof(group_le_ad_entry, group_le_index) == 8);
static_assert(sizeof(igr_port_le) == 76 && offsetof(igr_port_le, reserved) == 36);
static_assert(sizeof(egr_port_le) == 48 && sizeof(igr_special_fwd_context) == 8);
static_assert(offsetof(lem_capability_list, l3if_top_down) == 48 &&
              offsetof(lem_capability_list, fixed_15) == 52);
static_assert(offsetof(lem_capability_list, fixed_20) == 72 && offsetof(lem_capability_list, fixed_21) == 76);
static_assert(offsetof(lem_capability_list, fixed_22) == 80 && offsetof(lem_capability_list, valid) == 84);
static_assert(sizeof(lem_capability_list) == 88);
#endif

// ---- TCAM lookup blocks ----
TEV_API tev_status tev_write_tsq_cam(u32 asic, u32 core, u32 tla, u32 entry, const htm_wide_key* key);
TEV_API tev_status tev_write_tlq_cam(u32 asic, u32 core, u32 tla, u32 entry, const htm_wide_key* key);
TEV_API tev_status tev_write_taq_cam(u32 asic, u32 core, u32 tla, u32 entry, const htm_wide_key* key);
TEV_API tev_status tev_read_tsq_cam(u32 asic, u32 core, u32 tla, u32 entry, htm_wide_key* out);
TEV_API tev_status tev_read_tlq_cam(u32 asic, u32 core, u32 tla, u32 entry, htm_wide_key* out);
TEV_API tev_status tev_read_taq_cam(u32 asic, u32 core, u32 tla, u32 entry, htm_wide_key* out);
TEV_API tev_status tev_invalidate_tsq_cam(u32 asic, u32 core, u32 tla, u32 entry, u32 all);
TEV_API tev_status tev_invalidate_tlq_cam(u32 asic, u32 core, u32 tla, u32 entry, u32 all);
TEV_API tev_status tev_invalidate_taq_cam(u32 asic, u32 core, u32 tla, u32 entry, u32 all);
TEV_API tev_status tev_write_tfq_cam(u32 asic, u32 core, u32 tla, u32 entry, const htm_tfq_key* key);
TEV_API tev_status tev_read_tfq_cam(u32 asic, u32 core, u32 tla, u32 entry, htm_tfq_key* out);
TEV_API tev_status tev_invalidate_tfq_cam(u32 asic, u32 core, u32 tla, u32 entry, u32 all);
TEV_API tev_status tev_write_oft_tcam(u32 asic, u32 core, u32 tla, u32 entry, const htm_oft_key* key);
TEV_API tev_status tev_read_oft_tcam(u32 asic, u32 core, u32 tla, u32 entry, htm_oft_key* out);
TEV_API tev_status tev_invalidate_oft_tcam(u32 asic, u32 core, u32 tla, u32 entry, u32 all);
TEV_API tev_status tev_write_tfq_associate_data(u32 asic, u32 core, u32 tla, u32 entry,
                                                const htm_ad_entry* ad);
TEV_API tev_status tev_read_tfq_associate_data(u32 asic, u32 core, u32 tla, u32 entry, htm_ad_entry* out);
TEV_API tev_status tev_write_oft_tcam_ad(u32 asic, u32 core, u32 tla, u32 entry, const u32 ad[2]);
TEV_API tev_status tev_read_oft_tcam_ad(u32 asic, u32 core, u32 tla, u32 entry, u32 out[2]);
TEV_API tev_status tev_write_taq_associate_data(u32 asic, u32 core, u32 tqd, u32 entry,
                                                const htm_ad_entry* ad);
TEV_API tev_status tev_read_taq_associate_data(u32 asic, u32 core, u32 tqd, u32 entry, htm_ad_entry* out);
TEV_API tev_status tev_write_tlq_ad(u32 asic, u32 core, u32 tlq, u32 entry, const htm_ad_entry* ad);
TEV_API tev_status tev_read_tlq_ad(u32 asic, u32 core, u32 tlq, u32 entry, htm_ad_entry* out);
TEV_API tev_status tev_read_hit_bits_taq(void);
TEV_API tev_status tev_read_hit_bits_tfq(void);
TEV_API tev_status tev_read_hit_bits_tlq(void);

// ---- Hash tables ----
TEV_API tev_status tev_write_hsh_entry_ad(u32 asic, u32 core, u32 tla, u32 entry, u32 count, u32 half_mode,
                                          u32 half_enable, u32 half_select, const htm_ad_entry* ad);
TEV_API tev_status tev_read_hsh_entry_ad(u32 asic, u32 core, u32 tla, u32 entry, htm_ad_entry* out);
TEV_API tev_status tev_write_entry_hsh_table_LR(u32 asic, u32 core, u32 tla, u32 entry, u32 left,
                                                const u32 in[3]);
TEV_API tev_status tev_read_entry_hsh_table_LR(u32 asic, u32 core, u32 tla, u32 entry, u32 left, u32 out[3]);
TEV_API tev_status tev_write_hsh_gmr(u32 asic, u32 core, u32 tla, u32 entry, const u32 bit0[2],
                                     const u32 bit1[2]);
TEV_API tev_status tev_read_hsh_gmr(u32 asic, u32 core, u32 tla, u32 entry, u32 bit0[2], u32 bit1[2]);
TEV_API tev_status tev_write_hsh_control_config(u32 asic, u32 core, u32 tla, const hsh_control_config* cfg);
TEV_API tev_status tev_read_hsh_control_config(u32 asic, u32 core, u32 tla, hsh_control_config* cfg);
TEV_API tev_status tev_write_hsh_mab_index_base(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_read_hsh_mab_index_base(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_write_hsh_srip_config(u32 asic, u32 core, u32 tla, u32 entry, hsh_srip_config* cfg);
TEV_API tev_status tev_read_hsh_srip_config(u32 asic, u32 core, u32 tla, u32 entry, hsh_srip_config* cfg);
TEV_API tev_status tev_get_hash_unique_poly_table(u32 selector, u32 index, u32* first, u32* second);
// Polynomial pairs: four rows (selectors 1, 2, 4, 8) of five pairs.
TEV_API_DATA const u32 hash_unique_poly_table[4][5][2];

// ---- XBA and XBF lookup engines ----
TEV_API tev_status tev_htm_write_xba_tqd_mab(u32 asic, u32 core, u32 ase, u32 tqd, u32 entry,
                                             htm_mab_config* mab, u32 write);
TEV_API tev_status tev_htm_write_xba_tqd_ad(u32 asic, u32 core, u32 tqd, u32 entry, const htm_engine_ad* ad);
TEV_API tev_status tev_htm_read_xba_tqd_ad(u32 asic, u32 core, u32 tqd, u32 entry, htm_engine_ad* out);
TEV_API tev_status tev_htm_write_xba_stqd_config(u32 asic, u32 core, u32 tqd, u32 srip, u8 priority);
TEV_API tev_status tev_htm_write_xba_default_ad(u32 asic, u32 core, u32 port, u32 instance,
                                                const htm_engine_ad* ad, u8 enable);
TEV_API tev_status tev_htm_read_xba_default_ad(u32 asic, u32 core, u32 port, u32 instance, htm_engine_ad* out,
                                               u8* enable);
TEV_API tev_status tev_htm_write_xbf_default_ad(u32 asic, u32 core, u32 port, u32 entry,
                                                const htm_engine_ad* ad, u8 enable);
TEV_API tev_status tev_htm_read_xbf_default_ad(u32 asic, u32 core, u32 port, u32 entry, htm_engine_ad* out,
                                               u8* enable);
TEV_API tev_status tev_htm_write_xba_stats_en(u32 asic, u32 core, u32 port, u32 instance, u8 value);
TEV_API tev_status tev_htm_read_xba_stats_en(u32 asic, u32 core, u32 port, u32 instance, u8* out);
TEV_API tev_status tev_htm_write_xba_stats_sel(u32 asic, u32 core, u32 port, u32 instance, u8 value);
TEV_API tev_status tev_htm_read_xba_stats_sel(u32 asic, u32 core, u32 port, u32 instance, u8* out);
TEV_API tev_status tev_htm_write_xba_accbyte_sel(u32 asic, u32 core, u32 port, u32 instance, u8 value);
TEV_API tev_status tev_htm_read_xba_accbyte_sel(u32 asic, u32 core, u32 port, u32 instance, u8* out);
TEV_API tev_status tev_htm_write_xbf_statsen(u32 asic, u32 core, u32 port, u32 entry, u8 value);
TEV_API tev_status tev_htm_read_xbf_statsen(u32 asic, u32 core, u32 port, u32 entry, u8* out);
TEV_API tev_status tev_htm_write_xbf_statssel(u32 asic, u32 core, u32 port, u32 entry, u32 value);
TEV_API tev_status tev_htm_read_xbf_statssel(u32 asic, u32 core, u32 port, u32 entry, u8* out);
TEV_API tev_status tev_htm_rw_xba_ase_selector(u32 asic, u32 core, u32 entry, u32* image, u32 write);
TEV_API tev_status tev_htm_xba_ase_selector_detach(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_htm_rw_xbf_fse_selector(u32 asic, u32 core, u32 entry, u32* image, u32 write);
TEV_API tev_status tev_htm_xbf_fse_selector_detach(u32 asic, u32 core, u32 entry);

// ---- Default associated data and lookup capabilities ----
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_one[24];
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_four[10];
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_eight[9];
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_sixteen[4];
TEV_API tev_status tev_default_ad_config(u32 asic, u32 core, u32 entry, u32 port, const u32 ad[2],
                                         const u32* enable);
TEV_API tev_status tev_htm_taq_default_ad_init(u32 asic);
TEV_API tev_status tev_get_htm_cap_attr_feat_list(htm_capability_list* cap);
TEV_API tev_status _tev_get_htm_zemra_attr_feat_list(htm_capability_list* cap);

// ---- TCAM block configuration ----
TEV_API tev_status tev_write_tsq_gmr(u32 asic, u32 core, u32 tla, u32 entry, u32 size, const u32* image);
TEV_API tev_status tev_write_tfq_gmr(u32 asic, u32 core, u32 tla, u32 entry, u32 size, const u32* image);
TEV_API tev_status tev_write_taq_gmr(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_tlq_gmr(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_oft_gmr(u32 asic, u32 core, u32 tla, u32 entry, const u32 value[2]);
TEV_API tev_status tev_write_taq_block(u32 asic, u32 core, u32 tla, u32 entry, const htm_block_config* blk);
TEV_API tev_status tev_write_tsq_block(u32 asic, u32 core, u32 tla, u32 entry, const htm_block_config* blk);
TEV_API tev_status tev_write_tlq_block(u32 asic, u32 core, u32 tla, u32 entry, const htm_block_config* blk);
TEV_API tev_status tev_read_taq_block(u32 asic, u32 core, u32 tla, u32 entry, htm_block_config* blk);
TEV_API tev_status tev_read_tsq_block(u32 asic, u32 core, u32 tla, u32 entry, htm_block_config* blk);
TEV_API tev_status tev_read_tlq_block(u32 asic, u32 core, u32 tla, u32 entry, htm_block_config* blk);
TEV_API tev_status tev_read_tsq_block_startSet(u32 asic, u32 core, u32 tla, u32 entry, u32 set, u32* value);
TEV_API tev_status tev_write_taq_skip(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_tsq_skip(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_tlq_skip(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_read_taq_skip(u32 asic, u32 core, u32 tla, u32 entry, void* image);
TEV_API tev_status tev_read_tsq_skip(u32 asic, u32 core, u32 tla, u32 entry, void* image);
TEV_API tev_status tev_read_tlq_skip(u32 asic, u32 core, u32 tla, u32 entry, void* image);
TEV_API tev_status tev_write_taq_mab(u32 asic, u32 core, u32 tla, u32 entry, const htm_mab_config* mab);
TEV_API tev_status tev_write_tsq_mab(u32 asic, u32 core, u32 tla, u32 entry, const htm_mab_config* mab);
TEV_API tev_status tev_write_tlq_mab(u32 asic, u32 core, u32 tla, u32 entry, const htm_mab_config* mab);
TEV_API tev_status tev_read_taq_mab(u32 asic, u32 core, u32 tla, u32 entry, htm_mab_config* mab);
TEV_API tev_status tev_read_tsq_mab(u32 asic, u32 core, u32 tla, u32 entry, htm_mab_config* mab);
TEV_API tev_status tev_read_tlq_mab(u32 asic, u32 core, u32 tla, u32 entry, htm_mab_config* mab);
TEV_API tev_status tev_write_tsq_mab_sripBm(u32 asic, u32 core, u32 tla, u32 entry, const u32* value);
TEV_API tev_status tev_write_tlq_mab_sripBm(u32 asic, u32 core, u32 tla, u32 entry, const u32* value);
TEV_API tev_status tev_read_tsq_mab_sripBm(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_read_tlq_mab_sripBm(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_write_tfq_mab(u32 asic, u32 core, u32 tla, u32 entry, const htm_mab_config* mab);
TEV_API tev_status tev_read_tfq_mab(u32 asic, u32 core, u32 tla, u32 entry, htm_mab_config* mab);
TEV_API tev_status tev_write_tfq_mab_f1(u32 asic, u32 core, u32 tla, u32 entry, const htm_mab_config* mab);
TEV_API tev_status tev_read_tfq_mab_f1(u32 asic, u32 core, u32 tla, u32 entry, htm_mab_config* mab);
TEV_API tev_status tev_write_oft_mab_cfg(u32 asic, u32 core, u32 tla, u32 entry,
                                         const htm_oft_mab_config* cfg);
TEV_API tev_status tev_read_oft_mab_cfg(u32 asic, u32 core, u32 tla, u32 entry, htm_oft_mab_config* cfg);
TEV_API tev_status tev_write_oft_mab_priority(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_read_oft_mab_priority(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_write_tlq_region_cfgBlockMask(u32 asic, u32 core, u32 tla, u32 block, const u32* mask);
TEV_API tev_status tev_write_taq_control_accByteSel(u32 asic, u32 core, u32 tla, u32 port, u32 instance,
                                                    const u8* cfg);
TEV_API tev_status _tev_get_tqd_resource_mab_size(u32 asic, u32 cam_reg_id, u32* out);
// Stubs: they touch no hardware and answer 0.
TEV_API tev_status tev_write_oft_control(void);
TEV_API tev_status tev_read_oft_control(void);
TEV_API tev_status tev_write_tfq_control_accByteSel(void);
TEV_API tev_status tev_read_tfq_control_accByteSel(void);
TEV_API tev_status tev_write_tfq_control_xfrSel(void);
TEV_API tev_status tev_read_tfq_control_xfrSel(void);
TEV_API tev_status tev_read_taq_control_accByteSel(void);
TEV_API tev_status tev_write_tlq_control_accByteSel(void);
TEV_API tev_status tev_read_tlq_control_accByteSel(void);
TEV_API tev_status tev_write_tfq_block(void);
TEV_API tev_status tev_read_tfq_block(void);
TEV_API tev_status tev_write_tfq_skip(void);
TEV_API tev_status tev_read_tfq_skip(void);
TEV_API tev_status tev_write_tlq_mab_indexBase(void);
TEV_API tev_status tev_read_tlq_mab_indexBase(void);

// ---- Packet-processor tables ----
// Default-client TCAM entry and table entry together (ingress 1: IPP, 0: EPP;
// op 0: read, 1: write), and the tables alone.
TEV_API tev_status tev_client_default_entry(u32 asic, u32 core, u32 index, u32* x, u32* y, u32* le_index,
                                            u32 ingress, u32 op);
TEV_API tev_status tev_ipp_set_default_client(u32 asic, u32 core, u32 index, const u32* le_index);
TEV_API tev_status tev_ipp_get_default_client(u32 asic, u32 core, u32 index, u32* le_index);
TEV_API tev_status tev_epp_set_default_client(u32 asic, u32 core, u32 index, const u32* le_index);
TEV_API tev_status tev_epp_get_default_client(u32 asic, u32 core, u32 index, u32* le_index);
// Start state of the packet processors' tables, and of their port-VLAN overflow TCAMs alone.
TEV_API tev_status tev_lem_init_ipp(u32 asic);
TEV_API tev_status tev_lem_init_epp(u32 asic);
TEV_API tev_status tev_lem_ipp_init(u32 asic);
TEV_API tev_status tev_lem_epp_init(u32 asic);

// Client hash: keys by side, bucket and slot (half), AD words, overflow
// TCAM and AD, the hash polynomials of the ASIC family and the table sizes.
TEV_API tev_status tev_ipp_set_client_hash_key_sw(u32 asic, u32 core, u32 index,
                                                  const client_hash_key_sw* key);
TEV_API tev_status tev_ipp_get_client_hash_key_sw(u32 asic, u32 core, u32 index, client_hash_key_sw* key);
TEV_API tev_status tev_ipp_set_client_hash_key_dw(u32 asic, u32 core, u32 index,
                                                  const client_hash_key_dw* key);
TEV_API tev_status tev_ipp_get_client_hash_key_dw(u32 asic, u32 core, u32 index, client_hash_key_dw* key);
TEV_API tev_status tev_ipp_set_client_hash_ad(u32 asic, u32 core, u32 index, const client_ad* ad);
TEV_API tev_status tev_ipp_get_client_hash_ad(u32 asic, u32 core, u32 index, client_ad* ad);
TEV_API tev_status tev_ipp_set_client_ovft_key(u32 asic, u32 core, u32 index, const client_ovft_key* key);
TEV_API tev_status tev_ipp_set_client_ovft_ad(u32 asic, u32 core, u32 index, const client_ad* ad);
TEV_API tev_status tev_ipp_get_client_ovft_ad(u32 asic, u32 core, u32 index, client_ad* ad);
TEV_API tev_status tev_ipp_get_client_hash_poly(u32* poly, u32 count);
TEV_API tev_status tev_ipp_get_num_client_hash_entries(u32 asic, u32 side, u32* count);
// The number of single-word keys of a bucket (a count, not a status).
TEV_API u32 tev_ipp_get_num_client_hash_entries_per_bucket(void);
TEV_API tev_status _tev_ipp_get_client_hash_bucket_size(u32 asic, u32* count);
TEV_API tev_status tev_ipp_get_num_client_ovft_entries(u32 asic, u32* count);
TEV_API tev_status tev_ipp_get_num_client_le(u32 asic, u32* count);

// Port-VLAN hash: packed keys by side, bucket and slot, AD words, overflow AD
// and its LE index field, overflow keys read back.
TEV_API tev_status tev_ipp_set_pv_hash_key(u32 asic, u32 core, u32 index, pv_hash_key* key);
TEV_API tev_status tev_epp_set_pv_hash_key(u32 asic, u32 core, u32 index, pv_hash_key* key);
TEV_API tev_status tev_ipp_get_pv_hash_key(u32 asic, u32 core, u32 index, pv_hash_key* key);
TEV_API tev_status tev_epp_get_pv_hash_key(u32 asic, u32 core, u32 index, pv_hash_key* key);
TEV_API tev_status tev_p2l_pv_hash_key(pv_hash_key* key, u32 packed);
TEV_API tev_status tev_ipp_set_pv_hash_ad(u32 asic, u32 core, u32 index, const pv_hash_ad* ad);
TEV_API tev_status tev_ipp_get_pv_hash_ad(u32 asic, u32 core, u32 index, pv_hash_ad* ad);
TEV_API tev_status tev_epp_set_pv_hash_ad(u32 asic, u32 core, u32 index, const pv_hash_ad* ad);
TEV_API tev_status tev_epp_get_pv_hash_ad(u32 asic, u32 core, u32 index, pv_hash_ad* ad);
TEV_API tev_status tev_l2p_pv_hash_ad(const pv_hash_ad* ad, u32* word);
TEV_API tev_status tev_ipp_set_pv_ovft_ad(u32 asic, u32 core, u32 index, const pv_hash_ad* ad);
TEV_API tev_status tev_ipp_get_pv_ovft_ad(u32 asic, u32 core, u32 index, pv_hash_ad* ad);
TEV_API tev_status tev_epp_set_pv_ovft_ad(u32 asic, u32 core, u32 index, const pv_hash_ad* ad);
TEV_API tev_status tev_epp_get_pv_ovft_ad(u32 asic, u32 core, u32 index, pv_hash_ad* ad);
TEV_API tev_status tev_ipp_set_pvovft_ad(u32 asic, u32 core, u32 index, const pv_ovft_ad_index* ad);
TEV_API tev_status tev_ipp_get_pvovft_ad(u32 asic, u32 core, u32 index, pv_ovft_ad_index* ad);
TEV_API tev_status tev_epp_set_pvovft_ad(u32 asic, u32 core, u32 index, const pv_ovft_ad_index* ad);
TEV_API tev_status tev_epp_get_pvovft_ad(u32 asic, u32 core, u32 index, pv_ovft_ad_index* ad);
TEV_API tev_status tev_ipp_get_pv_ovft_key(u32 asic, u32 core, u32 index, pv_ovft_key* key);
TEV_API tev_status tev_epp_get_pv_ovft_key(u32 asic, u32 core, u32 index, pv_ovft_key* key);
// Zone hash keys and AD, port-LE translation, QoS modes of port-VLAN pairs,
// field map modes (write != 0 writes), the MVID table, MACsec port LE stubs.
TEV_API tev_status tev_ipp_set_zone_key_left(u32 asic, u32 core, u32 index, const zone_hash_key* key);
TEV_API tev_status tev_ipp_set_zone_key_right(u32 asic, u32 core, u32 index, const zone_hash_key* key);
TEV_API tev_status tev_ipp_get_zone_key_left(u32 asic, u32 core, u32 index, zone_hash_key* key);
TEV_API tev_status tev_ipp_get_zone_key_right(u32 asic, u32 core, u32 index, zone_hash_key* key);
TEV_API tev_status tev_ipp_set_zone_id_hash_ad(u32 asic, u32 core, u32 index, const zone_hash_ad* ad);
TEV_API tev_status tev_ipp_get_zone_id_hash_ad(u32 asic, u32 core, u32 index, zone_hash_ad* ad);
TEV_API tev_status tev_ipp_set_port_translation_key(u32 asic, u32 core, u32 index,
                                                    const port_translation_key* key);
TEV_API tev_status tev_ipp_set_port_translation_ad(u32 asic, u32 core, u32 index,
                                                   const port_translation_ad* ad);
TEV_API tev_status tev_ipp_get_port_translation_ad(u32 asic, u32 core, u32 index, port_translation_ad* ad);
TEV_API tev_status tev_ipp_set_qos_mode_port_vlan(u32 asic, u32 core, u32 index,
                                                  const ipp_qos_mode_port_vlan* qos);
TEV_API tev_status tev_ipp_get_qos_mode_port_vlan(u32 asic, u32 core, u32 index, ipp_qos_mode_port_vlan* qos);
TEV_API tev_status tev_epp_set_qos_mode_port_vlan(u32 asic, u32 core, u32 index,
                                                  const epp_qos_mode_port_vlan* qos);
TEV_API tev_status tev_epp_get_qos_mode_port_vlan(u32 asic, u32 core, u32 index, epp_qos_mode_port_vlan* qos);
TEV_API tev_status tev_ipp_get_num_qos_mode_port_vlan(u32 asic, u32* count);
TEV_API tev_status tev_epp_get_num_qos_mode_port_vlan(u32 asic, u32* count);
TEV_API tev_status tev_ipp_mapmode_config(u32 asic, u32 core, u32 write, u32 mask[4]);
TEV_API tev_status tev_epp_mapmode_config(u32 asic, u32 core, u32 write, u32 mask[4]);
TEV_API tev_status tev_ipp_get_mvid(u32 asic, u32 core, u32 index, mvid_entry* mvid);
TEV_API tev_status tev_ipp_get_num_mvid(u32 asic, u32* count);
TEV_API tev_status tev_ipp_set_macsec_portle(void);
TEV_API tev_status tev_ipp_get_macsec_portle(void);

// ---- Logical entities ----
// Sizes of the LE spaces, clears of one LE, table-wide presets.
TEV_API tev_status tev_lem_get_capability_list(lem_capability_list* cap);
TEV_API tev_status tev_ile_get_num_vlan_l3if_le(u32 asic, u32* vlan_count, u32* l3if_count);
TEV_API tev_status tev_portle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_vlanle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_l3ifle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_clientle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_grouple_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_lem_init_ile(u32 asic);
TEV_API tev_status tev_lem_init_ele(u32 asic);
TEV_API tev_status tev_lem_igr_le_init(u32 asic);
TEV_API tev_status tev_lem_init_ile_mst(u32 asic);
TEV_API tev_status tev_lem_init_ele_mst(u32 asic);
TEV_API tev_status tev_vf_lem_init_ile_mst(u32 asic);
TEV_API tev_status tev_vf_lem_init_ele_mst(u32 asic);
TEV_API tev_status tev_lem_egr_mtu_init(u32 asic);
TEV_API tev_status tev_flexclientindexcfg_init(u32 asic);
// MST regions, port states, TCAM AD and keys, egress mux bitmap, sizes.
TEV_API tev_status tev_lem_set_mst_region(u32 asic, u32 core, u32 vlan, const u32* instance);
TEV_API tev_status tev_lem_get_mst_region(u32 asic, u32 core, u32 vlan, u32* instance);
TEV_API tev_status tev_lem_set_mst_state_block(u32 asic, u32 core, u32 instance, const le_bit_flag* f);
TEV_API tev_status tev_lem_get_mst_state_block(u32 asic, u32 core, u32 instance, le_bit_flag* f);
TEV_API tev_status tev_lem_set_mst_state_forward(u32 asic, u32 core, u32 instance, const le_bit_flag* f);
TEV_API tev_status tev_lem_set_ile_ele_mst_state_forward(u32 asic, u32 core, u32 ingress, u32 instance,
                                                         const le_bit_flag* f);
TEV_API tev_status tev_lem_get_mst_state_forward(u32 asic, u32 core, u32 instance, u32 ingress,
                                                 le_bit_flag* f);
TEV_API tev_status tev_ile_set_mst_ad(u32 asic, u32 core, u32 unused, const mst_ad_entry* ad);
TEV_API tev_status tev_ile_get_mst_ad(u32 asic, u32 core, u32 unused, mst_ad_entry* ad);
TEV_API tev_status tev_ele_set_mst_ad(u32 asic, u32 core, u32 unused, const mst_ad_entry* ad);
TEV_API tev_status tev_ele_get_mst_ad(u32 asic, u32 core, u32 unused, mst_ad_entry* ad);
TEV_API tev_status tev_ile_set_mst_key(u32 asic, u32 core, u32 unused, const mst_tcam_key* key);
TEV_API tev_status tev_ile_get_mst_key(u32 asic, u32 core, u32 unused, mst_tcam_key* key);
TEV_API tev_status tev_ele_set_mst_key(u32 asic, u32 core, u32 unused, const mst_tcam_key* key);
TEV_API tev_status tev_ele_get_mst_key(u32 asic, u32 core, u32 unused, mst_tcam_key* key);
TEV_API tev_status tev_ele_set_mst_mux(u32 asic, u32 core, u32 index, const u8* flag);
TEV_API tev_status tev_ele_get_mst_mux(u32 asic, u32 core, u32 index, u8* flag);
TEV_API tev_status tev_lem_get_num_stp_instance(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_num_mst_state(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_num_mst_region(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_ingress_mst_tcam_table_size(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_egress_mst_tcam_table_size(u32 asic, u32* count);
TEV_API tev_status tev_ele_get_num_mst_mux(u32 asic, u32* count);
TEV_API tev_status tev_ele_get_width_mst_mux_muxSel(u32 asic, u32* width);
// Port LE tables, VLAN/MVID mapping, special forwarding contexts, sizes.
TEV_API tev_status tev_igr_set_port_le_table(u32 asic, u32 core, u32 le, const igr_port_le* values,
                                             const igr_port_le* enables);
TEV_API tev_status tev_igr_get_port_le_table(u32 asic, u32 core, u32 le, igr_port_le* rec);
TEV_API tev_status tev_egr_set_port_le_table(u32 asic, u32 core, u32 le, const egr_port_le* values,
                                             const egr_port_le* enables);
TEV_API tev_status tev_egr_get_port_le_table(u32 asic, u32 core, u32 le, egr_port_le* rec);
TEV_API tev_status tev_lem_set_mvid(u32 asic, u32 core, u32 vlan, const mvid_entry* mvid);
TEV_API tev_status tev_lem_set_mvid_invalid(u32 asic, u32 core, u32 vlan, const mvid_entry* mvid);
TEV_API tev_status tev_egr_get_vlan_reverse_mapping(u32 asic, u32 core, u32 mvid, u16* vlan);
TEV_API tev_status tev_set_igr_special_forwarding_context(u32 asic, u32 core, u32 index,
                                                          const igr_special_fwd_context* ctx);
TEV_API tev_status tev_igr_get_width_port_le_sourceGpnLsb(u32 asic, u32* width);
TEV_API tev_status tev_ile_get_num_port_le(u32 asic, u32* count);
TEV_API tev_status tev_igr_get_num_port_le(u32 asic, u32* count);
TEV_API tev_status _tev_igr_get_num_vlan_le(u32 asic, u32* count);
TEV_API tev_status _tev_igr_get_num_l3if_le(u32 asic, u32* count);
TEV_API tev_status tev_egr_get_num_vlan_reverse_mapping(u32 asic, u32* count);
// SPAN session bits of port, VLAN and L3 interface LEs (bit = session).
TEV_API tev_status tev_ile_set_port_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ile_get_port_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ile_set_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ile_get_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ile_set_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ile_get_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ele_set_port_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ele_get_port_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ele_set_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ele_get_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ele_set_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ele_get_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
// VLAN port tagging, GPN mapping, FEX domains, rewrite entry size, MTU and
// fragment-size profiles (bytes; six values, enables alike), VCU map modes.
TEV_API tev_status tev_frw_set_vlan_port_tag_mode(u32 asic, u32 core, u32 vlan, const le_bit_flag* f);
TEV_API tev_status tev_frw_get_vlan_port_tag_mode(u32 asic, u32 core, u32 vlan, le_bit_flag* f);
TEV_API tev_status tev_frw_set_gpn_mapping(u32 asic, u32 core, u32 index, const u16* gpn);
TEV_API tev_status tev_frw_get_gpn_mapping(u32 asic, u32 core, u32 index, u16* gpn);
TEV_API tev_status tev_frw_set_fex_domain(u32 asic, u32 core, u32 index, const u32* domain);
TEV_API tev_status tev_frw_get_fex_domain(u32 asic, u32 core, u32 index, u32* domain);
TEV_API tev_status tev_get_size_of_rewrite_entry(u32 asic, u32* bytes);
TEV_API tev_status _tev_egr_set_mtu_fragment_size_table(u32 asic, u32 core, u32 profile, const u16* values,
                                                        const u16* enables);
TEV_API tev_status _tev_egr_get_mtu_fragment_size_table(u32 asic, u32 core, u32 profile, u16* values);
TEV_API tev_status tev_egr_set_mtu_fragment_size(u32 asic, u32 core, u32 profile, const u16* values,
                                                 const u16* enables);
TEV_API tev_status tev_egr_get_mtu_fragment_size(u32 asic, u32 core, u32 profile, u16* values);
TEV_API tev_status tev_lem_get_egr_mtu_frag_table_size(u32 asic, u32* count);
TEV_API tev_status tev_ile_vcu_resolution_mapmode_config(u32 asic, u32 core, u32 write, u32 instance,
                                                         u32* bitmaps);
TEV_API tev_status tev_ele_vcu_resolution_mapmode_config(u32 asic, u32 core, u32 write, u32 instance,
                                                         u32* bitmaps);
// Group LE TCAM keys and AD (ASIC 255 on the egress AD set: every ASIC), and
// the port-VLAN overflow keys.
TEV_API tev_status tev_ile_set_group_key(u32 asic, u32 core, u32 unused, const group_le_key* key);
TEV_API tev_status tev_ele_set_group_key(u32 asic, u32 core, u32 unused, const group_le_key* key);
TEV_API tev_status tev_ile_set_group_le_ad(u32 asic, u32 core, u32 unused, const group_le_ad_entry* ad);
TEV_API tev_status tev_ile_get_group_le_ad(u32 asic, u32 core, u32 unused, group_le_ad_entry* ad);
TEV_API tev_status tev_ele_set_group_le_ad(u32 asic, u32 core, u32 unused, const group_le_ad_entry* ad);
TEV_API tev_status tev_ele_get_group_le_ad(u32 asic, u32 core, u32 unused, group_le_ad_entry* ad);
TEV_API tev_status tev_ile_get_num_group_le(u32 asic, u32* count);
TEV_API tev_status tev_ile_set_pv_key(u32 asic, u32 core, u32 unused, const pv_ovft_key* key);
TEV_API tev_status tev_ele_set_pv_key(u32 asic, u32 core, u32 unused, const pv_ovft_key* key);

// ---- Resource and replication managers, SPAN sessions ----
// Records of the resource manager (RM), the replication resource manager
// (RRM), the SPAN sessions and the capability lists. Fields in the order the
// host lays them out, natural alignment.

// Nine flags of a 9-bit replication bitmap: flag 0..8 stand for bits
// 3, 2, 1, 0, 5, 4, 7, 6, 8; any non-zero flag sets its bit.
typedef struct rm_replication_flags {
  u8 flag[9];
} rm_replication_flags;

typedef struct rm_ecr_lv1_entry {
  u8 ecr_type[16];
  u32 station_index[16];
} rm_ecr_lv1_entry;

typedef struct rm_ecr_lv2_entry {
  u32 station_index[16];
} rm_ecr_lv2_entry;

typedef struct rm_station_entry {
  u32 rewrite_index;
  u32 dest_index;
  u32 dpu_index;
  u8 generic_label;
  u8 fd_construction_label;
  u8 lookup_skip_id_index;
  u8 rcp_service_id;
  u8 deja_vu_precheck;
  rm_replication_flags replication;
} rm_station_entry;

// Slot i is active when le_index[i] is not 0.
typedef struct rm_rpf_match_entry {
  u16 le_index[16];
  u8 incomplete;
} rm_rpf_match_entry;

// A PG reference (pg_flag set: action flags and pg_index) or an RCP flow id.
typedef struct rm_pg_client_entry {
  u8 pg_flag;
  u8 action0;
  u8 action1;
  u8 action2;
  u8 unused;
  u8 pg_index;
  u8 rcp_flow_id_index;
} rm_pg_client_entry;

typedef struct rm_pg_ad_entry {
  u8 afd_label_client;
  u16 dest_client_id_or_afd_label;
  u32 station_index;
  u16 security_association_index;
  u8 dest_mod_index;
  u8 match_index;
  u8 forwarding_mode;
} rm_pg_ad_entry;

typedef struct rm_diexp_entry {
  u8 index_type;
  u16 riet_base_offset;
  u32 dest_index;
} rm_diexp_entry;

// Only flags 4..7 carry bits of the fast replication bitmap.
typedef struct rm_fast_di_entry {
  rm_replication_flags flags;
  u8 unused[6];
} rm_fast_di_entry;

typedef struct rm_lc_dmi_entry {
  u8 learn1;
  u8 learn2;
  u8 learn3;
} rm_lc_dmi_entry;

typedef struct rm_aqm_rep_destmap_entry {
  u32 cmi;
  u32 rcp_port_map;
  u32 unused;
  u32 port_map_hi;
  u64 port_map_low;
  u32 indirect_ap_port_map;
  u32 di_varnlink;
} rm_aqm_rep_destmap_entry;

typedef struct rm_dmi_entry {
  u32 add_before_prune;
  u32 rcp_port_mask;
  u32 port_mask_hi;
  u64 port_mask_low;
  u32 cpu_queue_mask;
  u32 add_cpu_queue_map;
  u32 add_rcp_port_map;
  u32 add_port_map_hi;
  u64 add_port_map_low;
  u32 indirect_ap_port_mask;
  u32 add_indirect_ap_port_map;
} rm_dmi_entry;

// The CPU map fields from the top of the entry down.
typedef struct rm_aqm_cpumap_entry {
  u8 npu_index;
  u8 cti_lo2;
  u8 valid2;
  u8 pri2;
  u8 cpu_q_num2;
  u8 cti_lo1;
  u8 valid1;
  u8 pri1;
  u8 cpu_q_num1;
  u8 cti_lo0;
  u8 valid0;
  u8 pri0;
  u8 cpu_q_num0;
} rm_aqm_cpumap_entry;

typedef struct rm_cpp_vbin_entry {
  u8 virtual_bin2;
  u8 enable2;
  u8 virtual_bin1;
  u8 enable1;
  u8 virtual_bin0;
  u8 enable0;
} rm_cpp_vbin_entry;

typedef struct rm_sif_cmi_entry {
  u8 cpu_strip;
  u8 cpu_copy;
  u8 unused;
  u8 dpu_strip;
} rm_sif_cmi_entry;

typedef struct rm_sif_destmap_entry {
  u8 unused0;
  u8 hash_ptr;
  u8 ether_channel;
  u8 unused3;
  u8 ec_unicast;
  u8 strip_segment;
  u8 copy_segment;
} rm_sif_destmap_entry;

// afd_label is a 12-bit label split over the low and high label fields.
typedef struct rm_redirect_entry {
  u8 unused;
  u8 type_is_data;
  u8 type_is_dpu;
  u8 afd_label_client;
  u8 forwarding_mode;
  u16 afd_label;
  u16 cpu_qos_label;
  u8 rcp_service_id;
  u16 sa_index;
  u8 enqueue_fc_fd_label;
  u8 next_egr_fd_mux_profile;
  u8 skip_id_index;
  u16 dest_index;
  u16 cmi_or_dpi;
  u32 rewrite_index;
  u8 rewrite_index_all_ones;
} rm_redirect_entry;

typedef struct rm_skip_id_entry {
  u8 next_ingress_skip_id;
  u8 egress_skip_id;
} rm_skip_id_entry;

// An expansion entry: (next_ptr, index) is the primary pair, (alt_next_ptr,
// alt_index) the alternate one. common_skip: 0..6 programs 6 - common_skip slots.
typedef struct rrm_repexp_entry {
  u32 next_ptr;
  u32 index;
  u8 single_copy_bits;
  s32 common_skip;
  u32 ret_index[6];
  u32 slot[6];
  u32 alt_next_ptr;
  u32 alt_index;
} rrm_repexp_entry;

typedef struct rrm_di_holding {
  u16 cmi;
  u8 rcp_port_map;
  u32 port_map_hi;
  u64 port_map_low;
} rrm_di_holding;

// One rewrite-index list entry (entry base_index + k of the record).
typedef struct rrm_ril_sub_entry {
  u32 uri_type;
  u32 uri_last;
  u32 valid;
  u32 uri1;
  u32 uri0;
} rrm_ril_sub_entry;

typedef struct rrm_ril_entry {
  u32 base_index;
  rrm_ril_sub_entry sub[4];
} rrm_ril_entry;

// data_indexes[0] and [1]: the 38-bit data indexes of the first and the
// second mapping entry; seen as four u32 words they are the 76-bit value of
// tev_rrm_asic_get_bits (32 + 6 bits, then 32 + 6 bits).
typedef struct rrm_ri_entry {
  u32 rii;
  u32 l3_if_le_index;
  u64 data_indexes[2];
  u32 data_index_mode;
  u32 le_index_2;
} rrm_ri_entry;

// A mini rewrite request is read at fixed byte offsets: the header below,
// then count items of RRM_MINI_ITEM_SIZE bytes from RRM_MINI_ITEM_FIRST on.
typedef struct rrm_mini_rewrite_request {
  u16 base;
  u8 type;  // 0..3
  u8 unused3;
  u16 offset;
  u8 count;
} rrm_mini_rewrite_request;
typedef struct rrm_mini_rewrite_item {
  u8 position;  // byte of the data word, 0 (most significant) .. 7
  u8 kind;      // 0..7 first word, 16..23 second word, others ignored
  u8 value;
} rrm_mini_rewrite_item;
#define RRM_MINI_ITEM_FIRST 107u
#define RRM_MINI_ITEM_SIZE 103u

// key[0]: bits 11..0 MVID, bits 23..12 GPN; the other words are not used.
typedef struct rrm_vlan_trans_hash_entry {
  u32 key[16];
  u16 translated_mvid;
} rrm_vlan_trans_hash_entry;

typedef struct span_dest_ports {
  u32 rcp_ports;
  u64 port_map_low;
  u32 port_map_hi;
} span_dest_ports;

// Capability lists: word k is the k-th value of the list.
typedef struct l3_capability_list {
  u32 word[4];
} l3_capability_list;
typedef struct l2_capability_list {
  u32 word[1];
} l2_capability_list;
typedef struct sec_capability_list {
  u32 word[9];
  u8 flag;
} sec_capability_list;
typedef struct l3m_capability_list {
  u32 word[3];
} l3m_capability_list;
typedef struct rm_cap_attr_feat_list {
  u32 word[39];
} rm_cap_attr_feat_list;
typedef struct rrm_capability_list {
  u32 word[22];
} rrm_capability_list;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(rm_ecr_lv1_entry) == 80 && sizeof(rm_ecr_lv2_entry) == 64);
static_assert(sizeof(rm_station_entry) == 28 && offsetof(rm_station_entry, replication) == 17);
static_assert(sizeof(rm_rpf_match_entry) == 34 && sizeof(rm_pg_client_entry) == 7);
static_assert(sizeof(rm_pg_ad_entry) == 16 && offsetof(rm_pg_ad_entry, security_association_index) == 8);
static_assert(sizeof(rm_diexp_entry) == 8 && sizeof(rm_fast_di_entry) == 15 && sizeof(rm_lc_dmi_entry) == 3);
static_assert(sizeof(rm_aqm_rep_destmap_entry) == 32 &&
              offsetof(rm_aqm_rep_destmap_entry, port_map_low) == 16);
static_assert(sizeof(rm_dmi_entry) == 56 && offsetof(rm_dmi_entry, port_mask_low) == 16 &&
              offsetof(rm_dmi_entry, add_port_map_low) == 40);
static_assert(sizeof(rm_aqm_cpumap_entry) == 13 && sizeof(rm_cpp_vbin_entry) == 6);
static_assert(sizeof(rm_sif_cmi_entry) == 4 && sizeof(rm_sif_destmap_entry) == 7 &&
              sizeof(rm_skip_id_entry) == 2);
static_assert(sizeof(rm_redirect_entry) == 32 && offsetof(rm_redirect_entry, afd_label) == 6 &&
              offsetof(rm_redirect_entry, sa_index) == 12 && offsetof(rm_redirect_entry, dest_index) == 18 &&
              offsetof(rm_redirect_entry, rewrite_index) == 24);
static_assert(sizeof(rrm_repexp_entry) == 72 && offsetof(rrm_repexp_entry, common_skip) == 12 &&
              offsetof(rrm_repexp_entry, alt_index) == 68);
static_assert(sizeof(rrm_di_holding) == 16 && offsetof(rrm_di_holding, port_map_low) == 8);
static_assert(sizeof(rrm_ril_entry) == 84 && sizeof(rrm_ri_entry) == 32 &&
              offsetof(rrm_ri_entry, data_indexes) == 8);
static_assert(sizeof(rrm_vlan_trans_hash_entry) == 68 && sizeof(span_dest_ports) == 24 &&
              offsetof(span_dest_ports, port_map_hi) == 16);
static_assert(sizeof(sec_capability_list) == 40 && offsetof(sec_capability_list, flag) == 36);
static_assert(sizeof(rm_cap_attr_feat_list) == 39 * 4 && sizeof(rrm_capability_list) == 22 * 4);
#endif
#if defined(__cplusplus)
static_assert(offsetof(rrm_mini_rewrite_request, offset) == 4 &&
              offsetof(rrm_mini_rewrite_request, count) == 6);
#endif

// Ingress tables of the resource manager: ECR levels, stations and their
// indirection, RPF match and suppression leak, PG client and AD, DI and RI
// expansion, fast DI, learning-cache destination modification.
TEV_API tev_status tev_rm_read_lv1_ecr_table(u32 asic, u32 core, u32 index, rm_ecr_lv1_entry* e);
TEV_API tev_status tev_rm_write_lv1_ecr_table(u32 asic, u32 core, u32 index, const rm_ecr_lv1_entry* e);
TEV_API tev_status tev_rm_read_lv2_ecr_table(u32 asic, u32 core, u32 index, rm_ecr_lv2_entry* e);
TEV_API tev_status tev_rm_write_lv2_ecr_table(u32 asic, u32 core, u32 index, const rm_ecr_lv2_entry* e);
TEV_API tev_status tev_rm_read_igr_station_table(u32 asic, u32 core, u32 index, rm_station_entry* e);
TEV_API tev_status tev_rm_write_igr_station_table(u32 asic, u32 core, u32 index, const rm_station_entry* e);
TEV_API tev_status tev_rm_write_igr_station_table_raw(u32 asic, u32 core, u32 index, const u32* image);
TEV_API tev_status tev_rm_write_ste_station_table(void);
TEV_API tev_status tev_rm_read_si_ind_table(u32 asic, u32 core, u32 index, u32* station_index);
TEV_API tev_status tev_rm_write_si_ind_table(u32 asic, u32 core, u32 index, const u32* station_index);
TEV_API u32 tev_rm_is_si_indir_index(u32 index);
TEV_API tev_status tev_rm_read_rpf_match_table(u32 asic, u32 core, u32 index, rm_rpf_match_entry* e);
TEV_API tev_status tev_rm_write_rpf_match_table(u32 asic, u32 core, u32 index, const rm_rpf_match_entry* e);
TEV_API tev_status tev_rm_get_rpf_suppression_leak_table_size(u16* num_inst, u32* num_entries);
TEV_API tev_status tev_rm_clear_rpf_suppression_leak_table(u32 asic, u32 core, u32 inst, u32 entry);
TEV_API tev_status tev_rm_read_pg_client_table(u32 asic, u32 core, u32 index, rm_pg_client_entry* e);
TEV_API tev_status tev_rm_write_pg_client_table(u32 asic, u32 core, u32 index, const rm_pg_client_entry* e);
TEV_API tev_status tev_rm_read_pg_ad_table(u32 asic, u32 core, u32 index, rm_pg_ad_entry* e);
TEV_API tev_status tev_rm_write_pg_ad_table(u32 asic, u32 core, u32 index, const rm_pg_ad_entry* e);
TEV_API tev_status tev_rm_read_igr_diexp_table(u32 asic, u32 core, u32 index, rm_diexp_entry* e);
TEV_API tev_status tev_rm_write_igr_diexp_table(u32 asic, u32 core, u32 index, const rm_diexp_entry* e);
TEV_API tev_status tev_rm_read_igr_riet_table(u32 asic, u32 core, u32 index, u16* rewrite_index);
TEV_API tev_status tev_rm_write_igr_riet_table(u32 asic, u32 core, u32 index, const u16* rewrite_index);
TEV_API tev_status tev_rm_read_igr_fast_di_table(u32 asic, u32 core, u32 index, rm_fast_di_entry* e);
TEV_API tev_status tev_rm_write_igr_fast_di_table(u32 asic, u32 core, u32 index, const rm_fast_di_entry* e);
TEV_API tev_status tev_rm_read_igr_learning_cache_dmi(u32 asic, u32 core, rm_lc_dmi_entry* e);
TEV_API tev_status tev_rm_write_igr_learning_cache_dmi(u32 asic, u32 core, const rm_lc_dmi_entry* e);
TEV_API tev_status tev_rm_read_igr_lc_general_copy_to_cpu(u32 asic, u32 core, u8* select);
TEV_API tev_status tev_rm_write_igr_lc_general_copy_to_cpu(u32 asic, u32 core, const u8* select);
TEV_API tev_status tev_rm_core_switching_enable(void);

// Replication resource manager: expansion entries, holding registers, the
// rewrite-index list and mapping tables, the 76-bit data-index value, ranges
// and initialisation.
TEV_API tev_status tev_rrm_asic_set_repexp_entry(u32 asic, u32 core, const rrm_repexp_entry* e, u32 alternate,
                                                 u8 common);
TEV_API tev_status tev_rrm_asic_get_repexp_entry(u32 asic, u32 core, rrm_repexp_entry* e, u32 alternate);
TEV_API tev_status tev_rrm_asic_set_rep_di_holding(u32 asic, u32 core, u32 dest_index,
                                                   const rrm_di_holding* h);
TEV_API tev_status tev_rrm_asic_set_rep_exp_ptr_holding(u32 asic, u32 core, const rrm_repexp_entry* e);
TEV_API tev_status tev_rrm_asic_set_rep_holding_valid(u32 asic, u32 core, u32 valid);
TEV_API tev_status tev_rrm_asic_get_rep_ridi_atomic_update_status(u32 asic, u32 core, u32* ready_for_reconfig,
                                                                  u32* ready_for_reuse);
TEV_API tev_status tev_rrm_asic_set_ril_entry(u32 asic, u32 core, const rrm_ril_entry* e);
TEV_API tev_status tev_rrm_asic_get_ril_entry(u32 asic, u32 core, rrm_ril_entry* e);
TEV_API tev_status tev_rrm_read_asic_ri_table_entry(u32 asic, u32 core, u32 is_double, u32 with_port_le,
                                                    u32 index, rrm_ri_entry* e);
TEV_API tev_status tev_rrm_write_asic_ri_table_entry(u32 asic, u32 core, u32 is_double, u32 with_port_le,
                                                     u32 index, const rrm_ri_entry* e);
TEV_API tev_status tev_rrm_clear_asic_ri_table_entry(u32 asic, u32 core, u32 is_double, u32 with_port_le,
                                                     u32 index);
TEV_API tev_status tev_rrm_update_ri_table_rii(u32 asic, u32 core, u32 index, u32 rii);
TEV_API tev_status tev_rrm_asic_get_bits(const u32* bits, u32 start, u32 width, u32* out);
TEV_API tev_status tev_rrm_asic_set_bits(u32* bits, u32 start, u32 width, u32 value);
TEV_API tev_status tev_rrm_asic_set_ri_port_le_index_mapping(u32 asic, u32 core, u32 index, u16 le_index);
TEV_API tev_status tev_rrm_asic_set_ri_skip_id_mapping(u32 asic, u32 core, u32 index, u16 sidi);
TEV_API tev_status tev_rrm_asic_set_vlan_translation_table(u32 asic, u32 core, u32 index, u16 mvid);
TEV_API tev_status tev_rrm_asic_set_ri_index_ranges(u32 asic, u32 core, u32 port_le_start, u32 port_le_end,
                                                    u32 skip_start, u32 skip_end);
TEV_API tev_status tev_rrm_asic_get_ri_index_ranges(u32 asic, u32 core, u32* port_le_start, u32* port_le_end,
                                                    u32* skip_start, u32* skip_end);
TEV_API tev_status tev_rrm_asic_init(u32 asic, u32 core, u32 port_le_start, u32 port_le_end, u32 skip_start,
                                     u32 skip_end, u32 num_vlans, u32 invalid_dest_vlan);

// SPAN sessions (0..7): the per-session replication bitmaps kept in host
// memory (rows of eight words) and the mask table recomputed from them, LE
// kind enables (0 port, 1 VLAN, 2 L3 interface, 3 client, 4 group), LE bits,
// destinations, copy bits, skip and rewrite indexes. A non-zero ingress
// argument selects the ingress register.
TEV_API tev_status tev_span_init_session_replication_bitmap(u32 rows);
TEV_API tev_status tev_span_set_replication_bitmap(u32 asic, u32 core, u32 row, u32 session, u32 bitmap,
                                                   u32 bit2, u32 bit4);
TEV_API tev_status tev_span_show_replication_bitmap(u32 asic, u32 core, u32 session);
TEV_API tev_status tev_span_session_enable_config(u32 asic, u32 core, u32 session, u32 le_kind, u32 ingress,
                                                  u32 enable);
TEV_API tev_status tev_span_set_flow_span(u32 asic, u32 core, u32 ingress, u8 mask);
TEV_API tev_status tev_span_set_le_index(u32 asic, u32 session, u32 le_kind, u32 ingress, u32 enable,
                                         u32 le_index);
TEV_API tev_status tev_span_set_dest_port(u32 asic, u32 core, u32 session, const span_dest_ports* ports,
                                          u32 add);
TEV_API tev_status tev_span_is_dest_port_present(u32 asic, u32 core, u32 session, u8* present);
TEV_API tev_status tev_span_set_SifCopyStripControl(u32 asic, u32 core, u32 bit, u32 set);
TEV_API tev_status tev_span_set_egr_config_set_span_skip_index(u32 asic, u32 core, u16 skip_index);
TEV_API tev_status tev_span_eqc_rewrite_index_config(u32 asic, u32 core, u32 session, u32 rewrite_index);

// Capability lists and the RRM table depths (from the database, ASIC 0).
TEV_API tev_status tev_l3_get_capability_list(l3_capability_list* cap);
TEV_API tev_status tev_l2_get_capability_list(l2_capability_list* cap);
TEV_API tev_status tev_sec_get_capability_list(sec_capability_list* cap);
TEV_API tev_status tev_nat_get_capability_list(u16* cap);
TEV_API tev_status tev_eecr_get_capability_list(u16* cap);
TEV_API tev_status tev_dns_get_capability_list(u8* cap);
TEV_API tev_status tev_sgt_caching_get_capability_list(u8* cap);
TEV_API tev_status tev_l3m_get_capability_list(l3m_capability_list* cap);
TEV_API tev_status tev_get_rm_cap_attr_feat_list(rm_cap_attr_feat_list* cap);
TEV_API tev_status tev_rrm_get_capability_list(rrm_capability_list* cap);
TEV_API tev_status tev_rrm_get_frw_rewrite_index_mapping_table(u32 asic, u32* count);
TEV_API tev_status tev_rrm_get_aqm_repexp_table(u32 asic, u32* count);
TEV_API tev_status tev_rrm_get_frw_rewrite_data_table(u32 asic, u32* count);
TEV_API tev_status tev_rrm_get_frw_num_data_indexes(u32* n);
TEV_API tev_status tev_rrm_get_frw_num_data_tables(u32* n);
TEV_API tev_status tev_rrm_get_rcp_port_info(u32* first, u32* second);

// Replication and egress tables of the resource manager: destination and
// destination-modification maps, CPU and NPU maps, virtual bins, the stack
// interface's CPU-index and destination tables, egress redirect, stack link
// ids and skip ids.
TEV_API tev_status tev_rm_read_aqm_rep_destmap_table(u32 asic, u32 core, u32 index,
                                                     rm_aqm_rep_destmap_entry* e);
TEV_API tev_status tev_rm_write_aqm_rep_destmap_table(u32 asic, u32 core, u32 index,
                                                      const rm_aqm_rep_destmap_entry* e);
TEV_API tev_status tev_rm_read_dmi_table(u32 asic, u32 core, u32 index, rm_dmi_entry* e);
TEV_API tev_status tev_rm_write_dmi_table(u32 asic, u32 core, u32 index, rm_dmi_entry* e);
TEV_API tev_status tev_rm_read_aqm_rep_cpumap_table(u32 asic, u32 core, u32 index, rm_aqm_cpumap_entry* e);
TEV_API tev_status tev_rm_write_aqm_rep_cpumap_table(u32 asic, u32 core, u32 index,
                                                     const rm_aqm_cpumap_entry* e);
TEV_API tev_status tev_rm_set_aqm_rep_npumap_table(void);
TEV_API tev_status tev_rm_clear_aqm_rep_npumap_table(void);
TEV_API tev_status tev_rm_set_aqm_rep_npumap_table_cpu(u32 asic, u32 core, u32 enable, u32 npu_index,
                                                       u16 rcp_port_map);
TEV_API tev_status tev_rm_read_aqm_cpp_vbin_table(u32 asic, u32 core, u32 index, rm_cpp_vbin_entry* e);
TEV_API tev_status tev_rm_write_aqm_cpp_vbin_table(u32 asic, u32 core, u32 index, const rm_cpp_vbin_entry* e);
TEV_API tev_status tev_rm_read_sif_cmi_table(u32 asic, u32 core, u32 cmi, rm_sif_cmi_entry* e);
TEV_API tev_status tev_rm_write_sif_cmi_table(u32 asic, u32 core, u32 cmi, const rm_sif_cmi_entry* e);
TEV_API tev_status tev_rm_read_sif_destmap_table(u32 asic, u32 core, u32 index, rm_sif_destmap_entry* e);
TEV_API tev_status tev_rm_write_sif_destmap_table(u32 asic, u32 core, u32 index,
                                                  const rm_sif_destmap_entry* e);
TEV_API tev_status tev_rm_read_egr_redirect_table(u32 asic, u32 core, u32 index, rm_redirect_entry* e);
TEV_API tev_status tev_rm_write_egr_redirect_table(u32 asic, u32 core, u32 index, const rm_redirect_entry* e);
TEV_API tev_status tev_rm_stack_linkid_cfg(u32 asic, u32 core, u32 port, u32 link_id);
TEV_API tev_status tev_read_rm_frw_skip_id_table(u32 asic, u32 core, u32 index, rm_skip_id_entry* e);
TEV_API tev_status tev_write_rm_frw_skip_id_table(u32 asic, u32 core, u32 index, const rm_skip_id_entry* e);

// Rewrite data: bytes of the twelve data tables (byte 0 the most significant
// byte of the 64-bit word; mode 1 moves a run of length bytes), the mini
// rewrite data and the VLAN translation hash.
TEV_API tev_status tev_rrm_read_asic_core_data_table(u32 asic, u32 core, u32 table, u32 byte_offset,
                                                     u32 entry, u32 length, u32 mode, u8* data);
TEV_API tev_status tev_rrm_write_asic_core_data_table(u32 asic, u32 core, u32 table, u32 byte_offset,
                                                      u32 entry, u32 length, u32 mode, const u8* data);
TEV_API u32 tev_rrm_asic_get_minirewrite_data_table_index(u16 base, u8 type, u16 offset);
TEV_API tev_status tev_rrm_asic_set_mini_rewrite_data(u32 asic, u32 core,
                                                      const rrm_mini_rewrite_request* req);
TEV_API tev_status tev_rrm_asic_get_mini_rewrite_data(u32 asic, u32 core, rrm_mini_rewrite_request* req);
TEV_API tev_status tev_rrm_asic_vlan_trans_hash_table_access(u32 asic, u32 core, u32 unused1, u32 unused2,
                                                             u32 bucket, u32 way,
                                                             rrm_vlan_trans_hash_entry* e, u32 write,
                                                             u32 translation_only);

// ---- Forwarding-engine manager ----
// Records shared with the host. The capability record's words are named by
// their index: the host gives them their meaning.
typedef struct fem_cap_attr {
  u32 w0[25];  // words 0-24
  u8 w25_low;  // word 25: only its lowest byte is written
  u8 w25_rest[3];
  u32 w26;      // entries of the FPS key-selection TCAM
  u32 w27[35];  // words 27-61
  u16 w62_low;  // word 62: only its low half is written
  u16 w62_high;
  u32 w63[5];  // words 63-67
  // Words 68-71: the host's buffers for the four AD layouts.
  ad_layout_slot* ad_one;
  ad_layout_slot* ad_four;
  ad_layout_slot* ad_eight;
  ad_layout_slot* ad_sixteen;
  u8 w72_low;  // word 72: only its lowest byte is written
  u8 w72_rest[3];
  u32 w73;  // family version of ASIC 0, first members as 962
  u32 w74;  // family version of ASIC 0, first members as 849
  u32 w75;  // the same again
} fem_cap_attr;

typedef struct fss_cap_attr {
  u32 count;
  u8 present;
} fss_cap_attr;

// The forwarding rewrite engine's timestamp: state 0 running, 1 stopped.
typedef struct tsm_frw_timestamp {
  u8 state;
  u32 timestamp;
} tsm_frw_timestamp;

// Compute-unit records. Multi-lane units carry their lanes as arrays
// (value[k], pMask[k] of lane k) and a lane count that the tev_write_hw_
// writers honour.
typedef struct vcu_sacu_config {
  u32 value;
  u32 pMask;
  u8 compProfSel;
  u8 outputSel;
  u32 dataInMuxSel;
} vcu_sacu_config;
typedef struct vcu_slcu_config {
  u32 pMask;
  u8 compProfSel;
  u8 outputSel;
  u32 dataInMuxSel;
} vcu_slcu_config;
typedef struct vcu_dacu_config {
  u32 value[2];
  u32 pMask[2];
  u8 compProfSel;
  u8 acuModeSel;
  u8 outputSel;
  s32 numLanes;
} vcu_dacu_config;
typedef struct vcu_qacu_config {
  u32 value[4];
  u32 pMask[4];
  u8 compProfSel;
  u8 acuModeSel;
  u8 outputSel;
  s32 numLanes;
} vcu_qacu_config;
typedef struct vcu_dlcu_config {
  u32 pMask[2];
  u8 compProfSel;
  u8 lcuModeSel;
  u8 outputSel;
  s32 numLanes;
} vcu_dlcu_config;
typedef struct vcu_qlcu_config {
  u32 pMask[4];
  u8 compProfSel;
  u8 lcuModeSel;
  u8 outputSel;
  s32 numLanes;
} vcu_qlcu_config;
typedef struct vcu_result_mux {
  u8 compUnitSel;
  u8 outputSel;
} vcu_result_mux;

// DMI TCAM key or mask: word bits 0-5 learning, 6-11 ingress TCAM AD, 12-17
// forwarding, 18-23 port LE, 24-29 TVLAN LE; half bits 0-5 L3 interface LE,
// 6-11 client LE.
typedef struct dmi_tcam_key {
  u32 word;
  u16 half;
} dmi_tcam_key;

// Entry points of the instance library that name the mapping libraries.
typedef const char* (*kel_mapping_lib_str_fn)(u16 family_version);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(offsetof(fem_cap_attr, w25_low) == 25 * 4 && offsetof(fem_cap_attr, w26) == 26 * 4);
static_assert(offsetof(fem_cap_attr, w62_low) == 62 * 4 && offsetof(fem_cap_attr, w63) == 63 * 4);
static_assert(offsetof(fem_cap_attr, ad_one) == 68 * 4 && offsetof(fem_cap_attr, w72_low) == 72 * 4);
static_assert(offsetof(fem_cap_attr, w75) == 75 * 4 && sizeof(fem_cap_attr) == 76 * 4);
static_assert(sizeof(fss_cap_attr) == 8 && sizeof(tsm_frw_timestamp) == 8 &&
              offsetof(tsm_frw_timestamp, timestamp) == 4);
static_assert(sizeof(vcu_sacu_config) == 16 && offsetof(vcu_sacu_config, dataInMuxSel) == 12);
static_assert(sizeof(vcu_slcu_config) == 12 && offsetof(vcu_slcu_config, dataInMuxSel) == 8);
static_assert(offsetof(vcu_dacu_config, compProfSel) == 16 && offsetof(vcu_dacu_config, numLanes) == 20);
static_assert(offsetof(vcu_qacu_config, compProfSel) == 32 && offsetof(vcu_qacu_config, numLanes) == 36);
static_assert(offsetof(vcu_dlcu_config, compProfSel) == 8 && offsetof(vcu_dlcu_config, numLanes) == 12);
static_assert(offsetof(vcu_qlcu_config, compProfSel) == 16 && offsetof(vcu_qlcu_config, numLanes) == 20);
static_assert(sizeof(vcu_result_mux) == 2 && sizeof(dmi_tcam_key) == 8);
#endif

// Engine selectors (detached marks the engine), the XFC cross-connect of
// engine ports and FPS lookups, ASE control entries.
TEV_API tev_status tev_fem_asic_set_xba_ase(u32 asic, u32 core, u32 entry, u32 select, u32 detached);
TEV_API tev_status tev_fem_asic_set_xfr_ase(u32 asic, u32 core, u32 entry, u32 select, u32 detached);
TEV_API tev_status tev_fem_asic_set_xbf_fse(u32 asic, u32 core, u32 entry, u32 select, u32 detached);
TEV_API tev_status tev_fem_asic_set_xfr_fse(u32 asic, u32 core, u32 entry, u32 select, u32 detached);
TEV_API tev_status tev_fem_asic_write_ase_lookup_info(u32 asic, u32 core, u32 fps, u32 result, u32 ase,
                                                      u32 port);
TEV_API tev_status tev_fem_asic_skip_ase_lookup(u32 asic, u32 core, u32 fps, u32 result, u32 ase, u32 port);
TEV_API tev_status tev_fem_asic_skip_fse_lookup(u32 asic, u32 core, u32 fps, u32 result, u32 fse, u32 port);
TEV_API tev_status tev_fem_asic_rw_ase_control_info(u32 asic, u32 core, u32 tla, u32 entry, u32 write,
                                                    u32 rec[4]);
TEV_API tev_status tev_fem_asic_rw_ase_control_searchportsel(u32 asic, u32 core, u32 tla, u32 entry,
                                                             u32 write, u8* value);
TEV_API tev_status tev_fem_asic_set_ase_rs_ctrl_portsel(void);
TEV_API tev_status tev_fem_asic_rw_ase_control_remotesearchportsel(void);
// FPS key selection: TCAM, mapping, profile and skip tables, FPS control.
TEV_API tev_status tev_write_fps_kstcam(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_read_fps_kstcam(u32 asic, u32 core, u32 tla, u32 entry, void* image);
TEV_API tev_status tev_invalidate_fps_kstcam(u32 asic, u32 core, u32 tla, u32 entry);
TEV_API tev_status tev_clear_fps_ks_tables(u32 asic, u32 core, u32 tla);
TEV_API tev_status tev_write_ks_mapping_with_profile_index(u32 asic, u32 core, u32 tla, u32 entry, u32* image,
                                                           u32 profile);
TEV_API tev_status tev_write_ks_profile(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_rw_fps_ksmapping_gmrid(u32 asic, u32 core, u8 tla, u32 entry, u32 write, u8* gmr);
TEV_API tev_status tev_fem_write_fps_lookup_skip_table(u32 asic, u32 core, u8 tla, u32 entry, u32 word);
TEV_API tev_status tev_fem_asic_fps_disable_fps(u32 asic, u32 core, u8 tla);
TEV_API tev_status tev_get_num_entries_FpsKeySelectionTcam(u32 asic, u32* out);
TEV_API tev_status tev_get_num_entries_FpsLookupSkipTable(u32 asic, u32* out);
TEV_API tev_status tev_get_num_entries_IgrLearningCacheBcam(u32 asic, u32* out);
TEV_API tev_status tev_get_num_entries_FpsKsMappingTable(u32* out);
// Learning-cache install values: saved from the hardware, written back on enable.
TEV_API_DATA u32 l2_a_enable;
TEV_API_DATA u32 l2_b_enable;
TEV_API_DATA u32 l3_a_enable;
TEV_API_DATA u32 l3_b_enable;
TEV_API tev_status tev_fem_get_learning_control(u32 asic);
TEV_API tev_status tev_fem_learning_control_l2(u32 asic, u32 core, u32 enable);
TEV_API tev_status tev_fem_learning_control_l3(u32 asic, u32 core, u32 enable);
TEV_API tev_status tev_fem_fps_read_learning_cache_bcam(u32 asic, u32 core, u32 entry, u8* out, u32 nbytes);
// Sizes and capabilities.
TEV_API u32 tev_fem_get_fps_ad_size(void);
TEV_API tev_status tev_get_mini_rewriter_max_fields(u32* out);
TEV_API tev_status tev_get_max_size_of_rewrite_source(u32 asic, u32* out);
TEV_API tev_status tev_get_num_of_data_index_modes(u32 asic, u32* out);
TEV_API u32 tev_fem_is_ingress_fps(u32 fps);
TEV_API u32 tev_fem_is_bidir_ase(u32 ase);
TEV_API u32 tev_fem_is_tmq_ase(void);
TEV_API tev_status tev_get_fem_cap_attr_list(fem_cap_attr* cap);
TEV_API tev_status tev_get_fem_cap_ad_attr_list(fem_cap_attr* cap);
TEV_API tev_status tev_fem_asic_ile_group_hash_config(void);
TEV_API tev_status tev_fem_post_fc_init(void);

// Front-side stacking.
TEV_API tev_status tev_fss_stackport(u32 asic, u32 core, u32 port, u32 enable);
TEV_API tev_status tev_fss_set_lc_fss_stackport(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_fss_egr_droptable_cfg(u32 asic, u32 core, u32 port, u32 segment_id, u32 drop);
TEV_API tev_status tev_fss_segmentid_cfg(u32 asic, u32 core, u32 segment_id);
TEV_API tev_status tev_fss_inline_descsize_cfg(u32 asic, u32 core, u32 size);
TEV_API tev_status tev_get_fss_cap_attr_list(fss_cap_attr* cap);
TEV_API tev_status tev_fss_stackport_show(void);
TEV_API tev_status tev_fss_global(void);
TEV_API tev_status tev_fss_set_bypassEcMatch(void);
TEV_API tev_status tev_fss_set_gpnDi_ec_mask(void);
TEV_API tev_status tev_fss_set_cpu_replication_bitmap(void);
TEV_API tev_status tev_fss_set_global_to_local_index(void);
TEV_API tev_status tev_fss_set_fdCrcChkEn(void);

// FPE debug TCAM, capture (argument checks only), timestamps.
TEV_API tev_status tev_fpe_dbg_tcam_update(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_fpe_dbg_tcam_ad_update(u32 asic, u32 core, u32 tla, u32 entry, u8 debug_tag_id,
                                              u8 pkt_id_msb);
TEV_API tev_status tev_fpe_set_dtcam_mode_dtag(u32 asic, u32 core, u32 tla, u8 one_shot);
TEV_API tev_status tev_fpe_set_dtcam_mode_pkt_msb(u32 asic, u32 core, u32 tla, u8 one_shot);
TEV_API u32 tev_get_fpe_supported(void);
TEV_API tev_status tev_debug_tcam_control_reset_debug_tag_id(void);
TEV_API tev_status tev_debug_tcam_update(u32 asic, u32 core, u32 entry, const void* rec);
TEV_API tev_status tev_debug_tcam_ad_update(u32 asic, u32 core, u32 entry, const void* rec);
TEV_API tev_status tev_igr_capture_config_program(u32 asic, u32 core, const void* rec);
TEV_API tev_status tev_egr_capture_config_program(u32 asic, u32 core, const void* rec);
TEV_API tev_status tev_fpx_capture_config_program(u32 asic, u32 core, u32 inst, const void* rec);
TEV_API tev_status tev_read_fpx_capture_config(u32 asic, u32 core, u32 inst, u32 entry, void* rec);
TEV_API tev_status tev_fpx_capture_mem_program(u32 asic, u32 core, u32 inst, u32 entry, const void* rec);
TEV_API tev_status tev_read_igr_pbc_desc_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_igr_match_index_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_igr_psv_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_egr_pbc_desc_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_egr_match_index_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_egr_psv_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_egr_frw_rewrite_fc_desc_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_egr_rwe_rewrite_desc_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_read_egr_rwe_frame_desc_capture_data(u32 asic, u32 core, void* rec);
TEV_API tev_status tev_fpx_get_descr_error_count(void);
TEV_API tev_status tev_write_igr_timestamp(u32 asic, u32 core, u32 entry, const u32* word);
TEV_API tev_status tev_read_igr_timestamp(u32 asic, u32 core, u32 entry, u32* word);
TEV_API tev_status tev_reset_igr_timestamp(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_write_igr_timestamp_age(u32 asic, u32 core, const u32* word);
TEV_API tev_status tev_read_igr_timestamp_age(u32 asic, u32 core, u32* word);
TEV_API tev_status tev_tsm_start_frw_timestamp(u32 asic);
TEV_API tev_status tev_tsm_stop_frw_timestamp(u32 asic);
TEV_API tev_status tev_tsm_get_frw_timestamp(u32 asic, u32 core, tsm_frw_timestamp* out);
TEV_API tev_status tev_write_igr_rpf_fne(void);
TEV_API tev_status tev_read_igr_rpf_fne(void);

// Compute units (direction 0 ingress, else egress).
TEV_API tev_status tev_write_hw_sacu(u32 asic, u32 core, u32 dir, u32 entry, const vcu_sacu_config* rec);
TEV_API tev_status tev_write_hw_slcu(u32 asic, u32 core, u32 dir, u32 entry, const vcu_slcu_config* rec);
TEV_API tev_status tev_write_hw_dacu(u32 asic, u32 core, u32 dir, u32 entry, const vcu_dacu_config* rec);
TEV_API tev_status tev_write_hw_qacu(u32 asic, u32 core, u32 dir, u32 entry, const vcu_qacu_config* rec);
TEV_API tev_status tev_write_hw_dlcu(u32 asic, u32 core, u32 dir, u32 entry, const vcu_dlcu_config* rec);
TEV_API tev_status tev_write_hw_qlcu(u32 asic, u32 core, u32 dir, u32 entry, const vcu_qlcu_config* rec);
TEV_API tev_status tev_write_sacu_config(u32 asic, u32 core, u32 dir, const vcu_sacu_config* rec, u32 entry);
TEV_API tev_status tev_read_sacu_config(u32 asic, u32 core, u32 dir, vcu_sacu_config* rec, u32 entry);
TEV_API tev_status tev_write_slcu_config(u32 asic, u32 core, u32 dir, vcu_slcu_config rec, u32 entry);
TEV_API tev_status tev_read_slcu_config(u32 asic, u32 core, u32 dir, vcu_slcu_config* rec, u32 entry);
TEV_API tev_status tev_write_dacu_config(u32 asic, u32 core, u32 dir, vcu_dacu_config rec, u32 entry);
TEV_API tev_status tev_read_dacu_config(u32 asic, u32 core, u32 dir, vcu_dacu_config* rec, u32 entry);
TEV_API tev_status tev_write_qacu_config(u32 asic, u32 core, u32 dir, vcu_qacu_config rec, u32 entry);
TEV_API tev_status tev_read_qacu_config(u32 asic, u32 core, u32 dir, vcu_qacu_config* rec, u32 entry);
TEV_API tev_status tev_write_dlcu_config(u32 asic, u32 core, u32 dir, vcu_dlcu_config rec, u32 entry);
TEV_API tev_status tev_read_dlcu_config(u32 asic, u32 core, u32 dir, vcu_dlcu_config* rec, u32 entry);
TEV_API tev_status tev_write_qlcu_config(u32 asic, u32 core, u32 dir, vcu_qlcu_config rec, u32 entry);
TEV_API tev_status tev_read_qlcu_config(u32 asic, u32 core, u32 dir, vcu_qlcu_config* rec, u32 entry);
TEV_API tev_status tev_write_acu_data_in_mux_sel(u32 asic, u32 core, u32 dir, u32 value, u32 entry);
TEV_API tev_status tev_read_acu_data_in_mux_sel(u32 asic, u32 core, u32 dir, u32* out, u32 entry);
TEV_API tev_status tev_write_lcu_data_in_mux_sel(u32 asic, u32 core, u32 dir, u32 value, u32 entry);
TEV_API tev_status tev_read_lcu_data_in_mux_sel(u32 asic, u32 core, u32 dir, u32* out, u32 entry);
TEV_API tev_status tev_write_acu_lcu_output_mux_sel_config(u32 asic, u32 core, u32 dir, u32 entry,
                                                           vcu_result_mux sel);
TEV_API tev_status tev_read_acu_lcu_output_mux_sel_config(u32 asic, u32 core, u32 dir, u32 entry, u8 out[2]);
TEV_API tev_status tev_zemra_vcu_write_hw_remap(u32 asic, u32 core, u32 dir, u32 entry, const u8 sel[2]);
TEV_API tev_status tev_zemra_vcu_write_hw_cm(u32 asic, u32 core, u32 dir, u32 vcu_map, u16 inst, u32 entry,
                                             u32 field_index, u32 value);
TEV_API tev_status tev_vcu_config_compress_profile(u32 asic, u32 core, u32 write, u32 dir, u32 profile,
                                                   u32 slice, u32* value);

// VarnLink and ECR hashing, destination tables, adjustments, hash configuration
// of the packet processors (write != 0 writes).
TEV_API tev_status tev_fem_ec_hash_fields_enable(u32 asic, u32 core, u32 write, void* image);
TEV_API tev_status tev_fem_ecr_hash_fields_enable(u32 asic, u32 core, u32 write, u32 rec[2]);
TEV_API tev_status tev_fem_ec_hash_fields_pak_types_enable(u32 asic, u32 core, u32 write, void* image);
TEV_API tev_status tev_fem_ecr_hash_fields_pak_types_enable(u32 asic, u32 core, u32 entry, u32 write,
                                                            void* image);
TEV_API tev_status tev_fem_asic_igr_ec_hash_poly(u32 asic, u32 core, u32* value, u32 entry, u32 write);
TEV_API tev_status tev_fem_asic_igr_ecr_hash_config(u32 asic, u32 core, u32* value, u32 entry, u32 write);
TEV_API tev_status tev_fem_asic_igr_ec_uniq_id(u32 asic, u32 core, u32 id[2], u32 write);
TEV_API tev_status tev_fem_asic_igr_ecr_uniq_id(u32 asic, u32 core, u32 id[2], u32 write);
TEV_API tev_status tev_fem_asic_igr_ecr_si_range(u32 asic, u32 core, u32* start_offset, u32 write);
TEV_API tev_status tev_fem_asic_igr_di_ucast_base(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_fem_asic_igr_asic_id(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_fem_asic_igr_local_aggr_dibcam(u32 asic, u32 core, u32 entry, u32 di);
TEV_API tev_status tev_stub_igr_init(u32 asic);
TEV_API tev_status tev_fem_asic_igr_ec_local_table(u32 asic, u32 core, u32 entry, u32 unused, u32 core_sel_l,
                                                   u32 core_sel_h, u32 local_dest_l, u32 local_dest_h,
                                                   u32 hash_flag);
TEV_API tev_status tev_fem_asic_igr_dmi_tcam_entry(u32 asic, u32 core, u32 entry, dmi_tcam_key* key,
                                                   dmi_tcam_key* mask, u32 write);
TEV_API tev_status tev_fem_asic_igr_dmi_tcam_ad(u32 asic, u32 core, u32 entry, u16* value, u32 write);
TEV_API tev_status tev_fem_set_igr_rpf_idx_adjust(u32 asic, u32 core, const u32 adj[5]);
TEV_API tev_status tev_fem_set_igr_timestamp_adjust(u32 asic, u32 core, const u32 adj[6]);
TEV_API tev_status tev_fem_asic_ipp_hash_config(u32 asic, u32 core, u32 kind, u32* left, u32* right,
                                                u32 write);
TEV_API tev_status tev_fem_asic_epp_hash_config(u32 asic, u32 core, u32 kind, u32* left, u32* right,
                                                u32 write);

// Mapping-library names from the instance library ("" when it cannot tell),
// the entry points the last lookups found, the resource-configuration suffix.
TEV_API_DATA kel_mapping_lib_str_fn _kel_get_zemra_mapping_lib_str;
TEV_API_DATA kel_mapping_lib_str_fn _kel_get_zemra_of_mapping_lib_str;
TEV_API const char* tev_fem_get_mapping_lib_name(void);
TEV_API const char* tev_fem_get_of_mapping_lib_name(void);
TEV_API const char* tev_fem_get_resource_config_file_ext(void);

#ifdef __cplusplus
}
#endif

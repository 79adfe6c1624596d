// Exported operations of the packet processors' tables: default clients, client, port-VLAN
// and zone hashes, port-LE translation, QoS modes, MVIDs, and their records.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/lookup/records.h"

#ifdef __cplusplus
extern "C" {
#endif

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

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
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
#endif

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

#ifdef __cplusplus
}
#endif

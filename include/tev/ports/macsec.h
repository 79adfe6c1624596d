// Exported operations of the MACsec engine (libtev_<variant>).
#pragma once
#include <stddef.h>

#include "tev/import.h"

// ---- MACsec engine ----
// A direction is a flag: 1 ingress (receive), 0 egress (transmit). The engine
// has two TLA instances and the one addressed is the direction XOR 1
// (instance 0 ingress, instance 1 egress).
typedef u32 macsec_direction;

// Frame checks and replay window of one port.
typedef struct macsec_port_config {
  u32 replayWindow;
  u32 validateFramesStrict;
  u32 validateFramesCheck;
  u32 replayProtect;
  u32 descPortSakIdx;
  u32 descTciE;
  u32 descPresent;
  u32 macSecHdrIdx;
  u32 e1C0Bypass;
  u32 inE0C1Check;
  u32 inSlGt47Check;
  u32 inPn0Check;
  u32 inV1Check;
  u32 inSc1Scb1Check;
  u32 inSc1Es1Check;
} macsec_port_config;
// Engine enable and per-port enable bits: ORed in by an enable, ANDed in
// (as masks) by a disable.
typedef struct macsec_port_enable_bits {
  u8 mscEnable;
  u8 portEnable2Bits;   // ports 64 to 71
  u32 portEnable1Bits;  // ports 32 to 63
  u32 portEnable0Bits;  // ports 0 to 31
} macsec_port_enable_bits;
typedef struct macsec_port_capability {
  u32 word[17];
} macsec_port_capability;

TEV_API tev_status tev_get_macsec_max_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_macsec_max_ports(u32* count);
TEV_API u32 tev_macsec_get_msc_inst_id(u32 asic, u32 core, u32 ignored, macsec_direction direction);
TEV_API void tev_macsec_get_min_max_msc_tla_inst_id(u8* min, u8* max, macsec_direction direction);
TEV_API tev_status tev_macsec_get_port_capability(macsec_port_capability* cap, u32* supported);
TEV_API tev_status tev_macsec_is_fss_macsec_supported(u32* supported);
TEV_API tev_status tev_macsec_supervisor_mode(u32* mode);
TEV_API tev_status tev_macsec_get_dev_enable(u32 asic, u32 core, u32 a2, u32 a3);
TEV_API tev_status tev_macsec_platform_sup(u32 asic, u32 core, u32 a2, u32 a3);
TEV_API tev_status tev_macsec_config_port(u32 asic, u32 core, u32 port, macsec_port_config* cfg,
                                          macsec_direction direction);
TEV_API tev_status tev_macsec_Rwe_config_port(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_macsec_port_enable(u32 asic, u32 core, macsec_direction direction,
                                          const macsec_port_enable_bits* bits, u32 port);
TEV_API tev_status tev_macsec_port_disable(u32 asic, u32 core, const macsec_port_enable_bits* masks,
                                           u32 port);
TEV_API tev_status tev_macsec_set_epf_disable_icv_insertion(u32 asic, u32 core, u32 value);
// Queue-manager defaults: every engine instance; further arguments are not read.
TEV_API tev_status tev_qim_set_msc_enable(u32 asic);
TEV_API tev_status tev_qim_config_msc_port_ctl_config(u32 asic);
TEV_API tev_status tev_qim_config_msc_port_replay_table(u32 asic);
TEV_API tev_status tev_qim_config_msc_sak_replay_table(u32 asic);
TEV_API tev_status tev_qim_config_msc_egr_tci_an_table(u32 asic);
TEV_API tev_status tev_qim_config_msc_pkt_num_table(u32 asic);

// Key, salt and SCI of a secure association, filled by the caller. The key
// words are the caller's key material; the driver keeps no copy.
typedef struct macsec_key_info {
  u8 aes256Mode;
  u8 bypass;
  u8 inUse;
  u8 portSakIdx;
  u8 confOffset;
  u32 defaultSciHi;
  u32 defaultSciLo;
  u32 cipherKey[8];  // cipherKey0 to cipherKey7
  u32 block[4];      // block0 to block3: the first hash-subkey value
  u32 reserved[4];
  u32 ssciXorSaltHi;
  u32 saltMid;
  u32 saltLo;
} macsec_key_info;
typedef struct macsec_sa_next_pn {
  u64 sci;  // defaultSciHi in the high half
  u32 an;
  u32 nextPn;
} macsec_sa_next_pn;

TEV_API tev_status tev_macsec_add_key_info(u32 asic, u32 core, u32 port, u32 sa, macsec_direction direction,
                                           const macsec_key_info* key);
TEV_API tev_status tev_macsec_init_adj_resource(u32 asic, u32 core, u32 sa, macsec_direction direction);
TEV_API tev_status tev_macsec_adj_free_resource(u32 asic, u32 core, u32 ignored, u32 sa,
                                                macsec_direction direction);
TEV_API tev_status tev_macsec_clear_sak_stats(u32 asic, u32 core, u32 sa, u32 ignored,
                                              macsec_direction direction);
TEV_API tev_status tev_macsec_update_xpn(u32 asic, u32 core, macsec_direction direction, u32 ignored,
                                         u32 pn_lo, u32 pn_hi, u32 sa);
TEV_API tev_status tev_macsec_get_tx_sa_next_pn(u32 asic, u32 core, u32 sa, u32 ignored,
                                                macsec_sa_next_pn* out);
TEV_API tev_status tev_macsec_get_rx_sa_next_pn(u32 asic, u32 core, u32 sa, u32 ignored,
                                                macsec_sa_next_pn* out);
TEV_API tev_status tev_macsec_set_rx_sa_next_pn(u32 asic, u32 core, u32 ignored, u32 sa, u32 pn);
TEV_API tev_status tev_get_msc_interrupt_status(u32 asic, u32 core, u32* met, u32 instance);
// sas has room for 32 SA numbers.
TEV_API tev_status tev_get_msc_pn_threshold(u32 asic, u32 core, u32* met, u16* sas, u8* count, u32 instance);

// FIPS test block of one engine instance (instance = direction XOR 1).
typedef struct macsec_fips_ctl {
  u8 aes256Mode;
  u8 encryptEn;
  u8 hashUnit;
  u8 aesUnit;
} macsec_fips_ctl;
TEV_API tev_status tev_macsec_write_MscFipsCtl(u32 asic, u32 core, u32 instance, const macsec_fips_ctl* ctl);
TEV_API tev_status tev_macsec_write_MscFipsCipherKey(u32 asic, u32 core, u32 instance, const u32* key);
TEV_API tev_status tev_macsec_write_MscFipsCounterBlock(u32 asic, u32 core, u32 instance, const u32* block);
TEV_API tev_status tev_macsec_write_MscFipsCounter(u32 asic, u32 core, u32 instance, const u32* value);
TEV_API tev_status tev_macsec_write_MscFipsInputBlock(u32 asic, u32 core, u32 instance, const u32* data);
TEV_API tev_status tev_macsec_write_MscFipsInputBlockPad(u32 asic, u32 core, u32 instance, const u32* pad);
TEV_API tev_status tev_macsec_write_MscFipsHashSubkey(u32 asic, u32 core, u32 instance, const u32* h);
TEV_API tev_status tev_macsec_write_MscFipsHashResult(u32 asic, u32 core, u32 instance, const u32* result);
TEV_API tev_status tev_macsec_write_MscFipsExe(u32 asic, u32 core, u32 instance, const u32* go);
TEV_API tev_status tev_macsec_read_MscFipsHashResult(u32 asic, u32 core, u32 instance, u32* result);
TEV_API tev_status tev_macsec_read_MscFipsInputBlock(u32 asic, u32 core, u32 instance, u32* data);

// Ingress lookup entries: value/mask form and conversions. Value = Y and
// mask = X XOR Y; X = value XOR mask and Y = value (mode 1). Lengths are in
// bytes, at most 64; conversions work on whole 32-bit words.
typedef struct macsec_xy_state {
  u32 length;  // low 16 bits used
  u8 value[64];
  u8 mask[64];
  u8 mode;  // 1: the rule above; 0: X = mask AND NOT value, Y = mask AND value
} macsec_xy_state;
typedef struct macsec_rx_lookup_info {
  u32 port;
  u32 tci;  // written by a TCI-mode install
  u32 reserved0;
  u32 an;
  u32 reserved1[4];
  u32 sciHi;
  u32 sciLo;
  u32 reserved2[9];
  u8 matchSci;  // non-zero: match the SCI; zero: match TCI and AN
  u8 confOffset;
  u32 validateFramesStrict;  // written by an SCI-mode install
  u32 validateFramesCheck;
  u32 replayProtect;
  u32 replayWindow;
  u32 aes256Mode;
  u32 portFlags;  // bit 0 validate check, bit 1 replay protect, bit 3 validate strict
  u32 xpnMode;
} macsec_rx_lookup_info;
typedef struct macsec_tx_lookup_info {
  u8 portIdx;     // 127 written back when tciWrite is set
  u8 portSakIdx;  // 63 written back when tciWrite is set
  u32 nextPn;
  u32 nextPnHi;
  u8 replacePktTciAn;
  u8 tci;  // written by an install with tciWrite set
  u8 an;
  u8 tciWrite;
  u8 aes256Mode;
  u8 confOffset;
  u32 tciFlags;
  u32 xpnMode;
} macsec_tx_lookup_info;
// *x and *y: heap blocks the caller frees with __selva_free.
TEV_API tev_status macsec_convert_to_xy(macsec_xy_state* state, u32** x, u32** y);
TEV_API tev_status _tev_macsec_convert_to_XY(const u8* value, const u8* mask, u32 length, u8* x, u8* y);
TEV_API tev_status _tev_macsec_convert_from_XY(const u32* x, const u32* y, u32 length, u32* value, u32* mask);
TEV_API tev_status macsec_convert_from_xy(u32 length, const u32* x, const u32* y, u32* value, u32* mask);
TEV_API tev_status tev_macsec_init_cams(u32 asic, u32 core, u32 index);
TEV_API tev_status tev_macsec_add_rx_lookup_info(u32 asic, u32 core, u32 sa, u32 ignored, u32 lowest_pn,
                                                 macsec_rx_lookup_info* rec, u32 egress_sa);
TEV_API tev_status tev_macsec_add_tx_lookup_info(u32 asic, u32 core, u32 sa, macsec_tx_lookup_info* rec);
TEV_API tev_status tev_macsec_lookup_free_resource(u32 asic, u32 core, u32 ignored, u32 sa,
                                                   macsec_direction direction);
TEV_API tev_status tev_macsec_is_lookup_info_valid(u32 asic, u32 core, u32 ignored, u32 direction, u32 sa,
                                                   u32 an, u8* valid);

// Counters and configuration shows; printing only while tev_print_enabled is set.
typedef struct macsec_rx_sa_stats {
  u32 inPktsOk;
  u32 inPktsInvalid;
  u32 inPktsNotValid;
  u32 inPktsNotUsingSa;
  u32 inPktsUnusedSa;
  u32 inPktsDelayed;
  u64 inOctetsValidated;
  u64 inOctetsDecrypted;
} macsec_rx_sa_stats;
typedef struct macsec_tx_sa_stats {
  u32 outPktsProtected;
  u32 outPktsEncrypted;
  u64 outOctetsProtected;
  u64 outOctetsEncrypted;
} macsec_tx_sa_stats;
// Slots 0 and 5 are left as the caller set them.
typedef struct macsec_port_stats {
  u64 slot[10];
} macsec_port_stats;
TEV_API tev_status tev_macsec_clear_port_stats(u32 asic, u32 core, u32 port, macsec_direction direction);
TEV_API tev_status tev_macsec_get_rx_sa_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_rx_sa_stats* out);
TEV_API tev_status tev_macsec_get_rx_sc_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_rx_sa_stats* out);
TEV_API tev_status tev_macsec_get_tx_sa_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_tx_sa_stats* out);
TEV_API tev_status tev_macsec_get_tx_sc_stats(u32 asic, u32 core, u32 ignored, u32 sa,
                                              macsec_tx_sa_stats* out);
TEV_API tev_status tev_macsec_get_global_stats(u32 asic, u32 core, u32 port, macsec_port_stats* out);
TEV_API tev_status tev_macsec_ingress_cfg_show(u32 asic, u32 core, u32 port, u32 index);
TEV_API tev_status tev_macsec_egress_cfg_show(u32 asic, u32 core, u32 port, u32 index);

// Stacking-link (dkx) ports and channels.
typedef struct macsec_desc_ctl {
  u16 bypassEn;
  u16 size64;
} macsec_desc_ctl;
typedef struct macsec_desc_version {
  u32 portUsesV2Hi;   // ports 64 to 71
  u32 portUsesV2Mid;  // ports 32 to 63
  u32 portUsesV2Low;  // ports 0 to 31
} macsec_desc_version;
// Value (V) and mask (M) parts of a receive channel's lookup entry.
typedef struct macsec_dkx_rx_match {
  u32 port;
  u32 tci;
  u32 reserved;
  u32 an;
  u32 macSaHiMask;
  u32 macSaLoMask;
  u32 macDaHiMask;
  u32 macDaLoMask;
  u32 sciHi;
  u32 sciLo;
  u32 portMask;
  u32 tciMask;
  u32 anMask;
  u32 macSaHi;
  u32 macSaLo;
  u32 macDaHi;
  u32 macDaLo;
  u32 sciHiMask;
  u32 sciLoMask;
} macsec_dkx_rx_match;
TEV_API tev_status tev_macsec_dkx_port_enable(u32 asic, u32 core, u32 port, macsec_port_config* cfg,
                                              const macsec_desc_ctl* desc, const macsec_desc_version* ver,
                                              macsec_direction direction);
TEV_API tev_status tev_macsec_dkx_port_disable(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_macsec_dkx_program_tx_channel(u32 asic, u32 core, u32 port, u32 sa,
                                                     const macsec_key_info* key, macsec_direction direction);
TEV_API tev_status tev_macsec_dkx_program_rx_channel(u32 asic, u32 core, u32 ignored, u32 sa,
                                                     const macsec_key_info* key,
                                                     const macsec_dkx_rx_match* match,
                                                     macsec_direction direction);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(macsec_port_config) == 60 && offsetof(macsec_port_config, inSc1Es1Check) == 56);
static_assert(sizeof(macsec_port_enable_bits) == 12 &&
              offsetof(macsec_port_enable_bits, portEnable1Bits) == 4);
static_assert(sizeof(macsec_port_capability) == 68);
static_assert(sizeof(macsec_key_info) == 92 && offsetof(macsec_key_info, defaultSciHi) == 8 &&
              offsetof(macsec_key_info, block) == 48 && offsetof(macsec_key_info, ssciXorSaltHi) == 80);
static_assert(sizeof(macsec_sa_next_pn) == 16 && offsetof(macsec_sa_next_pn, an) == 8);
static_assert(sizeof(macsec_fips_ctl) == 4);
static_assert(sizeof(macsec_xy_state) == 136 && offsetof(macsec_xy_state, mode) == 132);
static_assert(sizeof(macsec_rx_lookup_info) == 108 && offsetof(macsec_rx_lookup_info, matchSci) == 76 &&
              offsetof(macsec_rx_lookup_info, validateFramesStrict) == 80);
static_assert(sizeof(macsec_tx_lookup_info) == 28 && offsetof(macsec_tx_lookup_info, nextPn) == 4 &&
              offsetof(macsec_tx_lookup_info, tciFlags) == 20);
static_assert(sizeof(macsec_rx_sa_stats) == 40 && offsetof(macsec_rx_sa_stats, inOctetsValidated) == 24);
static_assert(sizeof(macsec_tx_sa_stats) == 24 && offsetof(macsec_tx_sa_stats, outOctetsProtected) == 8);
static_assert(sizeof(macsec_port_stats) == 80);
static_assert(sizeof(macsec_desc_ctl) == 4 && sizeof(macsec_desc_version) == 12);
static_assert(sizeof(macsec_dkx_rx_match) == 76);
#endif

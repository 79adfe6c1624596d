// Exported operations of the security engine: its tables, the crypto module
// (FIPS tunnel, random numbers, SA tables) and its services (libtev_<variant>).
#pragma once
#include <stddef.h>

#include "tev/import.h"

// ---- Security engine tables ----

// Packet-format checks, 1 disabling one: element d * 24 + c * 4 + i for
// direction d (outbound, inbound), check c (l2 header, l3 header, l4 header,
// l4 payload, l3 offset, l4 offset) and instance i.
typedef struct sec_packet_format_check {
  u8 disable[48];
} sec_packet_format_check;
// Flex-field selects of the security engine's frame descriptor.
typedef struct sec_fd_flex_fields {
  u8 wanMacSecOffsetByteSelect;
  u8 wanMacSecOffsetWordSelect;
  u8 backTrackByteSectagByteSelect;
  u8 backTrackByteSectagWordSelect;
  u8 subPortByteSelect;
  u8 subPortWordSelect;
} sec_fd_flex_fields;

// Width in bits of counter n of the security statistics table (0 stored on failure).
TEV_API tev_status tev_SecStatisticsTable_getcount0_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount1_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount2_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount3_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount4_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount5_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount6_size(u32 asic, u8* bits);
TEV_API tev_status tev_SecStatisticsTable_getcount7_size(u32 asic, u8* bits);
// The EPF's ICV-insertion word ANDed with the RWE's adjustment bit.
TEV_API tev_status tev_macsec_get_epf_disable_icv_insertion(u32 asic, u32 core, u32* on);
TEV_API tev_status tev_macsec_set_msc_bypass_enable(void);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(sec_packet_format_check) == 48 && sizeof(sec_fd_flex_fields) == 6);
#endif

// ---- Crypto module: FIPS tunnel, random numbers, SA tables ----

// The FIPS engine of the security engine, driven by the host one register at
// a time. Word i of a caller's buffer is the register field numbered i; a
// non-zero write flag writes the buffer into the register, zero reads the
// register into it. The output registers are read-only: writing them is
// refused (0x40) and a zero image is written.
typedef struct sec_tunnel_control {
  u8 engine_id;
  u8 aes_mode_256;
  u8 auth_valid;
} sec_tunnel_control;
TEV_API tev_status tev_cm_asic_get_sec_tunnel_status(u32 asic, u32 core, u8* done);
TEV_API tev_status tev_write_sec_tunnel_control_slot_number(u32 asic, u32 core,
                                                            const sec_tunnel_control* ctl);
TEV_API tev_status tev_write_sec_tunnel_control_fips_mode(u32 asic, u32 core, const sec_tunnel_control* ctl);
TEV_API tev_status tev_cm_read_asic_sec_tunnel_control(u32 asic, u32 core, sec_tunnel_control* ctl);
TEV_API tev_status tev_cm_asic_sec_tunnel_key_in(u32 asic, u32 core, u32* key, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_data_in(u32 asic, u32 core, u32* data, u32 wide, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_data_out(u32 asic, u32 core, u32* data, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_auth_in_remainder(u32 asic, u32 core, u32* auth, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_auth_out(u32 asic, u32 core, u32* auth, u32 write);
TEV_API tev_status tev_cm_asic_sec_tunnel_enc_opcode(void);
TEV_API tev_status tev_cm_get_sec_stats_bob_addr(void);
TEV_API tev_status tev_cm_asic_get_secframes_count_inbound(void);
TEV_API tev_status tev_cm_asic_get_secframes_count_outbound(void);

// Random-number generator and DRBG working state. Entropy: [0] high 16 and [1]
// low 32 bits of the reseed counter, [2] to [9] the entropy from the most
// significant word down. DRBG state: [0] high 16 and [1] low 32 bits of the
// reseed counter, [2] to [5] K and [6] to [9] V, most significant word first.
// Reseed threshold: [0] low 32 bits, [1] high 16 bits.
typedef struct cm_rng_entropy_config {
  u32 word[10];
} cm_rng_entropy_config;
typedef struct cm_drbg_state {
  u32 word[10];
} cm_drbg_state;
typedef struct cm_rng_reseed_threshold {
  u32 word[2];
} cm_rng_reseed_threshold;
typedef struct cm_rng_fifo_data {
  u8 valid;
  u32 r0;
  u32 r1;
  u32 r2;
  u32 r3;
} cm_rng_fifo_data;
TEV_API tev_status tev_cm_asic_rng_entropy_config(u32 asic, u32 core, u32 ignored, cm_rng_entropy_config* rec,
                                                  u32 write);
TEV_API tev_status tev_zmra_drbg_init_k_and_v_config(u32 asic, u32 core, u32 ignored, cm_drbg_state* rec,
                                                     u32 write);
TEV_API tev_status tev_cm_asic_rng_reseed_threshold(u32 asic, u32 core, cm_rng_reseed_threshold* rec,
                                                    u32 write);
TEV_API tev_status tev_cm_asic_rng_fifo_get(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_cm_asic_rng_fifo_read(u32 asic, u32 core, cm_rng_fifo_data* rec);
TEV_API tev_status tev_get_fifo(void);

// One SA of the crypto module's SA table, as the caller writes and reads it;
// u32 members carry their field's value in their low bits.
typedef struct cm_sa_entry {
  u32 reserved;
  u32 checkVersionOrL4HeaderType;
  u32 nonCapwapDtlsSessionOrInsertIV;
  u32 replayCheckEnable;
  u32 replayWindowSize;
  u32 cryptoAlgorithm;
  u32 cryptoProtocol;
  u32 direction;
  u32 valid;
  u32 dtlsVersionOrPreSectagL4HeaderOffset;
  u32 dtlsTypeOrPreSecAuthLen;
  u64 dtlsSequenceNumberOrSalt0To47;
  u32 dtlsEpochOrSalt48To63;
  u64 encryptionKeyWord0;
  u64 encryptionKeyWord1;
  u64 encryptionKeyWord2;
  u64 encryptionKeyWord3;
  u32 authKeyWord0;
  u32 authKeyOpadOrHSquareWord0;
  u64 authKeyWord1;
  u64 authKeyWord2;
  u64 authKeyOpadOrHSquareWord1;
  u64 authKeyOpadOrHSquareWord2;
  u32 capwapDtlsHdrTemplateOrConfOffset;
  u32 initVectorSalt;
  u64 initVectorNonceExplicit;
  u32 extendedSequenceNumber;
  u32 seqnOverflow;
  u32 ipsecModeOrAN1;
  u32 ipsecProtocolOrAN0;
  u32 spi;
  u64 sci;
} cm_sa_entry;
// An SA's anti-replay window.
typedef struct cm_replay_window {
  u64 seqn;
  u32 mask0;
  u32 mask1;
  u32 mask2;
  u32 mask3;
  u32 mask4;
  u32 mask5;
  u32 mask6;
  u32 mask7;
} cm_replay_window;
// One SA of the VN crypto module's SA table (plain CAPWAP/DTLS fields), as
// the caller writes and reads it; the first word is not an SA field. Its
// members lie where cm_sa_entry has the dual-purpose fields they replace.
typedef struct sec_sa_entry {
  u32 reserved;
  u32 checkVersion;
  u32 nonCapwapDtlsSession;
  u32 replayCheckEnable;
  u32 replayWindowSize;
  u32 cryptoAlgorithm;
  u32 cryptoProtocol;
  u32 direction;
  u32 valid;
  u32 dtlsVersion;
  u32 dtlsType;
  u64 dtlsSequenceNumber;
  u32 dtlsEpoch;
  u64 encryptionKeyWord0;
  u64 encryptionKeyWord1;
  u64 encryptionKeyWord2;
  u64 encryptionKeyWord3;
  u32 authKeyWord0;
  u32 authKeyOpadOrHSquareWord0;
  u64 authKeyWord1;
  u64 authKeyWord2;
  u64 authKeyOpadOrHSquareWord1;
  u64 authKeyOpadOrHSquareWord2;
  u32 capwapDtlsHdrTemplate;
  u32 initVectorSalt;
  u64 initVectorNonceExplicit;
} sec_sa_entry;
// The record is the library's: a cm_sa_entry in VK and ORVEN, a sec_sa_entry
// in VN.
TEV_API tev_status tev_cm_asic_sec_sa_entry(u32 asic, u32 core, u32 sa, u32 write, void* rec);
TEV_API tev_status tev_cm_asic_anti_replay_table(u32 asic, u32 core, u32 entry, cm_replay_window* rec,
                                                 u32 write);
TEV_API tev_status tev_cm_asic_init_tables(u32 asic);
TEV_API tev_status tev_cm_asic_dtls_seq_num_threshold(u32 asic);
TEV_API u32 tev_cm_asic_sa_entry_get_word_index(u32 i);
TEV_API tev_status tev_cm_get_sec_stats_src_base_addr(u32 asic, u32 core, u32* addr);
TEV_API tev_status tev_cm_get_sa_offload_stats_info(u32 asic, u32 core, u32* a, u32* b, u32* entries, u32* c,
                                                    u32* d);
TEV_API tev_status _tev_get_sec_sa_entry_table_info_num_entries(u32 asic, u32* n);
TEV_API tev_status tev_get_sec_sa_entry_table_info_num_cores(u32 asic, u8* n);
TEV_API tev_status tev_get_sec_sa_entry_table_info_num_instances(u32 asic, u16* n);
TEV_API tev_status tev_cm_init_check(u32 asic, u32* n);
TEV_API tev_status tev_cm_asic_set_service_transition_table(void);
TEV_API tev_status tev_cm_asic_sa_entry_one_word(void);
TEV_API tev_status tev_cm_write_sec_ib_rmu_buf_threshold(void);

// ---- Security engine services ----

// One service of one SA as the caller describes it; the unused members keep
// the record's layout.
typedef struct sec_service_config {
  u32 sa;
  u32 gcm;
  u32 unused0[6];
  u32 direction;  // for WAN MACsec and fabric security also the TCAM side: non-zero egress
  u32 unused1;
  u32 crypto_protocol;
  u32 crypto_algorithm;
  u32 unused2;
  u32 ipsec_protocol;
  u32 unused3;
  u8 format_checks[49];  // the first 48 bytes: a sec_packet_format_check
  u32 sub_port;
  u32 port_sak_index;
  u32 sci_lo;
  u32 sci_hi;
  u32 sc_index;
  u32 sc_an_entry;
  u32 egress_tcam_entry;
  u8 l4_checksum_to_zero;
  u8 ethertype_swap_disabled;
  u16 inssec_ethertype;
  u32 service_id;
  u8 unused4;
  u8 capwap_flow;
} sec_service_config;
typedef struct sec_statistics_entry {
  u32 count0;
  u32 count1;
  u32 count2;
  u32 count3;
  u32 count4;
  u32 count5;
  u64 count6;
  u64 count7;
} sec_statistics_entry;
TEV_API tev_status tev_sec_ipsec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_sec_wanmacsec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_sec_dtlssec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_sec_fabricsec_set(u32 asic, u32 core, const sec_service_config* cfg);
TEV_API tev_status tev_asic_set_capwap_flow_bit(u32 asic, u32 core, u32 index, u32 value, u32 write);
TEV_API tev_status tev_sec_control_set(u32 asic, u32 core, u32 service);
TEV_API tev_status tev_sec_macsec_tag_check_control(u32 asic);
TEV_API tev_status tev_sec_invalidate_sa(u32 asic, u32 core, u32 sa);
TEV_API tev_status tev_sec_ingress_tcam_reset(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_sec_egress_tcam_reset(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_SecStatisticsTable_get(u32 asic, u32 core, u32 entry, sec_statistics_entry* out);
TEV_API tev_status tev_SecStatisticsTable_clear(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_SecBypassFrameCount_get(u32 asic, u32 core, u64* count);
TEV_API tev_status tev_SecFramesInCount_get(u32 asic, u32 core, u64* count);
TEV_API tev_status tev_SecFramesOutCount_get(u32 asic, u32 core, u64* count);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(sec_tunnel_control) == 3);
static_assert(sizeof(cm_rng_entropy_config) == 40 && sizeof(cm_drbg_state) == 40 &&
              sizeof(cm_rng_reseed_threshold) == 8);
static_assert(sizeof(cm_rng_fifo_data) == 20 && offsetof(cm_rng_fifo_data, r0) == 4);
static_assert(sizeof(cm_sa_entry) == 184 && offsetof(cm_sa_entry, dtlsSequenceNumberOrSalt0To47) == 48 &&
              offsetof(cm_sa_entry, encryptionKeyWord0) == 64 && offsetof(cm_sa_entry, authKeyWord1) == 104 &&
              offsetof(cm_sa_entry, initVectorNonceExplicit) == 144 && offsetof(cm_sa_entry, sci) == 176);
static_assert(
    sizeof(sec_sa_entry) == 152 && offsetof(sec_sa_entry, checkVersion) == 4 &&
    offsetof(sec_sa_entry, nonCapwapDtlsSession) == 8 && offsetof(sec_sa_entry, replayCheckEnable) == 12 &&
    offsetof(sec_sa_entry, replayWindowSize) == 16 && offsetof(sec_sa_entry, cryptoAlgorithm) == 20 &&
    offsetof(sec_sa_entry, cryptoProtocol) == 24 && offsetof(sec_sa_entry, direction) == 28 &&
    offsetof(sec_sa_entry, valid) == 32 && offsetof(sec_sa_entry, dtlsVersion) == 36 &&
    offsetof(sec_sa_entry, dtlsType) == 40 && offsetof(sec_sa_entry, dtlsSequenceNumber) == 48 &&
    offsetof(sec_sa_entry, dtlsEpoch) == 56 && offsetof(sec_sa_entry, encryptionKeyWord0) == 64 &&
    offsetof(sec_sa_entry, encryptionKeyWord1) == 72 && offsetof(sec_sa_entry, encryptionKeyWord2) == 80 &&
    offsetof(sec_sa_entry, encryptionKeyWord3) == 88 && offsetof(sec_sa_entry, authKeyWord0) == 96 &&
    offsetof(sec_sa_entry, authKeyOpadOrHSquareWord0) == 100 && offsetof(sec_sa_entry, authKeyWord1) == 104 &&
    offsetof(sec_sa_entry, authKeyWord2) == 112 && offsetof(sec_sa_entry, authKeyOpadOrHSquareWord1) == 120 &&
    offsetof(sec_sa_entry, authKeyOpadOrHSquareWord2) == 128 &&
    offsetof(sec_sa_entry, capwapDtlsHdrTemplate) == 136 && offsetof(sec_sa_entry, initVectorSalt) == 140 &&
    offsetof(sec_sa_entry, initVectorNonceExplicit) == 144);
static_assert(sizeof(cm_replay_window) == 40 && offsetof(cm_replay_window, mask7) == 36);
static_assert(sizeof(sec_service_config) == 152 && offsetof(sec_service_config, format_checks) == 60 &&
              offsetof(sec_service_config, sub_port) == 112 &&
              offsetof(sec_service_config, l4_checksum_to_zero) == 140 &&
              offsetof(sec_service_config, service_id) == 144 &&
              offsetof(sec_service_config, capwap_flow) == 149);
static_assert(sizeof(sec_statistics_entry) == 40 && offsetof(sec_statistics_entry, count6) == 24);
#endif

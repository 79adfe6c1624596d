// Exported operations of the hash and TCAM manager: TCAM and hash lookup blocks, the XBA
// and XBF engines, default associated data, TCAM block configuration, and their records.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/lookup/records.h"

#ifdef __cplusplus
extern "C" {
#endif

// A 72-bit associated-data value V in the TCAM form: high = V[71:40],
// low = V[39:8], ext holds V[7:0] in its bits 31..24 (bits 23..0 are ignored
// on writes and read back as 0).
typedef struct htm_ad_entry {
  // For a value V = 0x112233445566778899 (nine bytes), high is 0x11223344, low is 0x55667788 and
  // ext is 0x99000000, because only the top byte of ext carries V[7:0].
  u32 high;
  u32 low;
  u32 ext;
} htm_ad_entry;

// The same value in the engine form: ext holds V[7:0] as a plain number
// 0..255 (the whole word goes to the 8-bit field).
typedef struct htm_engine_ad {
  // The same V = 0x112233445566778899 gives high 0x11223344, low 0x55667788 and ext 0x99 here. So
  // the ext of one form is the ext of the other shifted by 24 bits, while high and low are equal
  // in both forms.
  u32 high;
  u32 low;
  u32 ext;
} htm_engine_ad;

// MAB of a TCAM block or of an XBA TQD (the TQD MABs carry no sripBm).
typedef struct htm_mab_config {
  // The four priority bytes fill offsets 0..3, from srip3 down to srip0, so indexBase lands on the
  // next word boundary at offset 4 with no padding in front of it.
  u8 srip3Priority;
  u8 srip2Priority;
  u8 srip1Priority;
  u8 srip0Priority;
  u32 indexBase;
  // sripBm sits at offset 8, and three bytes of tail padding round the record up to 12 bytes.
  u8 sripBm;
} htm_mab_config;

// 256-bit key of TSQ, TLQ and TAQ: the CAM memory's own image. Words 0..7 hold
// X of bits 255..224 down to 31..0, words 8..15 Y of the same bits.
typedef struct htm_wide_key {
  // Key bit b (0..255) lives in bit b%32 of w[7 - b/32] for X and of w[15 - b/32] for Y. For
  // example, bit 40 is bit 8 of w[6] (X) and bit 8 of w[14] (Y).
  u32 w[16];
} htm_wide_key;

// 88-bit key of TFQ: x[0] (24 bits) is the most significant part; x[3] and
// y[3] are left alone.
typedef struct htm_tfq_key {
  // With x[0] carrying the top 24 bits of the 88, x[1] and x[2] hold the remaining 64 bits; y
  // follows the same split. The unused x[3] and y[3] pad the record to 32 bytes.
  u32 x[4];
  u32 y[4];
} htm_tfq_key;

// 88-bit key of OFT.
typedef struct htm_oft_key {
  // X and Y each take three words, which makes the record 24 bytes with no padding.
  u32 x0, x1, x2;
  u32 y0, y1, y2;
} htm_oft_key;

// Four single-byte members with no padding make this 4 bytes. The TAQ, TSQ and TLQ block reads and
// writes below exchange it, while the TFQ block calls take no record at all.
typedef struct htm_block_config {
  u8 accIndexSet1;
  u8 accIndexSet0;
  u8 startSet1;
  u8 startSet0;
} htm_block_config;

// sripBM is followed by three bytes of padding so that indexBase sits at offset 4, for 8 bytes in
// all. The OFT MAB priority is not in this record and has its own read and write calls below.
typedef struct htm_oft_mab_config {
  u8 sripBM;
  u32 indexBase;
} htm_oft_mab_config;

// All five members are bytes, so the record is 5 bytes with no padding, and an array of these has
// a stride of 5.
typedef struct hsh_control_config {
  u8 alternateMatchVal;
  u8 staticVioSel;
  u8 staticEntrySel;
  u8 crcR;
  u8 crcL;
} hsh_control_config;

// Six bytes with no padding. Both the read and the write of this record take it through a
// non-const pointer.
typedef struct hsh_srip_config {
  u8 halChkKeyLowerHalf;
  u8 halChkKeyLowerWord;
  u8 halfWide;
  u8 mabSize;
  u8 mabBase;
  u8 adPriority;
} hsh_srip_config;

// Geometry of the TCAM and hash lookup tables, filled for the host. Members the
// fill leaves alone (untouched_*) keep what the host put there.
typedef struct htm_capability_list {
  // Members are numbered from 1 in the layout checks. These six presence bytes are members 1..6 at
  // offsets 0..5, and two bytes of padding follow before the first word.
  u8 tfq_present;
  u8 tsq_present;
  u8 untouched_3;
  u8 oft_present;
  u8 untouched_5;
  u8 hsh_present;
  // Word member n sits at offset 8 + (n - 7) * 4. For example, this one is member 7 at offset 8,
  // and tfq_key_bits is member 12 at offset 28.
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
  // Members 38..49 fill offsets 132..179, which places oft_instances (member 50) at 8 + 43 * 4 =
  // 180.
  u32 untouched_38_49[12];
  u32 oft_instances;
  u32 oft_entries;
  u32 oft_c16a;
  u32 oft_c16b;
  u32 oft_mab_count;
  u32 oft_c4;
  // Members 56..62 fill offsets 204..231, so hsh_instances (member 63) falls at 8 + 56 * 4 = 232.
  u32 untouched_56_62[7];
  u32 hsh_instances;
  u32 hsh_instances_again;
  // hsh_c covers members 65..73 and the following untouched block covers 74..104 (offsets
  // 276..399). Together they put fex_instances at 400.
  u32 hsh_c[9];
  u32 untouched_74_104[31];
  u32 fex_instances;
  u32 fex_entries;
  // fex_c covers members 107..125, so the five words after it are members 126..130. c0x10000
  // therefore ends the word region at offset 504.
  u32 fex_c[19];
  u32 ipp_pv_ovft_entries;
  u32 epp_pv_ovft_entries;
  u32 c512;
  u32 c0xE000;
  u32 c0x10000;
  // The byte region starts here at offset 504, so member n of 131..154 sits at 504 + (n - 131).
  // For example, flag138 is at 511 and flag154 is at 527.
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
  // As member 150, this byte is at offset 523.
  u8 first_silicon;
  u8 untouched_151_153[3];
  u8 flag154;
} htm_capability_list;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
// These layout checks compile only in C++ builds with 4-byte pointers; C builds and other pointer
// widths include this header without any layout check.
static_assert(sizeof(htm_ad_entry) == 12 && sizeof(htm_engine_ad) == 12);
static_assert(sizeof(htm_mab_config) == 12 && offsetof(htm_mab_config, indexBase) == 4 &&
              offsetof(htm_mab_config, sripBm) == 8);
static_assert(sizeof(htm_wide_key) == 64 && sizeof(htm_tfq_key) == 32 && sizeof(htm_oft_key) == 24);
static_assert(sizeof(htm_block_config) == 4 && sizeof(htm_oft_mab_config) == 8);
static_assert(sizeof(hsh_control_config) == 5 && sizeof(hsh_srip_config) == 6);
// Members 1..6 are bytes, 7..130 words from offset 8, 131..154 bytes from 504.
static_assert(offsetof(htm_capability_list, tfq_instances) == 8);
// Worked example: max_mab_count is member 37, so it sits at 8 + 30 * 4 = 128.
static_assert(offsetof(htm_capability_list, max_mab_count) == 8 + (37 - 7) * 4);
static_assert(offsetof(htm_capability_list, oft_instances) == 8 + (50 - 7) * 4);
static_assert(offsetof(htm_capability_list, hsh_instances) == 8 + (63 - 7) * 4);
static_assert(offsetof(htm_capability_list, fex_instances) == 8 + (105 - 7) * 4);
static_assert(offsetof(htm_capability_list, c0x10000) == 8 + (130 - 7) * 4);
// Member 131 is at offset 504, so member 134 follows three bytes later at 507.
static_assert(offsetof(htm_capability_list, flag134) == 504 + 3);
static_assert(offsetof(htm_capability_list, first_silicon) == 504 + 150 - 131);
// The 24 byte members 131..154 end exactly at 528, a multiple of 4, so the record has no tail
// padding.
static_assert(sizeof(htm_capability_list) == 528);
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
// TFQ and OFT keys use their own 88-bit records, not the 256-bit image.
TEV_API tev_status tev_write_tfq_cam(u32 asic, u32 core, u32 tla, u32 entry, const htm_tfq_key* key);
TEV_API tev_status tev_read_tfq_cam(u32 asic, u32 core, u32 tla, u32 entry, htm_tfq_key* out);
TEV_API tev_status tev_invalidate_tfq_cam(u32 asic, u32 core, u32 tla, u32 entry, u32 all);
TEV_API tev_status tev_write_oft_tcam(u32 asic, u32 core, u32 tla, u32 entry, const htm_oft_key* key);
TEV_API tev_status tev_read_oft_tcam(u32 asic, u32 core, u32 tla, u32 entry, htm_oft_key* out);
TEV_API tev_status tev_invalidate_oft_tcam(u32 asic, u32 core, u32 tla, u32 entry, u32 all);
// The TFQ associated data travels in the TCAM form, with V[7:0] in the top byte of ext.
TEV_API tev_status tev_write_tfq_associate_data(u32 asic, u32 core, u32 tla, u32 entry,
                                                const htm_ad_entry* ad);
TEV_API tev_status tev_read_tfq_associate_data(u32 asic, u32 core, u32 tla, u32 entry, htm_ad_entry* out);
// The OFT associated data is two plain words, not an htm_ad_entry.
TEV_API tev_status tev_write_oft_tcam_ad(u32 asic, u32 core, u32 tla, u32 entry, const u32 ad[2]);
TEV_API tev_status tev_read_oft_tcam_ad(u32 asic, u32 core, u32 tla, u32 entry, u32 out[2]);
// The TAQ associated data is addressed by a TQD number, where the TFQ and OFT calls take a TLA.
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
// left selects between the two sides of the table, and each entry is exchanged as three words.
TEV_API tev_status tev_write_entry_hsh_table_LR(u32 asic, u32 core, u32 tla, u32 entry, u32 left,
                                                const u32 in[3]);
TEV_API tev_status tev_read_entry_hsh_table_LR(u32 asic, u32 core, u32 tla, u32 entry, u32 left, u32 out[3]);
// The GMR is passed as two 2-word arrays, bit0 and bit1.
TEV_API tev_status tev_write_hsh_gmr(u32 asic, u32 core, u32 tla, u32 entry, const u32 bit0[2],
                                     const u32 bit1[2]);
TEV_API tev_status tev_read_hsh_gmr(u32 asic, u32 core, u32 tla, u32 entry, u32 bit0[2], u32 bit1[2]);
TEV_API tev_status tev_write_hsh_control_config(u32 asic, u32 core, u32 tla, const hsh_control_config* cfg);
TEV_API tev_status tev_read_hsh_control_config(u32 asic, u32 core, u32 tla, hsh_control_config* cfg);
// The index base is passed by pointer in both directions, so the write also takes a non-const u32.
TEV_API tev_status tev_write_hsh_mab_index_base(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_read_hsh_mab_index_base(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_write_hsh_srip_config(u32 asic, u32 core, u32 tla, u32 entry, hsh_srip_config* cfg);
TEV_API tev_status tev_read_hsh_srip_config(u32 asic, u32 core, u32 tla, u32 entry, hsh_srip_config* cfg);
// Rows of hash_unique_poly_table follow selectors 1, 2, 4 and 8 in that order, so selector 4 names
// row 2. Each row holds five pairs, of which first and second are the two words.
TEV_API tev_status tev_get_hash_unique_poly_table(u32 selector, u32 index, u32* first, u32* second);
// Polynomial pairs: four rows (selectors 1, 2, 4, 8) of five pairs.
TEV_API_DATA const u32 hash_unique_poly_table[4][5][2];

// ---- XBA and XBF lookup engines ----
TEV_API tev_status tev_htm_write_xba_tqd_mab(u32 asic, u32 core, u32 ase, u32 tqd, u32 entry,
                                             htm_mab_config* mab, u32 write);
// The XBA TQD associated data uses the engine form, so ext is a plain number from 0 to 255.
TEV_API tev_status tev_htm_write_xba_tqd_ad(u32 asic, u32 core, u32 tqd, u32 entry, const htm_engine_ad* ad);
TEV_API tev_status tev_htm_read_xba_tqd_ad(u32 asic, u32 core, u32 tqd, u32 entry, htm_engine_ad* out);
// This sets one SRIP priority byte per call, which is the per-SRIP counterpart of the
// srip0..srip3Priority members of htm_mab_config.
TEV_API tev_status tev_htm_write_xba_stqd_config(u32 asic, u32 core, u32 tqd, u32 srip, u8 priority);
// XBA default data is selected by port and instance; the enable byte travels with it, and the read
// returns enable through a pointer.
TEV_API tev_status tev_htm_write_xba_default_ad(u32 asic, u32 core, u32 port, u32 instance,
                                                const htm_engine_ad* ad, u8 enable);
TEV_API tev_status tev_htm_read_xba_default_ad(u32 asic, u32 core, u32 port, u32 instance, htm_engine_ad* out,
                                               u8* enable);
// XBF default data is selected by port and entry, not by instance.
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
// The write takes its value as a u32, while the read returns it as a u8.
TEV_API tev_status tev_htm_write_xbf_statssel(u32 asic, u32 core, u32 port, u32 entry, u32 value);
TEV_API tev_status tev_htm_read_xbf_statssel(u32 asic, u32 core, u32 port, u32 entry, u8* out);
// A selector image goes through a single pointer together with a write flag, and detach needs only
// the entry.
TEV_API tev_status tev_htm_rw_xba_ase_selector(u32 asic, u32 core, u32 entry, u32* image, u32 write);
TEV_API tev_status tev_htm_xba_ase_selector_detach(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_htm_rw_xbf_fse_selector(u32 asic, u32 core, u32 entry, u32* image, u32 write);
TEV_API tev_status tev_htm_xbf_fse_selector_detach(u32 asic, u32 core, u32 entry);

// ---- Default associated data and lookup capabilities ----
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_one[24];
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_four[10];
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_eight[9];
TEV_API_DATA const ad_layout_slot tev_ad_taqtfq_sixteen[4];
// The default associated data is two words, and enable comes through a pointer.
TEV_API tev_status tev_default_ad_config(u32 asic, u32 core, u32 entry, u32 port, const u32 ad[2],
                                         const u32* enable);
// This call is per ASIC and takes no core.
TEV_API tev_status tev_htm_taq_default_ad_init(u32 asic);
// Members marked untouched keep whatever the caller stored, so a caller that compares whole
// records must set them first.
TEV_API tev_status tev_get_htm_cap_attr_feat_list(htm_capability_list* cap);
TEV_API tev_status _tev_get_htm_zemra_attr_feat_list(htm_capability_list* cap);

// ---- TCAM block configuration ----
TEV_API tev_status tev_write_tsq_gmr(u32 asic, u32 core, u32 tla, u32 entry, u32 size, const u32* image);
TEV_API tev_status tev_write_tfq_gmr(u32 asic, u32 core, u32 tla, u32 entry, u32 size, const u32* image);
TEV_API tev_status tev_write_taq_gmr(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_tlq_gmr(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_oft_gmr(u32 asic, u32 core, u32 tla, u32 entry, const u32 value[2]);
// TAQ, TSQ and TLQ share htm_block_config. TFQ's block calls further down take no parameters.
TEV_API tev_status tev_write_taq_block(u32 asic, u32 core, u32 tla, u32 entry, const htm_block_config* blk);
TEV_API tev_status tev_write_tsq_block(u32 asic, u32 core, u32 tla, u32 entry, const htm_block_config* blk);
TEV_API tev_status tev_write_tlq_block(u32 asic, u32 core, u32 tla, u32 entry, const htm_block_config* blk);
TEV_API tev_status tev_read_taq_block(u32 asic, u32 core, u32 tla, u32 entry, htm_block_config* blk);
TEV_API tev_status tev_read_tsq_block(u32 asic, u32 core, u32 tla, u32 entry, htm_block_config* blk);
TEV_API tev_status tev_read_tlq_block(u32 asic, u32 core, u32 tla, u32 entry, htm_block_config* blk);
// This reads the start value of a single set, numbered by set, into value.
TEV_API tev_status tev_read_tsq_block_startSet(u32 asic, u32 core, u32 tla, u32 entry, u32 set, u32* value);
// Skip images are untyped, so the caller must supply the layout each block kind expects.
TEV_API tev_status tev_write_taq_skip(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_tsq_skip(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_write_tlq_skip(u32 asic, u32 core, u32 tla, u32 entry, const void* image);
TEV_API tev_status tev_read_taq_skip(u32 asic, u32 core, u32 tla, u32 entry, void* image);
TEV_API tev_status tev_read_tsq_skip(u32 asic, u32 core, u32 tla, u32 entry, void* image);
TEV_API tev_status tev_read_tlq_skip(u32 asic, u32 core, u32 tla, u32 entry, void* image);
// TAQ, TSQ and TLQ MABs share htm_mab_config. For TSQ and TLQ, sripBm also has its own word-sized
// read and write calls below.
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
// TFQ has a second MAB pair with the same record.
TEV_API tev_status tev_write_tfq_mab_f1(u32 asic, u32 core, u32 tla, u32 entry, const htm_mab_config* mab);
TEV_API tev_status tev_read_tfq_mab_f1(u32 asic, u32 core, u32 tla, u32 entry, htm_mab_config* mab);
TEV_API tev_status tev_write_oft_mab_cfg(u32 asic, u32 core, u32 tla, u32 entry,
                                         const htm_oft_mab_config* cfg);
TEV_API tev_status tev_read_oft_mab_cfg(u32 asic, u32 core, u32 tla, u32 entry, htm_oft_mab_config* cfg);
TEV_API tev_status tev_write_oft_mab_priority(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
TEV_API tev_status tev_read_oft_mab_priority(u32 asic, u32 core, u32 tla, u32 entry, u32* value);
// This call is addressed by block, not by entry.
TEV_API tev_status tev_write_tlq_region_cfgBlockMask(u32 asic, u32 core, u32 tla, u32 block, const u32* mask);
// This call is addressed by port and instance, and the configuration comes as a byte pointer.
TEV_API tev_status tev_write_taq_control_accByteSel(u32 asic, u32 core, u32 tla, u32 port, u32 instance,
                                                    const u8* cfg);
// This query takes a CAM register id and no core.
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
// Unlike TAQ, TSQ and TLQ above, TFQ has block and skip entries here only as the parameterless
// ones.
TEV_API tev_status tev_write_tfq_block(void);
TEV_API tev_status tev_read_tfq_block(void);
TEV_API tev_status tev_write_tfq_skip(void);
TEV_API tev_status tev_read_tfq_skip(void);
// The TLQ index base is also the indexBase member of the htm_mab_config that tev_write_tlq_mab and
// tev_read_tlq_mab take.
TEV_API tev_status tev_write_tlq_mab_indexBase(void);
TEV_API tev_status tev_read_tlq_mab_indexBase(void);

#ifdef __cplusplus
}
#endif

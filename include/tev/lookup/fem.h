// Exported operations of the forwarding-engine manager: engine selectors, FPS key selection,
// stacking, debug and capture, compute units, hashing, mapping-library names.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/lookup/records.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Forwarding-engine manager ----
// Records shared with the host. The capability record's words are named by
// their index: the host gives them their meaning.
typedef struct fem_cap_attr {
  // The record mirrors 76 consecutive 32-bit words so that word indices line up with the host's:
  // w0[k] is word k for k from 0 to 24. The asserts below pin each later field to its word, for
  // example w26 at byte 26 * 4 = 104.
  u32 w0[25];  // words 0-24
  // One byte plus three filler bytes keep word 25 at byte 100 and push w26 to the next word
  // boundary; w25_rest only fills out the word.
  u8 w25_low;  // word 25: only its lowest byte is written
  u8 w25_rest[3];
  u32 w26;      // entries of the FPS key-selection TCAM
  // 27 + 35 = 62, so this array ends exactly where the assert places w62_low, at byte 248.
  u32 w27[35];  // words 27-61
  // Word 62 is split into two u16 halves at bytes 248 and 250, so a write to w62_low leaves
  // w62_high as it was.
  u16 w62_low;  // word 62: only its low half is written
  u16 w62_high;
  // Five words, 63 to 67, bring the offset to 68 * 4 = 272, where the first AD pointer must start.
  u32 w63[5];  // words 63-67
  // Words 68-71: the host's buffers for the four AD layouts.
  ad_layout_slot* ad_one;
  // Each AD pointer counts as one word only when pointers are 4 bytes. The layout asserts below
  // are compiled only in that case, so on a 64-bit build the record grows and fields after word 67
  // no longer sit at their word index.
  ad_layout_slot* ad_four;
  ad_layout_slot* ad_eight;
  // The record holds only the pointers; the buffers they name stay with the host, which fills
  // these four fields before handing the record over.
  ad_layout_slot* ad_sixteen;
  // Same shape as word 25: one written byte and three filler bytes, asserted to begin at 72 * 4 =
  // 288.
  u8 w72_low;  // word 72: only its lowest byte is written
  u8 w72_rest[3];
  // Words 73 to 75 close the record, giving the asserted total of 76 words, or 304 bytes.
  u32 w73;  // family version of ASIC 0, first members as 962
  u32 w74;  // family version of ASIC 0, first members as 849
  // As the last field, w75 has no tail padding after it; the sizeof assert checks exactly that.
  u32 w75;  // the same again
} fem_cap_attr;

// On the asserted build this is 8 bytes: the 4-byte count, the one-byte present flag, then three
// bytes of tail padding.
typedef struct fss_cap_attr {
  u32 count;
  u8 present;
} fss_cap_attr;

// The forwarding rewrite engine's timestamp: state 0 running, 1 stopped.
typedef struct tsm_frw_timestamp {
  u8 state;
  // state is one byte, yet timestamp starts at byte 4, so three padding bytes lie between them;
  // the asserts pin both that offset and the 8-byte size.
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
  // Layout: value at 0, pMask at 4, the two u8 selectors at 8 and 9, two padding bytes, then
  // dataInMuxSel at byte 12, for 16 bytes in all.
  u32 dataInMuxSel;
} vcu_sacu_config;
// Same as the record above without value, so dataInMuxSel moves to byte 8 and the size drops to
// 12.
typedef struct vcu_slcu_config {
  u32 pMask;
  u8 compProfSel;
  u8 outputSel;
  u32 dataInMuxSel;
} vcu_slcu_config;
typedef struct vcu_dacu_config {
  // The two lanes' value and pMask words fill bytes 0 to 15. The three selectors follow at 16 to
  // 18, and one padding byte puts numLanes at 20.
  u32 value[2];
  u32 pMask[2];
  u8 compProfSel;
  u8 acuModeSel;
  u8 outputSel;
  // numLanes tells the tev_write_hw_ writers how many of the array lanes to use. For example, 1
  // means only value[0] and pMask[0] count.
  s32 numLanes;
} vcu_dacu_config;
typedef struct vcu_qacu_config {
  // Four lanes take 32 bytes of arrays, so the selectors start at 32 and numLanes at 36.
  u32 value[4];
  u32 pMask[4];
  u8 compProfSel;
  u8 acuModeSel;
  u8 outputSel;
  s32 numLanes;
} vcu_qacu_config;
typedef struct vcu_dlcu_config {
  // This record has masks only, no value array: pMask takes bytes 0 to 7, lcuModeSel stands where
  // acuModeSel stands in the value records, and numLanes lands at 12.
  u32 pMask[2];
  u8 compProfSel;
  u8 lcuModeSel;
  u8 outputSel;
  s32 numLanes;
} vcu_dlcu_config;
typedef struct vcu_qlcu_config {
  // Four masks fill 16 bytes, which gives this record the same selector and numLanes offsets (16
  // and 20) as the two-lane value record.
  u32 pMask[4];
  u8 compProfSel;
  u8 lcuModeSel;
  u8 outputSel;
  s32 numLanes;
} vcu_qlcu_config;
// The record is two bytes with no padding. tev_write_acu_lcu_output_mux_sel_config takes it by
// value, while the read side fills a plain u8[2] instead of this type.
typedef struct vcu_result_mux {
  u8 compUnitSel;
  u8 outputSel;
} vcu_result_mux;

// DMI TCAM key or mask: word bits 0-5 learning, 6-11 ingress TCAM AD, 12-17
// forwarding, 18-23 port LE, 24-29 TVLAN LE; half bits 0-5 L3 interface LE,
// 6-11 client LE.
typedef struct dmi_tcam_key {
  // Each field is 6 bits wide and field k starts at bit 6 * k. For example, forwarding is (word >>
  // 12) & 0x3F, and TVLAN LE uses bits 24 to 29, leaving bits 30 and 31 unused. The same type
  // serves as both key and mask in tev_fem_asic_igr_dmi_tcam_entry.
  u32 word;
  // half uses bits 0 to 11. Two padding bytes follow it, which is why the struct is 8 bytes.
  u16 half;
} dmi_tcam_key;

// Entry points of the instance library that name the mapping libraries.
typedef const char* (*kel_mapping_lib_str_fn)(u16 family_version);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
// These checks run only in C++ translation units with 4-byte pointers, so C builds and 64-bit
// builds get no layout check at all.
static_assert(offsetof(fem_cap_attr, w25_low) == 25 * 4 && offsetof(fem_cap_attr, w26) == 26 * 4);
static_assert(offsetof(fem_cap_attr, w62_low) == 62 * 4 && offsetof(fem_cap_attr, w63) == 63 * 4);
// ad_one at 272 and w72_low at 288 together prove that the four pointers take exactly one word
// each, spanning words 68 to 71.
static_assert(offsetof(fem_cap_attr, ad_one) == 68 * 4 && offsetof(fem_cap_attr, w72_low) == 72 * 4);
static_assert(offsetof(fem_cap_attr, w75) == 75 * 4 && sizeof(fem_cap_attr) == 76 * 4);
static_assert(sizeof(fss_cap_attr) == 8 && sizeof(tsm_frw_timestamp) == 8 &&
              offsetof(tsm_frw_timestamp, timestamp) == 4);
static_assert(sizeof(vcu_sacu_config) == 16 && offsetof(vcu_sacu_config, dataInMuxSel) == 12);
static_assert(sizeof(vcu_slcu_config) == 12 && offsetof(vcu_slcu_config, dataInMuxSel) == 8);
// The multi-lane checks fix where the selectors begin after the lane arrays, and that numLanes
// lands after a single padding byte.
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
// The lookup-info write and the two skip calls share the argument order (fps, result, engine,
// port); the skip calls differ only in whether the engine is an ASE or an FSE.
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
// tla is a u8 in this call and the two after it, while the TCAM calls take u32, so a value above
// 255 is reduced modulo 256 on the way in.
TEV_API tev_status tev_rw_fps_ksmapping_gmrid(u32 asic, u32 core, u8 tla, u32 entry, u32 write, u8* gmr);
TEV_API tev_status tev_fem_write_fps_lookup_skip_table(u32 asic, u32 core, u8 tla, u32 entry, u32 word);
TEV_API tev_status tev_fem_asic_fps_disable_fps(u32 asic, u32 core, u8 tla);
// The return value is a tev_status, so each count comes back through out; the mapping-table count
// alone takes no asic argument.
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
// The enable path writes back the values held in the four globals above, so those values have to
// be saved from the hardware before either L2 or L3 is enabled.
TEV_API tev_status tev_fem_learning_control_l2(u32 asic, u32 core, u32 enable);
TEV_API tev_status tev_fem_learning_control_l3(u32 asic, u32 core, u32 enable);
// nbytes gives the size of out, the buffer that receives the BCAM entry read.
TEV_API tev_status tev_fem_fps_read_learning_cache_bcam(u32 asic, u32 core, u32 entry, u8* out, u32 nbytes);
// Sizes and capabilities.
TEV_API u32 tev_fem_get_fps_ad_size(void);
TEV_API tev_status tev_get_mini_rewriter_max_fields(u32* out);
TEV_API tev_status tev_get_max_size_of_rewrite_source(u32 asic, u32* out);
TEV_API tev_status tev_get_num_of_data_index_modes(u32 asic, u32* out);
// These predicates return u32 flags, not a tev_status; the caller tests for nonzero.
TEV_API u32 tev_fem_is_ingress_fps(u32 fps);
TEV_API u32 tev_fem_is_bidir_ase(u32 ase);
TEV_API u32 tev_fem_is_tmq_ase(void);
// Both calls fill the same record type, and its AD pointers must already name the host's buffers
// when the call is made.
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
// The write_*_config calls put entry last, unlike the tev_write_hw_ writers. Every write here
// except the SACU one takes its record by value, and every read fills a record through a pointer.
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
// out receives the two mux bytes that the matching write takes as a vcu_result_mux.
TEV_API tev_status tev_read_acu_lcu_output_mux_sel_config(u32 asic, u32 core, u32 dir, u32 entry, u8 out[2]);
TEV_API tev_status tev_zemra_vcu_write_hw_remap(u32 asic, u32 core, u32 dir, u32 entry, const u8 sel[2]);
TEV_API tev_status tev_zemra_vcu_write_hw_cm(u32 asic, u32 core, u32 dir, u32 vcu_map, u16 inst, u32 entry,
                                             u32 field_index, u32 value);
// Here write comes before dir, unlike the compute-unit calls above, so the two flags are easy to
// swap by mistake.
TEV_API tev_status tev_vcu_config_compress_profile(u32 asic, u32 core, u32 write, u32 dir, u32 profile,
                                                   u32 slice, u32* value);

// VarnLink and ECR hashing, destination tables, adjustments, hash configuration
// of the packet processors (write != 0 writes).
TEV_API tev_status tev_fem_ec_hash_fields_enable(u32 asic, u32 core, u32 write, void* image);
// The ECR enable takes a fixed two-word record, whereas the EC enable passes an opaque image.
TEV_API tev_status tev_fem_ecr_hash_fields_enable(u32 asic, u32 core, u32 write, u32 rec[2]);
TEV_API tev_status tev_fem_ec_hash_fields_pak_types_enable(u32 asic, u32 core, u32 write, void* image);
TEV_API tev_status tev_fem_ecr_hash_fields_pak_types_enable(u32 asic, u32 core, u32 entry, u32 write,
                                                            void* image);
// value is passed by pointer before entry and write; with write set, value is the input, so it
// must point at valid data in both directions.
TEV_API tev_status tev_fem_asic_igr_ec_hash_poly(u32 asic, u32 core, u32* value, u32 entry, u32 write);
TEV_API tev_status tev_fem_asic_igr_ecr_hash_config(u32 asic, u32 core, u32* value, u32 entry, u32 write);
// An array parameter such as id[2] decays to a pointer, so the size is documentation only: the
// compiler does not check that two words are passed.
TEV_API tev_status tev_fem_asic_igr_ec_uniq_id(u32 asic, u32 core, u32 id[2], u32 write);
TEV_API tev_status tev_fem_asic_igr_ecr_uniq_id(u32 asic, u32 core, u32 id[2], u32 write);
TEV_API tev_status tev_fem_asic_igr_ecr_si_range(u32 asic, u32 core, u32* start_offset, u32 write);
TEV_API tev_status tev_fem_asic_igr_di_ucast_base(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_fem_asic_igr_asic_id(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_fem_asic_igr_local_aggr_dibcam(u32 asic, u32 core, u32 entry, u32 di);
TEV_API tev_status tev_stub_igr_init(u32 asic);
// Each core selection and local destination arrives as separate low and high arguments, in the
// order shown.
TEV_API tev_status tev_fem_asic_igr_ec_local_table(u32 asic, u32 core, u32 entry, u32 unused, u32 core_sel_l,
                                                   u32 core_sel_h, u32 local_dest_l, u32 local_dest_h,
                                                   u32 hash_flag);
TEV_API tev_status tev_fem_asic_igr_dmi_tcam_entry(u32 asic, u32 core, u32 entry, dmi_tcam_key* key,
                                                   dmi_tcam_key* mask, u32 write);
TEV_API tev_status tev_fem_asic_igr_dmi_tcam_ad(u32 asic, u32 core, u32 entry, u16* value, u32 write);
// Like id[2] above, adj[5] and adj[6] are plain pointers to the compiler, so the caller must
// supply at least that many words.
TEV_API tev_status tev_fem_set_igr_rpf_idx_adjust(u32 asic, u32 core, const u32 adj[5]);
TEV_API tev_status tev_fem_set_igr_timestamp_adjust(u32 asic, u32 core, const u32 adj[6]);
// left and right are separate pointers for the two halves of the hash configuration, shared by the
// ingress and egress variants.
TEV_API tev_status tev_fem_asic_ipp_hash_config(u32 asic, u32 core, u32 kind, u32* left, u32* right,
                                                u32 write);
TEV_API tev_status tev_fem_asic_epp_hash_config(u32 asic, u32 core, u32 kind, u32* left, u32* right,
                                                u32 write);

// Mapping-library names from the instance library ("" when it cannot tell),
// the entry points the last lookups found, the resource-configuration suffix.
TEV_API_DATA kel_mapping_lib_str_fn _kel_get_zemra_mapping_lib_str;
TEV_API_DATA kel_mapping_lib_str_fn _kel_get_zemra_of_mapping_lib_str;
// The name comes from the instance library's entry point, which takes a u16 family version.
TEV_API const char* tev_fem_get_mapping_lib_name(void);
TEV_API const char* tev_fem_get_of_mapping_lib_name(void);
TEV_API const char* tev_fem_get_resource_config_file_ext(void);

#ifdef __cplusplus
}
#endif

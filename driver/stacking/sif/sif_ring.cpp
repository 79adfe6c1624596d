// Stack interface ring: memory preparation, the ring-wide control register and
// its extended control, error thresholds and stack FEC defaults, spare and
// mode configuration, the fixed ring delays, the RAC count and the register
// dumps; the ring information, the node's unique id, the local node bitmap and
// the link timer.
//
// Every access is at core 0, TLA 0, instance 0, entry 0; the core and instance
// arguments are accepted and not used.
#include <stdint.h>

#include <algorithm>
#include <iterator>

#include "selva.h"
#include "sif_access.h"

namespace {

using tev::on_fail;
using tev::sif::table_field;

#define SIF_RING_MSGS(X)                                                                               \
  X(MSG_BITMAP_READ_FAILED, "Failed REG_READ_SifLocalNodeBitmap [%d][%d] eCode=%d")                    \
  X(MSG_BITMAP_WRITE_FAILED, "Failed REG_WRITE_SifLocalNodeBitmap [%d][%d] value=0x%x wr=%d eCode=%d") \
  X(MSG_LINK_TIMER, "SifLinkTimerSet_timerValue [%d][%d]=%x, wr=%d eCode=%d")                          \
  X(MSG_LINK_TIMER_FAILED, "Failed REG_WRITE_SifLinkTimer[%d][%d]=%x, wr=%d")
VTLOG_MESSAGES(sif_ring_msgs, SIF_RING_MSGS)

// The SIF memories prepared before use, in the order they are cleared; the
// last three have two instances.
constexpr u16 kSingleMemories[] = {reg::SifHashTableA,          reg::SifIngressFifo,
                                   reg::SifMessageQueueFifo,    reg::SifMessageSegmentLinkBuffer,
                                   reg::SifOobmTxTimeStampFifo, reg::SifRacCaptureDataRingWord};
constexpr u16 kDoubleMemories[] = {reg::SifRacInfoBuffer, reg::SifRacInfoLinkedListBuffer,
                                   reg::SifSegmentLinkedListBuffer};
constexpr tev::at kEveryInstance{.inst = tev::kAllInst, .entry = tev::kAllEntries};

// Error threshold of the CRC, invalid ring word and PCS code word errors.
constexpr u32 kErrorThreshold = 0x301;
// Stack FEC defaults: both bypass bits, then the options.
constexpr u32 kFecBypass = 3;
constexpr u32 kFecOpts = 0x8080;

// The registers of the level-1 dump.
constexpr u16 kLevel1Registers[] = {reg::SifControl, reg::SifInfo, reg::SifRacControl, reg::SifRacStatus,
                                    REG_ID_END};

// Highest number of RACs enabled, one byte for the whole process.
u8 g_max_racs_enabled = 0;
const bool g_max_racs_reset = tev::register_reset([](void*) { g_max_racs_enabled = 0; });

const table_field kControl[] = {
    {fld::SifControl_SifSifPbcCrcCheckDisable},
    {fld::SifControl_allowTokenInsertion},
    {fld::SifControl_aqmBcnDestEn},
    {fld::SifControl_boxType},
    {fld::SifControl_fastLinkChange},
    {fld::SifControl_forceBallot},
    {fld::SifControl_ignoreLinkStateChange},
    {fld::SifControl_initSegmentBufferLinkedList},
    {fld::SifControl_missingTokenForceReInit},
    {fld::SifControl_neighborChangeFastLinkChange},
    {fld::SifControl_physicalEastRac0},
    {fld::SifControl_physicalEastRac1},
    {fld::SifControl_pmaMasterClockSel},
    {fld::SifControl_selSliToSerdes},
    {fld::SifControl_serdesSpeedEast},
    {fld::SifControl_serdesSpeedWest},
    {fld::SifControl_snapSifRacControl},
    {fld::SifControl_sqsBcnEn},
    {fld::SifControl_swHeaderVersion},
    {fld::SifControl_timeSyncEn},
    {fld::SifControl_useWrapControlRac0},
    {fld::SifControl_useWrapControlRac1},
    {fld::SifControl_useWrapDataInRac0},
    {fld::SifControl_useWrapDataInRac1},
};
const table_field kTimingControl[] = {{fld::SifTimingControl_boardDelayEast},
                                      {fld::SifTimingControl_cableDelayEast}};
// Every field of SifInfo is read only: a write is refused by the access layer
// and the image goes back unchanged.
const table_field kInfo[] = {
    {fld::SifInfo_available},
    {fld::SifInfo_headerVersion},
    {fld::SifInfo_nodeAllLinksAvailable},
    {fld::SifInfo_nodeId},
    {fld::SifInfo_numNodes},
    {fld::SifInfo_serdesSpeed},
    {fld::SifInfo_sifAllLinksAvailable},
    {fld::SifInfo_sifSupStall},
    {fld::SifInfo_wrappedAtRac0},
    {fld::SifInfo_wrappedAtRac1},
};

tev_status control(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::control_fields, asic, 0, f.index, value, write);
}
tev_status info(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::info_fields, asic, 0, f.index, value, write);
}

// The unique id's two halves as the caller numbers them: word 0 holds bits 0
// to 31, word 1 bits 32 to 47 (in its low 16 bits).
constexpr u32 kUniqIdHighBits = 16;

}  // namespace

namespace tev::sif {
const field_table control_fields{kControl};
const field_table timing_control_fields{kTimingControl};
const field_table info_fields{kInfo};
}  // namespace tev::sif

extern "C" {

tev_status tev_sif_init(u32 asic) {
  return tev::zero_fill(asic, kSingleMemories, on_fail::or_all) |
         tev::zero_fill(asic, kDoubleMemories, on_fail::or_all, kEveryInstance);
}

tev_status tev_sif_refresh_credits(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::sif::register_access(asic, reg::SifRefreshCredits, 0, value, write);
}

#define SIF_CONTROL_ACCESSOR(name, field)                        \
  tev_status name(u32 asic, u32, u32, u32* value, u32 write) {   \
    return control(asic, fld::SifControl_##field, value, write); \
  }
SIF_CONTROL_ACCESSOR(tev_sif_control_pbc_crc_check_disable, SifSifPbcCrcCheckDisable)
SIF_CONTROL_ACCESSOR(tev_sif_control_allow_token_insertion, allowTokenInsertion)
SIF_CONTROL_ACCESSOR(tev_sif_control_aqm_bcn_dest_enable, aqmBcnDestEn)
SIF_CONTROL_ACCESSOR(tev_sif_control_box_type, boxType)
SIF_CONTROL_ACCESSOR(tev_sif_control_fast_link_change, fastLinkChange)
SIF_CONTROL_ACCESSOR(tev_sif_control_force_ballot, forceBallot)
SIF_CONTROL_ACCESSOR(tev_sif_control_ignore_link_state_change, ignoreLinkStateChange)
SIF_CONTROL_ACCESSOR(tev_sif_control_init_seg_buffer_linked_list, initSegmentBufferLinkedList)
SIF_CONTROL_ACCESSOR(tev_sif_control_missing_token_reinit, missingTokenForceReInit)
SIF_CONTROL_ACCESSOR(tev_sif_control_neighbour_change, neighborChangeFastLinkChange)
SIF_CONTROL_ACCESSOR(tev_sif_control_physical_east_rac_0, physicalEastRac0)
SIF_CONTROL_ACCESSOR(tev_sif_control_physical_east_rac_1, physicalEastRac1)
SIF_CONTROL_ACCESSOR(tev_sif_control_pma_master_clock_selection, pmaMasterClockSel)
SIF_CONTROL_ACCESSOR(tev_sif_control_sli_to_serdes, selSliToSerdes)
SIF_CONTROL_ACCESSOR(tev_sif_control_serdes_speed_east, serdesSpeedEast)
SIF_CONTROL_ACCESSOR(tev_sif_control_serdes_speed_west, serdesSpeedWest)
SIF_CONTROL_ACCESSOR(tev_sif_control_rac_control, snapSifRacControl)
SIF_CONTROL_ACCESSOR(tev_sif_control_sqs_bcn_enable, sqsBcnEn)
SIF_CONTROL_ACCESSOR(tev_sif_control_sw_header_version, swHeaderVersion)
SIF_CONTROL_ACCESSOR(tev_sif_control_time_sync_enable, timeSyncEn)
SIF_CONTROL_ACCESSOR(tev_sif_control_use_wrap_control_rac0, useWrapControlRac0)
SIF_CONTROL_ACCESSOR(tev_sif_control_use_wrap_control_rac1, useWrapControlRac1)
SIF_CONTROL_ACCESSOR(tev_sif_control_use_wrap_data_in_rac0, useWrapDataInRac0)
SIF_CONTROL_ACCESSOR(tev_sif_control_use_wrap_data_in_rac1, useWrapDataInRac1)
#undef SIF_CONTROL_ACCESSOR

tev_status tev_sif_set_fec_enable_east(u32 asic, u32, u32 value) {
  return tev::field_write(asic, fld::SifExtendedControl_fecEnableEast, {}, value);
}
tev_status tev_sif_set_fec_enable_west(u32 asic, u32, u32 value) {
  return tev::field_write(asic, fld::SifExtendedControl_fecEnableWest, {}, value);
}
tev_status tev_sif_set_ds_generation_mode(u32 asic, u32, u32 value) {
  return tev::field_write(asic, fld::SifExtendedControl_generation, {}, value);
}

tev_status tev_sif_set_default_err_threshold(u32 asic, u32) {
  const tev::field_value thresholds[] = {{fld::SifCrcErrorControl_errorThreshold, kErrorThreshold},
                                         {fld::SifInvalidRwErrorControl_errorThreshold, kErrorThreshold},
                                         {fld::SifPcsCodeWordErrorControl_errorThreshold, kErrorThreshold}};
  return tev::field_writes(asic, {}, thresholds, on_fail::or_all);
}

tev_status tev_sif_fec_set_default_config0(u32 asic, u32) {
  const tev::field_value fec[] = {{fld::FecConfig0_fecBypassEna, kFecBypass},
                                  {fld::FecConfig0_opts, kFecOpts}};
  return tev::field_writes(asic, {}, fec, on_fail::stop);
}

tev_status tev_sif_set_eco_config(u32 asic, u32, u32, u64 spare0, u32 spare1) {
  const tev::field_value spare[] = {{fld::SifNewConfig_spareField, spare0},
                                    {fld::SifNewConfig1_spareField, spare1}};
  return tev::field_writes(asic, {}, spare, on_fail::stop);
}

tev_status tev_sif_set_enhanced_feature_config(u32 asic, u32, u32, u64 config) {
  return tev::field_write(asic, fld::SifNewModeConfig_config, {}, config);
}

// The callers pass the delays in this order; they are written slowest first.
tev_status tev_sif_set_timing_control(u32 asic, u32, u32, u8 delay20G, u8 delay5G, u8 delay15G, u8 delay10G,
                                      u8 delay2p5G) {
  const tev::field_value delays[] = {{fld::SifTimingControl_fixedDelay2p5G, delay2p5G},
                                     {fld::SifTimingControl_fixedDelay5G, delay5G},
                                     {fld::SifTimingControl_fixedDelay10G, delay10G},
                                     {fld::SifTimingControl_fixedDelay15G, delay15G},
                                     {fld::SifTimingControl_fixedDelay20G, delay20G}};
  return tev::field_writes(asic, {}, delays, on_fail::stop);
}

tev_status tev_sif_timing_control_cable_delay_east(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::timing_control_fields, asic, 0,
                                fld::SifTimingControl_cableDelayEast.index, value, write);
}
tev_status tev_sif_timing_control_board_delay_east(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::timing_control_fields, asic, 0,
                                fld::SifTimingControl_boardDelayEast.index, value, write);
}

void tev_sif_set_num_racs_enabled(u32 count) { g_max_racs_enabled = static_cast<u8>(count); }
u8 tev_sif_get_max_racs_enabled(void) { return g_max_racs_enabled; }

// The RAC count is the same on every ASIC: the database of ASIC 0 answers.
tev_status tev_get_sif_rac_instances(u32* count) { return tev::entry_count(0, reg::SifRacStatus, count); }

tev_status tev_sif_drop_regs_level1(u32 asic, const char* path) {
  return tev_reg_fields_list_print(asic, path, kLevel1Registers);
}

// A name the lookup does not know is left out of the list.
tev_status tev_sif_reg_fields_list_print(u32 asic, const char* path, const char* const* names, u32 count) {
  if (!names && count) return ERR_ASIC_SW_NULL_PARAM;
  if (count > SIZE_MAX / sizeof(u16) - 1) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  u16* list = static_cast<u16*>(__selva_malloc(sizeof(u16) + sizeof(u16) * size_t{count}, "int16", "tev"));
  if (!list) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  u32 n = 0;
  for (u32 i = 0; i < count; ++i)
    if (tev_get_reg_id(names[i], &list[n]) == ERR_ASIC_SW_OK) ++n;
  list[n] = REG_ID_END;
  const tev_status st = tev_reg_fields_list_print(asic, path, list);
  __selva_free(list, "tev");
  return st;
}

// ---- Ring information, node identity and link timer ----

#define SIF_INFO_READER(name, field)                           \
  tev_status name(u32 asic, u32, u32, u32* value, u32 write) { \
    return info(asic, fld::SifInfo_##field, value, write);     \
  }
SIF_INFO_READER(tev_sif_info_available, available)
SIF_INFO_READER(tev_sif_info_hdr_version, headerVersion)
SIF_INFO_READER(tev_sif_info_node_all_links_available, nodeAllLinksAvailable)
SIF_INFO_READER(tev_sif_info_node_id, nodeId)
SIF_INFO_READER(tev_sif_info_num_nodes, numNodes)
SIF_INFO_READER(tev_sif_info_serdes_speed, serdesSpeed)
SIF_INFO_READER(tev_sif_info_sif_all_links_available, sifAllLinksAvailable)
SIF_INFO_READER(tev_sif_info_sup_stall, sifSupStall)
SIF_INFO_READER(tev_sif_info_wrapped_at_rac0, wrappedAtRac0)
SIF_INFO_READER(tev_sif_info_wrapped_at_rac1, wrappedAtRac1)
#undef SIF_INFO_READER

// One 32-bit half of the 48-bit id; the other bits keep their value on a write.
tev_status tev_sif_uniq_id(u32 asic, u32, u32, u32 word, u32* value, u32 write) {
  const kel_field_ref f = fld::SifUniqId_uniqId;
  if (!value) return tev::sif::kFailed;
  const u32 shift = word * 32;
  const u64 mask = word == 0 ? u64{0xFFFFFFFF} : (u64{1} << kUniqIdHighBits) - 1;
  // Every check is made on the id read; a write changes the half and writes the entry back.
  const auto half = [&](u32* img, u64* id) {
    if (tev::field_get(asic, f, img, id) || word > 1) return tev::sif::kFailed;
    return write && *value > mask ? tev::sif::kFailed : ERR_ASIC_SW_OK;
  };
  if (!write) {
    u32 img[regwords::SifUniqId] = {};
    u64 id = 0;
    if (tev::reg_read(asic, f.reg, {}, img) || half(img, &id)) return tev::sif::kFailed;
    *value = static_cast<u32>((id >> shift) & mask);
    return ERR_ASIC_SW_OK;
  }
  const tev_status st = tev::modify(asic, f.reg, {}, on_fail::stop, [&](u32* img) -> tev_status {
    u64 id = 0;
    if (tev_status bad = half(img, &id)) return bad;
    return tev::field_set(asic, f, (id & ~(mask << shift)) | (u64{*value} << shift), img);
  });
  return st ? tev::sif::kFailed : ERR_ASIC_SW_OK;
}

// The register as its two-word image, word 0 first.
tev_status tev_sif_uniq_id_multibyte(u32 asic, u32, u32 image[2], u32 write) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  // A write too reads the register first, then writes the caller's words whole.
  if (write)
    return tev::modify(asic, reg::SifUniqId, {}, on_fail::stop, [&](u32* img) -> tev_status {
      std::copy(image, image + regwords::SifUniqId, img);
      return ERR_ASIC_SW_OK;
    });
  u32 img[regwords::SifUniqId] = {};
  if (tev_status st = tev::reg_read(asic, reg::SifUniqId, {}, img)) return st;
  std::copy(std::begin(img), std::end(img), image);
  return ERR_ASIC_SW_OK;
}

tev_status tev_sif_local_node_bitmap_get(u32 asic, u32 core, u32* bitmap) {
  if (!bitmap) return ERR_ASIC_SW_NULL_PARAM;
  const tev_status st = tev::read_or_zero(asic, fld::SifLocalNodeBitmap_localFrame, {}, bitmap);
  if (st) tev::sif::notice(sif_ring_msgs, MSG_BITMAP_READ_FAILED, asic, core, st);
  return st;
}

tev_status tev_sif_local_node_bitmap_set(u32 asic, u32 core, u32 bitmap) {
  const tev_status st = tev::field_write(asic, fld::SifLocalNodeBitmap_localFrame, {}, bitmap);
  if (st) tev::sif::notice(sif_ring_msgs, MSG_BITMAP_WRITE_FAILED, asic, core, bitmap, 1u, st);
  return st;
}

// A value wider than the timer is refused before anything is written.
tev_status tev_sif_link_timer_set(u32 asic, u32 core, u32 value) {
  const tev::field_value timer[] = {{fld::SifLinkTimer_timerValue, value}};
  const tev_status st = tev::write_from_zero(asic, reg::SifLinkTimer, {}, timer, on_fail::stop);
  tev::sif::notice(sif_ring_msgs, MSG_LINK_TIMER, asic, core, value, 1u, st);
  if (st) tev::sif::notice(sif_ring_msgs, MSG_LINK_TIMER_FAILED, asic, core, value, 1u);
  return st;
}

}  // extern "C"

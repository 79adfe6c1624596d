// Online-diagnostics hooks: the NIF matcher that recognises diagnostic frames,
// the per-port counts of those frames and the port's unicast counters, and a
// register test over the scratch register of every block. Every access is at
// core 0, TLA 0, instance 0.
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_stats_memories.h"

namespace {

using tev::field_value;

// A counter of a port's entry read straight into its slot: kept where the
// read failed. A port past the counter memory is refused (0x8) rather than
// read from past the table. The fields are named in the split memories.
tev_status read_counter(u32 asic, const kel_field_ref& f, u32 port, u64* slot) {
  return tev::field_read_in_table(asic, tev::stats_field(f), {.entry = port}, slot);
}

struct counter_slot {
  kel_field_ref field;
  u64 olvd_mac_stats::*slot;
};
// Tested in this order; the first register twice.
constexpr u16 kScratchRegisters[] = {
    reg::AseScratch, reg::AseScratch, reg::CmmScratch, reg::EgrScratch, reg::EleScratch, reg::EpfScratch,
    reg::EppScratch, reg::EqcScratch, reg::EsmScratch, reg::FpeScratch, reg::FrwScratch, reg::FseScratch,
    reg::HshScratch, reg::IgrScratch, reg::IleScratch, reg::IpfScratch, reg::IppScratch, reg::MscScratch,
    reg::NflScratch, reg::NifScratch, reg::OftScratch, reg::PbcScratch, reg::PlcScratch, reg::RmuScratch,
    reg::RreScratch, reg::RweScratch, reg::SecScratch, reg::SqsScratch, reg::SupScratch, reg::TfqScratch,
    reg::TlqScratch, reg::TsqScratch, reg::XbaScratch, reg::XbfScratch, reg::XfcScratch,
};
constexpr u32 kScratchPattern = 0xABCD;
constexpr u32 kScratchSettleMs = 1;

// Pattern written, a settle time, then read back; 0x2 when it does not hold.
tev_status scratch_holds(u32 asic, u16 reg_id) {
  tev::entry_image img(reg_id);
  img.w[0] = kScratchPattern;
  if (tev_status st = tev::reg_write(asic, reg_id, {}, img.w)) return st;
  zt_msleep(kScratchSettleMs);
  img.w[0] = 0;
  if (tev_status st = tev::reg_read(asic, reg_id, {}, img.w)) return st;
  return img.w[0] == kScratchPattern ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM;
}

}  // namespace

extern "C" {

tev_status tev_olvd_frame_match_control(u32 asic, u32, u32, const olvd_frame_match_cfg* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  const field_value fields[] = {{fld::NifOlvdFrameControl_olvdFrameShift, cfg->shift},
                                {fld::NifOlvdFrameControl_olvdFrameMatch, cfg->match},
                                {fld::NifOlvdFrameControl_olvdFrameMask, cfg->mask}};
  return tev::field_writes(asic, {}, fields, tev::on_fail::or_all);
}
tev_status tev_olvd_frame_match(u32 asic, u32 core, const olvd_frame_match_cfg* cfg) {
  return tev_olvd_frame_match_control(asic, core, 0, cfg);
}
tev_status tev_olvd_frame_match_mask_config(u32 asic, u32 core, const olvd_frame_match_cfg* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  return tev_olvd_frame_match_control(asic, core, 255, cfg);
}

tev_status tev_olvd_get_frame_stats(u32 asic, u32, u32 port, olvd_frame_stats* stats) {
  if (!stats) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st =
      read_counter(asic, fld::NifTxPortStatusGroupStatsCore0_olvdFramesDropped, port, &stats->framesDropped);
  st |= read_counter(asic, fld::NifTxPortStatusGroupStatsCore0_olvdFramesTruncated, port,
                     &stats->framesTruncated);
  return st | read_counter(asic, fld::NifTxPortStatusGroupStatsCore0_olvdFramesSuccessful, port,
                           &stats->framesSuccessful);
}

tev_status tev_olvd_nif_get_mac_stats(u32 asic, u32 core, u32, u32 port, olvd_mac_stats* stats) {
  if (!stats) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = tev_olvd_get_frame_stats(asic, core, port, &stats->frames)) return st;
  static constexpr counter_slot kUnicast[] = {
      {fld::NifRxPortStatusGroupStats0_rxUnicastFrames, &olvd_mac_stats::rxUnicastFrames},
      {fld::NifRxByteDestinationGroupStats0_rxUnicastBytes, &olvd_mac_stats::rxUnicastBytes},
      {fld::NifTxFrameDestinationGroupStats0_txUnicastFrames, &olvd_mac_stats::txUnicastFrames},
      {fld::NifTxByteDestinationGroupStats0_txUnicastBytes, &olvd_mac_stats::txUnicastBytes},
  };
  return tev::each(kUnicast, tev::on_fail::or_all, [&](const counter_slot& c) {
    return read_counter(asic, c.field, port, &(stats->*c.slot));
  });
}

tev_status tev_olvd_mem_test(void) {
  if (tev_status st = tev::for_every_asic(
          [](u32 asic) {
            return tev::each(kScratchRegisters, tev::on_fail::stop,
                             [asic](u16 reg_id) { return scratch_holds(asic, reg_id); });
          },
          tev::on_fail::stop))
    return st;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

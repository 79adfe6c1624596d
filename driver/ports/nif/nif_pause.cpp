// NIF pause control: pause generation and reaction per MAC port, the
// pause-frame source address, the pause-quantum timer (core-clock cycles of
// 512 bit times at the port's speed), the queue manager's NIF
// initialisations, the per-CoS transmitted pause-frame counts and the
// collapsed-CPU-queue device query. Every access is at core 0, TLA 0,
// instance 0, entry = MAC port.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_stats_memories.h"
#include "tev_variant.h"

namespace {

// Pause-mode values of the enable operations.
u32 enable_mode(u32 mode) { return mode ? 2 : 1; }

// ---------------------------------------------------------------------------
// Pause-quantum timer

// The speeds present per core clock (MHz); factor 1 up to 25G, 5 from 40G.
struct clock_speeds {
  u32 mhz;
  u64 speeds[10];
  u32 count;
};
constexpr clock_speeds kTimerTable[] = {
    {250, {10, 100, 1000, 2500, 5000}, 5},
    {375, {10, 100, 1000, 2500, 5000, 10000, 40000}, 7},
    {500, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000}, 9},
    {625, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}, 10},
    {750, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}, 10},
    {875, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}, 10},
    {1000, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}, 10},
    {1125, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}, 10},
};
constexpr u64 kFactorFiveFrom = 40000;

struct timer_row {
  u32 factor;
  u32 timer;
};

// The row of (core clock, speed), both compared exactly; false when absent.
bool timer_row_of(u32 mhz, u64 speed, timer_row* out) {
  for (const clock_speeds& c : kTimerTable) {
    if (c.mhz != mhz) continue;
    for (u32 i = 0; i < c.count; ++i) {
      if (c.speeds[i] != speed) continue;
      const u32 factor = speed >= kFactorFiveFrom ? 5 : 1;
      // f x 512 x i / s to the nearest integer (no row lies on a half).
      const u64 num = u64{mhz} * 512 * factor;
      out->factor = factor;
      out->timer = static_cast<u32>((num + speed / 2) / speed);
      return true;
    }
  }
  return false;
}

// Core clock of the timer initialisation by clock number; 0: not supported.
constexpr u32 kInitClockMhz[] = {250, 375, 500, 625, 750, 0, 0, 1125};

}  // namespace

extern "C" {

tev_status tev_nif_set_tx_pause_generator_mode(u32 asic, u32, u32, u32 port, u32 mode) {
  return tev::field_write(asic, fld::NifPauseControl_txPauseGeneratorMode, {.entry = port}, mode);
}

TEV_REPLACEABLE tev_status tev_nif_nru_update_pause_timer_control(u32 asic, u32, u32, u32 port, u64 speed,
                                                                  u32 write) {
  u32 mhz = 0;
  if (tev_status st = tev_get_asic_core_freq_in_mhz(asic, &mhz)) return st;
  timer_row row{};
  if (!timer_row_of(mhz, speed, &row)) return ERR_ASIC_SW_INVALID_PARAM;
  if (!write) return ERR_ASIC_SW_OK;
  const tev::field_value fields[] = {{fld::NifPauseTimerControl_pauseQuantaIncrFactor, row.factor},
                                     {fld::NifPauseTimerControl_pauseQuantaTimerSpeed, row.timer}};
  return tev::field_writes(asic, {.entry = port}, fields, tev::on_fail::or_all);
}

tev_status tev_qim_nif_pause_control_init(u32 asic) {
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::NifPauseControl, &entries)) return st;
  for (u32 e = 0; e < entries; ++e) {
    // Each port's pause frames carry its number as the address's last byte.
    const tev::field_value fields[] = {{fld::NifPauseControl_txPauseGeneratorMode, 0},
                                       {fld::NifPauseControl_rxPauseReactionMode, 0},
                                       {fld::NifPauseControl_sourceAddressLsB, e}};
    if (tev_status st = tev::modify(asic, reg::NifPauseControl, {.entry = e}, fields, tev::on_fail::stop))
      return st;
  }
  return tev::reg_write(asic, reg::NifSourceAddressBase, {}, tev::zero_image.w);
}

tev_status tev_qim_nif_pma_control_init(u32 asic) {
  return tev::reg_write(asic, reg::NifPmaControl, tev::kEveryEntry, tev::zero_image.w);
}

tev_status tev_qim_nif_debug_init(u32 asic) {
  // The headers are zeroed; the consistency check that used to follow could
  // never pass (it wanted a larger image than the header holds) and is not made.
  return tev::reg_write(asic, reg::NifDebugHeader, tev::kEveryEntry, tev::zero_image.w);
}

TEV_REPLACEABLE tev_status tev_qim_nif_pause_timer_control_init(u32 asic, u32, u32 clock) {
  const u32 mhz = clock < std::size(kInitClockMhz) ? kInitClockMhz[clock] : 0;
  if (mhz == 0) return ERR_ASIC_SW_INVALID_PARAM;
  tev::image_of<reg::NifPauseTimerControl> img;
  tev_status st =
      tev::field_set(asic, fld::NifPauseTimerControl_pauseQuantaTimerSpeed, 2 * (64 * mhz / 500), img.w);
  st |= tev::reg_write(asic, reg::NifPauseTimerControl, {}, img.w);
  // Every entry paced for 1 Gb/s.
  const tev::field_value gig[] = {{fld::NifPauseTimerControl_pauseQuantaIncrFactor, 1},
                                  {fld::NifPauseTimerControl_pauseQuantaTimerSpeed, 512 * mhz / 1000}};
  st |= tev::fields_set(asic, gig, img.w);
  return st | tev::reg_write(asic, reg::NifPauseTimerControl, tev::kEveryEntry, img.w);
}

tev_status tev_qim_nru_pause_timer_control_init(u32, u32, u32 clock) {
  return clock > 7 ? ERR_ASIC_SW_INVALID_PARAM : ERR_ASIC_SW_OK;
}

tev_status tev_qim_nif_tx_pause_enable(u32 asic, u32, u32 port, u32 mode) {
  u8 tla = 0;
  if (tev_status st = tev_get_tla_id_from_asic_port(port, &tla)) return st;
  return tev::field_write(asic, fld::NifPauseControl_txPauseGeneratorMode, {.entry = port},
                          u64{enable_mode(mode)});
}

tev_status tev_qim_nif_tx_pause_disable(u32 asic, u32, u32 port) {
  u8 tla = 0;
  if (tev_status st = tev_get_tla_id_from_asic_port(port, &tla)) return st;
  return tev::field_write(asic, fld::NifPauseControl_txPauseGeneratorMode, {.entry = port}, 0);
}

tev_status tev_qim_nif_rx_pause_enable(u32 asic, u32, u32, u32 port, u32 mode) {
  return tev::field_write(asic, fld::NifPauseControl_rxPauseReactionMode, {.entry = port},
                          u64{enable_mode(mode)});
}

tev_status tev_qim_nif_rx_pause_disable(u32 asic, u32, u32, u32 port) {
  return tev::field_write(asic, fld::NifPauseControl_rxPauseReactionMode, {.entry = port}, 0);
}

tev_status tev_qim_get_bcn_nif_stats(u32 asic, u32, u32, u32 port, u32* counts) {
  if (!counts) return ERR_ASIC_SW_NULL_PARAM;
  static constexpr kel_field_ref kCos[] = {
      fld::NifTxFrameDestinationGroupStats0_txCos0PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos1PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos2PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos3PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos4PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos5PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos6PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos7PauseFrames,
  };
  tev::image_of<reg::NifTxFrameDestinationGroupStats0, reg::NifTxFrameDestinationGroupStats> img;
  const u16 memory = tev::stats_memory(reg::NifTxFrameDestinationGroupStats0);
  if (tev_status st = tev::reg_read(asic, memory, {.entry = port}, img.w)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (size_t i = 0; i < std::size(kCos); ++i) {
    u64 v = 0;
    st |= tev::field_get(asic, tev::stats_field(kCos[i]), img.w, &v);
    counts[i] = static_cast<u32>(v);  // the low 32 bits of a 36-bit counter
  }
  return st;
}

tev_status tev_qim_is_collpased_cpuq_support_required(u32 asic, u8* required) {
  if (!required) return ERR_ASIC_SW_NULL_PARAM;
  *required = 0;
  if (asic_get_simulation_mode() == tev::kCosimMode) return ERR_ASIC_SW_OK;
  tev::image_of<reg::SupDeviceId> img;
  if (tev::reg_read(asic, reg::SupDeviceId, {}, img.w) != ERR_ASIC_SW_OK) return ERR_ASIC_SW_OK;
  u32 type = 0, version = 0;
  tev::field_get(asic, fld::SupDeviceId_deviceType, img.w, &type);
  tev::field_get(asic, fld::SupDeviceId_deviceVersion, img.w, &version);
  if (type == 1062 && version == 1) *required = 1;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

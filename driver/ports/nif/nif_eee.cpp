// NIF energy-efficient Ethernet: low-power idle of a GE MAC port and of a
// KVRN MAC port on or off, the LPI timers of the 1G and 10G paths, and a
// port's LPI status and counters. Every access is at core 0.
#include <iterator>

#include "nif_internal.h"
#include "tev_kit.h"

namespace {

using tev::field_value;
using tev::on_fail;

constexpr u8 kPmaLpiCode = 6;

// Timers written into an entry built from zero (entry 0 of either register).
tev_status set_timers(u32 asic, u16 reg_id, const kel_field_ref& deactivate, const kel_field_ref& minimum,
                      const kel_field_ref& activate, const nif_eee_timers* t) {
  if (!t) return ERR_ASIC_SW_NULL_PARAM;
  const field_value timers[] = {{deactivate, t->lpiDeactivateWaitTime},
                                {minimum, t->lpiMinimumTime},
                                {activate, t->lpiActivateWaitTime}};
  return tev::write_from_zero(asic, reg_id, {}, timers, on_fail::or_all);
}

tev_status lpi_mode(u32 asic, u32 mac_port, u8 on) {
  return tev::field_write(asic, fld::NifMacControl_lpiModeEn, {.entry = mac_port}, on);
}

}  // namespace

extern "C" {

// On: LPI mode, then software negotiation at full duplex. A failed read of
// the negotiation entry writes nothing back.
tev_status tev_nif_port_eee_set_config(u32 asic, u32, u32 mac_port, u32 enable) {
  if (!enable) return lpi_mode(asic, mac_port, 0);
  const tev_status st = lpi_mode(asic, mac_port, 1);
  nif::check_autoneg_fit(asic);
  const field_value full_duplex[] = {{fld::NifAutoNegControl_swMode, u8{1}},
                                     {fld::NifAutoNegControl_swDuplexMode, u8{1}}};
  return st | tev::modify(asic, reg::NifAutoNegControl, {.entry = mac_port}, full_duplex,
                          std::size(full_duplex), on_fail::or_all);
}

// On: seven one-byte writes, all made; the KVRN files exist in the VN
// database only, elsewhere their writes return 0x10 and the others are made.
tev_status tev_nif_10g_port_eee_set_config(u32 asic, u32, u32 mac_port, u32 enable) {
  if (!enable) return lpi_mode(asic, mac_port, 0);
  const tev::at port{.entry = mac_port};
  tev_status st = tev::field_write(asic, fld::NifGlobalControl_eeeEnable, {}, u8{1});
  st |= tev::field_write(asic, fld::NifKvrnPcstxMultiportRegfile_pmaLpi_Code, {}, kPmaLpiCode);
  st |= tev::field_write(asic, fld::NifKvrnPcsrxMultiportRegfile_pmaLpi_Code, {}, kPmaLpiCode);
  st |= tev::field_write(asic, fld::NifKvrnMactx1portRegfile_TxLwPwrIdle, port, u8{1});
  st |= tev::field_write(asic, fld::NifKvrnPcsrx1portRegfile_lowPowerIdleEn, port, u8{1});
  st |= tev::field_write(asic, fld::NifKvrnMacrx1portRegfile_RxLwPwrIdle, port, u8{1});
  return st | lpi_mode(asic, mac_port, 1);
}

tev_status tev_nif_port_eee_speed_1g_set_timers(u32 asic, u32, u32, const nif_eee_timers* timers) {
  return set_timers(asic, reg::NifGeLpiControl, fld::NifGeLpiControl_lpiDeactivateWaitTime,
                    fld::NifGeLpiControl_lpiMinimumTime, fld::NifGeLpiControl_lpiActivateWaitTime, timers);
}
// One timer set for every port: entry 0, whatever port is given.
tev_status tev_nif_port_eee_speed_10g_set_timers(u32 asic, u32, u32, const nif_eee_timers* timers) {
  return set_timers(asic, reg::NifKvrnLpiControl, fld::NifKvrnLpiControl_lpiDeactivateWaitTime,
                    fld::NifKvrnLpiControl_lpiMinimumTime, fld::NifKvrnLpiControl_lpiActivateWaitTime,
                    timers);
}

tev_status tev_nif_port_eee_get_status(u32 asic, u32, u32 mac_port, nif_eee_status* status) {
  if (!status) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::NifMacStatus> img;
  if (tev_status st = tev::reg_read(asic, reg::NifMacStatus, {.entry = mac_port}, img.w)) return st;
  tev_status st = tev::field_get(asic, fld::NifMacStatus_syncStatus, img.w, &status->syncStatus);
  st |= tev::field_get(asic, fld::NifMacStatus_txLpiActive, img.w, &status->txLpiActive);
  return st | tev::field_get(asic, fld::NifMacStatus_rxLpiDetected, img.w, &status->rxLpiDetected);
}

// The 32-bit counters arrive widened to 64 bits.
tev_status tev_nif_port_eee_get_statistics(u32 asic, u32, u32 mac_port, nif_eee_statistics* stats) {
  if (!stats) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::NifLpiStatistics> img;
  if (tev_status st = tev::reg_read(asic, reg::NifLpiStatistics, {.entry = mac_port}, img.w)) return st;
  const auto get = [&](const kel_field_ref& f, u64* slot) {
    u32 v = 0;
    const tev_status st = tev::field_get(asic, f, img.w, &v);
    *slot = v;
    return st;
  };
  tev_status st = get(fld::NifLpiStatistics_lpiTransitionCntRx, &stats->lpiTransitionCntRx);
  st |= get(fld::NifLpiStatistics_lpiTransitionCntTx, &stats->lpiTransitionCntTx);
  st |= get(fld::NifLpiStatistics_lpiActiveCntRx, &stats->lpiActiveCntRx);
  return st | get(fld::NifLpiStatistics_lpiActiveCntTx, &stats->lpiActiveCntTx);
}

}  // extern "C"

// The on-chip M3 cores: SRAM windows, hold in reset, start (through the boot
// mailbox in core 0's SRAM when the chip boots locked, otherwise by releasing
// the core's reset), firmware loads, the reset of the PTP system time both
// offload directions share, and whether transmit offload runs.
#include "m3_internal.h"
#include "regdb_families.h"
#include "tev_kit.h"

namespace {

using tev::field_value;
using tev::on_fail;

bool mailbox_serves(u32 core) { return core >= 1 && core < m3::kCores; }

void mailbox_boot(u32 asic, u32 core) {
  const u32 record = m3::mailbox(core);
  // The go word last: the core reads the record once it sees it. The writes
  // are not checked: the boot ROM reports nothing back either.
  tev_write_raw(asic, record + offsetof(m3::boot_mailbox, entry), m3::boot_entry(core));
  tev_write_raw(asic, record + offsetof(m3::boot_mailbox, core_word), m3::kCoreWordTag | core);
  tev_write_raw(asic, record + offsetof(m3::boot_mailbox, marker), m3::kMailboxMarker);
  tev_write_raw(asic, record + offsetof(m3::boot_mailbox, go), 1);
}

tev_status set_boot_option(u32 asic) {
  return tev::field_write(asic, fld::TreBootOptionReg_bootoption, {}, u16{1});
}

// The execute bit of the PTP timer reads 1 until the timer has taken the
// command: asked this many times, a microsecond apart.
constexpr u32 kExecuteTries = 1000;
constexpr u32 kExecuteSleepUs = 1;
// Time the timer is given before the set command is taken back.
constexpr u32 kSetSettleUs = 500;

}  // namespace

namespace m3 {

bool core_running(u32 asic, const kel_field_ref& reset, u32 marker_address) {
  u16 held = 1;
  if (tev::field_read(asic, reset, {}, &held) != ERR_ASIC_SW_OK || held != 0) return false;
  return read(asic, marker_address) == kMarkerRunning;
}

bool tx_running(u32 asic) { return core_running(asic, fld::TreResetControl_islandM3Core3Reset, tx::kMarker); }

}  // namespace m3

extern "C" {

tev_status _tev_m3_get_sram_ba(u32, u32 core, u32* base) {
  if (!base) return ERR_ASIC_SW_NULL_PARAM;
  if (core >= m3::kCores) {
    *base = m3::kSramBase;
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  *base = m3::window(core);
  return ERR_ASIC_SW_OK;
}

u32 _tev_pkt_offload_get_core(u32) { return m3::kTxCore; }
u32 _tev_pkt_rx_ofld_get_core(u32) { return m3::kRxCore; }

tev_status m3_core_hold_reset(u32 asic, u32 core) {
  const tev_status st = set_boot_option(asic);
  if (core >= m3::kCores) return st | ERR_ASIC_SW_INVALID_PARAM;
  return st | tev::field_write(asic, fld::TreResetControl_islandM3CoreNReset[core], {}, u16{1});
}

tev_status m3_core_start(u32 asic, u32 core) {
  u16 locked = 0;
  const tev_status st = tev::field_read(asic, fld::TreBootLockedReg_bootLocked, {}, &locked);
  if (locked) {
    if (!mailbox_serves(core)) return ERR_ASIC_SW_INVALID_PARAM;
    mailbox_boot(asic, core);
    return ERR_ASIC_SW_OK;
  }
  if (core >= m3::kCores) return st | ERR_ASIC_SW_INVALID_PARAM;
  return st | tev::field_write(asic, fld::TreResetControl_islandM3CoreNReset[core], {}, u16{0});
}

tev_status _tev_pkt_ofld_m3_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length) {
  tev_status st = m3_core_hold_reset(asic, core);
  st |= asic_m3_load_uCode_image(asic, core, image, length);
  return st | m3_core_start(asic, core);
}

tev_status tev_pkt_ofld_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length) {
  return _tev_pkt_ofld_m3_load_uCode_image(asic, core, image, length);
}

// Boots whatever image the core's SRAM holds; nothing is reported.
tev_status tev_poe_app_m3_handle_boot(u32 asic, u32 core) {
  m3_core_hold_reset(asic, core);
  m3_core_start(asic, core);
  return ERR_ASIC_SW_OK;
}

// Restarts the transmit core from the image in its SRAM (the access layer has
// no built-in image for it and loads nothing); nothing is reported.
tev_status tev_pkt_ofld_m3_init(u32 asic) {
  set_boot_option(asic);
  tev::field_write(asic, fld::TreResetControl_islandM3Core3Reset, {}, u16{1});
  asic_m3_load_uCode(asic, m3::kTxCore);
  m3_core_start(asic, m3::kTxCore);
  return ERR_ASIC_SW_OK;
}

// The offload engine's core needs no image of the driver: the boot option is
// set and the boot lock looked at; nothing is reported.
tev_status tev_offload_m3_init(u32 asic) {
  constexpr u32 kNoBuiltInImage = 99;
  set_boot_option(asic);
  asic_m3_load_uCode(asic, kNoBuiltInImage);
  u16 locked = 0;
  tev::field_read(asic, fld::TreBootLockedReg_bootLocked, {}, &locked);
  return ERR_ASIC_SW_OK;
}

tev_status m3_ptp_system_time_reset(u32 asic) {
  const field_value run[] = {{fld::TrePtpNcpTimerControlStatus_runSystemTimeOffNativeClock, u16{1}},
                             {fld::TrePtpNcpTimerControlStatus_executeWithoutSync, u16{1}}};
  tev_status st = tev::field_writes(asic, {}, run, on_fail::or_all);
  const field_value set_zero[] = {{fld::TrePtpNcpTimerControlStatus_executeWithoutSync, u16{1}},
                                  {fld::TrePtpNcpTimerControlStatus_execute, u16{1}},
                                  {fld::TrePtpNcpTimerControlStatus_setSystemTime, u16{1}},
                                  {fld::TrePtpNcpTimerControlStatus_systemTimeToSetNanoseconds, u16{0}},
                                  {fld::TrePtpNcpTimerControlStatus_systemTimeToSetSubNanoseconds, u16{0}}};
  st |= tev::modify(asic, reg::TrePtpNcpTimerControlStatus, {}, set_zero, on_fail::or_all);
  const tev::poll_result taken =
      tev::poll_field(asic, fld::TrePtpNcpTimerControlStatus_execute, {}, 0, kExecuteTries, kExecuteSleepUs);
  st |= taken.status;
  if (!taken.done && taken.status == ERR_ASIC_SW_OK) st |= ERR_ASIC_SW_RETRY_CNT_EXCEEDED;
  // The set command is taken back whether or not the timer answered.
  zt_usleep(kSetSettleUs);
  return st | tev::field_write(asic, fld::TrePtpNcpTimerControlStatus_setSystemTime, {}, u16{0});
}

u32 pkt_tx_ofld_is_running(void) { return m3::tx_running(0) ? 1 : 0; }

}  // extern "C"

// NIF operations that run once per ASIC: global settings at bring-up, the
// statistics zero-fill, the NIF-to-NRU MAC port mapping, the SerDes macro
// workarounds before initialisation, the macro resets and the clock-slice
// lock check.
#include "nif_internal.h"
#include "regdb_families.h"
#include "tev_kit.h"
#include "tev_stats_memories.h"
#include "tev_variant.h"

namespace {

#define NIF_INIT_MSGS(X)                                        \
  X(MSG_CS0_RAW, "CS0 RAW Value 0x%x")                          \
  X(MSG_CS1_RAW, "CS1 RAW Value 0x%x")                          \
  X(MSG_CS0_READ_FAILED, "Reading CS0 Lock failed for ASIC %d") \
  X(MSG_CS1_READ_FAILED, "Reading CS1 Lock failed for ASIC %d")
VTLOG_MESSAGES(nif_init_msgs, NIF_INIT_MSGS)

// With the 12-MAC limit on, NIF MAC ports 12 and up are NRU MAC ports 0 and up.
constexpr u32 kNruMacOffset = 12;

// The macros' PLL lock: 10000 tries 10 microseconds apart.
constexpr u32 kPllLockTries = 10000;
constexpr u32 kPllLockSleepUs = 10;
// A PLL that never locked; the name table calls it ERR_ASIC_SW_MAX.
constexpr tev_status kPllLockTimedOut = 0x800000;

// Clock-slice status words: bits 5 to 7 set mean the slice has not locked.
constexpr u32 kLockMask = 0xE0;
struct clock_slice_check {
  kel_field_ref status;
  unsigned raw;
  unsigned read_failed;
};
constexpr clock_slice_check kClockSlices[] = {
    {fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_6, MSG_CS0_RAW, MSG_CS0_READ_FAILED},
    {fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_14, MSG_CS1_RAW, MSG_CS1_READ_FAILED},
};

// Waits for the macros' PLL to lock; a failed read counts as not locked and
// is carried in r, so the wait then runs out.
bool wait_for_pll_lock(u32 asic, tev_status& r) {
  const tev::poll_result lock = tev::poll(kPllLockTries, kPllLockSleepUs, [&](bool* done) {
    u32 out_of_lock = 1;
    r |= tev::field_read(asic, fld::NifSerdesMacroStatus_pllOutOfLock, {}, &out_of_lock);
    *done = r == ERR_ASIC_SW_OK && out_of_lock == 0;
    return ERR_ASIC_SW_OK;
  });
  return lock.done;
}

tev_status island_reset_pulse(u32 asic) {
  const kel_field_ref f = fld::TreResetControl_islandNifReset;
  const tev_status st = tev::field_write(asic, f, {}, 1);
  return st | tev::field_write(asic, f, {}, 0);
}

}  // namespace

extern "C" {

// The 12-MAC limit is written only when asked for; the context number only
// after the global settings worked.
TEV_REPLACEABLE tev_status tev_nif_asic_init(u32 asic, u32, u32 mac12) {
  tev_status st = tev::field_write(asic, fld::NifGlobalControl_disableSupCrcChk, {}, 1);
  if (mac12) st |= tev::field_write(asic, fld::NifGlobalControl_macNumLimit, {}, 1);
  if (st != ERR_ASIC_SW_OK) return st;
  return tev::field_write(asic, fld::NifSupContextNum_txSupContextNum, {}, nif::kSupContextNum);
}

tev_status tev_nif_nru_init(u32 asic) {
  return tev::zero_fill(asic, tev::stats_memories(nif::kStatsMemories), tev::on_fail::or_all);
}

// A limit that cannot be read counts as off.
tev_status tev_nru_standby_nif_mac_nru_mac(u32 asic, u32 core, u32 tla, u32 nif_mac_port, u16* nru_mac_port) {
  if (!nru_mac_port) return ERR_ASIC_SW_INVALID_PARAM;
  u32 limit = 0;
  if (tev_nif_global_control_macNum12Limit(asic, core, tla, &limit, 0) != ERR_ASIC_SW_OK) limit = 0;
  if (!limit) {
    *nru_mac_port = static_cast<u16>(nif_mac_port);
    return ERR_ASIC_SW_OK;
  }
  if (nif_mac_port < kNruMacOffset) return ERR_ASIC_SW_INVALID_PARAM;
  *nru_mac_port = static_cast<u16>(nif_mac_port - kNruMacOffset);
  return ERR_ASIC_SW_OK;
}

// Per ASIC in turn: the macro reset toggle, the PLL-lock wait and the NIF
// island reset pulse. A wait that runs out ends the operation at once and
// leaves the later ASICs alone; every earlier failure of the ASIC runs the
// wait out.
tev_status tev_nif_pre_init_workarounds(u32 asic_count) {
  tev_status r = ERR_ASIC_SW_OK;
  const tev_status timed_out = tev::for_asics(asic_count, tev::on_fail::stop, [&r](u32 asic) {
    r |= tev_nif_serdes_toggle_macro_control(asic);
    zt_usleep(kPllLockSleepUs);
    if (!wait_for_pll_lock(asic, r)) return kPllLockTimedOut;
    r = island_reset_pulse(asic);
    return tev_status{ERR_ASIC_SW_OK};
  });
  return timed_out ? timed_out : r;
}

tev_status tev_nif_serdes_macro_control_assert_reset(u32 asic, u32, u32 macro) {
  return tev::field_write(asic, fld::NifSerdesMacroControl_grstb, {.entry = macro}, 1);
}
tev_status tev_nif_serdes_macro_control_deassert_reset(u32 asic, u32, u32 macro) {
  return tev::field_write(asic, fld::NifSerdesMacroControl_grstb, {.entry = macro}, 0);
}

// Slice 1 is read only after slice 0 has locked.
tev_status tev_nif_clock_locks_status_check(u32 asic) {
  return tev::each(kClockSlices, tev::on_fail::stop, [asic](const clock_slice_check& c) -> tev_status {
    u32 status = 0;
    if (tev_status st = tev::field_read(asic, c.status, {}, &status)) {
      tev::trace_notice(nif_init_msgs, c.read_failed, asic);
      return st;
    }
    tev::trace_notice(nif_init_msgs, c.raw, status);
    return status & kLockMask ? ERR_ASIC_SW_UNEXPECTED_CONFIG : ERR_ASIC_SW_OK;
  });
}

}  // extern "C"

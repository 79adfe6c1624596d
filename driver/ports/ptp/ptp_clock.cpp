// PTP system time of the ASIC's timer block: bring-up, drift correction, set,
// offset, capture and the internal SYNC pulse. The driver stages a command in
// the fields of the timer control register and applies it with the execute
// pulse. Every access is at core 0, TLA instance 0; every operation is a
// read-modify-write of the one control register, whose statuses are ORed (a
// failed read writes nothing back: its image holds no register state).
#include <cstdio>
#include <iterator>

#include "ports/nif/nif_internal.h"
#include "tev_kit.h"
#include "tev_trace.h"
#include "tev_variant.h"

namespace {

using tev::field_value;
using tev::on_fail;

constexpr u64 kNsPerSecond = 1000000000;

// One read-modify-write of the timer control register, every step made.
template <size_t N>
tev_status stage(u32 asic, const field_value (&fields)[N]) {
  return tev::modify(asic, reg::TrePtpAsicTimerControlStatus, {}, fields, on_fail::or_all);
}

// Applies the staged command: execute rises while execute-without-SYNC is held.
tev_status execute_pulse(u32 asic) {
  const field_value pulse[] = {{fld::TrePtpAsicTimerControlStatus_executeWithoutSync, u8{1}},
                               {fld::TrePtpAsicTimerControlStatus_execute, u8{0}},
                               {fld::TrePtpAsicTimerControlStatus_execute, u8{1}},
                               {fld::TrePtpAsicTimerControlStatus_executeWithoutSync, u8{0}}};
  return tev::field_writes(asic, {}, pulse, on_fail::or_all);
}

u8 flag(u32 v) { return v ? 1 : 0; }

// The bring-up's stages: I/O control (the PTP clock inputs and output), then
// four staged commands on the timer, each applied by its own pulse.
// Where the variant has it, the flexible timer's soft reset is set in the same word.
tev_status io_control(u32 asic, const ptp_clock_config& cfg) {
  tev_status st = tev::reg_write(asic, reg::TreIoCtrlReg, {}, tev::zero_image.w);
  const field_value io[] = {{fld::TreIoCtrlReg_ptpIgnorePtpClkInputs, flag(cfg.clock_source == 0)},
                            {fld::TreIoCtrlReg_ptpClk_outEn, u8{1}},
                            {fld::TreIoCtrlReg_ptpNcpFlexTimerSoftReset, u8{1}}};
  const size_t fields = tev_variant_ptp_flex_timer_soft_reset ? std::size(io) : std::size(io) - 1;
  return st | tev::modify(asic, reg::TreIoCtrlReg, {}, io, fields, on_fail::or_all);
}
tev_status clock_source(u32 asic, const ptp_clock_config& cfg) {
  const field_value run[] = {
      {fld::TrePtpAsicTimerControlStatus_runSystemTimeOffNativeClock, flag(cfg.clock_source == 0)},
      {fld::TrePtpAsicTimerControlStatus_internalSyncBarAssertionCount, u8{1}},
      {fld::TrePtpAsicTimerControlStatus_captureSystemTime, u8{0}}};
  return stage(asic, run);
}
tev_status drift(u32 asic, const ptp_clock_config& cfg) {
  if (tev_print_enabled)
    tev_printf(TEV_PRINT_STREAM, stdout, "clk source driftns %llu, drift %u",
               static_cast<unsigned long long>(cfg.drift_ns), static_cast<unsigned>(cfg.drift_sub_ns));
  const field_value load[] = {{fld::TrePtpAsicTimerControlStatus_driftAdjustNanoseconds, cfg.drift_ns},
                              {fld::TrePtpAsicTimerControlStatus_driftAdjustSubNanoseconds, cfg.drift_sub_ns},
                              {fld::TrePtpAsicTimerControlStatus_loadDriftAdjust, u8{1}}};
  return stage(asic, load);
}
tev_status time_zero(u32 asic, const ptp_clock_config&) {
  const field_value zero[] = {{fld::TrePtpAsicTimerControlStatus_loadDriftAdjust, u8{0}},
                              {fld::TrePtpAsicTimerControlStatus_setSystemTime, u8{1}},
                              {fld::TrePtpAsicTimerControlStatus_makeOffsetAdjust, u8{1}},
                              {fld::TrePtpAsicTimerControlStatus_systemTimeToSetNanoseconds, u64{0}},
                              {fld::TrePtpAsicTimerControlStatus_systemTimeToSetSubNanoseconds, u32{0}},
                              {fld::TrePtpAsicTimerControlStatus_offsetAdjustNanoseconds, u64{0}},
                              {fld::TrePtpAsicTimerControlStatus_offsetAdjustSubNanoseconds, u32{0}}};
  return stage(asic, zero);
}
tev_status sync_source(u32 asic, const ptp_clock_config& cfg) {
  const u8 internal = flag(cfg.internal_sync);
  const field_value sync[] = {{fld::TrePtpAsicTimerControlStatus_setSystemTime, u8{0}},
                              {fld::TrePtpAsicTimerControlStatus_useInternalSyncBar, internal},
                              {fld::TrePtpAsicTimerControlStatus_generateSyncBarPulse, internal},
                              {fld::TrePtpAsicTimerControlStatus_usePosedgeOfSyncBar, u8{1}}};
  return stage(asic, sync);
}

using clk_stage = tev_status (*)(u32 asic, const ptp_clock_config& cfg);
constexpr clk_stage kTimerStages[] = {clock_source, drift, time_zero, sync_source};

}  // namespace

extern "C" {

tev_status tev_ptp_clock_init(u32 asic) {
  return tev::field_write(asic, fld::TrePtpAsicTimerControlStatus_internalSyncBarAssertionCount, {}, 1);
}

// Every stage is made whatever the earlier ones returned; the time starts at 0.
tev_status tev_ptp_clk_init(u32 asic, const ptp_clock_config* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = io_control(asic, *cfg);
  for (clk_stage s : kTimerStages) st |= s(asic, *cfg) | execute_pulse(asic);
  return st;
}

tev_status tev_ptp_setup_clock_read(u32 asic) {
  const field_value capture[] = {{fld::TrePtpAsicTimerControlStatus_execute, 1},
                                 {fld::TrePtpAsicTimerControlStatus_captureSystemTime, 1}};
  return stage(asic, capture);
}

// The status of taking the internal SYNC back off is not reported.
tev_status tev_ptp_generate_internal_SYNC_pulse(u32 asic) {
  const field_value pulse[] = {{fld::TrePtpAsicTimerControlStatus_useInternalSyncBar, u8{1}},
                               {fld::TrePtpAsicTimerControlStatus_generateSyncBarPulse, u8{1}}};
  const tev_status st = stage(asic, pulse);
  (void)tev::field_write(asic, fld::TrePtpAsicTimerControlStatus_useInternalSyncBar, {}, 0);
  return st;
}

// The outputs are written whatever the reads returned (0 from a failed read).
tev_status tev_ptp_get_system_clock(u32 asic, u32, u32 sync, u64* seconds, u32* nanoseconds, u32* sub_ns) {
  if (tev_status st = tev::check({{seconds != nullptr, ERR_ASIC_SW_NULL_PARAM},
                                  {nanoseconds != nullptr, ERR_ASIC_SW_NULL_PARAM},
                                  {sub_ns != nullptr, ERR_ASIC_SW_NULL_PARAM}}))
    return st;
  tev_status st = sync ? tev_ptp_generate_internal_SYNC_pulse(asic) : ERR_ASIC_SW_OK;
  u64 ns = 0;
  u32 sub = 0;
  st |= tev::field_read(asic, fld::TrePtpAsicCapturedSystemTime_capturedSystemTimeNanoseconds, {}, &ns);
  st |= tev::field_read(asic, fld::TrePtpAsicCapturedSystemTime_capturedSystemTimeSubNanoseconds, {}, &sub);
  *seconds = ns / kNsPerSecond;
  *nanoseconds = static_cast<u32>(ns % kNsPerSecond);
  *sub_ns = sub;
  return st;
}

tev_status tev_ptp_config_system_time(u32 asic, u32, u64 time_ns, u32 set, u32 no_pulse) {
  const field_value time[] = {{fld::TrePtpAsicTimerControlStatus_systemTimeToSetNanoseconds, time_ns},
                              {fld::TrePtpAsicTimerControlStatus_setSystemTime, set},
                              {fld::TrePtpAsicTimerControlStatus_execute, set}};
  const tev_status st = stage(asic, time);
  return no_pulse ? st : st | execute_pulse(asic);
}

// The enable comes first and the ASIC second. Disabled, the drift and the
// clock choice keep what they hold.
tev_status tev_ptp_set_system_time(u32 enable, u32 asic, u64 drift_ns, u32 drift_sub_ns) {
  const field_value apply[] = {{fld::TrePtpAsicTimerControlStatus_setSystemTime, enable},
                               {fld::TrePtpAsicTimerControlStatus_loadDriftAdjust, enable},
                               {fld::TrePtpAsicTimerControlStatus_execute, enable},
                               {fld::TrePtpAsicTimerControlStatus_runSystemTimeOffNativeClock, enable},
                               {fld::TrePtpAsicTimerControlStatus_driftAdjustNanoseconds, drift_ns},
                               {fld::TrePtpAsicTimerControlStatus_driftAdjustSubNanoseconds, drift_sub_ns}};
  return tev::modify(asic, reg::TrePtpAsicTimerControlStatus, {}, apply, enable ? 6 : 3, on_fail::or_all);
}

tev_status tev_ptp_reset_clk_config(u32 asic) {
  const field_value clear[] = {{fld::TrePtpAsicTimerControlStatus_execute, 0},
                               {fld::TrePtpAsicTimerControlStatus_setSystemTime, 0},
                               {fld::TrePtpAsicTimerControlStatus_systemTimeToSetNanoseconds, u64{0}},
                               {fld::TrePtpAsicTimerControlStatus_systemTimeToSetSubNanoseconds, 0},
                               {fld::TrePtpAsicTimerControlStatus_offsetAdjustNanoseconds, u64{0}},
                               {fld::TrePtpAsicTimerControlStatus_offsetAdjustSubNanoseconds, 0},
                               {fld::TrePtpAsicTimerControlStatus_loadDriftAdjust, 0}};
  return stage(asic, clear);
}

tev_status tev_ptp_config_clk_offset(u32 asic, u32, u64 offset_ns, u32 enable) {
  if (!enable) return tev_ptp_reset_clk_config(asic);
  const field_value offset[] = {{fld::TrePtpAsicTimerControlStatus_makeOffsetAdjust, enable},
                                {fld::TrePtpAsicTimerControlStatus_offsetAdjustNanoseconds, offset_ns},
                                {fld::TrePtpAsicTimerControlStatus_offsetAdjustSubNanoseconds, 0}};
  return stage(asic, offset) | execute_pulse(asic);
}

tev_status tev_ptp_get_sif_egress_timestamp(u32, u32, u8* a, u8* b, u8* c, u8* d, u32* e, u32* f) {
  if (!a || !b || !c || !d || !e || !f) return ERR_ASIC_SW_NULL_PARAM;
  *a = *b = *c = *d = 0;
  *e = *f = 0;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

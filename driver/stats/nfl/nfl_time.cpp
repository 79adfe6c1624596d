// Flow timestamps: the compact time AD completed from the block's global
// time, the full-width timestamp-offload table, and the clears of runs of
// time-AD entries.
#include "nfl_internal.h"

namespace {

// Flow times are in units of 2048 global-time ticks; the time AD keeps the low
// 20 bits of the first-seen time and bits 14 to 19 of the last-seen time.
constexpr u32 kTickShift = 11;
constexpr u32 kAdBits = 20;
constexpr u64 kAdMask = (u64{1} << kAdBits) - 1;
constexpr u32 kLastSeenShift = 14;
constexpr u32 kTooOldBit = 63;

// The full time of a stored low part: the current time's high part, one
// period of the stored bits earlier when the stored part lies ahead of the
// current one (recorded before the low bits last wrapped).
u64 complete(u64 now, u64 stored) {
  u64 base = now & ~kAdMask;
  if (stored > (now & kAdMask) && base != 0) base -= kAdMask + 1;
  return base | stored;
}

struct time_ad {
  u32 first, last, too_old_first, too_old_last;
};
struct offload_time {
  u32 too_old_first, first_h, first_l, too_old_last, last_h, last_l;
};

u64 flow_time(u32 too_old, u32 high, u32 low) { return u64{too_old} << kTooOldBit | u64{high} << 32 | low; }

// Zero-writes entries first to first + count - 1 of one time AD; a run that
// is empty or wraps past 2^32 writes nothing. Entries past the table answer
// 0x8 without an access (an entry of 0xFFFF would otherwise clear the whole
// table). The banks carry on after a failure (or_all), the overflow tables end
// at the first (stop).
tev_status clear_time_ad(u32 asic, u16 reg_id, u32 first, u32 count, tev::on_fail policy) {
  const u32 end = first + count;
  if (end <= first) return ERR_ASIC_SW_OK;
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg_id, &entries)) return st;
  const tev_status st =
      tev::zero_entries(asic, reg_id, first, std::min(end, entries), policy, [](u32 e, tev::at* c) {
        *c = nfl::entry(e);
        return tev_status{ERR_ASIC_SW_OK};
      });
  if (st != ERR_ASIC_SW_OK && policy == tev::on_fail::stop) return st;
  return end > entries ? st | ERR_ASIC_SW_PARAM_OUT_OF_BOUND : st;
}

}  // namespace

extern "C" {

// A failed read of the global time is taken as time 0 and returned.
tev_status tev_nfl_read_nfl_timestamp_table(u32 asic, u32 core, u32 flat, u64* first_seen, u64* last_seen) {
  if (!first_seen || !last_seen) return ERR_ASIC_SW_NULL_PARAM;
  u32 area = 0, local = 0;
  if (tev_status st = nfl::locate(flat, &area, &local)) return st;
  const nfl_gen::nfl_area_row& a = nfl_gen::nfl_area[area];
  const tev::record_field rows[] = {TEV_RECORD_FIELD(time_ad, too_old_last, a.too_old_last),
                                    TEV_RECORD_FIELD(time_ad, too_old_first, a.too_old_first),
                                    TEV_RECORD_FIELD(time_ad, last, a.last_seen),
                                    TEV_RECORD_FIELD(time_ad, first, a.first_seen)};
  time_ad t{};
  if (tev_status st = tev::read_record(asic, a.time, nfl::entry(local), &t, rows, tev::on_fail::stop))
    return st;
  u64 global = 0;
  const tev_status st = tev_nfl_rw_global_time_reg(asic, core, 0, &global);
  if (st != ERR_ASIC_SW_OK) global = 0;
  const u64 now = global >> kTickShift;
  *first_seen = complete(now, t.first) | u64{t.too_old_first} << kTooOldBit;
  *last_seen = complete(now, u64{t.last} << kLastSeenShift) | u64{t.too_old_last} << kTooOldBit;
  return st;
}

tev_status tev_nfl_read_nfl_offload_timestamp_table(u32 asic, u32, u32 flat, u64* first_seen,
                                                    u64* last_seen) {
  if (!first_seen || !last_seen) return ERR_ASIC_SW_NULL_PARAM;
  u32 area = 0, local = 0;
  if (tev_status st = nfl::locate(flat, &area, &local)) return st;
  const nfl_gen::nfl_area_row& a = nfl_gen::nfl_area[area];
  const tev::record_field rows[] = {TEV_RECORD_FIELD(offload_time, too_old_first, a.off_too_old_first),
                                    TEV_RECORD_FIELD(offload_time, first_h, a.off_first_h),
                                    TEV_RECORD_FIELD(offload_time, first_l, a.off_first_l),
                                    TEV_RECORD_FIELD(offload_time, too_old_last, a.off_too_old_last),
                                    TEV_RECORD_FIELD(offload_time, last_h, a.off_last_h),
                                    TEV_RECORD_FIELD(offload_time, last_l, a.off_last_l)};
  offload_time t{};
  if (tev_status st = tev::read_record(asic, a.offload, nfl::entry(local), &t, rows, tev::on_fail::stop))
    return st;
  *first_seen = flow_time(t.too_old_first, t.first_h, t.first_l);
  *last_seen = flow_time(t.too_old_last, t.last_h, t.last_l);
  return ERR_ASIC_SW_OK;
}

tev_status tev_nfl_clear_nfl_flow_table_bank0_time_ad(u32 asic, u32, u32 first, u32 count) {
  return clear_time_ad(asic, nfl_gen::nfl_area[0].time, first, count, tev::on_fail::or_all);
}
tev_status tev_nfl_clear_nfl_flow_table_bank1_time_ad(u32 asic, u32, u32 first, u32 count) {
  return clear_time_ad(asic, nfl_gen::nfl_area[1].time, first, count, tev::on_fail::or_all);
}
tev_status tev_nfl_clear_nfl_flow_table_bank2_time_ad(u32 asic, u32, u32 first, u32 count) {
  return clear_time_ad(asic, nfl_gen::nfl_area[2].time, first, count, tev::on_fail::or_all);
}
tev_status tev_nfl_clear_nfl_flow_table_bank3_time_ad(u32 asic, u32, u32 first, u32 count) {
  return clear_time_ad(asic, nfl_gen::nfl_area[3].time, first, count, tev::on_fail::or_all);
}
tev_status tev_nfl_clear_nfl_flow_table_ingress_ovf_time_ad(u32 asic, u32, u32 first, u32 count) {
  return clear_time_ad(asic, nfl_gen::nfl_area[nfl::kIngressArea].time, first, count, tev::on_fail::stop);
}
tev_status tev_nfl_clear_nfl_flow_table_egress_ovf_time_ad(u32 asic, u32, u32 first, u32 count) {
  return clear_time_ad(asic, nfl_gen::nfl_area[nfl::kEgressArea].time, first, count, tev::on_fail::stop);
}

}  // extern "C"

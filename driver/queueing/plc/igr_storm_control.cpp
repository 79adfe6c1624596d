// Storm-control policers of the ingress block: the policer group of each port,
// the credit profiles, each policer's profile indexes, mode, current credit and
// enable, and the refresh interval of the family.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

#define STORM(table, name) fld::IgrStormControlPolicer##table##_##name

// One field read (write 0) or written from *value (write non-zero); a null
// value is refused. An entry on the every-entry wildcard is refused rather
// than written to every entry.
template <typename T>
tev_status access(u32 asic, const kel_field_ref& f, u32 entry, T* value, u32 write) {
  u32 e = 0;
  if (tev_status st = tev::computed_entry(entry, &e)) return st;
  return tev::access(asic, f, {.entry = e}, value, write);
}

}  // namespace

extern "C" {

tev_status tev_storm_control_policer_port_select_table_access(u32 asic, u32, u32 port, u8* group, u32 write) {
  return access(asic, STORM(PerPortSelectTable, stormControlPolicerGroup), port, group, write);
}

// Both fields are always accessed, refresh credit first; the OR of the two.
tev_status tev_storm_control_policer_profile_table_access(u32 asic, u32, u32 profile, u32* refresh_credit,
                                                          u32* max_credit, u32 write) {
  return access(asic, STORM(ProfileTable, refreshCredit), profile, refresh_credit, write) |
         access(asic, STORM(ProfileTable, maxCredit), profile, max_credit, write);
}
tev_status tev_storm_control_policer_refresh_credit_index_access(u32 asic, u32, u32 policer,
                                                                 u16* refresh_index, u16* max_index,
                                                                 u32 write) {
  return access(asic, STORM(CreditTable, refreshCreditIndex), policer, refresh_index, write) |
         access(asic, STORM(CreditTable, maxCreditIndex), policer, max_index, write);
}

tev_status tev_storm_control_policer_mode_access(u32 asic, u32, u32 policer, u8* mode, u32 write) {
  return access(asic, STORM(CreditTable, policerMode), policer, mode, write);
}
tev_status tev_storm_control_policer_current_credit_access(u32 asic, u32, u32 policer, u32* credit,
                                                           u32 write) {
  return access(asic, STORM(CreditTable, currentCredit), policer, credit, write);
}
tev_status tev_storm_control_policer_enable(u32 asic, u32, u32 policer, u8 enable) {
  return access(asic, STORM(CreditTable, policerEn), policer, &enable, 1);
}
tev_status tev_is_storm_control_policer_enabled(u32 asic, u32, u32 policer, u8* enabled) {
  return access(asic, STORM(CreditTable, policerEn), policer, enabled, 0);
}

tev_status tev_storm_control_policer_refresh_interval_access(u32 asic, u32, u32* interval, u32 write) {
  return tev::access(asic, STORM(RefreshInterval, refreshInterval), {}, interval, write);
}
tev_status tev_storm_control_policer_refresh_enable(u32 asic, u32, u8 enable) {
  return tev::field_write(asic, STORM(RefreshInterval, refreshEn), {}, enable);
}

}  // extern "C"

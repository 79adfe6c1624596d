// XBA: the associated-data side of the eight ASE lookup engines. Per ASE and
// TQD a MAB, per TQD an AD memory, the super-TQD priorities, and per ASE four
// port slots (default AD, statistics enable and select, access byte), plus the
// ASE selector table.
#include "htm_engine.h"

namespace {

using namespace htm;

// Value an ASE selector entry takes when its engine is detached.
constexpr u32 kAseDetached = 8;

bool slot_ok(u32 port, u32 instance) { return instance < kAses && port < kEnginePorts; }

tev_status slot_check(u32 port, u32 instance) {
  return slot_ok(port, instance) ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
}

// One control field of the (instance, port) slot, written or read.
using slot_field = kel_field_ref htm_gen::xba_port_slot_row::*;
tev_status slot_set(u32 asic, u32 port, u32 instance, slot_field f, u8 value) {
  if (tev_status st = slot_check(port, instance)) return st;
  return slot_write(asic, htm_gen::xba_port_slot[instance][port].*f, {}, value);
}
tev_status slot_get(u32 asic, u32 port, u32 instance, slot_field f, u8* out) {
  if (tev_status st = slot_check(port, instance)) return st;
  return slot_read(asic, htm_gen::xba_port_slot[instance][port].*f, {}, out);
}

}  // namespace

extern "C" {

// A MAB of the TQD: write builds the entry from zero and writes nothing after
// a failed set; read fills the record's priorities and index base.
tev_status tev_htm_write_xba_tqd_mab(u32 asic, u32, u32 ase, u32 tqd, u32 entry, htm_mab_config* mab,
                                     u32 write) {
  if (tev_status st = tev::check({{mab != nullptr, ERR_ASIC_SW_NULL_PARAM},
                                  {tqd < kTqds, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
                                  {ase < kAses, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  const htm_gen::xba_tqd_mab_row& m = htm_gen::xba_tqd_mab[ase][tqd];
  const tev::record_field rows[] = {TEV_RECORD_FIELD(htm_mab_config, srip3Priority, m.srip3),
                                    TEV_RECORD_FIELD(htm_mab_config, srip2Priority, m.srip2),
                                    TEV_RECORD_FIELD(htm_mab_config, srip1Priority, m.srip1),
                                    TEV_RECORD_FIELD(htm_mab_config, srip0Priority, m.srip0),
                                    TEV_RECORD_FIELD(htm_mab_config, indexBase, m.index_base)};
  const tev::at at{.entry = entry};
  return write ? tev::write_record(asic, m.reg, at, mab, rows, tev::on_fail::stop)
               : tev::read_record(asic, m.reg, at, mab, rows, tev::on_fail::stop);
}

tev_status tev_htm_write_xba_tqd_ad(u32 asic, u32, u32 tqd, u32 entry, const htm_engine_ad* ad) {
  if (tev_status st = tev::check(
          {{ad != nullptr, ERR_ASIC_SW_NULL_PARAM}, {tqd < kAdTqds, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  const htm_gen::xba_tqd_ad_row& m = htm_gen::xba_tqd_ad[tqd];
  return tev::write_record(asic, m.reg, {.entry = entry}, ad, engine_ad_rows(m).r, tev::on_fail::stop);
}

tev_status tev_htm_read_xba_tqd_ad(u32 asic, u32, u32 tqd, u32 entry, htm_engine_ad* out) {
  if (tev_status st = tev::check(
          {{out != nullptr, ERR_ASIC_SW_NULL_PARAM}, {tqd < kAdTqds, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  const htm_gen::xba_tqd_ad_row& m = htm_gen::xba_tqd_ad[tqd];
  return tev::read_record(asic, m.reg, {.entry = entry}, out, engine_ad_rows(m).r, tev::on_fail::stop);
}

tev_status tev_htm_write_xba_stqd_config(u32 asic, u32, u32 tqd, u32 srip, u8 priority) {
  if (tev_status st = tev::check(
          {{tqd < kTqds, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}, {srip < kSrips, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  return tev::field_write(asic, htm_gen::xba_stqd_priority[tqd][srip].field, {}, priority);
}

tev_status tev_htm_write_xba_default_ad(u32 asic, u32, u32 port, u32 instance, const htm_engine_ad* ad,
                                        u8 enable) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = slot_check(port, instance)) return st;
  return write_default_ad(asic, htm_gen::xba_port_slot[instance][port], {}, *ad, enable);
}

tev_status tev_htm_read_xba_default_ad(u32 asic, u32, u32 port, u32 instance, htm_engine_ad* out,
                                       u8* enable) {
  if (!out || !enable) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = slot_check(port, instance)) return st;
  return read_default_ad(asic, htm_gen::xba_port_slot[instance][port], {}, out, enable);
}

tev_status tev_htm_write_xba_stats_en(u32 asic, u32, u32 port, u32 instance, u8 value) {
  return slot_set(asic, port, instance, &htm_gen::xba_port_slot_row::stats_en, value);
}

tev_status tev_htm_read_xba_stats_en(u32 asic, u32, u32 port, u32 instance, u8* out) {
  return slot_get(asic, port, instance, &htm_gen::xba_port_slot_row::stats_en, out);
}

tev_status tev_htm_write_xba_stats_sel(u32 asic, u32, u32 port, u32 instance, u8 value) {
  return slot_set(asic, port, instance, &htm_gen::xba_port_slot_row::stats_sel, value);
}

tev_status tev_htm_read_xba_stats_sel(u32 asic, u32, u32 port, u32 instance, u8* out) {
  return slot_get(asic, port, instance, &htm_gen::xba_port_slot_row::stats_sel, out);
}

tev_status tev_htm_write_xba_accbyte_sel(u32 asic, u32, u32 port, u32 instance, u8 value) {
  return slot_set(asic, port, instance, &htm_gen::xba_port_slot_row::acc_byte_sel, value);
}

tev_status tev_htm_read_xba_accbyte_sel(u32 asic, u32, u32 port, u32 instance, u8* out) {
  return slot_get(asic, port, instance, &htm_gen::xba_port_slot_row::acc_byte_sel, out);
}

// Selector entries move whole; no width check is made on them.
tev_status tev_htm_rw_xba_ase_selector(u32 asic, u32, u32 entry, u32* image, u32 write) {
  return selector_access(asic, reg::XbaSeSel, entry, image, write);
}

tev_status tev_htm_xba_ase_selector_detach(u32 asic, u32, u32 entry) {
  return tev::word_write<reg::XbaSeSel>(asic, {.entry = entry}, kAseDetached);
}

}  // extern "C"

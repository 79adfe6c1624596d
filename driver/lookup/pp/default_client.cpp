// Default-client TCAMs and tables of the ingress and egress packet processors:
// entry i of a table names the client LE of entry i of its TCAM.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

struct default_client {
  u16 tcam;
  kel_field_ref x, y;
  u16 table;
  kel_field_ref le_index;
};
const default_client kIpp = {reg::IppDefaultClientTcam, fld::IppDefaultClientTcam_defaultClientTcamX,
                             fld::IppDefaultClientTcam_defaultClientTcamY, reg::IppDefaultClientTable,
                             fld::IppDefaultClientTable_defaultClientLeIndex};
const default_client kEpp = {reg::EppDefaultClientTcam, fld::EppDefaultClientTcam_defaultClientTcamX,
                             fld::EppDefaultClientTcam_defaultClientTcamY, reg::EppDefaultClientTable,
                             fld::EppDefaultClientTable_defaultClientLeIndex};

// The TCAM entry's Y then X, then the table entry; every access is made.
tev_status read_pair(u32 asic, const default_client& d, u32 index, u32* x, u32* y, u32* le_index) {
  const tev::at at{.entry = index};
  tev::entry_image tcam(d.tcam), table(d.table);
  tev_status st = tev::reg_read(asic, d.tcam, at, tcam.w);
  if (st != ERR_ASIC_SW_OK) tcam.clear();
  st |= tev::field_get(asic, d.y, tcam.w, y) | tev::field_get(asic, d.x, tcam.w, x);
  const tev_status read = tev::reg_read(asic, d.table, at, table.w);
  if (read != ERR_ASIC_SW_OK) table.clear();
  return st | read | tev::field_get(asic, d.le_index, table.w, le_index);
}

// The TCAM entry is written before its table entry, each built from zero.
tev_status write_pair(u32 asic, const default_client& d, u32 index, u32 x, u32 y, u32 le_index) {
  const tev::at at{.entry = index};
  const tev::field_value key[] = {{d.y, y}, {d.x, x}};
  const tev::field_value le[] = {{d.le_index, le_index}};
  const tev_status st = tev::write_from_zero(asic, d.tcam, at, key, on_fail::or_all);
  return st | tev::write_from_zero(asic, d.table, at, le, on_fail::or_all);
}

tev_status set_default(u32 asic, const default_client& d, u32 index, const u32* le_index) {
  if (!le_index) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value le[] = {{d.le_index, *le_index}};
  return tev::write_from_zero(asic, d.table, {.entry = index}, le, on_fail::or_all);
}

tev_status get_default(u32 asic, const default_client& d, u32 index, u32* le_index) {
  if (!le_index) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read_in_table(asic, d.le_index, {.entry = index}, le_index);
}

}  // namespace

extern "C" {

// ingress: 1 the ingress memories, 0 the egress ones; op: 0 read, 1 write.
// Any other ingress or op value is refused with 0x4 and no access.
tev_status tev_client_default_entry(u32 asic, u32, u32 index, u32* x, u32* y, u32* le_index, u32 ingress,
                                    u32 op) {
  if (!x || !y || !le_index) return ERR_ASIC_SW_INVALID_PARAM;
  const default_client& d = ingress ? kIpp : kEpp;
  u32 entries = 0;
  if (asic_get_reg_num_entries(asic, d.tcam, &entries) != ERR_ASIC_SW_OK) return ERR_ASIC_SW_REG_INVALID;
  if (index >= entries) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (ingress > 1 || op > 1) return ERR_ASIC_SW_INVALID_PARAM;
  return op ? write_pair(asic, d, index, *x, *y, *le_index) : read_pair(asic, d, index, x, y, le_index);
}

tev_status tev_ipp_set_default_client(u32 asic, u32, u32 index, const u32* le_index) {
  return set_default(asic, kIpp, index, le_index);
}
tev_status tev_ipp_get_default_client(u32 asic, u32, u32 index, u32* le_index) {
  return get_default(asic, kIpp, index, le_index);
}
tev_status tev_epp_set_default_client(u32 asic, u32, u32 index, const u32* le_index) {
  return set_default(asic, kEpp, index, le_index);
}
tev_status tev_epp_get_default_client(u32 asic, u32, u32 index, u32* le_index) {
  return get_default(asic, kEpp, index, le_index);
}

}  // extern "C"

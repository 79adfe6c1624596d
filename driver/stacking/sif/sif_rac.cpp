// Ring access controllers (RACs 0 and 1): the control register and its
// enables, the status word, the error and traffic counters and the PMA lane
// control. Every per-RAC register has two entries: the RAC number (its low 16
// bits) is the entry; the core argument is accepted and not used.
#include <iterator>

#include "regdb_families.h"
#include "sif_access.h"
#include "tev_record.h"

namespace {

using tev::sif::entry_of;
using tev::sif::table_field;

// Trace texts of this file, indexed by the MSG_ ids in sif_rac_msgs. Each text's format arguments
// must match the values passed to notice, which emits them at notice level whether or not the
// driver's notice flag is set.
#define SIF_RAC_MSGS(X)                                                                    \
  X(MSG_FIELD_ACCESS_WRITE, "tev_sif_rac_pma_control_field_access write")                  \
  X(MSG_FIELD_ACCESS_READ, "tev_sif_rac_pma_control_field_access read")                    \
  X(MSG_RECEIVE_INVERT0, "SifRacPmaControl_receiveInvert0[%d][%d]=%d wr=%d eCode=%d")      \
  X(MSG_TX_LANE_SELECT0, "SifRacPmaControl_transmitLaneSelect0[%d][%d]=%d wr=%d eCode=%d") \
  X(MSG_TX_LANE_SELECT1, "SifRacPmaControl_transmitLaneSelect1[%d][%d]=%d wr=%d eCode=%d") \
  X(MSG_TX_LANE_SELECT2, "SifRacPmaControl_transmitLaneSelect2[%d][%d]=%d wr=%d eCode=%d") \
  X(MSG_TX_LANE_SELECT3, "SifRacPmaControl_transmitLaneSelect3[%d][%d]=%d wr=%d eCode=%d") \
  X(MSG_RECEIVE_INVERT0_FAILED, "tev_sif_rac_pma_control_receive_invert0 write:0x%x")      \
  X(MSG_PMA_SET_FAILED,                                                                    \
    "Failed to set REG_WRITE_SifRacPmaControl[%d][%d] Rac No = %d, Field_idx = %d, eCode = %d")
VTLOG_MESSAGES(sif_rac_msgs, SIF_RAC_MSGS)

const table_field kRacControl[] = {
    {fld::SifRacControl_copyEn},
    {fld::SifRacControl_deployToken},
    {fld::SifRacControl_disablePmaChecks},
    {fld::SifRacControl_forceSync},
    {fld::SifRacControl_greenPowerDisable},
    {fld::SifRacControl_init},
    {fld::SifRacControl_initRacInfoLinkedList},
    {fld::SifRacControl_insertEn},
    {fld::SifRacControl_messageEn},
    {fld::SifRacControl_reOrderEn},
    {fld::SifRacControl_stripEn},
    {fld::SifRacControl_toPbcEn},
    {fld::SifRacControl_transmitEn},
};

// Per-field control access: the RAC number's low 16 bits are the entry, and every field in the
// control table is both readable and writable.
tev_status rac_control(u32 asic, u32 rac, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::rac_control_fields, asic, entry_of(rac), f.index, value, write);
}

// The fields of the status record, in record order.
#define RAC_STATUS(member) TEV_RECORD_FIELD(sif_rac_status, member, fld::SifRacStatus_##member)
// Listed in record order; the static_assert below stops the build if the record gains or loses a
// word that has no row here.
constexpr tev::record_field kRacStatus[] = {
    RAC_STATUS(active),         RAC_STATUS(available),       RAC_STATUS(copyOk),    RAC_STATUS(disabled),
    RAC_STATUS(insertOk),       RAC_STATUS(linkOk),          RAC_STATUS(messageOk), RAC_STATUS(noDataOnRing),
    RAC_STATUS(pcsAlignmentOk), RAC_STATUS(pcsCodewordSync), RAC_STATUS(reOrderOk), RAC_STATUS(slapId),
    RAC_STATUS(stripOk),        RAC_STATUS(syncOk),          RAC_STATUS(toPbcOk),   RAC_STATUS(transmitOk),
};
#undef RAC_STATUS
static_assert(std::size(kRacStatus) * sizeof(u32) == sizeof(sif_rac_status));

// The PMA control fields that the field access reaches, with their trace.
struct pma_field {
  kel_field_ref f;
  unsigned msg;
};
// Only these five PMA fields can be reached through the field access. Each carries the trace id
// used when it is read or written.
constexpr pma_field kPmaFields[] = {
    {fld::SifRacPmaControl_receiveInvert0, MSG_RECEIVE_INVERT0},
    {fld::SifRacPmaControl_transmitLaneSelect0, MSG_TX_LANE_SELECT0},
    {fld::SifRacPmaControl_transmitLaneSelect1, MSG_TX_LANE_SELECT1},
    {fld::SifRacPmaControl_transmitLaneSelect2, MSG_TX_LANE_SELECT2},
    {fld::SifRacPmaControl_transmitLaneSelect3, MSG_TX_LANE_SELECT3},
};
// Linear search by field index. Any index not in the five rows gives null, which the field access
// turns into ERR_ASIC_SW_INVALID_PARAM.
const pma_field* pma_field_of(u32 index) {
  for (const pma_field& p : kPmaFields)
    if (p.f.index == index) return &p;
  return nullptr;
}

// The type of out selects the width of the read; every caller here passes a u32 pointer.
template <typename T>
tev_status counter(u32 asic, const kel_field_ref& f, u32 rac, T* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, f, {.entry = entry_of(rac)}, out);
}
// The 40-bit counters as two words, low word first.
tev_status wide_counter(u32 asic, const kel_field_ref& f, u32 rac, u32 out[2]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // Always read mode (write is 0): a 40-bit count of 0x123456789A comes back as out[0] =
  // 0x3456789A and out[1] = 0x12.
  return tev::sif::two_word_field(asic, f, {.entry = entry_of(rac)}, out, 0);
}

}  // namespace

namespace tev::sif {
const field_table rac_control_fields{kRacControl};
}  // namespace tev::sif

extern "C" {

// Whole-register access: a write replaces all control fields at once. register_access refuses a
// write at the every-entry wildcard; reads are not checked.
tev_status tev_sif_rac_control(u32 asic, u32, u32 rac, u32* value, u32 write) {
  return tev::sif::register_access(asic, reg::SifRacControl, entry_of(rac), value, write);
}

#define SIF_RAC_CONTROL_ACCESSOR(name, field)                                \
  tev_status name(u32 asic, u32, u32 rac, u32* value, u32 write) {           \
    return rac_control(asic, rac, fld::SifRacControl_##field, value, write); \
  }
// The generated accessors ignore the core. The init_info and init_rac_info forms both reach the
// same initRacInfoLinkedList field.
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_copy_en, copyEn)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_disable_pma_checks, disablePmaChecks)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_force_sync, forceSync)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_green_power_disable, greenPowerDisable)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_init_info_linked_list, initRacInfoLinkedList)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_init_rac_info_linked_list, initRacInfoLinkedList)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_insert_en, insertEn)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_message_en, messageEn)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_re_order_en, reOrderEn)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_strip_en, stripEn)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_to_pbc_en, toPbcEn)
SIF_RAC_CONTROL_ACCESSOR(tev_sif_rac_control_transmit_en, transmitEn)
#undef SIF_RAC_CONTROL_ACCESSOR

tev_status tev_sif_rac_data_crc_error_cnt(u32 asic, u32, u32 rac, u32, u32* out) {
  // The fourth argument is accepted and not used, as in every counter read below.
  return counter(asic, fld::SifRacDataCrcErrorCnt_count, rac, out);
}
tev_status tev_sif_rac_rw_crc_error_cnt(u32 asic, u32, u32 rac, u32, u32* out) {
  return counter(asic, fld::SifRacRwCrcErrorCnt_count, rac, out);
}
tev_status tev_sif_rac_invalid_ring_word_cnt(u32 asic, u32, u32 rac, u32, u32* out) {
  return counter(asic, fld::SifRacInvalidRingWordCnt_count, rac, out);
}
tev_status tev_sif_rac_pcs_code_word_error_cnt(u32 asic, u32, u32 rac, u32, u32* out) {
  return counter(asic, fld::SifRacPcsCodeWordErrorCnt_count, rac, out);
}
tev_status tev_sif_rac_inserted_cnt(u32 asic, u32, u32 rac, u32, u32 out[2]) {
  return wide_counter(asic, fld::SifRacInsertedCnt_count, rac, out);
}
tev_status tev_sif_rac_copied_cnt(u32 asic, u32, u32 rac, u32, u32 out[2]) {
  return wide_counter(asic, fld::SifRacCopiedCnt_count, rac, out);
}

// The record is filled only from an image that was read.
tev_status tev_sif_read_rac_status(u32 asic, u32, u32 rac, sif_rac_status* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::SifRacStatus, {.entry = entry_of(rac)}, out, kRacStatus,
                          tev::on_fail::stop);
}

// Whole-image write of the PMA control. An entry at or past the every-entry wildcard gets
// ERR_ASIC_SW_PARAM_OUT_OF_BOUND and nothing is written. Any failure is traced with the caller's
// RAC number as given, not its masked entry.
tev_status tev_sif_rac_pma_control_field_set_generic(u32 asic, u32 core, u32 rac, u32 value) {
  const u32 entry = entry_of(rac);
  const tev_status st = entry >= tev::kAllEntries
                            ? ERR_ASIC_SW_PARAM_OUT_OF_BOUND
                            : tev::word_write<reg::SifRacPmaControl>(asic, {.entry = entry}, value);
  if (st) tev::sif::notice(sif_rac_msgs, MSG_PMA_SET_FAILED, asic, core, rac, value, st);
  return st;
}

// The image goes back even when a selection was refused.
tev_status tev_sif_rac_pma_control_set_transmit_lane_select0123(u32 asic, u32, u32 rac, u32,
                                                                const u32 sel[4]) {
  if (!sel) return ERR_ASIC_SW_NULL_PARAM;
  // The four lane selects are indexed 0 to 3 in the same order as sel.
  const auto& lanes = fld::SifRacPmaControl_transmitLaneSelectN;
  const tev::field_value select[] = {
      {lanes[0], sel[0]}, {lanes[1], sel[1]}, {lanes[2], sel[2]}, {lanes[3], sel[3]}};
  // With or_all, every selection that can be stored is stored and the statuses are combined. The
  // image is written back even if one selection was refused.
  return tev::modify(asic, reg::SifRacPmaControl, {.entry = entry_of(rac)}, select, tev::on_fail::or_all);
}

tev_status tev_sif_rac_pma_control_field_access(u32 asic, u32 core, u32 rac, u32 field_index, u32* value,
                                                u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c{.entry = entry_of(rac)};
  const pma_field* p = pma_field_of(field_index);
  // Read mode: an unknown field is traced and refused with no access. A known field is read into a
  // local, so *value changes only when the read worked.
  if (!write) {
    if (!p) {
      tev::sif::notice(sif_rac_msgs, MSG_FIELD_ACCESS_READ);
      return ERR_ASIC_SW_INVALID_PARAM;
    }
    u32 v = 0;
    const tev_status st = tev::field_read(asic, p->f, c, &v);
    if (st == ERR_ASIC_SW_OK) *value = v;
    tev::sif::notice(sif_rac_msgs, p->msg, asic, core, v, 0u, st);
    return st;
  }
  // Write mode with an unknown field: if the register read fails, that read's status is returned
  // rather than ERR_ASIC_SW_INVALID_PARAM.
  if (!p) {
    // The control is read before a field it does not have is refused.
    u32 img[regwords::SifRacPmaControl] = {};
    if (tev_status st = tev::reg_read(asic, reg::SifRacPmaControl, c, img)) return st;
    tev::sif::notice(sif_rac_msgs, MSG_FIELD_ACCESS_WRITE);
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  // The field is stored into the image inside the modify step and traced with wr=1. With or_all,
  // the image is still written back when the store was refused.
  return tev::modify(asic, reg::SifRacPmaControl, c, tev::on_fail::or_all, [&](u32* img) -> tev_status {
    const tev_status set = tev::field_set(asic, p->f, *value, img);
    tev::sif::notice(sif_rac_msgs, p->msg, asic, core, *value, 1u, set);
    return set;
  });
}

tev_status tev_sif_rac_pma_control_receive_invert0(u32 asic, u32 core, u32 rac, u32* value, u32 write) {
  // entry_of is applied again inside the field access; masking twice gives the same entry.
  const tev_status st = tev_sif_rac_pma_control_field_access(
      asic, core, entry_of(rac), fld::SifRacPmaControl_receiveInvert0.index, value, write);
  // Any failure is traced and then answered as ERR_ASIC_SW_INVALID_PARAM, including the
  // ERR_ASIC_SW_NULL_PARAM of a null value.
  if (st == ERR_ASIC_SW_OK) return st;
  tev::sif::notice(sif_rac_msgs, MSG_RECEIVE_INVERT0_FAILED, st);
  return ERR_ASIC_SW_INVALID_PARAM;
}

}  // extern "C"

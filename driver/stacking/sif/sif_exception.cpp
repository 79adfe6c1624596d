// Stack interface exceptions: the two enable registers of the A8 flags, the
// decoder of the pending A8 flags and the fill and drain enables of the two
// segment linked-list buffers. Every access is at core 0, TLA 0, instance 0;
// a buffer number (its low 16 bits) is the entry of its buffer information.
#include <iterator>

#include "sif_access.h"
#include "tev_record.h"

namespace {

using tev::sif::entry_of;
using tev::sif::table_field;

// The A8 enables that the per-field accessors reach. Each row keeps the default read and write
// flags, and row order does not matter because lookup goes by field index.
const table_field kEnableA8[] = {
    {fld::SifExceptionIntEnableA8_sifBallotDone},
    {fld::SifExceptionIntEnableA8_sifBallotSpeedChangeNeeded},
    {fld::SifExceptionIntEnableA8_sifRacInfoLinkedListInitDone0},
    {fld::SifExceptionIntEnableA8_sifRacInfoLinkedListInitDone1},
    {fld::SifExceptionIntEnableA8_sifSegmentBufferLinkedListInitDone0},
    {fld::SifExceptionIntEnableA8_sifSegmentBufferLinkedListInitDone1},
};
// Only the two ballot enables of B8 can be reached field by field, in both modes.
const table_field kEnableB8[] = {{fld::SifExceptionIntEnableB8_sifBallotDone},
                                 {fld::SifExceptionIntEnableB8_sifBallotSpeedChangeNeeded}};
// Both enables of a buffer's information entry, readable and writable.
const table_field kSegmentBuffer[] = {{fld::SifSegmentLinkedListBufferInfo_drainEn},
                                      {fld::SifSegmentLinkedListBufferInfo_fillEn}};

// The A8 enable register is reached at entry 0 in every call; only the field's index is passed on
// to the table lookup.
tev_status enable_a8(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::enable_a8_fields, asic, 0, f.index, value, write);
}
tev_status enable_b8(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::enable_b8_fields, asic, 0, f.index, value, write);
}
// Only the low 16 bits of the buffer number choose the entry, so buffer 0x10001 reaches entry 1,
// the same as buffer 1.
tev_status segment_buffer(u32 asic, u32 buffer, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(tev::sif::segment_buffer_fields, asic, entry_of(buffer), f.index, value,
                                write);
}

// The decoded A8 flags and the record word each lands in.
#define A8(member) TEV_RECORD_FIELD(sif_exception_a8, member, fld::SifExceptionInterruptA8_##member)
// Each decoded flag is paired with the record member it is stored into; read_record fills the
// members from this list.
constexpr tev::record_field kDecoded[] = {
    A8(sifBallotDone),
    A8(sifBallotOverallTimerExpires),
    A8(sifBallotPerStateTimerExpires),
    A8(sifBallotSpeedChangeNeeded),
    A8(sifBallotStart),
    A8(sifDebugSent),
    A8(sifEastNeighborChange),
    A8(sifMessageReceiveBufferCreditsEmpty),
    A8(sifMessageReceived),
    A8(sifMessageSent),
    A8(sifNodeIdChanged),
    A8(sifOob3in2DropCntOverflow),
    A8(sifOobFlushDropCntOverflow),
    A8(sifOobStackSifCreditDropCntOverflow),
    A8(sifOobStackSifMtuDropCntOverflow),
    A8(sifOobSupSifMtuDropCntOverflow),
    A8(sifRacInfoLinkedListInitDone0),
    A8(sifRacInfoLinkedListInitDone1),
    A8(sifSegmentBuffer0LinkedListSpill),
    A8(sifSegmentBuffer1LinkedListSpill),
    A8(sifSegmentBufferLinkedListInitDone0),
    A8(sifSegmentBufferLinkedListInitDone1),
    A8(sifStackTopologyChange),
    A8(sifUnmappedDestIndex),
    A8(sifWestNeighborChange),
};
#undef A8
// Fixes the list at 25 flags. It is not tied to the record's size, because the record has words
// that no flag fills.
static_assert(std::size(kDecoded) == 25);

}  // namespace

namespace tev::sif {
// table_access takes these spans. The accessors above name the spans, not the arrays, so a table's
// contents are changed in the arrays alone.
const field_table enable_a8_fields{kEnableA8};
const field_table enable_b8_fields{kEnableB8};
const field_table segment_buffer_fields{kSegmentBuffer};
}  // namespace tev::sif

extern "C" {

// Whole-register form at entry 0: a write replaces every A8 enable at once with *value, and the
// core and instance arguments are ignored.
tev_status tev_sif_exception_interrupt_a8(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::sif::register_access(asic, reg::SifExceptionIntEnableA8, 0, value, write);
}
tev_status tev_sif_exception_interrupt_b8(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::sif::register_access(asic, reg::SifExceptionIntEnableB8, 0, value, write);
}

// Each generated accessor ignores its core and instance. The field token is pasted onto
// SifExceptionIntEnable, so its A8_ or B8_ prefix picks the register and must match the reg_fn
// given.
#define SIF_ENABLE_ACCESSOR(name, reg_fn, field)                          \
  tev_status name(u32 asic, u32, u32, u32* value, u32 write) {            \
    return reg_fn(asic, fld::SifExceptionIntEnable##field, value, write); \
  }
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_a8_ballot_done, enable_a8, A8_sifBallotDone)
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_a8_speed_change, enable_a8, A8_sifBallotSpeedChangeNeeded)
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_a8_sif_rac_info_linked_list_init_done_0, enable_a8,
                    A8_sifRacInfoLinkedListInitDone0)
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_a8_sif_rac_info_linked_list_init_done_1, enable_a8,
                    A8_sifRacInfoLinkedListInitDone1)
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_a8_sif_segment_buffer_linked_list_init_done_0, enable_a8,
                    A8_sifSegmentBufferLinkedListInitDone0)
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_a8_sif_segment_buffer_linked_list_init_done_1, enable_a8,
                    A8_sifSegmentBufferLinkedListInitDone1)
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_b8_ballot_done, enable_b8, B8_sifBallotDone)
SIF_ENABLE_ACCESSOR(tev_sif_exception_interrupt_b8_speed_change, enable_b8, B8_sifBallotSpeedChangeNeeded)
#undef SIF_ENABLE_ACCESSOR

tev_status tev_sif_segment_linked_list_fill_enable(u32 asic, u32, u32 buffer, u32* value, u32 write) {
  // Fill and drain share one table and one entry; they differ only in the field index passed.
  return segment_buffer(asic, buffer, fld::SifSegmentLinkedListBufferInfo_fillEn, value, write);
}
tev_status tev_sif_segment_linked_list_drain_enable(u32 asic, u32, u32 buffer, u32* value, u32 write) {
  return segment_buffer(asic, buffer, fld::SifSegmentLinkedListBufferInfo_drainEn, value, write);
}

// The pending flags are only read (clearing them is the caller's business);
// the record words without a decoded flag keep what the caller put there.
tev_status tev_sif_read_sif_exception_interrupt_a8(u32 asic, u32, u32, sif_exception_a8* out) {
  // A null record is refused before the register is read.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::SifExceptionInterruptA8, {}, out, kDecoded, tev::on_fail::stop);
}

}  // extern "C"

// The accessor form shared by the stack interface (SIF) operations:
// (asic, core, inst, u32 *value, u32 write) -> 0 or ERR_ASIC_SW_PARAM.
//
// - Write mode is a read-modify-write made by the driver: the register is read
//   (a failed read ends the operation), the one field is stored into the image
//   and the image is written back, even when the access layer refused the store
//   (a value too wide, a read-only field): the register then keeps its content.
// - Read mode reads the field; *value is stored only when the read worked.
// - Whatever the access layer reports, the accessor answers ERR_ASIC_SW_PARAM:
//   its flags are not passed on.
//
// The accessors of one register share a field table: the field indexes of that
// register that its accessors reach, and which way. Any other index is answered
// with ERR_ASIC_SW_INVALID_PARAM (in write mode after the register was read).
#pragma once
#include <span>

#include "tev_api.h"
#include "tev_kit.h"

namespace tev::sif {

// The status of a failing accessor of the SIF form.
constexpr tev_status kFailed = ERR_ASIC_SW_PARAM;

// A caller's RAC, channel or buffer number addresses the entry of its low 16 bits.
constexpr u32 entry_of(u32 n) { return n & 0xFFFF; }

// One field that a register's accessors reach, and in which modes.
struct table_field {
  kel_field_ref f;
  bool read = true;
  bool write = true;
};
using field_table = std::span<const table_field>;

// The accessor form on the field of `index` in the table, at one entry.
tev_status table_access(field_table table, u32 asic, u32 entry, u32 index, u32* value, u32 write);

// The accessor form on a whole register: write mode writes *value as the
// register image, read mode reads the image into *value. The every-entry
// wildcard is refused like an entry past the table (no write to all entries).
tev_status register_access(u32 asic, u16 reg_id, u32 entry, u32* value, u32 write);

// A field of up to 64 bits as two words, low word first: written from them,
// or read into them (stored only when the read worked). The access layer's status.
tev_status two_word_field(u32 asic, const kel_field_ref& f, const tev::at& c, u32 value[2], u32 write);

// Trace records of the SIF operations that are emitted at notice level
// whether or not the driver's notice flag is set.
template <typename... Args>
void notice(const vtlog_msg_table& table, unsigned id, Args... args) {
  tev::trace(1, VTLOG_NOTICE, table, id, args...);
}

// The field tables of the SIF registers (their accessors pass fixed indexes).
extern const field_table control_fields;            // SifControl, 0 to 23
extern const field_table timing_control_fields;     // SifTimingControl, 0 and 1
extern const field_table info_fields;               // SifInfo, 0, 3, 6 to 13
extern const field_table rac_control_fields;        // SifRacControl, 0 to 12
extern const field_table message_control_fields;    // SifMessageControl: writes 2, 3, 9, 11, 12; reads 12
extern const field_table credit_update_fields;      // SifMessageCreditUpdate, 0 to 2
extern const field_table enable_a8_fields;          // SifExceptionIntEnableA8, 0, 4, 17, 18, 21, 22
extern const field_table enable_b8_fields;          // SifExceptionIntEnableB8, 0 and 4
extern const field_table segment_buffer_fields;     // SifSegmentLinkedListBufferInfo, 4 and 6
extern const field_table channel_select_fields;     // SifSerdesChannelSelect, 0 to 2
extern const field_table channel_control_fields;    // SifSerdesChannelControl, 0 to 2
extern const field_table channel_status_fields;     // SifSerdesChannelStatus, 0 to 5
extern const field_table hss_dft_control_fields;    // SifSerdesHssDftControl, 0 to 4
extern const field_table macro_control_fields;      // SifSerdesMacroControl, 0 to 2
extern const field_table macro_status_fields;       // SifSerdesMacroStatus, 0 and 1
extern const field_table prbs_rx_or_tx_bar_fields;  // SifSerdesPrbsRxOrTxBar, 0

}  // namespace tev::sif

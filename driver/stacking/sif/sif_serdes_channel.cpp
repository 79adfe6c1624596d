// Stack SerDes behind the SIF registers of the VN ASIC: the 128 channel
// registers, the channel selection, per-channel control and status, the
// receive clock test controls, macro control and status and the PRBS
// generator and checker. The registers exist only in the VN database: on the
// others the access layer answers every access with ERR_ASIC_SW_REG_INVALID.
// Every access is at core 0, TLA 0, instance 0; a channel number (its low 16
// bits) is the entry of the per-channel registers.
#include "regdb_families.h"
#include "sif_access.h"
#include "tev_variant.h"

namespace {

using tev::sif::entry_of;
using tev::sif::table_field;

// The trace written after each channel register write: the register number, the value asked for
// and the value read back.
#define SIF_CHANNEL_MSGS(X) X(MSG_CHANNEL_WRITE, "for register %d, writing 0x%x, getting 0x%x\n")
VTLOG_MESSAGES(sif_channel_msgs, SIF_CHANNEL_MSGS)

// Field n of the channel registers is channel register n, whatever its place
// in the register's field list (the names sort as text: _0, _1, _10, _100...).
const auto& kChannelRegisters = fld::SifSerdesChannelRegisters_sifSerdesChannelRegister_N;
// Bounds every request number: valid_request refuses any number at or above this count, so
// kChannelRegisters[req->number] is never indexed out of range.
constexpr u32 kChannelRegisterCount = std::size(fld::SifSerdesChannelRegisters_sifSerdesChannelRegister_N);
// The mask that writes the channel register whole, without reading it first.
constexpr u32 kWholeWord = 0xFFFF;

// Each table below lists the fields of one register; the accessors pass a table together with a
// field's index to table_access, which then reads or writes that field.
const table_field kChannelSelect[] = {{fld::SifSerdesChannelSelect_channelEncode},
                                      {fld::SifSerdesChannelSelect_serdesSelect_0},
                                      {fld::SifSerdesChannelSelect_serdesSelect_DS}};
const table_field kChannelControl[] = {{fld::SifSerdesChannelControl_BITSLIP},
                                       {fld::SifSerdesChannelControl_TXOE},
                                       {fld::SifSerdesChannelControl_TXSPEED}};
const table_field kChannelStatus[] = {
    {fld::SifSerdesChannelStatus_EYESCAN_DONE},  {fld::SifSerdesChannelStatus_LOS},
    {fld::SifSerdesChannelStatus_RXBISTERR},     {fld::SifSerdesChannelStatus_TRAINING_DONE},
    {fld::SifSerdesChannelStatus_TRAINING_FAIL}, {fld::SifSerdesChannelStatus_TXBISTERR},
};
const table_field kHssDftControl[] = {
    {fld::SifSerdesHssDftControl_RxCkDiv2or4}, {fld::SifSerdesHssDftControl_RxCkDivBit0},
    {fld::SifSerdesHssDftControl_RxCkDivBit1}, {fld::SifSerdesHssDftControl_RxCkDivOrBypass},
    {fld::SifSerdesHssDftControl_RxCkSel},
};
const table_field kMacroControl[] = {{fld::SifSerdesMacroControl_CLK_SEL},
                                     {fld::SifSerdesMacroControl_GRSTB},
                                     {fld::SifSerdesMacroControl_MACROPWRD}};
const table_field kMacroStatus[] = {{fld::SifSerdesMacroStatus_LOSSOFRINGCLK},
                                    {fld::SifSerdesMacroStatus_PLLOUTOFLOCK}};
const table_field kPrbsRxOrTxBar[] = {{fld::SifSerdesPrbsRxOrTxBar_pickRx}};

// For registers with a single entry: the access always goes to entry 0.
tev_status field(tev::sif::field_table table, u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  return tev::sif::table_access(table, asic, 0, f.index, value, write);
}
// For per-channel registers: entry_of turns the channel number into the entry, so channel and
// entry are the same number up to its low 16 bits.
tev_status channel_field(tev::sif::field_table table, u32 asic, u32 channel, const kel_field_ref& f,
                         u32* value, u32 write) {
  return tev::sif::table_access(table, asic, entry_of(channel), f.index, value, write);
}
// Status fields are read only: a write is answered without any access.
tev_status status_field(tev::sif::field_table table, u32 asic, u32 entry, const kel_field_ref& f, u32* value,
                        u32 write) {
  // The write is refused with kFailed before any register access, so *value is neither used nor
  // changed.
  if (write) return tev::sif::kFailed;
  return tev::sif::table_access(table, asic, entry, f.index, value, write);
}
// The PRBS registers are reached by single field accesses, not by the driver's
// read-modify-write.
tev_status direct_field(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  // A null value is refused before the access; the access's own status then passes through
  // tev::any_failure_is_2 before it is returned.
  if (!value) return tev::sif::kFailed;
  return tev::any_failure_is_2(tev::access(asic, f, {}, value, write));
}

// False for a null request or a register number past the last channel register; both the read and
// the write check this before indexing.
bool valid_request(const serdes_channel_reg_request* req) {
  return req && req->number < kChannelRegisterCount;
}

// The new word of a masked write: the mask's bits from the value, the others
// as they were, except for the whole-word mask.
tev_status masked_write(u32 asic, const serdes_channel_reg_request* req) {
  // An invalid request returns before any access, so nothing is read or written.
  if (!valid_request(req)) return ERR_ASIC_SW_INVALID_PARAM;
  const kel_field_ref& f = kChannelRegisters[req->number];
  // The whole-word mask skips the read and writes req->value as it is, without masking it.
  if (req->mask == kWholeWord) return tev::field_write(asic, f, {}, req->value);
  // Other masks read the old word and merge it, e.g. mask 0x00F0, value 0x1234, old 0xABCD: 0x0030
  // from the value and 0xAB0D kept from the old word give 0xAB3D.
  return tev::modify(
      asic, f, {}, [&](u64 old) { return static_cast<u32>((req->value & req->mask) | (old & ~req->mask)); });
}

}  // namespace

namespace tev::sif {
// The field tables of tev::sif, each built from the matching array above; the accessors below use
// them.
const field_table channel_select_fields{kChannelSelect};
const field_table channel_control_fields{kChannelControl};
const field_table channel_status_fields{kChannelStatus};
const field_table hss_dft_control_fields{kHssDftControl};
const field_table macro_control_fields{kMacroControl};
const field_table macro_status_fields{kMacroStatus};
const field_table prbs_rx_or_tx_bar_fields{kPrbsRxOrTxBar};
}  // namespace tev::sif

extern "C" {

// A read that fails leaves 0 in *value.
tev_status tev_sif_serdes_channel_register_get(u32 asic, u32, u32, const serdes_channel_reg_request* req,
                                               u32* value) {
  // Both the request and the output pointer are checked before the read.
  if (!valid_request(req) || !value) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::read_or_zero(asic, kChannelRegisters[req->number], {}, value);
}

// Writes through masked_write, then reads the register back for the debug trace.
tev_status tev_sif_serdes_channel_register_write(u32 asic, const serdes_channel_reg_request* req) {
  const tev_status st = masked_write(asic, req);
  // For an invalid request there is nothing to read back, so masked_write's refusal is returned
  // alone.
  if (!valid_request(req)) return st;
  u32 back = 0;
  // The read-back runs even when the write failed, so the trace always shows what the register
  // holds afterwards.
  const tev_status read = tev_sif_serdes_channel_register_get(asic, 0, 0, req, &back);
  tev::trace_debug(sif_channel_msgs, MSG_CHANNEL_WRITE, req->number, req->value, back);
  // The two statuses are OR-ed: a failed read-back makes the call report failure even when the
  // write itself succeeded.
  return st | read;
}

// Builds a read-or-write accessor for a single-entry register field, with the field named as
// register_member.
#define SIF_SERDES_ACCESSOR(name, table, reg, member)                       \
  tev_status name(u32 asic, u32, u32, u32* value, u32 write) {              \
    return field(tev::sif::table, asic, fld::reg##_##member, value, write); \
  }
// Builds a per-channel control accessor; the channel argument selects the entry.
#define SIF_SERDES_CHANNEL_ACCESSOR(name, field)                              \
  tev_status name(u32 asic, u32, u32 channel, u32* value, u32 write) {        \
    return channel_field(tev::sif::channel_control_fields, asic, channel,     \
                         fld::SifSerdesChannelControl_##field, value, write); \
  }
// Builds a per-channel status reader: the entry comes from the channel, and a write is refused in
// status_field.
#define SIF_SERDES_CHANNEL_STATUS(name, field)                                    \
  tev_status name(u32 asic, u32, u32 channel, u32* value, u32 write) {            \
    return status_field(tev::sif::channel_status_fields, asic, entry_of(channel), \
                        fld::SifSerdesChannelStatus_##field, value, write);       \
  }
// Builds a macro status reader at entry 0; as for every status field, a write is refused.
#define SIF_SERDES_MACRO_STATUS(name, field)                                                              \
  tev_status name(u32 asic, u32, u32, u32* value, u32 write) {                                            \
    return status_field(tev::sif::macro_status_fields, asic, 0, fld::SifSerdesMacroStatus_##field, value, \
                        write);                                                                           \
  }

// The channel select, DFT clock and macro control accessors are single-entry, so their channel
// argument is not used.
SIF_SERDES_ACCESSOR(tev_sif_serdes_channel_select_encode, channel_select_fields, SifSerdesChannelSelect,
                    channelEncode)
SIF_SERDES_ACCESSOR(tev_sif_serdes_channel_select_0, channel_select_fields, SifSerdesChannelSelect,
                    serdesSelect_0)
SIF_SERDES_ACCESSOR(tev_sif_serdes_channel_select_DS, channel_select_fields, SifSerdesChannelSelect,
                    serdesSelect_DS)
SIF_SERDES_CHANNEL_ACCESSOR(tev_sif_serdes_channel_control_bitSlip, BITSLIP)
SIF_SERDES_CHANNEL_ACCESSOR(tev_sif_serdes_channel_control_txOE, TXOE)
SIF_SERDES_CHANNEL_ACCESSOR(tev_sif_serdes_channel_control_tx_speed, TXSPEED)
SIF_SERDES_CHANNEL_STATUS(tev_sif_serdes_channel_status_eye_scan, EYESCAN_DONE)
SIF_SERDES_CHANNEL_STATUS(tev_sif_serdes_channel_status_los, LOS)
SIF_SERDES_CHANNEL_STATUS(tev_sif_serdes_channel_status_rxBistErr, RXBISTERR)
SIF_SERDES_CHANNEL_STATUS(tev_sif_serdes_channel_status_training_Done, TRAINING_DONE)
SIF_SERDES_CHANNEL_STATUS(tev_sif_serdes_channel_status_training_Fail, TRAINING_FAIL)
SIF_SERDES_CHANNEL_STATUS(tev_sif_serdes_channel_status_txBistErr, TXBISTERR)
SIF_SERDES_ACCESSOR(tev_sif_serdes_hss_dft_control_rx_clk_div2or4, hss_dft_control_fields,
                    SifSerdesHssDftControl, RxCkDiv2or4)
SIF_SERDES_ACCESSOR(tev_sif_serdes_hss_dft_control_rx_bit0, hss_dft_control_fields, SifSerdesHssDftControl,
                    RxCkDivBit0)
SIF_SERDES_ACCESSOR(tev_sif_serdes_hss_dft_control_rx_bit1, hss_dft_control_fields, SifSerdesHssDftControl,
                    RxCkDivBit1)
SIF_SERDES_ACCESSOR(tev_sif_serdes_hss_dft_control_rx_bypass, hss_dft_control_fields, SifSerdesHssDftControl,
                    RxCkDivOrBypass)
SIF_SERDES_ACCESSOR(tev_sif_serdes_hss_dft_control_rx_clk_sel, hss_dft_control_fields, SifSerdesHssDftControl,
                    RxCkSel)
SIF_SERDES_ACCESSOR(tev_sif_serdes_macro_control_clock_select, macro_control_fields, SifSerdesMacroControl,
                    CLK_SEL)
SIF_SERDES_ACCESSOR(tev_sif_serdes_macro_control_grstb, macro_control_fields, SifSerdesMacroControl, GRSTB)
SIF_SERDES_ACCESSOR(tev_sif_serdes_macro_control_macropwrd, macro_control_fields, SifSerdesMacroControl,
                    MACROPWRD)
SIF_SERDES_MACRO_STATUS(tev_sif_serdes_macro_status_loss_of_ringclock, LOSSOFRINGCLK)
SIF_SERDES_MACRO_STATUS(tev_sif_serdes_macro_status_pll_out_of_lock, PLLOUTOFLOCK)
#undef SIF_SERDES_ACCESSOR
#undef SIF_SERDES_CHANNEL_ACCESSOR
#undef SIF_SERDES_CHANNEL_STATUS
#undef SIF_SERDES_MACRO_STATUS

tev_status tev_sif_serdes_prbs_control(u32 asic, u32, u32, u32* value, u32 write) {
  // The PRBS control, lane and macro selection accessors read or write one field each through
  // direct_field.
  return direct_field(asic, fld::SifSerdesPrbsControl_controlField, value, write);
}
tev_status tev_sif_serdes_prbs_lane(u32 asic, u32, u32, u32* value, u32 write) {
  return direct_field(asic, fld::SifSerdesPrbsLane_enableField, value, write);
}
tev_status tev_sif_serdes_prbs_macrosel(u32 asic, u32, u32, u32* value, u32 write) {
  return direct_field(asic, fld::SifSerdesPrbsMacroSel_selMod, value, write);
}
tev_status tev_sif_serdes_prbs_status(u32 asic, u32, u32, u32* value, u32 write) {
  // The PRBS status is read only: a write is refused before any access and the value is left as it
  // was.
  if (write) return tev::sif::kFailed;
  return direct_field(asic, fld::SifSerdesPrbsStatus_statusField, value, write);
}

// The byte is written as it is; a read gives 1 for a set pickRx.
tev_status tev_sif_serdes_prbs_rx_or_tx_bar(u32 asic, u32, u32, u8* value, u32 write) {
  // The byte is copied into a 32-bit word so that it can go through the shared field path.
  if (!value) return tev::sif::kFailed;
  u32 v = *value;
  const tev_status st =
      field(tev::sif::prbs_rx_or_tx_bar_fields, asic, fld::SifSerdesPrbsRxOrTxBar_pickRx, &v, write);
  // Only a successful read changes the byte: any nonzero pickRx gives 1. A failed read leaves the
  // caller's byte unchanged.
  if (st == ERR_ASIC_SW_OK && !write) *value = v != 0;
  return st;
}

}  // extern "C"

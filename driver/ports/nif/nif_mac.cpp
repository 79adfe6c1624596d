// NIF MAC control: the MAC soft-reset pulse, the transmit and receive enables,
// the per-port properties of NifMacControl, NifAutoNegControl and
// NifDebugControl picked by their position, the loopbacks, the pause reaction
// mode and the EEE capability. The core argument only shows in traces.
#include <array>
#include <iterator>
#include <optional>

#include "nif_internal.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

// Each entry pairs a trace id with its format; tev::traced is given port, asic and core in that
// order, to fill the three %d. The release write of the all-ports pulse also reports with
// MSG_RESET_BIT_FAILED.
#define NIF_MAC_MSGS(X)                                                                                  \
  X(MSG_RESET_READ_FAILED, "tev_nif_mac_soft_reset: read portResetFailed for port %d asic %d core %d, ") \
  X(MSG_RESET_BIT_FAILED,                                                                                \
    "tev_nif_mac_soft_reset: write 1 << portResetFailed for port %d asic %d core %d, ")                  \
  X(MSG_RESET_ALL_FAILED,                                                                                \
    "tev_nif_mac_soft_reset: write NIF_PORT_RST_CTRL_FLAGFailed for port %d asic %d core %d, ")          \
  X(MSG_RX_EN_FAILED, "tev_nif_mac_rx_enable: receiveEnFailed for port %d asic %d core %d, ")
VTLOG_MESSAGES(nif_mac_msgs, NIF_MAC_MSGS)

// ---------------------------------------------------------------------------
// Position-indexed accessors

using slot = std::optional<kel_field_ref>;
// An empty slot keeps its position in a table, so later fields keep the manual's numbers, but
// position_access refuses it with ERR_ASIC_SW_INVALID_PARAM.
constexpr slot kUnserved = std::nullopt;

// One register's position map. Positions run from 0 to count - 1; a position at or past count is
// treated like an empty slot.
struct position_table {
  u16 reg;
  const slot* slots;
  u32 count;
};

// Positions as the hardware manual numbers the fields; the unserved ones are
// refused. The KVRN MACs' control has no receive WRR weight and serves its
// transmit FIFO remap at 18: a column of its own, which the variant picks.
struct mac_control_row {
  // Read when tev_variant_kvrn_mac_control is off.
  slot common;
  // Read when tev_variant_kvrn_mac_control is on.
  slot kvrn;
};
// A field served at the same position by both variants.
constexpr mac_control_row both(const kel_field_ref& f) { return {f, f}; }
constexpr mac_control_row kMacControlRows[] = {
    {kUnserved, kUnserved},                           // 0 CfgFixRxContInitFragCnt
    both(fld::NifMacControl_fcsChkDisable),           // 1
    both(fld::NifMacControl_ipfSlowdownGenPauseEn),   // 2
    both(fld::NifMacControl_lpiModeEn),               // 3
    both(fld::NifMacControl_maxMtu),                  // 4
    both(fld::NifMacControl_portPauseSignalToIsmEn),  // 5
    both(fld::NifMacControl_ptpFifoReset),            // 6
    both(fld::NifMacControl_receiveEn),               // 7
    both(fld::NifMacControl_receiveIpg1),             // 8
    both(fld::NifMacControl_receiveIpg2),             // 9
    {kUnserved, kUnserved},                           // 10 reuseForLowPriorityStats
    {fld::NifMacControl_rxWrrWeight, kUnserved},      // 11
    both(fld::NifMacControl_statsMacNumRemap),        // 12
    both(fld::NifMacControl_striderDeferMode),        // 13
    both(fld::NifMacControl_stubModeEn),              // 14
    both(fld::NifMacControl_transmitEn),              // 15
    both(fld::NifMacControl_transmitIpg),             // 16
    both(fld::NifMacControl_txExtraIdleEn),           // 17
    {kUnserved, fld::NifMacControl_txFifoNumRemap},   // 18
    both(fld::NifMacControl_userElamEn),              // 19
};
// 20 positions, 0 to 19, for both columns.
constexpr size_t kMacControlPositions = std::size(kMacControlRows);
// Copies one column of kMacControlRows into a flat array at compile time through the pointer to
// member. The variants' tables then have the same length and differ only where a row differs: the
// common column is empty at 18, the KVRN column at 11.
template <slot mac_control_row::*Column>
constexpr std::array<slot, kMacControlPositions> mac_control_column() {
  std::array<slot, kMacControlPositions> out{};
  for (size_t i = 0; i < kMacControlPositions; ++i) out[i] = kMacControlRows[i].*Column;
  return out;
}
constexpr std::array<slot, kMacControlPositions> kMacControlSlots =
    mac_control_column<&mac_control_row::common>();
constexpr std::array<slot, kMacControlPositions> kKvrnMacControlSlots =
    mac_control_column<&mac_control_row::kvrn>();
// Position 5 is empty, so the served fields after it keep the manual's numbers 6 to 14.
constexpr slot kAutonegControlSlots[] = {
    fld::NifAutoNegControl_advertiseFullDuplex,   // 0
    fld::NifAutoNegControl_advertiseHalfDuplex,   // 1
    fld::NifAutoNegControl_advertiseNextPage,     // 2
    fld::NifAutoNegControl_advertisePause,        // 3
    fld::NifAutoNegControl_advertiseRemoteFault,  // 4
    kUnserved,                                    // 5 advertiseReserved2
    fld::NifAutoNegControl_advertiseReserved3,    // 6
    fld::NifAutoNegControl_negotiationEn,         // 7
    fld::NifAutoNegControl_negotiationRestart,    // 8
    fld::NifAutoNegControl_swAdvertiseAck,        // 9
    fld::NifAutoNegControl_swDuplexMode,          // 10
    fld::NifAutoNegControl_swLinkSpeed,           // 11
    fld::NifAutoNegControl_swMode,                // 12
    fld::NifAutoNegControl_swNegotiationState,    // 13
    fld::NifAutoNegControl_tbiMode,               // 14
};
// The manual numbers the loopbacks before the idle inserts, unlike the
// register's field list (which is in name order).
constexpr slot kDebugControlSlots[] = {
    fld::NifDebugControl_debugFrameEnable,      // 0
    fld::NifDebugControl_debugFrameSingleShot,  // 1
    fld::NifDebugControl_debugHeaderSelect,     // 2
    fld::NifDebugControl_debugLoadPrbsSeed,     // 3
    fld::NifDebugControl_debugPayloadLength,    // 4
    fld::NifDebugControl_debugPayloadType,      // 5
    fld::NifDebugControl_olvdFrameLoopback,     // 6
    kUnserved,                                  // 7 olvdFrameLoopbackInMacBuf
    fld::NifDebugControl_insertEgressIdle,      // 8
    fld::NifDebugControl_insertIngressIdle,     // 9
    fld::NifDebugControl_macNearEndLoopback,    // 10
    fld::NifDebugControl_pcsFarEndLoopback,     // 11
};

// The status, PMA and pause routines number their fields as the register's
// field list does.
constexpr slot kAutonegStatusSlots[] = {
    fld::NifAutoNegStatus_advertiseAck,        fld::NifAutoNegStatus_duplexMode,
    fld::NifAutoNegStatus_linkSpeed,           fld::NifAutoNegStatus_linkStatus,
    fld::NifAutoNegStatus_negotiationComplete, fld::NifAutoNegStatus_negotiationState,
    fld::NifAutoNegStatus_partnerAck,          fld::NifAutoNegStatus_partnerFullDuplex,
    fld::NifAutoNegStatus_partnerHalfDuplex,   fld::NifAutoNegStatus_partnerNextPage,
    fld::NifAutoNegStatus_partnerPause,        fld::NifAutoNegStatus_partnerRemoteFault,
    fld::NifAutoNegStatus_partnerReserved2,    fld::NifAutoNegStatus_partnerReserved3,
    fld::NifAutoNegStatus_rxConfiguration,     fld::NifAutoNegStatus_rxConfigurationIdle,
};
// Empty slots still take up an index here. The static_assert below holds only if each served
// field's index in the field list equals its position; pmaRate, for example, must have index 8.
constexpr slot kPmaControlSlots[] = {
    fld::NifPmaControl_dispDisable,          // 0
    fld::NifPmaControl_enableScr,            // 1
    kUnserved,                               // 2 fixPcsNELpbkForQsOs
    kUnserved,                               // 3 ignoreSerdesLos
    fld::NifPmaControl_pcsNearEndLoopback,   // 4
    kUnserved,                               // 5 pinchBoardSupport
    fld::NifPmaControl_pmaFarEndLoopback,    // 6
    fld::NifPmaControl_pmaPortEqualMacPort,  // 7
    fld::NifPmaControl_pmaRate,              // 8
    kUnserved,                               // 9 pmaRate250M
    fld::NifPmaControl_rxPmaRst,             // 10
    fld::NifPmaControl_txPmaRst,             // 11
};
constexpr slot kPauseControlSlots[] = {
    fld::NifPauseControl_enableStrict64BCheck,
    fld::NifPauseControl_rxPauseReactionMode,
    fld::NifPauseControl_sourceAddressLsB,
    fld::NifPauseControl_txPauseGeneratorMode,
};
// True when each served slot's field index equals its array position; empty slots are not checked.
template <size_t N>
constexpr bool numbered_as_field_list(const slot (&slots)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (slots[i] && slots[i]->index != i) return false;
  return true;
}
// Fails the build if these three tables drift from the register's field order. The MAC,
// negotiation and debug control tables follow the manual's numbering and are not checked this way.
static_assert(numbered_as_field_list(kAutonegStatusSlots) && numbered_as_field_list(kPmaControlSlots) &&
              numbered_as_field_list(kPauseControlSlots));

// The count is narrowed to u32 so position_access can compare it with the caller's position.
template <size_t N>
constexpr position_table table_of(u16 reg, const slot (&slots)[N]) {
  return {reg, slots, static_cast<u32>(N)};
}
// The std::array form used for the two MAC control columns.
template <size_t N>
constexpr position_table table_of(u16 reg, const std::array<slot, N>& slots) {
  return {reg, slots.data(), static_cast<u32>(N)};
}
constexpr position_table kCommonMacControl = table_of(reg::NifMacControl, kMacControlSlots);
constexpr position_table kKvrnMacControl = table_of(reg::NifMacControl, kKvrnMacControlSlots);
// The variant flag is checked on every call, so each access and each position_of lookup uses the
// table of the flag's current value.
const position_table& mac_control() {
  return tev_variant_kvrn_mac_control ? kKvrnMacControl : kCommonMacControl;
}
constexpr position_table kAutonegControl = table_of(reg::NifAutoNegControl, kAutonegControlSlots);
constexpr position_table kDebugControl = table_of(reg::NifDebugControl, kDebugControlSlots);
constexpr position_table kAutonegStatus = table_of(reg::NifAutoNegStatus, kAutonegStatusSlots);
constexpr position_table kPmaControl = table_of(reg::NifPmaControl, kPmaControlSlots);
constexpr position_table kPauseControl = table_of(reg::NifPauseControl, kPauseControlSlots);

// The place of a served field in a table; past the table when it has none.
u32 position_in(const position_table& t, const kel_field_ref& f) {
  for (u32 i = 0; i < t.count; ++i)
    if (t.slots[i] && t.slots[i]->reg == f.reg && t.slots[i]->id == f.id) return i;
  return t.count;
}

// Reads the port's entry first, then refuses an unserved position; a write
// sets the field in the entry read and writes the entry back.
tev_status position_access(u32 asic, const position_table& t, u32 port, u32 position, u32* value, u32 write) {
  // An out-of-range position and an empty slot both become an unserved field here.
  const slot f = position < t.count ? t.slots[position] : kUnserved;
  // after_read holds whether the position is served and the status given when it is not; the
  // header's contract is that the entry is read first and the refusal then comes back as
  // ERR_ASIC_SW_INVALID_PARAM.
  const tev::first_read rules{.policy = tev::on_fail::or_all,
                              .after_read = {f.has_value(), ERR_ASIC_SW_INVALID_PARAM}};
  // value_or supplies a default field only so the call can be formed when the position is
  // unserved; that case is refused through the rules.
  return tev::read_first(asic, t.reg, f.value_or(kel_field_ref{}), {.entry = port}, value, write, rules);
}

// ---------------------------------------------------------------------------
// Property operations: every failure, a refused position included, is one status.

using accessor = tev_status (*)(u32 asic, u32 port, u32 position, u32* value, u32 write);

// Properties the manual numbers by position; the port is cut to 16 bits.
constexpr u32 kMaxMtuPosition = 4;
// Each position is an index into kMacControlRows: 4 maxMtu, 7 receiveEn, 11 rxWrrWeight, 15
// transmitEn.
constexpr u32 kReceiveEnPosition = 7;
// Served only by the common column, so on the KVRN variant the WRR weight property always fails.
constexpr u32 kRxWrrWeightPosition = 11;
constexpr u32 kTransmitEnPosition = 15;
// Position 6 of kDebugControlSlots.
constexpr u32 kOlvdFrameLoopbackPosition = 6;

// The port is cut to 16 bits before the lookup; port 65537, for example, reaches entry 1. The
// accessor's status goes through tev::folding with the caller's failure code: ERR_ASIC_SW_PARAM
// for most properties, ERR_ASIC_SW_INVALID_PARAM for the WRR weight.
tev_status property(accessor a, u32 port, u32 position, u32 asic, u32* value, u32 write, tev_status failure) {
  return tev::folding{failure}(a(asic, static_cast<u16>(port), position, value, write));
}

// ---------------------------------------------------------------------------
// MAC soft reset

constexpr kel_field_ref kPortReset = fld::NifPortResetControl_portReset;
// The all-ports pulse sets the bits of the 54 network ports.
constexpr u64 kAllPortsInReset = (u64{1} << 54) - 1;
// The width of the u64 reset image. Shifting a u64 by 64 or more is undefined in C++, so ports
// from 64 up must be refused before the shift.
constexpr u32 kResetBits = 64;

// Writes the whole reset image and traces failure_msg with port, asic and core when the write
// fails.
tev_status write_port_reset(u32 asic, u64 resets, unsigned failure_msg, u32 port, u32 core) {
  return tev::traced(tev::field_write(asic, kPortReset, {}, resets), nif_mac_msgs, failure_msg, port, asic,
                     core);
}

// A port without a bit in the 64-bit value has no bit to set: refused as a
// value wider than the field, as the ports just past the field are.
tev_status pulse_one_port(u32 asic, u32 core, u32 port) {
  // The current image is read first so that the other ports' reset bits survive the pulse.
  u64 resets = 0;
  if (tev_status st = tev::traced(tev::field_read(asic, kPortReset, {}, &resets), nif_mac_msgs,
                                  MSG_RESET_READ_FAILED, port, asic, core))
    return st;
  // This check comes after the read, so even a refused port costs one read. Ports 54 to 63 pass
  // here and reach the access layer.
  if (port >= kResetBits)
    return tev::traced(ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, nif_mac_msgs, MSG_RESET_BIT_FAILED, port, asic, core);
  const u64 bit = u64{1} << port;
  // Sets the port's bit, then clears it. With resets 0b100 and port 0, 0b101 is written, then
  // 0b100. A bit that was already set for another port stays set through both writes.
  if (tev_status st = write_port_reset(asic, resets | bit, MSG_RESET_BIT_FAILED, port, core)) return st;
  return write_port_reset(asic, resets & ~bit, MSG_RESET_BIT_FAILED, port, core);
}

// The maximum frame size tev_nif_mac_tx_rx_en writes whether it enables or disables.
constexpr u32 kMtuOnEnable = 16384;

}  // namespace

extern "C" {

// The table is chosen per call by the variant flag through mac_control().
tev_status _tev_nif_mac_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write) {
  return position_access(asic, mac_control(), port, position, value, write);
}
tev_status _tev_nif_autoneg_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write) {
  return position_access(asic, kAutonegControl, port, position, value, write);
}
tev_status _tev_nif_debug_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write) {
  return position_access(asic, kDebugControl, port, position, value, write);
}
tev_status _tev_nif_autoneg_status_access(u32 asic, u32 port, u32 position, u32* value, u32 write) {
  return position_access(asic, kAutonegStatus, port, position, value, write);
}
tev_status _tev_nif_pma_control_access(u32 asic, u32 port, u32 position, u32* value, u32 write) {
  return position_access(asic, kPmaControl, port, position, value, write);
}
tev_status _tev_nif_pause_control_access(u32 asic, u32 port, u32 position, u32* value, u32 write) {
  return position_access(asic, kPauseControl, port, position, value, write);
}

// No wait between the writes of a pulse; the one-port pulse keeps the other ports' bits.
tev_status tev_nif_mac_soft_reset(u32 asic, u32 core, u32, u32 port, u32 one_port) {
  // Here port chooses the bit; on the all-ports path it only shows in the traces.
  if (one_port) return pulse_one_port(asic, core, port);
  // The release writes 0, which also clears any port that was held in reset before the pulse.
  if (tev_status st = write_port_reset(asic, kAllPortsInReset, MSG_RESET_ALL_FAILED, port, core)) return st;
  return write_port_reset(asic, 0, MSG_RESET_BIT_FAILED, port, core);
}

// A direct field write, with no position table, so it works the same on both variants; a failed
// write is traced.
tev_status tev_nif_mac_rx_en(u32 asic, u32 core, u32, u32 port, u32 enable) {
  return tev::traced(tev::field_write(asic, fld::NifMacControl_receiveEn, {.entry = port}, enable),
                     nif_mac_msgs, MSG_RX_EN_FAILED, port, asic, core);
}

// One entry write; the maximum frame size is set whatever enable says.
tev_status tev_nif_mac_tx_rx_en(u32 asic, u32, u32 port, u32 enable) {
  // All four fields go into one entry. striderDeferMode is always set to 1, so enable = 0 still
  // sets it and maxMtu to 16384.
  const tev::field_value fields[] = {{fld::NifMacControl_striderDeferMode, 1},
                                     {fld::NifMacControl_transmitEn, enable},
                                     {fld::NifMacControl_receiveEn, enable},
                                     {fld::NifMacControl_maxMtu, kMtuOnEnable}};
  // Policy or_all: the statuses of the read and the write are ORed into the result.
  return tev::modify(asic, reg::NifMacControl, {.entry = port}, fields, tev::on_fail::or_all);
}

// Position 15, served by both variants.
tev_status tev_nif_mac_tx_enable(u32 asic, u32, u32, u32 port, u32* value, u32 write) {
  return property(_tev_nif_mac_control_field, port, kTransmitEnPosition, asic, value, write,
                  ERR_ASIC_SW_PARAM);
}
tev_status tev_nif_mac_rx_enable(u32 asic, u32, u32, u32 port, u32* value, u32 write) {
  return property(_tev_nif_mac_control_field, port, kReceiveEnPosition, asic, value, write,
                  ERR_ASIC_SW_PARAM);
}
tev_status tev_nif_mac_max_mtu(u32 asic, u32, u32, u32 port, u32* value, u32 write) {
  return property(_tev_nif_mac_control_field, port, kMaxMtuPosition, asic, value, write, ERR_ASIC_SW_PARAM);
}
// The last argument is ignored; this is the same as tev_nif_mac_max_mtu.
tev_status tev_nif_set_mac_mtu(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write, u32) {
  return tev_nif_mac_max_mtu(asic, core, reserved, port, value, write);
}
// Folds to ERR_ASIC_SW_INVALID_PARAM, which every call on the KVRN variant returns, since position
// 11 is empty there.
tev_status tev_nif_mac_rx_wrr_weight(u32 asic, u32, u32, u32 port, u32* value, u32 write) {
  return property(_tev_nif_mac_control_field, port, kRxWrrWeightPosition, asic, value, write,
                  ERR_ASIC_SW_INVALID_PARAM);
}

// A one-byte flag: a read gives 1 for any set field.
tev_status tev_nif_mac_olvdframe_loopback(u32 asic, u32, u32, u32 port, u8* value, u32 write) {
  // A write widens the byte to u32. A read starts from 0, so *value is left as it was unless the
  // read succeeds.
  u32 v = write ? *value : 0;
  const tev_status st = property(_tev_nif_debug_control_field, port, kOlvdFrameLoopbackPosition, asic, &v,
                                 write, ERR_ASIC_SW_PARAM);
  // Any nonzero field, e.g. 3, reads back as 1. On failure *value is left untouched.
  if (st == ERR_ASIC_SW_OK && !write) *value = v ? 1 : 0;
  return st;
}

// The value is written as given, with no port or range check here.
tev_status tev_nif_mac_set_near_end_loopback(u32 asic, u32, u32, u32 port, u32 value) {
  return tev::field_write(asic, fld::NifDebugControl_macNearEndLoopback, {.entry = port}, value);
}

// As above, a direct write of the caller's value to the port's entry.
tev_status tev_nif_set_rx_pause_reaction_mode(u32 asic, u32, u32, u32 port, u32 value) {
  return tev::field_write(asic, fld::NifPauseControl_rxPauseReactionMode, {.entry = port}, value);
}

// A failed read answers "not capable" along with its status.
tev_status tev_nif_port_eee_get_capability(u32 asic, u32, u32 port, u8* capable) {
  // The pointer is checked before any hardware access.
  if (!capable) return ERR_ASIC_SW_NULL_PARAM;
  u32 lpi = 0;
  const tev_status st = tev::field_read(asic, fld::NifMacControl_lpiModeEn, {.entry = port}, &lpi);
  *capable = st == ERR_ASIC_SW_OK && lpi ? 1 : 0;
  return st;
}

}  // extern "C"

namespace nif {
// Looks up the table by function pointer, and the table is chosen when this is called. An unknown
// routine gives kNoPosition, while a known routine that does not serve the field gives its table's
// count, e.g. 20 or 15. A caller must therefore check for both results.
u32 position_of(field_routine routine, const kel_field_ref& f) {
  const struct {
    field_routine routine;
    const position_table& table;
  } routines[] = {
      {_tev_nif_mac_control_field, mac_control()},   {_tev_nif_autoneg_control_field, kAutonegControl},
      {_tev_nif_debug_control_field, kDebugControl}, {_tev_nif_autoneg_status_access, kAutonegStatus},
      {_tev_nif_pma_control_access, kPmaControl},    {_tev_nif_pause_control_access, kPauseControl},
  };
  for (const auto& r : routines)
    if (r.routine == routine) return position_in(r.table, f);
  return kNoPosition;
}
}  // namespace nif

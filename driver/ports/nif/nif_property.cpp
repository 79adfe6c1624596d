// NIF per-port property accessors: one exported operation per field, all of
// one shape (asic, core, tla, port, value, write, spare), going through the
// position-indexed field routine of their register. Each member is one row:
// the routine, the field, the value type, how a write turns the caller's
// value into the field, how a read hands the field back, and the one status
// every failure is reported as. The caller's value is left as it was after a
// failure.
#include "nif_internal.h"
#include "tev_kit.h"

namespace {

// What a write puts into the field.
enum class written : u8 {
  value,  // the caller's value itself
  flag,   // 1 for any non-zero value, else 0
};
// What a read stores in the caller's variable.
enum class read_as : u8 {
  field,    // the field itself
  nonzero,  // 1 when the field is non-zero
  is_one,   // 1 when the field is 1
};

// One row of the table. The routine and field locate the bits, write_as and shown convert the
// value on the way in and out, and failure is what any non-zero routine status is reported as.
struct member {
  nif::field_routine routine;
  kel_field_ref field;
  written write_as;
  read_as shown;
  tev_status failure;
};

// v carries the caller's value into the routine on a write and brings the field back out on a
// read. The routine is called with the port narrowed to u16, so port 0x10003 is passed as 3.
template <typename T>
tev_status property(const member& m, u32 asic, u32 port, T* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = 0;
  // On a write, a flag member turns any non-zero value into 1, e.g. 4 writes 1, while a value
  // member passes 4 through. On a read, v goes in as 0.
  if (write) v = m.write_as == written::flag ? (*value != 0) : *value;
  // The routine is handed the field's position, worked out from the routine and field pair, rather
  // than the field reference itself.
  const u32 position = nif::position_of(m.routine, m.field);
  if (tev_status st = tev::folding{m.failure}(m.routine(asic, static_cast<u16>(port), position, &v, write)))
    return st;
  // A write never stores back into *value, even if the routine changed v.
  if (!write) {
    switch (m.shown) {
      case read_as::field:
        *value = static_cast<T>(v);
        break;
      // With nonzero, a field of 2 is shown as 1.
      case read_as::nonzero:
        *value = v != 0;
        break;
      // With is_one, only exactly 1 shows as 1, so a field of 2 is shown as 0.
      case read_as::is_one:
        *value = v == 1;
        break;
    }
  }
  return ERR_ASIC_SW_OK;
}

// These are short names for the failure column of the table below.
constexpr tev_status kParam = ERR_ASIC_SW_PARAM;
constexpr tev_status kInvalid = ERR_ASIC_SW_INVALID_PARAM;
constexpr tev_status kFieldInvalid = ERR_ASIC_SW_FIELD_INVALID;

// name, value type, routine, field, written as, read as, failure
#define NIF_PROPERTIES(X)                                                                                    \
  X(tev_nif_autoneg_enable, u8, _tev_nif_autoneg_control_field, NifAutoNegControl_negotiationEn, flag,       \
    is_one, kParam)                                                                                          \
  X(tev_nif_autoneg_restart, u8, _tev_nif_autoneg_control_field, NifAutoNegControl_negotiationRestart, flag, \
    is_one, kParam)                                                                                          \
  X(tev_nif_autoneg_duplex_mode, u32, _tev_nif_autoneg_control_field, NifAutoNegControl_swDuplexMode, flag,  \
    is_one, kParam)                                                                                          \
  X(tev_nif_autoneg_speed, u32, _tev_nif_autoneg_control_field, NifAutoNegControl_swLinkSpeed, value, field, \
    kParam)                                                                                                  \
  X(tev_nif_autoneg_sw_mode, u8, _tev_nif_autoneg_control_field, NifAutoNegControl_swMode, flag, is_one,     \
    kParam)                                                                                                  \
  X(tev_nif_autoneg_state, u8, _tev_nif_autoneg_control_field, NifAutoNegControl_swNegotiationState, value,  \
    field, kParam)                                                                                           \
  X(tev_nif_autoneg_adv_fullduplex, u8, _tev_nif_autoneg_control_field,                                      \
    NifAutoNegControl_advertiseFullDuplex, value, nonzero, kInvalid)                                         \
  X(tev_nif_autonegstatus_adv_ack, u8, _tev_nif_autoneg_status_access, NifAutoNegStatus_advertiseAck, value, \
    nonzero, kInvalid)                                                                                       \
  X(tev_nif_autonegstatus_duplex_mode, u8, _tev_nif_autoneg_status_access, NifAutoNegStatus_duplexMode,      \
    value, nonzero, kInvalid)                                                                                \
  X(tev_nif_autonegstatus_link_speed, u8, _tev_nif_autoneg_status_access, NifAutoNegStatus_linkSpeed, value, \
    field, kInvalid)                                                                                         \
  X(tev_nif_autonegstatus_link_status, u8, _tev_nif_autoneg_status_access, NifAutoNegStatus_linkStatus,      \
    value, nonzero, kFieldInvalid)                                                                           \
  X(tev_nif_autonegstatus_neg_complete, u8, _tev_nif_autoneg_status_access,                                  \
    NifAutoNegStatus_negotiationComplete, value, nonzero, kInvalid)                                          \
  X(tev_nif_autonegstatus_neg_status, u8, _tev_nif_autoneg_status_access, NifAutoNegStatus_negotiationState, \
    value, field, kInvalid)                                                                                  \
  X(tev_nif_autonegstatus_partner_ack, u8, _tev_nif_autoneg_status_access, NifAutoNegStatus_partnerAck,      \
    value, nonzero, kInvalid)                                                                                \
  X(tev_nif_autonegstatus_partner_full_duplex, u8, _tev_nif_autoneg_status_access,                           \
    NifAutoNegStatus_partnerFullDuplex, value, nonzero, kInvalid)                                            \
  X(tev_nif_autonegstatus_partner_half_duplex, u8, _tev_nif_autoneg_status_access,                           \
    NifAutoNegStatus_partnerHalfDuplex, value, nonzero, kInvalid)                                            \
  X(tev_nif_autonegstatus_partner_nxt_page, u8, _tev_nif_autoneg_status_access,                              \
    NifAutoNegStatus_partnerNextPage, value, nonzero, kInvalid)                                              \
  X(tev_nif_autonegstatus_partner_pause, u8, _tev_nif_autoneg_status_access, NifAutoNegStatus_partnerPause,  \
    value, field, kInvalid)                                                                                  \
  X(tev_nif_autonegstatus_partner_rmt_flt, u8, _tev_nif_autoneg_status_access,                               \
    NifAutoNegStatus_partnerRemoteFault, value, field, kInvalid)                                             \
  X(tev_nif_autonegstatus_partner_reserved2, u8, _tev_nif_autoneg_status_access,                             \
    NifAutoNegStatus_partnerReserved2, value, nonzero, kInvalid)                                             \
  X(tev_nif_autonegstatus_partner_reserved3, u8, _tev_nif_autoneg_status_access,                             \
    NifAutoNegStatus_partnerReserved3, value, nonzero, kInvalid)                                             \
  X(tev_nif_autonegstatus_rx_conf_idle, u8, _tev_nif_autoneg_status_access,                                  \
    NifAutoNegStatus_rxConfigurationIdle, value, nonzero, kInvalid)                                          \
  X(tev_nif_mac_stub_mode, u8, _tev_nif_mac_control_field, NifMacControl_stubModeEn, flag, is_one, kParam)   \
  X(tev_nif_mac_transmit_ipg, u32, _tev_nif_mac_control_field, NifMacControl_transmitIpg, value, field,      \
    kParam)                                                                                                  \
  X(tev_nif_mac_receive_ipg1, u8, _tev_nif_mac_control_field, NifMacControl_receiveIpg1, value, field,       \
    kParam)                                                                                                  \
  X(tev_nif_mac_receive_ipg2, u8, _tev_nif_mac_control_field, NifMacControl_receiveIpg2, value, field,       \
    kParam)                                                                                                  \
  X(tev_nif_pma_rate, u32, _tev_nif_pma_control_access, NifPmaControl_pmaRate, value, field, kParam)         \
  X(tev_nif_pma_scramble_enable, u8, _tev_nif_pma_control_access, NifPmaControl_enableScr, value, nonzero,   \
    kInvalid)                                                                                                \
  X(tev_nif_pcs_near_end_loopback, u8, _tev_nif_pma_control_access, NifPmaControl_pcsNearEndLoopback, value, \
    nonzero, kParam)                                                                                         \
  X(tev_nif_pma_far_end_loopback, u8, _tev_nif_pma_control_access, NifPmaControl_pmaFarEndLoopback, value,   \
    nonzero, kParam)                                                                                         \
  X(tev_nif_pma_tx_reset, u8, _tev_nif_pma_control_access, NifPmaControl_txPmaRst, value, nonzero, kParam)   \
  X(tev_nif_pma_rx_reset, u8, _tev_nif_pma_control_access, NifPmaControl_rxPmaRst, value, nonzero, kParam)   \
  X(tev_nif_pause_tx_enable, u8, _tev_nif_pause_control_access, NifPauseControl_txPauseGeneratorMode, value, \
    field, kParam)                                                                                           \
  X(tev_nif_pause_rx_enable, u32, _tev_nif_pause_control_access, NifPauseControl_rxPauseReactionMode, value, \
    field, kParam)                                                                                           \
  X(tev_nif_pcs_far_end_loopback, u8, _tev_nif_debug_control_field, NifDebugControl_pcsFarEndLoopback,       \
    value, nonzero, kParam)                                                                                  \
  X(tev_nif_mac_near_end_loopback, u8, _tev_nif_debug_control_field, NifDebugControl_macNearEndLoopback,     \
    value, nonzero, kParam)

// The two members with steps of their own.
constexpr member kTbiMode{_tev_nif_autoneg_control_field, fld::NifAutoNegControl_tbiMode, written::flag,
                          read_as::is_one, kParam};
// This member reads as 0 or 1 for any non-zero field, and its exported operation reports a null
// value as ERR_ASIC_SW_INVALID_PARAM rather than ERR_ASIC_SW_NULL_PARAM.
constexpr member kRxConf{_tev_nif_autoneg_status_access, fld::NifAutoNegStatus_rxConfiguration,
                         written::value, read_as::nonzero, kInvalid};

// advertiseReserved3 sets bit 0 of the advertised base page, which TBI mode
// must not carry: cleared when TBI mode is turned on, set when it is turned off.
tev_status follow_tbi_mode(u32 asic, u32 port, u8 tbi) {
  // The caller's raw byte is XORed with 1, so TBI mode 1 writes 0 and TBI mode 0 writes 1.
  const tev::field_value page[] = {{fld::NifAutoNegControl_advertiseReserved3, u32{tbi} ^ 1u}};
  // Only advertiseReserved3 is named, so this change runs on the same entry (port narrowed to u16)
  // after property has written tbiMode. Its status goes through tev::any_failure_is_2, not the
  // member's failure status.
  return tev::any_failure_is_2(tev::modify(asic, reg::NifAutoNegControl, {.entry = static_cast<u16>(port)},
                                           page, tev::on_fail::or_all));
}

// Own accesses of NifMacStatus and NifOamControlStatus.
tev_status status_sync(u32 asic, u32 port, u8* value, u32 write) {
  // The field names its own register through f.reg. The rules ask for an ORed failure policy,
  // folding through tev::any_failure_is_2, and reading the field as a flag.
  const kel_field_ref f = fld::NifMacStatus_syncStatus;
  const tev::first_read rules{.policy = tev::on_fail::or_all, .fold = tev::any_failure_is_2, .as_flag = true};
  return tev::read_first(asic, f.reg, f, {.entry = port}, value, write, rules);
}

// The OAM enables report no failure; a failed read hands back 0.
tev_status oam_enable(u32 asic, const kel_field_ref& f, u32 port, u32* value, u32 write) {
  // Null is the only failure reported, because the statuses of field_write and field_read are
  // dropped. A write stores *value as given with no flag conversion, e.g. 2 is written as 2.
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at{.entry = port};
  if (write) {
    (void)tev::field_write(asic, f, at, *value);
    return ERR_ASIC_SW_OK;
  }
  u32 v = 0;
  (void)tev::field_read(asic, f, at, &v);
  *value = v;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// Each row becomes an extern C function of the shared shape. The core, tla and spare arguments are
// unnamed and unused, and the row's member is a static constexpr local built at compile time.
#define NIF_PROPERTY(name, type, routine, field, write_as, shown, failure)                      \
  tev_status name(u32 asic, u32, u32, u32 port, type* value, u32 write, u32) {                  \
    static constexpr member m{routine, fld::field, written::write_as, read_as::shown, failure}; \
    return property(m, asic, port, value, write);                                               \
  }
// Expands to one function per row, so adding a row adds an exported C symbol and each row needs a
// name of its own.
NIF_PROPERTIES(NIF_PROPERTY)
#undef NIF_PROPERTY

// A write also sets the advertised page's bit 0 to follow TBI mode; the read
// form reads the entry once more and writes nothing.
tev_status tev_nif_autoneg_tbi_mode(u32 asic, u32, u32, u32 port, u8* value, u32 write, u32) {
  // property runs first, so a null value or a failed access returns before the advertised page is
  // touched.
  if (tev_status st = property(kTbiMode, asic, port, value, write)) return st;
  // The follow-up gets the caller's raw byte, not the flag that property wrote, and its own folded
  // status is what the write returns.
  if (write) return follow_tbi_mode(asic, port, *value);
  // The second read's image is thrown away. If that read fails, the call reports the failure even
  // though property has already set *value.
  tev::image_of<reg::NifAutoNegControl> img;
  return tev::any_failure_is_2(
      tev::reg_read(asic, reg::NifAutoNegControl, {.entry = static_cast<u16>(port)}, img.w));
}

tev_status tev_nif_autonegstatus_rx_conf(u32 asic, u32, u32, u32 port, u8* value, u32 write, u32) {
  // This null check comes before property's own, so a null value is reported as
  // ERR_ASIC_SW_INVALID_PARAM instead of ERR_ASIC_SW_NULL_PARAM.
  if (!value) return ERR_ASIC_SW_INVALID_PARAM;
  return property(kRxConf, asic, port, value, write);
}

tev_status tev_nif_mac_status_sync(u32 asic, u32, u32, u32 port, u8* value, u32 write, u32) {
  // The null check sits here because status_sync hands value straight to tev::read_first. The port
  // is narrowed to u16 before the entry is chosen.
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return status_sync(asic, static_cast<u16>(port), value, write);
}

// The port is narrowed to u16 here, so port 0x10002 selects entry 2, and null is checked inside
// oam_enable.
tev_status tev_nif_oam_rx_enable(u32 asic, u32, u32, u32 port, u32* value, u32 write, u32) {
  return oam_enable(asic, fld::NifOamControlStatus_enableRxOamProcessing, static_cast<u16>(port), value,
                    write);
}
// This has the same shape as the receive enable but acts on the transmit OAM generation field of
// the same register.
tev_status tev_nif_oam_tx_enable(u32 asic, u32, u32, u32 port, u32* value, u32 write, u32) {
  return oam_enable(asic, fld::NifOamControlStatus_enableTxOamGeneration, static_cast<u16>(port), value,
                    write);
}

}  // extern "C"

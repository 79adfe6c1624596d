// NIF per-port property accessors: every member over one table (write of 5,
// read conversion, failure status), the TBI mode's page bit, the status sync
// and OAM members, and the three field routines of this block.
#include <optional>

#include "ports/ports_fixture.h"

namespace {

// width and writable come from the register geometry, not from the driver. The table test can then
// decide what each member should do without a per-row answer.
class NifProperty : public Ports {
 protected:
  static u8 width(const kel_field_ref& f) { return geometry(f.reg).fields[f.index].width; }
  static bool writable(const kel_field_ref& f) { return geometry(f.reg).fields[f.index].flags & KEL_FLAG_WR; }
};

// Every member seen through a u32: u8 members get and give a byte.
using member_fn = tev_status (*)(u32 port, u32* value, u32 write);
// The macro wraps a u8 member as a member_fn. It narrows *v to a byte, calls fn, and copies the
// byte back even in write form, so 5 stays 5.
#define U8_MEMBER(fn)                                      \
  [](u32 port, u32* v, u32 write) {                        \
    u8 b = static_cast<u8>(*v);                            \
    const tev_status st = fn(0, 1, 2, port, &b, write, 3); \
    *v = b;                                                \
    return st;                                             \
  }
// A u32 member already takes a u32 pointer, so the value passes straight through.
#define U32_MEMBER(fn) [](u32 port, u32* v, u32 write) { return fn(0, 1, 2, port, v, write, 3); }

// With `flag`, any nonzero value is stored as 1, so a write of 5 stores 1. With `value`, the
// number is written as given.
enum class conv { value, flag };
// How the read form shows a field. `field` shows the raw value. `nonzero` shows 1 for any nonzero
// field. `is_one` shows 1 only for a field of exactly 1, so a 3-bit field holding 7 shows 0.
enum class shown { field, nonzero, is_one };
struct member_row {
  const char* name;
  member_fn op;
  kel_field_ref field;
  conv written;
  shown read;
  // The one status a member returns for any failure. It covers a failed access, a value too wide,
  // a read-only field and an entry out of range.
  tev_status failure;
};

// Shorthands that keep the table rows on one or two lines each.
constexpr tev_status P = ERR_ASIC_SW_PARAM;
constexpr tev_status I = ERR_ASIC_SW_INVALID_PARAM;
const member_row kMembers[] = {
    {"autoneg_enable", U8_MEMBER(tev_nif_autoneg_enable), fld::NifAutoNegControl_negotiationEn, conv::flag,
     shown::is_one, P},
    {"autoneg_restart", U8_MEMBER(tev_nif_autoneg_restart), fld::NifAutoNegControl_negotiationRestart,
     conv::flag, shown::is_one, P},
    {"autoneg_duplex_mode", U32_MEMBER(tev_nif_autoneg_duplex_mode), fld::NifAutoNegControl_swDuplexMode,
     conv::flag, shown::is_one, P},
    {"autoneg_speed", U32_MEMBER(tev_nif_autoneg_speed), fld::NifAutoNegControl_swLinkSpeed, conv::value,
     shown::field, P},
    {"autoneg_sw_mode", U8_MEMBER(tev_nif_autoneg_sw_mode), fld::NifAutoNegControl_swMode, conv::flag,
     shown::is_one, P},
    {"autoneg_state", U8_MEMBER(tev_nif_autoneg_state), fld::NifAutoNegControl_swNegotiationState,
     conv::value, shown::field, P},
    {"autoneg_tbi_mode", U8_MEMBER(tev_nif_autoneg_tbi_mode), fld::NifAutoNegControl_tbiMode, conv::flag,
     shown::is_one, P},
    {"autoneg_adv_fullduplex", U8_MEMBER(tev_nif_autoneg_adv_fullduplex),
     fld::NifAutoNegControl_advertiseFullDuplex, conv::value, shown::nonzero, I},
    {"adv_ack", U8_MEMBER(tev_nif_autonegstatus_adv_ack), fld::NifAutoNegStatus_advertiseAck, conv::value,
     shown::nonzero, I},
    {"duplex_mode", U8_MEMBER(tev_nif_autonegstatus_duplex_mode), fld::NifAutoNegStatus_duplexMode,
     conv::value, shown::nonzero, I},
    {"link_speed", U8_MEMBER(tev_nif_autonegstatus_link_speed), fld::NifAutoNegStatus_linkSpeed, conv::value,
     shown::field, I},
    {"link_status", U8_MEMBER(tev_nif_autonegstatus_link_status), fld::NifAutoNegStatus_linkStatus,
     conv::value, shown::nonzero, ERR_ASIC_SW_FIELD_INVALID},
    {"neg_complete", U8_MEMBER(tev_nif_autonegstatus_neg_complete), fld::NifAutoNegStatus_negotiationComplete,
     conv::value, shown::nonzero, I},
    {"neg_status", U8_MEMBER(tev_nif_autonegstatus_neg_status), fld::NifAutoNegStatus_negotiationState,
     conv::value, shown::field, I},
    {"partner_ack", U8_MEMBER(tev_nif_autonegstatus_partner_ack), fld::NifAutoNegStatus_partnerAck,
     conv::value, shown::nonzero, I},
    {"partner_full_duplex", U8_MEMBER(tev_nif_autonegstatus_partner_full_duplex),
     fld::NifAutoNegStatus_partnerFullDuplex, conv::value, shown::nonzero, I},
    {"partner_half_duplex", U8_MEMBER(tev_nif_autonegstatus_partner_half_duplex),
     fld::NifAutoNegStatus_partnerHalfDuplex, conv::value, shown::nonzero, I},
    {"partner_nxt_page", U8_MEMBER(tev_nif_autonegstatus_partner_nxt_page),
     fld::NifAutoNegStatus_partnerNextPage, conv::value, shown::nonzero, I},
    {"partner_pause", U8_MEMBER(tev_nif_autonegstatus_partner_pause), fld::NifAutoNegStatus_partnerPause,
     conv::value, shown::field, I},
    {"partner_rmt_flt", U8_MEMBER(tev_nif_autonegstatus_partner_rmt_flt),
     fld::NifAutoNegStatus_partnerRemoteFault, conv::value, shown::field, I},
    {"partner_reserved2", U8_MEMBER(tev_nif_autonegstatus_partner_reserved2),
     fld::NifAutoNegStatus_partnerReserved2, conv::value, shown::nonzero, I},
    {"partner_reserved3", U8_MEMBER(tev_nif_autonegstatus_partner_reserved3),
     fld::NifAutoNegStatus_partnerReserved3, conv::value, shown::nonzero, I},
    {"rx_conf", U8_MEMBER(tev_nif_autonegstatus_rx_conf), fld::NifAutoNegStatus_rxConfiguration, conv::value,
     shown::nonzero, I},
    {"rx_conf_idle", U8_MEMBER(tev_nif_autonegstatus_rx_conf_idle), fld::NifAutoNegStatus_rxConfigurationIdle,
     conv::value, shown::nonzero, I},
    {"stub_mode", U8_MEMBER(tev_nif_mac_stub_mode), fld::NifMacControl_stubModeEn, conv::flag, shown::is_one,
     P},
    {"transmit_ipg", U32_MEMBER(tev_nif_mac_transmit_ipg), fld::NifMacControl_transmitIpg, conv::value,
     shown::field, P},
    {"receive_ipg1", U8_MEMBER(tev_nif_mac_receive_ipg1), fld::NifMacControl_receiveIpg1, conv::value,
     shown::field, P},
    {"receive_ipg2", U8_MEMBER(tev_nif_mac_receive_ipg2), fld::NifMacControl_receiveIpg2, conv::value,
     shown::field, P},
    {"pma_rate", U32_MEMBER(tev_nif_pma_rate), fld::NifPmaControl_pmaRate, conv::value, shown::field, P},
    {"pma_scramble_enable", U8_MEMBER(tev_nif_pma_scramble_enable), fld::NifPmaControl_enableScr, conv::value,
     shown::nonzero, I},
    {"pcs_near_end_loopback", U8_MEMBER(tev_nif_pcs_near_end_loopback), fld::NifPmaControl_pcsNearEndLoopback,
     conv::value, shown::nonzero, P},
    {"pma_far_end_loopback", U8_MEMBER(tev_nif_pma_far_end_loopback), fld::NifPmaControl_pmaFarEndLoopback,
     conv::value, shown::nonzero, P},
    {"pma_tx_reset", U8_MEMBER(tev_nif_pma_tx_reset), fld::NifPmaControl_txPmaRst, conv::value,
     shown::nonzero, P},
    {"pma_rx_reset", U8_MEMBER(tev_nif_pma_rx_reset), fld::NifPmaControl_rxPmaRst, conv::value,
     shown::nonzero, P},
    {"pause_tx_enable", U8_MEMBER(tev_nif_pause_tx_enable), fld::NifPauseControl_txPauseGeneratorMode,
     conv::value, shown::field, P},
    {"pause_rx_enable", U32_MEMBER(tev_nif_pause_rx_enable), fld::NifPauseControl_rxPauseReactionMode,
     conv::value, shown::field, P},
    {"pcs_far_end_loopback", U8_MEMBER(tev_nif_pcs_far_end_loopback), fld::NifDebugControl_pcsFarEndLoopback,
     conv::value, shown::nonzero, P},
    {"mac_near_end_loopback", U8_MEMBER(tev_nif_mac_near_end_loopback),
     fld::NifDebugControl_macNearEndLoopback, conv::value, shown::nonzero, P},
};
// Pins the table at 38 rows, so that a dropped or duplicated row is caught when the file is
// compiled.
static_assert(std::size(kMembers) == 38);

TEST_F(NifProperty, EveryMember) {
  constexpr u32 kPort = 5;
  for (const auto& m : kMembers) {
    SCOPED_TRACE(m.name);
    zemsim_test::reset();
    // A `flag` member always writes 1, which fits any field. A `value` member writes 5, binary
    // 101, which needs at least 3 bits.
    const bool fits = m.written == conv::flag || width(m.field) >= 3;
    const u64 wrote = m.written == conv::flag ? 1 : 5;

    // Write form with 5; the port is cut to 16 bits.
    u32 v = 5;
    watch();
    // Port 0x10005 lands on entry 5. The upper 16 bits are cut before the entry is addressed.
    const tev_status st = m.op(0x10000 | kPort, &v, 1);
    // A read-only member still writes the unchanged entry back once, and it then returns its
    // failure status. The field stays 0.
    if (!writable(m.field)) {
      EXPECT_EQ(st, m.failure) << "read-only field";
      EXPECT_EQ(kelfault::calls("asic_reg_write", m.field.reg), 1u) << "the unchanged entry is written back";
      EXPECT_EQ(get(m.field, kPort), 0u);
    } else if (fits) {
      EXPECT_EQ(st, ERR_ASIC_SW_OK);
      EXPECT_EQ(get(m.field, kPort), wrote);
    } else {
      EXPECT_EQ(st, m.failure) << "5 does not fit";
      EXPECT_EQ(get(m.field, kPort), 0u);
    }
    EXPECT_EQ(v, 5u) << "the write form hands nothing back";

    // Read form of 1 and of the widest value: the conversion.
    const u64 widest = (u64{1} << width(m.field)) - 1;
    for (u64 field : {u64{1}, widest}) {
      plant(m.field, field, kPort);
      v = 0xEE;
      EXPECT_EQ(m.op(kPort, &v, 0), ERR_ASIC_SW_OK);
      const u64 expected = m.read == shown::field ? field : m.read == shown::nonzero ? 1 : field == 1;
      EXPECT_EQ(v, expected) << "field " << field;
    }

    // Any failure is the member's one status; the caller's value is kept.
    kelfault::fail_nth("asic_reg_read", m.field.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    v = 0xEE;
    EXPECT_EQ(m.op(kPort, &v, 0), m.failure);
    EXPECT_EQ(v, 0xEEu);
    // Entry 200 is past every register used here. It yields the member's same failure status
    // instead of a separate range error.
    EXPECT_EQ(m.op(200, &v, 0), m.failure) << "past the register's entries";
  }
}

// Setting TBI mode also flips advertiseReserved3 to its inverse: 1 gives tbi 1 and reserved3 0.
// The reserved bit is preset to the opposite value so that each change shows.
TEST_F(NifProperty, TbiModeMovesTheAdvertisedPageBit) {
  constexpr u32 kPort = 9;
  const struct {
    u8 value;
    u64 tbi, reserved3;
  } rows[] = {{1, 1, 0}, {0, 0, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(int(r.value));
    put(fld::NifAutoNegControl_advertiseReserved3, r.reserved3 ^ 1, kPort);
    u8 v = r.value;
    EXPECT_EQ(tev_nif_autoneg_tbi_mode(0, 0, 0, kPort, &v, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifAutoNegControl_tbiMode, kPort), r.tbi);
    EXPECT_EQ(get(fld::NifAutoNegControl_advertiseReserved3, kPort), r.reserved3);
  }
  // A failure of the second step is 2; of the first, 2 before the second.
  for (unsigned nth : {1u, 2u}) {
    SCOPED_TRACE(nth);
    watch();
    // With nth = 1, exactly one write is attempted, so a failing first step returns before the
    // second. Either failure becomes ERR_ASIC_SW_PARAM.
    kelfault::fail_nth("asic_reg_write", reg::NifAutoNegControl, nth, ERR_ASIC_HW_DEVICE_ACCESS);
    u8 v = 1;
    EXPECT_EQ(tev_nif_autoneg_tbi_mode(0, 0, 0, kPort, &v, 1, 0), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifAutoNegControl), nth);
  }
}

// A null value is refused before any access. rx_conf answers with ERR_ASIC_SW_INVALID_PARAM, its
// usual failure status, while the others answer with NULL_PARAM.
TEST_F(NifProperty, NullValues) {
  watch();
  EXPECT_EQ(tev_nif_autonegstatus_rx_conf(0, 0, 0, 1, nullptr, 0, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nif_autoneg_enable(0, 0, 0, 1, nullptr, 1, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nif_pma_rate(0, 0, 0, 1, nullptr, 0, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nif_mac_status_sync(0, 0, 0, 1, nullptr, 0, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nif_oam_rx_enable(0, 0, 0, 1, nullptr, 0, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

// The read form returns the planted 1. The write form is refused with ERR_ASIC_SW_PARAM and the
// field keeps 1. A failed read also gives ERR_ASIC_SW_PARAM and leaves v as 9.
TEST_F(NifProperty, StatusSyncIsReadOnly) {
  plant(fld::NifMacStatus_syncStatus, 1, 4);
  u8 v = 0;
  EXPECT_EQ(tev_nif_mac_status_sync(0, 0, 0, 4, &v, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1);
  v = 0;
  EXPECT_EQ(tev_nif_mac_status_sync(0, 0, 0, 4, &v, 1, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(get(fld::NifMacStatus_syncStatus, 4), 1u);
  kelfault::fail_nth("asic_reg_read", reg::NifMacStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  v = 9;
  EXPECT_EQ(tev_nif_mac_status_sync(0, 0, 0, 4, &v, 0, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(v, 9);
}

// The OAM members store the full 32-bit value, so 0x12345678 round-trips. Their failures are never
// reported.
TEST_F(NifProperty, OamEnablesReportNoFailure) {
  const struct {
    tev_status (*op)(u32, u32, u32, u32, u32*, u32, u32);
    kel_field_ref field;
  } rows[] = {{tev_nif_oam_rx_enable, fld::NifOamControlStatus_enableRxOamProcessing},
              {tev_nif_oam_tx_enable, fld::NifOamControlStatus_enableTxOamGeneration}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.field.index);
    u32 v = 0x12345678;
    EXPECT_EQ(r.op(0, 0, 0, 6, &v, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 6), 0x12345678u);
    v = 0;
    EXPECT_EQ(r.op(0, 0, 0, 6, &v, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 0x12345678u);
    // A failed read still succeeds and hands back 0; a failed write succeeds.
    kelfault::fail_nth("asic_reg_field_read", r.field.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    // After the failed read, v becomes 0, not its previous value. The caller cannot tell this from
    // a real 0.
    EXPECT_EQ(r.op(0, 0, 0, 6, &v, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 0u);
    kelfault::fail_nth("asic_reg_field_write", r.field.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    v = 1;
    // The failed write leaves 0x12345678 in place, although the call returns OK.
    EXPECT_EQ(r.op(0, 0, 0, 6, &v, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 6), 0x12345678u);
  }
}

// Each routine maps a bit position to one field of its register. Autoneg status serves positions 0
// through 15. PMA control serves 1 and 11 but refuses 3, 9 and 12. Pause control serves 2 but
// refuses 4.
TEST_F(NifProperty, FieldRoutinesServeTheirPositions) {
  using routine = tev_status (*)(u32, u32, u32, u32*, u32);
  const struct {
    routine r;
    u32 position;
    std::optional<kel_field_ref> field;
  } rows[] = {
      {_tev_nif_autoneg_status_access, 0, fld::NifAutoNegStatus_advertiseAck},
      {_tev_nif_autoneg_status_access, 15, fld::NifAutoNegStatus_rxConfigurationIdle},
      {_tev_nif_autoneg_status_access, 16, std::nullopt},
      {_tev_nif_pma_control_access, 1, fld::NifPmaControl_enableScr},
      {_tev_nif_pma_control_access, 3, std::nullopt},  // ignoreSerdesLos
      {_tev_nif_pma_control_access, 9, std::nullopt},  // pmaRate250M
      {_tev_nif_pma_control_access, 11, fld::NifPmaControl_txPmaRst},
      {_tev_nif_pma_control_access, 12, std::nullopt},
      {_tev_nif_pause_control_access, 2, fld::NifPauseControl_sourceAddressLsB},
      {_tev_nif_pause_control_access, 4, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.position);
    zemsim_test::reset();
    if (row.field) plant(*row.field, 1, 3);
    u32 v = 0xEE;
    watch();
    const tev_status st = row.r(0, 3, row.position, &v, 0);
    // Exactly one read happens even for refused positions. The entry is read before the position
    // is checked, and on refusal v keeps 0xEE.
    EXPECT_EQ(kelfault::calls("asic_reg_read"), 1u) << "the entry is read first";
    if (!row.field) {
      EXPECT_EQ(st, ERR_ASIC_SW_INVALID_PARAM);
      EXPECT_EQ(v, 0xEEu);
      continue;
    }
    EXPECT_EQ(st, ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 1u);
  }
}

}  // namespace

// NIF auto-negotiation: the software sequence in full and replay form, its
// checkpoints, hardware negotiation, the fit check, link-fault codes and the
// link-state-change pulse.
#include "ports/ports_fixture.h"
#include "regdb_families.h"

namespace {

// Each test works on entry 7 of NifAutoNegControl. preset must run before watch() so that its own
// writes stay out of the log that states_written reads.
class NifAutoneg : public Ports {
 protected:
  static constexpr u32 kPort = 7;
  // swNegotiationState of each NifAutoNegControl write of the port, in order.
  static std::vector<u32> states_written() {
    std::vector<u32> out;
    // Only writes to the entry's first word are collected, so the state comes from that word
    // alone. Writes to other words of the entry or to other ports are ignored.
    const u32 a = addr(reg::NifAutoNegControl, 0, 0, kPort);
    for (const ZemsimAccess& w : zemsim_test::logged_writes())
      if (w.address == a) out.push_back(w.value >> 8 & 3);
    return out;
  }
  // These values differ from what the sequences write: negotiationEn 1, duplex 0, speed 1, tbiMode
  // 1. advertisePause 3 is a field no form names, so finding it unchanged shows the entry is read
  // and modified, not rebuilt.
  static void preset() {
    put(fld::NifAutoNegControl_negotiationEn, 1, kPort);
    put(fld::NifAutoNegControl_swDuplexMode, 0, kPort);
    put(fld::NifAutoNegControl_swLinkSpeed, 1, kPort);
    put(fld::NifAutoNegControl_tbiMode, 1, kPort);
    put(fld::NifAutoNegControl_swNegotiationState, 1, kPort);
    put(fld::NifAutoNegControl_advertisePause, 3, kPort);
  }
};

// The full form forces negotiationEn 0, duplex 1 and speed 2 over the preset's 1, 0 and 1. The
// replay leaves those three as preset. Both forms clear tbiMode and set swMode, swAdvertiseAck and
// advertiseReserved3.
TEST_F(NifAutoneg, ReplayKeepsThePortsSettingsTheFullFormForcesThem) {
  const struct {
    const char* what;
    tev_status (*op)(u32, u32, u32, u32);
    u64 negotiation_en, duplex, speed;
  } rows[] = {
      {"full", tev_nif_autoneg_control_set_autoneg, 0, 1, 2},
      {"replay", tev_nif_autoneg_control_replay_autoneg, 1, 0, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row resets, so the replay row starts from the preset and not from the full row's
    // result. watch() comes after preset so only the call's own accesses are counted.
    zemsim_test::reset();
    preset();
    watch();
    EXPECT_EQ(r.op(0, 0, 0, kPort), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifAutoNegControl_negotiationEn, kPort), r.negotiation_en);
    EXPECT_EQ(get(fld::NifAutoNegControl_swDuplexMode, kPort), r.duplex);
    EXPECT_EQ(get(fld::NifAutoNegControl_swLinkSpeed, kPort), r.speed);
    EXPECT_EQ(get(fld::NifAutoNegControl_tbiMode, kPort), 0u);
    EXPECT_EQ(get(fld::NifAutoNegControl_swMode, kPort), 1u);
    EXPECT_EQ(get(fld::NifAutoNegControl_swAdvertiseAck, kPort), 1u);
    EXPECT_EQ(get(fld::NifAutoNegControl_advertiseReserved3, kPort), 1u);
    EXPECT_EQ(get(fld::NifAutoNegControl_advertisePause, kPort), 3u) << "fields not named are kept";
    // Three writes, each followed by a read back but the last.
    EXPECT_EQ(states_written(), (std::vector<u32>{1, 0, 2}));
    // There are three reads: the first read of the entry, plus the read backs of the first two
    // writes. The last write is not read back.
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifAutoNegControl), 3u);
  }
}

// fail_nth makes the nth call of an operation on the register return the given status. Each row
// fails one later access and checks that the sequence stops there and returns that status.
TEST_F(NifAutoneg, SequenceStopsAtItsCheckpoints) {
  const struct {
    const char* op;
    unsigned nth;
    unsigned writes;  // whole-entry writes asked for
    // Holds the states of writes that reached the simulator. A failed write counts in writes but
    // never appears here, as the row for the first write shows.
    std::vector<u32> states;
  } rows[] = {
      {"asic_reg_read", 1, 0, {}},       // the first read: nothing written
      {"asic_reg_write", 1, 1, {}},      // step 6: swNegotiationState never written
      {"asic_reg_read", 2, 1, {1}},      // the read back of step 6
      {"asic_reg_write", 2, 2, {1}},     // step 7
      {"asic_reg_read", 3, 2, {1, 0}},   // the read back of step 7
      {"asic_reg_write", 3, 3, {1, 0}},  // step 8: its status returned
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.op << " " << r.nth);
    zemsim_test::reset();
    preset();
    watch();
    kelfault::fail_nth(r.op, reg::NifAutoNegControl, r.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_nif_autoneg_control_set_autoneg(0, 0, 0, kPort), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifAutoNegControl), r.writes);
    EXPECT_EQ(states_written(), r.states);
  }
  // A failed field set is carried to the checkpoint and still written.
  zemsim_test::reset();
  watch();
  // The first field set fails with a width error, yet one entry write is still made. That error,
  // not OK, is returned, so the sequence ends at its first checkpoint.
  kelfault::fail_nth("asic_reg_field_set", reg::NifAutoNegControl, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_nif_autoneg_control_set_autoneg(0, 0, 0, kPort), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifAutoNegControl), 1u);
}

using NifAutonegDeathTest = NifAutoneg;
// With the entry set to 12 bytes, each of the three calls ends the process on the fit assertion.
// EXPECT_DEATH matches part of its text.
TEST_F(NifAutonegDeathTest, EntryPastTheImageEndsTheProcess) {
  kelfault::set_size(reg::NifAutoNegControl, 12);
  EXPECT_DEATH(tev_nif_autoneg_control_set_autoneg(0, 0, 0, kPort), "entry_bytes <= sizeof");
  EXPECT_DEATH(tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(0, 0, 0, kPort), "entry_bytes <= sizeof");
  u32 word = 0;
  EXPECT_DEATH(tev_nif_get_autoneg_control(0, 0, 0, kPort, &word), "entry_bytes <= sizeof");
}

// Starts from the preset plus advertiseFullDuplex and swMode 1, both of which the call clears. The
// table lists every field the call is expected to leave, including advertisePause dropped from 3
// to 0 and tbiMode kept at 1.
TEST_F(NifAutoneg, HardwareNegotiationWithoutPauseOrFullDuplex) {
  preset();
  put(fld::NifAutoNegControl_advertiseFullDuplex, 1, kPort);
  put(fld::NifAutoNegControl_swMode, 1, kPort);
  watch();
  EXPECT_EQ(tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(0, 0, 0, kPort), ERR_ASIC_SW_OK);
  const std::pair<kel_field_ref, u64> after[] = {
      {fld::NifAutoNegControl_negotiationEn, 1},       {fld::NifAutoNegControl_swMode, 0},
      {fld::NifAutoNegControl_swDuplexMode, 1},        {fld::NifAutoNegControl_swLinkSpeed, 2},
      {fld::NifAutoNegControl_swAdvertiseAck, 1},      {fld::NifAutoNegControl_advertiseReserved3, 1},
      {fld::NifAutoNegControl_swNegotiationState, 2},  {fld::NifAutoNegControl_advertiseHalfDuplex, 1},
      {fld::NifAutoNegControl_advertiseFullDuplex, 0}, {fld::NifAutoNegControl_advertisePause, 0},
      {fld::NifAutoNegControl_negotiationRestart, 1},  {fld::NifAutoNegControl_tbiMode, 1},
  };
  // << f.index names the failing field in the message.
  for (const auto& [f, v] : after) EXPECT_EQ(get(f, kPort), v) << f.index;
  // The hardware form makes a single entry write, where the software sequence makes three.
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifAutoNegControl), 1u);
  // A fresh watch() resets the log and counters, so the failing call is counted from zero.
  watch();
  // A failed first read ends the call before anything is written.
  kelfault::fail_nth("asic_reg_read", reg::NifAutoNegControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(0, 0, 0, kPort), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

// The setters each write one field of the entry. 4 does not fit the speed field, so that setter
// returns a width error.
TEST_F(NifAutoneg, SpeedDuplexAndReaders) {
  EXPECT_EQ(tev_nif_mac_autoneg_control_set_speed(0, 0, kPort, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nif_mac_autoneg_control_set_duplex(0, 0, kPort, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifAutoNegControl_swLinkSpeed, kPort), 1u);
  EXPECT_EQ(get(fld::NifAutoNegControl_swDuplexMode, kPort), 1u);
  EXPECT_EQ(tev_nif_mac_autoneg_control_set_speed(0, 0, kPort, 4), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  // Two distinct words are stored in the control entry, and the reader returns only word 0.
  poke(reg::NifAutoNegControl, kPort, 0, 0x1234);
  poke(reg::NifAutoNegControl, kPort, 1, 0x5678);
  poke(reg::NifAutoNegStatus, kPort, 0, 0x300001);
  u32 out = 0;
  EXPECT_EQ(tev_nif_get_autoneg_control(0, 0, 0, kPort, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out, 0x1234u) << "the first word of the image";
  EXPECT_EQ(tev_nif_get_autoneg_status(0, 0, 0, kPort, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out, 0x300001u);
  // 9 marks the output so the test can see that a failed read leaves it untouched.
  out = 9;
  kelfault::fail_nth("asic_reg_read", reg::NifAutoNegStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_get_autoneg_status(0, 0, 0, kPort, &out), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(out, 9u);
  // A null output is refused with NULL_PARAM.
  EXPECT_EQ(tev_nif_get_autoneg_status(0, 0, 0, kPort, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Each port has a two-bit fault code. Ports 0 to 31 use bits 2p and 2p+1 of part 0, and ports 32
// to 47 use bits 2(p-32) and 2(p-32)+1 of part 1. Part 0's 0xC000000000000004 sets bits 63 and 62
// (port 31, code 3) and bit 2 (port 1, code 1). Part 1's 0x8 sets bit 3, the high bit of port 33,
// giving code 2.
TEST_F(NifAutoneg, LinkFaultCodesOfTheKvrnPorts) {
  if (kVariant == variant::VN) GTEST_SKIP() << "VN's one link-fault field (tev_vn_test)";
  put(fld::NifKvrnCpeStatusPart0_linkFaultStatus, 0xC000000000000004ull);  // port 31: 3, port 1: 1
  put(fld::NifKvrnCpeStatusPart1_linkFaultStatus, 0x8u);                   // port 33: 2
  const struct {
    u32 port;
    tev_status status;
    u32 code;
  } rows[] = {
      {31, ERR_ASIC_SW_OK, 3},
      {1, ERR_ASIC_SW_OK, 1},
      {33, ERR_ASIC_SW_OK, 2},
      {32, ERR_ASIC_SW_OK, 0},
      {47, ERR_ASIC_SW_OK, 0},
      // Past the 48 ports of the two parts: refused without access.
      {48, ERR_ASIC_SW_INVALID_PARAM, 0xEE},
      {49, ERR_ASIC_SW_INVALID_PARAM, 0xEE},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.port);
    watch();
    // 0xEE marks an untouched output, and refused ports must leave it as it is.
    u32 code = 0xEE;
    EXPECT_EQ(tev_nif_mac_get_port_cpe_status(0, 0, r.port, &code), r.status);
    EXPECT_EQ(code, r.code);
    // The record is one-hot: after a good read exactly flag[code] is 1, so code 0 sets flag[0].
    // The prefilled 7s show which flags were written.
    nif_cpe_status_record rec{{7, 7, 7, 7}};
    EXPECT_EQ(tev_nif_mac_get_cpe_status(0, 0, 0, r.port, &rec), r.status);
    if (r.status == ERR_ASIC_SW_OK) {
      for (u32 k = 0; k < 4; ++k) EXPECT_EQ(rec.flag[k], k == r.code ? 1u : 0u) << k;
    } else {
      EXPECT_EQ(accesses_logged(), 0u);
      EXPECT_EQ(rec.flag[0], 7u);
    }
  }
  // A failed read: the port reader stores 0, the record is left cleared.
  kelfault::fail_always("asic_reg_field_read", reg::NifKvrnCpeStatusPart0, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 code = 9;
  EXPECT_EQ(tev_nif_mac_get_port_cpe_status(0, 0, 31, &code), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(code, 0u);
  nif_cpe_status_record rec{{7, 7, 7, 7}};
  EXPECT_EQ(tev_nif_mac_get_cpe_status(0, 0, 0, 31, &rec), ERR_ASIC_HW_DEVICE_ACCESS);
  for (u32 f : rec.flag) EXPECT_EQ(f, 0u);
  EXPECT_EQ(tev_nif_mac_get_cpe_status(0, 0, 0, 31, nullptr), ERR_ASIC_SW_INVALID_PARAM);
}

// The value is passed by pointer, and the last argument picks the setting form (1) or the read
// form (0). In both variants a failed write returns PARAM rather than the access status.
TEST_F(NifAutoneg, LinkStateChangePulse) {
  const u8 one = 1;
  const u8 zero = 0;
  if (kVariant == variant::VN) {
    put(fld::NifExceptionFault4_linkStatusChangeN[20], 1);  // another latched bit
    // Bit 20 is set beforehand to show that the pulse changes only bit 3 and keeps the other
    // latched bits.
    EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 3, &one, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifExceptionFault4_linkStatusChangeN[3]), 1u);
    EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 3, &zero, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifExceptionFault4_linkStatusChangeN[3]), 0u);
    EXPECT_EQ(get(fld::NifExceptionFault4_linkStatusChangeN[20]), 1u);
    kelfault::fail_nth("asic_reg_write", reg::NifExceptionFault4, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 3, &one, 1), ERR_ASIC_SW_PARAM);
  } else {
    // No link-state-change field: the setting is refused, the latched word is
    // written back unchanged and the pulse succeeds; a failed write is 2.
    put(fld::NifExceptionFault4_autoNegCompleteChangeN[20], 1);
    const u32 before = word(reg::NifExceptionFault4, 0, 0);
    watch();
    EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 3, &one, 1), ERR_ASIC_SW_OK);
    ASSERT_EQ(writes_logged(), 2u);  // the 8-byte entry, word by word
    // The first word written equals the word read before the call.
    EXPECT_EQ(zemsim_test::logged_writes()[0].value, before);
    EXPECT_EQ(get(fld::NifExceptionFault4_autoNegCompleteChangeN[20]), 1u);
    kelfault::fail_nth("asic_reg_write", reg::NifExceptionFault4, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 3, &one, 1), ERR_ASIC_SW_PARAM);
  }
  // Port 16 and up: one read, no write.
  watch();
  // Port 16 is refused only after its read. A failed read on a valid port also gives PARAM.
  EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 16, &one, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifExceptionFault4), 1u);
  EXPECT_EQ(writes_logged(), 0u);
  kelfault::fail_nth("asic_reg_read", reg::NifExceptionFault4, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 3, &one, 1), ERR_ASIC_SW_PARAM);
  // The read form writes nothing.
  watch();
  EXPECT_EQ(tev_nif_exception_fault4(0, 0, 0, 3, &one, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
}

// With last argument 0 the PCS reader stores 0, and with 1 it leaves the output as it was. The
// four stubs return OK for any arguments, and the whole test makes no simulator access.
TEST_F(NifAutoneg, PcsLinkStatusAndStubs) {
  watch();
  u8 link = 7;
  EXPECT_EQ(tev_nif_mac_pcs_link_status(0, 0, 0, 1, &link, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(link, 0);
  link = 7;
  EXPECT_EQ(tev_nif_mac_pcs_link_status(0, 0, 0, 1, &link, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(link, 7);
  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  for (stub s : {tev_mac_get_cpe_status, tev_nif_autoneg_swxmit, tev_nif_autoneg_rx_conf, tev_nif_an_restart})
    EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  // The KVRN top-file auto-negotiation controls are VN's own (tested there).
  if (kVariant != variant::VN) {
    u32 control = 3;
    // Both KVRN top-file calls leave control at 3.
    EXPECT_EQ(tev_nif_kvrn_top_reg_file_autoneg(0, 1, 2, &control, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_nif_port_enable_hw_autoneg(0, 1, 2, &control, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(control, 3u);
  }
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

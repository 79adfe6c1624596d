// Stack-link MAC and the CCI hardware semaphore.
#include <cstdlib>

#include "stacking/stacking_fixture.h"

namespace {

using W = field_write;

// Base fixture for every test in this file. It adds a skip for registers that the variant's
// database lacks. It also counts the field writes that kelfault records against one register.
class Sli : public Stacking {
 protected:
  // The VK database has the SLI MAC registers; the KVRN files are VN's.
  void need(u16 reg_id) {
    // GTEST_SKIP returns only from need. The caller's SetUp still finishes, and gtest then sees
    // the skip and does not run the test body.
    if (!has(reg_id)) GTEST_SKIP() << "not in this variant's database";
  }
  // The count runs across calls until kelfault is reset, so each test row calls kelfault::reset
  // before reading it.
  static u32 writes_to(u16 reg_id) { return kelfault::calls("asic_reg_field_write", reg_id); }
};

// ---------------------------------------------------------------------------
// Semaphore

class Semaphore : public Sli {
 protected:
  // Skips every semaphore test on a variant whose database has no request register.
  void SetUp() override {
    Sli::SetUp();
    need(reg::CciSemphReq);
  }
  // Request answers in order; afterwards the register reads as the store holds it (0).
  void answers(std::initializer_list<u32> words) { zemsim_test::script_reads(addr(reg::CciSemphReq), words); }
  // Each request to the semaphore is one read of the request register, so counting reads counts
  // requests.
  static unsigned requests() { return kelfault::calls("asic_reg_read", reg::CciSemphReq); }
  // Force-frees are counted as field writes to the force-free register.
  static unsigned force_frees() { return writes_to(reg::CciSemphForceFree); }
};

TEST_F(Semaphore, NeverGrantedGivesUpAfterEveryRound) {
  // A round is `tries` requests, and each refused request is followed by one sleep. A force-free
  // separates rounds, so there are force_frees + 1 rounds. With 3 tries and 2 force-frees that is
  // 3 × 3 = 9 requests and 9 sleeps. With 1 try and 4 force-frees it is 5 of each.
  const struct {
    u32 tries, force_frees;
    u64 sleeps;
    unsigned requests;
  } rows[] = {{3, 2, 9, 9}, {3, 0, 3, 3}, {1, 0, 1, 1}, {1, 4, 5, 5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.tries << " tries, " << r.force_frees << " force-frees");
    // Counters restart with each row, but the clock does not.
    kelfault::reset();
    // The clock keeps running across rows, so each row checks differences from these snapshots.
    const u64 sleeps = clock.sleeps(), slept = clock.slept_us();
    // The nonzero starting value shows that a failed get clears the token.
    u32 token = 0xEEEE;
    // No answers are scripted, so every request reads the stored 0, which is never a grant.
    EXPECT_EQ(tev_sli_semaphore_get(0, &token, r.tries, r.force_frees, 10), ERR_ASIC_SW_RETRY_CNT_EXCEEDED);
    EXPECT_EQ(token, 0u);
    EXPECT_EQ(clock.sleeps() - sleeps, r.sleeps);
    // Every sleep is the 10 µs passed as the last argument.
    EXPECT_EQ(clock.slept_us() - slept, 10 * r.sleeps);
    EXPECT_EQ(requests(), r.requests);
    EXPECT_EQ(force_frees(), r.force_frees);
  }
  // After the rows, the force-free writes have left the owner field at 1.
  EXPECT_EQ(get(fld::CciSemphForceFree_owner), 1u);
}

TEST_F(Semaphore, GrantedAtOnceSleepsNever) {
  // A nonzero word on the first request is the grant, and that word becomes the token.
  answers({0x00010A01});
  u32 token = 0;
  EXPECT_EQ(tev_sli_semaphore_get(0, &token, 3, 2, 10), ERR_ASIC_SW_OK);
  EXPECT_EQ(token, 0x00010A01u);
  EXPECT_EQ(clock.sleeps(), 0u);
  EXPECT_EQ(requests(), 1u);
  // The holder frees it with its token.
  EXPECT_EQ(tev_sli_semaphore_free(0, token), ERR_ASIC_SW_OK);
  // Freeing writes the token back into the request register, which then reads as the token.
  EXPECT_EQ(word(reg::CciSemphReq), 0x00010A01u);
}

TEST_F(Semaphore, GrantedAfterAForceFree) {
  // With 3 tries, 2 force-frees and 25 µs: three refusals and three sleeps end round one, then one
  // force-free. In round two the fourth read is refused and sleeps, and the fifth is granted
  // without a sleep. That gives 4 sleeps, 100 µs and 1 force-free.
  answers({0, 0, 0, 0, 0x201});
  u32 token = 0;
  EXPECT_EQ(tev_sli_semaphore_get(0, &token, 3, 2, 25), ERR_ASIC_SW_OK);
  EXPECT_EQ(token, 0x201u);
  EXPECT_EQ(clock.sleeps(), 4u);
  EXPECT_EQ(clock.slept_us(), 100u);
  EXPECT_EQ(force_frees(), 1u);
}

TEST_F(Semaphore, FailuresAndBadArguments) {
  // The first request is refused and followed by a sleep; the second read fails.
  kelfault::fail_nth("asic_reg_read", reg::CciSemphReq, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 token = 0;
  // The failed read ends the get at once with the access error, after the one sleep.
  EXPECT_EQ(tev_sli_semaphore_get(0, &token, 3, 2, 10), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(clock.sleeps(), 1u);
  kelfault::reset();
  // With 2 tries and 1 force-free, the first round is refused, and the force-free write that
  // follows fails.
  kelfault::fail_always("asic_reg_field_write", reg::CciSemphForceFree, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failing force-free ends the get with that write's error instead of starting another round.
  EXPECT_EQ(tev_sli_semaphore_get(0, &token, 2, 1, 10), ERR_ASIC_HW_DEVICE_ACCESS);
  kelfault::reset();
  // No tries would never end a round: refused before any access.
  const u64 sleeps = clock.sleeps();
  // The zero-tries check comes before the null-pointer check here, because token is a valid
  // pointer.
  EXPECT_EQ(tev_sli_semaphore_get(0, &token, 0, 2, 10), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(requests(), 0u);
  EXPECT_EQ(clock.sleeps(), sleeps);
  // A null token pointer is refused by both the get and the single request.
  EXPECT_EQ(tev_sli_semaphore_get(0, nullptr, 3, 2, 10), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_sli_semaphore_req(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // A failed request leaves the token 0.
  token = 5;
  kelfault::fail_nth("asic_reg_read", reg::CciSemphReq, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The failed single request still clears the caller's token.
  EXPECT_EQ(tev_sli_semaphore_req(0, &token), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(token, 0u);
}

// ---------------------------------------------------------------------------
// SLI MAC (VK registers; VN has the MAC, PMA and global control among them)

class SliMac : public Sli {
 protected:
  // Skips these tests where the database has no MAC control register.
  void SetUp() override {
    Sli::SetUp();
    need(reg::SliMacControl);
  }
};

TEST_F(SliMac, GlobalSetUpPmaResetsAndRates) {
  // Both global set-ups must succeed before the selector and MAC limit fields read 1.
  EXPECT_EQ(tev_sli_sifcontrol_enable(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sli_mac_global_control(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifControl_selSliToSerdes), 1u);
  EXPECT_EQ(get(fld::SliGlobalControl_macNumLimit), 1u);
  // The port travels as 16 bits.
  EXPECT_EQ(tev_sli_pma_reset_ctrl(0, 0, 0x10003, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliPmaControl_txPmaRst, 3), 1u);
  EXPECT_EQ(get(fld::SliPmaControl_rxPmaRst, 3), 1u);
  // A value of 0 releases only the receive reset of entry 3; the transmit reset set above is not
  // checked here.
  EXPECT_EQ(tev_sli_mac_rx_reset(0, 0, 3, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliPmaControl_rxPmaRst, 3), 0u);

  // The table pairs each rate call with the rate it writes and with the value its side fields hold
  // afterwards. The generic call leaves them at the planted 0x77, and both fixed-rate calls clear
  // them to 0.
  const struct {
    tev_status (*op)(u32, u32, u32);
    u64 rate, left;  // left: dispDisable and the loopbacks after the call
  } rates[] = {{tev_sli_set_pma_rate, 4, 0x77},
               {tev_sli_set_pma_rate_60G_2, 12, 0},
               {tev_sli_set_pma_rate_120G_4, 19, 0}};
  for (const auto& r : rates) {
    // Each pass first plants 0x77 in entry 7 so that `left` shows whether the call touched these
    // fields.
    for (const kel_field_ref& f : {fld::SliPmaControl_dispDisable, fld::SliPmaControl_pcsNearEndLoopback,
                                   fld::SliPmaControl_pmaFarEndLoopback})
      put(f, 0x77, 7);
    EXPECT_EQ(r.op(0, 0, 7), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::SliPmaControl_pmaRate, 7), r.rate);
    EXPECT_EQ(get(fld::SliPmaControl_dispDisable, 7), r.left);
    EXPECT_EQ(get(fld::SliPmaControl_pmaFarEndLoopback, 7), r.left);
  }
}

TEST_F(SliMac, MacEnableInOrderAndDisableKeepsTheMtu) {
  // The golden log lists the enable's writes in the order they must be issued.
  const auto on = writes_of({{fld::SliMacControl_stubModeEn, 1},
                             {fld::SliMacControl_maxMtu, 16384},
                             {fld::SliMacControl_transmitIpg, 0},
                             {fld::SliMacControl_transmitEn, 1},
                             {fld::SliMacControl_receiveEn, 1},
                             {fld::SliMacControl_portPauseSignalToIsmEn, 1},
                             {fld::SliExtraMacControl_pchEn, 1},
                             {fld::SliExtraMacControl_pchTxExtType, 2},
                             {fld::SliExtraMacControl_newPchStd, 0}});
  // The golden rows are at entry 0; the port's entries differ only in address.
  watch();
  // A nonzero last argument runs the enable sequence; 0 runs the disable.
  EXPECT_EQ(tev_sli_mac_control_en(0, 0, 0, 7), ERR_ASIC_SW_OK);
  EXPECT_TRUE(wrote(on));
  // The disable clears the enables but writes neither the MTU nor the extension type, which keep
  // 16384 and 2.
  EXPECT_EQ(tev_sli_mac_control_en(0, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliMacControl_maxMtu), 16384u);
  EXPECT_EQ(get(fld::SliMacControl_transmitEn), 0u);
  EXPECT_EQ(get(fld::SliExtraMacControl_pchEn), 0u);
  EXPECT_EQ(get(fld::SliExtraMacControl_pchTxExtType), 2u);
}

TEST_F(SliMac, CreditsAreWrittenOnlyWhenTheyChange) {
  // Each row plants `before` at entry 5 and expects `after` with `writes` writes. A value equal to
  // the target is not written again, and an unlisted speed code such as 200 leaves the count alone
  // with no write.
  const struct {
    const char* what;
    u32 speed;  // 0: the default operation
    u64 before, after;
    unsigned writes;
  } rows[] = {
      {"default", 0, 0, 16, 1},           {"default again", 0, 16, 16, 0}, {"60G", 18, 16, 24, 1},
      {"60G again", 18, 24, 24, 0},       {"120G", 19, 0, 32, 1},          {"10G", 9, 32, 12, 1},
      {"any other code", 200, 12, 12, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The planted value is the before state that the call compares against.
    put(fld::PbcSliCreditCount_creditCount, r.before, 5);
    kelfault::reset();
    EXPECT_EQ(r.speed ? tev_sli_set_pbc_sli_credit_count_per_port(0, 0, 5, r.speed)
                      : tev_sli_set_pbc_sli_credit_count(0, 0, 5),
              ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::PbcSliCreditCount_creditCount, 5), r.after);
    EXPECT_EQ(writes_to(reg::PbcSliCreditCount), r.writes);
  }
  // A failed read ends the call with that error before any write, so the count is read before it
  // is written.
  kelfault::fail_nth("asic_reg_field_read", reg::PbcSliCreditCount, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sli_set_pbc_sli_credit_count(0, 0, 5), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_to(reg::PbcSliCreditCount), 0u);

  // The speed call sets both the credit count and the data limit on the first and the last entry
  // checked. Code 19 gives 32 and 64.
  EXPECT_EQ(tev_sli_set_speed(0, 0, 19), ERR_ASIC_SW_OK);
  for (u32 e : {0u, 11u}) {
    EXPECT_EQ(get(fld::PbcSliCreditCount_creditCount, e), 32u);
    EXPECT_EQ(get(fld::PbcIdsDataCntxtThresh_dataLimit, e), 64u);
  }
  // Code 9 moves entry 11 to 12 credits and an 8-entry data limit.
  EXPECT_EQ(tev_sli_set_speed(0, 0, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::PbcSliCreditCount_creditCount, 11), 12u);
  EXPECT_EQ(get(fld::PbcIdsDataCntxtThresh_dataLimit, 11), 8u);
}

TEST_F(SliMac, SliceWeightsReplaceOneByteOfEveryEntry) {
  // Skips on databases without the fourth buffer-slice register.
  if (!has(reg::SliExtraMacBufSliceContorl4)) GTEST_SKIP() << "not in this variant's database";
  const kel_field_ref w4 = fld::SliExtraMacBufSliceContorl4_RxCrcWrrWeight;
  const kel_field_ref w5 = fld::SliExtraMacBufSliceContorl5_RxCrcWrrWeight;
  // Entry 0 starts with only its low byte set, and entry 1 with all 48 bits set.
  put(w4, 0x11, 0);
  put(w4, 0xFFFFFFFFFFFFull, 1);
  // Weight 0x7F for slice 5 replaces byte 5 (bits 40–47) in every entry. Entry 0 becomes
  // 0x7F0000000011 and entry 1 becomes 0x7FFFFFFFFFFF.
  EXPECT_EQ(tev_sli_set_mac_buf_ctrl4_crc_wrr_weight(0, 0, 0x7F, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(w4, 0), 0x7F0000000011ull);
  EXPECT_EQ(get(w4, 1), 0x7FFFFFFFFFFFull);
  put(w5, 0xAB00, 1);
  // Slice 0 is the low byte, so entry 1 goes from 0xAB00 to 0xAB08 and entry 0 from 0 to 8.
  EXPECT_EQ(tev_sli_set_mac_buf_ctrl5_crc_wrr_weight(0, 0, 8, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(w5, 1), 0xAB08u);
  EXPECT_EQ(get(w5, 0), 0x08u);
  // A weight wider than its byte would reach the neighbouring slices, a slice
  // past the six past the field: both refused before any access.
  watch();
  EXPECT_EQ(tev_sli_set_mac_buf_ctrl4_crc_wrr_weight(0, 0, 0x100, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_sli_set_mac_buf_ctrl4_crc_wrr_weight(0, 0, 1, 6), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // A slice index of 0xFFFFFFFF is refused like slice 6.
  EXPECT_EQ(tev_sli_set_mac_buf_ctrl5_crc_wrr_weight(0, 0, 1, 0xFFFFFFFF), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(accesses_logged(), 0u);
  // Entry 0 still holds what the successful call wrote.
  EXPECT_EQ(get(w4, 0), 0x7F0000000011ull);

  EXPECT_EQ(tev_sli_set_mac_rx_wrr_weight(0, 0, 20, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliMacControl_rxWrrWeight, 20), 9u);
  // 16 does not fit the receive weight field, while 9 does.
  EXPECT_EQ(tev_sli_set_mac_rx_wrr_weight(0, 0, 20, 16), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

TEST_F(SliMac, PortAndContextMaps) {
  // Skips on databases without the receive port map.
  if (!has(reg::SliRxPortMap)) GTEST_SKIP() << "not in this variant's database";
  // Sub-port 17 counts as sub-port 1: index 1 | (3 << 4).
  put(fld::SliRxPortMap_linkSpeed, 7, 49);
  put(fld::SliRxPortMap_squelchEn, 1, 49);
  // Port 9, sub-port 17, 3 and context 5 go to entry 1 + 3 × 16 = 49.
  EXPECT_EQ(tev_sli_set_rx_portmap(0, 0, 9, 17, 3, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliRxPortMap_rxPort, 49), 9u);
  EXPECT_EQ(get(fld::SliRxPortMap_rxContextId, 49), 5u);
  EXPECT_EQ(get(fld::SliRxPortMap_squelchEn, 49), 0u);
  EXPECT_EQ(get(fld::SliRxPortMap_linkSpeed, 49), 0u);  // built from zero
  // The same index also selects the statistics-map entry that receives the 3.
  EXPECT_EQ(get(fld::SliRxTxStatMap_macNumSubPort, 49), 3u);
  // A value that does not fit stops before anything is written.
  watch();
  // Rx port 256 does not fit, so the call stops before it writes.
  EXPECT_EQ(tev_sli_set_rx_portmap(0, 0, 256, 0, 3, 5), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);

  // Entry 4 of the transmit map gets 3 and 0x21, and the context map's entry 6 gets the same 0x21.
  EXPECT_EQ(tev_sli_set_tx_portmap(0, 0, 4, 3, 0x21, 6), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliTxPortMap_txPortMap, 4), 3u);
  EXPECT_EQ(get(fld::SliTxPortMap_portToTxFifoMap, 4), 0x21u);
  EXPECT_EQ(get(fld::SliTxContextMap_txContextMap, 6), 0x21u);
  watch();
  // 16 does not fit the transmit port field, and nothing is written.
  EXPECT_EQ(tev_sli_set_tx_portmap(0, 0, 4, 16, 0x21, 6), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(SliMac, SwitchLinkGroups) {
  // Skips on databases without the switch-link group register.
  if (!has(reg::SliGroupOfSwitchlinksControl)) GTEST_SKIP() << "not in this variant's database";
  u32 n = 0;
  // The entry count comes from the database, without a register access.
  EXPECT_EQ(tev_sli_get_sligroupofswitchlinks_num_entries(0, 0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 24u);
  EXPECT_EQ(tev_sli_get_sligroupofswitchlinks_num_entries(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Link 0 is already set in group 2, so adding link 5 gives 0x1 | 1 << 5 = 0x21.
  put(fld::SliGroupOfSwitchlinksControl_switchlinkGroupConfig, 0x1, 2);
  EXPECT_EQ(tev_sli_set_sligroupofswitchlinks_control(0, 0, 2, 5, 64, 1000), ERR_ASIC_SW_OK);
  u32 config = 0, frame = 0, bits = 0;
  EXPECT_EQ(tev_sli_get_sligroupofswitchlinks_control(0, 0, 2, &config, &frame, &bits), ERR_ASIC_SW_OK);
  EXPECT_EQ(config, 0x21u);
  EXPECT_EQ(frame, 64u);
  EXPECT_EQ(bits, 1000u);
  // The getter accepts null for any output it should not fill.
  EXPECT_EQ(tev_sli_get_sligroupofswitchlinks_control(0, 0, 2, nullptr, &frame, nullptr), ERR_ASIC_SW_OK);
  // Link 24 does not fit: the group keeps its links, the rest is written.
  EXPECT_EQ(tev_sli_set_sligroupofswitchlinks_control(0, 0, 2, 24, 65, 1001),
            ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_sli_get_sligroupofswitchlinks_control(0, 0, 2, &config, &frame, &bits), ERR_ASIC_SW_OK);
  EXPECT_EQ(config, 0x21u);
  EXPECT_EQ(frame, 65u);
  EXPECT_EQ(bits, 1001u);
  // Clearing link 0 leaves 0x20, and setting link 23 adds 1 << 23, giving 0x800020.
  EXPECT_EQ(tev_sli_set_sligroupofswitchlinks_en(0, 0, 2, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sli_set_sligroupofswitchlinks_en(0, 0, 2, 23, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliGroupOfSwitchlinksControl_switchlinkGroupConfig, 2), 0x800020u);

  // The starting 7 shows that the getter overwrites the output.
  u32 en = 7;
  EXPECT_EQ(tev_sli_set_sligroupen(0, 0, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sli_get_sligroupen(0, 0, &en), ERR_ASIC_SW_OK);
  EXPECT_EQ(en, 1u);
  EXPECT_EQ(tev_sli_get_sligroupen(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The switch-link control call returns success without touching any register.
  watch();
  EXPECT_EQ(tev_sli_set_switchlink_control(0, 0, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);

  // Disabling holds every SLG MAC lane in reset and clears the group enable.
  EXPECT_EQ(tev_sli_disable_sliswitchlinkcontrol(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliSwitchlinkControl2_switchlinkGroupEn), 0u);
  // Each of the three instances gets all eight lane resets.
  for (u8 tla = 0; tla < 3; ++tla) {
    EXPECT_EQ(get(fld::Slg_kvrn3_pcstop_csr32_kvrn3c_macTx_rst_macTxLaneRst, 0, tla), 0xFFu);
    EXPECT_EQ(get(fld::Slg_kvrn3_pcstop_csr32_kvrn3c_macRx_rst_macRxLaneRst, 0, tla), 0xFFu);
  }
}

TEST_F(SliMac, LinkFaultStatus) {
  // Only VK has the 48-bit status that covers 24 ports.
  if (kVariant != variant::VK) GTEST_SKIP() << "the 48-bit status of 24 ports is VK's";
  // Two bits per MAC port, 1 = local fault; ports 3 (code 1), 4 (2), 5 (3) and 20 (1).
  const u64 status = u64{1} << 6 | u64{2} << 8 | u64{3} << 10 | u64{1} << 40;
  plant(fld::SliKvrnCpeStatus_linkFaultStatus, status);
  const struct {
    u32 port;
    u8 fault;
  } rows[] = {{3, 1}, {4, 0}, {5, 0}, {0, 0}, {20, 1}, {23, 0}, {40, 0}};
  for (const auto& r : rows) {
    // The 9 shows that the call always writes the output.
    u8 fault = 9;
    EXPECT_EQ(tev_sli_check_port_local_fault(0, 0, r.port, &fault), ERR_ASIC_SW_OK) << r.port;
    EXPECT_EQ(fault, r.fault) << r.port;
  }
  u32 low = 0;
  // This call returns the low 32 bits only, and its trace prints 0xe40 although bit 40 is set.
  EXPECT_EQ(tev_sli_check_kvrn_cpe_status(0, 0, 3, &low), ERR_ASIC_SW_OK);
  EXPECT_EQ(low, static_cast<u32>(status));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "SLI CPE STATUS 0xe40, ASIC 0, core 0, Port 3"));
  u32 whole[2] = {};
  // The VK call fills both words. Bit 40 lands in the high word as bit 8, which is 0x100.
  EXPECT_EQ(tev_sli_check_kvrn_cpe_status_VK(0, 0, 20, whole), ERR_ASIC_SW_OK);
  EXPECT_EQ(whole[0], static_cast<u32>(status));
  EXPECT_EQ(whole[1], 0x100u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "SLI CPE STATUS 0x10000000e40, ASIC 0, core 0, Port 20"));
  EXPECT_EQ(tev_sli_check_kvrn_cpe_status_VK(0, 0, 20, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "sli_check_kvrn_cpe_status: NULL ptr"));

  // The first read of the status register fails.
  kelfault::fail_nth("asic_reg_field_read", reg::SliKvrnCpeStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u8 fault = 9;
  EXPECT_EQ(tev_sli_check_port_local_fault(0, 1, 3, &fault), ERR_ASIC_HW_DEVICE_ACCESS);
  // On a failed read the fault output is cleared to 0 and the error is traced with the core and
  // port.
  EXPECT_EQ(fault, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get SLI cpe status for asic 0 core 1, mac_port 3"));
}

// ---------------------------------------------------------------------------
// KVRN register files: VN's registers; on VK every access is refused.

const struct {
  const char* what;
  tev_status (*op)(void);
} kKvrnOps[] = {
    {"soft reset", [] { return tev_sli_kvrn_mac_soft_reset(0); }},
    {"logic resets", [] { return tev_sli_mac_pcs_logic_reset_all(0, 0, 1); }},
    {"slave resets", [] { return tev_sli_mac_pcs_slave_reset_all(0, 0, 1); }},
    {"rx slave", [] { return tev_sli_kvrn_rx_slave_reset(0, 0, 3, 1); }},
    {"rx logic", [] { return tev_sli_kvrn_rx_logic_reset(0, 0, 3, 1); }},
    {"tx slave", [] { return tev_sli_kvrn_tx_slave_reset(0, 0, 3, 1); }},
    {"tx logic", [] { return tev_sli_kvrn_tx_logic_reset(0, 0, 3, 1); }},
    {"multiport", [] { return tev_sli_kvrn_pcs_rx_tx_multiport_set(0); }},
    {"ge mode", [] { return tev_sli_kvrn_top_port_ge_mode(0, 0, 3, 2); }},
    {"rx en", [] { return tev_sli_kvrn_mac_rx_en(0, 0, 3, 1); }},
    {"tx en", [] { return tev_sli_kvrn_mac_tx_en(0, 0, 3, 1); }},
    {"rx en all", [] { return tev_sli_kvrn_mac_rx_en_all(0, 1); }},
    {"tx en all", [] { return tev_sli_kvrn_mac_tx_en_all(0, 0); }},
    {"switchlink", [] { return tev_sli_switchlink_control_tx_rx_en(0, 0, 3); }},
    {"pcs rx1", [] { return tev_sli_check_sli_kvrn_pcs_rx1_portregfile(0, 0, 3); }},
};

TEST_F(Sli, KvrnOperationsOnVkAreRefusedByTheDatabase) {
  // On VK the database lacks every KVRN register, so each call must be refused.
  if (kVariant != variant::VK) GTEST_SKIP() << "VK only";
  for (const auto& k : kKvrnOps) {
    watch();
    // Each call is refused with the invalid-register status and writes nothing.
    EXPECT_EQ(k.op(), ERR_ASIC_SW_REG_INVALID) << k.what;
    EXPECT_EQ(writes_logged(), 0u) << k.what;
  }
  // Its first write reaches the VK register and its second is refused.
  EXPECT_EQ(tev_sli_set_tx_rx_ipg(0, 0, 3), ERR_ASIC_SW_REG_INVALID);
  // The error trace names the GE-mode step with port 3 and value 2, which is the refused second
  // write.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "tev_nif_kvrn_top_port_ge_modeFailed for asic_num 0 core 0, port 3, value 2"));
}

class Kvrn : public Sli {
 protected:
  void SetUp() override {
    Sli::SetUp();
    // Skips these tests on VK, whose database has no KVRN top register file.
    need(reg::SliKvrnKvrntopRegfile);
  }
};

// Shortens the field names of the top register file within this file.
#define TOP(name) fld::SliKvrnKvrntopRegfile_##name

TEST_F(Kvrn, ResetsPerPortAndForAll) {
  // Value 1 sets the 12 per-port bits, 0xFFF, in all four logic resets and leaves the slave resets
  // at 0.
  EXPECT_EQ(tev_sli_mac_pcs_logic_reset_all(0, 0, 1), ERR_ASIC_SW_OK);
  for (const auto& f : {TOP(rxPcsLogicRst), TOP(rxMacLogicRst), TOP(txMacLogicRst), TOP(txPcsLogicRst)})
    EXPECT_EQ(get(f), 0xFFFu);
  EXPECT_EQ(get(TOP(rxPcsSlaveRst)), 0u);
  // Releasing port 4 clears bit 4 (0x10) in both receive logic resets, giving 0xFEF. The transmit
  // resets stay at 0xFFF.
  EXPECT_EQ(tev_sli_kvrn_rx_logic_reset(0, 0, 4, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(TOP(rxPcsLogicRst)), 0xFEFu);
  EXPECT_EQ(get(TOP(rxMacLogicRst)), 0xFEFu);
  EXPECT_EQ(get(TOP(txMacLogicRst)), 0xFFFu);
  // Port 11 is bit 11, so both transmit slave resets read 0x800.
  EXPECT_EQ(tev_sli_kvrn_tx_slave_reset(0, 0, 11, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(TOP(txMacSlaveRst)), 0x800u);
  EXPECT_EQ(get(TOP(txPcsSlaveRst)), 0x800u);
  EXPECT_EQ(tev_sli_mac_pcs_slave_reset_all(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(TOP(txPcsSlaveRst)), 0u);

  EXPECT_EQ(tev_sli_kvrn_top_port_ge_mode(0, 0, 11, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(TOP(port11_geMode)), 5u);
  // Port 12 and above: nothing written, and no failure reported.
  watch();
  // Port 12 and above are rejected here without any access; the port-12 case below is checked
  // separately as a death test.
  EXPECT_EQ(tev_sli_kvrn_top_port_ge_mode(0, 0, 12, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(Kvrn, MacEnablesAndMarkers) {
  // Enabling receive on port 2 also writes the CRC and preamble selections beside the enable bit.
  EXPECT_EQ(tev_sli_kvrn_mac_rx_en(0, 0, 2, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliKvrnMacrx1portRegfile_RxEn, 2), 1u);
  EXPECT_EQ(get(fld::SliKvrnMacrx1portRegfile_RxCrcSel, 2), 2u);
  EXPECT_EQ(get(fld::SliKvrnMacrx1portRegfile_RxPremSel, 2), 1u);
  // The all-port enable writes every port from 0 to 11, with the enable and a write threshold of
  // 8.
  EXPECT_EQ(tev_sli_kvrn_mac_tx_en_all(0, 1), ERR_ASIC_SW_OK);
  for (u32 p : {0u, 11u}) {
    EXPECT_EQ(get(fld::SliKvrnMactx1portRegfile_TxEn, p), 1u);
    EXPECT_EQ(get(fld::SliKvrnMactx1portRegfile_TxTuaWrThres, p), 8u);
  }
  // Disabling writes the enable alone.
  put(fld::SliKvrnMacrx1portRegfile_RxCrcSel, 1, 2);
  EXPECT_EQ(tev_sli_kvrn_mac_rx_en_all(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliKvrnMacrx1portRegfile_RxEn, 2), 0u);
  EXPECT_EQ(get(fld::SliKvrnMacrx1portRegfile_RxCrcSel, 2), 1u);

  // Both multiport files get the same marker frequency, 16384.
  EXPECT_EQ(tev_sli_kvrn_pcs_rx_tx_multiport_set(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliKvrnPcsrxMultiportRegfile_amFreq_74), 16384u);
  EXPECT_EQ(get(fld::SliKvrnPcstxMultiportRegfile_amFreqTag2), 16384u);
  // Port 6 sets bit 6 (0x40) in both data enables.
  EXPECT_EQ(tev_sli_switchlink_control_tx_rx_en(0, 0, 6), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SliSwitchlinkControl_txDataEn), 0x40u);
  EXPECT_EQ(get(fld::SliSwitchlinkControl_rxDataEn), 0x40u);
}

TEST_F(Kvrn, PcsReceiveFileIsTracedWordByWord) {
  // Word 5 of entry 3 holds a known value to find in the trace.
  poke(reg::SliKvrnPcsrx1portRegfile, 3, 5, 0xABCD);
  EXPECT_EQ(tev_sli_check_sli_kvrn_pcs_rx1_portregfile(0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "READ SliKvrnPcsrx1portRegfile asic 0, core 0, port 3"));
  // One line for each word gives 2048 offset lines, and word 5 is printed at byte offset 5 × 4 =
  // 20 in hex-free decimal.
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "offset "), 2048u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "offset 20; 0xabcd"));
}

TEST_F(Sli, APortPastTheTwelveStopsTheProcess) {
  // With the log sent to stderr, the dying process must print the SDK prefix, a backtrace and the
  // failed condition on the port.
  EXPECT_DEATH(
      {
        setenv("VTLOG_STDERR", "1", 1);
        tev_sli_kvrn_rx_slave_reset(0, 0, 12, 1);
      },
      "SDK:[^\x01]*backtrace[^\x01]*asic_port < 12");
  // The switch-link call dies on the same port check; only the prefix and the condition are
  // matched here.
  EXPECT_DEATH(
      {
        setenv("VTLOG_STDERR", "1", 1);
        tev_sli_switchlink_control_tx_rx_en(0, 0, 12);
      },
      "SDK:[^\x01]*asic_port < 12");
}

#undef TOP

}  // namespace

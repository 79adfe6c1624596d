// The host side of the mailbox against the simulated MCU: handshakes, lengths,
// time-outs on the virtual clock, response checks and the status texts.
#include "etp_fixture.h"

using etpsim::Access;
using etpsim::Answer;
using etpsim::printed;
using etpsim::printed_contains;
using etpsim::R;
using etpsim::W;

namespace {

using namespace etpsim::mbox;
// The second host control register, used by a handle on channel 1. The channel test below
// addresses both registers as kHostCtrl0 + 4 * channel.
constexpr u32 kHostCtrl1 = kHostCtrl0 + 4;

struct MboxTest : QuadTest {
  // A loopback request of module 5 for lane 2: 8 bytes, capacity 12.
  static etp_mbox_msg loopback_request() {
    // On the wire its bytes are 5, 3, 2, then byte 3 from the mailbox id (0 here), then param 1: 5
    // 3 2 0 1 0 0 0.
    etp_mbox_msg m{};
    m.req.module = 5;
    m.req.command = 3;
    m.req.channel = 2;
    m.req.param[0] = 1;
    return m;
  }
  // Sends, then waits. Returns the first nonzero status, and on success cap comes back as the
  // response length.
  u32 exchange(etp_mbox_msg& m, u32 len = 8, u32 cap = 12) {
    const u32 rc = etp_mbmain_send_data(h, &m, len);
    if (rc != 0) return rc;
    return etp_mbmain_wait_for_response(h, &m, &cap);
  }
  // A loopback exchange with capacity `cap` whose answer claims `length` bytes.
  u32 exchange_claiming(int length, u32 cap) {
    // A default answer with only its claimed length set, so the echo fields still match the
    // request.
    Answer a;
    a.length = length;
    sim.script_next(a);
    etp_mbox_msg m = loopback_request();
    return exchange(m, 8, cap);
  }
  bool wrote_payload() const {
    for (const Access& a : sim.log)
      if (a.write && a.off >= kDnlinkHdr && a.off < 0x14070) return true;
    return false;
  }
};

// Payload bytes pack with byte 0 lowest, so 5, 3, 2, 0 gives 0x00020305. The cap shrinks from 12
// to the 8 bytes returned.
TEST_F(MboxTest, ExchangeFollowsTheHandshakeRegisterByRegister) {
  etp_mbox_msg m = loopback_request();
  u32 cap = 12;
  ASSERT_EQ(etp_mbmain_send_data(h, &m, 8), 0u);
  ASSERT_EQ(etp_mbmain_wait_for_response(h, &m, &cap), 0u);
  EXPECT_EQ(cap, 8u);
  EXPECT_EQ(last_request(), (Bytes{5, 3, 2, 0, 1, 0, 0, 0}));
  EXPECT_EQ(sim.writes(), (std::vector<Access>{
                              W(kHostCtrl0, 1),        // request
                              W(kDnlinkHdr, 8),        // length
                              W(0x14044, 0x00020305),  // bytes 0-3, byte 0 lowest
                              W(0x14048, 0x00000001),  // bytes 4-7
                              W(kDnlinkStatus, 4),     // send toggle
                              W(kDnlinkStatus, 5),     // go
                              W(kDnlinkStatus, 6),     // response acknowledged
                              W(kHostCtrl0, 3),        // channel released
                          }));
  EXPECT_EQ(m.rsp.module, 5);
  EXPECT_EQ(m.rsp.command, 3);
  EXPECT_EQ(m.rsp.status, 0);
  EXPECT_TRUE(sim.violations.empty());
}

TEST_F(MboxTest, BackToBackExchangesKeepTheTogglesInStep) {
  for (int i = 0; i < 5; ++i) {
    etp_mbox_msg m = loopback_request();
    ASSERT_EQ(exchange(m), 0u) << "exchange " << i;
  }
  // An owner of ~0 means no host holds the channel.
  EXPECT_EQ(sim.requests.size(), 5u);
  EXPECT_TRUE(sim.violations.empty());
  EXPECT_EQ(sim.channel_owner(), ~0u);  // released after each
}

TEST_F(MboxTest, ResponseCarriesItsBytesBackIntoTheBuffer) {
  // Response bytes map little-endian: data[0] is the low byte 0x11 of the first word, and data[7]
  // is the high byte 0x88 of the second. The scripted status 7 comes back in rsp.status.
  sim.script_next(Answer::with_words({0x44332211, 0x88776655}, 7));
  etp_mbox_msg m = loopback_request();
  u32 cap = 16;
  ASSERT_EQ(etp_mbmain_send_data(h, &m, 8), 0u);
  ASSERT_EQ(etp_mbmain_wait_for_response(h, &m, &cap), 0u);
  EXPECT_EQ(cap, 16u);
  EXPECT_EQ(m.rsp.status, 7);
  EXPECT_EQ(m.rsp.data[0], 0x11);
  EXPECT_EQ(m.rsp.data[7], 0x88);
}

TEST_F(MboxTest, MailboxIdSelectsChannelAndFillsByteThree) {
  // Mailbox id 0x23 goes into byte 3 of the request and makes the handshake use kHostCtrl1;
  // kMcuCtrl0 is never read.
  etpsim::QuadSim ch1(ETP_ID_NIF, 0x23);
  etp_mbox_msg m = loopback_request();
  u32 cap = 12;
  ASSERT_EQ(etp_mbmain_send_data(ch1.handle(), &m, 8), 0u);
  ASSERT_EQ(etp_mbmain_wait_for_response(ch1.handle(), &m, &cap), 0u);
  EXPECT_EQ(ch1.requests.at(0).at(3), 0x23);
  EXPECT_EQ(ch1.writes_to(kHostCtrl1), (std::vector<u32>{1, 3}));
  EXPECT_TRUE(ch1.writes_to(kHostCtrl0).empty());
  EXPECT_EQ(ch1.reads_of(kMcuCtrl0), 0u);
}

TEST_F(MboxTest, MessageLengthsMapToPayloadWords) {
  struct Row {
    u32 len;
    u32 status;
    size_t payload_words;
  };
  // Valid lengths run from 1 to 44 and round up to whole words. Five bytes take 2 words, and 44
  // bytes fill all 11 payload registers from 0x14044 to 0x1406C. Lengths 0 and 45 return 137.
  const Row rows[] = {{44, 0, 11}, {5, 0, 2}, {1, 0, 1}, {45, 137, 0}, {0, 137, 0}};
  for (const Row& row : rows) {
    etpsim::QuadSim q;
    etp_mbox_msg m{};
    m.req.module = 5;
    m.req.command = 5;
    // Bytes past the header hold their own index, so each payload word carries distinct data.
    for (u32 i = 4; i < ETP_MBOX_BUF_LEN; ++i) m.bytes[i] = static_cast<u8>(i);
    EXPECT_EQ(etp_mbmain_send_data(q.handle(), &m, row.len), row.status) << row.len;
    size_t words = 0;
    for (const Access& a : q.writes())
      if (a.off >= 0x14044 && a.off <= 0x1406C) ++words;
    EXPECT_EQ(words, row.payload_words) << row.len;
    if (row.status == 0) {
      EXPECT_EQ(q.writes_to(kDnlinkHdr), (std::vector<u32>{row.len}));
      EXPECT_EQ(q.requests.at(0).size(), row.len);
    } else {
      EXPECT_TRUE(q.log.empty()) << "a refused message touches no register";
    }
  }
}

TEST_F(MboxTest, NullMessageIsRefusedAndNullHandleIsFailure) {
  // A null buffer returns ETP_STS_MB_BUF_INVALID with a message. A null handle, or one without
  // callbacks, returns plain 1. None of these calls touches a register.
  EXPECT_EQ(etp_mbmain_send_data(h, nullptr, 8), u32{ETP_STS_MB_BUF_INVALID});
  EXPECT_TRUE(printed_contains("MB transmit buffer invalid, payload size 8\n")) << printed();
  etp_mbox_msg m{};
  u32 cap = 8;
  etp_module_handle bare{};
  EXPECT_EQ(etp_mbmain_send_data(nullptr, &m, 8), 1u);
  EXPECT_EQ(etp_mbmain_send_data(&bare, &m, 8), 1u);
  EXPECT_EQ(etp_mbmain_wait_for_response(&bare, &m, &cap), 1u);
  EXPECT_TRUE(sim.log.empty());
}

// Each send-side wait runs out on the virtual clock after its number of checks,
// 10 us apart, then the state dump waits 2 ms; nothing of the message is written.
TEST_F(MboxTest, SendTimeoutsAreBoundedAndSendNothing) {
  // Worked totals: 110,000 checks at 10 us plus 2,000 gives 1,102,000 us, and 1,000 checks give
  // 12,000 us. A busy channel writes no request at all, while the other two cases write the
  // request once.
  struct Row {
    const char* what;
    void (*arrange)(etpsim::QuadSim&);
    const char* message;
    u64 virtual_us;
    size_t request_toggles;
  };
  const Row rows[] = {
      {"channel busy", [](etpsim::QuadSim& q) { q.poke(kMcuCtrl0, 1); }, "MB make request (init) timeout\n",
       110000 * 10 + 2000, 0},
      {"no grant", [](etpsim::QuadSim& q) { q.never_grant = true; }, "MB make request timeout\n",
       110000 * 10 + 2000, 1},
      {"previous message not consumed", [](etpsim::QuadSim& q) { q.poke(kUplinkStatus, 0x8 | 0x4); },
       "MB send timeout\n", 1000 * 10 + 2000, 1},
  };
  for (const Row& row : rows) {
    // Resets the virtual clock and captured output, so each row's total starts from zero.
    etpsim::reset_hooks();
    etpsim::QuadSim q;
    row.arrange(q);
    etp_mbox_msg m = loopback_request();
    EXPECT_EQ(etp_mbmain_send_data(q.handle(), &m, 8), u32{ETP_STS_MB_SEND_TIMEOUT}) << row.what;
    EXPECT_EQ(etpsim::now_us(), row.virtual_us) << row.what;
    EXPECT_TRUE(printed_contains(row.message)) << row.what;
    EXPECT_TRUE(printed_contains("MB DNLINK status 0x")) << "state dump: " << row.what;
    EXPECT_EQ(q.writes_to(kHostCtrl0).size(), row.request_toggles) << row.what;
    EXPECT_TRUE(q.writes_to(kDnlinkHdr).empty()) << row.what;
    EXPECT_TRUE(q.writes_to(kDnlinkStatus).empty()) << row.what;
    EXPECT_TRUE(q.requests.empty()) << row.what;
  }
}

TEST_F(MboxTest, SilentMcuGivesReceiveTimeoutAfterTenThousandWaits) {
  // The MCU never answers, giving 10,000 waits of 1 us and then the 2 ms dump, measured from the
  // end of the send. The cap keeps its 12.
  sim.script_next(Answer::none());
  etp_mbox_msg m = loopback_request();
  ASSERT_EQ(etp_mbmain_send_data(h, &m, 8), 0u);
  const u64 sent_at = etpsim::now_us();
  u32 cap = 12;
  EXPECT_EQ(etp_mbmain_wait_for_response(h, &m, &cap), u32{ETP_STS_MB_RECV_TIMEOUT});
  EXPECT_EQ(etpsim::now_us() - sent_at, 10000u * 1 + 2000);
  EXPECT_TRUE(printed_contains("MB receive timeout\n"));
  EXPECT_EQ(cap, 12u);
}

TEST_F(MboxTest, OversizedResponseIsRefusedAndLeftUnacknowledged) {
  // A 16-byte claim against capacity 12 returns 137. Acknowledge 6 and release 3 are never
  // written, so the channel stays requested.
  EXPECT_EQ(exchange_claiming(16, 12), u32{ETP_STS_MB_BUF_INVALID});
  EXPECT_TRUE(printed_contains("MB receive buffer invalid, bufsz 12 payload size 16\n")) << printed();
  EXPECT_EQ(sim.writes_to(kDnlinkStatus), (std::vector<u32>{4, 5}));  // send toggle and go only
  EXPECT_EQ(sim.writes_to(kHostCtrl0), (std::vector<u32>{1}));        // never released
}

TEST_F(MboxTest, CapacityNeverExceedsTheMessageBuffer) {
  // Even with cap 1000, a 60-byte claim returns 137, so the message buffer size bounds the
  // capacity.
  EXPECT_EQ(exchange_claiming(60, 1000), u32{ETP_STS_MB_BUF_INVALID});
}

// A response is ours only when module, command and channel all echo the
// request and it is long enough to carry them.
TEST_F(MboxTest, EchoCheckNeedsAllThreeFields) {
  struct Row {
    int module, command, channel, length;
    u32 status;
  };
  // A value of -1 leaves that field of the answer at its default, which echoes the request. Any
  // wrong echo field, or a length of 4, returns 138; a length of 6 is accepted.
  const Row rows[] = {
      {-1, -1, -1, -1, 0},  {4, -1, -1, -1, 138}, {-1, 4, -1, -1, 138},
      {-1, -1, 1, -1, 138}, {-1, 4, 1, -1, 138},  // right module only
      {4, -1, 1, -1, 138},                        // right command only
      {4, 4, -1, -1, 138},                        // right channel only
      {4, 4, 1, -1, 138},   {-1, -1, -1, 6, 0},   {-1, -1, -1, 4, 138},
  };
  for (const Row& row : rows) {
    etpsim::reset_hooks();
    etpsim::QuadSim q;
    Answer a;
    a.module = row.module;
    a.command = row.command;
    a.channel = row.channel;
    a.length = row.length;
    q.script_next(a);
    etp_mbox_msg m = loopback_request();
    u32 cap = 12;
    ASSERT_EQ(etp_mbmain_send_data(q.handle(), &m, 8), 0u);
    EXPECT_EQ(etp_mbmain_wait_for_response(q.handle(), &m, &cap), row.status)
        << row.module << " " << row.command << " " << row.channel << " " << row.length;
    // A rejected response is reported together with the expected module, command and channel, and
    // it stays unacknowledged.
    if (row.status == 138) {
      EXPECT_TRUE(printed_contains("MB invalid response command ")) << printed();
      EXPECT_TRUE(printed_contains(", expected 5 3 2\n")) << printed();
      EXPECT_EQ(q.writes_to(kDnlinkStatus).size(), 2u) << "not acknowledged";
    }
  }
}

TEST_F(MboxTest, McuTimeoutFlagWinsOverAnArrivedResponse) {
  Answer a;
  // The flag outweighs a matching response: the wait returns 132, and the channel keeps only its
  // request write and is never released.
  a.mcu_timeout = true;
  sim.script_next(a);
  etp_mbox_msg m = loopback_request();
  EXPECT_EQ(exchange(m), u32{ETP_STS_MB_RECV_TIMEOUT});
  EXPECT_TRUE(printed_contains("MB timeout by Quad's MCU\n"));
  EXPECT_EQ(sim.writes_to(kHostCtrl0), (std::vector<u32>{1}));
}

// The MCU flags a time-out per channel: only the flag of the handle's own
// channel turns an arrived response into 132.
TEST_F(MboxTest, McuTimeoutFlagCountsOnlyOnTheHandlesChannel) {
  struct Row {
    u32 mailbox_id;
    u32 flagged_channel;
    u32 status;
  };
  // The flag is bit 0x4 of kMcuCtrl0 + 4 * channel. The last two rows flag the other channel and
  // succeed.
  const Row rows[] = {{0, 0, 132}, {1, 1, 132}, {0, 1, 0}, {1, 0, 0}};
  for (const Row& row : rows) {
    etpsim::reset_hooks();
    etpsim::QuadSim q(ETP_ID_NIF, row.mailbox_id);
    etp_mbox_msg m = loopback_request();
    u32 cap = 12;
    ASSERT_EQ(etp_mbmain_send_data(q.handle(), &m, 8), 0u);
    const u32 flag_reg = kMcuCtrl0 + 4 * row.flagged_channel;
    // Setting the flag after the send means it can only affect the wait.
    q.poke(flag_reg, q.peek(flag_reg) | 0x4);
    EXPECT_EQ(etp_mbmain_wait_for_response(q.handle(), &m, &cap), row.status)
        << row.mailbox_id << " " << row.flagged_channel;
    const u32 own_host_ctrl = kHostCtrl0 + 4 * row.mailbox_id;
    EXPECT_EQ(q.writes_to(own_host_ctrl).size(), row.status == 0 ? 2u : 1u) << "released only on success";
  }
}

TEST_F(MboxTest, UnknownModuleAndCommandComeBackAsMcuStatuses) {
  // Module 9 and command 30 are refused by the MCU, not by the transport. The exchange returns 0,
  // and rsp.status carries 20 and 2, whose texts come from etp_get_err_msg.
  etp_mbox_msg m{};
  m.req.module = 9;
  m.req.command = 1;
  ASSERT_EQ(exchange(m, 4, 8), 0u);
  EXPECT_EQ(m.rsp.status, 20);
  etp_mbox_msg m2{};
  m2.req.module = 5;
  m2.req.command = 30;
  ASSERT_EQ(exchange(m2, 4, 8), 0u);
  EXPECT_EQ(m2.rsp.status, 2);
  EXPECT_STREQ(etp_get_err_msg(m.rsp.status), "Invalid module ID");
  EXPECT_STREQ(etp_get_err_msg(m2.rsp.status), "Invalid Command");
}

TEST_F(MboxTest, InitResetsTheDownlinkAndEnablesTheInterrupt) {
  // With 0x6 stored, init writes it back with bit 31 set, then writes 0x6 again, then 0. It sleeps
  // 1 us in all and enables host interrupt 1.
  sim.poke(kDnlinkStatus, 0x6);
  EXPECT_EQ(etp_mbmain_init(h), 0u);
  EXPECT_EQ(sim.writes(),
            (std::vector<Access>{W(kDnlinkStatus, 0x80000006), W(kDnlinkStatus, 0x6), W(kDnlinkStatus, 0)}));
  EXPECT_EQ(etpsim::now_us(), 1u);
  EXPECT_EQ(etpsim::host_intr_calls(), (std::vector<u32>{1}));
  EXPECT_EQ(etp_mbmain_init(nullptr), 1u);
}

TEST_F(MboxTest, ReceiveDataCopiesWholeWords) {
  // The uplink payload registers from 0x14004 hold 0x01010101 times their index plus 1.
  for (u32 i = 0; i < 11; ++i) sim.poke(0x14004 + 4 * i, 0x01010101 * (i + 1));
  etp_mbox_msg m{};
  // Five bytes copy 2 whole words and leave words[2] at 0. A length of 57 is refused, and a null
  // handle gives 1.
  EXPECT_EQ(etp_mbmain_receive_data(h, &m, 5), 0u);
  EXPECT_EQ(m.words[0], 0x01010101u);
  EXPECT_EQ(m.words[1], 0x02020202u);
  EXPECT_EQ(m.words[2], 0u);
  EXPECT_EQ(etp_mbmain_receive_data(h, &m, 57), u32{ETP_STS_MB_BUF_INVALID});
  EXPECT_EQ(etp_mbmain_receive_data(nullptr, &m, 4), 1u);
}

u32 g_intr_len;
// Records the length and returns 77, so the test can see the handler pass the callback's return
// value through.
u32 record_intr(etp_module_handle*, u32 len) {
  g_intr_len = len;
  return 77;
}

TEST_F(MboxTest, IrqHandlerHandsTheUplinkLengthToTheCallback) {
  // The uplink header at 0x14000 gives the length handed to the callback; without a callback the
  // handler returns 0.
  sim.poke(0x14000, 24);
  EXPECT_EQ(etp_mbmain_irq_handler(h), 0u);  // no callback
  sim.callbacks().mbox_intr = &record_intr;
  EXPECT_EQ(etp_mbmain_irq_handler(h), 77u);
  EXPECT_EQ(g_intr_len, 24u);
}

TEST_F(MboxTest, McuReadyBitAndTimestamp) {
  // The sim starts with the ready bit set in the uplink status, and clearing that register makes
  // the MCU report not ready.
  EXPECT_EQ(etp_mbmain_get_serdes_mcu_status(h), 0u);
  sim.poke(kUplinkStatus, 0);
  EXPECT_EQ(etp_mbmain_get_serdes_mcu_status(h), u32{ETP_STS_MCU_NOT_READY});
  // The MCU timestamp follows the virtual clock: 1234 us reads back as 1234 and prints as
  // 0x000004D2 at level 3.
  etp_usleep(1234);
  etp_dbg_level = 3;
  u32 ts = 0;
  EXPECT_EQ(etp_mbmain_get_mcu_timestamp(h, &ts), 0u);
  EXPECT_EQ(ts, 1234u);
  EXPECT_TRUE(printed_contains("0x000004D2\n"));
}

TEST_F(MboxTest, StatusDumpPrintsEveryRegisterAndWaitsTwoMilliseconds) {
  sim.callbacks().mailbox_id = 3;
  // Each register gets its own value, so each printed line can be matched to its address.
  const std::pair<u32, u32> regs[] = {{0x14074, 0x1}, {0x14078, 0x2}, {0x14034, 0x3}, {0x14038, 0x4},
                                      {0x1407C, 0x5}, {0x1403C, 0x6}, {0x14040, 0x7}, {0x14044, 0x8},
                                      {0x14048, 0x9}, {0x14000, 0xa}, {0x14004, 0xb}, {0x14008, 0xc}};
  for (auto [off, v] : regs) sim.poke(off, v);
  EXPECT_EQ(etp_mbmain_print_status(h), 0u);
  for (const char* line :
       {"MB ID 3\n", "MB HOST 0 CTRL 0x1\n", "MB HOST 1 CTRL 0x2\n", "MB MCU 0 CTRL 0x3\n",
        "MB MCU 1 CTRL 0x4\n", "MB DNLINK status 0x5\n", "MB UPLINK status 0x6\n",
        "MB DNLINK header 0x7, payload 0x8 0x9\n", "MB UPLINK hedaer 0xa, payload 0xb 0xc\n",
        "MCU timestamp before 0\n", "MCU timestamp after 2000\n"})
    EXPECT_TRUE(printed_contains(line)) << line << printed();
  // The dump's 2 ms wait shows up as the timestamps 0 before and 2000 after.
  EXPECT_EQ(etpsim::now_us(), 2000u);
}

TEST_F(MboxTest, StatusDumpBelowErrorLevelReadsNothingButStillWaits) {
  // Level 1 skips every register read and every print, yet the 2 ms wait still runs.
  etp_dbg_level = 1;
  EXPECT_EQ(etp_mbmain_print_status(h), 0u);
  EXPECT_TRUE(sim.log.empty());
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(etpsim::now_us(), 2000u);
}

TEST(EtpErrMsg, TextsOfEveryRange) {
  // Codes 0 to 20 and 128 to 139 have texts; codes 21 to 127 and 140 upward give Unknown error.
  const std::pair<u32, const char*> rows[] = {
      {0, "Successful"},
      {1, "Failure"},
      {4, "Error code: CDR Loss of Lock"},
      {19, "TX in reset state"},
      {20, "Invalid module ID"},
      {21, "Unknown error"},
      {127, "Unknown error"},
      {128, "PLL start up sequence not completed"},
      {131, "Mailbox send timeout"},
      {135, "Invalid TXFIR"},
      {137, "Mailbox send or receive buffer invalid"},
      {139, "BGR failure on overflow and/or timeout"},
      {140, "Unknown error"},
      {0xFFFFFFFF, "Unknown error"},
  };
  for (auto [code, text] : rows) EXPECT_STREQ(etp_get_err_msg(code), text) << code;
  EXPECT_STREQ(etp_err_msg_unknown, "Unknown error");
  // The SDK table starts at code 128, so index 11 is code 139.
  EXPECT_STREQ(etp_err_msg_sdk[11], "BGR failure on overflow and/or timeout");
}

}  // namespace

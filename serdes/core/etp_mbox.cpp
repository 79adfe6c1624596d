// Host side of the quad MCU's mailbox: two host channels share one downlink and
// one uplink buffer; toggles carry the handshakes, so exactly one exchange may be
// in flight per channel.
#include "etp_internal.h"

namespace {

// Mailbox registers (quad register space).
constexpr u32 kUplinkHdr = 0x14000;
constexpr u32 kUplinkPayload = 0x14004;
constexpr u32 kMcuTimestamp = 0x14030;
constexpr u32 kMcuCtrl0 = 0x14034;  // + 4 x channel
constexpr u32 kUplinkStatus = 0x1403C;
constexpr u32 kDnlinkHdr = 0x14040;
constexpr u32 kDnlinkPayload = 0x14044;
constexpr u32 kHostCtrl0 = 0x14074;  // + 4 x channel
constexpr u32 kDnlinkStatus = 0x1407C;

// Bit 0 of HOST c CTRL is the host's request toggle, bit 0 of MCU c CTRL the
// MCU's grant toggle: the channel is idle (or granted) while the two agree.
constexpr u32 kRequestGrant = 1u << 0;
constexpr u32 kHostRelease = 1u << 1;  // HOST c CTRL
constexpr u32 kMcuTimedOut = 1u << 2;  // MCU c CTRL
// UPLINK status (MCU) and DNLINK status (host) pair their toggles bit by bit:
// a response is pending while the response bits differ, the last message is
// consumed once the send bits agree.
constexpr u32 kResponseToggle = 1u << 1;  // MCU: response ready; host: acknowledged
constexpr u32 kSendToggle = 1u << 2;      // host: message sent; MCU: consumed
constexpr u32 kUpMcuReady = 1u << 3;
constexpr u32 kDnGo = 1u << 0;
constexpr u32 kDnReset = 1u << 31;

constexpr u32 kIdleChecks = 110000;
constexpr u32 kGrantChecks = 110000;
constexpr u32 kConsumedChecks = 1000;
constexpr u32 kResponseChecks = 10000;
constexpr u32 kSendPollUs = 10;
constexpr u32 kDumpSettleUs = 2000;

// The response must at least reach its command echo (byte 5).
constexpr u32 kMinResponseLen = 6;

// Only bit 0 of mailbox_id picks the control registers, so ids 0, 2, 4 and so on all use channel
// 0. The full id still travels in each message's mbox_id byte.
u32 channel_of(const etp_module_handle* h) { return h->callbacks->mailbox_id & 1u; }
u32 host_ctrl(const etp_module_handle* h) { return kHostCtrl0 + 4 * channel_of(h); }
u32 mcu_ctrl(const etp_module_handle* h) { return kMcuCtrl0 + 4 * channel_of(h); }

// XORs the two registers and masks the result, so the bit under test agrees when the masked
// difference is 0. Both registers are read again on every call.
bool bits_equal(etp_module_handle* h, u32 off_a, u32 off_b, u32 mask) {
  return ((etp_reg_read(h, off_a) ^ etp_reg_read(h, off_b)) & mask) == 0;
}

// Rounds a byte length up to whole words: 6 bytes give 2 words, 8 give 2, 0 gives 0.
u32 words_of(u32 len) { return (len + 3) / 4; }

// Packs little-endian: bytes 01 02 03 04 at 4i become 0x04030201. unpack_word below reverses this
// exactly.
u32 pack_word(const etp_mbox_msg* m, u32 i) {
  const u8* b = &m->bytes[4 * i];
  return b[0] | (u32{b[1]} << 8) | (u32{b[2]} << 16) | (u32{b[3]} << 24);
}

void unpack_word(etp_mbox_msg* m, u32 i, u32 w) {
  for (u32 k = 0; k < 4; ++k) m->bytes[4 * i + k] = static_cast<u8>(w >> (8 * k));
}

// Copies whole words, so up to three bytes past len, to the next word boundary, are overwritten
// with uplink contents too.
void copy_uplink(etp_module_handle* h, etp_mbox_msg* m, u32 len) {
  for (u32 i = 0; i < words_of(len); ++i) unpack_word(m, i, etp_reg_read(h, kUplinkPayload + 4 * i));
}

// Logs a failure, dumps the mailbox state and hands the status back.
u32 fail_with_dump(etp_module_handle* h, u32 status) {
  // The dump in etp_mbmain_print_status sleeps kDumpSettleUs, so every mailbox failure path takes
  // at least 2 ms longer.
  etp_mbmain_print_status(h);
  return status;
}

// Send-side waits pause a fixed 10 us per check. Idle and grant can last up to 110000 x 10 us,
// about 1.1 s each, and the consumed wait about 10 ms. The response wait uses etp_wait instead,
// which a host may replace.
bool poll_send(etp_module_handle* h, u32 checks, u32 off_a, u32 off_b, u32 mask) {
  return etp::poll(
      checks, [&] { return bits_equal(h, off_a, off_b, mask); }, [] { etp_usleep(kSendPollUs); });
}

}  // namespace

extern "C" {

const char* const etp_err_msg[21] = {
    "Successful",
    "Failure",
    "Invalid Command",
    "RX adaptation failure",
    "Error code: CDR Loss of Lock",
    "Error code: Loss of Signal",
    "Error code: Signal not detected",
    "Error code: PRBS not locked",
    "Receiver tuning in progress",
    "AN in progress",
    "MSE LUT not valid",
    "DBUFF operation not done",
    "Transmitter calibration in progress",
    "TX DCC calibration error",
    "Invalid RX parameter value",
    "RX in reset state",
    "VEYE in process",
    "VEYE is not started",
    "RX in signal detecting state",
    "TX in reset state",
    "Invalid module ID",
};

const char* const etp_err_msg_sdk[12] = {
    "PLL start up sequence not completed",
    "PLL not locked",
    "BGR start up sequence not completed",
    "Mailbox send timeout",
    "Mailbox receive timeout",
    "Buffer size is not valid",
    "MCU is not ready",
    "Invalid TXFIR",
    "LT Failure",
    "Mailbox send or receive buffer invalid",
    "Mailbox response command invalid",
    "BGR failure on overflow and/or timeout",
};

const char* const etp_err_msg_unknown = "Unknown error";

// Codes 0-20 come from the MCU table. Codes from ETP_STS_PLL_SEQ_NOT_DONE onward index the SDK
// table, so those status codes must run consecutively in table order. The >= test comes first
// because the subtraction is unsigned and would wrap below the base.
const char* etp_get_err_msg(u32 code) {
  constexpr u32 kMcuCodes = sizeof(etp_err_msg) / sizeof(etp_err_msg[0]);
  constexpr u32 kSdkCodes = sizeof(etp_err_msg_sdk) / sizeof(etp_err_msg_sdk[0]);
  if (code < kMcuCodes) return etp_err_msg[code];
  if (code >= ETP_STS_PLL_SEQ_NOT_DONE && code - ETP_STS_PLL_SEQ_NOT_DONE < kSdkCodes)
    return etp_err_msg_sdk[code - ETP_STS_PLL_SEQ_NOT_DONE];
  return etp_err_msg_unknown;
}

// Pulses the downlink reset for 1 us, then zeroes the whole DNLINK status. This puts the host's
// send, response and go bits at 0 before any exchange compares them against UPLINK status.
u32 etp_mbmain_init(etp_module_handle* handle) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  etp::set_bits(handle, kDnlinkStatus, kDnReset);
  etp_usleep(1);
  etp::clear_bits(handle, kDnlinkStatus, kDnReset);
  etp_reg_write(handle, kDnlinkStatus, 0);
  etp_host_intr_enable(1);
  return ETP_STS_OK;
}

// Three waits in order: the channel is idle (request equals grant); then the request toggle flips
// and the MCU's grant must catch up; then the previous downlink message must be consumed. Only
// then are header and payload written. A timeout at any stage returns 131 after the dump.
u32 etp_mbmain_send_data(etp_module_handle* handle, etp_mbox_msg* msg, u32 length) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  if (msg == nullptr || length == 0 || length > ETP_MBOX_MAX_LEN) {
    ETP_ERR("MB transmit buffer invalid, payload size %d\n", length);
    return ETP_STS_MB_BUF_INVALID;
  }
  const u32 host = host_ctrl(handle);
  const u32 mcu = mcu_ctrl(handle);
  if (!poll_send(handle, kIdleChecks, host, mcu, kRequestGrant)) {
    ETP_ERR("MB make request (init) timeout\n");
    return fail_with_dump(handle, ETP_STS_MB_SEND_TIMEOUT);
  }
  etp::toggle_bits(handle, host, kRequestGrant);
  if (!poll_send(handle, kGrantChecks, host, mcu, kRequestGrant)) {
    ETP_ERR("MB make request timeout\n");
    return fail_with_dump(handle, ETP_STS_MB_SEND_TIMEOUT);
  }
  if (!poll_send(handle, kConsumedChecks, kDnlinkStatus, kUplinkStatus, kSendToggle)) {
    ETP_ERR("MB send timeout\n");
    return fail_with_dump(handle, ETP_STS_MB_SEND_TIMEOUT);
  }
  // The header carries the length in bytes; the payload loop writes words_of(length) words.
  etp_reg_write(handle, kDnlinkHdr, length);
  msg->req.mbox_id = static_cast<u8>(handle->callbacks->mailbox_id);
  for (u32 i = 0; i < words_of(length); ++i) etp_reg_write(handle, kDnlinkPayload + 4 * i, pack_word(msg, i));
  // Flipping the send toggle makes the send bits of DNLINK and UPLINK differ until the MCU
  // consumes the message. The next send waits on exactly that.
  etp::toggle_bits(handle, kDnlinkStatus, kSendToggle);
  etp::set_bits(handle, kDnlinkStatus, kDnGo);
  return ETP_STS_OK;
}

// capacity is in/out. On entry it is the largest response accepted, clamped to ETP_MBOX_BUF_LEN.
// On success it becomes the response length in bytes. A null or zero capacity refuses any response
// with 137.
u32 etp_mbmain_wait_for_response(etp_module_handle* handle, etp_mbox_msg* msg, u32* capacity) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  const bool ready = etp::poll(
      kResponseChecks, [&] { return !bits_equal(handle, kUplinkStatus, kDnlinkStatus, kResponseToggle); },
      [&] { etp_wait(handle); });
  if (!ready) {
    ETP_ERR("MB receive timeout\n");
    return fail_with_dump(handle, ETP_STS_MB_RECV_TIMEOUT);
  }
  const u32 length = etp_reg_read(handle, kUplinkHdr);
  // The capacity never exceeds the message buffer, whatever the caller claims.
  const u32 cap = capacity == nullptr ? 0 : (*capacity < ETP_MBOX_BUF_LEN ? *capacity : ETP_MBOX_BUF_LEN);
  if (msg == nullptr || capacity == nullptr || length > cap) {
    ETP_ERR("MB receive buffer invalid, bufsz %d payload size %d\n", capacity ? *capacity : 0, length);
    return fail_with_dump(handle, ETP_STS_MB_BUF_INVALID);
  }
  // The response is copied over the same message buffer, so the request's module, command and
  // channel are saved first for the echo check.
  const u8 module = msg->req.module, command = msg->req.command, channel = msg->req.channel;
  copy_uplink(handle, msg, length);
  // A response counts as ours only when it echoes module, command and channel
  // and is long enough to carry those echoes.
  if (length < kMinResponseLen || msg->rsp.module != module || msg->rsp.command != command ||
      msg->rsp.channel != channel) {
    ETP_ERR("MB invalid response command %d %d %d, expected %d %d %d\n", msg->rsp.module, msg->rsp.command,
            msg->rsp.channel, module, command, channel);
    return fail_with_dump(handle, ETP_STS_MB_RSP_INVALID);
  }
  // The MCU's timed-out flag is checked only after a matching response arrived, and it is reported
  // as a receive timeout.
  if (etp_reg_read(handle, mcu_ctrl(handle)) & kMcuTimedOut) {
    ETP_ERR("MB timeout by Quad's MCU\n");
    return fail_with_dump(handle, ETP_STS_MB_RECV_TIMEOUT);
  }
  // Only a response accepted here is acknowledged. Matching the response toggles clears the
  // pending state, and the host release toggle frees the channel. On any refusal above, the
  // response stays pending.
  etp::toggle_bits(handle, kDnlinkStatus, kResponseToggle);
  etp::toggle_bits(handle, host_ctrl(handle), kHostRelease);
  *capacity = length;
  return ETP_STS_OK;
}

// Copies the uplink buffer with no handshake or acknowledgement; length is bounded only by the
// buffer size.
u32 etp_mbmain_receive_data(etp_module_handle* handle, etp_mbox_msg* msg, u32 length) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  if (msg == nullptr || length > ETP_MBOX_BUF_LEN) return ETP_STS_MB_BUF_INVALID;
  copy_uplink(handle, msg, length);
  return ETP_STS_OK;
}

// Hands the uplink header length to the host's mailbox callback; without a callback it returns 0.
u32 etp_mbmain_irq_handler(etp_module_handle* handle) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  const u32 length = etp_reg_read(handle, kUplinkHdr);
  etp_mbox_intr_fn cb = handle->callbacks->mbox_intr;
  return cb != nullptr ? cb(handle, length) : 0;
}

// Bit 3 of UPLINK status is the MCU-ready flag.
u32 etp_mbmain_get_serdes_mcu_status(etp_module_handle* handle) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  return (etp_reg_read(handle, kUplinkStatus) & kUpMcuReady) ? ETP_STS_OK : ETP_STS_MCU_NOT_READY;
}

u32 etp_mbmain_get_mcu_timestamp(etp_module_handle* handle, u32* timestamp) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  *timestamp = etp_reg_read(handle, kMcuTimestamp);
  ETP_INFO("0x%08X\n", *timestamp);
  return ETP_STS_OK;
}

// Dumps both channels' control registers, whichever channel the handle uses. The two timestamp
// reads 2 ms apart show whether the MCU's timestamp advances.
u32 etp_mbmain_print_status(etp_module_handle* handle) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  etp_module_handle* h = handle;
  ETP_ERR("MB ID %d\n", h->callbacks->mailbox_id);
  ETP_ERR("MB HOST 0 CTRL 0x%x\n", etp_reg_read(h, kHostCtrl0));
  ETP_ERR("MB HOST 1 CTRL 0x%x\n", etp_reg_read(h, kHostCtrl0 + 4));
  ETP_ERR("MB MCU 0 CTRL 0x%x\n", etp_reg_read(h, kMcuCtrl0));
  ETP_ERR("MB MCU 1 CTRL 0x%x\n", etp_reg_read(h, kMcuCtrl0 + 4));
  ETP_ERR("MB DNLINK status 0x%x\n", etp_reg_read(h, kDnlinkStatus));
  ETP_ERR("MB UPLINK status 0x%x\n", etp_reg_read(h, kUplinkStatus));
  ETP_ERR("MB DNLINK header 0x%x, payload 0x%x 0x%x\n", etp_reg_read(h, kDnlinkHdr),
          etp_reg_read(h, kDnlinkPayload), etp_reg_read(h, kDnlinkPayload + 4));
  ETP_ERR("MB UPLINK hedaer 0x%x, payload 0x%x 0x%x\n", etp_reg_read(h, kUplinkHdr),
          etp_reg_read(h, kUplinkPayload), etp_reg_read(h, kUplinkPayload + 4));
  ETP_ERR("MCU timestamp before %d\n", etp_reg_read(h, kMcuTimestamp));
  etp_usleep(kDumpSettleUs);
  ETP_ERR("MCU timestamp after %d\n", etp_reg_read(h, kMcuTimestamp));
  return ETP_STS_OK;
}

}  // extern "C"

namespace etp {

// msg_ is value-initialised, so every byte not set by u8_at or u32_at goes out as 0. The channel
// is cut to its low 8 bits.
Request::Request(const Cmd& cmd, u32 channel) : cmd_(cmd) {
  msg_.req.module = cmd.module;
  msg_.req.command = cmd.command;
  msg_.req.channel = static_cast<u8>(channel);
}

Request& Request::u32_at(u32 off, u32 v) {
  for (u32 k = 0; k < 4; ++k) msg_.bytes[off + k] = static_cast<u8>(v >> (8 * k));
  return *this;
}

u32 Request::rsp_u32(u32 off) const {
  return msg_.bytes[off] | (u32{msg_.bytes[off + 1]} << 8) | (u32{msg_.bytes[off + 2]} << 16) |
         (u32{msg_.bytes[off + 3]} << 24);
}

// arrived_ is cleared first, so a failed run reports arrived() false even after an earlier
// success. cap is a copy, so the response length written back leaves cmd_.rsp_cap unchanged for
// the next run.
u32 Request::run(etp_module_handle* h) {
  arrived_ = false;
  u32 rc = etp_mbmain_send_data(h, &msg_, cmd_.req_len);
  if (rc != ETP_STS_OK) return rc;
  u32 cap = cmd_.rsp_cap;
  rc = etp_mbmain_wait_for_response(h, &msg_, &cap);
  if (rc != ETP_STS_OK) return rc;
  arrived_ = true;
  return msg_.rsp.status;
}

}  // namespace etp

/*
 * Simulates the registers the driver talks to. RegSim keeps a sparse word map, logs host accesses,
 * applies per-offset read and write hooks, and runs timed events lazily whenever the driver's read
 * or write callback is entered. QuadSim adds a mailbox on top: a toggle in a host control word
 * asks for one of two channels, and a delayed grant echoes it on the MCU side. A downlink status
 * write carrying the go bit and a fresh send toggle makes consume() decode the request and pick a
 * queued, scripted or modelled answer. answer() then fills the uplink after a delay. BlockSim
 * answers sequencer commands with lock and bias values.
 */
#include "quad_sim.h"

#include <algorithm>

namespace etpsim {

namespace {

using namespace mbox;

// Bits of the uplink and downlink status words, plus kMcuTimedOut in a channel's MCU control word;
// kUpConsumed and kDnSend share bit 2, so the two words can be compared directly.
constexpr u32 kUpResponse = 1u << 1;
constexpr u32 kUpConsumed = 1u << 2;
constexpr u32 kDnGo = 1u << 0;
constexpr u32 kDnSend = 1u << 2;
constexpr u32 kDnReset = 1u << 31;
constexpr u32 kMcuTimedOut = 1u << 2;

// Commands the firmware model knows, per module (bit n = command n).
u32 known_commands(u8 module) {
  switch (module) {
    case 1:
      return 0x25F;  // 0-4, 6, 9
    case 2:
      return 0x17;  // 0-2, 4
    case 3:
      return 0x3FFFFFFE;  // 1-29
    case 4:
      return 0xFFE;  // 1-11
    case 5:
      return 0x1EE7E;  // 1-6, 9-11, 13-16
    default:
      return 0;
  }
}

}  // namespace

std::vector<Access> writes_in(const std::vector<Access>& log) {
  std::vector<Access> out;
  for (const Access& a : log)
    if (a.write) out.push_back(a);
  return out;
}

std::vector<u32> writes_to(const std::vector<Access>& log, u32 off) {
  std::vector<u32> out;
  for (const Access& a : log)
    if (a.write && a.off == off) out.push_back(a.value);
  return out;
}

// Bytes past the end of b count as zero, so a short request yields a partial value instead of an
// out-of-range read: with 6 bytes, le32(b, 4) holds only bytes 4 and 5.
u32 le32(const std::vector<u8>& b, size_t off) {
  u32 v = 0;
  for (size_t k = 0; k < 4; ++k)
    if (off + k < b.size()) v |= u32{b[off + k]} << (8 * k);
  return v;
}

// ---------------------------------------------------------------- RegSim

RegSim::RegSim(u32 kind, u32 mailbox_id, u32 variant) {
  cb_.interface_kind = kind;
  cb_.mailbox_id = mailbox_id;
  cb_.variant = variant;
  cb_.reg_read = &RegSim::cb_read;
  cb_.reg_write = &RegSim::cb_write;
  // The handle points at cb_ and at this object, which is how the static callbacks find their
  // simulator.
  handle_.callbacks = &cb_;
  handle_.user_info = this;
}

u32 RegSim::peek(u32 off) const {
  auto it = store_.find(off);
  return it == store_.end() ? 0 : it->second;
}

size_t RegSim::reads_of(u32 off) const {
  return std::count_if(log.begin(), log.end(), [&](const Access& a) { return !a.write && a.off == off; });
}

void RegSim::at(u64 when, std::function<void()> fn) { events_.emplace_back(when, std::move(fn)); }

void RegSim::run_due_events() {
  for (;;) {
    auto it = std::find_if(events_.begin(), events_.end(), [](const auto& e) { return e.first <= now_us(); });
    if (it == events_.end()) return;
    // The event is removed before it runs because it may call at() and grow events_; the rescan
    // then also runs any event it made due.
    auto fn = std::move(it->second);
    events_.erase(it);
    fn();
  }
}

u32 RegSim::shown(u32 off) const {
  const u32 v = peek(off);
  auto hook = on_read.find(off);
  return hook == on_read.end() ? v : hook->second(v);
}

void RegSim::store(u32 off, u32 v) {
  store_[off] = v;
  auto hook = on_write.find(off);
  if (hook != on_write.end()) hook->second(v);
}

// Due events run first so grants and answers timed for now are visible to this read; with
// fail_reads the access is still logged but *value is left unwritten.
int RegSim::cb_read(etp_module_handle* h, u32 off, u32* value) {
  auto* sim = static_cast<RegSim*>(h->user_info);
  sim->run_due_events();
  const u32 v = sim->shown(off);
  if (sim->record) sim->log.push_back(R(off, v));
  if (sim->fail_reads) return -1;
  *value = v;
  return 0;
}

u32 RegSim::cb_write(etp_module_handle* h, u32 off, u32 value) {
  auto* sim = static_cast<RegSim*>(h->user_info);
  sim->run_due_events();
  // The old value is taken before the store so after_host_write can tell which bits toggled.
  const u32 old = sim->peek(off);
  sim->store(off, value);
  if (sim->record) sim->log.push_back(W(off, value));
  sim->after_host_write(off, old, value);
  return 0;
}

// ---------------------------------------------------------------- QuadSim

Answer Answer::with_words(std::initializer_list<u32> words, u8 status) {
  Answer a;
  a.status = status;
  for (u32 w : words)
    for (u32 k = 0; k < 4; ++k) a.data.push_back(static_cast<u8>(w >> (8 * k)));
  return a;
}

Answer Answer::counting(u32 length) {
  Answer a;
  // k starts at 8 because data follows the 8-byte header, so each data byte equals 0xA0 plus its
  // response position; length 24 gives 16 bytes.
  for (u32 k = 8; k < length; ++k) a.data.push_back(static_cast<u8>(0xA0 + k));
  return a;
}

QuadSim::QuadSim(u32 kind, u32 mailbox_id, u32 variant) : RegSim(kind, mailbox_id, variant) {
  poke(kUplinkStatus, kUpMcuReady);
  on_read[kMcuTimestamp] = [](u32) { return static_cast<u32>(now_us()); };
}

void QuadSim::script(u8 module, u8 command, Answer a) {
  scripted_[{module, command}].push_back(std::move(a));
}
// next_ answers the very next message of any kind and wins over the per-(module, command) queues;
// both are first in, first out.
void QuadSim::script_next(Answer a) { next_.push_back(std::move(a)); }

std::vector<std::vector<u8>> QuadSim::requests_for(u8 module, u8 command) const {
  std::vector<std::vector<u8>> out;
  for (const auto& r : requests)
    if (r.size() >= 2 && r[0] == module && r[1] == command) out.push_back(r);
  return out;
}

void QuadSim::after_host_write(u32 off, u32 old, u32 v) {
  for (u32 ch = 0; ch < 2; ++ch) {
    // A toggle of bit 0 in channel ch's host word asks for the channel; a toggle of bit 1 releases
    // it and hands a pending request from the other channel its grant after grant_delay_us.
    if (off != kHostCtrl0 + 4 * ch) continue;
    if ((old ^ v) & 1u) request_toggled(ch);
    if ((old ^ v) & 2u) {
      granted_[ch] = false;
      if (owner_ == ch) owner_ = kNone;
      const u32 other = ch ^ 1u;
      if (waiting_[other]) {
        waiting_[other] = false;
        at(now_us() + grant_delay_us, [this, other] { grant(other); });
      }
    }
  }
  if (off != kDnlinkStatus) return;
  // The reset bit zeroes every mailbox word except the timestamp, restores the ready state, keeps
  // the written downlink value and drops all grants and waits.
  if (v & kDnReset) {
    for (u32 r = kUplinkHdr; r < kMailboxEnd; r += 4)
      if (r != kMcuTimestamp) poke(r, 0);
    poke(kUplinkStatus, kUpMcuReady);
    poke(kDnlinkStatus, v);
    granted_[0] = granted_[1] = waiting_[0] = waiting_[1] = false;
    owner_ = kNone;
    return;
  }
  // With uplink bit 2 at 0, writing go plus send 1 is consumed; consume() copies send into the
  // uplink, so writing the same value again is not a new message.
  const bool new_message = ((v ^ peek(kUplinkStatus)) & kDnSend) != 0;  // send toggle vs consumed copy
  if ((v & kDnGo) && new_message) consume();
}

void QuadSim::request_toggled(u32 ch) {
  if (never_grant) return;
  const u32 other = ch ^ 1u;
  // While the other channel holds its grant the request waits until that channel releases;
  // never_grant drops requests entirely.
  if (granted_[other]) {
    waiting_[ch] = true;
    return;
  }
  at(now_us() + grant_delay_us, [this, ch] { grant(ch); });
}

void QuadSim::grant(u32 ch) {
  const u32 host_bit = peek(kHostCtrl0 + 4 * ch) & 1u;
  // The grant copies the host's bit 0 into bit 0 of the channel's MCU control word, so the host
  // sees its toggle echoed.
  poke(kMcuCtrl0 + 4 * ch, (peek(kMcuCtrl0 + 4 * ch) & ~1u) | host_bit);
  granted_[ch] = true;
  owner_ = ch;
}

void QuadSim::consume() {
  const u32 ch = owner_;
  if (ch == kNone) violations.push_back("message sent without a granted channel");
  // A response bit that differs between uplink and downlink status means the host has not yet
  // acknowledged the last answer.
  if ((peek(kUplinkStatus) ^ peek(kDnlinkStatus)) & kUpResponse)
    violations.push_back("message sent before the previous response was acknowledged");
  if (never_consume) return;
  // The header holds the length in bytes; an oversized length is still decoded, up to 4 *
  // kDnlinkWords bytes taken low byte first from each payload word.
  const u32 len = peek(kDnlinkHdr);
  if (len == 0 || len > 4 * kDnlinkWords) violations.push_back("downlink length out of range");
  std::vector<u8> req;
  for (u32 i = 0; i < std::min<u32>(len, 4 * kDnlinkWords); ++i)
    req.push_back(static_cast<u8>(peek(kDnlinkPayload + 4 * (i / 4)) >> (8 * (i % 4))));
  if (record) requests.push_back(req);
  const u32 dn = peek(kDnlinkStatus);
  poke(kUplinkStatus, (peek(kUplinkStatus) & ~kUpConsumed) | (dn & kDnSend));
  poke(kDnlinkStatus, dn & ~kDnGo);  // the go bit clears itself once taken
  if (ch != kNone) poke(kMcuCtrl0 + 4 * ch, peek(kMcuCtrl0 + 4 * ch) & ~kMcuTimedOut);

  Answer a;
  auto queued = scripted_.find({req.size() > 0 ? req[0] : u8{0}, req.size() > 1 ? req[1] : u8{0}});
  if (!next_.empty()) {
    a = next_.front();
    next_.pop_front();
  } else if (queued != scripted_.end() && !queued->second.empty()) {
    a = queued->second.front();
    queued->second.pop_front();
  } else {
    a = firmware(req);
  }
  // A silent answer is never delivered, so the host times out.
  if (a.silent) return;
  at(now_us() + response_delay_us, [this, a, req, ch] { answer(a, req, ch); });
}

void QuadSim::answer(const Answer& a, const std::vector<u8>& req, u32 ch) {
  // Bytes 0, 2 and 5 echo the request's module, channel and command unless the answer sets them to
  // 0 or more; byte 4 is the status and data starts at byte 8.
  std::vector<u8> rsp(8 + a.data.size(), 0);
  auto req_byte = [&](size_t i) { return i < req.size() ? req[i] : u8{0}; };
  rsp[0] = a.module >= 0 ? static_cast<u8>(a.module) : req_byte(0);
  rsp[2] = a.channel >= 0 ? static_cast<u8>(a.channel) : req_byte(2);
  rsp[4] = a.status;
  rsp[5] = a.command >= 0 ? static_cast<u8>(a.command) : req_byte(1);
  std::copy(a.data.begin(), a.data.end(), rsp.begin() + 8);
  // The length counts the whole response unless overridden, yet only kUplinkWords words are
  // written, so longer data is cut; words past a short response are zeroed.
  poke(kUplinkHdr, a.length >= 0 ? static_cast<u32>(a.length) : static_cast<u32>(rsp.size()));
  for (u32 w = 0; w < kUplinkWords; ++w) {
    u32 word = 0;
    for (u32 k = 0; k < 4; ++k)
      if (4 * w + k < rsp.size()) word |= u32{rsp[4 * w + k]} << (8 * k);
    poke(kUplinkPayload + 4 * w, word);
  }
  if (a.mcu_timeout && ch != kNone) poke(kMcuCtrl0 + 4 * ch, peek(kMcuCtrl0 + 4 * ch) | kMcuTimedOut);
  poke(kUplinkStatus, peek(kUplinkStatus) ^ kUpResponse);
  if (record) answered.push_back({req, a.status});
}

// Of the known modules only module 5 has behaviour; the others answer status 0 with no data.
Answer QuadSim::firmware(const std::vector<u8>& req) {
  Answer a;
  if (req.size() < 2 || known_commands(req[0]) == 0) {
    a.status = 20;  // invalid module
    return a;
  }
  if (req[1] >= 32 || !((known_commands(req[0]) >> req[1]) & 1u)) {
    a.status = 2;  // invalid command
    return a;
  }
  if (req[0] != 5) return a;
  switch (req[1]) {
    case 4:
      return Answer::with_words({mcu_read(le32(req, 4))});
    case 5:
      mcu_write(le32(req, 4), le32(req, 8));
      return a;
    case 6: {
      // Command 6 reads n consecutive words, with n taken from byte 8 and limited to 1-9 (status
      // 14 otherwise): n = 3 at address A returns A, A + 4 and A + 8 as 12 bytes.
      const u32 n = req.size() > 8 ? req[8] : 0;
      if (n < 1 || n > 9) {
        a.status = 14;
        return a;
      }
      for (u32 i = 0; i < n; ++i) {
        const u32 w = mcu_read(le32(req, 4) + 4 * i);
        for (u32 k = 0; k < 4; ++k) a.data.push_back(static_cast<u8>(w >> (8 * k)));
      }
      return a;
    }
    case 9:
      a.data = {static_cast<u8>(fw_version[0]), static_cast<u8>(fw_version[1]),
                static_cast<u8>(fw_version[2]), static_cast<u8>(fw_version[2] >> 8)};
      return a;
    default:
      return a;
  }
}

u32 QuadSim::mcu_read(u32 off) {
  // MCU-side accesses pass through the same hooks and store but are logged in mcu_log, so log
  // keeps only driver traffic.
  const u32 v = shown(off);
  if (record) mcu_log.push_back(R(off, v));
  return v;
}

void QuadSim::mcu_write(u32 off, u32 v) {
  store(off, v);
  if (record) mcu_log.push_back(W(off, v));
}

// ---------------------------------------------------------------- BlockSim

namespace {
constexpr u32 kSeqEnable = 0x4030;
constexpr u32 kSeqCmd = 0x6000;
constexpr u32 kSeqDone = 0x6020;
constexpr u32 kChanSel = 0x7FC00;
constexpr u32 kLockStatus = 0x4438;
constexpr u32 kBiasCode = 0x40070;
}  // namespace

BlockSim::BlockSim(u32 kind) : RegSim(kind) {}

void BlockSim::after_host_write(u32 off, u32, u32 v) {
  // A sequence starts only when 1 or 4 is written to the command word while the enable word holds
  // exactly 1; the channel selection is captured then, so later changes to it do not matter.
  if (off != kSeqCmd || (v != 1 && v != 4) || peek(kSeqEnable) != 1) return;
  if (record) sequences.push_back(v);
  if (never_done) return;
  const u32 sel = peek(kChanSel);
  at(now_us() + seq_delay_us, [this, v, sel] {
    poke(kSeqDone, 1);
    // Command 1 locks only selected channels that are also lock_capable (sel 0x5 with lock_capable
    // 0x1 sets bit 0 only) and publishes bias_code; command 4 clears the selected lock bits.
    if (v == 1) {
      poke(kLockStatus, peek(kLockStatus) | (sel & lock_capable));
      poke(kBiasCode, bias_code);
    } else {
      poke(kLockStatus, peek(kLockStatus) & ~sel);
    }
  });
}

bool BlockSim::locked(u32 channel) const { return channel < 32 && (peek(kLockStatus) >> channel & 1); }

// A bias code of zero never counts as biased.
bool BlockSim::biased() const { return bias_code != 0 && peek(kBiasCode) == bias_code; }

}  // namespace etpsim

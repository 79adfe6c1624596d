// Simulated SerDes modules behind the kit's register callbacks, on a virtual clock.
//
// RegSim is a module's register space: a sparse word store with per-address hooks
// and an ordered log of the host's accesses. QuadSim adds the quad MCU's side of
// the mailbox (grants, consumes, answers from a small firmware model or from
// scripted answers) and carries out the MCU's indirect register accesses.
// BlockSim adds the start-up sequencer and lock bits of a PLL or BGR block.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "etp.h"
#include "sim_clock.h"

namespace etpsim {

// ---- Hook capture (the test program's own hook definitions) ----
// Clock to 0, captured output and host-interrupt calls cleared, log level back to 2.
void reset_hooks();
const std::vector<u32>& host_intr_calls();

// ---- The quad's mailbox registers, as both sides of an exchange see them ----
namespace mbox {
constexpr u32 kUplinkHdr = 0x14000;
constexpr u32 kUplinkPayload = 0x14004;
constexpr u32 kUplinkWords = 11;
constexpr u32 kMcuTimestamp = 0x14030;
constexpr u32 kMcuCtrl0 = 0x14034;  // + 4 x channel
constexpr u32 kUplinkStatus = 0x1403C;
constexpr u32 kUpMcuReady = 1u << 3;  // of kUplinkStatus: the MCU runs its firmware
constexpr u32 kDnlinkHdr = 0x14040;
constexpr u32 kDnlinkPayload = 0x14044;
constexpr u32 kDnlinkWords = 11;
constexpr u32 kHostCtrl0 = 0x14074;  // + 4 x channel
constexpr u32 kDnlinkStatus = 0x1407C;
constexpr u32 kMailboxEnd = 0x14080;
}  // namespace mbox

struct Access {
  bool write;
  u32 off;
  u32 value;
  bool operator==(const Access&) const = default;
};
inline Access R(u32 off, u32 value) { return {false, off, value}; }
inline Access W(u32 off, u32 value) { return {true, off, value}; }

// The writes of an access log, and the values written to one register, in order.
std::vector<Access> writes_in(const std::vector<Access>& log);
std::vector<u32> writes_to(const std::vector<Access>& log, u32 off);

class RegSim {
 public:
  explicit RegSim(u32 kind = ETP_ID_NIF, u32 mailbox_id = 0, u32 variant = 0);
  virtual ~RegSim() = default;
  RegSim(const RegSim&) = delete;
  RegSim& operator=(const RegSim&) = delete;

  etp_module_handle* handle() { return &handle_; }
  etp_module_callbacks& callbacks() { return cb_; }

  u32 peek(u32 off) const;
  void poke(u32 off, u32 v) { store_[off] = v; }
  // The word a read of the register returns (its read hook applied): what the
  // quad shows its host. The host's reads are logged by the callbacks, not here.
  u32 shown(u32 off) const;

  // Host accesses through the callbacks, in order (kept while `record` is set,
  // as are the MCU's requests and accesses; benchmarks turn it off).
  bool record = true;
  std::vector<Access> log;
  std::vector<Access> writes() const { return writes_in(log); }
  std::vector<u32> writes_to(u32 off) const { return etpsim::writes_to(log, off); }
  size_t reads_of(u32 off) const;
  void clear_log() { log.clear(); }

  // Hooks on the register space (host and MCU paths alike). A read hook gets the
  // stored word and returns the word seen; a write hook runs after the store.
  std::map<u32, std::function<u32(u32)>> on_read;
  std::map<u32, std::function<void(u32)>> on_write;
  bool fail_reads = false;  // the read callback reports failure

  // Runs fn once the virtual clock reaches `when` (checked at every access).
  void at(u64 when, std::function<void()> fn);

 protected:
  void store(u32 off, u32 v);
  virtual void after_host_write(u32 /*off*/, u32 /*old*/, u32 /*v*/) {}
  void run_due_events();

 private:
  static int cb_read(etp_module_handle* h, u32 off, u32* value);
  static u32 cb_write(etp_module_handle* h, u32 off, u32 value);

  etp_module_callbacks cb_{};
  etp_module_handle handle_{};
  std::unordered_map<u32, u32> store_;
  std::vector<std::pair<u64, std::function<void()>>> events_;
};

// One scripted answer of the MCU.
struct Answer {
  u8 status = 0;
  std::vector<u8> data;  // response bytes 8 onward
  int length = -1;       // header length; default 8 + data size
  int module = -1;       // echo overrides
  int command = -1;
  int channel = -1;
  bool silent = false;       // consumes the request, never answers
  bool mcu_timeout = false;  // answers but flags its own time-out on the channel

  static Answer with_words(std::initializer_list<u32> words, u8 status = 0);
  static Answer with_status(u8 status) { return with_words({}, status); }
  // The MCU takes the request and never answers.
  static Answer none() {
    Answer a;
    a.silent = true;
    return a;
  }
  // A response of `length` bytes whose data byte k holds 0xA0 + k, so that every
  // field read from it names the byte it came from.
  static Answer counting(u32 length);
};

class QuadSim : public RegSim {
 public:
  explicit QuadSim(u32 kind = ETP_ID_NIF, u32 mailbox_id = 0, u32 variant = 0);

  // MCU behaviour
  bool never_grant = false;
  bool never_consume = false;
  u32 grant_delay_us = 0;
  u32 response_delay_us = 3;
  u32 fw_version[3] = {1, 2, 0x0304};

  // Answers queued per (module, command), used before the firmware model.
  void script(u8 module, u8 command, Answer a);
  // Answers queued for whatever request comes next, before everything else.
  void script_next(Answer a);

  // Every message the MCU consumed, as sent (header length bytes).
  std::vector<std::vector<u8>> requests;
  // Every message the MCU answered, with the status it answered: a request
  // the MCU refused (or never answered) did not take effect, which a
  // consumed request alone does not tell.
  struct Answered {
    std::vector<u8> request;
    u8 status;
  };
  std::vector<Answered> answered;
  std::vector<std::vector<u8>> requests_for(u8 module, u8 command) const;
  // Protocol breaches the MCU noticed (must stay empty in a sound exchange).
  std::vector<std::string> violations;
  // Register accesses the MCU made on the host's behalf (commands 5/4, 5/5, 5/6).
  std::vector<Access> mcu_log;
  std::vector<Access> mcu_writes() const { return writes_in(mcu_log); }
  std::vector<u32> mcu_writes_to(u32 off) const { return etpsim::writes_to(mcu_log, off); }

  u32 channel_owner() const { return owner_; }

 protected:
  void after_host_write(u32 off, u32 old, u32 v) override;

 private:
  void request_toggled(u32 ch);
  void grant(u32 ch);
  void consume();
  void answer(const Answer& a, const std::vector<u8>& req, u32 ch);
  Answer firmware(const std::vector<u8>& req);
  u32 mcu_read(u32 off);
  void mcu_write(u32 off, u32 v);

  static constexpr u32 kNone = ~0u;
  bool granted_[2] = {false, false};
  bool waiting_[2] = {false, false};
  u32 owner_ = kNone;
  std::map<std::pair<u8, u8>, std::deque<Answer>> scripted_;
  std::deque<Answer> next_;
};

// A PLL or BGR block: the sequencer completes a started sequence after
// seq_delay_us (or never); a completed PLL power-up locks the selected channels
// that are in lock_capable.
class BlockSim : public RegSim {
 public:
  explicit BlockSim(u32 kind = ETP_ID_NIF);
  bool never_done = false;
  u32 seq_delay_us = 20;
  u32 lock_capable = 0x7;      // PLL channels that lock
  u32 bias_code = 0x5A;        // read back after a BGR start-up
  std::vector<u32> sequences;  // commands started (1 start-up/power-up, 4 power-down)

  // What the completed sequences left, whether or not `record` is set: a PLL
  // channel locked (its last completed sequence a power-up), a band gap's
  // bias code shown (a start-up completed).
  bool locked(u32 channel) const;
  bool biased() const;

 protected:
  void after_host_write(u32 off, u32 old, u32 v) override;
};

// Byte view helpers for request assertions.
u32 le32(const std::vector<u8>& b, size_t off);

}  // namespace etpsim

// The frame of the MAC port objects' command slots (slot 5 of
// dev_port_mac_ft) shared by every variant: the request as a command sees it,
// the rows a variant tables its codes in, the object checks and entry trace,
// and the dispatcher that runs the row of a code and fills the status word.
// A variant brings its own command type (its record, partner and mode groups)
// and its rows; the dispatcher is this one.
#pragma once
#include <cstring>
#include <initializer_list>
#include <span>

#include "dev_port_mac_cmd.h"
#include "dp_kit.h"

namespace mac_cmd {

// The write flag of the driver's property accessors.
constexpr u32 kRead = 0;
constexpr u32 kWrite = 1;

// What a command reads at in. Without in, a command that reads it gives the
// status word 2 and makes no access; `optional` commands deal with a null in
// themselves.
enum class arg : u8 { none, flag, word, buffer, optional };

// Where the status word comes from: the op's driver status as returned,
// mapped to a port status, the port status of a NUG operation as returned,
// or written (or left) by the op itself.
enum class answer : u8 { raw, mapped, nug, own };

// The request's side of a command: its input, its status word, and the word
// and byte at in for commands that take them.
struct request {
  void* in;
  u32* out;
  u32 value = 0;  // the word at in, for commands that take a word
  u8 flag = 0;    // the first byte at in, for commands that take a flag
  u32* word() const { return static_cast<u32*>(in); }
  u8* bytes() const { return static_cast<u8*>(in); }
  template <typename T>
  T* record() const {
    return static_cast<T*>(in);
  }
  // A byte read by the driver, handed to the caller as a word.
  void give_byte(u8 b) const { *word() = b; }
};

// One row of a variant's table. `Cmd` derives from request and names its
// object record (`object`) and its mode groups (`modes`, with a `serves`
// found beside it); rows of one code are tried in order.
template <typename Cmd>
struct row {
  u16 code;
  typename Cmd::modes set;
  arg in;
  u32 (*op)(Cmd& c);
  answer out;
  u32 Cmd::object::*word_kept = nullptr;  // the record field that keeps the word at in afterwards
  u8 Cmd::object::*byte_kept = nullptr;   // or its first byte
};

// The slot's object checks, each traced when it fails.
bool null_object(const void* obj);
bool null_partner(const void* serdes);
// The entry trace of every request that passes them.
void trace_entry(u32 code, u32 asic, u32 core, u32 mac, u32 lane, u32 context, u32 mode);

// The row of a code for the port's mode in the tables given, or null.
template <typename Cmd>
const row<Cmd>* find(u32 code, u32 mode, std::initializer_list<std::span<const row<Cmd>>> tables) {
  for (std::span<const row<Cmd>> rows : tables)
    for (const row<Cmd>& r : rows)
      if (r.code == code && serves(r.set, mode)) return &r;
  return nullptr;
}

template <typename Cmd>
void run(const row<Cmd>& r, Cmd& c) {
  if (r.in == arg::word) std::memcpy(&c.value, c.in, sizeof c.value);
  if (r.in == arg::flag || r.in == arg::word) c.flag = *c.bytes();
  const u32 result = r.op(c);
  switch (r.out) {
    case answer::raw:
    case answer::nug:
      *c.out = result;
      break;
    case answer::mapped:
      *c.out = dev_port_ret_code(result);
      break;
    case answer::own:
      break;
  }
  if (r.word_kept) c.m.*r.word_kept = *c.word();
  if (r.byte_kept) c.m.*r.byte_kept = *c.bytes();
}

// What the slot answers for a request that reaches the rows: 0, callers
// judging a command by its status word, or the status word itself (as the
// command left it, or as the caller set it for a code without a row).
enum class slot_answer : u8 { ok, status_word };

// Runs the row (none: nothing done) and gives the slot's answer.
template <typename Cmd>
u32 dispatch(Cmd& c, const row<Cmd>* r, slot_answer reply = slot_answer::ok) {
  if (!r && reply == slot_answer::ok) return DEV_PORT_OK;
  // Every command answers through the status word: without one it cannot run.
  if (!c.out) return DEV_PORT_BAD_ARGUMENT;
  if (!r) return *c.out;
  if (!c.in && r->in != arg::none && r->in != arg::optional)
    *c.out = DEV_PORT_BAD_ARGUMENT;  // the command's value or buffer is missing: no access
  else
    run(*r, c);
  return reply == slot_answer::ok ? u32{DEV_PORT_OK} : *c.out;
}

// ---------------------------------------------------------------------------
// Driver accessors as the rows call them (`Cmd` gives asic(), core(), port()).

// A property of the port (the MAC port or a lane) read or written through
// the driver's accessor, with or without its spare last word.
template <typename Cmd, typename T>
tev_status prop(tev_status (*op)(u32, u32, u32, u32, T*, u32, u32), const Cmd& c, u32 at, T* v, u32 write) {
  return op(c.asic(), c.core(), 0, at, v, write, 0);
}
template <typename Cmd, typename T>
tev_status prop(tev_status (*op)(u32, u32, u32, u32, T*, u32), const Cmd& c, u32 at, T* v, u32 write) {
  return op(c.asic(), c.core(), 0, at, v, write);
}
// A byte property of the MAC port read into a local that starts at `start`
// and handed to the caller as a word.
template <typename Cmd>
tev_status byte_to_word(tev_status (*op)(u32, u32, u32, u32, u8*, u32, u32), const Cmd& c, u8 start = 0) {
  u8 b = start;
  const tev_status st = prop(op, c, c.port(), &b, kRead);
  c.give_byte(b);
  return st;
}
// One KVRN top reset with the flag: a do-nothing operation of these ASICs.
template <tev_status (*Op)(u32, u32, u32, u8*, u32, u32), typename Cmd>
u32 top_reset(Cmd& c) {
  return Op(c.asic(), c.core(), c.port(), &c.flag, kWrite, 0);
}

// ---------------------------------------------------------------------------
// Commands whose steps every variant shares. Each takes the port's
// coordinates and the request, and writes the status word itself.

struct port {
  u32 asic, core, mac, lane, context;
  void* object;   // the MAC object
  void* partner;  // its SerDes object
};

// Forced drains of the drain workaround: the port's FIFO kind.
enum class fifo : u8 { none, ge, kvrn };

// A shared command as a row's op of a variant's command type (which gives
// the port's coordinates by where()).
template <u32 (*Op)(const port&, request&), typename Cmd>
u32 shared(Cmd& c) {
  return Op(c.where(), c);
}

// 14 and 15: the counters of the low byte of the MAC port, copied to the
// caller only after a good read.
u32 tx_statistics(const port& p, request& r);
u32 rx_statistics(const port& p, request& r);
// 4 and 6 on a port mode without the enable: traced, 2.
u32 tx_enable_unsupported(const port& p, u32 mode);
u32 rx_enable_unsupported(const port& p, u32 mode);
// 45 on a NUG port: the NUG PCS receive lane reset released (raw status).
u32 release_pcs_rx(const port& p, u16 nug_mode, request& r);
// 75: the EEE capability byte, handed to the caller as a word.
u32 eee_capability(const port& p, request& r);
// 79: the MAC's CPE status record, copied to the caller after a good read.
u32 cpe_record(const port& p, request& r);
// 69: the drain workaround is needed on every port (1 into the first byte at in).
u32 drain_query(const port& p, request& r);
// The NUG side of a port FIFO drain (start 1) or its end (0), as the
// variant's status word takes it.
using nug_drain = u32 (*)(const port& p, u32 start);
// 70: the port's FIFO back in service after a transceiver insertion: the GE
// FIFO's depth checked and its fill on (an SGMII port's transmit buffer
// drain ended first), else the NUG drain ended.
u32 xcvr_inserted(const port& p, bool ge, bool sgmii, nug_drain nug, request& r);
// 71 and 143: the port's FIFO drained by force, by its kind (none: 2).
u32 forced_drain(const port& p, fifo kind, u32 mode, nug_drain nug, request& r);
// 101: the ASIC's diagnostic-frame matcher on (flag non-zero) or off.
u32 frame_match(const port& p, request& r);
// 119: the TSA low fill of the MAC port.
u32 tsa_low_fill(const port& p, request& r);
// 124: the TBI mode of the flag, or off (traced) on boards that keep it off.
u32 tbi_mode(const port& p, bool kept_off, request& r);
// 73: the LPI timers of the speed code's class.
u32 eee_timers(const port& p, request& r);
// The NRU pause timer of a speed in Mb/s.
tev_status pause_timer(const port& p, u32 mbps);
// 120: the pause timer of the bit rate at in.
u32 pause_by_rate(const port& p, request& r);
// The lights of an LED request, on the ASIC the request names when it names
// one, else on the port's: every sub-LED off, then those of its state on (1
// and 2: the request's sub-LED; 3, where `both` is served: sub-LEDs 0 and
// 1), the status word taking each result. False, nothing lit, for a state
// it does not know.
bool light_leds(u32 port_asic, const dev_port_mac_led_req& req, bool both, u32* out);
// 126: every sub-LED off, then those of the state on (3 among them).
u32 led_set(const port& p, request& r);
// The traces of the scratch-register test: its pattern read back or not.
struct scratch_traces {
  const vtlog_msg_table& table;
  unsigned ok, bad;
};
// 127: the scratch-register test of the ASIC and core at in, traced with
// the messages given or the kit's own.
u32 scratch_test(const port& p, request& r, const scratch_traces& traces);
u32 scratch_test(const port& p, request& r);
// 128 on a NUG port: lanes held and MAC off, then (value non-zero) the
// SerDes restarted and the lanes and MAC back.
u32 nug_path_reset(const port& p, u16 nug_mode, request& r);
// 152: the restart bit, then a link-state-change exception pulse.
u32 autoneg_restart(const port& p, request& r);
// 159: EPF fill on when the request's second word is set.
u32 fill_on(const port& p, request& r);
// 160: AQM fill off, forced drains of the port's FIFO kind until it and its
// queues are empty (at most 1000 rounds), then AQM fill and EPF fill back.
u32 drain_workaround(const port& p, fifo kind, u32 mode, request& r);

// The GE hardware speed code of a host speed code (0 to 6 but 3), or false.
bool ge_speed(u32 host_code, u32& hw);

// The kit's names a variant's rows are written with
// (`using namespace mac_cmd::row_names;`).
namespace row_names {
using mac_cmd::answer;
using mac_cmd::arg;
using mac_cmd::byte_to_word;
using mac_cmd::kRead;
using mac_cmd::kWrite;
using mac_cmd::prop;
using mac_cmd::shared;
using mac_cmd::top_reset;
}  // namespace row_names

}  // namespace mac_cmd

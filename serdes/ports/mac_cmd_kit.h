// The frame of the MAC port objects' command slots (slot 5 of
// dev_port_mac_ft) shared by every variant: the request as a command sees it,
// the rows codes are tabled in, the object checks and entry trace, and the
// dispatcher that runs the row of a code and fills the status word. A
// variant brings its descriptor (its own rows, what its port-mode groups
// hold, where its record keeps words) and a command type derived from cmd
// for its own rows; the rows every variant shares are the common body's.
#pragma once
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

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

// The port-mode groups rows are written for, named by what the modes share;
// each variant's descriptor says which of its port modes a group holds.
enum class group : u8 {
  any,
  ge_mac,         // ports on the NIF GE MAC
  ge_or_none,     // the GE MAC's modes and 0 (the GE FIFO of the drains)
  kvrn_mac,       // ports on a NUG multi-gig (KVRN) MAC
  nif_rx_enable,  // commands 29 and 131 through the NIF MAC's receive enable
  cpe_status,     // modes with a link-fault word
  mac_path,       // path reset through the NIF MAC
  xlaui_2_lanes,
};

// Where a record keeps a word: its byte offset and width (1: the first byte
// at in, 4: the word at in; 0: the record does not keep it).
struct field {
  u16 offset = 0;
  u8 width = 0;
};
// The words commands keep in the MAC record, by meaning.
struct kept {
  field mtu, ipg, autoneg, tx_pause, rx_pause;
  field duplex, speed;  // as the hardware codes them
  field link_state;
  field nug_rx_crc_sel, nug_rx_preamble_sel;  // the NUG MAC settings NUG start applies
  field nug_setting_3, nug_setting_4, nug_setting_5;
};
// A record member as a kept field.
#define MAC_CMD_FIELD(Record, member) \
  mac_cmd::field { offsetof(Record, member), sizeof(std::declval<Record&>().member) }

// The NUG port operations the shared rows call (the library's own exports).
struct nug_calls {
  u32 (*port_mode)(u32 port_mode, u16* nug_mode);
  u32 (*ipg_get)(u32 asic, u32 core, u32 port_mode, u32 lane, u32* ipg);
  u32 (*ipg_set)(u32 asic, u32 core, u32 port_mode, u32 lane, u32 ipg);
  u32 (*autoneg_set)(u32 asic, u32 core, u32 port_mode, u32 lane, u32 value);
  u32 (*sw_speed_set)(u32 asic, u32 core, u32 port_mode, u32 lane, u32 speed);
  u32 (*rx_enable_set)(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 on);
  u32 (*tx_enable_set)(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 on);
  u32 (*assert_kvnr3a_reset)(u32 asic, u32 core, u32 port_mode, u32 lane);
};

// The port's coordinates as the commands address it.
struct port {
  u32 asic, core, mac, lane, context;
  void* object;   // the MAC object
  void* partner;  // its SerDes object
};

// The traces of the scratch-register test: its pattern read back or not.
struct scratch_traces {
  const vtlog_msg_table& table;
  unsigned ok, bad;
};

struct cmd;

// One row of a table: a code (and port-mode group; rows of one code are
// tried in order), what it reads at in, its operation, where the status
// word comes from, and the record word that keeps the word at in afterwards.
struct row {
  u16 code;
  group set;
  arg in;
  u32 (*op)(cmd& c);
  answer out;
  field kept::*keeps = nullptr;
};

// What differs between the variants' MAC objects as the command rows see
// it. Each library defines its own (kDescriptor, in its sources).
struct descriptor {
  // The variant's own rows, tried before the shared ones.
  std::span<const std::span<const row>> own;
  bool (*serves)(group set, u32 port_mode);
  kept keeps;
  // The PMA, PCS and per-port KVRN MAC registers are addressed by the
  // SerDes lane (else by the MAC port).
  bool pma_by_lane;
  // SerDes profiles (a bit each) whose boards keep TBI mode off.
  u32 tbi_off_profiles;
  // The NUG port operations; null in a library without NUG ports, which
  // serves none of the NUG rows.
  const nug_calls* nug;
  // The scratch-register test's traces (null: the kit's own).
  const scratch_traces* scratch;
};
extern const descriptor kDescriptor;

// One request as a row sees it: the request, the port, its mode, the
// partner's SerDes profile. A variant's own rows see a type derived from it.
struct cmd : request {
  mac_cmd::port at;
  u32 port_mode;
  u32 profile;
  bool oci;  // a port on the OCI interface
  u32 asic() const { return at.asic; }
  u32 core() const { return at.core; }
  u32 port() const { return at.mac; }
  u32 lane() const { return at.lane; }
  u32 context() const { return at.context; }
  u32 mode() const { return port_mode; }
  const mac_cmd::port& where() const { return at; }
  u32 pma_port() const { return kDescriptor.pma_by_lane ? at.lane : at.mac; }
  bool is(group set) const { return kDescriptor.serves(set, port_mode); }
  // The record word of a meaning set to `v` (nothing where the record keeps none).
  void keep(field kept::*k, u32 v) const;
};

// A variant's own operation as a row's: the request seen as the variant's type.
template <typename Cmd, u32 (*F)(Cmd&)>
u32 as_variant(cmd& c) {
  return F(static_cast<Cmd&>(c));
}

// The slot's object checks, each traced when it fails.
bool null_object(const void* obj);
bool null_partner(const void* serdes);
// The entry trace of every request that passes them.
void trace_entry(u32 code, u32 asic, u32 core, u32 mac, u32 lane, u32 context, u32 mode);

// The rows every variant serves alike, and those the libraries with NUG
// ports serve alike (mac_cmd_rows.cpp).
std::span<const row> all_rows();
std::span<const row> nug_rows();

// The row of a code for the port's mode: the variant's own rows first, then
// the shared ones; null without one.
const row* find(const cmd& c, u32 code);

// What the slot answers for a request that reaches the rows: 0 (callers
// judging a command by its status word), or the status word itself (as the
// command left it, or as the caller set it for a code without a row).
using dp::slot_answer;

// Runs the row of the code (none: nothing done) and gives the slot's answer.
u32 dispatch(cmd& c, u32 code, slot_answer reply = slot_answer::ok);

// ---------------------------------------------------------------------------
// Driver accessors as the rows call them.

// A property of the port (the MAC port or a lane) read or written through
// the driver's accessor, with or without its spare last word.
template <typename T>
tev_status prop(tev_status (*op)(u32, u32, u32, u32, T*, u32, u32), const cmd& c, u32 at, T* v, u32 write) {
  return op(c.asic(), c.core(), 0, at, v, write, 0);
}
template <typename T>
tev_status prop(tev_status (*op)(u32, u32, u32, u32, T*, u32), const cmd& c, u32 at, T* v, u32 write) {
  return op(c.asic(), c.core(), 0, at, v, write);
}
// A byte property of the MAC port read into a local that starts at `start`
// and handed to the caller as a word.
tev_status byte_to_word(tev_status (*op)(u32, u32, u32, u32, u8*, u32, u32), const cmd& c, u8 start = 0);
// One KVRN top reset with the flag: a do-nothing operation of these ASICs.
template <tev_status (*Op)(u32, u32, u32, u8*, u32, u32)>
u32 top_reset(cmd& c) {
  return Op(c.asic(), c.core(), c.port(), &c.flag, kWrite, 0);
}

// ---------------------------------------------------------------------------
// Commands whose steps every variant shares. Each takes the port's
// coordinates and the request, and writes the status word itself.

// Forced drains of the drain workaround: the port's FIFO kind.
enum class fifo : u8 { none, ge, kvrn };

// A shared command as a row's op.
template <u32 (*Op)(const port&, request&)>
u32 shared(cmd& c) {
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
// 127: the scratch-register test of the ASIC and core at in, traced with
// the descriptor's messages or the kit's own.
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
using mac_cmd::group;
using mac_cmd::kept;
using mac_cmd::kRead;
using mac_cmd::kWrite;
using mac_cmd::prop;
using mac_cmd::shared;
using mac_cmd::top_reset;
}  // namespace row_names

}  // namespace mac_cmd

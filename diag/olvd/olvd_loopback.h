// What the orlith and brenn port tests share: the port lookups, the MAC
// loopback's run, the PHY loopback's steps that both families take and the
// engine that runs a family's table of PHY-loopback steps.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>

#include "fed_olvd_port_ctx.h"
#include "olvd_internal.h"
#include "tolv_config.h"

namespace olvd {

// What the port tests of both platforms count with: a board port speed that
// is not known and the AQM fill enable of every queue.
constexpr u32 kNoSpeed = 0xFFFF;
constexpr u32 kAqmAllQueues = 0xFF;

// Small helpers of the port tests.
inline u32 board() { return tolv_config_get_my_board_id(); }
inline bool ok(tev_status s) { return s == ERR_ASIC_SW_OK; }
// A handle as the traces print it (its low word).
inline unsigned hex32(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }
// The host polls the port's link itself.
inline bool host_polls_link(u32 lpn) { return poll_link_status_arr[lpn].host_polls_link != 0; }

// A port test's traces: its file's error and notice records, and the test's
// name where the texts begin with one (null: they do not).
struct test_log {
  tracer error;
  tracer notice;
  const char* label = nullptr;
  template <class... A>
  void fail(unsigned msg, A... args) const {
    emit(error, msg, args...);
  }
  template <class... A>
  void note(unsigned msg, A... args) const {
    emit(notice, msg, args...);
  }

 private:
  template <class... A>
  void emit(const tracer& t, unsigned msg, A... args) const {
    if (label)
      t(msg, label, args...);
    else
      t(msg, args...);
  }
};

// The ASIC instance and ASIC port of an interface; false after a failed
// query, traced with the test's no_asic or no_port text.
bool find_asic_port(u64 if_id, const test_log& log, unsigned no_asic, unsigned no_port, u32* inst,
                    u32* asic_port);

// What a MAC loopback learns of its port before touching it, and the texts of
// its failures.
struct mac_test_lookup {
  u32 inst = 0;
  u32 asic_port = 0;
  u32 lpn = 0;
  void* le = nullptr;
  u32 link_answer = 0;  // fed_pm_is_link_up's
  u8 link = 0;
};
struct mac_lookup_msgs {
  unsigned no_asic, no_port, no_lpn, inactive, no_le, link_failed;
};
enum class port_found { yes, no, inactive };
port_found find_mac_test_port(u64 if_id, const test_log& log, const mac_lookup_msgs& m, mac_test_lookup& p);

// Where an ASIC instance sits: its ASIC number and core.
struct asic_where {
  u32 asic = 0;
  u32 core = 0;
};
asic_where locate(u32 asic_inst);

// The MAC operations of one kind of port (NRU ports: the host's; others: the
// driver's). The PMA rate is addressed by MAC port number, the rest by MAC index.
struct mac_ops {
  tev_status (*pma_rate)(asic_where at, u32 mac_port, u32* rate, u32 write);
  tev_status (*tx_enable)(asic_where at, u32 mac, u32* value, u32 write);
  tev_status (*rx_enable)(asic_where at, u32 mac, u32* value, u32 write);
  tev_status (*loopback)(asic_where at, u32 mac, u32 on);
};
// The operations of a port by its device-port type.
const mac_ops& mac_ops_for_lpn(u32 lpn);

// The port context of an lpn, or null.
fed_port_ctx* port_context(u32 lpn);

// Saves the host's AQM fill enable of the port and fills every queue.
void fill_every_queue(u64 if_id, u32* saved);

// fed_pm_is_link_up answers 2 for a port whose spanning tree is VLAN 0's.
constexpr u32 kLinkAnswerVlan0 = 2;

// The spanning tree of a port under MAC loopback: blocked (state 0) for the
// test, and the state it is to get back.
struct stp_block {
  void* stp = nullptr;
  bool changed = false;
  u32 vlan0 = 0;  // the frame goes out on VLAN 0
};

// The texts of a MAC loopback's shared steps.
struct mac_run_msgs {
  mac_lookup_msgs lookup;
  struct {
    unsigned vlan_failed, get_failed, set_failed, set_back_failed;
  } stp;
  struct {
    unsigned retry, failed;  // a lost try; lost frames the counters do not pass
  } frames;
};

// A MAC loopback's run on one port: what it found and changed, for its
// clean-up. The platforms' MAC loopbacks build on it.
struct mac_run {
  mac_run(u64 id, u32 n, u32 t, const test_log& l, const mac_run_msgs& m)
      : if_id(id), count(n), timeout(t), log(l), msgs(m) {}
  // Reads the diagnostic-frame and receive counters before the frames and
  // looks the port up.
  port_found begin();
  // The port's spanning tree blocked for the frame; false after a failure.
  bool block_tree();
  // Sets a tree the run blocked back to forwarding (a failure is traced).
  void unblock_tree();
  // Up to five tries of the frames, then the counters' judgement: 1 passed,
  // 0 failed.
  u32 loop_frames();
  // Both counters read again after the frames, and both grew.
  bool counters_grew() const;

  const u64 if_id;
  const u32 count;
  const u32 timeout;
  const test_log& log;
  const mac_run_msgs& msgs;
  u64 frames_before = 0;
  u64 rx_before = 0;
  // Both counters were read before the frames: only then may they judge
  // frames the host missed.
  bool counted_before = false;
  mac_test_lookup port;
  asic_where at;
  u32 mac_port = 0;  // the PMA rate's
  u32 rate = 0;
  stp_block stp;
  u32 tx_kept = 0;
  u32 rx_kept = 0;
};

// The PHY loopback's spanning-tree block: the default VLAN's tree (VLAN 0's
// when the query fails, which sets vlan0) set to state 0. Each step is
// reported with its value (a VLAN id or a handle's low word); false on a
// failure.
enum class phy_stp_event {
  vlan_query_failed,
  no_vlan0_tree,
  port_mode_changed,
  vlan,
  stp_handle,
  set_failed
};
bool block_phy_port_tree(u64 if_id, void* le, u32* vlan0,
                         const std::function<void(phy_stp_event, u32)>& report);

// A PHY loopback's full duplex: forced when the port's MAC is at half duplex
// (changed tells), and written back by the clean-up; false after a failure,
// traced with the test's texts (a failed revert also clears the
// test-in-progress flag).
struct duplex_msgs {
  unsigned get_failed, status, set_failed, changed, revert_failed, reverted;
};
bool force_full_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                       const duplex_msgs& m, bool* changed);
bool revert_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                   const duplex_msgs& m, bool* changed);

// A PHY loopback's port opened for the frame: its logical entity, the default
// VLAN's spanning tree at state 0 (vlan0 set where VLAN 0's was used), the
// frame's packets disabled and the punt entries installed (once: only when
// none are). False after a failure, traced with the test's texts.
struct open_msgs {
  unsigned no_le, le, vlan_failed, no_stp, port_mode, vlan, stp, set_stp, packet_disabled, no_mac_entry,
      mac_entry;
};
bool open_for_frame(u64 if_id, u32 inst, u32 asic_port, const test_log& log, const open_msgs& m, bool once,
                    void** le, u32* vlan0);

// The NIF MAC's operations of the driver.
const mac_ops& nif_mac_ops();
// A property of the port's NIF MAC in the driver (slice 0, by MAC port
// number), read or written; a driver without it fails.
using nif_property = tev_status (*)(u32, u32, u32, u32, u32*, u32, u32);
tev_status nif_property_rw(nif_property op, asic_where at, u32 mac_port, u32* value, u32 write);
tev_status nif_set(nif_property op, asic_where at, u32 mac_port, u32 value);

// Hands a port to the transceiver library's PHY-loopback service (enable) or
// takes it back, and waits for the service's signal under olvd_lock, at most
// fed_olvd_phylb_service_wait_ms; false after that bound, traced with the
// test's name.
bool phy_loopback_service(const char* test, u32 lpn, bool enable);

// Traces the transceiver's or port command's error number that failed a
// test: the result message has no room for it.
void trace_error_number(const char* test, u32 error);

// ---- A PHY loopback as a table of steps ----

// What a step did: done, or stopped the run (error: the transceiver's or port
// command's error number that stopped it, 0 when none did).
struct step_result {
  bool done = true;
  u32 error = 0;
};
constexpr step_result kDone{};
constexpr step_result kStopped{false, 0};
constexpr step_result stopped_by(u32 error) { return {false, error}; }
constexpr step_result done_unless(u32 error) { return error == 0 ? kDone : stopped_by(error); }
constexpr step_result done_if(bool ok) { return ok ? kDone : kStopped; }

// What a failed step does to the run: stops it, or lets the later steps run
// (a clean-up step whose failure must not leave the rest of the port as the
// loopback set it).
enum class on_fail { stop, go_on };

// One row of a family's table: the step, what undoes it when a later step
// stops the run (null: nothing to undo), what the slot answers when the step
// itself fails, and whether its failure stops the run.
template <class Run>
struct phy_step {
  step_result (*step)(Run&);
  void (*undo)(Run&) = nullptr;
  u32 answer = kPhyFailed;
  on_fail policy = on_fail::stop;
};

// Runs the steps in order; an error number that failed a step is traced,
// never answered. A failed step that goes on leaves the later steps to run;
// one that stops has what the steps before it did undone, latest first. The
// run answers its first failure's answer; none when every step was done.
template <class Run, std::size_t N>
std::optional<u32> run_steps(Run& run, const phy_step<Run> (&steps)[N]) {
  std::optional<u32> first_failure;
  for (std::size_t i = 0; i < N; ++i) {
    const step_result r = steps[i].step(run);
    if (r.done) continue;
    if (r.error != 0) trace_error_number(run.test, r.error);
    if (!first_failure) first_failure = steps[i].answer;
    if (steps[i].policy == on_fail::go_on) continue;
    for (std::size_t j = i; j-- > 0;)
      if (steps[j].undo) steps[j].undo(run);
    break;
  }
  return first_failure;
}

// What every PHY loopback keeps for its clean-up, which the host calls
// through the completion callback after a started run; a family's kept state
// adds its own.
struct phy_kept {
  u64 if_id = 0;
  u32 lpn = 0;
  u32 inst = 0;
  u32 asic_port = 0;
  bool duplex_changed = false;
  u32 tx_kept = 0;
  u32 rx_kept = 0;
  bool phylb_enabled = false;
  u32 aqm_saved = 0;
};

// A family's texts of the steps both families take.
struct phy_texts {
  const test_log& log;
  unsigned no_asic, no_port, set_le;
  duplex_msgs duplex;
  open_msgs open;
  bool entries_once;  // the punt entries are installed only when none are
};

// One PHY loopback or clean-up: its arguments, the family's texts and kept
// state, and what the steps find on the way. A family's run adds its own.
template <class Kept>
struct phy_run_base {
  phy_run_base(const char* t, const phy_texts& x, Kept& kept, u64 id, u32 n = 0, u32 time = 0, u32 w = 0)
      : test(t), texts(x), k(kept), if_id(id), count(n), timeout(time), wait(w) {}
  const char* test;
  const phy_texts& texts;
  Kept& k;
  u64 if_id;
  u32 count, timeout, wait;
  fed_port_ctx* ctx = nullptr;
  u32 mac_port = 0;
  asic_where at{};
  bool polled = false;
  void* le = nullptr;
  u32 vlan0 = 0;
};

// Steps both families take, with what undoes them, over a family's run.
template <class Run>
step_result mark_port(Run& r) {
  tolv_fed_olvd_set_test_in_progress(static_cast<u8>(r.k.lpn));
  return kDone;
}
template <class Run>
void clear_mark(Run&) {
  tolv_fed_olvd_set_test_in_progress(0);
}
template <class Run>
step_result unmark(Run& r) {
  clear_mark(r);
  return kDone;
}
template <class Run>
step_result find_asic(Run& r) {
  if (!find_asic_port(r.if_id, r.texts.log, r.texts.no_asic, r.texts.no_port, &r.k.inst, &r.k.asic_port))
    return kStopped;
  r.at = locate(r.k.inst);
  return kDone;
}
template <class Run>
step_result force_duplex(Run& r) {
  return done_if(force_full_duplex(r.if_id, r.at, r.mac_port, r.k.inst, r.k.asic_port, r.texts.log,
                                   r.texts.duplex, &r.k.duplex_changed));
}
template <class Run>
step_result revert_duplex(Run& r) {
  return done_if(revert_duplex(r.if_id, r.at, r.mac_port, r.k.inst, r.k.asic_port, r.texts.log,
                               r.texts.duplex, &r.k.duplex_changed));
}
template <class Run>
void undo_duplex(Run& r) {
  revert_duplex(r);
}
template <class Run>
step_result fill_queues(Run& r) {
  fill_every_queue(r.if_id, &r.k.aqm_saved);
  return kDone;
}
template <class Run>
void restore_queues(Run& r) {
  fed_pm_aqm_get_set_fillenable(r.if_id, &r.k.aqm_saved, 0);
}
template <class Run>
step_result open_port(Run& r) {
  return done_if(open_for_frame(r.if_id, r.k.inst, r.k.asic_port, r.texts.log, r.texts.open,
                                r.texts.entries_once, &r.le, &r.vlan0));
}
template <class Run>
step_result force_permissions(Run& r) {
  tolv_fed_post_set_port_le(r.le, 1);
  r.texts.log.note(r.texts.set_le, hex32(r.le));
  return kDone;
}

// A clean-up: its steps in order until one that stops fails; the first
// failure's answer is the clean-up's, 1 when every step was done.
template <class Run, std::size_t N>
u32 phy_clean_up(Run& run, const phy_step<Run> (&steps)[N]) {
  return run_steps(run, steps).value_or(1);
}

// How a family ends a run whose port is open.
struct phy_end {
  u32 async_tick;     // the host's, for the asynchronous send
  u32 settle_ms;      // before the result is traced
  bool answer_later;  // a started run is answered by the completion callback
  u32 (*clean_up)();  // the family's clean-up slot
};
// The frames of a run whose port is open.
struct phy_frames {
  u64 if_id;
  u32 inst, asic_port, lpn;
  u32 count, timeout, vlan0, wait;
  phy_end end;
};
// Sends the frames: a started run (wait 0) answers kPhyPassed and is judged
// and cleaned up by the host through the callbacks; otherwise the frames'
// outcome, after the clean-up.
u32 judge_frames(const phy_frames& f);

// One PHY loopback: the family's steps, then its frames (run.end() says how
// the family ends); exactly one answer.
template <class Run, std::size_t N>
u32 phy_run(Run& run, const phy_step<Run> (&steps)[N]) {
  if (std::optional<u32> stopped = run_steps(run, steps)) return *stopped;
  return judge_frames({run.if_id, run.k.inst, run.k.asic_port, run.k.lpn, run.count, run.timeout, run.vlan0,
                       run.wait, run.end()});
}

}  // namespace olvd

// What the orlith and brenn port tests share: the port lookups and MAC
// operations, the MAC loopback's run, the PHY loopback's duplex, port opening,
// PHY-loopback service and frames, and the traces of their own.
#include "olvd_loopback.h"

#include <pthread.h>

#include <ctime>

#include "tolv_config.h"
#include "xcvr.h"
#include "ztime.h"

namespace {

// clang-format off
#define LOOPBACK_MSGS(X)                                                                                      \
  X(MSG_SERVICE_SILENT, "%s: PHY loopback service did not answer for port %d")                               \
  X(MSG_ERROR_NUMBER, "%s: failed with error %d")                                                            \
  X(MSG_FRAME_LOST, "Failed Loopback Test IF:%llu  Asic:%d Port:%d Lpn:%d Retry:%d")                         \
  X(MSG_PHY_RESULT, "PHY Loopback %s for IF:%llu Asic:%d Port:%d")                                         \
  X(MSG_NO_COUNT_BEFORE, "Failed to read counters before the frames IF:%llu Asic:%d Port:%d")
// clang-format on
VTLOG_MESSAGES(loopback_msgs, LOOPBACK_MSGS)

using namespace olvd;
using ull = unsigned long long;
// Counter selector passed to both the before and after receive-counter reads, so counters_grew
// compares the same counter.
constexpr u32 kRxCounter = 4;
constexpr u32 kDevPortNru = 1;
constexpr u32 kServiceWaitMs = 5000;

// The file's own error and notice records, which carry no test label, unlike a test_log's.
const olvd::tracer error{&loopback_msgs, VTLOG_ERROR};
const olvd::tracer notice{&loopback_msgs, VTLOG_NOTICE};

// The status a NIF wrapper answers when the weakly imported driver operation is absent, so a host
// without a driver sees a failed step instead of a call through a null pointer.
constexpr tev_status kMissing = ERR_ASIC_SW_UNSUPPORTED_FEATURE;

// NIF ports: the driver's operations, slice 0; a driver without them fails.
tev_status nif_pma_rate(asic_where at, u32 mac_port, u32* rate, u32 write) {
  return tev_nif_pma_rate ? tev_nif_pma_rate(at.asic, at.core, 0, mac_port, rate, write, 0) : kMissing;
}
tev_status nif_tx_enable(asic_where at, u32 mac, u32* value, u32 write) {
  return tev_nif_mac_tx_enable ? tev_nif_mac_tx_enable(at.asic, at.core, 0, mac, value, write) : kMissing;
}
tev_status nif_rx_enable(asic_where at, u32 mac, u32* value, u32 write) {
  return tev_nif_mac_rx_enable ? tev_nif_mac_rx_enable(at.asic, at.core, 0, mac, value, write) : kMissing;
}
// The driver takes the loopback flag through a pointer, so it is narrowed to a byte first; any
// nonzero on above 255 can truncate to 0.
tev_status nif_loopback(asic_where at, u32 mac, u32 on) {
  u8 value = static_cast<u8>(on);
  return tev_nif_mac_olvdframe_loopback ? tev_nif_mac_olvdframe_loopback(at.asic, at.core, 0, mac, &value, 1)
                                        : kMissing;
}
// NRU ports: the host's operations.
tev_status nru_pma_rate(asic_where at, u32 mac_port, u32* rate, u32 write) {
  return tev_nru_pma_rate(at.asic, at.core, mac_port, rate, write);
}
tev_status nru_tx_enable(asic_where at, u32 mac, u32* value, u32 write) {
  return tev_nru_mac_tx_enable(at.asic, at.core, mac, value, write);
}
tev_status nru_rx_enable(asic_where at, u32 mac, u32* value, u32 write) {
  return tev_nru_mac_rx_enable(at.asic, at.core, mac, value, write);
}
tev_status nru_loopback(asic_where at, u32 mac, u32 on) {
  return tev_nru_mac_olvdframe_loopback(at.asic, at.core, mac, on, 1);
}
// Picked per port by mac_ops_for_lpn; both tables list the operations in mac_ops's field order.
constexpr mac_ops kNifOps = {nif_pma_rate, nif_tx_enable, nif_rx_enable, nif_loopback};
constexpr mac_ops kNruOps = {nru_pma_rate, nru_tx_enable, nru_rx_enable, nru_loopback};

// Completion callbacks registered before each send: the verdict becomes the host's response, and
// the clean-up runs the PHY-loopback clean-up.
void result_callback(u64, u32 passed) { fed_olvd_timer_send_response(passed); }
void clean_callback(u64) { tolv_fed_olvd_clean_phy_loopback_test(); }

// The frames of an open port: after 10 ms the host gets the completion
// callbacks (the result through fed_olvd_timer_send_response, the clean-up
// through the table's clean-up), then wait 0 starts the frames and any other
// wait sends and waits for them. True when started or back.
bool send_phy_frames(u64 if_id, u32 inst, u32 asic_port, u32 count, u32 timeout, u32 vlan0, u32 wait,
                     u32 async_tick) {
  zt_msleep(10);
  fed_olvd_packet_set_callback(result_callback, clean_callback);
  // Narrowed to the send's widths: the instance to 8 bits, the port and frame count to 16, so a
  // count of 65536 is sent as 0.
  const auto asic_inst = static_cast<u8>(inst);
  const auto port = static_cast<u16>(asic_port);
  const auto frames = static_cast<u16>(count);
  if (wait == 0)
    return tolv_olvd_packet_loopback_test_async(if_id, asic_inst, port, frames, kFrameLength, olvd_packet,
                                                timeout, async_tick, vlan0) != 0;
  return tolv_olvd_packet_loopback_test(if_id, asic_inst, port, frames, kFrameLength, olvd_packet, timeout,
                                        vlan0) != 0;
}

}  // namespace

// Exported so tests can shorten the service wait; reset_loopback puts it back to 5000 ms.
u32 fed_olvd_phylb_service_wait_ms = kServiceWaitMs;

namespace olvd {

// A third argument of 1 reads the current fill enable into saved, and 0 writes it (restore_queues
// writes saved back the same way); the write is skipped when every queue already fills.
void fill_every_queue(u64 if_id, u32* saved) {
  fed_pm_aqm_get_set_fillenable(if_id, saved, 1);
  if (*saved == kAqmAllQueues) return;
  u32 all = kAqmAllQueues;
  fed_pm_aqm_get_set_fillenable(if_id, &all, 0);
}

// Each read passes unused for the outputs it ignores; counted_before needs both reads, since a
// zero left by a failed read would let any later count pass.
port_found mac_run::begin() {
  u64 unused = 0;
  const bool frames_read = tolv_fed_olvd_get_frame_stats(if_id, &frames_before, &unused, &unused) != 0;
  const bool rx_read = tolv_fed_olvd_rx_counter(if_id, &rx_before, &unused, kRxCounter) != 0;
  counted_before = frames_read && rx_read;
  return find_mac_test_port(if_id, log, msgs.lookup, port);
}

bool mac_run::block_tree() {
  // Cleared first, so a run that fails before blocking leaves changed false and unblock_tree does
  // nothing.
  stp = stp_block{};
  auto set_blocked = [&] {
    // Marked changed before the write, so unblock_tree tries to set forwarding back even when the
    // block itself failed.
    stp.changed = true;
    if (al_set_stp_state(stp.stp, port.le, 0, 0) == 0) return true;
    log.fail(msgs.stp.set_failed, int(port.inst), int(port.asic_port));
    return false;
  };
  // A port on VLAN 0's tree is blocked without reading its state first.
  if (port.link_answer == kLinkAnswerVlan0) {
    stp.vlan0 = 1;
    stp.stp = aal_get_stp_handle_from_vlan_id(0);
    return stp.stp && set_blocked();
  }
  u16 vlan = 0;
  // The query answers 0 on failure; the trace is the only effect, and vlan stays 0.
  if (fed_pm_get_default_vlan(if_id, &vlan) == 0)
    log.fail(msgs.stp.vlan_failed, int(port.inst), int(port.asic_port), 1);
  // Default VLAN 0 sends the frame on VLAN 0 only for non-downlink ports; a downlink port keeps
  // vlan0 at 0 even on VLAN 0's tree.
  if (vlan == 0 && !tolv_config_is_downlink_port(board(), port.lpn)) stp.vlan0 = 1;
  stp.stp = aal_get_stp_handle_from_vlan_id(vlan);
  if (!stp.stp) return false;
  u32 state = 0;
  if (al_get_stp_state(stp.stp, port.le, &state) != 0) {
    log.fail(msgs.stp.get_failed, int(port.inst), int(port.asic_port));
    return false;
  }
  // State 0 is already blocked, so nothing is written and changed stays false.
  return state == 0 || set_blocked();
}

void mac_run::unblock_tree() {
  if (stp.changed && al_set_stp_state(stp.stp, port.le, 0, 1) != 0)
    log.fail(msgs.stp.set_back_failed, int(port.inst), int(port.asic_port));
}

u32 mac_run::loop_frames() {
  // Each lost try is traced with its index, 0 to 4, before the next; the first success answers 1
  // at once.
  for (u32 attempt = 0; attempt < kFrameTries; ++attempt) {
    if (tolv_olvd_packet_loopback_test(if_id, static_cast<u8>(port.inst), static_cast<u16>(port.asic_port),
                                       static_cast<u16>(count), kFrameLength, olvd_packet, timeout,
                                       stp.vlan0) != 0)
      return 1;
    log.fail(msgs.frames.retry, ull(if_id), int(port.inst), int(port.asic_port), int(attempt));
  }
  // The frames may have looped while the host missed them: the counters
  // tell, when both were read before (an unread one stays 0, and any count
  // the port had before would pass).
  if (!counted_before)
    error(MSG_NO_COUNT_BEFORE, ull(if_id), int(port.inst), int(port.asic_port));
  else if (counters_grew())
    return 1;
  log.fail(msgs.frames.failed, ull(if_id), int(port.inst), int(port.asic_port));
  return 0;
}

// Both counters must strictly grow: frames 10 to 15 and receive 100 to 105 pass, while frames 10
// to 10 fails even if receive grew.
bool mac_run::counters_grew() const {
  u64 frames = 0, rx = 0, unused = 0;
  const bool frames_read = tolv_fed_olvd_get_frame_stats(if_id, &frames, &unused, &unused) != 0;
  const bool rx_read = tolv_fed_olvd_rx_counter(if_id, &rx, &unused, kRxCounter) != 0;
  return frames_read && frames > frames_before && rx_read && rx > rx_before;
}

bool block_phy_port_tree(u64 if_id, void* le, u32* vlan0,
                         const std::function<void(phy_stp_event, u32)>& report) {
  u16 vlan = 0;
  void* stp = nullptr;
  // A failed query (answer 0) falls back to VLAN 0's tree and sets vlan0; a successful one leaves
  // vlan0 as the caller set it.
  if (fed_pm_get_default_vlan(if_id, &vlan) == 0) {
    report(phy_stp_event::vlan_query_failed, 0);
    stp = aal_get_stp_handle_from_vlan_id(0);
    if (!stp) {
      report(phy_stp_event::no_vlan0_tree, 0);
      return false;
    }
    report(phy_stp_event::port_mode_changed, 0);
    *vlan0 = 1;
  } else {
    report(phy_stp_event::vlan, vlan);
    stp = aal_get_stp_handle_from_vlan_id(vlan);
    if (!stp) return false;
  }
  report(phy_stp_event::stp_handle, hex32(stp));
  // Unlike mac_run::block_tree, the state is written without reading it first, and state 0 is set
  // whatever it was.
  if (al_set_stp_state(stp, le, 0, 0) == 0) return true;
  report(phy_stp_event::set_failed, 0);
  return false;
}

const mac_ops& nif_mac_ops() { return kNifOps; }

bool find_asic_port(u64 if_id, const test_log& log, unsigned no_asic, unsigned no_port, u32* inst,
                    u32* asic_port) {
  // Entry 0 answers the ASIC instance and entry 1 the ASIC port; a nonzero return fails the
  // lookup.
  if (al_ifm_vec[0](if_id, inst) != 0) {
    log.fail(no_asic, ull(if_id));
    return false;
  }
  if (al_ifm_vec[1](if_id, asic_port) != 0) {
    log.fail(no_port, ull(if_id), int(*inst), int(*asic_port));
    return false;
  }
  return true;
}

// Order: ASIC port, lpn, activity, logical entity, link. An inactive port answers inactive with a
// notice rather than a failure, before its entity is looked up.
port_found find_mac_test_port(u64 if_id, const test_log& log, const mac_lookup_msgs& m, mac_test_lookup& p) {
  if (!find_asic_port(if_id, log, m.no_asic, m.no_port, &p.inst, &p.asic_port)) return port_found::no;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, &p.lpn)) {
    log.fail(m.no_lpn, ull(if_id), int(p.inst), int(p.asic_port), int(rc));
    return port_found::no;
  }
  if (fed_ifm_is_port_active(p.lpn) == 0) {
    log.note(m.inactive, int(p.lpn));
    return port_found::inactive;
  }
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, &p.le, &l3_le) != 0) {
    log.fail(m.no_le);
    return port_found::no;
  }
  p.link_answer = fed_pm_is_link_up(if_id, &p.link);
  // Link answers 0 and 2 both pass; p.link_answer keeps which, for block_tree.
  if (p.link_answer != 0 && p.link_answer != kLinkAnswerVlan0) {
    log.fail(m.link_failed, int(p.inst), int(p.asic_port));
    return port_found::no;
  }
  return port_found::yes;
}

// Both fields start at 0; the two lookups' statuses are not examined.
asic_where locate(u32 asic_inst) {
  asic_where at;
  afd_get_asic_num_from_asic_inst(asic_inst, &at.asic);
  afd_get_core_num_from_asic_inst(asic_inst, &at.core);
  return at;
}

const mac_ops& mac_ops_for_lpn(u32 lpn) {
  // Device-port type 1 takes the host's NRU operations; every other type takes the driver's NIF
  // operations.
  return tolv_config_get_dev_port_type(board(), lpn) == kDevPortNru ? kNruOps : kNifOps;
}

fed_port_ctx* port_context(u32 lpn) { return static_cast<fed_port_ctx*>(virtual_port_context[lpn].port_ctx); }

bool force_full_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                       const duplex_msgs& m, bool* changed) {
  u32 duplex = 0;
  *changed = false;
  // The duplex is read with write 0; 0 is half duplex, which alone is forced to 1, and changed
  // records that for revert_duplex.
  if (!ok(nif_property_rw(tev_nif_autoneg_duplex_mode, at, mac_port, &duplex, 0))) {
    log.fail(m.get_failed, ull(if_id), int(inst), int(asic_port));
    return false;
  }
  log.note(m.status, int(duplex), int(inst), int(asic_port));
  if (duplex != 0) return true;
  if (!ok(nif_set(tev_nif_autoneg_duplex_mode, at, mac_port, 1))) {
    log.fail(m.set_failed, ull(if_id), int(inst), int(asic_port));
    return false;
  }
  log.note(m.changed);
  *changed = true;
  return true;
}

bool revert_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                   const duplex_msgs& m, bool* changed) {
  // Only a changed duplex is written back; clearing changed afterwards makes a second call, as
  // both undo and clean-up step, a no-op.
  if (!*changed) return true;
  if (!ok(nif_set(tev_nif_autoneg_duplex_mode, at, mac_port, 0))) {
    log.fail(m.revert_failed, ull(if_id), int(inst), int(asic_port));
    tolv_fed_olvd_set_test_in_progress(0);
    return false;
  }
  log.note(m.reverted);
  *changed = false;
  return true;
}

bool open_for_frame(u64 if_id, u32 inst, u32 asic_port, const test_log& log, const open_msgs& m, bool once,
                    void** le, u32* vlan0) {
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, le, &l3_le) != 0) {
    log.fail(m.no_le);
    return false;
  }
  log.note(m.le, hex32(*le), hex32(l3_le));
  // Maps each event of the shared tree block to this test's text; failures go to fail, steps to
  // note.
  const bool blocked = block_phy_port_tree(if_id, *le, vlan0, [&](phy_stp_event e, u32 v) {
    if (e == phy_stp_event::vlan_query_failed) log.fail(m.vlan_failed, int(inst), int(asic_port));
    if (e == phy_stp_event::no_vlan0_tree) log.fail(m.no_stp, int(inst), int(asic_port));
    if (e == phy_stp_event::port_mode_changed) log.note(m.port_mode);
    if (e == phy_stp_event::vlan) log.note(m.vlan, int(v));
    if (e == phy_stp_event::stp_handle) log.note(m.stp, v);
    if (e == phy_stp_event::set_failed) log.fail(m.set_stp, int(inst), int(asic_port));
  });
  if (!blocked) return false;
  // Packets are disabled before the punt entries are installed, and even when the install is then
  // skipped.
  tolv_fed_olvd_packet_disable();
  log.note(m.packet_disabled);
  // With once, a previous install marked by postmac_installed is reused; without once, entries are
  // installed on every open.
  if (once && postmac_installed != 0) return true;
  if (!tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &olvd_l2handle, &olvd_l3handle)) {
    log.fail(m.no_mac_entry);
    return false;
  }
  postmac_installed = 1;
  log.note(m.mac_entry);
  return true;
}

tev_status nif_property_rw(nif_property op, asic_where at, u32 mac_port, u32* value, u32 write) {
  return op ? op(at.asic, at.core, 0, mac_port, value, write, 0) : kMissing;
}
tev_status nif_set(nif_property op, asic_where at, u32 mac_port, u32 value) {
  return nif_property_rw(op, at, mac_port, &value, 1);
}

// The port goes to the service with olvd_lock held from the request to the
// wait, so that the signal cannot come first. The service gives no state to
// test, so a wake-up is taken as its signal.
bool phy_loopback_service(const char* test, u32 lpn, bool enable) {
  const u32 wait_ms = fed_olvd_phylb_service_wait_ms;
  timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  // Example: 2500 ms adds 2 s and 500,000,000 ns; from tv_nsec 700,000,000 that gives
  // 1,200,000,000, carried below to one more second and 200,000,000.
  deadline.tv_sec += static_cast<time_t>(wait_ms / 1000);
  deadline.tv_nsec += static_cast<long>(wait_ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  pthread_mutex_lock(&olvd_lock);
  if (enable)
    xcvr_olvd_phylb_enable_port(lpn, 1);
  else
    xcvr_olvd_phylb_disable_port(lpn);
  const int rc = pthread_cond_timedwait(&olvd_cond, &olvd_lock, &deadline);
  pthread_mutex_unlock(&olvd_lock);
  // Any nonzero rc, timeout included, answers false; a spurious wake-up counts as the signal.
  if (rc == 0) return true;
  error(MSG_SERVICE_SILENT, test, int(lpn));
  return false;
}

void trace_error_number(const char* test, u32 error_number) {
  error(MSG_ERROR_NUMBER, test, int(error_number));
}

u32 judge_frames(const phy_frames& f) {
  const bool sent =
      send_phy_frames(f.if_id, f.inst, f.asic_port, f.count, f.timeout, f.vlan0, f.wait, f.end.async_tick);
  // A started run answers here without settling, tracing or cleaning up; the completion callback
  // does those later.
  if (sent && f.wait == 0 && f.end.answer_later) return kPhyPassed;
  // The retry field is always 0: PHY frames get one send.
  if (!sent) error(MSG_FRAME_LOST, ull(f.if_id), int(f.inst), int(f.asic_port), int(f.lpn), 0);
  if (f.end.settle_ms) zt_msleep(f.end.settle_ms);
  notice(MSG_PHY_RESULT, sent ? "Succeeded" : "Failed", ull(f.if_id), int(f.inst), int(f.asic_port));
  // The clean-up's own answer is discarded; the slot answers the frames' outcome only.
  f.end.clean_up();
  return sent ? kPhyPassed : kPhyFailed;
}

void reset_loopback() { fed_olvd_phylb_service_wait_ms = kServiceWaitMs; }

}  // namespace olvd

// Queue-completion events: the CPU, offload and out-of-band descriptor queues'
// summary checks, status getters (pending and enabled queue bits into a port
// list, acknowledged), group re-arms and parse functions, and the count of the
// host's out-of-band workers.
#include "tev_intr.h"

extern "C" {
s32 oob_worker_count = 0;
}

namespace {

using namespace tev::intr;

// How one queue source reports: its pending bits, its enabled bits, and the
// summary acknowledge after the pending bits were.
struct queue_source {
  u16 pending_reg;
  tev_status (*enabled)(u32 asic, bool on_cpu, u32* bits);
  tev_status (*ack_summary)(u32 asic, bool on_cpu, bool enabled_read, u32 enabled);
};

// Field writes of the summary status the host interface shows.
tev_status ack_field(u32 asic, bool on_cpu, const tev::field_value& v) {
  return on_cpu ? ERR_ASIC_SW_OK : tev::field_write(asic, v, {});
}

// The embedded CPU acknowledges by rewriting its interrupt mask entry; a mask
// whose enables could not be read is left as it is rather than cleared.
tev_status rewrite_mask(u32 asic, u16 mask_reg, u32 entry, bool enabled_read, u32 enabled) {
  return enabled_read ? tev::first_word_write(asic, mask_reg, {.entry = entry}, enabled) : ERR_ASIC_SW_OK;
}

const queue_source kCpuTx{
    reg::SpqCpuA2PDescQueueInt,
    [](u32 asic, bool, u32* bits) { return tev_intr_get_mask_packet_tx(asic, bits); },
    [](u32 asic, bool on_cpu, bool read, u32 enabled) {
      return ack_field(asic, on_cpu, {fld::TrePxc0SpqCpuIntAStatusReg_spqa2pc0status, u32{1}}) |
             rewrite_mask(asic, reg::SpqCpuA2PDescQueueIntMask, queue_mask_entry(on_cpu), read, enabled);
    }};

const queue_source kCpuRx{
    reg::SpqCpuP2ADescQueueInt,
    [](u32 asic, bool on_cpu, u32* bits) {
      return tev::first_word_read(asic, reg::SpqCpuP2ADescQueueIntMask, {.entry = queue_mask_entry(on_cpu)},
                                  bits);
    },
    [](u32 asic, bool on_cpu, bool, u32) {
      return ack_field(asic, on_cpu, {fld::TrePxc0SpqCpuIntAStatusReg_spqp2ac0status, u32{1}});
    }};

const queue_source kOffload{
    reg::CdeOffloadTxA2PDescQueueInt,
    [](u32 asic, bool, u32* bits) { return tev_intr_get_mask_offload(asic, bits); },
    [](u32 asic, bool on_cpu, bool read, u32 enabled) {
      if (on_cpu)
        return rewrite_mask(asic, reg::CdeOffloadTxA2PDescQueueIntMask, kQueueMaskEmbedded, read, enabled);
      return ack_field(asic, on_cpu, {fld::TrePxc0CdeIntAStatusReg_cde1status, u8{1}});
    }};

const queue_source kOobTx{
    reg::SpqOobA2PDescQueueInt,
    [](u32 asic, bool, u32* bits) { return tev_intr_get_mask_oob_tx(asic, bits); },
    [](u32 asic, bool on_cpu, bool read, u32 enabled) {
      if (on_cpu)
        return rewrite_mask(asic, reg::SpqOobA2PDescQueueIntMask, kQueueMaskEmbedded, read, enabled);
      return ack_field(asic, on_cpu, {fld::TrePxc0SpqOobIntAStatusReg_spqa2pc0status, u8{1}});
    }};

const queue_source kOobRx{
    reg::SpqOobP2ADescQueueInt,
    [](u32 asic, bool, u32* bits) {
      return tev::first_word_read(asic, reg::SpqOobP2ADescQueueIntMask, {}, bits);
    },
    [](u32 asic, bool on_cpu, bool, u32) {
      return ack_field(asic, on_cpu, {fld::TrePxc0SpqOobIntAStatusReg_spqp2ac0status, u8{1}});
    }};

// The getters' common shape: exactly the bits listed are acknowledged.
tev_status complete_status(const queue_source& q, u32 asic, tev_port_list* list) {
  if (!list) return ERR_ASIC_SW_NULL_PARAM;
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  list->count = 0;
  u32 pending = 0, enabled = 0;
  const tev_status pending_st = tev::first_word_read(asic, q.pending_reg, {}, &pending);
  const tev_status enabled_st = q.enabled(asic, on_cpu, &enabled);
  u32 listed = 0;
  if (pending_st == ERR_ASIC_SW_OK && enabled_st == ERR_ASIC_SW_OK) {
    listed = pending & enabled;
    append_bits(list, listed);
  }
  tev_status st = pending_st | enabled_st | tev::first_word_write(asic, q.pending_reg, {}, listed);
  return st | q.ack_summary(asic, on_cpu, enabled_st == ERR_ASIC_SW_OK, enabled);
}

// A summary check of the CPU or out-of-band queues: direction 0 of each side.
struct summary_source {
  u16 a2p_pending;
  u16 p2a_pending;
  u16 status_reg;
  kel_field_ref a2p_status;
  kel_field_ref p2a_status;
};
const summary_source kCpuSummary{
    reg::SpqCpuA2PDescQueueInt, reg::SpqCpuP2ADescQueueInt, reg::TrePxc0SpqCpuIntAStatusReg,
    fld::TrePxc0SpqCpuIntAStatusReg_spqa2pc0status, fld::TrePxc0SpqCpuIntAStatusReg_spqp2ac0status};
const summary_source kOobSummary{
    reg::SpqOobA2PDescQueueInt, reg::SpqOobP2ADescQueueInt, reg::TrePxc0SpqOobIntAStatusReg,
    fld::TrePxc0SpqOobIntAStatusReg_spqa2pc0status, fld::TrePxc0SpqOobIntAStatusReg_spqp2ac0status};

tev_status any_pending(u32 asic, u16 reg_id, u8* pending) {
  u32 bits = 0;
  const tev_status st = tev::first_word_read(asic, reg_id, {}, &bits);
  if (st == ERR_ASIC_SW_OK) *pending = bits != 0;
  return st;
}

tev_status verify_summary(const summary_source& s, u32 asic, u8* tx0, u8* tx1, u8* rx0, u8* rx1) {
  if (!tx0 || !tx1 || !rx0 || !rx1) return ERR_ASIC_SW_NULL_PARAM;
  *tx0 = *tx1 = *rx0 = *rx1 = 0;
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  if (on_cpu) return any_pending(asic, s.a2p_pending, tx0) | any_pending(asic, s.p2a_pending, rx0);
  tev::entry_image img(s.status_reg);
  if (tev_status st = tev::reg_read(asic, s.status_reg, {}, img.w)) return st;
  u32 tx = 0, rx = 0;
  const tev_status st =
      tev::field_get(asic, s.a2p_status, img.w, &tx) | tev::field_get(asic, s.p2a_status, img.w, &rx);
  *tx0 = tx != 0;
  *rx0 = rx != 0;
  return st;
}

// Re-arms a group's interrupt message (outside on-ASIC-CPU mode).
tev_status rearm(u32 asic, const kel_field_ref& intsent, bool with_done_ack) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  if (on_cpu) return ERR_ASIC_SW_OK;
  tev_status st = tev::field_write(asic, intsent, {}, u8{0});
  if (with_done_ack && workaround()) st |= tev_intr_done_ack(asic);
  return st;
}

// A CPU direction: its getter's list goes to the class's callback; nothing
// enabled pending re-arms the group instead.
tev_status report_cpu(u32 asic, tev_status (*getter)(u32, u32, tev_port_list*), u32 event_class) {
  tev_port_list list{};
  tev_status r = getter(asic, 0, &list);
  if (r != ERR_ASIC_SW_OK) return r;
  if (list.count) {
    notify(event_class, asic, 0, &list);
    return ERR_ASIC_SW_OK;
  }
  return tev_clear_packet_interrupt(asic);
}

// An out-of-band direction: a non-empty list goes to the class's callback.
tev_status report_oob(u32 asic, tev_status (*getter)(u32, u32, tev_port_list*), u32 event_class) {
  tev_port_list list{};
  const tev_status r = getter(asic, 0, &list);
  if (r == ERR_ASIC_SW_OK && list.count) notify(event_class, asic, 0, &list);
  return r;
}

// Rounds of the out-of-band loop on one interrupt: a summary that never goes
// quiet (a stuck status) would otherwise hold the interrupt thread for ever.
// The group is re-armed after the last round, so what is left comes back as
// the next interrupt.
constexpr u32 kOobMaxRounds = 1024;

constexpr u32 kWorkerWaitTries = 10001;

const bool kWorkerCountReset = tev::register_reset([](void*) { oob_worker_count = 0; });

}  // namespace

extern "C" {

tev_status tev_verify_packet_summary_intr(u32 asic, u8* tx0, u8* tx1, u8* rx0, u8* rx1) {
  return verify_summary(kCpuSummary, asic, tx0, tx1, rx0, rx1);
}

tev_status tev_verify_oob_summary_intr(u32 asic, u8* tx0, u8* tx1, u8* rx0, u8* rx1) {
  return verify_summary(kOobSummary, asic, tx0, tx1, rx0, rx1);
}

tev_status tev_verify_offload_summary_intr(u32 asic, u8* pending) {
  if (!pending) return ERR_ASIC_SW_NULL_PARAM;
  *pending = 0;
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  if (on_cpu) return any_pending(asic, reg::CdeOffloadTxA2PDescQueueInt, pending);
  u32 v = 0;
  const tev_status st = tev::field_read(asic, fld::TrePxc0CdeIntAStatusReg_cde1status, {}, &v);
  if (st == ERR_ASIC_SW_OK) *pending = v != 0;
  return st;
}

tev_status tev_get_packet_tx_complete_status(u32 asic, u32, tev_port_list* list) {
  return complete_status(kCpuTx, asic, list);
}
tev_status tev_get_packet_rx_complete_status(u32 asic, u32, tev_port_list* list) {
  return complete_status(kCpuRx, asic, list);
}
tev_status tev_get_offload_complete_status(u32 asic, u32, tev_port_list* list) {
  return complete_status(kOffload, asic, list);
}
tev_status tev_get_oob_tx_complete_status(u32 asic, u32, tev_port_list* list) {
  return complete_status(kOobTx, asic, list);
}
tev_status tev_get_oob_rx_complete_status(u32 asic, u32, tev_port_list* list) {
  return complete_status(kOobRx, asic, list);
}

tev_status tev_clear_packet_interrupt(u32 asic) {
  return rearm(asic, fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent, true);
}

tev_status tev_clear_offload_grp_intr(u32 asic) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  if (on_cpu) return tev::field_write(asic, fld::TrePxc0CdeIntDVecGrpDisReg_intsent, {}, u8{0});
  return rearm(asic, fld::TrePxc0CdeIntAVecGrpDisReg_intsent, true);
}

tev_status tev_clear_oob_interrupt(u32 asic) {
  return rearm(asic, fld::TrePxc0SpqOobIntAVecGrpDisReg_intsent, false);
}

tev_status tev_clear_oob_tx_packet_interrupt(u32 asic) { return tev_clear_oob_interrupt(asic); }

u32 packet_parse_events(u32 asic, void*) {
  u8 tx0 = 0, tx1 = 0, rx0 = 0, rx1 = 0;
  tev_status s = tev_verify_packet_summary_intr(asic, &tx0, &tx1, &rx0, &rx1);
  if (tx0) s |= report_cpu(asic, tev_get_packet_tx_complete_status, TEV_EVENT_PACKET_TX);
  if (rx0) s |= report_cpu(asic, tev_get_packet_rx_complete_status, TEV_EVENT_PACKET_RX);
  return s;
}

u32 offload_parse_events(u32 asic, void*) {
  u8 pending = 0;
  tev_status s = tev_verify_offload_summary_intr(asic, &pending);
  if (pending) s |= tev_dispatch_intermediate_offload_events(asic);
  return s;
}

tev_status tev_dispatch_intermediate_offload_events(u32 asic) {
  tev_port_list list{};
  if (tev_status r = tev_get_offload_complete_status(asic, 0, &list)) return r;
  if (list.count == 0) return tev_clear_offload_grp_intr(asic);
  for (u16 i = 0; i < list.count; ++i) {
    u32 index = 0;
    u8 bank = 0;
    if (tev_status st = tev_get_ofld_bank_type(list.entries[i], &index, &bank)) return st;
    notify(TEV_EVENT_L2_LRN_OFFLOAD, asic, bank, nullptr);
  }
  return ERR_ASIC_SW_OK;
}

u32 oob_parse_events(u32 asic, void*) {
  u8 tx0 = 0, tx1 = 0, rx0 = 0, rx1 = 0;
  tev_status s = tev_verify_oob_summary_intr(asic, &tx0, &tx1, &rx0, &rx1);
  for (u32 round = 0; (tx0 || rx0) && round < kOobMaxRounds; ++round) {
    if (tx0) s |= report_oob(asic, tev_get_oob_tx_complete_status, TEV_EVENT_OOB_TX);
    if (rx0) s |= report_oob(asic, tev_get_oob_rx_complete_status, TEV_EVENT_OOB_RX);
    s |= tev_verify_oob_summary_intr(asic, &tx0, &tx1, &rx0, &rx1);
  }
  tev_clear_oob_tx_packet_interrupt(asic);
  return s;
}

// The count is written by several threads: every access is atomic (the set
// and the wait need no ordering beyond the access itself).
tev_status tev_oob_set_worker_count(u32, u32, s32 count) {
  __atomic_store_n(&oob_worker_count, count, __ATOMIC_RELAXED);
  return ERR_ASIC_SW_OK;
}

tev_status tev_oob_increment_processing_workers(void) {
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_fetch_add(&oob_worker_count, 1, __ATOMIC_SEQ_CST);
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  return ERR_ASIC_SW_OK;
}

// Returns 0 also when the workers did not finish in time.
tev_status tev_oob_wait_for_workers_completion(void) {
  for (u32 i = 0; i < kWorkerWaitTries; ++i) {
    if (__atomic_load_n(&oob_worker_count, __ATOMIC_RELAXED) < 1) break;
    zt_usleep(1);
  }
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

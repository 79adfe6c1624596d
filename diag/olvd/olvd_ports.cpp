// What the wyncote and mireth port tests share.
#include "olvd_ports.h"

#include "ordo.h"
#include "selva.h"

namespace {

// clang-format off
#define PORTS_MSGS(X)                                                                                  \
  X(MSG_XCON_FAILED_MAC, "FED-OLVD: Failed to install vpws cpp entry, IF:%llu, Asic:%d, Port:%d")      \
  X(MSG_XCON_FAILED_PHY, "FED-OLVD: Failed to install vpws cpp entry IF:%llu, Asic:%d, Port:%d")       \
  X(MSG_TUNNEL_FAILED, "Failed to install encap tunnel IF:%llu ")                                      \
  X(MSG_XCON_REMOVE_FAILED_MAC, "FED-OLVD: Failed to uninstall vpws cpp entry IF:%llu, Asic:%d, Port:%d") \
  X(MSG_XCON_REMOVE_FAILED, "Failed to uninstall vpws cpp entry IF:%llu ")                             \
  X(MSG_TUNNEL_REMOVE_FAILED, "Failed to uninstall encap tunnel IF:%llu ")                          \
  X(MSG_TEST_BEGIN_SLOT, "%s: Test Begin... Slot: %d")                                                 \
  X(MSG_ARGS, "%s: IF:%llu, NumPkts:%d Timeout:%d")                                                    \
  X(MSG_ASIC_FAILED, "%s: Failed to get Asic number IF:%llu")                                          \
  X(MSG_PORT_FAILED, "%s: Failed to get Port number IF:%llu Asic:%d Port:%d")                          \
  X(MSG_LPN_FAILED, "%s: Failed to get LPN for IF:%llu, Asic:%d Port:%d rc=%d")
// clang-format on
VTLOG_MESSAGES(ports_msgs, PORTS_MSGS)

using ull = unsigned long long;

}  // namespace

namespace olvd {

// The flag keeps only the low eight bits of the LPN. For example, LPN 257 marks as 1, and LPN 256
// marks as 0, which is the same value clear_mark writes.
void mark(u32 lpn) { tolv_fed_olvd_set_test_in_progress(static_cast<u8>(lpn)); }
void clear_mark() { tolv_fed_olvd_set_test_in_progress(0); }

// The lookup's return code is ignored. If the lookup leaves asic unwritten, the result stays 0, so
// 0 means both ASIC 0 and an instance the lookup did not resolve.
u32 asic_number(u32 instance) {
  u32 asic = 0;
  afd_get_asic_num_from_asic_inst(instance, &asic);
  return asic;
}
// As with asic_number, the return code is ignored, and 0 comes back when the lookup leaves core
// unwritten.
u32 core_number(u32 instance) {
  u32 core = 0;
  afd_get_core_num_from_asic_inst(instance, &core);
  return core;
}

// The loopback takes asic as 8 bits and asic_port and count as 16 bits. A count of 65536 would
// reach it as 0. Every call sends the shared diagnostic frame, olvd_packet, at kFrameLength.
u32 frame_test(u64 if_id, u32 asic, u32 asic_port, u32 count, u32 timeout, u32 port_mode) {
  return tolv_olvd_packet_loopback_test(if_id, static_cast<u8>(asic), static_cast<u16>(asic_port),
                                        static_cast<u16>(count), kFrameLength, olvd_packet, timeout,
                                        port_mode);
}

// Entry 0 of al_ifm_vec gives the instance and entry 1 the port. A non-zero return from either
// stops the search. The port failure traces both out-values as they stand.
bool asic_position(u64 if_id, const char* label, u32* inst, u32* asic_port) {
  if (al_ifm_vec[0](if_id, inst) != 0) {
    trace(ports_msgs, MSG_ASIC_FAILED, VTLOG_ERROR, label, static_cast<ull>(if_id));
    return false;
  }
  if (al_ifm_vec[1](if_id, asic_port) != 0) {
    trace(ports_msgs, MSG_PORT_FAILED, VTLOG_ERROR, label, static_cast<ull>(if_id), *inst, *asic_port);
    return false;
  }
  return true;
}

// The destination entry goes first into the shared olvd_l2handle and olvd_l3handle. If the source
// entry then fails, the destination entry stays installed and postmac_installed keeps its previous
// value. The explicit failure ids let a caller trace with texts other than those stored in e.
bool install_entries(const punt_entries& e, const char* label, unsigned dst_failed, unsigned src_failed) {
  if (!tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &olvd_l2handle, &olvd_l3handle)) {
    trace(*e.table, dst_failed, VTLOG_ERROR, label);
    return false;
  }
  if (!tolv_fed_olvd_install_mac_entry(e.src_mac, olvd_mac_mask, e.src_l2, e.src_l3)) {
    trace(*e.table, src_failed, VTLOG_ERROR, label);
    return false;
  }
  // This is reached only when both installs succeeded.
  postmac_installed = 1;
  return true;
}

// The source removal is attempted even after the destination removal fails. postmac_installed is
// cleared whatever either removal returned.
void uninstall_entries(const punt_entries& e, const char* label) {
  if (!tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle))
    trace(*e.table, e.dst_remove_failed, VTLOG_ERROR, label);
  if (!tolv_fed_olvd_uninstall_mac_entry(*e.src_l2, *e.src_l3))
    trace(*e.table, e.src_remove_failed, VTLOG_ERROR, label);
  postmac_installed = 0;
}

// *answer is zeroed first, so a failed LPN query reports 0. A stack link returns false with answer
// 2, after *lpn was already filled. Callers therefore tell a skip from a failure by answer, not by
// the return value.
bool phy_test_lpn(u64 if_id, const io_test_msgs& m, const char* label, u32* lpn, u32* answer) {
  *answer = 0;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, lpn)) {
    trace(*m.table, m.lpn_failed, VTLOG_ERROR, label, static_cast<ull>(if_id), rc);
    return false;
  }
  if (!ifm_is_intf_distr_stack_link(if_id)) return true;
  trace(*m.table, m.skip_stack, VTLOG_DEBUG, label, *lpn);
  *answer = 2;
  return false;
}

// A return of 0 means the query succeeded, and only then does the caller get true with *active
// written.
bool port_active(u64 if_id, const io_test_msgs& m, const char* label, u8* active) {
  if (fed_ifm_get_is_port_active_from_iifid(if_id, active) == 0) return true;
  trace(*m.table, m.active_failed, VTLOG_ERROR, label);
  return false;
}

// A link answer of 0 or kLinkUnknown (2) is accepted. Any other answer, such as 1, is traced with
// the ASIC position and rejected. *link holds the answer in every case, so the caller can still
// inspect it.
bool port_link(u64 if_id, const io_test_msgs& m, const char* label, u32 inst, u32 asic_port, u8* up,
               u32* link) {
  *link = fed_pm_is_link_up(if_id, up);
  if (*link == 0 || *link == kLinkUnknown) return true;
  trace(*m.table, m.link_failed, VTLOG_ERROR, label, inst, asic_port);
  return false;
}

bool mark_phy_port(u64 if_id, u32 lpn, u32 count, u32 timeout, const io_test_msgs& m, const char* label,
                   u32* inst, u32* asic_port) {
  // The mark is set before the lookup and cleared only on failure. On success the mark stays set,
  // and something after the test has to clear it.
  mark(lpn);
  trace(*m.table, m.phy_args, VTLOG_DEBUG, label, static_cast<ull>(if_id), count, timeout);
  if (asic_position(if_id, label, inst, asic_port)) return true;
  clear_mark();
  return false;
}

// On failure this clears the test-in-progress mark, just as a failed mark_phy_port does.
bool phy_port_le(u64 if_id, const io_test_msgs& m, const char* label, void** port_le) {
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, port_le, &l3_le) != 0) {
    trace(*m.table, m.le_failed, VTLOG_ERROR, label);
    clear_mark();
    return false;
  }
  // Both logical-entity pointers are traced through an unsigned cast, so only their low 32 bits
  // appear.
  trace(*m.table, m.port_les, VTLOG_DEBUG, label,
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(*port_le)),
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(l3_le)));
  return true;
}

// The steps run in order: slot, then ASIC position, then LPN. A failure leaves the later fields of
// port at their previous values. Unlike the PHY path, this sets no mark and does not check for
// stack links.
bool mac_test_begin(u64 if_id, u32 count, u32 timeout, mac_test_port* port) {
  port->slot = physical_slot(if_id);
  trace(ports_msgs, MSG_TEST_BEGIN_SLOT, VTLOG_DEBUG, kMacLabel, port->slot);
  trace(ports_msgs, MSG_ARGS, VTLOG_DEBUG, kMacLabel, static_cast<ull>(if_id), count, timeout);
  if (!asic_position(if_id, kMacLabel, &port->inst, &port->asic_port)) return false;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, &port->lpn)) {
    trace(ports_msgs, MSG_LPN_FAILED, VTLOG_ERROR, kMacLabel, static_cast<ull>(if_id), port->inst,
          port->asic_port, rc);
    return false;
  }
  return true;
}

bool prepare_xcon(xcon_flags& f, u64 if_id, xcon_form form, u32 asic, u32 asic_port) {
  // A port without the xcon AC needs nothing, and f stays untouched.
  if (!aal_is_phy_port_xcon_ac_enabled(if_id)) return true;
  if (aal_l2vpn_olvd_cpp_entries_install() != 0) {
    // Every form other than mac, clean_up included, traces with the PHY text.
    trace(ports_msgs, form == xcon_form::mac ? MSG_XCON_FAILED_MAC : MSG_XCON_FAILED_PHY, VTLOG_ERROR,
          static_cast<ull>(if_id), asic, asic_port);
    return false;
  }
  f.entries = 1;
  // The tunnel control is switched on only when encapsulation is not already enabled. A control
  // answer other than 1 counts as failure, and f.entries stays set for teardown_xcon.
  if (aal_port_is_encap_tunnel_enabled(if_id) == 0) {
    if (aal_port_xcon_ac_cpp_control(if_id, 1) != 1) {
      trace(ports_msgs, MSG_TUNNEL_FAILED, VTLOG_ERROR, static_cast<ull>(if_id));
      return false;
    }
    f.control = 1;
  }
  return true;
}

// f.entries is cleared only when the free call returns non-zero. When it returns 0, the flag stays
// set and the failure is traced: with the short text for clean_up, and with the MAC text for mac
// and phy. The free result never changes the return value.
bool teardown_xcon(xcon_flags& f, u64 if_id, xcon_form form, u32 asic, u32 asic_port) {
  if (f.entries) {
    if (aal_l2vpn_free_olvd_cpp_entry() != 0)
      f.entries = 0;
    else if (form == xcon_form::clean_up)
      trace(ports_msgs, MSG_XCON_REMOVE_FAILED, VTLOG_ERROR, static_cast<ull>(if_id));
    else
      trace(ports_msgs, MSG_XCON_REMOVE_FAILED_MAC, VTLOG_ERROR, static_cast<ull>(if_id), asic, asic_port);
  }
  if (f.control) {
    // A control answer of 0 returns false with f.control still set, so a later teardown attempts
    // the control call again.
    if (aal_port_xcon_ac_cpp_control(if_id, 0) == 0) {
      trace(ports_msgs, MSG_TUNNEL_REMOVE_FAILED, VTLOG_ERROR, static_cast<ull>(if_id));
      return false;
    }
    f.control = 0;
  }
  return true;
}

// These are plain objects of function pointers, so tests can overwrite the per-platform loopback
// requests.
loopback_requests wyncote_requests = {tolv_fed_olvd_setup_proptree_loopback,
                                      tolv_fed_olvd_cleanup_proptree_loopback};
loopback_requests mireth_requests = {tolv_fed_olvd_setup_proptree_loopback_mireth,
                                     tolv_fed_olvd_cleanup_proptree_loopback_mireth};
u32 (*wyncote_loop_stats)(u32*, u32*, u32*, u64*, u64*, u64*, u64*, u32) = olvd_proptree_get_loop_stats;

// The slot query's return code is ignored, so an unwritten slot is mapped as virtual slot 0.
u32 physical_slot(u64 if_id) {
  u8 slot = 0;
  fed_ifm_get_slot_from_iifid(if_id, &slot);
  return fed_oir_lib_get_pslot_from_vslot(slot);
}

// Once a table exists, this returns true at once, so the sizes from the first successful
// allocation hold until reset(). Both counts are narrowed to u8; for example, 300 ports per slot
// would size rows of 44. The lambdas capture m by reference and run only inside allocate.
bool tx_history::ensure(const history_msgs& m, const std::function<bool(u32* ports)>& ports) {
  if (allocated()) return true;
  u8 err = 0;
  const u32 slots = ordo_get_uint32_local_chassis("ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC", &err);
  if (err) {
    trace(*m.table, m.slots_failed, VTLOG_ERROR, kTxLabel);
    return false;
  }
  u32 per_slot = 0;
  if (!ports(&per_slot)) return false;
  return allocate(
      static_cast<u8>(slots), static_cast<u8>(per_slot),
      [&] { trace(*m.table, m.calloc_failed, VTLOG_ERROR, kTxLabel); },
      [&](int row) { trace(*m.table, m.calloc_slot_failed, VTLOG_ERROR, kTxLabel, row); });
}

// If the row array itself fails, failed_row is left untouched, so allocate sees -1 and reports a
// table failure. After a row failure, rows_, slots_ and ports_ stay set, so allocated() reports
// true and reset() still frees the rows that were made.
bool tx_history::allocate_table(u8 slots, u8 ports, int* failed_row) {
  rows_ = static_cast<u64**>(__selva_calloc(slots, sizeof(u64*), "tx_bytes", SELVA_SITE));
  if (!rows_) return false;
  slots_ = slots;
  ports_ = ports;
  for (u8 i = 0; i < slots; ++i) {
    rows_[i] = static_cast<u64*>(__selva_calloc(ports, sizeof(u64), "tx_bytes", SELVA_SITE));
    if (!rows_[i]) {
      *failed_row = i;
      return false;
    }
  }
  return true;
}

u64* tx_history::at(u32 slot, u32 lpn) const {
  // Both indexes are 1-based. For example, (1, 1) is rows_[0][0] and (slots_, ports_) is the last
  // cell. A 0 or an index above the size gives null.
  if (!rows_ || slot == 0 || slot > slots_ || lpn == 0 || lpn > ports_) return nullptr;
  u64* row = rows_[slot - 1];
  return row ? &row[lpn - 1] : nullptr;
}

// Rows are freed before the row array that holds them. Zeroing the sizes afterwards makes at()
// reject every index, and lets ensure() allocate again.
void tx_history::reset() {
  if (rows_) {
    for (u8 i = 0; i < slots_; ++i)
      if (rows_[i]) __selva_free(rows_[i], SELVA_SITE);
    __selva_free(rows_, SELVA_SITE);
  }
  rows_ = nullptr;
  slots_ = ports_ = 0;
}

}  // namespace olvd

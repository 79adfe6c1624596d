// New-flow notification: the host walks the three-level bit map of new flows
// (level 2 summary, level 1 per bank, level 0 one bit per flow, and one level
// for each overflow table); each pass clears the bits it took through the
// block's clear engine and hands every new flow to the registered callback.
#include "nfl_internal.h"
#include "ztime.h"

extern "C" {
tev_nfl_new_flow_cb tev_nfl_cb_table[2] = {};
}

namespace {

const bool callbacks_reset_registered =
    tev::register_reset([](void*) { tev_nfl_cb_table[0] = tev_nfl_cb_table[1] = nullptr; });

const tev::at kReg = nfl::entry(0);

enum cb_slot : u32 { kBankSlot = 0, kOverflowSlot = 1, kSlots = 2 };

constexpr tev::record_field kSummaryRows[] = {
    TEV_RECORD_FIELD(tev_nfl_lvl2_summary, egOvfNewEntries1k, fld::NflNewFlowNotifyLvl2_egOvfNewEntries1k),
    TEV_RECORD_FIELD(tev_nfl_lvl2_summary, inOvfNewEntries1k, fld::NflNewFlowNotifyLvl2_inOvfNewEntries1k),
    TEV_RECORD_FIELD(tev_nfl_lvl2_summary, bank3NewEntries1k, fld::NflNewFlowNotifyLvl2_bank3NewEntries1k),
    TEV_RECORD_FIELD(tev_nfl_lvl2_summary, bank2NewEntries1k, fld::NflNewFlowNotifyLvl2_bank2NewEntries1k),
    TEV_RECORD_FIELD(tev_nfl_lvl2_summary, bank1NewEntries1k, fld::NflNewFlowNotifyLvl2_bank1NewEntries1k),
    TEV_RECORD_FIELD(tev_nfl_lvl2_summary, bank0NewEntries1k, fld::NflNewFlowNotifyLvl2_bank0NewEntries1k)};
constexpr tev::record_field kClearRows[] = {
    TEV_RECORD_FIELD(tev_nfl_clear_ctl, lvl0Addr, fld::NflNewFlowClearCtl_lvl0Addr),
    TEV_RECORD_FIELD(tev_nfl_clear_ctl, lvl0Data, fld::NflNewFlowClearCtl_lvl0Data)};

// Clear-engine addresses: a bank's level-0 entry e is bank * 128 + e; entry e
// of an overflow notify table is 0x200 (ingress) or 0x208 (egress) + e.
constexpr u32 kBankClearStride = 128;
constexpr u32 kIngressClearBase = 0x200, kEgressClearBase = 0x208, kOverflowEntryMask = 7;
// The engine finishes an earlier clear within this many waits of kClearWaitUs.
constexpr u32 kClearWaits = 101, kClearWaitUs = 5;

// Sums positions 0 to n - 1 of the geometry: the flat index of bank n's first flow.
u32 bank_base(u32 bank) {
  u32 base = 0;
  for (u32 b = 0; b < bank; ++b) base += g_tev_nfl_const[nfl::kBankFlows + b];
  return base;
}

// Calls fn(i) for each set bit i of m, lowest first.
template <typename Fn>
void each_bit(u32 m, Fn&& fn) {
  for (u32 i = 0; i < nfl::kFlowsPerWord; ++i)
    if (m >> i & 1) fn(i);
}

// Hands one flow to the slot's callback, read afresh for each flow.
void report(cb_slot slot, u32 asic, u32 core, u32 index, u32 flat, u32 ingress) {
  if (tev_nfl_new_flow_cb cb = tev_nfl_cb_table[slot]) cb(asic, core, index, flat, ingress);
}

// Waits for the clear engine to finish any earlier clear, then starts this
// one; it does not wait for this one. An engine still busy after the last
// wait is started anyway.
tev_status clear_step(u32 asic, u32 core, u32 address, u32 bits) {
  tev_nfl_clear_ctl ctl{address, bits};
  if (tev_status st = tev_nfl_rw_nfl_new_flow_clear_ctl_reg(asic, core, 1, &ctl)) return st;
  u32 go = 0;
  if (tev_status st = tev_nfl_new_flow_clear_execute_reg(asic, core, 0, &go)) return st;
  if (go != 0) {
    const tev::poll_result idle = tev::poll(
        kClearWaits, kClearWaitUs,
        [&](bool* done) {
          const tev_status st = tev_nfl_new_flow_clear_execute_reg(asic, core, 0, &go);
          *done = go == 0;
          return st;
        },
        tev::sleep_at::before_try);
    if (idle.status) return idle.status;
  }
  go = 1;
  return tev_nfl_new_flow_clear_execute_reg(asic, core, 1, &go);
}

// One word of a notify table; an entry past the table gives 0x8.
tev_status notify_word(u32 asic, const kel_field_ref& f, u32 entry, u32* bits) {
  return tev::field_read_in_table(asic, f, nfl::entry(entry), bits);
}

}  // namespace

extern "C" {

tev_status tev_nfl_register_cb(u32 slot, tev_nfl_new_flow_cb fn) {
  if (slot >= kSlots) return ERR_ASIC_SW_INVALID_PARAM;
  tev_nfl_cb_table[slot] = fn;
  return ERR_ASIC_SW_OK;
}

tev_status tev_nfl_read_new_flow_notify_lvl2_reg(u32 asic, u32, tev_nfl_lvl2_summary* out) {
  return tev::access_record(asic, reg::NflNewFlowNotifyLvl2, kReg, out, kSummaryRows, 0);
}

// Failures of the level-0 passes it starts are not reported.
tev_status tev_nfl_read_lvl1_bank_reg(u32 asic, u32 core, u32 bank, u32 entry) {
  if (bank >= nfl::kBanks) return ERR_ASIC_SW_INVALID_PARAM;
  u32 m = 0;
  if (tev_status st = notify_word(asic, nfl_gen::nfl_bank[bank].new_entries32, entry, &m)) return st;
  each_bit(m, [&](u32 i) {
    tev_nfl_read_lvl0_bank_reg(asic, core, bank, (entry * nfl::kFlowsPerWord + i) & 0xFFFF);
  });
  return ERR_ASIC_SW_OK;
}

// Clears first, then reports: a failed clear leaves the bits for a later pass
// and reports nothing. Banks based at 0 or at bank 0's end (banks 0 and 1)
// are ingress.
tev_status tev_nfl_read_lvl0_bank_reg(u32 asic, u32 core, u32 bank, u32 entry) {
  if (bank >= nfl::kBanks) return ERR_ASIC_SW_INVALID_PARAM;
  u32 m = 0;
  if (tev_status st = notify_word(asic, nfl_gen::nfl_bank[bank].new_entries, entry, &m)) return st;
  const u32 base = bank_base(bank);
  if (tev_status st = clear_step(asic, core, bank * kBankClearStride + entry, m)) return st;
  const u32 ingress = base == 0 || base == g_tev_nfl_const[nfl::kBankFlows];
  each_bit(m, [&](u32 i) {
    const u32 flat = base + entry * nfl::kFlowsPerWord + i;
    report(kBankSlot, asic, core, flat, flat, ingress);
  });
  return ERR_ASIC_SW_OK;
}

// Reports first, then clears the ingress bits and the egress bits; the status
// of the last clear.
tev_status tev_nfl_read_otcam_reg(u32 asic, u32 core, u32 entry) {
  u32 mi = 0, me = 0;
  const tev_status st = notify_word(asic, fld::NflNewFlowNotifyIngressTable_newEntries, entry, &mi) |
                        notify_word(asic, fld::NflNewFlowNotifyEgressTable_newEntries, entry, &me);
  if (st != ERR_ASIC_SW_OK) return st;
  const u32 ingress_base = bank_base(nfl::kBanks);
  const u32 depth = g_tev_nfl_const[nfl::kIngressDepth];
  const u32 first = entry * nfl::kFlowsPerWord;
  each_bit(mi, [&](u32 i) { report(kOverflowSlot, asic, core, first + i, ingress_base + first + i, 1); });
  each_bit(me, [&](u32 i) {
    report(kOverflowSlot, asic, core, first + i, ingress_base + depth + first + i, depth == 0);
  });
  if (tev_status s = clear_step(asic, core, kIngressClearBase + (entry & kOverflowEntryMask), mi)) return s;
  return clear_step(asic, core, kEgressClearBase + (entry & kOverflowEntryMask), me);
}

// Whether a bank flow's level-0 bit is clear; a flat index past the banks is
// clear without a read.
tev_status tev_nfl_new_flow_notify_cleard(u32 asic, u32, u8* cleared, u32 flat) {
  if (!cleared) return ERR_ASIC_SW_NULL_PARAM;
  u32 bank = 0;
  while (bank < nfl::kBanks && flat >= bank_base(bank + 1)) ++bank;
  if (bank == nfl::kBanks) {
    *cleared = 1;
    return ERR_ASIC_SW_OK;
  }
  const u32 local = flat - bank_base(bank);
  u32 m = 0;
  if (tev_status st = notify_word(asic, nfl_gen::nfl_bank[bank].new_entries, local / nfl::kFlowsPerWord, &m))
    return st;
  *cleared = (m >> (local % nfl::kFlowsPerWord) & 1) ? 0 : 1;
  return ERR_ASIC_SW_OK;
}

tev_status tev_nfl_rw_nfl_new_flow_clear_ctl_reg(u32 asic, u32, u32 write, tev_nfl_clear_ctl* record) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  return write ? tev::write_fields(asic, kReg, record, kClearRows, tev::on_fail::or_all)
               : tev::read_fields(asic, kReg, record, kClearRows, tev::on_fail::or_all);
}

tev_status tev_nfl_new_flow_clear_execute_reg(u32 asic, u32, u32 write, u32* go) {
  return tev::access(asic, fld::NflNewFlowClearExecute_go, kReg, go, write);
}

}  // extern "C"

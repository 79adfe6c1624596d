// Miscellaneous and block exception events: GPIO pins and software
// interrupts of the miscellaneous group, and the stack-interface, NIF,
// packet-buffer and MACsec exceptions; their cause getters (each acknowledging
// what it reports), clears and parse functions.
#include <algorithm>
#include <iterator>

#include "tev_intr.h"

namespace {

using namespace tev::intr;

// The software-interrupt request registers, by software-interrupt number.
struct sw_request {
  // Register holding both fields; it is read whole and written back whole, so the request's other
  // fields keep their values.
  u16 reg;
  kel_field_ref sent;
  kel_field_ref req;
};
// Indexed by software-interrupt number, and that index is also the value appended to the caller's
// list, so the three requests report as 0, 1 and 2.
const sw_request kSwRequests[] = {
    {reg::TrePxc0MSIfromSwIntAReqVecReg, fld::TrePxc0MSIfromSwIntAReqVecReg_swintsent,
     fld::TrePxc0MSIfromSwIntAReqVecReg_swintreq},
    {reg::TrePxc0MSIfromSwIntBReqVecReg, fld::TrePxc0MSIfromSwIntBReqVecReg_swintsent,
     fld::TrePxc0MSIfromSwIntBReqVecReg_swintreq},
    {reg::TrePxc0MSIfromSwIntCReqVecReg, fld::TrePxc0MSIfromSwIntCReqVecReg_swintsent,
     fld::TrePxc0MSIfromSwIntCReqVecReg_swintreq},
};

// A software interrupt that was sent is listed and its request taken back.
tev_status take_sw_request(u32 asic, u16 number, tev_port_list* list) {
  // The caller must keep number below the table's size; tev_get_swintr_complete_status loops over
  // exactly that range.
  const sw_request& r = kSwRequests[number];
  tev::entry_image img(r.reg);
  if (tev_status st = tev::reg_read(asic, r.reg, {}, img.w)) return st;
  u16 sent = 0;
  if (tev_status st = tev::field_get(asic, r.sent, img.w, &sent)) return st;
  // An unsent request is neither listed nor written.
  if (!sent) return ERR_ASIC_SW_OK;
  append(list, number);
  const tev::field_value cleared[] = {{r.sent, u16{0}}, {r.req, u16{0}}};
  // Both statuses are ORed so the register write is attempted even when setting the fields in the
  // image fails.
  return tev::fields_set(asic, cleared, img.w) | tev::reg_write(asic, r.reg, {}, img.w);
}

// NIF causes in the order they are served, with their summary bit.
struct nif_cause {
  // Bit of NifExceptionInterruptA that flags this cause; tev_get_nif_intr_summary stores it at the
  // cause's table index.
  u32 summary_bit;
  u32 event_class;
  tev_status (*getter)(u32 asic, u32 core, tev_port_list* list);
};
// Serving order is table order, not bit order: the OAM defect (bit 11) is served before the egress
// FCS cause (bit 8).
const nif_cause kNifCauses[] = {
    {3, TEV_EVENT_NIF_AUTONEG, tev_get_nif_auto_neg_complete_intr},
    {4, TEV_EVENT_NIF_LINK_STATE, tev_get_nif_link_state_change_intr},
    {11, TEV_EVENT_NIF_OAM_DEFECT, tev_get_nif_oam_conn_defect_intr},
    {8, TEV_EVENT_NIF_EGR_FCS, tev_get_nif_egr_frame_fcs_intr},
};

// The ports with a cause both pending and enabled; nothing is acknowledged.
tev_status nif_ports(u32 asic, u16 cause_reg, u16 enable_reg, tev_port_list* list) {
  // A null list is rejected before its count is touched.
  if (!list) return ERR_ASIC_SW_NULL_PARAM;
  list->count = 0;
  u32 cause = 0, enable = 0;
  if (tev_status st = tev::first_word_read(asic, cause_reg, {}, &cause)) return st;
  if (tev_status st = tev::first_word_read(asic, enable_reg, {}, &enable)) return st;
  // Bit b of cause & enable lists port b; cause 0b1010 with enable 0b0110 lists only port 1.
  append_bits(list, cause & enable);
  return ERR_ASIC_SW_OK;
}

// The MACsec summary fields cleared after a threshold report, in order.
const kel_field_ref kMacsecSummaries[] = {
    fld::MscExceptionInterruptA0_mscPnThreshMet, fld::MscExceptionInterruptB0_mscPnThreshMet,
    fld::MscExceptionInterruptA_interrupt0, fld::MscExceptionInterruptB_interrupt0};

// The first MACsec instance whose threshold summary is set.
tev_status macsec_instance_met(u32 asic, u32 core, u32* instance, bool* found) {
  u8 first = 0, last = 0;
  tev_macsec_get_min_max_msc_tla_inst_id(&first, &last, 0);
  *found = false;
  // The range is inclusive; if first exceeds last no instance is checked and *found stays false.
  for (u32 i = first; i <= last; ++i) {
    u32 met = 0;
    // A failing query ends the search with its status and *found left false.
    if (tev_status st = tev_get_msc_interrupt_status(asic, core, &met, i)) return st;
    if (met) {
      *instance = i;
      *found = true;
      // The lowest-numbered instance wins; any later one is left for a later interrupt.
      break;
    }
  }
  // Success even when no instance is found, so the caller must test *found.
  return ERR_ASIC_SW_OK;
}

// Returned by macsec_parse_events, in place of a status, when the SA bookkeeping queries fail or
// yield no SA entry per port.
constexpr u32 kMacsecBookkeepingFailed = 0xFFFFFFFF;

}  // namespace

extern "C" {

tev_status tev_verify_gpio_summary_intr(u32 asic, u8* pending) {
  if (!pending) return ERR_ASIC_SW_NULL_PARAM;
  bool on_cpu = false;
  // A failing mode query returns before *pending is written.
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  *pending = 0;
  tev_status st = ERR_ASIC_SW_OK;
  if (on_cpu) {
    tev::image_of<reg::BspConsolidatedIntGpio> img;
    st = tev::reg_read(asic, reg::BspConsolidatedIntGpio, {}, img.w);
    // A failed read leaves *pending at 0; any non-zero word of the four means a pin is pending.
    if (st == ERR_ASIC_SW_OK) *pending = std::any_of(img.w, img.w + kGpioWords, [](u32 w) { return w != 0; });
  } else {
    u16 sum = 0;
    st = tev::field_read(asic, fld::TrePxc0MiscIoIntStatusReg_gpioSumInt, {}, &sum);
    *pending = sum != 0;
  }
  // The GPIO interrupt stays off until its pins are served.
  if (*pending) st |= tev_enable_gpio_intr(asic, 0);
  return st;
}

// Lists pins both raised and enabled, then writes exactly those bits back to the cause register;
// on the host path it also writes 1 to the GPIO summary field.
tev_status tev_get_gpio_complete_status(u32 asic, tev_port_list* list) {
  if (!list) return ERR_ASIC_SW_NULL_PARAM;
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  list->count = 0;
  tev::image_of<reg::BspConsolidatedIntGpio> cause;
  gpio_image enabled = {};
  const tev_status read =
      tev::reg_read(asic, reg::BspConsolidatedIntGpio, {}, cause.w) | tev_intr_get_mask_gpio(asic, enabled);
  // Stays all zero when either read fails, so the write-back then carries no bits.
  gpio_image listed = {};
  if (read == ERR_ASIC_SW_OK) {
    // Word 0 holds the highest pins: the list runs from pin 96 down to pin 0
    // by word, each word lowest bit first.
    for (u32 w = 0; w < kGpioWords; ++w) {
      // Pin 40 sits in word 2 at bit 8; that word's base is 32 * (4 - 1 - 2) = 32, so 32 + 8 lists
      // 40.
      listed[w] = cause.w[w] & enabled[w];
      append_bits(list, listed[w], 32 * (kGpioWords - 1 - w));
    }
  }
  // The write-back runs even after a failed read, so a read failure still shows in the result.
  tev_status st = read | tev::reg_write(asic, reg::BspConsolidatedIntGpio, {}, listed);
  if (!on_cpu) st |= tev::field_write(asic, fld::TrePxc0MiscIoIntStatusReg_gpioSumInt, {}, u8{1});
  return st;
}

tev_status tev_get_swintr_complete_status(u32 asic, tev_port_list* list) {
  if (!list) return ERR_ASIC_SW_NULL_PARAM;
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  list->count = 0;
  // In on-CPU mode the list is returned empty and no request register is touched.
  if (on_cpu) return ERR_ASIC_SW_OK;
  tev_status st = ERR_ASIC_SW_OK;
  // All three requests are tried even if one fails; their statuses are ORed.
  for (u16 n = 0; n < std::size(kSwRequests); ++n) st |= take_sw_request(asic, n, list);
  return st;
}

tev_status tev_clear_intr_misc_grp(u32 asic) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  if (on_cpu) return ERR_ASIC_SW_OK;
  tev_status st = tev::field_write(asic, fld::TrePxc0MiscIoVecGrpDisReg_intsent, {}, u16{0});
  if (workaround()) st |= tev_intr_done_ack(asic);
  return st;
}

// The GPIO check comes first and disables the GPIO interrupt when its summary is set.
u32 misc_parse_events(u32 asic, void*) {
  u8 pending = 0;
  tev_status s = tev_verify_gpio_summary_intr(asic, &pending);
  tev_port_list list{};
  if (pending) {
    tev_status r = tev_get_gpio_complete_status(asic, &list);
    if (r == ERR_ASIC_SW_OK) {
      // After a reported pin the GPIO interrupt stays off until the host
      // turns it on again.
      if (list.count)
        notify(TEV_EVENT_GPIO, asic, 0, &list);
      else
        r = tev_enable_gpio_intr(asic, 1) | tev_clear_intr_misc_grp(asic);
    }
    s |= r;
  }
  // The same list is reused; the getter resets its count, so GPIO pins already handed to the
  // callback are not carried into the software-interrupt report.
  const tev_status r = tev_get_swintr_complete_status(asic, &list);
  if (r == ERR_ASIC_SW_OK && list.count) notify(TEV_EVENT_SW_INTR, asic, 0, &list);
  s |= r;
  // When the application has taken over clearing, the group's sent flag is left for it.
  if (!asic_get_clear_misc_intr_by_app()) s |= tev_clear_intr_misc_grp(asic);
  return s;
}

// The core argument is not used; only the default location is read and acknowledged.
tev_status tev_get_sif_blt_done_status(u32 asic, u32, u8* done) {
  if (!done) return ERR_ASIC_SW_NULL_PARAM;
  *done = 0;
  u8 ballot = 0;
  tev_status st = tev::field_read(asic, fld::SifExceptionInterruptA8_sifBallotDone, {}, &ballot);
  // A failed read or an unset ballot returns without writing, with *done still 0.
  if (st != ERR_ASIC_SW_OK || !ballot) return st;
  *done = 1;
  // The cause and then its summary bit 8 are written with 1.
  st |= tev::field_write(asic, fld::SifExceptionInterruptA8_sifBallotDone, {}, u8{1});
  return st | tev::field_write(asic, fld::SifExceptionInterruptA_interrupt8, {}, u8{1});
}

tev_status tev_get_sif_rac_link_status(u32 asic, u32, tev_port_list* list) {
  if (!list) return ERR_ASIC_SW_NULL_PARAM;
  list->count = 0;
  u16 summary = 0;
  tev_status st = tev::field_read(asic, fld::SifExceptionInterruptA_interrupt4, {}, &summary);
  // With the summary clear nothing more is read and nothing acknowledged.
  if (st != ERR_ASIC_SW_OK || !summary) return st;
  tev::image_of<reg::SifExceptionInterruptA4> img;
  if (tev_status r = tev::reg_read(asic, reg::SifExceptionInterruptA4, {}, img.w)) return r;
  const kel_field_ref racs[] = {fld::SifExceptionInterruptA4_sifRac0LinkOkChange,
                                fld::SifExceptionInterruptA4_sifRac1LinkOkChange};
  tev::field_value acks[std::size(racs)];
  size_t n = 0;
  // The RAC number, 0 or 1, is what is appended to the list.
  for (u16 rac = 0; rac < std::size(racs); ++rac) {
    u8 changed = 0;
    st |= tev::field_get(asic, racs[rac], img.w, &changed);
    if (!changed) continue;
    append(list, rac);
    acks[n++] = {racs[rac], u8{1}};
  }
  // Exactly the changes reported are written back, then the summary bit.
  st |= tev::write_from_zero(asic, reg::SifExceptionInterruptA4, {}, acks, n, tev::on_fail::or_all);
  const tev::field_value summary_ack[] = {{fld::SifExceptionInterruptA_interrupt4, u8{1}}};
  return st | tev::write_from_zero(asic, reg::SifExceptionInterruptA, {}, summary_ack, tev::on_fail::or_all);
}

// Writes all ones to the ballot-done register of each core the access layer reports; zero cores
// writes nothing and returns success.
tev_status tev_clear_sif_interrupt(u32 asic) {
  u8 cores = 0;
  if (tev_status st = asic_get_num_cores(asic, &cores)) return st;
  tev::image_of<reg::SifExceptionInterruptA8> ones;
  std::fill(std::begin(ones.w), std::end(ones.w), ~u32{0});
  tev_status st = ERR_ASIC_SW_OK;
  for (u8 core = 0; core < cores; ++core)
    st |= tev::reg_write(asic, reg::SifExceptionInterruptA8, {.core = core}, ones.w);
  return st;
}

u32 sif_parse_events(u32 asic, void* level) {
  if (!level) return ERR_ASIC_SW_NULL_PARAM;
  // level must point at a u8 core number.
  const u8 core = *static_cast<const u8*>(level);
  u8 done = 0;
  // A failing ballot check returns before the link check runs.
  if (tev_status r = tev_get_sif_blt_done_status(asic, core, &done)) return r;
  if (done) notify(TEV_EVENT_SIF_BLT_DONE, asic, core, nullptr);
  tev_port_list list{};
  if (tev_status r = tev_get_sif_rac_link_status(asic, core, &list)) return r;
  if (list.count) notify(TEV_EVENT_SIF_RAC_LINK, asic, core, &list);
  return ERR_ASIC_SW_OK;
}

// summary must hold at least as many entries as kNifCauses, four; they are zeroed first so a
// failed read leaves them clear.
tev_status tev_get_nif_intr_summary(u32 asic, u32, u8 summary[4]) {
  if (!summary) return ERR_ASIC_SW_NULL_PARAM;
  std::fill(summary, summary + std::size(kNifCauses), u8{0});
  u32 word = 0;
  if (tev_status st = tev::first_word_read(asic, reg::NifExceptionInterruptA, {}, &word)) return st;
  // A word with bits 3 and 11 set gives {1, 0, 1, 0}.
  for (size_t i = 0; i < std::size(kNifCauses); ++i) summary[i] = (word >> kNifCauses[i].summary_bit) & 1;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_nif_auto_neg_complete_intr(u32 asic, u32, tev_port_list* list) {
  return nif_ports(asic, reg::NifExceptionInterruptA3, reg::NifExceptionIntEnableB3, list);
}
tev_status tev_get_nif_link_state_change_intr(u32 asic, u32, tev_port_list* list) {
  return nif_ports(asic, reg::NifExceptionInterruptA4, reg::NifExceptionIntEnableB4, list);
}
tev_status tev_get_nif_oam_conn_defect_intr(u32 asic, u32, tev_port_list* list) {
  return nif_ports(asic, reg::NifExceptionInterruptA11, reg::NifExceptionIntEnableB11, list);
}
tev_status tev_get_nif_egr_frame_fcs_intr(u32 asic, u32, tev_port_list* list) {
  return nif_ports(asic, reg::NifExceptionInterruptA8, reg::NifExceptionIntEnableB8, list);
}

// One cause per interrupt: the others wait for the next one.
u32 nif_parse_events(u32 asic, void*) {
  u8 summary[std::size(kNifCauses)] = {};
  // Core 0 is always used; the void argument is ignored.
  if (tev_status st = tev_get_nif_intr_summary(asic, 0, summary)) return st;
  for (size_t i = 0; i < std::size(kNifCauses); ++i) {
    if (!summary[i]) continue;
    tev_port_list list{};
    // Only the first pending cause is served, and the routine returns after it even when its port
    // list is empty.
    if (tev_status st = kNifCauses[i].getter(asic, 0, &list)) return st;
    if (list.count) notify(kNifCauses[i].event_class, asic, 0, &list);
    return ERR_ASIC_SW_OK;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_pbc_head_invalid(u32 asic, u32, u32* enq, u32* deq) {
  // Both outputs are required and are zeroed first.
  if (!enq || !deq) return ERR_ASIC_SW_NULL_PARAM;
  *enq = *deq = 0;
  u8 summary = 0;
  tev_status st = tev::field_read(asic, fld::PbcExceptionInterruptA_interrupt0, {}, &summary);
  // No summary means no register read and no write.
  if (st != ERR_ASIC_SW_OK || !summary) return st;
  tev::image_of<reg::PbcExceptionInterruptA0> img;
  st = tev::reg_read(asic, reg::PbcExceptionInterruptA0, {}, img.w);
  if (st == ERR_ASIC_SW_OK) {
    u8 d = 0, e = 0;
    st |= tev::field_get(asic, fld::PbcExceptionInterruptA0_pbcDeqHeadInvalid, img.w, &d);
    st |= tev::field_get(asic, fld::PbcExceptionInterruptA0_pbcEnqHeadInvalid, img.w, &e);
    *deq = d != 0;
    *enq = e != 0;
  }
  // The causes themselves are left for the host's clears.
  const tev::field_value summary_ack[] = {{fld::PbcExceptionInterruptA_interrupt0, u8{1}}};
  // The summary bit is acknowledged even when the cause register read failed.
  return st | tev::write_from_zero(asic, reg::PbcExceptionInterruptA, {}, summary_ack, tev::on_fail::or_all);
}

tev_status tev_clear_pbc_enq_head_invalid_interrupt(u32 asic) {
  return tev::field_write(asic, fld::PbcExceptionInterruptA0_pbcEnqHeadInvalid, {}, u8{1});
}

tev_status tev_clear_pbc_deq_head_invalid_interrupt(u32 asic) {
  return tev::field_write(asic, fld::PbcExceptionInterruptA0_pbcDeqHeadInvalid, {}, u8{1});
}

// The callback gets no data; it must call tev_get_pbc_head_invalid's clears itself to learn and
// clear the causes.
u32 pbc_parse_events(u32 asic, void* level) {
  if (!level) return ERR_ASIC_SW_NULL_PARAM;
  const u8 core = *static_cast<const u8*>(level);
  u32 enq = 0, deq = 0;
  const tev_status r = tev_get_pbc_head_invalid(asic, core, &enq, &deq);
  if (r != ERR_ASIC_SW_OK) return r;
  if (enq || deq) notify(TEV_EVENT_PBC_HEAD_INVALID, asic, core, nullptr);
  return r;
}

tev_status tev_clear_macsec_summary_intr(u32 asic, u32, u32 instance) {
  // The engine register block is chosen from the instance number.
  const tev::at engine{.tla = tev::tla_of(instance)};
  for (const kel_field_ref& f : kMacsecSummaries) {
    tev::entry_image img(f.reg);
    if (tev_status st = tev::reg_read(asic, f.reg, engine, img.w)) return st;
    u16 v = 0;
    if (tev_status st = tev::field_get(asic, f, img.w, &v)) return st;
    // Only a field reading exactly 1 is written back with 1; the first failing read, get or write
    // stops the remaining fields.
    if (v != 1) continue;
    if (tev_status st = tev::field_write(asic, f, engine, u16{1})) return st;
  }
  return ERR_ASIC_SW_OK;
}

u32 macsec_parse_events(u32 asic, void* level) {
  if (!level) return ERR_ASIC_SW_NULL_PARAM;
  const u8 core = *static_cast<const u8*>(level);
  u32 instance = 0;
  bool found = false;
  if (tev_status st = macsec_instance_met(asic, core, &instance, &found)) return st;
  if (!found) return ERR_ASIC_SW_OK;

  u32 met = 0;
  u16 sas[32] = {};
  u8 count = 0;
  // Failures of these two calls are only looked at later; when nothing met or no callback is
  // stored they are dropped and success is returned.
  tev_status st = tev_get_msc_pn_threshold(asic, core, &met, sas, &count, instance);
  st |= tev_clear_macsec_summary_intr(asic, core, instance);
  if (!met || !asic_get_event_handler(TEV_EVENT_MACSEC_PN_THR)) return ERR_ASIC_SW_OK;

  u32 entries = 0, ports = 0;
  st |= tev_get_macsec_max_entries(asic, &entries);
  st |= tev_get_macsec_max_ports(&ports);
  // Any failure of the threshold, clear or size queries becomes kMacsecBookkeepingFailed.
  if (st != ERR_ASIC_SW_OK) return kMacsecBookkeepingFailed;
  if (count == 0) return ERR_ASIC_SW_OK;
  // Without at least one SA entry per port no SA can be placed on a port.
  const u32 per_port = ports ? entries / ports : 0;
  if (per_port == 0) return kMacsecBookkeepingFailed;
  // At most 32 SAs are reported, whatever count says.
  for (u8 i = 0; i < count && i < std::size(sas); ++i) {
    tev_macsec_event event{};
    event.count = 1;
    // With 64 entries over 8 ports, per_port is 8, so SA index 19 maps to port 19 / 8 = 2.
    event.port = static_cast<u16>(sas[i] / per_port);
    // A non-zero callback result stops the remaining SAs and is returned.
    if (u32 r = notify(TEV_EVENT_MACSEC_PN_THR, asic, core, &event)) return r;
  }
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

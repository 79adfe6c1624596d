// Interrupt source masks: the per-queue masks of the CPU, offload and
// out-of-band descriptor queues, the consolidated GPIO mask built from the
// pins' interrupt enables, and the exception enables and level-0 summary
// masks of the stack interface, packet buffer and MACsec blocks.
#include <algorithm>
#include <iterator>

#include "tev_intr.h"

namespace {

using namespace tev::intr;

// The learning bank of core 0, whose offload queue the interrupt reports.
constexpr u32 kLearningBankType = 7;

// A queue's enables copied into its interrupt mask at the interface's entry
// (and the workaround's where it applies).
tev_status copy_enables(u32 asic, u16 enable_reg, u16 mask_reg, u32 entry, bool with_workaround) {
  u32 enabled = 0;
  // A failed read returns at once, so no mask entry is ever written with a value that was not
  // read.
  if (tev_status st = tev::first_word_read(asic, enable_reg, {}, &enabled)) return st;
  tev_status st = tev::first_word_write(asic, mask_reg, {.entry = entry}, enabled);
  // The workaround entry gets the same word. Its write is tried even when the first write failed,
  // and both statuses are ORed so either failure shows in the result.
  if (with_workaround) st |= tev::first_word_write(asic, mask_reg, {.entry = kQueueMaskWorkaround}, enabled);
  return st;
}

tev_status unmask_queues(u32 asic, u16 enable_reg, u16 mask_reg) {
  bool on_cpu = false;
  // A failed mode query returns before any register is touched. Otherwise the mode picks the mask
  // entry and the workaround decides on the second write.
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  return copy_enables(asic, enable_reg, mask_reg, queue_mask_entry(on_cpu), workaround());
}

// The bit of core 0's learning queue; none when its index lies past a word.
u32 learning_queue_bit(u32 asic) {
  // Starts at 32 and the lookup's status is ignored, so a lookup that leaves the index untouched
  // yields no bit. For example, index 5 gives 0x20, and index 32 or more gives 0.
  u32 index = 32;
  tev_offload_get_visit_table_entry(asic, 0, kLearningBankType, &index);
  return index < 32 ? u32{1} << index : 0;
}

tev_status offload_enables(u32 asic, u32* mask) {
  u32 enabled = 0;
  const tev_status st = tev::first_word_read(asic, reg::CdeOffloadTxA2PDescQueueEnable, {}, &enabled);
  // *mask is written only when the read succeeded, and it keeps only the learning queue's bit of
  // the enable word. For example, enables 0x30 with learning index 4 give 0x10, and with index 6
  // they give 0.
  if (st == ERR_ASIC_SW_OK) *mask = enabled & learning_queue_bit(asic);
  return st;
}

// A pin counts as interrupt-enabled when any of its three edge or level
// enables is set.
const kel_field_ref kPinInterruptEnables[] = {fld::BspGpioReg_interruptFallEdgeEn,
                                              fld::BspGpioReg_interruptLevelEn,
                                              fld::BspGpioReg_interruptRiseEdgeEn};

tev_status add_if_enabled(u32 asic, u32 pin, gpio_image& img) {
  tev_status st = ERR_ASIC_SW_OK;
  bool enabled = false;
  for (const kel_field_ref& f : kPinInterruptEnables) {
    u32 v = 0;
    // Statuses are ORed, so one failed read is reported but the other enables are still read. A
    // failed read leaves v at 0, so it does not count as enabled.
    st |= tev::field_read(asic, f, {.entry = pin}, &v);
    enabled |= v != 0;
  }
  // Only this pin's bit is set and the other bits of the image stay as they were, so calls over
  // several pins build up one image.
  if (enabled) img[gpio_word(pin)] |= gpio_bit(pin);
  return st;
}

// The pins first to last (within the image) whose interrupts are enabled; a
// GIC filter, where given, keeps only the pins it lets through.
tev_status collect_pins(u32 asic, u32 first, u32 last, const u32* gic, gpio_image& img) {
  tev_status st = ERR_ASIC_SW_OK;
  // Stops at last or at kGpioPins, whichever comes first, so a last past the image never indexes
  // beyond it. A first greater than last visits no pins.
  for (u32 pin = first; pin <= last && pin < kGpioPins; ++pin) {
    // The filter holds 32 pins per word: pin 37 is checked at bit 5 of gic[1]. Pins it blocks stay
    // clear in the image.
    if (gic && !(gic[pin / 32] & (u32{1} << (pin % 32)))) continue;
    st |= add_if_enabled(asic, pin, img);
  }
  return st;
}

tev_status write_gpio_mask(u32 asic, u32 entry, const gpio_image& img) {
  // The whole image goes to the chosen entry, so every pin left clear in it is masked there.
  return tev::reg_write(asic, reg::BspConsolidatedIntGpioMaskReg, {.entry = entry}, img);
}

// The summary-mask register of the active PCIe interface.
constexpr kel_field_ref kGpioSummaryMask[] = {fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask,
                                              fld::TrePxc1MiscIoIntStatusMaskReg_gpioSumIntMask};

// Turns the GPIO summary interrupt on or off at the active interface, then
// the consolidated mask through the given enabler (or its disable).
template <typename Enable>
tev_status switch_gpio_intr(u32 asic, u8 enable, Enable&& enable_mask) {
  u8 interface = 0;
  bool on_cpu = false;
  const tev_status pcie = tev_get_active_pcie_interface(asic, &interface);
  const tev_status mode = on_asic_cpu(asic, &on_cpu);
  // Both queries run before either is checked, and their statuses are ORed, so nothing is written
  // unless both succeeded.
  if (pcie != ERR_ASIC_SW_OK || mode != ERR_ASIC_SW_OK) return pcie | mode;
  tev_status st = ERR_ASIC_SW_OK;
  // On the embedded CPU the summary field is left alone, and only the consolidated mask below
  // changes.
  if (!on_cpu) {
    // Interface 0 or 1 picks its register. Any other value reports an invalid parameter, but the
    // consolidated mask step below still runs.
    st = interface < std::size(kGpioSummaryMask)
             ? tev::field_write(asic, kGpioSummaryMask[interface], {}, enable)
             : ERR_ASIC_SW_INVALID_PARAM;
  }
  // This step runs whatever the summary write returned. Enabling calls the caller's enabler, and
  // disabling writes an all-clear image to the mode's entry.
  return st | (enable ? enable_mask() : tev_intr_disable_mask_gpio(asic));
}

// Level-0 summary masks: the workaround copies the group A image to group D.
tev_status unmask_summary(u32 asic, u16 group_a, u16 group_d, const tev::field_value& source) {
  // Sized to the wider of the two registers, so an image taken from group A can be written whole
  // to group D.
  tev::entry_image img(tev::word_count{std::max(tev::entry_words(group_a), tev::entry_words(group_d))});
  tev_status st = img.status();
  if (st != ERR_ASIC_SW_OK) return st;
  // Read-modify-write of the one field in group A. Group D is written from img.w only if this
  // succeeded and the workaround applies.
  st = tev::modify(asic, group_a, {}, &source, 1, tev::on_fail::or_all, img.w);
  if (st == ERR_ASIC_SW_OK && workaround()) st |= tev::reg_write(asic, group_d, {}, img.w);
  return st;
}

// Every group's message disable bit, set under the workaround.
constexpr kel_field_ref kMessageDisables[] = {
    fld::TrePxc0CdeIntAVecGrpDisReg_intgrpdismsi,    fld::TrePxc0SpqCpuIntAVecGrpDisReg_intgrpdismsi,
    fld::TrePxc0SpqCpuIntDVecGrpDisReg_intgrpdismsi, fld::TrePxc1CdeIntDVecGrpDisReg_intgrpdismsi,
    fld::TrePxc1SpqCpuIntAVecGrpDisReg_intgrpdismsi, fld::TrePxc1SpqCpuIntDVecGrpDisReg_intgrpdismsi,
    fld::TrePxc1SpqOobIntDVecGrpDisReg_intgrpdismsi, fld::TrePxc0SpqOobIntAVecGrpDisReg_intgrpdismsi,
    fld::TrePxc0Lvl0HalvoVecGrpDisReg_intgrpdismsi,  fld::TrePxc0Lvl1HalvoVecGrpDisReg_intgrpdismsi,
    fld::TrePxc0MiscIoVecGrpDisReg_intgrpdismsi,
};

}  // namespace

extern "C" {

tev_status tev_intr_get_mask_packet_tx(u32 asic, u32* mask) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  // The reported mask is the queue enable word itself, not the interrupt mask register.
  return tev::first_word_read(asic, reg::SpqCpuA2PDescQueueEnable, {}, mask);
}

tev_status tev_intr_get_mask_oob_tx(u32 asic, u32* mask) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  return tev::first_word_read(asic, reg::SpqOobA2PDescQueueEnable, {}, mask);
}

tev_status tev_intr_get_mask_offload(u32 asic, u32* mask) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  // Only the learning queue's bit can be set in the result (see offload_enables).
  return offload_enables(asic, mask);
}

tev_status tev_intr_get_mask_gpio(u32 asic, u32 mask[4]) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  u32 count = 0;
  if (tev_status st = tev_get_num_inst_gpio(asic, &count)) return st;
  gpio_image img = {};
  // Guarding count avoids count - 1 wrapping when there are no pins; in that case the result is
  // all zeros. The image is copied out even after a failed pin read, holding the pins gathered so
  // far.
  const tev_status st = count ? collect_pins(asic, 0, count - 1, nullptr, img) : ERR_ASIC_SW_OK;
  std::copy(std::begin(img), std::end(img), mask);
  return st;
}

tev_status tev_intr_enable_mask_packet_tx(u32 asic, u32) {
  // The second argument is ignored. Enables are copied to the mode's mask entry, plus the
  // workaround entry where it applies.
  return unmask_queues(asic, reg::SpqCpuA2PDescQueueEnable, reg::SpqCpuA2PDescQueueIntMask);
}

tev_status tev_intr_enable_mask_packet_rx(u32 asic, u32) {
  return unmask_queues(asic, reg::SpqCpuP2ADescQueueEnable, reg::SpqCpuP2ADescQueueIntMask);
}

tev_status tev_intr_enable_mask_offload(u32 asic) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  u32 mask = 0;
  // Either the mode or the enables failing returns before any mask write.
  if (tev_status st = offload_enables(asic, &mask)) return st;
  tev_status st = tev::first_word_write(asic, reg::CdeOffloadTxA2PDescQueueIntMask,
                                        {.entry = queue_mask_entry(on_cpu)}, mask);
  if (workaround())
    st |= tev::first_word_write(asic, reg::CdeOffloadTxA2PDescQueueIntMask, {.entry = kQueueMaskWorkaround},
                                mask);
  return st;
}

tev_status tev_intr_enable_mask_oob_tx(u32 asic) {
  // The host entry is always used and the workaround entry is never written, whatever the mode.
  return copy_enables(asic, reg::SpqOobA2PDescQueueEnable, reg::SpqOobA2PDescQueueIntMask, kQueueMaskHost,
                      false);
}

tev_status tev_intr_enable_mask_gpio(u32 asic) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  // The embedded CPU serves only the pins its interrupt controller passes on.
  gpio_image gic = {};
  if (on_cpu) {
    // Outside CPU mode the filter is never read and stays all clear but unused.
    if (tev_status st = tev_get_gic_gpio_mask(asic, gic)) return st;
  }
  u32 count = 0;
  if (tev_status st = tev_get_num_inst_gpio(asic, &count)) return st;
  gpio_image img = {};
  tev_status st = count ? collect_pins(asic, 0, count - 1, on_cpu ? gic : nullptr, img) : ERR_ASIC_SW_OK;
  // Written even if some pin reads failed, with the pins gathered so far.
  st |= write_gpio_mask(asic, gpio_mask_entry(on_cpu), img);
  // The workaround copy is made only outside CPU mode.
  if (!on_cpu && workaround()) st |= write_gpio_mask(asic, kGpioMaskWorkaround, img);
  return st;
}

tev_status tev_intr_enable_mask_gpio_range(u32 asic, u32 last, u32 first) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  u32 count = 0;
  if (tev_status st = tev_get_num_inst_gpio(asic, &count)) return st;
  // Both bounds are checked against the pin count. For example, with 40 pins, first 3 and last 39
  // pass, while last 40 or first 10 with last 5 are rejected before any write.
  if (tev_status st = tev::check(
          {{first <= last, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}, {last < count, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  gpio_image img = {};
  const tev_status st = collect_pins(asic, first, last, nullptr, img);
  // Pins outside the range are written clear, so they become masked. There is no GIC filter and no
  // workaround entry here.
  return st | write_gpio_mask(asic, gpio_mask_entry(on_cpu), img);
}

tev_status tev_intr_disable_mask_gpio(u32 asic) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  const gpio_image none = {};
  // Clears only the current mode's entry, not the workaround entry.
  return write_gpio_mask(asic, gpio_mask_entry(on_cpu), none);
}

tev_status tev_enable_gpio_intr(u32 asic, u8 enable) {
  return switch_gpio_intr(asic, enable, [asic] { return tev_intr_enable_mask_gpio(asic); });
}

tev_status tev_enable_gpio_intr_range(u32 asic, u8 enable, u32 last, u32 first) {
  // Captured by value, and last and first are passed on in the same order as received.
  return switch_gpio_intr(asic, enable, [=] { return tev_intr_enable_mask_gpio_range(asic, last, first); });
}

tev_status tev_intr_enable_mask_tla_sif_blt(u32 asic, u32) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  const tev::field_value block[] = {{fld::SifExceptionInterruptEnableA_enable8, u16{1}}};
  // The block enable and the ballot-done cause are both set. Statuses are ORed, so later writes
  // are still tried after a failure.
  tev_status st = tev::modify(asic, reg::SifExceptionInterruptEnableA, {}, block, tev::on_fail::or_all);
  st |= tev::field_write(asic, fld::SifExceptionIntEnableA8_sifBallotDone, {}, u16{1});
  // The group A summary opens the SIF, and the workaround copies that image to group D.
  return st | unmask_summary(asic, reg::SupLevel0Core0Mask1GroupA, reg::SupLevel0Core0Mask1GroupD,
                             {fld::SupLevel0Core0Mask1GroupA_Sif, u16{1}});
}

tev_status tev_intr_enable_mask_tla_sif_link_status(u32 asic, u32) {
  const tev::field_value block[] = {{fld::SifExceptionInterruptEnableA_enable4, u16{1}}};
  const tev::field_value causes[] = {{fld::SifExceptionIntEnableA4_sifRac0LinkOkChange, u16{1}},
                                     {fld::SifExceptionIntEnableA4_sifRac1LinkOkChange, u16{1}}};
  const tev::field_value summary[] = {{fld::SupLevel0Core0Mask1GroupA_Sif, u16{1}}};
  tev_status st = tev::modify(asic, reg::SifExceptionInterruptEnableA, {}, block, tev::on_fail::or_all);
  st |= tev::modify(asic, reg::SifExceptionIntEnableA4, {}, causes, tev::on_fail::or_all);
  // Unlike the ballot path, there is no mode query and no group D copy: three read-modify-writes
  // only.
  return st | tev::modify(asic, reg::SupLevel0Core0Mask1GroupA, {}, summary, tev::on_fail::or_all);
}

tev_status tev_intr_enable_mask_tla_pbc_head_invalid_v2(u32 asic, u32 core, u16 value) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  const tev::field_value causes[] = {{fld::PbcExceptionIntEnableA0_pbcDeqHeadInvalid, value},
                                     {fld::PbcExceptionIntEnableA0_pbcEnqHeadInvalid, value}};
  tev_status st = tev::field_write(asic, fld::PbcExceptionInterruptEnableA_enable0, {}, value);
  // The value sets or clears both head-invalid causes and the block enable alike.
  st |= tev::modify(asic, reg::PbcExceptionIntEnableA0, {}, causes, tev::on_fail::or_all);
  // Only core 0 has a level-0 summary mask to open.
  if (core != 0) return ERR_ASIC_SW_INVALID_PARAM;
  return st | unmask_summary(asic, reg::SupLevel0Core0Mask0GroupA, reg::SupLevel0Core0Mask0GroupD,
                             {fld::SupLevel0Core0Mask0GroupA_Pbc, value});
}

tev_status tev_intr_enable_mask_tla_pbc_head_invalid(u32 asic, u32 core) {
  // Always enables, with value 1.
  return tev_intr_enable_mask_tla_pbc_head_invalid_v2(asic, core, 1);
}

tev_status tev_intr_enable_mask_msc_pn_thr(u32 asic, u32, u32 instance) {
  bool on_cpu = false;
  if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
  // The instance selects the block whose A and B enables are written.
  const tev::at engine{.tla = tev::tla_of(instance)};
  const tev::field_value a[] = {{fld::MscExceptionInterruptEnableA_enable0, u16{1}},
                                {fld::MscExceptionInterruptEnableA_enable1, u16{1}}};
  const tev::field_value b[] = {{fld::MscExceptionInterruptEnableB_enable0, u16{1}},
                                {fld::MscExceptionInterruptEnableB_enable1, u16{1}}};
  tev_status st = tev::modify(asic, reg::MscExceptionInterruptEnableA, engine, a, tev::on_fail::or_all);
  st |= tev::modify(asic, reg::MscExceptionInterruptEnableB, engine, b, tev::on_fail::or_all);
  st |= tev::field_write(asic, fld::MscExceptionIntEnableA0_mscPnThreshMet, engine, u16{1});
  st |= tev::field_write(asic, fld::MscExceptionIntEnableB0_mscPnThreshMet, engine, u16{1});
  // The level-0 summary is opened only under the workaround, in both group A and group D.
  if (workaround()) {
    st |= tev::field_write(asic, fld::SupLevel0Core0Mask1GroupA_MscEgress, {}, u16{1});
    st |= tev::field_write(asic, fld::SupLevel0Core0Mask1GroupD_MscEgress, {}, u16{1});
  }
  return st;
}

tev_status tev_intr_disable_all(u32) {
  return last_of_every_asic([](u32 asic, bool on_cpu) {
    tev_status st = ERR_ASIC_SW_OK;
    // Nothing is done for an ASIC on its embedded CPU or without the workaround.
    if (on_cpu || !workaround()) return st;
    for (const kel_field_ref& f : kMessageDisables) st |= tev::field_write(asic, f, {}, u32{1});
    // Runs after every message disable is written, whatever their statuses.
    return st | tev_intr_sm_m3_reset(asic);
  });
}

}  // extern "C"

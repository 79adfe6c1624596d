// The interrupt state machine on M3 core 2 (its start, the variant hooks
// around it) and the interrupt shows: the state machine's counters and the
// GPIO interrupt configuration.
#include <iterator>

#include "tev_intr.h"
#include "tev_print_sink.h"

namespace {

using namespace tev::intr;

// The core that init loads microcode into and then starts.
constexpr u32 kStateMachineCore = 2;

// The state machine's counters, in the SRAM window of its core.
constexpr u32 kCounterBase = 0x28520000;
constexpr u32 kCounters = 11;
// Counters are read at kCounterBase + 4 * i, so the packet counter is at offset 12.
constexpr u32 kPacketCounter = 3;

void show_counters(u32 mode, void* sink, u32 asic) {
  u32 c[kCounters] = {};
  // Starts true so that a failed mode query leaves every counter shown as 0, the same as on the
  // embedded CPU.
  bool on_cpu = true;
  if (on_asic_cpu(asic, &on_cpu) == ERR_ASIC_SW_OK && !on_cpu)
    for (u32 i = 0; i < kCounters; ++i) c[i] = tev_read_raw(asic, kCounterBase + 4 * i);
  tev_printf(mode, sink,
             "\nM3 Active state:   %u\nM3 core running:  %u\nPCIe Link down:   %u\nPacket cnt:       %u"
             "\nCDE cnt:          %u\nOOB cnt:          %u\nTLA L0 cnt:       %u\nTLA L1 cnt:       %u"
             "\nGPIO cnt:         %u\nBSP0 cnt:         %u\nuCode Err:        %u",
             c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]);
}

// A two-byte field read for the show: 0 when it failed.
u32 show_field(u32 asic, const kel_field_ref& f) {
  u16 v = 0;
  // The read status is ignored, and v stays 0 if the read failed.
  tev::field_read(asic, f, {}, &v);
  return v;
}

void show_gpio(u32 mode, void* sink, u32 asic) {
  tev_printf(mode, sink, "\nASIC%d:", static_cast<int>(asic));
  u32 pins = 0;
  // If the count can't be read, pins stays 0 and the table prints no rows.
  tev_get_num_inst_gpio(asic, &pins);
  tev_printf(mode, sink, "\nBspGpioReg fallEdgeEn levelEn riseEdgeEn");
  tev_printf(mode, sink, "\n________________________________________");
  for (u32 p = 0; p < pins; ++p) {
    tev::image_of<reg::BspGpioReg> img;
    // Statuses are ignored, so a failed read may print fields from an unfilled image.
    tev::reg_read(asic, reg::BspGpioReg, {.entry = p}, img.w);
    u32 fall = 0, level = 0, rise = 0;
    tev::field_get(asic, fld::BspGpioReg_interruptFallEdgeEn, img.w, &fall);
    tev::field_get(asic, fld::BspGpioReg_interruptLevelEn, img.w, &level);
    tev::field_get(asic, fld::BspGpioReg_interruptRiseEdgeEn, img.w, &rise);
    tev_printf(mode, sink, "\n%2d        %2d        %2d     %2d", static_cast<int>(p), static_cast<int>(fall),
               static_cast<int>(level), static_cast<int>(rise));
  }
  tev::image_of<reg::BspConsolidatedIntGpioMaskReg> mask;
  tev::reg_read(asic, reg::BspConsolidatedIntGpioMaskReg, {}, mask.w);
  tev_printf(mode, sink, "\nBspConsolidatedIntGpioMaskReg 0x%x 0x%x 0x%x 0x%x", mask.w[0], mask.w[1],
             mask.w[2], mask.w[3]);
  tev_printf(mode, sink, "\nTrePxc0MiscIoIntStatusMaskReg.gpioSumIntMask %d",
             static_cast<int>(show_field(asic, fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask)));
  tev_printf(mode, sink, "\nBspConsolidatedIntGpio.intBitReg1 %d",
             static_cast<int>(show_field(asic, fld::BspConsolidatedIntGpio_intBitReg1)));
  tev_printf(mode, sink, "\nTrePxc0MiscIoIntStatusReg.gpioSumInt %d",
             static_cast<int>(show_field(asic, fld::TrePxc0MiscIoIntStatusReg_gpioSumInt)));
  tev_printf(mode, sink, "\nTrePxc0MiscIoVecGrpDisReg.intsent %d",
             static_cast<int>(show_field(asic, fld::TrePxc0MiscIoVecGrpDisReg_intsent)));
}

}  // namespace

extern "C" {

tev_status tev_intr_uCode_init(u32) {
  return tev::for_every_asic([](u32 asic) { return tev_intr_sm_m3_init(asic); });
}

// Failures after the mode query go unreported: the state machine is an aid,
// and the host's start-up goes on without it.
tev_status tev_intr_sm_m3_init(u32 asic) {
  bool on_cpu = false;
  const tev_status st = on_asic_cpu(asic, &on_cpu);
  // Returns the mode query's status. On the embedded CPU nothing is written and the result is OK.
  if (st != ERR_ASIC_SW_OK || on_cpu) return st;
  // The boot option, reset field, microcode load and core start run in this order, and none of
  // their results is checked.
  tev::field_write(asic, fld::TreBootOptionReg_bootoption, {}, u16{1});
  tev::field_write(asic, fld::TreResetControl_islandM3Core2Reset, {}, u16{1});
  asic_m3_load_uCode(asic, kStateMachineCore);
  m3_core_start(asic, kStateMachineCore);
  return st;
}

tev_status tev_reenable_intr_m3(u32) {
  return last_of_every_asic([](u32 asic, bool on_cpu) {
    // Init runs again only for an ASIC outside CPU mode, and only under the workaround.
    return !on_cpu && workaround() ? tev_intr_sm_m3_init(asic) : ERR_ASIC_SW_OK;
  });
}

tev_status tev_intr_done_ack(u32 asic) {
  return tev::field_write(asic, fld::BspClkIntControlReg_enableInt, {}, u16{1});
}

u32 tev_get_intr_pkt_cnt(u32 asic) {
  // Without the workaround no read is made and the count is 0.
  return workaround() ? tev_read_raw(asic, kCounterBase + 4 * kPacketCounter) : 0;
}

void tev_show_intr_uCode_counters(u32 mode, void* sink) {
  // Prints nothing unless the sink opens.
  if (!tev::print_sink_open(mode, sink)) return;
  tev_printf(mode, sink, "\nInterrupt dispatch count at M3 uCode:");
  tev::show_every_asic([&](u32 asic) {
    tev_printf(mode, sink, "\nASIC%d:", static_cast<int>(asic));
    show_counters(mode, sink, asic);
  });
}

u32 tev_show_gpio_intr_info(u32 mode, void* sink) {
  tev_printf(mode, sink, "\n\nGPIO interrupt data");
  tev_printf(mode, sink, "\n===================");
  // Returns show_every_asic's result for the caller.
  return tev::show_every_asic([&](u32 asic) { show_gpio(mode, sink, asic); });
}

}  // extern "C"

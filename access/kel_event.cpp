// Event wait and dispatch: the host's interrupt thread waits here on the group
// nodes of every device and the ready groups are dispatched in a fixed order;
// the TLA level-0 summary is demultiplexed and cleared here. Also the small
// switches the interrupt road consults.
#include <sys/select.h>

#include <algorithm>
#include <atomic>

#include "kel_exc.h"
#include "kel_intr_internal.h"
#include "zos.h"

namespace kel {
namespace {

// Set around a fast upgrade: interrupts stay pending in the kernel's nodes
// until a wait after it is cleared.
std::atomic<u8> g_converging{0};

bool waitable(const kel_intr_dev* n, u32 group) { return node_open(n, group) && n->fd[group] < FD_SETSIZE; }

// Calls fn(asic, group, fd) for every node the wait covers, devices in order
// and within a device the groups in ascending order; stops when fn returns true.
template <typename Fn>
bool find_node(Fn&& fn) {
  for (u32 asic = 0; asic < kMaxDevices; ++asic) {
    const device_s* d = kel_driver.devices[asic];
    if (!d) continue;
    for (u32 g = 0; g < ASIC_INTR_NUM_GROUPS; ++g)
      if (waitable(d->intr, g) && fn(asic, g, d->intr->fd[g])) return true;
  }
  return false;
}

void dispatch(u32 asic, u32 group) {
  switch (group) {
    case ASIC_INTR_GROUP_TLA_L0:
      (void)asic_process_intr_tla_level0(asic, 0);
      break;
    case ASIC_INTR_GROUP_TLA_L1:
      (void)asic_process_intr_tla_level1(asic, 0);
      break;
    default:
      if (asic_intr_handler h = intr_drv().group[group]) (void)h(asic, nullptr);
      break;
  }
}

// A device of an ASIC number below the count of created devices.
device_s* counted_device(u32 asic) { return asic < kel_driver.numDevices ? device(asic) : nullptr; }

u32 clamp_count(u16 count, u32 capacity) { return std::min<u32>(count, capacity); }

}  // namespace

void event_reset_for_tests() { g_converging.store(0, std::memory_order_relaxed); }

}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_event_wait(void) {
  fd_set ready;
  FD_ZERO(&ready);
  bool any = false;
  find_node([&](u32, u32, int fd) {
    FD_SET(fd, &ready);
    any = true;
    return false;
  });
  // Without a node nothing could ever end the wait, not even a registration
  // made afterwards: report the wait as failed instead of blocking for good.
  if (!any) return ERR_ASIC_KERNEL_ERROR;
  int n = zos_select(intr_drv().max_fd + 1, &ready, nullptr, nullptr, nullptr);
  if (n <= 0) return ERR_ASIC_KERNEL_ERROR;
  if (g_converging.load(std::memory_order_relaxed)) return ERR_ASIC_SW_OK;
  // One ready node at a time, always the first in device and group order, so
  // that group 0 of a device is served before its group 6.
  while (n > 0) {
    u32 asic = 0, group = 0;
    const bool found = find_node([&](u32 a, u32 g, int fd) {
      if (!FD_ISSET(fd, &ready)) return false;
      FD_CLR(fd, &ready);
      asic = a;
      group = g;
      return true;
    });
    if (!found) break;
    --n;
    dispatch(asic, group);
  }
  return ERR_ASIC_SW_OK;
}

tev_status asic_process_intr_tla_level0(u32 asic, u32) {
  asic_tla_l0_list causes[2] = {};
  const tev_status st = asic_demux_tla_l0_summary_intr(asic, &causes[0], &causes[1]);
  const kel_intr_drv& s = intr_drv();
  for (u8 level = 0; level < 2; ++level) {
    const asic_tla_l0_list& list = causes[level];
    for (u32 i = 0; i < clamp_count(list.count, ASIC_INTR_TLA_VECTOR_MAX); ++i) {
      const u16 v = list.vectors[i];
      if (v > ASIC_INTR_TLA_VECTOR_MAX || !s.tla_l0[v]) continue;
      u8 cause_level = level;
      (void)s.tla_l0[v](asic, &cause_level);
    }
  }
  return st | asic_clear_tla_l0_interrupt(asic);
}

tev_status asic_demux_tla_l0_summary_intr(u32 asic, asic_tla_l0_list* l0, asic_tla_l0_list* l1) {
  if (!l0 || !l1) return ERR_ASIC_SW_NULL_PARAM;
  l0->count = 0;
  l1->count = 0;
  u32 group_a = 0;
  tev_status st = read_field(asic, fld::SupLevel0IntStatusSummary_SupLevel0Core0IntStatus1GroupA, &group_a);
  if (group_a == 0) return st;
  // Of the level-0 sources only the stack interface is told apart.
  u32 sif = 0;
  st |= read_field(asic, fld::SupLevel0Core0IntStatus1_Sif, &sif);
  if (sif) l0->vectors[l0->count++] = kSifVector;
  return st;
}

tev_status asic_clear_tla_l0_interrupt(u32 asic) {
  const tla_regs& tla = variant_intr.tla;
  const kel_field_ref status = tla.l0_status;
  if (!image_fits(status.reg)) return ERR_ASIC_SW_REG_INVALID;
  intr_image image{};
  const u32 one = 1, zero = 0;
  tev_status st =
      asic_reg_field_set(asic, status.reg, status.index, status.id, sizeof one, &one, image.data());
  st |= asic_reg_write(asic, 0, 0, 0, 0, status.reg, image.data());
  // Clearing intsent re-arms the group's interrupt message.
  const kel_field_ref vec = tla.l0_vec_grp;
  st |= asic_reg_field_write(asic, 0, 0, 0, 0, vec.reg, vec.index, vec.id, sizeof zero, &zero);
  return st;
}

tev_status asic_process_intr_tla_level1(u32 asic, u32) {
  asic_tla_l1_list causes[2] = {};
  const tev_status st = asic_demux_tla_l1_summary_intr(asic, &causes[0], &causes[1]);
  if (causes[0].count == 0 && causes[1].count == 0) return st;
  const kel_intr_drv& s = intr_drv();
  const device_s* d = device(asic);
  for (u8 level = 0; level < 2; ++level) {
    const asic_tla_l1_list& list = causes[level];
    // A device whose counter table could not be allocated still dispatches;
    // only its counts are lost.
    u32* counters = exc_counters(d, level);
    for (u32 i = 0; i < clamp_count(list.count, ASIC_TLA_L1_COUNTERS); ++i) {
      const asic_tla_l1_entry& c = list.causes[i];
      if (counters && c.counter < ASIC_TLA_L1_COUNTERS) ++counters[c.counter];
      if (c.vector < kTlaL1FirstVector || c.vector > kTlaL1LastVector) continue;
      if (asic_intr_handler h = s.tla_l1[c.vector - kTlaL1FirstVector]) {
        asic_tla_l1_cause record{level, c.counter};
        (void)h(asic, &record);
      }
    }
  }
  return st | asic_clear_tla_l1_interrupt(asic);
}

tev_status asic_demux_tla_l1_summary_intr(u32, asic_tla_l1_list* l0, asic_tla_l1_list* l1) {
  if (l0) l0->count = 0;
  if (l1) l1->count = 0;
  return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
}

tev_status asic_clear_tla_l1_interrupt(u32) { return ERR_ASIC_SW_UNSUPPORTED_FEATURE; }

tev_status asic_set_vexo_converge_in_progress(u8 flag) {
  g_converging.store(flag, std::memory_order_relaxed);
  return ERR_ASIC_SW_OK;
}

u8 asic_clear_misc_intr_by_app(u8 flag) {
  std::atomic_ref<u8>(intr_drv().clear_misc_by_app).store(flag, std::memory_order_relaxed);
  return flag;
}

u8 asic_get_clear_misc_intr_by_app(void) {
  return std::atomic_ref<u8>(intr_drv().clear_misc_by_app).load(std::memory_order_relaxed);
}

tev_status asic_set_gic_gpio_mask(u32 asic, const u32 mask[4]) {
  device_s* d = counted_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  std::copy(mask, mask + 4, d->gicGpioMask);
  return ERR_ASIC_SW_OK;
}

tev_status asic_get_gic_gpio_mask(u32 asic, u32 mask[4]) {
  const device_s* d = counted_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  std::copy(d->gicGpioMask, d->gicGpioMask + 4, mask);
  return ERR_ASIC_SW_OK;
}

tev_status asic_reset_gic_gpio_mask(u32 asic) {
  device_s* d = counted_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  std::fill(d->gicGpioMask, d->gicGpioMask + 4, 0u);
  return ERR_ASIC_SW_OK;
}

void asic_show_intr_profile_stats(void) { KEL_PRINTF("Functionality not enabled.\n"); }

tev_status asic_mem_err_reboot_trigger_check(void) { return ERR_ASIC_SW_OK; }

}  // extern "C"

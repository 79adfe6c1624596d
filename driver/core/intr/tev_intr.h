// What the interrupt operations of the driver core share: the on-ASIC-CPU mode
// query, the workaround switch, port lists and the host's event callbacks.
#pragma once
#include "tev_api.h"
#include "tev_kit.h"

namespace tev::intr {

// The on-ASIC-CPU access mode of an ASIC; *on is false unless the query worked.
inline tev_status on_asic_cpu(u32 asic, bool* on) {
  u8 v = 0;
  const tev_status st = tev_is_on_asic_cpu_access_mode(asic, &v);
  *on = st == ERR_ASIC_SW_OK && v != 0;
  return st;
}

inline bool workaround() { return tev_intr_wrkaround() != 0; }

// Entries of the queue interrupt-mask registers and of the consolidated GPIO
// mask: the host's interface, the embedded CPU's, and the workaround's.
constexpr u32 kQueueMaskHost = 0;
constexpr u32 kQueueMaskEmbedded = 3;
constexpr u32 kQueueMaskWorkaround = 7;
constexpr u32 kGpioMaskHost = 0;
constexpr u32 kGpioMaskEmbedded = 2;
constexpr u32 kGpioMaskWorkaround = 3;
inline u32 queue_mask_entry(bool on_cpu) { return on_cpu ? kQueueMaskEmbedded : kQueueMaskHost; }
inline u32 gpio_mask_entry(bool on_cpu) { return on_cpu ? kGpioMaskEmbedded : kGpioMaskHost; }

// GPIO mask and cause images: four words, pin p at bit p % 32 of word 3 - p / 32.
constexpr u32 kGpioWords = 4;
constexpr u32 kGpioPins = 32 * kGpioWords;
using gpio_image = u32[kGpioWords];
constexpr u32 gpio_word(u32 pin) { return kGpioWords - 1 - pin / 32; }
constexpr u32 gpio_bit(u32 pin) { return u32{1} << (pin % 32); }

// Appends base + b for every set bit b of word, lowest first, while the list
// has room.
void append_bits(tev_port_list* list, u32 word, u32 base = 0);
inline void append(tev_port_list* list, u16 n) {
  if (list->count < TEV_PORT_LIST_MAX) list->entries[list->count++] = n;
}

// Runs op(asic, on_cpu) for every created ASIC in order. A failing mode query
// ends the walk with its status; otherwise the result is the last ASIC's (an
// earlier ASIC's failure shows in its registers, not in the result), 0 with
// no ASIC.
template <typename Op>
tev_status last_of_every_asic(Op&& op) {
  const u32 n = tev_get_num_asics(0);
  tev_status last = ERR_ASIC_SW_OK;
  for (u32 asic = 0; asic < n; ++asic) {
    bool on_cpu = false;
    if (tev_status st = on_asic_cpu(asic, &on_cpu)) return st;
    last = op(asic, on_cpu);
  }
  return last;
}

// Calls the host's callback of the class when one is stored; 0 when none is.
inline u32 notify(u32 event_class, u32 asic, u32 sub_id, void* data) {
  const tev_event_handler h = asic_get_event_handler(event_class);
  return h ? h(asic, sub_id, data, 0) : 0;
}

}  // namespace tev::intr

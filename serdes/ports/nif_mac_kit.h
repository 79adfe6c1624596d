// What the network-port MAC objects of every variant share: their init
// words copied by a table, the port FIFO's fill enable saved and written
// back around a step, and the MAC buffer setting of a port's slice.
#pragma once
#include <cstring>

#include "dp_kit.h"
#include "tev/core.h"
#include "tev/ports.h"

namespace dp {

// Which init word fills which field of a record (a one-byte field keeps the
// low byte of its word).
struct word_field {
  u8 word;
  u16 offset;
  u8 width;
};
template <size_t N>
void copy_words(void* record, const u32* words, const word_field (&fields)[N]) {
  unsigned char* base = static_cast<unsigned char*>(record);
  for (const word_field& f : fields) {
    const u32 w = words[f.word];
    if (f.width == 1)
      base[f.offset] = static_cast<u8>(w);
    else
      std::memcpy(base + f.offset, &w, sizeof w);
  }
}

// The EPF fill enable of a port FIFO saved while a step wants the fill off,
// written back on every way out once saved.
struct fill_guard {
  u32 asic, core, context;
  bool saved = false;
  u8 value = 0;
  tev_status restore() const { return tev_nif_mac_epf_info_set_fill_enable(asic, core, 0, context, value); }
  // The port status of a failed step, with the write-back's status ORed in.
  u32 fail(tev_status st) const { return dev_port_ret_code(saved ? (st | restore()) : st); }
};

// A message of the caller's table (for the texts the variants word apart).
struct msg_ref {
  const vtlog_msg_table* table;  // null: nothing traced
  unsigned id;
};

// The NIF auto-negotiation set-up of a MAC port at stop. With the guard, an
// SGMII MAC in sync (or whose sync cannot be read) has its FIFO fill turned
// off and its PCS looped back while auto-negotiation is set, both undone
// after. The caller's messages: the guard going on (ASIC, MAC port, sync)
// and the set-up's failure (ASIC, core, MAC port, port mode).
struct autoneg_port {
  u32 asic, core, mac, lane, epf_context, port_mode;
};
u32 set_autoneg(const autoneg_port& p, bool guard, msg_ref guard_on, msg_ref failed);

// What the MAC buffer setting writes.
struct mac_buffer_values {
  u8 rx_wrr, slice_ctrl, alarm, crc_wrr, start_thr, tdm;
};

// The MAC buffer setting: the MAC's receive WRR weight, then the slice's
// controls, thresholds and read mode. It stops at the first failing step,
// traced with its message (slice, ASIC, core; the WRR weight's is the
// caller's, with MAC port, ASIC, slice, 0) and then the summary (MAC port,
// ASIC, core, port status), and answers its port status.
u32 set_mac_buffer(u32 asic, u32 core, u32 mac, u32 slice, const mac_buffer_values& v, msg_ref wrr_failed);

}  // namespace dp

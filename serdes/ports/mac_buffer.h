// The MAC buffer setting of a network port's slice, which the MAC objects of
// every variant make when they turn a port on: the MAC's receive WRR weight,
// then the slice's controls, thresholds and read mode.
#pragma once
#include "dp_kit.h"

namespace dp {

// What the setting writes.
struct mac_buffer_values {
  u8 rx_wrr, slice_ctrl, alarm, crc_wrr, start_thr, tdm;
};

// The messages of its steps in the caller's table, each with (slice, ASIC,
// core) but the WRR weight's (MAC port, ASIC, slice, 0); the summary follows
// a failure with (MAC port, ASIC, core, port status).
struct mac_buffer_msgs {
  const vtlog_msg_table& table;
  unsigned wrr, slice_ctrl, hi_alarm, lo_alarm, crc_low, crc_high, lo_start, hi_start, tdm, summary;
};

// Stops at the first failing step, traced with its message and the summary,
// and answers its port status.
u32 set_mac_buffer(u32 asic, u32 core, u32 mac, u32 slice, const mac_buffer_values& v,
                   const mac_buffer_msgs& msgs);

}  // namespace dp

// Fixture of the queue-system tests: the shimmed driver over the linked
// variant's database, with entry counts and the list of whole-entry writes.
#pragma once
#include <utility>
#include <vector>

#include "tev_field_fixture.h"

class Qim : public FieldBringUp {
 protected:
  // A queue configuration with distinct thresholds (0x101 to 0x606, by word).
  static qim_queue_cfg queue_cfg(u32 enable, u32 start = 0x120, u32 end = 0x1FF) {
    qim_queue_cfg c{};
    c.resv_threshold2 = 0x101;
    c.common_threshold2 = 0x202;
    c.resv_threshold0 = 0x303;
    c.resv_threshold1 = 0x404;
    c.common_threshold0 = 0x505;
    c.common_threshold1 = 0x606;
    c.enable = enable;
    c.start_addr = start;
    c.end_addr = end;
    return c;
  }
  static qim_sched_params sched(u32 weight, u32 step, u32 priority, u32 max_neg_sel, u32 shaped) {
    qim_sched_params p{};
    p.weight = weight;
    p.step = step;
    p.priority = priority;
    p.max_neg_time_sel = max_neg_sel;
    p.shaped = shaped;
    return p;
  }
  static u32 entries(u16 reg_id) {
    u32 n = 0;
    EXPECT_EQ(asic_get_reg_num_entries(0, reg_id, &n), ERR_ASIC_SW_OK) << reg_id;
    return n;
  }
  // {register, entry} of every whole-entry write since the last watch().
  static std::vector<std::pair<u16, u32>> entry_writes() {
    std::vector<std::pair<u16, u32>> out;
    for (const kelfault::entry_write& w : kelfault::writes()) out.emplace_back(w.reg, w.entry);
    return out;
  }
  static unsigned calls(const char* op) { return kelfault::calls(op); }
};

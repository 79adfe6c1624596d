// Fixture of the policer tests: the shimmed driver over the linked variant's
// database, with its field helpers open to the tests' small helpers.
#pragma once
#include <algorithm>
#include <vector>

#include "regdb_families.h"
#include "tev_field_fixture.h"

class Plc : public FieldBringUp {
 public:
  using FieldBringUp::get;
  using FieldBringUp::put;
  static u32 entries_of(u16 reg_id) {
    u32 n = 0;
    EXPECT_EQ(asic_get_reg_num_entries(0, reg_id, &n), ERR_ASIC_SW_OK) << reg_id;
    return n;
  }
};

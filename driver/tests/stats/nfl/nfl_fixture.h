// Fixture of the flow-monitoring tests: the shimmed driver over the linked
// variant's database, with the block initialised on demand and helpers for
// the flat-index areas and the new-flow callbacks.
#pragma once
#include <vector>

#include "stats/nfl/nfl_internal.h"
#include "tev_field_fixture.h"

class Nfl : public FieldBringUp {
 protected:
  // The block initialised: the geometry table filled from the database.
  void init() { ASSERT_EQ(tev_nfl_init(0, 0), ERR_ASIC_SW_OK); }
  static const nfl_gen::nfl_area_row& area(u32 a) { return nfl_gen::nfl_area[a]; }
  static const nfl_gen::nfl_bank_row& bank(u32 b) { return nfl_gen::nfl_bank[b]; }
  static u32 entries(u16 reg_id) {
    u32 n = 0;
    EXPECT_EQ(asic_get_reg_num_entries(0, reg_id, &n), ERR_ASIC_SW_OK) << reg_id;
    return n;
  }
};

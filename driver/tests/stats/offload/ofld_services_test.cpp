// Offload bank numbering and the M3 core start.
#include "regdb_families.h"
#include "tev_kit.h"
#include "tev_shim_fixture.h"

namespace {

using Services = ShimmedBringUp;

// Each row gives a core and bank type with the status and index expected; the refused rows (status
// 4) expect the index still at its preset 99, so a refused lookup stores nothing.
TEST_F(Services, VisitTableIndexByCoreAndBankType) {
  const struct {
    u32 core, type;
    tev_status status;
    u32 index;
  } rows[] = {{0, 7, 0, 0},   {0, 9, 0, 2},   {1, 8, 0, 9}, {1, 12, 0, 12},
              {0, 10, 4, 99}, {1, 13, 4, 99}, {0, 6, 4, 99}};
  for (const auto& r : rows) {
    u32 index = 99;
    EXPECT_EQ(tev_offload_get_visit_table_entry(0, r.core, r.type, &index), r.status)
        << r.core << "/" << r.type;
    EXPECT_EQ(index, r.index) << r.core << "/" << r.type;
  }
}

// Queues 0 and 8 map to index 0 in banks 0 and 1; queues 1 and 4 are refused and must leave both
// outputs at their preset 7.
TEST_F(Services, LearningQueuesMapToTheirSubId) {
  const struct {
    u32 queue;
    tev_status status;
    u32 index;
    u8 bank;
  } rows[] = {{0, 0, 0, 0}, {8, 0, 0, 1}, {1, 4, 7, 7}, {4, 4, 7, 7}};
  for (const auto& r : rows) {
    u32 index = 7;
    u8 bank = 7;
    EXPECT_EQ(tev_get_ofld_bank_type(r.queue, &index, &bank), r.status) << r.queue;
    EXPECT_EQ(index, r.index) << r.queue;
    EXPECT_EQ(bank, r.bank) << r.queue;
  }
}

TEST_F(Services, CoreStartByMailboxOrByReset) {
  const struct {
    u32 locked, core;
    tev_status status;
    bool mailbox;
  } rows[] = {{1, 2, 0, true},  {1, 0, 4, false}, {1, 4, 4, false},
              {0, 0, 0, false}, {0, 3, 0, false}, {0, 5, 4, false}};
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    // Every M3 core's reset field is set to 1 first, so when the reset path clears one core, that
    // shows as the single change.
    for (const kel_field_ref& f : fld::TreResetControl_islandM3CoreNReset)
      ASSERT_EQ(tev::field_write(0, f, {}, u16{1}), ERR_ASIC_SW_OK);
    ASSERT_EQ(tev::field_write(0, fld::TreBootLockedReg_bootLocked, {}, u16(r.locked)), ERR_ASIC_SW_OK);
    // Logging starts after the setup writes, so the log holds only what m3_core_start writes.
    zemsim_test::enable_log();
    EXPECT_EQ(m3_core_start(0, r.core), r.status) << r.locked << "/" << r.core;
    // Each core's mailbox record is 16 bytes, with core 1's at the base, so core 2's is at
    // 0x285002E0; only the mailbox rows use it.
    const u32 record = 0x285002D0 + 16 * (r.core - 1);
    if (r.mailbox) {
      // The go word last, after entry address, core word and marker.
      const auto w = zemsim_test::logged_writes();
      ASSERT_EQ(w.size(), 4u);
      EXPECT_EQ(w[0], zemsim_test::write(record + 8, 0x1FF40408));
      EXPECT_EQ(w[1], zemsim_test::write(record + 4, 0x302));
      EXPECT_EQ(w[2].address, record + 12);
      EXPECT_EQ(w[3], zemsim_test::write(record, 1));
    } else if (r.status == ERR_ASIC_SW_OK) {
      EXPECT_EQ(field(fld::TreResetControl_islandM3CoreNReset[r.core]), 0u);
      EXPECT_EQ(zemsim_test::logged_writes().size(), 1u);
    } else {
      EXPECT_TRUE(zemsim_test::logged_writes().empty());
    }
  }
}

}  // namespace

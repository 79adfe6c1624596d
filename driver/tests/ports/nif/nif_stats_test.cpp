// NIF MAC statistics: the counter-id table, the per-counter readers and the
// whole-memory snapshot readers.
#include <cstring>

#include "ports/ports_fixture.h"
#include "tev_stats_memories.h"

namespace {

// Each counter is planted at port row 9 of its memory, and every check reads that same row back.
class NifStats : public Ports {
 protected:
  static constexpr u32 kPort = 9;
  // A value that fills the counter's width in the variant's memory: above
  // 2^32 for 36 and 64 bits.
  static u64 planted(u32 id) {
    // The value sets the top bit of the counter's field and ORs in its id. A 36-bit counter gets
    // 2^35 | id, so a reader that kept only 32 bits would lose the top bit and fail the check.
    const kel_field_ref f = tev::stats_field(nif::stats_counter_of(id)->field);
    return (u64{1} << (geometry(f.reg).fields[f.index].width - 1)) | id;
  }
  // Only VN lacks the split memories that the whole-memory readers read.
  static bool split_memories() { return kVariant != variant::VN; }
  static void plant_all() {
    for (u32 id = 1; id <= nif::kStatsCounterCount; ++id)
      put(tev::stats_field(nif::stats_counter_of(id)->field), planted(id), kPort);
  }
};

// Any slot a reader leaves untouched keeps this marker.
constexpr u64 kMarker = 0x5A5A5A5A5A5A5A5Aull;

TEST_F(NifStats, CounterIdTable) {
  // Id 0 and id 96 have no counter.
  EXPECT_EQ(nif::stats_counter_of(0), nullptr);
  EXPECT_EQ(nif::stats_counter_of(96), nullptr);
  const struct {
    u32 id;
    kel_field_ref field;
    u8 width;
  } rows[] = {
      {1, fld::NifRxByteDestinationGroupStats0_rxUnicastBytes, 64},
      {5, fld::NifRxPortStatusGroupStats0_rxIpgViolationFrames, 36},
      {38, fld::NifRxSizeGroupStats0_rx32768toMtuFrames, 36},
      {39, fld::NifTxByteDestinationGroupStats0_txUnicastBytes, 64},
      {58, fld::NifTxCollisionGroupStatsCore0_txExcessiveCollisionFrames, 32},
      {72, fld::NifTxIdleByteGroupStats0_txExtraIdleBytes, 64},
      {81, fld::NifTxPortStatusGroupStatsCore0_olvdFramesDropped, 32},
      {83, fld::NifTxPortStatusGroupStatsCore0_olvdFramesSuccessful, 32},
      {95, fld::NifTxSizeGroupStats0_tx32768toMtuFrames, 36},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    const nif::stats_counter* c = nif::stats_counter_of(r.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->field.id, r.field.id);
    EXPECT_EQ(c->width, r.width);
  }
  // Every width is the field's width in the description.
  for (u32 id = 1; id <= nif::kStatsCounterCount; ++id) {
    const nif::stats_counter* c = nif::stats_counter_of(id);
    // Counters whose register this variant lacks are skipped.
    if (!has(c->field.reg)) continue;
    EXPECT_EQ(geometry(c->field.reg).fields[c->field.index].width, c->width) << id;
  }
}

// The record readers read the variant's memories; the whole-memory readers
// only the split ones.
TEST_F(NifStats, EveryCounterReachesItsSlot) {
  plant_all();
  nif_rx_stats_record rx;
  nif_tx_stats_record tx;
  std::fill(std::begin(rx.counter), std::end(rx.counter), kMarker);
  std::fill(std::begin(tx.counter), std::end(tx.counter), kMarker);
  EXPECT_EQ(tev_nif_mac_rx_stats(0, 1, 2, kPort, &rx), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nif_mac_tx_stats(0, 1, 2, kPort, &tx), ERR_ASIC_SW_OK);
  // Receive slot k holds counter k + 1, and transmit slot k holds counter k + 39.
  for (u32 k = 0; k < 38; ++k) EXPECT_EQ(rx.counter[k], planted(k + 1)) << k + 1;
  for (u32 k = 0; k < 57; ++k) EXPECT_EQ(tx.counter[k], planted(k + 39)) << k + 39;

  nif_mac_rx_stats rx0;
  nif_mac_tx_stats tx0;
  std::fill(std::begin(rx0.counter), std::end(rx0.counter), kMarker);
  std::fill(std::begin(tx0.counter), std::end(tx0.counter), kMarker);
  // On VN the whole-memory readers return REG_INVALID and leave the records at the marker.
  const tev_status expected = split_memories() ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
  EXPECT_EQ(tev_nif_mac_rx_stats0(0, 1, 2, kPort, &rx0), expected);
  EXPECT_EQ(tev_nif_mac_tx_stats0(0, 1, 2, kPort, &tx0), expected);
  for (u32 k = 0; k < 38; ++k)
    EXPECT_EQ(rx0.counter[k], split_memories() ? planted(k + 1) : kMarker) << k + 1;
  for (u32 k = 0; k < 57; ++k)
    EXPECT_EQ(tx0.counter[k], split_memories() ? planted(k + 39) : kMarker) << k + 39;
}

TEST_F(NifStats, FailedReadsKeepExactlyTheirSlots) {
  if (!split_memories()) GTEST_SKIP() << "the split memories are absent";
  plant_all();
  nif_rx_stats_record rx;
  std::fill(std::begin(rx.counter), std::end(rx.counter), kMarker);
  // Every read in the receive size memory fails, covering counters 27 to 38, and so does the
  // second read in the byte destination memory, counter 2. Slots 1 and 26 to 37 therefore keep the
  // marker.
  kelfault::fail_always("asic_reg_field_read", reg::NifRxSizeGroupStats0, ERR_ASIC_HW_DEVICE_ACCESS);
  kelfault::fail_nth("asic_reg_field_read", reg::NifRxByteDestinationGroupStats0, 2,
                     ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mac_rx_stats(0, 0, 0, kPort, &rx), ERR_ASIC_SW_OK) << "the readers report no failure";
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 38u) << "one read per counter";
  for (u32 k = 0; k < 38; ++k) {
    const bool failed = k == 1 || k >= 26;
    EXPECT_EQ(rx.counter[k], failed ? kMarker : planted(k + 1)) << k + 1;
  }
  // The snapshot reader leaves the whole record after one failed memory.
  kelfault::reset();
  nif_mac_tx_stats tx;
  std::fill(std::begin(tx.counter), std::end(tx.counter), kMarker);
  // The snapshot reader reads all seven memories even after the first transmit idle byte read
  // fails. It then returns that error and leaves every slot at the marker.
  kelfault::fail_nth("asic_reg_read", reg::NifTxIdleByteGroupStats0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mac_tx_stats0(0, 0, 0, kPort, &tx), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_read"), 7u) << "every memory is read";
  for (u64 c : tx.counter) EXPECT_EQ(c, kMarker);
  // Null records are refused by both kinds of reader.
  EXPECT_EQ(tev_nif_mac_rx_stats0(0, 0, 0, kPort, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nif_mac_rx_stats(0, 0, 0, kPort, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// These readers return OK without any register access, and the OLVD getter leaves the caller's
// record as it was.
TEST_F(NifStats, StubsTouchNothing) {
  watch();
  EXPECT_EQ(tev_nif_mac_rx_stats1(0, 0, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nif_mac_tx_stats1(0, 0, 0, 0, 0), ERR_ASIC_SW_OK);
  nif_olvd_stats olvd;
  std::memset(&olvd, 0xA5, sizeof olvd);
  EXPECT_EQ(tev_nif_get_olvd_stats(0, 0, 0, &olvd), ERR_ASIC_SW_OK);
  EXPECT_EQ(olvd.frames.framesDropped, 0xA5A5A5A5A5A5A5A5ull) << "the record is left as it was";
  EXPECT_EQ(olvd.txFrames, 0xA5A5A5A5A5A5A5A5ull);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

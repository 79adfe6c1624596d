// Counter sets of the SIF, IPF, IGR, EGR, PBC and RWE blocks, the link-fault
// words, a stack-link port's counters, the byte swap and the early-WTD clear.
#include <functional>
#include <set>

#include "queueing/qim_fixture.h"
#include "tev/queueing_stats.h"

namespace {

// Tests the per-block counter readers against the Qim fixture. Each test plants values into the
// fields a reader should copy, calls the reader and checks every word of the caller's record. It
// also checks a marker word past the record's end. Injected faults through kelfault then make one
// access fail, to check which status comes back and whether later words are still filled. The
// link-fault and stack-link tests branch on kVariant and on which registers the database has, and
// the last two tests cover the 8-byte swap and the early-WTD entry clear.
constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
// Fills every word no read may touch, so a word still holding it shows the reader left it alone.
constexpr u64 kMarker = 0xA5A5A5A5A5A5A5A5ull;

class QimBlockStats : public Qim {
 protected:
  // Gives each word index a different value that fits its field; e.g. salt 1 adds
  // 0x0101010101010101 to give 0x101F2E3D4C5B6A79 before the mask.
  static u64 value_for(const kel_field_ref& f, u32 salt) {
    const u32 w = geometry(f.reg).fields[f.index].width;
    // A 64-bit field takes the all-ones mask, because shifting 1 by 64 is undefined.
    const u64 mask = w >= 64 ? ~0ull : (1ull << w) - 1;
    return (0x0F1E2D3C4B5A6978ull + salt * 0x0101010101010101ull) & mask;
  }
};

struct block_row {
  const char* name;
  // Called with two u32 arguments, always 0 and 0 here, and the record to fill.
  tev_status (*read)(u32, u32, u64*);
  std::vector<kel_field_ref> words;  // in word order; a field of register 0: a word left unfilled
};

TEST_F(QimBlockStats, CountersInTheirWords) {
  const kel_field_ref none{};
  const block_row rows[] = {
      {"SIF",
       tev_qim_get_sif_stats,
       {fld::SifBcnAqmDroppedCnt_count, fld::SifBcnAqmReceivedCnt_count, fld::SifBcnIqsDroppedCnt_count,
        fld::SifBcnIqsSentCnt_count, none, fld::SifBcnStackReceivedCnt_count}},
      {"IPF", tev_qim_get_ipf_stats, {fld::IpfDropStats_ipfDropStats}},
      {"IGR",
       tev_qim_get_igr_stats,
       {fld::IgrPacketCounters_fpsSourcedPadErrorCount, fld::IgrPacketCounters_igrSourcedPadErrorCount,
        fld::IgrPacketCounters_packetsDropped, fld::IgrPacketCounters_packetsIn,
        fld::IgrPacketCounters_packetsOut}},
      {"EGR",
       tev_qim_get_egr_stats,
       {fld::EgrPacketCounters_packetsEnqueueFcd, fld::EgrPacketCounters_packetsIn,
        fld::EgrPacketCounters_packetsMarkedForDrop, fld::EgrPacketCounters_padErrorPacketsIn,
        fld::EgrPacketCounters_padErrorPacketsOut}},
      {"PBC",
       tev_qim_get_pbc_stats,
       {fld::PbcIngressErrorDropCount_iCount, fld::PbcCreditCount_creditCount,
        fld::PbcCreditCount_rwePbcStall}},
      {"RWE",
       tev_qim_get_rwe_stats,
       {fld::RweTotalEnqStats_packetCount, fld::RweTotalDeqStats_fragmentCount,
        fld::RweTotalDeqStats_packetCount}},
  };
  for (const block_row& r : rows) {
    SCOPED_TRACE(r.name);
    // Stays true only while every named register exists. One missing register means the reader
    // must answer REG_INVALID, yet the fields that do exist are still expected in their words.
    bool present = true;
    for (size_t k = 0; k < r.words.size(); ++k)
      if (r.words[k].reg) {
        present = present && has(r.words[k].reg);
        if (has(r.words[k].reg)) plant(r.words[k], value_for(r.words[k], static_cast<u32>(k)));
      }
    // One word more than the record, so a write past the last word shows up as a lost marker.
    std::vector<u64> rec(r.words.size() + 1, kMarker);
    // Words for none or for a missing register must keep the marker.
    EXPECT_EQ(r.read(0, 0, rec.data()), present ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID);
    for (size_t k = 0; k < r.words.size(); ++k) {
      const bool filled = r.words[k].reg && has(r.words[k].reg);
      EXPECT_EQ(rec[k], filled ? value_for(r.words[k], static_cast<u32>(k)) : kMarker) << "word " << k;
    }
    EXPECT_EQ(rec.back(), kMarker) << "past the record";
    EXPECT_EQ(r.read(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    // A failed access does not stop the others.
    if (!present) continue;
    const kel_field_ref first = r.words.front(), last = r.words.back();
    rec.assign(rec.size(), kMarker);
    // The first access of the first word's register fails; the reader must report kHw.
    kelfault::fail_nth(nullptr, first.reg, 1, kHw);
    EXPECT_EQ(r.read(0, 0, rec.data()), kHw);
    // When first and last share a register, as in IPF's single word, the failed access may be the
    // last word's own, so nothing more is checked.
    if (last.reg != first.reg) {
      EXPECT_EQ(rec[r.words.size() - 1], value_for(last, static_cast<u32>(r.words.size() - 1)));
    }
  }
}

TEST_F(QimBlockStats, LinkFaultWordsByVariant) {
  // The expected register sets differ by variant: NIF exists on all but VN, SLI on all but ORVEN.
  if (kVariant == variant::VN) GTEST_SKIP() << "VN's own words (its own tests)";
  const bool nif = has(reg::NifKvrnCpeStatusPart0), sli = has(reg::SliKvrnCpeStatus);
  EXPECT_EQ(nif, kVariant != variant::VN);
  EXPECT_EQ(sli, kVariant != variant::ORVEN);
  if (nif) plant(fld::NifKvrnCpeStatusPart0_linkFaultStatus, 0x8000000000000001ull);
  if (sli) plant(fld::SliKvrnCpeStatus_linkFaultStatus, 0xABCDEF);
  u64 rec[3] = {kMarker, kMarker, kMarker};
  // Without the SLI block the NIF word alone is read, and its status answers.
  const tev_status answered = sli ? ERR_ASIC_SW_OK : nif ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
  EXPECT_EQ(tev_qim_get_port_reg_info(0, 0, rec), answered);
  // The NIF word is copied whole, both its top and bottom bits.
  EXPECT_EQ(rec[0], nif ? 0x8000000000000001ull : kMarker);
  EXPECT_EQ(rec[1], sli ? 0xABCDEFull : kMarker) << "untouched without the SLI block";
  // Only two words belong to the record; the third must keep the marker.
  EXPECT_EQ(rec[2], kMarker);
  // The NIF word's failure is reported only where it is the only word.
  kelfault::fail_nth("asic_reg_field_read", reg::NifKvrnCpeStatusPart0, 1, kHw);
  // On ORVEN, with NIF and no SLI, the failure comes back as kHw; where SLI exists the call still
  // answers OK.
  EXPECT_EQ(tev_qim_get_port_reg_info(0, 0, rec), sli ? ERR_ASIC_SW_OK : nif ? kHw : ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_get_port_reg_info(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QimBlockStats, StackLinkPortCounters) {
  struct slot {
    u32 word;
    kel_field_ref field;
  };
  // Record word index and the field expected in it. The first and last word of each counter group
  // are picked, e.g. words 48 and 59 for the transmit size counters.
  const slot probes[] = {
      {0, fld::SliRxByteGroupStats0_rxBytes},
      {5, fld::SliTxByteDestinationGroupStats0_txBroadcastBytes},
      {27, fld::SliTxPortStatusGroupStatsCore0_txLateCollisionFrames},
      {28, fld::SliTxFrameDestinationGroupStats0_txPauseFrames},
      {36, fld::SliTxFrameDestinationGroupStats0_txCos7PauseFrames},
      {46, fld::SliTxPortStatusGroupStatsCore0_olvdFramesTruncated},
      {48, fld::SliTxSizeGroupStats0_tx64ByteFrames},
      {59, fld::SliTxSizeGroupStats0_tx32768toMtuFrames},
      {61, fld::SliRxByteDestinationGroupStats0_rxBroadcastBytes},
      {72, fld::SliRxPortStatusGroupStats0_rxMulticastFrames},
      {74, fld::SliRxPortStatusGroupStats0_rxPauseFrames},
      {84, fld::SliRxPortStatusGroupStats0_rxOamDroppedFrames},
      {85, fld::SliRxSizeGroupStats0_rx64ByteFrames},
      {96, fld::SliRxSizeGroupStats0_rx32768toMtuFrames},
  };
  // These 26 words are never written. The other 71 of the 97 words each cost one field read, which
  // matches the read count expected below.
  const std::set<u32> unfilled = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                  19, 20, 21, 22, 37, 38, 42, 45, 47, 62, 65, 70, 73};
  // The highest port accepted; 48 must be refused.
  constexpr u32 kSliPort = 47;
  sli_port_stats rec;
  // Marked before the variant checks, so the non-VK branch can prove nothing was written.
  for (u64& w : rec.counters) w = kMarker;
  if (kVariant == variant::VN) GTEST_SKIP() << "VN's own record (its own tests)";
  // Only VK has the SLI statistics memories; elsewhere the call must fail with REG_INVALID and log
  // no access at all.
  if (kVariant != variant::VK) {
    // No SLI statistics memories: nothing read, nothing written.
    watch();
    EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, 3, &rec), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(accesses_logged(), 0u);
    for (u64 w : rec.counters) ASSERT_EQ(w, kMarker);
    return;
  }
  for (const slot& p : probes) plant(p.field, value_for(p.field, p.word), kSliPort);
  // A field outside the probes; its word is only checked to have been written.
  plant(fld::SliRxPortStatusGroupStats0_rxBroadcastFrames, 0x77, kSliPort);
  watch();
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, kSliPort, &rec), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 71u);
  for (const slot& p : probes) EXPECT_EQ(rec.counters[p.word], value_for(p.field, p.word)) << p.word;
  for (u32 w = 0; w < 97; ++w) {
    if (unfilled.count(w)) {
      EXPECT_EQ(rec.counters[w], kMarker) << w;
    } else {
      EXPECT_NE(rec.counters[w], kMarker) << w;
    }
  }
  // Every read is made; the statuses ORed.
  kelfault::fail_nth("asic_reg_field_read", reg::SliRxByteGroupStats0, 1, kHw);
  // A failure on the twelfth read of the size group. The result is both statuses ORed, so the
  // reader keeps reading after the first failure.
  kelfault::fail_nth("asic_reg_field_read", reg::SliRxSizeGroupStats0, 12, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // A value no read would produce, so the word can be seen to stay as it was when its read fails.
  rec.counters[0] = 1;
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, kSliPort, &rec), kHw | ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(rec.counters[0], 1u) << "a failed read leaves its word";
  // A port past the memories reaches nothing.
  watch();
  // Port 48 is rejected before any register is reached.
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, 48, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QimBlockStats, ByteSwapReversesTheEightBytes) {
  const struct {
    u64 in, out;
  } rows[] = {
      {0x0102030405060708ull, 0x0807060504030201ull},
      {0xFFull, 0xFF00000000000000ull},
      {0x00000000DEADBEEFull, 0xEFBEADDE00000000ull},
      {0, 0},
  };
  // Each row is checked both ways, so the swap must undo itself; e.g. 0xFF moves to the top byte
  // and back.
  for (const auto& r : rows) {
    EXPECT_EQ(tev_qim_dma_swap_stats(r.in), r.out);
    EXPECT_EQ(tev_qim_dma_swap_stats(r.out), r.in);
  }
}

TEST_F(QimBlockStats, EarlyWtdClearZeroesTheWholeEntry) {
  // Both clear functions must act the same: one write of entry 0, made of 64 word writes, leaving
  // all 64 words zero.
  for (auto clear : {tev_qim_clear_broadcast_early_wtd_counters, tev_qim_clear_port_replication_stats}) {
    // All ones first, so that each zero afterwards proves a write happened.
    for (u32 w = 0; w < 64; ++w) poke(reg::AqmRepBroadcastEarlyWtdCounters, 0, w, 0xFFFFFFFF);
    watch();
    EXPECT_EQ(clear(0), ERR_ASIC_SW_OK);
    EXPECT_EQ(entry_writes(), (std::vector<std::pair<u16, u32>>{{reg::AqmRepBroadcastEarlyWtdCounters, 0}}));
    EXPECT_EQ(writes_logged(), 64u);
    for (u32 w = 0; w < 64; ++w) EXPECT_EQ(word(reg::AqmRepBroadcastEarlyWtdCounters, 0, w), 0u) << w;
    // A failing write of that entry must give kHw.
    kelfault::fail_nth("asic_reg_write", reg::AqmRepBroadcastEarlyWtdCounters, 1, kHw);
    EXPECT_EQ(clear(0), kHw);
  }
}

}  // namespace

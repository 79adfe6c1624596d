// Statistics snapshots of the queueing blocks: what each array holds and
// where it stops, the order in which the sources are visited, and how each
// snapshot counts a failed access.
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>

#include "queueing/qim_fixture.h"
#include "tev/queueing_stats.h"

namespace {

// Tests the snapshot readers that fill whole ESM, EQC, AQM, drop, IQS and SQS records from many
// registers. Helpers plant values into hardware entries. entries_read rebuilds, from the
// simulator's access log, the sequence of (register, instance, entry) that was read, and visit
// builds the sequence expected. The tests check where each array's filled part ends and that its
// tail keeps the 0xA5 marker. They also check the order of visits and how errors are handled. The
// AQM snapshot stops at a failing counter read, the drop snapshot stops at the replication
// counters after an earlier failure, and the other snapshots make every access and OR the statuses
// together.
constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
constexpr u64 kMarker = 0xA5A5A5A5A5A5A5A5ull;

// A caller's record on the heap, every byte the marker's.
template <typename Record>
std::unique_ptr<Record> marked() {
  auto rec = std::make_unique<Record>();
  // The byte 0xA5 repeated makes each 8-byte member equal kMarker, so tails can be compared
  // against it.
  std::memset(rec.get(), 0xA5, sizeof(Record));
  return rec;
}

// (register, instance, entry) of an access.
using where = std::tuple<u16, u16, u32>;

class QimSnapshots : public Qim {
 protected:
  // A 64-bit field takes the all-ones mask, because shifting 1 by 64 is undefined.
  static u64 width_mask(const kel_field_ref& f) {
    const u32 w = geometry(f.reg).fields[f.index].width;
    return w >= 64 ? ~0ull : (1ull << w) - 1;
  }
  // A value that fits the field and tells entries apart.
  static u64 value_for(const kel_field_ref& f, u32 entry, u16 inst = 0) {
    // The entry index is multiplied by a 64-bit odd constant and the instance is shifted to bit
    // 40, so neighbouring entries and instances get different values. The mask then trims the
    // value to the field.
    return (0x5A3C96E1D2B4870Full ^ (u64{entry} * 0x9E3779B97F4A7C15ull) ^ (u64{inst} << 40)) & width_mask(f);
  }
  // Puts the value into one entry of one instance as the hardware shows it.
  static void plant_at(const kel_field_ref& f, u64 v, u32 entry, u16 inst = 0) {
    // The whole entry is read first, so fields planted earlier in the same entry survive, e.g. the
    // FIFO data and the flag bit of entry 127.
    std::vector<u32> img(words(f.reg));
    for (u32 w = 0; w < img.size(); ++w) img[w] = word(f.reg, entry, w, 0, inst);
    place(f, v, img.data());
    for (u32 w = 0; w < img.size(); ++w) poke(f.reg, entry, w, img[w], 0, inst);
  }
  // The entries the logged reads fell in, among the given registers, one per
  // run of reads of the same entry.
  static std::vector<where> entries_read(const std::vector<u16>& regs) {
    // The byte range of one register instance: base is entry 0's address, bytes is 4 per word of
    // an entry, and entries is the database count.
    struct span {
      u16 reg;
      u16 inst;
      u32 base, bytes, entries;
    };
    std::vector<span> spans;
    for (u16 r : regs)
      for (u16 i = 0; i < geometry(r).numInst; ++i)
        spans.push_back({r, i, addr(r, 0, i, 0), 4 * words(r), geometry(r).numEntries});
    std::vector<where> out;
    for (const ZemsimAccess& a : zemsim_test::log()) {
      if (a.op != ZemsimOp::Read) continue;
      for (const span& s : spans) {
        if (a.address < s.base || a.address >= s.base + s.bytes * s.entries) continue;
        // The entry index is the byte offset divided by the entry size; e.g. with 2-word (8-byte)
        // entries, base+20 falls in entry 2.
        const where w{s.reg, s.inst, (a.address - s.base) / s.bytes};
        // The several word reads of one entry collapse into a single item, but a later return to
        // that entry is listed again.
        if (out.empty() || out.back() != w) out.push_back(w);
      }
    }
    return out;
  }
  // Every entry of the sources visited together, all of them for one entry
  // before the next.
  static void visit(std::vector<where>& out, std::initializer_list<u16> regs, u32 entries, u16 insts = 1) {
    // Instance is outermost, then entry, then the registers interleaved; e.g. registers {A,B} over
    // 2 entries give A0, B0, A1, B1.
    for (u16 i = 0; i < insts; ++i)
      for (u32 e = 0; e < entries; ++e)
        for (u16 r : regs) out.emplace_back(r, i, e);
  }
  // The number of AFD drop classes comes from the database: 6144 on VN and 4096 elsewhere, as the
  // first test asserts.
  static u32 afd_classes() { return entries(reg::AqmAfdDropStats); }
};

// An array of a record: where it lies, its room, and how many entries of
// its source a snapshot fills.
struct array_row {
  const char* name;
  std::function<tev_status(void*)> snapshot;
  size_t record_bytes;
  kel_field_ref field;
  // The array's byte offset inside the record.
  size_t offset;
  // The array's length in 8-byte elements.
  u32 room;
  u32 filled;  // 0: the database's entry count of the source
};

// Builds a row named from the function and the member. The snapshot call casts the buffer to the
// record type, and room is the member size divided by 8, which assumes 8-byte elements.
#define ARRAY(record, fn, member, f, filled)                                                      \
  array_row {                                                                                     \
#fn "." #member,                                                                              \
        [](void* r) { return fn(0, 0, static_cast<record*>(r)); }, sizeof(record), f,             \
                                                                offsetof(record, member),         \
                                                                static_cast < u32>                \
                                                                    (sizeof(record::member) / 8), \
                                                                filled                            \
  }

TEST_F(QimSnapshots, ArraysHoldTheirSourcesEntriesAndKeepTheirTails) {
  const array_row rows[] = {
      ARRAY(qim_esm_stats, tev_qim_get_esm_stats, cosPauseState, fld::EsmCosPauseState_CosPauseState, 52),
      ARRAY(qim_esm_stats, tev_qim_get_esm_stats, pqbFlowControl, fld::EsmPqbFlowControl_PqbFlowControl, 52),
      ARRAY(qim_eqc_stats, tev_qim_get_eqc_stats, portDrainFastRep, fld::EqcPortDrainFastRepStats_count, 85),
      ARRAY(qim_eqc_stats, tev_qim_get_eqc_stats, queueDrainFastDeq, fld::EqcQueueDrainFastDeqStats_count,
            544),
      ARRAY(qim_eqc_stats, tev_qim_get_eqc_stats, queueDrainFastDrops, fld::EqcQueueDrainFastDropStats_count,
            544),
      ARRAY(qim_aqm_stats, tev_qim_get_aqm_stats, afdDropBytes, fld::AqmAfdDropStats_dropByteCnt, 0),
      ARRAY(qim_aqm_stats, tev_qim_get_aqm_stats, afdDropFrames, fld::AqmAfdDropStats_dropFrameCnt, 0),
      ARRAY(qim_drop_stats, tev_qim_get_drop_stats, afdDropBytes, fld::AqmAfdDropStats_dropByteCnt, 0),
      ARRAY(qim_drop_stats, tev_qim_get_drop_stats, eqcQueueDrainFastDrops,
            fld::EqcQueueDrainFastDropStats_count, 544),
      ARRAY(qim_drop_stats, tev_qim_get_drop_stats, iqsQueuePktDrops, fld::IqmQueuePktDrpStats_value, 72),
      ARRAY(qim_iqs_stats, tev_qim_get_iqs_stats, portCosCongestionMap,
            fld::IqmPCngstnMap_perPortPerCoSCongstnMap, 52),
      ARRAY(qim_iqs_stats, tev_qim_get_iqs_stats, drainFastPktDrops, fld::IqmQueueDrainFastPktDropStats_count,
            128),
      ARRAY(qim_sqs_stats, tev_qim_get_sqs_stats, queueDropB, fld::SqsEnqDropStatB_queueDropStat, 32),
  };
  for (const array_row& r : rows) {
    SCOPED_TRACE(r.name);
    // A zero filled value stands for the AFD class count of the current database.
    const u32 filled = r.filled ? r.filled : afd_classes();
    ASSERT_LE(filled, r.room);
    // The first, middle and last filled entries are planted; e.g. with 85 filled these are entries
    // 0, 42 and 84.
    for (u32 e : {0u, filled / 2, filled - 1}) plant_at(r.field, value_for(r.field, e), e);
    // One extra word past the record catches writes beyond its end.
    std::vector<u64> rec(r.record_bytes / 8 + 1, kMarker);
    EXPECT_EQ(r.snapshot(rec.data()), ERR_ASIC_SW_OK);
    const u64* array = rec.data() + r.offset / 8;
    for (u32 e : {0u, filled / 2, filled - 1}) EXPECT_EQ(array[e], value_for(r.field, e)) << e;
    // Entry 1 is never planted, so it must read back as the hardware's zero. Every row fills at
    // least 52 entries, so entry 1 is never the middle or the last.
    EXPECT_EQ(array[1], 0u) << "an entry nobody planted";
    // Elements from filled up to room must keep the marker; e.g. queueDrainFastDeq stops at 544
    // whatever its room.
    for (u32 e = filled; e < r.room; ++e) ASSERT_EQ(array[e], kMarker) << e;
  }
  EXPECT_EQ(afd_classes(), kVariant == variant::VN ? 6144u : 4096u);
}

TEST_F(QimSnapshots, TheScalarsFlagsAndInstancesLandInTheirPlaces) {
  plant_at(fld::AqmRedBcnSent_bcnSntCnt, 0x1234567, 0);
  plant_at(fld::AqmAfdDropBobFifo_fifoReadData, 0xBEEF, 127);
  // The flag byte is the entry's bit 0, named by what it tells in each database.
  plant_at(kVariant == variant::VN ? fld::AqmAfdDropBobFifo_isByteCount : fld::AqmAfdDropBobFifo_isFrameCount,
           1, 127);
  // A value wider than 32 bits, planted in instance 3 entry 127, shows the record is indexed
  // [instance][entry] and holds 64 bits.
  plant_at(fld::AqmAfdRcpDropStats_dropFrameCnt, 0xF00000001ull, 127, 3);
  plant_at(fld::AqmAfdRcpDropStats_dropByteCnt, 0x7, 5, 2);
  auto aqm = marked<qim_aqm_stats>();
  EXPECT_EQ(tev_qim_get_aqm_stats(0, 0, aqm.get()), ERR_ASIC_SW_OK);
  EXPECT_EQ(aqm->bcnSent, 0x1234567u);
  EXPECT_EQ(aqm->afdDropFifoData[127], 0xBEEFu);
  EXPECT_EQ(aqm->afdDropFifoIsFrameCount[127], 1);
  EXPECT_EQ(aqm->afdDropFifoIsFrameCount[126], 0);
  EXPECT_EQ(aqm->afdRcpDropFrames[3][127], 0xF00000001ull);
  EXPECT_EQ(aqm->afdRcpDropBytes[2][5], 7u);
  // The same entry of another instance stays zero, so instances are not mixed.
  EXPECT_EQ(aqm->afdRcpDropBytes[3][5], 0u);

  // The value2 field of entry 0 lands in queueCongestionMap element 2, and element 1 stays zero.
  plant_at(fld::IqmQCngstnMap_value2, 1, 0);
  plant_at(fld::IqmCrmSifBcnMsgDrpStats_sifBcnDrpStats, 11, 0);
  plant_at(fld::IqmCrmSifBcnMsgDrpStats_lclBcnDrpStats, 22, 0);
  plant_at(fld::IqmTotalPktDrpStats_value, 0x4321, 0);
  auto iqs = marked<qim_iqs_stats>();
  EXPECT_EQ(tev_qim_get_iqs_stats(0, 0, iqs.get()), ERR_ASIC_SW_OK);
  EXPECT_EQ(iqs->queueCongestionMap[1], 0u);
  EXPECT_EQ(iqs->queueCongestionMap[2], 1u);
  EXPECT_EQ(iqs->sifBcnMsgDrops, 11u);
  EXPECT_EQ(iqs->lclBcnMsgDrops, 22u);
  EXPECT_EQ(iqs->totalPktDrops, 0x4321u) << "the totals are filled too";
  EXPECT_EQ(iqs->totalByteDrops, 0u);

  plant_at(fld::SqsCumulativeStatistics_totalDeqStat, 5, 0);
  plant_at(fld::SqsCumulativeStatisticsB_totalDropStat, 6, 0);
  auto sqs = marked<qim_sqs_stats>();
  EXPECT_EQ(tev_qim_get_sqs_stats(0, 0, sqs.get()), ERR_ASIC_SW_OK);
  EXPECT_EQ(sqs->totalDeq, 5u);
  EXPECT_EQ(sqs->totalDropB, 6u);
  // An unplanted total reads zero, showing it was read from hardware and not left at the marker.
  EXPECT_EQ(sqs->totalEnq, 0u);

  EXPECT_EQ(tev_qim_get_aqm_stats(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_get_iqs_stats(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_get_drop_stats(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_get_sqs_stats(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_get_eqc_stats(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_get_esm_stats(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QimSnapshots, SourcesAreVisitedInOrder) {
  using namespace reg;
  std::vector<where> want;
  watch();
  auto sqs = marked<qim_sqs_stats>();
  EXPECT_EQ(tev_qim_get_sqs_stats(0, 0, sqs.get()), ERR_ASIC_SW_OK);
  // SQS reads set B and the main statistics entry by entry, interleaved, for 32 entries, then each
  // cumulative register once.
  visit(want, {SqsEnqDropStatB, SqsEnqDropStatistics}, 32);
  visit(want, {SqsCumulativeStatistics}, 1);
  visit(want, {SqsCumulativeStatisticsB}, 1);
  EXPECT_EQ(entries_read(
                {SqsEnqDropStatB, SqsEnqDropStatistics, SqsCumulativeStatistics, SqsCumulativeStatisticsB}),
            want);

  watch();
  want.clear();
  auto iqs = marked<qim_iqs_stats>();
  EXPECT_EQ(tev_qim_get_iqs_stats(0, 0, iqs.get()), ERR_ASIC_SW_OK);
  const std::vector<u16> iqs_regs = {IqmBcnSent,
                                     IqmCrmSifBcnMsgDrpStats,
                                     IqmOutOfGlobalQebByteDrop,
                                     IqmOutOfGlobalQebPktDrop,
                                     IqmOutOfHardBufByteDrop,
                                     IqmOutOfHardBufPktDrop,
                                     IqmQCngstnMap,
                                     IqmTotalByteDrpStats,
                                     IqmTotalPktDrpStats};
  // Each of the nine single-entry IQS registers is read once, in this order, before any of the
  // arrays.
  for (u16 r : iqs_regs) visit(want, {r}, 1);
  visit(want, {IqmPCngstnMap}, 52);
  visit(want, {IqmQueuePktDrpStats, IqmQueueByteDrpStats}, 72);
  visit(want,
        {IqmQueueDrainFastByteDeqStats, IqmQueueDrainFastPktDeqStats, IqmQueueDrainFastByteDropStats,
         IqmQueueDrainFastPktDropStats},
        128);
  std::vector<u16> all = iqs_regs;
  all.insert(all.end(),
             {IqmPCngstnMap, IqmQueuePktDrpStats, IqmQueueByteDrpStats, IqmQueueDrainFastByteDeqStats,
              IqmQueueDrainFastPktDeqStats, IqmQueueDrainFastByteDropStats, IqmQueueDrainFastPktDropStats});
  EXPECT_EQ(entries_read(all), want);

  watch();
  want.clear();
  auto drop = marked<qim_drop_stats>();
  EXPECT_EQ(tev_qim_get_drop_stats(0, 0, drop.get()), ERR_ASIC_SW_OK);
  visit(want, {AqmAfdDropBobFifo}, 128);
  visit(want, {AqmAfdDropStats}, afd_classes());
  const std::vector<u16> singles = {
      IqmCrmSifBcnMsgDrpStats, IqmOutOfGlobalQebByteDrop, IqmOutOfGlobalQebPktDrop, IqmOutOfHardBufByteDrop,
      IqmOutOfHardBufPktDrop,  IqmTotalByteDrpStats,      IqmTotalPktDrpStats};
  for (u16 r : singles) visit(want, {r}, 1);
  visit(want, {IqmQueuePktDrpStats, IqmQueueByteDrpStats}, 72);
  visit(want, {IqmQueueDrainFastByteDropStats, IqmQueueDrainFastPktDropStats}, 128);
  // The three SIF BCN counters are each read once, between the IQS drain-fast drops and the EQC
  // drops.
  for (u16 r : {SifBcnAqmDroppedCnt, SifBcnAqmReceivedCnt, SifBcnIqsDroppedCnt}) visit(want, {r}, 1);
  visit(want, {EqcQueueDrainFastDropStats}, 544);
  // 4 instances of 128 replication entries, one instance at a time: the 512 reads the failure
  // tests count.
  visit(want, {AqmAfdRcpDropStats}, 128, 4);
  visit(want, {IpfDropStats}, 1);
  visit(want, {SqsEnqDropStatB, SqsEnqDropStatistics}, 32);
  all = {AqmAfdDropBobFifo,
         AqmAfdDropStats,
         IqmQueuePktDrpStats,
         IqmQueueByteDrpStats,
         IqmQueueDrainFastByteDropStats,
         IqmQueueDrainFastPktDropStats,
         SifBcnAqmDroppedCnt,
         SifBcnAqmReceivedCnt,
         SifBcnIqsDroppedCnt,
         EqcQueueDrainFastDropStats,
         AqmAfdRcpDropStats,
         IpfDropStats,
         SqsEnqDropStatB,
         SqsEnqDropStatistics};
  // The singles must be listed so that entries_read keeps their reads too.
  all.insert(all.end(), singles.begin(), singles.end());
  EXPECT_EQ(entries_read(all), want);

  watch();
  want.clear();
  auto aqm = marked<qim_aqm_stats>();
  EXPECT_EQ(tev_qim_get_aqm_stats(0, 0, aqm.get()), ERR_ASIC_SW_OK);
  visit(want, {AqmRedBcnSent}, 1);
  visit(want, {AqmAfdDropBobFifo}, 128);
  visit(want, {AqmAfdDropStats}, afd_classes());
  visit(want, {AqmAfdRcpDropStats}, 128, 4);
  EXPECT_EQ(entries_read({AqmRedBcnSent, AqmAfdDropBobFifo, AqmAfdDropStats, AqmAfdRcpDropStats}), want);

  watch();
  want.clear();
  auto eqc = marked<qim_eqc_stats>();
  EXPECT_EQ(tev_qim_get_eqc_stats(0, 0, eqc.get()), ERR_ASIC_SW_OK);
  visit(want, {EqcPortDrainFastRepStats}, 85);
  visit(want, {EqcQueueDrainFastDeqStats, EqcQueueDrainFastDropStats}, 544);
  EXPECT_EQ(entries_read({EqcPortDrainFastRepStats, EqcQueueDrainFastDeqStats, EqcQueueDrainFastDropStats}),
            want);
}

TEST_F(QimSnapshots, TheAqmSnapshotChainsItsCounterReads) {
  const u32 classes = afd_classes();
  const struct {
    const char* name;
    const char* op;
    u16 reg;
    unsigned nth;
    tev_status status;
    unsigned drop_reads, rcp_reads;  // reads of the AFD drop and replication counters
  } rows[] = {
      {"BCN counter not counted", "asic_reg_read", reg::AqmRedBcnSent, 1, ERR_ASIC_SW_OK, classes, 512},
      {"drop FIFO not counted", "asic_reg_read", reg::AqmAfdDropBobFifo, 7, ERR_ASIC_SW_OK, classes, 512},
      {"entry count returned at once", "asic_get_reg_num_entries", reg::AqmAfdDropStats, 1, kHw, 0, 0},
      {"drop counter read ends it", "asic_reg_read", reg::AqmAfdDropStats, 6, kHw, 6, 0},
      {"replication read ends it", "asic_reg_read", reg::AqmAfdRcpDropStats, 130, kHw, classes, 130},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto rec = marked<qim_aqm_stats>();
    watch();
    // Fails the nth call of this operation on this register with kHw.
    kelfault::fail_nth(r.op, r.reg, r.nth, kHw);
    EXPECT_EQ(tev_qim_get_aqm_stats(0, 0, rec.get()), r.status);
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmAfdDropStats), r.drop_reads);
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmAfdRcpDropStats), r.rcp_reads);
    // Instance 3 entry 127 is the 512th and last replication read, so it is written only when the
    // chain ran to the end.
    EXPECT_EQ(rec->afdRcpDropFrames[3][127], r.rcp_reads == 512 ? 0u : kMarker);
  }
}

TEST_F(QimSnapshots, TheDropSnapshotStopsAtTheReplicationCountersAfterAFailure) {
  const u32 classes = afd_classes();
  const struct {
    const char* name;
    const char* op;
    u16 reg;
    tev_status status;
    unsigned rcp_reads;
  } rows[] = {
      {"drop FIFO not counted", "asic_reg_read", reg::AqmAfdDropBobFifo, ERR_ASIC_SW_OK, 512},
      {"BCN message drops", "asic_reg_read", reg::IqmCrmSifBcnMsgDrpStats, kHw, 1},
      {"EQC drain-fast drops", "asic_reg_read", reg::EqcQueueDrainFastDropStats, kHw, 1},
      {"a replication read", "asic_reg_read", reg::AqmAfdRcpDropStats, kHw, 1},
      {"entry count", "asic_get_reg_num_entries", reg::AqmAfdDropStats, kHw, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto rec = marked<qim_drop_stats>();
    watch();
    // Each row fails the first call of its operation on its register.
    kelfault::fail_nth(r.op, r.reg, 1, kHw);
    EXPECT_EQ(tev_qim_get_drop_stats(0, 0, rec.get()), r.status);
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmAfdRcpDropStats), r.rcp_reads);
    const bool finished = r.rcp_reads == 512;
    // The IPF read and the SQS arrays come after the replication counters, so they are reached
    // only when all 512 replication reads ran.
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::IpfDropStats), finished ? 1u : 0u);
    EXPECT_EQ(rec->ipfDrops, finished ? 0u : kMarker);
    EXPECT_EQ(rec->sqsQueueDrop[31], finished ? 0u : kMarker);
    // The AFD drop counters are read in full whenever the replication stage is reached. They are
    // not read at all when the entry count fails.
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmAfdDropStats), r.rcp_reads ? classes : 0u);
  }
  // A failure after the replication counters is ORed into the result.
  auto rec = marked<qim_drop_stats>();
  // The third SQS read and the IPF read fail with different statuses, and both must appear in the
  // result.
  kelfault::fail_nth("asic_reg_read", reg::SqsEnqDropStatistics, 3, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  kelfault::fail_nth("asic_reg_read", reg::IpfDropStats, 1, kHw);
  EXPECT_EQ(tev_qim_get_drop_stats(0, 0, rec.get()), kHw | ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // Entry 31 lies past the failed third read and is still filled, so the SQS loop went on.
  EXPECT_EQ(rec->sqsQueueDrop[31], 0u);
}

TEST_F(QimSnapshots, OtherSnapshotsMakeEveryAccessAndOrTheStatuses) {
  const struct {
    const char* name;
    std::function<tev_status()> run;
    u16 failing, last;
  } rows[] = {
      {"IQS", [] { return tev_qim_get_iqs_stats(0, 0, marked<qim_iqs_stats>().get()); }, reg::IqmBcnSent,
       reg::IqmQueueDrainFastPktDropStats},
      {"SQS", [] { return tev_qim_get_sqs_stats(0, 0, marked<qim_sqs_stats>().get()); }, reg::SqsEnqDropStatB,
       reg::SqsCumulativeStatisticsB},
      {"EQC", [] { return tev_qim_get_eqc_stats(0, 0, marked<qim_eqc_stats>().get()); },
       reg::EqcPortDrainFastRepStats, reg::EqcQueueDrainFastDropStats},
      {"ESM", [] { return tev_qim_get_esm_stats(0, 0, marked<qim_esm_stats>().get()); },
       reg::EsmCosPauseState, reg::EsmPqbFlowControl},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    watch();
    EXPECT_EQ(r.run(), ERR_ASIC_SW_OK);
    // The clean run gives the total read count and the index of the last read of the last
    // register.
    const unsigned reads = kelfault::calls("asic_reg_read"), last = kelfault::calls("asic_reg_read", r.last);
    watch();
    kelfault::fail_nth("asic_reg_read", r.failing, 1, kHw);
    // Failing the first read of one register and the very last read of another shows the snapshot
    // reaches its final access despite the earlier failure.
    kelfault::fail_nth("asic_reg_read", r.last, last, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.run(), kHw | ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    // The same read count as the clean run means no access was skipped.
    EXPECT_EQ(kelfault::calls("asic_reg_read"), reads);
  }
}

// A database giving more drop classes than the record holds: the snapshot
// stops at the record's 8192nd element (the classes past the real table fail
// their reads, which ends the drop snapshot before the replication counters).
TEST_F(QimSnapshots, AfdDropClassesBeyondTheRecordAreNotRead) {
  auto drop = marked<qim_drop_stats>();
  watch();
  // 9000 classes is more than the record's 8192 elements.
  kelfault::set_entries(reg::AqmAfdDropStats, 9000);
  EXPECT_EQ(tev_qim_get_drop_stats(0, 0, drop.get()), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmAfdDropStats), 8192u);
  // The replication arrays keep the marker, because the stage before them failed.
  for (u32 k = 0; k < 128; ++k) ASSERT_EQ(drop->afdRcpDropBytes[0][k], kMarker) << k;
  // Class 0 was read and written before the failure.
  EXPECT_EQ(drop->afdDropFrames[0], 0u);
}

TEST_F(QimSnapshots, SetBStackCountersMatchTheQueueReader) {
  for (u32 e = 0; e < 32; ++e) {
    plant_at(fld::SqsEnqDropStatB_queueEnqStat, value_for(fld::SqsEnqDropStatB_queueEnqStat, e), e);
    plant_at(fld::SqsEnqDropStatB_queueDropStat, value_for(fld::SqsEnqDropStatB_queueDropStat, e + 100), e);
    // The main set holds e+1, so sqsQueueEnq[q] can be checked directly as q+1.
    plant_at(fld::SqsEnqDropStatistics_queueEnqStat, e + 1, e);
  }
  auto drop = marked<qim_drop_stats>();
  ASSERT_EQ(tev_qim_get_drop_stats(0, 0, drop.get()), ERR_ASIC_SW_OK);
  for (u32 q = 0; q < 16; ++q) {
    sqs_enq_drop_stats stack{}, local{};
    ASSERT_EQ(tev_qim_get_sqs_stack_enq_drop_stats(0, 0, q, 0, &stack), ERR_ASIC_SW_OK);
    ASSERT_EQ(tev_qim_get_sqs_local_enq_drop_stats(0, 0, q, 0, &local), ERR_ASIC_SW_OK);
    // The stack reader's queue q matches element q of the set B arrays, and the local reader's
    // matches element 16+q.
    EXPECT_EQ(drop->sqsQueueEnqB[q], stack.enq_count) << q;
    EXPECT_EQ(drop->sqsQueueDropB[q], stack.drop_count) << q;
    EXPECT_EQ(drop->sqsQueueEnqB[16 + q], local.enq_count) << q;
    EXPECT_EQ(drop->sqsQueueDropB[16 + q], local.drop_count) << q;
    EXPECT_EQ(drop->sqsQueueEnq[q], q + 1);
  }
  // Neighbouring entries differ, so a shifted index would not pass unnoticed.
  EXPECT_NE(drop->sqsQueueEnqB[3], drop->sqsQueueEnqB[4]);
}

}  // namespace

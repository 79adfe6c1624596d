// Health check: the entry check, its log lines and the register probes.
#include "qc_fixture.h"

namespace {

// Probes under test here take no extra fixture state.
class QcProbes : public Qc {};

constexpr qc_field_row kEnd{REG_ID_END, QC_NO_FIELD, QC_NO_FIELD_INDEX, 0};
// Row with an expected value, used by the field probe; it defaults to 0.
constexpr qc_field_row row(const kel_field_ref& f, u32 expected = 0) {
  return {f.reg, f.id, f.index, expected};
}

TEST_F(QcProbes, EntryCheckCountsAlwaysAndLogsOnlyWithAnOpenLogAndTheGate) {
  struct case_row {
    u64 value, expected, mask;
    u32 mismatch;
  };
  // Only the bits set in the mask are compared; a mismatch sets the flag to 1.
  const case_row cases[] = {
      {5, 5, ~0ull, 0},
      {4, 5, ~0ull, 1},
      {4, 5, 0x2, 0},                         // only masked bits count
      {0x100000000ull, 0, 0xFFFFFFFFull, 0},  // a 32-bit mask ignores the high word
      {0x100000000ull, 0, ~0ull, 1},
  };
  open_log();
  u32 total = 0;
  for (const case_row& c : cases) {
    // Seeded with 7 to show the flag is stored, not added to.
    u32 mismatch = 7;
    const u32 asic = 0;
    // The message is printf-formatted, so "v=%d" with 9 logs "v=9".
    EXPECT_EQ(tev_qc_entry_check(&asic, &mismatch, c.value, c.expected, c.mask, "v=%d", 9), ERR_ASIC_SW_OK);
    EXPECT_EQ(mismatch, c.mismatch) << c.value;
    total += c.mismatch;
  }
  // Two mismatching cases, so the run total is 2.
  EXPECT_EQ(qc_error_total, total);
  EXPECT_EQ(lines(), (std::vector<std::string>{line_of("v=9", 1), line_of("v=9", 2)}));

  // Gate off: counted, not written.
  tev_platform_qc_error_enabled = 0;
  u32 mismatch = 0;
  // A null ASIC pointer is accepted by the entry check.
  tev_qc_entry_check(nullptr, &mismatch, 1, 0, 1, "gated");
  tev_platform_qc_error_enabled = 1;
  EXPECT_EQ(mismatch, 1u);
  EXPECT_EQ(qc_error_total, 3u);
  EXPECT_EQ(lines().size(), 2u);
  // No log open: counted, nothing written anywhere.
  close_log();
  // With the log closed, the total still rises, to 4.
  tev_qc_entry_check(nullptr, &mismatch, 1, 0, 1, "closed");
  EXPECT_EQ(qc_error_total, 4u);
  // The total runs on until the init.
  open_log();
  // Reopening with "w+" empties the file; the line carries total 5 because the total has not been
  // reset.
  tev_qc_entry_check(nullptr, &mismatch, 1, 0, 1, "more");
  EXPECT_EQ(lines(), (std::vector<std::string>{line_of("more", 5)}));
  // Init resets the total, so the next line is numbered 1.
  tev_qc_init_api();
  tev_qc_entry_check(nullptr, &mismatch, 1, 0, 1, "again");
  EXPECT_EQ(lines().back(), line_of("again", 1));
}

TEST_F(QcProbes, EntryCheckCutsTheMessageAt255Characters) {
  open_log();
  const std::string long_text(400, 'x');
  u32 mismatch = 0;
  // 400 characters in, 255 out.
  tev_qc_entry_check(nullptr, &mismatch, 1, 0, 1, "%s", long_text.c_str());
  EXPECT_EQ(lines(), (std::vector<std::string>{line_of(std::string(255, 'x'), 1)}));
}

// The three whole-register probes over an idle register, a set cause and a
// failed read (of the second of the four entries of EpfDescInfo).
TEST_F(QcProbes, ExceptionProbesCountLogAndCarryOnPastAFailedRead) {
  const u32 asic = 0;
  using probe_fn = std::function<tev_status(u32 * count)>;
  // EpfDescInfo has four entries, so every probe here makes four whole-entry reads.
  const u16 r = reg::EpfDescInfo;
  struct case_row {
    const char* name;
    probe_fn probe;
    u32 entry1_word0;  // what entry 1 holds in word 0
    bool fail_entry1;
    u32 count;
    tev_status status;
    std::vector<std::string> log;
  };
  // A set entry is logged with its value and coordinates.
  const std::string set1 = "EpfDescInfo is set(value=0x1) " + at(1);
  // Read failures are logged without a running total.
  const std::string valuefor = "INFO: Error in reading register valuefor EpfDescInfo eCode value is 128";
  // "expected set" passes 1 as the expected value, so entries 0, 2 and 3, which hold 0, are
  // flagged. "masked out" uses mask 0xE, which excludes bit 0 of entry 1.
  const case_row cases[] = {
      {"plain idle",
       [&](u32* n) { return tev_qc_reg_read_exception(&asic, 0, 255, r, 0, n); },
       0,
       false,
       0,
       0,
       {}},
      {"plain set",
       [&](u32* n) { return tev_qc_reg_read_exception(&asic, 0, 255, r, 0, n); },
       1,
       false,
       1,
       0,
       {line_of(set1, 1)}},
      {"masked out",
       [&](u32* n) { return tev_qc_reg_read_exception_with_mask(&asic, 0, 255, r, 0, 0xE, n); },
       1,
       false,
       0,
       0,
       {}},
      {"expected set",
       [&](u32* n) { return tev_qc_reg_read_exception(&asic, 0, 255, r, 1, n); },
       1,
       false,
       3,
       0,
       {line_of("EpfDescInfo is not set(value=0x0) " + at(0), 1),
        line_of("EpfDescInfo is not set(value=0x0) " + at(2), 2),
        line_of("EpfDescInfo is not set(value=0x0) " + at(3), 3)}},
      {"read failure",
       [&](u32* n) { return tev_qc_reg_read_exception(&asic, 0, 255, r, 0, n); },
       1,
       true,
       0,
       ERR_ASIC_HW_DEVICE_ACCESS,
       {valuefor, valuefor, valuefor}},
  };
  for (const case_row& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears faults and call counts between cases.
    kelfault::reset();
    tev_qc_init_api();
    open_log();
    // Writes word 0 of entry 1 directly; other entries stay 0.
    poke(r, 1, 0, c.entry1_word0);
    if (c.fail_entry1) kelfault::fail_nth("asic_reg_read", r, 2, ERR_ASIC_HW_DEVICE_ACCESS);
    u32 count = 99;
    EXPECT_EQ(c.probe(&count), c.status);
    EXPECT_EQ(count, c.count);
    // Every entry is read even after a failure: the walk carries on.
    EXPECT_EQ(kelfault::calls("asic_reg_read", r), 4u);
    EXPECT_EQ(lines(), c.log);
    close_log();
  }
}

TEST_F(QcProbes, LongExceptionProbeComparesWordZeroAsTheHighHalf) {
  const u32 asic = 0;
  const u16 r = reg::NifExceptionInterruptA2;
  // Word 0 is the high half, so the mask's high half, 0xFFC00000, applies to word 0 and leaves its
  // bits 0..21 out.
  const u64 mask = 0xFFC00000FFFFFFFFull;
  struct case_row {
    u32 w0, w1, count;
  };
  // Bits 32..53 (word 0, bits 0..21) are outside the mask.
  const case_row cases[] = {{0x003FFFFF, 0, 0}, {0x00400000, 0, 1}, {0, 0x1, 1}, {0x80000000, 0, 1}};
  for (const case_row& c : cases) {
    poke(r, 0, 0, c.w0);
    poke(r, 0, 1, c.w1);
    u32 count = 99;
    EXPECT_EQ(tev_qc_reg_read_exception_with_mask_long(&asic, 0, 255, r, 0, mask, &count), ERR_ASIC_SW_OK);
    EXPECT_EQ(count, c.count) << std::hex << c.w0 << " " << c.w1;
  }
  // The total was not reset, so after the three mismatches above this line is numbered 4.
  open_log();
  poke(r, 0, 0, 0x80000000);
  poke(r, 0, 1, 0x12);
  u32 count = 0;
  tev_qc_reg_read_exception_with_mask_long(&asic, 0, 255, r, 0, mask, &count);
  // The value is printed as word 0 shifted up 32 bits, or'ed with word 1.
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         line_of("NifExceptionInterruptA2 is set(value=0x8000000000000012) " + at(0), 4)}));
}

TEST_F(QcProbes, FieldProbeComparesEveryRowAndStopsAtTheFirstFailedRead) {
  const u32 asic = 0;
  const qc_field_row rows[] = {row(fld::AqmGlobalHardBufCnt_globalHardCnt),
                               row(fld::AqmGlobalHardBufCnt_highWaterMark, 0x10005), kEnd};
  open_log();
  plant(fld::AqmGlobalHardBufCnt_globalHardCnt, 3);
  plant(fld::AqmGlobalHardBufCnt_highWaterMark, 5);
  u32 count = 99;
  EXPECT_EQ(tev_qc_reg_fields(&asic, 0, reg::AqmGlobalHardBufCnt, &count, rows), ERR_ASIC_SW_OK);
  // globalHardCnt holds 3 against an expected 0, and highWaterMark is also reported.
  EXPECT_EQ(count, 2u);
  // The expected value is printed and judged by its low 16 bits.
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         line_of("AqmGlobalHardBufCnt.globalHardCnt (0x3) is not zero (0x0) " + at(0), 1),
                         line_of("AqmGlobalHardBufCnt.highWaterMark (0x5) is not set (0x5) " + at(0), 2)}));
  // Row 1 mismatches, row 2's read fails: the caller's count stays.
  kelfault::fail_nth("asic_reg_field_read", reg::AqmGlobalHardBufCnt, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  count = 42;
  // The second row's read fails, so the error is returned and the caller's count is not written.
  EXPECT_EQ(tev_qc_reg_fields(&asic, 0, reg::AqmGlobalHardBufCnt, &count, rows), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(count, 42u);
  // Two mismatches from the first run, plus row 1's mismatch before the failed read, give 3.
  EXPECT_EQ(qc_error_total, 3u);
  // Null table, unknown register.
  EXPECT_EQ(tev_qc_reg_fields(&asic, 0, reg::AqmGlobalHardBufCnt, &count, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // REG_ID_END names no register and is rejected.
  EXPECT_EQ(tev_qc_reg_fields(&asic, 0, REG_ID_END, &count, rows), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(count, 42u);
}

TEST_F(QcProbes, LongFieldProbeComparesAll64Bits) {
  const u32 asic = 0;
  const qc_field_row_long rows[] = {
      {fld::IgrPacketCounters_packetsIn.reg, fld::IgrPacketCounters_packetsIn.id,
       fld::IgrPacketCounters_packetsIn.index, 0x100000000ull},
      {REG_ID_END, QC_NO_FIELD, QC_NO_FIELD_INDEX, 0}};
  open_log();
  plant(fld::IgrPacketCounters_packetsIn, 0x100000001ull);
  u32 count = 0;
  // 0x100000001 and 0x100000000 differ only in bit 0 above a set bit 32, which a 32-bit compare
  // would not tell apart from 1 against 0.
  EXPECT_EQ(tev_qc_reg_fields_long(&asic, 0, reg::IgrPacketCounters, &count, rows), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(lines(), (std::vector<std::string>{line_of(
                         "IgrPacketCounters.packetsIn (0x100000001) is not set (0x100000000) " + at(0), 1)}));
  plant(fld::IgrPacketCounters_packetsIn, 0x100000000ull);
  // Count is stored afresh, so a match gives 0.
  EXPECT_EQ(tev_qc_reg_fields_long(&asic, 0, reg::IgrPacketCounters, &count, rows), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0u);
}

// The pair, sum and group probes: what each reports for one disagreement,
// and that a failed read is carried on past and shows in the status.
TEST_F(QcProbes, PairSumAndGroupProbes) {
  const u32 asic = 0;
  const qc_field_row pair[] = {row(fld::FpsFifoPtrStatus_psvFifoRdPtr),
                               row(fld::FpsFifoPtrStatus_psvFifoWrPtr), kEnd};
  const qc_field_row sum[] = {row(fld::IgrPacketCounters_packetsIn), row(fld::IgrPacketCounters_packetsOut),
                              row(fld::IgrPacketCounters_packetsDropped), kEnd};
  open_log();
  plant(fld::FpsFifoPtrStatus_psvFifoRdPtr, 4);
  plant(fld::FpsFifoPtrStatus_psvFifoWrPtr, 6);
  plant(fld::IgrPacketCounters_packetsIn, 10);
  plant(fld::IgrPacketCounters_packetsOut, 7);
  plant(fld::IgrPacketCounters_packetsDropped, 2);
  u32 count = 0;
  // rd 4 against wr 6 gives one mismatch.
  EXPECT_EQ(tev_qc_two_reg_field(&asic, 0, 0, reg::FpsFifoPtrStatus, &count, pair), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1u);
  // 10 against 7 + 2 = 9 gives one mismatch.
  EXPECT_EQ(tev_qc_rwe_summary_counter(&asic, 0, 0, &count, sum), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1u);
  // 7 + 3 = 10 now matches, and no line is written.
  plant(fld::IgrPacketCounters_packetsDropped, 3);
  EXPECT_EQ(tev_qc_rwe_summary_counter(&asic, 0, 0, &count, sum), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0u);
  // Group probe over the single TLA instance: the reference compares A with B.
  EXPECT_EQ(tev_qc_fps_counters(&asic, 0, 0, 1, 0, &count, pair), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(
      lines(),
      (std::vector<std::string>{
          line_of("FpsFifoPtrStatus psvFifoRdPtr(0x4) is not equal to FpsFifoPtrStatus psvFifoWrPtr(0x6) " +
                      at(0) + ".",
                  1),
          line_of("IgrPacketCounters.packetsIn(0xa) is not equal to ((IgrPacketCounters.packetsOut(0x7)) + "
                  "(IgrPacketCounters.packetsDropped(0x2))) on " +
                      at(0),
                  2),
          line_of("FpsFifoPtrStatus[0][0]: psvFifoRdPtr 0x4 is not equal to FpsFifoPtrStatus[0][0]: "
                  "psvFifoWrPtr 0x6.",
                  3)}));
  // A failed read: the walk goes on, nothing is compared, the status shows it.
  kelfault::fail_nth("asic_reg_field_read", reg::FpsFifoPtrStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // Seeded with 9: the probe zeroes the count before the walk, and the failed read leaves nothing
  // compared.
  count = 9;
  EXPECT_EQ(tev_qc_two_reg_field(&asic, 0, 0, reg::FpsFifoPtrStatus, &count, pair),
            ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(count, 0u);
  // The unary plus turns each captureless lambda into a function pointer, so the braced list has
  // one element type.
  for (auto* bad : {+[](u32* n) {
                      const u32 a = 0;
                      return tev_qc_two_reg_field(&a, 0, 0, 1, n, nullptr);
                    },
                    +[](u32* n) {
                      const u32 a = 0;
                      return tev_qc_rwe_summary_counter(&a, 0, 0, n, nullptr);
                    },
                    +[](u32* n) {
                      const u32 a = 0;
                      return tev_qc_fps_counters(&a, 0, 0, 1, 0, n, nullptr);
                    }}) {
    u32 n = 5;
    EXPECT_EQ(bad(&n), ERR_ASIC_SW_NULL_PARAM);
    // A null table is rejected before the count is touched.
    EXPECT_EQ(n, 5u);
  }
}

// A probe run on a core the register does not have reads nothing good: the
// failed reads show in the status and the log, never as mismatches.
TEST_F(QcProbes, AProbeOnAMissingCoreReportsTheReadStatus) {
  const u32 asic = 0;
  open_log();
  u32 count = 9;
  EXPECT_EQ(tev_qc_reg_read_exception(&asic, 1, 255, reg::AqmExceptionInterruptA0, 0, &count),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"INFO: Error in reading register valuefor AqmExceptionInterruptA0 "
                                      "eCode value is 8"}));
}

}  // namespace

// Crypto module SA tables: SA entries from the caller's record and back,
// replay windows, the start-up clear and its order, the DTLS threshold and the
// geometry answers.
#include <cstring>

#include "ports/ports_fixture.h"
#include "tev_kit.h"

namespace {

// Helpers like SecCrypto's, but for any entry e of a table register.
class SecSa : public Ports {
 protected:
  // VK and ORVEN describe the 31 fields of the caller's SA; VN lays its
  // entry out its own way.
  static bool has_sa_fields() { return kVariant != variant::VN; }
  // Snapshots entry e as a vector of its words(reg_id) words.
  static std::vector<u32> entry(u16 reg_id, u32 e) {
    std::vector<u32> out;
    for (u32 w = 0; w < words(reg_id); ++w) out.push_back(word(reg_id, e, w));
    return out;
  }
  static void fill(u16 reg_id, u32 e, u32 value) {
    for (u32 w = 0; w < words(reg_id); ++w) poke(reg_id, e, w, value);
  }
};

// Member and field of every SA field, with a value of the field's width.
struct SaMember {
  const char* name;
  kel_field_ref field;
  u64 value;
  // Sets the named member of a record, cast to that member's own type.
  void (*store)(cm_sa_entry&, u64);
  // Reads the named member back, widened to u64.
  u64 (*load)(const cm_sa_entry&);
};
// Builds one SaMember by token-pasting the member name onto the SecSAEntryTable field name; both
// lambdas capture nothing, so they become plain function pointers.
#define MEMBER(name, value)                                                                                   \
  SaMember {                                                                                                  \
#name, fld::SecSAEntryTable_##name, value,                                                                \
        [](cm_sa_entry & r,                                                                                   \
           u64 v) { r.name = static_cast<decltype(r.name)>(v); },                                             \
                                                               [](const cm_sa_entry&                          \
                                                                      r) { return static_cast<u64>(r.name); } \
  }
// Distinct byte patterns make a swapped or truncated field show, e.g. a 48-bit 0xA1A2A3A4A5A6 for
// the salt; the 3 for replayWindowSize sits just below the 4 refused later.
const SaMember kMembers[] = {
    MEMBER(checkVersionOrL4HeaderType, 1),
    MEMBER(nonCapwapDtlsSessionOrInsertIV, 1),
    MEMBER(replayCheckEnable, 1),
    MEMBER(replayWindowSize, 3),
    MEMBER(cryptoAlgorithm, 5),
    MEMBER(cryptoProtocol, 6),
    MEMBER(direction, 1),
    MEMBER(valid, 1),
    MEMBER(dtlsVersionOrPreSectagL4HeaderOffset, 0xFEFD),
    MEMBER(dtlsTypeOrPreSecAuthLen, 0x17),
    MEMBER(dtlsSequenceNumberOrSalt0To47, 0xA1A2A3A4A5A6),
    MEMBER(dtlsEpochOrSalt48To63, 0xB1B2),
    MEMBER(encryptionKeyWord0, 0x0001020304050607),
    MEMBER(encryptionKeyWord1, 0x08090A0B0C0D0E0F),
    MEMBER(encryptionKeyWord2, 0x1011121314151617),
    MEMBER(encryptionKeyWord3, 0x18191A1B1C1D1E1F),
    MEMBER(authKeyWord0, 0x20212223),
    MEMBER(authKeyOpadOrHSquareWord0, 0x24252627),
    MEMBER(authKeyWord1, 0x28292A2B2C2D2E2F),
    MEMBER(authKeyWord2, 0x3031323334353637),
    MEMBER(authKeyOpadOrHSquareWord1, 0x38393A3B3C3D3E3F),
    MEMBER(authKeyOpadOrHSquareWord2, 0x4041424344454647),
    MEMBER(capwapDtlsHdrTemplateOrConfOffset, 0x48494A4B),
    MEMBER(initVectorSalt, 0x4C4D4E4F),
    MEMBER(initVectorNonceExplicit, 0x5051525354555657),
    MEMBER(extendedSequenceNumber, 1),
    MEMBER(seqnOverflow, 1),
    MEMBER(ipsecModeOrAN1, 1),
    MEMBER(ipsecProtocolOrAN0, 1),
    MEMBER(spi, 0xC0C1C2C3),
    MEMBER(sci, 0xD0D1D2D3D4D5D6D7),
};
#undef MEMBER

TEST_F(SecSa, EveryFieldRoundTrips) {
  // Ties the table to the 31 SA fields, so an added or dropped field breaks the build.
  static_assert(std::size(kMembers) == 31);
  if (!has_sa_fields()) GTEST_SKIP() << "VN has its own SA layout";
  cm_sa_entry rec{};
  rec.reserved = 0xFFFFFFFF;  // not an SA field: never written
  for (const SaMember& m : kMembers) m.store(rec, m.value);
  // Entry 2047 is the last of the 2048 entries these variants report in WordIndexAndGeometry.
  fill(reg::SecSAEntryTable, 2047, 0xA5A5A5A5);
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 2047, 1, &rec), ERR_ASIC_SW_OK);
  for (const SaMember& m : kMembers) EXPECT_EQ(get(m.field, 2047), m.value) << m.name;

  // Read back: one field read each, every member filled, the first left alone.
  cm_sa_entry back{};
  back.reserved = 0x1234;
  watch();
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 2047, 0, &back), ERR_ASIC_SW_OK);
  // Exactly one field read per member, 31 in all, and no writes.
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::SecSAEntryTable), 31u);
  EXPECT_EQ(writes_logged(), 0u);
  for (const SaMember& m : kMembers) EXPECT_EQ(m.load(back), m.value) << m.name;
  EXPECT_EQ(back.reserved, 0x1234u);
}

TEST_F(SecSa, AZeroSaIsAZeroEntryAndAnInvalidOneIsNotWritten) {
  if (!has_sa_fields()) GTEST_SKIP() << "VN has its own SA layout";
  fill(reg::SecSAEntryTable, 5, 0xA5A5A5A5);
  cm_sa_entry rec{};
  // A zero record gives 32 zero words, clearing the 0xA5 fill, so the write builds the entry from
  // zero.
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 5, 1, &rec), ERR_ASIC_SW_OK);
  EXPECT_EQ(entry(reg::SecSAEntryTable, 5), std::vector<u32>(32, 0))
      << "128 bytes, nothing set beyond the fields";

  // A member too wide for its field: refused, the entry keeps what it held.
  const struct {
    const char* name;
    void (*spoil)(cm_sa_entry&);
  } rows[] = {
      {"window size 4", [](cm_sa_entry& r) { r.replayWindowSize = 4; }},
      {"49-bit salt", [](cm_sa_entry& r) { r.dtlsSequenceNumberOrSalt0To47 = u64{1} << 48; }},
      {"valid 2", [](cm_sa_entry& r) { r.valid = 2; }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    cm_sa_entry bad{};
    // A nonzero spi keeps each bad record from being all zero apart from the spoiled member.
    bad.spi = 0x1234;
    r.spoil(bad);
    fill(reg::SecSAEntryTable, 5, 0x5A5A5A5A);
    watch();
    EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 5, 1, &bad), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    // No write at all, so every width is checked before the first field reaches the entry.
    EXPECT_EQ(writes_logged(), 0u);
  }
}

TEST_F(SecSa, RefusedSaIndexesAndRecords) {
  cm_sa_entry rec{};
  watch();
  // The every-entry number would put one SA into every entry.
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, tev::kAllEntries, 1, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, tev::kAllEntries, 0, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 1, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 1, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  cm_replay_window win{};
  EXPECT_EQ(tev_cm_asic_anti_replay_table(0, 0, tev::kAllEntries, &win, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_cm_asic_anti_replay_table(0, 0, 1, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // Past the table: the access layer's refusal.
  const u32 past = geometry(reg::SecSAEntryTable).numEntries;
  if (has_sa_fields()) {
    EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, past, 1, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  }
  EXPECT_EQ(tev_cm_asic_anti_replay_table(0, 0, geometry(reg::SecReplayWindowTable).numEntries, &win, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(SecSa, ReplayWindow) {
  // A 64-bit sequence number followed by eight window words, 0x10..0x17.
  cm_replay_window win{0x0123456789ABCDEF, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
  fill(reg::SecReplayWindowTable, 9, 0xA5A5A5A5);
  EXPECT_EQ(tev_cm_asic_anti_replay_table(0, 0, 9, &win, 1), ERR_ASIC_SW_OK);
  // Register word 7 takes the low half (0x89ABCDEF), word 6 the high half, words 8..15 the window,
  // and words 0..5 end 0 despite the fill.
  std::vector<u32> want(16, 0);
  want[7] = 0x89ABCDEF;  // the low word of the sequence number
  want[6] = 0x01234567;
  for (u32 i = 0; i < 8; ++i) want[8 + i] = 0x10 + i;
  EXPECT_EQ(entry(reg::SecReplayWindowTable, 9), want);

  cm_replay_window back{};
  EXPECT_EQ(tev_cm_asic_anti_replay_table(0, 0, 9, &back, 0), ERR_ASIC_SW_OK);
  // Read-back must rebuild the caller's record byte for byte.
  EXPECT_EQ(0, std::memcmp(&back, &win, sizeof win));
}

TEST_F(SecSa, InitialisationOrder) {
  poison(reg::SecReplayWindowTable);
  poison(reg::SecSAEntryTable);
  // Start-up clears the replay-window table, then the SA table, then sets the DTLS threshold, in
  // that order.
  EXPECT_EQ(tev_cm_asic_init_tables(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::written_regs(),
            (std::vector<u16>{reg::SecReplayWindowTable, reg::SecSAEntryTable, reg::SecDtlsSeqNumThreshold}));
  EXPECT_TRUE(corners_hold(reg::SecReplayWindowTable, 0));
  EXPECT_TRUE(corners_hold(reg::SecSAEntryTable, 0));
  // The threshold's first word takes 0xFFFF and its second 0xFFFFFFFF.
  EXPECT_EQ(word(reg::SecDtlsSeqNumThreshold, 0, 0), 0xFFFFu);
  EXPECT_EQ(word(reg::SecDtlsSeqNumThreshold, 0, 1), 0xFFFFFFFFu);

  // A failed replay-window clear ends it; a failed SA clear does not.
  const struct {
    u16 failing;
    std::vector<u16> written;
  } rows[] = {
      {reg::SecReplayWindowTable, {reg::SecReplayWindowTable}},
      {reg::SecSAEntryTable, {reg::SecReplayWindowTable, reg::SecSAEntryTable, reg::SecDtlsSeqNumThreshold}},
      {reg::SecDtlsSeqNumThreshold,
       {reg::SecReplayWindowTable, reg::SecSAEntryTable, reg::SecDtlsSeqNumThreshold}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.failing);
    kelfault::reset();
    kelfault::fail_nth("asic_reg_write", r.failing, 1, ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(tev_cm_asic_init_tables(0), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(kelfault::written_regs(), r.written);
  }
}

TEST_F(SecSa, WordIndexAndGeometry) {
  // Indexes below 8 map to 7 - i, e.g. 3 gives 4; 8 and anything larger, even 0xFFFFFFFF, give 0.
  const std::pair<u32, u32> index[] = {{0, 7}, {3, 4}, {7, 0}, {8, 0}, {0xFFFFFFFF, 0}};
  for (const auto& [i, w] : index) EXPECT_EQ(tev_cm_asic_sa_entry_get_word_index(i), w) << i;

  u32 a = 0, b = 0, entries = 0, c = 0, d = 0;
  EXPECT_EQ(tev_cm_get_sa_offload_stats_info(0, 0, &a, &b, &entries, &c, &d), ERR_ASIC_SW_OK);
  EXPECT_EQ(entries, geometry(reg::SecStatisticsTable).numEntries);
  if (kVariant == variant::VK) {
    EXPECT_EQ((std::vector<u32>{a, b, entries, c, d}), (std::vector<u32>{32, 32, 2048, 16, 6}));
  }
  // A failed entry count is returned with the last two left as they were.
  a = b = c = d = 0xEE;
  kelfault::fail_nth("asic_get_reg_num_entries", reg::SecStatisticsTable, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_cm_get_sa_offload_stats_info(0, 0, &a, &b, &entries, &c, &d), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ((std::vector<u32>{a, b, c, d}), (std::vector<u32>{32, 32, 0xEE, 0xEE}));
  // A null last pointer is refused.
  EXPECT_EQ(tev_cm_get_sa_offload_stats_info(0, 0, &a, &b, &entries, &c, nullptr), ERR_ASIC_SW_NULL_PARAM);

  u32 n = 0xEE;
  EXPECT_EQ(_tev_get_sec_sa_entry_table_info_num_entries(0, &n), ERR_ASIC_SW_OK);
  // VN reports 400 SA entries, the others 2048.
  EXPECT_EQ(n, kVariant == variant::VN ? 400u : 2048u);
  n = 0xEE;
  EXPECT_EQ(tev_cm_init_check(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, geometry(reg::SecSAEntryTable).numEntries);
  u8 cores = 0xEE;
  EXPECT_EQ(tev_get_sec_sa_entry_table_info_num_cores(0, &cores), ERR_ASIC_SW_OK);
  EXPECT_GE(cores, 1u);
  u16 inst = 0xEE;
  EXPECT_EQ(tev_get_sec_sa_entry_table_info_num_instances(0, &inst), ERR_ASIC_SW_OK);
  EXPECT_EQ(inst, 1u);
  // A failed query leaves 0.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::SecSAEntryTable, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_cm_init_check(0, &n), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(n, 0u);
  watch();
  EXPECT_EQ(tev_cm_init_check(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(_tev_get_sec_sa_entry_table_info_num_entries(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_sec_sa_entry_table_info_num_cores(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_sec_sa_entry_table_info_num_instances(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Null outputs are refused before the entry count is asked for.
  EXPECT_EQ(kelfault::calls("asic_get_reg_num_entries"), 0u);

  u32 base = 0;
  EXPECT_EQ(tev_cm_get_sec_stats_src_base_addr(0, 0, &base), ERR_ASIC_SW_OK);
  EXPECT_EQ(base, addr(reg::SecStatisticsTable));
  EXPECT_EQ(tev_cm_get_sec_stats_src_base_addr(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(SecSa, ServiceTransitionAndStubs) {
  // Entries 9 and 8 are given known field values before the call.
  put(fld::RmuServiceTransitionTable_destinationEngine, 3, 9);
  put(fld::RmuServiceTransitionTable_decryptOnly, 1, 9);
  put(fld::RmuServiceTransitionTable_destinationEngine, 3, 8);
  EXPECT_EQ(tev_cm_asic_set_service_transition_table(), ERR_ASIC_SW_OK);
  // Only entry 9's destinationEngine returns to 0; its decryptOnly keeps 1 and entry 8 keeps 3.
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_destinationEngine, 9), 0u);
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_decryptOnly, 9), 1u);
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_destinationEngine, 8), 3u);
  watch();
  // These two calls return OK and touch no register.
  EXPECT_EQ(tev_cm_asic_sa_entry_one_word(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_cm_write_sec_ib_rmu_buf_threshold(), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

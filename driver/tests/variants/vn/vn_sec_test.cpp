// The VN security engine: its SA entry from the caller's record and back, SA
// numbers past the table, the set-ups reduced to the GCM flag (and the CAPWAP
// flow flag for DTLS), no front-side-stacking MACsec.
#include <cstring>
#include <iterator>

#include "tev_field_fixture.h"
#include "vtlog_capture.h"

namespace {

constexpr tev_status OK = ERR_ASIC_SW_OK;
constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;

class VnSec : public FieldBringUp {
 protected:
  // Sets every word of entry e to one value, so any word a write leaves alone still shows the
  // marker.
  static void fill(u32 e, u32 value) {
    for (u32 w = 0; w < words(reg::SecSAEntryTable); ++w) poke(reg::SecSAEntryTable, e, w, value);
  }
  // Reads entry e back word by word, in the same order that fill writes it.
  static std::vector<u32> entry(u32 e) {
    std::vector<u32> out;
    for (u32 w = 0; w < words(reg::SecSAEntryTable); ++w) out.push_back(word(reg::SecSAEntryTable, e, w));
    return out;
  }
};

// A member of the record, its field and a value of the field's width.
struct SaMember {
  const char* name;
  // offset is the member's byte offset in sec_sa_entry. size comes from sizeof of that member, so
  // store and load copy exactly its bytes.
  size_t offset, size;
  kel_field_ref field;
  u64 value;
};
// Stringizes the member name for failure messages and pastes it onto the field name, so each
// member is paired with the field of the same name.
#define MEMBER(name, offset, value) \
  SaMember { #name, offset, sizeof(sec_sa_entry::name), fld::SecSAEntryTable_##name, value }
// Each value is different, so a member read into or written from the wrong field fails its own
// check.
const SaMember kMembers[] = {
    MEMBER(checkVersion, 4, 1),
    MEMBER(nonCapwapDtlsSession, 8, 1),
    MEMBER(replayCheckEnable, 12, 1),
    MEMBER(replayWindowSize, 16, 3),
    MEMBER(cryptoAlgorithm, 20, 5),
    MEMBER(cryptoProtocol, 24, 6),
    MEMBER(direction, 28, 1),
    MEMBER(valid, 32, 1),
    MEMBER(dtlsVersion, 36, 0xFEFD),
    MEMBER(dtlsType, 40, 0x17),
    MEMBER(dtlsSequenceNumber, 48, 0xA1A2A3A4A5A6),
    MEMBER(dtlsEpoch, 56, 0xB1B2),
    MEMBER(encryptionKeyWord0, 64, 0x0001020304050607),
    MEMBER(encryptionKeyWord1, 72, 0x08090A0B0C0D0E0F),
    MEMBER(encryptionKeyWord2, 80, 0x1011121314151617),
    MEMBER(encryptionKeyWord3, 88, 0x18191A1B1C1D1E1F),
    MEMBER(authKeyWord0, 96, 0x20212223),
    MEMBER(authKeyOpadOrHSquareWord0, 100, 0x24252627),
    MEMBER(authKeyWord1, 104, 0x28292A2B2C2D2E2F),
    MEMBER(authKeyWord2, 112, 0x3031323334353637),
    MEMBER(authKeyOpadOrHSquareWord1, 120, 0x38393A3B3C3D3E3F),
    MEMBER(authKeyOpadOrHSquareWord2, 128, 0x4041424344454647),
    MEMBER(capwapDtlsHdrTemplate, 136, 0x48494A4B),
    MEMBER(initVectorSalt, 140, 0x4C4D4E4F),
    MEMBER(initVectorNonceExplicit, 144, 0x5051525354555657),
};
#undef MEMBER

// Copies the first m.size bytes of v, which on a little-endian host are its low bytes, to the
// member's offset.
void store(sec_sa_entry& rec, const SaMember& m, u64 v) {
  std::memcpy(reinterpret_cast<char*>(&rec) + m.offset, &v, m.size);
}
// Starts from zero, so a member narrower than 8 bytes loads zero-extended and compares directly
// with m.value.
u64 load(const sec_sa_entry& rec, const SaMember& m) {
  u64 v = 0;
  std::memcpy(&v, reinterpret_cast<const char*>(&rec) + m.offset, m.size);
  return v;
}

TEST_F(VnSec, SaRoundTripsAtEveryOffsetAndNoKeyIsTraced) {
  // 25 members, which matches the 25 field reads expected for the read back below.
  static_assert(std::size(kMembers) == 25);
  sec_sa_entry rec{};
  // All ones in a member that is not a field, so it would show up if it leaked into the entry.
  rec.reserved = 0xFFFFFFFF;  // not an SA field
  for (const SaMember& m : kMembers) store(rec, m, m.value);
  // The marker in entry 399 shows that the write builds the entry anew and does not merge with old
  // contents.
  fill(399, 0xA5A5A5A5);
  vtlog_clear();
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 399, 1, &rec), OK);
  for (const SaMember& m : kMembers) EXPECT_EQ(get(m.field, 399), m.value) << m.name;
  // Built from zero: the words no field covers are 0.
  EXPECT_EQ(word(reg::SecSAEntryTable, 399, 18), 0u);
  EXPECT_EQ(word(reg::SecSAEntryTable, 399, 27), 0u);

  sec_sa_entry back{};
  back.reserved = 0x1234;
  watch();
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 399, 0, &back), OK);
  // One field read per member and no write: reading an entry never does a read-modify-write.
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::SecSAEntryTable), 25u);
  EXPECT_EQ(writes_logged(), 0u);
  for (const SaMember& m : kMembers) EXPECT_EQ(load(back, m), m.value) << m.name;
  EXPECT_EQ(back.reserved, 0x1234u);
  // Nothing is logged during the read, so no key value reaches the log.
  EXPECT_TRUE(vtlog_records().empty());

  // A failed field read leaves its member and the others are still read.
  back = {};
  kelfault::reset();
  // The first field read fails. The test shows valid is that member: it stays 0 while the last
  // member is still filled in.
  kelfault::fail_nth("asic_reg_field_read", reg::SecSAEntryTable, 1, kHw);
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 399, 0, &back), kHw);
  EXPECT_EQ(back.valid, 0u);
  EXPECT_EQ(back.initVectorNonceExplicit, 0x5051525354555657u);
}

TEST_F(VnSec, AValueTooWideWritesNothing) {
  // Each row puts one member one past its field's width: a 2-bit window, a 48-bit sequence number,
  // an 8-bit type.
  const struct {
    const char* name;
    void (*spoil)(sec_sa_entry&);
  } rows[] = {
      {"window size 4", [](sec_sa_entry& r) { r.replayWindowSize = 4; }},
      {"49-bit sequence number", [](sec_sa_entry& r) { r.dtlsSequenceNumber = u64{1} << 48; }},
      {"type 256", [](sec_sa_entry& r) { r.dtlsType = 256; }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    sec_sa_entry bad{};
    bad.valid = 1;
    r.spoil(bad);
    fill(5, 0x5A5A5A5A);
    watch();
    // The width check comes before any access, so the entry keeps its marker in every word.
    EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 5, 1, &bad), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(entry(5), std::vector<u32>(words(reg::SecSAEntryTable), 0x5A5A5A5A));
  }
}

TEST_F(VnSec, SaNumbersPastTheTableAndNullRecords) {
  sec_sa_entry rec{};
  watch();
  // 399 is accepted above and 400 is refused, so the table has 400 entries. The two larger numbers
  // are refused as well.
  for (u32 sa : {400u, 0xFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(sa);
    EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, sa, 0, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, sa, 1, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  }
  // Null records and null configs are refused before any register access, as the count of zero
  // accesses below confirms.
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_cm_asic_sec_sa_entry(0, 0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  for (auto op : {tev_sec_ipsec_set, tev_sec_wanmacsec_set, tev_sec_fabricsec_set, tev_sec_dtlssec_set})
    EXPECT_EQ(op(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_macsec_is_fss_macsec_supported(nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(VnSec, SetUpsSetOrClearTheGcmFlagOnly) {
  for (auto op : {tev_sec_ipsec_set, tev_sec_wanmacsec_set, tev_sec_fabricsec_set}) {
    // SA 37: bit 5 of row 2; the row's other flags stay.
    poke(reg::SecSAGcmTable, 2, 0, 0x8001);
    sec_service_config c{};
    c.sa = 37;
    c.gcm = 1;
    kelfault::reset();
    EXPECT_EQ(op(0, 0, &c), OK);
    EXPECT_EQ(word(reg::SecSAGcmTable, 2), 0x8021u);
    // Only the GCM table is written, and clearing gcm restores exactly the old row.
    EXPECT_EQ(kelfault::written_regs(), std::vector<u16>{reg::SecSAGcmTable});
    c.gcm = 0;
    EXPECT_EQ(op(0, 0, &c), OK);
    EXPECT_EQ(word(reg::SecSAGcmTable, 2), 0x8001u);
    // A row that cannot be read is not written.
    kelfault::reset();
    // The row is read, changed and written back, so a failed read leaves nothing to write.
    kelfault::fail_nth("asic_reg_read", reg::SecSAGcmTable, 1, kHw);
    EXPECT_EQ(op(0, 0, &c), kHw);
    EXPECT_TRUE(kelfault::written_regs().empty());
    // 4096 is refused before any access.
    c.sa = 4096;
    EXPECT_EQ(op(0, 0, &c), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  }
}

TEST_F(VnSec, DtlsSetsTheCapwapFlowFlagAndNeverClearsIt) {
  sec_service_config c{};
  c.sa = 37;
  c.gcm = 1;
  c.capwap_flow = 1;
  EXPECT_EQ(tev_sec_dtlssec_set(0, 0, &c), OK);
  // The fixture leaves the row at zero, so bit 5 of row 2 alone gives 0x20 in both tables.
  EXPECT_EQ(word(reg::SecSAGcmTable, 2), 0x20u);
  EXPECT_EQ(word(reg::SecCapwapDtlsTable, 2), 0x20u);
  // Without CAPWAP flow the flag operation still reads and writes the row,
  // and the bit stays set.
  c.capwap_flow = 0;
  c.gcm = 0;
  kelfault::reset();
  EXPECT_EQ(tev_sec_dtlssec_set(0, 0, &c), OK);
  // With capwap_flow 0 the CAPWAP row is still read once and written, and its bit stays at 0x20.
  // GCM is cleared as asked.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::SecCapwapDtlsTable), 1u);
  EXPECT_EQ(kelfault::written_regs(), (std::vector<u16>{reg::SecSAGcmTable, reg::SecCapwapDtlsTable}));
  EXPECT_EQ(word(reg::SecCapwapDtlsTable, 2), 0x20u);
  EXPECT_EQ(word(reg::SecSAGcmTable, 2), 0u);
  // Both steps are made and ORed.
  kelfault::reset();
  // The GCM step fails at its read and writes nothing. The CAPWAP step still writes, and the
  // failure comes back.
  kelfault::fail_nth("asic_reg_read", reg::SecSAGcmTable, 1, kHw);
  EXPECT_EQ(tev_sec_dtlssec_set(0, 0, &c), kHw);
  EXPECT_EQ(kelfault::written_regs(), std::vector<u16>{reg::SecCapwapDtlsTable});
}

TEST_F(VnSec, NoFrontSideStackingMacsec) {
  u32 supported = 7;
  // 7 beforehand shows that the call writes the answer, 0.
  EXPECT_EQ(tev_macsec_is_fss_macsec_supported(&supported), OK);
  EXPECT_EQ(supported, 0u);
}

}  // namespace

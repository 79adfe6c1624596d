// VarnLink and ECR hashing, destination tables, DMI TCAM and AD, adjustments
// and the packet processors' hash configuration.
#include <cstring>
#include <tuple>

#include "tev/lookup.h"
#include "tev_field_fixture.h"

namespace {

// Adds nothing to FieldBringUp; it only groups the VarnLink and ECR tests under one name.
class FemVarnLink : public FieldBringUp {};

// Each accessor is driven through the same cycle: write an image, check the entry's last word in
// the register model, read it back into a filled buffer, then inject a read fault and pass a null
// buffer.
TEST_F(FemVarnLink, WholeEntryHashTables) {
  using rw_fn = tev_status (*)(u32 asic, u32 write, void* buf);
  // The op adapts each accessor to one shape, with w = 1 writing and 0 reading; reg and entry
  // locate the word checked in the model, and bytes is the entry size, from 8 up to the 64 that
  // fills the whole 16-word buffer.
  const struct {
    const char* what;
    rw_fn op;
    u16 reg;
    u32 entry, bytes;
  } rows[] = {
      {"ec fields", [](u32 a, u32 w, void* b) { return tev_fem_ec_hash_fields_enable(a, 0, w, b); },
       reg::IgrEcHashFieldsProfile, 0, 64},
      {"ecr fields",
       [](u32 a, u32 w, void* b) { return tev_fem_ecr_hash_fields_enable(a, 0, w, static_cast<u32*>(b)); },
       reg::IgrEcrHashFieldsEnableTable, 0, 8},
      {"ec packet types",
       [](u32 a, u32 w, void* b) { return tev_fem_ec_hash_fields_pak_types_enable(a, 0, w, b); },
       reg::IgrEcHashFieldsPacketTypeEnables, 0, 32},
      {"ecr packet types",
       [](u32 a, u32 w, void* b) { return tev_fem_ecr_hash_fields_pak_types_enable(a, 0, 1, w, b); },
       reg::IgrEcrHashFieldsPacketTypeEnables, 1, 32},
  };
  for (const auto& r : rows) {
    u32 img[16], back[16];
    // Word i is 0x01000000 * (i + 1) + bytes, so for an 8-byte entry word 0 is 0x01000008 and word
    // 1 is 0x02000008. Every word differs within a row and across rows, so a dropped, shifted or
    // swapped word shows.
    for (u32 i = 0; i < 16; ++i) img[i] = 0x01000000 * (i + 1) + r.bytes;
    EXPECT_EQ(r.op(0, 1, img), ERR_ASIC_SW_OK) << r.what;
    // Only the entry's last word is checked directly, at index bytes / 4 - 1 (15 for 64 bytes, 1
    // for 8), which catches a write that stops short.
    EXPECT_EQ(word(r.reg, r.entry, r.bytes / 4 - 1), img[r.bytes / 4 - 1]) << r.what;
    std::memset(back, 0xEE, sizeof back);
    EXPECT_EQ(r.op(0, 0, back), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(std::memcmp(back, img, r.bytes), 0) << r.what;
    // For entries under 64 bytes, the word just past the entry must still hold the 0xEE fill, so
    // the read stopped at the entry; for 64 bytes the buffer has no such word and the check passes
    // trivially.
    EXPECT_EQ(r.bytes < 64 ? back[r.bytes / 4] : 0xEEEEEEEEu, 0xEEEEEEEEu)
        << r.what << ": nothing past the entry";
    std::memset(back, 0xEE, sizeof back);
    // The first read of this register fails, and the accessor must pass the hardware error up
    // without having copied anything into back.
    kelfault::fail_nth("asic_reg_read", r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, 0, back), ERR_ASIC_HW_DEVICE_ACCESS) << r.what;
    EXPECT_EQ(back[0], 0xEEEEEEEEu) << r.what << ": a failed read leaves the buffer";
    EXPECT_EQ(r.op(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM) << r.what;
  }
}

TEST_F(FemVarnLink, SelectsIdsRangesAndBases) {
  u32 v = 3;
  EXPECT_EQ(tev_fem_asic_igr_ec_hash_poly(0, 0, &v, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrVarnLinkHashConfig_varnLinkHash, 1), 3u);
  v = 1;
  EXPECT_EQ(tev_fem_asic_igr_ecr_hash_config(0, 0, &v, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrEcrHashConfig_ecrHash, 1), 1u);

  using id_fn = tev_status (*)(u32, u32, u32*, u32);
  // Both unique-id accessors take the id as two words: id[0] goes to the upper field and id[1] to
  // the lower; the last argument 1 writes and 0 reads.
  for (auto [op, upper, lower] : {std::tuple<id_fn, kel_field_ref, kel_field_ref>{
                                      tev_fem_asic_igr_ec_uniq_id, fld::IgrVarnLinkUniqueID_uniqueIdUpper,
                                      fld::IgrVarnLinkUniqueID_uniqueIdLower},
                                  std::tuple<id_fn, kel_field_ref, kel_field_ref>{
                                      tev_fem_asic_igr_ecr_uniq_id, fld::IgrEcrUniqueID_uniqueIdUpper,
                                      fld::IgrEcrUniqueID_uniqueIdLower}}) {
    u32 id[2] = {0xBEEF, 0x12345678};
    EXPECT_EQ(op(0, 0, id, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(upper), 0xBEEFu);
    EXPECT_EQ(get(lower), 0x12345678u);
    u32 back[2] = {};
    EXPECT_EQ(op(0, 0, back, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(back[0], 0xBEEFu);
    EXPECT_EQ(back[1], 0x12345678u);
    // 0x10000 is one past 16 bits, so the upper field is refused at that width.
    id[0] = 0x10000;
    EXPECT_EQ(op(0, 0, id, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(op(0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  }

  // Station-index range in units of 512.
  put(fld::IgrEcrStationIndexRange_ecrSiRange, 3);
  u32 offset = 0;
  // A read converts the field to an offset in units of 512: 3 * 512 = 1536.
  EXPECT_EQ(tev_fem_asic_igr_ecr_si_range(0, 0, &offset, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(offset, 1536u);
  // A write divides back: 65024 / 512 = 127.
  offset = 65024;
  EXPECT_EQ(tev_fem_asic_igr_ecr_si_range(0, 0, &offset, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrEcrStationIndexRange_ecrSiRange), 127u);
  // 1000 = 512 + 488 is not a multiple of 512, so it is refused, and no access is logged, because
  // the check comes before any register access.
  offset = 1000;
  watch();
  EXPECT_EQ(tev_fem_asic_igr_ecr_si_range(0, 0, &offset, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_fem_asic_igr_ecr_si_range(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);

  v = 0x7F;
  EXPECT_EQ(tev_fem_asic_igr_di_ucast_base(0, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrDestIndexUnicastBase_unicastDestIndexBase), 0x7Fu);
  v = 0x20;
  // 0x20 needs six bits and is refused; 0x1F fits, so the ASIC id field is five bits wide.
  EXPECT_EQ(tev_fem_asic_igr_asic_id(0, 0, &v, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  v = 0x1F;
  EXPECT_EQ(tev_fem_asic_igr_asic_id(0, 0, &v, 1), ERR_ASIC_SW_OK);
  v = 0;
  EXPECT_EQ(tev_fem_asic_igr_asic_id(0, 0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x1Fu);
}

TEST_F(FemVarnLink, DestinationTables) {
  // On VN the calls under test are stubs, so the table contents cannot be checked there.
  if (kVariant == variant::VN) GTEST_SKIP() << "a stub on VN (tev_vn_test)";
  // Non-default values are seeded first, so that what init clears and what it keeps both show.
  put(fld::IgrDestIndexExpansionTable_rietBaseOffset, 0xABC, 7);
  put(fld::IgrLocalAggregateDiBcam_destIndex, 0x1234, 63);
  // Init clears the BCAM destIndex at both ends and sets the expansion destIndex to 0xFFFF, but it
  // leaves rietBaseOffset at 0xABC, so it writes fields rather than whole entries.
  EXPECT_EQ(tev_stub_igr_init(0), ERR_ASIC_SW_OK);
  for (u32 e : {0u, 63u}) EXPECT_EQ(get(fld::IgrLocalAggregateDiBcam_destIndex, e), 0u);
  for (u32 e : {0u, 7u}) EXPECT_EQ(get(fld::IgrDestIndexExpansionTable_destIndex, e), 0xFFFFu);
  EXPECT_EQ(get(fld::IgrDestIndexExpansionTable_rietBaseOffset, 7), 0xABCu);
  EXPECT_EQ(tev_fem_asic_igr_local_aggr_dibcam(0, 0, 5, 0xCAFE), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrLocalAggregateDiBcam_destIndex, 5), 0xCAFEu);

  // The flag is stored inverted: 0 gives loadBalHashSelect 1, and 1 gives 0.
  for (u32 flag : {0u, 1u}) {
    EXPECT_EQ(tev_fem_asic_igr_ec_local_table(0, 0, 9, 0, 1, 2, 3, 4, flag), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::IgrLocalVarnLinkTable_loadBalHashSelect, 9), flag ^ 1u);
  }
  EXPECT_EQ(get(fld::IgrLocalVarnLinkTable_coreSelectL, 9), 1u);
  EXPECT_EQ(get(fld::IgrLocalVarnLinkTable_localDestinationH, 9), 4u);
  // A failure of an early write is reported; the later writes are still made.
  watch();
  // The first field write to this table fails, yet all five field writes are made and the last
  // value, 8, still lands in localDestinationH.
  kelfault::fail_nth("asic_reg_field_write", reg::IgrLocalVarnLinkTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_fem_asic_igr_ec_local_table(0, 0, 9, 0, 5, 6, 7, 8, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IgrLocalVarnLinkTable), 5u);
  EXPECT_EQ(get(fld::IgrLocalVarnLinkTable_localDestinationH, 9), 8u);
}

TEST_F(FemVarnLink, DmiTcamKeySplitAndReadBack) {
  const struct {
    u32 word;
    u16 half;
    u32 tvlan_a, tvlan_b;
  } rows[] = {
      {0x3C000000, 0, 15, 0}, {0x03000000, 0, 0, 3}, {0x3FFFFFFF, 0x0FFF, 15, 3}, {0x0001F041, 0x0041, 0, 0}};
  // tvlan_a comes from word bits 29..26 and tvlan_b from bits 25..24. For example, 0x3C000000 >>
  // 26 = 15 and 0x03000000 >> 24 = 3, while 0x0001F041 sets neither range.
  for (const auto& r : rows) {
    dmi_tcam_key key{r.word, r.half}, mask{0, 0};
    EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_entry(0, 0, 127, &key, &mask, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::IgrDestModIndexTcam_destModIndexTvlanLeX_a, 127), r.tvlan_a) << std::hex << r.word;
    EXPECT_EQ(get(fld::IgrDestModIndexTcam_destModIndexTvlanLeX_b, 127), r.tvlan_b) << std::hex << r.word;
    EXPECT_EQ(get(fld::IgrDestModIndexTcam_destModIndexTvlanLeY_a, 127), 0u);
    // Key and mask start as all ones, so the read must overwrite every bit of both.
    dmi_tcam_key k{0xFFFFFFFF, 0xFFFF}, m{0xFFFFFFFF, 0xFFFF};
    EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_entry(0, 0, 127, &k, &m, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(k.word, r.word) << std::hex << r.word;
    EXPECT_EQ(k.half, r.half);
    EXPECT_EQ(m.word, 0u);
    EXPECT_EQ(m.half, 0u);
  }
  // With a nonzero mask, the X and Y copies differ; these three fields pin the encoding for this
  // one key and mask pair.
  dmi_tcam_key key{0x40, 0}, mask{0x80, 0x40};
  EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_entry(0, 0, 1, &key, &mask, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrDestModIndexTcam_destModIndexIgrTcamAdX, 1), 1u);
  EXPECT_EQ(get(fld::IgrDestModIndexTcam_destModIndexIgrTcamAdY, 1), 2u);
  EXPECT_EQ(get(fld::IgrDestModIndexTcam_destModIndexClientLeY, 1), 1u);
  // Every field write is made after a failure; the result is their OR.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::IgrDestModIndexTcam, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_entry(0, 0, 1, &key, &mask, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  // The first write fails, yet 16 field writes are still counted on this register.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IgrDestModIndexTcam), 16u);
  EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_entry(0, 0, 1, nullptr, &mask, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemVarnLink, DmiAdDropsBitmapBitsOnRead) {
  u16 v = 0x0FFF;
  // 0x0FFF splits into aggregate 63 (its low six bits) and a replication bitmap of 0x3F.
  EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_ad(0, 0, 3, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrDestModIndexTcamAd_aggregateDestModIndex, 3), 63u);
  EXPECT_EQ(get(fld::IgrDestModIndexTcamAd_destModIndexReplicationBitMap, 3), 0x3Fu);
  v = 0x0141;  // aggregate 1, bits 6-7 = 1 (bitmap bit 2), bits 8-9 = 1 (bitmap bit 0)
  EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_ad(0, 0, 4, &v, 1), ERR_ASIC_SW_OK);
  // 0x5 is bitmap bits 0 and 2, one from each of the two pairs set in 0x0141.
  EXPECT_EQ(get(fld::IgrDestModIndexTcamAd_destModIndexReplicationBitMap, 4), 0x5u);
  put(fld::IgrDestModIndexTcamAd_destModIndexReplicationBitMap, 0x1FF, 3);
  v = 0xA000;
  EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_ad(0, 0, 3, &v, 0), ERR_ASIC_SW_OK);
  // 0xA33F is the caller's 0xA000, plus 0x300 (bits 8-9 set), plus 0x3F (aggregate 63). Bits 6-7
  // come back 0.
  EXPECT_EQ(v, 0xA33F) << "bitmap bits 2 to 5 are not returned; the caller's top bits stay";
  EXPECT_EQ(tev_fem_asic_igr_dmi_tcam_ad(0, 0, 3, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemVarnLink, AdjustmentsRefuseOverWideValues) {
  // 0xFFFFF, the largest 20-bit value, is accepted as the last RPF adjustment; the values map in
  // order, so the first is l3StarG and the fourth is l2SG.
  const u32 rpf[5] = {1, 2, 3, 4, 0xFFFFF};
  EXPECT_EQ(tev_fem_set_igr_rpf_idx_adjust(0, 0, rpf), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrRpfSuppressionFseMatchIndexAdjustments_l3StarGMulticastAdjustmentValue), 1u);
  EXPECT_EQ(get(fld::IgrRpfSuppressionFseMatchIndexAdjustments_l2SGMulticastAdjustmentValue), 4u);
  EXPECT_EQ(get(fld::IgrRpfSuppressionFseMatchIndexAdjustments_l3UnicastAdjustmentValue), 0xFFFFFu);
  const u32 ts[6] = {6, 5, 4, 3, 2, 1};
  EXPECT_EQ(tev_fem_set_igr_timestamp_adjust(0, 0, ts), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrTimeStampFseMatchIndexAdjustments_l3StarGEntryAdjustmentValue), 6u);
  EXPECT_EQ(get(fld::IgrTimeStampFseMatchIndexAdjustments_gEntryAdjustmentValue), 1u);
  watch();
  // 0x100000 is one past 20 bits, so it is refused by both setters. A null array gives PARAM, not
  // NULL_PARAM, and no write is logged, so l3SG still holds the 5 from the timestamp array.
  const u32 wide[6] = {1, 0x100000, 1, 1, 1, 1};
  EXPECT_EQ(tev_fem_set_igr_rpf_idx_adjust(0, 0, wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_fem_set_igr_timestamp_adjust(0, 0, wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_fem_set_igr_rpf_idx_adjust(0, 0, nullptr), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_fem_set_igr_timestamp_adjust(0, 0, nullptr), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(fld::IgrTimeStampFseMatchIndexAdjustments_l3SGEntryAdjustmentValue), 5u);
}

// Ingress accepts kinds 0, 2 and 3 (client, PV, zone tables); egress accepts only kind 2. Every
// refused kind must touch no register.
TEST_F(FemVarnLink, HashConfigByKind) {
  const struct {
    bool egress;
    u32 kind;
    tev_status want;
    kel_field_ref left, right;
  } rows[] = {
      {false, 0, ERR_ASIC_SW_OK, fld::IppClientHashConfig_hashConfigLeft,
       fld::IppClientHashConfig_hashConfigRight},
      {false, 1, ERR_ASIC_SW_PARAM, {}, {}},
      {false, 2, ERR_ASIC_SW_OK, fld::IppPvHashConfig_hashConfigLeft, fld::IppPvHashConfig_hashConfigRight},
      {false, 3, ERR_ASIC_SW_OK, fld::IppZoneHashConfig_hashConfigLeft,
       fld::IppZoneHashConfig_hashConfigRight},
      {false, 4, ERR_ASIC_SW_PARAM, {}, {}},
      {true, 0, ERR_ASIC_SW_PARAM, {}, {}},
      {true, 2, ERR_ASIC_SW_OK, fld::EppPvHashConfig_hashConfigLeft, fld::EppPvHashConfig_hashConfigRight},
      {true, 3, ERR_ASIC_SW_PARAM, {}, {}},
  };
  for (const auto& r : rows) {
    // Both functions share one signature; the last argument 1 writes left and right, and 0 reads
    // them back.
    auto op = r.egress ? tev_fem_asic_epp_hash_config : tev_fem_asic_ipp_hash_config;
    u32 left = 1, right = 2;
    watch();
    EXPECT_EQ(op(0, 0, r.kind, &left, &right, 1), r.want) << r.egress << " kind " << r.kind;
    if (r.want != ERR_ASIC_SW_OK) {
      EXPECT_EQ(accesses_logged(), 0u);
      continue;
    }
    EXPECT_EQ(get(r.left), 1u);
    EXPECT_EQ(get(r.right), 2u);
    left = right = 0;
    EXPECT_EQ(op(0, 0, r.kind, &left, &right, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(right, 2u);
  }
}

}  // namespace

// Default-client TCAM and table entries: the pair operation's checks in order,
// round trips, the write order, and the table accessors.
#include "tev_field_fixture.h"

namespace {

// Adds nothing to FieldBringUp; the tests use its poke, word, watch and access log directly.
class DefaultClient : public FieldBringUp {};

TEST_F(DefaultClient, ChecksRunInOrderBeforeAnyAccess) {
  u32 x = 1, y = 1, le = 1;
  // Row order follows the check order. Pointers come first, so a null le with index 999 still
  // gives INVALID_PARAM. Next is the index bound per direction (64 ingress, 512 egress), then
  // ingress must be 0 or 1, then op must be 0 or 1.
  const struct {
    const char* what;
    u32* x;
    u32* y;
    u32* le;
    u32 index, ingress, op;
    tev_status want;
  } rows[] = {
      {"null y", &x, nullptr, &le, 0, 1, 0, ERR_ASIC_SW_INVALID_PARAM},
      {"null x", nullptr, &y, &le, 0, 1, 1, ERR_ASIC_SW_INVALID_PARAM},
      {"null le", &x, &y, nullptr, 999, 1, 0, ERR_ASIC_SW_INVALID_PARAM},
      {"ingress index 64", &x, &y, &le, 64, 1, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {"egress index 512", &x, &y, &le, 512, 0, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {"ingress 2", &x, &y, &le, 3, 2, 0, ERR_ASIC_SW_INVALID_PARAM},
      {"op 2", &x, &y, &le, 3, 1, 2, ERR_ASIC_SW_INVALID_PARAM},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    watch();
    EXPECT_EQ(tev_client_default_entry(0, 0, r.index, r.x, r.y, r.le, r.ingress, r.op), r.want);
    EXPECT_EQ(accesses_logged(), 0u);
  }
  // A failed size query is 0x10, whatever it answered.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::EppDefaultClientTcam, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // With ingress 0, the egress TCAM's size query is the one made to fail.
  EXPECT_EQ(tev_client_default_entry(0, 0, 0, &x, &y, &le, 0, 0), ERR_ASIC_SW_REG_INVALID);
  // Egress takes an index the ingress TCAM does not have.
  EXPECT_EQ(tev_client_default_entry(0, 0, 64, &x, &y, &le, 0, 0), ERR_ASIC_SW_OK);
}

TEST_F(DefaultClient, APairWriteReadsBack) {
  for (u32 ingress : {1u, 0u}) {
    SCOPED_TRACE(ingress);
    // Ingress 1 selects the IPP TCAM and table; 0 selects the EPP ones.
    const u16 tcam = ingress ? reg::IppDefaultClientTcam : reg::EppDefaultClientTcam;
    const u16 table = ingress ? reg::IppDefaultClientTable : reg::EppDefaultClientTable;
    // The ones show that the pair write builds the table entry from zero.
    poke(table, 7, 0, 0xFFFFFFFF);
    // 0x1FFFFF is the widest x accepted; the wide case below exceeds it by one bit.
    u32 x = 0x1FFFFF, y = 0x0A5A5A, le = 2047;
    watch();
    // Op 1 writes the pair and op 0 reads it back into the three targets.
    EXPECT_EQ(tev_client_default_entry(0, 0, 7, &x, &y, &le, ingress, 1), ERR_ASIC_SW_OK);
    const std::vector<kelfault::entry_write> want = {{tcam, 0, 0, 0, 7}, {table, 0, 0, 0, 7}};
    EXPECT_EQ(kelfault::writes(), want) << "the TCAM entry first";
    EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u);
    EXPECT_EQ(word(table, 7), 2047u) << "the table entry holds the LE index alone";
    u32 rx = 0, ry = 0, rle = 0;
    EXPECT_EQ(tev_client_default_entry(0, 0, 7, &rx, &ry, &rle, ingress, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(rx, x);
    EXPECT_EQ(ry, y);
    EXPECT_EQ(rle, le);
    // A value too wide is refused by its field; the entries are still written.
    u32 wide = 0x200000;
    EXPECT_EQ(tev_client_default_entry(0, 0, 7, &wide, &y, &le, ingress, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(tev_client_default_entry(0, 0, 7, &rx, &ry, &rle, ingress, 0), ERR_ASIC_SW_OK);
    // The refused x is stored as 0, while y still takes its value.
    EXPECT_EQ(rx, 0u);
    EXPECT_EQ(ry, y);
  }
}

TEST_F(DefaultClient, TableAccessors) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const u32*);
    tev_status (*get)(u32, u32, u32, u32*);
    u16 table;
  } rows[] = {
      {"ipp", tev_ipp_set_default_client, tev_ipp_get_default_client, reg::IppDefaultClientTable},
      {"epp", tev_epp_set_default_client, tev_epp_get_default_client, reg::EppDefaultClientTable},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    u32 entries = 0;
    ASSERT_EQ(asic_get_reg_num_entries(0, r.table, &entries), ERR_ASIC_SW_OK);
    // entries - 1 is the last index the accessors accept; entries itself is refused below with
    // nothing read.
    poke(r.table, entries - 1, 0, 0xFFFFFFFF);
    const u32 le = 0x155;
    EXPECT_EQ(r.set(0, 0, entries - 1, &le), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.table, entries - 1), 0x155u) << "built from zero";
    u32 got = 0;
    EXPECT_EQ(r.get(0, 0, entries - 1, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got, 0x155u);
    watch();
    got = 9;
    EXPECT_EQ(r.get(0, 0, entries, &got), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "no read beyond the table";
    EXPECT_EQ(got, 9u);
    EXPECT_EQ(accesses_logged(), 0u);
    EXPECT_EQ(r.set(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(r.get(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

}  // namespace

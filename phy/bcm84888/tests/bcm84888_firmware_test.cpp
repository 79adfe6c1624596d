// Firmware download into a group of PHYs, its verification and the fixed
// answers about the download procedure.
#include "BCM8488_A0.h"
#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;

// Device 1 registers that receive the image: each 4-byte image word is written as a low half here
// in kDataLow and a high half in kDataHigh, with each half assembled low byte first.
constexpr u16 kDataHigh = 0xA81C;
constexpr u16 kDataLow = 0xA81B;

// Fixture for multi-port downloads. Ports made by group() share bus kBus, so one download can
// reach all of them.
class Download : public Bcm84888 {
 protected:
  // Ports of one bus at these MDIO addresses (lpn = 40 + address).
  std::vector<dev_ephy_obj*> group(std::initializer_list<u8> addrs) {
    std::vector<dev_ephy_obj*> out;
    for (u8 a : addrs) {
      // The lpn is 40 plus the address, so address 1 becomes Gi1/0/41, the name traced for the
      // leader below.
      dev_ephy_obj* obj = port(40 + a, a);
      kit.bus.set(phy(obj), 30, 0x4181, 0x0040);  // the verified pre-configuration row reads back
      kit.bus.set(phy(obj), 1, 0x0003, 0x5171);   // revision 1
      out.push_back(obj);
    }
    return out;
  }
  dev_ephy_status download(dev_ephy_obj* obj) {
    // set_feature always takes an output pointer, and the download leaves this value unused.
    u32 unused = 0;
    return kit.call(obj, &ephy_callin_table::set_feature, u32{setf_dwld_ucode}, &unused);
  }
  size_t writes_to(dev_ephy_obj* obj) const {
    size_t n = 0;
    // A bool adds as 0 or 1, so this counts the write accesses whose PHY matches obj. Reads are
    // ignored.
    for (const phykit::MdioAccess& a : kit.bus.log()) n += a.write && a.phy == phy(obj);
    return n;
  }
};

TEST_F(Download, AGroupWithoutPositionZeroIsLedByItsLowestMember) {
  std::vector<dev_ephy_obj*> g = group({1, 2, 3});
  // Same address 1 as g[0] but on bus 2. It must stay untouched, which shows a group is limited to
  // one bus.
  dev_ephy_obj* other_bus = port(60, 1, 2);
  // Only the leader reads as A0 (low nibble 0). Every member later records 0x5170, so the leader's
  // ID is the one adopted.
  kit.bus.set(phy(g[0]), 1, 0x0003, 0x5170);  // the leader is an A0 part
  u32 flag = 1;
  // Selection, image and download all go through g[2], yet the data is written through g[0]. The
  // host image comes from the calling port's context.
  ASSERT_EQ(kit.call(g[2], &ephy_callin_table::set_feature, u32{setf_select_ucode_image}, &flag), EPHY_OK);
  u8 image[7] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  ctx(g[2])->ucode_image = image;
  ctx(g[2])->ucode_len = 7;

  ASSERT_EQ(download(g[2]), EPHY_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM84888: Gi1/0/41 setf_dwld_ucode leader"));
  // The image goes through the leader only, high half first; the tail word of 3 bytes.
  EXPECT_EQ(kit.bus.writes_of(phy(g[0]), 1, kDataHigh), (std::vector<u16>{0x4433, 0x0077}));
  // Worked trace: bytes 11 22 33 44 give low 0x2211 and high 0x4433. The tail bytes 55 66 77 give
  // low 0x6655 and high 0x0077.
  EXPECT_EQ(kit.bus.writes_of(phy(g[0]), 1, kDataLow), (std::vector<u16>{0x2211, 0x6655}));
  EXPECT_TRUE(kit.bus.writes_of(phy(g[1]), 1, kDataLow).empty());
  // Rows for position 0 reach nobody; rows for all but position 0 reach every member.
  for (dev_ephy_obj* m : g) {
    EXPECT_TRUE(kit.bus.writes_of(phy(m), 1, 0xA817).empty());
    // Exactly one write of this row per member, not one per download attempt.
    EXPECT_EQ(kit.bus.writes_of(phy(m), 30, 0x4117), (std::vector<u16>{0xF003}));
    // A status of 0 marks the loaded firmware on every member, including those that saw no data
    // writes.
    EXPECT_EQ(ctx(m)->ucode_status, 0u);
    EXPECT_EQ(ctx(m)->phy_id2, 0x5170);
  }
  EXPECT_EQ(writes_to(other_bus), 0u);
  // The other bus keeps 4, the value set at creation and returned by chip callins before a
  // download.
  EXPECT_EQ(ctx(other_bus)->ucode_status, 4u);
  // Positions pair as 2 with 3, so lpn 42 and 43 point at each other. Position 1 gets 0 because
  // its partner, position 0, is absent.
  EXPECT_EQ(ctx(g[1])->pair_lpn, 43);  // positions 2 and 3 pair up
  EXPECT_EQ(ctx(g[2])->pair_lpn, 42);
  EXPECT_EQ(ctx(g[0])->pair_lpn, 0) << "position 0 is empty";

  kit.bus.clear_log();
  // A second member of a loaded group returns OK at once and makes no bus access at all.
  EXPECT_EQ(download(g[1]), EPHY_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "setf_dwld_ucode already done"));
  EXPECT_TRUE(kit.bus.log().empty());
}

// Tail handling: a 5-byte image puts 0x55 alone in the low half with a zero high half. A 6-byte
// image fills the low half. A 7-byte image spills 0x77 into the high half.
TEST_F(Download, HostImageTailsOfOneToThreeBytes) {
  struct Row {
    u32 length;
    bool image;
    dev_ephy_status status;
    std::vector<u16> high, low;
  } rows[] = {
      {5, true, EPHY_OK, {0x4433, 0x0000}, {0x2211, 0x0055}},
      {6, true, EPHY_OK, {0x4433, 0x0000}, {0x2211, 0x6655}},
      {7, true, EPHY_OK, {0x4433, 0x0077}, {0x2211, 0x6655}},
      // An empty host image is refused before any write; the group stays down.
      {0, true, EPHY_FAIL, {}, {}},
      {0, false, EPHY_FAIL, {}, {}},
      {7, false, EPHY_FAIL, {}, {}},
  };
  u8 image[7] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  u8 addr = 1;  // never position 0, whose configuration rows also write the data registers
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.length << (r.image ? " bytes" : " bytes, no image"));
    // Each row uses a new address, and so a new lpn, so earlier rows' firmware state cannot mark
    // this group as done.
    std::vector<dev_ephy_obj*> g = group({addr});
    ++addr;
    // The host image is chosen here by setting ucode_patch directly, not through
    // setf_select_ucode_image.
    ctx(g[0])->ucode_patch = 1;
    ctx(g[0])->ucode_image = r.image ? image : nullptr;
    ctx(g[0])->ucode_len = r.length;
    // Each port sits on its own bus here so that every row is a group of one.
    auto* desc = static_cast<ephy_port_desc*>(g[0]->base.port_desc);
    // addr has already been incremented, so the rows use buses 12 to 17, one per row.
    desc->mdio_bus = static_cast<u8>(10 + addr);
    kit.bus.clear_log();
    EXPECT_EQ(download(g[0]), r.status);
    EXPECT_EQ(kit.bus.writes_of(phy(g[0]), 1, kDataHigh), r.high);
    EXPECT_EQ(kit.bus.writes_of(phy(g[0]), 1, kDataLow), r.low);
    // Failed rows leave the creation value 4 in place.
    EXPECT_EQ(ctx(g[0])->ucode_status, r.status == EPHY_OK ? 0u : 4u);
    if (r.status != EPHY_OK) {
      // A refused image produces no write of any kind, not only no data write.
      EXPECT_EQ(writes_to(g[0]), 0u);
    }
  }
  // The log is not cleared between rows, so this error may come from any of the failing rows.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "host uCode image selected but empty"));
}

TEST_F(Download, TheBuiltInImageFollowsTheRevision) {
  std::vector<dev_ephy_obj*> g = group({4});
  kit.bus.set(phy(g[0]), 1, 0x0003, 0x5170);  // A0
  ASSERT_EQ(download(g[0]), EPHY_OK);
  auto high = kit.bus.writes_of(phy(g[0]), 1, kDataHigh);
  // One high-half write per 4-byte word of the built-in A0 image.
  EXPECT_EQ(high.size(), BCM8488_A0_len / 4);
  // The first word's high half is image bytes 2 and 3, low byte first, the same layout as a host
  // image.
  EXPECT_EQ(high[0], BCM8488_A0[2] | BCM8488_A0[3] << 8);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "setf_dwld_ucode for A0 PHY"));
}

TEST_F(Download, UnsupportedRevisionsAreRefusedBeforeAnyWrite) {
  // Revisions 0 and 1 are the accepted ones. Every other low nibble value is tried here.
  for (u16 rev = 2; rev <= 15; ++rev) {
    SCOPED_TRACE(rev);
    // The address equals rev, so the final row is lpn 55 with ID 0x517f, the values in the traces
    // checked after the loop.
    std::vector<dev_ephy_obj*> g = group({static_cast<u8>(rev)});
    auto* desc = static_cast<ephy_port_desc*>(g[0]->base.port_desc);
    // Each row gets its own bus so that every row is a group of one.
    desc->mdio_bus = static_cast<u8>(100 + rev);
    kit.bus.set(phy(g[0]), 1, 0x0003, static_cast<u16>(0x5170 | rev));
    kit.bus.clear_log();
    EXPECT_EQ(download(g[0]), EPHY_FAIL);
    EXPECT_EQ(writes_to(g[0]), 0u);
    EXPECT_EQ(ctx(g[0])->ucode_status, 4u);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "setf_dwld_ucode unsupported PHY 0x517f"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Retry correct PHY rev: lpn 55 cnt 10 phy id 0x517f"));
}

TEST_F(Download, VerificationWaitsForTheFirmware) {
  // Position 0, so the configuration rows for position 0 also apply.
  std::vector<dev_ephy_obj*> g = group({0});
  ASSERT_EQ(download(g[0]), EPHY_OK);
  Phy p = phy(g[0]);
  struct Row {
    const char* what;
    std::vector<u16> pma;
    u16 global;
    dev_ephy_status status;
    u32 result;
  } rows[] = {
      {"good", {0x0000, 0x2040}, 0x4000, EPHY_OK, 1},
      {"PMA never ready", {0x0000}, 0x4000, EPHY_FAIL, 0},
      {"status 10", {0x2040}, 0x8000, EPHY_FAIL, 0},
      {"status stays 00", {0x2040}, 0x0000, EPHY_FAIL, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.bus.script(p, 1, 0x0000, r.pma);
    kit.bus.set(p, 1, 0x0000, r.pma.back());
    // The top two bits of this register are the status the row names describe: 0x4000 is 01 and
    // accepted, 0x8000 is 10, 0x0000 is 00.
    kit.bus.set(p, 30, 0x400D, r.global);
    kit.bus.set(p, 30, 0x400F, 0x5183);
    kit.bus.set(p, 30, 0x4010, 0x2A6B);
    // Starting at 7 shows that a failure writes 0 to the output rather than leaving it unchanged.
    u32 result = 7;
    EXPECT_EQ(kit.call(g[0], &ephy_callin_table::get_feature, u32{getf_verify_ucode_dwld}, &result),
              r.status);
    EXPECT_EQ(result, r.result);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "getf_verify_ucode_dwld good 3.3.5 5/6/2027"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "getf_verify_ucode_dwld bad"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get_feature 25 failed 4"));
}

TEST_F(Bcm84888, FixedAnswersAndUnknownIds) {
  dev_ephy_obj* obj = port(5, 1);
  struct Row {
    u32 id;
    u32 answer;
  } rows[] = {{20, 0}, {21, 0}, {30, 1}};
  for (const Row& r : rows) {
    u32 v = 9;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, r.id, &v), EPHY_OK);
    EXPECT_EQ(v, r.answer);
    // A null output is refused for each fixed id, and the refusal is traced.
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, r.id, nullptr), EPHY_BAD_ARG);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/5 getf_sec_ucode_dwld_not_needed invalid arg"));
  u32 v = 0;
  // An id the driver does not know returns NOT_SUPPORTED rather than BAD_ARG.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, 999u, &v), EPHY_NOT_SUPPORTED);
  // This setter accepts a null argument, but select_ucode_image on the next line does not.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{setf_config_dwld_ucode}, nullptr), EPHY_OK);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{setf_select_ucode_image}, nullptr),
            EPHY_BAD_ARG);
  EXPECT_TRUE(kit.bus.log().empty());
}

}  // namespace
}  // namespace bcm84888_test

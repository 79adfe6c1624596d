// MST regions, port state bits over two words, TCAM AD positions, keys, the
// egress mux bitmap and the sizes.
#include "tev_field_fixture.h"

namespace {

// Adds nothing to FieldBringUp.
class LemMst : public FieldBringUp {};

// Ports 0..31 map to the low field and 32..51 to the upper one at bit port − 32: port 40 sets bit
// 8, taking 0x1 to 0x101, and port 33 sets bit 1. Port 55 has no bit: block ignores it, forward
// refuses a 1 as too wide but accepts a 0, and neither changes the field.
TEST_F(LemMst, PortStateBits) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const le_bit_flag*);
    u16 port;
    u8 flag;
    tev_status want;
    kel_field_ref field;  // the word that changes
    u64 before, after;
  } rows[] = {
      {"learn 40", tev_lem_set_mst_state_block, 40, 1, ERR_ASIC_SW_OK, fld::IleMstStateTable_blockLearn51to32,
       0x1, 0x101},
      {"learn 3 clear", tev_lem_set_mst_state_block, 3, 0, ERR_ASIC_SW_OK,
       fld::IleMstStateTable_blockLearn31to0, 0xFFFF, 0xFFF7},
      {"learn 55 ignored", tev_lem_set_mst_state_block, 55, 1, ERR_ASIC_SW_OK,
       fld::IleMstStateTable_blockLearn51to32, 0x3, 0x3},
      {"forward 55 too wide", tev_lem_set_mst_state_forward, 55, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,
       fld::IleMstStateTable_blockForward51to32, 0x3, 0x3},
      {"forward 55 clear", tev_lem_set_mst_state_forward, 55, 0, ERR_ASIC_SW_OK,
       fld::IleMstStateTable_blockForward51to32, 0x3, 0x3},
      {"forward 33", tev_lem_set_mst_state_forward, 33, 1, ERR_ASIC_SW_OK,
       fld::IleMstStateTable_blockForward51to32, 0x0, 0x2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The egress forward field of instance 9 is preset too, since the forward setter writes both
    // sides.
    put(r.field, r.before, 9);
    put(fld::EleMstStateTable_blockForward51to32, r.before, 9);
    const le_bit_flag f{r.flag, r.port};
    EXPECT_EQ(r.set(0, 0, 9, &f), r.want);
    EXPECT_EQ(get(r.field, 9), r.after);
    // The set function pointers are compared to pick the forward rows.
    if (r.set == tev_lem_set_mst_state_forward) {
      EXPECT_EQ(get(fld::EleMstStateTable_blockForward51to32, 9), r.after) << "egress alike";
    }
  }
  // Ports 64..127 have no bit: no access; 128 and up are refused.
  for (u16 port : {u16{64}, u16{70}, u16{127}, u16{128}, u16{500}}) {
    const tev_status want = port >= 128 ? ERR_ASIC_SW_PARAM : ERR_ASIC_SW_OK;
    const le_bit_flag f{1, port};
    le_bit_flag g{1, port};
    watch();
    EXPECT_EQ(tev_lem_set_mst_state_block(0, 0, 1, &f), want) << port;
    EXPECT_EQ(tev_lem_set_mst_state_forward(0, 0, 1, &f), want) << port;
    EXPECT_EQ(tev_lem_get_mst_state_block(0, 0, 1, &g), want) << port;
    EXPECT_EQ(g.flag, 0) << port;
    EXPECT_EQ(accesses_logged(), 0u) << port;
  }
  // An instance past the table: no read of another memory.
  le_bit_flag far{1, 3};
  watch();
  EXPECT_EQ(tev_lem_get_mst_state_block(0, 0, 512, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_lem_set_mst_state_block(0, 0, 512, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_lem_set_mst_state_block(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_lem_get_mst_state_forward(0, 0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(LemMst, OneSideForwardBitsAndTheirArgumentOrders) {
  const le_bit_flag on{1, 5};
  // The setter takes (ingress, instance), the getter (instance, ingress).
  EXPECT_EQ(tev_lem_set_ile_ele_mst_state_forward(0, 0, 1, 5, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IleMstStateTable_blockForward31to0, 5), 0x20u);
  EXPECT_EQ(get(fld::EleMstStateTable_blockForward31to0, 5), 0u);
  le_bit_flag f{0, 5};
  EXPECT_EQ(tev_lem_get_mst_state_forward(0, 0, 5, 1, &f), ERR_ASIC_SW_OK);
  EXPECT_EQ(f.flag, 1);
  EXPECT_EQ(tev_lem_get_mst_state_forward(0, 0, 5, 0, &f), ERR_ASIC_SW_OK);
  EXPECT_EQ(f.flag, 0);
  EXPECT_EQ(tev_lem_set_ile_ele_mst_state_forward(0, 0, 0, 5, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EleMstStateTable_blockForward31to0, 5), 0x20u);
}

// The region is written to the ingress and egress tables alike, and the getter returns it.
TEST_F(LemMst, RegionsOfVlans) {
  const u32 instance = 0x1FF;
  EXPECT_EQ(tev_lem_set_mst_region(0, 0, 4095, &instance), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IleMstRegionTable_instance, 4095), 0x1FFu);
  EXPECT_EQ(get(fld::EleMstRegionTable_instance, 4095), 0x1FFu);
  u32 got = 0;
  EXPECT_EQ(tev_lem_get_mst_region(0, 0, 4095, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, 0x1FFu);
  const u32 wide = 4096;
  // 4096 does not fit the instance field; egress entry 1 stays 0.
  EXPECT_EQ(tev_lem_set_mst_region(0, 0, 1, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::EleMstRegionTable_instance, 1), 0u) << "the egress write not made";
  watch();
  got = 5;
  // VLAN 4096 is past the 4096 region entries; the output keeps its 5 and no register is touched.
  EXPECT_EQ(tev_lem_get_mst_region(0, 0, 4096, &got), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(tev_lem_set_mst_region(0, 0, 4096, &instance), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

// Sixteen indexes share one AD word, at index / 16 and position index % 16: 17 gives word 1,
// position 1. Ingress uses two bits per position, learn at 2 × position and forward at the next
// bit; the third field picks which one, with 0 for forward, 1 for learn and any other value
// writing nothing. Egress uses one forward bit per position and ignores the third field, so 511
// gives word 31, bit 15.
TEST_F(LemMst, TcamAdPositions) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const mst_ad_entry*);
    u16 reg;
    mst_ad_entry ad;
    u32 word;
  } rows[] = {
      {"ile forward 17", tev_ile_set_mst_ad, reg::IleMstTcamAD, {1, 17, 0, 0, 1}, 1u << 3},
      {"ile learn 17", tev_ile_set_mst_ad, reg::IleMstTcamAD, {1, 17, 1, 1, 0}, 1u << 2},
      {"ile learn not valid", tev_ile_set_mst_ad, reg::IleMstTcamAD, {0, 17, 1, 1, 1}, 0},
      {"ile other select", tev_ile_set_mst_ad, reg::IleMstTcamAD, {1, 17, 2, 1, 1}, 0},
      {"ele forward 17", tev_ele_set_mst_ad, reg::EleMstTcamAD, {1, 17, 7, 0, 1}, 1u << 1},
      {"ele forward 511", tev_ele_set_mst_ad, reg::EleMstTcamAD, {1, 511, 0, 0, 1}, 1u << 15},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const u32 entry = r.ad.index / 16;
    // The word is cleared first so the expected value is the single bit written.
    poke(r.reg, entry, 0, 0);
    EXPECT_EQ(r.set(0, 0, 0, &r.ad), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, entry), r.word);
  }
  // Both bits of index 17 are set, yet the ingress getter reports only the learn bit.
  poke(reg::IleMstTcamAD, 1, 0, 1u << 2 | 1u << 3);
  mst_ad_entry got{0, 17, 0, 9, 9};
  EXPECT_EQ(tev_ile_get_mst_ad(0, 0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.block_learn, 1);
  EXPECT_EQ(got.block_forward, 0) << "the ingress read reports no forward bit";
  poke(reg::EleMstTcamAD, 1, 0, 1u << 1);
  EXPECT_EQ(tev_ele_get_mst_ad(0, 0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.block_forward, 1);
  const mst_ad_entry far{1, 512, 0, 1, 1};
  watch();
  EXPECT_EQ(tev_ile_set_mst_ad(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  // A failed read stops the read-modify-write before any write.
  kelfault::fail_nth("asic_reg_read", reg::IleMstTcamAD, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ile_set_mst_ad(0, 0, 0, &rows[0].ad), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty());
  EXPECT_EQ(tev_ile_set_mst_ad(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The key keeps the low 20 bits of x and y, so 0xFFF12345 stores 0x12345; an entry that is not
// valid is written as zeros whatever the key.
TEST_F(LemMst, TcamKeysAndMux) {
  const struct {
    tev_status (*set)(u32, u32, u32, const mst_tcam_key*);
    tev_status (*get)(u32, u32, u32, mst_tcam_key*);
    u16 reg;
  } rows[] = {{tev_ile_set_mst_key, tev_ile_get_mst_key, reg::IleMstTcamTable},
              {tev_ele_set_mst_key, tev_ele_get_mst_key, reg::EleMstTcamTable}};
  for (const auto& r : rows) {
    const mst_tcam_key k{1, 300, 0xFFF12345, 0x0ABCDE};
    EXPECT_EQ(r.set(0, 0, 0, &k), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 300, 0), 0x12345u);
    EXPECT_EQ(word(r.reg, 300, 1), 0xABCDEu);
    // The getter leaves valid as the caller set it.
    mst_tcam_key got{7, 300, 0, 0};
    EXPECT_EQ(r.get(0, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.x, 0x12345u);
    EXPECT_EQ(got.y, 0xABCDEu);
    EXPECT_EQ(got.valid, 7u);
    const mst_tcam_key off{0, 300, 0xFFFFF, 0xFFFFF};
    EXPECT_EQ(r.set(0, 0, 0, &off), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 300, 0), 0u);
    EXPECT_EQ(word(r.reg, 300, 1), 0u);
  }
  const u8 on = 1, off = 0;
  // One bit per VLAN at word VLAN / 32, bit VLAN % 32: VLAN 100 is word 3, bit 4, and VLAN 4095 is
  // word 127, bit 31.
  EXPECT_EQ(tev_ele_set_mst_mux(0, 0, 100, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EleMstMuxTable, 3), 1u << 4);
  u8 got = 0;
  EXPECT_EQ(tev_ele_get_mst_mux(0, 0, 100, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(tev_ele_set_mst_mux(0, 0, 4095, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EleMstMuxTable, 127), 1u << 31);
  EXPECT_EQ(tev_ele_set_mst_mux(0, 0, 100, &off), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EleMstMuxTable, 3), 0u);
  watch();
  // A failed read of the mux word stops the set before any write.
  kelfault::fail_nth("asic_reg_read", reg::EleMstMuxTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ele_set_mst_mux(0, 0, 100, &on), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty()) << "no write after a failed read";
  EXPECT_EQ(tev_ele_set_mst_mux(0, 0, 4096, &on), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_ele_set_mst_mux(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The 128 mux entries of 32 bits each cover the 4096 VLANs.
TEST_F(LemMst, Sizes) {
  const struct {
    const char* what;
    tev_status (*query)(u32, u32*);
    u32 want;
  } rows[] = {
      {"stp", tev_lem_get_num_stp_instance, 512},
      {"state", tev_lem_get_num_mst_state, 512},
      {"region", tev_lem_get_num_mst_region, 4096},
      {"ingress tcam", tev_lem_get_ingress_mst_tcam_table_size, 512},
      {"egress tcam", tev_lem_get_egress_mst_tcam_table_size, 512},
      {"mux", tev_ele_get_num_mst_mux, 128},
      {"mux width", tev_ele_get_width_mst_mux_muxSel, 32},
  };
  // Each size query also refuses a null output.
  for (const auto& r : rows) {
    u32 n = 0;
    EXPECT_EQ(r.query(0, &n), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(n, r.want) << r.what;
    EXPECT_EQ(r.query(0, nullptr), ERR_ASIC_SW_NULL_PARAM) << r.what;
  }
}

}  // namespace

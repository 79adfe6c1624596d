// NIF and OCI SerDes resets, status vectors and interrupt causes.
#include "ports/ports_fixture.h"

namespace {

// Both fields are active-low reset vectors: 0 holds every SerDes in reset, and all ones releases
// them.
constexpr kel_field_ref kNifResets = fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesControlGRSTBn;
constexpr kel_field_ref kOciResets = fld::TreExternalAhbRegsVendorTopPorts1_ociSerdesControlGRSTBn;

class NifSerdes : public Ports {};

// Asserting clears the whole vector and releasing sets all of its bits: 19 for NIF, which is
// 0x7FFFF, and 6 for OCI, which is 0x3F.
TEST_F(NifSerdes, ResetVectorsAreActiveLow) {
  if (kVariant == variant::ORVEN) GTEST_SKIP() << "ORVEN's NIF reset vector is 3 bits wide";
  const struct {
    tev_status (*op)(u32, u32, u32, u32);
    kel_field_ref field;
    u32 assert_reset;
    u64 want;
  } rows[] = {
      {tev_nif_serdes_reset, kNifResets, 1, 0},
      {tev_nif_serdes_reset, kNifResets, 0, 0x7FFFF},
      {tev_oci_serdes_reset, kOciResets, 1, 0},
      {tev_oci_serdes_reset, kOciResets, 0, 0x3F},
  };
  for (const auto& row : rows) {
    // The start value 0x15 matches neither result, so the whole vector must be rewritten.
    put(row.field, 0x15);
    EXPECT_EQ(row.op(0, 1, 0, row.assert_reset), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(row.field), row.want) << row.assert_reset;
  }
  // The APB reset field takes 1 but not 2, which exceeds its width.
  EXPECT_EQ(tev_nif_serdes_apb_int_reset(0, 0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifSerdesControl_Reset), 1u);
  EXPECT_EQ(tev_nif_serdes_apb_int_reset(0, 0, 0, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

// The bit for a channel is 4 * quad + 3 - channel, so quad 1 channel 2 is bit 5. Asserting clears
// just that bit, releasing sets it, and every other bit is kept.
TEST_F(NifSerdes, ChannelResetTouchesOneBit) {
  if (kVariant == variant::ORVEN) GTEST_SKIP() << "ORVEN's NIF reset vector is 3 bits wide";
  const struct {
    u64 before;
    u32 quad, channel, assert_reset;
    u64 after;
  } rows[] = {
      {0x7FFFF, 0, 0, 1, 0x7FFF7},  // quad 0 channel 0 is bit 3
      {0x00000, 2, 3, 0, 0x00100},  // quad 2 channel 3 is bit 8
      {0x7F0FF, 2, 3, 1, 0x7F0FF & ~0x100ull},
      {0x7F000, 1, 1, 0, 0x7F040},  // bits 12 to 18 kept
      {0x7FFFF, 1, 2, 1, 0x7FFDF},
  };
  for (const auto& row : rows) {
    put(kNifResets, row.before);
    EXPECT_EQ(tev_nif_serdes_channel_reset(0, 0, 0, row.quad, row.channel, row.assert_reset), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(kNifResets), row.after) << row.quad << "/" << row.channel;
  }
  // Released as a whole, then one channel held: exactly one bit of 0x7FFFF clears.
  ASSERT_EQ(tev_nif_serdes_reset(0, 0, 0, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_nif_serdes_channel_reset(0, 0, 0, 2, 0, 1), ERR_ASIC_SW_OK);
  // Quad 2 channel 0 is bit 4 * 2 + 3 - 0 = 11.
  EXPECT_EQ(get(kNifResets), 0x7FFFFu & ~(1u << 11));
}

TEST_F(NifSerdes, ChannelResetRefusals) {
  // Quad 3 and channel 4 are each one past their range. Both are refused before any register call,
  // leaving a single error record.
  for (auto [quad, channel] : {std::pair{3u, 0u}, std::pair{0u, 4u}}) {
    vtlog_clear();
    watch();
    EXPECT_EQ(tev_nif_serdes_channel_reset(0, 0, 0, quad, channel, 1), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(kelfault::calls(nullptr), 0u);
    const auto records = vtlog_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, " Invalid Quad_id or Quad_lane");
    EXPECT_EQ(records[0].level, VTLOG_ERROR);
  }
  // A failed read ends the operation: nothing is written.
  put(kNifResets, 0x5);
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::TreExternalAhbRegsVendorTopPorts1, 1,
                     ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_serdes_channel_reset(0, 0, 0, 0, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

// Each status getter reads a 12-bit vector at its own word and shift. Channel 0xFFF returns the
// whole vector, and any other number returns one bit. With 0x805, which has bits 0, 2 and 11 set,
// channels 0, 2 and 11 give 1, while channels 1, 12, 31 and 40 give 0.
TEST_F(NifSerdes, StatusVectorsWholeOrOneChannel) {
  using status_fn = tev_status (*)(u32, u32, u32, u32, u16*);
  const struct {
    status_fn op;
    u32 word, shift;  // where the read-only vector lies
  } ops[] = {
      {tev_nif_serdes_status_training_failure, 2, 0},
      {tev_nif_serdes_status_training_complete, 1, 12},
      {tev_nif_serdes_status_autoneg_complete, 0, 0},
      {tev_nif_serdes_status_signal_detect, 1, 0},
      {tev_nif_serdes_status_los, 0, 12},
  };
  const struct {
    u32 channel;
    u16 want;
  } channels[] = {{0xFFF, 0x805}, {0, 1}, {1, 0}, {2, 1}, {11, 1}, {12, 0}, {31, 0}, {40, 0}};
  for (const auto& op : ops) {
    zemsim_test::reset();
    // Every other vector reads all ones, so that reading a wrong one shows.
    for (u32 w = 0; w < 3; ++w)
      poke(reg::NifSerdesStatus0, 0, w, w == op.word ? ~(0xFFFu << op.shift) | 0x805u << op.shift : ~0u);
    for (const auto& c : channels) {
      u16 out = 0x7777;
      EXPECT_EQ(op.op(0, 0, 0, c.channel, &out), ERR_ASIC_SW_OK);
      EXPECT_EQ(out, c.want) << op.word << ":" << op.shift << " channel " << c.channel;
    }
    // A failed read returns its error and keeps the caller's value.
    kelfault::fail_nth("asic_reg_field_read", reg::NifSerdesStatus0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    u16 out = 0x7777;
    EXPECT_EQ(op.op(0, 0, 0, 0xFFF, &out), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(out, 0x7777) << "kept after a failed read";
  }
}

class NifSerdesCauses : public Ports {
 protected:
  void SetUp() override {
    Ports::SetUp();
    if (!has(reg::NifExceptionInterruptA38)) GTEST_SKIP() << "no NIF SerDes cause register";
  }
};

// The last argument picks the direction: 1 writes the two image words to the register, and 0 reads
// them back.
TEST_F(NifSerdesCauses, WholeRegisterByImageWords) {
  u32 data[2] = {0x2ABC, 0x80000001};
  EXPECT_EQ(tev_nif_serdes_interrupts(0, 0, 0, data, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifExceptionInterruptA38, 0, 0), 0x2ABCu);
  EXPECT_EQ(word(reg::NifExceptionInterruptA38, 0, 1), 0x80000001u);
  u32 back[2] = {};
  EXPECT_EQ(tev_nif_serdes_interrupts(0, 0, 0, back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[0], 0x2ABCu);
  EXPECT_EQ(back[1], 0x80000001u);

  watch();
  // A null buffer is refused in either direction, before any register access.
  EXPECT_EQ(tev_nif_serdes_interrupts(0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_nif_serdes_interrupts(0, 0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

// Training complete n sits at register bit 24 + n, autoneg complete n at bit n, and mailbox n at
// bit 42 + n. Image word 0 holds bits 32 to 63 and word 1 holds bits 0 to 31, so bit 34 is word 0
// bit 2.
TEST_F(NifSerdesCauses, OneCauseByChannelNumber) {
  using cause_fn = tev_status (*)(u32, u32, u32, u32, u8*, u32);
  const struct {
    const char* what;
    cause_fn op;
    u32 number;
    u32 word, bit;
  } rows[] = {
      {"training_complete0", tev_nif_serdes_lane_training_complete, 0, 1, 24},
      {"training_complete7", tev_nif_serdes_lane_training_complete, 7, 1, 31},
      {"training_complete10", tev_nif_serdes_lane_training_complete, 10, 0, 2},  // register bit 34
      {"an_complete2", tev_nif_serdes_lane_autoneg_complete, 2, 1, 2},
      {"an_complete11", tev_nif_serdes_lane_autoneg_complete, 11, 1, 11},
      {"mailbox_int0", tev_nif_serdes_mailbox_interrupt_complete, 0, 0, 10},
      {"mailbox_int2", tev_nif_serdes_mailbox_interrupt_complete, 2, 0, 12},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    u8 one = 1;
    EXPECT_EQ(row.op(0, 0, 0, row.number, &one, 1), ERR_ASIC_SW_OK);
    // Setting one cause writes only its bit and leaves the other image word zero.
    EXPECT_EQ(word(reg::NifExceptionInterruptA38, 0, row.word), 1u << row.bit);
    EXPECT_EQ(word(reg::NifExceptionInterruptA38, 0, 1 - row.word), 0u);
    u8 value = 7;
    // With direction 0 the cause is read into value, which is 1 after the write.
    EXPECT_EQ(row.op(0, 0, 0, row.number, &value, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(value, 1);
    kelfault::fail_nth("asic_reg_field_read", reg::NifExceptionInterruptA38, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    value = 7;
    EXPECT_EQ(row.op(0, 0, 0, row.number, &value, 0), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(value, 7) << "kept after a failed read";
  }
  u8 value = 0;
  watch();
  // Lane numbers stop at 11 and mailbox numbers at 2; numbers past those are refused with no
  // register call.
  EXPECT_EQ(tev_nif_serdes_lane_training_complete(0, 0, 0, 12, &value, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nif_serdes_lane_autoneg_complete(0, 0, 0, 12, &value, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nif_serdes_mailbox_interrupt_complete(0, 0, 0, 3, &value, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(kelfault::calls(nullptr), 0u);
  // A cause is one bit wide, so 2 is refused.
  value = 2;
  EXPECT_EQ(tev_nif_serdes_mailbox_interrupt_complete(0, 0, 0, 1, &value, 1),
            ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

}  // namespace

// Stack SerDes reset, SLI selection, status bits, mailbox flags and PMA resets.
#include "stacking/stacking_fixture.h"

namespace {

// Adds nothing to Stacking: there is no SetUp here that skips a variant.
class SifSerdes : public Stacking {};

// The reset field is active low. The last argument 1 asserts reset by writing 0, and 0 releases it
// by writing all ones, which is 0x3FFFF for the eighteen bits.
TEST_F(SifSerdes, MacroResetIsActiveLow) {
  const kel_field_ref grst = fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesControlGRSTBn;
  EXPECT_EQ(tev_sif_serdes_reset(0, 0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(grst), 0u);
  // ORVEN's field has two bits: all eighteen released does not fit there.
  const tev_status release = kVariant == variant::ORVEN ? ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH : ERR_ASIC_SW_OK;
  // On ORVEN the width check refuses the all-ones value, so the field keeps the 0 written by the
  // assert above rather than being partly released.
  EXPECT_EQ(tev_sif_serdes_reset(0, 0, 0, 0), release);
  EXPECT_EQ(get(grst), kVariant == variant::ORVEN ? 0u : 0x3FFFFu);
}

// Each SLI accessor writes *v when its last argument is 1 and reads into *v when it is 0.
TEST_F(SifSerdes, SliSelections) {
  // 255 is accepted and 256 is refused further down, so the SLI field is eight bits wide; 1 and 2
  // show the same for a one-bit new-mode field.
  u32 v = 255;
  EXPECT_EQ(tev_sif_serdes_control_sli_to_serdes(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  v = 1;
  EXPECT_EQ(tev_sif_serdes_control_sli_new_mode(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  // v is zeroed first, so the read must overwrite it with the 255 stored above.
  v = 0;
  EXPECT_EQ(tev_sif_serdes_control_sli_to_serdes(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 255u);
  v = 256;
  EXPECT_EQ(tev_sif_serdes_control_sli_to_serdes(0, 0, 0, &v, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  v = 2;
  EXPECT_EQ(tev_sif_serdes_control_sli_new_mode(0, 0, 0, &v, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The refused 2 left the field at the 1 written earlier.
  EXPECT_EQ(get(fld::SifSerdesControl0_sliNewMode), 1u);

  // A port select takes 48 bits from two words: word 0 gives the low 32 bits and the low 16 bits
  // of word 1 sit above them. So {0x89ABCDEF, 0x4567} becomes 0x456789ABCDEF, and {0x1, 0x8000}
  // sets bits 0 and 47.
  u32 rx[2] = {0x89ABCDEF, 0x4567}, tx[2] = {0x1, 0x8000};
  EXPECT_EQ(tev_sif_serdes_control_sel_rx_sli_port(0, 0, 0, rx, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sif_serdes_control_sel_tx_sli_port(0, 0, 0, tx, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifSerdesControl0_selRxSliPort), 0x456789ABCDEFull);
  EXPECT_EQ(get(fld::SifSerdesControl1_selTxSliPort), 0x800000000001ull);
  // A read splits the field back into the same two words.
  u32 back[2] = {};
  EXPECT_EQ(tev_sif_serdes_control_sel_rx_sli_port(0, 0, 0, back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[0], 0x89ABCDEFu);
  EXPECT_EQ(back[1], 0x4567u);
  EXPECT_EQ(tev_sif_serdes_control_sel_tx_sli_port(0, 0, 0, nullptr, 0), ERR_ASIC_SW_INVALID_PARAM);
}

// A lane number picks one bit of a status field. For los and training_failure, lane 4095 returns
// the whole field; for pllOutOfLock, lane 15 does and 4095 reads 0. With los at 0x80A (bits 1, 3
// and 11), lane 3 reads 1, lane 2 reads 0, and lane 40, past the field, reads 0; unplanted fields
// read 0.
TEST_F(SifSerdes, StatusBitsOrTheWholeField) {
  plant(fld::SifSerdesStatus0_los, 0x80A);
  plant(fld::SifSerdesStatus0_pllOutOfLock, 0x9);
  plant(fld::SifSerdesStatus0_training_failure, 0x001);
  using status_op = tev_status (*)(u32, u32, u32, u32, u32*);
  const struct {
    status_op op;
    u32 lane, out;
  } rows[] = {
      {tev_sif_serdes_status_los, 4095, 0x80A},
      {tev_sif_serdes_status_los, 3, 1},
      {tev_sif_serdes_status_los, 2, 0},
      {tev_sif_serdes_status_los, 40, 0},
      {tev_sif_serdes_status_pllOutOfLock, 15, 0x9},
      {tev_sif_serdes_status_pllOutOfLock, 4095, 0},
      {tev_sif_serdes_status_pllOutOfLock, 3, 1},
      {tev_sif_serdes_status_training_failure, 0, 1},
      {tev_sif_serdes_status_autoneg_complete, 4095, 0},
      {tev_sif_serdes_status_signal_detect, 11, 0},
      {tev_sif_serdes_status_training_complete, 4095, 0},
  };
  for (const auto& r : rows) {
    // 0xEE differs from every expected output, so a getter that leaves out untouched fails its
    // row.
    u32 out = 0xEE;
    EXPECT_EQ(r.op(0, 0, 0, r.lane, &out), ERR_ASIC_SW_OK) << r.lane;
    EXPECT_EQ(out, r.out) << r.lane;
  }
  // The first field read of SifSerdesStatus0 fails; the getter passes the device error through and
  // leaves out as it was.
  kelfault::fail_nth("asic_reg_field_read", reg::SifSerdesStatus0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 out = 0xEE;
  EXPECT_EQ(tev_sif_serdes_status_los(0, 0, 0, 3, &out), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(out, 0xEEu);
}

// The fourth argument picks the mailbox interrupt and the last one selects write (1) or read (0).
// Only int1 is planted, so index 1 reads 1 and index 2 reads 0.
TEST_F(SifSerdes, MailboxFlags) {
  plant(fld::SifExceptionInterruptB1_sifSerdes_mailbox_int1, 1);
  u8 v = 9;
  EXPECT_EQ(tev_sif_serdes_mailbox_interrupt_access_complete(0, 0, 0, 1, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(tev_sif_serdes_mailbox_interrupt_access_complete(0, 0, 0, 2, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0u);
  watch();
  v = 1;
  // Index 3 is refused before any register access.
  EXPECT_EQ(tev_sif_serdes_mailbox_interrupt_access_complete(0, 0, 0, 3, &v, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_sif_serdes_mailbox_interrupt_access_complete(0, 0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  // Writing index 0 makes exactly one write.
  EXPECT_EQ(writes_logged(), 1u);
}

// Channel 255 takes the whole 24-bit field from the value. A single channel sets or clears its own
// bit from the value's low bit, so value 2 on channel 5 turns 0xFFFFFF into 0xFFFFDF, and channel
// 0x10005 acts as channel 5 and sets that bit again. Channel 40 is accepted and changes nothing.
// Each row starts from the field the previous row left, so the rows must stay in this order.
TEST_F(SifSerdes, PmaResetsPerChannel) {
  const kel_field_ref tx = fld::SifSerdesPmaTxReset_channelReset;
  const struct {
    u32 channel, value;
    tev_status status;
    u64 after;
  } rows[] = {
      {255, 0x00FFFFFF, ERR_ASIC_SW_OK, 0xFFFFFF},
      {5, 2, ERR_ASIC_SW_OK, 0xFFFFDF},
      {0x10005, 1, ERR_ASIC_SW_OK, 0xFFFFFF},
      {255, 0, ERR_ASIC_SW_OK, 0},
      {5, 1, ERR_ASIC_SW_OK, 0x20},
      {24, 1, ERR_ASIC_SW_PARAM, 0x20},
      {24, 0, ERR_ASIC_SW_OK, 0x20},
      {40, 1, ERR_ASIC_SW_OK, 0x20},
  };
  for (const auto& r : rows) {
    u32 v = r.value;
    EXPECT_EQ(tev_sif_serdes_pma_tx_reset(0, 0, r.channel, &v, 1), r.status) << r.channel;
    EXPECT_EQ(get(tx), r.after) << r.channel;
  }
  // Channel 24 with 1: nothing written; with 0: written back unchanged.
  watch();
  u32 v = 1;
  EXPECT_EQ(tev_sif_serdes_pma_tx_reset(0, 0, 24, &v, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(writes_logged(), 0u);

  // Only bit 8 of the receive field is set: channel 8 reads 1 and channel 255 reads 0.
  put(fld::SifSerdesPmaRxReset_channelReset, 0x100);
  v = 7;
  EXPECT_EQ(tev_sif_serdes_pma_rx_reset(0, 0, 8, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(tev_sif_serdes_pma_rx_reset(0, 0, 255, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0u);
  // The first whole-register read of the receive reset fails; the call reports ERR_ASIC_SW_PARAM
  // and v keeps its 7.
  kelfault::fail_nth("asic_reg_read", reg::SifSerdesPmaRxReset, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  v = 7;
  EXPECT_EQ(tev_sif_serdes_pma_rx_reset(0, 0, 8, &v, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(v, 7u);
}

}  // namespace

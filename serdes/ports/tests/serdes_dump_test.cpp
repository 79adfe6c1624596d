// The SerDes state printers over one quad model: the text each writes into an
// open dump stream for the registers the quad holds, and the notice traces
// that take its place when no stream is open.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "quad_sim.h"
#include "rudiru_dump.h"
#include "vtlog_capture.h"

namespace {

using printer = std::function<u32(etp_module_handle*)>;

// Mailbox commands of the receive module the tune printer asks for.
constexpr u8 kRxModule = 3, kRxStatus = 10, kVeyeBins = 19;

// Each test starts with a fresh quad model and an empty trace capture, and a printer only writes
// to a file while the global stream points at one.
class Dump : public ::testing::Test {
 protected:
  void SetUp() override {
    etpsim::reset_hooks();
    vtlog_clear();
  }
  // Clearing the global stream keeps later tests from starting with a stream already set.
  void TearDown() override { rudiru_dbg_stream = nullptr; }

  // The text a printer writes into an open dump stream; its result in *rc.
  std::string dumped(const printer& run, u32* rc = nullptr) {
    char* buf = nullptr;
    size_t len = 0;
    // open_memstream grows buf as the printer writes; buf and len are final only after fclose.
    FILE* f = open_memstream(&buf, &len);
    rudiru_dbg_stream = f;
    const u32 r = run(quad.handle());
    // The stream is cleared before fclose, so the global never points at a closed FILE.
    rudiru_dbg_stream = nullptr;
    fclose(f);
    // The text is copied out with its length before the malloc'd buffer is freed.
    std::string text(buf, len);
    free(buf);
    if (rc) *rc = r;
    return text;
  }

  etpsim::QuadSim quad;
};

// Whether `want` occurs in `text` as consecutive lines.
::testing::AssertionResult has_lines(const std::string& text, const std::string& want) {
  // A plain substring search: because want carries its own newlines, the lines must appear
  // together and in order, though the first need not start a line.
  if (text.find(want) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "missing:\n" << want << "\nin:\n" << text;
}

// Lane 2's block starts at 0x15800: lane 0's registers sit at 0x15000 and lane 1's at 0x15400, so
// lanes are 0x400 apart and each register keeps its offset within the block.
TEST_F(Dump, TuneStateOfLane2ReadsTheLaneBlockAt0x15800) {
  // VEYE_CTRL0 splits into bytes as printed: 0x78 is VEYE_LOW 120, 0x56 is VEYE_HIGH 86, and the
  // top half 0x1234 is VEYE_LENGTH_L.
  quad.poke(0x159F0, 0x12345678);
  // The low byte 0x1D sets VEYE_START, leaves the snapshot bit clear, gives counter select 3 and
  // sets READY; 0xCD prints as CDR_LOL_TH_L 205 and 0xABC as MSE_LOT_TH_L 2748.
  quad.poke(0x159F8, 0x0ABCCD1D);
  // The top byte 0x5A is FWD_CNT, the low byte 0x10 is MSEAVG, and the 0x80 byte reads as
  // Completed.
  quad.poke(0x158D4, 0x5A800010);
  quad.poke(0x158DC, 0x25010003);
  quad.poke(0x158C0, 0x11);
  quad.poke(0x158D8, 0x66);
  // The tune status line comes from the receive module's mailbox answer and not from a register;
  // status 4 prints as CDR Loss of Signal.
  quad.script(kRxModule, kRxStatus, etpsim::Answer::with_status(4));
  // The bin counter is also a mailbox read, and its first answer word is printed as
  // Veye_bin_counter.
  quad.script(kRxModule, kVeyeBins, etpsim::Answer::with_words({0xCAFE}));

  // 99 is a sentinel, so a result of 0 proves the printer wrote rc.
  u32 rc = 99;
  const std::string text =
      dumped([](etp_module_handle* h) { return rudiru_dbg_print_rx_tune_info(h, 2); }, &rc);

  EXPECT_EQ(rc, 0u);
  // Registers that were not poked read as zero and are still listed, so the dump holds the full
  // register set for the lane.
  EXPECT_EQ(text,
            "\nRx Serdes Tune Status:\n"
            "**********************\n"
            "    Tune_Status:  CDR Loss of Signal\n"
            "    VEYE_CTRL0_REG (0x000159f0) : 0x12345678\n"
            "        VEYE_LOW : 120\n"
            "        VEYE_HIGH : 86\n"
            "        VEYE_LENGTH_L : 0x1234\n"
            "    VEYE_CTRL1_REG (0x000159f4) : 0x00000000\n"
            "        VEYE_LENGTH_H : 0\n"
            "    VEYE_CTRL2_REG (0x000159f8) : 0x0abccd1d\n"
            "        VEYE_START : Enable\n"
            "        VEYE_COUNTER_SNAP : 0\n"
            "        VEYE_COUNTER_SEL : 3\n"
            "        VEYE_READY : Yes \n"
            "        CDR_LOL_TH_L : 205\n"
            "        MSE_LOT_TH_L : 2748\n"
            "    Veye_bin_counter : 0x0000cafe\n"
            "\nEasy Config & Status:\n"
            "*********************\n"
            "    EASYLINK_STATUS_REG (0x000158d4) : 0x5a800010\n"
            "        Completed : Yes\n"
            "        MSEAVG : 0x10\n"
            "        FWD_CNT : 0x5a\n"
            "    EASYLINK_STATUS2_REG (0x000158dc) : 0x25010003\n"
            "        EL_RUNTIME : 0x10003\n"
            "        ELC_STATE  : 0x5\n"
            "        CHANNEL_READY : No \n"
            "        CHANNEL_LOS   : Yes \n"
            "    EASYLINK_CTRL1_REG (0x000158c0) : 0x00000011\n"
            "    EASYLINK_CTRL2_REG (0x000158c4) : 0x00000000\n"
            "    EASYLINK_CTRL3_REG (0x000158c8) : 0x00000000\n"
            "    EASYLINK_CTRL4_REG (0x000158cc) : 0x00000000\n"
            "    EASYLINK_CTRL5_REG (0x000158d0) : 0x00000000\n"
            "    EASYLINK_CTRL6_REG (0x000158d8) : 0x00000066\n");
}

// Only statuses 0, 3, 4, 5, 6 and 8 have names; any other value, such as 1 or 7, is printed back
// as an unknown return status.
TEST_F(Dump, TuneStatusWordsByReceiverStatus) {
  const struct {
    u8 status;
    const char* line;
  } rows[] = {
      {0, "    Tune_Status:  Sucesses\n"},
      {3, "    Tune_Status:  Failed\n"},
      {4, "    Tune_Status:  CDR Loss of Signal\n"},
      {5, "    Tune_Status:  Loss of Signal\n"},
      {6, "    Tune_Status:  No Signal\n"},
      {8, "    Tune_Status:  Inprogress\n"},
      {7, "    Tune_Status:  Unknown return status 7\n"},
      {1, "    Tune_Status:  Unknown return status 1\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.status);
    // Each row scripts a new answer on the same module and command before it runs the printer
    // again.
    quad.script(kRxModule, kRxStatus, etpsim::Answer::with_status(row.status));
    EXPECT_TRUE(has_lines(dumped([](etp_module_handle* h) { return rudiru_dbg_print_rx_tune_info(h, 0); }),
                          row.line));
  }
}

TEST_F(Dump, TunePrinterAnswersTheBinCounterReadAndStillCompletes) {
  // Only the bin counter read fails, with status 9; the tune status read is left unscripted.
  quad.script(kRxModule, kVeyeBins, etpsim::Answer::with_status(9));
  u32 rc = 0;
  const std::string text =
      dumped([](etp_module_handle* h) { return rudiru_dbg_print_rx_tune_info(h, 1); }, &rc);
  // The failing status becomes the printer's result, but printing still goes on to the Easy Config
  // section.
  EXPECT_EQ(rc, 9u);
  // After the failed read the counter prints as zero and is followed directly by the next section
  // head.
  EXPECT_TRUE(has_lines(text, "    Veye_bin_counter : 0x00000000\n\nEasy Config & Status:\n"));
  // The last line of the dump shows that lane 1's Easy Config block still printed in full, at
  // 0x15400 + 0xD8.
  EXPECT_TRUE(has_lines(text, "    EASYLINK_CTRL6_REG (0x000154d8) : 0x00000000\n"));
}

// In both control words the low byte 0xED holds two 4-bit codes: 0xD (13) prints as PRBS11Q3 and
// 0xE (14) as Unknown1.
TEST_F(Dump, PrbsOfLane1NamesCodes13And14AndCountsTheLengthFrom65) {
  quad.poke(0x154E0, 0x000302ED);
  // In the TX test control word, 0x5 in bits 12-15 is the pattern register index, and the byte
  // 0xBF gives length 128 and 4 UI repetition.
  quad.poke(0x15760, 0x00BF5CED);
  // Only the first seed and the last pattern register are poked, so the dump shows that each is
  // printed from its own address.
  quad.poke(0x15768, 0xA55);
  quad.poke(0x1577C, 0xFFFFFFFF);

  u32 rc = 99;
  const std::string text = dumped([](etp_module_handle* h) { return rudiru_dbg_print_prbs_info(h, 1); }, &rc);

  EXPECT_EQ(rc, 0u);
  EXPECT_EQ(text,
            "\nPRBS Config & Status:\n"
            "*********************\n"
            "    RX PRBS_CTRL_REG (0x000154e0) : 0x000302ed\n"
            "        PRBS_MODE_LSB : PRBS11Q3\n"
            "        PRBS_MODE_MSB : Unknown1\n"
            "        PRBS_CHECK_EN : No\n"
            "        PRBS_SERIAL   : Single Sequenece\n"
            "        PRBS_LOCK     : Yes\n"
            "        PRBS_SYNC     : Yes\n"
            "    TX TXTST_CTRL_REG (0x00015760) : 0x00bf5ced\n"
            "        TX_PRBS_MODE_LSB : PRBS11Q3\n"
            "        TX_PRBS_MODE_MSB : Unknown1\n"
            "        TX_PRBS_SERIAL   : Seperate for MSB and LSB\n"
            "        TX_PRBS_SEED_FIRST : Yes\n"
            "        TX_TST_EN     : Yes\n"
            "        TXTST_MODE    : Fixed Pattern\n"
            "        TX_TSTPATx_REG    : 5\n"
            "        TX_TSTPAT_LEN    : 128\n"
            "        TX_TSTPAT_REP    : 4 UI\n"
            "    TX_PRBSSEED0_REG (0x00015768) : 0x00000a55\n"
            "    TX_PRBSSEED1_REG (0x0001576c) : 0x00000000\n"
            "    TX_TSTPAT0_REG (0x00015770) : 0x00000000\n"
            "    TX_TSTPAT1_REG (0x00015774) : 0x00000000\n"
            "    TX_TSTPAT2_REG (0x00015778) : 0x00000000\n"
            "    TX_TSTPAT3_REG (0x0001577c) : 0xffffffff\n");
}

// A control word with bits 12-15 clear prints TXTST_MODE as PRBS and skips the three fixed-pattern
// lines, so the seed register comes next.
TEST_F(Dump, FixedPatternLinesOnlyOutsidePrbsMode) {
  const struct {
    u32 txtst;
    const char* lines;
  } rows[] = {
      {0x00FF0000,
       "        TXTST_MODE    : PRBS\n"
       "    TX_PRBSSEED0_REG (0x00015368) : 0x00000000\n"},
      {0x0000F000,
       "        TXTST_MODE    : Fixed Pattern\n"
       "        TX_TSTPATx_REG    : 15\n"
       "        TX_TSTPAT_LEN    : 65\n"
       "        TX_TSTPAT_REP    : 1 UI\n"
       "    TX_PRBSSEED0_REG (0x00015368) : 0x00000000\n"},
      {0x00FF1000,
       "        TX_TSTPATx_REG    : 1\n"
       "        TX_TSTPAT_LEN    : 128\n"
       "        TX_TSTPAT_REP    : 8 UI\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.txtst);
    // Lane 0's TX test control register is 0x15360, and its seed registers follow at 0x15368.
    quad.poke(0x15360, row.txtst);
    EXPECT_TRUE(
        has_lines(dumped([](etp_module_handle* h) { return rudiru_dbg_print_prbs_info(h, 0); }), row.lines));
  }
}

TEST_F(Dump, ReceiverConfigurationDecodesItsFields) {
  quad.poke(0x15008, 0x1);         // 32T
  quad.poke(0x15030, 0x00422001);  // CLKEN_FIR, CLKEN_RXPI, EN_DFE, EN_DCLP
  quad.poke(0x15064, 0x5);         // PAM-4, DFE_SWAP
  quad.poke(0x15074, 0x7F5A6BFF);  // every ADP field set to a distinct value
  quad.poke(0x151D8, 0xDEAD);
  // Each check below matches one group of lines, so fields between the groups are not pinned by
  // this test.
  const std::string text = dumped([](etp_module_handle* h) { return rudiru_dbg_print_rx_info(h, 0); });
  EXPECT_TRUE(has_lines(text,
                        "\nRX Config & Status:\n*********************\n"
                        "    RXANA_PI_REG (0x00015008) : 0x00000001\n"
                        "        RX_DIV_CK_PI_MODE : 32T\n"));
  EXPECT_TRUE(has_lines(text, "        CLKEN_FIR : Yes\n        CLKEN_DFE : No\n"));
  EXPECT_TRUE(has_lines(text,
                        "        CLKEN_ELC : No\n        CLKEN_RXPI : Yes\n        CLKEN_RX_SERDES : No\n"
                        "        CLKEN_RX_DIV_CK_PI : No\n        EN_DFE : Yes\n"));
  EXPECT_TRUE(has_lines(text, "        EN_GLP : No\n        EN_DCLP : Yes\n"));
  EXPECT_TRUE(has_lines(text, "        PAM_MODE : PAM-4\n        RXPC_EN  : No\n        DFE_SWAP : Swap\n"));
  // With all ADP bits set except those the value clears, each field prints as its own slice, for
  // example 0x1ff for FIR_HX and 0x5a for TARG_1.
  EXPECT_TRUE(has_lines(text,
                        "    ADP_STATUS_REG (0x00015074) : 0x7f5a6bff\n"
                        "        FIR_HX      : 0x1ff\n"
                        "        FIR_ADAP_TH : 0x15\n"
                        "        FIR_TAP_SAT_FLAG : Yes\n"
                        "        TARG_1      : 0x5a\n"
                        "        KFIR        : 0xf\n"
                        "        KTARG       : 0x7\n"));
  EXPECT_TRUE(has_lines(text, "    RX_INTR_STATUS_REG (0x000151d8) : 0x0000dead\n"));
}

TEST_F(Dump, TransmitterConfigurationOfLane0) {
  quad.poke(0x15304, 0x0001F800);  // bits 11-16 all set: bit 11 is also the top of bits 8-11
  quad.poke(0x1530C, 0x00400000);  // divided-clock mode 1
  quad.poke(0x15340, 0x0000E400);  // MAP_TX1..3 = 1, 2, 3
  // The FIR word prints as taps C_2 0, C_1 1 and C0 255 from its fields.
  quad.poke(0x15344, 0xFF0100C8);
  // All ones show that each of the four LUT map fields is 7 bits wide, so each reads 127.
  quad.poke(0x15350, 0xFFFFFFFF);
  // The bytes 02, 01, 7F and 80 give ADDR0 2, MAP0 1, ADDR1 127 and MAP1 0; bit 31 of the top byte
  // prints as LDONCE 1 and does not reach MAP1.
  quad.poke(0x15354, 0x807F0102);
  const std::string text = dumped([](etp_module_handle* h) { return rudiru_dbg_print_tx_info(h, 0); });
  EXPECT_TRUE(has_lines(text, "\nTX Config & Status:\n*******************\n    TXANA_CTRL_REG (0x00015300)"));
  EXPECT_TRUE(has_lines(text,
                        "        TX_2UI_PI_PD  : Normal\n"
                        "        TX_TEST_CK_MUX_EN : 8\n"
                        "        TX_TEST_CK_SEL : 63\n"
                        "        TX_ATEST_MASTER_SW : No\n"));
  EXPECT_TRUE(has_lines(text, "        TX_DIV_CK_PI_MODE : 32T\n"));
  EXPECT_TRUE(has_lines(text,
                        "        MAP_TX0 : PAM4-00 & NRZ-0\n"
                        "        MAP_TX1 : PAM4-01 & NRZ-1\n"
                        "        MAP_TX2 : Only PAM4-10 & NRZ-Invalid\n"
                        "        MAP_TX3 : Only PAM4-11 &NRZ-Invalid\n"));
  EXPECT_TRUE(has_lines(text,
                        "        TX_MUX_MODE : 0\n"
                        "        TXPC_SWAP : no Swap\n"
                        "        TXPC_INV : Bit Inverted\n"
                        "        TXIN_INV : Bit Inverted\n"
                        "        TX_PAM_MODE : NRZ\n"
                        "        TXFIR_C_2 : 0\n"
                        "        TXFIR_C_1 : 1\n"
                        "        TXFIR_C0 : 255\n"));
  EXPECT_TRUE(has_lines(text,
                        "        TXFIR_LUT_MAP00 : 127\n"
                        "        TXFIR_LUT_MAP01 : 127\n"
                        "        TXFIR_LUT_MAP10 : 127\n"
                        "        TXFIR_LUT_MAP11 : 127\n"));
  // The interrupt registers of lane 0 sit at 0x153d0 to 0x153d8, and unpoked they print as zero.
  EXPECT_TRUE(has_lines(text,
                        "    TX_NLLUT_REG (0x00015354) : 0x807f0102\n"
                        "        NLLUT_ADDR0 : 2\n"
                        "        NLLUT_MAP0  : 1\n"
                        "        NLLUT_ADDR1 : 127\n"
                        "        NLLUT_MAP1  : 0\n"
                        "        NLLUT_MAP_LDONCE  : 1\n"
                        "    TX_INTR_EN_REG     (0x000153d0) : 0x00000000\n"
                        "    TX_INTR_MASK_REG   (0x000153d4) : 0x00000000\n"
                        "    TX_INTR_STATUS_REG (0x000153d8) : 0x00000000\n"));
}

TEST_F(Dump, QuadTopLevelOfLane1) {
  // Per-lane RXT_CTRL registers are 4 bytes apart, so lane 1 reads 0x16014 and lane 2 reads
  // 0x16018.
  quad.poke(0x16010, 0xFFFFFFFF);  // lane 0's register: not this lane's
  quad.poke(0x16014, 0x85723C13);
  // QUAD_CTRL0 is shared by the lanes; its fields print with the lane's suffix _1.
  quad.poke(0x16040, 0x00270502);
  EXPECT_EQ(dumped([](etp_module_handle* h) { return rudiru_dbg_print_quad_top_level_info(h, 1); }),
            "\nQUAD TopLevel Information :\n"
            "***************************\n"
            "    RXT_CTRL1_REG (0x00016014) : 0x85723c13\n"
            "        PD_CML_RXCH1 : Power Down\n"
            "        RXCML_SEL_CH1 : PLL1\n"
            "        PD_CML0_CH1 : Normal\n"
            "        PD_CML1_CH1 : Power Down\n"
            "        RXCK_DIV1248_SEL_CH1 : 4\n"
            "        TSH_BIAS_RXCH1 : 8x\n"
            "        TXCK_DIV1248_SEL_CH1 : 2\n"
            "        TSH_RES0_CH1 : 0x\n"
            "        TSH_BIAS0_CH1 : 2x\n"
            "        TSH_RES1_CH1 : 2x\n"
            "        TSH_BIAS1_CH1 : 8x\n"
            "        QUAD_TX_MASTER_BIAS_PD : Normal\n"
            "        QUAD_TX_MASTER_BIAS_SEL : ADJ Current\n"
            "        QUAD_TX_MASTER_BIAS_VBGENB : Enable\n"
            "        QUAD_TX_MASTER_SELFBIAS_EN : Self BIAS mode\n"
            "        TSH_TESTEN_CH1 : T-Sharp clock path\n"
            "    QUAD_CTRL0_REG (0x00016040) : 0x00270502\n"
            "        TXPHASE_DAC_SEL_1 : CH2\n"
            "        RXPI_MUX_1 : External RXPI\n"
            "        TXPI_MUX_1 : Internal TXPI\n"
            "        DTEST_SEL : CH3\n"
            "        DTMUX_SEL : CH1\n"
            "        RXPI_LB_EN_1 : Enable\n");
}

// TOP_STATUS0 is shared by all lanes: lane n's LOS flag is bit n, CDR LOL is bit 4+n, AN complete
// is bit 8+n and LT failure is bit 16+n, as the rows show.
TEST_F(Dump, McuStatusWordPicksTheLanesBits) {
  const struct {
    u32 lane, word;
    const char *los, *lol, *an, *lt;
  } rows[] = {
      {2, (1u << 2) | (1u << 18), "Yes", "No", "No", "Yes"},
      {2, ~((1u << 2) | (1u << 6) | (1u << 10) | (1u << 18)), "No", "No", "No", "No"},
      {2, (1u << 6) | (1u << 10), "No", "Yes", "Yes", "No"},
      {0, (1u << 0) | (1u << 8), "Yes", "No", "Yes", "No"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.word);
    // The second row sets every bit except lane 2's four, which proves that no other bit leaks
    // into that lane's flags.
    quad.poke(0x14F08, row.word);
    const u32 lane = row.lane;
    char want[512];
    // The expected text is built per row, because the raw word and the lane number both appear in
    // it.
    snprintf(want, sizeof want,
             "\nMCU Top Level:\n**************\n"
             "    TOP_STATUS0_REG (0x00014f08) : 0x%08x\n"
             "        CH%u_LOS_STATUS : %s\n"
             "        CH%u_CDR_LOL_STATUS : %s\n"
             "        CH%u_AN_COMPLETE_STATUS : %s\n"
             "        CH%u_LT_FAILURE_STATUS : %s\n",
             row.word, lane, row.los, lane, row.lol, lane, row.an, lane, row.lt);
    EXPECT_EQ(dumped([lane](etp_module_handle* h) { return rudiru_dbg_print_mcu_top_level_info(h, lane); }),
              want);
  }
}

TEST_F(Dump, SerdesTopLevelOfLane3HasRxgbEnAtBit31AndTxgbDflipAtBit23) {
  // Each lane owns one byte of the gearbox control words, lane n at bits 8n to 8n+7; lane 2's full
  // byte must not show in lane 3's fields.
  quad.poke(0x17020, 0x80FF0000);  // lane 2's byte all set, lane 3's RXGB_EN (bit 31)
  // Lane 3's byte 0x05 prints as loopback enabled and clock select 10T; the low byte 0xFF belongs
  // to lane 0.
  quad.poke(0x17024, 0x050000FF);
  // GEARBOX_CTRL does not use the byte layout: lane 3's fields come from bits 6 and 23 here, and
  // bit 0 belongs to lane 0.
  quad.poke(0x17028, 0x00800041);  // lane 0's bit 0, lane 3's bits 6 and 23 (TXGB_DFLIP)
  EXPECT_EQ(dumped([](etp_module_handle* h) { return rudiru_dbg_print_serdes_top_level_info(h, 3); }),
            "\nSerdes Top Level Status:\n"
            "************************\n"
            "    RX_GEARBOX_CTRL_REG (0x00017020) : 0x80ff0000\n"
            "        RXGB_LB_EN_3 : Disable\n"
            "        RXGB_QUAD0_MUX_CLKEN_3 : Disable\n"
            "        RXGB_CLK_SEL_3 : 32T\n"
            "        RXGB_CLKEN_3 : Disable\n"
            "        RXGB_CLKI_EN_3 : Disable\n"
            "        RXGB_CLKO_EN_3 : Disable\n"
            "        RXGB_EN_3 : Enable\n"
            "    TX_GEARBOX_CTRL_REG (0x00017024) : 0x050000ff\n"
            "        TXGB_LB_EN_3 : Enable\n"
            "        TXGB_QUAD0_MUX_CLKEN_3 : Disable\n"
            "        TXGB_CLK_SEL_3 : 10T\n"
            "        TXGB_CLKEN_3 : Disable\n"
            "        TXGB_CLKI_EN_3 : Disable\n"
            "        TXGB_CLKO_EN_3 : Disable\n"
            "        TXGB_EN_3 : Disable\n"
            "    GEARBOX_CTRL_REG (0x00017028) : 0x00800041\n"
            "        RXGB_OUT_CLK_SEL_3 : RX PI Divided Clock\n"
            "        TXGB_OUT_CLK_SEL_3 : 32T Clock\n"
            "        RXGB_BYPASS_EN_3 : Disable\n"
            "        TXGB_BYPASS_EN_3 : Disable\n"
            "        RXGB_DFLIP_3 : No Flip\n"
            "        TXGB_DFLIP_3 : TX data flip Enable\n");
}

// A lane past the quad's four has no bits in the shared registers: its
// fields read as clear instead of shifting past the word.
TEST_F(Dump, LaneBeyondTheQuadReadsNoBitsOfTheSharedRegisters) {
  // With every bit set, any field that reads as set for lane 4 would show that the shift was not
  // guarded.
  quad.poke(0x17020, 0xFFFFFFFF);
  const std::string text =
      dumped([](etp_module_handle* h) { return rudiru_dbg_print_serdes_top_level_info(h, 4); });
  // A clear clock select field prints as 32T.
  EXPECT_TRUE(has_lines(text, "        RXGB_CLK_SEL_4 : 32T\n"));
  EXPECT_TRUE(has_lines(text, "        RXGB_EN_4 : Disable\n"));
}

TEST_F(Dump, SiParametersWithoutARecordPrintTheHeadOnly) {
  // A null record prints the head with an empty name after the colon and returns without printing
  // any field lines.
  EXPECT_EQ(dumped([](etp_module_handle*) { return rudiru_dbg_print_si_param(nullptr); }),
            "\nSI Parameter Results for : \n*****************************\n");
}

TEST_F(Dump, SiParametersPrintTheTapsSignedAndTheRestUnsigned) {
  rudiru_si_param_rec r{};
  r.tx_pre2 = -3;
  // The taps are printed signed, so the 16-bit extremes -32768 and 32767 must come back unchanged.
  r.tx_main = -32768;
  r.tx_post2 = 32767;
  // 40000 is above the signed 16-bit range; printing it unchanged shows that this field is treated
  // as unsigned.
  r.rx_afe_rcode = 40000;
  r.rx_fir_shadow_h[15] = 65535;
  r.los_record = 7;
  u32 rc = 99;
  const std::string text = dumped([&](etp_module_handle*) { return rudiru_dbg_print_si_param(&r); }, &rc);
  EXPECT_EQ(rc, 0u);
  EXPECT_TRUE(has_lines(text,
                        "\nSI Parameter Results for : \n*****************************\n"
                        "    tx_pre2  : -3 \n"
                        "    tx_pre1  : 0 \n"
                        "    tx_main  : -32768 \n"
                        "    tx_post1 : 0 \n"
                        "    tx_post2 : 32767 \n"
                        "    rx_afe_rcode : 40000 \n"));
  // The record ends with the last FIR shadow entry and los_record, and then a blank line.
  const std::string tail = "    rx_fir_shadow_h15  : 65535 \n    los_record         : 7 \n\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  // 37 field lines lie between the two-line head and the closing blank line, plus the blank line
  // that opens the dump.
  EXPECT_EQ(lines, 1u /*blank*/ + 2u /*head*/ + 37u + 1u /*blank*/);
}

TEST_F(Dump, FailedReadsPrintZeroAndThePrinterCompletes) {
  quad.poke(0x14F08, 0xFFFFFFFF);
  // With every read failing, the poked all-ones value is replaced by zero in the dump, and the
  // printer still writes every line.
  quad.fail_reads = true;
  EXPECT_EQ(dumped([](etp_module_handle* h) { return rudiru_dbg_print_mcu_top_level_info(h, 1); }),
            "\nMCU Top Level:\n**************\n"
            "    TOP_STATUS0_REG (0x00014f08) : 0x00000000\n"
            "        CH1_LOS_STATUS : No\n"
            "        CH1_CDR_LOL_STATUS : No\n"
            "        CH1_AN_COMPLETE_STATUS : No\n"
            "        CH1_LT_FAILURE_STATUS : No\n");
}

// Without a dump stream every line becomes one notice trace of the same text;
// with one, nothing is traced.
TEST_F(Dump, WithoutAStreamEachLineIsANoticeTraceOfTheSameText) {
  rudiru_si_param_rec r{};
  r.tx_pre1 = -7;
  r.rx_mseavg = 513;
  const struct {
    const char* name;
    printer run;
  } printers[] = {
      {"rx_tune", [](etp_module_handle* h) { return rudiru_dbg_print_rx_tune_info(h, 2); }},
      {"prbs", [](etp_module_handle* h) { return rudiru_dbg_print_prbs_info(h, 2); }},
      {"rx", [](etp_module_handle* h) { return rudiru_dbg_print_rx_info(h, 2); }},
      {"si", [&](etp_module_handle*) { return rudiru_dbg_print_si_param(&r); }},
      {"tx", [](etp_module_handle* h) { return rudiru_dbg_print_tx_info(h, 2); }},
      {"quad", [](etp_module_handle* h) { return rudiru_dbg_print_quad_top_level_info(h, 2); }},
      {"mcu", [](etp_module_handle* h) { return rudiru_dbg_print_mcu_top_level_info(h, 2); }},
      {"top", [](etp_module_handle* h) { return rudiru_dbg_print_serdes_top_level_info(h, 2); }},
  };
  // These addresses are lane 2's copies of the registers used above: PRBS, TX test, RX and FIR at
  // lane offset 0x800, quad RXT_CTRL at 0x16018, and lane 2's MCU and gearbox bits.
  quad.poke(0x158E0, 0x000302ED);
  quad.poke(0x15B60, 0x00BF5CED);
  quad.poke(0x15830, 0x00422001);
  quad.poke(0x15B44, 0xFF0100C8);
  quad.poke(0x16018, 0x85723C13);
  quad.poke(0x14F08, 0x00040004);
  quad.poke(0x17020, 0x00A50000);
  for (const auto& p : printers) {
    SCOPED_TRACE(p.name);
    // The capture is cleared for each printer, so the records checked below belong to this printer
    // only.
    vtlog_clear();
    // The first run writes into a stream and must trace nothing.
    const std::string text = dumped(p.run);
    EXPECT_TRUE(vtlog_records().empty());

    // The second run has no stream, because dumped clears it after its run.
    p.run(quad.handle());
    std::string traced;
    size_t lines = 0;
    for (const VtlogRecord& rec : vtlog_records()) {
      EXPECT_EQ(rec.level, VTLOG_NOTICE) << rec.text;
      traced += rec.text;
      lines += rec.text.find('\n') != std::string::npos;
    }
    // Joined in order, the traces must equal the stream text exactly, so no line is lost, split
    // differently or reworded.
    EXPECT_EQ(traced, text);
    // More than three traces with a newline show that the output is traced line by line and not as
    // one block.
    EXPECT_GT(lines, 3u);
  }
}

}  // namespace

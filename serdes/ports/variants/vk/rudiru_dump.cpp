// The SerDes state printers: one lane's registers of its quad, each printed
// with its quad address and value and decoded field by field below it, read
// through the kit. Every register and field is a row of a table; a printer is
// a section head and its rows. Lines go to the dump stream while the debug
// tool's server has one open, else each becomes a notice trace of the same text.
#include "rudiru_dump.h"

#include <string.h>

#include <algorithm>
#include <array>
#include <span>

#include "sd_kit.h"

// While this stream is null, every dump line becomes a notice trace instead of a write.
FILE* rudiru_dbg_stream = nullptr;

// The 4-bit PRBS mode fields index this table, so each of the 16 possible values has a name.
const char rudiru_prbs_pattern_names[RUDIRU_PRBS_PATTERNS][RUDIRU_PRBS_NAME_SIZE] = {
    "PRBS7",    "PRBS9",    "PRBS11",   "PRBS15",   "PRBS23",   "PRBS31",   "PRBS13Q0", "PRBS13Q1",
    "PRBS13Q2", "PRBS13Q3", "PRBS11Q0", "PRBS11Q1", "PRBS11Q2", "PRBS11Q3", "Unknown1", "Unknown2",
};

namespace {

// clang-format off
#define DUMP_MSGS(X)                                                                        \
  /* section heads */                                                                       \
  X(SEC_RX_TUNE, "\nRx Serdes Tune Status:\n")                                              \
  X(SEC_EASY, "\nEasy Config & Status:\n")                                                  \
  X(SEC_PRBS, "\nPRBS Config & Status:\n")                                                  \
  X(SEC_RX, "\nRX Config & Status:\n")                                                      \
  X(SEC_SI, "\nSI Parameter Results for : \n")                                              \
  X(SEC_TX, "\nTX Config & Status:\n")                                                      \
  X(SEC_QUAD, "\nQUAD TopLevel Information :\n")                                            \
  X(SEC_MCU, "\nMCU Top Level:\n")                                                          \
  X(SEC_TOP, "\nSerdes Top Level Status:\n")                                                \
  X(STARS_14, "**************\n")                                                           \
  X(STARS_19, "*******************\n")                                                      \
  X(STARS_21, "*********************\n")                                                    \
  X(STARS_22, "**********************\n")                                                   \
  X(STARS_24, "************************\n")                                                 \
  X(STARS_27, "***************************\n")                                              \
  X(STARS_29, "*****************************\n")                                            \
  /* receiver tuning */                                                                     \
  X(TUNE_STATUS, "    Tune_Status: ")                                                       \
  X(TUNE_OK, " Sucesses\n")                                                                 \
  X(TUNE_FAILED, " Failed\n")                                                               \
  X(TUNE_CDR_LOS, " CDR Loss of Signal\n")                                                  \
  X(TUNE_LOS, " Loss of Signal\n")                                                          \
  X(TUNE_NO_SIGNAL, " No Signal\n")                                                         \
  X(TUNE_BUSY, " Inprogress\n")                                                             \
  X(TUNE_UNKNOWN, " Unknown return status %d\n")                                            \
  X(VEYE_CTRL0, "    VEYE_CTRL0_REG (0x%08x) : 0x%08x\n")                                   \
  X(VEYE_LOW, "        VEYE_LOW : %d\n")                                                    \
  X(VEYE_HIGH, "        VEYE_HIGH : %d\n")                                                  \
  X(VEYE_LENGTH_L, "        VEYE_LENGTH_L : %#x\n")                                         \
  X(VEYE_CTRL1, "    VEYE_CTRL1_REG (0x%08x) : 0x%08x\n")                                   \
  X(VEYE_LENGTH_H, "        VEYE_LENGTH_H : %#x\n")                                         \
  X(VEYE_CTRL2, "    VEYE_CTRL2_REG (0x%08x) : 0x%08x\n")                                   \
  X(VEYE_START, "        VEYE_START : %s\n")                                                \
  X(VEYE_COUNTER_SNAP, "        VEYE_COUNTER_SNAP : %d\n")                                  \
  X(VEYE_COUNTER_SEL, "        VEYE_COUNTER_SEL : %d\n")                                    \
  X(VEYE_READY, "        VEYE_READY : %s \n")                                               \
  X(CDR_LOL_TH_L, "        CDR_LOL_TH_L : %d\n")                                            \
  X(MSE_LOT_TH_L, "        MSE_LOT_TH_L : %d\n")                                            \
  X(VEYE_BIN_COUNTER, "    Veye_bin_counter : 0x%08x\n")                                    \
  X(EL_STATUS, "    EASYLINK_STATUS_REG (0x%08x) : 0x%08x\n")                               \
  X(EL_COMPLETED, "        Completed : %s\n")                                               \
  X(EL_MSEAVG, "        MSEAVG : %#x\n")                                                    \
  X(EL_FWD_CNT, "        FWD_CNT : %#x\n")                                                  \
  X(EL_STATUS2, "    EASYLINK_STATUS2_REG (0x%08x) : 0x%08x\n")                             \
  X(EL_RUNTIME, "        EL_RUNTIME : %#x\n")                                               \
  X(EL_ELC_STATE, "        ELC_STATE  : %#x\n")                                             \
  X(EL_CHANNEL_READY, "        CHANNEL_READY : %s \n")                                      \
  X(EL_CHANNEL_LOS, "        CHANNEL_LOS   : %s \n")                                        \
  X(EL_CTRL1, "    EASYLINK_CTRL1_REG (0x%08x) : 0x%08x\n")                                 \
  X(EL_CTRL2, "    EASYLINK_CTRL2_REG (0x%08x) : 0x%08x\n")                                 \
  X(EL_CTRL3, "    EASYLINK_CTRL3_REG (0x%08x) : 0x%08x\n")                                 \
  X(EL_CTRL4, "    EASYLINK_CTRL4_REG (0x%08x) : 0x%08x\n")                                 \
  X(EL_CTRL5, "    EASYLINK_CTRL5_REG (0x%08x) : 0x%08x\n")                                 \
  X(EL_CTRL6, "    EASYLINK_CTRL6_REG (0x%08x) : 0x%08x\n")                                 \
  /* PRBS */                                                                                \
  X(PRBS_CTRL, "    RX PRBS_CTRL_REG (0x%08x) : 0x%08x\n")                                  \
  X(PRBS_MODE_LSB, "        PRBS_MODE_LSB : %s\n")                                          \
  X(PRBS_MODE_MSB, "        PRBS_MODE_MSB : %s\n")                                          \
  X(PRBS_CHECK_EN, "        PRBS_CHECK_EN : %s\n")                                          \
  X(PRBS_SERIAL, "        PRBS_SERIAL   : %s\n")                                            \
  X(PRBS_LOCK, "        PRBS_LOCK     : %s\n")                                              \
  X(PRBS_SYNC, "        PRBS_SYNC     : %s\n")                                              \
  X(TXTST_CTRL, "    TX TXTST_CTRL_REG (0x%08x) : 0x%08x\n")                                \
  X(TX_PRBS_MODE_LSB, "        TX_PRBS_MODE_LSB : %s\n")                                    \
  X(TX_PRBS_MODE_MSB, "        TX_PRBS_MODE_MSB : %s\n")                                    \
  X(TX_PRBS_SERIAL, "        TX_PRBS_SERIAL   : %s\n")                                      \
  X(TX_PRBS_SEED_FIRST, "        TX_PRBS_SEED_FIRST : %s\n")                                \
  X(TX_TST_EN, "        TX_TST_EN     : %s\n")                                              \
  X(TXTST_MODE, "        TXTST_MODE    : %s\n")                                             \
  X(TX_TSTPATX, "        TX_TSTPATx_REG    : %d\n")                                         \
  X(TX_TSTPAT_LEN, "        TX_TSTPAT_LEN    : %d\n")                                       \
  X(TX_TSTPAT_REP, "        TX_TSTPAT_REP    : %s\n")                                       \
  X(TX_PRBSSEED0, "    TX_PRBSSEED0_REG (0x%08x) : 0x%08x\n")                                 \
  X(TX_PRBSSEED1, "    TX_PRBSSEED1_REG (0x%08x) : 0x%08x\n")                                 \
  X(TX_TSTPAT0, "    TX_TSTPAT0_REG (0x%08x) : 0x%08x\n")                                     \
  X(TX_TSTPAT1, "    TX_TSTPAT1_REG (0x%08x) : 0x%08x\n")                                     \
  X(TX_TSTPAT2, "    TX_TSTPAT2_REG (0x%08x) : 0x%08x\n")                                     \
  X(TX_TSTPAT3, "    TX_TSTPAT3_REG (0x%08x) : 0x%08x\n")                                     \
  /* receiver configuration */                                                              \
  X(RXANA_PI, "    RXANA_PI_REG (0x%08x) : 0x%08x\n")                                       \
  X(RX_DIV_CK_PI_MODE, "        RX_DIV_CK_PI_MODE : %s\n")                                  \
  X(RXANA_STATUS, "    RXANA_STATUS_REG (0x%08x) : 0x%08x\n")                               \
  X(PI_CAL_DONE, "        PI_CAL_DONE : %s\n")                                              \
  X(PI_STATUS, "        PI_STATUS   : %d\n")                                                \
  X(DSP_CTRL, "    DSP_CTRL_REG (0x%08x) : 0x%08x\n")                                       \
  X(CLKEN_FIR, "        CLKEN_FIR : %s\n")                                                  \
  X(CLKEN_DFE, "        CLKEN_DFE : %s\n")                                                  \
  X(CLKEN_ADP, "        CLKEN_ADP : %s\n")                                                  \
  X(CLKEN_DLN, "        CLKEN_DLN : %s\n")                                                  \
  X(CLKEN_TLP, "        CLKEN_TLP : %s\n")                                                  \
  X(CLKEN_GLP, "        CLKEN_GLP : %s\n")                                                  \
  X(CLKEN_DCLP, "        CLKEN_DCLP : %s\n")                                                \
  X(CLKEN_TST, "        CLKEN_TST : %s\n")                                                  \
  X(CLKEN_VEYE, "        CLKEN_VEYE : %s\n")                                                \
  X(CLKEN_ELC, "        CLKEN_ELC : %s\n")                                                  \
  X(CLKEN_RXPI, "        CLKEN_RXPI : %s\n")                                                \
  X(CLKEN_RX_SERDES, "        CLKEN_RX_SERDES : %s\n")                                      \
  X(CLKEN_RX_DIV_CK_PI, "        CLKEN_RX_DIV_CK_PI : %s\n")                                \
  X(EN_DFE, "        EN_DFE : %s\n")                                                        \
  X(EN_ADP, "        EN_ADP : %s\n")                                                        \
  X(EN_DLN, "        EN_DLN : %s\n")                                                        \
  X(EN_TLP, "        EN_TLP : %s\n")                                                        \
  X(EN_GLP, "        EN_GLP : %s\n")                                                        \
  X(EN_DCLP, "        EN_DCLP : %s\n")                                                      \
  X(DFE_CTRL1, "    DFE_CTRL1_REG (0x%08x) : 0x%08x\n")                                     \
  X(PAM_MODE, "        PAM_MODE : %s\n")                                                    \
  X(RXPC_EN, "        RXPC_EN  : %s\n")                                                     \
  X(DFE_SWAP, "        DFE_SWAP : %s\n")                                                    \
  X(DFE_INV, "        DFE_INV : %s\n")                                                      \
  X(DEC_INV, "        DEC_INV : %s\n")                                                      \
  X(ADP_STATUS, "    ADP_STATUS_REG (0x%08x) : 0x%08x\n")                                   \
  X(FIR_HX, "        FIR_HX      : %#x\n")                                                  \
  X(FIR_ADAP_TH, "        FIR_ADAP_TH : %#x\n")                                             \
  X(FIR_TAP_SAT_FLAG, "        FIR_TAP_SAT_FLAG : %s\n")                                    \
  X(TARG_1, "        TARG_1      : %#x\n")                                                  \
  X(KFIR, "        KFIR        : %#x\n")                                                    \
  X(KTARG, "        KTARG       : %#x\n")                                                   \
  X(RX_INTR_EN, "    RX_INTR_EN_REG (0x%08x) : 0x%08x\n")                                   \
  X(RX_INTR_MASK, "    RX_INTR_MASK_REG (0x%08x) : 0x%08x\n")                               \
  X(RX_INTR_STATUS, "    RX_INTR_STATUS_REG (0x%08x) : 0x%08x\n")                           \
  /* SI parameters, in record order */                                                      \
  X(SI_TX_PRE2, "    tx_pre2  : %d \n")                                                     \
  X(SI_TX_PRE1, "    tx_pre1  : %d \n")                                                     \
  X(SI_TX_MAIN, "    tx_main  : %d \n")                                                     \
  X(SI_TX_POST1, "    tx_post1 : %d \n")                                                    \
  X(SI_TX_POST2, "    tx_post2 : %d \n")                                                    \
  X(SI_RX_AFE_RCODE, "    rx_afe_rcode : %d \n")                                            \
  X(SI_RX_AFE_BCODE, "    rx_afe_bcode : %d \n")                                            \
  X(SI_RX_AFE_PCODE, "    rx_afe_pcode : %d \n")                                            \
  X(SI_RX_GAIN_DAC, "    rx_gain_dac  : %d \n")                                             \
  X(SI_RX_ODT_ATTEN, "    rx_odt_atten : %d \n")                                            \
  X(SI_RX_AFE_INPUT_VCM, "    rx_afe_input_vcm   : %d \n")                                  \
  X(SI_RX_AFE_OUTCOM, "    rx_afe_outcom      : %d \n")                                     \
  X(SI_RX_CTLE_GM_CURR, "    rx_ctle_gm_curr    : %d \n")                                   \
  X(SI_RX_CTLE_TIA_CURR, "    rx_ctle_tia_curr   : %d \n")                                  \
  X(SI_RX_PGA_GM_CURR, "    rx_pga_gm_curr     : %d \n")                                    \
  X(SI_RX_PGA_TIA_CURR, "    rx_pga_tia_curr    : %d \n")                                   \
  X(SI_RX_MASTER_CURR_SEL, "    rx_master_curr_sel : %d \n")                                \
  X(SI_RX_FIR_SHSEP, "    rx_fir_shsep       : %d \n")                                      \
  X(SI_RX_MSEAVG, "    rx_mseavg          : %d \n")                                         \
  X(SI_RX_FREQ_ACC, "    rx_freq_acc        : %d \n")                                       \
  X(SI_RX_FIR_SHADOW_H0, "    rx_fir_shadow_h0   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H1, "    rx_fir_shadow_h1   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H2, "    rx_fir_shadow_h2   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H3, "    rx_fir_shadow_h3   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H4, "    rx_fir_shadow_h4   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H5, "    rx_fir_shadow_h5   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H6, "    rx_fir_shadow_h6   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H7, "    rx_fir_shadow_h7   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H8, "    rx_fir_shadow_h8   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H9, "    rx_fir_shadow_h9   : %d \n")                                  \
  X(SI_RX_FIR_SHADOW_H10, "    rx_fir_shadow_h10  : %d \n")                                 \
  X(SI_RX_FIR_SHADOW_H11, "    rx_fir_shadow_h11  : %d \n")                                 \
  X(SI_RX_FIR_SHADOW_H12, "    rx_fir_shadow_h12  : %d \n")                                 \
  X(SI_RX_FIR_SHADOW_H13, "    rx_fir_shadow_h13  : %d \n")                                 \
  X(SI_RX_FIR_SHADOW_H14, "    rx_fir_shadow_h14  : %d \n")                                 \
  X(SI_RX_FIR_SHADOW_H15, "    rx_fir_shadow_h15  : %d \n")                                 \
  X(SI_LOS_RECORD, "    los_record         : %d \n\n")                                      \
  /* transmitter configuration */                                                           \
  X(TXANA_CTRL, "    TXANA_CTRL_REG (0x%08x) : 0x%08x\n")                                   \
  X(TX_DRV_EN, "        TX_DRV_EN : %s\n")                                                  \
  X(TX_MASTER_BIAS_SEL, "        TX_MASTER_BIAS_SEL : %s current from PLL02\n")             \
  X(TX_MASTER_BIAS_PD, "        TX_MASTER_BIAS_PD : %s\n")                                  \
  X(TXANA_PLL1, "    TXANA_PLL1_REG (0x%08x) : 0x%08x\n")                                   \
  X(TX_2UI_PI_PD, "        TX_2UI_PI_PD  : %s\n")                                           \
  X(TX_TEST_CK_MUX_EN, "        TX_TEST_CK_MUX_EN : %d\n")                                  \
  X(TX_TEST_CK_SEL, "        TX_TEST_CK_SEL : %d\n")                                        \
  X(TX_ATEST_MASTER_SW, "        TX_ATEST_MASTER_SW : %s\n")                                \
  X(TXANA_MISC, "    TXANA_MISC_REG (0x%08x) : 0x%08x\n")                                   \
  X(TX_CMLBUF_PD, "        TX_CMLBUF_PD  : %s\n")                                           \
  X(TX_CMLBUF_SEL, "        TX_CMLBUF_SEL : %s\n")                                          \
  X(TX_DIV_CK_PI_MODE, "        TX_DIV_CK_PI_MODE : %s\n")                                  \
  X(TXPI_66T40T_SEL, "        TXPI_66T40T_SEL : %s\n")                                      \
  X(TX_CTRL0, "    TX_CTRL0_REG (0x%08x) : 0x%08x\n")                                       \
  X(CLKEN_TXFIR, "        CLKEN_TXFIR : %s\n")                                              \
  X(CLKEN_TXPC, "        CLKEN_TXPC : %s\n")                                                \
  X(CLKEN_TXTST, "        CLKEN_TXTST : %s\n")                                              \
  X(CLKEN_TX_DIV_CK_PI, "        CLKEN_TX_DIV_CK_PI : %s\n")                                \
  X(CLKEN_TX_SERDES, "        CLKEN_TX_SERDES : %s\n")                                      \
  X(MAP_TX0, "        MAP_TX0 : %s\n")                                                      \
  X(MAP_TX1, "        MAP_TX1 : %s\n")                                                      \
  X(MAP_TX2, "        MAP_TX2 : %s\n")                                                      \
  X(MAP_TX3, "        MAP_TX3 : %s\n")                                                      \
  X(EN_TXFIR, "        EN_TXFIR : %s\n")                                                    \
  X(EN_TXPC, "        EN_TXPC : %s\n")                                                      \
  X(TX_CTRL1, "    TX_CTRL1_REG (0x%08x) : 0x%08x\n")                                       \
  X(TX_MUX_MODE, "        TX_MUX_MODE : %d\n")                                              \
  X(TXPC_SWAP, "        TXPC_SWAP : %s\n")                                                  \
  X(TXPC_INV, "        TXPC_INV : %s\n")                                                    \
  X(TXIN_INV, "        TXIN_INV : %s\n")                                                    \
  X(TX_PAM_MODE, "        TX_PAM_MODE : %s\n")                                              \
  X(TXFIR_C_2, "        TXFIR_C_2 : %d\n")                                                  \
  X(TXFIR_C_1, "        TXFIR_C_1 : %d\n")                                                  \
  X(TXFIR_C0, "        TXFIR_C0 : %d\n")                                                    \
  X(TX_CTRL2, "    TX_CTRL2_REG (0x%08x) : 0x%08x\n")                                       \
  X(TXFIR_C1, "        TXFIR_C1 : %d\n")                                                    \
  X(TXFIR_C2, "        TXFIR_C2 : %d\n")                                                    \
  X(TX_LUT, "    TX_LUT_REG (0x%08x) : 0x%08x\n")                                           \
  X(TXFIR_LUT_MAP00, "        TXFIR_LUT_MAP00 : %d\n")                                      \
  X(TXFIR_LUT_MAP01, "        TXFIR_LUT_MAP01 : %d\n")                                      \
  X(TXFIR_LUT_MAP10, "        TXFIR_LUT_MAP10 : %d\n")                                      \
  X(TXFIR_LUT_MAP11, "        TXFIR_LUT_MAP11 : %d\n")                                      \
  X(TX_NLLUT, "    TX_NLLUT_REG (0x%08x) : 0x%08x\n")                                       \
  X(NLLUT_ADDR0, "        NLLUT_ADDR0 : %d\n")                                              \
  X(NLLUT_MAP0, "        NLLUT_MAP0  : %d\n")                                               \
  X(NLLUT_ADDR1, "        NLLUT_ADDR1 : %d\n")                                              \
  X(NLLUT_MAP1, "        NLLUT_MAP1  : %d\n")                                               \
  X(NLLUT_MAP_LDONCE, "        NLLUT_MAP_LDONCE  : %d\n")                                   \
  X(TX_INTR_EN, "    TX_INTR_EN_REG     (0x%08x) : 0x%08x\n")                               \
  X(TX_INTR_MASK, "    TX_INTR_MASK_REG   (0x%08x) : 0x%08x\n")                             \
  X(TX_INTR_STATUS, "    TX_INTR_STATUS_REG (0x%08x) : 0x%08x\n")                           \
  /* quad top level */                                                                      \
  X(RXT_CTRL, "    RXT_CTRL%d_REG (0x%08x) : 0x%08x\n")                                     \
  X(PD_CML_RXCH, "        PD_CML_RXCH%d : %s\n")                                            \
  X(RXCML_SEL_CH, "        RXCML_SEL_CH%d : %s\n")                                          \
  X(PD_CML0_CH, "        PD_CML0_CH%d : %s\n")                                              \
  X(PD_CML1_CH, "        PD_CML1_CH%d : %s\n")                                              \
  X(RXCK_DIV1248_SEL_CH, "        RXCK_DIV1248_SEL_CH%d : %s\n")                            \
  X(TSH_BIAS_RXCH, "        TSH_BIAS_RXCH%d : %s\n")                                        \
  X(TXCK_DIV1248_SEL_CH, "        TXCK_DIV1248_SEL_CH%d : %s\n")                            \
  X(TSH_RES0_CH, "        TSH_RES0_CH%d : %s\n")                                            \
  X(TSH_BIAS0_CH, "        TSH_BIAS0_CH%d : %s\n")                                          \
  X(TSH_RES1_CH, "        TSH_RES1_CH%d : %s\n")                                            \
  X(TSH_BIAS1_CH, "        TSH_BIAS1_CH%d : %s\n")                                          \
  X(QUAD_TX_MASTER_BIAS_PD, "        QUAD_TX_MASTER_BIAS_PD : %s\n")                        \
  X(QUAD_TX_MASTER_BIAS_SEL, "        QUAD_TX_MASTER_BIAS_SEL : %s\n")                      \
  X(QUAD_TX_MASTER_BIAS_VBGENB, "        QUAD_TX_MASTER_BIAS_VBGENB : %s\n")                \
  X(QUAD_TX_MASTER_SELFBIAS_EN, "        QUAD_TX_MASTER_SELFBIAS_EN : %s\n")                \
  X(TSH_TESTEN_CH, "        TSH_TESTEN_CH%d : %s\n")                                        \
  X(QUAD_CTRL0, "    QUAD_CTRL0_REG (0x%08x) : 0x%08x\n")                                   \
  X(TXPHASE_DAC_SEL, "        TXPHASE_DAC_SEL_%d : CH%d\n")                                 \
  X(RXPI_MUX, "        RXPI_MUX_%d : %s\n")                                                 \
  X(TXPI_MUX, "        TXPI_MUX_%d : %s\n")                                                 \
  X(DTEST_SEL, "        DTEST_SEL : CH%d\n")                                                \
  X(DTMUX_SEL, "        DTMUX_SEL : CH%d\n")                                                \
  X(RXPI_LB_EN, "        RXPI_LB_EN_%d : %s\n")                                             \
  /* MCU top level */                                                                       \
  X(TOP_STATUS0, "    TOP_STATUS0_REG (0x%08x) : 0x%08x\n")                                 \
  X(CH_LOS_STATUS, "        CH%d_LOS_STATUS : %s\n")                                        \
  X(CH_CDR_LOL_STATUS, "        CH%d_CDR_LOL_STATUS : %s\n")                                \
  X(CH_AN_COMPLETE_STATUS, "        CH%d_AN_COMPLETE_STATUS : %s\n")                        \
  X(CH_LT_FAILURE_STATUS, "        CH%d_LT_FAILURE_STATUS : %s\n")                          \
  /* SerDes top level */                                                                    \
  X(RX_GEARBOX_CTRL, "    RX_GEARBOX_CTRL_REG (0x%08x) : 0x%08x\n")                         \
  X(RXGB_LB_EN, "        RXGB_LB_EN_%d : %s\n")                                             \
  X(RXGB_QUAD0_MUX_CLKEN, "        RXGB_QUAD0_MUX_CLKEN_%d : %s\n")                         \
  X(RXGB_CLK_SEL, "        RXGB_CLK_SEL_%d : %s\n")                                         \
  X(RXGB_CLKEN, "        RXGB_CLKEN_%d : %s\n")                                             \
  X(RXGB_CLKI_EN, "        RXGB_CLKI_EN_%d : %s\n")                                         \
  X(RXGB_CLKO_EN, "        RXGB_CLKO_EN_%d : %s\n")                                         \
  X(RXGB_EN, "        RXGB_EN_%d : %s\n")                                                   \
  X(TX_GEARBOX_CTRL, "    TX_GEARBOX_CTRL_REG (0x%08x) : 0x%08x\n")                         \
  X(TXGB_LB_EN, "        TXGB_LB_EN_%d : %s\n")                                             \
  X(TXGB_QUAD0_MUX_CLKEN, "        TXGB_QUAD0_MUX_CLKEN_%d : %s\n")                         \
  X(TXGB_CLK_SEL, "        TXGB_CLK_SEL_%d : %s\n")                                         \
  X(TXGB_CLKEN, "        TXGB_CLKEN_%d : %s\n")                                             \
  X(TXGB_CLKI_EN, "        TXGB_CLKI_EN_%d : %s\n")                                         \
  X(TXGB_CLKO_EN, "        TXGB_CLKO_EN_%d : %s\n")                                         \
  X(TXGB_EN, "        TXGB_EN_%d : %s\n")                                                   \
  X(GEARBOX_CTRL, "    GEARBOX_CTRL_REG (0x%08x) : 0x%08x\n")                               \
  X(RXGB_OUT_CLK_SEL, "        RXGB_OUT_CLK_SEL_%d : %s\n")                                 \
  X(TXGB_OUT_CLK_SEL, "        TXGB_OUT_CLK_SEL_%d : %s\n")                                 \
  X(RXGB_BYPASS_EN, "        RXGB_BYPASS_EN_%d : %s\n")                                     \
  X(TXGB_BYPASS_EN, "        TXGB_BYPASS_EN_%d : %s\n")                                     \
  X(RXGB_DFLIP, "        RXGB_DFLIP_%d : %s\n")                                             \
  X(TXGB_DFLIP, "        TXGB_DFLIP_%d : %s\n")
// clang-format on
VTLOG_MESSAGES(dump_msgs, DUMP_MSGS)

// One line under the dump-line rule: into the open dump stream, else a
// notice trace of the same text.
template <typename... Args>
void line(unsigned id, Args... args) {
  // The stream is read once, so a single line goes wholly to the file or wholly to the trace.
  if (FILE* out = rudiru_dbg_stream) {
    // A text with no arguments goes through fputs, so its characters are written as they stand and
    // never read as a format.
    if constexpr (sizeof...(Args) == 0)
      fputs(dump_msgs_texts[id], out);
    else
      fprintf(out, dump_msgs_texts[id], args...);
  } else {
    // The trace gets the same message id and arguments, so both destinations show the same text.
    sd::trace(sd::notice, dump_msgs, id, args...);
  }
}

// ---------------------------------------------------------------------------
// Rows: the words a field's value selects, a field, a register.

// Words indexed by a field's value; a value past the last word selects the last.
struct words {
  // A default-built words has count 0. print_fields treats that as "print the number", so
  // operator[] is never called on an empty list.
  const char* const* list = nullptr;
  unsigned count = 0;
  constexpr words() = default;
  // The array size is deduced from the list itself, so count always matches the number of words.
  template <unsigned N>
  constexpr words(const char* const (&w)[N]) : list(w), count(N) {}
  // Values past the list are clamped to the last word. For example, TXTST_MODE is a 4-bit field
  // over the 2-word kTestModes, so value 3 prints "Fixed Pattern".
  const char* operator[](u32 v) const { return list[std::min<u32>(v, count - 1)]; }
};

// Word i of each list is what a field prints for value i.
constexpr const char* kYesNo[] = {"No", "Yes"};
constexpr const char* kEnable[] = {"Disable", "Enable"};
// kGearboxClock holds the same four words in a different order, so the two lists are not
// interchangeable.
constexpr const char* kPiDivMode[] = {"40T", "32T", "20T", "10T"};
constexpr const char* kGearboxClock[] = {"32T", "10T", "20T", "40T"};
constexpr const char* kPrbsSerial[] = {"Seperate for MSB and LSB", "Single Sequenece"};
constexpr const char* kTestModes[] = {"PRBS", "Fixed Pattern"};
constexpr const char* kRepeat[] = {"1 UI", "2 UI", "4 UI", "8 UI"};
// kTxPamMode below uses the opposite order: 0 is PAM4 there.
constexpr const char* kPamMode[] = {"NRZ", "PAM-4"};
constexpr const char* kDfeSwap[] = {"No Swap", "Swap"};
// kMasterBias below uses the opposite order: 0 is HIR there.
constexpr const char* kBiasSource[] = {"ADJ", "HIR"};
constexpr const char* kTxPowerDown[] = {"Normal", "Power down"};
constexpr const char* kPllSel[] = {"PLL0", "PLL1"};
constexpr const char* k66T40T[] = {"66T", "40T"};
constexpr const char* kTxMap[] = {"PAM4-00 & NRZ-0", "PAM4-01 & NRZ-1", "Only PAM4-10 & NRZ-Invalid",
                                  "Only PAM4-11 &NRZ-Invalid"};
constexpr const char* kTxSwap[] = {"no Swap", "Swap"};
constexpr const char* kInversion[] = {"no Inversion", "Bit Inverted"};
constexpr const char* kTxPamMode[] = {"PAM4", "NRZ"};
constexpr const char* kPowerDown[] = {"Normal", "Power Down"};
constexpr const char* kDivider[] = {"1", "2", "4", "8"};
constexpr const char* kBias[] = {"1x", "2x", "4x", "8x"};
constexpr const char* kResistor[] = {"0x", "1x", "2x", "4x"};
constexpr const char* kMasterBias[] = {"HIR Current", "ADJ Current"};
// Value 0 prints "Enable" here, the reverse of kEnable.
constexpr const char* kBandGap[] = {"Enable", "Disable"};
constexpr const char* kSelfBias[] = {"Normal Mode", "Self BIAS mode"};
constexpr const char* kTsharp[] = {"Normal Mode", "T-Sharp clock path"};
constexpr const char* kRxPi[] = {"Internal RXPI", "External RXPI"};
constexpr const char* kTxPi[] = {"Internal TXPI", "External TXPI"};
constexpr const char* kRxOutClock[] = {"32T Clock", "RX PI Divided Clock"};
constexpr const char* kTxOutClock[] = {"32T Clock", "TX PI Divided Clock"};
constexpr const char* kRxFlip[] = {"No Flip", "RX data flip Enable"};
constexpr const char* kTxFlip[] = {"No Flip", "TX data flip Enable"};

// This copy exists because words needs an array of pointers. Entry i points at row i of the
// exported name table, so both give the same name for a mode.
constexpr const char* kPatternNames[RUDIRU_PRBS_PATTERNS] = {
    rudiru_prbs_pattern_names[0],  rudiru_prbs_pattern_names[1],  rudiru_prbs_pattern_names[2],
    rudiru_prbs_pattern_names[3],  rudiru_prbs_pattern_names[4],  rudiru_prbs_pattern_names[5],
    rudiru_prbs_pattern_names[6],  rudiru_prbs_pattern_names[7],  rudiru_prbs_pattern_names[8],
    rudiru_prbs_pattern_names[9],  rudiru_prbs_pattern_names[10], rudiru_prbs_pattern_names[11],
    rudiru_prbs_pattern_names[12], rudiru_prbs_pattern_names[13], rudiru_prbs_pattern_names[14],
    rudiru_prbs_pattern_names[15],
};

// A field line: bits low .. low + width - 1 of the register just printed, for
// lane L moved up by step x L; printed as a word of `names`, or as the number
// plus `add`; `lane` puts the lane number before the value.
struct field {
  // The id of this field's format. It takes one value (a word or a number), preceded by the lane
  // number when lane is set.
  unsigned msg;
  // The field's bit position and width for lane 0. Widths up to 32 are handled.
  u8 low, width;
  // When non-empty, the value is printed as a word and add is ignored.
  words names{};
  // step moves the field up by step × lane bits in a shared register, and add is added to a
  // numeric value before printing.
  u8 step = 0, add = 0;
  bool lane = false;

  // Each builder returns a modified copy, so constexpr tables can chain them, as in
  // flag(...).per_lane(2).with_lane().
  constexpr field per_lane(u8 s) const {
    field f = *this;
    f.step = s;
    return f;
  }
  constexpr field with_lane() const {
    field f = *this;
    f.lane = true;
    return f;
  }
  constexpr field plus(u8 a) const {
    field f = *this;
    f.add = a;
    return f;
  }
};
// The number in bits low..high.
constexpr field num(unsigned msg, u8 low, u8 high) { return {msg, low, static_cast<u8>(high - low + 1)}; }
// The word that bits low..high select.
constexpr field pick(unsigned msg, u8 low, u8 high, words w) {
  // The width is high - low + 1. For example, bits 22..23 give width 2.
  return {msg, low, static_cast<u8>(high - low + 1), w};
}
// The word a bit selects: names[0] clear, names[1] set.
constexpr field flag(unsigned msg, u8 bit, words w) { return pick(msg, bit, bit, w); }

// A register line: the register of lane L at quad address base + stride x L,
// its fields below it; `lane` puts the lane number before the address.
struct reg {
  // The format takes the address and value, preceded by the lane number when lane is set.
  unsigned msg;
  // The lane's register is at base + stride × lane. A stride of 0 means every lane reads the same
  // word.
  u32 base, stride;
  // The field rows printed under the register. An empty span prints the register line alone.
  std::span<const field> fields{};
  bool lane = false;
};
// Uses lane 0's address as the base and the distance between lane 1 and lane 0 as the stride. This
// assumes lanes are evenly spaced.
constexpr reg in_lane(unsigned msg, u32 offset, std::span<const field> fields = {}) {
  return {msg, sd::lane_reg(0, offset), sd::lane_reg(1, 0) - sd::lane_reg(0, 0), fields};
}
// Every lane reads the same address, so its fields pick the lane's bits through step.
constexpr reg shared(unsigned msg, u32 address, std::span<const field> fields = {}) {
  return {msg, address, 0, fields};
}

struct section {
  // The ids of the title line and the star line printed under it.
  unsigned title, stars;
};

u32 read_quad(etp_module_handle* h, u32 address) {
  u32 v = 0;  // a failed read shows as 0 unless the kit stored a value
  // The read's status is not examined.
  etp_quad_read_serdes_reg(h, address, &v);
  return v;
}

void print(section s) {
  // The title is printed first, then its underline of stars.
  line(s.title);
  line(s.stars);
}

// The field's bits of the lane in a register value; a lane whose bits would
// lie above the register (lane 4 or more in a shared register) reads as 0.
u32 bits_of(const field& f, u32 value, u32 lane) {
  // The field moves by step × lane bits. For example, CH_CDR_LOL_STATUS (low 4, step 1) reads bit
  // 6 for lane 2, and RXGB_CLK_SEL (low 2, step 8) reads bits 26..27 for lane 3.
  const u32 low = f.low + f.step * lane;
  // A starting bit above 31 gives 0 instead of an undefined shift. The lane test keeps step × lane
  // from wrapping round for very large lane numbers.
  if (low > 31 || (f.step && lane > 31)) return 0;
  // A 32-bit width takes the whole word, because 1u << 32 would be undefined.
  const u32 mask = f.width >= 32 ? ~0u : (1u << f.width) - 1;
  return (value >> low) & mask;
}

void print_fields(u32 value, u32 lane, std::span<const field> fields) {
  for (const field& f : fields) {
    const u32 bits = bits_of(f, value, lane);
    // A field with words prints the selected word. A field without words prints its number.
    if (f.names.count) {
      const char* word = f.names[bits];
      // With lane set, the lane number comes first, matching formats such as "PD_CML_RXCH%d : %s".
      f.lane ? line(f.msg, lane, word) : line(f.msg, word);
    } else {
      // For example, TX_TSTPAT_LEN with raw value 3 and add 65 prints 68.
      const u32 n = bits + f.add;
      // For TXPHASE_DAC_SEL the line shows the lane and then the value as "CH%d".
      f.lane ? line(f.msg, lane, n) : line(f.msg, n);
    }
  }
}

// Reads the register of the lane, prints it and its fields; its value.
u32 print(etp_module_handle* h, u32 lane, const reg& r) {
  // For example, RXT_CTRL with base 0x16010 and stride 4 reads 0x16018 for lane 2. Shared
  // registers read base for every lane.
  const u32 address = r.base + r.stride * lane;
  const u32 value = read_quad(h, address);
  // Register formats with lane set expect the lane before the address, as in "RXT_CTRL%d_REG".
  r.lane ? line(r.msg, lane, address, value) : line(r.msg, address, value);
  print_fields(value, lane, r.fields);
  // The returned value lets a caller decode further fields from the same word without a second
  // read, as the PRBS printer does.
  return value;
}

void print(etp_module_handle* h, u32 lane, std::span<const reg> regs) {
  // Registers are read and printed one at a time, in table order.
  for (const reg& r : regs) print(h, lane, r);
}

// A printer made of a section head and registers; it always answers 0.
u32 print(etp_module_handle* h, u32 lane, section s, std::span<const reg> regs) {
  // The section head is printed before any register is read.
  print(s);
  print(h, lane, regs);
  return 0;
}

// ---------------------------------------------------------------------------
// Receiver tuning and link-up state

struct tune_word {
  // A raw code from etp_rx_get_status.
  u32 status;
  unsigned msg;
};
// Codes missing from this table, such as 1, 2, 7 or 9, print as unknown together with their
// number.
constexpr tune_word kTuneWords[] = {
    {0, TUNE_OK}, {3, TUNE_FAILED}, {4, TUNE_CDR_LOS}, {5, TUNE_LOS}, {6, TUNE_NO_SIGNAL}, {8, TUNE_BUSY},
};

void print_tune_status(u32 status) {
  // This text has no newline, so the matched word, which starts with a space, finishes the same
  // line.
  line(TUNE_STATUS);
  for (const tune_word& t : kTuneWords)
    if (t.status == status) return line(t.msg);
  line(TUNE_UNKNOWN, status);
}

// Bits 0..7 and 8..15 give the low and high levels, and bits 16..31 give the low half of the
// length. The next register holds the whole high half.
constexpr field kVeyeCtrl0[] = {num(VEYE_LOW, 0, 7), num(VEYE_HIGH, 8, 15), num(VEYE_LENGTH_L, 16, 31)};
constexpr field kVeyeCtrl1[] = {num(VEYE_LENGTH_H, 0, 31)};
constexpr field kVeyeCtrl2[] = {
    flag(VEYE_START, 0, kEnable), num(VEYE_COUNTER_SNAP, 1, 1), num(VEYE_COUNTER_SEL, 2, 3),
    flag(VEYE_READY, 4, kYesNo),  num(CDR_LOL_TH_L, 8, 15),     num(MSE_LOT_TH_L, 16, 27),
};
// The three VEYE control words sit at consecutive per-lane offsets, so in_lane places them for any
// lane.
constexpr reg kVeye[] = {
    in_lane(VEYE_CTRL0, 0x1F0, kVeyeCtrl0),
    in_lane(VEYE_CTRL1, 0x1F4, kVeyeCtrl1),
    in_lane(VEYE_CTRL2, 0x1F8, kVeyeCtrl2),
};

// Rows print in list order, not bit order: Completed (bit 23) comes before MSEAVG (bits 0..22).
constexpr field kEasyStatus[] = {flag(EL_COMPLETED, 23, kYesNo), num(EL_MSEAVG, 0, 22),
                                 num(EL_FWD_CNT, 24, 31)};
// Bits 17..23 and 27 are not shown.
constexpr field kEasyStatus2[] = {
    num(EL_RUNTIME, 0, 16),
    num(EL_ELC_STATE, 24, 26),
    flag(EL_CHANNEL_READY, 28, kYesNo),
    flag(EL_CHANNEL_LOS, 29, kYesNo),
};
// The two status words are decoded first. The six control words follow without field rows, and
// CTRL6 at 0x0D8 is printed last even though it lies between them in address order.
constexpr reg kEasyLink[] = {
    in_lane(EL_STATUS, 0x0D4, kEasyStatus),
    in_lane(EL_STATUS2, 0x0DC, kEasyStatus2),
    in_lane(EL_CTRL1, 0x0C0),
    in_lane(EL_CTRL2, 0x0C4),
    in_lane(EL_CTRL3, 0x0C8),
    in_lane(EL_CTRL4, 0x0CC),
    in_lane(EL_CTRL5, 0x0D0),
    in_lane(EL_CTRL6, 0x0D8),
};

// ---------------------------------------------------------------------------
// PRBS

constexpr field kRxPrbsCtrl[] = {
    pick(PRBS_MODE_LSB, 0, 3, kPatternNames),
    pick(PRBS_MODE_MSB, 4, 7, kPatternNames),
    flag(PRBS_CHECK_EN, 8, kYesNo),
    flag(PRBS_SERIAL, 9, kPrbsSerial),
    flag(PRBS_LOCK, 16, kYesNo),
    flag(PRBS_SYNC, 17, kYesNo),
};
// A single register, printed through the single-register print overload.
constexpr reg kRxPrbs = in_lane(PRBS_CTRL, 0x0E0, kRxPrbsCtrl);

// This one field is used in three places: as a row of the TX test control, in the PRBS printer's
// test, and as the bit source for the TX_TSTPATx row. The pattern-number row therefore shows bits
// 12..15 again as a number.
constexpr field kTestMode = pick(TXTST_MODE, 12, 15, kTestModes);
// Bit 8 is not shown.
constexpr field kTxTestCtrl[] = {
    pick(TX_PRBS_MODE_LSB, 0, 3, kPatternNames),
    pick(TX_PRBS_MODE_MSB, 4, 7, kPatternNames),
    flag(TX_PRBS_SERIAL, 9, kPrbsSerial),
    flag(TX_PRBS_SEED_FIRST, 10, kYesNo),
    flag(TX_TST_EN, 11, kYesNo),
    kTestMode,
};
// The per-lane TX test control word. The PRBS printer keeps its value for the fixed-pattern rows.
constexpr reg kTxTest = in_lane(TXTST_CTRL, 0x360, kTxTestCtrl);
// The fixed pattern in use, shown only when the test mode is not PRBS. The
// length field counts from 65; the repeat code sits just above it.
constexpr field kTxFixedPattern[] = {
    num(TX_TSTPATX, kTestMode.low, kTestMode.low + kTestMode.width - 1),
    num(TX_TSTPAT_LEN, 16, 21).plus(65),
    pick(TX_TSTPAT_REP, 22, 23, kRepeat),
};
// Always printed after any fixed-pattern rows: two seed words and four pattern words, with no
// field rows.
constexpr reg kTxPatternRegs[] = {
    in_lane(TX_PRBSSEED0, 0x368), in_lane(TX_PRBSSEED1, 0x36C), in_lane(TX_TSTPAT0, 0x370),
    in_lane(TX_TSTPAT1, 0x374),   in_lane(TX_TSTPAT2, 0x378),   in_lane(TX_TSTPAT3, 0x37C),
};

// ---------------------------------------------------------------------------
// Receiver configuration

constexpr field kRxAnaPi[] = {pick(RX_DIV_CK_PI_MODE, 0, 1, kPiDivMode)};
// Bit 0 is the calibration-done flag, and bits 1..15 print as one number.
constexpr field kRxAnaStatus[] = {flag(PI_CAL_DONE, 0, kYesNo), num(PI_STATUS, 1, 15)};
// Bits 10..12 and 16 are not shown.
constexpr field kDspCtrl[] = {
    flag(CLKEN_FIR, 0, kYesNo),
    flag(CLKEN_DFE, 1, kYesNo),
    flag(CLKEN_ADP, 2, kYesNo),
    flag(CLKEN_DLN, 3, kYesNo),
    flag(CLKEN_TLP, 4, kYesNo),
    flag(CLKEN_GLP, 5, kYesNo),
    flag(CLKEN_DCLP, 6, kYesNo),
    flag(CLKEN_TST, 7, kYesNo),
    flag(CLKEN_VEYE, 8, kYesNo),
    flag(CLKEN_ELC, 9, kYesNo),
    flag(CLKEN_RXPI, 13, kYesNo),
    flag(CLKEN_RX_SERDES, 14, kYesNo),
    flag(CLKEN_RX_DIV_CK_PI, 15, kYesNo),
    flag(EN_DFE, 17, kYesNo),
    flag(EN_ADP, 18, kYesNo),
    flag(EN_DLN, 19, kYesNo),
    flag(EN_TLP, 20, kYesNo),
    flag(EN_GLP, 21, kYesNo),
    flag(EN_DCLP, 22, kYesNo),
};
// The first five bits, each as a word.
constexpr field kDfeCtrl1[] = {
    flag(PAM_MODE, 0, kPamMode), flag(RXPC_EN, 1, kYesNo), flag(DFE_SWAP, 2, kDfeSwap),
    flag(DFE_INV, 3, kYesNo),    flag(DEC_INV, 4, kYesNo),
};
// Bit 15 and bit 31 are not shown.
constexpr field kAdpStatus[] = {
    num(FIR_HX, 0, 8),   num(FIR_ADAP_TH, 9, 13), flag(FIR_TAP_SAT_FLAG, 14, kYesNo),
    num(TARG_1, 16, 23), num(KFIR, 24, 27),       num(KTARG, 28, 30),
};
// The analog, DSP, DFE and adaptation words are decoded. The three interrupt words print without
// field rows.
constexpr reg kRxRegs[] = {
    in_lane(RXANA_PI, 0x008, kRxAnaPi),     in_lane(RXANA_STATUS, 0x020, kRxAnaStatus),
    in_lane(DSP_CTRL, 0x030, kDspCtrl),     in_lane(DFE_CTRL1, 0x064, kDfeCtrl1),
    in_lane(ADP_STATUS, 0x074, kAdpStatus), in_lane(RX_INTR_EN, 0x1D0),
    in_lane(RX_INTR_MASK, 0x1D4),           in_lane(RX_INTR_STATUS, 0x1D8),
};

// ---------------------------------------------------------------------------
// Transmitter configuration

constexpr field kTxAnaCtrl[] = {flag(TX_DRV_EN, 9, kYesNo), flag(TX_MASTER_BIAS_SEL, 22, kBiasSource),
                                flag(TX_MASTER_BIAS_PD, 23, kYesNo)};
// Bit 7 prints as a power state through kTxPowerDown: 0 is Normal and 1 is Power down.
constexpr field kTxAnaPll1[] = {
    flag(TX_2UI_PI_PD, 7, kTxPowerDown),
    num(TX_TEST_CK_MUX_EN, 8, 11),
    num(TX_TEST_CK_SEL, 11, 16),
    flag(TX_ATEST_MASTER_SW, 17, kYesNo),
};
// The 2-bit divider mode uses the same word list as the receiver's PI mode.
constexpr field kTxAnaMisc[] = {
    flag(TX_CMLBUF_PD, 14, kTxPowerDown),
    flag(TX_CMLBUF_SEL, 15, kPllSel),
    pick(TX_DIV_CK_PI_MODE, 22, 23, kPiDivMode),
    flag(TXPI_66T40T_SEL, 28, k66T40T),
};
// The four MAP_TX fields are 2 bits each at bits 8..15, over the 4-word kTxMap, so every value has
// a word.
constexpr field kTxCtrl0[] = {
    flag(CLKEN_TXFIR, 0, kYesNo),        flag(CLKEN_TXPC, 1, kYesNo),      flag(CLKEN_TXTST, 2, kYesNo),
    flag(CLKEN_TX_DIV_CK_PI, 3, kYesNo), flag(CLKEN_TX_SERDES, 4, kYesNo), pick(MAP_TX0, 8, 9, kTxMap),
    pick(MAP_TX1, 10, 11, kTxMap),       pick(MAP_TX2, 12, 13, kTxMap),    pick(MAP_TX3, 14, 15, kTxMap),
    flag(EN_TXFIR, 16, kYesNo),          flag(EN_TXPC, 17, kYesNo),
};
// The FIR coefficient fields print as unsigned numbers. For example, 0xFF shows as 255.
constexpr field kTxCtrl1[] = {
    num(TX_MUX_MODE, 0, 1),           flag(TXPC_SWAP, 2, kTxSwap),
    flag(TXPC_INV, 3, kInversion),    flag(TXIN_INV, 6, kInversion),
    flag(TX_PAM_MODE, 7, kTxPamMode), num(TXFIR_C_2, 8, 15),
    num(TXFIR_C_1, 16, 23),           num(TXFIR_C0, 24, 31),
};
// The last two FIR coefficients, in the low two bytes.
constexpr field kTxCtrl2[] = {num(TXFIR_C1, 0, 7), num(TXFIR_C2, 8, 15)};
// Each map is 7 bits at a byte boundary, so the top bit of each byte is not shown.
constexpr field kTxLut[] = {
    num(TXFIR_LUT_MAP00, 0, 6),
    num(TXFIR_LUT_MAP01, 8, 14),
    num(TXFIR_LUT_MAP10, 16, 22),
    num(TXFIR_LUT_MAP11, 24, 30),
};
// Bit 31 is the only single-bit row and prints as 0 or 1.
constexpr field kTxNlLut[] = {
    num(NLLUT_ADDR0, 0, 6),  num(NLLUT_MAP0, 8, 14),        num(NLLUT_ADDR1, 16, 22),
    num(NLLUT_MAP1, 24, 30), num(NLLUT_MAP_LDONCE, 31, 31),
};
// The transmitter words from 0x300 in address order. The interrupt words print without field rows.
constexpr reg kTxRegs[] = {
    in_lane(TXANA_CTRL, 0x300, kTxAnaCtrl),
    in_lane(TXANA_PLL1, 0x304, kTxAnaPll1),
    in_lane(TXANA_MISC, 0x30C, kTxAnaMisc),
    in_lane(TX_CTRL0, 0x340, kTxCtrl0),
    in_lane(TX_CTRL1, 0x344, kTxCtrl1),
    in_lane(TX_CTRL2, 0x348, kTxCtrl2),
    in_lane(TX_LUT, 0x350, kTxLut),
    in_lane(TX_NLLUT, 0x354, kTxNlLut),
    in_lane(TX_INTR_EN, 0x3D0),
    in_lane(TX_INTR_MASK, 0x3D4),
    in_lane(TX_INTR_STATUS, 0x3D8),
};

// ---------------------------------------------------------------------------
// Quad top level: the lane's own RXT_CTRL, then its bits of QUAD_CTRL0.

constexpr field kRxtCtrl[] = {
    flag(PD_CML_RXCH, 0, kPowerDown).with_lane(),
    flag(RXCML_SEL_CH, 1, kPllSel).with_lane(),
    flag(PD_CML0_CH, 3, kPowerDown).with_lane(),
    flag(PD_CML1_CH, 4, kPowerDown).with_lane(),
    pick(RXCK_DIV1248_SEL_CH, 9, 10, kDivider).with_lane(),
    pick(TSH_BIAS_RXCH, 11, 12, kBias).with_lane(),
    pick(TXCK_DIV1248_SEL_CH, 13, 14, kDivider).with_lane(),
    pick(TSH_RES0_CH, 15, 16, kResistor).with_lane(),
    pick(TSH_BIAS0_CH, 17, 18, kBias).with_lane(),
    pick(TSH_RES1_CH, 19, 20, kResistor).with_lane(),
    pick(TSH_BIAS1_CH, 21, 22, kBias).with_lane(),
    flag(QUAD_TX_MASTER_BIAS_PD, 23, kPowerDown),
    flag(QUAD_TX_MASTER_BIAS_SEL, 24, kMasterBias),
    flag(QUAD_TX_MASTER_BIAS_VBGENB, 25, kBandGap),
    flag(QUAD_TX_MASTER_SELFBIAS_EN, 26, kSelfBias),
    flag(TSH_TESTEN_CH, 31, kTsharp).with_lane(),
};
// This register is shared by the quad. TXPHASE_DAC_SEL has no step, so every lane sees the same
// bits 0..1 labelled with its own number. RXPI_MUX moves by 2, so lane 1 uses bit 10. RXPI_LB_EN
// moves by 1, so lane 3 uses bit 23.
constexpr field kQuadCtrl0[] = {
    num(TXPHASE_DAC_SEL, 0, 1).with_lane(),
    flag(RXPI_MUX, 8, kRxPi).per_lane(2).with_lane(),
    flag(TXPI_MUX, 9, kTxPi).per_lane(2).with_lane(),
    num(DTEST_SEL, 16, 17),
    num(DTMUX_SEL, 18, 19),
    flag(RXPI_LB_EN, 20, kEnable).per_lane(1).with_lane(),
};
// RXT_CTRL is built directly, with stride 4 and lane set, because its format names the lane. Each
// lane reads its own word at 0x16010 + 4 × lane. QUAD_CTRL0 is the one shared word.
constexpr reg kQuadRegs[] = {
    {RXT_CTRL, 0x16010, 4, kRxtCtrl, true},
    shared(QUAD_CTRL0, 0x16040, kQuadCtrl0),
};

// ---------------------------------------------------------------------------
// MCU top level: the lane's bits of the MCU status word.

constexpr field kTopStatus0[] = {
    flag(CH_LOS_STATUS, 0, kYesNo).per_lane(1).with_lane(),
    flag(CH_CDR_LOL_STATUS, 4, kYesNo).per_lane(1).with_lane(),
    flag(CH_AN_COMPLETE_STATUS, 8, kYesNo).per_lane(1).with_lane(),
    flag(CH_LT_FAILURE_STATUS, 16, kYesNo).per_lane(1).with_lane(),
};
// One word holds four groups with one bit per lane. For example, lane 1 reads bit 1 for LOS and
// bit 17 for link-training failure.
constexpr reg kMcuStatus[] = {shared(TOP_STATUS0, 0x14F08, kTopStatus0)};

// ---------------------------------------------------------------------------
// SerDes top level: the lane's byte of each direction's gearbox control, and
// its bits of the common one.

// Each direction's control gives every lane one byte of the same layout;
// `lines` names the seven lines of a direction in bit order.
constexpr std::array<field, 7> gearbox_byte(const unsigned (&lines)[7]) {
  // Each lane's byte starts 8 bits above the previous lane's.
  constexpr u8 kByte = 8;
  // Within a byte, bits 0, 1 and 4..7 are enable flags, and bits 2..3 are a clock select over
  // kGearboxClock.
  std::array<field, 7> f = {
      flag(lines[0], 0, kEnable), flag(lines[1], 1, kEnable), pick(lines[2], 2, 3, kGearboxClock),
      flag(lines[3], 4, kEnable), flag(lines[4], 5, kEnable), flag(lines[5], 6, kEnable),
      flag(lines[6], 7, kEnable),
  };
  // per_lane and with_lane return copies, so each result is written back into the array.
  for (field& x : f) x = x.per_lane(kByte).with_lane();
  return f;
}
// The seven ids must follow the byte's bit order, because gearbox_byte assigns bits by position in
// the list.
constexpr auto kRxGearbox = gearbox_byte(
    {RXGB_LB_EN, RXGB_QUAD0_MUX_CLKEN, RXGB_CLK_SEL, RXGB_CLKEN, RXGB_CLKI_EN, RXGB_CLKO_EN, RXGB_EN});
// Same layout and order as the receive direction.
constexpr auto kTxGearbox = gearbox_byte(
    {TXGB_LB_EN, TXGB_QUAD0_MUX_CLKEN, TXGB_CLK_SEL, TXGB_CLKEN, TXGB_CLKI_EN, TXGB_CLKO_EN, TXGB_EN});
// Each lane owns two adjacent bits in each of three groups. For example, lane 1 uses bits 2 and 3,
// 10 and 11, and 18 and 19.
constexpr field kGearboxCtrl[] = {
    flag(RXGB_OUT_CLK_SEL, 0, kRxOutClock).per_lane(2).with_lane(),
    flag(TXGB_OUT_CLK_SEL, 1, kTxOutClock).per_lane(2).with_lane(),
    flag(RXGB_BYPASS_EN, 8, kEnable).per_lane(2).with_lane(),
    flag(TXGB_BYPASS_EN, 9, kEnable).per_lane(2).with_lane(),
    flag(RXGB_DFLIP, 16, kRxFlip).per_lane(2).with_lane(),
    flag(TXGB_DFLIP, 17, kTxFlip).per_lane(2).with_lane(),
};
// All three words are shared by every lane, at 0x17020, 0x17024 and 0x17028.
constexpr reg kGearboxRegs[] = {
    shared(RX_GEARBOX_CTRL, 0x17020, kRxGearbox),
    shared(TX_GEARBOX_CTRL, 0x17024, kTxGearbox),
    shared(GEARBOX_CTRL, 0x17028, kGearboxCtrl),
};

// ---------------------------------------------------------------------------
// SI parameters: the record's 16-bit fields in order, the first five signed.
constexpr unsigned kSiFields = SI_LOS_RECORD - SI_TX_PRE2 + 1;
// The transmit taps are reinterpreted as signed, so negative taps print with their sign. For
// example, 0xFFFE prints -2.
constexpr unsigned kSignedSiFields = 5;
// Ties the record's size to the run of SI message ids. The i-th 16-bit member prints with the i-th
// message, so the struct's member order must follow the message order, and a new field needs both
// a member and a message.
static_assert(sizeof(rudiru_si_param_rec) == kSiFields * sizeof(u16),
              "SI record: 37 consecutive 16-bit fields");

}  // namespace

extern "C" {

// The result is the status of the bin-counter read only. The other reads are not checked.
u32 rudiru_dbg_print_rx_tune_info(etp_module_handle* h, u32 lane) {
  print({SEC_RX_TUNE, STARS_22});
  // The raw status code selects the word from kTuneWords.
  print_tune_status(etp_rx_get_status(h, lane));
  print(h, lane, kVeye);
  u32 bins = 0;
  // bins starts at 0, so a read that stores nothing prints 0.
  const u32 status = etp_rx_read_veye_bin_counter(h, lane, &bins);
  line(VEYE_BIN_COUNTER, bins);
  print({SEC_EASY, STARS_21});
  print(h, lane, kEasyLink);
  return status;
}

// Always returns 0.
u32 rudiru_dbg_print_prbs_info(etp_module_handle* h, u32 lane) {
  print({SEC_PRBS, STARS_21});
  print(h, lane, kRxPrbs);
  // The TX test word is kept, so the fixed-pattern rows decode the same reading.
  const u32 test = print(h, lane, kTxTest);
  // A nonzero test mode (for example 1, "Fixed Pattern") adds the pattern number, length and
  // repeat rows. Mode 0 (PRBS) skips them.
  if (bits_of(kTestMode, test, lane) != 0) print_fields(test, lane, kTxFixedPattern);
  print(h, lane, kTxPatternRegs);
  return 0;
}

u32 rudiru_dbg_print_rx_info(etp_module_handle* h, u32 lane) {
  // Always returns 0.
  return print(h, lane, {SEC_RX, STARS_21}, kRxRegs);
}

u32 rudiru_dbg_print_si_param(const rudiru_si_param_rec* record) {
  print({SEC_SI, STARS_29});
  // A null record prints only the section head.
  if (!record) return 0;
  u16 raw[kSiFields];
  // Copying into a u16 array reads the fields by position without accessing the struct through
  // another type. The static_assert guarantees the sizes match.
  memcpy(raw, record, sizeof raw);
  for (unsigned i = 0; i < kSiFields; ++i) {
    // Only the first five fields are read as signed.
    const int v = i < kSignedSiFields ? static_cast<s16>(raw[i]) : raw[i];
    // Relies on the SI message ids being consecutive in DUMP_MSGS, from SI_TX_PRE2 to
    // SI_LOS_RECORD.
    line(SI_TX_PRE2 + i, v);
  }
  return 0;
}

u32 rudiru_dbg_print_tx_info(etp_module_handle* h, u32 lane) {
  // Always returns 0.
  return print(h, lane, {SEC_TX, STARS_19}, kTxRegs);
}

u32 rudiru_dbg_print_quad_top_level_info(etp_module_handle* h, u32 lane) {
  // Prints the lane's own RXT_CTRL word, then its bits of the shared QUAD_CTRL0.
  return print(h, lane, {SEC_QUAD, STARS_27}, kQuadRegs);
}

u32 rudiru_dbg_print_mcu_top_level_info(etp_module_handle* h, u32 lane) {
  // Prints the lane's four status bits from the shared MCU word.
  return print(h, lane, {SEC_MCU, STARS_14}, kMcuStatus);
}

u32 rudiru_dbg_print_serdes_top_level_info(etp_module_handle* h, u32 lane) {
  // Prints the lane's byte of each direction's gearbox control, then its bits of the common
  // control.
  return print(h, lane, {SEC_TOP, STARS_24}, kGearboxRegs);
}

}  // extern "C"

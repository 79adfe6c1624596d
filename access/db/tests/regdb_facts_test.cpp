// Facts of the register description that later work relies on, checked in the
// generated database of each variant (compiled once, linked per variant; the
// database names its variant).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kel_regdb.h"
#include "regdb_ids.h"

namespace {

enum : u8 { VK = 1, ORVEN = 2, VN = 4, ALL = 7 };

// The variant of the linked database, and the map-group index of each role in
// it (cpu, main, common).
struct Variant {
  const char* name;
  u8 bit;
  u8 main, common;
};
constexpr Variant kVariants[] = {{"VK", VK, 1, 2}, {"ORVEN", ORVEN, 0, 2}, {"VN", VN, 1, 2}};
const Variant& this_variant() {
  for (const Variant& v : kVariants)
    if (std::strcmp(v.name, kel_variant_name) == 0) return v;
  ADD_FAILURE() << "unknown variant " << kel_variant_name;
  return kVariants[0];
}
const u8 kThis = this_variant().bit;
const u8 kMain = this_variant().main, kCommon = this_variant().common;

const reg_desc* rec(u16 id) { return reg_list[id]; }

struct Presence {
  u16 reg;
  u8 variants;  // variants whose database holds the register
};

const Presence kPresence[] = {
    {reg::SupDeviceId, ALL},
    {reg::AqmAfdDropStats, ALL},
    {reg::MscSakAd, ALL},
    {reg::MscPortCtl, ALL},
    {reg::NifRxByteGroupStats0, VK | ORVEN},
    {reg::NifTxPortStatusGroupStatsCore0, VK | ORVEN},
    {reg::NifRxByteGroupStats, VN},
    {reg::NifSerdesChannelRegisters, VN},
    {reg::SliRxByteGroupStats0, VK},
    {reg::SliRxPortMap, ALL},
    {reg::SliRxTxStatMap, ALL},
    {reg::SliTxContextMap, ALL},
    {reg::SliTxPortMap, ALL},
    {reg::SecSupportedIpv6ExtHdr, VK | ORVEN},
    {reg::TrePxc0Lvl0HalvoVKVecGrpDisReg, VK},
    {reg::TrePxc0Lvl0HalvoVecGrpDisReg, VN},
    {reg::NifExceptionInterruptA58, VK | ORVEN},
    {reg::AqmExceptionInterruptA4, VN},
    {reg::NifOrvenSerdesPerLaneCfg0, ORVEN},
    {reg::NifKvrnCpeStatusPart0, VK | ORVEN},
    {reg::NifKvrnCpeStatus, VN},
    {reg::SlgKvrnSoftReset, VK},
    {reg::SifSerdesAccAddrReg, VK | ORVEN},
    {reg::SifSerdesAccCtlReg, VK | ORVEN},
    {reg::NifExceptionInterruptA38, VK | ORVEN},
    {reg::Nug_kvrn3_pcstop_csr32, VK | ORVEN},
    {reg::NugKvrn3aPcsStatus, VK | ORVEN},
    // The stack SerDes registers of the VN ASIC.
    {reg::SifSerdesChannelRegisters, VN},
    {reg::SifSerdesChannelSelect, VN},
    {reg::SifSerdesPrbsStatus, VN},
};

TEST(RegdbFacts, VariantHoldsExactlyItsRegisters) {
  EXPECT_STREQ(kel_variant_name, this_variant().name);
  for (const auto& p : kPresence) {
    SCOPED_TRACE(p.reg);
    EXPECT_EQ(rec(p.reg) != nullptr, (p.variants & kThis) != 0);
  }
  EXPECT_EQ(reg_list[0], nullptr);
  EXPECT_EQ(reg_list[REG_ID_END], nullptr);
}

struct Geometry {
  u16 reg;
  u8 variants;
  u32 entries;
  u8 tlas;
  u16 inst;
  u16 bytes;  // 0: not checked
};

const Geometry kGeometry[] = {
    {reg::SupDeviceId, ALL, 1, 1, 1, 4},
    {reg::AqmAfdDropStats, VK | ORVEN, 4096, 1, 1, 16},
    {reg::AqmAfdDropStats, VN, 6144, 1, 1, 16},
    {reg::TaqCam, ALL, 512, 7, 1, 64},
    {reg::TaqMab, ALL, 4, 7, 1, 4},
    {reg::TfqCam, ALL, 4096, 2, 1, 0},
    {reg::TfqMab, ALL, 16, 2, 1, 0},
    {reg::TlqCam, ALL, 256, 2, 1, 64},
    {reg::TsqCam, ALL, 256, 2, 1, 64},
    {reg::BspGpioReg, ALL, 72, 1, 1, 4},
    {reg::MscSakAd, ALL, 512, 2, 1, 64},
    {reg::MscPortCtl, ALL, 72, 2, 1, 4},
    {reg::NifAutoNegControl, ALL, 54, 1, 1, 8},
    {reg::NifMacControl, VK | ORVEN, 58, 1, 1, 8},
    {reg::NifMacControl, VN, 54, 1, 1, 0},
    {reg::NifPauseTimerControl, VK | ORVEN, 54, 1, 1, 4},
    {reg::EsmPortProfile, ALL, 84, 1, 1, 8},
    {reg::EsmRcpPortProfile, ALL, 4, 1, 1, 8},
    {reg::NifPauseTimerControl, VN, 1, 1, 1, 4},
    {reg::NifRxByteGroupStats0, VK | ORVEN, 116, 1, 1, 0},
    {reg::NifRxByteGroupStats, VN, 54, 1, 1, 0},
    {reg::IqmPortSpeed, ALL, 1, 1, 1, 64},
    {reg::XbaTqd0AssociateData, ALL, 512, 1, 1, 0},
    {reg::FrwRewriteData10Table, ALL, 8192, 1, 1, 0},
    {reg::NifSerdesChannelRegisters, VN, 1, 1, 1, 512},
    // Two NUG instances; the link-fault status has 20 entries.
    {reg::Nug_kvrn3_pcstop_csr32, VK | ORVEN, 1, 2, 1, 0},
    {reg::NugKvrn3aPcsStatus, VK | ORVEN, 20, 2, 1, 8},
    // Crypto module: 128-byte SA entries, 64-byte replay windows.
    {reg::SecSAEntryTable, VK | ORVEN, 2048, 1, 1, 128},
    {reg::SecSAEntryTable, VN, 400, 1, 1, 128},
    {reg::SecReplayWindowTable, VK | ORVEN, 1024, 1, 1, 64},
    // Stack interface: one entry per RAC, queue or segment buffer; the memories
    // the ring preparation clears.
    {reg::SifSerdesChannelRegisters, VN, 1, 1, 1, 512},
    {reg::SifRacControl, ALL, 2, 1, 1, 4},
    {reg::SifMessageStatus, ALL, 4, 1, 1, 4},
    {reg::SifSegmentLinkedListBufferInfo, ALL, 2, 1, 1, 32},
    {reg::SifIngressFifo, ALL, 64, 1, 1, 256},
    {reg::SifRacInfoBuffer, ALL, 576, 1, 2, 8},
    {reg::SifSegmentLinkedListBuffer, ALL, 384, 1, 2, 4},
    // MST states and MTU profiles, whose presets are given as whole words.
    {reg::IleMstStateTable, ALL, 512, 1, 1, 32},
    {reg::EleMstStateTable, ALL, 512, 1, 1, 8},
    {reg::EgrMtuFragmentSizeTable, ALL, 256, 1, 1, 16},
    // The NUG scratch memory: one entry, at each NUG instance of VK, one in ORVEN.
    {reg::NugMemScratch, VK, 1, 2, 1, 4},
    {reg::NugMemScratch, ORVEN, 1, 1, 1, 4},
};

TEST(RegdbFacts, Geometry) {
  for (const auto& g : kGeometry) {
    if (!(g.variants & kThis)) continue;
    SCOPED_TRACE(g.reg);
    const reg_desc* r = rec(g.reg);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numEntries, g.entries);
    EXPECT_EQ(r->numTlas, g.tlas);
    EXPECT_EQ(r->numInst, g.inst);
    if (g.bytes) {
      EXPECT_EQ(r->entryInc, g.bytes);
    }
  }
}

TEST(RegdbFacts, TcamEntriesPerMabBank) {
  struct Pair {
    u16 cam, mab;
    u32 per_bank;
  };
  const Pair pairs[] = {{reg::TaqCam, reg::TaqMab, 128},
                        {reg::TfqCam, reg::TfqMab, 256},
                        {reg::TlqCam, reg::TlqMab, 64},
                        {reg::TsqCam, reg::TsqMab, 64}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.cam);
    ASSERT_NE(rec(p.cam), nullptr);
    ASSERT_NE(rec(p.mab), nullptr);
    EXPECT_EQ(rec(p.cam)->numEntries / rec(p.mab)->numEntries, p.per_bank);
  }
}

TEST(RegdbFacts, MacsecSasPerPort) {
  EXPECT_EQ(rec(reg::MscSakAd)->numEntries / rec(reg::MscPortCtl)->numEntries, 7u);
}

TEST(RegdbFacts, MapGroups) {
  const reg_desc* id = rec(reg::SupDeviceId);
  EXPECT_EQ(id->mapGroup, kCommon);
  EXPECT_EQ(id->baseAddr, 0u);
  // SupDeviceId is the first word of the common window.
  EXPECT_EQ(asic_groups_offset[asic_groups[kCommon].firstOffsetIndex], 0x2E000000u);
  EXPECT_EQ(rec(reg::TaqCam)->mapGroup, kMain);
  EXPECT_EQ(asic_groups_offset[asic_groups[kMain].firstOffsetIndex], 0x30000000u);
}

struct FieldFact {
  kel_field_ref f;
  u8 variants;
  u16 word;
  u16 bit;
  u8 width;
};

static_assert(fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesControlGRSTBn.index == 108 &&
              fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesExtRegRSTn.index == 109 &&
              fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesControlGRSTBn.index == 166 &&
              fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesExtRegRSTn.index == 167);

const FieldFact kFields[] = {
    {fld::SupDeviceId_deviceType, ALL, 0, 0, 16},
    {fld::SupDeviceId_deviceVersion, ALL, 0, 16, 4},
    // The ORVEN SerDes reset lines, all in word 21.
    {fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesControlGRSTBn, ORVEN, 21, 0, 3},
    {fld::TreExternalAhbRegsVendorTopPorts1_nifSerdesExtRegRSTn, ORVEN, 21, 5, 1},
    {fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesControlGRSTBn, ORVEN, 21, 3, 2},
    {fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesExtRegRSTn, ORVEN, 21, 6, 1},
    {fld::AqmAfdDropStats_dropByteCnt, ALL, 1, 0, 36},
    {fld::AqmAfdDropStats_dropFrameCnt, ALL, 3, 0, 36},
    // The VN RCP accept counter entry has its two words the other way round.
    {fld::AqmAfdRcpAcceptStats_acceptByteCnt, VK | ORVEN, 0, 0, 32},
    {fld::AqmAfdRcpAcceptStats_acceptFrameCnt, VK | ORVEN, 1, 0, 32},
    {fld::AqmAfdRcpAcceptStats_acceptByteCnt, VN, 1, 0, 32},
    {fld::AqmAfdRcpAcceptStats_acceptFrameCnt, VN, 0, 0, 32},
    {fld::TaqCam_bits255to224_X, ALL, 0, 0, 32},
    {fld::TaqCam_bits31to0_Y, ALL, 15, 0, 32},
    {fld::TfqCam_entryWord0_X, ALL, 1, 0, 24},
    {fld::TfqCam_entryWord0_Y, ALL, 5, 0, 24},
    {fld::MscPortCtl_descPortSakIdx, ALL, 0, 16, 6},
    {fld::MscPortCtl_validateFramesStrict, ALL, 0, 29, 1},
    {fld::MscSakAd_xpnMode, ALL, 2, 28, 1},
    {fld::MscSakAd_cipherKey7, ALL, 15, 0, 32},
    {fld::EsmCosPauseMap_cosmap0, ALL, 1, 0, 8},
    // Port profiles of the egress scheduler: 8-byte entries, weight and step in word 1.
    {fld::EsmPortProfile_weight, VK | ORVEN, 1, 0, 14},
    {fld::EsmPortProfile_step, VK | ORVEN, 1, 14, 10},
    {fld::EsmPortProfile_weight, VN, 1, 0, 16},
    {fld::EsmPortProfile_step, VN, 1, 16, 8},
    {fld::EsmPortProfile_linkSpeed, ALL, 0, 18, 4},
    {fld::EsmPortProfile_throttleEn, ALL, 1, 29, 1},
    {fld::EsmRcpPortProfile_weight, VK | ORVEN, 1, 0, 14},
    {fld::EsmRcpPortProfile_step, VK | ORVEN, 1, 14, 10},
    {fld::EsmRcpPortProfile_weight, VN, 1, 0, 16},
    {fld::EsmRcpPortProfile_step, VN, 1, 16, 8},
    {fld::EsmRcpPortProfile_maxNegIdx, ALL, 1, 28, 4},
    {fld::EsmCosPauseMap_cosmap4, ALL, 0, 0, 8},
    {fld::SifCpuIndexTable_dpuStripbit0, ALL, 1, 5, 1},
    {fld::SifCpuIndexTable_cpuStripbit4, ALL, 0, 4, 1},
    {fld::NifPortResetControl_portReset, VK | ORVEN, 1, 0, 55},
    {fld::NifPortResetControl_portReset, VN, 1, 0, 54},
    {fld::NifPauseTimerControl_pauseQuantaTimerSpeed, VN, 0, 0, 9},
    // The debug header's words are in word order.
    {fld::NifCommonDebugHeader_commonDebugHeaderWord2, ALL, 2, 0, 32},
    {fld::NifCommonDebugHeader_commonDebugHeaderWord15, ALL, 15, 0, 32},
    // I2C channel n is bit n of each of the block's I2C registers.
    {fld::BspI2cClkInputCapture_ClkIn_11, ALL, 0, 11, 1},
    {fld::BspI2cDataInputCapture_ClkIn_10, ALL, 0, 10, 1},
    {fld::BspI2cClkOutEnOverride_OutEnClk_2, ALL, 0, 2, 1},
    {fld::BspI2cDataOutEnOverride_OutEnData_10, ALL, 0, 10, 1},
    {fld::BspIpResetControl_i2cIpReset_10, ALL, 0, 10, 1},
    {fld::BspIpResetControl_i2cIpReset_9, ALL, 0, 9, 1},
    // The reset register also holds the other controllers' resets.
    {fld::BspIpResetControl_ipResetGpio, ALL, 0, 12, 1},
    {fld::BspIpResetControl_ipResetUart, ALL, 0, 17, 1},
// The widths the network-port lane engine writes (lane 0 of each family).
#define NUG_F(reg, name) fld::Nug_kvrn3_##reg##_##name
    {NUG_F(pcstop_csr32, dataLaneCfg0_portMode), VK | ORVEN, 0, 5, 5},
    {NUG_F(pcstop_csr32, dataLaneCfg0_dstPmaLane), VK | ORVEN, 0, 0, 3},
    {NUG_F(pcstop_csr32, pmaLaneCfg0_pmaMode), VK | ORVEN, 14, 22, 5},
    {NUG_F(pcstop_csr32, pmaLaneCfg0_dstDataLane_3), VK | ORVEN, 14, 15, 5},
    {NUG_F(pcstop_csr32, macTx_rst_macTxLaneRst), VK | ORVEN, 11, 0, 32},
    {NUG_F(pcstop_csr32, pmaTx_rst_pmaTxLaneRst), VK | ORVEN, 22, 8, 8},
    {NUG_F(pcstop_csr32, pmaRx_rst_fcFecRxRst), VK | ORVEN, 21, 0, 8},
    {NUG_F(pcstop_csr32_dbg, pcstop_vl_align_mkr_cfg0_freq), VK | ORVEN, 0, 1, 17},
    {NUG_F(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfile0_pcsrx_pcsLn_ber_xus_timer_val), VK | ORVEN, 0, 0,
     22},
    {NUG_F(pcsrx_csr32, kevrano_pcsrx_pmaLn_csr32_regfile0_pcsrx_fec_cwmFreq_cwm_freq), VK | ORVEN, 32, 0,
     19},
    {NUG_F(pcsrx_csr32_dbg, kevrano_pcs_rx_multiport_dbg_regfile_pcsrx_hi_ber_cfg_max_10ge), VK | ORVEN, 0, 0,
     8},
    {NUG_F(mactx_csr32, kevrano_mactx_1port_csr32_regfile0_vl_sp_ctrl_txvl_marker_max_idle_cnt), VK | ORVEN,
     1, 0, 22},
    {NUG_F(mactx_csr32, kevrano_mactx_1port_csr32_regfile0_sp_ctrl_txst_sp), VK | ORVEN, 0, 23, 8},
    {NUG_F(macrx_csr32, kevrano3_mac_rx_1port_csr32_regfile0_ctrl_prem_sel), VK | ORVEN, 0, 12, 1},
    {NUG_F(mgigtop_csr32, kevrano_mgig_1port_csr32_regfile0_SwProgLnkSpd_swlnkSpd), VK | ORVEN, 0, 0, 3},
    {NUG_F(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_AutonegCtlLn15_0_anCtlLn0), VK | ORVEN, 11, 0, 2},
    {NUG_F(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_AutonegCtlLn19_16_anCtlLn16), VK | ORVEN, 12, 0,
     2},
    {NUG_F(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_AutonegCtlLn31_24_anCtlLn24), VK | ORVEN, 12, 16,
     2},
    {NUG_F(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_MgigRst_mgigLaneRst), VK | ORVEN, 13, 0, 32},
#undef NUG_F
    {fld::NugKvrnIgnoreSigDetect_sigDetectEn, VK | ORVEN, 0, 8, 8},
    {fld::NugSerdesSel_serdesSel, VK | ORVEN, 0, 0, 8},
    {fld::NugKvrn3aPcsStatus_kvrn3aLinkFaultStatus, VK | ORVEN, 0, 0, 2},
    // The frames counter tables of the aggregate policers name their counters as the byte tables do.
    {fld::PlcInColorStatsFramesTableAG_inColorYellow, ALL, 1, 0, 32},
    {fld::PlcOutColor0StatsFramesTableAG_outColorGreen, ALL, 0, 0, 32},
    {fld::PlcOutColor1StatsFramesTableAG_outColorRed, ALL, 1, 0, 32},
    {fld::PlcOutColor1StatsTableAG_outColorNotGreen, ALL, 0, 0, 32},
    // Stack interface: the node id's low 32 bits in word 1, the 40-bit counters, the link timer.
    {fld::SifUniqId_uniqId, ALL, 1, 0, 48},
    {fld::SifRacInsertedCnt_count, ALL, 1, 0, 40},
    {fld::SifLinkTimer_timerValue, ALL, 0, 0, 25},
    {fld::SifRacStatus_pcsCodewordSync, ALL, 0, 9, 4},
    // The replay window's sequence number: low word 7, high word 6.
    {fld::SecReplayWindowTable_seqn, ALL, 7, 0, 64},
    {fld::SecSAEntryTable_spi, VK | ORVEN, 26, 0, 32},
    {fld::SecSAEntryTable_sci, VK | ORVEN, 19, 0, 64},
    {fld::SecSAEntryTable_valid, VK | ORVEN, 31, 2, 1},
    // One flag per SA, SA s at bit s mod 16: the CAPWAP-flow flags as the GCM flags.
    {fld::SecCapwapDtlsTable_capwapDtls10, ALL, 0, 10, 1},
    {fld::SecCapwapDtlsTable_capwapDtls2, ALL, 0, 2, 1},
    {fld::SecSAGcmTable_SAGcmFlag10, ALL, 0, 10, 1},
    // MST port bitmaps: ports 51..32 in the word before ports 31..0.
    {fld::IleMstStateTable_blockForward31to0, ALL, 5, 0, 32},
    {fld::IleMstStateTable_blockForward51to32, ALL, 4, 0, 20},
    {fld::IleMstStateTable_blockLearn31to0, ALL, 7, 0, 32},
    {fld::IleMstStateTable_blockLearn51to32, ALL, 6, 0, 20},
    {fld::IleMstStateTable_epoch, ALL, 3, 0, 4},
    {fld::IleMstStateTable_epochOverride, ALL, 3, 4, 1},
    {fld::EleMstStateTable_blockForward31to0, ALL, 1, 0, 32},
    {fld::EleMstStateTable_blockForward51to32, ALL, 0, 0, 20},
    // MTU profiles: word 0 holds nothing, then one fragment size over its MTU per word.
    {fld::EgrMtuFragmentSizeTable_ipv4FragmentSize, ALL, 1, 16, 13},
    {fld::EgrMtuFragmentSizeTable_ipv4Mtu, ALL, 1, 0, 16},
    {fld::EgrMtuFragmentSizeTable_ipv6FragmentSize, ALL, 2, 16, 13},
    {fld::EgrMtuFragmentSizeTable_ipv6Mtu, ALL, 2, 0, 16},
    {fld::EgrMtuFragmentSizeTable_l2FragmentSize, ALL, 3, 16, 13},
    {fld::EgrMtuFragmentSizeTable_l2Mtu, ALL, 3, 0, 16},
};

TEST(RegdbFacts, FieldLayout) {
  for (const auto& x : kFields) {
    if (!(x.variants & kThis)) continue;
    SCOPED_TRACE(x.f.reg * 1000 + x.f.index);
    const reg_desc* r = rec(x.f.reg);
    ASSERT_NE(r, nullptr);
    const field_desc& d = r->fields[x.f.index];
    EXPECT_EQ(d.id, x.f.id);
    EXPECT_EQ(d.word_offset, x.word);
    EXPECT_EQ(d.sbp, x.bit);
    EXPECT_EQ(d.width, x.width);
  }
}

// Presets the driver writes as whole words read, field by field, as the
// values they stand for: every MST port blocked with epoch and override 0;
// every MTU profile with fragments of 256 units and MTUs of 9238.
TEST(RegdbFacts, PresetWordsReadAsTheirFields) {
  struct Expect {
    kel_field_ref f;
    u32 value;
  };
  const struct {
    const char* what;
    std::vector<u32> words;
    std::vector<Expect> fields;
  } rows[] = {
      {"ILE MST blocked",
       {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFE0, 0x000FFFFF, 0xFFFFFFFF, 0x000FFFFF, 0xFFFFFFFF},
       {{fld::IleMstStateTable_blockForward31to0, 0xFFFFFFFF},
        {fld::IleMstStateTable_blockForward51to32, 0xFFFFF},
        {fld::IleMstStateTable_blockLearn31to0, 0xFFFFFFFF},
        {fld::IleMstStateTable_blockLearn51to32, 0xFFFFF},
        {fld::IleMstStateTable_epoch, 0},
        {fld::IleMstStateTable_epochOverride, 0}}},
      {"ELE MST blocked",
       {0x000FFFFF, 0xFFFFFFFF},
       {{fld::EleMstStateTable_blockForward31to0, 0xFFFFFFFF},
        {fld::EleMstStateTable_blockForward51to32, 0xFFFFF}}},
      {"MTU default",
       {0, 0x01002416, 0x01002416, 0x01002416},
       {{fld::EgrMtuFragmentSizeTable_ipv4FragmentSize, 256},
        {fld::EgrMtuFragmentSizeTable_ipv4Mtu, 9238},
        {fld::EgrMtuFragmentSizeTable_ipv6FragmentSize, 256},
        {fld::EgrMtuFragmentSizeTable_ipv6Mtu, 9238},
        {fld::EgrMtuFragmentSizeTable_l2FragmentSize, 256},
        {fld::EgrMtuFragmentSizeTable_l2Mtu, 9238}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (const Expect& e : r.fields) {
      const reg_desc* reg = rec(e.f.reg);
      ASSERT_NE(reg, nullptr);
      EXPECT_EQ(reg->entryInc, 4 * r.words.size()) << "the preset is the whole entry";
      const field_desc& d = reg->fields[e.f.index];
      ASSERT_LE(d.sbp + d.width, 32u) << "single-word fields";
      ASSERT_LT(d.word_offset, r.words.size());
      const u32 mask = d.width == 32 ? ~0u : (1u << d.width) - 1;
      EXPECT_EQ(r.words[d.word_offset] >> d.sbp & mask, e.value) << e.f.index;
    }
  }
}

// Field positions that driver accessors address by number.
TEST(RegdbFacts, FieldPositions) {
  struct Pos {
    kel_field_ref f;
    u16 index;
  };
  const Pos pos[] = {
      {fld::NifAutoNegControl_swDuplexMode, 10},
      {fld::NifAutoNegControl_swLinkSpeed, 11},
      {fld::NifAutoNegControl_swMode, 12},
      {fld::NifMacControl_CfgFixRxContInitFragCnt, 0},
      {fld::NifMacControl_maxMtu, 4},
      {fld::NifMacControl_statsMacNumRemap, 12},
      {fld::NifMacControl_userElamEn, 19},
      {fld::NifExtraMacControl_aqmStallEn, 2},
      {fld::NifExtraMacControl_timeBasedSchedEn, 19},
      {fld::SifControl_selSliToSerdes, 13},
      {fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_10, 2},
      {fld::BspI2cClkOutEnOverride_i2cIpReset_0, 12},
      {fld::BspI2cDataOutEnOverride_OutEnData_10, 2},
      {fld::BspI2cDataOutEnOverride_OutEnData_2, 4},
      {fld::BspIpResetControl_i2cIpReset_11, 3},
      {fld::BspIpResetControl_i2cIpReset_9, 11},
      // The field indexes of the stack interface accessors.
      {fld::SifControl_SifSifPbcCrcCheckDisable, 0},
      {fld::SifControl_boxType, 3},
      {fld::SifControl_pmaMasterClockSel, 12},
      {fld::SifControl_swHeaderVersion, 18},
      {fld::SifControl_useWrapDataInRac1, 23},
      {fld::SifTimingControl_boardDelayEast, 0},
      {fld::SifTimingControl_cableDelayEast, 1},
      {fld::SifInfo_headerVersion, 3},
      {fld::SifInfo_nodeAllLinksAvailable, 6},
      {fld::SifInfo_wrappedAtRac1, 13},
      {fld::SifRacControl_initRacInfoLinkedList, 6},
      {fld::SifRacControl_transmitEn, 12},
      {fld::SifRacPmaControl_receiveInvert0, 4},
      {fld::SifRacPmaControl_transmitLaneSelect0, 16},
      {fld::SifRacPmaControl_transmitLaneSelect3, 19},
      {fld::SifMessageControl_dejaVuCheck, 2},
      {fld::SifMessageControl_dropDontStall, 3},
      {fld::SifMessageControl_receiveBroadcast, 9},
      {fld::SifMessageControl_ringSelect, 11},
      {fld::SifMessageControl_swNodeId, 12},
      {fld::SifMessageCreditUpdate_queueId, 2},
      {fld::SifExceptionIntEnableA8_sifBallotSpeedChangeNeeded, 4},
      {fld::SifExceptionIntEnableA8_sifRacInfoLinkedListInitDone0, 17},
      {fld::SifExceptionIntEnableA8_sifSegmentBufferLinkedListInitDone1, 22},
      {fld::SifExceptionIntEnableB8_sifBallotSpeedChangeNeeded, 4},
      {fld::SifExceptionInterruptA8_sifSegmentBuffer0LinkedListSpill, 19},
      {fld::SifExceptionInterruptA8_sifWestNeighborChange, 25},
      {fld::SifSegmentLinkedListBufferInfo_drainEn, 4},
      {fld::SifSegmentLinkedListBufferInfo_fillEn, 6},
      {fld::BspGpioReg_outputEn, 5},
      {fld::BspGpioReg_pwmCountLimitVal, 6},
      {fld::SifSerdesChannelRegisters_sifSerdesChannelRegister_2, 40},
      {fld::SifSerdesChannelRegisters_sifSerdesChannelRegister_127, 32},
      {fld::SifSerdesChannelSelect_serdesSelect_DS, 2},
      {fld::SifSerdesChannelStatus_TXBISTERR, 5},
      {fld::SifSerdesHssDftControl_RxCkSel, 4},
      {fld::SifSerdesMacroControl_MACROPWRD, 2},
      {fld::SifSerdesMacroStatus_PLLOUTOFLOCK, 1},
  };
  for (const auto& p : pos) {
    SCOPED_TRACE(p.f.reg);
    EXPECT_EQ(p.f.index, p.index);
    const reg_desc* r = rec(p.f.reg);
    if (r == nullptr) continue;  // a field of a register this variant lacks
    EXPECT_EQ(r->fields[p.index].id, p.f.id);
  }
}

// Fields a variant lacks: the super-port-group bits, the shaped-frame
// adjustment and the drop FIFO's frame-count flag are not in the VN database.
TEST(RegdbFacts, FieldsOnlySomeVariantsHave) {
  const struct {
    kel_field_ref f;
    u8 variants;
  } rows[] = {
      {fld::IsmPortGroupProfile_superPGGroup, VK | ORVEN},
      {fld::IsmTimeWheel_superPG, VK | ORVEN},
      {fld::EsmTimeWheel_superPG, VK | ORVEN},
      {fld::EsmPortGroupProfile_superPGGroup, VK | ORVEN},
      {fld::EsmPortProfile_enAdjFrmLenOnShaped, VK | ORVEN},
      {fld::SecSAEntryTable_spi, VK | ORVEN},
      {fld::SecSAEntryTable_capwapDtlsHdrTemplate, VN},
      {fld::SecSAEntryTable_checkVersion, VN},
      {fld::AqmAfdDropBobFifo_isFrameCount, VK | ORVEN},
      {fld::AqmAfdDropBobFifo_isByteCount, ALL},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.f.reg * 1000 + r.f.index);
    const reg_desc* d = rec(r.f.reg);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->fields[r.f.index].id == r.f.id, (r.variants & kThis) != 0);
  }
}

// No two fields of these registers share a bit.
TEST(RegdbFacts, SchedulerProfileFieldsDoNotOverlap) {
  for (u16 id : {reg::EsmPortProfile, reg::EsmRcpPortProfile, reg::IsmPortGroupProfile}) {
    SCOPED_TRACE(id);
    const reg_desc* d = rec(id);
    ASSERT_NE(d, nullptr);
    std::vector<u32> used(d->entryInc / 4, 0);
    for (u32 i = 0; i < reg_field_slots[id]; ++i) {
      const field_desc& f = d->fields[i];
      if (f.id == FIELD_ID_FILLER || f.width == 0) continue;
      ASSERT_LE(f.sbp + f.width, 32u);
      const u32 mask = (f.width == 32 ? ~0u : (1u << f.width) - 1) << f.sbp;
      EXPECT_EQ(used[f.word_offset] & mask, 0u) << "field " << i;
      used[f.word_offset] |= mask;
    }
  }
}

// An SA entry of VK and ORVEN holds its 31 fields in 128 bytes, no two
// sharing a bit.
TEST(RegdbFacts, SaEntryFieldsFitTheirEntry) {
  if (!(kThis & (VK | ORVEN))) GTEST_SKIP() << "VN lays its SA entry out its own way";
  const reg_desc* d = rec(reg::SecSAEntryTable);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->numFields, 31u);
  std::vector<u32> used(d->entryInc / 4, 0);
  for (u32 i = 0; i < reg_field_slots[reg::SecSAEntryTable]; ++i) {
    const field_desc& f = d->fields[i];
    if (f.id == FIELD_ID_FILLER || f.width == 0) continue;
    SCOPED_TRACE(i);
    // A wide field runs on from its word into the words below.
    for (u32 w = f.word_offset, bit = f.sbp, left = f.width; left; --w, bit = 0) {
      ASSERT_LT(w, used.size());
      const u32 n = std::min(left, 32 - bit);
      const u32 mask = (n == 32 ? ~0u : (1u << n) - 1) << bit;
      EXPECT_EQ(used[w] & mask, 0u) << "word " << w;
      used[w] |= mask;
      left -= n;
      if (!left) break;
    }
  }
}

// Access rights that driver operations rely on.
TEST(RegdbFacts, FieldAccess) {
  const struct {
    kel_field_ref f;
    u8 flags;
  } rows[] = {
      // The OAM accessors write the enables.
      {fld::NifOamControlStatus_enableRxOamProcessing, KEL_FLAG_RD | KEL_FLAG_WR},
      {fld::NifOamControlStatus_enableTxOamGeneration, KEL_FLAG_RD | KEL_FLAG_WR},
      // Status fields stay read-only: the property writers report the refusal.
      {fld::NifAutoNegStatus_linkStatus, KEL_FLAG_RD},
      {fld::NifMacStatus_syncStatus, KEL_FLAG_RD},
      // The CPU-port policer programming writes its credits and controls.
      {fld::AqmCppPolicerControlStatus_currentCredit, KEL_FLAG_RD | KEL_FLAG_WR},
      {fld::AqmCppPolicerControlStatus_swRefresh, KEL_FLAG_RD | KEL_FLAG_WR},
      // The MDIO master writes its request image; the read data and status are the controller's.
      {fld::BspMdioControlStatus_accessMode, KEL_FLAG_RD | KEL_FLAG_WR},
      {fld::BspMdioControlStatus_startTransaction, KEL_FLAG_RD | KEL_FLAG_WR},
      {fld::BspMdioControlStatus_writeAddrData, KEL_FLAG_RD | KEL_FLAG_WR},
      {fld::BspMdioControlStatus_mdioReadData, KEL_FLAG_RD},
      {fld::BspMdioControlStatus_mdioReadStatus, KEL_FLAG_RD},
      // The ring information and a pin's input level are read only: their writers report the refusal.
      {fld::SifInfo_nodeId, KEL_FLAG_RD},
      {fld::BspGpioReg_inputData, KEL_FLAG_RD},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.f.reg * 1000 + r.f.index);
    const reg_desc* d = rec(r.f.reg);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->fields[r.f.index].flags, r.flags);
  }
}

std::vector<std::string> prefixes(const tla_bucket* table) {
  std::vector<std::string> out;
  for (const tla_bucket* b = table; b->prefix[0] != '\0'; ++b) out.push_back(b->prefix);
  return out;
}

// One bucket per hardware block, also for the blocks without registers: the
// buckets cover the ids without gap, in name order.
TEST(RegdbFacts, BlockBuckets) {
  const std::vector<std::string> all = prefixes(tla_map);
  EXPECT_EQ(all.size(), 128u);
  EXPECT_EQ(all.front(), "A53");
  EXPECT_EQ(all.back(), "Xfc");
  u32 next = 1;
  for (const tla_bucket* b = tla_map; b->prefix[0] != '\0'; ++b) {
    SCOPED_TRACE(b->prefix);
    EXPECT_EQ(b->first, next);
    EXPECT_GE(b->last + 1, b->first);
    for (u32 id = b->first; id <= b->last; ++id) {
      if (const reg_desc* r = rec(static_cast<u16>(id))) {
        EXPECT_EQ(std::strncmp(r->name, b->prefix, 3), 0);
      }
    }
    next = b->last + 1;
    if (b != tla_map) {
      EXPECT_LT(std::strcmp(b[-1].prefix, b->prefix), 0);
    }
  }
  EXPECT_EQ(next, REG_ID_END);

  const std::vector<std::string> cpu = {"A53", "Ftn", "Ftv", "Ftx", "St0", "St1", "Svn", "Svv", "Svx"};
  EXPECT_EQ(prefixes(tla_halvo_map), cpu);
  const std::vector<std::string> main = prefixes(tla_map_map);
  EXPECT_EQ(main.size(), all.size() - cpu.size());
  for (const std::string& c : cpu) EXPECT_EQ(std::count(main.begin(), main.end(), c), 0) << c;

  // Blocks the description holds no register of: an empty range at their place.
  for (const char* empty : {"A53", "Gic", "Urt"}) {
    SCOPED_TRACE(empty);
    const auto at = std::find(all.begin(), all.end(), empty);
    ASSERT_NE(at, all.end());
    const tla_bucket& b = tla_map[at - all.begin()];
    EXPECT_EQ(b.last + 1, b.first);
  }
  EXPECT_EQ(tla_map_start['J' - 'A'], 127u);  // no block begins with J
  EXPECT_STREQ(tla_map[tla_map_start['G' - 'A']].prefix, "Gic");
}

TEST(RegdbFacts, CountsAreConsistent) {
  u32 regs = 0;
  for (u32 id = 1; id < REG_ID_END; ++id)
    if (reg_list[id] != nullptr) ++regs;
  EXPECT_EQ(regs, kel_db_num_registers);
  EXPECT_GT(kel_db_num_memories, 0u);
  EXPECT_GT(kel_db_num_fields, regs);
}

}  // namespace

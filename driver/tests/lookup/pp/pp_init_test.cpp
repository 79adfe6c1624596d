// Start state of the packet processors' tables: one table-wide write per
// memory, in order, no reads; zero, all-ones TCAMs and the largest FEX domain.
#include <vector>

#include "tev_field_fixture.h"

namespace {

class PpInit : public FieldBringUp {};

// Order matters: expect_table_wide compares the logged writes to this list element by element, so
// a reordered, added or dropped memory in the ingress init routine fails the check.
const std::vector<u16> kIpp = {
    reg::IppMvidTable,       reg::IppVcuCapMapTable,    reg::IppClientHashLeft,
    reg::IppClientHashRight, reg::IppClientHashAd,      reg::IppClientHashOvft,
    reg::IppClientOvftAd,    reg::IppPVHashLeft,        reg::IppPVHashRight,
    reg::IppPVOvftAd,        reg::IppZoneHashAd,        reg::IppZoneHashLeft,
    reg::IppZoneHashRight,   reg::IppIpv6ZoneIdTable,   reg::IppPortLeAd,
    reg::IppPortLabel,       reg::IppVlanL3IfLeAd,      reg::IppVlanL3IfLabel,
    reg::IppClientLeAd,      reg::IppClientLabel,       reg::IppDefaultClientTable,
    reg::IppPVHashOvft,      reg::IppDefaultClientTcam, reg::IppPortLeTranslationTcam,
    reg::FrwFexOverflowTcam, reg::FrwFexDomainTable,
};
// The egress default client TCAM is not in this list; the egress test puts a value there before
// init and expects it to survive.
const std::vector<u16> kEpp = {
    reg::EppVcuCapMapTable,  reg::EppPVHashLeft, reg::EppPVHashRight, reg::EppPVOvftAd,
    reg::EppIpv6ZoneIdTable, reg::EppPortLeAd,   reg::EppPortLabel,   reg::EppVlanL3IfLeAd,
    reg::EppVlanL3IfLabel,   reg::EppClientLeAd, reg::EppClientLabel, reg::EppDefaultClientTable,
    reg::EppPVHashOvft,
};

// The memories written, each once, every entry, nothing read.
void expect_table_wide(const std::vector<u16>& want) {
  // Each logged write must carry entry 0xFFFF and core 0, the table-wide form. A per-entry loop
  // would instead log many writes with other entry values.
  std::vector<u16> regs;
  for (const kelfault::entry_write& w : kelfault::writes()) {
    regs.push_back(w.reg);
    EXPECT_EQ(w.entry, 0xFFFFu) << w.reg;
    EXPECT_EQ(w.core, 0u) << w.reg;
  }
  EXPECT_EQ(regs, want);
  // Both read paths are counted, so init must build every value without reading the table first.
  EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 0u);
}

TEST_F(PpInit, IngressWritesItsTwentySixMemoriesInOrder) {
  poison(reg::IppClientHashLeft);
  watch();
  EXPECT_EQ(tev_lem_init_ipp(0), ERR_ASIC_SW_OK);
  expect_table_wide(kIpp);
  EXPECT_TRUE(corners_hold(reg::IppClientHashLeft, 0));
  const u32 last = 63;
  // The ingress PV overflow TCAM holds 26 bits of all ones in X and Y, checked at the last entry
  // and at entry 0. The egress one holds 24 bits.
  EXPECT_EQ(get(fld::IppPVHashOvft_pvHashOvftX, last), 0x3FFFFFFu);
  EXPECT_EQ(get(fld::IppPVHashOvft_pvHashOvftY, 0), 0x3FFFFFFu);
  EXPECT_EQ(get(fld::FrwFexDomainTable_fexDomain, last), 63u);
  EXPECT_EQ(get(fld::FrwFexOverflowTcam_fexDomainY, 5), 63u);
  EXPECT_EQ(get(fld::FrwFexOverflowTcam_rewriteIndexX, 5), 0xFFFFu);
  EXPECT_EQ(get(fld::IppPortLeTranslationTcam_maskedGpnY, 255), 0xFFFu);
  EXPECT_EQ(get(fld::IppPortLeTranslationTcam_allowVnTagX, 255), 1u);
  // The default client TCAM is in the ingress list, but its X half is written as zero rather than
  // all ones.
  EXPECT_EQ(get(fld::IppDefaultClientTcam_defaultClientTcamX, 1), 0u);
}

TEST_F(PpInit, EgressWritesItsThirteenMemoriesAndKeepsTheDefaultClientTcam) {
  put(fld::EppDefaultClientTcam_defaultClientTcamX, 0x1234, 9);
  watch();
  EXPECT_EQ(tev_lem_init_epp(0), ERR_ASIC_SW_OK);
  expect_table_wide(kEpp);
  EXPECT_EQ(get(fld::EppPVHashOvft_pvHashOvftX, 63), 0xFFFFFFu);
  EXPECT_EQ(get(fld::EppPVHashOvft_pvHashOvftY, 0), 0xFFFFFFu);
  EXPECT_EQ(get(fld::EppDefaultClientTcam_defaultClientTcamX, 9), 0x1234u);
}

TEST_F(PpInit, AFailedWriteDoesNotStopTheOthers) {
  watch();
  // Only the first write to IppClientHashAd fails. The routine keeps going and returns that error,
  // so the log still holds all 26 writes.
  kelfault::fail_nth("asic_reg_write", reg::IppClientHashAd, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_lem_init_ipp(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes().size(), kIpp.size());
}

TEST_F(PpInit, OverflowTcamsAlone) {
  watch();
  // These two calls write only the PV overflow TCAMs, one table-wide write each, unlike the full
  // tev_lem_init_* routines.
  EXPECT_EQ(tev_lem_ipp_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_lem_epp_init(0), ERR_ASIC_SW_OK);
  expect_table_wide({reg::IppPVHashOvft, reg::EppPVHashOvft});
  EXPECT_EQ(get(fld::IppPVHashOvft_pvHashOvftY, 7), 0x3FFFFFFu);
  EXPECT_EQ(get(fld::EppPVHashOvft_pvHashOvftX, 7), 0xFFFFFFu);
}

}  // namespace

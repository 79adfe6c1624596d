// MAC information records of the GE MAC and KVRN MAC ports.
#include <string>

#include "ports/ports_fixture.h"
#include "regdb_families.h"

namespace {

class NifMacInfo : public Ports {
 protected:
  // Every item's value starts as kMarker, so an item still holding it after a call was never
  // written by the function under test.
  static constexpr uintptr_t kMarker = 0xA5A5A5A5u;
  // Builds the starting record: reserved is 0x77777777 and all items are invalid with value
  // kMarker. Tests compare against these values to tell written items from untouched ones and to
  // check that reserved is left alone.
  static nif_ge_mac_info marked() {
    nif_ge_mac_info info;
    info.reserved = 0x77777777;
    for (auto& i : info.item) i = {0, kMarker};
    return info;
  }
  // Treats an item's value as a pointer to a C string, so it is only meaningful for items that the
  // function set to a text.
  static std::string text(const nif_ge_mac_info& info, u32 item) {
    return reinterpret_cast<const char*>(info.item[item].value);
  }
  // Collects, in ascending order, the indices of items whose valid flag is set, scanning items 0
  // to 28.
  static std::vector<u32> valid_items(const nif_ge_mac_info& info) {
    std::vector<u32> out;
    for (u32 i = 0; i < 29; ++i)
      if (info.item[i].valid) out.push_back(i);
    return out;
  }
  // The MAC port (3) and PMA port (2) differ, so a field read from the wrong register entry shows
  // up as a wrong item.
  static constexpr u32 kMac = 3;
  static constexpr u32 kPma = 2;
};

TEST_F(NifMacInfo, GeMacSgmiiPort) {
  // pmaRate 4 at the PMA port is what item 0 reports as "XFI".
  put(fld::NifPmaControl_pmaRate, 4, kPma);
  put(fld::NifPmaControl_txPmaRst, 1, kPma);
  put(fld::NifMacControl_maxMtu, 9216, kMac);
  put(fld::NifMacControl_transmitIpg, 12, kMac);
  // The control fields ask for software mode with speed code 3 and duplex 1, while the status
  // fields report speed code 2. Items 19 and 20 echo the control values ("10G", "Full"), and items
  // 26 and 27 echo the status values ("1G", "Half").
  put(fld::NifAutoNegControl_negotiationEn, 1, kMac);
  put(fld::NifAutoNegControl_swMode, 1, kMac);
  put(fld::NifAutoNegControl_swLinkSpeed, 3, kMac);
  put(fld::NifAutoNegControl_swDuplexMode, 1, kMac);
  plant(fld::NifAutoNegStatus_linkStatus, 1, kMac);
  plant(fld::NifAutoNegStatus_linkSpeed, 2, kMac);
  plant(fld::NifMacStatus_syncStatus, 1, kMac);
  auto info = marked();
  EXPECT_EQ(tev_nif_ge_mac_info(0, 0, kMac, kPma, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(info.reserved, 0x77777777u);
  EXPECT_EQ(text(info, 0), "XFI");
  EXPECT_EQ(info.item[1].value, 1u);
  EXPECT_EQ(info.item[5].value, 12u);
  EXPECT_EQ(info.item[6].value, 9216u);
  EXPECT_EQ(text(info, 7), "H/W CTRLS");
  EXPECT_EQ(text(info, 18), "S/W mode");
  EXPECT_EQ(text(info, 19), "10G");
  EXPECT_EQ(text(info, 20), "Full");
  EXPECT_EQ(text(info, 21), "SGMII");
  EXPECT_EQ(text(info, 23), "UP");
  EXPECT_EQ(text(info, 26), "1G");
  EXPECT_EQ(text(info, 27), "Half");
  EXPECT_EQ(info.item[28].value, 1u);
  // Items 8, 10, 17, 24 and 25 are not written on the GE MAC path, and none of them appears in the
  // valid list below.
  for (u32 unwritten : {8u, 10u, 17u, 24u, 25u}) EXPECT_EQ(info.item[unwritten].value, kMarker) << unwritten;
  EXPECT_EQ(valid_items(info),
            (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 9, 18, 19, 20, 21, 22, 23, 26, 27, 28}));
}

// With tbiMode set, item 21 reads "STBI". Compared with the SGMII case, items 19, 23, 26 and 27
// drop out of the valid list, yet item 23 is still written ("DOWN").
TEST_F(NifMacInfo, GeMacStbiPortLeavesTheSgmiiFlags) {
  put(fld::NifAutoNegControl_tbiMode, 1, kMac);
  put(fld::NifPmaControl_pmaRate, 7, kPma);
  auto info = marked();
  EXPECT_EQ(tev_nif_ge_mac_info(0, 0, kMac, kPma, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(text(info, 21), "STBI");
  EXPECT_EQ(text(info, 0), "Invalid") << "7 is a rate, but not one of the texts";
  EXPECT_EQ(text(info, 23), "DOWN");
  EXPECT_EQ(valid_items(info), (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 9, 18, 20, 21, 22, 28}));
}

// Each row fails the first read of one register. Every row expects no valid flag at all, and the
// first item after that read still at kMarker. Because NifPmaControl is read before any item is
// taken, its row uses 29 as last_written, and the check at 91 skips that row.
TEST_F(NifMacInfo, GeMacFailureAtEachCheckpoint) {
  const struct {
    u16 reg;
    u32 last_written;  // an item taken before the failing read
    u32 first_unwritten;
  } rows[] = {
      {reg::NifPmaControl, 29, 0},     {reg::NifMacControl, 2, 3},  {reg::NifAutoNegControl, 6, 7},
      {reg::NifAutoNegStatus, 20, 22}, {reg::NifMacStatus, 27, 28},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.reg);
    // The fault hits only the first asic_reg_read of r.reg. The reset at the end of the loop
    // clears it before the next row arms its own.
    kelfault::fail_nth("asic_reg_read", r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    auto info = marked();
    EXPECT_EQ(tev_nif_ge_mac_info(0, 0, kMac, kPma, &info), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_TRUE(valid_items(info).empty());
    if (r.last_written < 29) {
      EXPECT_NE(info.item[r.last_written].value, kMarker);
    }
    EXPECT_EQ(info.item[r.first_unwritten].value, kMarker);
    kelfault::reset();
  }
}

// On variants other than VN the call returns ERR_ASIC_SW_REG_INVALID, yet items 0 and 6 are
// already written and no item is marked valid.
TEST_F(NifMacInfo, KvrnMacPort) {
  put(fld::NifPmaControl_pmaRate, 5, kPma);
  put(fld::NifMacControl_maxMtu, 1518, kMac);
  auto info = marked();
  if (kVariant != variant::VN) {
    EXPECT_EQ(tev_nif_kvrn_mac_info(0, 0, kMac, kPma, &info), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(text(info, 0), "XLAUI");
    EXPECT_EQ(info.item[6].value, 1518u);
    EXPECT_TRUE(valid_items(info).empty());
    return;
  }
  // The two reset fields are put without a port index, and their values 0x123 and 0x456 come back
  // as items 10 and 17.
  put(fld::NifKvrnKvrntopRegfile_rxMacSlaveRst, 0x123);
  put(fld::NifKvrnKvrntopRegfile_txPcsSlaveRst, 0x456);
  put(fld::NifKvrnKvrntopRegfile_anCtlLnN[kMac], 1);
  put(fld::NifKvrnKvrntopRegfile_hwlnkSpdTagN[kMac], 3);
  put(fld::NifKvrnKvrntopRegfile_swlnkSpdTagN[kMac], 1);
  put(fld::NifKvrnKvrntopRegfile_port03_geMode, 4);
  put(fld::NifKvrnKvrntopRegfile_anDoneTagN[kMac], 1);
  // The link fault status holds two bits per port. 2u << 6 sets the upper bit of port 3's pair,
  // which item 23 reports as "Remote Fault".
  plant(fld::NifKvrnCpeStatus_linkFaultStatus, 2u << (2 * kMac));
  EXPECT_EQ(tev_nif_kvrn_mac_info(0, 0, kMac, kPma, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(text(info, 0), "XLAUI");
  EXPECT_EQ(info.item[6].value, 1518u);
  EXPECT_EQ(text(info, 8), "Hardware");
  // anCtlLn 1 selects hardware negotiation, so item 26 follows hwlnkSpdTag 3 ("10G"), while item
  // 19 comes from geMode 4 ("40G").
  EXPECT_EQ(text(info, 26), "10G") << "the hardware speed under hardware negotiation";
  EXPECT_EQ(text(info, 19), "40G");
  EXPECT_EQ(info.item[10].value, 0x123u);
  EXPECT_EQ(info.item[17].value, 0x456u);
  EXPECT_EQ(info.item[22].value, 1u);
  EXPECT_EQ(text(info, 23), "Remote Fault");
  EXPECT_EQ(valid_items(info),
            (std::vector<u32>{0, 1, 2, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 22, 23, 26}));
  for (u32 unwritten : {3u, 4u, 5u, 7u, 18u, 20u, 21u, 24u, 25u, 27u, 28u})
    EXPECT_EQ(info.item[unwritten].value, kMarker) << unwritten;

  // Software negotiation takes the software speed; an unknown GE mode has no speed.
  put(fld::NifKvrnKvrntopRegfile_anCtlLnN[kMac], 2);
  // anCtlLn 2 makes item 26 follow swlnkSpdTag 1 ("100M"). geMode 2 gives item 19 "Unconfigured
  // Speed".
  put(fld::NifKvrnKvrntopRegfile_port03_geMode, 2);
  info = marked();
  EXPECT_EQ(tev_nif_kvrn_mac_info(0, 0, kMac, kPma, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(text(info, 26), "100M");
  EXPECT_EQ(text(info, 19), "Unconfigured Speed");

  // A port past the twelve: its lane items stay unread and unmarked.
  info = marked();
  // Compared with port 3, items 8, 9, 19, 22, 23 and 26 leave the valid list. Items 10 and 17,
  // which come from the unindexed fields, are still filled and valid.
  EXPECT_EQ(tev_nif_kvrn_mac_info(0, 0, 12, kPma, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(valid_items(info), (std::vector<u32>{0, 1, 2, 6, 10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(info.item[8].value, kMarker);
  EXPECT_EQ(info.item[23].value, kMarker);

  // A failing NifMacControl read: items 0 to 2 written, none marked.
  kelfault::fail_nth("asic_reg_read", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  info = marked();
  // The MAC control read fails after items 0 to 2 are taken, so item 6 (maxMtu) keeps the marker.
  EXPECT_EQ(tev_nif_kvrn_mac_info(0, 0, kMac, kPma, &info), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(text(info, 0), "XLAUI");
  EXPECT_EQ(info.item[6].value, kMarker);
  EXPECT_TRUE(valid_items(info).empty());
}

TEST_F(NifMacInfo, DebugHeaderAndStubs) {
  u32 header[16];
  for (u32 i = 0; i < 16; ++i) header[i] = 0x100 + i;
  // The 16 header words land in order in words 0 to 15 of NifCommonDebugHeader; the first and last
  // are checked.
  EXPECT_EQ(tev_nif_common_debug_header(0, 0, header), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifCommonDebugHeader_commonDebugHeaderWord0), 0x100u);
  EXPECT_EQ(get(fld::NifCommonDebugHeader_commonDebugHeaderWord15), 0x10Fu);
  EXPECT_EQ(tev_nif_common_debug_header(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // accesses_logged counts from here, so the stubs below must return OK without a single register
  // access.
  watch();
  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  for (stub s : {tev_set_nif_single_shot_status, tev_get_nif_single_shot_status, tev_nif_debug_payload_enable,
                 tev_nif_debug_hdr_sel_enable, tev_clear_nif_debug_frame_insert, tev_nif_debug_frame_enable,
                 tev_set_nif_debug_frame_insert})
    EXPECT_EQ(s(0, 0, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

// The binding of the SerDes IP core: module handles, the routing of register
// accesses to the driver's windows (and the host's DPP and RMT windows), the
// stack-link semaphore, the firmware read; the topology descriptor's getters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "etp.h"
#include "port_fixture.h"
#include "rudiru_serdes.h"
#include "selva.h"
#include "serdes_windows.h"
#include "zos_test.h"

namespace {

// Resets serdes_host both before and after each test, so host-window calls and scripts from one
// test cannot leak into another.
class Binding : public PortObjects {
 protected:
  void SetUp() override {
    PortObjects::SetUp();
    serdes_host::reset();
  }
  void TearDown() override {
    serdes_host::reset();
    PortObjects::TearDown();
  }
};

// Each kind and module type: the window a write goes to, whether the
// semaphore guards it, and the BGR and PLL flags the window receives.
struct route_row {
  // The interface kind and module type passed to norvane_rudiru_get_module_handle.
  u32 kind, module;
  const char* window;  // driver write; null: the host's window
  bool semaphore;
  // Expected values of the window call's third and fourth arguments.
  u32 bandgap, pll;
};
// OCI and SLI rows expect the semaphore whatever the module, NIF and SIF rows never do; only PLL
// rows set the PLL flag and only BGR rows the band-gap flag.
const route_row kRoutes[] = {
    {ETP_ID_NIF, RUDIRU_MOD_QUAD, "tev_apb_nw_write", false, 0, 0},
    {ETP_ID_NIF, RUDIRU_MOD_PLL, "tev_apb_nw_write", false, 0, 1},
    {ETP_ID_NIF, RUDIRU_MOD_BGR, "tev_apb_nw_write", false, 1, 0},
    {ETP_ID_NIF, RUDIRU_MOD_OTHER, "tev_apb_nw_write", false, 0, 0},
    {ETP_ID_OCI, RUDIRU_MOD_QUAD, "tev_apb_oci_write", true, 0, 0},
    {ETP_ID_OCI, RUDIRU_MOD_BGR, "tev_apb_oci_write", true, 1, 0},
    {ETP_ID_SIF, RUDIRU_MOD_PLL, "tev_apb_sif_write", false, 0, 1},
    {ETP_ID_SLI, RUDIRU_MOD_QUAD, "tev_apb_sif_write", true, 0, 0},  // SLI shares the SIF window
    {ETP_ID_SLI, RUDIRU_MOD_PLL, "tev_apb_sif_write", true, 0, 1},
};

TEST_F(Binding, WritesReachTheWindowOfTheKindWithTheFlags) {
  for (const route_row& r : kRoutes) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " module " << r.module);
    fake_tev::reset();
    // Instance 2, ASIC 1, core 0: the window call must carry ASIC 1 first and instance 2 second.
    etp_module_handle* h = norvane_rudiru_get_module_handle(r.kind, r.module, 2, 1, 0);
    ASSERT_NE(h, nullptr);
    // A successful write answers 0.
    EXPECT_EQ(etp_hw_reg_write(h, 0x14F00, 0x55), 0u);
    const std::vector<std::string> expected =
        r.semaphore ? std::vector<std::string>{"tev_sli_semaphore_get", r.window, "tev_sli_semaphore_free"}
                    : std::vector<std::string>{r.window};
    EXPECT_EQ(fake_tev::names(), expected);
    const fake_tev::call w = fake_tev::calls(r.window).at(0);
    // The fifth argument is 0 for every row, and the offset and value pass through unchanged.
    EXPECT_EQ(w.args, (std::vector<u64>{1, 2, r.bandgap, r.pll, 0, 0x14F00, 0x55}));
    if (r.semaphore) {
      const fake_tev::call get = fake_tev::calls("tev_sli_semaphore_get").at(0);
      EXPECT_EQ(get.args[0], 1u);
      // Arguments from the third on are compared; the second is the token pointer, whose address
      // varies.
      EXPECT_EQ(std::vector<u64>(get.args.begin() + 2, get.args.end()), (std::vector<u64>{10000, 10, 10}));
    }
  }
}

TEST_F(Binding, ReadsStoreTheWindowValueAndZeroWhenTheWindowFails) {
  etp_module_handle* h = norvane_rudiru_get_module_handle(ETP_ID_SIF, RUDIRU_MOD_QUAD, 1, 0, 0);
  // Two answers are queued in order: status 0 with value 0xABCD, then status 4 with value 0x1111,
  // written through the seventh argument.
  answer("tev_apb_sif_read", 0, [](const fake_tev::call& c) { *c.out<u32>(6) = 0xABCD; });
  answer("tev_apb_sif_read", 4, [](const fake_tev::call& c) { *c.out<u32>(6) = 0x1111; });
  u32 v = 7;
  EXPECT_EQ(etp_hw_reg_read(h, 0x1403C, &v), 0);
  EXPECT_EQ(v, 0xABCDu);
  EXPECT_EQ(etp_hw_reg_read(h, 0x1403C, &v), 0);  // the window's failure is not passed on
  // On the failed read the window's 0x1111 is discarded and the handle read stores 0.
  EXPECT_EQ(v, 0u);
}

TEST_F(Binding, RefusedSemaphoreAnswersOneWithoutAccess) {
  for (u32 kind : {u32{ETP_ID_OCI}, u32{ETP_ID_SLI}}) {
    fake_tev::reset();
    vtlog_clear();
    etp_module_handle* h = norvane_rudiru_get_module_handle(kind, RUDIRU_MOD_QUAD, 0, 2, 0);
    // One refusal is queued for the write and one for the read, since each access asks for the
    // semaphore anew.
    answer("tev_sli_semaphore_get", 1);
    answer("tev_sli_semaphore_get", 1);
    // The refused write and read both answer 1 without a window call, and the read leaves its
    // value untouched.
    EXPECT_EQ(etp_hw_reg_write(h, 0x10, 1), 1u);
    u32 v = 0x77;
    EXPECT_EQ(etp_hw_reg_read(h, 0x10, &v), 1);
    EXPECT_EQ(v, 0x77u);
    EXPECT_EQ(fake_tev::names(),
              (std::vector<std::string>{"tev_sli_semaphore_get", "tev_sli_semaphore_get"}));
    const std::string name = kind == ETP_ID_OCI ? "OCI" : "SLI";
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, name + " APB WR :"));
    // The error names the interface (OCI or SLI) and the handle's ASIC, 2.
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, name + " APB RD : Failed to acquire semaphore lock asic 2"));
  }
}

TEST_F(Binding, NullHandleOrContextAnswersOne) {
  u32 v = 3;
  EXPECT_EQ(etp_hw_reg_write(nullptr, 0, 0), 1u);
  EXPECT_EQ(etp_hw_reg_read(nullptr, 0, &v), 1);
  etp_module_handle bare{};
  // A zeroed handle has no context, so the read fails like a null handle, without touching the
  // value or calling the driver.
  EXPECT_EQ(etp_hw_reg_read(&bare, 0, &v), 1);
  EXPECT_EQ(v, 3u);
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(Binding, OneSlotPerKindAndModuleRewrittenAtEachRequest) {
  // An invalid kind, or module type 4, gets no handle.
  EXPECT_EQ(norvane_rudiru_get_module_handle(ETP_ID_INVALID, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(norvane_rudiru_get_module_handle(ETP_ID_NIF, 4, 0, 0, 0), nullptr);
  etp_module_handle* first = norvane_rudiru_get_module_handle(ETP_ID_NIF, RUDIRU_MOD_QUAD, 1, 0, 0);
  // mailbox_id is read when a handle is requested, so setting it before the second request makes
  // the shared context report 1.
  mailbox_id = 1;
  etp_module_handle* second = norvane_rudiru_get_module_handle(ETP_ID_NIF, RUDIRU_MOD_QUAD, 3, 2, 1);
  // The same kind and module give back the same slot, so the second request rewrites the module
  // info the first handle points at: instance 3, ASIC 2, core 1.
  EXPECT_EQ(first, second);
  const auto* info = static_cast<const rudiru_module_info*>(first->user_info);
  EXPECT_EQ(info->instance, 3u);
  EXPECT_EQ(info->asic, 2u);
  EXPECT_EQ(info->core, 1u);
  EXPECT_EQ(first->callbacks->mailbox_id, 1u);
  EXPECT_EQ(first->callbacks->interface_kind, u32{ETP_ID_NIF});
  EXPECT_EQ(first->callbacks->variant, 0u);
  // Another kind's slot is another handle, sharing the device context.
  etp_module_handle* sif = norvane_rudiru_get_module_handle(ETP_ID_SIF, RUDIRU_MOD_QUAD, 0, 0, 0);
  EXPECT_NE(sif, first);
  EXPECT_EQ(sif->callbacks, first->callbacks);
  // Because the context is shared, requesting a SIF handle changes the interface kind seen through
  // the earlier NIF handle as well; the kind reflects only the latest request.
  EXPECT_EQ(first->callbacks->interface_kind, u32{ETP_ID_SIF});
}

TEST_F(Binding, TheKitReachesTheWindowThroughTheHandle) {
  etp_module_handle* h = norvane_rudiru_get_module_handle(ETP_ID_NIF, RUDIRU_MOD_QUAD, 2, 0, 0);
  // Enabling the MCU through the handle uses the NIF window, and every one of its writes targets
  // offset 0x14F00 (sixth argument).
  EXPECT_EQ(etp_sys_enable_serdes_mcu(h, 1), 0u);
  std::vector<u64> offsets;
  for (const fake_tev::call& c : fake_tev::calls("tev_apb_nw_write")) offsets.push_back(c.args[5]);
  ASSERT_FALSE(offsets.empty());
  for (u64 off : offsets) EXPECT_EQ(off, 0x14F00u);
}

// ---------------------------------------------------------------------------
// DPP and RMT: the host's windows, with the descriptor's translation

class Descriptor : public Binding {
 protected:
  rudiru_asic_hw hw{};
  rudiru_pll_cfg_table pll_table{};
  rudiru_asic_desc_t desc{};
  void SetUp() override {
    Binding::SetUp();
    // One core, and class 1's band-gap list holds one BGR whose first two values are 5 and 6.
    hw.num_core = 1;
    hw.bgrs[1].count = 1;
    hw.bgrs[1].bgr[0] = {5, 6, {1, 0, 2}};
    rudiru_core_class_hw& stack = hw.cores[0].cls[1];  // class 1: DPP
    // Two quads are declared but only quad 1 is filled; quad 0 stays zeroed.
    stack.num_quad = 2;
    stack.quads[1] = {4, 9, 0, 3};
    stack.num_pll = 1;
    // One PLL, whose last two values 0x11 and 0x22 come back from get_pll_cfg.
    stack.plls[0] = {2, 7, 8, 0, 0x11, 0x22};
    // Eight lanes, so lanes 0 to 7 are valid; only lane 5 is mapped.
    stack.num_serdes = 8;
    stack.lanes[5] = {1, 1, 0};
    pll_table.count = 1;
    pll_table.plls[0].channels = 2;
    pll_table.plls[0].channel_speed[1] = 12;
    // The speed list maps raw 0x105 to 12 and ends at the raw-zero entry.
    pll_table.plls[0].speeds[0] = {0x105, 12};
    pll_table.plls[0].speeds[1] = {0, 0};
    // Selections pair a speed with a channel: speed 2 to channel 0, speed 12 to channel 1; the
    // 0xFFFFFFFF speed ends the list.
    pll_table.plls[0].selections[0] = {2, 0};
    pll_table.plls[0].selections[1] = {12, 1};
    pll_table.plls[0].selections[2] = {0xFFFFFFFF, 0};
    desc.num_asic = 1;
    desc.hw[0] = &hw;
    desc.files[0].pll_cfg[0][1] = &pll_table;
    // Installing the descriptor makes the getters and DPP handles translate through it; TearDown
    // removes it before the base teardown, so later tests run without one.
    asic_desc = &desc;
  }
  void TearDown() override {
    asic_desc = nullptr;
    Binding::TearDown();
  }
};

// Without a descriptor, RMT and DPP accesses go to serdes_host rather than any driver entry, with
// the handle's logical coordinates untranslated; only the write is marked true in its recorded
// call.
TEST_F(Binding, DppAndRmtGoToTheHostWindowsWithLogicalCoordinatesWhenUntranslated) {
  // The RMT window's first answer is status 0 with value 0x99.
  serdes_host::script(serdes_host::window::rmt, {0, 0x99});
  etp_module_handle* h = norvane_rudiru_get_module_handle(ETP_ID_RMT, RUDIRU_MOD_QUAD, 3, 1, 1);
  u32 v = 0;
  EXPECT_EQ(etp_hw_reg_read(h, 0x40, &v), 0);
  EXPECT_EQ(v, 0x99u);
  h = norvane_rudiru_get_module_handle(ETP_ID_DPP, RUDIRU_MOD_OTHER, 3, 1, 1);
  EXPECT_EQ(etp_hw_reg_write(h, 0x44, 5), 0u);
  using serdes_host::window;
  EXPECT_EQ(serdes_host::calls(),
            (std::vector<serdes_host::call>{{window::rmt, false, 1, 1, 0, 3, 0, 0, 0, 0x40, 0},
                                            {window::dpp, true, 1, 1, 0, 3, 0, 0, 0, 0x44, 5}}));
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(Descriptor, DppHandlesTakeTheHardwareCoordinates) {
  // Requesting a handle alone makes no window call, so only the four writes below are recorded.
  norvane_rudiru_get_module_handle(ETP_ID_DPP, RUDIRU_MOD_QUAD, 1, 0, 0);  // quad 1: hardware 9, sub 3
  etp_hw_reg_write(norvane_rudiru_get_module_handle(ETP_ID_DPP, RUDIRU_MOD_QUAD, 1, 0, 0), 0x10, 1);
  // PLL 0 is translated to 8 and 7 from its hardware entry and marked with the PLL flag.
  etp_hw_reg_write(norvane_rudiru_get_module_handle(ETP_ID_DPP, RUDIRU_MOD_PLL, 0, 0, 0), 0x20, 2);
  // The BGR is translated to 5 and 6 and marked with the band-gap flag.
  etp_hw_reg_write(norvane_rudiru_get_module_handle(ETP_ID_DPP, RUDIRU_MOD_BGR, 0, 0, 0), 0x30, 3);
  // Quad 5 is beyond num_quad 2, so its logical number goes through untranslated, as with no
  // descriptor.
  etp_hw_reg_write(norvane_rudiru_get_module_handle(ETP_ID_DPP, RUDIRU_MOD_QUAD, 5, 0, 0), 0x40,
                   4);  // no quad 5
  using serdes_host::window;
  EXPECT_EQ(serdes_host::calls(),
            (std::vector<serdes_host::call>{{window::dpp, true, 0, 0, 3, 9, 0, 0, 0, 0x10, 1},
                                            {window::dpp, true, 0, 0, 8, 7, 0, 1, 0, 0x20, 2},
                                            {window::dpp, true, 0, 5, 6, 0, 1, 0, 0, 0x30, 3},
                                            {window::dpp, true, 0, 0, 0, 5, 0, 0, 0, 0x40, 4}}));
}

TEST_F(Binding, WithoutDescriptorTheGettersAnswerAbsent) {
  // Each getter answers its absent value: no ASICs, channel 255, the speed out left as it was,
  // mapping 0 with an error trace, and no firmware name.
  EXPECT_EQ(rudiru_asic_get_num_asic(), 0u);
  EXPECT_EQ(rudiru_asic_get_pll_ch_sel_for_speed(0, 0, 0, 0, 0), 255u);
  u32 kit = 77;
  rudiru_asic_get_pll_speed(0, 0, 0, 0, 5, &kit);
  EXPECT_EQ(kit, 77u);
  u8 q = 1, l = 1, p = 1;
  EXPECT_EQ(rudiru_asic_get_serdes_mapping(1, 0, 0, 0, &q, &l, &p), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Asic profile not set in get serdes mapping"));
  EXPECT_EQ(rudiru_asic_get_fw_name(0), nullptr);
  // Every profile recording builds nothing and records the profile again.
  rudiru_asic_set_profile(9);
  rudiru_asic_set_profile(12);
  EXPECT_EQ(norvane_rudiru_serdes_get_profile(), 12u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Need to implement functionality for ZemraVK"), 2u);
  EXPECT_EQ(rudiru_asic_is_profile_set(), 0u);
}

TEST_F(Descriptor, LookupsWalkTheQuadsPllEntry) {
  // Quad 1 leads to PLL instance 0's table, where speed 12 selects channel 1.
  EXPECT_EQ(rudiru_asic_get_pll_ch_sel_for_speed(1, 0, 0, 1, 12), 1u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "PLL_ch 1 to be used for asic 0 core 0 quad 1 (pll_inst 0) and speed 12"));
  // Speed 4 is not listed, so the walk reaches the 0xFFFFFFFF end and answers 255.
  EXPECT_EQ(rudiru_asic_get_pll_ch_sel_for_speed(1, 0, 0, 1, 4), 255u);
  u32 kit = 0;
  // Only the low byte is compared: 0x205 and the listed 0x105 share 0x05, giving 12.
  rudiru_asic_get_pll_speed(1, 0, 0, 1, 0x205, &kit);  // the low byte decides
  EXPECT_EQ(kit, 12u);
  // SLI has no class: every query for it fails.
  EXPECT_EQ(rudiru_asic_get_pll_ch_sel_for_speed(rudiru_asic_get_asic_intf_type(ETP_ID_SLI), 0, 0, 1, 12),
            255u);
  u8 q = 0, l = 0, p = 9;
  // Lane 5 maps to 1, 1 and 0 and returns 1; lane 8 equals num_serdes and fails with a trace.
  EXPECT_EQ(rudiru_asic_get_serdes_mapping(1, 0, 0, 5, &q, &l, &p), 1u);
  EXPECT_EQ((std::vector<u8>{q, l, p}), (std::vector<u8>{1, 1, 0}));
  EXPECT_EQ(rudiru_asic_get_serdes_mapping(1, 0, 0, 8, &q, &l, &p), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Inv lane number 8 for serdes type 1 (asic 0, core 0) while getting portmap"));
  u32 speed = 0, left = 0, right = 0;
  // Index 1 gives channel_speed[1] = 12 and the PLL entry's 0x11 and 0x22; index 2 is not below
  // channels = 2 and fails.
  EXPECT_EQ(rudiru_asic_get_pll_cfg(1, 0, 0, 0, 1, &speed, &left, &right), 1u);
  EXPECT_EQ((std::vector<u32>{speed, left, right}), (std::vector<u32>{12, 0x11, 0x22}));
  EXPECT_EQ(rudiru_asic_get_pll_cfg(1, 0, 0, 0, 2, &speed, &left, &right), 0u);
}

TEST_F(Descriptor, ASpeedListStartingWithRawZeroAnswersNothing) {
  // A list whose first entry has raw 0 ends before any entry is compared, so neither 0x105 nor 0
  // finds 12 and the out stays 3.
  pll_table.plls[0].speeds[0] = {0, 12};
  u32 kit = 3;
  rudiru_asic_get_pll_speed(1, 0, 0, 1, 0x105, &kit);
  rudiru_asic_get_pll_speed(1, 0, 0, 1, 0, &kit);
  EXPECT_EQ(kit, 3u);
}

// ---------------------------------------------------------------------------
// Firmware

class Firmware : public Binding {
 protected:
  // A fake file-system root that the firmware reader sees for the test's lifetime.
  ZosFakeRoot root;
};

// The block is one byte longer than the file; exactly one allocation stays live until the test
// frees it with __selva_free.
TEST_F(Firmware, ReadsTheWholeFileIntoABlockOneByteLonger) {
  root.write_file("/fw/zemravk_ip.bin", std::string("\x01\x02\x03\x04\x05", 5));
  u32 size = 0;
  u8* image = nullptr;
  ASSERT_EQ(norvane_rudiru_serdes_read_firmware("/fw/zemravk_ip.bin", &size, &image), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image), 5), std::string("\x01\x02\x03\x04\x05", 5));
  EXPECT_EQ(selva_test_live_count(), 1);
  __selva_free(image, "test");
}

// Even an empty file yields a non-null one-byte block and size 0.
TEST_F(Firmware, EmptyFileGivesSizeZeroAndAOneByteBlock) {
  root.write_file("/fw/empty.bin", "");
  u32 size = 9;
  u8* image = nullptr;
  ASSERT_EQ(norvane_rudiru_serdes_read_firmware("/fw/empty.bin", &size, &image), 0);
  EXPECT_EQ(size, 0u);
  EXPECT_NE(image, nullptr);
  __selva_free(image, "test");
}

TEST_F(Firmware, MissingFileOrNoMemoryLeavesTheOutsAndNoBlock) {
  u32 size = 9;
  u8* image = nullptr;
  // A missing file returns -1 and logs the path.
  EXPECT_EQ(norvane_rudiru_serdes_read_firmware("/fw/none.bin", &size, &image), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "File doesnt exist :/fw/none.bin"));
  root.write_file("/fw/x.bin", "abc");
  // Makes the first allocation fail; the reader returns -1, leaves both outs as they were and
  // keeps nothing allocated.
  selva_test_fail_nth(1);
  EXPECT_EQ(norvane_rudiru_serdes_read_firmware("/fw/x.bin", &size, &image), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Malloc failure for firmware"));
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(selva_test_live_count(), 0);
}

}  // namespace

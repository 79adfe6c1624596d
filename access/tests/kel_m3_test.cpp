// M3 microcode load into the mapped SRAM (above 4 GiB): where each core's
// image lands, that a refused load writes nothing, and the built-in image.
#include <vector>

#include "kel_ofld_fixture.h"
#include "zmraIntrpt_bin.h"

namespace {

// Size of the mapped SRAM. The highest core window in the rows below, core 3 at 0x180000, ends at
// 0x1C0000, which is inside it.
constexpr size_t kSramBytes = 0x200000;
// Fill byte for the whole SRAM. A byte written with this same value cannot be told apart from an
// untouched one by written_span.
constexpr u8 kUntouched = 0xA5;
// Scan granule of written_span. A page equal to a clean page is skipped with one memcmp, and only
// pages that differ are scanned byte by byte.
constexpr size_t kPage = 4096;

class M3Test : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    // The loads under test write through an SRAM address above 4 GiB on a 64-bit host, so a low
    // mapping stops the test here.
    ASSERT_TRUE(sram_.placed_high());
    memset(sram_.bytes(), kUntouched, sram_.size());
    // Tells device 0 where its SRAM is mapped. The last test moves and then clears this address
    // and expects the loads to fail.
    ASSERT_EQ(asic_config_sram_va(0, sram_.addr()), ERR_ASIC_SW_OK);
  }
  // Offsets of the bytes that differ from the untouched fill: [first, end).
  std::pair<size_t, size_t> written_span() const {
    static const std::vector<u8> clean(kPage, kUntouched);
    // When no byte differs, first stays at size() and end stays at 0, so end == 0 means nothing
    // was written.
    size_t first = sram_.size(), end = 0;
    for (size_t page = 0; page < sram_.size(); page += kPage) {
      if (memcmp(sram_.bytes() + page, clean.data(), kPage) == 0) continue;
      for (size_t i = page; i < page + kPage; ++i) {
        if (sram_.bytes()[i] == kUntouched) continue;
        first = std::min(first, i);
        end = i + 1;
      }
    }
    return {first, end};
  }
  bool untouched() const { return written_span().second == 0; }

  HighMapping sram_{kSramBytes};
};

TEST_F(M3Test, BuiltInImageLoadsIntoCore2Only) {
  ASSERT_EQ(zmraIntrpt_bin_len, 54632u);
  // Cores 3 and 0 are refused for the built-in image. Both are tried before the good load so that
  // untouched() shows the refusals wrote nothing.
  EXPECT_EQ(asic_m3_load_uCode(0, 3), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_m3_load_uCode(0, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_TRUE(untouched());

  ASSERT_EQ(asic_m3_load_uCode(0, 2), ERR_ASIC_SW_OK);
  // Core 2's window starts at 0x140000. The bytes just before and just after the 54632-byte image
  // must still hold the fill.
  EXPECT_EQ(memcmp(sram_.bytes() + 0x140000, zmraIntrpt_bin, zmraIntrpt_bin_len), 0);
  EXPECT_EQ(sram_.bytes()[0x13FFFF], kUntouched);
  EXPECT_EQ(sram_.bytes()[0x140000 + zmraIntrpt_bin_len], kUntouched);
}

TEST_F(M3Test, CallerImageLandsInItsCoreWindow) {
  std::vector<u32> image(16);
  for (u32 i = 0; i < image.size(); ++i) image[i] = 0x11110000u * (i + 1) + i;
  const struct {
    u32 core;
    size_t offset;
  } rows[] = {{0, 0xC0000}, {1, 0x100000}, {2, 0x140000}, {3, 0x180000}};
  for (const auto& row : rows) {
    // Each core is loaded into a freshly filled SRAM, so written_span sees only that load.
    memset(sram_.bytes(), kUntouched, sram_.size());
    ASSERT_EQ(asic_m3_load_uCode_image(0, row.core, image.data(), 64), ERR_ASIC_SW_OK) << row.core;
    // The 64 bytes land exactly at the core's window. Core k starts at 0xC0000 + k * 0x40000, so
    // core 3 starts at 0x180000.
    EXPECT_EQ(written_span(), std::make_pair(row.offset, row.offset + 64)) << row.core;
    EXPECT_EQ(memcmp(sram_.bytes() + row.offset, image.data(), 64), 0) << row.core;
  }
}

TEST_F(M3Test, RefusedLoadsWriteNothing) {
  // Two words beyond one 0x40000-byte window, so the 0x40004-byte row and the misaligned pointer
  // still read inside the vector.
  std::vector<u32> image(0x40000 / 4 + 2, 0x12345678u);
  // Two bytes past a u32 boundary, so this image pointer is not 4-byte aligned.
  const u32* misaligned = reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(image.data()) + 2);
  const struct {
    const char* what;
    u32 core;
    const u32* image;
    u32 length;
    tev_status status;
  } rows[] = {
      {"null image", 1, nullptr, 64, ERR_ASIC_SW_NULL_PARAM},
      {"length 6", 1, image.data(), 6, ERR_ASIC_UCODE_VALIDITY_FAIL},
      {"misaligned image", 1, misaligned, 64, ERR_ASIC_UCODE_VALIDITY_FAIL},
      {"length 0", 1, image.data(), 0, ERR_ASIC_SW_OK},
      {"no core 4", 4, image.data(), 64, ERR_ASIC_SW_INVALID_PARAM},
      {"larger than a core window", 0, image.data(), 0x40004, ERR_ASIC_UCODE_VALIDITY_FAIL},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(asic_m3_load_uCode_image(0, row.core, row.image, row.length), row.status) << row.what;
    EXPECT_TRUE(untouched()) << row.what;
  }
  // One whole window of 0x40000 bytes is accepted, where 0x40004 bytes was refused.
  EXPECT_EQ(asic_m3_load_uCode_image(0, 3, image.data(), 0x40000), ERR_ASIC_SW_OK) << "a whole window";
}

TEST_F(M3Test, DestinationMustBeAlignedAndMapped) {
  const u32 word = 0xCAFEF00D;
  // A destination two bytes off the mapping's start is refused for both the built-in image and a
  // caller image.
  ASSERT_EQ(asic_config_sram_va(0, sram_.addr() + 2), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_m3_load_uCode(0, 2), ERR_ASIC_UCODE_LOAD_FAILED);
  EXPECT_EQ(asic_m3_load_uCode_image(0, 1, &word, 4), ERR_ASIC_UCODE_LOAD_FAILED);
  EXPECT_TRUE(untouched());
  ASSERT_EQ(asic_config_sram_va(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_m3_load_uCode(0, 2), ERR_ASIC_UCODE_LOAD_FAILED) << "no SRAM mapped";
  // With the SRAM address cleared, an unknown device still reports the device and not the missing
  // SRAM.
  EXPECT_EQ(asic_m3_load_uCode(7, 2), ERR_ASIC_SW_DEVICE_INVALID);
}

}  // namespace

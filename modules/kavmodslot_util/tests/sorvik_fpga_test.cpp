/*
 * Drives the line-card FPGA helpers against the fixture's fake FPGA and virtual clock. It covers
 * mapping the register window, plain register access, SPI flash reads and writes with their status
 * decoding, image and fabric upgrades, the fabric version in the header file, and the SPI poll
 * limit. Tests that touch registers first call fpga_->map(); RegistersWithNothingMappedReadZero
 * shows that reads give 0 before that call. The fake records each SPI operation in fpga_->spi and
 * each map request in map_requests. Tests shape its answers through spi_status2, status2_for,
 * device_present and spi_never_done, and image() puts files in the fixture's root.
 */
#include <sys/mman.h>

#include "sorvik_fixture.h"

namespace {

using namespace kavmodslot::sorvik;

class SorvikFpga : public SorvikFixture {
 protected:
  // Writes a file whose byte i is i*7+1 cut to 8 bits (1, 8, 15, ...), so any offset's expected
  // value can be computed; the last-byte check in the upgrade test relies on this.
  void image(const std::string& path, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
    root_->write_file(path, bytes);
  }
  static constexpr const char* kImage = "/tmp/images/lc.img";
  static constexpr const char* kFabricImg =
      "/tmp/sw/rp/local/0/rp_base/mount/usr/platform/calyxa_m4600_sorvik.img";
  static constexpr const char* kFabricHdr =
      "/tmp/sw/rp/local/0/rp_base/mount/usr/platform/calyxa_m4600_sorvik.hdr";
};

TEST_F(SorvikFpga, MappingUnmappingAndTheBase) {
  tambrel(10, 0);
  kavmod_fpga_sorvik_mmap(7);  // logical slot 4
  ASSERT_EQ(kavmod_get_lc_sorvik_base_addr(), fpga_->window().window());
  // The map request carries logical slot 4 and index 0xAA, the same index the no-device trace
  // prints below.
  EXPECT_EQ(fpga_->map_requests.back(), (std::pair<uint8_t, uint8_t>{4, 0xAA}));
  EXPECT_EQ(fpga_->window().last_offset(), static_cast<long long>(FakeSorvik::kBar));
  // Mapping another card first lets the old window go.
  kavmod_fpga_sorvik_mmap(8);
  // Two maps and one unmap: remapping to slot 8 released the slot-7 window before mapping the new
  // one.
  EXPECT_EQ(fpga_->window().maps(), 2);
  EXPECT_EQ(fpga_->window().unmaps(), 1);
  kavmod_fpga_sorvik_unmap();
  kavmod_fpga_sorvik_unmap();  // nothing mapped: nothing happens
  // The second unmap, with nothing mapped, leaves the count at 2.
  EXPECT_EQ(fpga_->window().unmaps(), 2);
  EXPECT_EQ(kavmod_get_lc_sorvik_base_addr(), nullptr);

  // No device at the slot: the base stays as it was.
  int marker = 0;
  // A marker base lets the test see that a failed map leaves the base pointer as it was rather
  // than clearing it.
  kavmod_set_lc_sorvik_base_addr(&marker);
  fpga_->device_present = false;
  kavmod_fpga_sorvik_mmap(7);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Sorvik mmap no device at slot=7 index=0xaa"));
  EXPECT_EQ(kavmod_get_lc_sorvik_base_addr(), &marker);
  // Clears the base so no later call uses a pointer to this local.
  kavmod_set_lc_sorvik_base_addr(nullptr);
  // The window size is fixed at one MiB.
  EXPECT_EQ(kavmod_get_sorvik_mmap_size(), 0x100000u);
}

TEST_F(SorvikFpga, RegistersWithNothingMappedReadZero) {
  EXPECT_EQ(kavmod_lc_sorvik_reg_rd(kBoardReg), 0u);
  kavmod_lc_sorvik_reg_wr(kBoardReg, 1);  // goes nowhere
  fpga_->map();
  fpga_->set_reg(kBoardReg, 0x2A000100);
  // A board register of 0x2A000100 gives ready 1 and version 0x2A, its top byte.
  EXPECT_EQ(kavmod_sorvik_system_ready(), 1u);
  EXPECT_EQ(kavmod_sorvik_get_version(), 0x2Au);
  // A write lands in the fake at the same register offset.
  kavmod_lc_sorvik_reg_wr(0x5030, 0x1234);
  EXPECT_EQ(fpga_->reg(0x5030), 0x1234u);
  EXPECT_EQ(kavmod_sorvik_get_poe_pcie_offset(), 0x6008u);
}

TEST_F(SorvikFpga, OperationStatusFromStatusTwo) {
  fpga_->map();
  // Each status-2 value is paired with the rc the code traces. Only rc 0 counts as success, so
  // 0x030 and 0x001 make the read return 1 and every other row returns 0.
  struct Row {
    uint32_t status2;
    int rc;
  } rows[] = {{0x121, 5}, {0x030, 0}, {0x011, 1}, {0x0C1, 4}, {0x041, 3}, {0x021, 2}, {0x001, 0}};
  for (const Row& r : rows) {
    fpga_->spi_status2 = r.status2;
    vtlog_clear();
    uint8_t buf[4];
    // The streamed hex status names the failing row.
    EXPECT_EQ(kavmod_sorvik_spi_read(0, buf, 4), r.rc == 0 ? 1u : 0u) << std::hex << r.status2;
    EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "SPI oper status rc is " + std::to_string(r.rc)));
  }
}

// The data buffer is reached by words, yet every byte of the length moves:
// whole words and tails of one to three bytes, nothing past the length.
TEST_F(SorvikFpga, ReadAndWriteMoveEveryByte) {
  fpga_->map();
  // Flash from 0x100 holds 0xA0..0xAF, so each read byte can be matched to its offset.
  for (uint32_t i = 0; i < 16; ++i) fpga_->flash[0x100 + i] = static_cast<uint8_t>(0xA0 + i);
  const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Lengths 4 to 11 give one to three words with tails of zero to three bytes.
  for (uint32_t len : {4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u}) {
    SCOPED_TRACE(len);
    uint8_t buf[12];
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(kavmod_sorvik_spi_read(0x100, buf, len), 1u);
    // Bytes past len must keep the 0xEE fill; for len 5, buf[4] is 0xA4 and buf[5] stays 0xEE.
    for (uint32_t i = 0; i < sizeof buf; ++i) EXPECT_EQ(buf[i], i < len ? 0xA0 + i : 0xEE) << i;
    EXPECT_EQ(fpga_->spi.back().command, kFlashRead);
    EXPECT_EQ(fpga_->spi.back().len, len);

    // A stale pattern in the data buffer must not leak into the write; the check below compares
    // exactly len bytes.
    for (uint32_t w = 0; w < 3; ++w) fpga_->set_reg(kSpiDataBuf + 4 * w, 0x5A5A5A5A);  // stale buffer
    EXPECT_EQ(kavmod_sorvik_spi_write(0x200, data, len), 1u);
    EXPECT_EQ(fpga_->spi.back().command, kFlashWrite);
    EXPECT_EQ(fpga_->spi.back().data, std::vector<uint8_t>(data, data + len));
  }
  const size_t ops = fpga_->spi.size();
  // 1025 bytes is refused before any SPI operation starts, so the count of operations stays the
  // same.
  EXPECT_EQ(kavmod_sorvik_spi_write(0x200, data, 1025), 0u);  // larger than the data buffer
  EXPECT_EQ(fpga_->spi.size(), ops);
  // 0x011 maps to rc 1 in the status table, so an otherwise normal write returns 0.
  fpga_->spi_status2 = 0x011;
  EXPECT_EQ(kavmod_sorvik_spi_write(0x200, data, 8), 0u);
}

TEST_F(SorvikFpga, ImageUpgradeErasesSectorsAndWritesPaddedBuffers) {
  fpga_->map();
  fpga_->set_reg(kBoardReg, kSocReady);
  struct Row {
    size_t size;
    size_t erases, writes;
  } rows[] = {{65537, 2, 65}, {65536, 1, 64}, {0, 0, 0}, {1000, 1, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.size);
    fpga_->spi.clear();
    fpga_->flash.clear();
    image(kImage, r.size);
    EXPECT_EQ(kavmod_sorvik_spi_image_upgrade(kImage, 0x20000), 1u);
    ASSERT_EQ(fpga_->count(kFlashErase), r.erases);
    ASSERT_EQ(fpga_->count(kFlashWrite), r.writes);
    // Erases come first, starting at the base and stepping 0x10000.
    for (size_t k = 0; k < r.erases; ++k) EXPECT_EQ(fpga_->spi[k].addr, 0x20000 + k * 0x10000);
    for (size_t w = 0; w < r.writes; ++w) {
      const FakeSorvik::SpiOp& op = fpga_->spi[r.erases + w];
      // The writes follow the erases, stepping 1024 from the base, each sent as a full 1024 bytes.
      EXPECT_EQ(op.addr, 0x20000 + w * 1024);
      EXPECT_EQ(op.len, 1024u);
    }
    if (r.writes) {
      const FakeSorvik::SpiOp& last = fpga_->spi.back();
      // The image bytes in the last write; for 65537 that is 65537 - 64*1024 = 1, so only data[0]
      // holds image data and the other 1023 bytes must be zero.
      size_t data = r.size - (r.writes - 1) * 1024;
      EXPECT_EQ(last.data[data - 1], static_cast<uint8_t>((r.size - 1) * 7 + 1));
      for (size_t i = data; i < 1024; ++i) ASSERT_EQ(last.data[i], 0) << i;  // zero padding
    }
  }
}

TEST_F(SorvikFpga, ImageUpgradeRefusals) {
  fpga_->map();
  image(kImage, 5000);
  EXPECT_EQ(kavmod_sorvik_spi_image_upgrade(kImage, 0), 0u);  // system not ready: nothing touched
  EXPECT_TRUE(fpga_->spi.empty());
  EXPECT_EQ(kavmod_sorvik_spi_image_upgrade("/tmp/images/none", 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Cannot open  image at /tmp/images/none"));
  // A failed erase does not stop the writes, but the answer tells the flash is not good.
  fpga_->set_reg(kBoardReg, kSocReady);
  // Only erases report 0x011 (rc 1); the 5000-byte image still gets its ceil(5000/1024) = 5
  // writes.
  fpga_->status2_for[kFlashErase] = 0x011;
  EXPECT_EQ(kavmod_sorvik_spi_image_upgrade(kImage, 0), 0u);
  EXPECT_EQ(fpga_->count(kFlashWrite), 5u);
  // No handle to the image file is left open after these calls.
  EXPECT_EQ(zos_test::open_count(kImage), 0);
}

// A 2048-byte fabric image with a 12-byte header must go through one 0x7A operation, with the
// header written last at address 0.
TEST_F(SorvikFpga, FabricUpgradeAuthenticatesBeforeTheHeader) {
  fpga_->map();
  fpga_->set_reg(kBoardReg, kSocReady);
  image(kFabricImg, 2048);
  image(kFabricHdr, 12);
  EXPECT_EQ(kavmod_sorvik_fabric_spi_image_upgrade(), 1u);
  ASSERT_EQ(fpga_->count(0x7A), 1u);
  EXPECT_EQ(fpga_->spi.back().addr, 0u);  // the header goes last, at 0
  fpga_->spi.clear();
  // 0x021 maps to rc 2, so the 0x7A step fails; the 0x7A is the last operation and no operation
  // has address 0, so the header is never written.
  fpga_->status2_for[0x7A] = 0x021;
  EXPECT_EQ(kavmod_sorvik_fabric_spi_image_upgrade(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Authentication error for Fabric image on SPI"));
  EXPECT_EQ(fpga_->spi.back().command, 0x7Au);  // nothing written after it
  for (const auto& op : fpga_->spi) EXPECT_NE(op.addr, 0u);
}

TEST_F(SorvikFpga, FabricVersionFromTheHeaderFile) {
  // With no header file the version reads 255.
  EXPECT_EQ(kavmod_sorvik_fabric_get_ver_from_file(), 255u);
  root_->write_file(kFabricHdr, std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x2B\x0C", 12));
  // The version is the header byte at offset 10, here 0x2B.
  EXPECT_EQ(kavmod_sorvik_fabric_get_ver_from_file(), 0x2Bu);
  root_->write_file(kFabricHdr, std::string(8, '\x7F'));
  // An 8-byte file is too short to reach offset 10 and gives 0.
  EXPECT_EQ(kavmod_sorvik_fabric_get_ver_from_file(), 0u);
}

TEST_F(SorvikFpga, SpiWaitGivesUpAfterTwoThousandPolls) {
  fpga_->map();
  fpga_->spi_never_done = true;
  uint8_t buf[4];
  uint64_t start = clock_->now();
  EXPECT_EQ(kavmod_sorvik_spi_read(0, buf, 4), 1u);  // status 2 says nothing went wrong
  // 2000 polls that each advance the clock by 50000 units; the read still returns 1 because status
  // 2 reports no error.
  EXPECT_EQ(clock_->now() - start, 2000u * 50000u);
}

}  // namespace

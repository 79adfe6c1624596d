// MCU run control, firmware download, version and the MCU's lane status flags.
#include "etp_fixture.h"

using etpsim::Access;
using etpsim::Answer;
using etpsim::W;

namespace {

// Adds nothing to QuadTest, so the handle h and the simulator sim used below come from that
// fixture.
struct SysTest : QuadTest {};

TEST_F(SysTest, DownloadWritesTheImageWordByWordFromOffsetZero) {
  // A ragged tail is written as a whole word, padded with zeros rather than with
  // whatever follows the image in memory.
  const u8 image[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  // Five bytes make two word writes: bytes 0-3 go to offset 0 and the fifth byte starts the word
  // at offset 4, so the length is rounded up to whole words.
  EXPECT_EQ(etp_sys_download_binary_fw(h, image, 5), 0u);
  const u8 tail[4] = {0x55, 0, 0, 0};
  u32 w0, w1;
  memcpy(&w0, image, 4);
  memcpy(&w1, tail, 4);
  EXPECT_EQ(sim.writes(), (std::vector<Access>{W(0, w0), W(4, w1)}));
}

TEST_F(SysTest, DownloadReadsNoByteBeyondTheImage) {
  // An image held in a buffer of exactly its size (sanitizers catch any overread).
  std::vector<u8> image(6, 0xAB);
  EXPECT_EQ(etp_sys_download_binary_fw(h, image.data(), 6), 0u);
  // The last word holds bytes 4 and 5 in its low half (0xABAB) and zeros above, so the first image
  // byte of a word lands in its lowest bits.
  EXPECT_EQ(sim.peek(4), 0x0000ABABu);
}

TEST_F(SysTest, DownloadOfNothingOrWithoutImage) {
  const u8 image[4] = {};
  // A zero length succeeds, a null image or null handle returns 1, and the empty log shows that
  // none of the three calls touched a register.
  EXPECT_EQ(etp_sys_download_binary_fw(h, image, 0), 0u);
  EXPECT_EQ(etp_sys_download_binary_fw(h, nullptr, 4), 1u);
  EXPECT_EQ(etp_sys_download_binary_fw(nullptr, image, 4), 1u);
  EXPECT_TRUE(sim.log.empty());
}

// The handle is checked before anything else, the entry line included; a
// missing image is refused after the entry line names the size.
TEST_F(SysTest, DownloadEntryLineFollowsTheHandleCheck) {
  struct Row {
    bool with_handle;
    bool with_image;
    u32 result;
    bool prints_size;
  };
  // A zero-initialised handle is refused with nothing printed, a null image is refused only after
  // the size line, and a full call prints the size and succeeds.
  const Row rows[] = {{false, true, 1, false}, {true, false, 1, true}, {true, true, 0, true}};
  const u8 image[4] = {1, 2, 3, 4};
  etp_module_handle bare{};
  for (const Row& row : rows) {
    etpsim::reset_hooks();
    etp_dbg_level = 3;
    EXPECT_EQ(etp_sys_download_binary_fw(row.with_handle ? h : &bare, row.with_image ? image : nullptr, 4),
              row.result);
    EXPECT_EQ(etpsim::printed_contains("size 4\n"), row.prints_size) << etpsim::printed();
    if (!row.prints_size) {
      EXPECT_TRUE(etpsim::printed().empty()) << etpsim::printed();
    }
  }
}

TEST_F(SysTest, DownloadOfAFullImageLandsInProgramMemory) {
  // 0xA000 bytes, that is 40960, make exactly 10240 word writes, and the last word lands at 0xA000
  // - 4 = 0x9FFC.
  std::vector<u8> image(0xA000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<u8>(i * 7);
  ASSERT_EQ(etp_sys_download_binary_fw(h, image.data(), static_cast<u32>(image.size())), 0u);
  EXPECT_EQ(sim.writes().size(), image.size() / 4);
  u32 last;
  memcpy(&last, &image[image.size() - 4], 4);
  EXPECT_EQ(sim.peek(0x9FFC), last);
}

TEST_F(SysTest, McuStartsBitByBitAndStopsInReverse) {
  // Bit 31 is preset to show the other bits of 0x14F00 are kept; enabling sets bit 0, then bit 1,
  // then bit 10, one write each, and disabling clears them in reverse.
  sim.poke(0x14F00, 0x80000000);
  EXPECT_EQ(etp_sys_enable_serdes_mcu(h, 1), 0u);
  EXPECT_EQ(sim.writes_to(0x14F00), (std::vector<u32>{0x80000001, 0x80000003, 0x80000403}));
  sim.clear_log();
  EXPECT_EQ(etp_sys_enable_serdes_mcu(h, 1), 0u);  // already running: rewritten, still running
  EXPECT_EQ(sim.writes_to(0x14F00), (std::vector<u32>{0x80000403, 0x80000403, 0x80000403}));
  sim.clear_log();
  EXPECT_EQ(etp_sys_enable_serdes_mcu(h, 0), 0u);
  EXPECT_EQ(sim.writes_to(0x14F00), (std::vector<u32>{0x80000003, 0x80000001, 0x80000000}));
}

TEST_F(SysTest, VariantFlagMovesRunControlAndStatusRegisters) {
  // 0x00023302 sets LOS for lane 1 (bit 1), aneg for lanes 0-1 (bits 8-9), done for lanes 0-1
  // (bits 12-13) and failed for lane 1 (bit 17).
  etpsim::QuadSim v(ETP_ID_NIF, 0, 1);
  v.poke(0x14D20, 0x00023302);
  u32 flag = 9, done = 9, failed = 9;
  EXPECT_EQ(etp_sys_enable_serdes_mcu(v.handle(), 1), 0u);
  EXPECT_EQ(etp_sys_get_los_status(v.handle(), 1, &flag), 0u);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(etp_sys_get_aneg_complete_status(v.handle(), 0, &flag), 0u);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(etp_sys_get_trng_complete_status(v.handle(), 1, &done, &failed), 0u);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(failed, 1u);
  // Starting from zero, the three enable steps leave bits 0, 1 and 10 set, giving 0x403.
  EXPECT_EQ(v.peek(0x14D00), 0x403u);
  for (const Access& a : v.log) {
    EXPECT_NE(a.off, 0x14F00u);
    EXPECT_NE(a.off, 0x14F08u);
  }
}

TEST_F(SysTest, StatusReadersPickTheirLaneBit) {
  struct Row {
    u32 status_reg;
    u32 lane;
    u32 los, aneg, done, failed;
  };
  // Flags sit at bit lane (LOS), 8 + lane (aneg), 12 + lane (done) and 16 + lane (failed), so
  // 0x400 with lane 2 is aneg; 0x000EEE0E clears lane 0's bit in each group.
  const Row rows[] = {
      {0x00000001, 0, 1, 0, 0, 0}, {0x00000008, 3, 1, 0, 0, 0}, {0x00000400, 2, 0, 1, 0, 0},
      {0x00002000, 1, 0, 0, 1, 0}, {0x00080000, 3, 0, 0, 0, 1}, {0x000FFF0F, 1, 1, 1, 1, 1},
      {0x000FFF0F, 0, 1, 1, 1, 1}, {0x000EEE0E, 0, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    sim.poke(0x14F08, row.status_reg);
    u32 los = 9, aneg = 9, done = 9, failed = 9;
    EXPECT_EQ(etp_sys_get_los_status(h, row.lane, &los), 0u);
    EXPECT_EQ(etp_sys_get_aneg_complete_status(h, row.lane, &aneg), 0u);
    EXPECT_EQ(etp_sys_get_trng_complete_status(h, row.lane, &done, &failed), 0u);
    EXPECT_EQ((std::vector<u32>{los, aneg, done, failed}),
              (std::vector<u32>{row.los, row.aneg, row.done, row.failed}))
        << std::hex << row.status_reg << " lane " << row.lane;
  }
}

TEST_F(SysTest, TrainingStatusReadsTheRegisterTwice) {
  u32 done, failed;
  EXPECT_EQ(etp_sys_get_trng_complete_status(h, 0, &done, &failed), 0u);
  EXPECT_EQ(sim.reads_of(0x14F08), 2u);
}

TEST_F(SysTest, StatusReadersRefuseLanesOutsideTheQuad) {
  u32 flag = 5, done = 5, failed = 5;
  // Lanes 4 and 32 lie outside a quad's four lanes; like a null handle, they return 1 before any
  // register access and leave the output as it was.
  EXPECT_EQ(etp_sys_get_los_status(h, 4, &flag), 1u);
  EXPECT_EQ(etp_sys_get_aneg_complete_status(h, 32, &flag), 1u);
  EXPECT_EQ(etp_sys_get_trng_complete_status(h, 4, &done, &failed), 1u);
  EXPECT_EQ(etp_sys_get_los_status(nullptr, 0, &flag), 1u);
  EXPECT_EQ(flag, 5u);
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(SysTest, McuStatusFollowsTheReadyBit) {
  EXPECT_EQ(etp_sys_get_serdes_mcu_status(h), 0u);
  // The fixture's simulator starts ready; clearing the word at 0x1403C takes that away and the
  // status becomes 134.
  sim.poke(0x1403C, 0);
  EXPECT_EQ(etp_sys_get_serdes_mcu_status(h), 134u);
  EXPECT_EQ(etp_sys_get_serdes_mcu_status(nullptr), 1u);
}

TEST_F(SysTest, FirmwareVersionComesFromModuleFiveCommandNine) {
  sim.fw_version[0] = 3;
  sim.fw_version[1] = 7;
  // The firmware model sends parts 0 and 1 as one byte each and part 2 as two bytes, low first, so
  // 0x1234 comes back intact.
  sim.fw_version[2] = 0x1234;
  u32 version[3] = {};
  EXPECT_EQ(etp_sys_get_firmware_version(h, version), 0u);
  EXPECT_EQ(last_request(), (Bytes{5, 9, 0, 0}));
  EXPECT_EQ((std::vector<u32>(version, version + 3)), (std::vector<u32>{3, 7, 0x1234}));
}

TEST_F(SysTest, FirmwareVersionIsStoredWhateverTheStatusByte) {
  Answer a;
  a.status = 1;
  // The third version part is built from data bytes 2 and 3, low first, giving 0x0607 even though
  // status 1 is returned.
  a.data = {9, 8, 7, 6};
  sim.script_next(a);
  u32 version[3] = {};
  EXPECT_EQ(etp_sys_get_firmware_version(h, version), 1u);
  EXPECT_EQ(version[2], 0x0607u);
}

TEST_F(SysTest, CdrLossOfLockIsTheStatusByteItself) {
  struct Row {
    Answer answer;
    u32 result;
    u32 flag;
  };
  // Any nonzero status byte (1 or 4 here) becomes flag 1 with result 0; no answer at all returns
  // the receive timeout and leaves the flag at 7.
  const Row rows[] = {{Answer{}, 0, 0},
                      {Answer::with_status(1), 0, 1},
                      {Answer::with_status(4), 0, 1},
                      {Answer::none(), ETP_STS_MB_RECV_TIMEOUT, 7}};
  for (const Row& row : rows) {
    // A fresh simulator per row makes requests.at(0) this row's request: module 3, command 24,
    // lane 2.
    etpsim::QuadSim q;
    q.script_next(row.answer);
    u32 flag = 7;
    EXPECT_EQ(etp_sys_get_cdr_lol_status(q.handle(), 2, &flag), row.result);
    EXPECT_EQ(flag, row.flag);
    EXPECT_EQ(q.requests.at(0), (Bytes{3, 24, 2, 0}));
  }
}

}  // namespace

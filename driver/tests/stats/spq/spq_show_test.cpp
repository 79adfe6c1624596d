// The punt register show: its text against a known ASIC state, its sinks,
// and a failed read ending it.
#include <stdio.h>

#include <string>

#include "spq_fixture.h"

namespace {

using namespace spq_test;

class SpqShow : public SpqTest {
 protected:
  // The known state that expected() is built from. Pokes go straight to the simulator, while field
  // writes go through the driver.
  void SetUp() override {
    SpqTest::SetUp();
    poke(reg::SpqCpuA2PFrameArrivalCount, 0, 0, 7);
    poke(reg::SpqCpuA2PFrameDepartureCount, 0, 0, 6);
    poke(reg::SpqCpuP2AFrameArrivalCount, 0, 0, 100);
    poke(reg::SpqCpuP2AFrameDepartureCount, 0, 0, 99);
    // Pending bits 0b1011 under mask 0b0011; the show must print 0x00000003, the two bits set in
    // both.
    poke(reg::SpqCpuA2PDescQueueInt, 0, 0, 0b1011);
    poke(reg::SpqCpuA2PDescQueueIntMask, 0, 0, 0b0011);
    ASSERT_EQ(tev::field_write(0, fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent, {}, 1), ERR_ASIC_SW_OK);
    // Setting spqa2pc0status shows as txC0=1 in the status line, with the other three flags at 0.
    ASSERT_EQ(tev::field_write(0, fld::TrePxc0SpqCpuIntAStatusReg_spqa2pc0status, {}, 1), ERR_ASIC_SW_OK);
    ASSERT_EQ(tev::field_write(0, fld::BspClkIntControlReg_enableInt, {}, 1), ERR_ASIC_SW_OK);
    // Punt rings: all handed to the hardware, 11 descriptors waiting, wrapped with 48 waiting.
    ring(0, 0, 0x41001000, 0x1000, 0x13F0);
    // The expected counts fit in-use = ((rd − wr − 16) mod 0x400) / 16. Queue 1 gives (0x1500 −
    // 0x1440 − 0x10) / 16 = 11 (0xb), queue 2 gives 0x300 / 16 = 48 (0x30), and queue 0 gives 0.
    ring(0, 1, 0x41001400, 0x1500, 0x1440);
    ring(0, 2, 0x41001800, 0x1810, 0x1900);
    // Inject ring 3 with four descriptors queued; the other inject queues have no ring.
    ring(1, 3, 0x41201C00, 0x1C00, 0x1C40);
    // Clears the shim's counts left by SetUp's field writes, so a test counts only the show's own
    // accesses.
    kelfault::reset();
  }
  // dir 0 is the punt (A2P) side and dir 1 the inject (P2A) side of the first family, as SetUp
  // uses them; every ring gets 64 entries.
  static void ring(u32 dir, u32 q, u32 start, u32 rd, u32 wr) {
    const family_regs& r = kFamilies[0].dir[dir];
    poke(r.ext_start, q, 0, start);
    poke(r.ext_num, q, 0, 64);
    poke(r.ext_rd, q, 0, rd);
    poke(r.ext_wr, q, 0, wr);
  }
  // The row of a queue whose registers all read zero, with its number right-aligned in three
  // columns.
  static std::string zero_row(u32 q) {
    char row[80];
    snprintf(row, sizeof row, "%3u  0       0       0          0          0\n", q);
    return row;
  }
  // Numbers print in hex, so max_descs 40 is the 64 entries. The A2P table lists all 32 queues,
  // zero rows included, while the P2A table lists only queue 3, the one inject ring set up.
  static std::string expected() {
    std::string text =
        "\nPunject Registers:\n"
        "========================\n"
        "    SpqCpuA2PFrameArrivalCount:            7\n"
        "    SpqCpuA2PFrameDepartureCount:          6\n"
        "    SpqCpuP2AFrameArrivalCount:            100\n"
        "    SpqCpuP2AFrameDepartureCount:          99\n"
        "    SpqCpuA2PDescQueueInt:                 0x00000003\n"
        "    TrePxc0SpqCpuIntAStatusReg:            txC0=1:txC1=0:rxC0=0:rxC1=0\n"
        "    TrePxc0SpqCpuIntAVecGrpDisReg/intsent: 1\n"
        "    BspClkIntControlReg/enableInt:         1\n"
        "\nA2P Queue Pointers: \n"
        "lqn  start_addr  rd_ptr  wr_ptr  max_descs  descs_inuse\n"
        "------------------------------------------------------\n"
        "  0  41001000    1000    13f0         40          0\n"
        "  1  41001400    1500    1440         40          b\n"
        "  2  41001800    1810    1900         40         30\n";
    for (u32 q = 3; q < 32; ++q) text += zero_row(q);
    text +=
        "\nP2A Queue Pointers: \n"
        "lqn  start_addr  rd_ptr  wr_ptr  max_descs  descs_inuse\n"
        "------------------------------------------------------\n"
        "  3  41201c00    1c00    1c40         40          5\n";
    return text;
  }
};

TEST_F(SpqShow, TextOfTheQueuesIntoABuffer) {
  tev_printf_str buf{};
  ASSERT_EQ(tev_printf_str_init(&buf, nullptr, 64, 1), 1u);
  EXPECT_EQ(tev_spq_show_punt_registers(TEV_PRINT_BUFFER, &buf), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::string(buf.data, buf.used), expected());
  tev_printf_str_uninit(&buf);
}

TEST_F(SpqShow, TextOfTheQueuesIntoAStream) {
  // The stream sink writes to a temporary file, which is rewound and read back byte by byte.
  FILE* stream = tmpfile();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(tev_spq_show_punt_registers(TEV_PRINT_STREAM, stream), ERR_ASIC_SW_OK);
  rewind(stream);
  std::string text;
  for (int c; (c = fgetc(stream)) != EOF;) text += static_cast<char>(c);
  fclose(stream);
  EXPECT_EQ(text, expected());
}

TEST_F(SpqShow, NoRoomNoRead) {
  // Storage already holds text that must survive every row.
  char storage[16] = "full";
  const struct {
    const char* what;
    u32 mode;
    tev_printf_str buf;
    bool null_sink;
  } rows[] = {{"full buffer", TEV_PRINT_BUFFER, {storage, 16, 16, 0}, false},
              {"buffer without storage", TEV_PRINT_BUFFER, {nullptr, 0, 16, 0}, false},
              {"no sink", TEV_PRINT_BUFFER, {}, true},
              {"no stream", TEV_PRINT_STREAM, {}, true}};
  // Each row must return OK without a single access-layer call and leave the used count as it was.
  // A sink with no room, or none at all, means nothing is read.
  for (const auto& r : rows) {
    tev_printf_str buf = r.buf;
    kelfault::reset();
    EXPECT_EQ(tev_spq_show_punt_registers(r.mode, r.null_sink ? nullptr : &buf), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(kelfault::calls(nullptr), 0u) << r.what << ": nothing read";
    EXPECT_EQ(buf.used, r.buf.used) << r.what;
  }
  EXPECT_STREQ(storage, "full");
}

TEST_F(SpqShow, AFailedReadEndsTheShowWithItsStatus) {
  const struct {
    const char* op;
    u16 reg_id;
    std::string last_line;
  } rows[] = {
      {"asic_reg_read", reg::SpqCpuA2PFrameDepartureCount, "========================\n"},
      {"asic_reg_field_read", reg::BspClkIntControlReg, "    SpqCpuP2AFrameDepartureCount:          99\n"},
      {"asic_reg_read", reg::SpqCpuA2PExtDescWrPtr, "    BspClkIntControlReg/enableInt:         1\n"},
      {"asic_reg_read", reg::SpqCpuP2AExtDescRdPtr, zero_row(31)},
  };
  const std::string all = expected();
  // Each row fails the first access of one register, and the text must be expected() cut just
  // after last_line. Whole groups are read before printing: a failed departure-count read leaves
  // out even the arrival line, and a failed P2A read pointer drops the P2A heading after the full
  // A2P table.
  for (const auto& r : rows) {
    kelfault::reset();
    kelfault::fail_nth(r.op, r.reg_id, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    tev_printf_str buf{};
    ASSERT_EQ(tev_printf_str_init(&buf, nullptr, 64, 1), 1u);
    EXPECT_EQ(tev_spq_show_punt_registers(TEV_PRINT_BUFFER, &buf), ERR_ASIC_HW_DEVICE_ACCESS) << r.last_line;
    const std::string text(buf.data, buf.used);
    // Each last_line occurs once in the expected text, so find locates its only copy.
    const size_t end = all.find(r.last_line) + r.last_line.size();
    EXPECT_EQ(text, all.substr(0, end));
    tev_printf_str_uninit(&buf);
  }
}

}  // namespace

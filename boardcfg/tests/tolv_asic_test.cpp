// ASIC identity from the type code, and the device id read through the
// "/dev/dmammap" node (a fake ioctl device in front of a file under the fake
// root, which the code then maps).
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace tolv_asic_test {

constexpr u16 kBoard = 0x25;

// Each test builds one board record whose ASIC block and clock live in the fixture members below,
// so the pointers the record hands to the library stay valid for the whole test.
class AsicIdentity : public BoardTest {
 protected:
  // The current board with an ASIC block of that type code.
  void board_with_type(u8 type) {
    // The frequency accessor reads core_freq from this clock block; the tests below get 255 back
    // when the block or its clock is absent.
    clock_.core_freq = 375;
    // The block points at clock_ and carries the type code as its third member; the other members
    // stay zero.
    asic_ = {0, &clock_, type, {}};
    add_board(kBoard).asic_config = &asic_;
    // Once the tables are installed, setting the current board lets the ASIC accessors, which take
    // no board argument, find this record.
    install();
    tolv_config_set_my_board_id(kBoard);
  }
  bsp_asic_clock_config clock_{};
  bsp_asic_config asic_{};
};

// Expected answers for one type code. A device_id of 0 means the version lookup returns 0 and
// leaves its output untouched.
struct TypeRow {
  u8 type;
  u32 device_id;  // 0: none
  u32 cores, drain, epf, ba_adjust, window;
};

// Codes 0, 1, 14 and 255 have no device id. Only code 12 answers a zero base-address adjust and a
// 0x80000000 window. Codes 12 and 13 need the EPF fixup, codes 6, 7, 8 and 11 apply the drain, and
// codes 6, 8, 9, 10 and 13 have two cores.
const TypeRow kTypes[] = {
    {0, 0, 1, 0, 0, 0x20000000, 0x20000000},     {1, 0, 1, 0, 0, 0x20000000, 0x20000000},
    {2, 849, 1, 0, 0, 0x20000000, 0x20000000},   {3, 912, 1, 0, 0, 0x20000000, 0x20000000},
    {4, 962, 1, 0, 0, 0x20000000, 0x20000000},   {5, 974, 1, 0, 0, 0x20000000, 0x20000000},
    {6, 993, 2, 1, 0, 0x20000000, 0x20000000},   {7, 992, 1, 1, 0, 0x20000000, 0x20000000},
    {8, 1096, 2, 1, 0, 0x20000000, 0x20000000},  {9, 995, 2, 0, 0, 0x20000000, 0x20000000},
    {10, 1009, 2, 0, 0, 0x20000000, 0x20000000}, {11, 1069, 1, 1, 0, 0x20000000, 0x20000000},
    {12, 1075, 1, 0, 1, 0, 0x80000000},          {13, 1144, 2, 0, 1, 0x20000000, 0x20000000},
    {14, 0, 1, 0, 0, 0x20000000, 0x20000000},    {255, 0, 1, 0, 0, 0x20000000, 0x20000000},
};

TEST_F(AsicIdentity, EveryTypeCode) {
  for (const TypeRow& r : kTypes) {
    // Library state is cleared per row, and asic_ is a single object, so every record the loop
    // adds points at the block holding the current row's type.
    reset_board_state();
    board_with_type(r.type);
    EXPECT_EQ(tolv_get_asic_type(), r.type);
    // 0xDEAD shows whether the version call wrote its output.
    u32 device_id = 0xDEAD;
    EXPECT_EQ(tolv_get_asic_version(0, &device_id), r.device_id ? 1u : 0u) << int(r.type);
    EXPECT_EQ(device_id, r.device_id ? r.device_id : 0xDEAD) << int(r.type);
    EXPECT_EQ(tolv_get_num_of_cores_per_asic(), r.cores) << int(r.type);
    EXPECT_EQ(tolv_get_fed_drain_applied(), r.drain) << int(r.type);
    EXPECT_EQ(tolv_get_epf_fixup_required(), r.epf) << int(r.type);
    EXPECT_EQ(tolv_config_get_asic_ba_adjust(), r.ba_adjust) << int(r.type);
    EXPECT_EQ(tolv_config_get_asic_mmap_region_size(), r.window) << int(r.type);
    EXPECT_EQ(tolv_config_get_frequency(), 375u);
    EXPECT_EQ(tolv_init_asic_config(), &asic_);
    // The substring "sic" matches both "asic" and "Asic" traces, so even the unknown codes 14 and
    // 255 must trace nothing.
    EXPECT_EQ(vtlog_count(VTLOG_ANY, "sic"), 0u) << vtlog_dump();
  }
}

// No board id is set, so each of the seven ASIC accessors above traces the same error once and
// returns its default (type 0, one core, 0x20000000 windows).
TEST_F(AsicIdentity, WithoutARecordEveryAnswerIsTracedAsAnError) {
  install();
  u32 device_id = 0xDEAD;
  EXPECT_EQ(tolv_get_asic_type(), 0u);
  EXPECT_EQ(tolv_get_asic_version(0, &device_id), 0u);
  EXPECT_EQ(tolv_get_num_of_cores_per_asic(), 1u);
  EXPECT_EQ(tolv_get_fed_drain_applied(), 0u);
  EXPECT_EQ(tolv_get_epf_fixup_required(), 0u);
  EXPECT_EQ(tolv_config_get_asic_ba_adjust(), 0x20000000u);
  EXPECT_EQ(tolv_config_get_asic_mmap_region_size(), 0x20000000u);
  EXPECT_EQ(device_id, 0xDEADu);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error in getting asic type in board specific package config"), 7u);
  EXPECT_EQ(tolv_config_get_frequency(), 255u);
  EXPECT_EQ(tolv_init_asic_config(), nullptr);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error in getting board specific config"), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Asic_config"), 0u);
}

// The record exists but has no ASIC block. The six calls yield five notices and no error.
TEST_F(AsicIdentity, WithoutAnAsicBlockEveryAnswerIsANotice) {
  add_board(kBoard);
  install();
  tolv_config_set_my_board_id(kBoard);
  u32 device_id = 0xDEAD;
  EXPECT_EQ(tolv_get_asic_type(), 0u);
  EXPECT_EQ(tolv_get_asic_version(0, &device_id), 0u);
  EXPECT_EQ(tolv_get_num_of_cores_per_asic(), 1u);
  EXPECT_EQ(tolv_config_get_asic_mmap_region_size(), 0x20000000u);
  EXPECT_EQ(tolv_init_asic_config(), nullptr);
  EXPECT_EQ(tolv_config_get_frequency(), 255u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Asic_config not present for older board_id's"), 5u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, ""), 0u) << vtlog_dump();
}

// With a null output the call returns 0 before any lookup, so not even a notice is traced.
TEST_F(AsicIdentity, VersionWithoutAnOutputLooksNothingUp) {
  install();
  EXPECT_EQ(tolv_get_asic_version(0, nullptr), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
}

TEST_F(AsicIdentity, AsicBlockWithoutClockAnswersNoFrequency) {
  board_with_type(6);
  // The block is read at call time, so clearing its clock after install already turns the
  // frequency into 255.
  asic_.clock = nullptr;
  EXPECT_EQ(tolv_config_get_frequency(), 255u);
}

// ---- Device id from the hardware ---------------------------------------------------------

class DeviceIdNode : public BoardTest {
 protected:
  static constexpr const char* kNode = "/dev/dmammap";
  static constexpr unsigned long kRequest = 0xC0085A01;
  static constexpr u32 kPhys = 0x1000;  // page-aligned physical offset
  static constexpr u32 kLength = 0x1000;

  // Removes the fake device in case no ioctl ran and the handler never removed itself.
  ~DeviceIdNode() override { zos_test::remove_device(kNode); }

  // The driver answers the register offset with `answer`; its register file
  // holds `word` there. Once the ioctl has answered, the node leads to the
  // register file, which the code maps.
  void driver(u32 answer, u32 word, int ioctl_errno = 0) {
    // The file is kPhys + kLength bytes long, so mapping at kPhys gives a kLength window. The word
    // is placed only if it fits whole, e.g. an answer of 0x40 puts it at byte 0x1040, while 0xFFD
    // or 0xFFFFFFFF place nothing.
    std::string file(kPhys + kLength, '\0');
    if (answer <= kLength - 4) std::memcpy(&file[kPhys + answer], &word, 4);
    root_.write_file(kNode, file);
    // The handler answers one ioctl only. It records what it got and removes itself, so later
    // opens of the node reach the register file.
    zos_test::add_device(kNode, [this, answer, ioctl_errno](unsigned long request, void* arg) {
      u32* rec = static_cast<u32*>(arg);
      requests_.push_back({static_cast<u32>(request), rec[0], rec[1]});
      zos_test::remove_device(kNode);
      if (ioctl_errno) {
        errno = ioctl_errno;
        return -1;
      }
      // The driver replies in the same word that carried the register offset.
      rec[0] = answer;
      return 0;
    });
  }

  // Both outputs start at 0xDEAD so the tests see whether the call zeroed or set them. 0x44 is the
  // register offset the ioctl must carry.
  int read_id(u32 board, u32 phys_lo = kPhys, u32 length = kLength) {
    type_ = device_ = 0xDEAD;
    return tolv_get_zemra_sup_device_id_offset(board, 0x44, kRequest, 0, phys_lo, 0, length, &type_,
                                               &device_);
  }

  struct Request {
    u32 code, reg_offset, zero;
  };
  std::vector<Request> requests_;
  u32 type_ = 0, device_ = 0;
};

// These board ids return fixed answers without any driver installed; they match the device ids of
// type codes 6 and 12 in the type table.
TEST_F(DeviceIdNode, VirtualBoardsAnswerWithoutHardware) {
  struct Row {
    u16 board;
    u32 type, device;
  } rows[] = {{20612, 6, 993}, {20613, 6, 993}, {20615, 6, 993}, {20614, 12, 1075}};
  for (const Row& r : rows) {
    EXPECT_EQ(read_id(r.board), 0) << r.board;
    EXPECT_EQ(type_, r.type);
    EXPECT_EQ(device_, r.device);
  }
  EXPECT_EQ(vtlog_count(VTLOG_ANY, "dmammap"), 0u);
}

TEST_F(DeviceIdNode, ReadsTheRegisterTheDriverPointsAt) {
  driver(0x40, 0xABC70433);
  EXPECT_EQ(read_id(kBoard), 0);
  // The word 0xABC70433 yields device id 0x0433 from its low half and type 0x7 from its upper
  // half. The open count of 0 shows every open was closed.
  EXPECT_EQ(device_, 0x0433u);
  EXPECT_EQ(type_, 0x7u);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].code, static_cast<u32>(kRequest));
  EXPECT_EQ(requests_[0].reg_offset, 0x44u);
  EXPECT_EQ(requests_[0].zero, 0u);
  EXPECT_EQ(zos_test::open_count(kNode), 0);
}

// Each offset is refused: 0xFFD ends at 0x1001, past the 0x1000 window; 0x1000 starts at its end;
// 0xFFFFFFFF would wrap; 0x42 is not word-aligned; a 2-byte window cannot hold a word even at
// offset 0. Outputs are zeroed and EINVAL returned.
TEST_F(DeviceIdNode, OffsetOutsideTheWindowIsRefused) {
  struct Row {
    u32 answer, length;
  } rows[] = {{kLength - 3, kLength}, {kLength, kLength}, {0xFFFFFFFF, kLength}, {0x42, kLength}, {0, 2}};
  for (const Row& r : rows) {
    // Cleared per row so that a trace left by an earlier row cannot satisfy this row's check.
    vtlog_clear();
    // Re-registers the device, which removed itself during the previous row.
    driver(r.answer, 0x1234);
    EXPECT_EQ(read_id(kBoard, kPhys, r.length), EINVAL) << r.answer;
    EXPECT_EQ(type_, 0u);
    EXPECT_EQ(device_, 0u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "is not a word inside the mapped window"));
  }
}

TEST_F(DeviceIdNode, FirstOpenFails) {
  // The injected failure makes the first open fail with EACCES, which the call returns as is.
  ZosFailure fail(kNode, EACCES, ZosOp::Open);
  EXPECT_EQ(read_id(kBoard), EACCES);
  EXPECT_EQ(type_, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "tolv:/dev/dmammap open failed. errno=13 (Permission denied)"));
}

TEST_F(DeviceIdNode, IoctlFailsAndTheNodeIsClosed) {
  driver(0x40, 0, EIO);
  // The ioctl's own return value, -1, is passed back rather than its errno, and the node is still
  // closed.
  EXPECT_EQ(read_id(kBoard), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "tolv:ioctl for zmra address failed.ret=0xffffffff errno=5 (Input/output error)"));
  EXPECT_EQ(zos_test::open_count(kNode), 0);
}

TEST_F(DeviceIdNode, SecondOpenFails) {
  driver(0x40, 0);
  // The first open reaches the fake device, but with the file gone the second open fails, so
  // ENOENT is returned.
  std::filesystem::remove(root_.path(kNode));
  EXPECT_EQ(read_id(kBoard), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "tolv:Device /dev/dmammap open failed. ret=0xffffffff errno=2"));
}

TEST_F(DeviceIdNode, MappingFails) {
  driver(0x40, 0);
  // An offset of kPhys + 4 is not page-aligned, so the mapping fails with EINVAL and the node is
  // closed.
  EXPECT_EQ(read_id(kBoard, kPhys + 4), EINVAL);  // not page-aligned
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "tolv:mmap asic failed.errno=22 (Invalid argument)\n"));
  EXPECT_EQ(zos_test::open_count(kNode), 0);
}

}  // namespace tolv_asic_test

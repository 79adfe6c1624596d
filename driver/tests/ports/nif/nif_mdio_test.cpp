// MDIO master: the request images of clause-22 and clause-45 transactions,
// the completion polls on virtual time, and failures.
#include "ports/ports_fixture.h"

namespace {

constexpr u32 kController = 5;
constexpr u16 kMdc = 0x123;
constexpr u32 kPhy = 0x11;
// Bit 31 is startTransaction; the controller clears it to report completion.
constexpr u32 kStart = 1u << 31;
constexpr u32 kReadData = 0xCAFE;

// Word 0 of a request image as the controller sees it.
constexpr u32 image0(u32 clause45, u32 opcode, u32 reg_field) {
  // Packs clause45 in bit 0, the opcode from bit 1, the MDC value from bit 4, the PHY from bit 21
  // and reg_field from bit 26, plus kStart. For example, image0(0, 1, 0x1A) is 0x80000000 |
  // 0x68000000 | 0x2200000 | 0x1230 | 2 = 0xEA201232.
  return clause45 | opcode << 1 | u32{kMdc} << 4 | kPhy << 21 | reg_field << 26 | kStart;
}

// Aggregate order: controller, clause45, device, reg, MDC, PHY.
nif_mdio_request request(u8 clause45, u16 device, u16 reg, u8 controller = kController) {
  return {controller, clause45, device, reg, kMdc, kPhy};
}

class NifMdio : public Ports {
 protected:
  struct written {
    u32 w0, w1;
    bool operator==(const written&) const = default;
  };
  // Word 0 and word 1 images in write order, paired up by images().
  std::vector<u32> w0_, w1_;

  // The controller at kController: records each image, keeps its read data
  // (read-only) and, when it finishes, clears startTransaction on the write.
  void controller(bool finishes) {
    // Seeds the read data kReadData that a read transaction must return.
    poke(reg::BspMdioControlStatus, kController, 1, kReadData);
    const u32 a = addr(reg::BspMdioControlStatus, 0, 0, kController);
    zemsim_test::on_write(a, [this, finishes](u32, u32 v, u32) {
      w0_.push_back(v);
      // Returns the value stored in the register. When finishing, the start bit is cleared so the
      // next poll sees completion; otherwise the bit stays set and every poll times out.
      return finishes ? v & ~kStart : v;
    });
    zemsim_test::on_write(a + 4, [this](u32, u32 v, u32 old) {
      w1_.push_back(v);
      // The upper half takes the written value and the lower half keeps its old contents, so
      // writes never disturb the read data.
      return (v & 0xFFFF0000u) | (old & 0xFFFFu);
    });
  }
  std::vector<written> images() const {
    std::vector<written> out;
    for (size_t i = 0; i < w0_.size() && i < w1_.size(); ++i) out.push_back({w0_[i], w1_[i]});
    // Unequal counts mean a word 0 was written without its word 1, or the reverse.
    EXPECT_EQ(w0_.size(), w1_.size());
    return out;
  }
  // Counts field reads of BspMdioControlStatus, which are the completion polls plus the data read
  // of a read transaction.
  static unsigned field_reads() { return kelfault::calls("asic_reg_field_read", reg::BspMdioControlStatus); }
};

// Clause 22 runs one phase, with opcode 1 to write or 2 to read and the register in the reg field.
// Clause 45 first runs an address phase (opcode 0, register in the upper half of word 1, device in
// the reg field), then the data phase. Write data travels in the upper 16 bits of word 1, so
// 0x1BEEF is sent as 0xBEEF while the caller's word is left at 0x1BEEF.
TEST_F(NifMdio, Transactions) {
  const struct {
    const char* name;
    nif_mdio_request req;
    u32 write;
    u32 data;
    std::vector<written> images;
    u32 data_after;
  } rows[] = {
      {"clause 22 write, low 16 bits sent",
       request(0, 7, 0x1A),
       1,
       0x1BEEF,
       {{image0(0, 1, 0x1A), 0xBEEFu << 16}},
       0x1BEEF},
      {"clause 22 read", request(0, 7, 0x1A), 0, 0xFFFFFFFF, {{image0(0, 2, 0x1A), 0}}, kReadData},
      {"clause 45 write",
       request(1, 7, 0x8001),
       1,
       0xBEEF,
       {{image0(1, 0, 7), 0x8001u << 16}, {image0(1, 1, 7), 0xBEEFu << 16}},
       0xBEEF},
      {"clause 45 read",
       request(1, 7, 0x8001),
       0,
       0xFFFFFFFF,
       {{image0(1, 0, 7), 0x8001u << 16}, {image0(1, 2, 7), 0}},
       kReadData},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    w0_.clear();
    w1_.clear();
    controller(true);
    watch();
    const u64 sleeps = ztime_test_sleep_count(), slept = ztime_test_slept_us();
    u32 data = r.data;
    EXPECT_EQ(tev_nif_mdio_access(0, 0xFFFF, &r.req, &data, r.write), ERR_ASIC_SW_OK);
    EXPECT_EQ(images(), r.images);
    EXPECT_EQ(data, r.data_after);
    // One poll per phase, each after one 50 us sleep; a read adds the data read.
    EXPECT_EQ(field_reads(), r.images.size() + (r.write ? 0 : 1));
    EXPECT_EQ(ztime_test_sleep_count() - sleeps, r.images.size());
    EXPECT_EQ(ztime_test_slept_us() - slept, 50 * r.images.size());
  }
}

// params[0] is the poll count and params[1] the sleep in microseconds before each poll. Null
// leaves the current values, so it must run first to see the load-time 40 polls of 50 us (2000
// us). {2, 7} gives 2 sleeps totalling 14 us, and a zero sleep is not taken at all.
TEST_F(NifMdio, ControllerThatNeverFinishes) {
  const u32 no_polls[] = {0, 50}, back_to_back[] = {3, 0}, tuned[] = {2, 7};
  const struct {
    const char* name;
    const u32* params;
    u32 polls, sleeps, slept;
  } rows[] = {
      {"load-time parameters, null changes nothing", nullptr, 40, 40, 2000},
      {"no poll: started, then 0x4000", no_polls, 0, 0, 0},
      {"no sleep between polls", back_to_back, 3, 0, 0},
      {"tuned", tuned, 2, 2, 14},
  };
  controller(false);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    tev_mdio_set_params(r.params);
    w0_.clear();
    watch();
    const u64 sleeps = ztime_test_sleep_count(), slept = ztime_test_slept_us();
    const nif_mdio_request req = request(1, 7, 0x8001);
    u32 data = 0x1234;
    EXPECT_EQ(tev_nif_mdio_access(0, 0, &req, &data, 0), ERR_ASIC_SW_RETRY_CNT_EXCEEDED);
    // The address phase never completes, so no data-phase image follows.
    EXPECT_EQ(w0_.size(), 1u) << "a timed-out address phase ends the transaction";
    EXPECT_EQ(field_reads(), r.polls);
    EXPECT_EQ(ztime_test_sleep_count() - sleeps, r.sleeps);
    EXPECT_EQ(ztime_test_slept_us() - slept, r.slept);
    EXPECT_EQ(data, 0x1234u);
  }
  EXPECT_TRUE(vtlog_records().empty()) << "nothing traced";
}

// The nth count picks the failing step. In clause 45, the second register write is the data-phase
// image, after one image and one poll. The third field read follows two polls and is the data
// read. Every failure returns the error and leaves the data word at 0x1234.
TEST_F(NifMdio, FailedAccessEndsTheTransaction) {
  const struct {
    const char* name;
    u8 clause45;
    const char* op;
    unsigned nth;
    size_t images;
    unsigned field_reads;
  } rows[] = {
      {"image write", 0, "asic_reg_write", 1, 0, 0},
      {"data-phase image write", 1, "asic_reg_write", 2, 1, 1},
      {"poll read", 0, "asic_reg_field_read", 1, 1, 1},
      {"data read", 1, "asic_reg_field_read", 3, 2, 3},
  };
  controller(true);
  u32 data_word = 0x1234;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    w0_.clear();
    watch();
    kelfault::fail_nth(r.op, reg::BspMdioControlStatus, r.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    const nif_mdio_request req = request(r.clause45, 7, 0x11);
    u32 data = 0x1234;
    EXPECT_EQ(tev_nif_mdio_access(0, 0, &req, &data, 0), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(w0_.size(), r.images);
    EXPECT_EQ(field_reads(), r.field_reads);
    EXPECT_EQ(data, 0x1234u) << "the data word kept";
  }
  // Null pointers are refused before any access.
  const nif_mdio_request req = request(0, 0, 1);
  watch();
  // Either null pointer is refused before any register access.
  EXPECT_EQ(tev_nif_mdio_access(0, 0, nullptr, &data_word, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nif_mdio_access(0, 0, &req, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // A controller past the twelve is refused by the access layer.
  const nif_mdio_request beyond = request(0, 0, 1, 12);
  watch();
  // Controller 12 fails before any write reaches the shim, and the data word keeps 0x1234.
  EXPECT_NE(tev_nif_mdio_access(0, 0, &beyond, &data_word, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(data_word, 0x1234u);
}

TEST_F(NifMdio, ScratchStubsTouchNothing) {
  watch();
  u32 v = 9;
  // The get stub returns OK without touching v, which stays 9.
  EXPECT_EQ(tev_get_cci_reg_scratch_value(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_set_cci_reg_scratch_value(0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 9u);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

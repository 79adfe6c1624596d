// Egress port FIFOs: context state, NIF depths, descriptor FIFOs, PBC copies, capability.
#include <string>

#include "queueing/egress_fixture.h"
#include "tev_variant.h"

namespace {

// Adds hooks that log, in order, the writes to word 11 of an EpfInfo entry and the reads of its
// word 7, so a test can check the sequence a set operation follows.
class EpfFifo : public Egress {
 protected:
  // The order in which the fill enable changes and the pointers are read.
  std::vector<std::string> events;
  void record_events(u32 context) {
    // Bit 0 of word 11 is the fill enable. The hook logs it and returns the value unchanged, so
    // the write still lands.
    zemsim_test::on_write(addr(reg::EpfInfo, 0, 0, context) + 4 * 11, [this](u32, u32 value, u32) {
      events.push_back("fill " + std::to_string(value & 1));
      return value;
    });
    // The read hook logs the read and passes the value through; it marks the read of the entry
    // made after the FIFO is closed.
    zemsim_test::on_read(addr(reg::EpfInfo, 0, 0, context) + 4 * 7, [this](u32, u32 value) {
      events.push_back("read pointers");
      return value;
    });
  }
  // Reads a context's whole state back through the get call, expecting success.
  static epf_info state(u32 context) {
    epf_info s{};
    EXPECT_EQ(tev_dp_get_epf_info(0, 0, 0, context, &s), ERR_ASIC_SW_OK);
    return s;
  }
};

// Setting a context's state closes the fill first, then reads and writes the entry, and opens the
// fill last, as the event log shows.
TEST_F(EpfFifo, SettingTheStateClosesTheFifoFirst) {
  put(fld::EpfInfo_fillEn, 1, 60);
  // packetCount is not in epf_info, so its 0x55 surviving shows that the set keeps fields the
  // record does not carry.
  put(fld::EpfInfo_packetCount, 0x55, 60);
  record_events(60);
  const epf_info info{.startPtr = 100,
                      .endPtr = 200,
                      .readPtr = 101,
                      .writePtr = 102,
                      .drainEn = 1,
                      .fillEn = 1,
                      .availCount = 99,
                      .dequeueThreshold = 9};
  EXPECT_EQ(tev_dp_set_epf_info(0, 0, 0, 60, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(events, (std::vector<std::string>{"fill 0", "read pointers", "fill 1"}));
  const epf_info got = state(60);
  EXPECT_EQ(got.startPtr, 100u);
  EXPECT_EQ(got.endPtr, 200u);
  EXPECT_EQ(got.readPtr, 101u);
  EXPECT_EQ(got.writePtr, 102u);
  EXPECT_EQ(got.drainEn, 1u);
  EXPECT_EQ(got.fillEn, 1u);
  EXPECT_EQ(got.availCount, 99u);
  EXPECT_EQ(got.dequeueThreshold, 9u);
  EXPECT_EQ(get(fld::EpfInfo_packetCount, 60), 0x55u);

  // Without useFill the FIFO stays closed whatever the record says.
  EXPECT_EQ(tev_dp_set_epf_info_ext(0, 0, 0, 60, &info, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, 60), 0u);
  EXPECT_EQ(get(fld::EpfInfo_drainEn, 60), 1u);
}

// A pointer refused for width leaves the FIFO closed: the event log stops after the read, with no
// reopening write.
TEST_F(EpfFifo, ARefusedPointerLeavesTheFifoClosedWithItsOldPointers) {
  const epf_info old{.startPtr = 10,
                     .endPtr = 20,
                     .readPtr = 10,
                     .writePtr = 10,
                     .drainEn = 1,
                     .fillEn = 1,
                     .availCount = 11,
                     .dequeueThreshold = 9};
  ASSERT_EQ(tev_dp_set_epf_info(0, 0, 0, 3, &old), ERR_ASIC_SW_OK);
  record_events(3);
  epf_info bad = old;
  // 8192 is past the start-pointer field's width, so the set is refused with the width status.
  bad.startPtr = 8192;
  bad.endPtr = 30;
  EXPECT_EQ(tev_dp_set_epf_info(0, 0, 0, 3, &bad), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(events, (std::vector<std::string>{"fill 0", "read pointers"}));
  const epf_info got = state(3);
  EXPECT_EQ(got.fillEn, 0u);
  EXPECT_EQ(got.startPtr, 10u);
  EXPECT_EQ(got.endPtr, 20u);

  // A failed fill write is returned before anything else; a failed read after it.
  watch();
  // The first field write, which closes the fill, fails; the call returns that status and makes no
  // read.
  kelfault::fail_nth("asic_reg_field_write", reg::EpfInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_set_epf_info(0, 0, 0, 3, &old), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::EpfInfo), 0u);
  // Here closing succeeds and the entry read fails, so no whole-entry write follows and fillEn is
  // left at 0.
  kelfault::fail_nth("asic_reg_read", reg::EpfInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_set_epf_info(0, 0, 0, 3, &old), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::EpfInfo), 0u);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, 3), 0u);
  // A context past the table is refused by the access layer.
  EXPECT_EQ(tev_dp_set_epf_info(0, 0, 0, 61, &old), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_dp_set_epf_info(0, 0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_get_epf_info(0, 0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EpfFifo, SingleFieldControls) {
  // After these three calls, word 11 of context 5 holds 3 and the empty flag reads back 1.
  EXPECT_EQ(tev_dp_epf_enable_disable_output_port_fifo(0, 0, 0, 5, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_epf_enable_disable_fifo_drain(0, 0, 0, 5, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_epf_set_fifo_empty(0, 0, 0, 5, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EpfInfo, 5, 11), 3u);
  u32 empty = 0;
  EXPECT_EQ(tev_dp_epf_get_fifo_empty(0, 0, 0, 5, &empty), ERR_ASIC_SW_OK);
  EXPECT_EQ(empty, 1u);
  EXPECT_EQ(tev_dp_epf_get_fifo_empty(0, 0, 0, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Drain enable is a single bit, so 2 is refused for width.
  EXPECT_EQ(tev_dp_epf_enable_disable_fifo_drain(0, 0, 0, 5, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  // The enqueue count is a 24-bit value, carried in full into a u64.
  put(fld::EpfPerPortEnqueueStat_portEnqStat, 0xFFFFFF, 60);
  u64 count = 0;
  EXPECT_EQ(tev_qim_get_epf_queue_stats(0, 0, 60, 0, &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0xFFFFFFu);
  EXPECT_EQ(tev_qim_get_epf_queue_stats(0, 0, 60, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// NIF FIFO depth follows speed: 0 and 1 give 4, 2 to 40 give 16, and 41 and above give 48. On
// variants with a fixed last depth, context 56 gets 12 at any speed.
TEST_F(EpfFifo, NifFifoDepths) {
  const struct {
    u32 context, speed, size;
  } rows[] = {{0, 0, 4},   {0, 1, 4},     {1, 2, 16},  {2, 40, 16},
              {3, 41, 48}, {55, 100, 48}, {56, 1, 12}, {56, 100, 12}};
  for (const auto& r : rows) {
    // The last context is sized by speed where its depth is not fixed (tev_vn_test).
    if (r.context == 56 && !tev_variant_fixed_last_nif_fifo_depth) continue;
    EXPECT_EQ(tev_dp_set_epf_nif_fifo_depth(0, 0, 0, r.context, r.speed), ERR_ASIC_SW_OK) << r.speed;
    EXPECT_EQ(get(fld::EpfNifPortFifoDepth_size, r.context), r.size) << r.context << " " << r.speed;
  }
  // There are 57 NIF contexts, numbered 0 to 56.
  EXPECT_EQ(tev_dp_set_epf_nif_fifo_depth(0, 0, 0, 57, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  put(fld::EpfNifPortFifoDepth_status, 0x7F, 9);
  u32 size = 8;
  // The last argument picks the direction. With 1, the size is written into the low byte and the
  // status 0x7F at bit 8 is kept; with 0, the size is read back.
  EXPECT_EQ(tev_epf_nif_fifo_depth_size(0, 0, 9, &size, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EpfNifPortFifoDepth, 9), 8u | 0x7Fu << 8);
  size = 0;
  EXPECT_EQ(tev_epf_nif_fifo_depth_size(0, 0, 9, &size, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(size, 8u);
  size = 256;
  // 256 does not fit the 8-bit size field.
  EXPECT_EQ(tev_epf_nif_fifo_depth_size(0, 0, 9, &size, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_epf_nif_fifo_depth_size(0, 0, 9, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

// Four descriptor FIFOs are laid end to end from 0. Each starts one past the previous end, its
// read and write pointers sit at its start, and availCount is end − start + 1, e.g. 1139 − 744 + 1
// = 396.
TEST_F(EpfFifo, DescriptorFifosLieEndToEnd) {
  EXPECT_EQ(tev_dp_set_rcp_epf_desc_info(0, 0, 0, 0), ERR_ASIC_SW_OK);
  const struct {
    u32 start, end, avail;
  } fifos[] = {{0, 743, 744}, {744, 1139, 396}, {1140, 1363, 224}, {1364, 1587, 224}};
  for (u32 i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(get(fld::EpfDescInfo_startPtr, i), fifos[i].start);
    EXPECT_EQ(get(fld::EpfDescInfo_endPtr, i), fifos[i].end);
    EXPECT_EQ(get(fld::EpfDescInfo_readPtr, i), fifos[i].start);
    EXPECT_EQ(get(fld::EpfDescInfo_writePtr, i), fifos[i].start);
    EXPECT_EQ(get(fld::EpfDescInfo_availCount, i), fifos[i].avail);
    EXPECT_EQ(get(fld::EpfDescInfo_fillEn, i), 1u);
    EXPECT_EQ(get(fld::EpfDescInfo_drainEn, i), 1u);
  }
  // A failed read ends the layout there.
  zemsim_test::reset();
  watch();
  // Each entry is read and then written. With the second read failing, only the first FIFO's write
  // is made, and entry 1 keeps its reset start of 0.
  kelfault::fail_nth("asic_reg_read", reg::EpfDescInfo, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_set_rcp_epf_desc_info(0, 0, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::EpfDescInfo), 1u);
  EXPECT_EQ(get(fld::EpfDescInfo_startPtr, 1), 0u);
  // No descriptor FIFO, nothing to do.
  kelfault::set_entries(reg::EpfDescInfo, 0);
  EXPECT_EQ(tev_dp_set_rcp_epf_desc_info(0, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::EpfDescInfo), 2u);
}

TEST_F(EpfFifo, FixedSizes) {
  u32 v = 0;
  // Sizes are fixed: the CPU port FIFO is 95, and RCP ports 0 to 3 are 372, 198, 112 and 112.
  EXPECT_EQ(tev_dp_get_epf_cpu_port_fifo_size(0, 0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 95u);
  const u32 rcp[] = {372, 198, 112, 112};
  for (u32 p = 0; p < 4; ++p) {
    EXPECT_EQ(tev_dp_get_epf_rcp_port_fifo_size(0, 0, 0, p, &v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, rcp[p]) << p;
  }
  v = 77;
  // RCP port 4 is past the four ports, yet the call still succeeds and leaves v as it was.
  EXPECT_EQ(tev_dp_get_epf_rcp_port_fifo_size(0, 0, 0, 4, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 77u);
  EXPECT_EQ(tev_dp_epf_get_default_nif_dequeue_threshold(0, 0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 9u);
  u8 ready = 0;
  EXPECT_EQ(tev_dp_get_epf_linked_list_ready_status(0, 0, 0, &ready), ERR_ASIC_SW_OK);
  EXPECT_EQ(ready, 1);
  v = 5;
  // The slot conversion check answers 0, overwriting the 5.
  EXPECT_EQ(tev_dp_chk_slot_conversion_rqd(&v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(tev_dp_get_epf_cpu_port_fifo_size(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_get_epf_rcp_port_fifo_size(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_epf_get_default_nif_dequeue_threshold(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_get_epf_linked_list_ready_status(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_chk_slot_conversion_rqd(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Each context's availCount, 100 + c, is copied into PbcPesEpfFifoDepth entry c. The entries start
// as 0xDEAD so that untouched ones show.
TEST_F(EpfFifo, PbcDepthCopyStopsAtTheFirstUnreadableContext) {
  for (u32 c = 0; c < 61; ++c) put(fld::EpfInfo_availCount, 100 + c, c);
  for (u32 c = 0; c < 64; ++c) poke(reg::PbcPesEpfFifoDepth, c, 0, 0xDEAD);
  // The fourth EpfInfo read, for context 3, fails. Contexts 0 to 2 are copied, the rest keep
  // 0xDEAD, and the failure is returned.
  kelfault::fail_nth("asic_reg_read", reg::EpfInfo, 4, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_pbc_init_PbcPesEpfFifoDepth(0, 0, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  for (u32 c = 0; c < 3; ++c) EXPECT_EQ(word(reg::PbcPesEpfFifoDepth, c), 100 + c) << c;
  for (u32 c : {3u, 4u, 60u}) EXPECT_EQ(word(reg::PbcPesEpfFifoDepth, c), 0xDEADu) << c;

  kelfault::reset();
  // With all reads working, contexts 0 to 60 are copied, and entry 61, past the 61 contexts, keeps
  // 0xDEAD.
  EXPECT_EQ(tev_dp_pbc_init_PbcPesEpfFifoDepth(0, 0, 0, 0), ERR_ASIC_SW_OK);
  for (u32 c : {3u, 60u}) EXPECT_EQ(word(reg::PbcPesEpfFifoDepth, c), 100 + c) << c;
  EXPECT_EQ(word(reg::PbcPesEpfFifoDepth, 61), 0xDEADu);

  // The whole entry takes the depth.
  EXPECT_EQ(tev_dp_pbc_set_pes_epf_fifo_depth(0, 0, 0, 63, 0x12345), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::PbcPesEpfFifoDepth, 63), 0x12345u);

  // Descriptor-FIFO depths of contexts 57 to 60: all four writes, statuses ORed.
  kelfault::fail_nth("asic_reg_write", reg::PbcPesEpfDescFifoDepth, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The first of the four writes, for context 57, fails. Contexts 58 to 60 still take 251, the
  // failure is returned, and context 56 lies outside the range.
  EXPECT_EQ(tev_dp_pbc_init_PbcPesEpfDescFifoDepth(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(word(reg::PbcPesEpfDescFifoDepth, 57), 0u);
  for (u32 c : {58u, 59u, 60u}) EXPECT_EQ(word(reg::PbcPesEpfDescFifoDepth, c), 251u) << c;
  EXPECT_EQ(word(reg::PbcPesEpfDescFifoDepth, 56), 0u);
}

TEST_F(EpfFifo, CapabilityRecordFollowsTheCoreClock) {
  // VN has a 168-slot table; the other variants have 192.
  const u32 slots = vn() ? 168 : 192;
  // Word 12 follows the core clock read from TreAsicClkFreqInfoReg: 375000 kHz gives 128 and
  // 500000 kHz gives 64.
  for (const auto& [khz, clock_word] : {std::pair{375000u, 128u}, std::pair{500000u, 64u}}) {
    SCOPED_TRACE(khz);
    put(fld::TreAsicClkFreqInfoReg_clkFreqInfo, khz);
    epf_capability_info cap{};
    EXPECT_EQ(tev_qim_get_epf_capability_info(&cap, 0, 0), ERR_ASIC_SW_OK);
    const u32 want[22] = {61, 56,         4,   57,  57,  56,  slots, 56,  2,   0, 1,
                          34, clock_word, 198, 198, 256, 256, 256,   511, 511, 0, 0};
    for (u32 w = 0; w < 22; ++w) EXPECT_EQ(cap.word[w], want[w]) << "word " << w;
  }
  // A failed count ends it; later words stay as they were.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::EpfShaperInfo, 1, ERR_ASIC_SW_REG_INVALID);
  epf_capability_info cap{};
  cap.word[3] = cap.word[4] = 0xEE;
  // The failing shaper count stops the build after word 2. Word 4 keeps 0xEE, and the count's
  // status is returned.
  EXPECT_EQ(tev_qim_get_epf_capability_info(&cap, 0, 0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(cap.word[2], 4u);
  EXPECT_EQ(cap.word[4], 0xEEu);
  EXPECT_EQ(tev_qim_get_epf_capability_info(nullptr, 0, 0), ERR_ASIC_SW_NULL_PARAM);

  using count_fn = tev_status (*)(u32*);
  // The private count helpers answer what record words 0, 2, 3 and 6 hold.
  const std::pair<count_fn, u32> counts[] = {{_tev_dp_epf_get_max_ports, 61},
                                             {_tev_dp_epf_get_rcp_ports, 4},
                                             {_tev_dp_epf_get_shaper_profiles, 57},
                                             {_tev_dp_epf_get_port_slot_table_size_priv, slots}};
  for (const auto& [op, n] : counts) {
    u32 v = 0;
    EXPECT_EQ(op(&v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, n);
    EXPECT_EQ(op(nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

}  // namespace

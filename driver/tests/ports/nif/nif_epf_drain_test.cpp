// Egress port FIFO of a NIF port: depth status and empty flag, the zero check,
// the forced drains of the KVRN and GE MACs and of ports handed to the NRU.
#include <climits>
#include <string>

#include "nru_drain.h"
#include "ports/ports_fixture.h"

namespace {

constexpr u32 kMac = 5;
constexpr u32 kContext = 7;
constexpr u32 kBusy = 0x20;  // a depth status with data in the FIFO
constexpr u32 kNever = UINT_MAX;

class EpfDrain : public Ports {
 protected:
  void SetUp() override {
    Ports::SetUp();
    nru_host::reset();
  }
  void TearDown() override {
    nru_host::reset();
    Ports::TearDown();
  }

  // A new row of a table: empty simulator and trace store, the port running.
  void fresh() {
    zemsim_test::reset();
    vtlog_clear();
    clears_ = 0;
    port_running();
  }
  static u32 depth_word() { return addr(reg::EpfNifPortFifoDepth, 0, 0, kContext); }
  // The port as it runs: receive on, no loopback, FIFO filling and not flagged empty.
  static void port_running() {
    put(fld::NifMacControl_receiveEn, 1, kMac);
    put(fld::NifDebugControl_macNearEndLoopback, 0, kMac);
    put(fld::EpfInfo_fillEn, 1, kContext);
    put(fld::EpfInfo_fifoEmpty, 0, kContext);
  }
  // The FIFO holds data and fills again after each forced clear until the
  // clears-th clear (kNever: it never stays clear).
  void refill_until(u32 clears) {
    put(fld::EpfNifPortFifoDepth_status, kBusy, kContext);
    zemsim_test::on_write(depth_word(), [this, clears](u32, u32 value, u32) {
      return ++clears_ < clears ? value | kBusy << 8 : value;
    });
  }
  // The depth status reads busy for the first n reads, then as stored.
  void busy_for_reads(u32 n) {
    zemsim_test::on_read(depth_word(),
                         [this, n](u32, u32 value) { return ++reads_ <= n ? value | kBusy << 8 : value; });
  }
  static unsigned depth_reads() { return kelfault::calls("asic_reg_field_read", reg::EpfNifPortFifoDepth); }

  // The logged simulator writes as the names of what they changed, the two
  // words of one 64-bit field write counted once.
  static std::vector<std::string> steps() {
    struct place {
      const char* name;
      u16 reg;
      u32 entry;
      int word;  // -1: any word of the entry
    };
    std::vector<place> places = {
        {"fill", reg::EpfInfo, kContext, 11},
        {"empty-flag", reg::EpfInfo, kContext, 12},
        {"depth", reg::EpfNifPortFifoDepth, kContext, -1},
        {"kvrn-drain", reg::NifKvrnTxBufferDrainEnable, 0, -1},
        {"ge-drain", reg::NifGeTxBufferDrainEnable, 0, -1},
        {"rx", reg::NifMacControl, kMac, -1},
        {"loopback", reg::NifDebugControl, kMac, -1},
    };
    // The KVRN MAC's own receive enable and local loopback (VN).
    const auto word_of = [](const kel_field_ref& f) {
      return static_cast<int>(geometry(f.reg).fields[f.index].word_offset);
    };
    if (has(reg::NifKvrnMacrx1portRegfile)) {
      places.push_back(
          {"kvrn-rx", reg::NifKvrnMacrx1portRegfile, kMac, word_of(fld::NifKvrnMacrx1portRegfile_RxEn)});
      places.push_back({"mii-loopback", reg::NifKvrnMacrx1portRegfile, kMac,
                        word_of(fld::NifKvrnMacrx1portRegfile_RxLclEndMiiLpBck)});
    }
    std::vector<std::string> out;
    u32 last = 0;
    for (const ZemsimAccess& w : zemsim_test::logged_writes()) {
      std::string name = zemsim_test::describe(w.address);
      for (const place& p : places) {
        const u32 base = addr(p.reg, 0, 0, p.entry);
        const bool in_entry = w.address >= base && w.address < base + 4 * words(p.reg);
        if (in_entry && (p.word < 0 || w.address == base + 4 * static_cast<u32>(p.word))) name = p.name;
      }
      if (out.empty() || out.back() != name || w.address == last) out.push_back(name);
      last = w.address;
    }
    return out;
  }

  u32 clears_ = 0;
  u32 reads_ = 0;
};

TEST_F(EpfDrain, FifoFieldsAndEmptyFlag) {
  put(fld::EpfNifPortFifoDepth_size, 0x33, kContext);
  EXPECT_EQ(_tev_nif_mac_epf_nif_port_set_fifo_depth_status(0, 0, 0, kContext, 0x42), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfNifPortFifoDepth_status, kContext), 0x42u);
  EXPECT_EQ(get(fld::EpfNifPortFifoDepth_size, kContext), 0x33u);
  EXPECT_EQ(tev_nif_mac_epf_info_set_drain_enable(0, 0, kContext, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfInfo_drainEn, kContext), 1u);

  watch();
  EXPECT_EQ(tev_nif_mac_epf_info_get_fifo_empty(0, 0, kContext, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  u8 empty = 9;
  put(fld::EpfInfo_fifoEmpty, 1, kContext);
  EXPECT_EQ(tev_nif_mac_epf_info_get_fifo_empty(0, 0, kContext, &empty), ERR_ASIC_SW_OK);
  EXPECT_EQ(empty, 1);
  put(fld::EpfInfo_fifoEmpty, 0, kContext);
  EXPECT_EQ(tev_nif_mac_epf_info_get_fifo_empty(0, 0, kContext, &empty), ERR_ASIC_SW_OK);
  EXPECT_EQ(empty, 0);
  kelfault::fail_nth("asic_reg_field_read", reg::EpfInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  empty = 9;
  EXPECT_EQ(tev_nif_mac_epf_info_get_fifo_empty(0, 0, kContext, &empty), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(empty, 9);
}

TEST_F(EpfDrain, KvrnModeFromThePmaRate) {
  u32 entries = 0;
  ASSERT_EQ(asic_get_reg_num_entries(0, reg::NifPmaControl, &entries), ERR_ASIC_SW_OK);
  const struct {
    const char* what;
    u32 mac, rate;
    const char* fail_op;  // a failing access, or none
    tev_status status;
    u32 kvrn;
    unsigned reads;
  } rows[] = {
      {"rate 3 runs on the GE MAC", kMac, 3, nullptr, ERR_ASIC_SW_OK, 0, 1},
      {"rate 4 on the KVRN MAC", kMac, 4, nullptr, ERR_ASIC_SW_OK, 1, 1},
      {"last entry", entries - 1, 5, nullptr, ERR_ASIC_SW_OK, 1, 1},
      {"past the entries", entries, 14, nullptr, ERR_ASIC_SW_OK, 0, 0},
      {"failed read", kMac, 4, "asic_reg_read", ERR_ASIC_HW_DEVICE_ACCESS, 0, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.mac < entries) put(fld::NifPmaControl_pmaRate, row.rate, row.mac);
    watch();
    if (row.fail_op) kelfault::fail_nth(row.fail_op, reg::NifPmaControl, 1, row.status);
    u32 kvrn = 7;
    EXPECT_EQ(tev_nif_is_kvrn_mode(0, 0, 0, row.mac, &kvrn), row.status);
    EXPECT_EQ(kvrn, row.kvrn);
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifPmaControl), row.reads);
  }
  EXPECT_EQ(tev_nif_is_kvrn_mode(0, 0, 0, kMac, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  // A failed entry count leaves the answer as it was.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::NifPmaControl, 1, ERR_ASIC_SW_REG_INVALID);
  u32 kvrn = 7;
  EXPECT_EQ(tev_nif_is_kvrn_mode(0, 0, 0, kMac, &kvrn), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(kvrn, 7u);
}

TEST_F(EpfDrain, ZeroCheckForcesTheDepthClearAtMostOneThousandAndOneTimes) {
  const struct {
    const char* what;
    u32 stays_busy;  // forced clears until the depth stays clear (0: already empty)
    unsigned reads, clears;
    const char* report;  // the time-out report, or none
  } rows[] = {
      {"already empty", 0, 1, 0, nullptr},
      {"clear after three", 3, 4, 3, nullptr},
      {"clear after exactly 1000", 1000, 1001, 1000, "even after [1000] retires "},
      {"never clear", kNever, 1001, 1001, "even after [1001] retires "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    put(fld::EpfInfo_startPtr, 0x12, kContext);
    if (row.stays_busy) refill_until(row.stays_busy);
    watch();
    const u64 slept = clock.slept_us();
    EXPECT_EQ(tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(0, 0, 0, kMac, kContext), ERR_ASIC_SW_OK);
    EXPECT_EQ(depth_reads(), row.reads);
    EXPECT_EQ(clears_, row.clears);
    EXPECT_EQ(clock.slept_us() - slept, 100u * row.clears);
    EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "is not zero!Forcing to 0, asic 0 core0 mac 5"), row.clears);
    // The fill stays off once anything was forced.
    EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), row.clears ? 0u : 1u);
    if (row.report) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, row.report));
      EXPECT_TRUE(
          vtlog_traced(VTLOG_NOTICE, "start_ptr [18], end_ptr [0], read_ptr [0]write_ptr [0], drainEn [0]"));
      EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "rx_portmap_idx = [5]"));
    } else {
      EXPECT_EQ(vtlog_count(VTLOG_ERROR, "retires"), 0u);
    }
  }
}

TEST_F(EpfDrain, ZeroCheckReturnsTheAccessStatuses) {
  // A failed depth read ends the check before anything is written.
  refill_until(kNever);
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::EpfNifPortFifoDepth, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(0, 0, 0, kMac, kContext),
            ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);

  // A failed fill write: the clear is still made, and the next read returns.
  watch();
  clears_ = 0;
  kelfault::fail_nth("asic_reg_field_write", reg::EpfInfo, 1, ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(0, 0, 0, kMac, kContext),
            ERR_ASIC_SW_PARAM);
  EXPECT_EQ(depth_reads(), 2u);
  EXPECT_EQ(clears_, 1u);

  // The report's reads add their statuses after a time-out.
  watch();
  kelfault::fail_nth("asic_reg_read", reg::EpfInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(0, 0, 0, kMac, kContext),
            ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(depth_reads(), 1001u);
}

TEST_F(EpfDrain, ClearWrapperPutsTheFillBack) {
  const struct {
    const char* what;
    u32 fill_before;
    bool fill_read_fails;
    tev_status status;
    u32 fill_after;
  } rows[] = {
      {"fill was on", 1, false, ERR_ASIC_SW_OK, 1},
      {"fill was off", 0, false, ERR_ASIC_SW_OK, 0},
      {"fill read failed", 0, true, ERR_ASIC_HW_DEVICE_ACCESS, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    put(fld::EpfInfo_fillEn, row.fill_before, kContext);
    refill_until(2);
    watch();
    if (row.fill_read_fails) kelfault::fail_nth("asic_reg_field_read", reg::EpfInfo, 1, row.status);
    EXPECT_EQ(tev_nif_mac_epf_fifo_depth_status_clear_wrapper(0, 1, 0, kMac, kContext), row.status);
    EXPECT_EQ(clears_, 2u);
    EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), row.fill_after);
    EXPECT_EQ(vtlog_count(VTLOG_ERROR,
                          "Failed to clear EpfNifPortFifoDepth.status asic:0 core:1 mac_num:5 "
                          "context_id=7 eCode=128"),
              row.status ? 1u : 0u);
  }
}

TEST_F(EpfDrain, KvrnDrainGoldenLog) {
  port_running();
  busy_for_reads(2);
  watch();
  const u64 slept = clock.slept_us();
  EXPECT_EQ(tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port(0, 0, 0, kMac, kContext, 1), ERR_ASIC_SW_OK);
  if (kVariant == variant::VN) {
    // The KVRN MAC's receive and local loopback go with the NIF MAC's.
    EXPECT_EQ(steps(), (std::vector<std::string>{"fill", "kvrn-drain", "rx", "kvrn-rx", "loopback",
                                                 "mii-loopback", "empty-flag", "mii-loopback", "loopback",
                                                 "rx", "kvrn-rx", "kvrn-drain", "fill"}));
    EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxEn, kMac), 1u);
    EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxLclEndMiiLpBck, kMac), 0u);
  } else {
    EXPECT_EQ(steps(), (std::vector<std::string>{"fill", "kvrn-drain", "rx", "loopback", "empty-flag",
                                                 "loopback", "rx", "kvrn-drain", "fill"}));
  }
  // Emptied at the third poll: no zero check, only the empty flag forced.
  EXPECT_EQ(depth_reads(), 3u);
  EXPECT_EQ(clock.slept_us() - slept, 10u + 2 * 10u);
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Polling for EpfNifPortFifoDepth.status=0,status=32 retry count"), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE,
                           "Polling success! EpfNifPortFifoDepth.status=0 retry count2 asic0 core0 mac 5"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "EpfInfo.fifoEmpty=0! Forcing fifoEmpty=1, asic0 core0 mac 5 "));
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, kMac), 1u);
  EXPECT_EQ(get(fld::NifDebugControl_macNearEndLoopback, kMac), 0u);
  EXPECT_EQ(get(fld::NifKvrnTxBufferDrainEnable_txDrainEnable), 0u);
  EXPECT_EQ(get(fld::EpfInfo_fifoEmpty, kContext), 1u);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), 1u);

  // Already flagged empty, no refill: the flag and the fill are left alone.
  watch();
  EXPECT_EQ(tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port(0, 0, 0, kMac, kContext, 0), ERR_ASIC_SW_OK);
  if (kVariant == variant::VN) {
    EXPECT_EQ(steps(),
              (std::vector<std::string>{"fill", "kvrn-drain", "rx", "kvrn-rx", "loopback", "mii-loopback",
                                        "mii-loopback", "loopback", "rx", "kvrn-rx", "kvrn-drain"}));
  } else {
    EXPECT_EQ(steps(), (std::vector<std::string>{"fill", "kvrn-drain", "rx", "loopback", "loopback", "rx",
                                                 "kvrn-drain"}));
  }
  EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), 0u);
}

TEST_F(EpfDrain, GeDrainGoldenLog) {
  port_running();
  put(fld::NifGeTxBufferDrainEnable_txDrainEnable, 0x3);
  refill_until(1);
  watch();
  const u64 slept = clock.slept_us();
  EXPECT_EQ(tev_nif_mac_epf_fifo_force_drain_enable_ge_port(0, 0, 0, kMac, kContext, 0), ERR_ASIC_SW_OK);
  // Never emptied within the polls: forced by the zero check, then the empty
  // flag forced and checked again.
  EXPECT_EQ(steps(), (std::vector<std::string>{"fill", "ge-drain", "rx", "loopback", "fill", "depth",
                                               "empty-flag", "ge-drain", "loopback", "rx"}));
  EXPECT_EQ(depth_reads(), 100u + 2 + 1);
  EXPECT_EQ(clock.slept_us() - slept, 100u + 100 * 10 + 100);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "NIF GE EpfNifPortFifoDepth.status=32 after polling! Forcing status=0 "
                           "asic0 core0 mac 5"));
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, kMac), 1u);
  EXPECT_EQ(get(fld::NifDebugControl_macNearEndLoopback, kMac), 0u);
  EXPECT_EQ(get(fld::NifGeTxBufferDrainEnable_txDrainEnable), 0x3u);
  EXPECT_EQ(get(fld::EpfNifPortFifoDepth_status, kContext), 0u);
  EXPECT_EQ(get(fld::EpfInfo_fifoEmpty, kContext), 1u);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), 0u);
}

TEST_F(EpfDrain, AFailingStepEndsTheDrainWhereItStands) {
  using drain_fn = tev_status (*)(u32, u32, u32, u32, u32, u32);
  const struct {
    const char* what;
    drain_fn drain;
    const char* op;
    u16 reg;
    unsigned nth;
    const char* trace;
    u32 rx, loopback;  // where the port is left
  } rows[] = {
      {"kvrn: receive off", tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port, "asic_reg_field_write",
       reg::NifMacControl, 1, "Failed to disable MAC-Rx before KVRN drain. asic-0, core-0, mac 5", 1, 0},
      {"kvrn: loopback off", tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port, "asic_reg_field_write",
       reg::NifDebugControl, 2, nullptr, 0, 1},
      {"kvrn: receive on", tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port, "asic_reg_field_write",
       reg::NifMacControl, 2, "Failed to reenable MAC-Rx after KVRN drain. asic-0, core-0, mac 5", 0, 0},
      {"ge: receive off", tev_nif_mac_epf_fifo_force_drain_enable_ge_port, "asic_reg_field_write",
       reg::NifMacControl, 1, "Failed to disable MAC-Rx before GE drain. asic-0, core-0, mac 5", 1, 0},
      // Loopback off and receive on are both made and reported together.
      {"ge: loopback off", tev_nif_mac_epf_fifo_force_drain_enable_ge_port, "asic_reg_field_write",
       reg::NifDebugControl, 2, "Failed to reenable MAC-Rx after GE drain. asic-0, core-0, mac 5", 1, 1},
      {"ge: empty flag", tev_nif_mac_epf_fifo_force_drain_enable_ge_port, "asic_reg_field_read", reg::EpfInfo,
       1, nullptr, 0, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    watch();
    kelfault::fail_nth(row.op, row.reg, row.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(row.drain(0, 0, 0, kMac, kContext, 1), ERR_ASIC_HW_DEVICE_ACCESS);
    if (row.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, row.trace));
    }
    EXPECT_EQ(get(fld::NifMacControl_receiveEn, kMac), row.rx);
    EXPECT_EQ(get(fld::NifDebugControl_macNearEndLoopback, kMac), row.loopback);
    EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), 0u);
  }
}

TEST_F(EpfDrain, MacPastTheDrainMasksIsRefused) {
  port_running();
  watch();
  EXPECT_EQ(tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port(0, 0, 0, 64, kContext, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_nif_mac_epf_fifo_force_drain_enable_ge_port(0, 0, 0, 0x80000000, kContext, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  // MAC 63 passes the guard; past the VK and ORVEN fields (54 bits) and the VN
  // one (12 bits) the access layer refuses its drain bit, after the fill went off.
  EXPECT_EQ(tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port(0, 0, 0, 63, kContext, 1),
            ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::NifKvrnTxBufferDrainEnable_txDrainEnable), 0u);
}

TEST_F(EpfDrain, GenericDrainByModeAndOwner) {
  using nru_host::op;
  const struct {
    const char* what;
    u32 rate, nru, refill;
    nru_host::answer mode, drain;
    tev_status status;
    std::vector<nru_host::call> calls;
    const char* trace;
    u32 fill;
  } rows[] = {
      {"NIF port on KVRN", 4, 0, 1, {}, {}, ERR_ASIC_SW_OK, {}, "is_nru 0 kvrn_mode 1 status 0", 1},
      {"NIF port on GE", 3, 0, 0, {}, {}, ERR_ASIC_SW_OK, {}, "is_nru 0 kvrn_mode 0 status 0", 0},
      {"NRU port on KVRN",
       4,
       1,
       0,
       {ERR_ASIC_SW_OK, 1},
       {},
       ERR_ASIC_SW_OK,
       {{op::is_kvrn_mode, 0, 2, kMac, 0}, {op::drain_kvrn_port, 0, 2, kMac, kContext}},
       "is_nru 1 kvrn_mode 1 status 0",
       1},
      // A failed query still chooses by what it answered.
      {"NRU mode query fails",
       3,
       1,
       0,
       {ERR_ASIC_SW_PARAM, 1},
       {},
       ERR_ASIC_SW_PARAM,
       {{op::is_kvrn_mode, 0, 2, kMac, 0}, {op::drain_kvrn_port, 0, 2, kMac, kContext}},
       "is_nru 1 kvrn_mode 1 status 2",
       1},
      // The fill comes back on after a failed host drain.
      {"NRU drain fails, refill",
       4,
       1,
       1,
       {},
       {ERR_ASIC_HW_DEVICE_ACCESS, 0},
       ERR_ASIC_HW_DEVICE_ACCESS,
       {{op::is_kvrn_mode, 0, 2, kMac, 0}, {op::drain_ge_port, 0, 2, kMac, kContext}},
       "is_nru 1 kvrn_mode 0 status 128",
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    nru_host::reset();
    put(fld::NifPmaControl_pmaRate, row.rate, kMac);
    nru_host::script(op::is_kvrn_mode, row.mode);
    nru_host::script(op::drain_kvrn_port, row.drain);
    nru_host::script(op::drain_ge_port, row.drain);
    watch();
    EXPECT_EQ(tev_mac_epf_fifo_force_drain_enable(0, 2, 0, kMac, kContext, row.refill, row.nru), row.status);
    EXPECT_EQ(nru_host::calls(), row.calls);
    EXPECT_TRUE(vtlog_traced(
        VTLOG_NOTICE, std::string("TEV EPF draining: asic 0 core 2, port 5 context_id 7 ") + row.trace));
    EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), row.fill);
    if (!row.nru) {
      // The drain of the MAC the rate names ran (its receive is back on, both drain masks clear).
      const std::vector<std::string> s = steps();
      EXPECT_EQ(std::count(s.begin(), s.end(), row.rate > 3 ? "kvrn-drain" : "ge-drain"), 2);
    }
  }
}

}  // namespace

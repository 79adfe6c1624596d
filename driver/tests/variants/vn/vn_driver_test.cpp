// The VN driver: what it exports and stubs, its zero-fill list and
// pre-initialisation, its temperature read and its post-initialisation step.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "tev_field_fixture.h"
#include "tev_mem_zero_fill.h"

namespace {

// Adds nothing to FieldBringUp; it gives the driver tests their own suite name, and VnTemperature
// builds on it.
class Vn : public FieldBringUp {};

// Reads the export list named by TEV_VN_EXPORTS, one name per line, and skips blank lines; the set
// drops duplicates, and a file that fails to open yields an empty set.
std::set<std::string> exported_names() {
  std::ifstream in(TEV_VN_EXPORTS);
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}
// rfind with a start position of 0 can only match at the front, so this is true exactly when s
// begins with prefix.
bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST_F(Vn, ExportsLeaveOutTheBlocksVnLacks) {
  const std::set<std::string> names = exported_names();
  // Guards against a missing or near-empty export list, which would let every loop below pass
  // without checking anything.
  ASSERT_GT(names.size(), 2000u);
  for (const std::string& n : names) {
    // The underscore-prefixed forms are listed separately because "_tev_nug_x" does not begin with
    // "tev_nug_".
    for (const char* family : {"tev_nug_", "_tev_nug_", "tev_slg_", "_tev_slg_", "tev_sli_", "tev_apb_"})
      EXPECT_FALSE(starts(n, family)) << n;
    // Of the packet family only the one initialiser may be exported.
    if (starts(n, "tev_pkt_")) {
      EXPECT_EQ(n, "tev_pkt_ofld_m3_init");
    }
  }
  // A few of the single operations left out, one of each kind.
  for (const char* gone :
       {"tev_asic_tre_device_control_set_speed_config", "tev_nif_mac_rx_stats0", "tev_nif_oci_switchlinks_en",
        "tev_nif_serdes_status_los", "tev_nif_set_mac_buf_lo_start_thr", "tev_oci_serdes_reset",
        "tev_qim_ism_spg_config", "tev_sif_set_timing_control", "tev_nif_get_olvd_stats"})
    EXPECT_EQ(names.count(gone), 0u) << gone;
  // Each kept name must be present; in a set, a count of 1 just means present.
  for (const char* kept :
       {"tev_pkt_ofld_m3_init", "tev_nif_mac_rx_stats", "tev_asic_temp_get", "zemv_temp_seq",
        "tev_quiet_check_get_status", "_tev_mem_asic_init", "tev_sec_control_set"})
    EXPECT_EQ(names.count(kept), 1u) << kept;
}

TEST_F(Vn, StubsAnswerZeroWithoutTouchingTheAsic) {
  watch();
  const tev_status st[] = {
      _tev_mem_asic_init(0),
      _tev_tcam_mem_asic_init(3),
      tev_stub_igr_init(0),
      tev_qim_ism_spg_adj_frame_len(0, 0, 625),
      tev_qim_ism_spg_adj_frame_len(7, 1, 0),
      tev_nif_nru_update_pause_timer_control(0, 0, 0, 3, 10000, 1),
      tev_sec_control_set(0, 0, 2),
      tev_sec_egress_tcam_reset(0, 0, 0xFFFF),
      tev_sec_ingress_tcam_reset(0, 0, 1),
      tev_sec_macsec_tag_check_control(0),
  };
  for (size_t i = 0; i < std::size(st); ++i) EXPECT_EQ(st[i], ERR_ASIC_SW_OK) << i;
  EXPECT_EQ(accesses_logged(), 0u);
  // Unlike the stubs, this one is expected to answer 1.
  EXPECT_EQ(tev_intr_wrkaround(), 1u);
}

// ---- Zero-fill list and pre-initialisation -------------------------------------

const tev_mem_fill* fill_of(u16 reg_id) {
  // A linear search that returns the first matching entry, or nullptr when the register is not in
  // the list.
  const tev_mem_fill* end = tev_mem_zero_fill_list + tev_mem_zero_fill_count;
  const tev_mem_fill* f = std::find_if(tev_mem_zero_fill_list, end,
                                       [reg_id](const tev_mem_fill& m) { return m.reg_id == reg_id; });
  return f == end ? nullptr : f;
}
// The index of the register's entry in the list; callers check with fill_of first, because the
// subtraction needs a listed register.
size_t position_of(u16 reg_id) { return static_cast<size_t>(fill_of(reg_id) - tev_mem_zero_fill_list); }

TEST_F(Vn, ZeroFillListTakesVnsOwnMemories) {
  // The undivided registers in the places of the divided ones.
  ASSERT_NE(fill_of(reg::SliSwitchlinkControl), nullptr);
  EXPECT_EQ(fill_of(reg::SliSwitchlinkControl)->entry, 0u) << "a control register, at entry 0";
  ASSERT_NE(fill_of(reg::NifEgressTimestampFifo), nullptr);
  // The insertions at their anchors, every entry of a memory.
  const struct {
    u16 anchor, inserted;
    // For example, AqmAfdStage3WorkingParaTable must sit five entries after
    // AqmAfdStage2MmaxProfileTable, and CmmContStore two entries before CmmPsvRsltStore.
    int offset;  // the inserted one's place relative to the anchor
  } rows[] = {
      {reg::AqmAfdStage2MmaxProfileTable, reg::AqmAfdStage3MmaxProfileTable, 1},
      {reg::AqmAfdStage2MmaxProfileTable, reg::AqmAfdStage3WorkingParaTable, 5},
      {reg::AqmAfdWiredStage2WorkingParaTable, reg::AqmAfdWirelessAssocTable, 1},
      {reg::AqmAfdWiredStage2WorkingParaTable, reg::AqmAfdWirelessStage2WorkingParaTable, 29},
      {reg::CmmPsvRsltStore, reg::CmmContStore, -2},
      {reg::CmmPsvRsltStore, reg::CmmPktBuffer, -1},
      {reg::CmmPsvRsltStore, reg::CmmRsltStore, 1},
      {reg::NifEgressTimestampFifo, reg::NifPauseTimers, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.inserted);
    ASSERT_NE(fill_of(r.anchor), nullptr);
    ASSERT_NE(fill_of(r.inserted), nullptr);
    // Both positions are cast to long before subtracting, because size_t arithmetic would wrap for
    // the negative offsets.
    EXPECT_EQ(static_cast<long>(position_of(r.inserted)) - static_cast<long>(position_of(r.anchor)),
              r.offset);
    EXPECT_EQ(fill_of(r.inserted)->entry, 0xFFFFu);
    EXPECT_EQ(fill_of(r.inserted)->tla, 0u);
  }
  // Dropped because the VN database lacks them: the four divided or absent
  // memories of the common list, and besides them the NUG PCS status (VN has
  // no NUG) and the security extension-header list (nor that table).
  for (u16 gone : {reg::NugMemScratch, reg::SecIngressScAnToSaMap, reg::SlgMemScratch,
                   reg::SliEgressTimestampFifo0, reg::NugKvrn3aPcsStatus, reg::SecSupportedIpv6ExtHdr,
                   reg::SliSwitchlinkControl2, reg::NifEgressTimestampFifo0}) {
    // Each dropped register must be absent both from the database, as has() reports, and from the
    // zero-fill list.
    EXPECT_FALSE(has(gone)) << gone;
    EXPECT_EQ(fill_of(gone), nullptr) << gone;
  }
  // The SLI port and context maps are in the VN database and keep their place.
  for (u16 kept : {reg::SliRxPortMap, reg::SliRxTxStatMap, reg::SliTxContextMap, reg::SliTxPortMap}) {
    EXPECT_TRUE(has(kept)) << kept;
    EXPECT_NE(fill_of(kept), nullptr) << kept;
  }
  // Left alone: the statistics memories the host clears, the SLI timestamps and pause timers.
  for (u16 alone :
       {reg::NifRxByteGroupStats, reg::SliRxByteGroupStats, reg::SliEgressTimestampFifo, reg::SliPauseTimers})
    EXPECT_EQ(fill_of(alone), nullptr) << alone;
}

TEST_F(Vn, PreInitRunsCleanAndEndsWithTheSliZeroFill) {
  poke(reg::SliSwitchlinkControl, 0, 0, 0xFFFFFFFF);
  poison(reg::AqmAfdWirelessAssocTable);
  ASSERT_EQ(tev_pre_init(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SliSwitchlinkControl), 0u);
  EXPECT_TRUE(corners_hold(reg::AqmAfdWirelessAssocTable, 0));
  // The statistics memories of VN, NIF (asked for) and SLI, zero-filled last.
  const auto regs = kelfault::written_regs();
  // At least eleven writes are needed before regs.end() - 11 is a valid iterator.
  ASSERT_GE(regs.size(), 11u);
  // The final eleven written registers must match the SLI statistics list in order, which puts the
  // SLI zero fill last and fixes its sequence.
  const std::vector<u16> last(regs.end() - 11, regs.end());
  const std::vector<u16> sli = {reg::SliRxByteDestinationGroupStats,
                                reg::SliRxByteGroupStats,
                                reg::SliRxPortStatusGroupStats,
                                reg::SliRxSizeGroupStats,
                                reg::SliTxByteDestinationGroupStats,
                                reg::SliTxByteGroupStats,
                                reg::SliTxCollisionGroupStats,
                                reg::SliTxFrameDestinationGroupStats,
                                reg::SliTxIdleByteGroupStats,
                                reg::SliTxPortStatusGroupStats,
                                reg::SliTxSizeGroupStats};
  EXPECT_EQ(last, sli);
  // The NIF transmit port-status statistics are zero-filled exactly once in this run.
  EXPECT_EQ(std::count(regs.begin(), regs.end(), reg::NifTxPortStatusGroupStats), 1);
  // No receive-DFF handshake and no security TCAM fill.
  for (u16 r : {reg::SecIngressTcam, reg::SecEgressTcam, reg::MscIngSakTcam})
    EXPECT_EQ(std::count(regs.begin(), regs.end(), r), 0) << r;
}

TEST_F(Vn, SliZeroFillWritesOnAfterAFailedWrite) {
  // The first write, to the first SLI memory, fails.
  kelfault::fail_nth("asic_reg_write", reg::SliRxByteDestinationGroupStats, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  poison(reg::SliTxSizeGroupStats);
  EXPECT_EQ(tev_qim_sli_stats_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write"), 11u);
  EXPECT_TRUE(corners_hold(reg::SliTxSizeGroupStats, 0));
  // In the pre-initialisation it is the last step, and its status the result.
  kelfault::fail_nth("asic_reg_write", reg::SliRxByteDestinationGroupStats, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The same injected failure comes out as the result of the whole pre-initialisation.
  EXPECT_EQ(tev_pre_init(0, 1, 0), ERR_ASIC_HW_DEVICE_ACCESS);
}

// ---- Temperature -----------------------------------------------------------------

class VnTemperature : public Vn {
 protected:
  // Each scan (command 31) captures `reading` into the read-data register.
  void answer(u64 reading) {
    // Hooks writes to the command register; whenever 31 is written, reading is packed into the
    // dataOut field of a two-word image and both words are poked into the read-data register. The
    // hook hands back the written value unchanged.
    const u32 data = addr(reg::SupDftC2JdrReadData);
    zemsim_test::on_write(addr(reg::SupDftC2JdrCmdMisc), [data, reading](u32, u32 value, u32) {
      if (value == 31) {
        u32 img[2] = {};
        place(fld::SupDftC2JdrReadData_dataOut, reading, img);
        zemsim_test::poke(data, img[0]);
        zemsim_test::poke(data + 4, img[1]);
      }
      return value;
    });
  }
  // Every value written to the command register, in the order of writing.
  std::vector<u32> commands() const {
    std::vector<u32> out;
    for (const ZemsimAccess& a : zemsim_test::logged_writes())
      if (a.address == addr(reg::SupDftC2JdrCmdMisc)) out.push_back(a.value);
    return out;
  }
};

// The degrees are bits 2 to 9 of the reading minus 95. For example, 0x7D << 2 gives 125 - 95 = 30,
// and 0xFF gives 255 - 95 = 160. A raw 95, which would give 0 degrees, is expected to come back as
// UNSUPPORTED_FEATURE with 0 written.
TEST_F(VnTemperature, BitsTwoToNineLessNinetyFive) {
  const struct {
    u64 reading;
    tev_status status;
    s32 degrees;
  } rows[] = {
      {u64{0x7D} << 2, ERR_ASIC_SW_OK, 30},
      {(u64{0x7D} << 2) | 0xFFFFFFFF00000003ull, ERR_ASIC_SW_OK, 30},  // only bits 2 to 9 count
      {u64{95} << 2, ERR_ASIC_SW_UNSUPPORTED_FEATURE, 0},
      {0, ERR_ASIC_SW_OK, -95},
      {u64{0xFF} << 2, ERR_ASIC_SW_OK, 160},
  };
  for (const auto& r : rows) {
    answer(r.reading);
    // The sentinel shows that every row, the failing one too, overwrites t.
    u32 t = 0xDEAD;
    EXPECT_EQ(tev_asic_temp_get(0, 0, &t), r.status) << r.reading;
    // The cast recovers negative results such as -95, which are stored in the u32.
    EXPECT_EQ(static_cast<s32>(t), r.degrees) << r.reading;
  }
  // A null output pointer gives INVALID_PARAM here, not NULL_PARAM.
  EXPECT_EQ(tev_asic_temp_get(0, 0, nullptr), ERR_ASIC_SW_INVALID_PARAM);
}

TEST_F(VnTemperature, TheTableDrivesFourteenScansInAboutThirtyOneMilliseconds) {
  answer(u64{0x7D} << 2);
  watch();
  const u64 start = clock.now();
  u32 t = 0;
  ASSERT_EQ(tev_asic_temp_get(0, 5, &t), ERR_ASIC_SW_OK);
  // 14 scans of two 500 us settles, the table's 15,611 us and the 1 ms start.
  EXPECT_EQ(clock.now() - start, 14 * 1000u + 15611u + 1000u);
  const std::vector<u32> c = commands();
  // Three start-up commands, a 31 and a 24 for each of the fourteen scans, and one final 0: 32
  // writes.
  ASSERT_EQ(c.size(), 3u + 14 * 2 + 1);
  // Each scan appears as a 31 followed by a 24.
  EXPECT_EQ((std::vector<u32>{c[0], c[1], c[2], c[3], c[4]}), (std::vector<u32>{24, 0, 24, 31, 24}));
  EXPECT_EQ(c.back(), 0u) << "both resets asserted at the end";
  EXPECT_EQ(field(fld::SupDftC2JdrCmdInstruction_jtagInstruction), 73u);
  EXPECT_EQ(field(fld::SupDftC2JdrCmdTdrSize_tdrSize), 11u);
  EXPECT_EQ(get(fld::SupDftC2JdrWriteData_dataIn), u64{490} << 32) << "the last scan's data";
  // Sensor id 5 is passed through to the log line; 0x1f4 is the planted 0x7D << 2.
  EXPECT_TRUE(vtlog_has(VTLOG_DEBUG, "TEV ASIC TEMP: Temperature sensor raw data = 0x1f4 for sensor id = 5"))
      << vtlog_dump();
}

TEST_F(VnTemperature, AFailedInstructionWriteEndsTheWalk) {
  answer(u64{0x7D} << 2);
  watch();
  // The second write to the instruction register fails.
  kelfault::fail_nth("asic_reg_write", reg::SupDftC2JdrCmdInstruction, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 t = 0xDEAD;
  // The failure is not passed on: the result is UNSUPPORTED_FEATURE with 0 degrees, and no
  // instruction write follows the failed one.
  EXPECT_EQ(tev_asic_temp_get(0, 0, &t), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(t, 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::SupDftC2JdrCmdInstruction), 2u);
  // No final 0 is written after the failure.
  EXPECT_EQ(commands().back(), 24u) << "the command word is left as it was";
  // A failing first command write ends it before the table.
  kelfault::fail_nth("asic_reg_write", reg::SupDftC2JdrCmdMisc, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  t = 0xDEAD;
  EXPECT_EQ(tev_asic_temp_get(0, 0, &t), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(t, 0u);
}

// ---- Post-initialisation ---------------------------------------------------------

TEST_F(Vn, PostInitChainsTheDelayEstimationFreeList) {
  poison(reg::AqmDEQueueDepthConfigTable, 0);
  EXPECT_EQ(tev_post_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::AqmDEEgressDatapathMaxLatencyConfig_maxLatency), 1200u);
  EXPECT_EQ(field(fld::AqmDEQueueDepthConfigTable_maxQueueDepth, 0), 2u);
  EXPECT_EQ(field(fld::AqmDEQueueDepthConfigTable_maxQueueDepth, 4095), 2u);
  // The free list chains entry n to n + 1, and entry 8191 links back to 0.
  EXPECT_EQ(field(fld::AqmDEQueueMemLinkedList_nextPointer, 0), 1u);
  EXPECT_EQ(field(fld::AqmDEQueueMemLinkedList_nextPointer, 100), 101u);
  EXPECT_EQ(field(fld::AqmDEQueueMemLinkedList_nextPointer, 8190), 8191u);
  EXPECT_EQ(field(fld::AqmDEQueueMemLinkedList_nextPointer, 8191), 0u);
  // The ESM profiles are written after the delay-estimation step.
  EXPECT_NE(word(reg::EsmPortZeroQueueProfile, 0, 1), 0u) << "the ESM profiles follow";
}

TEST_F(Vn, PostInitFailuresOfTheDelayEstimationStep) {
  // The first two writes are not reported.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmDEEgressDatapathMaxLatencyConfig, 1,
                     ERR_ASIC_HW_DEVICE_ACCESS);
  // Failures of the latency write and the queue-depth write leave the status OK, and all 8191 link
  // writes are still made.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmDEQueueDepthConfigTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_post_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::AqmDEQueueMemLinkedList), 8191u);
  // A failing link ends the chain and stands for the ESM group: its profiles
  // are not written, the steps after it still are.
  kelfault::reset();
  zemsim_test::reset();
  start(ASIC_ACCESS_SIM);
  // The fifth link write fails: entries 0 to 3 are linked, and entry 4 stays 0. Its status becomes
  // the result, the ESM profile writes are skipped, and the later SpqAxiMstControl step still
  // runs.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmDEQueueMemLinkedList, 5, ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_post_init(0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::AqmDEQueueMemLinkedList), 5u);
  EXPECT_EQ(field(fld::AqmDEQueueMemLinkedList_nextPointer, 3), 4u);
  EXPECT_EQ(field(fld::AqmDEQueueMemLinkedList_nextPointer, 4), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::EsmPortZeroQueueProfile), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::EsmPortGroupProfile), 0u);
  EXPECT_NE(kelfault::calls("asic_reg_write", reg::SpqAxiMstControl), 0u);
}

}  // namespace

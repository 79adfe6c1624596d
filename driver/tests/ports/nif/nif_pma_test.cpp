// NIF MAC control, PMA resets and rates: the rate table, the XFI sequence,
// the read-modify-writes, the global reset mask, the readers and the traces.
#include "ports/ports_fixture.h"

namespace {

// The fixture adds one helper, which recovers the exact sequence of words written to a single PMA
// control entry.
class NifPma : public Ports {
 protected:
  // NifPmaControl words written, in order.
  static std::vector<u32> pma_words_written(u32 port) {
    std::vector<u32> out;
    // The address of this port's NifPmaControl entry is the filter. Writes to other entries or
    // registers in the log are skipped.
    const u32 a = addr(reg::NifPmaControl, 0, 0, port);
    for (const ZemsimAccess& w : zemsim_test::logged_writes())
      if (w.address == a) out.push_back(w.value);
    return out;
  }
};

using setter = tev_status (*)(u32, u32, u32, u32);

// Codes are shared: OSMII and SMII both write 0, and USGMII and OSGMII both write 3. The trace
// kind records what each setter logs when its write fails: nothing, a plain message, or a message
// that also carries the status.
TEST_F(NifPma, RateSettersWriteTheirCode) {
  enum trace_kind { none, plain, with_status };
  const struct {
    const char* name;
    setter op;
    u32 code;
    trace_kind trace;
  } rows[] = {
      {"OSMII", tev_nif_set_pma_rate_OSMII, 0, plain},
      {"SMII", tev_nif_set_pma_rate_SMII, 0, plain},
      {"SGMII", tev_nif_set_pma_rate_SGMII, 1, plain},
      {"QSGMII", tev_nif_set_pma_rate_QSGMII, 2, with_status},
      {"USGMII", tev_nif_set_pma_rate_USGMII, 3, plain},
      {"OSGMII", tev_nif_set_pma_rate_OSGMII, 3, none},
      {"XFI", tev_nif_set_pma_rate_XFI, 4, with_status},
      {"XLAUI", tev_nif_set_pma_rate_XLAUI, 5, plain},
      {"CAUI", tev_nif_set_pma_rate_CAUI, 6, plain},
      {"DXI2", tev_nif_set_pma_rate_DXI2, 7, plain},
      {"DXI4", tev_nif_set_pma_rate_DXI4, 8, plain},
      {"SXI2", tev_nif_set_pma_rate_SXI2, 9, plain},
      {"SXI4", tev_nif_set_pma_rate_SXI4, 10, plain},
      {"25G", tev_nif_set_pma_rate_25G, 11, plain},
      {"XLAUI_2_40G", tev_nif_set_pma_rate_XLAUI_2_40G, 12, plain},
      {"20G", tev_nif_set_pma_rate_20G, 13, plain},
      {"XLAUI_2_50G", tev_nif_set_pma_rate_XLAUI_2_50G, 14, plain},
  };
  constexpr u32 kPort = 6;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The rate is preset to 7 and txPmaRst to 1. Each new code must replace 7, and the reset bit
    // must stay set.
    put(fld::NifPmaControl_pmaRate, 7, kPort);
    put(fld::NifPmaControl_txPmaRst, 1, kPort);
    // Clearing the log first means that a successful call must leave no record at all.
    vtlog_clear();
    const tev_status st = r.op(0, 1, 0, kPort);
    // The VN field has three bits: codes above 7 are refused and the field kept.
    if (kVariant == variant::VN && r.code > 7) {
      EXPECT_EQ(st, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
      EXPECT_EQ(get(fld::NifPmaControl_pmaRate, kPort), 7u);
    } else {
      EXPECT_EQ(st, ERR_ASIC_SW_OK);
      EXPECT_EQ(get(fld::NifPmaControl_pmaRate, kPort), r.code);
      EXPECT_TRUE(vtlog_records().empty());
    }
    EXPECT_EQ(get(fld::NifPmaControl_txPmaRst, kPort), 1u) << "the other fields are kept";

    vtlog_clear();
    // The first field write fails. The error trace names the port, asic and core taken from the
    // call's arguments: port 6, asic 0, core 1.
    kelfault::fail_nth("asic_reg_field_write", reg::NifPmaControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, 1, 0, kPort), ERR_ASIC_HW_DEVICE_ACCESS);
    const auto records = vtlog_records();
    switch (r.trace) {
      case none:
        EXPECT_TRUE(records.empty());
        break;
      case plain:
        EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "pmaRateFailed for port 6 asic 0 core 1, "));
        break;
      case with_status:
        EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "pmaRateFailed for port 6 asic 0 core 1 eCode 128 "));
        break;
    }
  }
}

// With enableScr set on port 2, the five logged words are checked. They set tx reset, set rx
// reset, write rate code 4, clear rx reset, and finally clear tx reset.
TEST_F(NifPma, XfiRateChangesUnderBothResets) {
  constexpr u32 kPort = 2;
  put(fld::NifPmaControl_enableScr, 1, kPort);
  watch();
  EXPECT_EQ(tev_nif_set_pma_control_XFI(0, 0, 0, kPort), ERR_ASIC_SW_OK);
  // Transmit held first and released last; the rate set in between.
  const u32 scr = 1u << 1, rx = 1u << 14, tx = 1u << 15, xfi = 4u << 8;
  EXPECT_EQ(pma_words_written(kPort),
            (std::vector<u32>{scr | tx, scr | tx | rx, scr | tx | rx | xfi, scr | tx | xfi, scr | xfi}));

  // A failing first write still leaves the other four made; the OR is returned.
  zemsim_test::reset();
  watch();
  // The first write, which sets tx reset, fails. The other four still run. The final tx clear
  // therefore logs xfi alone, and a txPmaRst trace is left for core 1.
  kelfault::fail_nth("asic_reg_field_write", reg::NifPmaControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_set_pma_control_XFI(0, 1, 0, kPort), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifPmaControl), 5u);
  EXPECT_EQ(pma_words_written(kPort), (std::vector<u32>{rx, rx | xfi, xfi, xfi}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "txPmaRst Failed for port 2 asic 0 core 1, "));
}

// Each op rewrites whole fields of one entry by read, set and write. With value 1, the IPG ops set
// transmit 12, receive2 4 and receive1 8. The reset ops set four bits, except that XFI leaves
// enableScr at 0.
TEST_F(NifPma, ReadModifyWrites) {
  using rmw = tev_status (*)(u32 asic, u32 port, u32 value);
  const struct {
    const char* what;
    rmw op;
    u16 reg;
    std::vector<std::pair<kel_field_ref, u64>> after;  // fields after the op with value 1
  } rows[] = {
      {"IPG_XFI",
       [](u32 a, u32 p, u32) { return tev_nif_mac_control_port_set_IPG_XFI(a, 0, p); },
       reg::NifMacControl,
       {{fld::NifMacControl_transmitIpg, 12},
        {fld::NifMacControl_receiveIpg2, 4},
        {fld::NifMacControl_receiveIpg1, 8}}},
      {"IPG_SGMII",
       [](u32 a, u32 p, u32) { return tev_nif_mac_control_port_set_IPG_SGMII(a, 0, p); },
       reg::NifMacControl,
       {{fld::NifMacControl_transmitIpg, 12},
        {fld::NifMacControl_receiveIpg2, 4},
        {fld::NifMacControl_receiveIpg1, 8}}},
      {"pma_control_reset",
       [](u32 a, u32 p, u32 v) { return tev_nif_pma_control_reset(a, 0, 0, p, v); },
       reg::NifPmaControl,
       {{fld::NifPmaControl_ignoreSerdesLos, 1},
        {fld::NifPmaControl_enableScr, 1},
        {fld::NifPmaControl_txPmaRst, 1},
        {fld::NifPmaControl_rxPmaRst, 1}}},
      {"hard_reset_OSGMII",
       [](u32 a, u32 p, u32 v) { return tev_nif_mac_hard_reset_OSGMII(a, 0, p, v); },
       reg::NifPmaControl,
       {{fld::NifPmaControl_ignoreSerdesLos, 1},
        {fld::NifPmaControl_enableScr, 1},
        {fld::NifPmaControl_txPmaRst, 1},
        {fld::NifPmaControl_rxPmaRst, 1}}},
      {"hard_reset_XFI",
       [](u32 a, u32 p, u32 v) { return tev_nif_mac_hard_reset_XFI(a, 0, p, v); },
       reg::NifPmaControl,
       {{fld::NifPmaControl_ignoreSerdesLos, 1},
        {fld::NifPmaControl_enableScr, 0},
        {fld::NifPmaControl_txPmaRst, 1},
        {fld::NifPmaControl_rxPmaRst, 1}}},
  };
  constexpr u32 kPort = 3;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The simulator is reset per row so that every field starts at 0. The `after` values then show
    // exactly what the op set.
    zemsim_test::reset();
    // A field outside the op's set is given 5. It must read 5 afterwards, which shows that the
    // read-modify-write keeps the rest of the entry.
    const kel_field_ref kept =
        r.reg == reg::NifPmaControl ? fld::NifPmaControl_pmaRate : fld::NifMacControl_maxMtu;
    put(kept, 5, kPort);
    EXPECT_EQ(r.op(0, kPort, 1), ERR_ASIC_SW_OK);
    for (const auto& [f, v] : r.after) EXPECT_EQ(get(f, kPort), v) << f.index;
    EXPECT_EQ(get(kept, kPort), 5u);
    // A failed read writes nothing.
    watch();
    // When the read fails, the op returns before its write. Otherwise it would write back a word
    // that was never read.
    kelfault::fail_nth("asic_reg_read", r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, kPort, 0), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(writes_logged(), 0u);
    // A failed field set is reported, and the entry is still written.
    watch();
    // When a field set fails, its status is still returned, yet asic_reg_write runs exactly once.
    // The entry is therefore written with whatever fields did get set.
    kelfault::fail_nth("asic_reg_field_set", r.reg, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(r.op(0, kPort, 0), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(kelfault::calls("asic_reg_write", r.reg), 1u);
  }
}

// Each writer sets one field of entry 9 and leaves entry 8 at 0. When its field write fails, the
// old value 1 stays. Four of the writers log an error naming port 9, asic 0 and core 2, while
// max_mtu and the FIFO depth log nothing.
TEST_F(NifPma, SingleFieldWritersAndTraces) {
  const struct {
    const char* what;
    tev_status (*op)(u32 asic, u32 core, u32 port, u32 value);
    kel_field_ref field;
    const char* trace;  // nullptr: none
  } rows[] = {
      {"tx_en", [](u32 a, u32 c, u32 p, u32 v) { return tev_nif_mac_tx_en(a, c, 0, p, v); },
       fld::NifMacControl_transmitEn, "transmitEnFailed for port 9 asic 0 core 2, "},
      {"transmit_ipg", [](u32 a, u32 c, u32 p, u32 v) { return tev_nif_set_transmit_ipg(a, c, 0, p, v); },
       fld::NifMacControl_transmitIpg, "transmitIpgFailed for port 9 asic 0 core 2, "},
      {"tx_reset", [](u32 a, u32 c, u32 p, u32 v) { return tev_nif_pma_control_tx_reset(a, c, 0, p, v); },
       fld::NifPmaControl_txPmaRst, "txPmaRst Failed for port 9 asic 0 core 2, "},
      {"rx_reset", [](u32 a, u32 c, u32 p, u32 v) { return tev_nif_pma_control_rx_reset(a, c, 0, p, v); },
       fld::NifPmaControl_rxPmaRst, "rxPmaRst Failed for port 9 asic 0 core 2, "},
      {"max_mtu", [](u32 a, u32 c, u32 p, u32 v) { return tev_nif_mac_set_max_mtu(a, c, p, v); },
       fld::NifMacControl_maxMtu, nullptr},
      {"fifo_depth",
       [](u32 a, u32 c, u32 p, u32 v) { return tev_nif_mac_set_epf_nif_port_fifo_depth_size(a, c, 0, p, v); },
       fld::EpfNifPortFifoDepth_size, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.op(0, 2, 9, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 9), 1u);
    EXPECT_EQ(get(r.field, 8), 0u);
    vtlog_clear();
    // A field reference carries its register, so the failure hits whichever register the current
    // row writes.
    kelfault::fail_nth("asic_reg_field_write", r.field.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, 2, 9, 0), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(get(r.field, 9), 1u);
    if (r.trace)
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    else
      EXPECT_TRUE(vtlog_records().empty());
  }
}

// The port argument 0x10004 lands on entry 4, so only the low 16 bits select the entry. Each call
// makes exactly two field writes, one for receiveEn and one for transmitEn.
TEST_F(NifPma, PathResetSwitchesReceiveThenTransmit) {
  for (u32 on : {1u, 0u}) {
    watch();
    EXPECT_EQ(tev_nif_mac_path_reset(0, 0, 0, 0x10004, &on), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifMacControl_receiveEn, 4), on);
    EXPECT_EQ(get(fld::NifMacControl_transmitEn, 4), on);
    const auto w = zemsim_test::logged_writes();
    ASSERT_EQ(w.size(), 2u);
  }
  // The second switch is made after a failed first.
  u32 on = 1;
  // Both enables are 0 from the loop. With the first write failing, only transmitEn becomes 1,
  // which shows that receive is switched first and a failure does not stop transmit.
  kelfault::fail_nth("asic_reg_field_write", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mac_path_reset(0, 0, 0, 4, &on), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::NifMacControl_transmitEn, 4), 1u);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, 4), 0u);
  EXPECT_EQ(tev_nif_mac_path_reset(0, 0, 0, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The two words form one field, with mask[0] low and mask[1] high. For example, 0x5 and 0x80000001
// give 0x580000001. A write flag of 0 splits the field back into the same two words.
TEST_F(NifPma, PortResetMaskFoldsFailuresIntoParam) {
  u32 mask[2] = {0x80000001u, 0x5u};
  EXPECT_EQ(tev_nif_port_reset_control(0, 0, 0, 0, mask, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifPortResetControl_portReset), 0x580000001ull);
  u32 back[2] = {};
  EXPECT_EQ(tev_nif_port_reset_control(0, 0, 0, 0, back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[0], 0x80000001u);
  EXPECT_EQ(back[1], 0x5u);
  // A failed read: 2, the caller's mask untouched, nothing written.
  for (const char* op : {"asic_reg_read", "asic_reg_write"}) {
    SCOPED_TRACE(op);
    kelfault::fail_nth(op, reg::NifPortResetControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    u32 m[2] = {1, 2};
    EXPECT_EQ(tev_nif_port_reset_control(0, 0, 0, 0, m, std::string_view(op) == "asic_reg_write"),
              ERR_ASIC_SW_PARAM);
    EXPECT_EQ(m[0], 1u);
    EXPECT_EQ(m[1], 2u);
  }
  // A mask wider than the field.
  u32 wide[2] = {0, 0xFFFFFFFFu};
  EXPECT_EQ(tev_nif_port_reset_control(0, 0, 0, 0, wide, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(get(fld::NifPortResetControl_portReset), 0x580000001ull);

  // The limit uses the same flag convention: 1 writes *limit, and 0 reads the field back through
  // the same pointer.
  u32 limit = 1;
  EXPECT_EQ(tev_nif_global_control_macNum12Limit(0, 0, 0, &limit, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(mac_limit()), 1u);
  limit = 0;
  EXPECT_EQ(tev_nif_global_control_macNum12Limit(0, 0, 0, &limit, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(limit, 1u);
}

// Each reader copies whole words of its entry: two for MAC control and global control, one for PMA
// control and MAC status. Each value is planted directly, so any shift or mask would show.
TEST_F(NifPma, WholeRegisterReaders) {
  poke(reg::NifMacControl, 5, 0, 0x11111111);
  poke(reg::NifMacControl, 5, 1, 0x22222222);
  poke(reg::NifPmaControl, 5, 0, 0x4321);
  poke(reg::NifMacStatus, 5, 0, 0x6);
  poke(reg::NifGlobalControl, 0, 0, 0x33);
  poke(reg::NifGlobalControl, 0, 1, 0x44);
  u32 two[2] = {};
  EXPECT_EQ(tev_nif_get_mac_control(0, 0, 0, 5, two), ERR_ASIC_SW_OK);
  EXPECT_EQ(two[0], 0x11111111u);
  EXPECT_EQ(two[1], 0x22222222u);
  EXPECT_EQ(tev_nif_get_global_control(0, 0, 0, 0, two), ERR_ASIC_SW_OK);
  EXPECT_EQ(two[0], 0x33u);
  EXPECT_EQ(two[1], 0x44u);
  u32 one = 0;
  EXPECT_EQ(tev_nif_get_pma_control(0, 0, 0, 5, &one), ERR_ASIC_SW_OK);
  EXPECT_EQ(one, 0x4321u);
  EXPECT_EQ(tev_nif_get_mac_status(0, 0, 0, 5, &one), ERR_ASIC_SW_OK);
  EXPECT_EQ(one, 0x6u);
  // Nothing handed back after a failed read.
  one = 0xAA;
  // After the failed read, the output keeps 0xAA. These readers only store on success.
  kelfault::fail_nth("asic_reg_read", reg::NifMacStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_get_mac_status(0, 0, 0, 5, &one), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(one, 0xAAu);
  // Entry 200 is past the PMA control table, so the call is refused with an out-of-bound status.
  EXPECT_EQ(tev_nif_get_pma_control(0, 0, 0, 200, &one), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  // The scratch word: the read form stores 0 after a failed read.
  u32 scratch = 0xCAFE;
  // With flag 1 the word 0xCAFE is stored. With flag 0 it is read back through the same pointer.
  EXPECT_EQ(tev_nif_scratch_reg_access(0, 0, 0, 0, 0, &scratch, 1), ERR_ASIC_SW_OK);
  scratch = 0;
  EXPECT_EQ(tev_nif_scratch_reg_access(0, 0, 0, 0, 0, &scratch, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(scratch, 0xCAFEu);
  kelfault::fail_nth("asic_reg_read", reg::NifScratch, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_scratch_reg_access(0, 0, 0, 0, 0, &scratch, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(scratch, 0u);
}

// Each routine here returns OK. accesses_logged counts both reads and writes since watch(), and it
// must stay 0 across every call. On VN only the stub list runs.
TEST_F(NifPma, ThresholdResetAndStubsTouchNothingHere) {
  watch();
  // The KVRN MAC settings and soft reset and the NRU lane select are VN's own
  // (tested there).
  if (kVariant != variant::VN) {
    EXPECT_EQ(tev_nif_mac_threshold_reset(0, 0, 3), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_nif_kvrn_mac_soft_reset(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_nif_nru_control_config(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  }
  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  for (stub s : {tev_get_tre_reg_scratch_value, tev_mac_logic_reset, tev_mac_tx_config, tev_mac_tx_port_speed,
                 tev_mac_rx_config, tev_extra_mac_config, tev_nif_mac_tx_crc_enable,
                 tev_nif_mac_rx_crc_enable, tev_nif_mac_rx_crc_strip, tev_nif_mac_remote_fault_enable})
    EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace

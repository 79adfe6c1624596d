// The VN driver's KVRN MAC accessors: reset vectors, GE modes and
// auto-negotiation controls of the top register file, the one-port receive
// and transmit files, the MAC enables and the soft resets.
#include "ports/ports_fixture.h"
#include "regdb_families.h"

namespace {

// Fixture for the KVRN tests. kTop is the top register file. top_writes counts whole-register
// writes to it, which tells read-modify-write accessors apart from accessors that use a single
// field write.
class KvrnVn : public Ports {
 protected:
  static constexpr u16 kTop = reg::NifKvrnKvrntopRegfile;
  static unsigned top_writes() { return kelfault::calls("asic_reg_write", kTop); }
};

using reset_op = tev_status (*)(u32, u32, u32, u8*, u32, u32);
// The eight top-file reset accessors, each paired with its per-port bit vector. The reset test
// uses this table, and so does the test that checks the common KVRN reset sets bit 6 in all eight
// vectors.
const struct {
  reset_op op;
  kel_field_ref vector;
} kResets[] = {
    {tev_nif_kvrn_top_rx_mac_logic_reset, fld::NifKvrnKvrntopRegfile_rxMacLogicRst},
    {tev_nif_kvrn_top_rx_mac_slave_reset, fld::NifKvrnKvrntopRegfile_rxMacSlaveRst},
    {tev_nif_kvrn_top_rx_pcs_logic_reset, fld::NifKvrnKvrntopRegfile_rxPcsLogicRst},
    {tev_nif_kvrn_top_rx_pcs_slave_reset, fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst},
    {tev_nif_kvrn_top_tx_mac_logic_reset, fld::NifKvrnKvrntopRegfile_txMacLogicRst},
    {tev_nif_kvrn_top_tx_mac_slave_reset, fld::NifKvrnKvrntopRegfile_txMacSlaveRst},
    {tev_nif_kvrn_top_tx_pcs_logic_reset, fld::NifKvrnKvrntopRegfile_txPcsLogicRst},
    {tev_nif_kvrn_top_tx_pcs_slave_reset, fld::NifKvrnKvrntopRegfile_txPcsSlaveRst},
};

// ---------------------------------------------------------------------------
// Top register file

TEST_F(KvrnVn, ResetAccessorsMoveOnePortBitOfTheirVector) {
  // Setting ports 3 and 5 gives 0x08 | 0x20 = 0x28, and clearing port 3 leaves 0x20. Every other
  // vector is zeroed first and checked afterwards, so each accessor must touch only its own
  // vector.
  for (const auto& r : kResets) {
    SCOPED_TRACE(r.vector.index);
    for (const auto& other : kResets) put(other.vector, 0);
    u8 v = 1;
    EXPECT_EQ(r.op(0, 0, 3, &v, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(r.op(0, 0, 5, &v, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.vector), 0x28u);
    v = 0;
    EXPECT_EQ(r.op(0, 0, 3, &v, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.vector), 0x20u);
    for (const auto& other : kResets) {
      if (other.vector.index == r.vector.index) continue;
      EXPECT_EQ(get(other.vector), 0u) << other.vector.index;
    }
    // A read answers whether any port is held, whichever port it names.
    v = 9;
    // A read sets the output to 1 when any bit is set, whatever the port argument is. Here port
    // 0's bit is clear but port 5's is set.
    EXPECT_EQ(r.op(0, 0, 0, &v, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 1);
    // Only 1 sets: 2 clears.
    v = 2;
    // Writing a value other than 1 clears the port's bit rather than being refused: 2 clears port
    // 5, which empties the vector.
    EXPECT_EQ(r.op(0, 0, 5, &v, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.vector), 0u);
    v = 9;
    EXPECT_EQ(r.op(0, 0, 5, &v, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 0);
  }
}

// Port 12 is bit 12, one past the twelve port bits. Setting it is refused, yet one whole-register
// write still happens. Clearing bit 12 succeeds and changes nothing.
TEST_F(KvrnVn, ResetBitsPastTheTwelvePorts) {
  const kel_field_ref f = fld::NifKvrnKvrntopRegfile_rxMacLogicRst;
  put(f, 0x20);
  u8 v = 1;
  watch();
  // Bit 12 does not fit the vector: refused, the image written back as read.
  EXPECT_EQ(tev_nif_kvrn_top_rx_mac_logic_reset(0, 0, 12, &v, 1, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(top_writes(), 1u);
  EXPECT_EQ(get(f), 0x20u);
  v = 0;
  EXPECT_EQ(tev_nif_kvrn_top_rx_mac_logic_reset(0, 0, 12, &v, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(f), 0x20u);
  // No bit at all from 32 on; the port is taken as 16 bits.
  v = 1;
  // Port 40 maps to no bit, so setting it succeeds and the vector stays 0x20. Port 0x10003 is cut
  // to its low 16 bits, which is 3, so bit 3 is set and the vector becomes 0x28.
  EXPECT_EQ(tev_nif_kvrn_top_rx_mac_logic_reset(0, 0, 40, &v, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(f), 0x20u);
  EXPECT_EQ(tev_nif_kvrn_top_rx_mac_logic_reset(0, 0, 0x10003, &v, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(f), 0x28u);
}

// While every read of the top file fails, reads and writes through the reset and GE-mode accessors
// return ERR_ASIC_SW_PARAM, not the hardware status. They write nothing and leave the caller's
// value alone.
TEST_F(KvrnVn, TopAccessorFailuresAreTwoAndLeaveTheValue) {
  put(fld::NifKvrnKvrntopRegfile_port08_geMode, 3);
  watch();
  kelfault::fail_always("asic_reg_read", kTop, ERR_ASIC_HW_DEVICE_ACCESS);
  u8 flag = 9;
  u32 mode = 9;
  EXPECT_EQ(tev_nif_kvrn_top_tx_pcs_slave_reset(0, 0, 1, &flag, 0, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_nif_kvrn_top_tx_pcs_slave_reset(0, 0, 1, &flag, 1, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_nif_kvrn_top_port08_ge_mode(0, 0, 0, &mode, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(mode, 9u);
  EXPECT_EQ(top_writes(), 0u) << "nothing written without the image";
  // Clears the read failure, so the next calls get as far as the write-back, and that is now what
  // fails.
  kelfault::reset();
  kelfault::fail_always("asic_reg_write", kTop, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_kvrn_top_tx_pcs_slave_reset(0, 0, 1, &flag, 1, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_nif_kvrn_top_port08_ge_mode(0, 0, 0, &mode, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_port08_geMode), 3u);
}

// Each port 8-11 GE-mode accessor changes only its own 4-bit field among the twelve in
// nif::kKvrnGeMode.
TEST_F(KvrnVn, GeModeAccessorsOfPortsEightToEleven) {
  using ge_op = tev_status (*)(u32, u32, u32, u32*, u32);
  const struct {
    ge_op op;
    u32 port;
  } rows[] = {{tev_nif_kvrn_top_port08_ge_mode, 8},
              {tev_nif_kvrn_top_port09_ge_mode, 9},
              {tev_nif_kvrn_top_port10_ge_mode, 10},
              {tev_nif_kvrn_top_port11_ge_mode, 11}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.port);
    // All twelve modes start at 7, so a write to any other port's field would show up.
    for (const kel_field_ref& f : nif::kKvrnGeMode) put(f, 7);
    u32 v = 4;
    // The port argument is not used: the operation names its port.
    EXPECT_EQ(r.op(0, 0, 2, &v, 1), ERR_ASIC_SW_OK);
    for (u32 p = 0; p < 12; ++p) EXPECT_EQ(get(nif::kKvrnGeMode[p]), p == r.port ? 4u : 7u) << p;
    v = 0;
    EXPECT_EQ(r.op(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 4u);
    // Too wide for the 4-bit field: refused, the mode kept.
    v = 16;
    // 16 needs five bits, so the accessor refuses it with ERR_ASIC_SW_PARAM, and the field keeps
    // the 4 written before.
    EXPECT_EQ(r.op(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(get(nif::kKvrnGeMode[r.port]), 4u);
  }
}

// The lane is the second argument here, not the third. The accessor uses exactly one field write
// and no whole-register write, so lane 10's control is left as it was.
TEST_F(KvrnVn, LaneAutonegIsOneFieldAccessWithTheAccessStatus) {
  put(fld::NifKvrnKvrntopRegfile_anCtlLn10, 1);
  u32 v = 3;
  watch();
  EXPECT_EQ(tev_nif_kvrn_top_reg_file_autoneg(0, 2, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", kTop), 1u);
  EXPECT_EQ(top_writes(), 0u);
  // Fixes where lane 2's control sits in the register, so the field reference used by get matches
  // the one the accessor writes.
  EXPECT_EQ(fld::NifKvrnKvrntopRegfile_anCtlLn2.index, 28);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_anCtlLn2), 3u);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_anCtlLn10), 1u);
  v = 0;
  EXPECT_EQ(tev_nif_kvrn_top_reg_file_autoneg(0, 10, 0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1u);

  // No lane 12: nothing touched, a read answers 0.
  watch();
  v = 3;
  // Lane 12 does not exist. A write returns OK and touches nothing; a read returns OK and sets the
  // output to 0.
  EXPECT_EQ(tev_nif_kvrn_top_reg_file_autoneg(0, 12, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 3u);
  EXPECT_EQ(tev_nif_kvrn_top_reg_file_autoneg(0, 12, 0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(accesses_logged(), 0u);

  // Failures come back as the access layer gave them.
  v = 4;
  // 4 does not fit the control field. The width refusal comes back from the field write as is,
  // unlike the top-file accessors, which return ERR_ASIC_SW_PARAM.
  EXPECT_EQ(tev_nif_kvrn_top_reg_file_autoneg(0, 2, 0, &v, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  kelfault::fail_nth("asic_reg_field_read", kTop, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  v = 9;
  EXPECT_EQ(tev_nif_kvrn_top_reg_file_autoneg(0, 2, 0, &v, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(v, 9u);
}

// Unlike the lane accessor above, this path reads the whole top register, changes the port's lane
// control in that image and writes the whole register back: one read and one write. Lane 3's
// control survives.
TEST_F(KvrnVn, PortHardwareAutonegWritesThePortsLaneThroughTheImage) {
  put(fld::NifKvrnKvrntopRegfile_anCtlLn3, 1);
  u32 v = 2;
  watch();
  EXPECT_EQ(tev_nif_port_enable_hw_autoneg(0, 0, 4, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_read", kTop), 1u);
  EXPECT_EQ(top_writes(), 1u);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_anCtlLn4), 2u);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_anCtlLn3), 1u);

  // Without write: the image is read, nothing else.
  watch();
  v = 3;
  EXPECT_EQ(tev_nif_port_enable_hw_autoneg(0, 0, 4, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 3u);
  EXPECT_EQ(top_writes(), 0u);

  // A port without a lane, a control too wide, a failed read: 2, nothing written.
  const struct {
    u32 port, control;
    bool fail_read;
  } refused[] = {{12, 1, false}, {4, 4, false}, {4, 1, true}};
  for (const auto& r : refused) {
    // The trace number is port*10+control: 121 for port 12, 44 for the control that is too wide,
    // 41 for the failed read.
    SCOPED_TRACE(r.port * 10 + r.control);
    watch();
    if (r.fail_read) kelfault::fail_nth("asic_reg_read", kTop, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    v = r.control;
    EXPECT_EQ(tev_nif_port_enable_hw_autoneg(0, 0, r.port, &v, 1), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(top_writes(), 0u);
  }
  // None of the refused calls changed lane 4's control, which is still the 2 written earlier.
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_anCtlLn4), 2u);
  EXPECT_EQ(tev_nif_port_enable_hw_autoneg(0, 0, 4, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

// ---------------------------------------------------------------------------
// One-port files

TEST_F(KvrnVn, OnePortSelectsAndThreshold) {
  using word_op = tev_status (*)(u32, u32, u32, u32*, u32);
  // The lambdas pass 0 as the sixth argument, which makes the two six-argument accessors fit
  // word_op. Capture-less lambdas convert to function pointers, so they can sit in the table.
  const struct {
    const char* what;
    word_op op;
    kel_field_ref field;
    u32 value;
  } rows[] = {
      {"rx preamble",
       [](u32 a, u32 c, u32 p, u32* v, u32 w) {
         return tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(a, c, p, v, w, 0);
       },
       fld::NifKvrnMacrx1portRegfile_RxPremSel, 1},
      {"rx crc", tev_nif_kvrn_mac_rx1_port_rx_crc_sel, fld::NifKvrnMacrx1portRegfile_RxCrcSel, 3},
      {"tx preamble", tev_nif_kvrn_mac_tx1_port_tx_preamble_sel, fld::NifKvrnMactx1portRegfile_TxPremSel, 2},
      {"tx threshold",
       [](u32 a, u32 c, u32 p, u32* v, u32 w) {
         return tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(a, c, p, v, w, 0);
       },
       fld::NifKvrnMactx1portRegfile_TxTuaWrThres, 11},
  };
  // get(field, port) reads one port's entry. Writing port 7 must leave port 6 at 0.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    u32 v = r.value;
    EXPECT_EQ(r.op(0, 0, 7, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 7), r.value);
    EXPECT_EQ(get(r.field, 6), 0u) << "one entry per port";
    v = 0;
    EXPECT_EQ(r.op(0, 0, 7, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.value);
    // Too wide, no port 12, a failed read: 2, and a read leaves the value.
    v = 16;
    // Too wide a value, port 12 and a failed read all return ERR_ASIC_SW_PARAM. In the last two
    // cases v stays 9.
    EXPECT_EQ(r.op(0, 0, 7, &v, 1), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(get(r.field, 7), r.value);
    v = 9;
    EXPECT_EQ(r.op(0, 0, 12, &v, 0), ERR_ASIC_SW_PARAM);
    kelfault::fail_nth("asic_reg_read", r.field.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, 0, 7, &v, 0), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(v, 9u);
  }
}

// Any nonzero value sets the flag: 7 is written as 1. A read returns the flag as 0 or 1.
TEST_F(KvrnVn, CrcOverwriteIsAFlag) {
  u8 v = 7;
  EXPECT_EQ(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(0, 0, 2, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxCrcOvrWr, 2), 1u);
  v = 9;
  EXPECT_EQ(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(0, 0, 2, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1);
  v = 0;
  EXPECT_EQ(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(0, 0, 2, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxCrcOvrWr, 2), 0u);
}

// Both enables on port 4 start at 1. A value of 2 skips that direction: no write, and the enable
// keeps 1. Any other value is written. writes counts field writes, so 2,2 makes none and 0,0 makes
// two.
TEST_F(KvrnVn, EnablesLeaveADirectionGivenTwo) {
  const kel_field_ref tx = fld::NifKvrnMactx1portRegfile_TxEn;
  const kel_field_ref rx = fld::NifKvrnMacrx1portRegfile_RxEn;
  const struct {
    u32 tx, rx;
    u64 tx_after, rx_after;
    size_t writes;
  } rows[] = {{2, 2, 1, 1, 0}, {0, 2, 0, 1, 1}, {2, 0, 1, 0, 1}, {0, 0, 0, 0, 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.tx * 10 + r.rx);
    put(tx, 1, 4);
    put(rx, 1, 4);
    watch();
    EXPECT_EQ(tev_nif_mackvrn_enadis_txrx(0, 0, 4, r.tx, r.rx), ERR_ASIC_SW_OK);
    EXPECT_EQ(writes_logged(), r.writes);
    EXPECT_EQ(get(tx, 4), r.tx_after);
    EXPECT_EQ(get(rx, 4), r.rx_after);
  }
  // Both are tried; the statuses are ORed.
  kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnMactx1portRegfile, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The transmit write fails by injection. The receive value 3 is too wide for the field. Both
  // writes are attempted and the two statuses are ORed into the result.
  EXPECT_EQ(tev_nif_mackvrn_enadis_txrx(0, 0, 4, 1, 3),
            ERR_ASIC_HW_DEVICE_ACCESS | ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  // Read back as flags; a failed read leaves the flag.
  put(rx, 1, 4);
  u8 on = 9;
  // The receive enable was set to 1 just above. The transmit enable is still 0 from the last table
  // row, because the failed write left it unchanged.
  EXPECT_EQ(tev_nif_kvrn_mac_get_rx_en(0, 0, 4, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(tev_nif_kvrn_mac_get_tx_en(0, 0, 4, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 0);
  on = 9;
  kelfault::fail_nth("asic_reg_field_read", reg::NifKvrnMacrx1portRegfile, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_kvrn_mac_get_rx_en(0, 0, 4, &on), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(on, 9);

  // Sets the receive local MII loopback field for port 4.
  EXPECT_EQ(tev_nif_kvrn_mac_set_rx_lcl_mii_lpbck(0, 0, 4, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxLclEndMiiLpBck, 4), 1u);
}

// The common body's KVRN operations reach the accessors above.
TEST_F(KvrnVn, CommonOperationsUseTheseAccessors) {
  // The common threshold reset programs port 6 through the one-port accessors: receive preamble
  // select 1 and transmit write threshold 8.
  EXPECT_EQ(tev_nif_mac_threshold_reset(0, 0, 6), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxPremSel, 6), 1u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxTuaWrThres, 6), 8u);
  // Reset of port 6 sets bit 6, which is 0x40, in all eight vectors of kResets.
  EXPECT_EQ(tev_nif_mac_kvrn_reset(0, 0, 6, 1), ERR_ASIC_SW_OK);
  for (const auto& r : kResets) EXPECT_EQ(get(r.vector), 0x40u) << r.vector.index;
}

// ---------------------------------------------------------------------------
// Soft resets

TEST_F(KvrnVn, SoftResetAccessor) {
  const kel_field_ref f = fld::NifKvrnSoftReset_kvrnSoftRst;
  u8 v = 1;
  // The port is the fourth argument. Unlike the top-file reset vectors, this accessor refuses 2
  // with ERR_ASIC_SW_PARAM and keeps the field at 1.
  EXPECT_EQ(tev_nif_kvrn_soft_reset(0, 0, 0, 3, &v, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(f), 1u);
  v = 9;
  EXPECT_EQ(tev_nif_kvrn_soft_reset(0, 0, 0, 3, &v, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1);
  v = 2;
  EXPECT_EQ(tev_nif_kvrn_soft_reset(0, 0, 0, 3, &v, 1, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(get(f), 1u);
  v = 9;
  kelfault::fail_nth("asic_reg_read", reg::NifKvrnSoftReset, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed read becomes ERR_ASIC_SW_PARAM and leaves v as it was.
  EXPECT_EQ(tev_nif_kvrn_soft_reset(0, 0, 0, 3, &v, 0, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(v, 9);
}

TEST_F(KvrnVn, SoftResetPulse) {
  const kel_field_ref f = fld::NifKvrnSoftReset_kvrnSoftRst;
  watch();
  // The pulse is two field writes, 1 then 0, so the soft reset ends released.
  EXPECT_EQ(tev_nif_kvrn_mac_soft_reset(0, 1, 0, 3, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(writes_logged(), 2u);
  EXPECT_EQ(zemsim_test::logged_writes()[0].value, 1u);
  EXPECT_EQ(get(f), 0u);

  // A failed step is traced and ends the pulse.
  for (unsigned nth : {1u, 2u}) {
    SCOPED_TRACE(nth);
    watch();
    vtlog_clear();
    // Failing write nth stops the pulse right there, with exactly nth writes made. The hardware
    // status is returned, and one error trace names the port, the ASIC and the core.
    kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnSoftReset, nth, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_nif_kvrn_mac_soft_reset(0, 1, 0, 3, 0), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnSoftReset), nth);
    EXPECT_EQ(
        vtlog_count(VTLOG_ERROR, "tev_nif_kvrn_mac_soft_reset: kvrnSoftRstFailed for port 3 asic 0 core 1, "),
        1u);
  }
}

}  // namespace

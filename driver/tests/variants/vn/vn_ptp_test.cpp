// The VN PTP deltas: the FIFO clear over the MAC control's reset alone, the
// I/O control word of the clock bring-up, and the timestamp FIFO geometry of
// the undivided FIFO.
#include "tev_field_fixture.h"

namespace {

constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
constexpr u32 kPort = 9;

class VnPtp : public FieldBringUp {};

TEST_F(VnPtp, FifoClearPulsesTheMacControlResetAlone) {
  put(fld::NifMacControl_receiveEn, 1, kPort);
  watch();
  EXPECT_EQ(tev_ptp_clear_entries(0, 0, 0, kPort, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifMacControl), 2u);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifMacControl), 2u);
  EXPECT_EQ(kelfault::calls(nullptr, reg::NifExtraMacControl), 0u);
  EXPECT_EQ(get(fld::NifMacControl_ptpFifoReset, kPort), 0u);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, kPort), 1u);
  // The bit raised on the way is left set when the second read fails.
  kelfault::fail_nth("asic_reg_read", reg::NifMacControl, 2, kHw);
  EXPECT_EQ(tev_ptp_clear_entries(0, 0, 0, kPort, 0), kHw);
  EXPECT_EQ(get(fld::NifMacControl_ptpFifoReset, kPort), 1u);
}

// The I/O control word: first cleared, then the clock output enable (bit 8)
// and the flexible timer's soft reset (bit 15), with the PTP clock inputs
// ignored (bit 0) only for the native clock.
TEST_F(VnPtp, ClockBringUpIoControlWord) {
  const struct {
    u32 source;
    u32 word;
  } rows[] = {{0, 0x8101}, {3, 0x8100}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.source);
    zemsim_test::reset();
    const ptp_clock_config cfg{row.source, 0, 0, 0, 0, 0};
    watch();
    EXPECT_EQ(tev_ptp_clk_init(0, &cfg), ERR_ASIC_SW_OK) << "no request for a field the register lacks";
    std::vector<u32> io;
    for (const ZemsimAccess& w : zemsim_test::logged_writes())
      if (w.address == addr(reg::TreIoCtrlReg)) io.push_back(w.value);
    EXPECT_EQ(io, (std::vector<u32>{0, row.word}));
  }
}

TEST_F(VnPtp, TimestampFifoGeometry) {
  watch();
  u32 size = 0;
  EXPECT_EQ(tev_get_nif_ts_fifo_table_size(&size), ERR_ASIC_SW_OK);
  EXPECT_EQ(size, 512u);
  u16 count = 0;
  u8 first = 9;
  EXPECT_EQ(tev_get_num_of_nif_mac_per_fifo(&count, &first), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 54);
  EXPECT_EQ(first, 0);
  u8 fifos = 0;
  EXPECT_EQ(tev_get_ptp_num_nif_fifos_per_inst(0, 0, &fifos), ERR_ASIC_SW_OK);
  EXPECT_EQ(fifos, 1);
  EXPECT_EQ(accesses_logged(), 0u) << "answered from the database";
}

}  // namespace

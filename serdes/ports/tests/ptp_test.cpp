// The PTP device and PTP port objects: packed records, the clock set-up, the
// timestamping switch and the commands.
#include <cstring>

#include "dev_port_ptp.h"
#include "port_fixture.h"
#include "tev/ports.h"

namespace {

// Fixture holding one PTP device object built from a record whose set fields all differ (ASIC 1,
// then 0x11 to 0x19), so each test can tell which record field reached which driver argument or
// trace.
class PtpDev : public PortObjects {
 protected:
  void* dev = nullptr;
  void SetUp() override {
    PortObjects::SetUp();
    dev_port_ptp_dev_cfg cfg{};
    cfg.asic = 1;
    cfg.ptp_clock = 0x11;
    cfg.sync_pulse = 0x12;
    cfg.assertion_count = 0x13;
    // A drift above 32 bits shows whether both halves of the 64-bit field reach the driver.
    cfg.drift_ns = 0x1415161718ull;
    cfg.sub_ns = 0x19;
    dev = ready(DEV_PORT_TYPE_PTP_DEV, cfg);
    // Drops the traces of object creation, so later vtlog_traced checks match only what the test's
    // own calls logged.
    vtlog_clear();
  }
  void TearDown() override {
    cleanup(dev);
    PortObjects::TearDown();
  }
  // Queues one successful answer for the visit-table lookup that writes the index into its fourth
  // argument; answers are used in order, so entry_of(3) then entry_of(4) answers the first and
  // then the second lookup.
  static void entry_of(u32 index) {
    answer("tev_offload_get_visit_table_entry", 0,
           [index](const fake_tev::call& c) { *c.out<u32>(3) = index; });
  }
};

// Builds the record from raw bytes, so the test pins the packed layout: with only byte 8 set,
// clock init must receive 2 as its ASIC argument.
TEST_F(PtpDev, PackedRecordIsReadAtItsBytePositions) {
  unsigned char raw[sizeof(dev_port_ptp_dev_cfg)] = {};
  raw[8] = 2;  // the ninth byte: the ASIC
  dev_port_ptp_dev_cfg cfg;
  std::memcpy(&cfg, raw, sizeof cfg);
  void* obj = ready(DEV_PORT_TYPE_PTP_DEV, cfg);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  EXPECT_EQ(fake_tev::calls("tev_ptp_clk_init").at(0).args[0], 2u);
  cleanup(obj);
}

TEST_F(PtpDev, StartProgramsTheClockFromTheRecord) {
  // The clock-init call is answered with status 0x80, which start reports as
  // DEV_PORT_DRIVER_FAILED; the call is still recorded with its arguments.
  answer("tev_ptp_clk_init", 0x80);
  EXPECT_EQ(dev_port_start(dev), DEV_PORT_DRIVER_FAILED);
  const fake_tev::call c = fake_tev::calls("tev_ptp_clk_init").at(0);
  EXPECT_EQ(c.args[0], 1u);
  // The second argument is read as a ptp_clock_config, and each field must carry the record field
  // of the same value.
  const ptp_clock_config cfg = c.record<ptp_clock_config>(1);
  EXPECT_EQ(cfg.clock_source, 0x11u);
  EXPECT_EQ(cfg.internal_sync, 0x12u);
  EXPECT_EQ(cfg.unused0, 0x13u) << "the assertion count rides in the word the driver does not read";
  EXPECT_EQ(cfg.drift_ns, 0x1415161718ull);
  EXPECT_EQ(cfg.drift_sub_ns, 0x19u);
  // The trace prints the clock, pulse, count and sub-ns values in decimal (0x11 as 17, 0x19 as 25)
  // but the drift in hex, so 0x1415161718 appears as 1415161718.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "DBG:tev ptp clock init for asic 1, ptp clk 17, int sync pulse 18, assertion "
                           "count 19 driftNs 1415161718, subNs 25"));
  // Forgets the recorded calls, so the size check below counts only the call made by the
  // clock-init command.
  fake_tev::reset();
  EXPECT_EQ(command(dev, DEV_PORT_PTP_CLOCK_INIT), DEV_PORT_OK) << "command 5 runs the same set-up";
  EXPECT_EQ(fake_tev::calls("tev_ptp_clk_init").size(), 1u);
}

TEST_F(PtpDev, ReadClockFillsTheAsicsElement) {
  // The fake fills seconds (3, fourth argument) and nanoseconds (250, fifth argument); the command
  // combines them as 3 * 1000000000 + 250 = 3000000250.
  answer("tev_ptp_get_system_clock", 0, [](const fake_tev::call& c) {
    *c.out<u64>(3) = 3;
    *c.out<u32>(4) = 250;
  });
  // Only the element indexed by the object's ASIC (1) is written; the 7s left in elements 0 and 2
  // show the rest is untouched.
  u64 times[3] = {7, 7, 7};
  EXPECT_EQ(command(dev, DEV_PORT_PTP_READ_CLOCK, times), DEV_PORT_OK);
  EXPECT_EQ(times[0], 7u);
  EXPECT_EQ(times[1], 3000000250ull);
  EXPECT_EQ(times[2], 7u);
  const fake_tev::call c = fake_tev::calls("tev_ptp_get_system_clock").at(0);
  EXPECT_EQ(c.args[0], 1u);
  EXPECT_EQ(c.args[1], 0u);
  EXPECT_EQ(c.args[2], 0u);
  // The trace shows the combined value in hex: 3000000250 is 0xB2D05EFA.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:dev port read asic clk 1 ts b2d05efa"));
}

TEST_F(PtpDev, AFailedClockReadStoresZero) {
  // On failure the ASIC's element is still written, with zero, and the 0x80 status becomes
  // DEV_PORT_DRIVER_FAILED.
  answer("tev_ptp_get_system_clock", 0x80);
  u64 times[2] = {7, 7};
  EXPECT_EQ(command(dev, DEV_PORT_PTP_READ_CLOCK, times), DEV_PORT_DRIVER_FAILED);
  EXPECT_EQ(times[1], 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to read asic clk 1"));
}

TEST_F(PtpDev, TimestampingSwitchesBothBanksThenTheNif) {
  // The signature-bank lookup gets index 3 and the nif-timestamp-bank lookup gets index 4.
  entry_of(3);
  entry_of(4);
  u32 on = 1;
  EXPECT_EQ(command(dev, DEV_PORT_PTP_TIMESTAMPING, &on), DEV_PORT_OK);
  EXPECT_EQ(
      fake_tev::names(),
      (std::vector<std::string>{"tev_offload_get_visit_table_entry", "tev_offload_enable_visit_table_entry",
                                "tev_offload_get_visit_table_entry", "tev_offload_enable_visit_table_entry",
                                "tev_ptp_enable_timestamp"}));
  const auto calls = fake_tev::calls();
  // Third arguments in call order: lookup key 11, enable of index 3, lookup key 12, enable of
  // index 4, then the switch value 1 handed to tev_ptp_enable_timestamp.
  EXPECT_EQ(calls[0].args[2], 11u);
  EXPECT_EQ(calls[1].args[2], 3u);
  EXPECT_EQ(calls[2].args[2], 12u);
  EXPECT_EQ(calls[3].args[2], 4u);
  EXPECT_EQ(calls[4].args[2], 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Enable visit table 1, entry 3"));
}

TEST_F(PtpDev, TimestampingFailures) {
  // The first lookup failing enables nothing.
  answer("tev_offload_get_visit_table_entry", 4);
  u32 off = 0;
  // A lookup status of 4 comes back as DEV_PORT_BAD_ARGUMENT.
  EXPECT_EQ(command(dev, DEV_PORT_PTP_TIMESTAMPING, &off), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(fake_tev::names(), (std::vector<std::string>{"tev_offload_get_visit_table_entry"}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to get the table index for signature bank"));
  // A failed switch of the first bank still lets the second lookup run; then it stops.
  fake_tev::reset();
  // With the switch value 0 the banks go through the disable entry instead of the enable entry.
  answer("tev_offload_disable_visit_table_entry", 0x80);
  EXPECT_EQ(command(dev, DEV_PORT_PTP_TIMESTAMPING, &off), DEV_PORT_DRIVER_FAILED);
  EXPECT_EQ(fake_tev::names(), (std::vector<std::string>{"tev_offload_get_visit_table_entry",
                                                         "tev_offload_disable_visit_table_entry",
                                                         "tev_offload_get_visit_table_entry"}));
  // Only the disable was answered with a failure, and unanswered lookups succeed (the third case
  // reaches the last step), so this nif-bank error follows from the 0x80 status carried on from
  // the disable.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to get the table index for nif timestamp bank"));
  // The last two steps both run and their statuses are ORed.
  fake_tev::reset();
  answer("tev_ptp_enable_timestamp", 4);
  EXPECT_EQ(command(dev, DEV_PORT_PTP_TIMESTAMPING, &off), DEV_PORT_BAD_ARGUMENT);
  // The switch value 0 is what reaches tev_ptp_enable_timestamp, and its status 4 maps to
  // DEV_PORT_BAD_ARGUMENT.
  EXPECT_EQ(fake_tev::calls("tev_ptp_enable_timestamp").at(0).args[2], 0u);
}

TEST_F(PtpDev, FlushNeedsTimestampingOffAndTheFlush) {
  // With no failing answers the flush is the last driver call, coming after the timestamping
  // switch-off.
  EXPECT_EQ(command(dev, DEV_PORT_PTP_FLUSH_FIFOS), DEV_PORT_OK);
  EXPECT_EQ(fake_tev::names().back(), "tev_ptp_flush_ptp_timestamp_fifos");
  fake_tev::reset();
  // A flush status of 64 comes back as DEV_PORT_ACCESS_FLAG.
  answer("tev_ptp_flush_ptp_timestamp_fifos", 64);
  EXPECT_EQ(command(dev, DEV_PORT_PTP_FLUSH_FIFOS), DEV_PORT_ACCESS_FLAG);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:asic 1, Failed to flush the ptp fifos"));
  fake_tev::reset();
  // A failed switch-off ends the command before the flush is tried.
  answer("tev_ptp_enable_timestamp", 0x80);
  EXPECT_EQ(command(dev, DEV_PORT_PTP_FLUSH_FIFOS), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:asic 1, Failed to disable ofload"));
  EXPECT_TRUE(fake_tev::calls("tev_ptp_flush_ptp_timestamp_fifos").empty());
}

TEST_F(PtpDev, CaptureOffsetAndUnsupportedCodes) {
  // The capture value picks the driver entry: 1 sets up a clock read and 0 resets the clock
  // configuration.
  u32 set = 1;
  EXPECT_EQ(command(dev, DEV_PORT_PTP_CLK_CAPTURE, &set), DEV_PORT_OK);
  set = 0;
  EXPECT_EQ(command(dev, DEV_PORT_PTP_CLK_CAPTURE, &set), DEV_PORT_OK);
  EXPECT_EQ(fake_tev::names(),
            (std::vector<std::string>{"tev_ptp_setup_clock_read", "tev_ptp_reset_clk_config"}));
  // The two 32-bit offset words join with the first as the low half: 0x89ABCDEF and 0x01234567
  // become 0x0123456789ABCDEF in the third argument.
  dev_port_ptp_offset_req off{1, 0x89ABCDEF, 0x01234567};
  answer("tev_ptp_config_clk_offset", 0x80);
  EXPECT_EQ(command(dev, DEV_PORT_PTP_CLK_OFFSET, &off), DEV_PORT_DRIVER_FAILED);
  const fake_tev::call c = fake_tev::calls("tev_ptp_config_clk_offset").at(0);
  EXPECT_EQ(c.args, (std::vector<u64>{1, 0, 0x0123456789ABCDEFull, 1}));
  // The error trace prints the offset in hex without leading zeros.
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:Failed to config clk offset asic 1, set 1, offset 123456789abcdef"));
  fake_tev::reset();
  // Codes 0 and 7 are not handled: each logs "Unsupported command" and still returns DEV_PORT_OK.
  for (u32 code : {0u, 7u}) EXPECT_EQ(command(dev, code), DEV_PORT_OK);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, "Unsupported command"), 2u);
  // A null request, and the read-clock command with no array, are refused as DEV_PORT_BAD_ARGUMENT
  // before any driver call, as the empty call list confirms.
  EXPECT_EQ(dev_port_command(dev, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(command(dev, DEV_PORT_PTP_READ_CLOCK), DEV_PORT_BAD_ARGUMENT) << "no array";
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(PortObjects, PtpPortClearsItsFifos) {
  // Port record bytes: byte 0 holds the port (0x21 = 33), byte 8 the ASIC (3), byte 10 the MAC
  // (0x2A = 42); the 0xEE filler must reach no argument or trace.
  unsigned char raw[sizeof(dev_port_ptp_port_cfg)] = {0x21, 0, 0,    0,    0xEE, 0xEE, 0xEE,
                                                      0xEE, 3, 0xEE, 0x2A, 0,    0,    0};
  dev_port_ptp_port_cfg cfg;
  std::memcpy(&cfg, raw, sizeof cfg);
  void* port = ready(DEV_PORT_TYPE_PTP_PORT, cfg);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:dev port ptp initialization asic 3, port 33, mac 42"));
  // A clear status of 64 becomes DEV_PORT_ACCESS_FLAG; the clear's arguments are ASIC, 0, port,
  // MAC and 0.
  answer("tev_ptp_clear_entries", 64);
  EXPECT_EQ(command(port, DEV_PORT_PTP_PORT_CLEAR_FIFOS), DEV_PORT_ACCESS_FLAG);
  EXPECT_EQ(fake_tev::calls("tev_ptp_clear_entries").at(0).args, (std::vector<u64>{3, 0, 33, 42, 0}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Triggering fifo reset for asic 3, port 33, mac 42"));
  // The port object does not handle command 1: it logs at debug level, returns DEV_PORT_OK and
  // makes no driver call, so one call remains in total.
  EXPECT_EQ(command(port, 1), DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Unsupported dev port command"));
  EXPECT_EQ(fake_tev::calls().size(), 1u);
  cleanup(port);
}

}  // namespace

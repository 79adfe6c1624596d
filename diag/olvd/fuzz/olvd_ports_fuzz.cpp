// Chassis sizes, "breakout_enable" values, counter values and (slot, LPN)
// pairs into the wyncote and mireth transmit-monitoring tests. Byte 0: the
// number of slots; byte 1: ports per slot (V0 count its half) and the
// breakout mode in its top bit; up to the first newline after them: the
// "breakout_enable" value; then groups of four bytes: slot, LPN and a
// transmitted-byte count of two bytes. Whatever the bytes, every outcome is 0,
// 1 or 2 and no history access leaves its table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_input.h"
#include "olvd_kit.h"
#include "olvd_ports.h"
#include "ordo_test.h"
#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

ZosFakeRoot& root() {
  static ZosFakeRoot r;  // destroyed at exit: its directory goes too
  return r;
}

u64 g_txbyte = 0;

u32 requests(u32, u32, u32) { return 1; }
u32 removals(u32, u32) { return 1; }
u32 io_stats(u32*, u32*, u32*, u64*, u64*, u64* txbyte, u64*, u32) {
  *txbyte = g_txbyte;
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static VirtualClock* clock = new VirtualClock;
  (void)clock;
  olvd::test_reset();
  olvd_kit::reset();
  ordo_test_reset();
  vtlog_capture_clear();  // the trace capture keeps every record
  olvd::wyncote_requests = {requests, removals};
  olvd::mireth_requests = {requests, removals};
  olvd::wyncote_loop_stats = io_stats;
  olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0});
  olvd_kit::on("tev_nif_get_olvd_stats", [](const olvd_kit::call& c, olvd_kit::answer&) {
    reinterpret_cast<nif_olvd_stats*>(static_cast<uintptr_t>(c.args[3]))->txBytes = g_txbyte;
  });

  ordo_test_set(1, "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC", data[0]);
  ordo_test_set(1, "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT", data[1] & 0x7F);
  ordo_test_set(0, "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT", data[1] & 0x7F);
  ordo_test_set(0, "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT_V0", (data[1] & 0x7F) / 2);
  ordo_test_set(0, "ORDOKEY_CHASSIS_ATTRS_CLI_BREAKOUT_MODE", data[1] >> 7);

  const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t newline = input.find('\n');
  ZosFakeRoot& fs = root();
  fs.make_dirs("/tmp/rp/proptree");
  if (newline == std::string::npos)
    std::filesystem::remove(fs.path("/tmp/rp/proptree/breakout_enable"));
  else
    fs.write_file("/tmp/rp/proptree/breakout_enable", input.substr(0, newline));
  const std::string pairs = newline == std::string::npos ? input : input.substr(newline + 1);

  for (size_t i = 0; i + 4 <= pairs.size(); i += 4) {
    const auto* p = reinterpret_cast<const u8*>(pairs.data() + i);
    olvd_kit::set_default("fed_oir_lib_get_pslot_from_vslot", {p[0]});
    olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {p[1]}});
    g_txbyte = static_cast<u64>(p[2]) | static_cast<u64>(p[3]) << 8;
    const u32 wyncote = olvd::wyncote_run_tx_monitoring_test(0x1000, 0, 0);
    const u32 mireth = olvd::mireth_run_tx_monitoring_test(0x1000, 0, 0);
    check(wyncote <= 1 && mireth <= 2);
    if (wyncote == 1 || mireth == 1) fuzz_accepted();
  }
  return 0;
}

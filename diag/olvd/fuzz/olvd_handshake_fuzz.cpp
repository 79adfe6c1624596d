// Ready values and counter property bytes of any length into the property
// store handshake and the counter snapshot. Byte 0 picks the operation, the
// flavour and the level; up to the first newline is what the I/O-module
// process answers; the rest is cut into the seven counter properties, each
// taking as many bytes as its first byte says (mod 10). Whatever the bytes,
// every answer is 0 or 1, a poll never passes 1000 reads, and the snapshot
// fills its outputs in order.
//
// The I/O-module process writes its answer before the second read of the
// ready flag. Unless byte 0 is 0xE0 or more it writes "READY" a few polls
// later: a refused answer would otherwise be read a thousand times over until
// the request times out, which is the poll's work, not the reader's (the
// inputs of byte 0 from 0xE0 keep that time-out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "olvd_internal.h"
#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr const char* kObject = "/tmp/cc/proptree/olvd/3/";
constexpr u8 kNeverReady = 0xE0;
// Past the first poll of either flavour (one every 1 or 5 ms).
constexpr uint64_t kLateReadyUs = 6000;
constexpr const char* kCounters[] = {"olvd_loop_stats_dropped", "olvd_loop_stats_truncated",
                                     "olvd_loop_stats_success", "olvd_loop_stats_rxbyte",
                                     "olvd_loop_stats_rxframe", "olvd_loop_stats_txbyte",
                                     "olvd_loop_stats_txframe"};

ZosFakeRoot& root() {
  static ZosFakeRoot r;  // destroyed at exit: its directory goes too
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  olvd::test_reset();
  vtlog_capture_clear();  // the trace capture keeps every record
  ZosFakeRoot& fs = root();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const u8 mode = size ? data[0] : 0;
  const size_t newline = input.find('\n', 1);
  const std::string answer =
      size ? input.substr(1, newline == std::string::npos ? std::string::npos : newline - 1) : "";
  std::string rest = newline == std::string::npos ? "" : input.substr(newline + 1);

  for (const char* p : {"olvd_loop_ready", "olvd_loop_level", "olvd_port_num"})
    fs.write_file(std::string(kObject) + p, "");
  for (const char* counter : kCounters) {
    const size_t n = rest.empty() ? 0 : static_cast<u8>(rest[0]) % 10;
    const std::string bytes = rest.substr(rest.empty() ? 0 : 1, n);
    rest = rest.size() > 1 + n ? rest.substr(1 + n) : "";
    if (n == 9)
      std::filesystem::remove(fs.path(std::string(kObject) + counter));
    else
      fs.write_file(std::string(kObject) + counter, bytes);
  }
  check(fed_olvd_proptree_init(30) == 1);

  VirtualClock clock;
  clock.at(0, [&] { fs.write_file(std::string(kObject) + "olvd_loop_ready", answer); });
  if (mode < kNeverReady)
    clock.at(kLateReadyUs, [&] { fs.write_file(std::string(kObject) + "olvd_loop_ready", "READY"); });
  const u32 level = (mode >> 3) % 4;
  u32 result = 0;
  switch (mode % 5) {
    case 0:
      result = tolv_fed_olvd_setup_proptree_loopback(3, 5, level);
      break;
    case 1:
      result = tolv_fed_olvd_setup_proptree_loopback_mireth(3, 5, level);
      break;
    case 2:
      result = tolv_fed_olvd_cleanup_proptree_loopback(3, 5);
      break;
    case 3:
      result = tolv_fed_olvd_cleanup_proptree_loopback_mireth(3, 5);
      break;
    default: {
      const u32 kKept = 0xA5A5A5A5u;
      u32 words[3] = {kKept, kKept, kKept};
      u64 wide[4] = {kKept, kKept, kKept, kKept};
      result = olvd::olvd_proptree_get_loop_stats(&words[0], &words[1], &words[2], &wide[0], &wide[1],
                                                  &wide[2], &wide[3], 3);
      check(result == 1);
      if (words[0] != kKept || wide[3] != kKept) fuzz_accepted();
    }
  }
  // The input's own answer taken: ready at the first poll after it was written.
  if (mode % 5 < 4 && result == 1 && clock.sleeps() == 1) fuzz_accepted();
  check(result <= 1);
  check(clock.sleeps() <= 1000);
  olvd::test_reset();
  return 0;
}

// Fuzz target of the CPLD records and sysfs texts of the I2C and CPLD access:
// the adapters' sysfs name files ("/sys/devices/i2c-<n>/name") searched for a
// board bus, the CPLD's version, supervisor-status and remote scratch records,
// and the client files written once an adapter is found. scripts/fuzz.sh runs
// it under libFuzzer; test builds replay fuzz/corpus/cpld_sysfs_fuzz through it
// (ctest fuzz.cpld_sysfs_fuzz).
//
// Input: the board bus asked for (one byte), the CPLD's version and
// supervisor-status records, then the name files of adapters 1, 2, ... one
// after the other, each ended by a NUL byte (a missing one: no file).
#include <stddef.h>
#include <stdint.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "kavmod_fuzz.h"

namespace {

constexpr int kAdapters = 24;

std::unique_ptr<KavmodFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

std::string name_file(int n) { return "/sys/devices/i2c-" + std::to_string(n) + "/name"; }

// What each adapter's name file holds (none: no file). A file is written only
// when an input changes it: writing all of them for every input cost more than
// the search through them.
std::optional<std::string> g_names[kAdapters + 1];

void set_name_file(int n, std::optional<std::string> text) {
  if (g_names[n] == text) return;
  if (text)
    g_world->file(name_file(n), *text);
  else
    std::filesystem::remove(g_world->root.path(name_file(n)));
  g_names[n] = std::move(text);
}

template <class Record>
std::vector<uint8_t> record_of(FuzzInput& in) {
  Record r{};
  in.take_into(&r);
  const auto* p = reinterpret_cast<const uint8_t*>(&r);
  return std::vector<uint8_t>(p, p + sizeof r);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_world = std::make_unique<KavmodFuzzWorld>();
  g_world->tambrel("0");
  for (int n = 1; n <= kAdapters; ++n) {
    g_world->file("/sys/devices/i2c-" + std::to_string(n) + "/new_device", "");
    g_world->file("/sys/devices/i2c-" + std::to_string(n) + "/delete_device", "");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  u32 bus = in.take<u8>();
  g_world->cpld.answer_record(KAVMOD_CPLD_VERSION, record_of<kavmod_cpld_version>(in));
  g_world->cpld.answer_record(KAVMOD_CPLD_SUP_STATUS, record_of<kavmod_cpld_sup_status>(in));
  g_world->cpld.answer_record(KAVMOD_CPLD_REMOTE_SCRATCH, record_of<kavmod_remote_sup_info>(in));
  std::string names = in.rest();
  size_t pos = 0;
  for (int n = 1; n <= kAdapters; ++n) {
    if (pos > names.size()) {
      set_name_file(n, std::nullopt);
      continue;
    }
    size_t end = names.find('\0', pos);
    if (end == std::string::npos) end = names.size();
    set_name_file(n, names.substr(pos, end - pos));
    pos = end + 1;
  }
  u8 adapter = 0;
  u8 found = kavmodlib_get_i2c_adapter_num(bus, &adapter);
  if (found != adapter || (found != kavmod::kNoAdapter && (found < 1 || found > kAdapters))) __builtin_trap();
  if (found != kavmod::kNoAdapter) fuzz_accepted();
  u32 subtype = 0;
  kavmod_get_sup_type(&subtype);
  u16 slot = 0;
  kavmod_get_sup_slotnum(&slot);
  kavmod_remote_sup_info info{};
  kavmodlib_remote_cpld_read_scratch_reg(&info);
  for (u32 device : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    kavmodlib_add_i2c_dev(1, 0, device);
    kavmodlib_remove_i2c_dev(1, 0, device);
  }
  u8 bus_id = 0;
  kavmodlib_get_bus_id(bus, &bus_id);
  kavmod_get_pci_dev_path(bus);
  g_world->end_input();
  return 0;
}

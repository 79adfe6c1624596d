// Fuzz target of the voltage-margin readings: the voltage monitors' and the
// sequencer's register readings and status, the card's hardware revision from
// its cached IDPROM image, and the text a reading is written into.
// scripts/fuzz.sh runs it under libFuzzer; test builds replay
// fuzz/corpus/voltage_margin_fuzz through it (ctest fuzz.voltage_margin_fuzz).
//
// Input: the card type (two bytes), the channel and the monitor half (a byte
// each), the monitor reading, the sequencer's reading and status (four bytes
// each, with a result code byte before each), then the slot's cached IDPROM image.
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "kavmod_fuzz.h"
#include "ztime_test.h"

namespace {

constexpr int kAdapters = 24;
// Addresses the monitors and the sequencer sit at on the cards.
constexpr u32 kAddresses[] = {0x5D, 0x5E, 0x74, 0x61, 0x40, 0x09};
constexpr u32 kAdmStatusReg = 6;
constexpr u32 kAdmVoltageReg = 7;

std::unique_ptr<KavmodFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

std::string device_name(int adapter, u32 addr) {
  char name[32];
  std::snprintf(name, sizeof name, "%d-%04x", adapter, addr);
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_world = std::make_unique<KavmodFuzzWorld>();
  g_world->tambrel("0");
  for (int n = 1; n <= kAdapters; ++n) g_world->adapter(n, n);
  g_world->cpld.on(KAVMOD_CPLD_VM_REQUEST, [](void*) { return 0; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  VirtualClock clock;
  u16 type = in.take<u16>();
  int channel = static_cast<s8>(in.take<u8>());
  u32 second = in.take<u8>() & 1;
  int reading_rc = in.take<u8>() & 1;
  u32 reading = in.take<u32>();
  int adm_rc = in.take<u8>() & 1;
  u32 adm_reading = in.take<u32>();
  int status_rc = in.take<u8>() & 1;
  u32 adm_status = in.take<u32>();
  chasutil_test_set_card_type(1, type);
  for (int n = 1; n <= kAdapters; ++n) {
    for (u32 addr : kAddresses) {
      std::string name = device_name(n, addr);
      syshw_test_set_register(name.c_str(), static_cast<u32>(channel), reading_rc, reading);
      syshw_test_set_register(name.c_str(), kAdmVoltageReg, adm_rc, adm_reading);
      syshw_test_set_register(name.c_str(), kAdmStatusReg, status_rc, adm_status);
    }
  }
  g_world->file("/tmp/rp/proptree/inventory/inventory_cc_01.bin",
                vormgr_test::item(VORMGR_INV_ITEM_SPA, in.rest()));
  // Exactly the text's size on the heap, so that a write past it is seen.
  std::unique_ptr<char[]> text(new char[KAVMOD_VM_TEXT_SIZE]);
  // 1: a reading was written into the text.
  const u32 monitor = kavmod_get_voltage_margin(channel, 1, text.get(), second);
  const u32 sequencer = kavmod_adm1266_get_voltage_margin(channel, 1, text.get());
  if (monitor || sequencer) fuzz_accepted();
  u32 value = reading;
  kavmod_vm_get_scaled_values(kavmod_vm_get_dev_type(1, 0, 0, second), &value);
  kavmod_set_voltage_margin(1, static_cast<u8>(0x80 | (type & 0x3C)));
  g_world->end_input();
  return 0;
}

// Fuzz target of the air-dam sensor file of the six-slot chassis
// ("/sys/devices/i2c-0/0-0024/reg_input_0") and the empty-slot watch that
// reads it beside the CPLD's card-status record. scripts/fuzz.sh runs it under
// libFuzzer; test builds replay fuzz/corpus/airdam_sensor_fuzz through it
// (ctest fuzz.airdam_sensor_fuzz).
//
// Input: the chassis' slot count (one byte), the CPLD's supervisor-state and
// card-status records, then the sensor file's text.
#include <errno.h>
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "slot_fuzz.h"

namespace {

constexpr const char* kSensor = "/sys/devices/i2c-0/0-0024/reg_input_0";

std::unique_ptr<SlotFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

std::vector<uint8_t> bytes_of(const std::string& s, size_t size) {
  std::vector<uint8_t> out(s.begin(), s.end());
  out.resize(size, 0);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_world = std::make_unique<SlotFuzzWorld>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  SlotFuzzWorld::attr(SlotFuzzWorld::kNumSlots, in.take<u8>());
  g_world->cpld.answer_record(KAVMOD_CPLD_MIR_SUP_STATE,
                              bytes_of(in.take_bytes(sizeof(mirmod_sup_state)), sizeof(mirmod_sup_state)));
  g_world->cpld.answer_record(KAVMOD_CPLD_MIR_CARD_STATUS, bytes_of(in.take_bytes(sizeof(mirmod_card_status)),
                                                                    sizeof(mirmod_card_status)));
  g_world->file(kSensor, in.rest());
  u32 value = 0;
  int rc = mirmodslot_read_airdam_sensor(&value);
  if (rc != 0 && rc != EINVAL) __builtin_trap();
  if (rc == 0) fuzz_accepted();
  // Twice: the second watch compares against the value the first kept.
  mirmodslot_check_sup_upper_slot();
  mirmodslot_check_sup_upper_slot();
  for (u32 slot = 0; slot <= 20; ++slot) mirmodslot_is_lc_present(slot);
  g_world->end_input();
  return 0;
}

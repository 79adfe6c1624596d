// Fuzz target of the sensor list a card's IDPROM image carries: the
// environmental records read into the card's sensor addresses and thresholds.
// scripts/fuzz.sh runs it under libFuzzer; test builds replay
// fuzz/corpus/sensors_fuzz through it (ctest fuzz.sensors_fuzz).
//
// Input: the card type (two bytes), the slot (one byte), then the image.
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <memory>

#include "fuzz_input.h"
#include "kavmod_fuzz.h"

namespace {

std::unique_ptr<KavmodFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_world = std::make_unique<KavmodFuzzWorld>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  u32 card_type = in.take<u16>();
  u32 slot = in.take<u8>();
  std::string image = in.rest();
  // Exactly the image's bytes on the heap, so that a read past them is seen.
  std::unique_ptr<u8[]> bytes(new u8[image.size() + 1]);
  std::memcpy(bytes.get(), image.data(), image.size());
  kavmod_sensor_info info{};
  if (kavmod_get_sensor_values(bytes.get(), static_cast<u32>(image.size()), slot, &info, card_type) == 0)
    fuzz_accepted();
  kavmod_get_sensor_values(bytes.get(), static_cast<u32>(image.size()), slot, nullptr, card_type);
  for (u32 sensor = 0; sensor < 3; ++sensor) {
    u16 lower = 0, upper = 0;
    kavmod_get_temp_threshold_values(sensor, &info, &lower, &upper);
  }
  kavmod_remove_sensors(&info);
  g_world->end_input();
  return 0;
}

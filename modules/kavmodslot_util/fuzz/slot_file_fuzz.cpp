// Fuzz target of the local slot file ("/tmp/rp/proptree/mastership/local-rp-slot")
// and the supervisor slots both chassis families derive from it.
// scripts/fuzz.sh runs it under libFuzzer; test builds replay
// fuzz/corpus/slot_file_fuzz through it (ctest fuzz.slot_file_fuzz).
//
// Input: the file's content; an empty input stands for no file.
#include <stddef.h>
#include <stdint.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "slot_fuzz.h"

namespace {

std::unique_ptr<SlotFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

constexpr u32 kNoValue = 0xFF;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_world = std::make_unique<SlotFuzzWorld>();
  SlotFuzzWorld::attr(SlotFuzzWorld::kRedSup, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string path = g_world->root.path("/tmp/rp/proptree/mastership/local-rp-slot");
  if (text.empty())
    std::filesystem::remove(path);
  else
    g_world->local_rp_slot(text);
  for (const char* chassis : {"TAMBREL10SLOT", "MIRETH6SLOT"}) {
    g_world->chassis_type(chassis);
    u32 rp = kavmodslot_get_local_rp_slot();
    if (rp > 0xFF) __builtin_trap();  // a slot number, or the no-value answer
    if (rp != kNoValue) fuzz_accepted();
    kavmodslot_get_peer_rp_slot();
    kavmodslot_get_my_sup_physical_slot();
    kavmodslot_get_remote_sup_physical_slot();
    u32 mir = mirmodslot_get_local_rp_slot();
    if (mir != rp && !(rp == kNoValue || mir == kNoValue)) __builtin_trap();
    mirmodslot_get_my_sup_physical_slot();
    mirmodslot_get_remote_sup_physical_slot();
    for (int slot = 1; slot <= 6; ++slot) mirmodslot_get_physical_to_logical_slot(slot);
    g_world->end_input();
  }
  return 0;
}

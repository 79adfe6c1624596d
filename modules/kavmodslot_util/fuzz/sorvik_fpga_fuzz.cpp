// Fuzz target of the line-card FPGA access: the PCIe mapping driver's answer
// ("/dev/chdrvmmap"), the window it leads to ("/dev/norvane/fpgaiomem"), and
// the fabric header and image files read through it. scripts/fuzz.sh runs it
// under libFuzzer; test builds replay fuzz/corpus/sorvik_fpga_fuzz through it
// (ctest fuzz.sorvik_fpga_fuzz).
//
// Input: the physical slot (one byte), the mapping driver's answer record
// (40 bytes, as the kernel copies it back), then the bytes of the files.
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <memory>
#include <string>

#include "fake_sorvik.h"
#include "fuzz_input.h"
#include "slot_fuzz.h"

namespace {

constexpr const char* kMapDriver = "/dev/chdrvmmap";
constexpr unsigned long kMapRequest = 0xC0287765;
constexpr size_t kMapRecord = 40;
constexpr const char* kImage = "/tmp/images/lc.img";
constexpr const char* kFabricHeader = "/tmp/sw/rp/local/0/rp_base/mount/usr/platform/calyxa_m4600_sorvik.hdr";

std::unique_ptr<SlotFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_world = std::make_unique<SlotFuzzWorld>();
  g_world->tambrel("0");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  u32 slot = in.take<u8>();
  std::string answer = in.take_bytes(kMapRecord);
  answer.resize(kMapRecord, '\0');
  std::string files = in.rest();
  {
    VirtualClock clock;
    FakeSorvik fpga(clock);
    // The driver answers with the input's record instead of the model's.
    zos_test::add_device(kMapDriver, [&answer](unsigned long request, void* arg) {
      if (request != kMapRequest) return -1;
      std::memcpy(arg, answer.data(), kMapRecord);
      return 0;
    });
    kavmod_fpga_sorvik_mmap(slot);
    void* base = kavmod_get_lc_sorvik_base_addr();
    if (base && base != fpga.window().window()) __builtin_trap();
    if (base) fuzz_accepted();
    fpga.set_reg(kavmodslot::sorvik::kBoardReg, kavmodslot::sorvik::kSocReady);
    g_world->file(kFabricHeader, files);
    g_world->file(kImage, files);
    kavmod_sorvik_fabric_get_ver_from_file();
    kavmod_sorvik_spi_image_upgrade(kImage, 0x20000);
    kavmod_fpga_sorvik_unmap();
    if (kavmod_get_lc_sorvik_base_addr()) __builtin_trap();
  }
  g_world->end_input();
  return 0;
}

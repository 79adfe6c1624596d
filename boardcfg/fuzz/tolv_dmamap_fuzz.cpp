// Fuzz target of the device-id read through the DMA mapping driver
// ("/dev/dmammap"): the driver answers where in the window the device-id
// register lies, and the code maps the window and reads that word.
// scripts/fuzz.sh runs it under libFuzzer; test builds replay
// fuzz/corpus/tolv_dmamap_fuzz through it (ctest fuzz.tolv_dmamap_fuzz).
//
// Input: the length of the window the caller maps (two bytes, taken modulo
// the register file's size), then the driver's answer record as the kernel
// would copy it back (register offset, reserved word).
#include <errno.h>
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "tolv_config.h"
#include "tolv_config_test.h"
#include "vtlog_capture.h"
#include "zos_test.h"

namespace {

constexpr const char* kNode = "/dev/dmammap";
constexpr unsigned long kRequest = 0xC0085A01;
constexpr u16 kBoard = 0x25;  // a board that is not virtual: the driver is asked
constexpr u32 kFileSize = 0x2000;

std::unique_ptr<ZosFakeRoot> g_root;  // destroyed at exit: its root directory goes too

// The word at each offset of the register file: its offset, marked.
u32 word_at(u32 offset) { return 0xA5000000u | offset; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = std::make_unique<ZosFakeRoot>();  // "/" for the whole run
  std::string file(kFileSize, '\0');
  for (u32 off = 0; off < kFileSize; off += 4) {
    u32 w = word_at(off);
    file.replace(off, 4, reinterpret_cast<const char*>(&w), 4);
  }
  g_root->write_file(kNode, file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  u32 length = in.take<u16>() % (kFileSize + 1);
  std::string answer = in.rest();
  // The node answers one ioctl, then leads to the register file for the map.
  zos_test::add_device(kNode, [&answer](unsigned long request, void* arg) {
    zos_test::remove_device(kNode);
    if (request != kRequest) {
      errno = ENOTTY;
      return -1;
    }
    answer.resize(8, '\0');  // the kernel copies back the whole record
    std::memcpy(arg, answer.data(), 8);
    return 0;
  });
  u32 type = 0, device = 0;
  int rc = tolv_get_zemra_sup_device_id_offset(kBoard, 0x44, kRequest, 0, 0, 0, length, &type, &device);
  zos_test::remove_device(kNode);
  if (rc == 0) {
    fuzz_accepted();
    // Only a whole word inside the mapped window is ever read.
    u32 offset = 0;
    std::memcpy(&offset, answer.data(), 4);
    if (offset % 4 || u64{offset} + 4 > length) __builtin_trap();
    u32 word = word_at(offset);
    if (device != (word & 0xFFFF) || type != ((word >> 16) & 0xF)) __builtin_trap();
  } else if (device != 0 || type != 0) {
    __builtin_trap();
  }
  tolv_config_test_reset();
  // The trace stand-in keeps every record; a long run must not pile them up.
  vtlog_capture_clear();
  return 0;
}

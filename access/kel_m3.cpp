// M3 microcode load: copies firmware into an M3 core's program window of the
// mapped on-chip SRAM. Starting the core is the driver's.
#include "kel_internal.h"
#include "zmraIntrpt_bin.h"

namespace {

constexpr u32 kIntrptCore = 2;  // the interrupt state machine runs on core 2
constexpr u32 kLastCore = 3;
constexpr uintptr_t kFirstWindow = 0xC0000;
constexpr uintptr_t kWindowBytes = 0x40000;

// Checks of the destination, then the copy: plain word stores in ascending
// order, straight into the SRAM (the core is held in reset by the caller).
// read_word(i) gives word i of the image.
template <typename ReadWord>
tev_status load(u32 asic, u32 core, u32 length, ReadWord&& read_word) {
  const device_s* d = kel::device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  // A device whose SRAM was never mapped has nowhere to load to.
  if (!d->sramVa) return ERR_ASIC_UCODE_LOAD_FAILED;
  const uintptr_t dst = d->sramVa + core * kWindowBytes + kFirstWindow;
  if (dst % 4 != 0) return ERR_ASIC_UCODE_LOAD_FAILED;
  volatile u32* out = reinterpret_cast<volatile u32*>(dst);
  for (u32 i = 0; i < length / 4; ++i) out[i] = read_word(i);
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status asic_m3_load_uCode(u32 asic, u32 core) {
  if (core != kIntrptCore) return ERR_ASIC_SW_INVALID_PARAM;
  if (zmraIntrpt_bin_len % 4 != 0) return ERR_ASIC_UCODE_VALIDITY_FAIL;
  return load(asic, core, zmraIntrpt_bin_len, [](u32 i) {
    const unsigned char* b = zmraIntrpt_bin + 4 * i;
    return static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
           static_cast<u32>(b[3]) << 24;
  });
}

tev_status asic_m3_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  // Cores 0 to 3 have a window each; a larger core number or an image larger
  // than a window would overwrite what lies behind it.
  if (core > kLastCore) return ERR_ASIC_SW_INVALID_PARAM;
  if (length % 4 != 0 || reinterpret_cast<uintptr_t>(image) % 4 != 0 || length > kWindowBytes)
    return ERR_ASIC_UCODE_VALIDITY_FAIL;
  return load(asic, core, length, [image](u32 i) { return image[i]; });
}

}  // extern "C"

// Register shadow and configuration cache steps of the register paths.
// Neither is built yet: every register is served by the hardware, so each step
// reports "not here" and the paths go to the device's access operations.
#include "kel_internal.h"

namespace kel {

u8* shadow_entry_slow(device_s*, u32, const reg_desc*, u16, const coords&, bool) { return nullptr; }
void shadow_mark_valid(device_s*, u16, const coords&) {}
void shadow_raw_write(device_s*, u32, u32) {}

bool cnf_cached_slow(const device_s*, u16) { return false; }
bool cnf_entry_read(device_s*, u32, const reg_desc*, u16, const coords&, void*) { return false; }
bool cnf_word_read(device_s*, u32, const reg_desc*, u16, const coords&, u32, u32*) { return false; }
tev_status cnf_entry_write(device_s*, u32, const reg_desc*, u16, const coords&, const void*, bool* to_hardware) {
  *to_hardware = true;
  return ERR_ASIC_SW_OK;
}
tev_status cnf_word_write(device_s*, u32, const reg_desc*, u16, const coords&, u32, u32, bool* to_hardware) {
  *to_hardware = true;
  return ERR_ASIC_SW_OK;
}
bool cnf_raw_read(device_s*, u32, u32, u32*, bool*) { return false; }
bool cnf_raw_write(device_s*, u32, u32, u32, tev_status*, bool* to_hardware) {
  *to_hardware = true;
  return false;
}

}  // namespace kel

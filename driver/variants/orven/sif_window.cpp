// The stack SerDes indirect register window of the ORVEN SerDes control: the
// caller writes the address word, then writes or reads the data word. The
// driver keeps no state between the two calls; the second argument is not used.
#include "tev_api.h"
#include "tev_kit.h"

extern "C" {

tev_status tev_write_SifSerdesAccAddrReg(u32 asic, u32, u32 address) {
  return tev::word_write<reg::SifSerdesAccAddrReg>(asic, {}, address);
}

tev_status tev_write_SifSerdesAccCtlReg(u32 asic, u32, u32 data) {
  return tev::reg_write(asic, reg::SifSerdesAccCtlReg, {}, &data);
}

// The word is stored only when it was read.
tev_status tev_read_SifSerdesAccCtlReg(u32 asic, u32, u32* data) {
  if (!data) return ERR_ASIC_SW_NULL_PARAM;
  u32 img[regwords::SifSerdesAccCtlReg] = {};
  if (tev_status st = tev::reg_read(asic, reg::SifSerdesAccCtlReg, {}, img)) return st;
  *data = img[0];
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

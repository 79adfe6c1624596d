// Stack ring multicast: copy and strip control.
#include "tev_api.h"
#include "tev_reg.h"

extern "C" {

// Frames that come back round the ring to their source are dropped; nothing is
// stripped by span.
tev_status tev_sif_copystrip_control(u32 asic) {
  tev::image img;
  if (tev_status st = tev::reg_read(asic, reg::SifCopyStripControl, {}, img.w)) return st;
  const tev::field_value control[] = {
      {fld::SifCopyStripControl_stackDataDejaVuCheck, 1},
      {fld::SifCopyStripControl_stackCpuDejaVuCheck, 1},
      {fld::SifCopyStripControl_spanStrip, 0},
  };
  if (tev_status st = tev::fields_set(asic, control, img.w)) return st;
  return tev::reg_write(asic, reg::SifCopyStripControl, {}, img.w);
}

}  // extern "C"

// Stack ring multicast: copy and strip control.
#include "tev_api.h"
#include "tev_kit.h"

extern "C" {

// Frames that come back round the ring to their source are dropped; nothing is
// stripped by span.
tev_status tev_sif_copystrip_control(u32 asic) {
  const tev::field_value control[] = {
      {fld::SifCopyStripControl_stackDataDejaVuCheck, 1},
      {fld::SifCopyStripControl_stackCpuDejaVuCheck, 1},
      {fld::SifCopyStripControl_spanStrip, 0},
  };
  return tev::modify(asic, reg::SifCopyStripControl, {}, control, tev::on_fail::stop);
}

}  // extern "C"

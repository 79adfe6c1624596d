// Interrupt map of this variant: the names of its TLA summary registers.
#include "kel_intr_internal.h"

namespace kel {

extern constinit const intr_variant variant_intr = make_intr_variant({
    fld::TrePxc0Lvl0HalvoVKTlaStatusReg_asicstatus,
    fld::TrePxc0Lvl0HalvoVKTlaStatusMaskReg_asicstatusmask,
    fld::TrePxc0Lvl0HalvoVKVecGrpDisReg_intsent,
    reg::TrePxc0Lvl1HalvoVKTlaStatusReg,
});

}  // namespace kel

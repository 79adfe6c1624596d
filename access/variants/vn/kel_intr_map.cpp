// Interrupt map of this variant: the names of its TLA summary registers.
#include "kel_intr_internal.h"

namespace kel {

extern constinit const intr_variant variant_intr = make_intr_variant({
    fld::TrePxc0Lvl0HalvoTlaStatusReg_asicstatus,
    fld::TrePxc0Lvl0HalvoTlaStatusMaskReg_asicstatusmask,
    fld::TrePxc0Lvl0HalvoVecGrpDisReg_intsent,
    reg::TrePxc0Lvl1HalvoTlaStatusReg,
});

}  // namespace kel

// Interrupt map of this variant: the names of its TLA summary registers.
#include "kel_intr_internal.h"

namespace kel {

extern constinit const intr_variant variant_intr = make_intr_variant({
    fld::TrePxc0Lvl0HalvoOVTlaStatusReg_asicstatus,
    fld::TrePxc0Lvl0HalvoOVTlaStatusMaskReg_asicstatusmask,
    fld::TrePxc0Lvl0HalvoOVVecGrpDisReg_intsent,
    reg::TrePxc0Lvl1HalvoOVTlaStatusReg,
});

}  // namespace kel

// Interrupt map of this variant, from the register description.
#include "kel_intr_internal.h"

namespace kel {
namespace {

// The variant's own names of the TLA summary registers.
constexpr tla_regs kTla{
    fld::TrePxc0Lvl0HalvoOVTlaStatusReg_asicstatus,
    fld::TrePxc0Lvl0HalvoOVTlaStatusMaskReg_asicstatusmask,
    fld::TrePxc0Lvl0HalvoOVVecGrpDisReg_intsent,
    reg::TrePxc0Lvl1HalvoOVTlaStatusReg,
};

}  // namespace

extern constinit const tla_regs variant_tla_regs = kTla;
extern constinit const intr_map intr_maps = make_intr_map(kTla);

}  // namespace kel

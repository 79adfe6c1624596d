// The answers every driver gives for the slots the contract reserves or that
// a chip without FEC control does not serve.
#include "ephy_common.h"

namespace ephy::stubs {

dev_ephy_status reserved_47(dev_ephy_obj*, u32) { return EPHY_NOT_SUPPORTED; }
dev_ephy_status reserved_48(dev_ephy_obj*, u32, u32, u32, u32, u32) { return EPHY_NOT_SUPPORTED; }

dev_ephy_status get_fec(dev_ephy_obj*, u32* fec) {
  if (fec) *fec = 0;
  return EPHY_NOT_SUPPORTED;
}

dev_ephy_status set_fec(dev_ephy_obj*, u32) { return EPHY_NOT_SUPPORTED; }

dev_ephy_status vexo_never_skip(dev_ephy_obj*, u32, u32* skip) {
  if (skip) *skip = 0;
  return EPHY_OK;
}

}  // namespace ephy::stubs

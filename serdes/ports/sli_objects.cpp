// The stack-link MAC and SerDes objects' creators and the MAC's table, of
// the variants with the sli part, over the kinds and operations each defines.
#include "dev_port_stack.h"
#include "port_objects.h"

extern "C" {

const dev_port_ft dev_port_sli_mac_ft = dp::table_of<dp::kSliMac, dp::kSliMacKind>;

u32 dev_port_sli_mac_create(void** handle, uintptr_t user) {
  return dp::create(handle, user, dp::kSliMacKind);
}

u32 dev_port_sli_serdes_create(void** handle, uintptr_t user) {
  return dp::create(handle, user, dp::kSliSerdesKind);
}

}  // extern "C"

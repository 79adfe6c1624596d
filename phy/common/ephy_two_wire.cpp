// The length bound of module two-wire transfers, one rule for every driver.
#include "ephy_common.h"
#include "vtlog.h"

#define EPHY_TWO_WIRE_MSGS(X) X(MSG_TOO_LONG, "%s: two-wire length %u beyond %u")
VTLOG_MESSAGES(ephy_two_wire_msgs, EPHY_TWO_WIRE_MSGS)

namespace ephy {

dev_ephy_status check_two_wire_length(const char* chip, u32 length) {
  if (two_wire_length_ok(length)) return EPHY_OK;
  vtlog_emit(&ephy_two_wire_msgs, MSG_TOO_LONG, dev_obj_vtlog_mod_id, VTLOG_ERROR, chip, length, kTwoWireMaxBytes);
  return EPHY_FAIL;
}

}  // namespace ephy

// The argument checks of module two-wire transfers, one rule for every driver.
#include "ephy_common.h"
#include "vtlog.h"

#define EPHY_TWO_WIRE_MSGS(X) X(MSG_TOO_LONG, "%s: two-wire length %u beyond %u")
VTLOG_MESSAGES(ephy_two_wire_msgs, EPHY_TWO_WIRE_MSGS)

namespace ephy {

bool two_wire::length_fits(const char* chip, u32 length) {
  if (two_wire_length_ok(length)) return true;
  vtlog_emit(&ephy_two_wire_msgs, MSG_TOO_LONG, dev_obj_vtlog_mod_id, VTLOG_ERROR, chip, length,
             kTwoWireMaxBytes);
  return false;
}

bool two_wire::refused(const void* context, const u8* buffer, u32 length, const char* chip) {
  return !context || !buffer || !length_fits(chip, length);
}

}  // namespace ephy

// Test helpers of the inventory library stand-in.
#pragma once
#include <stdint.h>

#include <string>

#include "vormgr.h"

extern "C" {
// Later closes fail with err (0: they work again).
void vormgr_test_fail_close(int err);
// Objects opened and not yet closed.
int vormgr_test_open_objects(void);
void vormgr_test_reset(void);
}

namespace vormgr_test {

// One item in the object format: header words big-endian, then data. length
// overrides the header's length word (0: the true length).
inline std::string item(uint32_t type, const std::string& data, uint32_t length = 0) {
  if (length == 0) length = static_cast<uint32_t>(VORMGR_INV_ITEM_HEADER + data.size());
  std::string out;
  for (uint32_t word : {type, length, 0u})
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(word >> shift));
  return out + data;
}

}  // namespace vormgr_test

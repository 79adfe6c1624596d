// What only libserdes_VN holds.
#include "dp_kit.h"

namespace dp {
extern const char kVariant[];
const char kVariant[] = "VN";
}  // namespace dp

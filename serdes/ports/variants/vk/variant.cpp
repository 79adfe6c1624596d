// What only libserdes_VK holds.
#include "dp_kit.h"

namespace dp {
extern const char kVariant[];
const char kVariant[] = "VK";
}  // namespace dp

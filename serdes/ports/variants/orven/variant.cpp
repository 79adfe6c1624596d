// What only libserdes_ORVEN holds.
#include "dp_kit.h"

namespace dp {
extern const char kVariant[];
const char kVariant[] = "ORVEN";
}  // namespace dp

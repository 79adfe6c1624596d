#include "tev_reg.h"

namespace tev {
const image zero_image{};
}  // namespace tev

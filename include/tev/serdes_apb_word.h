// The address word of a SerDes APB window: which module of a macro an access
// reaches and the register offset inside it. The driver builds it; the models
// behind the windows decode it.
#pragma once

#include <cstdint>

namespace serdes_apb {

constexpr uint32_t kOffsetMask = 0x7FFFF;
constexpr uint32_t kInstanceShift = 19;
constexpr uint32_t kPllFlag = 0x200000;
constexpr uint32_t kBandgapFlag = 0x400000;
// Sub-select of instance 3: beside the instance for a quad, above the PLL flag for a PLL.
constexpr uint32_t kQuadSubselShift = 23;
constexpr uint32_t kPllSubselShift = 26;
constexpr uint32_t kSubselInstance = 3;

}  // namespace serdes_apb

// Resets of the driver's process-wide state, for unit tests. Each file that
// keeps such state has its own reset; reset_for_tests() runs them all.
#pragma once

namespace tev {

void reset_for_tests();

}  // namespace tev

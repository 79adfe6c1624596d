// The text the copper drivers' eye plots must write: 128 columns a row, each
// count in tenths of 2^20 as hex, a zero as "|" in columns 32 and 97, "_" on
// the upper half's last row and a blank elsewhere, "\n\r" before the last
// cell; the upper rows from the top, then the lower rows from rows - 2 down.
#pragma once
#include <stdio.h>

#include <string>

#include "zemra_types.h"

namespace phykit {

constexpr u32 kEyeTextColumns = 128;

// upper and lower: rows x 128 counts each, row after row.
inline std::string eye_plot_text(const u32* upper, const u32* lower, u32 rows) {
  std::string out;
  auto row = [&out](const u32* counts, bool floor_row) {
    for (u32 c = 0; c < kEyeTextColumns; ++c) {
      if (c == kEyeTextColumns - 1) out += "\n\r";
      if (counts[c]) {
        char text[16];
        snprintf(text, sizeof text, "%x", static_cast<unsigned>(u64{counts[c]} * 10 / 1048576));
        out += text;
      } else {
        out += (c == 32 || c == 97) ? '|' : floor_row ? '_' : ' ';
      }
    }
  };
  for (u32 r = 0; r < rows; ++r) row(upper + r * kEyeTextColumns, r == rows - 1);
  for (u32 r = rows - 1; r-- > 0;) row(lower + r * kEyeTextColumns, false);
  return out;
}

}  // namespace phykit

// Speed texts, tuning-record lookup and the eye-diagram file.
#include <fcntl.h>
#include <stdio.h>

#include "ephy_common.h"
#include "zos.h"

namespace ephy {

const char* speed_to_str(s32 speed) {
  static const char* const kText[] = {"Un-Configured", "None", "10M",  "100M",  "1000M", "10000M",
                                      "None",          "None", "None", "2500M", "5000M"};
  if (speed < -1 || speed > 9) return "None";
  return kText[speed + 1];
}

const char* speed_to_str_1g(s32 speed) { return speed >= -1 && speed <= 3 ? speed_to_str(speed) : "None"; }

const pd_serdes_record* find_serdes_record(const pd_serdes_record* table, size_t count, u32 idx) {
  if (!table || count == 0) return nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (table[i].pd_serdes_idx == idx) return &table[i];
  }
  return &table[0];
}

int open_eye_diagram() {
  // "/tmp" is writable by everyone: a link planted in the file's place must
  // not redirect the diagram onto another file. A new diagram replaces the
  // old one whole: a shorter one must not leave an older tail behind.
  return zos_open("/tmp/eye_diagram", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

namespace {

size_t eye_cell_text(u32 count, u32 column, bool floor_row, char* out, size_t room) {
  if (count != 0) {
    const double tenths = static_cast<double>(count) / 1048576.0 * 10.0;
    return static_cast<size_t>(snprintf(out, room, "%x", static_cast<unsigned>(tenths)));
  }
  out[0] = (column == 32 || column == 97) ? '|' : floor_row ? '_' : ' ';
  return 1;
}

}  // namespace

void write_eye_row(int fd, const u32 (&row)[kEyePlotColumns], bool floor_row) {
  char text[kEyePlotColumns * 9 + 2];
  size_t used = 0;
  for (u32 c = 0; c < kEyePlotColumns; ++c) {
    if (c == kEyePlotColumns - 1) {
      text[used++] = '\n';
      text[used++] = '\r';
    }
    used += eye_cell_text(row[c], c, floor_row, text + used, sizeof(text) - used);
  }
  if (fd != -1) zos_write(fd, text, used);
}

}  // namespace ephy

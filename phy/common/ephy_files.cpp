// Tuning-record lookup and the eye-diagram file.
#include <fcntl.h>

#include "ephy_common.h"
#include "zos.h"

namespace ephy {

const pd_serdes_record* find_serdes_record(const pd_serdes_record* table, size_t count, u32 idx) {
  if (!table || count == 0) return nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (table[i].pd_serdes_idx == idx) return &table[i];
  }
  return &table[0];
}

int open_eye_diagram() {
  // "/tmp" is writable by everyone: a link planted in the file's place must
  // not redirect the diagram onto another file.
  return zos_open("/tmp/eye_diagram", O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace ephy

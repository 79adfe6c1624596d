// Shapes shared by the forwarding-engine manager's operations.
#pragma once
#include <cstring>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace fem {

// A whole entry moved between a caller's buffer of `bytes` bytes and the
// register: a write sends the buffer as it is; a read lands in a zeroed image
// and reaches the caller only when it worked. A null buffer is refused before
// any access.
inline tev_status entry_access(u32 asic, u16 reg_id, const tev::at& c, void* buf, u32 bytes, u32 write) {
  if (!buf) return ERR_ASIC_SW_NULL_PARAM;
  if (write) {
    tev::entry_image img(reg_id);
    std::memcpy(img.w, buf, bytes);
    return tev::reg_write(asic, reg_id, c, img.w);
  }
  tev::entry_image img(reg_id);
  const tev_status st = tev::reg_read(asic, reg_id, c, img.w);
  if (st == ERR_ASIC_SW_OK) std::memcpy(buf, img.w, bytes);
  return st;
}

// The register of a direction word: 0 the ingress one, any other the egress one.
template <typename T>
const T& by_direction(const T (&pair)[2], u32 direction) {
  return pair[direction != 0];
}

}  // namespace fem

// Fixture of the MACsec tests: the port fixture with the engine's two
// instances named and helpers for whole entries of one instance.
#pragma once
#include <vector>

#include "ports/ports_fixture.h"

class Macsec : public Ports {
 protected:
  static constexpr u8 kIn = 0;  // ingress engine
  static constexpr u8 kEg = 1;  // egress engine
  static constexpr u32 kAllOnes = 0xFFFFFFFF;
  static std::vector<u32> entry(u16 reg_id, u32 e, u8 tla) {
    std::vector<u32> img(words(reg_id));
    for (u32 w = 0; w < img.size(); ++w) img[w] = word(reg_id, e, w, tla);
    return img;
  }
  static void fill(u16 reg_id, u32 e, u8 tla, u32 value) {
    for (u32 w = 0; w < words(reg_id); ++w) poke(reg_id, e, w, value, tla);
  }
  static kelfault::entry_write wrote(u16 reg_id, u8 tla, u32 e) { return {reg_id, 0, tla, 0, e}; }
};

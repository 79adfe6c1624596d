// Fixture of the network-port tests: the driver fixture's fresh driver and
// simulated device of the variant under test, the access fault shim disarmed,
// and helpers that read and write whole fields of up to 64 bits.
#pragma once
#include <vector>

#include "nif_internal.h"
#include "tev_field_fixture.h"

class Ports : public FieldBringUp {
 protected:
  // Puts v into the field as the hardware shows it, read-only fields too.
  static void plant(const kel_field_ref& f, u64 v, u32 entry = 0) {
    std::vector<u32> img(words(f.reg));
    for (u32 w = 0; w < img.size(); ++w) img[w] = word(f.reg, entry, w);
    place(f, v, img.data());
    for (u32 w = 0; w < img.size(); ++w) poke(f.reg, entry, w, img[w]);
  }
};

// The SerDes models a VK ASIC on SerDes profile 8 needs behind its windows:
// the NIF and SIF band-gaps, PLLs and quads and the OCI PLL and quad (an
// access reaches only a model made before it).
#pragma once
#include "etp.h"
#include "serdes_bridge.h"

namespace vk_switch {

constexpr u32 kNifQuads = 3, kSifQuads = 3, kSifPlls = 2;

// record: whether the models keep their access logs (benchmarks turn it off).
inline void make_profile8_models(serdes_bridge::bridge& br, u32 asic, bool record = true) {
  using serdes_bridge::window;
  std::vector<etpsim::RegSim*> made = {
      &br.bgr(asic, window::nif, 0, ETP_ID_NIF), &br.bgr(asic, window::sif, 0, ETP_ID_SIF),
      &br.pll(asic, window::oci, 0, ETP_ID_OCI), &br.quad(asic, window::oci, 0, ETP_ID_OCI)};
  for (u32 i = 0; i < kNifQuads; ++i) {
    made.push_back(&br.pll(asic, window::nif, i, ETP_ID_NIF));
    made.push_back(&br.quad(asic, window::nif, i, ETP_ID_NIF));
  }
  for (u32 i = 0; i < kSifPlls; ++i) made.push_back(&br.pll(asic, window::sif, i, ETP_ID_SIF));
  for (u32 i = 0; i < kSifQuads; ++i) made.push_back(&br.quad(asic, window::sif, i, ETP_ID_SIF));
  for (etpsim::RegSim* m : made) m->record = record;
}

}  // namespace vk_switch

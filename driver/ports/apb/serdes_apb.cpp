// SerDes APB register windows: the registers inside a SerDes macro are reached
// through an address register and a data register of the ASIC. Every access is
// the address write followed by one data access; the address is not restored
// and nothing waits in between, so callers serialise a window's users.
#include "tev/serdes_apb_word.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

struct apb_window {
  u16 address;
  u16 data;
};
constexpr apb_window kNifWindow{reg::NifSerdesAccAddrReg, reg::NifSerdesAccCtlReg};
constexpr apb_window kSifWindow{reg::SifSerdesAccAddrReg, reg::SifSerdesAccCtlReg};
constexpr apb_window kOciWindow{reg::SifOciSerdesAccAddrReg, reg::SifOciSerdesAccCtlReg};

using namespace serdes_apb;

// The module's address word: a band-gap access ignores the PLL flag and the
// sub-select; only instance 3 carries a sub-select.
u32 address_word(u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset) {
  instance &= 3;
  u32 word = instance << kInstanceShift | (offset & kOffsetMask);
  const bool subselected = instance == kSubselInstance;
  if (bandgap) return word | kBandgapFlag;
  if (pll) return word | kPllFlag | (subselected ? (subsel & 7) << kPllSubselShift : 0);
  return word | (subselected ? (subsel & 7) << kQuadSubselShift : 0);
}

// The OCI SerDes has a single instance and no sub-select.
u32 oci_address_word(u32 bandgap, u32 pll, u32 offset) {
  return (bandgap ? kBandgapFlag : pll ? kPllFlag : 0) | (offset & kOffsetMask);
}

// Both accesses are made whatever the address write returned.
tev_status window_write(u32 asic, const apb_window& w, u32 address, u32 value) {
  const tev_status st = tev::first_word_write(asic, w.address, {}, address);
  return st | tev::first_word_write(asic, w.data, {}, value);
}

tev_status window_read(u32 asic, const apb_window& w, u32 address, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 data = 0;
  tev_status st = tev::first_word_write(asic, w.address, {}, address);
  st |= tev::first_word_read(asic, w.data, {}, &data);
  if (st == ERR_ASIC_SW_OK) *value = data;
  return st;
}

constexpr tev_status kOciInstanceRefused = ERR_ASIC_SW_INVALID_PARAM;

}  // namespace

// The six window operations may be defined again by a program that links the
// driver statically (a benchmark whose memory-mapped ASIC has no SerDes behind
// its windows).
extern "C" {

TEV_REPLACEABLE tev_status tev_apb_nw_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                                           u32 offset, u32* value) {
  return window_read(asic, kNifWindow, address_word(instance, bandgap, pll, subsel, offset), value);
}
TEV_REPLACEABLE tev_status tev_apb_nw_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                                            u32 offset, u32 value) {
  return window_write(asic, kNifWindow, address_word(instance, bandgap, pll, subsel, offset), value);
}

TEV_REPLACEABLE tev_status tev_apb_sif_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                                            u32 offset, u32* value) {
  return window_read(asic, kSifWindow, address_word(instance, bandgap, pll, subsel, offset), value);
}
TEV_REPLACEABLE tev_status tev_apb_sif_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                                             u32 offset, u32 value) {
  return window_write(asic, kSifWindow, address_word(instance, bandgap, pll, subsel, offset), value);
}

TEV_REPLACEABLE tev_status tev_apb_oci_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32, u32 offset,
                                            u32* value) {
  if (tev_status st =
          tev::check({{value != nullptr, ERR_ASIC_SW_NULL_PARAM}, {instance == 0, kOciInstanceRefused}}))
    return st;
  return window_read(asic, kOciWindow, oci_address_word(bandgap, pll, offset), value);
}
TEV_REPLACEABLE tev_status tev_apb_oci_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32, u32 offset,
                                             u32 value) {
  if (instance != 0) return kOciInstanceRefused;
  return window_write(asic, kOciWindow, oci_address_word(bandgap, pll, offset), value);
}

}  // extern "C"

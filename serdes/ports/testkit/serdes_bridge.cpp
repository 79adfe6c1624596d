// The SerDes bridge (see serdes_bridge.h).
#include "serdes_bridge.h"

#include "regdb_ids.h"
#include "tev/serdes_apb_word.h"
#include "zemsim_test.h"

namespace serdes_bridge {
namespace {

using namespace serdes_apb;

// A window's address and data registers.
struct window_regs {
  window w;
  u16 address, data;
};
// attach() hooks both registers of every row for an ASIC. The OCI row is a window of its own, so
// its latched word and its models are kept apart from the SIF ones by the window value in their
// keys.
constexpr window_regs kWindows[] = {
    {window::nif, reg::NifSerdesAccAddrReg, reg::NifSerdesAccCtlReg},
    {window::sif, reg::SifSerdesAccAddrReg, reg::SifSerdesAccCtlReg},
    {window::oci, reg::SifOciSerdesAccAddrReg, reg::SifOciSerdesAccCtlReg},
};

// The token a granted request reads.
constexpr u32 kGrant = 0x00010A01;

}  // namespace

// The offset is the masked low bits. The band-gap flag wins over the PLL flag, and a word with
// neither goes to a quad. OCI words return here with instance and sub left 0 by the
// value-initialised result. Other windows take a two-bit instance, and only the sub-select
// instance of a quad or PLL reads a three-bit sub from its block's shift. A band-gap word
// therefore always keys with sub 0, as bgr() does.
decoded decode(window w, u32 word) {
  decoded d{};
  d.offset = word & kOffsetMask;
  d.what = (word & kBandgapFlag) ? block::bgr : (word & kPllFlag) ? block::pll : block::quad;
  if (w == window::oci) return d;
  d.instance = (word >> kInstanceShift) & 3;
  if (d.instance == kSubselInstance && d.what != block::bgr)
    d.sub = (word >> (d.what == block::pll ? kPllSubselShift : kQuadSubselShift)) & 7;
  return d;
}

// Hands every hooked address an empty handler for both write and read, including address registers
// that only had a write hook.
bridge::~bridge() {
  for (u32 address : hooked_) {
    zemsim_test::on_write(address, {});
    zemsim_test::on_read(address, {});
  }
}

void bridge::attach(u32 asic) {
  for (const window_regs& r : kWindows) {
    const window w = r.w;
    const u32 address = resolve_(asic, r.address), data = resolve_(asic, r.data);
    // An address-register write only latches the word per (ASIC, window); the model is reached on
    // the data register. A data access before any address write finds 0, since operator[] inserts
    // it.
    zemsim_test::on_write(address, [this, asic, w](u32, u32 value, u32) {
      latched_[{asic, w}] = value;
      return value;
    });
    zemsim_test::on_write(data, [this, asic, w](u32, u32 value, u32) {
      access(asic, w, latched_[{asic, w}], true, value);
      return value;
    });
    zemsim_test::on_read(data, [this, asic, w](u32, u32) {
      return access(asic, w, latched_[{asic, w}], false, 0);
    });
    // Recorded so the destructor can unhook them.
    hooked_.insert(hooked_.end(), {address, data});
  }
  const u32 semaphore = resolve_(asic, reg::CciSemphReq);
  // A refused read answers 0; a granted one counts and returns the grant token. A write to the
  // register counts as a free and passes the value through.
  zemsim_test::on_read(semaphore, [this](u32, u32) {
    if (refuse_semaphore) return 0u;
    ++semaphore_grants;
    return kGrant;
  });
  zemsim_test::on_write(semaphore, [this](u32, u32 value, u32) {
    ++semaphore_frees;
    return value;
  });
  hooked_.push_back(semaphore);
}

// nullptr when quad(), pll() or bgr() never made a model for this exact key.
etpsim::RegSim* bridge::model(u32 asic, window w, const decoded& d) {
  auto it = models_.find({asic, w, d.instance, d.sub, d.what});
  return it == models_.end() ? nullptr : it->second.get();
}

u32 bridge::access(u32 asic, window w, u32 address_word, bool write, u32 data) {
  const decoded d = decode(w, address_word);
  etpsim::RegSim* m = model(asic, w, d);
  // Unrouted writes are dropped and unrouted reads answer 0.
  if (!m) {
    unrouted.push_back(address_word);
    return 0;
  }
  if (write) {
    m->callbacks().reg_write(m->handle(), d.offset, data);
    return data;
  }
  u32 v = 0;
  m->callbacks().reg_read(m->handle(), d.offset, &v);
  return v;
}

etpsim::QuadSim& bridge::quad(u32 asic, window w, u32 instance, u32 kind, u32 sub) {
  // operator[] inserts an empty slot that is filled on the first call, so `kind` only counts then;
  // a later call with another kind returns the existing model. The block in the key keeps quad,
  // PLL and band-gap slots apart, which the static_cast relies on.
  auto& slot = models_[{asic, w, instance, sub, block::quad}];
  if (!slot) slot = std::make_unique<etpsim::QuadSim>(kind);
  return static_cast<etpsim::QuadSim&>(*slot);
}

etpsim::BlockSim& bridge::pll(u32 asic, window w, u32 instance, u32 kind, u32 sub) {
  auto& slot = models_[{asic, w, instance, sub, block::pll}];
  if (!slot) slot = std::make_unique<etpsim::BlockSim>(kind);
  return static_cast<etpsim::BlockSim&>(*slot);
}

etpsim::BlockSim& bridge::bgr(u32 asic, window w, u32 instance, u32 kind) {
  auto& slot = models_[{asic, w, instance, 0, block::bgr}];
  if (!slot) slot = std::make_unique<etpsim::BlockSim>(kind);
  return static_cast<etpsim::BlockSim&>(*slot);
}

}  // namespace serdes_bridge

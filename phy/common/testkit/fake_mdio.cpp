/*
 * Implements the fake bus and each PHY's two-wire master. read and write are the single path for
 * both FakeHost's access slots and the xcvr backend that the constructor installs. Each access
 * resolves a clause-22 page into an MMD number, picks the bank, applies failure injection, logs
 * itself, and then goes through the store and the hooks. Writes of the side and lane selects
 * change the PHY's current bank for later MMD 1 accesses. A start written to 1.8000 of a PHY that
 * has a master runs the transfer at once on the stored window registers.
 */
#include "fake_mdio.h"

#include "xcvr_test.h"

namespace phykit {

namespace {

// Registers in MMD 1 and the bits of the two-wire control word 1.8000, as the header describes
// them.
constexpr u16 kSideSelect = 0xFFFF;
constexpr u16 kLaneSelect = 0xC702;
constexpr u16 kTwoWireControl = 0x8000;
constexpr u16 kTwoWireSize = 0x8002;
constexpr u16 kTwoWireOffset = 0x8003;
constexpr u16 kTwoWireSlave = 0x8005;
constexpr u16 kTwoWireWindow = 0x8007;
constexpr u16 kTwoWireStart = 0x0002;
constexpr u16 kTwoWireToModule = 0x0020;
constexpr u16 kTwoWireStatus = 0x000C;
constexpr u16 kTwoWireBusy = 0x0008;
constexpr u16 kTwoWireFailed = 0x000C;

// Direction 1 writes the low 16 bits of *value; any other direction reads. A failed read leaves
// *value untouched. Via::Xcvr means clause-22 pages always come from register 22.
u32 xcvr_backend(void* ctx, u8 asic, u8 bus, u32 clause45, u32 phy_addr, u32 reg, u32 devad, u32* value,
                 u32 direction) {
  auto* fake = static_cast<FakeMdioBus*>(ctx);
  Phy phy{bus, static_cast<u8>(phy_addr)};
  if (direction == 1) {
    return fake->write(Via::Xcvr, asic, phy, clause45 != 0, static_cast<u16>(devad), static_cast<u16>(reg),
                       static_cast<u16>(*value));
  }
  u16 v = 0;
  u32 status =
      fake->read(Via::Xcvr, asic, phy, clause45 != 0, static_cast<u16>(devad), static_cast<u16>(reg), &v);
  if (status == 0) *value = v;
  return status;
}

}  // namespace

FakeMdioBus::FakeMdioBus() {
  words_.reserve(4096);
  // The backend receives this bus as its context. The destructor clears it.
  xcvr_test_set_mdio_backend(&xcvr_backend, this);
}

FakeMdioBus::~FakeMdioBus() { xcvr_test_set_mdio_backend(nullptr, nullptr); }

bool FakeMdioBus::banked(u16 mmd, u16 reg) const {
  // The select registers are kept out of banking so that writing them never stores them under the
  // bank they are leaving.
  return mmd == 1 && reg != kSideSelect && reg != kLaneSelect;
}

Bank FakeMdioBus::bank_for(Phy phy, u16 mmd, u16 reg) const {
  if (!banked(mmd, reg)) return Bank{};
  return bank(phy);
}

Bank FakeMdioBus::bank(Phy phy) const {
  auto it = banks_.find(phy_key(phy));
  return it == banks_.end() ? Bank{} : it->second;
}

u16 FakeMdioBus::get(Phy phy, u16 mmd, u16 reg, Bank b) const {
  // An unbanked register ignores b. A word never written reads as 0.
  auto it = words_.find(word_key(phy, mmd, reg, banked(mmd, reg) ? b : Bank{}));
  return it == words_.end() ? 0 : it->second;
}

void FakeMdioBus::set(Phy phy, u16 mmd, u16 reg, u16 value, Bank b) {
  words_[word_key(phy, mmd, reg, banked(mmd, reg) ? b : Bank{})] = value;
  // Test code calling set on a select register also moves the PHY's bank, just as a driver write
  // would.
  if (mmd == 1 && reg == kSideSelect) banks_[phy_key(phy)].side = value;
  if (mmd == 1 && reg == kLaneSelect) banks_[phy_key(phy)].lane = value;
}

bool FakeMdioBus::written(Phy phy, u16 mmd, u16 reg, Bank b) const {
  return words_.count(word_key(phy, mmd, reg, banked(mmd, reg) ? b : Bank{})) != 0;
}

void FakeMdioBus::script(Phy phy, u16 mmd, u16 reg, std::vector<u16> values) {
  Hooks& h = hooks_[key(phy, mmd, reg)];
  h.script = std::move(values);
  // A new script restarts from its first word. Once it is used up, reads fall back to on_read or
  // the store.
  h.script_pos = 0;
}
void FakeMdioBus::on_read(Phy phy, u16 mmd, u16 reg, ReadHook hook) {
  hooks_[key(phy, mmd, reg)].on_read = std::move(hook);
}
void FakeMdioBus::on_write(Phy phy, u16 mmd, u16 reg, WriteHook hook) {
  hooks_[key(phy, mmd, reg)].on_write = std::move(hook);
}
void FakeMdioBus::fail_reads(Phy phy, u16 mmd, u16 reg, int times) {
  hooks_[key(phy, mmd, reg)].fail_reads = times;
}
void FakeMdioBus::fail_writes(Phy phy, u16 mmd, u16 reg, int times) {
  hooks_[key(phy, mmd, reg)].fail_writes = times;
}
void FakeMdioBus::set_absent(Phy phy, bool absent) { absent_[phy_key(phy)] = absent; }
void FakeMdioBus::fail_nth(size_t n) { fail_countdown_ = n; }

bool FakeMdioBus::take_failure(int& budget) {
  // A budget of 0 never fails. A positive budget counts down. A negative one, such as -1, fails
  // every time and is never changed.
  if (budget == 0) return false;
  if (budget > 0) --budget;
  return true;
}

bool FakeMdioBus::nth_fails() {
  // fail_nth(3): the first two accesses pass, the third fails, and later ones pass again.
  // fail_nth(0) disables this.
  if (fail_countdown_ == 0) return false;
  return --fail_countdown_ == 0;
}

u16 FakeMdioBus::c22_mmd(Phy phy, bool clause45, u16 mmd, Via via) const {
  if (clause45) return mmd;
  // Without page_by_register, the access slots use the request's device address as the page.
  // Otherwise the page is taken from register 22: if register 22 holds 3, the MMD becomes 0x103.
  if (via == Via::AccessOps && !page_by_register_) return c22_page(mmd);
  return c22_page(get(phy, c22_page(0), kC22PageReg));
}

u32 FakeMdioBus::read(Via via, u8 asic, Phy phy, bool clause45, u16 mmd, u16 reg, u16* value) {
  // Register 22 itself always lives on page 0, so selecting a page works whatever page is current.
  mmd = (!clause45 && reg == kC22PageReg) ? c22_page(0) : c22_mmd(phy, clause45, mmd, via);
  Bank b = bank_for(phy, mmd, reg);
  MdioAccess a{false, via, asic, phy, mmd, reg, 0, b, false};
  auto absent = absent_.find(phy_key(phy));
  auto hook = hooks_.find(key(phy, mmd, reg));
  // nth_fails is evaluated first, so every access counts down fail_nth, even one that fails for
  // another reason.
  bool fails = nth_fails() || (absent != absent_.end() && absent->second) ||
               (hook != hooks_.end() && take_failure(hook->second.fail_reads));
  // A failed read is logged with value 0. It leaves the store unchanged and does not advance the
  // script.
  if (fails) {
    a.failed = true;
    log_.push_back(a);
    return 1;
  }
  u16 v = get(phy, mmd, reg, b);
  // The control word goes through the master so that the busy status appears on top of the stored
  // word.
  if (mmd == 1 && reg == kTwoWireControl) {
    auto tw = two_wire_.find(phy_key(phy));
    if (tw != two_wire_.end()) v = *tw->second->control_read(v);
  }
  if (hook != hooks_.end()) {
    Hooks& h = hook->second;
    // A script wins over on_read. on_read sees the word after the busy overlay in a.value, and
    // nullopt keeps that word.
    if (h.script_pos < h.script.size()) {
      v = h.script[h.script_pos++];
    } else if (h.on_read) {
      a.value = v;
      if (std::optional<u16> answer = h.on_read(a)) v = *answer;
    }
  }
  a.value = v;
  log_.push_back(a);
  *value = v;
  return 0;
}

u32 FakeMdioBus::write(Via via, u8 asic, Phy phy, bool clause45, u16 mmd, u16 reg, u16 value) {
  mmd = (!clause45 && reg == kC22PageReg) ? c22_page(0) : c22_mmd(phy, clause45, mmd, via);
  Bank b = bank_for(phy, mmd, reg);
  MdioAccess a{true, via, asic, phy, mmd, reg, value, b, false};
  auto absent = absent_.find(phy_key(phy));
  auto hook = hooks_.find(key(phy, mmd, reg));
  bool fails = nth_fails() || (absent != absent_.end() && absent->second) ||
               (hook != hooks_.end() && take_failure(hook->second.fail_writes));
  // Unlike a failed read, a failed write is logged with the value it meant to write.
  a.failed = fails;
  log_.push_back(a);
  if (fails) return 1;
  auto tw = (mmd == 1 && reg == kTwoWireControl) ? two_wire_.find(phy_key(phy)) : two_wire_.end();
  // Example: stored 0x000C, write 0x0020 gives (0x0020 & ~0x000C) | 0x000C = 0x002C.
  if (tw != two_wire_.end() && !(value & kTwoWireStart)) {
    // The master's status bits are read-only: a write keeps what they showed.
    value = static_cast<u16>((value & ~kTwoWireStatus) | (get(phy, mmd, reg, b) & kTwoWireStatus));
  }
  set(phy, mmd, reg, value, b);
  // start runs after the store. on_write then sees the control word that start rewrote, while
  // a.value still holds the value as written.
  if (tw != two_wire_.end() && (value & kTwoWireStart)) tw->second->start(value, b);
  if (hook != hooks_.end() && hook->second.on_write) hook->second.on_write(a);
  return 0;
}

std::vector<u16> FakeMdioBus::writes_of(Phy phy, u16 mmd, u16 reg) const {
  std::vector<u16> out;
  for (const MdioAccess& a : log_) {
    // Failed writes are left out, but reads_of also counts failed reads. Pass the resolved MMD,
    // which is c22_page(p) for clause 22.
    if (a.write && !a.failed && a.phy == phy && a.mmd == mmd && a.reg == reg) out.push_back(a.value);
  }
  return out;
}

size_t FakeMdioBus::reads_of(Phy phy, u16 mmd, u16 reg) const {
  size_t n = 0;
  for (const MdioAccess& a : log_) n += (!a.write && a.phy == phy && a.mmd == mmd && a.reg == reg) ? 1 : 0;
  return n;
}

TwoWireMaster& FakeMdioBus::two_wire(Phy phy) {
  auto& slot = two_wire_[phy_key(phy)];
  // Until the master is made, writes of 1.8000 are plain stores.
  if (!slot) slot = std::make_unique<TwoWireMaster>(*this, phy);
  return *slot;
}

TwoWireMaster::TwoWireMaster(FakeMdioBus& bus, Phy phy) : bus_(bus), phy_(phy) {}

std::array<u8, 256>& TwoWireMaster::memory(u8 device) {
  // Bit 0 is masked, so devices 0xA0 and 0xA1 share one memory.
  auto it = memory_.find(static_cast<u8>(device & 0xFE));
  if (it == memory_.end()) it = memory_.emplace(static_cast<u8>(device & 0xFE), std::array<u8, 256>{}).first;
  return it->second;
}

void TwoWireMaster::start(u16 control, Bank bank) {
  // The device comes from bits 15:8 of 1.8005 with bit 0 cleared. All registers are read in the
  // bank of the start write. Every start is recorded, including failed ones.
  Transfer t{static_cast<u8>((bus_.get(phy_, 1, kTwoWireSlave, bank) >> 8) & 0xFE),
             bus_.get(phy_, 1, kTwoWireOffset, bank), bus_.get(phy_, 1, kTwoWireSize, bank),
             (control & kTwoWireToModule) != 0};
  transfers_.push_back(t);
  end_status_ = 0;
  if (fail_count_ > 0) {
    --fail_count_;
    // A failing transfer moves no data.
    end_status_ = kTwoWireFailed;
  } else {
    std::array<u8, 256>& mem = memory(t.device);
    for (u32 i = 0; i < t.length; ++i) {
      u16 window = static_cast<u16>(kTwoWireWindow + i);
      // The offset wraps at 256: offset 0xFE with length 4 touches 0xFE, 0xFF, 0x00 and 0x01.
      u8& byte = mem[(t.offset + i) & 0xFF];
      if (t.to_module) {
        byte = static_cast<u8>(bus_.get(phy_, 1, window, bank));
      } else {
        bus_.set(phy_, 1, window, byte, bank);
      }
    }
  }
  // Each start resets the busy count to busy_reads.
  busy_left_ = busy_reads_;
  // The start bit clears itself; the status bits tell the end of the transfer.
  bus_.set(phy_, 1, kTwoWireControl,
           static_cast<u16>((control & ~(kTwoWireStart | kTwoWireStatus)) | end_status_), bank);
}

std::optional<u16> TwoWireMaster::control_read(u16 stored) {
  // Each busy read uses up one count. With a stored 0x0020, the busy reads answer 0x0028.
  if (busy_left_ > 0) {
    --busy_left_;
    return static_cast<u16>((stored & ~kTwoWireStatus) | kTwoWireBusy);
  }
  return stored;
}

}  // namespace phykit

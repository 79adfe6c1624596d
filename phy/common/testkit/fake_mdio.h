// A fake MDIO bus for PHY driver tests: every PHY register of every bus as a
// sparse word store keyed by (bus, PHY address, MMD, register), reached both by
// the host access operations (FakeHost) and by xcvr_mdio_reg_rw.
//
// MMD 1 registers are banked by the side select 1.FFFF and the lane select
// 1.C702 of their PHY: a word is stored per (side, lane) selected when it is
// accessed. Clause-22 registers live under a page selected by register 22
// (xcvr_mdio_reg_rw with clause-45 flag 0) or named by the request's device
// address (access slots with flag 0).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "zemra_types.h"

namespace phykit {

struct Phy {
  u8 bus = 0;
  u8 addr = 0;
  bool operator==(const Phy&) const = default;
};

// The side (1.FFFF) and lane (1.C702) an MMD 1 access reaches.
struct Bank {
  u16 side = 0;
  u16 lane = 0;
  bool operator==(const Bank&) const = default;
};

// How an access reached the bus.
enum class Via : u8 { AccessOps, Xcvr };

// MMD number under which clause-22 page P is stored.
constexpr u16 c22_page(u16 page) { return static_cast<u16>(0x100 + page); }
constexpr u16 kC22PageReg = 22;

struct MdioAccess {
  bool write;
  Via via;
  u8 asic;
  Phy phy;
  u16 mmd;
  u16 reg;
  u16 value;  // written, or answered (0 for a failed read)
  Bank bank;
  bool failed;
};

class TwoWireMaster;

class FakeMdioBus {
 public:
  using ReadHook = std::function<std::optional<u16>(const MdioAccess&)>;  // nullopt: the stored word
  using WriteHook = std::function<void(const MdioAccess&)>;               // runs after the store

  // Installs itself behind xcvr_mdio_reg_rw for its lifetime.
  FakeMdioBus();
  ~FakeMdioBus();
  FakeMdioBus(const FakeMdioBus&) = delete;
  FakeMdioBus& operator=(const FakeMdioBus&) = delete;

  // The word a register holds (bank: the side and lane for MMD 1).
  u16 get(Phy phy, u16 mmd, u16 reg, Bank bank = {}) const;
  void set(Phy phy, u16 mmd, u16 reg, u16 value, Bank bank = {});
  bool written(Phy phy, u16 mmd, u16 reg, Bank bank = {}) const;
  // The bank a PHY has selected now.
  Bank bank(Phy phy) const;

  // Clause-22 accesses through the access slots land on the page that
  // register 22 selects (as the PHY pages them) instead of the request's
  // device address.
  void page_by_register(bool on = true) { page_by_register_ = on; }

  // The next reads of the register (any bank) answer these words in turn.
  void script(Phy phy, u16 mmd, u16 reg, std::vector<u16> values);
  void on_read(Phy phy, u16 mmd, u16 reg, ReadHook hook);
  void on_write(Phy phy, u16 mmd, u16 reg, WriteHook hook);

  // Failure injection: the next `times` reads / writes of the register fail
  // (-1: all of them); every access to an absent PHY fails; fail_nth(n) makes
  // the nth access from now fail.
  void fail_reads(Phy phy, u16 mmd, u16 reg, int times = -1);
  void fail_writes(Phy phy, u16 mmd, u16 reg, int times = -1);
  void set_absent(Phy phy, bool absent = true);
  void fail_nth(size_t n);

  // Every access in order.
  const std::vector<MdioAccess>& log() const { return log_; }
  void clear_log() { log_.clear(); }
  // Writes of a register in the log, in order (bank: any).
  std::vector<u16> writes_of(Phy phy, u16 mmd, u16 reg) const;
  size_t reads_of(Phy phy, u16 mmd, u16 reg) const;
  size_t access_count() const { return log_.size(); }

  // The PHY's two-wire master (1.8000, data window from 1.8007), made on first use.
  TwoWireMaster& two_wire(Phy phy);

  // Entry points of the access paths; 0 on success.
  u32 read(Via via, u8 asic, Phy phy, bool clause45, u16 mmd, u16 reg, u16* value);
  u32 write(Via via, u8 asic, Phy phy, bool clause45, u16 mmd, u16 reg, u16 value);

 private:
  struct Hooks {
    std::vector<u16> script;
    size_t script_pos = 0;
    ReadHook on_read;
    WriteHook on_write;
    int fail_reads = 0;
    int fail_writes = 0;
  };
  static u64 key(Phy phy, u16 mmd, u16 reg) {
    return (u64{phy.bus} << 40) | (u64{phy.addr} << 32) | (u64{mmd} << 16) | reg;
  }
  static u64 word_key(Phy phy, u16 mmd, u16 reg, Bank bank) {
    return key(phy, mmd, reg) | (static_cast<u64>(bank.side & 0xFF) << 56) |
           (static_cast<u64>(bank.lane & 0xFF) << 48);
  }
  static u32 phy_key(Phy phy) { return (u32{phy.bus} << 8) | phy.addr; }
  bool banked(u16 mmd, u16 reg) const;
  Bank bank_for(Phy phy, u16 mmd, u16 reg) const;
  u16 c22_mmd(Phy phy, bool clause45, u16 mmd, Via via) const;
  bool take_failure(int& budget);
  bool nth_fails();
  void after_write(Phy phy, u16 mmd, u16 reg, u16 value);

  std::unordered_map<u64, u16> words_;
  std::unordered_map<u64, Hooks> hooks_;
  std::unordered_map<u32, Bank> banks_;
  std::unordered_map<u32, bool> absent_;
  std::map<u32, std::unique_ptr<TwoWireMaster>> two_wire_;
  std::vector<MdioAccess> log_;
  size_t fail_countdown_ = 0;
  bool page_by_register_ = false;
};

// The two-wire (module) master of a PHY: a start written to 1.8000 (bit 1)
// moves 1.8002 bytes between the data window 1.(0x8007 + i) and the module
// memory at offset 1.8003 of the device 1.8005 bits 15:8 (bit 5 of the start:
// towards the module). Status bits 3:2 of 1.8000 then read 0b10 for
// busy_reads reads, and 0b00 afterwards (0b11 when the transfer is to fail).
// Those status bits are read-only: other writes of 1.8000 leave them as they were.
class TwoWireMaster {
 public:
  struct Transfer {
    u8 device;  // 8-bit form
    u16 offset;
    u16 length;
    bool to_module;
  };

  TwoWireMaster(FakeMdioBus& bus, Phy phy);
  // 256 bytes of module memory per device address (8-bit form, bit 0 clear).
  std::array<u8, 256>& memory(u8 device);
  // Reads of 1.8000 that report busy after each start.
  void set_busy_reads(int reads) { busy_reads_ = reads; }
  // The next `count` transfers end with status 0b11 (and move no data).
  void fail_transfers(int count) { fail_count_ = count; }
  const std::vector<Transfer>& transfers() const { return transfers_; }

 private:
  friend class FakeMdioBus;
  void start(u16 control, Bank bank);
  std::optional<u16> control_read(u16 stored);

  FakeMdioBus& bus_;
  Phy phy_;
  std::map<u8, std::array<u8, 256>> memory_;
  std::vector<Transfer> transfers_;
  int busy_reads_ = 0;
  int busy_left_ = 0;
  int fail_count_ = 0;
  u16 end_status_ = 0;
};

}  // namespace phykit

// What the host hands a PHY driver, faked for tests: the access-operations
// table (registers on the FakeMdioBus, scripted answers for the other slots,
// every call recorded), the recording dev_port_command, and the board
// configuration's answers (FakeBoard).
//
// The definitions of dev_port_command and of the board queries live in the
// test program, which must export them (ENABLE_EXPORTS) so that a plug-in
// opened with dlopen binds to them; zemra_phy_test() does this.
#pragma once
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "ephy_api.h"
#include "fake_mdio.h"

namespace phykit {

// Where an object's register accesses go.
struct Target {
  u8 asic = 0;
  Phy phy;
};

// One call of an access slot other than 0 and 1, with its arguments by value
// (pointers that carry an output are left out).
struct HostCall {
  u32 slot;
  dev_ephy_obj* obj;
  std::vector<u32> args;
};

class FakeHost {
 public:
  explicit FakeHost(FakeMdioBus& bus);
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // The table to put into a creation record. Slots the kit does not know
  // stay null.
  const ephy_access_ops* ops() const { return &table_; }
  ephy_access_ops* mutable_ops() { return &table_; }
  // Register accesses of objects whose descriptor is desc go to target; an
  // unbound object's accesses fail.
  void bind(const ephy_port_desc* desc, Target target) { targets_[desc] = target; }

  // Scripted answer of a slot (2, 7, 13, 15, 22 to 25, 27, 29 to 31, 34, 35):
  // the status it returns and the word it writes through its output pointer.
  void answer(u32 slot, u32 status, u32 out = 0) { answers_[slot] = {status, out}; }
  // Slot 29's answer word for one question (the status stays answer(29)'s).
  void capability(u32 what, u32 answer) { capabilities_[what] = answer; }
  // Bytes of the module's memory that slot 2 reads.
  std::vector<u8>& module_eeprom() { return eeprom_; }
  // Empties a slot (as a host without it).
  void remove(u32 slot);

  const std::vector<HostCall>& calls() const { return calls_; }
  std::vector<HostCall> calls_of(u32 slot) const;
  void clear_calls() { calls_.clear(); }

  // Entry points of the table's trampolines.
  u32 reg_access(dev_ephy_obj* obj, u32 clause45, ephy_reg_req* req, bool write);
  u32 call(u32 slot, dev_ephy_obj* obj, std::vector<u32> args, u32* out);
  u32 eeprom_read(dev_ephy_obj* obj, u8* buffer, u32 offset, u32 length);

 private:
  struct Answer {
    u32 status = 0;
    u32 out = 0;
  };
  FakeMdioBus& bus_;
  ephy_access_ops table_{};
  std::unordered_map<const ephy_port_desc*, Target> targets_;
  std::map<u32, Answer> answers_;
  std::map<u32, u32> capabilities_;
  std::vector<u8> eeprom_;
  std::vector<HostCall> calls_;
};

// One dev_port_command call.
struct PortCommand {
  void* port_obj;
  u32 code;
  bool has_input;
  u32 input;  // the word the input points at
};

// dev_port_command's record and answer, process-wide.
struct PortCommands {
  std::vector<PortCommand> calls;
  u32 status = 0;
  void reset() { *this = PortCommands{}; }
};
PortCommands& port_commands();

// The board configuration's answers, process-wide; reset() gives a board
// without records (board id 0xFFFF, every query answering its absent value).
struct FakeBoard {
  u16 board_id = 0xFFFF;
  std::set<u32> qsfp_masters;             // lpns marked QSFP breakout master
  std::map<u32, u32> break_master_ports;  // lpn -> master port (255 otherwise)
  bool fru_morvik = true;                 // FRU 808 answers 1 while set
  bool phy_host_polarity_inverted = false;
  std::set<u32> kordancr_boards{17178, 17179, 17180, 17181};
  std::set<u32> pilvoxcr_boards{17188, 17190};
  std::set<u32> ostrel_boards;
  u32 led_mode = 0;
  bool dravel = false;
  void reset() { *this = FakeBoard{}; }
};
FakeBoard& fake_board();

}  // namespace phykit

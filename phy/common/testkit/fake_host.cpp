/*
 * Fakes the host side of a PHY driver for tests. FakeHost fills an access-operations table with
 * trampolines and then publishes itself in a process-wide pointer; each trampoline reaches the
 * host through that pointer. Register reads and writes go to the FakeMdioBus at the object's bound
 * Target. Every other slot goes to call(), which records the call and answers from scripted
 * values. The file also defines the process's dev_port_command, which records into
 * port_commands(), and the tolv_config board queries, which answer from fake_board().
 */
#include "fake_host.h"

#include <atomic>
#include <cstring>

#include "dev_port_cmd.h"
#include "tolv_config.h"

namespace phykit {

namespace {

// The host every trampoline reaches. The release store in the constructor pairs with the acquire
// load in host(). Trampolines may only run while a FakeHost is alive.
std::atomic<FakeHost*> g_host{nullptr};

FakeHost& host() { return *g_host.load(std::memory_order_acquire); }

// Clause-45 flag and request pass through unchanged; only the write flag tells the two apart.
u32 t_read(dev_ephy_obj* o, u32 c45, ephy_reg_req* r) { return host().reg_access(o, c45, r, false); }
u32 t_write(dev_ephy_obj* o, u32 c45, ephy_reg_req* r) { return host().reg_access(o, c45, r, true); }
u32 t_eeprom(dev_ephy_obj* o, u8* b, u32 off, u32 n) { return host().eeprom_read(o, b, off, n); }
// The slot number is a template argument, so each table entry is its own function recording under
// its own slot. t_none takes no argument word, t_word takes one, and t_out takes an output
// pointer.
template <u32 Slot>
u32 t_none(dev_ephy_obj* o) {
  return host().call(Slot, o, {}, nullptr);
}
template <u32 Slot>
u32 t_word(dev_ephy_obj* o, u32 v) {
  return host().call(Slot, o, {v}, nullptr);
}
template <u32 Slot>
u32 t_out(dev_ephy_obj* o, u32* out) {
  return host().call(Slot, o, {}, out);
}
// The question word goes in as args[0], so call() can look it up in capabilities_.
u32 t_capability(dev_ephy_obj* o, u32 what, u32* out) { return host().call(29, o, {what}, out); }

}  // namespace

FakeHost::FakeHost(FakeMdioBus& bus) : bus_(bus) {
  table_.ephy_hw_reg_read = t_read;
  table_.ephy_hw_reg_write = t_write;
  table_.ephy_hw_module_eeprom_read = t_eeprom;
  table_.ephy_hw_get_switchside_link_status = t_out<7>;
  table_.ephy_hw_set_switchside_autoneg = t_word<13>;
  table_.ephy_hw_restart_switchside_autoneg = t_none<15>;
  table_.ephy_hw_set_module_power = t_word<22>;
  table_.hw_set_switchside_sfp_tx_enable = t_word<23>;
  table_.ephy_hw_get_switchside_rx_los = t_out<24>;
  table_.ephy_hw_get_switchside_is_sfp_present = t_out<25>;
  table_.ephy_hw_get_switchside_mac_sync = t_out<27>;
  table_.ephy_hw_get_switchside_capability = t_capability;
  table_.ephy_hw_phy_gpio_init = t_none<30>;
  table_.hw_qsf28_reinit = t_word<31>;
  table_.ephy_hw_reset_switchside_autoneg = t_none<34>;
  table_.ephy_hw_get_switchside_rx_config = t_out<35>;
  // The host is published only after the table is filled.
  g_host.store(this, std::memory_order_release);
}

FakeHost::~FakeHost() {
  FakeHost* self = this;
  // The pointer is cleared only if it still names this host, so destroying an older host leaves a
  // newer one reachable.
  g_host.compare_exchange_strong(self, nullptr);
}

void FakeHost::remove(u32 slot) {
  // Slots are consecutive function pointers; a removed one reads as null.
  static_assert(sizeof(ephy_access_ops) % sizeof(void*) == 0);
  // Slots count pointers from the table's start. With 8-byte pointers, slot 2 zeroes bytes 16 to
  // 23. Slots past the end are ignored.
  if (slot >= sizeof(ephy_access_ops) / sizeof(void*)) return;
  std::memset(reinterpret_cast<char*>(&table_) + slot * sizeof(void*), 0, sizeof(void*));
}

std::vector<HostCall> FakeHost::calls_of(u32 slot) const {
  std::vector<HostCall> out;
  for (const HostCall& c : calls_) {
    if (c.slot == slot) out.push_back(c);
  }
  return out;
}

u32 FakeHost::reg_access(dev_ephy_obj* obj, u32 clause45, ephy_reg_req* req, bool write) {
  // The target is found by the object's port descriptor. A null object, an unbound descriptor or a
  // null request returns 1 without reaching the bus. Register accesses are never recorded in
  // calls_.
  auto it = obj ? targets_.find(static_cast<const ephy_port_desc*>(obj->base.port_desc)) : targets_.end();
  if (it == targets_.end() || !req) return 1;
  const Target& t = it->second;
  if (write)
    return bus_.write(Via::AccessOps, t.asic, t.phy, clause45 != 0, req->devad, req->reg, req->value);
  return bus_.read(Via::AccessOps, t.asic, t.phy, clause45 != 0, req->devad, req->reg, &req->value);
}

u32 FakeHost::call(u32 slot, dev_ephy_obj* obj, std::vector<u32> args, u32* out) {
  // Every call is recorded before it is answered. A slot with no scripted answer returns status 0
  // and writes 0.
  calls_.push_back(HostCall{slot, obj, args});
  Answer a;
  if (auto it = answers_.find(slot); it != answers_.end()) a = it->second;
  if (out) {
    // With capability(5, 9) set, question 5 writes 9, while any other question writes answer(29)'s
    // out word. The status is answer(29)'s in both cases.
    if (slot == 29) {
      auto cap = capabilities_.find(args.at(0));
      *out = cap != capabilities_.end() ? cap->second : a.out;
    } else {
      *out = a.out;
    }
  }
  return a.status;
}

u32 FakeHost::eeprom_read(dev_ephy_obj* obj, u8* buffer, u32 offset, u32 length) {
  // The call is recorded as slot 2 with offset and length. A nonzero scripted status is returned
  // without copying anything.
  u32 status = call(2, obj, {offset, length}, nullptr);
  if (status != 0 || !buffer) return status;
  // Bytes past the end of module_eeprom read 0. Example: offset 254, length 4 on 256 bytes gives
  // two stored bytes, then two zeros.
  for (u32 i = 0; i < length; ++i) buffer[i] = offset + i < eeprom_.size() ? eeprom_[offset + i] : 0;
  return 0;
}

PortCommands& port_commands() {
  // Made on first use and never deleted, so it stays usable from calls made during static
  // destruction.
  static PortCommands* p = new PortCommands;
  return *p;
}

FakeBoard& fake_board() {
  static FakeBoard* b = new FakeBoard;
  return *b;
}

}  // namespace phykit

// The process's dev_port_command and board queries, bound by the plug-ins.
using phykit::fake_board;

extern "C" {

u32 dev_port_command(void* port_obj, dev_port_cmd_req* req) {
  // A null request records code 0xFFFFFFFF with no input. The input word is copied only when the
  // request carries a pointer. The return is the process-wide scripted status.
  phykit::PortCommand c{port_obj, req ? req->code : 0xFFFFFFFFu, req && req->input, 0};
  if (c.has_input) c.input = *static_cast<const u32*>(req->input);
  phykit::port_commands().calls.push_back(c);
  return phykit::port_commands().status;
}

u16 tolv_config_get_my_board_id(void) { return fake_board().board_id; }
u32 tolv_config_is_port_qsfp_master(u32, u32 port) { return fake_board().qsfp_masters.count(port) ? 1 : 0; }
// A port with no mapping answers 255.
u32 tolv_config_get_port_qsfp_break_master_port(u32, u32 port) {
  auto it = fake_board().break_master_ports.find(port);
  return it == fake_board().break_master_ports.end() ? 255 : it->second;
}
// Both FRU queries answer 1 only for fru_id 808 while the matching flag is set.
u32 tolv_config_is_fru_morvik(u32 fru_id) { return fru_id == 808 && fake_board().fru_morvik ? 1 : 0; }
u32 tolv_config_is_phy_host_polarity_inverted(u32, u32 fru_id) {
  return fru_id == 808 && fake_board().phy_host_polarity_inverted ? 1 : 0;
}
u32 tolv_config_is_kordancr_board_id(u32 board) { return fake_board().kordancr_boards.count(board) ? 1 : 0; }
u32 tolv_config_is_pilvoxcr_board_id(u32 board) { return fake_board().pilvoxcr_boards.count(board) ? 1 : 0; }
u32 tolv_config_is_ostrel_board_id(u32 board) { return fake_board().ostrel_boards.count(board) ? 1 : 0; }
u32 tolv_config_get_led_mode(u32) { return fake_board().led_mode; }
u32 tolv_config_is_dravel_board(void) { return fake_board().dravel ? 1 : 0; }

}  // extern "C"

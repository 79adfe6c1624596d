// Fuzz target of the IDPROM readers: the same bytes stand for a line card's
// secure element read over I2C, the supervisor's secure element, the cached
// IDPROM file, the inventory object of a slot (items whose length fields may
// lie) and the local image the remote supervisor's fields are written into;
// the remote supervisor's CPLD scratch record comes with them. scripts/fuzz.sh
// runs it under libFuzzer; test builds replay fuzz/corpus/idprom_fuzz through it
// (ctest fuzz.idprom_fuzz).
//
// Input: the caller's buffer length (two bytes, up to 1024), the remote
// supervisor's scratch record, then the bytes.
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "kavmod_fuzz.h"

namespace {

constexpr u32 kMaxBuffer = 1024;
constexpr const char* kInventory = "/tmp/rp/proptree/inventory";

std::unique_ptr<KavmodFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

// A heap buffer of exactly the caller's length, so that a write past it is seen.
struct CallerBuffer {
  explicit CallerBuffer(u32 n) : len(n), bytes(new u8[n ? n : 1]) {}
  u32 len;
  std::unique_ptr<u8[]> bytes;
};

void line_card_element(const std::string& image, u32 len) {
  cookie_test_set_eeprom("/dev/i2c-7", 0x70, image.data(), image.size());
  CallerBuffer buf(len);
  if (kavmodlib_read_sc_idprom(4, 0x70, buf.bytes.get(), len) == 0) fuzz_accepted();
}

void local_supervisor(const std::string& image, u32 len) {
  g_world->local_rp_slot("1");
  g_world->file(std::string(kInventory) + "/rp_01_idprom.bin", image);
  CallerBuffer cached(len);
  if (kavmodlib_read_mirl2_mainboard_idprom(cached.bytes.get(), len) == 0) fuzz_accepted();
  cookie_test_set_eeprom("/dev/drossel", 0, image.data(), image.size());
  CallerBuffer element(len);
  if (kavmodlib_read_sup_idprom(element.bytes.get(), len) == 0) fuzz_accepted();
}

void inventory(const std::string& object, u32 len) {
  g_world->file(std::string(kInventory) + "/inventory_cc_03.bin", object);
  CallerBuffer buf(len);
  if (kavmodlib_read_cache_spa_idprom(1, 3, buf.bytes.get(), len) == 0) fuzz_accepted();
  u16 type = 0, rev = 0;
  kavmodlib_get_proptree_spa_type(3, &type);
  kavmodlib_get_proptree_spa_hw_rev(3, &rev);
  char pid[KAVMOD_PID_SIZE];
  kavmodlib_get_proptree_pid(3, pid, len);
  if (kavmodlib_get_proptree_pid(3, pid, KAVMOD_PID_SIZE) && !std::memchr(pid, '\0', sizeof pid))
    __builtin_trap();
}

void remote_supervisor(const kavmod_remote_sup_info& remote, const std::string& image, u32 len) {
  g_world->local_rp_slot("0");
  g_world->file(std::string(kInventory) + "/rp_00_idprom.bin", image);
  g_world->cpld.on(KAVMOD_CPLD_REMOTE_SCRATCH, [&remote](void* arg) {
    std::memcpy(arg, &remote, sizeof remote);
    return 0;
  });
  CallerBuffer buf(len);
  if (kavmodlib_read_kavmod_idprom(6, 0, buf.bytes.get(), len) == 0) fuzz_accepted();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_world = std::make_unique<KavmodFuzzWorld>();
  g_world->tambrel("0");
  SlotFuzzWorld::attr("ORDOKEY_CHASSIS_ATTRS_SUP_COMPATIBILITY_CHK", 1);
  g_world->adapter(7, 4);
  g_world->root.make_dirs("/tmp/rp/proptree/cc/6");
  g_world->file("/tmp/rp/proptree/cc/6/cpld_ver", "old");
  std::vector<uint8_t> status(sizeof(kavmod_card_status), 0);
  status[3] = 1;  // the other supervisor is present
  g_world->cpld.answer_record(KAVMOD_CPLD_CARD_STATUS, status);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  u32 len = in.take<u16>() % (kMaxBuffer + 1);
  kavmod_remote_sup_info remote{};
  in.take_into(&remote);
  std::string bytes = in.rest();
  line_card_element(bytes, len);
  local_supervisor(bytes, len);
  inventory(bytes, len);
  remote_supervisor(remote, bytes, len);
  g_world->end_input();
  return 0;
}

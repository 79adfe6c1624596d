#include "sim_answers.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kel_api.h"
#include "regdb_families.h"
#include "regdb_ids.h"
#include "zemsim_test.h"

namespace host {
namespace {

// An access-layer function of the loaded libraries, by its exported name.
#define KEL_FN(name) reinterpret_cast<decltype(&::name)>(dlsym(RTLD_DEFAULT, #name))

struct dff_pair {
  kel_field_ref enable;
  kel_field_ref done;
};
constexpr dff_pair kDffPairs[] = {
    {fld::SliCfgRxDffInit_Enable, fld::SliStaRxDffInitDone_initDone},
    {fld::NifCfgRxDffInit_Enable, fld::NifStaRxDffInitDone_initDone},
};

constexpr u32 kSupDeviceIdAddress = 0x2E000000;
constexpr u32 kDeviceVersion1 = 0x00010000;

// A simulator hook that cannot answer as the silicon would ends the process:
// going on would hand the driver a made-up word.
[[noreturn]] void hook_failed(const char* hook, const char* call, tev_status st) {
  fflush(nullptr);
  fprintf(stderr, "simulator hook %s: %s answered %u: the run cannot go on\n", hook, call, st);
  fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void answer_dff_handshakes(unsigned asic) {
  auto num_entries = KEL_FN(asic_get_reg_num_entries);
  auto get_addr = KEL_FN(asic_reg_get_addr);
  auto field_get = KEL_FN(asic_reg_field_get);
  auto field_set = KEL_FN(asic_reg_field_set);
  for (const dff_pair& p : kDffPairs) {
    u32 entries = 0;
    if (num_entries(asic, p.enable.reg, &entries) != ERR_ASIC_SW_OK) continue;
    for (u32 e = 0; e < entries; ++e) {
      u32 enable = 0, done = 0;
      if (get_addr(asic, 0, 0, 0, e, p.enable.reg, &enable) != ERR_ASIC_SW_OK ||
          get_addr(asic, 0, 0, 0, e, p.done.reg, &done) != ERR_ASIC_SW_OK)
        continue;
      const u32 done_word = sim_address(asic, done);
      zemsim_test::on_write(sim_address(asic, enable), [=](u32, u32 value, u32) {
        u32 on = 0, image = zemsim_test::peek(done_word);
        if (tev_status st = field_get(asic, p.enable.reg, p.enable.index, p.enable.id, 4, &on, &value))
          hook_failed("DFF initDone", "asic_reg_field_get of the Enable", st);
        if (tev_status st = field_set(asic, p.done.reg, p.done.index, p.done.id, 4, &on, &image))
          hook_failed("DFF initDone", "asic_reg_field_set of the initDone", st);
        zemsim_test::poke(done_word, image);
        return value;
      });
    }
  }
}

namespace {

// Where a field of the entry at (tla, entry) of core 0 lies: its word's
// simulator address and the word bits that stand for `value` in the field;
// when the lookup failed, why.
struct field_word {
  u32 address = 0;
  u32 bits = 0;
  bool found = false;
  std::string failure;
};
field_word word_of(unsigned asic, const kel_field_ref& field, u8 tla, u32 entry, u32 value) {
  auto field_get = KEL_FN(asic_reg_field_get);
  u32 address = 0, word = 0;
  field_word out;
  if (tev_status st = KEL_FN(asic_reg_get_addr)(asic, 0, tla, 0, entry, field.reg, &address)) {
    out.failure = "asic_reg_get_addr answered " + std::to_string(st);
    return out;
  }
  if (tev_status st = KEL_FN(asic_get_field_offset)(asic, field.reg, field.id, field.index, &word)) {
    out.failure = "asic_get_field_offset answered " + std::to_string(st);
    return out;
  }
  // The access layer sets no read-only field, not even in an image: each bit
  // of the word is shown to the field read alone, and what the field makes of
  // it says which bit of the value it holds.
  std::vector<u32> image(word + 1);
  out.address = sim_address(asic, address + 4 * word);
  out.found = true;
  for (u32 bit = 0; bit < 32; ++bit) {
    image[word] = 1u << bit;
    u32 shown = 0;
    if (field_get(asic, field.reg, field.index, field.id, sizeof shown, &shown, image.data()) !=
        ERR_ASIC_SW_OK)
      continue;
    if (value & shown) out.bits |= image[word];
  }
  return out;
}

// A channel window: its select register's channel-encoding field and the
// channel registers.
struct channel_window {
  kel_field_ref encode;
  const kel_field_ref* registers;
};
const channel_window kChannelWindows[] = {
    {fld::NifSerdesChannelSelect_channelEncode, fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_N},
    {fld::SifSerdesChannelSelect_channelEncode, fld::SifSerdesChannelRegisters_sifSerdesChannelRegister_N},
};
constexpr u32 kTrainingRegister = 8, kTrainingDone = 0x10;

// Reads of channel register `number` show `value` ORed in while the window
// has a lane's channel selected (not a clock slice: channel encoding 0).
void or_into_lane_register(unsigned asic, const channel_window& w, u32 number, u32 value) {
  const field_word encode = word_of(asic, w.encode, 0, 0, ~0u);
  const field_word target = word_of(asic, w.registers[number], 0, 0, value);
  if (!encode.found || !target.found) return;
  zemsim_test::on_read(target.address, [=](u32, u32 stored) {
    const bool lane = (zemsim_test::peek(encode.address) & encode.bits) != 0;
    return lane ? stored | target.bits : stored;
  });
}

}  // namespace

std::string set_status_field(unsigned asic, const kel_field_ref& field, u8 tla, u32 entry, u32 value) {
  const field_word all = word_of(asic, field, tla, entry, ~0u);
  if (!all.found) return all.failure;
  const field_word set = word_of(asic, field, tla, entry, value);
  zemsim_test::poke(all.address, (zemsim_test::peek(all.address) & ~all.bits) | set.bits);
  // The field read through the access layer must show the value: a bit the
  // word does not carry would leave it reading something else.
  u32 shown = 0;
  if (tev_status st = KEL_FN(asic_reg_field_read)(asic, 0, tla, 0, entry, field.reg, field.index, field.id,
                                                  sizeof shown, &shown))
    return "asic_reg_field_read answered " + std::to_string(st);
  if (shown == value) return "";
  char text[64];
  snprintf(text, sizeof text, "the field reads 0x%x, not 0x%x", shown, value);
  return text;
}

void answer_channel_training(unsigned asic) {
  for (const channel_window& w : kChannelWindows)
    or_into_lane_register(asic, w, kTrainingRegister, kTrainingDone);
}

std::string hold_sif_pma_resets(unsigned asic) {
  constexpr u32 kAllChannels = 0xFFFFFF;  // one bit per SIF channel
  for (const named_field& f : kSifPmaResets)
    if (std::string why = set_status_field(asic, f.field, 0, 0, kAllChannels); !why.empty())
      return std::string(f.name) + ": " + why;
  return "";
}

tev_status seed_device_id(unsigned asic, unsigned device_id) {
  return KEL_FN(asic_write_raw)(asic, kSupDeviceIdAddress, kDeviceVersion1 | device_id);
}

}  // namespace host

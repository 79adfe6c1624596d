#include "sim_answers.h"

#include <dlfcn.h>

#include "kel_api.h"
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
        field_get(asic, p.enable.reg, p.enable.index, p.enable.id, 4, &on, &value);
        field_set(asic, p.done.reg, p.done.index, p.done.id, 4, &on, &image);
        zemsim_test::poke(done_word, image);
        return value;
      });
    }
  }
}

void seed_device_id(unsigned asic, unsigned device_id) {
  KEL_FN(asic_write_raw)(asic, kSupDeviceIdAddress, kDeviceVersion1 | device_id);
}

}  // namespace host

// Exception lists and checks: registers and blocks the CSV dumps leave out,
// shadow exemptions, the level-1 cause counters of a device, and clearing a
// register by writing ones to it.
#include "kel_exc.h"

#include <cstring>

#include "selva.h"

namespace kel {
namespace {

// Blocks the CSV dumps leave out, the same in every variant.
constexpr const char* kCsvExceptionBlocks[] = {
    "A53", "Ccc", "Cci", "Ct0", "Ct1", "Ct2", "Ct3", "Dcm", "Ddr", "Dmc", "Dpe", "Ehc", "Eth",
    "Fec", "Fn0", "Fn1", "Fn2", "Fn3", "Fn4", "Gic", "Gmc", "Idt", "Lc0", "Lc1", "Ld0", "Ld1",
    "Ld2", "Ld3", "Ld4", "Ld5", "Ld6", "Ld7", "Le0", "Le1", "Lil", "Lp0", "Lp1", "Lp2", "Lp3",
    "Lp4", "Lp5", "Lp6", "Lp7", "Lr0", "Lr1", "Mce", "Nna", "Nnm", "Nns", "Ohc", "Otg", "Pxc",
    "Rp0", "Rp1", "Rp2", "Rp3", "Rp4", "Rp5", "Sdm", "Spi", "St0", "St1", "Sup", "Tm0", "Tm1",
    "Tm2", "Tm3", "Tm4", "Tm5", "Tm6", "Tpi", "Tre", "Ts0", "Ts1", "Ts2", "Uhd", "Urt",
};
static_assert(std::size(kCsvExceptionBlocks) == 77);

constexpr u32 kCounterLevels = 2;

kel_exc_dev* exc_state(device_s* d) {
  if (!d->exc)
    d->exc = static_cast<kel_exc_dev*>(__selva_calloc(1, sizeof(kel_exc_dev), "kel_exc_dev", SELVA_SITE));
  return d->exc;
}

void free_exc_state(device_s* d) {
  if (!d->exc) return;
  for (u32*& table : d->exc->counters) {
    if (table) __selva_free(table, SELVA_SITE);
    table = nullptr;
  }
  __selva_free(d->exc, SELVA_SITE);
  d->exc = nullptr;
}

}  // namespace

u32* exc_counters(const device_s* d, u32 level) {
  return (d && d->exc && level < kCounterLevels) ? d->exc->counters[level] : nullptr;
}

void exc_reset_for_tests() {
  for (device_s* d : kel_driver.devices)
    if (d) free_exc_state(d);
}

}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_exc_infra_init(u32 asic, u32 group) {
  // Only two tables exist; any other group would be stored past them.
  if (group >= kCounterLevels) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  device_s* d = device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  kel_exc_dev* exc = exc_state(d);
  if (!exc) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  // A second set-up starts the counts again rather than leaking the old table.
  if (exc->counters[group]) __selva_free(exc->counters[group], SELVA_SITE);
  exc->counters[group] =
      static_cast<u32*>(__selva_calloc(ASIC_TLA_L1_COUNTERS, sizeof(u32), "u32", SELVA_SITE));
  return exc->counters[group] ? ERR_ASIC_SW_OK : ERR_ASIC_SW_MEM_ALLOC_FAILED;
}

tev_status asic_exp_reg_clear_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id) {
  return write_all_filled(asic, coords{core, tla, inst, entry}, reg_id, 0xFF);
}

u32 asic_shadow_check_exception(u16) { return 0; }

u32 asic_reg_csv_exception_check(u16 reg_id) {
  return std::binary_search(csv_exception_regs.begin(), csv_exception_regs.end(), reg_id) ? 1 : 0;
}

u32 asic_tla_csv_exception_check(const char* name) {
  if (!name) return 0;
  for (const char* block : kCsvExceptionBlocks) {
    if (strcmp(name, block) == 0) {
      // The dumps' notice of a skipped block, whatever the print gate says.
      printf("\nSkipping %s", name);
      return 1;
    }
  }
  return 0;
}

}  // extern "C"

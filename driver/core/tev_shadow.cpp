// Register shadow wrappers: the host turns the access layer's shadow on for
// one ASIC or for every ASIC of the process.
#include "kel_api.h"
#include "tev_api.h"
#include "tev_kit.h"

extern "C" {

tev_status tev_shadow_infra_en(u32 asic) { return asic_shadow_infra_en(asic); }

tev_status tev_shadow_infra_en_all(void) { return tev::for_every_asic(asic_shadow_infra_en); }

tev_status tev_shadow_infra_init_all(void) {
  return tev::for_every_asic([](u32 asic) {
    // Two statements: the operands of | are unsequenced, and the access
    // feature must come after the tables are built.
    const tev_status built = asic_shadow_infra_init(asic);
    return built | asic_shadow_access_feat_en(asic);
  });
}

}  // extern "C"

// ASIC-level entry points: the host's SerDes bring-up of one ASIC, the block
// initialisations VK leaves empty and the NIF statistics memories.
#include "dev_asic_entry.h"

#include "dev_asic.h"
#include "dp_kit.h"
#include "platformapi.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tolv_config.h"

namespace {

#define ASIC_MSGS(X)                                                            \
  X(MSG_CFG_NULL, "Error:ASIC CFG is null")                                     \
  X(MSG_SPEED_FAILED, "Error:ASIC speed config work around failed for asic %d") \
  X(MSG_GLOBAL_FAILED, "Error:ASIC Global serdes Init failed for asic %d")      \
  X(MSG_CLK_FAILED, "Error:ASIC NIF/SLI serdes clk Init failed for asic %d")    \
  X(MSG_CLK_DONE, "NOTICE:ASIC NIF/SLI serdes clk Init SUCCESS for asic %d")    \
  X(MSG_NRU_FAILED, "Error:TEV MEM init failed for ASIC %d Failed")
VTLOG_MESSAGES(asic_msgs, ASIC_MSGS)

// The bring-up steps in order, each with the message of its failure.
struct bring_up_step {
  // Every step takes both the configuration and the ASIC number, so that one table can hold them
  // all; each lambda passes on only the argument its driver call needs.
  u32 (*run)(const dev_asic_cfg* cfg, u32 asic);
  unsigned failed;
};
// The order is the speed workaround, then the global SerDes init, then the clock init.
const bring_up_step kBringUp[] = {
    {[](const dev_asic_cfg*, u32 asic) { return dev_asic_speed_config_wa(asic); }, MSG_SPEED_FAILED},
    {[](const dev_asic_cfg* cfg, u32) { return dev_asic_global_serdes_init(cfg); }, MSG_GLOBAL_FAILED},
    {[](const dev_asic_cfg* cfg, u32) { return dev_asic_serdes_clk_init(cfg); }, MSG_CLK_FAILED},
};

}  // namespace

extern "C" {

u32 dev_asic_global_init(u32 /*handle*/, const dev_asic_cfg* cfg) {
  if (!cfg) {
    dp::trace(asic_msgs, MSG_CFG_NULL);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 asic = cfg->asic;
  // The first step that answers nonzero is traced with its own message and the ASIC number, and
  // its status is returned unchanged. The later steps are skipped, so a global init answering 5
  // means the clock init never runs and 5 is the answer.
  for (const bring_up_step& step : kBringUp) {
    const u32 st = step.run(cfg, asic);
    if (st != 0) {
      dp::trace(asic_msgs, step.failed, asic);
      return st;
    }
  }
  // Reached only when all three steps answered 0.
  dp::trace(asic_msgs, MSG_CLK_DONE, asic);
  return 0;
}

// These are weak definitions, so a strong definition linked elsewhere replaces them; here they
// just answer 0.
__attribute__((weak)) u32 dev_asic_nif_clock_init(u32 /*handle*/) { return 0; }
__attribute__((weak)) u32 dev_asic_sli_clock_init(u32 /*handle*/) { return 0; }
u32 dev_asic_nif_kvrn_mac_rx_disable(u32 /*handle*/) { return 0; }
u32 dev_asic_sli_kvrn_mac_txrx_disable(u32 /*handle*/) { return 0; }

u32 dev_asic_tev_nif_nru_init(u32 handle) {
  u32 asic = 0;
  // The handle is turned into an ASIC number first; when that lookup fails, DEV_PORT_ASIC_LOOKUP
  // is answered and the NRU memories are not touched.
  if (platform_get_asic_number(handle, &asic) != 0) return DEV_PORT_ASIC_LOOKUP;
  // The driver's NRU init status goes through dp::mapped together with MSG_NRU_FAILED and the ASIC
  // number.
  return dp::mapped(tev_nif_nru_init(asic), asic_msgs, MSG_NRU_FAILED, asic);
}

}  // extern "C"

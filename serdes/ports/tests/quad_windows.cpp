// The SerDes windows of a test program over quad models (quad_windows.h).
#include "quad_windows.h"

#include <map>
#include <tuple>

#include "rudiru_serdes.h"
#include "tev/ports.h"
#include "tev/stacking.h"

namespace {

using namespace quadwin;
// Models keyed by (ASIC, window, instance); attaching again to a key replaces its model.
std::map<std::tuple<u32, int, u32>, etpsim::QuadSim*> g_quads;  // (asic, window, instance)
// One fallback model per window, indexed by the window enumerator, hence rmt + 1 slots.
etpsim::QuadSim* g_others[rmt + 1] = {};                        // by window
u32 g_channel_resets = 0;

// An exact (ASIC, window, instance) model wins; otherwise the window's fallback answers, which may
// be null.
etpsim::QuadSim* quad_at(u32 asic, int w, u32 instance) {
  auto it = g_quads.find({asic, w, instance});
  return it != g_quads.end() ? it->second : g_others[w];
}
// No model, or a read callback answering nonzero, gives ERR_ASIC_SW_INVALID_PARAM.
tev_status model_read(u32 asic, int w, u32 instance, u32 offset, u32* value) {
  etpsim::QuadSim* q = quad_at(asic, w, instance);
  if (!q) return ERR_ASIC_SW_INVALID_PARAM;
  return q->callbacks().reg_read(q->handle(), offset, value) == 0 ? ERR_ASIC_SW_OK
                                                                  : ERR_ASIC_SW_INVALID_PARAM;
}
// The write callback's result is not examined, so any write that finds a model reports
// ERR_ASIC_SW_OK.
tev_status model_write(u32 asic, int w, u32 instance, u32 offset, u32 value) {
  etpsim::QuadSim* q = quad_at(asic, w, instance);
  if (!q) return ERR_ASIC_SW_INVALID_PARAM;
  q->callbacks().reg_write(q->handle(), offset, value);
  return ERR_ASIC_SW_OK;
}

}  // namespace

namespace quadwin {

void attach(u32 asic, window w, u32 instance, etpsim::QuadSim* quad) { g_quads[{asic, w, instance}] = quad; }
void attach_others(window w, etpsim::QuadSim* quad) { g_others[w] = quad; }

// Nulls each fallback slot and zeroes the reset count, so no model from one test is visible to the
// next.
void clear() {
  g_quads.clear();
  for (etpsim::QuadSim*& q : g_others) q = nullptr;
  g_channel_resets = 0;
}

u32 channel_resets() { return g_channel_resets; }

}  // namespace quadwin

extern "C" {
// The three unnamed arguments, which carry the band-gap and PLL flags and the sub-unit in the
// driver's calls, are ignored, so every module of one (ASIC, instance) reaches the same model.
tev_status tev_apb_nw_read(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, nif, instance, offset, value);
}
tev_status tev_apb_nw_write(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, nif, instance, offset, value);
}
tev_status tev_apb_sif_read(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, sif, instance, offset, value);
}
tev_status tev_apb_sif_write(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, sif, instance, offset, value);
}
tev_status tev_apb_oci_read(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, oci, instance, offset, value);
}
tev_status tev_apb_oci_write(u32 asic, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, oci, instance, offset, value);
}
// The host's DPP and RMT windows take nine arguments with the instance fourth; the other unnamed
// ones are ignored here.
tev_status tev_apb_dpp_read(u32 asic, u32, u32, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, dpp, instance, offset, value);
}
tev_status tev_apb_dpp_write(u32 asic, u32, u32, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, dpp, instance, offset, value);
}
tev_status tev_apb_rmt_read(u32 asic, u32, u32, u32 instance, u32, u32, u32, u32 offset, u32* value) {
  return model_read(asic, rmt, instance, offset, value);
}
tev_status tev_apb_rmt_write(u32 asic, u32, u32, u32 instance, u32, u32, u32, u32 offset, u32 value) {
  return model_write(asic, rmt, instance, offset, value);
}
// Grants every request, writing token 1.
tev_status tev_sli_semaphore_get(u32, u32* token, u32, u32, u32) {
  *token = 1;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sli_semaphore_free(u32, u32) { return ERR_ASIC_SW_OK; }
// Only counts the request; nothing is passed to a model.
tev_status tev_nif_serdes_channel_reset(u32, u32, u32, u32, u32, u32) {
  ++g_channel_resets;
  return ERR_ASIC_SW_OK;
}
}  // extern "C"

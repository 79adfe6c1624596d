/*
 * Answers the OS-layer queries from one process-wide Layer record that tests fill through the
 * lykos_test_* setters. Every query and setter takes the record's mutex, so a reader on another
 * thread sees each update whole. Once lykos_proptree_context_set accepts a property-store context,
 * it is kept here. lykos_test_reset hands that context to proptree_terminate and restores every
 * default.
 */
#include "lykos.h"

#include <cerrno>
#include <mutex>

#include "lykos_test.h"

namespace {

// A scripted supervisor resolution. The ENODEV default makes both resolutions fail until a test
// sets status 0.
struct Resolution {
  int status = ENODEV;
  int16_t rp_slot = 0;
};

// The maxima queries answer 2, 8, 0, 1, 0 until lykos_test_set_chassis_maxima sets other values,
// and again after a reset.
struct Maxima {
  uint32_t rps = 2, fps = 8, ccs = 0, fcs = 1, bps = 0;
};

struct Layer {
  std::mutex lock;
  proptree_ctx* ctx = nullptr;
  int set_failure = 0;
  unsigned sets = 0;
  Resolution active, standby;
  bool four_tuple = false;
  int16_t global_offset = 0;
  bool quadsup = false;
  uint32_t chassis_number = 1;
  Maxima maxima;
};

Layer& layer() {
  static Layer l;
  return l;
}

using Guard = std::lock_guard<std::mutex>;

// Serves both the active and standby queries, which pick their record by pointer to member. A
// nonzero status is returned with *loc untouched; status 0 fills kind 2 with the scripted slot and
// fixed subslot and chassis values.
int resolve(const Resolution Layer::*which, lykos_location* loc) {
  if (!loc) return EINVAL;
  Layer& l = layer();
  Guard g(l.lock);
  const Resolution& r = l.*which;
  if (r.status) return r.status;
  *loc = lykos_location{2, r.rp_slot, 0xFFFF, 0xFFFF};
  return 0;
}

uint32_t maximum(uint32_t Maxima::*which) {
  Layer& l = layer();
  Guard g(l.lock);
  return l.maxima.*which;
}

}  // namespace

extern "C" {

// A null ctx returns EINVAL before it is counted; every other call is counted, even one that
// fails. The injected failure is checked before the busy check, and a refused ctx is not stored,
// so the caller still has to terminate it.
int lykos_proptree_context_set(proptree_ctx* ctx) {
  if (!ctx) return EINVAL;
  Layer& l = layer();
  Guard g(l.lock);
  ++l.sets;
  if (l.set_failure) return l.set_failure;
  if (l.ctx) return LYKOS_ERR_CONTEXT_SET;
  l.ctx = ctx;
  return 0;
}

proptree_ctx* lykos_proptree_context(void) {
  Layer& l = layer();
  Guard g(l.lock);
  return l.ctx;
}

// The chassis and flags arguments are ignored; only the scripted resolutions decide the answer.
int lykos_resolve_active(uint32_t, uint32_t, lykos_location* loc) { return resolve(&Layer::active, loc); }
int lykos_resolve_standby(uint32_t, uint32_t, lykos_location* loc) { return resolve(&Layer::standby, loc); }

bool lykos_is_4_tuple_scheme_enabled(void) {
  Layer& l = layer();
  Guard g(l.lock);
  return l.four_tuple;
}

// Example: with offset 100, global slot 105 gives slot 5; the difference is cast back to int16_t.
int lykos_global_absolute_to_location(int16_t global_slot, lykos_location* loc) {
  if (!loc) return EINVAL;
  Layer& l = layer();
  Guard g(l.lock);
  *loc = lykos_location{2, static_cast<int16_t>(global_slot - l.global_offset), 0xFFFF, 0xFFFF};
  return 0;
}

bool lykos_is_quadsup_dkx_mode_supported(void) {
  Layer& l = layer();
  Guard g(l.lock);
  return l.quadsup;
}

uint32_t lykos_my_chassis_number(void) {
  Layer& l = layer();
  Guard g(l.lock);
  return l.chassis_number;
}

uint32_t lykos_chassis_max_rps_pf(void) { return maximum(&Maxima::rps); }
uint32_t lykos_chassis_max_fps_pf(void) { return maximum(&Maxima::fps); }
uint32_t lykos_chassis_max_ccs_pf(void) { return maximum(&Maxima::ccs); }
uint32_t lykos_chassis_max_fcs_pf(void) { return maximum(&Maxima::fcs); }
uint32_t lykos_chassis_max_bps_pf(void) { return maximum(&Maxima::bps); }

void lykos_test_set_chassis_maxima(uint32_t rps, uint32_t fps, uint32_t ccs, uint32_t fcs, uint32_t bps) {
  Layer& l = layer();
  Guard g(l.lock);
  l.maxima = Maxima{rps, fps, ccs, fcs, bps};
}

void lykos_test_set_chassis_number(uint32_t number) {
  Layer& l = layer();
  Guard g(l.lock);
  l.chassis_number = number;
}

void lykos_test_set_active(int status, int16_t rp_slot) {
  Layer& l = layer();
  Guard g(l.lock);
  l.active = {status, rp_slot};
}

void lykos_test_set_standby(int status, int16_t rp_slot) {
  Layer& l = layer();
  Guard g(l.lock);
  l.standby = {status, rp_slot};
}

void lykos_test_set_4_tuple(bool on, int16_t offset) {
  Layer& l = layer();
  Guard g(l.lock);
  l.four_tuple = on;
  l.global_offset = offset;
}

void lykos_test_set_quadsup(bool on) {
  Layer& l = layer();
  Guard g(l.lock);
  l.quadsup = on;
}

void lykos_test_fail_context_set(int status) {
  Layer& l = layer();
  Guard g(l.lock);
  l.set_failure = status;
}

unsigned lykos_test_context_sets(void) {
  Layer& l = layer();
  Guard g(l.lock);
  return l.sets;
}

void lykos_test_reset(void) {
  Layer& l = layer();
  proptree_ctx* ctx;
  {
    Guard g(l.lock);
    ctx = l.ctx;
    l.ctx = nullptr;
    l.set_failure = 0;
    l.sets = 0;
    l.active = l.standby = Resolution{};
    l.four_tuple = false;
    l.global_offset = 0;
    l.quadsup = false;
    l.chassis_number = 1;
    l.maxima = Maxima{};
  }
  // Terminated only after the lock is released and the record has dropped it, so
  // lykos_proptree_context already answers null by then.
  if (ctx) proptree_terminate(ctx);
}

}  // extern "C"

// Around the health check: traffic is stopped at the CPU-to-ASIC descriptor
// queues and at the receive side of every network MAC of every ASIC, the
// values found there are saved and written back on restart; and the exception
// registers the block checks read are cleared by writing ones.
#include "selva.h"
#include "tev_qc.h"

extern "C" {
u32**** g_spq_rx_ctrl = nullptr;
u32**** g_nif_rx_ctrl = nullptr;
}

using namespace tev::qc;

namespace {

// The counts a save area is laid out by: [asic][core][tla][entry].
struct dims {
  u32 asics = 0;
  u8 cores = 0;
  u16 tlas = 0;
  u32 entries = 0;
};

// One stop point: the field stopped, its save area and the counts it was
// made with (released by the same counts, whatever the database says later).
struct stop_point {
  kel_field_ref field;
  u32***** area;
  dims shape;
};
stop_point spq{fld::SpqCpuP2ADescQueueEnable_queue, &g_spq_rx_ctrl, {}};
stop_point nif{fld::NifMacControl_receiveEn, &g_nif_rx_ctrl, {}};

tev_status dims_of(u16 reg_id, dims* d) {
  d->asics = asic_get_num_asics();
  return asic_reg_get_num_cores(0, reg_id, &d->cores) | asic_get_tla_num_inst(0, reg_id, &d->tlas) |
         asic_get_reg_num_entries(0, reg_id, &d->entries);
}

template <typename T>
T* take(u32 count) {
  return static_cast<T*>(__selva_calloc(count ? count : 1, sizeof(T), "qc_save_area", SELVA_SITE));
}
void give(void* block) {
  if (block) __selva_free(block, SELVA_SITE);
}

void release(stop_point& p) {
  u32**** top = *p.area;
  if (!top) return;
  const dims& d = p.shape;
  for (u32 a = 0; a < d.asics; ++a) {
    if (!top[a]) continue;
    for (u32 c = 0; c < d.cores; ++c) {
      if (!top[a][c]) continue;
      for (u32 t = 0; t < d.tlas; ++t) give(top[a][c][t]);
      give(top[a][c]);
    }
    give(top[a]);
  }
  give(top);
  *p.area = nullptr;
}

// Every level zero-filled; on a failure what was taken is released and the
// area stays null.
bool allocate(stop_point& p, const dims& d) {
  p.shape = d;
  u32**** top = *p.area = take<u32***>(d.asics);
  if (!top) return false;
  for (u32 a = 0; a < d.asics; ++a) {
    if (!(top[a] = take<u32**>(d.cores))) return release(p), false;
    for (u32 c = 0; c < d.cores; ++c) {
      if (!(top[a][c] = take<u32*>(d.tlas))) return release(p), false;
      for (u32 t = 0; t < d.tlas; ++t)
        if (!(top[a][c][t] = take<u32>(d.entries))) return release(p), false;
    }
  }
  return true;
}

// Calls step(asic, at, saved value) at every coordinate of a save area, entry
// innermost; the first failing step ends the walk with its status.
template <typename Step>
tev_status each_saved(stop_point& p, Step&& step) {
  const dims& d = p.shape;
  for (u32 a = 0; a < d.asics; ++a)
    for (u32 c = 0; c < d.cores; ++c)
      for (u32 t = 0; t < d.tlas; ++t)
        for (u32 e = 0; e < d.entries; ++e) {
          const tev::at at{.core = static_cast<u8>(c), .tla = static_cast<u8>(t), .inst = 0, .entry = e};
          if (tev_status st = step(a, at, (*p.area)[a][c][t][e])) return st;
        }
  return ERR_ASIC_SW_OK;
}

tev_status stop(stop_point& p) {
  dims d;
  if (tev_status st = dims_of(p.field.reg, &d)) return st;
  // A stop while one is pending keeps the values saved by the first: they
  // are what the traffic ran with, the stop point now holds only zeroes.
  tev_status saved = ERR_ASIC_SW_OK;
  if (!*p.area) {
    if (!allocate(p, d)) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
    saved = each_saved(
        p, [&](u32 asic, const tev::at& at, u32& v) { return tev::field_read(asic, p.field, at, &v); });
  }
  const tev_status stopped = each_saved(
      p, [&](u32 asic, const tev::at& at, u32&) { return tev::field_write(asic, p.field, at, u32{0}); });
  return saved | stopped;
}

tev_status restart(stop_point& p) {
  if (tev_status st = each_saved(
          p, [&](u32 asic, const tev::at& at, u32& v) { return tev::field_write(asic, p.field, at, v); }))
    return st;
  release(p);
  return ERR_ASIC_SW_OK;
}

void reset_areas(void*) {
  release(spq);
  release(nif);
}
const bool registered = tev::register_reset(reset_areas);

// All ones, as wide as any register's entry.
struct ones_image {
  u32 w[tev::kLargeWords];
  constexpr ones_image() : w{} {
    for (u32& x : w) x = ~0u;
  }
};
constexpr ones_image kOnes{};

}  // namespace

extern "C" {

tev_status tev_asic_qc_stop_traffic(void) {
  if (tev_status st = stop(spq)) return st;
  return stop(nif);
}

tev_status tev_asic_qc_start_traffic(void) {
  if (!g_spq_rx_ctrl || !g_nif_rx_ctrl) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = restart(spq)) return st;
  return restart(nif);
}

tev_status tev_qc_clear_exceptions(u32 asic, u32 core, u16 reg_id) {
  u8 cores = 0;
  const tev_status st = asic_reg_get_num_cores(0, reg_id, &cores);
  if (core >= cores) return st;
  return st | asic_reg_write(asic, static_cast<u8>(core), tev::kAllTlas, tev::kAllInst, tev::kAllEntries,
                             reg_id, kOnes.w);
}

tev_status tev_asic_qc_clear_exceptions(u32 asic, u32 core) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const u32* list : clear_lists)
    for (const u32* r = list; *r != kListEnd; ++r)
      st |= tev_qc_clear_exceptions(asic, core, static_cast<u16>(*r));
  for (const qc_nif_exception_row* r = nif_exception_list; r->reg_id != kListEnd; ++r)
    st |= tev_qc_clear_exceptions(asic, core, static_cast<u16>(r->reg_id));
  return st;
}

}  // extern "C"

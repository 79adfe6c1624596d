// The binding of the SerDes IP core to the ASIC: the firmware image read into
// memory, the module handles (one slot per interface kind and module type,
// rewritten at every request) and the register callbacks that route each
// access to the driver's window of the handle's interface, holding the
// stack-link semaphore around every OCI and SLI access.
#include <stdio.h>

#include "sd_kit.h"
#include "selva.h"
#include "tev/ports.h"
#include "tev/stacking.h"
#include "zos.h"

// What the SerDes IP core reads of a handle and its device context, as laid
// out on the 32-bit target.
static_assert(sizeof(rudiru_module_info) == 28, "seven words");
static_assert(sizeof(void*) != 4 || (sizeof(etp_module_handle) == 16 && sizeof(etp_module_callbacks) == 40),
              "four-word handle, ten-word device context");

namespace {

#define BINDING_MSGS(X)                                                                     \
  X(MSG_NO_FILE, "File doesnt exist :%s")                                                   \
  X(MSG_NO_MEMORY, "Malloc failure for firmware")                                           \
  X(MSG_SHORT_READ, "Firmware bytes read (%lu) != bytes requested (%lu). EOF: %d Error %d") \
  X(MSG_OCI_WR_SEM, "OCI APB WR : Failed to acquire semaphore lock asic %d")                \
  X(MSG_SLI_WR_SEM, "SLI APB WR : : Failed to acquire semaphore lock asic %d")              \
  X(MSG_OCI_RD_SEM, "OCI APB RD : Failed to acquire semaphore lock asic %d")                \
  X(MSG_SLI_RD_SEM, "SLI APB RD : Failed to acquire semaphore lock asic %d")
VTLOG_MESSAGES(binding_msgs, BINDING_MSGS)

// The semaphore: polls, forced frees, microseconds between polls.
constexpr u32 kSemTries = 10000;
constexpr u32 kSemForcedFrees = 10;
constexpr u32 kSemPollUsec = 10;

etp_module_callbacks g_context;  // the one device context every handle points at
etp_module_handle g_handles[RUDIRU_KINDS][RUDIRU_MODULES];
rudiru_module_info g_infos[RUDIRU_KINDS][RUDIRU_MODULES];

[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  g_context = {};
  for (auto& row : g_handles)
    for (etp_module_handle& h : row) h = {};
  for (auto& row : g_infos)
    for (rudiru_module_info& i : row) i = {};
  mailbox_id = 0;
});

// What one access of a handle reaches.
struct target {
  rudiru_module_info info;
  u32 bandgap, pll;
};

bool resolve(etp_module_handle* handle, target* t) {
  if (!handle || !handle->callbacks || !handle->user_info) return false;
  t->info = *static_cast<const rudiru_module_info*>(handle->user_info);
  t->bandgap = t->info.module_type == RUDIRU_MOD_BGR;
  t->pll = t->info.module_type == RUDIRU_MOD_PLL;
  return true;
}

// One window of a kind: its read and write (the NIF, OCI and SIF windows of
// the driver take the instance coordinates; the host's DPP and RMT windows
// take the core and sub-block too) and whether the semaphore guards it.
using nw_read = tev_status (*)(u32, u32, u32, u32, u32, u32, u32*);
using nw_write = tev_status (*)(u32, u32, u32, u32, u32, u32, u32);
using host_read = tev_status (*)(u32, u32, u32, u32, u32, u32, u32, u32, u32*);
using host_write = tev_status (*)(u32, u32, u32, u32, u32, u32, u32, u32, u32);
struct window {
  nw_read read;
  nw_write write;
  host_read host_rd;
  host_write host_wr;
  bool semaphore;
  unsigned read_refused, write_refused;  // traces of a refused semaphore
};
// The window of each interface kind (none above 5). Built at first use, once
// the driver and the host that define the windows are loaded.
const window* window_of(u32 kind) {
  static const window kWindows[] = {
      {tev_apb_nw_read, tev_apb_nw_write, nullptr, nullptr, false, 0, 0},
      {tev_apb_oci_read, tev_apb_oci_write, nullptr, nullptr, true, MSG_OCI_RD_SEM, MSG_OCI_WR_SEM},
      {tev_apb_sif_read, tev_apb_sif_write, nullptr, nullptr, false, 0, 0},
      {tev_apb_sif_read, tev_apb_sif_write, nullptr, nullptr, true, MSG_SLI_RD_SEM,
       MSG_SLI_WR_SEM},  // SLI: SIF window
      {nullptr, nullptr, tev_apb_dpp_read, tev_apb_dpp_write, false, 0, 0},
      {nullptr, nullptr, tev_apb_rmt_read, tev_apb_rmt_write, false, 0, 0},
  };
  static const window kNone{};
  return kind < RUDIRU_KINDS ? &kWindows[kind] : &kNone;
}

// Runs one access of the handle's window (under the semaphore where the
// window needs it); the window's own status is not examined. 1 when the
// handle is unusable or the semaphore was refused, else 0.
template <typename Access>
u32 routed(etp_module_handle* handle, bool reading, Access access) {
  target t{};
  if (!resolve(handle, &t)) return 1;
  const window& w = *window_of(t.info.kind);
  u32 token = 0;
  if (w.semaphore &&
      tev_sli_semaphore_get(t.info.asic, &token, kSemTries, kSemForcedFrees, kSemPollUsec) != 0) {
    sd::trace(sd::error, binding_msgs, reading ? w.read_refused : w.write_refused, t.info.asic);
    return 1;
  }
  access(w, t);
  if (w.semaphore) tev_sli_semaphore_free(t.info.asic, token);
  return 0;
}

}  // namespace

extern "C" {

u32 mailbox_id = 0;

s32 norvane_rudiru_serdes_read_firmware(const char* path, u32* size, u8** image) {
  FILE* f = path ? zos_fopen(path, "rb") : nullptr;
  if (!f) {
    sd::trace(sd::error, binding_msgs, MSG_NO_FILE, path ? path : "");
    return -1;
  }
  fseek(f, 0, SEEK_END);
  const long length = ftell(f);
  fseek(f, 0, SEEK_SET);
  const u32 n = length > 0 ? static_cast<u32>(length) : 0;
  u8* block = static_cast<u8*>(__selva_malloc(n + 1, "BYTE", "Vendor"));
  if (!block) {
    sd::trace(sd::error, binding_msgs, MSG_NO_MEMORY);
    fclose(f);
    return -1;
  }
  const size_t got = n ? fread(block, 1, n, f) : 0;
  if (got != n) {
    // "%lu" reads an unsigned long on the target as on the host.
    vtlog_emit(&binding_msgs, MSG_SHORT_READ, dev_obj_vtlog_mod_id, VTLOG_ERROR,
               static_cast<unsigned long>(got), static_cast<unsigned long>(n), feof(f) ? 1 : 0,
               ferror(f) ? 1 : 0);
    __selva_free(block, "Vendor");
    fclose(f);
    return -1;
  }
  if (size) *size = n;
  if (image) *image = block;
  fclose(f);
  return 0;
}

etp_module_handle* norvane_rudiru_get_module_handle(u32 kind, u32 module, u32 instance, u32 asic, u32 core) {
  if (kind >= RUDIRU_KINDS || module >= RUDIRU_MODULES) return nullptr;
  etp_module_handle& h = g_handles[kind][module];
  rudiru_module_info& info = g_infos[kind][module];
  h = {};
  h.callbacks = &g_context;
  h.user_info = &info;
  info = {asic, core, 0, module, kind, instance, 0};
  const u32 cls = rudiru_asic_get_asic_intf_type(kind);
  g_context.mailbox_id = mailbox_id;
  g_context.interface_kind = kind;
  g_context.reg_read = etp_hw_reg_read;
  g_context.reg_write = etp_hw_reg_write;
  if (kind == ETP_ID_DPP || kind == ETP_ID_RMT) {
    u8 a = 0, b = 0;
    if (module == RUDIRU_MOD_BGR) {
      if (rudiru_asic_get_hw_info_from_bgr_inst(cls, asic, instance, &a, &b)) info.core = a, info.sub = b;
    } else if (module == RUDIRU_MOD_PLL) {
      if (rudiru_asic_get_hw_info_from_pll_inst(cls, asic, core, instance, &a, &b))
        info.instance = a, info.sub = b;
    } else if (module == RUDIRU_MOD_QUAD) {
      if (rudiru_asic_get_hw_info_from_quad_inst(cls, asic, core, instance, &a, &b))
        info.instance = a, info.sub = b;
    }
  }
  return &h;
}

u32 etp_hw_reg_write(etp_module_handle* handle, u32 address, u32 value) {
  return routed(handle, false, [&](const window& w, const target& t) {
    const rudiru_module_info& i = t.info;
    if (w.write) w.write(i.asic, i.instance, t.bandgap, t.pll, i.window_select, address, value);
    if (w.host_wr)
      w.host_wr(i.asic, i.core, i.sub, i.instance, t.bandgap, t.pll, i.window_select, address, value);
  });
}

int etp_hw_reg_read(etp_module_handle* handle, u32 address, u32* value) {
  return static_cast<int>(routed(handle, true, [&](const window& w, const target& t) {
    const rudiru_module_info& i = t.info;
    u32 v = 0;
    if (w.read && w.read(i.asic, i.instance, t.bandgap, t.pll, i.window_select, address, &v) != 0) v = 0;
    if (w.host_rd &&
        w.host_rd(i.asic, i.core, i.sub, i.instance, t.bandgap, t.pll, i.window_select, address, &v) != 0)
      v = 0;
    if (value) *value = v;
  }));
}

}  // extern "C"

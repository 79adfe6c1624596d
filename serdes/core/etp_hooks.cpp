// Register primitives and the porting hooks a host may replace.
//
// The hooks are weak definitions with default visibility: a definition of the same
// name in the loading process wins in the dynamic symbol lookup, and the library
// reaches its own hooks through that lookup too (no local binding), so a host
// replacement takes effect for every internal use.
#include <unistd.h>

#include "etp_internal.h"

#define ETP_WEAK __attribute__((weak))

extern "C" {

int etp_dbg_level = 2;

ETP_WEAK int etp_usleep(u32 usec) { return usleep(usec); }

ETP_WEAK void etp_wait(etp_module_handle*) { etp_usleep(1); }

// Silent until the host supplies its own output.
ETP_WEAK int etp_printf(const char*, ...) { return 0; }

ETP_WEAK void etp_host_intr_enable(u32 intr_id) { ETP_ERR("Interrupt ID %d\n", intr_id); }

ETP_WEAK u32 etp_wait_aneg_complete(etp_module_handle* handle, u32) {
  ETP_ERR("ETP auto-negotiation stub");
  return etp::handle_ok(handle) ? ETP_STS_OK : ETP_STS_FAILURE;
}

ETP_WEAK u32 etp_wait_trng_complete_failure(etp_module_handle* handle, u32) {
  ETP_ERR("ETP link training stub");
  return etp::handle_ok(handle) ? ETP_STS_OK : ETP_STS_FAILURE;
}

ETP_WEAK u32 etp_get_chip_info(void*, void*) {
  ETP_ERR("ETP chip info get stub");
  return ETP_STS_OK;
}

// A failed read reads as 0: callers cannot tell it from a register holding 0.
u32 etp_reg_read(etp_module_handle* handle, u32 offset) {
  if (!etp::handle_ok(handle)) return 0;
  const etp_module_callbacks* cb = handle->callbacks;
  ETP_DBG("Module Type %d, Serdes Type %d, ID %d: 0x%08X\n", handle->module_type, cb->interface_kind,
          handle->id, offset);
  if (cb->reg_read == nullptr) return 0;
  u32 value = 0;
  int rc = cb->reg_read(handle, offset, &value);
  ETP_DBG("0x%08X = 0x%08X\n", offset, value);
  return rc == 0 ? value : 0;
}

void etp_reg_write(etp_module_handle* handle, u32 offset, u32 value) {
  if (!etp::handle_ok(handle)) return;
  const etp_module_callbacks* cb = handle->callbacks;
  ETP_DBG("Module Type %d, Serdes Type %d, ID %d: 0x%08X = 0x%08X\n", handle->module_type, cb->interface_kind,
          handle->id, offset, value);
  if (cb->reg_write != nullptr) cb->reg_write(handle, offset, value);
}

}  // extern "C"

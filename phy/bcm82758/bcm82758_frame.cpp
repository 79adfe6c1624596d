// The BCM82758 driver frame: creation and attach, the traced register access,
// the register callins, the soft reset, the mode query and the chip callin table.
#include "bcm82758.h"
#include "tolv_config.h"

#define BCM82758_FRAME_MSGS(X)                                         \
  X(MSG_POWER_STATE_NEEDED, " Lpn:%d is_module_power_state_needed %d") \
  X(MSG_ENTERED, "%s:Entered")                                         \
  X(MSG_ENTERED_SP, "%s: Entered")                                     \
  X(MSG_EXITED, "%s: Exited")                                          \
  X(MSG_10G_MODE, "%s: 10G Mode")                                      \
  X(MSG_1G_MODE, "%s: 1G Mode")
VTLOG_MESSAGES(bcm82758_frame_msgs, BCM82758_FRAME_MSGS)

namespace bcm82758 {

dev_ephy_status read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value) {
  return ephy::read_reg(obj, kChip, mode, devad, page, reg, value);
}

dev_ephy_status write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value) {
  return ephy::write_reg(obj, kChip, mode, devad, page, reg, value);
}

dev_ephy_status soft_reset(dev_ephy_obj* obj) {
  trace(bcm82758_frame_msgs, MSG_ENTERED_SP, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  // A QSFP breakout master keeps its module power control as it is.
  if (!tolv_config_is_port_qsfp_master(tolv_config_get_my_board_id(), ctx(obj)->lpn)) {
    if (write(obj, regs::kPowerCtrl, 0x0060) != EPHY_OK) return EPHY_FAIL;
    dev_delay(200 * 1000);
  }
  if (write(obj, regs::kPmaControl, 0x8000) != EPHY_OK) return EPHY_FAIL;
  dev_delay(100 * 1000);
  if (write(obj, regs::kPowerCtrl, 0x0040) != EPHY_OK || write(obj, regs::kModulePower, 0x0000) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(300 * 1000);
  trace(bcm82758_frame_msgs, MSG_EXITED, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}

namespace {

u32 attach(void* handle, u32 a1, u32 a2, u32 a3);

// The framework of this system stores no default destroy entry, so the
// driver stores the common one: dev_destroy frees the context and the object.
const ephy::driver_lifecycle kLifecycle{
    3, sizeof(bcm82758_context), &ephy_active_callins, false, attach, nullptr, ephy::destroy};

u32 attach(void* handle, u32 a1, u32 a2, u32 a3) {
  auto* obj = static_cast<dev_ephy_obj*>(handle);
  if (!obj) return EPHY_BAD_ARG;
  dev_base_attach(obj, a1, a2, a3);
  obj->callins = &ephy_active_callins;
  return EPHY_OK;
}

}  // namespace

}  // namespace bcm82758

using namespace bcm82758;

extern "C" {

dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  dev_ephy_obj* obj = ephy::create(kLifecycle, args);
  if (!obj) return nullptr;
  bcm82758_context* c = ctx(obj);
  ephy::port_fields f = ephy::read_port_fields(args->port_desc);
  const ephy_port_rec* rec = ephy::port_rec(obj);
  c->mac_an = args->mac_autoneg;
  c->phy_port = f.phy_port;
  c->mdio_port = f.mdio_port;
  c->lpn = static_cast<u8>(f.lpn);
  c->asic = static_cast<u8>(f.asic);
  c->fru_type = 0x32B;
  c->an_enable = 1;
  c->is_module_power_state_needed = (rec && rec->word257 != 0) ? 1 : 0;
  if (c->is_module_power_state_needed) {
    trace(bcm82758_frame_msgs, MSG_POWER_STATE_NEEDED, VTLOG_ERROR, c->lpn, 1);
  }
  ephy::trace_port(c->lpn, c->phy_port, c->mdio_port, c->asic);
  return obj;
}

// Hook words every PHY library exports for the host and the framework. The
// driver never reads them; being plain exported data (not bound locally),
// any reference resolves to the process's copy where the host defines one.
void* asic_serdes_init_lock = nullptr;
void* al_macsec_handler = nullptr;
void* aal_macsec_handler = nullptr;
void* al_fatal_error_message_handler = nullptr;
void* aal_fatal_error_message_handler = nullptr;
void* fed_kfw_monitor_efp_event_p = nullptr;

dev_ephy_status dev_ephy_warm_init(dev_ephy_obj*) { return EPHY_OK; }

dev_ephy_status bcm82758_get_10g_mode(dev_ephy_obj* obj, u32* is_10g) {
  if (!is_10g) return EPHY_BAD_ARG;
  *is_10g = 0;
  trace(bcm82758_frame_msgs, MSG_ENTERED_SP, VTLOG_DEBUG, kChip);
  u16 control = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, regs::kPmaControl, &control) != EPHY_OK)
    return EPHY_FAIL;
  *is_10g = (control & 0x2040) == 0x2040 ? 1 : 0;
  trace(bcm82758_frame_msgs, *is_10g ? MSG_10G_MODE : MSG_1G_MODE, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}

}  // extern "C"

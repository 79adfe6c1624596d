// The BCM82780 driver frame: creation and attach, init and warm init, the
// soft reset and the exported register access.
#include "bcm82780.h"
#include "tolv_config.h"

// Message ids for this file, expanded into bcm82780_frame_msgs, which is the table this file's
// note() uses.
#define BCM82780_FRAME_MSGS(X)                     \
  X(MSG_SILENT_ROLL, "%s: silent roll checkpoint") \
  X(MSG_INIT, "82780 ephy init ")                  \
  X(MSG_RESET_FAILED, "%s: Failed to PHY reset")   \
  X(MSG_ENTERED_SP, "%s: Entered")                 \
  X(MSG_EXITED, "%s: Exited")
VTLOG_MESSAGES(bcm82780_frame_msgs, BCM82780_FRAME_MSGS)

namespace bcm82780 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82780_frame_msgs, msg, level, args...);
}

constexpr Reg kResetSoft{1, 0x0000, "PMD_CONTROL_REG"};
constexpr Reg kPowerCtrl{1, 0xC8DA, "c8d8"};
constexpr Reg kTwoWireMaster{1, 0x8000, "TWO_WIRE_CNTL_REG"};
// Bit 15 is set in the PMD control, PMA control and two-wire control registers to reset them.
constexpr u16 kReset = 0x8000;

// Both create and attach pass this one description. Its size field reserves room for
// bcm82780_context, which ctx(obj) returns.
const ephy::driver_lifecycle kLifecycle{2,
                                        sizeof(bcm82780_context),
                                        &bcm82780_ephy_active_callins,
                                        true,
                                        bcm82780_dev_ephy_attach,
                                        nullptr,
                                        ephy::destroy};

}  // namespace

// modify sets bit 15 of PMA control and keeps the other bits, then the call waits 500 ms.
dev_ephy_status pma_reset(dev_ephy_obj* obj) {
  if (modify(obj, regs::kPmaControl, kReset, kReset) != EPHY_OK) return EPHY_FAIL;
  dev_delay(500 * 1000);
  return EPHY_OK;
}

// The total wait is 1.3 s: 200 ms for power control, 500 ms after the PMD reset, and 300 ms after
// each of the next two steps. A QSFP master skips the first 200 ms, giving 1.1 s. The first
// failing access returns EPHY_FAIL and skips the rest.
dev_ephy_status soft_reset(dev_ephy_obj* obj) {
  bcm82780_context* c = ctx(obj);
  if (!c) return EPHY_BAD_ARG;
  note(MSG_ENTERED_SP, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  // A QSFP breakout master keeps its module power control as it is.
  if (!tolv_config_is_port_qsfp_master(tolv_config_get_my_board_id(), c->lpn)) {
    if (write(obj, kPowerCtrl, 0x0060) != EPHY_OK) return EPHY_FAIL;
    dev_delay(200 * 1000);
  }
  if (modify(obj, kResetSoft, kReset, kReset) != EPHY_OK) return EPHY_FAIL;
  dev_delay(500 * 1000);
  if (write(obj, regs::kAppsMode, 0x0040) != EPHY_OK || write(obj, regs::kC8E5, 0x0000) != EPHY_OK ||
      write(obj, regs::kTxDisable, 0x0000) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(300 * 1000);
  if (modify(obj, kTwoWireMaster, kReset, kReset) != EPHY_OK) return EPHY_FAIL;
  dev_delay(300 * 1000);
  note(MSG_EXITED, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}

}  // namespace bcm82780

using namespace bcm82780;

extern "C" {

// The generic create entry only forwards to the chip-specific one.
dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) { return bcm82780_dev_ephy_create(args); }

// Returns null when ephy::create fails. args->port_desc may be null, in which case port_flags
// becomes 0; it is handed to read_port_fields as it is. lpn and asic are narrowed to u8.
dev_ephy_obj* bcm82780_dev_ephy_create(const dev_ephy_create_args* args) {
  dev_ephy_obj* obj = ephy::create(kLifecycle, args);
  if (!obj) return nullptr;
  bcm82780_context* c = ctx(obj);
  const ephy_port_desc* desc = args->port_desc;
  ephy::port_fields f = ephy::read_port_fields(desc);
  c->mac_autoneg = args->mac_autoneg;
  c->phy_port = f.phy_port;
  c->mdio_port = f.mdio_port;
  c->lpn = static_cast<u8>(f.lpn);
  c->qsfp_master = tolv_config_is_port_qsfp_master(tolv_config_get_my_board_id(), c->lpn) != 0 ? 1 : 0;
  c->asic = static_cast<u8>(f.asic);
  c->port_flags = desc ? desc->port_flags : 0;
  ephy::trace_port(c->lpn, c->phy_port, c->mdio_port, c->asic);
  return obj;
}

u32 bcm82780_dev_ephy_attach(void* obj, u32 a1, u32 a2, u32 a3) {
  return ephy::attach(obj, a1, a2, a3, kLifecycle);
}

dev_ephy_status bcm82780_dev_ephy_init(dev_ephy_obj* obj) {
  if (!ctx(obj)) return EPHY_BAD_ARG;
  // This trace is logged at error level on every init.
  note(MSG_SILENT_ROLL, VTLOG_ERROR, kChip);
  note(MSG_INIT, VTLOG_DEBUG);
  soft_reset(obj);  // the bring-up resets again; its outcome decides
  // Init always brings the module up as kOptical40G. A failure is traced as a reset failure and
  // its status returned, and only success reaches the transmitter-disable write, whose status
  // becomes the result.
  dev_ephy_status status = qsfp_plus_init(obj, kOptical40G);
  if (status != EPHY_OK) {
    note(MSG_RESET_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  // The transmitter stays off until enable_link.
  return write(obj, regs::kTxDisable, 0x0001);
}

// Warm init touches no register.
dev_ephy_status bcm82780_dev_ephy_warm_init(dev_ephy_obj*) { return EPHY_OK; }

// Both accessors add kChip and pass mode, devad, page and reg through unchanged.
dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value) {
  return ephy::read_reg(obj, kChip, mode, devad, page, reg, value);
}

dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value) {
  return ephy::write_reg(obj, kChip, mode, devad, page, reg, value);
}

}  // extern "C"

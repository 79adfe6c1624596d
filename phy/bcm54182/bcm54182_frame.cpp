// The BCM54182 driver frame: creation, the attach hook, the chip callin table
// with its stub rows, the information record, the fast-upgrade skip answer
// and the speed texts.
#include "bcm54182.h"

// Each row pairs a message id with its text for this file's trace table.
#define BCM54182_FRAME_MSGS(X)                                                 \
  X(MSG_CREATE_FAILED, "dev ephy create failed")                               \
  X(MSG_CREATE_NULL, "BCM54182:dev ephy creation data is NULL")                \
  X(MSG_CREATE_NO_PORT, "BCM54182:dev ephy port descriptor or record is NULL") \
  X(MSG_OBJ_MALLOC, "dev ephy object malloc failed")                           \
  X(MSG_CTX_MALLOC, "bcm54182_context malloc failed")                          \
  X(MSG_PORT_LPN, "BCM54182: LPN:%d PHY Port:0x%X")                            \
  X(MSG_PORT_MDIO, "BCM54182: MDIO Port:%d, ASIC:%d")                          \
  X(MSG_ATTACH_FAILED, "dev ephy attach failed")                               \
  X(MSG_ATTACH_NULL, "BCM54182: dev_obj is NULL")                              \
  X(MSG_INFO_FAILED, "get phy info failed")                                    \
  X(MSG_INFO_NULL, "BCM54182: phy_info is NULL")                               \
  X(MSG_VEXO_FAILED, "dev ephy write reg vexo skip failed")                    \
  X(MSG_VEXO_NULL, "BCM54182: vexo_skip is NULL")                              \
  X(MSG_LED_SETTINGS, "54182: Setting:%d, LedNo:%d, Value:%d")                 \
  X(MSG_LED_POLARITY, "54182: LedNo:%d, Polarity:%d")
VTLOG_MESSAGES(bcm54182_frame_msgs, BCM54182_FRAME_MSGS)

extern "C" __attribute__((visibility("hidden"))) const ephy_callin_table bcm54182_local_callins;

namespace bcm54182 {

namespace {

// Declared ahead of its definition because kLifecycle refers to attach.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3);

// The library's own table, reached by a hidden name so that another plug-in's
// export of the same name never stands in for it.
const ephy::driver_lifecycle kLifecycle{
    2, sizeof(bcm54182_context), &bcm54182_local_callins, true, attach, nullptr, nullptr};

// A null handle is refused; any other handle goes to the shared attach with this driver's
// lifecycle.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3) {
  if (!handle) {
    trace(bcm54182_frame_msgs, MSG_ATTACH_FAILED, kArgError);
    trace(bcm54182_frame_msgs, MSG_ATTACH_NULL, kError);
    return EPHY_BAD_ARG;
  }
  return ephy::attach(handle, a1, a2, a3, kLifecycle);
}

constexpr char kChipText[] = "BCM 54182";
// Taken from the field's type, so the copy below is bounded by the text field's size.
constexpr size_t kInfoText = sizeof(ephy_phy_info{}.text);

// obj is ignored; the two flags are set to 1 and the chip name is copied.
dev_ephy_status get_phy_info(dev_ephy_obj*, ephy_phy_info* info) {
  if (!info) {
    trace(bcm54182_frame_msgs, MSG_INFO_FAILED, kArgError);
    trace(bcm54182_frame_msgs, MSG_INFO_NULL, kError);
    return EPHY_FAIL;
  }
  info->one_a = 1;
  info->one_b = 1;
  dev_strncpy(info->text, kChipText, kInfoText);
  return EPHY_OK;
}

// The registers of the indirect access paths, which a fast upgrade must write.
constexpr u32 kAlwaysWritten[] = {0x15, 0x17, 0x1E, 0x1F};

// Every register is skipped except the four listed ones. For example, reg 0x17 gives 0 and reg
// 0x10 gives 1.
dev_ephy_status vexo_skip(dev_ephy_obj*, u32 reg, u32* skip) {
  if (!skip) {
    trace(bcm54182_frame_msgs, MSG_VEXO_FAILED, kArgError);
    trace(bcm54182_frame_msgs, MSG_VEXO_NULL, kError);
    return EPHY_FAIL;
  }
  *skip = 1;
  for (u32 r : kAlwaysWritten) {
    if (r == reg) *skip = 0;
  }
  return EPHY_OK;
}

// Both LED hooks only log their arguments and report not supported.
dev_ephy_status modify_led_settings(dev_ephy_obj*, u32 setting, u32 led, u32 value) {
  trace(bcm54182_frame_msgs, MSG_LED_SETTINGS, kDebug, setting, led, value);
  return EPHY_NOT_SUPPORTED;
}

dev_ephy_status set_led_polarity(dev_ephy_obj*, u32 led, u32 polarity) {
  trace(bcm54182_frame_msgs, MSG_LED_POLARITY, kDebug, led, polarity);
  return EPHY_NOT_SUPPORTED;
}

// Instantiated with each table slot's argument list so that it matches that slot's function type.
template <typename... A>
dev_ephy_status not_supported(dev_ephy_obj*, A...) {
  return EPHY_NOT_SUPPORTED;
}

// Narrows the value to 16 bits before the write, so 0x12345 is written as 0x2345.
dev_ephy_status write_reg_slot(dev_ephy_obj* obj, u32 clause45, u32 devad, u32 mode, u32 reg, u32 value) {
  return dev_ephy_write_reg(obj, clause45, devad, mode, reg, static_cast<u16>(value));
}

}  // namespace

}  // namespace bcm54182

using namespace bcm54182;

extern "C" {

// The captureless lambda for cut-through converts to a plain function pointer and always reports
// OK.
const ephy_callin_table bcm54182_local_callins = {
    .init = bcm54182_dev_ephy_init,
    .get_autoneg = get_autoneg,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info = get_phy_info,
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = set_jumbo,
    .enable_link = enable_link,
    .disable_link = disable_link,
    .set_loopback = set_loopback,
    .set_auto_MDIX = set_auto_MDIX,
    .enable_interrupt = enable_interrupt,
    .disable_interrupt = disable_interrupt,
    .get_interrupt_status = get_interrupt_status,
    .get_speed = bcm54182_dev_ephy_get_speed,
    .set_speed = set_speed,
    .set_auto_speed_duplex = set_auto_speed_duplex,
    .get_duplex = get_duplex,
    .set_duplex = set_duplex,
    .get_flowcontrol = get_flowcontrol,
    .set_flowcontrol = set_flowcontrol,
    .get_link_status = bcm54182_dev_ephy_get_link_status,
    .set_poe = set_poe,
    .get_poe_status = get_poe_status,
    .set_poe_status_drop_hysterisis = not_supported<u32>,
    .get_eee_status = get_eee_status,
    .get_eee_counter = get_eee_counter,
    .get_eee_capability = get_eee_capability,
    .set_eee_settings = set_eee_settings,
    .get_dmi_capability = not_supported<u8*>,
    .get_dmi_data = not_supported<u16*, u32, u32>,
    .get_pluggable_presence = not_supported<u32*>,
    .soft_reset = soft_reset,
    .restart_autoneg = bcm54182_dev_ephy_restart_autoneg,
    .i2c_read = not_supported<u32, u32, u32, u8*>,
    .i2c_write = not_supported<u32, u32, u32, u8*>,
    .set_led_mode = set_led_mode,
    .modify_led_settings = modify_led_settings,
    .set_led_polarity = set_led_polarity,
    .set_cutthrough = [](dev_ephy_obj*, u32) { return u32{EPHY_OK}; },
    .read_reg = dev_ephy_read_reg,
    .write_reg = write_reg_slot,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = get_phy_power_status,
    .set_downshift = not_supported<u32>,
    .get_downshift_status = not_supported<u32*>,
    .reserved_47 = ephy::stubs::reserved_47,
    .reserved_48 = ephy::stubs::reserved_48,
    .get_fec = ephy::stubs::get_fec,
    .set_fec = ephy::stubs::set_fec,
    .warm_init = warm_init,
    .vexo_skip = vexo_skip,
};
// Exports the same table object under a second name, so both names refer to one table.
extern const ephy_callin_table bcm54182_ephy_active_callins __attribute__((alias("bcm54182_local_callins")));

// Repeats the null check and then hands off to the chip-specific create.
dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  if (!args) {
    trace(bcm54182_frame_msgs, MSG_CREATE_FAILED, kArgError);
    trace(bcm54182_frame_msgs, MSG_CREATE_NULL, kError);
    return nullptr;
  }
  return bcm54182_dev_ephy_create(args);
}

// On any failure it returns nullptr. If the object allocation succeeds and the context allocation
// fails, the object is freed first.
dev_ephy_obj* bcm54182_dev_ephy_create(const dev_ephy_create_args* args) {
  if (!args) {
    trace(bcm54182_frame_msgs, MSG_CREATE_FAILED, kArgError);
    trace(bcm54182_frame_msgs, MSG_CREATE_NULL, kError);
    return nullptr;
  }
  // The context is filled from the descriptor and its port record: a record
  // without them is refused before anything is allocated.
  const ephy_port_desc* desc = args->port_desc;
  const ephy_port_rec* rec = desc ? desc->port_rec : nullptr;
  if (!rec) {
    trace(bcm54182_frame_msgs, MSG_CREATE_FAILED, kArgError);
    trace(bcm54182_frame_msgs, MSG_CREATE_NO_PORT, kError);
    return nullptr;
  }
  auto* obj = static_cast<dev_ephy_obj*>(dev_malloc(sizeof(dev_ephy_obj)));
  if (!obj) {
    trace(bcm54182_frame_msgs, MSG_OBJ_MALLOC, kError);
    return nullptr;
  }
  auto* c = static_cast<bcm54182_context*>(dev_malloc(sizeof(bcm54182_context)));
  if (!c) {
    trace(bcm54182_frame_msgs, MSG_CTX_MALLOC, kError);
    dev_free(obj);
    return nullptr;
  }
  // Zeroing starts pll_workaround_applied and mac_an at 0 before the chosen fields are filled.
  dev_memset(c, 0, sizeof(*c));
  c->phy_port = desc->port_index;
  c->mdio_port = desc->mdio_port;
  // Same value set_serdes_address stores for a data word of 0.
  c->qsgmii_phy_addr = 8;
  // lpn is narrowed to 16 bits and the ASIC number to 8 bits.
  c->lpn = static_cast<u16>(rec->lpn);
  c->asic = static_cast<u8>(rec->asic_num);
  ephy::init_object(obj, kLifecycle, args, c);
  trace(bcm54182_frame_msgs, MSG_PORT_LPN, kDebug, u32{c->lpn}, u32{c->phy_port});
  trace(bcm54182_frame_msgs, MSG_PORT_MDIO, kDebug, u32{c->mdio_port}, u32{c->asic});
  return obj;
}

// Uses the shared 1G speed texts.
const char* bcm54182_dev_ephy_speed_to_str(s32 speed) { return ephy::speed_to_str_1g(speed); }

}  // extern "C"

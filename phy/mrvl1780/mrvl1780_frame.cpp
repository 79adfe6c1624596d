// The 88E1780 driver frame: creation, the attach hook, the chip callin table
// with its stub rows, the fast-upgrade skip list and the speed texts.
#include "mrvl1780.h"

namespace mrvl1780 {

namespace {

// attach is declared ahead of kLifecycle because the lifecycle record points at it while its body
// passes that same record on, so neither can be defined in full first.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3);

// One lifecycle record serves both dev_ephy_create and attach, so the context size (mrvl1780_ctx)
// and the callin table given to the common ephy layer come from one place.
const ephy::driver_lifecycle kLifecycle{
    2, sizeof(mrvl1780_ctx), &ephy_active_callins, true, attach, nullptr, nullptr};

// Forwards the four hook arguments unchanged to the common ephy::attach, together with this
// driver's lifecycle record.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3) { return ephy::attach(handle, a1, a2, a3, kLifecycle); }

// Stub rows: no hardware; outputs, where the slot has one, set to 0 (a null
// output answers 4).
template <typename T, dev_ephy_status Answer>
dev_ephy_status stub_out(dev_ephy_obj*, T* out) {
  if (!out) return EPHY_FAIL;
  *out = 0;
  // The status is a template argument, so each stub row picks it at compile time; every stub row
  // in the table below passes EPHY_NOT_SUPPORTED, so the caller gets a zeroed output and that
  // status together.
  return Answer;
}

// Registers a fast upgrade must write: the page-240 window (7, 8, 9) and the
// page register.
constexpr u32 kAlwaysWritten[] = {7, 8, 9, 22};

// Tells through *skip whether a fast upgrade may leave a register alone: 1 for any register not in
// kAlwaysWritten, 0 for one that is. For reg 8 the loop clears the flag and gives 0; for reg 0 it
// stays 1. A null skip answers EPHY_FAIL and writes nothing.
dev_ephy_status vexo_skip(dev_ephy_obj*, u32 reg, u32* skip) {
  if (!skip) return EPHY_FAIL;
  *skip = 1;
  for (u32 r : kAlwaysWritten) {
    if (r == reg) *skip = 0;
  }
  return EPHY_OK;
}

}  // namespace

}  // namespace mrvl1780

using namespace mrvl1780;

extern "C" {

// Captureless lambdas convert to the plain function pointers the table holds, and the designated
// initialisers must follow the member order. set_jumbo and set_cutthrough accept any value and
// answer EPHY_OK without touching the PHY, while the I2C, downshift-status, reserved and set_fec
// rows answer EPHY_NOT_SUPPORTED.
const ephy_callin_table ephy_active_callins = {
    .init = init,
    .get_autoneg = get_autoneg,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info = get_phy_info,
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = [](dev_ephy_obj*, u32) { return u32{EPHY_OK}; },
    .enable_link = enable_link,
    .disable_link = disable_link,
    .set_loopback = set_loopback,
    .set_auto_MDIX = set_auto_MDIX,
    .enable_interrupt = enable_interrupt,
    .disable_interrupt = disable_interrupt,
    .get_interrupt_status = get_interrupt_status,
    .get_speed = get_speed,
    .set_speed = set_speed,
    .set_auto_speed_duplex = set_auto_speed_duplex,
    .get_duplex = get_duplex,
    .set_duplex = set_duplex,
    .get_flowcontrol = get_flowcontrol,
    .set_flowcontrol = set_flowcontrol,
    .get_link_status = get_link_status,
    .set_poe = set_poe,
    .get_poe_status = get_poe_status,
    .set_poe_status_drop_hysterisis = set_poe_status_drop_hysterisis,
    .get_eee_status = get_eee_status,
    .get_eee_counter = get_eee_counter,
    .get_eee_capability = get_eee_capability,
    .set_eee_settings = set_eee_settings,
    .get_dmi_capability = [](dev_ephy_obj* o, u8* v) { return stub_out<u8, EPHY_NOT_SUPPORTED>(o, v); },
    .get_dmi_data = [](dev_ephy_obj* o, u16* v, u32, u32) { return stub_out<u16, EPHY_NOT_SUPPORTED>(o, v); },
    .get_pluggable_presence = [](dev_ephy_obj* o, u32* v) { return stub_out<u32, EPHY_NOT_SUPPORTED>(o, v); },
    .soft_reset = soft_reset,
    .restart_autoneg = restart_autoneg,
    .i2c_read = [](dev_ephy_obj*, u32, u32, u32, u8*) { return u32{EPHY_NOT_SUPPORTED}; },
    .i2c_write = [](dev_ephy_obj*, u32, u32, u32, u8*) { return u32{EPHY_NOT_SUPPORTED}; },
    .set_led_mode = set_led_mode,
    .modify_led_settings = modify_led_settings,
    .set_led_polarity = set_led_polarity,
    .set_cutthrough = [](dev_ephy_obj*, u32) { return u32{EPHY_OK}; },
    .read_reg = read_reg,
    .write_reg = write_reg,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = get_phy_power_status,
    .set_downshift = set_downshift,
    .get_downshift_status = [](dev_ephy_obj*, u32*) { return u32{EPHY_NOT_SUPPORTED}; },
    .reserved_47 = [](dev_ephy_obj*, u32) { return u32{EPHY_NOT_SUPPORTED}; },
    .reserved_48 = [](dev_ephy_obj*, u32, u32, u32, u32, u32) { return u32{EPHY_NOT_SUPPORTED}; },
    .get_fec = [](dev_ephy_obj* o, u32* v) { return stub_out<u32, EPHY_NOT_SUPPORTED>(o, v); },
    .set_fec = [](dev_ephy_obj*, u32) { return u32{EPHY_NOT_SUPPORTED}; },
    .warm_init = warm_init,
    .vexo_skip = vexo_skip,
};

// Builds the object through the common ephy::create, then requires the port descriptor and its
// port record; if either is missing, the new object is destroyed and null returned. On success the
// record's lpn and port_attr are copied into the context, where get_link_status later tests
// port_attr bit 0x20.
dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  dev_ephy_obj* obj = ephy::create(kLifecycle, args);
  if (!obj) return nullptr;
  const ephy_port_desc* desc = ephy::port_desc(obj);
  const ephy_port_rec* rec = desc ? desc->port_rec : nullptr;
  if (!rec) {
    // Without the port record there is no lpn to lock by.
    void* handle = obj;
    // destroy takes the address of a handle, so a local void* copy of obj is passed.
    ephy::destroy(&handle);
    return nullptr;
  }
  mrvl1780_ctx* c = ctx(obj);
  // The lpn is narrowed to 16 bits; a value above 65535 keeps only its low half.
  c->lpn = static_cast<u16>(rec->lpn);
  c->port_attr = rec->port_attr;
  return obj;
}

// Delegates to the common table of speed texts for PHYs up to 1G.
const char* dev_ephy_speed_to_str(s32 speed) { return ephy::speed_to_str_1g(speed); }

}  // extern "C"

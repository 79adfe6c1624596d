// The 88X3340 driver frame: creation and attach, the per-port object table,
// the API library load with its three callbacks, PHY-type detection, the
// register callins, soft reset and the chip callin table.
#include <stdio.h>

#include "mrvl88x3340.h"
#include "ztime.h"

// Each X(id, format) entry pairs a message id with its printf format. Every format's first %s
// takes the port name, and t() passes its arguments in the same order as the format's conversions.
#define M88X3340_FRAME_MSGS(X)                                                              \
  X(MSG_NULL_DEV, "MRVL88X3340: %s %s:NULL devPtr pointer")                                 \
  X(MSG_LOAD_FAILED, "MRVL88X3340: %s Port %d: driver load un-successfull")                 \
  X(MSG_READ_NO_DEV, "MRVL88X3340: %s MDIO_READ %s FAILED Null dev ephy")                   \
  X(MSG_WRITE_NO_DEV, "MRVL88X3340: %s MDIO_WRITE %s FAILED Null dev ephy")                 \
  X(MSG_READ_FAILED, "MRVL88X3340: %s MDIO_READ %s FAILED")                                 \
  X(MSG_WRITE_FAILED, "MRVL88X3340: %s MDIO_WRITE %s FAILED")                               \
  X(MSG_READ_DONE, "MRVL88X3340: %s READ MDIO LPN=%d  complete,mmd=%x reg %x , value =%x")  \
  X(MSG_WRITE_DONE, "MRVL88X3340: %s WRITE MDIO lpn=%d complete,mmd=%x reg %x , value =%x") \
  X(MSG_TYPE_3580, "MRVL88X3340: %s PHY TYPE FOUND: MRVL_PHY_88x3580, reg = %d")            \
  X(MSG_TYPE_3540, "MRVL88X3340: %s PHY TYPE FOUND: MRVL_PHY_88x3540, reg = %d")            \
  X(MSG_TYPE_3340, "MRVL88X3340: %s PHY TYPE FOUND: MRVL_PHY_88x3340, reg = %d")            \
  X(MSG_TYPE_NONE, "MRVL88X3340: %s PHY TYPE FOUND: None, reg = %d")                        \
  X(MSG_SOFTRESET_FAILED, "MRVL88X3340: %s Port %d: softreset failed")                      \
  X(MSG_WARM_LOAD_FAILED, "MRVL88X3340: %s Failed to mtd_init_drv lpn %d")                  \
  X(MSG_TUNIT_READY, "MRVL88X3340: %s T-unit is ready for port %d")                         \
  X(MSG_TUNIT_NOT_READY, "MRVL88X3340: %s T-unit is not ready for port %d")                 \
  X(MSG_TUNIT_UNKNOWN, "MRVL88X3340: %s Could not get Tunit status: port %d")               \
  X(MSG_LOAD_FOR_PORT_FAILED, "MRVL88X3340: %s Failed to load drv for port %d")             \
  X(MSG_EMPTY_HOST_IMAGE, "MRVL88X3340: %s lpn %d: host uCode image selected but empty")    \
  X(MSG_LOW_POWER_REMOVED, "MRVL88X3340: %s Port %d low power mode removed")                \
  X(MSG_ENTERED, "MRVL88X3340: %s Entered %s")
VTLOG_MESSAGES(m88x3340_frame_msgs, M88X3340_FRAME_MSGS)

extern "C" {
// Port objects indexed by lpn, written by attach and read through object_at. It starts all null,
// so an lpn that has not attached finds no object and the MDIO callbacks answer 1 for it.
dev_ephy_obj* mrvl3340_ephy[MRVL3340_PORTS] = {};
const char module_name[] = "M88X3340";
}

namespace m88x3340 {

namespace {

// Traces one of this file's messages at the given level. The other files each have their own t()
// bound to their own message list.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(m88x3340_frame_msgs, msg, level, args...);
}

// "MMD.0xREG" for the callbacks' failure traces.
struct RegText {
  // Sized for the widest text, "65535.0xFFFF", plus its terminator: 13 of the 16 bytes.
  char text[16];
};
// Returned by value so the text lives until the end of the full expression that traces it; MMD 1,
// register 0x9 gives "1.0x0009".
RegText reg_text(u16 mmd, u16 reg) {
  RegText r{};
  snprintf(r.text, sizeof r.text, "%u.0x%04X", mmd, reg);
  return r;
}

// The name of the port whose record a library call came with.
ephy::Name caller_name(const mtd_dev* dev) {
  // The device record the library hands back is read as the port's context, whose owner
  // mtd_init_drv sets. A null record passes nullptr to name.
  const auto* c = reinterpret_cast<const m88x3340_context*>(dev);
  return name(c ? c->owner : nullptr);
}

// Declared ahead because kLifecycle names attach, and attach in turn passes kLifecycle to
// ephy::attach.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3);

// Shared by dev_ephy_create and attach, so both work with the size of m88x3340_context and with
// this file's callin table.
const ephy::driver_lifecycle kLifecycle{
    2, sizeof(m88x3340_context), &m88x3340_ephy_active_callins, true, attach, nullptr, nullptr};

// Runs the common attach first and, only when it succeeds, records the object in the per-port
// table under its lpn. An lpn of MRVL3340_PORTS or more still attaches but stays out of the table,
// so object_at and both MDIO callbacks never find it.
u32 attach(void* handle, u32 a1, u32 a2, u32 a3) {
  auto* obj = static_cast<dev_ephy_obj*>(handle);
  const u32 status = ephy::attach(obj, a1, a2, a3, kLifecycle);
  if (status != EPHY_OK) return status;
  m88x3340_context* c = ctx(obj);
  if (c && c->lpn < MRVL3340_PORTS) mrvl3340_ephy[c->lpn] = obj;
  return EPHY_OK;
}

// Every callin's entry trace.
void entered(const dev_ephy_obj* obj, const char* what) { t(MSG_ENTERED, kDebug, name(obj).text, what); }

// Stub rows of the chip table.
template <dev_ephy_status Answer>
dev_ephy_status answer_only(dev_ephy_obj* obj, const char* what) {
  entered(obj, what);
  return Answer;
}
// The output set to `value` (a null one answers 4), then Answer.
template <dev_ephy_status Answer, typename T>
dev_ephy_status answer_out(dev_ephy_obj* obj, T* out, T value, const char* what) {
  entered(obj, what);
  if (!out) return EPHY_FAIL;
  *out = value;
  return Answer;
}

// Loads the library only when this port's context is not loaded yet. An already loaded port
// answers OK without touching hardware.
dev_ephy_status warm_init(dev_ephy_obj* obj) {
  entered(obj, "warm init");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  if (!loaded(c) && mtd_init_drv(obj) != EPHY_OK) {
    t(MSG_WARM_LOAD_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // namespace

// Bounds-checked lookup: an lpn of MRVL3340_PORTS or above gives null instead of reading past the
// table.
dev_ephy_obj* object_at(u32 lpn) { return lpn < MRVL3340_PORTS ? mrvl3340_ephy[lpn] : nullptr; }

// MDIO bus number from the port descriptor, or 0 when the object has no descriptor.
u8 group_of(const dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  return desc ? desc->mdio_bus : 0;
}

// A null context falls through to mtd_init_drv, which traces the null device and fails. So only a
// loaded context skips the load.
dev_ephy_status ensure_loaded(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  if (c && loaded(c)) return EPHY_OK;
  return mtd_init_drv(obj);
}

// Same as ensure_loaded, but traces the port's lpn on failure, using 0 when there is no context.
dev_ephy_status load_for(dev_ephy_obj* obj) {
  if (ensure_loaded(obj) == EPHY_OK) return EPHY_OK;
  t(MSG_LOAD_FOR_PORT_FAILED, kError, name(obj).text, ctx(obj) ? ctx(obj)->lpn : 0);
  return EPHY_FAIL;
}

// Uses the built-in image unless the context selects the host ucode patch. A selected host image
// that is null or empty fails instead of falling back to the built-in one. The copy comes from
// dev_malloc and is one byte longer than the image, ending in a zero byte that out->length does
// not count: a 1000-byte image takes 1001 bytes with length 1000.
image_copy copy_image(dev_ephy_obj* obj, const u8* builtin, u32 builtin_len, ImageBuffer* out) {
  const m88x3340_context* c = ctx(obj);
  const u8* image = builtin;
  u32 length = builtin_len;
  if (c->ucode_patch) {
    image = c->ucode_image;
    length = c->ucode_len;
    if (!image || length == 0) {
      t(MSG_EMPTY_HOST_IMAGE, kError, name(obj).text, c->lpn);
      return image_copy::empty_host_image;
    }
  }
  out->data = static_cast<u8*>(dev_malloc(length + 1));
  if (!out->data) return image_copy::no_memory;
  dev_memcpy(out->data, image, length);
  out->data[length] = 0;
  out->length = length;
  return image_copy::ok;
}

void wait_ms(u32 ms) { dev_msec_delay(ms); }

// Needs the loaded library state in c->mtd. Waits 1 ms after leaving low power before asking
// whether the T-unit responds, and reports the answer only as a trace.
void remove_low_power(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  mtdRemovePhyLowPowerMode(&c->mtd, c->lpn);
  wait_ms(1);
  t(MSG_LOW_POWER_REMOVED, kDebug, name(obj).text, c->lpn);
  trace_tunit(obj);
}

// An unresponsive T-unit is traced at error level, just like a failed query. Nothing is returned,
// so callers cannot tell the three outcomes apart.
void trace_tunit(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  u16 responsive = 0;
  if (mtdIsTunitResponsive(&c->mtd, c->lpn, &responsive) != MTD_OK) {
    t(MSG_TUNIT_UNKNOWN, kError, name(obj).text, c->lpn);
  } else {
    t(responsive ? MSG_TUNIT_READY : MSG_TUNIT_NOT_READY, responsive ? kDebug : kError, name(obj).text,
      c->lpn);
  }
}

}  // namespace m88x3340

using namespace m88x3340;

extern "C" {

// Read callback handed to mtdLoadDriver. Port is the lpn looked up in the per-port table, and the
// answer is 0 for success or 1 for failure. *value is cleared before the access, so a failed read
// leaves 0. Only the low byte of mmd reaches the hardware, so 0x0101 reads MMD 1.
u32 m88x3340_mdio_read(mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16* value) {
  dev_ephy_obj* obj = object_at(port);
  if (!obj) {
    t(MSG_READ_NO_DEV, kError, caller_name(dev).text, reg_text(mmd, reg).text);
    return 1;
  }
  if (!value) {
    t(MSG_READ_FAILED, kError, name(obj).text, reg_text(mmd, reg).text);
    return 1;
  }
  *value = 0;
  u16 v = 0;
  if (ephy::hw_read(obj, static_cast<u16>(mmd & 0xFF), reg, &v) != 0) {
    t(MSG_READ_FAILED, kError, name(obj).text, reg_text(mmd, reg).text);
    return 1;
  }
  *value = v;
  t(MSG_READ_DONE, kDebug, name(obj).text, port, mmd, reg, v);
  return 0;
}

// Write counterpart of the read callback, with the same lpn lookup, the same low-byte MMD and the
// same 0/1 answers.
u32 m88x3340_mdio_write(mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16 value) {
  dev_ephy_obj* obj = object_at(port);
  if (!obj) {
    t(MSG_WRITE_NO_DEV, kError, caller_name(dev).text, reg_text(mmd, reg).text);
    return 1;
  }
  if (ephy::hw_write(obj, static_cast<u16>(mmd & 0xFF), reg, value) != 0) {
    t(MSG_WRITE_FAILED, kError, name(obj).text, reg_text(mmd, reg).text);
    return 1;
  }
  t(MSG_WRITE_DONE, kDebug, name(obj).text, port, mmd, reg, value);
  return 0;
}

// The sleep takes microseconds, so 100 ms becomes zt_usleep(100000). The answer is 0 even when the
// wait is skipped.
u32 m88x3340_wait(mtd_dev*, u32 ms) {
  // Waits of a second or more are not slept.
  if (ms < 1000) zt_usleep(ms * 1000);
  return 0;
}

// Model is bits 9..4 of PMA ID 2 and revision is bits 3..0. For 0x03C3 the model is 60 and the
// revision 3, giving 88x3580; model 60 with any other revision gives 88x3540, and 0x01A0 (model
// 26) gives 88x3340. A failed read returns failure with *type untouched. An unknown model still
// returns OK with MRVL_PHY_NONE.
dev_ephy_status m88x3340_detect_phy_type(dev_ephy_obj* obj, u32* type) {
  u16 id = 0;
  if (!type || read(obj, regs::kPmaId2, &id) != EPHY_OK) return EPHY_FAIL;
  const u32 model = (id >> 4) & 0x3F;
  const u32 revision = id & 0xF;
  unsigned msg = MSG_TYPE_NONE;
  *type = MRVL_PHY_NONE;
  if (model == 60) {
    *type = revision == 3 ? MRVL_PHY_88x3580 : MRVL_PHY_88x3540;
    msg = revision == 3 ? MSG_TYPE_3580 : MSG_TYPE_3540;
  } else if (model == 26) {
    *type = MRVL_PHY_88x3340;
    msg = MSG_TYPE_3340;
  }
  t(msg, kDebug, name(obj).text, model);
  return EPHY_OK;
}

// Detects the type first and ignores that status, so a failed read leaves the type NONE and soft
// reset then skips its 3540/3580 write. owner is set before the load because the callbacks'
// failure traces name the port through it. loaded is cleared so the check after mtdLoadDriver
// reflects this load, not an earlier one. A library error is returned as the library's own status.
dev_ephy_status mtd_init_drv(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  if (!c) {
    t(MSG_NULL_DEV, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  u32 type = MRVL_PHY_NONE;
  m88x3340_detect_phy_type(obj, &type);
  c->owner = obj;
  c->phy_type = type;
  c->mtd.loaded = 0;
  u16 error = 0;
  const u32 status =
      mtdLoadDriver(m88x3340_mdio_read, m88x3340_mdio_write, m88x3340_wait, c->lpn, 1, &c->mtd, &error);
  if (status != MTD_OK) return status;
  if (c->mtd.loaded != 1) {
    t(MSG_LOAD_FAILED, kError, name(obj).text, c->lpn);
    return MTD_FAIL;
  }
  return EPHY_OK;
}

// Generic register callin. The unnamed argument is ignored, devad and reg are cut to 16 bits, and
// clause45 is passed on to ephy::hw_read. Unlike the MDIO callback, devad is not masked to a byte.
dev_ephy_status dev_ephy_read_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32, u32 reg, u16* value) {
  if (!value) return EPHY_FAIL;
  *value = 0;
  u16 v = 0;
  if (ephy::hw_read(obj, static_cast<u16>(devad), static_cast<u16>(reg), &v, clause45) != 0) return EPHY_FAIL;
  *value = v;
  return EPHY_OK;
}

// Write counterpart: value is cut to its low 16 bits, so 0x12345 writes 0x2345.
dev_ephy_status dev_ephy_write_reg(dev_ephy_obj* obj, u32 clause45, u32 devad, u32, u32 reg, u32 value) {
  if (ephy::hw_write(obj, static_cast<u16>(devad), static_cast<u16>(reg), static_cast<u16>(value),
                     clause45) != 0) {
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// After the library reset the register steps run in order, and any failure stops them with
// EPHY_FAIL. The kC029 write happens only when mtd_init_drv detected an 88x3540 or 88x3580; a port
// typed 88x3340 or NONE skips it.
dev_ephy_status dev_ephy_soft_reset(dev_ephy_obj* obj) {
  entered(obj, "soft reset");
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  if (mtdSoftwareReset(&c->mtd, c->lpn, 1000) != MTD_OK) {
    t(MSG_SOFTRESET_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  if (modify(obj, regs::kC027, 0x0101, 0) != EPHY_OK) return EPHY_FAIL;
  if (c->phy_type == MRVL_PHY_88x3540 || c->phy_type == MRVL_PHY_88x3580) {
    if (write(obj, regs::kC029, 0x0F3F) != EPHY_OK) return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Filled with designated initialisers. Rows written as lambdas are stubs that trace their entry
// and answer a fixed status; the answer_out ones also store a fixed value into a non-null output.
const ephy_callin_table m88x3340_ephy_active_callins = {
    .init = dev_ephy_init,
    .get_autoneg = get_autoneg,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info = get_phy_info,
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = [](dev_ephy_obj* o, u32) { return answer_only<EPHY_OK>(o, "set jumbo"); },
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
    .get_flowcontrol = [](dev_ephy_obj* o,
                          u8* v) { return answer_out<EPHY_OK>(o, v, u8{0}, "get flowcontrol"); },
    .set_flowcontrol =
        [](dev_ephy_obj* o, u32) {
          // Unlike the other stubs, a null object fails here without an entry trace.
          return o ? answer_only<EPHY_NOT_SUPPORTED>(o, "set flowcontrol") : u32{EPHY_FAIL};
        },
    .get_link_status = get_link_status,
    .set_poe = set_poe,
    .get_poe_status = get_poe_status,
    .set_poe_status_drop_hysterisis =
        [](dev_ephy_obj* o, u32) {
          return answer_only<EPHY_NOT_SUPPORTED>(o, "set poe status drop hysterisis");
        },
    .get_eee_status = get_eee_status,
    .get_eee_counter = get_eee_counter,
    .get_eee_capability = get_eee_capability,
    .set_eee_settings = set_eee_settings,
    .get_dmi_capability =
        [](dev_ephy_obj* o, u8* v) {
          return answer_out<EPHY_NOT_SUPPORTED>(o, v, u8{0}, "get dmi capability");
        },
    .get_dmi_data = [](dev_ephy_obj* o, u16* v, u32,
                       u32) { return answer_out<EPHY_NOT_SUPPORTED>(o, v, u16{0}, "get dmi data"); },
    .get_pluggable_presence =
        [](dev_ephy_obj* o, u32* v) {
          return answer_out<EPHY_NOT_SUPPORTED>(o, v, u32{0}, "get pluggable presence");
        },
    .soft_reset = dev_ephy_soft_reset,
    .restart_autoneg = restart_autoneg,
    .i2c_read = [](dev_ephy_obj* o, u32, u32, u32,
                   u8* b) { return answer_out<EPHY_NOT_SUPPORTED>(o, b, u8{0}, "i2c read"); },
    .i2c_write = [](dev_ephy_obj* o, u32, u32, u32,
                    u8* b) { return answer_out<EPHY_NOT_SUPPORTED>(o, b, u8{0}, "i2c write"); },
    .set_led_mode = set_led_mode,
    .modify_led_settings = [](dev_ephy_obj* o, u32, u32,
                              u32) { return answer_only<EPHY_NOT_SUPPORTED>(o, "modify led settings"); },
    .set_led_polarity =
        [](dev_ephy_obj* o, u32 led, u32) {
          // Accepts only LEDs 0 and 1. The polarity argument is ignored and no register is
          // written.
          if (!o) return u32{EPHY_FAIL};
          entered(o, "set led polarity");
          return led < 2 ? u32{EPHY_OK} : u32{EPHY_FAIL};
        },
    .set_cutthrough = [](dev_ephy_obj* o, u32) { return answer_only<EPHY_OK>(o, "set cutthrough"); },
    .read_reg = dev_ephy_read_reg,
    .write_reg = dev_ephy_write_reg,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = [](dev_ephy_obj* o,
                               u32*) { return answer_only<EPHY_NOT_SUPPORTED>(o, "get phy power status"); },
    .set_downshift = set_downshift,
    .get_downshift_status = get_downshift_status,
    .reserved_47 = [](dev_ephy_obj* o, u32) { return answer_only<EPHY_NOT_SUPPORTED>(o, "reserved 47"); },
    .reserved_48 = [](dev_ephy_obj* o, u32, u32, u32, u32,
                      u32) { return answer_only<EPHY_NOT_SUPPORTED>(o, "reserved 48"); },
    .get_fec = [](dev_ephy_obj* o,
                  u32* v) { return answer_out<EPHY_NOT_SUPPORTED>(o, v, u32{0}, "get fec"); },
    .set_fec = [](dev_ephy_obj* o, u32) { return answer_only<EPHY_NOT_SUPPORTED>(o, "set fec"); },
    .warm_init = warm_init,
    .vexo_skip = [](dev_ephy_obj* o, u32,
                    u32* skip) { return answer_out<EPHY_OK>(o, skip, u32{1}, "get vexo skip"); },
};

// Refuses arguments without a port descriptor and port record. The lpn is cut to 16 bits. The new
// object is not yet in the per-port table, which only attach fills.
dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  if (!args || !args->port_desc || !args->port_desc->port_rec) return nullptr;
  dev_ephy_obj* obj = ephy::create(kLifecycle, args);
  if (!obj) return nullptr;
  const ephy_port_rec* rec = args->port_desc->port_rec;
  m88x3340_context* c = ctx(obj);
  c->lpn = static_cast<u16>(rec->lpn);
  c->intf_mode = rec->intf_mode;
  c->intf_kind = rec->intf_kind;
  c->last_speed = 0;
  return obj;
}

const char* dev_ephy_speed_to_str(s32 speed) { return ephy::speed_to_str(speed); }

}  // extern "C"

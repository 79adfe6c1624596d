// The 88X5113 driver frame: creation, attach and destroy, the register access
// used by everything else, the callbacks of the retimer API library, init,
// warm init, the driver and firmware start, and the callins of the frame.
#include <string.h>

#include "mrvl88x5113.h"
#include "sbus_master_0x101C_1064_0245_rom.h"
#include "serdes_0x1064_0245_rom.h"

// Each X entry pairs a message id with its format string; the ids are what note takes, and the
// arguments at each call site must match that format's conversions in order and type.
#define M88X5113_FRAME_MSGS(X)                                                                 \
  X(MSG_CREATE, "MRVL88X5113_MXD: %s: dev ephy create... Entry")                               \
  X(MSG_CONTEXT, "MRVL88X5113_MXD: %s %s:driver_context: %p")                                  \
  X(MSG_READ_ERROR, "MRVL88X5113_MXD: %s Hw Read Error D:%d R:0x%04x(%d)")                     \
  X(MSG_READ, "MRVL88X5113_MXD: %s %s:MDIO Read M:%d,D:%d,P:%d,R:0x%04x(%d),V:0x%04x(%d)")     \
  X(MSG_WRITE, "MRVL88X5113_MXD: %s %s:MDIO Write M:%d,D:%d,P:%d,R:0x%04x(%d),Val:0x%04x(%d)") \
  X(MSG_WRITE_ERROR, "MRVL88X5113_MXD: %s %s: Hw Write Error")                                 \
  X(MSG_MDIO_READ_FAILED, "MRVL88X5113_MXD: %s DOM: MDIO_READ %s FAILED")                      \
  X(MSG_MDIO_WRITE_FAILED, "MRVL88X5113_MXD: %s DOM: MDIO_WRITE %s FAILED")                    \
  X(MSG_INIT, "MRVL88X5113_MXD: %s Entered ephy init")                                         \
  X(MSG_INIT_NO_CONTEXT, "MRVL88X5113_MXD: %s %s: dev ephy init driver_context is null\n")     \
  X(MSG_INIT_GPIO_FAILED, "MRVL88X5113_MXD: %s %s: ephy init failed on phy gpio init")         \
  X(MSG_INIT_MODE_FAILED, "MRVL88X5113_MXD: %s %s: ephy init failed on mxd set mode")          \
  X(MSG_WARM_INIT, "MRVL88X5113_MXD: %s Entered ephy warm init")                               \
  X(MSG_WARM_FAILED, "MRVL88X5113_MXD: %s Warm driver initilization failed")                   \
  X(MSG_DWLD_NO_CONTEXT, "MRVL88X5113_MXD: %s %s set fru type driver_context is null\n")       \
  X(MSG_DWLD, "MRVL88X5113_MXD: %s Entered dwld uCode")                                        \
  X(MSG_DWLD_PORT, "MRVL88X5113_MXD: %s %s:Setting pDev MDIO port to 0x%x")                    \
  X(MSG_NO_HOST_IMAGE, "MRVL88X5113_MXD: %s %s: host image missing")                           \
  X(MSG_FW_MALLOC, "MRVL88X5113_MXD: %s %s fw Malloc failed")                                  \
  X(MSG_SERDES_MALLOC, "MRVL88X5113_MXD: %s %s serdes Malloc failed")                          \
  X(MSG_INIT_DRIVER, "MRVL88X5113_MXD: %s %s:mxdInitDriver() %x %x %x %x %x %x %x %x %x ")     \
  X(MSG_INIT_DRIVER_RC, "MRVL88X5113_MXD: %s %s:mxdInitDriver() returns 0x%x")                 \
  X(MSG_ENTERED, "MRVL88X5113_MXD: %s Entered %s")
VTLOG_MESSAGES(m88x5113_frame_msgs, M88X5113_FRAME_MSGS)

namespace m88x5113 {

namespace {

// Forwards to ephy::trace_xcvr with this file's message table, so a message id is only meaningful
// together with m88x5113_frame_msgs.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  ephy::trace_xcvr(m88x5113_frame_msgs, msg, level, args...);
}

// A read gets up to 12 attempts with a 100 us delay before each retry, so a read that fails every
// time waits 11 × 100 = 1100 us in total.
constexpr u32 kReadTries = 12;
constexpr u32 kRetryUs = 100;
// The value read_traced returns, without touching hardware, for the four lane status registers
// while warm(obj) holds.
constexpr u16 kWarmWord = 0x0090;
constexpr u16 kPresenceReg = 0xF439;  // polled often: its reads are not traced
// The mode recorded in traces for reads and writes from read, write, modify and the library
// callbacks; read_reg and write_reg trace the caller's mode instead.
constexpr u32 kClause45 = 1;

// The lane status words the API library reads after a start or a mode change.
bool warm_answered(u16 reg) { return reg == 0xF200 || reg == 0xF280 || reg == 0xF300 || reg == 0xF380; }

// The same descriptor goes to both ephy::create and ephy::attach, so creation and attach agree on
// the type code, the context size and the callin table.
const ephy::driver_lifecycle kLifecycle{
    kTypeCode, sizeof(m88x5113_context), &ephy_active_callins, true, m88x5113_attach,
    nullptr,   m88x5113_destroy};

// Mode and page only appear in the trace; the access itself uses the low 8 bits of mmd as the
// device address, so mmd 0x0103 reads device 0x03.
dev_ephy_status read_traced(dev_ephy_obj* obj, u32 mode, u16 mmd, u32 page, u16 reg, const char* label,
                            u16* value) {
  if (!obj || !value) return EPHY_FAIL;
  if (warm(obj) && warm_answered(reg)) {
    *value = kWarmWord;
    return EPHY_OK;
  }
  *value = 0;
  const u16 devad = static_cast<u16>(mmd & 0xFF);
  u32 rc = 1;
  // rc starts nonzero so the first attempt always runs, and the loop stops at the first attempt
  // that returns 0.
  for (u32 i = 0; i < kReadTries && rc != 0; ++i) {
    if (i > 0) dev_delay(kRetryUs);
    rc = ephy::hw_read(obj, devad, reg, value);
  }
  if (rc != 0) {
    note(MSG_READ_ERROR, kError, name(obj).text, devad, reg, reg);
    return EPHY_FAIL;
  }
  // The presence register is skipped here so frequent polling does not flood the debug trace; read
  // errors on it are still reported.
  if (reg != kPresenceReg) {
    note(MSG_READ, kRegDebug, name(obj).text, label, mode, devad, page, reg, reg, *value, *value);
  }
  return EPHY_OK;
}

// The write both the callins and the library's callback make: true when done
// (or skipped under suppression).
bool write_traced(dev_ephy_obj* obj, u32 mode, u16 mmd, u32 page, u16 reg, const char* label, u16 value) {
  if (!obj) return false;
  note(MSG_WRITE, kRegDebug, name(obj).text, label, mode, mmd, page, reg, reg, value, value);
  // warm_init sets this flag around mxdInitDriver, so the library's writes during a warm start
  // report success without reaching hardware.
  if (ctx(obj) && ctx(obj)->writes_suppressed) return true;
  if (ephy::hw_write(obj, static_cast<u16>(mmd & 0xFF), reg, value) == 0) return true;
  note(MSG_WRITE_ERROR, kError, name(obj).text, label);
  return false;
}

// A null device gives a null object, which read_traced and write_traced turn into a failure.
dev_ephy_obj* owner(MXD_DEV_PTR dev) { return dev ? static_cast<dev_ephy_obj*>(dev->host_context) : nullptr; }

void entered(dev_ephy_obj* obj, const char* what) { note(MSG_ENTERED, kDebug, name(obj).text, what); }

// An image's bytes as 16-bit words assembled little-endian from byte pairs.
void copy_words(u16* out, const u8* image, u32 words) {
  for (u32 i = 0; i < words; ++i) out[i] = static_cast<u16>(image[2 * i] | (image[2 * i + 1] << 8));
}

// A word of a buffer for the start trace; 0 past its end.
u32 word_at(const u16* words, u32 count, u32 i) { return i < count ? words[i] : 0; }

}  // namespace

// A null object yields an all-zero name, so trace calls can pass name(obj).text without checking
// obj first.
Name name(const dev_ephy_obj* obj) {
  Name n{};
  if (obj) memcpy(n.text, obj->base.name, sizeof(obj->base.name));
  return n;
}

dev_ephy_status read(dev_ephy_obj* obj, u16 mmd, u16 reg, const char* label, u16* value) {
  return read_traced(obj, kClause45, mmd, 0, reg, label, value);
}

dev_ephy_status write(dev_ephy_obj* obj, u16 mmd, u16 reg, const char* label, u16 value) {
  return write_traced(obj, kClause45, mmd, 0, reg, label, value) ? EPHY_OK : EPHY_FAIL;
}

// Only bits set in mask change: value 0x00F0, mask 0x000F, bits 0x0025 gives 0x00F5, because bits
// outside the mask are dropped. If the read fails, nothing is written.
dev_ephy_status modify(dev_ephy_obj* obj, u16 mmd, u16 reg, const char* label, u16 mask, u16 bits) {
  u16 value = 0;
  if (read(obj, mmd, reg, label, &value) != EPHY_OK) return EPHY_FAIL;
  return write(obj, mmd, reg, label, static_cast<u16>((value & ~mask) | (bits & mask)));
}

// Uses the built-in images unless host_images is set, converts each image into a temporary word
// buffer, and passes both buffers to mxdInitDriver. Both buffers are freed once it returns,
// whatever the result.
dev_ephy_status start_firmware(dev_ephy_obj* obj) {
  m88x5113_context* c = ctx(obj);
  if (!c) {
    note(MSG_DWLD_NO_CONTEXT, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  note(MSG_DWLD, kNotice, name(obj).text);
  const u8* bus_image = _binary_sbus_master_0x101C_1064_0245_rom_start;
  const u8* serdes_image = _binary_serdes_0x1064_0245_rom_start;
  u32 bus_words = sbus_master_0x101C_1064_0245_rom_len / 4;
  u32 serdes_words = serdes_0x1064_0245_rom_len / 4;
  if (c->host_images) {
    bus_image = c->host_bus_image;
    serdes_image = c->host_serdes_image;
    bus_words = c->host_bus_len / 4;
    serdes_words = c->host_serdes_len / 4;
    // Nothing to download: refused before the library sees empty images.
    if (!bus_image || !serdes_image || bus_words == 0 || serdes_words == 0) {
      note(MSG_NO_HOST_IMAGE, kError, name(obj).text, __func__);
      return EPHY_FAIL;
    }
  }
  note(MSG_DWLD_PORT, kDebug, name(obj).text, __func__, c->mdio_port);
  note(MSG_CONTEXT, kDebug, name(obj).text, __func__, static_cast<void*>(c));
  auto* bus = static_cast<u16*>(dev_malloc(bus_words * 2));
  if (!bus) {
    note(MSG_FW_MALLOC, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  copy_words(bus, bus_image, bus_words);
  // The serdes buffer gets one extra word, zeroed at index serdes_words; that word is not included
  // in the count handed to the library.
  auto* serdes = static_cast<u16*>(dev_malloc(serdes_words * 2 + 2));
  if (!serdes) {
    dev_free(bus);
    note(MSG_SERDES_MALLOC, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  copy_words(serdes, serdes_image, serdes_words);
  serdes[serdes_words] = 0;
  // The trace shows the first four converted bus words, the first four raw bytes of the built-in
  // bus image and the last converted bus word, so host and built-in images can be compared.
  const u8* builtin = _binary_sbus_master_0x101C_1064_0245_rom_start;
  note(MSG_INIT_DRIVER, kDebug, name(obj).text, __func__, word_at(bus, bus_words, 0),
       word_at(bus, bus_words, 1), word_at(bus, bus_words, 2), word_at(bus, bus_words, 3), builtin[0],
       builtin[1], builtin[2], builtin[3], bus[bus_words - 1]);
  const MXD_STATUS rc = mxdInitDriver(m88x5113_mdio_read, m88x5113_mdio_write, port(obj), nullptr, 0, bus,
                                      bus_words, serdes, serdes_words, obj, mxd(obj));
  dev_free(bus);
  dev_free(serdes);
  note(MSG_INIT_DRIVER_RC, kNotice, name(obj).text, __func__, rc);
  // Any library status other than MXD_OK becomes status 1.
  return dev_ephy_status{rc == MXD_OK ? 0u : 1u};
}

// Callins of the frame.

dev_ephy_status init(dev_ephy_obj* obj) {
  // A missing context is logged but still reported as success. A failed GPIO init is only logged,
  // so init goes on to the mode selection, and only a failure there returns EPHY_FAIL.
  note(MSG_INIT, kNotice, name(obj).text);
  m88x5113_context* c = ctx(obj);
  if (!c) {
    note(MSG_INIT_NO_CONTEXT, kError, name(obj).text, __func__);
    return EPHY_OK;
  }
  // Writes are re-enabled first, so the mode selection and the host side power change reach
  // hardware.
  c->writes_suppressed = 0;
  const ephy_access_ops* ops = obj->access_ops;
  // Without a GPIO op the result counts as a failure and is logged.
  const u32 gpio = ops && ops->ephy_hw_phy_gpio_init ? ops->ephy_hw_phy_gpio_init(obj) : 1;
  if (gpio != 0) note(MSG_INIT_GPIO_FAILED, kError, name(obj).text, __func__);
  u16 result = 0;
  if (mxdSetFixedModeSelection(mxd(obj), port(obj), 0, 48, 1, &result) != MXD_OK) {
    note(MSG_INIT_MODE_FAILED, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  c->host_mode = 0;
  host_side_power(obj, false);
  return EPHY_OK;
}

// Runs the library start with no images while writes are suppressed, and clears the flag again on
// both outcomes, so suppression never outlives this call.
dev_ephy_status warm_init(dev_ephy_obj* obj) {
  note(MSG_WARM_INIT, kNotice, name(obj).text);
  m88x5113_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  c->writes_suppressed = 1;
  const MXD_STATUS rc = mxdInitDriver(m88x5113_mdio_read, m88x5113_mdio_write, port(obj), nullptr, 0, nullptr,
                                      0, nullptr, 0, obj, mxd(obj));
  c->writes_suppressed = 0;
  if (rc != MXD_OK) {
    note(MSG_WARM_FAILED, kError, name(obj).text);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// devad and reg are cut to 16 bits here, and read_traced then uses only the low 8 bits of devad.
dev_ephy_status read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value) {
  return read_traced(obj, mode, static_cast<u16>(devad), page, static_cast<u16>(reg), "read_reg", value);
}

dev_ephy_status write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value) {
  return write_traced(obj, mode, static_cast<u16>(devad), page, static_cast<u16>(reg), "write_reg",
                      static_cast<u16>(value))
             ? EPHY_OK
             : EPHY_FAIL;
}

}  // namespace m88x5113

using namespace m88x5113;

extern "C" {

// The 17-byte label keeps a terminating zero after the 16 copied bytes. Creation is traced even
// when args is null; a null args or port_desc then yields null before anything is allocated.
dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args) {
  char label[17] = {};
  if (args && args->name) memcpy(label, args->name, 16);
  note(MSG_CREATE, kNotice, label);
  if (!args || !args->port_desc) return nullptr;
  dev_ephy_obj* obj = ephy::create(kLifecycle, args);
  if (!obj) return nullptr;
  m88x5113_context* c = ctx(obj);
  c->phy_num = args->phy_num;
  c->module_type = 0;
  c->autoneg = 1;
  c->fec = 3;
  c->mdio_port = args->port_desc->mdio_port;
  c->tarnel_fru = 0;
  c->yssen_fru = 0;
  c->port_flags = args->port_desc->port_flags;
  c->module_set_up = 0;
  note(MSG_CONTEXT, kDebug, name(obj).text, __func__, static_cast<void*>(c));
  return obj;
}

u32 m88x5113_attach(void* obj, u32 a1, u32 a2, u32 a3) { return ephy::attach(obj, a1, a2, a3, kLifecycle); }

// The caller's handle is cleared before anything is freed. The library driver is unloaded while
// its device inside the context still exists, and the context is freed before the object.
void m88x5113_destroy(void** handle) {
  if (!handle || !*handle) return;
  auto* obj = static_cast<dev_ephy_obj*>(*handle);
  dev_base_deinit(obj);
  *handle = nullptr;
  if (m88x5113_context* c = ctx(obj)) {
    mxdUnloadDriver(&c->mxd_dev);
    dev_free(c);
  }
  dev_free(obj);
}

// The port argument is ignored; the object comes from the device's host_context, and any read
// failure becomes MXD_FAIL after an error trace.
MXD_STATUS m88x5113_mdio_read(MXD_DEV_PTR dev, u16, u16 mmd, u16 reg, u16* value) {
  dev_ephy_obj* obj = owner(dev);
  if (read_traced(obj, kClause45, mmd, 0, reg, "m88x5113_mdio_read", value) == EPHY_OK) return MXD_OK;
  note(MSG_MDIO_READ_FAILED, kError, name(obj).text, "88x5113_MXD");
  return MXD_FAIL;
}

// A suppressed write counts as success here too, so the library cannot tell that it was dropped.
MXD_STATUS m88x5113_mdio_write(MXD_DEV_PTR dev, u16, u16 mmd, u16 reg, u16 value) {
  dev_ephy_obj* obj = owner(dev);
  if (write_traced(obj, kClause45, mmd, 0, reg, "m88x5113_mdio_write", value)) return MXD_OK;
  note(MSG_MDIO_WRITE_FAILED, kError, name(obj).text, "88x5113_MXD");
  return MXD_FAIL;
}

// Logs entry and reports success without any register access.
dev_ephy_status dev_ephy_set1GigOnlyMode(dev_ephy_obj* obj) {
  entered(obj, "set 1G only mode");
  return EPHY_OK;
}

dev_ephy_status dev_ephy_set1GigMode(dev_ephy_obj* obj) {
  entered(obj, "set 1G mode");
  return EPHY_OK;
}

dev_ephy_status dev_ephy_set_bcast_mode(dev_ephy_obj* obj) {
  entered(obj, "set bcast mode");
  return EPHY_OK;
}

// Reports success with no trace and no register access.
dev_ephy_status dev_ephy_set_40g_mode(dev_ephy_obj*) { return EPHY_OK; }

// Logs entry and reports the request as not supported without touching the bus.
dev_ephy_status dev_ephy_i2c_config(dev_ephy_obj* obj, u32, u32, u32, u8*) {
  entered(obj, "i2c config");
  return EPHY_NOT_SUPPORTED;
}

// Both SFP status queries always answer 0, whatever the hardware state.
u32 dev_ephy_isSfpTxFault(void) { return 0; }
u32 dev_ephy_isSfpRxLos(void) { return 0; }

}  // extern "C"

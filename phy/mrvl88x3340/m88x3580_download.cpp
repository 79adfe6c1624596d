// What the 88X3580 library does differently from the 88X3340 one: firmware
// download into its two quads at fixed lpns (each reset first, the upper
// quad's transmitters held off while the lower one loads), initialisation
// and the host-side port set-up.
#include "mrvl88x3340.h"
#include "mrvl88x3580_ucode_v0A0E0300.h"

#define M88X3580_DOWNLOAD_MSGS(X)                                                                       \
  X(MSG_NOT_ENABLED, "MRVL88X3340: %s Device is not enabled")                                           \
  X(MSG_NOT_ENABLED_PORT, "MRVL88X3340: %s Device is not enabled port %d")                              \
  X(MSG_DOWNLOAD_FAILED, "MRVL88X3340: %s %s:Firmware download failed")                                 \
  X(MSG_RESET_UPPER, "MRVL88X3340: %s %s:Firmware download, reset upper quad")                          \
  X(MSG_RESET_UPPER_FAILED, "MRVL88X3340: %s Phy reset on upper ports failed")                          \
  X(MSG_DOWNLOAD_UPPER, "MRVL88X3340: %s %s:Firmware download upper ports")                             \
  X(MSG_DOWNLOAD_UPPER_FAILED, "MRVL88X3340: %s %s:Firmware download failed on upper quad")             \
  X(MSG_TX_DISABLE_FAILED, "MRVL88X3340: %s TX disable failed on upper quad ports")                     \
  X(MSG_RESET_LOWER, "MRVL88X3340: %s %s:Firmware download, reset lower quad")                          \
  X(MSG_RESET_LOWER_FAILED, "MRVL88X3340: %s Phy reset on lower ports failed")                          \
  X(MSG_DOWNLOAD_LOWER, "MRVL88X3340: %s %s:Firmware download lower quad")                              \
  X(MSG_DOWNLOAD_LOWER_FAILED, "MRVL88X3340: %s %s:Firmware download failed on lower quad")             \
  X(MSG_DOWNLOAD_SUCCESS, "MRVL88X3340: %s %s:Firmware download success")                               \
  X(MSG_IN_RESET, "MRVL88X3340: %s chip in reset more time\n")                                          \
  X(MSG_READY_TO_RESET, "MRVL88X3340: %s Phy is ready to reset")                                        \
  X(MSG_MALLOC_FAILED, "MRVL88X3340: %s uCode download: Malloc failed")                                 \
  X(MSG_UPDATE_FAILED, "MRVL88X3340: %s LPN %d: uCode Update returned fail, ErrorCode %x")              \
  X(MSG_UPDATE_OK, "MRVL88X3340: %s %s:Successfull code for lpn  %d")                                   \
  X(MSG_QXGMII_FAILED, "MRVL88X3340: %s QXGMII set failed: port %d")                                    \
  X(MSG_CLEAR_SPEEDS_FAILED, "MRVL88X3340: %s Failed to clear all speed advt for port %d in ephy_init") \
  X(MSG_ENABLE_SPEEDS_FAILED, "MRVL88X3340: %s Failed to enable speed advt for port %d in ephy_init")   \
  X(MSG_READ_SPEEDS_FAILED, "MRVL88X3340: %s Failed to read speed advt for port %d in ephy_init")       \
  X(MSG_ENABLED_SPEED, "MRVL88X3340: %s port %d: enabled speed 0x%x")                                   \
  X(MSG_RESET_FAILED, "MRVL88X3340: %s Port %d soft reset failed")
VTLOG_MESSAGES(m88x3580_download_msgs, M88X3580_DOWNLOAD_MSGS)

extern "C" {
// Declared ahead so the lambdas in kSteps can call them before their definitions.
dev_ephy_status dev_ephy_set_port_sgmii(u32 lpn);
dev_ephy_status m88x3580_quad_reset(u32 lpn);
dev_ephy_status m88x3580_quad_download(dev_ephy_obj* obj, u32 quad, u8* lpns_out);
}

namespace m88x3340 {

namespace {

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(m88x3580_download_msgs, msg, level, args...);
}

constexpr u32 kQuadPorts = 4;
constexpr u32 kUpperQuad = 2;
constexpr u32 kLowerQuad = 1;
// Download order of each quad and the lpn its reset goes through.
constexpr u32 kUpperLpns[kQuadPorts] = {6, 5, 8, 7};
constexpr u32 kLowerLpns[kQuadPorts] = {2, 1, 4, 3};
constexpr u32 kUpperResetLpn = 7;
constexpr u32 kLowerResetLpn = 3;
// With 1 ms between reads, a reset has about 10 ms to clear.
constexpr u32 kResetPolls = 10;
constexpr u16 kInReset = 0x4000;  // 31.0xF001 bit 14

namespace r {
constexpr Reg kPortControl{31, 0xF001, "MRVL88X3340_CUNIT_PORT_CTRL_REG"};
constexpr Reg kTx10gDisable{1, 0x0009, "MRVL88X3340_10G_PMA_TX_DIS_REG"};
constexpr Reg kTx1gDisable{3, 0x8109, "MRVL88X3340_1G_PMA_TX_DIS_REG"};
constexpr Reg kAutoneg{7, 0x800F, "MRVL88X3340_DEVICE_TUNIT_AUTONEG"};
constexpr Reg kPma{1, 0x0000, "MRVL88X3340_DEVICE_TUNIT_PMA"};
constexpr Reg kAdvPcs{3, 0x0000, "MRVL88X3340_DEVICE_TUNIT_ADV_PCS"};
constexpr Reg kEeeAdvert{7, 0x0020, "MRVL88X3340_EEE_ADVT_DEV_ID"};
}  // namespace r

// Up to ten reads of the port control register, 1 ms apart, until bit 14 is
// clear; 0 with the value read, or 4 (a failed read, or still set).
dev_ephy_status await_out_of_reset(dev_ephy_obj* obj, u16* value) {
  // On failure, *value holds the last value read, still with bit 14 set.
  for (u32 i = 0; i < kResetPolls; ++i) {
    if (read(obj, r::kPortControl, value) != EPHY_OK) return EPHY_FAIL;
    if (!(*value & kInReset)) return EPHY_OK;
    wait_ms(1);
  }
  t(MSG_IN_RESET, kError, name(obj).text);
  return EPHY_FAIL;
}

// The upper quad's 10G and 1G transmitters off.
dev_ephy_status hold_upper_transmitters() {
  for (u32 lpn : kUpperLpns) {
    dev_ephy_obj* port = object_at(lpn);
    if (!port) {
      t(MSG_NOT_ENABLED, kError, "");
      return EPHY_FAIL;
    }
    if (write(port, r::kTx10gDisable, 1) != EPHY_OK || write(port, r::kTx1gDisable, 1) != EPHY_OK) {
      t(MSG_TX_DISABLE_FAILED, kError, name(port).text);
      return EPHY_FAIL;
    }
  }
  return EPHY_OK;
}

// The download's steps in order: the trace before, the step, the trace of its failure.
struct Step {
  unsigned before;
  dev_ephy_status (*run)(dev_ephy_obj* obj);
  unsigned failed;
  bool failed_names_caller;  // the failure trace carries the function name
};
// Order matters. The upper quad is reset and loaded first and its transmitters are turned off;
// only then is the lower quad reset and loaded. The lpns filled by the upper download are dropped
// when its lambda returns.
constexpr Step kSteps[] = {
    {MSG_RESET_UPPER, [](dev_ephy_obj*) { return m88x3580_quad_reset(kUpperResetLpn); },
     MSG_RESET_UPPER_FAILED, false},
    {MSG_DOWNLOAD_UPPER,
     [](dev_ephy_obj* o) {
       u8 lpns[kQuadPorts] = {};
       return m88x3580_quad_download(o, kUpperQuad, lpns);
     },
     MSG_DOWNLOAD_UPPER_FAILED, true},
    {0, [](dev_ephy_obj*) { return hold_upper_transmitters(); }, 0, false},
    {MSG_RESET_LOWER, [](dev_ephy_obj*) { return m88x3580_quad_reset(kLowerResetLpn); },
     MSG_RESET_LOWER_FAILED, false},
    {MSG_DOWNLOAD_LOWER, [](dev_ephy_obj* o) { return m88x3580_quad_download(o, kLowerQuad, nullptr); },
     MSG_DOWNLOAD_LOWER_FAILED, true},
};

}  // namespace

}  // namespace m88x3340

using namespace m88x3340;

extern "C" {

// Waits for bit 14 to clear, then sets it while keeping the other bits (0x0044 becomes 0x4044).
// After 1 ms it waits for the bit to clear again and lets the quad settle for 10 ms. The one lpn
// given must be in the per-port table.
dev_ephy_status m88x3580_quad_reset(u32 lpn) {
  dev_ephy_obj* obj = object_at(lpn);
  if (!obj) {
    t(MSG_NOT_ENABLED, kError, "");
    return EPHY_FAIL;
  }
  u16 v = 0;
  if (await_out_of_reset(obj, &v) != EPHY_OK) return EPHY_FAIL;
  t(MSG_READY_TO_RESET, kDebug, name(obj).text);
  if (write(obj, r::kPortControl, static_cast<u16>(v | kInReset)) != EPHY_OK) return EPHY_FAIL;
  wait_ms(1);
  if (await_out_of_reset(obj, &v) != EPHY_OK) return EPHY_FAIL;
  t(MSG_READY_TO_RESET, kDebug, name(obj).text);
  wait_ms(10);
  return EPHY_OK;
}

// The image comes from copy_image, so a host ucode patch selected on obj's context replaces the
// built-in image for the whole quad. The quad's four lpns are taken from their contexts in
// download order and passed to one parallel download. The upper quad also reports them through
// lpns_out as bytes.
dev_ephy_status m88x3580_quad_download(dev_ephy_obj* obj, u32 quad, u8* lpns_out) {
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  ImageBuffer image;
  switch (
      copy_image(obj, _binary_mrvl88x3580_ucode_v0A0E0300_start, mrvl88x3580_ucode_v0A0E0300_len, &image)) {
    case image_copy::ok:
      break;
    case image_copy::no_memory:
      t(MSG_MALLOC_FAILED, kError, name(obj).text);
      return EPHY_FAIL;
    case image_copy::empty_host_image:
      return EPHY_FAIL;
  }
  // Any quad other than kUpperQuad takes the lower list.
  const u32(&list)[kQuadPorts] = quad == kUpperQuad ? kUpperLpns : kLowerLpns;
  u16 lpns[kQuadPorts] = {};
  for (u32 i = 0; i < kQuadPorts; ++i) {
    dev_ephy_obj* port = object_at(list[i]);
    if (!port) {
      // The trace carries the port's position in the list, not its lpn.
      t(MSG_NOT_ENABLED_PORT, kError, name(obj).text, i);
      return EPHY_FAIL;
    }
    lpns[i] = ctx(port)->lpn;
    if (quad == kUpperQuad && lpns_out) lpns_out[i] = static_cast<u8>(lpns[i]);
  }
  // Room for the library's per-port error output.
  u16 port_errors[32] = {};
  u16 error = 0;
  if (mtdParallelMdioRamDownload(&c->mtd, image.data, image.length, lpns, kQuadPorts, port_errors, &error) !=
      MTD_OK) {
    t(MSG_UPDATE_FAILED, kError, name(obj).text, c->lpn, error);
    return EPHY_FAIL;
  }
  t(MSG_UPDATE_OK, kDebug, name(obj).text, __func__, c->lpn);
  return EPHY_OK;
}

// Loads the library for obj when needed, then runs kSteps in order. The first failing step stops
// the run with its own trace and a general failure trace. After all steps it waits 100 ms before
// reporting success.
dev_ephy_status dev_ephy_dwld_uCode(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  if (!c || (!loaded(c) && mtd_init_drv(obj) != EPHY_OK)) {
    t(MSG_NOT_ENABLED, kError, name(obj).text);
    t(MSG_DOWNLOAD_FAILED, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  for (const Step& step : kSteps) {
    if (step.before) t(step.before, kDebug, name(obj).text, __func__);
    if (step.run(obj) == EPHY_OK) continue;
    // The two failure forms match their formats: download failures take the function name as a
    // second %s, while reset failures take only the port name.
    if (step.failed && step.failed_names_caller) t(step.failed, kError, name(obj).text, __func__);
    if (step.failed && !step.failed_names_caller) t(step.failed, kError, name(obj).text);
    t(MSG_DOWNLOAD_FAILED, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  wait_ms(100);
  t(MSG_DOWNLOAD_SUCCESS, kDebug, name(obj).text, __func__);
  return EPHY_OK;
}

// Works on the port found by lpn, not on a passed object. Three writes go out 50 ms apart. Then
// bit 14 of the advanced PCS register is set and, 50 ms later, written back cleared from the value
// first read, so it ends cleared even if it started set.
dev_ephy_status dev_ephy_set_port_sgmii(u32 lpn) {
  dev_ephy_obj* obj = object_at(lpn);
  if (!obj) {
    t(MSG_NOT_ENABLED, kError, "");
    return EPHY_FAIL;
  }
  m88x3340_context* c = ctx(obj);
  struct Write {
    const Reg* reg;
    u16 value;
  };
  for (const Write& w :
       {Write{&r::kPortControl, 0x8044}, Write{&r::kAutoneg, 0x4003}, Write{&r::kPma, 0x8040}}) {
    if (write(obj, *w.reg, w.value) != EPHY_OK) return EPHY_FAIL;
    wait_ms(50);
  }
  u16 v = 0;
  if (read(obj, r::kAdvPcs, &v) != EPHY_OK ||
      write(obj, r::kAdvPcs, static_cast<u16>(v | 0x4000)) != EPHY_OK) {
    return EPHY_FAIL;
  }
  wait_ms(50);
  if (write(obj, r::kAdvPcs, static_cast<u16>(v & ~0x4000)) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, regs::kC027, 0x0101, 0) != EPHY_OK) return EPHY_FAIL;
  if (modify(obj, r::kEeeAdvert, 0x0060, 0) != EPHY_OK) return EPHY_FAIL;
  // Only interface kind 7 also clears all speed advertisements, enables 0x3F and traces the speeds
  // the library reads back.
  if (c->intf_kind == 7) {
    if (mtdEnableSpeeds(&c->mtd, c->lpn, 0, 1) != MTD_OK) {
      t(MSG_CLEAR_SPEEDS_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    if (mtdEnableSpeeds(&c->mtd, c->lpn, 0x3F, 1) != MTD_OK) {
      t(MSG_ENABLE_SPEEDS_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    u16 speeds = 0;
    if (mtdGetSpeedsEnabled(&c->mtd, c->lpn, &speeds) != MTD_OK) {
      t(MSG_READ_SPEEDS_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    t(MSG_ENABLED_SPEED, kDebug, name(obj).text, c->lpn, speeds);
  }
  // Ends with a full soft reset of the port after 100 ms; that reset repeats the kC027 step.
  wait_ms(100);
  if (dev_ephy_soft_reset(obj) != EPHY_OK) {
    t(MSG_RESET_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// The library must be loaded before the ID read and the low-power removal, which use c->mtd. PMA
// ID 2 is kept in the context. Interface mode 2 then runs dev_ephy_set_port_sgmii on this port's
// lpn, which fails for a port not yet in the per-port table.
dev_ephy_status dev_ephy_init(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  if (load_for(obj) != EPHY_OK) return EPHY_FAIL;
  u16 id = 0;
  if (read(obj, regs::kPmaId2, &id) != EPHY_OK) return EPHY_FAIL;
  c->pma_id2 = id;
  remove_low_power(obj);
  if (c->intf_mode == 2 && dev_ephy_set_port_sgmii(c->lpn) != EPHY_OK) {
    t(MSG_QXGMII_FAILED, kError, name(obj).text, c->lpn);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

}  // extern "C"

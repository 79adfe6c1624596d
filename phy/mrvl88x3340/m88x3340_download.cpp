// 88X3340 / 88X3540 firmware download into the ports of one MDIO-bus group
// through the library's parallel download, and port initialisation.
#include "mrvl88x3340.h"
#include "mrvl88x3340_ucode_v0310.h"
#include "mrvl88x3540_ucode_v0A0D0000.h"

// Each X entry pairs a message id, used as the first argument of t(), with its printf-style
// format. The arguments of every call must match that format in order and type.
#define M88X3340_DOWNLOAD_MSGS(X)                                                                     \
  X(MSG_MALLOC_FAILED, "MRVL88X3340: %s Malloc failed")                                               \
  X(MSG_GROUP_PORT, "MRVL88X3340: %s Port %d of group %d: uCode to Update ")                          \
  X(MSG_PORT_COUNT, "MRVL88X3340: %s num_of_ports %d: uCode Update ")                                 \
  X(MSG_UPDATE_FAILED, "MRVL88X3340: %s LPN %d: uCode Update returned fail, ErrorCode %x")            \
  X(MSG_UPDATE_OK, "MRVL88X3340: %s LPN %d: uCode Update returned Ok, ErrorCode %x")                  \
  X(MSG_CHECK_VERSION, "MRVL88X3340: %s lpn %d:Check f/w version")                                    \
  X(MSG_VERSION, "MRVL88X3340: %s Firmware version: %d.%d.%d.%d\n")                                   \
  X(MSG_APP_STARTED, "MRVL88X3340: %s lpn %d: App code started ? %d")                                 \
  X(MSG_READY, "MRVL88X3340: %s lpn %d: Phy Ready ? %d ")                                             \
  X(MSG_LOADED, "MRVL88X3340: %s lpn %d: uCode loaded successful \n")                                 \
  X(MSG_DOWNLOAD_FAILED, "MRVL88X3340: %s lpn %d: uCode download failed")                             \
  X(MSG_SUCCESS, "MRVL88X3340: %s %s:Successfull code for lpn  %d")                                   \
  X(MSG_3540_SERDES, "MRVL88X3340: %s Mrvl3540: Updating serdes values for lpn %d, pd_serdes_idx %d") \
  X(MSG_COPPER_MODE, "MRVL88X3340: %s Port %d Configuring in Copper mode")                            \
  X(MSG_COPPER_MODE_FAILED, "MRVL88X3340: %s Port %d Configuring in Copper mode Failed")              \
  X(MSG_INIT_DONE, "MRVL88X3340: %s Port %d init done successfully")
VTLOG_MESSAGES(m88x3340_download_msgs, M88X3340_DOWNLOAD_MSGS)

namespace m88x3340 {

namespace {

// Routes a trace through this file's message table, so the same id names a different message in
// each file.
template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(m88x3340_download_msgs, msg, level, args...);
}

// Sets the size of the lpn array handed to the parallel download. The group scan stops adding
// ports once it holds this many.
constexpr u32 kGroupMax = 4;
constexpr u32 kAppStartPolls = 10;
constexpr u32 kPortErrorWords = 32;  // the library's 64-byte per-port answer

// Up to four entered ports of the caller's group in lpn order, each put into
// MDIO download mode (through the caller's record).
u32 build_group(dev_ephy_obj* caller, u16 (&lpns)[kGroupMax]) {
  // The scan goes up lpn by lpn from 0, so the array comes out in ascending order. Ports with no
  // object, no port descriptor or another group are skipped. If nothing matches, the count is 0.
  m88x3340_context* c = ctx(caller);
  const u8 group = group_of(caller);
  u32 count = 0;
  for (u32 lpn = 0; lpn < MRVL3340_PORTS && count < kGroupMax; ++lpn) {
    dev_ephy_obj* member = mrvl3340_ephy[lpn];
    if (!member || !ephy::port_desc(member) || group_of(member) != group) continue;
    // The port is switched to download mode before it is recorded. This uses the caller's library
    // context, not the member's own.
    mtdPutPhyInMdioDownloadMode(&c->mtd, static_cast<u16>(lpn));
    lpns[count++] = static_cast<u16>(lpn);
    t(MSG_GROUP_PORT, kDebug, name(caller).text, lpn, group);
  }
  t(MSG_PORT_COUNT, kDebug, name(caller).text, count);
  return count;
}

// Up to ten polls, 1 ms apart, for the application code of one port. The
// version is read with the port's own record (traced only); the start and
// readiness questions go through the caller's loaded record.
bool app_started(dev_ephy_obj* caller, dev_ephy_obj* member, u16 lpn) {
  // All ten polls failing costs at least 10 ms of delays before the port counts as not started.
  m88x3340_context* c = ctx(caller);
  m88x3340_context* m = ctx(member);
  for (u32 poll = 0; poll < kAppStartPolls; ++poll) {
    dev_delay(1000);
    t(MSG_CHECK_VERSION, kDebug, name(caller).text, lpn);
    u8 major = 0, minor = 0, inc = 0, test = 0;
    mtdGetFirmwareVersion(&m->mtd, lpn, &major, &minor, &inc, &test);
    t(MSG_VERSION, kDebug, name(caller).text, major, minor, inc, test);
    u16 started = 0, ready = 0;
    // A failed start query counts as "not started", so it uses up a poll instead of ending the
    // wait. The readiness value below is only traced and never decides the result.
    if (mtdDidPhyAppCodeStart(&c->mtd, lpn, &started) != MTD_OK) started = 0;
    t(MSG_APP_STARTED, kDebug, name(caller).text, lpn, started);
    mtdIsPhyReadyAfterReset(&c->mtd, lpn, &ready);
    t(MSG_READY, kDebug, name(caller).text, lpn, ready);
    if (started) return true;
  }
  return false;
}

// The 88X3540 path of init: low power off and the equaliser of both lanes
// when the port has a SerDes key and is the first port of its pair.
dev_ephy_status init_3540(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  const ephy_port_desc* desc = ephy::port_desc(obj);
  wait_ms(1);
  remove_low_power(obj);
  // A pd_serdes_idx of 0 means the port has no SerDes entry. Such a port stops here with low power
  // already removed.
  if (desc->pd_serdes_idx == 0) return EPHY_OK;
  t(MSG_3540_SERDES, kDebug, name(obj).text, c->lpn, desc->pd_serdes_idx);
  // Only even port_index values (the first of a pair) update the equaliser, once for each of lanes
  // 0 and 1. For example, port_index 2 updates both lanes and port_index 3 returns at once.
  if (desc->port_index & 1) return EPHY_OK;
  dev_ephy_mrvl88x3540_pd_serdes_update(obj, 0);
  dev_ephy_mrvl88x3540_pd_serdes_update(obj, 1);
  return EPHY_OK;
}

// The 88X3340 revision C fix-ups: (register, bits cleared, bits set).
struct FixUp {
  const Reg* reg;
  u16 clear;
  u16 set;
};
// Each entry is applied with clear|set as the mask and set as the value. For kXgExtControl, the
// bits 0x0034 are touched and 0x0024 end up set, which clears 0x0010.
constexpr FixUp kRevCFixUps[] = {
    {&regs::kPchConfig, 0, 0x0001},
    {&regs::kXgExtControl, 0x0010, 0x0024},
    {&regs::kEmiWorkaround, 0, 0x0006},
};

dev_ephy_status init_3340(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  // pma_id2 must already hold the chip's ID, stored by dev_ephy_init just before this call.
  // Without it the revision C fix-ups would be skipped.
  if (c->pma_id2 == kId88x3340RevC) {
    for (const FixUp& f : kRevCFixUps) {
      if (modify(obj, *f.reg, static_cast<u16>(f.clear | f.set), f.set) != EPHY_OK) return EPHY_FAIL;
    }
  }
  if (write(obj, regs::kCuIntrEnable, 0xFFFF) != EPHY_OK) return EPHY_FAIL;
  u16 top[7] = {};
  mtdGetCunitTopConfig(&c->mtd, c->lpn, &top[0], &top[1], &top[2], &top[3], &top[4], &top[5], &top[6]);
  t(MSG_COPPER_MODE, kDebug, name(obj).text, c->lpn);
  // A failure to set copper mode is only traced. Initialisation goes on with low power removal and
  // DTE setup regardless.
  if (mtdSetCunitTopConfig(&c->mtd, c->lpn, 0, 0, 3, 0, 0, 1, 0) != MTD_OK) {
    t(MSG_COPPER_MODE_FAILED, kError, name(obj).text, c->lpn);
  }
  remove_low_power(obj);
  u16 dte = 0;
  if (read(obj, regs::kDteDetection, &dte) != EPHY_OK) return EPHY_FAIL;
  // Clears bit 4 and sets bit 7 (the DTE detect bit that the cable test saves and restores). The
  // value is read from the detection register and written to the enable register.
  dte = static_cast<u16>((dte & ~0x0010) | 0x0080);
  if (write(obj, regs::kDteDetectionEnable, dte) != EPHY_OK) return EPHY_FAIL;
  // A failed soft reset only drops the "init done" trace and does not fail init.
  if (dev_ephy_soft_reset(obj) == EPHY_OK) t(MSG_INIT_DONE, kDebug, name(obj).text, c->lpn);
  c->dte_off = 0;
  dev_ephy_mrvl88x3340_pd_serdes_update(obj, 0, mrvl88x3340_serdes, ephy_mrvl88x3340_tbl_sz,
                                        ephy::port_desc(obj)->pd_serdes_idx);
  return EPHY_OK;
}

}  // namespace

}  // namespace m88x3340

using namespace m88x3340;

extern "C" {

dev_ephy_status dev_ephy_dwld_uCode(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  if (!c || !ephy::port_desc(obj)) return EPHY_FAIL;
  if (load_for(obj) != EPHY_OK) return EPHY_FAIL;
  // The chip type picks both the image start and its length, so the two always come from the same
  // image.
  const bool is_3540 = c->phy_type == MRVL_PHY_88x3540;
  ImageBuffer image;
  switch (copy_image(
      obj, is_3540 ? _binary_mrvl88x3540_ucode_v0A0D0000_start : _binary_mrvl88x3340_ucode_v0310_start,
      is_3540 ? mrvl88x3540_ucode_v0A0D0000_len : mrvl88x3340_ucode_v0310_len, &image)) {
    case image_copy::ok:
      break;
    case image_copy::no_memory:
      t(MSG_MALLOC_FAILED, kError, name(obj).text);
      return EPHY_FAIL;
    case image_copy::empty_host_image:
      return EPHY_FAIL;
  }
  u16 lpns[kGroupMax] = {};
  // The download goes to every port of the caller's group at once, with the caller's library
  // context driving it. The caller itself is included only if it passes the same checks as the
  // other members.
  const u32 count = build_group(obj, lpns);
  u16 port_errors[kPortErrorWords] = {};
  u16 error = 0;
  if (mtdParallelMdioRamDownload(&c->mtd, image.data, image.length, lpns, count, port_errors, &error) !=
      MTD_OK) {
    // The library's error word is traced alongside the caller's lpn. The per-port answers in
    // port_errors are not examined.
    t(MSG_UPDATE_FAILED, kError, name(obj).text, c->lpn, error);
    return EPHY_FAIL;
  }
  const u8 group = group_of(obj);
  for (u32 i = 0; i < count; ++i) {
    dev_ephy_obj* member = object_at(lpns[i]);
    // Lpns whose object no longer resolves, lacks a descriptor or has left the group are skipped
    // and not checked.
    if (!member || !ephy::port_desc(member) || group_of(member) != group) continue;
    t(MSG_UPDATE_OK, kDebug, name(obj).text, lpns[i], error);
    // The first port whose application code does not start ends the whole download with EPHY_FAIL.
    // Ports after it in the array are not polled.
    if (!app_started(obj, member, lpns[i])) {
      t(MSG_DOWNLOAD_FAILED, kError, name(obj).text, c->lpn);
      return EPHY_FAIL;
    }
    t(MSG_LOADED, kDebug, name(obj).text, c->lpn);
  }
  t(MSG_SUCCESS, kDebug, name(obj).text, __func__, c->lpn);
  return EPHY_OK;
}

dev_ephy_status dev_ephy_init(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  if (!c || !ephy::port_desc(obj)) return EPHY_FAIL;
  if (load_for(obj) != EPHY_OK) return EPHY_FAIL;
  u16 id = 0;
  if (read(obj, regs::kPmaId2, &id) != EPHY_OK) return EPHY_FAIL;
  // The ID is stored before the chip-specific path runs, because init_3340's revision check reads
  // it from the context. The other feature handlers that compare pma_id2 read it there as well.
  c->pma_id2 = id;
  return c->phy_type == MRVL_PHY_88x3540 ? init_3540(obj) : init_3340(obj);
}

}  // extern "C"

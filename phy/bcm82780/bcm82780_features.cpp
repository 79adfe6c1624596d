// The two feature callins and what the host reaches through them: module
// update, loopback, polarity, 10G and 40G mode, and the microcode download
// (preparation in broadcast mode, image stream, start and the checks over the
// PHY addresses of the bus).
#include "bcm82780.h"
#include "bcm82780_ucode_d028.h"

// Each X row pairs a MSG_ id with its format string, and VTLOG_MESSAGES below expands the list
// into bcm82780_feature_msgs, the table that note() hands to trace.
#define BCM82780_FEATURE_MSGS(X)                                                    \
  X(MSG_ENTERED, "%s:Entered")                                                      \
  X(MSG_ENTERED_FEATURE, "%s:Entered Feature:%d")                                   \
  X(MSG_UPDATE, "%s:Entered, module_type = %d, dev_ephy is 0x%p")                   \
  X(MSG_UPDATE_IDX, "%s pd_serdes_idx %d")                                          \
  X(MSG_UPDATE_NULL, "%s: null context")                                            \
  X(MSG_UPDATE_EXITED, "%s:Exited, module_type = %d, dev_ephy is 0x%p")             \
  X(MSG_BROADCAST, "82780 broadcast enable/disable")                                \
  X(MSG_WRITE_OP_ERROR, "%s: Write Op Error")                                       \
  X(MSG_DOWNLOADED, "%s:Microcode download :%d")                                    \
  X(MSG_VERIFY_ERROR, "%s:uCode download verification error")                       \
  X(MSG_VERIFY_PORT, "%s:uCode verify on port :0x%4x")                              \
  X(MSG_CHECK_PORT, "%s:uCode  exp:0x4321 phy_addr :0x%4x")                         \
  X(MSG_MGT_FAILED, "%s:uCode load failed MGT micro exp:0x4321 read:0x%4x")         \
  X(MSG_MGT_PASSED, "%s:Success:uCode load passed MGT micro exp:0x4321 read:0x%4x") \
  X(MSG_CHECKSUM, "%s:checksum for MGT micro should be 0x0300 read:0x%4x")          \
  X(MSG_SIGNATURE_FAILED, "%s:uCode load failed exp:0x600D read:0x%4x")
VTLOG_MESSAGES(bcm82780_feature_msgs, BCM82780_FEATURE_MSGS)

namespace bcm82780 {

namespace {

// Each file keeps its own note, so the MSG_ ids resolve against this file's table. The arguments
// fill the format's % fields in order; for example, MSG_UPDATE takes the chip name, the module
// type and the object pointer.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82780_feature_msgs, msg, level, args...);
}

// The Reg values go through read, write and modify. kMsgOut, kSignature and kUcodeVerify stay bare
// register numbers because only ephy::bus_read, which takes an explicit PHY address, uses them.
constexpr Reg kLoopback{1, 0x0000, "PMA_CONTROL_REG"};
constexpr Reg kSpiPortControl{1, 0xC848, "SPI_PORT_CNTL_REG"};
constexpr Reg kGenControl{1, 0xCA10, "BCM82780_GEN_CNTL_STATUS_REG"};
constexpr Reg kMsgIn{1, 0xCA12, "MSG_IN_REG"};
constexpr Reg kDownload{1, 0xFFD0, "BCM82780_DWLD_REG"};
constexpr Reg kMgtMsg{1, 0xFFD1, "BCM82780_MGT_MSG_REG"};
constexpr u16 kMsgOut = 0xCA13;
constexpr u16 kSignature = 0xCA1C;
constexpr u16 kUcodeVerify = 0xFFF3;
// This is the bit ucode_start clears in the management message register once the image has been
// streamed.
constexpr u16 kMgtHold = 0x1000;
// PHY addresses 0 to 7. set_broadcast writes all of them and ucode_verify checks all of them,
// while ucode_check takes only 0, 2, 4 and 6.
constexpr u32 kBusPhys = 8;
constexpr u32 kSettleUs = 900;

// Brought up whenever reported.
constexpr u32 kPlainTypes[] = {251, 253, 255, 256, 271, 272, 273, 274, 275, 280, 281, 282,
                               284, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 329};
// Brought up only when the host's records are there.
constexpr u32 kRecordTypes[] = {kOptical40G, 276, 277, kQsfp28};

// This is a linear scan, so the order of entries does not matter. A type found in both lists would
// take the plain path, because module_update checks kPlainTypes first.
template <size_t N>
bool listed(const u32 (&types)[N], u32 type) {
  for (u32 t : types) {
    if (t == type) return true;
  }
  return false;
}

// data points to a u32 module type. The type is stored in the context, truncated to u16, before
// any list is checked, so unlisted types such as 100 are recorded too and return EPHY_OK with no
// bus access. A record type whose host records are absent returns EPHY_BAD_ARG with module_type
// already overwritten.
dev_ephy_status module_update(dev_ephy_obj* obj, const void* data) {
  bcm82780_context* c = ctx(obj);
  if (!c || !data) return EPHY_BAD_ARG;
  const u32 type = *static_cast<const u32*>(data);
  note(MSG_UPDATE, VTLOG_DEBUG, kChip, type, static_cast<void*>(obj));
  // The descriptor may be null; only the trace depends on it.
  const ephy_port_desc* desc = ephy::port_desc(obj);
  if (desc) note(MSG_UPDATE_IDX, VTLOG_DEBUG, kChip, desc->pd_serdes_idx);
  c->module_type = static_cast<u16>(type);
  if (listed(kPlainTypes, type)) return qsfp_plus_init(obj, type);
  if (listed(kRecordTypes, type)) {
    if (!ephy::port_rec(obj)) {
      note(MSG_UPDATE_NULL, VTLOG_ERROR, "module_update");
      return EPHY_BAD_ARG;
    }
    return qsfp_plus_init(obj, type);
  }
  // Other modules (copper breakouts among them) are only recorded.
  note(MSG_UPDATE_EXITED, VTLOG_DEBUG, kChip, type, static_cast<void*>(obj));
  return EPHY_OK;
}

// A nonzero data word sets bit 0 of 1.0000 on the line side and zero clears it, with modify
// keeping the other bits. Any failing step is reported as EPHY_FAIL rather than as that step's own
// status.
dev_ephy_status line_loopback(dev_ephy_obj* obj, const void* data) {
  if (!data) return EPHY_BAD_ARG;
  const bool on = *static_cast<const u32*>(data) != 0;
  if (select_side(obj, kLineSide) != EPHY_OK || modify(obj, kLoopback, 0x0001, on ? 0x0001 : 0) != EPHY_OK ||
      select_side(obj, kLineSide) != EPHY_OK) {
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// The order is fixed: 1 goes to C712, then EDC mode word 0x0882, then the PMA reset with its 500
// ms wait. A failed write maps to EPHY_FAIL, while set_edc_mode's status is passed through
// unchanged.
dev_ephy_status ten_g_mode(dev_ephy_obj* obj) {
  if (write(obj, regs::kC712, 1) != EPHY_OK) return EPHY_FAIL;
  dev_ephy_status status = set_edc_mode(obj, 0x0882);
  if (status != EPHY_OK) return status;
  return pma_reset(obj);
}

// This is the first of three calls the host makes in order: download_config, then download, then
// get_feature UCODE_START. Broadcast is switched on here and stays on through download, so one
// register sequence prepares every PHY of the bus. Only ucode_start switches broadcast off.
dev_ephy_status download_config(dev_ephy_obj* obj) {
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  set_broadcast(obj, 1);  // every PHY of the bus now takes the writes below
  dev_delay(kSettleUs);
  // The steps are: set bit 2 of the general control register, write 1 to the download register,
  // set SPI port control bits 15 to 13 to 010 (mask 0xE000, value 0x4000), clear bit 2 again, then
  // write 0 to the download register.
  if (modify(obj, kGenControl, 0x0004, 0x0004) != EPHY_OK || write(obj, kDownload, 1) != EPHY_OK ||
      modify(obj, kSpiPortControl, 0xE000, 0x4000) != EPHY_OK ||
      modify(obj, kGenControl, 0x0004, 0) != EPHY_OK || write(obj, kDownload, 0) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(kSettleUs);
  return EPHY_OK;
}

// The 0x8000 write is followed by a 34 ms wait. Then the image length is announced in 16-bit words
// (a 4096-byte image would be sent as 2048), and after 170 µs stream_image feeds the bytes through
// the same message-in register.
dev_ephy_status download(dev_ephy_obj* obj) {
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, kMsgIn, 0x8000) != EPHY_OK) return EPHY_FAIL;
  dev_delay(34 * 1000);
  if (write(obj, kMsgIn, static_cast<u16>(kImageBytes / 2)) != EPHY_OK) return EPHY_FAIL;
  dev_delay(170);
  return ephy::stream_image(obj, kChip, kMsgIn, bcm82780_ucode_d028, kImageBytes);
}

// This is the common failure exit of the three get_feature microcode paths, and it always returns
// EPHY_FAIL.
dev_ephy_status verification_error() {
  note(MSG_VERIFY_ERROR, VTLOG_ERROR, kChip);
  return EPHY_FAIL;
}

// This is the common success exit. data may be null; otherwise the u32 it points to is set to 1.
dev_ephy_status downloaded(void* data) {
  note(MSG_DOWNLOADED, VTLOG_DEBUG, kChip, 1);
  if (data) *static_cast<u32*>(data) = 1;
  return EPHY_OK;
}

// The hold bit is cleared while broadcast is still on, so every PHY receives the write. A failure
// here returns before set_broadcast(obj, 0), which leaves broadcast on.
dev_ephy_status ucode_start(dev_ephy_obj* obj, void* data) {
  if (select_side(obj, kLineSide) != EPHY_OK || modify(obj, kMgtMsg, kMgtHold, 0) != EPHY_OK) {
    return verification_error();
  }
  dev_delay(1000);
  set_broadcast(obj, 0);
  return downloaded(data);
}

// One PHY address's check words: the management microcontroller's answer and
// checksum on 1.CA13, then the running signature on signature_reg.
bool phy_checks_out(const dev_ephy_obj* obj, u32 addr, u16 signature_reg, bool trace_signature) {
  // value is shared by the lambda and the checks. bus reads a register at addr, not at obj's own
  // PHY address, and a nonzero return from bus_read counts as a bus error.
  u32 value = 0;
  auto bus = [&](u16 reg) {
    if (ephy::bus_read(obj, addr, reg, &value) == 0) return true;
    note(MSG_WRITE_OP_ERROR, VTLOG_ERROR, kChip);
    return false;
  };
  // The message-out register is read twice, and each read gives the next word: the first must be
  // 0x4321 and the second 0x0300. Only the first mismatch waits 100 µs before failing.
  if (!bus(kMsgOut)) return false;
  if (value != 0x4321) {
    note(MSG_MGT_FAILED, VTLOG_ERROR, kChip, value);
    dev_delay(100);
    return false;
  }
  note(MSG_MGT_PASSED, VTLOG_DEBUG, kChip, value);
  if (!bus(kMsgOut)) return false;
  if (value != 0x0300) {
    note(MSG_CHECKSUM, VTLOG_ERROR, kChip, value);
    return false;
  }
  // Only ucode_check passes trace_signature as true, so under ucode_verify a bad signature shows
  // up only through verification_error's trace.
  if (!bus(signature_reg)) return false;
  if (value != 0x600D) {
    if (trace_signature) note(MSG_SIGNATURE_FAILED, VTLOG_ERROR, kChip, value);
    return false;
  }
  return true;
}

// get_feature 25: every address of the bus, signature 1.CA1C.
dev_ephy_status ucode_verify(dev_ephy_obj* obj, void* data) {
  // The loop stops at the first failing address, and the addresses after it are not checked.
  // Unlike ucode_check, it does no select_side first.
  for (u32 addr = 0; addr < kBusPhys; ++addr) {
    note(MSG_VERIFY_PORT, VTLOG_DEBUG, kChip, addr);
    if (!phy_checks_out(obj, addr, kSignature, false)) return verification_error();
  }
  return downloaded(data);
}

// get_feature 31: the even addresses (one per dual PHY), signature 1.FFF3.
dev_ephy_status ucode_check(dev_ephy_obj* obj, void* data) {
  if (select_side(obj, kLineSide) != EPHY_OK) return verification_error();
  // The step of two visits addresses 0, 2, 4 and 6.
  for (u32 addr = 0; addr < kBusPhys; addr += 2) {
    note(MSG_CHECK_PORT, VTLOG_DEBUG, kChip, addr);
    if (!phy_checks_out(obj, addr, kUcodeVerify, true)) return verification_error();
  }
  return downloaded(data);
}

}  // namespace

// The same 0 or 1 goes first to this PHY's own broadcast register and then to bus addresses 0 to 7
// through bus_write. The first failure ends the loop, and because the function returns void the
// caller learns of it only through the trace.
void set_broadcast(dev_ephy_obj* obj, u32 enable) {
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  note(MSG_BROADCAST, VTLOG_DEBUG);
  const u16 value = enable ? 1 : 0;
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kBroadcast, value) != EPHY_OK) return;
  for (u32 addr = 0; addr < kBusPhys; ++addr) {
    if (ephy::bus_write(obj, addr, regs::kBroadcast.addr, value) != 0) {
      note(MSG_WRITE_OP_ERROR, VTLOG_ERROR, kChip);
      return;
    }
  }
}

dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  dev_ephy_status status;
  // constant_feature answers some ids by itself and fills status; only the remaining ids reach the
  // switch.
  if (ephy::constant_feature(id, data, kChip, &status)) return status;
  switch (id) {
    case EPHY_FEAT_UCODE_VERIFY:
      return ucode_verify(obj, data);
    case EPHY_FEAT_UCODE_CHECK:
      return ucode_check(obj, data);
    case EPHY_FEAT_UCODE_START:
      return ucode_start(obj, data);
    case EPHY_FEAT_EYE_SCAN:
      dev_ephy_get_eyescan(obj);  // the outcome shows in the file and the traces
      return EPHY_OK;
    default:
      return EPHY_NOT_SUPPORTED;
  }
}

// Unknown ids return EPHY_OK here, whereas get_feature answers EPHY_NOT_SUPPORTED for its unknown
// ids.
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  note(MSG_ENTERED_FEATURE, VTLOG_DEBUG, kChip, id);
  switch (id) {
    case EPHY_FEAT_MODULE_UPDATE:
      return module_update(obj, data);
    case EPHY_FEAT_LINE_LOOPBACK:
      return line_loopback(obj, data);
    case EPHY_FEAT_POLARITY:
      // Answered 0 whatever the polarity write did.
      if (data) dev_ephy_set_polarity(obj, *static_cast<const u32*>(data), 0);
      return data ? dev_ephy_status{EPHY_OK} : dev_ephy_status{EPHY_BAD_ARG};
    case EPHY_FEAT_POST_CONFIG:
      note(MSG_ENTERED, VTLOG_DEBUG, kChip);
      return EPHY_OK;
    case EPHY_FEAT_UCODE_DOWNLOAD_CONFIG:
      return download_config(obj);
    case EPHY_FEAT_UCODE_DOWNLOAD:
      return download(obj);
    case EPHY_FEAT_BCAST_MODE:
      // data is ignored for this feature.
      return bcm82780_dev_ephy_set_bcast_mode(obj, 0);
    case EPHY_FEAT_40G_MODE:
      if (!data) return EPHY_BAD_ARG;
      // Only one byte of data is read. A nonzero byte selects 40G mode and zero runs ten_g_mode.
      return *static_cast<const u8*>(data) ? bcm82780_dev_ephy_set_40g_mode(obj, 0) : ten_g_mode(obj);
    case EPHY_FEAT_AUTONEG_FLAG:
      if (!ctx(obj) || !data) return EPHY_BAD_ARG;
      // Only the 0 or 1 flag is stored and nothing touches the chip. The copper mode word changes
      // only at the next bring-up, as the tests show.
      ctx(obj)->autoneg_enabled = *static_cast<const u32*>(data) != 0 ? 1 : 0;
      return EPHY_OK;
    default:
      return EPHY_OK;
  }
}

}  // namespace bcm82780

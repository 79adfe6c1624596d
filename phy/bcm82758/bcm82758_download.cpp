// Initialisation and the firmware bring-up: download preparation over the
// whole MDIO bus, the broadcast group, the image download, post configuration,
// firmware start and its verification.
#include "bcm82752_ucode_d028.h"
#include "bcm82758.h"
#include "bcm82758_ucode_d017.h"

// Brings the chip up and loads its firmware. init enables interrupt 1, soft-resets the chip and
// sets the TX-disable bit on the line side, stopping at the first failure. Firmware loading is
// split across separate feature ids served by set_feature and get_feature. download_config puts
// the eight bus PHYs into low power and arms the download. download streams the image chosen by
// PHY ID, post_config sets broadcast and TX disable, ucode_start clears the MGT download bit, and
// ucode_verify checks read-back words. dev_ephy_set_bcast_mode writes a broadcast group derived
// from the port descriptor.
#define BCM82758_DOWNLOAD_MSGS(X)                                                   \
  X(MSG_SILENT_ROLL, "%s: silent roll checkpoint")                                  \
  X(MSG_INTR_FAILED, "%s: Failed to enable Interrupts")                             \
  X(MSG_RESET_FAILED, "%s: Failed to PHY reset")                                    \
  X(MSG_ENTERED, "%s:Entered")                                                      \
  X(MSG_ENTERED_SP, "%s: Entered")                                                  \
  X(MSG_PHY_ID, "%s:PHY ID:0x%08X")                                                 \
  X(MSG_RX_ALARM_CNTL, "%s: Rx Alarm Cntl:0x%04X")                                  \
  X(MSG_READ_OP_ERROR, "%s: Read Op Error")                                         \
  X(MSG_WRITE_OP_ERROR, "%s: Write Op Error")                                       \
  X(MSG_PHY_ID_FAILED, "%s : Phy_id read failed")                                   \
  X(MSG_IMAGE_82752, "%s:PHY Id(0x%08x) arr_size: %d")                              \
  X(MSG_IMAGE_82758, "%s:PHY Id = 0x%08x arr_size: %d")                             \
  X(MSG_BCAST_FAILED, "%s:Error Unable to set Broadcast mode")                      \
  X(MSG_DOWNLOADED, "%s:Microcode download :%d")                                    \
  X(MSG_VERIFY_ERROR, "%s:uCode download verification error")                       \
  X(MSG_MGT_FAILED, "%s:uCode load failed MGT micro exp:0x4321 read:0x%4x")         \
  X(MSG_MGT_PASSED, "%s:Success:uCode load passed MGT micro exp:0x4321 read:0x%4x") \
  X(MSG_CHECKSUM, "%s:checksum for MGT micro should be 0x0300 read:0x%4x")          \
  X(MSG_SIGNATURE_FAILED, "%s:uCode load failed exp:0x4321 read:0x%4x")
VTLOG_MESSAGES(bcm82758_download_msgs, BCM82758_DOWNLOAD_MSGS)

namespace bcm82758 {

namespace {

template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82758_download_msgs, msg, level, args...);
}

// The number of bus addresses, 0 through 7, that download_config places in low power.
constexpr u32 kBusPhys = 8;
constexpr u16 kLowPower = 0x0800;
constexpr u16 kMgtDownload = 0x1000;
constexpr u16 kSignatureOk = 0x600D;

}  // namespace

// PhyId1 supplies the high half and PhyId2 the low half, so 0x0001 and 0x0002 give 0x00010002. id
// is written only when all reads succeed.
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  note(MSG_ENTERED_SP, VTLOG_DEBUG, kChip);
  if (!id) return EPHY_BAD_ARG;
  u16 high = 0;
  u16 low = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, regs::kPhyId1, &high) != EPHY_OK ||
      read(obj, regs::kPhyId2, &low) != EPHY_OK) {
    return EPHY_FAIL;
  }
  u32 value = (u32{high} << 16) | low;
  *id = value;
  note(MSG_PHY_ID, VTLOG_DEBUG, kChip, value);
  return EPHY_OK;
}

// Only interrupt 1 acts: LASI control is zeroed, then bits 2 and 5 of Rx alarm control are set
// alongside the bits already present.
dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 which) {
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  if (which != 1) return EPHY_OK;
  u16 value = 0;
  if (write(obj, regs::kLasiControl, 0) != EPHY_OK || read(obj, regs::kRxAlarmControl, &value) != EPHY_OK) {
    return EPHY_FAIL;
  }
  note(MSG_RX_ALARM_CNTL, VTLOG_DEBUG, kChip, value);
  return write(obj, regs::kRxAlarmControl, static_cast<u16>(value | 0x0024));
}

dev_ephy_status init(dev_ephy_obj* obj) {
  note(MSG_SILENT_ROLL, VTLOG_ERROR, kChip);
  // Interrupt setup comes before the soft reset, and each step's failure returns its own status.
  dev_ephy_status status = enable_interrupt(obj, 1);
  if (status != EPHY_OK) {
    note(MSG_INTR_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  status = soft_reset(obj);
  if (status != EPHY_OK) {
    note(MSG_RESET_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kTxDisable, 0x0001) != EPHY_OK)
    return EPHY_FAIL;
  return EPHY_OK;
}

dev_ephy_status download_config(dev_ephy_obj* obj) {
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  // Every PHY of the bus into low power.
  for (u32 addr = 0; addr < kBusPhys; ++addr) {
    u32 value = 0;
    if (ephy::bus_read(obj, addr, regs::kPmaControl.addr, &value) != 0) {
      note(MSG_READ_OP_ERROR, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
    }
    value |= kLowPower;
    if (ephy::bus_write(obj, addr, regs::kPmaControl.addr, value) != 0) {
      note(MSG_WRITE_OP_ERROR, VTLOG_ERROR, kChip);
      return EPHY_FAIL;
    }
  }
  // The MGT download bit set here stays set until ucode_start clears it.
  if (modify(obj, regs::kMgtMsg, kMgtDownload, kMgtDownload) != EPHY_OK) return EPHY_FAIL;
  dev_delay(1000);
  // Sets the top three bits of SPI port control to 0x4000 under mask 0xE000, raises the download
  // flag, and pulses GenControl bit 2 across the longer wait.
  if (modify(obj, regs::kSpiPortControl, 0xE000, 0x4000) != EPHY_OK ||
      write(obj, regs::kDownload, 1) != EPHY_OK ||
      modify(obj, regs::kGenControl, 0x0004, 0x0004) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(5000);
  // Drops the pulse and the download flag, then takes only this object's PHY out of low power; the
  // other bus addresses keep the bit set.
  if (modify(obj, regs::kGenControl, 0x0004, 0) != EPHY_OK || write(obj, regs::kDownload, 0) != EPHY_OK ||
      select_side(obj, kLineSide) != EPHY_OK || modify(obj, regs::kPmaControl, kLowPower, 0) != EPHY_OK) {
    return EPHY_FAIL;
  }
  dev_delay(1000);
  return EPHY_OK;
}

// Any ID other than kBcm82752Id gets the 82758 image, and both are streamed with kImageBytes.
const u8* image_for(u32 phy_id) { return phy_id == kBcm82752Id ? bcm82752_ucode_d028 : bcm82758_ucode_d017; }

dev_ephy_status download(dev_ephy_obj* obj) {
  u32 id = 0;
  // The 0x8000 write and the following wait precede the ID read, which also reselects the line
  // side.
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kMsgIn, 0x8000) != EPHY_OK) return EPHY_FAIL;
  dev_delay(34 * 1000);
  if (get_phy_id(obj, &id) != EPHY_OK) {
    note(MSG_PHY_ID_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  note(id == kBcm82752Id ? MSG_IMAGE_82752 : MSG_IMAGE_82758, VTLOG_NOTICE, kChip, id, kImageBytes);
  const u8* image = image_for(id);
  // Written after the ID read and before streaming, with a short wait.
  if (write(obj, regs::kMsgIn, 0x7800) != EPHY_OK) return EPHY_FAIL;
  dev_delay(170);
  return ephy::stream_image(obj, kChip, regs::kMsgIn, image, kImageBytes);
}

dev_ephy_status post_config(dev_ephy_obj* obj, const u32* flag) {
  // A null flag counts as 0, and any nonzero value writes 1 to the broadcast register.
  u32 broadcast = flag ? *flag : 0;
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  note(MSG_ENTERED, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kBroadcast, broadcast ? 1 : 0) != EPHY_OK ||
      select_side(obj, kLineSide) != EPHY_OK || write(obj, regs::kTxDisable, 0x0001) != EPHY_OK) {
    note(MSG_BCAST_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status ucode_start(dev_ephy_obj* obj, u32* result) {
  // Clears the bit that download_config set, then waits and reports 1.
  if (select_side(obj, kLineSide) != EPHY_OK || modify(obj, regs::kMgtMsg, kMgtDownload, 0) != EPHY_OK) {
    note(MSG_VERIFY_ERROR, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  dev_delay(1000);
  note(MSG_DOWNLOADED, VTLOG_DEBUG, kChip, 1);
  if (result) *result = 1;
  return EPHY_OK;
}

// Message-out is read twice: the first word must be 0x4321 and the second 0x0300. check then reads
// the ucode-verify register instead of the signature, and both must equal kSignatureOk. result is
// set only on full success.
dev_ephy_status ucode_verify(dev_ephy_obj* obj, u32* result, bool check) {
  auto fail = [] {
    note(MSG_VERIFY_ERROR, VTLOG_ERROR, kChip);
    return dev_ephy_status{EPHY_FAIL};
  };
  u16 value = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, regs::kMsgOut, &value) != EPHY_OK) return fail();
  if (value != 0x4321) {
    note(MSG_MGT_FAILED, VTLOG_ERROR, kChip, value);
    // In check mode, a mismatch waits briefly before failing.
    if (check) dev_delay(100);
    return fail();
  }
  if (check) note(MSG_MGT_PASSED, VTLOG_DEBUG, kChip, 0x4321);
  if (read(obj, regs::kMsgOut, &value) != EPHY_OK) return fail();
  if (value != 0x0300) {
    note(MSG_CHECKSUM, VTLOG_ERROR, kChip, value);
    return fail();
  }
  if (read(obj, check ? regs::kUcodeVerify : regs::kSignature, &value) != EPHY_OK) return fail();
  if (value != kSignatureOk) {
    note(MSG_SIGNATURE_FAILED, VTLOG_ERROR, kChip, value);
    return fail();
  }
  note(MSG_DOWNLOADED, VTLOG_DEBUG, kChip, 1);
  if (result) *result = 1;
  return EPHY_OK;
}

}  // namespace bcm82758

using namespace bcm82758;

extern "C" {

dev_ephy_status dev_ephy_init(dev_ephy_obj* obj) {
  // A null context is rejected before init touches the hardware.
  return ctx(obj) ? init(obj) : dev_ephy_status{EPHY_BAD_ARG};
}

dev_ephy_status dev_ephy_set_bcast_mode(dev_ephy_obj* obj) {
  const ephy_port_desc* desc = ephy::port_desc(obj);
  if (!ctx(obj) || !desc) return EPHY_BAD_ARG;
  ephy::trace_bcast_group(obj);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  u16 value = ephy::bcast_group_value(desc->bcast_base_addr);
  // A zero group value skips the write and still reports OK.
  if (value == 0) return EPHY_OK;
  return ephy::write_bcast_group(obj, kChip, value, true);
}

}  // extern "C"

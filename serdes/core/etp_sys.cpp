// Quad MCU run control, firmware download and the MCU's per-lane status flags.
#include "etp_internal.h"

namespace {

constexpr u32 kRunCtrl = 0x14F00;
constexpr u32 kRunCtrlVariant = 0x14D00;
constexpr u32 kMcuStatus = 0x14F08;
constexpr u32 kMcuStatusVariant = 0x14D20;

// Started by setting these in order, stopped by clearing them in reverse.
constexpr u32 kRunBits[] = {1u << 0, 1u << 1, 1u << 10};

// MCU status register: one bit per lane in each field.
constexpr u32 kLosShift = 0;
constexpr u32 kAnegDoneShift = 8;
constexpr u32 kTrngDoneShift = 12;
constexpr u32 kTrngFailShift = 16;

constexpr etp::Cmd kFwVersion{5, 9, 4, 12};
constexpr etp::Cmd kCdrLol{3, 24, 4, 8};

bool variant(const etp_module_handle* h) { return h->callbacks->variant != 0; }
u32 run_ctrl(const etp_module_handle* h) { return variant(h) ? kRunCtrlVariant : kRunCtrl; }
u32 mcu_status(const etp_module_handle* h) { return variant(h) ? kMcuStatusVariant : kMcuStatus; }

u32 status_bit(etp_module_handle* h, u32 shift, u32 lane) {
  return (etp_reg_read(h, mcu_status(h)) >> (shift + lane)) & 1u;
}

// Entry of the register-based status readers: a lane outside the quad would
// read another field's bit, so it is refused like a missing handle.
bool status_reader_entry(const char* op, etp_module_handle* h, u32 lane) {
  return etp::lane_ok(lane) && etp::lane_entry(op, h, lane);
}

}  // namespace

extern "C" {

u32 etp_sys_download_binary_fw(etp_module_handle* handle, const u8* image, u32 size) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("size %d\n", size);
  if (image == nullptr) return ETP_STS_FAILURE;
  // Words in host byte order. A ragged tail goes out as a whole word padded with
  // zeros: the caller's buffer need not reach the next word boundary.
  for (u32 off = 0; off < size; off += 4) {
    u32 w = 0;
    __builtin_memcpy(&w, image + off, size - off < 4 ? size - off : 4);
    etp_reg_write(handle, off, w);
  }
  return ETP_STS_OK;
}

u32 etp_sys_enable_serdes_mcu(etp_module_handle* handle, u32 enable) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  ETP_INFO("enable %d\n", enable);
  const u32 reg = run_ctrl(handle);
  constexpr u32 n = sizeof(kRunBits) / sizeof(kRunBits[0]);
  for (u32 i = 0; i < n; ++i) {
    if (enable)
      etp::set_bits(handle, reg, kRunBits[i]);
    else
      etp::clear_bits(handle, reg, kRunBits[n - 1 - i]);
  }
  return ETP_STS_OK;
}

u32 etp_sys_get_serdes_mcu_status(etp_module_handle* handle) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  return etp_mbmain_get_serdes_mcu_status(handle);
}

u32 etp_sys_get_firmware_version(etp_module_handle* handle, u32* version) {
  if (!etp::handle_ok(handle)) return ETP_STS_FAILURE;
  return etp::Request(kFwVersion, 0).run(handle, [&](const etp::Request& r) {
    version[0] = r.rsp_u8(8);
    version[1] = r.rsp_u8(9);
    version[2] = r.rsp_u8(10) | (u32{r.rsp_u8(11)} << 8);
  });
}

u32 etp_sys_get_los_status(etp_module_handle* handle, u32 lane, u32* flag) {
  if (!status_reader_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  *flag = status_bit(handle, kLosShift, lane);
  return ETP_STS_OK;
}

u32 etp_sys_get_aneg_complete_status(etp_module_handle* handle, u32 lane, u32* flag) {
  if (!status_reader_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  *flag = status_bit(handle, kAnegDoneShift, lane);
  return ETP_STS_OK;
}

u32 etp_sys_get_trng_complete_status(etp_module_handle* handle, u32 lane, u32* complete, u32* failed) {
  if (!status_reader_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  *complete = status_bit(handle, kTrngDoneShift, lane);
  *failed = status_bit(handle, kTrngFailShift, lane);
  return ETP_STS_OK;
}

// The MCU's status byte is the loss-of-lock indication itself, not an error.
u32 etp_sys_get_cdr_lol_status(etp_module_handle* handle, u32 lane, u32* flag) {
  if (!etp::lane_entry(__func__, handle, lane)) return ETP_STS_FAILURE;
  etp::Request r(kCdrLol, lane);
  const u32 rc = r.run(handle);
  if (!r.arrived()) return rc;
  *flag = rc != 0;
  return ETP_STS_OK;
}

}  // extern "C"

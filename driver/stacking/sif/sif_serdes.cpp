// Stack SerDes: the global reset of the stack SerDes macros, the selection of
// the lanes between the stack ring and the stack-link MAC, the per-lane status
// bits, the SerDes mailbox interrupt flags and the per-channel PMA resets.
// Every access is at core 0, TLA 0, instance 0, entry 0; the core and instance
// arguments are not used.
#include <iterator>

#include "sif_access.h"

namespace {

// One active-low reset per stack SerDes macro.
constexpr u32 kAllMacrosOutOfReset = 0x3FFFF;

// The status fields answer their whole value for this lane number, else one lane's bit.
struct status_field {
  kel_field_ref field;
  u32 whole;
};

tev_status read_status(u32 asic, const status_field& s, u32 lane, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = 0;
  if (tev_status st = tev::field_read(asic, s.field, {}, &v)) return st;
  *out = lane == s.whole ? v : lane < 32 ? (v >> lane) & 1 : 0;
  return ERR_ASIC_SW_OK;
}

constexpr status_field kAnComplete{fld::SifSerdesStatus0_an_complete, 0xFFF};
constexpr status_field kLos{fld::SifSerdesStatus0_los, 0xFFF};
constexpr status_field kPllOutOfLock{fld::SifSerdesStatus0_pllOutOfLock, 0xF};
constexpr status_field kSignalDetect{fld::SifSerdesStatus0_signal_detect, 0xFFF};
constexpr status_field kTrainingComplete{fld::SifSerdesStatus0_training_complete, 0xFFF};
constexpr status_field kTrainingFailure{fld::SifSerdesStatus0_training_failure, 0xFFF};

constexpr kel_field_ref kMailboxFlags[] = {fld::SifExceptionInterruptB1_sifSerdes_mailbox_int0,
                                           fld::SifExceptionInterruptB1_sifSerdes_mailbox_int1,
                                           fld::SifExceptionInterruptB1_sifSerdes_mailbox_int2};

// The two 48-bit SLI port selections travel as two words, low word first.
tev_status port_selection(u32 asic, const kel_field_ref& f, u32 value[2], u32 write) {
  if (!value) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::sif::two_word_field(asic, f, {}, value, write);
}

// Channel 255 stands for the whole field when written.
constexpr u32 kAllChannels = 255;

// Per-channel PMA reset bits, read from the register image and written back
// whole. Any failure is reported as ERR_ASIC_SW_PARAM.
tev_status pma_reset(u32 asic, const kel_field_ref& f, u32 channel, u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_PARAM;
  const u32 ch = channel & 0xFFFF;
  const u64 bit = ch < 32 ? u64{1} << ch : 0;
  if (!write) {
    tev::entry_image img(f.reg);
    u32 resets = 0;
    if (tev::reg_read(asic, f.reg, {}, img.w) || tev::field_get(asic, f, img.w, &resets))
      return ERR_ASIC_SW_PARAM;
    *value = ch == kAllChannels ? 0 : (resets & bit) != 0;
    return ERR_ASIC_SW_OK;
  }
  return tev::any_failure_is_2(tev::modify(asic, f.reg, {}, tev::on_fail::stop, [&](u32* img) -> tev_status {
    u32 resets = 0;
    if (tev_status st = tev::field_get(asic, f, img, &resets)) return st;
    const u64 next = ch == kAllChannels ? *value : *value == 1 ? resets | bit : resets & ~bit;
    return tev::field_set(asic, f, next, img);
  }));
}

}  // namespace

extern "C" {

tev_status tev_sif_serdes_reset(u32 asic, u32, u32, u32 assert_reset) {
  return tev::field_write(asic, fld::TreExternalAhbRegsVendorTopPorts1_sifSerdesControlGRSTBn, {},
                          assert_reset ? 0 : kAllMacrosOutOfReset);
}

tev_status tev_sif_serdes_control_sli_to_serdes(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::access(asic, fld::SifSerdesControl0_selSliToSerdes, {}, value, write);
}
tev_status tev_sif_serdes_control_sli_new_mode(u32 asic, u32, u32, u32* value, u32 write) {
  return tev::access(asic, fld::SifSerdesControl0_sliNewMode, {}, value, write);
}
tev_status tev_sif_serdes_control_sel_rx_sli_port(u32 asic, u32, u32, u32 value[2], u32 write) {
  return port_selection(asic, fld::SifSerdesControl0_selRxSliPort, value, write);
}
tev_status tev_sif_serdes_control_sel_tx_sli_port(u32 asic, u32, u32, u32 value[2], u32 write) {
  return port_selection(asic, fld::SifSerdesControl1_selTxSliPort, value, write);
}

tev_status tev_sif_serdes_status_autoneg_complete(u32 asic, u32, u32, u32 lane, u32* out) {
  return read_status(asic, kAnComplete, lane, out);
}
tev_status tev_sif_serdes_status_los(u32 asic, u32, u32, u32 lane, u32* out) {
  return read_status(asic, kLos, lane, out);
}
tev_status tev_sif_serdes_status_pllOutOfLock(u32 asic, u32, u32, u32 lane, u32* out) {
  return read_status(asic, kPllOutOfLock, lane, out);
}
tev_status tev_sif_serdes_status_signal_detect(u32 asic, u32, u32, u32 lane, u32* out) {
  return read_status(asic, kSignalDetect, lane, out);
}
tev_status tev_sif_serdes_status_training_complete(u32 asic, u32, u32, u32 lane, u32* out) {
  return read_status(asic, kTrainingComplete, lane, out);
}
tev_status tev_sif_serdes_status_training_failure(u32 asic, u32, u32, u32 lane, u32* out) {
  return read_status(asic, kTrainingFailure, lane, out);
}

// Write mode acknowledges (writes the byte into the flag); read mode gives 1 for a set flag.
tev_status tev_sif_serdes_mailbox_interrupt_access_complete(u32 asic, u32, u32, u32 mailbox, u8* value,
                                                            u32 write) {
  if (mailbox >= std::size(kMailboxFlags) || !value) return ERR_ASIC_SW_INVALID_PARAM;
  if (write) return tev::field_write(asic, kMailboxFlags[mailbox], {}, *value);
  u8 flag = 0;
  if (tev_status st = tev::field_read(asic, kMailboxFlags[mailbox], {}, &flag)) return st;
  *value = flag != 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_sif_serdes_pma_tx_reset(u32 asic, u32, u32 channel, u32* value, u32 write) {
  return pma_reset(asic, fld::SifSerdesPmaTxReset_channelReset, channel, value, write);
}
tev_status tev_sif_serdes_pma_rx_reset(u32 asic, u32, u32 channel, u32* value, u32 write) {
  return pma_reset(asic, fld::SifSerdesPmaRxReset_channelReset, channel, value, write);
}

}  // extern "C"

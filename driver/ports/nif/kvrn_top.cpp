// KVRN top-file settings and NIF extra-MAC controls: per-lane hardware
// auto-negotiation, the link timer, the GE-mode code of a KVRN MAC port, the
// transmit termination on TSA low fill, the alignment-marker frequencies, the
// transmit-buffer drain mask, the link-fault words, the NIF-to-NRU port
// numbers and the per-port NifExtraMacControl accessors. The KVRN top,
// transmit and multiport files exist in the VN database only. Every access is
// at core 0; the core shows in traces only.
#include <iterator>

#include "nif_internal.h"
#include "regdb_families.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

#define KVRN_TOP_MSGS(X)                                                     \
  X(MSG_GE_MODE_FAILED, "Failed for asic_num %d core %d, port %d, value %d") \
  X(MSG_TSA_LOW_FILL_FAILED,                                                 \
    " configuring tsa low fill failed TsaLowFill %uFailed for port %d asic %d core %d")
VTLOG_MESSAGES(kvrn_top_msgs, KVRN_TOP_MSGS)

using tev::field_value;
using tev::on_fail;

constexpr u32 kLanes = 12;
constexpr u32 kHardwareAutoneg = 1;

using nif::kKvrnGeMode;
static_assert(std::size(kKvrnGeMode) == kLanes);

// Alignment-marker frequency of every lane group, receive then transmit.
constexpr u32 kAmFrequency = 0x4000;
constexpr field_value kRxAmFrequencies[] = {
    {fld::NifKvrnPcsrxMultiportRegfile_amFreq_1108, kAmFrequency},
    {fld::NifKvrnPcsrxMultiportRegfile_amFreq_74, kAmFrequency},
    {fld::NifKvrnPcsrxMultiportRegfile_amFreq_30, kAmFrequency},
};
constexpr field_value kTxAmFrequencies[] = {
    {fld::NifKvrnPcstxMultiportRegfile_amFreqTag0, kAmFrequency},
    {fld::NifKvrnPcstxMultiportRegfile_amFreqTag1, kAmFrequency},
    {fld::NifKvrnPcstxMultiportRegfile_amFreqTag2, kAmFrequency},
};

// Drain-enable bits are carried as one 64-bit value.
constexpr u32 kDrainBits = 64;

// Link-fault words: ports 0 to 31 in the first part, the others in the second.
constexpr u32 kCpePortsPerPart = 32;

// NIF ports handed to the NRU, and the NRU number of the first.
constexpr u32 kFirstNruNifPort = 8;
constexpr u32 kLastNruNifPort = 11;
constexpr u32 kNruPortOffset = 4;

// The shared accessor of NifExtraMacControl: every failure, a field of
// another register included, is 2; a read hands back the field only when
// everything worked.
tev_status extramac_access(u32 asic, u32 port, const kel_field_ref& f, u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  if (f.reg != reg::NifExtraMacControl) return ERR_ASIC_SW_PARAM;
  return tev::read_first(asic, f, {.entry = static_cast<u16>(port)}, value, write, tev::on_fail::or_all,
                         tev::any_failure_is_2);
}

}  // namespace

extern "C" {

tev_status tev_nif_mac_mgig_hw_autoneg_enable(u32 asic, u32, u32 lane) {
  if (lane >= kLanes) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::field_write(asic, fld::NifKvrnKvrntopRegfile_anCtlLnN[lane], {}, kHardwareAutoneg);
}

// The timer counts core clock cycles: MHz x microseconds. A product past the
// 16-bit field is refused by the access layer.
tev_status tev_nif_kvrn_top_set_link_timer(u32 asic, u32, u32, u32, u32, u32 microseconds) {
  u32 mhz = 0;
  if (tev_status st = tev_get_asic_core_freq_in_mhz(asic, &mhz)) return st;
  return tev::field_write(asic, fld::NifKvrnKvrntopRegfile_lnkTmr, {}, mhz * microseconds);
}

// Ports past the twelve KVRN MAC ports have no GE mode; they are passed over.
tev_status tev_nif_kvrn_top_port_ge_mode(u32 asic, u32 core, u32 port, u32 value) {
  if (port >= kLanes) return ERR_ASIC_SW_OK;
  return tev::traced(tev::field_write(asic, kKvrnGeMode[port], {}, value), kvrn_top_msgs, MSG_GE_MODE_FAILED,
                     asic, core, port, value);
}

tev_status tev_nif_kvrn_ena_dis_tsa_low_fill(u32 asic, u32 core, u32 port, u32 value) {
  return tev::traced(
      tev::field_write(asic, fld::NifKvrnMactx1portRegfile_TxTermPktOnTsaLowFill, {.entry = port}, value),
      kvrn_top_msgs, MSG_TSA_LOW_FILL_FAILED, value, port, asic, core);
}

// The transmit file is written only after the receive file took its three.
tev_status tev_nif_kvrn_pcs_rx_tx_multiport_set(u32 asic) {
  if (tev_status st = tev::field_writes(asic, {}, kRxAmFrequencies, on_fail::or_all)) return st;
  return tev::field_writes(asic, {}, kTxAmFrequencies, on_fail::or_all);
}

// Read, write, read back. A failed read writes nothing: a mask built without
// it would change the other ports' drains. A port without a bit in the
// 64-bit value is refused before any access.
tev_status tev_nif_mackvrn_enadis_txbuffer_drain(u32 asic, u32, u32, u32 port, u32 enable) {
  if (port >= kDrainBits) return ERR_ASIC_SW_INVALID_PARAM;
  const kel_field_ref f = fld::NifKvrnTxBufferDrainEnable_txDrainEnable;
  const u64 bit = u64{1} << port;
  bool read = false;
  const tev_status st = tev::modify(asic, f, {}, [&](u64 drains) {
    read = true;
    return enable ? drains | bit : drains & ~bit;
  });
  if (!read) return st;
  u64 again = 0;
  return st | tev::field_read(asic, f, {}, &again);
}

// The low word of the part holding the port.
TEV_REPLACEABLE tev_status tev_nif_get_kvrncpe_status(u32 asic, u32, u32, u32 port, u32* status) {
  if (!status) return ERR_ASIC_SW_NULL_PARAM;
  const kel_field_ref f = port < kCpePortsPerPart ? fld::NifKvrnCpeStatusPart0_linkFaultStatus
                                                  : fld::NifKvrnCpeStatusPart1_linkFaultStatus;
  u64 faults = 0;
  if (tev_status st = tev::field_read(asic, f, {}, &faults)) return st;
  *status = static_cast<u32>(faults);
  return ERR_ASIC_SW_OK;
}

tev_status tev_nif_mac_get_nif_nru_port(u32, u32, u32 port, u32* nru_port) {
  if (!nru_port) return ERR_ASIC_SW_NULL_PARAM;
  if (port < kFirstNruNifPort || port > kLastNruNifPort) return ERR_ASIC_SW_INVALID_PARAM;
  *nru_port = port - kNruPortOffset;
  return ERR_ASIC_SW_OK;
}

#define NIF_EXTRAMAC_ACCESSOR(name, field)                                             \
  tev_status name(u32 asic, u32, u32, u32 port, u32* value, u32 write) {               \
    return extramac_access(asic, port, fld::NifExtraMacControl_##field, value, write); \
  }
NIF_EXTRAMAC_ACCESSOR(tev_nif_extramac_aqmStall_enable, aqmStallEn)
NIF_EXTRAMAC_ACCESSOR(tev_nif_extramac_currTime_control, currTimeSnapshotCtrl)
NIF_EXTRAMAC_ACCESSOR(tev_nif_extramac_pch_enable, pchEn)
NIF_EXTRAMAC_ACCESSOR(tev_nif_extramac_pch_tx_type, pchTxExtType)
NIF_EXTRAMAC_ACCESSOR(tev_nif_extramac_preemption_enable, preemptionModeEn)
NIF_EXTRAMAC_ACCESSOR(tev_nif_extramac_timeBased_enable, timeBasedSchedEn)
#undef NIF_EXTRAMAC_ACCESSOR

}  // extern "C"

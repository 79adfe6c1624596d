// Duplex change of a running NIF port: the port is quiesced (pause, OAM,
// low-power idle, MAC receive and its EPF fill), the transmit read side of its
// MAC-buffer slice is waited idle, the new duplex goes in with the slice's
// high start threshold and the port's preemption fragment sizes that suit it,
// the FIFO is waited empty and everything turned off comes back as it was.
// A failing step is traced and the change goes on; only the last two restores
// make the result. Every access is at core 0, TLA 0, instance 0.
#include <array>

#include "nif_internal.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

// clang-format off
#define NIF_DUPLEX_MSGS(X)                                                                                        \
  X(MSG_SAME_DUPLEX, "No duplex change value: %d new_val: %d")                                                   \
  X(MSG_RX_PAUSE_FAILED, "rxPauseReactionMode: write Failed for port %d asic %d core %d rc %d, ")               \
  X(MSG_TX_PAUSE_FAILED, "txPauseGeneratorMode: write Failed for port %d asic %d core %d rc %d, ")              \
  X(MSG_RX_OAM_FAILED, "enableRxOamProcessing=0: write Failed for port %d asic %d core %d rc %d, ")             \
  X(MSG_TX_OAM_FAILED, "enableTxOamGeneration=0: write Failed for port %d asic %d core %d rc %d, ")             \
  X(MSG_FILL_FAILED,                                                                                             \
    "EpfInfo[0][contextNum].fillEn: write Failed for port %d asic %d core %d context_id: %d rc %d, ")          \
  X(MSG_DUPLEX_FAILED, "%s: set autoneg duplex mode Failed for port %d asic %d core %d rc %d, ")                \
  X(MSG_HI_START_FAILED, "duplex change routine: NifMacBufHiStartThreshFailed for port %d serdes %d core %d")
// clang-format on
VTLOG_MESSAGES(nif_duplex_msgs, NIF_DUPLEX_MSGS)

constexpr const char* kRoutine = "autoneg duplex change routine";

// ---------------------------------------------------------------------------
// MAC-buffer virtual port of each NIF port: runs of ports cycling through
// their virtual ports.

struct vport_run {
  u32 ports;
  std::array<u8, 4> cycle;
  u32 cycle_length;
};
constexpr vport_run kVportRuns[] = {
    {16, {0, 4, 5, 6}, 4},  // ports 0 to 15
    {24, {0, 1, 2, 3}, 4},  // ports 16 to 39
    {8, {0, 4, 5, 6}, 4},   // ports 40 to 47
    {6, {7}, 1},            // ports 48 to 53
};
constexpr u32 kDuplexPorts = 54;
constexpr std::array<u8, kDuplexPorts> nif_mac_buf_vport = [] {
  std::array<u8, kDuplexPorts> vports{};
  u32 port = 0;
  for (const vport_run& run : kVportRuns)
    for (u32 i = 0; i < run.ports; ++i) vports[port++] = run.cycle[i % run.cycle_length];
  return vports;
}();
static_assert([] {
  u32 ports = 0;
  for (const vport_run& run : kVportRuns) ports += run.ports;
  return ports == kDuplexPorts;
}());

// ---------------------------------------------------------------------------
// Steps

// The port as every step names it.
struct port_ref {
  u32 asic;
  u32 core;
  u32 reserved;
  u32 port;
};

// What the change turns off, in the order it is saved and turned off.
struct port_settings {
  u32 rx_pause = 0;
  u8 tx_pause = 0;
  u32 rx_oam = 0;
  u32 tx_oam = 0;
  u32 lpi = 0;
  u32 receive = 0;
  u8 fill = 0;
};

template <typename T>
using property_fn = tev_status (*)(u32 asic, u32 core, u32 reserved, u32 port, T* value, u32 write, u32 last);

// One property read into (write 0) or written from *value; a failure is traced.
template <typename T>
void property(const port_ref& p, property_fn<T> fn, T* value, u32 write, unsigned msg) {
  const tev_status st = fn(p.asic, p.core, p.reserved, p.port, value, write, 0);
  tev::traced(st, nif_duplex_msgs, msg, p.port, p.asic, p.core, st);
}

// One NifMacControl field of the port read into or written from *value; its
// status is not used.
void mac_field(const port_ref& p, const kel_field_ref& f, u32* value, u32 write) {
  (void)(write ? tev::field_write(p.asic, f, {.entry = p.port}, *value)
               : tev::field_read(p.asic, f, {.entry = p.port}, value));
}

// Pause, OAM and low-power idle: the settings that come back before the FIFO wait.
void pause_oam_lpi(const port_ref& p, port_settings& s, u32 write) {
  property(p, tev_nif_pause_rx_enable, &s.rx_pause, write, MSG_RX_PAUSE_FAILED);
  property(p, tev_nif_pause_tx_enable, &s.tx_pause, write, MSG_TX_PAUSE_FAILED);
  property(p, tev_nif_oam_rx_enable, &s.rx_oam, write, MSG_RX_OAM_FAILED);
  property(p, tev_nif_oam_tx_enable, &s.tx_oam, write, MSG_TX_OAM_FAILED);
  mac_field(p, fld::NifMacControl_lpiModeEn, &s.lpi, write);
}

tev_status fill_traced(const port_ref& p, u32 fifo, tev_status st) {
  return tev::traced(st, nif_duplex_msgs, MSG_FILL_FAILED, p.port, p.asic, p.core, fifo, st);
}
tev_status read_fill(const port_ref& p, u32 fifo, u8* on) {
  return fill_traced(p, fifo, tev_nif_mac_epf_info_get_fill_enable(p.asic, p.core, p.reserved, fifo, on));
}
tev_status write_fill(const port_ref& p, u32 fifo, u8 on) {
  return fill_traced(p, fifo,
                     tev_nif_mac_epf_info_set_fill_enable(p.asic, p.core, p.reserved, fifo, on ? 1 : 0));
}

// The transmit read side of a slice is busy while any of these bits is set:
// bits 15 to 18 of NifTxRdCtlStatus1's first word, bit 25 of NifTxRdCtlStatus2.
constexpr u32 kTxRdBusy1 = 0x78000;
constexpr u32 kTxRdBusy2 = 0x2000000;
// Polls whose words are tested; one more is read, then the port is reset.
constexpr u32 kIdlePolls = 1000;
constexpr u32 kQuiesceUs = 300;

// One poll: the slice and virtual port selected, both status words read
// (their statuses are not used; a failed read counts as idle).
bool slice_idle(u32 asic, u32 slice, u8 vport) {
  (void)tev::field_write(asic, fld::NifMacBufDbgStatusControl_Slice, {}, slice);
  (void)tev::field_write(asic, fld::NifMacBufDbgStatusControl_Vport, {}, u32{vport});
  u32 status1[regwords::NifTxRdCtlStatus1] = {};
  u32 status2[regwords::NifTxRdCtlStatus2] = {};
  (void)tev::reg_read(asic, reg::NifTxRdCtlStatus1, {}, status1);
  (void)tev::reg_read(asic, reg::NifTxRdCtlStatus2, {}, status2);
  return (status1[0] & kTxRdBusy1) == 0 && (status2[0] & kTxRdBusy2) == 0;
}

// Polls without a pause between them; a slice still busy after the tested
// polls gets one more poll and a MAC soft reset of the port.
void wait_slice_idle(const port_ref& p, u32 slice) {
  const u8 vport = nif_mac_buf_vport[p.port];
  for (u32 n = 0; n < kIdlePolls; ++n)
    if (slice_idle(p.asic, slice, vport)) return;
  (void)slice_idle(p.asic, slice, vport);
  (void)tev_nif_mac_soft_reset(p.asic, p.core, p.reserved, p.port, 1);
}

// High start threshold and preemption fragment sizes of each duplex.
struct duplex_row {
  u32 hi_start;
  u32 min_frag;
  u32 max_frag;
};
constexpr duplex_row kHalfDuplex{3, 24, 2};
constexpr duplex_row kFullDuplex{2, 0, 0};

}  // namespace

extern "C" {

// A port past the virtual-port table (ports 0 to 53) or a null duplex is
// refused before any access. The new duplex is the one asked for at the call.
tev_status tev_nif_autoneg_duplex_change_routine(u32 asic, u32 core, u32 reserved, u32 port, u32 slice,
                                                 u32 fifo, u32* duplex, u32 write, u32 pass) {
  if (tev_status st = tev::check({{duplex != nullptr, ERR_ASIC_SW_NULL_PARAM},
                                  {port < kDuplexPorts, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  const port_ref p{asic, core, reserved, port};
  const u32 wanted = *duplex;

  u32 current = 0;
  (void)tev_nif_autoneg_duplex_mode(asic, core, reserved, port, &current, 0, 0);
  if (current == wanted) {
    tev::trace_notice(nif_duplex_msgs, MSG_SAME_DUPLEX, current, current);
    return ERR_ASIC_SW_OK;
  }

  port_settings saved;
  pause_oam_lpi(p, saved, 0);
  mac_field(p, fld::NifMacControl_receiveEn, &saved.receive, 0);
  (void)read_fill(p, fifo, &saved.fill);

  port_settings off;
  pause_oam_lpi(p, off, 1);
  mac_field(p, fld::NifMacControl_receiveEn, &off.receive, 1);
  (void)write_fill(p, fifo, 0);

  zt_usleep(kQuiesceUs);
  wait_slice_idle(p, slice);

  tev_status st = tev_nif_autoneg_duplex_mode(asic, core, reserved, port, duplex, write, pass);
  tev::traced(st, nif_duplex_msgs, MSG_DUPLEX_FAILED, kRoutine, port, asic, core, st);
  const duplex_row& row = wanted ? kFullDuplex : kHalfDuplex;
  st |= tev_nif_set_mac_buf_hi_start_thr(asic, core, reserved, port, row.hi_start, slice & 0xFF);
  tev::traced(st, nif_duplex_msgs, MSG_HI_START_FAILED, slice, asic, core);
  const tev::field_value frag[] = {{fld::NifPreemptionFragControl_minFragSizeTx, row.min_frag},
                                   {fld::NifPreemptionFragControl_maxFragSizeTx, row.max_frag}};
  (void)tev::field_writes(asic, {.entry = port}, frag, tev::on_fail::or_all);

  pause_oam_lpi(p, saved, 1);
  (void)tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(asic, core, reserved, port, fifo);
  st = write_fill(p, fifo, saved.fill);
  st |= tev::field_write(asic, fld::NifMacControl_receiveEn, {.entry = port}, saved.receive);
  return st;
}

}  // extern "C"

// The stack-interface SerDes of a VN ASIC: its register tables, the
// programming of SIF command 7 over the driver's SIF channel-register window,
// and the stack-interface part of an ASIC hard reset. VN has no SerDes IP
// core: every step is a channel selection or a channel-register access.
#include <algorithm>

#include "dev_port_stack.h"
#include "dp_kit.h"
#include "stack_kit.h"
#include "tev/ports.h"
#include "tev/stacking.h"
#include "vn_sif.h"
#include "ztime.h"

extern "C" {

sif_reg_entry cs0_10[8] = {{0, 0xC481, 0},  {1, 0x042F, 0}, {2, 0x6358, 0}, {3, 0x1811, 0},
                           {5, 0x4390, 10}, {4, 0x0069, 0}, {2, 0x63D8, 0}, {1, 0x046F, 30}};
sif_reg_entry ds_tx_10[11] = {{3, 0x4000, 0}, {0, 0x6500, 0}, {1, 0x4400, 0}, {2, 0x4000, 0},
                              {2, 0x8000, 0}, {2, 0xC0FC, 0}, {4, 0x002A, 0}, {6, 0xFC00, 0},
                              {3, 0xC000, 0}, {0, 0x4500, 0}, {7, 0x2005, 0}};
sif_reg_entry ds_rx_10[13] = {{8, 0xA808, 0},  {9, 0xC000, 0},  {10, 0x8000, 0},  {11, 0xC0E0, 0},
                              {12, 0x2000, 0}, {20, 0x5200, 0}, {18, 0x80F8, 0},  {18, 0xC0F8, 0},
                              {16, 0x0100, 0}, {18, 0x80F8, 0}, {18, 0xC0F8, 20}, {8, 0xA00B, 0},
                              {20, 0xD200, 1}};
sif_reg_entry ds_krd_10[9] = {{0, 0x1920, 1},  {1, 0xC2E0, 0},  {3, 0x3478, 0},
                              {4, 0x0014, 0},  {5, 0x3F15, 0},  {7, 0x0002, 0},
                              {21, 0x4000, 0}, {22, 0x0000, 0}, {0, 0x9920, 0}};
u32 sif_clk_slice_table_size = sizeof cs0_10;
u32 sif_data_slice_tx_table_size = sizeof ds_tx_10;
u32 sif_data_slice_rx_table_size = sizeof ds_rx_10;
u32 sif_data_slice_krd_table_size = sizeof ds_krd_10;

u8 ch_sel[8][4] = {{0x81, 0x87, 0x87, 0x07}, {0x82, 0x88, 0x88, 0x08}, {0x83, 0x89, 0x89, 0x09},
                   {0x84, 0x8A, 0x8A, 0x0A}, {0x87, 0x81, 0x81, 0x01}, {0x88, 0x82, 0x82, 0x02},
                   {0x89, 0x83, 0x83, 0x03}, {0x8A, 0x84, 0x84, 0x04}};
u32 sif_channel_select_table_size = sizeof ch_sel;
u32 ch_map[8] = {0, 1, 2, 3, 6, 7, 8, 9};

}  // extern "C"

static_assert(sizeof cs0_10 == 48 && sizeof ds_tx_10 == 66 && sizeof ds_rx_10 == 78 && sizeof ds_krd_10 == 54,
              "table lengths the host reads beside the tables");
static_assert(sizeof ch_sel == 32, "four bytes a slot");

namespace {

#define VN_SIF_MSGS(X)                                                                              \
  X(MSG_SELECT_ENCODE, "Error:SIF channel select encode failed for ASIC %d, status %d\n")           \
  X(MSG_SELECT_0, "Error:SIF channel select0 failed for ASIC %d, status %d\n")                      \
  X(MSG_SELECT_DS, "Error:SIF channel select  DS failed for ASIC %d, status %d\n")                  \
  X(MSG_SELECT, "Error:SIF channel select failed for ASIC %d, status %d\n")                         \
  X(MSG_LANE_SELECT_DS, "Error:SIF channel select DS failed for ASIC %d, status %d\n")              \
  X(MSG_PLL_LOCKED, "PLL Lock Captured for SIF Clock Slice\n")                                      \
  X(MSG_TX_DONE_TX, "Tx Init Done (TX DATASLICE Tx) for lane %d\n")                                 \
  X(MSG_TX_DONE_RX, "Tx Init Done (TX DATASLICE Rx) for lane %d\n")                                 \
  X(MSG_RX_DONE_TX, "Rx Init Done (RX DATASLICE Tx) for lane %d\n")                                 \
  X(MSG_RX_DONE_RX, "Rx Init Done (RX DATASLICE Rx) for lane %d\n")                                 \
  X(MSG_KRDFE_DONE, "KR-DFE Init Done for lane %d\n")                                               \
  X(MSG_PHASE1_SEEN, "Phase1 Complete Seen for SIF SERDES lane\n")                                  \
  X(MSG_PHASE1_NOT_SEEN, "Phase1 Complete status (0x%x)not seen for SIF SERDES lane\n")             \
  X(MSG_DONE, "SERDES PROGRAMMING COMPLETED for ASIC %d\n")                                         \
  X(MSG_TX_HARD_RESET, "Error:SIF Tx mac hard reset failed for ASIC %d, status %d\n")               \
  X(MSG_RX_HARD_RESET, "Error:SIF Rx mac hard reset failed for ASIC %d, status %d\n")               \
  X(MSG_SLI_TO_SERDES, "Error:SIF SifControl_selSliToSerdes clear failed for ASIC %d, status %d\n") \
  X(MSG_MACRO_RESET, "Error:SIF macro control active low reset failed for ASIC %d, status %d\n")    \
  X(MSG_MACRO_POWERDOWN, "Error:SIF macro control powerdown failed for ASIC %d, status %d\n")       \
  X(MSG_MACRO_RESET_SET, "Error:SIF macro control active low reset set failed for ASIC %d, status %d\n")
VTLOG_MESSAGES(vn_sif_msgs, VN_SIF_MSGS)

// A step whose failure only joins the result.
constexpr unsigned kUntraced = vn_sif_msgs_count_;

using sif_setter = tev_status (*)(u32 asic, u32 core, u32 inst, u32* value, u32 write);

// One write of a driver setter, and the message of its failure.
struct sif_step {
  sif_setter op;
  u32 value;
  unsigned failed;
};

// The clock slice is selected as data slice 0 of encoding 0; the data slices
// afterwards start from encoding 31.
const sif_step kClockSliceSelect[] = {{tev_sif_serdes_channel_select_encode, 0, MSG_SELECT_ENCODE},
                                      {tev_sif_serdes_channel_select_0, 0, MSG_SELECT_ENCODE},
                                      {tev_sif_serdes_channel_select_DS, 1, MSG_SELECT_DS}};
const sif_step kDataSliceSelect[] = {{tev_sif_serdes_channel_select_encode, 31, MSG_SELECT_ENCODE},
                                     {tev_sif_serdes_channel_select_0, 0, MSG_SELECT_0},
                                     {tev_sif_serdes_channel_select_DS, 1, MSG_SELECT_DS}};

constexpr u32 kWholeWord = 0xFFFF;
constexpr u32 kLockRegister = 6;
constexpr u32 kPllUnlocked = 0xE0;  // bits 5 to 7
constexpr unsigned kLockReads = 255;
constexpr u32 kClockControlRegister = 2;
constexpr u32 kClockControlKept = 63;
constexpr u32 kClockControlSet = 0x6340;
constexpr u32 kDataSliceRegister = 9;
constexpr u32 kDataSliceValue = 0xCC00;
constexpr u32 kDataSliceSettleMs = 1000;
constexpr u32 kPhase1Register = 8;
constexpr u32 kPhase1Complete = 0x10;
constexpr unsigned kPhase1Polls = 25;
constexpr u32 kPhase1PollMs = 10;
constexpr u32 kDfeRegister = 0;
constexpr u32 kDfeOn = 0x1820;
constexpr u32 kSifLanes = 10;
// Data-slice select: 1 reaches a data slice, 0 a KR-DFE channel; a data
// slice's encoding is the low four bits of its select byte.
constexpr u32 kDataSlice = 1, kKrDfeChannel = 0;
constexpr u32 kSliceEncoding = 15;
constexpr u32 kSlotsPerHalf = 4;

// The halves of the transmit pass (slots 4 to 7, then 0 to 3; a failing
// transmit output enable is traced only in the second) and of the receive
// pass (slots 0 to 3, then 4 to 7).
struct tx_half {
  u32 first_slot;
  unsigned done;
  unsigned txoe_failed;
};
constexpr tx_half kTxHalves[] = {{4, MSG_TX_DONE_TX, kUntraced}, {0, MSG_TX_DONE_RX, MSG_SELECT}};
struct rx_half {
  u32 first_slot;
  unsigned done;
};
constexpr rx_half kRxHalves[] = {{0, MSG_RX_DONE_TX}, {4, MSG_RX_DONE_RX}};

// The steps on one ASIC's SIF SerDes: each one's status joins the OR, a
// failure is traced with its message, and nothing stops the sequence.
class sif_steps {
 public:
  explicit sif_steps(u32 asic) : asic_(asic) {}
  tev_status status() const { return st_; }

  tev_status step(tev_status st, unsigned failed = kUntraced) {
    if (st != ERR_ASIC_SW_OK && failed != kUntraced) dp::trace(vn_sif_msgs, failed, asic_, st);
    st_ |= st;
    return st;
  }
  tev_status set(sif_setter op, u32 inst, u32 value, unsigned failed = kUntraced) {
    return step(op(asic_, 0, inst, &value, 1), failed);
  }
  template <size_t N>
  void run(const sif_step (&steps)[N]) {
    for (const sif_step& s : steps) set(s.op, 0, s.value, s.failed);
  }
  void select(u32 ds, u32 encode, unsigned ds_failed, unsigned encode_failed) {
    set(tev_sif_serdes_channel_select_DS, 0, ds, ds_failed);
    set(tev_sif_serdes_channel_select_encode, 0, encode, encode_failed);
  }
  void write(u32 reg, u32 value) {
    const serdes_channel_reg_request req{reg, value, kWholeWord};
    step(tev_sif_serdes_channel_register_write(asic_, &req));
  }
  u32 read(u32 reg) {
    const serdes_channel_reg_request req{reg, 0, 0};
    u32 value = 0;
    step(tev_sif_serdes_channel_register_get(asic_, 0, 0, &req, &value));
    return value;
  }
  // A table walked by its length word, never past the table itself.
  template <size_t N>
  void write_table(const sif_reg_entry (&table)[N], u32 bytes) {
    const size_t entries = std::min<size_t>(bytes / sizeof(sif_reg_entry), N);
    for (size_t i = 0; i < entries; ++i) {
      write(table[i].reg, table[i].value);
      if (table[i].wait_ms) zt_msleep(table[i].wait_ms);
    }
  }
  // A PMA reset released on the ten SIF lanes.
  void release_pma(sif_setter reset) {
    for (u32 lane = 0; lane < kSifLanes; ++lane) set(reset, lane, 0);
  }

  void clock_slice() {
    run(kClockSliceSelect);
    write_table(cs0_10, sif_clk_slice_table_size);
    for (unsigned i = 0; i < kLockReads; ++i) {
      if ((read(kLockRegister) & kPllUnlocked) == 0) {
        dp::notice(vn_sif_msgs, MSG_PLL_LOCKED);
        break;
      }
    }
    write(kClockControlRegister, (read(kClockControlRegister) & kClockControlKept) | kClockControlSet);
    run(kDataSliceSelect);
    write(kDataSliceRegister, kDataSliceValue);
    zt_msleep(kDataSliceSettleMs);
  }

  void transmit_pass() {
    for (const tx_half& h : kTxHalves) {
      for (u32 slot = h.first_slot; slot < h.first_slot + kSlotsPerHalf; ++slot) {
        select(kDataSlice, ch_sel[slot][0] & kSliceEncoding, kUntraced, MSG_SELECT);
        write_table(ds_tx_10, sif_data_slice_tx_table_size);
        dp::notice(vn_sif_msgs, h.done, slot);
        set(tev_sif_serdes_channel_control_txOE, ch_map[slot], 1, h.txoe_failed);
      }
    }
    release_pma(tev_sif_serdes_pma_tx_reset);
    release_pma(tev_sif_serdes_pma_rx_reset);
  }

  // On the KR-DFE step of the selected lane, the DFE is turned on whether or
  // not its first phase completed.
  void kr_dfe() {
    write_table(ds_krd_10, sif_data_slice_krd_table_size);
    u32 value = 0;
    for (unsigned i = 0; i < kPhase1Polls; ++i) {
      value = read(kPhase1Register);
      if (value & kPhase1Complete) {
        dp::notice(vn_sif_msgs, MSG_PHASE1_SEEN);
        break;
      }
      zt_msleep(kPhase1PollMs);
    }
    if (!(value & kPhase1Complete)) dp::notice(vn_sif_msgs, MSG_PHASE1_NOT_SEEN, value);
    write(kDfeRegister, kDfeOn);
  }

  void receive_pass() {
    for (const rx_half& h : kRxHalves) {
      for (u32 slot = h.first_slot; slot < h.first_slot + kSlotsPerHalf; ++slot) {
        select(kDataSlice, ch_sel[slot][1] & kSliceEncoding, MSG_LANE_SELECT_DS, MSG_SELECT);
        write_table(ds_rx_10, sif_data_slice_rx_table_size);
        dp::notice(vn_sif_msgs, h.done, slot);
        select(kKrDfeChannel, ch_sel[slot][3], MSG_LANE_SELECT_DS, MSG_SELECT);
        kr_dfe();
        dp::notice(vn_sif_msgs, MSG_KRDFE_DONE, slot);
      }
    }
    release_pma(tev_sif_serdes_pma_rx_reset);
  }

 private:
  u32 asic_;
  tev_status st_ = ERR_ASIC_SW_OK;
};

// The macro control of a hard reset, in this order: reset released, power
// down, reset asserted, power up, reset released.
const sif_step kMacroSteps[] = {{tev_sif_serdes_macro_control_grstb, 1, MSG_MACRO_RESET},
                                {tev_sif_serdes_macro_control_macropwrd, 1, MSG_MACRO_POWERDOWN},
                                {tev_sif_serdes_macro_control_grstb, 0, MSG_MACRO_RESET},
                                {tev_sif_serdes_macro_control_macropwrd, 0, MSG_MACRO_POWERDOWN},
                                {tev_sif_serdes_macro_control_grstb, 1, MSG_MACRO_RESET_SET}};

}  // namespace

namespace vn {

tev_status program_sif_serdes(u32 asic) {
  sif_steps p(asic);
  p.clock_slice();
  p.transmit_pass();
  p.receive_pass();
  dp::notice(vn_sif_msgs, MSG_DONE, asic);
  return p.status();
}

}  // namespace vn

extern "C" u32 dev_asic_sif_mac_hard_reset(u32 handle, u32 value) {
  u32 asic = 0;
  if (platform_get_asic_number(handle, &asic) != 0) return DEV_PORT_ASIC_LOOKUP;
  sif_steps p(asic);
  auto traced = [&](unsigned failed) { return [&p, failed](tev_status st) { p.step(st, failed); }; };
  stack::each_sif_channel(tev_sif_serdes_pma_tx_reset, asic, value, traced(MSG_TX_HARD_RESET));
  stack::each_sif_channel(tev_sif_serdes_pma_rx_reset, asic, value, traced(MSG_RX_HARD_RESET));
  p.set(tev_sif_control_sli_to_serdes, 0, 0, MSG_SLI_TO_SERDES);
  // Only the last step decides the answer.
  tev_status last = ERR_ASIC_SW_OK;
  for (const sif_step& s : kMacroSteps) last = p.set(s.op, 0, s.value, s.failed);
  return dev_port_ret_code(last);
}

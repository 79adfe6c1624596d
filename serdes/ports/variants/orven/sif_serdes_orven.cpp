// The stack-interface SerDes of an ORVEN ASIC (two pellan quads, eight
// lanes): the SIF SerDes configuration of the SIF object's command 7, with
// its bring-up and the SI table every SIF lane gets, and the
// stack-interface part of an ASIC hard reset.
#include "dp_kit.h"
#include "pellan.h"
#include "pellan_sif.h"
#include "stack_kit.h"
#include "tev/stacking.h"
#include "ztime.h"

extern "C" {
const pellan_si_entry orven_sif_10Gb_si_tbl[4] = {
    {0x23A6, 6, 0x7, 0},
    {0x23A4, 0, 0xF, 0x54},
    {0x23A2, 0, 0x1F, 0x55},
    {PELLAN_SI_END_REG, 0, 0, PELLAN_SI_END},
};
}

namespace {

#define PELLAN_SIF_MSGS(X)                                                                               \
  X(MSG_CFG_NO_REQUEST, "Error:dev_port_sif_config_serdes: invalid parameter, op %p, returns status %d") \
  X(MSG_CFG_NO_ASIC,                                                                                     \
    "Error:dev_port_sif_config_serdes: invalid parameter, serdes update arg paramater invalid")          \
  X(MSG_CFG_VENDOR_FAILED, "Error:SIF serdes vendor init failed forASIC %d, status %d")                  \
  X(MSG_CFG_TX_PMA, "Error:SIF Tx PMA reset failed for ASIC %d, status %d")                              \
  X(MSG_CFG_RX_PMA, "Error:SIF Rx PMA reset failed for ASIC %d, status %d")                              \
  X(MSG_CFG_NO_STATUS, "Error:SIF Failed to obtain serdes status for ASIC %d ecode %d")                  \
  X(MSG_CFG_DONE, "SERDES PROGRAMMING COMPLETED for ASIC %d")                                            \
  X(MSG_INIT_START, "dev sif serdes vendor init: asic_num:%d core 0")                                    \
  X(MSG_FW_START, "SIF: serdes starting firmware download: asic_num:%d ")                                \
  X(MSG_FW_READ_FAILED, "Error:Pellans sif fw dwld: fw file read failed")                                \
  X(MSG_FW_READ, "NOTICE:Pellans sif fw dwld: file read sucessfully pellan_orven_firmware %p size %d")   \
  X(MSG_FW_MODE, "NOTICE:Pellans sif fw dwld: asic %d pmld_mode %s")                                     \
  X(MSG_FW_MODE_FAILED, "Error:Pellans sif fw dwld: set pmld_mode failed")                               \
  X(MSG_FW_DATA_FAILED, "Error:Pellans sif fw dwld: failed to set data asic %d data %x")                 \
  X(MSG_FW_DONE, "NOTICE:Success Pellans sif fw downloaded asic:%d")                                     \
  X(MSG_FW_FAILED, "Error:SIF: Pellan FW download FAILED for asic %d")                                   \
  X(MSG_INIT_DONE, "Error:SIF: Pellans serdes init for asic %d core 0 %s, status %d")                    \
  X(MSG_HARD_RESET_STARTED, "SIF SERDES PROGRAMMING STARTED for ASIC %d")                                \
  X(MSG_DS_GENERATION, "Error:SIF set DS generation mode failed for ASIC %d, status %d")                 \
  X(MSG_ECO, "Error:SIF set eco config failed for ASIC %d, status %d")                                   \
  X(MSG_TIMING, "Error:SIF set timing control failed for ASIC %d, status %d")                            \
  X(MSG_ENHANCED, "Error:SIF set enhanced feature config failed for ASIC %d, status %d")
VTLOG_MESSAGES(pellan_sif_msgs, PELLAN_SIF_MSGS)

template <typename... Args>
void trace(unsigned id, Args... args) {
  dp::trace(pellan_sif_msgs, id, args...);
}

constexpr pellan::download_texts kSifDownload = {&pellan_sif_msgs, MSG_FW_READ_FAILED, MSG_FW_READ,
                                                 MSG_FW_MODE,      MSG_FW_MODE_FAILED, MSG_FW_DATA_FAILED,
                                                 MSG_FW_DONE};

constexpr u32 kAllSifLanes = 0xFF;
constexpr u32 kLaneCfgReg = 0x26D0;  // bit 7 set on every lane at bring-up
constexpr u32 kLaneCfgBit = 0x80;
constexpr u32 kCpuStartUs = 1000000;

// SIF PMA channel resets: every one of the 24 channels (channel 255 of the
// driver's setters) held, then released after kPmaPulseMs.
constexpr u32 kAllPmaChannels = 255;
constexpr u32 kPmaHeld = 0xFFFFFF;
constexpr u32 kPmaReleased = 0;
constexpr u32 kPmaPulseMs = 5;

// Resets, CPU hold and firmware of a SIF whose quads are not running yet;
// the OR of their statuses.
tev_status download(u32 asic) {
  tev_status st = pellan_orven_serdes_register_reset(asic, PELLAN_SIF, 1);
  st |= pellan_orven_serdes_core_assert(asic, PELLAN_SIF, 1);
  st |= pellan_orven_serdes_register_reset(asic, PELLAN_SIF, 0);
  st |= pellan_orven_cpu_reset(asic, PELLAN_SIF, 1);
  st |= tev_sif_serdes_set_ln_ctrl_tx_en_all_lane(asic, 0, 0, kAllSifLanes);
  st |= pellan_orven_serdes_rxclk_enable(asic, PELLAN_SIF, 1);
  st |= pellan_orven_serdes_core_assert(asic, PELLAN_SIF, 0);
  trace(MSG_FW_START, asic);
  return st | pellan::download_firmware(PELLAN_SIF, asic, kSifDownload);
}

// Lane bring-up of a SIF whose quads run their firmware: readiness, the lane
// bit and SI table of every lane, the lane resets released and the lanes'
// readiness.
tev_status start_lanes(u32 asic) {
  tev_status st = pellan_orven_serdes_get_ln_state_chng_rdy_all_lane(asic, PELLAN_SIF);
  st |= pellan_orven_serdes_cmu_rst_n_assert(asic, PELLAN_SIF, 0);
  st |= pellan_orven_serdes_get_quad_cm0_ok_status(asic, PELLAN_SIF);
  st |= pellan_orven_serdes_get_cm0_state_chng_rdy_per_quad(asic, PELLAN_SIF);
  for (u32 q = 0; q < pellan::kSifQuads; ++q) {
    for (u32 l = 0; l < pellan::kLanesPerQuad; ++l) {
      st |= pellan_serdes_reg_modify(PELLAN_SIF, asic, 0, q, pellan_orven_lane_reg(kLaneCfgReg, l),
                                     kLaneCfgBit, kLaneCfgBit);
      st |= pellan_orven_update_si_settings(PELLAN_SIF, orven_sif_10Gb_si_tbl, asic, q, l);
    }
  }
  st |= pellan_orven_serdes_lane_reset_assert(asic, PELLAN_SIF, 0);
  st |= pellan_orven_serdes_get_ln_state_chng_rdy_all_lane(asic, PELLAN_SIF);
  st |= pellan_orven_serdes_wait_for_ln_rx_rdy(asic, PELLAN_SIF);
  return st | pellan_orven_serdes_wait_for_ln_tx_rdy(asic, PELLAN_SIF);
}

// All 24 SIF PMA channels set to `mask`, transmit then receive, each traced
// when it fails; the OR of both writes.
tev_status set_pma_channels(u32 asic, u32 mask) {
  u32 tx = mask;
  const tev_status tx_st = tev_sif_serdes_pma_tx_reset(asic, 0, kAllPmaChannels, &tx, 1);
  if (tx_st) trace(MSG_CFG_TX_PMA, asic, tx_st);
  u32 rx = mask;
  const tev_status rx_st = tev_sif_serdes_pma_rx_reset(asic, 0, kAllPmaChannels, &rx, 1);
  if (rx_st) trace(MSG_CFG_RX_PMA, asic, rx_st);
  return tx_st | rx_st;
}

// The hard reset's delays, and the texts of its failing steps.
constexpr u8 kFixedDelay = 0x3A;
constexpr unsigned kHardResetFailed[stack::SIF_TAIL_STEPS] = {MSG_DS_GENERATION, MSG_ECO, MSG_TIMING,
                                                              MSG_ENHANCED};

}  // namespace

extern "C" {

u32 dev_sif_serdes_vendor_init(u32 /*serdes_profile*/, u32 asic) {
  trace(MSG_INIT_START, asic);
  u32 ready = 0;
  tev_status st = pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(asic, PELLAN_SIF, &ready);
  if (!ready) {
    // The quad CPUs stay held after a failed download; the failure is
    // answered, so that the next configuration downloads again.
    if (const tev_status failed = st | download(asic)) {
      trace(MSG_FW_FAILED, asic);
      return dev_port_ret_code(failed);
    }
    st = pellan_orven_serdes_apb_cpu_reset(asic, PELLAN_SIF, 0);
    zt_usleep(kCpuStartUs);
    st |= pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(asic, PELLAN_SIF, &ready);
  }
  st |= start_lanes(asic);
  trace(MSG_INIT_DONE, asic, st ? "failed" : "sucessful", st);
  return dev_port_ret_code(st);
}

u32 dev_port_sif_config_serdes(dev_port_cmd_req* req) {
  if (!req) {
    trace(MSG_CFG_NO_REQUEST, static_cast<void*>(req), DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const auto* in = static_cast<const dev_port_sif_serdes_req*>(req->input);
  if (!in || !in->asic) {
    trace(MSG_CFG_NO_ASIC);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 asic = *in->asic;
  // Every step is tried whatever the others answered. A SIF that could not
  // be brought up or reset here is answered with that failure, so that the
  // caller configures it again; otherwise the receive-valid wait answers.
  const u32 vendor = dev_sif_serdes_vendor_init(stack::board_class(), asic);
  if (vendor != DEV_PORT_OK) trace(MSG_CFG_VENDOR_FAILED, asic, vendor);
  tev_status st = set_pma_channels(asic, kPmaHeld);
  zt_msleep(kPmaPulseMs);
  st |= set_pma_channels(asic, kPmaReleased);
  const tev_status wait = pellan_orven_serdes_wait_for_ln_stat_rxvalid(asic, PELLAN_SIF);
  if (wait != ERR_ASIC_SW_OK) trace(MSG_CFG_NO_STATUS, asic, wait);
  trace(MSG_CFG_DONE, asic);
  return vendor != DEV_PORT_OK ? vendor : dev_port_ret_code(st | wait);
}

// The reset value is the common hard reset's; this one holds no channel.
u32 dev_asic_sif_mac_hard_reset(u32 handle, u32 /*reset_value*/) {
  u32 asic = 0;
  if (platform_get_asic_number(handle, &asic) != 0) return DEV_PORT_ASIC_LOOKUP;
  trace(MSG_HARD_RESET_STARTED, asic);
  // Only the timing step decides the answer.
  const stack::sif_tail_status st =
      stack::sif_hard_reset_tail(asic, kFixedDelay, pellan_sif_msgs, kHardResetFailed);
  return dev_port_ret_code(st.step[stack::SIF_TAIL_TIMING]);
}

}  // extern "C"

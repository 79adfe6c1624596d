// A complete lane bring-up in the order a port-object library runs it: band gap,
// bias code, PLL block and channel, then the lane's transmitter and receiver.
// Shared by the bring-up tests and the benchmark.
#pragma once

#include "etp.h"

namespace etpbench {

inline u32 bring_up_lane(etp_module_handle* bgr, etp_module_handle* pll, etp_module_handle* quad, u32 lane,
                         u32 speed) {
  u32 bias = 0;
  u32 rc = etp_bgr_init(bgr, 1, 1, 1, &bias);
  if (rc == ETP_STS_OK) rc = etp_bgr_read_bias_code(bgr, &bias);
  if (rc == ETP_STS_OK) rc = etp_pll_init(pll, bias);
  if (rc == ETP_STS_OK) rc = etp_pll_power_down(pll, 0);
  if (rc == ETP_STS_OK) rc = etp_pll_power_up_speed(pll, 0, speed, 1, 1);
  if (rc != ETP_STS_OK) return rc;

  etp_tx_setup_params tx{};
  tx.speed = speed;
  tx.fir[1] = -4;
  tx.fir[2] = 40;
  tx.fir[3] = -8;
  rc = etp_tx_reset(quad, lane);
  if (rc == ETP_STS_OK) rc = etp_tx_setup(quad, lane, &tx, 0, 0);
  if (rc == ETP_STS_OK) rc = etp_tx_enable(quad, lane, 1);
  if (rc != ETP_STS_OK) return rc;

  etp_rx_setup_params rx{};
  rx.speed = speed;
  rx.fir_main_tap = 0x30;
  rc = etp_rx_reset(quad, lane);
  if (rc == ETP_STS_OK) rc = etp_rx_setup(quad, lane, &rx);
  return rc;
}

}  // namespace etpbench

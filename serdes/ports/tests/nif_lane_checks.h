// What the simulator shows of a network port that a loaded port-object
// library brought up: the NUG lane resets of its lane, its NIF PMA rate and
// its MAC's enables, read through the loaded access layer and driver.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "kel_api.h"
#include "regdb_ids.h"
#include "tev/ports.h"
#include "tev_api.h"

// The MAC, PCS and PMA transmit and receive lane resets of a NUG, in that
// order, each 1 when one of the bits of `lane_bits` is set.
inline std::vector<u32> nug_lane_resets(decltype(&asic_reg_field_read) read, u32 nug, u32 lane_bits) {
  static constexpr kel_field_ref kResets[] = {
      fld::Nug_kvrn3_pcstop_csr32_macTx_rst_macTxLaneRst, fld::Nug_kvrn3_pcstop_csr32_pcsTx_rst_pcsTxLaneRst,
      fld::Nug_kvrn3_pcstop_csr32_pmaTx_rst_pmaTxLaneRst, fld::Nug_kvrn3_pcstop_csr32_macRx_rst_macRxLaneRst,
      fld::Nug_kvrn3_pcstop_csr32_pcsRx_rst_pcsRxLaneRst, fld::Nug_kvrn3_pcstop_csr32_pmaRx_rst_pmaRxLaneRst};
  std::vector<u32> out;
  for (const kel_field_ref& f : kResets) {
    u32 v = 0;
    EXPECT_EQ(read(0, 0, static_cast<u8>(nug), 0, 0, f.reg, f.index, f.id, sizeof v, &v), ERR_ASIC_SW_OK);
    out.push_back((v & lane_bits) != 0 ? 1 : 0);
  }
  return out;
}

// The NIF PMA rate of a lane.
inline u32 nif_pma_rate(decltype(&tev_nif_pma_rate) rate_of, u32 lane) {
  u32 rate = 0;
  EXPECT_EQ(rate_of(0, 0, 0, lane, &rate, 0, 0), ERR_ASIC_SW_OK);
  return rate;
}

// A MAC's transmit and receive enables as the driver reads them back (~0
// where a read left its word alone).
struct mac_enables {
  u32 tx = ~0u, rx = ~0u;
};

// The reads above through the libraries a fixture derived from LoadedPorts
// loaded.
template <typename Loaded>
class LaneChecks : public Loaded {
 protected:
  u32 pma_rate(u32 lane) {
    return nif_pma_rate(Loaded::template fn<decltype(&tev_nif_pma_rate)>("tev_nif_pma_rate"), lane);
  }
  // Of the MAC `lane` of NUG instance `nug`, by the NUG MAC control getters.
  mac_enables nug_enables(u32 nug, u32 lane) {
    using get = decltype(&tev_nug_get_mac_control_txenable);
    mac_enables e;
    EXPECT_EQ(Loaded::template fn<get>("tev_nug_get_mac_control_txenable")(0, 0, nug, lane, 0, &e.tx),
              ERR_ASIC_SW_OK);
    EXPECT_EQ(Loaded::template fn<get>("tev_nug_get_mac_control_rxenable")(0, 0, nug, lane, 0, &e.rx),
              ERR_ASIC_SW_OK);
    return e;
  }
  // Of GE MAC port `port`, by the NIF MAC enables read (not written).
  mac_enables ge_enables(u32 port) {
    using access = decltype(&tev_nif_mac_tx_enable);
    mac_enables e;
    EXPECT_EQ(Loaded::template fn<access>("tev_nif_mac_tx_enable")(0, 0, 0, port, &e.tx, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(Loaded::template fn<access>("tev_nif_mac_rx_enable")(0, 0, 0, port, &e.rx, 0), ERR_ASIC_SW_OK);
    return e;
  }
};

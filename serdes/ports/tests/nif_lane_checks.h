// What the simulator shows of a network port that a loaded port-object
// library brought up: the NUG lane resets of its lane and its NIF PMA rate,
// read through the loaded access layer and driver.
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

// NIF port maps: images built from zero, read-back, cleared values, the NRU
// hand-over entries and the receive port-map index.
#include "ports/ports_fixture.h"

namespace {

// No helpers are added. The base Ports fixture supplies word, get, put and the fault hooks.
class NifPortMap : public Ports {};

// Entry 40 starts all ones, so any field the set leaves out would show. The map {1, 0, 5, 9} gives
// 1<<16 | 5<<7 | 9 = 0x10289. Clearing does not write 0; it writes 0x3FFF.
TEST_F(NifPortMap, ReceiveMapFromZeroReadBackAndClear) {
  constexpr u32 kEntry = 40;
  poke(reg::NifRxPortMap, kEntry, 0, 0xFFFFFFFF);
  const nif_rx_portmap map{1, 0, 5, 9};
  ASSERT_EQ(tev_nif_set_rx_portmap(0, 0, 3, kEntry, &map), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifRxPortMap, kEntry), 0x10289u) << "squelch and txItfc written 0";
  nif_rx_portmap back{};
  ASSERT_EQ(tev_nif_get_rx_portmap(0, 0, 3, kEntry, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.switch_to_nru, 1);
  EXPECT_EQ(back.squelch_en, 0);
  EXPECT_EQ(back.rx_port, 5);
  EXPECT_EQ(back.rx_context_id, 9);
  ASSERT_EQ(tev_nif_clear_rx_portmap(0, 0, 3, kEntry), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifRxPortMap, kEntry), 0x3FFFu);

  // A value wider than its field is refused, the field stays 0 and the image is written.
  const nif_rx_portmap wide{0, 1, 0x1FF, 2};
  EXPECT_EQ(tev_nif_set_rx_portmap(0, 0, 3, kEntry, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::NifRxPortMap, kEntry), 0x8002u);
  // Entry 128 is past the receive map, so it is refused as out of bound.
  EXPECT_EQ(tev_nif_set_rx_portmap(0, 0, 3, 128, &map), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// A null map is refused. Otherwise port 0x10015 lands on entry 21, and its rxPort and squelchEn
// take the map's 7 and 1.
TEST_F(NifPortMap, CpuReceiveMapUsesTheLowHalfOfThePortAsEntry) {
  const nif_rx_portmap map{0, 1, 7, 3};
  EXPECT_EQ(tev_nif_set_orbis_cpu_rx_portmap(0, 0, 0x10000 | 21, nullptr), ERR_ASIC_SW_NULL_PARAM);
  ASSERT_EQ(tev_nif_set_orbis_cpu_rx_portmap(0, 0, 0x10000 | 21, &map), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifRxPortMap_rxPort, 21), 7u);
  EXPECT_EQ(get(fld::NifRxPortMap_squelchEn, 21), 1u);
}

// The map {0x21, 6} packs as 0x21<<4 | 6 = 0x216. Clearing writes 0x7F0, not 0. The context map at
// entry 30 round-trips 0x45, and its clear does write 0.
TEST_F(NifPortMap, TransmitMapsAndContexts) {
  const nif_tx_portmap map{0x21, 6};
  ASSERT_EQ(tev_nif_set_tx_portmap(0, 0, 12, &map), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifTxPortMap, 12), 0x216u);
  nif_tx_portmap back{};
  ASSERT_EQ(tev_nif_get_tx_portmap(0, 0, 12, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.port_to_tx_fifo_map, 0x21);
  EXPECT_EQ(back.tx_port_map, 6);
  ASSERT_EQ(tev_nif_clear_tx_portmap(0, 0, 12), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifTxPortMap, 12), 0x7F0u);

  const u8 context = 0x45;
  ASSERT_EQ(tev_nif_set_tx_contextmap(0, 0, 1, 30, &context), ERR_ASIC_SW_OK);
  u8 got = 0;
  ASSERT_EQ(tev_nif_get_tx_contextmap(0, 0, 1, 30, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, 0x45);
  ASSERT_EQ(tev_nif_clear_tx_contextmap(0, 0, 1, 30), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifTxContextMap, 30), 0u);
}

// MAC m addresses entry 16*m. MAC 7 hits entry 112 and sets both squelchEn and switchToNru.
TEST_F(NifPortMap, NruHandOverAddressesSixteenEntriesPerMac) {
  ASSERT_EQ(tev_nif_set_rx_portmap_to_nru(0, 0, 0, 7, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifRxPortMap_squelchEn, 112), 1u);
  EXPECT_EQ(get(fld::NifRxPortMap_switchToNru, 112), 1u);
  // MAC 8 lands on entry 128, past the table: refused by the access layer.
  EXPECT_NE(tev_nif_set_rx_portmap_to_nru(0, 0, 0, 8, 1), ERR_ASIC_SW_OK);
  // Past MAC 11: refused before any access.
  watch();
  // MAC 12 is refused before watch() sees any read or write, unlike MAC 8, which reaches the
  // access layer.
  EXPECT_EQ(tev_nif_set_rx_portmap_to_nru(0, 0, 0, 12, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

// With the limit field at 1 the same arguments give index 50, and with it at 0 they give 3. The
// limit is read from NifGlobalControl on each call.
TEST_F(NifPortMap, ReceiveIndexFollowsTheTwelveMacLimit) {
  u16 idx = 0;
  for (auto [limit, want] : {std::pair<u64, u16>{1, 50}, {0, 3}}) {
    put(mac_limit(), limit);
    ASSERT_EQ(tev_nif_get_rx_portmap_idx(0, 0, 3, 3, 2, &idx), ERR_ASIC_SW_OK);
    EXPECT_EQ(idx, want);
  }
  // A failed read of the limit is returned, and idx keeps 77. The index is stored only on success.
  idx = 77;
  kelfault::fail_nth("asic_reg_field_read", reg::NifGlobalControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_get_rx_portmap_idx(0, 0, 3, 3, 2, &idx), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(idx, 77);
}

}  // namespace

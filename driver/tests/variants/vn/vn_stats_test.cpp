// The VN statistics collectors: the network-port records over the undivided
// memories, the CPE link-fault words, the stack-link port record and the drop
// FIFO flag.
#include <algorithm>
#include <memory>

#include "tev_field_fixture.h"

namespace {

// Fills the records before each call, so a counter the call does not write keeps this value.
constexpr u64 kMarker = 0x5A5A5A5A5A5A5A5Aull;
constexpr u32 kPort = 53;  // the last NIF MAC
constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;

class VnStats : public FieldBringUp {};

TEST_F(VnStats, MacRecordsReadTheUndividedMemories) {
  plant(fld::NifRxByteDestinationGroupStats_rxUnicastBytes, 0x0123456789ABCDEFull, kPort);
  plant(fld::NifRxSizeGroupStats_rx32768toMtuFrames, 0xFFFFFFFF, kPort);
  plant(fld::NifTxPortStatusGroupStats_olvdFramesSuccessful, 83, kPort);
  plant(fld::NifTxSizeGroupStats_tx32768toMtuFrames, 95, kPort);
  nif_rx_stats_record rx;
  nif_tx_stats_record tx;
  // The marker fills both records before the call, so a counter that is never read would show up.
  std::fill(std::begin(rx.counter), std::end(rx.counter), kMarker);
  std::fill(std::begin(tx.counter), std::end(tx.counter), kMarker);
  EXPECT_EQ(tev_nif_mac_rx_stats(0, 0, 0, kPort, &rx), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nif_mac_tx_stats(0, 0, 0, kPort, &tx), ERR_ASIC_SW_OK);
  EXPECT_EQ(rx.counter[0], 0x0123456789ABCDEFull);
  EXPECT_EQ(rx.counter[37], 0xFFFFFFFFull);
  // Counter 1 was never planted but comes back 0, so it was read and did not keep the marker.
  EXPECT_EQ(rx.counter[1], 0u) << "read, nobody planted it";
  // The planted value 83 lands at index 83 − 39 = 44 of the transmit record.
  EXPECT_EQ(tx.counter[83 - 39], 83u);
  EXPECT_EQ(tx.counter[56], 95u);
  // Every read failing: still 0, the record as it was.
  std::fill(std::begin(rx.counter), std::end(rx.counter), kMarker);
  // Register 0 makes every field read fail. The call still returns OK, and every counter keeps the
  // marker.
  kelfault::fail_always("asic_reg_field_read", 0, kHw);
  EXPECT_EQ(tev_nif_mac_rx_stats(0, 0, 0, kPort, &rx), ERR_ASIC_SW_OK);
  for (u64 c : rx.counter) EXPECT_EQ(c, kMarker);
}

TEST_F(VnStats, NruZeroFillClearsTheUndividedMemories) {
  // The eleven memories, in the order the init is expected to write them.
  const u16 memories[] = {reg::NifRxByteDestinationGroupStats,
                          reg::NifRxByteGroupStats,
                          reg::NifRxPortStatusGroupStats,
                          reg::NifRxSizeGroupStats,
                          reg::NifTxByteDestinationGroupStats,
                          reg::NifTxByteGroupStats,
                          reg::NifTxCollisionGroupStats,
                          reg::NifTxFrameDestinationGroupStats,
                          reg::NifTxIdleByteGroupStats,
                          reg::NifTxPortStatusGroupStats,
                          reg::NifTxSizeGroupStats};
  for (u16 m : memories) poison(m);
  // Only the first write to the receive port-status memory fails. The init returns that failure
  // but goes on to write every later memory.
  kelfault::fail_nth("asic_reg_write", reg::NifRxPortStatusGroupStats, 1, kHw);
  EXPECT_EQ(tev_nif_nru_init(0), kHw);
  EXPECT_EQ(kelfault::written_regs(), std::vector<u16>(std::begin(memories), std::end(memories)));
  // The last memory was zeroed despite the failure, while the failed one keeps its poison.
  EXPECT_TRUE(corners_hold(reg::NifTxSizeGroupStats, 0));
  EXPECT_TRUE(still_poisoned(reg::NifRxPortStatusGroupStats));
}

TEST_F(VnStats, PortRegisterInfoReadsTheTwentyFourBitWords) {
  plant(fld::NifKvrnCpeStatus_linkFaultStatus, 0xC00003);
  plant(fld::SliKvrnCpeStatus_linkFaultStatus, 0xABCDEF);
  // Checks that the field really is 24 bits wide, so the planted words fill it exactly.
  EXPECT_EQ(geometry(reg::NifKvrnCpeStatus).fields[fld::NifKvrnCpeStatus_linkFaultStatus.index].width, 24);
  u64 out[3] = {kMarker, kMarker, kMarker};
  EXPECT_EQ(tev_qim_get_port_reg_info(0, 0, out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out[0], 0xC00003u);
  EXPECT_EQ(out[1], 0xABCDEFu);
  // Only two words are written. The third keeps the marker.
  EXPECT_EQ(out[2], kMarker);
  // Only the second read is reported.
  out[0] = kMarker;
  // A failed first read leaves out[0] as it was and is not reported: the result is still OK.
  kelfault::fail_nth("asic_reg_field_read", reg::NifKvrnCpeStatus, 1, kHw);
  EXPECT_EQ(tev_qim_get_port_reg_info(0, 0, out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out[0], kMarker);
  kelfault::fail_nth("asic_reg_field_read", reg::SliKvrnCpeStatus, 1, kHw);
  // The same failure on the stack-link read is returned.
  EXPECT_EQ(tev_qim_get_port_reg_info(0, 0, out), kHw);
  EXPECT_EQ(tev_qim_get_port_reg_info(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(VnStats, StackLinkPortRecord) {
  // Ports 0 to 11 are valid; 12 is refused below.
  constexpr u32 kSliPort = 11;
  const struct {
    u32 word;
    kel_field_ref field;
  } probes[] = {
      {0, fld::SliRxByteGroupStats_rxBytes},
      {1, fld::SliTxByteGroupStats_txBytes},
      {27, fld::SliTxPortStatusGroupStats_txLateCollisionFrames},
      {42, fld::SliTxPortStatusGroupStats_txOkSingleCollisionFrames},
      {65, fld::SliRxPortStatusGroupStats_rxSymbolErrorFrames},
      {96, fld::SliRxSizeGroupStats_rx32768toMtuFrames},
  };
  // 1000 plus the word's index makes each expected word tell which field it came from.
  for (const auto& p : probes) plant(p.field, 1000 + p.word, kSliPort);
  // The per-cast byte counters are not read.
  for (const kel_field_ref& f : {fld::SliRxByteDestinationGroupStats_rxUnicastBytes,
                                 fld::SliTxByteDestinationGroupStats_txBroadcastBytes,
                                 fld::SliRxByteDestinationGroupStats_rxMulticastBytes})
    plant(f, 7, kSliPort);
  sli_port_stats rec{};
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, kSliPort, &rec), ERR_ASIC_SW_OK);
  // 67 field reads in all. The per-cast counters planted with 7 are not among them, and none of
  // the listed words picks up a 7.
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 67u);
  for (const auto& p : probes) EXPECT_EQ(rec.counters[p.word], 1000u + p.word) << p.word;
  for (u32 w : {2u, 3u, 4u, 5u, 60u, 61u}) EXPECT_EQ(rec.counters[w], 0u) << w;
  // Failures are ORed; a failed read keeps its word.
  rec.counters[42] = 5;
  // Every transmit port-status read fails. Word 42 belongs to that memory, so it keeps 5.
  kelfault::fail_always("asic_reg_field_read", reg::SliTxPortStatusGroupStats, kHw);
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, kSliPort, &rec), kHw);
  EXPECT_EQ(rec.counters[42], 5u);
  // Twelve stack-link ports.
  kelfault::reset();
  watch();
  // Port 12 is refused before any access.
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, 12, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_qim_get_sli_port_stats(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The flag byte is the entry's byte-count bit: a frame-count entry has flag 0.
TEST_F(VnStats, DropFifoFlagIsTheByteCountBit) {
  // Entry 3 is marked as a byte count. Entry 4 gets only FIFO data, which must not set its flag.
  plant(fld::AqmAfdDropBobFifo_isByteCount, 1, 3);
  plant(fld::AqmAfdDropBobFifo_fifoReadData, 0x55, 4);  // counts frames: bit 0 clear
  auto aqm = std::make_unique<qim_aqm_stats>();
  auto drop = std::make_unique<qim_drop_stats>();
  EXPECT_EQ(tev_qim_get_aqm_stats(0, 0, aqm.get()), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_get_drop_stats(0, 0, drop.get()), ERR_ASIC_SW_OK);
  // The AQM and drop records both report flag 1 for entry 3 and 0 for entry 4.
  for (const u8* flags : {aqm->afdDropFifoIsFrameCount, drop->afdDropFifoIsFrameCount}) {
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[4], 0);
  }
  EXPECT_EQ(drop->afdDropFifoData[4], 0x55u);
}

}  // namespace

// NIF MAC statistics: the network-port counter ids 1 to 95 (receive 1 to 38,
// transmit 39 to 95) as one table of the counter's field, memory and width,
// the per-counter readers and the whole-memory snapshot readers. Every read
// is at core 0 with entry = port.
#include <algorithm>
#include <iterator>

#include "nif_internal.h"
#include "tev_kit.h"
#include "tev_stats_memories.h"

namespace nif {

// Counter id k is row k - 1; the fields are named in the split memories
// (tev::stats_field gives the variant's).
const stats_counter kStatsCounters[kStatsCounterCount] = {
    {fld::NifRxByteDestinationGroupStats0_rxUnicastBytes, 64},              // 1
    {fld::NifRxByteDestinationGroupStats0_rxMulticastBytes, 64},            // 2
    {fld::NifRxByteDestinationGroupStats0_rxBroadcastBytes, 64},            // 3
    {fld::NifRxByteGroupStats0_rxBytes, 64},                                // 4
    {fld::NifRxPortStatusGroupStats0_rxIpgViolationFrames, 36},             // 5
    {fld::NifRxPortStatusGroupStats0_rxMacOverrunFrames, 36},               // 6
    {fld::NifRxPortStatusGroupStats0_rxSymbolErrorFrames, 36},              // 7
    {fld::NifRxPortStatusGroupStats0_rxCollisionFragments, 36},             // 8
    {fld::NifRxPortStatusGroupStats0_rxValidUndersizeFrames, 36},           // 9
    {fld::NifRxPortStatusGroupStats0_rxInvalidOversizeFrames, 36},          // 10
    {fld::NifRxPortStatusGroupStats0_rxValidOversizeFrames, 36},            // 11
    {fld::NifRxPortStatusGroupStats0_rxFcsErrorFrames, 36},                 // 12
    {fld::NifRxPortStatusGroupStats0_rxUnicastFrames, 36},                  // 13
    {fld::NifRxPortStatusGroupStats0_rxMulticastFrames, 36},                // 14
    {fld::NifRxPortStatusGroupStats0_rxBroadcastFrames, 36},                // 15
    {fld::NifRxPortStatusGroupStats0_rxPauseFrames, 36},                    // 16
    {fld::NifRxPortStatusGroupStats0_rxCos0PauseFrames, 36},                // 17
    {fld::NifRxPortStatusGroupStats0_rxCos1PauseFrames, 36},                // 18
    {fld::NifRxPortStatusGroupStats0_rxCos2PauseFrames, 36},                // 19
    {fld::NifRxPortStatusGroupStats0_rxCos3PauseFrames, 36},                // 20
    {fld::NifRxPortStatusGroupStats0_rxCos4PauseFrames, 36},                // 21
    {fld::NifRxPortStatusGroupStats0_rxCos5PauseFrames, 36},                // 22
    {fld::NifRxPortStatusGroupStats0_rxCos6PauseFrames, 36},                // 23
    {fld::NifRxPortStatusGroupStats0_rxCos7PauseFrames, 36},                // 24
    {fld::NifRxPortStatusGroupStats0_rxOamProcessedFrames, 36},             // 25
    {fld::NifRxPortStatusGroupStats0_rxOamDroppedFrames, 36},               // 26
    {fld::NifRxSizeGroupStats0_rx64ByteFrames, 36},                         // 27
    {fld::NifRxSizeGroupStats0_rx65to127ByteFrames, 36},                    // 28
    {fld::NifRxSizeGroupStats0_rx128to255ByteFrames, 36},                   // 29
    {fld::NifRxSizeGroupStats0_rx256to511ByteFrames, 36},                   // 30
    {fld::NifRxSizeGroupStats0_rx512to1023ByteFrames, 36},                  // 31
    {fld::NifRxSizeGroupStats0_rx1024to1518ByteFrames, 36},                 // 32
    {fld::NifRxSizeGroupStats0_rx1519to2047ByteFrames, 36},                 // 33
    {fld::NifRxSizeGroupStats0_rx2048to4095ByteFrames, 36},                 // 34
    {fld::NifRxSizeGroupStats0_rx4096to8191ByteFrames, 36},                 // 35
    {fld::NifRxSizeGroupStats0_rx8192to16383ByteFrames, 36},                // 36
    {fld::NifRxSizeGroupStats0_rx16384to32767ByteFrames, 36},               // 37
    {fld::NifRxSizeGroupStats0_rx32768toMtuFrames, 36},                     // 38
    {fld::NifTxByteDestinationGroupStats0_txUnicastBytes, 64},              // 39
    {fld::NifTxByteDestinationGroupStats0_txMulticastBytes, 64},            // 40
    {fld::NifTxByteDestinationGroupStats0_txBroadcastBytes, 64},            // 41
    {fld::NifTxByteGroupStats0_txBytes, 64},                                // 42
    {fld::NifTxCollisionGroupStatsCore0_tx1CollisionFrames, 32},            // 43
    {fld::NifTxCollisionGroupStatsCore0_tx2CollisionFrames, 32},            // 44
    {fld::NifTxCollisionGroupStatsCore0_tx3CollisionFrames, 32},            // 45
    {fld::NifTxCollisionGroupStatsCore0_tx4CollisionFrames, 32},            // 46
    {fld::NifTxCollisionGroupStatsCore0_tx5CollisionFrames, 32},            // 47
    {fld::NifTxCollisionGroupStatsCore0_tx6CollisionFrames, 32},            // 48
    {fld::NifTxCollisionGroupStatsCore0_tx7CollisionFrames, 32},            // 49
    {fld::NifTxCollisionGroupStatsCore0_tx8CollisionFrames, 32},            // 50
    {fld::NifTxCollisionGroupStatsCore0_tx9CollisionFrames, 32},            // 51
    {fld::NifTxCollisionGroupStatsCore0_tx10CollisionFrames, 32},           // 52
    {fld::NifTxCollisionGroupStatsCore0_tx11CollisionFrames, 32},           // 53
    {fld::NifTxCollisionGroupStatsCore0_tx12CollisionFrames, 32},           // 54
    {fld::NifTxCollisionGroupStatsCore0_tx13CollisionFrames, 32},           // 55
    {fld::NifTxCollisionGroupStatsCore0_tx14CollisionFrames, 32},           // 56
    {fld::NifTxCollisionGroupStatsCore0_tx15CollisionFrames, 32},           // 57
    {fld::NifTxCollisionGroupStatsCore0_txExcessiveCollisionFrames, 32},    // 58
    {fld::NifTxFrameDestinationGroupStats0_txUnicastFrames, 36},            // 59
    {fld::NifTxFrameDestinationGroupStats0_txMulticastFrames, 36},          // 60
    {fld::NifTxFrameDestinationGroupStats0_txBroadcastFrames, 36},          // 61
    {fld::NifTxFrameDestinationGroupStats0_txOamFrames, 36},                // 62
    {fld::NifTxFrameDestinationGroupStats0_txPauseFrames, 36},              // 63
    {fld::NifTxFrameDestinationGroupStats0_txCos0PauseFrames, 36},          // 64
    {fld::NifTxFrameDestinationGroupStats0_txCos1PauseFrames, 36},          // 65
    {fld::NifTxFrameDestinationGroupStats0_txCos2PauseFrames, 36},          // 66
    {fld::NifTxFrameDestinationGroupStats0_txCos3PauseFrames, 36},          // 67
    {fld::NifTxFrameDestinationGroupStats0_txCos4PauseFrames, 36},          // 68
    {fld::NifTxFrameDestinationGroupStats0_txCos5PauseFrames, 36},          // 69
    {fld::NifTxFrameDestinationGroupStats0_txCos6PauseFrames, 36},          // 70
    {fld::NifTxFrameDestinationGroupStats0_txCos7PauseFrames, 36},          // 71
    {fld::NifTxIdleByteGroupStats0_txExtraIdleBytes, 64},                   // 72
    {fld::NifTxPortStatusGroupStatsCore0_systemFcsErrorFrames, 32},         // 73
    {fld::NifTxPortStatusGroupStatsCore0_txMacUnderrunFrames, 32},          // 74
    {fld::NifTxPortStatusGroupStatsCore0_txOversizeFrames, 32},             // 75
    {fld::NifTxPortStatusGroupStatsCore0_txLateCollisionFrames, 32},        // 76
    {fld::NifTxPortStatusGroupStatsCore0_txExcessiveDeferralFrames, 32},    // 77
    {fld::NifTxPortStatusGroupStatsCore0_txOkSingleCollisionFrames, 32},    // 78
    {fld::NifTxPortStatusGroupStatsCore0_txOkMultipleCollisionFrames, 32},  // 79
    {fld::NifTxPortStatusGroupStatsCore0_txDeferredFrames, 32},             // 80
    {fld::NifTxPortStatusGroupStatsCore0_olvdFramesDropped, 32},            // 81
    {fld::NifTxPortStatusGroupStatsCore0_olvdFramesTruncated, 32},          // 82
    {fld::NifTxPortStatusGroupStatsCore0_olvdFramesSuccessful, 32},         // 83
    {fld::NifTxSizeGroupStats0_tx64ByteFrames, 36},                         // 84
    {fld::NifTxSizeGroupStats0_tx65to127ByteFrames, 36},                    // 85
    {fld::NifTxSizeGroupStats0_tx128to255ByteFrames, 36},                   // 86
    {fld::NifTxSizeGroupStats0_tx256to511ByteFrames, 36},                   // 87
    {fld::NifTxSizeGroupStats0_tx512to1023ByteFrames, 36},                  // 88
    {fld::NifTxSizeGroupStats0_tx1024to1518ByteFrames, 36},                 // 89
    {fld::NifTxSizeGroupStats0_tx1519to2047ByteFrames, 36},                 // 90
    {fld::NifTxSizeGroupStats0_tx2048to4095ByteFrames, 36},                 // 91
    {fld::NifTxSizeGroupStats0_tx4096to8191ByteFrames, 36},                 // 92
    {fld::NifTxSizeGroupStats0_tx8192to16383ByteFrames, 36},                // 93
    {fld::NifTxSizeGroupStats0_tx16384to32767ByteFrames, 36},               // 94
    {fld::NifTxSizeGroupStats0_tx32768toMtuFrames, 36},                     // 95
};

// The NIF statistics memories the counter fields live in, receive ones first. Nothing in this file
// indexes into it; the snapshot readers keep their own per-record lists.
const u16 kStatsMemories[kStatsMemoryCount] = {
    reg::NifRxByteDestinationGroupStats0,
    reg::NifRxByteGroupStats0,
    reg::NifRxPortStatusGroupStats0,
    reg::NifRxSizeGroupStats0,
    reg::NifTxByteDestinationGroupStats0,
    reg::NifTxByteGroupStats0,
    reg::NifTxCollisionGroupStatsCore0,
    reg::NifTxFrameDestinationGroupStats0,
    reg::NifTxIdleByteGroupStats0,
    reg::NifTxPortStatusGroupStatsCore0,
    reg::NifTxSizeGroupStats0,
};

// Maps a counter id to its table row, id k to row k - 1: id 39 gives row 38, the transmit unicast
// byte counter. Id 0 and any id above kStatsCounterCount (95, as the static_assert below fixes)
// give nullptr, so callers must check before dereferencing.
const stats_counter* stats_counter_of(u32 id) {
  // The id >= 1 test comes first so that id - 1 is never computed for id 0, where it would wrap to
  // 0xFFFFFFFF.
  return id >= 1 && id <= kStatsCounterCount ? &kStatsCounters[id - 1] : nullptr;
}

}  // namespace nif

namespace {

using nif::kStatsCounters;

// Receive counters are rows 0 to 37 (ids 1 to 38) and transmit counters rows 38 to 94 (ids 39 to
// 95). kRxCounters therefore doubles as the first transmit row.
constexpr u32 kRxCounters = 38;
constexpr u32 kTxCounters = 57;
// The split must cover the whole table, and each record must be exactly one u64 per counter, so
// that slot k of a record is row first + k. Adding a counter means changing the table, these
// counts and the record types together.
static_assert(kRxCounters + kTxCounters == nif::kStatsCounterCount);
static_assert(sizeof(nif_rx_stats_record) == kRxCounters * sizeof(u64) &&
              sizeof(nif_tx_stats_record) == kTxCounters * sizeof(u64));

// One field read per counter into a cleared 8-byte value; a failed read
// keeps the slot as the caller left it.
void read_counters(u32 asic, u32 port, u32 first, u32 count, u64* slots) {
  // Slot k takes row first + k, so first is 0 for a receive record and kRxCounters for a transmit
  // one.
  for (u32 k = 0; k < count; ++k) {
    u64 value = 0;
    // The table names fields of the split memories, and tev::stats_field turns each into the
    // variant's field before the read at entry = port. A failed read leaves slots[k] untouched and
    // its status is dropped, so a caller cannot tell a failed counter from a value it prefilled.
    if (tev::field_read(asic, tev::stats_field(kStatsCounters[first + k].field), {.entry = port}, &value) ==
        ERR_ASIC_SW_OK)
      slots[k] = value;
  }
}

// The memories of each record, each read whole once by the snapshot readers.
constexpr u16 kRxMemories[] = {reg::NifRxByteDestinationGroupStats0, reg::NifRxByteGroupStats0,
                               reg::NifRxPortStatusGroupStats0, reg::NifRxSizeGroupStats0};
// The transmit memories are in a different order from kStatsMemories. The order is free because
// snapshot finds each counter's memory by searching for its register, but the register of every
// field in the transmit row range must appear here.
constexpr u16 kTxMemories[] = {reg::NifTxByteDestinationGroupStats0,
                               reg::NifTxByteGroupStats0,
                               reg::NifTxFrameDestinationGroupStats0,
                               reg::NifTxIdleByteGroupStats0,
                               reg::NifTxPortStatusGroupStatsCore0,
                               reg::NifTxCollisionGroupStatsCore0,
                               reg::NifTxSizeGroupStats0};
// Words of the largest entry among them.
constexpr u32 kStatsImageWords =
    std::max({regwords::NifRxByteDestinationGroupStats0, regwords::NifRxByteGroupStats0,
              regwords::NifRxPortStatusGroupStats0, regwords::NifRxSizeGroupStats0,
              regwords::NifTxByteDestinationGroupStats0, regwords::NifTxByteGroupStats0,
              regwords::NifTxFrameDestinationGroupStats0, regwords::NifTxIdleByteGroupStats0,
              regwords::NifTxPortStatusGroupStatsCore0, regwords::NifTxCollisionGroupStatsCore0,
              regwords::NifTxSizeGroupStats0});

// Reads every memory of the record whole (all reads made); only when all
// worked is the record cleared and filled from the images.
template <size_t M>
tev_status snapshot(u32 asic, u32 port, const u16 (&memories)[M], u32 first, u32 count, u64* slots) {
  // One zeroed image per memory, each as wide as the largest entry so that any of the memories
  // fits. The array is on the stack: M times kStatsImageWords words.
  u32 images[M][kStatsImageWords] = {};
  tev_status st = ERR_ASIC_SW_OK;
  // Every read is made even after one fails, and their statuses are ORed, so a single call carries
  // the bits of all failing memories.
  for (size_t m = 0; m < M; ++m) st |= tev::reg_read(asic, memories[m], {.entry = port}, images[m]);
  // Any read failure returns here with the record untouched. Unlike read_counters, this reader
  // fills all slots or none.
  if (st != ERR_ASIC_SW_OK) return st;
  std::fill_n(slots, count, u64{0});
  for (u32 k = 0; k < count; ++k) {
    const kel_field_ref& f = kStatsCounters[first + k].field;
    // Index of the memory whose register holds this counter's field, found by a linear search over
    // the M registers. For the seven transmit memories that is at most seven compares per counter.
    const size_t m = std::find(std::begin(memories), std::end(memories), f.reg) - std::begin(memories);
    u64 value = 0;
    // Field extraction works from the image, not the chip. A failure is ORed into the result, but
    // the slot still takes value, so one bad field neither stops the loop nor leaves an older
    // count behind.
    st |= tev::field_get(asic, f, images[m], &value);
    slots[k] = value;
  }
  // By this point st can hold only field_get failures, since any read failure returned earlier.
  return st;
}

}  // namespace

extern "C" {

// Failed reads show only as slots that kept their content; the result is 0.
tev_status tev_nif_mac_rx_stats(u32 asic, u32, u32, u32 port, nif_rx_stats_record* record) {
  // Only a null record is reported. Failures of the per-counter reads are not, so this returns
  // ERR_ASIC_SW_OK even if every read failed.
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  // Rows 0 to 37 fill the 38 receive slots.
  read_counters(asic, port, 0, kRxCounters, record->counter);
  return ERR_ASIC_SW_OK;
}
tev_status tev_nif_mac_tx_stats(u32 asic, u32, u32, u32 port, nif_tx_stats_record* record) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  // Transmit slots start at row kRxCounters, so slot 0 holds id 39, the transmit unicast bytes.
  read_counters(asic, port, kRxCounters, kTxCounters, record->counter);
  return ERR_ASIC_SW_OK;
}

// The snapshot variant reads the four receive memories whole. It then either fills every slot or
// leaves the record untouched, and it returns the read and extraction status.
tev_status tev_nif_mac_rx_stats0(u32 asic, u32, u32, u32 port, nif_mac_rx_stats* record) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  return snapshot(asic, port, kRxMemories, 0, kRxCounters, record->counter);
}
tev_status tev_nif_mac_tx_stats0(u32 asic, u32, u32, u32 port, nif_mac_tx_stats* record) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  // Uses the same row range as tev_nif_mac_tx_stats, but the data comes from the seven transmit
  // memories, each read once rather than once per counter.
  return snapshot(asic, port, kTxMemories, kRxCounters, kTxCounters, record->counter);
}

}  // extern "C"

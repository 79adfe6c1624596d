// Die temperature of VN: one monitor behind the same JTAG data-register
// controller as VK's sensors, driven by a table of its own whose data words
// are 64 bits. The last scan's bits 2 to 9 are the temperature plus 95.
#include "tev_api.h"
#include "tev_temp_walk.h"

namespace {

constexpr u32 kCodeShift = 2;
constexpr u64 kCodeMask = 0xFF;
constexpr s32 kCodeOffset = 95;

constexpr u64 halves(u32 low, u32 high) { return u64{high} << 32 | low; }

}  // namespace

extern "C" {

using namespace tev::temp;

// Each line one group of the table: settle, data-register length, scan.
const temp_seq_step64 zemv_temp_seq[TEV_TEMP_SEQ64_STEPS] = {
    {kClearData, 0},
    {kSleep, 2},
    {kTdrSize, 16},
    {kInstruction, 68},
    {kSleep, 2},
    {kTdrSize, 6},
    {kShiftData, halves(12, 14)},
    {kSleep, 11},
    {kTdrSize, 6},
    {kShiftData, halves(13, 12)},
    {kSleep, 2},
    {kTdrSize, 6},
    {kShiftData, halves(1, 13)},
    {kSleep, 11},
    {kTdrSize, 6},
    {kShiftData, halves(9, 1)},
    {kSleep, 2},
    {kTdrSize, 6},
    {kShiftData, halves(11, 9)},
    {kSleep, 2},
    {kTdrSize, 16},
    {kInstruction, 72},
    {kSleep, 2},
    {kTdrSize, 12},
    {kShiftData, halves(2560, 2560)},
    {kSleep, 126},
    {kTdrSize, 16},
    {kInstruction, 72},
    {kSleep, 2},
    {kTdrSize, 12},
    {kShiftData, halves(2561, 2560)},
    {kSleep, 6126},
    {kTdrSize, 16},
    {kInstruction, 73},
    {kSleep, 2},
    {kTdrSize, 11},
    {kShiftData, halves(0, 426)},
    {kSleep, 2},
    {kTdrSize, 16},
    {kInstruction, 72},
    {kSleep, 2},
    {kTdrSize, 12},
    {kShiftData, halves(2593, 2561)},
    {kSleep, 1526},
    {kTdrSize, 16},
    {kInstruction, 73},
    {kSleep, 2},
    {kTdrSize, 11},
    {kShiftData, halves(0, 426)},
    {kSleep, 2},
    {kTdrSize, 16},
    {kInstruction, 72},
    {kSleep, 2},
    {kTdrSize, 12},
    {kShiftData, halves(2592, 2593)},
    {kSleep, 2},
    {kTdrSize, 16},
    {kInstruction, 72},
    {kSleep, 2},
    {kTdrSize, 12},
    {kShiftData, halves(2720, 2592)},
    {kSleep, 126},
    {kTdrSize, 16},
    {kInstruction, 72},
    {kSleep, 2},
    {kTdrSize, 12},
    {kShiftData, halves(2721, 2720)},
    {kSleep, 7651},
    {kTdrSize, 16},
    {kInstruction, 73},
    {kSleep, 2},
    {kTdrSize, 11},
    {kShiftData, halves(0, 490)},
    {kEnd, 0},
};

// The sensor id only names the reading in the trace. A reading of exactly 0
// degrees cannot be told from a dead monitor: callers treat it as none.
tev_status tev_asic_temp_get(u32 asic, u32 sensor, u32* temperature) {
  if (!temperature) return ERR_ASIC_SW_INVALID_PARAM;
  u64 reading = 0;
  const auto as_is = [](const temp_seq_step64& row) { return step{row.kind, row.value}; };
  if (walk(asic, sensor, zemv_temp_seq, as_is, &reading) != ERR_ASIC_SW_OK) {
    *temperature = 0;
    return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  }
  const s32 t = static_cast<s32>((reading >> kCodeShift) & kCodeMask) - kCodeOffset;
  *temperature = static_cast<u32>(t);
  return t == 0 ? ERR_ASIC_SW_UNSUPPORTED_FEATURE : ERR_ASIC_SW_OK;
}

}  // extern "C"

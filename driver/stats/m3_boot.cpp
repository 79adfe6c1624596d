// Start of one on-chip M3 core: through the boot mailbox in core 0's SRAM when
// the chip boots locked, otherwise by releasing the core's reset.
#include "tev_api.h"
#include "regdb_families.h"
#include "tev_kit.h"

namespace {

constexpr u32 kCores = 4;

// One 16-byte mailbox record per core 1 to 3, in the SRAM window of core 0.
constexpr u32 kMailbox = 0x285002D0;
constexpr u32 kMailboxStride = 16;
constexpr u32 kGoOffset = 0;
constexpr u32 kCoreWordOffset = 4;
constexpr u32 kEntryOffset = 8;
constexpr u32 kMarkerOffset = 12;
constexpr u32 kCoreWordTag = 0x300;
// The marker the boot ROM expects in every record.
constexpr u32 kMailboxMarker = 0x4D33B007;

// Where core N starts in its own address space.
constexpr u32 kBootEntryCore1 = 0x1FF00408;
constexpr u32 kBootEntryStride = 0x40000;

bool mailbox_serves(u32 core) { return core >= 1 && core < kCores; }

void mailbox_boot(u32 asic, u32 core) {
  const u32 record = kMailbox + kMailboxStride * (core - 1);
  // The go word last: the core reads the record once it sees it.
  tev_write_raw(asic, record + kEntryOffset, kBootEntryCore1 + kBootEntryStride * (core - 1));
  tev_write_raw(asic, record + kCoreWordOffset, kCoreWordTag | core);
  tev_write_raw(asic, record + kMarkerOffset, kMailboxMarker);
  tev_write_raw(asic, record + kGoOffset, 1);
}

}  // namespace

extern "C" {

tev_status m3_core_start(u32 asic, u32 core) {
  u16 locked = 0;
  const tev_status st = tev::field_read(asic, fld::TreBootLockedReg_bootLocked, {}, &locked);
  if (locked) {
    if (!mailbox_serves(core)) return ERR_ASIC_SW_INVALID_PARAM;
    mailbox_boot(asic, core);
    return ERR_ASIC_SW_OK;
  }
  if (core >= kCores) return st | ERR_ASIC_SW_INVALID_PARAM;
  return st | tev::field_write(asic, fld::TreResetControl_islandM3CoreNReset[core], {}, u16{0});
}

}  // extern "C"

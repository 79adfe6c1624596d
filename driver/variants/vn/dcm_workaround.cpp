// The DCM counter workaround of VN: the DCM debug buses, both external counter
// comparators and the embedded logic analyser (ELAM) of every ASIC are set up,
// then one descriptor transfer is run on the CDE DMA queues of each (the
// toggle). The comparator status word is logged before, during and after, in
// "/tmp/asic_workaround.log", rewritten by every call.
#include <cstdio>
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "zos.h"
#include "ztime.h"

// The log of the call under way, null between calls (or when it could not be
// opened).
FILE* asic_workaround_fd = nullptr;

namespace {

using tev::on_fail;

constexpr char kLogPath[] = "/tmp/asic_workaround.log";

// ---------------------------------------------------------------------------
// Set-up

// The DCM registers of a block: its control and pass-through multiplexer,
// written at every TLA where the block has several.
struct dcm_block {
  u16 control;
  u16 pass_thru;
  u8 tla;
};
constexpr u8 kOne = 0;
constexpr u8 kEvery = tev::kAllTlas;
#define DCM_BLOCK(B, tla) \
  { reg::B##DcmControlReg, reg::B##DcmPassThruMuxReg, tla }
constexpr dcm_block kBlocks[] = {
    DCM_BLOCK(Aqm, kOne),   DCM_BLOCK(Ase, kEvery), DCM_BLOCK(Bsp, kOne),   DCM_BLOCK(Cci, kOne),
    DCM_BLOCK(Cde, kOne),   DCM_BLOCK(Cmm, kOne),   DCM_BLOCK(Dmc, kOne),   DCM_BLOCK(Dpe, kOne),
    DCM_BLOCK(Egr, kOne),   DCM_BLOCK(Ele, kOne),   DCM_BLOCK(Epf, kOne),   DCM_BLOCK(Epp, kOne),
    DCM_BLOCK(Eqc, kOne),   DCM_BLOCK(Esm, kOne),   DCM_BLOCK(Eth, kOne),   DCM_BLOCK(Fpe, kEvery),
    DCM_BLOCK(Fps, kEvery), DCM_BLOCK(Frw, kOne),   DCM_BLOCK(Fse, kEvery), DCM_BLOCK(Hsh, kEvery),
    DCM_BLOCK(Idt, kOne),   DCM_BLOCK(Igr, kOne),   DCM_BLOCK(Ile, kOne),   DCM_BLOCK(Ipf, kOne),
    DCM_BLOCK(Ipp, kOne),   DCM_BLOCK(Iqm, kOne),   DCM_BLOCK(Ism, kOne),   DCM_BLOCK(Lil, kEvery),
    DCM_BLOCK(Mce, kOne),   DCM_BLOCK(Msc, kEvery), DCM_BLOCK(Nfl, kOne),   DCM_BLOCK(Nif, kOne),
    DCM_BLOCK(Oft, kEvery), DCM_BLOCK(Pbc, kOne),   DCM_BLOCK(Plc, kOne),   DCM_BLOCK(Pxc, kOne),
    DCM_BLOCK(Rmu, kOne),   DCM_BLOCK(Rre, kOne),   DCM_BLOCK(Rwe, kOne),   DCM_BLOCK(Sec, kOne),
    DCM_BLOCK(Sif, kOne),   DCM_BLOCK(Sli, kOne),   DCM_BLOCK(Spq, kOne),   DCM_BLOCK(Sqs, kOne),
    DCM_BLOCK(Sup, kOne),   DCM_BLOCK(Taq, kEvery), DCM_BLOCK(Tfq, kEvery), DCM_BLOCK(Tlq, kEvery),
    DCM_BLOCK(Tre, kOne),   DCM_BLOCK(Tsq, kEvery), DCM_BLOCK(Uhd, kOne),   DCM_BLOCK(Xba, kOne),
    DCM_BLOCK(Xbf, kOne),
};
#undef DCM_BLOCK
static_assert(std::size(kBlocks) == 53);

// Control selects 2 and data selects 1 on both halves of the pass-through.
constexpr u32 kPassThruBothHalves = 102;

// A whole-register write of up to two words.
struct reg_image {
  u16 reg;
  tev::at c;
  u32 w[2];
};
constexpr bool fits(const reg_image* rows, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (tev::entry_words(rows[i].reg) > std::size(rows[i].w)) return false;
  return true;
}
constexpr u32 kAllOnes = 0xFFFFFFFF;
// After the blocks: the flow-monitor view of the debug bus, the two debug buses
// each with its comparator (enabled, compared with all ones), the trigger
// memories counting on word 1, and the ELAM bus initialised.
constexpr reg_image kDcmSetup[] = {
    {reg::NflDcmControlReg, {}, {0}},
    {reg::NflDcmPassThruMuxReg, {}, {16}},         // passThruMuxCntrlSel1 1
    {reg::NflDcmViewMuxReg, {}, {122, 0x7AFE00}},  // CntrlSel1 122; CntrlSel0 0xFE, DataSel 0x7A
    {reg::DcmDebugBus0Select, {}, {4112}},         // control1Select 1, data1Select 1
    {reg::DcmDebugBus0Config, {}, {2}},            // opSel
    {reg::DcmExternalCntrCmp, {.entry = 0}, {kAllOnes, kAllOnes}},
    {reg::DcmDebugBus1Select, {}, {12850}},  // control 2 and 3, data 2 and 3
    {reg::DcmDebugBus1Config, {}, {2}},
    {reg::DcmExternalCntrCmp, {.entry = 1}, {kAllOnes, kAllOnes}},
    {reg::DcmTriggerMem, {.inst = 0}, {1024}},  // counterIncWord1
    {reg::DcmTriggerMem, {.inst = 1}, {1024}},
    {reg::DcmModeReg, {}, {0}},
    {reg::DcmInitializationReg0, {}, {1}},  // initializeElamBus
};
static_assert(fits(kDcmSetup, std::size(kDcmSetup)));

// ELAM control words of one capture engine (an entry of DcmElamControl), by
// byte offset into the entry.
struct elam_word {
  u32 offset;
  u32 value;
};
constexpr u32 kTrigger = 104;  // trigState 0-3 ... init 14, tsSel 15
constexpr u32 kArm = 112;      // armed 0, ... clrCntr 7-10, ...
constexpr u32 kMmAddr = 144;
constexpr u32 kMaskData = 152;
constexpr u32 kMatchData = 160;
constexpr u32 kLutEnable = 216;       // lutMmEnable 0-7, ceMmEnable 8-11
constexpr u32 kTriggerInit = 0x400F;  // trigger state 15 with init
constexpr u32 kTriggerRun = 0xF;      // init released
// Programming: trigger state 15, the look-up table enabled, then the mask
// memory from address 0 (a single bit in its fifth word) and the match memory
// cleared from address 0.
constexpr elam_word kElamStart[] = {
    {kTrigger, kTriggerInit}, {kTrigger, kTriggerRun}, {kLutEnable, 1}, {kMmAddr, 0}};
constexpr u32 kMaskWords[] = {0, 0, 0, 0, 128, 0, 0, 0, 0, 0};
constexpr u32 kMatchWords = 10;
// Armed with every counter cleared, then the trigger re-initialised.
constexpr elam_word kElamArm[] = {{kArm, 0x781}, {kTrigger, kTriggerInit}, {kTrigger, kTriggerRun}};

// One word at a byte offset into entry 0 (or the given entry) of a register,
// by raw write: 0, or 1 when the write fails. An entry the database cannot
// place is not written and counts as a failed write.
u32 raw_at(u32 asic, u16 reg_id, u32 offset, u32 value, u32 entry = 0) {
  u32 address = 0;
  if (asic_reg_get_addr(asic, 0, 0, 0, entry, reg_id, &address) != ERR_ASIC_SW_OK) return 1;
  return tev_write_raw(asic, address + offset, value);
}

u32 elam_write(u32 asic, u32 engine, u32 offset, u32 value) {
  return raw_at(asic, reg::DcmElamControl, offset, value, engine);
}
template <size_t N>
tev_status elam_words(u32 asic, u32 engine, const elam_word (&words)[N]) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const elam_word& w : words) st |= elam_write(asic, engine, w.offset, w.value);
  return st;
}
tev_status elam_program(u32 asic, u32 engine) {
  tev_status st = elam_words(asic, engine, kElamStart);
  for (u32 mask : kMaskWords) st |= elam_write(asic, engine, kMaskData, mask);
  st |= elam_write(asic, engine, kMmAddr, 0);
  for (u32 i = 0; i < kMatchWords; ++i) st |= elam_write(asic, engine, kMatchData, 0);
  return st;
}

// Every access of the set-up counts, and none stops it.
tev_status dcm_setup(u32 asic) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const dcm_block& b : kBlocks) {
    st |= tev::first_word_write(asic, b.control, {.tla = b.tla}, 0);
    st |= tev::first_word_write(asic, b.pass_thru, {.tla = b.tla}, kPassThruBothHalves);
  }
  for (const reg_image& r : kDcmSetup) st |= tev::reg_write(asic, r.reg, r.c, r.w);
  st |= elam_program(asic, 0);
  st |= tev::first_word_write(asic, reg::DcmInitializationReg1, {}, 1);
  st |= elam_program(asic, 1);
  st |= elam_words(asic, 0, kElamArm);
  st |= elam_words(asic, 1, kElamArm);
  return st;
}

// ---------------------------------------------------------------------------
// Toggle

// Two 32-byte loopback records in ASIC memory, the buffers of the transfer.
constexpr u32 kLoopbackBase = 0x28520000;
constexpr u32 kLoopback[] = {0x8CFF8, 0x8CFF8, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0x0FFEFFFF, 0,
                             0x8CFF8, 0x8CFF8, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0x0FFFFFFF, 0};

struct reg_word {
  u16 reg;
  u32 value;
};
// The internal descriptor queue of each direction: read pointers at 0, then
// write pointer 4, three entries from 0.
constexpr reg_word kRxReadPointers[] = {{reg::CdeDmaRxP2AIntDescRdPtr, 0},
                                        {reg::CdeDmaRxP2AIntDescUpdRdPtr, 0}};
constexpr reg_word kRxWritePointers[] = {{reg::CdeDmaRxP2AIntDescWrPtr, 4},
                                         {reg::CdeDmaRxP2AIntDescNumEntries, 3},
                                         {reg::CdeDmaRxP2AIntDescStartPtr, 0}};
constexpr reg_word kTxReadPointers[] = {{reg::CdeDmaTxA2PIntDescRdPtr, 0},
                                        {reg::CdeDmaTxA2PIntDescUpdRdPtr, 0}};
constexpr reg_word kTxWritePointers[] = {{reg::CdeDmaTxA2PIntDescWrPtr, 4},
                                         {reg::CdeDmaTxA2PIntDescNumEntries, 3},
                                         {reg::CdeDmaTxA2PIntDescStartPtr, 0}};

// One descriptor of each direction, four words at a byte offset of the
// descriptor memories: the receive side points at a loopback record, the
// transmit side at the CPU-subsystem window.
struct descriptor_pass {
  u32 offset;
  u32 rx[4];
  u32 tx[4];
};
constexpr descriptor_pass kPasses[] = {
    {0, {0x70000000, 0, 7168, kLoopbackBase}, {28, 0, 8192, 0x2E000090}},
    {16, {0x7000001C, 0, 7168, kLoopbackBase + 32}, {28, 0, 8192, 0x2E000090}},
};

// Descriptor-queue set-up and start after the passes.
constexpr reg_word kQueueSetup[] = {
    {reg::CdeDmaRxP2AXfrControl, 11},    {reg::CdeDmaTxA2PXfrControl, 11},
    {reg::CdeDmaRxP2ADescQueueType, 0},  {reg::CdeDmaTxA2PDescQueueType, 0},
    {reg::CdeDmaRxP2ADescQueueLocal, 1},
};
constexpr u32 kExtStartLow = 0;
constexpr u32 kExtStartHigh = 0x2E000000;
constexpr u32 kQueueSetupSettleUs = 100;
constexpr u32 kQueueStartSettleUs = 20;

// Raw writes of the toggle. Their failures are reported from the second
// pass's transmit write pointer on; the writes before it are made without
// looking at their results.
struct raw_writer {
  u32 asic;
  bool reported = false;
  tev_status st = ERR_ASIC_SW_OK;

  void into(u16 reg_id, u32 offset, u32 value) { take(raw_at(asic, reg_id, offset, value)); }
  void to(u32 address, u32 value) { take(tev_write_raw(asic, address, value)); }
  template <size_t N>
  void words(const reg_word (&rows)[N]) {
    for (const reg_word& r : rows) into(r.reg, 0, r.value);
  }
  void descriptor(u16 mem, u32 offset, const u32 (&w)[4]) {
    for (u32 i = 0; i < std::size(w); ++i) into(mem, offset + 4 * i, w[i]);
  }
  void take(u32 failed) {
    if (reported) st |= failed;
  }
};

// One pass; from its transmit write pointer on, failures are reported when
// report_tx is set.
void run_pass(raw_writer& raw, const descriptor_pass& p, bool report_tx) {
  raw.words(kRxReadPointers);
  raw.words(kRxWritePointers);
  raw.descriptor(reg::CdePteDmaRxDescMem, p.offset, p.rx);
  raw.words(kTxReadPointers);
  raw.reported = raw.reported || report_tx;
  raw.words(kTxWritePointers);
  raw.descriptor(reg::CdePteDmaTxDescMem, p.offset, p.tx);
}

tev_status toggle(u32 asic) {
  raw_writer raw{asic};
  for (u32 i = 0; i < std::size(kLoopback); ++i) raw.to(kLoopbackBase + 4 * i, kLoopback[i]);
  run_pass(raw, kPasses[0], false);
  run_pass(raw, kPasses[1], true);
  raw.words(kQueueSetup);
  raw.into(reg::CdeDmaTxA2PExtDescStartAddr, 0, kExtStartLow);
  raw.into(reg::CdeDmaTxA2PExtDescStartAddr, 4, kExtStartHigh);
  zt_usleep(kQueueSetupSettleUs);
  raw.into(reg::CdeDmaTxA2PDescQueueEnable, 0, 1);
  raw.into(reg::CdeDmaRxP2ADescQueueEnable, 0, 1);
  zt_usleep(kQueueStartSettleUs);
  return raw.st;
}

// ---------------------------------------------------------------------------
// Log

// The comparator status word; 0 when it could not be read. Both the read's and
// the field get's statuses count.
u32 comparator_status(u32 asic, tev_status* st) {
  tev::image_of<reg::DcmExternalCntrCmpStatus> img;
  *st |= tev::reg_read(asic, reg::DcmExternalCntrCmpStatus, {}, img.w);
  u32 value = 0;
  *st |= tev::field_get(asic, fld::DcmExternalCntrCmpStatus_cntrLsbStatus, img.w, &value);
  return value;
}

enum phase : u8 { kOriginal, kBeforeToggling, kToggled, kAfter };
constexpr const char* kLineFormats[] = {
    "asic %d DcmExternalCntrCmpStatus original: %08x\n",
    "asic %d DcmExternalCntrCmpStatus before toggling: %08x\n",
    "asic %d DcmExternalCntrCmpStatus: %08x\n",
    "asic %d DcmExternalCntrCmpStatus after: %08x\n",
};

// Reads the status word of the ASIC and logs it; the log may be missing.
tev_status log_status(phase p, u32 asic) {
  tev_status st = ERR_ASIC_SW_OK;
  const u32 value = comparator_status(asic, &st);
  if (asic_workaround_fd) fprintf(asic_workaround_fd, kLineFormats[p], static_cast<int>(asic), value);
  return st;
}
tev_status log_every_asic(phase p, u32 asics) {
  return tev::for_asics(asics, on_fail::or_all, [p](u32 asic) { return log_status(p, asic); });
}

// The log is created afresh even when there is no ASIC to treat. It is never
// opened through a link planted at its path: /tmp is everyone's to write in.
void open_log() { asic_workaround_fd = zos_fopen_nofollow(kLogPath, "w+"); }
void close_log() {
  if (asic_workaround_fd) fclose(asic_workaround_fd);
  asic_workaround_fd = nullptr;
}

}  // namespace

extern "C" {

// ASICs 0 to asics - 1. Failures are only ORed into the result: every phase
// runs for every ASIC. The DCM stays configured and the CDE queues enabled.
tev_status tev_asic_workarounds(u32 asics) {
  open_log();
  tev_status st = log_every_asic(kOriginal, asics);
  st |= tev::for_asics(asics, on_fail::or_all, dcm_setup);
  st |= log_every_asic(kBeforeToggling, asics);
  st |= tev::for_asics(asics, on_fail::or_all,
                       [](u32 asic) { return toggle(asic) | log_status(kToggled, asic); });
  st |= log_every_asic(kAfter, asics);
  close_log();
  return st;
}

}  // extern "C"

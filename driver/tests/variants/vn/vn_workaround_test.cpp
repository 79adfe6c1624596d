// The DCM counter workaround of VN: its log under the fake root, the write
// sequence of one ASIC, and which failures it reports; the other variants'
// answer without it.
#include <filesystem>
#include <string>
#include <vector>

#include "tev_field_fixture.h"
#include "zos_test.h"

namespace {

// The log path seen by the code, kept under the fake root.
constexpr char kLog[] = "/tmp/asic_workaround.log";
// Base of ASIC 1 in the simulator: an address of ASIC n is n × kWindow1 plus the same register
// address.
constexpr uintptr_t kWindow1 = 0x80000000u;

class VnWorkaround : public FieldBringUp {
 protected:
  ZosFakeRoot root;

  void SetUp() override {
    // Skips before the base set-up, so no simulator state is made for other variants.
    if (kVariant != variant::VN) GTEST_SKIP() << "VN's own";
    FieldBringUp::SetUp();
    // The log's directory has to exist under the fake root for the log to be written.
    root.make_dirs("/tmp");
  }
  std::string log_text() const { return root.read_file(kLog); }

  // The simulator writes of a whole-register write of these words, at every
  // TLA of the register for TLA 255.
  static void whole(std::vector<ZemsimAccess>& out, u16 reg_id, std::vector<u32> w, u8 tla = 0, u16 inst = 0,
                    u32 entry = 0) {
    // TLA 255 stands for every TLA. Example: with numTlas 3, t runs 0, 1, 2; any other value
    // writes only that TLA.
    const u8 first = tla == 255 ? 0 : tla;
    const u8 end = tla == 255 ? geometry(reg_id).numTlas : tla + 1;
    // Pads with zeros to the register's word count, since a whole-register write also writes the
    // words not given.
    w.resize(words(reg_id));
    for (u8 t = first; t < end; ++t)
      for (u32 i = 0; i < w.size(); ++i)
        out.push_back(zemsim_test::write(addr(reg_id, t, inst, entry) + 4 * i, w[i]));
  }
  // One 32-bit write at a byte offset into entry entry of TLA 0, instance 0.
  static void raw(std::vector<ZemsimAccess>& out, u16 reg_id, u32 offset, u32 value, u32 entry = 0) {
    out.push_back(zemsim_test::write(addr(reg_id, 0, 0, entry) + offset, value));
  }
};

// Elsewhere the workaround is a stub: no access, no log.
class WorkaroundStub : public FieldBringUp {};
TEST_F(WorkaroundStub, AnswersZeroWithoutTheWorkaround) {
  if (kVariant == variant::VN) GTEST_SKIP() << "VN runs it";
  ZosFakeRoot root;
  root.make_dirs("/tmp");
  watch();
  // On other variants the call answers OK with no access and creates no log.
  EXPECT_EQ(tev_asic_workarounds(2), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_FALSE(root.exists(kLog));
}

TEST_F(VnWorkaround, NoAsicGivesAnEmptyLogAndNoAccess) {
  // Leftover text from an earlier run must be gone, so with no ASIC the log is made empty rather
  // than left as it was.
  root.write_file(kLog, "from an earlier call\n");
  watch();
  EXPECT_EQ(tev_asic_workarounds(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_TRUE(root.exists(kLog));
  EXPECT_EQ(log_text(), "");
}

TEST_F(VnWorkaround, TwoAsicsLogEightLinesInPhaseOrder) {
  // Adds ASIC 1 in the simulator at kWindow1, so the second ASIC's accesses have their own
  // addresses.
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, tev_variant_device_id, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  const u32 status = addr(reg::DcmExternalCntrCmpStatus);
  // Each ASIC's status word counts its reads.
  u32 reads[2] = {};
  for (u32 asic : {0u, 1u}) {
    // Each ASIC's status read returns its base plus the number of reads so far (0xA0, 0xA1… and
    // 0xB0, 0xB1…). The logged values therefore show the read order.
    zemsim_test::on_read(static_cast<u32>(asic * kWindow1) + status,
                         [&reads, asic](u32, u32) { return (asic ? 0xB0 : 0xA0) + reads[asic]++; });
  }
  EXPECT_EQ(tev_asic_workarounds(2), ERR_ASIC_SW_OK);
  // Each phase logs ASIC 0 then ASIC 1 before the next phase starts, so each ASIC reads its status
  // once per phase.
  EXPECT_EQ(log_text(),
            "asic 0 DcmExternalCntrCmpStatus original: 000000a0\n"
            "asic 1 DcmExternalCntrCmpStatus original: 000000b0\n"
            "asic 0 DcmExternalCntrCmpStatus before toggling: 000000a1\n"
            "asic 1 DcmExternalCntrCmpStatus before toggling: 000000b1\n"
            "asic 0 DcmExternalCntrCmpStatus: 000000a2\n"
            "asic 1 DcmExternalCntrCmpStatus: 000000b2\n"
            "asic 0 DcmExternalCntrCmpStatus after: 000000a3\n"
            "asic 1 DcmExternalCntrCmpStatus after: 000000b3\n");
  // Both ASICs are left with their comparators on and their queues enabled.
  for (u32 window : {0u, static_cast<u32>(kWindow1)}) {
    // Entry 1 of the comparator register holds all ones on both ASICs.
    EXPECT_EQ(zemsim_test::peek(window + addr(reg::DcmExternalCntrCmp, 0, 0, 1)), 0xFFFFFFFFu);
    EXPECT_EQ(zemsim_test::peek(window + addr(reg::CdeDmaRxP2ADescQueueEnable)), 1u);
  }
}

TEST_F(VnWorkaround, WritesOfOneAsic) {
  std::vector<ZemsimAccess> want;
  // 53 blocks, each a control and pass-through mux pair, written in this order.
  const std::vector<std::pair<u16, u16>> blocks = {
      {reg::AqmDcmControlReg, reg::AqmDcmPassThruMuxReg}, {reg::AseDcmControlReg, reg::AseDcmPassThruMuxReg},
      {reg::BspDcmControlReg, reg::BspDcmPassThruMuxReg}, {reg::CciDcmControlReg, reg::CciDcmPassThruMuxReg},
      {reg::CdeDcmControlReg, reg::CdeDcmPassThruMuxReg}, {reg::CmmDcmControlReg, reg::CmmDcmPassThruMuxReg},
      {reg::DmcDcmControlReg, reg::DmcDcmPassThruMuxReg}, {reg::DpeDcmControlReg, reg::DpeDcmPassThruMuxReg},
      {reg::EgrDcmControlReg, reg::EgrDcmPassThruMuxReg}, {reg::EleDcmControlReg, reg::EleDcmPassThruMuxReg},
      {reg::EpfDcmControlReg, reg::EpfDcmPassThruMuxReg}, {reg::EppDcmControlReg, reg::EppDcmPassThruMuxReg},
      {reg::EqcDcmControlReg, reg::EqcDcmPassThruMuxReg}, {reg::EsmDcmControlReg, reg::EsmDcmPassThruMuxReg},
      {reg::EthDcmControlReg, reg::EthDcmPassThruMuxReg}, {reg::FpeDcmControlReg, reg::FpeDcmPassThruMuxReg},
      {reg::FpsDcmControlReg, reg::FpsDcmPassThruMuxReg}, {reg::FrwDcmControlReg, reg::FrwDcmPassThruMuxReg},
      {reg::FseDcmControlReg, reg::FseDcmPassThruMuxReg}, {reg::HshDcmControlReg, reg::HshDcmPassThruMuxReg},
      {reg::IdtDcmControlReg, reg::IdtDcmPassThruMuxReg}, {reg::IgrDcmControlReg, reg::IgrDcmPassThruMuxReg},
      {reg::IleDcmControlReg, reg::IleDcmPassThruMuxReg}, {reg::IpfDcmControlReg, reg::IpfDcmPassThruMuxReg},
      {reg::IppDcmControlReg, reg::IppDcmPassThruMuxReg}, {reg::IqmDcmControlReg, reg::IqmDcmPassThruMuxReg},
      {reg::IsmDcmControlReg, reg::IsmDcmPassThruMuxReg}, {reg::LilDcmControlReg, reg::LilDcmPassThruMuxReg},
      {reg::MceDcmControlReg, reg::MceDcmPassThruMuxReg}, {reg::MscDcmControlReg, reg::MscDcmPassThruMuxReg},
      {reg::NflDcmControlReg, reg::NflDcmPassThruMuxReg}, {reg::NifDcmControlReg, reg::NifDcmPassThruMuxReg},
      {reg::OftDcmControlReg, reg::OftDcmPassThruMuxReg}, {reg::PbcDcmControlReg, reg::PbcDcmPassThruMuxReg},
      {reg::PlcDcmControlReg, reg::PlcDcmPassThruMuxReg}, {reg::PxcDcmControlReg, reg::PxcDcmPassThruMuxReg},
      {reg::RmuDcmControlReg, reg::RmuDcmPassThruMuxReg}, {reg::RreDcmControlReg, reg::RreDcmPassThruMuxReg},
      {reg::RweDcmControlReg, reg::RweDcmPassThruMuxReg}, {reg::SecDcmControlReg, reg::SecDcmPassThruMuxReg},
      {reg::SifDcmControlReg, reg::SifDcmPassThruMuxReg}, {reg::SliDcmControlReg, reg::SliDcmPassThruMuxReg},
      {reg::SpqDcmControlReg, reg::SpqDcmPassThruMuxReg}, {reg::SqsDcmControlReg, reg::SqsDcmPassThruMuxReg},
      {reg::SupDcmControlReg, reg::SupDcmPassThruMuxReg}, {reg::TaqDcmControlReg, reg::TaqDcmPassThruMuxReg},
      {reg::TfqDcmControlReg, reg::TfqDcmPassThruMuxReg}, {reg::TlqDcmControlReg, reg::TlqDcmPassThruMuxReg},
      {reg::TreDcmControlReg, reg::TreDcmPassThruMuxReg}, {reg::TsqDcmControlReg, reg::TsqDcmPassThruMuxReg},
      {reg::UhdDcmControlReg, reg::UhdDcmPassThruMuxReg}, {reg::XbaDcmControlReg, reg::XbaDcmPassThruMuxReg},
      {reg::XbfDcmControlReg, reg::XbfDcmPassThruMuxReg}};
  ASSERT_EQ(blocks.size(), 53u);
  // Every block of more than one TLA is written at all of them.
  for (const auto& [control, mux] : blocks) {
    // A block with more than one TLA is written at all of them (255); any other block at TLA 0.
    const u8 tla = geometry(control).numTlas > 1 ? 255 : 0;
    // Control gets 0, then the mux gets 102.
    whole(want, control, {0}, tla);
    whole(want, mux, {102}, tla);
  }
  // The Nfl pair is written a second time, after the loop, with mux 16 this time, then its view
  // mux.
  whole(want, reg::NflDcmControlReg, {0});
  whole(want, reg::NflDcmPassThruMuxReg, {16});
  whole(want, reg::NflDcmViewMuxReg, {122, 0x7AFE00});
  whole(want, reg::DcmDebugBus0Select, {4112});
  whole(want, reg::DcmDebugBus0Config, {2});
  // The comparator's entry 0 is written after bus 0's set-up, and entry 1 after bus 1's.
  whole(want, reg::DcmExternalCntrCmp, {0xFFFFFFFF, 0xFFFFFFFF}, 0, 0, 0);
  whole(want, reg::DcmDebugBus1Select, {12850});
  whole(want, reg::DcmDebugBus1Config, {2});
  whole(want, reg::DcmExternalCntrCmp, {0xFFFFFFFF, 0xFFFFFFFF}, 0, 0, 1);
  whole(want, reg::DcmTriggerMem, {1024}, 0, 0);
  whole(want, reg::DcmTriggerMem, {1024}, 0, 1);
  whole(want, reg::DcmModeReg, {0});
  whole(want, reg::DcmInitializationReg0, {1});
  // One ELAM engine's raw writes. The engine number is used as the entry, so engine 1 uses entry 1
  // of DcmElamControl.
  const auto program = [&](u32 engine) {
    raw(want, reg::DcmElamControl, 104, 0x400F, engine);
    raw(want, reg::DcmElamControl, 104, 0xF, engine);
    raw(want, reg::DcmElamControl, 216, 1, engine);
    raw(want, reg::DcmElamControl, 144, 0, engine);
    // Ten writes at offset 152; only the fifth (i == 4) is 128.
    for (u32 i = 0; i < 10; ++i) raw(want, reg::DcmElamControl, 152, i == 4 ? 128 : 0, engine);
    raw(want, reg::DcmElamControl, 144, 0, engine);
    for (u32 i = 0; i < 10; ++i) raw(want, reg::DcmElamControl, 160, 0, engine);
  };
  // Engine 0 is programmed before InitializationReg1 is set, and engine 1 after it.
  program(0);
  whole(want, reg::DcmInitializationReg1, {1});
  program(1);
  // Both engines are then armed in turn: offset 112, then 104 twice.
  for (u32 engine : {0u, 1u}) {
    raw(want, reg::DcmElamControl, 112, 0x781, engine);
    raw(want, reg::DcmElamControl, 104, 0x400F, engine);
    raw(want, reg::DcmElamControl, 104, 0xF, engine);
  }
  // Two eight-word records, written as 16 raw words from 0x28520000 up. They differ only in their
  // seventh word.
  const u32 records[] = {0x8CFF8, 0x8CFF8, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0x0FFEFFFF, 0,
                         0x8CFF8, 0x8CFF8, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0x0FFFFFFF, 0};
  for (u32 i = 0; i < 16; ++i) want.push_back(zemsim_test::write(0x28520000 + 4 * i, records[i]));
  // Each pass's receive descriptor points at one record: 0x28520000, then 0x28520020 (0x28520000 +
  // 8 words × 4 bytes).
  const u32 rx[2][4] = {{0x70000000, 0, 7168, 0x28520000}, {0x7000001C, 0, 7168, 0x28520020}};
  // Two passes. Each resets the receive and transmit pointers, then writes a four-word descriptor
  // at byte 16 × pass.
  for (u32 pass = 0; pass < 2; ++pass) {
    for (auto [r, v] : {std::pair{reg::CdeDmaRxP2AIntDescRdPtr, 0u},
                        {reg::CdeDmaRxP2AIntDescUpdRdPtr, 0u},
                        {reg::CdeDmaRxP2AIntDescWrPtr, 4u},
                        {reg::CdeDmaRxP2AIntDescNumEntries, 3u},
                        {reg::CdeDmaRxP2AIntDescStartPtr, 0u}})
      raw(want, r, 0, v);
    for (u32 i = 0; i < 4; ++i) raw(want, reg::CdePteDmaRxDescMem, 16 * pass + 4 * i, rx[pass][i]);
    for (auto [r, v] : {std::pair{reg::CdeDmaTxA2PIntDescRdPtr, 0u},
                        {reg::CdeDmaTxA2PIntDescUpdRdPtr, 0u},
                        {reg::CdeDmaTxA2PIntDescWrPtr, 4u},
                        {reg::CdeDmaTxA2PIntDescNumEntries, 3u},
                        {reg::CdeDmaTxA2PIntDescStartPtr, 0u}})
      raw(want, r, 0, v);
    const u32 tx[4] = {28, 0, 8192, 0x2E000090};
    // The transmit descriptor is the same in both passes; only its place moves.
    for (u32 i = 0; i < 4; ++i) raw(want, reg::CdePteDmaTxDescMem, 16 * pass + 4 * i, tx[i]);
  }
  // Transfer control, queue type and queue location are set before the enables. Transmit is
  // enabled before receive.
  raw(want, reg::CdeDmaRxP2AXfrControl, 0, 11);
  raw(want, reg::CdeDmaTxA2PXfrControl, 0, 11);
  raw(want, reg::CdeDmaRxP2ADescQueueType, 0, 0);
  raw(want, reg::CdeDmaTxA2PDescQueueType, 0, 0);
  raw(want, reg::CdeDmaRxP2ADescQueueLocal, 0, 1);
  raw(want, reg::CdeDmaTxA2PExtDescStartAddr, 0, 0);
  raw(want, reg::CdeDmaTxA2PExtDescStartAddr, 4, 0x2E000000);
  raw(want, reg::CdeDmaTxA2PDescQueueEnable, 0, 1);
  raw(want, reg::CdeDmaRxP2ADescQueueEnable, 0, 1);

  watch();
  const u64 t0 = clock.now();
  EXPECT_EQ(tev_asic_workarounds(1), ERR_ASIC_SW_OK);
  EXPECT_EQ(zemsim_test::logged_writes(), want) << zemsim_test::format(zemsim_test::logged_writes());
  // One status read per phase; the queues settle 100 us before and 20 us after their enables.
  EXPECT_EQ(accesses_logged() - writes_logged(), 4u);
  // The simulated clock moves by 100 + 20 = 120 us, the two waits around the enables.
  EXPECT_EQ(clock.now() - t0, 120u);
  // The table's corners: Ase at every TLA, Aqm at its only one.
  EXPECT_GT(geometry(reg::AseDcmControlReg).numTlas, 1);
  EXPECT_EQ(geometry(reg::AqmDcmControlReg).numTlas, 1);
}

// Which failures the result carries: every one of the set-up and of the
// status reads, of the toggle only from the second pass's transmit write
// pointer on (a failed raw write is 1).
TEST_F(VnWorkaround, ReportedFailures) {
  const struct {
    const char* what;
    const char* op;
    u16 reg;
    unsigned nth;
    tev_status fault, result;
  } rows[] = {
      {"a block's control register", "asic_reg_write", reg::TsqDcmControlReg, 1, ERR_ASIC_HW_DEVICE_ACCESS,
       ERR_ASIC_HW_DEVICE_ACCESS},
      {"an ELAM word of the second engine", "asic_reg_get_addr", reg::DcmElamControl, 30,
       ERR_ASIC_SW_REG_INVALID, 1},
      {"the first loopback word", "asic_write_raw", 0, 57, ERR_ASIC_HW_DEVICE_ACCESS, ERR_ASIC_SW_OK},
      {"the first pass's transmit write pointer", "asic_reg_get_addr", reg::CdeDmaTxA2PIntDescWrPtr, 1,
       ERR_ASIC_SW_REG_INVALID, ERR_ASIC_SW_OK},
      {"the second pass's transmit read pointer", "asic_reg_get_addr", reg::CdeDmaTxA2PIntDescUpdRdPtr, 2,
       ERR_ASIC_SW_REG_INVALID, ERR_ASIC_SW_OK},
      {"the second pass's transmit write pointer", "asic_reg_get_addr", reg::CdeDmaTxA2PIntDescWrPtr, 2,
       ERR_ASIC_SW_REG_INVALID, 1},
      {"the last queue enable", "asic_write_raw", 0, 117, ERR_ASIC_HW_DEVICE_ACCESS, 1},
      {"the third status read", "asic_reg_read", reg::DcmExternalCntrCmpStatus, 3, ERR_ASIC_HW_DEVICE_ACCESS,
       ERR_ASIC_HW_DEVICE_ACCESS},
  };
  // For each row the status word is set to 0x1234 and exactly one call fails.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    zemsim_test::poke(addr(reg::DcmExternalCntrCmpStatus), 0x1234);
    watch();
    kelfault::fail_nth(r.op, r.reg, r.nth, r.fault);
    // The row's result: some failures come back as the fault itself, some as 1, some not at all.
    EXPECT_EQ(tev_asic_workarounds(1), r.result);
    // No failure stops it; a word whose address is not given is not written.
    const unsigned unplaced = std::string(r.op) == "asic_reg_get_addr" ? 1 : 0;
    EXPECT_EQ(kelfault::calls("asic_write_raw"), 117u - unplaced);
  }
  // The line of a failed read holds 0; the others the word.
  EXPECT_EQ(log_text(),
            "asic 0 DcmExternalCntrCmpStatus original: 00001234\n"
            "asic 0 DcmExternalCntrCmpStatus before toggling: 00001234\n"
            "asic 0 DcmExternalCntrCmpStatus: 00000000\n"
            "asic 0 DcmExternalCntrCmpStatus after: 00001234\n");
}

// A link planted at the log's path is not followed: its target keeps its
// content, and the registers are programmed as ever.
TEST_F(VnWorkaround, PlantedLinkIsNotFollowed) {
  // A file outside the log's directory, whose content must survive the call.
  root.write_file("/etc/victim", "keep\n");
  std::filesystem::create_symlink(root.path("/etc/victim"), root.path(kLog));
  watch();
  // The call still succeeds, makes all 117 raw writes and leaves the transmit queue enabled.
  EXPECT_EQ(tev_asic_workarounds(1), ERR_ASIC_SW_OK);
  EXPECT_EQ(root.read_file("/etc/victim"), "keep\n");
  EXPECT_EQ(kelfault::calls("asic_write_raw"), 117u);
  EXPECT_EQ(zemsim_test::peek(addr(reg::CdeDmaTxA2PDescQueueEnable)), 1u);
}

}  // namespace

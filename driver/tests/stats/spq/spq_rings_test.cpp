// External descriptor rings: the punt and inject windows and a punt queue over
// a packet DMA ring. The access layer's packet-ring bus address and software
// read pointer go through the test.
#include <optional>
#include <tuple>

#include "spq_fixture.h"
#include "vtlog.h"

namespace {

// The bus address the access layer answers for the packet rings, when the test sets one.
std::optional<u64> g_packet_ring_bus;
// (asic, flag, ring, value) of every software read pointer handed over.
std::vector<std::tuple<u32, u32, u32, u32>> g_sw_rd_ptrs;

}  // namespace

extern "C" {
// With the linker's symbol wrapping, the driver's calls reach the __wrap_ function, and the
// __real_ name reaches the access layer's own.
u64 __real_asic_get_ring_desc_bus_addr(u32 asic, u32 flag, u32 ring);
u64 __wrap_asic_get_ring_desc_bus_addr(u32 asic, u32 flag, u32 ring) {
  // Only flag 1 is answered here, and only once a test sets g_packet_ring_bus; flag 1 is the flag
  // the packet-ring test expects in the recorded read pointer. Every other call gets the real
  // answer.
  if (flag == 1 && g_packet_ring_bus) return *g_packet_ring_bus;
  return __real_asic_get_ring_desc_bus_addr(asic, flag, ring);
}
void __real_asic_config_sw_rd_ptr(u32 asic, u32 flag, u32 ring, u32 value);
// Records the call first, then lets the real configuration happen, so tests can check both the log
// and the registers.
void __wrap_asic_config_sw_rd_ptr(u32 asic, u32 flag, u32 ring, u32 value) {
  g_sw_rd_ptrs.emplace_back(asic, flag, ring, value);
  __real_asic_config_sw_rd_ptr(asic, flag, ring, value);
}
}

namespace {

using namespace spq_test;

// One expected ring. family and queue label failures, start/num/rd/wr are that family's register
// ids read at entry queue, and bus, rd_ptr and wr_ptr are the values those entries must hold.
struct ring_row {
  const char* family;
  u16 start, num, rd, wr;
  u32 queue;
  u64 bus;
  u32 rd_ptr, wr_ptr;
};
// Pastes the family prefix onto the four ExtDesc register names and stringizes it for messages.
// For example, RING(SpqOobA2P, 3, ...) checks reg::SpqOobA2PExtDescStartAddr at entry 3.
#define RING(P, Q, BUS, RD, WR)                                                                             \
  ring_row {                                                                                                \
#P, reg::P##ExtDescStartAddr, reg::P##ExtDescNumEntries, reg::P##ExtDescRdPtr, reg::P##ExtDescWrPtr, Q, \
        BUS, RD, WR                                                                                         \
  }

class SpqRings : public SpqTest {
 protected:
  // The globals outlive a test, so a bus override or recorded pointers would leak into the next
  // one; they are cleared before the base fixture's teardown.
  void TearDown() override {
    g_packet_ring_bus.reset();
    g_sw_rd_ptrs.clear();
    SpqTest::TearDown();
  }
  // The 64-bit start address spans two words, low half in word 0 and high half in word 1, so
  // 0x41001000 needs 0x41001000 and 0. Every ring checked here holds 64 descriptors.
  static void expect_rings(const std::vector<ring_row>& rows) {
    for (const ring_row& r : rows) {
      EXPECT_EQ(word(r.start, r.queue, 0), static_cast<u32>(r.bus)) << r.family << " " << r.queue;
      EXPECT_EQ(word(r.start, r.queue, 1), static_cast<u32>(r.bus >> 32)) << r.family << " " << r.queue;
      EXPECT_EQ(word(r.num, r.queue), 64u) << r.family << " " << r.queue;
      EXPECT_EQ(word(r.rd, r.queue), r.rd_ptr) << r.family << " " << r.queue;
      EXPECT_EQ(word(r.wr, r.queue), r.wr_ptr) << r.family << " " << r.queue;
    }
  }
};

TEST_F(SpqRings, PuntWindowHandsAllButOneDescriptorToTheHardware) {
  // A stale prefetch value that init must leave alone, as checked further down.
  poke(reg::SpqCpuA2PExtDescPrefetchRdPtr, 0, 0, 0x77);
  EXPECT_EQ(tev_ofld_a2p_init(0), ERR_ASIC_SW_OK);
  // The expected rings sit back to back in 0x400-byte blocks (64 descriptors of 16 bytes), in
  // family order. CpuA2P queue 31 is at 0x41001000 + 31 * 0x400 = 0x41008C00, and DpuA2P starts
  // after 32 rings at 0x41009000. Read pointers are the low 17 bits of the bus address, and the
  // write pointer sits 0x3F0 = 63 * 16 past it, on the last descriptor.
  expect_rings(
      {RING(SpqCpuA2P, 0, 0x41001000, 0x01000, 0x013F0), RING(SpqCpuA2P, 31, 0x41008C00, 0x08C00, 0x08FF0),
       RING(SpqDpuA2P, 0, 0x41009000, 0x09000, 0x093F0), RING(SpqDpuA2P, 31, 0x41010C00, 0x10C00, 0x10FF0),
       RING(SpqOobA2P, 0, 0x41011000, 0x11000, 0x113F0), RING(SpqOobA2P, 3, 0x41011C00, 0x11C00, 0x11FF0),
       RING(CdeDmaTxA2P, 0, 0x41012000, 0x12000, 0x123F0),
       RING(CdeDmaTxA2P, 15, 0x41015C00, 0x15C00, 0x15FF0)});
  // One enable bit per queue: 32 CPU and 32 DPU queues, 4 OOB queues (15) and 16 CDE DMA queues
  // (0xFFFF).
  EXPECT_EQ(word(reg::SpqCpuA2PDescQueueEnable), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::SpqDpuA2PDescQueueEnable), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueEnable), 15u);
  EXPECT_EQ(word(reg::CdeDmaTxA2PDescQueueEnable), 0xFFFFu);
  EXPECT_EQ(word(reg::SpqCpuA2PExtDescPrefetchRdPtr), 0x77u)
      << "prefetch pointers are not part of the window";
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueIntMask), 0u);
}

TEST_F(SpqRings, InjectWindowStartsEveryRingEmpty) {
  EXPECT_EQ(tev_ofld_p2a_init(0), ERR_ASIC_SW_OK);
  // Equal read and write pointers mean an empty ring. CPU has 16 inject rings, so DPU starts at
  // 0x41201000 + 16 * 0x400 = 0x41205000; OOB has two rings (enable 3).
  expect_rings(
      {RING(SpqCpuP2A, 0, 0x41201000, 0x01000, 0x01000), RING(SpqCpuP2A, 15, 0x41204C00, 0x04C00, 0x04C00),
       RING(SpqDpuP2A, 0, 0x41205000, 0x05000, 0x05000), RING(SpqDpuP2A, 31, 0x4120CC00, 0x0CC00, 0x0CC00),
       RING(SpqOobP2A, 0, 0x4120D000, 0x0D000, 0x0D000), RING(SpqOobP2A, 1, 0x4120D400, 0x0D400, 0x0D400),
       RING(CdeDmaRxP2A, 0, 0x4120D800, 0x0D800, 0x0D800),
       RING(CdeDmaRxP2A, 15, 0x41211400, 0x11400, 0x11400)});
  EXPECT_EQ(word(reg::SpqCpuP2ADescQueueEnable), 0xFFFFu);
  EXPECT_EQ(word(reg::SpqDpuP2ADescQueueEnable), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::SpqOobP2ADescQueueEnable), 3u);
  EXPECT_EQ(word(reg::CdeDmaRxP2ADescQueueEnable), 0xFFFFu);
}

TEST_F(SpqRings, AFailureIsReportedAndTheWalkGoesOn) {
  // Fails the second field write to the CPU punt read pointer, which the checks below show is
  // queue 1's.
  kelfault::fail_nth("asic_reg_field_write", reg::SpqCpuA2PExtDescRdPtr, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  // The walk goes on after the failure, and init returns the failing status.
  EXPECT_EQ(tev_ofld_a2p_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(word(reg::SpqCpuA2PExtDescRdPtr, 1), 0u) << "the failed write";
  // Queue 1's write pointer is still set: 0x01400 + 0x3F0 = 0x017F0. Later families are complete
  // too.
  EXPECT_EQ(word(reg::SpqCpuA2PExtDescWrPtr, 1), 0x017F0u);
  EXPECT_EQ(word(reg::SpqCpuA2PDescQueueEnable), 0xFFFFFFFFu);
  expect_rings({RING(SpqOobA2P, 0, 0x41011000, 0x11000, 0x113F0),
                RING(CdeDmaTxA2P, 15, 0x41015C00, 0x15C00, 0x15FF0)});
}

TEST_F(SpqRings, PacketRingPuntQueue) {
  // A bus address above 32 bits, so both start words carry data.
  g_packet_ring_bus = 0x12'3456'7000;
  // Every queue starts local and only queue 0 enabled, so the checks can tell which bits the
  // config changed.
  poke(reg::SpqCpuA2PDescQueueLocal, 0, 0, 0xFFFFFFFF);
  poke(reg::SpqCpuA2PDescQueueEnable, 0, 0, 0x1);
  EXPECT_EQ(tev_packet_ring_drv_ext_desc_config(0, 31), ERR_ASIC_SW_OK);
  // Queue 31's internal FIFO slot is 31 << 5 = 992, used for the start and all three pointers,
  // with 16 entries.
  const u32 slot = 31 << 5;
  for (u16 reg_id : {reg::SpqCpuA2PIntDescStartPtr, reg::SpqCpuA2PIntDescRdPtr, reg::SpqCpuA2PIntDescWrPtr,
                     reg::SpqCpuA2PIntDescUpdRdPtr})
    EXPECT_EQ(word(reg_id, 31), slot) << geometry(reg_id).name;
  EXPECT_EQ(word(reg::SpqCpuA2PIntDescNumEntries, 31), 16u);
  EXPECT_EQ(start_of(reg::SpqCpuA2PExtDescStartAddr, 31), 0x1234567000u);
  // The low 17 bits of 0x1234567000 give 0x07000, and prefetch starts there too. The write
  // pointer, 0x07000 + 1023 * 16 = 0x0AFF0, sits on the last of 1024 descriptors.
  EXPECT_EQ(word(reg::SpqCpuA2PExtDescRdPtr, 31), 0x07000u);
  EXPECT_EQ(word(reg::SpqCpuA2PExtDescPrefetchRdPtr, 31), 0x07000u);
  EXPECT_EQ(word(reg::SpqCpuA2PExtDescWrPtr, 31), 0x0AFF0u) << "the ring's last descriptor";
  EXPECT_EQ(word(reg::SpqCpuA2PExtDescNumEntries, 31), 1024u);
  // Only bit 31 changes: it is cleared in the local mask and set in the enable mask, while bit 0
  // stays.
  EXPECT_EQ(word(reg::SpqCpuA2PDescQueueLocal), 0x7FFFFFFFu);
  EXPECT_EQ(word(reg::SpqCpuA2PDescQueueEnable), 0x80000001u);
  // The software read pointer is handed over once, with flag 1 and the ring's starting read
  // pointer.
  EXPECT_EQ(g_sw_rd_ptrs, (std::vector<std::tuple<u32, u32, u32, u32>>{{0, 1, 31, 0x07000}}));
}

TEST_F(SpqRings, PacketRingWithoutABusAddressIsNotEnabled) {
  // Queue 2 is marked local and must stay so when the config fails.
  poke(reg::SpqCpuA2PDescQueueLocal, 0, 0, 0x4);
  EXPECT_EQ(tev_packet_ring_drv_ext_desc_config(0, 2), ERR_ASIC_SW_UNEXPECTED_CONFIG);
  // The internal FIFO at 2 << 5 = 64 is written even though the config fails, while no external
  // ring register, enable bit or read pointer is.
  EXPECT_EQ(word(reg::SpqCpuA2PIntDescStartPtr, 2), 64u) << "the internal FIFO is set up beside the ring";
  EXPECT_EQ(word(reg::SpqCpuA2PIntDescNumEntries, 2), 16u);
  for (u16 reg_id : {reg::SpqCpuA2PExtDescStartAddr, reg::SpqCpuA2PExtDescRdPtr, reg::SpqCpuA2PExtDescWrPtr,
                     reg::SpqCpuA2PExtDescNumEntries, reg::SpqCpuA2PDescQueueEnable})
    EXPECT_EQ(word(reg_id, reg_id == reg::SpqCpuA2PDescQueueEnable ? 0 : 2), 0u) << geometry(reg_id).name;
  EXPECT_EQ(word(reg::SpqCpuA2PDescQueueLocal), 0x4u);
  EXPECT_TRUE(g_sw_rd_ptrs.empty());
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "packet ring 2 of asic 0 has no bus address"));
}

TEST_F(SpqRings, PacketRingQueuePastThePuntQueuesIsRefused) {
  g_packet_ring_bus = 0x1000;
  // Queue 32 is the first past the 32 punt queues. Each value, the 16- and 32-bit maxima too, must
  // be refused before any simulator word is written.
  for (u32 q : {32u, 0xFFFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(tev_packet_ring_drv_ext_desc_config(0, q), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << q;
    EXPECT_TRUE(zemsim_test::words().empty()) << q;
  }
  // The OOB ring config of queue 0 returns OK yet writes no simulator word.
  EXPECT_EQ(tev_oob_ring_drv_ext_desc_config(0, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::words().empty());
}

}  // namespace

// Interrupt registration: groups of vectors, handler slots and the requests the
// kernel interrupt driver receives.
#include <fcntl.h>
#include <unistd.h>

#include "kel_intr_fixture.h"
#include "selva_test.h"

namespace {

using namespace intr_test;

// The record is a kernel ABI; it has no pointer, so the host build shares the
// target's layout.
static_assert(sizeof(asic_intr_request) == 76);
// decode() copies raw bytes into this struct and kernel_config finds node_path by offsetof, so a
// moved or resized member fails the build here instead of garbling requests.
static_assert(offsetof(asic_intr_request, magic) == 1 && offsetof(asic_intr_request, id1) == 8 &&
              offsetof(asic_intr_request, group) == 16 && offsetof(asic_intr_request, status_addr) == 20 &&
              offsetof(asic_intr_request, mask_bits) == 24 && offsetof(asic_intr_request, node_path) == 28 &&
              offsetof(asic_intr_request, enable) == 68 && offsetof(asic_intr_request, mask_addr) == 72);

// Mask bits of the level-0 TLA rows: VK's mask field is bit 13 alone.
u32 tla_mask_bits() { return variant_is("VK") ? 0x2000u : 0xFFFFu; }

// Helpers for the registration tests, working through the fake kernel and the handler log that
// IntrTest sets up fresh.
struct IntrRegisterTest : IntrTest {
  // The group handler of group 0 as the wait would reach it: fire the node and wait once.
  std::vector<call> dispatch_group0() {
    // Cleared first so the result holds only this dispatch's calls.
    handler_log().clear();
    kernel->fire(node_of(0, 0));
    EXPECT_EQ(asic_event_wait(), ERR_ASIC_SW_OK);
    // The node is quieted after the wait so a later wait in the same test does not see this
    // interrupt again.
    kernel->clear(node_of(0, 0));
    return handler_log().calls();
  }

  // Registration of vector 97 (group 1) while the allocator refuses the
  // first block of the tag.
  static tev_status register_97_refusing(const char* tag) {
    // Resetting before and after confines the refusal to this registration's first block of the
    // tag.
    selva_test_reset();
    selva_test_fail_tag(tag, 1);
    const tev_status st = asic_register_intr_handler(0, 0, 97, 0, record<1>);
    selva_test_reset();
    return st;
  }

  // A registration that failed (in `failing`) leaves group 1's node closed,
  // and the next one opens it.
  void expect_next_registration_opens_node(const std::function<void()>& failing) {
    // Any fault set up by failing must end inside it; the counts then show the failed attempt left
    // group 1's node closed and a retry opens it once.
    failing();
    EXPECT_EQ(open_nodes(1), 0);
    EXPECT_EQ(asic_register_intr_handler(0, 0, 97, 0, record<1>), ERR_ASIC_SW_OK);
    EXPECT_EQ(open_nodes(1), 1);
  }
};

// Group 7 collects 0, 94, 103, 104, 108, 110, 111 and 0xFFFFFFFF; registration refuses all of
// them, some as out of range and some as configuration.
TEST_F(IntrRegisterTest, EveryVectorHasItsGroup) {
  const struct {
    u32 vector;
    u32 group;
  } rows[] = {
      {0, 7},   {1, 4},   {60, 4},  {63, 4},  {90, 4},  {92, 4},  {93, 4},         {94, 7},  {95, 0},
      {96, 0},  {97, 1},  {98, 2},  {99, 2},  {100, 3}, {101, 3}, {102, 6},        {103, 7}, {104, 7},
      {105, 6}, {106, 6}, {107, 6}, {108, 7}, {110, 7}, {111, 7}, {0xFFFFFFFF, 7},
  };
  for (const auto& r : rows) EXPECT_EQ(get_process_intr_group(r.vector), r.group) << "vector " << r.vector;
}

// level starts at 7 to show the call writes it: 0 for the level-zero sources and also 0 when it
// refuses the vector.
TEST_F(IntrRegisterTest, TlaLevelIsZeroForEveryMappedSource) {
  for (u32 v : {1u, 63u, 90u, 92u, 93u}) {
    u8 level = 7;
    EXPECT_EQ(get_tla_intr_level(v, &level), ERR_ASIC_SW_OK) << v;
    EXPECT_EQ(level, 0) << v;
  }
  for (u32 v : {0u, 94u, 102u}) {
    u8 level = 7;
    EXPECT_EQ(get_tla_intr_level(v, &level), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << v;
    EXPECT_EQ(level, 0) << v;
  }
  EXPECT_EQ(get_tla_intr_level(90, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IntrRegisterTest, RefusedRegistrationsStoreNothingAndAskNothing) {
  // Group 0 gets a handler first, so a refused row that overwrote the shared slot or sent a
  // request would show in the dispatch or the request count.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<1>), ERR_ASIC_SW_OK);
  const size_t before = requests().size();
  const struct {
    u32 asic, vector;
    asic_intr_handler handler;
    tev_status status;
  } rows[] = {
      {0, 0, record<2>, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {0, 111, record<2>, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {0, 95, nullptr, ERR_ASIC_SW_NULL_PARAM},
      {0, 94, record<2>, ERR_ASIC_SW_UNEXPECTED_CONFIG},
      {0, 103, record<2>, ERR_ASIC_SW_UNEXPECTED_CONFIG},
      {0, 104, record<2>, ERR_ASIC_SW_UNEXPECTED_CONFIG},
      {0, 108, record<2>, ERR_ASIC_SW_UNEXPECTED_CONFIG},
      {0, 110, record<2>, ERR_ASIC_SW_UNEXPECTED_CONFIG},
      {5, 96, record<2>, ERR_ASIC_SW_DEVICE_INVALID},
      {0, 0xFFFFFFFF, record<2>, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
  };
  // ASIC 5 was never created, and its row uses the valid vector 96, so only the device can cause
  // the refusal.
  for (const auto& r : rows)
    EXPECT_EQ(asic_register_intr_handler(r.asic, 0, r.vector, 0, r.handler), r.status)
        << "vector " << r.vector;
  EXPECT_EQ(requests().size(), before);
  EXPECT_EQ(dispatch_group0(), (std::vector<call>{{1, 0, -1}}));
}

TEST_F(IntrRegisterTest, SingleWordVectorsSendOneRequest) {
  const struct {
    u32 vector;
    u16 status_reg, mask_reg;
    u32 group, mask_bits;
  } rows[] = {
      {95, reg::SpqCpuA2PDescQueueInt, reg::SpqCpuA2PDescQueueIntMask, 0, 0xFFFFFFFF},
      {96, reg::SpqCpuP2ADescQueueInt, reg::SpqCpuP2ADescQueueIntMask, 0, 0xFFFF},
      {97, reg::CdeOffloadTxA2PDescQueueInt, reg::CdeOffloadTxA2PDescQueueIntMask, 1, 0xFFFF},
      {105, reg::TrePxc0MSIfromSwIntAReqVecReg, reg::TrePxc0MSIfromSwIntAReqVecReg, 6, 0x2},
  };
  // before is taken per row because each accepted row adds one request; vector 105 uses one
  // register for status and mask, with mask bit 0x2.
  for (const auto& r : rows) {
    const size_t before = requests().size();
    ASSERT_EQ(asic_register_intr_handler(0, 0, r.vector, 0, record<1>), ERR_ASIC_SW_OK) << r.vector;
    ASSERT_EQ(requests().size(), before + 1) << r.vector;
    const asic_intr_request q = requests().back();
    EXPECT_EQ(q.sub_vector, 0) << r.vector;
    EXPECT_EQ(q.magic, 0x99) << r.vector;
    EXPECT_EQ(q.group, r.group) << r.vector;
    EXPECT_EQ(q.status_addr, addr(r.status_reg)) << r.vector;
    EXPECT_EQ(q.mask_bits, r.mask_bits) << r.vector;
    EXPECT_EQ(q.enable, 1u) << r.vector;
    EXPECT_EQ(q.mask_addr, addr(r.mask_reg)) << r.vector;
  }
}

// Vector 90 is a level-zero source in group 4; its status register and mask bits depend on the
// variant, and the group's node is opened once.
TEST_F(IntrRegisterTest, LevelZeroSourceArmsTheVariantsTlaRegisters) {
  ASSERT_EQ(asic_register_intr_handler(0, 0, 90, 0, record<1>), ERR_ASIC_SW_OK);
  ASSERT_EQ(requests().size(), 1u);
  const asic_intr_request q = requests()[0];
  EXPECT_EQ(q.group, 4u);
  EXPECT_EQ(q.mask_bits, tla_mask_bits());
  const u16 status = variant_is("VK")      ? reg::TrePxc0Lvl0HalvoVKTlaStatusReg
                     : variant_is("ORVEN") ? reg::TrePxc0Lvl0HalvoOVTlaStatusReg
                                           : reg::TrePxc0Lvl0HalvoTlaStatusReg;
  EXPECT_EQ(q.status_addr, addr(status));
  EXPECT_EQ(open_nodes(4), 1);
}

TEST_F(IntrRegisterTest, ConsolidatedGpioSendsOneRequestPerRowOnOneNode) {
  // Vector 102 expands into three rows with sub_vector 0, 1 and 2: the first two share the status
  // word with masks at mask and mask + 4, the third reads status + 4 with only the low eight bits
  // against mask + 8.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 102, 0, record<1>), ERR_ASIC_SW_OK);
  const std::vector<asic_intr_request> q = requests();
  ASSERT_EQ(q.size(), 3u);
  const u32 status = addr(reg::BspConsolidatedIntGpio), mask = addr(reg::BspConsolidatedIntGpioMaskReg);
  const struct {
    u32 status_addr, mask_bits, mask_addr;
  } rows[] = {{status, 0xFFFFFFFF, mask}, {status, 0xFFFFFFFF, mask + 4}, {status + 4, 0xFF, mask + 8}};
  for (u8 i = 0; i < 3; ++i) {
    EXPECT_EQ(q[i].sub_vector, i);
    EXPECT_EQ(q[i].group, 6u);
    EXPECT_EQ(q[i].status_addr, rows[i].status_addr) << int(i);
    EXPECT_EQ(q[i].mask_bits, rows[i].mask_bits) << int(i);
    EXPECT_EQ(q[i].mask_addr, rows[i].mask_addr) << int(i);
  }
  EXPECT_EQ(open_nodes(6), 1);

  // A software interrupt of the same group only adds its request.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 105, 0, record<1>), ERR_ASIC_SW_OK);
  // Vector 105 is also group 6, so it adds one request and reuses the open node.
  ASSERT_EQ(requests().size(), 4u);
  EXPECT_EQ(requests()[3].mask_bits, 0x2u);
  EXPECT_EQ(open_nodes(6), 1);
}

TEST_F(IntrRegisterTest, SoftwareInterruptsSendThreeRequestsOnOneNode) {
  for (u32 v : {105u, 106u, 107u})
    EXPECT_EQ(asic_register_intr_handler(0, 0, v, 0, record<1>), ERR_ASIC_SW_OK);
  const std::vector<asic_intr_request> q = requests();
  ASSERT_EQ(q.size(), 3u);
  // The B and C requests are two words: their sent bits lie in word 1.
  EXPECT_EQ(q[1].mask_addr, addr(reg::TrePxc0MSIfromSwIntBReqVecReg) + 4);
  EXPECT_EQ(q[2].mask_addr, addr(reg::TrePxc0MSIfromSwIntCReqVecReg) + 4);
  EXPECT_EQ(q[2].mask_bits, 0xFFFFu);
  EXPECT_EQ(open_nodes(6), 1);
}

TEST_F(IntrRegisterTest, VectorsOfOneGroupShareTheNode) {
  // Vectors 95 and 96 are both group 0: each sends its own request, but they share one node and
  // one handler slot.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<1>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 96, 0, record<2>), ERR_ASIC_SW_OK);
  EXPECT_EQ(requests().size(), 2u);
  EXPECT_EQ(open_nodes(0), 1);
  // One slot per group: the later registration's handler serves it.
  EXPECT_EQ(dispatch_group0(), (std::vector<call>{{2, 0, -1}}));
}

TEST_F(IntrRegisterTest, RequestCarriesDeviceIdentityAndAdjustedAddresses) {
  // Device 1 has identification words 0x11 and 0x22 and a base adjustment of 0x30000000; the
  // request carries both words, its addresses are the device-0 addresses less the adjustment, and
  // its node is named by id1 0x11.
  ASSERT_EQ(asic_device_create(1, 0, 0x11, 0x22, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_device_ba_adjust(1, 0, 0x30000000), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(1, 0, 97, 0, record<1>), ERR_ASIC_SW_OK);
  const asic_intr_request q = requests().at(0);
  EXPECT_EQ(q.id1, 0x11u);
  EXPECT_EQ(q.id2, 0x22u);
  EXPECT_EQ(q.status_addr, addr(reg::CdeOffloadTxA2PDescQueueInt) - 0x30000000u);
  EXPECT_EQ(q.mask_addr, addr(reg::CdeOffloadTxA2PDescQueueIntMask) - 0x30000000u);
  EXPECT_EQ(open_nodes(1, 0x11), 1);
}

TEST_F(IntrRegisterTest, EntrySelectsTheEntryOfBothRegisters) {
  // The second argument is the entry: entry 3 selects entry 3 of both the status and the mask
  // register.
  ASSERT_EQ(asic_register_intr_handler(0, 3, 96, 0, record<1>), ERR_ASIC_SW_OK);
  const asic_intr_request q = requests().at(0);
  EXPECT_EQ(q.status_addr, addr(reg::SpqCpuP2ADescQueueInt, 0, 0, 3));
  EXPECT_EQ(q.mask_addr, addr(reg::SpqCpuP2ADescQueueIntMask, 0, 0, 3));
  // The status register of vector 95 has one entry: entry 1 would name
  // whatever lies behind it.
  EXPECT_EQ(asic_register_intr_handler(0, 1, 95, 0, record<1>), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(IntrRegisterTest, VectorWithoutMapRowIsKeptWithoutAKernelRequest) {
  // Vectors 60 and 98 have a group but no map row: registration succeeds, yet no request is sent
  // and no node is opened.
  EXPECT_EQ(asic_register_intr_handler(0, 0, 60, 0, record<1>), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_register_intr_handler(0, 0, 98, 0, record<2>), ERR_ASIC_SW_OK);
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(kernel->nodes().empty());
}

TEST_F(IntrRegisterTest, UnopenableControlNodeFailsAndLeavesTheSlotAsItWas) {
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<1>), ERR_ASIC_SW_OK);
  {
    // The control node is unopenable only while no_control lives, so both registrations inside
    // fail.
    ZosFailure no_control(ZosFakeIntrDriver::kControlPath, ENOENT, ZosOp::Open);
    EXPECT_EQ(asic_register_intr_handler(0, 0, 96, 0, record<2>), ERR_ASIC_KERNEL_ERROR);
    // Three failed opens in one registration still make one status bit.
    EXPECT_EQ(asic_register_intr_handler(0, 0, 102, 0, record<2>), ERR_ASIC_KERNEL_ERROR);
  }
  // Only the first request went out, group 6's node is not left open, and group 0's slot still
  // holds the first handler.
  EXPECT_EQ(requests().size(), 1u);
  EXPECT_EQ(open_nodes(6), 0);
  EXPECT_EQ(dispatch_group0(), (std::vector<call>{{1, 0, -1}}));
}

TEST_F(IntrRegisterTest, RefusedKernelRequestFailsEvenWithTheNodeOpen) {
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<1>), ERR_ASIC_SW_OK);
  // The ioctl failure stays armed for both: 96 fails on the already open group 0 node, and 97
  // leaves group 1's node closed.
  kernel->fail_ioctl(EIO);
  EXPECT_EQ(asic_register_intr_handler(0, 0, 96, 0, record<2>), ERR_ASIC_KERNEL_ERROR);
  EXPECT_EQ(asic_register_intr_handler(0, 0, 97, 0, record<2>), ERR_ASIC_KERNEL_ERROR);
  EXPECT_EQ(open_nodes(1), 0);
  EXPECT_EQ(dispatch_group0(), (std::vector<call>{{1, 0, -1}}));
}

TEST_F(IntrRegisterTest, UnopenableGroupNodeFailsAndALaterRegistrationRetries) {
  expect_next_registration_opens_node([] {
    ZosFailure no_node(node_of(1, 0), EACCES, ZosOp::Open);
    EXPECT_EQ(asic_register_intr_handler(0, 0, 97, 0, record<1>), ERR_ASIC_KERNEL_ERROR);
  });
}

TEST_F(IntrRegisterTest, UnkeepablePathClosesTheNode) {
  // Refusing the first "char" block means the node path cannot be kept; the registration reports a
  // kernel error and the node is left closed.
  expect_next_registration_opens_node([] { EXPECT_EQ(register_97_refusing("char"), ERR_ASIC_KERNEL_ERROR); });
}

TEST_F(IntrRegisterTest, NodeStateAllocationFailureIsReported) {
  // The allocation fails before any request reaches the kernel, and the status names memory, not
  // the kernel.
  EXPECT_EQ(register_97_refusing("kel_intr_dev"), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_TRUE(requests().empty());
}

TEST_F(IntrRegisterTest, NodeDescriptorBeyondTheSelectSetIsRefused) {
  // Take every descriptor below FD_SETSIZE so that the node opens above it.
  std::vector<int> held{open("/dev/null", O_RDONLY)};
  while (held.back() >= 0 && held.back() < FD_SETSIZE - 1) held.push_back(dup(held.front()));
  // A failed open or dup means descriptors ran out first, so the node cannot be pushed above
  // FD_SETSIZE; all held descriptors are closed before skipping.
  if (held.back() < 0) {
    for (int fd : held)
      if (fd >= 0) close(fd);
    GTEST_SKIP() << "cannot hold FD_SETSIZE descriptors here";
  }
  // Status and open count are taken while the descriptors are still held, before closing them
  // frees low numbers.
  const tev_status st = asic_register_intr_handler(0, 0, 97, 0, record<1>);
  const int still_open = open_nodes(1);
  for (int fd : held) close(fd);
  EXPECT_EQ(st, ERR_ASIC_KERNEL_ERROR);
  EXPECT_EQ(still_open, 0);
}

TEST_F(IntrRegisterTest, UnregisterClosesTheGpioNodeOnly) {
  // Vector 95 cannot be unregistered, 0 and 111 are out of range and ASIC 3 does not exist; none
  // of these refusals closes either node.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<1>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 102, 0, record<2>), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_unregister_intr_handler(0, 0, 95, 0), ERR_ASIC_SW_UNEXPECTED_CONFIG);
  EXPECT_EQ(asic_unregister_intr_handler(0, 0, 0, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(asic_unregister_intr_handler(0, 0, 111, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(asic_unregister_intr_handler(3, 0, 102, 0), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(open_nodes(0), 1);
  EXPECT_EQ(open_nodes(6), 1);

  // Unregistering 102 closes group 6's node alone, and registering again reopens it.
  EXPECT_EQ(asic_unregister_intr_handler(0, 0, 102, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(open_nodes(6), 0);
  EXPECT_EQ(open_nodes(0), 1);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 102, 0, record<2>), ERR_ASIC_SW_OK);
  EXPECT_EQ(open_nodes(6), 1);
}

TEST_F(IntrRegisterTest, UnregisterEmptiesTheGpioSlotOfEveryAsic) {
  // Both ASICs register 102, each on its own group 6 node named by its id1; unregistering on ASIC
  // 0 empties the slot they share, so firing device 1's node reaches no handler.
  add_device(1);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 102, 0, record<6>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(1, 0, 102, 0, record<6>), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_unregister_intr_handler(0, 0, 102, 0), ERR_ASIC_SW_OK);
  // Device 1 keeps its node, but the shared slot no longer calls anyone.
  EXPECT_EQ(open_nodes(6, 1), 1);
  kernel->fire(node_of(6, 1));
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_SW_OK);
  EXPECT_TRUE(handler_log().calls().empty());
}

TEST_F(IntrRegisterTest, UnterminatedKernelPathOfFullLengthOpens) {
  // The fake driver is replaced by a bare control device whose ioctl fills node_path with "/dev/"
  // and LEN - 5 'n' characters, exactly ASIC_INTR_NODE_PATH_LEN with no terminator; registration
  // must still open that node once.
  kernel.reset();
  const std::string path = "/dev/" + std::string(ASIC_INTR_NODE_PATH_LEN - 5, 'n');
  ASSERT_EQ(path.size(), size_t{ASIC_INTR_NODE_PATH_LEN});
  zos_test::add_node(path);
  zos_test::add_device(ZosFakeIntrDriver::kControlPath, [&](unsigned long, void* arg) {
    memcpy(static_cast<asic_intr_request*>(arg)->node_path, path.data(), ASIC_INTR_NODE_PATH_LEN);
    return 0;
  });
  EXPECT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<1>), ERR_ASIC_SW_OK);
  EXPECT_EQ(zos_test::open_count(path), 1);
}

TEST_F(IntrRegisterTest, EventAndExceptionSlots) {
  // Event slots accept 14 but not 15 and exception slots 6 but not 7; an unset or refused slot
  // reads back as null.
  const auto ev = [](u32, u32, void*, u32) -> u32 { return 0; };
  EXPECT_EQ(asic_register_event_handler(14, ev), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_event_handler(14), ev);
  EXPECT_EQ(asic_register_event_handler(15, ev), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(asic_get_event_handler(15), nullptr);
  EXPECT_EQ(asic_get_event_handler(0), nullptr);
  EXPECT_EQ(asic_register_exc_handler(6, ev), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_register_exc_handler(7, ev), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(asic_get_exc_handler(7), nullptr);

  // The interrupt initialisation empties all but the exception slots.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<1>), ERR_ASIC_SW_OK);
  // The empty dispatch shows group 0's interrupt slot is emptied along with the event slots.
  EXPECT_EQ(asic_intr_init(), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_event_handler(14), nullptr);
  EXPECT_EQ(asic_get_exc_handler(6), ev);
  EXPECT_TRUE(dispatch_group0().empty());
}

}  // namespace

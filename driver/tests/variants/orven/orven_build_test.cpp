// The ORVEN driver library: what it exports and leaves out, and the
// table-memory zero-fill of an ASIC without the stack-port lane engine and the
// stack-link MAC.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "tev_shim_fixture.h"

namespace {

// The names of an export list (comments and blank lines left out).
std::set<std::string> names_of(const char* path) {
  std::set<std::string> names;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.insert(line);
  return names;
}

std::set<std::string> starting_with(const std::set<std::string>& names, const std::string& prefix) {
  std::set<std::string> out;
  for (const std::string& n : names)
    if (n.starts_with(prefix)) out.insert(n);
  return out;
}

TEST(OrvenLibrary, ExportsNoStackLaneEngineStackLinkMacOrPacketOffload) {
  const std::set<std::string> exported = names_of(TEV_ORVEN_EXPORTS);
  EXPECT_TRUE(starting_with(exported, "tev_slg_").empty());
  EXPECT_TRUE(starting_with(exported, "_tev_slg_").empty());
  EXPECT_EQ(starting_with(exported, "tev_sli_"),
            (std::set<std::string>{"tev_sli_semaphore_req", "tev_sli_semaphore_get", "tev_sli_semaphore_free",
                                   "tev_sli_semaphore_force_free"}));
  EXPECT_EQ(starting_with(exported, "tev_pkt_"), (std::set<std::string>{"tev_pkt_ofld_m3_init"}));
  EXPECT_FALSE(exported.count("tev_qim_get_sli_port_stats"));
  EXPECT_FALSE(exported.count("tev_qim_sli_stats_init"));
  // Names that only contain the word stay.
  EXPECT_TRUE(exported.count("tev_nif_set_sli_default_settings"));
  EXPECT_TRUE(exported.count("tev_asic_sli_quiet_check"));
  // Its own SerDes control and both windows.
  const std::set<std::string> own = names_of(TEV_ORVEN_SERDES_CONTROL_EXPORTS);
  EXPECT_EQ(own.size(), 51u);
  for (const std::string& n : own) EXPECT_TRUE(exported.count(n)) << n;
  for (const char* n : {"tev_write_SifSerdesAccAddrReg", "tev_write_SifSerdesAccCtlReg",
                        "tev_read_SifSerdesAccCtlReg", "tev_asic_temp_get", "tev_pre_init", "tev_mem_init",
                        "_tev_mem_asic_init", "tev_qim_get_port_reg_info"})
    EXPECT_TRUE(exported.count(n)) << n;
}

using OrvenZeroFill = ShimmedBringUp;

TEST_F(OrvenZeroFill, TheCommonListWithoutTheMissingBlocks) {
  ASSERT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK);
  const std::vector<kelfault::entry_write> w = kelfault::writes();
  const std::vector<u16> regs = kelfault::written_regs();
  auto count = [&](u16 r) { return std::count(regs.begin(), regs.end(), r); };
  // The stack-port lane engine's scratch memory and the stack-link MAC's
  // divided registers are not in the database, and not written.
  for (u16 r : {reg::SlgMemScratch, reg::SliEgressTimestampFifo0, reg::SliSwitchlinkControl2}) {
    EXPECT_EQ(reg_list[r], nullptr) << r;
    EXPECT_EQ(count(r), 0) << r;
  }
  // The stack-link maps are, and are written once as in the common list.
  for (u16 r : {reg::SliRxPortMap, reg::SliRxTxStatMap, reg::SliTxContextMap, reg::SliTxPortMap}) {
    EXPECT_NE(reg_list[r], nullptr) << r;
    EXPECT_EQ(count(r), 1) << r;
  }
  // The doubles of the common list (where the drain-fast byte dequeue counters
  // would come again, the packet dequeue counters come).
  for (u16 r : {reg::IqmQueueByteDrpStats, reg::IqmQueueByteEnqStats, reg::IqmQueueMem,
                reg::IqmStQueuePktEnqStats, reg::SqsPerQueueDequeueStat})
    EXPECT_EQ(count(r), 2) << "written twice: " << r;
  EXPECT_EQ(count(reg::IqmQueueDrainFastByteDeqStats), 1);
  EXPECT_EQ(count(reg::IqmQueueDrainFastPktDeqStats), 1);
  // The NUG scratch memory keeps the common list's coordinates: every TLA.
  ASSERT_EQ(count(reg::NugMemScratch), 1);
  EXPECT_EQ(*std::find_if(w.begin(), w.end(), [](const auto& e) { return e.reg == reg::NugMemScratch; }),
            (kelfault::entry_write{reg::NugMemScratch, 0, 255, 0, 0}));
  EXPECT_EQ(reg_list[reg::NugMemScratch]->numTlas, 1u);
  // The stack interface's tables and the copy-strip control close the list,
  // then the receive DFF handshakes (field writes) run.
  const size_t n = regs.size();
  ASSERT_GE(n, 4u);
  EXPECT_EQ(std::vector<u16>(regs.end() - 4, regs.end()),
            (std::vector<u16>{reg::SifCpuIndexTable, reg::SifDestinationIndexTable,
                              reg::SifGlobalToLocalPortTable, reg::SifCopyStripControl}));
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifCfgRxDffInit), 24u);
}

}  // namespace

// The SerDes debug-tool server over quad models and a fake root: requests go
// to the handler its thread calls and the replies are read from a pipe in
// place of the reply FIFO; the start is watched through its traces and the
// FIFOs it makes; one threaded case talks to a started server through the
// real FIFOs while another thread sets lanes up on the same quad.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devobj_test.h"
#include "dp_kit.h"
#include "etp.h"
#include "quad_sim.h"
#include "quad_windows.h"
#include "rudiru_serdes.h"
#include "rudiru_tool.h"
#include "vtlog_capture.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

using quadwin::nif;

// Stand-in printers: each writes its name and lane into the dump stream.
template <const char* Name>
u32 print_lane(etp_module_handle*, u32 lane) {
  // Each instantiation is its own function, so the Name argument shows which slot of
  // sd::tool_printers produced a line; it writes to whatever rudiru_dbg_stream holds at the moment
  // of the call.
  fprintf(rudiru_dbg_stream, "%s %u\n", Name, lane);
  return 0;
}
u32 print_si(const rudiru_si_param_rec* rec) {
  // GetStatus and GetSIParams dumps show this printer as "si <tx_main>", which is how the tests
  // tell it apart from the lane printers.
  fprintf(rudiru_dbg_stream, "si %d\n", rec->tx_main);
  return 0;
}
// Named arrays rather than string literals, because a template pointer argument must point to an
// object with linkage and a literal cannot be used there.
constexpr char kRxTune[] = "rx_tune", kPrbs[] = "prbs", kRx[] = "rx", kTx[] = "tx", kQuad[] = "quad",
               kMcu[] = "mcu", kSerdes[] = "serdes";

// Environment variables set for one case.
class env_var {
 public:
  // A null value unsets the variable, so a table row can cover the case where PROCESS_SLOT or
  // PROCESS is absent.
  env_var(const char* name, const char* value) : name_(name) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Always unsets on exit and does not restore any earlier value; name_ keeps the caller's
  // pointer, not a copy, so the name must outlive the object, which the literals used here do.
  ~env_var() { unsetenv(name_); }

 private:
  const char* name_;
};

// Each case starts from reset globals, a fake root with /tmp and /bootflash, two NIF quad models
// on ASIC 0 and a nonblocking pipe installed as etp2tool_fd in place of the reply FIFO.
class Tool : public ::testing::Test {
 protected:
  ZosFakeRoot root;
  // quadwin::attach is handed a raw pointer, so the models are owned here for as long as they stay
  // attached.
  std::vector<std::unique_ptr<etpsim::QuadSim>> owned;
  etpsim::QuadSim* q1 = nullptr;  // NIF quad 1 of ASIC 0: NIF lane 5 is its lane 2 on profile 6
  // [0] is the read end the tests drain and [1] is the write end the server writes replies to.
  int replies[2] = {-1, -1};

  // The resets come before any quad is attached, because quadwin::clear would drop an attachment
  // made earlier.
  void SetUp() override {
    dp::reset_for_tests();
    devobj_test_reset();
    vtlog_clear();
    quadwin::clear();
    etpsim::reset_hooks();
    ztime_test_install(0);
    root.make_dirs("/tmp");
    root.make_dirs("/bootflash");
    // Instance 1 is attached first and kept as q1; instance 0 exists only so the ASIC has both
    // quads.
    q1 = &quad(1);
    quad(0);
    // On profile 6, NIF lane 5 maps to quad 1, lane 2, which kHeader and every "0 0 5 0" request
    // rely on.
    serdes_profile = 6;
    // The order here is the order GetStatus prints in: rx_tune, si, prbs, rx, tx, quad, mcu,
    // serdes.
    sd::tool_printers = {print_lane<kRxTune>, print_si,          print_lane<kPrbs>, print_lane<kRx>,
                         print_lane<kTx>,     print_lane<kQuad>, print_lane<kMcu>,  print_lane<kSerdes>};
    // O_NONBLOCK applies to both ends. sent_so_far's read therefore ends with -1 on an empty pipe
    // instead of blocking, and a full pipe makes a write fail instead of hanging.
    ASSERT_EQ(pipe2(replies, O_NONBLOCK | O_CLOEXEC), 0);
    // Nothing reads the pipe until tool_serve returns, so the buffer must hold the largest reply
    // (1 << 20 is 1 MiB).
    fcntl(replies[1], F_SETPIPE_SZ, 1 << 20);  // a whole register dump
    etp2tool_fd = replies[1];
  }
  void TearDown() override {
    close(replies[0]);
    close(replies[1]);
    ztime_test_uninstall();
    quadwin::clear();
    dp::reset_for_tests();
  }
  // Each call makes a new model and attaches it at ASIC 0, NIF, instance; the reference stays
  // valid because the unique_ptr keeps the object in place when the vector grows.
  etpsim::QuadSim& quad(u32 instance) {
    owned.push_back(std::make_unique<etpsim::QuadSim>(ETP_ID_NIF));
    quadwin::attach(0, nif, instance, owned.back().get());
    return *owned.back();
  }
  // Everything the request sent on the reply FIFO.
  std::string ask(const std::string& request) {
    // The length is passed as ssize_t, so a test can also pass -1 to stand for a failed read.
    sd::tool_serve(request.data(), static_cast<ssize_t>(request.size()));
    return sent_so_far();
  }
  // Drains whatever is in the pipe now and returns an empty string if nothing was sent; ask drains
  // after every request, so each result holds one request's output only.
  std::string sent_so_far() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(replies[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
  }
  // Looks only at q1; the quad 0 model is never searched.
  std::vector<std::vector<u8>> requests(u8 module, u8 command) const {
    return q1->requests_for(module, command);
  }
};

// A reply as sent: the text and its NUL.
std::string sent(const std::string& text) { return text + '\0'; }

// The header lines of NIF lane 5 (quad 1, lane 2).
const std::string kHeader =
    "\nasic : 0 core : 0 lane : 5 etp_id_type 0 (NIF) \nSerdes Map : quad_id : 1  quad_lane : 2 \n";

TEST_F(Tool, RequestsUpTo127BytesAreTaken) {
  // 16 characters of command plus 111 spaces make exactly 127 bytes; the next call adds one space
  // to reach 128.
  const std::string request = "GetEtpSDKVersion" + std::string(127 - 16, ' ');
  EXPECT_EQ(ask(request), sent("SDK version major:0, minor:9, patch:43"));
  // Too long, or a failed read: answered without the lock, which this thread
  // holds meanwhile (taking it would never return).
  pthread_mutex_lock(&etp_lock);
  EXPECT_EQ(ask(request + " "), sent("Incorrect Command length!"));
  // A length of -1 is refused with the same message as an over-long request.
  sd::tool_serve(request.data(), -1);
  EXPECT_EQ(sent_so_far(), sent("Incorrect Command length!"));
  // etp_lock is process-wide, so it is released before the case ends.
  pthread_mutex_unlock(&etp_lock);
}

// The rows show the parser's rules. Words are case-sensitive and a newline stays part of a word.
// Extra words are ignored and too few give a bare "ERROR: ". Numbers keep only their low byte: 256
// & 0xFF is 0 and 261 & 0xFF is 5. QuadRegWrite addresses are read as hex, so 1002 is 0x1002.
TEST_F(Tool, RepliesToWordsAndArguments) {
  struct row {
    const char* request;
    const char* reply;
  };
  const row rows[] = {
      {"", "ERROR: "},
      {"   ", "ERROR: "},
      {"GetEtpVersion\n", "ERROR: Unknown command GetEtpVersion\n"},
      {"getetpversion", "ERROR: Unknown command getetpversion"},
      {"GetEtpVersion", "fw_ver Maj:1, Min:2, Patch:772"},
      {"  GetEtpSDKVersion  extra", "SDK version major:0, minor:9, patch:43"},
      {"RxRetune 0 0 5", "ERROR: "},
      {"RxRetune 0 0 5 0", "RxRetune : status (0)"},
      {"RxRetune 256 0x 261 0 extra", "RxRetune : status (0)"},  // low bytes; no digits is 0
      {"RestartEasylink 0 0 5 0", "RestartEasylink : status (0)"},
      {"PrbsCounterReset 0 0 5 0", "PrbsCounterReset : status (0)"},
      {"Loopback 0 0 5 0 256 1", "Loopback : status (0)"},
      {"Loopback 0 0 5 0 1", "ERROR: "},
      {"TxEn 0 0 5 0 1", "TxEn : status (0)"},
      {"TxEn 7 0 5 0 1", "ERROR: TxEn : Couldn't get map for NIF asic 7 core 0 lane 5"},
      {"RxRetune 0 0 5 9", "RxRetune : status (1)"},  // maps on profile 6, but has no handle
      {"PrbsGenerator enable 0 0 5 0", "ERROR: "},
      {"PrbsGenerator on 0 0 5 0 PRBS7", "ERROR: PrbsGenerator : enable or disable expected"},
      {"PrbsChecker disable 0 0 5 0 PRBS7", "PrbsChecker : status (0)"},
      {"QuadRegWrite 0 0 5 0 1002 5",
       "ERROR: QuadRegWrite : Reg Address 0x1002 is not 32 bit aligned address"},
      {"QuadRegWrite 0 0 5 0 1004", "ERROR: "},
      {"GetRegDump 0 0 5 0", "ERROR: "},
  };
  // The request is streamed into the message so a failing row names itself.
  for (const row& r : rows) EXPECT_EQ(ask(r.request), sent(r.reply)) << '"' << r.request << '"';
  // Module 4, command 4 is the generator request, as PatternWordsSelectTheirCodes reads it.
  EXPECT_TRUE(requests(4, 4).empty()) << "no generator started by a refused request";
  EXPECT_TRUE(q1->violations.empty());
}

TEST_F(Tool, LaneCommandsReachTheQuadLane) {
  // The two words of each counter are joined high over low: words 1 and 2 give Err_cnt
  // 0x2_00000001, and words 3 and 4 give bit_cnt 0x4_00000003.
  q1->script(3, 6, etpsim::Answer::with_words({1, 2, 3, 4}));
  EXPECT_EQ(ask("PrbsCounterRead 0 0 5 0"),
            sent("PrbsCounterRead : Err_cnt=0x200000001 bit_cnt=0x400000003 status (0) \n"));
  // The loopback value -1 reaches the quad as 1 in byte 5, while TxEn's -1 goes out as its low
  // byte 0xFF.
  EXPECT_EQ(ask("Loopback 0 0 5 0 256 -1"), sent("Loopback : status (0)"));
  EXPECT_EQ(ask("TxEn 0 0 5 0 -1"), sent("TxEn : status (0)"));
  EXPECT_EQ(ask("RxRetune 0 0 5 0"), sent("RxRetune : status (0)"));
  // Module 5, command 3 is the loopback request; byte 2 of every lane request is the quad lane.
  const auto loop = requests(5, 3).at(0);
  EXPECT_EQ(loop[2], 2u) << "quad lane";
  EXPECT_EQ(loop[4], 0u) << "low byte 0 is off";
  EXPECT_EQ(loop[5], 1u);
  EXPECT_EQ(requests(4, 9).at(0)[4], 0xFFu) << "the enable as parsed";
  EXPECT_EQ(requests(3, 7).size(), 1u) << "receiver tuning";
  EXPECT_TRUE(q1->violations.empty());
}

TEST_F(Tool, PatternWordsSelectTheirCodes) {
  struct row {
    const char* word;
    u8 code;
  };
  // Matching is exact and case-sensitive: a lowercase word or one with extra characters gets the
  // same code, 14, as an unknown word.
  const row rows[] = {{"PRBS7", 0},     {"PRBS11Q3", 13}, {"PRBS13Q3", 9},
                      {"prbs11q3", 14}, {"PRBS7x", 14},   {"Unknown1", 14}};
  for (const row& r : rows) {
    // Cleared each row so that .at(0) below is this row's request and not an earlier one.
    q1->requests.clear();
    EXPECT_EQ(ask(std::string("PrbsGenerator enable 0 0 5 0 ") + r.word), sent("PrbsGenerator : status (0)"));
    EXPECT_EQ(ask(std::string("PrbsChecker disable 0 0 5 0 ") + r.word), sent("PrbsChecker : status (0)"));
    const auto gen = requests(4, 4).at(0), check = requests(3, 4).at(0);
    EXPECT_EQ(gen[5], r.code) << r.word;
    EXPECT_EQ(check[5], r.code) << r.word;
    // Bytes 3 and 7 are compared with themselves, so only the other bytes are checked. The seed
    // goes low byte first: 0x55, then 0x0A, which is 0x0A55.
    EXPECT_EQ(std::vector<u8>(gen.begin() + 2, gen.begin() + 12),
              (std::vector<u8>{2, gen[3], 1, r.code, 1, gen[7], 0x55, 0x0A, 0, 0}))
        << "lane 2, enabled, serial, seed 0xA55";
    EXPECT_EQ(check[4], 0u) << "disabled";
  }
}

TEST_F(Tool, QuadRegWriteReachesAnyAlignedRegister) {
  // The value "AbCd" is read as hex whatever its case and is echoed back in lowercase.
  EXPECT_EQ(ask("QuadRegWrite 0 0 5 0 0x15800 AbCd"),
            sent("QuadRegRead: Reg : 0x15800 Value 0xabcd  status (0)\n"));
  EXPECT_EQ(q1->peek(0x15800), 0xABCDu);
  // 0x1002 is not a multiple of 4, so no write reaches the quad.
  ask("QuadRegWrite 0 0 5 0 1002 5");
  for (const etpsim::Access& a : q1->writes()) EXPECT_NE(a.off, 0x1002u);
}

TEST_F(Tool, QuadRegReadWritesTheRangeIntoItsFile) {
  q1->poke(0x15000, 0x11);
  q1->poke(0x15004, 0x22);
  struct row {
    const char* args;
    const char* lines;  // between the header and the status line
    const char* status;
    const char* reply;
  };
  // Addresses are hex even without "0x". A count of 0 prints no register lines and still has
  // status 0. A negative, misaligned or too large count has its reason written into the file with
  // status 0x1.
  const row rows[] = {
      {"15000 2", "Address : 0x00015000  value: 0x00000011 \nAddress : 0x00015004  value: 0x00000022 \n", "0",
       "QuadRegRead : reg 0x15000 num_reg 2 status (0)"},
      {"0x15004 0", "", "0", "QuadRegRead : reg 0x15004 num_reg 0 status (0)"},
      {"15000 -1", "Print Quad reg Register count -1 is negative \n", "0x1",
       "QuadRegRead : reg 0x15000 num_reg -1 status (0x1)"},
      {"15002 1", "Print Quad reg Register address 0x15002 is not 32 bit aligned \n", "0x1",
       "QuadRegRead : reg 0x15002 num_reg 1 status (0x1)"},
      // A count beyond the quad's register space is refused before any read.
      {"0 2000000000", "Print Quad reg Register count 2000000000 is above the quad's 22528 registers \n",
       "0x1", "QuadRegRead : reg 0 num_reg 2000000000 status (0x1)"},
  };
  for (const row& r : rows) {
    q1->requests.clear();
    EXPECT_EQ(ask(std::string("QuadRegRead 0 0 5 0 ") + r.args + " regs.txt"), sent(r.reply)) << r.args;
    // A refused range must not make a single quad request; a row with status 0 may make requests.
    EXPECT_TRUE(std::string(r.status) == "0" || q1->requests.empty()) << r.args << ": no read";
    // Refused or not, the dump file is written under /bootflash with the header first and a Status
    // line last.
    EXPECT_EQ(root.read_file("/bootflash/regs.txt"), kHeader + r.lines + "Status: " + r.status + "\n")
        << r.args;
  }
  // With every read failing, each register line still appears with value 0, and the failing rc
  // becomes both the file status and the reply status.
  q1->fail_reads = true;
  EXPECT_EQ(ask("QuadRegRead 0 0 5 0 15000 1 regs.txt"),
            sent("QuadRegRead : reg 0x15000 num_reg 1 status (0x84)"));
  EXPECT_EQ(root.read_file("/bootflash/regs.txt"),
            kHeader + "Address : 0x00015000  value: 0x00000000 (Read Failed rc 0x84)\nStatus: 0x84\n");
}

TEST_F(Tool, UnmappedLanesWriteTheirMessageIntoTheFile) {
  serdes_profile = 1;  // no descriptor: nothing maps
  // The file keeps the map message with status 0x1, while the reply carries only the status.
  EXPECT_EQ(ask("GetSIParams 0 0 5 0 si.txt"), sent("GetSIParams : status (1)"));
  EXPECT_EQ(root.read_file("/bootflash/si.txt"),
            "GetSiPrams : Couldn't get map for NIF asic 0 core 0 lane 5\nStatus: 0x1\n");
  EXPECT_EQ(ask("GetStatus 0 0 5 0 st.txt"), sent("Status : status (1)"));
  EXPECT_EQ(root.read_file("/bootflash/st.txt"),
            "SerdesStatus : Couldn't get map for NIF asic 0 core 0 lane 5\nStatus: 0x1\n");
  EXPECT_EQ(ask("QuadRegRead 0 0 5 0 15000 1 q.txt"),
            sent("QuadRegRead : reg 0x15000 num_reg 1 status (0x1)"));
  EXPECT_EQ(root.read_file("/bootflash/q.txt"),
            "PrintQuadReg : Couldn't get map for NIF asic 0 core 0 lane 5\nStatus: 0x1\n");
  // For interface type 3 (SLI) the header is still written, with zeros for the quad and 255 for
  // asic_if_type.
  EXPECT_EQ(ask("GetPortMap 0 0 5 3 map.txt"), sent("GetPortMap : status (1)"));
  EXPECT_EQ(root.read_file("/bootflash/map.txt"),
            "\nasic : 0 core : 0 lane : 5 etp_id_type 3 (SLI) asic_if_type 255 (NONE) \n"
            "Serdes Quad Map Results : quad_id : 0  quad_lane : 0 pll_inst 0\nStatus: 0x1\n");
  // Commands that write no file put the map message into the reply itself, after "ERROR: ".
  EXPECT_EQ(ask("RxRetune 0 0 5 0"), sent("ERROR: RxRetune : Couldn't get map for NIF asic 0 core 0 lane 5"));
  // An unmapped lane reaches no quad, whichever command was asked.
  EXPECT_TRUE(q1->requests.empty());
}

TEST_F(Tool, GetStatusPrintsTheLaneStateInOrder) {
  // Each printer gets quad lane 2, not NIF lane 5.
  EXPECT_EQ(ask("GetStatus 0 0 5 0 st.txt"), sent("Status : status (0)"));
  EXPECT_EQ(root.read_file("/bootflash/st.txt"),
            kHeader +
                "rx_tune 2\nsi 0\nprbs 2\nrx 2\ntx 2\nquad 2\nmcu 2\nserdes 2\n"
                "Status: 0\n");
  EXPECT_EQ(ask("GetSIParams 0 0 5 0 si.txt"), sent("GetSIParams : status (0)"));
  EXPECT_EQ(root.read_file("/bootflash/si.txt"), kHeader + "si 0\nStatus: 0\n");
  EXPECT_EQ(ask("GetPortMap 0 0 5 0 map.txt"), sent("GetPortMap : status (0)"));
  EXPECT_EQ(root.read_file("/bootflash/map.txt"),
            "\nasic : 0 core : 0 lane : 5 etp_id_type 0 (NIF) asic_if_type 0 (NWK) \n"
            "Serdes Quad Map Results : quad_id : 1  quad_lane : 2 pll_inst 0\nStatus: 0\n");
  // The server clears the debug stream when a dump ends, so it is null between requests.
  EXPECT_EQ(rudiru_dbg_stream, nullptr);
}

TEST_F(Tool, DumpNamesStayInBootflash) {
  root.make_dirs("/tmp/target");
  std::filesystem::create_symlink(root.path("/tmp/target/file"), root.path("/bootflash/link"));
  // Each of these names is refused: names that leave the directory or contain a slash, and a link
  // already in /bootflash.
  for (const char* name : {"..", ".", "../etc_file", "a/b", "link"}) {
    EXPECT_EQ(ask(std::string("GetPortMap 0 0 5 0 ") + name), sent("GetPortMap : status (1)")) << name;
    EXPECT_EQ(ask(std::string("GetRegDump 0 0 5 0 ") + name),
              sent("ERROR: GetRegDump: Failed to get RegDump. status (0x1)"))
        << name;
  }
  // The text is checked exactly as the code writes it.
  EXPECT_NE(devobj_console().find("Fstream coundn't be openened!"), std::string::npos);
  // Nothing is made outside /bootflash, and the link's target is not created through the link.
  EXPECT_FALSE(root.exists("/etc_file"));
  EXPECT_FALSE(root.exists("/tmp/target/file"));
  // A long name is cut to the path's 49 characters.
  const std::string name(60, 'n');
  EXPECT_EQ(ask("GetPortMap 0 0 5 0 " + name), sent("GetPortMap : status (0)"));
  // "/bootflash/" is 11 characters, so 38 of the 60 characters of the name fit into 49.
  EXPECT_TRUE(root.exists("/bootflash/" + name.substr(0, 38)));
  EXPECT_EQ(ask("GetRegDump 0 0 5 0 dump.txt"), sent("GetRegDump: status(0)"));
  EXPECT_NE(root.read_file("/bootflash/dump.txt").find("Serdes reg dump for asic 0 core 0 quad 1"),
            std::string::npos);
}

TEST_F(Tool, RegDumpSendsTheFileThenItsRc) {
  std::filesystem::create_directory(root.path("/tmp/test_etp"));
  // Owner-only permissions, so the directory passes the check that the second half of this case
  // fails.
  std::filesystem::permissions(root.path("/tmp/test_etp"), std::filesystem::perms::owner_all);
  root.write_file("/tmp/victim", "keep");
  // The dump goes to /tmp/test_etp/temp, so a link planted at that name is what the server meets.
  std::filesystem::create_symlink(root.path("/tmp/victim"), root.path("/tmp/test_etp/temp"));
  const std::string out = ask("RegDump 0 0 1 0");
  const std::string file = root.read_file("/tmp/test_etp/temp");
  EXPECT_NE(file.find("ETP NIF Serdes reg dump for asic 0 core 0 quad 1 :\n"), std::string::npos);
  // The reply is the file's bytes with no NUL of their own, then "rc = 0" with its NUL.
  EXPECT_EQ(out, file + sent("rc = 0"));
  EXPECT_EQ(root.read_file("/tmp/victim"), "keep") << "the planted link is replaced, not followed";

  // A directory others may write in is not used.
  std::filesystem::permissions(root.path("/tmp/test_etp"), std::filesystem::perms::all);
  EXPECT_EQ(ask("RegDump 0 0 1 0"), sent("ERROR: RegDump: Failed to get RegDump. status (0x1)"));
  // A request for ASIC 6, which has no quads attached, fails the same way.
  EXPECT_EQ(ask("RegDump 6 0 1 0"), sent("ERROR: RegDump: Failed to get RegDump. status (0x1)"))
      << "no such ASIC";
}

TEST_F(Tool, CopyFileReportsAnUnopenableFile) {
  // Returns 1 and sends nothing when the source cannot be opened.
  EXPECT_EQ(copy_file("/tmp/none"), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "RUDIRU_TOOL: Failed to open src_file in copy"));
  root.write_file("/tmp/big", std::string(600, 'x'));
  EXPECT_EQ(copy_file("/tmp/big"), 0u);
  // The contents are sent as they are, with no NUL after them.
  EXPECT_EQ(sent_so_far(), std::string(600, 'x'));
}

// Starts that stop before the server thread.
TEST_F(Tool, StartGating) {
  struct row {
    const char* slot;  // nullptr: unset
    const char* process;
    u32 profile;
    const char* trace;  // the error that stops the start, or nullptr
    u32 recorded;       // serdes_profile afterwards
    const char* fifo;   // the reply FIFO made, or nullptr
  };
  // Slot 70000 gives FIFO number 4464 (70000 − 65536). An empty or unset slot gives 0. An invalid
  // slot stops the start before the profile is recorded, so those rows expect 0. The process must
  // be exactly "linqd", and profiles 9, 12 and 13 are refused.
  const row rows[] = {
      {"1a", "linqd", 6, "RUDIRU_TOOL: Invalid slot number", 0, nullptr},
      {"-3", "linqd", 6, "RUDIRU_TOOL: Invalid slot number", 0, nullptr},
      {"3", "linqd", 9, "RUDIRU_TOOL: Not supported profile", 9, nullptr},
      {"3", "linqd", 13, "RUDIRU_TOOL: Not supported profile", 13, nullptr},
      {"3", "linqdx", 6, "RUDIRU_TOOL: Not supported profile", 6, nullptr},
      {"3", nullptr, 12, "RUDIRU_TOOL: Not supported profile", 12, nullptr},
      {"70000", "linqd", 11, nullptr, 11, "/tmp/test_etp/etp2tool4464"},
      {"", "linqd", 1, nullptr, 1, "/tmp/test_etp/etp2tool0"},
      {nullptr, "linqd", 2, nullptr, 2, "/tmp/test_etp/etp2tool0"},
  };
  for (const row& r : rows) {
    env_var slot("PROCESS_SLOT", r.slot), process("PROCESS", r.process);
    serdes_profile = 0;
    vtlog_clear();
    std::filesystem::remove_all(root.path("/tmp/test_etp"));
    // The request FIFO cannot be made: the start stops before opening anything.
    ZosFailure no_requests(std::string("/tmp/test_etp/tool2etp") + (r.fifo ? r.fifo + 22 : ""), EACCES,
                           ZosOp::Mkfifo);
    // Reset so the check below shows that no reply FIFO was opened.
    etp2tool_fd = -1;
    rudiru_spawn_serdes_tool_thread(r.profile);
    const std::string what = std::string(r.slot ? r.slot : "(unset)") + " " + std::to_string(r.profile);
    EXPECT_EQ(etp2tool_fd, -1) << what;
    EXPECT_EQ(serdes_profile, r.recorded) << what;
    // Traced once on every call, before any check can stop the start.
    EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "RUDIRU_TOOL: test app thread create"), 1u) << what;
    // The profile notice appears only when the slot was valid; its flag is 0 for a refused
    // profile.
    if (r.recorded) {
      EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, std::string("RUDIRU_TOOL: profile_supported: ") +
                                                 (r.trace ? "0" : "1") +
                                                 " profile: " + std::to_string(r.profile) +
                                                 " process: " + (r.process ? r.process : "")))
          << what;
    }
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace)) << what;
    } else {
      EXPECT_EQ(vtlog_count(VTLOG_ERROR, "RUDIRU_TOOL"), 0u) << what;
    }
    if (r.fifo) {
      struct stat st;
      // lstat, so a link at that name is not followed. The FIFO must be mode 0700.
      ASSERT_EQ(lstat(root.path(r.fifo).c_str(), &st), 0) << what;
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      EXPECT_TRUE(vtlog_traced(
          VTLOG_NOTICE, std::string("RUDIRU_TOOL: test app thread create for slot_number: ") + (r.fifo + 22)))
          << what;
    }
    // The directory exists only when the start got far enough to make the reply FIFO.
    EXPECT_EQ(root.exists("/tmp/test_etp"), r.fifo != nullptr) << what;
  }
}

TEST_F(Tool, TheFifoDirectoryMustBeOurOwn) {
  env_var slot("PROCESS_SLOT", "3"), process("PROCESS", "linqd");
  // etp2tool_fd is set to -1 once, before the first call; every refused start leaves it at -1, so
  // the check still holds on later calls.
  auto refused = [&] {
    vtlog_clear();
    rudiru_spawn_serdes_tool_thread(6);
    return etp2tool_fd == -1 && vtlog_traced(VTLOG_ERROR, "RUDIRU_TOOL: failed to create etp dir!");
  };
  etp2tool_fd = -1;
  root.make_dirs("/tmp/test_etp");  // made with the umask's mode, open to others
  std::filesystem::permissions(root.path("/tmp/test_etp"), std::filesystem::perms::all);
  EXPECT_TRUE(refused()) << "a directory others may write in";
  std::filesystem::remove_all(root.path("/tmp/test_etp"));
  root.make_dirs("/tmp/elsewhere");
  std::filesystem::permissions(root.path("/tmp/elsewhere"), std::filesystem::perms::owner_all);
  std::filesystem::create_directory_symlink(root.path("/tmp/elsewhere"), root.path("/tmp/test_etp"));
  EXPECT_TRUE(refused()) << "a link";
  // The link's target gets no FIFO, so nothing was made through the link.
  EXPECT_FALSE(root.exists("/tmp/elsewhere/etp2tool3"));
  std::filesystem::remove(root.path("/tmp/test_etp"));
  root.write_file("/tmp/test_etp", "");
  EXPECT_TRUE(refused()) << "a file";
  std::filesystem::remove(root.path("/tmp/test_etp"));
  ZosFailure no_dir("/tmp/test_etp", EACCES, ZosOp::Mkdir);
  EXPECT_TRUE(refused()) << "cannot be made";
}

// Reads one reply (up to its NUL) from the reply FIFO.
std::string read_reply(int fd) {
  // Reads one byte at a time so the read stops at the NUL and leaves any later reply in the FIFO.
  // On end of file or an error it returns what it has plus a marker, so the comparison fails and
  // shows the text.
  std::string out;
  char c;
  while (read(fd, &c, 1) == 1) {
    if (c == '\0') return out;
    out += c;
  }
  return out + "<read failed>";
}

TEST_F(Tool, ServerAnswersThroughTheFifosBesideLaneSetUp) {
  env_var slot("PROCESS_SLOT", "3"), process("PROCESS", "linqd");
  etp2tool_fd = -1;
  rudiru_spawn_serdes_tool_thread(6);
  ASSERT_NE(etp2tool_fd, -1);
  const int started = etp2tool_fd;
  // The second start changes nothing, but it still traces the debug line, so the count is 2 while
  // the thread status appears once.
  rudiru_spawn_serdes_tool_thread(6);
  EXPECT_EQ(etp2tool_fd, started) << "a second start does nothing more";
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "RUDIRU_TOOL: test app thread create"), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "RUDIRU_TOOL: tstatus: 0"));
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "RUDIRU_TOOL: tstatus"), 1u);

  // Slot 3 from PROCESS_SLOT gives the names tool2etp3 and etp2tool3.
  const int to_server = open(root.path("/tmp/test_etp/tool2etp3").c_str(), O_WRONLY | O_CLOEXEC);
  const int from_server = open(root.path("/tmp/test_etp/etp2tool3").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(to_server, 0);
  ASSERT_GE(from_server, 0);

  constexpr int kSetUps = 8;
  // The set-ups run on profile 9, where NIF lane 5 also maps to q1, so they use the same quad as
  // the server's requests at the same time.
  std::thread setup([] {
    for (int i = 0; i < kSetUps; ++i)
      dev_serdes_vendor_lane_init_ext(9, 0, 0, 5, 5, 0, DEV_SERDES_NIF, 2, nullptr);
  });
  const std::pair<std::string, std::string> exchanges[] = {
      {"RxRetune 0 0 5 0", "RxRetune : status (0)"},
      {"PrbsCounterReset 0 0 5 0", "PrbsCounterReset : status (0)"},
      {"QuadRegRead 0 0 5 0 15000 4 regs.txt", "QuadRegRead : reg 0x15000 num_reg 4 status (0)"},
      {"PrbsGenerator enable 0 0 5 0 PRBS31", "PrbsGenerator : status (0)"},
      {"GetEtpSDKVersion", "SDK version major:0, minor:9, patch:43"},
  };
  int answered = 0;
  // 6 rounds of 5 exchanges make 30. Each reply is read before the next write, so at most one
  // request is in the FIFO at a time.
  for (int round = 0; round < 6; ++round) {
    for (const auto& [request, expected] : exchanges) {
      ASSERT_EQ(write(to_server, request.data(), request.size()), static_cast<ssize_t>(request.size()));
      EXPECT_EQ(read_reply(from_server), expected);
      ++answered;
    }
  }
  setup.join();
  EXPECT_EQ(answered, 30);
  EXPECT_TRUE(q1->violations.empty());
  // Module 5, command 1 is the request each lane set-up makes; all 8 must arrive even with the
  // server's requests in between.
  EXPECT_EQ(requests(5, 1).size(), static_cast<size_t>(kSetUps)) << "every set-up reached its quad";
  close(to_server);
  close(from_server);
}

}  // namespace

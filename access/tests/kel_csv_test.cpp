// CSV register dumps: the files written (compared byte for byte), the blocks
// and registers left out, one read per word line, files that cannot be opened.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "kel_fixture.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

// The path lies inside the fake root, whose /tmp is created in SetUp.
constexpr const char* kPath = "/tmp/regs.csv";

// Dumps run against a fake filesystem root and a virtual clock, so files are read back and sleeps
// are counted instead of taken.
class CsvTest : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    root_.make_dirs("/tmp");
  }

  std::string file() const { return root_.read_file(kPath); }
  bool file_exists() const { return root_.exists(kPath); }

  // What a dump prints; its status must be 0.
  static std::string dump_says(const std::function<tev_status()>& call) {
    // st starts nonzero, so a call that never ran fails the check.
    tev_status st = 1;
    // console captures what the call prints, which is returned for the tests to compare.
    const std::string out = console([&] { st = call(); });
    EXPECT_EQ(st, ERR_ASIC_SW_OK);
    return out;
  }
  // The file a dump writes; its status must be 0.
  std::string dumped(const std::function<tev_status()>& call) {
    // Each dump replaces kPath, so the file read back holds this dump alone.
    dump_says(call);
    return file();
  }
  // One block of one ASIC, without the ASIC line.
  std::string block_body(u32 asic, const char* block) {
    const std::string text = dumped([&] { return asic_generate_tla_csv(asic, block, kPath); });
    // Every dump of one ASIC starts with this line. It is checked and cut so that block bodies can
    // be concatenated under a single header.
    const std::string head = "\n// Asic number : " + std::to_string(asic);
    EXPECT_EQ(text.substr(0, head.size()), head);
    return text.substr(head.size());
  }
  // The walk over a block table for one ASIC, the excepted blocks left out.
  std::string table_body(u32 asic, const tla_bucket* table) {
    std::string body;
    // The table ends at the first bucket with an empty prefix.
    for (const tla_bucket* b = table; b->prefix[0]; ++b) {
      bool excepted = false;
      // The exception check runs inside console so that its skip notice is captured and dropped.
      console([&] { excepted = asic_tla_csv_exception_check(b->prefix) != 0; });
      if (!excepted) body += block_body(asic, b->prefix);
    }
    return body;
  }

  // This builds the header line a dump writes before each register's word lines.
  static std::string reg_line(const char* name, u16 id) {
    return std::string("\n// Reading register ") + name + "(" + std::to_string(id) + ")";
  }

  ZosFakeRoot root_;
  VirtualClock clock_;
};

// These are the simulator addresses of DbgAlpha, DbgBeta, DbgGamma, FtnDbgStatus and SupDeviceId,
// as the expected word lines show.
constexpr u32 kAlpha = 0x30040000;
constexpr u32 kBeta = 0x30040100;
constexpr u32 kGamma = 0x30040200;
constexpr u32 kFtn = 0x00002000;
constexpr u32 kSupDeviceId = 0x2E000000;

// The window offset places the same values in ASIC 1's address range.
void fill_dbg_block(u32 window = 0) {
  zemsim_test::poke(window + kAlpha, 0x80000011);
  zemsim_test::poke(window + kBeta, 0x5);
  zemsim_test::poke(window + kBeta + 12, 0x77);
  // Each DbgGamma word holds its own low 12 address bits, so every line can be checked against its
  // address.
  for (u32 a = kGamma; a < kGamma + 64; a += 4) zemsim_test::poke(window + a, 0xA0000000 | (a & 0xFFF));
}

// A block dump prints nothing and writes one header per register followed by one line per word.
// Unpoked words read as zeros.
TEST_F(CsvTest, BlockDumpText) {
  fill_dbg_block();
  EXPECT_EQ(dump_says([] { return asic_generate_tla_csv(0, "Dbg", kPath); }), "");
  // DbgGamma: 4 instances of 2 entries of 8 bytes give 16 word lines.
  EXPECT_EQ(file(), "\n// Asic number : 0" + reg_line("DbgAlpha", reg::DbgAlpha) +
                        "\n0x30040000, 0x80000011, DbgAlpha," + reg_line("DbgBeta", reg::DbgBeta) +
                        "\n0x30040100, 0x00000005, DbgBeta,"
                        "\n0x30040104, 0x00000000, DbgBeta,"
                        "\n0x30040108, 0x00000000, DbgBeta,"
                        "\n0x3004010c, 0x00000077, DbgBeta," +
                        reg_line("DbgGamma", reg::DbgGamma) +
                        "\n0x30040200, 0xa0000200, DbgGamma,"
                        "\n0x30040204, 0xa0000204, DbgGamma,"
                        "\n0x30040208, 0xa0000208, DbgGamma,"
                        "\n0x3004020c, 0xa000020c, DbgGamma,"
                        "\n0x30040210, 0xa0000210, DbgGamma,"
                        "\n0x30040214, 0xa0000214, DbgGamma,"
                        "\n0x30040218, 0xa0000218, DbgGamma,"
                        "\n0x3004021c, 0xa000021c, DbgGamma,"
                        "\n0x30040220, 0xa0000220, DbgGamma,"
                        "\n0x30040224, 0xa0000224, DbgGamma,"
                        "\n0x30040228, 0xa0000228, DbgGamma,"
                        "\n0x3004022c, 0xa000022c, DbgGamma,"
                        "\n0x30040230, 0xa0000230, DbgGamma,"
                        "\n0x30040234, 0xa0000234, DbgGamma,"
                        "\n0x30040238, 0xa0000238, DbgGamma,"
                        "\n0x3004023c, 0xa000023c, DbgGamma," +
                        reg_line("DbgHoles", reg::DbgHoles) + "\n0x30040300, 0x00000000, DbgHoles,");
  // A millisecond per block instance of each register: DbgBeta has two.
  EXPECT_EQ(clock_.sleeps(), 5u);
  EXPECT_EQ(clock_.slept_us(), 5000u);
}

// Every word line must come from exactly one simulator read, in the same order, with no other
// reads.
TEST_F(CsvTest, EachWordLineIsOneReadOfThatWord) {
  // Both words of the last entry of the last block instance.
  u32 entries = 0;
  u16 tlas = 0;
  ASSERT_EQ(asic_get_reg_num_entries(0, reg::TaqCam, &entries), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_get_tla_num_inst(0, reg::TaqCam, &tlas), ERR_ASIC_SW_OK);
  // This is the last entry of the last block instance, at instance 0.
  const u32 last = addr(reg::TaqCam, static_cast<u8>(tlas - 1), 0, entries - 1);
  zemsim_test::poke(last, 0xC0DE0000);
  zemsim_test::poke(last + 4, 0xC0DE0004);
  zemsim_test::enable_log();
  const std::string text = dumped([] { return asic_generate_tla_csv(0, "Taq", kPath); });
  std::vector<ZemsimAccess> lines;
  // Only lines that begin "\n0x" are word lines; headers start with "\n//".
  for (size_t at = text.find("\n0x"); at != std::string::npos; at = text.find("\n0x", at + 1)) {
    unsigned address = 0, value = 0;
    ASSERT_EQ(sscanf(text.c_str() + at, "\n0x%x, 0x%x,", &address, &value), 2);
    lines.push_back(zemsim_test::read(address, value));
  }
  EXPECT_GT(lines.size(), 1000u);
  // The poked second word must appear exactly once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), zemsim_test::read(last + 4, 0xC0DE0004)), 1);
  EXPECT_TRUE(zemsim_test::log() == lines)
      << "reads: " << zemsim_test::log().size() << ", lines: " << lines.size();
}

// The main-map dump announces and skips excepted blocks. It then appends the white-listed
// SupDeviceId after every block.
TEST_F(CsvTest, MainMapSkipsExceptedBlocksAndAddsTheWhiteList) {
  fill_dbg_block();
  zemsim_test::poke(kSupDeviceId, 0x000103C2);
  zemsim_test::poke(0x2E000100, 0x12345678);  // SupDbgScratch
  const std::string out = dump_says([] { return asic_generate_map_csv(0, kPath); });
  EXPECT_NE(out.find("\nSkipping Sup"), std::string::npos) << out;
  const std::string text = file();
  EXPECT_EQ(text.find("SupDbgScratch"), std::string::npos);
  // The white list comes last, after every block.
  const std::string white =
      reg_line("SupDeviceId", reg::SupDeviceId) + "\n0x2e000000, 0x000103c2, SupDeviceId,";
  ASSERT_GE(text.size(), white.size());
  EXPECT_EQ(text.substr(text.size() - white.size()), white);
  // The whole file is the header, the non-excepted blocks in table order, and then the white list.
  EXPECT_EQ(text, "\n// Asic number : 0" + table_body(0, tla_map_map) + white);
}

// Within every block of tla_map, a register's header appears exactly when the register exception
// check flags it as not excepted.
TEST_F(CsvTest, RegistersOfTheExceptionListAreNeverDumped) {
  u32 excepted = 0, dumped_regs = 0;
  for (const tla_bucket* b = tla_map; b->prefix[0]; ++b) {
    SCOPED_TRACE(b->prefix);
    const std::string text = block_body(0, b->prefix);
    // first and last bound the block's ids inclusively.
    for (u32 id = b->first; id <= b->last; ++id) {
      const reg_desc* r = kel::lookup(static_cast<u16>(id));
      if (!r) continue;
      const bool left_out = asic_reg_csv_exception_check(static_cast<u16>(id)) != 0;
      EXPECT_EQ(text.find(reg_line(r->name, static_cast<u16>(id))) == std::string::npos, left_out) << r->name;
      (left_out ? excepted : dumped_regs)++;
    }
  }
  // Both counts must be nonzero so that both outcomes are exercised.
  EXPECT_GT(dumped_regs, 0u);
  EXPECT_GT(excepted, 0u) << "the test description gives every variant a listed register";
}

// Naming the Sup block directly dumps it whole, including SupDbgScratch, with no skip notice.
TEST_F(CsvTest, BlockDumpIgnoresTheBlockExceptions) {
  zemsim_test::poke(0x2E000100, 0x12345678);
  EXPECT_EQ(dump_says([] { return asic_generate_tla_csv(0, "Sup", kPath); }), "") << "no skip notice";
  const std::string text = file();
  EXPECT_NE(text.find(reg_line("SupDeviceId", reg::SupDeviceId) + "\n0x2e000000, 0x00000000, SupDeviceId,"),
            std::string::npos);
  EXPECT_NE(
      text.find(reg_line("SupDbgScratch", reg::SupDbgScratch) + "\n0x2e000100, 0x12345678, SupDbgScratch,"),
      std::string::npos);
}

// The CPU-subsystem dump walks tla_halvo_map, announces the excepted A53 block, and adds no white
// list.
TEST_F(CsvTest, CpuSubsystemDump) {
  zemsim_test::poke(kFtn, 0xAA);
  zemsim_test::poke(0x1000, 0x1);  // A53DbgControl
  const std::string out = dump_says([] { return asic_generate_halvo_csv(0, kPath); });
  EXPECT_NE(out.find("\nSkipping A53"), std::string::npos) << out;
  const std::string text = file();
  EXPECT_NE(
      text.find(reg_line("FtnDbgStatus", reg::FtnDbgStatus) + "\n0x00002000, 0x000000aa, FtnDbgStatus,"
                                                              "\n0x00002004, 0x00000000, FtnDbgStatus,"),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("A53DbgControl"), std::string::npos);
  EXPECT_EQ(text, "\n// Asic number : 0" + table_body(0, tla_halvo_map));
}

// Blocks the description holds no register of still have their bucket: a dump
// of one gives the ASIC line alone, and the table dumps announce the excepted
// ones among them.
TEST_F(CsvTest, BlocksWithoutRegisters) {
  for (const char* block : {"St0", "Svx", "Ftv", "Gic"}) {
    SCOPED_TRACE(block);
    // The file is removed so each check reads only this dump's output.
    std::filesystem::remove(root_.path(kPath));
    EXPECT_EQ(dump_says([&] { return asic_generate_tla_csv(0, block, kPath); }), "");
    EXPECT_EQ(file(), "\n// Asic number : 0");
  }
  // Skip notices follow table order, one "\nSkipping" line per excepted block.
  EXPECT_EQ(dump_says([] { return asic_generate_halvo_csv(0, kPath); }),
            "\nSkipping A53\nSkipping St0\nSkipping St1");
  EXPECT_EQ(dump_says([] { return asic_generate_map_csv(0, kPath); }),
            "\nSkipping Gic\nSkipping Pxc\nSkipping Sup\nSkipping Tre\nSkipping Urt");
}

// Every ASIC the driver counts, in order; ASIC 1 reads through its own window.
class CsvTwoAsicsTest : public CsvTest {
 protected:
  // ASIC 1 reads through this window. Its Alpha word is overwritten after the fill so the two
  // ASICs' dumps differ.
  static constexpr u32 kWindow1 = 0x01000000;
  void SetUp() override {
    CsvTest::SetUp();
    ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
    fill_dbg_block();
    fill_dbg_block(kWindow1);
    zemsim_test::poke(kWindow1 + kAlpha, 0x11111111);
  }
  std::string one_asic(u32 asic, const std::function<tev_status(u32)>& dump) {
    return dumped([&] { return dump(asic); });
  }
};

// The all-ASIC dump is exactly the per-ASIC dumps concatenated in ASIC order.
TEST_F(CsvTwoAsicsTest, BlockOfEveryAsic) {
  const std::string text = dumped([] { return asic_generate_tla_csv_all("Dbg", kPath); });
  EXPECT_NE(text.find("\n// Asic number : 1" + reg_line("DbgAlpha", reg::DbgAlpha) +
                      "\n0x30040000, 0x11111111, DbgAlpha,"),
            std::string::npos);
  auto one = [](u32 asic) { return asic_generate_tla_csv(asic, "Dbg", kPath); };
  EXPECT_EQ(text, one_asic(0, one) + one_asic(1, one));
}

TEST_F(CsvTwoAsicsTest, MainMapOfEveryAsic) {
  const std::string text = dumped([] { return asic_generate_map_csv_all(kPath); });
  auto one = [](u32 asic) { return asic_generate_map_csv(asic, kPath); };
  const std::string first = one_asic(0, one), second = one_asic(1, one);
  // The per-ASIC dumps differ, so the concatenation check below can detect a repeated or swapped
  // ASIC.
  EXPECT_NE(first, second);
  EXPECT_TRUE(text == first + second);
}

TEST_F(CsvTwoAsicsTest, CpuSubsystemOfEveryAsic) {
  zemsim_test::poke(kWindow1 + kFtn, 0xBB);
  const std::string text = dumped([] { return asic_generate_halvo_csv_all(kPath); });
  auto one = [](u32 asic) { return asic_generate_halvo_csv(asic, kPath); };
  EXPECT_NE(text.find("\n0x00002000, 0x000000bb, FtnDbgStatus,"), std::string::npos);
  EXPECT_EQ(text, one_asic(0, one) + one_asic(1, one));
}

// The failed device still counts towards asic_get_num_asics, but the all-ASIC dump leaves it out.
TEST_F(CsvTwoAsicsTest, AFailedCreationIsCountedButNotDumped) {
  EXPECT_NE(asic_device_create(2, 0, 0, 0, 0, 12345, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_get_num_asics(), 3u);
  const std::string text = dumped([] { return asic_generate_tla_csv_all("Dbg", kPath); });
  EXPECT_NE(text.find("\n// Asic number : 1"), std::string::npos);
  EXPECT_EQ(text.find("\n// Asic number : 2"), std::string::npos);
}

TEST_F(CsvTest, RefusedDumpsCreateNoFile) {
  // Block names are matched case-sensitively, so "dbg" and "sup" are refused like an unknown name.
  const std::string kInvalid = "\nInvalid TLA Name. CSV dump collection did not start!";
  const std::string kNoDir = "/nodir/regs.csv";
  const std::string kCannotOpen = "\nfopen Error Opening file " + kNoDir + "\n";
  struct row {
    const char* what;
    std::function<tev_status()> call;
    tev_status status;
    std::string message;  // printed while kel_print_enabled is set
  };
  const char* nodir = "/nodir/regs.csv";
  const row rows[] = {
      {"map, bad asic", [] { return asic_generate_map_csv(3, kPath); }, ERR_ASIC_SW_INVALID_PARAM, ""},
      {"halvo, bad asic", [] { return asic_generate_halvo_csv(3, kPath); }, ERR_ASIC_SW_INVALID_PARAM, ""},
      {"tla, bad asic", [] { return asic_generate_tla_csv(3, "Dbg", kPath); }, ERR_ASIC_SW_INVALID_PARAM, ""},
      {"unknown block", [] { return asic_generate_tla_csv(0, "Xyz", kPath); }, ERR_ASIC_SW_INVALID_PARAM,
       kInvalid},
      {"lower case", [] { return asic_generate_tla_csv(0, "dbg", kPath); }, ERR_ASIC_SW_INVALID_PARAM,
       kInvalid},
      {"null block", [] { return asic_generate_tla_csv(0, nullptr, kPath); }, ERR_ASIC_SW_INVALID_PARAM,
       kInvalid},
      {"all, unknown", [] { return asic_generate_tla_csv_all("sup", kPath); }, ERR_ASIC_SW_INVALID_PARAM,
       kInvalid},
      {"map, no dir", [=] { return asic_generate_map_csv(0, nodir); }, ERR_ASIC_KERNEL_ERROR, kCannotOpen},
      {"map all, no dir", [=] { return asic_generate_map_csv_all(nodir); }, ERR_ASIC_KERNEL_ERROR,
       kCannotOpen},
      {"halvo, no dir", [=] { return asic_generate_halvo_csv(0, nodir); }, ERR_ASIC_KERNEL_ERROR,
       kCannotOpen},
      {"halvo all, no dir", [=] { return asic_generate_halvo_csv_all(nodir); }, ERR_ASIC_KERNEL_ERROR,
       kCannotOpen},
      {"tla, no dir", [=] { return asic_generate_tla_csv(0, "Dbg", nodir); }, ERR_ASIC_KERNEL_ERROR,
       kCannotOpen},
      {"tla all, no dir", [=] { return asic_generate_tla_csv_all("Dbg", nodir); }, ERR_ASIC_KERNEL_ERROR,
       kCannotOpen},
      {"null path", [] { return asic_generate_map_csv(0, nullptr); }, ERR_ASIC_KERNEL_ERROR,
       "\nfopen Error Opening file \n"},
  };
  // Each case runs printing and quiet. Only the printed text changes; the status and the absent
  // file stay the same.
  for (u8 print : {1, 0}) {
    for (const row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (print ? ", printing" : ", quiet"));
      kel_print_enabled = print;
      tev_status st = 0;
      EXPECT_EQ(console([&] { st = r.call(); }), print ? r.message : "");
      EXPECT_EQ(st, r.status);
      // A refused dump must not create even an empty file.
      EXPECT_FALSE(file_exists());
    }
  }
  // No refusal reaches a register read, so no pause is taken.
  EXPECT_EQ(clock_.sleeps(), 0u);
}

TEST_F(CsvTest, AFileThatCannotBeWrittenFails) {
  root_.make_dirs("/dev");
  // The fake /dev/full links to the system one, which opens normally but rejects writes, so the
  // dump must report ERR_ASIC_KERNEL_ERROR.
  std::filesystem::create_symlink("/dev/full", root_.path("/dev/full"));
  EXPECT_EQ(asic_generate_tla_csv(0, "Dbg", "/dev/full"), ERR_ASIC_KERNEL_ERROR);
  EXPECT_EQ(asic_generate_tla_csv_all("Dbg", "/dev/full"), ERR_ASIC_KERNEL_ERROR);
}

TEST_F(CsvTest, AnExistingFileIsReplaced) {
  // The old content is longer than the dump, so an exact match shows the file is truncated rather
  // than overwritten in place.
  root_.write_file(kPath, "old content that is longer than the dump of one small block\n");
  const std::string text = dumped([] { return asic_generate_tla_csv(0, "Ftn", kPath); });
  EXPECT_EQ(text, "\n// Asic number : 0" + reg_line("FtnDbgStatus", reg::FtnDbgStatus) +
                      "\n0x00002000, 0x00000000, FtnDbgStatus,"
                      "\n0x00002004, 0x00000000, FtnDbgStatus,");
}

}  // namespace

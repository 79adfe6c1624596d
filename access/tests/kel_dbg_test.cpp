// Register debug access by name: name lookups, the printed texts (compared
// byte for byte), raw and field writes seen in the simulator, text buffers.
#include <functional>

#include "kel_fixture.h"
#include "selva.h"
#include "selva_test.h"

namespace {

// Registers of the Dbg block: fixed bases in the main map (ASIC offset 0x30000000).
constexpr u32 kAlpha = 0x30040000;  // one word
constexpr u32 kBeta = 0x30040100;   // 2 TLAs x 2 entries x 4 bytes
constexpr u32 kGamma = 0x30040200;  // 4 instances x 2 entries x 8 bytes
constexpr u32 kHoles = 0x30040300;  // one word, a filler before dHigh

constexpr size_t kTextBytes = 1000000;

// Instance stride 16 is two entries of 8 bytes, and entry stride 8 is two words. For example,
// gamma_word(3, 1, 1) is 0x30040200 + 48 + 8 + 4 = 0x3004023C.
u32 gamma_word(u32 inst, u32 entry, u32 word) { return kGamma + 16 * inst + 8 * entry + 4 * word; }
// TLA stride 8 is two entries of 4 bytes, so beta_word(1, 1) is 0x30040100 + 8 + 4 = 0x3004010C.
u32 beta_word(u32 tla, u32 entry) { return kBeta + 8 * tla + 4 * entry; }

class DbgTest : public KelTest {
 protected:
  // selva_test_reset runs after the base SetUp and again before the base TearDown. The selva hooks
  // used below (selva_test_fail_nth, selva_test_live_count) therefore start each test reset.
  void SetUp() override {
    KelTest::SetUp();
    selva_test_reset();
  }
  void TearDown() override {
    selva_test_reset();
    KelTest::TearDown();
  }

  // Standard output of a call that must answer `expected`.
  static std::string says(const std::function<tev_status()>& call, tev_status expected = ERR_ASIC_SW_OK) {
    tev_status st = 1;
    // console runs the lambda and hands back what it printed, so st is only read after the call
    // has finished.
    const std::string out = console([&] { st = call(); });
    EXPECT_EQ(st, expected);
    return out;
  }

  // What a tool that takes only a name says and answers for an unknown name,
  // and its answer to no name.
  static void expect_name_refusals(tev_status (*tool)(const char*), const std::string& unknown_text,
                                   tev_status unknown_status) {
    // An unknown name is checked for both text and status, but a null name is checked only for its
    // status.
    EXPECT_EQ(says([&] { return tool("Nope"); }, unknown_status), unknown_text);
    EXPECT_EQ(tool(nullptr), ERR_ASIC_SW_NULL_PARAM);
  }

  static void poke(u32 address, u32 value) { zemsim_test::poke(address, value); }
  static u32 peek(u32 address) { return zemsim_test::peek(address); }

  // A text buffer handed back by a tool, freed with the allocator.
  struct text_buffer {
    // The buffer belongs to this struct once a tool has stored a pointer into p, and it is
    // released with the allocator the tools use.
    char* p = nullptr;
    ~text_buffer() {
      if (p) __selva_free(p, SELVA_SITE);
    }
    // A null buffer reads as "<null>", so comparing with "" tells an empty handed-back text from
    // no text at all.
    std::string str() const { return p ? std::string(p) : std::string("<null>"); }
  };
};

const std::string kOutOfBound = "\n Input parameters Out of Bound.";
std::string not_found(const std::string& name) {
  return "\n Register [" + name + "] cannot be found in the RDL.";
}

TEST_F(DbgTest, TestRegistersSitWhereTheGoldenTextsExpectThem) {
  EXPECT_EQ(addr(reg::DbgAlpha), kAlpha);
  EXPECT_EQ(addr(reg::DbgBeta, 1, 0, 1), beta_word(1, 1));
  EXPECT_EQ(addr(reg::DbgGamma, 0, 3, 1), gamma_word(3, 1, 0));
  EXPECT_EQ(addr(reg::DbgHoles), kHoles);
  // DbgDelta is held by no variant and is the middle id of its block, so every
  // search in the block meets an absent id first.
  EXPECT_EQ(kel::lookup(reg::DbgDelta), nullptr);
  // The scan stops at the bucket whose prefix is empty and keeps the first and last ids of the
  // "Dbg" bucket.
  u32 first = 0, last = 0;
  for (const tla_bucket* b = tla_map; b->prefix[0]; ++b)
    if (std::string(b->prefix) == "Dbg") first = b->first, last = b->last;
  // The midpoint of the bucket is DbgDelta, so a halving search over the block probes an id that
  // has no register before any other.
  EXPECT_EQ((first + last) / 2, reg::DbgDelta);
}

TEST_F(DbgTest, RegisterIdsByName) {
  struct row {
    const char* name;
    u16 id;  // 0: unknown
  };
  const row rows[] = {
      {"DbgAlpha", reg::DbgAlpha},
      {"DbgBeta", reg::DbgBeta},
      {"DbgGamma", reg::DbgGamma},
      {"DbgHoles", reg::DbgHoles},
      {"A53DbgControl", reg::A53DbgControl},
      {"AqmAfdDropStats", reg::AqmAfdDropStats},  // scanned on from the A53 block
      {"SupDeviceId", reg::SupDeviceId},
      {"TstWide", reg::TstWide},
      {"BulkMemory", reg::BulkMemory},
      {"DbgDelta", 0},  // a family name this variant lacks
      {"dbgAlpha", 0},  // block part in lower case
      {"DBGAlpha", 0},
      {"DbgalpHa", 0},  // register part compared exactly
      {"DbgAlph", 0},
      {"DbgAlphaX", 0},
      {"Jxx", 0},  // no block begins with J
      {"jDbg", 0},
      {"1Dbg", 0},
      {"Db", 0},
      {"", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The preset shows that a refused lookup leaves the output id untouched, while a found name
    // prints nothing at all.
    u16 id = 0xBEEF;
    tev_status st = 0;
    const std::string out = console([&] { st = asic_debug_get_reg_id(r.name, &id); });
    if (r.id) {
      EXPECT_EQ(st, ERR_ASIC_SW_OK);
      EXPECT_EQ(id, r.id);
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(st, ERR_ASIC_SW_INVALID_PARAM);
      EXPECT_EQ(id, 0xBEEF);
      EXPECT_EQ(out, not_found(r.name) + "\n");
    }
  }
  u16 id = 0;
  EXPECT_EQ(asic_debug_get_reg_id(nullptr, &id), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_debug_get_reg_id("DbgAlpha", nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Unlike the id lookup, a refused instance query writes 0 into count; the preset 7 makes that
// visible.
TEST_F(DbgTest, InstanceCountByName) {
  u16 count = 7;
  EXPECT_EQ(asic_debug_get_reg_inst("DbgGamma", &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 4);
  count = 7;
  EXPECT_EQ(console([&] { EXPECT_EQ(asic_debug_get_reg_inst("Nope", &count), ERR_ASIC_SW_INVALID_PARAM); }),
            not_found("Nope") + "\n");
  EXPECT_EQ(count, 0);
  count = 7;
  EXPECT_EQ(asic_debug_get_reg_inst(nullptr, &count), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(count, 0);
}

// baseAddr is printed without the ASIC offset: 0x30040200 - 0x30000000 = 0x00040200. The next line
// shows the full address.
TEST_F(DbgTest, AttributesText) {
  EXPECT_EQ(says([&] { return asic_debug_reg_attr("DbgGamma"); }),
            "\n Reg Attributes: DbgGamma "
            "\n Base Address (baseAddr)      : 0x00040200 "
            "\n Relative Addr C0 (BA+groupBA): 0x30040200 "
            "\n Num TLA Inst (numTlas)       : 1 "
            "\n Num Reg Inst (numInst)       : 4 "
            "\n Num Reg Entries (numEntries) : 2 "
            "\n Size of Reg (entryInc)       : 8 "
            "\n");
  // For this tool an unknown name prints the message with a trailing newline and answers
  // INVALID_PARAM.
  expect_name_refusals(asic_debug_reg_attr, not_found("Nope") + "\n", ERR_ASIC_SW_INVALID_PARAM);
}

// The listing is not in bit order: errSticky at bit 31 comes before mode at bit 4. The four access
// columns are read, write, read-clear and write-1-to-clear.
TEST_F(DbgTest, FieldLayoutTextShowsEveryAccessKind) {
  EXPECT_EQ(says([&] { return asic_debug_field_attr("DbgAlpha"); }),
            "\n>Reg Fields for: DbgAlpha \n"
            "Word-offset =  0 | Width =   1 | SBP =  0 | [RD|WR|--|---] : enable\n"
            "Word-offset =  0 | Width =   1 | SBP = 31 | [RD|WR|--|W1C] : errSticky\n"
            "Word-offset =  0 | Width =   3 | SBP =  4 | [RD|WR|RC|---] : mode\n"
            "Word-offset =  0 | Width =   8 | SBP =  8 | [RD|--|--|---] : status\n"
            "Word-offset =  0 | Width =   1 | SBP = 16 | [--|WR|--|---] : trigger\n"
            "\n");
  // The field listing reports an unknown name without a trailing newline and still answers OK.
  expect_name_refusals(asic_debug_field_attr, not_found("Nope"), ERR_ASIC_SW_OK);
}

TEST_F(DbgTest, FieldLayoutListsTheFieldAfterAFiller) {
  // The middle field depends on the variant: cOrven at bit 8 under ORVEN, bVkVn at bit 4
  // otherwise. dHigh must still be listed after it.
  const std::string middle = variant_is("ORVEN")
                                 ? "Word-offset =  0 | Width =   4 | SBP =  8 | [RD|WR|--|---] : cOrven\n"
                                 : "Word-offset =  0 | Width =   4 | SBP =  4 | [RD|WR|--|---] : bVkVn\n";
  EXPECT_EQ(console([] { asic_debug_field_attr("DbgHoles"); }),
            "\n>Reg Fields for: DbgHoles \n"
            "Word-offset =  0 | Width =   4 | SBP =  0 | [RD|WR|--|---] : aLow\n" +
                middle + "Word-offset =  0 | Width =   4 | SBP = 12 | [RD|WR|--|---] : dHigh\n\n");
}

TEST_F(DbgTest, RawEntryPrintReadsTheHardware) {
  // The arguments run asic, core, tla, inst, entry, name. Each word of instance 2, entry 1 is
  // printed by index in lower-case hex.
  poke(gamma_word(2, 1, 0), 0x12345678);
  poke(gamma_word(2, 1, 1), 0x9ABCDEF0);
  EXPECT_EQ(says([&] { return asic_debug_reg_print(0, 0, 0, 2, 1, "DbgGamma"); }),
            "\nModule 0 - DbgGamma[2][1] \n"
            "\n 0: 0x12345678"
            "\n 1: 0x9abcdef0"
            "\n");
}

TEST_F(DbgTest, RawEntryPrintRefusals) {
  struct row {
    u32 asic;
    u8 core, tla;
    u16 inst;
    u32 entry;
    const char* name;
    tev_status status;
    std::string text;
  };
  // Refused in turn: asic 1, a null name, an unknown name (status OK but with a message), core 1,
  // tla 1, inst 4 (only 0..3 exist) and entry 2 (only 0..1 exist).
  const row rows[] = {
      {1, 0, 0, 0, 0, "DbgGamma", ERR_ASIC_SW_INVALID_PARAM, ""},
      {0, 0, 0, 0, 0, nullptr, ERR_ASIC_SW_NULL_PARAM, ""},
      {0, 0, 0, 0, 0, "Nope", ERR_ASIC_SW_OK, not_found("Nope") + "\n"},
      {0, 1, 0, 0, 0, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      {0, 0, 1, 0, 0, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      {0, 0, 0, 4, 0, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      {0, 0, 0, 0, 2, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      // One entry is addressed as given, so a wildcard names none.
      {0, 0, 255, 0, 0, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      {0, 0, 0, 0xFFFF, 0, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      {0, 0, 0, 0, 0xFFFF, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
  };
  // With the log on, the empty check after the loop proves that no refused call read the
  // simulator.
  zemsim_test::enable_log();
  for (const row& r : rows) {
    SCOPED_TRACE(r.name ? r.name : "null");
    tev_status st = 0;
    EXPECT_EQ(console([&] { st = asic_debug_reg_print(r.asic, r.core, r.tla, r.inst, r.entry, r.name); }),
              r.text);
    EXPECT_EQ(st, r.status);
  }
  EXPECT_TRUE(zemsim_test::log().empty());

  // The first allocation fails here, and the raw print reports it as a kernel error with its own
  // message.
  selva_test_fail_nth(1);
  tev_status st = 0;
  EXPECT_EQ(console([&] { st = asic_debug_reg_print(0, 0, 0, 0, 0, "DbgGamma"); }),
            "\n KEL ERR: Kernel - unable to alloc memory (obviously unexpected).");
  EXPECT_EQ(st, ERR_ASIC_KERNEL_ERROR);
}

TEST_F(DbgTest, RawWordWriteGoesToThatWordOnly) {
  zemsim_test::enable_log();
  // The arguments after the name are the word index and the value. Only word 1 of instance 3,
  // entry 1 is written.
  EXPECT_EQ(asic_debug_reg_write(0, 0, 0, 3, 1, "DbgGamma", 1, 0xCAFEF00D), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is({zemsim_test::write(gamma_word(3, 1, 1), 0xCAFEF00D)}));

  tev_status st = 0;
  EXPECT_EQ(console([&] { st = asic_debug_reg_write(0, 0, 0, 3, 1, "DbgGamma", 2, 1); }), kOutOfBound);
  EXPECT_EQ(st, ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "word = entry size / 4";
  // The raw write takes no wildcards: entry 0xFFFF is refused like any out-of-range entry.
  EXPECT_EQ(console([&] { st = asic_debug_reg_write(0, 0, 0, 0, 0xFFFF, "DbgGamma", 0, 1); }), kOutOfBound);
  EXPECT_EQ(st, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // An unknown name prints the message without a newline, yet the status is OK.
  EXPECT_EQ(console([&] { st = asic_debug_reg_write(0, 0, 0, 0, 0, "Nope", 0, 1); }), not_found("Nope"));
  EXPECT_EQ(st, ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_debug_reg_write(2, 0, 0, 0, 0, "DbgGamma", 0, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_debug_reg_write(0, 0, 0, 0, 0, nullptr, 0, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(zemsim_test::log().size(), 1u) << "only the first write reached the simulator";
}

// DbgGamma instance 1: entry 0 holds count 0x1200000005 and tag 0xab.
void set_gamma_instance_1() {
  // Word 0 bits 0..7 give count's top byte 0x12 and bits 8..15 give tag 0xab; word 1 gives count's
  // low 32 bits, 5. Together they make count 0x1200000005.
  zemsim_test::poke(gamma_word(1, 0, 0), 0x0000AB12);
  zemsim_test::poke(gamma_word(1, 0, 1), 0x00000005);
}

// Entry 0xFFFF selects both entries of instance 1, so the untouched entry 1 prints zeros. The
// buffer form carries no final newline.
const char kGammaInst1Text[] =
    "\nModule 0 - DbgGamma[1][0] \n"
    "\ncount                     : 0x1200000005"
    "\ntag                       : 0xab"
    "\nModule 0 - DbgGamma[1][1] \n"
    "\ncount                     : 0x0"
    "\ntag                       : 0x0";

TEST_F(DbgTest, FieldsPrintToStandardOutput) {
  set_gamma_instance_1();
  tev_status st = 1;
  char* text = nullptr;
  // With the buffer flag 0 the text goes to standard output with one extra trailing newline, and
  // the out pointer is set to null.
  EXPECT_EQ(console([&] { st = asic_debug_reg_fields_print(0, 0, 0, 1, 0xFFFF, "DbgGamma", 0, &text); }),
            std::string(kGammaInst1Text) + "\n");
  EXPECT_EQ(st, ERR_ASIC_SW_OK);
  EXPECT_EQ(text, nullptr);
}

TEST_F(DbgTest, FieldsPrintIntoATextBuffer) {
  set_gamma_instance_1();
  text_buffer text;
  // With the buffer flag 1 nothing is printed and the whole text lands in the buffer.
  EXPECT_EQ(says([&] { return asic_debug_reg_fields_print(0, 0, 0, 1, 0xFFFF, "DbgGamma", 1, &text.p); }),
            "");
  EXPECT_EQ(text.str(), kGammaInst1Text);
}

TEST_F(DbgTest, FieldsPrintOrsTheReadStatuses) {
  // trigger is write-only: its read fails and shows 0.
  poke(kAlpha, 0xFFFFFFFF);
  text_buffer text;
  // Each field is masked to its width: 3-bit mode reads 0x7 and 8-bit status reads 0xff from the
  // all-ones word. The failed read of trigger sets the status.
  EXPECT_EQ(asic_debug_reg_fields_print(0, 0, 0, 0, 0, "DbgAlpha", 1, &text.p), ERR_ASIC_SW_ACCESS_FLAG);
  EXPECT_EQ(text.str(),
            "\nModule 0 - DbgAlpha[0][0] \n"
            "\nenable                    : 0x1"
            "\nerrSticky                 : 0x1"
            "\nmode                      : 0x7"
            "\nstatus                    : 0xff"
            "\ntrigger                   : 0x0");
}

TEST_F(DbgTest, FieldsPrintOfEveryFieldPastAFiller) {
  // The nibbles trace to aLow = 1 (bits 0..3), bVkVn = 2 (bits 4..7), cOrven = 3 (bits 8..11) and
  // dHigh = 0xf (bits 12..15).
  poke(kHoles, 0x0000F321);
  text_buffer text;
  EXPECT_EQ(asic_debug_reg_fields_print(0, 0, 0, 0, 0, "DbgHoles", 1, &text.p), ERR_ASIC_SW_OK);
  const std::string middle =
      variant_is("ORVEN") ? "\ncOrven                    : 0x3" : "\nbVkVn                     : 0x2";
  EXPECT_EQ(text.str(),
            "\nModule 0 - DbgHoles[0][0] \n"
            "\naLow                      : 0x1" +
                middle + "\ndHigh                     : 0xf");
}

TEST_F(DbgTest, FieldsPrintRefusals) {
  struct row {
    u32 asic;
    u8 tla;
    u32 entry;
    const char* name;
    tev_status status;
    std::string text;
    bool keeps_buffer;  // an empty text is handed back
  };
  const row rows[] = {
      {3, 0, 0, "DbgGamma", ERR_ASIC_SW_INVALID_PARAM, "", false},
      {0, 0, 0, nullptr, ERR_ASIC_SW_NULL_PARAM, "", false},
      {0, 0, 0, "Nope", ERR_ASIC_SW_OK, not_found("Nope"), true},
      {0, 1, 0, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound, false},
      {0, 0, 2, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound, false},
      {0, 0, 0xFFFFFFFF, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound, false},
  };
  const long live = selva_test_live_count();
  for (const row& r : rows) {
    SCOPED_TRACE(r.name ? r.name : "null");
    // A non-null preset shows whether a refused call clears the out pointer.
    char* text = reinterpret_cast<char*>(1);
    tev_status st = 0;
    EXPECT_EQ(
        console([&] { st = asic_debug_reg_fields_print(r.asic, 0, r.tla, 0, r.entry, r.name, 1, &text); }),
        r.text);
    EXPECT_EQ(st, r.status);
    // Only an unknown name hands back a buffer, and it is empty. The test must free that buffer or
    // the live count would differ.
    if (r.keeps_buffer) {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, "");
      __selva_free(text, SELVA_SITE);
    } else {
      EXPECT_EQ(text, nullptr);
    }
  }
  // Comparing allocator live counts before and after shows that no refused call leaves memory
  // behind.
  EXPECT_EQ(selva_test_live_count(), live) << "refused calls keep no buffer";

  // Asking for a buffer without an out pointer is refused as INVALID_PARAM.
  EXPECT_EQ(asic_debug_reg_fields_print(0, 0, 0, 0, 0, "DbgGamma", 1, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  char* text = nullptr;
  selva_test_fail_nth(1);
  // This tool reports an allocation failure as MEM_ALLOC_FAILED, where the raw print answers
  // KERNEL_ERROR.
  EXPECT_EQ(asic_debug_reg_fields_print(0, 0, 0, 0, 0, "DbgGamma", 1, &text), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_EQ(text, nullptr);
}

TEST_F(DbgTest, FieldsPrintTakesTlaWildcardWithoutLeavingTheRegister) {
  zemsim_test::enable_log();
  text_buffer text;
  // With tla 255 the call answers OUT_OF_BOUND yet hands back one header labelled module 255 with
  // value 0. The empty log shows no read reached the simulator.
  EXPECT_EQ(asic_debug_reg_fields_print(0, 0, 255, 0, 0, "DbgBeta", 1, &text.p),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(text.str(), "\nModule 255 - DbgBeta[0][0] \n\nvalue                     : 0x0");
  EXPECT_TRUE(zemsim_test::log().empty());
}

// Pieces of a text in the order a tool appends them; the text a full buffer
// keeps is every piece that fits under 1,000,000 bytes, cut at a piece.
std::string fill_text(const std::function<bool(u32 n, std::string* piece)>& next) {
  // A piece is kept only if the text stays strictly below kTextBytes. For example, 999,990 bytes
  // plus a 33-byte piece reaches 1,000,023 and stops the text there.
  std::string text, piece;
  for (u32 n = 0; next(n, &piece); ++n) {
    if (text.size() + piece.size() >= kTextBytes) return text;
    text += piece;
  }
  // Reached only when the generator runs out before the limit, which means the buffer cap was
  // never tested.
  ADD_FAILURE() << "the pieces never fill the buffer";
  return text;
}

TEST_F(DbgTest, FullBufferKeepsTheTextGatheredSoFar) {
  u32 image[2] = {0x1, 0x2};
  // Entry 0xFFFF writes the two-word image into every BulkMemory entry, so each entry shows hi = 1
  // and lo = 2.
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0xFFFF, reg::BulkMemory, image), ERR_ASIC_SW_OK);
  const std::string expected = fill_text([](u32 n, std::string* piece) {
    // Each entry contributes three pieces: a header, hi and lo. 16384 is only a bound that lets
    // the generator end.
    const u32 entry = n / 3;
    if (entry >= 16384) return false;
    const char* const kFields[] = {"\nhi                        : 0x1", "\nlo                        : 0x2"};
    *piece = n % 3 == 0 ? "\nModule 0 - BulkMemory[0][" + std::to_string(entry) + "] \n" : kFields[n % 3 - 1];
    return true;
  });
  text_buffer text;
  EXPECT_EQ(asic_debug_reg_fields_print(0, 0, 0, 0, 0xFFFF, "BulkMemory", 1, &text.p), ERR_ASIC_SW_OK);
  ASSERT_NE(text.p, nullptr);
  // A cut within 100 bytes of the limit shows the text stopped at the cap, not at the end of the
  // register.
  EXPECT_GT(expected.size(), kTextBytes - 100);
  EXPECT_EQ(strlen(text.p), expected.size());
  // EXPECT_TRUE reports a mismatch without printing both near-megabyte texts, which EXPECT_EQ
  // would do.
  EXPECT_TRUE(text.str() == expected);
}

TEST_F(DbgTest, NonZeroFieldsOfEveryBlockInstance) {
  poke(beta_word(0, 0), 0x5);
  poke(beta_word(1, 1), 0x77);
  text_buffer text;
  // tla 255 and inst and entry 0xFFFF are all wildcards. The "inst" label carries the TLA index,
  // so beta_word(1, 1) prints as "inst 1 - DbgBeta[0][1]".
  EXPECT_EQ(asic_debug_reg_fields_non_zero_print(0, 0, 255, 0xFFFF, 0xFFFF, "DbgBeta", &text.p, 1),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(text.str(),
            "\nAsic 0 core 0 inst 0 - DbgBeta[0][0].value : 0x5"
            "\nAsic 0 core 0 inst 1 - DbgBeta[0][1].value : 0x77");
}

TEST_F(DbgTest, NonZeroWordsOfTheSelectedEntries) {
  poke(gamma_word(3, 1, 1), 0xBEEF);
  poke(gamma_word(0, 0, 0), 0x1);
  text_buffer text;
  // With by_field 0 the nonzero words are named by index and followed by a space. Only instance 3
  // is selected, so the word poked in instance 0 is not shown.
  EXPECT_EQ(asic_debug_reg_fields_non_zero_print(0, 0, 0, 3, 0xFFFF, "DbgGamma", &text.p, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(text.str(), "\nAsic 0 core 0 inst 0 - DbgGamma[3][1].1 : 0xbeef ");
}

TEST_F(DbgTest, NonZeroPrintOfAnAllZeroRegisterIsEmpty) {
  for (u32 by_field : {0u, 1u}) {
    text_buffer text;
    EXPECT_EQ(asic_debug_reg_fields_non_zero_print(0, 0, 255, 0xFFFF, 0xFFFF, "DbgGamma", &text.p, by_field),
              ERR_ASIC_SW_OK);
    // An all-zero register hands back an empty text, not a null pointer.
    EXPECT_EQ(text.str(), "");
  }
}

TEST_F(DbgTest, NonZeroPrintRefusals) {
  struct row {
    u32 asic;
    u32 entry;
    const char* name;
    tev_status status;
    std::string text;
  };
  // This tool answers DEVICE_INVALID and REG_INVALID, prints nothing for an unknown name and hands
  // back no buffer for any refusal.
  const row rows[] = {
      {5, 0, "DbgGamma", ERR_ASIC_SW_DEVICE_INVALID, ""},
      {0, 0, nullptr, ERR_ASIC_SW_NULL_PARAM, ""},
      {0, 0, "Nope", ERR_ASIC_SW_REG_INVALID, ""},
      {0, 2, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      {0, 0xFFFFFFFF, "DbgGamma", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name ? r.name : "null");
    char* text = reinterpret_cast<char*>(1);
    tev_status st = 0;
    EXPECT_EQ(console([&] {
                st = asic_debug_reg_fields_non_zero_print(r.asic, 0, 0, 0, r.entry, r.name, &text, 1);
              }),
              r.text);
    EXPECT_EQ(st, r.status);
    EXPECT_EQ(text, nullptr);
  }
  EXPECT_EQ(asic_debug_reg_fields_non_zero_print(0, 0, 0, 0, 0, "DbgGamma", nullptr, 1),
            ERR_ASIC_SW_INVALID_PARAM);
  char* text = nullptr;
  selva_test_fail_nth(1);
  EXPECT_EQ(asic_debug_reg_fields_non_zero_print(0, 0, 0, 0, 0, "DbgGamma", &text, 1),
            ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_EQ(text, nullptr);
}

TEST_F(DbgTest, NonZeroPrintStopsAtAFullBuffer) {
  u32 image[2] = {0x1, 0x2};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0xFFFF, reg::BulkMemory, image), ERR_ASIC_SW_OK);
  // Each nonzero field gets its own header, so an entry makes four pieces. n % 4 == 1 gives hi and
  // n % 4 == 3 gives lo; for example, n = 7 is entry 1's lo.
  const std::string expected = fill_text([](u32 n, std::string* piece) {
    const u32 entry = n / 4;
    if (entry >= 16384) return false;
    const char* const kFields[] = {".hi : 0x1", ".lo : 0x2"};
    *piece = n % 2 == 0 ? "\nAsic 0 core 0 inst 0 - BulkMemory[0][" + std::to_string(entry) + "]"
                        : kFields[(n % 4) / 2];
    return true;
  });
  text_buffer text;
  EXPECT_EQ(asic_debug_reg_fields_non_zero_print(0, 0, 0, 0, 0xFFFF, "BulkMemory", &text.p, 1),
            ERR_ASIC_SW_OK);
  ASSERT_NE(text.p, nullptr);
  EXPECT_EQ(strlen(text.p), expected.size());
  EXPECT_TRUE(text.str() == expected);
}

TEST_F(DbgTest, ClearWritesOnesToTheSelectedEntries) {
  // The selection is instance 2 with entry 0xFFFF. Both words of both its entries become all ones
  // and every other instance stays 0.
  EXPECT_EQ(asic_debug_reg_clear_all(0, 0, 0, 2, 0xFFFF, "DbgGamma"), ERR_ASIC_SW_OK);
  for (u32 inst = 0; inst < 4; ++inst)
    for (u32 entry = 0; entry < 2; ++entry)
      for (u32 word = 0; word < 2; ++word)
        EXPECT_EQ(peek(gamma_word(inst, entry, word)), inst == 2 ? 0xFFFFFFFFu : 0u) << inst << entry << word;

  // tla 255 with entry 1 writes entry 1 of each TLA and leaves entry 0 alone.
  EXPECT_EQ(asic_debug_reg_clear_all(0, 0, 255, 0, 1, "DbgBeta"), ERR_ASIC_SW_OK);
  EXPECT_EQ(peek(beta_word(0, 0)), 0u);
  EXPECT_EQ(peek(beta_word(0, 1)), 0xFFFFFFFFu);
  EXPECT_EQ(peek(beta_word(1, 0)), 0u);
  EXPECT_EQ(peek(beta_word(1, 1)), 0xFFFFFFFFu);
}

TEST_F(DbgTest, ClearRefusals) {
  zemsim_test::enable_log();
  tev_status st = 0;
  // Unlike the print tools, clearing an unknown name prints no message and answers REG_INVALID.
  EXPECT_EQ(console([&] { st = asic_debug_reg_clear_all(0, 0, 0, 0, 0, "Nope"); }), "") << "no message";
  EXPECT_EQ(st, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(asic_debug_reg_clear_all(4, 0, 0, 0, 0, "DbgGamma"), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_debug_reg_clear_all(0, 0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(console([&] { st = asic_debug_reg_clear_all(0, 1, 0, 0, 0, "DbgGamma"); }), kOutOfBound);
  EXPECT_EQ(st, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // The empty log shows that no refused clear wrote to the simulator.
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(DbgTest, FieldWriteThenPrintByName) {
  // The 40-bit value splits across words: the low 32 bits 0x3456789A go to word 1 and the top byte
  // 0x12 to bits 0..7 of word 0. Printing reads both back as one value.
  EXPECT_EQ(asic_debug_field_write(0, 0, 0, 1, 1, "DbgGamma", "count", 0x123456789Aull), ERR_ASIC_SW_OK);
  EXPECT_EQ(peek(gamma_word(1, 1, 1)), 0x3456789Au);
  EXPECT_EQ(peek(gamma_word(1, 1, 0)), 0x12u);
  EXPECT_EQ(says([&] { return asic_debug_field_print(0, 0, 0, 1, 1, "DbgGamma", "count"); }),
            "\n>Reg Field : DbgGamma:count = 0x123456789a \n");

  // The field after the filler.
  EXPECT_EQ(asic_debug_field_write(0, 0, 0, 0, 0, "DbgHoles", "dHigh", 0xA), ERR_ASIC_SW_OK);
  // dHigh sits at bits 12..15, so 0xA lands as 0xA000 in the word.
  EXPECT_EQ(peek(kHoles), 0xA000u);
  EXPECT_EQ(console([] { asic_debug_field_print(0, 0, 0, 0, 0, "DbgHoles", "dHigh"); }),
            "\n>Reg Field : DbgHoles:dHigh = 0xa \n");
}

TEST_F(DbgTest, FieldWriteExpandsWildcards) {
  // tla 255 and entry 0xFFFF expand to every TLA and every entry, so all four words receive the
  // value.
  EXPECT_EQ(asic_debug_field_write(0, 0, 255, 0, 0xFFFF, "DbgBeta", "value", 0x42), ERR_ASIC_SW_OK);
  for (u32 tla = 0; tla < 2; ++tla)
    for (u32 entry = 0; entry < 2; ++entry) EXPECT_EQ(peek(beta_word(tla, entry)), 0x42u);
}

TEST_F(DbgTest, FieldByNameRefusals) {
  // The middle field of the other variant is named by the RDL but is absent in this one.
  const char* lacking = variant_is("ORVEN") ? "bVkVn" : "cOrven";
  struct row {
    u32 asic;
    u32 entry;
    const char* name;
    const char* field;
    tev_status print_status, write_status;
    std::string text;
  };
  const row rows[] = {
      {6, 0, "DbgHoles", "aLow", ERR_ASIC_SW_INVALID_PARAM, ERR_ASIC_SW_INVALID_PARAM, ""},
      {0, 0, nullptr, "aLow", ERR_ASIC_SW_NULL_PARAM, ERR_ASIC_SW_NULL_PARAM, ""},
      {0, 0, "DbgHoles", nullptr, ERR_ASIC_SW_NULL_PARAM, ERR_ASIC_SW_NULL_PARAM, ""},
      {0, 0, "Nope", "aLow", ERR_ASIC_SW_OK, ERR_ASIC_SW_OK, not_found("Nope")},
      {0, 1, "DbgHoles", "aLow", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, kOutOfBound},
      {0, 0xFFFFFFFF, "DbgHoles", "aLow", ERR_ASIC_SW_PARAM_OUT_OF_BOUND, ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
       kOutOfBound},
      {0, 0, "DbgHoles", lacking, ERR_ASIC_SW_INVALID_PARAM, ERR_ASIC_SW_OK,
       std::string("\n Register [DbgHoles] has no such field (") + lacking + ")"},
      {0, 0, "DbgHoles", "noSuchName", ERR_ASIC_SW_INVALID_PARAM, ERR_ASIC_SW_OK,
       "\n Register [DbgHoles] has no such field (noSuchName)"},
  };
  zemsim_test::enable_log();
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.name ? r.name : "null") + "." + (r.field ? r.field : "null"));
    // The preset cannot pass for any expected status, so each call must set st.
    tev_status st = 0xFFFF;
    EXPECT_EQ(console([&] { st = asic_debug_field_print(r.asic, 0, 0, 0, r.entry, r.name, r.field); }),
              r.text);
    EXPECT_EQ(st, r.print_status);
    // Both tools print the same text for each row. For a missing field, though, the write answers
    // OK while the print answers INVALID_PARAM.
    EXPECT_EQ(console([&] { st = asic_debug_field_write(r.asic, 0, 0, 0, r.entry, r.name, r.field, 1); }),
              r.text);
    EXPECT_EQ(st, r.write_status);
  }
  // The empty log shows that neither tool touched the simulator for any refused row.
  EXPECT_TRUE(zemsim_test::log().empty());
  // A write-only field cannot be printed: the read's status comes back.
  tev_status st = 0;
  EXPECT_EQ(console([&] { st = asic_debug_field_print(0, 0, 0, 0, 0, "DbgAlpha", "trigger"); }), "");
  EXPECT_EQ(st, ERR_ASIC_SW_ACCESS_FLAG);
}

std::string read_all(FILE* f) {
  std::string out;
  // The tool leaves the file position at the end, so reading starts only after rewinding.
  rewind(f);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

// s must not be longer than width.
std::string pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

TEST_F(DbgTest, TableOfNonZeroFieldsToAFile) {
  set_gamma_instance_1();
  // An entry for the table that holds only tag is written here. Count stays 0 there and is left
  // out of that entry's rows.
  asic_debug_field_write(0, 0, 0, 3, 1, "DbgGamma", "tag", 0x5A);
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  // The arguments are asic, register id and file. Only entries with a nonzero field appear, each
  // with only its nonzero fields: here [1][0] and [3][1].
  EXPECT_EQ(asic_debug_reg_fields_print_all(0, reg::DbgGamma, f), ERR_ASIC_SW_OK);
  // The table uses a rule of 102 '=' characters, field rows indented 43 spaces and field names
  // padded to 45 characters.
  const std::string rule(102, '=');
  const std::string indent(43, ' ');
  EXPECT_EQ(read_all(f), "\n" + rule + "\n asic | core | Register Name             | " + pad("Fields", 45) +
                             " | value \n" + rule +
                             "\n  0     0      DbgGamma[1][0] "
                             "\n" +
                             indent + pad("count", 45) +
                             " : 0x1200000005"
                             "\n" +
                             indent + pad("tag", 45) +
                             " : 0xab"
                             "\n  0     0      DbgGamma[3][1] "
                             "\n" +
                             indent + pad("tag", 45) + " : 0x5a");
  fclose(f);
}

TEST_F(DbgTest, TableToAFileRefusalsAndSilence) {
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(asic_debug_reg_fields_print_all(0, reg::DbgGamma, f), ERR_ASIC_SW_OK);
  // An id this variant lacks and the id 0 are both refused as REG_INVALID and write nothing.
  EXPECT_EQ(asic_debug_reg_fields_print_all(0, reg::DbgDelta, f), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(asic_debug_reg_fields_print_all(0, 0, f), ERR_ASIC_SW_REG_INVALID);
  // Not even the header is written when the register has no nonzero field.
  EXPECT_EQ(read_all(f), "") << "an all-zero register writes nothing";
  fclose(f);
  EXPECT_EQ(asic_debug_reg_fields_print_all(0, reg::DbgGamma, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace

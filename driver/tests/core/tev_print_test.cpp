// Print sink: fixed and growable buffers, the stream mode, and the two text
// dumps built on it.
#include <gtest/gtest.h>

#include <string>

#include "selva.h"
#include "selva_test.h"
#include "tev_api.h"
#include "zos_test.h"

namespace {

// Builds the text from `data` and `used` rather than up to a NUL, so the comparison covers exactly
// the bytes the sink counts as written.
std::string text_of(const tev_printf_str& b) { return std::string(b.data, b.used); }

class PrintSink : public ::testing::Test {
 protected:
  // Resetting before and after each test means allocation counts and injected failures from one
  // test do not carry into the next.
  void SetUp() override { selva_test_reset(); }
  void TearDown() override { selva_test_reset(); }
};

TEST_F(PrintSink, InitRefusesWhatCannotHoldText) {
  char storage[8];
  // The nonzero `used` (5) and `capacity` (6) are markers: if a refused init wrote to the record,
  // the checks below would see a change.
  tev_printf_str b{reinterpret_cast<char*>(0x1), 5, 6, 7};
  const struct {
    tev_printf_str* buf;
    char* storage;
    u32 size;
    u32 growable;
  } rows[] = {
      {nullptr, storage, 8, 0},  // no record
      {&b, storage, 0, 0},       // no room
      {&b, storage, 0, 1},
      {&b, nullptr, 8, 0},  // fixed without storage
  };
  // Every row must be refused with 0; the row with no record still checks that `b` is unchanged.
  for (const auto& r : rows) {
    EXPECT_EQ(tev_printf_str_init(r.buf, r.storage, r.size, r.growable), 0u) << r.size << " " << r.growable;
    // A refused record keeps what it held.
    EXPECT_EQ(b.used, 5u);
    EXPECT_EQ(b.capacity, 6u);
  }
}

TEST_F(PrintSink, FixedBufferTakesWholeTextsThenMarksItselfFull) {
  char storage[8];
  memset(storage, 'x', sizeof storage);
  tev_printf_str b;
  ASSERT_EQ(tev_printf_str_init(&b, storage, sizeof storage, 0), 1u);
  EXPECT_EQ(b.data, storage);
  EXPECT_EQ(storage[7], '\0');  // zero-filled

  // The 8-byte storage holds at most 7 characters plus their NUL, so "abcdefg" fits exactly and
  // its length is returned.
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "%s", "abcdefg"), 7);
  EXPECT_EQ(b.used, 7u);
  // One more character does not fit beside its NUL: nothing of it is written.
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "%c", 'h'), 0);
  EXPECT_EQ(b.used, 8u);
  EXPECT_STREQ(storage, "abcdefg");
  // Once full, even an empty text is refused with 0 and `used` stays at 8.
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "%s", ""), 0);
  EXPECT_EQ(b.used, 8u);

  // Caller storage is never freed.
  tev_printf_str_uninit(&b);
  EXPECT_EQ(b.data, storage);
}

TEST_F(PrintSink, GrowableBufferGrowsBeyondTheText) {
  tev_printf_str b;
  ASSERT_EQ(tev_printf_str_init(&b, nullptr, 16, 1), 1u);
  ASSERT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "%s", "0123456789"), 10);
  EXPECT_EQ(b.capacity, 16u);

  // 10 + 20 characters plus the NUL need 31 bytes, more than 16: the expected capacity is the
  // appended length plus the old capacity plus 1024, which is 1060.
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "%s", "abcdefghijklmnopqrst"), 20);
  EXPECT_EQ(b.capacity, 20u + 16u + 1024u);
  EXPECT_EQ(b.used, 30u);
  EXPECT_EQ(text_of(b), "0123456789abcdefghijklmnopqrst");
  EXPECT_EQ(b.data[30], '\0');

  tev_printf_str_uninit(&b);
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(PrintSink, FailedAllocationsLeaveNoUsableBuffer) {
  // The first allocation of a growable buffer fails: no storage, no text.
  tev_printf_str b;
  selva_test_fail_tag("BYTE*", 1);
  // With its first allocation failed, a growable init returns 0 and leaves `data` null, and
  // printing into it writes nothing.
  EXPECT_EQ(tev_printf_str_init(&b, nullptr, 16, 1), 0u);
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "%s", "x"), 0);

  // A failed growth marks the buffer full and keeps what it held.
  ASSERT_EQ(tev_printf_str_init(&b, nullptr, 4, 1), 1u);
  ASSERT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "ab"), 2);
  // Only the growth allocation fails: the buffer is marked full at its old capacity of 4, and "ab"
  // stays readable.
  selva_test_fail_tag("BYTE", 1);
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "%s", "longer text"), 0);
  EXPECT_EQ(b.used, b.capacity);
  EXPECT_EQ(b.capacity, 4u);
  EXPECT_STREQ(b.data, "ab");
  // After a failed growth, later prints are refused too.
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, &b, "c"), 0);
  tev_printf_str_uninit(&b);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(PrintSink, ModesOtherThanStreamAndBufferPrintNothing) {
  tev_printf_str b;
  ASSERT_EQ(tev_printf_str_init(&b, nullptr, 16, 1), 1u);
  // Mode 5 is neither the stream mode nor the buffer mode, so nothing is appended.
  EXPECT_EQ(tev_printf(5, &b, "%s", "text"), 0);
  EXPECT_EQ(b.used, 0u);
  // Neither mode dereferences a missing sink.
  EXPECT_EQ(tev_printf(TEV_PRINT_STREAM, nullptr, "x"), 0);
  EXPECT_EQ(tev_printf(TEV_PRINT_BUFFER, nullptr, "x"), 0);
  tev_printf_str_uninit(&b);
}

TEST_F(PrintSink, StreamModeIsThePlainFormattedPrint) {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  ASSERT_NE(f, nullptr);
  // "ASIC1: up" has 9 characters, and the stream mode returns that count as the plain formatted
  // print does.
  EXPECT_EQ(tev_printf(TEV_PRINT_STREAM, f, "ASIC%d: %s", 1, "up"), 9);
  fclose(f);
  EXPECT_STREQ(text, "ASIC1: up");
  free(text);
}

TEST_F(PrintSink, InterruptSummaryIsReadOnceAndCut) {
  ZosFakeRoot root;
  const struct {
    bool present;
    size_t length;
    size_t printed;
  } rows[] = {{true, 3000, 2047}, {true, 100, 100}, {false, 0, 0}};
  for (const auto& r : rows) {
    std::string content;
    // The content cycles through a to z, so a cut at the wrong offset yields a different tail.
    for (size_t i = 0; i < r.length; ++i) content += static_cast<char>('a' + i % 26);
    // This removes the previous row's file, so the row without a file really finds none.
    std::filesystem::remove(root.path("/proc/zmra_interrupts"));
    if (r.present) root.write_file("/proc/zmra_interrupts", content);

    tev_printf_str b;
    ASSERT_EQ(tev_printf_str_init(&b, nullptr, 64, 1), 1u);
    tev_get_interrupts_data(TEV_PRINT_BUFFER, &b);
    EXPECT_EQ(text_of(b), content.substr(0, r.printed)) << r.length;
    tev_printf_str_uninit(&b);
    EXPECT_EQ(selva_test_live_count(), 0);
  }
}

TEST_F(PrintSink, TlaExceptionDataIsAFixedNotice) {
  char* text = nullptr;
  ASSERT_EQ(tev_get_tla_exception_data(0, 0, 0, &text), ERR_ASIC_SW_OK);
  EXPECT_STREQ(text, "\nNot implemented");
  __selva_free(text, "test");

  selva_test_fail_tag("BYTE", 1);
  // A marker pointer shows that a failed call overwrites the output with null.
  text = reinterpret_cast<char*>(0x1);
  EXPECT_EQ(tev_get_tla_exception_data(0, 0, 0, &text), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(tev_get_tla_exception_data(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace

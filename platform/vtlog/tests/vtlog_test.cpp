#include "vtlog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "vtlog_capture.h"

namespace {

// clang-format off
#define TEST_MSGS(X)                       \
  X(MSG_OPEN_FAILED, "open %s failed: %d") \
  X(MSG_DONE, "done")                      \
  X(MSG_SAID, "%s")
// clang-format on
VTLOG_MESSAGES(test_msgs, TEST_MSGS)

class Vtlog : public ::testing::Test {
 protected:
  void SetUp() override { vtlog_clear(); }
};

TEST_F(Vtlog, SameNameGivesSameModule) {
  int a = vtlog_register_module("tolv_config");
  int b = vtlog_register_module("olvd");
  EXPECT_GE(a, 1);
  EXPECT_NE(a, b);
  EXPECT_EQ(vtlog_register_module("tolv_config"), a);
  EXPECT_STREQ(vtlog_module_name(a), "tolv_config");
  EXPECT_EQ(vtlog_module_name(9999), nullptr);
}

// The libraries' registration stores the id of the name through the caller's
// pointer; a failure set by a test answers its code and leaves the id alone.
TEST_F(Vtlog, ModuleRegisterStoresTheIdOrFailsAsTold) {
  uint16_t id = 0;
  ASSERT_EQ(vtlog_module_register(&id, "reg_probe", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(id, vtlog_register_module("reg_probe"));
  EXPECT_NE(vtlog_module_register(nullptr, "reg_probe", nullptr, nullptr, nullptr), 0);

  vtlog_test_fail_module_register("reg_probe", 5);
  uint16_t kept = 77;
  EXPECT_EQ(vtlog_module_register(&kept, "reg_probe", nullptr, nullptr, nullptr), 5);
  EXPECT_EQ(kept, 77);
  vtlog_test_fail_module_register(nullptr, 0);
  EXPECT_EQ(vtlog_module_register(&kept, "reg_probe", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(vtlog_test_module_register_calls("reg_probe"), 3u)
      << "the null-id call is refused before counting";
}

TEST_F(Vtlog, KeepsTypedFormattedRecords) {
  int mod = vtlog_register_module("kavmod_util");
  vtlog_emit(&test_msgs, MSG_OPEN_FAILED, mod, VTLOG_ERROR, "/flash/x.log", 13);
  vtlog_emit(&test_msgs, MSG_DONE, mod, VTLOG_NOTICE);
  auto records = vtlog_records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].table, &test_msgs);
  EXPECT_EQ(records[0].table_name, "test_msgs");
  EXPECT_EQ(records[0].index, MSG_OPEN_FAILED);
  EXPECT_EQ(records[0].module, mod);
  EXPECT_EQ(records[0].module_name, "kavmod_util");
  EXPECT_EQ(records[0].level, VTLOG_ERROR);
  EXPECT_EQ(records[0].text, "open /flash/x.log failed: 13");
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "x.log failed"));
  EXPECT_FALSE(vtlog_has(VTLOG_NOTICE, "x.log failed"));
  EXPECT_EQ(vtlog_count(VTLOG_ANY, "o"), 2u);
  vtlog_clear();
  EXPECT_TRUE(vtlog_records().empty());
}

TEST_F(Vtlog, ArgumentCheckFlagIsKeptApartFromTheLevel) {
  vtlog_emit(&test_msgs, MSG_DONE, 0, VTLOG_ERROR | VTLOG_ARG_CHECK);
  vtlog_emit(&test_msgs, MSG_DONE, 0, VTLOG_ERROR);
  auto records = vtlog_records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].level, VTLOG_ERROR);
  EXPECT_TRUE(records[0].arg_check);
  EXPECT_FALSE(records[1].arg_check);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "done"), 2u) << "flagged records count at their level";
  EXPECT_EQ(vtlog_count_arg_check(VTLOG_ERROR, "done"), 1u);
  EXPECT_EQ(vtlog_count_arg_check(VTLOG_NOTICE, "done"), 0u);
}

TEST_F(Vtlog, BadMessageIndexIsRecordedNotFollowed) {
  vtlog_emit(&test_msgs, 7, 0, VTLOG_ERROR, 1, 2);
  vtlog_emit(nullptr, 0, 0, VTLOG_ERROR);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "no message"), 2u);
}

TEST_F(Vtlog, ScopeDepthIsPerThreadAndNeverNegative) {
  vtlog_scope_enter();
  vtlog_scope_enter();
  vtlog_emit(&test_msgs, MSG_DONE, 0, VTLOG_DEBUG);
  std::thread([] { vtlog_emit(&test_msgs, MSG_DONE, 0, VTLOG_DEBUG); }).join();
  vtlog_scope_exit();
  vtlog_scope_exit();
  vtlog_scope_exit();  // unmatched
  vtlog_emit(&test_msgs, MSG_DONE, 0, VTLOG_DEBUG);
  auto records = vtlog_records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].depth, 2);
  EXPECT_EQ(records[1].depth, 0);
  EXPECT_EQ(records[2].depth, 0);
}

TEST_F(Vtlog, BacktraceIsWrittenAsRecordsOfTheModule) {
  int mod = vtlog_register_module("tev");
  vtlog_backtrace(mod);
  auto records = vtlog_records();
  ASSERT_FALSE(records.empty());
  for (const auto& r : records) {
    EXPECT_EQ(r.module, mod);
    EXPECT_EQ(r.level, VTLOG_ERROR);
  }
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "backtrace #0"));
}

// What vtlog_write_last_errors writes for `count` records, through a pipe.
struct Written {
  int answer;
  std::string text;
};
Written last_errors_written(unsigned count) {
  int fds[2];
  if (pipe(fds) != 0) return {-2, "pipe failed"};
  Written w{vtlog_write_last_errors(fds[1], count, "header\n", "> "), ""};
  close(fds[1]);
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) w.text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  return w;
}

// The signal-handler view: error records only, the last ones, oldest first,
// whatever other levels sit between them.
TEST_F(Vtlog, WriteLastErrorsWritesTheLastErrorTextsOldestFirst) {
  const struct {
    const char* text;
    int level;
  } emitted[] = {{"e1", VTLOG_ERROR}, {"n1", VTLOG_NOTICE}, {"e2", VTLOG_ERROR | VTLOG_ARG_CHECK},
                 {"e3", VTLOG_ERROR}, {"d1", VTLOG_DEBUG},  {"e4", VTLOG_ERROR},
                 {"e5", VTLOG_ERROR}, {"n2", VTLOG_NOTICE}};
  for (const auto& e : emitted) vtlog_emit(&test_msgs, MSG_SAID, 0, e.level, e.text);
  const struct {
    unsigned count;
    int answer;
    const char* text;
  } rows[] = {
      {4, 4, "header\n> e2\n> e3\n> e4\n> e5\n"},
      {1, 1, "header\n> e5\n"},
      {0, 0, "header\n"},
      {9, 5, "header\n> e1\n> e2\n> e3\n> e4\n> e5\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    const Written w = last_errors_written(row.count);
    EXPECT_EQ(w.answer, row.answer);
    EXPECT_EQ(w.text, row.text);
  }
  vtlog_clear();
  EXPECT_EQ(last_errors_written(4).text, "header\n");
}

// A handler interrupting a thread inside the store (an abort while a record is
// kept) must not wait for it: it answers busy and writes nothing. Held: the
// calling thread itself holds the store, the case that would deadlock; holding
// also counts the user, so this row alone does not tell which of the two said
// busy. Counted: the user counted and the lock free, so busy comes from the
// count alone; the lock is never tried while a user is counted, since that
// user may be the interrupted thread, and trying a lock the caller holds is
// undefined.
TEST_F(Vtlog, WriteLastErrorsAnswersBusyWhileTheStoreIsInUse) {
  const struct {
    const char* state;
    void (*in_use)(int);
  } rows[] = {{"held", vtlog_test_hold_store}, {"counted, lock free", vtlog_test_count_user}};
  vtlog_emit(&test_msgs, MSG_SAID, 0, VTLOG_ERROR, "kept");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    row.in_use(1);
    const Written busy = last_errors_written(4);
    row.in_use(0);
    EXPECT_EQ(busy.answer, -1);
    EXPECT_EQ(busy.text, "");
    EXPECT_EQ(last_errors_written(4).text, "header\n> kept\n") << "the store is usable again";
  }
}

}  // namespace

// The per-ASIC SerDes lock: threads of a process and other processes take
// turns on an ASIC; an unusable lock directory or lock file ends the process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dp_kit.h"
#include "sd_kit.h"
#include "vtlog_capture.h"
#include "zos_test.h"

namespace {

// Each test gets a fresh dp state and a fake root holding /tmp, where the lock directory and
// per-ASIC lock files are created.
class SerdesLock : public ::testing::Test {
 protected:
  ZosFakeRoot root;
  void SetUp() override {
    dp::reset_for_tests();
    root.make_dirs("/tmp");
  }
};

// Two threads each take ASIC 1's lock 20 times, yielding while they hold it. All 80 log entries
// must still pair each '+' with the same thread's '-'.
TEST_F(SerdesLock, ThreadsTakeTurnsOnAnAsic) {
  std::mutex log_mutex;
  std::vector<std::string> log;
  auto note = [&](const std::string& s) {
    std::lock_guard<std::mutex> g(log_mutex);
    log.push_back(s);
  };
  auto worker = [&](const std::string& name) {
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(sd::asic_lock(1));
      note(name + "+");
      std::this_thread::yield();
      note(name + "-");
      sd::asic_unlock(1);
    }
  };
  std::thread a(worker, "a"), b(worker, "b");
  a.join();
  b.join();
  ASSERT_EQ(log.size(), 80u);
  for (size_t i = 0; i < log.size(); i += 2) {
    EXPECT_EQ(log[i].back(), '+');
    EXPECT_EQ(log[i + 1], log[i].substr(0, 1) + "-") << "held by one thread at a time";
  }
}

// The pipe releases the child only once the parent holds ASIC 0's lock. The parent writes 'P'
// before unlocking, so the child's 'C' must follow it. Exit codes 2 and 3 mark a failed read or a
// failed lock in the child.
TEST_F(SerdesLock, AnotherProcessWaitsForTheLockFile) {
  const std::string marks = root.path("/marks");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c;
    if (read(go[0], &c, 1) != 1) _exit(2);
    if (!sd::asic_lock(0)) _exit(3);
    std::ofstream(marks, std::ios::app) << "C";
    sd::asic_unlock(0);
    _exit(0);
  }
  ASSERT_TRUE(sd::asic_lock(0));
  ASSERT_EQ(write(go[1], "x", 1), 1);
  // The child is blocked on the lock file meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ofstream(marks, std::ios::app) << "P";
  sd::asic_unlock(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(root.read_file("/marks"), "PC");
  close(go[0]);
  close(go[1]);
}

// ASIC 5 is accepted and leaves its lock file behind; ASIC 6 is refused.
TEST_F(SerdesLock, AsicsOutsideTheTableAreRefused) {
  EXPECT_FALSE(sd::asic_lock(6));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Rudiru serdes lock refused for asic_num:6"));
  EXPECT_TRUE(sd::asic_lock(5));
  sd::asic_unlock(5);
  EXPECT_TRUE(root.exists("/tmp/serdes_asic_key_dir/serdes_asic_key_5"));
}

using SerdesLockDeath = SerdesLock;

// With /tmp removed the lock directory can't be made, and the process dies.
TEST_F(SerdesLockDeath, UnusableLockDirectoryEndsTheProcess) {
  std::filesystem::remove_all(root.path("/tmp"));
  EXPECT_DEATH(sd::asic_lock(0), "");
}

// A symlink in place of ASIC 2's lock file ends the process, and its target is never created.
TEST_F(SerdesLockDeath, ALinkInPlaceOfTheLockFileEndsTheProcess) {
  root.make_dirs("/tmp/serdes_asic_key_dir");
  std::filesystem::create_symlink(root.path("/elsewhere"),
                                  root.path("/tmp/serdes_asic_key_dir/serdes_asic_key_2"));
  EXPECT_DEATH(sd::asic_lock(2), "");
  EXPECT_FALSE(root.exists("/elsewhere"));
}

}  // namespace

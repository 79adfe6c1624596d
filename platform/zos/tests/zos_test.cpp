/*
 * Exercises the zos wrappers through their test fakes: each test installs a fake root directory, a
 * failure rule, an ioctl device, an interrupt driver, a syslog capture, a mapped window or a
 * signalable node. It then makes the wrapper calls that code under test would make, and checks
 * both what the calls return and what the fake recorded. The last tests run with no fake installed
 * and show that calls reach the host system unchanged.
 */
#include "zos.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>

#include <cstring>
#include <filesystem>

#include "zos_test.h"
#include "zos_window_test.h"
#include "ztime_test.h"

namespace {

class Zos : public ::testing::Test {
 protected:
  // Rules, devices and nodes added through zos_test:: helpers stay installed until a reset, so
  // this keeps them out of the next test.
  void TearDown() override { zos_test::reset(); }
};

// True when fd is readable right now (select with a zero time-out).
bool readable(int fd) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(fd, &set);
  timeval now{0, 0};
  // nfds must be fd + 1 because select checks only descriptors below nfds; the zero timeval makes
  // the call a poll instead of a wait.
  return zos_select(fd + 1, &set, nullptr, nullptr, &now) == 1 && FD_ISSET(fd, &set);
}

TEST_F(Zos, FakeRootTakesTheSystemPaths) {
  ZosFakeRoot root;
  // "/flash" is resolved under the fake root, so the test needs no /flash on the host.
  ASSERT_EQ(zos_mkdir("/flash", 0755), 0);
  int fd = zos_open("/flash/asic_health_check_00.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(zos_write(fd, "ok\n", 3), 3);
  EXPECT_EQ(zos_flock(fd, LOCK_EX), 0);
  EXPECT_EQ(zos_close(fd), 0);
  EXPECT_EQ(root.read_file("/flash/asic_health_check_00.log"), "ok\n");

  root.write_file("/proc/cmdline", "FullBoardId=0x1234\n");
  struct stat st;
  EXPECT_EQ(zos_stat("/proc/cmdline", &st), 0);
  // The file "FullBoardId=0x1234\n" is 12 + 6 characters plus the newline, 19 bytes.
  EXPECT_EQ(st.st_size, 19);
  EXPECT_EQ(zos_access("/proc/cmdline", R_OK), 0);
  FILE* f = zos_fopen("/proc/cmdline", "r");
  ASSERT_NE(f, nullptr);
  char line[32] = {};
  EXPECT_NE(fgets(line, sizeof line, f), nullptr);
  fclose(f);
  EXPECT_STREQ(line, "FullBoardId=0x1234\n");
  // Only absolute paths gain the root prefix; a relative path passes through unchanged.
  EXPECT_EQ(zos_test::host_path("/tmp/x"), root.dir() + "/tmp/x");
  EXPECT_EQ(zos_test::host_path("relative"), "relative");
}

TEST_F(Zos, FifosAndNoFollowFilesUnderTheFakeRoot) {
  ZosFakeRoot root;
  root.make_dirs("/tmp/d");
  ASSERT_EQ(zos_mkfifo("/tmp/d/fifo", 0700), 0);
  struct stat st;
  ASSERT_EQ(lstat(root.path("/tmp/d/fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The second mkfifo reaches the real mkfifo on the same host path, which already exists.
  EXPECT_EQ(zos_mkfifo("/tmp/d/fifo", 0700), -1);
  EXPECT_EQ(errno, EEXIST);

  FILE* f = zos_fopen_nofollow("/tmp/d/file", "w");
  ASSERT_NE(f, nullptr);
  fputs("text", f);
  fclose(f);
  EXPECT_EQ(root.read_file("/tmp/d/file"), "text");
  // "a+" opens with O_RDWR | O_CREAT | O_APPEND, so the write lands after "text" instead of
  // truncating it.
  f = zos_fopen_nofollow("/tmp/d/file", "a+");
  ASSERT_NE(f, nullptr);
  fputs("!", f);
  fclose(f);
  EXPECT_EQ(root.read_file("/tmp/d/file"), "text!");

  // A link in the last component is not followed, whatever it points at.
  std::filesystem::create_symlink(root.path("/tmp/d/file"), root.path("/tmp/d/link"));
  for (const char* mode : {"r", "w", "a+"}) {
    EXPECT_EQ(zos_fopen_nofollow("/tmp/d/link", mode), nullptr) << mode;
    EXPECT_EQ(errno, ELOOP) << mode;
  }
  EXPECT_EQ(root.read_file("/tmp/d/file"), "text!");
  // "x" is none of r, w or a, so the mode check fails with EINVAL before any path is looked at.
  EXPECT_EQ(zos_fopen_nofollow("/tmp/d/file", "x"), nullptr);
  EXPECT_EQ(errno, EINVAL);

  // The rule covers only Mkfifo on this path; the failing call never reaches the host.
  ZosFailure refused("/tmp/d/other", EACCES, ZosOp::Mkfifo);
  EXPECT_EQ(zos_mkfifo("/tmp/d/other", 0700), -1);
  EXPECT_EQ(errno, EACCES);
}

TEST_F(Zos, FakeRootIsRemovedWithItsFiles) {
  std::string dir;
  {
    ZosFakeRoot root;
    dir = root.dir();
    root.write_file("/tmp/eye_diagram", "x");
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
  // Once the root is gone, absolute paths map to themselves again.
  EXPECT_EQ(zos_test::host_path("/tmp/eye_diagram"), "/tmp/eye_diagram");
}

// A death test's child dies without destructors: the roots it makes (again
// in the fixture, or in the statement) must lie inside the parent's root,
// which the parent removes, or every such test leaves a directory behind.
TEST(ZosFakeRootDeathTest, RootOfADyingChildLiesInsideTheParentRoot) {
  ZosFakeRoot root;
  // The pattern requires the child's directory to begin with the parent's directory followed by
  // "/zos_root.", which proves the nesting.
  EXPECT_DEATH(
      {
        ZosFakeRoot child;
        std::fprintf(stderr, "child root %s\n", child.dir().c_str());
        std::abort();
      },
      ::testing::HasSubstr("child root " + root.dir() + "/zos_root."));
}

// A request laid out like the kernel record: group at 16, node path at 28.
struct Request {
  uint8_t sub;
  uint8_t magic;
  uint8_t reserved[6];
  uint32_t id1, id2, group, status_addr, mask_bits;
  char path[40];
  uint32_t one, mask_addr;
};
// Offsets: sub 0, magic 1, reserved 2 to 7, the five words at 8, 12, 16, 20 and 24, path 28 to 67,
// one at 68 and mask_addr at 72. Every word falls on a 4-byte boundary, so there is no padding and
// the size is 76.
static_assert(sizeof(Request) == 76);

TEST_F(Zos, InterruptNodeIsReadableBetweenFireAndClear) {
  ZosFakeIntrDriver driver;
  int ctl = zos_open("/dev/zmra_intrpt", O_RDWR | O_SYNC);
  ASSERT_GE(ctl, 0);
  Request req{};
  req.magic = 0x99;
  req.group = 6;
  // Request 1 on the control device registers the record; the driver keeps a byte copy, where
  // index 1 is magic and index 16 holds group 6.
  ASSERT_EQ(zos_ioctl(ctl, 1, &req), 0);
  EXPECT_EQ(zos_close(ctl), 0);

  ASSERT_EQ(driver.requests().size(), 1u);
  EXPECT_EQ(driver.requests()[0][1], 0x99);
  EXPECT_EQ(driver.requests()[0][16], 6);
  ASSERT_EQ(driver.nodes().size(), 1u);
  // The driver writes the name of the node it created back into the caller's record.
  EXPECT_EQ(std::string(req.path), driver.nodes()[0]);

  int node = zos_open(req.path, O_RDWR | O_SYNC);
  ASSERT_GE(node, 0);
  EXPECT_EQ(driver.open_count(req.path), 1);
  EXPECT_FALSE(readable(node));
  EXPECT_TRUE(driver.fire(req.path));
  EXPECT_TRUE(readable(node));
  // Selecting does not consume the pending interrupt; only clear does.
  EXPECT_TRUE(readable(node)) << "stays readable while pending";
  EXPECT_TRUE(driver.clear(req.path));
  EXPECT_FALSE(readable(node));
  EXPECT_EQ(zos_close(node), 0);
  EXPECT_EQ(driver.open_count(req.path), 0);
  EXPECT_FALSE(driver.fire("/dev/no_such_node"));
}

TEST_F(Zos, InterruptDriverNamesNodesAndFailsOnRequest) {
  ZosFakeIntrDriver::Config config;
  // Node names come from byte 16 of each record, the group, so group 0 yields "/dev/zmra_grp0".
  config.node_name = [](const std::vector<uint8_t>& rec) {
    return "/dev/zmra_grp" + std::to_string(rec[16]);
  };
  ZosFakeIntrDriver driver(config);
  int ctl = zos_open("/dev/zmra_intrpt", O_RDWR);
  Request a{}, b{};
  a.group = b.group = 0;
  EXPECT_EQ(zos_ioctl(ctl, 1, &a), 0);
  EXPECT_EQ(zos_ioctl(ctl, 1, &b), 0);
  EXPECT_STREQ(b.path, "/dev/zmra_grp0");
  // Two requests for the same group share one node.
  EXPECT_EQ(driver.nodes(), std::vector<std::string>{"/dev/zmra_grp0"});  // one node per group

  driver.fail_ioctl(EIO);
  Request c{};
  EXPECT_EQ(zos_ioctl(ctl, 1, &c), -1);
  EXPECT_EQ(errno, EIO);
  // A failed request leaves the record's path empty, but the driver still logs it, which makes
  // three requests.
  EXPECT_STREQ(c.path, "");
  EXPECT_EQ(driver.requests().size(), 3u);
  EXPECT_EQ(zos_ioctl(ctl, 2, &c), -1);
  EXPECT_EQ(errno, EINVAL);
  zos_close(ctl);
}

TEST_F(Zos, FailureRulesHitCallsOnThePath) {
  ZosFakeRoot root;
  root.write_file("/tmp/serdes_asic_key_dir/serdes_asic_key_0", "");
  {
    ZosFailure fail("/dev/zmra_intrpt", ENOENT);
    EXPECT_EQ(zos_open("/dev/zmra_intrpt", O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);
  }
  const char* key = "/tmp/serdes_asic_key_dir/serdes_asic_key_0";
  int fd = zos_open(key, O_RDWR);
  ASSERT_GE(fd, 0);
  // The rule matches only Flock, so the write below still succeeds; unfail then drops every rule
  // on the path.
  zos_test::fail(key, EWOULDBLOCK, ZosOp::Flock);
  EXPECT_EQ(zos_flock(fd, LOCK_EX | LOCK_NB), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_EQ(zos_write(fd, "x", 1), 1) << "only flock fails";
  zos_test::unfail(key);
  EXPECT_EQ(zos_flock(fd, LOCK_EX), 0);
  EXPECT_EQ(zos_close(fd), 0);

  // Failure rules are checked before the host path is used, so the file need not exist.
  zos_test::fail("/flash/x.log", EROFS, ZosOp::Fopen);
  EXPECT_EQ(zos_fopen("/flash/x.log", "w"), nullptr);
  EXPECT_EQ(errno, EROFS);
}

TEST_F(Zos, FakeDeviceAnswersIoctl) {
  struct CpldReq {
    uint32_t reg, value;
  };
  // zos_ioctl returns the handler's result as it is, so the handler sets errno itself when it
  // fails.
  zos_test::add_device("/dev/cpld", [](unsigned long request, void* arg) {
    auto* r = static_cast<CpldReq*>(arg);
    if (request != 7) {
      errno = ENOTTY;
      return -1;
    }
    r->value = r->reg + 1;
    return 0;
  });
  int fd = zos_open("/dev/cpld", O_RDWR);
  ASSERT_GE(fd, 0);
  CpldReq r{41, 0};
  EXPECT_EQ(zos_ioctl(fd, 7, &r), 0);
  // The handler answers reg + 1, so 41 becomes 42.
  EXPECT_EQ(r.value, 42u);
  EXPECT_EQ(zos_ioctl(fd, 8, &r), -1);
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(zos_close(fd), 0);
}

TEST_F(Zos, IoctlDeviceAnswersPerRequestAndLogsEveryRequest) {
  ZosFakeIoctlDevice dev("/dev/cpld");
  // Each request code gets its own canned record or error; an unknown code fails with ENOTTY, and
  // every request, failed or not, is logged in order.
  dev.answer_record(0x80337AC5, {0, 1, 0, 1});
  dev.fail(0x7ADE, EIO);
  int fd = zos_open("/dev/cpld", O_RDONLY);
  ASSERT_GE(fd, 0);
  uint8_t record[4] = {};
  EXPECT_EQ(zos_ioctl(fd, 0x80337AC5, record), 0);
  EXPECT_EQ(record[3], 1);
  EXPECT_EQ(zos_ioctl(fd, 0x7ADE, record), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(zos_ioctl(fd, 0x1234, record), -1);
  EXPECT_EQ(errno, ENOTTY);
  zos_close(fd);
  EXPECT_EQ(dev.requests(), (std::vector<unsigned long>{0x80337AC5, 0x7ADE, 0x1234}));
  EXPECT_EQ(dev.count(0x7ADE), 1u);
}

TEST_F(Zos, SyslogIsCapturedAndUnlinkTakesTheFakeRoot) {
  ZosFakeRoot root;
  ZosSyslogCapture log;
  // While capture is on, the formatted text and priority are stored instead of going to vsyslog.
  zos_syslog(2, "Slot %d might be empty.", 4);
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_EQ(log.records()[0].priority, 2);
  EXPECT_EQ(log.texts()[0], "Slot 4 might be empty.");
  log.clear();
  EXPECT_TRUE(log.records().empty());
  root.write_file("/tmp/x", "1");
  EXPECT_EQ(zos_unlink("/tmp/x"), 0);
  EXPECT_FALSE(root.exists("/tmp/x"));
  // The second unlink reaches the host file under the root, which is already gone.
  EXPECT_EQ(zos_unlink("/tmp/x"), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(Zos, WindowIsMappedFromItsNode) {
  ZosFakeWindow window("/dev/fpgamem", 4096);
  int fd = zos_open("/dev/fpgamem", O_RDWR | O_SYNC);
  ASSERT_GE(fd, 0);
  // Mapping any offset returns the window's own memory and records the offset.
  void* p = zos_mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0x1000);
  ASSERT_EQ(p, window.window());
  // 8192 exceeds the 4096-byte window, so the call fails and is not counted as a map.
  EXPECT_EQ(zos_mmap(nullptr, 8192, PROT_READ, MAP_SHARED, fd, 0), MAP_FAILED);  // larger than the window
  zos_close(fd);
  // Element 2 of a uint32_t array lies at byte offset 8.
  static_cast<volatile uint32_t*>(p)[2] = 0xCAFE;
  EXPECT_EQ(window.word(8), 0xCAFEu);
  // Unmapping the window base only counts; the memory stays with the fake.
  EXPECT_EQ(zos_munmap(p, 4096), 0);
  EXPECT_EQ(window.maps(), 1);
  EXPECT_EQ(window.unmaps(), 1);
  EXPECT_EQ(window.last_offset(), 0x1000);
}

TEST_F(Zos, WithoutFakesCallsReachTheSystem) {
  // With no fake installed, open goes straight to the host and yields the host's errno.
  EXPECT_EQ(zos_open("/nonexistent/zos_test", O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
  int fd = zos_open("/dev/null", O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(zos_write(fd, "x", 1), 1);
  EXPECT_EQ(zos_close(fd), 0);
}

}  // namespace

namespace {

// What a select for writing (and reading) on fd answers within timeout_us:
// the count, and whether fd came back writable and readable.
struct Answer {
  int count;
  bool writable, readable;
};
Answer select_on(int fd, long timeout_us) {
  fd_set r, w;
  FD_ZERO(&r);
  FD_ZERO(&w);
  FD_SET(fd, &r);
  FD_SET(fd, &w);
  // The microseconds are split into seconds and remainder, so 50000 becomes {0, 50000}.
  timeval t{timeout_us / 1000000, timeout_us % 1000000};
  int n = zos_select(fd + 1, &r, &w, nullptr, &t);
  return {n, FD_ISSET(fd, &w) != 0, FD_ISSET(fd, &r) != 0};
}

}  // namespace

TEST_F(Zos, NodesUnderTheVirtualClockAnswerAtOnceOrAfterTheTimeOut) {
  zos_test::add_node("/dev/ipc0");
  int fd = zos_open("/dev/ipc0", O_RDWR);
  ASSERT_GE(fd, 0);
  VirtualClock clock;
  // A new node is writable and not readable, so one descriptor is ready.
  Answer a = select_on(fd, 50000);
  EXPECT_EQ(a.count, 1);
  EXPECT_TRUE(a.writable);
  EXPECT_FALSE(a.readable);
  EXPECT_EQ(clock.now(), 0u) << "a ready node answers without waiting";

  ASSERT_TRUE(zos_test::set_writable("/dev/ipc0", false));
  // With nothing ready and a time-out given, the fake answers 0 after advancing the virtual clock
  // by the full 50000 us.
  a = select_on(fd, 50000);
  EXPECT_EQ(a.count, 0);
  EXPECT_FALSE(a.writable);
  EXPECT_EQ(clock.now(), 50000u) << "nothing ready: the clock moves by the time-out";

  zos_test::fire("/dev/ipc0");
  // Firing makes the node's counter non-zero; the select reads the counter and writes it back, so
  // the node stays readable.
  a = select_on(fd, 50000);
  EXPECT_EQ(a.count, 1);
  EXPECT_TRUE(a.readable);
  EXPECT_TRUE(select_on(fd, 0).readable) << "a select does not consume the signal";
  // A ready answer leaves the clock where it was.
  EXPECT_EQ(clock.now(), 50000u);
  ASSERT_TRUE(zos_test::set_writable("/dev/ipc0", true));
  EXPECT_TRUE(select_on(fd, 0).writable);
  EXPECT_FALSE(zos_test::set_writable("/dev/none", false));
  zos_close(fd);
}

TEST_F(Zos, UnwritableNodeOnTheSystemClockWaitsForTheTimeOut) {
  zos_test::add_node("/dev/ipc0");
  int fd = zos_open("/dev/ipc0", O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(zos_test::set_writable("/dev/ipc0", false));
  // Without a virtual clock, the unwritable node is removed from the write set and the real select
  // waits out 1000 us.
  Answer a = select_on(fd, 1000);
  EXPECT_EQ(a.count, 0);
  EXPECT_FALSE(a.writable);
  ASSERT_TRUE(zos_test::set_writable("/dev/ipc0", true));
  EXPECT_TRUE(select_on(fd, 0).writable);
  zos_close(fd);
}

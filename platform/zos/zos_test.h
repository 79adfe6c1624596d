// Test fakes behind the OS-access seam. Production code keeps its system paths;
// these classes change where they lead:
//   ZosFakeRoot       a temporary directory standing for "/" (absolute paths of
//                     zos_open, zos_fopen, zos_fopen_nofollow, zos_stat,
//                     zos_mkdir, zos_mkfifo, zos_access, zos_unlink)
//   ZosFakeIntrDriver the kernel interrupt driver behind "/dev/zmra_intrpt"
//   ZosFailure        makes calls on one path fail with an errno
// and zos_test::add_device / add_node are the generic fakes they build on
// (a fake ioctl device such as a CPLD, a pollable node).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "zos.h"

// Which calls a failure rule applies to.
enum class ZosOp : int {
  Any = 0,
  Open,
  Close,
  Read,
  Write,
  Ioctl,
  Select,
  Fopen,
  Stat,
  Mkdir,
  Flock,
  Access,
  Unlink,
  Mkfifo
};

// One message written to the system log while a ZosSyslogCapture lived.
struct ZosSyslogRecord {
  int priority;
  std::string text;
};

// Handles ioctl on a fake device: returns the call's result; to fail, set
// errno and return -1. Runs outside the seam's lock.
using ZosIoctlHandler = std::function<int(unsigned long request, void* arg)>;

extern "C" {
// Entry points behind the helpers below.
void zos_test_reset(void);                     // removes every fake and rule
void zos_test_set_root(const char* host_dir);  // null: no fake root
void zos_test_host_path(const char* path, std::string* out);
void zos_test_fail(const char* path, int op, int err);
void zos_test_unfail(const char* path);
void zos_test_add_device(const char* path, ZosIoctlHandler handler);
void zos_test_remove_device(const char* path);
void zos_test_add_node(const char* path);
void zos_test_remove_node(const char* path);
int zos_test_node_signal(const char* path, int readable);    // 0, or -1 for an unknown node
int zos_test_node_writable(const char* path, int writable);  // 0, or -1 for an unknown node
int zos_test_open_count(const char* path);
// System-log capture: while on, zos_syslog keeps messages instead of sending them.
void zos_test_syslog_capture(int on);
void zos_test_syslog_copy(std::vector<ZosSyslogRecord>* out);
}

namespace zos_test {

inline void reset() { zos_test_reset(); }
// Where the seam sends a path (the fake root applied), for assertions.
inline std::string host_path(std::string_view path) {
  std::string out;
  zos_test_host_path(std::string(path).c_str(), &out);
  return out;
}
// Every call of kind op (Any: all kinds) on path fails with err; calls on
// descriptors count as calls on the path they were opened with.
inline void fail(std::string_view path, int err, ZosOp op = ZosOp::Any) {
  zos_test_fail(std::string(path).c_str(), static_cast<int>(op), err);
}
inline void unfail(std::string_view path) { zos_test_unfail(std::string(path).c_str()); }

// A fake device: zos_open of path gives a descriptor whose ioctls go to handler.
inline void add_device(std::string_view path, ZosIoctlHandler handler) {
  zos_test_add_device(std::string(path).c_str(), std::move(handler));
}
inline void remove_device(std::string_view path) { zos_test_remove_device(std::string(path).c_str()); }
// A pollable node: zos_open of path gives a descriptor that zos_select reports
// readable between fire(path) and clear(path), and writable unless
// set_writable(path, false). Under the virtual clock (ztime_test.h) a select
// over nodes with a time-out answers at once; with none ready it first moves
// the clock by the time-out.
inline void add_node(std::string_view path) { zos_test_add_node(std::string(path).c_str()); }
inline void remove_node(std::string_view path) { zos_test_remove_node(std::string(path).c_str()); }
inline bool fire(std::string_view path) { return zos_test_node_signal(std::string(path).c_str(), 1) == 0; }
inline bool clear(std::string_view path) { return zos_test_node_signal(std::string(path).c_str(), 0) == 0; }
inline bool set_writable(std::string_view path, bool writable) {
  return zos_test_node_writable(std::string(path).c_str(), writable ? 1 : 0) == 0;
}
// Descriptors opened with zos_open on path and not yet closed with zos_close.
inline int open_count(std::string_view path) { return zos_test_open_count(std::string(path).c_str()); }

}  // namespace zos_test

// Keeps every system-log message written while it lives.
class ZosSyslogCapture {
 public:
  ZosSyslogCapture() { zos_test_syslog_capture(1); }
  ~ZosSyslogCapture() { zos_test_syslog_capture(0); }
  ZosSyslogCapture(const ZosSyslogCapture&) = delete;
  ZosSyslogCapture& operator=(const ZosSyslogCapture&) = delete;

  std::vector<ZosSyslogRecord> records() const {
    std::vector<ZosSyslogRecord> out;
    zos_test_syslog_copy(&out);
    return out;
  }
  // Just the texts, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const ZosSyslogRecord& r : records()) out.push_back(r.text);
    return out;
  }
  // Forgets what was kept so far.
  void clear() {
    zos_test_syslog_capture(0);
    zos_test_syslog_capture(1);
  }
};

// A fake ioctl device (a CPLD, a driver node) answering by request code: each
// request has its own handler; other requests fail with ENOTTY. Every request
// code received is logged in order.
class ZosFakeIoctlDevice {
 public:
  using Handler = std::function<int(void* arg)>;

  explicit ZosFakeIoctlDevice(std::string path) : path_(std::move(path)) {
    zos_test::add_device(path_, [this](unsigned long request, void* arg) { return dispatch(request, arg); });
  }
  ~ZosFakeIoctlDevice() { zos_test::remove_device(path_); }
  ZosFakeIoctlDevice(const ZosFakeIoctlDevice&) = delete;
  ZosFakeIoctlDevice& operator=(const ZosFakeIoctlDevice&) = delete;

  void on(unsigned long request, Handler handler) {
    std::lock_guard<std::mutex> g(lock_);
    handlers_[request] = std::move(handler);
  }
  // Answers request by copying a fixed record into the caller's argument.
  void answer_record(unsigned long request, std::vector<uint8_t> record) {
    on(request, [record](void* arg) {
      std::memcpy(arg, record.data(), record.size());
      return 0;
    });
  }
  // Makes request fail with err.
  void fail(unsigned long request, int err) {
    on(request, [err](void*) {
      errno = err;
      return -1;
    });
  }
  std::vector<unsigned long> requests() const {
    std::lock_guard<std::mutex> g(lock_);
    return log_;
  }
  size_t count(unsigned long request) const {
    size_t n = 0;
    for (unsigned long r : requests()) n += r == request;
    return n;
  }
  const std::string& path() const { return path_; }

 private:
  int dispatch(unsigned long request, void* arg) {
    Handler h;
    {
      std::lock_guard<std::mutex> g(lock_);
      log_.push_back(request);
      if (auto it = handlers_.find(request); it != handlers_.end()) h = it->second;
    }
    if (!h) {
      errno = ENOTTY;
      return -1;
    }
    return h(arg);
  }

  std::string path_;
  mutable std::mutex lock_;
  std::map<unsigned long, Handler> handlers_;
  std::vector<unsigned long> log_;
};

// Makes calls on a path fail while it lives.
class ZosFailure {
 public:
  ZosFailure(std::string path, int err, ZosOp op = ZosOp::Any) : path_(std::move(path)) {
    zos_test::fail(path_, err, op);
  }
  ~ZosFailure() { zos_test::unfail(path_); }
  ZosFailure(const ZosFailure&) = delete;
  ZosFailure& operator=(const ZosFailure&) = delete;

 private:
  std::string path_;
};

// A temporary directory standing for "/" while it lives: "/flash/x.log" given
// to the seam lands in <dir>/flash/x.log. Removed with everything in it.
//
// A death test's child process (re-run of the test, or a fork) makes its roots
// and then dies without destructors. So a live root names itself to child
// processes in kOwnerVariable ("<pid>:<dir>"), and a root made in another
// process than that goes inside that directory, which the parent removes.
class ZosFakeRoot {
 public:
  static constexpr const char* kOwnerVariable = "ZOS_FAKE_ROOT_OWNER";

  ZosFakeRoot() {
    std::string parent = parent_root();
    const bool nested = !parent.empty();
    if (!nested) {
      const char* tmp = std::getenv("TMPDIR");
      parent = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = parent + "/zos_root.XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("ZosFakeRoot: mkdtemp");
      std::abort();
    }
    dir_ = pattern;
    zos_test_set_root(dir_.c_str());
    if (!nested) {
      const char* previous = std::getenv(kOwnerVariable);
      if (previous) previous_owner_ = previous;
      owner_ = std::to_string(getpid()) + ":" + dir_;
      setenv(kOwnerVariable, owner_.c_str(), 1);
    }
  }
  ~ZosFakeRoot() {
    zos_test_set_root(nullptr);
    const char* owner = std::getenv(kOwnerVariable);
    if (!owner_.empty() && owner && owner == owner_) {
      if (previous_owner_.empty())
        unsetenv(kOwnerVariable);
      else
        setenv(kOwnerVariable, previous_owner_.c_str(), 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ZosFakeRoot(const ZosFakeRoot&) = delete;
  ZosFakeRoot& operator=(const ZosFakeRoot&) = delete;

  const std::string& dir() const { return dir_; }
  // The host path of an absolute system path.
  std::string path(std::string_view abs) const { return dir_ + std::string(abs); }
  void make_dirs(std::string_view abs) const { std::filesystem::create_directories(path(abs)); }
  // Writes a file (and its folders) under the root.
  void write_file(std::string_view abs, std::string_view content) const {
    std::filesystem::path p = path(abs);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  // The content of a file under the root; "" when it does not exist.
  std::string read_file(std::string_view abs) const {
    std::ifstream in(path(abs), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  bool exists(std::string_view abs) const { return std::filesystem::exists(path(abs)); }

 private:
  // The live root of the process this one descends from, or "" (none, gone,
  // or this process's own).
  static std::string parent_root() {
    const char* owner = std::getenv(kOwnerVariable);
    if (!owner) return "";
    const std::string_view text(owner);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.substr(0, colon) == std::to_string(getpid())) return "";
    std::string dir(text.substr(colon + 1));
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? dir : "";
  }

  std::string dir_;
  std::string owner_;           // what this root set kOwnerVariable to ("": left it)
  std::string previous_owner_;  // what it was before
};

// The kernel interrupt driver: zos_open("/dev/zmra_intrpt") gives a control
// descriptor; ioctl request 1 on it keeps a copy of the request record and
// writes the path of a group node into the record; the node opens with zos_open
// and turns readable for zos_select on fire(path) until clear(path).
class ZosFakeIntrDriver {
 public:
  static constexpr const char* kControlPath = "/dev/zmra_intrpt";
  static constexpr unsigned long kRegisterRequest = 1;

  struct Config {
    // Layout of the request record: its size and where the node path goes
    // (a NUL-terminated string in path_length bytes).
    size_t record_size = 76;
    size_t path_offset = 28;
    size_t path_length = 40;
    // Node path for a request; requests naming the same path share a node.
    // Default: a new node per request, "/dev/zmra_intrpt_node<n>".
    std::function<std::string(const std::vector<uint8_t>& record)> node_name;
  };

  ZosFakeIntrDriver() : ZosFakeIntrDriver(Config{}) {}
  explicit ZosFakeIntrDriver(Config config) : config_(std::move(config)) {
    if (config_.path_length == 0 || config_.path_offset + config_.path_length > config_.record_size) {
      std::fprintf(stderr, "ZosFakeIntrDriver: node path does not lie within the record\n");
      std::abort();
    }
    zos_test::add_device(kControlPath,
                         [this](unsigned long request, void* arg) { return ioctl(request, arg); });
  }
  ~ZosFakeIntrDriver() {
    zos_test::remove_device(kControlPath);
    for (const std::string& node : nodes()) zos_test::remove_node(node);
  }
  ZosFakeIntrDriver(const ZosFakeIntrDriver&) = delete;
  ZosFakeIntrDriver& operator=(const ZosFakeIntrDriver&) = delete;

  // Copies of the request records received, in order (failed ioctls included).
  std::vector<std::vector<uint8_t>> requests() const {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
  }
  // Node paths handed out, in the order they were first created.
  std::vector<std::string> nodes() const {
    std::lock_guard<std::mutex> g(lock_);
    return nodes_;
  }
  bool fire(std::string_view node) { return zos_test::fire(node); }
  bool clear(std::string_view node) { return zos_test::clear(node); }
  int open_count(std::string_view path) const { return zos_test::open_count(path); }
  // Later register requests fail with err (0: they succeed again); the record
  // is still kept but no node path is written.
  void fail_ioctl(int err) {
    std::lock_guard<std::mutex> g(lock_);
    fail_errno_ = err;
  }

 private:
  int ioctl(unsigned long request, void* arg) {
    if (request != kRegisterRequest) return error(EINVAL);
    if (!arg) return error(EFAULT);
    auto* record = static_cast<uint8_t*>(arg);
    std::vector<uint8_t> copy(record, record + config_.record_size);
    std::string node;
    {
      std::lock_guard<std::mutex> g(lock_);
      requests_.push_back(copy);
      if (fail_errno_) return error(fail_errno_);
      node = config_.node_name ? config_.node_name(copy)
                               : std::string(kControlPath) + "_node" + std::to_string(nodes_.size());
      if (node.size() >= config_.path_length) return error(ENAMETOOLONG);
      bool known = false;
      for (const std::string& n : nodes_) known = known || n == node;
      if (!known) nodes_.push_back(node);
    }
    zos_test::add_node(node);  // keeps an existing node as it is
    std::memset(record + config_.path_offset, 0, config_.path_length);
    std::memcpy(record + config_.path_offset, node.data(), node.size());
    return 0;
  }
  static int error(int err) {
    errno = err;
    return -1;
  }

  Config config_;
  mutable std::mutex lock_;
  std::vector<std::vector<uint8_t>> requests_;
  std::vector<std::string> nodes_;
  int fail_errno_ = 0;
};

#include "zos.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <syslog.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <map>
#include <optional>

#include "ztime.h"
#include "ztime_test.h"
#define ZEMRA_NO_GTEST_HELPERS
#include "zos_test.h"
#include "zos_window_test.h"

namespace {

struct Rule {
  std::string path;
  ZosOp op;
  int err;
};

struct Seam {
  std::mutex lock;
  std::string root;  // "" while no fake root is installed
  std::vector<Rule> rules;
  std::map<std::string, ZosIoctlHandler> devices;  // path -> ioctl handler
  std::map<std::string, int> nodes;                // path -> eventfd behind every descriptor of the node
  std::map<std::string, bool> unwritable;          // nodes a test made unwritable
  std::map<int, std::string> fds;                  // descriptor -> path it was opened with
  std::map<int, std::string> device_fds;           // descriptor -> fake device path
  struct Window {
    void* base = nullptr;
    size_t size = 0;
    int maps = 0, unmaps = 0;
    long long offset = -1;
  };
  std::map<std::string, Window> windows;  // path -> memory handed out by zos_mmap
  bool capture_syslog = false;
  std::vector<ZosSyslogRecord> syslog;

  bool active() const {
    return !root.empty() || !rules.empty() || !devices.empty() || !nodes.empty() || !windows.empty() ||
           capture_syslog;
  }

  std::optional<int> failure(const std::string& path, ZosOp op) const {
    for (const Rule& r : rules)
      if (r.path == path && (r.op == ZosOp::Any || r.op == op)) return r.err;
    return std::nullopt;
  }

  std::string host_path(const char* path) const {
    if (root.empty() || !path || path[0] != '/') return path ? path : "";
    return root + path;
  }
};

// Set while any fake or rule is installed; without it every call goes straight
// to libc (apart from the descriptor bookkeeping of open and close).
std::atomic<bool> g_active{false};

Seam& seam() {
  static Seam* s = new Seam;
  return *s;
}

using Guard = std::lock_guard<std::mutex>;

void refresh_active(const Seam& s) { g_active.store(s.active(), std::memory_order_release); }

int fail_with(int err) {
  errno = err;
  return -1;
}

// The failure rule for a call on a descriptor, if any.
std::optional<int> fd_failure(int fd, ZosOp op) {
  if (!g_active.load(std::memory_order_acquire)) return std::nullopt;
  Seam& s = seam();
  Guard g(s.lock);
  auto it = s.fds.find(fd);
  return it == s.fds.end() ? std::nullopt : s.failure(it->second, op);
}

// Checks the failure rules and applies the fake root for a call on a path.
// Returns the errno to fail with, or 0 with *host set.
int resolve(const char* path, ZosOp op, std::string* host) {
  if (!g_active.load(std::memory_order_acquire)) {
    *host = path ? path : "";
    return 0;
  }
  Seam& s = seam();
  Guard g(s.lock);
  if (auto err = s.failure(path ? path : "", op)) return *err;
  *host = s.host_path(path);
  return 0;
}

// Opens a fake device or node; -1 with errno, or -2 when path is neither.
int open_fake(const std::string& path) {
  Seam& s = seam();
  Guard g(s.lock);
  if (auto err = s.failure(path, ZosOp::Open)) return fail_with(*err);
  int fd = -2;
  if (auto node = s.nodes.find(path); node != s.nodes.end()) {
    fd = fcntl(node->second, F_DUPFD_CLOEXEC, 0);
  } else if (s.devices.count(path) || s.windows.count(path)) {
    fd = eventfd(0, EFD_CLOEXEC);  // a real descriptor, so numbering and close behave
    if (fd >= 0) s.device_fds[fd] = path;
  }
  if (fd >= 0) s.fds[fd] = path;
  return fd;
}

void track(int fd, const char* path) {
  if (fd < 0) return;
  Seam& s = seam();
  Guard g(s.lock);
  s.fds[fd] = path;
}

// The node a descriptor was opened on; "" for any other descriptor.
std::string node_of(const Seam& s, int fd) {
  auto it = s.fds.find(fd);
  if (it == s.fds.end() || !s.nodes.count(it->second)) return "";
  return it->second;
}

// A descriptor of a node that a test made unwritable leaves the write set, so
// select waits for the others or the time-out as it would for a full pipe.
void drop_unwritable_nodes(int nfds, fd_set* writefds) {
  if (!writefds) return;
  Seam& s = seam();
  Guard g(s.lock);
  for (int fd = 0; fd < nfds && fd < FD_SETSIZE; ++fd) {
    if (!FD_ISSET(fd, writefds)) continue;
    std::string node = node_of(s, fd);
    if (!node.empty() && s.unwritable.count(node)) FD_CLR(fd, writefds);
  }
}

// Under the virtual clock, a select over fake nodes answers at once: the ready
// descriptors, or none after the clock has moved by the time-out. Empty (the
// real select decides) when a descriptor is not a fake node, the clock is the
// system's, or nothing is ready and the caller waits without a time-out.
std::optional<int> select_fake_nodes(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
                                     struct timeval* timeout) {
  if (!ztime_test_installed()) return std::nullopt;
  fd_set ready_read, ready_write;
  FD_ZERO(&ready_read);
  FD_ZERO(&ready_write);
  int ready = 0;
  bool any = false;
  {
    Seam& s = seam();
    Guard g(s.lock);
    for (int fd = 0; fd < nfds && fd < FD_SETSIZE; ++fd) {
      const bool r = readfds && FD_ISSET(fd, readfds), w = writefds && FD_ISSET(fd, writefds);
      const bool e = exceptfds && FD_ISSET(fd, exceptfds);
      if (!r && !w && !e) continue;
      std::string node = node_of(s, fd);
      if (node.empty()) return std::nullopt;
      any = true;
      uint64_t count = 0;
      // The counter is read back at once: a read leaves a non-zero eventfd empty.
      if (r && read(s.nodes[node], &count, sizeof count) == sizeof count) {
        (void)!write(s.nodes[node], &count, sizeof count);
        FD_SET(fd, &ready_read);
        ++ready;
      }
      if (w && !s.unwritable.count(node)) {
        FD_SET(fd, &ready_write);
        ++ready;
      }
    }
  }
  // Nothing ready and no time-out: block in the real select until a test fires a node.
  if (!any || (ready == 0 && !timeout)) return std::nullopt;
  if (readfds) *readfds = ready_read;
  if (writefds) *writefds = ready_write;
  if (exceptfds) FD_ZERO(exceptfds);
  if (ready == 0) zt_usleep(static_cast<uint32_t>(timeout->tv_sec * 1000000 + timeout->tv_usec));
  return ready;
}
// The open(2) flags of an fopen(3) mode ("r", "w" or "a", then "+", "b" or
// "e" in any order); -1 for any other mode.
int open_flags(const char* mode) {
  if (!mode) return -1;
  int flags = 0;
  switch (mode[0]) {
    case 'r':
      flags = 0;
      break;
    case 'w':
      flags = O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags = O_CREAT | O_APPEND;
      break;
    default:
      return -1;
  }
  bool both = false;
  for (const char* c = mode + 1; *c; ++c) {
    if (*c == '+')
      both = true;
    else if (*c != 'b' && *c != 'e')
      return -1;
  }
  return flags | (both ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY);
}

}  // namespace

extern "C" {

int zos_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  if (!path) return fail_with(EFAULT);
  if (g_active.load(std::memory_order_acquire)) {
    int fd = open_fake(path);
    if (fd != -2) return fd;
  }
  std::string host;
  if (int err = resolve(path, ZosOp::Open, &host)) return fail_with(err);
  int fd = open(host.c_str(), flags, mode);
  track(fd, path);
  return fd;
}

int zos_close(int fd) {
  if (auto err = fd_failure(fd, ZosOp::Close)) return fail_with(*err);
  {
    Seam& s = seam();
    Guard g(s.lock);
    s.fds.erase(fd);
    s.device_fds.erase(fd);
  }
  return close(fd);
}

ssize_t zos_read(int fd, void* buf, size_t count) {
  if (auto err = fd_failure(fd, ZosOp::Read)) return fail_with(*err);
  return read(fd, buf, count);
}

ssize_t zos_write(int fd, const void* buf, size_t count) {
  if (auto err = fd_failure(fd, ZosOp::Write)) return fail_with(*err);
  return write(fd, buf, count);
}

int zos_ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (g_active.load(std::memory_order_acquire)) {
    ZosIoctlHandler handler;
    {
      Seam& s = seam();
      Guard g(s.lock);
      if (auto it = s.fds.find(fd); it != s.fds.end())
        if (auto err = s.failure(it->second, ZosOp::Ioctl)) return fail_with(*err);
      if (auto dev = s.device_fds.find(fd); dev != s.device_fds.end()) {
        auto h = s.devices.find(dev->second);
        if (h == s.devices.end()) return fail_with(ENODEV);  // device removed while open
        handler = h->second;
      }
    }
    if (handler) return handler(request, arg);
  }
  return ioctl(fd, request, arg);
}

int zos_select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, struct timeval* timeout) {
  if (g_active.load(std::memory_order_acquire)) {
    for (fd_set* set : {readfds, writefds, exceptfds}) {
      if (!set) continue;
      for (int fd = 0; fd < nfds && fd < FD_SETSIZE; ++fd)
        if (FD_ISSET(fd, set))
          if (auto err = fd_failure(fd, ZosOp::Select)) return fail_with(*err);
    }
    if (auto answered = select_fake_nodes(nfds, readfds, writefds, exceptfds, timeout)) return *answered;
    drop_unwritable_nodes(nfds, writefds);
  }
  return select(nfds, readfds, writefds, exceptfds, timeout);
}

FILE* zos_fopen(const char* path, const char* mode) {
  std::string host;
  if (int err = resolve(path, ZosOp::Fopen, &host)) {
    errno = err;
    return nullptr;
  }
  return fopen(host.c_str(), mode);
}

int zos_stat(const char* path, struct stat* st) {
  std::string host;
  if (int err = resolve(path, ZosOp::Stat, &host)) return fail_with(err);
  return stat(host.c_str(), st);
}

int zos_mkdir(const char* path, mode_t mode) {
  std::string host;
  if (int err = resolve(path, ZosOp::Mkdir, &host)) return fail_with(err);
  return mkdir(host.c_str(), mode);
}

int zos_flock(int fd, int operation) {
  if (auto err = fd_failure(fd, ZosOp::Flock)) return fail_with(*err);
  return flock(fd, operation);
}

int zos_access(const char* path, int mode) {
  std::string host;
  if (int err = resolve(path, ZosOp::Access, &host)) return fail_with(err);
  return access(host.c_str(), mode);
}

int zos_unlink(const char* path) {
  std::string host;
  if (int err = resolve(path, ZosOp::Unlink, &host)) return fail_with(err);
  return unlink(host.c_str());
}

int zos_mkfifo(const char* path, mode_t mode) {
  std::string host;
  if (int err = resolve(path, ZosOp::Mkfifo, &host)) return fail_with(err);
  return mkfifo(host.c_str(), mode);
}

FILE* zos_fopen_nofollow(const char* path, const char* mode) {
  const int flags = open_flags(mode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  std::string host;
  if (int err = resolve(path, ZosOp::Fopen, &host)) {
    errno = err;
    return nullptr;
  }
  const int fd = open(host.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode);
  if (!f) close(fd);
  return f;
}

void zos_syslog(int priority, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  if (g_active.load(std::memory_order_acquire)) {
    Seam& s = seam();
    Guard g(s.lock);
    if (s.capture_syslog) {
      char text[1024];
      vsnprintf(text, sizeof text, format, ap);
      s.syslog.push_back({priority, text});
      va_end(ap);
      return;
    }
  }
  vsyslog(priority, format, ap);
  va_end(ap);
}

void* zos_mmap(void* addr, size_t length, int prot, int flags, int fd, uint64_t offset) {
  if (g_active.load(std::memory_order_acquire)) {
    Seam& s = seam();
    Guard g(s.lock);
    auto it = s.fds.find(fd);
    if (it != s.fds.end()) {
      if (auto w = s.windows.find(it->second); w != s.windows.end()) {
        if (length > w->second.size) {
          errno = EINVAL;
          return MAP_FAILED;
        }
        ++w->second.maps;
        w->second.offset = static_cast<long long>(offset);
        return w->second.base;
      }
    }
  }
  return mmap64(addr, length, prot, flags, fd, static_cast<off64_t>(offset));
}

int zos_munmap(void* addr, size_t length) {
  if (g_active.load(std::memory_order_acquire)) {
    Seam& s = seam();
    Guard g(s.lock);
    for (auto& [path, w] : s.windows) {
      if (w.base == addr) {
        ++w.unmaps;
        return 0;
      }
    }
  }
  return munmap(addr, length);
}

void zos_test_add_window(const char* path, void* base, size_t size) {
  Seam& s = seam();
  Guard g(s.lock);
  if (base)
    s.windows[path] = Seam::Window{base, size};
  else
    s.windows.erase(path);
  refresh_active(s);
}

int zos_test_window_info(const char* path, int* maps, int* unmaps, long long* last_offset) {
  Seam& s = seam();
  Guard g(s.lock);
  auto it = s.windows.find(path);
  if (it == s.windows.end()) return -1;
  *maps = it->second.maps;
  *unmaps = it->second.unmaps;
  *last_offset = it->second.offset;
  return 0;
}

void zos_test_syslog_capture(int on) {
  Seam& s = seam();
  Guard g(s.lock);
  s.capture_syslog = on != 0;
  s.syslog.clear();
  refresh_active(s);
}

void zos_test_syslog_copy(std::vector<ZosSyslogRecord>* out) {
  Seam& s = seam();
  Guard g(s.lock);
  *out = s.syslog;
}

void zos_test_reset(void) {
  Seam& s = seam();
  std::map<std::string, ZosIoctlHandler> devices;  // destroyed unlocked: handlers may own anything
  Guard g(s.lock);
  s.root.clear();
  s.rules.clear();
  devices.swap(s.devices);
  for (const auto& [path, efd] : s.nodes) close(efd);
  s.nodes.clear();
  s.unwritable.clear();
  s.device_fds.clear();
  s.capture_syslog = false;
  s.syslog.clear();
  s.windows.clear();
  refresh_active(s);
}

void zos_test_set_root(const char* host_dir) {
  Seam& s = seam();
  Guard g(s.lock);
  s.root = host_dir ? host_dir : "";
  while (s.root.size() > 1 && s.root.back() == '/') s.root.pop_back();
  if (s.root == "/") s.root.clear();
  refresh_active(s);
}

void zos_test_host_path(const char* path, std::string* out) {
  Seam& s = seam();
  Guard g(s.lock);
  *out = s.host_path(path);
}

void zos_test_fail(const char* path, int op, int err) {
  Seam& s = seam();
  Guard g(s.lock);
  s.rules.push_back({path ? path : "", static_cast<ZosOp>(op), err});
  refresh_active(s);
}

void zos_test_unfail(const char* path) {
  Seam& s = seam();
  Guard g(s.lock);
  std::erase_if(s.rules, [&](const Rule& r) { return r.path == (path ? path : ""); });
  refresh_active(s);
}

void zos_test_add_device(const char* path, ZosIoctlHandler handler) {
  if (!handler) return zos_test_remove_device(path);
  Seam& s = seam();
  Guard g(s.lock);
  s.devices[path] = std::move(handler);
  refresh_active(s);
}

void zos_test_remove_device(const char* path) {
  Seam& s = seam();
  ZosIoctlHandler dropped;
  Guard g(s.lock);
  if (auto it = s.devices.find(path); it != s.devices.end()) {
    dropped.swap(it->second);
    s.devices.erase(it);
  }
  refresh_active(s);
}

void zos_test_add_node(const char* path) {
  Seam& s = seam();
  Guard g(s.lock);
  if (s.nodes.count(path)) return;
  int efd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (efd < 0) {
    std::perror("zos_test_add_node: eventfd");
    std::abort();
  }
  s.nodes[path] = efd;
  refresh_active(s);
}

void zos_test_remove_node(const char* path) {
  Seam& s = seam();
  Guard g(s.lock);
  if (auto it = s.nodes.find(path); it != s.nodes.end()) {
    close(it->second);  // descriptors the code under test still holds stay valid
    s.nodes.erase(it);
    s.unwritable.erase(path);
  }
  refresh_active(s);
}

int zos_test_node_writable(const char* path, int writable) {
  Seam& s = seam();
  Guard g(s.lock);
  if (!s.nodes.count(path)) return -1;
  if (writable)
    s.unwritable.erase(path);
  else
    s.unwritable[path] = true;
  return 0;
}

int zos_test_node_signal(const char* path, int readable) {
  Seam& s = seam();
  Guard g(s.lock);
  auto it = s.nodes.find(path);
  if (it == s.nodes.end()) return -1;
  uint64_t count = 1;
  // An eventfd is readable while its counter is non-zero; reading empties it.
  ssize_t n = readable ? write(it->second, &count, sizeof count) : read(it->second, &count, sizeof count);
  return n == sizeof count || (!readable && errno == EAGAIN) ? 0 : -1;
}

int zos_test_open_count(const char* path) {
  Seam& s = seam();
  Guard g(s.lock);
  int n = 0;
  for (const auto& [fd, p] : s.fds) n += p == path;
  return n;
}

}  // extern "C"

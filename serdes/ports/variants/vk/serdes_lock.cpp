// The per-ASIC SerDes lock: the process mutex `etp_serdes_lock` (set up once,
// whoever takes it first), then an exclusive advisory lock on the ASIC's lock
// file, so that every process loading the library serialises its SerDes work
// on an ASIC. Any failure of the lock directory, file or unlock ends the
// process.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>

#include "sd_kit.h"
#include "zos.h"

namespace {

#define LOCK_MSGS(X)                                                                       \
  X(MSG_INIT_ERRNO, "dev rudiru serdes pthread_mutex_init failed with error code: %d[%s]") \
  X(MSG_INIT_FAILED, "dev rudiru serdes mutex init failed for asic_num %d")                \
  X(MSG_INIT_DONE, "rudiru_serdes_lock mutex init is done")                                \
  X(MSG_DIR_FAILED, "Rudiru serdes shm key dir Creation failed")                           \
  X(MSG_LOCK_FAILED, "Lock Failed asic_num:%d")                                            \
  X(MSG_UNLOCK_FAILED, "Unlock failed asic_num:%d")                                        \
  X(MSG_ASIC_RANGE, "Rudiru serdes lock refused for asic_num:%d")
VTLOG_MESSAGES(lock_msgs, LOCK_MSGS)

constexpr char kKeyDir[] = "/tmp/serdes_asic_key_dir";
constexpr char kKeyFile[] = "/tmp/serdes_asic_key_dir/serdes_asic_key";
using sd::kAsics;

int g_fds[kAsics] = {-1, -1, -1, -1, -1, -1};  // the lock file of each ASIC while held
pthread_once_t g_once = PTHREAD_ONCE_INIT;
int g_init_error = 0;
bool g_ready = false;

void init_once() {
  g_init_error = pthread_mutex_init(&etp_serdes_lock, nullptr);
  g_ready = g_init_error == 0;
}

// The traced message, then the end of the process.
[[noreturn]] void fatal(unsigned id, u32 asic) {
  sd::trace(sd::error, lock_msgs, id, asic);
  abort();
}

}  // namespace

extern "C" {
pthread_mutex_t etp_serdes_lock;
}

namespace sd {

u32 serdes_lock_init(u32 asic) {
  pthread_once(&g_once, init_once);
  if (!g_ready) {
    trace(error, lock_msgs, MSG_INIT_ERRNO, g_init_error, strerror(g_init_error));
    trace(error, lock_msgs, MSG_INIT_FAILED, asic);
    return DEV_PORT_DRIVER_FAILED;
  }
  trace(notice, lock_msgs, MSG_INIT_DONE);
  return 0;
}

bool asic_lock(u32 asic) {
  if (asic >= kAsics) {
    trace(error, lock_msgs, MSG_ASIC_RANGE, asic);
    return false;
  }
  pthread_once(&g_once, init_once);
  if (!g_ready) return false;
  struct stat st;
  if (zos_stat(kKeyDir, &st) != 0 && zos_mkdir(kKeyDir, 0755) != 0 && errno != EEXIST) {
    sd::trace(sd::error, lock_msgs, MSG_DIR_FAILED);
    abort();
  }
  char path[64];
  snprintf(path, sizeof path, "%s_%d", kKeyFile, static_cast<int>(asic));
  pthread_mutex_lock(&etp_serdes_lock);
  // Shared by every process that loads the library: read-write for all.
  const int fd = zos_open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) fatal(MSG_LOCK_FAILED, asic);
  g_fds[asic] = fd;
  zos_flock(fd, LOCK_EX);
  return true;
}

void asic_unlock(u32 asic) {
  if (asic >= kAsics || g_fds[asic] < 0) return;
  const int fd = g_fds[asic];
  if (zos_flock(fd, LOCK_UN) != 0) fatal(MSG_UNLOCK_FAILED, asic);
  g_fds[asic] = -1;
  zos_close(fd);
  pthread_mutex_unlock(&etp_serdes_lock);
}

}  // namespace sd

// OS-access seam: the system reaches device nodes and fixed system paths
// ("/dev/zmra_intrpt", "/flash/...", "/proc/...", "/tmp/...") and the system log
// only through these calls, which default to libc. Tests install fakes behind them. Every
// library calls them, so they are declared with the shared headers; the library (libzos)
// and the fakes (zos_test.h) are in platform/zos/.
#pragma once
#include <stdio.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// As open(2); a mode argument follows when flags hold O_CREAT or O_TMPFILE.
int zos_open(const char* path, int flags, ...);
int zos_close(int fd);
ssize_t zos_read(int fd, void* buf, size_t count);
ssize_t zos_write(int fd, const void* buf, size_t count);
// As ioctl(2) with one pointer-sized argument.
int zos_ioctl(int fd, unsigned long request, ...);
int zos_select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, struct timeval* timeout);
FILE* zos_fopen(const char* path, const char* mode);
int zos_stat(const char* path, struct stat* st);
int zos_mkdir(const char* path, mode_t mode);
int zos_flock(int fd, int operation);
int zos_access(const char* path, int mode);
int zos_unlink(const char* path);
// As mkfifo(3).
int zos_mkfifo(const char* path, mode_t mode);
// As fopen(3) ("r", "w", "a", each with an optional "+"), but fails with ELOOP
// when the last component of path is a symbolic link. A file it creates gets
// mode 0666 less the umask, as fopen gives.
FILE* zos_fopen_nofollow(const char* path, const char* mode);
// As syslog(3): one message of the given priority (LOG_CRIT, ...) to the system log.
void zos_syslog(int priority, const char* format, ...) __attribute__((format(printf, 2, 3)));

#ifdef __cplusplus
}
#endif

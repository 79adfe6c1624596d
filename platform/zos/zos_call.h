// One request on a device node through the OS-access seam: open, one ioctl,
// close. For drivers that take one request per open (the CPLD node).
#pragma once
#include <errno.h>

#include "zos.h"

struct ZosCall {
  bool opened;  // false: the open failed (err holds errno)
  int rc;       // the ioctl's result
  int err;      // errno of the failed open or ioctl
};

inline ZosCall zos_ioctl_once(const char* path, int flags, unsigned long request, void* arg) {
  int fd = zos_open(path, flags);
  if (fd < 0) return {false, -1, errno};
  errno = 0;
  int rc = zos_ioctl(fd, request, arg);
  int err = errno;
  zos_close(fd);
  return {true, rc, err};
}

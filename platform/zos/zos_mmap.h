// OS-access seam: memory of device nodes (register windows of cards). Kept
// apart from zos.h so that users of the other calls do not depend on it.
#pragma once
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// As mmap(2) and munmap(2) of a device node's memory. The offset is 64-bit on
// every target: bus addresses of card windows lie above 2 GiB.
void* zos_mmap(void* addr, size_t length, int prot, int flags, int fd, uint64_t offset);
int zos_munmap(void* addr, size_t length);

#ifdef __cplusplus
}
#endif

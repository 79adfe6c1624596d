// IPC library stand-in: a connection carries packed buffers to a peer. A
// buffer holds a 16-bit length and the data area that follows it; sending
// keeps a copy of the packed bytes. Connections are made by tests
// (lipc_test.h); their descriptor is a pollable node of the OS-access seam.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct lipc_conn lipc_conn;
typedef struct lipc_buffer lipc_buffer;

// Allocates a buffer of size bytes (the length word included): 0 with *buf
// set, EINVAL for a null buf or a size that cannot hold the length word,
// ENOMEM when the allocator refuses.
int lipc_buffer_alloc(lipc_buffer** buf, uint32_t size);
// Writes length into the buffer's length word and gives its data area of
// length bytes through *data: 0, EINVAL for a null argument or unknown flags,
// EMSGSIZE when the data does not fit.
int lipc_buffer_pack(lipc_buffer* buf, uint16_t length, uint32_t flags, void** data);
// Releases a buffer; a null buffer is ignored.
void lipc_buffer_free(lipc_buffer* buf);
// The connection's descriptor, for select: 0 with *fd set, or an errno value.
int lipc_filedesc(lipc_conn* conn, int* fd);
// Queues the packed buffer on the connection (the caller keeps the buffer):
// 0, EINVAL for a null argument or an unpacked buffer, or what the peer
// answers (ENOSPC, EAGAIN, ...).
int lipc_send(lipc_conn* conn, lipc_buffer* buf, uint32_t flags);
// Pushes what is queued on a connection that blocked: 0 or an errno value.
int lipc_send_flush(lipc_conn* conn);

#ifdef __cplusplus
}
#endif

// Test control of the IPC library stand-in.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
#include <vector>
extern "C" {
#endif

// A connection whose descriptor opens the pollable node at node_path (the
// node is created); owned by the stand-in until the reset.
lipc_conn* lipc_test_connect(const char* node_path);
// The next send (flush) answers rc; queued answers go in order, then sends
// answer 0.
void lipc_test_script_send(int rc);
void lipc_test_script_flush(int rc);
// lipc_buffer_pack answers err from now on (0: works again).
void lipc_test_fail_pack(int err);
// lipc_filedesc answers err from now on (0: works again).
void lipc_test_fail_filedesc(int err);
// Sends and flushes tried since the last reset.
unsigned lipc_test_sends(void);
unsigned lipc_test_flushes(void);
// Buffers allocated and not yet freed.
int lipc_test_live_buffers(void);
// Closes the connections, forgets scripts, counts and what was sent.
void lipc_test_reset(void);
#ifdef __cplusplus
// The data areas of the buffers sent with answer 0, in order.
void lipc_test_sent(std::vector<std::vector<uint8_t>>* out);
}
#endif

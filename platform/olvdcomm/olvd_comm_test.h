// Test control of the message library stand-in.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What one marshalled message holds.
typedef struct olvd_comm_sent {
  uint32_t kind;  // OLVD_COMM_RESULT or OLVD_COMM_CLIENT_REGISTER
  uint32_t msg_id, test_id, test_result;
  uint32_t client_id, test_set_count, test_set[8];
} olvd_comm_sent;

// Operations a test can make fail.
enum olvd_comm_test_op {
  OLVD_COMM_OP_MARSHAL = 1,       // either marshal
  OLVD_COMM_OP_REGISTER_GET = 2,  // the client register body
  OLVD_COMM_OP_CLIENT_ID_SET = 3,
  OLVD_COMM_OP_TEST_SET_SET = 4,
};

// Decodes what a marshal wrote: 0, or EINVAL for bytes that are no message.
int olvd_comm_test_decode_sent(const void* data, uint32_t size, olvd_comm_sent* out);
// Encodes a request into out (OLVD_COMM_REQUEST_BYTES).
void olvd_comm_test_encode_request(uint32_t msg_id, uint32_t test_id, uint32_t port, uint32_t slot,
                                   uint32_t cck_ctx_id, uint8_t* out);
// Later decodes answer status (0: by the size again).
void olvd_comm_test_set_decode_status(int status);
// Operation op answers err from now on (0: works again).
void olvd_comm_test_fail(int op, int err);
// Messages created or decoded and not yet destroyed.
int olvd_comm_test_live_messages(void);
// Requests destroyed, and destroys of anything not live (twice, never made).
unsigned olvd_comm_test_request_destroys(void);
unsigned olvd_comm_test_bad_destroys(void);
void olvd_comm_test_reset(void);

#ifdef __cplusplus
}
#endif

// Message library stand-in of the diagnostics framework: the test request
// (decoded from what the framework sent), the test result and the client
// register messages with their field accessors. The encoding is ours: a
// request is five 32-bit words (message id, test id, port, slot, context id);
// a marshalled message is its kind word followed by its fields, all in the
// machine's order. Messages come from the allocator stand-in.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct olvd_comm_msg olvd_test_request_message;
typedef struct olvd_comm_msg olvd_test_request;
typedef struct olvd_comm_msg olvd_test_result_message;
typedef struct olvd_comm_msg olvd_test_result;
typedef struct olvd_comm_msg olvd_client_register_message;
typedef struct olvd_comm_msg olvd_client_register;

// Kind words of marshalled messages.
enum { OLVD_COMM_RESULT = 1, OLVD_COMM_CLIENT_REGISTER = 2 };
// Bytes of an encoded request.
#define OLVD_COMM_REQUEST_BYTES 20u

// Decodes a request: the message (null when it cannot be allocated) and
// *status 0, or EINVAL when size is not a request's (the message then holds
// zeros).
olvd_test_request_message* olvd_test_request_message_decode(const void* data, uint32_t size, int* status);
// The request accessors take the framework's handle and companion word as the
// handler received them; a null message or body sets *status to EINVAL.
olvd_test_request* olvd_test_request_message_olvd_test_request_get(void* tdlh, uint32_t ctx,
                                                                   olvd_test_request_message* msg,
                                                                   int* status);
uint32_t olvd_test_request_msg_id_get_value(void* tdlh, uint32_t ctx, olvd_test_request* req, int* status);
uint32_t olvd_test_request_test_id_get_value(void* tdlh, uint32_t ctx, olvd_test_request* req, int* status);
uint32_t olvd_test_request_port_get_value(void* tdlh, uint32_t ctx, olvd_test_request* req, int* status);
uint32_t olvd_test_request_slot_get_value(void* tdlh, uint32_t ctx, olvd_test_request* req, int* status);
uint32_t olvd_test_request_cck_ctx_id_get_value(void* tdlh, uint32_t ctx, olvd_test_request* req,
                                                int* status);
void olvd_test_request_message_destroy(void* tdlh, uint32_t ctx, olvd_test_request_message* msg);

// Result message: null when it cannot be allocated. Setters answer 0 or EINVAL.
olvd_test_result_message* olvd_test_result_message_create(void* tdlh, int32_t ctx);
olvd_test_result* olvd_test_result_message_olvd_test_result_get(olvd_test_result_message* msg);
int olvd_test_result_msg_id_set_value(olvd_test_result* body, uint32_t value);
int olvd_test_result_test_id_set_value(olvd_test_result* body, uint32_t value);
int olvd_test_result_test_result_set_value(olvd_test_result* body, uint32_t value);
uint32_t olvd_test_result_message_len(const olvd_test_result_message* msg);
// Writes the message into data of size bytes: 0, EINVAL, or EMSGSIZE.
int olvd_test_result_message_marshal(const olvd_test_result_message* msg, void* data, uint32_t size);
void olvd_test_result_message_destroy(olvd_test_result_message* msg);

// Client register message.
olvd_client_register_message* olvd_client_register_message_create(void* tdlh, int32_t ctx);
olvd_client_register* olvd_client_register_message_olvd_client_register_get(olvd_client_register_message* msg,
                                                                            int* status);
int olvd_client_register_client_id_set_value(olvd_client_register* body, uint32_t value);
// Sets the test set from count ids (at most 8): 0 or EINVAL.
int olvd_client_register_test_set_set_mem(olvd_client_register* body, const uint32_t* ids, uint32_t count);
uint32_t olvd_client_register_message_len(const olvd_client_register_message* msg);
int olvd_client_register_message_marshal(const olvd_client_register_message* msg, void* data, uint32_t size);
void olvd_client_register_message_destroy(olvd_client_register_message* msg);

#ifdef __cplusplus
}
#endif

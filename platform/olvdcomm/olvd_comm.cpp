// The diagnostics framework's message library stand-in.
#include "olvd_comm.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "olvd_comm_test.h"
#include "selva.h"

namespace {

// Slots of a message's field array. A decoded request's bytes are copied in from kMsgId on, so the
// first five slots follow the order of the request's words; kSet0 starts eight test-id slots,
// making kFields 16.
enum Field : unsigned {
  kMsgId,
  kTestId,
  kPort,
  kSlot,
  kCckCtxId,
  kTestResult,
  kClientId,
  kCount,
  kSet0,
  kFields = kSet0 + 8
};
// Kind of a decoded request; get refuses a message of any other kind.
constexpr uint32_t kRequest = 0;

}  // namespace

// One layout serves every kind; the kind tag decides which accessors accept a message.
struct olvd_comm_msg {
  uint32_t kind;
  uint32_t field[kFields];
};

namespace {

// live holds every message made and not yet destroyed; failures maps an operation to the error it
// scripts; a non-zero decode_status replaces the decode status.
struct State {
  std::mutex lock;
  std::set<const olvd_comm_msg*> live;
  std::map<int, int> failures;
  int decode_status = 0;
  unsigned request_destroys = 0, bad_destroys = 0;
};

State& state() {
  static State* s = new State;
  return *s;
}

// The scripted error for op, or 0 when none is set.
int failure(int op) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.failures.find(op);
  return it == s.failures.end() ? 0 : it->second;
}

olvd_comm_msg* make(uint32_t kind, const char* type_tag) {
  auto* m = static_cast<olvd_comm_msg*>(__selva_calloc(1, sizeof(olvd_comm_msg), type_tag, nullptr));
  if (!m) return nullptr;
  m->kind = kind;
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Registered as live so destroy can tell its own messages from unknown or freed pointers.
  s.live.insert(m);
  return m;
}

void destroy(olvd_comm_msg* m, bool request) {
  if (!m) return;
  State& s = state();
  {
    std::lock_guard<std::mutex> g(s.lock);
    // A pointer not in live, such as one destroyed already, is counted and left alone rather than
    // freed.
    if (!s.live.erase(m)) {
      ++s.bad_destroys;  // never freed twice: the stand-in reports it instead
      return;
    }
    // Only request messages count here, so a test can check that each decoded request was
    // destroyed.
    if (request) ++s.request_destroys;
  }
  __selva_free(m, nullptr);
}

uint32_t get(olvd_comm_msg* req, Field f, int* status) {
  // A null or non-request message gives 0 and EINVAL; success leaves *status untouched.
  if (!req || req->kind != kRequest) {
    if (status) *status = EINVAL;
    return 0;
  }
  return req->field[f];
}

int set(olvd_comm_msg* body, uint32_t kind, Field f, uint32_t value) {
  if (!body || body->kind != kind) return EINVAL;
  body->field[f] = value;
  return 0;
}

// The words a marshalled message holds after its kind.
uint32_t words_of(uint32_t kind) { return kind == OLVD_COMM_RESULT ? 3 : 10; }
constexpr Field kResultFields[] = {kMsgId, kTestId, kTestResult};
constexpr Field kRegisterFields[] = {kClientId,        kCount,           kSet0,
                                     Field(kSet0 + 1), Field(kSet0 + 2), Field(kSet0 + 3),
                                     Field(kSet0 + 4), Field(kSet0 + 5), Field(kSet0 + 6),
                                     Field(kSet0 + 7)};

uint32_t length(const olvd_comm_msg* m, uint32_t kind) {
  // A result is 4 * (1 + 3) = 16 bytes and a registration 44; a message of the wrong kind gives 0.
  return m && m->kind == kind ? 4 * (1 + words_of(kind)) : 0;
}

int marshal(const olvd_comm_msg* m, uint32_t kind, void* data, uint32_t size) {
  if (!m || m->kind != kind || !data) return EINVAL;
  // A scripted failure comes after the argument checks and before the size check.
  if (int err = failure(OLVD_COMM_OP_MARSHAL)) return err;
  if (size < length(m, kind)) return EMSGSIZE;
  // Room for the kind word plus the ten words of the larger kind.
  uint32_t words[11] = {kind};
  const Field* fields = kind == OLVD_COMM_RESULT ? kResultFields : kRegisterFields;
  for (uint32_t i = 0; i < words_of(kind); ++i) words[1 + i] = m->field[fields[i]];
  // Copies exactly length bytes, so size may be larger.
  std::memcpy(data, words, length(m, kind));
  return 0;
}

}  // namespace

extern "C" {

olvd_test_request_message* olvd_test_request_message_decode(const void* data, uint32_t size, int* status) {
  olvd_comm_msg* m = make(kRequest, "olvd_test_request_message");
  // A message is made even when decoding fails, so the caller must destroy what comes back
  // whatever the status. The copy needs non-null data and size exactly OLVD_COMM_REQUEST_BYTES; a
  // set decode_status overrides the result, success included.
  int rc = size == OLVD_COMM_REQUEST_BYTES && data ? 0 : EINVAL;
  if (m && rc == 0) std::memcpy(m->field, data, OLVD_COMM_REQUEST_BYTES);
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.decode_status) rc = s.decode_status;
  }
  if (status) *status = rc;
  return m;
}

olvd_test_request* olvd_test_request_message_olvd_test_request_get(void*, uint32_t,
                                                                   olvd_test_request_message* msg,
                                                                   int* status) {
  // The request message is its own body; null gives EINVAL.
  if (!msg && status) *status = EINVAL;
  return msg;
}
uint32_t olvd_test_request_msg_id_get_value(void*, uint32_t, olvd_test_request* req, int* status) {
  return get(req, kMsgId, status);
}
uint32_t olvd_test_request_test_id_get_value(void*, uint32_t, olvd_test_request* req, int* status) {
  return get(req, kTestId, status);
}
uint32_t olvd_test_request_port_get_value(void*, uint32_t, olvd_test_request* req, int* status) {
  return get(req, kPort, status);
}
uint32_t olvd_test_request_slot_get_value(void*, uint32_t, olvd_test_request* req, int* status) {
  return get(req, kSlot, status);
}
uint32_t olvd_test_request_cck_ctx_id_get_value(void*, uint32_t, olvd_test_request* req, int* status) {
  return get(req, kCckCtxId, status);
}
void olvd_test_request_message_destroy(void*, uint32_t, olvd_test_request_message* msg) {
  destroy(msg, true);
}

olvd_test_result_message* olvd_test_result_message_create(void*, int32_t) {
  return make(OLVD_COMM_RESULT, "olvd_test_result_message");
}
olvd_test_result* olvd_test_result_message_olvd_test_result_get(olvd_test_result_message* msg) { return msg; }
int olvd_test_result_msg_id_set_value(olvd_test_result* body, uint32_t value) {
  return set(body, OLVD_COMM_RESULT, kMsgId, value);
}
int olvd_test_result_test_id_set_value(olvd_test_result* body, uint32_t value) {
  return set(body, OLVD_COMM_RESULT, kTestId, value);
}
int olvd_test_result_test_result_set_value(olvd_test_result* body, uint32_t value) {
  return set(body, OLVD_COMM_RESULT, kTestResult, value);
}
uint32_t olvd_test_result_message_len(const olvd_test_result_message* msg) {
  return length(msg, OLVD_COMM_RESULT);
}
int olvd_test_result_message_marshal(const olvd_test_result_message* msg, void* data, uint32_t size) {
  return marshal(msg, OLVD_COMM_RESULT, data, size);
}
void olvd_test_result_message_destroy(olvd_test_result_message* msg) { destroy(msg, false); }

olvd_client_register_message* olvd_client_register_message_create(void*, int32_t) {
  return make(OLVD_COMM_CLIENT_REGISTER, "olvd_client_register_message");
}
olvd_client_register* olvd_client_register_message_olvd_client_register_get(olvd_client_register_message* msg,
                                                                            int* status) {
  // Null gives EINVAL, otherwise any scripted failure; on an error the body returned is null.
  int err = msg ? failure(OLVD_COMM_OP_REGISTER_GET) : EINVAL;
  if (status) *status = err;
  return err ? nullptr : msg;
}
int olvd_client_register_client_id_set_value(olvd_client_register* body, uint32_t value) {
  if (int err = failure(OLVD_COMM_OP_CLIENT_ID_SET)) return err;
  return set(body, OLVD_COMM_CLIENT_REGISTER, kClientId, value);
}
int olvd_client_register_test_set_set_mem(olvd_client_register* body, const uint32_t* ids, uint32_t count) {
  if (int err = failure(OLVD_COMM_OP_TEST_SET_SET)) return err;
  // Null ids or more than eight fail; set also checks the kind and writes the count before the ids
  // are copied. A count of 0 copies nothing.
  if (!ids || count > 8 || set(body, OLVD_COMM_CLIENT_REGISTER, kCount, count)) return EINVAL;
  std::memcpy(&body->field[kSet0], ids, count * sizeof *ids);
  return 0;
}
uint32_t olvd_client_register_message_len(const olvd_client_register_message* msg) {
  return length(msg, OLVD_COMM_CLIENT_REGISTER);
}
int olvd_client_register_message_marshal(const olvd_client_register_message* msg, void* data, uint32_t size) {
  return marshal(msg, OLVD_COMM_CLIENT_REGISTER, data, size);
}
void olvd_client_register_message_destroy(olvd_client_register_message* msg) { destroy(msg, false); }

int olvd_comm_test_decode_sent(const void* data, uint32_t size, olvd_comm_sent* out) {
  uint32_t words[11] = {};
  // The first word names the kind; the size must then match that kind exactly, 16 or 44 bytes.
  if (!data || !out || size < 4) return EINVAL;
  std::memcpy(words, data, 4);
  if (words[0] != OLVD_COMM_RESULT && words[0] != OLVD_COMM_CLIENT_REGISTER) return EINVAL;
  if (size != 4 * (1 + words_of(words[0]))) return EINVAL;
  std::memcpy(words, data, size);
  // Zeroed first, so fields the kind lacks read 0.
  std::memset(out, 0, sizeof *out);
  out->kind = words[0];
  if (out->kind == OLVD_COMM_RESULT) {
    out->msg_id = words[1];
    out->test_id = words[2];
    out->test_result = words[3];
  } else {
    out->client_id = words[1];
    out->test_set_count = words[2];
    // All eight id slots are copied whatever the count; unused ones hold whatever the message
    // held.
    std::memcpy(out->test_set, &words[3], sizeof out->test_set);
  }
  return 0;
}

void olvd_comm_test_encode_request(uint32_t msg_id, uint32_t test_id, uint32_t port, uint32_t slot,
                                   uint32_t cck_ctx_id, uint8_t* out) {
  const uint32_t words[] = {msg_id, test_id, port, slot, cck_ctx_id};
  // Writes five words, 20 bytes, in slot order, so decoding puts msg_id at kMsgId through
  // cck_ctx_id at kCckCtxId.
  std::memcpy(out, words, sizeof words);
}

void olvd_comm_test_set_decode_status(int status) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.decode_status = status;
}

void olvd_comm_test_fail(int op, int err) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // An error of 0 removes the script for op.
  if (err)
    s.failures[op] = err;
  else
    s.failures.erase(op);
}

int olvd_comm_test_live_messages(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return static_cast<int>(s.live.size());
}

unsigned olvd_comm_test_request_destroys(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.request_destroys;
}

unsigned olvd_comm_test_bad_destroys(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.bad_destroys;
}

void olvd_comm_test_reset(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Every live message is freed, so pointers tests still hold must not be used; destroying one
  // later counts as a bad destroy.
  for (const olvd_comm_msg* m : s.live) __selva_free(const_cast<olvd_comm_msg*>(m), nullptr);
  s.live.clear();
  s.failures.clear();
  s.decode_status = 0;
  s.request_destroys = s.bad_destroys = 0;
}

}  // extern "C"

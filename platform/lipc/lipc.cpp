// The IPC library stand-in: buffers from the allocator stand-in, scripted
// send answers, the bytes sent kept for tests.
#include "lipc.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lipc_test.h"
#include "selva.h"
#include "zos.h"
#include "zos_test.h"

// data[1] lets the header and the data share one allocation. lipc_buffer_alloc sizes the block
// with offsetof, so size data bytes follow.
struct lipc_buffer {
  uint32_t size;    // bytes after the header
  int32_t length;   // packed length; -1 before packing
  uint8_t data[1];  // size bytes follow
};

struct lipc_conn {
  std::string node;
  int fd = -1;
};

namespace {

constexpr uint32_t kLengthWord = sizeof(uint16_t);

struct State {
  std::mutex lock;
  std::deque<int> sends, flushes;
  int pack_err = 0, filedesc_err = 0;
  unsigned send_count = 0, flush_count = 0;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::unique_ptr<lipc_conn>> conns;
};

// The State is allocated once and never destroyed, so calls made during static destruction still
// find it.
State& state() {
  static State* s = new State;
  return *s;
}
std::atomic<int> g_live_buffers{0};

// An empty queue answers 0, so sends and flushes that no test scripted succeed.
int next_answer(std::deque<int>& queue) {
  if (queue.empty()) return 0;
  int rc = queue.front();
  queue.pop_front();
  return rc;
}

}  // namespace

extern "C" {

int lipc_buffer_alloc(lipc_buffer** buf, uint32_t size) {
  if (!buf || size < kLengthWord) return EINVAL;
  // The length word is kept in the header's length field, not in the data area. For example, size
  // 10 gives a block of offsetof(data) + 8 bytes and b->size = 8.
  void* block = __selva_malloc(offsetof(lipc_buffer, data) + size - kLengthWord, "lipc_buffer", nullptr);
  if (!block) return ENOMEM;
  auto* b = static_cast<lipc_buffer*>(block);
  b->size = size - kLengthWord;
  b->length = -1;
  *buf = b;
  g_live_buffers.fetch_add(1);
  return 0;
}

int lipc_buffer_pack(lipc_buffer* buf, uint16_t length, uint32_t flags, void** data) {
  if (!buf || !data || flags != 0) return EINVAL;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    // pack_err is read under the lock, and the lock is released before the caller's buffer is
    // touched.
    if (s.pack_err) return s.pack_err;
  }
  if (length > buf->size) return EMSGSIZE;
  buf->length = length;
  *data = buf->data;
  return 0;
}

void lipc_buffer_free(lipc_buffer* buf) {
  if (!buf) return;
  g_live_buffers.fetch_sub(1);
  __selva_free(buf, nullptr);
}

int lipc_filedesc(lipc_conn* conn, int* fd) {
  if (!conn || !fd) return EINVAL;
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.filedesc_err) return s.filedesc_err;
  // The descriptor is opened on first use and kept, so later calls return the same fd until
  // lipc_test_reset closes it.
  if (conn->fd < 0) conn->fd = zos_open(conn->node.c_str(), O_RDWR);
  // errno here comes from the failed zos_open.
  if (conn->fd < 0) return errno;
  *fd = conn->fd;
  return 0;
}

int lipc_send(lipc_conn* conn, lipc_buffer* buf, uint32_t) {
  if (!conn || !buf || buf->length < 0) return EINVAL;
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  ++s.send_count;
  int rc = next_answer(s.sends);
  // send_count counts every call, but only sends answered with 0 keep a copy of their length
  // packed bytes.
  if (rc == 0) s.sent.emplace_back(buf->data, buf->data + buf->length);
  return rc;
}

int lipc_send_flush(lipc_conn* conn) {
  if (!conn) return EINVAL;
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  ++s.flush_count;
  return next_answer(s.flushes);
}

// Registers the node with the OS seam so that lipc_filedesc can open it. The State owns the
// connection, so the returned pointer dangles after lipc_test_reset.
lipc_conn* lipc_test_connect(const char* node_path) {
  zos_test::add_node(node_path);
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.conns.push_back(std::make_unique<lipc_conn>());
  s.conns.back()->node = node_path;
  return s.conns.back().get();
}

void lipc_test_script_send(int rc) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.sends.push_back(rc);
}

void lipc_test_script_flush(int rc) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.flushes.push_back(rc);
}

void lipc_test_fail_pack(int err) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.pack_err = err;
}

void lipc_test_fail_filedesc(int err) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.filedesc_err = err;
}

unsigned lipc_test_sends(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.send_count;
}

unsigned lipc_test_flushes(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.flush_count;
}

int lipc_test_live_buffers(void) { return g_live_buffers.load(); }

void lipc_test_reset(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Closes the descriptors that lipc_filedesc opened before the connections are dropped.
  for (auto& c : s.conns)
    if (c->fd >= 0) zos_close(c->fd);
  s.conns.clear();
  s.sends.clear();
  s.flushes.clear();
  s.pack_err = s.filedesc_err = 0;
  s.send_count = s.flush_count = 0;
  s.sent.clear();
  // Only the count is zeroed. Buffers still outstanding stay allocated.
  g_live_buffers.store(0);
}

// Copies under the lock, so the caller gets a consistent snapshot of the sent buffers.
void lipc_test_sent(std::vector<std::vector<uint8_t>>* out) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  *out = s.sent;
}

}  // extern "C"

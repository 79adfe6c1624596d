/*
 * Simulates a secure-element library over EEPROM images that tests plant per device node and
 * address. An open looks up the image, copies it under a new handle and records the caller's
 * context; reads serve from that copy and close drops it. All state lives in one function-local
 * Elements under its mutex, and each operation can be forced to fail through failures, indexed by
 * CookieOp.
 */
#include "cookie.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cookie_test.h"

namespace {

constexpr int kNoDevice = 19;
constexpr int kBadHandle = 9;
constexpr int kBadArgument = 22;

struct Elements {
  std::mutex lock;
  // Keyed by device node text and address; address 0 also serves as the fallback for any address
  // on that node.
  std::map<std::pair<std::string, uint32_t>, std::vector<uint8_t>> eeproms;
  // Each handle holds its own copy, so replanting an image after an open does not change reads
  // through that handle.
  std::map<cookie_handle, std::vector<uint8_t>> open;  // handle -> EEPROM
  cookie_handle next = 1;
  int failures[3] = {0, 0, 0};
  std::vector<cookie_ctx> contexts;
  std::vector<int> mailbox;
  std::vector<uint32_t> reads;
};

Elements& elements() {
  static Elements e;
  return e;
}

using Guard = std::lock_guard<std::mutex>;

int open_device(cookie_ctx* ctx, bool mailbox, cookie_handle* handle) {
  if (!ctx || !handle) return kBadArgument;
  Elements& e = elements();
  Guard g(e.lock);
  // The context and path are recorded before the forced failure is checked, so failed opens still
  // appear in cookie_test_opens.
  e.contexts.push_back(*ctx);
  e.mailbox.push_back(mailbox);
  if (int f = e.failures[static_cast<int>(CookieOp::Open)]) return f;
  // strnlen caps the name at the 64-byte field, so a name without a NUL stays in bounds.
  std::string device(ctx->device, strnlen(ctx->device, sizeof ctx->device));
  // Mailbox opens look only at address 0; I2C opens try their own address, then 0, so an image
  // planted at 0 answers every address.
  auto it = e.eeproms.find({device, mailbox ? 0u : ctx->address});
  if (it == e.eeproms.end()) it = e.eeproms.find({device, 0u});
  if (it == e.eeproms.end()) return kNoDevice;
  *handle = e.next++;
  e.open[*handle] = it->second;
  return 0;
}

}  // namespace

extern "C" {

int cookie_dev_open(cookie_ctx* ctx, uint32_t, cookie_handle* handle) {
  return open_device(ctx, false, handle);
}

int cookie_mbox_dev_open(cookie_ctx* ctx, uint32_t, uint32_t, uint32_t, cookie_handle* handle) {
  return open_device(ctx, true, handle);
}

int cookie_eeprom_read(cookie_handle handle, void* buf, uint16_t len, uint32_t flags) {
  Elements& e = elements();
  Guard g(e.lock);
  e.reads.push_back(flags);
  if (int f = e.failures[static_cast<int>(CookieOp::Read)]) return f;
  auto it = e.open.find(handle);
  if (it == e.open.end()) return kBadHandle;
  if (!buf) return kBadArgument;
  const std::vector<uint8_t>& rom = it->second;
  // Bytes beyond the image stay 0xFF: a 3-byte image read with len 5 gives the three bytes, then
  // two 0xFF.
  std::memset(buf, 0xFF, len);
  // An element whose EEPROM holds nothing reads erased.
  if (!rom.empty()) std::memcpy(buf, rom.data(), rom.size() < len ? rom.size() : len);
  return 0;
}

int cookie_dev_close(cookie_handle handle) {
  Elements& e = elements();
  Guard g(e.lock);
  // The handle is dropped before the forced close failure is returned, so a failed close still
  // frees it.
  if (e.open.erase(handle) == 0) return kBadHandle;
  return e.failures[static_cast<int>(CookieOp::Close)];
}

const char* cookie_status_str(int status) {
  switch (status) {
    case 0:
      return "success";
    case kBadHandle:
      return "bad handle";
    case kNoDevice:
      return "no such element";
    case kBadArgument:
      return "invalid argument";
    default:
      return "element error";
  }
}

void cookie_test_set_eeprom(const char* device, uint32_t address, const void* data, size_t size) {
  Elements& e = elements();
  Guard g(e.lock);
  const auto* b = static_cast<const uint8_t*>(data);
  e.eeproms[{device, address}] = std::vector<uint8_t>(b, b + size);
}

void cookie_test_fail(int op, int status) {
  if (op < 0 || op > 2) return;
  Elements& e = elements();
  Guard g(e.lock);
  e.failures[op] = status;
}

void cookie_test_opens(std::vector<cookie_ctx>* contexts, std::vector<int>* mailbox) {
  Elements& e = elements();
  Guard g(e.lock);
  if (contexts) *contexts = e.contexts;
  if (mailbox) *mailbox = e.mailbox;
}

void cookie_test_reads(std::vector<uint32_t>* flags) {
  Elements& e = elements();
  Guard g(e.lock);
  if (flags) *flags = e.reads;
}

int cookie_test_open_handles(void) {
  Elements& e = elements();
  Guard g(e.lock);
  return static_cast<int>(e.open.size());
}

void cookie_test_reset(void) {
  Elements& e = elements();
  Guard g(e.lock);
  e.eeproms.clear();
  e.open.clear();
  e.next = 1;
  for (int& f : e.failures) f = 0;
  e.contexts.clear();
  e.mailbox.clear();
  e.reads.clear();
}

}  // extern "C"

/*
 * Answers card-type queries from a slot table that tests fill, clear and can force to fail, all
 * kept in one function-local Service guarded by its mutex. Kind and bay are ignored, so only the
 * slot selects an answer.
 */
#include "chasutil.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

#include "chasutil_test.h"

namespace {

struct Service {
  std::mutex lock;
  std::map<int, int> types;
  int failure = 0;
  unsigned queries = 0;
};

Service& service() {
  static Service s;
  return s;
}

using Guard = std::lock_guard<std::mutex>;

}  // namespace

extern "C" {

int chasutil_get_card_type(int, int slot, int, char* buf, int size) {
  Service& s = service();
  Guard g(s.lock);
  // Counted before any check, so calls that return an error are counted too.
  ++s.queries;
  if (!buf || size <= 0) return EINVAL;
  if (s.failure) return s.failure;
  auto it = s.types.find(slot);
  if (it == s.types.end()) return ENOENT;
  // snprintf returns the untruncated length, so n >= size means the hex text was cut; with size 3,
  // type 0xC7A gives n 3 and ENOBUFS.
  int n = std::snprintf(buf, static_cast<size_t>(size), "%x", static_cast<unsigned>(it->second));
  return n < size ? 0 : ENOBUFS;
}

void chasutil_test_set_card_type(int slot, int type) {
  Service& s = service();
  Guard g(s.lock);
  if (type < 0)
    s.types.erase(slot);
  else
    s.types[slot] = type;
}

void chasutil_test_fail(int err) {
  Service& s = service();
  Guard g(s.lock);
  s.failure = err;
}

unsigned chasutil_test_queries(void) {
  Service& s = service();
  Guard g(s.lock);
  return s.queries;
}

void chasutil_test_reset(void) {
  Service& s = service();
  Guard g(s.lock);
  s.types.clear();
  s.failure = 0;
  s.queries = 0;
}

}  // extern "C"

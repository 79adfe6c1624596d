#include "ordo.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "ordo_test.h"

namespace {

using AttrKey = std::pair<uint32_t, std::string>;

constexpr uint32_t kDefaultLocalChassis = 1;

struct Store {
  std::mutex lock;
  std::map<AttrKey, uint64_t> attrs;
  uint32_t local_chassis = kDefaultLocalChassis;
};

Store& store() {
  static Store s;
  return s;
}

void report(uint8_t* err, ordo_error code) {
  if (err) *err = static_cast<uint8_t>(code);
}

}  // namespace

extern "C" uint8_t ordo_get_uint8(uint32_t chassis, const char* key, uint8_t* err) {
  if (!key) {
    report(err, ORDO_ERR_NO_ATTR);
    return 0;
  }
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  auto it = s.attrs.find({chassis, key});
  if (it == s.attrs.end()) {
    report(err, ORDO_ERR_NO_ATTR);
    return 0;
  }
  if (it->second > UINT8_MAX) {
    report(err, ORDO_ERR_RANGE);
    return 0;
  }
  report(err, ORDO_OK);
  return static_cast<uint8_t>(it->second);
}

extern "C" bool ordo_get_boolean_local_chassis(const char* key, uint8_t* err) {
  if (!key) {
    report(err, ORDO_ERR_NO_ATTR);
    return false;
  }
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  auto it = s.attrs.find({s.local_chassis, key});
  if (it == s.attrs.end()) {
    report(err, ORDO_ERR_NO_ATTR);
    return false;
  }
  report(err, ORDO_OK);
  return it->second != 0;
}

extern "C" void ordo_test_set_local_chassis(uint32_t chassis) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.local_chassis = chassis;
}

extern "C" void ordo_test_set(uint32_t chassis, const char* key, uint64_t value) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.attrs[{chassis, key}] = value;
}

extern "C" void ordo_test_unset(uint32_t chassis, const char* key) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.attrs.erase({chassis, key});
}

extern "C" void ordo_test_reset(void) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.attrs.clear();
  s.local_chassis = kDefaultLocalChassis;
}

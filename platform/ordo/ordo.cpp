/*
 * Keeps typed attributes in one process-wide map keyed by (chassis, key text), guarded by a single
 * mutex. Every reader goes through lookup, which picks either the chassis it was given or the
 * configured local chassis, checks the stored 64-bit value against the requested type's maximum,
 * and reports an ordo_error through the optional pointer. A failed read returns 0 or false. The
 * test functions change entries and the local chassis under the same lock, and reset makes chassis
 * 1 local again.
 */
#include "ordo.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "ordo_test.h"

namespace {

using AttrKey = std::pair<uint32_t, std::string>;

// The local chassis before any test sets one, and again after each reset.
constexpr uint32_t kDefaultLocalChassis = 1;

// Every value is held as 64 bits whatever type it is later read as; each getter narrows it only
// after lookup has checked the range.
struct Store {
  std::mutex lock;
  std::map<AttrKey, uint64_t> attrs;
  uint32_t local_chassis = kDefaultLocalChassis;
};

// A function-local static, built on first use.
Store& store() {
  static Store s;
  return s;
}

// err is optional; a null pointer just drops the code.
void report(uint8_t* err, ordo_error code) {
  if (err) *err = static_cast<uint8_t>(code);
}

// Looks an attribute up and checks that it fits max; reports through err.
bool lookup(uint32_t chassis, bool local, const char* key, uint64_t max, uint64_t* value, uint8_t* err) {
  // A null key reports a missing attribute before the map is touched, since no std::string can be
  // built from null.
  if (!key) {
    report(err, ORDO_ERR_NO_ATTR);
    return false;
  }
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  // For local reads the chassis argument is ignored and local_chassis is read under the same lock
  // that ordo_test_set_local_chassis takes.
  auto it = s.attrs.find({local ? s.local_chassis : chassis, key});
  if (it == s.attrs.end()) {
    report(err, ORDO_ERR_NO_ATTR);
    return false;
  }
  // Example: a stored 256 read as 8 bits (max 255) gives ORDO_ERR_RANGE and a result of 0. The
  // boolean readers pass UINT64_MAX, so they never fail on range.
  if (it->second > max) {
    report(err, ORDO_ERR_RANGE);
    return false;
  }
  report(err, ORDO_OK);
  *value = it->second;
  return true;
}

}  // namespace

extern "C" uint8_t ordo_get_uint8(uint32_t chassis, const char* key, uint8_t* err) {
  uint64_t v = 0;
  return lookup(chassis, false, key, UINT8_MAX, &v, err) ? static_cast<uint8_t>(v) : 0;
}

extern "C" uint8_t ordo_get_uint8_local_chassis(const char* key, uint8_t* err) {
  uint64_t v = 0;
  return lookup(0, true, key, UINT8_MAX, &v, err) ? static_cast<uint8_t>(v) : 0;
}

extern "C" uint32_t ordo_get_uint32(uint32_t chassis, const char* key, uint8_t* err) {
  uint64_t v = 0;
  return lookup(chassis, false, key, UINT32_MAX, &v, err) ? static_cast<uint32_t>(v) : 0;
}

extern "C" uint32_t ordo_get_uint32_local_chassis(const char* key, uint8_t* err) {
  uint64_t v = 0;
  return lookup(0, true, key, UINT32_MAX, &v, err) ? static_cast<uint32_t>(v) : 0;
}

extern "C" bool ordo_get_boolean(uint32_t chassis, const char* key, uint8_t* err) {
  uint64_t v = 0;
  // True for any non-zero value; a missing attribute gives false with ORDO_ERR_NO_ATTR.
  return lookup(chassis, false, key, UINT64_MAX, &v, err) && v != 0;
}

extern "C" bool ordo_get_boolean_local_chassis(const char* key, uint8_t* err) {
  uint64_t v = 0;
  return lookup(0, true, key, UINT64_MAX, &v, err) && v != 0;
}

extern "C" void ordo_test_set_local_chassis(uint32_t chassis) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  s.local_chassis = chassis;
}

extern "C" void ordo_test_set(uint32_t chassis, const char* key, uint64_t value) {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  // operator[] inserts or replaces, and the key text is copied into the map.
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

/*
 * Stands in for the hardware library: CPLD queries return values held in atomics that tests set,
 * init functions create syshw_device handles, and register reads return scripted answers. All
 * device state lives in one Devices record behind its mutex. It holds init failures keyed by kind
 * and name, registers keyed by bare device name and register number, a log of every init attempt
 * and a live-handle count. Tests script and inspect this state with the syshw_test_ functions and
 * clear it with syshw_test_reset.
 */
#include "syshw.h"

#include <atomic>
#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "syshw_test.h"

// The handle keeps the bare name, which is the key its register reads are looked up by.
struct syshw_device {
  int kind;
  std::string name;
};

namespace {

std::atomic<int> g_fp_subtype{0};
// Only the front-panel subtype query counts its calls.
std::atomic<unsigned> g_fp_queries{0};
std::atomic<int> g_rp_subtype{0};
std::atomic<int> g_board_vtype{0};
std::atomic<int> g_mireth{0};

struct Answer {
  int rc;
  uint32_t value;
};
struct Register {
  std::deque<Answer> queued;
  // With nothing scripted a register reads 0xFF with rc 0.
  Answer standing{0, 0xFF};
  unsigned reads = 0;
};
struct Created {
  int kind;
  std::string name;
  int channels;
};

struct Devices {
  std::mutex lock;
  std::map<std::pair<int, std::string>, int> init_failures;  // name "" stands for every name
  std::map<std::pair<std::string, uint32_t>, Register> registers;
  std::vector<Created> created;
  int live = 0;
};

Devices& devices() {
  static Devices d;
  return d;
}

using Guard = std::lock_guard<std::mutex>;

// The device name without the "i2c-<n>/" folder some callers put in front.
std::string bare(const char* name) {
  std::string n = name ? name : "";
  // E.g. "i2c-3/adm1266" becomes "adm1266"; a null name becomes empty.
  size_t slash = n.rfind('/');
  return slash == std::string::npos ? n : n.substr(slash + 1);
}

int create(syshw_device** dev, int kind, const char* name, int channels) {
  if (!dev) return EINVAL;
  *dev = nullptr;
  // *dev is already null here, so every failure below leaves the caller without a handle.
  if (!name) return EINVAL;
  Devices& d = devices();
  Guard g(d.lock);
  // The attempt is logged with the full name before any scripted failure, so failed inits are
  // counted by syshw_test_created too.
  d.created.push_back({kind, name, channels});
  // The exact name is tried before the "" wildcard; a stored error of 0 counts as no failure and
  // falls through to the wildcard.
  for (const std::string& key : {std::string(name), std::string()}) {
    auto it = d.init_failures.find({kind, key});
    if (it != d.init_failures.end() && it->second) return it->second;
  }
  *dev = new syshw_device{kind, bare(name)};
  ++d.live;
  return 0;
}

}  // namespace

extern "C" {

int syshw_cpld_determine_fp_board_subtype(void) {
  g_fp_queries.fetch_add(1, std::memory_order_relaxed);
  return g_fp_subtype.load(std::memory_order_relaxed);
}

int syshw_cpld_determine_rp_board_subtype(void) { return g_rp_subtype.load(std::memory_order_relaxed); }

int syshw_cpld_determine_board_vtype(void) { return g_board_vtype.load(std::memory_order_relaxed); }

int syshw_cpld_is_platform_mireth(void) { return g_mireth.load(std::memory_order_relaxed); }

int syshw_quessel_cpld_init(syshw_device** dev, const char* name) {
  return create(dev, SYSHW_TEST_QUESSEL_CPLD, name, 0);
}

int syshw_max34461_custom_init(syshw_device** dev, const char* name, int channels) {
  return create(dev, SYSHW_TEST_MAX34461, name, channels);
}

int syshw_adm1266_init(syshw_device** dev, const char* name) {
  return create(dev, SYSHW_TEST_ADM1266, name, 0);
}

int syshw_read_register(syshw_device* dev, uint32_t reg, uint32_t* value) {
  if (!dev || !value) return EINVAL;
  Devices& d = devices();
  Guard g(d.lock);
  // operator[] creates the register on first read, so unscripted registers are still counted and
  // answer the standing default.
  Register& r = d.registers[{dev->name, reg}];
  ++r.reads;
  Answer a = r.standing;
  if (!r.queued.empty()) {
    a = r.queued.front();
    r.queued.pop_front();
  }
  // On a non-zero rc *value keeps whatever the caller had.
  if (a.rc == 0) *value = a.value;
  return a.rc;
}

int syshw_destroy_device(syshw_device* dev) {
  if (!dev) return 0;
  Devices& d = devices();
  {
    // Only the count needs the lock; the handle is deleted outside it.
    Guard g(d.lock);
    --d.live;
  }
  delete dev;
  return 0;
}

void syshw_test_set_rp_board_subtype(int subtype) { g_rp_subtype.store(subtype, std::memory_order_relaxed); }

void syshw_test_set_board_vtype(int vtype) { g_board_vtype.store(vtype, std::memory_order_relaxed); }

void syshw_test_set_mireth(int mireth) { g_mireth.store(mireth, std::memory_order_relaxed); }

void syshw_test_set_fp_board_subtype(int subtype) { g_fp_subtype.store(subtype, std::memory_order_relaxed); }

unsigned syshw_test_fp_board_subtype_queries(void) { return g_fp_queries.load(std::memory_order_relaxed); }

void syshw_test_fail_init(int kind, const char* name, int err) {
  Devices& d = devices();
  Guard g(d.lock);
  // A null name stores the "" wildcard, which fails that kind's init for every name.
  d.init_failures[{kind, name ? name : ""}] = err;
}

void syshw_test_set_register(const char* name, uint32_t reg, int rc, uint32_t value) {
  Devices& d = devices();
  Guard g(d.lock);
  // Names are stripped like handle names, so scripts with or without the folder reach the same
  // register.
  d.registers[{bare(name), reg}].standing = {rc, value};
}

void syshw_test_queue_register(const char* name, uint32_t reg, int rc, uint32_t value) {
  Devices& d = devices();
  Guard g(d.lock);
  d.registers[{bare(name), reg}].queued.push_back({rc, value});
}

unsigned syshw_test_reads(const char* name, uint32_t reg) {
  Devices& d = devices();
  Guard g(d.lock);
  auto it = d.registers.find({bare(name), reg});
  return it == d.registers.end() ? 0 : it->second.reads;
}

int syshw_test_live_devices(void) {
  Devices& d = devices();
  Guard g(d.lock);
  return d.live;
}

unsigned syshw_test_created(void) {
  Devices& d = devices();
  Guard g(d.lock);
  return static_cast<unsigned>(d.created.size());
}

// n indexes init attempts in order, failed ones included; any of the out pointers may be null.
bool syshw_test_device(unsigned n, int* kind, std::string* name, int* channels) {
  Devices& d = devices();
  Guard g(d.lock);
  if (n >= d.created.size()) return false;
  const Created& c = d.created[n];
  if (kind) *kind = c.kind;
  if (name) *name = c.name;
  if (channels) *channels = c.channels;
  return true;
}

void syshw_test_reset(void) {
  g_fp_subtype.store(0, std::memory_order_relaxed);
  g_fp_queries.store(0, std::memory_order_relaxed);
  g_rp_subtype.store(0, std::memory_order_relaxed);
  g_board_vtype.store(0, std::memory_order_relaxed);
  g_mireth.store(0, std::memory_order_relaxed);
  Devices& d = devices();
  Guard g(d.lock);
  d.init_failures.clear();
  d.registers.clear();
  d.created.clear();
  d.live = 0;
}

}  // extern "C"

// Fixture of the ORVEN network-port tests: the fake driver, a recording
// stand-in of the pellan SerDes layer, a virtual clock and the trace store
// fresh per test, and a MAC object linked to its SerDes object, both made and
// initialised through the generic port API.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "case_objects.h"
#include "dev_port_nif_orven.h"
#include "devobj_test.h"
#include "dp_kit.h"
#include "fake_steps.h"
#include "fake_tev.h"
#include "orven_port.h"
#include "vtlog_capture.h"
#include "ztime_test.h"

using names = std::vector<std::string>;

inline names operator+(names a, const names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The pellan layer's calls, each logged as its name and arguments (pointers
// by address), answering a scripted status, else 0.
class PellanCalls {
 public:
  static names& log() {
    static names l;
    return l;
  }
  static void answer(const std::string& name, u32 status) { answers()[name].push_back(status); }
  static void reset() {
    log().clear();
    answers().clear();
  }
  static std::string arg(u32 v) { return std::to_string(v); }
  static std::string arg(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }
  static const orven::serdes_calls& recording() {
    static const orven::serdes_calls calls{
        [](u32 a, u32 b, u32 c, u32 d) { return rec("vendor_init", a, b, c, d); },
        [](u32 a, u32 b, u32 c, u32 d, u32 e, u32 f) { return rec("update_speed", a, b, c, d, e, f); },
        [](u32 a, u32 b) { return static_cast<tev_status>(rec("rx_valid", a, b)); },
        [](u32 a, u32 b, u32 c, u32 d, char* e) { return rec("show_info", a, b, c, d, e); },
        [](u32 a, u32 b, u32 c, u32 d, u32 e, u32 f, u32 g) {
          return rec("start_prbs", a, b, c, d, e, f, g);
        },
        [](u32 a, u32 b, u32 c, u32 d, u32 e, u32* f) { return rec("prbs_counters", a, b, c, d, e, f); },
        [](u32 a, u32 b, u32 c, u32 d) { return rec("clear_prbs", a, b, c, d); },
        [](u32 a, u32 b, u32 c, u32 d, u32 e, u32* f) { return rec("si_values", a, b, c, d, e, f); },
        [](u32 a, u32 b, u32 c, u32 d, u32 e, u32 f) { return rec("write_reg", a, b, c, d, e, f); },
        [](u32 a, u32 b, u32 c, u32 d, u32 e, u32* f) {
          *f = 0x5A5A;
          return rec("read_reg", a, b, c, d, e, f);
        },
    };
    return calls;
  }

 private:
  static std::map<std::string, std::deque<u32>>& answers() {
    static std::map<std::string, std::deque<u32>> a;
    return a;
  }
  template <typename... A>
  static u32 rec(const char* name, A... args) {
    std::string line = name;
    ((line += " " + arg(args)), ...);
    log().push_back(line);
    std::deque<u32>& q = answers()[name];
    if (q.empty()) return 0;
    const u32 st = q.front();
    q.pop_front();
    return st;
  }
};

// One port as the host describes it.
struct port_cfg {
  u32 mode, mac, lane;
  u32 profile = 0;
  u32 speed = 0;
  u32 intf = 0;
  u32 asic = 0;
  u32 core = 0;
};

class OrvenPort : public ::testing::Test {
 protected:
  VirtualClock clock;

  void SetUp() override {
    fresh();
    orven::set_serdes_calls_for_tests(&PellanCalls::recording());
  }
  void TearDown() override {
    objects_.cleanup();
    orven::set_serdes_calls_for_tests(nullptr);
    fresh();
  }
  // Everything as loaded: flags, logs, objects' framework.
  static void fresh() {
    devobj_test_reset();
    dp::reset_for_tests();
    logs_fresh();
  }
  // Only the logs of calls and traces.
  static void logs_fresh() {
    fake_tev::reset();
    PellanCalls::reset();
    vtlog_clear();
  }
  void* create(u32 type) { return objects_.create(type); }
  // An initialised SerDes object of the port and its init status.
  void* serdes(const port_cfg& c, u32* status = nullptr) {
    lanes_.push_back(c.lane);
    profiles_.push_back(c.profile);
    dev_port_serdes_cfg cfg{};
    cfg.asic = c.asic;
    cfg.core = c.core;
    cfg.lane = &lanes_.back();
    cfg.port_mode = c.mode;
    cfg.nug_instance = c.lane / 8;
    cfg.profile = &profiles_.back();
    void* obj = create(DEV_PORT_TYPE_SERDES);
    const u32 st = dev_port_init(obj, &cfg);
    if (status) *status = st;
    return obj;
  }
  static dev_port_mac_cfg mac_cfg(const port_cfg& c) {
    dev_port_mac_cfg cfg{};
    cfg.word[0] = c.asic;
    cfg.word[1] = c.mac;
    cfg.word[4] = c.intf;
    cfg.word[7] = c.speed;
    cfg.word[8] = c.mode;
    cfg.word[9] = c.core;
    cfg.word[11] = 3;       // receive pause reaction mode
    cfg.word[19] = 0x1207;  // EPF context
    cfg.word[20] = 77;      // NUG instance, replaced by the partner's at NUG start
    return cfg;
  }
  // A MAC object of the port linked to its SerDes object; the logs fresh.
  dev_port_orven_mac_rec& port(const port_cfg& c) {
    void* mac = create(DEV_PORT_TYPE_MAC);
    dev_port_mac_cfg cfg = mac_cfg(c);
    EXPECT_EQ(dev_port_init(mac, &cfg), DEV_PORT_OK);
    dev_port_mac_serdes_link(mac, serdes(c));
    logs_fresh();
    return orven::mac_of(mac);
  }
  // The driver calls since the last reset, without their "tev_" prefix.
  static names calls() { return fake_steps::calls(); }
  // The arguments of the k-th call of the operation (named without "tev_").
  static std::vector<u64> args(const std::string& op, size_t k = 0) {
    return fake_tev::calls("tev_" + op).at(k).args;
  }
  // The call after `skipped` calls of the operation fails.
  static void fail(const std::string& op, unsigned skipped = 0, u32 status = ERR_ASIC_SW_REG_INVALID) {
    fake_steps::fail(op, skipped, status);
  }
  // The next call of the operation stores value through its pointer argument i.
  template <typename T>
  static void reads(const std::string& op, size_t i, T value, u32 status = 0) {
    fake_tev::script("tev_" + op, {status, [i, value](const fake_tev::call& c) { *c.out<T>(i) = value; }});
  }
  // Fails each driver call of a run in turn (fake_steps.h); the objects are
  // kept, only the logs are fresh for each run.
  template <typename Run>
  void fails_at_each_step(Run run, const std::string& not_from) {
    fake_steps::fails_at_each_step(logs_fresh, run, not_from);
  }

  CaseObjects objects_{dev_port_create, dev_port_cleanup};
  std::deque<u32> lanes_, profiles_;  // what the SerDes init records point at
};

// Fixture of the interrupt tests: the driver fixture with the fake kernel
// interrupt driver behind "/dev/zmra_intrpt", host callbacks that record
// their calls, and the interrupt workaround switch under the test's control
// (the tests wrap tev_intr_wrkaround).
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tev_shim_fixture.h"
#include "zos_test.h"

namespace intr_test {

// The workaround switch the wrapped tev_intr_wrkaround answers with.
inline bool& workaround_on() {
  static bool on = false;
  return on;
}

// One callback call: class, ASIC, sub id, and the event data as the class has it.
struct event {
  u32 event_class;
  u32 asic;
  u32 sub_id;
  std::vector<u16> list;  // port-list classes
  int port = -1;          // MACsec: the port of the record
  bool has_data = false;
  bool operator==(const event&) const = default;
};

class event_log {
 public:
  void add(const event& e) {
    {
      std::lock_guard<std::mutex> g(m_);
      events_.push_back(e);
    }
    cv_.notify_all();
  }
  // True once n events are in; false when they do not come (a guard against
  // a hung test, never a timing under test).
  bool wait_for(size_t n) {
    std::unique_lock<std::mutex> l(m_);
    return cv_.wait_for(l, std::chrono::seconds(10), [&] { return events_.size() >= n; });
  }
  std::vector<event> events() const {
    std::lock_guard<std::mutex> g(m_);
    return events_;
  }
  void clear() {
    std::lock_guard<std::mutex> g(m_);
    events_.clear();
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::vector<event> events_;
};

inline event_log& events() {
  static event_log l;
  return l;
}

// What the recording callback answers (the MACsec loop stops on non-zero).
inline u32& callback_result() {
  static u32 r = 0;
  return r;
}

inline bool carries_list(u32 c) { return c != 2 && c != 7 && c != 13 && c != 14; }

template <u32 Class>
u32 record(u32 asic, u32 sub_id, void* data, u32) {
  event e{Class, asic, sub_id, {}, -1, data != nullptr};
  if (data && carries_list(Class)) {
    const auto* l = static_cast<const tev_port_list*>(data);
    e.list.assign(l->entries, l->entries + l->count);
  }
  if (data && Class == TEV_EVENT_MACSEC_PN_THR) {
    const auto* m = static_cast<const tev_macsec_event*>(data);
    e.port = m->port;
    EXPECT_EQ(m->count, 1);
  }
  events().add(e);
  return callback_result();
}

// The fake kernel names one node per group and device, by the device's first
// identification word.
inline std::string node_of(u32 group, u32 id1 = 0) {
  return "/dev/zmra_g" + std::to_string(group) + "_" + std::to_string(id1);
}

class IntrTest : public ShimmedBringUp {
 protected:
  void SetUp() override {
    ShimmedBringUp::SetUp();
    workaround_on() = false;
    callback_result() = 0;
    events().clear();
    ZosFakeIntrDriver::Config c;
    c.record_size = sizeof(asic_intr_request);
    c.path_offset = offsetof(asic_intr_request, node_path);
    c.path_length = ASIC_INTR_NODE_PATH_LEN;
    c.node_name = [](const std::vector<uint8_t>& bytes) {
      asic_intr_request r{};
      memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
      return node_of(r.group, r.id1);
    };
    kernel.emplace(c);
  }
  void TearDown() override {
    ShimmedBringUp::TearDown();  // closes the nodes the access layer opened
    kernel.reset();
    zos_test::reset();
    events().clear();
    workaround_on() = false;
  }

  std::vector<asic_intr_request> requests() const {
    std::vector<asic_intr_request> out;
    for (const auto& bytes : kernel->requests()) {
      asic_intr_request r{};
      memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
      out.push_back(r);
    }
    return out;
  }

  // A register the variant's database has.
  static bool present(u16 reg_id) { return asic_reg_get_size(0, reg_id) != 0; }

  // A further simulated device whose first identification word is its number.
  static void add_device(u32 asic) {
    ASSERT_EQ(asic_device_create(asic, 0, asic, 0, 0, tev_variant_device_id, ASIC_ACCESS_SIM),
              ERR_ASIC_SW_OK);
  }
  static void on_cpu(u32 asic = 0) { ASSERT_EQ(tev_set_on_asic_cpu_access(asic, 1), ERR_ASIC_SW_OK); }

  // A one-word register at an entry, and one field of it.
  static u32 reg_word(u16 reg_id, u32 entry = 0, u8 tla = 0) { return word(reg_id, entry, 0, tla); }
  static void set_field(const kel_field_ref& f, u64 v, u32 entry = 0, u8 tla = 0) {
    const u32 a = addr(f.reg, tla, 0, entry);
    const u32 w = geometry(f.reg).fields[f.index].word_offset;
    u32 img[8] = {};
    for (u32 i = 0; i <= w && i < 8; ++i) img[i] = zemsim_test::peek(a + 4 * i);
    place(f, v, img);
    zemsim_test::poke(a + 4 * w, img[w]);
  }
  static u32 get_field(const kel_field_ref& f, u32 entry = 0, u8 tla = 0) { return field(f, entry, tla); }

  // Pin p's interrupt enabled on its rising edge.
  static void enable_pin(u32 pin) { set_field(fld::BspGpioReg_interruptRiseEdgeEn, 1, pin); }

  std::optional<ZosFakeIntrDriver> kernel;
};

}  // namespace intr_test

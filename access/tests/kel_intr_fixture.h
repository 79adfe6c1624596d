// Fixture of the interrupt tests: the access-layer fixture with the fake kernel
// interrupt driver behind "/dev/zmra_intrpt" and handlers that record their calls.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kel_fixture.h"
#include "kel_intr.h"
#include "zemsim_test.h"
#include "zos_test.h"

namespace intr_test {

// The request record as the kernel received it.
inline asic_intr_request decode(const std::vector<uint8_t>& bytes) {
  asic_intr_request r{};
  memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
  return r;
}

// The fake kernel names one node per group and device (by the device's first
// identification word), as the real driver does.
inline std::string node_of(u32 group, u32 id1) {
  return "/dev/zmra_g" + std::to_string(group) + "_" + std::to_string(id1);
}

inline ZosFakeIntrDriver::Config kernel_config() {
  ZosFakeIntrDriver::Config c;
  c.record_size = sizeof(asic_intr_request);
  c.path_offset = offsetof(asic_intr_request, node_path);
  c.path_length = ASIC_INTR_NODE_PATH_LEN;
  c.node_name = [](const std::vector<uint8_t>& record) {
    const asic_intr_request r = decode(record);
    return node_of(r.group, r.id1);
  };
  return c;
}

// One handler call: which handler, for which ASIC, and the cause level it was
// given (-1 for a group handler, which gets no argument).
struct call {
  int who;
  u32 asic;
  int level;
  bool operator==(const call&) const = default;
};

// Calls recorded by the handlers below, from whatever thread they run on.
class call_log {
 public:
  void add(const call& c) {
    {
      std::lock_guard<std::mutex> g(m_);
      calls_.push_back(c);
    }
    cv_.notify_all();
  }
  std::vector<call> calls() const {
    std::lock_guard<std::mutex> g(m_);
    return calls_;
  }
  void clear() {
    std::lock_guard<std::mutex> g(m_);
    calls_.clear();
  }
  // True once pred(calls) holds; false when it does not come true in time
  // (a guard against a hung test, never a timing under test).
  template <typename Pred>
  bool wait_until(Pred pred) {
    std::unique_lock<std::mutex> l(m_);
    return cv_.wait_for(l, std::chrono::seconds(10), [&] { return pred(calls_); });
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::vector<call> calls_;
};

inline call_log& handler_log() {
  static call_log l;
  return l;
}

// A handler that records its call.
template <int Who>
u32 record(u32 asic, void* arg) {
  handler_log().add({Who, asic, arg ? *static_cast<const u8*>(arg) : -1});
  return 0;
}

class IntrTest : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    zemsim_test::reset();
    handler_log().clear();
    kernel.emplace(kernel_config());
  }
  void TearDown() override {
    KelTest::TearDown();  // closes the nodes the access layer opened
    kernel.reset();
    zos_test::reset();
    zemsim_test::reset();
    handler_log().clear();
  }

  // A further simulated device whose first identification word is its number.
  static void add_device(u32 asic) {
    ASSERT_EQ(asic_device_create(asic, 0, asic, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  }

  std::vector<asic_intr_request> requests() const {
    std::vector<asic_intr_request> out;
    for (const auto& bytes : kernel->requests()) out.push_back(decode(bytes));
    return out;
  }

  // Descriptors of the node of a group on a device (0 or 1 while registered).
  int open_nodes(u32 group, u32 id1 = 0) const { return zos_test::open_count(node_of(group, id1)); }

  std::optional<ZosFakeIntrDriver> kernel;
};

}  // namespace intr_test

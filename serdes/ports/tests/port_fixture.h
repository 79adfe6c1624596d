// Fixture of the port-object unit tests: the fake driver, the host's
// functions, the platform stand-ins and the trace store, all fresh per test,
// with helpers that create and command objects through the generic API.
#pragma once
#include <gtest/gtest.h>

#include "bsp_gpio.h"
#include "dev_port.h"
#include "devobj_test.h"
#include "dp_kit.h"
#include "fake_tev.h"
#include "platformapi_test.h"
#include "port_creators.h"
#include "selva_test.h"
#include "vtlog_capture.h"

class PortObjects : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override { fresh(); }
  static void fresh() {
    fake_tev::reset();
    gpio_host::reset();
    port_host::reset();
    devobj_test_reset();
    platformapi_test_reset();
    selva_test_reset();
    dp::reset_for_tests();
    vtlog_clear();
  }
  // A new object of the type through dev_port_create (null when refused).
  static void* create(u32 type, uintptr_t user = 0) {
    void* handle = nullptr;
    const dev_port_create_req req{type, user};
    EXPECT_EQ(dev_port_create(&handle, &req), DEV_PORT_OK) << type;
    return handle;
  }
  // Created and initialised with the record.
  template <typename Cfg>
  static void* ready(u32 type, Cfg cfg) {
    void* obj = create(type);
    EXPECT_NE(obj, nullptr);
    EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
    return obj;
  }
  static u32 command(void* obj, u32 code, void* in = nullptr, void* out = nullptr) {
    dev_port_cmd_req req{code, in, out};
    return dev_port_command(obj, &req);
  }
  static void cleanup(void* obj) {
    if (obj) dev_port_cleanup(&obj);
  }
  static const dev_port_ft* table(void* obj) { return static_cast<dev_port_obj*>(obj)->ft; }
  // The fake's answer: status and, when given, outputs.
  static void answer(const std::string& op, u32 status,
                     std::function<void(const fake_tev::call&)> effect = {}) {
    fake_tev::script(op, {status, std::move(effect)});
  }
};

// Fixture of the diagnostics library's tests: the library's globals, the host
// stand-in and every platform stand-in start as at load, "/" is a temporary
// directory.
#pragma once
#include <gtest/gtest.h>

#include "evlib_test.h"
#include "lipc.h"
#include "lipc_test.h"
#include "olvd_comm.h"
#include "olvd_comm_test.h"
#include "olvd_internal.h"
#include "olvd_kit.h"
#include "pardo_test.h"
#include "platformapi_fwd_test.h"
#include "selva_test.h"
#include "syshw_test.h"
#include "tolv_config_test.h"
#include "vtlog_capture.h"
#include "zos_test.h"

class OlvdTest : public ::testing::Test {
 protected:
  OlvdTest() { reset(); }
  ~OlvdTest() override { reset(); }

  static void reset() {
    olvd::test_reset();
    olvd_kit::reset();
    vtlog_test_fail_module_register(nullptr, 0);
    vtlog_clear();
    pardo_test_reset();
    syshw_test_reset();
    selva_test_reset();
    platform_test_fwd_reset();
    tolv_config_test_reset();
    lipc_test_reset();
    olvd_comm_test_reset();
    ev_test_reset();
  }

  // The calls of the host stand-in since the test began.
  static std::vector<std::string> host_calls() { return olvd_kit::call_names(); }

  ZosFakeRoot root_;
};

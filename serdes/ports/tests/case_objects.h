// The port objects a test case creates, all cleaned up at its end, through
// the generic port API: linked into the program or found by name in a
// loaded port-object library.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "dev_port.h"

class CaseObjects {
 public:
  using create_fn = decltype(&dev_port_create);
  using cleanup_fn = decltype(&dev_port_cleanup);
  CaseObjects(create_fn create, cleanup_fn cleanup) : create_(create), cleanup_(cleanup) {}

  void* create(u32 type) {
    void* obj = nullptr;
    const dev_port_create_req req{type, 0};
    EXPECT_EQ(create_(&obj, &req), DEV_PORT_OK);
    EXPECT_NE(obj, nullptr);
    objects_.push_back(obj);
    return obj;
  }
  void cleanup() {
    for (void* obj : objects_) cleanup_(&obj);
    objects_.clear();
  }

 private:
  create_fn create_;
  cleanup_fn cleanup_;
  std::vector<void*> objects_;
};

// The driver fixture for tests linked with the access shim
// (zemra_link_kel_fault): its faults, counts and records are cleared around
// every test.
#pragma once
#include "kel_fault.h"
#include "tev_bringup_fixture.h"

class ShimmedBringUp : public BringUp {
 protected:
  void SetUp() override {
    kelfault::reset();
    BringUp::SetUp();
  }
  void TearDown() override {
    kelfault::reset();
    BringUp::TearDown();
  }
};

// A slot-utility fixture with the virtual clock and a fake line-card FPGA.
#pragma once
#include "fake_sorvik.h"
#include "slot_fixture.h"

class SorvikFixture : public SlotFixture {
 protected:
  void SetUp() override {
    SlotFixture::SetUp();
    clock_ = std::make_unique<VirtualClock>();
    fpga_ = std::make_unique<FakeSorvik>(*clock_);
  }
  void TearDown() override {
    fpga_.reset();
    clock_.reset();
    SlotFixture::TearDown();
  }
  std::unique_ptr<VirtualClock> clock_;
  std::unique_ptr<FakeSorvik> fpga_;
};

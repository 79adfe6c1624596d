// What every slot-utility test needs: a fake file-system root with the
// property store, a fake CPLD node, the attribute store, the OS layer and the
// trace capture, all reset around each case.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavmodslot_util.h"
#include "lykos_test.h"
#include "ordo_test.h"
#include "slot_common.h"
#include "syshw_test.h"
#include "vtlog_capture.h"
#include "zos_test.h"

class SlotFixture : public ::testing::Test {
 protected:
  static constexpr const char* kRedSup = "ORDOKEY_CHASSIS_ATTRS_RED_SUP_UPLINKS";
  static constexpr const char* kNumSlots = "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC";
  static constexpr const char* kRp = "/tmp/rp/proptree";

  void SetUp() override {
    reset();
    root_ = std::make_unique<ZosFakeRoot>();
    root_->make_dirs(kRp);
    cpld_ = std::make_unique<ZosFakeIoctlDevice>("/dev/cpld");
    vtlog_clear();
  }
  void TearDown() override {
    cpld_.reset();
    reset();
    root_.reset();
  }
  // Starts over within one case: a new root, CPLD and stores.
  void fresh() {
    TearDown();
    SetUp();
  }
  static void reset() {
    kavmodslot::reset_all();
    lykos_test_reset();
    ordo_test_reset();
    syshw_test_reset();
    zos_test::reset();
  }

  // An attribute of the local chassis, also answered for chassis 0.
  static void attr(const char* key, uint64_t value) {
    ordo_test_set(0, key, value);
    ordo_test_set(1, key, value);
  }
  void chassis_type(const std::string& type) {
    root_->write_file(std::string(kRp) + "/midplane/chassis_type", type);
  }
  void local_rp_slot(const std::string& digit) {
    root_->write_file(std::string(kRp) + "/mastership/local-rp-slot", digit);
  }
  // A modular chassis with redundant supervisors, this one in RP slot rp.
  void tambrel(int slots, int rp) {
    attr(kRedSup, 1);
    chassis_type("TAMBREL" + std::to_string(slots) + "SLOT");
    local_rp_slot(std::to_string(rp));
  }
  // The card-status record the CPLD answers: bytes set to 1.
  void card_status(unsigned long request, size_t size, std::initializer_list<size_t> set_bytes) {
    std::vector<uint8_t> record(size, 0);
    for (size_t b : set_bytes) record.at(b) = 1;
    cpld_->answer_record(request, record);
  }
  void slot_object(int slot) { root_->make_dirs(std::string(kRp) + "/cc/" + std::to_string(slot)); }
  std::string read(const std::string& path) const { return root_->read_file(path); }
  bool exists(const std::string& path) const { return root_->exists(path); }

  std::unique_ptr<ZosFakeRoot> root_;
  std::unique_ptr<ZosFakeIoctlDevice> cpld_;
};

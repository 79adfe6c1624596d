// Fixture of the health-check tests: the shimmed driver over an empty
// simulator, a fake file-system root with /flash, the allocator's counters
// reset, and helpers that open a log as a run would and read its lines.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "selva_test.h"
#include "tev_field_fixture.h"
#include "zos_test.h"

class Qc : public FieldBringUp {
 protected:
  ZosFakeRoot root;
  static constexpr const char* kLog = "/flash/asic_health_check_00.log";

  void SetUp() override {
    FieldBringUp::SetUp();
    root.make_dirs("/flash");
    selva_test_reset();
    tev_qc_init_api();
  }
  void TearDown() override {
    selva_test_reset();
    FieldBringUp::TearDown();
  }

  // A log held open as during a run (closed by close_log or the test reset).
  void open_log() {
    gfptr = zos_fopen(kLog, "w+");
    ASSERT_NE(gfptr, nullptr);
  }
  void close_log() {
    if (gfptr) fclose(gfptr);
    gfptr = nullptr;
  }
  std::vector<std::string> lines(const char* path = kLog) {
    if (gfptr) fflush(gfptr);
    std::vector<std::string> out;
    std::istringstream in(root.read_file(path));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // The log line of one mismatch with its running total.
  static std::string line_of(const std::string& message, u32 total) {
    return "INFO: Error in quiet check : " + message + " totalQcErr : " + std::to_string(total);
  }
  // "(asic=0 core=0 tla_inst=0 reg_inst=0 reg_idx = e)"
  static std::string at(u32 entry, u32 core = 0, u32 asic = 0) {
    return "(asic=" + std::to_string(asic) + " core=" + std::to_string(core) +
           " tla_inst=0 reg_inst=0 reg_idx = " + std::to_string(entry) + ")";
  }
  // Puts v into the field of every entry of the register (instance 0, TLA 0).
  static void plant_all(const kel_field_ref& f, u64 v) {
    for (u32 e = 0; e < geometry(f.reg).numEntries; ++e) plant(f, v, e);
  }
  // A register's entries 0..n-1 hold a linked list 0 -> 1 -> ... -> n-1.
  static void plant_chain(const kel_field_ref& next, u32 n) {
    for (u32 e = 0; e + 1 < n; ++e) plant(next, e + 1, e);
  }
  static u32 entries(u16 reg_id) { return geometry(reg_id).numEntries; }
};

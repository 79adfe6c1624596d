// What the slot- and module-utility fuzz targets share: a fake file-system
// root and CPLD node for the whole run, the system log kept instead of sent,
// and the state every input must start from.
#pragma once
#define ZEMRA_NO_GTEST_HELPERS
#include <string>

#include "kavmodslot_util.h"
#include "ordo_test.h"
#include "slot_common.h"
#include "vtlog_capture.h"
#include "zos_test.h"

class SlotFuzzWorld {
 public:
  static constexpr const char* kRp = "/tmp/rp/proptree";
  static constexpr const char* kRedSup = "ORDOKEY_CHASSIS_ATTRS_RED_SUP_UPLINKS";
  static constexpr const char* kNumSlots = "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC";

  SlotFuzzWorld() : cpld("/dev/cpld") { root.make_dirs(kRp); }

  // An attribute of the local chassis, also answered for chassis 0.
  static void attr(const char* key, uint64_t value) {
    ordo_test_set(0, key, value);
    ordo_test_set(1, key, value);
  }
  void file(const std::string& path, const std::string& content) { root.write_file(path, content); }
  void chassis_type(const std::string& type) { file(std::string(kRp) + "/midplane/chassis_type", type); }
  void local_rp_slot(const std::string& text) { file(std::string(kRp) + "/mastership/local-rp-slot", text); }
  // A ten-slot chassis with redundant supervisors, this one in RP slot rp.
  void tambrel(const std::string& rp) {
    attr(kRedSup, 1);
    chassis_type("TAMBREL10SLOT");
    local_rp_slot(rp);
  }

  // Forgets what one input left behind: the libraries' state, the traces and
  // the system-log messages kept (a long run must not pile them up).
  void end_input() {
    kavmodslot::reset_all();
    vtlog_capture_clear();
    syslog.clear();
  }

  ZosFakeRoot root;
  ZosFakeIoctlDevice cpld;
  ZosSyslogCapture syslog;
};

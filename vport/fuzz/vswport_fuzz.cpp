// Fuzz target of the virtual-switch file reader. scripts/fuzz.sh runs it under
// libFuzzer; test builds replay fuzz/corpus through it (ctest fuzz.vswport_fuzz).
//
// Input: the file; its last byte doubles as the chassis' ports per slot
// (trailing bytes after the root element are mostly blanks, which XML ignores,
// so plain files seed the corpus as they are). Content that is not XML with a
// root element ends the process in production (by design), so it is dropped
// here.
#include <libxml/parser.h>
#include <stddef.h>
#include <stdint.h>

#include <climits>

#define ZEMRA_NO_GTEST_HELPERS
#include "fuzz_input.h"
#include "vswport_internal.h"
#include "vtlog_capture.h"

namespace {

void ignore_xml_error(void*, const char*, ...) {}

void read_one(const uint8_t* data, size_t size) {
  if (size < 1 || size > INT_MAX) return;
  uint8_t max_ports_per_slot = data[size - 1];
  xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), "vswitch.xml",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return;
  if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
    fuzz_accepted();
    vswport::read_vswitch_root(root);
    vswport::extend_port_table(max_ports_per_slot);
    vswport::extend_port_table(UINT8_MAX);  // the largest slot: every entry the file can fill
    for (u32 lpn : {0u, 1u, 8u, 255u, 256u, 257u}) {
      vswitch_get_asic_slice(lpn);
      vswitch_get_asic_ifg(lpn);
    }
    u16 speed = 0;
    vswitch_get_port_speed(&speed);
    char serial[VSWITCH_SERIAL_LEN];
    vswitch_get_serial_number(serial, sizeof serial);
  }
  xmlFreeDoc(doc);
  vswport::reset_for_test();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, ignore_xml_error);
  vcfg_vtlog_mod_register();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  read_one(data, size);
  // The trace stand-in keeps every record; a long run must not pile them up.
  vtlog_capture_clear();
  return 0;
}

// Fuzz target of the SLI port-map file the chassis manager keeps
// ("/tmp/rp/proptree/internal_sli_portmap/sli_portmap.xml"), through the five
// exported lookups that read it. scripts/fuzz.sh runs it under libFuzzer; test
// builds replay fuzz/corpus/sli_portmap_fuzz through it (ctest
// fuzz.sli_portmap_fuzz).
//
// Input: the key the lookups are asked for (one byte), then the file.
#include <libxml/parser.h>
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "fuzz_input.h"
#include "kavmod_fuzz.h"

namespace {

std::unique_ptr<KavmodFuzzWorld> g_world;  // destroyed at exit: its root directory goes too

void ignore_xml_error(void*, const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, ignore_xml_error);
  g_world = std::make_unique<KavmodFuzzWorld>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  u8 key = in.take<u8>();
  g_world->file(KAVMOD_SLI_PORTMAP_FILE, in.rest());
  const u16 sup[3] = {static_cast<u16>(key & 3), static_cast<u16>((key >> 2) & 1),
                      static_cast<u16>(key >> 3)};
  u16 out = 0;
  sli_port_info info{};
  // Each lookup answers 0 when it found its entry: 0 here once one did.
  int found = vormgr_kavmod_sup_sli_to_gpn(sup, &out);
  found &= vormgr_kavmod_sup_sli_to_lc_slotnum(sup, &out);
  found &= vormgr_kavmod_gpn_to_sup_sli(key, &info);
  found &= vormgr_kavmod_gpn_to_lc_sli_plus_slotnum(key, &info, &out);
  // Exactly the GPNs a slot can carry, on the heap, so that one more is seen.
  std::unique_ptr<u16[]> gpns(new u16[KAVMOD_SLOT_MAX_GPNS]);
  u16 count = 0;
  vormgr_kavmod_slotnum_to_lc_gpns(key, &count, gpns.get());
  if (count > KAVMOD_SLOT_MAX_GPNS) __builtin_trap();
  if (found == 0 || count > 0) fuzz_accepted();
  g_world->end_input();
  return 0;
}

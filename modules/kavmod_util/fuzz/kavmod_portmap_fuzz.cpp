// Fuzz target of the port-map readers: the SLI port map lookups, the
// front-panel and line-card port-map readers and the interface-block updates,
// all on one parsed input. scripts/fuzz.sh runs it under libFuzzer; test builds
// replay fuzz/corpus through it (ctest fuzz.kavmod_portmap_fuzz).
//
// Input: the key (one byte: the slot, the GPN and the port bit map the readers
// are asked for), then the document. The key does not come from the
// document's own bytes: after the root element only blanks may follow, which
// would leave it a few values.
#include <libxml/parser.h>
#include <stddef.h>
#include <stdint.h>

#include <climits>
#include <string>

#include "fuzz_input.h"
#include "kavmod_common.h"
#include "portmap_xml.h"
#include "vtlog_capture.h"

namespace {

void ignore_xml_error(void*, const char*, ...) {}

void sli_lookups(xmlDocPtr doc, u8 key) {
  const u16 sup[3] = {static_cast<u16>(key & 3), static_cast<u16>((key >> 2) & 1),
                      static_cast<u16>(key >> 3)};
  u16 out = 0;
  kavmod::sli::sup_to_gpn(doc, sup, &out);
  kavmod::sli::sup_to_slot(doc, sup, &out);
  sli_port_info info{};
  kavmod::sli::gpn_to_sup(doc, key, &info);
  kavmod::sli::gpn_to_lc(doc, key, &info, &out);
  u16 gpns[KAVMOD_SLOT_MAX_GPNS];
  kavmod::sli::slot_gpns(doc, key, &out, gpns);
}

void port_maps(xmlDocPtr doc, u8 key) {
  fp_port_entry entries[8];
  u8 count = 0;
  kavmod::docs::read_fp(doc, key, 8, entries, &count);
  lc_portmap_info info{};
  kavmod::docs::read_lc(doc, &info);
}

void interface_blocks(xmlDocPtr doc, u8 key) {
  xmlNodePtr nodes[KAVMOD_PORTMAP_MAX_NODES];
  u32 count = 0;
  if (kavmodlib_portmap_get_nodes(doc, nodes, &count, "interfaceblock") != 0) return;
  vormgr_kavmod_asic_port_table_init();
  for (u32 i = 0; i < count; ++i) {
    kavmodlib_updt_active_prop(nodes[i], key * 0x01010101u, 1);
    kavmodlib_mark_unused_asic_port(nodes[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, ignore_xml_error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > INT_MAX) return 0;
  FuzzInput in(data, size);
  const u8 key = in.take<u8>();
  const std::string text = in.rest();
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "portmap.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc) {
    fuzz_accepted();
    sli_lookups(doc, key);
    port_maps(doc, key);
    interface_blocks(doc, key);
    xmlFreeDoc(doc);
  }
  kavmod::reset_all();
  // The trace stand-in keeps every record; a long run must not pile them up.
  vtlog_capture_clear();
  return 0;
}

// What the port-map readers share: attribute texts, the number syntax of the documents, and the readers
// that work on a parsed document (also driven by the fuzz target).
#pragma once
#include <libxml/tree.h>

#include <cstring>

#include "kavmod_portmap.h"

namespace kavmod::xml {

// An attribute's text, released when it leaves scope; null when absent.
class Text {
 public:
  Text(xmlNodePtr node, const char* name) : text_(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name))) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() {
    if (text_) xmlFree(text_);
  }
  explicit operator bool() const { return text_ != nullptr; }
  const char* c_str() const { return reinterpret_cast<const char*>(text_); }

 private:
  xmlChar* text_;
};

// The name of a slot's interface-block module (or its beginning).
inline constexpr char kInterfaceBlock[] = "interfaceblock";

inline const char* name_of(xmlNodePtr node) {
  return node->name ? reinterpret_cast<const char*>(node->name) : "";
}
inline bool named(xmlNodePtr node, const char* name) { return std::strcmp(name_of(node), name) == 0; }

// The leading decimal digits of text (at most 255 of them), modulo 2^32; 0 when
// it does not begin with a digit or is null.
u32 leading_number(const char* text);

// Reads the number of an attribute into *out; false (out untouched) when the
// attribute is absent.
bool number(xmlNodePtr node, const char* name, u32* out);

// The first child of node, or the first sibling after node, named name; null
// when none.
xmlNodePtr first_child(xmlNodePtr node, const char* name);
xmlNodePtr next_sibling(xmlNodePtr node, const char* name);

}  // namespace kavmod::xml

namespace kavmod {

// The SLI port map readers on a given document (the file's cache aside).
namespace sli {
int sup_to_gpn(xmlDocPtr doc, const u16* sup, u16* gpn);
int sup_to_slot(xmlDocPtr doc, const u16* sup, u16* slot);
int gpn_to_sup(xmlDocPtr doc, u16 gpn, sli_port_info* info);
int gpn_to_lc(xmlDocPtr doc, u16 gpn, sli_port_info* info, u16* slot);
// gpns holds KAVMOD_SLOT_MAX_GPNS entries.
int slot_gpns(xmlDocPtr doc, u16 slot, u16* count, u16* gpns);
}  // namespace sli

// The port-map documents' readers on a parsed document.
namespace docs {
int read_fp(xmlDocPtr doc, int slot, u32 max, fp_port_entry* entries, u8* count);
int read_lc(xmlDocPtr doc, lc_portmap_info* info);
}  // namespace docs

void reset_sli();

}  // namespace kavmod

/*
 * Helpers over a parsed libxml2 tree. They turn an attribute's leading digits into an unsigned
 * number. They also find the first child, or a later sibling, with a given element name; the
 * port-map walkers chain these to step through same-named elements.
 */
#include "portmap_xml.h"

namespace kavmod::xml {

namespace {
constexpr int kMaxDigits = 255;
}  // namespace

u32 leading_number(const char* text) {
  u32 value = 0;
  if (!text) return 0;
  for (int i = 0; i < kMaxDigits && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10u + static_cast<u32>(text[i] - '0');
  return value;
}

bool number(xmlNodePtr node, const char* name, u32* out) {
  Text text(node, name);
  // An attribute that is present but starts with no digit still counts as present: the call
  // returns true and stores 0.
  if (!text) return false;
  *out = leading_number(text.c_str());
  return true;
}

xmlNodePtr first_child(xmlNodePtr node, const char* name) {
  for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next)
    if (named(child, name)) return child;
  return nullptr;
}

xmlNodePtr next_sibling(xmlNodePtr node, const char* name) {
  for (xmlNodePtr next = node ? node->next : nullptr; next; next = next->next)
    if (named(next, name)) return next;
  return nullptr;
}

}  // namespace kavmod::xml

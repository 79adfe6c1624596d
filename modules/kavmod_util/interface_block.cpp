// Interface-block updates: the module-wide ASIC port table that keeps two
// front-panel ports from claiming one ASIC port, and the operations on the
// module elements of a front-panel port-map document the caller has parsed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kavmod_common.h"
#include "portmap_xml.h"

namespace kavmod {
namespace {

// Each X(id, format) entry pairs a message id with its printf-style text; the list becomes
// block_msgs, the table every TRACE below passes to vtlog_emit, so each TRACE's arguments must
// match its format, e.g. MSG_OUTSIDE takes three unsigned values.
#define BLOCK_MSGS(X)                                                                         \
  X(MSG_NULL_DOC, "KAVMODLIB: NULL XML doc/name passed. Return!")                             \
  X(MSG_NO_ROOT, "KAVMODLIB: Failed to get root element of passed xml")                       \
  X(MSG_BAD_ROOT, "KAVMODLIB: Invalid root content of passed xml")                            \
  X(MSG_TOO_MANY_NODES, "KAVMODLIB: more than %u modules named %s; the rest are left out")    \
  X(MSG_UNUSED_NULL, "KAVMODLIB: cur_node NULL marking unused port. Return!")                 \
  X(MSG_UNUSED_NOT_BLOCK, "KAVMODLIB: Passed node is NOT interfaceblock marking unused port") \
  X(MSG_UNUSED_NO_ASIC, "KAVMODLIB: Empty ASIC field marking unused port")                    \
  X(MSG_UNUSED_NO_CORE, "KAVMODLIB: Empty CORE field marking unused port")                    \
  X(MSG_UNUSED_NO_PORT, "KAVMODLIB: Empty PORT field marking unused port")                    \
  X(MSG_NULL_NODE, "KAVMODLIB: cur_node NULL. Return!")                                       \
  X(MSG_NOT_BLOCK, "KAVMODLIB: Passed node is NOT interfaceblock")                            \
  X(MSG_NO_ASIC, "KAVMODLIB: Empty ASIC field")                                               \
  X(MSG_NO_CORE, "KAVMODLIB: Empty CORE field")                                               \
  X(MSG_NO_PORT, "KAVMODLIB: Empty PORT field")                                               \
  X(MSG_NO_ACTIVE, "KAVMODLIB: Empty ACTIVE field")                                           \
  X(MSG_NO_ID, "KAVMODLIB: Empty ID field")                                                   \
  X(MSG_ACTIVE, "KAVMODLIB: active is %d for port %d, portmap 0x%03x")                        \
  X(MSG_ALLOCATED, "Port is already allocated for asic %u core %u port %u active %u")         \
  X(MSG_OUTSIDE, "KAVMODLIB: asic %u core %u port %u is outside the ASIC port table; not booked")

VTLOG_MESSAGES(block_msgs, BLOCK_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(block_msgs, level, id, ##__VA_ARGS__)

constexpr int kFailed = 1;
// Width of the bitmap argument of kavmodlib_updt_active_prop; ids of 32 or more read as inactive
// instead of shifting a u32 by its full width or more, which C++ leaves undefined.
constexpr u32 kBitmapBits = 32;

// As a namespace-scope object the table starts all zero, so every port reads 0 until
// vormgr_kavmod_asic_port_table_init sets each entry to -1.
int g_ports[KAVMOD_ASICS][KAVMOD_ASIC_CORES][KAVMOD_ASIC_PORTS];

// The entry of an ASIC port; null for a port outside the table.
int* entry(u32 asic, u32 core, u32 port) {
  // The indices are unsigned, so these comparisons reject every out-of-range value, e.g. asic 3 or
  // port 80 against the 3 × 2 × 80 table.
  if (asic >= KAVMOD_ASICS || core >= KAVMOD_ASIC_CORES || port >= KAVMOD_ASIC_PORTS) return nullptr;
  return &g_ports[asic][core][port];
}

// The entry of a field's port; null (traced) when the document names a port
// outside the table.
int* entry_of(u32 asic, u32 core, u32 port) {
  int* e = entry(asic, core, port);
  if (!e) TRACE(VTLOG_ERROR, MSG_OUTSIDE, asic, core, port);
  return e;
}

// Attribute values: base-10 conversions.
bool decimal(xmlNodePtr field, const char* name, long* out) {
  xml::Text text(field, name);
  if (!text) return false;
  *out = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

// Reads the named attributes in order; the first missing one traces its
// message and answers false.
template <size_t N>
bool decimals(xmlNodePtr field, const char* const (&names)[N], const unsigned (&missing)[N], long (&out)[N]) {
  // On failure out keeps the values read before the missing name, but callers return at once
  // without using them.
  for (size_t i = 0; i < N; ++i)
    if (!decimal(field, names[i], &out[i])) {
      TRACE(VTLOG_ERROR, missing[i]);
      return false;
    }
  return true;
}

// Keeps the low 16 bits, so -1 becomes 65535, which entry_of then rejects as outside the table.
u32 u16_of(long v) { return static_cast<u16>(v); }

// The node's "name" is the interface block's.
bool is_interface_block(xmlNodePtr node) {
  xml::Text name(node, "name");
  return name && std::strcmp(name.c_str(), xml::kInterfaceBlock) == 0;
}

}  // namespace

// Zeroes every entry, which the table's coding reads as in a block but not active, whereas
// vormgr_kavmod_asic_port_table_init sets -1.
void reset_asic_ports() { std::memset(g_ports, 0, sizeof g_ports); }

}  // namespace kavmod

using namespace kavmod;

extern "C" {

int kavmodlib_portmap_get_nodes(xmlDocPtr doc, xmlNodePtr* nodes, u32* count, const char* name) {
  if (count) *count = 0;
  if (!doc || !name || !nodes || !count) {
    TRACE(VTLOG_ERROR, MSG_NULL_DOC);
    return kFailed;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root) {
    TRACE(VTLOG_ERROR, MSG_NO_ROOT);
    return kFailed;
  }
  if (!xml::named(root, "switch")) {
    TRACE(VTLOG_ERROR, MSG_BAD_ROOT);
    return kFailed;
  }
  bool dropped = false;
  // Walks the module children of the switch root in document order, keeping those whose name
  // attribute equals name.
  for (xmlNodePtr child = xml::first_child(root, "module"); child;
       child = xml::next_sibling(child, "module")) {
    xml::Text module_name(child, "name");
    if (!module_name || std::strcmp(module_name.c_str(), name) != 0) continue;
    // With 18 matches the first 16 are stored and the overflow is traced once after the loop; the
    // call still answers 0.
    if (*count < KAVMOD_PORTMAP_MAX_NODES)
      nodes[(*count)++] = child;
    else
      dropped = true;
  }
  if (dropped) TRACE(VTLOG_ERROR, MSG_TOO_MANY_NODES, KAVMOD_PORTMAP_MAX_NODES, name);
  return 0;
}

void vormgr_kavmod_asic_port_table_init(void) {
  for (auto& asic : g_ports)
    for (auto& core : asic)
      for (int& port : core) port = -1;
}

int vormgr_kavmod_update_asic_port(u32 asic, u32 core, u32 port, int value) {
  int* e = entry(asic, core, port);
  // Booking 1 on an entry already 1 answers 0 and changes nothing, so of two front-panel ports
  // naming one ASIC port only the first gets it.
  if (!e || (value == 1 && *e == 1)) return 0;
  *e = value;
  return 1;
}

int kavmodlib_is_asic_port_active(u32 asic, u32 core, u32 port) {
  const int* e = entry(asic, core, port);
  // Outside the table both queries answer 0, so such a port is neither active nor not active.
  return e && *e == 1;
}

int kavmodlib_is_asic_port_not_active(u32 asic, u32 core, u32 port) {
  const int* e = entry(asic, core, port);
  return e && *e == 0;
}

int kavmodlib_mark_unused_asic_port(xmlNodePtr node) {
  if (!node) {
    TRACE(VTLOG_ERROR, MSG_UNUSED_NULL);
    return kFailed;
  }
  if (!is_interface_block(node)) {
    TRACE(VTLOG_ERROR, MSG_UNUSED_NOT_BLOCK);
    return kFailed;
  }
  static constexpr const char* kNames[] = {"asic", "core", "port"};
  static constexpr unsigned kMissing[] = {MSG_UNUSED_NO_ASIC, MSG_UNUSED_NO_CORE, MSG_UNUSED_NO_PORT};
  // Each field's ASIC port becomes -1; a field missing asic, core or port stops the walk with
  // earlier fields already marked, while an out-of-table port is traced and skipped.
  for (xmlNodePtr field = xml::first_child(node, "field"); field; field = xml::next_sibling(field, "field")) {
    long v[3];
    if (!decimals(field, kNames, kMissing, v)) return kFailed;
    if (int* e = entry_of(u16_of(v[0]), u16_of(v[1]), u16_of(v[2]))) *e = -1;
  }
  return 0;
}

int kavmodlib_updt_active_prop(xmlNodePtr node, u32 bitmap, u32 update) {
  if (!node) {
    TRACE(VTLOG_ERROR, MSG_NULL_NODE);
    return kFailed;
  }
  if (!is_interface_block(node)) {
    TRACE(VTLOG_ERROR, MSG_NOT_BLOCK);
    return kFailed;
  }
  static constexpr const char* kNames[] = {"asic", "core", "port", "active", "id"};
  static constexpr unsigned kMissing[] = {MSG_NO_ASIC, MSG_NO_CORE, MSG_NO_PORT, MSG_NO_ACTIVE, MSG_NO_ID};
  for (xmlNodePtr field = xml::first_child(node, "field"); field; field = xml::next_sibling(field, "field")) {
    long v[5];
    if (!decimals(field, kNames, kMissing, v)) return kFailed;
    u32 asic = u16_of(v[0]), core = u16_of(v[1]), port = u16_of(v[2]);
    long old_value = v[3];
    // Only the low 8 bits count: id 300 becomes 44, which is 32 or more and so reads inactive.
    u32 id = static_cast<u8>(v[4]);
    // E.g. bitmap 0x005 gives id 2 the value (5 >> 2) & 1 = 1 and id 1 the value 0.
    int value = id < kBitmapBits ? static_cast<int>((bitmap >> id) & 1u) : 0;
    TRACE(VTLOG_NOTICE, MSG_ACTIVE, value, static_cast<int>(id), bitmap);
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    // The attribute is rewritten before the update test, so the document changes even when update
    // is 0 and the table is left alone.
    xmlSetProp(field, BAD_CAST "active", BAD_CAST text);
    if (!update) continue;
    int* e = entry_of(asic, core, port);
    if (!e) continue;
    // Only a field turning active (old active attribute not 1) is kept off an entry already 1, and
    // that is just traced; old 1, new 1 rewrites the entry, and a new 0 always stores 0.
    if (value != old_value && value == 1 && *e == 1)
      TRACE(VTLOG_NOTICE, MSG_ALLOCATED, asic, core, port, static_cast<unsigned>(value));
    else
      *e = value;
  }
  return 0;
}

}  // extern "C"

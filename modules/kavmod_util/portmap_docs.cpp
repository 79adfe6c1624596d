// The per-slot port-map documents of the chassis property store: the readers
// of the front-panel and line-card port maps, the empty-document and status
// writers, the bit map of configured ports and the port-map speed codes.
#include <libxml/parser.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "kavmod_common.h"
#include "lykos.h"
#include "portmap_xml.h"
#include "slot_common.h"
#include "zos_xml.h"

namespace kavmod {
namespace {

// Each X pairs a trace id with its printf format. The arguments given with an id to TRACE must
// match that format's conversions, so editing a format means checking every TRACE call that uses
// its id.
#define DOC_MSGS(X)                                                                                         \
  X(MSG_FP_BAD_ARG, "KAVMODLIB: get_oci_portmap: invalid pararm")                                           \
  X(MSG_LC_BAD_ARG, "KAVMODLIB: get_oci_lc_info: invalid pararm")                                           \
  X(MSG_NO_CONTEXT, "KAVMODLIB: failed to get context for RP proptree, error %d")                           \
  X(MSG_NOT_PRESENT, "KAVMODLIB: objname(%s) property(%s) not present, status %d")                          \
  X(MSG_NO_PATH, "KAVMODLIB: failed to get absolute %s path: slot %d status %d")                            \
  X(MSG_PARSE_FAILED, "KAVMODLIB: Failed to parse XML file: %s")                                            \
  X(MSG_NO_ROOT, "KAVMODLIB: Failed to get root element from oci_portmap.")                                 \
  X(MSG_MISSING_TAG, "KAVMODLIB: missing tag: %s.")                                                         \
  X(MSG_NO_MODULE_NUM, "KAVMODLIB: Unable to find module num.")                                             \
  X(MSG_NO_MODULE_NAME, "KAVMODLIB: Unable to find module name.")                                           \
  X(MSG_NO_NUM_PORTS, "KAVMODLIB: interface tag parse: missing num_ports field")                            \
  X(MSG_INTERFACE_FAILED, "KAVMODLIB: Failed to parse interface tag: status %d")                            \
  X(MSG_INTERFACE_UNSUPPORTED,                                                                              \
    "KAVMODLIB: interface tag parse: Unsupported element(%s) content(%s) at %d in asic-info.")              \
  X(MSG_IF_NO_ID, "KAVMODLIB: interface tag parse: missing id field: pm_idx %d.")                           \
  X(MSG_IF_NO_ASIC, "KAVMODLIB: interface tag parse: missing asic field: lpn %d.")                          \
  X(MSG_IF_NO_CORE, "KAVMODLIB: interface tag parse: missing core field: lpn %d.")                          \
  X(MSG_IF_NO_PORT, "KAVMODLIB: interface tag parse: missing port field: lpn %d.")                          \
  X(MSG_IF_NO_MAC, "KAVMODLIB: interface tag parse: missing mac field: lpn %d.")                            \
  X(MSG_IF_NO_CONTEXT, "KAVMODLIB: interface tag parse: missing contextid field: lpn %d.")                  \
  X(MSG_IF_NO_SUBPORT, "KAVMODLIB: interface tag parse: missing subport field: lpn %d.")                    \
  X(MSG_IF_NO_SPEED, "KAVMODLIB: interface tag parse: missing maxspeed field: lpn %d.")                     \
  X(MSG_IF_NO_GPN, "KAVMODLIB: interface tag parse: missing gpn field: lpn %d.")                            \
  X(MSG_IF_NO_ACTIVE, "KAVMODLIB: interface tag parse: missing active field: lpn %d.")                      \
  X(MSG_IF_NO_STUB, "KAVMODLIB: interface tag parse: missing stub field: lpn %d.")                          \
  X(MSG_IF_INVALID_LPN, "KAVMODLIB: interface tag parse: invalid lpn %d at %d in asic-info.")               \
  X(MSG_COUNT_MISMATCH, "KAVMODLIB: valid port counter %d <> num_fileds %d")                                \
  X(MSG_PROPERTY_NAME, "property_name %s ")                                                                 \
  X(MSG_FP_NO_NUM_PORTS, "KAVMODLIB: fp tag parse: missing num_ports field")                                \
  X(MSG_FP_FAILED, "KAVMODLIB: Failed to parse fp tag: status %d")                                          \
  X(MSG_FP_UNSUPPORTED, "KAVMODLIB: fp tag parse: Unsupported element(%s) content(%s) at %d in asic-info.") \
  X(MSG_FP_NO_ID, "KAVMODLIB: fp tag parse: missing id field: pm_cnt %d.")                                  \
  X(MSG_FP_NO_ASICPORT, "KAVMODLIB: fp tag parse: missing asicport field: lpn %d.")                         \
  X(MSG_FP_NO_MAC, "KAVMODLIB: fp tag parse: missing mac field: lpn %d.")                                   \
  X(MSG_FP_NO_CONTEXT, "KAVMODLIB: fp tag parse: missing contextid field: lpn %d.")                         \
  X(MSG_FP_NO_ASIC_ID, "KAVMODLIB: fp tag parse: missing asic_id field: lpn %d.")                           \
  X(MSG_FP_NO_SUP0, "KAVMODLIB: interface tag parse: missing internal_port_sup0 field: lpn %d.")            \
  X(MSG_FP_NO_SUP1, "KAVMODLIB: fp tag parse: missing internal_port_sup1 field: lpn %d.")                   \
  X(MSG_FP_NO_SPEED, "KAVMODLIB: fp tag parse: missing maxspeed field: lpn %d.")                            \
  X(MSG_FP_NO_SUBPORT, "KAVMODLIB: fp tag parse: missing asic_subport field: lpn %d.")                      \
  X(MSG_FP_INVALID_LPN, "KAVMODLIB: fp tag parse: invalid lpn %d asicport %dat %d in asic-info.")           \
  X(MSG_NO_NUM_ASICS, "KAVMODLIB: interface tag parse: missing num_asics field")                            \
  X(MSG_ASIC_FAILED, "KAVMODLIB: Failed to parse asic tag: status %d")                                      \
  X(MSG_UNSUPPORTED_SPEED, "KAVMODLIB: Unsupported port speed %s.")                                         \
  X(MSG_INVALID_SPEED, "KAVMODLIB: invalid speed node.")                                                    \
  X(MSG_EMPTY_NO_CONTEXT, "failed to get context for proptree, error %d")                                   \
  X(MSG_EMPTY_FP_FAILED, "Unable to set FED portmap property: %s")                                          \
  X(MSG_EMPTY_LC_FAILED, "KAVMODLIB: Unable to empty lc portmap ready property: %s")                        \
  X(MSG_EMPTY_PTP_FAILED, "KAVMODLIB: Unable to empty ptp config property: %s")                             \
  X(MSG_EMPTY_PTP_DONE, "PTP: portmap empty done.")                                                         \
  X(MSG_STATUS_NULL, "KAVMODLIB: NULL value to write to portmap_status to %s: %d")                          \
  X(MSG_STATUS_BAD_SLOT, "KAVMODLIB: Invalid slot to write to portmap_status slot:%d")                      \
  X(MSG_STATUS_FAILED, "KAVMODLIB: Failed to write portmap_status to %s: %d")                               \
  X(MSG_STATUS_DONE, "KAVMODLIB: portmap_status updated successfully to %s")                                \
  X(MSG_STATUS_CHECK, "KAVMODLIB: portmap_status check: %s")                                                \
  X(MSG_CFG_NULL_CTX, "KAVMODLIB: passed proptree ctx NULL")                                                \
  X(MSG_CFG_UPDATED, "KAVMODLIB: Updated %d port_cfg_active 0x%04x")                                        \
  X(MSG_CFG_UPDATE_FAILED, "KAVMODLIB: Failed to update %d port_cfg_active  0x%04x")                        \
  X(MSG_CFG_NULL_ARG, "KAVMODLIB: passed ctx/bitmap NULL")                                                  \
  X(MSG_CFG_READ, "KAVMODLIB: Read %d port_cfg_active 0x%04x")                                              \
  X(MSG_CFG_READ_FAILED, "KAVMODLIB: Failed to read %d port_cfg_active  0x%04x")                            \
  X(MSG_APP_NO_CONTEXT, "APPINTERFACE: rp proptree ctx Null")                                               \
  X(MSG_APP_NO_BITMAP, "APPInterface: could not get port_cfg_active")                                       \
  X(MSG_APP_OTHER_TYPE, "AppInterface: did not get spa_type%d slot %d")                                     \
  X(MSG_APP_RESULT, "Appinterface spa_type %d slot %d enabled %d port_cfg_active %d")

// Builds doc_msgs from the DOC_MSGS list; TRACE looks ids up in it.
VTLOG_MESSAGES(doc_msgs, DOC_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(doc_msgs, level, id, ##__VA_ARGS__)

constexpr int kFailed = 1;
// The per-slot object word shared by the front-panel, line-card, status and port_cfg_active
// properties.
constexpr char kPortMapObject[] = "lcportmap";
constexpr char kPtpObject[] = "fp_ptpconfig";
constexpr char kFpProperty[] = "fp_portmap.xml";
constexpr char kLcProperty[] = "lcportmap.xml";
constexpr char kStatusProperty[] = "portmap_status";
constexpr char kCfgProperty[] = "port_cfg_active";
constexpr size_t kPathSize = 256;
// Size of the zeroed buffer that the status is read back into after it is written.
constexpr u32 kStatusReadBack = 64;
// Written without its NUL as the content of an "emptied" line-card or PTP property.
constexpr char kEmptyMark[] = "DEADBEEF";
// The low byte of the chassis id must equal this for the app interface to be reported as enabled.
constexpr u32 kAppInterfaceChassis = 10;
constexpr u32 kAppInterfaceLc = 4;
constexpr u32 kAppInterfaceLcPort = 48;

// Text read, text written.
constexpr const char* kSpeeds[KAVMOD_PORTMAP_SPEEDS][2] = {
    {"DEV_PORT_SPEED_10MB", "DEV_PORT_SPEED_10MB"},
    {"DEV_PORT_SPEED_100MB", "DEV_PORT_SPEED_100MB"},
    {"DEV_PORT_SPEED_10_100", "DEV_PORT_SPEED_10_100"},
    {"DEV_PORT_SPEED_1G", "DEV_PORT_SPEED_1G"},
    {nullptr, "DEV_PORT_SPEED_UNKNOWN"},
    {"DEV_PORT_SPEED_10_100_1G", "DEV_PORT_SPEED_10_100_1G"},
    {"DEV_PORT_SPEED_2_5GB", "DEV_PORT_SPEED_2_5GB"},
    {"DEV_PORT_SPEED_10_2_5G", "DEV_PORT_SPEED_10_2_5G"},
    {"DEV_PORT_SPEED_5GB", "DEV_PORT_SPEED_5GB"},
    {"DEV_PORT_SPEED_10G", "DEV_PORT_SPEED_10G"},
    {"DEV_PORT_SPEED_MGIG", "DEV_PORT_SPEED_MGIG"},
    {"DEV_PORT_SPEED_40G", "DEV_PORT_SPEED_40G"},
    {"DEV_PORT_SPEED_100GB", "DEV_PORT_SPEED_100GB"},
    {"DEV_PORT_SPEED_25G", "DEV_PORT_SPEED_25GB"},
};

// The per-slot object: "word/slot", or with the leading slash "/word/slot".
struct ObjectName {
  // Names longer than 63 characters are cut by snprintf.
  char text[64];
  // The format takes the word first and the slot second.
  ObjectName(const char* format, const char* word, int slot) {
    std::snprintf(text, sizeof text, format, word, slot);
  }
};
// The unrooted form is used by the readers and the port_cfg_active accessors.
ObjectName object_of(const char* word, int slot) { return ObjectName("%s/%d", word, slot); }
// The rooted form is used by the emptying and status writers.
ObjectName rooted_object_of(const char* word, int slot) { return ObjectName("/%s/%d", word, slot); }

// The parsed document of a slot's port-map property: 0 with *doc set, 1, or
// the store's error.
int load_property(int slot, const char* property, xmlDocPtr* doc) {
  // Receives the property's absolute name, which is then opened as an XML file.
  char path[kPathSize];
  {
    // The store lives only in this block, so it is out of scope before the file is parsed.
    kavmodslot::Store store(kRpRoot);
    if (store.status() != 0) {
      TRACE(VTLOG_ERROR, MSG_NO_CONTEXT, store.status());
      return store.status();
    }
    ObjectName object = object_of(kPortMapObject, slot);
    // A nonzero presence result is traced, but the caller always gets 1, not that status.
    if (int rc = proptree_property_present(store.ctx(), object.text, property)) {
      TRACE(VTLOG_ERROR, MSG_NOT_PRESENT, object.text, property, rc);
      return kFailed;
    }
    // Failures here also collapse to 1.
    if (int rc = proptree_property_absolute_name(store.ctx(), object.text, property, path, sizeof path)) {
      TRACE(VTLOG_ERROR, MSG_NO_PATH, property, slot, rc);
      return kFailed;
    }
  }
  *doc = zos_xml::load(path);
  // On success the caller owns *doc and must free it with xmlFreeDoc.
  if (!*doc) {
    TRACE(VTLOG_ERROR, MSG_PARSE_FAILED, path);
    return kFailed;
  }
  return 0;
}

// The document's root element when it is named `name`; null (traced) when not.
xmlNodePtr root_named(xmlDocPtr doc, const char* name) {
  // A missing root and a wrongly named root are traced differently, yet both come back as null.
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root) {
    TRACE(VTLOG_ERROR, MSG_NO_ROOT);
  } else if (!xml::named(root, name)) {
    TRACE(VTLOG_ERROR, MSG_MISSING_TAG, name);
    root = nullptr;
  }
  return root;
}

// When the node has no content, an empty string is traced in its place.
void trace_unsupported(unsigned msg, xmlNodePtr child, u32 entries) {
  xmlChar* content = xmlNodeGetContent(child);
  TRACE(VTLOG_ERROR, msg, xml::name_of(child), content ? reinterpret_cast<const char*>(content) : "",
        static_cast<int>(entries));
  xmlFree(content);
}

// One attribute of a "field": its name, the trace when it is missing (none:
// optional), and whether it is a speed text.
struct Attribute {
  // Attribute looked up on the field element.
  const char* name;
  // Trace id for a missing attribute, or kOptional.
  int missing_msg;
  // True when the text goes through kavmodlib_parse_port_speed instead of leading_number.
  bool speed;
};
// Marks an attribute whose absence is not an error.
constexpr int kOptional = -1;

// Reads the attributes of a field in order into values. The first missing
// required one traces its message (with `entries` for the first attribute, the
// lpn for the others) and answers false; a missing optional one reads as
// kAbsent.
constexpr u32 kAbsent = 0xFFFFFFFFu;
// Example with kLcAttrs: a missing "id" traces MSG_FP_NO_ID with `entries`. A missing "asicport"
// traces MSG_FP_NO_ASICPORT with the id's low 16 bits. Because of this, "id" must stay first in
// every table.
template <size_t N>
bool read_field(xmlNodePtr field, const Attribute (&attrs)[N], u32 entries, u32 (&values)[N]) {
  // Attributes are read in table order, so values[0] is already set whenever a later attribute is
  // missing.
  for (size_t i = 0; i < N; ++i) {
    xml::Text text(field, attrs[i].name);
    if (!text) {
      if (attrs[i].missing_msg == kOptional) {
        values[i] = kAbsent;
        continue;
      }
      TRACE(VTLOG_ERROR, static_cast<unsigned>(attrs[i].missing_msg),
            static_cast<int>(i == 0 ? entries : static_cast<u16>(values[0])));
      return false;
    }
    // An unknown speed text reads as code 0, the same code as "DEV_PORT_SPEED_10MB".
    values[i] = attrs[i].speed ? kavmodlib_parse_port_speed(text.c_str()) : xml::leading_number(text.c_str());
  }
  return true;
}

// ---- front-panel port map ----

enum FpAttr {
  // Indexes into kFpAttrs and the value array, so the order must match that table.
  kFpId,
  kFpAsic,
  kFpCore,
  kFpPort,
  kFpMac,
  kFpContext,
  kFpSubport,
  kFpSpeed,
  kFpGpn,
  kFpActive,
  kFpStub
};
// Every attribute here is required, and "maxspeed" is the only speed text.
constexpr Attribute kFpAttrs[] = {
    {"id", MSG_IF_NO_ID, false},           {"asic", MSG_IF_NO_ASIC, false},
    {"core", MSG_IF_NO_CORE, false},       {"port", MSG_IF_NO_PORT, false},
    {"mac", MSG_IF_NO_MAC, false},         {"contextid", MSG_IF_NO_CONTEXT, false},
    {"subport", MSG_IF_NO_SUBPORT, false}, {"maxspeed", MSG_IF_NO_SPEED, true},
    {"gpn", MSG_IF_NO_GPN, false},         {"active", MSG_IF_NO_ACTIVE, false},
    {"stub", MSG_IF_NO_STUB, false},
};

// Each value keeps only the low bits its field can hold. For example, a core of 300 stored as u8
// becomes 44.
fp_port_entry fp_entry(const u32 (&v)[std::size(kFpAttrs)]) {
  fp_port_entry e{};
  e.lpn = static_cast<u16>(v[kFpId]);
  e.asic = static_cast<u16>(v[kFpAsic]);
  e.core = static_cast<u8>(v[kFpCore]);
  e.port = static_cast<u16>(v[kFpPort]);
  e.mac = static_cast<u8>(v[kFpMac]);
  e.subport = static_cast<u16>(v[kFpSubport]);
  e.context_id = static_cast<u8>(v[kFpContext]);
  e.max_speed = v[kFpSpeed];
  e.gpn = static_cast<u16>(v[kFpGpn]);
  e.active = static_cast<u8>(v[kFpActive]);
  e.stub = static_cast<u8>(v[kFpStub]);
  return e;
}

// The slot's interface-block module: 0 with *module (null when there is
// none), or 1 after tracing why the walk stopped.
int find_interface_block(xmlNodePtr root, int slot, xmlNodePtr* module) {
  *module = nullptr;
  // Walks the "module" children until one matches the slot. A module without "num" ends the walk
  // with 1, even before the match.
  for (xmlNodePtr child = xml::first_child(root, "module"); child;
       child = xml::next_sibling(child, "module")) {
    u32 num = 0;
    if (!xml::number(child, "num", &num)) {
      TRACE(VTLOG_ERROR, MSG_NO_MODULE_NUM);
      return kFailed;
    }
    // Only the low 8 bits of num are compared, so num 257 matches slot 1.
    if (static_cast<int>(static_cast<u8>(num)) != slot) continue;
    xml::Text name(child, "name");
    if (!name) {
      TRACE(VTLOG_ERROR, MSG_NO_MODULE_NAME);
      return kFailed;
    }
    // A prefix match on kInterfaceBlock. A module with the right slot but another name is skipped,
    // and the search goes on.
    if (std::strncmp(name.c_str(), xml::kInterfaceBlock, std::strlen(xml::kInterfaceBlock)) == 0) {
      *module = child;
      return 0;
    }
  }
  // No matching module: 0 with *module left null.
  return 0;
}

// Traces the interface failure with status 1 and returns 1.
int interface_failed() {
  TRACE(VTLOG_ERROR, MSG_INTERFACE_FAILED, kFailed);
  return kFailed;
}

// ---- line-card port map ----

enum LcAttr {
  // Indexes into kLcAttrs and the value array, so the order must match that table.
  kLcId,
  kLcAsicPort,
  kLcMac,
  kLcContext,
  kLcAsicId,
  kLcSup0,
  kLcSup1,
  kLcSliMac0,
  kLcSliMac1,
  kLcSpeed,
  kLcSubport
};
// Only the two sli_mac attributes are optional, and "max_speed" is the only speed text.
constexpr Attribute kLcAttrs[] = {
    {"id", MSG_FP_NO_ID, false},
    {"asicport", MSG_FP_NO_ASICPORT, false},
    {"mac", MSG_FP_NO_MAC, false},
    {"contextid", MSG_FP_NO_CONTEXT, false},
    {"asic_id", MSG_FP_NO_ASIC_ID, false},
    {"internal_port_sup0", MSG_FP_NO_SUP0, false},
    {"internal_port_sup1", MSG_FP_NO_SUP1, false},
    {"sli_mac_sup0", kOptional, false},
    {"sli_mac_sup1", kOptional, false},
    {"max_speed", MSG_FP_NO_SPEED, true},
    {"asic_subport", MSG_FP_NO_SUBPORT, false},
};

// A missing sli_mac value falls back to the matching internal port. For example,
// internal_port_sup0 37 with no sli_mac_sup0 gives sli_mac_sup0 37.
lc_fp_entry lc_entry(const u32 (&v)[std::size(kLcAttrs)]) {
  lc_fp_entry e{};
  e.lpn = static_cast<u16>(v[kLcId]);
  e.asic_port = static_cast<u16>(v[kLcAsicPort]);
  e.mac = static_cast<u8>(v[kLcMac]);
  e.context_id = static_cast<u8>(v[kLcContext]);
  e.asic_id = static_cast<u16>(v[kLcAsicId]);
  e.internal_port_sup0 = static_cast<u16>(v[kLcSup0]);
  e.internal_port_sup1 = static_cast<u16>(v[kLcSup1]);
  e.sli_mac_sup0 = static_cast<u8>(v[kLcSliMac0] == kAbsent ? v[kLcSup0] : v[kLcSliMac0]);
  e.sli_mac_sup1 = static_cast<u8>(v[kLcSliMac1] == kAbsent ? v[kLcSup1] : v[kLcSliMac1]);
  e.max_speed = v[kLcSpeed];
  e.asic_subport = static_cast<u16>(v[kLcSubport]);
  return e;
}

// Traces the fp failure with status 1 and returns 1.
int fp_failed() {
  TRACE(VTLOG_ERROR, MSG_FP_FAILED, kFailed);
  return kFailed;
}

}  // namespace

namespace docs {

// Returns 1 for a bad root, a failed module walk, a missing num_fields or a field missing a
// required attribute. In the last case, entries already read stay in the array but *count is not
// set. Having no interface block returns 0 and leaves *count untouched.
int read_fp(xmlDocPtr doc, int slot, u32 max, fp_port_entry* entries, u8* count) {
  xmlNodePtr root = root_named(doc, "switch");
  if (!root) return kFailed;
  xmlNodePtr module = nullptr;
  if (find_interface_block(root, slot, &module) != 0) return kFailed;
  if (!module) return 0;
  u32 num_fields = 0;
  if (!xml::number(module, "num_fields", &num_fields)) {
    TRACE(VTLOG_ERROR, MSG_NO_NUM_PORTS);
    return interface_failed();
  }
  u32 n = 0;
  // `n < max` bounds the writes into entries; any fields past max are ignored.
  for (xmlNodePtr child = module->children; child && n < max; child = child->next) {
    // Text nodes, such as whitespace between elements, are skipped silently.
    if (xml::named(child, "text")) continue;
    if (!xml::named(child, "field")) {
      trace_unsupported(MSG_INTERFACE_UNSUPPORTED, child, n);
      continue;
    }
    u32 v[std::size(kFpAttrs)];
    if (!read_field(child, kFpAttrs, n, v)) return interface_failed();
    // A field whose id has zero low 16 bits is traced and skipped, and it uses up no entry.
    if (static_cast<u16>(v[kFpId]) == 0) {
      TRACE(VTLOG_ERROR, MSG_IF_INVALID_LPN, 0, static_cast<int>(n));
      continue;
    }
    entries[n++] = fp_entry(v);
  }
  *count = static_cast<u8>(n);
  // A count that differs from num_fields is only traced; the read still succeeds.
  if (*count != num_fields)
    TRACE(VTLOG_ERROR, MSG_COUNT_MISMATCH, static_cast<int>(*count), static_cast<int>(num_fields));
  return 0;
}

// info is never cleared here, so positions of info->fp named by no field keep whatever the caller
// left in them.
int read_lc(xmlDocPtr doc, lc_portmap_info* info) {
  xmlNodePtr root = root_named(doc, "linecard");
  if (!root) return kFailed;
  {
    // The root's name is only traced.
    xml::Text name(root, "name");
    TRACE(VTLOG_NOTICE, MSG_PROPERTY_NAME, name ? name.c_str() : "");
  }
  xmlNodePtr fp = xml::first_child(root, "fp");
  // Having no "fp" child returns 0 with info untouched.
  if (!fp) return 0;
  u32 num_ports = 0;
  if (!xml::number(fp, "num_fields", &num_ports)) {
    TRACE(VTLOG_ERROR, MSG_FP_NO_NUM_PORTS);
    return fp_failed();
  }
  info->num_ports = static_cast<u16>(num_ports);
  u32 valid = 0;
  // The loop stops once num_ports entries are valid; rejected fields do not count.
  for (xmlNodePtr child = fp->children; child && valid < info->num_ports; child = child->next) {
    if (xml::named(child, "text")) continue;
    if (!xml::named(child, "field")) {
      trace_unsupported(MSG_FP_UNSUPPORTED, child, valid);
      continue;
    }
    u32 v[std::size(kLcAttrs)];
    if (!read_field(child, kLcAttrs, valid, v)) return fp_failed();
    lc_fp_entry e = lc_entry(v);
    // The check is made on the untruncated asic port, which keeps it below KAVMOD_LC_ASIC_PORTS
    // before it indexes info->fp.
    if (e.lpn == 0 || v[kLcAsicPort] >= KAVMOD_LC_ASIC_PORTS) {
      TRACE(VTLOG_ERROR, MSG_FP_INVALID_LPN, static_cast<int>(e.lpn), static_cast<int>(v[kLcAsicPort]),
            static_cast<int>(valid));
      continue;
    }
    // Entries are stored by asic port, not in document order. A repeated asic port overwrites the
    // earlier entry and still counts as valid.
    info->fp[v[kLcAsicPort]] = e;
    ++valid;
  }
  // The "asic" element is looked for only among the siblings after "fp", and it is optional.
  xmlNodePtr asic = xml::next_sibling(fp, "asic");
  if (!asic) return 0;
  u32 num_asics = 0;
  if (!xml::number(asic, "num_fields", &num_asics)) {
    TRACE(VTLOG_ERROR, MSG_NO_NUM_ASICS);
    TRACE(VTLOG_ERROR, MSG_ASIC_FAILED, kFailed);
    return kFailed;
  }
  // Only the count is taken from the asic section.
  info->num_asics = static_cast<u8>(num_asics);
  return 0;
}

}  // namespace docs
}  // namespace kavmod

using namespace kavmod;

extern "C" {

// Codes at or beyond KAVMOD_PORTMAP_SPEEDS, and code 4, give "DEV_PORT_SPEED_UNKNOWN". Code 13 is
// written as "DEV_PORT_SPEED_25GB".
const char* kavmodlib_convert_speed_to_string(u32 code) {
  return code < KAVMOD_PORTMAP_SPEEDS ? kSpeeds[code][1] : "DEV_PORT_SPEED_UNKNOWN";
}

// Code 4 can never be returned, because it has no read text. Null or unknown text gives 0, which
// callers cannot tell apart from the 10MB code. Example: "DEV_PORT_SPEED_25G" gives 13.
u32 kavmodlib_parse_port_speed(const char* text) {
  if (!text) {
    TRACE(VTLOG_ERROR, MSG_INVALID_SPEED);
    return 0;
  }
  for (u32 code = 0; code < KAVMOD_PORTMAP_SPEEDS; ++code)
    if (kSpeeds[code][0] && std::strcmp(kSpeeds[code][0], text) == 0) return code;
  TRACE(VTLOG_ERROR, MSG_UNSUPPORTED_SPEED, text);
  return 0;
}

// *count is zeroed before loading, so a failed load or a document without the slot's block reports
// 0 entries.
int kavmodlib_get_fp_portmap(int slot, u32 max, fp_port_entry* entries, u8* count) {
  if (!entries || !count || max == 0) {
    TRACE(VTLOG_ERROR, MSG_FP_BAD_ARG);
    return kFailed;
  }
  *count = 0;
  xmlDocPtr doc = nullptr;
  // Returns the store's status or 1, as load_property gives it.
  if (int rc = load_property(slot, kFpProperty, &doc)) return rc;
  int rc = docs::read_fp(doc, slot, max, entries, count);
  // The document is freed whatever the parse result.
  xmlFreeDoc(doc);
  return rc;
}

// Because info is not cleared, callers that need clean entries must clear it themselves.
int kavmodlib_get_oci_lc_info(int slot, lc_portmap_info* info) {
  if (!info) {
    TRACE(VTLOG_ERROR, MSG_LC_BAD_ARG);
    return kFailed;
  }
  xmlDocPtr doc = nullptr;
  if (int rc = load_property(slot, kLcProperty, &doc)) return rc;
  int rc = docs::read_lc(doc, info);
  xmlFreeDoc(doc);
  return rc;
}

// Returns the first index whose lpn matches, or `count` when none matches or entries is null.
u32 kavmodlib_oci_get_fp_portmap_idx_for_fp(const fp_port_entry* entries, u32 count, u32 lpn) {
  for (u32 i = 0; entries && i < count; ++i)
    if (entries[i].lpn == lpn) return i;
  return count;
}

// Replaces the slot's front-panel property with a document holding a comment followed by an empty
// "switch" element. A failed set is only traced, so once the store is open this returns 0.
int kavmodlib_empty_fp_portmap_xml_by_slot(int slot) {
  kavmodslot::Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_EMPTY_NO_CONTEXT, store.status());
    return store.status();
  }
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr comment = xmlNewDocComment(doc, BAD_CAST "Switch module configuration information");
  xmlDocSetRootElement(doc, comment);
  xmlAddSibling(comment, xmlNewDocNode(doc, nullptr, BAD_CAST "switch", nullptr));
  xmlChar* text = nullptr;
  int len = 0;
  // Dumped with indentation; the document is freed right away, and the text is freed after the
  // set.
  xmlDocDumpFormatMemory(doc, &text, &len, 1);
  xmlFreeDoc(doc);
  ObjectName object = rooted_object_of(kPortMapObject, slot);
  u32 size = static_cast<u32>(len);
  if (int rc = proptree_property_set(store.ctx(), object.text, kFpProperty, text, &size))
    TRACE(VTLOG_ERROR, MSG_EMPTY_FP_FAILED, std::strerror(rc));
  xmlFree(text);
  return 0;
}

// Writes the 8 marker bytes with no terminating NUL and returns the store's status.
int kavmodlib_empty_lc_portmap_xml_by_slot(proptree_ctx* ctx, int slot) {
  ObjectName object = rooted_object_of(kPortMapObject, slot);
  u32 size = sizeof kEmptyMark - 1;
  int rc = proptree_property_set(ctx, object.text, kLcProperty, kEmptyMark, &size);
  if (rc) TRACE(VTLOG_ERROR, MSG_EMPTY_LC_FAILED, std::strerror(rc));
  return rc;
}

// Same marker as the line-card property, but on the slot's PTP object; success is traced at notice
// level.
int kavmodlib_empty_ptp_config_xml_by_slot(proptree_ctx* ctx, int slot) {
  ObjectName object = rooted_object_of(kPtpObject, slot);
  u32 size = sizeof kEmptyMark - 1;
  int rc = proptree_property_set(ctx, object.text, "fp_ptpconfig.xml", kEmptyMark, &size);
  if (rc)
    TRACE(VTLOG_ERROR, MSG_EMPTY_PTP_FAILED, std::strerror(rc));
  else
    TRACE(VTLOG_NOTICE, MSG_EMPTY_PTP_DONE);
  return rc;
}

// A negative slot is as far out of the platform's range as a large one.
int kavmodlib_write_proptree_portmap_status(proptree_ctx* ctx, int slot, const char* text) {
  // Only a null text is refused here; an empty string is written with size 0.
  if (!text) {
    TRACE(VTLOG_ERROR, MSG_STATUS_NULL, "(null)", 0);
    return kFailed;
  }
  // The valid range is the sum of the platform's five per-kind slot counts.
  u32 slots = lykos_chassis_max_rps_pf() + lykos_chassis_max_fps_pf() + lykos_chassis_max_ccs_pf() +
              lykos_chassis_max_fcs_pf() + lykos_chassis_max_bps_pf();
  // The unsigned cast turns a negative slot into a value above any count.
  if (static_cast<u32>(slot) >= slots) {
    TRACE(VTLOG_ERROR, MSG_STATUS_BAD_SLOT, slot);
    return kFailed;
  }
  ObjectName object = rooted_object_of(kPortMapObject, slot);
  // The size excludes the NUL.
  u32 size = static_cast<u32>(std::strlen(text));
  if (int rc = proptree_property_set(ctx, object.text, kStatusProperty, text, &size)) {
    TRACE(VTLOG_ERROR, MSG_STATUS_FAILED, text, rc);
    return kFailed;
  }
  TRACE(VTLOG_NOTICE, MSG_STATUS_DONE, text);
  // The value is read back into a zeroed buffer, and that read's status is what the caller gets,
  // not the write's.
  char check[kStatusReadBack] = {};
  int rc = proptree_property_get_string(ctx, object.text, kStatusProperty, check, sizeof check);
  TRACE(VTLOG_NOTICE, MSG_STATUS_CHECK, check);
  return rc;
}

// Only the outer pointer is checked; *ctx is passed on unchecked. Returns the store's status.
int kavmodlib_port_cfg_set(proptree_ctx** ctx, int slot, u32 bitmap) {
  if (!ctx) {
    TRACE(VTLOG_ERROR, MSG_CFG_NULL_CTX);
    return kFailed;
  }
  ObjectName object = object_of(kPortMapObject, slot);
  int rc = proptree_property_set_uint32(*ctx, object.text, kCfgProperty, bitmap);
  if (rc)
    TRACE(VTLOG_ERROR, MSG_CFG_UPDATE_FAILED, slot, bitmap);
  else
    TRACE(VTLOG_NOTICE, MSG_CFG_UPDATED, slot, bitmap);
  return rc;
}

// On failure the trace shows whatever *bitmap holds at that point.
int kavmodlib_port_cfg_get(proptree_ctx** ctx, int slot, u32* bitmap) {
  if (!ctx || !bitmap) {
    TRACE(VTLOG_ERROR, MSG_CFG_NULL_ARG);
    return kFailed;
  }
  ObjectName object = object_of(kPortMapObject, slot);
  int rc = proptree_property_get_uint32(*ctx, object.text, kCfgProperty, bitmap);
  if (rc)
    TRACE(VTLOG_ERROR, MSG_CFG_READ_FAILED, slot, *bitmap);
  else
    TRACE(VTLOG_NOTICE, MSG_CFG_READ, slot, *bitmap);
  return rc;
}

// Enabled only on chassis with id low byte 10, judged from port_cfg_active of this supervisor's
// own physical slot. Example: bitmap 0x0800 gives 1 for spa 0xC86 but 0 for 0xC87, which tests bit
// 13.
u32 kavmodslot_is_appinterface_enabled(u32 spa_type) {
  if ((kavmodslot_get_chassis_id() & 0xFF) != kAppInterfaceChassis) return 0;
  kavmodslot::Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_APP_NO_CONTEXT);
    return 0;
  }
  int slot = static_cast<int>(kavmodslot_get_my_sup_physical_slot());
  u32 bitmap = 0;
  ObjectName object = object_of(kPortMapObject, slot);
  if (proptree_property_get_uint32(store.ctx(), object.text, kCfgProperty, &bitmap) != 0) {
    TRACE(VTLOG_ERROR, MSG_APP_NO_BITMAP);
    return 0;
  }
  u32 enabled = 0;
  if (one_of(spa_type, {0xC7A, 0xC86})) {
    enabled = (bitmap >> 11) & 1;
  } else if (spa_type == 0xC87) {
    enabled = (bitmap >> 13) & 1;
  } else {
    // Other card types are traced and report 0.
    TRACE(VTLOG_NOTICE, MSG_APP_OTHER_TYPE, static_cast<int>(spa_type), slot);
  }
  TRACE(VTLOG_NOTICE, MSG_APP_RESULT, static_cast<int>(spa_type), slot, static_cast<int>(enabled),
        static_cast<int>(bitmap));
  return enabled;
}

// Fixed values, returned whatever the app interface state is.
u32 kavmodslot_get_lc_for_appinterface(void) { return kAppInterfaceLc; }
u32 kavmodslot_get_lc_port_for_appinterface(void) { return kAppInterfaceLcPort; }

}  // extern "C"

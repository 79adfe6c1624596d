// Reading the virtual-switch port file into g_vswitch.
//
// The file comes from removable media and is outside input: every value is
// checked against the field it lands in before it is stored, and a value that
// does not fit is a content error of its element (the same outcome as an
// element without content), never a truncated or wrapped store.
#include <errno.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "safestr.h"
#include "selva.h"
#include "vswport_internal.h"
#include "vtlog.h"
#include "zos.h"
#include "zos_xml.h"

namespace {

#define VSWITCH_PARSE_MSGS(X)                                                                  \
  X(MSG_NULL_PATH, "VSWITCH CFG parser failure: Null XML file pointer.")                       \
  X(MSG_PARSE_FAILED, "VSWITCH parser failure: Failed to parse XML file: %s")                  \
  X(MSG_NO_ROOT, "VSWITCH CFG parser failure: Failed to get root element.")                    \
  X(MSG_NODE, "Node name %s  type %d\n")                                                       \
  X(MSG_VALUE_NUM, "Element value %d")                                                         \
  X(MSG_VALUE_STR, "Element value %s")                                                         \
  X(MSG_BAD_BOARD_ID, "Unable to parse board ID in XML.")                                      \
  X(MSG_BAD_PORT_COUNT, "Unable to parse port_count in XML.")                                  \
  X(MSG_NO_MEMORY, "Unable to allocate vswitch memory.")                                       \
  X(MSG_BAD_SERIAL, "Unable to parse prod_serial_number in XML.")                              \
  X(MSG_BAD_PREFIX, "Unable to parse interface name prefix in XML.")                           \
  X(MSG_NO_LPN, "Unable to find config property num. line %d")                                 \
  X(MSG_FINISHED, "Finished XML processing %d ports")                                          \
  X(MSG_PORT_BEFORE_COUNT,                                                                     \
    "Bad XML. Check that number of ports element appears before individual port configs")      \
  X(MSG_BAD_ETH_NAME, "Unable to parse port config in XML: line %d")                           \
  X(MSG_BAD_ASIC, "Unable to parse asic config in XML: line %d")                               \
  X(MSG_BAD_SERDES_FIRST, "Unable to parse serdes_first_id config in XML: line %d")            \
  X(MSG_BAD_SERDES_LAST, "Unable to parse serdes_last_id config in XML: line %d")              \
  X(MSG_NOT_A_NUMBER, "Element %s line %d: \"%.32s\" is not a number")                         \
  X(MSG_OUT_OF_RANGE, "Element %s line %d: %.32s is outside %lld..%lld")                       \
  X(MSG_TEXT_TOO_LONG, "Element %s line %d: %u characters do not fit the field of %u")         \
  X(MSG_PORT_COUNT_CAPPED, "port_count %u exceeds the %u entries of the port table; using %u") \
  X(MSG_VIRTUAL_BOARD_CAP, "Board %u holds %u ports; port_count %u reduced")                   \
  X(MSG_PORT_COUNT_AGAIN, "port_count given again at line %d; %u port records kept")           \
  X(MSG_LPN_ABOVE_COUNT, "Port lpn %u above port count %u")

VTLOG_MESSAGES(vswitch_parse_msgs, VSWITCH_PARSE_MSGS)

template <typename... Args>
void trace(int level, unsigned id, Args... args) {
  vtlog_emit(&vswitch_parse_msgs, id, vswitch_vtlog_id, level, args...);
}

// ---- values -------------------------------------------------------------

// Releases libxml2 strings when they leave scope.
struct XmlText {
  xmlChar* text;
  explicit XmlText(xmlChar* t) : text(t) {}
  XmlText(const XmlText&) = delete;
  XmlText& operator=(const XmlText&) = delete;
  ~XmlText() {
    if (text) xmlFree(text);
  }
  const char* c_str() const { return reinterpret_cast<const char*>(text); }
};

int line_of(xmlNodePtr node) { return static_cast<int>(xmlGetLineNo(node)); }
const char* name_of(xmlNodePtr node) { return reinterpret_cast<const char*>(node->name); }

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number as strtoul with base 0 reads it on the 32-bit target (decimal,
// 0x-hexadecimal, 0-octal; a leading minus negates modulo 2^32), but the whole
// text must be the number, blanks around it aside, and its magnitude must fit
// in 32 bits.
enum class NumberText { ok, malformed, too_large };

NumberText read_u32(const char* text, u32* out) {
  const char* p = text;
  while (is_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!is_digit(*p)) return NumberText::malformed;
  char* end = nullptr;
  errno = 0;
  unsigned long long magnitude = strtoull(p, &end, 0);
  bool too_large = errno == ERANGE || magnitude > UINT32_MAX;
  while (is_space(*end)) ++end;
  if (*end != '\0') return NumberText::malformed;
  if (too_large) return NumberText::too_large;
  u32 value = static_cast<u32>(magnitude);
  *out = negative ? 0u - value : value;
  return NumberText::ok;
}

// Which values a number field accepts; signed fields take the 32-bit pattern
// as two's complement.
struct NumberRange {
  bool is_signed;
  long long min;
  long long max;
};
constexpr NumberRange kAnyU32{false, 0, UINT32_MAX};
constexpr NumberRange kByte{false, 0, UINT8_MAX};
constexpr NumberRange kSerdesIndex{true, -1, UINT8_MAX};  // table fields are bytes

long long as_range_value(u32 raw, NumberRange range) {
  return range.is_signed ? static_cast<long long>(static_cast<s32>(raw)) : static_cast<long long>(raw);
}

// Reads a number from text (content or attribute) of `node`; traces why a
// present text is refused.
bool take_number(xmlNodePtr node, const char* text, NumberRange range, u32* out) {
  if (!text) return false;
  u32 value = 0;
  switch (read_u32(text, &value)) {
    case NumberText::malformed:
      trace(VTLOG_ERROR, MSG_NOT_A_NUMBER, name_of(node), line_of(node), text);
      return false;
    case NumberText::too_large:
      trace(VTLOG_ERROR, MSG_OUT_OF_RANGE, name_of(node), line_of(node), text, range.min, range.max);
      return false;
    case NumberText::ok:
      break;
  }
  if (as_range_value(value, range) < range.min || as_range_value(value, range) > range.max) {
    trace(VTLOG_ERROR, MSG_OUT_OF_RANGE, name_of(node), line_of(node), text, range.min, range.max);
    return false;
  }
  *out = value;
  return true;
}

bool read_number(xmlNodePtr node, NumberRange range, u32* out) {
  XmlText content(xmlNodeGetContent(node));
  if (!take_number(node, content.c_str(), range, out)) return false;
  trace(VTLOG_DEBUG, MSG_VALUE_NUM, static_cast<int>(*out));
  return true;
}

bool read_number_attribute(xmlNodePtr node, const char* name, NumberRange range, u32* out) {
  XmlText value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
  return take_number(node, value.c_str(), range, out);
}

// Copies the content of `node` into a field of `size` bytes; a text that does
// not fit is refused whole, since a cut serial number or interface name would
// name something else.
bool read_text(xmlNodePtr node, char* dst, size_t size) {
  XmlText content(xmlNodeGetContent(node));
  if (!content.text) return false;
  size_t len = strnlen(content.c_str(), size);
  if (len >= size) {
    size_t full = strlen(content.c_str());
    trace(VTLOG_ERROR, MSG_TEXT_TOO_LONG, name_of(node), line_of(node), static_cast<unsigned>(full),
          static_cast<unsigned>(size - 1));
    return false;
  }
  if (strncpy_s(dst, size, content.c_str(), len) != 0) return false;
  trace(VTLOG_DEBUG, MSG_VALUE_STR, dst);
  return true;
}

bool is_element(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE && name && strcmp(name_of(node), name) == 0;
}

void trace_node(xmlNodePtr node) {
  trace(VTLOG_DEBUG, MSG_NODE, node->name ? name_of(node) : "", static_cast<int>(node->type));
}

// ---- port records --------------------------------------------------------

// Records allocated for the current array (port count + 1 when it was made).
u32 g_port_capacity = 0;

// Virtual boards of this kind carry eight ports. The limit applies to a
// "port_count" read while such a board id stands (given earlier in the file, or
// kept from an earlier file); a board id given after the count leaves the count
// as written, so a stored file that names its count first keeps every port.
bool caps_at_eight(u32 board_id) { return ((board_id & 0xFFFF) | 2) == 20614; }

void apply_virtual_board_cap() {
  if (!caps_at_eight(g_vswitch.board_id) || g_vswitch.num_ports <= VSWITCH_DEFAULT_PORTS) return;
  trace(VTLOG_NOTICE, MSG_VIRTUAL_BOARD_CAP, static_cast<unsigned>(g_vswitch.board_id),
        static_cast<unsigned>(VSWITCH_DEFAULT_PORTS), static_cast<unsigned>(g_vswitch.num_ports));
  g_vswitch.num_ports = VSWITCH_DEFAULT_PORTS;
}

// A repeated "port_count" resizes the array and keeps the records read so far
// that still fit.
bool allocate_port_records(u32 num_ports) {
  u32 records = num_ports + 1;
  auto* ports = static_cast<vswitch_port_cfg*>(
      __selva_calloc(records, sizeof(vswitch_port_cfg), "virtual", SELVA_SITE));
  if (!ports) return false;
  if (g_vswitch.ports) {
    memcpy(ports, g_vswitch.ports, std::min(records, g_port_capacity) * sizeof(vswitch_port_cfg));
    __selva_free(g_vswitch.ports, SELVA_SITE);
  }
  g_vswitch.ports = ports;
  g_port_capacity = records;
  return true;
}

// ---- elements of the root -------------------------------------------------

u32 on_board_id(xmlNodePtr node) {
  u32 value = 0;
  if (!read_number(node, kAnyU32, &value)) {
    trace(VTLOG_ERROR, MSG_BAD_BOARD_ID);
    return VSWITCH_EINVAL;
  }
  g_vswitch.board_id = value;
  return 0;
}

u32 on_port_count(xmlNodePtr node) {
  u32 value = 0;
  if (!read_number(node, kAnyU32, &value)) {
    trace(VTLOG_ERROR, MSG_BAD_PORT_COUNT);
    return VSWITCH_EINVAL;
  }
  // LPN n fills table entry n - 1: more ports than entries cannot be served.
  if (value > VSOLLEX_NUM_PORT_ENTRIES) {
    trace(VTLOG_ERROR, MSG_PORT_COUNT_CAPPED, static_cast<unsigned>(value),
          static_cast<unsigned>(VSOLLEX_NUM_PORT_ENTRIES), static_cast<unsigned>(VSOLLEX_NUM_PORT_ENTRIES));
    value = VSOLLEX_NUM_PORT_ENTRIES;
  }
  u32 previous = g_vswitch.num_ports;
  g_vswitch.num_ports = value;
  apply_virtual_board_cap();
  // The new array holds the count as the board allows it, not as written.
  if (g_vswitch.ports) {
    trace(VTLOG_NOTICE, MSG_PORT_COUNT_AGAIN, line_of(node),
          static_cast<unsigned>(std::min(g_vswitch.num_ports + 1, g_port_capacity)));
  }
  if (!allocate_port_records(g_vswitch.num_ports)) {
    g_vswitch.num_ports = previous;
    trace(VTLOG_ERROR, MSG_NO_MEMORY);
    return VSWITCH_EINVAL;
  }
  return 0;
}

u32 on_serial_number(xmlNodePtr node) {
  if (!read_text(node, g_vswitch.prod_serial_number, sizeof g_vswitch.prod_serial_number)) {
    trace(VTLOG_ERROR, MSG_BAD_SERIAL);
    return VSWITCH_EINVAL;
  }
  return 0;
}

u32 on_name_prefix(xmlNodePtr node) {
  if (!read_text(node, g_vswitch.intf_name_prefix, sizeof g_vswitch.intf_name_prefix)) {
    trace(VTLOG_ERROR, MSG_BAD_PREFIX);
    return VSWITCH_EINVAL;
  }
  return 0;
}

u32 on_port(xmlNodePtr node) {
  u32 lpn = 0;
  if (!read_number_attribute(node, VCFG_PORT_LPN, kAnyU32, &lpn)) {
    trace(VTLOG_ERROR, MSG_NO_LPN, line_of(node));
    return VSWITCH_EINVAL;
  }
  // A port record's own error ends that record only.
  if (lpn <= g_vswitch.num_ports) parse_port_cfg(g_vswitch.num_ports, node, lpn);
  return 0;
}

struct RootElement {
  const char* const* name;  // the exported element-name pointer
  u32 (*read)(xmlNodePtr);
};

// In the order a node is compared with the names.
// clang-format off
const RootElement kRootElements[] = {
    {&VCFG_BOARD_ID, on_board_id},
    {&VCFG_NUM_PORTS, on_port_count},
    {&VCFG_SERIAL_NUM, on_serial_number},
    {&VCFG_INTF_NAME_PREFIX, on_name_prefix},
    {&VCFG_PORT_DATA, on_port},
};
// clang-format on

// ---- children of a port element --------------------------------------------

struct PortElement {
  const char* name;
  unsigned fail_msg;
  NumberRange range;
  size_t offset;  // of the 32-bit field in vswitch_port_cfg; ignored for the name
};

constexpr size_t kNameField = SIZE_MAX;

const PortElement kPortElements[] = {
    {"linux_eth_name", MSG_BAD_ETH_NAME, {}, kNameField},
    {"asic_id", MSG_BAD_ASIC, kAnyU32, offsetof(vswitch_port_cfg, asic_id)},
    {"asic_ifg", MSG_BAD_ASIC, kByte, offsetof(vswitch_port_cfg, asic_ifg)},
    {"asic_slice", MSG_BAD_ASIC, kByte, offsetof(vswitch_port_cfg, asic_slice)},
    {"serdes_first_id", MSG_BAD_SERDES_FIRST, kSerdesIndex, offsetof(vswitch_port_cfg, serdes_first_id)},
    {"serdes_last_id", MSG_BAD_SERDES_LAST, kSerdesIndex, offsetof(vswitch_port_cfg, serdes_last_id)},
};

bool read_port_element(const PortElement& element, xmlNodePtr node, vswitch_port_cfg* record) {
  if (element.offset == kNameField)
    return read_text(node, record->linux_eth_name, sizeof record->linux_eth_name);
  u32 value = 0;
  if (!read_number(node, element.range, &value)) return false;
  // Every number field of the record is 32 bits wide, signed or not.
  memcpy(reinterpret_cast<char*>(record) + element.offset, &value, sizeof value);
  return true;
}

}  // namespace

extern "C" u32 parse_port_cfg(u32 /*num_ports*/, xmlNodePtr node, u32 lpn) {
  if (!node || g_vswitch.num_ports == 0 || !g_vswitch.ports) {
    trace(VTLOG_ERROR, MSG_PORT_BEFORE_COUNT);
    return VSWITCH_EINVAL;
  }
  if (lpn > g_vswitch.num_ports) {
    trace(VTLOG_ERROR, MSG_LPN_ABOVE_COUNT, static_cast<unsigned>(lpn),
          static_cast<unsigned>(g_vswitch.num_ports));
    return VSWITCH_EINVAL;
  }
  vswitch_port_cfg* record = &g_vswitch.ports[lpn];
  record->serdes_first_id = -1;
  record->serdes_last_id = -1;
  for (xmlNodePtr child = node->children; child; child = child->next) {
    trace_node(child);
    for (const PortElement& element : kPortElements) {
      if (!is_element(child, element.name)) continue;
      if (!read_port_element(element, child, record)) {
        trace(VTLOG_ERROR, element.fail_msg, line_of(child));
        return VSWITCH_EINVAL;
      }
      break;
    }
  }
  return 0;
}

u32 vswport::read_vswitch_root(xmlNodePtr root) {
  // The board id of an earlier file stays; everything else starts over.
  release_port_records();
  g_vswitch.num_ports = VSWITCH_DEFAULT_PORTS;
  g_vswitch.prod_serial_number[0] = '\0';
  g_vswitch.intf_name_prefix[0] = '\0';
  u32 status = 0;
  for (xmlNodePtr child = root->children; child && status == 0; child = child->next) {
    trace_node(child);
    for (const RootElement& element : kRootElements) {
      if (!is_element(child, *element.name)) continue;
      status = element.read(child);
      break;
    }
  }
  if (status == 0) trace(VTLOG_NOTICE, MSG_FINISHED, static_cast<int>(g_vswitch.num_ports));
  return status;
}

void vswport::release_port_records() {
  if (g_vswitch.ports) __selva_free(g_vswitch.ports, SELVA_SITE);
  g_vswitch.ports = nullptr;
  g_port_capacity = 0;
}

extern "C" u32 parse_vport_config(const char* path) {
  if (!path) {
    trace(VTLOG_ERROR, MSG_NULL_PATH);
    return VSWITCH_EINVAL;
  }
  xmlDocPtr doc = zos_xml::load(path);
  if (!doc) {
    trace(vswport::kTraceEmergency, MSG_PARSE_FAILED, path);
    abort();
  }
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root) {
    trace(vswport::kTraceEmergency, MSG_NO_ROOT);
    abort();
  }
  u32 status = vswport::read_vswitch_root(root);
  xmlFreeDoc(doc);
  return status;
}

// ---- exported element readers ------------------------------------------------

extern "C" u32 get_str_val(xmlNodePtr node, char* dst) {
  if (!node || !dst) return 0;
  return read_text(node, dst, VSWITCH_ETH_NAME_LEN) ? 1 : 0;
}

extern "C" u32 get_number_val(xmlNodePtr node, s32* out) {
  u32 value = 0;
  if (!node || !out || !read_number(node, kAnyU32, &value)) return 0;
  *out = static_cast<s32>(value);
  return 1;
}

extern "C" u32 get_number_property(xmlNodePtr node, const char* name, s32* out) {
  u32 value = 0;
  if (!node || !name || !out || !read_number_attribute(node, name, kAnyU32, &value)) return 0;
  *out = static_cast<s32>(value);
  return 1;
}

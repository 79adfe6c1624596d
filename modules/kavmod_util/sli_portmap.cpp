// The SLI port map: the file the chassis manager keeps of which line-card GPN
// rides on which supervisor ASIC port, parsed once per change of the file, the
// five lookups over it, and the SLI mode and speed codes.
#include <libxml/parser.h>

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "kavmod_common.h"
#include "portmap_xml.h"
#include "zos.h"
#include "zos_xml.h"

struct stat prev_file_attr;

namespace kavmod {
namespace {

#define SLI_MSGS(X)                                                      \
  X(MSG_UNKNOWN_MODE, "Unknown port_mode returning XFI mode")            \
  X(MSG_UNKNOWN_SPEED, "Unknown speed type returning default 10G speed") \
  X(MSG_TOO_MANY_GPNS, "sli_portmap: slot %d carries more than %u GPNs; the rest are left out")

VTLOG_MESSAGES(sli_msgs, SLI_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(sli_msgs, level, id, ##__VA_ARGS__)

constexpr int kFound = 0;
constexpr int kNotFound = 1;

xmlDocPtr g_doc = nullptr;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ino == b.st_ino;
}

// The parsed file, re-parsed when its modification time or inode changed since
// the last parse; null when it cannot be had. A file that fails to parse is
// not parsed again until it changes.
xmlDocPtr loaded() {
  struct stat st;
  if (zos_stat(KAVMOD_SLI_PORTMAP_FILE, &st) != 0) return nullptr;
  if (same_file(st, prev_file_attr)) return g_doc;
  prev_file_attr = st;
  xmlFreeDoc(g_doc);
  g_doc = zos_xml::load(KAVMOD_SLI_PORTMAP_FILE);
  return g_doc;
}

// ---- codes and texts ----

struct Code {
  const char* text;
  u32 code;
};

constexpr Code kModes[] = {
    {"NRZ_10G", KAVMOD_SLI_MODE_NRZ_10G},
    {"PAM4_60G_R2", KAVMOD_SLI_MODE_PAM4_60G_R2},
    {"PAM4_120G_R4", KAVMOD_SLI_MODE_PAM4_120G_R4},
};
constexpr Code kSpeedsRead[] = {{"DEV_PORT_SPEED_10G", 7}, {"DEV_PORT_SPEED_30G", 13}};
constexpr u32 kFirstSpeedText = 3;
constexpr const char* kSpeedTexts[] = {
    "DEV_PORT_SPEED_10G", "DEV_PORT_SPEED_1G",  "DEV_PORT_SPEED_1G",   "DEV_PORT_SPEED_1G",
    "DEV_PORT_SPEED_10G", "DEV_PORT_SPEED_40G", "DEV_PORT_SPEED_100G", "DEV_PORT_SPEED_25G",
    "DEV_PORT_SPEED_1G",  "DEV_PORT_SPEED_5GB", "DEV_PORT_SPEED_30G",
};

template <size_t N>
const Code* find_code(const Code (&table)[N], const char* text) {
  if (!text) return nullptr;
  for (const Code& c : table)
    if (std::strcmp(c.text, text) == 0) return &c;
  return nullptr;
}

// ---- the walk ----

u16 u16_of(u32 value) { return static_cast<u16>(value); }

bool in_use(xmlNodePtr field) {
  u32 v = 0;
  return xml::number(field, "in_use", &v) && v == 1;
}

// Reads each named attribute into out (cut to 16 bits); false when one is
// absent.
bool numbers(xmlNodePtr field, std::initializer_list<const char*> names, u16* out) {
  for (const char* name : names) {
    u32 v = 0;
    if (!xml::number(field, name, &v)) return false;
    *out++ = u16_of(v);
  }
  return true;
}

u16 number_or_zero(xmlNodePtr field, const char* name) {
  u32 v = 0;
  xml::number(field, name, &v);
  return u16_of(v);
}

// The map element and its "num_fields" (low 16 bits); null when either is
// missing or the count is 0.
xmlNodePtr port_map(xmlDocPtr doc, u16* num_fields) {
  xmlNodePtr map = xml::first_child(xmlDocGetRootElement(doc), "sli_portmap");
  u32 n = 0;
  if (!map || !xml::number(map, "num_fields", &n) || u16_of(n) == 0) return nullptr;
  *num_fields = u16_of(n);
  return map;
}

// Calls take(field) on the "field" elements of the map until it answers true
// (found) or num_fields of them have been examined.
template <typename Take>
int walk(xmlDocPtr doc, Take&& take) {
  u16 num_fields = 0;
  xmlNodePtr map = port_map(doc, &num_fields);
  if (!map) return kNotFound;
  u32 examined = 0;
  for (xmlNodePtr field = xml::first_child(map, "field"); field && examined < num_fields;
       field = xml::next_sibling(field, "field"), ++examined)
    if (in_use(field) && take(field)) return kFound;
  return kNotFound;
}

u32 mode_of(xmlNodePtr field) {
  xml::Text text(field, "sli_mode");
  return vormgr_kavmod_get_dev_port_mode_from_str(text.c_str());
}

void serdes_of(xmlNodePtr field, const char* name, sli_port_info* info) {
  xml::Text text(field, name);
  vormgr_kavmod_sli_parse_serdes_list(text.c_str(), info);
}

const char* skip_blanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// The decimal number at *p (at least one digit, at most 65535); *p moves past it.
bool take_number(const char** p, u16* value) {
  const char* q = *p;
  u32 v = 0;
  for (; *q >= '0' && *q <= '9'; ++q) {
    v = v * 10 + static_cast<u32>(*q - '0');
    if (v > 0xFFFF) return false;
  }
  if (q == *p) return false;
  *p = q;
  *value = static_cast<u16>(v);
  return true;
}

// The first in-use entry of the supervisor port; its attribute `result`.
int sup_lookup(xmlDocPtr doc, const u16* sup, const char* result, u16* out) {
  return walk(doc, [&](xmlNodePtr field) {
    u16 v[4];
    if (!numbers(field, {"sup_asic_id", "sup_core_id", "sup_port_id", result}, v)) return false;
    if (v[0] != sup[0] || v[1] != sup[1] || v[2] != sup[2]) return false;
    *out = v[3];
    return true;
  });
}

bool has_id(xmlNodePtr field, u16 gpn) {
  u16 id = 0;
  return numbers(field, {"id"}, &id) && id == gpn;
}

}  // namespace

namespace sli {

int sup_to_gpn(xmlDocPtr doc, const u16* sup, u16* gpn) { return sup_lookup(doc, sup, "id", gpn); }

int sup_to_slot(xmlDocPtr doc, const u16* sup, u16* slot) { return sup_lookup(doc, sup, "slotnum", slot); }

int gpn_to_sup(xmlDocPtr doc, u16 gpn, sli_port_info* info) {
  return walk(doc, [&](xmlNodePtr field) {
    u16 v[3];
    if (!has_id(field, gpn) || !numbers(field, {"sup_asic_id", "sup_core_id", "sup_port_id"}, v))
      return false;
    info->asic_id = v[0];
    info->core_id = v[1];
    info->port_id = v[2];
    info->mac_port = number_or_zero(field, "sup_mac_port");
    info->mac_core_id = number_or_zero(field, "sup_mac_core_id");
    info->mode = mode_of(field);
    serdes_of(field, "sup_serdes_list", info);
    return true;
  });
}

int gpn_to_lc(xmlDocPtr doc, u16 gpn, sli_port_info* info, u16* slot) {
  return walk(doc, [&](xmlNodePtr field) {
    u16 v[4];
    if (!has_id(field, gpn) || !numbers(field, {"lc_asic_id", "lc_core_id", "lc_port_id", "slotnum"}, v))
      return false;
    info->asic_id = v[0];
    info->core_id = v[1];
    info->port_id = v[2];
    info->mode = mode_of(field);
    serdes_of(field, "lc_serdes_list", info);
    *slot = v[3];
    return true;
  });
}

int slot_gpns(xmlDocPtr doc, u16 slot, u16* count, u16* gpns) {
  *count = 0;
  u16 num_fields = 0;
  if (!port_map(doc, &num_fields)) return kNotFound;
  bool dropped = false;
  walk(doc, [&](xmlNodePtr field) {
    u16 v[2];
    if (!numbers(field, {"slotnum", "id"}, v) || v[0] != slot) return false;
    if (*count < KAVMOD_SLOT_MAX_GPNS)
      gpns[(*count)++] = v[1];
    else
      dropped = true;
    return false;  // every entry of the slot is collected
  });
  if (dropped) TRACE(VTLOG_ERROR, MSG_TOO_MANY_GPNS, static_cast<int>(slot), KAVMOD_SLOT_MAX_GPNS);
  return kFound;
}

}  // namespace sli

void reset_sli() {
  xmlFreeDoc(g_doc);
  g_doc = nullptr;
  std::memset(&prev_file_attr, 0, sizeof prev_file_attr);
}

}  // namespace kavmod

using namespace kavmod;

extern "C" {

int vormgr_kavmod_sup_sli_to_gpn(const u16* sup, u16* gpn) {
  xmlDocPtr doc = sup && gpn ? loaded() : nullptr;
  return doc ? sli::sup_to_gpn(doc, sup, gpn) : kNotFound;
}

int vormgr_kavmod_sup_sli_to_lc_slotnum(const u16* sup, u16* slot) {
  xmlDocPtr doc = sup && slot ? loaded() : nullptr;
  return doc ? sli::sup_to_slot(doc, sup, slot) : kNotFound;
}

int vormgr_kavmod_gpn_to_sup_sli(u16 gpn, sli_port_info* info) {
  xmlDocPtr doc = info ? loaded() : nullptr;
  return doc ? sli::gpn_to_sup(doc, gpn, info) : kNotFound;
}

int vormgr_kavmod_gpn_to_lc_sli_plus_slotnum(u16 gpn, sli_port_info* info, u16* slot) {
  xmlDocPtr doc = info && slot ? loaded() : nullptr;
  return doc ? sli::gpn_to_lc(doc, gpn, info, slot) : kNotFound;
}

int vormgr_kavmod_slotnum_to_lc_gpns(u16 slot, u16* count, u16* gpns) {
  if (!count) return kNotFound;
  *count = 0;
  xmlDocPtr doc = gpns ? loaded() : nullptr;
  return doc ? sli::slot_gpns(doc, slot, count, gpns) : kNotFound;
}

u32 vormgr_kavmod_get_dev_port_mode_from_str(const char* text) {
  if (const Code* c = find_code(kModes, text)) return c->code;
  TRACE(VTLOG_ERROR, MSG_UNKNOWN_MODE);
  return KAVMOD_SLI_MODE_NRZ_10G;
}

u32 vormgr_kavmod_get_dev_port_speed_from_str(const char* text) {
  if (const Code* c = find_code(kSpeedsRead, text)) return c->code;
  TRACE(VTLOG_ERROR, MSG_UNKNOWN_SPEED);
  return 7;
}

const char* vormgr_kavmod_convert_sli_dev_port_mode_to_string(u32 mode) {
  switch (mode) {
    case KAVMOD_SLI_MODE_PAM4_120G_R4:
      return "DEV_PORT_120G_R4";
    case KAVMOD_SLI_MODE_PAM4_60G_R2:
      return "DEV_PORT_60G_R2";
    default:
      return "DEV_PORT_XFI";
  }
}

const char* vormgr_kavmod_convert_dev_port_speed_to_string(u32 code) {
  u32 i = code - kFirstSpeedText;
  return code >= kFirstSpeedText && i < std::size(kSpeedTexts) ? kSpeedTexts[i] : "DEV_PORT_SPEED_1G";
}

u32 vormgr_kavmod_is_sli_bundle_mode(u32 mode) {
  return mode == KAVMOD_SLI_MODE_PAM4_60G_R2 || mode == KAVMOD_SLI_MODE_PAM4_120G_R4;
}

u32 vormgr_kavmod_sli_bundle_num_links(u32 mode) {
  return mode == KAVMOD_SLI_MODE_PAM4_120G_R4 ? 4 : mode == KAVMOD_SLI_MODE_PAM4_60G_R2 ? 2 : 1;
}

u32 vormgr_kavmod_sli_get_port_speed(u32 mode) {
  return mode == KAVMOD_SLI_MODE_PAM4_120G_R4 ? 21 : mode == KAVMOD_SLI_MODE_PAM4_60G_R2 ? 20 : 7;
}

// The writer of the file separates the numbers by a comma and a blank ("4, 5");
// blanks around a number are passed over, so "4,5" and "4,  5" give the numbers
// they hold. A list may end right after a comma ("4,"); numbers past the fourth
// are not kept. Any other text (a character other than a digit, a blank or a
// comma, an empty number, a number past 65535) is refused whole: no number
// from it is kept, not even those before the fault.
int vormgr_kavmod_sli_parse_serdes_list(const char* text, sli_port_info* info) {
  if (!info) return 1;
  std::memset(info->serdes, 0, sizeof info->serdes);
  if (!text) return 0;
  u16 numbers[KAVMOD_SLI_SERDES] = {};
  u32 n = 0;
  const char* p = skip_blanks(text);
  while (*p != '\0') {
    u16 value = 0;
    if (!take_number(&p, &value)) return 1;
    if (n < KAVMOD_SLI_SERDES) numbers[n++] = value;
    p = skip_blanks(p);
    if (*p == '\0') break;
    if (*p != ',') return 1;
    p = skip_blanks(p + 1);
  }
  std::memcpy(info->serdes, numbers, sizeof numbers);
  return 0;
}

}  // extern "C"

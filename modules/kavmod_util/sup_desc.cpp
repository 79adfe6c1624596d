// Supervisor descriptors: the anatomy table and its lookup, the supervisor
// handle, the three descriptors with their SLI and OCI port records (constant
// data built at compile time from the wiring rules), and the accessors.
#include <cstring>
#include <utility>

#include "kavmod_common.h"
#include "kavmod_sup.h"

namespace kavmod {
namespace {

// Message ids with their formats. Each TRACE passes arguments matching its format; for example,
// MSG_SLI_COUNT takes the port count and then the rejected index.
#define SUP_MSGS(X)                                                                            \
  X(MSG_CANT_LOCATE, "Can't locate Anatomy file for spa_type %x rev %x")                       \
  X(MSG_HW_REV, "Failed to get hw rev for supervisor in slot %d")                              \
  X(MSG_REV_ABOVE_6, "Spa Type %x: spa_rev = %x > 6, so returning spa_rev = 6")                \
  X(MSG_MATCHED, "Matched Spa Type %x : %x")                                                   \
  X(MSG_NO_MATCH, "no matched Spa Type %x: SPA rev %x")                                        \
  X(MSG_INVALID_SPA, "Invalid sup_spa in vormgr kavmod desc %s")                               \
  X(MSG_INVALID_DESC, "Invalid sup_desc in vormgr kavmod desc %s")                             \
  X(MSG_ASIC_VERSION, "asic_id:%d asic_type:0x%x")                                             \
  X(MSG_BAD_ASIC_INDEX, "Invalid asic_id %d in vormgr kavmod desc get asic version")           \
  X(MSG_NO_SPA, "Could not find spa")                                                          \
  X(MSG_NO_SUP_DESC, "Could not find sup_desc")                                                \
  X(MSG_INVALID_PARAM, "%s: invalid parameter")                                                \
  X(MSG_NO_SUP_DEC, "Failed to find sup_dec")                                                  \
  X(MSG_SLI_MUX, "Invalid sup_spa in vormgr kavmod is_sli_mux_required")                       \
  X(MSG_TEXT, "%s")                                                                            \
  X(MSG_SLI_COUNT, "get_sli_port_desc: Failed to get sli port desc : num_ports %d sli_idx %d") \
  X(MSG_OCI_COUNT, "Failed to get oci ports: num_ports %d oci_idx %d")

VTLOG_MESSAGES(sup_msgs, SUP_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(sup_msgs, level, id, ##__VA_ARGS__)

constexpr int kBadArg = 2;
// Spa type of the closing row of kavmod_sup_db. Scans stop on it, so it must stay last and must
// not equal a real spa type.
constexpr u32 kEndOfTable = 0xFFFF;
// The spa type that kavmod_get_sup_spa_plugin reports and looks up, whatever card sits in the
// local RP slot.
constexpr u32 kFixedSpaType = 0xC7A;

// ---- Chassis table ----

constexpr chassis_sup_rec kChassisSup[KAVMOD_SUP_CHASSIS_TYPES] = {
    {0, 4, {2, 3}, 0, 200, 300, 2, 4, 370, 4, 17},
    {1, 7, {3, 4}, 0, 300, 400, 3, 8, 540, 8, 17},
    {2, 10, {5, 6}, 0, 500, 600, 4, 8, 700, 8, 17},
};

// ---- SLI port records ----

struct Group {
  // One run of count consecutive SLI ports on one ASIC core.
  u8 asic, core, count;
};

// Fills ASIC, core, local id and position of the ports of each group.
constexpr void lay_out(kavmod_sup_desc& d, const Group* groups, size_t n, u8* position) {
  // Ports are numbered through the groups in order, and the position restarts at 0 in each group.
  // With the Wyncote groups (12, 12, 12, 12, 8, 8), port 13 falls in the second group (ASIC 0,
  // core 1) at position 1, and the total comes to 64. position needs one slot per port; callers
  // size it by KAVMOD_SUP_MAX_SLI_PORTS.
  size_t port = 0;
  for (size_t g = 0; g < n; ++g)
    for (u8 i = 0; i < groups[g].count; ++i, ++port) {
      sli_port_desc& p = d.sli[port];
      p.local_portid = static_cast<u8>(port);
      p.asic_id = groups[g].asic;
      p.asic_core = groups[g].core;
      position[port] = i;
    }
  d.num_sli_ports = static_cast<u16>(port);
}

// Both ends of each pair are inclusive: {8, 15} covers ports 8 through 15.
constexpr bool in_ranges(size_t port, std::initializer_list<std::pair<size_t, size_t>> ranges) {
  for (auto [lo, hi] : ranges)
    if (port >= lo && port <= hi) return true;
  return false;
}

// Backplane id of each Wyncote SLI port, indexed by port number. The 64 entries match the 64 ports
// that lay_out gives the Wyncote groups.
constexpr u8 kWyncoteBp[64] = {1,   7,   13,  19,  0,   6,   12,  18,  24,  25,  30,  31,  36,
                               37,  42,  43,  48,  54,  60,  66,  49,  55,  61,  67,  73,  79,
                               85,  91,  72,  78,  84,  90,  96,  97,  102, 103, 108, 109, 114,
                               115, 120, 126, 132, 138, 121, 127, 133, 139, 145, 151, 157, 163,
                               144, 150, 156, 162, 168, 169, 174, 175, 180, 181, 186, 187};

// Backplane id of each DornachXL SLI port. The 96 entries match 18 × 4 + 12 × 2 ports.
constexpr u8 kDornachBp[96] = {
    6,   0,   12,  18,  1,   7,   13,  19,  2,   8,   14,  20,  24,  30,  25,  31,  38,  39,  67,  61,
    55,  49,  66,  60,  54,  48,  43,  42,  37,  36,  68,  62,  56,  50,  44,  45,  78,  72,  84,  90,
    73,  79,  85,  91,  74,  80,  86,  92,  96,  102, 97,  103, 110, 111, 139, 133, 127, 121, 138, 132,
    126, 120, 115, 114, 109, 108, 140, 134, 128, 122, 116, 117, 144, 150, 156, 162, 180, 181, 186, 187,
    146, 152, 158, 164, 175, 174, 169, 168, 163, 157, 151, 145, 189, 188, 183, 182};

// First internal port of each run of four, group by group.
constexpr u8 kTobelRuns[32] = {0,  8,  16, 4, 28, 24, 12, 8,  0, 20, 16, 24, 4, 0, 8, 16,
                               28, 24, 12, 8, 0,  20, 16, 24, 0, 20, 16, 24, 8, 4, 0, 16};

// Serdes id and internal port both equal the port's position within its group, so they restart at
// 0 on each core. Every port gets oper type 3, which obj_types maps to serdes type 4 and MAC type
// 11.
constexpr void wyncote_sli(kavmod_sup_desc& d) {
  constexpr Group groups[] = {{0, 0, 12}, {0, 1, 12}, {1, 0, 12}, {1, 1, 12}, {2, 0, 8}, {2, 1, 8}};
  u8 pos[KAVMOD_SUP_MAX_SLI_PORTS] = {};
  lay_out(d, groups, 6, pos);
  for (size_t i = 0; i < d.num_sli_ports; ++i) {
    sli_port_desc& p = d.sli[i];
    p.serdes_id = pos[i];
    p.internal_port = pos[i];
    p.sup_bp_id = kWyncoteBp[i];
    // For example, port 10 gets base 48, port 50 gets 24, and port 20 gets 0.
    p.port_id_base = in_ranges(i, {{8, 15}, {32, 39}}) ? 48 : in_ranges(i, {{48, 63}}) ? 24 : 0;
    p.oper_type = 3;
  }
}

// The six groups give 128 ports, which is 32 runs of four: one run per kTobelRuns entry. Serdes
// id, backplane id, port id base and oper type are not set here and keep make_desc's zeroes; oper
// type 0 maps to serdes type 1 and MAC type 0.
constexpr void tobelxl_sli(kavmod_sup_desc& d) {
  constexpr Group groups[] = {{0, 0, 24}, {0, 1, 24}, {1, 0, 24}, {1, 1, 24}, {2, 0, 16}, {2, 1, 16}};
  u8 pos[KAVMOD_SUP_MAX_SLI_PORTS] = {};
  lay_out(d, groups, 6, pos);
  // The run's first internal port plus the offset inside the run. Port 5 is in run 1 at offset 1,
  // giving 8 + 1 = 9.
  for (size_t i = 0; i < d.num_sli_ports; ++i) d.sli[i].internal_port = kTobelRuns[i / 4] + i % 4u;
}

// The six groups give 96 ports, one per kDornachBp entry.
constexpr void dornachxl_sli(kavmod_sup_desc& d) {
  constexpr Group groups[] = {{0, 0, 18}, {0, 1, 18}, {1, 0, 18}, {1, 1, 18}, {2, 0, 12}, {2, 1, 12}};
  u8 pos[KAVMOD_SUP_MAX_SLI_PORTS] = {};
  lay_out(d, groups, 6, pos);
  for (size_t i = 0; i < d.num_sli_ports; ++i) {
    sli_port_desc& p = d.sli[i];
    p.internal_port = pos[i];
    // On ASIC 2 the serdes id is the position plus 4. On ASICs 0 and 1, positions 0–15 map
    // straight, and positions 16 and 17 map to 4–5 on core 0 or 6–7 on core 1. For example, port
    // 34 (ASIC 0, core 1, position 16) gets serdes 6.
    if (p.asic_id == 2)
      p.serdes_id = static_cast<u8>(4 + pos[i]);
    else
      p.serdes_id = pos[i] < 16 ? pos[i] : static_cast<u8>((p.asic_core ? 6 : 4) + pos[i] - 16);
    // Only positions 16 and 17 on ASICs 0 and 1 get oper type 1, which maps to serdes type 8 and
    // MAC type 7; all other ports keep 0.
    p.oper_type = p.asic_id < 2 && pos[i] >= 16 ? 1 : 0;
    p.sup_bp_id = kDornachBp[i];
    // Base 48 for the first list of ranges, and 16 for ports 72–75 and 80–91; ports 76–79 fall in
    // the first list and get 48. For example, port 12 gets 48.
    p.port_id_base =
        in_ranges(i, {{12, 17}, {26, 29}, {34, 35}, {48, 53}, {62, 65}, {70, 71}, {76, 79}, {92, 95}}) ? 48
        : in_ranges(i, {{72, 75}, {80, 83}, {84, 91}})                                                 ? 16
                                                                                                       : 0;
  }
}

// ---- OCI port records ----

constexpr oci_lc_link link(u8 slot, u8 portmap_id) { return {1, slot, portmap_id, 0}; }

// The line-card ends of the eight OCI ports per chassis type (slot 0: none).
constexpr oci_lc_link kOciLinks[8][KAVMOD_SUP_CHASSIS_TYPES] = {
    {{}, {}, link(10, 0)},
    {{}, link(2, 0), link(9, 1)},
    {link(1, 0), link(7, 1), link(1, 2)},
    {link(4, 0), link(1, 0), link(4, 0)},
    {{}, link(5, 1), link(2, 1)},
    {{}, {}, link(3, 2)},
    {{}, link(6, 0), link(7, 0)},
    {{}, {}, link(8, 1)},
};

// ASIC of each OCI port by index: three on ASIC 0, three on ASIC 1, two on ASIC 2.
constexpr u8 kOciAsic[8] = {0, 0, 0, 1, 1, 1, 2, 2};
// Number of the port within its ASIC. Outside TobelXL this is also its MAC and its only serdes id.
constexpr u8 kOciNum[8] = {0, 1, 2, 0, 1, 2, 0, 1};
// Core and MAC of one OCI port. The MAC also becomes the port's single serdes id.
struct CoreMac {
  u8 core, mac;
};
// TobelXL's core and MAC per OCI index, used instead of core 0 with MAC equal to kOciNum.
constexpr CoreMac kTobelOci[8] = {{1, 29}, {1, 28}, {1, 31}, {0, 15}, {0, 13}, {0, 12}, {0, 29}, {0, 28}};

// Each descriptor gets the same eight OCI ports; only the core, the MAC/serdes id and the port
// type depend on tobel. Port type 0 (TobelXL) maps to serdes type 1 and MAC type 0, and type 1
// maps to 8 and 7.
constexpr void oci_ports(kavmod_sup_desc& d, bool tobel) {
  d.num_oci_ports = 8;
  for (u8 i = 0; i < 8; ++i) {
    oci_port_desc& o = d.oci[i];
    CoreMac cm = tobel ? kTobelOci[i] : CoreMac{0, kOciNum[i]};
    o.kind = 2;
    o.oci_port_idx = i;
    o.asic_id = kOciAsic[i];
    o.core_id = cm.core;
    o.mac_id = cm.mac;
    o.serdes_id_set_size = 1;
    o.serdes_ids[0] = cm.mac;
    o.oci_num = kOciNum[i];
    o.port_type = tobel ? 0 : 1;
    o.oper_type = 2;
    o.port_mode = 11;
    o.duplex_mode = 2;
    o.mac_speed = 7;
    o.serdes_speed = 7;
    // Left null where the port has no line-card end on that chassis type. For example, port 2 on
    // chassis type 1 points at slot 7 with portmap id 1, and port 0 has a link only on type 2.
    for (int t = 0; t < KAVMOD_SUP_CHASSIS_TYPES; ++t)
      o.lc_link[t] = kOciLinks[i][t].enable ? &kOciLinks[i][t] : nullptr;
  }
}

// ---- Descriptors ----

struct DescFacts {
  u32 spa_type;
  const char* name;
  u32 sli_type;
  u8 sif_inst;
  u32 sif_speed;
  const char* serdes_lib;
  u32 misc;
  const char* asic_name;
  // These three go into every ASIC record that make_desc builds; asic_type is what
  // vormgr_kavmod_desc_get_asic_version returns.
  u32 asic_w1;
  u32 asic_type;
  u32 asic_word8;
};

// Copies at most 39 characters and never touches the last byte, which the zeroed descriptor leaves
// 0. The text therefore stays terminated even when it is cut.
constexpr void copy_text(char (&out)[40], const char* text) {
  for (size_t i = 0; i < 39 && text[i]; ++i) out[i] = text[i];
}

// Builds a whole descriptor as a constant expression, so the three descriptors are fixed at
// compile time. It starts from a zeroed descriptor and sets speed 7 and mode 11 for all cards.
// Then the sli callback lays out the SLI ports, and oci_ports adds the eight OCI ports.
constexpr kavmod_sup_desc make_desc(const DescFacts& f, void (*sli)(kavmod_sup_desc&), bool tobel) {
  kavmod_sup_desc d{};
  d.spa_type = f.spa_type;
  d.name = f.name;
  d.chassis = chassis_sup;
  d.sli_port_speed = 7;
  d.sli_port_mode = 11;
  d.sli_port_type = f.sli_type;
  // Port fields the callback leaves alone keep the zeroes from the initialization above.
  sli(d);
  oci_ports(d, tobel);
  d.num_sif_inst = f.sif_inst;
  d.max_sif_links = 24;
  d.num_sif_rac = 6;
  d.lanes_per_rac = 4;
  d.sif_serdes_speed = f.sif_speed;
  copy_text(d.serdes_lib, f.serdes_lib);
  d.misc = f.misc;
  d.asic_count = KAVMOD_SUP_ASICS;
  d.asic_name = f.asic_name;
  // Each of the KAVMOD_SUP_ASICS records gets its own index first, then the card's asic_w1,
  // asic_type and asic_word8. The remaining values are the same for every card.
  for (u8 a = 0; a < KAVMOD_SUP_ASICS; ++a)
    d.asics[a] = {a, 2, 1, 0, f.asic_w1, f.asic_type, {0, 0, 48, 1, 0, 48, 0, 2, f.asic_word8, 0, 0, 0}};
  return d;
}

// Per-card facts in DescFacts field order. Through kavmod_sup_db, these descriptors also serve spa
// types other than their own.
constexpr DescFacts kWyncote = {
    0xC7A, "CARDTYPE_WYNCOTE_SUP", 0, 2, 15000000, "libserdes_VK.so", 3, "VK", 0, 0x3E1, 12};
constexpr DescFacts kTobelXl = {
    0xCAA, "CARDTYPE_TOBELXL_SUP", 0, 1, 56250000, "libserdes_VN.so", 3, "VN", 4, 0x477, 0};
constexpr DescFacts kDornachXl = {
    0xCA2, "CARDTYPE_DORNACHXL_SUP", 8, 1, 56250000, "libserdes_ORVEN.so", 7, "ORVEN", 3, 0x432, 12};

// ---- Lookup ----

const kavmod_sup_anatomy* g_last_match = nullptr;
// Hardware revision from the last successful vormgr_kavmod_sup_desc_analyze; 0 until then.
u16 g_last_rev = 0;

// A row matches when one of its revisions equals rev, or when it lists 6 and rev is above 5, so 6
// stands for every later revision. For example, 0xC87 at rev 9 matches the row for revision 6.
bool row_matches(const kavmod_sup_anatomy& row, u32 spa, u32 rev) {
  if (row.spa_type != spa) return false;
  for (u8 r : row.hw_rev)
    if (r == rev || (r == 6 && rev > 5)) return true;
  return false;
}

// The descriptor of a handle, with the handle and descriptor traces of an accessor.
const kavmod_sup_desc* desc_of(const kavmod_sup_spa* spa, const char* what) {
  if (!spa) {
    TRACE(VTLOG_ERROR, MSG_INVALID_SPA, what);
    return nullptr;
  }
  // Both failures end in null: a null handle directly, and a handle without a descriptor by
  // returning that null. Callers therefore answer -1 in either case.
  if (!spa->desc) TRACE(VTLOG_ERROR, MSG_INVALID_DESC, what);
  return spa->desc;
}

// Descriptor of a port-record accessor: 2 after the trace texts given.
const kavmod_sup_desc* port_desc_of(const kavmod_sup_spa* spa, bool out_ok, const char* bad_arg,
                                    const char* no_desc) {
  if (!spa || !out_ok) {
    TRACE(VTLOG_ERROR, MSG_TEXT, bad_arg);
    return nullptr;
  }
  // bad_arg and no_desc are traced as given through MSG_TEXT. out_ok folds the caller's own output
  // check into the same trace.
  if (!spa->desc) TRACE(VTLOG_ERROR, MSG_TEXT, no_desc);
  return spa->desc;
}

// Object types by a record's type field: {SerDes, MAC} dev_port_type codes.
struct ObjTypes {
  u32 value, serdes, mac;
};
// Type field 0 gives serdes 1 and MAC 0, field 1 gives 8 and 7, and field 3 gives 4 and 11; no
// other value has a row.
constexpr ObjTypes kObjTypes[] = {{0, 1, 0}, {1, 8, 7}, {3, 4, 11}};

// Value 3 counts only when sli_allowed is set. OCI lookups pass false, so an OCI port type of 3
// fails like an unknown one.
bool obj_types(u32 value, bool sli_allowed, ObjTypes* out) {
  for (const ObjTypes& t : kObjTypes)
    if (t.value == value && (sli_allowed || t.value != 3)) {
      *out = t;
      return true;
    }
  return false;
}

// Copies one field of a record: 2 for a null record or out.
template <typename Rec, typename T, typename V>
int get_field(const Rec* rec, T* out, V value) {
  // value reads the field from the record, and the result is cast to the output type. Nothing is
  // written when either pointer is null.
  if (!rec || !out) return kBadArg;
  *out = static_cast<T>(value(*rec));
  return 0;
}

// Null for a null port, for a chassis type past the table, or where the port has no link on that
// chassis type.
const oci_lc_link* lc_link(const oci_port_desc* port, u32 chassis_type) {
  if (!port || chassis_type >= KAVMOD_SUP_CHASSIS_TYPES) return nullptr;
  return port->lc_link[chassis_type];
}

}  // namespace

// Puts the lookup cache and the handle globals back to the same values as their definitions, so
// the next lookup starts as after load.
void reset_sup() {
  g_last_match = nullptr;
  g_last_rev = 0;
  std::memset(&sup_spa_plugin0, 0, sizeof sup_spa_plugin0);
  sup_spa_plugin0 = {nullptr, 1, 0, 0xC7A, 3};
  sup_spa_plugin = 0;
}

}  // namespace kavmod

using namespace kavmod;

extern "C" {

// The exported copy of kChassisSup. make_desc stores its address in every descriptor.
constinit const chassis_sup_rec chassis_sup[KAVMOD_SUP_CHASSIS_TYPES] = {kChassisSup[0], kChassisSup[1],
                                                                         kChassisSup[2]};
// Computed at compile time by make_desc. The analyze functions and the kavmod_sup_db rows point at
// these objects.
constinit const kavmod_sup_desc wyncote_sup_desc = make_desc(kWyncote, wyncote_sli, false);
constinit const kavmod_sup_desc tobelxl_sup_desc = make_desc(kTobelXl, tobelxl_sli, true);
constinit const kavmod_sup_desc dornachxl_sup_desc = make_desc(kDornachXl, dornachxl_sli, false);

// The single supervisor handle. kavmod_get_sup_spa_plugin refills it on each call and returns its
// address.
kavmod_sup_spa sup_spa_plugin0 = {nullptr, 1, 0, 0xC7A, 3};
u32 sup_spa_plugin = 0;

const kavmod_sup_desc* kavmod_wyncote_sup_desc_analyze(void) { return &wyncote_sup_desc; }
const kavmod_sup_desc* kavmod_tobelxl_sup_desc_analyze(void) { return &tobelxl_sup_desc; }
const kavmod_sup_desc* kavmod_dornachxl_sup_desc_analyze(void) { return &dornachxl_sup_desc; }

#define ROW(spa, rev, name, desc, fn) \
  { spa, {rev}, name, &desc, fn }
// Scanned in order up to the kEndOfTable row, and the first match wins. TOBEL rows use the TobelXL
// descriptor, WYNCOTEXL25 rows the Wyncote one, and DORNACH the DornachXL one.
constinit const kavmod_sup_anatomy kavmod_sup_db[] = {
    ROW(0xC7A, 2, "CARDTYPE_WYNCOTE_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xC7A, 3, "CARDTYPE_WYNCOTE_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xC7A, 4, "CARDTYPE_WYNCOTE_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xC7A, 5, "CARDTYPE_WYNCOTE_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xC7A, 6, "CARDTYPE_WYNCOTE_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xCA9, 1, "CARDTYPE_TOBEL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCA9, 3, "CARDTYPE_TOBEL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCA9, 4, "CARDTYPE_TOBEL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCA9, 5, "CARDTYPE_TOBEL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCA9, 6, "CARDTYPE_TOBEL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCA9, 7, "CARDTYPE_TOBEL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCAA, 1, "CARDTYPE_TOBELXL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCAA, 2, "CARDTYPE_TOBELXL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCAA, 3, "CARDTYPE_TOBELXL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCAA, 4, "CARDTYPE_TOBELXL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCAA, 5, "CARDTYPE_TOBELXL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCAA, 6, "CARDTYPE_TOBELXL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xCAA, 7, "CARDTYPE_TOBELXL_SUP", tobelxl_sup_desc, kavmod_tobelxl_sup_desc_analyze),
    ROW(0xC87, 5, "CARDTYPE_WYNCOTEXL25_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xC87, 6, "CARDTYPE_WYNCOTEXL25_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xC87, 7, "CARDTYPE_WYNCOTEXL25_SUP", wyncote_sup_desc, kavmod_wyncote_sup_desc_analyze),
    ROW(0xCA1, 1, "CARDTYPE_DORNACH_SUP", dornachxl_sup_desc, kavmod_dornachxl_sup_desc_analyze),
    ROW(0xCA2, 1, "CARDTYPE_DORNACHXL_SUP", dornachxl_sup_desc, kavmod_dornachxl_sup_desc_analyze),
    {kEndOfTable, {}, nullptr, nullptr, nullptr},
};
#undef ROW

// The cached row is returned as soon as its spa type matches, whatever hw_rev is, and without a
// trace; only vormgr_kavmod_sup_desc_analyze sets that cache. Otherwise the rows are scanned, and
// the first row_matches hit is traced and returned.
const kavmod_sup_anatomy* kavmod_find_sup_anatomy(u32 spa_type, u32 hw_rev) {
  module();
  if (g_last_match && g_last_match->spa_type == spa_type) return g_last_match;
  for (const kavmod_sup_anatomy* row = kavmod_sup_db; row->spa_type != kEndOfTable; ++row) {
    if (!row_matches(*row, spa_type, hw_rev)) continue;
    if (hw_rev > 6)
      TRACE(VTLOG_NOTICE, MSG_REV_ABOVE_6, spa_type, hw_rev);
    else
      TRACE(VTLOG_NOTICE, MSG_MATCHED, spa_type, hw_rev);
    return row;
  }
  TRACE(VTLOG_ERROR, MSG_NO_MATCH, spa_type, hw_rev);
  return nullptr;
}

// On success, stores the row and revision for the local spa type and revision getters. Then it
// returns the row's analyze result, which is one of the three constant descriptors.
const kavmod_sup_desc* vormgr_kavmod_sup_desc_analyze(u32 spa_type, u32 hw_rev) {
  const kavmod_sup_anatomy* row = kavmod_find_sup_anatomy(spa_type, hw_rev);
  if (!row) {
    TRACE(VTLOG_NOTICE, MSG_CANT_LOCATE, spa_type, hw_rev);
    return nullptr;
  }
  g_last_match = row;
  g_last_rev = static_cast<u16>(hw_rev);
  return row->analyze();
}

// Refills the handle from the local RP slot: its hardware revision (0 when the read fails), the
// chassis type, and the descriptor for spa type 0xC7A at that revision. The descriptor is null
// when no row matches.
kavmod_sup_spa* kavmod_get_sup_spa_plugin(void) {
  u32 rp = kavmodslot_get_local_rp_slot();
  u16 rev = 0;
  if (!kavmodlib_get_proptree_spa_hw_rev(rp, &rev)) {
    TRACE(VTLOG_ERROR, MSG_HW_REV, rp);
    rev = 0;  // nothing was read
  }
  sup_spa_plugin0.rp_slot = static_cast<u16>(rp);
  sup_spa_plugin0.hw_rev = rev;
  sup_spa_plugin0.spa_type = kFixedSpaType;
  sup_spa_plugin0.chassis_type = kavmodslot_get_chassis_type();
  sup_spa_plugin0.desc = vormgr_kavmod_sup_desc_analyze(kFixedSpaType, rev);
  return &sup_spa_plugin0;
}

// 0xFFFFFFFF until a descriptor lookup has succeeded.
u32 sup_kavmod_get_local_spa_type(void) { return g_last_match ? g_last_match->spa_type : 0xFFFFFFFFu; }

u16 sup_kavmod_get_local_spa_revision(void) { return g_last_rev; }

void kavmod_set_spa_plugin(u32 value) { sup_spa_plugin = value; }

u32 kavmod_get_spa_plugin(void) { return sup_spa_plugin; }

// 0 when card_type returns false; otherwise the type it filled in.
u16 kavmod_get_card_type(u32 slot, int bay) {
  u16 type = 0;
  return card_type(slot, bay, &type) ? type : 0;
}

int vormgr_kavmod_desc_get_asic_count(const kavmod_sup_spa* spa) {
  const kavmod_sup_desc* d = desc_of(spa, "get asic count");
  return d ? d->asic_count : -1;
}

const char* vormgr_kavmod_desc_get_serdes_name(const kavmod_sup_spa* spa) {
  const kavmod_sup_desc* d = desc_of(spa, "get serdes name");
  return d ? d->serdes_lib : nullptr;
}

// Returns the record's asic_type, which make_desc takes from the card facts; for example, Wyncote
// gives 0x3E1.
int vormgr_kavmod_desc_get_asic_version(const kavmod_sup_spa* spa, u32 index) {
  const kavmod_sup_desc* d = desc_of(spa, "get asic version");
  if (!d) return -1;
  // The descriptor holds one record per ASIC; an index past them has none.
  if (index >= KAVMOD_SUP_ASICS || index >= d->asic_count) {
    TRACE(VTLOG_ERROR, MSG_BAD_ASIC_INDEX, index);
    return -1;
  }
  TRACE(VTLOG_NOTICE, MSG_ASIC_VERSION, index, d->asics[index].asic_type);
  return static_cast<int>(d->asics[index].asic_type);
}

// Traces its own texts instead of going through desc_of.
int vormgr_kavmod_desc_max_sli_links(const kavmod_sup_spa* spa) {
  if (!spa) {
    TRACE(VTLOG_ERROR, MSG_NO_SPA);
    return -1;
  }
  if (!spa->desc) {
    TRACE(VTLOG_ERROR, MSG_NO_SUP_DESC);
    return -1;
  }
  // Cut to the low byte. The three descriptors' 64, 128 and 96 ports all fit.
  return spa->desc->num_sli_ports & 0xFF;
}

// Every descriptor has 8 OCI ports, as oci_ports sets.
int vormgr_kavmod_desc_max_oci_links(const kavmod_sup_spa* spa) {
  const kavmod_sup_desc* d = desc_of(spa, "max oci links");
  return d ? d->num_oci_ports & 0xFF : -1;
}

int vormgr_kavmod_desc_num_sif_inst(const kavmod_sup_spa* spa) {
  const kavmod_sup_desc* d = desc_of(spa, "num sif inst");
  return d ? d->num_sif_inst : -1;
}

// Every descriptor has 6 RACs of 4 lanes and at most 24 SIF links, as make_desc sets. num_sif_inst
// is 2 on Wyncote and 1 on the others.
int vormgr_kavmod_desc_num_sif_rac(const kavmod_sup_spa* spa) {
  const kavmod_sup_desc* d = desc_of(spa, "num sif rac");
  return d ? d->num_sif_rac : -1;
}

int vormgr_kavmod_desc_num_lane_per_rac(const kavmod_sup_spa* spa) {
  const kavmod_sup_desc* d = desc_of(spa, "num lane per rac");
  return d ? d->lanes_per_rac : -1;
}

int vormgr_kavmod_desc_max_sif_links(const kavmod_sup_spa* spa) {
  const kavmod_sup_desc* d = desc_of(spa, "max sif links");
  return d ? d->max_sif_links : -1;
}

// Each failure is traced and returns 2; the speed is written only on success.
int vormgr_kavmod_desc_get_sif_serdes_speed(const kavmod_sup_spa* spa, u32* speed) {
  if (!spa || !speed) {
    TRACE(VTLOG_ERROR, MSG_INVALID_PARAM, __func__);
    return kBadArg;
  }
  if (!spa->desc) {
    TRACE(VTLOG_ERROR, MSG_NO_SUP_DEC);
    return kBadArg;
  }
  *speed = spa->desc->sif_serdes_speed;
  return 0;
}

// A null handle gets the larger size, as do spa types 0xCA9 and 0xCAA; every other spa type gets
// half of it.
u32 vormgr_kavmod_desc_get_mmap_halvo_size(const kavmod_sup_spa* spa) {
  if (!spa) return 0x40000000u;
  return one_of(spa->spa_type, {0xCA9, 0xCAA}) ? 0x40000000u : 0x20000000u;
}

// 1 for 0xCA1, 0xCA2, 0xCA9 and 0xCAA. 0 for other types and for a null handle, which is not
// traced here.
u32 vormgr_kavmod_serdes_vendor_init_required(const kavmod_sup_spa* spa) {
  return spa && one_of(spa->spa_type, {0xCA1, 0xCA2, 0xCA9, 0xCAA}) ? 1 : 0;
}

u32 vormgr_kavmod_is_sli_mux_required(const kavmod_sup_spa* spa) {
  if (!spa) {
    TRACE(VTLOG_ERROR, MSG_SLI_MUX);
    return 0;
  }
  return one_of(spa->spa_type, {0xCA9, 0xCAA}) ? 1 : 0;
}

// The chassis type indexes kChassisSup; a type past the table gets 540.
u32 vormgr_kavmod_desc_get_fantray_pwr_req(void) {
  u32 type = kavmodslot_get_chassis_type();
  return type < KAVMOD_SUP_CHASSIS_TYPES ? kChassisSup[type].fantray_pwr_req : 540;
}

u32 vormgr_kavmod_desc_get_serdes_port_speed(void) { return 7; }
u32 vormgr_kavmod_desc_get_asic_revision(void) { return 1; }
u32 vormgr_kavmod_desc_get_sif_serdes_direction_change(void) { return 4; }
u64 vormgr_kavmod_desc_get_platform_bus_addr(void) { return 0x20000000u; }
u32 vormgr_kavmod_desc_get_max_mtu(void) { return 16384; }
u32 vormgr_kavmod_desc_halvo_mmap_sz(void) { return 512; }
u32 vormgr_kavmod_desc_max_core(void) { return 2; }
u32 vormgr_kavmod_desc_serdes_max_links(void) { return 24; }

// The first argument is ignored. It writes 15 when speed is given and returns 1 either way.
u32 vormgr_kavmod_get_sli_speed(u32, u32* speed) {
  if (speed) *speed = 15;
  return 1;
}

// ---- SLI records ----

int vormgr_kavmod_sup_get_sli_port_desc(const kavmod_sup_spa* spa, u32 index, const sli_port_desc** out) {
  const kavmod_sup_desc* d =
      port_desc_of(spa, out != nullptr, "get_sli_port_desc: Failed to get sli port desc: invalid argument",
                   "get_sli_port_desc: Could not find sup_desc");
  if (!d) return kBadArg;
  // Indexes run from 0 to num_sli_ports − 1. The returned pointer points into the constant
  // descriptor.
  if (index >= d->num_sli_ports) {
    TRACE(VTLOG_ERROR, MSG_SLI_COUNT, d->num_sli_ports, index);
    return kBadArg;
  }
  *out = &d->sli[index];
  return 0;
}

// Linear search for the first port whose internal port, ASIC and core all match. Internal ports
// repeat across groups on all three cards, so all three keys are needed.
int vormgr_kavmod_sup_get_sli_port_desc_from_port(const kavmod_sup_spa* spa, u32 internal_port, u32 asic,
                                                  u32 core, const sli_port_desc** out) {
  const kavmod_sup_desc* d =
      port_desc_of(spa, out != nullptr, "get_sli_port_desc_from_port: Failed to get sli port desc",
                   "get_sli_port_desc_from_port: Could not find sup_desc");
  if (!d) return kBadArg;
  for (size_t i = 0; i < d->num_sli_ports; ++i) {
    const sli_port_desc& p = d->sli[i];
    if (p.internal_port == internal_port && p.asic_id == asic && p.asic_core == core) {
      *out = &p;
      return 0;
    }
  }
  TRACE(VTLOG_ERROR, MSG_TEXT, "get_sli_port_desc_from_port:Could not find port desc");
  return kBadArg;
}

// A null type is accepted and left unwritten, unlike the OCI variant. oper type 3 is allowed here.
static int sli_obj_type(const sli_port_desc* port, u32* type, bool serdes, const char* null_text,
                        const char* bad_text) {
  if (!port) {
    TRACE(VTLOG_ERROR, MSG_TEXT, null_text);
    return kBadArg;
  }
  ObjTypes t{};
  if (!obj_types(port->oper_type, true, &t)) {
    TRACE(VTLOG_ERROR, MSG_TEXT, bad_text);
    return kBadArg;
  }
  if (type) *type = serdes ? t.serdes : t.mac;
  return 0;
}

int vormgr_kavmod_sup_get_sli_serdes_obj_type(const sli_port_desc* port, u32* type) {
  return sli_obj_type(port, type, true, "get_sli_serdes_obj_type:port_desc NULL",
                      "get_sli_serdes_obj_type:Invalid Oper type");
}

int vormgr_kavmod_sup_get_sli_mac_obj_type(const sli_port_desc* port, u32* type) {
  return sli_obj_type(port, type, false, "get_sli_mac_obj_type:port_desc NULL",
                      "get_sli_mac_obj_type:Invalid Oper type");
}

// Passes true for out_ok, so a null out is not an error: the call returns 0 without writing. field
// selects the descriptor word through a pointer to member.
static int sli_word(const kavmod_sup_spa* spa, u32* out, u32 kavmod_sup_desc::*field, const char* bad_arg,
                    const char* no_desc) {
  const kavmod_sup_desc* d = port_desc_of(spa, true, bad_arg, no_desc);
  if (!d) return kBadArg;
  if (out) *out = d->*field;
  return 0;
}

int vormgr_kavmod_sup_get_sli_port_speed(const kavmod_sup_spa* spa, u32* out) {
  return sli_word(spa, out, &kavmod_sup_desc::sli_port_speed,
                  "get_sli_port_speed: Failed to get sli speed: invalid argument",
                  "get_sli_port_speed: Could not find sup_desc");
}

int vormgr_kavmod_sup_get_sli_port_mode(const kavmod_sup_spa* spa, u32* out) {
  return sli_word(spa, out, &kavmod_sup_desc::sli_port_mode,
                  "get_sli_port_mode: Failed to get sli port mode : invalid argument",
                  "get_sli_port_mode: Could not find sup_desc");
}

// 0 on Wyncote and TobelXL, and 8 on DornachXL. Speed and mode are 7 and 11 on every card.
int vormgr_kavmod_sup_get_sli_port_type(const kavmod_sup_spa* spa, u32* out) {
  return sli_word(spa, out, &kavmod_sup_desc::sli_port_type,
                  "get_sli_port_type: Failed to get sli port type : invalid argument",
                  "get_sli_port_type: Could not find sup_desc");
}

// Each expansion defines one exported accessor that returns 0 or 2 through get_field.
#define SLI_FIELD(fn, type, expr)                                             \
  int fn(const sli_port_desc* port, type* out) {                              \
    return get_field(port, out, [](const sli_port_desc& p) { return expr; }); \
  }
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_local_portid, u8, p.local_portid)
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_asic_id, u8, p.asic_id)
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_asic_core, u8, p.asic_core)
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_serdes_id, u8, p.serdes_id)
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_sup_bp_id, u8, p.sup_bp_id)
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_port_id_base, u8, p.port_id_base)
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_internal_port, u8, p.internal_port & 0xFF)
SLI_FIELD(vormgr_kavmod_sup_sli_port_desc_get_oper_type, u32, p.oper_type)
#undef SLI_FIELD

// ---- OCI records ----

int vormgr_kavmod_sup_get_oci_port_desc(const kavmod_sup_spa* spa, u32 index, const oci_port_desc** out) {
  // Indexes run from 0 to 7 on every descriptor.
  const kavmod_sup_desc* d = port_desc_of(spa, out != nullptr, "Failed to get oci ports: invalid argument",
                                          "Invalid sup_desc in vormgr kavmod sup get oci port desc");
  if (!d) return kBadArg;
  if (index >= d->num_oci_ports) {
    TRACE(VTLOG_ERROR, MSG_OCI_COUNT, d->num_oci_ports, index);
    return kBadArg;
  }
  *out = &d->oci[index];
  return 0;
}

// Reads port_type rather than oper_type, and rejects 3. For example, a TobelXL OCI port (type 0)
// gives serdes type 1, while the others (type 1) give 8.
static int oci_obj_type(const oci_port_desc* port, u32* type, bool serdes, const char* null_port,
                        const char* null_out, const char* bad_type) {
  if (!port) {
    TRACE(VTLOG_ERROR, MSG_TEXT, null_port);
    return kBadArg;
  }
  if (!type) {
    TRACE(VTLOG_ERROR, MSG_TEXT, null_out);
    return kBadArg;
  }
  ObjTypes t{};
  if (!obj_types(port->port_type, false, &t)) {
    TRACE(VTLOG_ERROR, MSG_TEXT, bad_type);
    return kBadArg;
  }
  *type = serdes ? t.serdes : t.mac;
  return 0;
}

int vormgr_kavmod_sup_get_oci_serdes_obj_type(const oci_port_desc* port, u32* type) {
  return oci_obj_type(port, type, true, "Failed to get_oci_serdes_obj_type:port_desc NULL",
                      "Failed to get_oci_serdes_obj_type:obj_type NULL",
                      "get_oci_serdes_obj_type:Invalid Oper type");
}

int vormgr_kavmod_sup_get_oci_mac_obj_type(const oci_port_desc* port, u32* type) {
  return oci_obj_type(port, type, false, "Failed to get_oci_mac_obj_type:port_desc NULL",
                      "Failed to get_oci_mac_obj_type:obj_type NULL",
                      "get_oci_mac_obj_type:Invalid port type");
}

// Same pattern as SLI_FIELD, over OCI port records.
#define OCI_FIELD(fn, type, expr)                                             \
  int fn(const oci_port_desc* port, type* out) {                              \
    return get_field(port, out, [](const oci_port_desc& p) { return expr; }); \
  }
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_asic_id, u8, p.asic_id)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_core_id, u8, p.core_id)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_mac_id, u8, p.mac_id)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_port_type, u32, p.port_type)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_oper_type, u32, p.oper_type)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_port_mode, u32, p.port_mode)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_duplexmode, u32, p.duplex_mode)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_mac_speed, u32, p.mac_speed)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_serdes_speed, u32, p.serdes_speed)
OCI_FIELD(vormgr_kavmod_sup_port_desc_get_serdes_id_set_size, u32, p.serdes_id_set_size)
#undef OCI_FIELD

int vormgr_kavmod_sup_port_desc_get_serdes_id_set(const oci_port_desc* port, u32 count, u32* out) {
  // count may be 0, which copies nothing and returns 0. It may not exceed the port's set size,
  // which oci_ports sets to 1, nor the array bound.
  if (!port || !out || count > port->serdes_id_set_size || count > KAVMOD_SUP_OCI_SERDES) return kBadArg;
  for (u32 i = 0; i < count; ++i) out[i] = port->serdes_ids[i];
  return 0;
}

// 1 when the port has a line-card link on that chassis type; for example, OCI port 0 is active
// only on chassis type 2.
int vormgr_kavmod_sup_port_desc_get_oci_is_active(const oci_port_desc* port, u32 chassis_type, u32* out) {
  if (!port || !out || chassis_type >= KAVMOD_SUP_CHASSIS_TYPES) return kBadArg;
  *out = lc_link(port, chassis_type) ? 1 : 0;
  return 0;
}

// A port with no link on the chassis type returns 2, the same as a null argument; asking is_active
// first tells the two cases apart.
#define OCI_LINK_FIELD(fn, type, field)                            \
  int fn(const oci_port_desc* port, u32 chassis_type, type* out) { \
    const oci_lc_link* l = lc_link(port, chassis_type);            \
    if (!l || !out) return kBadArg;                                \
    *out = l->field;                                               \
    return 0;                                                      \
  }
// A reachable link always has enable 1, because links that are off are stored as null.
OCI_LINK_FIELD(vormgr_kavmod_sup_port_desc_get_oci_enable, u32, enable)
OCI_LINK_FIELD(vormgr_kavmod_sup_port_desc_get_oci_slot_id, u8, slot)
OCI_LINK_FIELD(vormgr_kavmod_sup_port_desc_get_oci_portmap_id, u8, portmap_id)
#undef OCI_LINK_FIELD

}  // extern "C"

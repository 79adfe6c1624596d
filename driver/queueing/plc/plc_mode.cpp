// Policer selection by logical entity: the policer-mode tables of ports,
// port-VLANs, VLANs, L3 interfaces, clients, groups and CGs, their default
// priorities, the map table, the QoS key builders and the initialisation that
// points every entity at the null policer.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

constexpr u32 kNullPolicer = 0x4200;  // one past the 16,384 + 512 micro-flow policers
constexpr u32 kNullOffset = 127;      // the largest PlcOffset
constexpr u32 kMaxPriority = 15;
constexpr u32 kMaxMapSelect = 63;
constexpr u32 kMaxBase = 0x7FFF;
constexpr u32 kMaxOffset = 63;

// Entity kinds.
enum : u32 { kPort, kVlan, kL3if, kGroup, kClient, kCg, kPortVlan, kKinds };

// Field selectors of the entity setter: index into le_table::field (5 names no field).
enum : u32 {
  kIngressBase = 1,
  kEgressBase,
  kIngressMapSel,
  kIngressPriority,
  kNoField,
  kEgressMapSel,
  kEgressPriority
};

struct le_table {
  u16 reg;
  kel_field_ref field[8];
};
#define LE_TABLE(T)                                                                          \
  {                                                                                          \
    reg::T, {                                                                                \
      {}, fld::T##_IngressPlcIndexBase, fld::T##_EgressPlcIndexBase, fld::T##_IngressMapSel, \
          fld::T##_IngressPriority, {}, fld::T##_EgressMapSel, fld::T##_EgressPriority       \
    }                                                                                        \
  }
const le_table kPortTable = LE_TABLE(PlcModePortTable);
const le_table kVlTable = LE_TABLE(PlcModeVlTable);
const le_table kGroupTable = LE_TABLE(PlcModeGroupTable);
const le_table kClientTable = LE_TABLE(PlcModeClientTable);
const le_table kPvTable = LE_TABLE(PlcModePvTable);
#undef LE_TABLE
// By kind; VLANs and L3 interfaces share one table, CGs have none here.
const le_table* const kTables[kKinds] = {&kPortTable,   &kVlTable, &kVlTable, &kGroupTable,
                                         &kClientTable, nullptr,   &kPvTable};

// L3 interface n is entry count - 1 - n of the VLAN table (16-bit arithmetic).
tev_status l3if_entry(u32 asic, u32 n, u32* entry) {
  u32 count = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::PlcModeVlTable, &count)) return st;
  *entry = (count + (n ^ 0xFFFF)) & 0xFFFF;
  return ERR_ASIC_SW_OK;
}

// One field of an entity's mode entry. An entity number on the every-entry
// wildcard is refused rather than written to every entity.
tev_status set_entity(u32 asic, u32 kind, u32 entity, u32 selector, u32 value) {
  if (kind >= kKinds || !kTables[kind] || selector < kIngressBase || selector > kEgressPriority ||
      selector == kNoField)
    return ERR_ASIC_SW_INVALID_PARAM;
  u32 entry = 0;
  if (tev_status st = kind == kL3if ? l3if_entry(asic, entity, &entry) : tev::computed_entry(entity, &entry))
    return st;
  return tev::field_write(asic, kTables[kind]->field[selector], {.entry = entry}, value);
}

const kel_field_ref kDefaultPriority[kKinds] = {
    fld::PlcModeDefaultPriority_PortLePriority,     fld::PlcModeDefaultPriority_VlanLePriority,
    fld::PlcModeDefaultPriority_L3ifLePriority,     fld::PlcModeDefaultPriority_GroupPriority,
    fld::PlcModeDefaultPriority_ClientLePriority,   fld::PlcModeDefaultPriority_CgPriority,
    fld::PlcModeDefaultPriority_PortVlanLePriority,
};

// The start state of a mode table: map select 0, priority 15, the null policer.
#define NULL_POLICER_FIELDS(T)                                                                       \
  {fld::T##_IngressMapSel, 0}, {fld::T##_EgressMapSel, 0}, {fld::T##_IngressPriority, kMaxPriority}, \
      {fld::T##_EgressPriority, kMaxPriority}, {fld::T##_IngressPlcIndexBase, kNullPolicer}, {       \
    fld::T##_EgressPlcIndexBase, kNullPolicer                                                        \
  }
const tev::field_value kInitPort[] = {NULL_POLICER_FIELDS(PlcModePortTable)};
const tev::field_value kInitPv[] = {NULL_POLICER_FIELDS(PlcModePvTable)};
const tev::field_value kInitVl[] = {NULL_POLICER_FIELDS(PlcModeVlTable)};
const tev::field_value kInitClient[] = {NULL_POLICER_FIELDS(PlcModeClientTable),
                                        {fld::PlcModeClientTable_IngressCgLabel, 0},
                                        {fld::PlcModeClientTable_EgressCgLabel, 0}};
const tev::field_value kInitGroup[] = {NULL_POLICER_FIELDS(PlcModeGroupTable),
                                       {fld::PlcModeGroupTable_IngressCgLabel, 0},
                                       {fld::PlcModeGroupTable_EgressCgLabel, 0}};
const tev::field_value kInitMap[] = {{fld::PlcMapTable_PlcOffset, kNullOffset}};
#undef NULL_POLICER_FIELDS
struct init_step {
  u16 reg;
  const tev::field_value* fields;
  size_t n;
};
const init_step kInitSteps[] = {
    {reg::PlcModePortTable, kInitPort, std::size(kInitPort)},
    {reg::PlcModePvTable, kInitPv, std::size(kInitPv)},
    {reg::PlcModeVlTable, kInitVl, std::size(kInitVl)},
    {reg::PlcModeClientTable, kInitClient, std::size(kInitClient)},
    {reg::PlcModeGroupTable, kInitGroup, std::size(kInitGroup)},
    {reg::PlcMapTable, kInitMap, std::size(kInitMap)},
};

// Entry of a QoS key builder.
tev_status key_builder(u32 asic, u32 entry, u32 base, u32 mask, u32 shift) {
  const tev::field_value fields[] = {{fld::PlcQosKeyBuilder_TrustTableBase, base},
                                     {fld::PlcQosKeyBuilder_PlcQosKbMask, mask},
                                     {fld::PlcQosKeyBuilder_PlcQosKbShift, shift}};
  return tev::write_from_zero(asic, reg::PlcQosKeyBuilder, {.entry = entry}, fields, on_fail::stop);
}

}  // namespace

extern "C" {

tev_status tev_qim_plc_le_set_priority(u32 asic, u32, u32 kind, u32 entity, u32 ingress, u32 priority) {
  if (priority > kMaxPriority) return ERR_ASIC_SW_INVALID_PARAM;
  return set_entity(asic, kind, entity, ingress ? kIngressPriority : kEgressPriority, priority);
}

tev_status tev_qim_plc_le_set_mapsel(u32 asic, u32, u32 kind, u32 entity, u32 ingress, u32 map_select) {
  if (map_select > kMaxMapSelect) return ERR_ASIC_SW_INVALID_PARAM;
  return set_entity(asic, kind, entity, ingress ? kIngressMapSel : kEgressMapSel, map_select);
}

// Ingress first; a failed ingress write ends the operation.
tev_status tev_qim_plc_le_set_policer_base(u32 asic, u32, u32 kind, u32 entity, u32 ingress, u32 egress,
                                           u32 base) {
  if (base > kMaxBase) return ERR_ASIC_SW_INVALID_PARAM;
  if (ingress) {
    const tev_status st = set_entity(asic, kind, entity, kIngressBase, base);
    if (st || !egress) return st;
  }
  return egress ? set_entity(asic, kind, entity, kEgressBase, base) : ERR_ASIC_SW_OK;
}

// No offset is programmed through this operation: it checks its arguments
// (and, for an L3 interface, that the VLAN table can be sized) and refuses.
tev_status tev_qim_plc_le_set_offset(u32 asic, u32, u32 kind, u32, u32 flag, u32 offset) {
  if (offset > kMaxOffset) return ERR_ASIC_SW_INVALID_PARAM;
  if (!flag) return ERR_ASIC_SW_OK;
  if (kind != kL3if) return ERR_ASIC_SW_INVALID_PARAM;
  u32 count = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::PlcModeVlTable, &count)) return st;
  return ERR_ASIC_SW_INVALID_PARAM;
}

tev_status tev_qim_get_num_plc_mode_vlanL3if(u32 asic, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  *count = 0;
  return asic_get_reg_num_entries(asic, reg::PlcModeVlTable, count);
}

// The default priorities are 3 bits wide: the access layer refuses above 7.
tev_status tev_qim_set_plc_default_priority(u32 asic, u32, u32 kind, u32 priority) {
  if (kind >= kKinds) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::field_write(asic, kDefaultPriority[kind], {}, priority);
}

// Entry index + labels x map, written whole with the offset in its low 7 bits.
tev_status tev_qim_program_plc_maptable(u32 asic, u32, u32 map, u32 index, u32 offset) {
  u32 entry = 0;
  const u64 labels = static_cast<u64>(tev_qim_get_num_qos_labels());
  if (tev_status st = tev::computed_entry(u64{index} + labels * map, &entry)) return st;
  return tev::word_write<reg::PlcMapTable>(asic, {.entry = entry}, offset);
}

tev_status tev_qim_program_plc_dscp_keybuilder(u32 asic) { return key_builder(asic, 0, 0, 2, 2); }
tev_status tev_qim_program_plc_cos_keybuilder(u32 asic) { return key_builder(asic, 1, 8, 5, 5); }

// Table by table, every entry at once; the first failing table ends it. The CG
// table last: both priorities 15, both offsets 0, the settings not checked.
tev_status tev_qim_program_mf_policer_init(u32 asic) {
  for (const init_step& s : kInitSteps)
    if (tev_status st = tev::write_from_zero(asic, s.reg, tev::kEveryEntry, s.fields, s.n, on_fail::stop))
      return st;
  const tev::field_value cg[] = {{fld::PlcModeCgTable_IngressPriority, kMaxPriority},
                                 {fld::PlcModeCgTable_EgressPriority, kMaxPriority}};
  return tev::write_from_zero(asic, reg::PlcModeCgTable, tev::kEveryEntry, cg, tev::write_whatever);
}

u32 tev_qim_get_null_policer(void) { return kNullPolicer; }
u32 tev_qim_get_null_policer_offset(void) { return kNullOffset; }

}  // extern "C"

// QoS classification: the IPP and EPP QoS mode entries of ports, port-VLANs,
// VLANs or L3 interfaces and clients with their default priorities, the IPP
// label mutation table, the trust classifier (associated data, sub-tables, the
// one-bit TCAM entries and the fallback profiles), the FPE default CoS, the
// exception registers of the queueing blocks and the capability record.
#include <algorithm>
#include <iterator>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// The single-field accessors of a QoS mode entry.
enum le_field : u8 { kIppMutation, kIppPriority, kEppPriority, kEppMutation };

// The QoS mode tables of one kind of logical entity.
struct le_kind {
  // Register of the IPP QoS mode table. The trust setter and getter write and read this table
  // only.
  u16 ipp;
  kel_field_ref use_default, fallback, label;  // the trust fields, in the order they are set
  kel_field_ref field[4];                      // by le_field
};
// Builds one le_kind by pasting K into register and field names. The field[] order must match
// le_field, and the EPP mutation slot is the translationTableIndex field.
#define LE_KIND(K)                                                                                    \
  {                                                                                                   \
    reg::IppQosMode##K, fld::IppQosMode##K##_useLeDefault, fld::IppQosMode##K##_fallbackProfileLabel, \
        fld::IppQosMode##K##_qosLabel,                                                                \
        {fld::IppQosMode##K##_mutationTableIndex, fld::IppQosMode##K##_qosPriority,                   \
         fld::EppQosMode##K##_qosPriority, fld::EppQosMode##K##_translationTableIndex},               \
  }
// Indexes kKinds, so its order must match the initializer below.
enum kind : u8 { kPort, kPortVlan, kVlanL3if, kClient };
// Built with LE_KIND in kind order: port, port-VLAN, VLAN/L3 interface, client.
const le_kind kKinds[] = {LE_KIND(Port), LE_KIND(PortVlan), LE_KIND(VlanL3if), LE_KIND(Client)};
#undef LE_KIND

// Entries from the caller go through tev::computed_entry: one on the every-entry
// wildcard is refused with 0x8 like an entry past the table, instead of
// reaching every entry.

tev_status set_trust(u32 asic, kind k, u32 entity, const le_trust_params* p) {
  // A null parameter block is refused before the entity is checked.
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  // A wildcard or otherwise refused entity returns that status with nothing written.
  if (tev_status st = tev::computed_entry(entity, &c.entry)) return st;
  const le_kind& t = kKinds[k];
  // Each member is widened to u32. The three fields go into one modify of the entity's IPP entry,
  // in the order le_kind lists them.
  const tev::field_value trust[] = {{t.use_default, u32{p->use_le_default}},
                                    {t.fallback, u32{p->fallback_profile_label}},
                                    {t.label, u32{p->qos_label}}};
  return tev::modify(asic, t.ipp, c, trust, on_fail::stop);
}

tev_status get_trust(u32 asic, kind k, u32 entity, le_trust_params* p) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entity, &c.entry)) return st;
  const le_kind& t = kKinds[k];
  // TEV_RECORD_FIELD pairs each le_trust_params member with its field, so read_record fills the
  // struct from the same three fields that set_trust writes.
  const tev::record_field rows[] = {TEV_RECORD_FIELD(le_trust_params, use_le_default, t.use_default),
                                    TEV_RECORD_FIELD(le_trust_params, fallback_profile_label, t.fallback),
                                    TEV_RECORD_FIELD(le_trust_params, qos_label, t.label)};
  return tev::read_record(asic, t.ipp, c, p, rows, on_fail::stop);
}

// No null check is needed because the value comes by value; only the entity is checked.
tev_status set_field(u32 asic, kind k, le_field f, u32 entity, u32 value) {
  tev::at c;
  if (tev_status st = tev::computed_entry(entity, &c.entry)) return st;
  // f picks the field from kKinds[k].field, so an IPP field goes to that kind's IPP table and an
  // EPP field to its EPP table.
  return tev::field_write(asic, kKinds[k].field[f], c, value);
}

// A read of an entity past its table is refused (0x8) before any access.
tev_status get_field(u32 asic, const kel_field_ref& f, u32 entity, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entity, &c.entry)) return st;
  return tev::field_read_in_table(asic, f, c, out);
}
// Kind-and-field form used by the generated getters. The field-reference form also serves the
// mutation-table getter.
tev_status get_field(u32 asic, kind k, le_field f, u32 entity, u32* out) {
  return get_field(asic, kKinds[k].field[f], entity, out);
}

// Default priorities of one side: the port-VLAN (and recirculation) priorities
// keep their values.
#define DEFAULT_PRIORITIES(P)                                                                            \
  tev_status set_##P##_default_priorities(u32 asic, const le_default_priorities* p) {                    \
    if (!p) return ERR_ASIC_SW_NULL_PARAM;                                                               \
    const tev::field_value prio[] = {{fld::P##QosModeDefaultPriority_PortLePriority, u32{p->port}},      \
                                     {fld::P##QosModeDefaultPriority_vlanLePriority, u32{p->vlan}},      \
                                     {fld::P##QosModeDefaultPriority_L3ifLePriority, u32{p->l3if}},      \
                                     {fld::P##QosModeDefaultPriority_clientLePriority, u32{p->client}}}; \
    return tev::modify(asic, reg::P##QosModeDefaultPriority, {}, prio, on_fail::stop);                   \
  }
// Expands into set_Ipp_default_priorities and set_Epp_default_priorities. Each writes the four
// listed priorities of its side's single register in one modify at the default location.
DEFAULT_PRIORITIES(Ipp)
DEFAULT_PRIORITIES(Epp)
#undef DEFAULT_PRIORITIES

// The TCAM key runs from the most significant bit of Y word 0 (key bit 0) to
// bit 0 of Y word 2 (key bit 93); each word holds a run of key bits whose last
// one sits at bit 0.
struct key_word {
  u32 first, last;
  kel_field_ref y;
};
// Word 0 holds key bits 0 to 29 (30 bits), and words 1 and 2 hold 32 each, so there are 94 key
// bits in all.
const key_word kKeyWords[] = {{0, 29, fld::IppQosNptTcam_QosNptTcamYWord0},
                              {30, 61, fld::IppQosNptTcam_QosNptTcamYWord1},
                              {62, 93, fld::IppQosNptTcam_QosNptTcamYWord2}};
// Returns the Y bit of key_bit within w, or 0 if the bit lies in another word. Key bit 5 gives 1
// << 24 in word 0, key bit 30 gives 1 << 31 in word 1, and key bit 93 gives 1 in word 2. The shift
// stays within 0 to 31 because no word spans more than 32 key bits.
u32 key_bit_in(const key_word& w, u32 key_bit) {
  return key_bit >= w.first && key_bit <= w.last ? 1u << (w.last - key_bit) : 0;
}

// The default CoS setter accepts CoS values 0 to 7 and refuses 8 and above.
constexpr u32 kMaxCos = 7;
// Bit position from which the PHF select counts back in 4-bit steps.
constexpr u32 kLastPhfPosition = 400;

// The exception-register names are counted once, on first request.
struct except_count {
  // False until the list has been walked, and false again after a reset.
  bool counted;
  u32 count;
};
// Process-wide cache shared by the count and name lookups.
except_count g_except{};
// The registration runs during static initialization. The callback clears the cache, so the next
// request walks the list again.
const bool g_except_reset = tev::register_reset([](void*) { g_except = {}; });

// Walks tev_qos_except_registers up to its first null, which gives 124 with the list as written.
u32 except_registers() {
  if (!g_except.counted) {
    u32 n = 0;
    while (tev_qos_except_registers[n]) ++n;
    g_except = {true, n};
  }
  return g_except.count;
}
// The name at index, or null past the list.
const char* except_name(u32 index) {
  // An index at or past the count yields null, which both callers turn into
  // ERR_ASIC_SW_NULL_PARAM.
  return index < except_registers() ? tev_qos_except_registers[index] : nullptr;
}

}  // namespace

extern "C" {

// Names are in block order (IPF, EPF, NIF, SIF, AQM, SQS, PBC, IGR). The trailing null ends the
// walk in except_registers, and any slots the size leaves beyond the listed names are null too.
const char* const tev_qos_except_registers[TEV_QOS_EXCEPT_REGISTERS + 1] = {
    "IpfExceptionInterruptA0",
    "IpfExceptionInterruptA1",
    "IpfExceptionInterruptA2",
    "IpfExceptionInterruptA3",
    "IpfExceptionInterruptA4",
    "IpfExceptionInterruptA5",
    "IpfExceptionInterruptA6",
    "IpfExceptionInterruptA7",
    "IpfExceptionInterruptA8",
    "IpfExceptionInterruptA9",
    "EpfExceptionInterruptA0",
    "EpfExceptionInterruptA1",
    "EpfExceptionInterruptA2",
    "EpfExceptionInterruptA3",
    "NifExceptionInterruptA0",
    "NifExceptionInterruptA1",
    "NifExceptionInterruptA2",
    "NifExceptionInterruptA3",
    "NifExceptionInterruptA4",
    "NifExceptionInterruptA5",
    "NifExceptionInterruptA6",
    "NifExceptionInterruptA7",
    "NifExceptionInterruptA8",
    "NifExceptionInterruptA9",
    "NifExceptionInterruptA10",
    "NifExceptionInterruptA11",
    "NifExceptionInterruptA12",
    "NifExceptionInterruptA13",
    "NifExceptionInterruptA14",
    "NifExceptionInterruptA15",
    "NifExceptionInterruptA16",
    "NifExceptionInterruptA17",
    "NifExceptionInterruptA18",
    "NifExceptionInterruptA19",
    "NifExceptionInterruptA20",
    "NifExceptionInterruptA21",
    "NifExceptionInterruptA22",
    "NifExceptionInterruptA23",
    "NifExceptionInterruptA24",
    "NifExceptionInterruptA25",
    "NifExceptionInterruptA26",
    "NifExceptionInterruptA27",
    "NifExceptionInterruptA28",
    "NifExceptionInterruptA29",
    "NifExceptionInterruptA30",
    "NifExceptionInterruptA31",
    "NifExceptionInterruptA32",
    "NifExceptionInterruptA33",
    "NifExceptionInterruptA34",
    "NifExceptionInterruptA35",
    "NifExceptionInterruptA36",
    "NifExceptionInterruptA37",
    "NifExceptionInterruptA38",
    "NifExceptionInterruptA39",
    "NifExceptionInterruptA40",
    "NifExceptionInterruptA41",
    "NifExceptionInterruptA42",
    "NifExceptionInterruptA43",
    "NifExceptionInterruptA44",
    "NifExceptionInterruptA45",
    "NifExceptionInterruptA46",
    "NifExceptionInterruptA47",
    "NifExceptionInterruptA48",
    "NifExceptionInterruptA49",
    "NifExceptionInterruptA50",
    "NifExceptionInterruptA51",
    "NifExceptionInterruptA52",
    "NifExceptionInterruptA53",
    "NifExceptionInterruptA54",
    "NifExceptionInterruptA55",
    "NifExceptionInterruptA56",
    "NifExceptionInterruptA57",
    "NifExceptionInterruptA58",
    "SifExceptionInterruptA0",
    "SifExceptionInterruptA1",
    "SifExceptionInterruptA2",
    "SifExceptionInterruptA3",
    "SifExceptionInterruptA4",
    "SifExceptionInterruptA5",
    "SifExceptionInterruptA6",
    "SifExceptionInterruptA7",
    "SifExceptionInterruptA8",
    "SifExceptionInterruptA9",
    "SifExceptionInterruptA10",
    "SifExceptionInterruptA11",
    "SifExceptionInterruptA12",
    "AqmExceptionInterruptA0",
    "AqmExceptionInterruptA1",
    "AqmExceptionInterruptA2",
    "AqmExceptionInterruptA3",
    "AqmExceptionInterruptA4",
    "SqsExceptionInterruptA0",
    "SqsExceptionInterruptA1",
    "PbcExceptionInterruptA0",
    "PbcExceptionInterruptA1",
    "PbcExceptionInterruptA2",
    "PbcExceptionInterruptA3",
    "PbcExceptionInterruptA4",
    "PbcExceptionInterruptA5",
    "PbcExceptionInterruptA6",
    "PbcExceptionInterruptA7",
    "PbcExceptionInterruptA8",
    "PbcExceptionInterruptA9",
    "PbcExceptionInterruptA10",
    "PbcExceptionInterruptA11",
    "PbcExceptionInterruptA12",
    "PbcExceptionInterruptA13",
    "PbcExceptionInterruptA14",
    "IgrExceptionInterruptA0",
    "IgrExceptionInterruptA1",
    "IgrExceptionInterruptA2",
    "IgrExceptionInterruptA3",
    "IgrExceptionInterruptA4",
    "IgrExceptionInterruptA5",
    "IgrExceptionInterruptA6",
    "IgrExceptionInterruptA7",
    "IgrExceptionInterruptA8",
    "IgrExceptionInterruptA9",
    "IgrExceptionInterruptA10",
    "IgrExceptionInterruptA11",
    "IgrExceptionInterruptA12",
    "IgrExceptionInterruptA13",
    "IgrExceptionInterruptA14",
    "IgrExceptionInterruptA15",
    nullptr,
};

// ---- QoS mode entries of the logical entities ----

// Trust parameters of each kind: setter, getter, kind.
// clang-format off
#define QOS_LE_TRUST_OPS(X)                                                                        \
  X(tev_qim_set_ipp_port_le_trust_params, tev_qim_get_ipp_port_le_trust_params, kPort)             \
  X(tev_qim_set_ipp_portvlan_le_trust_params, tev_qim_get_ipp_portvlan_le_trust_params, kPortVlan) \
  X(tev_qim_set_ipp_vlanl3if_le_trust_params, tev_qim_get_ipp_vlanl3if_le_trust_params, kVlanL3if) \
  X(tev_qim_set_ipp_client_le_trust_params, tev_qim_get_ipp_client_le_trust_params, kClient)
// clang-format on
// Single-field pairs: setter, getter, kind, field.
// clang-format off
#define QOS_LE_FIELD_OPS(X)                                                                                                      \
  X(tev_qim_set_ipp_port_le_mutation_table_index, tev_qim_get_ipp_port_le_mutation_table_index, kPort, kIppMutation)             \
  X(tev_qim_set_ipp_port_le_qos_priority, tev_qim_get_ipp_port_le_qos_priority, kPort, kIppPriority)                             \
  X(tev_qim_set_epp_port_le_qos_priority, tev_qim_get_epp_port_le_qos_priority, kPort, kEppPriority)                             \
  X(tev_qim_set_epp_port_le_mutation_table_index, tev_qim_get_epp_port_le_mutation_table_index, kPort, kEppMutation)             \
  X(tev_qim_set_ipp_portvlan_le_mutation_table_index, tev_qim_get_ipp_portvlan_le_mutation_table_index, kPortVlan, kIppMutation) \
  X(tev_qim_set_ipp_portvlan_le_qos_priority, tev_qim_get_ipp_portvlan_le_qos_priority, kPortVlan, kIppPriority)                 \
  X(tev_qim_set_epp_portvlan_le_qos_priority, tev_qim_get_epp_portvlan_le_qos_priority, kPortVlan, kEppPriority)                 \
  X(tev_qim_set_epp_portvlan_le_mutation_table_index, tev_qim_get_epp_portvlan_le_mutation_table_index, kPortVlan, kEppMutation) \
  X(tev_qim_set_ipp_vlanl3if_le_mutation_table_index, tev_qim_get_ipp_vlanl3if_le_mutation_table_index, kVlanL3if, kIppMutation) \
  X(tev_qim_set_ipp_vlanl3if_le_qos_priority, tev_qim_get_ipp_vlanl3if_le_qos_priority, kVlanL3if, kIppPriority)                 \
  X(tev_qim_set_epp_vlanl3if_le_qos_priority, tev_qim_get_epp_vlanl3if_le_qos_priority, kVlanL3if, kEppPriority)                 \
  X(tev_qim_set_epp_vlanl3if_le_mutation_table_index, tev_qim_get_epp_vlanl3if_le_mutation_table_index, kVlanL3if, kEppMutation) \
  X(tev_qim_set_ipp_client_le_mutation_table_index, tev_qim_get_ipp_client_le_mutation_table_index, kClient, kIppMutation)       \
  X(tev_qim_set_ipp_client_le_qos_priority, tev_qim_get_ipp_client_le_qos_priority, kClient, kIppPriority)                       \
  X(tev_qim_set_epp_client_le_qos_priority, tev_qim_get_epp_client_le_qos_priority, kClient, kEppPriority)                       \
  X(tev_qim_set_epp_client_le_mutation_table_index, tev_qim_get_epp_client_le_mutation_table_index, kClient, kEppMutation)
// clang-format on
#define QOS_DEFINE_LE_TRUST_OPS(set, get, K)                            \
  tev_status set(u32 asic, u32, u32 entity, const le_trust_params* p) { \
    return set_trust(asic, K, entity, p);                               \
  }                                                                     \
  tev_status get(u32 asic, u32, u32 entity, le_trust_params* p) { return get_trust(asic, K, entity, p); }
// Each pair becomes a setter and a getter whose unnamed second argument is ignored.
#define QOS_DEFINE_LE_FIELD_OPS(set, get, K, F)                                                         \
  tev_status set(u32 asic, u32, u32 entity, u32 value) { return set_field(asic, K, F, entity, value); } \
  tev_status get(u32 asic, u32, u32 entity, u32* value) { return get_field(asic, K, F, entity, value); }
// Four trust lines and sixteen field lines expand into 40 exported functions.
QOS_LE_TRUST_OPS(QOS_DEFINE_LE_TRUST_OPS)
QOS_LE_FIELD_OPS(QOS_DEFINE_LE_FIELD_OPS)
#undef QOS_DEFINE_LE_FIELD_OPS
#undef QOS_DEFINE_LE_TRUST_OPS

tev_status tev_qim_le_set_ipp_default_priority(u32 asic, u32, const le_default_priorities* prio) {
  // The second argument is ignored, and the IPP register is the only one touched.
  return set_Ipp_default_priorities(asic, prio);
}
tev_status tev_qim_le_set_epp_default_priority(u32 asic, u32, const le_default_priorities* prio) {
  // The same holds for the EPP side.
  return set_Epp_default_priorities(asic, prio);
}

// Every entry of the eight mode tables at once, IPP tables first; all eight
// writes are made.
tev_status tev_qim_le_qos_priority_init(u32 asic, u32, u32 priority) {
  tev_status st = ERR_ASIC_SW_OK;
  // The outer loop runs over the field and the inner over the kinds: IPP port, port-VLAN, VLAN/L3
  // interface and client, then the same four on the EPP side. Mutation indices and trust fields
  // are not touched.
  for (le_field f : {kIppPriority, kEppPriority})
    for (const le_kind& k : kKinds) st |= tev::field_write(asic, k.field[f], tev::kEveryEntry, priority);
  // Statuses are ORed, so a failure in one table shows in the result without stopping the others.
  return st;
}

tev_status tev_get_num_ipp_vlanl3if(u32 asic, u32* count) {
  // Entry count of the IPP VLAN/L3 interface mode table, the one mode table whose size is exported
  // here.
  return tev::entry_count(asic, reg::IppQosModeVlanL3if, count);
}

// ---- Label mutation and the trust classifier ----

tev_status tev_qim_set_qoslabel_map(u32 asic, u32, u32 entry, u32 label) {
  tev::at c;
  // A wildcard entry is refused, so one call never rewrites the whole mutation table.
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  // The label is passed on as given; no range check is made here.
  return tev::field_write(asic, fld::IppQosMutationTable_qosLabel, c, label);
}
tev_status tev_qim_get_ipp_mutation_entry(u32 asic, u32, u32 entry, u32* label) {
  // Goes through get_field, so a null out and a refused entry both fail before any access.
  return get_field(asic, fld::IppQosMutationTable_qosLabel, entry, label);
}

// The select counts 4-bit steps back from bit position 400, in unsigned
// arithmetic: a position past 400 wraps and is refused by the 7-bit field.
tev_status tev_qim_set_trust_table(u32 asic, u32, u32 entry, const qos_npt_trust_params* p) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  const tev::field_value ad[] = {{fld::IppQosNptAd_QosNptSubTable, p->sub_table},
                                 {fld::IppQosNptAd_QosPhfMask, p->phf_mask},
                                 {fld::IppQosNptAd_QosPhfShift, p->phf_shift},
                                 {fld::IppQosNptAd_QosPhfSelect, (kLastPhfPosition - p->phf_position) >> 2}};
  return tev::write_from_zero(asic, reg::IppQosNptAd, c, ad, on_fail::stop);
}

tev_status tev_qim_set_ipp_mutation_subtable(u32 asic, u32, u32 entry, const qos_subtable_params* p) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  const tev::field_value sub[] = {{fld::IppQosSubTableConfig_SubTableBase, p->base},
                                  {fld::IppQosSubTableConfig_SubTableSize, p->size}};
  return tev::write_from_zero(asic, reg::IppQosSubTableConfig, c, sub, on_fail::stop);
}

// An entry that matches on one key bit: X all zero, one Y bit (none for a key
// bit past 93).
tev_status tev_qim_set_ipp_tcam_table_entry(u32 asic, u32, u32 entry, u32 key_bit) {
  tev::at c;
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  // The X words are zero and at most one Y word gets a bit. Key bit 40 sets 1 << 21 in Y word 1
  // and leaves words 0 and 2 zero.
  const tev::field_value tcam[] = {{fld::IppQosNptTcam_QosNptTcamXWord0, 0},
                                   {fld::IppQosNptTcam_QosNptTcamXWord1, 0},
                                   {fld::IppQosNptTcam_QosNptTcamXWord2, 0},
                                   {kKeyWords[0].y, key_bit_in(kKeyWords[0], key_bit)},
                                   {kKeyWords[1].y, key_bit_in(kKeyWords[1], key_bit)},
                                   {kKeyWords[2].y, key_bit_in(kKeyWords[2], key_bit)}};
  return tev::write_from_zero(asic, reg::IppQosNptTcam, c, tcam, on_fail::stop);
}

tev_status tev_qim_ipp_invalidate_tcam_entries(u32 asic) {
  // img has the register's image type and is then filled with all-ones words.
  tev::image_of<reg::IppQosNptTcam> img;
  std::fill(img.w, img.w + regwords::IppQosNptTcam, ~0u);
  // A single write reaches every entry of the TCAM, unlike the per-entry setter above, which
  // zeroes the X words.
  return tev::reg_write(asic, reg::IppQosNptTcam, tev::kEveryEntry, img.w);
}

tev_status tev_qim_set_ipp_fallback_table_entry(u32 asic, u32, u32 entry, const qos_fallback_profile* p) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  // The code count comes from the field array. The static_assert ties it to
  // qos_fallback_profile::npt, so the loop can read p->npt[i] for every field.
  constexpr size_t kCodes = std::size(fld::IppFallbackProfileTable_NPTN);
  static_assert(kCodes == std::size(qos_fallback_profile{}.npt));
  tev::field_value codes[kCodes];
  // Code i of the profile goes to the i-th NPT field of the entry.
  for (size_t i = 0; i < kCodes; ++i) codes[i] = {fld::IppFallbackProfileTable_NPTN[i], p->npt[i]};
  // All codes land in the one entry through write_from_zero.
  return tev::write_from_zero(asic, reg::IppFallbackProfileTable, c, codes, kCodes, on_fail::stop);
}

// The port's entry of the first FPE only.
tev_status tev_qim_le_set_default_cos(u32 asic, u32, u32 port, u32 cos) {
  // The CoS is checked first, so a CoS of 8 fails with ERR_ASIC_SW_PARAM even for a refused port.
  if (cos > kMaxCos) return ERR_ASIC_SW_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(port, &c.entry)) return st;
  return tev::field_write(asic, fld::FpePortDefaultsTable_portDefaultsNibble0, c, cos);
}

// ---- Exception registers ----

tev_status tev_get_num_entries_qos_except_regs(u32, u32* count) {
  // A null count pointer is refused. The ASIC argument is ignored because the list is fixed.
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  *count = except_registers();
  return ERR_ASIC_SW_OK;
}

// The text is the caller's to free.
tev_status tev_qim_show_qos_except_regs(u32 asic, u32 core, u32 index, char** text, u32 per_field) {
  if (!text) return ERR_ASIC_SW_NULL_PARAM;
  // An index past the list gives ERR_ASIC_SW_NULL_PARAM, the same status as a null text pointer.
  const char* name = except_name(index);
  if (!name) return ERR_ASIC_SW_NULL_PARAM;
  // core is narrowed to u8, so only its low 8 bits choose the core: 256 selects core 0. per_field
  // is passed through unchanged.
  return tev_reg_fields_non_zero_print(asic, static_cast<u8>(core), name, text, per_field);
}

tev_status tev_qim_clear_qos_except_regs(u32 asic, u32 core, u32 index) {
  // Uses the same index lookup as the show call, so a name past the list is refused before any
  // register access.
  const char* name = except_name(index);
  if (!name) return ERR_ASIC_SW_NULL_PARAM;
  return tev_reg_clear_all(asic, static_cast<u8>(core), name);
}

// ---- Capability ----

tev_status tev_qim_get_misc_capability_info(qos_misc_capability* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  // Words 0 to 10 are set in order. If the subtable query fails, words 0 to 3 are already written
  // and the rest keep the caller's values.
  info->word[0] = info->word[1] = info->word[2] = 0;
  info->word[3] = 128;
  u32 subtables = 0;
  // Always asks ASIC 0's database, since the record takes no ASIC argument.
  if (tev_status st = asic_get_reg_num_entries(0, reg::IppQosSubTableConfig, &subtables)) return st;
  // Word 4 is the only word taken from an entry count; the other words are fixed.
  info->word[4] = subtables;
  info->word[5] = 256;
  info->word[6] = 4096;
  info->word[7] = 5120;
  info->word[8] = 2048;
  info->word[9] = 60;
  info->word[10] = 8;
  info->flag = 1;
  // The FpeDebugTcam register size divided by 4, cut to 16 bits.
  info->debug_tcam_words = static_cast<u16>(asic_reg_get_size(0, reg::FpeDebugTcam) / 4);
  info->half = 0;
  // The tail is zero-filled whatever its length.
  std::fill(std::begin(info->tail), std::end(info->tail), 0u);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

// Ingress statistics banks: the 24 physical banks over three memory groups and
// their one counter index space, bank memories and addresses, the Y and Z
// halves of the bank control entries, the exception counters, the alignment
// FIFO enables, and the counter sources by number and by name.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <span>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// A memory group of banks: its instances are consecutive banks.
struct bank_group {
  u16 memory;
  kel_field_ref frames;           // 26-bit frame counter
  kel_field_ref frames_or_bytes;  // 32-bit frame or byte counter
  std::span<const u16> bobs;      // BoB data register of each instance
  u32 entries;                    // entries per bank
};

constexpr bank_group kGroups[] = {
    {reg::IgrStatisticsBankA, fld::IgrStatisticsBankA_framesSramBits,
     fld::IgrStatisticsBankA_framesOrBytesSramBits, reg::IgrStatisticsBankBoBsANBobData, 1024},
    {reg::IgrStatisticsBankB, fld::IgrStatisticsBankB_framesSramBits,
     fld::IgrStatisticsBankB_framesOrBytesSramBits, reg::IgrStatisticsBankBoBsBNBobData, 2048},
    {reg::IgrStatisticsBankC, fld::IgrStatisticsBankC_framesSramBits,
     fld::IgrStatisticsBankC_framesOrBytesSramBits, reg::IgrStatisticsBankBoBsCNBobData, 4096},
};
constexpr u32 kBanks = 24;
constexpr u32 kCounters = 49152;
// Bytes of the offload image per counter entry.
constexpr u32 kOffloadBytesPerEntry = 16;

// Where a bank lies: its group, its instance there and its first counter index.
struct bank_place {
  const bank_group* group;
  u16 inst;
  u32 first;
};
constexpr bank_place place_of(u32 bank) {
  u32 first = 0;
  for (const bank_group& g : kGroups) {
    if (bank < g.bobs.size()) return {&g, static_cast<u16>(bank), first + bank * g.entries};
    bank -= static_cast<u32>(g.bobs.size());
    first += static_cast<u32>(g.bobs.size()) * g.entries;
  }
  return {nullptr, 0, kCounters};
}
static_assert(place_of(kBanks - 1).group != nullptr && place_of(kBanks).group == nullptr);
static_assert(place_of(kBanks - 1).first + place_of(kBanks - 1).group->entries == kCounters);

// Twice the entry count: the bank's size in the host's 4-byte units.
constexpr const char* kBankNames[kBanks] = {
    "2K_0", "2K_1", "2K_2", "2K_3", "2K_4",  "2K_5",  "4K_0",  "4K_1",  "4K_2",  "4K_3", "4K_4", "4K_5",
    "4K_6", "4K_7", "4K_8", "4K_9", "4K_10", "4K_11", "4K_12", "4K_13", "4K_14", "8K_0", "8K_1", "8K_2"};

// ---- Bank control halves ----

#define HALF_ROW(half, member, f) \
  TEV_RECORD_FIELD(sm_igr_bank_control, half.member, fld::IgrStatisticsBankControl_##f)
constexpr tev::record_field kYHalf[] = {
    HALF_ROW(y, bank_enable, bankEnableY),
    HALF_ROW(y, l3_count, l3CountY),
    HALF_ROW(y, ingress_count, ingressCountY),
    HALF_ROW(y, index_shift, indexShiftY),
    HALF_ROW(y, lookup_source, lookupSourceY),
    HALF_ROW(y, only_frames, onlyFramesY),
    HALF_ROW(y, match_index_bank_size, matchIndexBankSizeY),
    HALF_ROW(y, match_index_bank_base_msb, matchIndexBankBaseAddressMsbY),
};
// The Z half is written by its base address only, and read without its
// match-index size and base address.
constexpr tev::record_field kZHalfWritten[] = {
    HALF_ROW(z, match_index_bank_base_msb, matchIndexBankBaseAddressMsbZ),
};
constexpr tev::record_field kZHalfRead[] = {
    HALF_ROW(z, bank_enable, bankEnableZ),     HALF_ROW(z, l3_count, l3CountZ),
    HALF_ROW(z, ingress_count, ingressCountZ), HALF_ROW(z, index_shift, indexShiftZ),
    HALF_ROW(z, lookup_source, lookupSourceZ), HALF_ROW(z, only_frames, onlyFramesZ),
};
#undef HALF_ROW

constexpr u32 kHalfY = 1;
constexpr u32 kHalfZ = 2;

// One half: a write is a read-modify-write of its rows (every step made, a
// failed read writing nothing), a read gets its rows from the entry.
template <size_t W, size_t R>
tev_status half_access(u32 asic, u32 bank, sm_igr_bank_control* rec, const tev::record_field (&written)[W],
                       const tev::record_field (&read)[R], u32 write) {
  const tev::at at{.entry = bank};
  return write ? tev::modify(asic, reg::IgrStatisticsBankControl, at, rec, written, on_fail::or_all)
               : tev::read_record(asic, reg::IgrStatisticsBankControl, at, rec, read, on_fail::stop);
}

// ---- Counter sources ----

constexpr u32 kNoSource = TEV_SM_NO_SOURCE;
constexpr u32 kPortsPerEngine = 4;
constexpr u32 kAseEngines = 8;  // 0 to 3 bidirectional, 4 to 7 ingress
constexpr u32 kFseEngines = 3;
constexpr u32 kFirstFseSource = kAseEngines * kPortsPerEngine;

#define SM_PORTS4(engine) engine " port 0", engine " port 1", engine " port 2", engine " port 3"
#define SM_LB10(tens)                                                                             \
  "Remote LB" #tens "0", "Remote LB" #tens "1", "Remote LB" #tens "2", "Remote LB" #tens "3",     \
      "Remote LB" #tens "4", "Remote LB" #tens "5", "Remote LB" #tens "6", "Remote LB" #tens "7", \
      "Remote LB" #tens "8", "Remote LB" #tens "9"
constexpr const char* kSourceNames[kNoSource] = {
    SM_PORTS4("BiASE 0"), SM_PORTS4("BiASE 1"), SM_PORTS4("BiASE 2"), SM_PORTS4("BiASE 3"),
    SM_PORTS4("InASE 0"), SM_PORTS4("InASE 1"), SM_PORTS4("InASE 2"), SM_PORTS4("InASE 3"),
    SM_PORTS4("BiFSE 0"), SM_PORTS4("BiFSE 1"), SM_PORTS4("BiFSE 2"), "Ingress Port LE", "Ingress VLAN LE",
    "Ingress B L3IF LE", "Ingress F L3IF LE", "Ingress Client LE", "Ingress Group LE", "Egress Port LE",
    "Egress VLAN LE", "Egress B L3IF LE", "Egress F L3IF LE", "Egress Client LE", "Egress Group LE",
    "Ingress Policer  0", "Ingress Policer  1", "Egress Policer  0", "Egress Policer  1", "RPF MP", "LV1 ECR",
    "LV2 ECR", "Ingress PSV 0", "Ingress PSV 1", "Ingress PSV 2", "Ingress PSV 3", "Ingress PSV 4",
    "Ingress PSV 5", "Egress PSV 0", "Egress PSV 1", "Egress PSV 2", "Egress PSV 3", "Egress PSV 4",
    "Egress PSV 5", "PG Index", "Station Index", "Resolved Mcast Source Index", "Storm Control Policer Group",
    "EGR PRP Index",
    // 80 to 127 have no name.
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, SM_LB10(0), SM_LB10(1), SM_LB10(2), SM_LB10(3), "Remote LB40",
    "Remote LB41", "Remote LB42", "Remote LB43", "Remote LB44", "Remote LB45", "Remote LB46", "Remote LB47"};
#undef SM_PORTS4
#undef SM_LB10
static_assert(kSourceNames[79] != nullptr && kSourceNames[80] == nullptr && kSourceNames[127] == nullptr &&
              kSourceNames[128] != nullptr && kSourceNames[kNoSource - 1] != nullptr);

// The port of a one-hot mask of an engine's four ports; kPortsPerEngine for
// any other mask.
constexpr u32 port_of_mask(u32 mask) {
  for (u32 p = 0; p < kPortsPerEngine; ++p)
    if (mask == (1u << p)) return p;
  return kPortsPerEngine;
}

// The default source of banks 0 to 22.
constexpr u32 kDefaultBankSources[23] = {65, 71, 44, 50, 45, 51, 47, 53, 48, 54, 49, 55,
                                         76, 46, 61, 56, 57, 58, 59, 64, 77, 52, 62};

// Sources by the host's configuration names, compared whole.
struct named_source {
  const char* name;
  u32 source;
};
constexpr named_source kSourcesByName[] = {
    {"inPortLe", 44},      {"inVlanLe", 45},   {"inBaseL3IfLe", 46},
    {"inFinalL3IfLe", 47}, {"inClientLe", 48}, {"inGroupLe", 49},
    {"egPortLe", 50},      {"egVlanLe", 51},   {"egBaseL3IfLe", 52},
    {"egFinalL3IfLe", 53}, {"egClientLe", 54}, {"egGroupLe", 55},
    {"inPolDscp", 56},     {"inPolCos", 57},   {"egPolDscp", 58},
    {"egPolCos", 59},      {"rpfMp", 60},      {"lv1Ecr", 61},
    {"lv2Ecr", 62},        {"inPsv1", 64},     {"inPsv2", 65},
    {"inPsv3", 66},        {"egPsv1", 70},     {"egPsv2", 71},
    {"egPsv3", 72},        {"pg", 75},         {"stationIx", 76},
    {"l3MulticastIx", 77},
};

// The first "<kind><engine>_<port>" of the engines that the name contains
// anywhere, engines and ports in order; the source of engine e, port p is
// first_source + e * 4 + p.
u32 engine_port_in(const char* name, const char* kind, u32 engines, u32 first_source) {
  char probe[32];
  for (u32 e = 0; e < engines; ++e) {
    for (u32 p = 0; p < kPortsPerEngine; ++p) {
      snprintf(probe, sizeof probe, "%s%u_%u", kind, e, p);
      if (strstr(name, probe)) return first_source + e * kPortsPerEngine + p;
    }
  }
  return kNoSource;
}

}  // namespace

extern "C" {

// ---- Geometry ----

const char* tev_sm_get_stats_bank_name(u32 bank) { return bank < kBanks ? kBankNames[bank] : nullptr; }

u32 tev_sm_get_stats_bank_num_entries(u32 bank) {
  const bank_place b = place_of(bank);
  return b.group ? b.group->entries : 0;
}

u64 tev_sm_get_stats_bank_entry_offset(u32 bank) {
  const bank_place b = place_of(bank);
  return b.group ? u64{b.first} * kOffloadBytesPerEntry : 0;
}

// The division comes first, as callers know it; a divisor of 0 has no
// quotient and is refused before it.
tev_status tev_sm_get_bank_and_in_bank_offset(u64 value, u32 divisor, u32* bank, u32* offset) {
  if (divisor == 0) return ERR_ASIC_SW_INVALID_PARAM;
  const u32 index = static_cast<u32>(value / divisor);
  if (!bank || !offset) return ERR_ASIC_SW_NULL_PARAM;
  if (index >= kCounters) return ERR_ASIC_SW_INVALID_PARAM;
  for (u32 b = 0; b < kBanks; ++b) {
    const bank_place p = place_of(b);
    if (index < p.first + p.group->entries) {
      *bank = b;
      *offset = index - p.first;
      break;
    }
  }
  return ERR_ASIC_SW_OK;
}

u64 tev_sm_get_total_stats_bank_entry_size(void) { return u64{kCounters} * kOffloadBytesPerEntry; }
u32 tev_sm_get_max_stats_handle(void) { return 2 * kCounters; }

tev_status tev_sm_get_byte_counter_size(u8* width) {
  if (!width) return ERR_ASIC_SW_NULL_PARAM;
  *width = 32;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sm_get_frame_counter_size(u8* width) {
  if (!width) return ERR_ASIC_SW_NULL_PARAM;
  *width = 26;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sm_get_num_logical_banks_per_physical_bank(u8* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  *count = 2;
  return ERR_ASIC_SW_OK;
}
u32 tev_sm_logical_to_physical_bank(u32 logical) { return logical >> 1; }

tev_status tev_get_sm_cap_attr_list(sm_cap_attr_list* caps) {
  if (!caps) return ERR_ASIC_SW_NULL_PARAM;
  *caps = {{2, 256, 256, 17}, 1, 0};
  return ERR_ASIC_SW_OK;
}
u32 tev_get_sm_adjust_srip(u32 value) { return value == 0 ? 1 : 0; }

// ---- Bank counts ----

tev_status tev_sm_get_num_physical_banks(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IgrStatisticsBankControl, count);
}
tev_status tev_sm_get_num_logical_banks(u32 asic, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  u32 physical = 0;
  if (tev_status st = tev_sm_get_num_physical_banks(asic, &physical)) return st;
  *count = 2 * physical;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sm_get_rsc_sif_num_racs(u32 asic, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  *count = 0;
  return tev::entry_count(asic, reg::SifRacInfo, count);
}

// ---- Bank memories and addresses ----

// Entries past the bank are refused (0x8) as the access layer refuses each
// of them, without walking them one by one: a last entry of 0xFFFFFFFF would
// otherwise never end the walk, and entry 0xFFFF would reach every entry.
tev_status tev_sm_write_asic(u32 asic, u32, u32 bank, u32 first, u32 last, u32 value) {
  const bank_place b = place_of(bank);
  if (!b.group) return ERR_ASIC_SW_INVALID_PARAM;
  if (first > last) return ERR_ASIC_SW_OK;
  tev_status st = ERR_ASIC_SW_OK;
  const u32 end = last < b.group->entries ? last + 1 : b.group->entries;
  if (end <= last) st |= ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  tev::entry_image img(b.group->memory);
  for (u32 entry = first; entry < end; ++entry) {
    st |= tev::field_set(asic, b.group->frames, value, img.w);
    st |= tev::field_set(asic, b.group->frames_or_bytes, value, img.w);
    st |= tev::reg_write(asic, b.group->memory, {.inst = b.inst, .entry = entry}, img.w);
  }
  return st;
}

tev_status tev_sm_read_asic(u32 asic, u32, u32 bank, u32 entry, u64* frames, u64* frames_or_bytes) {
  const bank_place b = place_of(bank);
  if (!b.group) return ERR_ASIC_SW_INVALID_PARAM;
  tev::entry_image img(b.group->memory);
  if (tev_status st = tev::reg_read(asic, b.group->memory, {.inst = b.inst, .entry = entry}, img.w))
    return st;
  tev_status st = ERR_ASIC_SW_OK;
  if (frames_or_bytes) st |= tev::field_get(asic, b.group->frames_or_bytes, img.w, frames_or_bytes);
  if (frames) st |= tev::field_get(asic, b.group->frames, img.w, frames);
  return st;
}

// Callers have relied on the last write's status alone: it stays so.
tev_status tev_sm_init_cp_bank(u32 asic) {
  tev_status last = ERR_ASIC_SW_OK;
  for (const bank_group& g : kGroups)
    last =
        tev::reg_write(asic, g.memory, {.inst = tev::kAllInst, .entry = tev::kAllEntries}, tev::zero_image.w);
  return last;
}

tev_status tev_sm_igr_get_stats_bank_addr(u32 asic, u32 core, u32 bank, u32* address) {
  const bank_place b = place_of(bank);
  if (!b.group) return ERR_ASIC_SW_INVALID_PARAM;
  return asic_reg_get_addr(asic, static_cast<u8>(core), 0, b.inst, 0, b.group->memory, address);
}

tev_status tev_sm_igr_get_bob_data_addr(u32 asic, u32 core, u32 bank, u32* address) {
  if (!address) return ERR_ASIC_SW_NULL_PARAM;
  const bank_place b = place_of(bank);
  if (!b.group) return ERR_ASIC_SW_INVALID_PARAM;
  return asic_reg_get_addr(asic, static_cast<u8>(core), 0, 0, 0, b.group->bobs[b.inst], address);
}

tev_status tev_sm_igr_get_stats_bank_and_bob_addr(u32 asic, u32 core, u32 bank, u32* bank_address,
                                                  u32* bob_address) {
  if (tev_status st = tev_sm_igr_get_stats_bank_addr(asic, core, bank, bank_address)) return st;
  (void)tev_sm_igr_get_bob_data_addr(asic, core, bank, bob_address);
  return ERR_ASIC_SW_OK;
}

// ---- Bank control and counting ----

tev_status tev_sm_igr_cpb_access(u32 asic, u32, u32 bank, sm_igr_bank_control* rec, u32 halves, u32 write) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  if (bank >= kBanks) return ERR_ASIC_SW_INVALID_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  if (halves & kHalfY) st |= half_access(asic, bank, rec, kYHalf, kYHalf, write);
  if (halves & kHalfZ) st |= half_access(asic, bank, rec, kZHalfWritten, kZHalfRead, write);
  return st;
}

tev_status tev_sm_igr_stats_bank_control_update(u32 asic, u32, u32 bank, sm_igr_bank_control* rec,
                                                u8 enable) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  if (bank >= kBanks) return ERR_ASIC_SW_INVALID_PARAM;
  rec->y.bank_enable = enable;
  rec->z.bank_enable = enable;
  const tev::field_value enables[] = {{fld::IgrStatisticsBankControl_bankEnableY, enable},
                                      {fld::IgrStatisticsBankControl_bankEnableZ, enable}};
  return tev::modify(asic, reg::IgrStatisticsBankControl, {.entry = bank}, enables, on_fail::or_all);
}

// The flag's byte is not read: a flag given at all enables both policer FIFOs.
tev_status tev_sm_stats_alignment_fifo_enable_policer(u32 asic, u32, const u8* flag) {
  if (!flag) return ERR_ASIC_SW_OK;
  const tev::field_value enables[] = {{fld::IgrStatisticsAlignmentFifoEnables_enableInPlc0A, u64{1}},
                                      {fld::IgrStatisticsAlignmentFifoEnables_enableInPlc0B, u64{1}}};
  return tev::field_writes(asic, {}, enables, on_fail::or_all);
}

// The exception tables have 32 entries; a read past them is refused like a write.
tev_status tev_sm_igr_ec_access(u32 asic, u32, u32 entry, u64* count, u32 write) {
  return tev::access_in_table(asic, fld::IgrStatisticsBankExceptionCounter_exceptionCount, {.entry = entry},
                              count, write);
}
tev_status tev_sm_egr_ec_access(u32 asic, u32, u32 entry, u64* count, u32 write) {
  return tev::access_in_table(asic, fld::EgrStatisticsExceptionCounter_exceptionCount, {.entry = entry},
                              count, write);
}

// ---- Counter sources ----

const char* tev_sm_get_stats_source_name(u32 source) {
  return source < kNoSource ? kSourceNames[source] : nullptr;
}

u32 tev_sm_get_ase_cp_src(u32 ase, u32 port_mask) {
  const u32 port = port_of_mask(static_cast<u8>(port_mask));
  if (ase >= kAseEngines || port == kPortsPerEngine) return kNoSource;
  return ase * kPortsPerEngine + port;
}

u32 tev_sm_get_fse_cp_src(u32 fse, u32 port_mask) {
  const u32 port = port_of_mask(port_mask);
  if (fse >= kFseEngines || port == kPortsPerEngine) return kNoSource;
  return kFirstFseSource + fse * kPortsPerEngine + port;
}

tev_status tev_get_cp_src_for_bank(u32 sources[23]) {
  if (!sources) return ERR_ASIC_SW_NULL_PARAM;
  std::copy(std::begin(kDefaultBankSources), std::end(kDefaultBankSources), sources);
  (void)tev_sm_get_cp_src_for_bank(sources);
  return ERR_ASIC_SW_OK;
}

// Engine ports anywhere in the name first (the ASE ports before the FSE
// ports), then the whole name; anything else names no source.
tev_status tev_get_cp_src_for_string(const char* name, u32* source) {
  if (!name || !source) return ERR_ASIC_SW_NULL_PARAM;
  *source = engine_port_in(name, "ASE", kAseEngines, 0);
  if (*source == kNoSource) *source = engine_port_in(name, "FSE", kFseEngines, kFirstFseSource);
  if (*source != kNoSource) return ERR_ASIC_SW_OK;
  for (const named_source& n : kSourcesByName) {
    if (strcmp(name, n.name) == 0) {
      *source = n.source;
      break;
    }
  }
  return ERR_ASIC_SW_OK;
}

// The engine statistics selects and enables of the lookup engines, which
// take the port before the engine.
tev_status tev_sm_set_ase_control_stats_sel(u32 asic, u32 core, u32 ase, u32 port, u8 select) {
  return tev_htm_write_xba_stats_sel(asic, core, port, ase, select);
}
tev_status tev_sm_set_ase_control_stats_en(u32 asic, u32 core, u32 ase, u32 port, u32 enable) {
  return tev_htm_write_xba_stats_en(asic, core, port, ase, static_cast<u8>(enable));
}
tev_status tev_sm_set_fse_control_stats_sel(u32 asic, u32 core, u32 fse, u32 port, u32 select) {
  return tev_htm_write_xbf_statssel(asic, core, port, fse, select);
}
tev_status tev_sm_set_fse_control_stats_en(u32 asic, u32 core, u32 fse, u32 port, u32 enable) {
  return tev_htm_write_xbf_statsen(asic, core, port, fse, static_cast<u8>(enable));
}

}  // extern "C"

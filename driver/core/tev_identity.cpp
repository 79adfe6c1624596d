// ASIC identity from SupDeviceId: family member, family version and the
// capability queries built on it.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

struct family_member {
  u16 device_type;
  const char* name;
};
// The device types the access layer accepts, by family-member name.
constexpr family_member kFamilyMembers[] = {
    {849, "ZemraK"},  {912, "ZemraK"},  {962, "ZemraK"},  {974, "ZemraK"},  {992, "ZemraV"},
    {1069, "ZemraV"}, {1135, "ZemraV"}, {1170, "ZemraV"}, {993, "ZemraR"},  {995, "ZemraR"},
    {1075, "ZemraR"}, {1096, "ZemraR"}, {1144, "ZemraR"}, {1193, "ZemraR"}, {1009, "ZemraW"},
    {1062, "ZemraW"}, {1143, "ZemraW"},
};

// Device types that share the family version of another.
struct version_fold {
  u32 device_type;
  u32 family_version;
};
constexpr version_fold kVersionFolds[] = {{974, 962}, {1062, 1009}};

// The family's first silicon: device type 849, version 1.
constexpr u32 kFirstDeviceType = 849;
constexpr u32 kFirstDeviceVersion = 1;

// Family version reported in co-simulation, where the identity is not read.
constexpr u32 kCosimFamilyVersion = 3;
// Family version of an ASIC whose identity cannot be read: no member has it.
constexpr u32 kUnknownFamilyVersion = 0;

struct device_id {
  u32 type = 0;
  u32 version = 0;
};

bool cosim() { return asic_get_simulation_mode() == tev::kCosimMode; }

bool read_device_id(u32 asic, device_id* id) {
  tev::image_of<reg::SupDeviceId> img;
  if (tev::reg_read(asic, reg::SupDeviceId, {}, img.w) != ERR_ASIC_SW_OK) return false;
  tev::field_get(asic, fld::SupDeviceId_deviceVersion, img.w, &id->version);
  tev::field_get(asic, fld::SupDeviceId_deviceType, img.w, &id->type);
  return true;
}

const family_member* member_of(u32 device_type) {
  for (const family_member& m : kFamilyMembers)
    if (m.device_type == device_type) return &m;
  return nullptr;
}

u32 family_version_of(u32 device_type) {
  for (const version_fold& f : kVersionFolds)
    if (f.device_type == device_type) return f.family_version;
  return device_type;
}

template <size_t N>
bool listed(const u32 (&values)[N], u32 v) {
  for (u32 x : values)
    if (x == v) return true;
  return false;
}

// Capabilities by family version of ASIC 0.
constexpr u32 kNoCoreToCoreSwitching[] = {849, 912, 992, 1069, 1135, 1170};
constexpr u32 kCpuCoreSwitching[] = {962};
constexpr u32 kQavCapable[] = {962, 993, 1009, 1075, 1096, 1143, 1144, 1193};
// Capabilities by the device type of ASIC 0 itself (974 is not folded here).
constexpr u32 kWeightAdjustment[] = {974, 992, 993, 1069, 1096, 1135, 1144, 1170};
constexpr u32 kNoMacsec[] = {992};

// The device version a co-simulation reports without reading the identity.
constexpr u32 kCosimDeviceVersion = 1;
// One TLA per block on this ASIC; twelve data indexes.
constexpr u32 kMaxDataIndexes = 12;

u32 family_version() { return tev_get_asic_family_version(0); }

}  // namespace

extern "C" {

u32 tev_get_asic_family_version(u32) {
  if (cosim()) return kCosimFamilyVersion;
  device_id id;
  if (!read_device_id(0, &id)) return kUnknownFamilyVersion;
  return family_version_of(id.type);
}

const char* tev_get_asic_family(u32) {
  if (cosim()) return nullptr;
  device_id id;
  if (!read_device_id(0, &id)) return nullptr;
  const family_member* m = member_of(id.type);
  return m ? m->name : nullptr;
}

// An identity that cannot be read counts as later silicon, as in co-simulation.
u32 tev_is_later_than_zemra1dot0(u32 asic) {
  if (cosim()) return 1;
  device_id id;
  if (!read_device_id(asic, &id)) return 1;
  return (id.type == kFirstDeviceType && id.version == kFirstDeviceVersion) ? 0 : 1;
}

u32 tev_is_cpu_connected(u32 asic, u32 index) {
  if (cosim()) return 0;
  device_id id;
  if (!read_device_id(asic, &id)) return 0;
  return (member_of(id.type) && index == 0) ? 1 : 0;
}

u32 tev_get_asic_version(void) { return family_version(); }

// The identity of the whole system is ASIC 0's, whatever ASIC is asked about;
// a failed read returns its status in place of the version.
u32 tev_get_asic_device_version(u32) {
  if (cosim()) return kCosimDeviceVersion;
  tev::image_of<reg::SupDeviceId> img;
  if (tev_status st = tev::reg_read(0, reg::SupDeviceId, {}, img.w)) return st;
  u32 version = 0;
  tev::field_get(0, fld::SupDeviceId_deviceVersion, img.w, &version);
  return version;
}

tev_status tev_get_zemra_vid(u32, u32* vid) {
  if (!vid) return ERR_ASIC_SW_NULL_PARAM;
  *vid = 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_tla_id_from_asic_port(u32, u8* tla) {
  if (!tla) return ERR_ASIC_SW_NULL_PARAM;
  *tla = 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_max_data_indexes(u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  *count = kMaxDataIndexes;
  return ERR_ASIC_SW_OK;
}

u32 tev_is_core_to_core_switching_capable(u32) {
  return listed(kNoCoreToCoreSwitching, family_version()) ? 0 : 1;
}
u32 tev_cpu_is_core_switching_capable(u32) { return listed(kCpuCoreSwitching, family_version()) ? 1 : 0; }
u32 tev_asic_is_qav_capable(u32) { return listed(kQavCapable, family_version()) ? 1 : 0; }

u32 tev_is_weight_adj_needed(u32) {
  if (cosim()) return 0;
  device_id id;
  if (!read_device_id(0, &id)) return 0;
  return listed(kWeightAdjustment, id.type) ? 1 : 0;
}

// MACsec is assumed present when the identity cannot be read.
u32 tev_is_macsec_supported_asic_variant(void) {
  device_id id;
  if (!read_device_id(0, &id)) return 1;
  return listed(kNoMacsec, id.type) ? 0 : 1;
}

tev_status tev_get_common_capability_list(u8* capabilities) {
  if (!capabilities) return ERR_ASIC_SW_NULL_PARAM;
  u8 cores = 0;
  if (tev_status st = tev_get_asic_num_cores(0, &cores)) return st;
  *capabilities = cores > 1 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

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
  tev::image img;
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

tev_status tev_get_common_capability_list(u8* capabilities) {
  if (!capabilities) return ERR_ASIC_SW_NULL_PARAM;
  u8 cores = 0;
  if (tev_status st = tev_get_asic_num_cores(0, &cores)) return st;
  *capabilities = cores > 1 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

// The virtual switch's configuration: where its file is, the once-only
// initialisation that reads it, and the host's questions about it.
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <mutex>

#include "ordo.h"
#include "safestr.h"
#include "vswport_internal.h"
#include "vtlog.h"
#include "zos.h"

extern "C" {
vswitch_cfg g_vswitch;
u32 g_max_ports = VSOLLEX_BUILTIN_PORTS;
u16 vswitch_vtlog_id;

const char* VSWITCH_CFG_FILE_LOC[VSWITCH_NUM_CFG_LOCS] = {
    "/cdrom0/conf/vswitch.xml", "/cdrom1/conf/vswitch.xml", "/cdrom2/conf/vswitch.xml",
    "/cdrom3/conf/vswitch.xml", "/cdrom4/conf/vswitch.xml",
};
const char* VSWITCH_DEF_CFG_FILE = "/usr/lykos/conf/vswitch.xml";

const char* VCFG_BOARD_ID = "board_id";
const char* VCFG_NUM_PORTS = "port_count";
const char* VCFG_SERIAL_NUM = "prod_serial_number";
const char* VCFG_INTF_NAME_PREFIX = "interface_name_prefix";
const char* VCFG_PORT_DATA = "port";
const char* VCFG_PORT_LPN = "lpn";
}

namespace {

#define VSWITCH_CFG_MSGS(X) X(MSG_NO_FILE, "Error: Unable to find or read vswitch file at %s or %s")

VTLOG_MESSAGES(vswitch_cfg_msgs, VSWITCH_CFG_MSGS)

constexpr const char* kTraceModule = "vswitch_cfg";
constexpr char kTenGigPrefix[] = "TenGigabitEthernet";

// Set once a file under /cdrom was chosen: only such a file speaks for the
// product, so only then is its serial number handed out.
u8 g_found_on_cdrom = 0;

// Initialisation runs once even when several host threads ask for it; the
// lock also lets tests start over.
std::mutex g_init_lock;
bool g_initialised = false;

bool readable(const char* path) { return zos_access(path, R_OK) == 0; }

void copy_path(char (&buf)[VSWITCH_PATH_LEN], const char* path) {
  strncpy_s(buf, sizeof buf, path, sizeof buf - 1);
}

const vswitch_port_cfg* port_record(u32 lpn) {
  if (!g_vswitch.ports || lpn > g_vswitch.num_ports) return nullptr;
  return &g_vswitch.ports[lpn];
}

}  // namespace

// 0 once the module is registered, as the trace library answers.
extern "C" int vcfg_vtlog_mod_register(void) {
  int id = vtlog_register_module(kTraceModule);
  if (id <= 0) return -1;
  vswitch_vtlog_id = static_cast<u16>(id);
  return 0;
}

extern "C" const char* find_vswitch_xml(void) {
  for (const char* path : VSWITCH_CFG_FILE_LOC) {
    if (readable(path)) {
      g_found_on_cdrom = 1;
      return path;
    }
  }
  return VSWITCH_DEF_CFG_FILE;
}

extern "C" u32 vswitch_init_vport_cfg(void) {
  std::lock_guard<std::mutex> hold(g_init_lock);
  if (g_initialised) return 0;
  vcfg_vtlog_mod_register();

  char path[VSWITCH_PATH_LEN];
  copy_path(path, find_vswitch_xml());
  if (!readable(path)) {
    const char* found = path;
    char fallback[VSWITCH_PATH_LEN];
    copy_path(fallback, VSWITCH_DEF_CFG_FILE);
    if (!readable(fallback)) {
      vtlog_emit(&vswitch_cfg_msgs, MSG_NO_FILE, vswitch_vtlog_id, vswport::kTraceEmergency, found, fallback);
      abort();
    }
    copy_path(path, fallback);
  }
  // Content errors leave what was read before them; the table is extended
  // from that.
  parse_vport_config(path);

  if (g_vswitch.num_ports != 0) {
    vswport::extend_port_table(ordo_get_uint8(0, vswport::kMaxPortsPerSlotKey, nullptr));
  }
  g_initialised = true;
  return 0;
}

extern "C" char* vswitch_get_serial_number(char* buf, u32 size) {
  if (!g_found_on_cdrom || g_vswitch.prod_serial_number[0] == '\0' || !buf || size == 0) return nullptr;
  if (strncpy_s(buf, size, g_vswitch.prod_serial_number, size - 1) != 0) return nullptr;
  return buf;
}

extern "C" u32 vswitch_get_asic_slice(u32 lpn) {
  const vswitch_port_cfg* record = port_record(lpn);
  return record ? record->asic_slice : 0;
}

extern "C" u32 vswitch_get_asic_ifg(u32 lpn) {
  const vswitch_port_cfg* record = port_record(lpn);
  return record ? record->asic_ifg : 0;
}

extern "C" u32 vswitch_get_port_config_num_ports(void) { return g_vswitch.num_ports; }

// A non-matching prefix answers 1, never a value a caller could take for the
// speed code.
extern "C" u32 vswitch_get_port_speed(u16* speed) {
  const char* prefix = g_vswitch.intf_name_prefix;
  if (prefix[0] == '\0' || strncasecmp(prefix, kTenGigPrefix, sizeof kTenGigPrefix - 1) != 0) return 1;
  if (speed) *speed = VSWITCH_SPEED_TENGIG;
  return VSWITCH_SPEED_TENGIG;
}

extern "C" u32 vswitch_is_vdarnel(u32 board_id) { return (board_id | 2) == 20614 ? 1 : 0; }

void vswport::reset_for_test() {
  std::lock_guard<std::mutex> hold(g_init_lock);
  release_port_records();
  g_vswitch = vswitch_cfg{};
  g_max_ports = VSOLLEX_BUILTIN_PORTS;
  vswitch_vtlog_id = 0;
  g_found_on_cdrom = 0;
  g_initialised = false;
  reset_port_table();
}

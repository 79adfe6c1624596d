// I2C adapters and client devices, the supervisor's CPLD (board subtype, own
// slot, board-CPLD registers, the remote supervisor's scratch registers) and
// the PCI device paths of the slots.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kavmod_common.h"
#include "zos.h"
#include "ztime.h"

namespace kavmod {
namespace {

// Each entry pairs a message id with its printf format; the list is handed to VTLOG_MESSAGES under
// the name i2c_msgs, which TRACE passes with every id. The arguments at each TRACE call must match
// that id's conversions, so the "%llx" messages get values cast to unsigned long long, as
// trace_args_fit requires.
#define I2C_MSGS(X)                                                                                  \
  X(MSG_FOR_BUS, "For I2C bus %d")                                                                   \
  X(MSG_OPENING, "Opening file %s, %p")                                                              \
  X(MSG_FSCANF, "fscanf failed\n")                                                                   \
  X(MSG_CLOSE_FOUND, "Close file-1 %s, %p for bus_num %d, adapter_num %d")                           \
  X(MSG_CLOSE_NEXT, "Close file-2 %s, %p for bus_num %d, adapter_num %d")                            \
  X(MSG_ADAPTER, "For I2C bus %d, Adapter num is %d")                                                \
  X(MSG_BAD_DEVICE, "Invalid device id passed for getting bus# and addr# %d")                        \
  X(MSG_BAD_SLOT, "Invalid pslot passed for getting bus# and addr# %d")                              \
  X(MSG_BAD_BAY, "Invalid bay passed in pslot=%d for getting bus# and addr# %d")                     \
  X(MSG_BAD_CHASSIS, "Unknown chassis_id %d for getting bus# addr# pslot %d, bay %d")                \
  X(MSG_ADD_NO_BUS, "Invalid I2C bus number for slot %d bay %d")                                     \
  X(MSG_ADD_NO_ADAPTER, "Invalid I2C bus number for slot=%d bay=%d - %d")                            \
  X(MSG_ADD_PATH, "probe i2c dev path:%s")                                                           \
  X(MSG_ADD_OPEN, "Failed to open %s for slot=%d, fd=%d")                                            \
  X(MSG_ADD_TEXT, "probe i2c dev_str:%s")                                                            \
  X(MSG_ADD_SHORT, "Failed to instantiate slot=%d i2c device:%s ret_size:%d (%s)")                   \
  X(MSG_REMOVE_NO_ADAPTER, "Invalid I2C bus number - %d for slot=%d bay=%d")                         \
  X(MSG_DELETE_PATH, "delete i2c path:%s")                                                           \
  X(MSG_REMOVE_OPEN, "Failed to open %s in slot=%d")                                                 \
  X(MSG_DELETE_TEXT, "delete i2c dev_str:%s\n")                                                      \
  X(MSG_REMOVE_SHORT, "Failed to remove slot=%d i2c device:%s ret_size:%d")                          \
  X(MSG_DELETE_NO_ADAPTER, "Invalid I2C bus number - %d")                                            \
  X(MSG_DELETE_OPEN, "Failed to open %s ")                                                           \
  X(MSG_DELETE_SHORT, "Failed to remove i2c device:%s ret_size:%d")                                  \
  X(MSG_CPLD_OPEN, "%s: Opening device node /dev/cpld failed ")                                      \
  X(MSG_REG_IOCTL, "IOCTL failed to read belvak reg %d \n")                                          \
  X(MSG_REMOTE_IOCTL, "IOCTL failed to read remote belvak reg %d \n")                                \
  X(MSG_GPIO_WRITE_LC, "invalid GPIO read %d: no belvak reg for LC \n")                              \
  X(MSG_GPIO_WRITE_OK, "write rem %d: offset 0x%x belvak GPIO success reg val %llx \n")              \
  X(MSG_GPIO_READ_LC, "invalid read %d: no belvak reg for LC \n")                                    \
  X(MSG_GPIO_READ_OK, "read %d: belvak success reg val %llx \n")                                     \
  X(MSG_GPIO_READ_PRI, "read %d: belvak success reg val PRI 0x%llx \n")                              \
  X(MSG_SUP_OPEN, "KAVMOD CPLD device failed to open %s: %s")                                        \
  X(MSG_SUP_TYPE_IOCTL, "KAVMOD IOCTL Failed for CPLD VERSION, rtn=%d,error=%s")                     \
  X(MSG_SUP_SLOT_IOCTL, "KAVMOD IOCTL Failed for CARD STATUS, rtn=%d,error=%s")                      \
  X(MSG_SUP_TYPE, "KAVMOD Sup board_subtype = %u")                                                   \
  X(MSG_SUP_SLOT, "KAVMOD Sup slot number =%d")                                                      \
  X(MSG_PCI_CHASSIS, "Unable to get pci dev path for pslot %d has invalid chassis type")             \
  X(MSG_PCI_SUBTYPE_READ, "Unable to get pci dev path for pslot %d, failed to get rp_board_subtype") \
  X(MSG_PCI_SUBTYPE, "Unable to get pci dev path for pslot %d has invalid board_subtype")            \
  X(MSG_BUS_ID_SLOT, "Invalid pslot passed for getting bus_id %d")                                   \
  X(MSG_BUS_ID_CHASSIS, "Unknown chassis_id %d for getting bus# addr# pslot %d")

VTLOG_MESSAGES(i2c_msgs, I2C_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(i2c_msgs, level, id, ##__VA_ARGS__)

constexpr u32 kFirstAdapter = 1;
// The adapter search looks at sysfs adapters 1 to 24 only; a board bus served by a higher adapter
// is never found.
constexpr u32 kLastAdapter = 24;
// Physical slots run 0 to 10: the bus and address tables have kMaxSlot + 1 columns indexed by
// slot, while the PCI path tables have kMaxSlot columns indexed by slot - 1.
constexpr u32 kMaxSlot = 10;
constexpr u32 kDevices = 10;
// Every client write sends all 24 bytes of a zero-filled text, so a short driver text goes out
// padded with NULs, and a write of fewer bytes counts as failure.
constexpr size_t kClientText = 24;
// kavmodlib_remote_cpld_read_scratch_reg makes up to 15 ioctl tries and sleeps 1000 ms after each
// negative result, so a CPLD that keeps failing holds the caller about 15 seconds.
constexpr int kRemoteTries = 15;
constexpr u32 kRemoteRetryMs = 1000;
// Direction values for the second field of kavmod_cpld_reg_req.
constexpr int kWrite = 1;
constexpr int kRead = 0;

// ---- Bus table ----

// Chassis ids of the three chassis sizes, by chassis kind.
constexpr u32 kChassisIds[] = {4, 7, 10};

// Maps a chassis id to the first index of kBus, kChassisDevAddr and kLcBus: 4 gives 0, 7 gives 1,
// 10 gives 2, and any other id gives -1.
int chassis_kind(u32 chassis_id) {
  for (int k = 0; k < 3; ++k)
    if (kChassisIds[k] == chassis_id) return k;
  return -1;
}

// Marks a device with no bus in that slot; kBus entries are s8 so -1 fits, and lookups accept only
// entries >= 0.
constexpr s8 _ = -1;

// Bus of each device by chassis kind and physical slot 0 to 10.
constexpr s8 kBus[3][kDevices][kMaxSlot + 1] = {
    {
        // chassis id 4
        {_, 4, _, _, 5, _, _, _, _, _, _},
        {_, 4, 19, 19, 5, _, _, _, _, _, _},
        {_, 4, _, _, 5, _, _, _, _, _, _},
        {40, 41, 42, 43, _, _, _, _, _, _, _},
        {_, 0, 0, _, _, 0, 0, _, _, _, _},
        {_, 4, 18, 18, 5, _, _, _, _, _, _},
        {_, 4, 18, 18, 5, _, _, _, _, _, _},
        {_, 4, 18, 18, 5, _, _, _, _, _, _},
        {_, 4, 18, 18, 5, _, _, _, _, _, _},
        {_, 4, 18, 18, 5, _, _, _, _, _, _},
    },
    {
        // chassis id 7
        {_, 4, 5, _, _, 6, 7, 8, _, _, _},
        {_, 4, 5, 19, 19, 6, 7, 8, _, _, _},
        {_, 4, 5, _, _, 6, 7, 8, _, _, _},
        {44, 45, 46, 47, 40, 41, 42, 43, _, _, _},
        {_, 0, 0, 0, _, 0, 0, _, _, _, _},
        {_, 4, 5, 18, 18, 6, 7, 8, 9, 10, 11},  // slots 8-10 beyond the chassis, as wired
        {_, 4, 5, 18, 18, 6, 7, 8, _, _, _},
        {_, 4, 5, 18, 18, 6, 7, 8, _, _, _},
        {_, 4, 5, 18, 18, 6, 7, 8, _, _, _},
        {_, 4, 5, 18, 18, 6, 7, 8, _, _, _},
    },
    {
        // chassis id 10
        {_, 4, 5, 6, 7, _, _, 8, 9, 10, 11},
        {_, 4, 5, 6, 7, 19, 19, 8, 9, 10, 11},
        {_, 4, 5, 6, 7, _, _, 8, 9, 10, 11},
        {40, 41, 42, 43, 44, 45, 46, 47, _, _, _},
        {_, 0, 0, 0, 0, 0, 0, _, _, _, _},
        {_, 4, 5, 6, 7, 18, 18, 8, 9, 10, 11},
        {_, 4, 5, 6, 7, 18, 18, 8, 9, 10, 11},
        {_, 4, 5, 6, 7, 18, 18, 8, 9, 10, 11},
        {_, 4, 5, 6, 7, 18, 18, 8, 9, 10, 11},
        {_, 4, 5, 6, 7, 18, 18, 8, 9, 10, 11},
    },
};

// Address of each device; device 4 (chassis devices on bus 0) has one per slot.
constexpr u8 kAddr[kDevices] = {0x70, 0x10, 0x1A, 0x50, 0, 0x74, 0x18, 0x4C, 0x5D, 0x5E};
// Addresses of the chassis-device row by chassis kind and slot, used in place of kAddr for that
// device; 0 where the row has no bus.
constexpr u8 kChassisDevAddr[3][kMaxSlot + 1] = {
    {0, 0x41, 0x42, 0, 0, 0x40, 0x70, 0, 0, 0, 0},
    {0, 0x41, 0x42, 0x43, 0, 0x40, 0x70, 0, 0, 0, 0},
    {0, 0x41, 0x42, 0x43, 0x44, 0x40, 0x70, 0, 0, 0, 0},
};

// Line-card bus of each physical slot (0: none).
constexpr u8 kLcBus[3][kMaxSlot + 1] = {
    {0, 4, 0, 0, 5, 0, 0, 0, 0, 0, 0},
    {0, 4, 5, 0, 0, 6, 7, 8, 0, 0, 0},
    {0, 4, 5, 6, 7, 0, 0, 8, 9, 10, 11},
};

// Client driver names written to "new_device", by device (device 4 by slot).
const char* client_format(u32 device, u32 slot) {
  // Indexed by device 0 to 3; each format takes the client address as its one argument.
  static constexpr const char* kNames[] = {"drossel 0x%x", "adm1075 0x%x", "gpioexp 0x%x",
                                           "pmbus_halmek_psu 0x%x"};
  // Any device above 4 other than the chassis device gets nullptr, so its text stays all NULs and
  // 24 NUL bytes are written to new_device.
  if (device < 4) return kNames[device];
  if (device == KAVMOD_DEV_CHASSIS) {
    if (slot == 5) return "tirrel_global 0x%x";
    if (slot == 6) return "tirrel_mirl2 0x%x";
    return "tirrel_fan 0x%x";
  }
  return nullptr;  // no client driver: an empty text
}

// ---- PCI paths ----

#define PCI_DEV(d) "/sys/bus/pci/devices/0000:02:" d
// Indexed by chassis type (from kavmodslot_get_chassis_type, not chassis kind) and slot - 1; the
// short rows leave the remaining columns null, so for example type 0 with slot 5 yields a null
// path.
constexpr const char* kPciDevPath[3][kMaxSlot] = {
    {PCI_DEV("04.0"), PCI_DEV("01.0"), PCI_DEV("01.0"), PCI_DEV("02.0")},
    {PCI_DEV("04.0"), PCI_DEV("02.0"), PCI_DEV("01.0"), PCI_DEV("01.0"), PCI_DEV("05.0"), PCI_DEV("0d.0"),
     PCI_DEV("03.0")},
    {PCI_DEV("04.0"), PCI_DEV("02.0"), PCI_DEV("05.0"), PCI_DEV("0d.0"), PCI_DEV("01.0"), PCI_DEV("01.0"),
     PCI_DEV("03.0"), PCI_DEV("0c.0"), PCI_DEV("0b.0"), PCI_DEV("0a.0")},
};
// Used for the board subtypes 79 and 95; same indexing as kPciDevPath.
constexpr const char* kPciDevPathSup2[3][kMaxSlot] = {
    {PCI_DEV("03.0"), PCI_DEV("00.0"), PCI_DEV("00.0"), PCI_DEV("01.0")},
    {PCI_DEV("03.0"), PCI_DEV("01.0"), PCI_DEV("00.0"), PCI_DEV("00.0"), PCI_DEV("04.0"), PCI_DEV("0a.0"),
     PCI_DEV("02.0")},
    {PCI_DEV("03.0"), PCI_DEV("01.0"), PCI_DEV("04.0"), PCI_DEV("0a.0"), PCI_DEV("00.0"), PCI_DEV("00.0"),
     PCI_DEV("02.0"), PCI_DEV("09.0"), PCI_DEV("08.0"), PCI_DEV("07.0")},
};
#undef PCI_DEV

// Chassis type meaning none is known; kavmod_get_pci_dev_path returns null for it.
constexpr u32 kNoChassisType = 255;
constexpr u32 kSubtypeSup1 = 40;
constexpr u32 kSubtypeSup2 = 79;
constexpr u32 kSubtypeSup2Tobel = 95;

// ---- sysfs client files ----

// Writes the 24-byte client text into the sysfs file: the write's size, or -1
// with errno when the file does not open.
ssize_t write_client_text(const char* path, const char (&text)[kClientText]) {
  // O_CLOEXEC keeps the sysfs descriptor from leaking into a child started by another thread.
  int fd = zos_open(path, O_WRONLY | O_CLOEXEC);
  // -2 marks a file that did not open, so callers can tell it from a failed write's -1.
  if (fd < 0) return -2;
  ssize_t n = zos_write(fd, text, kClientText);
  // errno is saved across the close so that the caller's strerror(errno) reports the write's
  // error, not the close's.
  int err = errno;
  zos_close(fd);
  errno = err;
  return n;
}

// The 64-byte buffer holds any adapter number up to 255; snprintf truncates rather than overruns.
void sysfs_path(char (&path)[64], const char* leaf, u8 adapter) {
  std::snprintf(path, sizeof path, "/sys/devices/i2c-%d/%s", adapter, leaf);
}

// Bus and adapter of a device of a slot for the client operations; 0 or 22
// after the caller's traces.
struct ClientPlace {
  u32 bus, addr;
  u8 adapter;
};

// True only when both the bus and the address were found in the tables.
bool bus_and_address(u32 slot, u32 bay, u32 device, ClientPlace* p) {
  kavmodlib_get_bus_addr(slot, bay, &p->bus, &p->addr, device);
  return p->bus != kNone && p->addr != kNone;
}

}  // namespace
}  // namespace kavmod

using namespace kavmod;

extern "C" {

// Scans adapters 1 to 24 in order and stops at the first one whose name file has bus as its fourth
// word. A missing file is skipped, and a file without that number ends the search. For example,
// "tirrel i2c bus 4 adapter" in i2c-7/name makes bus 4 give 7. Returns kNoAdapter when nothing
// matches, and also writes the result through adapter when that is non-null.
u8 kavmodlib_get_i2c_adapter_num(u32 bus, u8* adapter) {
  u8 found = kNoAdapter;
  TRACE(VTLOG_DEBUG, MSG_FOR_BUS, bus);
  for (u32 n = kFirstAdapter; n <= kLastAdapter; ++n) {
    char path[64];
    std::snprintf(path, sizeof path, "/sys/devices/i2c-%u/name", n);
    FILE* f = zos_fopen(path, "r");
    TRACE(VTLOG_DEBUG, MSG_OPENING, path, static_cast<void*>(f));
    if (!f) continue;
    // Five words, the fourth the board bus the adapter serves. The others are
    // skipped whatever their length; without the number the file is not an
    // adapter name of ours and the search ends.
    int number = 0;
    // The %*s conversions are not counted, so the result is 1 only when the %d was read; an empty
    // file gives EOF.
    if (std::fscanf(f, "%*s %*s %*s %d %*s", &number) < 1) {
      TRACE(VTLOG_ERROR, MSG_FSCANF);
      std::fclose(f);
      break;
    }
    // The number is compared as unsigned, so a negative word can only match a bus of the same bit
    // pattern.
    if (static_cast<u32>(number) == bus) {
      found = static_cast<u8>(n);
      TRACE(VTLOG_DEBUG, MSG_CLOSE_FOUND, path, static_cast<void*>(f), bus, found);
      std::fclose(f);
      break;
    }
    TRACE(VTLOG_DEBUG, MSG_CLOSE_NEXT, path, static_cast<void*>(f), bus, found);
    std::fclose(f);
  }
  TRACE(VTLOG_DEBUG, MSG_ADAPTER, bus, found);
  if (adapter) *adapter = found;
  return found;
}

u8 cm_platform_get_i2c_adapter_num(u32 bus, u8* adapter) {
  return kavmodlib_get_i2c_adapter_num(bus, adapter);
}

// Checks run in order: device below 10; slot at most 10, and slot 0 only for the power supply; bay
// 0; then a known chassis id. Any failure leaves both outputs kNone. For example, chassis id 7,
// device 1 and slot 3 give kind 1, bus kBus[1][1][3] = 19 and address kAddr[1] = 0x10.
void kavmodlib_get_bus_addr(u32 slot, u32 bay, u32* bus, u32* addr, u32 device) {
  u32 b = kNone, a = kNone;
  int kind = -1;
  if (device >= kDevices) {
    TRACE(VTLOG_ERROR, MSG_BAD_DEVICE, device);
  } else if (slot > kMaxSlot || (slot == 0 && device != KAVMOD_DEV_POWER_SUPPLY)) {
    TRACE(VTLOG_ERROR, MSG_BAD_SLOT, slot);
  } else if (bay != 0) {
    TRACE(VTLOG_ERROR, MSG_BAD_BAY, slot, bay);
  } else if (u32 id = kavmodslot_get_chassis_id(); (kind = chassis_kind(id)) < 0) {
    TRACE(VTLOG_ERROR, MSG_BAD_CHASSIS, id, slot, 0);
  } else if (s8 entry = kBus[kind][device][slot]; entry >= 0) {
    b = static_cast<u32>(entry);
    a = device == KAVMOD_DEV_CHASSIS ? kChassisDevAddr[kind][slot] : kAddr[device];
  }
  if (bus) *bus = b;
  if (addr) *addr = a;
}

void vormgr_platform_get_bus_addr(u32 slot, u32 bay, u32* bus, u32* addr, u32 device) {
  kavmodlib_get_bus_addr(slot, bay, bus, addr, device);
}

// Resolves the slot's bus and address, finds the adapter serving that bus, and writes "<driver>
// 0x<addr>" to its new_device file; for example, device 0 at 0x70 writes "drossel 0x70". Returns
// EINVAL when no bus or adapter is found, EBADF when the file does not open, and ENXIO on a short
// or failed write.
int kavmodlib_add_i2c_dev(u32 slot, u32 bay, u32 device) {
  ClientPlace p{};
  if (!bus_and_address(slot, bay, device, &p)) {
    TRACE(VTLOG_ERROR, MSG_ADD_NO_BUS, slot, bay);
    return EINVAL;
  }
  // Only the low 8 bits of the bus reach adapter_of.
  if (!adapter_of(p.bus & 0xFF, &p.adapter)) {
    TRACE(VTLOG_ERROR, MSG_ADD_NO_ADAPTER, slot, bay, p.bus);
    return EINVAL;
  }
  char path[64];
  sysfs_path(path, "new_device", p.adapter);
  TRACE(VTLOG_DEBUG, MSG_ADD_PATH, path);
  char text[kClientText] = {};
  if (const char* format = client_format(device, slot)) std::snprintf(text, sizeof text, format, p.addr);
  ssize_t n = write_client_text(path, text);
  // The open failure is traced with -1 as its descriptor.
  if (n == -2) {
    TRACE(VTLOG_ERROR, MSG_ADD_OPEN, path, slot, -1);
    return EBADF;
  }
  TRACE(VTLOG_DEBUG, MSG_ADD_TEXT, text);
  if (n != static_cast<ssize_t>(kClientText)) {
    TRACE(VTLOG_ERROR, MSG_ADD_SHORT, slot, text, static_cast<int>(n), strerror(errno));
    return ENXIO;
  }
  return 0;
}

// Mirrors kavmodlib_add_i2c_dev but writes only "0x<addr>" to delete_device, and returns ENODEV
// rather than ENXIO on a short write.
int kavmodlib_remove_i2c_dev(u32 slot, u32 bay, u32 device) {
  ClientPlace p{};
  if (!bus_and_address(slot, bay, device, &p)) {
    TRACE(VTLOG_ERROR, MSG_ADD_NO_BUS, slot, bay);
    return EINVAL;
  }
  if (!adapter_of(p.bus & 0xFF, &p.adapter)) {
    TRACE(VTLOG_ERROR, MSG_REMOVE_NO_ADAPTER, p.bus, slot, bay);
    return EINVAL;
  }
  char path[64];
  sysfs_path(path, "delete_device", p.adapter);
  TRACE(VTLOG_DEBUG, MSG_DELETE_PATH, path);
  char text[kClientText] = {};
  std::snprintf(text, sizeof text, "0x%x", p.addr);
  ssize_t n = write_client_text(path, text);
  if (n == -2) {
    TRACE(VTLOG_ERROR, MSG_REMOVE_OPEN, path, slot);
    return EBADF;
  }
  TRACE(VTLOG_DEBUG, MSG_DELETE_TEXT, text);
  if (n != static_cast<ssize_t>(kClientText)) {
    TRACE(VTLOG_ERROR, MSG_REMOVE_SHORT, slot, text, static_cast<int>(n));
    return ENODEV;
  }
  return 0;
}

// Takes the address and bus directly, with no slot table lookup; the same error codes as removal.
int kavmodlib_delete_i2c_dev(u32 addr, u32 bus) {
  u8 adapter = kNoAdapter;
  if (!adapter_of(bus, &adapter)) {
    TRACE(VTLOG_ERROR, MSG_DELETE_NO_ADAPTER, bus);
    return EINVAL;
  }
  char path[64];
  sysfs_path(path, "delete_device", adapter);
  TRACE(VTLOG_DEBUG, MSG_DELETE_PATH, path);
  char text[kClientText] = {};
  std::snprintf(text, sizeof text, "0x%x", addr);
  ssize_t n = write_client_text(path, text);
  if (n == -2) {
    TRACE(VTLOG_ERROR, MSG_DELETE_OPEN, path);
    return EBADF;
  }
  TRACE(VTLOG_DEBUG, MSG_DELETE_TEXT, text);
  if (n != static_cast<ssize_t>(kClientText)) {
    TRACE(VTLOG_ERROR, MSG_DELETE_SHORT, text, static_cast<int>(n));
    return ENODEV;
  }
  return 0;
}

// Returns the error that cpld_ioctl recorded when the CPLD node did not open, otherwise the
// ioctl's own result; a negative result is traced and still returned.
int kavmodlib_cpld_reg_rdwr(kavmod_cpld_reg_req* req) {
  CpldCall call = cpld_ioctl(O_RDWR, KAVMOD_CPLD_REG_RDWR, req);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_CPLD_OPEN, __func__);
    return call.err;
  }
  if (call.rc < 0) TRACE(VTLOG_ERROR, MSG_REG_IOCTL, call.rc);
  return call.rc;
}

// Opens the CPLD node once for all tries and returns errno when it does not open. A zero result
// ends the loop; a positive result is retried at once without a sleep. The last result is
// returned.
int kavmodlib_remote_cpld_read_scratch_reg(kavmod_remote_sup_info* info) {
  int fd = zos_open(kCpldNode, O_RDWR);
  if (fd < 0) {
    int err = errno;
    TRACE(VTLOG_ERROR, MSG_CPLD_OPEN, __func__);
    return err;
  }
  int rc = -1;
  for (int tries = 0; tries < kRemoteTries; ++tries) {
    rc = zos_ioctl(fd, KAVMOD_CPLD_REMOTE_SCRATCH, info);
    if (rc == 0) break;
    if (rc < 0) {
      TRACE(VTLOG_ERROR, MSG_REMOTE_IOCTL, rc);
      zt_msleep(kRemoteRetryMs);
    }
  }
  zos_close(fd);
  return rc;
}

int kavmodlib_write_kavmod_belvak_gpio(u32 slot, u32 subslot, u8 reg_id, u32 offset, u32 value_lo,
                                       u32 value_hi) {
  // Returns before the ioctl when the slot has no uplinks.
  if (!kavmodslot_mod_has_uplinks(slot, subslot)) {
    TRACE(VTLOG_ERROR, MSG_GPIO_WRITE_LC, slot);
    return EINVAL;  // a line card has no board-CPLD registers: nothing was written
  }
  // The halves join high over low: value_hi 0x1 with value_lo 0x2 gives 0x100000002.
  u64 value = static_cast<u64>(value_hi) << 32 | value_lo;
  kavmod_cpld_reg_req req{reg_id, kWrite, {}, offset, value};
  if (int rc = kavmodlib_cpld_reg_rdwr(&req)) return rc;
  TRACE(VTLOG_ERROR, MSG_GPIO_WRITE_OK, reg_id, offset, static_cast<unsigned long long>(value));
  return 0;
}

int kavmodlib_read_kavmod_belvak_gpio(u32 slot, u32 subslot, u8 reg_id, u32 offset, u64* value) {
  // Zeroed first so that every failure leaves the caller 0.
  if (value) *value = 0;
  if (!kavmodslot_mod_has_uplinks(slot, subslot)) {
    TRACE(VTLOG_ERROR, MSG_GPIO_READ_LC, slot);
    return EINVAL;
  }
  kavmod_cpld_reg_req req{reg_id, kRead, {}, offset, 0};
  int rc = kavmodlib_cpld_reg_rdwr(&req);
  if (rc != 0) return rc;
  TRACE(VTLOG_ERROR, MSG_GPIO_READ_OK, reg_id, static_cast<unsigned long long>(req.value));
  TRACE(VTLOG_ERROR, MSG_GPIO_READ_PRI, reg_id, static_cast<unsigned long long>(req.value));
  if (value) *value = req.value;
  return 0;
}

// A failed open and a failed ioctl both return EINVAL, and the output is written only on success.
int kavmod_get_sup_type(u32* board_subtype) {
  if (!board_subtype) return EINVAL;
  kavmod_cpld_version rec{};
  CpldCall call = cpld_ioctl(O_RDONLY, KAVMOD_CPLD_VERSION, &rec);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_SUP_OPEN, kCpldNode, strerror(call.err));
    return EINVAL;
  }
  if (call.rc < 0) {
    TRACE(VTLOG_ERROR, MSG_SUP_TYPE_IOCTL, call.rc, strerror(call.err));
    return EINVAL;
  }
  *board_subtype = rec.board_subtype;
  TRACE(VTLOG_NOTICE, MSG_SUP_TYPE, rec.board_subtype);
  return 0;
}

// Same pattern as kavmod_get_sup_type, reading the supervisor-status record and giving its
// sup_slot.
int kavmod_get_sup_slotnum(u16* slot) {
  if (!slot) return EINVAL;
  kavmod_cpld_sup_status rec{};
  CpldCall call = cpld_ioctl(O_RDONLY, KAVMOD_CPLD_SUP_STATUS, &rec);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_SUP_OPEN, kCpldNode, strerror(call.err));
    return EINVAL;
  }
  if (call.rc < 0) {
    TRACE(VTLOG_ERROR, MSG_SUP_SLOT_IOCTL, call.rc, strerror(call.err));
    return EINVAL;
  }
  *slot = rec.sup_slot;
  TRACE(VTLOG_NOTICE, MSG_SUP_SLOT, rec.sup_slot);
  return 0;
}

// Needs a known chassis type and a readable board subtype. Subtypes 79 and 95 choose the second
// table, subtype 40 the first, and any other subtype gives null. For example, subtype 79, chassis
// type 1 and slot 6 give kPciDevPathSup2[1][5], ending in "02:0a.0". The returned string is
// static.
const char* kavmod_get_pci_dev_path(u32 slot) {
  module();
  u32 type = kavmodslot_get_chassis_type();
  if (type == kNoChassisType) {
    TRACE(VTLOG_ERROR, MSG_PCI_CHASSIS, slot);
    return nullptr;
  }
  u32 subtype = 0;
  if (kavmod_get_sup_type(&subtype) != 0) {
    TRACE(VTLOG_ERROR, MSG_PCI_SUBTYPE_READ, slot);
    return nullptr;
  }
  const char* const(*table)[kMaxSlot] = nullptr;
  if (subtype == kSubtypeSup2 || subtype == kSubtypeSup2Tobel)
    table = kPciDevPathSup2;
  else if (subtype == kSubtypeSup1)
    table = kPciDevPath;
  if (!table) {
    TRACE(VTLOG_ERROR, MSG_PCI_SUBTYPE, slot);
    return nullptr;
  }
  // A chassis type above 2 or a slot outside 1 to 10 gives null without a trace.
  if (type > 2 || slot < 1 || slot > kMaxSlot) return nullptr;
  return table[type][slot - 1];
}

// Gives the line-card bus of a slot, for example 8 for slot 7 of chassis id 10. It gives 0 for
// slot 0, a slot above 10, an unknown chassis id, or a slot with no line-card bus.
u8 kavmodlib_get_bus_id(u32 slot, u8* bus) {
  u8 found = 0;
  if (slot == 0 || slot > kMaxSlot) {
    TRACE(VTLOG_ERROR, MSG_BUS_ID_SLOT, slot);
  } else if (u32 id = kavmodslot_get_chassis_id(); chassis_kind(id) < 0) {
    TRACE(VTLOG_ERROR, MSG_BUS_ID_CHASSIS, id, slot);
  } else {
    found = kLcBus[chassis_kind(id)][slot];
  }
  if (bus) *bus = found;
  return found;
}

// Always the same fixed text, whatever the chassis.
const char* kavmod_get_rmt_sup_pcie_switch_dir_start(void) { return "000:03"; }

// Does nothing and always reports success.
int kavmodlib_pcie_clk_config(void) { return 0; }

}  // extern "C"

// Voltage margining: the rail tables of the cards, margin requests for a whole
// card (through the supervisor's CPLD driver, then for cards with an FPGA I2C
// master through that FPGA), voltage readings from the MAX34461 and ADM1266
// monitors, and the ADM1266 firmware-update check.
#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "kavmod_common.h"
#include "selva.h"
#include "syshw.h"
#include "zos.h"
#include "ztime.h"

namespace kavmod {
namespace {

// Every message this file traces, as (id, format) pairs. VTLOG_MESSAGES turns them into
// margin_msgs, which TRACE passes along with the id. The tests match the expanded text word for
// word, so editing a format changes what they see.
#define MARGIN_MSGS(X)                                                    \
  X(MSG_SET_HW_REV, "Set VM Failed to get spa_hw_rev for slot %d")        \
  X(MSG_BAD_BOARD, "VM : Invalid board type")                             \
  X(MSG_ADM_REFRESHING, "ADM1266 auto refreshing error")                  \
  X(MSG_ALLOC, "Memory Allocation for VM operation failed")               \
  X(MSG_ENTRY, "Getting table entry")                                     \
  X(MSG_BAD_BUS, "Invalid bus id")                                        \
  X(MSG_CPLD_OPEN, "Cannot open KAVMOD CPLD Device")                      \
  X(MSG_IOCTL_FAILED, "IOCTL failed")                                     \
  X(MSG_IOCTL_VALUE, "CPLD IOCTL VM operation call failed! VALUE = %d")   \
  X(MSG_ERRNO, "errno %s")                                                \
  X(MSG_SORVIK_START, "Start VM though SORVIK")                           \
  X(MSG_SORVIK_HW_REV, "Failed to get spa_hw_rev for slot %d")            \
  X(MSG_SORVIK_UNSUPPORTED, "VM sorvik unsupported for spa type")         \
  X(MSG_SORVIK_ALLOC, "Memory Allocation for Sorvik VM operation failed") \
  X(MSG_SORVIK_FAILED, "Sorvik I2C VM reqest failed")                     \
  X(MSG_SORVIK_RESULT, "Sorvik Set VM returned %s")                       \
  X(MSG_SORVIK_DONE, "Sorvik i2c set VM returned : %s slot %d ")          \
  X(MSG_GET_HW_REV, "Get VM Failed to get spa_hw_rev for slot %d")        \
  X(MSG_GET_NO_ADAPTER, "Invalid I2C bus number for PS%d = %d")           \
  X(MSG_GET_CREATE, "Get VM Failed to create %s device Slot=%d")          \
  X(MSG_OUT_OF_RANGE, "VM get scaled value out of range %d")              \
  X(MSG_ADM_NO_ADAPTER, "ADM1266: Invalid I2C bus number for PS%d = %d")  \
  X(MSG_ADM_CREATE, "ADM1266: Failed to create %s device Slot=%d")        \
  X(MSG_ADM_HW_REV, "ADM1266: Failed to get spa_hw_rev for slot %d")      \
  X(MSG_ADM_BUS, "ADM1266: Invalid I2C bus number")                       \
  X(MSG_ADM_DEVICE, "ADM1266 failed to create adm1266 device")            \
  X(MSG_ADM_READ, "ADM1266 failed to read status mfr specific reg")       \
  X(MSG_ADM_UPGRADING, "ADM1266 Firmware upgrade in progress")            \
  X(MSG_ADM_LOCKED, "Failed to unlock ADM1266")                           \
  X(MSG_SCALED_NULL, "VM get scaled values NULL pointer val")

VTLOG_MESSAGES(margin_msgs, MARGIN_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(margin_msgs, level, id, ##__VA_ARGS__)

// ---- Rail tables ----

constexpr kavmod_vm_rail wyncote_vm_table[] = {
    {"P_5.0V", 1, 18, 0x74, 14, 0, 5150, 4850, 37, 38},
    {"P_3.3V", 1, 18, 0x74, 13, 0, 3465, 3135, 37, 38},
    {"P_1.8V", 1, 18, 0x74, 11, 0, 1890, 1746, 37, 38},
    {"P_1.2V", 1, 18, 0x74, 8, 0, 1236, 1164, 37, 38},
    {"P_1.0V", 1, 18, 0x74, 6, 0, 1030, 970, 37, 38},
    {"P_0.9VPEX", 2, 20, 0x09, 0, 0, 9, -9, 213, 214},
    {"P_1.1V", 2, 20, 0x12, 1, 0, 9, -9, 213, 214},
    {"P_2.5V", 2, 20, 0x09, 1, 0, 9, -9, 213, 214},
    {"P_1.5VCPUVDDIO", 1, 18, 0x74, 4, 0, 1545, 1455, 37, 38},
    {"P_1.7V", 1, 18, 0x74, 9, 0, 1751, 1649, 37, 38},
    {"P_1.3V", 1, 18, 0x74, 5, 0, 1339, 1261, 37, 38},
    {"P_0.85V", 2, 20, 0x12, 0, 0, 9, -9, 213, 214},
    {"P_0.85VZEM0", 3, 12, 0x60, 255, 0, 137, 126, 37, 38},
    {"P_0.85VZEM1", 3, 12, 0x61, 255, 0, 137, 126, 37, 38},
    {"P_0.85VZEM2", 3, 12, 0x63, 255, 0, 137, 126, 37, 38},
};

// The XL25 supervisor: the rails of the plain one, with ZEM1 and ZEM2 on a
// regulator of their own.
constexpr size_t kWyncoteRails = std::size(wyncote_vm_table);
// Copies the wyncote rows into an array of the same length and swaps rows 13 and 14 for ADM1266
// rows on bus 22 at address 0x40. Being constexpr, the table is built at compile time, and both
// tables always have the same length.
constexpr std::array<kavmod_vm_rail, kWyncoteRails> make_wyncote_xl25() {
  std::array<kavmod_vm_rail, kWyncoteRails> t{};
  for (size_t i = 0; i < kWyncoteRails; ++i) t[i] = wyncote_vm_table[i];
  t[13] = {"P_0.85VZEM1", 6, 22, 0x40, 4, 0, 30564, 29073, 37, 38};
  t[14] = {"P_0.85VZEM2", 6, 22, 0x40, 6, 0, 27709, 26357, 37, 38};
  return t;
}
constexpr std::array<kavmod_vm_rail, kWyncoteRails> wyncote_xl25_vm_table = make_wyncote_xl25();

// Tolbek and tolbekcr share device, bus, address and pages and differ only in rail names and
// margins. cpld_rails picks one by revision major.
constexpr kavmod_vm_rail tolbek_vm_table[] = {
    {"P_1V", 4, 7, 0x74, 0, 0, 1100, 1000, 37, 38},
    {"P_1.5V", 4, 7, 0x74, 1, 0, 1575, 1425, 37, 38},
    {"P_1.8V", 4, 7, 0x74, 2, 0, 1890, 1710, 37, 38},
    {"P_3.3V", 4, 7, 0x74, 3, 0, 3465, 3135, 37, 38},
    {"P_3.3VSTBY", 4, 7, 0x74, 4, 0, 3465, 3135, 37, 38},
    {"P_1.5VSTBY", 4, 7, 0x74, 5, 0, 1575, 1425, 37, 38},
    {"P_1VA", 4, 7, 0x74, 6, 0, 1100, 1000, 37, 38},
    {"P_3.3VCLK", 4, 7, 0x74, 7, 0, 3465, 3135, 37, 38},
};

constexpr kavmod_vm_rail tolbekcr_vm_table[] = {
    {"P_0.08V", 4, 7, 0x74, 0, 0, 920, 840, 37, 38},
    {"P_1.2V", 4, 7, 0x74, 1, 0, 1260, 1140, 37, 38},
    {"P_1.8V", 4, 7, 0x74, 2, 0, 1890, 1710, 37, 38},
    {"P_3.3V", 4, 7, 0x74, 3, 0, 3465, 3135, 37, 38},
    {"P_3.3VSTBY", 4, 7, 0x74, 4, 0, 3465, 3135, 37, 38},
    {"P_1.2VSTBY", 4, 7, 0x74, 5, 0, 1260, 1140, 37, 38},
    {"P_1VPHY", 4, 7, 0x74, 6, 0, 1050, 950, 37, 38},
    {"P_3.3VCLK", 4, 7, 0x74, 7, 0, 3465, 3135, 37, 38},
};

// Rows are not in page order. Requests follow row order, so request 4 is the P_0.85V rail on
// device 3.
constexpr kavmod_vm_rail harn69_vm_table[] = {
    {"P_3.3VSTBY", 1, 7, 0x74, 0, 0, 3399, 3201, 37, 38},
    {"P_1.5VSTBY", 1, 7, 0x74, 4, 0, 1545, 1455, 37, 38},
    {"P_3.3V", 1, 7, 0x74, 10, 0, 3399, 3201, 37, 38},
    {"P_1.0V", 1, 7, 0x74, 2, 0, 1030, 970, 37, 38},
    {"P_0.85V", 3, 7, 0x61, 255, 0, 137, 126, 37, 38},
    {"P_2.1V", 1, 7, 0x74, 8, 0, 2163, 2037, 37, 38},
    {"P_2.5V", 1, 7, 0x74, 9, 0, 2575, 2425, 37, 38},
    {"P_0.9V", 1, 7, 0x74, 1, 0, 927, 873, 37, 38},
    {"P_1.8V", 1, 7, 0x74, 7, 0, 1854, 1746, 37, 38},
    {"P_1.5V", 1, 7, 0x74, 6, 0, 1545, 1455, 37, 38},
    {"P_1.05ZEM3", 5, 7, 0x7F, 255, 0, 2215, 2086, 37, 38},
    {"P_1.05ZEM2", 5, 7, 0x7E, 255, 0, 2215, 2086, 37, 38},
    {"P_1.05ZEM1", 5, 7, 0x7B, 255, 0, 2215, 2086, 37, 38},
    {"P_1.05ZEM0", 5, 7, 0x7A, 255, 0, 2215, 2086, 37, 38},
    {"P_1.0VDS", 1, 7, 0x74, 3, 0, 1030, 970, 37, 38},
    {"P_1.2V", 1, 7, 0x74, 5, 0, 1236, 1164, 37, 38},
};

constexpr kavmod_vm_rail dunsk_vm_table[] = {
    {"P_1.0VBDS", 1, 7, 0x74, 0, 0, 1030, 970, 37, 38},
    {"P_0.9V", 1, 7, 0x74, 1, 0, 927, 873, 37, 38},
    {"P_1.8V", 1, 7, 0x74, 2, 0, 1854, 1746, 37, 38},
    {"P_3.3V", 1, 7, 0x74, 3, 0, 3399, 3201, 37, 38},
    {"P_1.05ZEM3", 5, 7, 0x7F, 255, 0, 2215, 2086, 37, 38},
    {"P_1.05ZEM2", 5, 7, 0x7E, 255, 0, 2215, 2086, 37, 38},
    {"P_1.05ZEM1", 5, 7, 0x7B, 255, 0, 2215, 2086, 37, 38},
    {"P_1.05ZEM0", 5, 7, 0x7A, 255, 0, 2215, 2086, 37, 38},
};

// Rows with zero margins are still sent, carrying margin 0 for either operation.
constexpr kavmod_vm_rail lockmere_vm_table[] = {
    {"P_1.0VB", 1, 7, 0x5D, 0, 0, 0, 0, 37, 38},     {"P_1.2VSTDBY", 1, 7, 0x5D, 1, 0, 0, 0, 37, 38},
    {"P_1.8VSTDBY", 1, 7, 0x5D, 2, 0, 0, 0, 37, 38}, {"P_2.5VSTDBY", 1, 7, 0x5D, 3, 0, 0, 0, 37, 38},
    {"P_3.3VSTDBY", 1, 7, 0x5D, 4, 0, 0, 0, 37, 38}, {"P_2.5V", 1, 7, 0x5D, 5, 0, 0, 0, 37, 38},
};

constexpr kavmod_vm_rail dunsk48_vm_table[] = {
    {"P_1.2VSTDBY", 1, 7, 0x5D, 1, 0, 0, 0, 37, 38}, {"P_1.8VSTDBY", 1, 7, 0x5D, 2, 0, 0, 0, 37, 38},
    {"P_2.5VSTDBY", 1, 7, 0x5D, 3, 0, 0, 0, 37, 38}, {"P_3.3VSTDBY", 1, 7, 0x5D, 4, 0, 0, 0, 37, 38},
    {"P_2.5V", 1, 7, 0x5D, 5, 0, 0, 0, 37, 38},
};

// Also the fallback of cpld_rails for every type it does not name. The six empty rows at the end
// produce requests that are all zeros except the operation, 17 requests in all.
constexpr kavmod_vm_rail tobelxl_vm_table[] = {
    {"P_0.9VDDA", 1, 18, 0x5D, 2, 0, 0, 0, 37, 38},
    {"P_1.8V", 1, 18, 0x5D, 3, 0, 0, 0, 37, 38},
    {"P_3.3V", 1, 18, 0x5D, 4, 0, 0, 0, 37, 38},
    {"P_2.5V", 1, 18, 0x5D, 5, 0, 0, 0, 37, 38},
    {"P_1.2V", 1, 18, 0x5D, 6, 0, 0, 0, 37, 38},
    {"P_1.0V", 1, 18, 0x5D, 7, 0, 0, 0, 37, 38},
    {"P_0.8V_PHY", 1, 18, 0x5E, 1, 0, 0, 0, 37, 38},
    {"P_1.125V_PHY", 1, 18, 0x5E, 0, 0, 0, 0, 37, 38},
    {"P_1.7V_CPU", 1, 18, 0x5E, 2, 0, 0, 0, 37, 38},
    {"P_1.3V_CPU", 1, 18, 0x5E, 3, 0, 0, 0, 37, 38},
    {"P_1.5V_PCH", 1, 18, 0x5E, 6, 0, 0, 0, 37, 38},
    {},
    {},
    {},
    {},
    {},
    {},
};

// Serves as the lockmere FPGA table (11 rows) and, cut to its first 6 rows, as the lockmere CPLD
// table.
constexpr kavmod_vm_rail lockmere_vm_table_sorvik[] = {
    {"P_3.3V", 7, 2, 0x20, 0, 0, 0, 0, 213, 214},        {"P_1.88V", 7, 2, 0x21, 0, 0, 0, 0, 213, 214},
    {"P_1.8V", 7, 2, 0x22, 0, 0, 0, 0, 213, 214},        {"P_1.2VDDH", 7, 2, 0x22, 1, 0, 0, 0, 213, 214},
    {"P_0.8VDDD_VK0", 7, 2, 0x23, 0, 0, 0, 0, 213, 214}, {"P_0.91VDDA_VK0", 7, 2, 0x23, 1, 0, 0, 0, 213, 214},
    {"P_0.8VDDD_VK1", 7, 2, 0x24, 0, 0, 0, 0, 213, 214}, {"P_0.91VDDA_VK0", 7, 2, 0x24, 1, 0, 0, 0, 213, 214},
    {"P_0.88VDD_VK0", 8, 1, 0x32, 0, 0, 0, 0, 37, 38},   {"P_0.88VDD_VK1", 8, 1, 0x42, 0, 0, 0, 0, 37, 38},
    {"P_0.8V_PHY", 8, 1, 0x72, 0, 0, 0, 0, 37, 38},
};

constexpr kavmod_vm_rail dunsk48_vm_table_sorvik[] = {
    {"P_3.3V", 9, 2, 0x62, 0, 0, 118, 114, 37, 38},
    {"P_1V", 9, 2, 0x62, 1, 0, 157, 145, 37, 38},
    {"P_1.8V", 7, 2, 0x22, 0, 0, 0, 0, 213, 214},
    {"P_1.2VDDH", 7, 2, 0x22, 1, 0, 0, 0, 213, 214},
    {"P_0.80VDDD_VK0", 7, 2, 0x23, 0, 0, 0, 0, 213, 214},
    {"P_0.91VDDA_VK0", 7, 2, 0x23, 1, 0, 0, 0, 213, 214},
    {"P_0.80VDDD_VK1", 7, 2, 0x24, 0, 0, 0, 0, 213, 214},
    {"P_0.91VDDA_VK1", 7, 2, 0x24, 1, 0, 0, 0, 213, 214},
    {"P_0.80VDDD_VK2", 7, 2, 0x25, 0, 0, 0, 0, 213, 214},
    {"P_0.91VDDA_VK2", 7, 2, 0x25, 1, 0, 0, 0, 213, 214},
    {"P_0.80VDDD_VK3", 7, 2, 0x26, 0, 0, 0, 0, 213, 214},
    {"P_0.91VDDA_VK3", 7, 2, 0x26, 1, 0, 0, 0, 213, 214},
    {"P_0.86VDD_VK0", 8, 1, 0x32, 0, 0, 0, 0, 37, 38},
    {"P_0.86VDD_VK1", 8, 1, 0x42, 0, 0, 0, 0, 37, 38},
    {"P_0.86VDD_VK2", 8, 1, 0x52, 0, 0, 0, 0, 37, 38},
    {"P_0.86VDD_VK3", 8, 1, 0x62, 0, 0, 0, 0, 37, 38},
};

// The last row, address 0x72 on bus 1, is the last FPGA request of a carrig pass.
constexpr kavmod_vm_rail carrig_vm_table_sorvik[] = {
    {"P_3.3V", 7, 2, 0x20, 0, 0, 0, 0, 213, 214},        {"P_1.88V", 7, 2, 0x21, 0, 0, 0, 0, 213, 214},
    {"P_1.8V", 7, 2, 0x22, 0, 0, 0, 0, 213, 214},        {"P_1.2VDDH", 7, 2, 0x22, 1, 0, 0, 0, 213, 214},
    {"P_0.8VDDD_VK0", 7, 2, 0x23, 0, 0, 0, 0, 213, 214}, {"P_0.91VDDA_VK0", 7, 2, 0x23, 1, 0, 0, 0, 213, 214},
    {"P_0.8VDDD_VK1", 7, 2, 0x24, 0, 0, 0, 0, 213, 214}, {"P_0.91VDDA_VK1", 7, 2, 0x24, 1, 0, 0, 0, 213, 214},
    {"P_0.8VDDD_VK2", 7, 2, 0x25, 0, 0, 0, 0, 213, 214}, {"P_0.91VDDA_VK2", 7, 2, 0x25, 1, 0, 0, 0, 213, 214},
    {"P_0.8VDDD_VK3", 7, 2, 0x26, 0, 0, 0, 0, 213, 214}, {"P_0.91VDDA_VK3", 7, 2, 0x26, 1, 0, 0, 0, 213, 214},
    {"P_0.88VDD_VK0", 8, 1, 0x32, 0, 0, 0, 0, 37, 38},   {"P_0.88VDD_VK1", 8, 1, 0x42, 0, 0, 0, 0, 37, 38},
    {"P_0.88VDD_VK2", 8, 1, 0x52, 0, 0, 0, 0, 37, 38},   {"P_0.88VDD_VK3", 8, 1, 0x62, 0, 0, 0, 0, 37, 38},
    {"P_0.8V_PHY_CORE", 8, 1, 0x72, 0, 0, 0, 0, 37, 38},
};

constexpr size_t kLockmereSorvikRows = std::size(lockmere_vm_table_sorvik);
constexpr kavmod_vm_rail kLockmereCrPhyRail = {"P_1.2_PHY", 7, 2, 0x27, 1, 0, 0, 0, 213, 214};

// Built at run time: the rows of the lockmere table, then the PHY rail of the
// cards of revision 0x601 on.
kavmod_vm_rail lockmerecr_vm_table_sorvik[kLockmereSorvikRows + 1];

// Copies the lockmere rows and appends the PHY rail. cpld_rails calls it each time a lockmere card
// of revision 0x601 or later is served, so a table cleared by reset_margin is refilled before use.
void rebuild_lockmerecr() {
  for (size_t i = 0; i < kLockmereSorvikRows; ++i)
    lockmerecr_vm_table_sorvik[i] = lockmere_vm_table_sorvik[i];
  lockmerecr_vm_table_sorvik[kLockmereSorvikRows] = kLockmereCrPhyRail;
}

// ---- Card types ----

// Where the bus of a CPLD request comes from.
enum class BusFrom : u8 { Row, Device5, Device8 };

// A view of a rail table; count may be below the table's length so that only its first rows are
// used.
struct Rails {
  const kavmod_vm_rail* rows;
  size_t count;
};
// N is deduced from the array, so count defaults to the whole table; a smaller count takes a
// prefix.
template <size_t N>
constexpr Rails rails(const kavmod_vm_rail (&t)[N], size_t count = N) {
  return {t, count};
}

constexpr u16 kWyncoteXl25 = 0xC87;
constexpr u16 kCarrig = 0xCA3;
constexpr u16 kDunsk48 = 0xCA7;
constexpr u16 kLockmere = 0xCA8;
// Lockmere cards from this revision on take the table with the PHY rail appended.
constexpr u16 kLockmereCrRev = 0x601;
// Compared with the revision's high byte: 0x0200 gives 2, which is below this, so the tolbek table
// is used.
constexpr u32 kTolbekCrMajor = 3;

// A card type's margin plan: where its CPLD requests get their bus and, for FPGA cards, the rows
// of the second pass.
struct MarginPlan {
  u16 type;
  BusFrom bus;
  Rails fpga;  // count 0: no FPGA pass
};

// Types missing here, such as 0xCA4, are refused as invalid boards. Only the three Device8 types
// carry FPGA rows.
constexpr MarginPlan kPlans[] = {
    {0xC7A, BusFrom::Row, {}},
    {0xC7B, BusFrom::Device5, {}},
    {0xC7D, BusFrom::Device5, {}},
    {0xC7E, BusFrom::Device5, {}},
    {0xC80, BusFrom::Device5, {}},
    {0xC8D, BusFrom::Device5, {}},
    {0xC8E, BusFrom::Device5, {}},
    {0xC7F, BusFrom::Device5, {}},
    {0xC81, BusFrom::Device5, {}},
    {kWyncoteXl25, BusFrom::Row, {}},
    {kCarrig, BusFrom::Device8, rails(carrig_vm_table_sorvik)},
    {kDunsk48, BusFrom::Device8, rails(dunsk48_vm_table_sorvik)},
    {kLockmere, BusFrom::Device8, rails(lockmere_vm_table_sorvik)},
    {0xCA9, BusFrom::Row, {}},
    {0xCAA, BusFrom::Row, {}},
};

// Linear search in which the first matching entry wins; returns null when none matches.
const MarginPlan* plan_of(u16 type) {
  for (const MarginPlan& p : kPlans)
    if (p.type == type) return &p;
  return nullptr;
}

// The rails margined through the CPLD driver for a card type and revision.
Rails cpld_rails(u16 type, u16 rev) {
  // The tolbek family is decided before the switch by rev >> 8: below 3 takes tolbek, otherwise
  // tolbekcr. So 0x0200 sends 1100 as the first high margin and 0x0300 sends 920.
  if (one_of(type, {0xC7B, 0xC7D, 0xC7E, 0xC80, 0xC8D, 0xC8E}))
    return (rev >> 8) < kTolbekCrMajor ? rails(tolbek_vm_table) : rails(tolbekcr_vm_table);
  switch (type) {
    case 0xC7A:
      return rails(wyncote_vm_table);
    case 0xC7F:
      return rails(harn69_vm_table);
    case 0xC81:
      return rails(dunsk_vm_table);
    case kWyncoteXl25:
      return {wyncote_xl25_vm_table.data(), wyncote_xl25_vm_table.size()};
    case kCarrig:
      return rails(lockmere_vm_table);
    case kDunsk48:
      return rails(dunsk48_vm_table);
    case kLockmere:
      // Below revision 0x601 the first 6 sorvik rows are used. From 0x601 on, the rebuilt table is
      // used, also with count 6.
      if (rev < kLockmereCrRev) return rails(lockmere_vm_table_sorvik, 6);
      rebuild_lockmerecr();
      return rails(lockmerecr_vm_table_sorvik, 6);
    // Any type not named here, including 0xCA9 and 0xCAA, gets the tobelxl table.
    default:
      return rails(tobelxl_vm_table);
  }
}

// Counts of the voltage readers per card type.
struct MonitorCounts {
  // channels bounds the valid channel numbers, max34461_channels sizes the MAX34461 device when it
  // is created, and dev_type picks the monitor whose bus and address are looked up.
  u32 channels, sensors, max34461_channels, dev_type;
};
struct MonitorRow {
  u16 type;
  MonitorCounts counts;
};
// Used when the slot has no readable card type or its type is not listed. With 0 channels, every
// channel is refused.
constexpr MonitorCounts kDefaultCounts = {0, 1, 16, KAVMOD_DEV_VOLTAGE_MONITOR};
constexpr MonitorRow kMonitors[] = {
    {0xC7A, {16, 1, 16, 5}}, {0xC7F, {16, 1, 16, 5}}, {0xC87, {16, 1, 16, 5}}, {0xC7B, {9, 1, 16, 5}},
    {0xC7D, {9, 1, 16, 5}},  {0xC7E, {9, 1, 16, 5}},  {0xC80, {9, 1, 16, 5}},  {0xC8D, {9, 1, 16, 5}},
    {0xC8E, {9, 1, 16, 5}},  {0xC81, {12, 1, 16, 5}}, {0xCA3, {8, 2, 8, 8}},   {0xCA4, {0, 1, 16, 5}},
    {0xCA5, {0, 1, 16, 5}},  {0xCA6, {0, 1, 16, 5}},  {0xCA7, {8, 2, 8, 8}},   {0xCA8, {8, 2, 8, 8}},
    {0xCA9, {8, 2, 8, 8}},   {0xCAA, {8, 2, 8, 8}},
};

// bay is passed to card_type. A failed lookup and an unlisted type both give the defaults.
MonitorCounts counts_of(u32 slot, int bay) {
  u16 type = 0;
  if (!card_type(slot, bay, &type)) return kDefaultCounts;
  for (const MonitorRow& r : kMonitors)
    if (r.type == type) return r.counts;
  return kDefaultCounts;
}

// ---- Requests ----

constexpr u32 kAdmBus = 22;
constexpr u32 kAdmAddr = 0x40;
constexpr u32 kAdmStatusReg = 6;
constexpr u32 kAdmVoltageReg = 7;
constexpr u32 kAdmUpdating = 0x08;
// 16 status checks with 1000 ms sleeps between them bound the ADM1266 wait at 15 s.
constexpr int kAdmChecks = 16;
constexpr u32 kAdmCheckMs = 1000;
// Readings above 100000 count as 0. The 5D and 5E monitors scale by 1000 / 8192, so a raw 8192
// becomes 1000 mV.
constexpr u32 kMaxReading = 100000;
constexpr u32 kMilliScale = 1000;
constexpr u32 kFullScale = 8192;
// The tests make allocations fail by this tag.
constexpr char kRequestTag[] = "kavmod_vm_request";

// Copies a rail row into the request. Low operations 0x94 and 0x98 take margin_low and its
// command; high operations 0xA4 and 0xA8 take margin_high and its command. Any other operation,
// such as 0x80, leaves margin and margin_cmd untouched. Since one call uses one operation for
// every row, they keep the values the buffer was allocated with.
void fill_request(kavmod_vm_request* req, const kavmod_vm_rail& row, u32 bus, u8 operation) {
  req->dev_type = row.dev_type;
  req->bus = bus;
  req->addr = row.addr;
  req->operation = operation;
  req->page = row.page;
  switch (operation) {
    case 0x94:
    case 0x98:
      // A negative margin wraps in the cast, so -9 becomes 0xFFF7.
      req->margin = static_cast<u16>(row.margin_low);
      req->margin_cmd = static_cast<u8>(row.margin_low_cmd);
      break;
    case 0xA4:
    case 0xA8:
      req->margin = static_cast<u16>(row.margin_high);
      req->margin_cmd = static_cast<u8>(row.margin_high_cmd);
      break;
    default:
      break;
  }
}

// The bus of a CPLD request for a row of a card in slot.
u32 request_bus(const MarginPlan& plan, const kavmod_vm_rail& row, u32 slot) {
  // Device5 and Device8 plans ignore the row's bus and look up the bus of the slot's monitor.
  // kNone comes back when the card type cannot be read or has no plan. bus starts as kNone, so a
  // lookup that writes nothing also yields kNone.
  if (plan.bus == BusFrom::Row) return row.bus;
  u16 type = 0;
  if (!card_type(slot, -1, &type) || !plan_of(type)) return kNone;
  u32 device =
      plan_of(type)->bus == BusFrom::Device8 ? KAVMOD_DEV_VOLTAGE_MONITOR_5D : KAVMOD_DEV_VOLTAGE_MONITOR;
  u32 bus = kNone, addr = kNone;
  kavmodlib_get_bus_addr(slot, 0, &bus, &addr, device);
  return bus;
}

// Allocates one request under the tag the tests fail on; returns null when the allocation fails.
kavmod_vm_request* new_request() {
  return static_cast<kavmod_vm_request*>(
      __selva_calloc(1, sizeof(kavmod_vm_request), kRequestTag, SELVA_SITE));
}

// Sends one request per rail to the CPLD driver; false after the traces.
bool margin_through_cpld(const MarginPlan& plan, Rails rows, u32 slot, u8 operation) {
  // One buffer serves every row and is freed on every exit after a successful allocation.
  kavmod_vm_request* req = new_request();
  if (!req) {
    TRACE(VTLOG_ERROR, MSG_ALLOC);
    return false;
  }
  bool ok = true, bus_ok = true;
  // The loop stops at the first failing row, so later rows are never sent; a bad bus leaves at
  // once.
  for (size_t i = 0; i < rows.count && ok; ++i) {
    TRACE(VTLOG_DEBUG, MSG_ENTRY);
    const kavmod_vm_rail& row = rows.rows[i];
    u32 bus = request_bus(plan, row, slot);
    if (bus == kNone) {
      TRACE(VTLOG_ERROR, MSG_BAD_BUS);
      // Setting bus_ok to false keeps the generic IOCTL failure trace below from following a bus
      // error.
      ok = bus_ok = false;
      break;
    }
    fill_request(req, row, bus, operation);
    // Each row opens the CPLD device for one ioctl. Failure to open and a negative rc are the two
    // failures.
    CpldCall call = cpld_ioctl(O_RDWR | O_CLOEXEC, KAVMOD_CPLD_VM_REQUEST, req);
    if (!call.opened) {
      TRACE(VTLOG_ERROR, MSG_CPLD_OPEN);
      ok = false;
    } else if (call.rc < 0) {
      TRACE(VTLOG_ERROR, MSG_IOCTL_VALUE, call.rc);
      // rc holds a negative errno, so -5 prints as "Input/output error".
      TRACE(VTLOG_ERROR, MSG_ERRNO, strerror(-call.rc));
      ok = false;
    }
  }
  __selva_free(req, SELVA_SITE);
  if (!ok && bus_ok) TRACE(VTLOG_ERROR, MSG_IOCTL_FAILED);
  return ok;
}

// The second pass through the card's FPGA I2C master (the card is mapped).
bool margin_through_fpga(u32 slot, u16 type, u8 operation) {
  TRACE(VTLOG_NOTICE, MSG_SORVIK_START);
  u16 rev = 0;
  // A failed revision read is traced, and the pass still goes on.
  if (!kavmodlib_get_proptree_spa_hw_rev(slot, &rev)) TRACE(VTLOG_ERROR, MSG_SORVIK_HW_REV, slot);
  const MarginPlan* plan = plan_of(type);
  // Types without FPGA rows end here with false, traced at debug level only.
  if (!plan || plan->fpga.count == 0) {
    TRACE(VTLOG_DEBUG, MSG_SORVIK_UNSUPPORTED);
    return false;
  }
  kavmod_vm_request* req = new_request();
  if (!req) {
    TRACE(VTLOG_ERROR, MSG_SORVIK_ALLOC);
    return false;
  }
  // Requests use the row's own bus. The first failure frees the buffer and returns false, leaving
  // later rows unsent.
  for (size_t i = 0; i < plan->fpga.count; ++i) {
    TRACE(VTLOG_DEBUG, MSG_ENTRY);
    const kavmod_vm_rail& row = plan->fpga.rows[i];
    fill_request(req, row, row.bus, operation);
    if (kavmod_vm_set_sorvik_request(req) != 0) {
      __selva_free(req, SELVA_SITE);
      TRACE(VTLOG_ERROR, MSG_SORVIK_FAILED);
      return false;
    }
  }
  __selva_free(req, SELVA_SITE);
  return true;
}

const char* success_text(bool ok) { return ok ? "Success" : "Failure"; }

// Scales a monitor reading: out-of-range readings count as 0.
u32 scaled(u32 device, u32 value) {
  if (value > kMaxReading) {
    TRACE(VTLOG_ERROR, MSG_OUT_OF_RANGE, value);
    return 0;
  }
  // Only the 5D and 5E monitors scale, e.g. 8192 * 1000 / 8192 = 1000. The 100000 limit keeps the
  // product within u32.
  if (device == KAVMOD_DEV_VOLTAGE_MONITOR_5D || device == KAVMOD_DEV_VOLTAGE_MONITOR_5E)
    return value * kMilliScale / kFullScale;
  return value;
}

void write_text(char* text, const char* format, int a, int b) {
  // A null text skips the write; the output is cut to KAVMOD_VM_TEXT_SIZE including the
  // terminator.
  if (text) std::snprintf(text, KAVMOD_VM_TEXT_SIZE, format, a, b);
}

}  // namespace

// Zeroes the lockmerecr table. cpld_rails rebuilds it before any lockmere card of revision 0x601
// or later uses it.
void reset_margin() { std::memset(lockmerecr_vm_table_sorvik, 0, sizeof lockmerecr_vm_table_sorvik); }

}  // namespace kavmod

using namespace kavmod;

extern "C" {

// Margins every rail of the card in slot. The revision, 0 when unreadable, picks the CPLD table,
// and types without a plan are refused. The XL25 card first waits on its ADM1266, and carrig,
// dunsk48 and lockmere then take an FPGA pass. Returns 1 on success and 0 on any refusal or
// failure.
u32 kavmod_set_voltage_margin(u32 slot, u8 operation) {
  u16 rev = 0;
  if (!kavmodlib_get_proptree_spa_hw_rev(slot, &rev)) {
    TRACE(VTLOG_ERROR, MSG_SET_HW_REV, slot);
    // With revision 0, tolbek types take the tolbek table and lockmere takes the 6-row sorvik
    // prefix.
    rev = 0;
  }
  module();
  u16 type = 0;
  const MarginPlan* plan = card_type(slot, -1, &type) ? plan_of(type) : nullptr;
  if (!plan) {
    TRACE(VTLOG_ERROR, MSG_BAD_BOARD);
    return 0;
  }
  // The XL25 sequencer on bus 22 must not be mid-update. This check can sleep for up to 15 s.
  if (type == kWyncoteXl25 && !is_adm1266_not_auto_refreshing(kAdmBus, kAdmAddr)) {
    TRACE(VTLOG_ERROR, MSG_ADM_REFRESHING);
    return 0;
  }
  if (!margin_through_cpld(*plan, cpld_rails(type, rev), slot, operation)) return 0;
  u16 again = 0;
  // The card type is read again after the CPLD pass. Only carrig, dunsk48 and lockmere go on to
  // the FPGA; all other types report success here.
  if (!card_type(slot, -1, &again) || (again != kCarrig && again != kDunsk48 && again != kLockmere)) return 1;
  // The FPGA is mapped for the pass and unmapped whatever the result, so its base address reads
  // null afterwards.
  kavmod_fpga_sorvik_mmap(slot & 0xFF);
  bool ok = margin_through_fpga(slot, again, operation);
  TRACE(VTLOG_NOTICE, MSG_SORVIK_RESULT, success_text(ok));
  kavmod_fpga_sorvik_unmap();
  TRACE(VTLOG_NOTICE, MSG_SORVIK_DONE, ok ? "Success" : "Failed", slot);
  return ok ? 1 : 0;
}

// Reads one monitor channel. second selects the second monitor on cards whose first monitor is 5D.
// The device name comes from the adapter of the monitor's bus and its address, and the text gets
// either the reading or the reason it failed. The device lives only for the call.
u32 kavmod_get_voltage_margin(int channel, u32 slot, char* text, u32 second) {
  u16 rev = 0;
  if (!kavmodlib_get_proptree_spa_hw_rev(slot, &rev)) TRACE(VTLOG_ERROR, MSG_GET_HW_REV, slot);
  u32 device = kavmod_vm_get_dev_type(slot, 0, 0, second);
  u32 bus = kNone, addr = kNone;
  kavmodlib_get_bus_addr(slot, 0, &bus, &addr, device);
  u8 adapter = kNoAdapter;
  if (!adapter_of(bus, &adapter)) {
    TRACE(VTLOG_ERROR, MSG_GET_NO_ADAPTER, slot, bus);
    return 0;
  }
  char name[32];
  // Adapter 7 and address 0x5d give "i2c-7/7-005d".
  std::snprintf(name, sizeof name, "i2c-%d/%d-%04x", adapter, adapter, addr);
  syshw_device* dev = nullptr;
  if (syshw_max34461_custom_init(&dev, name,
                                 static_cast<int>(kavmod_vm_get_max34461_no_of_channel(slot, 0))) != 0) {
    TRACE(VTLOG_ERROR, MSG_GET_CREATE, name, slot);
    return 0;
  }
  u32 result = 0;
  u32 value = 0;
  // Channels are checked against the card type's count before any read. A type with no entry has 0
  // channels, so every channel is refused.
  if (channel < 0 || static_cast<u32>(channel) >= kavmod_vm_get_channels(slot, 0)) {
    write_text(text, "channel %d is not valid: %d", channel, static_cast<int>(slot));
  } else if (syshw_read_register(dev, static_cast<u32>(channel), &value) != 0) {
    write_text(text, "Read failure for channel %d slot %d", channel, static_cast<int>(slot));
  } else {
    value = scaled(device, value);
    bool lsb = device == KAVMOD_DEV_VOLTAGE_MONITOR_5D || device == KAVMOD_DEV_VOLTAGE_MONITOR_5E;
    // Sensors of the 5D/5E monitors are numbered eight per monitor, so channel 2 of the second
    // monitor prints as 10.
    int sensor = lsb ? static_cast<int>(second * 8) + channel : channel;
    write_text(text, "%7d%8d (mV)", sensor, static_cast<int>(value));
    result = 1;
  }
  syshw_destroy_device(dev);
  return result;
}

// Reads the ADM1266 at 0x40 on bus 22. The channel is only bound-checked against the card type's
// count, with bay -1, and printed in the text.
u32 kavmod_adm1266_get_voltage_margin(int channel, u32 slot, char* text) {
  u8 adapter = kNoAdapter;
  if (!adapter_of(kAdmBus, &adapter)) {
    TRACE(VTLOG_ERROR, MSG_ADM_NO_ADAPTER, slot, kAdmBus);
    return 0;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%d-%04x", adapter, kAdmAddr);
  syshw_device* dev = nullptr;
  if (syshw_adm1266_init(&dev, name) != 0) {
    TRACE(VTLOG_ERROR, MSG_ADM_CREATE, name, slot);
    return 0;
  }
  u16 rev = 0;
  if (!kavmodlib_get_proptree_spa_hw_rev(slot, &rev)) TRACE(VTLOG_ERROR, MSG_ADM_HW_REV, slot);
  u32 result = 0;
  u32 value = 0;
  if (channel < 0 || static_cast<u32>(channel) >= kavmod_vm_get_channels(slot, -1)) {
    write_text(text, "channel %d is not valid: %d", channel, static_cast<int>(slot));
  } else if (syshw_read_register(dev, kAdmVoltageReg, &value) != 0) {
    // The sequencer reports its rail readings in one register, whatever the channel.
    write_text(text, "Read failure for channel %d slot %d", channel, static_cast<int>(slot));
  } else {
    write_text(text, "%7d%8d (mV)", channel, static_cast<int>(value));
    result = 1;
  }
  syshw_destroy_device(dev);
  return result;
}

// Returns 1 once the status register shows bit 0x08 clear. While the bit is set, it traces, sleeps
// 1000 ms and rereads, giving up with 0 after the 16th busy read (15 sleeps). A missing adapter, a
// failed device init or any failed read also give 0.
u32 is_adm1266_not_auto_refreshing(u32 bus, u32 addr) {
  u8 adapter = kNoAdapter;
  if (!adapter_of(bus, &adapter)) {
    TRACE(VTLOG_ERROR, MSG_ADM_BUS);
    return 0;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%d-%04x", adapter, addr);
  syshw_device* dev = nullptr;
  if (syshw_adm1266_init(&dev, name) != 0) {
    TRACE(VTLOG_ERROR, MSG_ADM_DEVICE);
    return 0;
  }
  u32 result = 0;
  u32 status = 0;
  if (syshw_read_register(dev, kAdmStatusReg, &status) != 0) {
    TRACE(VTLOG_ERROR, MSG_ADM_READ);
  } else {
    // check counts the status reads made so far; the read before the loop is number 1.
    for (int check = 1;; ++check) {
      if ((status & kAdmUpdating) == 0) {
        result = 1;
        break;
      }
      TRACE(VTLOG_NOTICE, MSG_ADM_UPGRADING);
      if (check == kAdmChecks) {
        TRACE(VTLOG_ERROR, MSG_ADM_LOCKED);
        break;
      }
      zt_msleep(kAdmCheckMs);
      if (syshw_read_register(dev, kAdmStatusReg, &status) != 0) {
        TRACE(VTLOG_ERROR, MSG_ADM_READ);
        break;
      }
    }
  }
  // The device is destroyed on every path that created it.
  syshw_destroy_device(dev);
  return result;
}

// bay is passed through to the card type lookup; the ADM1266 reader passes -1, the others 0.
u32 kavmod_vm_get_channels(u32 slot, int bay) { return counts_of(slot, bay).channels; }

u32 kavmod_vm_get_no_of_sensors(u32 slot, int bay) { return counts_of(slot, bay).sensors; }

u32 kavmod_vm_get_max34461_no_of_channel(u32 slot, int bay) { return counts_of(slot, bay).max34461_channels; }

// The third argument is ignored. Only a 5D first monitor changes with second, becoming 5E; every
// other device type is returned as it is.
u32 kavmod_vm_get_dev_type(u32 slot, int bay, u32, u32 second) {
  u32 dev = counts_of(slot, bay).dev_type;
  return dev == KAVMOD_DEV_VOLTAGE_MONITOR_5D && second ? u32{KAVMOD_DEV_VOLTAGE_MONITOR_5E} : dev;
}

// Out-of-range values are zeroed in place and 0 is returned. For the 5D and 5E monitors the value
// is scaled in place and returned. Any other device keeps its value and gets back its device
// number with bit 0 cleared, so 5 gives 4.
u32 kavmod_vm_get_scaled_values(u32 device, u32* value) {
  if (!value) {
    TRACE(VTLOG_ERROR, MSG_SCALED_NULL);
    return 0;
  }
  if (*value > kMaxReading) {
    TRACE(VTLOG_ERROR, MSG_OUT_OF_RANGE, *value);
    *value = 0;
    return 0;
  }
  if (device == KAVMOD_DEV_VOLTAGE_MONITOR_5D || device == KAVMOD_DEV_VOLTAGE_MONITOR_5E) {
    *value = scaled(device, *value);
    return *value;
  }
  return device & ~1u;
}

}  // extern "C"

// Board identity, loading of the board-support library and the board lookup
// every accessor starts with.
#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "pardo.h"
#include "proptree.h"
#include "syshw.h"
#include "tolv_config_test.h"
#include "tolv_internal.h"
#include "zos.h"

extern "C" {
// Board id of this system; 0xFFFF means not set yet. tolv_config_set_my_board_id never stores 0,
// and tolv_config_test_reset puts 0xFFFF back.
u16 this_board_id = 0xFFFF;
// Filled by load_bsp_locked from the board-support library's getter. Each table ends in a record
// whose board_id is BSP_BOARD_ID_END, and its stored count includes that record.
bsp_board_config* tolv_config_bsp_array = nullptr;
bsp_board_config* tolv_test_board_config_bsp_array = nullptr;
// Fetched only when the brand is already HALDEN at load time. Otherwise it stays NULL, and
// choose_table never selects it.
bsp_board_config* tolv_halden_board_config_bsp_array = nullptr;
// Fetched only on centralized subtypes. The table ends at a card_type of BSP_PTP_CARD_TYPE_END.
ptp_lc_desc* tolv_ptp_lc_desc_array = nullptr;
// Stays 0 until register_trace_module gets a positive id from the trace library.
u16 g_tolv_config_trace_module_id = 0;
}

namespace {

constexpr const char* kTraceTag = "CONFIG";
constexpr const char* kCmdlinePath = "/proc/cmdline";
constexpr const char* kFullBoardIdKey = "FullBoardId";
// fgets reads at most 511 bytes of the first command-line line. A FullBoardId placed beyond that
// is not found, and read_full_board_id returns 0.
constexpr size_t kCmdlineBufSize = 512;
// Room for a library name of up to 19 characters. snprintf shortens a longer name, including a
// test override, before dlopen sees it.
constexpr size_t kBspNameSize = 20;
// tolv_config_set_brand forces the last of these 30 bytes to the terminator, so a MODEL_NUM of 29
// or more characters is cut to 29.
constexpr size_t kModelNumSize = 30;
// Property-tree root opened only by ptp_hw_class, and only for card types 3466 to 3469.
constexpr const char* kPtpPropRoot = "/tmp/rp/proptree/";

using tolv::IdRange;
using tolv::in_ranges;

// Board ids with bit 15 set that still live in the normal tables.
constexpr IdRange kExtendedBoardIds[] = {
    {37008, 37014}, {37034, 37037}, {57426, 57426}, {57433, 57434}, {61522, 61522},
    {61529, 61530}, {61536, 61537}, {61540, 61541}, {61546, 61550},
};

// Board ids the co-simulation runs as one of its two boards.
constexpr IdRange kCosimAsF003[] = {{3, 4}, {16, 18}, {16387, 16388}, {16398, 16398}, {8231, 8231}};
// Traced example: board 17 lies in {16, 18} of kCosimAsF003 and becomes 0xF003. Board 23 lies in
// {22, 24} here and becomes 0xF004. Board 5 is in neither list and stays 5.
constexpr IdRange kCosimAsF004[] = {{1, 2}, {22, 24}, {16385, 16386}, {16397, 16397}, {8229, 8229}};
constexpr u16 kCosimBoardF003 = 0xF003;
constexpr u16 kCosimBoardF004 = 0xF004;

// Model numbers of the customer (HALDEN-brand) systems; a "MODEL_NUM" value
// found inside one of them marks the system as HALDEN.
constexpr const char* kHaldenModels[] = {
    "HL-VK-48T-4X", "HL-VK-48P-4X", "HL-VK-24T-4X", "HL-OR-12Q", "HL-VN-8T-4X",
};

// Board-support library by front-panel board subtype.
struct BspLibraryRow {
  // Value returned by syshw_cpld_determine_fp_board_subtype that selects this row.
  int subtype;
  const char* name;
};
// Rows are tried in order and the first matching subtype wins. Subtypes 94 to 96 share one
// library.
constexpr BspLibraryRow kBspLibraries[] = {
    {94, "libostra_bsp.so"},  {95, "libostra_bsp.so"},  {96, "libostra_bsp.so"},
    {41, "libbrenn1_bsp.so"}, {42, "libbrenn2_bsp.so"},
};
// Library used for any subtype not listed in kBspLibraries.
constexpr const char* kDefaultBspLibrary = "libtolv_bsp.so";

// Subtypes for which tolv_config_is_centralized answers 1 and load_bsp_locked fetches the PTP
// descriptor table.
constexpr int kCentralizedSubtypes[] = {30, 53, 54, 55, 71};

// Card types whose hardware class comes from the chassis property store.
constexpr u32 kPtpClassedCardLo = 3466;
// Inclusive bounds: card types 3466, 3467, 3468 and 3469 read the hardware version; every other
// type gets class 0.
constexpr u32 kPtpClassedCardHi = 3469;

// One-shot steps (brand, command line, loading) run once even when several
// threads make their first lookup together; later calls only test the flags.
std::mutex g_once_lock;
// Set once tolv_config_set_brand has run, even when MODEL_NUM could not be read. Without the test
// reset there is no second attempt.
std::atomic<bool> g_brand_determined{false};
// 1 for HALDEN. Written only while g_once_lock is held and before g_brand_determined is released.
std::atomic<u8> g_is_halden_brand{0};
// Release flag for g_env_full_board_id. A failed command-line read also sets it, so the 0 it
// produced is kept.
std::atomic<bool> g_have_full_board_id{false};
u16 g_env_full_board_id = 0;  // written once under g_once_lock before the flag
// Once set, only tolv_config_test_reset clears it. While set, every lookup walks the test table
// and the record cache is emptied.
std::atomic<bool> g_test_board{false};
// Released only after load_bsp_locked returns. A load failure aborts the process, so a half-loaded
// state is never marked loaded.
std::atomic<bool> g_bsp_loaded{false};
// Separate from g_bsp_loaded: load_bsp_locked sets it on centralized systems, and
// tolv_config_find_ptp_lc_desc sets it after its own load.
std::atomic<bool> g_ptp_lc_desc_loaded{false};
// Last record found in a cacheable table. tolv_config_lookup_board reuses it only when its
// board_id equals the requested id.
std::atomic<bsp_board_config*> g_last_board_config{nullptr};
// Record counts reported by the getters, each including the terminating record. Relaxed loads are
// enough because g_bsp_loaded's acquire orders them.
std::atomic<u32> g_board_count{0}, g_test_board_count{0}, g_halden_board_count{0}, g_ptp_lc_desc_count{0};
// Set only by tolv_config_test_set_bsp_name. When non-NULL it replaces the subtype-based choice of
// library.
const char* g_bsp_name_override = nullptr;

using BoardGetter = tolv_bsp_board_getter;
using PtpGetter = tolv_bsp_ptp_getter;

// A reload hands out the same tables; storing only changes keeps readers of
// the tables undisturbed.
template <class T>
void publish(T*& slot, T* value) {
  // A second load stores only pointers that changed, so readers walking a table during a reload
  // keep seeing the same pointer.
  if (slot != value) slot = value;
}
// Counts are plain relaxed stores; visibility to readers comes from the release store of the
// loaded flag that follows the load.
void publish(std::atomic<u32>& slot, u32 value) { slot.store(value, std::memory_order_relaxed); }

// One of the three board tables, as chosen by choose_table or tolv::scan_bsp_arrays.
struct BoardTable {
  bsp_board_config* records;
  u32 count;  // terminating record included
  // Whether a record found here may be placed in g_last_board_config. It is false only for the
  // test-board table.
  bool cached;
};

// Rules in order: an id with bit 15 set that is not an extended id, or any id in test-board mode,
// uses the test table. Otherwise a HALDEN system uses the Halden table, and any other system uses
// the normal one. Example: 0x9001 (36865) is in no extended range, so it goes to the test table.
// 37010 lies in {37008, 37014}, so it goes to the normal table.
BoardTable choose_table(u16 id) {
  if (((id & 0x8000) && !tolv_config_is_extended_board_id(id)) ||
      g_test_board.load(std::memory_order_relaxed))
    return {tolv_test_board_config_bsp_array, g_test_board_count.load(std::memory_order_relaxed), false};
  if (g_is_halden_brand.load(std::memory_order_relaxed))
    return {tolv_halden_board_config_bsp_array, g_halden_board_count.load(std::memory_order_relaxed), true};
  return {tolv_config_bsp_array, g_board_count.load(std::memory_order_relaxed), true};
}

// The walk also stops at the table's count, so a table that lost its
// terminating record is never read past its end.
bsp_board_config* find_board(const BoardTable& t, u16 id) {
  // A table not fetched (still NULL) finds nothing instead of being read.
  if (!t.records) return nullptr;
  for (u32 i = 0; i < t.count; ++i) {
    bsp_board_config* r = &t.records[i];
    // The terminator ends the walk before the count does in a well-formed table, since the count
    // includes the terminator.
    if (r->board_id == BSP_BOARD_ID_END) return nullptr;
    if (r->board_id == id) return r;
  }
  return nullptr;
}

// Traced example: subtype 42 returns "libbrenn2_bsp.so", subtype 95 returns "libostra_bsp.so", and
// subtype 7 matches no row, so it returns "libtolv_bsp.so".
const char* bsp_library_name() {
  if (g_bsp_name_override) return g_bsp_name_override;
  int subtype = syshw_cpld_determine_fp_board_subtype();
  for (const BspLibraryRow& row : kBspLibraries)
    if (row.subtype == subtype) return row.name;
  return kDefaultBspLibrary;
}

template <class Fn>
Fn resolve_getter(void* handle, const char* symbol) {
  // dlerror is read right after dlsym so it reports this lookup only; load_bsp_locked clears any
  // older error before the first call.
  void* address = dlsym(handle, symbol);
  const char* error = dlerror();
  // A required getter that is missing aborts the process rather than leaving a table NULL.
  if (error || !address) {
    tolv::trace(TOLV_MSG_BSP_SYMBOL_FAILED, VTLOG_ERROR, symbol, error ? error : "null address");
    std::abort();
  }
  return reinterpret_cast<Fn>(address);
}

// Opens the board-support library and takes its tables. Runs under g_once_lock.
void load_bsp_locked() {
  // The name is copied before dlopen so every trace reports the exact string that was opened.
  char name[kBspNameSize];
  std::snprintf(name, sizeof name, "%s", bsp_library_name());
  // RTLD_NOW resolves every symbol of the library at open, so missing dependencies fail here with
  // a trace and abort. RTLD_GLOBAL makes its symbols visible to libraries loaded afterwards.
  void* handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    const char* why = dlerror();
    tolv::trace(TOLV_MSG_BSP_LINK_FAILED, VTLOG_ERROR, name, why ? why : "unknown");
    std::abort();
  }
  tolv::trace(TOLV_MSG_BSP_LINKED, VTLOG_NOTICE, name);
  // Clears any pending dlerror state so the first resolve_getter does not mistake an older error
  // for a failed lookup.
  dlerror();

  // The test and normal getters are required on every system. The PTP getter is required only on
  // centralized subtypes, and the Halden getter only for the HALDEN brand.
  auto test_getter = resolve_getter<BoardGetter>(handle, "tolv_get_test_board_config");
  auto board_getter = resolve_getter<BoardGetter>(handle, "tolv_get_board_config");
  PtpGetter ptp_getter = nullptr;
  BoardGetter halden_getter = nullptr;
  if (tolv_config_is_centralized()) ptp_getter = resolve_getter<PtpGetter>(handle, "tolv_get_ptp_lc_desc");
  // The brand is read only here, so tolv_config_set_brand must run before loading, as every lookup
  // path does. A load before the brand is known never fetches the Halden table.
  bool halden = g_is_halden_brand.load(std::memory_order_relaxed) != 0;
  if (halden) halden_getter = resolve_getter<BoardGetter>(handle, "tolv_get_halden_board_config");

  // Reset before each getter so a getter that does not write the count leaves 0 instead of the
  // previous table's count.
  u32 count = 0;
  publish(tolv_test_board_config_bsp_array, test_getter(&count));
  publish(g_test_board_count, count);
  count = 0;
  publish(tolv_config_bsp_array, board_getter(&count));
  publish(g_board_count, count);
  if (tolv_config_is_centralized()) {
    // Resolved above unless the subtype changed between the two questions.
    if (!ptp_getter) ptp_getter = resolve_getter<PtpGetter>(handle, "tolv_get_ptp_lc_desc");
    count = 0;
    publish(tolv_ptp_lc_desc_array, ptp_getter(&count));
    publish(g_ptp_lc_desc_count, count);
    // Marks the PTP table loaded so tolv_config_find_ptp_lc_desc does not run a second load.
    g_ptp_lc_desc_loaded.store(true, std::memory_order_release);
  }
  if (halden) {
    count = 0;
    publish(tolv_halden_board_config_bsp_array, halden_getter(&count));
    publish(g_halden_board_count, count);
  }
}

void ensure_bsp_loaded() {
  // Double-checked once: the acquire load here pairs with the release store below, so a thread
  // that skips the lock still sees every table and count written by the load.
  if (g_bsp_loaded.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(g_once_lock);
  // A second thread that waited on the lock finds the load done and returns without loading twice.
  if (g_bsp_loaded.load(std::memory_order_relaxed)) return;
  load_bsp_locked();
  g_bsp_loaded.store(true, std::memory_order_release);
}

bool is_halden_model(const char* value) {
  // strstr looks for the read value inside each model name, so a partial value also counts. For
  // example, "HL-VK-24T" is found inside "HL-VK-24T-4X".
  for (const char* model : kHaldenModels)
    if (std::strstr(model, value)) return true;
  return false;
}

// The "FullBoardId" value of the kernel command line, 0 when there is none.
// A value that is not a number from 0 to 65535 counts as none: keeping only
// its low 16 bits would bring the switch up as some other board.
u16 read_full_board_id() {
  FILE* f = zos_fopen(kCmdlinePath, "r");
  if (!f) {
    tolv::trace(TOLV_MSG_CMDLINE_OPEN_FAILED, VTLOG_ERROR, kTraceTag);
    return 0;
  }
  char line[kCmdlineBufSize];
  // Only the first line is read, at most 511 bytes plus the terminator.
  char* got = std::fgets(line, sizeof line, f);
  std::fclose(f);
  if (!got) {
    tolv::trace(TOLV_MSG_CMDLINE_READ_FAILED, VTLOG_ERROR, kTraceTag);
    return 0;
  }
  // The first occurrence of the key anywhere in the line is used, even one inside a longer word.
  const char* key = std::strstr(line, kFullBoardIdKey);
  if (!key) {
    tolv::trace(TOLV_MSG_CMDLINE_NO_BOARD_ID, VTLOG_NOTICE, kTraceTag);
    return 0;
  }
  // The first '=' after the key is used. In "FullBoardId=8231", eq points at that '=' and parsing
  // starts at '8'.
  const char* eq = std::strchr(key, '=');
  if (!eq) return 0;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(eq + 1, &end, 10);
  // Traced cases: "FullBoardId=8231" gives 8231. "FullBoardId=70000" is above 0xFFFF and gives 0.
  // "FullBoardId=x" leaves end at eq + 1 and gives 0. A negative value also gives 0.
  if (end == eq + 1 || errno == ERANGE || value < 0 || value > 0xFFFF) return 0;
  return static_cast<u16>(value);
}

u16 full_board_id() {
  // The command line is read at most once per process, until the test reset. Later calls return
  // the stored value without the lock.
  if (!g_have_full_board_id.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> hold(g_once_lock);
    if (!g_have_full_board_id.load(std::memory_order_relaxed)) {
      g_env_full_board_id = read_full_board_id();
      g_have_full_board_id.store(true, std::memory_order_release);
    }
  }
  return g_env_full_board_id;
}

// Hardware class of the PTP descriptors of a card type.
u32 ptp_hw_class(u32 card_type) {
  if (card_type < kPtpClassedCardLo || card_type > kPtpClassedCardHi) return 0;
  proptree_ctx* ctx = nullptr;
  if (proptree_initialize(kPtpPropRoot, &ctx) != 0) {
    tolv::trace(TOLV_MSG_PROPTREE_NO_CONTEXT, VTLOG_ERROR);
    return 0;
  }
  // Three bytes: strings longer than that are cut by the property store, and only the first byte
  // is used.
  char hw_ver[3] = {};
  int rc = proptree_property_get_string(ctx, "idprom", "hw_ver", hw_ver, sizeof hw_ver);
  proptree_terminate(ctx);
  if (rc != 0) {
    tolv::trace(TOLV_MSG_PROPTREE_GET_FAILED, VTLOG_ERROR, rc);
    return 0;
  }
  // The character's byte value is compared, not a parsed number. The PTP class is 1 when that
  // value is above 2, else 0.
  u8 version = static_cast<u8>(hw_ver[0]);
  tolv::trace(TOLV_MSG_HW_VERSION, VTLOG_DEBUG, version);
  return version > 2 ? 1 : 0;
}

int register_trace_module() {
  int id = vtlog_register_module("tolv_config");
  // A result of 0 or below is a failure and leaves g_tolv_config_trace_module_id unchanged.
  if (id <= 0) return -1;
  g_tolv_config_trace_module_id = static_cast<u16>(id);
  return 0;
}

}  // namespace

// Unlike tolv_config_lookup_board, this picks the table by bit 15 alone. It ignores extended ids,
// test-board mode, the Halden table, the FullBoardId mapping and the record cache. So 37010 is
// searched in the test table here.
bsp_board_config* tolv::scan_bsp_arrays(u16 id) {
  // Loaded as the lookup loads it, so a scan before any lookup finds the board.
  tolv_config_set_brand();
  ensure_bsp_loaded();
  BoardTable t = (id & 0x8000)
                     ? BoardTable{tolv_test_board_config_bsp_array,
                                  g_test_board_count.load(std::memory_order_relaxed), false}
                     : BoardTable{tolv_config_bsp_array, g_board_count.load(std::memory_order_relaxed), true};
  return find_board(t, id);
}

bsp_board_config* tolv::lookup_traced(u32 board, tolv_msg no_record) {
  bsp_board_config* b = lookup(board);
  // The trace argument is the requested board id, not this_board_id.
  if (!b) trace(no_record, VTLOG_ERROR, board_id(board));
  return b;
}

bsp_board_config* tolv::current_board_traced(tolv_msg not_configured, tolv_msg no_record) {
  // When no board id is configured, the trace gets 0 as its argument and no lookup is made.
  if (!board_id_configured()) {
    trace(not_configured, VTLOG_ERROR, 0);
    return nullptr;
  }
  bsp_board_config* b = current_board();
  // Texts that show the board id take it as their argument; the others ignore it.
  if (!b) trace(no_record, VTLOG_ERROR, this_board_id);
  return b;
}

extern "C" {

// ---- Board identity ----------------------------------------------------------

u16 tolv_config_get_my_board_id(void) { return this_board_id; }

void tolv_config_set_my_board_id(u16 id) {
  // 0 is ignored; 0xFFFF and every other value replace the current id without any check against
  // the tables.
  if (id != 0) this_board_id = id;
}

void tolv_config_force_cosim_board_id(void) {
  u16 old = this_board_id;
  u16 now = old;
  if (in_ranges(old, kCosimAsF003))
    now = kCosimBoardF003;
  else if (in_ranges(old, kCosimAsF004))
    now = kCosimBoardF004;
  this_board_id = now;
  // The trace is written even when the id did not change.
  tolv::trace(TOLV_MSG_BOARD_ID_CHANGED, VTLOG_NOTICE, kTraceTag, old, now);
}

u16 tolv_config_get_true_boardid(u16 id) {
  u16 full = full_board_id();
  // When the command-line id's high byte is 0 (no FullBoardId, or one below 256), the id passes
  // through unchanged.
  if ((full & 0xFF00) == 0) return id;
  // The full id replaces the given id only when their low bytes agree. With full 0x2007: id 0x07
  // gives 0x2007, and id 0x08 stays 0x08.
  return (full & 0xFF) == (id & 0xFF) ? full : id;
}

// Keeps the low 12 bits: 0x9092 becomes 0x092.
u16 tolv_config_get_normalized_boardid(u16 id) { return id & 0xFFF; }

u32 tolv_config_is_extended_board_id(u16 id) { return in_ranges(id, kExtendedBoardIds); }

// Always returns 1. The mode is never cleared except by tolv_config_test_reset.
u32 tolv_config_set_test_board(void) {
  g_test_board.store(true, std::memory_order_relaxed);
  return 1;
}

// ---- Brand ---------------------------------------------------------------------

void tolv_config_set_brand(void) {
  // Same double-checked pattern as ensure_bsp_loaded. The release at the end publishes
  // g_is_halden_brand to threads that skip the lock.
  if (g_brand_determined.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(g_once_lock);
  if (g_brand_determined.load(std::memory_order_relaxed)) return;
  char model[kModelNumSize] = {};
  // A result below 1 counts as no model number, and the brand stays NORVANE.
  if (pardo_getmonvar("MODEL_NUM", model, sizeof model) >= 1) {
    // Guarantees termination even when pardo_getmonvar fills the whole buffer.
    model[sizeof model - 1] = '\0';
    if (is_halden_model(model)) g_is_halden_brand.store(1, std::memory_order_relaxed);
  }
  g_brand_determined.store(true, std::memory_order_release);
}

// Returns static strings; NORVANE is also the answer before tolv_config_set_brand has run.
const char* tolv_config_get_brand(void) { return tolv_config_is_halden() ? "HALDEN" : "NORVANE"; }

// 1 for HALDEN, 0 otherwise, including before the brand is determined.
u8 tolv_config_is_halden(void) { return g_is_halden_brand.load(std::memory_order_relaxed); }

// ---- Loading and lookup ----------------------------------------------------------

u32 tolv_config_is_centralized(void) {
  // Reads the CPLD on every call; nothing is cached.
  int subtype = syshw_cpld_determine_fp_board_subtype();
  for (int s : kCentralizedSubtypes)
    if (s == subtype) return 1;
  return 0;
}

bsp_board_config* tolv_config_lookup_board(u32 board) {
  // Runs before the cache check and the load so the Halden table is both fetched and chosen when
  // the brand calls for it.
  tolv_config_set_brand();
  // The requested id is first mapped through FullBoardId, so the cache and the tables see the true
  // id.
  u16 id = tolv_config_get_true_boardid(tolv::board_id(board));
  bsp_board_config* cached = g_last_board_config.load(std::memory_order_acquire);
  // The fast path skips loading. This holds because a record only reaches the cache after a load
  // has published the tables.
  if (cached && cached->board_id == id) return cached;
  ensure_bsp_loaded();
  BoardTable table = choose_table(id);
  bsp_board_config* found = find_board(table, id);
  // Test-board records are not cached; a walk of that table also ends what
  // the cache held, so a normal record cached before test-board mode does not
  // keep answering for its id.
  if (!table.cached)
    g_last_board_config.store(nullptr, std::memory_order_release);
  else if (found)
    g_last_board_config.store(found, std::memory_order_release);
  return found;
}

// The id is used as given, without the FullBoardId mapping. The count includes the terminator, so
// a count of 5 reports 4 boards, and a missing or empty table reports 0.
u32 tolv_config_get_prov_count(u16 board) {
  tolv_config_set_brand();
  ensure_bsp_loaded();
  BoardTable table = choose_table(board);
  return table.records && table.count ? table.count - 1 : 0;
}

u16 tolv_config_get_prov_board_id_from_index(u16 board, u32 index) {
  tolv_config_set_brand();
  ensure_bsp_loaded();
  // Library and brand are set up before this check, so even a rejected call performs the one-shot
  // load.
  if (board == 0 || board == 0xFFFF) return 0xFFFF;
  BoardTable table = choose_table(board);
  // Valid indexes run from 0 to count - 2; the terminator's index is never returned.
  if (!table.records || table.count == 0 || index >= table.count - 1) return 0xFFFF;
  return table.records[index].board_id;
}

ptp_lc_desc* tolv_config_find_ptp_lc_desc(u32 card_type) {
  // Its own once-flag: this load runs even after ensure_bsp_loaded, and publish keeps unchanged
  // table pointers. On a system that is not centralized, the flag is set with the table still
  // NULL, and every call traces the missing table.
  if (!g_ptp_lc_desc_loaded.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> hold(g_once_lock);
    if (!g_ptp_lc_desc_loaded.load(std::memory_order_relaxed)) {
      load_bsp_locked();
      g_ptp_lc_desc_loaded.store(true, std::memory_order_release);
    }
  }
  ptp_lc_desc* cards = tolv_ptp_lc_desc_array;
  if (!cards) {
    tolv::trace(TOLV_MSG_PTP_NO_TABLE, VTLOG_ERROR);
    return nullptr;
  }
  // The hardware class is resolved before the search, so card types 3466 to 3469 read the property
  // store on every call.
  u32 hw_class = ptp_hw_class(card_type);
  u32 count = g_ptp_lc_desc_count.load(std::memory_order_relaxed);
  ptp_lc_desc* same_type = nullptr;
  // The walk stops at the count or at the terminator, whichever comes first.
  for (u32 i = 0; i < count && cards[i].card_type != BSP_PTP_CARD_TYPE_END; ++i) {
    if (cards[i].card_type != card_type) continue;
    // An entry matching both card type and class wins at once. Otherwise the last entry of the
    // same card type is returned. Example: with entries (3466, class 0) and (3466, class 1), class
    // 1 returns the second entry, and class 2 also falls back to it.
    if (cards[i].hw_class == hw_class) return &cards[i];
    same_type = &cards[i];
  }
  return same_type;
}

// ---- Trace registration ----------------------------------------------------------

int tolv_config_trace_init(void*, void*, void*, void*) { return register_trace_module(); }
// Same behavior as tolv_config_trace_init; all four arguments are ignored.
int tolv_config_lib_vtlog_init(void*, void*, void*, void*) { return register_trace_module(); }

// ---- Test hooks ------------------------------------------------------------------

void tolv_config_test_reset(void) {
  // The reset holds the once-lock, so no one-shot step can run halfway through it. It also resets
  // the board-class, settings and PoE state of the other modules.
  std::lock_guard<std::mutex> hold(g_once_lock);
  this_board_id = 0xFFFF;
  g_env_full_board_id = 0;
  g_have_full_board_id.store(false);
  g_test_board.store(false);
  g_brand_determined.store(false);
  g_is_halden_brand.store(0);
  g_bsp_loaded.store(false);
  g_ptp_lc_desc_loaded.store(false);
  g_last_board_config.store(nullptr);
  tolv_config_bsp_array = nullptr;
  tolv_test_board_config_bsp_array = nullptr;
  tolv_halden_board_config_bsp_array = nullptr;
  tolv_ptp_lc_desc_array = nullptr;
  g_board_count.store(0);
  g_test_board_count.store(0);
  g_halden_board_count.store(0);
  g_ptp_lc_desc_count.store(0);
  g_bsp_name_override = nullptr;
  g_tolv_config_trace_module_id = 0;
  tolv::reset_board_class_state();
  tolv::reset_settings_state();
  tolv::reset_poe_state();
}

// Only the pointer is stored, so the string must stay valid until the next load opens it.
void tolv_config_test_set_bsp_name(const char* name) { g_bsp_name_override = name; }

// t is dereferenced without a check. The loaded flags are set so neither ensure_bsp_loaded nor
// tolv_config_find_ptp_lc_desc will dlopen a library over these tables.
void tolv_config_test_use_tables(const tolv_test_tables* t) {
  std::lock_guard<std::mutex> hold(g_once_lock);
  tolv_config_bsp_array = t->boards;
  g_board_count.store(t->board_count);
  tolv_test_board_config_bsp_array = t->test_boards;
  g_test_board_count.store(t->test_board_count);
  tolv_halden_board_config_bsp_array = t->halden_boards;
  g_halden_board_count.store(t->halden_board_count);
  tolv_ptp_lc_desc_array = t->ptp_cards;
  g_ptp_lc_desc_count.store(t->ptp_card_count);
  // Drops any cached record so a record from the previous tables is not returned for its id.
  g_last_board_config.store(nullptr);
  g_bsp_loaded.store(true, std::memory_order_release);
  g_ptp_lc_desc_loaded.store(true, std::memory_order_release);
}

}  // extern "C"

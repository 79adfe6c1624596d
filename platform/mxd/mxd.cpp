/*
 * Implements the retimer API over the driver's own MDIO callbacks and a test seam. Every entry
 * point except the field helper first passes its name and value arguments to enter, which logs
 * them and may answer with a scripted status before anything else happens. Calls that touch
 * registers then go through the callbacks kept in the device record, while state queries copy
 * values the seam has set. All of it lives in one State guarded by g_lock. Every call taking a
 * record other than mxdInitDriver and mxdUnloadDriver fails on a record mxdInitDriver has not
 * loaded, unless a scripted status answers first.
 */
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mxd_api.h"
#include "mxd_test.h"

namespace {

// Four lanes whose status registers sit 0x80 apart: 0xF200, 0xF280, 0xF300 and 0xF380.
constexpr u16 kLanes = 4;
constexpr u16 kLaneStride = 0x80;

struct State {
  std::vector<mxd_test_call> calls;
  struct Failure {
    MXD_STATUS status;
    int times;
  };
  // Scripted failures by function name. times counts down on each use and stays at 0 once spent; a
  // negative count never changes, so it fails every call.
  std::map<std::string, Failure> failures;
  // Copied into fw_verified after a download; 1 until a test sets it.
  u32 verifies = 1;
  // Copies of the bus master (0) and SerDes (1) images from the last mxdInitDriver.
  std::vector<u16> images[2];
  u16 link_current = 0, link_latched = 0;
  u16 realtime = 0, realtime_second = 0;
  u64 prbs_tx = 0, prbs_rx = 0, prbs_errors = 0;
  u16 prbs_locked = 0;
  u16 fw_major = 0, fw_minor = 0;
};

std::mutex g_lock;

State& state() {
  // Allocated once and never deleted, so the state is never destroyed, even at program exit.
  static auto* s = new State;
  return *s;
}

// Logs the call; a scripted failure of fn is its answer.
std::optional<MXD_STATUS> enter(const char* fn, std::initializer_list<u32> args) {
  std::lock_guard<std::mutex> g(g_lock);
  State& s = state();
  // Only the name pointer is stored, so fn must outlive the log; every caller here passes a string
  // literal.
  mxd_test_call call{fn, 0, {}};
  for (u32 a : args) {
    // Arguments past MXD_TEST_MAX_ARGS are dropped; mxdInitDriver's eight fill the slots exactly.
    if (call.argc < MXD_TEST_MAX_ARGS) call.args[call.argc++] = a;
  }
  s.calls.push_back(call);
  auto it = s.failures.find(fn);
  // An unscripted or spent name gives nullopt and the normal behaviour runs; the call is logged
  // either way.
  if (it == s.failures.end() || it->second.times == 0) return std::nullopt;
  if (it->second.times > 0) --it->second.times;
  return it->second.status;
}

template <typename T>
T answer(T State::*field) {
  std::lock_guard<std::mutex> g(g_lock);
  // Reads one State field, chosen by member pointer, under the lock.
  return state().*field;
}

// True only after a successful mxdInitDriver and before mxdUnloadDriver, with both callbacks set.
bool attached(MXD_DEV_PTR dev) { return dev && dev->loaded && dev->read_mdio && dev->write_mdio; }

MXD_STATUS read(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16* value) {
  if (!attached(dev) || !value) return MXD_FAIL;
  // Any non-zero callback result is reported as MXD_FAIL.
  return dev->read_mdio(dev, port, mmd, reg, value) == MXD_OK ? MXD_OK : MXD_FAIL;
}

MXD_STATUS write(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16 value) {
  if (!attached(dev)) return MXD_FAIL;
  return dev->write_mdio(dev, port, mmd, reg, value) == MXD_OK ? MXD_OK : MXD_FAIL;
}

// The library waits for the four lanes after a start or a mode change.
MXD_STATUS read_lane_status(MXD_DEV_PTR dev, u16 port) {
  for (u16 lane = 0; lane < kLanes; ++lane) {
    u16 value = 0;
    // The lane values are discarded; only a failed read matters.
    if (read(dev, port, MXD_LANE_STATUS_MMD, static_cast<u16>(MXD_LANE_STATUS_REG + lane * kLaneStride),
             &value) != MXD_OK) {
      return MXD_FAIL;
    }
  }
  return MXD_OK;
}

void keep_image(u32 which, const u16* words, u32 count) {
  std::lock_guard<std::mutex> g(g_lock);
  // A null image stores an empty copy whatever count says.
  state().images[which].assign(words, words + (words ? count : 0));
}

// Pointer arguments are logged as their low 32 bits, enough to tell null from non-null.
u32 ptr_word(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

extern "C" {

MXD_STATUS mxdInitDriver(MXD_READ_MDIO read_mdio, MXD_WRITE_MDIO write_mdio, u16 mdio_port,
                         const u16* z80_image, u32 z80_words, const u16* bus_master_image,
                         u32 bus_master_words, const u16* serdes_image, u32 serdes_words, void* host_context,
                         MXD_DEV_PTR dev) {
  // A scripted status returns before the record is touched.
  if (auto s = enter("mxdInitDriver",
                     {mdio_port, ptr_word(z80_image), z80_words, ptr_word(bus_master_image), bus_master_words,
                      ptr_word(serdes_image), serdes_words, ptr_word(host_context)})) {
    return *s;
  }
  if (!dev || !read_mdio || !write_mdio) return MXD_FAIL;
  dev->read_mdio = read_mdio;
  dev->write_mdio = write_mdio;
  dev->mdio_port = mdio_port;
  dev->host_context = host_context;
  dev->bus_master_words = bus_master_words;
  dev->serdes_words = serdes_words;
  // loaded must be set before the startup write and lane reads, since write and read refuse an
  // unattached record; a failure clears it again but leaves the callbacks and the kept images in
  // place.
  dev->loaded = 1;
  keep_image(0, bus_master_image, bus_master_words);
  keep_image(1, serdes_image, serdes_words);
  if (write(dev, mdio_port, MXD_DRIVER_MMD, MXD_DRIVER_REG, 1) != MXD_OK ||
      read_lane_status(dev, mdio_port) != MXD_OK) {
    dev->loaded = 0;
    return MXD_FAIL;
  }
  // A download needs both the bus master and SerDes images non-null with non-zero counts; the Z80
  // image plays no part. Without a download fw_verified keeps whatever the record held.
  const bool download = bus_master_image && serdes_image && bus_master_words && serdes_words;
  if (download) dev->fw_verified = answer(&State::verifies);
  return MXD_OK;
}

MXD_STATUS mxdUnloadDriver(MXD_DEV_PTR dev) {
  if (auto s = enter("mxdUnloadDriver", {})) return *s;
  if (!dev) return MXD_FAIL;
  // Only loaded is cleared; the callbacks stay but attached now fails, so later calls refuse the
  // record.
  dev->loaded = 0;
  return MXD_OK;
}

MXD_STATUS mxdSetFixedModeSelection(MXD_DEV_PTR dev, u16 port, u16 lane, u16 mode, u16 option, u16* result) {
  if (auto s = enter("mxdSetFixedModeSelection", {port, lane, mode, option})) return *s;
  if (!result) return MXD_FAIL;
  *result = 0;
  if (write(dev, port, MXD_MODE_MMD, MXD_MODE_REG, mode) != MXD_OK) return MXD_FAIL;
  return read_lane_status(dev, port);
}

MXD_STATUS mxdGetFixedModeSelection(MXD_DEV_PTR dev, u16 port, u16 lane, u16* mode) {
  if (auto s = enter("mxdGetFixedModeSelection", {port, lane})) return *s;
  // Reads the register the setter writes, so a Get after a Set returns the mode written; lane is
  // only logged.
  return read(dev, port, MXD_MODE_MMD, MXD_MODE_REG, mode);
}

MXD_STATUS mxdPortReset(MXD_DEV_PTR dev, u16 port, u16 unit, u16 kind, u16 timeout_ms) {
  if (auto s = enter("mxdPortReset", {port, unit, kind, timeout_ms})) return *s;
  // Nothing is reset: the call succeeds on any attached record.
  return attached(dev) ? MXD_OK : MXD_FAIL;
}

MXD_STATUS mxdGetChipFWRevision(MXD_DEV_PTR dev, u16 port, u16* major, u16* minor) {
  if (auto s = enter("mxdGetChipFWRevision", {port})) return *s;
  if (!attached(dev) || !major || !minor) return MXD_FAIL;
  *major = answer(&State::fw_major);
  *minor = answer(&State::fw_minor);
  return MXD_OK;
}

MXD_STATUS mxdSetTxPolarity(MXD_DEV_PTR dev, u16 port, u16 side, u16 lane, u16 invert, u16 swap) {
  if (auto s = enter("mxdSetTxPolarity", {port, side, lane, invert, swap})) return *s;
  return attached(dev) ? MXD_OK : MXD_FAIL;
}

MXD_STATUS mxdSetRxPolarity(MXD_DEV_PTR dev, u16 port, u16 side, u16 lane, u16 invert, u16 swap) {
  if (auto s = enter("mxdSetRxPolarity", {port, side, lane, invert, swap})) return *s;
  return attached(dev) ? MXD_OK : MXD_FAIL;
}

MXD_STATUS mxdSetLineSidePRBSPattern(MXD_DEV_PTR dev, u16 port, u16 lane, u16 pattern, u16 a, u16 b) {
  if (auto s = enter("mxdSetLineSidePRBSPattern", {port, lane, pattern, a, b})) return *s;
  return attached(dev) ? MXD_OK : MXD_FAIL;
}

MXD_STATUS mxdGetPRBSCounts(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u64* tx, u64* rx, u64* errors) {
  if (auto s = enter("mxdGetPRBSCounts", {port, unit, lane})) return *s;
  if (!attached(dev) || !tx || !rx || !errors) return MXD_FAIL;
  *tx = answer(&State::prbs_tx);
  *rx = answer(&State::prbs_rx);
  *errors = answer(&State::prbs_errors);
  return MXD_OK;
}

MXD_STATUS mxdGetPRBSLocked(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u16* locked) {
  if (auto s = enter("mxdGetPRBSLocked", {port, unit, lane})) return *s;
  if (!attached(dev) || !locked) return MXD_FAIL;
  *locked = answer(&State::prbs_locked);
  return MXD_OK;
}

MXD_STATUS mxdPRBSCounterReset(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane) {
  if (auto s = enter("mxdPRBSCounterReset", {port, unit, lane})) return *s;
  if (!attached(dev)) return MXD_FAIL;
  std::lock_guard<std::mutex> g(g_lock);
  // Zeroes the scripted counts, so later mxdGetPRBSCounts calls read 0 until mxd_test_set_prbs;
  // the locked answer is kept.
  state().prbs_tx = state().prbs_rx = state().prbs_errors = 0;
  return MXD_OK;
}

MXD_STATUS mxdSetLineLoopback(MXD_DEV_PTR dev, u16 port, u16 lane, u16 kind, u16 on) {
  if (auto s = enter("mxdSetLineLoopback", {port, lane, kind, on})) return *s;
  return attached(dev) ? MXD_OK : MXD_FAIL;
}

MXD_STATUS mxdSetHostLoopback(MXD_DEV_PTR dev, u16 port, u16 lane, u16 kind, u16 on) {
  if (auto s = enter("mxdSetHostLoopback", {port, lane, kind, on})) return *s;
  return attached(dev) ? MXD_OK : MXD_FAIL;
}

MXD_STATUS mxdSetInterruptEnable(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u16 bits, u16 enable) {
  if (auto s = enter("mxdSetInterruptEnable", {port, unit, lane, bits, enable})) return *s;
  return attached(dev) ? MXD_OK : MXD_FAIL;
}

MXD_STATUS mxdGetRealtimeStatus(MXD_DEV_PTR dev, u16 port, u16 unit, u16 lane, u16* status, u16* second) {
  if (auto s = enter("mxdGetRealtimeStatus", {port, unit, lane})) return *s;
  if (!attached(dev) || !status || !second) return MXD_FAIL;
  *status = answer(&State::realtime);
  *second = answer(&State::realtime_second);
  return MXD_OK;
}

MXD_STATUS mxdCheckLinkStatus(MXD_DEV_PTR dev, u16 port, u16 lane, u16 side, u16* current, u16* latched,
                              u16* detail) {
  if (auto s = enter("mxdCheckLinkStatus", {port, lane, side})) return *s;
  if (!attached(dev) || !current || !latched) return MXD_FAIL;
  *current = answer(&State::link_current);
  *latched = answer(&State::link_latched);
  // detail is optional, unlike current and latched.
  if (detail) *detail = 0;
  return MXD_OK;
}

MXD_STATUS mxdHwXmdioRead(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16* value) {
  if (auto s = enter("mxdHwXmdioRead", {port, mmd, reg})) return *s;
  return read(dev, port, mmd, reg, value);
}

MXD_STATUS mxdHwXmdioWrite(MXD_DEV_PTR dev, u16 port, u16 mmd, u16 reg, u16 value) {
  if (auto s = enter("mxdHwXmdioWrite", {port, mmd, reg, value})) return *s;
  return write(dev, port, mmd, reg, value);
}

MXD_STATUS mxdHwSetRegFieldToWord(u16 word, u16 field, u16 offset, u16 length, u16* out) {
  // Rejects a zero length or a field running past bit 15, such as offset 15 with length 2.
  if (!out || length == 0 || offset + length > 16) return MXD_FAIL;
  // For offset 8 and length 4 the mask is 0x0F00, so 0x1234 with field 0xF becomes 0x1F34; field
  // bits beyond length are masked off. 1u << 16 still fits in u32 for a full-width field.
  const u32 mask = ((1u << length) - 1u) << offset;
  *out = static_cast<u16>((word & ~mask) | ((static_cast<u32>(field) << offset) & mask));
  return MXD_OK;
}

// Test seam.

void mxd_test_reset(void) {
  std::lock_guard<std::mutex> g(g_lock);
  // Replacing the whole State empties the log and the failures, zeroes every answer and sets
  // verifies back to 1.
  state() = State{};
}

u32 mxd_test_call_count(void) {
  std::lock_guard<std::mutex> g(g_lock);
  return static_cast<u32>(state().calls.size());
}

const mxd_test_call* mxd_test_call_at(u32 index) {
  std::lock_guard<std::mutex> g(g_lock);
  // The pointer aims into the log vector, so it stays valid only until the next logged call or
  // reset.
  return index < state().calls.size() ? &state().calls[index] : nullptr;
}

void mxd_test_fail(const char* fn, MXD_STATUS status, int times) {
  std::lock_guard<std::mutex> g(g_lock);
  // A null name is ignored; a new script for a name replaces its old one.
  if (fn) state().failures[fn] = {status, times};
}

void mxd_test_set_verify(u32 verifies) {
  std::lock_guard<std::mutex> g(g_lock);
  state().verifies = verifies;
}

u32 mxd_test_image(u32 which, const u16** words) {
  std::lock_guard<std::mutex> g(g_lock);
  // Indexes above 1 give 0 and leave *words untouched.
  if (which > 1) return 0;
  // words may be null to ask only for the count; an empty image may hand back a null data pointer.
  if (words) *words = state().images[which].data();
  return static_cast<u32>(state().images[which].size());
}

// These setters affect only queries made after them.
void mxd_test_set_link(u16 current, u16 latched) {
  std::lock_guard<std::mutex> g(g_lock);
  state().link_current = current;
  state().link_latched = latched;
}

void mxd_test_set_realtime(u16 status, u16 second) {
  std::lock_guard<std::mutex> g(g_lock);
  state().realtime = status;
  state().realtime_second = second;
}

void mxd_test_set_prbs(u64 tx, u64 rx, u64 errors, u16 locked) {
  std::lock_guard<std::mutex> g(g_lock);
  state().prbs_tx = tx;
  state().prbs_rx = rx;
  state().prbs_errors = errors;
  state().prbs_locked = locked;
}

void mxd_test_set_fw_revision(u16 major, u16 minor) {
  std::lock_guard<std::mutex> g(g_lock);
  state().fw_major = major;
  state().fw_minor = minor;
}

}  // extern "C"

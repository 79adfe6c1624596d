// Loopbacks of I/O-module ports (wyncote, mireth): the diagnostics ask the
// I/O-module process for a loopback, its removal or a counter snapshot through
// one property-store object per slot, and poll the object until that process
// answers "READY".
#include <cstdio>
#include <cstring>

#include "olvd_internal.h"
#include "proptree.h"
#include "ztime.h"

namespace {

// clang-format off
#define HANDSHAKE_MSGS(X)                                                                                    \
  X(MSG_NO_CONTEXT, "FED-OLVD: %s ")                                                                         \
  X(MSG_SET_READY_FAILED, "FED-OLVD: %s property set ERROR for PROPTREE_PROPERTY_OLVD_LOOP_READY")           \
  X(MSG_SET_LEVEL_FAILED, "FED-OLVD: %s property set ERROR for PROPTREE_PROPERTY_OLVD_LOOP_LEVEL")           \
  X(MSG_SET_PORT_FAILED, "FED-OLVD: %s property set ERROR for PROPTREE_PROPERTY_OLVD_PORTNUM")               \
  X(MSG_CLEAN_LEVEL_FAILED, "FED-OLVD:%s property set ERROR for PROPTREE_PROPERTY_OLVD_LOOP_LEVEL")          \
  X(MSG_CLEAN_PORT_FAILED, "FED-OLVD:%s property set ERROR for PROPTREE_PROPERTY_OLVD_PORTNUM")              \
  X(MSG_UNKNOWN_LEVEL, "FED-OLVD: %s Unknown request type %d")                                               \
  X(MSG_REQUEST, "FED-OLVD: Fed --> LINQD %s loopback: Slot: %d, LPN: %d")                                  \
  X(MSG_CLEAN_REQUEST, "FED-OLVD: Fed --> LINQD clean loopback: Slot: %d, LPN: %d")                         \
  X(MSG_READ_FAILED, "FED-OLVD: %s ")                                                                        \
  X(MSG_READY, "FED-OLVD: %s Loopback setup READY matched")                                                  \
  X(MSG_SETUP_TIMED_OUT, "FED-OLVD:loopback setup failed, status from proptree: %s")                        \
  X(MSG_FORCE_CLEANUP, "FED-OLVD:Force loopback cleanup on Slot: %d, LPN: %d")                               \
  X(MSG_FORCE_READY_FAILED, "FED-OLVD: %s ERROR for PROPTREE_PROPERTY_OLVD_LOOP_READY")                      \
  X(MSG_FORCE_LEVEL_FAILED, "FED-OLVD: %s ERROR for PROPTREE_PROPERTY_OLVD_LOOP_LEVEL")                      \
  X(MSG_FORCE_PORT_FAILED, "FED-OLVD:%s ERROR for PROPTREE_PROPERTY_OLVD_PORTNUM")                           \
  X(MSG_FLUSHED, "FED-OLVD: Flush any old set loopback request sent to LINQD on Slot: %d, LPN: %d")          \
  X(MSG_CLEAN_PASSED, "FED-OLVD: loopback cleanup PASS, status from proptree: %s Slot: %d, LPN: %d")         \
  X(MSG_CLEAN_TIMED_OUT, "FED-OLVD: loopback cleanup failed, status from proptree: %s Slot: %d, LPN: %d")    \
  X(MSG_MIRETH_SETUP_TIMED_OUT, "OLVD:loopback setup failed,status from proptree: %s")                       \
  X(MSG_MIRETH_CLEAN_TIMED_OUT, "FED-OLVD: loopback cleanup failed, status from proptree: %s")               \
  X(MSG_DROP_FAILED, "FED-OLVD: failed to get drop counters, Error %s")                                      \
  X(MSG_TRUNCATED_FAILED, "FED-OLVD: failed to get truncated counters, Error %s")                            \
  X(MSG_SUCCESS_FAILED, "FED-OLVD: failed to get success counters, Error %s")                                \
  X(MSG_RXBYTE_FAILED, "FED-OLVD: failed to get rx byte counters, Error %s")                                 \
  X(MSG_RXFRAME_FAILED, "FED-OLVD: failed to get rx frame counters, Error %s")                               \
  X(MSG_TXBYTE_FAILED, "Failed get olvd tx byte counters,%s")                                                \
  X(MSG_TXFRAME_FAILED, "Failed get olvd tx frame counters,%s")                                              \
  X(MSG_COUNTERS, "FED-OLVD: SLOT: %d, drop_cntr: %u, truncated_cntr: %u, success_cntr: %u, rx_byte_cntr: %llu, rx_frames_cntr: %llutx_byte_cntr: %llu, tx_frames_cntr: %llu")
// clang-format on
VTLOG_MESSAGES(handshake_msgs, HANDSHAKE_MSGS)

void trace(unsigned msg, int level, auto... args) { olvd::trace(handshake_msgs, msg, level, args...); }

// Property names on each slot's object; both sides write the ready flag.
constexpr const char* kReady = "olvd_loop_ready";
constexpr const char* kLevel = "olvd_loop_level";
constexpr const char* kPortNum = "olvd_port_num";
// Written into the ready flag before each request, so an earlier READY answer cannot satisfy the
// new poll.
constexpr const char* kNotReady = "NOTREADY";
constexpr const char* kNone = "NONE";
constexpr const char* kSetCall = "proptree_property_set";
constexpr const char* kGetCall = "proptree_property_get_string";
constexpr const char* kForceCall = "proptree_property_force";
constexpr const char* kNoContext = "proptree context is NULL.";
// The I/O-module process answers by writing a value that begins with these.
constexpr char kAnswer[] = "READY";
// sizeof counts the NUL, giving 6 - 1 = 5. Any value starting with READY matches, while NOTREADY
// does not because the comparison starts at its first character.
constexpr size_t kAnswerChars = sizeof kAnswer - 1;
// With poll_sleep_us 1000 the wait lasts about 1000 × 1 ms = 1 s plus read time; with 5000 it
// lasts about 5 s.
constexpr int kPolls = 1000;
// Every level value is handed to the store with this size: "MAC" and "PHY"
// with their NUL, the first four characters of "STATS".
constexpr u32 kLevelSize = 4;
// Size of the buffer for the read value, also passed as the read's length limit.
constexpr u32 kValueBytes = 32;

// One flavour of the handshake.
struct flavour {
  // Indexed by the request's level number, bounded by level_count.
  const char* const* levels;
  u32 level_count;
  u32 poll_sleep_us;
  bool forces_reset;       // a request without answer puts the object back
  bool clean_traces_port;  // removal traces name the slot and port
  unsigned setup_timed_out_msg;
  int setup_timed_out_level;
  unsigned clean_timed_out_msg;
};
constexpr const char* kWyncoteLevels[] = {"MAC", "PHY", "STATS"};
// Three levels, a 1 ms poll, a forced reset after an unanswered request, and slot and port in
// removal traces.
constexpr flavour kWyncote{kWyncoteLevels,     3, 1000, true, true, MSG_SETUP_TIMED_OUT, VTLOG_ERROR,
                           MSG_CLEAN_TIMED_OUT};
// Shares the level table but counts only 2, so level 2 is rejected as unknown. It polls every 5 ms
// and does not force a reset.
constexpr flavour kMireth{kWyncoteLevels, 2,
                          5000,           false,
                          false,          MSG_MIRETH_SETUP_TIMED_OUT,
                          VTLOG_DEBUG,    MSG_MIRETH_CLEAN_TIMED_OUT};

// Names the slot's object, for example "olvd/3" for slot 3.
struct object_name {
  char text[32];
  explicit object_name(u32 slot) {
    std::snprintf(text, sizeof text, "%s/%d", "olvd", static_cast<int>(slot));
  }
};

// The size is taken by value and passed by address, so each store call gets its own copy.
int set_string(const object_name& obj, const char* property, const char* value, u32 size) {
  return proptree_property_set(fed_olvd_proptree_ctx, obj.text, property, value, &size);
}
// The size counts the NUL: "NONE" is sent as 5 bytes and "NOTREADY" as 9.
int set_text(const object_name& obj, const char* property, const char* value) {
  return set_string(obj, property, value, static_cast<u32>(std::strlen(value) + 1));
}
int set_port(const object_name& obj, u32 lpn) {
  return proptree_property_set_int32(fed_olvd_proptree_ctx, obj.text, kPortNum, static_cast<s32>(lpn));
}

// Each request, removal and counter read checks this first and returns 0 without touching the
// store.
bool has_context() {
  if (fed_olvd_proptree_ctx) return true;
  trace(MSG_NO_CONTEXT, VTLOG_ERROR, kNoContext);
  return false;
}

// Polls the ready flag until the other side answers; value holds the last
// value read.
bool wait_ready(const flavour& f, const object_name& obj, char (&value)[kValueBytes]) {
  // A failed read is traced and the poll carries on. The sleep follows every attempt that did not
  // match, including failed reads.
  for (int i = 0; i < kPolls; ++i) {
    if (proptree_property_get_string(fed_olvd_proptree_ctx, obj.text, kReady, value, kValueBytes) != 0)
      trace(MSG_READ_FAILED, VTLOG_ERROR, kGetCall);
    else if (std::strncmp(value, kAnswer, kAnswerChars) == 0)
      return trace(MSG_READY, VTLOG_DEBUG, kGetCall), true;
    zt_usleep(f.poll_sleep_us);
  }
  return false;
}

// Puts the object back to no loopback without waiting; every write is tried.
void force_reset(const object_name& obj, u32 slot, u32 lpn) {
  // Each write is tried whatever the previous one returned, and failures are only traced.
  trace(MSG_FORCE_CLEANUP, VTLOG_ERROR, slot, lpn);
  if (set_text(obj, kReady, kNotReady)) trace(MSG_FORCE_READY_FAILED, VTLOG_ERROR, kForceCall);
  if (set_text(obj, kLevel, kNone)) trace(MSG_FORCE_LEVEL_FAILED, VTLOG_ERROR, kForceCall);
  if (set_port(obj, lpn)) trace(MSG_FORCE_PORT_FAILED, VTLOG_ERROR, kForceCall);
  trace(MSG_FLUSHED, VTLOG_NOTICE, slot, lpn);
}

// The ready flag is reset before the level is checked, so an unknown level still leaves the object
// at NOTREADY. The level and port follow, then the poll, and only a READY answer gives 1.
u32 request_loopback(const flavour& f, u32 slot, u32 lpn, u32 level) {
  if (!has_context()) return 0;
  const object_name obj(slot);
  if (set_text(obj, kReady, kNotReady)) return trace(MSG_SET_READY_FAILED, VTLOG_ERROR, kSetCall), 0;
  if (level >= f.level_count) return trace(MSG_UNKNOWN_LEVEL, VTLOG_ERROR, kSetCall, level), 0;
  trace(MSG_REQUEST, VTLOG_DEBUG, f.levels[level], slot, lpn);
  if (set_string(obj, kLevel, f.levels[level], kLevelSize))
    return trace(MSG_SET_LEVEL_FAILED, VTLOG_ERROR, kSetCall), 0;
  if (set_port(obj, lpn)) return trace(MSG_SET_PORT_FAILED, VTLOG_ERROR, kSetCall), 0;
  char value[kValueBytes] = {};
  if (wait_ready(f, obj, value)) return 1;
  // Traces the last value read, which is empty if no read succeeded, because value starts zeroed.
  trace(f.setup_timed_out_msg, f.setup_timed_out_level, value);
  if (f.forces_reset) force_reset(obj, slot, lpn);
  return 0;
}

// The same order as a request with level NONE. A write failure returns before any poll.
u32 remove_loopback(const flavour& f, u32 slot, u32 lpn) {
  if (!has_context()) return 0;
  trace(MSG_CLEAN_REQUEST, VTLOG_DEBUG, slot, lpn);
  const object_name obj(slot);
  if (set_text(obj, kReady, kNotReady)) return trace(MSG_SET_READY_FAILED, VTLOG_ERROR, kSetCall), 0;
  if (set_text(obj, kLevel, kNone)) return trace(MSG_CLEAN_LEVEL_FAILED, VTLOG_ERROR, kSetCall), 0;
  if (set_port(obj, lpn)) return trace(MSG_CLEAN_PORT_FAILED, VTLOG_ERROR, kSetCall), 0;
  char value[kValueBytes] = {};
  if (!wait_ready(f, obj, value)) {
    if (f.clean_traces_port)
      trace(f.clean_timed_out_msg, VTLOG_ERROR, value, slot, lpn);
    else
      trace(f.clean_timed_out_msg, VTLOG_ERROR, value);
    return 0;
  }
  if (f.clean_traces_port) trace(MSG_CLEAN_PASSED, VTLOG_DEBUG, value, slot, lpn);
  return 1;
}

// One counter the I/O-module process publishes.
template <class T>
struct counter {
  const char* property;
  unsigned failed_msg;
  T* out;
};
// The overloads choose the 32- or 64-bit getter by the counter's type. A nonzero result is passed
// to std::strerror as an error number.
int read_counter(const object_name& obj, const counter<u32>& c) {
  return proptree_property_get_uint32(fed_olvd_proptree_ctx, obj.text, c.property, c.out);
}
int read_counter(const object_name& obj, const counter<u64>& c) {
  return proptree_property_get_uint64(fed_olvd_proptree_ctx, obj.text, c.property, c.out);
}
// Reads the counters in order, stopping at the first that fails (traced).
bool read_counters(const object_name&) { return true; }
// Reads in argument order. After a failure, the earlier outputs are written and the later ones are
// left as they were.
template <class C, class... Rest>
bool read_counters(const object_name& obj, const C& first, const Rest&... rest) {
  if (int err = read_counter(obj, first))
    return trace(first.failed_msg, VTLOG_ERROR, std::strerror(err)), false;
  return read_counters(obj, rest...);
}

}  // namespace

extern "C" {

// The wyncote and mireth entry points differ only in the flavour they pass.
u32 tolv_fed_olvd_setup_proptree_loopback(u32 slot, u32 lpn, u32 level) {
  return request_loopback(kWyncote, slot, lpn, level);
}
u32 tolv_fed_olvd_cleanup_proptree_loopback(u32 slot, u32 lpn) {
  return remove_loopback(kWyncote, slot, lpn);
}
u32 tolv_fed_olvd_setup_proptree_loopback_mireth(u32 slot, u32 lpn, u32 level) {
  return request_loopback(kMireth, slot, lpn, level);
}
u32 tolv_fed_olvd_cleanup_proptree_loopback_mireth(u32 slot, u32 lpn) {
  return remove_loopback(kMireth, slot, lpn);
}

}  // extern "C"

namespace olvd {

// Returns 0 only when there is no store context. The counter trace is emitted only when all seven
// counters were read.
u32 olvd_proptree_get_loop_stats(u32* dropped, u32* truncated, u32* success, u64* rxbyte, u64* rxframe,
                                 u64* txbyte, u64* txframe, u32 slot) {
  if (!has_context()) return 0;
  const object_name obj(slot);
  // A partial snapshot still answers 1: the callers start every output at 0.
  if (read_counters(obj, counter<u32>{"olvd_loop_stats_dropped", MSG_DROP_FAILED, dropped},
                    counter<u32>{"olvd_loop_stats_truncated", MSG_TRUNCATED_FAILED, truncated},
                    counter<u32>{"olvd_loop_stats_success", MSG_SUCCESS_FAILED, success},
                    counter<u64>{"olvd_loop_stats_rxbyte", MSG_RXBYTE_FAILED, rxbyte},
                    counter<u64>{"olvd_loop_stats_rxframe", MSG_RXFRAME_FAILED, rxframe},
                    counter<u64>{"olvd_loop_stats_txbyte", MSG_TXBYTE_FAILED, txbyte},
                    counter<u64>{"olvd_loop_stats_txframe", MSG_TXFRAME_FAILED, txframe}))
    trace(MSG_COUNTERS, VTLOG_DEBUG, slot, *dropped, *truncated, *success,
          static_cast<unsigned long long>(*rxbyte), static_cast<unsigned long long>(*rxframe),
          static_cast<unsigned long long>(*txbyte), static_cast<unsigned long long>(*txframe));
  return 1;
}

}  // namespace olvd

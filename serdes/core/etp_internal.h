// Shared helpers of the SerDes IP core: logging, handle checks, register
// read-modify-writes, bounded polls and the mailbox command exchange.
#pragma once

#include "etp.h"

// Every message is two etp_printf calls: a prefix naming the operation and line,
// then the text. Arguments are only evaluated when the level lets the line out.
// The _AS forms name the operation explicitly, for helpers that log on behalf
// of the operation calling them.
#define ETP_LOG_AS(op, lvl, prefix, ...) \
  do {                                   \
    if (etp_dbg_level >= (lvl)) {        \
      etp_printf(prefix, op, __LINE__);  \
      etp_printf(__VA_ARGS__);           \
    }                                    \
  } while (0)
#define ETP_ERR_AS(op, ...) ETP_LOG_AS(op, 2, "ETP_ERR [%s:%d] ", __VA_ARGS__)
#define ETP_INFO_AS(op, ...) ETP_LOG_AS(op, 3, "ETP_INFO [%s:%d] ", __VA_ARGS__)
#define ETP_DBG_AS(op, ...) ETP_LOG_AS(op, 4, "ETP_DBG [%s:%d] ", __VA_ARGS__)
#define ETP_ERR(...) ETP_ERR_AS(__func__, __VA_ARGS__)
#define ETP_INFO(...) ETP_INFO_AS(__func__, __VA_ARGS__)
#define ETP_DBG(...) ETP_DBG_AS(__func__, __VA_ARGS__)

namespace etp {

inline bool handle_ok(const etp_module_handle *h) { return h != nullptr && h->callbacks != nullptr; }

// Lane-addressed register blocks exist for lanes 0 to 3 only; a larger lane
// would land in the quad-wide registers that follow them.
constexpr u32 kLanes = 4;
inline bool lane_ok(u32 lane) { return lane < kLanes; }

inline void set_bits(etp_module_handle *h, u32 off, u32 mask) {
  etp_reg_write(h, off, etp_reg_read(h, off) | mask);
}
inline void clear_bits(etp_module_handle *h, u32 off, u32 mask) {
  etp_reg_write(h, off, etp_reg_read(h, off) & ~mask);
}
inline void toggle_bits(etp_module_handle *h, u32 off, u32 mask) {
  etp_reg_write(h, off, etp_reg_read(h, off) ^ mask);
}

// Checks cond up to `checks` times; after each failed check calls pause().
// True as soon as cond holds.
template <typename Cond, typename Pause>
bool poll(u32 checks, Cond cond, Pause pause) {
  for (u32 i = 0; i < checks; ++i) {
    if (cond()) return true;
    pause();
  }
  return false;
}

// Looks up row `speed` of the SerDes speed table; null outside the table.
const etp_serdes_speed_row *speed_row(u32 speed);

// ---- Mailbox commands ----

// A command of the MCU mailbox: where it goes and how large its two messages are.
struct Cmd {
  u8 module;
  u8 command;
  u8 req_len;
  u8 rsp_cap;
};

// One request being built and, after run(), its response.
class Request {
 public:
  Request(const Cmd &cmd, u32 channel);
  Request &u8_at(u32 off, u32 v) {
    msg_.bytes[off] = static_cast<u8>(v);
    return *this;
  }
  Request &u32_at(u32 off, u32 v);
  // Sends the request and waits for the answer. Result: the transport failure
  // (131, 132, 137, 138), else the status byte of the response.
  u32 run(etp_module_handle *h);
  // True when the last run() brought a response back (whatever its status byte).
  bool arrived() const { return arrived_; }
  u8 rsp_u8(u32 off) const { return msg_.bytes[off]; }
  u32 rsp_u32(u32 off) const;

 private:
  Cmd cmd_;
  etp_mbox_msg msg_{};
  bool arrived_ = false;
};

// Sends a command whose answer carries nothing but its status byte.
inline u32 simple_cmd(etp_module_handle *h, const Cmd &cmd, u32 channel) {
  return Request(cmd, channel).run(h);
}

// Guard of the buffer-filling reads: a short count is raised to the words the
// operation needs and refused with 133, as is a missing buffer or count.
#define ETP_REQUIRE_BUFFER(buf, count, need)                                     \
  do {                                                                           \
    if ((buf) == nullptr || (count) == nullptr) return ETP_STS_BUF_SIZE_INVALID; \
    if (*(count) < (need)) {                                                     \
      *(count) = (need);                                                         \
      ETP_ERR("Buffer size is too small, required %d 32-bit word\n", (need));    \
      return ETP_STS_BUF_SIZE_INVALID;                                           \
    }                                                                            \
  } while (0)

// Reads `total` words into buf in chunks of at most `chunk` words, one exchange
// each: fetch(first word, words, destination) -> status. The read stops at the
// first chunk that does not arrive whole (a failed send included), so the words
// counted are always the leading, contiguous ones. Result: the status of the last
// exchange made.
template <typename Fetch>
u32 chunked_read(u32 total, u32 chunk, u32 *buf, u32 *count, Fetch fetch) {
  *count = 0;
  u32 rc = ETP_STS_OK;
  for (u32 i = 0; i < total; i += chunk) {
    const u32 n = total - i < chunk ? total - i : chunk;
    rc = fetch(i, n, buf + i);
    if (rc != ETP_STS_OK) break;
    *count += n;
  }
  return rc;
}

}  // namespace etp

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

inline bool handle_ok(const etp_module_handle* h) { return h != nullptr && h->callbacks != nullptr; }

// Entry of a lane operation whose entry line names only its lane: the handle
// guard, then "CH%d". False when the operation must refuse with 1.
inline bool lane_entry(const char* op, const etp_module_handle* h, u32 lane) {
  if (!handle_ok(h)) return false;
  ETP_INFO_AS(op, "CH%d\n", lane);
  return true;
}

// Lane-addressed register blocks exist for lanes 0 to 3 only; a larger lane
// would land in the quad-wide registers that follow them.
constexpr u32 kLanes = 4;
inline bool lane_ok(u32 lane) { return lane < kLanes; }

inline void set_bits(etp_module_handle* h, u32 off, u32 mask) {
  etp_reg_write(h, off, etp_reg_read(h, off) | mask);
}
inline void clear_bits(etp_module_handle* h, u32 off, u32 mask) {
  etp_reg_write(h, off, etp_reg_read(h, off) & ~mask);
}
inline void toggle_bits(etp_module_handle* h, u32 off, u32 mask) {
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

// Looks up row `speed` of the SerDes speed table. Outside the table: logs the
// refusal on behalf of `op` and gives null.
const etp_serdes_speed_row* speed_row(const char* op, u32 speed);

// Register groups are looked up by the caller's index: one outside the table
// (`groups` rows) is logged on behalf of `op` and refused.
inline bool group_ok(const char* op, u32 group, u32 groups) {
  if (group < groups) return true;
  ETP_ERR_AS(op, "Invalid group_id %d\n", group);
  return false;
}

// ---- Mailbox commands ----

// A command of the MCU mailbox: where it goes and how large its two messages are.
struct Cmd {
  u8 module;
  u8 command;
  u8 req_len;
  u8 rsp_cap;
};

// Where the data of every response begins.
constexpr u32 kRspData = 8;

// One request being built and, after run(), its response.
class Request {
 public:
  Request(const Cmd& cmd, u32 channel);
  Request& u8_at(u32 off, u32 v) {
    msg_.bytes[off] = static_cast<u8>(v);
    return *this;
  }
  Request& u32_at(u32 off, u32 v);
  // Sends the request and waits for the answer. Result: the transport failure
  // (131, 132, 137, 138), else the status byte of the response.
  u32 run(etp_module_handle* h);
  // run(), then store(response) whenever the answer arrived, whatever its
  // status byte: the outputs of most commands.
  template <typename Store>
  u32 run(etp_module_handle* h, Store store) {
    const u32 rc = run(h);
    if (arrived_) store(*this);
    return rc;
  }
  // run(), then store(response) only for an answer with status byte 0: the
  // outputs of the reads that count what they received.
  template <typename Store>
  u32 run_ok(etp_module_handle* h, Store store) {
    const u32 rc = run(h);
    if (rc == ETP_STS_OK) store(*this);
    return rc;
  }
  // True when the last run() brought a response back (whatever its status byte).
  bool arrived() const { return arrived_; }
  u8 rsp_u8(u32 off) const { return msg_.bytes[off]; }
  u32 rsp_u32(u32 off) const;

 private:
  Cmd cmd_;
  etp_mbox_msg msg_{};
  bool arrived_ = false;
};

// Response stores for Request::run and run_ok: the first data word, the first
// data byte (widened), or n data words.
inline auto store_u32(u32* out) {
  return [out](const Request& r) { *out = r.rsp_u32(kRspData); };
}
inline auto store_u8(u32* out) {
  return [out](const Request& r) { *out = r.rsp_u8(kRspData); };
}
inline auto store_words(u32* out, u32 n) {
  return [out, n](const Request& r) {
    for (u32 k = 0; k < n; ++k) out[k] = r.rsp_u32(kRspData + 4 * k);
  };
}

// Sends a command whose answer carries nothing but its status byte.
inline u32 simple_cmd(etp_module_handle* h, const Cmd& cmd, u32 channel) {
  return Request(cmd, channel).run(h);
}

// A whole lane operation without parameters or answer data: entry, then the
// command with the lane as its channel.
inline u32 lane_cmd(const char* op, etp_module_handle* h, const Cmd& cmd, u32 lane) {
  if (!lane_entry(op, h, lane)) return ETP_STS_FAILURE;
  return simple_cmd(h, cmd, lane);
}

// Bytes 4-12 of a lane set-up message, laid out alike for both directions: the
// PLL rate and the sub-rate and PAM mode that the speed row gives, the PLL
// select, gray coding and precoding of the set-up record (either direction's).
template <typename Params>
Request& put_setup_head(Request& r, const etp_serdes_speed_row& row, const Params& p) {
  return r.u32_at(4, etp_pll_rate[row.pll_rate].rate_khz)
      .u8_at(8, p.pll_sel)
      .u8_at(9, row.sub_rate)
      .u8_at(10, row.pam_mode)
      .u8_at(11, p.gray_mode_en)
      .u8_at(12, p.precoding_en);
}

// Guard of the buffer-filling reads: a short count is raised to the words the
// operation needs and refused with 133, as is a missing buffer or count. The
// _AS form logs on behalf of the operation `op`.
#define ETP_REQUIRE_BUFFER_AS(op, buf, count, need)                                  \
  do {                                                                               \
    if ((buf) == nullptr || (count) == nullptr) return ETP_STS_BUF_SIZE_INVALID;     \
    if (*(count) < (need)) {                                                         \
      *(count) = (need);                                                             \
      ETP_ERR_AS(op, "Buffer size is too small, required %d 32-bit word\n", (need)); \
      return ETP_STS_BUF_SIZE_INVALID;                                               \
    }                                                                                \
  } while (0)
#define ETP_REQUIRE_BUFFER(buf, count, need) ETP_REQUIRE_BUFFER_AS(__func__, buf, count, need)

// Reads `total` words into buf in chunks of at most `chunk` words, one exchange
// each: fetch(first word, words, destination) -> status. The read stops at the
// first chunk that does not arrive whole (a failed send included), so the words
// counted are always the leading, contiguous ones. Result: the status of the last
// exchange made.
template <typename Fetch>
u32 chunked_read(u32 total, u32 chunk, u32* buf, u32* count, Fetch fetch) {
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

// What the files of the diagnostics library share: the host's and the
// driver's operations as the library imports them, the trace helper, and the
// test reset.
#pragma once
// The driver's operations are imported weakly: the library loads into hosts
// with or without a driver, and a missing operation is a failed step.
#define TEV_WEAK_IMPORTS
#include "dev_port_cmd.h"
#include "fed_olvd.h"
#include "fed_olvd_host.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "vtlog.h"

// The port-object library's command entry, bound in the loading process.
extern "C" __attribute__((weak)) u32 dev_port_command(void* port_obj, dev_port_cmd_req* req);

namespace olvd {

// One record of the library's trace module.
template <class... A>
void trace(const vtlog_msg_table& table, unsigned msg, int level, A... args) {
  vtlog_emit(&table, msg, fed_olvd_vtlog_mod_id, level, args...);
}

// The diagnostic frame's length, and how often a MAC loopback sends it
// before the counters judge.
constexpr u32 kFrameLength = 64;
constexpr u32 kFrameTries = 5;

// What the PHY-loopback slot answers. Passed also stands for started when the
// caller does not wait: the completion callback then answers the request.
// Error numbers are never answers: a step that fails answers failed.
constexpr u32 kPhyFailed = 0;
constexpr u32 kPhyPassed = 1;
constexpr u32 kPhyNotTested = 2;    // inactive, KR or stacking-link port
constexpr u32 kPhyDirectDrive = 3;  // a port without PHY

// The records of one message table at one level, called as the message and
// its arguments: a file's error(MSG_X, ...) and notice(MSG_Y, ...).
struct tracer {
  const vtlog_msg_table* table;
  int level;
  template <class... A>
  void operator()(unsigned msg, A... args) const {
    trace(*table, msg, level, args...);
  }
};

// Reads the seven counters the I/O-module process published for the slot into
// the outputs, in order, stopping at the first failed read; 0 only without a
// property store.
u32 olvd_proptree_get_loop_stats(u32* dropped, u32* truncated, u32* success, u64* rxbyte, u64* rxframe,
                                 u64* txbyte, u64* txframe, u32 slot);

// Restores every global of the library to its value at load (closing the
// property store and freeing the per-LPN flags).
void test_reset();
// The parts of it, one per file.
void reset_vft();
void reset_frame();
void reset_post();
void reset_request();
void reset_macsec();
void reset_loopback();

}  // namespace olvd

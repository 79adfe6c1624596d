// PTP device object (type 19: the ASIC's PTP clock, its timestamping and
// timestamp FIFOs) and PTP port object (type 18: one port's timestamp FIFOs).
#include "dev_port_ptp.h"

#include "dp_kit.h"
#include "tev/ports.h"
#include "tev/stats.h"

namespace {

#define PTP_MSGS(X)                                                                                        \
  X(MSG_DEV_CREATED, "DBG:dev port ptp create")                                                            \
  X(MSG_CLEANUP, "Error:failed to clean up ptp dev port status = %d")                                      \
  X(MSG_CLK_INIT,                                                                                          \
    "DBG:tev ptp clock init for asic %d, ptp clk %d, int sync pulse %d, assertion count %d driftNs %llx, " \
    "subNs %u")                                                                                            \
  X(MSG_TS_SWITCH, "DBG:Enabling timestamping on asic %d, enable %d")                                      \
  X(MSG_SIGNATURE_BANK, "Error:Failed to get the table index for signature bank")                          \
  X(MSG_ENABLE_ENTRY, "DBG:Enable visit table %d, entry %d")                                               \
  X(MSG_DISABLE_ENTRY, "DBG:Disable visit table %d, entry %d")                                             \
  X(MSG_TIMESTAMP_BANK, "Error:Failed to get the table index for nif timestamp bank")                      \
  X(MSG_CAPTURE, "DBG:dev port config clk capture asic %d set %d")                                         \
  X(MSG_CAPTURE_FAILED, "Error:dev port config clk failed")                                                \
  X(MSG_RESET_FAILED, "Error:failed to reset clk config")                                                  \
  X(MSG_OFFSET, "DBG:dev port config clk offset asic %d, set %d, offset %llx")                             \
  X(MSG_OFFSET_FAILED, "Error:Failed to config clk offset asic %d, set %d, offset %llx")                   \
  X(MSG_READ_CLK, "DBG:dev port read asic clk %d")                                                         \
  X(MSG_READ_CLK_TS, "DBG:dev port read asic clk %d ts %llx")                                              \
  X(MSG_READ_CLK_FAILED, "Error:Failed to read asic clk %d")                                               \
  X(MSG_DISABLE_OFFLOAD, "Error:asic %d, Failed to disable ofload")                                        \
  X(MSG_FLUSHING, "DBG:flushing ptp timestamp fifos on asic %d")                                           \
  X(MSG_FLUSH_FAILED, "Error:Failed to flush the ptp fifos")                                               \
  X(MSG_FLUSH_FAILED_ASIC, "Error:asic %d, Failed to flush the ptp fifos")                                 \
  X(MSG_UNSUPPORTED, "Unsupported command")                                                                \
  X(MSG_PORT_INIT, "DBG:dev port ptp initialization asic %d, port %d, mac %d")                             \
  X(MSG_PORT_COMMAND, "DBG:Received dev port command %d")                                                  \
  X(MSG_FIFO_RESET, "DBG:Triggering fifo reset for asic %d, port %d, mac %d")                              \
  X(MSG_CLEAR_ENTRIES, "DBG:dev port ptp port clear entries  asic %d, port %d, mac_id %d")                 \
  X(MSG_PORT_UNSUPPORTED, "Unsupported dev port command")
VTLOG_MESSAGES(ptp_msgs, PTP_MSGS)

// Offload visit-table banks of timestamping (core 0's entries).
constexpr u32 kSignatureBank = 11;
// Second timestamping bank. Its entry is looked up and switched after the signature bank's entry.
constexpr u32 kNifTimestampBank = 12;
constexpr u64 kNsPerSecond = 1000000000ull;

// Device record. The clock parameters are copied in at init and read again on each clock init,
// both from start and from command 5.
struct ptp_dev_obj {
  dev_port_obj hdr;  // ident[0]: ASIC
  u32 ptp_clock;
  u32 sync_pulse;
  // Held as u8. It is widened to u32 where it is traced, because the format uses %d.
  u8 assertion_count;
  u64 drift_ns;
  u32 sub_ns;
  u32 asic() const { return hdr.ident[0]; }
};

// Port record. The ASIC and port live in the shared header; mac_id is passed to the entry-clear
// call.
struct ptp_port_obj {
  dev_port_obj hdr;  // ident[0]: ASIC, ident[1]: port
  u32 mac_id;
};

// Traits handed to the dp templates: the record type, the function table, and trace hooks. A
// refused cleanup is traced with DEV_PORT_BAD_ARGUMENT as its status.
struct ptp_dev_kind : dp::kind_base {
  using record = ptp_dev_obj;
  static constexpr const dev_port_ft* table = &dev_port_ptp_dev_ft;
  static void allocated() { dp::trace(ptp_msgs, MSG_DEV_CREATED); }
  static void cleanup_refused() { dp::trace(ptp_msgs, MSG_CLEANUP, DEV_PORT_BAD_ARGUMENT); }
};
// Unlike the device kind, there is no allocated hook here, so creating a port is not traced by
// this file.
struct ptp_port_kind : dp::kind_base {
  using record = ptp_port_obj;
  static constexpr const dev_port_ft* table = &dev_port_ptp_port_ft;
  static void cleanup_refused() { dp::trace(ptp_msgs, MSG_CLEANUP, DEV_PORT_BAD_ARGUMENT); }
};

// ---------------------------------------------------------------------------
// PTP device

u32 ptp_dev_init(void* obj, void* cfg_ptr) {
  ptp_dev_obj& d = dp::as<ptp_dev_obj>(obj);
  const dev_port_ptp_dev_cfg& cfg = *static_cast<const dev_port_ptp_dev_cfg*>(cfg_ptr);
  // The ASIC is stored in ident[0] and read back through asic(). No field is checked, and init
  // always answers DEV_PORT_OK.
  d.hdr.ident[0] = cfg.asic;
  d.ptp_clock = cfg.ptp_clock;
  d.sync_pulse = cfg.sync_pulse;
  d.assertion_count = cfg.assertion_count;
  d.drift_ns = cfg.drift_ns;
  d.sub_ns = cfg.sub_ns;
  return DEV_PORT_OK;
}

u32 ptp_dev_cleanup(void* obj) { return dp::release<ptp_dev_kind>(obj); }

// The clock from the parameters init kept; the assertion count travels in the
// word of the driver's record that the driver does not read.
u32 clock_init(const ptp_dev_obj& d) {
  // Value-initialised, so any driver field not set below stays zero.
  ptp_clock_config cfg{};
  cfg.clock_source = d.ptp_clock;
  cfg.internal_sync = d.sync_pulse;
  cfg.unused0 = d.assertion_count;
  cfg.drift_ns = d.drift_ns;
  cfg.drift_sub_ns = d.sub_ns;
  // drift_ns is cast to unsigned long long to match %llx, and assertion_count is widened to match
  // %d.
  dp::trace(ptp_msgs, MSG_CLK_INIT, d.asic(), d.ptp_clock, d.sync_pulse, u32{d.assertion_count},
            static_cast<unsigned long long>(d.drift_ns), d.sub_ns);
  return dev_port_ret_code(tev_ptp_clk_init(d.asic(), &cfg));
}

// Start only runs clock init from the stored parameters. Command 5 repeats it.
u32 ptp_dev_start(void* obj) { return clock_init(dp::as<ptp_dev_obj>(obj)); }

// Both calls use 0 for the second and last arguments, so only core 0's entry is switched.
tev_status switch_entry(u32 asic, u32 entry, bool enable) {
  return enable ? tev_offload_enable_visit_table_entry(asic, 0, entry, 0)
                : tev_offload_disable_visit_table_entry(asic, 0, entry, 0);
}

}  // namespace

// Exported and also reached through command 1 and the flush command. The steps run in order: look
// up the signature-bank entry and return early if that fails, switch it, look up the
// timestamp-bank entry, switch that, then set chip timestamping.
extern "C" u32 dev_port_ptp_enable_timestamping(u32 asic, u32 enable) {
  dp::trace(ptp_msgs, MSG_TS_SWITCH, asic, enable);
  // One variable receives both lookups. The second lookup overwrites the first entry once that
  // entry has been switched.
  u32 entry = 0;
  if (tev_status st = tev_offload_get_visit_table_entry(asic, 0, kSignatureBank, &entry))
    return dp::mapped(st, ptp_msgs, MSG_SIGNATURE_BANK);
  dp::trace(ptp_msgs, enable ? MSG_ENABLE_ENTRY : MSG_DISABLE_ENTRY, asic, entry);
  tev_status st = switch_entry(asic, entry, enable != 0);
  // A failed switch of the first bank still lets the second lookup run.
  st |= tev_offload_get_visit_table_entry(asic, 0, kNifTimestampBank, &entry);
  // The two statuses are combined by OR, so a failure of either the first switch or the second
  // lookup ends here. Both cases are reported with the timestamp-bank message.
  if (st != ERR_ASIC_SW_OK) return dp::mapped(st, ptp_msgs, MSG_TIMESTAMP_BANK);
  st = switch_entry(asic, entry, enable != 0);
  // Any nonzero enable becomes 1; for example, enable 7 passes 1. The status is OR-ed with the
  // second switch, so either failure gives a nonzero result.
  st |= tev_ptp_enable_timestamp(asic, 0, enable ? 1 : 0);
  return dev_port_ret_code(st);
}

namespace {

// Reads the first 32-bit word of a request's input, so `in` must point to at least four readable
// bytes.
u32 word_of(const void* in) { return *static_cast<const u32*>(in); }

u32 cmd_timestamping(ptp_dev_obj& d, void* in, void*) {
  return dev_port_ptp_enable_timestamping(d.asic(), word_of(in));
}

// A nonzero set arms the clock read through setup_clock_read. Zero resets the clock configuration
// instead.
u32 cmd_capture(ptp_dev_obj& d, void* in, void*) {
  const u32 set = word_of(in);
  dp::trace(ptp_msgs, MSG_CAPTURE, d.asic(), set);
  if (set) return dp::mapped(tev_ptp_setup_clock_read(d.asic()), ptp_msgs, MSG_CAPTURE_FAILED);
  return dp::mapped(tev_ptp_reset_clk_config(d.asic()), ptp_msgs, MSG_RESET_FAILED);
}

u32 cmd_offset(ptp_dev_obj& d, void* in, void*) {
  const auto& req = *static_cast<const dev_port_ptp_offset_req*>(in);
  // The 64-bit offset is rebuilt from its halves. For example, hi 0x1 and lo 0x2 give 0x100000002.
  const unsigned long long offset = (static_cast<u64>(req.offset_hi) << 32) | req.offset_lo;
  dp::trace(ptp_msgs, MSG_OFFSET, d.asic(), req.set, offset);
  // On failure the message is given the ASIC, set and joined offset, matching its %d, %d, %llx
  // format.
  return dp::mapped(tev_ptp_config_clk_offset(d.asic(), 0, offset, req.set), ptp_msgs, MSG_OFFSET_FAILED,
                    d.asic(), req.set, offset);
}

// The time into the caller's element of this ASIC, also when the read failed
// (then from zeroes).
u32 cmd_read_clock(ptp_dev_obj& d, void* in, void*) {
  // `in` is an array of u64 indexed by ASIC number, so it must hold at least asic()+1 elements.
  dp::trace(ptp_msgs, MSG_READ_CLK, d.asic());
  u64 seconds = 0;
  u32 ns = 0, sub_ns = 0;
  const tev_status st = tev_ptp_get_system_clock(d.asic(), 0, 0, &seconds, &ns, &sub_ns);
  // Sub-nanoseconds are dropped. For example, 2 s and 500 ns give 2000000500.
  const u64 time = seconds * kNsPerSecond + ns;
  // Written before the status is looked at, so a failed read stores whatever the driver left in
  // the zeroed locals.
  static_cast<u64*>(in)[d.asic()] = time;
  dp::trace(ptp_msgs, MSG_READ_CLK_TS, d.asic(), static_cast<unsigned long long>(time));
  return dp::mapped(st, ptp_msgs, MSG_READ_CLK_FAILED, d.asic());
}

u32 cmd_clock_init(ptp_dev_obj& d, void*, void*) { return clock_init(d); }

// Timestamping is switched off first. If that fails, its code is returned and no flush runs. After
// a successful flush, timestamping stays off until command 1 turns it on again.
u32 cmd_flush(ptp_dev_obj& d, void*, void*) {
  if (u32 st = dev_port_ptp_enable_timestamping(d.asic(), 0)) {
    dp::trace(ptp_msgs, MSG_DISABLE_OFFLOAD, d.asic());
    return st;
  }
  dp::trace(ptp_msgs, MSG_FLUSHING, d.asic());
  if (u32 st = dp::mapped(tev_ptp_flush_ptp_timestamp_fifos(d.asic()), ptp_msgs, MSG_FLUSH_FAILED)) {
    dp::trace(ptp_msgs, MSG_FLUSH_FAILED_ASIC, d.asic());
    return st;
  }
  return DEV_PORT_OK;
}

using dev_row = dp::command_row<ptp_dev_obj>;
// Column flags for the table rows. Commands 1–4 read `in` and are marked so; 5 and 6 take nothing.
// No row here sets the fourth column.
constexpr bool in = true, none = false;
// Device command codes 1 to 6. Each row pairs a code with its handler.
const dev_row kDevCommands[] = {
    {1, cmd_timestamping, in, none}, {2, cmd_capture, in, none},      {3, cmd_offset, in, none},
    {4, cmd_read_clock, in, none},   {5, cmd_clock_init, none, none}, {6, cmd_flush, none, none},
};
// Other codes (0 among them) are traced and answered 0.
constexpr dp::slot<ptp_dev_obj> kDevSlot{
    .unknown = [](const ptp_dev_obj*, u32) { dp::trace(ptp_msgs, MSG_UNSUPPORTED); }};

// Unlike the port command, this passes `req` to dispatch without first checking it for null.
u32 ptp_dev_command(void* obj, dev_port_cmd_req* req) {
  return dp::dispatch(static_cast<ptp_dev_obj*>(obj), req, {kDevCommands}, kDevSlot);
}

// ---------------------------------------------------------------------------
// PTP port

u32 ptp_port_init(void* obj, void* cfg_ptr) {
  ptp_port_obj& p = dp::as<ptp_port_obj>(obj);
  const dev_port_ptp_port_cfg& cfg = *static_cast<const dev_port_ptp_port_cfg*>(cfg_ptr);
  const u32 port = cfg.port, mac_id = cfg.mac_id;
  // The ASIC is widened to u32 for the %d in the message.
  dp::trace(ptp_msgs, MSG_PORT_INIT, u32{cfg.asic}, port, mac_id);
  p.hdr.ident[0] = cfg.asic;
  // Same ident layout as the header comment: ASIC in slot 0, port in slot 1. Init always answers
  // DEV_PORT_OK.
  p.hdr.ident[1] = port;
  p.mac_id = mac_id;
  return DEV_PORT_OK;
}

u32 ptp_port_cleanup(void* obj) { return dp::release<ptp_port_kind>(obj); }

// Command 0: the port's timestamp entries cleared.
u32 cmd_clear_fifos(ptp_port_obj& p, void*, void*) {
  // Read back from the header slots that init filled.
  const u32 asic = p.hdr.ident[0], port = p.hdr.ident[1];
  dp::trace(ptp_msgs, MSG_FIFO_RESET, asic, port, p.mac_id);
  dp::trace(ptp_msgs, MSG_CLEAR_ENTRIES, asic, port, p.mac_id);
  // Core 0 and a trailing 0 are passed along with the stored port and MAC.
  return dev_port_ret_code(tev_ptp_clear_entries(asic, 0, port, p.mac_id, 0));
}

// The only port command row, keyed by DEV_PORT_PTP_PORT_CLEAR_FIFOS.
const dp::command_row<ptp_port_obj> kPortCommands[] = {{DEV_PORT_PTP_PORT_CLEAR_FIFOS, cmd_clear_fifos}};
// Other codes are traced and answered 0.
constexpr dp::slot<ptp_port_obj> kPortSlot{
    .unknown = [](const ptp_port_obj*, u32) { dp::trace(ptp_msgs, MSG_PORT_UNSUPPORTED); }};

// Every request is traced with its code first.
u32 ptp_port_command(void* obj, dev_port_cmd_req* req) {
  // A null request is rejected before the trace below reads req->code.
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  dp::trace(ptp_msgs, MSG_PORT_COMMAND, req->code);
  return dp::dispatch(static_cast<ptp_port_obj*>(obj), req, {kPortCommands}, kPortSlot);
}

}  // namespace

extern "C" {

// Function tables in slot order: init, cleanup, start, then the remaining slots. dp::done and
// dp::done_cb fill the slots this object does not use, and the table ends with nullptr.
const dev_port_ft dev_port_ptp_dev_ft = {ptp_dev_init, ptp_dev_cleanup, ptp_dev_start,
                                         dp::done,     dp::done_cb,     ptp_dev_command,
                                         dp::done,     dp::done,        nullptr};
// The port table has no start step; dp::done fills its third slot.
const dev_port_ft dev_port_ptp_port_ft = {ptp_port_init,    ptp_port_cleanup, dp::done, dp::done, dp::done_cb,
                                          ptp_port_command, dp::done,         dp::done, nullptr};

// Creation is generic; the kind traits supply the record type and table.
u32 dev_port_ptp_dev_create(void** handle, uintptr_t user) { return dp::create<ptp_dev_kind>(handle, user); }
u32 dev_port_ptp_port_create(void** handle, uintptr_t user) {
  return dp::create<ptp_port_kind>(handle, user);
}
// C entry points that only forward to the functions in the anonymous namespace.
u32 dev_port_ptp_dev_init(void* obj, void* cfg) { return ptp_dev_init(obj, cfg); }
u32 dev_port_ptp_dev_cleanup(void* obj) { return ptp_dev_cleanup(obj); }
u32 dev_port_ptp_dev_start(void* obj) { return ptp_dev_start(obj); }
u32 dev_port_ptp_dev_command(void* obj, dev_port_cmd_req* req) { return ptp_dev_command(obj, req); }
u32 dev_port_ptp_port_init(void* obj, void* cfg) { return ptp_port_init(obj, cfg); }
u32 dev_port_ptp_port_cleanup(void* obj) { return ptp_port_cleanup(obj); }
u32 dev_port_ptp_port_command(void* obj, dev_port_cmd_req* req) { return ptp_port_command(obj, req); }

}  // extern "C"

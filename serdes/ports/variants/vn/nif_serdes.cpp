// The NIF SerDes object of libserdes_VN (port type 1): the SerDes lane or
// lanes of one network port. Its start brings the ASIC's NIF clock slices up
// once per ASIC and core and programs the port's SerDes channel from the
// library's table for the port mode, with the host's signal-integrity
// overrides; its commands set up OCI ports, pulse the KVRN logic resets and
// set the PMA rate by mode.
#include <cstring>

#include "dp_kit.h"
#include "port_objects.h"
#include "vn_ports.h"

namespace {

// Each X row pairs a message identifier with a printf-style format, and VTLOG_MESSAGES builds
// vn_serdes_msgs from the list. The arguments of each dp::trace call must match its format's
// conversions, e.g. MSG_PORT_INFO takes three integers.
#define VN_SERDES_MSGS(X)                                                                                  \
  X(MSG_CREATED, "DBG:%s SUCCESS: \n")                                                                     \
  X(MSG_NO_MEMORY, "Error:Malloc for dev_port dev object failed")                                          \
  X(MSG_PORT_INFO, "DBG:Port Info: ASIC Num %d, Core ID %d, Serdes Port %d \n")                            \
  X(MSG_CLOCK_DONE, "DBG:Setting Zemra V NIF clock successful!\n")                                         \
  X(MSG_CLOCK_OUTSIDE, "Error:NIF clock: ASIC %d, Core %d has no clock flag\n")                            \
  X(MSG_SGMII_FAILED, "Error:TEV NIF SERDES channel init failed for ASIC %d, Core %d, SGMII Port %d\n")    \
  X(MSG_XFI_FAILED, "Error:TEV NIF SerDes channel init failed forASIC %d, Core %d, XFI Port %d\n")         \
  X(MSG_XLAUI_FAILED, "Error:TEV NIF SerDes channel init failed for ASIC %d, Core %d, XFI Port %d\n")      \
  X(MSG_USGMII_FAILED, "Error:TEV NIF MAC channel init failed for ASIC %d, Core %d, SGMII Port %d\n")      \
  X(MSG_BAD_MODE,                                                                                          \
    "Error:TEV NIF MAC Soft Reset: Port Mode %d is not supported, ASIC %d, Core %d, Port %d\n")            \
  X(MSG_NO_PMA_RATE, "Error:PMA Rate: Port Mode %d is not supported ASIC %d, Core %d, Port %d\n")          \
  X(MSG_PORTMAP_SET, "DBG:tev_nif_oci_tx_portmap_set: asic %d core %d port %d value %d")                   \
  X(MSG_PORTMAP_FAILED,                                                                                    \
    "Error:tev_nif_oci_tx_portmap_set: Failed, asic %d core %d port %d value %d status %d")                \
  X(MSG_HEADER_FAILED, "Error:tev_nif_oci_frame_header_fields: Failed, asic %d core %d port %d")           \
  X(MSG_OCI_FAILED, "Error:tev_nif_oci_control_config: Failed, asic %d core %d port %d status %d")         \
  X(MSG_PMA_INIT_FAILED, "Error:NIF PMA initiliaztion failed for ASIC %d, Core %d, Port %d\n")             \
  X(MSG_TOGGLE_FAILED, "Error:NIF SERDES MAC Ctrl toggle finished for ASIC %d, Core %d, Port %d\n")        \
  X(MSG_TXOE, "DBG:Channel Enable TXOE is successfule for ASIC %d, Core %d, Port %d\n")                    \
  X(MSG_MAC_ENABLE, "DBG:Channel Enable mac is successfule for ASIC %d, Core %d, Port %d, Port_mode %d\n") \
  X(MSG_BAD_CODE, "Error:Invalid Command Code for ASIC %d, Core %d, Port %d\n")
VTLOG_MESSAGES(vn_serdes_msgs, VN_SERDES_MSGS)

using vn::serdes_obj;

// NIF clock flags, index ASIC number x 2 + core: set once a start has run
// the clock initialisation of that ASIC and core, whatever it answered.
constexpr u32 kClockAsics = 6, kClockCores = 2;
// Twelve flags, one per ASIC and core; ASIC 2, core 1 sits at index 2 x 2 + 1 = 5. Zero means the
// clock step has not run since the last clear.
u8 g_nif_clock[kClockAsics * kClockCores];
// The bool exists only so the registration runs during static initialisation. The registered
// callback zeroes every flag whenever the framework runs its reset callbacks.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) { vn::clear_nif_clock_flags(); });
// Returns null for an ASIC of 6 or more or a core of 2 or more, so callers must check before
// dereferencing; serdes_start turns null into DEV_PORT_BAD_ARGUMENT.
u8* clock_flag(u32 asic, u32 core) {
  if (asic >= kClockAsics || core >= kClockCores) return nullptr;
  return &g_nif_clock[asic * kClockCores + core];
}

// The channel table of each port mode, the lanes it programs and the
// message of a failure; modes with no table program nothing.
struct channel_mode {
  u32 mode;
  // Null for CAUI, OSGMII and QSGMII; otherwise a table whose last row is the kTableEnd marker.
  serdes_reg_setting* table;
  // Count of consecutive lanes programmed from the object's lane. XLAUI programs kXlauiLanes lanes
  // and the others one. Zero in the null-table rows, so the loop in serdes_start does nothing and
  // the start succeeds.
  u32 lanes;
  // Message identifier traced when a lane fails to initialise; zero in rows that never program.
  unsigned failed;
};
// A mode missing from this list, OSMII among them, makes serdes_start fail with MSG_BAD_MODE. A
// listed mode with zero lanes succeeds having programmed nothing. XFI and XFI11 share one table
// and one message.
const channel_mode kChannelModes[] = {
    {vn::kModeCaui, nullptr, 0, 0},
    {vn::kModeOsgmii, nullptr, 0, 0},
    {vn::kModeQsgmii, nullptr, 0, 0},
    {vn::kModeSgmii, nifSerdesChannelSettings_SGMII_1_25G, 1, MSG_SGMII_FAILED},
    {vn::kModeXfi, nifSerdesChannelSettings_XFI_10_3125G, 1, MSG_XFI_FAILED},
    {vn::kModeXfi11, nifSerdesChannelSettings_XFI_10_3125G, 1, MSG_XFI_FAILED},
    {vn::kModeXlaui, nifSerdesChannelSettings_XFI_10_3125G, vn::kXlauiLanes, MSG_XLAUI_FAILED},
    {vn::kModeUsgmii, nifSerdesChannelSettings_USGMII_10G, 1, MSG_USGMII_FAILED},
};
// Linear search where the first match wins, so a later duplicate row would never be reached; null
// for any unlisted mode.
const channel_mode* channel_mode_of(u32 mode) {
  for (const channel_mode& m : kChannelModes)
    if (m.mode == mode) return &m;
  return nullptr;
}

// The PMA rate setter of each port mode (14 has none).
struct pma_rate_mode {
  u32 mode;
  // set_pma_rate always passes 0 as the third argument; XFI11 reuses the XFI setter.
  tev_status (*set)(u32 asic, u32 core, u32 ignored, u32 lane);
};
const pma_rate_mode kPmaRates[] = {
    {vn::kModeOsmii, tev_nif_set_pma_rate_OSMII},   {vn::kModeCaui, tev_nif_set_pma_rate_CAUI},
    {vn::kModeOsgmii, tev_nif_set_pma_rate_OSGMII}, {vn::kModeQsgmii, tev_nif_set_pma_rate_QSGMII},
    {vn::kModeSgmii, tev_nif_set_pma_rate_SGMII},   {vn::kModeXfi, tev_nif_set_pma_rate_XFI},
    {vn::kModeXfi11, tev_nif_set_pma_rate_XFI},     {vn::kModeXlaui, tev_nif_set_pma_rate_XLAUI},
};
// Shared by commands 17 and 128. The driver status is converted by dev_port_ret_code, and an
// unlisted mode is traced and refused without touching hardware.
u32 set_pma_rate(u32 asic, u32 core, u32 lane, u32 mode) {
  for (const pma_rate_mode& r : kPmaRates)
    if (r.mode == mode) return dev_port_ret_code(r.set(asic, core, 0, lane));
  dp::trace(vn_serdes_msgs, MSG_NO_PMA_RATE, mode, asic, core, lane);
  return DEV_PORT_BAD_ARGUMENT;
}

// Binds serdes_obj to this library's function table and the create-time trace hooks; kind_ops_of
// at the end of the file turns it into dp::kSerdesKind.
struct serdes_kind : dp::kind_base {
  using record = serdes_obj;
  static constexpr const dev_port_ft* table = &dev_port_nif_serdes_ft;
  static void no_memory() { dp::trace(vn_serdes_msgs, MSG_NO_MEMORY); }
  static void created() { dp::trace(vn_serdes_msgs, MSG_CREATED, "dev_port_serdes_create"); }
};

// The framework's debug print of a refused init (the host's hook decides
// whether it prints).
constexpr char kInitRefused[] = "DBG_ERR:dev_port_nif_serdes_init: status %d";

u32 serdes_init(void* obj, void* cfg_ptr) {
  const auto& cfg = *static_cast<const dev_port_serdes_cfg*>(cfg_ptr);
  // A lane count other than one, or no lane, is refused before anything is kept.
  if (cfg.word4 != 1 || !cfg.lane) {
    dev_dbgtell(kInitRefused, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  serdes_obj& s = dp::as<serdes_obj>(obj);
  s.hdr.ident[0] = *cfg.lane;
  s.hdr.ident[1] = cfg.core & 0xFF;
  s.hdr.ident[2] = cfg.port_kind;
  s.hdr.ident[3] = cfg.port_type;
  s.hdr.ident[4] = cfg.word6;
  s.hdr.ident[5] = cfg.speed;
  s.hdr.ident[6] = cfg.port_mode;
  // A null profile pointer stores profile 0 rather than refusing the config.
  s.serdes_profile = cfg.profile ? *cfg.profile : 0;
  return DEV_PORT_OK;
}

// Memory release is left to the framework's release for serdes_kind.
u32 serdes_cleanup(void* obj) { return dp::release<serdes_kind>(obj); }

// The ASIC's NIF clock slices, once per ASIC and core until command 146.
void clock_once(const serdes_obj& s, u8& flag) {
  // A set flag means another port on this ASIC and core already ran the clock step, so nothing is
  // repeated.
  if (flag) return;
  u32 handle = 0;
  vn::handle_of(s.hdr, handle);
  // Success is only traced; a failed clock init is silent, and serdes_start goes on to program the
  // channel either way.
  if (dev_asic_nif_clock_init(handle) == DEV_PORT_OK) dp::trace(vn_serdes_msgs, MSG_CLOCK_DONE);
  // A failed initialisation is not retried either.
  flag = 1;
}

// The steps run in order: ASIC lookup, clock-flag range check, one-time clock init, mode lookup,
// then per-lane channel init using the table pointer last stored by command 81.
u32 serdes_start(void* obj) {
  const serdes_obj& s = dp::as<serdes_obj>(obj);
  u32 asic = 0;
  if (!vn::asic_of(s.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  const u32 core = s.core(), lane = s.lane(), mode = s.mode();
  dp::trace(vn_serdes_msgs, MSG_PORT_INFO, asic, core, lane);
  u8* flag = clock_flag(asic, core);
  if (!flag) {
    dp::trace(vn_serdes_msgs, MSG_CLOCK_OUTSIDE, asic, core);
    return DEV_PORT_BAD_ARGUMENT;
  }
  clock_once(s, *flag);
  const channel_mode* m = channel_mode_of(mode);
  if (!m) {
    dp::trace(vn_serdes_msgs, MSG_BAD_MODE, mode, asic, core, lane);
    // Even for an unlisted mode, DFE enable runs on the whole ASIC, and its status bits are ORed
    // into the bad-argument code that is returned.
    return tev_nif_serdes_dfe_enable(asic) | DEV_PORT_BAD_ARGUMENT;
  }
  // For XLAUI starting at lane 4, lanes 4, 5 and onward are programmed in turn. Only multi-lane
  // modes trace each lane. The loop stops at the first failing lane, leaving the later lanes
  // unprogrammed.
  for (u32 k = 0; k < m->lanes; ++k) {
    if (m->lanes > 1) dp::trace(vn_serdes_msgs, MSG_PORT_INFO, asic, core, lane + k);
    const tev_status st = tev_nif_serdes_channel_init(asic, core, lane + k, m->table, s.si_override);
    if (st == ERR_ASIC_SW_OK) continue;
    dp::trace(vn_serdes_msgs, m->failed, asic, core, lane);
    // On failure, DFE enable runs and its status is ORed with the channel status before
    // dev_port_ret_code converts the result.
    return dev_port_ret_code(tev_nif_serdes_dfe_enable(asic) | st);
  }
  // This path is reached only when every lane succeeded, and DFE enable is not called on it.
  return DEV_PORT_OK;
}

// ---------------------------------------------------------------------------
// Commands

// A command with the ASIC number of its object.
struct request : dp::cmd_request<serdes_obj> {
  // Resolved once by serdes_command before dispatch, so the handlers never look the ASIC up
  // themselves.
  u32 asic;
};

// The tuning status of the lane: always tuned (the diagnostics wait on it).
u32 cmd_tune_status(const request& r) {
  // The input is a pointer to a u32 pointer. A null outer or inner pointer is answered and
  // returned as a bad argument; otherwise 0 is written through it.
  u32* const* status = r.input<u32* const>();
  if (!status || !*status) {
    r.answer(DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  **status = 0;
  r.answer(DEV_PORT_OK);
  return DEV_PORT_OK;
}

// The result reaches the caller only as the return value, because r.answer is not called here.
u32 cmd_pma_rate(const request& r) { return set_pma_rate(r.asic, r.obj.core(), r.obj.lane(), r.obj.mode()); }

// The host's override table, read at every later start; the host keeps it.
u32 cmd_si_override(const request& r) {
  // Only the pointer is stored, whatever r.input returns, null included. The table behind it must
  // stay valid until the next start reads it.
  r.obj.si_override = r.input<serdes_reg_setting>();
  return DEV_PORT_OK;
}

// The OCI port set-up request: its bytes by position.
constexpr u64 kOciAddressA = 0x777707777788ull, kOciAddressB = 0x9999099999AAull;
constexpr u32 kOciHeaderLength = 76, kOciPeriodicTimer = 32;
oci_control_config oci_config(const u8* in, u32 asic) {
  oci_control_config c{};
  // Each address is its base plus input byte 0 moved into the second byte plus the ASIC number;
  // for example, in[0] = 3 and ASIC 1 add 0x301.
  c.ociFrameDA = kOciAddressA + (u64{in[0]} << 8) + asic;
  c.ociFrameSA = kOciAddressB + (u64{in[0]} << 8) + asic;
  // These thirteen bytes are copied over consecutive fields starting at fwdOciSourceMacNum, so
  // their order follows the field layout of oci_control_config. Input bytes 2, 4, 6, 9 and 10 are
  // never read, and byte 13 is the last one read, so the input needs at least 14 bytes.
  const u8 bytes[13] = {in[8], in[1], 0, 1, in[3], 0, in[5], 0, in[7], 1, 0, in[11], 0};
  std::memcpy(&c.fwdOciSourceMacNum, bytes, sizeof bytes);
  c.txOciPeriodicTimer = kOciPeriodicTimer;
  c.core0PortNumRangeStart = in[12];
  c.core0PortNumRangeEnd = in[13];
  return c;
}
u32 cmd_oci_setup(const request& r) {
  const u8* in = r.input<const u8>();
  if (!in) {
    r.answer(DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 asic = r.asic, core = r.obj.core(), lane = r.obj.lane();
  u32 st = DEV_PORT_OK;
  // The frame header is set first. On a nonzero status, the switch links and the control config
  // are skipped, and MSG_HEADER_FAILED is traced through dp::mapped.
  if (tev_status t = tev_nif_oci_frame_header_fields(asic, core, kOciHeaderLength, 0, 0)) {
    st = dp::mapped(t, vn_serdes_msgs, MSG_HEADER_FAILED, asic, core, lane);
  } else {
    // Enables switch links with all-ones masks; its status is not checked.
    tev_nif_oci_switchlinks_en(asic, core, 0xFFFFFFFFu, 0xFFFF);
    const oci_control_config config = oci_config(in, asic);
    const tev_status c = tev_nif_oci_control_config(asic, core, lane, &config);
    // c is passed both as the status and as the final format argument, matching the trailing
    // status %d of MSG_OCI_FAILED.
    st = dp::mapped(c, vn_serdes_msgs, MSG_OCI_FAILED, asic, core, lane, c);
  }
  r.answer(st);
  return st;
}

// The OCI transmit port map: {count; entries of three u16 at byte 4}.
u32 cmd_oci_portmap(const request& r) {
  const auto* q = r.input<const dev_port_oci_portmap_req>();
  // A null request or a zero count is answered as a bad argument before any hardware call.
  if (!q || q->count == 0) {
    r.answer(DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 core = r.obj.core();
  u32 st = DEV_PORT_OK;
  // The loop does not stop on a failing entry, and st is overwritten on every pass, so the answer
  // is the converted status of the last entry only.
  for (u32 i = 0; i < q->count; ++i) {
    const dev_port_oci_portmap_entry& e = q->entries[i];
    const tev_status t = tev_nif_oci_tx_portmap_set(r.asic, core, e.nif_port, e.tx_fifo);
    if (t == ERR_ASIC_SW_OK)
      dp::trace(vn_serdes_msgs, MSG_PORTMAP_SET, r.asic, core, u32{e.nif_port}, u32{e.tx_fifo});
    else
      dp::trace(vn_serdes_msgs, MSG_PORTMAP_FAILED, r.asic, core, u32{e.nif_port}, u32{e.tx_fifo}, t);
    st = dev_port_ret_code(t);
  }
  r.answer(st);
  return st;
}

// Pulse of both KVRN logic resets, then MAC transmit and receive on: every
// step runs, the status word is the raw OR.
u32 cmd_kvrn_reset_pulse(const request& r) {
  const u32 asic = r.asic, core = r.obj.core(), lane = r.obj.lane();
  // Both resets are asserted with 1 before either is released with 0, and only then is the MAC
  // enabled. The ORed driver status is answered and returned without dev_port_ret_code.
  tev_status st = tev_nif_kvrn_tx_logic_reset(asic, core, lane, 1);
  st |= tev_nif_kvrn_rx_logic_reset(asic, core, lane, 1);
  st |= tev_nif_kvrn_tx_logic_reset(asic, core, lane, 0);
  st |= tev_nif_kvrn_rx_logic_reset(asic, core, lane, 0);
  st |= tev_nif_mac_tx_rx_en(asic, core, lane, 1);
  r.answer(st);
  return st;
}

u32 cmd_mgig(const request& r) {
  // Third argument fixed at 0, as in the PMA rate setters.
  return dev_port_ret_code(tev_nif_set_pma_mgig(r.asic, r.obj.core(), 0, r.obj.lane()));
}

u32 cmd_pma_init(const request& r) {
  const u32 core = r.obj.core(), lane = r.obj.lane();
  // The PMA control reset is asserted first. A nonzero status is traced and returned, skipping the
  // rate. Otherwise the rate follows the mode, so an unlisted mode fails after the reset has
  // already run.
  if (tev_status st = tev_nif_pma_control_reset(r.asic, core, 0, lane, 1))
    return dp::mapped(st, vn_serdes_msgs, MSG_PMA_INIT_FAILED, r.asic, core, lane);
  return set_pma_rate(r.asic, core, lane, r.obj.mode());
}

u32 cmd_macro_toggle(const request& r) {
  // The macro toggle acts on the whole ASIC, and core and lane appear only in the
  // MSG_TOGGLE_FAILED trace.
  return dp::mapped(tev_nif_serdes_toggle_macro_control(r.asic), vn_serdes_msgs, MSG_TOGGLE_FAILED, r.asic,
                    r.obj.core(), r.obj.lane());
}

u32 cmd_txoe(const request& r) {
  // Traces and succeeds without any hardware call; the same holds for command 131.
  dp::trace(vn_serdes_msgs, MSG_TXOE, r.asic, r.obj.core(), r.obj.lane());
  return DEV_PORT_OK;
}
u32 cmd_mac_enable(const request& r) {
  dp::trace(vn_serdes_msgs, MSG_MAC_ENABLE, r.asic, r.obj.core(), r.obj.lane(), r.obj.mode());
  return DEV_PORT_OK;
}

u32 cmd_clock_again(const request&) {
  // Zeroes every ASIC and core flag, not just this object's, so the next start of each port runs
  // the clock init again.
  vn::clear_nif_clock_flags();
  return DEV_PORT_OK;
}

struct command {
  u32 code;
  u32 (*op)(const request&);
};
// Codes are searched in order and the first match runs; an unlisted code is traced with
// MSG_BAD_CODE and refused.
const command kCommands[] = {
    {11, cmd_tune_status}, {17, cmd_pma_rate},    {81, cmd_si_override},
    {82, cmd_oci_setup},   {88, cmd_oci_portmap}, {99, cmd_kvrn_reset_pulse},
    {121, cmd_mgig},       {128, cmd_pma_init},   {129, cmd_macro_toggle},
    {130, cmd_txoe},       {131, cmd_mac_enable}, {146, cmd_clock_again},
};

u32 serdes_command(void* obj, dev_port_cmd_req* req) {
  // A null object or request is refused before any trace or answer.
  if (!obj || !req) return DEV_PORT_BAD_ARGUMENT;
  serdes_obj& s = dp::as<serdes_obj>(obj);
  u32 asic = 0;
  // The ASIC is looked up once here for every command, so a failed lookup refuses even command
  // 146.
  if (!vn::asic_of(s.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  for (const command& c : kCommands)
    if (c.code == req->code) return c.op({{s, req->input, static_cast<u32*>(req->output)}, asic});
  dp::trace(vn_serdes_msgs, MSG_BAD_CODE, asic, s.core(), s.lane());
  return DEV_PORT_BAD_ARGUMENT;
}

}  // namespace

namespace vn {
// Covers the whole array, so all twelve ASIC and core flags return to zero.
void clear_nif_clock_flags() { std::memset(g_nif_clock, 0, sizeof g_nif_clock); }
}  // namespace vn

// The rows of the three channel tables of the ports (below).
constexpr u32 kFixed = vn::kFixedEntry;
// Each row gives one table entry per mode, in programming order. It lists the register, mask, XFI
// key, key of the other modes, then the XFI, SGMII and USGMII values. There are 31 rows here,
// counted from zero as rows 0 to 30.
#define NIF_CHANNEL_ROWS_HEAD(X)                        \
  X(3, 0xFFFF, kFixed, kFixed, 0x4000, 0x4A00, 0x4000)  \
  X(0, 0xFFFF, kFixed, kFixed, 0x6500, 0xE500, 0xE500)  \
  X(1, 0xFFFF, 0x07, 0x07, 0x4400, 0x4400, 0x4400)      \
  X(2, 0xFFFF, 0x08, 0x08, 0x4000, 0x4000, 0x4000)      \
  X(2, 0xFFFF, 0x09, 0x09, 0xBC00, 0xBC00, 0xBC00)      \
  X(2, 0xFFFF, 0x0A, 0x0A, 0xC0FC, 0xC0FC, 0xC0F0)      \
  X(4, 0xFFFF, kFixed, kFixed, 0x002A, 0x002A, 0x002A)  \
  X(6, 0xFFFF, 0x00, 0x00, 0xDC00, 0xC000, 0xDC00)      \
  X(3, 0xFFFF, 0x0B, kFixed, 0xC000, 0xCA00, 0xC000)    \
  X(0, 0xFFFF, kFixed, kFixed, 0x4500, 0xC500, 0xC500)  \
  X(7, 0xFFFF, kFixed, kFixed, 0x2005, 0x2815, 0x2005)  \
  X(8, 0xFFFF, kFixed, kFixed, 0xA80B, 0xA82B, 0xA80B)  \
  X(9, 0xC000, 0x5B, 0x5B, 0xC000, 0xC000, 0xC000)      \
  X(9, 0x3FFF, kFixed, kFixed, 0x0C00, 0x0C00, 0x0C00)  \
  X(10, 0xFFFF, kFixed, kFixed, 0x8000, 0x8000, 0x8000) \
  X(11, 0xFFFF, kFixed, kFixed, 0xC0E0, 0xD0E0, 0xC0E0) \
  X(12, 0xFFFF, kFixed, kFixed, 0x2000, 0x0000, 0x2000) \
  X(20, 0xFFFF, kFixed, kFixed, 0x5200, 0x5200, 0x5200) \
  X(18, 0xFFFF, kFixed, kFixed, 0x80F8, 0x80F8, 0x80F8) \
  X(18, 0xFFFF, kFixed, kFixed, 0xC0F8, 0xC0F8, 0xC0F8) \
  X(16, 0xFFFF, kFixed, kFixed, 0x0100, 0x0100, 0x0100) \
  X(18, 0xFFFF, kFixed, kFixed, 0x80F8, 0x80F8, 0x80F8) \
  X(18, 0xFFFF, kFixed, kFixed, 0xC0F8, 0xC0F8, 0xC0F8) \
  X(8, 0xFFFF, kFixed, kFixed, 0xA00B, 0xA02B, 0xA00B)  \
  X(20, 0xFFFF, kFixed, kFixed, 0xD200, 0xD200, 0xD200) \
  X(0, 0xFFFF, kFixed, kFixed, 0x1920, 0x1920, 0x1920)  \
  X(1, 0x3800, 0x63, 0x63, 0x0000, 0x0000, 0x2000)      \
  X(1, 0xC7FF, kFixed, kFixed, 0xC2E0, 0xC2E0, 0xC2E0)  \
  X(3, 0xFFFF, kFixed, kFixed, 0x3478, 0x3478, 0x3470)  \
  X(4, 0xFFFF, kFixed, kFixed, 0x0014, 0x0014, 0x0014)  \
  X(5, 0xFFFF, kFixed, kFixed, 0x3F15, 0x3F15, 0x3F15)
// Kept apart so the USGMII table can leave it out; its third value is therefore never used.
#define NIF_CHANNEL_ROW_31(X) X(7, 0xFFFF, kFixed, kFixed, 0x0002, 0x0002, 0)
#define NIF_CHANNEL_ROWS_TAIL(X)                        \
  X(21, 0xFFFF, kFixed, kFixed, 0x4000, 0x4000, 0x4000) \
  X(22, 0xFFFF, kFixed, kFixed, 0x0000, 0x0000, 0x0000) \
  X(0, 0xFFFF, kFixed, kFixed, 0x9920, 0x9920, 0x9920)

extern "C" {

// Entry field order is register, value, mask, key, which differs from the row order above, where
// the mask comes before the values.
#define CH(reg, value, mask, key) \
  { reg, value, mask, key }
// The kTableEnd row closes each table. Sizes follow from the rows: 31 + 1 + 3 + 1 = 36 for XFI and
// SGMII, 31 + 3 + 1 = 35 for USGMII.
#define CH_END \
  { vn::kTableEnd, 0, 0, 0 }
// The channel tables of the XFI, SGMII and USGMII ports differ only in their
// values (and the override key of entry 8, XFI's alone): one row each,
// {register, mask, XFI key, key of the others, XFI, SGMII, USGMII value}.
// The USGMII table has no entry 31.
#define XFI_ENTRY(reg, mask, xfi_key, key, xfi, sgmii, usgmii) CH(reg, xfi, mask, xfi_key),
#define SGMII_ENTRY(reg, mask, xfi_key, key, xfi, sgmii, usgmii) CH(reg, sgmii, mask, key),
#define USGMII_ENTRY(reg, mask, xfi_key, key, xfi, sgmii, usgmii) CH(reg, usgmii, mask, key),
// Takes the XFI column and the XFI key of every row.
serdes_reg_setting nifSerdesChannelSettings_XFI_10_3125G[36] = {
    NIF_CHANNEL_ROWS_HEAD(XFI_ENTRY) NIF_CHANNEL_ROW_31(XFI_ENTRY) NIF_CHANNEL_ROWS_TAIL(XFI_ENTRY) CH_END};
serdes_reg_setting nifSerdesChannelSettings_SGMII_1_25G[36] = {NIF_CHANNEL_ROWS_HEAD(
    SGMII_ENTRY) NIF_CHANNEL_ROW_31(SGMII_ENTRY) NIF_CHANNEL_ROWS_TAIL(SGMII_ENTRY) CH_END};
serdes_reg_setting nifSerdesChannelSettings_USGMII_10G[35] = {NIF_CHANNEL_ROWS_HEAD(USGMII_ENTRY)
                                                                  NIF_CHANNEL_ROWS_TAIL(USGMII_ENTRY) CH_END};
#undef XFI_ENTRY
#undef SGMII_ENTRY
#undef USGMII_ENTRY

// Tables kept for the host's SerDes tools: no operation of the library reads
// them. The 1G SGMII transmit and receive halves of the SGMII channel set-up,
// its DFE steps and the KR DFE adaptation control.
serdes_reg_setting nifSerdesChannelSettings_TX_1G_SGMII[12] = {CH(3, 0x4A00, 0xFFFF, vn::kFixedEntry),
                                                               CH(0, 0xE500, 0xFFFF, vn::kFixedEntry),
                                                               CH(1, 0x4400, 0xFFFF, 0x07),
                                                               CH(2, 0x4000, 0xFFFF, 0x08),
                                                               CH(2, 0xBC00, 0xFFFF, 0x09),
                                                               CH(2, 0xC0FC, 0xFFFF, 0x0A),
                                                               CH(4, 0x002A, 0xFFFF, vn::kFixedEntry),
                                                               CH(6, 0xC000, 0xFFFF, 0x00),
                                                               CH(3, 0xCA00, 0xFFFF, vn::kFixedEntry),
                                                               CH(0, 0xC500, 0xFFFF, vn::kFixedEntry),
                                                               CH(7, 0x2815, 0xFFFF, vn::kFixedEntry),
                                                               CH_END};
// Holds the register, mask, key and SGMII value of head rows 11 to 20.
serdes_reg_setting nifSerdesChannelSettings_RX_1G_SGMII[11] = {CH(8, 0xA82B, 0xFFFF, vn::kFixedEntry),
                                                               CH(9, 0xC000, 0xC000, 0x5B),
                                                               CH(9, 0x0C00, 0x3FFF, vn::kFixedEntry),
                                                               CH(10, 0x8000, 0xFFFF, vn::kFixedEntry),
                                                               CH(11, 0xD0E0, 0xFFFF, vn::kFixedEntry),
                                                               CH(12, 0x0000, 0xFFFF, vn::kFixedEntry),
                                                               CH(20, 0x5200, 0xFFFF, vn::kFixedEntry),
                                                               CH(18, 0x80F8, 0xFFFF, vn::kFixedEntry),
                                                               CH(18, 0xC0F8, 0xFFFF, vn::kFixedEntry),
                                                               CH(16, 0x0100, 0xFFFF, vn::kFixedEntry),
                                                               CH_END};
// Matches head rows 21 to 23 in their SGMII values.
serdes_reg_setting nifSerdesChannelSettings_DFE_1G_SGMII_1[4] = {
    CH(18, 0x80F8, 0xFFFF, vn::kFixedEntry), CH(18, 0xC0F8, 0xFFFF, vn::kFixedEntry),
    CH(8, 0xA02B, 0xFFFF, vn::kFixedEntry), CH_END};
// Matches head rows 24 and 25.
serdes_reg_setting nifSerdesChannelSettings_DFE_1G_SGMII_2[3] = {
    CH(20, 0xD200, 0xFFFF, vn::kFixedEntry), CH(0, 0x1920, 0xFFFF, vn::kFixedEntry), CH_END};
// Matches head rows 26 to 30, row 31 and the first two tail rows.
serdes_reg_setting nifSerdesChannelSettings_KRDFE_ADPT_CTRL_1G_SGMII_1[9] = {
    CH(1, 0x0000, 0x3800, 0x63),
    CH(1, 0xC2E0, 0xC7FF, vn::kFixedEntry),
    CH(3, 0x3478, 0xFFFF, vn::kFixedEntry),
    CH(4, 0x0014, 0xFFFF, vn::kFixedEntry),
    CH(5, 0x3F15, 0xFFFF, vn::kFixedEntry),
    CH(7, 0x0002, 0xFFFF, vn::kFixedEntry),
    CH(21, 0x4000, 0xFFFF, vn::kFixedEntry),
    CH(22, 0x0000, 0xFFFF, vn::kFixedEntry),
    CH_END};
// Matches the last tail row.
serdes_reg_setting nifSerdesChannelSettings_KRDFE_ADPT_CTRL_1G_SGMII_2[2] = {
    CH(0, 0x9920, 0xFFFF, vn::kFixedEntry), CH_END};
#undef CH
#undef CH_END

// init, cleanup, start and command sit in the first, second, third and sixth slots; the other
// slots take the framework's dp::done and dp::done_cb defaults, and the last is null.
const dev_port_ft dev_port_nif_serdes_ft = {serdes_init, serdes_cleanup, serdes_start,
                                            dp::done,    dp::done_cb,    serdes_command,
                                            dp::done,    dp::done,       nullptr};

}  // extern "C"

// The library's NIF SerDes object, created by the common body's creator.
const dp::kind_ops dp::kSerdesKind = dp::kind_ops_of<serdes_kind>;

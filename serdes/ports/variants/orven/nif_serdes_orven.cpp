// The NIF SerDes port object (type 1) of libserdes_ORVEN: init brings the
// ASIC's NIF SerDes up once per ASIC and core, start re-programs the lane for
// the port's speed (a GE lane of OSGMII, QSGMII or USGMII only the first
// time) and releases the NUG transmit lane resets of NUG ports, and commands
// serve lane status, register access, dumps, PRBS and SI read-back.
#include "orven_port.h"
#include "pellan.h"
#include "pellan_sif.h"
#include "port_objects.h"
#include "ztime.h"

namespace {

// Each X entry pairs a message id with its format; the ids index serdes_msgs in the trace and
// mapped calls below, which pass as many arguments as the format has conversions.
#define SERDES_MSGS(X)                                                                                 \
  X(MSG_NO_FLAG, "Error:dev port serdes: no SerDes state for asic %d core %d serdes %d")               \
  X(MSG_SPEED_FAILED, "DBG:Pellans lane speed failed status :%d")                                      \
  X(MSG_GE_START, "NOTICE:Serdes start serdes_idx:%d Speed: %d port_mode:%d ")                         \
  X(MSG_GE_NOT_VALID, "Error:serdes_start: Serdes Lane rxsignal is not validasic %d serdes %d rc %d")  \
  X(MSG_GE_VALID, "Error:Serdes Start:Pellan Lane rx signal is validasic %d serdes %d")                \
  X(MSG_NUG_START, "NOTICE:Serdes start xfi serdes_idx:%d Speed: %d port_mode:%d ")                    \
  X(MSG_INVALID_MODE, "Error:dev_port_nug: invalid port_mode %d ")                                     \
  X(MSG_BAD_MODE, "Error:serdes_start: invalid port_mode %d asic %d serdes %d rc %d")                  \
  X(MSG_NUG_SPEED, "DBG:Pellans Serdes Index:%d Speed: %d portid:%d ")                                 \
  X(MSG_MAC_TX, "Error:Failed to deassert mac tx lane reset: portmode %d asic %d serdes %d")           \
  X(MSG_PCS_TX, "Error:Failed to deassert nug pcs tx lane reset: portmode %d asic %d serdes %d rc %d") \
  X(MSG_PMA_TX, "Error:Failed to assert pma tx lane reset: portmode %d asic %d serdes %d rc %d")       \
  X(MSG_NUG_NOT_VALID, "Error:serdes_start:Serdes rx signal is not validasic %d serdes %d rc %d")      \
  X(MSG_NUG_VALID, "Error:serdes_start: Serdes rx signal is validasic %d serdes %d rc %d")             \
  X(MSG_LANE_STATUS,                                                                                   \
    "DBG:NIF SERDES PROGRAMMING COMPLETED for ASIC %d CORE %d, Port Mode %d Serdes Id %d rc %d")       \
  X(MSG_NO_FILENAME, "Error:Display Serdes registers: filename null")                                  \
  X(MSG_SI_VALUES,                                                                                     \
    "NOTICE:DEV_PORT_CMD_GET_SERDES_SI_VALUES: for ASIC %d, Core %d, serdes %d, oper_mode "            \
    "%d")
VTLOG_MESSAGES(serdes_msgs, SERDES_MSGS)

constexpr u32 kAsics = 6;  // ASIC numbers the bring-up knows
// Bounds the core index of both flag arrays; has_slot rejects core 2 and above.
constexpr u32 kCores = 2;
constexpr u32 kNifLanes = 10;  // lane positions in use
// One second: in start_nif it follows the receive-valid read, and in start_nug it follows the
// speed update, before the transmit resets are released.
constexpr u32 kSettleMs = 1000;
// Pause between the transmit reset releases and the NUG receive-valid read.
constexpr u32 kTxSettleMs = 1;

// Process-wide flags per (ASIC, core): the NIF bring-up done, and the GE
// lanes programmed. Never cleared while the process lives.
struct serdes_flags {
  // Set only after vendor init succeeds for that ASIC and core, so a failed bring-up is retried by
  // the next init.
  u8 brought_up[kAsics][kCores];
  // Indexed by lane as well, so callers need both has_slot and serdes_start's lane < kNifLanes
  // check first.
  u8 lane_started[kAsics][kCores][kNifLanes];
};
serdes_flags g_flags{};

// Library entry points in the order of orven::serdes_calls; init, start and every command reach
// them only through g_calls.
const orven::serdes_calls kLibraryCalls{
    dev_serdes_vendor_init,
    dev_serdes_vendor_update_speed_and_si_params,
    pellan_orven_serdes_ln_stat_rxvalid_per_lane,
    dev_serdes_pellan_nif_show_serdes_info,
    dev_serdes_vendor_start_prbs,
    dev_serdes_vendor_show_prbs_counters,
    dev_serdes_vendor_clear_prbs_counters,
    dev_serdes_orven_vendor_get_serdes_si_values,
    dev_serdes_pellan_nif_write_reg,
    dev_serdes_pellan_nif_read_reg,
};
// Replaced by set_serdes_calls_for_tests; a null argument there restores this table.
const orven::serdes_calls* g_calls = &kLibraryCalls;

// The lambda zeroes every flag when invoked, so the next init reruns vendor init and the next
// start reprograms GE lanes; the bool exists only so registration happens during static
// initialisation.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) { g_flags = {}; });

// The flags of the object's ASIC and core; false, traced, when it has none.
bool has_slot(const dev_port_orven_serdes_rec& s) {
  // For example, ASIC 6 or core 2 fails here, and the object then gets BAD_ARGUMENT from init and
  // start.
  if (orven::asic(s) < kAsics && orven::core(s) < kCores) return true;
  dp::trace(serdes_msgs, MSG_NO_FLAG, orven::asic(s), orven::core(s), orven::lane(s));
  return false;
}
u8& brought_up(const dev_port_orven_serdes_rec& s) {
  return g_flags.brought_up[orven::asic(s)][orven::core(s)];
}
u8& lane_started(const dev_port_orven_serdes_rec& s) {
  return g_flags.lane_started[orven::asic(s)][orven::core(s)][orven::lane(s)];
}

// ---------------------------------------------------------------------------
// Init

// The host's record is taken as it comes; the bring-up runs until it has
// worked once for the ASIC and core. A record without a lane names no port.
u32 serdes_init(void* obj, void* cfg_ptr) {
  const auto* given = static_cast<const dev_port_serdes_cfg*>(cfg_ptr);
  // A null config or a null lane pointer is refused before anything is written to the object.
  if (!given || !given->lane) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_serdes_rec& s = orven::serdes_of(obj);
  const dev_port_serdes_cfg& cfg = *given;
  s.hdr.ident[ORVEN_SERDES_ASIC] = cfg.asic;
  s.hdr.ident[ORVEN_SERDES_LANE] = *cfg.lane;
  // Only the low byte of the core is kept.
  s.hdr.ident[ORVEN_SERDES_CORE] = cfg.core & 0xff;
  s.hdr.ident[ORVEN_SERDES_MODE] = cfg.port_mode;
  // A null profile pointer leaves profile 0.
  s.serdes_profile = cfg.profile ? *cfg.profile : 0;
  s.nug_index = cfg.nug_instance;
  // The identity fields are already written when this check fails.
  if (!has_slot(s)) return DEV_PORT_BAD_ARGUMENT;
  // A second init of the same ASIC and core returns OK without a vendor call.
  if (brought_up(s)) return DEV_PORT_OK;
  const u32 st = g_calls->vendor_init(s.serdes_profile, orven::asic(s), 0, s.serdes_profile);
  // On failure the flag stays 0 and the vendor status is returned.
  if (st == DEV_PORT_OK) brought_up(s) = 1;
  return st;
}

// ---------------------------------------------------------------------------
// Start

struct lane_port {
  const dev_port_orven_serdes_rec& s;
  const orven::mode_row& row;
  u32 asic, core, lane, mode, mac;
  u32 update_speed() const {
    // Speed code and board mode come from the mode row, and only the low byte of the MAC port is
    // passed; a failure is traced and returned, but both start paths carry on after it.
    const u32 st = g_calls->update_speed(asic, core, row.speed_code, lane, row.board_mode, mac & 0xff);
    if (st != DEV_PORT_OK) dp::trace(serdes_msgs, MSG_SPEED_FAILED, st);
    return st;
  }
};

// GE lanes: the speed change, then the receive-valid status after a second.
u32 start_nif(const lane_port& p) {
  if (!has_slot(p.s)) return DEV_PORT_BAD_ARGUMENT;
  u8& started = lane_started(p.s);
  // A GE lane already started returns OK untouched, except SGMII, which is reprogrammed on every
  // start; a second QSGMII start, for example, makes no call.
  if (started && p.mode != orven::kSgmii) return DEV_PORT_OK;
  const u32 st = p.update_speed();
  dp::trace(serdes_msgs, MSG_GE_START, p.lane, u32{p.row.speed_code}, p.mode);
  started = 1;  // whatever the update answered
  // The receive-valid status is only traced; the result is the speed update's status.
  const tev_status valid = g_calls->rx_valid(p.asic, p.lane);
  zt_msleep(kSettleMs);
  if (valid != ERR_ASIC_SW_OK)
    dp::trace(serdes_msgs, MSG_GE_NOT_VALID, p.asic, p.lane, valid);
  else
    dp::trace(serdes_msgs, MSG_GE_VALID, p.asic, p.lane);
  return st;
}

// The NUG transmit lane resets released, in order.
struct tx_release {
  // The last argument 0 releases the reset rather than asserting it.
  tev_status (*op)(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 assert_reset);
  bool by_lane;  // NUG instance from the lane number rather than the object
  // Message id traced and mapped when this step fails.
  unsigned failed;
};
// Released in this order (MAC, PCS, PMA); the first failure ends the start and later resets stay
// held.
const tx_release kTxReleases[] = {
    {tev_nug_mac_tx_lane_reset, false, MSG_MAC_TX},
    {tev_nug_pcs_tx_lane_reset, false, MSG_PCS_TX},
    {tev_nug_pma_tx_lane_reset, true, MSG_PMA_TX},
};

// NUG lanes: the speed change, a second, the transmit resets released, then
// the receive-valid status.
u32 start_nug(const lane_port& p) {
  dp::trace(serdes_msgs, MSG_NUG_START, p.lane, u32{p.row.speed_code}, p.mode);
  // A row without a SerDes NUG mode is refused before any hardware call, with two messages traced.
  if (p.row.serdes_nug_mode == orven::kNoNugMode) {
    dp::trace(serdes_msgs, MSG_INVALID_MODE, p.mode);
    dp::trace(serdes_msgs, MSG_BAD_MODE, p.mode, p.asic, p.lane, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 nug_mode = static_cast<u32>(p.row.serdes_nug_mode);
  const u32 st = p.update_speed();
  dp::trace(serdes_msgs, MSG_NUG_SPEED, p.lane, u32{p.row.speed_code}, p.mac & 0xff);
  // Runs even when the speed update failed.
  zt_msleep(kSettleMs);
  for (const tx_release& r : kTxReleases) {
    const u32 inst = r.by_lane ? orven::nug_of_lane(p.lane) : p.s.nug_index;
    // The lane's position inside its NUG, not the ASIC-wide lane number, addresses each reset.
    const tev_status rst = r.op(p.asic, p.core, inst, orven::lane_in_nug(p.lane), nug_mode, 0);
    if (rst != ERR_ASIC_SW_OK) return dp::mapped(rst, serdes_msgs, r.failed, p.mode, p.asic, p.lane, rst);
  }
  zt_msleep(kTxSettleMs);
  const tev_status valid = g_calls->rx_valid(p.asic, p.lane);
  dp::trace(serdes_msgs, valid != ERR_ASIC_SW_OK ? MSG_NUG_NOT_VALID : MSG_NUG_VALID, p.asic, p.lane, valid);
  // A lane without a valid receive signal still returns the speed update's status.
  return st;
}

u32 serdes_start(void* obj) {
  // A SerDes object needs its MAC partner, whose MAC port the speed update uses.
  if (!obj || !orven::partner_of(orven::serdes_of(obj))) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_serdes_rec& s = orven::serdes_of(obj);
  // This bound keeps lane_started's index in range on the GE path.
  if (orven::lane(s) >= kNifLanes) return DEV_PORT_BAD_ARGUMENT;
  const lane_port p{s,
                    orven::mode_of(orven::mode(s)),
                    orven::asic(s),
                    orven::core(s),
                    orven::lane(s),
                    orven::mode(s),
                    orven::mac_port(*orven::partner_of(s))};
  // Rows flagged kNif take the GE path; every other mode takes the NUG path, which refuses modes
  // without a SerDes NUG mode.
  return p.row.has(orven::kNif) ? start_nif(p) : start_nug(p);
}

// ---------------------------------------------------------------------------
// Commands

struct request : dp::cmd_request<dev_port_orven_serdes_rec> {
  // Accessors over the SerDes record the command was sent to.
  u32 profile() const { return obj.serdes_profile; }
  u32 asic() const { return orven::asic(obj); }
  u32 core() const { return orven::core(obj); }
  u32 lane() const { return orven::lane(obj); }
};

u32 cmd_lane_status(const request& r) {
  const tev_status valid = g_calls->rx_valid(r.asic(), r.lane());
  dp::trace(serdes_msgs, MSG_LANE_STATUS, r.asic(), r.core(), orven::mode(r.obj), r.lane(), valid);
  // The raw receive-valid status is converted, sent back as the answer and returned.
  const u32 st = dev_port_ret_code(valid);
  r.answer(st);
  return st;
}

u32 cmd_show(const request& r) {
  // A missing file name is traced but still reported as OK.
  if (!r.in) {
    dp::trace(serdes_msgs, MSG_NO_FILENAME);
    return DEV_PORT_OK;
  }
  return g_calls->show_info(r.profile(), r.asic(), r.core(), r.lane(), r.input<char>());
}

// Enable is 1 for command 185 and 0 for command 186.
template <u32 Enable>
u32 cmd_prbs(const request& r) {
  if (!r.in) return DEV_PORT_BAD_ARGUMENT;
  // The input must hold at least one u32, which is passed on as read.
  return g_calls->start_prbs(r.profile(), r.asic(), r.core(), r.lane(), 0, *r.input<const u32>(), Enable);
}

u32 cmd_prbs_counters(const request& r) {
  // The counters go to the input buffer; no null check is made here.
  return g_calls->prbs_counters(r.profile(), r.asic(), r.core(), r.lane(), 0, r.input<u32>());
}

u32 cmd_prbs_clear(const request& r) {
  return g_calls->clear_prbs(r.profile(), r.asic(), r.core(), r.lane());
}

u32 cmd_si_values(const request& r) {
  dp::trace(serdes_msgs, MSG_SI_VALUES, r.asic(), r.core(), r.lane(), 0);
  return g_calls->si_values(r.profile(), r.asic(), r.core(), r.lane(), 0, static_cast<u32*>(r.in));
}

u32 cmd_write_reg(const request& r) {
  const auto* q = r.input<const dev_port_serdes_reg_arg>();
  // Both the request and its value pointer are required.
  if (!q || !q->value) return DEV_PORT_BAD_ARGUMENT;
  return g_calls->write_reg(r.profile(), r.asic(), r.core(), r.lane(), q->reg, *q->value);
}

u32 cmd_read_reg(const request& r) {
  const auto* q = r.input<const dev_port_serdes_reg_arg>();
  if (!q || !q->value) return DEV_PORT_BAD_ARGUMENT;
  u32 v = 0;
  // v starts at 0, so a read that leaves it untouched hands back 0; the value is written and the
  // status returned either way.
  const u32 st = g_calls->read_reg(r.profile(), r.asic(), r.core(), r.lane(), q->reg, &v);
  *q->value = v;
  return st;
}

// Wraps a handler taking a request into the command table's entry type.
template <u32 (*Op)(const request&)>
constexpr auto op = dp::command_op<request, Op>;
// Host command numbers to handlers; numbers not listed have no entry here.
const dp::serdes_command kCommands[] = {
    {11, op<cmd_lane_status>}, {176, op<cmd_show>},          {185, op<cmd_prbs<1>>},
    {186, op<cmd_prbs<0>>},    {187, op<cmd_prbs_counters>}, {188, op<cmd_prbs_clear>},
    {189, op<cmd_si_values>},  {194, op<cmd_write_reg>},     {195, op<cmd_read_reg>},
};

}  // namespace

namespace orven {
// Null restores the library table.
void set_serdes_calls_for_tests(const serdes_calls* calls) { g_calls = calls ? calls : &kLibraryCalls; }
}  // namespace orven

// The library's NIF SerDes object, whose table and command slot the common
// body writes.
const dp::kind_ops dp::kSerdesKind =
    dp::kind_ops_of<dp::nif_serdes_kind<dev_port_orven_serdes_rec, &dev_port_serdes_ft>>;
const dp::serdes_ops dp::kSerdes{serdes_init, serdes_start, kCommands};

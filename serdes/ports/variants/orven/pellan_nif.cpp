// The NIF SerDes of an ORVEN ASIC: the per-ASIC table of lane speeds and SI
// tables taken from the board, the once-per-ASIC bring-up (resets, lane
// rates, firmware, readiness, SI settings) and the speed change of one lane.
#include <iterator>

#include "dp_kit.h"
#include "pellan.h"
#include "selva.h"
#include "tev/ports.h"
#include "tolv_config.h"
#include "ztime.h"

extern "C" {
// Per speed code: ln_ctrl_rate, ln_ctrl_width, phy_ctrl_rate1, phy_ctrl_rate2, txclk_sel.
u32 nif_serdes_portspeed[5][5] = {
    {0, 0, 0, 0, 0}, {2, 3, 37, 35, 4}, {4, 3, 37, 35, 3}, {0, 3, 37, 35, 0}, {1, 4, 37, 35, 2},
};
// Number of ASIC records in pellan_speed_si_tbl. The population sets it and drop_table clears it
// to 0, as does a failed allocation. dev_serdes_vendor_init and the speed update reject any asic
// at or above it, so a value of 0 makes every asic invalid.
u32 max_asic_num = 0;
// Per-ASIC flag. dev_serdes_vendor_init sets it to 1 before a bring-up and clears it if that
// bring-up fails, so a repeated call for a ready ASIC returns at once. Its size also caps the asic
// numbers init accepts, through kReadyAsics.
u32 asic_ready[6] = {};
// Array of max_asic_num records from the population, reached through quad_of. Each record holds a
// speed code and an SI table pointer per quad and lane. The memory is zeroed, so a lane no port
// names keeps code 0 and a null SI pointer.
pellan_asic_speed_si* pellan_speed_si_tbl = nullptr;
}

namespace {

// Each X(name, format) pairs a message id that trace takes with its printf-style format;
// VTLOG_MESSAGES below expands the list.
#define PELLAN_NIF_MSGS(X)                                                                                  \
  X(MSG_POP_NUM_ASIC, "Error:Spellan_populate_serdes_speed_tbl failed num_asic %x")                         \
  X(MSG_POP_NO_MEMORY, "Error:Spellan_populate_serdes_speed_tbl failed to allocate the table for %d asics") \
  X(MSG_POP_NUM_PORTS, "Error:Spellan_populate_serdes_speed_tbl failed num_ports invalid: %x")              \
  X(MSG_POP_SERDES, "Error:Spellan_populate_serdes_speed_tbl failed lpn %d,  serdes %d")                    \
  X(MSG_POP_MAC, "Error:Pellan_populate_serdes_speed_tbl failed lpn %d,  mac %d")                           \
  X(MSG_POP_ASIC, "Error:Spellan_populate_serdes_speed_tbl failed asic_num %x")                             \
  X(MSG_POP_MODE, "Error:Spellan_populate_serdes_speed_tbl failed port_mode %x")                            \
  X(MSG_POP_LANE,                                                                                           \
    "DBG:Pellan populate: lpn %d asic %d core 0 serdes %d lane %d quad %d speed %d port_speed %d "          \
    "port_mode %d")                                                                                         \
  X(MSG_POP_SI, "DBG:Pellan populate: lpn %d asic %d serdes %d si_tbl %p")                                  \
  X(MSG_TBL_FAILED, "Error:Pellans serdes tbl init nif failed %d")                                          \
  X(MSG_BAD_ASIC, "Error:Pellans serdes init nif: no asic_num %d on this board")                            \
  X(MSG_INIT_START, "NOTICE:Serdes Init start nif asic_num:%d")                                             \
  X(MSG_EXT_REG, "NIF: serdes set nifSerdesExtRegRSTn = 1 asic_num:%d ")                                    \
  X(MSG_FW_START, "NIF: serdes starting firmware download: asic_num:%d ")                                   \
  X(MSG_FW_READ_FAILED, "Error:Pellans nif fw dwld: fw file read failed")                                   \
  X(MSG_FW_READ, "NOTICE:Pellans nif fw dwld: file read sucessfully s pellan_orven_firmware %p size %d")    \
  X(MSG_FW_MODE, "NOTICE:Pellans nif fw dwld: asic %d pmld_mode %s")                                        \
  X(MSG_FW_MODE_FAILED, "Error:Pellans nif fw dwld: set pmld_mode failed")                                  \
  X(MSG_FW_DATA_FAILED, "Error:Pellans nif fw dwld: failed to set data asic %d data %x")                    \
  X(MSG_FW_DONE, "NOTICE:Success Pellans nif fw downloaded asic:%d")                                        \
  X(MSG_FW_FAILED, "Error:NIF: Pellan FW download FAILED for asic %d")                                      \
  X(MSG_SI_NULL, "NOTICE:Pellan SI settings PARAM is NULL.asic_num %d quad_id %d lane %d ")                 \
  X(MSG_INIT_DONE, "Error:NIF: Pellans serdes init for asic %d core 0 %s, status %d")                       \
  X(MSG_LANE_SPEED,                                                                                         \
    "NOTICE:Pellans nif set lane speed nif: asic_num %d quad %d lane %d set speed serdes_speed %d "         \
    "globallane %d ln_ctrl_rate %d ln_ctrl_width %d phy_ctrl_rate1 %d phy_ctrl_rate2 %d "                   \
    "txclk_sel %d")                                                                                         \
  X(MSG_SI_WRITE,                                                                                           \
    "NOTICE:Pellan SI settings updated : asic_num %d, quad %d lane %d reg_addr %d, reg_val %d")             \
  X(MSG_UPD_BAD_ASIC, "Error:NIF: Pellnas update speed invalid param asic_num %d")                          \
  X(MSG_UPD_BAD_LANE, "Error:NIF: Pellnas update speed invalid param quad_id %dlane_num %d")                \
  X(MSG_UPD_XFI,                                                                                            \
    "NOTICE:NIF: Pellans DYN_UPD XFI asic_num:%dcore %d quad_id %d lane_num %d old_speed %d "               \
    "new_speed %d ")                                                                                        \
  X(MSG_UPD_NO_NEED,                                                                                        \
    "NOTICE:NIF: Pellans NO_DYN_UPD_NEED asic_num: %dcore %d quad_id %d lane_num %d old_speed %d "          \
    "new_speed %d ")                                                                                        \
  X(MSG_UPD_NEED,                                                                                           \
    "NOTICE:NIF: Pellans DYN_UPD_NEED asic_num: %dcore %d quad_id %d lane_num %d old_speed %d "             \
    "new_speed %d ")                                                                                        \
  X(MSG_UPD_OSGMII,                                                                                         \
    "NOTICE:NIF: Pellans NO_DYN_UPD OSGMII asic_num:%dcore %d quad_id %d lane_num %d old_speed %d "         \
    "new_speed %d ")                                                                                        \
  X(MSG_UPD_CHANGE,                                                                                         \
    "NOTICE:NIF: Pellans DYN Speed change asic %d core %d serdes %d quad_id %d lane_num %d new "            \
    "speed %d ")                                                                                            \
  X(MSG_UPD_LOOKUP,                                                                                         \
    "DBG:NIF: Pellans SI lookup asic %d mac %d serdes %d port_speed %d port_mode %d port %d si %p")         \
  X(MSG_UPD_SI_NULL, "NOTICE:NIF: new SI param is NULL asic_num %d, quad_id %dlane_num %d ")                \
  X(MSG_UPD_BYPASS,                                                                                         \
    "NOTICE:NIF: Pellans bypass speed chnage as speed programmed matches the incoming speed %d "            \
    "quad_id %d")                                                                                           \
  X(MSG_UPD_NOT_READY,                                                                                      \
    "NOTICE:NIF: Pellan update speed asic_num %d ln_state_chng_rdy is not set for quad %d lane %d ")        \
  X(MSG_UPD_STEP4, "NOTICE:NIF: Pellans update speed fail ln_state_chng_rdy not set step 4")                \
  X(MSG_UPD_STEP6, "NOTICE:NIF: Pellans update speed fail ln_state_chng_rdy not set step 6")                \
  X(MSG_UPD_NEW_SI_NULL, "NOTICE:NIF: Pellans new SI_PARAM is NULL.asic_num %d, quad_id %d, lane_num %d ")  \
  X(MSG_UPD_FAILED, "Error:Err Dyn_Speed Quad:%d, lane_num:%d eCode:%d")
VTLOG_MESSAGES(pellan_nif_msgs, PELLAN_NIF_MSGS)

template <typename... Args>
void trace(unsigned id, Args... args) {
  // The arguments must match the format of `id` in count and order, since they are passed through
  // unchanged.
  dp::trace(pellan_nif_msgs, id, args...);
}

// Gives pellan::download_firmware the ids of its read-failure, read, pmld-mode, mode-failure,
// data-failure and done messages from this file's set; the order follows the download_texts
// fields.
constexpr pellan::download_texts kNifDownload = {&pellan_nif_msgs, MSG_FW_READ_FAILED, MSG_FW_READ,
                                                 MSG_FW_MODE,      MSG_FW_MODE_FAILED, MSG_FW_DATA_FAILED,
                                                 MSG_FW_DONE};

// kQuads * kLanesPerQuad gives 12 slots, but only serdes 0 to 9 map onto them. Serdes s is quad s
// >> 2, lane s & 3, so serdes 9 is quad 2 lane 1, and lanes 2 and 3 of quad 2 are never filled.
constexpr u32 kQuads = 3;
constexpr u32 kLanesPerQuad = 4;
constexpr u32 kLanes = 10;  // NIF SerDes indexes 0 to 9
// The board config's answer for "no value" in counts, mac indexes and port modes.
constexpr u32 kNone = 255;
constexpr u32 kReadyAsics = std::size(asic_ready);
constexpr u32 kLaneCfgReg = 0x26D0;  // bit 7 set on every lane at bring-up
constexpr u32 kLaneCfgBit = 0x80;
// Microseconds waited after each reset or rate-change edge of a speed update.
constexpr u32 kSettleUs = 1200;

// Speed codes, and the board's port-speed codes of the SI lookup.
enum : u32 { SPEED_SGMII = 1, SPEED_MODE11 = 3, SPEED_OTHER = 4 };
// Used only as the port-speed argument of the SI lookup, never written to hardware.
enum : u32 { PORT_SPEED_1 = 4, PORT_SPEED_10 = 7, PORT_SPEED_OTHER = 8 };

// Board port mode to (speed code, port-speed code); other modes give (4, 8).
struct mode_speed {
  u32 mode, speed, port_speed;
};
constexpr mode_speed kModeSpeeds[] = {{2, SPEED_SGMII, PORT_SPEED_1}, {11, SPEED_MODE11, PORT_SPEED_10}};
// Linear search of kModeSpeeds. For example, mode 2 gives (1, 4), mode 11 gives (3, 7), and mode 5
// falls through to (4, 8).
mode_speed speeds_of_mode(u32 mode) {
  for (const mode_speed& m : kModeSpeeds)
    if (m.mode == mode) return m;
  return {mode, SPEED_OTHER, PORT_SPEED_OTHER};
}

// Process-wide: whether the population has built the table. A population
// that failed is run again by the next bring-up call.
bool g_table_built = false;

// The table of an earlier population dropped.
void drop_table() {
  // Frees with the same "Pellans" tag the population allocates with.
  if (pellan_speed_si_tbl) __selva_free(pellan_speed_si_tbl, "Pellans");
  pellan_speed_si_tbl = nullptr;
  // With 0 here no asic passes the range checks until a new table is built.
  max_asic_num = 0;
}

// Returns all module state to its load-time values: no table, every ASIC not ready, table not
// built. The next dev_serdes_vendor_init therefore repopulates and runs the whole bring-up again.
void reset_nif(void*) {
  drop_table();
  for (u32& r : asic_ready) r = 0;
  g_table_built = false;
}
// The registration runs during the static initialization of this constant.
const bool kNifResets = dp::register_reset(reset_nif);

// Unchecked indexing: the caller must hold asic < max_asic_num with a table present, and quad <
// kQuads.
pellan_quad_speed_si& quad_of(u32 asic, u32 quad) { return pellan_speed_si_tbl[asic].quad[quad]; }

// Asks the board config for this board's SI register table for the given asic, mac, serdes,
// port-speed code and mode. `port` receives a port number, which callers only trace. A null result
// means no SI table, and callers then write no SI registers.
const pellan_si_entry* si_lookup(u32 asic, u32 mac, u32 serdes, u32 port_speed, u32 mode, u32* port) {
  return static_cast<const pellan_si_entry*>(tolv_config_brennov_get_mac_port_serdes_reg_tbl(
      tolv_config_get_my_board_id(), asic, mac, serdes, port_speed, mode, port));
}

// The lane's state-change ready flag, polled. The flag is the lane's own
// state machine acknowledging the rate change (no partner is involved), so a
// flag that never sets is a failure of the lane, answered like a failed read.
tev_status wait_lane_state_change(u32 asic, u32 serdes, u32 quad, u32 lane) {
  // The reader fills v from the per-lane state-change ready register of core 0; the predicate
  // accepts only the value 1.
  const pellan::poll_outcome o = pellan::poll(
      [&](u32* v) { return tev_nif_serdes_get_ln_state_chng_rdy_per_lane(asic, 0, 0, serdes, v); },
      [](u32 v) { return v == 1; });
  // When the flag reached 1, the status of the reads is returned unchanged.
  if (o.ready) return o.status;
  trace(MSG_UPD_NOT_READY, asic, quad, lane);
  // The retry-exceeded code is ORed in, so the caller sees a failure even when every read
  // succeeded.
  return o.status | ERR_ASIC_SW_RETRY_CNT_EXCEEDED;
}

// The decision of a speed change for a lane at code `old`.
struct speed_decision {
  u32 code;  // the lane's code from now on
  // When false, only the table entry and SI pointer change; the lane is not reset and its rate
  // registers are not touched.
  bool reprogram;
  // The port-speed code handed to the SI lookup for the new setting.
  u32 port_speed;
  unsigned message;  // 0: none
};
// `speed` is the requested rate (1, 10, 11), not a speed code. Speed 1 on a lane at code 4 gives
// {1, reprogram, 4, XFI}, while speed 1 at code 1 gives {1, no reprogram}. Speed 11 at code 1
// gives {4, reprogram, 8, NEED}, while speed 11 at code 3 keeps 3. Speed 10 and any other value
// keep the code and never reprogram. Only moves between codes 1 and 4 touch hardware.
speed_decision decide(u32 speed, u32 old) {
  switch (speed) {
    case 1:
      return {SPEED_SGMII, old == SPEED_OTHER, PORT_SPEED_1,
              old == SPEED_OTHER ? MSG_UPD_XFI : MSG_UPD_NO_NEED};
    case 11:
      return old == SPEED_SGMII ? speed_decision{SPEED_OTHER, true, PORT_SPEED_OTHER, MSG_UPD_NEED}
                                : speed_decision{old, false, PORT_SPEED_OTHER, MSG_UPD_OSGMII};
    case 10:
      return {old, false, PORT_SPEED_10, 0};
    default:
      return {old, false, PORT_SPEED_OTHER, 0};
  }
}

// Steps 7 to 11 of the bring-up: the CPUs released, readiness, lane
// registers and SI tables, lane resets released.
tev_status start_lanes(u32 asic) {
  // Step statuses are ORed, so every step runs even after an earlier one failed, and the caller
  // gets the union of all errors. The CPU release is followed by a 1 s wait before the readiness
  // reads.
  tev_status st = pellan_orven_serdes_apb_cpu_reset(asic, PELLAN_NIF, 0);
  zt_usleep(1000000);
  st |= pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(asic, PELLAN_NIF, nullptr);
  st |= pellan_orven_serdes_get_ln_state_chng_rdy_all_lane(asic, PELLAN_NIF);
  st |= pellan_orven_serdes_cmu_rst_n_assert(asic, PELLAN_NIF, 0);
  st |= pellan_orven_serdes_get_quad_cm0_ok_status(asic, PELLAN_NIF);
  st |= pellan_orven_serdes_get_cm0_state_chng_rdy_per_quad(asic, PELLAN_NIF);
  // Every lane slot of all three quads gets the configuration bit, including the two slots no
  // serdes maps to. SI tables are written only for lanes at code 1; lanes at other codes get no SI
  // writes at bring-up.
  for (u32 q = 0; q < kQuads; ++q) {
    for (u32 l = 0; l < kLanesPerQuad; ++l) {
      st |= pellan_serdes_reg_modify(PELLAN_NIF, asic, 0, q, pellan_orven_lane_reg(kLaneCfgReg, l),
                                     kLaneCfgBit, kLaneCfgBit);
      const pellan_quad_speed_si& entry = quad_of(asic, q);
      if (entry.speed[l] != SPEED_SGMII) continue;
      if (entry.si[l])
        st |= pellan_orven_update_si_settings(PELLAN_NIF, entry.si[l], asic, q, l);
      else
        trace(MSG_SI_NULL, asic, q, l);
    }
  }
  // Runs after every lane's register and SI writes, followed by a 1 s wait. Unlike in the speed
  // update, receive and transmit readiness errors here count toward the returned status.
  st |= pellan_orven_serdes_lane_reset_assert(asic, PELLAN_NIF, 0);
  zt_usleep(1000000);
  st |= pellan_orven_serdes_get_ln_state_chng_rdy_all_lane(asic, PELLAN_NIF);
  st |= pellan_orven_serdes_wait_for_ln_rx_rdy(asic, PELLAN_NIF);
  st |= pellan_orven_serdes_wait_for_ln_tx_rdy(asic, PELLAN_NIF);
  return st;
}

// Steps 3 to 12 of the bring-up of one ASIC: resets, lane rates and
// firmware, then the lanes; the mapped status.
u32 bring_up(u32 asic) {
  // The order matters. The register reset and core are asserted, then there is a 200 ms wait, then
  // the register reset is cleared and the CPU reset applied. After that the lane rates are set,
  // the receive clock enabled and the core released, and only then is firmware downloaded.
  tev_status st = pellan_orven_serdes_register_reset(asic, PELLAN_NIF, 1);
  st |= pellan_orven_serdes_core_assert(asic, PELLAN_NIF, 1);
  zt_usleep(200000);
  trace(MSG_EXT_REG, asic);
  st |= pellan_orven_serdes_register_reset(asic, PELLAN_NIF, 0);
  st |= pellan_orven_cpu_reset(asic, PELLAN_NIF, 1);
  // Reads the lane codes from pellan_speed_si_tbl, so the population must already have built the
  // table; dev_serdes_vendor_init ensures this.
  st |= pellan_orven_serdes_set_nif_rate(asic);
  st |= pellan_orven_serdes_rxclk_enable(asic, PELLAN_NIF, 1);
  st |= pellan_orven_serdes_core_assert(asic, PELLAN_NIF, 0);
  trace(MSG_FW_START, asic);
  st |= pellan::download_firmware(PELLAN_NIF, asic, kNifDownload);
  // `st` also carries errors from the reset and rate steps, so any of those failures stops the
  // bring-up here, not only a failed download.
  if (st != ERR_ASIC_SW_OK) {
    // The quad CPUs stay held.
    trace(MSG_FW_FAILED, asic);
    return dev_port_ret_code(st);
  }
  const tev_status lanes = start_lanes(asic);
  // Any nonzero lane status selects the "failed" text; the raw status is traced either way.
  trace(MSG_INIT_DONE, asic, lanes ? "failed" : "sucessful", lanes);
  return dev_port_ret_code(lanes);
}

}  // namespace

extern "C" {

// Rebuilds the table from the board config and returns 0 or -1. Ports are numbered from 1. A port
// with an out-of-range serdes or no mac is skipped. An out-of-range asic or an unknown mode stops
// the population with -1, leaving the lanes filled so far in place. A lane named by several ports
// keeps the values of the last one.
int pellan_populate_serdes_speed_and_si_tbl(void) {
  // Starts from an empty table, so a repeated call after an earlier failure does not keep stale
  // entries.
  drop_table();
  const u32 board = tolv_config_get_my_board_id();
  const u32 asics = tolv_config_get_num_asics(board);
  if (asics == kNone) {
    trace(MSG_POP_NUM_ASIC, asics);
    return -1;
  }
  max_asic_num = asics;
  // With zero ASICs no table is allocated. Zero ports then gives 0, while any port past the serdes
  // and mac checks fails the asic check below.
  if (asics > 0) {
    // calloc zeroes the records, so every lane starts at code 0 with a null SI pointer.
    pellan_speed_si_tbl = static_cast<pellan_asic_speed_si*>(
        __selva_calloc(asics, sizeof(pellan_asic_speed_si), "BYTE", "Pellans"));
    if (!pellan_speed_si_tbl) {
      trace(MSG_POP_NO_MEMORY, asics);
      max_asic_num = 0;
      return -1;
    }
  }
  const u32 ports = tolv_config_get_num_ports(board);
  if (ports == kNone) {
    trace(MSG_POP_NUM_PORTS, ports);
    return -1;
  }
  for (u32 p = 1; p <= ports; ++p) {
    const u32 s = tolv_config_get_port_serdes_idx(board, p);
    if (s >= kLanes) {
      trace(MSG_POP_SERDES, p, s);
      continue;
    }
    const u32 m = tolv_config_get_port_nif_mac_idx(board, p);
    if (m == kNone) {
      trace(MSG_POP_MAC, p, m);
      continue;
    }
    // An ASIC the board does not count has no record to fill.
    const u32 a = tolv_config_get_port_asic_num(board, p);
    if (a >= asics) {
      trace(MSG_POP_ASIC, a);
      return -1;
    }
    const u32 pm = tolv_config_get_port_mode(board, p);
    if (pm == kNone) {
      trace(MSG_POP_MODE, pm);
      return -1;
    }
    const mode_speed ms = speeds_of_mode(pm);
    // For example, serdes 6 becomes quad 1, lane 2.
    const u32 q = s >> 2, l = s & 3;
    pellan_quad_speed_si& entry = quad_of(a, q);
    entry.speed[l] = ms.speed;
    u32 port = 0;
    // The lookup uses the port-speed code derived from the mode; mode 11, for instance, looks up
    // with 7.
    entry.si[l] = si_lookup(a, m, s, ms.port_speed, pm, &port);
    trace(MSG_POP_LANE, p, a, s, l, q, ms.speed, ms.port_speed, pm);
    trace(MSG_POP_SI, p, a, s, static_cast<const void*>(entry.si[l]));
  }
  return 0;
}

// `speed` is a code indexing the five-row table. Codes of 5 and above are rejected before any
// write, and code 0 writes the all-zero row. rate1 and rate2 are per quad, so one lane's change
// rewrites them for its whole quad; rows 1 to 4 hold the same two values there.
tev_status serdes_orven_set_nif_lane_speed(u32 asic, u32 quad, u32 lane, u32 speed) {
  if (speed >= std::size(nif_serdes_portspeed)) return ERR_ASIC_SW_INVALID_PARAM;
  const u32* row = nif_serdes_portspeed[speed];
  // The per-lane registers are addressed by the global lane number that
  // serdes_orven_get_globallane derives from quad and lane.
  const u32 g = serdes_orven_get_globallane(quad, lane);
  trace(MSG_LANE_SPEED, asic, quad, lane, speed, g, row[0], row[1], row[2], row[3], row[4]);
  tev_status st = tev_nif_serdes_set_phy_ctrl_rate1_per_quad(asic, 0, 0, quad, row[2]);
  st |= tev_nif_serdes_set_phy_ctrl_rate2_per_quad(asic, 0, 0, quad, row[3]);
  st |= tev_nif_serdes_set_ln_ctrl_rate_per_lane(asic, 0, 0, g, row[0]);
  st |= tev_nif_serdes_set_ln_ctrl_width_per_lane(asic, 0, 0, g, row[1]);
  st |= tev_nif_serdes_set_ln_txclk_sel_per_lane(asic, 0, 0, g, row[4]);
  st |= tev_nif_serdes_set_ln_ctrl_tx_en_per_lane(asic, 0, 0, g, 1);
  return st;
}

// Lanes at code 0 (named by no port) are skipped. The statuses of all the lanes written are ORed.
tev_status pellan_orven_serdes_set_nif_rate(u32 asic) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 q = 0; q < kQuads; ++q)
    for (u32 l = 0; l < kLanesPerQuad; ++l)
      if (const u32 code = quad_of(asic, q).speed[l]) st |= serdes_orven_set_nif_lane_speed(asic, q, l, code);
  return st;
}

// Walks entries until one is flagged PELLAN_SI_END; a null table writes nothing and returns OK.
// Each register address is translated for the lane by pellan_orven_lane_reg, and value & mask is
// written, so bits outside the mask go out as 0.
tev_status pellan_orven_update_si_settings(u32 module_type, const pellan_si_entry* table, u32 asic, u32 quad,
                                           u32 lane) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const pellan_si_entry* e = table; e && e->flag != PELLAN_SI_END; ++e) {
    const u32 reg = pellan_orven_lane_reg(e->reg, lane);
    const u32 value = e->value & e->mask;
    st |= pellans_reg_write(module_type, asic, 0, quad, reg, value);
    trace(MSG_SI_WRITE, asic, quad, lane, reg, value);
  }
  return st;
}

u32 dev_serdes_vendor_init(u32 /*serdes_profile*/, u32 asic, u32 /*a2*/, u32 /*a3*/) {
  // Without the table no lane can be programmed: the failure is answered
  // and the next call builds the table again (the board record may have
  // come since).
  if (!g_table_built) {
    if (const int st = pellan_populate_serdes_speed_and_si_tbl(); st != 0) {
      trace(MSG_TBL_FAILED, st);
      return DEV_PORT_BAD_ARGUMENT;
    }
    g_table_built = true;
  }
  // The asic must be both counted by the board and within the slots of asic_ready.
  if (asic >= max_asic_num || asic >= kReadyAsics) {
    trace(MSG_BAD_ASIC, asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  // A ready ASIC returns OK without touching hardware.
  if (asic_ready[asic]) return DEV_PORT_OK;
  trace(MSG_INIT_START, asic);
  asic_ready[asic] = 1;
  const u32 st = bring_up(asic);
  // A bring-up that failed here is run whole again by the next call.
  if (st != DEV_PORT_OK) asic_ready[asic] = 0;
  return st;
}
// The table entry is updated first, then the SI lookup, then the hardware sequence only if decide
// asks for reprogramming. A failed lookup keeps the lane's previous SI pointer. Per-lane reset and
// rate-change calls use `core`, while the rate and configuration-bit writes use core 0.
u32 dev_serdes_vendor_update_speed_and_si_params(u32 asic, u32 core, u32 speed, u32 serdes, u32 port_mode,
                                                 u32 mac) {
  if (asic >= max_asic_num) {
    trace(MSG_UPD_BAD_ASIC, asic);
    return DEV_PORT_BAD_ARGUMENT;
  }
  if (serdes >= kLanes) {
    trace(MSG_UPD_BAD_LANE, 0xFFFF, kNone);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const u32 q = serdes >> 2, l = serdes & 3;
  pellan_quad_speed_si& entry = quad_of(asic, q);
  const u32 old = entry.speed[l];
  const speed_decision d = decide(speed, old);
  // The new code is stored before any hardware step, so after a failed sequence the table still
  // holds the new code.
  entry.speed[l] = d.code;
  if (d.message) trace(d.message, asic, core, q, l, old, d.code);
  trace(MSG_UPD_CHANGE, asic, core, serdes, q, l, d.code);

  u32 port = 0;
  const pellan_si_entry* si = si_lookup(asic, mac, serdes, d.port_speed, port_mode, &port);
  trace(MSG_UPD_LOOKUP, asic, mac, serdes, d.port_speed, port_mode, port, static_cast<const void*>(si));
  if (si)
    entry.si[l] = si;
  else
    trace(MSG_UPD_SI_NULL, asic, q, l);
  // The bypass returns with the new SI pointer stored but not written to the lane; it is written
  // at the next reprogramming.
  if (!d.reprogram) {
    trace(MSG_UPD_BYPASS, speed, q);
    return DEV_PORT_OK;
  }

  // Sequence: the lane reset is driven low, then new rates are written and the rate-change bit
  // pulsed high and low, waiting for the lane's ready flag after each edge. SI and the
  // configuration bit follow, and the lane reset is driven high last.
  tev_status st = tev_nif_serdes_set_ln_rst_n_per_lane(asic, core, 0, serdes, 0);
  zt_usleep(kSettleUs);
  st |= serdes_orven_set_nif_lane_speed(asic, q, l, d.code);
  st |= tev_nif_serdes_set_ln_rate_chng_per_lane(asic, core, 0, serdes, 1);
  zt_usleep(kSettleUs);
  st |= wait_lane_state_change(asic, serdes, q, l);
  // `st` is cumulative, so an error from any earlier step also produces this trace, as it does for
  // step 6.
  if (st != ERR_ASIC_SW_OK) trace(MSG_UPD_STEP4);
  st |= tev_nif_serdes_set_ln_rate_chng_per_lane(asic, core, 0, serdes, 0);
  zt_usleep(kSettleUs);
  st |= wait_lane_state_change(asic, serdes, q, l);
  if (st != ERR_ASIC_SW_OK) trace(MSG_UPD_STEP6);
  if (si)
    st |= pellan_orven_update_si_settings(PELLAN_NIF, si, asic, q, l);
  else
    trace(MSG_UPD_NEW_SI_NULL, asic, q, l);
  // Re-applies the same configuration bit the bring-up sets on every lane.
  st |= pellan_serdes_reg_modify(PELLAN_NIF, asic, 0, q, pellan_orven_lane_reg(kLaneCfgReg, l), kLaneCfgBit,
                                 kLaneCfgBit);
  st |= tev_nif_serdes_set_ln_rst_n_per_lane(asic, core, 0, serdes, 1);
  zt_usleep(kSettleUs);
  // Receive and transmit ready wait on the link partner: a port whose partner
  // is absent must still come up later, so they are traced, not answered.
  tev_status far_end = pellan_orven_serdes_wait_for_ln_rx_rdy(asic, PELLAN_NIF);
  far_end |= pellan_orven_serdes_wait_for_ln_tx_rdy(asic, PELLAN_NIF);
  // The trace shows the combined status, but only `st` is returned, so partner readiness never
  // fails the update.
  if ((st | far_end) != ERR_ASIC_SW_OK) trace(MSG_UPD_FAILED, q, l, st | far_end);
  return dev_port_ret_code(st);
}

}  // extern "C"

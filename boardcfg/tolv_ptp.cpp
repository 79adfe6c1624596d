// Precision time (PTP): whether the board and its ports run PTP, time-stamp
// handling, and the fixed latency a port's PHY or a line card adds at each
// speed, which the PTP code subtracts from its time stamps.
#include <iterator>

#include "tolv_internal.h"

namespace {

using tolv::IdRange;
using tolv::in_ranges;

// Speed codes in the order of a latency record.
constexpr u32 kLatencySpeeds[] = {
    BSP_PORT_SPEED_100MB, BSP_PORT_SPEED_1GB,  BSP_PORT_SPEED_2_5GB, BSP_PORT_SPEED_5GB,
    BSP_PORT_SPEED_10GB,  BSP_PORT_SPEED_25GB, BSP_PORT_SPEED_40GB,  256};

// The latency of a record for a speed code; 0 for a code it has none for.
u32 latency_for(const uint16_t (&latency)[8], u32 speed) {
  for (size_t i = 0; i < std::size(kLatencySpeeds); ++i)
    if (kLatencySpeeds[i] == speed) return latency[i];
  return 0;
}

// Boards whose ports behind PHY driver groups of type 7 do not run PTP.
constexpr IdRange kNoPtpBehindType7[] = {{37, 37},     {39, 39},      {49, 52},     {55, 56},
                                         {144, 148},   {8229, 8229},  {8231, 8231}, {8241, 8244},
                                         {8247, 8248}, {37008, 37012}};
// Boards that decide by driver-group type 7 to 11.
constexpr IdRange kPtpByGroupType[] = {{81, 82},       {89, 90},       {114, 114},     {121, 122},
                                       {162, 162},     {20561, 20562}, {20569, 20569}, {20642, 20642},
                                       {24658, 24658}, {24690, 24690}, {24697, 24697}, {28754, 28754},
                                       {28761, 28762}, {28786, 28786}, {28793, 28794}, {57426, 57426},
                                       {57433, 57434}, {61522, 61522}, {61529, 61530}};
constexpr u32 kFirstRuledGroupType = 7;
constexpr u32 kPtpAllowedByGroupType[] = {0, 1, 1, 0, 0};  // types 7 to 11

// The current board's PTP block, tracing why there is none.
const bsp_ptp_config* current_ptp(tolv_msg not_configured, tolv_msg no_config) {
  const bsp_board_config* b = tolv::current_board_traced(not_configured, no_config);
  if (!b) return nullptr;
  if (!b->ptp) tolv::trace(no_config, VTLOG_ERROR);
  return b->ptp;
}

template <class Read>
u32 read_current_ptp(tolv_msg not_configured, tolv_msg no_config, Read read) {
  const bsp_ptp_config* c = current_ptp(not_configured, no_config);
  return c ? static_cast<u32>(read(*c)) : 0;
}

// A board's PTP block, with the message when the record or block is missing.
const bsp_ptp_config* board_ptp(const bsp_board_config* b, tolv_msg no_config) {
  if (!b || !b->ptp) {
    tolv::trace(no_config, VTLOG_ERROR);
    return nullptr;
  }
  return b->ptp;
}

// The PTP settings of a line-card type, tracing when there are none.
template <class Read>
u32 read_card_ptp(u32 card_type, tolv_msg no_config, Read read) {
  const ptp_lc_desc* card = tolv_config_find_ptp_lc_desc(card_type);
  if (!card || !card->ptp_config) {
    tolv::trace(no_config, VTLOG_ERROR);
    return 0;
  }
  return static_cast<u32>(read(*card->ptp_config));
}

u32 copy_timer(const bsp_ptp_config& c, u32* out) {
  out[0] = c.ts_read_timer_value[0];
  out[1] = c.ts_read_timer_value[1];
  return 1;
}

}  // namespace

// Current-board settings: accessor, message numbers (no board id, no
// record or block), value read from the block c.
// clang-format off
#define TOLV_PTP_BOARD_VALUES(X)                                                                      \
  X(tolv_config_is_ptp_supported, TOLV_MSG_PTP_SUPPORTED_NO_BOARD_ID, TOLV_MSG_PTP_SUPPORTED_NO_BSP,  \
    c.ptp_supported)                                                                                  \
  X(tolv_config_is_ptp_data_swap_required, TOLV_MSG_PTP_DATA_SWAP_NO_BOARD_ID,                        \
    TOLV_MSG_PTP_DATA_SWAP_NO_BSP, c.ptp_data_swap_required)                                          \
  X(tolv_config_use_internal_sync, TOLV_MSG_INTERNAL_SYNC_NO_BOARD_ID, TOLV_MSG_INTERNAL_SYNC_NO_BSP, \
    c.use_internal_sync)
// clang-format on

// Line-card settings: accessor, message, value read from the block c.
// clang-format off
#define TOLV_PTP_CARD_VALUES(X)                                                                         \
  X(tolv_config_cf_is_ptp_supported, TOLV_MSG_SPA_PTP_SUPPORTED_NO_CFG, c.ptp_supported)                \
  X(tolv_config_spa_use_internal_sync, TOLV_MSG_SPA_INTERNAL_SYNC_NO_CFG, c.use_internal_sync)          \
  X(tolv_config_spa_is_ptp_data_swap_required, TOLV_MSG_SPA_DATA_SWAP_NO_CFG, c.ptp_data_swap_required) \
  X(fed_ptp_mireth_get_max_ofld_mon_cnt, TOLV_MSG_SPA_OFLD_MON_NO_CFG, c.max_ofld_mon_cnt)
// clang-format on

#define TOLV_DEFINE_PTP_BOARD_VALUE(name, not_configured, no_config, expr)                                   \
  u32 name(void) {                                                                                           \
    return read_current_ptp(not_configured, no_config, [](const bsp_ptp_config& c) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_PTP_CARD_VALUE(name, no_config, expr)                                            \
  u32 name(u32 card_type) {                                                                          \
    return read_card_ptp(card_type, no_config, [](const bsp_ptp_config& c) -> u32 { return expr; }); \
  }

extern "C" {

TOLV_PTP_BOARD_VALUES(TOLV_DEFINE_PTP_BOARD_VALUE)
TOLV_PTP_CARD_VALUES(TOLV_DEFINE_PTP_CARD_VALUE)

// A NULL output receives nothing and answers 0.
u32 tolv_config_get_ptp_ts_read_timer_value(u32, u32* out) {
  const bsp_ptp_config* c = current_ptp(TOLV_MSG_PTP_TS_TIMER_NO_BOARD_ID, TOLV_MSG_PTP_TS_TIMER_NO_BSP);
  return c && out ? copy_timer(*c, out) : 0;
}

u32 tolv_config_spa_get_ptp_ts_read_timer_value(u32 card_type, u32* out) {
  if (!out) return 0;
  return read_card_ptp(card_type, TOLV_MSG_SPA_TS_TIMER_NO_CFG,
                       [out](const bsp_ptp_config& c) { return copy_timer(c, out); });
}

u32 tolv_config_is_port_ptp_capable(u32 port) {
  const bsp_board_config* b = tolv::current_board();
  const bsp_ptp_config* c = board_ptp(b, TOLV_MSG_PORT_PTP_CAPABLE_NO_BSP);
  if (!c) return 0;
  const bsp_port_config* p = tolv::port_entry(b, port);
  return p && p->nif ? 1 : c->port_ptp_capable;
}

u32 tolv_config_is_boardid_port_ptp_capable(u32 board, u32 port) {
  const bsp_board_config* b = tolv::lookup(board);
  const bsp_ptp_config* c = board_ptp(b, TOLV_MSG_BOARDID_PTP_CAPABLE_NO_BSP);
  if (!c) return 0;
  if (const bsp_port_config* p = tolv::port_entry(b, port)) {
    if (p->ptp_disabled) return 0;
    if (p->nif) return 1;
  }
  return c->port_ptp_capable;
}

u32 tolv_config_get_phy_port_latency(u32, u32 board, u32 port, u32 speed, u32 slot) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports) return 255;
  const bsp_port_config* p = tolv::port_entry(b, port);
  if (!p || slot != 0) return 0;
  return latency_for(p->phy_slot_0.latency, speed);
}

// Allowed unless the board's rules forbid the PHY behind the port; a board
// that cannot be read does not forbid anything.
u32 tolv_config_is_ptp_allowed_on_port(u32 port) {
  const bsp_board_config* b =
      tolv::current_board_traced(TOLV_MSG_PTP_ALLOWED_NO_BOARD_ID, TOLV_MSG_PTP_ALLOWED_NO_BSP);
  if (!b) return 1;
  if (!b->ptp) {
    tolv::trace(TOLV_MSG_PTP_ALLOWED_NO_BSP, VTLOG_ERROR);
    return 1;
  }
  const bsp_port_config* p = tolv::port_entry(b, port);
  if (!p) return 1;
  u32 type = p->phy_slot_0.phy_driver_group_type;
  if (in_ranges(this_board_id, kNoPtpBehindType7)) return type != kFirstRuledGroupType;
  if (in_ranges(this_board_id, kPtpByGroupType) && type >= kFirstRuledGroupType &&
      type - kFirstRuledGroupType < std::size(kPtpAllowedByGroupType))
    return kPtpAllowedByGroupType[type - kFirstRuledGroupType];
  return 1;
}

// The card's per-port latency table has no length; ports are the caller's.
u32 ptp_get_latency_from_spa_type(u32 card_type, u32, u32 port, u32 speed) {
  const ptp_lc_desc* card = tolv_config_find_ptp_lc_desc(card_type);
  if (!card) {
    tolv::trace(TOLV_MSG_SPA_LATENCY_NO_CARD, VTLOG_ERROR);
    return 0;
  }
  if (port == 0 || !card->port_latencies) return 0;
  return latency_for(card->port_latencies[port - 1].latency.latency, speed);
}

}  // extern "C"

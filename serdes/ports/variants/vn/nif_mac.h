// The MAC object of libserdes_VN and its message table (one list for the
// object's slots and commands), shared by the files that make up the object.
#pragma once
#include "dp_kit.h"
#include "vn_ports.h"

// Each X entry pairs a message id with its printf-style text. The Error:, DBG: or INFO: prefix
// leads the text. The arguments at each trace or mapped call must match the specifiers in count
// and order. For example, MSG_CMD_INFO takes five %d values: ASIC, core, MAC port, SerDes port,
// then the request code, which is the order mac_command passes them. MSG_CMD_NO_IPG puts the port
// mode first, ahead of ASIC, core and port, and MSG_SCRATCH_OK prints both patterns with %x.
// Several ids share the same text, such as the GE, OSGMII and XFI hard-reset failures, so each
// failing step still has a name of its own.
#define VN_MAC_MSGS(X)                                                                                       \
  X(MSG_NULL_OBJECT, "Error:NIF MAC object is NULL - returns status = %d")                                   \
  X(MSG_START_NULL, "Error:NIF MAC object is NULL - returns status = %d\n")                                  \
  X(MSG_DFE_OFF_FAILED, "Error:TEV NIF Serdes DFE Disable failed for ASIC %d, Core %d, Port %d\n")           \
  X(MSG_MAC_OFF_FAILED, "Error:TEV NIF MAC tx rx disable failed for ASIC %d, Core %d, Mac Port %d\n")        \
  X(MSG_KVRN_OFF_FAILED, "Error:TEV NIF KVRN MAC TX RX enable failed for ASIC %d, Core %d, Port %d\n")       \
  X(MSG_GE_HOLD_FAILED, "Error:TEV NIF MAC Hard Reset failed for ASIC %d, Core %d, Port %d\n")               \
  X(MSG_OSGMII_HOLD_FAILED, "Error:TEV NIF MAC Hard Reset failed for ASIC %d, Core %d, Port %d\n")           \
  X(MSG_PCS_RESET_FAILED, "Error:TEV NIF MAC PCS TX RX Reset failed for ASIC %d, Core %d, Port %d\n")        \
  X(MSG_XFI_HOLD_FAILED, "Error:TEV NIF MAC Hard Reset failed for ASIC %d, Core %d, Port %d\n")              \
  X(MSG_NO_HARD_RESET,                                                                                       \
    "Error:TEV NIF MAC Hard Reset: Port Mode %d is not supported, ASIC %d, Core %d, MAC Port %d\n")          \
  X(MSG_NO_START, "Error:TEV NIF MAC start: Port Mode %d is not supported, ASIC %d, Core %d, MAC Port %d\n") \
  X(MSG_START_RATE_FAILED,                                                                                   \
    "Error:TEV NIF MAC Set PMA Rate failed for ASIC %d, Core %d, MAC Port %d, SerDes Port %d\n")             \
  X(MSG_STOP_INFO, "DBG:Port Info: ASIC Num: %d, Core Id: %d, MAC Id: %dSerDes Id %d\n")                     \
  X(MSG_NO_PARTNER, "Error:dev port mac cmd dev_port_serdes is null")                                        \
  X(MSG_CMD_INFO, "INFO:Port Info: ASIC Num: %d, Core Id: %d, MAC Id: %d, SerDes Id %d, cmd: %d\n")          \
  X(MSG_DRAIN_REM, "DBG:DEV-API: NIF drain REM asicPort %d fill_renabble %d")                                \
  X(MSG_LED_SET, "DBG:dev_port uplink led set: led_num: %d blink_period: %d led_state: %d\n")                \
  X(MSG_LED_BAD_STATE, "Error:dev_port uplink led set: Invalid LED state  led_state: %d\n")                  \
  X(MSG_SHOW_FAILED, "Error:show nif autoneg status: Failed for port %d ")                                   \
  X(MSG_XLAUI_DFE_OFF_FAILED, "Error:TEV NIF Serdes DFE Disable failed for ASIC %d, Core %d, Port %d\n")     \
  X(MSG_XLAUI_HOLD_FAILED, "Error:tev_nif_kvrn_mac_hard_reset: Failed for port %d asic %d core %d, ")        \
  X(MSG_XLAUI_TX_PMA_HOLD_FAILED,                                                                            \
    "Error:tev_nif_mac_tx_reset: txPmaRst Failed for port %d asic %d core %d, ")                             \
  X(MSG_XLAUI_RX_PMA_HOLD_FAILED,                                                                            \
    "Error:tev_nif_mac_rx_reset: rxPmaRst Failed for port %d asic %d core %d, ")                             \
  X(MSG_XLAUI_SOFT_RESET_FAILED,                                                                             \
    "Error:tev_nif_mac_soft_reset: portReset Failed for port %d asic %d core %d, ")                          \
  X(MSG_XLAUI_TX_OFF_FAILED,                                                                                 \
    "Error:tev_nif_mac_tx_en: transmitEn:Disable Failed for port %d asic %d core %d, ")                      \
  X(MSG_XLAUI_RX_OFF_FAILED,                                                                                 \
    "Error:tev_nif_mac_rx_en: receiveEn:Disable Failed for port %d asic %d core %d, ")                       \
  X(MSG_XLAUI_RATE_FAILED, "Error:tev_nif_set_pma_rate_XLAUI: pmaRate Failed for port %d asic %d core %d, ") \
  X(MSG_XLAUI_IPG_FAILED,                                                                                    \
    "Error:tev_nif_set_transmit_ipg: transmit_ipg Failed for port %d asic %d core %d, ")                     \
  X(MSG_XLAUI_RELEASE_FAILED, "Error:tev_nif_kvrn_mac_hard_reset: Failed for port %d asic %d core %d, ")     \
  X(MSG_XLAUI_TX_PMA_RELEASE_FAILED,                                                                         \
    "Error:tev_nif_mac_tx_reset: txPmaRst Failed for port %d asic %d core %d, ")                             \
  X(MSG_XLAUI_RX_PMA_RELEASE_FAILED,                                                                         \
    "Error:tev_nif_mac_rx_reset: rxPmaRst Failed for port %d asic %d core %d, ")                             \
  X(MSG_TX_PAUSE_FAILED,                                                                                     \
    "Error:TEV NIF SET TX PAUSE GENERATOR MODE failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")    \
  X(MSG_RX_PAUSE_MODE_FAILED,                                                                                \
    "Error:TEV NIF SET RX PAUSE REACTION MODE failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")     \
  X(MSG_XLAUI_TX_ON_FAILED,                                                                                  \
    "Error:tev_nif_mac_tx_en: transmitEn:Disable Failed for port %d asic %d core %d, ")                      \
  X(MSG_XLAUI_RX_ON_FAILED,                                                                                  \
    "Error:tev_nif_mac_rx_en: receiveEn:Disable Failed for port %d asic %d core %d, ")                       \
  X(MSG_XLAUI_LOGIC_HOLD_FAILED, "Error:tev_nif_kvrn_mac_hard_reset: Failed for port %d asic %d core %d, ")  \
  X(MSG_XLAUI_LOGIC_RELEASE_FAILED,                                                                          \
    "Error:tev_nif_kvrn_mac_hard_reset: Failed for port %d asic %d core %d, ")                               \
  X(MSG_XLAUI_DFE_ON_FAILED, "Error:TEV NIF Serdes DFE Enable failed for ASIC %d, Core %d, Port %d\n")       \
  X(MSG_AUTONEG_FAILED,                                                                                      \
    "Error:TEV NIF AUTONEG  Set failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")                   \
  X(MSG_GE_RELEASE_FAILED,                                                                                   \
    "Error:TEV NIF MAC hard reset failed for ASIC %d, Core %d, MAC Port %d, SerDes Port %d\n")               \
  X(MSG_OSGMII_RELEASE_FAILED,                                                                               \
    "Error:TEV NIF MAC hard reset failed for ASIC %d, Core %d, MAC Port %d, SerDes Port %d\n")               \
  X(MSG_XFI_RELEASE_FAILED,                                                                                  \
    "Error:TEV NIF MAC hard reset failed for ASIC %d, Core %d, MAC Port %d, SerDes Port %d\n")               \
  X(MSG_NO_RELEASE, "Error:IPG: Port Mode %d is not supported ASIC %d, Core %d, MAC Port %d\n")              \
  X(MSG_LINK_RATE_FAILED,                                                                                    \
    "Error:TEV NIF MAC set PMA rate failed for ASIC %d, Core %d, MAC Port %d, SerDes Port %d\n")             \
  X(MSG_NO_IPG, "Error:IPG: Port Mode %d is not supported ASIC %d, Core %d, MAC Port %d\n")                  \
  X(MSG_IPG_FAILED, "Error:TEV NIF MAC IPG Set failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")    \
  X(MSG_RX_PAUSE_FAILED,                                                                                     \
    "Error:TEV NIF SET RX PAUSE REACTION MODE failed for ASIC %d, Core %d, MAC Port %d\n")                   \
  X(MSG_MAC_ON_FAILED, "Error:TEV NIF MAC tx rx enable  failed for ASIC %d, Core %d, MAC Port %d\n")         \
  X(MSG_SOFT_RESET_FAILED,                                                                                   \
    "Error:TEV NIF MAC Soft Reset failed for ASIC %d, Core %d, MAC Port %d, SerDes Port %d\n")               \
  X(MSG_XFI_RESET_FAILED,                                                                                    \
    "Error:TEV NIF USXGMII/XFI mode PCS/MAC tx/rx Reset failed for ASIC %d, Core %d, MAC Port %d, SerDes "   \
    "Port "                                                                                                  \
    "%d\n")                                                                                                  \
  X(MSG_MGIG_AUTONEG_FAILED,                                                                                 \
    "Error:TEV NIF enabling mGig HW autoneg failed for ASIC %d, Core %d, MAC Port %d, SerDes Port %d\n")     \
  X(MSG_DFE_ON_FAILED, "Error:TEV NIF Serdes DFE Enable failed for ASIC %d, Core %d, Port %d\n")             \
  X(MSG_CPE_FAILED, "Error:Failed to get TEV NIF CPE Status: ASIC %d Core %d Port %d status %d\n")           \
  X(MSG_SCRATCH_OK, "DBG:Dev port nif Scratch Reg Test Success:test_pattern: %x read_pattern: %x\n")         \
  X(MSG_SCRATCH_FAILED, "Error:Dev port nif Scratch Reg Error:test_pattern: %x read_pattern: %x\n")          \
  X(MSG_NO_IGR_STATS, "Error:IGR pointers are NULL to copy stats")                                           \
  X(MSG_NO_EGR_STATS, "Error:EGR pointers are NULL to copy stats")                                           \
  X(MSG_NO_QUEUE_STATS, "Error:Egress queue pointers are NULL to copy stats")                                \
  X(MSG_CMD_NO_IPG, "Error:IPG: Port Mode %d is not supported ASIC %d, Core %d, MAC Port %d\n")              \
  X(MSG_CMD_IPG_FAILED,                                                                                      \
    "Error:TEV NIF MAC IPG Set failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")                    \
  X(MSG_FIFO_DEPTH_FAILED,                                                                                   \
    "Error:TEV EPF NIF failed to check fifo depth status after xcvr insertion! asic%d, core%d, asic port%d") \
  X(MSG_FILL_AFTER_INSERT_FAILED,                                                                            \
    "Error:TEV EPF failed to set fill enable after xcvr insertion! asic%d, core%d, asic port%d")             \
  X(MSG_GE_DRAIN, "DBG:Executing GE drain enable for asic%d, core%d, asic port%d")                           \
  X(MSG_GE_DRAIN_FAILED, "Error:TEV EPF NIF GE draining failed for asic%d, core%d, asic port%d")             \
  X(MSG_KVRN_DRAIN, "DBG:Executing KVRN drain enable for asic%d, core%d, asic port%d")                       \
  X(MSG_KVRN_DRAIN_FAILED, "Error:TEV EPF NIF KVRN draining failed for asic%d, core%d, asic port%d")         \
  X(MSG_DRAIN_NO_MODE,                                                                                       \
    "Error:TEV EPF NIF draining: Port Mode%d is not supported for asic%d, core%d, asic port%d")              \
  X(MSG_GE_UNDRAIN, "DBG:Executing GE drain enable for asic%d, core%d, asic port%d")                         \
  X(MSG_GE_UNDRAIN_FAILED, "Error:TEV EPF NIF GE draining failed for asic%d, core%d, asic port%d")           \
  X(MSG_KVRN_UNDRAIN, "DBG:Executing KVRN drain enable for asic%d, core%d, asic port%d")                     \
  X(MSG_KVRN_UNDRAIN_FAILED, "Error:TEV EPF NIF KVRN draining failed for asic%d, core%d, asic port%d")       \
  X(MSG_UNDRAIN_NO_MODE,                                                                                     \
    "Error:TEV EPF NIF draining: Port Mode%d is not supported for asic%d, core%d, asic port%d")              \
  X(MSG_FILL_FAILED, "Error:TEV EPF failed to set fill enable: asic%d, core%d, context%d, eCode%d")          \
  X(MSG_SHOW_INFO, "DBG:Port Info: ASIC Num: %d, Core Id: %d, MAC Id: %dSerDes Id %d\n")
// Builds the vn_mac_msgs table from the list above; the command code passes it as the first
// argument to dp::trace and dp::mapped, next to one of the MSG_ ids, which kForcedDrains also
// holds as plain unsigned values. The assertion below ties the list to exactly 74 entries, so
// adding or removing a message must be matched by changing that count, or the build stops here.
VTLOG_MESSAGES(vn_mac_msgs, VN_MAC_MSGS)
static_assert(vn_mac_msgs_count_ == 74, "the MAC object's 74 messages");

namespace vn {
// Views the opaque object pointer a slot receives as this library's MAC object. The pointer must
// point to a mac_obj. mac_command rejects a null pointer with DEV_PORT_BAD_ARGUMENT before calling
// this, then reads the header's partner, core, port and mode through the reference returned here.
inline mac_obj& mac_of(void* obj) { return dp::as<mac_obj>(obj); }
// The link-up of a started port (the stop, and command 72): the four-lane
// link-up for mode 13, the link-up configuration for every other mode.
u32 mac_link_up(mac_obj& m, u32 asic);
// Slot 5 of dev_port_nif_mac_ft: the port's commands (nif_mac_cmd.cpp).
u32 mac_command(void* obj, dev_port_cmd_req* req);
}  // namespace vn

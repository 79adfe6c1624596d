// ASIC-level entry points of libserdes_VN: the stack-link global set-up, the
// SLI and NIF clock slices from the library's own tables, the MAC path
// disables, the NRU statistics set-up, the one temperature sensor.
#include "dp_kit.h"
#include "platformapi.h"
#include "tev/core.h"
#include "vn_ports.h"
#include "ztime.h"

namespace {

// Each X row pairs a message id with its format; the dp::trace calls below must pass as many
// values as their format has conversions. For example, MSG_SLI_GLOBAL takes two and MSG_SLI_CLOCK
// one.
#define VN_ASIC_MSGS(X)                                                              \
  X(MSG_SLI_GLOBAL, "DBG:SLI GLOBAL init for ASIC %d, Core_ID %d ")                  \
  X(MSG_SLI_GLOBAL_DONE, "DBG:Setting Global Control for ASIC %d SLI Part-- ZemraV") \
  X(MSG_SLI_CLOCK, "DBG:Setting Clock Slice for ASIC %d SLI Part-- ZemraV")          \
  X(MSG_SLI_CLOCK_DONE, "DBG:Success! Clock Slice for ASIC %d SLI Part-- ZemraV")    \
  X(MSG_NIF_CLOCK, "DBG:Setting Clock Slice for ASIC %d NIF Part-- ZemraV")          \
  X(MSG_NIF_RX_DISABLE, "DBG:G NIF KVRN mac rx disable: ASIC %d eCode %d ")          \
  X(MSG_SLI_RX_DISABLE, "DBG:G SLI KVRN mac rx disable: ASIC %d eCode %d ")          \
  X(MSG_SLI_TX_DISABLE, "DBG:G SLI KVRN mac tx disable: ASIC %d eCode %d ")          \
  X(MSG_NRU_FAILED, "Error:TEV MEM init failed for ASIC %d Failed")
VTLOG_MESSAGES(vn_asic_msgs, VN_ASIC_MSGS)

constexpr u32 kMacroSettleMs = 100;  // after a macro-control toggle
constexpr u32 kStepMs = 1;

// True only when the platform lookup answers 0. Every entry point below that takes a handle
// returns DEV_PORT_ASIC_LOOKUP on false, before any driver call.
bool asic_number(u32 handle, u32& asic) { return platform_get_asic_number(handle, &asic) == 0; }

// Runs every step whatever the earlier ones returned: the OR of their statuses.
template <typename... Steps>
tev_status all_of(Steps... steps) {
  // The fold uses |, not ||, so every step runs left to right, even after an earlier failure. With
  // steps answering OK and then a failure, the result is OK | failure, and the second step still
  // ran.
  return (tev_status{ERR_ASIC_SW_OK} | ... | steps());
}

}  // namespace

extern "C" {

// The clock-slice tables: {channel register, value, mask, fixed}.
#define CS(reg, value) \
  { reg, value, 0xFFFF, vn::kFixedEntry }
// Every CS row writes a full 16-bit value (mask 0xFFFF). The kTableEnd row closes each table, and
// the array sizes count it: eight rows plus the end make 9, nine rows plus the end make 10.
#define CS_END \
  { vn::kTableEnd, 0, 0, 0 }
serdes_reg_setting nifSerdesCS_0_XFI_10_3125G[9] = {CS(0, 0xC4B1), CS(1, 0x042F), CS(2, 0x6358),
                                                    CS(3, 0x1811), CS(5, 0x4390), CS(4, 0x0069),
                                                    CS(2, 0x63D8), CS(1, 0x046F), CS_END};
serdes_reg_setting nifSerdesCS_1_USGMII_10G[9] = {CS(8, 0xC461),  CS(9, 0x042F),  CS(10, 0x6358),
                                                  CS(11, 0x4011), CS(13, 0x4390), CS(12, 0x0069),
                                                  CS(10, 0x63D8), CS(9, 0x046F),  CS_END};
serdes_reg_setting nifOciSerdesCS_0_XFI_10_3125G[9] = {CS(0, 0xC481), CS(1, 0x042F), CS(2, 0x6358),
                                                       CS(3, 0x1811), CS(5, 0x4390), CS(4, 0x0069),
                                                       CS(2, 0x63D8), CS(1, 0x046F), CS_END};
serdes_reg_setting sliSerdesCS_10_3125G[10] = {CS(0, 0xC4B1), CS(1, 0x042F), CS(2, 0x6358), CS(3, 0x1811),
                                               CS(5, 0x4390), CS(4, 0x0069), CS(2, 0x63D8), CS(1, 0x046F),
                                               CS(2, 0x6340), CS_END};
serdes_reg_setting nifSerdesCS_3_Octal_1_25G[10] = {
    CS(8, 0xC4B1),  CS(9, 0x042F),  CS(10, 0x6358), CS(11, 0x4011), CS(13, 0x4390),
    CS(12, 0x0069), CS(10, 0x63D8), CS(9, 0x046F),  CS(10, 0x6340), CS_END};
#undef CS
#undef CS_END

u32 dev_asic_global_init(u32 handle) {
  u32 asic = 0;
  if (!asic_number(handle, asic)) return DEV_PORT_ASIC_LOOKUP;
  dp::trace(vn_asic_msgs, MSG_SLI_GLOBAL, asic, 0u);
  // Pulse the slave resets of every SLI MAC and PCS path and leave their logic
  // resets asserted: each SLI SerDes start releases its own port. A failure
  // here does not stop the set-up and is not reported.
  tev_sli_mac_pcs_slave_reset_all(asic, 0, 1);
  tev_sli_mac_pcs_logic_reset_all(asic, 0, 1);
  tev_sli_mac_pcs_slave_reset_all(asic, 0, 0);
  // The SIF control enable and the MAC global control both run whatever the other answers. The end
  // trace is written even on failure, and the OR is mapped to a port status.
  const tev_status st = all_of([&] { return tev_sli_sifcontrol_enable(asic); },
                               [&] { return tev_sli_mac_global_control(asic); });
  zt_msleep(kStepMs);
  dp::trace(vn_asic_msgs, MSG_SLI_GLOBAL_DONE, asic);
  return dev_port_ret_code(st);
}

u32 dev_asic_sli_clock_init(u32 handle) {
  u32 asic = 0;
  if (!asic_number(handle, asic)) return DEV_PORT_ASIC_LOOKUP;
  dp::trace(vn_asic_msgs, MSG_SLI_CLOCK, asic);
  const tev_status routed = all_of([&] { return tev_sli_sifcontrol_enable(asic); },
                                   [&] { return tev_sli_serdes_toggle_macro_control(asic); });
  // The settle sleep comes before the status check, so it elapses even when the enable or the
  // macro toggle failed.
  zt_msleep(kMacroSettleMs);
  if (routed != ERR_ASIC_SW_OK) return dev_port_ret_code(routed);
  // Each early return skips every later step, including the global-control writes at the end.
  if (tev_status st = tev_sli_serdes_dfe_disable(asic)) return dev_port_ret_code(st);
  // The clock-slice table and the DFE enable both run even if the table fails.
  tev_status st = all_of([&] { return tev_global_macro_init_sli_cs(asic, sliSerdesCS_10_3125G); },
                         [&] { return tev_sli_serdes_dfe_enable(asic); });
  zt_msleep(kStepMs);
  // Both writes still run after a clock-slice or DFE failure. st then holds the OR of all four
  // statuses, and the success trace is reached only when all four were OK.
  st |= all_of([&] { return tev_sli_sifcontrol_enable(asic); },
               [&] { return tev_sli_mac_global_control(asic); });
  zt_msleep(kStepMs);
  if (st != ERR_ASIC_SW_OK) return dev_port_ret_code(st);
  dp::trace(vn_asic_msgs, MSG_SLI_CLOCK_DONE, asic);
  return DEV_PORT_OK;
}

u32 dev_asic_nif_clock_init(u32 handle) {
  u32 asic = 0;
  if (!asic_number(handle, asic)) return DEV_PORT_ASIC_LOOKUP;
  dp::trace(vn_asic_msgs, MSG_NIF_CLOCK, asic);
  if (tev_status st = tev_nif_serdes_toggle_macro_control(asic)) return dev_port_ret_code(st);
  zt_msleep(kMacroSettleMs);
  // The second OCI clock slice is powered down, not programmed; DFE stays
  // off when that fails.
  if (tev_status st = tev_nif_serdes_dfe_disable(asic)) return dev_port_ret_code(st);
  if (tev_status st = tev_nif_oci_cs1_powerdown(asic)) return dev_port_ret_code(st);
  // The DFE enable runs even when the clock-slice tables fail. The answer is the mapped OR of the
  // two.
  return dev_port_ret_code(all_of(
      [&] {
        return tev_global_macro_init_nif_cs(asic, nifSerdesCS_0_XFI_10_3125G, nifSerdesCS_1_USGMII_10G,
                                            nifOciSerdesCS_0_XFI_10_3125G, nullptr);
      },
      [&] { return tev_nif_serdes_dfe_enable(asic); }));
}

u32 dev_asic_nif_kvrn_mac_rx_disable(u32 handle) {
  u32 asic = 0;
  if (!asic_number(handle, asic)) return DEV_PORT_ASIC_LOOKUP;
  // A value of 0 turns off the receive side of every KVRN MAC of the NIF at once.
  const tev_status st = tev_nif_kvrn_mac_rx_en_all(asic, 0);
  dp::trace(vn_asic_msgs, MSG_NIF_RX_DISABLE, asic, st);
  return dev_port_ret_code(st);
}

u32 dev_asic_sli_kvrn_mac_txrx_disable(u32 handle) {
  u32 asic = 0;
  if (!asic_number(handle, asic)) return DEV_PORT_ASIC_LOOKUP;
  tev_status st = tev_sli_kvrn_mac_rx_en_all(asic, 0);
  dp::trace(vn_asic_msgs, MSG_SLI_RX_DISABLE, asic, st);
  // The transmit disable runs even if the receive disable failed. The second trace shows the OR of
  // both statuses, not the transmit status alone.
  st |= tev_sli_kvrn_mac_tx_en_all(asic, 0);
  dp::trace(vn_asic_msgs, MSG_SLI_TX_DISABLE, asic, st);
  return dev_port_ret_code(st);
}

u32 dev_asic_tev_nif_nru_init(u32 handle) {
  u32 asic = 0;
  if (!asic_number(handle, asic)) return DEV_PORT_ASIC_LOOKUP;
  const tev_status st = tev_nif_nru_init(asic);
  if (st == ERR_ASIC_SW_OK) return DEV_PORT_OK;
  // The caller reads the driver's flags themselves, not a port status.
  dp::trace(vn_asic_msgs, MSG_NRU_FAILED, asic);
  // On failure the driver's status is returned as it stands, without dev_port_ret_code.
  return st;
}

// Unlike the other entry points, the first argument is used as the ASIC number directly, with no
// platform lookup. Only sensor 0 is accepted, matching the one sensor counted below.
u32 dev_asic_read_zemra_temp_by_sensorid(u32 asic, u32 sensor, u32* temperature, u32 /*word*/) {
  if (sensor != 0 || !temperature) return DEV_PORT_BAD_ARGUMENT;
  return dev_port_ret_code(tev_asic_temp_get(asic, 0, temperature));
}

// The handle is not looked at, so the count is 1 for any ASIC.
u32 dev_asic_temp_get_num_sensors(u32 /*handle*/, u8* count) {
  if (!count) return DEV_PORT_BAD_ARGUMENT;
  *count = 1;
  return DEV_PORT_OK;
}

// Does nothing: no debug thread is started in this library.
void dev_asic_serdes_spawn_debug_thread(u32 /*unused*/) {}

}  // extern "C"

// The MAC port object's maintenance commands of this library's own: egress
// FIFO drains around transceiver changes and the drain workaround over the
// AQM queues, the diagnostic-frame loopback, and the module I2C commands the
// PHY drivers send on kordan-CR boards. Statistics, EEE, pause timers, LEDs,
// the scratch-register test and the frame matcher are common rows.
#include <cstring>
#include <iterator>

#include "dev_port_mac_cmd.h"
#include "nif_mac_cmd.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"
#include "tolv_config.h"
#include "ztime.h"

namespace nif {
namespace {

#define MAINT_MSGS(X)                                                                    \
  X(MSG_I2C_CLK, "NOTICE:Port %d asic_num %d mac_port %d i2c bus %d set the i2cclk %d ") \
  X(MSG_I2C_RESET, "NOTICE:Port %d asic_num %d mac_port %d i2c bus %d set the i2c controler %d ")
VTLOG_MESSAGES(maint_msgs, MAINT_MSGS)

constexpr u32 kMultiGig = 1;  // the NUG drain of a KVRN port
constexpr u32 kI2cAsic = 0;   // the module I2C channels are all on ASIC 0

// ---------------------------------------------------------------------------
// FIFO drains

// The FIFO kind the drains know of a port: KVRN, GE (and mode 0) or none.
mac_cmd::fifo fifo_of(const cmd& c) {
  if (!drainable(c)) return mac_cmd::fifo::none;
  return c.kvrn() ? mac_cmd::fifo::kvrn : mac_cmd::fifo::ge;
}

// Command 69: every port answers that the drain workaround is needed (a
// request without a buffer is a failed query).
u32 drain_query(cmd& c) {
  if (!c.in) {
    *c.out = DEV_PORT_DRIVER_FAILED;
    return 0;
  }
  return mac_cmd::drain_query(c.where(), c);
}

// The NUG side of a KVRN port's FIFO drain, its driver status as it comes.
u32 nug_drain(const mac_cmd::port& p, u32 start) {
  return dev_port_nug_drain_port_fifo(p.object, p.asic, p.core, 0, p.mac, p.context & 0xffff, kMultiGig,
                                      start);
}

// Command 70: the port's FIFO back in service after a transceiver insertion.
u32 xcvr_inserted(cmd& c) {
  return mac_cmd::xcvr_inserted(c.where(), c.ge(), c.mode() == kSgmii, nug_drain, c);
}

// Commands 71 and 143: drain the port's FIFO, turning fill on afterwards
// when the flag says so.
u32 drain_fifo(cmd& c) {
  const mac_cmd::port p = c.where();
  mac_cmd::forced_drain(p, fifo_of(c), c.mode(), nug_drain, c);
  if (c.m.speed == kSpeed62 || c.mode() == kSxi4) nug_drain(p, 0);
  return 0;
}

// Command 160 drains the FIFO kind of the port's mode.
u32 drain_workaround(cmd& c) { return mac_cmd::drain_workaround(c.where(), fifo_of(c), c.mode(), c); }

// ---------------------------------------------------------------------------
// Diagnostic frames

tev_status olvd_loopback(cmd& c) {
  return tev_nif_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite);
}

// Command 100: diagnostic frames looped back in the MAC (and, on SGMII
// ports in sync or when turned off, at the PCS too).
u32 olvd_frame_loopback(cmd& c) {
  if (c.mode() == kSgmii) {
    u8 sync = 1;
    mac_sync(c, sync);
    if (sync || !c.flag)
      *c.out = tev_nif_pcs_near_end_loopback(c.asic(), c.core(), 0, c.lane(), &c.flag, kWrite, 0);
    *c.out = olvd_loopback(c);
  } else if (c.ge()) {
    *c.out = olvd_loopback(c);
  } else {
    *c.out =
        dev_port_ret_code(tev_nug_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite));
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Module I2C

// Commands 196 and 198 on a kordan-CR board (profile 8 or 14): the I2C
// channel of the port's module, whose clock override or controller reset
// takes the value at in. The out word is not written.
template <tev_status (*Op)(u32, u32, const u32*), unsigned Msg>
u32 module_i2c(cmd& c) {
  if (!sd::in_set(c.profile, kSgmiiWaProfiles)) return 0;
  const u32 board = tolv_config_get_my_board_id();
  if (!tolv_config_is_kordancr_board_id(board)) return 0;
  const u32 lpn = tolv_config_get_kordancr_uplink_lpn_from_mac(board, c.asic() & 0xff, c.port());
  const u32 bus = tolv_config_get_port_i2c_bus_num(board, lpn) & 0xff;
  Op(kI2cAsic, bus, c.word());
  dp::trace(maint_msgs, Msg, lpn, c.asic(), c.port(), bus, c.value);
  return 0;
}

const command_row kMaintenanceRows[] = {
    {69, group::any, arg::optional, own<drain_query>, answer::own},
    {70, group::any, arg::none, own<xcvr_inserted>, answer::own},
    {71, group::any, arg::flag, own<drain_fifo>, answer::own},
    {143, group::any, arg::flag, own<drain_fifo>, answer::own},
    {160, group::any, arg::buffer, own<drain_workaround>, answer::own},
    {100, group::any, arg::flag, own<olvd_frame_loopback>, answer::own},
    {196, group::any, arg::word, own<module_i2c<tev_i2c_remap_clk_override, MSG_I2C_CLK>>, answer::own},
    {198, group::any, arg::word, own<module_i2c<tev_i2c_remap_ip_reset, MSG_I2C_RESET>>, answer::own},
};

}  // namespace

std::span<const command_row> maintenance_commands() { return kMaintenanceRows; }

}  // namespace nif

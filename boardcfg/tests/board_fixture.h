// Fixture of the board configuration tests: every process-wide state the
// library and its stand-ins keep starts empty, "/" is a fresh temporary
// directory, and tests build board tables of their own and hand them to the
// library as if a board-support library had.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "pardo_test.h"
#include "syshw_test.h"
#include "tolv_config.h"
#include "tolv_config_test.h"
#include "tolv_internal.h"
#include "vtlog_capture.h"
#include "zos_test.h"

// Clears the state of the library and of every stand-in it calls.
inline void reset_board_state() {
  tolv_config_test_reset();
  vtlog_clear();
  pardo_test_reset();
  syshw_test_reset();
}

struct BoardStateReset {
  BoardStateReset() {
    zos_test::reset();
    reset_board_state();
  }
  ~BoardStateReset() {
    reset_board_state();
    zos_test::reset();
  }
};

// A row of an accessor table: the accessor, the value it reads from the
// record the test built, and its invalid value.
template <class Fn>
struct AccessorRow {
  const char* name;
  Fn read;
  u32 value, invalid;
};

// The eight module signals of a port entry: detection, EEPROM, DOM, power
// on, TX enable, RX LOS, TX fault, reset.
inline constexpr device_access_desc bsp_port_config::*kSfpSignals[8] = {
    &bsp_port_config::sfp_detection, &bsp_port_config::sfp_eeprom,    &bsp_port_config::sfp_dom,
    &bsp_port_config::sfp_power_on,  &bsp_port_config::sfp_tx_enable, &bsp_port_config::sfp_rx_los,
    &bsp_port_config::sfp_tx_fault,  &bsp_port_config::sfp_reset};

// A row of a signal-descriptor accessor table: the accessor, the signal
// (index into kSfpSignals), the field it reads and its invalid value.
template <class Fn>
struct SignalRow {
  const char* name;
  Fn read;
  int signal;
  u32 (*field)(const device_access_desc&);
  u32 invalid;
};

// Fields of a device-access descriptor as the host reads them.
namespace desc_field {
inline u32 type(const device_access_desc& d) { return d.access_type; }
inline u32 ctrl(const device_access_desc& d) { return d.device_ctrl; }
inline u32 id(const device_access_desc& d) { return d.device_id; }
inline u32 address(const device_access_desc& d) { return d.device_address; }
inline u32 mux(const device_access_desc& d) { return d.is_i2c_device_mux != 0; }
inline u32 byte12(const device_access_desc& d) { return d.i2c_bus; }  // the GPIO port of GPIO descriptors
inline u32 byte13(const device_access_desc& d) { return d.i2c_channel; }
inline u32 i2c_addr(const device_access_desc& d) { return d.i2c_addr & 0xFF; }
inline u32 ioexp_bus(const device_access_desc& d) { return d.ioexp_bus; }
inline u32 direction(const device_access_desc& d) { return d.gpio_direction; }
}  // namespace desc_field

inline bsp_board_config make_board(u16 id) {
  bsp_board_config b;
  std::memset(&b, 0, sizeof b);
  b.board_id = id;
  return b;
}

template <size_t N>
void set_text(char (&dst)[N], const char* text) {
  std::memset(dst, 0, N);
  std::strncpy(dst, text, N - 1);
}

class BoardTest : public ::testing::Test {
 protected:
  // A port table of n zeroed entries numbered 1..n, owned by the fixture.
  bsp_port_config* new_ports(size_t n) {
    std::vector<bsp_port_config>& t = port_tables_.emplace_back(n);
    for (size_t i = 0; i < n; ++i) {
      std::memset(&t[i], 0, sizeof t[i]);
      t[i].lpn = static_cast<u8>(i + 1);
    }
    return t.data();
  }

  // A board of the normal table with n ports.
  bsp_board_config& add_board(u16 id, u8 num_ports = 0) { return add_to(boards_, id, num_ports); }
  bsp_board_config& add_test_board(u16 id, u8 num_ports = 0) { return add_to(test_boards_, id, num_ports); }
  bsp_board_config& add_halden_board(u16 id, u8 num_ports = 0) {
    return add_to(halden_boards_, id, num_ports);
  }
  void add_card(u32 card_type, u32 hw_class) {
    ptp_lc_desc d;
    std::memset(&d, 0, sizeof d);
    d.card_type = card_type;
    d.hw_class = hw_class;
    cards_.push_back(d);
  }

  // Hands the tables (each closed with its terminating entry) to the library,
  // and lets it read the kernel command line now, so that the traces a test
  // sees afterwards are those of the calls it makes.
  void install() {
    for (auto* t : {&boards_, &test_boards_, &halden_boards_}) t->push_back(make_board(BSP_BOARD_ID_END));
    add_card(BSP_PTP_CARD_TYPE_END, 0);
    tolv_test_tables tables = {boards_.data(),        static_cast<u32>(boards_.size()),
                               test_boards_.data(),   static_cast<u32>(test_boards_.size()),
                               halden_boards_.data(), static_cast<u32>(halden_boards_.size()),
                               cards_.data(),         static_cast<u32>(cards_.size())};
    tolv_config_test_use_tables(&tables);
    tolv_config_get_true_boardid(0);
    vtlog_clear();
  }

  BoardStateReset resets_;
  ZosFakeRoot root_;

 private:
  bsp_board_config& add_to(std::vector<bsp_board_config>& table, u16 id, u8 num_ports) {
    // Records must stay where they are once handed out.
    table.reserve(32);
    EXPECT_LT(table.size(), 31u);
    bsp_board_config& b = table.emplace_back(make_board(id));
    if (num_ports) {
      b.num_ports = num_ports;
      b.ports = new_ports(num_ports);
    }
    return b;
  }

  std::deque<std::vector<bsp_port_config>> port_tables_;
  std::vector<bsp_board_config> boards_, test_boards_, halden_boards_;
  std::vector<ptp_lc_desc> cards_;
};

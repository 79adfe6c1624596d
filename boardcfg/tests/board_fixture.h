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

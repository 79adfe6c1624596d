// Boards of the diagnostics' tests, handed to the board configuration as if a
// board-support library had (no library is loaded).
#pragma once
#include <cstring>
#include <deque>
#include <vector>

#include "tolv_config.h"
#include "tolv_config_test.h"

namespace olvd_kit {

class boards {
 public:
  // A board with its ASIC and port counts (ports numbered 1..n) and POST MBIST mode.
  bsp_board_config& add(u16 id, u8 asics, u8 ports, u32 post_mbist = 0) {
    bsp_board_config& b = boards_.emplace_back(blank(id));
    b.num_asics = asics;
    if (ports) {
      std::vector<bsp_port_config>& t = ports_.emplace_back(ports);
      for (u8 i = 0; i < ports; ++i) {
        std::memset(&t[i], 0, sizeof t[i]);
        t[i].lpn = static_cast<u8>(i + 1);
      }
      b.num_ports = ports;
      b.ports = t.data();
    }
    b.post_mbist = &mbist_modes_.emplace_back(post_mbist);
    return b;
  }
  // Hands the tables to the board configuration and makes `mine` this switch's board.
  void install(u16 mine) {
    boards_.push_back(blank(BSP_BOARD_ID_END));
    empty_boards_.assign(1, blank(BSP_BOARD_ID_END));
    ptp_lc_desc end;
    std::memset(&end, 0, sizeof end);
    end.card_type = BSP_PTP_CARD_TYPE_END;
    cards_.assign(1, end);
    tolv_test_tables tables = {boards_.data(),       static_cast<u32>(boards_.size()),
                               empty_boards_.data(), 1,
                               empty_boards_.data(), 1,
                               cards_.data(),        1};
    tolv_config_test_use_tables(&tables);
    tolv_config_set_my_board_id(mine);
  }

 private:
  static bsp_board_config blank(u16 id) {
    bsp_board_config b;
    std::memset(&b, 0, sizeof b);
    b.board_id = id;
    return b;
  }
  std::vector<bsp_board_config> boards_ = reserve();
  std::vector<bsp_board_config> empty_boards_;
  std::vector<ptp_lc_desc> cards_;
  std::deque<std::vector<bsp_port_config>> ports_;
  std::deque<u32> mbist_modes_;

  static std::vector<bsp_board_config> reserve() {
    std::vector<bsp_board_config> v;
    v.reserve(16);  // records stay where they are once handed out
    return v;
  }
};

}  // namespace olvd_kit

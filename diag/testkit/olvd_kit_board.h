// Boards of the diagnostics' tests, handed to the board configuration as if a
// board-support library had (no library is loaded).
#pragma once
#include <cstring>
#include <deque>
#include <initializer_list>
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
  // One port of an uplink module type: its LPN and speed code.
  struct module_port {
    u8 lpn;
    u16 speed;
  };
  // Adds a module type with that FRU id and ports to the last of the board's
  // FRU module slots (the board gets `slots` empty slots at its first type).
  void add_module_type(bsp_board_config& b, u8 slots, u16 fru_id, std::initializer_list<module_port> ports) {
    if (!b.fru_module_slots) {
      fru_slots_.emplace_back(slots);
      std::memset(fru_slots_.back().data(), 0, slots * sizeof(bsp_fru_module_config));
      b.fru_module_slots = fru_slots_.back().data();
      b.num_fru_module_slots = slots;
      fru_types_.emplace_back();
    }
    bsp_fru_module_config& slot = b.fru_module_slots[b.num_fru_module_slots - 1];
    std::vector<bsp_fru_type_config>& types = types_of(slot);
    bsp_fru_type_config& t = types.emplace_back();
    std::memset(&t, 0, sizeof t);
    t.fru_id = fru_id;
    std::vector<bsp_port_config>& table = ports_.emplace_back(ports.size());
    size_t i = 0;
    for (const module_port& mp : ports) {
      std::memset(&table[i], 0, sizeof table[i]);
      table[i].lpn = mp.lpn;
      table[i++].speed = mp.speed;
    }
    t.ports = table.data();
    t.num_ports = static_cast<u8>(table.size());
    slot.fru_types = types.data();
    slot.num_fru_types = static_cast<u8>(types.size());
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
  // The module types of each board's last slot (the slot points at them).
  std::deque<std::vector<bsp_fru_module_config>> fru_slots_;
  std::deque<std::vector<bsp_fru_type_config>> fru_types_;

  std::vector<bsp_fru_type_config>& types_of(const bsp_fru_module_config& slot) {
    for (std::vector<bsp_fru_type_config>& t : fru_types_)
      if (t.data() == slot.fru_types) return t;
    return fru_types_.back();  // the slot's first type
  }

  static std::vector<bsp_board_config> reserve() {
    std::vector<bsp_board_config> v;
    v.reserve(16);  // records stay where they are once handed out
    return v;
  }
};

}  // namespace olvd_kit

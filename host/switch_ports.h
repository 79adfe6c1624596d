// A network port of the board as the host configures its MAC and SerDes
// objects: the records dev_port_init takes, from the board's port entry.
#pragma once
#include <span>

#include "dev_port_nif.h"
#include "tolv_config.h"
#include "zemra_types.h"

namespace vk_switch {

// What the board says of one port.
struct board_port {
  u32 asic = 0;
  u32 mac_port = 0;
  u32 lane = 0;
  u32 mode = 0;
  u32 nug = 0;
  u32 speed = 0;
  u32 ipg = 0;
};

// Port `port` (from 1) of the board, on ASIC 0.
inline board_port board_port_of(u32 board, u32 port) {
  board_port p;
  p.mac_port = tolv_config_get_port_nif_mac_idx(board, port);
  p.lane = tolv_config_get_port_serdes_idx(board, port);
  p.mode = tolv_config_get_port_mode(board, port);
  p.nug = tolv_config_get_port_nug_idx(board, port);
  p.speed = tolv_config_get_port_speed(board, port);
  p.ipg = tolv_config_get_port_static_ipg(board, port);
  return p;
}

constexpr u32 kFullDuplex = 1;
constexpr u32 kMaxFrame = 1522;

// lane_words: the init words that carry the port's SerDes lane in the
// variant's MAC object.
inline dev_port_mac_cfg mac_cfg_of(const board_port& p, std::span<const u8> lane_words = {}) {
  dev_port_mac_cfg cfg{};
  for (u8 w : lane_words) cfg.word[w] = p.lane;
  cfg.word[0] = p.asic;
  cfg.word[1] = p.mac_port;
  cfg.word[2] = kMaxFrame;
  cfg.word[3] = p.ipg;
  cfg.word[6] = kFullDuplex;
  cfg.word[7] = p.speed;
  cfg.word[8] = p.mode;
  cfg.word[20] = p.nug;
  return cfg;
}

// The record keeps pointers to the lane and the profile: they must outlive
// the object's init.
inline dev_port_serdes_cfg serdes_cfg_of(const board_port& p, const u32* profile) {
  dev_port_serdes_cfg cfg{};
  cfg.port_type = DEV_PORT_TYPE_SERDES;
  cfg.asic = p.asic;
  cfg.word4 = 1;  // the host's SerDes record (VN refuses any other)
  cfg.lane = &p.lane;
  cfg.speed = p.speed;
  cfg.port_mode = p.mode;
  cfg.nug_instance = p.nug;
  cfg.profile = profile;
  return cfg;
}

}  // namespace vk_switch

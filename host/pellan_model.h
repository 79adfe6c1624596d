// The pellan quads of an ORVEN ASIC as the register simulator answers for
// them: three NIF quads behind the NIF SerDes window and two SIF quads behind
// the SIF window, each with a 15-bit register space, the program-load bytes
// it took, and status bits that follow the reset lines as the silicon's do
// (a quad whose CPU runs is ready for state changes, a quad out of its common
// reset is ok, a lane in use out of reset is ready and valid). The libraries
// must be loaded: register addresses are found by name.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zemra_types.h"

namespace host {

class pellan_quads {
 public:
  // NIF: lanes 0 to 9 of the three quads carry ports; SIF: two quads of four.
  enum class side { nif, sif };
  static constexpr u32 kSifLanes = 8;
  pellan_quads(unsigned asic, side which);
  pellan_quads(const pellan_quads&) = delete;
  pellan_quads& operator=(const pellan_quads&) = delete;

  // Whether a quad's CPU is held in reset, and a lane released.
  bool cpu_held(u32 quad) const;
  bool lane_released(u32 lane) const;

  std::map<std::pair<u32, u32>, u32> space;  // (quad, offset) of the register space
  std::vector<u32> pmld;                     // program-load bytes, in order

 private:
  u32 word(u16 reg_id, u32 entry_word = 0) const;
  u32 address(u16 reg_id) const;
  std::pair<u32, u32> slot() const { return {(latched_ >> 15) & 3, latched_ & 0x7FFF}; }
  bool cpu_runs(u32 quad) const;
  bool common_out_of_reset(u32 quad) const;
  u32 nif_status0() const;
  u32 nif_status1(u32 word) const;
  u32 sif_status(u32 word) const;

  unsigned asic_;
  side side_;
  u32 latched_ = 0;
};

// A firmware image as the board keeps the pellan SerDes firmware: a
// hexadecimal memory image, an address record, then lines of sixteen
// two-digit bytes separated by blanks, each line ended by a line feed.
std::string pellan_image_text(const unsigned char* bytes, size_t size);

}  // namespace host

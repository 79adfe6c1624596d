// The four table getters of a board-support library. Every library carries the
// common boards; a family library adds its family's board (BSP_FAMILY_BOARD_ID).
#include "bsp_build.h"

namespace {

using namespace bsp;

bsp_board_config g_boards[] = {
    vk48_board(),
    orven_board(),
    vn_board(),
    vk24_board(),
#ifdef BSP_FAMILY_BOARD_ID
    family_board(BSP_FAMILY_BOARD_ID, BSP_FAMILY_MODEL, BSP_FAMILY_STACK),
#endif
    end_record(),
};

bsp_board_config g_test_boards[] = {test_board(), cosim_board(kCosimBoardIdA), cosim_board(kCosimBoardIdB),
                                    end_record()};

bsp_board_config g_halden_boards[] = {vk48_halden_board(), end_record()};

template <size_t N>
bsp_board_config* table(bsp_board_config (&t)[N], uint32_t* count) {
  if (count) *count = N;
  return t;
}

}  // namespace

extern "C" {

bsp_board_config* tolv_get_board_config(uint32_t* count) { return table(g_boards, count); }
bsp_board_config* tolv_get_test_board_config(uint32_t* count) { return table(g_test_boards, count); }
bsp_board_config* tolv_get_halden_board_config(uint32_t* count) { return table(g_halden_boards, count); }

ptp_lc_desc* tolv_get_ptp_lc_desc(uint32_t* count) {
  uint32_t n = 0;
  ptp_lc_desc* cards = ptp_line_cards(&n);
  if (count) *count = n;
  return cards;
}

}  // extern "C"

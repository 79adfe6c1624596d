// Test hooks of the board configuration (static library only).
#pragma once
#include "tolv_config.h"

#ifdef __cplusplus
extern "C" {
#endif

// Forgets everything the library learnt: board id, brand, command-line
// override, loaded tables, cache, flags. The board-support library stays
// loaded in the process (it is never closed).
void tolv_config_test_reset(void);
// Loads the board-support library of this name instead of the one the board
// subtype selects (NULL: back to the subtype).
void tolv_config_test_set_bsp_name(const char* name);
// Takes these tables as if a board-support library had handed them out, so no
// library is loaded. Counts include the terminating entry.
typedef struct tolv_test_tables {
  bsp_board_config* boards;
  u32 board_count;
  bsp_board_config* test_boards;
  u32 test_board_count;
  bsp_board_config* halden_boards;
  u32 halden_board_count;
  ptp_lc_desc* ptp_cards;
  u32 ptp_card_count;
} tolv_test_tables;
void tolv_config_test_use_tables(const tolv_test_tables* tables);

#ifdef __cplusplus
}
#endif

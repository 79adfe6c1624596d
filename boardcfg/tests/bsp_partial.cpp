// Board-support libraries that break the getter contract, for the loading
// failure paths. BSPT_GETTERS: 1 exports only the test-board getter, 2 adds the
// normal getter; BSPT_BROKEN makes the library unloadable (an unresolved
// symbol).
#include <cstring>

#include "bsp_board_config.h"

namespace {
bsp_board_config end_record() {
  bsp_board_config b;
  std::memset(&b, 0, sizeof b);
  b.board_id = BSP_BOARD_ID_END;
  return b;
}
bsp_board_config g_table[1] = {end_record()};
}  // namespace

#ifdef BSPT_BROKEN
extern "C" int bspt_symbol_nobody_defines(void);
#endif

extern "C" bsp_board_config* tolv_get_test_board_config(uint32_t* count) {
#ifdef BSPT_BROKEN
  bspt_symbol_nobody_defines();
#endif
  *count = 1;
  return g_table;
}

#if BSPT_GETTERS >= 2
extern "C" bsp_board_config* tolv_get_board_config(uint32_t* count) {
  *count = 1;
  return g_table;
}
#endif

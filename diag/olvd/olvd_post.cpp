// The power-on self test's flags: what the ROM-monitor variables and the
// board ask the host to run at start-up, and the per-port flags of the run.
#include <cstdlib>
#include <cstring>

#include "olvd_internal.h"
#include "pardo.h"
#include "selva.h"
#include "tolv_config.h"

namespace {

// clang-format off
#define POST_MSGS(X)                                                                \
  X(MSG_LPN_COUNT, "num of lpn:%d")                                                  \
  X(MSG_LPN_FLAGS_FAILED, "Failed to initiallize per lpn flag, malloc failed !")
// clang-format on
VTLOG_MESSAGES(post_msgs, POST_MSGS)

constexpr const char* kMbistRequestReset = "OLVD_MBIT=0";

// The text of a ROM-monitor variable into buf; false when it has none.
template <int N>
bool monvar(const char* name, char (&buf)[N]) {
  return static_cast<int16_t>(pardo_getmonvar(name, buf, N)) >= 1;
}
// Its value as a number (any base C reads; text that is no number reads 0).
bool nonzero(const char* text) { return std::strtoul(text, nullptr, 0) != 0; }

void free_lpn_flags() {
  if (post_run_per_lpn) __selva_free(post_run_per_lpn, SELVA_SITE);
  post_run_per_lpn = nullptr;
}

}  // namespace

extern "C" {

u8 fed_post_skipped = 1;
u32 fed_post_phy_enable = 0;
u8 post_loopback_skipped = 1;
u32 post_macsec = 0;
u8* post_run_per_lpn = nullptr;
u8 fed_olvd_post_debug_flags = 0;
u8 running_brenn_post = 0;

u32 tolv_fed_init_olvd_post(void) {
  fed_olvd_vtlog_mod_register();
  fed_olvd_post_debug_flags = 1;
  post_loopback_skipped = 1;

  char value[64];
  if (monvar("TEST_PACKET_LOOPBACK", value)) post_loopback_skipped = nonzero(value) ? 0 : 1;
  post_macsec = monvar("MACSEC_POST", value) ? 1 : 0;

  const u32 ports = tolv_config_get_num_ports(tolv_config_get_my_board_id());
  olvd::trace(post_msgs, MSG_LPN_COUNT, VTLOG_NOTICE, ports);
  auto* flags = static_cast<u8*>(__selva_malloc(ports + 1, "post_run_per_lpn", SELVA_SITE));
  if (!flags) {
    olvd::trace(post_msgs, MSG_LPN_FLAGS_FAILED, VTLOG_ERROR);
    return 0;
  }
  std::memset(flags, 0, ports + 1);
  // A second initialisation replaces the flags rather than leaking them.
  free_lpn_flags();
  post_run_per_lpn = flags;
  return 1;
}

void tolv_fed_get_post_skipped(void) {
  char value[32];
  if (monvar("SKIP_POST", value)) fed_post_skipped = nonzero(value) ? 1 : 0;
  if (monvar("POST_PHY", value) && nonzero(value)) fed_post_phy_enable = 1;
  if (monvar("OLVD_MBIT", value)) {
    if (nonzero(value) && tolv_config_get_post_mbist(tolv_config_get_my_board_id()) != 0)
      fed_post_skipped = 0;
    // The request holds for one start only.
    pardo_setmonvar(kMbistRequestReset);
  }
}

}  // extern "C"

namespace olvd {

void reset_post() {
  fed_post_skipped = 1;
  fed_post_phy_enable = 0;
  post_loopback_skipped = 1;
  post_macsec = 0;
  free_lpn_flags();
  fed_olvd_post_debug_flags = 0;
  running_brenn_post = 0;
}

}  // namespace olvd

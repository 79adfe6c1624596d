// Names of the stack-interface SerDes codes the host passes as numbers: the
// application interface, the ASIC class, the event at which a sequence is
// applied and the SerDes MAC application. One array, each table a stretch.
#include "sif_kit.h"

namespace {

constexpr const char* kNames[] = {
    // Application interface.
    "ZMSRD_APPLIF_NONE", "ZMSRD_APPLIF_SIF_LCLSTK_PASIC", "ZMSRD_APPLIF_SIF_EXTSTK_PASIC",
    "ZMSRD_APPLIF_NIF_DNLNK1G_PASIC", "ZMSRD_APPLIF_NIF_DNLNK10G_PASIC", "ZMSRD_APPLIF_NIF_UPLNK1G_PASIC",
    "ZMSRD_APPLIF_NIF_UPLNK10G_PASIC",
    // ASIC class.
    "ZMSRD_ASICCLASS_NONE", "ZMSRD_ASICCLASS_PORTASIC", "ZMSRD_ASICCLASS_MAX",
    // Event.
    "ZMSRD_EVENT_PRE_REG_INIT", "ZMSRD_EVENT_REG_INIT", "ZMSRD_EVENT_POST_REG_INIT",
    "ZMSRD_EVENT_PRE_SERDES_INIT", "ZMSRD_EVENT_POST_SERDES_INIT", "ZMSRD_EVENT_PRE_CBL_INS",
    "ZMSRD_EVENT_POST_CBL_INS", "ZMSRD_EVENT_STKCBLINS_50CM", "ZMSRD_EVENT_STKCBLINS_100CM",
    "ZMSRD_EVENT_STKCBLINS_300CM", "ZMSRD_EVENT_STKCBLINS_500CM", "ZMSRD_EVENT_STKCBLINS_700CM",
    "ZMSRD_EVENT_STKCBLINS_1000CM", "ZMSRD_EVENT_STKCBLINS2_50CM", "ZMSRD_EVENT_STKCBLINS2_100CM",
    "ZMSRD_EVENT_STKCBLINS2_300CM", "ZMSRD_EVENT_STKCBLINS2_500CM", "ZMSRD_EVENT_STKCBLINS2_700CM",
    "ZMSRD_EVENT_STKCBLINS2_1000CM", "ZMSRD_EVENT_SHUTPHYS", "ZMSRD_EVENT_EXTSTK_RESET",
    // SerDes MAC application.
    "ZMSRD_SMACAPP_NIF", "ZMSRD_SMACAPP_SIF"};

// Where each table starts in the array, and its size.
struct stretch {
  u32 first, count;
};
constexpr stretch kApplIf{0, 7}, kAsicClass{7, 3}, kEvent{10, 21}, kMacApp{31, 2};
static_assert(kMacApp.first + kMacApp.count == sizeof kNames / sizeof *kNames);

// A value outside its table has no name.
const char* name_in(stretch s, u32 value) { return value < s.count ? kNames[s.first + value] : ""; }

}  // namespace

const char* sif_appl_if_name(u32 value) { return name_in(kApplIf, value); }
const char* sif_asic_class_name(u32 value) { return name_in(kAsicClass, value); }
const char* sif_event_name(u32 value) { return name_in(kEvent, value); }
const char* sif_mac_app_name(u32 value) { return name_in(kMacApp, value); }

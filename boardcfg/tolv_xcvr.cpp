// Pluggable modules as the host identifies them: the display name of a module
// type code, copper or fibre, multi-speed, QSFP or with an internal PHY;
// whether a front-panel port currently counts as fibre; uplink types of
// uplink modules; speed-code names.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "tolv_internal.h"

extern "C" {
// Name of the module plugged into port n, in entry n - 1; the host writes it.
char xcvr_port_info[TOLV_XCVR_PORTS][TOLV_XCVR_NAME_SIZE];
}

namespace {

using tolv::IdRange;
using tolv::in_ranges;

// Bound passed to snprintf in tolv_get_pluggable_port_name, so a name of 64 characters or more
// would be cut to 63 plus the terminating null; every name in both tables here is far shorter.
constexpr size_t kNameBufferSize = 64;  // what every caller's buffer holds
// Fits the longest DWDM name with its null: "SFP-10GBase-DWDM-6141" is 21 characters, plus 1 gives
// 22.
constexpr size_t kDwdmNameSize = 22;
// Types 160 through 199 inclusive make 40 codes, one for each row of kDwdmNames; module_name
// checks this range before kModuleNames, which lists no code inside it.
constexpr u32 kFirstDwdm = 160;
constexpr u32 kLastDwdm = 199;
// For this type tolv_port_is_pluggable_copper decides by the name of the module inside, not by
// kCopperTypes, which does not list 278.
constexpr u32 kConverterType = 278;    // QSFP-to-SFP+ converter
// Copper because kCopperTypes ends with the range {65535, 65535}; fibre because
// tolv_port_is_pluggable_fiber tests for this value on its own.
constexpr u32 kNotIdentified = 65535;  // counts as copper and as fibre

// One code-to-text row, shared by the module-name table and the speed-name table; a code above
// 65535 can match no row.
struct NameRow {
  u16 code;
  const char* name;
};

// Searched from the top by exact code, first match wins; several codes share a text (for example
// 201 and 228), which is harmless since lookup goes by code, and a code with no row, such as 52,
// makes module_name return null.
constexpr NameRow kModuleNames[] = {
    {1, "1000BaseSX SFP"},
    {2, "1000BaseLX SFP"},
    {3, "1000BaseCX SFP"},
    {4, "10/100/1000BaseTX SFP"},
    {5, "1000BaseZX SFP"},
    {11, "CWDM-1470 SFP"},
    {12, "CWDM-1490 SFP"},
    {13, "CWDM-1510 SFP"},
    {14, "CWDM-1530 SFP"},
    {15, "CWDM-1550 SFP"},
    {16, "CWDM-1570 SFP"},
    {17, "CWDM-1590 SFP"},
    {18, "CWDM-1610 SFP"},
    {19, "DWDM-6061 SFP"},
    {20, "DWDM-5979 SFP"},
    {21, "DWDM-5898 SFP"},
    {22, "DWDM-5817 SFP"},
    {23, "DWDM-5655 SFP"},
    {24, "DWDM-5575 SFP"},
    {25, "DWDM-5494 SFP"},
    {26, "DWDM-5413 SFP"},
    {27, "DWDM-5252 SFP"},
    {28, "DWDM-5172 SFP"},
    {29, "DWDM-5092 SFP"},
    {30, "DWDM-5012 SFP"},
    {31, "DWDM-4851 SFP"},
    {32, "DWDM-4772 SFP"},
    {33, "DWDM-4692 SFP"},
    {34, "DWDM-4612 SFP"},
    {35, "DWDM-4453 SFP"},
    {36, "DWDM-4373 SFP"},
    {37, "DWDM-4294 SFP"},
    {38, "DWDM-4214 SFP"},
    {39, "DWDM-4056 SFP"},
    {40, "1000BaseEX SFP"},
    {41, "DWDM-3977 SFP"},
    {42, "DWDM-3898 SFP"},
    {43, "DWDM-3819 SFP"},
    {44, "DWDM-3661 SFP"},
    {45, "DWDM-3582 SFP"},
    {46, "DWDM-3504 SFP"},
    {47, "DWDM-3425 SFP"},
    {48, "DWDM-3268 SFP"},
    {49, "DWDM-3190 SFP"},
    {50, "DWDM-3112 SFP"},
    {51, "DWDM-3033 SFP"},
    {53, "100BaseFX SFP"},
    {54, "100BaseFXMM SFP"},
    {55, "100BaseLX-FE SFP"},
    {56, "1000BaseBX-10U SFP"},
    {57, "1000BaseBX-10D SFP"},
    {58, "100BaseBX-10U SFP"},
    {59, "100BaseBX-10D SFP"},
    {60, "1000Base SFP CAB 50CM"},
    {61, "100BaseEX-FE SFP"},
    {62, "100BaseZX-FE SFP"},
    {63, "DWDM-6141 SFP"},
    {64, "DWDM-5736 SFP"},
    {65, "DWDM-5332 SFP"},
    {66, "DWDM-4931 SFP"},
    {67, "DWDM-4532 SFP"},
    {68, "DWDM-4134 SFP"},
    {69, "DWDM-3739 SFP"},
    {70, "DWDM-3346 SFP"},
    {71, "1000Base-BX40-UI SFP"},
    {72, "1000Base-BX40-DI SFP"},
    {73, "1000Base-BX80-UI SFP"},
    {74, "1000Base-BX80-DI SFP"},
    {75, "1000Base-BX40-DAI SFP"},
    {101, "SFP-10GBase-SR"},
    {102, "SFP-10GBase-LR"},
    {103, "SFP-10GBase-LRM"},
    {104, "SFP-10GBase-ER"},
    {111, "SFP-10GBase-USR"},
    {112, "SFP-10GBase-LRM-SM"},
    {113, "SFP-10GBase-CX1"},
    {114, "SFP-10G-ACTIVE-CABLE"},
    {115, "SFP-10GBase-ZR"},
    {116, "SFP-10GBase-CWDM-1470"},
    {117, "SFP-10GBase-CWDM-1490"},
    {118, "SFP-10GBase-CWDM-1510"},
    {119, "SFP-10GBase-CWDM-1530"},
    {120, "SFP-10GBase-CWDM-1550"},
    {121, "SFP-10GBase-CWDM-1570"},
    {122, "SFP-10GBase-CWDM-1590"},
    {123, "SFP-10GBase-CWDM-1610"},
    {124, "SFP-10G-BX-UI"},
    {125, "SFP-10G-BX-DI"},
    {126, "SFP-10G-BX40-UI"},
    {127, "SFP-10G-BX40-DI"},
    {200, "SFP-25GBase-SR"},
    {201, "SFP-10/25GBase-LR"},
    {202, "SFP-H25GBase-CU1M"},
    {203, "SFP-H25GBase-CU2M"},
    {204, "SFP-H25GBase-CU3M"},
    {205, "SFP-H25GBase-CU5M"},
    {206, "SFP-25GBase-AOC1M"},
    {207, "SFP-25GBase-AOC2M"},
    {208, "SFP-25GBase-AOC3M"},
    {209, "SFP-25GBase-AOC5M"},
    {210, "SFP-25GBase-AOC7M"},
    {211, "SFP-25GBase-AOC10M"},
    {212, "SFP-10/25GBase-CSR"},
    {213, "SFP-10GBase-CU1M"},
    {214, "SFP-10GBase-CU2M"},
    {215, "SFP-10GBase-CU3M"},
    {216, "SFP-10GBase-CU4M"},
    {217, "SFP-10GBase-CU5M"},
    {218, "SFP-10GBase-CU1_5M"},
    {219, "SFP-10GBase-CU2_5M"},
    {220, "SFP-10GBase-ACU7M"},
    {221, "SFP-10GBase-ACU10M"},
    {222, "SFP-10GBase-AOC1M"},
    {223, "SFP-10GBase-AOC2M"},
    {224, "SFP-10GBase-AOC3M"},
    {225, "SFP-10GBase-AOC5M"},
    {226, "SFP-10GBase-AOC7M"},
    {227, "SFP-10GBase-AOC10M"},
    {228, "SFP-10/25GBase-LR"},
    {229, "SFP-10/25GBase-CSR"},
    {230, "SFP-10/25GBase-BX-UI"},
    {231, "SFP-10/25GBase-BX-DI"},
    {248, "SFP 10G ER"},
    {249, "SFP 10G ZR"},
    {250, "SFP 10G LRM"},
    {251, "SFP 10G LR"},
    {252, "SFP 10G SR"},
    {253, "QSFP 40G CR4 SFP"},
    {254, "QSFP 40G SR4 SFP"},
    {255, "QSFP 40G LR4 SFP"},
    {256, "QSFP 40G XLPPI SFP"},
    {257, "QSFP 40G 4SFP 10G CU1M SFP"},
    {258, "QSFP 40G 4SFP 10G CU3M SFP"},
    {259, "QSFP 40G 4SFP 10G CU5M SFP"},
    {260, "QSFP 4X10G AC1M SFP"},
    {266, "QSFP 4X10G AC3M SFP"},
    {267, "QSFP 4X10G AC5M SFP"},
    {268, "QSFP 4X10G AC7M SFP"},
    {269, "QSFP 4X10G AC10M SFP"},
    {270, "QSFP ELPBK SFP"},
    {271, "QSFP H40G ACU1M"},
    {272, "QSFP H40G ACU3M"},
    {273, "QSFP H40G ACU5M"},
    {274, "QSFP H40G ACU7M"},
    {275, "QSFP H40G ACU10M"},
    {276, "QSFP 4X10G LR SFP"},
    {277, "QSFP 40G CSR4 SFP"},
    {278, "QSFP to SFP+ converter"},
    {279, "QSFP 40G 4SFP 10G CU2M SFP"},
    {280, "QSFP FET SFP"},
    {281, "QSFP 40G SR BD SFP"},
    {282, "QSFP H40G AOCxM SFP"},
    {283, "QSFP 4X10G AOCxM SFP"},
    {284, "QSFP 40G ER4 SFP"},
    {294, "QSFP 40G WSP LR4 L"},
    {295, "QSFP 40G CU1M"},
    {296, "QSFP 40G CU3M"},
    {297, "QSFP 40G CU5M"},
    {298, "QSFP 100G SR4"},
    {299, "QSFP 100G LR4"},
    {300, "QSFP 100G PSM4"},
    {301, "QSFP 100G CWDM4"},
    {302, "QSFP 100G CU1M"},
    {303, "QSFP 100G CU2M"},
    {304, "QSFP 100G CU3M"},
    {305, "QSFP 100G CU5M"},
    {306, "QSFP 100G AOC1M"},
    {307, "QSFP 100G AOC2M"},
    {308, "QSFP 100G AOC3M"},
    {309, "QSFP 100G AOC5M"},
    {310, "QSFP 100G AOC7M"},
    {311, "QSFP 100G AOC10M"},
    {312, "QSFP 100G AOC15M"},
    {313, "QSFP 100G AOC20M"},
    {314, "QSFP 100G AOC25M"},
    {315, "QSFP 100G AOC30M"},
    {316, "QSFP 100G SM SR"},
    {317, "QSFP 100G CSR4"},
    {318, "QSFP 40G AOC1M"},
    {319, "QSFP 40G AOC2M"},
    {320, "QSFP 40G AOC3M"},
    {321, "QSFP 40G AOC5M"},
    {322, "QSFP 40G AOC7M"},
    {323, "QSFP 40G AOC10M"},
    {324, "QSFP 40G AOC15M"},
    {325, "QSFP 40G AOC20M"},
    {326, "QSFP 40G AOC25M"},
    {327, "QSFP 40G AOC30M"},
    {328, "QSFP 100G ER4L"},
    {329, "QSFP 40GE CSR-S"},
    {330, "QSFP28 4SFP25G CU1M"},
    {331, "QSFP28 4SFP25G CU2M"},
    {332, "QSFP28 4SFP25G CU3M"},
    {333, "QSFP28 4SFP25G CU5M"},
    {334, "QSFP 4X10G LR-S"},
    {335, "QSFP 4X10G AOC1M"},
    {336, "QSFP 4X10G AOC2M"},
    {337, "QSFP 4X10G AOC3M"},
    {338, "QSFP 4X10G AOC5M"},
    {339, "QSFP 4X10G AOC7M"},
    {340, "QSFP 4X10G AOC10M"},
    {341, "QSFP 4X10G AOC15M"},
    {342, "QSFP 4SFP10G CU0_5M"},
    {343, "QSFP 4SFP10G CU1M"},
    {344, "QSFP 4SFP10G CU2M"},
    {345, "QSFP 4SFP10G CU3M"},
    {346, "QSFP 4SFP10G CU4M"},
    {347, "QSFP 4SFP10G CU5M"},
    {349, "QSFP 40G 4SFP 10G CU4M SFP"},
    {350, "SFP-10GBase-CU0_5M"},
    {351, "QSFP 40G CU2M"},
    {352, "QSFP 100G ACC"},
    {354, "QSFP 100G CR4"},
    {359, "QSFP28 40/100G SRBD"},
    {360, "QSFP28 40/100G SRBD"},
    {361, "SFP-10GBase-TDWDM"},
    {362, "QSFP 40/100G SRBD"},
    {363, "1000Base-DR-LX SFP"},
    {364, "QSFP 40G CU0_5M"},
    {365, "QSFP 4X10G SR"},
    {366, "QSFP 40G PSM4 PARALLEL SMF"},
    {367, "QSFP G959 1 P1I1 2D1"},
    {368, "QSFP G959 1 P1S1 2D2"},
    {370, "QSFP_10G BASE T WITH SFI"},
    {371, "QSFP 100G DWDM2"},
    {372, "QSFP 40G ESR4"},
    {373, "QSFP QSA"},
    {374, "QSFP-DD 400G CU1M"},
    {375, "QSFP-DD 400G CU2M"},
    {376, "QSFP-DD 400G CU3M"},
    {377, "QSFP-DD 400G FR4 S"},
    {378, "QSFP-DD 400G DR4 S"},
    {379, "QSFP 400G PASSIVE LB"},
    {380, "QSFP 8xSFP50G CU"},
    {381, "QSFP 400G ACTIVE LB"},
    {382, "QSFP-DD 400G LR8 S"},
    {383, "QSFP 2x100G SR4"},
    {384, "QSFP 2x100G PSM4"},
    {385, "QSFP 2x100G CWDM4"},
    {386, "QSFP 2x100G LR4"},
    {387, "QSFP-DD 400G AOCxM"},
    {388, "QSFP 100G PASSIVE LOOPBACK"},
    {389, "QSFP 100G ACTIVE LOOPBACK"},
    {390, "QSFP 100G PASSIVE LOOPBACK DMI"},
    {394, "SFP-25GBase-AOC4M"},
    {395, "SFP-H25GBase-CU1.5M"},
    {396, "SFP-H25GBase-CU2.5M"},
    {397, "SFP-H25GBase-CU4M"},
    {398, "QSFP 40G CU4M"},
    {399, "QSFP 40/100G SR4"},
    {400, "QSFP 100G FR-S"},
    {401, "QSFP 100G LR-S"},
    {402, "SFP-10GBase-T"},
    {403, "SFP-H50GBase-CU1M"},
    {404, "SFP-H50GBase-CU1.5M"},
    {405, "SFP-H50GBase-CU2M"},
    {406, "SFP-H50GBase-CU2.5M"},
    {407, "SFP-H50GBase-CU3M"},
    {408, "SFP-H50GBase-CU4M"},
    {409, "SFP-H50GBase-CU5M"},
    {410, "SFP-50G-BX-UI"},
    {411, "SFP-50G-BX-DI"},
    {412, "SFP-50G-BX40-DI"},
    {413, "SFP-50G-BX40-UI"},
    {414, "SFP-50GBase-SR-S"},
    {415, "SFP-50GBase-LR-S"},
    {416, "SFP-50GBase-LR"},
    {417, "SFP-50GBase-ER"},
    {418, "QSFP-DD 400G LR4 S"},
    {419, "QSFP-DD 400G CU2_5M"},
    {420, "QSFP-DD 400G ZR S"},
    {421, "QSFP-DD 4x100G FR S"},
    {422, "SFP-50GBase-SL"},
    {423, "QSFP 100G DR-S"},
    {426, "QSFP-DD 400G AOC1M"},
    {427, "QSFP-DD 400G AOC2M"},
    {428, "QSFP-DD 400G AOC3M"},
    {429, "QSFP-DD 400G AOC5M"},
    {430, "QSFP-DD 400G AOC7M"},
    {431, "QSFP-DD 400G AOC10M"},
    {432, "QSFP-DD 400G AOC15M"},
    {433, "QSFP-DD 400G AOC20M"},
    {434, "QSFP-DD 400G AOC25M"},
    {435, "QSFP-DD 400G AOC30M"},
};
// Types 160 to 199, the tunable DWDM series, by type - 160.
constexpr char kDwdmNames[][kDwdmNameSize] = {
    "SFP-10GBase-DWDM-6141", "SFP-10GBase-DWDM-6061", "SFP-10GBase-DWDM-5979", "SFP-10GBase-DWDM-5898",
    "SFP-10GBase-DWDM-5817", "SFP-10GBase-DWDM-5736", "SFP-10GBase-DWDM-5655", "SFP-10GBase-DWDM-5575",
    "SFP-10GBase-DWDM-5494", "SFP-10GBase-DWDM-5413", "SFP-10GBase-DWDM-5333", "SFP-10GBase-DWDM-5252",
    "SFP-10GBase-DWDM-5172", "SFP-10GBase-DWDM-5092", "SFP-10GBase-DWDM-5012", "SFP-10GBase-DWDM-4932",
    "SFP-10GBase-DWDM-4851", "SFP-10GBase-DWDM-4772", "SFP-10GBase-DWDM-4692", "SFP-10GBase-DWDM-4612",
    "SFP-10GBase-DWDM-4532", "SFP-10GBase-DWDM-4453", "SFP-10GBase-DWDM-4373", "SFP-10GBase-DWDM-4294",
    "SFP-10GBase-DWDM-4214", "SFP-10GBase-DWDM-4135", "SFP-10GBase-DWDM-4056", "SFP-10GBase-DWDM-3977",
    "SFP-10GBase-DWDM-3898", "SFP-10GBase-DWDM-3819", "SFP-10GBase-DWDM-3740", "SFP-10GBase-DWDM-3661",
    "SFP-10GBase-DWDM-3582", "SFP-10GBase-DWDM-3504", "SFP-10GBase-DWDM-3425", "SFP-10GBase-DWDM-3347",
    "SFP-10GBase-DWDM-3268", "SFP-10GBase-DWDM-3190", "SFP-10GBase-DWDM-3112", "SFP-10GBase-DWDM-3033",
};

// Types in the DWDM range are read from kDwdmNames by offset; for example 165 gives index 5,
// "SFP-10GBase-DWDM-5736". Any other type is scanned for in kModuleNames.
const char* module_name(u32 type) {
  if (type >= kFirstDwdm && type <= kLastDwdm) return kDwdmNames[type - kFirstDwdm];
  // The u16 code is promoted to u32 before comparing, so a type above 65535 never matches and
  // falls through to null.
  for (const NameRow& r : kModuleNames)
    if (r.code == type) return r.name;
  // Null means unknown; tolv_get_pluggable_port_name turns it into "unknown".
  return nullptr;
}

// Module types that are copper whatever is inside them.
constexpr IdRange kCopperTypes[] = {{3, 4},     {60, 60},   {113, 114}, {202, 205},    {213, 221}, {253, 253},
                                    {257, 260}, {266, 269}, {271, 275}, {279, 279},    {295, 297}, {302, 305},
                                    {330, 333}, {342, 347}, {349, 352}, {354, 354},    {364, 364}, {374, 376},
                                    {380, 380}, {395, 398}, {402, 402}, {65535, 65535}};
// Exact codes, tested one by one through tolv::is_one_of.
constexpr u16 kMultispeedTypes[] = {201, 212, 228, 229, 230, 231};
constexpr u16 kInternalPhyTypes[] = {4, 53};
// Decided by code alone, so every code from 248 through 435 counts, whether it has a row in
// kModuleNames or not (285, for example, has none).
constexpr IdRange kQsfpTypes[] = {{248, 435}};

// Type codes are 32-bit; every listed code fits 16 bits.
template <size_t N>
bool type_in(u32 type, const IdRange (&ranges)[N]) {
  // The bound check must come first: without it 0x10004 would narrow to 4 and match the copper
  // range {3, 4}.
  return type <= 0xFFFF && in_ranges(static_cast<u16>(type), ranges);
}
template <size_t N>
bool type_in(u32 type, const u16 (&codes)[N]) {
  // Same guard for lists of exact codes, so a wide type cannot alias a listed 16-bit one after the
  // cast.
  return type <= 0xFFFF && tolv::is_one_of(static_cast<u16>(type), codes);
}

// Includes 65535, so an unidentified module reports copper here.
bool is_copper_type(u32 type) { return type_in(type, kCopperTypes); }

// Names of copper modules (and cables) inside the converter.
constexpr std::string_view kConverterCopperNames[] = {
    "10/100BaseTX",        "10/100/1000BaseTX",  "10/100/1000BaseTX SFP", "SFP-10GBase-CX1",
    "SFP-10GBase-CU1M",    "SFP-10GBase-CU2M",   "SFP-10GBase-CU3M",      "SFP-10GBase-CU4M",
    "SFP-10GBase-CU5M",    "SFP-10GBase-CU1_5M", "SFP-10GBase-CU2_5M",    "1000BaseCX SFP",
    "SFP-10G-ACTIVE-CABLE"};

// Names under which a port counts as copper.
constexpr std::string_view kCopperPortNames[] = {
    "10/100BaseTX",       "10/100/1000BaseTX",  "10/100/1000BaseTX SFP", "SFP-10GBase-CX1",
    "SFP-10GBase-CU1M",   "SFP-10GBase-CU2M",   "SFP-10GBase-CU3M",      "SFP-10GBase-CU4M",
    "SFP-10GBase-CU5M",   "SFP-10GBase-CU1_5M", "SFP-10GBase-CU2_5M",    "SFP-10GBase-ACU7M",
    "SFP-10GBase-ACU10M", "SFP-10GBase-AOC1M",  "SFP-10GBase-AOC2M",     "SFP-10GBase-AOC3M",
    "SFP-10GBase-AOC5M",  "SFP-10GBase-AOC7M",  "SFP-10GBase-AOC10M",    "SFP-10G-ACTIVE-CABLE",
    "1000BaseCX SFP",     "SFP-10GBase-T"};
// std::size gives 22 here, so index 21 is checked; moving "SFP-10GBase-T" or adding a name after
// it breaks the build until the assertion is updated.
static_assert(kCopperPortNames[std::size(kCopperPortNames) - 1] == std::string_view("SFP-10GBase-T"),
              "the 10GBASE-T module's name counts as copper");

// Exact, case-sensitive comparison against each entry; no entry is empty, so an empty name matches
// none.
template <size_t N>
bool is_named(std::string_view name, const std::string_view (&names)[N]) {
  // Linear scan; the lists are short and unsorted, so order does not matter.
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// The module name the host wrote for a port: entry port - 1, read within its
// bytes; ports beyond the table have none.
std::string_view xcvr_name(u32 port) {
  // Port numbers start at 1; port 0 and ports past the table give an empty name, which
  // tolv_config_is_port_fiber then counts as fibre.
  if (port == 0 || port > TOLV_XCVR_PORTS) return {};
  // Entry n - 1 holds port n, as laid out in xcvr_port_info.
  const char* entry = xcvr_port_info[port - 1];
  // strnlen stops at TOLV_XCVR_NAME_SIZE, so an entry the host filled without a terminating null
  // is still read only within its own bytes; the view points into xcvr_port_info itself, not a
  // copy.
  return {entry, strnlen(entry, TOLV_XCVR_NAME_SIZE)};
}

// Maps a module id to the uplink type code that tolv_config_get_uplink_type returns.
struct UplinkRow {
  u16 module_id;
  u8 type;
};
// Searched from the top; for example module 826 gives type 19, and an id not listed gives 0.
constexpr UplinkRow kUplinkTypes[] = {{8, 1},    {9, 2},    {10, 3},   {44, 5},   {45, 6},   {47, 8},
                                      {48, 9},   {57, 13},  {58, 14},  {59, 15},  {60, 16},  {74, 7},
                                      {77, 10},  {123, 17}, {124, 22}, {125, 21}, {126, 20}, {807, 11},
                                      {808, 12}, {809, 18}, {826, 19}};

// Skipping takes both this module and one of the boards below; either alone is not enough.
constexpr u32 kSkipSerdesModule = 826;
// Compared with the value tolv::board_id returns for the board argument, not with the argument
// itself.
constexpr u16 kSkipSerdesBoards[] = {804, 806, 25397, 25398, 33572, 33574};

// Looked up by exact speed code; any value without a row, including one that combines listed
// codes, gets "Invalid".
constexpr NameRow kSpeedNames[] = {{1, "TOLV_PORT_SPEED_10MB"},      {2, "TOLV_PORT_SPEED_100MB"},
                                   {4, "TOLV_PORT_SPEED_1GB"},       {8, "TOLV_PORT_SPEED_10GB"},
                                   {16, "TOLV_PORT_SPEED_2_5GB"},    {22, "TOLV_PORT_SPEED_TWOMGIG"},
                                   {54, "TOLV_PORT_SPEED_FIVEMGIG"}, {62, "TOLV_PORT_SPEED_MGIG"},
                                   {64, "TOLV_PORT_SPEED_40GB"},     {128, "TOLV_PORT_SPEED_25GB"}};

}  // namespace

extern "C" {

// Fails only on a null buffer; an unknown type still returns 1 with "unknown" written, so callers
// cannot use the return value to tell known types from unknown ones.
u32 tolv_get_pluggable_port_name(u32 type, char* buf) {
  if (!buf) return 0;
  const char* name = module_name(type);
  // buf must hold kNameBufferSize bytes; "%s" keeps a name's characters from being read as format
  // directives.
  std::snprintf(buf, kNameBufferSize, "%s", name ? name : "unknown");
  return 1;
}

// The converter counts as copper when the module inside it is.
u32 tolv_port_is_pluggable_copper(u32 type, const char* inner_name) {
  // A null inner name gives 0; otherwise the converter is copper only when the inner name exactly
  // matches a listed one, for example "SFP-10GBase-CU1M" gives 1 and "SFP-10GBase-SR" gives 0.
  if (type == kConverterType) return inner_name && is_named(inner_name, kConverterCopperNames);
  // Every other type is decided by code, so 65535 counts as copper here.
  return is_copper_type(type);
}

// Decided by code only; for example type 4 gives 0, type 1 gives 1, and 65535 gives 1 even though
// it is copper too; the converter's inner module is not consulted, so 278 gives 1.
u32 tolv_port_is_pluggable_fiber(u32 type) { return !is_copper_type(type) || type == kNotIdentified; }

u32 tolv_port_is_pluggable_multispeed(u32 type) { return type_in(type, kMultispeedTypes); }

u32 tolv_port_is_pluggable_with_internal_phy(u32 type) { return type_in(type, kInternalPhyTypes); }

u32 tolv_is_qsfp_module(u32 type) { return type_in(type, kQsfpTypes); }

// Fixed copper downlinks answer by their default description, every other
// port by the module the host last saw in it.
u32 tolv_config_is_port_fiber(u32 board, u32 port) {
  // An unknown board or port yields 0, meaning not fibre.
  const bsp_port_config* p = tolv::port_entry(board, port);
  if (!p) return 0;
  // def_desc is read only up to its own array size, so a description without a terminating null
  // cannot run past the field.
  std::string_view name = p->downlink && !p->pluggable
                              ? std::string_view(p->def_desc, strnlen(p->def_desc, sizeof p->def_desc))
                              : xcvr_name(port);
  // Fibre unless the name is one of kCopperPortNames; for example "SFP-10GBase-T" gives 0,
  // "SFP-10GBase-SR" gives 1, and an empty name (no module recorded) gives 1.
  return !is_named(name, kCopperPortNames);
}

// Returns the first matching row's type, or 0 for an id that is not listed.
u32 tolv_config_get_uplink_type(u32 module_id) {
  for (const UplinkRow& r : kUplinkTypes)
    if (r.module_id == module_id) return r.type;
  return 0;
}

u32 tolv_config_skip_config_uplink_serdes(u32 board, u32 module_id) {
  // Both tests must hold; any other module id gives 0 without looking at the board.
  return module_id == kSkipSerdesModule && tolv::is_one_of(tolv::board_id(board), kSkipSerdesBoards);
}

// Never returns null, so callers can print the result directly.
const char* tolw_configk_port_speed_str(u32 speed) {
  for (const NameRow& r : kSpeedNames)
    if (r.code == speed) return r.name;
  return "Invalid";
}

}  // extern "C"

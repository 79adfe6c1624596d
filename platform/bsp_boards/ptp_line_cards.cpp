// PTP line-card descriptors. Card type 3467 has one descriptor per hardware
// class; the settings blocks belong to the PTP readers.
#include "bsp_build.h"

namespace bsp {
namespace {

alignas(4) const u8 g_ptp_3194[32] = {0x31, 0x94};
alignas(4) const u8 g_ptp_3467_class0[32] = {0x34, 0x67, 0};
alignas(4) const u8 g_ptp_3467_class1[32] = {0x34, 0x67, 1};

const bsp_ptp_config* ptp(const u8* block) { return reinterpret_cast<const bsp_ptp_config*>(block); }

ptp_lc_desc g_cards[] = {
    {3194, 0, {}, ptp(g_ptp_3194), 0},
    {3467, 0, {}, ptp(g_ptp_3467_class0), 0},
    {3467, 1, {}, ptp(g_ptp_3467_class1), 0},
    {BSP_PTP_CARD_TYPE_END, 0, {}, nullptr, 0},
};

}  // namespace

ptp_lc_desc* ptp_line_cards(u32* count) {
  *count = sizeof g_cards / sizeof g_cards[0];
  return g_cards;
}

}  // namespace bsp

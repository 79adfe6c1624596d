// PTP line-card descriptors. Card type 3467 has one descriptor per hardware
// class (the newer hardware swaps time-stamp data and runs its own sync).
#include "bsp_build.h"

namespace bsp {
namespace {

constexpr u32 kCardPorts = 4;

const bsp_ptp_config g_ptp_3194 = {1, 0, {200, 1}, 0, 0, 1, 4, {}};
const bsp_ptp_config g_ptp_3467_class0 = {1, 0, {250, 0}, 0, 0, 1, 16, {}};
const bsp_ptp_config g_ptp_3467_class1 = {1, 0, {250, 0}, 1, 1, 1, 32, {}};

// Latencies by speed (100M, 1G, 2.5G, 5G, 10G, 25G, 40G, code 256), port 1 first.
const bsp_ptp_port_latency g_latency_3194[kCardPorts] = {
    {0, {{900, 300, 0, 0, 120, 0, 0, 0}}},
    {0, {{901, 301, 0, 0, 121, 0, 0, 0}}},
    {0, {{902, 302, 0, 0, 122, 0, 0, 0}}},
    {0, {{903, 303, 0, 0, 123, 0, 0, 0}}},
};
const bsp_ptp_port_latency g_latency_3467[kCardPorts] = {
    {0, {{0, 280, 0, 0, 110, 90, 70, 40}}},
    {0, {{0, 281, 0, 0, 111, 91, 71, 41}}},
    {0, {{0, 282, 0, 0, 112, 92, 72, 42}}},
    {0, {{0, 283, 0, 0, 113, 93, 73, 43}}},
};

ptp_lc_desc g_cards[] = {
    {3194, 0, {}, &g_ptp_3194, g_latency_3194},
    {3467, 0, {}, &g_ptp_3467_class0, g_latency_3467},
    {3467, 1, {}, &g_ptp_3467_class1, g_latency_3467},
    {BSP_PTP_CARD_TYPE_END, 0, {}, nullptr, nullptr},
};

}  // namespace

ptp_lc_desc* ptp_line_cards(u32* count) {
  *count = sizeof g_cards / sizeof g_cards[0];
  return g_cards;
}

}  // namespace bsp

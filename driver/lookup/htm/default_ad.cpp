// Default associated data of the lookup engines and the AD slot layouts the
// forwarding-engine manager hands to the host.
#include "htm_engine.h"
#include "tev_api.h"

namespace {

// One slot: word of the htm_ad_entry, lowest bit, width in bits.
constexpr ad_layout_slot slot(u8 word, u8 shift, u32 width) {
  return {word, shift, ((u32{1} << width) - 1) << shift};
}

// The XBA (port, instance) slots that get an all-zero default AD at set-up.
struct taq_slot {
  u32 port;
  u32 instance;
};
constexpr taq_slot kTaqFirst{0, 3};
constexpr taq_slot kTaqPair[] = {{0, 5}, {1, 5}};  // the second only after the first worked
constexpr taq_slot kTaqRest[] = {{1, 1}, {0, 6}};
constexpr u32 kEveryCore = 255;

tev_status taq_default(u32 asic, const taq_slot& s) {
  const htm_engine_ad zero{};
  return tev_htm_write_xba_default_ad(asic, kEveryCore, s.port, s.instance, &zero, 1);
}

// The four steps of one ASIC, ORed; a failed step does not stop the later ones.
tev_status taq_defaults(u32 asic) {
  tev_status st = taq_default(asic, kTaqFirst);
  st |= tev::each(kTaqPair, tev::on_fail::stop, [asic](const taq_slot& s) { return taq_default(asic, s); });
  st |= tev::each(kTaqRest, tev::on_fail::or_all, [asic](const taq_slot& s) { return taq_default(asic, s); });
  return st;
}

}  // namespace

extern "C" {

// 1-bit slots: AD bits 71..56 and 7..0.
const ad_layout_slot tev_ad_taqtfq_one[24] = {
    slot(0, 31, 1), slot(0, 30, 1), slot(0, 29, 1), slot(0, 28, 1), slot(0, 27, 1), slot(0, 26, 1),
    slot(0, 25, 1), slot(0, 24, 1), slot(0, 23, 1), slot(0, 22, 1), slot(0, 21, 1), slot(0, 20, 1),
    slot(0, 19, 1), slot(0, 18, 1), slot(0, 17, 1), slot(0, 16, 1), slot(2, 31, 1), slot(2, 30, 1),
    slot(2, 29, 1), slot(2, 28, 1), slot(2, 27, 1), slot(2, 26, 1), slot(2, 25, 1), slot(2, 24, 1),
};
// 4-bit slots: AD bits 71..40 and 7..0.
const ad_layout_slot tev_ad_taqtfq_four[10] = {
    slot(0, 28, 4), slot(0, 24, 4), slot(0, 20, 4), slot(0, 16, 4), slot(0, 12, 4),
    slot(0, 8, 4),  slot(0, 4, 4),  slot(0, 0, 4),  slot(2, 28, 4), slot(2, 24, 4),
};
// 8-bit slots: all 72 bits.
const ad_layout_slot tev_ad_taqtfq_eight[9] = {
    slot(0, 24, 8), slot(0, 16, 8), slot(0, 8, 8), slot(0, 0, 8),  slot(1, 24, 8),
    slot(1, 16, 8), slot(1, 8, 8),  slot(1, 0, 8), slot(2, 24, 8),
};
// 16-bit slots: AD bits 71..8.
const ad_layout_slot tev_ad_taqtfq_sixteen[4] = {
    slot(0, 16, 16),
    slot(0, 0, 16),
    slot(1, 16, 16),
    slot(1, 0, 16),
};

// The XBF default AD of one port slot from the host's two AD words (ext 0).
// The third argument is the XBF entry and the fourth the port: the reverse of
// the callee's order.
tev_status tev_default_ad_config(u32 asic, u32 core, u32 entry, u32 port, const u32 ad[2],
                                 const u32* enable) {
  if (!enable) return ERR_ASIC_SW_NULL_PARAM;
  if (*enable == 0) return ERR_ASIC_SW_OK;
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  const htm_engine_ad value{ad[0], ad[1], 0};
  return tev_htm_write_xbf_default_ad(asic, core, port, entry, &value, 1);
}

// Every ASIC in turn; the first ASIC whose steps fail ends the set-up.
tev_status tev_htm_taq_default_ad_init(u32 asic) {
  return tev::for_asics(tev_get_num_asics(asic), tev::on_fail::stop, taq_defaults);
}

}  // extern "C"

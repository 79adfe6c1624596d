// Start state of the packet processors' logical-entity and lookup memories:
// each memory written table-wide with one image, most of them zero, the
// overflow and translation TCAMs with all-ones X and Y so that no entry
// matches, and the FEX domain table with the largest domain.
#include <iterator>

#include "pp_hash.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// One table-wide write: the memory and the fields its image sets (none: zero).
struct init_step {
  u16 reg;
  // Points at a static array of count field values that set the image; a null pointer with count 0
  // leaves the image all zero.
  const tev::field_value* fields;
  size_t count;
};
// N comes from the array's own extent, so a step's count cannot drift from its fields; kFexDomain,
// for example, gives count 1.
template <size_t N>
constexpr init_step with(u16 reg, const tev::field_value (&fields)[N]) {
  return {reg, fields, N};
}
// No fields, so run_step writes every entry of the memory as zero.
constexpr init_step zero(u16 reg) { return {reg, nullptr, 0}; }

constexpr u32 kFexDomainMax = 63;
// All ones for the destination and rewrite index fields, in both X and Y of the FEX overflow TCAM.
constexpr u32 kFexIndexOnes = 0xFFFF;

// X and Y both all ones over the 26-bit ingress key width, so no overflow entry can match a key.
const tev::field_value kIppPvOvft[] = {{fld::IppPVHashOvft_pvHashOvftX, pp::kIppPvOvftOnes},
                                       {fld::IppPVHashOvft_pvHashOvftY, pp::kIppPvOvftOnes}};
const tev::field_value kEppPvOvft[] = {{fld::EppPVHashOvft_pvHashOvftX, pp::kEppPvOvftOnes},
                                       {fld::EppPVHashOvft_pvHashOvftY, pp::kEppPvOvftOnes}};
// Every field is set to all ones in both X and Y: the flags to 1 and the two wider fields to
// 0xFFF.
const tev::field_value kPortLeTranslation[] = {
    {fld::IppPortLeTranslationTcam_allowVnTagX, 1},    {fld::IppPortLeTranslationTcam_sciInPnX, 1},
    {fld::IppPortLeTranslationTcam_vnTagPresentX, 1},  {fld::IppPortLeTranslationTcam_secTagPresentX, 1},
    {fld::IppPortLeTranslationTcam_SVIForSCIX, 0xFFF}, {fld::IppPortLeTranslationTcam_maskedGpnX, 0xFFF},
    {fld::IppPortLeTranslationTcam_allowVnTagY, 1},    {fld::IppPortLeTranslationTcam_sciInPnY, 1},
    {fld::IppPortLeTranslationTcam_vnTagPresentY, 1},  {fld::IppPortLeTranslationTcam_secTagPresentY, 1},
    {fld::IppPortLeTranslationTcam_SVIForSCIY, 0xFFF}, {fld::IppPortLeTranslationTcam_maskedGpnY, 0xFFF},
};
const tev::field_value kFexOverflow[] = {
    {fld::FrwFexOverflowTcam_fexDomainX, kFexDomainMax},
    {fld::FrwFexOverflowTcam_destIndexX, kFexIndexOnes},
    {fld::FrwFexOverflowTcam_rewriteIndexX, kFexIndexOnes},
    {fld::FrwFexOverflowTcam_fexDomainY, kFexDomainMax},
    {fld::FrwFexOverflowTcam_destIndexY, kFexIndexOnes},
    {fld::FrwFexOverflowTcam_rewriteIndexY, kFexIndexOnes},
};
const tev::field_value kFexDomain[] = {{fld::FrwFexDomainTable_fexDomain, kFexDomainMax}};

// Each memory appears once, and each step builds its image from zero, so no step depends on
// another's result; the ingress list also sets up the two FEX memories.
const init_step kIppInit[] = {
    zero(reg::IppMvidTable),
    zero(reg::IppVcuCapMapTable),
    zero(reg::IppClientHashLeft),
    zero(reg::IppClientHashRight),
    zero(reg::IppClientHashAd),
    zero(reg::IppClientHashOvft),
    zero(reg::IppClientOvftAd),
    zero(reg::IppPVHashLeft),
    zero(reg::IppPVHashRight),
    zero(reg::IppPVOvftAd),
    zero(reg::IppZoneHashAd),
    zero(reg::IppZoneHashLeft),
    zero(reg::IppZoneHashRight),
    zero(reg::IppIpv6ZoneIdTable),
    zero(reg::IppPortLeAd),
    zero(reg::IppPortLabel),
    zero(reg::IppVlanL3IfLeAd),
    zero(reg::IppVlanL3IfLabel),
    zero(reg::IppClientLeAd),
    zero(reg::IppClientLabel),
    zero(reg::IppDefaultClientTable),
    with(reg::IppPVHashOvft, kIppPvOvft),
    zero(reg::IppDefaultClientTcam),
    with(reg::IppPortLeTranslationTcam, kPortLeTranslation),
    with(reg::FrwFexOverflowTcam, kFexOverflow),
    with(reg::FrwFexDomainTable, kFexDomain),
};
const init_step kEppInit[] = {
    zero(reg::EppVcuCapMapTable),
    zero(reg::EppPVHashLeft),
    zero(reg::EppPVHashRight),
    zero(reg::EppPVOvftAd),
    zero(reg::EppIpv6ZoneIdTable),
    zero(reg::EppPortLeAd),
    zero(reg::EppPortLabel),
    zero(reg::EppVlanL3IfLeAd),
    zero(reg::EppVlanL3IfLabel),
    zero(reg::EppClientLeAd),
    zero(reg::EppClientLabel),
    zero(reg::EppDefaultClientTable),
    with(reg::EppPVHashOvft, kEppPvOvft),
};
// Pins the step counts, so adding or dropping a memory from either list must also change this
// check.
static_assert(std::size(kIppInit) == 26 && std::size(kEppInit) == 13);

// Every entry written with the step's image; nothing is read.
tev_status run_step(u32 asic, const init_step& s) {
  // kEveryEntry lets one call cover the whole table; fields the step does not list end up 0.
  return tev::write_from_zero(asic, s.reg, tev::kEveryEntry, s.fields, s.count, on_fail::or_all);
}

template <typename Range>
tev_status run_init(u32 asic, const Range& steps) {
  // Steps run through tev::each under on_fail::or_all, the same policy each single write uses.
  return tev::each(steps, on_fail::or_all, [asic](const init_step& s) { return run_step(asic, s); });
}

}  // namespace

extern "C" {

// All 26 ingress memories, the hash tables zeroed and the TCAMs made unmatched.
tev_status tev_lem_init_ipp(u32 asic) { return run_init(asic, kIppInit); }

// All 13 egress memories; only the port-VLAN overflow TCAM gets a non-zero image.
tev_status tev_lem_init_epp(u32 asic) { return run_init(asic, kEppInit); }

// The port-VLAN overflow TCAMs alone.
tev_status tev_lem_ipp_init(u32 asic) { return run_step(asic, with(reg::IppPVHashOvft, kIppPvOvft)); }

// Only the egress port-VLAN overflow TCAM, set to 24-bit all-ones X and Y; no other egress memory
// is touched.
tev_status tev_lem_epp_init(u32 asic) { return run_step(asic, with(reg::EppPVHashOvft, kEppPvOvft)); }

}  // extern "C"

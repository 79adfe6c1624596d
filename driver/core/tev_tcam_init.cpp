// TCAM memory initialisation: every lookup TCAM filled with all-ones entries
// (an entry that matches nothing), and the security TCAMs set to their initial
// entries.
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

// All ones, enough for one entry of the widest TCAM (FpeDebugTcam, 1024 bytes).
constexpr u32 kOnesWords = 256;
struct ones_image {
  u32 w[kOnesWords];
  constexpr ones_image() : w() {
    for (u32& x : w) x = 0xFFFFFFFFu;
  }
};
constexpr ones_image kOnes{};

struct tcam_fill {
  u16 reg_id;
  u8 tla;    // every TLA instance where the TCAM has several
  u16 inst;  // every instance where it has several
};
constexpr u8 T = tev::kAllTlas;
constexpr u16 I = tev::kAllInst;
// In fill order; FpeDebugTcam comes twice.
constexpr tcam_fill kTcamFills[] = {
    {reg::FpeDebugTcam, T, 0},
    {reg::IgrFdConstructionTcam, 0, 0},
    {reg::TaqCam, T, 0},
    {reg::TfqCam, T, 0},
    {reg::TlqCam, T, 0},
    {reg::TsqCam, T, 0},
    {reg::EgrFdConstructionTcam, 0, 0},
    {reg::EgrFlexTcam, 0, 0},
    {reg::EgrTcam, 0, 0},
    {reg::EleGroupKeyProfileTcam, 0, 0},
    {reg::EleGroupLeTcam, 0, 0},
    {reg::EleMstTcamTable, 0, 0},
    {reg::ElePsvInsertionDecisionTcam, 0, 0},
    {reg::EppDefaultClientTcam, 0, 0},
    {reg::EppEaluCascadeFlexTcam, 0, 0},
    {reg::EppErrorMaskingTcam, 0, 0},
    {reg::EppLenChkTcam, 0, I},
    {reg::FpeDebugTcam, T, 0},
    {reg::FpeDescriptorTcam, T, 0},
    {reg::FpsKeySelectionTcam, T, 0},
    {reg::FpsLrTcam, T, 0},
    {reg::FrwFexOverflowTcam, 0, 0},
    {reg::FrwRiimTcam, 0, 0},
    {reg::IgrDestModIndexTcam, 0, 0},
    {reg::IgrFlexTcam, 0, 0},
    {reg::IgrNetflowNextContextTcam, 0, 0},
    {reg::IgrPacketTypeTcam, 0, 0},
    {reg::IgrRpfResolutionTcam, 0, 0},
    {reg::IgrTcam, 0, 0},
    {reg::IleMstTcamTable, 0, 0},
    {reg::IlePsvInsertionDecisionTcam, 0, 0},
    {reg::IppDefaultClientTcam, 0, 0},
    {reg::IppEaluCascadeFlexTcam, 0, 0},
    {reg::IppErrorMaskingTcam, 0, 0},
    {reg::IppLenChkTcam, 0, I},
    {reg::IppQosNptTcam, 0, 0},
    {reg::NflEgressSubappIdModTcam, 0, 0},
    {reg::NflIngressSubappIdModTcam, 0, 0},
    {reg::OftTcam, T, 0},
    {reg::RreRcidSearchTcam, 0, 0},
};

// Initial security TCAM entries: X and Y both all ones except the sub-port ids,
// which hold 0xFF in their 11 bits, so that no sub-port matches.
constexpr u32 kSecIngressInitial[8] = {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF,
                                       0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF};
constexpr u32 kSecEgressInitial[2] = {0xFFFFFFFF, 0xFFFFFFFF};

}  // namespace

extern "C" {

TEV_REPLACEABLE tev_status _tev_tcam_mem_asic_init(u32 asic) {
  tev_status st = tev::reg_write(asic, reg::SecIngressTcam, tev::kEveryEntry, kSecIngressInitial);
  st |= tev::reg_write(asic, reg::SecEgressTcam, tev::kEveryEntry, kSecEgressInitial);
  st |= tev::reg_write(asic, reg::MscIngSakTcam, {.tla = tev::kAllTlas, .entry = tev::kAllEntries},
                       tev::zero_image.w);
  return st;
}

tev_status tev_tcam_mem_init(u32 asic) {
  tev_status st = _tev_tcam_mem_pre_asic_init(asic);
  st |= tev::each(kTcamFills, tev::on_fail::or_all, [asic](const tcam_fill& t) {
    return tev::reg_write(asic, t.reg_id, {.tla = t.tla, .inst = t.inst, .entry = tev::kAllEntries}, kOnes.w);
  });
  return st | _tev_tcam_mem_asic_init(asic);
}

}  // extern "C"

// MACsec engine: instances and sizes, the capability record, port frame
// checks, per-port enables, the rewrite engine's MACsec mode, ICV insertion
// and the queue manager's default tables. Every access is at core 0.
#include <algorithm>
#include <iterator>

#include "macsec_internal.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace msc {

// Ports 0 to 31 map to portEnable0 and ports 32 to 63 to portEnable1, each at bit port minus the
// block's base. Ports 64 and above go to portEnable2 at bit port − 64. For example, port 40 gives
// portEnable1 at bit 8, and port 70 gives portEnable2 at bit 6.
port_bit port_bit_of(u32 port) {
  if (port < 32) return {fld::MscCtl_portEnable0, tev::bit(port)};
  if (port < 64) return {fld::MscCtl_portEnable1, tev::bit(port - 32)};
  return {fld::MscCtl_portEnable2, tev::bit(port - 64)};
}

// The entry is index * stride + k, computed in 64 bits so the product cannot wrap in u32 before
// computed_entry gets it. For example, index 5, stride 3 and k 2 give entry 17.
tev_status entry_of(u32 index, u32 stride, u32 k, u32* out) {
  return tev::computed_entry(u64{index} * stride + k, out);
}

// Zeroes count consecutive entries of reg_id in one instance, starting at index * stride. For
// example, SA 3 with stride 2 and count 2 clears entries 6 and 7. The callback turns each k into a
// coordinate and returns entry_of's status, so the policy decides whether a bad entry stops the
// run.
tev_status zero_entries(u32 asic, u16 reg_id, u32 instance, u32 index, u32 stride, u32 count,
                        tev::on_fail policy) {
  return tev::zero_entries(asic, reg_id, 0, count, policy, [&](u32 k, tev::at* c) {
    u32 entry = 0;
    const tev_status st = entry_of(index, stride, k, &entry);
    *c = at(instance, entry);
    return st;
  });
}

// The image's second half is the value, and the mask is the XOR of the two halves. For example, a
// first word of 0b1100 and a second of 0b1010 give value 0b1010 and mask 0b0110.
void tcam_split(const u32* img, u32* value, u32* mask) {
  for (u32 w = 0; w < kTcamHalfWords; ++w) {
    value[w] = img[kTcamHalfWords + w];
    mask[w] = img[w] ^ img[kTcamHalfWords + w];
  }
}

// This is the exact inverse of tcam_split. The first half is value XOR mask, which brings back the
// original first half, and the second half is the value itself.
void tcam_join(const u32* value, const u32* mask, u32* img) {
  for (u32 w = 0; w < kTcamHalfWords; ++w) {
    img[w] = value[w] ^ mask[w];
    img[kTcamHalfWords + w] = value[w];
  }
}

}  // namespace msc

namespace {

using tev::field_value;
using tev::on_fail;

// Written to the port's RweMacsecPortConfig entry by tev_macsec_port_enable once both MscCtl
// writes have succeeded.
constexpr u32 kRweEnabled = 2;
// Written to the port's RweMacsecPortConfig entry by tev_macsec_port_disable after both instances'
// masks are applied.
constexpr u32 kRweOff = 0;
// Covers every engine instance through tla, with the entry left at its default, for
// single-register fields such as mscEnable.
const tev::at kEveryInstance{.tla = tev::kAllTlas};

// Capability words, fixed.
constexpr u32 kCapability[17] = {1, 1, 1, 1, 1, 1, 0, 4, 255, 0xFFFFFFFF, 16, 8, 8, 16, 16, 1, 1};

// ORs bits into (on) or ANDs them with (off) one field of an image; the OR of
// the get and the set.
tev_status merge_bits(u32 asic, const kel_field_ref& f, u64 bits, bool on, u32* img) {
  // Only the caller's image is read and changed here, and no register is touched. For example, a
  // field holding 0b0101 with bits 0b0011 becomes 0b0111 when on and 0b0001 when off, so the off
  // masks name the bits to keep.
  u64 v = 0;
  const tev_status got = tev::field_get(asic, f, img, &v);
  return got | tev::field_set(asic, f, on ? v | bits : v & bits, img);
}

// Pairs one portEnable field with the caller's word for it, so all three words go through
// merge_bits the same way.
struct enable_sets {
  kel_field_ref field;
  u64 bits;
};
// All three fields are merged into the same image in the order portEnable0, 1, 2. The statuses are
// ORed, so a failure on one word does not skip the others.
tev_status merge_sets(u32 asic, const macsec_port_enable_bits* b, bool on, u32* img) {
  const enable_sets sets[] = {{fld::MscCtl_portEnable0, b->portEnable0Bits},
                              {fld::MscCtl_portEnable1, b->portEnable1Bits},
                              {fld::MscCtl_portEnable2, b->portEnable2Bits}};
  tev_status st = ERR_ASIC_SW_OK;
  for (const enable_sets& s : sets) st |= merge_bits(asic, s.field, s.bits, on, img);
  return st;
}

// The same default value written to entries 0 to n-1 of every engine
// instance, each entry by write(entry); the statuses of the count query and of
// every write ORed.
template <typename Write>
tev_status every_entry(u32 asic, u16 reg_id, Write&& write) {
  u32 n = 0;
  tev_status st = asic_get_reg_num_entries(asic, reg_id, &n);
  // Each write covers entry e of all instances at once through kAllTlas, so n writes fill the
  // register everywhere.
  for (u32 e = 0; e < n; ++e) st |= write(tev::at{.tla = tev::kAllTlas, .entry = e});
  return st;
}

// One image is built from the field list and the same words go to every entry. The writes run even
// when fields_set reports a failure; its status is only ORed into the result.
tev_status fill_image(u32 asic, u16 reg_id, const field_value* fields, size_t n) {
  tev::entry_image img(reg_id);
  const tev_status set = tev::fields_set(asic, fields, n, img.w);
  return every_entry(asic, reg_id, [&](const tev::at& c) { return tev::reg_write(asic, reg_id, c, img.w); }) |
         set;
}

// Writes one field per entry, entry by entry across all instances, and returns the ORed statuses.
tev_status fill_field(u32 asic, const kel_field_ref& f, u32 value) {
  return every_entry(asic, f.reg, [&](const tev::at& c) { return tev::field_write(asic, f, c, value); });
}

}  // namespace

extern "C" {

// One SA per MscSakAd entry, so the SA capacity is that register's entry count.
tev_status tev_get_macsec_max_entries(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::MscSakAd, count);
}

// The count is taken from ASIC 0's MscPortCtl, whatever the caller's ASIC, and *count is written
// only on success.
tev_status tev_get_macsec_max_ports(u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  u32 n = 0;
  if (tev_status st = asic_get_reg_num_entries(0, reg::MscPortCtl, &n)) return st;
  *count = n;
  return ERR_ASIC_SW_OK;
}

// Only the direction decides the instance; the other three arguments are ignored.
u32 tev_macsec_get_msc_inst_id(u32, u32, u32, macsec_direction direction) {
  return msc::instance_of(direction);
}

// Min and max are the same single instance, and either pointer may be null.
void tev_macsec_get_min_max_msc_tla_inst_id(u8* min, u8* max, macsec_direction direction) {
  const u8 inst = static_cast<u8>(msc::instance_of(direction));
  if (min) *min = inst;
  if (max) *max = inst;
}

// All 17 capability words are copied in order into cap->word, and *supported is set to 1 on every
// non-null call.
tev_status tev_macsec_get_port_capability(macsec_port_capability* cap, u32* supported) {
  if (!cap || !supported) return ERR_ASIC_SW_NULL_PARAM;
  *supported = 1;
  std::copy(std::begin(kCapability), std::end(kCapability), cap->word);
  return ERR_ASIC_SW_OK;
}

TEV_REPLACEABLE tev_status tev_macsec_is_fss_macsec_supported(u32* supported) {
  if (!supported) return ERR_ASIC_SW_NULL_PARAM;
  *supported = 1;
  return ERR_ASIC_SW_OK;
}

// Reports mode 0 whenever the pointer is given.
tev_status tev_macsec_supervisor_mode(u32* mode) {
  if (!mode) return ERR_ASIC_SW_NULL_PARAM;
  *mode = 0;
  return ERR_ASIC_SW_OK;
}

// Ingress takes every frame check of the record; egress only the descriptor
// fields and the three validation fields, the rest keep their values. A field
// too wide for its place writes nothing. The replay window is written in the
// same instance for either direction.
tev_status tev_macsec_config_port(u32 asic, u32, u32 port, macsec_port_config* cfg,
                                  macsec_direction direction) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  // The instance used for the MscPortCtl modify and the replay window write.
  const u32 inst = msc::instance_of(direction);
  const field_value ingress[] = {{fld::MscPortCtl_validateFramesCheck, cfg->validateFramesCheck},
                                 {fld::MscPortCtl_validateFramesStrict, cfg->validateFramesStrict},
                                 {fld::MscPortCtl_replayProtect, cfg->replayProtect},
                                 {fld::MscPortCtl_e1C0Bypass, cfg->e1C0Bypass},
                                 {fld::MscPortCtl_inE0C1Check, cfg->inE0C1Check},
                                 {fld::MscPortCtl_inSlGt47Check, cfg->inSlGt47Check},
                                 {fld::MscPortCtl_inPn0Check, cfg->inPn0Check},
                                 {fld::MscPortCtl_inV1Check, cfg->inV1Check},
                                 {fld::MscPortCtl_inSc1Es1Check, cfg->inSc1Es1Check},
                                 {fld::MscPortCtl_inSc1Scb1Check, cfg->inSc1Scb1Check},
                                 {fld::MscPortCtl_descPortSakIdx, cfg->descPortSakIdx},
                                 {fld::MscPortCtl_descTciE, cfg->descTciE},
                                 {fld::MscPortCtl_descPresent, cfg->descPresent},
                                 {fld::MscPortCtl_macSecHdrIdx, cfg->macSecHdrIdx}};
  const field_value egress[] = {{fld::MscPortCtl_descPortSakIdx, cfg->descPortSakIdx},
                                {fld::MscPortCtl_descTciE, cfg->descTciE},
                                {fld::MscPortCtl_descPresent, cfg->descPresent},
                                {fld::MscPortCtl_validateFramesCheck, cfg->validateFramesCheck},
                                {fld::MscPortCtl_validateFramesStrict, cfg->validateFramesStrict},
                                {fld::MscPortCtl_replayProtect, cfg->replayProtect}};
  // A nonzero direction takes the 14-field ingress list and zero takes the 6-field egress list.
  // Both go through read-modify-write of the port's entry and stop at the first failing field.
  const tev_status st = direction ? tev::modify(asic, reg::MscPortCtl, msc::at(inst, port), ingress,
                                                std::size(ingress), on_fail::stop)
                                  : tev::modify(asic, reg::MscPortCtl, msc::at(inst, port), egress,
                                                std::size(egress), on_fail::stop);
  // The replay window is written only when the port-control update fully succeeded, so a failure
  // there leaves the replay table untouched.
  if (st != ERR_ASIC_SW_OK) return st;
  return tev::field_write(asic, fld::MscIngPortReplayTable_replayWindow, msc::at(inst, port),
                          cfg->replayWindow);
}

// The whole entry of the port: value lands in modePort.
tev_status tev_macsec_Rwe_config_port(u32 asic, u32, u32 port, u32 value) {
  // The port number is the entry index, and the whole word is replaced, so any other bits of that
  // entry are overwritten.
  return tev::word_write<reg::RweMacsecPortConfig>(asic, {.entry = port}, value);
}

tev_status tev_macsec_port_enable(u32 asic, u32 core, macsec_direction direction,
                                  const macsec_port_enable_bits* bits, u32 port) {
  if (!bits) return ERR_ASIC_SW_NULL_PARAM;
  // Only the instance is set, since MscCtl holds one control word per instance.
  const tev::at c = msc::at(msc::instance_of(direction));
  // The enables are the caller's masks: a value too wide for its field leaves
  // the field as it was, and only the accesses are reported.
  if (tev_status st = tev::modify(asic, reg::MscCtl, c, tev::write_whatever, [&](u32* img) -> tev_status {
        return tev::field_set(asic, fld::MscCtl_mscEnable, bits->mscEnable, img) |
               merge_sets(asic, bits, true, img);
      }))
    return st;
  // mscEnable is written again by itself after the image write. The rewrite engine entry is set
  // only once both writes return OK.
  if (tev_status st = tev::field_write(asic, fld::MscCtl_mscEnable, c, bits->mscEnable)) return st;
  return tev_macsec_Rwe_config_port(asic, core, port, kRweEnabled);
}

// Each instance keeps its own enables: the masks are applied to the image
// read from that instance.
tev_status tev_macsec_port_disable(u32 asic, u32 core, const macsec_port_enable_bits* masks, u32 port) {
  // A null mask pointer returns before any register is touched.
  if (!masks) return ERR_ASIC_SW_NULL_PARAM;
  // Ingress is done first; a failure there returns before egress and before the rewrite engine
  // entry is cleared.
  for (u32 inst : {msc::kIngress, msc::kEgress}) {
    if (tev_status st =
            tev::modify(asic, reg::MscCtl, msc::at(inst), tev::write_whatever,
                        [&](u32* img) -> tev_status { return merge_sets(asic, masks, false, img); }))
      return st;
  }
  return tev_macsec_Rwe_config_port(asic, core, port, kRweOff);
}

// The rewrite engine adjusts for a missing ICV whatever the value.
tev_status tev_macsec_set_epf_disable_icv_insertion(u32 asic, u32, u32 value) {
  // The ICV adjust flag in RweConfig is set only after the EPF word is written without error.
  if (tev_status st = tev::word_write<reg::EpfDisableICVInsertion>(asic, {}, value)) return st;
  return tev::field_write(asic, fld::RweConfig_adjustForIcvDisable, {}, u8{1});
}

// A single write sets mscEnable to 1 in every instance.
tev_status tev_qim_set_msc_enable(u32 asic) {
  return tev::field_write(asic, fld::MscCtl_mscEnable, kEveryInstance, u8{1});
}

tev_status tev_qim_config_msc_port_ctl_config(u32 asic) {
  // Header and descriptor fields start at 0, and every validation and frame check starts at 1. One
  // image carries them all to every entry of every instance.
  const field_value defaults[] = {{fld::MscPortCtl_macSecHdrIdx, 0},
                                  {fld::MscPortCtl_descPresent, 0},
                                  {fld::MscPortCtl_descTciE, 0},
                                  {fld::MscPortCtl_e1C0Bypass, 0},
                                  {fld::MscPortCtl_descPortSakIdx, 0},
                                  {fld::MscPortCtl_validateFramesStrict, 1},
                                  {fld::MscPortCtl_validateFramesCheck, 1},
                                  {fld::MscPortCtl_replayProtect, 1},
                                  {fld::MscPortCtl_inSc1Es1Check, 1},
                                  {fld::MscPortCtl_inSc1Scb1Check, 1},
                                  {fld::MscPortCtl_inV1Check, 1},
                                  {fld::MscPortCtl_inPn0Check, 1},
                                  {fld::MscPortCtl_inSlGt47Check, 1},
                                  {fld::MscPortCtl_inE0C1Check, 1}};
  return fill_image(asic, reg::MscPortCtl, defaults, std::size(defaults));
}

tev_status tev_qim_config_msc_port_replay_table(u32 asic) {
  // Each port's replay window starts at 1 in every instance.
  return fill_field(asic, fld::MscIngPortReplayTable_replayWindow, 1);
}

tev_status tev_qim_config_msc_sak_replay_table(u32 asic) {
  // Each SA's lowest accepted packet number starts at 1.
  return fill_field(asic, fld::MscIngSakReplayTable_lowestPn, 1);
}

tev_status tev_qim_config_msc_egr_tci_an_table(u32 asic) {
  // Egress TCI and AN replacement starts on, with tci 3 and an 0, for every entry.
  const field_value defaults[] = {{fld::MscEgrTciAnTable_replacePktTciAn, 1},
                                  {fld::MscEgrTciAnTable_tci, 3},
                                  {fld::MscEgrTciAnTable_an, 0}};
  return fill_image(asic, reg::MscEgrTciAnTable, defaults, std::size(defaults));
}

// One write: every entry of every instance.
tev_status tev_qim_config_msc_pkt_num_table(u32 asic) {
  // Unlike the per-entry loops of fill_field, kAllEntries with kAllTlas lets one call set nextPn
  // to 1 everywhere.
  return tev::field_write(asic, fld::MscPktNumTable_nextPn,
                          tev::at{.tla = tev::kAllTlas, .entry = tev::kAllEntries}, 1);
}

}  // extern "C"
